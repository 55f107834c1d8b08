/*
 * Reads the invoices of a year and the customers' accounts through one shared connection. The
 * year's limits, the count and the selection are all built on CondizioneAnno with the values of
 * Anno, so they agree on which documents belong to a year. Estratto is separate: it takes one
 * customer and looks at all years.
 */
#include "mail/LetturaInvioFatture.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

namespace LetturaInvioFatture {

namespace {

// A year as a range of stored dates (a date may carry a time of day).
QVariantList Anno(int nAnno)
{
    // For 2024 the bounds are "2024-01-01" and "2025-01-01". The second is excluded, so 31
    // December with a time of day still falls inside.
    return {QStringLiteral("%1-01-01").arg(nAnno, 4, 10, QLatin1Char('0')),
            QStringLiteral("%1-01-01").arg(nAnno + 1, 4, 10, QLatin1Char('0'))};
}

// Its two placeholders take the values of Anno in that order, so they must be bound before those
// of any condition added after it.
const QString CondizioneAnno = QStringLiteral("FattureEmesse.DataDocumento >= ? AND FattureEmesse.DataDocumento < ? "
                                              "AND FattureEmesse.SegnoMovimento = 1");

// The sign makes the sum a net one: 100 with sign 1 and 30 with sign -1 give 70. IFNULL turns the
// null sum of a customer without documents into 0.
const QString SqlFatturato = QStringLiteral("SELECT IFNULL(SUM(SegnoMovimento * Importo), 0) FROM FattureEmesse "
                                            "WHERE codRubrica = ? AND Sezionale < 6");
const QString SqlIncassato =
    QStringLiteral("SELECT IFNULL(SUM(Incassi.Importo), 0) FROM Incassi INNER JOIN FattureEmesse "
                   "ON Incassi.IDFatturaEmessa = FattureEmesse.ID "
                   "WHERE FattureEmesse.codRubrica = ? AND FattureEmesse.Sezionale < 6");
// A null PartitaChiusa counts as open.
const QString SqlAperti =
    QStringLiteral("SELECT ID, NumeroDocumento, DataDocumento, Importo, SegnoMovimento FROM FattureEmesse "
                   "WHERE codRubrica = ? AND NOT IFNULL(PartitaChiusa, 0) AND Sezionale < 6 "
                   "ORDER BY DataDocumento, NumeroDocumento");
const QString SqlIncassatoDocumento =
    QStringLiteral("SELECT IFNULL(SUM(Importo), 0) FROM Incassi WHERE IDFatturaEmessa = ?");

} // namespace

Archivio::Archivio(std::shared_ptr<tg::Connessione> connessione) : m_c(std::move(connessione)) {}

std::optional<int> Archivio::AnnoRecente() const
{
    tg::Recordset rs(m_c, QStringLiteral("SELECT DataDocumento FROM FattureEmesse WHERE SegnoMovimento = 1 "
                                         "AND DataDocumento IS NOT NULL ORDER BY DataDocumento DESC LIMIT 1"));
    // A date that cannot be read as valid gives no year, just like an empty table.
    if (rs.Eof() || !rs[QStringLiteral("DataDocumento")].Data().isValid())
        return std::nullopt;
    return rs[QStringLiteral("DataDocumento")].Data().year();
}

std::optional<std::pair<qint64, qint64>> Archivio::Intervallo(int nAnno) const
{
    // The rows are ordered by number, so the first and the last row hold the limits: 3, 7 and 12
    // give 3 and 12, and a single invoice gives its number twice.
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT NumeroDocumento FROM FattureEmesse WHERE ") + CondizioneAnno +
                         QStringLiteral(" ORDER BY NumeroDocumento, DataDocumento"),
                     Anno(nAnno));
    if (rs.Eof())
        return std::nullopt;
    const qint64 primo = rs[QStringLiteral("NumeroDocumento")].Intero();
    rs.MoveLast();
    return std::pair{primo, rs[QStringLiteral("NumeroDocumento")].Intero()};
}

int Archivio::FattureAnno(int nAnno) const
{
    // Zero here corresponds to no range from Intervallo, since both apply the same condition.
    return int(m_c->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse WHERE ") + CondizioneAnno, Anno(nAnno))
                   .toLongLong());
}

std::vector<Fattura> Archivio::Selezione(const Parametri &p) const
{
    // The left join keeps an invoice whose customer is missing, but a group condition drops it,
    // because its CodGruppo is then null.
    QString sql = QStringLiteral("SELECT FattureEmesse.ID, FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento, "
                                 "FattureEmesse.codRubrica, FattureEmesse.SegnoMovimento, FattureEmesse.Sezionale, "
                                 "Rubrica.RagioneSociale, Rubrica.Email FROM FattureEmesse LEFT JOIN Rubrica "
                                 "ON FattureEmesse.codRubrica = Rubrica.Codice WHERE ") +
                  CondizioneAnno;
    QVariantList valori = Anno(p.nAnno);
    // Each optional condition adds its text and its value together, which keeps the placeholders
    // and the values in step. Year 2024 from 10 to 20 binds "2024-01-01", "2025-01-01", 10, 20;
    // both numbers are included.
    if (p.nDal) {
        sql += QStringLiteral(" AND FattureEmesse.NumeroDocumento >= ?");
        valori << *p.nDal;
    }
    if (p.nAl) {
        sql += QStringLiteral(" AND FattureEmesse.NumeroDocumento <= ?");
        valori << *p.nAl;
    }
    if (!p.cGruppo.isEmpty()) {
        // Exactly as typed: the column's own collation ignores case.
        sql += QStringLiteral(" AND Rubrica.CodGruppo = ? COLLATE BINARY");
        valori << p.cGruppo;
    }
    // The ID settles the order of invoices with the same number, which can occur because Sezionale
    // is not filtered here.
    sql += QStringLiteral(" ORDER BY FattureEmesse.NumeroDocumento, FattureEmesse.ID");

    std::vector<Fattura> fatture;
    tg::Recordset rs(m_c, sql, valori);
    fatture.reserve(size_t(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        Fattura f;
        f.nID = qint32(rs[QStringLiteral("ID")].Intero());
        f.nNumero = rs[QStringLiteral("NumeroDocumento")].Intero();
        f.dData = rs[QStringLiteral("DataDocumento")].Data();
        f.nCodRubrica = rs[QStringLiteral("codRubrica")].Intero();
        f.nSegno = qint16(rs[QStringLiteral("SegnoMovimento")].Intero());
        f.nSezionale = int(rs[QStringLiteral("Sezionale")].Intero());
        f.cRagioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        f.cEmail = rs[QStringLiteral("Email")].Testo();
        fatture.push_back(f);
    }
    return fatture;
}

EstrattoConto Archivio::Estratto(qint64 nCodRubrica) const
{
    EstrattoConto e;
    // The balance covers closed documents too, so it need not equal what the open ones leave. A
    // closed invoice of 100 with 90 collected still adds 10 here, yet is not listed below.
    e.saldo = Currency::daGrezzo(m_c->Valore(SqlFatturato, {nCodRubrica}).toLongLong()) -
              Currency::daGrezzo(m_c->Valore(SqlIncassato, {nCodRubrica}).toLongLong());
    tg::Recordset rs(m_c, SqlAperti, {nCodRubrica});
    for (; !rs.Eof(); rs.MoveNext()) {
        DocumentoAperto d;
        d.nSegno = qint16(rs[QStringLiteral("SegnoMovimento")].Intero());
        d.nNumero = rs[QStringLiteral("NumeroDocumento")].Intero();
        d.dData = rs[QStringLiteral("DataDocumento")].Data();
        d.importo = rs[QStringLiteral("Importo")].Importo();
        // Runs one more query for each open document; without collections the sum is 0.
        d.incassato =
            Currency::daGrezzo(m_c->Valore(SqlIncassatoDocumento, {rs[QStringLiteral("ID")].Intero()}).toLongLong());
        e.aperti << d;
    }
    return e;
}

std::optional<QString> Archivio::Firma() const
{
    tg::Recordset rs(m_c, QStringLiteral("SELECT FirmaEMail FROM DatiStudio LIMIT 1"));
    // No row gives none, while a row with an empty signature gives an empty text, so callers can
    // tell the two apart.
    if (rs.Eof())
        return std::nullopt;
    return rs[QStringLiteral("FirmaEMail")].Testo();
}

} // namespace LetturaInvioFatture
