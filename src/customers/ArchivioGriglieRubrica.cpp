/*
 * Runs the queries behind the customer card's lists and information panel and turns their rows
 * into the structs of RigheRubrica. Each reading method picks one of the SQL constants, opens a
 * Lettura on it with the customer's key bound, and copies the columns by position, so a SELECT
 * list and the indexes in its method must change together. Branches, people and Stato are keyed by
 * the customer's ID, while subscriptions, charges, documents, collections and attachments use its
 * code. A failed step leaves the list methods as an exception, but Stato catches it and keeps what
 * it could read.
 */
#include "customers/ArchivioGriglieRubrica.h"

#include "common/Connessione.h"
#include "common/TipiCampo.h"

#include <QHash>

#include <sqlite3.h>

namespace tg = tqGestioneTabelle;

namespace {

// A missing TipoSede sorts as 255, the same value Sedi puts in the struct, so the order of the
// list agrees with the types it shows. The rowid settles ties between branches of one type.
const QString SqlSedi = QStringLiteral("SELECT TipoSede, Indirizzo, CAP, Comune, Provincia, Telefono, Fax, "
                                       "RecapitoPostale, Nazione FROM RubricaSedi WHERE IDRubrica = ? "
                                       "ORDER BY ifnull(TipoSede, 255), rowid");

const QString SqlPersone = QStringLiteral("SELECT Tipo, Cognome, Nome, Sesso, DataNascita, ComuneNascita, "
                                          "ProvinciaNascita, CodiceFiscale, Telefono, Email FROM RubricaPersone "
                                          "WHERE IDRubrica = ? ORDER BY ifnull(Tipo, 255), ID");

// The LEFT JOIN keeps a subscription whose service is no longer in Programmi: its description and
// Importo00 then come back Null. The twelve amounts must stay contiguous and in month order,
// because Abbonamenti reads them in a loop from column 6.
const QString SqlAbbonamenti = QStringLiteral(
    "SELECT Abbonamenti.ID, Abbonamenti.codSiglaProgramma, Abbonamenti.Note, Abbonamenti.DataAvviamento, "
    "Abbonamenti.DataInizioAssistenza, Abbonamenti.DataFineAssistenza, Abbonamenti.Importo01, Abbonamenti.Importo02, "
    "Abbonamenti.Importo03, Abbonamenti.Importo04, Abbonamenti.Importo05, Abbonamenti.Importo06, "
    "Abbonamenti.Importo07, Abbonamenti.Importo08, Abbonamenti.Importo09, Abbonamenti.Importo10, "
    "Abbonamenti.Importo11, Abbonamenti.Importo12, Abbonamenti.ImportiManuali, Abbonamenti.ModalitaFatturazione, "
    "Programmi.Descrizione, Programmi.Importo00 FROM Abbonamenti LEFT JOIN Programmi ON "
    "Abbonamenti.codSiglaProgramma = Programmi.SiglaProgramma WHERE Abbonamenti.codRubrica = ? "
    "ORDER BY Abbonamenti.ID");

// Should several services match the code, the one with the lowest ID wins. SqlPrestazione applies
// the same rule, so both lookups settle on the same service.
const QString SqlImportoPrestazione =
    QStringLiteral("SELECT Importo00 FROM Programmi WHERE SiglaProgramma = ? ORDER BY ID LIMIT 1");

const QString SqlPrestazione =
    QStringLiteral("SELECT SiglaProgramma, Descrizione, Importo00 FROM Programmi WHERE SiglaProgramma = ? "
                   "ORDER BY ID LIMIT 1");

const QString SqlAddebiti = QStringLiteral(
    "SELECT ID, TipoServizio, TipoAddebito, RigaInFattura, codSiglaPrestazione, CodSiglaIva, CodPianoDeiConti, "
    "InizioPeriodo, FinePeriodo, DataSistema, IDAbbonamento, IDFatturaProForma, RichiestaQuantita, Importo, "
    "Quantita, ImportoUnitario, AliquotaIva FROM ImportiDaFatturare WHERE codRubrica = ? AND IDFatturaEmessa = 0 "
    "ORDER BY ID");

// The ID comes last to make the order fixed when two documents share date and number.
const QString SqlDocumenti = QStringLiteral("SELECT ID, DataDocumento, NumeroDocumento, Importo, SegnoMovimento "
                                            "FROM FattureEmesse WHERE codRubrica = ? "
                                            "ORDER BY DataDocumento, NumeroDocumento, ID");

// The collections of the customer's documents, grouped by document, oldest first.
const QString SqlIncassiDocumenti =
    QStringLiteral("SELECT Incassi.IDFatturaEmessa, Incassi.DataIncasso, Incassi.TipoIncasso, Incassi.Importo "
                   "FROM FattureEmesse INNER JOIN Incassi ON FattureEmesse.ID = Incassi.IDFatturaEmessa "
                   "WHERE FattureEmesse.codRubrica = ? ORDER BY Incassi.IDFatturaEmessa, Incassi.DataIncasso, "
                   "Incassi.ID");

// The same collections by day, and within a day by document.
const QString SqlIncassiGiorni =
    QStringLiteral("SELECT Incassi.DataIncasso, Incassi.Importo, Incassi.ContoIncasso, Incassi.TipoIncasso, "
                   "FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento "
                   "FROM FattureEmesse INNER JOIN Incassi ON FattureEmesse.ID = Incassi.IDFatturaEmessa "
                   "WHERE FattureEmesse.codRubrica = ? ORDER BY Incassi.DataIncasso, FattureEmesse.DataDocumento, "
                   "FattureEmesse.NumeroDocumento, Incassi.ID");

const QString SqlAllegati = QStringLiteral("SELECT ID, NomeFile, Note, EstensioneFile FROM CatalogoAllegati "
                                           "WHERE codRubrica = ? AND IDFatturaElettronica = 0 ORDER BY NomeFile, ID");

const QString SqlVarie = QStringLiteral("SELECT Note FROM RubricaVarie WHERE IDRubrica = ? ORDER BY ID");

// Stato holds the customer's ID while FattureEmesse stores its code, so the join with Rubrica
// translates one into the other. Only the existence of a row matters, hence LIMIT 1.
const QString SqlPartiteAperte =
    QStringLiteral("SELECT FattureEmesse.ID FROM FattureEmesse LEFT JOIN Rubrica ON FattureEmesse.codRubrica = "
                   "Rubrica.Codice WHERE NOT FattureEmesse.PartitaChiusa AND Rubrica.ID = ? LIMIT 1");

// SegnoMovimento gives each document its sign: amounts of 100.00 with sign 1 and 20.00 with sign
// -1 add up to 80.00. With no documents SUM yields Null, which Stato keeps apart from a total of
// 0.
const QString SqlFatturato =
    QStringLiteral("SELECT SUM(FattureEmesse.Importo * FattureEmesse.SegnoMovimento) FROM FattureEmesse "
                   "LEFT JOIN Rubrica ON FattureEmesse.codRubrica = Rubrica.Codice WHERE Rubrica.ID = ?");

// Documents without collections join to a Null amount, which SUM ignores. IFNULL turns the sum of
// nothing into 0, so unlike SqlFatturato this query gives a number even for a customer with no
// documents.
const QString SqlIncassato =
    QStringLiteral("SELECT IFNULL(SUM(Incassi.Importo), 0) FROM (FattureEmesse LEFT JOIN Incassi ON "
                   "FattureEmesse.ID = Incassi.IDFatturaEmessa) LEFT JOIN Rubrica ON FattureEmesse.codRubrica = "
                   "Rubrica.Codice WHERE Rubrica.ID = ?");

// One statement of the connection's cache, its values bound, stepped row by
// row; its columns read with the data layer's conversions for the declared
// type of the field. Reset when done, so that no read stays open.
class Lettura
{
public:
    // SQLite numbers its parameters from 1 and the list counts from 0, hence i + 1 when binding.
    // The values must be listed in the order of the question marks in the SQL.
    Lettura(tg::Connessione &c, const QString &sql, const QVariantList &parametri)
        : m_c(c), m_sql(sql), m_st(c.Prepara(sql))
    {
        for (int i = 0; i < parametri.size(); ++i)
            tg::ConversioneValori::Lega(m_st, i + 1, parametri.at(i));
    }
    // Only resets the statement and does not finalize it, since it belongs to the connection's
    // cache and will be used again.
    ~Lettura() { sqlite3_reset(m_st); }
    // A copy would hold the same statement, and the first of the two to be destroyed would reset
    // it under the other.
    Lettura(const Lettura &) = delete;
    Lettura &operator=(const Lettura &) = delete;

    // Moves to the next row. The column readers are meaningful only after it has returned true;
    // false means the rows are finished. Any other result code goes to Solleva with the SQL text,
    // so that an interrupted read is not taken for the end of the list.
    bool prossima()
    {
        const int rc = m_c.Passo(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            m_c.Solleva(rc, m_sql);
        return false;
    }
    // Must be asked before the column is read: SQLite does not define the reported type of a
    // column once its value has been converted. The byte reader and Stato both follow this order.
    bool nullo(int i) const { return sqlite3_column_type(m_st, i) == SQLITE_NULL; }
    QString testo(int i) const { return valore(i, TipiCampo::Memo).toString(); }
    qint64 intero(int i) const { return valore(i, TipiCampo::Long).toLongLong(); }
    // A Byte field that may be missing: the default given.
    int byte(int i, int seManca) const { return nullo(i) ? seManca : int(intero(i)); }
    bool flag(int i) const { return valore(i, TipiCampo::Boolean).toBool(); }
    // Anything that does not convert to a Currency, such as the Null of a missing joined row,
    // counts as a zero amount.
    Currency importo(int i) const
    {
        const QVariant v = valore(i, TipiCampo::Currency);
        return v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>() : Currency();
    }
    // The conversion may give a date or a date with time; in the second case only the day is kept.
    // Anything else gives an invalid QDate, which stands for no date.
    QDate data(int i) const
    {
        const QVariant v = valore(i, TipiCampo::Date);
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate();
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().date();
        return QDate();
    }
    // The stored value as it is (to tell equal values apart).
    QVariant grezzo(int i) const { return valore(i, TipiCampo::Sconosciuto); }

private:
    QVariant valore(int i, TipiCampo::Tipo tipo) const { return tg::ConversioneValori::DaArchivio(m_st, i, tipo); }

    // A reference, not a share of ownership: the connection must outlive the reader. The methods
    // below ensure this by creating each Lettura as a local variable while m_connessione holds the
    // connection.
    tg::Connessione &m_c;
    QString m_sql;
    sqlite3_stmt *m_st;
};

} // namespace

ArchivioGriglieRubrica::ArchivioGriglieRubrica(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::vector<ArchivioGriglieRubrica::Sede> ArchivioGriglieRubrica::Sedi(qint32 idRubrica) const
{
    Lettura l(*m_connessione, SqlSedi, {idRubrica});
    std::vector<Sede> righe;
    while (l.prossima()) {
        Sede s;
        s.tipo = l.byte(0, 255);
        s.indirizzo = l.testo(1);
        s.cap = l.testo(2);
        s.comune = l.testo(3);
        s.provincia = l.testo(4);
        s.telefono = l.testo(5);
        s.fax = l.testo(6);
        s.recapitoPostale = l.flag(7);
        s.nazione = l.testo(8);
        righe.push_back(std::move(s));
    }
    return righe;
}

std::vector<ArchivioGriglieRubrica::Persona> ArchivioGriglieRubrica::Persone(qint32 idRubrica) const
{
    Lettura l(*m_connessione, SqlPersone, {idRubrica});
    std::vector<Persona> righe;
    while (l.prossima()) {
        Persona p;
        p.tipo = l.byte(0, 255);
        p.cognome = l.testo(1);
        p.nome = l.testo(2);
        p.sesso = l.testo(3);
        p.dataNascita = l.data(4);
        p.comuneNascita = l.testo(5);
        p.provinciaNascita = l.testo(6);
        p.codiceFiscale = l.testo(7);
        p.telefono = l.testo(8);
        p.email = l.testo(9);
        righe.push_back(std::move(p));
    }
    return righe;
}

std::vector<ArchivioGriglieRubrica::Abbonamento> ArchivioGriglieRubrica::Abbonamenti(qint64 codiceCliente) const
{
    Lettura l(*m_connessione, SqlAbbonamenti, {codiceCliente});
    std::vector<Abbonamento> righe;
    while (l.prossima()) {
        Abbonamento a;
        a.id = qint32(l.intero(0));
        a.sigla = l.testo(1);
        a.note = l.testo(2);
        a.dataAvviamento = l.data(3);
        a.dataInizio = l.data(4);
        a.dataFine = l.data(5);
        // Month m sits in column 6 + m: Importo01 in column 6 for m = 0, Importo12 in column 17
        // for m = 11. The fields after the loop therefore resume at 18.
        for (int m = 0; m < 12; ++m)
            a.mesi[size_t(m)] = l.importo(6 + m);
        a.importiManuali = l.flag(18);
        a.modalita = l.byte(19, 0);
        a.descrizione = l.testo(20);
        // A service without amount, or no service of that code: 0.
        a.importoPrestazione = l.importo(21);
        righe.push_back(std::move(a));
    }
    return righe;
}

Currency ArchivioGriglieRubrica::ImportoPrestazione(const QString &sigla) const
{
    Lettura l(*m_connessione, SqlImportoPrestazione, {sigla});
    return l.prossima() ? l.importo(0) : Currency();
}

// An empty result tells a code that names no service from a service whose amount is 0, a
// difference ImportoPrestazione does not make. The code returned is the one in the row, not the
// argument.
std::optional<ArchivioGriglieRubrica::Prestazione> ArchivioGriglieRubrica::DatiPrestazione(const QString &sigla) const
{
    Lettura l(*m_connessione, SqlPrestazione, {sigla});
    if (!l.prossima())
        return std::nullopt;
    return Prestazione{.sigla = l.testo(0), .descrizione = l.testo(1), .importo = l.importo(2)};
}

std::vector<ArchivioGriglieRubrica::Addebito> ArchivioGriglieRubrica::Addebiti(qint64 codiceCliente) const
{
    Lettura l(*m_connessione, SqlAddebiti, {codiceCliente});
    std::vector<Addebito> righe;
    while (l.prossima()) {
        Addebito a;
        a.id = qint32(l.intero(0));
        a.tipoServizio = l.byte(1, 0);
        a.tipoAddebito = l.byte(2, 0);
        a.rigaInFattura = l.testo(3);
        a.codSiglaPrestazione = l.testo(4);
        a.codSiglaIva = l.testo(5);
        a.codPianoDeiConti = l.testo(6);
        a.inizioPeriodo = l.data(7);
        a.finePeriodo = l.data(8);
        // Only the day of DataSistema is kept, set at midnight. When the date is missing or
        // unreadable the field keeps its default.
        if (const QDate giorno = l.data(9); giorno.isValid())
            a.dataSistema = QDateTime(giorno, QTime(0, 0));
        a.idAbbonamento = qint32(l.intero(10));
        a.idProForma = qint32(l.intero(11));
        a.richiestaQuantita = l.flag(12);
        a.importo = l.importo(13);
        // Quantity and VAT rate are read with the same fixed-point conversion as the amounts, so
        // they too are Currency values and become 0 when missing.
        a.quantita = l.importo(14);
        a.importoUnitario = l.importo(15);
        a.aliquotaIva = l.importo(16);
        righe.push_back(std::move(a));
    }
    return righe;
}

// Reads documents and collections with two queries and joins them in memory, so that a document
// without collections still appears and one with several appears once. The collections arrive
// sorted by date within a document and are appended in that order.
std::vector<ArchivioGriglieRubrica::Documento> ArchivioGriglieRubrica::Documenti(qint64 codiceCliente) const
{
    std::vector<Documento> righe;
    // Document ID to its index in righe. Indexes stay valid while the vector grows, whereas
    // pointers to its elements would not.
    QHash<qint32, size_t> posizioni;
    {
        // The inner block ends this read, and so resets its statement, before the second query
        // starts.
        Lettura l(*m_connessione, SqlDocumenti, {codiceCliente});
        while (l.prossima()) {
            Documento d;
            d.id = qint32(l.intero(0));
            d.data = l.data(1);
            d.numero = qint32(l.intero(2));
            d.importo = l.importo(3);
            d.segno = int(l.intero(4));
            // Must come before the push_back: the current size is the index the document is about
            // to take, 0 for the first one.
            posizioni.insert(d.id, righe.size());
            righe.push_back(std::move(d));
        }
    }
    Lettura l(*m_connessione, SqlIncassiDocumenti, {codiceCliente});
    while (l.prossima()) {
        // A collection whose document is not in the list is skipped, for example when the document
        // was added between the two reads.
        const auto p = posizioni.constFind(qint32(l.intero(0)));
        if (p != posizioni.constEnd())
            righe[*p].incassi.push_back({l.data(1), l.byte(2, 0), l.importo(3)});
    }
    return righe;
}

// Groups the rows in a single pass, opening a new entry whenever the day changes. This works only
// because the query sorts by DataIncasso first. Collections of 100 and 50 on one day and 30 on the
// next give two entries, with totals 150 and 30.
std::vector<ArchivioGriglieRubrica::GiornoIncassi> ArchivioGriglieRubrica::IncassiPerGiorno(qint64 codiceCliente) const
{
    Lettura l(*m_connessione, SqlIncassiGiorni, {codiceCliente});
    std::vector<GiornoIncassi> giorni;
    QVariant ultimo; // the stored day of the entry being filled
    while (l.prossima()) {
        const QVariant giorno = l.grezzo(0);
        // The test for an empty list is needed for the first row: ultimo starts as an empty
        // variant, and a first day stored as Null could compare equal to it, leaving no entry for
        // back() to return.
        if (giorni.empty() || giorno != ultimo) {
            ultimo = giorno;
            giorni.push_back({l.data(0), Currency(), {}});
        }
        // Taken again for every row, because a push_back may move the entries and leave an older
        // reference dangling.
        GiornoIncassi &g = giorni.back();
        g.totale += l.importo(1);
        g.incassi.push_back({l.testo(2), qint32(l.intero(4)), l.data(5), l.byte(3, 0)});
    }
    return giorni;
}

std::vector<ArchivioGriglieRubrica::Allegato> ArchivioGriglieRubrica::Allegati(qint64 codiceCliente) const
{
    Lettura l(*m_connessione, SqlAllegati, {codiceCliente});
    std::vector<Allegato> righe;
    // The values fill Allegato in the order of its members, so that order must match the SELECT
    // list. The last member has no column in this query and starts as an empty text.
    while (l.prossima())
        righe.push_back({qint32(l.intero(0)), l.testo(1), l.testo(2), l.testo(3), QString()});
    return righe;
}

// Each figure has its own try block, so a query that fails leaves only its own part unset and the
// others are still read.
ArchivioGriglieRubrica::StatoCliente ArchivioGriglieRubrica::Stato(qint32 idRubrica) const
{
    StatoCliente s;
    try {
        Lettura l(*m_connessione, SqlVarie, {idRubrica});
        // The row itself marks the customer as suspended, whatever its Note contains. Only the
        // first row by ID is looked at.
        if (l.prossima()) {
            s.sospeso = true;
            s.noteSospensione = l.testo(0);
        }
    } catch (const std::exception &) {
        // Not read: no warning.
    }
    try {
        Lettura l(*m_connessione, SqlPartiteAperte, {idRubrica});
        s.partiteAperte = l.prossima();
    } catch (const std::exception &) {
        // Not read: no open documents.
    }
    try {
        Lettura fatturato(*m_connessione, SqlFatturato, {idRubrica});
        Lettura incassato(*m_connessione, SqlIncassato, {idRubrica});
        // An aggregate without GROUP BY returns one row even when nothing matches, so a customer
        // without documents gets here too: fatturato is left unset by the Null check and incassato
        // becomes 0.
        if (fatturato.prossima() && incassato.prossima()) {
            // Amounts are stored in ten-thousandths: so are their sums.
            if (!fatturato.nullo(0))
                s.fatturato = Currency::daGrezzo(fatturato.intero(0));
            // The sum is already in the raw unit and must not be scaled again: 1234500 stands for
            // 123.45. No Null check is needed, as the query replaces Null with 0.
            s.incassato = Currency::daGrezzo(incassato.intero(0));
        }
    } catch (const std::exception &) {
        // Clears both, so that a failure halfway does not leave one total without the other.
        s.fatturato.reset();
        s.incassato.reset();
    }
    return s;
}
