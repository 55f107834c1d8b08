#pragma once

#include "sdi/TestoFatturaPA.h"

#include <QString>
#include <QVariant>

// The element writer of the e-invoice documents: every line of a document is
// one start tag, end tag or data element written here, ending in CR LF, with
// no indentation.
namespace mFatturaElettronica {

// Value types of a data element.
enum TipoValoreXml : quint8 {
    XmlTesto = 0,    // the value's text, with "&", "<" and ">" escaped, never cut
    XmlNumero = 1,   // a number: the text "0" leaves the element out
    XmlImporto = 2,  // an amount (Currency) with 2 to 4 decimals: 0 is "0.00", 0.9999 stays
    XmlData = 3,     // a date (QDate, or "dd/mm/yyyy" text) as yyyy-mm-dd
    XmlImporto2 = 4, // an amount or rate with exactly 2 decimals (rounded half away from zero)
    XmlNormale = 5,  // text of the element's characters (TestoFatturaPA.h), made safe for XML and cut to
                     // the maximum length without half an entity
};

// Modes: 1 start tag, 2 data element, 3 end tag; any other mode writes
// nothing. A data element whose value comes out empty or made of blanks is
// left out (the empty text); otherwise the value is written as formatted.
// nLunghezzaMassima (type 5 only): 0 no cut, else at least 6.
QString ScriviElementoXml(quint8 nModo, const QString &cTag, const QVariant &valore = QVariant(), quint8 nTipo = 0,
                          qint32 nLunghezzaMassima = 0);

// The same, appended to cXml (the writer of whole documents uses this form).
void AggiungiElementoXml(QString &cXml, quint8 nModo, const QString &cTag, const QVariant &valore = QVariant(),
                         quint8 nTipo = 0, qint32 nLunghezzaMassima = 0);
// The same with a Latin-1 tag (a literal of the writer's own).
void AggiungiElementoXml(QString &cXml, quint8 nModo, QLatin1StringView cTag, const QVariant &valore = QVariant(),
                         quint8 nTipo = 0, qint32 nLunghezzaMassima = 0);

// True when the text is empty or made of blanks only: such a value leaves its element out.
bool SoloSpazi(const QString &testo);

// The value of a data element as it is written ("" when the element is left
// out); a text of type 5 holds the characters of cInsieme (the element's own,
// CaratteriElemento, when the writer writes it), Basic Latin when not given.
QString ValoreElementoXml(const QVariant &valore, quint8 nTipo, qint32 nLunghezzaMassima = 0);
QString ValoreElementoXml(const QVariant &valore, quint8 nTipo, qint32 nLunghezzaMassima, CaratteriFE cInsieme);

} // namespace mFatturaElettronica
