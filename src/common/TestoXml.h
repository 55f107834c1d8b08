#pragma once

#include <QString>

// The part of the XML text procedures (tqGestioneStringheXML) that every
// folder may need to write a value into an XML file: making a text safe for
// the content of an element. The rest of the module (reading documents back,
// their encodings, text files) is the e-invoice folder's
// (einvoice/tqGestioneStringheXML.h, which includes this header).
//
// Where a character is given by a number below, the number is its
// Windows-1252 code (so "€" is 128 and the five codes the code page leaves
// unused are the control characters U+0081, U+008D, U+008F, U+0090, U+009D);
// a character the code page cannot hold has no number and is never matched.
// Every replacement is exact, case-sensitive, of every occurrence, left to
// right without looking again at what was put in; the replacements run one
// after the other in the order given.
namespace tqGestioneStringheXML {

// The text made safe for XML element content: accented small vowels become
// the vowel and an apostrophe ("à" to "a'", also "á"...), "€" becomes "Euro",
// the typographic quotes become plain ones, PulisciCaratteriXml runs, then
// "&", "'", '"', ">", "<" are escaped (in that order). Afterwards the text
// holds LF, CR and the characters 32-126 only, apart from characters the code
// page cannot hold. The reference form writes the result back into cTesto.
QString NormalizzaTestoXml(QString &cTesto);
QString NormalizzaTestoXml(const QString &cTesto);

// Removes the characters 0-8, then (after turning each tab into a blank)
// 11-12 and 14-31, 127-223, 226-231, 234-235, 238-241, 244-248, 251-255: what
// stays is LF, CR, 32-126 and à á è é ì í ò ó ù ú.
QString PulisciCaratteriXml(QString &cTesto);
QString PulisciCaratteriXml(const QString &cTesto);

} // namespace tqGestioneStringheXML
