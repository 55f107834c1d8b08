#pragma once

#include "common/Currency.h"

#include <QChar>
#include <QRect>
#include <QString>

#include <vector>

// The widget-free rules of the line grid cDataGrid: number formats of its
// managed number columns, the search of its input columns, the keys it acts
// on and the border drawn around a grid. Columns are numbered from 1; a
// vector of input flags has the column count + 1 elements, element 0 unused.
namespace GrigliaRigheCalcoli {

// Decimals of a managed number column: 255 leaves the column's text alone.
constexpr quint8 ColonnaNonGestita = 255;

// A value's plain rendering (the general number format, decimal comma, no
// grouping, no trailing zeros): 12.5 "12,5", 3 "3", -0.125 "-0,125".
QString TestoSemplice(Currency valore);

// The value's decimals: the characters after the comma of its plain rendering (0 to 4).
int DecimaliValore(Currency valore);

// The pattern of a managed column with n decimals: "#,##0.000" for 3, "#,##0" for 0.
QString FormatoColonna(int decimali);

// A cell's text in a managed column: the value in the column's pattern with
// Italian separators ("1.234,500"); empty for 0 when zeros are hidden.
QString TestoColonna(Currency valore, int decimali, bool nascondiZeri);

// Number of columns open for input.
int ContaColonneInput(const std::vector<bool> &input);

// The lowest-numbered column open for input, from 1 upward; 0 when none.
int PrimaColonnaAperta(const std::vector<bool> &input);

// Next input column from the current one: the columns to its right are tried
// in turn and the first open one is the result. Past the last column, with
// wrapping the first input column is the result (without trying it); without
// wrapping the search fails (false, corrente unchanged).
bool ProssimaColonnaInput(const std::vector<bool> &input, int primaColonnaInput, int &corrente, bool conRiavvolgimento);

// Previous input column: the columns to the left of the current one are
// tried, continuing at the last column from column 1 (or below); the first
// open one is the result. With no column open the search stops after one
// turn and fails, leaving corrente as it was.
bool PrecedenteColonnaInput(const std::vector<bool> &input, int &corrente);

// The character that started an edit request is typed into the new cell's
// box only when it is a digit, a letter "a" to "z" / "A" to "Z", or "-".
bool CarattereDaDigitare(int carattere);

// Key codes of the grid's events (the codes of the Windows virtual keys):
// 8 Backspace, 9 Tab, 13 Enter, 27 Esc, 33/34 page keys, 35 End, 36 Home,
// 37 to 40 the arrows, 45 Ins, 46 Del, 48 to 57 digits, 65 to 90 letters,
// 112 onwards F1..., 0 for a key that has none.
int CodiceTasto(int tastoQt);
// Shift state of the events: 1 Shift, 2 Ctrl, 4 Alt.
int StatoMaiuscole(bool shift, bool ctrl, bool alt);

// The one-pixel border around a grid, in twips: 15 twips above and to the
// left of the grid, 30 twips wider and higher.
QRect CorniceTwip(const QRect &grigliaTwip);
// The same in pixels of a screen with the given twips per pixel.
QRect CornicePixel(const QRect &grigliaPixel, double twipPerPixelX, double twipPerPixelY);

} // namespace GrigliaRigheCalcoli
