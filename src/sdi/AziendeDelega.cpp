/*
 * Gathers the companies with the mandate in two stages. The catalogue query gives codes and
 * descriptions and leaves the tax data empty; DatiFiscali then takes one such record and fills it
 * from the company's own SQLite file, bypassing the shared connection class. Whatever goes wrong
 * there ends in a record with blank tax data, so one unreadable company does not stop a list. The
 * remaining functions read trimmed program settings and build the path of the delegation list.
 */
#include "sdi/AziendeDelega.h"

#include "common/Connessione.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "database/ServiziAzienda.h"
#include "sdi/FileCartelleFE.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sqlite3.h>
#include <sys/stat.h>

namespace tg = tqGestioneTabelle;

namespace AziendeDelega {

namespace {

// The text in ordine is joined to the statement as it is, so it must be fixed program text. A null
// Delega counts as no mandate.
QList<Azienda> leggiCatalogo(const std::shared_ptr<tg::Connessione> &catalogo, const QString &ordine)
{
    tg::Recordset rs(catalogo,
                     QStringLiteral("SELECT Codice, Descrizione FROM ElencoAziende WHERE IFNULL(Delega, 0) <> 0 "
                                    "ORDER BY ") +
                         ordine,
                     {}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<Azienda> aziende;
    for (; !rs.Eof(); rs.MoveNext())
        aziende.append({rs[QStringLiteral("Codice")].Testo().trimmed(), rs[QStringLiteral("Descrizione")].Testo(),
                        QString(), QString()});
    return aziende;
}

// True once the file is a regular file (not a link) that is not empty.
bool fileOrdinario(const QString &file)
{
    // lstat looks at the link itself, so a link fails S_ISREG. The size test matters because
    // SQLite opens a zero-byte file as a valid database without tables.
    struct stat st;
    return ::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

QString impostazione(const QString &nome)
{
    return Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, nome).trimmed();
}

} // namespace

// The WHERE condition must stay the same as in leggiCatalogo, or the count and the list disagree.
int Conteggio(const std::shared_ptr<tg::Connessione> &catalogo)
{
    return int(catalogo->Valore(QStringLiteral("SELECT COUNT(*) FROM ElencoAziende WHERE IFNULL(Delega, 0) <> 0"))
                   .toLongLong());
}

// Codice settles the order of companies with the same description.
QList<Azienda> Elenco(const std::shared_ptr<tg::Connessione> &catalogo)
{
    return leggiCatalogo(catalogo, QStringLiteral("Descrizione COLLATE ALFABETICO, Codice"));
}

Azienda DatiFiscali(const QString &cartellaDitte, const Azienda &azienda, int attesaMs)
{
    Azienda a = azienda;
    // Cleared before the first check, so each early return gives blanks even when the caller's
    // record already held tax data.
    a.codiceFiscale.clear();
    a.partitaIva.clear();
    // A catalogue code names a folder only when it is a plain name.
    if (!FileCartelleFE::NomeSemplice(a.codice))
        return a;
    const QString base = cartellaDitte + a.codice + QStringLiteral("/Velmorasti");
    const QString file = base + QStringLiteral(".db");
    // Another user's compaction holds the ".Flag" lock: waited for, for a while.
    QElapsedTimer attesa;
    attesa.start();
    while (QFile::exists(base + QStringLiteral(".Flag"))) {
        // With attesaMs 0 and the flag present it gives up at once, without sleeping.
        if (attesa.elapsed() >= attesaMs)
            return a;
        QThread::msleep(50);
    }
    if (!fileOrdinario(file))
        return a;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle to release; closing a null one does nothing.
        sqlite3_close_v2(db);
        return a;
    }
    // Both waits share one allowance: after 1200 ms spent on the flag, 3800 of 5000 remain. The
    // last sleep can overrun the limit, hence the floor of 0.
    sqlite3_busy_timeout(db, std::max(0, attesaMs - int(attesa.elapsed())));
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT CodiceFiscale, IdCodice FROM DatiFatturaElettronica ORDER BY rowid LIMIT 1", -1,
                           &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const auto testo = [st](int c) {
            // The pointer is null for a NULL column and belongs to the statement, so the text is
            // copied into a QString before the finalize.
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            return t ? QString::fromUtf8(t).trimmed() : QString();
        };
        a.codiceFiscale = testo(0);
        a.partitaIva = testo(1);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return a;
}

QString IntestatarioServizio()
{
    return impostazione(ImpostazioneIntestatario);
}

QString TitolareTrattamento()
{
    return impostazione(ImpostazioneTitolare);
}

QString IndirizzoDelegaDiretta()
{
    return impostazione(ImpostazioneDelegaDiretta);
}

// The identifier is checked before it becomes part of a path. Whether the file exists is left to
// the caller.
QString FileElencoDeleghe()
{
    const QString casella = ServiziAzienda::CodiceClienteIntermediario().trimmed();
    if (!FileCartelleFE::NomeSemplice(casella))
        return QString();
    return tg::Percorso(tg::PercorsoFE) + casella + QStringLiteral(".pdf");
}

} // namespace AziendeDelega
