/*
 * Finds the numbering series of an issued invoice and gives the editor key, title and HTML heading
 * that belong to it. LeggiSerie is the only function here that uses the database; its result can
 * go straight to TitoloSerie, which accepts an absent series, while ChiaveEditore needs one that
 * exists. The title then goes into TestoPannello. NumeroIniziale stands apart and reads the
 * integer at the start of a text.
 */
#include "sdi/PannelloRegistroFE.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

#include <array>
#include <limits>

namespace PannelloRegistroFE {

namespace {

// One row of the table below: sign and numbering together are the search key. cChiave points to a
// string literal, so nothing has to be freed.
struct ChiaveSerie
{
    int nSegno;
    int nSezionale;
    const char *cChiave;
};

// The editor of each series: the two numberings, the credit notes and the
// integration documents (numberings 6 to 17).
constexpr std::array<ChiaveSerie, 15> Editori{{
    {1, 0, "FatturaImmediata"},
    {1, 1, "FatturaImmediata1"},
    {-1, 0, "FatturaImmediata2"},
    {1, 6, "FatturaImmediata3"},
    {1, 7, "FatturaImmediata4"},
    {1, 8, "FatturaImmediata5"},
    {1, 9, "FatturaImmediata6"},
    {1, 10, "FatturaImmediata7"},
    {1, 11, "FatturaImmediata8"},
    {1, 12, "FatturaImmediata9"},
    {1, 13, "FatturaImmediata10"},
    {1, 14, "FatturaImmediata11"},
    {1, 15, "FatturaImmediata12"},
    {1, 16, "FatturaImmediata13"},
    {1, 17, "FatturaImmediata14"},
}};

} // namespace

QString ChiaveEditore(const SerieDocumento &serie)
{
    // Both values must match: sign 1 with numbering 6 gives "FatturaImmediata3", while sign -1
    // with numbering 1 has no row and gives an empty key.
    for (const ChiaveSerie &c : Editori)
        if (c.nSegno == serie.nSegnoMovimento && c.nSezionale == serie.nSezionale)
            return QString::fromLatin1(c.cChiave);
    return QString();
}

QString TitoloSerie(const std::optional<SerieDocumento> &serie)
{
    if (!serie)
        return QString();
    if (serie->nSegnoMovimento == 1) {
        if (serie->nSezionale == 0)
            return QStringLiteral("Fatture / Parcelle - Prima o Unica Numerazione");
        if (serie->nSezionale == 1)
            return QStringLiteral("Fatture / Parcelle - Seconda Numerazione");
        // There is no upper limit here, whereas the editors' table stops at 17. Numberings 2 to 5
        // fall through to the empty title.
        if (serie->nSezionale >= 6)
            return QStringLiteral("Fatture di Integrazione");
    } else if (serie->nSegnoMovimento == -1 && serie->nSezionale == 0) {
        return QStringLiteral("Note di Credito");
    }
    return QString();
}

QString TestoPannello(const QString &cTitolo)
{
    // The title is inserted as it stands, so a text with "<" or "&" must be escaped by the caller.
    // The titles of TitoloSerie contain neither.
    return QStringLiteral("<div align=\"center\">"
                          "  <center>"
                          "  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
                          "    <tr>"
                          "      <td width=\"5%\" class=\"TestoTitolo\">"
                          "      </td>"
                          "      <td width=\"90%\" class=\"TestoTitolo\">"
                          "        <p align=\"center\">") +
           cTitolo +
           QStringLiteral("</p>"
                          "      </td>"
                          "      <td width=\"5%\" class=\"TestoTitolo\">"
                          "      </td>"
                          "    </tr>"
                          "  </table>"
                          "</div>");
}

// Reads like "  -12abc", which gives -12: blanks and tabs, one optional sign, then digits up to
// the first other character. A text without digits gives 0, the same as a written zero.
qint64 NumeroIniziale(const QString &cTesto)
{
    qsizetype i = 0;
    while (i < cTesto.size() && (cTesto[i] == QLatin1Char(' ') || cTesto[i] == QLatin1Char('\t')))
        ++i;
    bool negativo = false;
    if (i < cTesto.size() && (cTesto[i] == QLatin1Char('-') || cTesto[i] == QLatin1Char('+'))) {
        negativo = cTesto[i] == QLatin1Char('-');
        ++i;
    }
    qint64 n = 0;
    for (; i < cTesto.size() && cTesto[i] >= QLatin1Char('0') && cTesto[i] <= QLatin1Char('9'); ++i) {
        n = n * 10 + (cTesto[i].unicode() - '0');
        // Tested after each digit, so n never grows far enough to overflow 64 bits, however long
        // the text. "2147483648" gives 0, and so does "-2147483648", because the sign is applied
        // only at the end.
        if (n > std::numeric_limits<qint32>::max())
            return 0;
    }
    return negativo ? -n : n;
}

std::optional<SerieDocumento> LeggiSerie(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, qint64 nID)
{
    tqGestioneTabelle::Recordset rs(
        connessione, QStringLiteral("SELECT SegnoMovimento, Sezionale FROM FattureEmesse WHERE ID = ?"), {nID});
    // An unknown ID gives nullopt, which callers can tell from a real series with sign or
    // numbering 0.
    if (rs.RecordCount() == 0)
        return std::nullopt;
    rs.MoveFirst();
    return SerieDocumento{rs[QStringLiteral("SegnoMovimento")].Intero(), rs[QStringLiteral("Sezionale")].Intero()};
}

} // namespace PannelloRegistroFE
