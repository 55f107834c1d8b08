#pragma once

#include <QSize>

class QWidget;

// The design's measures are in twips, 1440 to the inch; a window shows them
// in pixels of the screen it is on. A resolution that is unknown (no screen,
// or 0 dots per inch) counts as 96 dots per inch: 15 twips a pixel.
namespace Twip {

inline constexpr double PerPollice = 1440.0;
inline constexpr double DpiPredefiniti = 96.0;

// Twips per pixel at dpi dots per inch.
double PerPixel(double dpi);
// Twips to pixels, and back, at dpi dots per inch: the nearest whole number
// (halves away from zero).
int InPixel(double twip, double dpi);
int InTwip(double pixel, double dpi);

// The logical resolution of the screen the widget is on (the primary screen
// when it has none yet), across and down.
double DpiX(const QWidget *w);
double DpiY(const QWidget *w);
// Twips per pixel of that screen, across and down.
double PerPixelX(const QWidget *w);
double PerPixelY(const QWidget *w);

// A size in twips as pixels of the widget's screen.
QSize Pixel(const QWidget *w, int larghezzaTwip, int altezzaTwip);

// Centres the window on the free area of its screen, wholly inside it (made
// smaller where it is larger than the area); no screen: left where it is.
void Centra(QWidget *finestra);
// Sizes the window larghezza x altezza twips and centres it on its screen.
void DimensionaECentra(QWidget *finestra, int larghezzaTwip, int altezzaTwip);

} // namespace Twip
