#pragma once

#include <QRect>

class QScrollArea;
class QWidget;

// The cards of a framed window ("corInput<n>", "corStampa<n>" on the window)
// live in one scroll area ("scrSchede") over the frame's content area from
// the moment the frame attaches, before the window shows. The card shown
// takes the whole area where it fits; where it needs more room (a small
// screen, an inner card open) it scrolls instead of squeezing its controls.
// An inner card takes room in its card only while it is open, so that a
// card's list and the strip under it stay in view.
namespace ScorrimentoSchede {

// The scroll area of the window's cards; nullptr before Prepara.
QScrollArea *Area(const QWidget *finestra);

// Makes the scroll area and moves the window's own cards into it (once,
// while the window is being built: a card that comes later joins then).
void Prepara(QWidget *finestra);

// Places the scroll area over the content area (pixels of the window).
void Disponi(QWidget *finestra, const QRect &contenuto);

// After the frame showed or hid a card or an inner card, or a card's
// controls changed: the area shows while one of its cards does, as large as
// the card shown needs.
void Aggiorna(QWidget *finestra);

} // namespace ScorrimentoSchede
