#include "common/VerificaArchivi.h"

#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/tqSistema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <optional>

namespace VerificaArchivi {

namespace {

// How long a check waits for another user's write lock on the file.
constexpr int AttesaBloccoMs = 10000;
// The largest database file copied back from its daily copy.
constexpr qint64 LimiteArchivio = 64LL * 1024 * 1024 * 1024;

const QString TitoloRipristino = QStringLiteral("Ripristino automatico copie");

// Damage is what SQLite reports as such; a busy file, a missing permission or
// a failing disk tell nothing about the file's contents.
Esito esitoDi(int codice)
{
    const int primario = codice & 0xFF;
    if (primario == SQLITE_OK)
        return Esito::Integro;
    if (primario == SQLITE_NOTADB || primario == SQLITE_CORRUPT)
        return Esito::Danneggiato;
    return Esito::NonVerificato;
}

QString base(const QString &file)
{
    return file.endsWith(QLatin1String(".db")) ? file.chopped(3) : file;
}

void cedi()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// The last no kept for the next opening: the file, its size and last change.
struct Rifiuto
{
    QString file;
    qint64 dimensione = -1;
    QDateTime modificato;

    static Rifiuto di(const QString &file)
    {
        const QFileInfo info(file);
        return {info.absoluteFilePath(), info.size(), info.lastModified()};
    }
    bool operator==(const Rifiuto &altro) const
    {
        return file == altro.file && dimensione == altro.dimensione && modificato == altro.modificato;
    }
};

std::optional<Rifiuto> &rifiutoRicordato()
{
    static std::optional<Rifiuto> r;
    return r;
}

// The first value of a statement as a number, or the verdict of its failure.
Esito numero(sqlite3 *db, const char *istruzione, qint64 &valore)
{
    sqlite3_stmt *st = nullptr;
    int codice = sqlite3_prepare_v2(db, istruzione, -1, &st, nullptr);
    Esito esito = esitoDi(codice);
    if (esito == Esito::Integro) {
        codice = sqlite3_step(st);
        if (codice == SQLITE_ROW)
            valore = sqlite3_column_int64(st, 0);
        else
            esito = esitoDi(codice);
    }
    sqlite3_finalize(st);
    return esito;
}

// Reads the schema (a file that is not a database, or is shorter than the
// pages its header counts, fails here). A file of a few bytes, shorter than
// a database's header (one byte left of it), reads as a database without
// any page: it has lost its contents as an empty file has, and is damaged
// like it; a database made by SQLite has its first page at least.
Esito esitoSchema(sqlite3 *db)
{
    qint64 n = 0;
    Esito esito = numero(db, "SELECT COUNT(*) FROM sqlite_master", n);
    if (esito != Esito::Integro)
        return esito;
    esito = numero(db, "PRAGMA page_count", n);
    if (esito == Esito::Integro && n == 0)
        esito = Esito::Danneggiato;
    return esito;
}

bool esiste(const QString &file)
{
    return QFileInfo::exists(file) || QFileInfo(file).isSymLink();
}

void rimuovi(const QString &file)
{
    if (esiste(file))
        QFile::remove(file);
}

} // namespace

Esito Controlla(const QString &file, bool completo, bool soloLettura)
{
    const QFileInfo info(file);
    if (info.isSymLink())
        return Esito::NonVerificato;
    if (!info.exists())
        return Esito::Mancante;
    if (!info.isFile())
        return Esito::NonVerificato;
    // SQLite takes an empty file for a new database: here it is one that lost its contents.
    if (info.size() == 0)
        return Esito::Danneggiato;

    sqlite3 *db = nullptr;
    const int modo = (soloLettura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOFOLLOW;
    int codice = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, modo, nullptr);
    Esito esito = esitoDi(codice);
    if (esito == Esito::Integro) {
        sqlite3_busy_timeout(db, AttesaBloccoMs);
        // Reading the schema reads the header: a file that is not a database,
        // or is shorter than the pages its header counts, fails here.
        esito = esitoSchema(db);
        if (esito == Esito::Integro && completo)
            esito = ControlloCompleto(db);
    }
    sqlite3_close_v2(db);
    return esito;
}

Esito ControlloCompleto(sqlite3 *db)
{
    Esito esito = esitoSchema(db);
    if (esito != Esito::Integro)
        return esito;
    sqlite3_stmt *st = nullptr;
    int codice = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    esito = esitoDi(codice);
    if (esito == Esito::Integro) {
        codice = sqlite3_step(st);
        if (codice == SQLITE_ROW) {
            const auto *testo = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            esito = testo && qstrcmp(testo, "ok") == 0 ? Esito::Integro : Esito::Danneggiato;
        } else {
            esito = codice == SQLITE_DONE ? Esito::Danneggiato : esitoDi(codice);
        }
    }
    sqlite3_finalize(st);
    return esito;
}

Esito ControlloSchema(sqlite3 *db)
{
    return esitoSchema(db);
}

namespace {

const QString NomeDaVerificare = QStringLiteral("ArchiviDaVerificare");

QStringList daVerificare()
{
    return Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, NomeDaVerificare)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

void SegnaDaVerificare(const QString &file, bool segna)
{
    QStringList files = daVerificare();
    if (files.contains(file) == segna)
        return;
    if (segna)
        files << file;
    else
        files.removeAll(file);
    if (files.isEmpty())
        Impostazioni::Elimina(Impostazioni::ChiaveProgramma, NomeDaVerificare);
    else
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, NomeDaVerificare, files.join(QLatin1Char('\n')));
}

bool DaVerificare(const QString &file)
{
    return daVerificare().contains(file);
}

QString FileCopiaGiornaliera(const QString &file)
{
    return base(file) + QStringLiteral(".bak");
}

QString FileDanneggiato(const QString &file)
{
    return base(file) + QStringLiteral(".err");
}

bool CopiaGiornalieraDovuta(const QString &file)
{
    const QFileInfo copia(FileCopiaGiornaliera(file));
    if (!copia.exists())
        return true;
    const QString formato = QStringLiteral("yyyyMMdd");
    return copia.lastModified().toString(formato) != QFileInfo(file).lastModified().toString(formato);
}

bool Sostituisci(const QString &file, const QString &errato, const QString &nuovo)
{
    rimuovi(errato);
    cedi();
    if (!QFile::rename(file, errato))
        return false;
    // A journal left beside the damaged file belongs to it, not to the new one.
    QStringList codeSpostate;
    for (const char *coda : {"-journal", "-wal", "-shm"}) {
        const QString accanto = file + QLatin1String(coda);
        if (esiste(accanto)) {
            rimuovi(errato + QLatin1String(coda));
            if (QFile::rename(accanto, errato + QLatin1String(coda)))
                codeSpostate << QLatin1String(coda);
        }
    }
    cedi();
    if (esiste(file) || !QFile::rename(nuovo, file)) {
        // The new file could not take the file's place: the damaged file goes
        // back with its journal, so that no empty database is made in its stead.
        if (!esiste(file))
            QFile::rename(errato, file);
        for (const QString &coda : std::as_const(codeSpostate))
            QFile::rename(errato + coda, file + coda);
        cedi();
        return false;
    }
    cedi();
    return true;
}

bool RifiutoRicordato(const QString &file)
{
    std::optional<Rifiuto> &r = rifiutoRicordato();
    const bool ricordato = r && *r == Rifiuto::di(file);
    if (ricordato)
        r.reset();
    return ricordato;
}

bool OffriCopiaGiornaliera(const QString &file, bool ricordaRifiuto)
{
    if (ricordaRifiuto)
        rifiutoRicordato().reset();
    const QString copia = FileCopiaGiornaliera(file);
    if (Controlla(copia, true, true) != Esito::Integro)
        return false;
    const QString errato = FileDanneggiato(file);
    const QString quando = QFileInfo(copia).lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    const QString domanda = QStringLiteral("Impossibile aprire il file ") + file + QLatin1Char('\n') +
                            QStringLiteral("l'archivio è vuoto o danneggiato!") + QStringLiteral("\n\n") +
                            QStringLiteral("Si desidera ripristinare la copia automatica del ") + quando +
                            QStringLiteral(" (") + copia + QStringLiteral(")?") + QLatin1Char('\n') +
                            QStringLiteral("Il file danneggiato verrà conservato come ") + errato + QLatin1Char('.');
    // Going back to the copy loses the work done since: only a clear yes does it.
    if (tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             TitoloRipristino) != tqSistema::vbYes) {
        if (ricordaRifiuto)
            rifiutoRicordato() = Rifiuto::di(file);
        return false;
    }

    // The copy is written beside the file under another name and only then
    // takes its place: the damaged file stays until the copy is whole.
    const QString temporaneo = file + QStringLiteral(".ripristino");
    QString motivo;
    if (!FileCondivisi::Copia(copia, temporaneo, LimiteArchivio, &motivo, FileCondivisi::ModoFile)) {
        rimuovi(temporaneo);
        tqSistema::Messaggio(QStringLiteral("Impossibile ripristinare la copia automatica ") + copia +
                                 QLatin1Char('\n') + motivo,
                             tqSistema::vbCritical, TitoloRipristino);
        return false;
    }
    if (!Sostituisci(file, errato, temporaneo)) {
        rimuovi(temporaneo);
        tqSistema::Messaggio(QStringLiteral("Impossibile ripristinare la copia automatica ") + copia +
                                 QLatin1Char('\n') + QStringLiteral("il file ") + file +
                                 QStringLiteral(" non può essere sostituito."),
                             tqSistema::vbCritical, TitoloRipristino);
        return false;
    }
    return true;
}

} // namespace VerificaArchivi
