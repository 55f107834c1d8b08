#include "einvoice/ControlloSchema.h"

#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "einvoice/CauseXml.h"

#include <QFileInfo>

#include <map>
#include <memory>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

namespace ControlloSchema {

namespace {

const char *const SpazioNomiFattura = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";
const char *const SpazioNomiNotifiche = "http://www.fatturapa.gov.it/sdi/messaggi/v1.0";

const QString SchemaFattura = QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd");
const QString SchemaNotifiche = QStringLiteral("MessaggiTypes_v1.1.xsd");

// The files the schemas may load: themselves and the signature schema they import.
QStringList fileServiti()
{
    return {SchemaFattura, SchemaNotifiche, QStringLiteral("xmldsig-core.xsd"),
            QStringLiteral("xmldsig-core-schema.xsd")};
}

void raccogli(void *dati, xmlError *errore)
{
    auto *difetti = static_cast<QList<XmlSicuro::Difetto> *>(dati);
    if (errore == nullptr || errore->level < XML_ERR_ERROR)
        return;
    *difetti << CauseXml::DaErrore(*errore);
}

struct LiberaSchema
{
    void operator()(xmlSchema *s) const { xmlSchemaFree(s); }
};
struct LiberaConvalida
{
    void operator()(xmlSchemaValidCtxt *c) const { xmlSchemaFreeValidCtxt(c); }
};
struct LiberaAlbero
{
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};

const char *const SpazioNomiXsd = "http://www.w3.org/2001/XMLSchema";

// Every pattern of the schema's tree written in its faster form.
void RiscriviPattern(xmlNodePtr n)
{
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (c->ns && xmlStrEqual(c->ns->href, BAD_CAST SpazioNomiXsd) && xmlStrEqual(c->name, BAD_CAST "pattern")) {
            xmlChar *valore = xmlGetProp(c, BAD_CAST "value");
            if (valore) {
                const QString prima = QString::fromUtf8(reinterpret_cast<const char *>(valore));
                const QString dopo = PatternEquivalente(prima);
                if (dopo != prima)
                    xmlSetProp(c, BAD_CAST "value", BAD_CAST dopo.toUtf8().constData());
                xmlFree(valore);
            }
        }
        RiscriviPattern(c);
    }
}

// Whether the character at pos of a pattern stands inside a class ("[...]",
// subtractions nested), escapes counted.
bool DentroUnaClasse(const QString &pattern, qsizetype pos)
{
    int profondita = 0;
    for (qsizetype i = 0; i < pos; ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\\'))
            ++i;
        else if (c == QLatin1Char('['))
            ++profondita;
        else if (c == QLatin1Char(']') && profondita > 0)
            --profondita;
    }
    return profondita > 0;
}

// A compiled schema with the validation context that every document it
// checks reuses (the program checks one document at a time).
struct Compilato
{
    QString cartella;
    std::unique_ptr<xmlDoc, LiberaAlbero> albero; // the schema's own tree, kept while it is in use
    std::unique_ptr<xmlSchema, LiberaSchema> schema;
    std::unique_ptr<xmlSchemaValidCtxt, LiberaConvalida> convalida;
};

// The compiled schema of that name, compiled once per folder (its patterns
// in the faster forms of PatternEquivalente); null (with the reason in
// difetti) when it cannot be compiled.
Compilato *schema(const QString &nome, QList<XmlSicuro::Difetto> &difetti)
{
    static std::map<QString, Compilato> compilati;
    const QString cartella = CartellaSchemi();
    auto it = compilati.find(nome);
    if (it != compilati.end() && it->second.cartella == cartella && it->second.convalida)
        return &it->second;

    const QString percorso = cartella + nome;
    if (!QFileInfo(percorso).isFile()) {
        difetti << XmlSicuro::Difetto{
            0, QStringLiteral("lo schema %1 non si trova nella cartella del programma (%2)").arg(nome, cartella)};
        return nullptr;
    }
    XmlSicuro::Interno::CaricatoreLimitato soloSchemi(cartella, fileServiti());
    QList<XmlSicuro::Difetto> errori;
    std::unique_ptr<xmlDoc, LiberaAlbero> albero(
        xmlReadFile(QFile::encodeName(percorso).constData(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING));
    std::unique_ptr<xmlSchema, LiberaSchema> compilato;
    if (albero && xmlDocGetRootElement(albero.get())) {
        RiscriviPattern(xmlDocGetRootElement(albero.get()));
        xmlSchemaParserCtxtPtr contesto = xmlSchemaNewDocParserCtxt(albero.get());
        xmlSchemaSetParserStructuredErrors(contesto, raccogli, &errori);
        compilato.reset(xmlSchemaParse(contesto));
        xmlSchemaFreeParserCtxt(contesto);
    }
    std::unique_ptr<xmlSchemaValidCtxt, LiberaConvalida> convalida(compilato ? xmlSchemaNewValidCtxt(compilato.get())
                                                                             : nullptr);
    if (convalida == nullptr) {
        difetti << XmlSicuro::Difetto{0, QStringLiteral("lo schema %1 non può essere letto").arg(nome)};
        return nullptr;
    }
    Compilato &c = compilati[nome];
    // The context before the schema, the schema before its tree.
    c.convalida.reset();
    c.schema.reset();
    c.cartella = cartella;
    c.albero = std::move(albero);
    c.schema = std::move(compilato);
    c.convalida = std::move(convalida);
    return &c;
}

} // namespace

QString CartellaSchemi()
{
    QString cartella = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma);
    if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella + QStringLiteral("Schemi/");
}

QString PatternEquivalente(const QString &pattern)
{
    // A value is text of an XML document: it never holds U+0000, so the
    // blocks are the ranges from U+0001 (the ranges are compared as numbers,
    // the blocks looked up by their name at every character).
    static const QString latino = QStringLiteral("[\\p{IsBasicLatin}\\p{IsLatin-1Supplement}]");
    static const QString base = QStringLiteral("\\p{IsBasicLatin}");
    static const QString finoA00FF =
        QLatin1Char('[') + QChar(0x0001) + QLatin1Char('-') + QChar(0x00FF) + QLatin1Char(']');
    static const QString finoA007F =
        QLatin1Char('[') + QChar(0x0001) + QLatin1Char('-') + QChar(0x007F) + QLatin1Char(']');
    QString r = pattern;
    r.replace(latino, finoA00FF);
    // Outside a class only: inside one, its range would need no brackets.
    qsizetype da = 0;
    while ((da = r.indexOf(base, da)) >= 0) {
        if (DentroUnaClasse(r, da)) {
            da += base.size();
            continue;
        }
        r.replace(da, base.size(), finoA007F);
        da += finoA007F.size();
    }
    return r;
}

QList<XmlSicuro::Difetto> ControllaDati(const QByteArray &dati, TipoDocumento *tipo)
{
    if (tipo)
        *tipo = TipoDocumento::Sconosciuto;
    QList<XmlSicuro::Difetto> difetti;
    XmlSicuro::Documento doc = XmlSicuro::Analizza(dati, difetti);
    if (!doc)
        return difetti;
    return ControllaDocumento(doc.get(), tipo);
}

QList<XmlSicuro::Difetto> ControllaDocumento(_xmlDoc *doc, TipoDocumento *tipo)
{
    if (tipo)
        *tipo = TipoDocumento::Sconosciuto;
    QList<XmlSicuro::Difetto> difetti;
    const xmlNode *radice = xmlDocGetRootElement(doc);
    const char *spazio =
        radice && radice->ns && radice->ns->href ? reinterpret_cast<const char *>(radice->ns->href) : "";
    QString nomeSchema;
    if (qstrcmp(spazio, SpazioNomiFattura) == 0) {
        nomeSchema = SchemaFattura;
        if (tipo)
            *tipo = TipoDocumento::Fattura;
    } else if (qstrcmp(spazio, SpazioNomiNotifiche) == 0) {
        nomeSchema = SchemaNotifiche;
        if (tipo)
            *tipo = TipoDocumento::Notifica;
    } else {
        const QString nome = radice ? QString::fromUtf8(reinterpret_cast<const char *>(radice->name)) : QString();
        difetti << XmlSicuro::Difetto{
            radice ? int(xmlGetLineNo(radice)) : 0,
            QStringLiteral("l'elemento radice «%1» non è quello di una fattura elettronica (FatturaPA 1.2) né di una "
                           "notifica SdI")
                .arg(nome)};
        return difetti;
    }

    Compilato *compilato = schema(nomeSchema, difetti);
    if (compilato == nullptr)
        return difetti;
    XmlSicuro::Interno::CaricatoreLimitato nulla(QString(), {});
    xmlSchemaValidCtxtPtr convalida = compilato->convalida.get();
    xmlSchemaSetValidStructuredErrors(convalida, raccogli, &difetti);
    const int esito = xmlSchemaValidateDoc(convalida, doc);
    xmlSchemaSetValidStructuredErrors(convalida, nullptr, nullptr);
    if (esito != 0 && difetti.isEmpty())
        difetti << XmlSicuro::Difetto{0, QStringLiteral("il documento non è conforme allo schema")};
    return difetti;
}

QList<XmlSicuro::Difetto> ControllaFile(const QString &cPercorso, TipoDocumento *tipo)
{
    if (tipo)
        *tipo = TipoDocumento::Sconosciuto;
    QByteArray dati;
    QString motivo;
    if (!FileCondivisi::Leggi(cPercorso, XmlSicuro::LimiteDocumento, dati, &motivo))
        return {XmlSicuro::Difetto{0, motivo.isEmpty() ? QStringLiteral("il file non può essere letto") : motivo}};
    return ControllaDati(dati, tipo);
}

} // namespace ControlloSchema
