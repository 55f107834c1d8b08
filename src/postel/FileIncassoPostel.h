#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The BancoPosta return file as the automatic collection reads it: a text
// file whose first line begins with the company's postal current account and
// whose payment lines hold ";EUR;" (any letter case, first occurrence), the
// 16-digit payment code in the 16 characters before it and the payment date
// in characters 2 to 11. Pure: no file, no database.
namespace FileIncassoPostel {

// What a line is.
enum class TipoRiga {
    Altro,      // no ";EUR;", or a code that is not 16 digits beginning "20": skipped
    Pagamento,  // a payment line
    SenzaCodice // ";EUR;" within the first 16 characters: no room for a code, the file is refused
};

struct RigaIncasso
{
    TipoRiga tipo = TipoRiga::Altro;
    QString codice;    // the 16-digit payment code (Pagamento)
    QString testoData; // characters 2 to 11 as written
    QDate data;        // the payment date; invalid when unreadable
};

// Reads one line.
RigaIncasso LeggiRiga(const QString &riga);

// Reads characters 2 to 11 as a date: dd/mm/yyyy, dd-mm-yyyy, dd.mm.yyyy or
// yyyy-mm-dd; invalid otherwise.
QDate LeggiData(const QString &testo);

// The digits of the number a text begins with (blanks skipped, reading
// stopping at the first character that cannot continue it), without leading
// zeros ("0" for zero); nullopt when the text begins with no digit.
std::optional<QString> NumeroIniziale(const QString &testo);

// The account as a number (the same form); nullopt when empty or not a number.
std::optional<QString> NumeroConto(const QString &conto);

// True when the first line begins with the account read as a number.
bool ContoCorrisponde(const QString &primaRiga, const QString &conto);

// The lines of the file's bytes (Windows-1252): a line ends at CR or CR LF
// (or LF); a final line end adds no empty line.
QStringList Righe(const QByteArray &contenuto);

} // namespace FileIncassoPostel
