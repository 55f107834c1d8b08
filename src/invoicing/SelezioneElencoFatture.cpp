/*
 * Supplies the texts and rows of a document list with two modes, issued documents or pro-formas,
 * selected by lEmessa. The flag picks the table, the joined rows and the meaning of the last two
 * amounts, while the rest of the query is shared. Leggi first reads the number tails, then builds
 * one grouped statement from fixed fragments and converts each row into signed amounts. Filter
 * values are bound by position, so each must be appended in the same order as its condition.
 */
#include "invoicing/SelezioneElencoFatture.h"

#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "database/CodicePagamento.h"

namespace tg = tqGestioneTabelle;

namespace ElencoFatture {

QString Didascalia(bool lEmessa)
{
    return lEmessa ? QStringLiteral("Elenco Documenti") : QStringLiteral("Elenco Fatture pro-forma");
}

// The position of each text equals its Opzione value, so Chiusi (1) is the second entry in both
// modes.
QStringList Opzioni(bool lEmessa)
{
    if (lEmessa)
        return {QStringLiteral("Tutti i documenti"), QStringLiteral("Solo i documenti saldati"),
                QStringLiteral("Solo i documenti non saldati")};
    return {QStringLiteral("Tutte le fatture pro-forma"),
            QStringLiteral("Solo pro-forma con tutti gli importi fatturati"),
            QStringLiteral("Solo pro-forma con importi da fatturare")};
}

QStringList IntestazioniStampa(bool lEmessa)
{
    // The first eight headings serve both modes; the last two name colonna9 and colonna10, whose
    // content depends on the mode.
    QStringList t{QStringLiteral("NUM. DOC."),  QStringLiteral("DATA DOC."), QStringLiteral("CLIENTE"),
                  QStringLiteral("IMPONIBILE"), QStringLiteral("IVA"),       QStringLiteral("ALTRI ADDEB."),
                  QStringLiteral("RIT. ACC."),  QStringLiteral("TOTALE")};
    if (lEmessa)
        t << QStringLiteral("INCASSATO") << QStringLiteral("RESIDUO");
    else
        t << QStringLiteral("FATTURATO") << QStringLiteral("Da Fatturare");
    return t;
}

QStringList IntestazioniEsportazione(bool lEmessa)
{
    // The same ten columns in the same order as IntestazioniStampa, so a column added to one list
    // is needed in the other.
    QStringList t{QStringLiteral("Numero Documento"),
                  QStringLiteral("Data Documento"),
                  QStringLiteral("Cliente"),
                  QStringLiteral("Imponibile"),
                  QStringLiteral("Iva"),
                  QStringLiteral("Altri addebiti"),
                  QStringLiteral("Ritenuta acconto"),
                  QStringLiteral("Totale")};
    if (lEmessa)
        t << QStringLiteral("Incassato") << QStringLiteral("Residuo");
    else
        t << QStringLiteral("Fatturato") << QStringLiteral("Da fatturare");
    return t;
}

QString NumeroSemplice(const Currency &importo)
{
    return importo.testoXml(0).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace ElencoFatture

namespace {

QString Tabella(bool lEmessa)
{
    // A table name cannot be a bound value, so it is joined into the SQL text; it is one of two
    // constants.
    return lEmessa ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma");
}

// The amounts against each document, summed in one pass over its rows: the
// collections of an issued document; the invoiced and still-to-invoice charge
// rows of a pro-forma (a row whose IDFatturaEmessa is Null in neither).
QString ColonneImporti(bool lEmessa)
{
    // Colonna10 is only a placeholder here, because Leggi works out the residue of an issued
    // document itself.
    if (lEmessa)
        return QStringLiteral("IFNULL(SUM(I.Importo), 0) AS Colonna9, 0 AS Colonna10 ");
    // With charge rows of 100 linked to invoice 7, 50 with link 0 and 30 with a Null link,
    // Colonna9 is 100 and Colonna10 is 50. A comparison with Null is not true, so that row takes
    // the ELSE branch both times.
    return QStringLiteral("IFNULL(SUM(CASE WHEN I.IDFatturaEmessa > 0 THEN I.Importo ELSE 0 END), 0) AS Colonna9, "
                          "IFNULL(SUM(CASE WHEN I.IDFatturaEmessa = 0 THEN I.Importo ELSE 0 END), 0) AS Colonna10 ");
}

// The outer join keeps documents that have no rows against them; their sum is Null, which
// ColonneImporti turns into 0.
QString JoinImporti(bool lEmessa)
{
    if (lEmessa)
        return QStringLiteral("LEFT JOIN Incassi AS I ON I.IDFatturaEmessa = F.ID ");
    return QStringLiteral("LEFT JOIN ImportiDaFatturare AS I ON I.IDFatturaProForma = F.ID ");
}

// The number tails, read once per list and passed to CodaNumero for every document.
struct Code
{
    QString coda, coda2, coda3;
};

Code LeggiCode(const std::shared_ptr<tg::Connessione> &c)
{
    // Only the first row by rowid counts; an empty table gives three empty tails.
    tg::Recordset rs(c, QStringLiteral("SELECT Coda, Coda2, Coda3 FROM DatiStudio ORDER BY rowid LIMIT 1"), {},
                     tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return {};
    return {rs[QStringLiteral("Coda")].Testo(), rs[QStringLiteral("Coda2")].Testo(),
            rs[QStringLiteral("Coda3")].Testo()};
}

// SQLite gives a computed column such as a SUM no declared type, so these totals are converted
// from the integer here instead of being read with Importo() like the stored amounts.
Currency Somma(const QVariant &v)
{
    return Currency::daGrezzo(v.toLongLong());
}

} // namespace

SelezioneElencoFatture::SelezioneElencoFatture(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<std::pair<QDate, QDate>> SelezioneElencoFatture::DateProposte(bool lEmessa)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT MIN(DataDocumento) AS Prima, MAX(DataDocumento) AS Ultima FROM ") +
                         Tabella(lEmessa) + QStringLiteral(" WHERE Sezionale < 6"),
                     {}, tg::adOpenStatic, tg::adLockReadOnly);
    // MIN and MAX without GROUP BY return one row even for an empty table, so the Null test is
    // what detects that there are no documents.
    if (rs.Eof() || rs[QStringLiteral("Prima")].IsNull())
        return std::nullopt;
    // The first ten characters are the date, so "2024-03-15 10:30:00" gives 15 March 2024.
    const auto data = [](const QVariant &v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); };
    return std::make_pair(data(rs[QStringLiteral("Prima")].Value()), data(rs[QStringLiteral("Ultima")].Value()));
}

QList<DocumentoElenco> SelezioneElencoFatture::Leggi(const FiltroElencoFatture &filtro)
{
    const bool emessa = filtro.lEmessa;
    const Code code = LeggiCode(m_connessione);
    QString sql =
        QStringLiteral("SELECT F.ID AS ID, F.NumeroDocumento AS NumeroDocumento, F.DataDocumento AS "
                       "DataDocumento, F.Sezionale AS Sezionale, ") +
        (emessa ? QStringLiteral("F.SegnoMovimento AS SegnoMovimento, ") : QStringLiteral("1 AS SegnoMovimento, ")) +
        QStringLiteral("F.Imponibile AS Imponibile, F.Iva AS Iva, F.TotaleAltriAddebiti AS "
                       "TotaleAltriAddebiti, F.RitenutaAcconto AS RitenutaAcconto, F.Importo AS Importo, "
                       "R.RagioneSociale AS RagioneSociale, ") +
        ColonneImporti(emessa) + QStringLiteral("FROM (") + Tabella(emessa) +
        QStringLiteral(" AS F INNER JOIN Rubrica AS R ON F.codRubrica = R.Codice) ") + JoinImporti(emessa) +
        QStringLiteral("WHERE F.Sezionale < 6 AND F.DataDocumento >= ?");
    QVariantList parametri{filtro.dal.toString(Qt::ISODate)};
    if (filtro.al.isValid()) {
        // Also a date stored with a time of day falls within its day.
        sql += QStringLiteral(" AND F.DataDocumento < ?");
        // For an upper bound of 31 March 2024 the value is "2024-04-01", and "2024-03-31 18:00:00"
        // passes. Comparing with <= "2024-03-31" would drop it, since the longer text sorts after
        // the shorter.
        parametri << filtro.al.addDays(1).toString(Qt::ISODate);
    }
    // Tutti matches neither branch and adds no condition.
    if (filtro.opzione == ElencoFatture::Opzione::Chiusi)
        sql += QStringLiteral(" AND F.PartitaChiusa <> 0");
    else if (filtro.opzione == ElencoFatture::Opzione::Aperti)
        sql += QStringLiteral(" AND F.PartitaChiusa = 0");
    if (!filtro.gruppo.isEmpty()) {
        sql += QStringLiteral(" AND R.CodGruppo = ?");
        parametri << filtro.gruppo;
    }
    // Grouping folds the joined rows back into one per document: three collections give one row
    // with their sum. This relies on Codice being unique in Rubrica, since a duplicate would
    // multiply the sums. The ID at the end keeps the order fixed when date and number are equal.
    sql += QStringLiteral(" GROUP BY F.ID ORDER BY F.DataDocumento, F.NumeroDocumento, F.ID");

    QList<DocumentoElenco> documenti;
    tg::Recordset rs(m_connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        DocumentoElenco d;
        d.id = qint32(rs[QStringLiteral("ID")].Intero());
        d.segno = qint16(rs[QStringLiteral("SegnoMovimento")].Intero());
        const int sezionale = int(rs[QStringLiteral("Sezionale")].Intero());
        d.numero = QString::number(rs[QStringLiteral("NumeroDocumento")].Intero()) +
                   mDittaInLinea::CodaNumero(sezionale, d.segno, code.coda, code.coda2, code.coda3);
        d.data = rs[QStringLiteral("DataDocumento")].Data();
        d.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        // The stored amounts are multiplied by the sign, so a credit note stored as 100 with sign
        // -1 is listed as -100.
        const qint64 s = d.segno;
        d.imponibile = rs[QStringLiteral("Imponibile")].Importo() * s;
        d.iva = rs[QStringLiteral("Iva")].Importo() * s;
        d.altriAddebiti = rs[QStringLiteral("TotaleAltriAddebiti")].Importo() * s;
        d.ritenuta = rs[QStringLiteral("RitenutaAcconto")].Importo() * s;
        d.importo = rs[QStringLiteral("Importo")].Importo() * s;
        d.colonna9 = Somma(rs[QStringLiteral("Colonna9")].Value());
        // colonna9 is not multiplied by the sign, because collections are stored with their
        // document's sign. A credit note of -100 with -60 collected therefore leaves -40.
        d.colonna10 = emessa ? d.importo - d.colonna9 : Somma(rs[QStringLiteral("Colonna10")].Value());
        documenti.append(d);
    }
    return documenti;
}
