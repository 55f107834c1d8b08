// The journal of e-invoice files, the reverse-charge lookup and the key
// guide offscreen, driven through their side pages and controls: the
// clean-up on opening, the three list commands and their heading, the
// detail page, print card 0 (defaults, the exclusive boxes, the date check,
// nothing to print, a printed list), the viewing of a row's file; the lookup
// refusing a processed invoice and handing back a free one, also as the
// invoice editor opens it; the guide page written anew at each opening.
#include "support/AziendaFE.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "common/IstruzioniPreparate.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/tqVersioni.h"
#include "einvoice/tqVisteXML.h"
#include "invoicing/ServiziFatturazione.h"
#include "platform/cMotoreStampa.h"
#include "sdi/PagineElencoFattureFE.h"
#include "sdi/RegistraSdi.h"
#include "sdi/ServiziSdi.h"
#include "sdi/frmFEElencoFattureElettroniche.h"
#include "sdi/frmFEElencoFattureReverse.h"
#include "sdi/frmGuidaTastiFunzione.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace tst_frmfeelencofatture {

namespace tg = tqGestioneTabelle;

namespace {

// One invoice text stands behind the two issued files and the received one, so the same amounts
// are expected wherever a file is read: 1234.56 at 22% gives 271.60, and the printed total is
// 1.506,16. It holds no number, date or counterpart name; where the tests expect those, they come
// from the journal row's columns.
const QString Riepilogo = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\" "
    "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
    "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese></IdFiscaleIVA></DatiAnagrafici>"
    "</CedentePrestatore></FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento>"
    "<TipoDocumento>TD01</TipoDocumento></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi><DatiRiepilogo>"
    "<AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>1234.56</ImponibileImporto><Imposta>271.60</Imposta>"
    "</DatiRiepilogo></DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>\n");

// Replaces the file if it exists, since WriteOnly truncates. QFile makes no folders, so the parent
// must already be there. A failed open ends the whole run, because the checks that follow would be
// meaningless without the file. The text is flushed when f goes out of scope, so it can be read
// back as soon as this returns.
void Scrivi(const QString &file, const QString &testo)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("file non scritto");
    f.write(testo.toUtf8());
}

} // namespace

// QtTest calls init and cleanup around each test function and around each row of its _data table,
// always on this one object. State held outside the object (the clock, the viewer, the invoicing
// services) is therefore set and put back there, while a test fills the journal first and opens
// the window afterwards.
class TestFrmFEElencoFatture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void puliziaAllApertura();
    void comandi();
    void dettaglio_data();
    void dettaglio();
    void schedaStampa();
    void dateInvertite();
    void nessunaFattura();
    void stampaFiltrata();
    void visualizza_data();
    void visualizza();
    void reverse_data();
    void reverse();
    void reverseDalEditore_data();
    void reverseDalEditore();
    void guida();

private:
    // Inserts the parent row of a flow and returns the id that riga needs. The type is 1 for
    // issued and 2 for received, the same numbers the list commands store in FETipoFlusso.
    qint32 pacchetto(int tipoFlusso);
    // Inserts one journal row under a package and returns its id, which the tests use later to
    // open or select that row. The columns in altri come on top of the package, the file name and
    // a fixed timestamp.
    qint32 riga(qint32 pacchetto, const QString &nome, const AziendaFE::Colonne &altri = {});
    // The journal: issued 2 and 3 (files in FatturePA/), received 5 (file in
    // FattureFE/), a received notification (its file in FatturePA/).
    void diario();
    frmFEElencoFattureElettroniche *apri();
    // Reads the heading from the open window, so apri must have run before it.
    QString intestazione() const { return m_f->frame()->EtichettaIntestazione()->text(); }

    std::unique_ptr<AziendaFE> m_a;
    std::unique_ptr<FinestraDiProva<frmFEElencoFattureElettroniche>> m_f;
    std::unique_ptr<StampaDiProva> m_uscita;
    QStringList m_viste; // what the viewer was handed: path, then its text
    // Row ids filled by diario. init does not clear them, so they mean something only after diario
    // has run in the same test.
    qint32 m_emessa2 = 0, m_emessa3 = 0, m_ricevuta = 0, m_notifica = 0;
};

void TestFrmFEElencoFatture::init()
{
    // Comes first because the database, the folders and the message collector that the windows are
    // given all hang on it.
    m_a = std::make_unique<AziendaFE>();
    m_a->datiStudio({});
    m_a->copiaPagine({QStringLiteral("mnuFEElencoFattureElettroniche.HTM"),
                      QStringLiteral("mnuFEElencoFattureReverse.HTM"), QStringLiteral("mnuGuidaTastiFunzione.HTM")});
    // Freezes today at 8 April 2024. The print card's default end date and the heading of the
    // printed list are compared with 08/04/2024, so they would fail on another day without this.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 4, 8), QTime(9, 0)); });
    m_uscita = std::make_unique<StampaDiProva>();
    m_viste.clear();
    // Takes the place of the real viewer. The file is read during the call, so the check rests on
    // what it held when it was handed over. Each call adds two entries, path and text; a file that
    // cannot be opened still adds an empty text, which keeps the pairs aligned.
    ServiziSdi::ImpostaVistaDocumento([this](const QString &percorso) {
        QFile f(percorso);
        m_viste << percorso << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    });
}

void TestFrmFEElencoFatture::cleanup()
{
    // The window goes before m_a, because it was built with a pointer to m_a's message collector.
    m_f.reset();
    // The handler set in init captures this object and writes to m_viste, so it is not left in
    // place between tests.
    ServiziSdi::ImpostaVistaDocumento({});
    // reverseDalEditore fills these services through RegistraSdi; they are put back here so that
    // the following tests do not inherit them.
    ServiziFatturazione::Ripristina();
    Orologio::Imposta({});
    m_uscita.reset();
    m_a.reset();
}

qint32 TestFrmFEElencoFatture::pacchetto(int tipoFlusso)
{
    // The type also goes into the zip name, giving P1.ZIP and P2.ZIP, so the two packages of
    // diario have different names.
    return m_a->inserisci(QStringLiteral("DiarioFlussiSDI"),
                          {{QStringLiteral("NomeFileZip"), QStringLiteral("P%1.ZIP").arg(tipoFlusso)},
                           {QStringLiteral("TipoFlusso"), tipoFlusso}});
}

qint32 TestFrmFEElencoFatture::riga(qint32 p, const QString &nome, const AziendaFE::Colonne &altri)
{
    AziendaFE::Colonne c = altri;
    c.insert(QStringLiteral("IDDiarioFlussoSDI"), p);
    c.insert(QStringLiteral("NomeFileXml"), nome);
    // The fixed time is what the detail page must show as "Data SDI: 20/03/2024 10:15:30".
    c.insert(QStringLiteral("DataOraXml"), QStringLiteral("2024-03-20 10:15:30"));
    return m_a->inserisci(QStringLiteral("DiarioFlussiSDIDettagli"), c);
}

void TestFrmFEElencoFatture::diario()
{
    const qint32 emessi = pacchetto(1), ricevuti = pacchetto(2);
    // The three invoices share date, name and VAT number and differ in number and tax code. Only
    // invoice 2 gets a tax code, which is what lets stampaFiltrata tell it from invoice 3.
    const auto fattura = [](const QString &numero, const QString &cf) {
        return AziendaFE::Colonne{{QStringLiteral("XMLNumeroFattura"), numero},
                                  {QStringLiteral("XMLDataFattura"), QStringLiteral("2024-03-15")},
                                  {QStringLiteral("XMLNominativo"), QStringLiteral("Rossi & C. srl")},
                                  {QStringLiteral("XMLPartitaIva"), QStringLiteral("12345678903")},
                                  {QStringLiteral("XMLCodiceFiscale"), cf}};
    };
    m_emessa2 = riga(emessi, QStringLiteral("IT01234567897_00002.xml"), fattura("2", "RSSMRA80A01H501U"));
    m_emessa3 = riga(emessi, QStringLiteral("IT01234567897_00003.xml"), fattura("3", QString()));
    m_ricevuta = riga(ricevuti, QStringLiteral("IT09876543210_R0005.xml"), fattura("5", QString()));
    // No XML columns are set here, so the detail page has an empty "Partita Iva:" to show. The row
    // still belongs to the received package and is counted among the received ones.
    m_notifica = riga(ricevuti, QStringLiteral("IT01234567897_00002_RC_001.xml"));
    Scrivi(m_a->cartellaFE() + QStringLiteral("IT01234567897_00002.xml"), Riepilogo);
    Scrivi(m_a->cartellaFE() + QStringLiteral("IT01234567897_00003.xml"), Riepilogo);
    // Written beside the issued files although its row is a received one. The window looks for
    // received files in FattureFE, so this one is not found there: dettaglio expects no amounts
    // and visualizza expects the "File non trovato" message.
    Scrivi(m_a->cartellaFE() + QStringLiteral("IT01234567897_00002_RC_001.xml"), QStringLiteral("<RicevutaConsegna/>"));
    // The window makes this folder when it opens, but diario runs before that and Scrivi cannot
    // create it.
    QDir().mkpath(m_a->cartellaAzienda() + QStringLiteral("FattureFE"));
    Scrivi(m_a->cartellaAzienda() + QStringLiteral("FattureFE/IT09876543210_R0005.xml"), Riepilogo);
}

frmFEElencoFattureElettroniche *TestFrmFEElencoFatture::apri()
{
    // Rows and files must be in place before this call, since opening the window already runs the
    // clean-up of the journal. The window is kept in m_f, so it stays open until cleanup.
    m_f = std::make_unique<FinestraDiProva<frmFEElencoFattureElettroniche>>(&m_a->messaggi);
    return m_f->apri();
}

// Opening cleans the journal: one row per name, the signed row of a file.
void TestFrmFEElencoFatture::puliziaAllApertura()
{
    const qint32 p = pacchetto(1);
    // Three rows with one and the same name, of which a single one may be left. The test does not
    // say which id survives.
    for (int id : {1, 2, 3})
        m_a->inserisci(QStringLiteral("DiarioFlussiSDIDettagli"),
                       {{QStringLiteral("ID"), id},
                        {QStringLiteral("IDDiarioFlussoSDI"), p},
                        {QStringLiteral("NomeFileXml"), QStringLiteral("A.xml")}});
    m_a->inserisci(QStringLiteral("DiarioFlussiSDIDettagli"),
                   {{QStringLiteral("ID"), 4},
                    {QStringLiteral("IDDiarioFlussoSDI"), p},
                    {QStringLiteral("NomeFileXml"), QStringLiteral("B.xml")}});
    // The signed twin of B.xml: the plain row must go and this one stay. Of the five rows
    // inserted, two remain, B.xml.P7M and A.xml.
    m_a->inserisci(QStringLiteral("DiarioFlussiSDIDettagli"),
                   {{QStringLiteral("ID"), 5},
                    {QStringLiteral("IDDiarioFlussoSDI"), p},
                    {QStringLiteral("NomeFileXml"), QStringLiteral("B.xml.P7M")}});
    apri();
    // Column 5 of this list holds the file name. The comparison also fixes the order, with
    // B.xml.P7M, the row with the highest id, at the top.
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco"), {5}), (QStringList{"B.xml.P7M", "A.xml"}));
    QCOMPARE(m_a->conteggio(QStringLiteral("DiarioFlussiSDIDettagli")), 2);
    // The received e-invoices folder is made.
    QVERIFY(QFileInfo(m_a->cartellaAzienda() + QStringLiteral("FattureFE")).isDir());
}

// Tutte / Emesse / Ricevute: the list, the session value the page's query
// binds, the heading, which survives a card.
void TestFrmFEElencoFatture::comandi()
{
    diario();
    apri();
    // Two issued and two received rows; the notification counts as one of the received.
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco")).size(), 4);
    QCOMPARE(intestazione(), QStringLiteral("Tutte le Fatture"));

    m_f->comando(QStringLiteral("#CMD:Emesse"));
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("FETipoFlusso")).toInt(), 1);
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco"), {1}), (QStringList{"Emessa", "Emessa"}));
    QCOMPARE(intestazione(), QStringLiteral("Solo Fatture Emesse"));

    // Opening a record and cancelling leads away from the list and back. The heading must still
    // name the filter chosen before, not fall back to "Tutte le Fatture".
    m_f->apriRecord(m_emessa3);
    m_f->annulla();
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(intestazione(), QStringLiteral("Solo Fatture Emesse"));

    m_f->comando(QStringLiteral("#CMD:Ricevute"));
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("FETipoFlusso")).toInt(), 2);
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco"), {1}), (QStringList{"Ricevuta", "Ricevuta"}));
    QCOMPARE(intestazione(), QStringLiteral("Solo Fatture Ricevute"));

    m_f->comando(QStringLiteral("#CMD:Tutte"));
    // 0 stands for no filter, so the four rows are back after the two narrower lists.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("FETipoFlusso")).toInt(), 0);
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco")).size(), 4);
    QCOMPARE(intestazione(), QStringLiteral("Tutte le Fatture"));
    QVERIFY(m_a->messaggi.testi().isEmpty());
}

void TestFrmFEElencoFatture::dettaglio_data()
{
    QTest::addColumn<int>("quale"); // 0 issued 2, 1 received 5, 2 notification
    QTest::addColumn<QStringList>("contiene");
    QTest::addColumn<QStringList>("manca");

    // The invoice number and date come from the row, the amounts from the XML file. The file's
    // 1234.56 must appear in Italian form as 1.234,56, and 22.00 as 22,00%.
    QTest::newRow("emessa") << 0
                            << QStringList{"Documento EMESSO a:",
                                           "Rossi & C. srl",
                                           "Fattura n. 2 del 15/03/2024",
                                           "Data SDI: 20/03/2024 10:15:30",
                                           "1.234,56",
                                           "22,00%",
                                           "271,60"}
                            << QStringList{};
    QTest::newRow("ricevuta") << 1
                              << QStringList{"Documento RICEVUTO da:", "FattureFE/IT09876543210_R0005.xml", "1.234,56"}
                              << QStringList{};
    // The page still opens when the file is not found: the label "Imponibile" is there, but the
    // amount is missing and the VAT number is blank.
    QTest::newRow("notifica: il file non è tra le ricevute")
        << 2 << QStringList{"Documento RICEVUTO da:", "Partita Iva: \n", "Imponibile"} << QStringList{"1.234,56"};
}

void TestFrmFEElencoFatture::dettaglio()
{
    QFETCH(int, quale);
    QFETCH(QStringList, contiene);
    QFETCH(QStringList, manca);
    diario();
    apri();
    // The order of this list must match the numbers used in the quale column.
    m_f->apriRecord(QList<qint32>{m_emessa2, m_ricevuta, m_notifica}.at(quale));
    // Comparing the plain text leaves the markup out, so "Rossi & C. srl" is checked as the user
    // reads it, whatever its form in the page source.
    const QString testo = m_f->controllo<QTextBrowser>(QStringLiteral("www"))->toPlainText();
    for (const QString &c : contiene)
        QVERIFY2(testo.contains(c), qPrintable(c + QStringLiteral(" in ") + testo));
    for (const QString &c : manca)
        QVERIFY2(!testo.contains(c), qPrintable(c));
    QVERIFY(QFileInfo(frmFEElencoFattureElettroniche::FilePagina()).isFile());
    // The session value must be empty again once the page has been shown, so that one record's
    // details do not linger for the next.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("HtmlDettagli")).toString(), QString());
}

// Print card 0 opens with "Fatture Emesse", 01/01/2019 to today; the two
// boxes are exclusive, a click on the ticked one ticks the other.
void TestFrmFEElencoFatture::schedaStampa()
{
    apri();
    // Typed before the card is opened, to show that the opening sets its defaults for boxes and
    // dates but leaves this field alone.
    m_f->controllo<QLineEdit>(QStringLiteral("txtCF"))->setText(QStringLiteral("12345678903"));
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaStampa);
    auto *emesse = m_f->controllo<QCheckBox>(QStringLiteral("chkEmesse"));
    auto *ricevute = m_f->controllo<QCheckBox>(QStringLiteral("chkRicevute"));
    QVERIFY(emesse->isChecked());
    QVERIFY(!ricevute->isChecked());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDataInizio"))->text(), QStringLiteral("01/01/2019"));
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDataFine"))->text(), QStringLiteral("08/04/2024"));
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtCF"))->text(), QStringLiteral("12345678903"));

    // The click lands 6 pixels from the left edge, on the box itself. A check box reacts only
    // within the area its style draws, so the centre of a wide control could miss it.
    QTest::mouseClick(emesse, Qt::LeftButton, {}, QPoint(6, emesse->height() / 2));
    QVERIFY(!emesse->isChecked());
    QVERIFY(ricevute->isChecked());
    QTest::mouseClick(ricevute, Qt::LeftButton, {}, QPoint(6, ricevute->height() / 2));
    QVERIFY(emesse->isChecked());
    QVERIFY(!ricevute->isChecked());
    // The opposite case to the two clicks above: here the unticked box is clicked, which ticks it
    // and clears the other. In all three cases exactly one box is left ticked.
    QTest::mouseClick(ricevute, Qt::LeftButton, {}, QPoint(6, ricevute->height() / 2));
    QVERIFY(!emesse->isChecked());
    QVERIFY(ricevute->isChecked());
}

void TestFrmFEElencoFatture::dateInvertite()
{
    diario();
    apri();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    // A start of 31/12/2024 after an end of 01/01/2024. Invoices dated 15/03/2024 exist, so it is
    // the date check that stops the print and not an empty result.
    m_f->controllo<QLineEdit>(QStringLiteral("txtDataInizio"))->setText(QStringLiteral("31/12/2024"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtDataFine"))->setText(QStringLiteral("01/01/2024"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{"La Data Inizio non può essere maggiore della Data Fine."});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_a->messaggi.ultima().titolo, m_f->finestra()->windowTitle());
    // The card stays open after the refusal, so the user can correct the dates.
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaStampa);
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
}

void TestFrmFEElencoFatture::nessunaFattura()
{
    diario();
    apri();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    // The start keeps its default of 01/01/2019, so the range is valid but ends before the
    // invoices' date of 15/03/2024. This reaches the message for an empty result, which is a
    // warning and not the critical error of the date check.
    m_f->controllo<QLineEdit>(QStringLiteral("txtDataFine"))->setText(QStringLiteral("31/12/2023"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{"Nessuna fattura da stampare"});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
}

// The counterpart typed on the card: only its invoices are printed.
void TestFrmFEElencoFatture::stampaFiltrata()
{
    diario();
    apri();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    // This is the tax code set on invoice 2. Invoice 3 has the same name and VAT number but no tax
    // code, so it must drop out.
    m_f->controllo<QLineEdit>(QStringLiteral("txtCF"))->setText(QStringLiteral("RSSMRA80A01H501U"));
    m_f->ok();
    QVERIFY2(m_a->messaggi.testi().isEmpty(), qPrintable(m_a->messaggi.testi().join('|')));
    QCOMPARE(cMotoreStampa::FileProva().size(), 2);
    const QStringList righe = ParolePdf::Righe(cMotoreStampa::FileProva().first());
    QVERIFY(righe.contains(QStringLiteral("Elenco Fatture Elettroniche Emesse")));
    QVERIFY(righe.contains(QStringLiteral("Fatture con data documento dal 01/01/2019 al 08/04/2024")));
    // The line reads: position 1, date, invoice number 2, name, tax code, taxable amount, tax and
    // total. The total is not in the file; it is 1.234,56 + 271,60 = 1.506,16.
    QVERIFY2(righe.contains(QStringLiteral("1 15/03/2024 2 Rossi & C. srl RSSMRA80A01H501U 1.234,56 271,60 1.506,16")),
             qPrintable(righe.join('\n')));
    // If invoice 3 had passed the filter, its line would begin with position 2, the shared date
    // and number 3.
    QVERIFY(!righe.join('\n').contains(QStringLiteral("2 15/03/2024 3")));
}

// Print cards 1 and 2 show the row's file with its stylesheet: the copy
// handed to the viewer carries the one of the version, or AssoSoftware's.
void TestFrmFEElencoFatture::visualizza_data()
{
    QTest::addColumn<int>("quale"); // 0 issued 2, 1 received 5, 2 notification, 3 none, 4 issued without its file
    QTest::addColumn<bool>("assoSoftware");
    QTest::addColumn<QString>("messaggio"); // "FE" / "FFE": not found in that folder

    QTest::newRow("emessa, foglio della versione") << 0 << false << QString();
    QTest::newRow("emessa, foglio AssoSoftware") << 0 << true << QString();
    QTest::newRow("ricevuta") << 1 << false << QString();
    // The file exists in the other folder, so this row shows that the folder is chosen by the type
    // of flow and that there is no second search.
    QTest::newRow("notifica: cercata tra le ricevute") << 2 << false << QStringLiteral("FFE");
    QTest::newRow("file mancante") << 4 << true << QStringLiteral("FE");
    QTest::newRow("nessuna riga: nulla") << 3 << false << QString();
}

void TestFrmFEElencoFatture::visualizza()
{
    QFETCH(int, quale);
    QFETCH(bool, assoSoftware);
    QFETCH(QString, messaggio);
    // Without diario the journal is empty, so the command runs with no current row and must
    // neither complain nor show anything.
    if (quale != 3)
        diario();
    if (quale == 4)
        QFile::remove(m_a->cartellaFE() + QStringLiteral("IT01234567897_00002.xml"));
    apri();
    // The list is indexed by quale. The 0 at position 3 is a filler that is never used, because
    // that case is skipped here; position 4 is invoice 2 again, whose file was removed above.
    if (quale != 3)
        QVERIFY(
            m_f->frame()->PosizionaRecord(QList<qint32>{m_emessa2, m_ricevuta, m_notifica, 0, m_emessa2}.at(quale)));
    // Stampa2 asks for the stylesheet of the invoice's version, Stampa3 for AssoSoftware's.
    m_f->comando(assoSoftware ? QStringLiteral("#CMD:Stampa3") : QStringLiteral("#CMD:Stampa2"));

    if (!messaggio.isEmpty()) {
        // The message must name the folder that was searched, with its closing slash: the issued
        // one for "FE", FattureFE for "FFE".
        const QString cartella = messaggio == QLatin1String("FE")
                                     ? m_a->cartellaFE()
                                     : m_a->cartellaAzienda() + QStringLiteral("FattureFE/");
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("File non trovato in \r\n") + cartella});
        QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbInformation));
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Fattura Elettronica"));
        QVERIFY(m_viste.isEmpty());
        return;
    }
    QVERIFY(m_a->messaggi.testi().isEmpty());
    if (quale == 3) {
        QVERIFY(m_viste.isEmpty());
        return;
    }
    // Two entries mean the viewer was called once. The name FEStampa.xml shows that it was given
    // the copy, not the journal's own file.
    QCOMPARE(m_viste.size(), 2);
    QCOMPARE(QFileInfo(m_viste.at(0)).fileName(), QStringLiteral("FEStampa.xml"));
    // The expected sheet is asked of the same function for the same text, so the test does not
    // repeat its name. The searched string stops before the closing quote of href.
    const QString foglio = tqVisteXML::FoglioStileFattura(Riepilogo, assoSoftware);
    QVERIFY2(m_viste.at(1).contains(QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") + foglio),
             qPrintable(m_viste.at(1).left(300)));
    QVERIFY(m_viste.at(1).contains(QStringLiteral("<ImponibileImporto>1234.56</ImponibileImporto>")));
}

// The lookup: only reverse-charge rows; a processed one is refused and the
// list stays; a free one (Elaborato 0 or never set) closes it with its name.
void TestFrmFEElencoFatture::reverse_data()
{
    QTest::addColumn<QVariant>("elaborato");
    QTest::addColumn<bool>("scelta");

    QTest::newRow("già elaborata") << QVariant(1) << false;
    QTest::newRow("da elaborare") << QVariant(0) << true;
    // An invalid QVariant leaves the column without a value; the lookup must treat that like 0, as
    // not yet processed.
    QTest::newRow("elaborato mai impostato") << QVariant() << true;
}

void TestFrmFEElencoFatture::reverse()
{
    QFETCH(QVariant, elaborato);
    QFETCH(bool, scelta);
    const qint32 p = pacchetto(2);
    // An ordinary received invoice in the same package. The list check below fails if the lookup
    // lets it through.
    riga(p, QStringLiteral("IT09876543210_N0001.xml"), {{QStringLiteral("XMLReverse"), 0}});
    const qint32 id = riga(p, QStringLiteral("IT09876543210_R0001.xml"),
                           {{QStringLiteral("XMLReverse"), 1}, {QStringLiteral("Elaborato"), elaborato}});

    // A window of its own instead of m_f, which is typed for the journal. It lives to the end of
    // the test, so w can still be read after the lookup has closed.
    FinestraDiProva<frmFEElencoFattureReverse> f(&m_a->messaggi);
    auto *w = f.apri();
    QCOMPARE(f.righe(QStringLiteral("dbgElenco"), {4}), QStringList{"IT09876543210_R0001.xml"});
    QVERIFY(f.frame()->PosizionaRecord(id));
    f.ok();
    if (!scelta) {
        QCOMPARE(m_a->messaggi.testi(), QStringList{"Fattura già elaborata!"});
        QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Elenco Fatture Reverse"));
        QVERIFY(w->isVisible());
        // A refused choice must leave the name empty, since that is what the caller takes as the
        // result.
        QCOMPARE(w->cNomeFileReverse, QString());
        return;
    }
    QVERIFY(m_a->messaggi.testi().isEmpty());
    QVERIFY(!w->isVisible());
    QCOMPARE(w->cNomeFileReverse, QStringLiteral("IT09876543210_R0001.xml"));
}

// The invoice editor's service, as the folder's registration fills it: the
// lookup shown modally hands back the chosen name, or "" when closed.
void TestFrmFEElencoFatture::reverseDalEditore_data()
{
    QTest::addColumn<bool>("sceglie");
    QTest::newRow("scelta") << true;
    QTest::newRow("chiusa senza scelta") << false;
}

void TestFrmFEElencoFatture::reverseDalEditore()
{
    QFETCH(bool, sceglie);
    const qint32 id =
        riga(pacchetto(2), QStringLiteral("IT09876543210_R0007.xml"), {{QStringLiteral("XMLReverse"), 1}});
    FinestraDiProva<frmFEElencoFattureReverse> ambiente(&m_a->messaggi);
    // Called for the invoicing service it fills. The callback that receives window registrations
    // does nothing, as no window is opened through it here.
    RegistraSdi([](const QString &, std::function<QWidget *(QWidget *)>) {});

    // The user, once the modal lookup has started.
    QTimer utente;
    // The service call below does not return until the modal lookup is closed, so the user's part
    // has to run from a timer inside that event loop. It tries again every 10 ms until the window
    // is ready.
    utente.setInterval(10);
    connect(&utente, &QTimer::timeout, this, [&] {
        // On early ticks there may be no modal window yet, or its frame may not be initialised.
        // The handler then returns and leaves the timer running for another try.
        auto *w = qobject_cast<frmFEElencoFattureReverse *>(QApplication::activeModalWidget());
        if (!w || !w->Frame() || !w->Frame()->Inizializzato())
            return;
        // Stopped before acting, so that no further tick can click or close a second time while
        // the window is going away.
        utente.stop();
        if (sceglie) {
            QVERIFY(w->Frame()->PosizionaRecord(id));
            QTest::mouseClick(w->Frame()->ButtonOK(), Qt::LeftButton);
        } else {
            w->close();
        }
    });
    utente.start();
    QWidget editore;
    const std::optional<QString> nome = ServiziFatturazione::Attivi().ElencoFattureReverse(&editore);
    // Closing without a choice is also an answer: the optional holds a value, and that value is an
    // empty string.
    QVERIFY(nome.has_value());
    QCOMPARE(*nome, sceglie ? QStringLiteral("IT09876543210_R0007.xml") : QString());
}

// The guide: its page written into the temporary folder and shown; written
// anew at each opening.
void TestFrmFEElencoFatture::guida()
{
    // The expected page is kept as Windows-1252 bytes and compared with the file byte for byte, so
    // a change of encoding fails as well as a change of text.
    const QByteArray pagina = PagineElencoFattureFE::PaginaWindows1252(PagineElencoFattureFE::TestoGuidaTasti());
    const QString file = frmGuidaTastiFunzione::FilePagina();
    // The first round finds whatever was in the temporary folder, the second finds the "vecchia"
    // left by the first. A window that reused an existing page would pass at most the first round.
    for (int volta = 0; volta < 2; ++volta) {
        FinestraDiProva<frmGuidaTastiFunzione> f(&m_a->messaggi);
        f.apri();
        QFile letto(file);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        QCOMPARE(letto.readAll(), pagina);
        const QString testo = f.controllo<QTextBrowser>(QStringLiteral("www"))->toPlainText();
        QVERIFY2(testo.startsWith(QStringLiteral("Guida Tasti Funzione:")), qPrintable(testo));
        // The accented letter makes this a check of the encoding too: it matches only if the
        // browser decoded the page as it was written.
        QVERIFY(testo.contains(QStringLiteral("CTRL+SPAZIO Flag che indica se il File NON è stato acquisito")));
        // Something else in its place: the next opening writes the page again.
        Scrivi(file, QStringLiteral("vecchia"));
    }
}

PROVA_MAIN(TestFrmFEElencoFatture)
} // namespace tst_frmfeelencofatture

#include "tst_frmfeelencofatture.moc"
