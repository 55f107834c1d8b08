/*
 * Prepares electronic documents for display. For an invoice, FoglioStileFattura picks the
 * stylesheet from the text, and InserisciFoglioStile writes a reference to a stylesheet into the
 * text at the place FineDichiarazioneXml finds. For a notification, PreparaVistaNotifica picks a
 * template by the file's name and fills in the folder and the notification's elements. Stylesheets
 * chosen by version and templates are both looked up under CartellaFogli. CellaHtml stands apart
 * and formats single values for HTML tables.
 */
#include "einvoice/tqVisteXML.h"

#include "common/Currency.h"
#include "common/Percorsi.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/RendiXml.h"
#include "einvoice/tqGestioneStringheXML.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

namespace tqVisteXML {

namespace {

// The notification markers, in the order in which they are tried: the last found wins.
const char *const Marcatori[] = {"_AT_", "_DT_", "_EC_", "_MC_", "_MT_", "_NE_", "_NS_", "_RC_", "_SE_"};

QString formatta(const QString &valore, int nFormato)
{
    switch (nFormato) {
    case 1: {
        // The decimal point becomes a comma before the amount is read: "1234.5" is read as
        // "1234,5" and shown as "1.234,50". A text that cannot be read comes back as it was given,
        // without the change of sign.
        QString t = valore;
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        const auto importo = Currency::daTesto(t);
        return importo ? importo->formatta(QStringLiteral("#,##0.00")) : valore;
    }
    case 2: {
        // Only the first ten characters count, so "2019-01-31T10:00:00" gives "31/01/2019". The
        // second try accepts a date already in the display form, which therefore passes unchanged.
        QDate d = QDate::fromString(valore.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            d = QDate::fromString(valore, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : valore;
    }
    case 3: {
        // Without this test an empty value would show as a lone "%".
        if (valore.isEmpty())
            return valore;
        QString t = valore;
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t + QLatin1Char('%');
    }
    default:
        return valore;
    }
}

} // namespace

QString CartellaFogli()
{
    QString c = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma);
    if (c.isEmpty())
        c = QCoreApplication::applicationDirPath();
    // Callers join file names directly to the result, so the closing "/" must be there.
    if (!c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    return c;
}

QString FoglioStileFattura(const QString &cXml, bool lAssoSoftware)
{
    if (lAssoSoftware)
        return RendiXml::IndirizzoFoglioAssoSoftware();
    const QString cartella = CartellaFogli();
    // The namespace and version are looked for as plain text anywhere in the document, and the
    // version must stand in double quotes. The 1.2 test comes first and settles its case fully:
    // without a known version it returns "" and does not go on to the older stylesheets.
    if (cXml.contains(QLatin1String("/docs/xsd/fatture/v1.2"))) {
        if (cXml.contains(QLatin1String("versione=\"FPR12\"")))
            return cartella + QStringLiteral("fatturaordinaria_v1.2.2.xsl");
        if (cXml.contains(QLatin1String("versione=\"FPA12\"")))
            return cartella + QStringLiteral("fatturapa_v1.2.2.xsl");
        return QString();
    }
    if (cXml.contains(QLatin1String("/sdi/fatturapa/v1.1")))
        return cartella + QStringLiteral("fatturapa_v1.1.xsl");
    return cartella + QStringLiteral("fatturapa_v1.0.xsl");
}

QString InserisciFoglioStile(const QString &cXml, const QString &cHref)
{
    static const QString Inizio = QStringLiteral("<?xml-stylesheet");
    QString testo = cXml;
    // The search starts again from the beginning after each removal. Every turn shortens the text,
    // so the loop ends even with several instructions or one never closed.
    for (qsizetype p = testo.indexOf(Inizio); p >= 0; p = testo.indexOf(Inizio)) {
        const qsizetype fine = testo.indexOf(QLatin1String("?>"), p);
        if (fine < 0)
            testo.truncate(p); // an instruction never closed runs to the end
        else
            testo.remove(p, fine + 2 - p);
    }
    const QString istruzione =
        QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") + cHref + QStringLiteral("\"?>\r\n");
    // Measured only after the removals, since an instruction taken out ahead of this point would
    // shift the position.
    const qsizetype dichiarazione = FineDichiarazioneXml(testo);
    if (dichiarazione >= 0)
        testo.insert(dichiarazione, istruzione);
    else
        testo += istruzione;
    return testo;
}

qsizetype FineDichiarazioneXml(const QString &cXml)
{
    qsizetype i = 0;
    // The mark and the blanks are counted in the position returned, so it can be used on the
    // caller's text as it stands.
    if (cXml.startsWith(QChar(0xFEFF)))
        ++i;
    while (i < cXml.size() && (cXml.at(i) == u' ' || cXml.at(i) == u'\t' || cXml.at(i) == u'\r' || cXml.at(i) == u'\n'))
        ++i;
    // "<?xml" and a blank: not the start of another instruction such as "<?xml-stylesheet".
    if (!QStringView(cXml).mid(i).startsWith(QLatin1String("<?xml")) || i + 5 >= cXml.size() ||
        !cXml.at(i + 5).isSpace())
        return -1;
    // For <?xml version="1.0"?> the "?>" is found at 19 and the result is 21, the index of the
    // first character after the declaration.
    const qsizetype fine = cXml.indexOf(QLatin1String("?>"), i + 5);
    return fine < 0 ? -1 : fine + 2;
}

QString PreparaVistaNotifica(const QString &cFile)
{
    // The kind by the file's own name: its folders do not count.
    const QString nome = LetturaDocumento::NomeFileDaPercorso(cFile);
    QString sigla;
    // There is no break, so with two markers in a name the later one in the table wins, wherever
    // they stand in the name. mid(1, 2) drops the underscores: "_RC_" gives "RC", and the template
    // is RC.TXT.
    for (const char *m : Marcatori)
        if (nome.contains(QLatin1String(m)))
            sigla = QString::fromLatin1(m).mid(1, 2);
    if (sigla.isEmpty())
        return QString();

    const QString testo = LetturaDocumento::LeggiDocumentoXml(cFile, false);
    QString contenuto;
    const qsizetype inizio = testo.indexOf(QLatin1String("<IdentificativoSdI"));
    if (inizio >= 0) {
        const qsizetype firma = testo.indexOf(QLatin1String(":Signature>"), inizio);
        if (firma >= 0) {
            // 11 is the length of ":Signature>", so the tag is kept whole. The search includes the
            // colon and the ">", so a start tag with attributes, such as <ds:Signature Id="x">, is
            // passed over and its end tag is found.
            contenuto = testo.mid(inizio, firma + 11 - inizio);
        } else {
            // A notification without a signature (the metadata file): its
            // elements up to the end tag of the root.
            const qsizetype radice = testo.lastIndexOf(QLatin1String("</"));
            // When the last end tag does not come after the start, there is no root end to leave
            // out, and everything up to the end of the text is taken.
            contenuto = radice > inizio ? testo.mid(inizio, radice - inizio) : testo.mid(inizio);
        }
    }
    const QString cartella = CartellaFogli();
    QString modello = LetturaDocumento::LeggiDocumentoXml(cartella + sigla + QStringLiteral(".TXT"), false);
    // "@@1" is replaced before the notification goes in, so the same signs inside the notification
    // are left alone. When no "<IdentificativoSdI" was found, "@@2" is simply removed.
    modello.replace(QLatin1String("@@1"), cartella);
    // The templates are declared Windows-1252, as the view is written: a letter
    // the code page has not goes in as its character reference.
    modello.replace(QLatin1String("@@2"), tqGestioneStringheXML::RiferimentiCaratteri(contenuto));
    return modello;
}

QString CellaHtml(QString &cValore, int nColspan, int nAllineamento, int nFormato, ContenutoCella contenuto)
{
    // The formatted value goes back to the caller, so the same variable should not be passed again
    // with format 3: "22.00" becomes "22,00%", and a second call would make it "22,00%%".
    cValore = formatta(cValore, nFormato);
    QString allineamento;
    switch (nAllineamento) {
    case 2:
        allineamento = QStringLiteral(" align=\"center\" ");
        break;
    case 3:
        allineamento = QStringLiteral(" align=\"right\" ");
        break;
    default:
        allineamento = QStringLiteral(" align=\"left\" ");
        break;
    }
    // Escaping comes after formatting and only in the cell: cValore keeps the unescaped text. With
    // Markup the caller answers for the value being sound HTML.
    const QString valore = contenuto == ContenutoCella::Markup ? cValore : cValore.toHtmlEscaped();
    return QStringLiteral("<TD") + allineamento + QStringLiteral(" colspan=\"") + QString::number(nColspan) +
           QStringLiteral("\" >") + valore + QStringLiteral("&nbsp;</TD>");
}

} // namespace tqVisteXML
