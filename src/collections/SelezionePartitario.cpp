/*
 * Reads the customer ledger and words its texts. The filter becomes one query over the issued
 * documents, ordered by customer code, whose rows are folded into one block per customer; only
 * then is each block completed with its header data, so a customer that no longer exists still
 * appears with its documents. Document amounts are signed as they are read and collections are
 * taken as stored, which lets the residual be a simple difference for invoices and credit notes
 * alike. The text methods work on the filled records alone and never query the database.
 */
#include "collections/SelezionePartitario.h"

#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "database/CodicePagamento.h"

#include <QStringList>

namespace tg = tqGestioneTabelle;

namespace Partitario {

// The position of each text must match the numeric value of its Saldo entry, 0 to 2.
QStringList Opzioni()
{
    return {QStringLiteral("Tutti i documenti"), QStringLiteral("Solo i documenti saldati"),
            QStringLiteral("Solo i documenti non saldati")};
}

QString MessaggioNessuno(Saldo saldo)
{
    // Each variant carries its own blanks on both sides, so the default is a single blank and not
    // an empty text.
    QString parola = QStringLiteral(" ");
    if (saldo == Saldo::Saldati)
        parola = QStringLiteral(" saldato ");
    else if (saldo == Saldo::NonSaldati)
        parola = QStringLiteral(" non saldato ");
    return QStringLiteral("Nessuna documento") + parola + QStringLiteral("in elenco!");
}

} // namespace Partitario

QString DocumentoPartitario::Descrizione() const
{
    return QStringLiteral("Documento n. ") + QString::number(numero) + coda + QStringLiteral(" del ") +
           data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString ClientePartitario::Intestazione() const
{
    return ragioneSociale + QStringLiteral(" (") + QString::number(codice) + QStringLiteral(")");
}

QString ClientePartitario::Indirizzo() const
{
    // With no branch the text is " - " and one more blank, which the final trim reduces to "-".
    QString t = indirizzo + QStringLiteral(" - ") + cap + QLatin1Char(' ') + comune;
    if (!provincia.isEmpty())
        t += QStringLiteral(" (") + provincia + QLatin1Char(')');
    return t.trimmed();
}

QString ClientePartitario::DatiFiscali() const
{
    const auto parte = [](const QString &prefisso, const QString &valore) {
        return valore.isEmpty() ? QString() : prefisso + valore;
    };
    // Empty parts still take part in the join, so their separators remain: a phone and a VAT
    // number alone are set apart by five blanks, three from the join and two from the prefix. The
    // trim removes what an empty first or last part leaves at the ends.
    return QStringList{parte(QStringLiteral("Tel."), telefono), parte(QStringLiteral("  Fax. "), fax),
                       parte(QStringLiteral("  C.F. "), codiceFiscale), parte(QStringLiteral("  P.I. "), partitaIva)}
        .join(QLatin1Char(' '))
        .trimmed();
}

namespace {

// The number suffixes set in DatiStudio, read once per Leggi and handed to CodaNumero for each
// document.
struct Code
{
    QString coda, coda2, coda3;
};

Code LeggiCode(const std::shared_ptr<tg::Connessione> &c)
{
    tg::Recordset rs(c, QStringLiteral("SELECT Coda, Coda2, Coda3 FROM DatiStudio ORDER BY rowid LIMIT 1"), {},
                     tg::adOpenStatic, tg::adLockReadOnly);
    // Without a DatiStudio row all three suffixes are empty.
    if (rs.Eof())
        return {};
    return {rs[QStringLiteral("Coda")].Testo(), rs[QStringLiteral("Coda2")].Testo(),
            rs[QStringLiteral("Coda3")].Testo()};
}

// The customer's header: its first branch (lowest TipoSede, the first
// written among equals), or empty branch fields when it has none.
void LeggiCliente(const std::shared_ptr<tg::Connessione> &c, ClientePartitario &cliente)
{
    // The subquery picks a single branch, so the join cannot multiply the customer's row, and
    // being a LEFT JOIN it keeps a customer that has none. If several customers hold the same
    // code, the lowest ID is taken.
    tg::Recordset rs(c,
                     QStringLiteral("SELECT Rubrica.RagioneSociale, Rubrica.CodiceFiscale, Rubrica.PartitaIva, "
                                    "RubricaSedi.Indirizzo, RubricaSedi.CAP, RubricaSedi.Comune, "
                                    "RubricaSedi.Provincia, RubricaSedi.Telefono, RubricaSedi.Fax "
                                    "FROM Rubrica LEFT JOIN RubricaSedi ON RubricaSedi.rowid = "
                                    "(SELECT S.rowid FROM RubricaSedi AS S WHERE S.IDRubrica = Rubrica.ID "
                                    "ORDER BY S.TipoSede, S.rowid LIMIT 1) "
                                    "WHERE Rubrica.Codice = ? ORDER BY Rubrica.ID LIMIT 1"),
                     {cliente.codice}, tg::adOpenStatic, tg::adLockReadOnly);
    // No customer holds the code: esiste stays false and the header texts stay empty.
    if (rs.Eof())
        return;
    cliente.esiste = true;
    cliente.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
    cliente.codiceFiscale = rs[QStringLiteral("CodiceFiscale")].Testo();
    cliente.partitaIva = rs[QStringLiteral("PartitaIva")].Testo();
    cliente.indirizzo = rs[QStringLiteral("Indirizzo")].Testo();
    cliente.cap = rs[QStringLiteral("CAP")].Testo();
    cliente.comune = rs[QStringLiteral("Comune")].Testo();
    cliente.provincia = rs[QStringLiteral("Provincia")].Testo();
    cliente.telefono = rs[QStringLiteral("Telefono")].Testo();
    cliente.fax = rs[QStringLiteral("Fax")].Testo();
}

} // namespace

SelezionePartitario::SelezionePartitario(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<std::pair<QDate, QDate>> SelezionePartitario::DateProposte() const
{
    // The order is joined to the SQL text, so it must be a fixed literal, as in both calls below.
    const auto data = [this](const QString &ordine) -> QDate {
        tg::Recordset rs(m_connessione,
                         QStringLiteral("SELECT DataDocumento FROM FattureEmesse WHERE Sezionale < 6 "
                                        "AND DataDocumento IS NOT NULL ORDER BY ") +
                             ordine + QStringLiteral(" LIMIT 1"),
                         {}, tg::adOpenStatic, tg::adLockReadOnly);
        return rs.Eof() ? QDate() : rs[QStringLiteral("DataDocumento")].Data();
    };
    const QDate prima = data(QStringLiteral("DataDocumento, NumeroDocumento, ID"));
    if (!prima.isValid())
        return std::nullopt;
    // Exactly the reverse of the first order, so that LIMIT 1 gives the last document.
    return std::make_pair(prima, data(QStringLiteral("DataDocumento DESC, NumeroDocumento DESC, ID DESC")));
}

QList<ClientePartitario> SelezionePartitario::Leggi(const FiltroPartitario &filtro) const
{
    QString sql = QStringLiteral(
        "SELECT F.ID, F.codRubrica, F.NumeroDocumento, F.DataDocumento, F.Importo, F.SegnoMovimento, F.Sezionale, "
        "(SELECT IFNULL(SUM(I.Importo), 0) FROM Incassi AS I WHERE I.IDFatturaEmessa = F.ID) AS Incassato "
        "FROM FattureEmesse AS F WHERE F.Sezionale < 6 AND F.DataDocumento >= ?");
    QVariantList parametri{filtro.dal.toString(Qt::ISODate)};
    if (filtro.al.isValid()) {
        // A date stored with a time of day falls within its day.
        sql += QStringLiteral(" AND F.DataDocumento < ?");
        // With al 31/03/2024 the bound is "2024-04-01", excluded, so "2024-03-31T15:00:00" is
        // kept.
        parametri << filtro.al.addDays(1).toString(Qt::ISODate);
    }
    // The closed flag decides, not a residual of zero. A null flag fails the first condition and
    // meets the second, so each document falls under exactly one of the two choices.
    if (filtro.saldo == Partitario::Saldo::Saldati)
        sql += QStringLiteral(" AND F.PartitaChiusa <> 0");
    else if (filtro.saldo == Partitario::Saldo::NonSaldati)
        sql += QStringLiteral(" AND IFNULL(F.PartitaChiusa, 0) = 0");
    if (filtro.cliente) {
        sql += QStringLiteral(" AND F.codRubrica = ?");
        parametri << *filtro.cliente;
    }
    // The code must lead the order: the loop below opens a new block whenever it changes, and
    // scattered rows would split a customer into several blocks.
    sql += QStringLiteral(" ORDER BY F.codRubrica, F.DataDocumento, F.NumeroDocumento, F.ID");

    const Code code = LeggiCode(m_connessione);
    QList<ClientePartitario> clienti;
    {
        tg::Recordset rs(m_connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint64 codice = rs[QStringLiteral("codRubrica")].Intero();
            if (clienti.isEmpty() || clienti.constLast().codice != codice) {
                ClientePartitario c;
                c.codice = codice;
                clienti.append(c);
            }
            DocumentoPartitario d;
            d.id = qint32(rs[QStringLiteral("ID")].Intero());
            d.numero = rs[QStringLiteral("NumeroDocumento")].Intero();
            // A credit note is -1; anything else counts as an invoice.
            const qint16 segno = rs[QStringLiteral("SegnoMovimento")].Intero() < 0 ? -1 : 1;
            d.coda = mDittaInLinea::CodaNumero(int(rs[QStringLiteral("Sezionale")].Intero()), segno, code.coda,
                                               code.coda2, code.coda3);
            d.data = rs[QStringLiteral("DataDocumento")].Data();
            // A credit note stored as 100 becomes -100; with collections of -100 its residual is
            // 0.
            d.importo = rs[QStringLiteral("Importo")].Importo() * segno;
            d.incassato = Currency::daGrezzo(rs[QStringLiteral("Incassato")].Value().toLongLong());
            clienti.last().documenti.append(d);
        }
    }
    // Runs after the document recordset has gone out of scope, with one header query per customer
    // rather than one per document.
    for (ClientePartitario &c : clienti)
        LeggiCliente(m_connessione, c);
    return clienti;
}
