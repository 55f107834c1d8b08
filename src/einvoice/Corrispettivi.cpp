/*
 * Turns daily-receipts documents into HTML rows and sums. Blocchi picks the form of a document and
 * calls LeggiBlocco until no block is left; the tables, the totals by kind and the breakdown by
 * rate all work on the resulting Blocco records. For a zip, LeggiZipCorrispettivi appends one
 * table per document, then puts the grand totals, the breakdown and the footer into the last
 * table, which it leaves open for them. Nothing is cached between calls, so the text is parsed
 * again by each function that needs it, and the zip is unpacked twice. The rows built here share a
 * layout of nine columns, and a change to one row's spans has to keep that sum.
 */
#include "einvoice/Corrispettivi.h"

#include "common/tqGestioneStringhe.h"
#include "einvoice/CelleHtml.h"
#include "einvoice/DocumentiEsterni.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/ZipMassivo.h"

#include <QDate>
#include <QLocale>
#include <QMap>

#include <algorithm>
#include <optional>

namespace Corrispettivi {

namespace {

using namespace CelleHtml;

const QString Acapo = QStringLiteral("\r\n");

// Slot of the apportioned blocks in the breakdown (rate 26 shares it).
constexpr int SlotVentilazione = 26;

// An amount that must be a number: missing reads as 0, present but empty or
// not a number gives nothing.
std::optional<Currency> ImportoStretto(const QString &blocco, const QString &tag)
{
    return Currency::daTesto(LetturaXml::LeggiImportoXml(blocco, tag));
}

// One block of a document, as the table and the totals read it.
struct Blocco
{
    Currency lordo;   // the amount
    // Read from the block in the DatiDC form; in the usual form it is worked out from the amount,
    // the returns and the cancellations.
    Currency netto;   // net taxable amount
    Currency imposta; // tax
    // Returns and cancellations are read in the usual form only; in the DatiDC form both stay at
    // zero.
    Currency resi;
    Currency annulli;
    QString aliquota; // the rate as written
    // Key of the row this block adds to in RiepilogoAliquoteHtml; it means nothing while difetto
    // is set.
    int slot = 0;     // the whole rate, rounded half to even
    bool ventilazione = false;
    // Empty when the block was read; otherwise what is not a number.
    QString difetto;

    // Net and tax are not looked at, so in the DatiDC form the amount alone decides. The tables
    // and the breakdown skip such a block, while Totale does not apply this test.
    bool vuoto() const { return resi.isZero() && lordo.isZero() && annulli.isZero(); }
};

QString TagBlocco(bool datiDC)
{
    return datiDC ? QStringLiteral("DettaglioDocCom") : QStringLiteral("Riepilogo");
}

// Reads the n-th block of the document; nothing when there is none.
std::optional<Blocco> LeggiBlocco(const QString &xml, bool datiDC, int n)
{
    // Blocks are counted from 1, and an empty result is what ends the loop in Blocchi.
    const QString b = LetturaXml::BloccoXml(xml, TagBlocco(datiDC), n);
    if (b.isEmpty())
        return std::nullopt;
    Blocco r;
    // The lenient reading: a bad amount or taxable value never sets difetto, unlike the values
    // read through stretto.
    const auto importo = [&b](const char *tag) {
        return tqGestioneStringhe::ConvertiImporto(LetturaXml::LeggiImportoXml(b, QLatin1String(tag)));
    };
    // On a value that is not a number the field keeps its zero and the reading goes on. Only the
    // first fault is kept, so the message names the first bad tag in reading order.
    const auto stretto = [&b, &r](const char *tag, Currency &valore) {
        const QString nome = QLatin1String(tag);
        if (const auto v = ImportoStretto(b, nome)) {
            valore = *v;
            return;
        }
        if (r.difetto.isEmpty())
            r.difetto = nome + QStringLiteral(" = '") + LetturaXml::LeggiTagXml(b, nome) + QLatin1Char('\'');
    };
    r.lordo = importo("Ammontare");
    if (datiDC) {
        r.netto = importo("Imponibile");
        stretto("Iva", r.imposta);
        r.aliquota = LetturaXml::LeggiTagXml(b, QStringLiteral("Aliquota"));
    } else {
        stretto("Imposta", r.imposta);
        stretto("TotaleAmmontareResi", r.resi);
        stretto("TotaleAmmontareAnnulli", r.annulli);
        // Needs the returns and cancellations read just above: an amount of 122.00 with 10.00
        // returned and 2.00 cancelled leaves 110.00. If one of them was not a number this result
        // is wrong, but difetto is then set and callers pass over the block.
        r.netto = r.lordo - r.resi - r.annulli;
        r.aliquota = LetturaXml::LeggiTagXml(b, QStringLiteral("AliquotaIVA"));
        r.ventilazione = LetturaXml::LeggiTagXml(b, QStringLiteral("VentilazioneIVA")) == QLatin1String("SI");
    }
    // The rate of an apportioned block is not examined, so a missing or odd AliquotaIVA is no
    // fault here. The DatiDC form never sets the flag and always takes the other branch.
    if (r.ventilazione) {
        r.slot = SlotVentilazione;
    } else {
        const QString tag = datiDC ? QStringLiteral("Aliquota") : QStringLiteral("AliquotaIVA");
        const auto aliquota = ImportoStretto(b, tag);
        // A missing rate reads as 0 and goes to slot 0; a negative one is refused like text, which
        // also keeps the remainder below from being negative.
        if (!aliquota || *aliquota < Currency()) {
            if (r.difetto.isEmpty())
                r.difetto = tag + QStringLiteral(" = '") + r.aliquota + QLatin1Char('\'');
        } else {
            // To the nearest whole number, a half to the even one (22,00 and 22,40 give 22).
            const qint64 intero = aliquota->grezzo() / Currency::Scala;
            const qint64 resto = aliquota->grezzo() % Currency::Scala;
            // At 22.50 the remainder is exactly half and 22 is even, so the slot is 22; 23.50
            // gives 24, and 22.51 gives 23.
            r.slot =
                int(intero + ((resto > Currency::Scala / 2 || (resto == Currency::Scala / 2 && intero % 2)) ? 1 : 0));
        }
    }
    return r;
}

// Every block of the document, in order.
QList<Blocco> Blocchi(const QString &xml)
{
    const bool datiDC = LetturaXml::DatiCorrispettivi(xml);
    QList<Blocco> blocchi;
    for (int n = 1;; ++n) {
        auto b = LeggiBlocco(xml, datiDC, n);
        if (!b)
            break;
        // Blocks with a fault are kept in the list, so that a block's place in it is its number in
        // the document.
        blocchi << *b;
    }
    return blocchi;
}

// The document's date, "yyyy-mm-dd" as read.
QString DataDocumento(const QString &xml)
{
    return LetturaXml::LeggiTagXml(xml, LetturaXml::DatiCorrispettivi(xml) ? QStringLiteral("DataRicezione")
                                                                           : QStringLiteral("DataOraRilevazione"));
}

QDate Data(const QString &iso)
{
    // The first ten characters drop a time of day: "2019-03-31T22:15:00" is read as 31 March 2019.
    // Anything else gives an invalid date, which callers must test.
    return QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
}

// "31/03/2019  (DOM)": the date with its weekday, in capitals.
QString DataConGiorno(const QString &iso)
{
    const QDate d = Data(iso);
    // A date that cannot be read is shown just as the document has it, rather than left out.
    if (!d.isValid())
        return iso;
    return (d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  (") +
            QLocale(QLocale::Italian).toString(d, QStringLiteral("ddd")) + QLatin1Char(')'))
        .toUpper();
}

QString Riga(const QStringList &celle)
{
    QString r = QStringLiteral("<TR>") + Acapo;
    for (const QString &c : celle)
        r += c + Acapo;
    return r + QStringLiteral("</TR>") + Acapo;
}

// A total of the blocks that were read.
Currency Totale(const QList<Blocco> &blocchi, bool datiDC, int nTipo)
{
    Currency t;
    for (const Blocco &b : blocchi) {
        // The same blocks that the table replaces with a message row, so that totals and tables
        // agree on what was read.
        if (!b.difetto.isEmpty())
            continue;
        switch (nTipo) {
        case 1:
            t += b.netto;
            break;
        case 2:
            t += b.imposta;
            break;
        case 3:
            // The DatiDC form takes the amount as written, even where it differs from net plus
            // tax.
            t += datiDC ? b.lordo : b.netto + b.imposta;
            break;
        case 4:
            t += b.resi;
            break;
        case 5:
            t += b.annulli;
            break;
        case 6:
            t += b.lordo;
            break;
        default:
            break;
        }
    }
    return t;
}

// "22.00" shown "22,00%"; an empty rate stays empty.
QString Percento(QString aliquota)
{
    // Keeps a missing rate from showing as a lone "%".
    if (aliquota.isEmpty())
        return aliquota;
    return aliquota.replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('%');
}

QString Grassetto(Currency c)
{
    // The closing true goes with the cells whose text holds markup of its own, as the bold tags
    // here.
    return Cella(QStringLiteral("<B>") + c.formatta(QStringLiteral("#,##0.00")) + QStringLiteral("</B>"), 1, Destra,
                 Nessuno, true);
}

} // namespace

QString CellaVuotaHtml(int nColspan)
{
    return CellaVuota(nColspan);
}

bool FileCorrispettivi(const QString &cPercorso)
{
    // A file that exists but cannot be read does not give false: the reading throws Errore.
    return LetturaXml::DocumentoCorrispettivi(DocumentiEsterni::LeggiDocumento(cPercorso));
}

Currency TotaleCorrispettivi(const QString &cXml, int nTipo)
{
    // Each call parses the whole document; for several kinds at once, read Blocchi once and call
    // Totale on it, as LeggiZipCorrispettivi does.
    return Totale(Blocchi(cXml), LetturaXml::DatiCorrispettivi(cXml), nTipo);
}

QString CorrispettiviHtml(const QString &cXml, bool lChiudiTabella, int nRiga)
{
    const bool datiDC = LetturaXml::DatiCorrispettivi(cXml);
    // These tags are looked up in the usual form only; for DatiDC the labels stay with nothing
    // after them.
    const auto tag = [&cXml, datiDC](const char *nome) {
        return datiDC ? QString() : LetturaXml::LeggiTagXml(cXml, QLatin1String(nome));
    };
    const QString partitaIva =
        LetturaXml::LeggiTagXml(cXml, datiDC ? QStringLiteral("IvaIdCodice") : QStringLiteral("PIVAEsercente"));
    const QString data = DataConGiorno(DataDocumento(cXml));

    QString html = QStringLiteral("<table style=\"wdth:100%;\" align=\"center\"  border = \"1\">") + Acapo +
                   QStringLiteral("<tbody>") + Acapo;
    // Spans of 2, 3, 1 and 3 columns make the nine of the heading row that follows.
    html += Riga(
        {Cella((nRiga >= 1 ? QStringLiteral("Riga n.") + QString::number(nRiga) + QStringLiteral(" - ") : QString()) +
                   QStringLiteral("Progressivo n.") + tag("Progressivo"),
               2, Sinistra, Nessuno),
         Cella(QStringLiteral("C.Fiscale ") + tag("CodiceFiscaleEsercente") + QStringLiteral(" - P.Iva ") + partitaIva,
               3, Centro, Nessuno),
         CellaVuota(1),
         Cella(QStringLiteral("Id. ") + tag("Tipo") + QLatin1Char('-') + tag("IdDispositivo"), 3, Centro, Nessuno)});
    html +=
        Riga({Cella(data, 2, Centro, Nessuno), Cella(QStringLiteral("Imponibile"), 1, Destra, Nessuno),
              Cella(QStringLiteral("Imposta"), 1, Destra, Nessuno),
              Cella(QStringLiteral("Totale Ivato"), 1, Destra, Nessuno), CellaVuota(1),
              Cella(QStringLiteral("Ammontare"), 1, Destra, Nessuno), Cella(QStringLiteral("Resi"), 1, Destra, Nessuno),
              Cella(QStringLiteral("Annulli"), 1, Destra, Nessuno)});

    Currency lordo, netto, imposta, resi, annulli;
    int n = 0;
    for (const Blocco &b : Blocchi(cXml)) {
        // Counted before the skips, so the message row gives the block's position in the document,
        // not among the rows shown.
        ++n;
        if (!b.difetto.isEmpty()) {
            html += Riga(
                {Cella(QStringLiteral("Riepilogo n.") + QString::number(n) +
                           QStringLiteral(" non considerato: valore non numerico (") + b.difetto + QLatin1Char(')'),
                       9, Sinistra, Nessuno)});
            continue;
        }
        if (b.vuoto())
            continue;
        const QString etichetta = b.ventilazione ? QStringLiteral("Corrispettivo da ventilare")
                                                 : QStringLiteral("Aliquota al ") + Percento(b.aliquota);
        // The third figure is net plus tax in both forms, unlike kind 3 of Totale, which takes the
        // amount for DatiDC.
        html += Riga({Cella(etichetta, 2, Destra, Nessuno), CellaImporto(b.netto), CellaImporto(b.imposta),
                      CellaImporto(b.netto + b.imposta), CellaVuota(1), CellaImporto(b.lordo), CellaImporto(b.resi),
                      CellaImporto(b.annulli)});
        // Summed after both skips, so the day's total covers exactly the rows written above it.
        lordo += b.lordo;
        netto += b.netto;
        imposta += b.imposta;
        resi += b.resi;
        annulli += b.annulli;
    }
    html += Riga({Cella(QStringLiteral("Totale del giorno ") + data, 2, Destra, Nessuno), CellaImporto(netto),
                  CellaImporto(imposta), CellaImporto(netto + imposta), CellaVuota(1), CellaImporto(lordo),
                  CellaImporto(resi), CellaImporto(annulli)});
    if (lChiudiTabella)
        html += QStringLiteral("</tbody></table>");
    return html;
}

QString LeggiZipCorrispettivi(const QString &cFileZip)
{
    QStringList aFile = ZipMassivo::EstraiZipMassivo(cFileZip);
    if (aFile.isEmpty() || !FileCorrispettivi(aFile.first()))
        return QString();
    // Sorted only after the test on the first entry, which therefore sees the order of extraction,
    // as in RiepilogoAliquoteHtml. The comparison is by character code, so "B.xml" comes before
    // "a.xml".
    std::sort(aFile.begin(), aFile.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });

    QString html;
    QString primaData;
    QString ultimaData;
    Currency s1, s2, s4, s5, s6, st;
    const qsizetype n = aFile.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QString testo = DocumentiEsterni::LeggiDocumento(aFile.at(i));
        const QDate data = Data(DataDocumento(testo));
        const QString mostrata = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        // The period shown comes from the first and last files by path, not from the earliest and
        // latest dates; an unreadable date leaves its end empty.
        if (i == 0)
            primaData = mostrata;
        if (i == n - 1)
            ultimaData = mostrata;
        // False for the last document only: its table stays open to take the rows added after the
        // loop.
        html += CorrispettiviHtml(testo, i < n - 1, int(i + 1));
        const bool datiDC = LetturaXml::DatiCorrispettivi(testo);
        const QList<Blocco> blocchi = Blocchi(testo);
        // The digit of each sum is the kind asked of Totale; kind 3 is not asked for, since st is
        // built from the running sums.
        s1 += Totale(blocchi, datiDC, 1);
        s2 += Totale(blocchi, datiDC, 2);
        s4 += Totale(blocchi, datiDC, 4);
        s5 += Totale(blocchi, datiDC, 5);
        s6 += Totale(blocchi, datiDC, 6);
        // The last document's form decides which sums make the grand total.
        st = datiDC ? s1 + s2 : s6 + s2;
    }

    html += Riga({CellaVuota(9)});
    html +=
        Riga({Cella(QStringLiteral("<B>Totale Corrispettivi<B><BR>dal ") + primaData.toHtmlEscaped() +
                        QStringLiteral(" al ") + ultimaData.toHtmlEscaped(),
                    2, Centro, Nessuno, true),
              Grassetto(s1), Grassetto(s2), Grassetto(st), CellaVuota(1), Grassetto(s6), Grassetto(s4), Grassetto(s5)});
    html += QStringLiteral("<TR>") +
            Cella(QStringLiteral("<BR><B>Prospetto Dettaglio Aliquote Iva</B></TR>"), 9, Centro, Nessuno, true) + Acapo;
    // Gives bare rows without a table of their own, so they have to be added while the last table
    // is open.
    html += RiepilogoAliquoteHtml(cFileZip);
    html += ZipMassivo::RigaPiePagina();
    return html;
}

QString RiepilogoAliquoteHtml(const QString &cFileZip)
{
    const QStringList aFile = ZipMassivo::EstraiZipMassivo(cFileZip);
    if (aFile.isEmpty() || !FileCorrispettivi(aFile.first()))
        return QString();
    // By slot: the whole rate; 26 also takes the apportioned blocks, and a
    // rate above 26 has a slot of its own.
    QMap<int, std::pair<Currency, Currency>> slot;
    // The files need no sorting here: sums do not depend on order, and the map hands its slots
    // back by rising rate.
    for (const QString &file : aFile) {
        for (const Blocco &b : Blocchi(DocumentiEsterni::LeggiDocumento(file))) {
            if (!b.difetto.isEmpty() || b.vuoto())
                continue;
            // The first block of a slot creates its pair at zero. Blocks at 22.00 and 22.40 both
            // add to slot 22 and share one row, labelled with the whole rate.
            auto &s = slot[b.slot];
            s.first += b.netto;
            s.second += b.imposta;
        }
    }
    QString html;
    const auto riga = [&html](const QString &etichetta, const std::pair<Currency, Currency> &s) {
        if (s.first <= Currency())
            return;
        html += QStringLiteral("<TR>") + Acapo + Cella(etichetta, 2, Destra, Nessuno) + Acapo + CellaImporto(s.first) +
                Acapo + CellaImporto(s.second) + Acapo + CellaImporto(s.first + s.second) + Acapo + CellaVuota(4) +
                Acapo + QStringLiteral("</TR>") + Acapo;
    };
    // The apportioned row comes last, after the rates above 26.
    for (auto it = slot.cbegin(); it != slot.cend(); ++it)
        if (it.key() != SlotVentilazione)
            riga(QStringLiteral("Aliquota al ") + QString::number(it.key()) + QStringLiteral(" % "), it.value());
    if (slot.contains(SlotVentilazione))
        riga(QStringLiteral("Corrispettivo da ventilare"), slot.value(SlotVentilazione));
    return html;
}

} // namespace Corrispettivi
