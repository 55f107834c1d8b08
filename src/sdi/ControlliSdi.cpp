#include "sdi/ControlliSdi.h"

#include "einvoice/XmlSicuro.h"

#include <QHash>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <map>
#include <set>
#include <utility>

namespace ControlliSdi {

namespace {

using Int128 = __int128;

// Halves away from zero.
qint64 Dividi(Int128 valore, Int128 divisore)
{
    Int128 q = valore / divisore;
    const Int128 r = valore % divisore;
    const Int128 resto = r < 0 ? -r : r;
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
    const qsizetype n = t.size();
    qsizetype i = 0;
    const bool negativo = i < n && t[i] == QLatin1Char('-');
    if (negativo)
        ++i;
    const auto cifra = [&](qsizetype k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    qint64 intero = 0;
    const qsizetype inizioIntero = i;
    for (; cifra(i); ++i) {
        if (i - inizioIntero == 10)
            return std::nullopt;
        intero = intero * 10 + (t[i].unicode() - '0');
    }
    if (i == inizioIntero)
        return std::nullopt;
    qint64 decimali = 0;
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        const qsizetype inizioDecimali = i;
        for (; cifra(i); ++i) {
            if (i - inizioDecimali == 8)
                return std::nullopt;
            decimali = decimali * 10 + (t[i].unicode() - '0');
        }
        const qsizetype lette = i - inizioDecimali;
        if (lette == 0)
            return std::nullopt;
        for (qsizetype k = lette; k < 8; ++k)
            decimali *= 10;
    }
    if (i != n)
        return std::nullopt;
    const qint64 v = intero * Scala + decimali;
    return daGrezzo(negativo ? -v : v);
}

Decimale Decimale::per(Decimale o) const
{
    return daGrezzo(Dividi(Int128(m_v) * o.m_v, Scala));
}

Decimale Decimale::percento(Decimale aliquota) const
{
    return daGrezzo(Dividi(Int128(m_v) * aliquota.m_v, Int128(Scala) * 100));
}

QString Decimale::testo() const
{
    const qint64 a = m_v < 0 ? -m_v : m_v;
    QString decimali = QStringLiteral("%1").arg(a % Scala, 8, 10, QLatin1Char('0'));
    while (decimali.size() > 2 && decimali.endsWith(QLatin1Char('0')))
        decimali.chop(1);
    return (m_v < 0 ? QStringLiteral("-") : QString()) + QString::number(a / Scala) + QLatin1Char('.') + decimali;
}

// ---- DocumentoSdi ----

DocumentoSdi::DocumentoSdi(const QByteArray &xml) : m_doc(nullptr)
{
    QList<XmlSicuro::Difetto> difetti;
    m_doc = XmlSicuro::Analizza(xml, difetti).release();
}

DocumentoSdi::DocumentoSdi(xmlDocPtr doc) : m_doc(doc), m_proprio(false) {}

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
    ovunque = percorso.startsWith(QLatin1String("//"));
    const QStringList parti = percorso.mid(ovunque ? 2 : 0).split(QLatin1Char('/'));
    if (ovunque && parti.size() != 1)
        return false;
    for (const QString &p : parti) {
        if (p.isEmpty())
            return false;
        for (const QChar c : p)
            if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                  (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                  (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')))
                return false;
        nomi.push_back(p.toLatin1());
    }
    return true;
}

// An element of that name outside any namespace, as a name without a
// prefix selects it.
bool ElementoSenzaSpazio(xmlNodePtr n, const QByteArray &nome)
{
    return n->type == XML_ELEMENT_NODE && n->ns == nullptr &&
           xmlStrcmp(n->name, reinterpret_cast<const xmlChar *>(nome.constData())) == 0;
}

// Every element of that name below n, in document order.
void Discendenti(xmlNodePtr n, const QByteArray &nome, std::vector<xmlNodePtr> &r)
{
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (ElementoSenzaSpazio(c, nome))
            r.push_back(c);
        Discendenti(c, nome, r);
    }
}

// The children along the names, from each node of the step before, in document order.
void Figli(xmlNodePtr n, const std::vector<QByteArray> &nomi, size_t passo, std::vector<xmlNodePtr> &r)
{
    if (passo == nomi.size()) {
        r.push_back(n);
        return;
    }
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (ElementoSenzaSpazio(c, nomi[passo]))
            Figli(c, nomi, passo + 1, r);
}

// A path as PercorsoSemplice reads it, read once per thread: the checks
// ask for the same few paths in every document.
struct Percorso
{
    bool semplice = false;
    bool ovunque = false;
    std::vector<QByteArray> nomi;
};

const Percorso &PercorsoLetto(const QString &testo)
{
    thread_local QHash<QString, Percorso> letti;
    if (const auto it = letti.constFind(testo); it != letti.constEnd())
        return *it;
    if (letti.size() >= 64)
        letti.clear();
    Percorso p;
    p.semplice = PercorsoSemplice(testo, p.nomi, p.ovunque);
    return *letti.insert(testo, std::move(p));
}

} // namespace

std::vector<xmlNodePtr> DocumentoSdi::nodi(const QString &percorso, xmlNodePtr contesto) const
{
    std::vector<xmlNodePtr> r;
    if (!m_doc)
        return r;
    // The plain paths the checks ask for are walked along the tree: the
    // same nodes in the same order, without an XPath context each time.
    const Percorso &letto = PercorsoLetto(percorso);
    if (letto.semplice && (letto.ovunque || contesto)) {
        if (letto.ovunque)
            Discendenti(reinterpret_cast<xmlNodePtr>(m_doc), letto.nomi.front(), r);
        else
            Figli(contesto, letto.nomi, 0, r);
        return r;
    }
    xmlXPathContextPtr ctx = xmlXPathNewContext(m_doc);
    if (contesto)
        ctx->node = contesto;
    const QByteArray p = percorso.toUtf8();
    xmlXPathObjectPtr o = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(p.constData()), ctx);
    if (o && o->nodesetval)
        for (int i = 0; i < o->nodesetval->nodeNr; ++i)
            r.push_back(o->nodesetval->nodeTab[i]);
    xmlXPathFreeObject(o);
    xmlXPathFreeContext(ctx);
    return r;
}

QString DocumentoSdi::testo(xmlNodePtr n)
{
    // An element of one text, as most are: read where it lies.
    if (n && n->type == XML_ELEMENT_NODE && n->children && !n->children->next && n->children->type == XML_TEXT_NODE &&
        n->children->content)
        return QString::fromUtf8(reinterpret_cast<const char *>(n->children->content));
    xmlChar *t = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(t));
    xmlFree(t);
    return s;
}

std::optional<QString> DocumentoSdi::figlio(xmlNodePtr n, const char *nome)
{
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, reinterpret_cast<const xmlChar *>(nome)) == 0)
            return testo(c);
    return std::nullopt;
}

// ---- What the checks read ----

namespace {

// An amount of a block: 0, and noted, when it is missing (and needed) or not a number.
Decimale Numero(xmlNodePtr n, const char *nome, const QString &dove, CorpoSdi &c, bool obbligatorio = true)
{
    const std::optional<QString> t = DocumentoSdi::figlio(n, nome);
    if (!t) {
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

std::optional<Decimale> NumeroFacoltativo(xmlNodePtr n, const char *nome, const QString &dove, CorpoSdi &c)
{
    if (!DocumentoSdi::figlio(n, nome))
        return std::nullopt;
    return Numero(n, nome, dove, c);
}

bool Si(xmlNodePtr n)
{
    return DocumentoSdi::figlio(n, "Ritenuta").value_or(QString()) == QLatin1String("SI");
}

QString Natura(const std::optional<QString> &n)
{
    return n ? *n : QStringLiteral("(assente)");
}

QString Corpo(const CorpoSdi &c)
{
    return QStringLiteral("corpo %1").arg(c.numero);
}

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

Gruppo Chiave(Decimale aliquota, const std::optional<QString> &natura)
{
    return {aliquota.grezzo(), natura.value_or(QString())};
}

QString TestoGruppo(const Gruppo &g)
{
    QString t = QStringLiteral("AliquotaIVA ") + Decimale::daGrezzo(g.first).testo();
    if (!g.second.isEmpty())
        t += QStringLiteral(" Natura ") + g.second;
    return t;
}

const Decimale UnCentesimo = Decimale::daGrezzo(Decimale::Scala / 100);
const Decimale UnEuro = Decimale::daGrezzo(Decimale::Scala);

} // namespace

std::vector<CorpoSdi> Corpi(const DocumentoSdi &d)
{
    std::vector<CorpoSdi> corpi;
    for (xmlNodePtr b : d.nodi(QStringLiteral("//FatturaElettronicaBody"))) {
        CorpoSdi c;
        c.numero = int(corpi.size()) + 1;
        c.blocchiRitenuta = int(d.nodi(QStringLiteral("DatiGenerali/DatiGeneraliDocumento/DatiRitenuta"), b).size());
        for (xmlNodePtr n : d.nodi(QStringLiteral("DatiGenerali/DatiGeneraliDocumento/DatiCassaPrevidenziale"), b)) {
            CassaSdi k;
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
            l.numero = DocumentoSdi::figlio(n, "NumeroLinea").value_or(QStringLiteral("?"));
            const QString dove = Linea(c, l);
            l.quantita = NumeroFacoltativo(n, "Quantita", dove, c);
            l.prezzoUnitario = Numero(n, "PrezzoUnitario", dove, c);
            for (xmlNodePtr s : d.nodi(QStringLiteral("ScontoMaggiorazione"), n)) {
                ScontoMaggiorazione sm;
                sm.sconto = DocumentoSdi::figlio(s, "Tipo").value_or(QString()) != QLatin1String("MG");
                sm.percentuale = NumeroFacoltativo(s, "Percentuale", dove, c);
                sm.importo = NumeroFacoltativo(s, "Importo", dove, c);
                l.sconti.push_back(sm);
            }
            l.prezzoTotale = Numero(n, "PrezzoTotale", dove, c);
            l.aliquota = Numero(n, "AliquotaIVA", dove, c);
            l.natura = DocumentoSdi::figlio(n, "Natura");
            l.ritenuta = Si(n);
            c.linee.push_back(l);
        }
        for (xmlNodePtr n : d.nodi(QStringLiteral("DatiBeniServizi/DatiRiepilogo"), b)) {
            RiepilogoSdi r;
            const QString dove = QStringLiteral("%1, riepilogo %2").arg(Corpo(c)).arg(c.riepiloghi.size() + 1);
            r.aliquota = Numero(n, "AliquotaIVA", dove, c);
            r.natura = DocumentoSdi::figlio(n, "Natura");
            r.arrotondamento = Numero(n, "Arrotondamento", dove, c, false);
            r.imponibile = Numero(n, "ImponibileImporto", dove, c);
            r.imposta = Numero(n, "Imposta", dove, c);
            c.riepiloghi.push_back(r);
        }
        corpi.push_back(std::move(c));
    }
    return corpi;
}

// ---- The checks ----

// A line at rate zero states why it carries no tax.
QStringList Controllo00400(const std::vector<CorpoSdi> &corpi)
{
    QStringList v;
    for (const CorpoSdi &c : corpi)
        for (const LineaSdi &l : c.linee)
            if (l.aliquota.isZero() && !l.natura)
                v << QStringLiteral("%1: AliquotaIVA %2 senza Natura").arg(Linea(c, l), l.aliquota.testo());
    return v;
}

// A line with a rate carries no nature.
QStringList Controllo00401(const std::vector<CorpoSdi> &corpi)
{
    QStringList v;
    for (const CorpoSdi &c : corpi)
        for (const LineaSdi &l : c.linee)
            if (!l.aliquota.isZero() && l.natura)
                v << QStringLiteral("%1: AliquotaIVA %2 con Natura %3").arg(Linea(c, l), l.aliquota.testo(), *l.natura);
    return v;
}

// A line subject to withholding needs the withholding block. The exchange
// system refuses under the same code the block that no line (nor fund)
// marks as subject to it.
QStringList Controllo00411(const std::vector<CorpoSdi> &corpi)
{
    QStringList v;
    for (const CorpoSdi &c : corpi) {
        bool marcata = false;
        for (const LineaSdi &l : c.linee) {
            if (!l.ritenuta)
                continue;
            marcata = true;
            if (c.blocchiRitenuta == 0)
                v << QStringLiteral("%1: Ritenuta SI senza DatiRitenuta").arg(Linea(c, l));
        }
        for (const CassaSdi &k : c.casse)
            marcata = marcata || k.ritenuta;
        if (c.blocchiRitenuta > 0 && !marcata)
            v << QStringLiteral("%1: DatiRitenuta presente ma nessuna linea (né cassa) con Ritenuta SI").arg(Corpo(c));
    }
    return v;
}

// A fund contribution at rate zero states why it carries no tax.
QStringList Controllo00413(const std::vector<CorpoSdi> &corpi)
{
    QStringList v;
    for (const CorpoSdi &c : corpi)
        for (const CassaSdi &k : c.casse)
            if (k.aliquota.isZero() && !k.natura)
                v << QStringLiteral("%1: AliquotaIVA %2 senza Natura").arg(Cassa(c, k), k.aliquota.testo());
    return v;
}

// A fund contribution subject to withholding needs the withholding block.
QStringList Controllo00415(const std::vector<CorpoSdi> &corpi)
{
    QStringList v;
    for (const CorpoSdi &c : corpi)
        for (const CassaSdi &k : c.casse)
            if (k.ritenuta && c.blocchiRitenuta == 0)
                v << QStringLiteral("%1: Ritenuta SI senza DatiRitenuta").arg(Cassa(c, k));
    return v;
}

// Every rate of a line or of a fund contribution has its summary.
QStringList Controllo00419(const std::vector<CorpoSdi> &corpi)
{
    QStringList v;
    for (const CorpoSdi &c : corpi) {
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

// The tax of each summary block is its taxable amount at its rate, within a cent.
QStringList Controllo00421(const std::vector<CorpoSdi> &corpi)
{
    QStringList v;
    for (const CorpoSdi &c : corpi) {
        int i = 0;
        for (const RiepilogoSdi &r : c.riepiloghi) {
            ++i;
            const Decimale calcolata = r.imponibile.percento(r.aliquota);
            if ((r.imposta - calcolata).assoluto() > UnCentesimo)
                v << QStringLiteral("%1, riepilogo %2 (%3): Imposta %4, ImponibileImporto %5 × %6% = %7")
                         .arg(Corpo(c))
                         .arg(i)
                         .arg(TestoGruppo(Chiave(r.aliquota, r.natura)), r.imposta.testo(), r.imponibile.testo(),
                              r.aliquota.testo(), calcolata.testo());
        }
    }
    return v;
}

// Per rate and nature, the taxable amounts of the summary are the lines'
// totals, the fund contributions and the roundings of that rate and nature,
// within a euro.
QStringList Controllo00422(const std::vector<CorpoSdi> &corpi)
{
    QStringList v;
    for (const CorpoSdi &c : corpi) {
        struct Somme
        {
            Decimale imponibile, linee, casse, arrotondamento;
        };
        std::map<Gruppo, Somme> gruppi;
        for (const RiepilogoSdi &r : c.riepiloghi) {
            Somme &s = gruppi[Chiave(r.aliquota, r.natura)];
            s.imponibile += r.imponibile;
            s.arrotondamento += r.arrotondamento;
        }
        for (const LineaSdi &l : c.linee) {
            auto it = gruppi.find(Chiave(l.aliquota, l.natura));
            if (it != gruppi.end())
                it->second.linee += l.prezzoTotale;
        }
        for (const CassaSdi &k : c.casse) {
            auto it = gruppi.find(Chiave(k.aliquota, k.natura));
            if (it != gruppi.end())
                it->second.casse += k.contributo;
        }
        for (const auto &[g, s] : gruppi) {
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
QStringList Controllo00423(const std::vector<CorpoSdi> &corpi)
{
    QStringList v;
    for (const CorpoSdi &c : corpi)
        for (const LineaSdi &l : c.linee) {
            Decimale prezzo = l.prezzoUnitario;
            for (const ScontoMaggiorazione &s : l.sconti) {
                const Decimale variazione =
                    s.importo ? *s.importo : (s.percentuale ? prezzo.percento(*s.percentuale) : Decimale());
                prezzo = s.sconto ? prezzo - variazione : prezzo + variazione;
            }
            const Decimale quantita = l.quantita.value_or(Decimale::daGrezzo(Decimale::Scala));
            const Decimale atteso = prezzo.per(quantita);
            if ((l.prezzoTotale - atteso).assoluto() > UnCentesimo)
                v << QStringLiteral("%1: PrezzoTotale %2, PrezzoUnitario %3%4 × Quantita %5 = %6")
                         .arg(Linea(c, l), l.prezzoTotale.testo(), l.prezzoUnitario.testo(),
                              l.sconti.empty() ? QString() : QStringLiteral(" (scontato %1)").arg(prezzo.testo()),
                              quantita.testo(), atteso.testo());
        }
    return v;
}

// The rate and nature of every line have a summary block with the same
// pair, and every summary block's pair is that of a line or of a fund
// contribution.
QStringList Controllo00443(const std::vector<CorpoSdi> &corpi)
{
    QStringList v;
    for (const CorpoSdi &c : corpi) {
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
        for (const CassaSdi &k : c.casse)
            voci.insert(Chiave(k.aliquota, k.natura));
        int i = 0;
        for (const RiepilogoSdi &r : c.riepiloghi) {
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

const std::vector<Controllo> &Controlli()
{
    static const std::vector<Controllo> controlli{
        {QStringLiteral("00400"),
         QStringLiteral("2.2.1.14 <Natura> non presente a fronte di 2.2.1.12 <AliquotaIVA> pari a zero"),
         QStringLiteral("una riga con aliquota IVA zero non indica la natura dell'operazione"), Controllo00400},
        {QStringLiteral("00401"),
         QStringLiteral("2.2.1.14 <Natura> presente a fronte di 2.2.1.12 <AliquotaIVA> diversa da zero"),
         QStringLiteral("una riga con aliquota IVA indica anche la natura di un'operazione senza imposta"),
         Controllo00401},
        {QStringLiteral("00411"),
         QStringLiteral("2.1.1.5 <DatiRitenuta> non presente a fronte di almeno un blocco 2.2.1 <DettaglioLinee> "
                        "con 2.2.1.13 <Ritenuta> uguale a SI"),
         QStringLiteral("le righe soggette a ritenuta non corrispondono ai dati della ritenuta"), Controllo00411},
        {QStringLiteral("00413"),
         QStringLiteral("2.1.1.7.7 <Natura> non presente a fronte di 2.1.1.7.5 <AliquotaIVA> pari a zero"),
         QStringLiteral("un contributo cassa con aliquota IVA zero non indica la natura dell'operazione"),
         Controllo00413},
        {QStringLiteral("00415"),
         QStringLiteral("2.1.1.5 <DatiRitenuta> non presente a fronte di 2.1.1.7.6 <Ritenuta> uguale a SI"),
         QStringLiteral("un contributo cassa soggetto a ritenuta manca dei dati della ritenuta"), Controllo00415},
        {QStringLiteral("00419"),
         QStringLiteral("2.2.2 <DatiRiepilogo> non presente in corrispondenza di almeno un valore di 2.1.1.7.5 "
                        "<AliquotaIVA> o 2.2.1.12 <AliquotaIVA>"),
         QStringLiteral("un'aliquota IVA delle righe o dei contributi cassa non ha il suo riepilogo"), Controllo00419},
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
        {QStringLiteral("00443"),
         QStringLiteral("non c'è corrispondenza tra i valori indicati nell'elemento 2.2.1.12 <AliquotaIVA> o "
                        "2.2.1.14 <Natura> e quelli dell'elemento 2.2.2.1 <AliquotaIVA> o 2.2.2.2 <Natura>"),
         QStringLiteral("aliquote e nature delle righe non corrispondono a quelle del riepilogo IVA"), Controllo00443},
    };
    return controlli;
}

namespace {

std::vector<Difetto> VerificaDocumento(const DocumentoSdi &d)
{
    std::vector<Difetto> difetti;
    if (!d.valido())
        return difetti;
    // A body with an amount these checks cannot read (missing, or beyond
    // their range) is left to the schema check: it is not judged on a guess.
    std::vector<CorpoSdi> corpi = Corpi(d);
    std::erase_if(corpi, [](const CorpoSdi &c) { return !c.illeggibili.isEmpty(); });
    for (const Controllo &c : Controlli())
        for (const QString &f : c.verifica(corpi))
            difetti.push_back({c.codice, c.motivo, f});
    return difetti;
}

} // namespace

std::vector<Difetto> Verifica(const QByteArray &xml)
{
    return VerificaDocumento(DocumentoSdi(xml));
}

std::vector<Difetto> Verifica(xmlDocPtr doc)
{
    return VerificaDocumento(DocumentoSdi(doc));
}

QString TestoRifiuto(const QString &numero, const QString &data, const std::vector<Difetto> &difetti)
{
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
