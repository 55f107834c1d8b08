#pragma once

#include <QtGlobal>

// The restore hand-over of the minimised-windows bar: the view, position
// and record that the next framed window to start restores. Set just before
// a minimised window is reopened; read and emptied by the start-up of the
// next frame, whichever window that is.
namespace tqMinimize {

// 2 input card, 3 list, 4 print card; 0 nothing to restore.
qint32 RipristinoVisualizza();
// The card (input or print, from 0) or, for the list, the search option checked.
quint8 RipristinoPosizione();
// The Id of the record shown or of the list's current row; 0 none.
qint32 RipristinoRecord();
void ImpostaRipristino(qint32 visualizza, quint8 posizione, qint32 record);
void AzzeraRipristino();

} // namespace tqMinimize
