/*
 * Lists collections, each joined to the document it pays and to that document's customer. The
 * filter is turned into SQL conditions and bound values side by side, then each row is copied into
 * a flat record. A collection stays in the list even when its document or customer no longer
 * exists, so the document's fields are filled only after checking that the join found one.
 */
#include "collections/SelezioneElencoIncassi.h"

#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"

namespace tg = tqGestioneTabelle;

SelezioneElencoIncassi::SelezioneElencoIncassi(std::shared_ptr<tg::Connessione> connessione)
    : m_c(std::move(connessione))
{
}

std::optional<std::pair<QDate, QDate>> SelezioneElencoIncassi::DateProposte()
{
    return ElencoPeriodo::Estremi(m_c, QStringLiteral("Incassi"), QStringLiteral("DataIncasso"));
}

QList<IncassoElenco> SelezioneElencoIncassi::Leggi(const FiltroElencoIncassi &filtro)
{
    const ElencoPeriodo::CodeNumero code = ElencoPeriodo::LeggiCode(m_c);
    // Both joins are LEFT so that no collection is lost; WHERE 1 = 1 gives the optional conditions
    // something to follow with AND.
    QString sql = QStringLiteral(
        "SELECT I.ID AS ID, I.DataIncasso AS DataIncasso, I.Importo AS Importo, I.TipoIncasso AS TipoIncasso, "
        "I.ContoIncasso AS ContoIncasso, F.ID AS IDFattura, F.NumeroDocumento AS NumeroDocumento, "
        "F.DataDocumento AS DataDocumento, F.SegnoMovimento AS SegnoMovimento, F.Sezionale AS Sezionale, "
        "F.codRubrica AS codRubrica, R.RagioneSociale AS RagioneSociale "
        "FROM (Incassi AS I LEFT JOIN FattureEmesse AS F ON I.IDFatturaEmessa = F.ID) "
        "LEFT JOIN Rubrica AS R ON F.codRubrica = R.Codice WHERE 1 = 1");
    QVariantList parametri;
    ElencoPeriodo::Condizione(QStringLiteral("I.DataIncasso"), filtro.periodo, sql, parametri);
    // Placeholders are positional: the type's value must be appended after those of the period, in
    // the order of the SQL text.
    if (filtro.tipo) {
        sql += QStringLiteral(" AND I.TipoIncasso = ?");
        parametri << *filtro.tipo;
    }
    // I.ID comes last to give collections that tie on the other keys a fixed order.
    sql += QStringLiteral(" ORDER BY I.DataIncasso, F.codRubrica, F.DataDocumento, F.NumeroDocumento, I.ID");

    QList<IncassoElenco> righe;
    tg::Recordset rs(m_c, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        IncassoElenco r;
        r.id = qint32(rs[QStringLiteral("ID")].Intero());
        r.dataIncasso = rs[QStringLiteral("DataIncasso")].Data();
        // Not multiplied by SegnoMovimento: a collection already carries its own sign.
        r.importo = rs[QStringLiteral("Importo")].Importo();
        r.tipo = int(rs[QStringLiteral("TipoIncasso")].Intero());
        r.conto = rs[QStringLiteral("ContoIncasso")].Testo();
        // F.ID is null only when the join found no document.
        r.documento = !rs[QStringLiteral("IDFattura")].IsNull();
        if (r.documento) {
            // The sign takes part in choosing the suffix; a null one counts as an invoice.
            const qint16 segno = rs[QStringLiteral("SegnoMovimento")].IsNull()
                                     ? qint16(1)
                                     : qint16(rs[QStringLiteral("SegnoMovimento")].Intero());
            // Number 12 with the suffix " A" reads "12 A".
            r.numero = QString::number(rs[QStringLiteral("NumeroDocumento")].Intero()) +
                       code.Di(int(rs[QStringLiteral("Sezionale")].Intero()), segno);
            r.dataDocumento = rs[QStringLiteral("DataDocumento")].Data();
            r.codRubrica = rs[QStringLiteral("codRubrica")].Intero();
        }
        r.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        righe.append(r);
    }
    return righe;
}
