#include "sdi/SchemaFE.h"

#include "einvoice/ControlloSchema.h"
#include "einvoice/XmlSicuro.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstring>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

namespace mFatturaElettronica {

namespace {

const char *const SpazioNomiFattura = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";
const QString SchemaFattura = QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd");

// The FatturaPA schema of the program folder, compiled once per folder (as
// the schema check compiles its own); null when it cannot be.
xmlSchemaPtr SchemaCompilato()
{
    struct Compilato
    {
        QString cartella;
        xmlSchemaPtr schema = nullptr;
        bool provato = false;
        ~Compilato()
        {
            if (schema)
                xmlSchemaFree(schema);
        }
    };
    static Compilato c;
    const QString cartella = ControlloSchema::CartellaSchemi();
    if (c.provato && c.cartella == cartella)
        return c.schema;
    if (c.schema)
        xmlSchemaFree(c.schema);
    c.schema = nullptr;
    c.provato = true;
    c.cartella = cartella;
    const QString percorso = cartella + SchemaFattura;
    if (!QFileInfo(percorso).isFile())
        return nullptr;
    // Only the schema and the signature schema it imports may be read.
    XmlSicuro::Interno::CaricatoreLimitato soloSchemi(
        cartella, {SchemaFattura, QStringLiteral("xmldsig-core.xsd"), QStringLiteral("xmldsig-core-schema.xsd")});
    xmlSchemaParserCtxtPtr contesto = xmlSchemaNewParserCtxt(QFile::encodeName(percorso).constData());
    xmlSchemaSetParserStructuredErrors(
        contesto, [](void *, xmlError *) {}, nullptr);
    c.schema = xmlSchemaParse(contesto);
    xmlSchemaFreeParserCtxt(contesto);
    return c.schema;
}

// What the quick reading met.
struct Lettura
{
    int elementi = 0;
    bool radiceFattura = false;
    bool difetto = false;
};

void Inizio(void *dati, const xmlChar *nome, const xmlChar *, const xmlChar *spazio, int, const xmlChar **, int, int,
            const xmlChar **)
{
    auto *l = static_cast<Lettura *>(dati);
    if (l->elementi++ == 0)
        l->radiceFattura = spazio && std::strcmp(reinterpret_cast<const char *>(nome), "FatturaElettronica") == 0 &&
                           std::strcmp(reinterpret_cast<const char *>(spazio), SpazioNomiFattura) == 0;
}

void Difetto(void *dati, xmlError *errore)
{
    if (errore && errore->level >= XML_ERR_ERROR)
        static_cast<Lettura *>(dati)->difetto = true;
}

void Silenzio(void *, xmlError *) {}

// True when the document is surely a valid invoice: read once as a stream
// (no tree is built) and validated on the way against the FatturaPA schema;
// no markup declaration, comment or section of any kind ("<!"), nothing
// loaded from outside, the invoice's own root. Anything else, fault or not,
// takes the full check, which names the faults.
bool ValidaInFretta(const QByteArray &dati)
{
    if (dati.isEmpty() || dati.size() > XmlSicuro::LimiteDocumento || dati.size() > INT_MAX || dati.contains("<!"))
        return false;
    xmlSchemaPtr schema = SchemaCompilato();
    if (schema == nullptr)
        return false;
    XmlSicuro::Interno::CaricatoreLimitato nulla(QString(), {});
    Lettura lettura;
    xmlSAXHandler gestore;
    std::memset(&gestore, 0, sizeof gestore);
    gestore.initialized = XML_SAX2_MAGIC;
    gestore.startElementNs = Inizio;
    gestore.serror = Silenzio;
    xmlSchemaValidCtxtPtr convalida = xmlSchemaNewValidCtxt(schema);
    if (convalida == nullptr)
        return false;
    xmlSchemaSetValidStructuredErrors(convalida, Difetto, &lettura);
    xmlSAXHandlerPtr sax = &gestore;
    void *utente = &lettura;
    xmlSchemaSAXPlugPtr innesto = xmlSchemaSAXPlug(convalida, &sax, &utente);
    bool valido = false;
    if (innesto != nullptr) {
        const int letto = xmlSAXUserParseMemory(sax, utente, dati.constData(), int(dati.size()));
        xmlSchemaSAXUnplug(innesto);
        valido = letto == 0 && !lettura.difetto && lettura.radiceFattura && xmlSchemaIsValid(convalida) == 1;
    }
    xmlSchemaFreeValidCtxt(convalida);
    return valido;
}

} // namespace

// A generated document is first read as a stream, which is enough to know
// that a valid one is valid. One that is not (or anything unusual) is
// parsed by the safe parse (no DTD, no entity, no network) and validated
// against the FatturaPA 1.2.2 schema of the program folder, which the schema
// check compiles once per run and keeps: its faults are named as always. A
// sound document of another kind (an SdI notification) is no invoice: it is
// refused too.
QStringList DifettiSchema(const QByteArray &dati)
{
    if (ValidaInFretta(dati))
        return {};
    ControlloSchema::TipoDocumento tipo = ControlloSchema::TipoDocumento::Sconosciuto;
    const QList<XmlSicuro::Difetto> difetti = ControlloSchema::ControllaDati(dati, &tipo);
    if (!difetti.isEmpty())
        return XmlSicuro::Testi(difetti);
    if (tipo != ControlloSchema::TipoDocumento::Fattura)
        return {QStringLiteral("il documento non è una fattura elettronica FatturaPA 1.2")};
    return {};
}

} // namespace mFatturaElettronica
