#pragma once

#include <QString>

// How the field types of the databases are declared in SQLite, and how a
// declared type is read back. The schema engine declares columns with these
// names; the data-access layer reads them to convert values (Currency, Boolean,
// dates) and to enforce sizes and ranges.
//
//   Boolean     BOOLEAN                 0/1
//   Byte        BYTE                    0..255
//   Integer     SMALLINT                -32768..32767
//   Long        INTEGER                 32-bit ("INTEGER PRIMARY KEY AUTOINCREMENT" for counters)
//   Currency    CURRENCY                int64 ten-thousandths
//   Single      FLOAT
//   Double      DOUBLE
//   Date        DATETIME                text "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss"
//   Binary      BINARY(n)
//   Text        TEXT(n) COLLATE NOCASE  at most n characters
//   LongBinary  BLOB
//   Memo        LONGTEXT COLLATE NOCASE
namespace TipiCampo {

// Same values as the schema engine's type codes.
enum Tipo : int {
    Sconosciuto = 0,
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

// The declared type for a field of the given type (without COLLATE or constraints).
inline QString DichiarazioneTipo(int tipo, int dimensione = 0)
{
    switch (tipo) {
    case Boolean:
        return QStringLiteral("BOOLEAN");
    case Byte:
        return QStringLiteral("BYTE");
    case Integer:
        return QStringLiteral("SMALLINT");
    case Long:
        return QStringLiteral("INTEGER");
    case Currency:
        return QStringLiteral("CURRENCY");
    case Single:
        return QStringLiteral("FLOAT");
    case Double:
        return QStringLiteral("DOUBLE");
    case Date:
        return QStringLiteral("DATETIME");
    case Binary:
        return QStringLiteral("BINARY(%1)").arg(dimensione > 0 ? dimensione : 255);
    case Text:
        return QStringLiteral("TEXT(%1)").arg(dimensione > 0 ? dimensione : 255);
    case LongBinary:
        return QStringLiteral("BLOB");
    case Memo:
        return QStringLiteral("LONGTEXT");
    default:
        return QString();
    }
}

// Reads a declared type back (as PRAGMA table_info reports it); *dimensione
// receives the size of TEXT(n) and BINARY(n), 0 otherwise.
inline Tipo TipoDaDichiarazione(const QString &dichiarato, int *dimensione = nullptr)
{
    const QString t = dichiarato.trimmed().toUpper();
    const int aperta = int(t.indexOf(QLatin1Char('(')));
    const QString base = (aperta >= 0 ? t.left(aperta) : t).trimmed();
    int n = 0;
    if (aperta >= 0)
        n = t.mid(aperta + 1, t.indexOf(QLatin1Char(')')) - aperta - 1).trimmed().toInt();
    if (dimensione)
        *dimensione = 0;
    if (base == QLatin1String("BOOLEAN") || base == QLatin1String("BIT"))
        return Boolean;
    if (base == QLatin1String("BYTE") || base == QLatin1String("TINYINT"))
        return Byte;
    if (base == QLatin1String("SMALLINT"))
        return Integer;
    if (base == QLatin1String("INTEGER") || base == QLatin1String("INT") || base == QLatin1String("LONG"))
        return Long;
    if (base == QLatin1String("CURRENCY") || base == QLatin1String("MONEY"))
        return Currency;
    if (base == QLatin1String("FLOAT") || base == QLatin1String("SINGLE"))
        return Single;
    if (base == QLatin1String("DOUBLE") || base == QLatin1String("REAL"))
        return Double;
    if (base == QLatin1String("DATETIME") || base == QLatin1String("DATE"))
        return Date;
    if (base == QLatin1String("BINARY")) {
        if (dimensione)
            *dimensione = n;
        return Binary;
    }
    if (base == QLatin1String("TEXT") || base == QLatin1String("VARCHAR")) {
        if (dimensione)
            *dimensione = n;
        return n > 0 ? Text : Memo;
    }
    if (base == QLatin1String("BLOB") || base == QLatin1String("LONGBINARY"))
        return LongBinary;
    if (base == QLatin1String("LONGTEXT") || base == QLatin1String("MEMO"))
        return Memo;
    return Sconosciuto;
}

} // namespace TipiCampo
