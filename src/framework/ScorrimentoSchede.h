#pragma once

#include <QList>
#include <QRect>

class QScrollArea;
class QWidget;

// The cards of a framed window on a screen too small for them. The window
// grows to what its cards need, but never past its screen's free area: where
// a card needs more room than the content area then has, the frame moves its
// cards ("corInput<n>", "corStampa<n>" on the window) into one scroll area
// ("scrSchede") over the content area, where the card shown keeps at least
// the room it needs and scrolls instead of squeezing its controls. Cards
// that fit stay on the window, as the frame placed them.
namespace ScorrimentoSchede {

// The scroll area of the window's cards; nullptr while they are on the window.
QScrollArea *Area(const QWidget *finestra);

// Places the cards over the content area (pixels of the window): on the
// window, or in the scroll area once one of them needs more room than the
// area has (made then, and kept for the window's life).
void Disponi(QWidget *finestra, const QList<QWidget *> &schede, const QRect &contenuto);

// After the frame showed or hid a card, or a card's controls changed: the
// scroll area shows while one of its cards does, as large as that card needs.
void Aggiorna(QWidget *finestra);

} // namespace ScorrimentoSchede
