/*
 * Builds the register of documents that had collections in a period. Leggi sums the collections
 * per document in a subquery, joins the document and its customer to each sum, and copies the rows
 * into a list in the order the query gives. The document's own amounts are multiplied by its
 * movement sign on the way, while the collected sum stays as stored. DateProposte reads the
 * extremes of the same collection date that Leggi filters on.
 */
#include "collections/SelezioneRegistroIncassati.h"

#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"

namespace tg = tqGestioneTabelle;

SelezioneRegistroIncassati::SelezioneRegistroIncassati(std::shared_ptr<tg::Connessione> connessione)
    : m_c(std::move(connessione))
{
}

std::optional<std::pair<QDate, QDate>> SelezioneRegistroIncassati::DateProposte()
{
    return ElencoPeriodo::Estremi(m_c, QStringLiteral("Incassi"), QStringLiteral("DataIncasso"));
}

QList<DocumentoIncassato> SelezioneRegistroIncassati::Leggi(const FiltroRegistroIncassati &filtro)
{
    const ElencoPeriodo::CodeNumero code = ElencoPeriodo::LeggiCode(m_c);
    QString periodo;
    QVariantList parametri;
    // The condition goes inside the subquery, after WHERE 1 = 1, so Incassato counts only the
    // period's collections and documents without any do not appear.
    ElencoPeriodo::Condizione(QStringLiteral("DataIncasso"), filtro.periodo, periodo, parametri);
    // The collections of the period summed per document, then the document
    // and its customer (either may be gone).
    QString sql =
        QStringLiteral(
            "SELECT a1.IDFatturaEmessa AS IDFatturaEmessa, a1.Incassato AS Incassato, F.ID AS ID, "
            "F.NumeroDocumento AS NumeroDocumento, F.DataDocumento AS DataDocumento, F.Sezionale AS Sezionale, "
            "F.SegnoMovimento AS SegnoMovimento, F.Imponibile AS Imponibile, F.Iva AS Iva, "
            "F.TotaleAltriAddebiti AS TotaleAltriAddebiti, F.RitenutaAcconto AS RitenutaAcconto, F.Importo AS Importo, "
            "F.codRubrica AS codRubrica, R.RagioneSociale AS RagioneSociale "
            "FROM (SELECT IDFatturaEmessa, IFNULL(SUM(Importo), 0) AS Incassato FROM Incassi WHERE 1 = 1") +
        periodo +
        QStringLiteral(" GROUP BY IDFatturaEmessa) AS a1 "
                       "LEFT JOIN FattureEmesse AS F ON a1.IDFatturaEmessa = F.ID "
                       "LEFT JOIN Rubrica AS R ON F.codRubrica = R.Codice ORDER BY ");
    // The document id closes both orders, so documents with equal date and number keep a fixed
    // order; the customer code keeps two customers of the same name apart.
    sql +=
        filtro.perCliente
            ? QStringLiteral("R.RagioneSociale COLLATE ALFABETICO, F.codRubrica, F.DataDocumento, F.NumeroDocumento, "
                             "a1.IDFatturaEmessa")
            : QStringLiteral("F.DataDocumento, F.NumeroDocumento, a1.IDFatturaEmessa");

    QList<DocumentoIncassato> righe;
    tg::Recordset rs(m_c, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        DocumentoIncassato d;
        d.id = qint32(rs[QStringLiteral("IDFatturaEmessa")].Intero());
        d.incassato = Currency::daGrezzo(rs[QStringLiteral("Incassato")].Value().toLongLong());
        // F.ID is null when the join found no document: the number stays empty and the amounts
        // zero, but id and incassato are kept, so a collected 50 gives a Differenza of -50.
        if (!rs[QStringLiteral("ID")].IsNull()) {
            // A missing sign counts as 1. With -1, a stored Importo of 100 becomes a totale of
            // -100.
            const qint16 segno = rs[QStringLiteral("SegnoMovimento")].IsNull()
                                     ? qint16(1)
                                     : qint16(rs[QStringLiteral("SegnoMovimento")].Intero());
            d.numero = QString::number(rs[QStringLiteral("NumeroDocumento")].Intero()) +
                       code.Di(int(rs[QStringLiteral("Sezionale")].Intero()), segno);
            d.data = rs[QStringLiteral("DataDocumento")].Data();
            d.codRubrica = rs[QStringLiteral("codRubrica")].Intero();
            const qint64 s = segno;
            d.imponibile = rs[QStringLiteral("Imponibile")].Importo() * s;
            d.iva = rs[QStringLiteral("Iva")].Importo() * s;
            d.altriAddebiti = rs[QStringLiteral("TotaleAltriAddebiti")].Importo() * s;
            d.ritenuta = rs[QStringLiteral("RitenutaAcconto")].Importo() * s;
            d.totale = rs[QStringLiteral("Importo")].Importo() * s;
        }
        d.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        righe.append(d);
    }
    return righe;
}
