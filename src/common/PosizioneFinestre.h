#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Where a window goes on the screen: wholly inside the free area of its
// screen (the screen less its panels and task bars), so that its title bar,
// its foot and its buttons are always in sight. Every place given to a
// window or a lookup (centred, grown to its cards' room, restored from the
// settings) passes through here.
namespace PosizioneFinestre {

// The room of a window's frame (borders and title bar) while the window
// system has not said it yet: a window not yet shown.
inline constexpr QMargins CorniceStimata{8, 32, 8, 8};

// The rectangle (the window with its frame) brought inside the free area:
// no larger than the area, then moved the least that puts it wholly inside
// (up and left first where it was below or right of the area's edge). An
// empty area leaves the rectangle as it is.
QRect DentroArea(const QRect &finestra, const QRect &area);

// The free area of the screen the window is on: the screen of the window
// it belongs to while it has no place of its own yet (a lookup made for a
// card), the primary screen when it has none. Empty without any screen.
QRect AreaLibera(const QWidget *finestra);

// The window's frame margins: those the window system gave once it shows
// the window, CorniceStimata until then.
QMargins Cornice(const QWidget *finestra);

// The largest size of the window itself (without its frame) that fits its
// screen's free area; an empty size without any screen.
QSize DimensioneMassima(const QWidget *finestra);

// Moves the window, and makes it smaller where it is larger than the free
// area (its layouts follow), so that it lies wholly inside the free area of
// its screen. A maximised, full-screen or minimised window, and a widget
// that is not a window, stay as they are.
void Colloca(QWidget *finestra);

// The window with its frame: from the place move() gives it (its frame's
// top left corner), its size and its frame margins.
QRect ConCornice(const QWidget *finestra);

// Places the window (its own size, at the place move() gives) centred on the
// point, then moves it as Colloca does so that, frame and all, it lies
// wholly inside the free area.
void CentraSu(QWidget *finestra, const QPoint &centro);

} // namespace PosizioneFinestre
