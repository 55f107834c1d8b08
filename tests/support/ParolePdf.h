#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reading a PDF back in tests, through poppler-utils: the one way a test
// reads what was printed (its text, its lines, its words with their boxes).
namespace ParolePdf {

// Millimetres in a PDF point.
inline constexpr double MmPerPunto = 25.4 / 72;

// A word of a PDF page as pdftotext reads it back (page from 1, box in millimetres).
struct Parola
{
    int pagina = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    QString testo;
};

// The standard output of a program run with its arguments; "" when it fails.
QString Esegui(const QString &programma, const QStringList &argomenti);

// The PDF's text as pdftotext lays it out (-layout; impaginato false: in
// reading order); "" when it cannot be read.
QString Testo(const QString &pdf, bool impaginato = true);

// The PDF's lines as pdftotext lays them out, every run of blanks as one,
// the empty ones left out.
QStringList Righe(const QString &pdf);

// Every word of the PDF with its box (pdftotext -bbox).
QList<Parola> Parole(const QString &pdf);

// The lines of a page (from 1): its words top to bottom, left to right,
// words within 0.8 mm of height on one line, joined by a blank.
QStringList LineeDellaPagina(const QList<Parola> &parole, int pagina);

// The words whose text is exactly testo.
QList<Parola> Cerca(const QList<Parola> &parole, const QString &testo);

} // namespace ParolePdf
