#include "einvoice/XmlSicuro.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

namespace XmlSicuro {

namespace {

// What the parse of one document collects.
struct Raccolta
{
    QList<Difetto> difetti;
    bool doctype = false;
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

// The first text between single quotes in a libxml2 message ("Element 'Numero': ...").
QString citato(const QString &messaggio, int n = 0)
{
    static const QRegularExpression re(QStringLiteral("'([^']*)'"));
    auto it = re.globalMatch(messaggio);
    for (int i = 0; it.hasNext(); ++i) {
        const auto m = it.next();
        if (i == n)
            return m.captured(1);
    }
    return QString();
}

// An element name without its "{namespace}" (schema messages write it so).
QString senzaSpazioNomi(QString nome)
{
    const int chiusa = nome.lastIndexOf(QLatin1Char('}'));
    return chiusa >= 0 ? nome.mid(chiusa + 1) : nome;
}

// "( {ns}Numero, {ns}Data )" of a schema message as "Numero, Data".
QString attesi(const QString &messaggio)
{
    static const QRegularExpression re(QStringLiteral("Expected is(?: one of)? \\(\\s*(.*?)\\s*\\)"));
    const auto m = re.match(messaggio);
    if (!m.hasMatch())
        return QString();
    QStringList nomi;
    for (const QString &n : m.captured(1).split(QLatin1Char(',')))
        nomi << senzaSpazioNomi(n.trimmed());
    return nomi.join(QStringLiteral(", "));
}

Difetto daSchema(int codice, int riga, const QString &m)
{
    const QString elemento = senzaSpazioNomi(citato(m));
    const QString atteso = attesi(m);
    if (m.contains(QLatin1String("Missing child element")))
        return {riga, QStringLiteral("nell'elemento «%1» manca %2")
                          .arg(elemento, atteso.isEmpty() ? QStringLiteral("un elemento obbligatorio")
                                                          : QStringLiteral("«%1»").arg(atteso))};
    if (m.contains(QLatin1String("This element is not expected")))
        return {riga, atteso.isEmpty()
                          ? QStringLiteral("l'elemento «%1» non è previsto in questa posizione").arg(elemento)
                          : QStringLiteral("l'elemento «%1» non è previsto in questa posizione (atteso: «%2»)")
                                .arg(elemento, atteso)};
    if (m.contains(QLatin1String("No matching global declaration")))
        return {riga, QStringLiteral("l'elemento radice «%1» non è quello previsto dallo schema").arg(elemento)};
    if (m.contains(QLatin1String("[facet 'pattern']")) || m.contains(QLatin1String("[facet 'enumeration']")) ||
        m.contains(QLatin1String("[facet '")) || m.contains(QLatin1String("is not a valid value")))
        return {riga, QStringLiteral("il valore «%1» dell'elemento «%2» non è ammesso")
                          .arg(citato(m, m.contains(QLatin1String("[facet '")) ? 2 : 1), elemento)};
    if (m.contains(QLatin1String("attribute")) || m.contains(QLatin1String("Attribute")))
        return {riga, QStringLiteral("attributo non conforme allo schema nell'elemento «%1» (%2)").arg(elemento, m)};
    Q_UNUSED(codice)
    return {riga, QStringLiteral("il documento non è conforme allo schema (%1)").arg(m)};
}

Difetto daParser(int codice, int riga, const QString &m)
{
    switch (codice) {
    case XML_ERR_DOCUMENT_EMPTY:
        return {riga, QStringLiteral("il documento è vuoto")};
    case XML_ERR_DOCUMENT_END:
        return {riga, QStringLiteral("c'è altro testo dopo la fine dell'elemento radice")};
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
        if (m.contains(QLatin1String("UTF-8")) || codice != XML_ERR_INVALID_CHAR)
            return {riga, QStringLiteral("il testo non è scritto nella codifica dichiarata (%1): il file è "
                                         "stato salvato con una codifica diversa")
                              .arg(m.contains(QLatin1String("UTF-8")) ? QStringLiteral("UTF-8")
                                                                      : QStringLiteral("codifica non riconosciuta"))};
        return {riga, QStringLiteral("il documento contiene un carattere non ammesso in XML")};
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
        return {riga, QStringLiteral("il documento usa l'entità «%1», che non viene espansa").arg(citato(m))};
    case XML_ERR_TAG_NAME_MISMATCH:
        return {riga, QStringLiteral("il tag di chiusura non corrisponde all'elemento aperto (%1)")
                          .arg(m.section(QLatin1String("mismatch:"), 1).trimmed())};
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_LTSLASH_REQUIRED:
    case XML_ERR_GT_REQUIRED:
        return {riga, QStringLiteral("un elemento non è chiuso: il documento è troncato o danneggiato")};
    case XML_ERR_NO_MEMORY:
        return {riga, QStringLiteral("memoria insufficiente per leggere il documento")};
    default:
        break;
    }
    if (m.contains(QLatin1String("Extra content at the end")))
        return {riga, QStringLiteral("c'è altro testo dopo la fine dell'elemento radice")};
    if (m.contains(QLatin1String("Premature end of data")))
        return {riga, QStringLiteral("un elemento non è chiuso: il documento è troncato o danneggiato")};
    if (m.contains(QLatin1String("Start tag expected")))
        return {riga, QStringLiteral("il file non è un documento XML")};
    return {riga, QStringLiteral("il documento non è XML ben formato (%1)").arg(m)};
}

void raccogliErrore(void *dati, xmlError *errore)
{
    auto *contesto = static_cast<xmlParserCtxtPtr>(dati);
    auto *raccolta = static_cast<Raccolta *>(contesto->_private);
    if (raccolta == nullptr || errore == nullptr || errore->level < XML_ERR_ERROR)
        return;
    if (errore->code == XML_ERR_USER_STOP)
        return; // our own stop at a DOCTYPE, already told
    raccolta->difetti << Interno::DaErrore(errore->domain, errore->code, errore->line, testoLibxml(errore->message));
}

void rifiutaDoctype(void *dati, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *contesto = static_cast<xmlParserCtxtPtr>(dati);
    auto *raccolta = static_cast<Raccolta *>(contesto->_private);
    if (raccolta != nullptr && !raccolta->doctype) {
        raccolta->doctype = true;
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
    inizializza();
    if (dati.size() > LimiteDocumento) {
        difetti << Difetto{0,
                           QStringLiteral("il documento è troppo grande per essere letto (%1 byte)").arg(dati.size())};
        return {};
    }
    if (dati.isEmpty()) {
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
    contesto->sax->internalSubset = rifiutaDoctype;
    contesto->sax->serror = raccogliErrore;
    // No network, no DTD loaded, no default attributes from it, no entity
    // substituted; warnings are not faults.
    const int opzioni = XML_PARSE_NONET | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlCtxtReadMemory(contesto, dati.constData(), int(dati.size()), "documento.xml", nullptr, opzioni);
    const bool benFormato = contesto->wellFormed != 0;
    xmlFreeParserCtxt(contesto);
    Documento risultato(doc);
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

Difetto DaErrore(int dominio, int codice, int riga, const QString &messaggio)
{
    if (dominio == XML_FROM_SCHEMASV || dominio == XML_FROM_SCHEMASP || dominio == XML_FROM_VALID)
        return daSchema(codice, riga, messaggio);
    return daParser(codice, riga, messaggio);
}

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
