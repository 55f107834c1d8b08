/*
 * Works out the message window's layout in twips by pure arithmetic, with no state kept between
 * calls. The screen class and button count feed LarghezzaFinestra, whose width sets the wrapping
 * width through LarghezzaTesto. The lines counted at that width then go to Calcola, so the width
 * must be settled before the height.
 */
#include "common/GeometriaMessaggio.h"

#include <cmath>

namespace GeometriaMessaggio {

namespace {
constexpr int TitoloLeft = 60;
constexpr int TitoloTop = 60;
constexpr int TitoloAltezza = 585;
constexpr int TestoLeft = 855;
constexpr int TestoTop = 690;
// 855 to the left of the text, which is TestoLeft, and 845 to its right.
constexpr int MarginiTesto = 1700;
constexpr int ImmagineLeft = 100;
constexpr int ImmagineLarghezza = 615;
constexpr int ImmagineAltezza = 645;
constexpr int FasciaAltezza = 810;
constexpr int PulsanteLarghezza = 1410;
constexpr int PulsanteAltezza = 465;
constexpr int AltezzaFissa = 2100;

// Halves away from zero, as the window's own arithmetic rounds a left.
int arrotondaTwip(double v)
{
    return int(std::lround(v));
}
} // namespace

bool SchermoPiccolo(int larghezzaPixel, int altezzaPixel)
{
    return altezzaPixel < 769 || larghezzaPixel < 1025;
}

int LarghezzaMassimaTesto(bool schermoPiccolo)
{
    return schermoPiccolo ? 10000 : 16000;
}

int LarghezzaRiserva(bool schermoPiccolo)
{
    return schermoPiccolo ? 7000 : 10135;
}

int NumeroPulsanti(int tipoPulsanti)
{
    switch (tipoPulsanti) {
    case 0:
        return 1;
    case 1:
    case 4:
    case 5:
        return 2;
    case 2:
    case 3:
        return 3;
    default:
        return 0;
    }
}

int LarghezzaFinestra(int larghezzaMisurata, int numeroPulsanti, bool schermoPiccolo)
{
    // On a small screen a measure of 9999 gives 11699, while 10000 gives 7000 and the text wraps
    // at 5300.
    if (larghezzaMisurata >= LarghezzaMassimaTesto(schermoPiccolo))
        return LarghezzaRiserva(schermoPiccolo);
    int w = larghezzaMisurata + MarginiTesto;
    // No minimum exceeds 5800, so wider windows skip this; without buttons the width stays as
    // measured plus margins.
    if (w < 5800) {
        int minimo = 0;
        if (numeroPulsanti == 1)
            minimo = 2900;
        else if (numeroPulsanti == 2)
            minimo = 4350;
        else if (numeroPulsanti >= 3)
            minimo = 5800;
        if (w < minimo)
            w = minimo;
    }
    return w;
}

int LarghezzaTesto(int larghezzaFinestra)
{
    return larghezzaFinestra - MarginiTesto;
}

Geometria Calcola(int larghezzaFinestra, int righe, int altezzaRiga, int numeroPulsanti)
{
    Geometria g;
    const int w = larghezzaFinestra;
    g.larghezza = w;
    g.altezza = righe * altezzaRiga + AltezzaFissa;
    g.titolo = QRect(TitoloLeft, TitoloTop, w - 200, TitoloAltezza);
    g.testo = QRect(TestoLeft, TestoTop, LarghezzaTesto(w), righe * altezzaRiga);
    g.immagine = QRect(ImmagineLeft, TestoTop - 100, ImmagineLarghezza, ImmagineAltezza);
    // The band starts 260 below the text whatever the number of lines: 2100 - 1150 - 690.
    g.fascia = QRect(0, g.altezza - 1150, w, FasciaAltezza);
    g.pulsantiTop = g.altezza - 1000;
    g.pulsanteLarghezza = PulsanteLarghezza;
    g.pulsanteAltezza = PulsanteAltezza;
    switch (numeroPulsanti) {
    case 1:
        g.pulsantiLeft = {arrotondaTwip((w - 1450) / 2.0)};
        break;
    case 2:
        // With w = 4350 the lefts are 645 and 2175, a gap of 120 between buttons.
        g.pulsantiLeft = {arrotondaTwip((w - 2900) / 2.0 - 80), arrotondaTwip(w / 2.0)};
        break;
    case 3:
        // With w = 5800: 565, 2175 and 3785, gaps of 200.
        g.pulsantiLeft = {arrotondaTwip((w - 4350) / 2.0 - 160), arrotondaTwip((w - 1450) / 2.0),
                          arrotondaTwip((w + 1450) / 2.0 + 160)};
        break;
    default:
        break;
    }
    return g;
}

} // namespace GeometriaMessaggio
