#pragma once

#include <QList>
#include <QRect>

// Sizes and places of the message window, in twips, from the measures taken
// on its texts. No widgets here: the window measures its texts, asks these
// functions, and converts the twips to pixels.
namespace GeometriaMessaggio {

// Screen classes: a screen is small below 1025 × 769 pixels.
bool SchermoPiccolo(int larghezzaPixel, int altezzaPixel);
// The widest text that still sizes the window (10000 on a small screen, else 16000).
int LarghezzaMassimaTesto(bool schermoPiccolo);
// The window width used when the text reaches the widest (7000 on a small screen, else 10135).
int LarghezzaRiserva(bool schermoPiccolo);

// Number of buttons of a button kind (0 to 5; other kinds show none).
int NumeroPulsanti(int tipoPulsanti);

// Window width W from the measured width (the wider of the heading and the
// text, each as one line), the number of buttons and the screen class.
int LarghezzaFinestra(int larghezzaMisurata, int numeroPulsanti, bool schermoPiccolo);
// Width of the text label (the width at which the text is wrapped): W - 1700.
int LarghezzaTesto(int larghezzaFinestra);

struct Geometria
{
    int larghezza = 0; // W
    int altezza = 0;   // H
    QRect titolo;      // the heading
    QRect testo;       // the text label
    QRect immagine;    // the icon picture
    QRect fascia;      // the grey band behind the buttons
    int pulsantiTop = 0;
    QList<int> pulsantiLeft; // left of each shown button, left to right
    int pulsanteLarghezza = 1410;
    int pulsanteAltezza = 465;
};

// Places everything for a window W wide whose text takes righe lines of
// altezzaRiga twips each.
Geometria Calcola(int larghezzaFinestra, int righe, int altezzaRiga, int numeroPulsanti);

} // namespace GeometriaMessaggio
