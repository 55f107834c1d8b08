/*
 * Turns a journal row and the text of its invoice file into HTML, and adds up the invoice's
 * amounts. PaginaDettaglio writes the row's data and appends RiepilogoIvaHtml, which cuts the text
 * into DatiRiepilogo blocks and makes a table row of each. ImportiFatturaXml walks blocks in the
 * same way but sums them, using Scorporo where a simplified invoice gives only the rate.
 * PaginaWindows1252 is the last step, applied to finished HTML. The functions keep no state
 * between calls, and the caller supplies the file's text.
 */
#include "sdi/PagineElencoFattureFE.h"

#include "common/Codifiche.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/tqFatturaXML.h"
#include "einvoice/tqVisteXML.h"

#include <optional>

namespace PagineElencoFattureFE {

namespace {

const QString Br = QStringLiteral("<BR>");

QString Cella(QString valore, int nColspan, int nAllineamento, int nFormato)
{
    return tqVisteXML::CellaHtml(valore, nColspan, nAllineamento, nFormato);
}

// An amount as LeggiImportoXml gives it ("1234,56", "0" when missing);
// nullopt when it is no number (an empty element too).
std::optional<Currency> Importo(const QString &cXml, const QString &cTag)
{
    return Currency::daTesto(LetturaXml::LeggiImportoXml(cXml, cTag));
}

// num / den rounded half away from zero to a whole number.
qint64 Arrotonda(__int128 num, __int128 den)
{
    // With the denominator positive, the sign of num alone decides the direction of rounding. A
    // zero denominator must be excluded by the caller.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Doubling both terms allows half a unit to be added without fractions, and the division then
    // truncates towards zero: 5 / 2 is (10 + 2) / 4 = 3, and -5 / 2 is (-10 - 2) / 4 = -3.
    const __int128 q = (num >= 0 ? num * 2 + den : num * 2 - den) / (den * 2);
    return qint64(q);
}

// The taxable and VAT parts of an amount that holds its VAT at the rate
// aliquota: taxable = Importo / ((Aliquota + 100) / 100), VAT = taxable ×
// Aliquota / 100, each rounded half away from zero to two decimals, computed
// exactly on the ten-thousandths.
std::optional<std::pair<Currency, Currency>> Scorporo(Currency importo, Currency aliquota)
{
    // One hundred percent in the raw units of Currency, so that it can be added to the raw rate.
    constexpr qint64 Cento = 100 * Currency::Scala;
    const __int128 den = __int128(aliquota.grezzo()) + Cento;
    // Only a rate of -100 gets here; there is no taxable part to compute.
    if (den == 0)
        return std::nullopt;
    // Cents of the taxable part: importo × 100 / (aliquota + 100), times 100.
    const qint64 centesimiImponibile = Arrotonda(__int128(importo.grezzo()) * 100 * 100, den);
    const Currency imponibile = Currency::daGrezzo(centesimiImponibile * 100);
    // The VAT comes from the taxable part already rounded, not from the difference: 100.00 at 22
    // is 1000000 × 220000 / 10^8 = 2200 cents, 22.00. For very small amounts the two parts need
    // not add up to the total: 0.03 at 22 gives 0.02 and 0.00.
    const qint64 centesimiIva =
        Arrotonda(__int128(imponibile.grezzo()) * aliquota.grezzo(), __int128(Currency::Scala) * Currency::Scala);
    return std::make_pair(imponibile, Currency::daGrezzo(centesimiIva * 100));
}

} // namespace

QString IntestazioneDirezione(const RigaDiario &r)
{
    return r.Emessa() ? QStringLiteral("Documento EMESSO a:") : QStringLiteral("Documento RICEVUTO da:");
}

QString TestoDataOra(const QDateTime &d)
{
    if (!d.isValid())
        return QString();
    const QString data = d.date().toString(QStringLiteral("dd/MM/yyyy"));
    // Midnight stands for a date without a time, so a document really dated 00:00:00 shows the
    // date alone.
    if (d.time() == QTime(0, 0))
        return data;
    return data + QLatin1Char(' ') + d.time().toString(QStringLiteral("HH:mm:ss"));
}

QString RiepilogoIvaHtml(const QString &cTestoXml)
{
    QString h = QStringLiteral("<TABLE style=\"width: 100%;\" align=\"center\" border=\"1\">") + QStringLiteral("<TR>");
    h += Cella(QStringLiteral("Imponibile"), 1, 2, 0);
    h += Cella(QStringLiteral("Aliquota"), 1, 2, 0);
    h += Cella(QStringLiteral("Imposta"), 1, 2, 0);
    h += Cella(QStringLiteral("Natura"), 1, 1, 0);
    h += Cella(QStringLiteral("RiferimentoNormativo"), 1, 1, 0);
    h += QStringLiteral("</TR>");

    // Blocks are numbered from 1, and the count of opening tags is the number of the last one. An
    // empty text counts 0 and leaves just the header row.
    const int blocchi = int(cTestoXml.count(QLatin1String("<DatiRiepilogo>")));
    for (int k = 1; k <= blocchi; ++k) {
        const QString blocco = LetturaXml::BloccoXml(cTestoXml, QStringLiteral("DatiRiepilogo"), k);
        h += QStringLiteral("<TR>");
        h += Cella(LetturaXml::LeggiImportoXml(blocco, QStringLiteral("ImponibileImporto")), 1, 2, 1);
        h += Cella(LetturaXml::LeggiImportoXml(blocco, QStringLiteral("AliquotaIVA")), 1, 2, 3);
        h += Cella(LetturaXml::LeggiImportoXml(blocco, QStringLiteral("Imposta")), 1, 2, 1);
        h += Cella(LetturaXml::LeggiTagXml(blocco, QStringLiteral("Natura")), 1, 2, 0);
        h += Cella(LetturaXml::LeggiTagXml(blocco, QStringLiteral("RiferimentoNormativo")), 1, 2, 0);
        h += QStringLiteral("</TR>");
    }

    // The match is on the start of an element's text, so N6 and its subcodes such as N6.1 are all
    // found. The whole document is searched once, so several such blocks still give one closing
    // row.
    if (cTestoXml.contains(QLatin1String(">N6"))) {
        // The country is read inside the supplier's block, because other parties of the document
        // can have an IdPaese of their own.
        const QString paese = LetturaXml::LeggiTagXml(
            LetturaXml::BloccoXml(cTestoXml, QStringLiteral("CedentePrestatore"), 1), QStringLiteral("IdPaese"));
        // The additions after the colon belong to the second choice only: the domestic text gets
        // neither country nor closing bracket.
        const QString testo = paese == QLatin1String("IT")
                                  ? QStringLiteral("Fattura con Importi in Reverse Charge (Interno)")
                                  : QStringLiteral("Fattura con Importi in Reverse Charge (Paese Origine: ") + paese +
                                        QStringLiteral(")");
        // The span of 5 matches the five columns of the header row; a new column must change it
        // too.
        h += QStringLiteral("<TR>") + Cella(testo, 5, 2, 0) + QStringLiteral("</TR>");
    }
    h += QStringLiteral("</tbody></table>");
    return h;
}

QString PaginaDettaglio(const RigaDiario &r, const QString &cPercorso, const QString &cTestoXml)
{
    // The row's texts come from the files received: shown as text, never as markup.
    const auto t = [](const QString &s) { return s.toHtmlEscaped(); };
    // Without a valid date the page shows nothing after " del ".
    const QString data = r.dataFattura.isValid() ? r.dataFattura.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    QString h;
    h += QStringLiteral("Data SDI: ") + TestoDataOra(r.dataOraXml) + Br;
    // The path is only printed. The file is not opened here, so the path and cTestoXml must belong
    // to the same document.
    h += QStringLiteral("File: ") + t(cPercorso) + Br;
    h += QStringLiteral("<H3>") + IntestazioneDirezione(r) + QStringLiteral("</H3>");
    h += t(r.nominativo) + Br;
    h += QStringLiteral("Partita Iva: ") + t(r.partitaIva) + Br;
    h += QStringLiteral("Codice Fiscale: ") + t(r.codiceFiscale) + Br + Br;
    h += QStringLiteral("Fattura n.  ") + t(r.numeroFattura) + QStringLiteral(" del ") + data + Br;
    return h + RiepilogoIvaHtml(cTestoXml);
}

Importi ImportiFatturaXml(const QString &cTestoXml)
{
    Importi importi;
    if (tqFatturaXML::FatturaSemplificataXml(cTestoXml)) {
        const int blocchi = int(cTestoXml.count(QLatin1String("<DatiBeniServizi>")));
        for (int k = 1; k <= blocchi; ++k) {
            const QString blocco = LetturaXml::BloccoXml(cTestoXml, QStringLiteral("DatiBeniServizi"), k);
            const auto importo = Importo(blocco, QStringLiteral("Importo"));
            const auto imposta = Importo(blocco, QStringLiteral("Imposta"));
            // Returning a fresh value drops what earlier blocks have added: the caller gets three
            // zeros, not a partial total.
            if (!importo || !imposta)
                return {};
            // Importo includes the VAT, so with Importo 122 and Imposta 22 the taxable part is
            // 100, with no rounding. Aliquota is not read in this case, and a bad one does no
            // harm.
            if (!imposta->isZero()) {
                importi.imponibile += *importo - *imposta;
                importi.iva += *imposta;
                continue;
            }
            // A missing Imposta reads as 0 and comes here as well. A missing Aliquota is also 0,
            // and then Scorporo leaves the whole amount taxable with no VAT.
            const auto aliquota = Importo(blocco, QStringLiteral("Aliquota"));
            if (!aliquota)
                return {};
            const auto parti = Scorporo(*importo, *aliquota);
            if (!parti)
                return {};
            importi.imponibile += parti->first;
            importi.iva += parti->second;
        }
        return importi;
    }

    const int blocchi = int(cTestoXml.count(QLatin1String("<DatiRiepilogo>")));
    for (int k = 1; k <= blocchi; ++k) {
        const QString blocco = LetturaXml::BloccoXml(cTestoXml, QStringLiteral("DatiRiepilogo"), k);
        const auto imponibile = Importo(blocco, QStringLiteral("ImponibileImporto"));
        const auto imposta = Importo(blocco, QStringLiteral("Imposta"));
        if (!imponibile || !imposta)
            return {};
        importi.imponibile += *imponibile;
        importi.iva += *imposta;
    }
    // Read from the whole document, since the stamp duty is outside the summary blocks. It is kept
    // apart and not added to the taxable total; when missing it is 0, but a value that is no
    // number cancels the sums made above.
    const auto bollo = Importo(cTestoXml, QStringLiteral("ImportoBollo"));
    if (!bollo)
        return {};
    importi.bollo = *bollo;
    return importi;
}

QString TestoGuidaTasti()
{
    const QString Crlf = QStringLiteral("\r\n");
    // The texts carry their own HTML tags, so they are meant for a page and must not be escaped.
    // One of them has a <BR> inside, so the page shows more lines than there are CR LF.
    return QStringLiteral("Guida Tasti Funzione:") + Br + Crlf + Br + Crlf +
           QStringLiteral("- <B>Gestione Fatture Elettroniche</B>: Sbloccare una Fattura con Notifica di Scarto che "
                          "non risulta libera per un nuovo invio: ") +
           Br + Crlf +
           QStringLiteral("Ctrl+F11 dopo aver selezionato la fattura in questione (NB. IL PROCESSO NON E' "
                          "REVERSIBILE).") +
           Br + Crlf +
           QStringLiteral("- <B>Elenco Fatture Elettroniche Importate</B>: CTRL+INS Flag che indica se il File è stato "
                          "acquisito dalla ditta. ") +
           QStringLiteral("<BR> CTRL+SPAZIO Flag che indica se il File NON è stato acquisito dalla ditta. ") + Br +
           Crlf;
}

QByteArray PaginaWindows1252(const QString &cHtml)
{
    QString testo;
    testo.reserve(cHtml.size());
    // Going by code points keeps a character outside the basic plane whole; as two UTF-16 halves
    // it would give two invalid references. "€" exists in Windows-1252 and stays one character,
    // "ł" becomes "&#322;", and the markup, being ASCII, passes unchanged.
    for (const char32_t c : cHtml.toUcs4()) {
        if (Codifiche::numeroWindows1252(c) >= 0)
            testo += QString::fromUcs4(&c, 1);
        else
            testo += QStringLiteral("&#%1;").arg(quint32(c));
    }
    // The references are ASCII, so by now each character of the text has a byte of its own.
    return Codifiche::aWindows1252(testo);
}

} // namespace PagineElencoFattureFE
