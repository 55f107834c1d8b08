/*
 * Turns the choices made in the archiving windows into SQL on FattureEmesse, reads the matching
 * documents and builds titles and PDF names for them. Text from the boxes passes through Numero
 * and Anno into a Selezione; CondizioneSelezione makes of it the condition that Conta and
 * Documenti share, so the count and the documents read follow the same rule. LetturaArchiviazione
 * keeps nothing but the connection between calls. The naming functions work on plain values, and
 * NomeNonUsato relies on a set that its caller keeps for the whole run.
 */
#include "archiving/SelezioneArchiviazione.h"

#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "database/mDittaInLinea.h"
#include "einvoice/tqGestioneStringheXML.h"

namespace tg = tqGestioneTabelle;

namespace SelezioneArchiviazione {

namespace {

// The kind's own condition.
QString CondizioneFiltro(Filtro f)
{
    // Each text starts with " AND" because it is appended to a condition that already holds the
    // year. Apart from NoteCredito the kinds ask for sign 1, so a credit note in series 1 is not
    // taken as an invoice of the second numbering.
    switch (f) {
    case Filtro::PrimaNumerazione:
        return QStringLiteral(" AND a1.SegnoMovimento = 1 AND (a1.Sezionale = 0 OR a1.Sezionale = 2)");
    case Filtro::SecondaNumerazione:
        return QStringLiteral(" AND a1.SegnoMovimento = 1 AND a1.Sezionale = 1");
    // Self-invoices of the first numbering are series 6 to 10 and 16 (TD28),
    // those of the second 11 to 15 and 17.
    case Filtro::Integrazione:
        return QStringLiteral(" AND a1.SegnoMovimento = 1 AND (a1.Sezionale BETWEEN 6 AND 10 OR a1.Sezionale = 16)");
    case Filtro::Integrazione2:
        return QStringLiteral(" AND a1.SegnoMovimento = 1 AND (a1.Sezionale BETWEEN 11 AND 15 OR a1.Sezionale = 17)");
    case Filtro::NoteCredito:
        return QStringLiteral(" AND a1.SegnoMovimento = -1");
    case Filtro::Tutti:
        break;
    }
    // Tutti adds nothing: the year and the numbers alone decide.
    return QString();
}

QString Data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

} // namespace

Filtro FiltroScelto(const std::array<bool, NumeroFiltri> &spunte)
{
    Filtro scelto = Filtro::Tutti;
    // Later boxes overwrite earlier ones: with PrimaNumerazione and NoteCredito both ticked the
    // result is NoteCredito.
    for (int i = 0; i < NumeroFiltri; ++i)
        if (spunte[size_t(i)])
            scelto = Filtro(i);
    return scelto;
}

std::optional<qint64> Numero(const QString &testo)
{
    bool ok = false;
    const qint64 n = testo.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<int> Anno(const QString &testo)
{
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    // Zero, negative years and years of more than four digits are refused; " 2020 " gives 2020
    // because the text is trimmed first.
    return ok && n > 0 && n <= 9999 ? std::optional<int>(n) : std::nullopt;
}

bool IntervalloNonValido(const Selezione &s)
{
    // A missing bound never makes the range invalid, and equal bounds are valid: 5 to 5 is one
    // number.
    return s.dal && s.al && *s.dal > *s.al;
}

Condizione CondizioneSelezione(const Selezione &s)
{
    // The year as a range of the stored dates ("yyyy-mm-dd"), so the index serves.
    Condizione c{QStringLiteral("a1.DataDocumento >= ? AND a1.DataDocumento < ?"),
                 {QStringLiteral("%1-01-01").arg(s.anno, 4, 10, QLatin1Char('0')),
                  QStringLiteral("%1-01-01").arg(s.anno + 1, 4, 10, QLatin1Char('0'))}};
    // Each value is appended in the same step as its question mark, since binding goes by
    // position. Year 2020 with numbers 10 to 20 gives the values "2020-01-01", "2021-01-01", 10,
    // 20.
    if (s.dal) {
        c.sql += QStringLiteral(" AND a1.NumeroDocumento >= ?");
        c.parametri << *s.dal;
    }
    if (s.al) {
        c.sql += QStringLiteral(" AND a1.NumeroDocumento <= ?");
        c.parametri << *s.al;
    }
    // The kind's text has no question mark, so it leaves the order of the values as it is.
    c.sql += CondizioneFiltro(s.filtro);
    return c;
}

QString TestoConteggio(int n)
{
    return QStringLiteral("Saranno esportati ") + QString::number(n) + QStringLiteral(" file!");
}

Titoli TitoliAziendaInLinea()
{
    Titoli t;
    t.fattura = mDittaInLinea::TitoloFattura();
    t.fatturaSezionale = mDittaInLinea::TitoloFatturaSezionale();
    t.notaCredito = mDittaInLinea::TitoloNotaCredito();
    // A company without an integration title of its own keeps the default set in Titoli.
    if (!mDittaInLinea::TitoloIntegrazione().isEmpty())
        t.integrazione = mDittaInLinea::TitoloIntegrazione();
    return t;
}

QString TitoloDocumento(const DocumentoArchivio &d, const Titoli &t)
{
    // The sign is tested before the series: a document of sign -1 in series 7 gets the credit-note
    // title, not the integration one.
    if (d.segno != 1)
        return t.notaCredito;
    if (d.sezionale >= 6)
        return t.integrazione;
    // Series 1 is the second numbering; what is left below 6 takes the ordinary invoice title.
    return d.sezionale == 1 ? t.fatturaSezionale : t.fattura;
}

// The title goes into a file name: what a file name cannot hold is dropped,
// so that a title such as "Fattura/Parcella" names a file of the folder
// chosen, not one of another folder.
QString NomePdfConsultazione(const QString &titolo, const DocumentoArchivio &d)
{
    return tqGestioneStringheXML::NomeFileValido(titolo) + QStringLiteral(" N.") + QString::number(d.numero) +
           QStringLiteral(" del") + Data(d.data) + tqGestioneStringhe::NormalizzaTesto(d.ragioneSociale, false) +
           QStringLiteral(".pdf");
}

QString NomePdfEsportazione(const QString &titolo, const DocumentoArchivio &d)
{
    return tqGestioneStringheXML::NomeFileValido(titolo) + QStringLiteral(" n. ") + QString::number(d.numero) +
           QStringLiteral(" del ") + Data(d.data) + QLatin1Char(' ') +
           tqGestioneStringhe::NormalizzaTesto(d.ragioneSociale, false) + QStringLiteral(".pdf");
}

QString NomeNonUsato(const QString &nome, qint32 id, QSet<QString> &usati)
{
    QString risultato = nome;
    // Example: if "Fattura n. 12.pdf" was already used, the document with Id 345 gets "Fattura n.
    // 12 (345).pdf". The extension is cut first so that it stays at the end of the name.
    if (usati.contains(risultato.toLower())) {
        const QString base = nome.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? nome.chopped(4) : nome;
        risultato = base + QStringLiteral(" (") + QString::number(id) + QStringLiteral(").pdf");
    }
    // The name finally given is recorded, suffix included, in lower case like the test above.
    usati.insert(risultato.toLower());
    return risultato;
}

LetturaArchiviazione::LetturaArchiviazione(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<int> LetturaArchiviazione::AnnoRecente()
{
    const QVariant v =
        m_connessione->Valore(QStringLiteral("SELECT DataDocumento FROM FattureEmesse WHERE DataDocumento IS NOT NULL "
                                             "ORDER BY DataDocumento DESC LIMIT 1"));
    if (v.isNull())
        return std::nullopt;
    // The driver may deliver a date or a text. From a text the first ten characters are taken, so
    // "2020-03-15 00:00:00" still gives 2020.
    const QDate d = v.toDate().isValid() ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? std::optional<int>(d.year()) : std::nullopt;
}

std::optional<std::pair<qint64, qint64>> LetturaArchiviazione::NumeriAnno(int anno)
{
    // With the year alone set, numbers and kind stay at their defaults and the whole year is
    // covered.
    const Condizione c = CondizioneSelezione({.anno = anno});
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT MIN(a1.NumeroDocumento) AS Primo, MAX(a1.NumeroDocumento) AS Ultimo "
                                    "FROM FattureEmesse a1 WHERE ") +
                         c.sql,
                     c.parametri, tg::adOpenStatic, tg::adLockReadOnly);
    // MIN and MAX without grouping return one row even when no document matches, with NULL in both
    // columns; the test for the end of the rows alone would miss an empty year.
    if (rs.Eof() || rs[QStringLiteral("Primo")].IsNull())
        return std::nullopt;
    return std::pair{rs[QStringLiteral("Primo")].Intero(), rs[QStringLiteral("Ultimo")].Intero()};
}

bool LetturaArchiviazione::DocumentiAnno(int anno)
{
    const Condizione c = CondizioneSelezione({.anno = anno});
    // Reads at most one row: a null value means that no document was found.
    return !m_connessione
                ->Valore(QStringLiteral("SELECT 1 FROM FattureEmesse a1 WHERE ") + c.sql + QStringLiteral(" LIMIT 1"),
                         c.parametri)
                .isNull();
}

int LetturaArchiviazione::Conta(const Selezione &s)
{
    const Condizione c = CondizioneSelezione(s);
    return m_connessione->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse a1 WHERE ") + c.sql, c.parametri)
        .toInt();
}

QList<DocumentoArchivio> LetturaArchiviazione::Documenti(const Selezione &s)
{
    const Condizione c = CondizioneSelezione(s);
    // The LEFT JOIN keeps documents whose customer is missing, and the file name comes from a
    // subquery so that a document with several e-invoice files does not come out once per file.
    // The Id as second sort key fixes the order of documents with the same number.
    tg::Recordset rs(
        m_connessione,
        QStringLiteral(
            "SELECT a1.ID AS ID, a1.NumeroDocumento AS NumeroDocumento, a1.DataDocumento AS DataDocumento, "
            "a1.SegnoMovimento AS SegnoMovimento, a1.Sezionale AS Sezionale, "
            "(ifnull(a1.Cassa1, 0) <> 0 OR ifnull(a1.Cassa2, 0) <> 0 OR ifnull(a1.RitenutaAcconto, 0) <> 0) "
            "AS Ritenute, Rubrica.RagioneSociale AS RagioneSociale, "
            "(SELECT fe.NomeFile FROM FattureElettroniche fe WHERE fe.IDFatturaEmessa = a1.ID AND "
            "COALESCE(fe.NomeFile, '') <> '' ORDER BY fe.DataCreazione DESC, fe.ID DESC LIMIT 1) AS NomeFile "
            "FROM FattureEmesse a1 LEFT JOIN Rubrica ON Rubrica.Codice = a1.codRubrica WHERE ") +
            c.sql + QStringLiteral(" ORDER BY a1.NumeroDocumento, a1.ID"),
        c.parametri, tg::adOpenStatic, tg::adLockReadOnly);
    QList<DocumentoArchivio> documenti;
    for (; !rs.Eof(); rs.MoveNext()) {
        DocumentoArchivio d;
        d.id = qint32(rs[QStringLiteral("ID")].Intero());
        d.numero = rs[QStringLiteral("NumeroDocumento")].Intero();
        d.data = rs[QStringLiteral("DataDocumento")].Data();
        d.segno = qint16(rs[QStringLiteral("SegnoMovimento")].Intero());
        d.sezionale = int(rs[QStringLiteral("Sezionale")].Intero());
        // The SQL expression yields 0 or 1; ifnull makes an amount never filled in count as zero
        // instead of turning the result into NULL.
        d.ritenute = rs[QStringLiteral("Ritenute")].Intero() != 0;
        d.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        d.nomeFileFE = rs[QStringLiteral("NomeFile")].Testo();
        documenti.append(d);
    }
    return documenti;
}

} // namespace SelezioneArchiviazione
