// The criteria of Find and Filter: the text parsed once into a tree, the
// tree checked against a row.
#include "common/FiltroRecordset.h"

#include "common/Errore.h"
#include "common/RecordsetInterno.h"

namespace tqGestioneTabelle {

using namespace RecordsetInterno;

namespace {

// Only builds the error, which the caller throws. The text carries the whole criterion, so the
// detail can stay short.
Errore criterioNonValido(const QString &criterio, const QString &dettaglio)
{
    return Errore(ErroriDati::CriterioNonValido,
                  QStringLiteral("Criterio non valido: %1 (%2)").arg(criterio, dettaglio), QStringLiteral("Recordset"));
}

// Wildcards of LIKE: '*' and '%' any run, '?' and '_' one character.
bool corrisponde(const QString &testo, const QString &modello)
{
    // stella is the last run wildcard met and ritorno the place in the text where what follows it
    // was last tried. On a mismatch that wildcard takes one more character and matching resumes
    // after it. "abcb" against "a*b": the b at 1 matches but text remains, so ritorno goes to 2,
    // where c fails, then to 3, where b ends both. Going back to the last wildcard alone is
    // enough, so no recursion is needed.
    qsizetype t = 0, m = 0, stella = -1, ritorno = 0;
    while (t < testo.size()) {
        if (m < modello.size() && (modello[m] == u'?' || modello[m] == u'_' || modello[m] == testo[t])) {
            ++t;
            ++m;
        } else if (m < modello.size() && (modello[m] == u'*' || modello[m] == u'%')) {
            stella = m++;
            ritorno = t;
        } else if (stella >= 0) {
            m = stella + 1;
            t = ++ritorno;
        } else {
            return false;
        }
    }
    // The text is used up: wildcards left at the end stand for an empty run, so "ab" fits "ab*".
    while (m < modello.size() && (modello[m] == u'*' || modello[m] == u'%'))
        ++m;
    return m == modello.size();
}

// Recursive descent over the text, with m_p as the one reading position shared by all the methods.
// espressione joins termini with OR, termine joins fattori with AND, and fattore reads a
// comparison or a parenthesis, which starts again from espressione. AND therefore binds tighter:
// "A=1 OR B=2 AND C=3" becomes O(A=1, E(B=2, C=3)). Each method leaves m_p after what it has read,
// and errors are thrown, so no partial tree gets out.
class Analizzatore
{
public:
    using Criterio = Recordset::Criterio;
    Analizzatore(const QString &testo, std::function<int(const QString &)> campo)
        : m_testo(testo), m_campo(std::move(campo))
    {
    }

    std::shared_ptr<Criterio> analizza()
    {
        auto c = espressione();
        spazi();
        // A valid beginning is not enough: "A=1 B=2" stops at the B and reports position 5,
        // counted from 1.
        if (m_p < m_testo.size())
            throw criterioNonValido(m_testo, QStringLiteral("testo inatteso alla posizione %1").arg(m_p + 1));
        return c;
    }

private:
    void spazi()
    {
        while (m_p < m_testo.size() && m_testo[m_p].isSpace())
            ++m_p;
    }

    // Moves past the word only when it matches in any letter case and ends there, so "ORDINE" is
    // not taken for OR. On false only the blanks before it have been skipped, and the caller can
    // try another word.
    bool parola(const char *p)
    {
        spazi();
        const QString w = QString::fromLatin1(p);
        if (m_testo.mid(m_p, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype dopo = m_p + w.size();
        if (dopo < m_testo.size() && (m_testo[dopo].isLetterOrNumber() || m_testo[dopo] == u'_'))
            return false;
        m_p = dopo;
        return true;
    }

    std::shared_ptr<Criterio> espressione()
    {
        auto sx = termine();
        while (parola("OR")) {
            auto n = std::make_shared<Criterio>();
            n->genere = Criterio::O;
            n->sinistro = sx;
            n->destro = termine();
            // The tree so far becomes the left branch: "A OR B OR C" is read as (A OR B) OR C.
            sx = n;
        }
        return sx;
    }

    std::shared_ptr<Criterio> termine()
    {
        auto sx = fattore();
        while (parola("AND")) {
            auto n = std::make_shared<Criterio>();
            n->genere = Criterio::E;
            n->sinistro = sx;
            n->destro = fattore();
            sx = n;
        }
        return sx;
    }

    std::shared_ptr<Criterio> fattore()
    {
        spazi();
        if (m_p < m_testo.size() && m_testo[m_p] == u'(') {
            ++m_p;
            // The parenthesis leaves no node of its own: the shape of the tree already holds the
            // grouping.
            auto c = espressione();
            spazi();
            if (m_p >= m_testo.size() || m_testo[m_p] != u')')
                throw criterioNonValido(m_testo, QStringLiteral("manca ')'"));
            ++m_p;
            return c;
        }
        auto c = std::make_shared<Criterio>();
        const QString nome = nomeCampo();
        // The name is turned into a column number here, once, so checking a row needs no search by
        // name. A negative number means that the field does not exist.
        c->colonna = m_campo(nome);
        if (c->colonna < 0)
            throw criterioNonValido(m_testo, QStringLiteral("campo '%1' inesistente").arg(nome));
        c->op = operatore();
        valore(*c);
        return c;
    }

    QString nomeCampo()
    {
        spazi();
        QString nome;
        // Pieces are joined without their brackets: "Clienti.[Nome breve]" gives "Clienti.Nome
        // breve". Blanks are accepted only inside brackets; outside, a blank or an operator ends
        // the name. A point cannot come first.
        while (m_p < m_testo.size()) {
            if (m_testo[m_p] == u'[') {
                const qsizetype fine = m_testo.indexOf(u']', m_p);
                if (fine < 0)
                    throw criterioNonValido(m_testo, QStringLiteral("manca ']'"));
                nome += m_testo.mid(m_p + 1, fine - m_p - 1);
                m_p = fine + 1;
            } else if (m_testo[m_p].isLetterOrNumber() || m_testo[m_p] == u'_') {
                nome += m_testo[m_p++];
            } else if (m_testo[m_p] == u'.' && !nome.isEmpty()) {
                nome += m_testo[m_p++];
            } else {
                break;
            }
        }
        if (nome.isEmpty())
            throw criterioNonValido(m_testo, QStringLiteral("manca il nome del campo"));
        return nome;
    }

    Criterio::Operatore operatore()
    {
        spazi();
        auto segue = [&](const char *s) {
            const QString w = QString::fromLatin1(s);
            if (m_testo.mid(m_p, w.size()) == w) {
                m_p += w.size();
                return true;
            }
            return false;
        };
        // The two-character signs must be tried before "<" and ">": otherwise "<=5" would be read
        // as "<" and leave "=5" as the value.
        if (segue("<>") || segue("!="))
            return Criterio::Diverso;
        if (segue("<="))
            return Criterio::MinoreUguale;
        if (segue(">="))
            return Criterio::MaggioreUguale;
        if (segue("="))
            return Criterio::Uguale;
        if (segue("<"))
            return Criterio::Minore;
        if (segue(">"))
            return Criterio::Maggiore;
        if (parola("LIKE"))
            return Criterio::Come;
        throw criterioNonValido(m_testo, QStringLiteral("operatore mancante"));
    }

    // The type of the column is not known here, so the value is stored in every form it can be
    // read in, and verifica picks the one that suits the cell. A form left unset means that the
    // text cannot be read that way. The operator must already be in c, since LIKE needs a pattern
    // as well.
    void valore(Criterio &c)
    {
        spazi();
        if (m_p >= m_testo.size())
            throw criterioNonValido(m_testo, QStringLiteral("valore mancante"));
        const QChar q = m_testo[m_p];
        if (q == u'\'' || q == u'"') {
            ++m_p;
            QString s;
            for (;;) {
                if (m_p >= m_testo.size())
                    throw criterioNonValido(m_testo, QStringLiteral("testo non chiuso"));
                if (m_testo[m_p] == q) {
                    // A doubled quote stands for one: 'D''Amico' gives D'Amico. The other kind of
                    // quote needs no doubling.
                    if (m_p + 1 < m_testo.size() && m_testo[m_p + 1] == q) {
                        s += q;
                        m_p += 2;
                        continue;
                    }
                    ++m_p;
                    break;
                }
                s += m_testo[m_p++];
            }
            c.quotato = true;
            c.testo = s;
            c.data = dataDaTesto(s, false);
            double d = 0;
            bool ok = false;
            // A quoted number also works against a numeric column: '12.5' sets numero to 12.5.
            // Text that is no number is not an error here, numero just stays unset.
            d = s.trimmed().toDouble(&ok);
            if (ok)
                c.numero = d;
            // The form with a point is tried first; daTesto only gets what that one refuses.
            c.importo = Currency::daTestoPunto(s);
            if (!c.importo)
                c.importo = Currency::daTesto(s);
        } else if (q == u'#') {
            const qsizetype fine = m_testo.indexOf(u'#', m_p + 1);
            if (fine < 0)
                throw criterioNonValido(m_testo, QStringLiteral("data non chiusa"));
            c.testo = m_testo.mid(m_p + 1, fine - m_p - 1);
            m_p = fine + 1;
            c.data = dataDaTesto(c.testo, true);
            // Unlike quoted text, a value between # can only be a date, so one that cannot be read
            // is an error.
            if (!c.data)
                throw criterioNonValido(m_testo, QStringLiteral("data '%1' non valida").arg(c.testo));
        } else if (parola("NULL")) {
            c.nullo = true;
        } else if (parola("TRUE")) {
            // True is -1 in each numeric form, so against a number column it matches -1 and not 1;
            // verifica treats Bool cells apart.
            c.testo = QStringLiteral("-1");
            c.numero = -1;
            c.intero = -1;
            c.importo = Currency::daUnita(-1);
        } else if (parola("FALSE")) {
            c.testo = QStringLiteral("0");
            c.numero = 0;
            c.intero = 0;
            c.importo = Currency();
        } else {
            const qsizetype inizio = m_p;
            if (m_testo[m_p] == u'-' || m_testo[m_p] == u'+')
                ++m_p;
            while (m_p < m_testo.size() && (m_testo[m_p].isDigit() || m_testo[m_p] == u'.'))
                ++m_p;
            c.testo = m_testo.mid(inizio, m_p - inizio);
            bool ok = false;
            const double d = c.testo.toDouble(&ok);
            if (!ok)
                throw criterioNonValido(m_testo, QStringLiteral("valore non riconosciuto"));
            c.numero = d;
            // "12" sets both numero and intero, "12.5" only numero; a whole number too large for
            // 64 bits also stays without intero.
            const qint64 n = c.testo.toLongLong(&ok);
            if (ok)
                c.intero = n;
            c.importo = Currency::daTestoPunto(c.testo);
        }
        if (c.op == Criterio::Come) {
            if (c.nullo)
                throw criterioNonValido(m_testo, QStringLiteral("LIKE richiede un testo"));
            // Folded once here; verifica folds the cell's text the same way, so LIKE ignores
            // letter case. An unquoted number works too, through its text.
            c.modello = c.testo.toCaseFolded();
        }
    }

    QString m_testo;
    std::function<int(const QString &)> m_campo;
    // The next character to read; it only moves forward.
    qsizetype m_p = 0;
};

// confronto is negative, zero or positive, as ordine and QString::compare give it. LIKE has no
// such order and is settled by verifica before coming here.
bool esito(int confronto, Recordset::Criterio::Operatore op)
{
    using C = Recordset::Criterio;
    switch (op) {
    case C::Uguale:
        return confronto == 0;
    case C::Diverso:
        return confronto != 0;
    case C::Minore:
        return confronto < 0;
    case C::Maggiore:
        return confronto > 0;
    case C::MinoreUguale:
        return confronto <= 0;
    case C::MaggioreUguale:
        return confronto >= 0;
    default:
        return false;
    }
}

template <typename T> int ordine(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The order of the tests matters: nulls first, then LIKE, then the types from the most particular
// to plain text.
bool verifica(const Recordset::Criterio &c, const QVariant &v)
{
    using C = Recordset::Criterio;
    // NULL can only be tested with = and <>; with another operator no row matches.
    if (c.nullo)
        return c.op == C::Uguale ? !v.isValid() : (c.op == C::Diverso ? v.isValid() : false);
    // A null cell fails every other comparison, <> included: "Nome <> 'x'" leaves out the rows
    // without a name.
    if (!v.isValid())
        return false;
    if (c.op == C::Come)
        return corrisponde(testoValore(v).toCaseFolded(), c.modello);
    if (eCurrency(v)) {
        // Raw values are compared, without passing through double and its rounding.
        if (c.importo)
            return esito(ordine(v.value<Currency>().grezzo(), c.importo->grezzo()), c.op);
        return esito(testoValore(v).compare(c.testo, Qt::CaseInsensitive), c.op);
    }
    if (v.metaType().id() == QMetaType::Bool) {
        // Both sides are brought to 0 or 1, so TRUE, stored as -1, equals a true cell, and so does
        // any other number but 0. Without a numeric form the row does not match, not even with <>.
        if (c.numero)
            return esito(ordine(v.toBool() ? 1 : 0, *c.numero != 0 ? 1 : 0), c.op);
        return false;
    }
    // Whole numbers are compared as such, since a double is no longer exact beyond 2^53. Against
    // "2.5" intero is unset and the comparison below, by double, is used.
    if (eIntero(v) && c.intero)
        return esito(ordine(v.toLongLong(), *c.intero), c.op);
    if (eNumerico(v)) {
        if (c.numero)
            return esito(ordine(v.toDouble(), *c.numero), c.op);
        return esito(testoValore(v).compare(c.testo, Qt::CaseInsensitive), c.op);
    }
    if (eData(v)) {
        if (c.data)
            return esito(ordine(comeDataOra(v), *c.data), c.op);
        return false;
    }
    // The rest is compared as text without regard to letter case; a number in the criterion takes
    // part as it was written.
    return esito(v.toString().compare(c.testo, Qt::CaseInsensitive), c.op);
}

} // namespace

std::shared_ptr<Recordset::Criterio> FiltroRecordset::Analizza(const QString &criterio,
                                                               std::function<int(const QString &)> colonna)
{
    // colonna is called only during this parse. The tree keeps the column numbers it gave, so it
    // holds as long as the columns keep their places.
    return Analizzatore(criterio, std::move(colonna)).analizza();
}

bool Recordset::soddisfa(const Criterio &c, int riga) const
{
    // Walks down the tree for one row. The right branch is checked only when the left one has not
    // settled the result; a node that is neither E nor O is a comparison with its own column.
    switch (c.genere) {
    case Criterio::E:
        return soddisfa(*c.sinistro, riga) && soddisfa(*c.destro, riga);
    case Criterio::O:
        return soddisfa(*c.sinistro, riga) || soddisfa(*c.destro, riga);
    default:
        return verifica(c, cella(riga, c.colonna));
    }
}

} // namespace tqGestioneTabelle
