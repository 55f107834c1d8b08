// The send-package window offscreen over a real company, driven by its
// controls and side-menu links, sending to a real pyftpdlib server on
// loopback (explicit TLS, throwaway openssl certificate): the checks of a
// real send in order, the send at once, "InviaZip" stopping at the first
// failure, the refusals while a send runs, a stored package shown, and the
// transfer line.

#include "support/AziendaFE.h"
#include "support/FinestraDiProva.h"
#include "support/ServerFtpDiProva.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "einvoice/LetturaDocumento.h"
#include "sdi/ArchivioPacchettiInvio.h"
#include "sdi/TrasmissioneSDI.h"
#include "sdi/frmFECreazioneArchivioZip.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

namespace tst_frmfecreazionearchiviozip {

namespace tg = tqGestioneTabelle;
using namespace tqSistema;

namespace {

// The same code names the intermediary's setting, the customer's folder on the server and the
// delegation file in the shared folder. The missing-mailbox message in controlli_data spells it
// out in full, so a new value must be changed there too.
const QString Casella = QStringLiteral("CASELLA01");
const QString Titolo = QStringLiteral("Creazione / Invio Pacchetti verso SDI");

// A company with two ready e-invoices (files in place) and a public-administration
// one without its signed file; the intermediary's server and its settings.
struct Ambiente
{
    // The order of these members matters. The window is built last and destroyed first because it
    // holds the address of azienda's message recorder. The server outlives the window too, so it
    // is still there while the window closes.
    AziendaFE azienda;
    // The cut-upload flag is read here, while the members are being built, before the
    // constructor's body runs. Setting troncaProssimo() after an Ambiente exists therefore has no
    // effect on that one's server.
    ServerFtpDiProva server{true, tronca()};
    FinestraDiProva<frmFECreazioneArchivioZip> f{&azienda.messaggi};

    // A function-local static, so that a test can set the flag when no Ambiente exists yet.
    static bool &troncaProssimo()
    {
        static bool t = false;
        return t;
    }
    // Reads the flag and lowers it in one step: a single Ambiente gets the truncating server and
    // the next is back to normal, even if the test that set it stops early.
    static bool tronca()
    {
        const bool t = troncaProssimo();
        troncaProssimo() = false;
        return t;
    }

    // With the defaults a real send can go through. Each parameter set to false takes away one
    // thing that a check looks for: the mailbox folder on the server, this company's entry in the
    // delegation list, or the e-invoice files on disk.
    Ambiente(bool lCasella = true, bool lDelega = true, bool lFile = true)
    {
        AziendaDiProva::CopiaPagine(azienda.cartelle, {QStringLiteral("mnuFECreazioneArchivioZip.HTM")});
        azienda.completa();
        // The public-administration e-invoice. NuovaPA without a signed file keeps it out of the
        // package, so the messages name it apart from the documents they count.
        AziendaFE::Registro p;
        p.NomeFile = QStringLiteral("IT01234567897_0000C.xml");
        p.ProgressivoInvio = QStringLiteral("0000C");
        p.IpaDestinatario = QStringLiteral("UFABCD");
        p.altri = {{QStringLiteral("NuovaPA"), true}};
        azienda.registro(p);
        // The second ready e-invoice, beside the one that completa() registers. Its number 13 is
        // what fileScartato expects to read in the rejection message.
        AziendaFE::Registro b;
        b.NomeFile = QStringLiteral("IT01234567897_0000B.xml");
        b.ProgressivoInvio = QStringLiteral("0000B");
        b.NumeroDocumento = 13;
        azienda.registro(b);
        // Without the files the rows stay in the register but nothing can be packed, which gives
        // the "Nessun Documento pronto" message. The minimal content is enough for A and B to
        // count as ready.
        if (lFile)
            for (const char *n : {"IT01234567897_0000A.xml", "IT01234567897_0000B.xml", "IT01234567897_0000C.xml"})
                scrivi(azienda.cartellaFE() + n, "<FatturaElettronica/>\n");

        // The delegation list downloaded at start-up, in the shared e-invoice folder.
        tg::Percorso(tg::PercorsoFE, azienda.cartelle.fe());
        QDir().mkpath(azienda.cartelle.fe());
        // Both forms are a well-formed list. Without the delegation the file is still there but
        // names another tax code, so the check has to fail on its content and not on a file it
        // cannot find.
        scrivi(azienda.cartelle.fe() + Casella + ".xml",
               lDelega ? "<Deleghe><CF01234567897>Studio Dolvenstra Srl</CF01234567897></Deleghe>\n"
                       : "<Deleghe><CF99999999999>Altra Srl</CF99999999999></Deleghe>\n");

        QVERIFY(server.avvia());
        // The arrival folder is made in every case, so that without lCasella the mailbox folder
        // below is the only one lacking.
        QDir().mkpath(server.radice() + "base/DatiDaClienti");
        if (lCasella)
            QDir().mkpath(server.radice() + "base/DatiVersoClienti/" + Casella);
        const QString &k = Impostazioni::ChiaveProgramma;
        Impostazioni::ScriviTesto(k, "CodiceClienteIntermediario", Casella);
        // The server's address, user, password and folder are stored through CodificaTesto, while
        // the customer code and the certificate path are stored as plain text. A setting written
        // in the wrong form would not reach the window as intended.
        Impostazioni::ScriviTesto(k, "ServerFtpSDI", CodificaTesto(1, server.host()));
        Impostazioni::ScriviTesto(k, "UtenteFtpSDI", CodificaTesto(1, server.utente()));
        Impostazioni::ScriviTesto(k, "PasswordFtpSDI", CodificaTesto(1, server.password()));
        Impostazioni::ScriviTesto(k, "CartellaFtpSDI", CodificaTesto(1, "base"));
        Impostazioni::ScriviTesto(k, "FtpFileCA", server.fileCA());
        // The window opens last, when pages, rows, files, server and settings are in place. The
        // messages are cleared afterwards, so a test's list starts with what its own actions cause
        // and the indexes it uses count from there.
        f.apri();
        azienda.messaggi.azzera();
    }
    static void scrivi(const QString &file, const QByteArray &dati)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }
    frmFECreazioneArchivioZip *w() const { return f.finestra(); }
    QString datiVersoSDI() const { return azienda.cartellaAzienda() + "DatiVersoSDI/"; }
    QString remota() const { return server.radice() + "base/DatiDaClienti/"; }
    // Returns the first value of the query as a number. It serves for counts, and in elimina it
    // also reads the ID of the only journal row.
    qint64 conta(const QString &sql) const { return azienda.connessione()->Valore(sql).toLongLong(); }
    // A waiting package of the journal with its file.
    qint32 pacchetto(const QString &nome)
    {
        // The content is plain text that starts with PK, not a real archive. It differs from
        // package to package because it includes the name.
        scrivi(datiVersoSDI() + nome, "PK pacchetto " + nome.toUtf8());
        // ZipDaInviare true with Inviato false is what makes the package waiting for "InviaZip".
        // Info is the text that the stored package's page shows. The packages of one test share
        // the same DataOra, so the time does not tell them apart.
        return azienda.inserisci("DiarioFlussiSDI", {{"NomeFileZip", nome},
                                                     {"DataOra", QDateTime(QDate(2024, 5, 20), QTime(9, 0))},
                                                     {"TipoFlusso", 1},
                                                     {"ZipDaInviare", true},
                                                     {"Inviato", false},
                                                     {"FlagTest", false},
                                                     {"Info", "Contenuto del file " + nome}});
    }
};

} // namespace

// The slots that need a company, a window and a server each build their own Ambiente, so no rows,
// files or messages pass from one to the next. Only the clock and the registered service are set
// once for the whole class.
class TestFrmFECreazioneArchivioZip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LetturaDocumento::RegistraServizio();
        // The clock stands still at 10:00 on 20 May 2024, an hour after the DataOra that
        // pacchetto() writes, so results do not depend on the day the tests run.
        Orologio::Imposta([] { return QDateTime(QDate(2024, 5, 20), QTime(10, 0)); });
    }

    // The checks of a real send, in order; a test send skips the first two.
    void controlli_data()
    {
        // The first column ticks the window's test box; the next three go to Ambiente's
        // constructor in the same order.
        QTest::addColumn<bool>("test");
        QTest::addColumn<bool>("casella");
        QTest::addColumn<bool>("delega");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("messaggio");
        // Two documents are counted, A and B; C is only named among the files still to be signed.
        // Two rows share this text, one for a real send and one for a test.
        const QString domanda = "Sono presenti n. 2 documenti pronti per essere inseriti nel pacchetto compresso.\r\n"
                                "\r\nQuesto pacchetto non conterrà i seguenti file che dovranno necessariamente "
                                "essere firmati in quanto destinati alla PA:\r\nIT01234567897_0000C.xml\r\n\r\n"
                                "Vuoi continuare?";
        // Delegation and files are in place here, so the mailbox is the only check that can stop
        // the send.
        QTest::newRow("casella mancante")
            << false << false << true << true
            << "Non è stato possibile collegarsi al Sistema di Interscambio: cartella DatiVersoClienti/CASELLA01 non "
               "trovata sul server.";
        QTest::newRow("azienda non delegante")
            << false << true << false << true
            << "ATTENZIONE!\r\nAzienda non abilitata all'invio!\r\nVerificare di avere inviato Delega Mandato per "
               "la trasmissione delle Fatture Elettroniche.";
        QTest::newRow("documenti pronti") << false << true << true << true << domanda;
        // Neither mailbox nor delegation exists, yet the same question appears as for a complete
        // company: the test box skips both checks.
        QTest::newRow("test senza casella né delega") << true << false << false << true << domanda;
        // The first two checks pass and the last one stops the send. C is still named, since its
        // row needs a signature whether or not the plain file exists.
        QTest::newRow("nessun documento pronto")
            << false << true << true << false
            << "Nessun Documento pronto per lo Zip!\r\n\r\nQuesto pacchetto non conterrà i seguenti file che "
               "dovranno necessariamente essere firmati in quanto destinati alla PA:\r\nIT01234567897_0000C.xml\r\n";
    }
    void controlli()
    {
        QFETCH(bool, test);
        QFETCH(bool, casella);
        QFETCH(bool, delega);
        QFETCH(bool, file);
        QFETCH(QString, messaggio);
        Ambiente a(casella, delega, file);
        a.f.comando("#CMD:Aggiungi");
        QVERIFY(a.w()->NuovoPacchetto());
        a.f.controllo<QCheckBox>("chkTest")->setChecked(test);
        // No is the answer for the rows that reach the question. Refused or stopped by a check,
        // the outcome must be the same: no journal row and no file in the outgoing folder.
        a.azienda.messaggi.rispondi({vbNo});
        a.f.ok();
        // The whole list is compared, not just the last message, so a check that went on after the
        // first failure would show up as an extra text.
        QCOMPARE(a.azienda.messaggi.testi(), QStringList{messaggio});
        QCOMPARE(a.azienda.messaggi.ultima().titolo, Titolo);
        QCOMPARE(a.conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 0);
        QCOMPARE(QDir(a.datiVersoSDI()).entryList(QDir::Files), QStringList());
    }

    // A file that the exchange system would reject is told before the
    // package is made, by its invoice and the check's code, and not counted.
    void fileScartato()
    {
        Ambiente a;
        // Replaces B's minimal file, so it must come after the constructor that writes it. The
        // summary states a tax of 79.66 on 362.00 at 22%, which gives 79.64; the two cents of
        // difference cause the rejection, and the count drops from 2 to 1.
        Ambiente::scrivi(a.azienda.cartellaFE() + "IT01234567897_0000B.xml",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<p:FatturaElettronica xmlns:p=\"http://"
                         "ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" versione=\"FPR12\">"
                         "<FatturaElettronicaBody><DatiBeniServizi><DettaglioLinee><NumeroLinea>1</NumeroLinea>"
                         "<PrezzoUnitario>362.00</PrezzoUnitario><PrezzoTotale>362.00</PrezzoTotale><AliquotaIVA>22.00"
                         "</AliquotaIVA></DettaglioLinee><DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA>"
                         "<ImponibileImporto>362.00</ImponibileImporto><Imposta>79.66</Imposta></DatiRiepilogo>"
                         "</DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>\r\n");
        a.f.comando("#CMD:Aggiungi");
        // The box is ticked to show that a test package goes through the content check as well.
        a.f.controllo<QCheckBox>("chkTest")->setChecked(true);
        a.azienda.messaggi.rispondi({vbNo});
        a.f.ok();
        QCOMPARE(a.azienda.messaggi.testi(),
                 QStringList{"Sono presenti n. 1 documenti pronti per essere inseriti nel pacchetto compresso.\r\n"
                             "\r\nQuesto pacchetto non conterrà i seguenti file che dovranno necessariamente essere "
                             "firmati in quanto destinati alla PA:\r\nIT01234567897_0000C.xml\r\n"
                             "\r\nQuesto pacchetto non conterrà i seguenti documenti, che il Sistema di Interscambio "
                             "scarterebbe:\r\nLa fattura n. 13 del 15/03/2024 non può essere inviata al Sistema di "
                             "Interscambio: l'imposta di un riepilogo IVA non corrisponde al suo imponibile per "
                             "l'aliquota (corpo 1, riepilogo 1 (AliquotaIVA 22.00): Imposta 79.66, ImponibileImporto "
                             "362.00 × 22.00% = 79.64) (codice 00421)\r\n\r\nVuoi continuare?"});
    }

    // The new card's page and name; yes to the send puts the package on the server.
    void creaEInvia()
    {
        Ambiente a;
        a.f.comando("#CMD:Aggiungi");
        // The name is read before OK because the card already has it. The messages, the server and
        // the local folder must then all show this same name.
        const QString nome = a.w()->NomePacchetto();
        QVERIFY(nome.startsWith("IT01234567897_") && nome.endsWith(".ZIP"));
        QVERIFY(a.w()->Pagina().startsWith("Contenuto del file " + nome + "<BR>"));
        QVERIFY(a.w()->Pagina().contains("Il pacchetto non conterrà"));
        // The first Yes accepts the documents to pack, the second accepts sending at once. The
        // answers are used in the order of the questions, so the creation message is at index 1
        // and the transfer's at index 2.
        a.azienda.messaggi.rispondi({vbYes, vbYes});
        a.f.ok();
        // value() gives an empty string when the message never came, so the comparison fails with
        // a readable difference instead of an index out of range.
        QCOMPARE(a.azienda.messaggi.testi().value(1),
                 "File compresso " + nome +
                     " creato con successo!\r\n\r\nVuoi inviare adesso il file al Sistema di Interscambio?\r\n(è "
                     "possibile inviarlo successivamente, insieme ad altri pacchetti)");
        QCOMPARE(a.azienda.messaggi.testi().value(2), "Trasferimento file " + nome + " avvenuto con successo!");
        // An exact list: a temporary name left beside the package on the server would fail it too.
        QCOMPARE(QDir(a.remota()).entryList(QDir::Files), QStringList{nome});
        QCOMPARE(QFileInfo(a.remota() + nome).size(), QFileInfo(a.datiVersoSDI() + nome).size());
        QCOMPARE(a.conta("SELECT COUNT(*) FROM DiarioFlussiSDI WHERE Inviato"), 1);
        // isHidden() is true only when the bar itself was hidden, whereas a test on visibility
        // would also pass if just its parent were not shown.
        QVERIFY(a.f.controllo<QProgressBar>("barProgress")->isHidden());
    }

    // A short upload is never renamed and never marked sent.
    void invioCorto()
    {
        // Must come before Ambiente is built, since the server takes the flag in its member
        // initializer.
        Ambiente::troncaProssimo() = true;
        Ambiente a;
        const qint32 id = a.pacchetto("IT01234567897_00AA1.ZIP");
        a.azienda.messaggi.rispondi({vbYes});
        a.f.comando("#CMD:InviaZip");
        QCOMPARE(a.azienda.messaggi.testi().value(1),
                 "Errore nel trasferimento del file IT01234567897_00AA1.ZIP.\r\nL'invio verrà interrotto!");
        // The package gets its final name on the server only through the rename that follows a
        // complete upload, so the name's absence shows that the short copy was not accepted.
        QVERIFY(!QFile::exists(a.remota() + "IT01234567897_00AA1.ZIP"));
        QCOMPARE(a.azienda.leggiRiga("DiarioFlussiSDI", "ID = ?", {id}).value("Inviato").toBool(), false);
    }

    // Three waiting, the second's rename refused: the first sent, the others waiting, one error.
    void inviaZip()
    {
        Ambiente a;
        const qint32 p1 = a.pacchetto("IT01234567897_00AA1.ZIP");
        const qint32 p2 = a.pacchetto("IT01234567897_00AA2.ZIP");
        const qint32 p3 = a.pacchetto("IT01234567897_00AA3.ZIP");
        // A folder that already bears the second package's final name, and is not empty, stands
        // where the rename must land. The upload itself is not hindered, so the failure comes at
        // the last step.
        QDir().mkpath(a.remota() + "IT01234567897_00AA2.ZIP/occupato");
        a.azienda.messaggi.rispondi({vbYes});
        a.f.comando("#CMD:InviaZip");
        // Only the initial question and one error: no success text for the first package and no
        // attempt announced for the third.
        QCOMPARE(a.azienda.messaggi.testi(),
                 (QStringList{"Stai per inviare n. 3 file compressi.\r\nVuoi continuare?",
                              "Errore nel trasferimento del file IT01234567897_00AA2.ZIP.\r\nL'invio verrà "
                              "interrotto!"}));
        auto inviato = [&](qint32 id) {
            return a.azienda.leggiRiga("DiarioFlussiSDI", "ID = ?", {id}).value("Inviato").toBool();
        };
        // Each package is marked as soon as its own transfer succeeds, not at the end of the run.
        // That is why the interrupted run can be resumed without sending the first one again.
        QVERIFY(inviato(p1));
        QVERIFY(!inviato(p2));
        QVERIFY(!inviato(p3));
        QVERIFY(QFile::exists(a.remota() + "IT01234567897_00AA1.ZIP"));
        QVERIFY(!QFile::exists(a.remota() + "IT01234567897_00AA3.ZIP"));

        // Once the way is free the rest goes, and then nothing is left to send.
        QDir(a.remota() + "IT01234567897_00AA2.ZIP").removeRecursively();
        a.azienda.messaggi.azzera();
        a.azienda.messaggi.rispondi({vbYes});
        a.f.comando("#CMD:InviaZip");
        // Two and not three: the first package was marked sent in the interrupted run and is no
        // longer picked up.
        QCOMPARE(a.azienda.messaggi.testi().value(1), "Trasferimento n. 2 file completato con successo!");
        QCOMPARE(QDir(a.remota()).entryList(QDir::Files).size(), 3);
        // The earlier failed rename must not leave its temporary copy behind once the package has
        // gone through.
        QVERIFY(QDir(a.remota()).entryList({"*.TMP"}, QDir::Files).isEmpty());
        a.azienda.messaggi.azzera();
        a.f.comando("#CMD:InviaZip");
        QCOMPARE(a.azienda.messaggi.testi(), QStringList{"Nessun file da inviare a SDI."});
    }

    // While a send runs, the commands and OK are refused (and no second send starts).
    void unInvioAllaVolta()
    {
        Ambiente a;
        a.pacchetto("IT01234567897_00AA1.ZIP");
        a.azienda.messaggi.rispondi({vbYes});
        bool inCorso = false, annullato = false, rifiutato = false;
        // A zero timer fires the next time events are processed, which here happens inside the
        // send started below. inCorso records that it really fired during the transfer; if it had
        // not, the refusals that follow would prove nothing.
        QTimer::singleShot(0, a.w(), [&] {
            inCorso = a.w()->InvioInCorso();
            qint32 nTipo = tqFrame::Comando::Form;
            QString cComando = QStringLiteral("InviaZip");
            quint8 nScheda = 0;
            // The menu command refuses by raising its last argument, and the card's validation
            // below does the same with its second. Both are called directly because these flags
            // are not visible from a click.
            a.w()->MenuComando(nTipo, cComando, nScheda, annullato);
            DatiScheda dati;
            a.w()->SchedaValidate(dati, rifiutato, tqFrame::TuttaLaScheda);
            // The side menu's link as well: no second send starts.
            a.f.comando("#CMD:InviaZip");
        });
        a.f.comando("#CMD:InviaZip");
        QVERIFY(inCorso);
        QVERIFY(annullato);
        QVERIFY(rifiutato);
        // Three attempts are made during the send but only two notices are expected. A second send
        // would add another "Stai per inviare" question and another success text to the list.
        QCOMPARE(a.azienda.messaggi.testi(),
                 (QStringList{"Stai per inviare n. 1 file compressi.\r\nVuoi continuare?",
                              frmFECreazioneArchivioZip::AvvisoInCorso, frmFECreazioneArchivioZip::AvvisoInCorso,
                              "Trasferimento n. 1 file completato con successo!"}));
        QCOMPARE(QDir(a.remota()).entryList(QDir::Files), QStringList{"IT01234567897_00AA1.ZIP"});
    }

    // A stored package shows its page, its test box as stored and no OK.
    void pacchettoMemorizzato()
    {
        Ambiente a;
        const qint32 id = a.pacchetto("IT01234567897_00AA1.ZIP");
        // pacchetto() stores FlagTest as false, so a ticked box further down can only come from
        // this changed row.
        a.azienda.aggiorna("DiarioFlussiSDI", "FlagTest", true);
        // The window was opened by Ambiente before the row existed, so its list must be read again
        // before the record can be opened.
        a.w()->Frame()->RileggeDatabase();
        a.f.apriRecord(id);
        QVERIFY(!a.w()->NuovoPacchetto());
        // The page is exactly the Info text stored with the row, not one composed again from the
        // e-invoices now ready.
        QCOMPARE(a.w()->Pagina(), QStringLiteral("Contenuto del file IT01234567897_00AA1.ZIP"));
        QVERIFY(a.f.controllo<QTextBrowser>("www")->toPlainText().contains("IT01234567897_00AA1.ZIP"));
        QVERIFY(a.f.controllo<QCheckBox>("chkTest")->isChecked());
        QVERIFY(!a.f.controllo<QCheckBox>("chkTest")->isEnabled());
        QVERIFY(a.w()->Frame()->ButtonOK()->isHidden());
    }

    // The window's opening sets right what a killed creation left in the
    // outgoing folder; a waiting package keeps its file; a package that the
    // journal does not know (brought back from another PC) is put aside
    // whole, and the user is told once where it is.
    void aperturaRipristina()
    {
        Ambiente a;
        a.pacchetto("IT01234567897_00AA1.ZIP");
        // Two different remains: a package under its final name without a journal row, which is
        // moved and kept, and a temporary file of a creation cut short, which is deleted.
        for (const char *n : {"IT01234567897_00AA2.ZIP", "_IT01234567897_00AA3.ZIP.TMP.q1W2e3"})
            Ambiente::scrivi(a.datiVersoSDI() + n, "PK parziale");
        // The tidying belongs to the opening, and Ambiente has already opened the window once with
        // the folder still empty, so it is closed and opened again.
        a.f.chiudi();
        a.f.apri();
        QCOMPARE(QDir(a.datiVersoSDI()).entryList(QDir::Files | QDir::Hidden), QStringList{"IT01234567897_00AA1.ZIP"});
        const QString aParte = a.datiVersoSDI() + "NonRegistrati/";
        QCOMPARE(QDir(aParte).entryList(QDir::Files | QDir::Hidden), QStringList{"IT01234567897_00AA2.ZIP"});
        QCOMPARE(a.f.messaggiAvvio(),
                 QStringList{QStringLiteral("Nella cartella\r\n%1\r\nè stato trovato un file che il diario dei "
                                            "pacchetti di invio non contiene (copiato da un altro PC, da una copia "
                                            "degli archivi o da un messaggio?).\r\nNon è stato eliminato; ora si "
                                            "trova in:\r\n%2IT01234567897_00AA2.ZIP")
                                 .arg(a.datiVersoSDI(), aParte)});
        // The second opening shows that the folder of files put aside is not examined again: there
        // is no new message and the file stays where it was moved.
        a.f.chiudi();
        a.f.apri();
        QCOMPARE(a.f.messaggiAvvio(), QStringList());
        QCOMPARE(QDir(aParte).entryList(QDir::Files | QDir::Hidden), QStringList{"IT01234567897_00AA2.ZIP"});
    }

    // The deletion from the list: the question, then the e-invoices ready again and the file gone.
    void elimina()
    {
        Ambiente a;
        a.f.comando("#CMD:Aggiungi");
        a.f.controllo<QCheckBox>("chkTest")->setChecked(true);
        // Yes to the creation, then No, so that this test makes the package without transferring
        // it.
        a.azienda.messaggi.rispondi({vbYes, vbNo});
        a.f.ok();
        const qint32 id = qint32(a.conta("SELECT ID FROM DiarioFlussiSDI"));
        const QString nome = a.azienda.leggiRiga("DiarioFlussiSDI", "ID = ?", {id}).value("NomeFileZip").toString();
        // A test package is told apart by its extension, .ZIP_TEST instead of .ZIP.
        QVERIFY(nome.endsWith(".ZIP_TEST"));
        // Marked by hand, so that the deletion is tried on a package that counts as sent without
        // running a transfer.
        a.azienda.aggiorna("DiarioFlussiSDI", "Inviato", true);
        a.f.apriRecord(id);
        a.azienda.messaggi.azzera();
        a.azienda.messaggi.rispondi({vbYes});
        a.f.comando("#CMD:Elimina");
        QCOMPARE(a.azienda.messaggi.testi(),
                 QStringList{"Confermi l'eliminazione del File Compresso\r\n" + nome + "?"});
        QCOMPARE(a.azienda.messaggi.ultima().titolo, QStringLiteral("Elimina Pacchetto di Invio"));
        QCOMPARE(a.conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 0);
        // Deleting the package must also release its e-invoices; one that kept Zippato would not
        // be ready for the next package.
        QCOMPARE(a.conta("SELECT COUNT(*) FROM FattureElettroniche WHERE Zippato"), 0);
        QVERIFY(!QFile::exists(a.datiVersoSDI() + nome));
    }

    void rigaTrasferimento_data()
    {
        QTest::addColumn<qint64>("byte");
        QTest::addColumn<qint64>("massimo");
        QTest::addColumn<double>("secondi");
        QTest::addColumn<QString>("riga");
        // 900,000 of 2,000,000 bytes is 45%. Over 72 seconds that makes 12,500 bytes a second, or
        // 12.2 Kb of 1024 bytes. The 1,100,000 left are 1,074 Kb and need 88 seconds, written as 1
        // min 28 sec.
        QTest::newRow("con tempo residuo")
            << qint64(900000) << qint64(2000000) << 72.0 << "45% (12,2 Kb/Sec) 1.074 Kb, 1 min 28 sec";
        // The time left is exactly 60 seconds, and the line then leaves out the seconds instead of
        // writing 0 sec.
        QTest::newRow("minuti esatti") << qint64(1000000) << qint64(2000000) << 60.0
                                       << "50% (16,3 Kb/Sec) 977 Kb, 1 min";
        // At 4 seconds the speed is shown but no time left, although 1,536,000 bytes at 128,000 a
        // second would give 12 seconds.
        QTest::newRow("entro 5 secondi") << qint64(512000) << qint64(2048000) << 4.0 << "25% (125,0 Kb/Sec) 1.500 Kb";
        // With no time elapsed the speed has no divisor, so it is given as 0,0. The next row has
        // the opposite case: time has passed but no bytes, so the time left cannot be worked out
        // and is omitted.
        QTest::newRow("nessun tempo trascorso") << qint64(4096) << qint64(10240) << 0.0 << "40% (0,0 Kb/Sec) 6 Kb";
        QTest::newRow("nessun byte dopo 5 secondi") << qint64(0) << qint64(10240) << 9.0 << "0% (0,0 Kb/Sec) 10 Kb";
        QTest::newRow("completo") << qint64(10240) << qint64(10240) << 9.0 << "100% (1,1 Kb/Sec) 0 Kb";
        // The Kb left are rounded, not cut: 552.750 bytes are 539,8 Kb.
        QTest::newRow("Kb arrotondati") << qint64(452250) << qint64(1005000) << 3.0 << "45% (147,2 Kb/Sec) 540 Kb";
        // 1,536 bytes are left, exactly 1.5 Kb, and the half goes up to 2. In the next row 511
        // bytes are one short of half a Kb and give 0.
        QTest::newRow("mezzo Kb in su") << qint64(8704) << qint64(10240) << 1.0 << "85% (8,5 Kb/Sec) 2 Kb";
        QTest::newRow("meno di mezzo Kb") << qint64(9729) << qint64(10240) << 1.0 << "95% (9,5 Kb/Sec) 0 Kb";
        // The percentage is cut while the Kb are rounded: 9,300 of 10,240 is 90.8% and shows as
        // 90%, whereas the 940 bytes left, 0.92 Kb, show as 1 Kb.
        QTest::newRow("meno di un Kb") << qint64(9300) << qint64(10240) << 1.0 << "90% (9,1 Kb/Sec) 1 Kb";
    }
    void rigaTrasferimento()
    {
        QFETCH(qint64, byte);
        QFETCH(qint64, massimo);
        QFETCH(double, secondi);
        QFETCH(QString, riga);
        // The line depends on its three numbers alone, so these rows need neither an Ambiente nor
        // a server.
        QCOMPARE(TrasmissioneSDI::RigaTrasferimento(byte, massimo, secondi), riga);
    }
};

PROVA_MAIN(TestFrmFECreazioneArchivioZip)
} // namespace tst_frmfecreazionearchiviozip

#include "tst_frmfecreazionearchiviozip.moc"
