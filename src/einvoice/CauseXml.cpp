/*
 * Turns an error report of libxml2 into a line number and an Italian sentence for the user.
 * DaErrore chooses by the domain of the report: schema and DTD validation go to daSchema, XPath to
 * daXPath, the rest to daParser. These switch on the error code and draw names, values and limits
 * from the str and int fields, or from the message text where the fields lack them. A code without
 * a sentence goes to numeroErrore, which shows the number and logs libxml2's own text. DiCodifica
 * answers separately whether a report concerns the character encoding.
 */
#include "einvoice/CauseXml.h"

#include <QHash>
#include <QRegularExpression>

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace CauseXml {

using XmlSicuro::Difetto;

namespace {

QString testoLibxml(const char *messaggio)
{
    // A null message gives an empty text. simplified() removes the line break at the end of
    // libxml2 messages and folds inner runs of white space into one blank.
    return QString::fromUtf8(messaggio ? messaggio : "").simplified();
}

QString daUtf8(const char *testo)
{
    // Leaves white space as it is, unlike testoLibxml, because attributoCol compares values
    // exactly.
    return QString::fromUtf8(testo ? testo : "");
}

// The Italian sentences the program has always given for these faults:
// callers, tests and users know them, so they stay word for word (a detail
// may follow them in brackets).
const QString TestoDopoRadice = QStringLiteral("c'è altro testo dopo la fine dell'elemento radice");
const QString TestoCodifica =
    QStringLiteral("il testo non è scritto nella codifica dichiarata (%1): il file è stato salvato con una codifica "
                   "diversa");
const QString TestoCarattere = QStringLiteral("il documento contiene un carattere non ammesso in XML");
const QString TestoEntita = QStringLiteral("il documento usa l'entità «%1», che non viene espansa");
const QString TestoChiusura = QStringLiteral("il tag di chiusura non corrisponde all'elemento aperto (%1)");
const QString TestoNonChiuso = QStringLiteral("un elemento non è chiuso: il documento è troncato o danneggiato");
const QString TestoMemoria = QStringLiteral("memoria insufficiente per leggere il documento");
const QString TestoNonXml = QStringLiteral("il file non è un documento XML");
const QString TestoMalformato = QStringLiteral("il documento non è XML ben formato");
const QString TestoNonConforme = QStringLiteral("il documento non è conforme allo schema");
// %1 is the value and %2 the element. One arg() call fills both, so a "%2" inside the refused
// value is not taken for a marker.
const QString TestoValore = QStringLiteral("il valore «%1» dell'elemento «%2» non è ammesso");
const QString TestoAttributo = QStringLiteral("attributo non conforme allo schema nell'elemento «%1»");

// A report that none of our sentences tells: its number for the user,
// libxml2's own text for the log.
QString numeroErrore(const xmlError &e)
{
    // Each call writes a warning to the log, so call it only where its result goes into the
    // sentence.
    qWarning("libxml2, errore %d (dominio %d) alla riga %d: %s", e.code, e.domain, e.line,
             qUtf8Printable(testoLibxml(e.message)));
    return QStringLiteral("errore XML n. %1").arg(e.code);
}

// A phrase of a table with the names libxml2 gives put in: %1 str1, %2 str2.
QString conNomi(const char *testo, const xmlError &e)
{
    // replace() fills repeated markers and accepts phrases without any. With str1 "ds" and str2
    // "Signature", "il prefisso «%1» di «%1:%2»" becomes "il prefisso «ds» di «ds:Signature»"; a
    // null name leaves its place empty.
    QString t = QString::fromUtf8(testo);
    t.replace(QLatin1String("%1"), daUtf8(e.str1).simplified());
    t.replace(QLatin1String("%2"), daUtf8(e.str2).simplified());
    return t;
}

// A well-formedness fault whose sentence is the cause after the column.
struct CausaForma
{
    // Compared with the code of the report alone; the domain is not looked at again.
    int codice;
    const char *testo; // %1, %2: the names that libxml2 gives (str1, str2)
};

// Searched by daParser after its switch, so an entry for a code that the switch already answers
// would have no effect. Codes may share a sentence, as those for invalid character references do.
constexpr CausaForma CauseForma[] = {
    {.codice = XML_ERR_NAME_REQUIRED,
     .testo = "un «<» o un «&» non è seguito da un nome valido (nel testo si scrivono «&lt;» e «&amp;»)"},
    {.codice = XML_ERR_ENTITYREF_NO_NAME,
     .testo = "un «&» non è seguito da un nome valido (nel testo si scrive «&amp;»)"},
    {.codice = XML_ERR_ENTITYREF_SEMICOL_MISSING,
     .testo = "manca il «;» che chiude un riferimento a un'entità (nel testo «&» si scrive «&amp;»)"},
    {.codice = XML_ERR_INVALID_CHARREF, .testo = "un riferimento a un carattere non è valido"},
    {.codice = XML_ERR_INVALID_DEC_CHARREF, .testo = "un riferimento a un carattere non è valido"},
    {.codice = XML_ERR_INVALID_HEX_CHARREF, .testo = "un riferimento a un carattere non è valido"},
    {.codice = XML_ERR_CHARREF_AT_EOF, .testo = "un riferimento a un carattere non è valido"},
    {.codice = XML_ERR_STRING_NOT_STARTED, .testo = "un valore non è racchiuso tra virgolette"},
    {.codice = XML_ERR_STRING_NOT_CLOSED, .testo = "un valore tra virgolette non è chiuso"},
    {.codice = XML_ERR_LT_IN_ATTRIBUTE, .testo = "il valore di un attributo contiene «<» (si scrive «&lt;»)"},
    {.codice = XML_ERR_ATTRIBUTE_NOT_STARTED, .testo = "il valore di un attributo non è racchiuso tra virgolette"},
    {.codice = XML_ERR_ATTRIBUTE_NOT_FINISHED, .testo = "il valore di un attributo non è chiuso"},
    {.codice = XML_ERR_ATTRIBUTE_WITHOUT_VALUE, .testo = "l'attributo «%1» non ha un valore"},
    {.codice = XML_ERR_ATTRIBUTE_REDEFINED, .testo = "l'attributo «%1» è ripetuto"},
    {.codice = XML_NS_ERR_ATTRIBUTE_REDEFINED, .testo = "l'attributo «%1» è ripetuto"},
    {.codice = XML_ERR_EQUAL_REQUIRED, .testo = "manca il segno «=» dopo il nome di un attributo"},
    {.codice = XML_ERR_SPACE_REQUIRED, .testo = "manca uno spazio di separazione"},
    {.codice = XML_ERR_COMMENT_NOT_FINISHED, .testo = "un commento non è chiuso"},
    {.codice = XML_ERR_HYPHEN_IN_COMMENT, .testo = "un commento contiene «--»"},
    {.codice = XML_ERR_PI_NOT_STARTED, .testo = "un'istruzione «<?...?>» non è scritta correttamente"},
    {.codice = XML_ERR_PI_NOT_FINISHED, .testo = "un'istruzione «<?...?>» non è chiusa"},
    {.codice = XML_ERR_XMLDECL_NOT_STARTED,
     .testo = "la dichiarazione «<?xml ...?>» iniziale non è scritta correttamente"},
    {.codice = XML_ERR_XMLDECL_NOT_FINISHED,
     .testo = "la dichiarazione «<?xml ...?>» iniziale non è scritta correttamente"},
    {.codice = XML_ERR_VERSION_MISSING, .testo = "la dichiarazione «<?xml ...?>» iniziale non è scritta correttamente"},
    {.codice = XML_ERR_UNKNOWN_VERSION, .testo = "la dichiarazione «<?xml ...?>» iniziale non è scritta correttamente"},
    {.codice = XML_ERR_ENCODING_NAME, .testo = "la dichiarazione «<?xml ...?>» iniziale non è scritta correttamente"},
    {.codice = XML_ERR_RESERVED_XML_NAME, .testo = "la dichiarazione «<?xml ...?>» è ammessa solo all'inizio del file"},
    {.codice = XML_ERR_CDATA_NOT_FINISHED, .testo = "una sezione CDATA non è chiusa"},
    {.codice = XML_ERR_MISPLACED_CDATA_END, .testo = "il testo contiene «]]>», che non è ammesso"},
    {.codice = XML_ERR_NAME_TOO_LONG, .testo = "un nome è troppo lungo"},
    {.codice = XML_NS_ERR_UNDEFINED_NAMESPACE, .testo = "il prefisso «%1» di «%1:%2» non è dichiarato"},
    {.codice = XML_NS_ERR_QNAME, .testo = "un nome con prefisso non è scritto correttamente"},
    {.codice = XML_NS_ERR_COLON, .testo = "un nome con prefisso non è scritto correttamente"},
};

// "(colonna 15: tag non chiuso)" after the well-formedness sentence.
QString malformato(const xmlError &e, const QString &causa)
{
    // For these reports libxml2 puts the column in int2; a value of 0 or less leaves the column
    // out and the brackets hold the cause alone.
    return QStringLiteral("%1 (%2)").arg(TestoMalformato,
                                         e.int2 > 0 ? QStringLiteral("colonna %1: %2").arg(e.int2).arg(causa) : causa);
}

// Handles the domains that DaErrore does not send elsewhere. codifica is the encoding name given
// by the caller; it may be empty and serves only the encoding sentences.
Difetto daParser(const xmlError &e, const QString &codifica)
{
    const int riga = e.line;
    // Tested before the codes, since a report of the conversion layer is about the encoding
    // whatever its code. DiCodifica repeats this condition, and the two have to agree.
    if (e.domain == XML_FROM_I18N || (e.domain == XML_FROM_IO && e.code == XML_IO_ENCODER))
        return {riga, TestoCodifica.arg(codifica.isEmpty() ? QStringLiteral("codifica non riconosciuta") : codifica)};
    switch (e.code) {
    case XML_ERR_DOCUMENT_EMPTY:
        // Blank bytes are told empty before the parse: here something stands
        // where the first element should.
        return {riga, TestoNonXml};
    case XML_ERR_DOCUMENT_END:
    case XML_ERR_EXTRA_CONTENT:
        return {riga, TestoDopoRadice};
    case XML_ERR_INVALID_CHAR:
        // libxml2 names the bytes (str1) when they are no UTF-8, the
        // character (int1) when it is one that XML does not allow.
        if (e.str1 != nullptr)
            return {riga, TestoCodifica.arg(QStringLiteral("UTF-8"))};
        // The code point is shown in hexadecimal with at least four digits: int1 = 11 gives
        // "U+000B".
        return {riga, QStringLiteral("%1 (U+%2)")
                          .arg(TestoCarattere,
                               QString::number(uint(e.int1), 16).toUpper().rightJustified(4, QLatin1Char('0')))};
    case XML_ERR_INVALID_ENCODING:
        // XML without a declared encoding counts as UTF-8, so that is the name shown when codifica
        // is empty.
        return {riga, TestoCodifica.arg(codifica.isEmpty() ? QStringLiteral("UTF-8") : codifica)};
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
        return {riga, QStringLiteral("la codifica «%1» dichiarata dal documento non è riconosciuta")
                          .arg(daUtf8(e.str1).simplified())};
    // libxml2 may report an undeclared entity as an error or as a warning; both give the same
    // sentence.
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
        return {riga, TestoEntita.arg(daUtf8(e.str1))};
    case XML_ERR_TAG_NAME_MISMATCH: {
        // A closing tag without a name is "unparsable" to libxml2.
        const QString chiusura = qstrcmp(e.str2, "unparsable") == 0 || e.str2 == nullptr
                                     ? QStringLiteral("un tag senza nome")
                                     : QStringLiteral("«%1»").arg(daUtf8(e.str2));
        // str1 is the open element and int1 the line where it began, so the brackets read, for
        // example, "«Numero», aperto alla riga 12, è chiuso da «Data»".
        return {riga, TestoChiusura.arg(QStringLiteral("«%1», aperto alla riga %2, è chiuso da %3")
                                            .arg(daUtf8(e.str1))
                                            .arg(e.int1)
                                            .arg(chiusura))};
    }
    case XML_ERR_TAG_NOT_FINISHED:
        // The opening tag is named only when the report gives both its name and its line;
        // otherwise the general sentence stands alone.
        if (e.str1 != nullptr && e.int1 > 0)
            return {riga,
                    QStringLiteral("%1 («%2», aperto alla riga %3)").arg(TestoNonChiuso, daUtf8(e.str1)).arg(e.int1)};
        return {riga, TestoNonChiuso};
    case XML_ERR_LTSLASH_REQUIRED:
    case XML_ERR_GT_REQUIRED:
        return {riga, TestoNonChiuso};
    case XML_ERR_NO_MEMORY:
        return {riga, TestoMemoria};
    default:
        break;
    }
    // Codes without a case above: first the table, then the bare number. Both come out in brackets
    // after "il documento non è XML ben formato".
    for (const CausaForma &c : CauseForma)
        if (c.codice == e.code)
            return {riga, malformato(e, conNomi(c.testo, e))};
    return {riga, malformato(e, numeroErrore(e))};
}

// The first text between single quotes in a libxml2 message ("Element 'Numero': ...").
QString citato(const QString &messaggio)
{
    // The first match wins, so "Element 'Numero', attribute 'tipo': ..." gives "Numero", the
    // element. Nothing quoted gives an empty text.
    static const QRegularExpression re(QStringLiteral("'([^']*)'"));
    return re.match(messaggio).captured(1);
}

// An element name without its "{namespace}" (schema messages write it so).
QString senzaSpazioNomi(QString nome)
{
    // "{spazio}Numero" gives "Numero"; a name without a brace comes back unchanged.
    const int chiusa = nome.lastIndexOf(QLatin1Char('}'));
    return chiusa >= 0 ? nome.mid(chiusa + 1) : nome;
}

// libxml2 reports an element out of place and an element missing under one
// code (XML_SCHEMAV_ELEMENT_CONTENT) and names the elements the schema
// expects only in its text: these two read that text for the names (never
// shown as it is) and for which of the two it is.
QString attesi(const QString &messaggio)
{
    // Takes the group in round brackets that ends the message, apart from a full stop: "Expected
    // is one of ( Data, Numero )." gives "Data, Numero". A message without such a group gives an
    // empty text.
    static const QRegularExpression re(QStringLiteral("\\(\\s*([^()]*?)\\s*\\)\\.?\\s*$"));
    const auto m = re.match(messaggio);
    if (!m.hasMatch())
        return QString();
    // Each entry must look like a name, with or without its namespace. One that does not, such as
    // "{spazio}*", drops the whole list, and daSchema then leaves out what was expected instead of
    // showing half of it.
    static const QRegularExpression nomeXml(QStringLiteral("^(\\{[^}]*\\})?[\\w.:-]+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QStringList nomi;
    for (const QString &n : m.captured(1).split(QLatin1Char(','))) {
        if (!nomeXml.match(n.trimmed()).hasMatch())
            return QString();
        nomi << senzaSpazioNomi(n.trimmed());
    }
    return nomi.join(QStringLiteral(", "));
}
bool elementoMancante(const QString &messaggio)
{
    // Relies on the English wording of libxml2: without these words daSchema tells the fault as an
    // element out of place.
    return messaggio.contains(QLatin1String("Missing child element"));
}

// The element the report is about: its node (validation of a tree) or,
// without one, the first name the report quotes.
const xmlNode *nodoElemento(const xmlError &e)
{
    // An xmlAttr begins with the same fields as an xmlNode, so its type and parent can be read
    // through this cast. From an attribute the search goes up to the element that carries it.
    const auto *n = static_cast<const xmlNode *>(e.node);
    if (n != nullptr && n->type == XML_ATTRIBUTE_NODE)
        n = n->parent;
    // Nodes of other kinds, such as the document, count as no element, and nomeElemento then falls
    // back to the message.
    return n != nullptr && n->type == XML_ELEMENT_NODE ? n : nullptr;
}
QString nomeElemento(const xmlError &e)
{
    // The tree holds the local name without a prefix, so both ways give a name free of its
    // namespace.
    if (const xmlNode *n = nodoElemento(e))
        return daUtf8(reinterpret_cast<const char *>(n->name));
    return senzaSpazioNomi(citato(testoLibxml(e.message)));
}

// The text of an element itself (its text children, not those of its children).
QString testoProprio(const xmlNode *n)
{
    QString t;
    // In "<a>x<b>y</b>z</a>" the result for a is "xz": text inside b is left out and CDATA counts
    // as text. A null node gives an empty text.
    for (const xmlNode *c = n ? n->children : nullptr; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            t += daUtf8(reinterpret_cast<const char *>(c->content));
    return t;
}
bool haFigli(const xmlNode *n)
{
    // Text, comments and other nodes that are not elements do not count as children here.
    for (const xmlNode *c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

// The attribute of the element that holds the refused value, when the value
// is not the element's own text: libxml2 reports an attribute's value with
// its element's node.
QString attributoCol(const xmlNode *n, const QString &valore)
{
    // An element without child elements whose text equals the value is taken as the place of the
    // fault, even if an attribute holds the same value. The empty result makes valoreRifiutato
    // speak of the element.
    if (n == nullptr || (!haFigli(n) && testoProprio(n) == valore))
        return QString();
    // Only values are compared, so of two attributes with the same value the first in the list is
    // named.
    for (const xmlAttr *a = n->properties; a; a = a->next) {
        // The returned string is a new one that must be given back with xmlFree; it is compared
        // first and freed before the possible return.
        xmlChar *v = xmlNodeGetContent(reinterpret_cast<const xmlNode *>(a));
        const bool uguale = v != nullptr && daUtf8(reinterpret_cast<const char *>(v)) == valore;
        xmlFree(v);
        if (uguale)
            return daUtf8(reinterpret_cast<const char *>(a->name));
    }
    return QString();
}

// A value as shown in a sentence: long ones cut.
QString mostrato(const QString &valore)
{
    constexpr int Massimo = 80;
    // A value of 80 units stays whole; one of 81 becomes its first 80 and "…".
    return valore.size() > Massimo ? valore.left(Massimo) + QStringLiteral("…") : valore;
}

// The built-in types that the shipped schemas restrict, by the name of the
// type that a type fault names (the one thing the report says of it).
QString descrizioneTipo(const QString &messaggio)
{
    // Reads the quoted name that ends the message and drops "{...}" or "xs:" before it: "... of
    // the atomic type 'xs:date'." gives "date".
    static const QRegularExpression re(QStringLiteral("'(?:\\{[^}]*\\}|xs:)?([\\w.-]+)'\\.?\\s*$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    const QString tipo = re.match(messaggio).captured(1);
    // Built on the first call and kept. The keys are bare type names, so a type named by a schema
    // needs its own entry, even when it derives from a listed one.
    static const QHash<QString, QString> descrizioni = [] {
        QHash<QString, QString> d;
        const QString data = QStringLiteral("data AAAA-MM-GG");
        const QString numero = QStringLiteral("numero con il punto come separatore dei decimali");
        const QString intero = QStringLiteral("numero intero");
        for (const char *t : {"date", "DataFatturaType"})
            d.insert(QLatin1String(t), data);
        d.insert(QStringLiteral("dateTime"), QStringLiteral("data e ora AAAA-MM-GGThh:mm:ss"));
        for (const char *t :
             {"decimal", "Amount2DecimalType", "Amount8DecimalType", "QuantitaType", "PesoType", "RateType"})
            d.insert(QLatin1String(t), numero);
        for (const char *t :
             {"integer", "int", "long", "NumeroLineaType", "RiferimentoNumeroLineaType", "RiferimentoFaseType",
              "NumeroColliType", "GiorniTerminePagamentoType", "IdentificativoSdI_Type"})
            d.insert(QLatin1String(t), intero);
        for (const char *t : {"nonNegativeInteger", "AnnoFattura_Type"})
            d.insert(QLatin1String(t), QStringLiteral("numero intero non negativo"));
        d.insert(QStringLiteral("base64Binary"), QStringLiteral("contenuto in Base64"));
        return d;
    }();
    // A type outside the table gives an empty text, and the sentence goes without a detail.
    return descrizioni.value(tipo);
}

// What a pattern of the schemas asks, told for the value it refused: the
// length or the character when the pattern is one class repeated, the form
// of a number with its decimals; nothing when neither applies.
QString descrizionePattern(const QString &valore, const QString &pattern)
{
    // Matches an optional "[\-]?", then digits, a point and digits, and captures the counts after
    // the point: "[0-9]{1,11}\.[0-9]{2,8}" gives "da 2 a 8", while a count of "{2}" or "{2,2}"
    // gives "2". The value itself is not examined in this case.
    static const QRegularExpression numero(
        QStringLiteral("^(?:\\[\\\\-\\]\\?)?\\[0-9\\]\\{\\d+(?:,\\d+)?\\}\\\\\\.\\[0-9\\]\\{(\\d+)(?:,(\\d+))?\\}$"));
    if (const auto m = numero.match(pattern); m.hasMatch()) {
        const QString decimali = m.captured(2).isEmpty() || m.captured(2) == m.captured(1)
                                     ? m.captured(1)
                                     : QStringLiteral("da %1 a %2").arg(m.captured(1), m.captured(2));
        return QStringLiteral("numero con il punto e %1 decimali").arg(decimali);
    }
    // One class in square brackets or one \p{...} with its count, perhaps inside round brackets:
    // "[A-Z]{2}" gives 2 and 2, "(\p{IsBasicLatin}{1,20})" gives 1 and 20. An open count such as
    // "{1,}" does not match and yields no detail.
    static const QRegularExpression ripetuta(
        QStringLiteral("^\\(?(\\[[^\\]]*\\]|\\\\p\\{[^}]*\\})\\{(\\d+)(?:,(\\d+))?\\}\\)?$"));
    const auto m = ripetuta.match(pattern);
    if (!m.hasMatch())
        return QString();
    const int minimo = m.captured(2).toInt();
    const int massimo = m.captured(3).isEmpty() ? minimo : m.captured(3).toInt();
    // Length is judged before characters: "ITA" against "[A-Z]{2}" has 3 units, over the maximum
    // of 2, and gives "lunghezza ammessa: 2 caratteri".
    if (valore.size() < minimo || valore.size() > massimo)
        return minimo == massimo ? QStringLiteral("lunghezza ammessa: %1 caratteri").arg(minimo)
                                 : QStringLiteral("lunghezza ammessa: da %1 a %2 caratteri").arg(minimo).arg(massimo);
    // The class as a regular expression of ours: the Latin blocks by their ranges.
    QString classe = m.captured(1);
    // Qt's expressions do not know the block names of XML Schema, so these two become ranges:
    // "[\p{IsBasicLatin}\p{IsLatin-1Supplement}]" turns into "[\x{1}-\x{7F}\x{80}-\x{FF}]". A
    // class that stood without square brackets gets them below, as a range needs them.
    classe.replace(QLatin1String("\\p{IsBasicLatin}"), QLatin1String("\\x{1}-\\x{7F}"));
    classe.replace(QLatin1String("\\p{IsLatin-1Supplement}"), QLatin1String("\\x{80}-\\x{FF}"));
    if (!classe.startsWith(QLatin1Char('[')))
        classe = QLatin1Char('[') + classe + QLatin1Char(']');
    const QRegularExpression ammesso(QStringLiteral("^") + classe + QStringLiteral("$"));
    // Schema syntax that Qt cannot compile ends here without a detail.
    if (!ammesso.isValid())
        return QString();
    // The length is in range by now, so the first character outside the class explains the
    // refusal: "i" for the value "iT" against "[A-Z]{2}". If all of them pass, no detail is given.
    for (const QChar c : valore)
        if (!ammesso.match(QString(c)).hasMatch())
            return QStringLiteral("il carattere «%1» non è ammesso").arg(c);
    return QString();
}

// "'TD01', 'TD02'" of an enumeration as "TD01, TD02" (the first twenty).
QString valoriAmmessi(const char *insieme)
{
    static const QRegularExpression re(QStringLiteral("'([^']*)'"));
    QStringList valori;
    for (auto it = re.globalMatch(daUtf8(insieme)); it.hasNext();)
        valori << it.next().captured(1);
    if (valori.isEmpty())
        return QString();
    constexpr int Massimo = 20;
    // Noted before the list is cut: 25 values show the first 20 and then ", …".
    const bool altri = valori.size() > Massimo;
    valori = valori.mid(0, Massimo);
    return QStringLiteral("valori ammessi: %1%2")
        .arg(valori.join(QStringLiteral(", ")), altri ? QStringLiteral(", …") : QString());
}

// A value that a facet or the type refuses: the element, or the attribute
// of the element, with the value and what the schema asks of it.
Difetto valoreRifiutato(const xmlError &e)
{
    const xmlNode *nodo = nodoElemento(e);
    const QString elemento = nomeElemento(e);
    // libxml2 fills the str fields differently for length faults, so value and lengths are sorted
    // out before the sentence is built.
    const bool lunghezza = e.code == XML_SCHEMAV_CVC_LENGTH_VALID || e.code == XML_SCHEMAV_CVC_MINLENGTH_VALID ||
                           e.code == XML_SCHEMAV_CVC_MAXLENGTH_VALID;
    // A length fault carries the lengths, and the value only for an attribute.
    QString valore;
    QString lunga = daUtf8(e.str1), ammessa = daUtf8(e.str2);
    // For an element, str1 is the actual length and str2 the allowed one. The value has to be read
    // from the node, and stays empty when there is none.
    if (lunghezza && e.str3 == nullptr) {
        xmlChar *v = nodo ? xmlNodeGetContent(nodo) : nullptr;
        valore = daUtf8(reinterpret_cast<const char *>(v));
        xmlFree(v);
    } else if (lunghezza) {
        // For an attribute the fields shift by one: value, actual length, allowed length.
        valore = daUtf8(e.str1);
        lunga = daUtf8(e.str2);
        ammessa = daUtf8(e.str3);
    } else if (e.str1 != nullptr) {
        valore = daUtf8(e.str1);
    } else {
        // The report carries no value, so the element's own text is shown.
        valore = testoProprio(nodo);
    }
    QString dettaglio;
    // The limit of a facet comes from str2, apart from the length facets, whose limit is in
    // ammessa by now. A code without a case leaves dettaglio empty.
    switch (e.code) {
    case XML_SCHEMAV_CVC_LENGTH_VALID:
        dettaglio = QStringLiteral("lunghezza %1 caratteri invece di %2").arg(lunga, ammessa);
        break;
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
        dettaglio = QStringLiteral("lunghezza minima %1 caratteri").arg(ammessa);
        break;
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
        dettaglio = QStringLiteral("lunghezza massima %1 caratteri").arg(ammessa);
        break;
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
        dettaglio = QStringLiteral("valore minimo %1").arg(daUtf8(e.str2));
        break;
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
        dettaglio = QStringLiteral("valore massimo %1").arg(daUtf8(e.str2));
        break;
    case XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID:
        dettaglio = QStringLiteral("deve essere maggiore di %1").arg(daUtf8(e.str2));
        break;
    case XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID:
        dettaglio = QStringLiteral("deve essere minore di %1").arg(daUtf8(e.str2));
        break;
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
        dettaglio = QStringLiteral("al massimo %1 cifre").arg(daUtf8(e.str2));
        break;
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
        dettaglio = QStringLiteral("al massimo %1 decimali").arg(daUtf8(e.str2));
        break;
    case XML_SCHEMAV_CVC_PATTERN_VALID:
        // The pattern itself is never shown: descrizionePattern puts it into words for this value
        // or returns nothing.
        dettaglio = descrizionePattern(valore, daUtf8(e.str2));
        break;
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
        dettaglio = valoriAmmessi(e.str2);
        break;
    case XML_SCHEMAV_CVC_AU:
    case XML_SCHEMAV_CVC_ELT_5_2_2_2_1:
    case XML_SCHEMAV_CVC_ELT_5_2_2_2_2:
        dettaglio = QStringLiteral("il solo valore ammesso è %1").arg(daUtf8(e.str2));
        break;
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_2:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3:
        dettaglio = descrizioneTipo(testoLibxml(e.message));
        break;
    default:
        break;
    }
    // Needs the full value, since it looks for an exact match; mostrato shortens only what is
    // shown.
    const QString attributo = attributoCol(nodo, valore);
    QString testo = attributo.isEmpty()
                        ? TestoValore.arg(mostrato(valore), elemento)
                        : QStringLiteral("il valore «%1» dell'attributo «%2» dell'elemento «%3» non è ammesso")
                              .arg(mostrato(valore), attributo, elemento);
    // A full sentence reads "il valore «TD99» dell'elemento «TipoDocumento» non è ammesso (valori
    // ammessi: TD01, TD02)"; without a detail the brackets are left out.
    if (!dettaglio.isEmpty())
        testo += QStringLiteral(" (%1)").arg(dettaglio);
    return {e.line, testo};
}

// Also receives reports about the schema file itself and about DTDs. The cases below are
// validation codes (XML_SCHEMAV_...), so a report with another code ends in the numbered sentence.
Difetto daSchema(const xmlError &e)
{
    const int riga = e.line;
    const QString elemento = nomeElemento(e);
    switch (e.code) {
    case XML_SCHEMAV_ELEMENT_CONTENT:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4: {
        // The code is the same for a missing and a misplaced element, so the message decides. A
        // missing child reads "nell'elemento «Riga» manca «Prezzo»"; several expected names stand
        // together in one pair of quotes.
        const QString m = testoLibxml(e.message);
        const QString atteso = attesi(m);
        if (elementoMancante(m))
            return {riga, QStringLiteral("nell'elemento «%1» manca %2")
                              .arg(elemento, atteso.isEmpty() ? QStringLiteral("un elemento obbligatorio")
                                                              : QStringLiteral("«%1»").arg(atteso))};
        return {riga, atteso.isEmpty()
                          ? QStringLiteral("l'elemento «%1» non è previsto in questa posizione").arg(elemento)
                          : QStringLiteral("l'elemento «%1» non è previsto in questa posizione (atteso: «%2»)")
                                .arg(elemento, atteso)};
    }
    case XML_SCHEMAV_CVC_ELT_1:
        return {riga, QStringLiteral("l'elemento radice «%1» non è quello previsto dallo schema").arg(elemento)};
    case XML_SCHEMAV_DOCUMENT_ELEMENT_MISSING:
    case XML_SCHEMAV_NOROOT:
        return {riga, QStringLiteral("il documento non ha un elemento radice")};
    // This list must cover the codes that valoreRifiutato explains: one left out here would get
    // the numbered sentence and lose its value and limit. XML_SCHEMAV_CVC_FACET_VALID has no case
    // there and gives the value without a detail.
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_2:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3:
    case XML_SCHEMAV_CVC_FACET_VALID:
    case XML_SCHEMAV_CVC_LENGTH_VALID:
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
    case XML_SCHEMAV_CVC_PATTERN_VALID:
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
    case XML_SCHEMAV_CVC_AU:
    case XML_SCHEMAV_CVC_ELT_5_2_2_2_1:
    case XML_SCHEMAV_CVC_ELT_5_2_2_2_2:
        return valoreRifiutato(e);
    case XML_SCHEMAV_CVC_TYPE_3_1_1:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_1:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_2:
        // str1 is the attribute's name, which may carry its namespace in braces.
        return {riga, QStringLiteral("%1 (l'attributo «%2» non è previsto)")
                          .arg(TestoAttributo.arg(elemento), senzaSpazioNomi(daUtf8(e.str1)))};
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_4:
        return {riga, QStringLiteral("%1 (manca l'attributo obbligatorio «%2»)")
                          .arg(TestoAttributo.arg(elemento), senzaSpazioNomi(daUtf8(e.str1)))};
    case XML_SCHEMAV_CVC_TYPE_3_1_2:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_2:
        return {riga, QStringLiteral("l'elemento «%1» non può contenere altri elementi").arg(elemento)};
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_3:
        return {riga, QStringLiteral("l'elemento «%1» non può contenere testo, solo altri elementi").arg(elemento)};
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_1:
        return {riga, QStringLiteral("l'elemento «%1» deve essere vuoto").arg(elemento)};
    case XML_SCHEMAV_CVC_ELT_3_1:
    case XML_SCHEMAV_CVC_ELT_3_2_1:
    case XML_SCHEMAV_CVC_ELT_3_2_2:
        return {riga, QStringLiteral("l'elemento «%1» non può essere dichiarato nullo (xsi:nil)").arg(elemento)};
    case XML_SCHEMAV_CVC_ELT_4_1:
    case XML_SCHEMAV_CVC_ELT_4_2:
    case XML_SCHEMAV_CVC_ELT_4_3:
        return {riga, QStringLiteral("il tipo indicato con xsi:type nell'elemento «%1» non è ammesso").arg(elemento)};
    default:
        break;
    }
    // The user sees the number of the report, and numeroErrore puts libxml2's text into the log.
    return {riga, QStringLiteral("%1 (%2)").arg(TestoNonConforme, numeroErrore(e))};
}

// An XPath expression of a stylesheet that cannot be compiled or evaluated.
Difetto daXPath(const xmlError &e)
{
    // Filled by the cases that break and placed after "un'espressione XPath" at the end. A memory
    // fault and a code without a case return at once with sentences of their own.
    QString causa;
    switch (e.code) {
    case XML_XPATH_NUMBER_ERROR:
        causa = QStringLiteral("un numero non è valido");
        break;
    case XML_XPATH_UNFINISHED_LITERAL_ERROR:
    case XML_XPATH_START_LITERAL_ERROR:
        causa = QStringLiteral("un testo tra virgolette non è chiuso");
        break;
    case XML_XPATH_VARIABLE_REF_ERROR:
    case XML_XPATH_UNDEF_VARIABLE_ERROR:
        causa = QStringLiteral("usa una variabile non dichiarata");
        break;
    case XML_XPATH_INVALID_PREDICATE_ERROR:
        causa = QStringLiteral("una condizione tra parentesi quadre non è valida");
        break;
    case XML_XPATH_EXPR_ERROR:
    case XML_XPATH_INVALID_OPERAND:
        causa = QStringLiteral("non è scritta correttamente");
        break;
    case XML_XPATH_UNCLOSED_ERROR:
        causa = QStringLiteral("una parentesi non è chiusa");
        break;
    case XML_XPATH_UNKNOWN_FUNC_ERROR:
        causa = QStringLiteral("usa una funzione sconosciuta");
        break;
    case XML_XPATH_INVALID_TYPE:
        causa = QStringLiteral("usa un valore di tipo non adatto");
        break;
    case XML_XPATH_INVALID_ARITY:
        causa = QStringLiteral("chiama una funzione con un numero di argomenti errato");
        break;
    case XML_XPATH_UNDEF_PREFIX_ERROR:
        causa = QStringLiteral("usa un prefisso non dichiarato");
        break;
    case XML_XPATH_MEMORY_ERROR:
        // Says nothing of the expression, which need not be at fault; the sentence is the one
        // daParser gives.
        return {e.line, TestoMemoria};
    default:
        return {e.line, QStringLiteral("un'espressione XPath non è valida (%1)").arg(numeroErrore(e))};
    }
    return {e.line, QStringLiteral("un'espressione XPath %1").arg(causa)};
}

} // namespace

// Tells whether a report concerns the character encoding and not the XML itself. It follows the
// encoding cases of daParser, so a code added to one of the two belongs in the other as well.
bool DiCodifica(const _xmlError &e)
{
    if (e.domain == XML_FROM_I18N || (e.domain == XML_FROM_IO && e.code == XML_IO_ENCODER))
        return true;
    // XML_ERR_INVALID_CHAR counts only with str1 set, which means bytes that are not UTF-8;
    // without it the character could be read but XML does not allow it.
    return e.code == XML_ERR_INVALID_ENCODING || e.code == XML_ERR_UNKNOWN_ENCODING ||
           e.code == XML_ERR_UNSUPPORTED_ENCODING || (e.code == XML_ERR_INVALID_CHAR && e.str1 != nullptr);
}

Difetto DaErrore(const _xmlError &errore, const QString &codifica)
{
    // A domain not listed here ends in daParser, whose last step gives a sentence for codes it
    // does not know, so the caller always gets a text. codifica matters to that branch alone.
    switch (errore.domain) {
    case XML_FROM_SCHEMASV:
    case XML_FROM_SCHEMASP:
    case XML_FROM_VALID:
        return daSchema(errore);
    case XML_FROM_XPATH:
        return daXPath(errore);
    default:
        return daParser(errore, codifica);
    }
}

} // namespace CauseXml
