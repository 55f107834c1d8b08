/*
 * Finds the documents of one kind by composing SQL from shared pieces, and reads back a year, a
 * range of numbers, a count or the list to print. CondizioniTipo filters by kind in each query,
 * and CondizioniAnno adds the dates in front of it, so the range, the count and the printed list
 * agree on what belongs to a year. Both return text and also append to the caller's values.
 * Placeholders are matched by position, so the order of the text and the order of the appended
 * values must stay the same.
 */
#include "printing/SelezioneStampaFatture.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

#include <QStringList>

namespace tg = tqGestioneTabelle;

namespace SelezioneStampaFatture {

namespace {

// The document table is always "F", its customer "R".
QString Origine(const TipoDocumenti &tipo)
{
    // A table name cannot be a bound value in SQL, so it is joined into the text; it comes from
    // the kind's suffix.
    return QStringLiteral(" FROM ") + tipo.Tabella() + QStringLiteral(" AS F");
}

// The kind's own conditions: issued documents by series and sign, pro-formas open.
QString CondizioniTipo(const TipoDocumenti &tipo, int nRigaNumerazione, QVariantList &valori)
{
    // Pro-formas add no values and ignore the numbering row.
    if (!tipo.lEmessa)
        return QStringLiteral("F.PartitaChiusa = 0");
    // Credit notes have no numbering list, so they pass row 0 and get every series below 6
    // whatever row the caller gave.
    const CondizioneSezionale s = Sezionale(tipo.ConNumerazioni() ? nRigaNumerazione : 0);
    // Series first, then sign, as in the text below: invoices with row 2 bind 1 and 1, credit
    // notes bind 6 and -1.
    valori << s.nValore << (tipo.lNC ? -1 : 1);
    return (s.lMinoreDi ? QStringLiteral("F.Sezionale < ?") : QStringLiteral("F.Sezionale = ?")) +
           QStringLiteral(" AND F.SegnoMovimento = ?");
}

// The documents of the year (dates with or without a time), as a range of
// the stored text so that the index on the date serves it.
QString CondizioniAnno(const TipoDocumenti &tipo, int nAnno, int nRigaNumerazione, QVariantList &valori)
{
    // The upper end is the first day of the next year and is excluded: for 2024 a text such as
    // "2024-12-31 18:30" is still below "2025-01-01". These two values must go in before
    // CondizioniTipo appends its own.
    valori << QStringLiteral("%1-01-01").arg(nAnno, 4, 10, QLatin1Char('0'))
           << QStringLiteral("%1-01-01").arg(nAnno + 1, 4, 10, QLatin1Char('0'));
    const QString anno = QStringLiteral("F.DataDocumento >= ? AND F.DataDocumento < ?");
    return anno + QStringLiteral(" AND ") + CondizioniTipo(tipo, nRigaNumerazione, valori);
}

} // namespace

TipoDocumenti Tipo(bool lEmessa, bool lNC)
{
    TipoDocumenti t;
    t.lEmessa = lEmessa;
    // Credit notes are issued documents only.
    t.lNC = lEmessa && lNC;
    t.cSuffissoTabella = lEmessa ? QStringLiteral("Emesse") : QStringLiteral("ProForma");
    t.cCampoCollegamento = lEmessa ? QStringLiteral("IDFatturaEmessa") : QStringLiteral("IDFatturaProForma");
    t.cSuffissoTitolo = lEmessa ? QString() : QStringLiteral(" pro-forma aperte");
    // Tests the corrected flag and not the argument, so a pro-forma asked for with lNC set still
    // gets 1.
    t.nSegno = t.lNC ? -1 : 1;
    return t;
}

const QStringList &RigheNumerazione()
{
    // The position of a text is the row number that Sezionale receives, so a row inserted or moved
    // here needs the same change in its series table. That table has one entry fewer, because row
    // 0 has no single series.
    static const QStringList righe = {
        QStringLiteral("Tutte le Numerazioni"),
        QStringLiteral("Fatture / Parcelle - Prima o Unica Numerazione"),
        QStringLiteral("Fatture / Parcelle - Seconda Numerazione"),
        QStringLiteral("TD16 - Fatture Reverse Charge Interno - Prima o Unica Numerazione"),
        QStringLiteral("TD17 - Acquisti Servizi dall'estero (Intra-Extra) - Prima o Unica Numerazione"),
        QStringLiteral("TD18 - Acquisti Beni Intracomunitari - Prima o Unica Numerazione"),
        QStringLiteral("TD19 - Acquisti Beni da Soggetti Esteri - Prima o Unica Numerazione"),
        QStringLiteral("TD20 - AutoFatture per Regolazione e Integrazione - Prima o Unica Numerazione"),
        QStringLiteral("TD28 - Acquisti da San Marino con IVA (fattura cartacea) - Prima o Unica Numerazione"),
        QStringLiteral("TD16 - Fatture Reverse Charge Interno - Seconda Numerazione"),
        QStringLiteral("TD17 - Acquisti Servizi dall'estero (Intra-Extra) - Seconda Numerazione"),
        QStringLiteral("TD18 - Acquisti Beni Intracomunitari - Seconda Numerazione"),
        QStringLiteral("TD19 - Acquisti Beni da Soggetti Esteri - Seconda Numerazione"),
        QStringLiteral("TD20 - AutoFatture per Regolazione e Integrazione - Seconda Numerazione"),
        QStringLiteral("TD28 - Acquisti da San Marino con IVA (fattura cartacea) - Seconda Numerazione"),
    };
    return righe;
}

CondizioneSezionale Sezionale(int nRiga)
{
    // Rows 1 and 2: the two numberings; 3 to 8 the integration documents of
    // the first numbering (6 to 10, then 16), 9 to 14 those of the second (11 to 15, then 17).
    static const int serie[] = {0, 1, 6, 7, 8, 9, 10, 16, 11, 12, 13, 14, 15, 17};
    // Row 0, a negative row and any row past 14 all fall back to the series below 6.
    if (nRiga <= 0 || nRiga > int(std::size(serie)))
        return {true, 6};
    // Row 1 reads the first entry, hence the minus one: row 8 gives series 16 and row 9 gives
    // series 11.
    return {false, serie[nRiga - 1]};
}

Archivio::Archivio(std::shared_ptr<tg::Connessione> db) : m_db(std::move(db)) {}

std::optional<int> Archivio::AnnoRecente(const TipoDocumenti &tipo, int nRigaNumerazione)
{
    QVariantList valori;
    // SQLite sorts NULL dates last in descending order, so an undated document is reached only
    // when no dated one matches; its year is then NULL and the result is empty.
    const QString sql = QStringLiteral("SELECT CAST(strftime('%Y', F.DataDocumento) AS INTEGER)") + Origine(tipo) +
                        QStringLiteral(" WHERE ") + CondizioniTipo(tipo, nRigaNumerazione, valori) +
                        QStringLiteral(" ORDER BY F.DataDocumento DESC LIMIT 1");
    const QVariant anno = m_db->Valore(sql, valori);
    if (anno.isNull())
        return std::nullopt;
    return anno.toInt();
}

std::optional<Archivio::Intervallo> Archivio::IntervalloAnno(const TipoDocumenti &tipo, int nAnno, int nRigaNumerazione)
{
    QVariantList valori;
    // The text stops at ORDER BY so that both ends of the range use the same conditions and values
    // and differ only in direction.
    const QString sql = QStringLiteral("SELECT F.NumeroDocumento") + Origine(tipo) + QStringLiteral(" WHERE ") +
                        CondizioniAnno(tipo, nAnno, nRigaNumerazione, valori) + QStringLiteral(" ORDER BY ");
    tg::Recordset primo(m_db, sql + QStringLiteral("F.NumeroDocumento, F.DataDocumento LIMIT 1"), valori);
    if (primo.Eof())
        return std::nullopt;
    tg::Recordset ultimo(m_db, sql + QStringLiteral("F.NumeroDocumento DESC, F.DataDocumento DESC LIMIT 1"), valori);
    // The two ends say nothing about gaps: documents 12, 13 and 40 give 12 and 40.
    return Intervallo{primo[QStringLiteral("NumeroDocumento")].Intero(),
                      ultimo[QStringLiteral("NumeroDocumento")].Intero()};
}

int Archivio::DocumentiAnno(const TipoDocumenti &tipo, int nAnno, int nRigaNumerazione)
{
    QVariantList valori;
    const QString sql = QStringLiteral("SELECT COUNT(*)") + Origine(tipo) + QStringLiteral(" WHERE ") +
                        CondizioniAnno(tipo, nAnno, nRigaNumerazione, valori);
    // COUNT yields a row even when nothing matches, so a year without documents gives 0.
    return m_db->Valore(sql, valori).toInt();
}

std::vector<DocumentoLotto> Archivio::Selezione(const TipoDocumenti &tipo, const Parametri &p)
{
    QVariantList valori;
    // SQLite evaluates the OR chain to 0 or 1, and ifnull keeps a missing amount from turning it
    // into NULL.
    QString sql =
        QStringLiteral("SELECT F.ID, (ifnull(F.Cassa1, 0) <> 0 OR ifnull(F.Cassa2, 0) <> 0 OR "
                       "ifnull(F.RitenutaAcconto, 0) <> 0 OR ifnull(F.AltraRitenuta, 0) <> 0) AS ConRitenute") +
        Origine(tipo) + QStringLiteral(" LEFT JOIN Rubrica AS R ON F.codRubrica = R.Codice WHERE ") +
        CondizioniAnno(tipo, p.nAnno, p.nRigaNumerazione, valori);
    // The test asks whether a number was given, not whether it differs from 0. Either end may be
    // set alone, and both are inclusive.
    if (p.nDal) {
        sql += QStringLiteral(" AND F.NumeroDocumento >= ?");
        valori << *p.nDal;
    }
    if (p.nAl) {
        sql += QStringLiteral(" AND F.NumeroDocumento <= ?");
        valori << *p.nAl;
    }
    if (!p.cGruppo.isEmpty()) {
        // A document without a customer has a NULL group here, which equals nothing, so this
        // condition undoes the tolerance of the left join.
        sql += QStringLiteral(" AND R.CodGruppo = ?");
        valori << p.cGruppo;
    }
    // ALFABETICO is not one of SQLite's built-in collations, so the connection must have it
    // registered before this query runs.
    sql += p.lAlfabetico ? QStringLiteral(" ORDER BY R.ChiaveRicerca COLLATE ALFABETICO")
                         : QStringLiteral(" ORDER BY F.NumeroDocumento");

    std::vector<DocumentoLotto> documenti;
    tg::Recordset rs(m_db, sql, valori);
    // Rows are appended as they are read, so the order of the vector is the print order.
    for (; !rs.Eof(); rs.MoveNext())
        documenti.push_back(
            {qint32(rs[QStringLiteral("ID")].Intero()), rs[QStringLiteral("ConRitenute")].Intero() != 0});
    return documenti;
}

} // namespace SelezioneStampaFatture
