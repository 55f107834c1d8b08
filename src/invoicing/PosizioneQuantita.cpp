/*
 * Computes the top left corner of a dialog over a grid cell, using only the rectangles passed in.
 */
#include "invoicing/PosizioneQuantita.h"

namespace PosizioneQuantita {

QPoint PosizionaFinestraSuCella(QSize dialogo, const QRect &cella, const QRect &schermo)
{
    int sinistra = cella.left() + cella.width() / 2 - dialogo.width() / 2;
    int alto = cella.top();
    // Summed by hand because QRect::right() and bottom() give one less than these edges.
    const int destraSchermo = schermo.left() + schermo.width();
    const int fondoSchermo = schermo.top() + schermo.height();
    if (sinistra + dialogo.width() > destraSchermo)
        sinistra = destraSchermo - dialogo.width();
    if (alto + dialogo.height() > fondoSchermo)
        alto = fondoSchermo - dialogo.height();
    // Must follow the bottom correction: a height of 900 on a screen of 800 starting at 0 gives
    // -100, brought back to 0 here.
    if (alto < schermo.top())
        alto = schermo.top();
    if (sinistra < schermo.left())
        sinistra = schermo.left();
    return QPoint(sinistra, alto);
}

} // namespace PosizioneQuantita
