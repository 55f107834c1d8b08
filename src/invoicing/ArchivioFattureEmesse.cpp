/*
 * Stores issued invoices and credit notes in SQLite: saves a card with its lines, VAT summary,
 * e-invoice data and references, loads it back, and deletes it. A save runs its steps in a single
 * transaction on a copy of the card; the header comes first, because the later steps hang their
 * rows on the Id it yields, and the card takes over the copy once the commit has succeeded.
 * Loading likewise fills local objects and hands them over at the end. Deleting repeats its checks
 * inside its own transaction and touches the disk after the commit. The reference functions at the
 * end mostly work on the card's list in memory, which the next save writes.
 */
#include "invoicing/ArchivioFattureEmesse.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/RigheFiglie.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "database/CodicePagamento.h"
#include "database/mDittaInLinea.h"
#include "einvoice/LetturaDocumento.h"
#include "invoicing/NumerazioneFattura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace tg = tqGestioneTabelle;
using tg::Connessione;
using tg::Recordset;

namespace ArchivioFattureEmesse {

// First line of the text that conErroreProprio builds for a failure that is not one of this
// store's own refusals; the cause follows on the next line.
const QString MessaggioErrore = QStringLiteral("Errore durante l'elaborazione dei dati!");
const QString MessaggioDocumentoEliminato =
    QStringLiteral("Il documento non esiste più: potrebbe essere stato eliminato da un altro utente.");
const QString MessaggioIncassi =
    QStringLiteral("Operazione non consentita. Sono presenti incassi relativi a questo documento!\n"
                   "Ripetere l'operazione dopo aver eliminato gli incassi associati.");
// The %1 is filled by rifiutoEliminazione with the file name found in FattureElettroniche.
const QString MessaggioFileFE = QStringLiteral(
    "Operazione non consentita. È presente il file %1 relativo a questo documento!\n"
    "Ripetere l'operazione dopo aver eliminato la fattura elettronica associata dal menù Fattura Elettronica -> "
    "Gestione Fattura Elettronica.");
const QString MessaggioRigaNonTrovata = QStringLiteral("La riga \"%1\" non è più tra gli addebiti.");
const QString MessaggioNomeFile = QStringLiteral("Nome del file non valido: %1");
const QString DomandaConservaAddebiti =
    QStringLiteral("Documento eliminato!\nVuoi conservare gli addebiti per utilizzarli successivamente?");

namespace {

// Marks the errors raised here. conErroreProprio compares it to tell a refusal of this store from
// a foreign failure, so a new throw in this code must carry it, or the user sees the refusal
// wrapped in the general database message.
const QString Origine = QStringLiteral("ArchivioFattureEmesse");
// This and InfoIva are TipoDato values stored in AltriDatiGestionali. Rows already written are
// found again by these exact texts, so changing one would cut existing documents off from their
// received invoice or its VAT figures.
const QString FileOrig = QStringLiteral("FILE_ORIG");
const QString InfoIva = QStringLiteral("TQ_InfoIVA");

// A received e-invoice, signed or not, with its attachments.
constexpr qint64 LimiteFatturaRicevuta = 256LL * 1024 * 1024;

QVariant data(const QDate &d)
{
    // An invalid date becomes a null value, so that the column holds NULL and reads back as no
    // date.
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant m(Currency c)
{
    return c.comeVariant();
}

QString codiceIva(const QString &codice)
{
    // AllineaCodice gets a local copy, so the code on the card's row is left as it was. Carica
    // trims the code when it reads it back.
    QString c = codice;
    return tqGestioneStringhe::AllineaCodice(c, 5);
}

// "dd/mm/yyyy" of a line's date column, as a stored date (null when empty or unreadable).
QVariant dataDaTesto(const QString &testo)
{
    const QDate d = QDate::fromString(testo.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return data(d);
}

// The document's TD16 link: series 6 and 11 (first and second numbering).
bool collegaFatturaRicevuta(quint8 nSezionale)
{
    // Both numberings must be listed here: this test decides whether a save writes the received
    // file's data, whether a load offers the link to it, and whether a deletion removes the stored
    // copy.
    return nSezionale == 6 || nSezionale == 11;
}

QString cartellaReverse()
{
    // Callers append the file name directly to this text, so the path has to end with its
    // separator.
    return tg::Percorso(tg::PercorsoFattureFEReverse);
}

// The "TQ_InfoIVA" texts of a received invoice's VAT figures, rate 1 to 22 in order.
QStringList testiInfoIva(const StatoFattura &stato)
{
    QStringList testi;
    // The index is the rate itself, so the array needs at least 23 entries, and entry 0 is not
    // read. A tax of 22.00 in entry 22 yields one text with "Iva: 22%"; rates with no tax yield
    // none.
    for (int i = 1; i <= 22; ++i) {
        if (stato.aImpostaRicevuta[size_t(i)] > Currency())
            testi << QStringLiteral("Imponibile: ") + stato.aImponibileRicevuto[size_t(i)].formatta() +
                         QStringLiteral(" Iva: ") + QString::number(i) + QStringLiteral("% Imposta: ") +
                         stato.aImpostaRicevuta[size_t(i)].formatta();
    }
    return testi;
}

bool importazioneRicevuta(const StatoFattura &stato)
{
    // Carica fills these figures with zeros, so a card that was just loaded answers false here and
    // InfoIvaRicevuta falls back on the texts already stored.
    return std::any_of(stato.aImpostaRicevuta.cbegin(), stato.aImpostaRicevuta.cend(),
                       [](Currency c) { return !c.isZero(); });
}

void aggiungiDatoGestionale(Connessione &db, qint32 idImporto, qint32 idDocumento, const QString &tipo,
                            const QString &testo)
{
    // FlagElimina is written as 0, so the row counts as current and survives the sweep that ends
    // DatiGestionali.
    db.Esegui(QStringLiteral("INSERT INTO AltriDatiGestionali (IDImportoDaFatturare, IDFatturaEmessa, TipoDato, "
                             "RiferimentoTesto, RiferimentoNumero, RiferimentoData, FlagElimina) "
                             "VALUES (?, ?, ?, ?, 0, NULL, 0)"),
              {idImporto, idDocumento, tipo, testo});
}

// SalvaDatiFatturaElettronica; for a new document there is no row to look for.
void scriviDatiFatturaElettronica(Connessione &c, qint32 nIDFatturaEmessa, const DatiFatturaElettronicaDocumento &d,
                                  bool lDocumentoNuovo);

// The highest number of each sequence as this connection last saw it, so
// that the number of a new document is checked without reading its whole
// sequence: the card offers the highest number plus one, and a number above
// the highest is free. What is kept holds while nobody else has written the
// file (data_version moves with every commit of another connection), its
// structure is the same (schema_version) and this connection has written
// nothing since the save that brought it up to date (its count of changed
// rows); otherwise it is read again. Only new documents keep it: any other
// write, a failed save included, makes it read again.
class MassimiSequenze
{
public:
    // True when a document of the sequence has that number. Inside the
    // save's transaction, with the file's write lock held.
    bool Occupato(const std::shared_ptr<Connessione> &db, const NumerazioneFattura::Sequenza &s, qint32 nNumero)
    {
        Connessione &c = *db;
        // data_version does not move for commits made by this same connection, which is why the
        // count of changed rows is needed beside it.
        const qint64 versione = c.Valore(QStringLiteral("PRAGMA data_version")).toLongLong();
        const qint64 schema = c.Valore(QStringLiteral("PRAGMA schema_version")).toLongLong();
        const qint64 modifiche = sqlite3_total_changes64(c.Handle());
        // Two pointers share an owner when neither orders before the other. Comparing owners
        // instead of addresses means that a new connection created at the address of a closed one
        // is not taken for it; expired() covers the first call and a connection already gone.
        const bool stessa =
            !m_connessione.expired() && !m_connessione.owner_before(db) && !db.owner_before(m_connessione);
        if (!stessa || versione != m_versione || schema != m_schema || modifiche != m_modifiche) {
            m_massimi.clear();
            m_connessione = db;
            m_versione = versione;
            m_schema = schema;
            // No real count equals -1. If reading the highest number throws below, the value stays
            // and the next call starts afresh instead of relying on a half-filled table.
            m_modifiche = -1;
        }
        const quint64 k = chiave(s);
        auto it = m_massimi.constFind(k);
        // A sequence is read once, when it is first asked for; the other sequences already kept
        // stay valid beside it.
        if (it == m_massimi.constEnd())
            it = m_massimi.insert(k, NumerazioneFattura::NumeroMassimo(c, s));
        // The count is taken before the save writes its first row. If that save then fails, the
        // count has moved on without Salvato confirming it, and the next call reads the numbers
        // again.
        m_modifiche = modifiche;
        // The query for a single number runs just when it could be taken. With a highest number of
        // 41, an offered 42 is free at once, while 41 or 30 is looked up, since 30 may be a gap in
        // the sequence.
        return nNumero <= it.value() && NumerazioneFattura::NumeroOccupato(c, s, nNumero);
    }
    // The new document of that number was committed; nothing else was written
    // since Occupato (other than by the save itself).
    void Salvato(const std::shared_ptr<Connessione> &db, const NumerazioneFattura::Sequenza &s, qint32 nNumero)
    {
        // Without an entry there is nothing to bring up to date: the sequence is read when it is
        // next needed.
        auto it = m_massimi.find(chiave(s));
        if (it == m_massimi.end())
            return;
        // The new number may have filled a gap: with 41 kept, saving 30 must leave 41, while
        // saving 42 raises it.
        it.value() = std::max(it.value(), nNumero);
        // Accepts the rows written by the save itself as known. Without this, each new document
        // would make the next one read its sequence again.
        m_modifiche = sqlite3_total_changes64(db->Handle());
    }

private:
    static quint64 chiave(const NumerazioneFattura::Sequenza &s)
    {
        // Sign in bits 40 to 55, numbering in bits 32 to 39, year in the low 32, so the three
        // parts cannot overlap. The cast to 16 bits keeps a sign of -1 as 65535 instead of
        // spreading it over the upper bits. Sign 1, numbering 6 and year 2024 give 1 * 2^40 + 6 *
        // 2^32 + 2024.
        return (quint64(quint16(s.nSegno)) << 40) | (quint64(s.nSezionale) << 32) | quint32(s.nAnno);
    }
    std::weak_ptr<Connessione> m_connessione;
    qint64 m_versione = -1;
    qint64 m_schema = -1;
    qint64 m_modifiche = -1;
    QHash<quint64, qint32> m_massimi;
};

MassimiSequenze &massimiSequenze()
{
    // One instance per thread, so no lock is needed. It remembers a single connection at a time; a
    // save on another one empties what was kept.
    thread_local MassimiSequenze m;
    return m;
}

// Runs a change of the store: its own refusals (Errore of this store) go out
// as they are, any other failure as MessaggioErrore followed by its cause on
// a line of its own (the database held by another user, a disk full, ...).
template <class F> auto conErroreProprio(F &&f)
{
    try {
        // The result of the change is passed through, which Elimina uses to get a path out of its
        // transaction. Objects local to the change, its Transazione among them, are already
        // destroyed when the handler below runs.
        return f();
    } catch (const std::exception &e) {
        // The plain rethrow keeps code and text of a refusal. An Errore raised by another module
        // has a different origin and is wrapped like any other exception.
        if (const auto *proprio = dynamic_cast<const Errore *>(&e); proprio && proprio->Origine() == Origine)
            throw;
        throw Errore(CodiciErrore::ErroreDatabase, MessaggioErrore + QStringLiteral("\r\n") + CauseErrori::Eccezione(e),
                     Origine);
    }
}

// Removes a file this save copied when the save does not commit.
class CopiaProvvisoria
{
public:
    // An empty name means nothing to remove: no file was copied, or the save was confirmed. Pass
    // the object by reference, because a copy of it would remove the file with its own destructor.
    ~CopiaProvvisoria()
    {
        if (!m_file.isEmpty())
            QFile::remove(m_file);
    }
    void copiato(const QString &file) { m_file = file; }
    void conferma() { m_file.clear(); }

private:
    QString m_file;
};

} // namespace

bool NomeFileSemplice(const QString &cNome)
{
    // Two dots are refused anywhere, so even "a..b.xml" does not pass. The name is appended to a
    // folder path, and it must not lead out of that folder.
    if (cNome.isEmpty() || cNome == QLatin1String(".") || cNome.contains(QLatin1String("..")))
        return false;
    for (const QChar c : cNome) {
        // Both kinds of slash count as separators whatever the platform, and the colon rules out
        // names such as "C:fattura.xml". Control characters are refused as well.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// ---- Save -------------------------------------------------------------------

namespace {

// What every step of a save shares: the connection, the document being
// written (a copy of the card's) and what the card's state says of it.
struct Salvataggio
{
    // References into Salva's arguments and locals: a Salvataggio must not outlive the call. The
    // fields are filled by position there, so their order here and in that initializer has to
    // change together.
    const std::shared_ptr<Connessione> &db;
    Connessione &c;
    // The steps write the final number, the new Ids and the collection code here; the caller's
    // document stays untouched until the commit.
    DocumentoFattura &d;
    const StatoFattura &stato;
    quint8 sezionale;
    qint16 segno;
    bool td16;
    QString nomeRicevuto;
    NumerazioneFattura::Sequenza sequenza;
    // Set by Salva after the transaction is opened and handed to the writer of the lines, so that
    // the whole save uses one moment.
    QDateTime inizio;
    // A new document has nothing stored yet under its Id: the steps that
    // mark, sweep and replace its earlier rows are skipped.
    bool nuovo;
    // Lines added by this save: no management data yet.
    std::vector<bool> righeNuove = {};
};

// The header. The number offered on the card is checked again now that
// nobody else can write: one taken meanwhile moves to the end of its
// sequence. A document deleted meanwhile by another user is refused.
void Testata(Salvataggio &s)
{
    DocumentoFattura &d = s.d;
    // Must run before the first write of the save, since Occupato takes its count of changed rows
    // here. Suppose the card offers 42 and another user has just used it: the document gets the
    // next number of the sequence, say 43, and the caller learns it from the result.
    if (s.nuovo && massimiSequenze().Occupato(s.db, s.sequenza, d.nNumeroDocumento))
        d.nNumeroDocumento = NumerazioneFattura::ProssimoNumero(s.c, s.sequenza);
    // Computed after the number is settled, because the code derives from it; done earlier, it
    // could belong to a number that was then replaced.
    d.cCodiceIncasso = mDittaInLinea::CalcolaCodiceIncasso(d.dDataDocumento, d.nNumeroDocumento, d.nCodRubrica);
    d.nSezionale = s.sezionale;
    d.nSegnoMovimento = s.segno;
    const TotaliDocumento &tot = d.totali;
    // These 18 values follow the column order of both statements below. A column added to one must
    // be added to the other and here at the same place.
    QVariantList v{d.nCodRubrica,
                   d.nNumeroDocumento,
                   data(d.dDataDocumento),
                   s.sezionale,
                   m(tot.nImporto),
                   m(tot.nImponibile),
                   m(tot.nIva),
                   m(tot.nTotaleAltriAddebiti),
                   m(tot.nCassa1),
                   m(tot.nCassa2),
                   m(tot.nImponibileCassa1.arrotondato(2)),
                   m(tot.nImponibileCassa2.arrotondato(2)),
                   m(tot.nRitenutaAcconto),
                   m(tot.nAltraRitenuta),
                   d.cCodiceIncasso,
                   s.segno,
                   m(d.nImportoScontoCassa),
                   s.sezionale >= 6};
    if (s.nuovo) {
        s.c.Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Sezionale, "
                                  "Importo, Imponibile, Iva, TotaleAltriAddebiti, Cassa1, Cassa2, ImponibileCassa1, "
                                  "ImponibileCassa2, RitenutaAcconto, AltraRitenuta, CodiceIncasso, SegnoMovimento, "
                                  "ImportoScontoCassa, PartitaChiusa) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   v);
        // Has to be read before any other insert on this connection. The lines, the VAT rows, the
        // e-invoice data and the references are all stored under this Id.
        d.nID = qint32(sqlite3_last_insert_rowid(s.c.Handle()));
    } else {
        // The Id becomes the nineteenth value, for the WHERE clause. The one before it, true from
        // numbering 6 up, feeds the CASE, which can close an item but does not reopen one: below 6
        // the stored PartitaChiusa stays as it is.
        v << d.nID;
        const int n =
            s.c.Esegui(QStringLiteral("UPDATE FattureEmesse SET codRubrica = ?, NumeroDocumento = ?, "
                                      "DataDocumento = ?, Sezionale = ?, Importo = ?, Imponibile = ?, Iva = ?, "
                                      "TotaleAltriAddebiti = ?, Cassa1 = ?, Cassa2 = ?, ImponibileCassa1 = ?, "
                                      "ImponibileCassa2 = ?, RitenutaAcconto = ?, AltraRitenuta = ?, "
                                      "CodiceIncasso = ?, SegnoMovimento = ?, ImportoScontoCassa = ?, "
                                      "PartitaChiusa = CASE WHEN ? THEN 1 ELSE PartitaChiusa END WHERE ID = ?"),
                       v);
        // No row changed means that the document is gone. The throw leaves before the commit, so
        // the save does not bring it back in part.
        if (n == 0)
            throw Errore(tg::ErroriDati::RigaNonTrovata, MessaggioDocumentoEliminato, Origine);
    }
    // The same rule as the CASE above, applied to the copy so that the card agrees with the
    // updated row.
    d.lPartitaChiusa = d.lPartitaChiusa || s.sezionale >= 6;
}

// The VAT figures of the received invoice of a TD16 self-invoice: those of
// the invoice imported into this card, or else those an earlier save wrote.
// Read before the management data are marked for replacing.
QStringList InfoIvaRicevuta(const Salvataggio &s)
{
    QStringList infoIva;
    if (!s.td16)
        return infoIva;
    // Freshly imported figures take the place of the stored texts. For a new document without an
    // import the query below simply finds no rows under its new Id.
    if (importazioneRicevuta(s.stato))
        return testiInfoIva(s.stato);
    Recordset rs(s.db,
                 QStringLiteral("SELECT RiferimentoTesto FROM AltriDatiGestionali WHERE IDFatturaEmessa = ? "
                                "AND TipoDato = ? ORDER BY ID"),
                 {s.d.nID, InfoIva});
    for (; !rs.Eof(); rs.MoveNext())
        infoIva << rs[QStringLiteral("RiferimentoTesto")].Testo();
    return infoIva;
}

// The lines: the document's queue rows are marked, each line rewrites its
// own (or adds one), and the rows still marked are no longer lines (their
// management data go with them, by the relation). A line whose queue row
// another user removed meanwhile is refused.
void Righe(Salvataggio &s)
{
    DocumentoFattura &d = s.d;
    const qint32 id = d.nID;
    RigheFiglie::Segnate segnate(s.c, {QStringLiteral("ImportiDaFatturare"), QStringLiteral("IDFatturaEmessa")}, id,
                                 s.nuovo);
    s.righeNuove.assign(d.righe.size(), false);
    ScritturaAddebiti scrittura(s.db, s.inizio);
    const ScritturaAddebiti::Regole regole{.campi = ScritturaAddebiti::FatturaEmessa | ScritturaAddebiti::Ordine |
                                                    ScritturaAddebiti::Segno,
                                           .aliquotaDellaRiga = true};
    for (size_t i = 0; i < d.righe.size(); ++i) {
        RigaFattura &r = d.righe[i];
        // The position is stored from 1 and Carica sorts by it, so the lines come back in the
        // card's order.
        ImportoDaFatturare importo = RigaCoda(d.nCodRubrica, r, int(i + 1));
        importo.idFatturaEmessa = id;
        const qint32 idRiga = scrittura.Registra(importo, regole);
        // An Id of 0 reports that the line's row could not be found. Going on would drop a line
        // from the document without telling the user.
        if (idRiga == 0)
            throw Errore(tg::ErroriDati::RigaNonTrovata, MessaggioRigaNonTrovata.arg(r.cDescrizione), Origine);
        // Must be noted before the next statement overwrites the 0 that identifies a new line.
        // DatiGestionali and FatturaRicevuta rely on it to skip pointless look-ups.
        s.righeNuove[i] = r.nIdImportoDaFatturare == 0;
        r.nIdImportoDaFatturare = idRiga;
    }
    // Must follow the whole loop: a row not yet reached is still marked and would be removed as if
    // the user had deleted it.
    segnate.Spazza();
}

// TD16: the received file's name and its VAT figures hang on the last line;
// the journal marks the received invoice as processed.
void FatturaRicevuta(const Salvataggio &s, const QStringList &infoIva)
{
    const DocumentoFattura &d = s.d;
    const qint32 id = d.nID;
    if (!d.righe.empty()) {
        // The Id assigned by Righe, so that step must have run. A document without lines has
        // nothing to hang the file name on; just the journal is updated then.
        const qint32 ultima = d.righe.back().nIdImportoDaFatturare;
        // An existing row for the file name is reused, so that repeated saves do not pile up
        // copies. A line added by this save cannot have one, and the query is skipped.
        const QVariant orig = s.righeNuove.back()
                                  ? QVariant()
                                  : s.c.Valore(QStringLiteral("SELECT ID FROM AltriDatiGestionali WHERE "
                                                              "IDImportoDaFatturare = ? AND TipoDato = ? ORDER BY ID "
                                                              "LIMIT 1"),
                                               {ultima, FileOrig});
        // Either way the row ends with FlagElimina at 0, which keeps it through the sweep in
        // DatiGestionali.
        if (orig.isNull())
            aggiungiDatoGestionale(s.c, ultima, id, FileOrig, s.nomeRicevuto);
        else
            s.c.Esegui(QStringLiteral("UPDATE AltriDatiGestionali SET IDFatturaEmessa = ?, "
                                      "RiferimentoTesto = ?, RiferimentoNumero = 0, RiferimentoData = NULL, "
                                      "FlagElimina = 0 WHERE ID = ?"),
                       {id, s.nomeRicevuto, orig});
    }
    s.c.Esegui(QStringLiteral("UPDATE DiarioFlussiSDIDettagli SET Elaborato = 1 WHERE NomeFileXml = ?"),
               {s.nomeRicevuto});
    // The figures were read before the old rows were marked; they are added as new rows here,
    // while old ones still marked go with the sweep. Keeping the loop after the file name fixes
    // the order of the new rows by ID.
    if (!d.righe.empty())
        for (const QString &testo : infoIva)
            aggiungiDatoGestionale(s.c, d.righe.back().nIdImportoDaFatturare, id, InfoIva, testo);
}

// Management data of the lines, marked and swept: the first row of each line
// is its own, rewritten or added; a TD16's received file goes with them.
void DatiGestionali(const Salvataggio &s, const QStringList &infoIva)
{
    const DocumentoFattura &d = s.d;
    const qint32 id = d.nID;
    RigheFiglie::Segnate segnate(s.c, {QStringLiteral("AltriDatiGestionali"), QStringLiteral("IDFatturaEmessa")}, id,
                                 s.nuovo);
    for (size_t i = 0; i < d.righe.size(); ++i) {
        const RigaFattura &r = d.righe[i];
        // A line without a type has no datum to store. If it had one before, that row stays marked
        // and the sweep removes it, which is how clearing the type on the card deletes the datum.
        if (r.cTipoDato.isEmpty())
            continue;
        // The lowest ID is also the row Carica shows for the line, so the datum goes back into the
        // row it came from.
        const QVariant primo = s.righeNuove[i]
                                   ? QVariant()
                                   : s.c.Valore(QStringLiteral("SELECT ID FROM AltriDatiGestionali WHERE "
                                                               "IDImportoDaFatturare = ? ORDER BY ID LIMIT 1"),
                                                {r.nIdImportoDaFatturare});
        // Starts with the document's Id, as the UPDATE needs. The INSERT takes the line's Id in
        // front, the UPDATE takes the row's Id at the end. A date text that cannot be read is
        // stored as NULL.
        QVariantList v{id, r.cTipoDato, r.cRiferimentoTesto, m(r.nRiferimentoNumero), dataDaTesto(r.cRiferimentoData)};
        if (primo.isNull()) {
            v.prepend(r.nIdImportoDaFatturare);
            s.c.Esegui(QStringLiteral("INSERT INTO AltriDatiGestionali (IDImportoDaFatturare, IDFatturaEmessa, "
                                      "TipoDato, RiferimentoTesto, RiferimentoNumero, RiferimentoData, FlagElimina) "
                                      "VALUES (?, ?, ?, ?, ?, ?, 0)"),
                       v);
        } else {
            v << primo;
            s.c.Esegui(QStringLiteral("UPDATE AltriDatiGestionali SET IDFatturaEmessa = ?, TipoDato = ?, "
                                      "RiferimentoTesto = ?, RiferimentoNumero = ?, RiferimentoData = ?, "
                                      "FlagElimina = 0 WHERE ID = ?"),
                       v);
        }
    }
    // Placed between the loop and the sweep. After the loop, so that on a first save a line's own
    // datum gets a lower ID than the file name and is the one loaded again; before the sweep, so
    // that the file name's row is unmarked in time.
    if (s.td16)
        FatturaRicevuta(s, infoIva);
    segnate.Spazza();
}

// The VAT summary: the card's rows replace the stored ones.
void RiepilogoIva(const Salvataggio &s)
{
    const qint32 id = s.d.nID;
    RigheFiglie::Sostituisci(s.c, {QStringLiteral("FattureEmesseDettaglioIva"), QStringLiteral("IDFatturaEmessa")}, id,
                             s.d.righeIva, [&](const RigaIvaFattura &r) {
                                 // Runs once per row of the summary, in the card's order, which
                                 // Carica restores by sorting on ID. The Assoggettamento text is
                                 // cut to its first 30 characters.
                                 s.c.Esegui(QStringLiteral("INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, "
                                                           "CodSiglaIva, AliquotaIva, Imponibile, Iva, "
                                                           "CodPianoDeiConti, Assoggettamento) "
                                                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                            {id, codiceIva(r.cSiglaIva), m(r.nAliquota), m(r.nImponibile), m(r.nIva),
                                             r.cContoRicavo, r.cAssoggettamento.left(30)});
                             });
}

// The supplementary references: the card's replace the stored ones, their
// texts trimmed (they go into the e-invoice as they are stored).
void Riferimenti(const Salvataggio &s)
{
    const qint32 id = s.d.nID;
    RigheFiglie::Sostituisci(
        s.c, {QStringLiteral("DatiSupplementari"), QStringLiteral("IDFatturaEmessa")}, id, s.d.riferimenti,
        [&](const RiferimentoSupplementare &letto) {
            // Trimmed again here because the list may hold references that did not pass through
            // ConfermaRiferimento.
            const RiferimentoSupplementare r = RiferimentoRifilato(letto);
            s.c.Esegui(QStringLiteral("INSERT INTO DatiSupplementari (IDFatturaEmessa, Tipo, NumeroDocumento, Data, "
                                      "NumItem, CodiceCommessaConvenzione, CodiceCUP, CodiceCIG, "
                                      "RiferimentoNumeroLinea) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {id, r.nTipo, r.cNumeroDocumento, data(r.dData), r.cNumItem, r.cCodiceCommessaConvenzione,
                        r.cCodiceCUP, r.cCodiceCIG, r.nRiferimentoNumeroLinea});
        });
}

// The received file of a TD16 is kept beside the self-invoices (one already
// there stays); the copy goes again when the save does not commit. A name
// that is not a plain file name, or a copy refused, is refused with its text.
void ConservaFatturaRicevuta(const Salvataggio &s, CopiaProvvisoria &copia)
{
    if (!s.td16 || s.stato.cFileFatturaCollegata.isEmpty())
        return;
    const QString cartella = cartellaReverse();
    const QString destinazione = cartella + s.nomeRicevuto;
    // The path above is just text so far; the name is checked before the disk is touched.
    if (!NomeFileSemplice(s.nomeRicevuto))
        throw Errore(CodiciErrore::ArgomentoNonValido, MessaggioNomeFile.arg(s.nomeRicevuto), Origine);
    // Leaves without telling the guard, so a failing save does not remove a file that was there
    // before it. exists() follows links and is false for one whose target is missing, hence the
    // second test. This is also the usual way out when a loaded document is saved again, since
    // Carica points to the stored copy.
    if (QFileInfo::exists(destinazione) || QFileInfo(destinazione).isSymLink())
        return;
    QDir().mkpath(cartella);
    QString motivo;
    // The reason given by the copy becomes the error text. With this store's origin it reaches the
    // user without the general database message in front.
    if (!FileCondivisi::Copia(s.stato.cFileFatturaCollegata, destinazione, LimiteFatturaRicevuta, &motivo))
        throw Errore(CodiciErrore::ErroreDatabase, motivo, Origine);
    // Registered after the copy has succeeded; from here until conferma, leaving Salva removes the
    // file.
    copia.copiato(destinazione);
}

// The pro-forma the document was made from is invoiced with it.
void ChiudiProForma(const Salvataggio &s)
{
    // An Id of 0 means that the document does not come from a pro-forma; Carica resets it to 0 for
    // stored documents.
    if (s.stato.nIDProForma != 0)
        s.c.Esegui(QStringLiteral("UPDATE FattureProForma SET PartitaChiusa = 1 WHERE ID = ?"), {s.stato.nIDProForma});
}

} // namespace

EsitoSalvataggio Salva(const std::shared_ptr<Connessione> &db, DocumentoFattura &doc, StatoFattura &stato,
                       bool lInserimentoChiuso)
{
    EsitoSalvataggio esito;
    // Set at the start so that a blocked save also reports a number, the one on the card.
    esito.nNumeroDocumento = doc.nNumeroDocumento;
    if (lInserimentoChiuso) {
        // Nothing is opened or written for a closed card; the caller tells this case from a
        // failure by lBloccato, since failures are thrown.
        esito.lBloccato = true;
        return esito;
    }

    // Written into a copy: the card keeps its Ids when the save fails.
    DocumentoFattura d = doc;
    // Filled in the order of the struct's fields. The year of the document date selects the
    // sequence, and an Id of 0 makes the document new; that is decided here because Testata soon
    // gives the copy an Id.
    Salvataggio s{db,
                  *db,
                  d,
                  stato,
                  stato.nSezionale,
                  stato.serie.nSegno,
                  collegaFatturaRicevuta(stato.nSezionale),
                  LetturaDocumento::NomeFileDaPercorso(stato.cFileFatturaCollegata),
                  NumerazioneFattura::Sequenza{stato.serie.nSegno, stato.nSezionale, d.dDataDocumento.year()},
                  QDateTime(),
                  d.nID == 0};
    // Declared outside the change, so it outlives the transaction: when a step throws, the
    // transaction ends first and the copied file is removed afterwards.
    CopiaProvvisoria copia;
    conErroreProprio([&] {
        tg::Transazione t(db);
        s.inizio = Orologio::Adesso();
        // The order of the steps matters. Testata supplies the document's Id, InfoIvaRicevuta must
        // read before old rows are marked or removed, and DatiGestionali needs the line Ids and
        // the list of new lines left by Righe.
        Testata(s);
        const QStringList infoIva = InfoIvaRicevuta(s);
        Righe(s);
        DatiGestionali(s, infoIva);
        RiepilogoIva(s);
        scriviDatiFatturaElettronica(s.c, d.nID, d.datiFE, s.nuovo);
        Riferimenti(s);
        // Kept near the end, so that a refusal by the steps above comes before the disk is
        // touched.
        ConservaFatturaRicevuta(s, copia);
        ChiudiProForma(s);
        t.commit();
        // Directly after the commit: from now on the stored document refers to the file, and no
        // later failure may remove it.
        copia.conferma();
        // Done after the commit, so that the highest number kept never includes one that was
        // rolled back.
        if (s.nuovo)
            massimiSequenze().Salvato(db, s.sequenza, d.nNumeroDocumento);
    });

    // The card receives the new Ids and the final number here. Had the change thrown, it would
    // still hold its old values and could be saved again.
    doc = std::move(d);
    esito.lSalvato = true;
    esito.nNumeroDocumento = doc.nNumeroDocumento;
    // Reads the flag before the next line clears it, so a collection is offered after the first
    // save of a document and not after later ones, and just for numberings below 6.
    esito.lIncassoDaOffrire = s.sezionale < 6 && stato.lNuovoDocumento;
    stato.lNuovoDocumento = false;
    return esito;
}

// ---- Load -------------------------------------------------------------------

EsitoCaricamento Carica(const std::shared_ptr<Connessione> &db, qint32 nID, DocumentoFattura &doc, StatoFattura &stato)
{
    EsitoCaricamento esito;
    Connessione &c = *db;
    Recordset tab(db, QStringLiteral("SELECT * FROM FattureEmesse WHERE ID = ?"), {nID});
    // Another user may have deleted the document since it was listed; the card's current contents
    // are left alone.
    if (tab.Eof())
        throw Errore(tg::ErroriDati::RigaNonTrovata, MessaggioDocumentoEliminato, Origine);

    DocumentoFattura d;
    // Starts from the caller's state because some fields are not set here, such as the Cassa rates
    // used for lNascondiTotali below.
    StatoFattura s = stato;
    d.nID = nID;
    d.nCodRubrica = qint32(tab[QStringLiteral("codRubrica")].Intero());
    d.nNumeroDocumento = qint32(tab[QStringLiteral("NumeroDocumento")].Intero());
    d.dDataDocumento = tab[QStringLiteral("DataDocumento")].Data();
    d.nSezionale = quint8(tab[QStringLiteral("Sezionale")].Intero());
    d.nSegnoMovimento = qint16(tab[QStringLiteral("SegnoMovimento")].Intero());
    d.nImportoScontoCassa = tab[QStringLiteral("ImportoScontoCassa")].Importo();
    d.cCodiceIncasso = tab[QStringLiteral("CodiceIncasso")].Testo();
    d.lPartitaChiusa = tab[QStringLiteral("PartitaChiusa")].Booleano();
    TotaliDocumento &t = d.totali;
    t.nImponibile = tab[QStringLiteral("Imponibile")].Importo();
    t.nIva = tab[QStringLiteral("Iva")].Importo();
    t.nImporto = tab[QStringLiteral("Importo")].Importo();
    t.nTotaleAltriAddebiti = tab[QStringLiteral("TotaleAltriAddebiti")].Importo();
    t.nCassa1 = tab[QStringLiteral("Cassa1")].Importo();
    t.nCassa2 = tab[QStringLiteral("Cassa2")].Importo();
    t.nImponibileCassa1 = tab[QStringLiteral("ImponibileCassa1")].Importo();
    t.nImponibileCassa2 = tab[QStringLiteral("ImponibileCassa2")].Importo();
    t.nRitenutaAcconto = tab[QStringLiteral("RitenutaAcconto")].Importo();
    t.nAltraRitenuta = tab[QStringLiteral("AltraRitenuta")].Importo();

    // Editor state of a stored document.
    s.lInserimento = false;
    s.lNuovoDocumento = false;
    s.lRigheModificate = false;
    s.nClienteProForma = -1;
    // Without this reset, saving the loaded document would close the pro-forma of the card shown
    // before it.
    s.nIDProForma = 0;
    s.nSezionale = d.nSezionale;
    s.nAlqRitenuta = mDittaInLinea::AliquotaRitenuta();
    s.nAlqAltraRitenuta = mDittaInLinea::AliquotaAltraRitenuta();
    // From numbering 6 up the company's withholding rates do not apply. The customer's own rate
    // can still replace the zero further down.
    if (d.nSezionale >= 6) {
        s.nAlqRitenuta = Currency();
        s.nAlqAltraRitenuta = Currency();
    }
    // The totals are hidden when both the rates and the stored amounts add up to zero; a stored
    // withholding of 20.00 keeps them visible even if the rates are now zero. Evaluated before the
    // customer's own rate is read, so that rate has no part in it.
    esito.lNascondiTotali = (s.nAlqCassa1 + s.nAlqCassa2 + s.nAlqRitenuta + s.nAlqAltraRitenuta).isZero() &&
                            (t.nCassa1 + t.nCassa2 + t.nRitenutaAcconto + t.nAltraRitenuta).isZero();
    s.lClientePA = false;
    s.cSiglaIvaEsenzione.clear();
    s.cDescrizioneEsenzione.clear();
    s.cFileFatturaCollegata.clear();
    // Zero figures tell the next save that nothing was imported, so it keeps the VAT texts already
    // stored for the document.
    s.aImponibileRicevuto.fill(Currency());
    s.aImpostaRicevuta.fill(Currency());

    // Lines of the card's customer in their stored order, each with its first management datum.
    {
        Recordset rs(db,
                     QStringLiteral("SELECT * FROM ImportiDaFatturare WHERE IDFatturaEmessa = ? AND codRubrica = ? "
                                    "ORDER BY OrdineRighe, ID"),
                     {nID, d.nCodRubrica});
        // The position comes first in the sort, and the ID settles lines that share one, so the
        // order is the same at each load.
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaFattura r;
            r.nIdImportoDaFatturare = qint32(rs[QStringLiteral("ID")].Intero());
            r.cDescrizione = rs[QStringLiteral("RigaInFattura")].Testo();
            r.nImporto = rs[QStringLiteral("Importo")].Importo();
            r.nAliquotaIva = rs[QStringLiteral("AliquotaIva")].Importo();
            r.lRichiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
            // Stored as a Currency and held as a double on the card; RigaCoda converts it back
            // when the line is saved.
            r.nQuantita = rs[QStringLiteral("Quantita")].Importo().comeDouble();
            r.nImportoUnitario = rs[QStringLiteral("ImportoUnitario")].Importo();
            r.nTipoAddebito = quint8(rs[QStringLiteral("TipoAddebito")].Intero());
            r.cSiglaPrestazione = rs[QStringLiteral("codSiglaPrestazione")].Testo();
            r.cSiglaIva = rs[QStringLiteral("CodSiglaIva")].Testo().trimmed();
            r.cContoRicavo = rs[QStringLiteral("CodPianoDeiConti")].Testo();
            r.dInizioPeriodo = rs[QStringLiteral("InizioPeriodo")].Data();
            r.dFinePeriodo = rs[QStringLiteral("FinePeriodo")].Data();
            Recordset dg(db,
                         QStringLiteral("SELECT TipoDato, RiferimentoTesto, RiferimentoNumero, RiferimentoData FROM "
                                        "AltriDatiGestionali WHERE IDImportoDaFatturare = ? ORDER BY ID LIMIT 1"),
                         {r.nIdImportoDaFatturare});
            // A line without management data keeps an empty type, and the next save then writes
            // none for it.
            if (!dg.Eof()) {
                r.cTipoDato = dg[QStringLiteral("TipoDato")].Testo();
                r.cRiferimentoTesto = dg[QStringLiteral("RiferimentoTesto")].Testo();
                r.nRiferimentoNumero = dg[QStringLiteral("RiferimentoNumero")].Importo();
                const QDate rd = dg[QStringLiteral("RiferimentoData")].Data();
                // The card holds this date as text. The format must match the one in dataDaTesto,
                // or the date would be lost at the next save.
                r.cRiferimentoData = rd.isValid() ? rd.toString(QStringLiteral("dd/MM/yyyy")) : QString();
            }
            d.righe.push_back(std::move(r));
        }
    }
    {
        Recordset rs(
            db, QStringLiteral("SELECT * FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ? ORDER BY ID"), {nID});
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaIvaFattura r;
            r.cSiglaIva = rs[QStringLiteral("CodSiglaIva")].Testo().trimmed();
            r.cAssoggettamento = rs[QStringLiteral("Assoggettamento")].Testo();
            r.nImponibile = rs[QStringLiteral("Imponibile")].Importo();
            r.nIva = rs[QStringLiteral("Iva")].Importo();
            r.cContoRicavo = rs[QStringLiteral("CodPianoDeiConti")].Testo();
            r.nAliquota = rs[QStringLiteral("AliquotaIva")].Importo();
            d.righeIva.push_back(std::move(r));
        }
    }

    // Valore gives a null value when no row matches, so a value that is not null means that at
    // least one collection exists.
    esito.lPresenzaIncassi =
        !c.Valore(QStringLiteral("SELECT ID FROM Incassi WHERE IDFatturaEmessa = ? LIMIT 1"), {nID}).isNull();
    // The file name must be tested: a save creates a row with an empty NomeFile for documents that
    // have no e-invoice file yet, and the mere presence of a row would close the card.
    esito.lPresenzaFE = !c.Valore(QStringLiteral("SELECT ID FROM FattureElettroniche WHERE IFNULL(NomeFile, '') <> '' "
                                                 "AND IDFatturaEmessa = ? LIMIT 1"),
                                  {nID})
                             .isNull();

    // The customer decides the withholding rate, the exemption of the document's year and the PA flag.
    Recordset cli(db,
                  QStringLiteral("SELECT ClientePrivato, CodSiglaIvaEsenzione, DescrizioneEsenzione, AnnoEsenzione, "
                                 "AlqRitAcconto, FEModalita FROM Rubrica WHERE Codice = ?"),
                  {d.nCodRubrica});
    // If the customer's record is missing, the company rate stays and the exemption remains blank.
    if (!cli.Eof()) {
        // Sets the rate to zero first, so that the test further down can put the customer's own
        // rate in its place. With a company rate of 20 and an own rate of 10, a private customer
        // gets 10 and another customer keeps 20; a private one without an own rate gets 0.
        if (cli[QStringLiteral("ClientePrivato")].Booleano())
            s.nAlqRitenuta = Currency();
        bool ok = false;
        const int annoEsenzione = cli[QStringLiteral("AnnoEsenzione")].Testo().trimmed().toInt(&ok);
        // The year is held as text, and an empty or unreadable one counts as no exemption. One
        // recorded for 2024 is not offered on a document dated 2025.
        if (ok && annoEsenzione == d.dDataDocumento.year()) {
            s.cSiglaIvaEsenzione = cli[QStringLiteral("CodSiglaIvaEsenzione")].Testo().trimmed();
            s.cDescrizioneEsenzione = cli[QStringLiteral("DescrizioneEsenzione")].Testo().trimmed();
        }
        if (s.nAlqRitenuta.isZero()) {
            const Currency propria = cli[QStringLiteral("AlqRitAcconto")].Importo();
            if (!propria.isZero())
                s.nAlqRitenuta = propria;
        }
        s.lClientePA = cli[QStringLiteral("FEModalita")].Intero() == 2;
    }

    // The same two conditions make rifiutoEliminazione refuse a deletion, so a card closed here
    // cannot be deleted either.
    esito.lInserimentoChiuso = esito.lPresenzaIncassi || esito.lPresenzaFE;
    esito.lModificaVisibile = !esito.lInserimentoChiuso;
    s.lPresenzaIncassi = esito.lPresenzaIncassi;
    s.lPresenzaFE = esito.lPresenzaFE;

    d.datiFE = CaricaDatiFatturaElettronica(db, nID);

    // TD16: the received invoice, when its name is a plain file name.
    if (collegaFatturaRicevuta(d.nSezionale)) {
        const QString nome = c.Valore(QStringLiteral("SELECT RiferimentoTesto FROM AltriDatiGestionali WHERE "
                                                     "IDFatturaEmessa = ? AND TipoDato = ? ORDER BY ID LIMIT 1"),
                                      {nID, FileOrig})
                                 .toString();
        // A missing row gives an empty name, which is refused here, so the card shows no link.
        // Whether the file is still on disk is not looked at.
        if (NomeFileSemplice(nome)) {
            esito.cCollegamentoFattura = QStringLiteral("Visualizza Fattura Collegata (") + nome + QLatin1Char(')');
            s.cFileFatturaCollegata = cartellaReverse() + nome;
        }
    }

    d.riferimenti = CaricaDatiSupplementari(db, nID);

    // Handed over at the very end, so an error in any query above leaves the caller's card and
    // state as they were.
    doc = std::move(d);
    stato = std::move(s);
    esito.lCaricato = true;
    return esito;
}

// ---- Delete -----------------------------------------------------------------

namespace {

// The refusal of a deletion, "" when none: collections, then an e-invoice file.
QString rifiutoEliminazione(Connessione &c, qint32 id)
{
    // Shared by the question put to the user and by Elimina, so both refuse for the same reasons.
    // If both conditions hold, the collections are named first.
    if (!c.Valore(QStringLiteral("SELECT ID FROM Incassi WHERE IDFatturaEmessa = ? LIMIT 1"), {id}).isNull())
        return MessaggioIncassi;
    const QVariant file = c.Valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE IFNULL(NomeFile, "
                                                  "'') <> '' AND IDFatturaEmessa = ? ORDER BY ID LIMIT 1"),
                                   {id});
    if (!file.isNull())
        return MessaggioFileFE.arg(file.toString());
    return QString();
}

} // namespace

ImportoDaFatturare RigaCoda(qint64 nCodRubrica, const RigaFattura &r, int nOrdine)
{
    // Turns a card line into the form the writer of the charges takes. The document's Id is not
    // set here; Righe adds it. The order is passed from 1, and an Id of 0 stands for a line not
    // stored yet.
    ImportoDaFatturare importo{.codRubrica = nCodRubrica, .ordineRighe = nOrdine};
    RigheRubrica::Addebito &a = importo.riga;
    a.id = r.nIdImportoDaFatturare;
    a.codSiglaPrestazione = r.cSiglaPrestazione;
    a.codSiglaIva = r.cSiglaIva;
    a.codPianoDeiConti = r.cContoRicavo;
    a.rigaInFattura = r.cDescrizione;
    a.importo = r.nImporto;
    a.aliquotaIva = r.nAliquotaIva;
    a.richiestaQuantita = r.lRichiestaQuantita;
    a.quantita = Currency::daDouble(r.nQuantita);
    a.importoUnitario = r.nImportoUnitario;
    a.tipoAddebito = r.nTipoAddebito;
    return importo;
}

QString RifiutoEliminazione(const std::shared_ptr<Connessione> &db, qint32 nID)
{
    // The answer holds for this moment only. Elimina asks again inside its transaction, because a
    // collection may be recorded while the user is still deciding.
    return rifiutoEliminazione(*db, nID);
}

QString DomandaEliminazione(const std::shared_ptr<Connessione> &db, qint32 nID)
{
    Recordset tab(db, QStringLiteral("SELECT NumeroDocumento, DataDocumento FROM FattureEmesse WHERE ID = ?"), {nID});
    if (tab.Eof())
        throw Errore(tg::ErroriDati::RigaNonTrovata, MessaggioDocumentoEliminato, Origine);
    // Gives, for instance, "12 del 05/03/2024?" on the second line. The trim removes the blank
    // that is left before the question mark when the date is missing.
    return QStringLiteral("Confermi l'eliminazione del documento\n") +
           (tab[QStringLiteral("NumeroDocumento")].Testo() + QStringLiteral(" del ") +
            tab[QStringLiteral("DataDocumento")].Data().toString(QStringLiteral("dd/MM/yyyy")))
               .trimmed() +
           QLatin1Char('?');
}

void Elimina(const std::shared_ptr<Connessione> &db, qint32 nID, const StatoFattura &stato, bool conservaAddebiti)
{
    Connessione &c = *db;
    // A credit note's charges always go with it.
    const bool conserva = conservaAddebiti && stato.serie.nSegno == 1;
    // The change returns the path of the stored copy, or an empty text, so that the file can be
    // removed after the commit.
    const QString copiaDaEliminare = conErroreProprio([&] {
        QString copiaRicevuta;
        tg::Transazione t(db);
        // Another user may have recorded a collection, made the e-invoice
        // or deleted the document since the questions.
        if (const QString rifiuto = rifiutoEliminazione(c, nID); !rifiuto.isEmpty())
            throw Errore(CodiciErrore::ArgomentoNonValido, rifiuto, Origine);
        if (c.Valore(QStringLiteral("SELECT ID FROM FattureEmesse WHERE ID = ?"), {nID}).isNull())
            throw Errore(tg::ErroriDati::RigaNonTrovata, MessaggioDocumentoEliminato, Origine);
        // The name has to be read before the deletions below, which can take the row holding it
        // with them.
        if (collegaFatturaRicevuta(stato.nSezionale)) {
            const QString nome = c.Valore(QStringLiteral("SELECT RiferimentoTesto FROM AltriDatiGestionali WHERE "
                                                         "IDFatturaEmessa = ? AND TipoDato = ? ORDER BY ID LIMIT 1"),
                                          {nID, FileOrig})
                                     .toString();
            const QString copia = cartellaReverse() + nome;
            // The journal is reopened, and the file later removed, just when the copy is a regular
            // file in the reverse folder. The received invoice then counts as not processed and
            // can be used again.
            if (NomeFileSemplice(nome) && QFileInfo(copia).isFile() && !QFileInfo(copia).isSymLink()) {
                c.Esegui(QStringLiteral("UPDATE DiarioFlussiSDIDettagli SET Elaborato = 0 WHERE NomeFileXml = ?"),
                         {nome});
                copiaRicevuta = copia;
            }
        }
        // Kept charges go back to document 0, that is, to no document, where they can be invoiced
        // later.
        if (conserva)
            c.Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = 0 WHERE IDFatturaEmessa = ?"),
                     {nID});
        else
            c.Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE IDFatturaEmessa = ?"), {nID});
        // The rows found here have an empty or null NomeFile, because a document with an e-invoice
        // file was refused above.
        c.Esegui(QStringLiteral("DELETE FROM FattureElettroniche WHERE IDFatturaEmessa = ?"), {nID});
        c.Esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE ID = ?"), {nID});
        t.commit();
        return copiaRicevuta;
    });
    // Removed after the commit: had the database change failed, the document would still be there
    // and would still need its file.
    if (!copiaDaEliminare.isEmpty())
        QFile::remove(copiaDaEliminare);
}

// ---- E-invoice header data --------------------------------------------------

DatiFatturaElettronicaDocumento CaricaDatiFatturaElettronica(const std::shared_ptr<Connessione> &db,
                                                             qint32 nIDFatturaEmessa)
{
    DatiFatturaElettronicaDocumento d;
    Recordset rs(db,
                 // The Id or its negation (a rejected send), each through the index on the Id.
                 QStringLiteral("SELECT * FROM FattureElettroniche WHERE IDFatturaEmessa IN (?1, -?1) AND ?1 >= 0 "
                                "ORDER BY ID DESC LIMIT 1"),
                 {nIDFatturaEmessa});
    // A document without e-invoice data yields the default values, not an error.
    if (rs.Eof())
        return d;
    // For document 12 the query accepts 12 and -12 and takes the highest ID. After a rejected send
    // the card therefore shows the data of the -12 row; the next save looks for 12 alone, adds a
    // row if there is none, and that newer row is then the one read.
    d.cCausaleDocumento = rs[QStringLiteral("CausaleDocumento")].Testo();
    d.lBolloAssolto = rs[QStringLiteral("BolloAssolto")].Booleano();
    // The stored amount, not the one the box proposes.
    d.nBolloImporto = rs[QStringLiteral("BolloImporto")].Importo();
    d.cRiferimentoAmministrazione = rs[QStringLiteral("RiferimentoAmministrazione")].Testo();
    d.nSAL = qint32(rs[QStringLiteral("SAL")].Intero());
    d.cPagamentoCondizioni = rs[QStringLiteral("PagamentoCondizioni")].Testo();
    d.cPagamentoModalita = rs[QStringLiteral("PagamentoModalita")].Testo();
    d.dPagamentoDataScadenza = rs[QStringLiteral("PagamentoDataScadenza")].Data();
    d.cPagamentoUfficioPostale = rs[QStringLiteral("PagamentoUfficioPostale")].Testo();
    d.cPagamentoIstituto = rs[QStringLiteral("PagamentoIstituto")].Testo();
    d.cPagamentoIBAN = rs[QStringLiteral("PagamentoIBAN")].Testo();
    d.cPagamentoBIC = rs[QStringLiteral("PagamentoBIC")].Testo();
    d.nEsigibilitaIva = quint8(rs[QStringLiteral("EsigibilitaIva")].Intero());
    return d;
}

void SalvaDatiFatturaElettronica(Connessione &c, qint32 nIDFatturaEmessa, const DatiFatturaElettronicaDocumento &d)
{
    // For a document that is already stored, so its row is looked up first. No transaction is
    // opened here; the caller decides what the write belongs to.
    scriviDatiFatturaElettronica(c, nIDFatturaEmessa, d, false);
}

namespace {

void scriviDatiFatturaElettronica(Connessione &c, qint32 nIDFatturaEmessa, const DatiFatturaElettronicaDocumento &d,
                                  bool lDocumentoNuovo)
{
    QVariant id =
        lDocumentoNuovo
            ? QVariant()
            : c.Valore(QStringLiteral("SELECT ID FROM FattureElettroniche WHERE IDFatturaEmessa = ? ORDER BY ID "
                                      "DESC LIMIT 1"),
                       {nIDFatturaEmessa});
    // The new row starts with an empty NomeFile, which Carica and rifiutoEliminazione read as no
    // e-invoice yet. The UPDATE below fills the rest and does not touch NomeFile, so a name
    // already stored stays.
    if (id.isNull()) {
        c.Esegui(QStringLiteral("INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile) VALUES (?, '')"),
                 {nIDFatturaEmessa});
        // Read right after the insert, before another one on this connection can replace it.
        id = qlonglong(sqlite3_last_insert_rowid(c.Handle()));
    }
    // Payment data are all or nothing.
    const bool pagamento = !d.cPagamentoModalita.trimmed().isEmpty();
    const QString vuoto;
    c.Esegui(QStringLiteral("UPDATE FattureElettroniche SET CausaleDocumento = ?, BolloAssolto = ?, BolloImporto = ?, "
                            "RiferimentoAmministrazione = ?, SAL = ?, PagamentoCondizioni = ?, PagamentoModalita = ?, "
                            "PagamentoDataScadenza = ?, PagamentoUfficioPostale = ?, PagamentoIstituto = ?, "
                            "PagamentoIBAN = ?, PagamentoBIC = ?, EsigibilitaIva = ? WHERE ID = ?"),
             {d.cCausaleDocumento, d.lBolloAssolto, m(d.nBolloImporto), d.cRiferimentoAmministrazione, d.nSAL,
              pagamento ? QStringLiteral("TP02") : vuoto, pagamento ? d.cPagamentoModalita : vuoto,
              pagamento ? data(d.dPagamentoDataScadenza) : QVariant(), pagamento ? d.cPagamentoUfficioPostale : vuoto,
              pagamento ? d.cPagamentoIstituto : vuoto, pagamento ? d.cPagamentoIBAN : vuoto,
              pagamento ? d.cPagamentoBIC : vuoto, d.nEsigibilitaIva, id});
}

} // namespace

void ImpostaBolloAssolto(DatiFatturaElettronicaDocumento &dati, bool lAssolto)
{
    // Replaces whatever amount was there: 2 units when ticked, zero when cleared. Loading does not
    // pass through here, so a different stored amount is shown unchanged.
    dati.lBolloAssolto = lAssolto;
    dati.nBolloImporto = lAssolto ? Currency::daUnita(2) : Currency();
}

// ---- Supplementary references -----------------------------------------------

QString DescrizioneTipoDato(int nTipo)
{
    // The cases are the values of the Tipo column, which is also the first sort key of the list,
    // so renumbering would change both the meaning and the order of stored references. Any other
    // value gives an empty text.
    switch (nTipo) {
    case 0:
        return QStringLiteral("Ordine Acquisto");
    case 1:
        return QStringLiteral("Contratto");
    case 2:
        return QStringLiteral("Convenzione");
    case 3:
        return QStringLiteral("Ricezione");
    case 4:
        return QStringLiteral("Fatture Collegate");
    default:
        return QString();
    }
}

std::vector<RiferimentoSupplementare> CaricaDatiSupplementari(const std::shared_ptr<Connessione> &db,
                                                              qint32 nIDFatturaEmessa)
{
    std::vector<RiferimentoSupplementare> v;
    // Sorted by the database under the column's own collation; OrdinaDatiSupplementari applies the
    // order without regard to case. The ID settles equal type and number.
    Recordset rs(db,
                 QStringLiteral("SELECT * FROM DatiSupplementari WHERE IDFatturaEmessa = ? ORDER BY Tipo, "
                                "NumeroDocumento, ID"),
                 {nIDFatturaEmessa});
    for (; !rs.Eof(); rs.MoveNext()) {
        RiferimentoSupplementare r;
        r.nTipo = quint8(rs[QStringLiteral("Tipo")].Intero());
        r.nRiferimentoNumeroLinea = qint32(rs[QStringLiteral("RiferimentoNumeroLinea")].Intero());
        r.cNumeroDocumento = rs[QStringLiteral("NumeroDocumento")].Testo();
        r.dData = rs[QStringLiteral("Data")].Data();
        r.cNumItem = rs[QStringLiteral("NumItem")].Testo();
        r.cCodiceCommessaConvenzione = rs[QStringLiteral("CodiceCommessaConvenzione")].Testo();
        r.cCodiceCUP = rs[QStringLiteral("CodiceCUP")].Testo();
        r.cCodiceCIG = rs[QStringLiteral("CodiceCIG")].Testo();
        v.push_back(std::move(r));
    }
    return v;
}

void OrdinaDatiSupplementari(std::vector<RiferimentoSupplementare> &riferimenti)
{
    // By type, then by number without regard to case; equal entries keep their order. Type 1 "b",
    // type 0 "z", type 1 "A" become 0 "z", 1 "A", 1 "b". ConfermaRiferimento repeats this
    // comparison and has to change with it.
    std::stable_sort(riferimenti.begin(), riferimenti.end(),
                     [](const RiferimentoSupplementare &a, const RiferimentoSupplementare &b) {
                         if (a.nTipo != b.nTipo)
                             return a.nTipo < b.nTipo;
                         return QString::compare(a.cNumeroDocumento, b.cNumeroDocumento, Qt::CaseInsensitive) < 0;
                     });
}

RiferimentoSupplementare RiferimentoRifilato(const RiferimentoSupplementare &riferimento)
{
    RiferimentoSupplementare r = riferimento;
    // The pointers refer to the fields of the copy, so the caller's reference keeps its blanks. A
    // text field added to the type must be listed here to be trimmed.
    for (QString *testo :
         {&r.cNumeroDocumento, &r.cNumItem, &r.cCodiceCommessaConvenzione, &r.cCodiceCUP, &r.cCodiceCIG})
        *testo = testo->trimmed();
    return r;
}

QString RifiutoRiferimento(const RiferimentoSupplementare &riferimento)
{
    // The document number is the one compulsory field, and blanks alone do not count as one. An
    // empty result means accepted.
    return riferimento.cNumeroDocumento.trimmed().isEmpty() ? QStringLiteral("Numero Documento obbligatorio!")
                                                            : QString();
}

int ConfermaRiferimento(std::vector<RiferimentoSupplementare> &riferimenti, int nRiga,
                        const RiferimentoSupplementare &riferimento)
{
    // Thrown before the list is touched, so a refused entry leaves it unchanged.
    if (const QString rifiuto = RifiutoRiferimento(riferimento); !rifiuto.isEmpty())
        throw Errore(CodiciErrore::ArgomentoNonValido, rifiuto, Origine);
    // The row written is found again after the sort by its position in a shadow of indices.
    std::vector<std::pair<RiferimentoSupplementare, bool>> righe;
    righe.reserve(riferimenti.size() + 1);
    for (const auto &r : riferimenti)
        righe.emplace_back(r, false);
    // A row outside the list, -1 for instance, adds the reference; a row inside it is replaced.
    if (nRiga < 0 || nRiga >= int(righe.size()))
        righe.emplace_back(RiferimentoRifilato(riferimento), true);
    else
        righe[size_t(nRiga)] = {RiferimentoRifilato(riferimento), true};
    // Sorts the pairs so that the flag travels with its reference. Adding type 0 "B" to a list of
    // 0 "A" and 1 "C" puts it second, and the function returns 1.
    std::stable_sort(righe.begin(), righe.end(), [](const auto &a, const auto &b) {
        if (a.first.nTipo != b.first.nTipo)
            return a.first.nTipo < b.first.nTipo;
        return QString::compare(a.first.cNumeroDocumento, b.first.cNumeroDocumento, Qt::CaseInsensitive) < 0;
    });
    int posizione = -1;
    riferimenti.clear();
    for (size_t i = 0; i < righe.size(); ++i) {
        // Exactly one entry carries the flag, so the position is always found and the caller can
        // select that row again.
        if (righe[i].second)
            posizione = int(i);
        riferimenti.push_back(std::move(righe[i].first));
    }
    return posizione;
}

QString DomandaEliminazioneRiferimento(const RiferimentoSupplementare &r)
{
    // Reads, for instance, "Contratto - 05/03/2024"; without a valid date the trim leaves
    // "Contratto -".
    const QString riga = (DescrizioneTipoDato(r.nTipo) + QStringLiteral(" - ") +
                          (r.dData.isValid() ? r.dData.toString(QStringLiteral("dd/MM/yyyy")) : QString()))
                             .trimmed();
    return QStringLiteral("Confermi l'eliminazione del dato\n") + riga + QLatin1Char('?');
}

bool EliminaRiferimento(std::vector<RiferimentoSupplementare> &riferimenti, int nRiga)
{
    // A row outside the list, such as no selection, changes nothing and returns false. The stored
    // references stay as they are until the document is saved.
    if (nRiga < 0 || nRiga >= int(riferimenti.size()))
        return false;
    riferimenti.erase(riferimenti.begin() + nRiga);
    return true;
}

} // namespace ArchivioFattureEmesse
