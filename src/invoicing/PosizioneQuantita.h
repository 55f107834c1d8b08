#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the quantity dialog opens over the amount cell of the line grid.
namespace PosizioneQuantita {

// cella: the cell's box in screen coordinates (the editor's, the card
// frame's, the grid's and the cell's offsets added up); schermo: the screen's
// rectangle. The dialog is centred over the cell with its top edge at the
// cell's top; one that would pass the right or bottom edge of the screen is
// moved back inside it, and then a top or left before the screen's start
// becomes the screen's start.
QPoint PosizionaFinestraSuCella(QSize dialogo, const QRect &cella, const QRect &schermo);

} // namespace PosizioneQuantita
