/*
 * Supplies the data for postal-address sheets, taken from issued documents or pro-formas according
 * to a flag, and lists a customer's open issued documents. The year's queries share one date
 * condition, which adds its two bound values to the caller's list as it returns its SQL text; the
 * caller must therefore place that text before any condition whose values it appends later. The
 * smaller queries give the latest year, whether a year has documents and its range of numbers, all
 * on the same table that the sheets read.
 */
#include "collections/SelezioneIndirizziPostali.h"

#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"

namespace tg = tqGestioneTabelle;

namespace {

// A table name cannot be a bound value, so it is joined to the SQL text; it can only be one of
// these two literals.
QString Tabella(bool lEmessa)
{
    return lEmessa ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma");
}

// The documents dated in the year: stored dates are ISO texts, with or without the time.
QString CondizioneAnno(int anno, QVariantList &parametri)
{
    // The upper end is the first day of the next year, excluded: for 2024 the texts run from
    // "2024-01-01" up to but not including "2025-01-01", so "2024-12-31T18:00:00" still falls
    // within the year.
    parametri << QDate(anno, 1, 1).toString(Qt::ISODate) << QDate(anno + 1, 1, 1).toString(Qt::ISODate);
    return QStringLiteral("F.DataDocumento >= ? AND F.DataDocumento < ?");
}

} // namespace

// Nothing is dropped or trimmed: an empty cap leaves a leading blank.
QString FoglioIndirizzo::Localita() const
{
    return cap + QLatin1Char(' ') + comune + QStringLiteral(" (") + provincia + QLatin1Char(')');
}

SelezioneIndirizziPostali::SelezioneIndirizziPostali(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<int> SelezioneIndirizziPostali::AnnoRecente(bool lEmessa) const
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT DataDocumento FROM ") + Tabella(lEmessa) +
                         QStringLiteral(" WHERE DataDocumento IS NOT NULL ORDER BY DataDocumento DESC LIMIT 1"),
                     {}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    const QDate data = rs[QStringLiteral("DataDocumento")].Data();
    // A date that cannot be read gives no year, just as an empty table does.
    return data.isValid() ? std::optional<int>(data.year()) : std::nullopt;
}

bool SelezioneIndirizziPostali::EsistonoDocumenti(bool lEmessa, int anno) const
{
    QVariantList parametri;
    const QString sql = QStringLiteral("SELECT count(*) FROM ") + Tabella(lEmessa) + QStringLiteral(" AS F WHERE ") +
                        CondizioneAnno(anno, parametri);
    return m_connessione->Valore(sql, parametri).toLongLong() > 0;
}

std::optional<std::pair<qint64, qint64>> SelezioneIndirizziPostali::NumeriDellAnno(bool lEmessa, int anno) const
{
    QVariantList parametri;
    const QString sql = QStringLiteral("SELECT min(F.NumeroDocumento) AS Dal, max(F.NumeroDocumento) AS Al FROM ") +
                        Tabella(lEmessa) + QStringLiteral(" AS F WHERE ") + CondizioneAnno(anno, parametri);
    tg::Recordset rs(m_connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    // An aggregate without GROUP BY returns a row even when no document matches, with null in both
    // columns; the null in Dal is what tells an empty year. Documents 3, 7 and 12 give the pair 3
    // and 12.
    if (rs.Eof() || rs[QStringLiteral("Dal")].IsNull())
        return std::nullopt;
    return std::make_pair(rs[QStringLiteral("Dal")].Intero(), rs[QStringLiteral("Al")].Intero());
}

QList<FoglioIndirizzo> SelezioneIndirizziPostali::Fogli(const ParametriIndirizziPostali &p) const
{
    QVariantList parametri;
    // The INNER JOINs leave out a document whose customer is gone or has no branch marked
    // RecapitoPostale, while a customer with two such branches gets two sheets for each document.
    // A null RecapitoPostale fails the comparison and counts as unmarked.
    QString sql = QStringLiteral("SELECT F.ID, F.NumeroDocumento, F.codRubrica, F.DataDocumento, R.RagioneSociale, "
                                 "S.Indirizzo, S.CAP, S.Comune, S.Provincia FROM ") +
                  Tabella(p.lEmessa) +
                  QStringLiteral(" AS F INNER JOIN Rubrica AS R ON F.codRubrica = R.Codice "
                                 "INNER JOIN RubricaSedi AS S ON S.IDRubrica = R.ID "
                                 "WHERE S.RecapitoPostale <> 0 AND ") +
                  CondizioneAnno(p.anno, parametri);
    // Each end applies by itself: dal 10 without al keeps number 10 and everything above it. A dal
    // greater than al matches nothing.
    if (p.dal) {
        sql += QStringLiteral(" AND F.NumeroDocumento >= ?");
        parametri << *p.dal;
    }
    if (p.al) {
        sql += QStringLiteral(" AND F.NumeroDocumento <= ?");
        parametri << *p.al;
    }
    // F.ID and S.rowid settle ties, so the sheets of one document stay together, its branches in a
    // fixed order.
    sql += p.alfabetico
               ? QStringLiteral(
                     " ORDER BY R.RagioneSociale COLLATE ALFABETICO, F.NumeroDocumento, F.DataDocumento, F.ID, S.rowid")
               : QStringLiteral(" ORDER BY F.NumeroDocumento, F.DataDocumento, F.ID, S.rowid");
    tg::Recordset rs(m_connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    QList<FoglioIndirizzo> fogli;
    for (; !rs.Eof(); rs.MoveNext()) {
        FoglioIndirizzo f;
        f.id = qint32(rs[QStringLiteral("ID")].Intero());
        f.numero = rs[QStringLiteral("NumeroDocumento")].Intero();
        f.data = rs[QStringLiteral("DataDocumento")].Data();
        f.codRubrica = rs[QStringLiteral("codRubrica")].Intero();
        f.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        f.indirizzo = rs[QStringLiteral("Indirizzo")].Testo();
        f.cap = rs[QStringLiteral("CAP")].Testo();
        f.comune = rs[QStringLiteral("Comune")].Testo();
        f.provincia = rs[QStringLiteral("Provincia")].Testo();
        fogli.append(f);
    }
    return fogli;
}

// Considers every year and series, and takes a null PartitaChiusa as open. Importo stays unsigned,
// so the collected sum is turned to match: a credit note of 100 with collections of -40 gives 40
// collected and 60 due, the same figures as an invoice of 100 with 40 collected.
QList<FatturaNonIncassata> SelezioneIndirizziPostali::NonIncassate(qint64 codRubrica) const
{
    // A credit note's collections are stored negative: counted in its own terms.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT F.ID, F.NumeroDocumento, F.DataDocumento, F.Importo, "
                                    "(SELECT IFNULL(SUM(I.Importo), 0) FROM Incassi AS I WHERE I.IDFatturaEmessa = "
                                    "F.ID) * (CASE WHEN F.SegnoMovimento < 0 THEN -1 ELSE 1 END) AS Incassato "
                                    "FROM FattureEmesse AS F WHERE IFNULL(F.PartitaChiusa, 0) = 0 AND "
                                    "F.codRubrica = ? ORDER BY F.DataDocumento, F.NumeroDocumento, F.ID"),
                     {codRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<FatturaNonIncassata> fatture;
    for (; !rs.Eof(); rs.MoveNext()) {
        FatturaNonIncassata f;
        f.id = qint32(rs[QStringLiteral("ID")].Intero());
        f.numero = rs[QStringLiteral("NumeroDocumento")].Intero();
        f.data = rs[QStringLiteral("DataDocumento")].Data();
        f.importo = rs[QStringLiteral("Importo")].Importo();
        // The sum comes back in raw stored units, which daGrezzo takes as they are.
        f.incassato = Currency::daGrezzo(rs[QStringLiteral("Incassato")].Value().toLongLong());
        fatture.append(f);
    }
    return fatture;
}
