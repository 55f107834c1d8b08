#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The measures of the frame tqExplorerBar, its list columns and the inner
// button strip, in twips (1/1440 inch). Pixel measures of the design are
// converted with the screen's twips per pixel (15 at 96 dots per inch).
// Pure computations: the widgets convert the results to pixels.
namespace DisposizioneFrame {

struct Rettangolo
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visibile = true;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// Fixed measures of the frame's design.
inline constexpr double LarghezzaMenu = 3400;     // side-menu pane; left edge of title band and card title
inline constexpr double SinistraContenuto = 3535; // content area, separator line, Guida button
inline constexpr double MargineDestroContenuto = 3670;
inline constexpr double AltezzaBandaPixel = 32; // title band, in pixels
inline constexpr double DistanzaTitolo = 100;   // title band to card title
inline constexpr double AltezzaTitolo = 375;    // card title; buttons
inline constexpr double Distanza = 135;         // under the card title, under the content, right of buttons
inline constexpr double LarghezzaPulsante = 1095;
inline constexpr double LineaDalFondo = 645; // separator line above the bottom edge
inline constexpr double LatoImmagine = 285;  // close and minimise images
inline constexpr double AltoImmagini = 95;
inline constexpr double MargineImmagini = 670; // room for both images in the title band

struct Parametri
{
    double larghezza = 0; // the host window's inner size, twips
    double altezza = 0;
    double twipPerPixelX = 15;
    double twipPerPixelY = 15;
    bool mostraTitoliScheda = true;
    bool immaginiNascoste = false; // the host window has title-bar buttons of its own
    bool riducibile = false;       // the host may be minimised to a tile (modeless, the one business window)
    double altezzaLinea = 30;      // the separator line
    double altezzaAttendere = 375;
};

struct Disposizione
{
    int nMargineTitolo = 0;
    Rettangolo picHelp;
    Rettangolo barButton;
    Rettangolo barTitle;
    Rettangolo imgChiudi;
    Rettangolo imgMinimizza;
    Rettangolo etcTitolo;
    Rettangolo etcAttendere;
    Rettangolo cmdOK;
    Rettangolo cmdChiudi;
    Rettangolo cmdGuida;
    Rettangolo cmdRicerca;
    Rettangolo lineButton;
    Rettangolo contenuto; // list, input cards and print cards
};

Disposizione Calcola(const Parametri &p);

// The host window's inner size (twips) whose content area (Calcola's
// contenuto) is larghezzaContenuto x altezzaContenuto twips: the smallest
// window that shows a card of that size whole. p's larghezza and altezza are
// not read.
struct Dimensione
{
    double larghezza = 0;
    double altezza = 0;
};
Dimensione DimensionePerContenuto(const Parametri &p, double larghezzaContenuto, double altezzaContenuto);

// ---- List columns -----------------------------------------------------------

enum Allineamento : int { Sinistra = 0, Destra = 1, Centro = 2 };

// A column of the list as the page's "ColumnGrid" n defines it: caption,
// data field, width, alignment ("S", "D", "C", empty), format written
// between one enclosing character at each end.
struct DefinizioneColonna
{
    QString didascalia;
    QString campo;
    QString larghezza;
    Allineamento allineamento = Sinistra;
    QString formato; // without its enclosing characters; "" for none
};

// Reads "Caption][Field][Width][Align][Format]" (an opening "[" before the
// caption is tolerated). Raises Errore (invalid argument) for
// fewer than five parts, an unknown alignment or an unreadable width.
DefinizioneColonna LeggiColonna(const QString &testo);

// LarghezzaColonna: a width part to twips. "n%": 100 (a provisional width,
// replaced by the share of the room); "-n%": that per cent of the grid's
// width less 16 pixels, rounded; a text beginning with a double quote: the
// measured width of the whole text, rounded; otherwise whole twips.
double LarghezzaColonna(const QString &larghezza, double larghezzaGriglia, double twipPerPixel,
                        const std::function<double(const QString &)> &misuraTesto);

// The final widths: the room (grid width less 17 pixels of scroll bar, less
// every column that is neither a share nor a per cent of the grid) is shared
// by the "n%" columns. With misuraIntestazione (the width, in twips, that a
// column's caption takes in its header), no column is narrower than its
// caption: a column widened so takes its room from the shares.
std::vector<double> LarghezzeColonne(const std::vector<DefinizioneColonna> &colonne, double larghezzaGriglia,
                                     double twipPerPixel, const std::function<double(const QString &)> &misuraTesto,
                                     const std::function<double(const QString &)> &misuraIntestazione = {});

// ---- Inner button strip -------------------------------------------------------

struct Strip
{
    std::array<double, 3> left{};    // of each button (meaningful for the visible ones)
    std::optional<double> larghezza; // strip width; none when no button is visible
};

// Visible buttons packed from the left in index order, each step the
// button's width plus the gap; the strip as wide as they are.
Strip CalcolaStrip(const std::array<bool, 3> &visibili, double larghezzaPulsante = 900, double distanza = 80);

} // namespace DisposizioneFrame
