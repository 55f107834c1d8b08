#include "einvoice/ControlloSchema.h"

#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "einvoice/CauseXml.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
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

// The local name of a QName attribute of an element of the schema when its
// prefix stands for the XML Schema namespace (empty otherwise).
QString NomeXsd(xmlNodePtr n, const char *attributo)
{
    xmlChar *valore = xmlGetProp(n, BAD_CAST attributo);
    if (!valore)
        return QString();
    const QString qnome = QString::fromUtf8(reinterpret_cast<const char *>(valore));
    xmlFree(valore);
    const qsizetype due = qnome.indexOf(QLatin1Char(':'));
    const QByteArray prefisso = due < 0 ? QByteArray() : qnome.left(due).toUtf8();
    xmlNsPtr ns = xmlSearchNs(n->doc, n, due < 0 ? nullptr : BAD_CAST prefisso.constData());
    if (!ns || !xmlStrEqual(ns->href, BAD_CAST SpazioNomiXsd))
        return QString();
    return qnome.mid(due + 1);
}

bool ElementoXsd(xmlNodePtr n, const char *nome)
{
    return n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, BAD_CAST SpazioNomiXsd) &&
           xmlStrEqual(n->name, BAD_CAST nome);
}

// The counted patterns of the schema's tree without their count: a
// restriction of a string or normalizedString whose one facet of pattern,
// length or white space is a pattern "C{m,n}" or "C{m}" (C a class of plain
// characters, maybe in parentheses) takes "C+" (or "C*" when m is 0) with
// minLength m (when more than 1) and maxLength n; when C is the one range
// from U+0001 (or below) to tetto (or above), it takes the lengths alone
// (minLength m from 1), for the documents whose text lies all within
// U+0001-tetto. The same values pass: the pattern and the lengths count
// characters alike, and the white space of these types is replaced
// character for character, so that the length stays; libxml2 runs such a
// pattern without its counters, and no pattern at all costs nothing. Its
// faults read otherwise: the checks use this form only to tell that a
// document is sound.
void RiscriviConteggi(xmlNodePtr n, char32_t tetto)
{
    static const QRegularExpression contato(
        QStringLiteral("^(\\(?)(\\[[^\\[\\]\\\\]+\\])\\{([0-9]{1,6})(?:,([0-9]{1,6}))?\\}(\\)?)$"));
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        RiscriviConteggi(c, tetto);
        if (!ElementoXsd(c, "restriction"))
            continue;
        const QString base = NomeXsd(c, "base");
        if (base != QLatin1String("string") && base != QLatin1String("normalizedString"))
            continue;
        xmlNodePtr pattern = nullptr;
        int altri = 0;
        for (xmlNodePtr f = c->children; f; f = f->next) {
            if (ElementoXsd(f, "pattern")) {
                if (pattern)
                    ++altri;
                pattern = f;
            } else if (ElementoXsd(f, "length") || ElementoXsd(f, "minLength") || ElementoXsd(f, "maxLength") ||
                       ElementoXsd(f, "whiteSpace")) {
                ++altri;
            }
        }
        if (!pattern || altri > 0)
            continue;
        xmlChar *valore = xmlGetProp(pattern, BAD_CAST "value");
        if (!valore)
            continue;
        const QString testo = QString::fromUtf8(reinterpret_cast<const char *>(valore));
        xmlFree(valore);
        const QRegularExpressionMatch m = contato.match(testo);
        if (!m.hasMatch() || m.captured(1).isEmpty() != m.captured(5).isEmpty())
            continue;
        const int minimo = m.captured(3).toInt();
        const int massimo = m.hasCaptured(4) ? m.captured(4).toInt() : minimo;
        if (massimo < 1 || minimo > massimo)
            continue;
        const QList<uint> classe = m.captured(2).toUcs4(); // "[", from, "-", to, "]"
        const bool tuttaLaClasse = classe.size() == 5 && classe[2] == '-' && classe[1] <= 1 && classe[3] >= tetto;
        const auto facetta = [&](const char *nome, int limite) {
            xmlNodePtr f = xmlNewDocNode(pattern->doc, pattern->ns, BAD_CAST nome, nullptr);
            xmlSetProp(f, BAD_CAST "value", BAD_CAST QByteArray::number(limite).constData());
            xmlAddNextSibling(pattern, f);
        };
        facetta("maxLength", massimo);
        // "C+" asks for one character already.
        if (minimo > 1 || (tuttaLaClasse && minimo > 0))
            facetta("minLength", minimo);
        if (tuttaLaClasse) {
            xmlUnlinkNode(pattern);
            xmlFreeNode(pattern);
            continue;
        }
        const QString nuovo =
            m.captured(1) + m.captured(2) + (minimo == 0 ? QLatin1Char('*') : QLatin1Char('+')) + m.captured(5);
        xmlSetProp(pattern, BAD_CAST "value", BAD_CAST nuovo.toUtf8().constData());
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
    // The same schema with its counted patterns as lengths (RiscriviConteggi),
    // for the documents whose text lies within U+0001-U+007F and within
    // U+0001-U+00FF: a document it finds sound is sound; any other is
    // checked again by the schema above, whose faults are told. Null when it
    // does not compile.
    struct Rapido
    {
        std::unique_ptr<xmlDoc, LiberaAlbero> albero;
        std::unique_ptr<xmlSchema, LiberaSchema> schema;
        std::unique_ptr<xmlSchemaValidCtxt, LiberaConvalida> convalida;
    };
    Rapido rapidi[2];
};
constexpr char32_t Tetti[2] = {0x7F, 0xFF};

// The index of Tetti under which a text lies, or -1.
int TettoDi(const xmlChar *t)
{
    if (!t)
        return 0;
    const size_t n = std::strlen(reinterpret_cast<const char *>(t));
    int tetto = 0;
    for (size_t i = 0; i < n;) {
        // Eight bytes at a time while none is above 0x7F.
        if (std::uint64_t otto; i + sizeof otto <= n) {
            std::memcpy(&otto, t + i, sizeof otto);
            if ((otto & 0x8080808080808080ULL) == 0) {
                i += sizeof otto;
                continue;
            }
        }
        if (t[i] < 0x80) {
            ++i;
            continue;
        }
        if ((t[i] != 0xC2 && t[i] != 0xC3) || i + 1 >= n)
            return -1;
        tetto = 1;
        i += 2; // with its continuation byte
    }
    return tetto;
}

// The same for all the text of the nodes (element text and attribute
// values); -1 for a node of another kind.
int TettoDelTesto(const xmlNode *n)
{
    int tetto = 0;
    const auto aggiungi = [&tetto](int altro) {
        tetto = std::max(tetto, altro);
        return altro >= 0;
    };
    for (; n; n = n->next) {
        switch (n->type) {
        case XML_ELEMENT_NODE:
            for (const xmlAttr *a = n->properties; a; a = a->next)
                if (!aggiungi(TettoDelTesto(a->children)))
                    return -1;
            if (!aggiungi(TettoDelTesto(n->children)))
                return -1;
            break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (!aggiungi(TettoDi(n->content)))
                return -1;
            break;
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            break;
        default:
            return -1;
        }
    }
    return tetto;
}

void ignora(void *, xmlError *) {}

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
    Compilato::Rapido rapidi[2];
    if (albero && xmlDocGetRootElement(albero.get())) {
        RiscriviPattern(xmlDocGetRootElement(albero.get()));
        for (Compilato::Rapido &r : rapidi)
            r.albero.reset(xmlCopyDoc(albero.get(), 1));
        xmlSchemaParserCtxtPtr contesto = xmlSchemaNewDocParserCtxt(albero.get());
        xmlSchemaSetParserStructuredErrors(contesto, raccogli, &errori);
        compilato.reset(xmlSchemaParse(contesto));
        xmlSchemaFreeParserCtxt(contesto);
        for (size_t i = 0; compilato && i < std::size(rapidi); ++i) {
            Compilato::Rapido &r = rapidi[i];
            if (!r.albero || !xmlDocGetRootElement(r.albero.get()))
                continue;
            RiscriviConteggi(xmlDocGetRootElement(r.albero.get()), Tetti[i]);
            xmlSchemaParserCtxtPtr rapido = xmlSchemaNewDocParserCtxt(r.albero.get());
            xmlSchemaSetParserStructuredErrors(rapido, ignora, nullptr);
            r.schema.reset(xmlSchemaParse(rapido));
            xmlSchemaFreeParserCtxt(rapido);
            if (r.schema)
                r.convalida.reset(xmlSchemaNewValidCtxt(r.schema.get()));
        }
    }
    std::unique_ptr<xmlSchemaValidCtxt, LiberaConvalida> convalida(compilato ? xmlSchemaNewValidCtxt(compilato.get())
                                                                             : nullptr);
    if (convalida == nullptr) {
        difetti << XmlSicuro::Difetto{0, QStringLiteral("lo schema %1 non può essere letto").arg(nome)};
        return nullptr;
    }
    Compilato &c = compilati[nome];
    // The context before the schema, the schema before its tree.
    for (Compilato::Rapido &r : c.rapidi) {
        r.convalida.reset();
        r.schema.reset();
    }
    c.convalida.reset();
    c.schema.reset();
    c.cartella = cartella;
    c.albero = std::move(albero);
    c.schema = std::move(compilato);
    c.convalida = std::move(convalida);
    for (size_t i = 0; i < std::size(rapidi); ++i) {
        c.rapidi[i].albero = std::move(rapidi[i].albero);
        c.rapidi[i].schema = std::move(rapidi[i].schema);
        c.rapidi[i].convalida = std::move(rapidi[i].convalida);
    }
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
    const int tetto = TettoDelTesto(xmlDocGetRootElement(doc));
    if (xmlSchemaValidCtxtPtr rapida = tetto >= 0 ? compilato->rapidi[tetto].convalida.get() : nullptr) {
        xmlSchemaSetValidStructuredErrors(rapida, ignora, nullptr);
        const int esitoRapido = xmlSchemaValidateDoc(rapida, doc);
        xmlSchemaSetValidStructuredErrors(rapida, nullptr, nullptr);
        if (esitoRapido == 0)
            return difetti;
    }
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
