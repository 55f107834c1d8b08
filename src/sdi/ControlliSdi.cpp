/*
 * Reads an e-invoice's XML into plain values and runs a table of checks on them, each tied to a
 * refusal code of the exchange system. Verifica takes bytes or a document already parsed;
 * VerificaDocumento lets Leggi copy the header and the bodies out of the tree, drops the bodies
 * with an unreadable amount, and gathers what the checks listed in Controlli() report.
 * TestoRifiuto then turns those defects into text for the user. Amounts are fixed-point integers
 * with 8 decimals, so sums and comparisons are exact and only products are rounded. The checks see
 * the copied values alone, share no state and do not depend on one another's results.
 */
#include "sdi/ControlliSdi.h"

#include "einvoice/XmlSicuro.h"

#include <QDate>
#include <QHash>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>

namespace ControlliSdi {

namespace {

using Int128 = __int128;

// Halves away from zero.
qint64 Dividi(Int128 valore, Int128 divisore)
{
    // C++ division truncates toward zero and the remainder takes the sign of the value, so the
    // quotient is corrected by one step away from zero when needed: -5 / 2 gives q = -2 and r =
    // -1, then 1 * 2 >= 2 makes it -3. The divisor must be positive, as in both callers.
    Int128 q = valore / divisore;
    const Int128 r = valore % divisore;
    const Int128 resto = r < 0 ? -r : r;
    // Doubling the remainder instead of halving the divisor keeps the test exact for odd divisors
    // too.
    if (resto * 2 >= divisore)
        q += valore < 0 ? -1 : 1;
    return qint64(q);
}

} // namespace

// ---- Decimale ----

std::optional<Decimale> Decimale::daTesto(const QString &testo)
{
    // An optional minus, 1 to 10 digits, then optionally a point and 1 to 8
    // digits, and nothing else once trimmed; read digit by digit.
    const QString t = testo.trimmed();
    // Everything below counts positions in the trimmed text, so spaces or line breaks around the
    // number inside its element do no harm.
    const qsizetype n = t.size();
    qsizetype i = 0;
    const bool negativo = i < n && t[i] == QLatin1Char('-');
    if (negativo)
        ++i;
    // Tests the bound as well as the character, so the loops stop at the end of the text. Only
    // ASCII digits pass; QChar::isDigit would let in digits of other scripts, which the
    // subtraction of '0' would turn into wrong values.
    const auto cifra = [&](qsizetype k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    qint64 intero = 0;
    const qsizetype inizioIntero = i;
    for (; cifra(i); ++i) {
        // Ten digits are already read here, so an eleventh refuses the text. The limit keeps
        // intero * Scala below 10^18, well within a qint64.
        if (i - inizioIntero == 10)
            return std::nullopt;
        intero = intero * 10 + (t[i].unicode() - '0');
    }
    // No digit before the point or after the minus: "", "-", ".5" and "+3" all end here.
    if (i == inizioIntero)
        return std::nullopt;
    // Stays 0 when there is no point, so "22" and "22.00" give the same raw value.
    qint64 decimali = 0;
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        const qsizetype inizioDecimali = i;
        for (; cifra(i); ++i) {
            // A ninth decimal refuses the number rather than rounding it: a value is either held
            // exactly or not held.
            if (i - inizioDecimali == 8)
                return std::nullopt;
            decimali = decimali * 10 + (t[i].unicode() - '0');
        }
        const qsizetype lette = i - inizioDecimali;
        // A point must be followed by a digit: "5." is refused.
        if (lette == 0)
            return std::nullopt;
        // Brings the decimals to the full 8 places: "22.5" reads 5 with lette = 1, and seven more
        // tens make it 50000000.
        for (qsizetype k = lette; k < 8; ++k)
            decimali *= 10;
    }
    // Whatever is left unread refuses the whole text, as in "1,50", "1.2.3" or "12 EUR".
    if (i != n)
        return std::nullopt;
    // For "22.5" this is 22 * 100000000 + 50000000 = 2250000000.
    const qint64 v = intero * Scala + decimali;
    // The sign is applied to the joined value. Put on the integer part alone it would be lost in
    // "-0.50", whose integer part is 0.
    return daGrezzo(negativo ? -v : v);
}

// Product of two amounts, rounded to the eighth decimal with halves away from zero.
Decimale Decimale::per(Decimale o) const
{
    // Both factors carry Scala, so the product carries it twice and one division takes it out: 2.5
    // * 3 is 250000000 * 300000000 / 100000000 = 750000000, that is 7.5. The product is made in
    // 128 bits because two raw values near 10^18 reach 10^36.
    return daGrezzo(Dividi(Int128(m_v) * o.m_v, Scala));
}

// The share of this amount that a rate in percent gives; the rate is 22 for 22 %, not 0.22.
Decimale Decimale::percento(Decimale aliquota) const
{
    // The further 100 is the percent. 100.00 at 22 is 10000000000 * 2200000000 = 2.2 * 10^19,
    // already too large for a qint64, divided by 10^10 = 2200000000, that is 22.00.
    return daGrezzo(Dividi(Int128(m_v) * aliquota.m_v, Int128(Scala) * 100));
}

// Writes the value with at least two decimals and no needless zeros after them: 22 gives "22.00",
// 0.125 gives "0.125", 7.3326 gives "7.3326". No digit is rounded away, so a message shows exactly
// the value that was compared.
QString Decimale::testo() const
{
    // Works on the magnitude and adds the sign at the end: for -0.5 the integer part is 0 and
    // could not show it.
    const qint64 a = m_v < 0 ? -m_v : m_v;
    // The leading zeros are part of the value: 0.05 leaves the remainder 5000000, which must read
    // "05000000" before its tail is cut to "05".
    QString decimali = QStringLiteral("%1").arg(a % Scala, 8, 10, QLatin1Char('0'));
    while (decimali.size() > 2 && decimali.endsWith(QLatin1Char('0')))
        decimali.chop(1);
    return (m_v < 0 ? QStringLiteral("-") : QString()) + QString::number(a / Scala) + QLatin1Char('.') + decimali;
}

// ---- DocumentoSdi ----

DocumentoSdi::DocumentoSdi(const QByteArray &xml) : m_doc(nullptr)
{
    // Filled by the parser and then let go: this constructor tells its caller only whether there
    // is a document, through m_doc.
    QList<XmlSicuro::Difetto> difetti;
    // release() passes the parsed tree to m_doc, which the destructor then frees. When there is no
    // tree m_doc is null, and nodi and attributoRadice answer with nothing instead of failing.
    m_doc = XmlSicuro::Analizza(xml, difetti).release();
}

// Borrows a tree that its caller owns. m_proprio = false keeps the destructor from freeing it; the
// caller must keep it alive as long as this object and the nodes taken from it are in use.
DocumentoSdi::DocumentoSdi(xmlDocPtr doc) : m_doc(doc), m_proprio(false) {}

// The nodes that nodi gave out point into the tree, so with an owned tree they end here too.
DocumentoSdi::~DocumentoSdi()
{
    if (m_proprio)
        xmlFreeDoc(m_doc);
}

namespace {

// A path of plain names ("A/B/C") or "//A": its names, and whether it
// starts from every element of the document. Anything else is no plain path.
bool PercorsoSemplice(const QString &percorso, std::vector<QByteArray> &nomi, bool &ovunque)
{
    // Cuts the "//" off before splitting. A path that begins with a single "/" gives an empty
    // first part and is therefore refused below, as are "A//B" and the empty path.
    ovunque = percorso.startsWith(QLatin1String("//"));
    const QStringList parti = percorso.mid(ovunque ? 2 : 0).split(QLatin1Char('/'));
    // Only one name may follow "//": a path like "//A/B" is left to XPath.
    if (ovunque && parti.size() != 1)
        return false;
    for (const QString &p : parti) {
        if (p.isEmpty())
            return false;
        // Any character with a meaning in XPath, such as "@", "*", "[", "." or ":", makes the path
        // not plain. What passes is ASCII, which is why toLatin1 loses nothing.
        for (const QChar c : p)
            if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                  (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                  (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')))
                return false;
        // Names of earlier parts stay in the list when a later part is refused, so the list counts
        // only when the function returns true.
        nomi.push_back(p.toLatin1());
    }
    return true;
}

// An element of that name outside any namespace, as a name without a
// prefix selects it.
bool ElementoSenzaSpazio(xmlNodePtr n, const QByteArray &nome)
{
    // An element with a prefix, or under a default namespace, has ns set and is not selected, as
    // XPath 1.0 treats a name without a prefix.
    return n->type == XML_ELEMENT_NODE && n->ns == nullptr &&
           xmlStrcmp(n->name, reinterpret_cast<const xmlChar *>(nome.constData())) == 0;
}

// Every element of that name below n, in document order.
void Discendenti(xmlNodePtr n, const QByteArray &nome, std::vector<xmlNodePtr> &r)
{
    // Starts from the children, so n itself is never in the result. Each element is added before
    // its own descendants are visited, which is what yields document order.
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (ElementoSenzaSpazio(c, nome))
            r.push_back(c);
        // Goes down into an element that matched as well: "//A" also selects an A inside another
        // A.
        Discendenti(c, nome, r);
    }
}

// The children along the names, from each node of the step before, in document order.
void Figli(xmlNodePtr n, const std::vector<QByteArray> &nomi, size_t passo, std::vector<xmlNodePtr> &r)
{
    // passo is the number of names already followed. When all are used up, n is a result;
    // otherwise the children called nomi[passo] carry the walk one level down.
    if (passo == nomi.size()) {
        r.push_back(n);
        return;
    }
    // The whole branch of one child is finished before its next sibling is tried, so for "A/B" the
    // B elements of the first A come before those of the second.
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (ElementoSenzaSpazio(c, nomi[passo]))
            Figli(c, nomi, passo + 1, r);
}

// A path as PercorsoSemplice reads it, read once per thread: the checks
// ask for the same few paths in every document.
struct Percorso
{
    // When false, nomi may hold only the first names of the path and must not be walked.
    bool semplice = false;
    bool ovunque = false;
    std::vector<QByteArray> nomi;
};

// Looks a path up in the thread's own table and analyses it at the first request. The reference
// points into that table: a later call on the same thread may clear or rearrange it, so it must be
// used up before the next call.
const Percorso &PercorsoLetto(const QString &testo)
{
    // One table per thread needs no lock.
    thread_local QHash<QString, Percorso> letti;
    if (const auto it = letti.constFind(testo); it != letti.constEnd())
        return *it;
    // Keeps the table from growing without end if many different paths are asked for. It is
    // emptied before the insertion, so the entry returned is always there.
    if (letti.size() >= 64)
        letti.clear();
    Percorso p;
    // A path that is not plain is stored too, with semplice false, so that it is not analysed
    // again at each request.
    p.semplice = PercorsoSemplice(testo, p.nomi, p.ovunque);
    return *letti.insert(testo, std::move(p));
}

} // namespace

// The nodes a path selects, from contesto or, for "//name", from the whole document. The pointers
// belong to the tree and must not be freed or kept beyond it. An empty result covers a missing
// document, a path that finds nothing and an expression that cannot be evaluated.
std::vector<xmlNodePtr> DocumentoSdi::nodi(const QString &percorso, xmlNodePtr contesto) const
{
    std::vector<xmlNodePtr> r;
    if (!m_doc)
        return r;
    // The plain paths the checks ask for are walked along the tree: the
    // same nodes in the same order, without an XPath context each time.
    const Percorso &letto = PercorsoLetto(percorso);
    // "//name" ignores contesto, as in XPath, where it starts at the document. A relative path
    // needs a starting node; without one it goes to XPath below.
    if (letto.semplice && (letto.ovunque || contesto)) {
        // The cast is the usual one in libxml2: a document begins with the same fields as a node,
        // children included. Starting there rather than at the root element lets the root itself
        // match.
        if (letto.ovunque)
            Discendenti(reinterpret_cast<xmlNodePtr>(m_doc), letto.nomi.front(), r);
        else
            Figli(contesto, letto.nomi, 0, r);
        return r;
    }
    xmlXPathContextPtr ctx = xmlXPathNewContext(m_doc);
    // Relative expressions are evaluated from this node.
    if (contesto)
        ctx->node = contesto;
    const QByteArray p = percorso.toUtf8();
    xmlXPathObjectPtr o = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(p.constData()), ctx);
    // The object is null for an expression that fails, and has no node set when the expression
    // yields a number, a string or a boolean; both leave r empty.
    if (o && o->nodesetval)
        for (int i = 0; i < o->nodesetval->nodeNr; ++i)
            r.push_back(o->nodesetval->nodeTab[i]);
    // Frees the result object and its list; the elements whose pointers were copied into r belong
    // to the document and stay.
    xmlXPathFreeObject(o);
    xmlXPathFreeContext(ctx);
    return r;
}

// The text of a node as it stands in the file, not trimmed: callers that compare it with a code
// trim it themselves.
QString DocumentoSdi::testo(xmlNodePtr n)
{
    // An element of one text, as most are: read where it lies.
    if (n && n->type == XML_ELEMENT_NODE && n->children && !n->children->next && n->children->type == XML_TEXT_NODE &&
        n->children->content)
        return QString::fromUtf8(reinterpret_cast<const char *>(n->children->content));
    // The general case, such as an empty element, text in several pieces, a CDATA section or child
    // elements: libxml2 joins the text into a new buffer that must be released with xmlFree. A
    // null buffer becomes an empty QString, and xmlFree accepts it.
    xmlChar *t = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(t));
    xmlFree(t);
    return s;
}

// The text of the first direct child of that name. An absent element gives nullopt and an empty
// one gives "", a difference the checks on Natura rely on. Unlike nodi it compares the local name
// only, whatever the namespace. n must not be null.
std::optional<QString> DocumentoSdi::figlio(xmlNodePtr n, const char *nome)
{
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, reinterpret_cast<const xmlChar *>(nome)) == 0)
            return testo(c);
    return std::nullopt;
}

// An attribute of the root element; nullopt when there is no document, no root or no such
// attribute.
std::optional<QString> DocumentoSdi::attributoRadice(const char *nome) const
{
    const xmlNodePtr radice = m_doc ? xmlDocGetRootElement(m_doc) : nullptr;
    if (!radice)
        return std::nullopt;
    // Reads only an attribute without a namespace, and returns a copy that is freed below, after
    // its conversion.
    xmlChar *v = xmlGetNoNsProp(radice, reinterpret_cast<const xmlChar *>(nome));
    if (!v)
        return std::nullopt;
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(v));
    xmlFree(v);
    return s;
}

// ---- What the checks read ----

namespace {

// An amount of a block: 0, and noted, when it is missing (and needed) or not a number.
Decimale Numero(xmlNodePtr n, const char *nome, const QString &dove, CorpoSdi &c, bool obbligatorio = true)
{
    // The note in c.illeggibili is what matters: VerificaDocumento drops every body that has one,
    // so the 0 returned in its place is never judged. An element that is present but empty is
    // noted as not numeric.
    const std::optional<QString> t = DocumentoSdi::figlio(n, nome);
    if (!t) {
        // With obbligatorio false a missing element is quietly 0, but one that is there and cannot
        // be read is still noted.
        if (obbligatorio)
            c.illeggibili << QStringLiteral("%1: %2 mancante").arg(dove, QLatin1String(nome));
        return {};
    }
    const std::optional<Decimale> d = Decimale::daTesto(*t);
    if (!d) {
        c.illeggibili << QStringLiteral("%1: %2 \"%3\" non numerico").arg(dove, QLatin1String(nome), *t);
        return {};
    }
    return *d;
}

// Keeps "absent" apart from 0, which Numero cannot do. Controllo00423 needs it to take a missing
// Quantita as 1, and Controllo00437 and Controllo00438 to see that a discount states neither
// value.
std::optional<Decimale> NumeroFacoltativo(xmlNodePtr n, const char *nome, const QString &dove, CorpoSdi &c)
{
    if (!DocumentoSdi::figlio(n, nome))
        return std::nullopt;
    return Numero(n, nome, dove, c);
}

ScontoMaggiorazione Sconto(xmlNodePtr s, const QString &dove, CorpoSdi &c)
{
    ScontoMaggiorazione sm;
    // Only "MG" makes a surcharge; any other text, or no Tipo at all, is taken as a discount.
    sm.sconto = DocumentoSdi::figlio(s, "Tipo").value_or(QString()).trimmed() != QLatin1String("MG");
    sm.percentuale = NumeroFacoltativo(s, "Percentuale", dove, c);
    sm.importo = NumeroFacoltativo(s, "Importo", dove, c);
    return sm;
}

// Whether a line or a fund block is marked as subject to withholding; an absent element means no.
bool Si(xmlNodePtr n)
{
    return DocumentoSdi::figlio(n, "Ritenuta").value_or(QString()) == QLatin1String("SI");
}

// For messages only: shows a missing nature in words, where an empty space would be puzzling.
QString Natura(const std::optional<QString> &n)
{
    return n ? *n : QStringLiteral("(assente)");
}

// The common beginning of the messages on a body. The number is its place in the file, counted
// from 1.
QString Corpo(const CorpoSdi &c)
{
    return QStringLiteral("corpo %1").arg(c.numero);
}

// Unlike the body's number, the line's is the text the file gives, or "?" when it gives none.
QString Linea(const CorpoSdi &c, const LineaSdi &l)
{
    return QStringLiteral("%1, linea %2").arg(Corpo(c), l.numero);
}

QString Cassa(const CorpoSdi &c, const CassaSdi &k)
{
    return QStringLiteral("%1, cassa %2").arg(Corpo(c), k.tipo);
}

// A group of the summary: rate (exact) and nature ("" without).
using Gruppo = std::pair<qint64, QString>;

// The rate goes in as its raw integer, so "22", "22.0" and "22.00" fall in one group. A missing
// nature and an empty one also share a group, since both become "".
Gruppo Chiave(Decimale aliquota, const std::optional<QString> &natura)
{
    return {aliquota.grezzo(), natura.value_or(QString())};
}

// Rebuilds the rate from the raw integer of the key and leaves the nature out when there is none.
QString TestoGruppo(const Gruppo &g)
{
    QString t = QStringLiteral("AliquotaIVA ") + Decimale::daGrezzo(g.first).testo();
    if (!g.second.isEmpty())
        t += QStringLiteral(" Natura ") + g.second;
    return t;
}

// The tolerances of the amount checks. They are compared with ">", so a difference of exactly one
// cent or one euro still passes.
const Decimale UnCentesimo = Decimale::daGrezzo(Decimale::Scala / 100);
const Decimale UnEuro = Decimale::daGrezzo(Decimale::Scala);

} // namespace

// Copies every body of the file into plain structures. Nothing in the result points into the tree,
// so it can outlive the document. Unreadable amounts do not stop the reading; they are noted body
// by body.
std::vector<CorpoSdi> Corpi(const DocumentoSdi &d)
{
    std::vector<CorpoSdi> corpi;
    for (xmlNodePtr b : d.nodi(QStringLiteral("//FatturaElettronicaBody"))) {
        CorpoSdi c;
        // Set before the body is read, because the notes on unreadable amounts quote it. It stays
        // in the body, so messages name the right one even after VerificaDocumento has removed
        // others.
        c.numero = int(corpi.size()) + 1;
        for (xmlNodePtr g : d.nodi(QStringLiteral("DatiGenerali/DatiGeneraliDocumento"), b)) {
            c.tipoDocumento = DocumentoSdi::figlio(g, "TipoDocumento").value_or(QString()).trimmed();
            c.data = DocumentoSdi::figlio(g, "Data").value_or(QString()).trimmed();
            // Type and date are trimmed because they are compared with fixed codes or parsed; the
            // number is kept exactly as written.
            c.numeroDocumento = DocumentoSdi::figlio(g, "Numero").value_or(QString());
            for (xmlNodePtr s : d.nodi(QStringLiteral("ScontoMaggiorazione"), g))
                c.sconti.push_back(Sconto(s, Corpo(c), c));
        }
        // A linked invoice without a Data has nothing to compare and is left out.
        for (xmlNodePtr n : d.nodi(QStringLiteral("DatiGenerali/DatiFattureCollegate"), b))
            if (const std::optional<QString> data = DocumentoSdi::figlio(n, "Data"))
                c.dateCollegate << data->trimmed();
        // Only the number of blocks is kept: the withholding checks ask whether there is one, not
        // what it says.
        c.blocchiRitenuta = int(d.nodi(QStringLiteral("DatiGenerali/DatiGeneraliDocumento/DatiRitenuta"), b).size());
        for (xmlNodePtr n : d.nodi(QStringLiteral("DatiGenerali/DatiGeneraliDocumento/DatiCassaPrevidenziale"), b)) {
            CassaSdi k;
            // The kind must be read first: Cassa(c, k) on the next line puts it in the name under
            // which unreadable amounts are noted.
            k.tipo = DocumentoSdi::figlio(n, "TipoCassa").value_or(QStringLiteral("?"));
            const QString dove = Cassa(c, k);
            k.contributo = Numero(n, "ImportoContributoCassa", dove, c);
            k.aliquota = Numero(n, "AliquotaIVA", dove, c);
            k.natura = DocumentoSdi::figlio(n, "Natura");
            k.ritenuta = Si(n);
            c.casse.push_back(k);
        }
        for (xmlNodePtr n : d.nodi(QStringLiteral("DatiBeniServizi/DettaglioLinee"), b)) {
            LineaSdi l;
            // Read before the amounts for the same reason: Linea(c, l) quotes it in the notes.
            l.numero = DocumentoSdi::figlio(n, "NumeroLinea").value_or(QStringLiteral("?"));
            const QString dove = Linea(c, l);
            // Optional, since a line may have no quantity; every other amount of the line read
            // here with Numero must be there.
            l.quantita = NumeroFacoltativo(n, "Quantita", dove, c);
            l.prezzoUnitario = Numero(n, "PrezzoUnitario", dove, c);
            for (xmlNodePtr s : d.nodi(QStringLiteral("ScontoMaggiorazione"), n))
                l.sconti.push_back(Sconto(s, dove, c));
            l.prezzoTotale = Numero(n, "PrezzoTotale", dove, c);
            l.aliquota = Numero(n, "AliquotaIVA", dove, c);
            l.natura = DocumentoSdi::figlio(n, "Natura");
            l.ritenuta = Si(n);
            c.linee.push_back(l);
        }
        for (xmlNodePtr n : d.nodi(QStringLiteral("DatiBeniServizi/DatiRiepilogo"), b)) {
            RiepilogoSdi r;
            // The block is not in the list yet, so the size plus one is its place counted from 1.
            const QString dove = QStringLiteral("%1, riepilogo %2").arg(Corpo(c)).arg(c.riepiloghi.size() + 1);
            r.aliquota = Numero(n, "AliquotaIVA", dove, c);
            r.natura = DocumentoSdi::figlio(n, "Natura");
            // The rounding may be missing and then counts as 0, which leaves the sum in
            // Controllo00422 unchanged.
            r.arrotondamento = Numero(n, "Arrotondamento", dove, c, false);
            r.imponibile = Numero(n, "ImponibileImporto", dove, c);
            r.imposta = Numero(n, "Imposta", dove, c);
            r.esigibilita = DocumentoSdi::figlio(n, "EsigibilitaIVA");
            // Trimmed in place, when present, because Controllo00420 compares it with exactly "S".
            if (r.esigibilita)
                *r.esigibilita = r.esigibilita->trimmed();
            c.riepiloghi.push_back(r);
        }
        corpi.push_back(std::move(c));
    }
    return corpi;
}

// Copies the header: the transmission data and the two parties. Text that is missing becomes "",
// which the checks take as nothing to judge; what must be told apart from empty has its own flag
// or stays optional.
TestataSdi Testata(const DocumentoSdi &d)
{
    TestataSdi t;
    t.versione = d.attributoRadice("versione").value_or(QString()).trimmed();
    for (xmlNodePtr n : d.nodi(QStringLiteral("//FatturaElettronicaHeader"))) {
        for (xmlNodePtr x : d.nodi(QStringLiteral("DatiTrasmissione"), n)) {
            t.formatoTrasmissione = DocumentoSdi::figlio(x, "FormatoTrasmissione").value_or(QString()).trimmed();
            t.codiceDestinatario = DocumentoSdi::figlio(x, "CodiceDestinatario").value_or(QString()).trimmed();
            // Left optional: Controllo00426 reacts to the element being there, whatever it
            // contains.
            t.pecDestinatario = DocumentoSdi::figlio(x, "PECDestinatario");
        }
        // Fills either party from its block. The flags record that an element exists, not that its
        // text is good: presente for the block, conIdFiscaleIva for the VAT identity,
        // conCodiceFiscale for the tax code.
        const auto soggetto = [&](const char *parte, SoggettoSdi &s) {
            for (xmlNodePtr p : d.nodi(QLatin1String(parte), n)) {
                s.presente = true;
                for (xmlNodePtr a : d.nodi(QStringLiteral("DatiAnagrafici"), p)) {
                    for (xmlNodePtr i : d.nodi(QStringLiteral("IdFiscaleIVA"), a)) {
                        s.conIdFiscaleIva = true;
                        s.idPaese = DocumentoSdi::figlio(i, "IdPaese").value_or(QString()).trimmed();
                        s.idCodice = DocumentoSdi::figlio(i, "IdCodice").value_or(QString()).trimmed();
                    }
                    s.conCodiceFiscale = DocumentoSdi::figlio(a, "CodiceFiscale").has_value();
                }
            }
        };
        soggetto("CedentePrestatore", t.cedente);
        soggetto("CessionarioCommittente", t.cessionario);
        break; // one header
    }
    return t;
}

// The single reading step before the checks; after it the tree is no longer needed.
FatturaSdi Leggi(const DocumentoSdi &d)
{
    return {Testata(d), Corpi(d)};
}

// ---- The checks ----

namespace {

// A date of the document (xs:date, a zone after the day allowed); invalid when it is none.
QDate Giorno(const QString &testo)
{
    // The first ten characters are the day, so "2021-01-01+01:00" reads as 2021-01-01. Callers
    // skip an invalid date instead of reporting it.
    return QDate::fromString(testo.left(10), QStringLiteral("yyyy-MM-dd"));
}

// Names a summary block by its place and by its rate and nature, since the block has no number of
// its own in the file. indice counts from 0 and must be within c.riepiloghi.
QString Riepilogo(const CorpoSdi &c, size_t indice)
{
    const RiepilogoSdi &r = c.riepiloghi[indice];
    return QStringLiteral("%1, riepilogo %2 (%3)")
        .arg(Corpo(c))
        .arg(indice + 1)
        .arg(TestoGruppo(Chiave(r.aliquota, r.natura)));
}

// Shows how the entry was understood: one without a Tipo appears as SC because Sconto takes it as
// a discount.
QString TestoSconto(const ScontoMaggiorazione &s)
{
    return s.sconto ? QStringLiteral("SC") : QStringLiteral("MG");
}

QString IdFiscale(const SoggettoSdi &s)
{
    return s.idPaese + s.idCodice;
}

// The same VAT identity on both sides (IdPaese and IdCodice).
bool StessoSoggetto(const TestataSdi &t)
{
    // False also when either party has no VAT identity, so "not the same" does not prove two
    // different parties. The comparison ignores letter case.
    return t.cedente.conIdFiscaleIva && t.cessionario.conIdFiscaleIva &&
           t.cedente.idPaese.compare(t.cessionario.idPaese, Qt::CaseInsensitive) == 0 &&
           t.cedente.idCodice.compare(t.cessionario.idCodice, Qt::CaseInsensitive) == 0;
}

bool Tra(const QString &tipo, std::initializer_list<const char *> tipi)
{
    for (const char *t : tipi)
        if (tipo == QLatin1String(t))
            return true;
    return false;
}

// A nature of the reverse charge (N6 and its sub-codes).
bool InversioneContabile(const std::optional<QString> &natura)
{
    // The prefix takes in "N6" and sub-codes such as "N6.1".
    return natura && natura->trimmed().startsWith(QLatin1String("N6"));
}

// The natures without sub-code that the exchange system no longer takes
// for documents dated from 1 January 2021.
bool NaturaGenerica(const std::optional<QString> &natura)
{
    if (!natura)
        return false;
    // Compared whole: "N2" is generic while "N2.1" is not.
    const QString n = natura->trimmed();
    return n == QLatin1String("N2") || n == QLatin1String("N3") || n == QLatin1String("N6");
}

// A rate written as a fraction (0.22 for 22 %): above zero and below one.
bool AliquotaNonPercentuale(Decimale aliquota)
{
    // The raw value of 0.22 is 22000000, below the 100000000 of 1, so it is caught; 1.00 and above
    // pass. Zero is left out because it is a proper rate. The magnitude is used, so -0.22 is
    // caught as well.
    return !aliquota.isZero() && aliquota.assoluto() < Decimale::daGrezzo(Decimale::Scala);
}

} // namespace

// A line at rate zero states why it carries no tax.
QStringList Controllo00400(const FatturaSdi &f)
{
    // It is the absence of the element that counts, so the message is given only when Natura is
    // not in the line at all. Controllo00413 and Controllo00429 apply the same test to the funds
    // and to the summary.
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (const LineaSdi &l : c.linee)
            if (l.aliquota.isZero() && !l.natura)
                v << QStringLiteral("%1: AliquotaIVA %2 senza Natura").arg(Linea(c, l), l.aliquota.testo());
    return v;
}

// A line with a rate carries no nature.
QStringList Controllo00401(const FatturaSdi &f)
{
    // The mirror of Controllo00400: a line can fail one of the two or neither, never both.
    // Dereferencing the nature in the message is allowed because the condition has just found it.
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (const LineaSdi &l : c.linee)
            if (!l.aliquota.isZero() && l.natura)
                v << QStringLiteral("%1: AliquotaIVA %2 con Natura %3").arg(Linea(c, l), l.aliquota.testo(), *l.natura);
    return v;
}

// Two bodies of one file are never the same invoice: the same type, date
// and number.
QStringList Controllo00409(const FatturaSdi &f)
{
    QStringList v;
    for (size_t i = 0; i < f.corpi.size(); ++i) {
        const CorpoSdi &c = f.corpi[i];
        // Without all three values two bodies cannot be called the same, so empty fields never
        // make a duplicate.
        if (c.tipoDocumento.isEmpty() || c.data.isEmpty() || c.numeroDocumento.isEmpty())
            continue;
        // Looks only at earlier bodies and stops at the first match, so each repetition is
        // reported once. With bodies 1, 2 and 3 alike there are two messages, for 2 and for 3,
        // both naming body 1.
        for (size_t j = 0; j < i; ++j) {
            const CorpoSdi &p = f.corpi[j];
            if (p.tipoDocumento == c.tipoDocumento && p.data == c.data && p.numeroDocumento == c.numeroDocumento) {
                v << QStringLiteral("%1: TipoDocumento %2, Data %3, Numero %4 come il %5")
                         .arg(Corpo(c), c.tipoDocumento, c.data, c.numeroDocumento, Corpo(p));
                break;
            }
        }
    }
    return v;
}

// A line subject to withholding needs the withholding block. The exchange
// system refuses under the same code the block that no line (nor fund)
// marks as subject to it.
QStringList Controllo00411(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi) {
        // Becomes true when a line or a fund is marked; needed for the second half of the check,
        // from the block back to its reasons.
        bool marcata = false;
        for (const LineaSdi &l : c.linee) {
            if (!l.ritenuta)
                continue;
            marcata = true;
            // One message per marked line. A marked fund without the block is not reported here
            // but by Controllo00415.
            if (c.blocchiRitenuta == 0)
                v << QStringLiteral("%1: Ritenuta SI senza DatiRitenuta").arg(Linea(c, l));
        }
        // A fund marked on its own is enough to justify the block, even when no line is.
        for (const CassaSdi &k : c.casse)
            marcata = marcata || k.ritenuta;
        if (c.blocchiRitenuta > 0 && !marcata)
            v << QStringLiteral("%1: DatiRitenuta presente ma nessuna linea (né cassa) con Ritenuta SI").arg(Corpo(c));
    }
    return v;
}

// A fund contribution at rate zero states why it carries no tax.
QStringList Controllo00413(const FatturaSdi &f)
{
    // Same rule as Controllo00400, on the pension-fund blocks.
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (const CassaSdi &k : c.casse)
            if (k.aliquota.isZero() && !k.natura)
                v << QStringLiteral("%1: AliquotaIVA %2 senza Natura").arg(Cassa(c, k), k.aliquota.testo());
    return v;
}

// A fund contribution with a rate carries no nature.
QStringList Controllo00414(const FatturaSdi &f)
{
    // Same rule as Controllo00401, on the pension-fund blocks.
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (const CassaSdi &k : c.casse)
            if (!k.aliquota.isZero() && k.natura)
                v << QStringLiteral("%1: AliquotaIVA %2 con Natura %3").arg(Cassa(c, k), k.aliquota.testo(), *k.natura);
    return v;
}

// A fund contribution subject to withholding needs the withholding block.
QStringList Controllo00415(const FatturaSdi &f)
{
    // The counterpart for the funds of the first half of Controllo00411; each marked fund gets its
    // own message.
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (const CassaSdi &k : c.casse)
            if (k.ritenuta && c.blocchiRitenuta == 0)
                v << QStringLiteral("%1: Ritenuta SI senza DatiRitenuta").arg(Cassa(c, k));
    return v;
}

// The customer is named by a VAT identity or a tax code.
QStringList Controllo00417(const FatturaSdi &f)
{
    // Without a customer block at all nothing is reported. Either identification is enough, and
    // its presence is all that is looked at.
    const SoggettoSdi &s = f.testata.cessionario;
    if (s.presente && !s.conIdFiscaleIva && !s.conCodiceFiscale)
        return {QStringLiteral("CessionarioCommittente senza IdFiscaleIVA né CodiceFiscale")};
    return {};
}

// An invoice is never dated before an invoice it refers to.
QStringList Controllo00418(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi) {
        const QDate data = Giorno(c.data);
        // Without a readable date of its own the body has nothing to compare.
        if (!data.isValid())
            continue;
        // The same day passes. An invoice of 2024-03-10 linked to one of 2024-03-11 is reported,
        // once for each later date; linked dates that cannot be read are skipped.
        for (const QString &collegata : c.dateCollegate)
            if (const QDate d = Giorno(collegata); d.isValid() && data < d)
                v << QStringLiteral("%1: Data %2 precedente alla Data %3 di DatiFattureCollegate")
                         .arg(Corpo(c), c.data, collegata);
    }
    return v;
}

// Every rate of a line or of a fund contribution has its summary.
QStringList Controllo00419(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi) {
        // Rates only, as raw integers: the nature does not matter here and is compared by
        // Controllo00443 and Controllo00444. The test goes one way, so a summary rate that nothing
        // uses is not reported here.
        std::set<qint64> aliquote;
        for (const RiepilogoSdi &r : c.riepiloghi)
            aliquote.insert(r.aliquota.grezzo());
        for (const LineaSdi &l : c.linee)
            if (!aliquote.count(l.aliquota.grezzo()))
                v << QStringLiteral("%1: AliquotaIVA %2 senza DatiRiepilogo").arg(Linea(c, l), l.aliquota.testo());
        for (const CassaSdi &k : c.casse)
            if (!aliquote.count(k.aliquota.grezzo()))
                v << QStringLiteral("%1: AliquotaIVA %2 senza DatiRiepilogo").arg(Cassa(c, k), k.aliquota.testo());
    }
    return v;
}

// The tax of a reverse-charge block is the customer's: it is never paid
// through the split payment.
QStringList Controllo00420(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (size_t i = 0; i < c.riepiloghi.size(); ++i) {
            const RiepilogoSdi &r = c.riepiloghi[i];
            // An absent EsigibilitaIVA is an empty optional and differs from "S", so it never
            // triggers the message.
            if (InversioneContabile(r.natura) && r.esigibilita == QLatin1String("S"))
                v << QStringLiteral("%1: EsigibilitaIVA S").arg(Riepilogo(c, i));
        }
    return v;
}

// The tax of each summary block is its taxable amount at its rate, within a cent.
QStringList Controllo00421(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (size_t i = 0; i < c.riepiloghi.size(); ++i) {
            const RiepilogoSdi &r = c.riepiloghi[i];
            // The computed tax is not rounded to cents: 33.33 at 22 gives 7.3326. A stated 7.33
            // differs by 0.0026 and passes; 7.35 differs by 0.0174 and is reported.
            const Decimale calcolata = r.imponibile.percento(r.aliquota);
            // The magnitude makes the tolerance work both ways, and for the negative amounts of a
            // credit as well.
            if ((r.imposta - calcolata).assoluto() > UnCentesimo)
                v << QStringLiteral("%1: Imposta %2, ImponibileImporto %3 × %4% = %5")
                         .arg(Riepilogo(c, i), r.imposta.testo(), r.imponibile.testo(), r.aliquota.testo(),
                              calcolata.testo());
        }
    return v;
}

// Per rate and nature, the taxable amounts of the summary are the lines'
// totals, the fund contributions and the roundings of that rate and nature,
// within a euro.
QStringList Controllo00422(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi) {
        struct Somme
        {
            Decimale imponibile, linee, casse, arrotondamento;
        };
        // Summary blocks with the same rate and nature are added together before the comparison,
        // so splitting a group over several blocks is no error.
        std::map<Gruppo, Somme> gruppi;
        for (const RiepilogoSdi &r : c.riepiloghi) {
            Somme &s = gruppi[Chiave(r.aliquota, r.natura)];
            s.imponibile += r.imponibile;
            s.arrotondamento += r.arrotondamento;
        }
        for (const LineaSdi &l : c.linee) {
            // find instead of operator[], which would create a group with a taxable amount of 0
            // and report it as wrong. A line whose pair has no summary is the matter of
            // Controllo00443, a fund's that of Controllo00444.
            auto it = gruppi.find(Chiave(l.aliquota, l.natura));
            if (it != gruppi.end())
                it->second.linee += l.prezzoTotale;
        }
        for (const CassaSdi &k : c.casse) {
            auto it = gruppi.find(Chiave(k.aliquota, k.natura));
            if (it != gruppi.end())
                it->second.casse += k.contributo;
        }
        // The map is ordered by rate and then by nature, so the messages come in that order and
        // not in the file's.
        for (const auto &[g, s] : gruppi) {
            // With lines for 150.40, a fund contribution of 4.00 and a rounding of 0.10 the
            // expected amount is 154.50. A summary of 155.00 is 0.50 away and passes; one of
            // 156.00 is 1.50 away and is reported.
            const Decimale atteso = s.linee + s.casse + s.arrotondamento;
            if ((s.imponibile - atteso).assoluto() > UnEuro)
                v << QStringLiteral("%1, %2: ImponibileImporto %3, PrezzoTotale %4 + ImportoContributoCassa %5 + "
                                    "Arrotondamento %6 = %7")
                         .arg(Corpo(c), TestoGruppo(g), s.imponibile.testo(), s.linee.testo(), s.casse.testo(),
                              s.arrotondamento.testo(), atteso.testo());
        }
    }
    return v;
}

// The line total is the unit price, with its discounts and surcharges in
// turn (a percentage of the price reached so far, or an amount), times the
// quantity (1 when absent), within a cent.
QStringList Controllo00423(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (const LineaSdi &l : c.linee) {
            // The price reached so far. Each discount changes it before the next one is worked
            // out, so their order matters whenever amounts and percentages are mixed.
            Decimale prezzo = l.prezzoUnitario;
            for (const ScontoMaggiorazione &s : l.sconti) {
                // An amount wins over a percentage when both are given, and an entry with neither
                // changes nothing, as Controllo00438 reports it. A price of 100 with 10 % and then
                // 5 % off goes to 90 and then to 85.50, not to 85.
                const Decimale variazione =
                    s.importo ? *s.importo : (s.percentuale ? prezzo.percento(*s.percentuale) : Decimale());
                prezzo = s.sconto ? prezzo - variazione : prezzo + variazione;
            }
            // The raw value Scala is the number 1.
            const Decimale quantita = l.quantita.value_or(Decimale::daGrezzo(Decimale::Scala));
            // The discounts are applied to the unit price and so count once per unit: 100 less an
            // amount of 5, times 3, is 285 and not 295.
            const Decimale atteso = prezzo.per(quantita);
            if ((l.prezzoTotale - atteso).assoluto() > UnCentesimo)
                v << QStringLiteral("%1: PrezzoTotale %2, PrezzoUnitario %3%4 × Quantita %5 = %6")
                         .arg(Linea(c, l), l.prezzoTotale.testo(), l.prezzoUnitario.testo(),
                              l.sconti.empty() ? QString() : QStringLiteral(" (scontato %1)").arg(prezzo.testo()),
                              quantita.testo(), atteso.testo());
        }
    return v;
}

// Rates are percentages: 22.00, never 0.22.
QStringList Controllo00424(const FatturaSdi &f)
{
    QStringList v;
    // One test and one wording for the three places where a rate is stated.
    const auto voce = [&](const QString &dove, Decimale aliquota) {
        if (AliquotaNonPercentuale(aliquota))
            v << QStringLiteral("%1: AliquotaIVA %2").arg(dove, aliquota.testo());
    };
    for (const CorpoSdi &c : f.corpi) {
        for (const CassaSdi &k : c.casse)
            voce(Cassa(c, k), k.aliquota);
        for (const LineaSdi &l : c.linee)
            voce(Linea(c, l), l.aliquota);
        for (size_t i = 0; i < c.riepiloghi.size(); ++i)
            voce(QStringLiteral("%1, riepilogo %2").arg(Corpo(c)).arg(i + 1), c.riepiloghi[i].aliquota);
    }
    return v;
}

// The document's number holds a digit.
QStringList Controllo00425(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi) {
        // A missing or empty number is not judged here.
        if (c.numeroDocumento.isEmpty())
            continue;
        // One ASCII digit anywhere is enough: "FT-1" passes, "A/B" does not.
        const bool cifra = std::any_of(c.numeroDocumento.cbegin(), c.numeroDocumento.cend(),
                                       [](QChar x) { return x >= QLatin1Char('0') && x <= QLatin1Char('9'); });
        if (!cifra)
            v << QStringLiteral("%1: Numero \"%2\" senza cifre").arg(Corpo(c), c.numeroDocumento);
    }
    return v;
}

// A certified mail address of the recipient goes with the code 0000000 only.
QStringList Controllo00426(const FatturaSdi &f)
{
    // An empty recipient code is not judged. The address is trimmed only for the message; its mere
    // presence next to another code is the fault reported.
    const TestataSdi &t = f.testata;
    if (t.pecDestinatario && !t.codiceDestinatario.isEmpty() && t.codiceDestinatario != QLatin1String("0000000"))
        return {QStringLiteral("PECDestinatario %1 con CodiceDestinatario %2")
                    .arg(t.pecDestinatario->trimmed(), t.codiceDestinatario)};
    return {};
}

// A public administration's office code has 6 characters, a private
// recipient's code 7.
QStringList Controllo00427(const FatturaSdi &f)
{
    const TestataSdi &t = f.testata;
    // The code was trimmed when read, so spaces around it do not count. Only the two crossed
    // lengths are reported: any other length passes here, as does any other format.
    const qsizetype n = t.codiceDestinatario.size();
    if ((t.formatoTrasmissione == QLatin1String("FPA12") && n == 7) ||
        (t.formatoTrasmissione == QLatin1String("FPR12") && n == 6))
        return {QStringLiteral("CodiceDestinatario %1 (%2 caratteri) con FormatoTrasmissione %3")
                    .arg(t.codiceDestinatario)
                    .arg(n)
                    .arg(t.formatoTrasmissione)};
    return {};
}

// The transmission format is the document's version.
QStringList Controllo00428(const FatturaSdi &f)
{
    const TestataSdi &t = f.testata;
    // A mismatch is reported only when at least one side is FPA12 or FPR12, for example FPA12
    // against FPR12. Two different values that are both outside this pair are let through, and so
    // is a missing one.
    const auto formato12 = [](const QString &x) { return x == QLatin1String("FPA12") || x == QLatin1String("FPR12"); };
    if (t.formatoTrasmissione.isEmpty() || t.versione.isEmpty() || t.formatoTrasmissione == t.versione ||
        (!formato12(t.formatoTrasmissione) && !formato12(t.versione)))
        return {};
    return {QStringLiteral("FormatoTrasmissione %1 con attributo versione %2").arg(t.formatoTrasmissione, t.versione)};
}

// A summary block at rate zero states why it carries no tax.
QStringList Controllo00429(const FatturaSdi &f)
{
    // Same rule as Controllo00400, on the summary blocks. The message does not repeat the rate
    // because Riepilogo already includes it.
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (size_t i = 0; i < c.riepiloghi.size(); ++i)
            if (c.riepiloghi[i].aliquota.isZero() && !c.riepiloghi[i].natura)
                v << QStringLiteral("%1: senza Natura").arg(Riepilogo(c, i));
    return v;
}

// A summary block with a rate carries no nature.
QStringList Controllo00430(const FatturaSdi &f)
{
    // Same rule as Controllo00401, on the summary blocks; Riepilogo already names both the rate
    // and the nature.
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (size_t i = 0; i < c.riepiloghi.size(); ++i)
            if (!c.riepiloghi[i].aliquota.isZero() && c.riepiloghi[i].natura)
                v << QStringLiteral("%1: aliquota con Natura").arg(Riepilogo(c, i));
    return v;
}

// A discount or surcharge of the document states its percentage or its amount.
QStringList Controllo00437(const FatturaSdi &f)
{
    // Both values are optional, so one stated as 0 counts as stated; only the lack of both is
    // reported.
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (const ScontoMaggiorazione &s : c.sconti)
            if (!s.percentuale && !s.importo)
                v << QStringLiteral("%1: ScontoMaggiorazione %2 del documento senza Percentuale né Importo")
                         .arg(Corpo(c), TestoSconto(s));
    return v;
}

// A discount or surcharge of a line states its percentage or its amount.
QStringList Controllo00438(const FatturaSdi &f)
{
    // Such an entry leaves the price in Controllo00423 as it was, so this is where it comes to
    // light.
    QStringList v;
    for (const CorpoSdi &c : f.corpi)
        for (const LineaSdi &l : c.linee)
            for (const ScontoMaggiorazione &s : l.sconti)
                if (!s.percentuale && !s.importo)
                    v << QStringLiteral("%1: ScontoMaggiorazione %2 senza Percentuale né Importo")
                             .arg(Linea(c, l), TestoSconto(s));
    return v;
}

// The rate and nature of every line have a summary block with the same
// pair, and every summary block's pair is that of a line or of a fund
// contribution.
QStringList Controllo00443(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi) {
        // riepiloghi holds the pairs of the summary, voci those of the lines and the funds: the
        // check compares them in both directions. A line at 0 with N4 against a summary at 0 with
        // N1 gives two messages, one for the line and one for the block.
        std::set<Gruppo> riepiloghi, voci;
        for (const RiepilogoSdi &r : c.riepiloghi)
            riepiloghi.insert(Chiave(r.aliquota, r.natura));
        for (const LineaSdi &l : c.linee) {
            const Gruppo g = Chiave(l.aliquota, l.natura);
            voci.insert(g);
            if (!riepiloghi.count(g))
                v << QStringLiteral("%1: AliquotaIVA %2 Natura %3 senza DatiRiepilogo con gli stessi valori")
                         .arg(Linea(c, l), l.aliquota.testo(), Natura(l.natura));
        }
        // The funds are added so that a summary block made for a contribution alone is not called
        // unused. Whether the funds have their own block is left to Controllo00444.
        for (const CassaSdi &k : c.casse)
            voci.insert(Chiave(k.aliquota, k.natura));
        int i = 0;
        for (const RiepilogoSdi &r : c.riepiloghi) {
            // Raised before the test, so the place in the message counts from 1.
            ++i;
            if (!voci.count(Chiave(r.aliquota, r.natura)))
                v << QStringLiteral("%1, riepilogo %2: AliquotaIVA %3 Natura %4 senza linea né cassa con gli stessi "
                                    "valori")
                         .arg(Corpo(c))
                         .arg(i)
                         .arg(r.aliquota.testo(), Natura(r.natura));
        }
    }
    return v;
}

// The rate and nature of every fund contribution have a summary block with
// the same pair.
QStringList Controllo00444(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi) {
        // Looks from the funds to the summary only; the other direction is already part of
        // Controllo00443.
        std::set<Gruppo> riepiloghi;
        for (const RiepilogoSdi &r : c.riepiloghi)
            riepiloghi.insert(Chiave(r.aliquota, r.natura));
        for (const CassaSdi &k : c.casse)
            if (!riepiloghi.count(Chiave(k.aliquota, k.natura)))
                v << QStringLiteral("%1: AliquotaIVA %2 Natura %3 senza DatiRiepilogo con gli stessi valori")
                         .arg(Cassa(c, k), k.aliquota.testo(), Natura(k.natura));
    }
    return v;
}

// From 2021 a nature is written with its sub-code: N2, N3 and N6 alone are
// refused in the lines, the fund contributions and the summary of a document
// dated from 1 January 2021.
QStringList Controllo00445(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi) {
        const QDate data = Giorno(c.data);
        // A document of 2020-12-31 is left alone and one of 2021-01-01 is checked. An unreadable
        // date is left alone too, since it cannot show that the rule applies.
        if (!data.isValid() || data < QDate(2021, 1, 1))
            continue;
        // NaturaGenerica is true only for a nature that is present, which makes the dereference in
        // the messages valid here and in the two loops below.
        for (const CassaSdi &k : c.casse)
            if (NaturaGenerica(k.natura))
                v << QStringLiteral("%1: Natura %2").arg(Cassa(c, k), *k.natura);
        for (const LineaSdi &l : c.linee)
            if (NaturaGenerica(l.natura))
                v << QStringLiteral("%1: Natura %2").arg(Linea(c, l), *l.natura);
        for (size_t i = 0; i < c.riepiloghi.size(); ++i)
            if (NaturaGenerica(c.riepiloghi[i].natura))
                v << QStringLiteral("%1, riepilogo %2: Natura %3")
                         .arg(Corpo(c))
                         .arg(i + 1)
                         .arg(*c.riepiloghi[i].natura);
    }
    return v;
}

// Invoices, advances, fees, deferred invoices, integrations and
// self-invoices for a supplier's omission, and purchases from San Marino,
// go from one party to another.
QStringList Controllo00471(const FatturaSdi &f)
{
    QStringList v;
    // The parties are in the header and shared by all the bodies, so one test decides for the
    // whole file.
    if (!StessoSoggetto(f.testata))
        return v;
    // The message quotes the seller's identity alone because the two are equal at this point,
    // apart from letter case.
    for (const CorpoSdi &c : f.corpi)
        if (Tra(c.tipoDocumento,
                {"TD01", "TD02", "TD03", "TD06", "TD16", "TD17", "TD18", "TD19", "TD20", "TD24", "TD25", "TD28"}))
            v << QStringLiteral("%1: TipoDocumento %2 con cedente e cessionario %3")
                     .arg(Corpo(c), c.tipoDocumento, IdFiscale(f.testata.cedente));
    return v;
}

// A self-invoice for exceeding the export ceiling (TD21) and one for own use
// or free transfers (TD27) are the company's to itself.
QStringList Controllo00472(const FatturaSdi &f)
{
    QStringList v;
    const TestataSdi &t = f.testata;
    // Without a customer block there is nothing to compare. A customer without a VAT identity does
    // go on, because StessoSoggetto is false for it; the message then says that the identity is
    // missing.
    if (!t.cessionario.presente || StessoSoggetto(t))
        return v;
    for (const CorpoSdi &c : f.corpi)
        if (Tra(c.tipoDocumento, {"TD21", "TD27"}))
            v << QStringLiteral("%1: TipoDocumento %2 con cedente %3 e cessionario %4")
                     .arg(Corpo(c), c.tipoDocumento, IdFiscale(t.cedente),
                          t.cessionario.conIdFiscaleIva ? IdFiscale(t.cessionario)
                                                        : QStringLiteral("senza IdFiscaleIVA"));
    return v;
}

// The integrations of purchases from abroad (TD17, TD18, TD19) have a
// foreign seller; a purchase from San Marino (TD28) a seller of San Marino.
QStringList Controllo00473(const FatturaSdi &f)
{
    QStringList v;
    const SoggettoSdi &s = f.testata.cedente;
    // Without the seller's VAT identity its country is unknown and no body is judged.
    if (!s.conIdFiscaleIva)
        return v;
    for (const CorpoSdi &c : f.corpi) {
        // The two conditions exclude each other, since they belong to different document types:
        // TD17, TD18 and TD19 are refused with the country IT, TD28 with any country but SM.
        const bool estero = Tra(c.tipoDocumento, {"TD17", "TD18", "TD19"}) && s.idPaese == QLatin1String("IT");
        const bool sanMarino = c.tipoDocumento == QLatin1String("TD28") && s.idPaese != QLatin1String("SM");
        if (estero || sanMarino)
            v << QStringLiteral("%1: TipoDocumento %2 con IdPaese %3 del cedente")
                     .arg(Corpo(c), c.tipoDocumento, s.idPaese);
    }
    return v;
}

// A self-invoice for exceeding the export ceiling (TD21) charges the VAT on
// every line.
QStringList Controllo00474(const FatturaSdi &f)
{
    QStringList v;
    for (const CorpoSdi &c : f.corpi) {
        // The rule belongs to this type alone; zero-rate lines of other types are not touched.
        if (c.tipoDocumento != QLatin1String("TD21"))
            continue;
        for (const LineaSdi &l : c.linee)
            if (l.aliquota.isZero())
                v << QStringLiteral("%1: TipoDocumento %2 con AliquotaIVA %3")
                         .arg(Linea(c, l), c.tipoDocumento, l.aliquota.testo());
    }
    return v;
}

// The integrations and self-invoices name the company that integrates by
// its VAT identity.
QStringList Controllo00475(const FatturaSdi &f)
{
    QStringList v;
    const SoggettoSdi &s = f.testata.cessionario;
    // Stops when the identity is there or when there is no customer block. Other document types
    // may name the customer by the tax code alone, which Controllo00417 accepts.
    if (!s.presente || s.conIdFiscaleIva)
        return v;
    for (const CorpoSdi &c : f.corpi)
        if (Tra(c.tipoDocumento, {"TD16", "TD17", "TD18", "TD19", "TD20", "TD22", "TD23", "TD28"}))
            v << QStringLiteral("%1: TipoDocumento %2 senza IdFiscaleIVA del cessionario")
                     .arg(Corpo(c), c.tipoDocumento);
    return v;
}

// One party at least is Italian.
QStringList Controllo00476(const FatturaSdi &f)
{
    const SoggettoSdi &a = f.testata.cedente;
    const SoggettoSdi &b = f.testata.cessionario;
    // Both countries must come from a VAT identity that is present: a customer known only by a tax
    // code is never counted as foreign.
    if (a.conIdFiscaleIva && b.conIdFiscaleIva && a.idPaese != QLatin1String("IT") && b.idPaese != QLatin1String("IT"))
        return {QStringLiteral("IdPaese %1 del cedente e IdPaese %2 del cessionario").arg(a.idPaese, b.idPaese)};
    return {};
}

// The table that VerificaDocumento runs through, in the order of the codes, which is also the
// order of the messages. A check takes effect only through its entry here, so a new function needs
// a new entry, with its code, its texts and the function.
const std::vector<Controllo> &Controlli()
{
    // Built once at the first call, which C++ guarantees even with several threads, and never
    // changed afterwards, so the reference stays valid.
    static const std::vector<Controllo> controlli{
        {QStringLiteral("00400"),
         QStringLiteral("2.2.1.14 <Natura> non presente a fronte di 2.2.1.12 <AliquotaIVA> pari a zero"),
         QStringLiteral("una riga con aliquota IVA zero non indica la natura dell'operazione"), Controllo00400},
        {QStringLiteral("00401"),
         QStringLiteral("2.2.1.14 <Natura> presente a fronte di 2.2.1.12 <AliquotaIVA> diversa da zero"),
         QStringLiteral("una riga con aliquota IVA indica anche la natura di un'operazione senza imposta"),
         Controllo00401},
        {QStringLiteral("00409"), QStringLiteral("Fattura duplicata nel lotto"),
         QStringLiteral("il file contiene due volte la stessa fattura (stesso tipo, data e numero)"), Controllo00409},
        {QStringLiteral("00411"),
         QStringLiteral("2.1.1.5 <DatiRitenuta> non presente a fronte di almeno un blocco 2.2.1 <DettaglioLinee> "
                        "con 2.2.1.13 <Ritenuta> uguale a SI"),
         QStringLiteral("le righe soggette a ritenuta non corrispondono ai dati della ritenuta"), Controllo00411},
        {QStringLiteral("00413"),
         QStringLiteral("2.1.1.7.7 <Natura> non presente a fronte di 2.1.1.7.5 <AliquotaIVA> pari a zero"),
         QStringLiteral("un contributo cassa con aliquota IVA zero non indica la natura dell'operazione"),
         Controllo00413},
        {QStringLiteral("00414"),
         QStringLiteral("2.1.1.7.7 <Natura> presente a fronte di 2.1.1.7.5 <AliquotaIVA> diversa da zero"),
         QStringLiteral("un contributo cassa con aliquota IVA indica anche la natura di un'operazione senza imposta"),
         Controllo00414},
        {QStringLiteral("00415"),
         QStringLiteral("2.1.1.5 <DatiRitenuta> non presente a fronte di 2.1.1.7.6 <Ritenuta> uguale a SI"),
         QStringLiteral("un contributo cassa soggetto a ritenuta manca dei dati della ritenuta"), Controllo00415},
        {QStringLiteral("00417"),
         QStringLiteral("1.4.1.1 <IdFiscaleIVA> e 1.4.1.2 <CodiceFiscale> non valorizzati (almeno uno dei due deve "
                        "essere valorizzato)"),
         QStringLiteral("il cessionario non ha né partita IVA né codice fiscale"), Controllo00417},
        {QStringLiteral("00418"), QStringLiteral("2.1.1.3 <Data> antecedente a 2.1.6.3 <Data>"),
         QStringLiteral("la data della fattura è precedente alla data di una fattura collegata"), Controllo00418},
        {QStringLiteral("00419"),
         QStringLiteral("2.2.2 <DatiRiepilogo> non presente in corrispondenza di almeno un valore di 2.1.1.7.5 "
                        "<AliquotaIVA> o 2.2.1.12 <AliquotaIVA>"),
         QStringLiteral("un'aliquota IVA delle righe o dei contributi cassa non ha il suo riepilogo"), Controllo00419},
        {QStringLiteral("00420"),
         QStringLiteral("2.2.2.2 <Natura> con valore di tipo N6 (inversione contabile) a fronte di 2.2.2.7 "
                        "<EsigibilitaIVA> uguale a S (scissione pagamenti)"),
         QStringLiteral("un riepilogo IVA in inversione contabile (natura N6) non può avere esigibilità in scissione "
                        "dei pagamenti"),
         Controllo00420},
        {QStringLiteral("00421"),
         QStringLiteral("2.2.2.6 <Imposta> non calcolato secondo le regole definite nelle specifiche tecniche"),
         QStringLiteral("l'imposta di un riepilogo IVA non corrisponde al suo imponibile per l'aliquota"),
         Controllo00421},
        {QStringLiteral("00422"),
         QStringLiteral(
             "2.2.2.5 <ImponibileImporto> non calcolato secondo le regole definite nelle specifiche tecniche"),
         QStringLiteral("l'imponibile di un riepilogo IVA non corrisponde agli importi delle righe"), Controllo00422},
        {QStringLiteral("00423"),
         QStringLiteral("2.2.1.11 <PrezzoTotale> non calcolato secondo le regole definite nelle specifiche tecniche"),
         QStringLiteral("il prezzo totale di una riga non corrisponde al prezzo unitario per la quantità"),
         Controllo00423},
        {QStringLiteral("00424"),
         QStringLiteral("2.2.1.12 <AliquotaIVA> o 2.2.2.1 <AliquotaIVA> o 2.1.1.7.5 <AliquotaIVA> non indicata in "
                        "termini percentuali"),
         QStringLiteral("un'aliquota IVA non è indicata in percentuale (22.00 e non 0.22)"), Controllo00424},
        {QStringLiteral("00425"), QStringLiteral("2.1.1.4 <Numero> non contenente caratteri numerici"),
         QStringLiteral("il numero della fattura non contiene cifre"), Controllo00425},
        {QStringLiteral("00426"),
         QStringLiteral("1.1.6 <PECDestinatario> valorizzato a fronte di 1.1.4 <CodiceDestinatario> con valore "
                        "diverso da 0000000"),
         QStringLiteral("l'indirizzo PEC del destinatario è indicato con un codice destinatario diverso da 0000000"),
         Controllo00426},
        {QStringLiteral("00427"),
         QStringLiteral("1.1.4 <CodiceDestinatario> di 7 caratteri a fronte di 1.1.3 <FormatoTrasmissione> con "
                        "valore FPA12 o 1.1.4 <CodiceDestinatario> di 6 caratteri a fronte di 1.1.3 "
                        "<FormatoTrasmissione> con valore FPR12"),
         QStringLiteral("il codice destinatario non corrisponde al formato di trasmissione (6 caratteri per la "
                        "Pubblica Amministrazione, 7 per i privati)"),
         Controllo00427},
        {QStringLiteral("00428"),
         QStringLiteral("1.1.3 <FormatoTrasmissione> non coerente con il valore dell'attributo VERSIONE"),
         QStringLiteral("il formato di trasmissione non corrisponde alla versione del documento"), Controllo00428},
        {QStringLiteral("00429"),
         QStringLiteral("2.2.2.2 <Natura> non presente a fronte di 2.2.2.1 <AliquotaIVA> pari a zero"),
         QStringLiteral("un riepilogo IVA con aliquota zero non indica la natura dell'operazione"), Controllo00429},
        {QStringLiteral("00430"),
         QStringLiteral("2.2.2.2 <Natura> presente a fronte di 2.2.2.1 <AliquotaIVA> diversa da zero"),
         QStringLiteral("un riepilogo IVA con aliquota indica anche la natura di un'operazione senza imposta"),
         Controllo00430},
        {QStringLiteral("00437"),
         QStringLiteral("2.1.1.8.2 <Percentuale> e 2.1.1.8.3 <Importo> non presenti a fronte di 2.1.1.8.1 <Tipo> "
                        "valorizzato"),
         QStringLiteral("uno sconto o una maggiorazione del documento non ha né percentuale né importo"),
         Controllo00437},
        {QStringLiteral("00438"),
         QStringLiteral("2.2.1.10.2 <Percentuale> e 2.2.1.10.3 <Importo> non presenti a fronte di 2.2.1.10.1 <Tipo> "
                        "valorizzato"),
         QStringLiteral("uno sconto o una maggiorazione di una riga non ha né percentuale né importo"), Controllo00438},
        {QStringLiteral("00443"),
         QStringLiteral("non c'è corrispondenza tra i valori indicati nell'elemento 2.2.1.12 <AliquotaIVA> o "
                        "2.2.1.14 <Natura> e quelli dell'elemento 2.2.2.1 <AliquotaIVA> o 2.2.2.2 <Natura>"),
         QStringLiteral("aliquote e nature delle righe non corrispondono a quelle del riepilogo IVA"), Controllo00443},
        {QStringLiteral("00444"),
         QStringLiteral("non c'è corrispondenza tra i valori indicati nell'elemento 2.1.1.7.5 <AliquotaIVA> o "
                        "2.1.1.7.7 <Natura> e quelli dell'elemento 2.2.2.1 <AliquotaIVA> o 2.2.2.2 <Natura>"),
         QStringLiteral("aliquote e nature dei contributi cassa non corrispondono a quelle del riepilogo IVA"),
         Controllo00444},
        {QStringLiteral("00445"),
         QStringLiteral("Non è più ammesso il valore generico N2, N3 o N6 come codice natura dell'operazione"),
         QStringLiteral("una natura IVA generica (N2, N3, N6) non è più ammessa: occorre il suo codice di dettaglio"),
         Controllo00445},
        {QStringLiteral("00471"),
         QStringLiteral("Per il valore indicato nell'elemento 2.1.1.1 <TipoDocumento> il cedente/prestatore non può "
                        "essere uguale al cessionario/committente"),
         QStringLiteral("per questo tipo di documento cedente e cessionario non possono essere lo stesso soggetto"),
         Controllo00471},
        {QStringLiteral("00472"),
         QStringLiteral("Per il valore indicato nell'elemento 2.1.1.1 <TipoDocumento> il cedente/prestatore deve "
                        "essere uguale al cessionario/committente"),
         QStringLiteral("per questo tipo di documento cedente e cessionario devono essere lo stesso soggetto"),
         Controllo00472},
        {QStringLiteral("00473"),
         QStringLiteral("Per il valore indicato nell'elemento 2.1.1.1 <TipoDocumento> il valore nell'elemento "
                        "1.2.1.1.1 <IdPaese> non è ammesso"),
         QStringLiteral("per questo tipo di documento il paese del cedente non è ammesso"), Controllo00473},
        {QStringLiteral("00474"),
         QStringLiteral("Per il valore indicato nell'elemento 2.1.1.1 <TipoDocumento> non sono ammesse linee di "
                        "dettaglio con l'elemento 2.2.1.12 <AliquotaIVA> contenente valore zero"),
         QStringLiteral("per questo tipo di documento le righe non possono avere aliquota IVA zero"), Controllo00474},
        {QStringLiteral("00475"),
         QStringLiteral("Per il valore indicato nell'elemento 2.1.1.1 <TipoDocumento> deve essere presente "
                        "l'elemento 1.4.1.1 <IdFiscaleIVA> del cessionario/committente"),
         QStringLiteral("per questo tipo di documento occorre la partita IVA del cessionario"), Controllo00475},
        {QStringLiteral("00476"),
         QStringLiteral("Gli elementi 1.2.1.1.1 <IdPaese> e 1.4.1.1.1 <IdPaese> non possono essere entrambi "
                        "valorizzati con codice diverso da IT"),
         QStringLiteral("cedente e cessionario non possono essere entrambi esteri"), Controllo00476},
    };
    return controlli;
}

namespace {

// The common path of both forms of Verifica: reads the document, drops the bodies that cannot be
// judged, runs every check of the table and lists the findings grouped by check, not by body.
std::vector<Difetto> VerificaDocumento(const DocumentoSdi &d)
{
    std::vector<Difetto> difetti;
    // A document that could not be parsed gives an empty list, the same answer as one in which the
    // checks find nothing. An empty list therefore does not say that the XML is well formed.
    if (!d.valido())
        return difetti;
    // A body with an amount these checks cannot read (missing, or beyond
    // their range) is left to the schema check: it is not judged on a guess.
    FatturaSdi fattura = Leggi(d);
    // Without any body the header checks are not run either. The test comes before the removal
    // below, so a file whose bodies are all dropped there still has its header checked.
    if (fattura.corpi.empty())
        return difetti;
    // A single unreadable amount takes out its whole body, and with it that body's part in the
    // search for duplicates. The others keep the numbers given by Corpi.
    std::erase_if(fattura.corpi, [](const CorpoSdi &c) { return !c.illeggibili.isEmpty(); });
    for (const Controllo &c : Controlli())
        for (const QString &f : c.verifica(fattura))
            difetti.push_back({c.codice, c.motivo, f});
    return difetti;
}

} // namespace

// Parses the bytes itself; the tree lives only for the duration of the call, and the defects hold
// text, not nodes.
std::vector<Difetto> Verifica(const QByteArray &xml)
{
    return VerificaDocumento(DocumentoSdi(xml));
}

// For a caller that has already parsed the document: the tree is only read and still belongs to
// the caller afterwards.
std::vector<Difetto> Verifica(xmlDocPtr doc)
{
    return VerificaDocumento(DocumentoSdi(doc));
}

// One complete sentence per defect, each ending in CR LF and repeating the number of the invoice,
// so that every line can stand alone. An empty list gives an empty text, and an empty date leaves
// out the " del " part.
QString TestoRifiuto(const QString &numero, const QString &data, const std::vector<Difetto> &difetti)
{
    // Joined with + and not through arg(), so a "%1" inside the number or the date stays plain
    // text.
    const QString fattura = QStringLiteral("La fattura n. ") + numero +
                            (data.isEmpty() ? QString() : QStringLiteral(" del ") + data) +
                            QStringLiteral(" non può essere inviata al Sistema di Interscambio: ");
    QString testo;
    for (const Difetto &f : difetti)
        testo += fattura + f.motivo + QStringLiteral(" (") + f.dettaglio + QStringLiteral(") (codice ") + f.codice +
                 QStringLiteral(")\r\n");
    return testo;
}

} // namespace ControlliSdi
