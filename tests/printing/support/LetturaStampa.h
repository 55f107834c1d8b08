#pragma once

// Reading a printed document back for the layout tests: the words of a line,
// of a page, the words that follow a label, the width of blanks.

#include "support/ParolePdf.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LetturaStampa {

using ParolePdf::Parola;

// The first word with that text (on that page, 0 any); an empty word when none.
Parola Prima(const QList<Parola> &parole, const QString &testo, int pagina = 0);
// The words on the line of the word given (same page, same top within 1 mm), left to right.
QList<Parola> Riga(const QList<Parola> &parole, const Parola &ancora);
// Their texts joined by blanks.
QString Testo(const QList<Parola> &parole);
// The words of a page, in reading order, joined by blanks.
QString Pagina(const QList<Parola> &parole, int pagina);
// The pages of the document.
int Pagine(const QList<Parola> &parole);
// The words of the line of the first word with that text whose left edge is
// at or right of xMin: what a label shows on its line.
QString DopoEtichetta(const QList<Parola> &parole, const QString &etichetta, int pagina = 0, double xMin = 0);
// The width in mm of n blanks of the printed font ("Arial", regular) at that size in points.
double Spazi(int n, double punti);
// The width in mm of a text in the printed font at that size.
double Larghezza(const QString &testo, double punti, bool grassetto);

} // namespace LetturaStampa
