/*
 * Exports to one zip archive the XML files of the invoices of a flow within a range of dates.
 * Righe lists the journal's rows, FiltroFlusso loads from the register the names that decide which
 * of them belong to the flow, and Esporta takes the rows in order, checks each file on disk and
 * adds it. The archive grows under a temporary name and gets its own only when complete, so a
 * cancelled or failed export leaves no partial archive at the destination. Failures are thrown as
 * Errore and stop the whole export.
 */
#include "sdi/EsportazioneFE.h"

#include "common/CauseErrori.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "sdi/FileCartelleFE.h"
#include "sdi/NotificheSdi.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <zip.h>

namespace tg = tqGestioneTabelle;

namespace EsportazioneFE {

namespace {

const QString Origine = QStringLiteral("EsportazioneFE");

// The archive under construction: discarded (its temporary file removed)
// unless it was closed and renamed.
class ArchivioTemporaneo
{
public:
    explicit ArchivioTemporaneo(const QString &destinazione) : m_destinazione(destinazione)
    {
        const QFileInfo info(destinazione);
        // Another random name is tried only when the last one is taken; any other failure is
        // thrown at once, and after 100 taken names the export gives up.
        for (int tentativo = 0; tentativo < 100 && m_zip == nullptr; ++tentativo) {
            // Placed in the destination's own folder because a rename works only within one file
            // system; the leading dot hides it while it grows.
            m_temporaneo = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                           QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part");
            // Opened through its source, so that the failure keeps the system's cause too.
            zip_error_t e;
            zip_error_init(&e);
            zip_source_t *sorgente = zip_source_file_create(QFile::encodeName(m_temporaneo).constData(), 0, -1, &e);
            if (sorgente) {
                // The archive takes over the source only when the opening succeeds; on failure the
                // source is still ours and has to be freed.
                m_zip = zip_open_from_source(sorgente, ZIP_CREATE | ZIP_EXCL, &e);
                if (!m_zip)
                    zip_source_free(sorgente);
            }
            if (!m_zip && zip_error_code_zip(&e) != ZIP_ER_EXISTS) {
                // The text of the cause is taken before the error structure is released.
                const QString motivo = CauseErrori::Zip(&e);
                zip_error_fini(&e);
                throw Errore(0, QStringLiteral("Impossibile creare l'archivio \"%1\": %2").arg(destinazione, motivo),
                             Origine);
            }
            zip_error_fini(&e);
        }
        if (!m_zip)
            throw Errore(0, QStringLiteral("Impossibile creare l'archivio \"%1\".").arg(destinazione), Origine);
    }
    ~ArchivioTemporaneo()
    {
        // The handle is still set only when the archive was not closed: its pending entries are
        // dropped without writing. After a successful Completa the temporary name no longer exists
        // and the removal finds nothing.
        if (m_zip)
            zip_discard(m_zip);
        QFile::remove(m_temporaneo);
    }
    // A copy would discard the same handle twice.
    ArchivioTemporaneo(const ArchivioTemporaneo &) = delete;
    ArchivioTemporaneo &operator=(const ArchivioTemporaneo &) = delete;

    void Aggiungi(const QString &file, const QString &voce)
    {
        // Start 0 and length -1 take the whole file. libzip reads it only at zip_close, so the
        // file must stay in place until Completa.
        zip_source_t *s = zip_source_file(m_zip, QFile::encodeName(file).constData(), 0, -1);
        // On success the archive owns the source; on failure it must be freed here, after the
        // cause has been read. A name already in the archive makes the call fail, which is why
        // Esporta skips repeated names.
        if (!s || zip_file_add(m_zip, voce.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            const QString motivo = CauseErrori::Zip(m_zip);
            if (s)
                zip_source_free(s);
            throw Errore(0, QStringLiteral("Impossibile aggiungere il file \"%1\" all'archivio: %2").arg(file, motivo),
                         Origine);
        }
    }
    // Writes the archive whole and gives it its name.
    void Completa()
    {
        // The files are read and compressed here, so a file that became unreadable after Aggiungi
        // fails at this point. The handle stays valid on failure, and the destructor discards it.
        if (zip_close(m_zip) != 0) {
            const QString motivo = CauseErrori::Zip(m_zip);
            throw Errore(0, QStringLiteral("Impossibile scrivere l'archivio \"%1\": %2").arg(m_destinazione, motivo),
                         Origine);
        }
        // zip_close has freed the handle: it is cleared before the rename, so that the destructor
        // does not discard it again if the rename fails.
        m_zip = nullptr;
        // Unlike QFile::rename, this replaces an archive already present under that name.
        if (std::rename(QFile::encodeName(m_temporaneo).constData(), QFile::encodeName(m_destinazione).constData()) !=
            0) {
            // Saved at once, since building the message may change errno.
            const int e = errno;
            throw Errore(0,
                         QStringLiteral("Impossibile scrivere l'archivio \"%1\": %2")
                             .arg(m_destinazione, CauseErrori::Sistema(e)),
                         Origine);
        }
    }

private:
    QString m_destinazione;
    QString m_temporaneo;
    zip_t *m_zip = nullptr;
};

// The source file of a journal row, checked before it is taken.
QString FileOrigine(const QString &cCartellaOrigine, const QString &cNome)
{
    // The name comes from the database and is joined to a folder: one that is not a plain file
    // name could lead outside it.
    if (!FileCartelleFE::NomeSemplice(cNome))
        throw Errore(
            0,
            QStringLiteral("Il nome di file \"%1\" del diario non è un nome semplice: esportazione interrotta.")
                .arg(cNome),
            Origine);
    // No separator is added, so the folder must be given with its final slash.
    const QString file = cCartellaOrigine + cNome;
    struct stat st;
    // lstat does not follow symbolic links, so a link is seen as such and refused by the next
    // test, whatever it points to.
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        throw Errore(0, QStringLiteral("Il file \"%1\" non è presente: esportazione interrotta.").arg(file), Origine);
    if (!S_ISREG(st.st_mode))
        throw Errore(0, QStringLiteral("Il file \"%1\" non è un file ordinario: esportazione interrotta.").arg(file),
                     Origine);
    return file;
}

} // namespace

QString ParolaFlusso(Flusso f)
{
    switch (f) {
    case Flusso::Emesse:
        return QStringLiteral("Emesse");
    case Flusso::Ricevute:
        return QStringLiteral("Ricevute");
    case Flusso::Integrazione:
        return QStringLiteral("Integrazione");
    }
    return QString();
}

// Integrazione shares type 1 with Emesse, so Righe returns the same rows for both and only the
// filter tells them apart.
int TipoFlusso(Flusso f)
{
    return f == Flusso::Ricevute ? 2 : 1;
}

QString DataNome(const QDate &d)
{
    // Fixed Italian abbreviations, so that the name does not depend on the system's language: 5
    // March 2026 gives "05 mar 2026".
    static const char *const Mesi[] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                       "lug", "ago", "set", "ott", "nov", "dic"};
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1 %2 %3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(Mesi[d.month() - 1]))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString NomeArchivio(const QString &cDenominazione, Flusso f, const QDate &dal, const QDate &al)
{
    QString nome = cDenominazione;
    // Control characters and those that Windows forbids in file names become underscores. "A/B"
    // for Emesse in the first quarter of 2026 gives "A_B_Emesse_dal_01 gen 2026_al_31 mar
    // 2026.zip".
    for (QChar &c : nome)
        if (c < QLatin1Char(' ') || c == QChar(0x7f) || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return nome + QLatin1Char('_') + ParolaFlusso(f) + QStringLiteral("_dal_") + DataNome(dal) +
           QStringLiteral("_al_") + DataNome(al) + QStringLiteral(".zip");
}

QList<Riga> Righe(const QString &cDb, Flusso f, const QDate &dal, const QDate &al)
{
    // Both end days are included, and a row without a date is left out. Numbers are padded with
    // blanks on the left and cut to their last 19 characters, so that as text "9" sorts before
    // "10"; a null number sorts first within its day.
    tg::Recordset rs(
        tg::ConnessioneCondivisa(cDb),
        QStringLiteral("SELECT DiarioFlussiSDIDettagli.NomeFileXml, DiarioFlussiSDIDettagli.XMLDataFattura, "
                       "DiarioFlussiSDIDettagli.XMLNumeroFattura FROM DiarioFlussiSDIDettagli "
                       "LEFT JOIN DiarioFlussiSDI ON "
                       "DiarioFlussiSDIDettagli.IDDiarioFlussoSDI = DiarioFlussiSDI.ID "
                       "WHERE DiarioFlussiSDI.TipoFlusso = ? "
                       "AND date(DiarioFlussiSDIDettagli.XMLDataFattura) BETWEEN ? AND ? "
                       "ORDER BY date(DiarioFlussiSDIDettagli.XMLDataFattura), "
                       "substr('                    ' || "
                       "IFNULL(DiarioFlussiSDIDettagli.XMLNumeroFattura, ''), -19), "
                       "DiarioFlussiSDIDettagli.ID"),
        {TipoFlusso(f), DateItaliane::DataIso(dal), DateItaliane::DataIso(al)}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<Riga> righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe.append({rs[QStringLiteral("NomeFileXml")].Testo(), rs[QStringLiteral("XMLDataFattura")].Data(),
                      rs[QStringLiteral("XMLNumeroFattura")].Testo()});
    return righe;
}

// Answers for a single file by asking the register functions on each call; a whole export uses
// FiltroFlusso, which reads the register once.
bool DaEsportare(const QString &cDb, Flusso f, const QString &cNomeFile)
{
    switch (f) {
    case Flusso::Emesse:
        return mFatturaElettronica::NonScartata(cDb, cNomeFile) &&
               !mFatturaElettronica::FatturaIntegrazione(cDb, cNomeFile);
    case Flusso::Integrazione:
        return mFatturaElettronica::FatturaIntegrazione(cDb, cNomeFile) &&
               mFatturaElettronica::NonScartataIntegrazione(cDb, cNomeFile);
    case Flusso::Ricevute:
        return true;
    }
    return false;
}

namespace {

// Names compare as the register's NOCASE column does: ASCII letters without regard to case.
QString ChiaveNome(const QString &cNome)
{
    QString k = cNome;
    // Only A to Z move, by 32 code points (65 to 97 for "A"). QString::toLower would also change
    // accented letters and match names that the register keeps distinct.
    for (QChar &c : k)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return k;
}

// The query must return a column called NomeFile; the names are stored in the form that ChiaveNome
// gives, so lookups must use it too.
QSet<QString> NomiRegistro(const QString &cDb, const QString &sql)
{
    tg::Recordset rs(tg::ConnessioneCondivisa(cDb), sql, {}, tg::adOpenStatic, tg::adLockReadOnly);
    QSet<QString> nomi;
    for (; !rs.Eof(); rs.MoveNext())
        nomi.insert(ChiaveNome(rs[QStringLiteral("NomeFile")].Testo()));
    return nomi;
}

// Shared by both queries on integration documents, so that they agree on the types. The column is
// qualified with its table because one of them joins Notifiche.
const QString Integrazione = QStringLiteral("FattureElettroniche.TipoDocumento IN (6, 8, 9, 10, 11, 19)");
// Ends inside its WHERE clause, so that a further condition can be appended with AND. DISTINCT is
// there because an invoice may have several notifications.
const QString Scartate =
    QStringLiteral("SELECT DISTINCT FattureElettroniche.NomeFile FROM FattureElettroniche "
                   "INNER JOIN Notifiche ON FattureElettroniche.ID = Notifiche.IDFatturaElettronica "
                   "WHERE Notifiche.Tipo = 'NS'");

} // namespace

// Loads only the sets that the flow needs. They are a picture of the register at this moment: a
// notification recorded later is not seen by this filter.
FiltroFlusso::FiltroFlusso(const QString &cDb, Flusso f) : m_flusso(f)
{
    if (f == Flusso::Ricevute)
        return;
    m_integrazione =
        NomiRegistro(cDb, QStringLiteral("SELECT DISTINCT NomeFile FROM FattureElettroniche WHERE ") + Integrazione);
    if (f == Flusso::Emesse)
        m_scartate = NomiRegistro(cDb, Scartate);
    else
        m_integrazioneScartate = NomiRegistro(cDb, Scartate + QStringLiteral(" AND ") + Integrazione);
}

bool FiltroFlusso::DaEsportare(const QString &cNomeFile) const
{
    const QString k = ChiaveNome(cNomeFile);
    switch (m_flusso) {
    case Flusso::Emesse:
        // A name that the register does not hold is in neither set: it is exported as Emesse and
        // refused as Integrazione.
        return !m_scartate.contains(k) && !m_integrazione.contains(k);
    case Flusso::Integrazione:
        return m_integrazione.contains(k) && !m_integrazioneScartate.contains(k);
    case Flusso::Ricevute:
        return true;
    }
    return false;
}

Esito Esporta(const QString &cDb, Flusso f, const QString &cCartellaOrigine, const QString &cArchivio,
              const QList<Riga> &righe, const Avanzamento &avanzamento)
{
    Esito esito;
    // Created before any row is examined, so a destination that cannot be written stops the export
    // at once.
    ArchivioTemporaneo archivio(cArchivio);
    const FiltroFlusso filtro(cDb, f);
    QSet<QString> scritti;
    for (const Riga &r : righe) {
        // Called for each row before the filter, so progress also advances on rows that are then
        // skipped. An empty callback means no progress and no cancelling.
        if (avanzamento && !avanzamento(r.nomeFileXml)) {
            esito.annullata = true;
            return esito;
        }
        if (!filtro.DaEsportare(r.nomeFileXml))
            continue;
        const QString file = FileOrigine(cCartellaOrigine, r.nomeFileXml);
        // The comparison here is exact, while the filter ignores case: names differing only in
        // case are separate files and both go in. A repeated name is counted once.
        if (scritti.contains(r.nomeFileXml))
            continue;
        archivio.Aggiungi(file, r.nomeFileXml);
        scritti.insert(r.nomeFileXml);
        ++esito.fatture;
    }
    // With nothing to export the archive is dropped, and a file already at the destination stays
    // as it was.
    if (esito.fatture > 0)
        archivio.Completa();
    return esito;
}

} // namespace EsportazioneFE
