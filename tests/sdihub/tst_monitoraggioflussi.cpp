// The flow monitors: each report built from one row, as golden texts (client
// packages before and after the clients' run, files towards clients sent or
// not, supplies towards SdI with and without their outcome, supplies from SdI
// routed or waiting, counts shown only when their sum is above 0, names
// HTML-escaped); the readers on the hub fixture (outcome file missing); both
// windows opening a row, and the outcome link opening its file.
#include "support/FinestraDiProva.h"
#include "support/HubDiProva.h"

#include "sdihub/HubSdi.h"
#include "sdihub/MonitoraggioFlussi.h"
#include "sdihub/frmGestioneSDIMonitoraggioClienti.h"
#include "sdihub/frmGestioneSDIMonitoraggioSDI.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QTextBrowser>
#include <QtTest>

namespace tst_monitoraggioflussi {

namespace mf = MonitoraggioFlussi;

namespace {

// A fixed instant with a one-digit day, month and hour, so the expected 01/03/2019 09:05:07 also
// proves the zero padding.
const QDateTime Quando(QDate(2019, 3, 1), QTime(9, 5, 7));
// The server name starts with two backslashes once the C++ escapes are read, and it heads the
// folder paths in the reports. serverWeb shows up only in the report of a routed supply, in the
// "Upload su" line.
const mf::Contesto Contesto{.server = QStringLiteral("\\\\SERVERHUB"),
                            .nomeTrasferimento = QStringLiteral("Trasferimento Web"),
                            .serverWeb = QStringLiteral("ftp.intermediario.example")};
// The outcome file used further down has the same middle part, with EO for FI and xml for zip.
const QString Fornitura = QStringLiteral("FI.01234567890.2019060.0905.001.zip");

// A file that cannot be opened reads as empty bytes, so a page that was not written fails the text
// checks on it.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs clienti and sdi once for each row of the slot with the same name plus _data.
// letturaEFinestre has no such slot and runs once. The report tests need only structs, while the
// last one needs a hub with rows and files.
class TestMonitoraggioFlussi : public QObject
{
    Q_OBJECT

private slots:
    void clienti_data();
    void clienti();
    void sdi_data();
    void sdi();
    void letturaEFinestre();
};

void TestMonitoraggioFlussi::clienti_data()
{
    // The column names must match the variable names in QFETCH, which looks them up by text at run
    // time.
    QTest::addColumn<mf::RigaFlussoWeb>("riga");
    QTest::addColumn<QString>("atteso");

    // Shared opening for the rows with id 7 and the instant above. The two rows that change the
    // date spell out their own opening.
    const QString testa = QStringLiteral("<H3>Tabella DiarioFlussiWeb - ID_Record: 7<BR><BR>Data: 01/03/2019 09:05:07"
                                         "<BR><BR>");
    // In this table tipo 2 is the direction from client to SdI. The counts are null, as the
    // package has not been through the run yet.
    mf::RigaFlussoWeb a{.id = 7,
                        .dataOra = Quando,
                        .tipo = 2,
                        .nomeFileClienteWeb = "IT01234567897_00001.ZIP",
                        .nomeFileSDIWeb = "",
                        .identificativo = "01234567897",
                        .inviatoACliente = false,
                        .trattatoVersoSDI = false,
                        .numeroEmesse = QVariant(),
                        .numeroRicevute = QVariant(),
                        .numeroNotifiche = QVariant()};
    // The leading line break is part of the expected text, and so are the blanks around the
    // backslashes: the comparison is exact.
    const QString scaricato = QStringLiteral("\r\nFlusso CLIENTE >>>>> SISTEMA di INTERSCAMBIO<BR><BR>"
                                             "File scaricato da Trasferimento Web: IT01234567897_00001.ZIP<BR>"
                                             "nella cartella: \\\\SERVERHUB \\ SDILOCALE \\ StoricoDatiDaClienti \\<BR>"
                                             "Ricevuto dal cliente: 01234567897<BR><BR>");
    QTest::newRow("A prima della corsa") << a
                                         << testa + scaricato +
                                                "IN ATTESA di eseguire: <B>CLIENTI - Acquisizione</B><BR>";
    mf::RigaFlussoWeb dopo = a;
    // For tipo 2 this flag replaces the waiting line with the name of the file sent. The counts
    // then add up to 5 + 0 + 0 = 5, above 0, so the three lines are printed, those at 0 included.
    dopo.trattatoVersoSDI = true;
    dopo.nomeFileSDIWeb = Fornitura;
    dopo.numeroEmesse = 5;
    dopo.numeroRicevute = 0;
    dopo.numeroNotifiche = 0;
    QTest::newRow("A dopo la corsa")
        << dopo
        << testa + scaricato + "File inviato a SDI: " + Fornitura +
               "<BR><BR>nella cartella: \\\\SERVERHUB \\ SDILOCALE \\ StoricoDatiVersoSdI \\<BR>"
               "Contenuto del file: <BR> Numero fatture emesse: 5<BR> Numero fatture ricevute: 0<BR>"
               " Numero Notifiche: 0<BR>";
    // Same treated package with a sum of 0: the whole "Contenuto del file" block goes, not just
    // single lines.
    mf::RigaFlussoWeb zero = dopo;
    zero.numeroEmesse = 0;
    QTest::newRow("conteggi a 0") << zero
                                  << testa + scaricato + "File inviato a SDI: " + Fornitura +
                                         "<BR><BR>nella cartella: \\\\SERVERHUB \\ SDILOCALE \\ StoricoDatiVersoSdI "
                                         "\\<BR>";
    // Tipo 1 is the opposite direction, from SdI to client. The SdI file is now the source named
    // first, and the client file is named only once it has been sent.
    mf::RigaFlussoWeb d{.id = 7,
                        .dataOra = Quando,
                        .tipo = 1,
                        .nomeFileClienteWeb = "BTTLGU80A01H501X.001.2019060.0905.001.zip",
                        .nomeFileSDIWeb = "FO.01234567890.2019060.0905.001.zip",
                        .identificativo = "BTTLGU80A01H501X",
                        .inviatoACliente = false,
                        .trattatoVersoSDI = false,
                        .numeroEmesse = 0,
                        .numeroRicevute = 0,
                        .numeroNotifiche = 0};
    // This folder has no blank before its last backslash, unlike the other folders in the client
    // reports. Keep the difference, or the comparison fails.
    const QString prelevato =
        QStringLiteral("<BR>Flusso: SISTEMA di INTERSCAMBIO >>>>> CLIENTE<BR><BR>"
                       "File prelevato da <B>SDI - Acquisizione</B> : FO.01234567890.2019060.0905.001.zip<BR>"
                       "nella cartella: \\\\SERVERHUB \\ SDILOCALE \\ StoricoDatiDaSdI\\<BR><BR>"
                       "Destinato al cliente: BTTLGU80A01H501X<BR><BR>");
    QTest::newRow("D non inviato") << d << testa + prelevato + "NON ancora trattato da <B>Trasferimento Web</B><BR>";
    mf::RigaFlussoWeb inviato = d;
    // For tipo 1 the deciding flag is inviatoACliente; trattatoVersoSDI stays false here and the
    // report still says sent.
    inviato.inviatoACliente = true;
    QTest::newRow("D inviato") << inviato
                               << testa + prelevato +
                                      "File inviato al Cliente: BTTLGU80A01H501X.001.2019060.0905.001.zip<BR><BR>"
                                      "nella cartella: \\\\SERVERHUB \\ SDILOCALE \\ StoricoDatiVersoClienti \\<BR>";
    mf::RigaFlussoWeb altro = d;
    // A tipo that is neither 1 nor 2 gets no direction text and no waiting line, even with both
    // flags false. The counts still follow, since 0 + 0 + 2 = 2.
    altro.tipo = 3;
    altro.numeroNotifiche = 2;
    // At exactly midnight the time is left out and only 01/03/2019 is printed.
    altro.dataOra = QDateTime(QDate(2019, 3, 1), QTime(0, 0));
    QTest::newRow("altro tipo, data a mezzanotte")
        << altro
        << "<H3>Tabella DiarioFlussiWeb - ID_Record: 7<BR><BR>Data: 01/03/2019<BR><BR>Contenuto del file: <BR> "
           "Numero fatture emesse: 0<BR> Numero fatture ricevute: 0<BR> Numero Notifiche: 2<BR>";
    mf::RigaFlussoWeb strano = a;
    // The angle brackets must come out as &lt; and &gt;, otherwise the name would turn into a bold
    // tag in the page.
    strano.nomeFileClienteWeb = "IT0<b>_1.ZIP";
    // An invalid date leaves nothing after "Data: ", while the rest of the report is unchanged.
    strano.dataOra = QDateTime();
    QTest::newRow("nome da proteggere, data Null")
        << strano
        << "<H3>Tabella DiarioFlussiWeb - ID_Record: 7<BR><BR>Data: <BR><BR>"
           "\r\nFlusso CLIENTE >>>>> SISTEMA di INTERSCAMBIO<BR><BR>File scaricato da Trasferimento Web: "
           "IT0&lt;b&gt;_1.ZIP<BR>nella cartella: \\\\SERVERHUB \\ SDILOCALE \\ StoricoDatiDaClienti \\<BR>"
           "Ricevuto dal cliente: 01234567897<BR><BR>IN ATTESA di eseguire: <B>CLIENTI - Acquisizione</B><BR>";
}

void TestMonitoraggioFlussi::clienti()
{
    QFETCH(mf::RigaFlussoWeb, riga);
    QFETCH(QString, atteso);
    QCOMPARE(mf::ReportClienti(riga, Contesto), atteso);
}

void TestMonitoraggioFlussi::sdi_data()
{
    QTest::addColumn<mf::RigaFlussoSdI>("riga");
    QTest::addColumn<QString>("esito");
    QTest::addColumn<QString>("atteso");

    const QList<mf::DettaglioFornitura> dettagli{{"01234567897", "IT01234567897_00001.ZIP"}};
    // The numbering is the reverse of the client table: here tipo 1 goes towards SdI and tipo 2
    // comes from it. The counts add up to 0, so no count block is expected.
    mf::RigaFlussoSdI b{.id = 3,
                        .dataOra = Quando,
                        .tipo = 1,
                        .nomeFileSDI = Fornitura,
                        .trattatoVersoCliente = false,
                        .esitoFlusso = "ET01",
                        .numeroEmesse = 0,
                        .numeroRicevute = 0,
                        .numeroNotifiche = 0};
    // Everything up to the details is common to the three rows sent to SdI; only the outcome link
    // can follow it.
    const QString verso = QStringLiteral(
        "<h3>Tabella DiarioFlussiGestioneSDI - ID_Record: 3 - Data: 01/03/2019 09:05:07"
        "<p>Flusso verso il SISTEMA di INTERSCAMBIO<p>Clienti - Acquisizione:"
        "<li>ha inserito un record in DiarioFlussiGestioneSdi (TrattatoVersoCliente = False)"
        "<li>ha inserito un record in DiarioFlussiGestioneSDIDettagli"
        "<li>ha copiato il file FI.01234567890.2019060.0905.001.zip nella cartella : \\\\SERVERHUB \\ SDILOCALE \\ "
        "StoricoDatiVersoSdI\\<p>Dettagli:<BR><li>01234567897 (IT01234567897_00001.ZIP)<BR>");
    // The link carries the full path in href but shows just the file name. No file is created at
    // this path, so the report works from the text it is given.
    QTest::newRow("B con esito")
        << b << "/hub/EsitiFlussi/EO.01234567890.2019060.0905.001.xml"
        << verso + "Esito: <a href=\"/hub/EsitiFlussi/EO.01234567890.2019060.0905.001.xml\" target=\"_blank\">"
                   "EO.01234567890.2019060.0905.001.xml</a>";
    // The outcome link needs both a code in the row and a path. Here the code is ET01 but the path
    // is empty, so no link.
    QTest::newRow("B, file di esito assente") << b << "" << verso;
    mf::RigaFlussoSdI senza = b;
    // The opposite half of that rule: a path is passed, but without a code in the row it is
    // ignored.
    senza.esitoFlusso.clear();
    QTest::newRow("B senza esito") << senza << "/hub/EsitiFlussi/EO.x.xml" << verso;

    mf::RigaFlussoSdI c{.id = 4,
                        .dataOra = Quando,
                        .tipo = 2,
                        .nomeFileSDI = "FO.01234567890.2019060.0905.001.zip",
                        .trattatoVersoCliente = false,
                        .esitoFlusso = "",
                        .numeroEmesse = QVariant(),
                        .numeroRicevute = QVariant(),
                        .numeroNotifiche = QVariant()};
    // Common opening of the waiting and the routed supply, which part ways after the two closing
    // breaks.
    const QString da = QStringLiteral(
        "<h3>Tabella DiarioFlussiGestioneSDI - ID_Record: 4 - Data: 01/03/2019 09:05:07"
        "<p>Flusso ricevuto dal SISTEMA di INTERSCAMBIO<p>SdI - Acquisizioni (Azzera):"
        "<li>ha inserito un record in DiarioFlussiGestioneSdi (TrattatoVersoCliente = False)"
        "<li>ha copiato il file FO.01234567890.2019060.0905.001.zip nella cartella: \\\\SERVERHUB \\ SDILOCALE \\ "
        "StoricoDatiDaSdI\\<BR><BR>");
    QTest::newRow("C in attesa") << c << "" << da + "<p>IN ATTESA di eseguire SdI - Acquisizioni (Conferma)<BR>";
    mf::RigaFlussoSdI smistata = c;
    // The flag switches from the waiting line to the full routing text, with details and upload
    // target. The counts give 0 + 1 + 1 = 2, so their block closes the report.
    smistata.trattatoVersoCliente = true;
    smistata.numeroEmesse = 0;
    smistata.numeroRicevute = 1;
    smistata.numeroNotifiche = 1;
    QTest::newRow("C smistata")
        << smistata << ""
        << da + "SdI - Acquisizioni (Conferma): <li>ha inserito un record in DiarioFlussiWeb (InviatoACliente = False)"
                "<li>ha modificato DiarioFlussiGestioneSdi (TrattatoVersoCliente = True)"
                "<li>ha inserito un record di dettaglio per ogni futuro invio a cliente in "
                "DiarioFlussiGestioneSdiDettagli<li>ha copiato i singoli file nella cartella: "
                "\\\\SERVERHUB\\SDILOCALE\\StoricoDatiVersoClienti\\<p>Dettagli:<BR>"
                "<li>01234567897 (IT01234567897_00001.ZIP)<BR><p>Flusso predisposto per Trasferimento Web<BR>"
                "(Upload su ftp.intermediario.example / DatiVersoClienti / nr.registrazione/)<BR>"
                "Contenuto del file: <BR> Numero fatture emesse: 0<BR> Numero fatture ricevute: 1<BR>"
                " Numero Notifiche: 1<BR>";
    // A supply delivered again is told as such, not as routed.
    mf::RigaFlussoSdI ripetuta = c;
    // The flag is true as in the routed row, so RIPET has to be tested before it, or the report
    // would claim a routing. The opening sentence differs too, hence the text is written out in
    // full.
    ripetuta.trattatoVersoCliente = true;
    ripetuta.esitoFlusso = "RIPET";
    QTest::newRow("C ripetuta")
        << ripetuta << ""
        << QStringLiteral("<h3>Tabella DiarioFlussiGestioneSDI - ID_Record: 4 - Data: 01/03/2019 09:05:07"
                          "<p>Flusso ricevuto di nuovo dal SISTEMA di INTERSCAMBIO<p>SdI - Acquisizioni (Azzera):"
                          "<li>ha inserito un record in DiarioFlussiGestioneSdi (EsitoFlusso = RIPET)"
                          "<li>ha copiato il file FO.01234567890.2019060.0905.001.zip nella cartella: \\\\SERVERHUB "
                          "\\ SDILOCALE \\ StoricoDatiDaSdI\\<BR><BR>"
                          "<p>Fornitura già acquisita: NON smistata di nuovo ai clienti<BR>");
}

void TestMonitoraggioFlussi::sdi()
{
    QFETCH(mf::RigaFlussoSdI, riga);
    QFETCH(QString, esito);
    QFETCH(QString, atteso);
    // Each row receives the same single detail. The waiting and the repeated supply do not list
    // it, which shows that their reports leave the details out.
    const QList<mf::DettaglioFornitura> dettagli{{"01234567897", "IT01234567897_00001.ZIP"}};
    QCOMPARE(mf::ReportSdI(riga, dettagli, Contesto, esito), atteso);
}

void TestMonitoraggioFlussi::letturaEFinestre()
{
    HubDiProva h;
    // The returned id ties the detail row below to this supply and later selects the record in the
    // window.
    const qint32 inviata = h.riga("DiarioFlussiGestioneSDI", {{"DataOraSDI", Quando},
                                                              {"TipoFlussoSDI", 1},
                                                              {"NomeFileSDI", Fornitura},
                                                              {"TrattatoVersoCliente", false},
                                                              {"EsitoFlusso", "ET01"}});
    h.riga("DiarioFlussiGestioneSDIDettagli", {{"IDDiarioFlussiGestioneSDI", inviata},
                                               {"NomeFileCliente", "IT01234567897_00001.ZIP"},
                                               {"IdentificativoFiscaleCliente", "01234567897"}});
    // The flags and counts are not set here, and the page must still come out as a package waiting
    // for its run.
    const qint32 web = h.riga("DiarioFlussiWeb", {{"DataOraWeb", Quando},
                                                  {"TipoFlussoCliente", 2},
                                                  {"NomeFileClienteWeb", "IT01234567897_00001.ZIP"},
                                                  {"IdentificativoFiscaleClienteWeb", "01234567897"}});
    // The outcome file missing: no link.
    QVERIFY(!mf::PaginaSdI(h.hub(), inviata).contains("Esito: "));
    // With neither counts nor outcome file, the detail line is the last thing in the page.
    QVERIFY(mf::PaginaSdI(h.hub(), inviata).endsWith("<li>01234567897 (IT01234567897_00001.ZIP)<BR>"));
    // The folder name is appended directly, so the root must already end with a separator. The
    // name is the supply's own with EO and xml, which is how the reader must find it.
    const QString esito = h.radiceSdiLocale() + "EsitiFlussi/EO.01234567890.2019060.0905.001.xml";
    {
        // The inner block closes the file, flushing its content to disk before the pages are built
        // again.
        QFile f(esito);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<Esito>ET01</Esito>");
    }
    // An id with no row gives an empty page rather than a report with blank fields.
    QCOMPARE(mf::PaginaSdI(h.hub(), 999), QString());

    h.copiaPagine(
        {QStringLiteral("mnuGestioneSDIMonitoraggioSDI.HTM"), QStringLiteral("mnuGestioneSDIMonitoraggioClienti.HTM")});
    QList<QUrl> aperti;
    MainModulo::Servizi().ApriCollegamento = [&](const QUrl &u) {
        aperti << u;
        return true;
    };
    {
        FinestraDiProva<frmGestioneSDIMonitoraggioSDI> f(&h.messaggi);
        auto *w = f.apri();
        QCOMPARE(w->windowTitle(), QStringLiteral("Monitoraggio Flussi SDI"));
        f.apriRecord(inviata);
        const QString pagina = QString::fromUtf8(leggi(frmGestioneSDIMonitoraggioSDI::NomeFilePagina()));
        // The expected text comes from the same readers and report builder, now with the outcome
        // path, which proves that the window adds nothing of its own. A mistake shared by both
        // sides would pass, so the next two checks pin fixed text.
        QCOMPARE(pagina, mf::ReportSdI(*mf::LeggiFlussoSdI(h.hub(), inviata), mf::LeggiDettagli(h.hub(), inviata),
                                       mf::ContestoHub(), esito));
        QVERIFY(pagina.contains("\\\\SERVERHUB"));
        QVERIFY(pagina.startsWith("<h3>Tabella DiarioFlussiGestioneSDI - ID_Record: " + QString::number(inviata) +
                                  " - Data: 01/03/2019 09:05:07<p>"));
        auto *www = w->findChild<QTextBrowser *>(QStringLiteral("www"));
        QVERIFY(www);
        // The link opens the outcome file; nothing outside EsitiFlussi.
        emit www->anchorClicked(QUrl::fromLocalFile(esito));
        // A file that exists elsewhere on the hub is refused: the list stays at the one address
        // from the click before.
        emit www->anchorClicked(QUrl::fromLocalFile(h.fileHub()));
        QCOMPARE(aperti.size(), 1);
        // Only the file names are compared, so a different spelling of the same folder does not
        // matter.
        QCOMPARE(QFileInfo(aperti.first().toLocalFile()).fileName(), QFileInfo(esito).fileName());
    }
    // Puts the standard services back before the opener's captured list goes out of scope at the
    // end of the test.
    MainModulo::RipristinaServizi();
    FinestraDiProva<frmGestioneSDIMonitoraggioClienti> f(&h.messaggi);
    f.apri();
    f.apriRecord(web);
    QVERIFY(QString::fromUtf8(leggi(frmGestioneSDIMonitoraggioClienti::NomeFilePagina()))
                .endsWith("IN ATTESA di eseguire: <B>CLIENTI - Acquisizione</B><BR>"));
    // Both windows were given this collector, so an empty list means that neither showed a
    // message, not even for the refused link.
    QCOMPARE(h.messaggi.testi(), QStringList());
}

// The class is declared in a .cpp file, so its moc output has to be included after it, at the end.
PROVA_MAIN(TestMonitoraggioFlussi)
} // namespace tst_monitoraggioflussi

#include "tst_monitoraggioflussi.moc"
