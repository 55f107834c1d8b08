/*
 * Checks the version text, the about box and the properties window from the user's side. Apart
 * from the version text, which is computed directly, a test opens its window with
 * MainModulo::EseguiComando, finds it again by name in RegistroFinestre and then clicks, types or
 * reads labels by object name. The shell environment is built anew for each test row and also
 * records opened links and messages. Two of the about tests add a frmMain, because its enabled
 * state decides whether the box closes by itself or waits for ScaricaAbout.
 */
#include "support/AmbienteShell.h"

#include "common/Percorsi.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "shell/Avvio.h"
#include "shell/Dispatcher.h"
#include "shell/InformazioniProgramma.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmProprieta.h"
#include "support/RaccoltaProve.h"

#include <QPushButton>

#include <QtTest>

namespace tst_informazioni {

namespace md = mDittaInLinea;

class TestInformazioni : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, not just once per test function. The windows are registered here
    // because the tests open them by command name.
    void init()
    {
        m_amb = std::make_unique<AmbienteShell>();
        MainModulo::RegistraFinestreShell();
    }
    // QtTest calls this after each row even when a check failed, so no environment carries over
    // into the next row.
    void cleanup() { m_amb.reset(); }

    void versione_data();
    void versione();
    void aboutSiChiudeAlPrimoClic_data();
    void aboutSiChiudeAlPrimoClic();
    void aboutSiChiudeQuandoAltraFinestraAttiva_data();
    void aboutSiChiudeQuandoAltraFinestraAttiva();
    void aboutCollegamenti();
    void proprieta_data();
    void proprieta();

private:
    std::unique_ptr<AmbienteShell> m_amb;
};

// The last number is padded to four digits (31 becomes 0031), while the day keeps no leading zero:
// 5 March 2024 gives "5 marzo 2024".
void TestInformazioni::versione_data()
{
    QTest::addColumn<QString>("versione");
    QTest::addColumn<QDateTime>("data");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("revisione 31") << "1.2.31" << QDateTime(QDate(2024, 2, 16), QTime(10, 0))
                                  << "1.2.0031 (16 febbraio 2024)";
    QTest::newRow("revisione 34") << "1.2.34" << QDateTime(QDate(2024, 3, 5), QTime(8, 0)) << "1.2.0034 (5 marzo 2024)";
    // A default QDateTime is invalid; the expected text then drops the whole parenthesis along
    // with the space before it.
    QTest::newRow("data illeggibile") << "1.2.34" << QDateTime() << "1.2.0034";
}

void TestInformazioni::versione()
{
    QFETCH(QString, versione);
    QFETCH(QDateTime, data);
    QFETCH(QString, atteso);
    QCOMPARE(InformazioniProgramma::VersioneConData(versione, data), atteso);
}

void TestInformazioni::aboutSiChiudeAlPrimoClic_data()
{
    QTest::addColumn<bool>("principaleAbilitata");
    QTest::addColumn<bool>("tasto");
    QTest::newRow("clic, finestra principale abilitata") << true << false;
    QTest::newRow("tasto, finestra principale abilitata") << true << true;
    QTest::newRow("clic durante l'avvio") << false << false;
    QTest::newRow("tasto durante l'avvio") << false << true;
}

// One click or key is enough to dismiss the box while the main window is enabled. With the main
// window disabled the same input must leave it open, and only ScaricaAbout takes it away.
void TestInformazioni::aboutSiChiudeAlPrimoClic()
{
    QFETCH(bool, principaleAbilitata);
    QFETCH(bool, tasto);
    frmMain principale;
    principale.setEnabled(principaleAbilitata);
    MainModulo::EseguiComando(QStringLiteral("Informazioni"));
    // QPointer turns null when the widget is destroyed, so the later checks on !about prove
    // deletion and not mere hiding.
    QPointer<QWidget> about = RegistroFinestre::Aperta(QStringLiteral("frmAbout"));
    QVERIFY(about && about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("Informazioni su Velmorasti"));
    // Shown without owner.
    QVERIFY(!about->parentWidget());
    const QString versione = about->findChild<QLabel *>(QStringLiteral("etcVersione"))->text();
    // Compared only up to the opening parenthesis, since the date after it is not fixed by the
    // test. The full text is printed if the check fails.
    QVERIFY2(versione.startsWith(QStringLiteral("Versione ") +
                                 InformazioniProgramma::TestoVersione(tqVersioni::VersioneProgramma()) +
                                 QStringLiteral(" (")),
             qPrintable(versione));
    QCOMPARE(about->findChild<QLabel *>(QStringLiteral("etcLabel1"))->text(), QStringLiteral("Velmorasti"));
    // The key goes to the window itself but the click to a label inside it, so a click on a child
    // has to count as well.
    if (tasto)
        QTest::keyClick(about, Qt::Key_Space);
    else
        QTest::mouseClick(about->findChild<QLabel *>(QStringLiteral("etcLabel0")), Qt::LeftButton);
    if (principaleAbilitata) {
        // Retried while events run, because the deletion may be carried out only from the event
        // loop.
        QTRY_VERIFY(!about);
        return;
    }
    QVERIFY(about && about->isVisible());
    // The company opening closes it once the main window is enabled again.
    principale.setEnabled(true);
    principale.ScaricaAbout();
    QTRY_VERIFY(!about);
}

void TestInformazioni::aboutSiChiudeQuandoAltraFinestraAttiva_data()
{
    QTest::addColumn<bool>("principaleAbilitata");
    QTest::newRow("finestra principale abilitata") << true;
    QTest::newRow("durante l'avvio") << false;
}

// Applies the rule of the click test to losing activation: turning to another window closes the
// box, except while the main window is disabled.
void TestInformazioni::aboutSiChiudeQuandoAltraFinestraAttiva()
{
    QFETCH(bool, principaleAbilitata);
    frmMain principale;
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));
    principale.setEnabled(principaleAbilitata);
    MainModulo::EseguiComando(QStringLiteral("Informazioni"));
    QPointer<QWidget> about = RegistroFinestre::Aperta(QStringLiteral("frmAbout"));
    QVERIFY(about);
    about->activateWindow();
    // The box must really have been active first; otherwise the other window would take nothing
    // away from it and the test would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The user turns to another window.
    QWidget altra;
    altra.show();
    altra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&altra));
    if (principaleAbilitata) {
        QTRY_VERIFY(!about);
    } else {
        // Gives a wrongly requested close the chance to take effect before the box is checked to
        // be still open.
        QCoreApplication::processEvents();
        QVERIFY(about && about->isVisible());
        principale.setEnabled(true);
        principale.ScaricaAbout();
        QTRY_VERIFY(!about);
    }
}

// Both links are clicked on the same box, so the first click must not dismiss it, and it has to be
// in the registry after the second too.
void TestInformazioni::aboutCollegamenti()
{
    MainModulo::EseguiComando(QStringLiteral("Informazioni"));
    QWidget *about = RegistroFinestre::Aperta(QStringLiteral("frmAbout"));
    QTest::mouseClick(about->findChild<QLabel *>(QStringLiteral("etcTespola2")), Qt::LeftButton);
    QTest::mouseClick(about->findChild<QLabel *>(QStringLiteral("etcTespola3")), Qt::LeftButton);
    QCOMPARE(m_amb->log(), (QStringList{"ApriCollegamento(https://www.zivedirovudvarneto.it)",
                                        "ApriCollegamento(mailto:assistenza@zivedirovudvarneto.it)"}));
    QVERIFY(RegistroFinestre::Aperta(QStringLiteral("frmAbout")));
    QVERIFY(about->grab().save(QStringLiteral(VELMORASTI_BINARY_DIR "/frmAbout.png")));
}

void TestInformazioni::proprieta_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("azienda");
    QTest::newRow("nessuna azienda") << ""
                                     << ""
                                     << "** NESSUNA DITTA IN LINEA **";
    // The ampersand must reach the label text as it is, neither doubled nor dropped as a shortcut
    // marker.
    QTest::newRow("nome con &") << "0001"
                                << "Rossi & Bianchi"
                                << "0001 - Rossi & Bianchi";
}

void TestInformazioni::proprieta()
{
    QFETCH(QString, codice);
    QFETCH(QString, nome);
    QFETCH(QString, azienda);
    // Without a code no company is opened, which is what brings out the placeholder text of the
    // first row.
    if (!codice.isEmpty())
        m_amb->ApriAzienda(codice, nome);
    // The window's side-menu page, beside the program.
    QDir().mkpath(m_amb->cartelle().programma() + QStringLiteral("Menu"));
    // QFile::copy creates no folders and refuses to overwrite, so the Menu folder is made first
    // and the target must not exist yet.
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/mnuProprieta.HTM"),
                        m_amb->cartelle().programma() + QStringLiteral("Menu/mnuProprieta.HTM")));
    MainModulo::EseguiComando(QStringLiteral("Proprieta"));
    auto *w = qobject_cast<frmProprieta *>(RegistroFinestre::Aperta(QStringLiteral("frmProprieta")));
    QVERIFY(w && w->isVisible() && !w->isModal());
    QCOMPARE(w->windowTitle(), QStringLiteral("Proprietà"));
    // The frame opens its one card as a new record, with no list.
    QTRY_VERIFY(w->tqExplorerBar1()->Inizializzato());
    tqExplorerBar *f = w->tqExplorerBar1();
    QVERIFY(!f->HaElenco());
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->SchedaInput(), quint8(0));
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("corInput0"))->windowTitle(), QStringLiteral("Proprietà"));
    QVERIFY(m_amb->messaggi().isEmpty());
    // Reads a label by its index: 0 version, 1 program folder, 2 data folder, 3 company.
    const auto valore = [w](int i) { return w->findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(i))->text(); };
    QVERIFY(valore(0).startsWith(InformazioniProgramma::TestoVersione(tqVersioni::VersioneProgramma())));
    QCOMPARE(valore(1), m_amb->cartelle().programma());
    QCOMPARE(valore(2), m_amb->cartelle().dati());
    QCOMPARE(valore(3), azienda);
    QVERIFY(w->grab().save(QStringLiteral(VELMORASTI_BINARY_DIR "/frmProprieta.png")));
    // Chiudi closes it.
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    // The name must leave the registry too, which may happen only after the click has been
    // handled, hence the retry.
    QTRY_VERIFY(!RegistroFinestre::Aperta(QStringLiteral("frmProprieta")));
}

PROVA_MAIN(TestInformazioni)
} // namespace tst_informazioni

#include "tst_informazioni.moc"
