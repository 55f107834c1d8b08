#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Pure pieces of the print engine's page layout, in millimetres: where a text
// starts for an alignment code, how a cell's text wraps, how the placeholders
// of a text are filled.
namespace ImpaginazioneStampa {

// The horizontal frame of the sheet a text is placed on.
struct Orizzonte
{
    double larghezzaPagina = 210;
    double margineSinistro = 10;
    double margineDestro = 200; // x of the right margin, from the left edge
};

// The left edge of a text of the given width for an alignment code: 1 starts
// at x, 2 ends at x, 3 centres on x, 4 starts at the left margin, 5 ends at
// the right margin, 6 centres on the page, 0 (blanks) starts at x. An x of 0
// (codes 0 to 3) is the end of the previous text, where the text starts.
double InizioTesto(int allineamento, double x, double larghezza, double xPrecedente, const Orizzonte &o);

// The lines of a text: CR LF, LF or CR start a new one.
QStringList Righe(const QString &testo);

// The lines of a cell's text in a column of the given width: each line of the
// text wraps at blanks so that it fits (a single word wider than the column
// stays whole on its line).
QStringList RigheCella(const QString &testo, double larghezza, const std::function<double(const QString &)> &misura);

// True when the text holds a placeholder ("(.NAME.)") or the page number.
bool HaSegnaposti(const QString &testo);

// The key a placeholder name is kept under: with or without its "(." ".)",
// without regard to case.
QString ChiaveSegnaposto(const QString &nome);

// The text with every "(.NAME.)" replaced by the value kept under its key
// (an empty text when none) and "[.PAGINA.]" by the page number, both without
// regard to case.
QString RisolviSegnaposti(const QString &testo, const QHash<QString, QString> &valori, int pagina);

} // namespace ImpaginazioneStampa
