// The printed list of e-invoices, read back from the PDF (pdftotext) and its
// export read back from the worksheet: the landscape page with its header,
// one line per invoice with the amounts read from its file (simplified,
// ordinary with stamp duty, missing), the rejected issued invoice left out
// without a gap in the progressive, the footer's totals page by page, a
// declined job.
#include "support/AziendaFE.h"
#include "support/ParolePdf.h"

#include "common/Orologio.h"
#include "platform/cMotoreStampa.h"
#include "sdi/NotificheSdi.h"
#include "sdi/StampaElencoFattureFE.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QtTest>

#include <algorithm>
#include <memory>

namespace tst_stampaelencofe {

using PagineElencoFattureFE::Importi;
using PagineElencoFattureFE::RigaDiario;

namespace {

using namespace ParolePdf;

// The export worksheet as "Type:value|..." rows.
QStringList Foglio(const QString &file)
{
    QFile f(file);
    // The marker row makes a missing worksheet readable in the failed comparison, where an empty
    // list would say little.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(foglio mancante)")};
    QXmlStreamReader xml(&f);
    QStringList righe;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each Row starts an empty string that its Data cells extend. righe.last() needs that
        // string, so a Data element must come after a Row.
        if (xml.name() == QLatin1String("Row"))
            righe.append(QString());
        else if (xml.name() == QLatin1String("Data")) {
            QString tipo;
            // name() is the local name, so the attribute is found whatever its namespace prefix.
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("Type"))
                    tipo = a.value().toString();
            // readElementText() moves the reader on to the closing tag, so the cell's type has to
            // be taken from the attributes before this call.
            righe.last() += tipo + QLatin1Char(':') + xml.readElementText() + QLatin1Char('|');
        }
    }
    return righe;
}

// Builds a simplified invoice. Importo includes the tax: the rows below expect 122.00 to split
// into 100 and 22.
QString Semplificata(const QString &importo, const QString &imposta, const QString &aliquota)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronicaSemplificata "
                          "versione=\"FSM10\" xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/"
                          "v1.0\"><FatturaElettronicaHeader/><FatturaElettronicaBody><DatiGenerali>"
                          "<DatiGeneraliDocumento><TipoDocumento>TD07</TipoDocumento></DatiGeneraliDocumento>"
                          "</DatiGenerali><DatiBeniServizi><Descrizione>Servizio</Descrizione><Importo>%1</Importo>"
                          "<DatiIVA><Imposta>%2</Imposta><Aliquota>%3</Aliquota></DatiIVA></DatiBeniServizi>"
                          "</FatturaElettronicaBody></p:FatturaElettronicaSemplificata>\n")
        .arg(importo, imposta, aliquota);
}

// Builds an ordinary invoice with two VAT summaries, so that the reader has to add them up: 100 +
// 50 = 150 taxable, 22 + 5 = 27 tax, 177 in total. Only the stamp duty varies, and it stays out of
// that total.
QString Ordinaria(const QString &bollo)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\" "
               "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader/>"
               "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento>"
               "<DatiBollo><BolloVirtuale>SI</BolloVirtuale><ImportoBollo>%1</ImportoBollo></DatiBollo>"
               "</DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi><DatiRiepilogo><AliquotaIVA>22.00"
               "</AliquotaIVA><ImponibileImporto>100.00</ImponibileImporto><Imposta>22.00</Imposta></DatiRiepilogo>"
               "<DatiRiepilogo><AliquotaIVA>10.00</AliquotaIVA><ImponibileImporto>50.00</ImponibileImporto>"
               "<Imposta>5.00</Imposta></DatiRiepilogo></DatiBeniServizi></FatturaElettronicaBody>"
               "</p:FatturaElettronica>\n")
        .arg(bollo);
}

} // namespace

// QtTest calls init() and cleanup() around each test and also around each data row of righe(), so
// every case starts with a new company and a new print output. The helpers riga(), elenco() and
// stampa() rely on both objects being alive.
class TestStampaElencoFE : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagina();
    void righe_data();
    void righe();
    void scartataSaltata();
    void totaliPerPagina();
    void rifiutata();

private:
    RigaDiario riga(const QString &numero, const QString &nomeFile) const;
    StampaElencoFattureFE::Elenco elenco(bool emesse = true) const;
    // Prints; the PDF written ("" when none).
    QString stampa(const StampaElencoFattureFE::Elenco &e, const std::vector<RigaDiario> &righe);
    // The export lies next to the PDF under the same name. The 4 is the length of ".pdf", which
    // stampa() has already checked.
    static QString foglioDi(const QString &pdf) { return pdf.left(pdf.size() - 4) + QStringLiteral(".xls"); }

    // Held by pointer so that init() can build it afresh for each case and cleanup() can destroy
    // it at a chosen moment.
    std::unique_ptr<AziendaFE> m_a;
    std::unique_ptr<StampaDiProva> m_uscita;
    // The parent window handed to the print. Being a QWidget, it needs a QApplication to exist
    // before the test object is built.
    QWidget m_finestra;
};

void TestStampaElencoFE::init()
{
    m_a = std::make_unique<AziendaFE>();
    m_a->datiStudio({});
    // A fixed clock, because the page header prints the day: pagina() expects 08/04/2024.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 4, 8), QTime(9, 0)); });
    m_uscita = std::make_unique<StampaDiProva>();
}

void TestStampaElencoFE::cleanup()
{
    // The clock is global, so the fixed time must not outlast the test.
    Orologio::Imposta({});
    // Reverse order of creation: the output goes first, then the company.
    m_uscita.reset();
    m_a.reset();
}

RigaDiario TestStampaElencoFE::riga(const QString &numero, const QString &nomeFile) const
{
    // Rows differ only in number and file name. No amounts are set here: the print gets them from
    // the XML file, or from the importi callback when there is one.
    RigaDiario r;
    r.tipoFlusso = 1;
    r.nomeFileXml = nomeFile;
    r.dataFattura = QDate(2024, 3, 15);
    r.numeroFattura = numero;
    r.nominativo = QStringLiteral("Rossi srl");
    r.partitaIva = QStringLiteral("12345678903");
    return r;
}

StampaElencoFattureFE::Elenco TestStampaElencoFE::elenco(bool emesse) const
{
    StampaElencoFattureFE::Elenco e;
    e.emesse = emesse;
    // The period appears in the fourth line of the page; the row date used in riga(), 15 March
    // 2024, falls inside it.
    e.dal = QDate(2024, 1, 1);
    e.al = QDate(2024, 12, 31);
    e.cartella = m_a->cartellaFE();
    // Captures nothing and reads the current company connection at each call, so it is good only
    // while m_a is alive.
    e.nonScartata = [](const QString &nome) {
        return mFatturaElettronica::NonScartata(mDittaInLinea::ConnessioneAzienda, nome);
    };
    return e;
}

QString TestStampaElencoFE::stampa(const StampaElencoFattureFE::Elenco &e, const std::vector<RigaDiario> &righe)
{
    // A print that returns false gives an empty name, which the callers check before reading the
    // page.
    if (!StampaElencoFattureFE::StampaElencoFattureElettroniche(&m_finestra,
                                                                QStringLiteral("Elenco Fatture "
                                                                               "Elettroniche Emesse/Ricevute"),
                                                                e, righe))
        return QString();
    // The file of this job: the last one written.
    const QStringList file = cMotoreStampa::FileProva();
    // Searched from the end because a test may print twice, as scartataSaltata() does, and the
    // list can hold files that are not PDFs.
    for (auto f = file.crbegin(); f != file.crend(); ++f)
        if (f->endsWith(QLatin1String(".pdf")))
            return *f;
    return QString();
}

// The landscape page: the header lines, the headings, the line, the footer.
void TestStampaElencoFE::pagina()
{
    // File names are joined to cartellaFE() with no separator, so the folder must already end with
    // one.
    QFile f(m_a->cartellaFE() + QStringLiteral("IT01234567897_00001.xml"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Ordinaria(QStringLiteral("2.00")).toUtf8());
    // Closed before printing, so that the buffered text is on disk when the list reads it.
    f.close();
    const QString pdf = stampa(elenco(), {riga(QStringLiteral("12"), QStringLiteral("IT01234567897_00001.xml"))});
    QVERIFY(!pdf.isEmpty());
    const QList<Parola> parole = Parole(pdf);
    QCOMPARE(ParolePdf::LineeDellaPagina(parole, 1),
             (QStringList{QStringLiteral("Data di stampa: 08/04/2024 - Pag. 1"),
                          QStringLiteral("Studio Dolvenstra Srl"), QStringLiteral("Elenco Fatture Elettroniche Emesse"),
                          QStringLiteral("Fatture con data documento dal 01/01/2024 al 31/12/2024"),
                          QStringLiteral("Progr. Data Fattura Nr.Fattura Nominativo Cod.Fisc/P.Iva Imponibile Iva "
                                         "Totale Bollo"),
                          QStringLiteral("1 15/03/2024 12 Rossi srl 12345678903 150,00 27,00 177,00 2,00"),
                          QStringLiteral("Totale Importi 150,00 27,00 177,00 2,00")}));
    // Landscape: the stamp duty's right edge at 285 mm.
    const QList<Parola> bollo = Cerca(parole, QStringLiteral("Bollo"));
    QCOMPARE(bollo.size(), 1);
    // An upright A4 page is 210 mm wide, so a right edge near 285 mm can only come from a
    // landscape one. The tolerance is 1.5 mm.
    QVERIFY2(qAbs(bollo.first().x1 - 285) < 1.5, qPrintable(QString::number(bollo.first().x1)));
}

// One invoice per row: its file, its printed line, its export row.
void TestStampaElencoFE::righe_data()
{
    QTest::addColumn<QString>("contenuto"); // "": no file
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("esportata");

    // The cells shared by every export row: the progressive counts from 0, unlike the printed one,
    // and the invoice number stays text.
    const QString inizio = QStringLiteral("String:0|DateTime:2024-03-15T00:00:00.000|String:12|String:Rossi srl|"
                                          "String:12345678903|");
    // With no tax in the file, it is worked out from the rate: 122 / 1.22 = 100 taxable, leaving
    // 22. The printed line ends at the total because a zero stamp duty is left blank, while the
    // export writes it as 0.
    QTest::newRow("semplificata 122, imposta 0, aliquota 22")
        << Semplificata(QStringLiteral("122.00"), QStringLiteral("0.00"), QStringLiteral("22.00"))
        << QStringLiteral("1 15/03/2024 12 Rossi srl 12345678903 100,00 22,00 122,00")
        << inizio + QStringLiteral("Number:100|Number:22|Number:122|Number:0|String:IT01234567897_00001.xml|");
    // Here the tax is given and is simply taken off: 122 - 22 = 100, the same result as the row
    // above.
    QTest::newRow("semplificata 122, imposta 22")
        << Semplificata(QStringLiteral("122.00"), QStringLiteral("22.00"), QStringLiteral("22.00"))
        << QStringLiteral("1 15/03/2024 12 Rossi srl 12345678903 100,00 22,00 122,00")
        << inizio + QStringLiteral("Number:100|Number:22|Number:122|Number:0|String:IT01234567897_00001.xml|");
    QTest::newRow("ordinaria con due riepiloghi e bollo")
        << Ordinaria(QStringLiteral("2.00"))
        << QStringLiteral("1 15/03/2024 12 Rossi srl 12345678903 150,00 27,00 177,00 2,00")
        << inizio + QStringLiteral("Number:150|Number:27|Number:177|Number:2|String:IT01234567897_00001.xml|");
    // On paper a note with the file name replaces the amounts; the export keeps the row with four
    // zeros.
    QTest::newRow("file mancante")
        << QString() << QStringLiteral("1 15/03/2024 12 Rossi srl 12345678903 IT01234567897_00001.xml - non trovato")
        << inizio + QStringLiteral("Number:0|Number:0|Number:0|Number:0|String:IT01234567897_00001.xml|");
    // The "../" is a signal to righe(), which strips it from the content and puts it before the
    // file name. The file does exist in the folder above, so the note comes from the name leaving
    // the folder and not from a failed search.
    QTest::newRow("un nome che esce dalla cartella conta come mancante")
        << QStringLiteral("../") + Ordinaria(QStringLiteral("2.00"))
        << QStringLiteral("1 15/03/2024 12 Rossi srl 12345678903 ../IT01234567897_00001.xml - non trovato")
        << inizio + QStringLiteral("Number:0|Number:0|Number:0|Number:0|String:../IT01234567897_00001.xml|");
    // "1O0" holds a letter O and the tax is empty: neither can be read as an amount. Since the
    // file is there, zeros are printed in place of the missing-file note.
    QTest::newRow("file illeggibile: importi a zero")
        << QStringLiteral("<p:FatturaElettronica><DatiRiepilogo><ImponibileImporto>1O0</ImponibileImporto>"
                          "<Imposta></Imposta></DatiRiepilogo></p:FatturaElettronica>")
        << QStringLiteral("1 15/03/2024 12 Rossi srl 12345678903 0,00 0,00 0,00")
        << inizio + QStringLiteral("Number:0|Number:0|Number:0|Number:0|String:IT01234567897_00001.xml|");
}

void TestStampaElencoFE::righe()
{
    QFETCH(QString, contenuto);
    QFETCH(QString, linea);
    QFETCH(QString, esportata);
    QString nome = QStringLiteral("IT01234567897_00001.xml");
    // "../" before the content: the row names the file in the folder above, where it is.
    if (contenuto.startsWith(QLatin1String("../"))) {
        nome.prepend(QStringLiteral("../"));
        contenuto.remove(0, 3);
    }
    if (!contenuto.isEmpty()) {
        // f is local to this block, so its destructor closes the file and flushes the text before
        // stampa() runs.
        QFile f(m_a->cartellaFE() + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto.toUtf8());
    }
    const QString pdf = stampa(elenco(), {riga(QStringLiteral("12"), nome)});
    QVERIFY(!pdf.isEmpty());
    const QStringList linee = ParolePdf::LineeDellaPagina(Parole(pdf), 1);
    QCOMPARE(linee.at(5), linea);
    // Headings and one invoice: the export has no totals row.
    QCOMPARE(Foglio(foglioDi(pdf)),
             (QStringList{QStringLiteral("String:Progress.|String:Data Fattura|String:Nr.Fattura|String:Nominativo|"
                                         "String:Cod.Fisc/Part.Iva|String:Imponibile|String:Iva|String:Totale|"
                                         "String:Bollo virtuale|String:Nome File XML|"),
                          esportata}));
}

// The rejected issued invoice is left out: the printed progressive has no
// gap, the export's first column (rows read, from 0) skips its number; the
// received list prints every row.
void TestStampaElencoFE::scartataSaltata()
{
    const QStringList nomi{QStringLiteral("IT01234567897_0000A.xml"), QStringLiteral("IT01234567897_0000B.xml"),
                           QStringLiteral("IT01234567897_0000C.xml")};
    m_a->completa();
    // registro() returns the id that ties the NS notice to the second file. With that notice
    // recorded, nonScartata turns the file down.
    const qint32 scartata = m_a->registro({.NomeFile = nomi.at(1), .ProgressivoInvio = QStringLiteral("0000B")});
    m_a->notifica({.IDFatturaElettronica = scartata,
                   .NomeFile = QStringLiteral("IT01234567897_0000B_NS_001.xml"),
                   .Tipo = QStringLiteral("NS")});
    std::vector<RigaDiario> righe;
    for (int i = 0; i < 3; ++i)
        righe.push_back(riga(QString::number(i + 1), nomi.at(i)));
    for (const QString &n : nomi) {
        QFile f(m_a->cartellaFE() + n);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A zero stamp duty, blank on the invoice lines, still appears as 0,00 in the footer.
        f.write(Ordinaria(QStringLiteral("0.00")).toUtf8());
    }

    const QString pdf = stampa(elenco(true), righe);
    const QStringList linee = ParolePdf::LineeDellaPagina(Parole(pdf), 1);
    // Invoice 3 takes progressive 2, and the totals leave out the rejected one: 2 x 150 = 300, 2 x
    // 27 = 54, 2 x 177 = 354.
    QCOMPARE(linee.mid(5), (QStringList{QStringLiteral("1 15/03/2024 1 Rossi srl 12345678903 150,00 27,00 177,00"),
                                        QStringLiteral("2 15/03/2024 3 Rossi srl 12345678903 150,00 27,00 177,00"),
                                        QStringLiteral("Totale Importi 300,00 54,00 354,00 0,00")}));
    // Only the first cell of each row is compared, with mid(1) skipping the headings. Numbers 0
    // and 2 show that the export counts the rows read and not those printed.
    QStringList primi;
    for (const QString &r : Foglio(foglioDi(pdf)).mid(1))
        primi << r.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(primi, (QStringList{QStringLiteral("String:0"), QStringLiteral("String:2")}));

    // Received: the folder and the rule of the issued list do not apply.
    StampaElencoFattureFE::Elenco ricevute = elenco(false);
    ricevute.cartella = m_a->cartellaFE();
    const QString pdfRicevute = stampa(ricevute, righe);
    // Five lines of header and headings, three invoices and the footer: the rejected file is
    // printed too, although nonScartata is still set.
    QCOMPARE(ParolePdf::LineeDellaPagina(Parole(pdfRicevute), 1).size(), 5 + 3 + 1);
    QCOMPARE(ParolePdf::LineeDellaPagina(Parole(pdfRicevute), 1).at(2),
             QStringLiteral("Elenco Fatture Elettroniche Ricevute"));
}

// Each page's footer shows the totals through its last line; the last page the grand totals.
void TestStampaElencoFE::totaliPerPagina()
{
    StampaElencoFattureFE::Elenco e = elenco();
    // Fixed amounts replace the reading of the files: 10.00 taxable, 22000 ten-thousandths or 2.20
    // tax, and 2.00 stamp duty for each invoice.
    e.importi = [](const QString &) {
        return Importi{Currency::daUnita(10), Currency::daGrezzo(22000), Currency::daUnita(2)};
    };
    std::vector<RigaDiario> righe;
    for (int i = 0; i < 70; ++i) {
        // Padded to five digits: 7 gives 00007. The files are created but left empty, as the
        // amounts come from the callback.
        const QString nome = QStringLiteral("IT01234567897_%1.xml").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(m_a->cartellaFE() + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        righe.push_back(riga(QString::number(i + 1), nome));
    }
    const QString pdf = stampa(e, righe);
    const QList<Parola> parole = Parole(pdf);
    int pagine = 0;
    for (const Parola &w : parole)
        pagine = std::max(pagine, w.pagina);
    // With a single page the running totals would never be tested apart from the grand totals.
    QVERIFY(pagine >= 2);
    for (int p = 1; p <= pagine; ++p) {
        const QStringList linee = ParolePdf::LineeDellaPagina(parole, p);
        // The last progressive of the page: the first word of the line before the footer.
        const int ultima = linee.at(linee.size() - 2).section(QLatin1Char(' '), 0, 0).toInt();
        // toInt() gives 0 for a word that is not a number, so this fails if the line above the
        // footer is not an invoice.
        QVERIFY(ultima > 0);
        // No invoice is rejected here, so the progressive equals the number of invoices printed so
        // far. If a page ended at 30, its footer would show 300.00, 66.00, 366.00 and 60.00: each
        // total is 12.20, without the stamp duty.
        QCOMPARE(linee.last(),
                 QStringLiteral("Totale Importi %1 %2 %3 %4")
                     .arg(Currency::daUnita(10 * ultima).formatta(), Currency::daGrezzo(22000 * ultima).formatta(),
                          Currency::daGrezzo(122000 * ultima).formatta(), Currency::daUnita(2 * ultima).formatta()));
        // The last page has to end at invoice 70, which proves that no row was lost between pages.
        if (p == pagine)
            QCOMPARE(ultima, 70);
    }
}

// The user declined the output: nothing is written.
void TestStampaElencoFE::rifiutata()
{
    // The answer has to be set before the print asks for its destination.
    m_uscita->Rispondi(DestinazioneStampa::Annulla);
    // Calls the print directly because stampa() returns an empty name both for a refusal and for a
    // job that left no PDF.
    QVERIFY(!StampaElencoFattureFE::StampaElencoFattureElettroniche(
        &m_finestra, QStringLiteral("Elenco"), elenco(), {riga(QStringLiteral("1"), QStringLiteral("x.xml"))}));
    // Holds only if the list of files starts empty, so nothing printed by an earlier test may
    // remain in it.
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
}

PROVA_MAIN(TestStampaElencoFE)
} // namespace tst_stampaelencofe

#include "tst_stampaelencofe.moc"
