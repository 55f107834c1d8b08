/*
 * Converts between twips and screen pixels, and uses that to size and centre windows. The widget
 * versions find the logical resolution of the widget's screen, separately for each axis, and hand
 * it to the plain arithmetic ones. Every resolution passes through one check first, so no division
 * by zero can occur.
 */
#include "common/Twip.h"

#include "common/PosizioneFinestre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace Twip {

namespace {

const QScreen *schermo(const QWidget *w)
{
    const QScreen *s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

double valida(double dpi)
{
    return dpi > 0 ? dpi : DpiPredefiniti;
}

} // namespace

double PerPixel(double dpi)
{
    return PerPollice / valida(dpi);
}

int InPixel(double twip, double dpi)
{
    // 1000 twips at 96 dots per inch are 66.67 pixels, rounded to 67; InTwip turns these into
    // 1005, so a round trip need not give back the same measure.
    return int(std::lround(twip * valida(dpi) / PerPollice));
}

int InTwip(double pixel, double dpi)
{
    return int(std::lround(pixel * PerPollice / valida(dpi)));
}

double DpiX(const QWidget *w)
{
    const QScreen *s = schermo(w);
    return valida(s ? s->logicalDotsPerInchX() : 0);
}

double DpiY(const QWidget *w)
{
    const QScreen *s = schermo(w);
    return valida(s ? s->logicalDotsPerInchY() : 0);
}

double PerPixelX(const QWidget *w)
{
    return PerPixel(DpiX(w));
}

double PerPixelY(const QWidget *w)
{
    return PerPixel(DpiY(w));
}

QSize Pixel(const QWidget *w, int larghezzaTwip, int altezzaTwip)
{
    return QSize(InPixel(larghezzaTwip, DpiX(w)), InPixel(altezzaTwip, DpiY(w)));
}

void Centra(QWidget *finestra)
{
    const QRect area = PosizioneFinestre::AreaLibera(finestra);
    if (!area.isEmpty())
        PosizioneFinestre::CentraSu(finestra, area.center());
}

void DimensionaECentra(QWidget *finestra, int larghezzaTwip, int altezzaTwip)
{
    // Resized before centring, since the position depends on the final size.
    finestra->resize(Pixel(finestra, larghezzaTwip, altezzaTwip));
    Centra(finestra);
}

} // namespace Twip
