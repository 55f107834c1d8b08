/*
 * Builds the SQL text of a list and of its search filter, and tells when a new search can be
 * answered from rows already read. Prepara yields the parts that both Componi and Filtro turn into
 * a Query. Filtro also stores the text Componi would give for the same parts, and Restringe relies
 * on this to tell a filter from a whole list and to see that two queries share one list.
 * TestoCercato repeats the filter's comparison in memory.
 */
#include "framework/QueryElenco.h"

#include "common/FunzioniSql.h"
#include "common/tqGestioneStringhe.h"

#include <QRegularExpression>

namespace QueryElenco {

Parti Prepara(const QString &select, const QString &from, const QString &where,
              const MacroPagina::LettoreSessione &sessione)
{
    // One object serves the three texts, so their placeholders share a single numbering; its
    // values are taken only after the last substitution.
    MacroPagina::Segnaposti segnaposti(sessione);
    Parti p;
    p.select = segnaposti.Sostituisci(select, QLatin1Char('{'), QLatin1Char('}'));
    p.where = segnaposti.Sostituisci(where, QLatin1Char('['), QLatin1Char(']'));
    p.from = segnaposti.Sostituisci(from, QLatin1Char('['), QLatin1Char(']'));
    p.parametri = segnaposti.Parametri();
    return p;
}

Query Componi(const Parti &parti, const QString &chiaveOrdine)
{
    Query q;
    q.testo = QStringLiteral("SELECT ") + parti.select + QStringLiteral(" FROM ") + parti.from;
    if (!parti.where.isEmpty())
        q.testo += QStringLiteral(" WHERE ") + parti.where;
    // Copied before the ORDER BY is added; moving it below would leave the order in.
    q.senzaOrdine = q.testo;
    q.chiaveOrdine = chiaveOrdine;
    if (!chiaveOrdine.isEmpty())
        q.testo += QStringLiteral(" ORDER BY ") + OrdineAlfabetico(chiaveOrdine);
    q.parametri = parti.parametri;
    // Equal texts here are what marks the query as a whole list for eFiltro.
    q.elenco = q.testo;
    return q;
}

Query Filtro(const Parti &parti, const QString &chiaveOrdine, const QString &colonnaRicerca, const QString &testo)
{
    Query q;
    // The number must match the place where the text is appended below: with 2 values in the parts
    // it is ?3. Being numbered, it can stand ahead of the page's own condition.
    const QString numero = QString::number(parti.parametri.size() + 1);
    q.testo = QStringLiteral("SELECT ") + parti.select + QStringLiteral(" FROM ") + parti.from +
              QStringLiteral(" WHERE instr(UCASE(") + colonnaRicerca + QStringLiteral("), UCASE(?") + numero +
              QStringLiteral(")) > 0");
    // Without the parentheses a page condition such as "a = 1 OR b = 2" would let in rows that do
    // not hold the text, since AND binds tighter than OR.
    if (!parti.where.isEmpty())
        q.testo += QStringLiteral(" AND (") + parti.where + QLatin1Char(')');
    q.senzaOrdine = q.testo;
    q.chiaveOrdine = chiaveOrdine;
    if (!chiaveOrdine.isEmpty())
        q.testo += QStringLiteral(" ORDER BY ") + OrdineAlfabetico(chiaveOrdine);
    q.parametri = parti.parametri;
    q.parametri << testo;
    q.elenco = Componi(parti, chiaveOrdine).testo;
    q.cercato = {colonnaRicerca, testo};
    return q;
}

namespace {

// A term of an order key with the collation before its direction.
QString terminoAlfabetico(const QString &termine)
{
    static const QRegularExpression collazione(QStringLiteral("\\bCOLLATE\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Every piece is optional and anchored to the end, so a match is always found, at worst an
    // empty one at the end of the term. "Nome DESC" gives position 4, and the collation goes in
    // there.
    static const QRegularExpression direzione(QStringLiteral("(\\s+(ASC|DESC))?(\\s+NULLS\\s+(FIRST|LAST))?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // A blank term stays as it is, or a COLLATE with no expression before it would result.
    if (termine.trimmed().isEmpty() || collazione.match(termine).hasMatch())
        return termine;
    const auto m = direzione.match(termine);
    const qsizetype fine = m.capturedStart(0);
    return termine.left(fine) + QStringLiteral(" COLLATE ") + QLatin1String(FunzioniSql::CollazioneAlfabetica) +
           termine.mid(fine);
}

} // namespace

QString OrdineAlfabetico(const QString &chiaveOrdine)
{
    // The terms are split at the commas outside parentheses and quotes.
    QString risultato;
    qsizetype inizio = 0;
    int profondita = 0;
    QChar virgolette;
    // Runs one step past the last character, so that the final term, which no comma closes, is
    // written too.
    for (qsizetype i = 0; i <= chiaveOrdine.size(); ++i) {
        const bool fine = i == chiaveOrdine.size();
        const QChar c = fine ? QChar() : chiaveOrdine.at(i);
        // Inside quotes only the closing mark counts, "]" for "[". A doubled quote closes and
        // reopens at once, which leaves the state right.
        if (!virgolette.isNull() && !fine) {
            if (virgolette == QLatin1Char('[') ? c == QLatin1Char(']') : c == virgolette)
                virgolette = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('['))
            virgolette = c;
        else if (c == QLatin1Char('('))
            ++profondita;
        else if (c == QLatin1Char(')'))
            --profondita;
        // In "IIF(a, b, c), Nome" the first two commas are at depth 1 and are passed over; only
        // the third splits.
        if (fine || (c == QLatin1Char(',') && profondita == 0 && virgolette.isNull())) {
            risultato += terminoAlfabetico(chiaveOrdine.mid(inizio, i - inizio));
            if (!fine)
                risultato += c;
            inizio = i + 1;
        }
    }
    return risultato;
}

std::optional<std::vector<std::pair<QString, bool>>> CampiOrdine(const QString &chiaveOrdine)
{
    static const QRegularExpression termine(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(ASC|DESC))?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<std::pair<QString, bool>> campi;
    for (const QString &parte : chiaveOrdine.split(QLatin1Char(','))) {
        const auto m = termine.match(parte);
        // One term that does not fit rejects the whole key. An empty key splits into one empty
        // term and ends here as well.
        if (!m.hasMatch())
            return std::nullopt;
        campi.emplace_back(m.captured(1), m.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0);
    }
    return campi;
}

namespace {

bool eFiltro(const Query &q)
{
    return q.testo != q.elenco;
}

// The values of the list itself: a filter query adds the text sought last.
QVariantList valoriElenco(const Query &q)
{
    return eFiltro(q) ? q.parametri.mid(0, q.parametri.size() - 1) : q.parametri;
}

char16_t maiuscolaAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

} // namespace

bool Restringe(const Query &prima, const Query &seconda)
{
    // The list text includes its ORDER BY, so the same rows in another order count as a different
    // list.
    if (prima.elenco.isEmpty() || prima.elenco != seconda.elenco || valoriElenco(prima) != valoriElenco(seconda))
        return false;
    if (!eFiltro(prima))
        return true;
    // After a filter on "ros", one on "rossi" narrows it, but not the reverse; a return to the
    // whole list does not either.
    return eFiltro(seconda) && prima.cercato.colonna == seconda.cercato.colonna &&
           TestoCercato(seconda.cercato.testo).Include(TestoCercato(prima.cercato.testo));
}

TestoCercato::TestoCercato(const QString &testo)
    // The text as the query receives it (in UTF-8), then in capitals as UCASE writes it.
    : m_maiuscolo(QString::fromUtf8(testo.toUtf8()).toUpper())
{
    // Judged on the capitals, not on the text as typed: "ß" becomes "SS" and counts as ASCII.
    m_ascii = true;
    for (const QChar c : std::as_const(m_maiuscolo))
        if (c.unicode() >= 0x80)
            m_ascii = false;
}

std::optional<bool> TestoCercato::Trovato(const QVariant &valore) const
{
    if (valore.isNull())
        return false;
    switch (valore.metaType().id()) {
    case QMetaType::QString:
        return Contiene(*static_cast<const QString *>(valore.constData()));
    case QMetaType::Int:
    case QMetaType::LongLong:
        // An integer reads in SQLite as its digits.
        return Contiene(QString::number(valore.toLongLong()));
    default:
        return std::nullopt;
    }
}

bool TestoCercato::Contiene(QStringView testo) const
{
    const QChar *p = testo.constData();
    const qsizetype n = testo.size();
    const QChar *q = m_maiuscolo.constData();
    const qsizetype m = m_maiuscolo.size();
    // Also guards the reading of q[0] below.
    if (m == 0)
        return true;
    // Letters of ASCII compare as their ASCII capitals (a text with other
    // letters is never among them); any other letter in the value, and the
    // value is written in capitals whole.
    for (qsizetype i = 0; i < n; ++i) {
        // Capitals can change a text's length, so from here the whole value is converted. A match
        // completed before this letter has already returned true.
        const char16_t c = p[i].unicode();
        if (c >= 0x80)
            return testo.toString().toUpper().contains(m_maiuscolo);
        // Seeking "ss" in "Rossi", the scan matches at i = 2 and j reaches 2, the full length.
        if (m_ascii && i + m <= n && maiuscolaAscii(c) == q[0].unicode()) {
            qsizetype j = 1;
            while (j < m && maiuscolaAscii(p[i + j].unicode()) == q[j].unicode())
                ++j;
            if (j == m)
                return true;
        }
    }
    return false;
}

QString ColonnaRicerca(const QString &chiaveOrdine)
{
    QString c = chiaveOrdine.section(QLatin1Char(','), 0, 0);
    c.remove(QStringLiteral(" DESC"));
    return c;
}

QString CampoRicerca(const QString &colonnaRicerca)
{
    // "Tabella.Nome" gives "Nome"; a column without a point is returned whole.
    const qsizetype punto = colonnaRicerca.indexOf(QLatin1Char('.'));
    return punto >= 0 ? colonnaRicerca.mid(punto + 1) : colonnaRicerca;
}

QString TestoRicerca(const QString &campo, const QString &testo, int dimensione, bool ancheCodiceFiscale)
{
    QString t = testo;
    // Runs before the code step, which therefore works on the normalised text when the name holds
    // both words.
    if (campo.contains(QLatin1String("Chiave")))
        t = tqGestioneStringhe::NormalizzaTesto(t, true);
    // The exclusion compares the whole name, whatever its case: a longer name that merely begins
    // with "CodiceFiscale" is still aligned.
    if (campo.contains(QLatin1String("Codice")) &&
        (ancheCodiceFiscale || campo.toUpper() != QLatin1String("CODICEFISCALE"))) {
        // A field of unknown size (a computed column) is only upper-cased and trimmed.
        if (dimensione > 0)
            t = tqGestioneStringhe::AllineaCodice(t, dimensione);
        else
            t = t.toUpper().trimmed();
    }
    return t;
}

} // namespace QueryElenco
