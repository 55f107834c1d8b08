/*
 * Reads and writes the collections of issued documents over one shared connection, and supplies
 * the wording of the collection types. Salva and Elimina each open a transaction, leave the row
 * and the item's state to ScritturaIncassi, and commit last, so an Errore thrown on the way skips
 * the commit. The reading methods open no transaction and report a missing row through an empty
 * optional, an empty list or zero amounts. The texts all come from one table indexed by the type
 * code.
 */
#include "collections/ArchivioIncassi.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

namespace tg = tqGestioneTabelle;

// Also thrown by ArchivioIncassoBollettini::Incassa, so a change of wording shows there too.
const QString ArchivioIncassi::MessaggioDocumentoInesistente =
    QStringLiteral("Il documento non esiste più: potrebbe essere stato eliminato da un altro utente.");
const QString ArchivioIncassi::MessaggioIncassoInesistente =
    QStringLiteral("L'incasso non esiste più: potrebbe essere stato eliminato da un altro utente.");

namespace {

const QString Origine = QStringLiteral("ArchivioIncassi");

// Being [[noreturn]], it lets callers treat the code after the call as reached only when the check
// passed.
[[noreturn]] void rifiuta(const QString &messaggio)
{
    throw Errore(ArchivioIncassi::Rifiutata, messaggio, Origine);
}

// One row per code, each column serving a different place in the interface. A row's position is
// its code, so rows can't be reordered or inserted without changing the meaning of stored codes. A
// filled nota must begin with a space: NotaPredefinita appends it directly and FraseEMail cuts its
// first character.
struct TipoIncasso
{
    const char *input;
    const char *dialogo;
    const char *elenco;
    const char *nota;
};

// The texts of each code, by place (0 to 4; 5 and the rest have none).
const TipoIncasso Tipi[] = {
    {.input = "Altro", .dialogo = "Altro", .elenco = "Altro", .nota = ""},
    {.input = "Contanti", .dialogo = "Contanti", .elenco = "Contanti", .nota = " in contanti"},
    {.input = "Assegno", .dialogo = "Assegno", .elenco = "Assegno", .nota = " con assegno"},
    {.input = "Conto corrente postale",
     .dialogo = "C/C postale",
     .elenco = "C.C.P.",
     .nota = " con conto corrente postale"},
    {.input = "Bonifico", .dialogo = "Bonifico", .elenco = "Bonifico", .nota = " con bonifico"},
};
constexpr int NumeroTipi = int(std::size(Tipi));

// The one bounds check for the table. Code -1 (no type chosen) and code 5 both give nullptr, which
// the callers turn into an empty text.
const TipoIncasso *tipo(int codice)
{
    return codice >= 0 && codice < NumeroTipi ? &Tipi[codice] : nullptr;
}

// Null reads as 0, so a missing ID, code or sign needs no separate test in the readers below.
qint64 intero(const tg::Campo &c)
{
    return c.IsNull() ? 0 : c.Intero();
}

} // namespace

ArchivioIncassi::ArchivioIncassi(std::shared_ptr<tg::Connessione> connessione) : m_c(std::move(connessione)) {}

// The place in the returned list equals the type code, so a list filled from it can use its index
// as the code.
QStringList ArchivioIncassi::TestiInput()
{
    QStringList t;
    for (const TipoIncasso &i : Tipi)
        t << QString::fromUtf8(i.input);
    return t;
}

QStringList ArchivioIncassi::TestiDialogo()
{
    QStringList t;
    for (const TipoIncasso &i : Tipi)
        t << QString::fromUtf8(i.dialogo);
    return t;
}

QString ArchivioIncassi::TestoTipo(int codice)
{
    const TipoIncasso *t = tipo(codice);
    return t ? QString::fromUtf8(t->elenco) : QString();
}

QString ArchivioIncassi::FraseNota(int codice)
{
    const TipoIncasso *t = tipo(codice);
    return t ? QString::fromUtf8(t->nota) : QString();
}

// Built from the note's phrase: " in contanti" loses its leading space and becomes " (in
// contanti)". An empty phrase gives no empty brackets.
QString ArchivioIncassi::FraseEMail(int codice)
{
    const QString frase = FraseNota(codice);
    return frase.isEmpty() ? QString() : QStringLiteral(" (") + frase.mid(1) + QLatin1Char(')');
}

QString ArchivioIncassi::NotaPredefinita(const DocumentoIncassi &d, int codice)
{
    // Invoice 12 of 5 March 2024 with code 1 gives "Incasso fatt. n. 12 del 05/03/2024 in
    // contanti"; with code -1 the text stops after the date.
    const QString prefisso =
        d.segnoMovimento > 0 ? QStringLiteral("Incasso fatt. n. ") : QStringLiteral("Saldo nota di credito n. ");
    return prefisso + QString::number(d.numeroDocumento) + QStringLiteral(" del ") +
           DateItaliane::FormatoData(d.dataDocumento) + FraseNota(codice);
}

std::optional<DocumentoIncassi> ArchivioIncassi::Documento(qint32 id)
{
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT ID, codRubrica, NumeroDocumento, DataDocumento, Importo, SegnoMovimento, "
                                    "PartitaChiusa FROM FattureEmesse WHERE ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    DocumentoIncassi d;
    d.id = qint32(intero(rs[QStringLiteral("ID")]));
    d.codRubrica = intero(rs[QStringLiteral("codRubrica")]);
    d.numeroDocumento = qint32(intero(rs[QStringLiteral("NumeroDocumento")]));
    // A null date becomes an invalid QDate, to be told apart with isValid().
    d.dataDocumento =
        rs[QStringLiteral("DataDocumento")].IsNull() ? QDate() : rs[QStringLiteral("DataDocumento")].Data();
    d.importo = rs[QStringLiteral("Importo")].Importo();
    // A document without a sign counts as an invoice.
    d.segnoMovimento = intero(rs[QStringLiteral("SegnoMovimento")]) < 0 ? qint16(-1) : qint16(1);
    d.partitaChiusa = rs[QStringLiteral("PartitaChiusa")].Booleano();
    return d;
}

QList<Incasso> ArchivioIncassi::Incassi(qint32 idFatturaEmessa)
{
    // The ID settles the order of collections with the same date, so the list comes out the same
    // at each reading.
    tg::Recordset rs(m_c, QStringLiteral("SELECT * FROM Incassi WHERE IDFatturaEmessa = ? ORDER BY DataIncasso, ID"),
                     {idFatturaEmessa}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<Incasso> incassi;
    for (; !rs.Eof(); rs.MoveNext()) {
        Incasso i;
        i.id = qint32(intero(rs[QStringLiteral("ID")]));
        i.idFatturaEmessa = qint32(intero(rs[QStringLiteral("IDFatturaEmessa")]));
        i.dataIncasso = rs[QStringLiteral("DataIncasso")].IsNull() ? QDate() : rs[QStringLiteral("DataIncasso")].Data();
        i.tipoIncasso = quint8(intero(rs[QStringLiteral("TipoIncasso")]));
        i.note = rs[QStringLiteral("Note")].Testo();
        i.contoIncasso = rs[QStringLiteral("ContoIncasso")].Testo();
        i.importo = rs[QStringLiteral("Importo")].Importo();
        incassi << i;
    }
    return incassi;
}

// Works on a list already read, without a query; Incassato gets the same total from the database.
Currency ArchivioIncassi::Somma(const QList<Incasso> &incassi)
{
    Currency somma;
    for (const Incasso &i : incassi)
        somma += i.importo;
    return somma;
}

Currency ArchivioIncassi::Incassato(qint32 idFatturaEmessa)
{
    // SUM over no rows is null in SQL, hence the IFNULL. The total is read as an integer and
    // handed to daGrezzo as Currency's raw value, with no conversion through floating point.
    return Currency::daGrezzo(
        m_c->Valore(QStringLiteral("SELECT IFNULL(SUM(Importo), 0) FROM Incassi WHERE IDFatturaEmessa = ?"),
                    {idFatturaEmessa})
            .toLongLong());
}

Currency ArchivioIncassi::Saldo(qint32 idFatturaEmessa)
{
    // The sign counts here: an invoice of 100 with 60 collected leaves 40, while a credit note of
    // 100 with nothing collected leaves -100. A missing document counts as 0, so the result is
    // then minus whatever is collected under its ID.
    const std::optional<DocumentoIncassi> d = Documento(idFatturaEmessa);
    return (d ? d->ImportoFirmato() : Currency()) - Incassato(idFatturaEmessa);
}

qint32 ArchivioIncassi::Salva(const Incasso &incasso, std::optional<bool> partitaChiusa, const QDateTime &adesso,
                              bool *chiusa)
{
    // Opened before the document is looked up, so that the check and the write belong to the same
    // transaction.
    tg::Transazione t(m_c);
    if (!Documento(incasso.idFatturaEmessa))
        rifiuta(MessaggioDocumentoInesistente);
    // Works on a copy, as the caller's object must keep its own dataSistema.
    Incasso i = incasso;
    i.dataSistema = adesso;
    // Three cases from one optional: no value lets the balance decide, true closes the item and
    // false keeps it open whatever the balance.
    const ChiusuraPartita regola = !partitaChiusa   ? ChiusuraPartita::DalResiduo
                                   : *partitaChiusa ? ChiusuraPartita::Chiusa
                                                    : ChiusuraPartita::Aperta;
    const IncassoRegistrato r = ScritturaIncassi(*m_c).Registra(i, regola);
    // An id of 0 means that the collection to change was not found. The test must stay before the
    // commit.
    if (r.id == 0)
        rifiuta(MessaggioIncassoInesistente);
    t.commit();
    // Written only after the commit, so a refused save leaves the caller's variable as it was.
    if (chiusa)
        *chiusa = r.partitaChiusa.value_or(false);
    return r.id;
}

bool ArchivioIncassi::Elimina(qint32 idIncasso, qint32 idFatturaEmessa)
{
    tg::Transazione t(m_c);
    // Unlike Salva, it doesn't look up the document first. When ScritturaIncassi reports no item
    // state, the result is false.
    const bool chiusa =
        ScritturaIncassi(*m_c).Elimina(idIncasso, idFatturaEmessa, ChiusuraPartita::DalResiduo).value_or(false);
    t.commit();
    return chiusa;
}

std::optional<BloccoCliente> ArchivioIncassi::Blocco(qint32 idFatturaEmessa)
{
    // A customer may have several rows, and the lowest ID is the one returned. Both joins are
    // inner: a document whose customer is not in Rubrica gives no block.
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT RubricaVarie.ID, RubricaVarie.Note FROM RubricaVarie "
                                    "JOIN Rubrica ON Rubrica.ID = RubricaVarie.IDRubrica "
                                    "JOIN FattureEmesse ON FattureEmesse.codRubrica = Rubrica.Codice "
                                    "WHERE FattureEmesse.ID = ? ORDER BY RubricaVarie.ID LIMIT 1"),
                     {idFatturaEmessa}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return BloccoCliente{.id = qint32(intero(rs[0])), .note = rs[1].Testo()};
}

void ArchivioIncassi::Sblocca(qint32 idRubricaVarie)
{
    // Removes a single row by its own ID, the one in BloccoCliente::id. If the customer has
    // others, Blocco finds the next one afterwards.
    m_c->Esegui(QStringLiteral("DELETE FROM RubricaVarie WHERE ID = ?"), {idRubricaVarie});
}

AddebitiInSospeso ArchivioIncassi::Addebiti(qint32 idFatturaEmessa)
{
    AddebitiInSospeso a;
    // The LEFT JOIN keeps the document's row even when its customer is not in Rubrica, so the
    // charges can still be counted by code.
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT FattureEmesse.codRubrica, Rubrica.RagioneSociale FROM FattureEmesse "
                                    "LEFT JOIN Rubrica ON Rubrica.Codice = FattureEmesse.codRubrica "
                                    "WHERE FattureEmesse.ID = ?"),
                     {idFatturaEmessa}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return a;
    a.codRubrica = intero(rs[0]);
    a.ragioneSociale = rs[1].Testo();
    // A charge counts as not yet invoiced when its IDFatturaEmessa is either null or 0.
    a.conteggio = m_c->Valore(QStringLiteral("SELECT COUNT(*) FROM ImportiDaFatturare "
                                             "WHERE IFNULL(IDFatturaEmessa, 0) = 0 AND codRubrica = ?"),
                              {a.codRubrica})
                      .toInt();
    return a;
}
