/*
 * Turns sizes and column texts into coordinates and widths, mostly in twips, and hands them back
 * as plain values. Calcola goes from the window's size to the place of each part and the content
 * area; DimensionePerContenuto goes the other way with the same constants, so a change in one must
 * be mirrored in the other. LeggiColonna validates a column text, and the width functions rely on
 * that: they read an unreadable number as 0 rather than failing. CalcolaStrip stands apart and
 * spaces three buttons.
 */
#include "framework/DisposizioneFrame.h"

#include "common/Errore.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace DisposizioneFrame {

namespace {

double arrotonda(double v)
{
    return std::round(v);
}

Errore erroreColonna(const QString &testo, const QString &motivo)
{
    return Errore(CodiciErrore::ArgomentoNonValido,
                  QStringLiteral("Definizione di colonna non valida \"%1\": %2.").arg(testo, motivo),
                  QStringLiteral("ImpostaColonneElenco"));
}

// The number in a width part such as "30%", "-25%", "12,5%".
std::optional<double> numeroPercentuale(const QString &parte)
{
    // The minus only selects the kind of width, so it is dropped: "-25%" gives 25 and "12,5%"
    // gives 12.5.
    QString n = parte.trimmed();
    if (n.startsWith(QLatin1Char('-')))
        n.remove(0, 1);
    if (n.endsWith(QLatin1Char('%')))
        n.chop(1);
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = n.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

bool quota(const QString &larghezza)
{
    return larghezza.startsWith(QLatin1Char('"'));
}

bool percentualeGriglia(const QString &larghezza)
{
    return larghezza.startsWith(QLatin1Char('-')) && larghezza.endsWith(QLatin1Char('%'));
}

// Without a minus the per cent is a share of the room the other columns leave, so it cannot be
// worked out until those are known.
bool quotaStanza(const QString &larghezza)
{
    return !larghezza.startsWith(QLatin1Char('-')) && larghezza.endsWith(QLatin1Char('%'));
}

} // namespace

Disposizione Calcola(const Parametri &p)
{
    Disposizione d;
    const double w = p.larghezza;
    const double h = p.altezza;
    // The band is given in pixels; it is converted here so that it can be added to the twip
    // measures below.
    const double banda = AltezzaBandaPixel * p.twipPerPixelY;

    d.picHelp = {0, 0, LarghezzaMenu, h};

    // Images: the close image hidden when the host window has its own
    // title-bar buttons; the minimise image whenever the host may go to a tile
    // (the title-bar's own minimise button cannot reach the tiles), in its
    // place, so that the title band leaves room for both.
    d.imgChiudi.visibile = !p.immaginiNascoste;
    d.imgMinimizza.visibile = p.riducibile;
    // The minimise image keeps its place left of the close image's, so it needs the whole margin
    // even when the close image is hidden.
    d.nMargineTitolo = d.imgMinimizza.visibile ? int(MargineImmagini)
                       : d.imgChiudi.visibile  ? int(MargineImmagini) / 2
                                               : 0;
    d.imgChiudi.left = w - LatoImmagine - 50;
    d.imgChiudi.top = AltoImmagini;
    d.imgChiudi.width = d.imgChiudi.height = LatoImmagine;
    d.imgMinimizza.left = w - 2 * LatoImmagine - 100;
    d.imgMinimizza.top = AltoImmagini;
    d.imgMinimizza.width = d.imgMinimizza.height = LatoImmagine;

    d.barButton = {LarghezzaMenu, 0, w - LarghezzaMenu, banda};
    d.barTitle = {LarghezzaMenu, 0, w - LarghezzaMenu - d.nMargineTitolo, banda};
    d.etcTitolo = {LarghezzaMenu, banda + DistanzaTitolo, w - LarghezzaMenu, AltezzaTitolo};
    d.etcTitolo.visibile = p.mostraTitoliScheda;
    d.etcAttendere = {d.etcTitolo.left, h / 2, d.etcTitolo.width, p.altezzaAttendere};

    const double altoPulsanti = h - 510;
    d.cmdOK = {w - 2430, altoPulsanti, LarghezzaPulsante, AltezzaTitolo};
    d.cmdChiudi = {w - 1230, altoPulsanti, LarghezzaPulsante, AltezzaTitolo};
    d.cmdGuida = {SinistraContenuto, altoPulsanti, LarghezzaPulsante, AltezzaTitolo};
    d.cmdRicerca = {d.cmdGuida.left + d.cmdGuida.width + 105, d.cmdGuida.top, LarghezzaPulsante, AltezzaTitolo};
    d.cmdRicerca.visibile = false;

    d.lineButton = {SinistraContenuto, h - LineaDalFondo, w - MargineDestroContenuto, p.altezzaLinea};

    // With the card titles hidden this is 0: the content area starts higher and grows by the same
    // amount, its bottom edge staying put.
    const double titolo = p.mostraTitoliScheda ? AltezzaTitolo : 0;
    d.contenuto.left = SinistraContenuto;
    d.contenuto.top = banda + DistanzaTitolo + titolo + Distanza;
    d.contenuto.width = w - MargineDestroContenuto;
    d.contenuto.height = d.lineButton.top - banda - DistanzaTitolo - titolo - d.lineButton.height - 270;
    return d;
}

// Passing the result back to Calcola as larghezza and altezza, with the rest of p unchanged,
// yields the requested content area. The larghezza and altezza already in p are ignored.
Dimensione DimensionePerContenuto(const Parametri &p, double larghezzaContenuto, double altezzaContenuto)
{
    // Calcola's content area, solved for the window's size.
    const double banda = AltezzaBandaPixel * p.twipPerPixelY;
    const double titolo = p.mostraTitoliScheda ? AltezzaTitolo : 0;
    return {larghezzaContenuto + MargineDestroContenuto,
            altezzaContenuto + LineaDalFondo + banda + DistanzaTitolo + titolo + p.altezzaLinea + 270};
}

// For example, Importo][Totale][-25%][D]["0.00"] gives caption Importo, field Totale, width -25%,
// right alignment and format 0.00.
DefinizioneColonna LeggiColonna(const QString &testo)
{
    // "Caption][Field][Width][Align][Format]": the closing "]" of the last
    // part, and an opening "[" before the first, are not part of them.
    QString t = testo.trimmed();
    if (t.startsWith(QLatin1Char('[')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char(']')))
        t.chop(1);
    const QStringList parti = t.split(QStringLiteral("]["));
    if (parti.size() < 5)
        throw erroreColonna(testo, QStringLiteral("servono cinque parti separate da \"][\""));
    DefinizioneColonna c;
    c.didascalia = parti.at(0);
    c.campo = parti.at(1).trimmed();
    c.larghezza = parti.at(2).trimmed();
    const QString allineamento = parti.at(3).trimmed();
    if (allineamento.isEmpty() || allineamento == QLatin1String("S"))
        c.allineamento = Sinistra;
    else if (allineamento == QLatin1String("D"))
        c.allineamento = Destra;
    else if (allineamento == QLatin1String("C"))
        c.allineamento = Centro;
    else
        throw erroreColonna(testo, QStringLiteral("allineamento \"%1\" sconosciuto").arg(allineamento));
    // A format may itself contain "][", so the pieces from the fifth on are joined again. Its
    // first and last characters are then stripped as delimiters, and two characters or fewer leave
    // no format.
    const QString formato = parti.mid(4).join(QStringLiteral("]["));
    c.formato = formato.size() > 2 ? formato.mid(1, formato.size() - 2) : QString();
    if (c.larghezza.endsWith(QLatin1Char('%'))) {
        if (!numeroPercentuale(c.larghezza))
            throw erroreColonna(testo, QStringLiteral("larghezza \"%1\" non valida").arg(c.larghezza));
    } else if (!quota(c.larghezza)) {
        // A width that is neither a per cent nor a quoted text must be a whole number: "1200"
        // passes, "12,5" throws.
        bool ok = false;
        c.larghezza.toInt(&ok);
        if (!ok)
            throw erroreColonna(testo, QStringLiteral("larghezza \"%1\" non valida").arg(c.larghezza));
    }
    return c;
}

double LarghezzaColonna(const QString &larghezza, double larghezzaGriglia, double twipPerPixel,
                        const std::function<double(const QString &)> &misuraTesto)
{
    if (larghezza.endsWith(QLatin1Char('%'))) {
        // With a grid of 5000 and 15 twips per pixel, "-25%" gives (5000 - 240) * 25 / 100 = 1190.
        if (larghezza.startsWith(QLatin1Char('-')))
            return arrotonda((larghezzaGriglia - 16 * twipPerPixel) * numeroPercentuale(larghezza).value_or(0) / 100);
        // Only a provisional width, since the share depends on the other columns; LarghezzeColonne
        // overwrites it in its second pass.
        return 100;
    }
    // misuraTesto receives the text with its quotes still on; without a measuring function the
    // width is 0.
    if (quota(larghezza))
        return arrotonda(misuraTesto ? misuraTesto(larghezza) : 0);
    return larghezza.toInt();
}

std::vector<double> LarghezzeColonne(const std::vector<DefinizioneColonna> &colonne, double larghezzaGriglia,
                                     double twipPerPixel, const std::function<double(const QString &)> &misuraTesto,
                                     const std::function<double(const QString &)> &misuraIntestazione)
{
    const auto minimo = [&](size_t i) {
        return misuraIntestazione ? std::ceil(misuraIntestazione(colonne[i].didascalia)) : 0.0;
    };
    std::vector<double> larghezze;
    larghezze.reserve(colonne.size());
    double stanza = larghezzaGriglia - 17 * twipPerPixel;
    // The first pass must finish before any share is computed, because each column may still
    // reduce stanza. With a grid of 5000, 15 twips per pixel and no caption measure, stanza starts
    // at 4745; a "1200" column leaves 3545, a "-25%" one takes nothing, and "30%" then gets
    // 1063.5.
    for (size_t i = 0; i < colonne.size(); ++i) {
        const auto &c = colonne[i];
        double l = LarghezzaColonna(c.larghezza, larghezzaGriglia, twipPerPixel, misuraTesto);
        if (!quotaStanza(c.larghezza)) {
            const double aggiunta = std::max(0.0, minimo(i) - l);
            // A "-25%" column of 1190 under a caption measuring 1300 grows by 110, and just those
            // 110 leave the room.
            l += aggiunta;
            // A per cent of the grid is not taken from the room; what its caption adds is.
            stanza -= percentualeGriglia(c.larghezza) ? aggiunta : l;
        }
        larghezze.push_back(l);
    }
    // The caption's width is the floor even when stanza is used up or negative, so the columns
    // together can exceed the grid.
    for (size_t i = 0; i < colonne.size(); ++i)
        if (quotaStanza(colonne[i].larghezza))
            larghezze[i] = std::max(stanza * numeroPercentuale(colonne[i].larghezza).value_or(0) / 100, minimo(i));
    return larghezze;
}

Strip CalcolaStrip(const std::array<bool, 3> &visibili, double larghezzaPulsante, double distanza)
{
    Strip s;
    double x = 0;
    for (size_t i = 0; i < 3; ++i) {
        // A hidden button gets the position of the next visible one and takes no space. With
        // buttons of 600, a gap of 50 and the middle one hidden, the lefts are 0, 650, 650 and the
        // width is 1250.
        s.left[i] = x;
        if (visibili[i])
            x += larghezzaPulsante + distanza;
    }
    // Drops the gap after the last visible button. With none visible and a positive gap the result
    // is negative, and s.larghezza keeps its initial value.
    const double larghezza = x - distanza;
    if (larghezza >= 0)
        s.larghezza = larghezza;
    return s;
}

} // namespace DisposizioneFrame
