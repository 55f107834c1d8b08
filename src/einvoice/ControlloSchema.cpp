#include "einvoice/ControlloSchema.h"

#include "common/FileCondivisi.h"
#include "common/Percorsi.h"

#include <QFileInfo>

#include <map>
#include <memory>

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
    *difetti << XmlSicuro::Interno::DaErrore(errore->domain, errore->code, errore->line,
                                             QString::fromUtf8(errore->message ? errore->message : "").simplified());
}

struct LiberaSchema
{
    void operator()(xmlSchema *s) const { xmlSchemaFree(s); }
};

// The compiled schema of that name, compiled once per folder; null (with the
// reason in difetti) when it cannot be compiled.
xmlSchemaPtr schema(const QString &nome, QList<XmlSicuro::Difetto> &difetti)
{
    struct Compilato
    {
        QString cartella;
        std::unique_ptr<xmlSchema, LiberaSchema> schema;
    };
    static std::map<QString, Compilato> compilati;
    const QString cartella = CartellaSchemi();
    auto it = compilati.find(nome);
    if (it != compilati.end() && it->second.cartella == cartella)
        return it->second.schema.get();

    const QString percorso = cartella + nome;
    if (!QFileInfo(percorso).isFile()) {
        difetti << XmlSicuro::Difetto{
            0, QStringLiteral("lo schema %1 non si trova nella cartella del programma (%2)").arg(nome, cartella)};
        return nullptr;
    }
    XmlSicuro::Interno::CaricatoreLimitato soloSchemi(cartella, fileServiti());
    QList<XmlSicuro::Difetto> errori;
    xmlSchemaParserCtxtPtr contesto = xmlSchemaNewParserCtxt(QFile::encodeName(percorso).constData());
    xmlSchemaSetParserStructuredErrors(contesto, raccogli, &errori);
    xmlSchemaPtr compilato = xmlSchemaParse(contesto);
    xmlSchemaFreeParserCtxt(contesto);
    if (compilato == nullptr) {
        difetti << XmlSicuro::Difetto{0, QStringLiteral("lo schema %1 non può essere letto").arg(nome)};
        return nullptr;
    }
    Compilato &c = compilati[nome];
    c.cartella = cartella;
    c.schema.reset(compilato);
    return compilato;
}

} // namespace

QString CartellaSchemi()
{
    QString cartella = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma);
    if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella + QStringLiteral("Schemi/");
}

QList<XmlSicuro::Difetto> ControllaDati(const QByteArray &dati, TipoDocumento *tipo)
{
    if (tipo)
        *tipo = TipoDocumento::Sconosciuto;
    QList<XmlSicuro::Difetto> difetti;
    XmlSicuro::Documento doc = XmlSicuro::Analizza(dati, difetti);
    if (!doc)
        return difetti;

    const xmlNode *radice = xmlDocGetRootElement(doc.get());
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

    xmlSchemaPtr compilato = schema(nomeSchema, difetti);
    if (compilato == nullptr)
        return difetti;
    XmlSicuro::Interno::CaricatoreLimitato nulla(QString(), {});
    xmlSchemaValidCtxtPtr convalida = xmlSchemaNewValidCtxt(compilato);
    xmlSchemaSetValidStructuredErrors(convalida, raccogli, &difetti);
    const int esito = xmlSchemaValidateDoc(convalida, doc.get());
    xmlSchemaFreeValidCtxt(convalida);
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
