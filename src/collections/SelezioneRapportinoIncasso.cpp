/*
 * Reads collections for a report, either those of one document or those of a period with an
 * optional range of customer codes. Both entry points build only the condition, the order and the
 * bound values; they share the column list and the reading loop. Besides the rows, the loop
 * gathers an overall residual for each customer it meets, worked out from all that customer's
 * documents and collections whatever the filter is. The two differ in the sign of the document's
 * amount, which is applied for one document but not for a period.
 */
#include "collections/SelezioneRapportinoIncasso.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

namespace SelezioneRapportinoIncasso {

namespace {

// Ends with a blank, so the callers can append their WHERE directly. The LEFT JOINs keep a
// collection whose document or customer is gone.
QString colonne()
{
    return QStringLiteral("SELECT Incassi.ID, Incassi.DataIncasso, Incassi.Importo, ") +
           QStringLiteral("FattureEmesse.Importo AS ImportoFattura, FattureEmesse.SegnoMovimento, "
                          "FattureEmesse.ID AS IDDocumento, FattureEmesse.PartitaChiusa, "
                          "FattureEmesse.DataDocumento, FattureEmesse.NumeroDocumento, Incassi.TipoIncasso, "
                          "Incassi.DataSistema, FattureEmesse.codRubrica, Rubrica.RagioneSociale "
                          "FROM (Incassi LEFT JOIN FattureEmesse ON Incassi.IDFatturaEmessa = FattureEmesse.ID) "
                          "LEFT JOIN Rubrica ON FattureEmesse.codRubrica = Rubrica.Codice ");
}

// firmato: the document's amount with its sign (a document without a sign counts as an invoice).
SelezioneRapportino leggi(const std::shared_ptr<tg::Connessione> &c, const QString &sql, const QVariantList &p,
                          bool firmato)
{
    SelezioneRapportino s;
    tg::Recordset rs(c, sql, p, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaRapportino r;
        r.id = rs[QStringLiteral("ID")].IsNull() ? 0 : qint32(rs[QStringLiteral("ID")].Intero());
        r.dataIncasso = rs[QStringLiteral("DataIncasso")].IsNull() ? QDate() : rs[QStringLiteral("DataIncasso")].Data();
        r.importo = rs[QStringLiteral("Importo")].Importo();
        r.tipoIncasso =
            rs[QStringLiteral("TipoIncasso")].IsNull() ? 0 : int(rs[QStringLiteral("TipoIncasso")].Intero());
        r.dataSistema =
            rs[QStringLiteral("DataSistema")].IsNull() ? QDateTime() : rs[QStringLiteral("DataSistema")].DataOra();
        // Without a document these fields keep their initial values and codRubrica stays unset, so
        // no residual is worked out for the row.
        if (!rs[QStringLiteral("IDDocumento")].IsNull()) {
            const bool negativo =
                !rs[QStringLiteral("SegnoMovimento")].IsNull() && rs[QStringLiteral("SegnoMovimento")].Intero() < 0;
            // A credit note stored as 100 reads -100 when firmato is set and 100 otherwise.
            r.importoFattura = rs[QStringLiteral("ImportoFattura")].Importo() * (firmato && negativo ? -1 : 1);
            r.partitaChiusa = rs[QStringLiteral("PartitaChiusa")].Booleano();
            r.dataDocumento =
                rs[QStringLiteral("DataDocumento")].IsNull() ? QDate() : rs[QStringLiteral("DataDocumento")].Data();
            r.numeroDocumento = qint32(
                rs[QStringLiteral("NumeroDocumento")].IsNull() ? 0 : rs[QStringLiteral("NumeroDocumento")].Intero());
            if (!rs[QStringLiteral("codRubrica")].IsNull())
                r.codRubrica = rs[QStringLiteral("codRubrica")].Intero();
            r.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        }
        // Computed at the customer's first row only: ten collections of one customer cost two
        // queries, not twenty.
        if (r.codRubrica && !s.residui.contains(*r.codRubrica)) {
            const qint64 cod = *r.codRubrica;
            // Credit notes subtract through their sign: invoices of 100 and 50 and a credit note
            // of 30 give 120. If collections of 60 and -10 were made, the residual is 120 - 50 =
            // 70.
            const Currency fatture = Currency::daGrezzo(
                c->Valore(QStringLiteral("SELECT IFNULL(SUM(Importo * SegnoMovimento), 0) FROM FattureEmesse "
                                         "WHERE codRubrica = ?"),
                          {cod})
                    .toLongLong());
            // Incassi holds no customer code, so the customer is reached through the document.
            const Currency incassi = Currency::daGrezzo(
                c->Valore(QStringLiteral("SELECT IFNULL(SUM(Incassi.Importo), 0) FROM Incassi JOIN FattureEmesse "
                                         "ON FattureEmesse.ID = Incassi.IDFatturaEmessa WHERE "
                                         "FattureEmesse.codRubrica = ?"),
                          {cod})
                    .toLongLong());
            s.residui.insert(cod, fatture - incassi);
        }
        s.righe << r;
    }
    return s;
}

} // namespace

// By collection date, the ID settling ties; the document's amount comes signed.
SelezioneRapportino DelDocumento(const std::shared_ptr<tg::Connessione> &c, qint32 idFatturaEmessa)
{
    return leggi(c,
                 colonne() + QStringLiteral("WHERE Incassi.IDFatturaEmessa = ? "
                                            "ORDER BY Incassi.DataIncasso, Incassi.ID"),
                 {idFatturaEmessa}, true);
}

SelezioneRapportino DelPeriodo(const std::shared_ptr<tg::Connessione> &c, const FiltroRapportino &f)
{
    // The first ten characters are the date without any time of day, so both ends are whole days
    // and the upper one is included.
    QString dove = QStringLiteral("WHERE substr(Incassi.DataIncasso, 1, 10) >= ?");
    QVariantList p{DateItaliane::DataIso(f.da)};
    if (f.a.isValid()) {
        dove += QStringLiteral(" AND substr(Incassi.DataIncasso, 1, 10) <= ?");
        p << DateItaliane::DataIso(f.a);
    }
    // The bounds test Rubrica.Codice, which is null when the customer or the document is gone:
    // setting either one leaves such collections out, while without both they stay in the report.
    if (f.dal) {
        dove += QStringLiteral(" AND Rubrica.Codice >= ?");
        p << *f.dal;
    }
    if (f.al) {
        dove += QStringLiteral(" AND Rubrica.Codice <= ?");
        p << *f.al;
    }
    // The values in p follow the order in which the conditions were appended. Rows go by
    // DataSistema and not by collection date, and document amounts stay unsigned.
    return leggi(c,
                 colonne() + dove +
                     QStringLiteral(" ORDER BY Incassi.DataSistema, FattureEmesse.DataDocumento, "
                                    "FattureEmesse.NumeroDocumento, Incassi.ID"),
                 p, false);
}

} // namespace SelezioneRapportinoIncasso
