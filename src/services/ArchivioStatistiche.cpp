/*
 * Computes how much was invoiced in a period per service or per grouping, optionally with the
 * movements or customers behind each line. Calcola runs in stages: the period's total, one line
 * per code, the descriptions, then the detail asked for, returning early when a stage leaves
 * nothing more to do. The queries on charges are put together from the same fragments for source,
 * signed amount, period and line code, which keeps totals and details on the same charges. Nothing
 * is written to the database.
 */
#include "services/ArchivioStatistiche.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "database/CodicePagamento.h"

#include <map>

namespace tg = tqGestioneTabelle;

namespace {

// The charges of issued documents, with their service (for its grouping) and customer.
const QString Origine =
    QStringLiteral("FROM ((ImportiDaFatturare AS I INNER JOIN FattureEmesse AS F ON F.ID = I.IDFatturaEmessa) "
                   "LEFT JOIN Programmi AS P ON P.SiglaProgramma = I.codSiglaPrestazione) ");

// A charge's code for the line it falls in.
QString CodiceRiga(bool perRaggruppamento)
{
    // This expression is selected, filtered on and matched again for the movements, so a charge
    // falls in the same line each time. A missing code becomes "", which forms a line of its own;
    // by grouping, that line also takes charges whose service is not in Programmi.
    return perRaggruppamento ? QStringLiteral("trim(ifnull(P.CodRaggruppamento, ''))")
                             : QStringLiteral("trim(ifnull(I.codSiglaPrestazione, ''))");
}

// The outer parentheses let the text follow "sum" directly as its argument and also stand alone as
// a column. A sign of -1 on an amount of 100 counts as -100.
const QString ImportoConSegno = QStringLiteral("(F.SegnoMovimento * I.Importo)");

// The charges of the period: invoiced, their document dated from the start
// (to the end); the dates are added to parametri.
QString CondizionePeriodo(const ParametriStatistiche &p, QVariantList &parametri)
{
    // Placeholders and values are added in step, start before end. A caller that appends further
    // conditions must add their values after this call.
    QString condizione = QStringLiteral("I.IDFatturaEmessa > 0 AND date(F.DataDocumento) >= ?");
    parametri << p.dataInizio.toString(Qt::ISODate);
    // Without a valid end date the period stays open. Both limits are inclusive, and date() drops
    // the time, so a document of the last day at 15:30 still counts.
    if (p.dataFine.isValid()) {
        condizione += QStringLiteral(" AND date(F.DataDocumento) <= ?");
        parametri << p.dataFine.toString(Qt::ISODate);
    }
    return condizione;
}

Currency importo(const QVariant &v)
{
    // sum over no rows is NULL, taken as 0. The number is Currency's raw internal value, not whole
    // units, so it must not go through an ordinary conversion.
    return Currency::daGrezzo(v.isNull() ? 0 : v.toLongLong());
}

struct Code
{
    QString coda, coda2, coda3;
};

} // namespace

ArchivioStatistiche::ArchivioStatistiche(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

QString ArchivioStatistiche::Quota(Currency parte, Currency totale)
{
    // A zero total has no meaningful share and would mean dividing by zero, so the text is left
    // empty. Otherwise 25 of 200 gives the ratio 0.125 for the percent pattern.
    if (totale.isZero())
        return QString();
    return parte.diviso(totale).formatta(QStringLiteral("##0.00 %"));
}

Statistica ArchivioStatistiche::Calcola(const ParametriStatistiche &p, DettaglioStatistiche dettaglio)
{
    Statistica statistica;
    const QString codice = CodiceRiga(p.perRaggruppamento);

    // The period's total, whatever the selection.
    {
        QVariantList parametri;
        const QString condizione = CondizionePeriodo(p, parametri);
        // The selection is not applied, so with one set the lines need not add up to this figure.
        statistica.totalePeriodo =
            importo(m_connessione->Valore(QStringLiteral("SELECT sum") + ImportoConSegno + QLatin1Char(' ') + Origine +
                                              QStringLiteral("WHERE ") + condizione,
                                          parametri));
    }

    // One line per code.
    {
        QVariantList parametri;
        QString sql = QStringLiteral("SELECT ") + codice + QStringLiteral(" AS Codice, sum") + ImportoConSegno +
                      QStringLiteral(" AS Totale ") + Origine + QStringLiteral("WHERE ") +
                      CondizionePeriodo(p, parametri);
        // A blank selection means all codes. The typed one is trimmed because the line codes it is
        // compared with are trimmed too.
        if (!p.selezione.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND ") + codice + QStringLiteral(" = ?");
            parametri << p.selezione.trimmed();
        }
        // Both numbers refer to the first column, the trimmed code. It sorts as text, so "10"
        // comes before "9".
        sql += QStringLiteral(" GROUP BY 1 ORDER BY 1");
        tg::Recordset rs(m_connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaStatistica riga;
            riga.codice = rs[QStringLiteral("Codice")].Testo();
            riga.totale = importo(rs[QStringLiteral("Totale")].Value());
            statistica.righe.append(riga);
        }
    }
    // The period's total is already set, even when no line matched the selection.
    if (statistica.righe.isEmpty())
        return statistica;

    // Descriptions.
    const QString sqlDescrizione =
        p.perRaggruppamento
            ? QStringLiteral("SELECT Descrizione FROM Raggruppamenti WHERE trim(Codice) = ? ORDER BY ID")
            : QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma = ?");
    // A code with no matching row, such as that of the "" line, normally keeps an empty
    // description. If several groupings share a code, the lowest Id supplies it.
    for (RigaStatistica &riga : statistica.righe) {
        tg::Recordset rs(m_connessione, sqlDescrizione, {riga.codice}, tg::adOpenStatic, tg::adLockReadOnly);
        if (!rs.Eof())
            riga.descrizione = rs[QStringLiteral("Descrizione")].Testo();
    }
    if (dettaglio == DettaglioStatistiche::Nessuno)
        return statistica;

    // The suffixes of the document numbers.
    Code code;
    {
        tg::Recordset rs(m_connessione, QStringLiteral("SELECT Coda, Coda2, Coda3 FROM DatiStudio ORDER BY ID"), {},
                         tg::adOpenStatic, tg::adLockReadOnly);
        // Only the first row is used; without one the three suffixes stay empty.
        if (!rs.Eof())
            code = {rs[QStringLiteral("Coda")].Testo(), rs[QStringLiteral("Coda2")].Testo(),
                    rs[QStringLiteral("Coda3")].Testo()};
    }

    // The movements of each line, by date and number.
    for (RigaStatistica &riga : statistica.righe) {
        QVariantList parametri;
        const QString sql =
            QStringLiteral("SELECT F.NumeroDocumento AS NumeroDocumento, F.DataDocumento AS DataDocumento, "
                           "F.Sezionale AS Sezionale, F.SegnoMovimento AS SegnoMovimento, I.codRubrica AS codRubrica, "
                           "R.Codice AS CodiceRubrica, R.RagioneSociale AS RagioneSociale, ") +
            ImportoConSegno + QStringLiteral(" AS Importo ") + Origine +
            QStringLiteral("LEFT JOIN Rubrica AS R ON R.Codice = I.codRubrica WHERE I.Importo <> 0 AND ") +
            CondizionePeriodo(p, parametri) + QStringLiteral(" AND ") + codice +
            QStringLiteral(" = ? ORDER BY F.DataDocumento, F.NumeroDocumento, I.ID");
        // Bound last, because its placeholder follows those of the period. Zero amounts are left
        // out by the query, so a line can exist without movements.
        parametri << riga.codice;
        tg::Recordset rs(m_connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            MovimentoStatistica m;
            m.numero = qint32(rs[QStringLiteral("NumeroDocumento")].Intero());
            m.coda = mDittaInLinea::CodaNumero(int(rs[QStringLiteral("Sezionale")].Intero()),
                                               qint16(rs[QStringLiteral("SegnoMovimento")].Intero()), code.coda,
                                               code.coda2, code.coda3);
            m.data = rs[QStringLiteral("DataDocumento")].Data();
            m.codRubrica = rs[QStringLiteral("codRubrica")].Intero();
            // The customer is joined with LEFT JOIN, so a charge whose customer is not in Rubrica
            // is still listed, with its customer code but no name.
            if (!rs[QStringLiteral("CodiceRubrica")].IsNull())
                m.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
            m.importo = importo(rs[QStringLiteral("Importo")].Value());
            riga.movimenti.append(m);
        }
        if (dettaglio == DettaglioStatistiche::Clienti) {
            // The same movements by customer, customers by code.
            std::map<qint64, ClienteStatistica> clienti;
            for (const MovimentoStatistica &m : std::as_const(riga.movimenti)) {
                // The map creates a customer on first sight and keeps the keys ascending. Amounts
                // 10, 20 and 5 for customers 7, 3 and 7 give customer 3 with 20, then customer 7
                // with 15, each keeping its movements in date order.
                ClienteStatistica &c = clienti[m.codRubrica];
                c.codice = m.codRubrica;
                c.ragioneSociale = m.ragioneSociale;
                c.totale += m.importo;
                c.movimenti.append(m);
            }
            for (auto &[codiceCliente, cliente] : clienti)
                riga.clienti.append(std::move(cliente));
            // The movements now sit under their customers, so the line's own list is emptied and
            // each movement appears once in the result.
            riga.movimenti.clear();
        }
    }
    return statistica;
}
