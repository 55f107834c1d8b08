/*
 * Runs pdftotext and turns its output into text, lines or words with boxes. Each reading goes
 * through Esegui, so a run that fails or takes too long becomes empty text, and the lists built
 * from it are empty too. Cerca and LineeDellaPagina work on the words Parole has returned and do
 * not open the PDF again.
 */
#include "ParolePdf.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <algorithm>

namespace ParolePdf {

QString Esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    // waitForFinished is also false when the program could not start; a run still going after 60
    // seconds is killed as p is destroyed.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Testo(const QString &pdf, bool impaginato)
{
    QStringList argomenti{pdf, QStringLiteral("-")};
    if (impaginato)
        argomenti.prepend(QStringLiteral("-layout"));
    return Esegui(QStringLiteral("pdftotext"), argomenti);
}

QStringList Righe(const QString &pdf)
{
    QStringList righe;
    for (const QString &r : Testo(pdf).split(QLatin1Char('\n'))) {
        const QString semplice = r.simplified();
        if (!semplice.isEmpty())
            righe << semplice;
    }
    return righe;
}

QList<Parola> Parole(const QString &pdf)
{
    QList<Parola> parole;
    QXmlStreamReader xml(Esegui(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    int pagina = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++pagina;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            Parola w;
            w.pagina = pagina;
            w.x0 = a.value(QLatin1String("xMin")).toDouble() * MmPerPunto;
            w.y0 = a.value(QLatin1String("yMin")).toDouble() * MmPerPunto;
            w.x1 = a.value(QLatin1String("xMax")).toDouble() * MmPerPunto;
            w.y1 = a.value(QLatin1String("yMax")).toDouble() * MmPerPunto;
            // This moves the reader on to the word's end tag, so the attributes have to be taken
            // first.
            w.testo = xml.readElementText();
            parole.append(w);
        }
    }
    return parole;
}

QList<Parola> Cerca(const QList<Parola> &parole, const QString &testo)
{
    QList<Parola> trovate;
    for (const Parola &w : parole)
        if (w.testo == testo)
            trovate.append(w);
    return trovate;
}

QStringList LineeDellaPagina(const QList<Parola> &parole, int pagina)
{
    QList<Parola> della;
    for (const Parola &w : parole)
        if (w.pagina == pagina)
            della << w;
    std::sort(della.begin(), della.end(), [](const Parola &a, const Parola &b) {
        if (qAbs(a.y1 - b.y1) > 0.8)
            return a.y1 < b.y1;
        return a.x0 < b.x0;
    });
    QStringList linee;
    double y = -100;
    for (const Parola &w : della) {
        // y stays at the height of the line's first word, so a line cannot drift: from left to
        // right, bottoms at 10.0, 10.5 and 10.9 mm give two lines, as 10.9 is 0.9 from 10.0.
        if (qAbs(w.y1 - y) > 0.8) {
            linee << w.testo;
            y = w.y1;
        } else {
            linee.last() += QLatin1Char(' ') + w.testo;
        }
    }
    return linee;
}

} // namespace ParolePdf
