/*
 * Builds the index page as strings in three pieces, to be joined in order: IntestazioneElenco
 * opens the table, RigaElenco gives one row per document and PiedeElenco closes it. All three
 * share a grid of 11 columns, so a column added to one has to be added to the others. Text taken
 * from the XML passes through Grezzo, which cuts it out as written, and mostly through Letto,
 * which resolves its references; escaping for HTML is left to the last step, the cell or the link.
 * Nothing is kept between calls and nothing is written to disk here.
 */
#include "archiving/ElencoConsultazione.h"

#include "common/tqGestioneStringhe.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/tqFatturaXML.h"
#include "einvoice/tqGestioneStringheXML.h"
#include "einvoice/tqVisteXML.h"
#include "sdi/FlussiRicevutiFE.h"
#include "shell/Edizione.h"

#include <QDate>
#include <QStringList>
#include <QUrl>

namespace ElencoConsultazione {

namespace {

const QString Acapo = QStringLiteral("\r\n");

// Handed to CellaHtml as plain numbers, so they cannot be renumbered here alone.
enum Allineamento { Sinistra = 1, Centro = 2, Destra = 3 };

// Works on a copy, so the caller's string stays as it was whatever CellaHtml does with its
// argument.
QString Cella(const QString &valore, int colspan, int allineamento, int formato = 0)
{
    QString v = valore;
    return tqVisteXML::CellaHtml(v, colspan, allineamento, formato);
}

// The link arrives as finished HTML, its target and text already escaped by LinkHtml, so the cell
// is told that it holds markup rather than text.
QString CellaLink(const QString &link)
{
    QString v = link;
    return tqVisteXML::CellaHtml(v, 1, Centro, 0, tqVisteXML::ContenutoCella::Markup);
}

// The text of an element as written in the document, its references still
// unread: the text between the first tag + ">" and the next "<" (any prefix),
// without CDATA markers and empty namespace declarations, as the e-invoice
// reader finds it.
QString Grezzo(const QString &xml, const QString &tag)
{
    QString w = xml;
    if (w.contains(QLatin1String("<![CDATA[")) || w.contains(QLatin1String("&lt;![CDATA[")))
        w = LetturaXml::RimuoviCDataXml(w);
    // An opening tag that carries the empty declaration does not end in its name and ">", so the
    // search below would miss it and stop at the closing tag instead.
    w.remove(QStringLiteral(" xmlns=\"\""));
    // The opening "<" is left out of the search so that a prefixed tag matches too. The search
    // minds capitals, which keeps "Nome>" from stopping inside "Cognome>".
    const qsizetype p = w.indexOf(tag + QLatin1Char('>'));
    if (p < 0)
        return QString();
    // Skips the name and its ">": with Numero found at position 1, the text starts at 1 + 6 + 1 =
    // 8.
    const qsizetype inizio = p + tag.size() + 1;
    const qsizetype q = w.indexOf(QLatin1Char('<'), inizio);
    // Text with no "<" after it is cut short, and counts as not found.
    return q < 0 ? QString() : w.mid(inizio, q - inizio);
}

// The XML text read once: the five entities and the character references
// become their characters ("&amp;lt;" is the text "&lt;"); anything else stays.
QString Letto(const QString &grezzo)
{
    if (!grezzo.contains(QLatin1Char('&')))
        return grezzo;
    static const std::pair<QLatin1String, QChar> Entita[] = {{QLatin1String("amp"), QLatin1Char('&')},
                                                             {QLatin1String("lt"), QLatin1Char('<')},
                                                             {QLatin1String("gt"), QLatin1Char('>')},
                                                             {QLatin1String("quot"), QLatin1Char('"')},
                                                             {QLatin1String("apos"), QLatin1Char('\'')}};
    QString r;
    r.reserve(grezzo.size());
    for (qsizetype i = 0; i < grezzo.size(); ++i) {
        // The value -1 covers both an ordinary character and an "&" with no ";" after it; either
        // is copied as it stands.
        const qsizetype fine = grezzo.at(i) == QLatin1Char('&') ? grezzo.indexOf(QLatin1Char(';'), i) : -1;
        if (fine < 0) {
            r += grezzo.at(i);
            continue;
        }
        const QStringView nome = QStringView(grezzo).mid(i + 1, fine - i - 1);
        bool letto = false;
        if (nome.startsWith(QLatin1Char('#'))) {
            const bool esadecimale =
                nome.size() > 1 && (nome.at(1) == QLatin1Char('x') || nome.at(1) == QLatin1Char('X'));
            // "&#65;" is read in base 10 and "&#x41;" in base 16, and both give "A". A number that
            // cannot be read leaves letto false.
            const char32_t codice = nome.mid(esadecimale ? 2 : 1).toUInt(&letto, esadecimale ? 16 : 10);
            // Zero, numbers beyond the last Unicode character and lone surrogates name no
            // character, so such a reference stays as written.
            letto = letto && codice > 0 && codice <= 0x10FFFF && !QChar::isSurrogate(codice);
            if (letto)
                r += QString::fromUcs4(&codice, 1);
        } else {
            for (const auto &[entita, carattere] : Entita)
                if (nome == entita) {
                    r += carattere;
                    letto = true;
                }
        }
        if (!letto) {
            // Only the "&" is copied and reading goes on right after it, not after the ";". In "a
            // & b &lt; c" the first "&" finds the ";" of the second reference and matches no name,
            // yet "&lt;" is still read when its turn comes.
            r += grezzo.at(i);
            continue;
        }
        // Moves to the ";", which the loop's own step then passes, so replaced text is never read
        // a second time.
        i = fine;
    }
    return r;
}

// The plain text of an element of the document, read once; escaped once when
// it goes into a cell.
QString TestoXml(const QString &xml, const QString &tag)
{
    return Letto(Grezzo(xml, tag));
}

// A link's target: the folder and the file name percent-encoded, so that a
// name holding a blank, "#", "%" or "?" names that file of the folder and no
// other (a "#" would start a fragment, a "?" a query, a "%" an escape).
QString Destinazione(const QString &cartella, const QString &nomeFile)
{
    // The encoding also turns "/" into "%2F", so nomeFile must be a bare name; the folder, with
    // its slash, is added unencoded.
    return cartella + QString::fromLatin1(QUrl::toPercentEncoding(nomeFile));
}

// "dd-mm-yy" of the document's date; a value that is no date stays as written.
QString DataBreve(const QString &data)
{
    // The first ten characters drop a time zone that an XML date may carry: "2024-03-05+01:00"
    // becomes "05-03-24".
    const QDate d = QDate::fromString(data.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yy")) : data;
}

} // namespace

QString LinkHtml(const QString &cTarget, const QString &cTesto)
{
    // The received e-invoices' link, given the address and the text as HTML.
    return FlussiRicevutiFE::LinkHtml(cTarget.toHtmlEscaped(), cTesto.toHtmlEscaped());
}

QString CreaLinkIMG(const QString &cTarget, const QString &cDescrizione, const QString &cIMG)
{
    // Escaped once and used twice, as title and as alt. The escaping covers double quotes too, so
    // a description holding one cannot end the attribute early.
    const QString d = cDescrizione.toHtmlEscaped();
    return QStringLiteral("<a href=\"") + cTarget.toHtmlEscaped() + QStringLiteral("\" title=\"") + d +
           QStringLiteral("\" target=\"_blank\"><img border=\"0\" alt=\"") + d + QStringLiteral("\" src=\"") +
           cIMG.toHtmlEscaped() + QStringLiteral("\"></a>");
}

QString IntestazioneElenco(const QString &nomeAzienda, const QString &idCodice, const QString &anno, const QString &dal,
                           const QString &al)
{
    QString t = QStringLiteral("<table style=\"width: 100%;\" align=\"center\"  border = \"1\">"
                               "<table align=\"center\"  border = \"1\"> <tbody>");
    t += QStringLiteral("<TR>") + Cella(nomeAzienda + QStringLiteral(" - ") + idCodice, 11, Centro) +
         QStringLiteral("</TR>");
    // With dal "1", al "25" and anno "2024" the row reads "Dal n.1/2024 Al n.25/2024".
    t += QStringLiteral("<TR>") +
         Cella(QStringLiteral("Dal n.") + dal + QLatin1Char('/') + anno + QStringLiteral(" Al n.") + al +
                   QLatin1Char('/') + anno,
               11, Centro) +
         QStringLiteral("</TR>");
    t += QStringLiteral("<TR>");
    // The order is that of the cells in RigaElenco and must change together with it. "XML2" heads
    // the link to the styled copy.
    for (const char *titolo : {"PDF", "XML", "XML2", "Tipo", "Nr.Fattura", "Data Fattura", "Cliente", "Imponibile",
                               "Imposta", "Totale", "Bollo"})
        t += Cella(QString::fromLatin1(titolo), 1, Sinistra);
    t += QStringLiteral("</TR>") + Acapo;
    return t;
}

// The customer's block comes apart from xml because seller and customer use the same name tags and
// Grezzo stops at the first one. Company name, surname and first name are simply joined: an
// element that is absent reads as empty, so a company shows its Denominazione and a person the
// other two.
RigaDocumento RigaElenco(const QString &nomePdf, const QString &nomeFileFE, const QString &xml,
                         const QString &cessionario)
{
    using LetturaXml::LeggiTagXml;
    // The names as written, read once by the system's reading of names.
    const QString cliente = tqGestioneStringheXML::TestoDaXml(
        Grezzo(cessionario, QStringLiteral("Denominazione")) + Grezzo(cessionario, QStringLiteral("Cognome")) +
        QLatin1Char(' ') + Grezzo(cessionario, QStringLiteral("Nome")));
    RigaDocumento r;
    r.formatoTrasmissione = LeggiTagXml(xml, QStringLiteral("FormatoTrasmissione"));
    const QString numero = TestoXml(xml, QStringLiteral("Numero"));
    const QString tipo = TestoXml(xml, QStringLiteral("TipoDocumento"));
    const QString data = LeggiTagXml(xml, QStringLiteral("Data"));
    // The second argument picks the figure: 0 the total, 1 the taxable amount, 2 the tax. This is
    // not the order of the columns, where the total comes last.
    const QString totale = tqFatturaXML::TotaliFatturaXml(xml, 0).testoXml();
    const QString imponibile = tqFatturaXML::TotaliFatturaXml(xml, 1).testoXml();
    const QString imposta = tqFatturaXML::TotaliFatturaXml(xml, 2).testoXml();
    const QString bollo = LetturaXml::LeggiImportoXml(xml, QStringLiteral("ImportoBollo"));

    QString &t = r.html;
    t = QStringLiteral("<TR>");
    t += CellaLink(LinkHtml(Destinazione(QStringLiteral("PDF/"), nomePdf), QStringLiteral("PDF")));
    // This link and the next differ only in their folder, so the styled copy must bear the same
    // file name as the unchanged one.
    t += CellaLink(LinkHtml(Destinazione(QStringLiteral("XML/"), nomeFileFE), QStringLiteral("XML")));
    t += CellaLink(LinkHtml(Destinazione(QStringLiteral("XMLStampe/"), nomeFileFE), QStringLiteral("XML")));
    t += Cella(tipo, 1, Centro);
    t += Cella(numero, 1, Centro);
    t += Cella(DataBreve(data), 1, Centro);
    t += Cella(cliente, 1, Sinistra);
    t += Cella(imponibile, 1, Destra, 1);
    t += Cella(imposta, 1, Destra, 1);
    t += Cella(totale, 1, Destra, 1);
    // A stamp duty of zero leaves the cell blank, but the cell is still written so that the row
    // keeps its 11 columns.
    t += tqGestioneStringhe::ConvertiImporto(bollo).grezzo() != 0 ? Cella(bollo, 1, Destra, 1)
                                                                  : Cella(QString(), 1, Destra);
    t += QStringLiteral("</TR>") + Acapo;
    return r;
}

QString PiedeElenco(const QString &versione, const QString &sito)
{
    const QStringList parti = versione.split(QLatin1Char('.'));
    // A part that is missing or is no number counts as 0. "3.2.7" is shown as "3.2.0007" and "3.2"
    // as "3.2.0000".
    const auto parte = [&parti](int i) { return i < parti.size() ? parti.at(i).toInt() : 0; };
    const QString programma = QStringLiteral("Pacchetto generato con il software ") + Edizione::NomeProgramma +
                              QStringLiteral(" (ver.") + QString::number(parte(0)) + QLatin1Char('.') +
                              QString::number(parte(1)) + QLatin1Char('.') +
                              QStringLiteral("%1").arg(parte(2), 4, 10, QLatin1Char('0')) + QStringLiteral(") ");
    QString senzaSchema = sito;
    // Only the visible text loses the scheme; the link's target keeps it, since without one a
    // browser would take the address as relative to the folder.
    if (const qsizetype p = senzaSchema.indexOf(QLatin1String("://")); p >= 0)
        senzaSchema = senzaSchema.mid(p + 3);
    QString t = QStringLiteral("<TR>") + Cella(programma, 11, Centro) + QStringLiteral("</TR>") + Acapo;
    QString link = LinkHtml(sito, senzaSchema);
    t += QStringLiteral("<TR>") + tqVisteXML::CellaHtml(link, 11, Centro, 0, tqVisteXML::ContenutoCella::Markup) +
         QStringLiteral("</TR>") + Acapo;
    t += QStringLiteral("</tbody></table>");
    return t;
}

} // namespace ElencoConsultazione
