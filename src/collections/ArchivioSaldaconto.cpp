/*
 * Reads a customer's open documents into rows, and writes the ticked rows back as collections.
 * Between the two, the rows are meant to pass through CalcoloSaldaconto, which fills daIncassare;
 * Salva takes that amount as it finds it. The customer comes in as Rubrica.ID, while documents and
 * charges refer to Rubrica.Codice, hence the join in their queries. Sums computed by SQL arrive as
 * raw integers in ten-thousandths and go through somma, whereas plain amount columns are read with
 * Importo().
 */
#include "collections/ArchivioSaldaconto.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "invoicing/ScritturaIncassi.h"

namespace tg = tqGestioneTabelle;

namespace {

qint64 intero(const tg::Campo &c)
{
    return c.IsNull() ? 0 : c.Intero();
}

// Turns the raw result of an SQL sum into money, with null as 0: 1220000 becomes 122.00.
Currency somma(const QVariant &v)
{
    return Currency::daGrezzo(v.isNull() ? 0 : v.toLongLong());
}

} // namespace

ArchivioSaldaconto::ArchivioSaldaconto(std::shared_ptr<tg::Connessione> connessione) : m_c(std::move(connessione)) {}

std::vector<RigaSaldaconto> ArchivioSaldaconto::DocumentiAperti(qint32 idRubrica)
{
    // A null PartitaChiusa counts as open. The collected sum is a subquery for each document, so a
    // document without collections stays in the list with 0. The order by date and number matters
    // beyond display: CalcoloSaldaconto::Distribuisci fills the rows from the first and empties
    // them from the last.
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT FattureEmesse.ID, FattureEmesse.DataDocumento, "
                                    "FattureEmesse.NumeroDocumento, FattureEmesse.Importo, "
                                    "FattureEmesse.SegnoMovimento, "
                                    "(SELECT IFNULL(SUM(Incassi.Importo), 0) FROM Incassi "
                                    "WHERE Incassi.IDFatturaEmessa = FattureEmesse.ID) AS Incassato "
                                    "FROM FattureEmesse JOIN Rubrica ON FattureEmesse.codRubrica = Rubrica.Codice "
                                    "WHERE NOT IFNULL(FattureEmesse.PartitaChiusa, 0) AND Rubrica.ID = ? "
                                    "ORDER BY FattureEmesse.DataDocumento, FattureEmesse.NumeroDocumento"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    std::vector<RigaSaldaconto> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaSaldaconto r;
        r.id = qint32(intero(rs[0]));
        r.dataDocumento = rs[1].IsNull() ? QDate() : rs[1].Data();
        r.numeroDocumento = qint32(intero(rs[2]));
        // A document without a sign counts as an invoice.
        r.importo = (rs[3].Importo() * (intero(rs[4]) < 0 ? -1 : 1)).arrotondato(2);
        // Collections already carry their document's sign, so no sign is applied here: a credit
        // note of 122.00 has importo -122.00 and, with 22.00 settled, incassato -22.00. Rounding
        // both to the cent lets Chiude compare them for exact equality.
        r.incassato = somma(rs[5].Value()).arrotondato(2);
        righe.push_back(r);
    }
    return righe;
}

std::optional<BloccoCliente> ArchivioSaldaconto::Blocco(qint32 idRubrica)
{
    // With several rows for the customer the lowest ID wins, so the same block is found at each
    // call until it is deleted.
    tg::Recordset rs(m_c, QStringLiteral("SELECT ID, Note FROM RubricaVarie WHERE IDRubrica = ? ORDER BY ID LIMIT 1"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return BloccoCliente{.id = qint32(intero(rs[0])), .note = rs[1].Testo()};
}

// Takes the ID of the RubricaVarie row, as found in BloccoCliente::id, not the customer's. Just
// that row goes: if the customer has another, the next Blocco returns it.
void ArchivioSaldaconto::Sblocca(qint32 idRubricaVarie)
{
    m_c->Esegui(QStringLiteral("DELETE FROM RubricaVarie WHERE ID = ?"), {idRubricaVarie});
}

AddebitiInSospeso ArchivioSaldaconto::Addebiti(qint32 idRubrica)
{
    AddebitiInSospeso a;
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT ImportiDaFatturare.codRubrica, Rubrica.RagioneSociale "
                                    "FROM ImportiDaFatturare JOIN Rubrica ON Rubrica.Codice = "
                                    "ImportiDaFatturare.codRubrica "
                                    "WHERE IFNULL(ImportiDaFatturare.IDFatturaEmessa, 0) = 0 AND Rubrica.ID = ? "
                                    "ORDER BY ImportiDaFatturare.ID"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return a;
    // Code and name are taken from the first row, before the loop moves on; they are the same on
    // all rows because the query is limited to one Rubrica.ID. The loop starts on that same row,
    // so it is counted too.
    a.codRubrica = intero(rs[0]);
    a.ragioneSociale = rs[1].Testo();
    for (; !rs.Eof(); rs.MoveNext())
        ++a.conteggio;
    return a;
}

void ArchivioSaldaconto::Salva(const std::vector<RigaSaldaconto> &righe, const IncassoSaldaconto &incasso)
{
    // Opened before the first check, so that a refusal at the third ticked row also undoes the
    // collections written for the first two. Only the commit after the loop makes them last.
    tg::Transazione t(m_c);
    ScritturaIncassi scrittura(*m_c);
    for (const RigaSaldaconto &r : righe) {
        if (!r.spuntata)
            continue;
        // The rows were read earlier, so a document may have been deleted in the meantime; without
        // this check a collection could be written for a document that no longer exists.
        if (m_c->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse WHERE ID = ?"), {r.id}).toInt() == 0)
            throw Errore(ArchivioIncassi::Rifiutata, ArchivioIncassi::MessaggioDocumentoInesistente,
                         QStringLiteral("ArchivioSaldaconto"));
        Incasso i;
        i.idFatturaEmessa = r.id;
        i.dataIncasso = incasso.dataIncasso;
        i.importo = r.daIncassare;
        i.contoIncasso = incasso.contoIncasso;
        i.dataSistema = incasso.dataSistema;
        i.note = CalcoloSaldaconto::Nota(r, incasso.tipoIncasso);
        i.tipoIncasso = incasso.tipoIncasso;
        // With importo 100.00 and incassato 40.00, a daIncassare of 60.00 closes the document,
        // while 50.00 leaves its state alone. A ticked row of amount 0 with nothing collected also
        // closes, by way of a collection of 0.
        scrittura.Registra(i, r.Chiude() ? ChiusuraPartita::Chiusa : ChiusuraPartita::Invariata);
    }
    t.commit();
}

SaldoCliente ArchivioSaldaconto::Saldo(qint32 idRubrica)
{
    SaldoCliente s;
    s.blocco = Blocco(idRubrica);
    // Asked separately from the balance, which cannot tell: an open invoice of 50.00 and an open
    // credit note of 50.00 give a balance of 0 with two items still open.
    s.documentiAperti =
        m_c->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse JOIN Rubrica ON "
                                   "FattureEmesse.codRubrica = Rubrica.Codice "
                                   "WHERE NOT IFNULL(FattureEmesse.PartitaChiusa, 0) AND Rubrica.ID = ?"),
                    {idRubrica})
            .toInt() > 0;
    // SUM over no rows is null, and that null is what marks a customer without documents. The
    // IFNULL sits inside the sum for this reason: around it, it would turn "no documents" into a
    // balance of 0.
    const QVariant fatturato =
        m_c->Valore(QStringLiteral("SELECT SUM(IFNULL(FattureEmesse.Importo * FattureEmesse.SegnoMovimento, 0)) "
                                   "FROM FattureEmesse JOIN Rubrica ON FattureEmesse.codRubrica = Rubrica.Codice "
                                   "WHERE Rubrica.ID = ?"),
                    {idRubrica});
    // A customer without documents has no sum at all.
    if (!fatturato.isNull())
        s.saldo = somma(fatturato) -
                  somma(m_c->Valore(QStringLiteral("SELECT IFNULL(SUM(Incassi.Importo), 0) FROM Incassi "
                                                   "JOIN FattureEmesse ON FattureEmesse.ID = Incassi.IDFatturaEmessa "
                                                   "JOIN Rubrica ON FattureEmesse.codRubrica = Rubrica.Codice "
                                                   "WHERE Rubrica.ID = ?"),
                                    {idRubrica}));

    // Pro-formas are listed on their own and do not enter s.saldo, which is made of issued
    // documents and their collections.
    tg::Recordset pf(m_c,
                     QStringLiteral("SELECT FattureProForma.DataDocumento, FattureProForma.NumeroDocumento, "
                                    "FattureProForma.Importo FROM FattureProForma JOIN Rubrica ON "
                                    "FattureProForma.codRubrica = Rubrica.Codice "
                                    "WHERE Rubrica.ID = ? AND FattureProForma.PartitaChiusa = 0 "
                                    "ORDER BY FattureProForma.ID"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !pf.Eof(); pf.MoveNext())
        s.proForma.push_back({.dataDocumento = pf[0].IsNull() ? QDate() : pf[0].Data(),
                              .numeroDocumento = qint32(intero(pf[1])),
                              .importo = pf[2].Importo()});

    // Narrower than Addebiti: a charge already on a pro-forma is left out here, so that it does
    // not appear beside the pro-forma that contains it.
    tg::Recordset ad(m_c,
                     QStringLiteral("SELECT ImportiDaFatturare.RigaInFattura, ImportiDaFatturare.Importo "
                                    "FROM ImportiDaFatturare JOIN Rubrica ON "
                                    "ImportiDaFatturare.codRubrica = Rubrica.Codice WHERE Rubrica.ID = ? "
                                    "AND IFNULL(ImportiDaFatturare.IDFatturaEmessa, 0) = 0 "
                                    "AND IFNULL(ImportiDaFatturare.IDFatturaProForma, 0) = 0 "
                                    "ORDER BY ImportiDaFatturare.ID"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !ad.Eof(); ad.MoveNext())
        s.addebiti.push_back({.rigaInFattura = ad[0].Testo(), .importo = ad[1].Importo()});
    return s;
}
