/*
 * Selects the issued documents for which payment slips are printed, and answers the questions
 * about years and numbers that come before the choice. Componi only turns the parameters into SQL
 * text and bound values, without touching the database; Seleziona runs that query and copies the
 * rows. The other reads look at FattureEmesse directly. The year condition is shared, so a
 * document belongs to the same year in the checks and in the selection, but the checks do not
 * apply the selection's other conditions.
 */
#include "printing/SelezioneBollettini.h"

#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

namespace {

// The documents dated in the year: stored dates are ISO texts, with or without the time.
QString CondizioneAnno(int anno, QVariantList &parametri)
{
    // The range is half open: for 2024 it runs from 2024-01-01 up to but excluding 2025-01-01. A
    // stored text such as 2024-12-31 10:30:00 sorts before the upper bound and is kept, while a
    // closing test against 2024-12-31 would lose it. Comparing the bare column, with no function
    // around it, also leaves an index on the date usable.
    parametri << QDate(anno, 1, 1).toString(Qt::ISODate) << QDate(anno + 1, 1, 1).toString(Qt::ISODate);
    return QStringLiteral("FattureEmesse.DataDocumento >= ? AND FattureEmesse.DataDocumento < ?");
}

} // namespace

namespace SelezioneBollettini {

// The year's two values are bound first, because its placeholders come first in the text; each
// optional condition then adds its own at the end. A null Sezionale counts as 0 and so passes the
// test below 6.
QueryBollettini Componi(const ParametriBollettini &p)
{
    QueryBollettini q;
    // The customer's first address: the lowest TipoSede, the first row written among equals. The sign is
    // written "+SegnoMovimento" so that the date range, not the sign, picks the index.
    q.sql = QStringLiteral(
                "SELECT FattureEmesse.ID, FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento, "
                "FattureEmesse.Importo, FattureEmesse.CodiceIncasso, Rubrica.RagioneSociale, RubricaSedi.TipoSede, "
                "RubricaSedi.Comune, RubricaSedi.Indirizzo, RubricaSedi.CAP, Rubrica.ChiaveRicerca "
                "FROM (FattureEmesse LEFT JOIN Rubrica ON FattureEmesse.codRubrica = Rubrica.Codice) "
                "LEFT JOIN RubricaSedi ON RubricaSedi.rowid = (SELECT S.rowid FROM RubricaSedi AS S "
                "WHERE S.IDRubrica = Rubrica.ID ORDER BY S.TipoSede, S.rowid LIMIT 1) WHERE ") +
            CondizioneAnno(p.anno, q.parametri) +
            QStringLiteral(" AND +FattureEmesse.SegnoMovimento = 1 AND coalesce(FattureEmesse.Sezionale, 0) < 6");
    // Both ends are included and each may be missing: dal 10 without al takes number 10 and
    // everything after it in the year.
    if (p.dal) {
        q.sql += QStringLiteral(" AND FattureEmesse.NumeroDocumento >= ?");
        q.parametri << *p.dal;
    }
    if (p.al) {
        q.sql += QStringLiteral(" AND FattureEmesse.NumeroDocumento <= ?");
        q.parametri << *p.al;
    }
    // Documents whose customer is not found have a null CodGruppo, so they appear only when no
    // group is asked for.
    if (!p.gruppo.isEmpty()) {
        q.sql += QStringLiteral(" AND Rubrica.CodGruppo = ?");
        q.parametri << p.gruppo;
    }
    // Both orders end with the ID, so documents with the same number and date come out in the same
    // sequence at each run.
    q.sql += p.alfabetico
                 ? QStringLiteral(" ORDER BY Rubrica.ChiaveRicerca COLLATE ALFABETICO, FattureEmesse.NumeroDocumento, "
                                  "FattureEmesse.DataDocumento, FattureEmesse.ID")
                 : QStringLiteral(" ORDER BY FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento, "
                                  "FattureEmesse.ID");
    return q;
}

} // namespace SelezioneBollettini

ArchivioBollettini::ArchivioBollettini(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

// Looks at all documents, including those whose sign or Sezionale keeps them out of Componi's
// selection.
std::optional<int> ArchivioBollettini::AnnoUltimoDocumento() const
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT DataDocumento FROM FattureEmesse ORDER BY DataDocumento DESC LIMIT 1"), {},
                     tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    const QDate data = rs[QStringLiteral("DataDocumento")].Data();
    // SQLite sorts nulls last in descending order, so a null here means that no document has a
    // date.
    if (!data.isValid())
        return std::nullopt;
    return data.year();
}

// True does not promise any slips: the count includes documents that Componi leaves out.
bool ArchivioBollettini::EsistonoDocumenti(int anno) const
{
    QVariantList parametri;
    const QString sql = QStringLiteral("SELECT count(*) FROM FattureEmesse WHERE ") + CondizioneAnno(anno, parametri);
    return m_connessione->Valore(sql, parametri).toLongLong() > 0;
}

std::optional<std::pair<qint64, qint64>> ArchivioBollettini::NumeriDellAnno(int anno) const
{
    QVariantList parametri;
    const QString sql = QStringLiteral("SELECT min(NumeroDocumento) AS Dal, max(NumeroDocumento) AS Al "
                                       "FROM FattureEmesse WHERE ") +
                        CondizioneAnno(anno, parametri);
    tg::Recordset rs(m_connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    // An aggregate without GROUP BY returns one row even when nothing matches, with null in both
    // columns. The null test is therefore what detects a year without numbers.
    if (rs.Eof() || rs[QStringLiteral("Dal")].IsNull())
        return std::nullopt;
    return std::make_pair(rs[QStringLiteral("Dal")].Intero(), rs[QStringLiteral("Al")].Intero());
}

// The rows keep the order set by Componi, and an empty selection gives an empty list.
QList<RigaBollettino> ArchivioBollettini::Seleziona(const ParametriBollettini &p) const
{
    const QueryBollettini q = SelezioneBollettini::Componi(p);
    tg::Recordset rs(m_connessione, q.sql, q.parametri, tg::adOpenStatic, tg::adLockReadOnly);
    QList<RigaBollettino> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaBollettino r;
        r.id = qint32(rs[QStringLiteral("ID")].Intero());
        r.numero = rs[QStringLiteral("NumeroDocumento")].Intero();
        r.data = rs[QStringLiteral("DataDocumento")].Data();
        r.importo = rs[QStringLiteral("Importo")].Importo();
        // A null code leaves the field as the new row has it, without passing through Testo.
        if (!rs[QStringLiteral("CodiceIncasso")].IsNull())
            r.codiceIncasso = rs[QStringLiteral("CodiceIncasso")].Testo();
        r.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        r.indirizzo = rs[QStringLiteral("Indirizzo")].Testo();
        r.cap = rs[QStringLiteral("CAP")].Testo();
        r.comune = rs[QStringLiteral("Comune")].Testo();
        righe.append(r);
    }
    return righe;
}
