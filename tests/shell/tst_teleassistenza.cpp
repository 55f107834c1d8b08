// Remote assistance and tutorials: the tool of the day (the program's clock),
// the consent that enables OK, the running session ended only after Yes and
// only the user's own, the download mode of Ctrl+F12, the location dialog's
// assistance button and the tutorial page.

#include "AmbienteAvvio.h"
#include "support/MessaggiScriptati.h"

#include "framework/tqExplorerBar.h"
#include "shell/ServiziShell.h"
#include "shell/TeleAssistenza.h"
#include "shell/frmElencoTutorial.h"
#include "shell/frmLocalizzazioneArchivi.h"
#include "shell/frmTeleAssistenza.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextEdit>

namespace tst_teleassistenza {

namespace {

// QVERIFY returns with no value, so this helper has to be void. It creates the missing parent
// folders first, because QFile::open does not create them.
void scrivi(const QString &file, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is flushed and closed when f goes out of scope, so strumento sets the permissions
    // on a finished script.
    f.write(dati);
}

// A tool that writes its working folder into segno when started.
QString strumento(const AmbienteAvvio &a, const QString &segno)
{
    const QString file = a.radice() + QStringLiteral("strumenti/assistenza.sh");
    // The script writes to a .tmp name and then renames it. The tests poll for segno and read it
    // as soon as it exists, so it has to appear with its content already complete.
    scrivi(file, QStringLiteral("#!/bin/sh\npwd > '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(segno).toUtf8());
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // With this setting the assistance command is the script, so tests that press OK run it
    // instead of the day's file.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, TeleAssistenza::ImpostazioneComando, file);
    return file;
}

// A running "TeamViewer.exe" of this user.
struct SessioneAttiva
{
    QProcess processo;
    // Copies /bin/sleep under the session's name, so the system lists a real process called
    // TeamViewer.exe that does nothing. It ends by itself after 120 seconds, well beyond the 20
    // second waits of the test that uses it.
    explicit SessioneAttiva(const AmbienteAvvio &a)
    {
        const QString programma = a.radice() + QStringLiteral("tv/TeamViewer.exe");
        QDir().mkpath(QFileInfo(programma).path());
        QFile::copy(QStringLiteral("/bin/sleep"), programma);
        QFile::setPermissions(programma, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        processo.start(programma, {QStringLiteral("120")});
        processo.waitForStarted();
    }
    // After the Yes answer the process has already ended and nothing is left to do. Otherwise it
    // is killed and waited for, so that neither a running child nor its name is left for the next
    // data row, where ProcessoAttivo would find it.
    ~SessioneAttiva()
    {
        if (processo.state() != QProcess::NotRunning) {
            processo.kill();
            processo.waitForFinished();
        }
    }
};

// The program folder with the windows' side-menu pages.
void pagine(const AmbienteAvvio &a)
{
    // The program path is set before any window is built, so that the windows look for their pages
    // in the test's own folder. QFile::copy does not overwrite, so a second call on the same
    // folder would fail the check.
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma, a.programma());
    QDir().mkpath(a.programma() + QStringLiteral("Menu"));
    for (const char *p : {"mnuTeleAssistenza.HTM", "mnuElencoTutorial.HTM"})
        QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/") + QString::fromLatin1(p),
                            a.programma() + QStringLiteral("Menu/") + QString::fromLatin1(p)));
}

// Shows the window and waits until its frame has opened the card.
template <typename F> bool avvia(F &f)
{
    // The frame gets ready through the event loop, so events are run in slices of up to 20 ms
    // until Inizializzato() is true or 10 seconds have passed. The result is false on a timeout,
    // and also when the frame is ready but Visualizza() is not 2, the value the tests expect for
    // an open card.
    f.show();
    QElapsedTimer t;
    t.start();
    while (!f.tqExplorerBar1()->Inizializzato() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return f.tqExplorerBar1()->Inizializzato() && f.tqExplorerBar1()->Visualizza() == 2;
}

// As the window system's close box: a close event to the native window.
void chiudiDallUtente(QWidget &w)
{
    // windowHandle() is null until the widget has a native window, so the window must have been
    // shown first. sendEvent delivers at once, which lets the caller check the visibility on its
    // next line.
    QCloseEvent chiusura;
    QCoreApplication::sendEvent(w.windowHandle(), &chiusura);
}

} // namespace

// Each test builds its own AmbienteAvvio and sets up settings, tool and pages before it creates
// the window. A slot ending in _data fills the table for the slot of the same name, which then
// runs once for each row.
class TestTeleAssistenza : public QObject
{
    Q_OBJECT

private slots:
    void strumentoDelGiorno_data();
    void strumentoDelGiorno();
    void consenso();
    void connetti();
    void collega();
    void sessioneAttiva_data();
    void sessioneAttiva();
    void pulsanteLocalizzazione();
    void tutorial();
    void tutorialSenzaElenco();
};

// The first two rows are the two sides of the change of tool: 9 May 2021 still gives the _it file,
// 10 May the _15 one. The 2024 row checks that a much later date keeps the second file.
void TestTeleAssistenza::strumentoDelGiorno_data()
{
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QString>("file");

    QTest::newRow("9 maggio 2021") << QDate(2021, 5, 9) << "TeamViewerQS_it.exe";
    QTest::newRow("10 maggio 2021") << QDate(2021, 5, 10) << "TeamViewerQS_15.exe";
    QTest::newRow("2024") << QDate(2024, 3, 5) << "TeamViewerQS_15.exe";
}

// Checks the choice of file in three stages: the name alone, the full path in the default and then
// in a configured folder, and a real start that takes its date from the program's clock.
void TestTeleAssistenza::strumentoDelGiorno()
{
    QFETCH(QDate, oggi);
    QFETCH(QString, file);
    AmbienteAvvio ambiente;
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma, ambiente.programma());
    QCOMPARE(TeleAssistenza::FileStrumento(oggi), file);
    QCOMPARE(TeleAssistenza::ComandoStrumento(oggi), ambiente.programma() + QStringLiteral("TeleAssistenza/") + file);
    // The folder is stored without a final slash, while the expected command has one: "tv" has to
    // become "tv/" followed by the file name.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, TeleAssistenza::ImpostazioneCartella,
                              ambiente.radice() + QStringLiteral("tv"));
    QCOMPARE(TeleAssistenza::ComandoStrumento(oggi), ambiente.radice() + QStringLiteral("tv/") + file);

    // Started on the program's clock: the day's file is looked for (and reported missing).
    Orologio::Imposta([oggi] { return QDateTime(oggi, QTime(10, 0)); });
    // Created before the start, so that the message about the missing file is collected here and
    // can be compared.
    MessaggiScriptati messaggi;
    QVERIFY(!TeleAssistenza::AvviaStrumento());
    // Comparing the whole list also proves that exactly one message was shown. The path in it
    // carries the file for oggi, so the date came from the clock set above and not from the
    // computer's.
    QCOMPARE(messaggi.testi(), QStringList{QStringLiteral("Impossibile avviare il programma di TeleAssistenza:\r\n") +
                                           ambiente.radice() + QStringLiteral("tv/") + file});
}

// Follows the consent box through its states without ever pressing OK: unmarked keeps the button
// disabled, one click enables it, a second click disables it again.
void TestTeleAssistenza::consenso()
{
    AmbienteAvvio ambiente;
    pagine(ambiente);
    MessaggiScriptati messaggi;
    frmTeleAssistenza f;
    QVERIFY(avvia(f));
    QVERIFY(!f.tqExplorerBar1()->HaElenco());
    auto *ok = f.findChild<QPushButton *>(QStringLiteral("cmdButton0"));
    auto *accetto = f.findChild<QCheckBox *>(QStringLiteral("chkAccetto"));
    // The other tests find the button by its object name, cmdButton0. This ties that name to the
    // button the frame itself treats as OK.
    QCOMPARE(ok, f.tqExplorerBar1()->ButtonOK());
    QCOMPARE(f.windowTitle(), QStringLiteral("TeleAssistenza"));
    QCOMPARE(f.findChild<QWidget *>(QStringLiteral("corInput0"))->windowTitle(), QStringLiteral("TeleAssistenza"));
    // The marked box takes the focus when the card opens.
    QCOMPARE(f.focusWidget(), accetto);
    QCOMPARE(accetto->text(), QStringLiteral("Autorizzo l'intervento di assistenza sul mio Pc"));
    QVERIFY(f.findChild<QTextEdit *>(QStringLiteral("rtfInfo"))
                ->toPlainText()
                .startsWith(QStringLiteral("A garanzia del cliente, si dichiara quanto segue:")));
    QCOMPARE(ok->text(), QStringLiteral("&Connetti"));
    QVERIFY(!ok->isEnabled());
    QTest::mouseClick(accetto, Qt::LeftButton);
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(accetto, Qt::LeftButton);
    QVERIFY(!ok->isEnabled());
    // The close box closes it all the same, asking nothing.
    chiudiDallUtente(f);
    QVERIFY(!f.isVisible());
    // A count of zero covers the whole test: neither marking the box nor closing the window showed
    // a message.
    QCOMPARE(messaggi.conteggio(), 0);
}

// The full path with no session running: consent, OK, window closed, tool started. The script's
// marker is the proof of the start, and its content is the folder the tool was started in.
void TestTeleAssistenza::connetti()
{
    AmbienteAvvio ambiente;
    const QString segno = ambiente.radice() + QStringLiteral("avviato.txt");
    const QString file = strumento(ambiente, segno);
    pagine(ambiente);
    MessaggiScriptati messaggi;
    frmTeleAssistenza f;
    QVERIFY(avvia(f));
    QTest::mouseClick(f.findChild<QCheckBox *>(QStringLiteral("chkAccetto")), Qt::LeftButton);
    QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdButton0")), Qt::LeftButton);
    QVERIFY(!f.isVisible());
    // The tool is a separate process, so its marker may appear some time after the click has
    // returned. The macro keeps running events while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(segno), 20000);
    QFile s(segno);
    QVERIFY(s.open(QIODevice::ReadOnly));
    // canonicalPath() gives the script's folder with symbolic links resolved, as the temporary
    // folder may lie behind one. trimmed() drops the newline that pwd adds.
    QCOMPARE(QString::fromUtf8(s.readAll()).trimmed(), QFileInfo(file).canonicalPath());
    QCOMPARE(messaggi.conteggio(), 0);
}

// In download mode the same consent and the same button open a web page instead of starting the
// tool. The script is still installed, so that the missing marker at the end means something.
void TestTeleAssistenza::collega()
{
    AmbienteAvvio ambiente;
    const QString segno = ambiente.radice() + QStringLiteral("avviato.txt");
    strumento(ambiente, segno);
    MainModulo::RipristinaServizi();
    QList<QUrl> aperti;
    // Replaces the service that opens links, so no browser starts and the addresses are collected.
    // Returning true reports the link as opened.
    MainModulo::Servizi().ApriCollegamento = [&aperti](const QUrl &u) {
        aperti << u;
        return true;
    };
    pagine(ambiente);
    frmTeleAssistenza f;
    QVERIFY(avvia(f));
    // The key goes to the window with Ctrl and Shift both held, once the card is open. The
    // button's new text shows that the mode has changed.
    QTest::keyClick(&f, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    auto *ok = f.findChild<QPushButton *>(QStringLiteral("cmdButton0"));
    QCOMPARE(ok->text(), QStringLiteral("&Collega"));
    QTest::mouseClick(f.findChild<QCheckBox *>(QStringLiteral("chkAccetto")), Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(aperti, QList<QUrl>{QUrl(QStringLiteral("https://www.zivedirovudvarneto.it/teleassistenza"))});
    QVERIFY(!f.isVisible());
    QVERIFY(!QFileInfo::exists(segno));
    // Puts the services back, because the replacement refers to aperti, a local variable that ends
    // with this slot.
    MainModulo::RipristinaServizi();
}

void TestTeleAssistenza::sessioneAttiva_data()
{
    QTest::addColumn<int>("risposta");
    QTest::newRow("Sì: sessione chiusa e strumento avviato") << int(tqSistema::vbYes);
    QTest::newRow("No: nulla chiuso, nulla avviato") << int(tqSistema::vbNo);
}

// Runs once for each answer with a real process in the background. It first shows that checking a
// single field asks nothing, then presses OK and compares what happened to the session, the tool
// and the window.
void TestTeleAssistenza::sessioneAttiva()
{
    QFETCH(int, risposta);
    AmbienteAvvio ambiente;
    const QString segno = ambiente.radice() + QStringLiteral("avviato.txt");
    strumento(ambiente, segno);
    SessioneAttiva sessione(ambiente);
    // The new process may take a moment to show up under its name, so the test waits for it. If OK
    // were pressed earlier, no session would be found and no question asked.
    QTRY_VERIFY(tqSistema::ProcessoAttivo(TeleAssistenza::ProcessoSessione));
    MessaggiScriptati messaggi;
    // The answer is queued before the window exists, because the question is asked while the click
    // on OK is still being handled.
    messaggi.rispondi({quint8(risposta)});

    pagine(ambiente);
    frmTeleAssistenza f;
    QVERIFY(avvia(f));
    // The check belongs to the whole card only.
    QTest::mouseClick(f.findChild<QCheckBox *>(QStringLiteral("chkAccetto")), Qt::LeftButton);
    bool annulla = false;
    f.tqExplorerBar1()->DatiValidate(annulla, 0);
    QVERIFY(!annulla);
    // No message so far also means that the queued answer is still there for the click on OK.
    QCOMPARE(messaggi.conteggio(), 0);
    // Three clicks in all: the first marked the box, this one clears it, the next marks it again.
    // The box therefore ends marked and OK is enabled.
    QTest::mouseClick(f.findChild<QCheckBox *>(QStringLiteral("chkAccetto")), Qt::LeftButton);

    QTest::mouseClick(f.findChild<QCheckBox *>(QStringLiteral("chkAccetto")), Qt::LeftButton);
    QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdButton0")), Qt::LeftButton);
    QCOMPARE(messaggi.testi(), QStringList{TeleAssistenza::DomandaSessioneAttiva()});
    QCOMPARE(messaggi.ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
    QCOMPARE(messaggi.ultima().titolo, QStringLiteral("TeleAssistenza"));
    if (risposta == tqSistema::vbYes) {
        // The ended session may already have been reaped by an event loop run meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(sessione.processo.state(), QProcess::NotRunning, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(segno), 20000);
        QVERIFY(!f.isVisible());
    } else {
        // After No, the process state and the missing marker are checked together with the window,
        // since a refusal must leave all three as they were.
        QVERIFY(f.isVisible());
        QCOMPARE(sessione.processo.state(), QProcess::Running);
        QVERIFY(!QFileInfo::exists(segno));
        // The card stays, and the user may try again.
        QCOMPARE(f.tqExplorerBar1()->Visualizza(), 2);
        QVERIFY(f.tqExplorerBar1()->ButtonOK()->isEnabled());
    }
}

// Here the tool starts straight from the button, with no consent card in between. The dialog stays
// open, so the user can go on choosing the location during the assistance.
void TestTeleAssistenza::pulsanteLocalizzazione()
{
    AmbienteAvvio ambiente;
    const QString segno = ambiente.radice() + QStringLiteral("avviato.txt");
    strumento(ambiente, segno);
    MessaggiScriptati messaggi;
    frmLocalizzazioneArchivi d;
    d.cPercorsoPrecedente = ambiente.radice() + QStringLiteral("Rete/ARCHIVI.TQ/Velmorasti/");
    d.show();
    auto *assistenza = d.findChild<QPushButton *>(QStringLiteral("cmdTeleAssistenza"));
    QVERIFY(assistenza->isVisible());
    QTest::mouseClick(assistenza, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(segno), 20000);
    QCOMPARE(messaggi.conteggio(), 0);
    QVERIFY(d.isVisible());
}

void TestTeleAssistenza::tutorial()
{
    AmbienteAvvio ambiente;
    pagine(ambiente);
    // The page is written before the window is built, so that it is there when the card loads it.
    scrivi(ambiente.programma() + QStringLiteral("Tutorial/Tutorial.htm"),
           "<html><body><h1>Tutorial</h1><a href=\"https://example.it/video1\">Primo video</a></body></html>");
    frmElencoTutorial f;
    QVERIFY(avvia(f));
    QVERIFY(!f.tqExplorerBar1()->HaElenco());
    QCOMPARE(f.windowTitle(), QStringLiteral("Elenco Tutorial On Line"));
    QVERIFY(f.findChild<QTextBrowser *>(QStringLiteral("www"))->toPlainText().contains(QStringLiteral("Primo video")));
    // OK has no use on this page and is hidden, which leaves cmdButton1 as the button that closes
    // the window and holds the focus.
    QVERIFY(!f.findChild<QPushButton *>(QStringLiteral("cmdButton0"))->isVisible());
    auto *chiudi = f.findChild<QPushButton *>(QStringLiteral("cmdButton1"));
    QCOMPARE(chiudi->text(), QStringLiteral("&Chiudi"));
    QCOMPARE(f.focusWidget(), chiudi);
    QTest::mouseClick(chiudi, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    // Esc closes it too.
    frmElencoTutorial g;
    QVERIFY(avvia(g));
    // The key is sent to the text browser and not to the window, so Esc has to work even from
    // inside the page.
    QTest::keyClick(g.findChild<QTextBrowser *>(QStringLiteral("www")), Qt::Key_Escape);
    QVERIFY(!g.isVisible());
}

// An installation without the tutorial page: the card says so, and closes as usual.
void TestTeleAssistenza::tutorialSenzaElenco()
{
    AmbienteAvvio ambiente;
    pagine(ambiente);
    // Guards the premise of the test: pagine copies only the side-menu pages, so the tutorial page
    // must not be there.
    QVERIFY(!QFileInfo::exists(ambiente.programma() + QStringLiteral("Tutorial/Tutorial.htm")));
    frmElencoTutorial f;
    QVERIFY(avvia(f));
    auto *www = f.findChild<QTextBrowser *>(QStringLiteral("www"));
    QVERIFY(www->isVisible());
    QCOMPARE(www->toPlainText(), QStringLiteral("L'elenco dei tutorial non è disponibile in questa installazione."));
    auto *chiudi = f.findChild<QPushButton *>(QStringLiteral("cmdButton1"));
    QCOMPARE(chiudi->text(), QStringLiteral("&Chiudi"));
    QTest::mouseClick(chiudi, Qt::LeftButton);
    QVERIFY(!f.isVisible());
}

PROVA_MAIN(TestTeleAssistenza)
} // namespace tst_teleassistenza

#include "tst_teleassistenza.moc"
