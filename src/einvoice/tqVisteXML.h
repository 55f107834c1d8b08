#pragma once

#include <QString>

// How an electronic document is prepared for the viewer: the stylesheet of an
// invoice, the stylesheet instruction in a document text, the display text of
// an SdI notification from its template, and one cell of an HTML table.
namespace tqVisteXML {

// The stylesheet of the invoice: with lAssoSoftware the address of the
// third-party invoice stylesheet (a setting); otherwise, from the invoice's
// namespace and version, the path in the program folder of
// "fatturaordinaria_v1.2.2.xsl" (1.2, FPR12), "fatturapa_v1.2.2.xsl" (1.2,
// FPA12), "" (1.2 without either version), "fatturapa_v1.1.xsl" (1.1) or
// "fatturapa_v1.0.xsl" (any other).
QString FoglioStileFattura(const QString &cXml, bool lAssoSoftware);

// The text with one stylesheet instruction naming cHref, followed by CR LF:
// every earlier instruction is removed (one without its "?>" is cut to the end
// of the text); the new one goes right after the XML declaration that opens
// the text, or at its end when there is none (an invoice read whole has lost
// its declaration). A "?>" elsewhere, as a free text may hold, is no place
// for it.
QString InserisciFoglioStile(const QString &cXml, const QString &cHref);

// The position just after the "?>" of the XML declaration that opens the text
// (after a byte-order mark and blanks); -1 when the text opens with none.
qsizetype FineDichiarazioneXml(const QString &cXml);

// The display text of the notification file: the template of its kind (the
// last of the markers _AT_ _DT_ _EC_ _MC_ _MT_ _NE_ _NS_ _RC_ _SE_ found in the
// file's name, never its folders; "" when none) from the program folder, "@@1"
// replaced by the program folder and "@@2" by the notification's elements from
// "<IdentificativoSdI" through the end of its signature (through the last
// element, when it has no signature), a character that Windows-1252 (the
// templates' declared encoding) cannot hold written as its reference.
QString PreparaVistaNotifica(const QString &cFile);

// What a cell's value is: text, escaped for HTML (every value read from a
// document or typed by the user), or markup of our own, kept as it stands.
enum class ContenutoCella { Testo, Markup };

// One cell of an HTML table: <TD align="…"  colspan="n" >value&nbsp;</TD>.
// nFormato: 1 an amount ("1234.5" shows "1.234,50"), 2 a date ("2019-01-31"
// shows "31/01/2019"), 3 a percentage ("22.00" shows "22,00%"; "" stays "");
// other values and unreadable texts stay as they are. nAllineamento: 2
// centre, 3 right, others left. cValore holds the formatted value afterwards.
QString CellaHtml(QString &cValore, int nColspan, int nAllineamento, int nFormato,
                  ContenutoCella contenuto = ContenutoCella::Testo);

// The program folder, ending in "/", where the stylesheets and templates lie.
QString CartellaFogli();

} // namespace tqVisteXML
