#pragma once

#include "einvoice/XmlSicuro.h"

#include <QString>

struct _xmlError;

// The faults that libxml2 reports, told in Italian from what it says in its
// structured error: the domain and code, the line and column, the node it
// is about, the names and values it carries (str1, str2, str3, int1). A
// well-formedness fault names its column and cause, a schema fault the
// element (or attribute) with its value and what the schema asks of it, an
// XPath fault of a stylesheet its cause. libxml2's English text is never
// shown: a report that no sentence here tells gives "errore XML n. <code>"
// with its line, and the English goes to the log (qWarning).
//
// The sentences that the checks have always given stay word for word,
// followed by a detail in brackets where one helps: "il valore «2024-13-01»
// dell'elemento «Data» non è ammesso (data AAAA-MM-GG)".
namespace CauseXml {

// The fault of one report. codifica is the encoding that the document
// declares, when known: a fault of the encoding names it.
XmlSicuro::Difetto DaErrore(const _xmlError &errore, const QString &codifica = QString());

// Whether the report is a fault of the text's encoding (the parse ends there,
// and what libxml2 reports after it only follows from it).
bool DiCodifica(const _xmlError &errore);

} // namespace CauseXml
