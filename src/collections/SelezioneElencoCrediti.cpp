/*
 * Builds the list of what customers still owe from the issued documents of the series below 6. One
 * query reads the documents already sorted by customer, a single pass folds adjacent rows into one
 * block per customer, and a second pass adds town, telephone and billing block from the
 * address-book tables. Amounts take the document's sign as they are read, so residuals and
 * balances need no further case for credit notes.
 */
#include "collections/SelezioneElencoCrediti.h"

#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"

namespace tg = tqGestioneTabelle;

// Sums the residuals, so credit notes lower the balance: an invoice of 100 with 40 collected and a
// credit note of -30 with nothing collected give 60 - 30 = 30.
Currency ClienteCrediti::Saldo() const
{
    Currency saldo;
    for (const DocumentoCredito &d : documenti)
        saldo += d.Residuo();
    return saldo;
}

SelezioneElencoCrediti::SelezioneElencoCrediti(std::shared_ptr<tg::Connessione> connessione)
    : m_c(std::move(connessione))
{
}

std::optional<std::pair<QDate, QDate>> SelezioneElencoCrediti::DateProposte()
{
    // The same Sezionale limit as in Leggi, so that the proposed range comes from documents of the
    // series the list reads.
    return ElencoPeriodo::Estremi(m_c, QStringLiteral("FattureEmesse"), QStringLiteral("DataDocumento"),
                                  QStringLiteral("Sezionale < 6"));
}

QList<ClienteCrediti> SelezioneElencoCrediti::Leggi(const FiltroElencoCrediti &filtro)
{
    const ElencoPeriodo::CodeNumero code = ElencoPeriodo::LeggiCode(m_c);
    // One row per document: its collections summed apart, so that a document
    // with several collections counts its amount once.
    QString sql = QStringLiteral(
        "SELECT F.ID AS ID, F.NumeroDocumento AS NumeroDocumento, F.DataDocumento AS DataDocumento, "
        "F.Sezionale AS Sezionale, F.SegnoMovimento AS SegnoMovimento, F.Importo AS Importo, "
        "F.codRubrica AS codRubrica, R.ID AS IDRubrica, R.RagioneSociale AS RagioneSociale, "
        "(SELECT IFNULL(SUM(I.Importo), 0) FROM Incassi AS I WHERE I.IDFatturaEmessa = F.ID) AS Incassato "
        "FROM FattureEmesse AS F LEFT JOIN Rubrica AS R ON F.codRubrica = R.Codice WHERE F.Sezionale < 6");
    // A null PartitaChiusa counts as open.
    if (!filtro.partiteChiuse)
        sql += QStringLiteral(" AND IFNULL(F.PartitaChiusa, 0) = 0");
    QVariantList parametri;
    ElencoPeriodo::Condizione(QStringLiteral("F.DataDocumento"), filtro.periodo, sql, parametri);
    // The grouping below relies on this order: codRubrica right after the name keeps a customer's
    // rows adjacent even when two customers share a name.
    sql += QStringLiteral(
        " ORDER BY R.RagioneSociale COLLATE ALFABETICO, F.codRubrica, F.DataDocumento, F.NumeroDocumento, F.ID");

    QList<ClienteCrediti> clienti;
    // Runs parallel to clienti, index by index: the Rubrica ID that keys the address tables, or 0
    // where the LEFT JOIN found no customer.
    QList<qint64> idRubrica;
    {
        tg::Recordset rs(m_c, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint64 codice = rs[QStringLiteral("codRubrica")].Intero();
            // A change of code opens a new block; the isEmpty test must come first, because last()
            // needs an element.
            if (clienti.isEmpty() || clienti.last().codice != codice) {
                ClienteCrediti c;
                c.codice = codice;
                c.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
                clienti.append(c);
                idRubrica.append(rs[QStringLiteral("IDRubrica")].IsNull() ? 0
                                                                          : rs[QStringLiteral("IDRubrica")].Intero());
            }
            DocumentoCredito d;
            d.id = qint32(rs[QStringLiteral("ID")].Intero());
            d.numero = qint32(rs[QStringLiteral("NumeroDocumento")].Intero());
            const qint16 segno = rs[QStringLiteral("SegnoMovimento")].IsNull()
                                     ? qint16(1)
                                     : qint16(rs[QStringLiteral("SegnoMovimento")].Intero());
            d.coda = code.Di(int(rs[QStringLiteral("Sezionale")].Intero()), segno);
            d.data = rs[QStringLiteral("DataDocumento")].Data();
            // The stored amount is unsigned here: 100 with sign -1 becomes -100, and collections
            // of -40 then leave a residual of -60.
            d.importo = rs[QStringLiteral("Importo")].Importo() * segno;
            // SUM yields the raw stored units, so the total goes through daGrezzo rather than
            // being converted as a decimal amount.
            d.incassato = Currency::daGrezzo(rs[QStringLiteral("Incassato")].Value().toLongLong());
            clienti.last().documenti.append(d);
        }
    }
    for (qsizetype i = 0; i < clienti.size(); ++i)
        if (idRubrica.at(i) != 0)
            leggiCliente(clienti[i], idRubrica.at(i));
    return clienti;
}

// The town and telephone of the customer's address of the lowest TipoSede, and its block.
void SelezioneElencoCrediti::leggiCliente(ClienteCrediti &cliente, qint64 idRubrica)
{
    {
        tg::Recordset rs(m_c,
                         QStringLiteral("SELECT Comune, Telefono FROM RubricaSedi WHERE IDRubrica = ? "
                                        "ORDER BY TipoSede, rowid LIMIT 1"),
                         {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
        // A customer without an address keeps both texts empty.
        if (!rs.Eof()) {
            cliente.comune = rs[QStringLiteral("Comune")].Testo();
            cliente.telefono = rs[QStringLiteral("Telefono")].Testo();
        }
    }
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT COUNT(*) AS Blocchi FROM RubricaVarie WHERE IDRubrica = ? "
                                    "AND IFNULL(BloccaFatturazione, 0) <> 0"),
                     {idRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    // One blocking row is enough, however many others the customer has.
    cliente.bloccato = !rs.Eof() && rs[QStringLiteral("Blocchi")].Intero() > 0;
}
