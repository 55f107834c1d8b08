#pragma once

#include <QSize>

class QWidget;

// The room, in pixels, that a card of a framed window needs ("corInput<n>",
// "corStampa<n>"): the minimum size of its layout, or the extent of its
// controls where it has none. Its inner card ("corScheda<n>"), hidden until
// it opens, counts only when asked: the window's size keeps room for it, the
// card shown gives it room only while it is open.
namespace SpazioScheda {

enum class Interne {
    Aperte, // only an inner card that shows
    Tutte,  // also an inner card still hidden
};

QSize Necessario(const QWidget *scheda, Interne interne);

} // namespace SpazioScheda
