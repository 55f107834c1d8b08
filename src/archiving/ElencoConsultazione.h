#pragma once

#include <QString>

// The index page "Elenco.html" of a consultation folder: one HTML table with
// the company and the number range, a row per document whose e-invoice file
// was found (links to its PDF, its XML copy and its styled copy, and the main
// data of its XML), the program's name and version and the maker's site. The
// links are relative to the folder, so the page works wherever the folder is
// copied; each file name in a link is percent-encoded, so that a name with a
// blank, "#", "%" or "?" still names its file. Every value read from a
// document is read as text once (its XML references resolved) and, like
// every value typed by the user, escaped for HTML once. The page is written
// as the program writes text files.
namespace ElencoConsultazione {

// The page's start: the two opening tables, the title row (company name, " - ",
// its VAT identifier), the range row ("Dal n." dal "/" anno " Al n." al "/"
// anno, as typed) and the heading row.
QString IntestazioneElenco(const QString &nomeAzienda, const QString &idCodice, const QString &anno, const QString &dal,
                           const QString &al);

// One document's row, from the name of its PDF, the name of its e-invoice
// file, its document text (as the e-invoice reader gives it) and its
// CessionarioCommittente block; formatoTrasmissione is the document's own.
struct RigaDocumento
{
    QString html;
    QString formatoTrasmissione;
};
RigaDocumento RigaElenco(const QString &nomePdf, const QString &nomeFileFE, const QString &xml,
                         const QString &cessionario);

// The page's end: the program row ("Pacchetto generato con il software "
// name " (ver." major "." minor "." revision as "0000" ") "), the maker's
// site and the closing tags. versione is "major.minor.revision".
QString PiedeElenco(const QString &versione, const QString &sito);

// "<a href="T" target="_blank">D</a>": the link of the received e-invoices, text and target escaped.
QString LinkHtml(const QString &cTarget, const QString &cTesto);
// A link with an image: <a href="T" title="D" target="_blank"><img border="0" alt="D" src="I"></a>.
QString CreaLinkIMG(const QString &cTarget, const QString &cDescrizione, const QString &cIMG);

} // namespace ElencoConsultazione
