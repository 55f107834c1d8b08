/*
 * Builds SQLite files from lists of SQL statements, reads single values back from them and closes
 * what tqGestioneTabelle still holds open. Creating and reading go straight to the SQLite C API,
 * each call with a handle of its own, so the two share nothing but the file on disk. The closing
 * helper instead works on the registry's own lists of names.
 */
#include "DatiDiProva.h"

#include "common/tqGestioneTabelle.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <stdexcept>

namespace DatiDiProva {

void CreaDatabase(const QString &percorso, const QStringList &istruzioni)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(percorso).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("open");
    for (const QString &s : istruzioni) {
        char *errore = nullptr;
        if (sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &errore) != SQLITE_OK) {
            // The message is copied before sqlite3_free releases it. The loop opens no transaction
            // of its own, so statements run before the failing one stay in the file.
            const std::string e = errore ? errore : "?";
            sqlite3_free(errore);
            sqlite3_close(db);
            throw std::runtime_error(e + " in " + s.toStdString());
        }
    }
    // SQLite writes nothing until the first change, and an empty file is a
    // damaged database: a database without statements gets its first page.
    if (QFileInfo(percorso).size() == 0)
        sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

QVariant Leggi(const QString &percorso, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    QVariant v;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        // The stored value decides the type, not the declared column: 10.0 put in a CURRENCY
        // column has NUMERIC affinity, is stored as an integer and comes back as qlonglong.
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_INTEGER:
            v = qlonglong(sqlite3_column_int64(st, 0));
            break;
        case SQLITE_FLOAT:
            v = sqlite3_column_double(st, 0);
            break;
        case SQLITE_TEXT:
            v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            break;
        // NULL and BLOB values leave v invalid, just as a failed prepare or an empty result does.
        default:
            break;
        }
    }
    // The statement goes first, because sqlite3_close refuses a connection that still has
    // unfinalized statements. Finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

void ChiudiTutto()
{
    using namespace tqGestioneTabelle;
    // Tables are closed before connections, so no connection goes while a table opened on it is
    // still in use.
    for (const QString &n : NomiTabelleAperte())
        ChiudiTabella(n);
    for (const QString &n : NomiConnessioniAperte())
        ChiudiDatabase(n);
}

QStringList SchemaClienti()
{
    // The order matters, as the index needs Clienti to exist. Codice is NOCASE, so the unique
    // index takes "abc" and "ABC" as duplicates, and two rows that both leave Codice at its
    // default '' collide too.
    return {
        QStringLiteral("CREATE TABLE Clienti (ID INTEGER PRIMARY KEY AUTOINCREMENT, Codice TEXT(10) COLLATE NOCASE NOT "
                       "NULL DEFAULT '', Descrizione TEXT(50) COLLATE NOCASE DEFAULT '', Importo CURRENCY DEFAULT 0, "
                       "Attivo BOOLEAN DEFAULT 0, Data DATETIME, Quantita SMALLINT DEFAULT 0, Livello BYTE DEFAULT 0, "
                       "Numero INTEGER DEFAULT 0, Valore DOUBLE DEFAULT 0, Note LONGTEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE UNIQUE INDEX idxCodice ON Clienti (Codice)"),
        QStringLiteral("CREATE TABLE Righe (ID INTEGER PRIMARY KEY AUTOINCREMENT, IDCliente INTEGER DEFAULT 0, "
                       "Importo CURRENCY DEFAULT 0, Testo TEXT(20) COLLATE NOCASE DEFAULT '')")};
}

} // namespace DatiDiProva
