#pragma once

#include <QString>

class QTextBrowser;

// Our renderer of electronic documents in place of the web-browser control: an
// XML document is turned into HTML by the stylesheet its xml-stylesheet
// instruction names (wherever the instruction stands, before or after the
// root), with libxslt; an HTML file is shown as it is. The result goes to a
// QTextBrowser.
//
// What arrives is untrusted: the document is parsed without DOCTYPE, entity
// expansion or network; stylesheets come only from the program folder (a
// stylesheet named by a web address is never fetched: the setting of the
// third-party invoice sheet and that of the NSO order sheet map their
// addresses to the sheets shipped beside the program); a sheet may neither
// write files, make folders nor reach the network, and reads only files of
// the program folder. Whatever fails gives a page with an Italian message and
// nothing else: a sheet that cannot be used says where in it (the line and
// element that libxslt names) and why, never in libxml2's or libxslt's
// English, which goes to the log.
namespace RendiXml {

// Settings (program key) holding the web addresses of the third-party invoice
// stylesheet and of the NSO order stylesheet; their shipped local sheets.
inline const QString ImpostazioneFoglioAssoSoftware = QStringLiteral("IndirizzoFoglioStileAssoSoftware");
inline const QString ImpostazioneFoglioNSO = QStringLiteral("IndirizzoFoglioStileNSO");
inline const QString FoglioLocaleAssoSoftware = QStringLiteral("FoglioStileAssoSoftware.xsl");
inline const QString FoglioLocaleNSO = QStringLiteral("OrdineNSO.xsl");

// The addresses in force (the setting, else the built-in address).
QString IndirizzoFoglioAssoSoftware();
QString IndirizzoFoglioNSO();

// The shipped sheet that the stylesheet reference stands for: a web address
// known by the settings gives its local sheet; a path or file: address gives
// the file when it lies directly in the program folder. "" (with the reason)
// for anything else.
QString FoglioLocale(const QString &href, QString *motivo = nullptr);

// The HTML of the document file: an XML document through its stylesheet, an
// HTML file as read (Windows-1252 unless it names UTF-8). False, with html
// holding the message page, when the document cannot be shown.
bool RendiFile(const QString &percorso, QString &html);

// The same for a document already in memory (the bytes of the file); base is
// the path against which a relative reference is resolved.
bool RendiXmlInMemoria(const QByteArray &dati, QString &html);

// The message page that stands for a document that cannot be shown.
QString PaginaErrore(const QString &motivo);

// Renders the file into the browser; the result of RendiFile.
bool MostraFile(QTextBrowser *browser, const QString &percorso);

} // namespace RendiXml
