/*
 * Searches and measures the flat list of positioned words read from a printed PDF. Riga rebuilds a
 * line from the coordinates, and DopoEtichetta builds on it to return what follows a label. Spazi
 * and Larghezza compute expected widths in mm, to be compared with gaps measured between words.
 */
#include "LetturaStampa.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

namespace LetturaStampa {

Parola Prima(const QList<Parola> &parole, const QString &testo, int pagina)
{
    for (const Parola &w : parole)
        if (w.testo == testo && (pagina == 0 || w.pagina == pagina))
            return w;
    return Parola();
}

QList<Parola> Riga(const QList<Parola> &parole, const Parola &ancora)
{
    QList<Parola> riga;
    // Tops are compared with the anchor's, not with the previous word's, so a line cannot drift
    // downwards.
    for (const Parola &w : parole)
        if (w.pagina == ancora.pagina && qAbs(w.y0 - ancora.y0) < 1)
            riga.append(w);
    std::sort(riga.begin(), riga.end(), [](const Parola &a, const Parola &b) { return a.x0 < b.x0; });
    return riga;
}

QString Testo(const QList<Parola> &parole)
{
    QStringList t;
    for (const Parola &w : parole)
        t << w.testo;
    return t.join(QLatin1Char(' '));
}

QString Pagina(const QList<Parola> &parole, int pagina)
{
    QStringList t;
    for (const Parola &w : parole)
        if (w.pagina == pagina)
            t << w.testo;
    return t.join(QLatin1Char(' '));
}

int Pagine(const QList<Parola> &parole)
{
    int n = 0;
    // A blank last page has no words and is not counted; an empty list gives 0.
    for (const Parola &w : parole)
        n = std::max(n, w.pagina);
    return n;
}

// For "Numero Clienti:" on the line "Numero Clienti: 3" both parts match and "3" is returned. A
// partial match moves on to the next candidate.
QString DopoEtichetta(const QList<Parola> &parole, const QString &etichetta, int pagina, double xMin)
{
    const QStringList parti = etichetta.split(QLatin1Char(' '));
    for (const Parola &w : parole) {
        if (w.testo != parti.first() || (pagina && w.pagina != pagina) || w.x0 < xMin)
            continue;
        const QList<Parola> riga = Riga(parole, w);
        qsizetype i = 0;
        while (i < riga.size() && riga.at(i).x0 < w.x0 - 0.01)
            ++i;
        bool uguale = true;
        for (const QString &parte : parti) {
            if (i >= riga.size() || riga.at(i).testo != parte) {
                uguale = false;
                break;
            }
            ++i;
        }
        if (!uguale)
            continue;
        QStringList dopo;
        for (; i < riga.size(); ++i)
            dopo << riga.at(i).testo;
        return dopo.join(QLatin1Char(' '));
    }
    // Differs from "", which means a label with nothing after it.
    return QStringLiteral("<nessuna etichetta>");
}

namespace {
QFontMetricsF Metrica(double punti, bool grassetto)
{
    // Liberation Sans has the same advance widths as Arial.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(int(punti * 100)); // hundredths of a point, as the engine draws
    f.setBold(grassetto);
    f.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(f);
}
// An inch has 72 points, so 7200 hundredths: 800 units are about 2.82 mm.
constexpr double MmPerCentesimo = 25.4 / 7200;
} // namespace

double Spazi(int n, double punti)
{
    return Metrica(punti, false).horizontalAdvance(QString(n, QLatin1Char(' '))) * MmPerCentesimo;
}

double Larghezza(const QString &testo, double punti, bool grassetto)
{
    return Metrica(punti, grassetto).horizontalAdvance(testo) * MmPerCentesimo;
}

} // namespace LetturaStampa
