#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reading a PDF back in tests, through poppler-utils.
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

// Every word of the PDF with its box (pdftotext -bbox).
QList<Parola> Parole(const QString &pdf);

// The words whose text is exactly testo.
QList<Parola> Cerca(const QList<Parola> &parole, const QString &testo);

} // namespace ParolePdf
