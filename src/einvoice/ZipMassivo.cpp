/*
 * Turns a zip of e-invoices into one HTML table with totals. LeggiZipMassivo has the archive
 * unpacked by EstraiZipMassivo, builds a row for each metadata file (or, when there are none, for
 * each invoice), decides from the parties' VAT codes whether the list is of issued or received
 * invoices, sorts the rows and writes the page, which RigaPiePagina closes. All unpackings share
 * one folder that is emptied at each start, so the paths returned by one call hold only until the
 * next. The amounts are summed while the rows are filled, before the sort.
 */
#include "einvoice/ZipMassivo.h"

#include "common/Currency.h"
#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "einvoice/CelleHtml.h"
#include "einvoice/DocumentiEsterni.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/tqGestioneStringheXML.h"
#include "shell/Edizione.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace ZipMassivo {

namespace {

using namespace CelleHtml;

// What a metadata file's name adds to its invoice's name: taking it off "a.xml.p7m_metaDato.xml"
// leaves "a.xml.p7m", the file to read.
const QString MarcaMetadato = QStringLiteral("_metaDato.xml");

// "yyyy-mm-dd" shown with the given pattern; another text stays as it is.
QString DataMostrata(const QString &iso, const QString &formato)
{
    // Only the first ten characters are parsed, so a time or zone after the date does no harm:
    // "2024-03-05+01:00" with "dd-MM-yy" gives "05-03-24". When they are no date, the whole text
    // comes back, not the cut one.
    const QDate d = QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(formato) : iso;
}

// Blanks trimmed at both ends (only blanks, as the list always did).
QString SenzaSpazi(const QString &t)
{
    // Two indexes close in from the ends and meet when the text is all blanks, which gives "".
    // Tabs and line breaks stay, unlike with trimmed().
    qsizetype a = 0;
    qsizetype b = t.size();
    while (a < b && t.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && t.at(b - 1) == QLatin1Char(' '))
        --b;
    return t.mid(a, b - a);
}

// A party has either a company name or a surname and a name, so the parts are simply joined: with
// the company name alone the joining blank ends up last and is trimmed off. If all three were
// filled, company name and surname would run together.
QString Nominativo(const QString &denominazione, const QString &cognome, const QString &nome)
{
    return SenzaSpazi(tqGestioneStringheXML::TestoDaXml(denominazione + cognome + QLatin1Char(' ') + nome));
}

// The invoice's own fields of the row, and its amounts into the sums.
struct Somme
{
    Currency imponibile, imposta, totale, bollo;
};

// Used by both passes of LeggiZipMassivo, after the parties have been set. The sums are made from
// the very texts put into the row, so the totals agree with the column above them.
void LeggiCampiFattura(const QString &xml, RigaZipMassivo &riga, Somme &somme)
{
    riga.NumeroFattura = LetturaXml::LeggiTagXml(xml, QStringLiteral("Numero"));
    // The leading blank sorts before digits and letters, so among rows of the same date those
    // without a readable number come first.
    if (riga.NumeroFattura.isEmpty())
        riga.NumeroFattura = QStringLiteral(" Firma non decodificata");
    riga.DataFattura = LetturaXml::LeggiTagXml(xml, QStringLiteral("Data"));
    // The second argument chooses the amount: 0 the total, 1 the taxable amount, 2 the tax.
    riga.Totale = TestoImporto(DocumentiEsterni::TotaleFattura(xml, 0));
    riga.Imponibile = TestoImporto(DocumentiEsterni::TotaleFattura(xml, 1));
    riga.Imposta = TestoImporto(DocumentiEsterni::TotaleFattura(xml, 2));
    riga.ImportoBollo = LetturaXml::LeggiImportoXml(xml, QStringLiteral("ImportoBollo"));
    somme.imponibile += tqGestioneStringhe::ConvertiImporto(riga.Imponibile);
    somme.imposta += tqGestioneStringhe::ConvertiImporto(riga.Imposta);
    somme.totale += tqGestioneStringhe::ConvertiImporto(riga.Totale);
    somme.bollo += tqGestioneStringhe::ConvertiImporto(riga.ImportoBollo);
}

} // namespace

QString CartellaEstrazione()
{
    // The closing "/" is part of the contract: entry names are appended directly, EstraiZipMassivo
    // chops it off before removing the folder, and LeggiZipMassivo cuts this length off the paths.
    return tqVersioni::CartellaTemp() + QStringLiteral("TQFE/");
}

QStringList EstraiZipMassivo(const QString &cFileZip)
{
    const QString cartella = CartellaEstrazione();
    // What an earlier unpacking left, sub-folders included (the folder named
    // without its closing "/", so that a link in its place is removed, not followed).
    FileCondivisi::RimuoviTutto(cartella.chopped(1));
    // The removal took the folder itself too, so it is made again before anything is unpacked.
    QDir().mkpath(cartella);

    // The result is built from the archive's own list of entries, not from the folder's content:
    // this keeps the zip's order, on which the later choice of the first VAT codes depends.
    const QStringList voci = tqSistema::VociZip(cFileZip);
    // Refuses the whole archive, before writing anything, when an entry would
    // land outside the folder.
    tqSistema::LimitiZip limiti;
    limiti.suDisco = false; // the private temporary folder, emptied before every use
    tqSistema::EstraiZip(cartella, cFileZip, QString(), limiti);

    QStringList aFile;
    QHash<QString, QString> primoNome; // by name in capitals: the first entry's name as written
    for (QString nome : voci) {
        // Some zips separate folders with a backslash; with "/" everywhere the tests for a folder
        // entry and for the last separator below work for both.
        nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (nome.endsWith(QLatin1Char('/')))
            continue; // a folder entry
        const QString maiuscolo = nome.toUpper();
        const auto primo = primoNome.constFind(maiuscolo);
        if (primo == primoNome.cend()) {
            primoNome.insert(maiuscolo, nome);
            aFile << cartella + nome;
            continue;
        }
        if (*primo == nome) {
            aFile << cartella + nome; // the same name: the same file
            continue;
        }
        // A name that differs only in letter case: read as "(1)" + its name,
        // in the entry's own folder.
        const qsizetype barra = nome.lastIndexOf(QLatin1Char('/'));
        // The mark goes after the last "/": "sub/A.xml" has barra 3 and becomes "sub/(1)A.xml".
        // Without a folder barra is -1, so left(0) is empty and the whole name follows the mark.
        const QString doppio = nome.left(barra + 1) + QStringLiteral("(1)") + nome.mid(barra + 1);
        // A target already there is never replaced. When the new name is taken or the rename
        // fails, the entry is listed under its own name, so each file entry still gives one path.
        if (QFileInfo::exists(cartella + doppio) ||
            FileCondivisi::RinominaSenzaSostituire(cartella + nome, cartella + doppio) != 0)
            aFile << cartella + nome;
        else
            aFile << cartella + doppio;
    }
    return aFile;
}

QString LeggiMetadato(const QString &cXml, const QString &cNome)
{
    // The closing tag is left out of the search, which makes cNome a prefix: a new field whose
    // name begins with another's could be found in its place, if it comes first in the text.
    const qsizetype p = cXml.indexOf(QStringLiteral("<nome>") + cNome);
    if (p < 0)
        return QString();
    const qsizetype v = cXml.indexOf(QStringLiteral("<valore>"), p);
    if (v < 0)
        return QString();
    // 8 is the length of "<valore>". From "<nome>cedentepiva</nome><valore>123</valore>" the
    // result is "123"; it is returned as written, and Nominativo does the conversion from XML text
    // for the names.
    const qsizetype inizio = v + 8;
    const qsizetype fine = cXml.indexOf(QStringLiteral("</valore>"), inizio);
    if (fine < 0)
        return QString();
    return cXml.mid(inizio, fine - inizio);
}

QString RigaPiePagina()
{
    // Missing parts count as 0 and the third is padded to four digits: "5.2.37" prints as
    // "5.2.0037", "5.2" as "5.2.0000".
    const QStringList versione = tqVersioni::VersioneProgramma().split(QLatin1Char('.'));
    const QString maggiore = versione.value(0, QStringLiteral("0"));
    const QString minore = versione.value(1, QStringLiteral("0"));
    const QString revisione = QStringLiteral("%1").arg(versione.value(2).toInt(), 4, 10, QLatin1Char('0'));
    QString sito =
        Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QStringLiteral("IndirizzoSitoProduttore")).trimmed();
    if (sito.isEmpty())
        sito = Edizione::SitoProduttore;
    // The text carries its own <BR>, so the address, which may come from a setting, is escaped
    // here on its own.
    const QString testo = QStringLiteral("<BR>Stampa eseguita con il software ") + Edizione::NomeProgramma +
                          QStringLiteral(" (ver.") + maggiore + QLatin1Char('.') + minore + QLatin1Char('.') +
                          revisione + QStringLiteral(") - ") + sito.toHtmlEscaped();
    return QStringLiteral("<TR>") + Cella(testo, 9, Centro, Nessuno, true) + QStringLiteral("</TR>\r\n") +
           QStringLiteral("</tbody></table>");
}

QString LeggiZipMassivo(const QString &cFileZip)
{
    // Tested before the unpacking, so a path of another kind leaves the folder's content
    // untouched.
    if (cFileZip.right(4).toUpper() != QLatin1String(".ZIP"))
        return QString();
    const QString cartella = CartellaEstrazione();
    const QStringList aFile = EstraiZipMassivo(cFileZip);

    QList<RigaZipMassivo> righe;
    // How many rows carry the first supplier code found (nE) and the first customer code found
    // (nR); the larger count tells whose list this is.
    int nE = 0;
    int nR = 0;
    QString pivaE;
    QString pivaR;
    Somme somme;

    // Metadata pass: one row for each metadata file, the invoice beside it.
    for (const QString &file : aFile) {
        // The folder's path is cut off first, so that a "metadato" in the path of the temporary
        // folder does not make every file match. Sub-folders inside the zip still count.
        if (!file.mid(cartella.size()).toLower().contains(QLatin1String("metadato")))
            continue;
        const QString testo = tqGestioneStringheXML::LeggiFileTesto(file);
        const QString cedente = LeggiMetadato(testo, QStringLiteral("cedentepiva"));
        const QString cessionario = LeggiMetadato(testo, QStringLiteral("cessionariopiva"));
        if (pivaE.isEmpty())
            pivaE = cedente;
        if (pivaR.isEmpty())
            pivaR = cessionario;
        // The test for an empty code keeps rows without one from counting as equal while no code
        // has been found yet.
        if (!pivaE.isEmpty() && cedente == pivaE)
            ++nE;
        if (!pivaR.isEmpty() && cessionario == pivaR)
            ++nR;
        RigaZipMassivo riga;
        riga.DataSdi = LeggiMetadato(testo, QStringLiteral("dataregistrazione")).left(10);
        riga.Cedente = Nominativo(LeggiMetadato(testo, QStringLiteral("cedentedenominazione")),
                                  LeggiMetadato(testo, QStringLiteral("cedentecognome")),
                                  LeggiMetadato(testo, QStringLiteral("cedentenome")));
        riga.Cessionario = Nominativo(LeggiMetadato(testo, QStringLiteral("cessionariodenominazione")),
                                      LeggiMetadato(testo, QStringLiteral("cessionariocognome")),
                                      LeggiMetadato(testo, QStringLiteral("cessionarionome")));
        QString fattura = file;
        fattura.remove(MarcaMetadato);
        // Without its invoice the row is still listed, with the parties and the SdI date only, and
        // adds nothing to the sums.
        if (tqSistema::EsisteFile(fattura))
            LeggiCampiFattura(DocumentiEsterni::LeggiDocumento(fattura), riga, somme);
        righe << riga;
    }

    // No metadata: the parties come from the invoices themselves.
    if (righe.isEmpty()) {
        // Reached only when no metadata file was found, since each of them gives a row. DataSdi
        // stays empty here, which later forces the order by invoice date.
        for (const QString &file : aFile) {
            const QString testo = DocumentiEsterni::LeggiDocumento(file);
            if (!testo.contains(QLatin1String("<FatturaElettronicaHeader")))
                continue;
            RigaZipMassivo riga;
            // Both parties use the same tags (IdCodice, Denominazione, Cognome, Nome), so each is
            // read inside its own block.
            const QString cedente = LetturaXml::BloccoXml(testo, QStringLiteral("CedentePrestatore"), 1);
            const QString idCedente = LetturaXml::LeggiTagXml(cedente, QStringLiteral("IdCodice"));
            if (pivaE.isEmpty())
                pivaE = idCedente;
            if (!pivaE.isEmpty() && idCedente == pivaE)
                ++nE;
            riga.Cedente = Nominativo(LetturaXml::LeggiTagXml(cedente, QStringLiteral("Denominazione")),
                                      LetturaXml::LeggiTagXml(cedente, QStringLiteral("Cognome")),
                                      LetturaXml::LeggiTagXml(cedente, QStringLiteral("Nome")));
            const QString cessionario = LetturaXml::BloccoXml(testo, QStringLiteral("CessionarioCommittente"), 1);
            const QString idCessionario = LetturaXml::LeggiTagXml(cessionario, QStringLiteral("IdCodice"));
            if (pivaR.isEmpty())
                pivaR = idCessionario;
            if (!pivaR.isEmpty() && idCessionario == pivaR)
                ++nR;
            riga.Cessionario = Nominativo(LetturaXml::LeggiTagXml(cessionario, QStringLiteral("Denominazione")),
                                          LetturaXml::LeggiTagXml(cessionario, QStringLiteral("Cognome")),
                                          LetturaXml::LeggiTagXml(cessionario, QStringLiteral("Nome")));
            LeggiCampiFattura(testo, riga, somme);
            righe << riga;
        }
    }

    if (righe.isEmpty())
        return QStringLiteral("<H2>Il file ") + cFileZip.toHtmlEscaped() +
               QStringLiteral("<P>non contiene files di tipo <I> Fatture e Corrispettivi</I>.</H2>");

    // The common side repeats and the other varies: three invoices from one supplier to three
    // customers give nE 3 and nR 1, so issued. Equal counts, as with a single invoice, read as
    // received.
    const bool emesse = nE > nR;
    // The first row decides for all, so that a single key sorts the whole list. The return above
    // guarantees that there is one.
    const bool perDataFattura = righe.first().DataSdi.isEmpty() || emesse;
    const auto chiave = [perDataFattura](const RigaZipMassivo &r) {
        return perDataFattura ? r.DataFattura : r.DataSdi;
    };
    // Built before the sort: the name is that of the last row read, not of the latest date.
    const QString intestazione =
        emesse ? righe.last().Cedente + QStringLiteral(" - ") + pivaE + QStringLiteral(" - FATTURE EMESSE (") +
                     QString::number(nE) + QLatin1Char(')')
               : righe.last().Cessionario + QStringLiteral(" - ") + pivaR + QStringLiteral(" - FATTURE RICEVUTE (") +
                     QString::number(nR) + QLatin1Char(')');
    // Dates written "yyyy-mm-dd" sort correctly as text. Invoice numbers are compared as text too,
    // so "10" comes before "2"; rows equal in both keep the zip's order.
    std::stable_sort(righe.begin(), righe.end(), [&chiave](const RigaZipMassivo &a, const RigaZipMassivo &b) {
        const int c = QString::compare(chiave(a), chiave(b), Qt::CaseSensitive);
        if (c != 0)
            return c < 0;
        return QString::compare(a.NumeroFattura, b.NumeroFattura, Qt::CaseSensitive) < 0;
    });
    // Needs the sorted rows: the first and the last then hold the ends of the period.
    const QString ordine =
        QStringLiteral("Elenco ordinato per ") +
        (perDataFattura ? QStringLiteral("Data e Nr.Fattura ") : QStringLiteral("Data SDI (Data Registrazione) ")) +
        QStringLiteral(" dal ") + DataMostrata(chiave(righe.first()), QStringLiteral("dd-MM-yyyy")) +
        QStringLiteral(" al ") + DataMostrata(chiave(righe.last()), QStringLiteral("dd-MM-yyyy"));

    QString html = QStringLiteral("<table style=\"width: 100%;\" align=\"center\"  border = \"1\">"
                                  "<table align=\"center\"  border = \"1\"> <tbody>");
    html += QStringLiteral("<TR>") + Cella(intestazione, 9, Centro, Nessuno) + QStringLiteral("</TR>");
    html += QStringLiteral("<TR>") + Cella(ordine, 9, Centro, Nessuno) + QStringLiteral("</TR>");
    html += QStringLiteral("<TR>");
    // Nine columns: the spans of 9 in the heading and in RigaPiePagina, the cells of each row and
    // the totals row must change together with them.
    for (const QString &didascalia :
         {QStringLiteral("N.Ord."), QStringLiteral("Data SDI"), QStringLiteral("Nr.Fattura"),
          QStringLiteral("Data Fattura"), emesse ? QStringLiteral("Cliente") : QStringLiteral("Fornitore"),
          QStringLiteral("Imponibile"), QStringLiteral("Imposta"), QStringLiteral("Totale"), QStringLiteral("Bollo")})
        html += Cella(didascalia, 1, Sinistra, Nessuno);
    html += QStringLiteral("</TR>");
    int numero = 0;
    for (const RigaZipMassivo &r : std::as_const(righe)) {
        // The number is given after the sort, so it follows the printed order. The party shown is
        // the other one, matching the caption chosen above, and a stamp duty of zero leaves its
        // cell blank.
        html +=
            QStringLiteral("<TR>") + Cella(QString::number(++numero), 1, Centro, Nessuno) +
            Cella(DataMostrata(r.DataSdi, QStringLiteral("dd-MM-yy")), 1, Centro, Nessuno) +
            Cella(r.NumeroFattura, 1, Centro, Nessuno) +
            Cella(DataMostrata(r.DataFattura, QStringLiteral("dd-MM-yy")), 1, Centro, Nessuno) +
            Cella(emesse ? r.Cessionario : r.Cedente, 1, Sinistra, Nessuno) + Cella(r.Imponibile, 1, Destra, Importo) +
            Cella(r.Imposta, 1, Destra, Importo) + Cella(r.Totale, 1, Destra, Importo) +
            (tqGestioneStringhe::ConvertiImporto(r.ImportoBollo).isZero() ? CellaVuota(1)
                                                                          : Cella(r.ImportoBollo, 1, Destra, Importo)) +
            QStringLiteral("</TR>");
    }
    const auto totale = [](Currency c) {
        return Cella(QStringLiteral("<B>") + c.formatta(QStringLiteral("#,##0.00")) + QStringLiteral("</B>"), 1, Destra,
                     Nessuno, true);
    };
    // The label spans the five columns before the amounts; the four totals follow in the order of
    // the captions.
    html += QStringLiteral("<TR>") + Cella(QStringLiteral("<B>TOTALI</B>"), 5, Destra, Nessuno, true) +
            totale(somme.imponibile) + totale(somme.imposta) + totale(somme.totale) + totale(somme.bollo) +
            QStringLiteral("</TR>");
    html += RigaPiePagina();
    return html;
}

} // namespace ZipMassivo
