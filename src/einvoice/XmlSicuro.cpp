#include "einvoice/XmlSicuro.h"

#include "einvoice/CauseXml.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace XmlSicuro {

namespace {

// What the parse of one document collects.
struct Raccolta
{
    QList<Difetto> difetti;
    bool doctype = false;
    QString codificaDichiarata;
    int codifica = -1;     // the fault of the encoding in difetti, -1 when none
    bool dalParse = false; // a fault met by the parse itself, not only by the conversion of the encoding
};

// The folder and names that the entity loader serves while a CaricatoreLimitato lives.
QString g_cartellaServita;
QStringList g_nomiServiti;
// The loader set before the first of them, and how many live.
xmlExternalEntityLoader g_precedente = nullptr;
int g_profondita = 0;

xmlParserInputPtr caricaSoloServiti(const char *url, const char *, xmlParserCtxtPtr contesto)
{
    if (url == nullptr || g_nomiServiti.isEmpty())
        return nullptr;
    const QString nome = QFileInfo(QString::fromUtf8(url)).fileName();
    if (!g_nomiServiti.contains(nome))
        return nullptr;
    const QByteArray percorso = QFile::encodeName(g_cartellaServita + nome);
    return xmlNewInputFromFile(contesto, percorso.constData());
}

QString testoLibxml(const char *messaggio)
{
    return QString::fromUtf8(messaggio ? messaggio : "").simplified();
}

// The encoding that the document declares in its first line ("" when none):
// read from its bytes, as libxml2 keeps it nowhere once it has refused it.
QString codificaDichiarata(const QByteArray &dati)
{
    QByteArray inizio = dati.left(512);
    inizio.replace('\0', QByteArray()); // UTF-16
    static const QRegularExpression re(QStringLiteral("^(?:\\xEF\\xBB\\xBF|\\xFF\\xFE|\\xFE\\xFF)?\\s*<\\?xml\\s[^>]*?"
                                                      "encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    return re.match(QString::fromLatin1(inizio)).captured(1);
}

// Adds the fault of a report to the parse's collection. A fault of the
// encoding ends the parse: what libxml2 reports after it only follows from
// it, and gives it its line when it had none.
void aggiungi(Raccolta &raccolta, const xmlError &e)
{
    if (raccolta.codifica >= 0) {
        Difetto &d = raccolta.difetti[raccolta.codifica];
        if (d.riga == 0)
            d.riga = e.line;
        return;
    }
    const Difetto d = CauseXml::DaErrore(e, raccolta.codificaDichiarata);
    if (CauseXml::DiCodifica(e))
        raccolta.codifica = int(raccolta.difetti.size());
    // The same fault told twice at one line (libxml2 does so for a character) is told once.
    if (!raccolta.difetti.isEmpty() && raccolta.difetti.constLast() == d)
        return;
    raccolta.difetti << d;
}

void raccogliErrore(void *dati, xmlError *errore)
{
    auto *contesto = static_cast<xmlParserCtxtPtr>(dati);
    auto *raccolta = static_cast<Raccolta *>(contesto->_private);
    if (raccolta == nullptr || errore == nullptr || errore->level < XML_ERR_ERROR)
        return;
    if (errore->code == XML_ERR_USER_STOP)
        return; // our own stop at a DOCTYPE, already told
    raccolta->dalParse = true;
    aggiungi(*raccolta, *errore);
}

// Reports that libxml2 makes outside the parser's context while a document
// is parsed: the conversion of its encoding.
void raccogliErroreGlobale(void *dati, xmlError *errore)
{
    auto *raccolta = static_cast<Raccolta *>(dati);
    if (raccolta == nullptr || errore == nullptr || errore->level < XML_ERR_ERROR)
        return;
    if (CauseXml::DiCodifica(*errore))
        aggiungi(*raccolta, *errore);
    else
        qWarning("libxml2, errore %d (dominio %d): %s", errore->code, errore->domain,
                 qUtf8Printable(testoLibxml(errore->message)));
}

// Nothing but blanks (and a byte-order mark).
bool vuoto(const QByteArray &dati)
{
    QByteArrayView v(dati);
    if (v.startsWith("\xEF\xBB\xBF"))
        v = v.sliced(3);
    return v.trimmed().isEmpty();
}

// While an object lives, the reports that libxml2 makes outside a parser's
// context go to the given function; the one set before comes back after.
class ErroriGlobali
{
public:
    ErroriGlobali(xmlStructuredErrorFunc funzione, void *dati)
        : m_prima(xmlStructuredError), m_datiPrima(xmlStructuredErrorContext)
    {
        xmlSetStructuredErrorFunc(dati, funzione);
    }
    ~ErroriGlobali() { xmlSetStructuredErrorFunc(m_datiPrima, m_prima); }
    ErroriGlobali(const ErroriGlobali &) = delete;
    ErroriGlobali &operator=(const ErroriGlobali &) = delete;

private:
    xmlStructuredErrorFunc m_prima;
    void *m_datiPrima;
};

void rifiutaDoctype(void *dati, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *contesto = static_cast<xmlParserCtxtPtr>(dati);
    auto *raccolta = static_cast<Raccolta *>(contesto->_private);
    if (raccolta != nullptr && !raccolta->doctype) {
        raccolta->doctype = true;
        raccolta->dalParse = true;
        raccolta->difetti << Difetto{xmlSAX2GetLineNumber(contesto),
                                     QStringLiteral("il documento contiene una dichiarazione DOCTYPE, che non è "
                                                    "ammessa: nessuna entità o DTD viene letta")};
    }
    xmlStopParser(contesto);
}

void inizializza()
{
    static const bool fatto = [] {
        xmlInitParser();
        return true;
    }();
    Q_UNUSED(fatto)
}

} // namespace

QString Difetto::Testo() const
{
    return riga > 0 ? QStringLiteral("Riga %1: %2").arg(riga).arg(descrizione) : descrizione;
}

void LiberaDocumento::operator()(_xmlDoc *doc) const
{
    xmlFreeDoc(doc);
}

Documento Analizza(const QByteArray &dati, QList<Difetto> &difetti)
{
    return Analizza(dati, difetti, Spazi::Tenuti);
}

Documento Analizza(const QByteArray &dati, QList<Difetto> &difetti, Spazi spazi)
{
    inizializza();
    if (dati.size() > LimiteDocumento) {
        difetti << Difetto{0,
                           QStringLiteral("il documento è troppo grande per essere letto (%1 byte)").arg(dati.size())};
        return {};
    }
    if (vuoto(dati)) {
        difetti << Difetto{0, QStringLiteral("il documento è vuoto")};
        return {};
    }
    Interno::CaricatoreLimitato nessunaEntita(QString(), {});
    Raccolta raccolta;
    xmlParserCtxtPtr contesto = xmlNewParserCtxt();
    if (contesto == nullptr) {
        difetti << Difetto{0, QStringLiteral("memoria insufficiente per leggere il documento")};
        return {};
    }
    contesto->_private = &raccolta;
    raccolta.codificaDichiarata = codificaDichiarata(dati);
    const ErroriGlobali conversione(raccogliErroreGlobale, &raccolta);
    contesto->sax->internalSubset = rifiutaDoctype;
    contesto->sax->serror = raccogliErrore;
    // No network, no DTD loaded, no default attributes from it, no entity
    // substituted; warnings are not faults.
    const int opzioni =
        XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_COMPACT | (spazi == Spazi::Tolti ? XML_PARSE_NOBLANKS : 0);
    xmlDocPtr doc = xmlCtxtReadMemory(contesto, dati.constData(), int(dati.size()), "documento.xml", nullptr, opzioni);
    const bool benFormato = contesto->wellFormed != 0;
    xmlFreeParserCtxt(contesto);
    Documento risultato(doc);
    // A conversion that failed only past what the parse needed (after the
    // root) leaves the document sound, as it always has.
    if (!raccolta.dalParse && benFormato && doc != nullptr)
        raccolta.difetti.clear();
    if (raccolta.difetti.isEmpty() && (!benFormato || doc == nullptr))
        raccolta.difetti << Difetto{0, QStringLiteral("il documento non è XML ben formato")};
    if (!raccolta.difetti.isEmpty()) {
        difetti << raccolta.difetti;
        return {};
    }
    return risultato;
}

QStringList Testi(const QList<Difetto> &difetti)
{
    QStringList righe;
    for (const Difetto &d : difetti)
        righe << d.Testo();
    return righe;
}

QString MessaggioDifetti(const QList<Difetto> &difetti, const QString &cNomeFile)
{
    QString testo = cNomeFile.isEmpty() ? QStringLiteral("Il documento non può essere letto:")
                                        : QStringLiteral("Il documento %1 non può essere letto:").arg(cNomeFile);
    for (const Difetto &d : difetti)
        testo += QStringLiteral("\n") + d.Testo();
    return testo;
}

namespace Interno {

CaricatoreLimitato::CaricatoreLimitato(const QString &cartella, const QStringList &nomi)
    : m_cartellaPrima(g_cartellaServita), m_nomiPrima(g_nomiServiti)
{
    if (g_profondita++ == 0)
        g_precedente = xmlGetExternalEntityLoader();
    g_cartellaServita = cartella;
    g_nomiServiti = nomi;
    xmlSetExternalEntityLoader(caricaSoloServiti);
}

CaricatoreLimitato::~CaricatoreLimitato()
{
    g_cartellaServita = m_cartellaPrima;
    g_nomiServiti = m_nomiPrima;
    if (--g_profondita == 0)
        xmlSetExternalEntityLoader(g_precedente);
}

} // namespace Interno

} // namespace XmlSicuro
