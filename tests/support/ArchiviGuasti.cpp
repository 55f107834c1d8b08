/*
 * Reads, rewrites, truncates and re-dates files, and overwrites a single page inside an SQLite
 * database, so that tests can work on damaged archives. Each function opens the file by path and
 * keeps no state between calls. Contenuto answers a failed read with an empty array, while a
 * failed write, cut or page lookup throws std::runtime_error.
 */
#include "support/ArchiviGuasti.h"

#include <QFile>

#include <sqlite3.h>

#include <stdexcept>
#include <sys/time.h>

namespace ArchiviGuasti {

QByteArray Contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Scrivi(const QString &file, const QByteArray &contenuto)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenuto) != contenuto.size())
        throw std::runtime_error("scrittura");
}

void Tronca(const QString &file, qint64 byte)
{
    if (!QFile::resize(file, byte))
        throw std::runtime_error("troncamento");
}

void GuastaPagina(const QString &file, const QString &oggetto)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    qint64 pagina = 0;
    qint64 dimensione = 0;
    if (sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                           "WHERE name = ?",
                           -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray nome = oggetto.toUtf8();
        sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            pagina = sqlite3_column_int64(st, 0);
            dimensione = sqlite3_column_int64(st, 1);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // A name that is not in the schema leaves both values at 0 and ends here. Page 1 is refused
    // because it holds the file header and the schema itself.
    if (pagina < 2 || dimensione <= 0)
        throw std::runtime_error("pagina non trovata");
    QFile f(file);
    // SQLite counts pages from 1: root page 3 with pages of 4096 bytes starts at offset 8192.
    // ReadWrite keeps the other pages, where WriteOnly alone would empty the file.
    if (!f.open(QIODevice::ReadWrite) || !f.seek((pagina - 1) * dimensione) ||
        f.write(QByteArray(int(dimensione), '\xFF')) != dimensione)
        throw std::runtime_error("scrittura della pagina");
}

void DataModifica(const QString &file, const QDateTime &quando)
{
    // utimes takes the access time first, then the modification time.
    struct timeval t[2];
    t[0].tv_sec = t[1].tv_sec = time_t(quando.toSecsSinceEpoch());
    t[0].tv_usec = t[1].tv_usec = 0;
    ::utimes(QFile::encodeName(file).constData(), t);
}

} // namespace ArchiviGuasti
