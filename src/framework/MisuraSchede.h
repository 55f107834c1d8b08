#pragma once

#include <QSize>

class QWidget;

// The host window of a frame made large enough for its cards. The window's
// size in twips is where it starts; a card whose controls need more room
// (fonts, styles and the screen's scale differ from the design's) makes the
// window grow, so that no control of a card is squeezed, cut or drawn over
// another. The window never grows past its screen's free area.
namespace MisuraSchede {

// The room, in pixels, that the window's largest input or print card
// ("corInput<n>", "corStampa<n>", on the window or in its cards' scroll
// area) needs, with room for the inner cards it holds, hidden until they open.
QSize ContenutoMinimo(const QWidget *finestra);

// Grows the window to the size whose frame content area holds
// ContenutoMinimo (keeping it centred where it was), and keeps that as its
// minimum size; both bounded by the free area of its screen. From then on a
// card whose layout changes has the window measured again.
void Adatta(QWidget *finestra, bool mostraTitoliScheda);

} // namespace MisuraSchede
