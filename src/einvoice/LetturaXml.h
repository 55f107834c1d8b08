#pragma once

#include <QString>

// The readers of electronic documents (invoices, SdI notifications, daily
// receipts, purchase orders). A document is one text, one character per byte
// of its file, and is read by plain, case-sensitive text search: no XML
// parser. The results, odd corners included, are relied on by many callers:
// a start tag is found by prefix, an element by the end of its name, an end
// tag can stand for a start tag. All are pure functions of their arguments.
namespace LetturaXml {

// The nOccorrenza-th (from 1) element whose start tag begins with "<" + cTag,
// from its "<" to the ">" of its end tag "</" + cTag + ">", tags included.
// Each repetition looks for the start and the end tag from the same point,
// just inside the end tag found before. "" when there is none, for
// nOccorrenza below 1, and when an end tag comes before its start tag.
QString BloccoXml(const QString &cXml, const QString &cTag, int nOccorrenza);

// The text between the first cTag + ">" and the next "<" (so any element
// whose name ends with cTag, whatever its prefix, and also an end tag), after
// dropping CDATA markers and every blank + xmlns="". With "Data" in the tag a
// value whose first ten characters are a date is cut to them; a value holding
// "&amp;", "&#", "&apos;" or "&quot;" goes through TestoDaXml. "" when missing.
QString LeggiTagXml(const QString &cXml, const QString &cTag);

// The text between the first "<" + cTag + ">" and the next "<", with the same
// preparation as LeggiTagXml but no date cut and no entity decoding; "" when missing.
QString LeggiElementoXml(const QString &cXml, const QString &cTag);

// The value read as LeggiTagXml finds it (no date cut, no decoding), "."
// turned into "," and only "0"-"9", ".", ",", "-" kept; "0" when the element
// is missing, "" when it is empty.
QString LeggiImportoXml(const QString &cXml, const QString &cTag);

// The text without "<![CDATA[", "&lt;![CDATA[", "]]>" and "]]&gt;" (in that order).
QString RimuoviCDataXml(const QString &cXml);

// The characters of cTesto found in "1234567890" (lSoloCifre) or in
// "1234567890.,-", in their order.
QString FiltraCaratteri(const QString &cTesto, bool lSoloCifre);

// A daily-receipts document: "<Formato>COR10", or both "<DatiDC>" and "COR10".
bool DocumentoCorrispettivi(const QString &cXml);
// A daily-receipts document of the DatiDC form: both "<DatiDC>" and "COR10".
bool DatiCorrispettivi(const QString &cXml);
// An invoice: the text holds "<FatturaElettronicaHeader".
bool IntestazioneFatturaXml(const QString &cXml);

} // namespace LetturaXml
