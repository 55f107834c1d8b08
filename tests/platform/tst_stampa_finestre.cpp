/*
 * Shows the print destination dialog and the print progress window as real widgets and works them
 * through their controls, looked up by object name. ChiediDestinazione does not return until it
 * has an answer, so its test queues the user's gestures on a timer before the call, while another
 * test puts a function in the dialog's place and takes it out again. The progress window is not
 * modal: the test keeps control and moves it on with ImpostaAvanzamento, which is also what lets
 * waiting gestures run.
 */
#include "platform/DestinazioneStampa.h"
#include "platform/frmAvanzamentoStampa.h"
#include "support/RaccoltaProve.h"

#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

namespace tst_stampa_finestre {

namespace {

// findChild looks through the whole tree below the window. A missing control ends the run through
// qFatal, so callers use the result without a null check.
template <typename T> T *Controllo(QWidget *finestra, const char *nome)
{
    T *c = finestra->findChild<T *>(QLatin1String(nome));
    if (!c)
        qFatal("Controllo %s mancante in %s", nome, qPrintable(finestra->objectName()));
    return c;
}

} // namespace

class TestStampaFinestre : public QObject
{
    Q_OBJECT

private slots:
    void destinazioneDalRisponditore();
    void destinazioneDallaFinestra_data();
    void destinazioneDallaFinestra();
    void avanzamento();
    void annullaVistoDuranteIlLavoro_data();
    void annullaVistoDuranteIlLavoro();
};

void TestStampaFinestre::destinazioneDalRisponditore()
{
    QStringList chiesti;
    ImpostaRisponditoreDestinazione([&](const QString &titolo) {
        chiesti << titolo;
        return DestinazioneStampa::Pdf;
    });
    QCOMPARE(ChiediDestinazione(nullptr, QStringLiteral("Fattura 12")), DestinazioneStampa::Pdf);
    ImpostaRisponditoreDestinazione({});
    QCOMPARE(chiesti, QStringList{QStringLiteral("Fattura 12")});
    // topLevelWidgets also counts hidden windows, so zero shows that none was even built.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestStampaFinestre::destinazioneDallaFinestra_data()
{
    QTest::addColumn<QString>("scelta"); // option clicked, "" for none
    QTest::addColumn<QString>("azione"); // "OK", "Annulla", "Invio", "Esc"
    QTest::addColumn<DestinazioneStampa>("attesa");

    QTest::newRow("OK senza scegliere: anteprima") << ""
                                                   << "OK" << DestinazioneStampa::Anteprima;
    QTest::newRow("Invio senza scegliere: anteprima") << ""
                                                      << "Invio" << DestinazioneStampa::Anteprima;
    QTest::newRow("stampante") << "optStampante"
                               << "OK" << DestinazioneStampa::Stampante;
    QTest::newRow("file PDF") << "optPdf"
                              << "OK" << DestinazioneStampa::Pdf;
    QTest::newRow("di nuovo anteprima") << "optAnteprima"
                                        << "OK" << DestinazioneStampa::Anteprima;
    // An option is picked before the dialog is left, so that Annulla as the result shows the
    // choice was dropped.
    QTest::newRow("Annulla") << "optPdf"
                             << "Annulla" << DestinazioneStampa::Annulla;
    QTest::newRow("Esc") << "optStampante"
                         << "Esc" << DestinazioneStampa::Annulla;
}

void TestStampaFinestre::destinazioneDallaFinestra()
{
    QFETCH(QString, scelta);
    QFETCH(QString, azione);
    QFETCH(DestinazioneStampa, attesa);

    QWidget proprietario;
    proprietario.show();
    bool vista = false;
    // Nothing processes events between here and ChiediDestinazione, so the zero timer fires inside
    // the dialog's own event loop, when the dialog is already the active modal window.
    QTimer::singleShot(0, this, [&] {
        QWidget *f = QApplication::activeModalWidget();
        // Another modal window is closed, so that the call waiting on it can return; vista then
        // stays false and the test fails after it.
        if (!f || f->objectName() != QLatin1String("frmDestinazioneStampa")) {
            if (f)
                f->close();
            return;
        }
        vista = true;
        QCOMPARE(f->parentWidget(), &proprietario);
        QCOMPARE(Controllo<QLabel>(f, "lblTitolo")->text(), QStringLiteral("Elenco abbonamenti"));
        QCOMPARE(Controllo<QRadioButton>(f, "optAnteprima")->text(), QStringLiteral("&Anteprima di stampa"));
        QCOMPARE(Controllo<QRadioButton>(f, "optStampante")->text(), QStringLiteral("&Stampante"));
        QCOMPARE(Controllo<QRadioButton>(f, "optPdf")->text(), QStringLiteral("File &PDF"));
        QVERIFY(Controllo<QRadioButton>(f, "optAnteprima")->isChecked());
        if (!scelta.isEmpty())
            Controllo<QRadioButton>(f, scelta.toLatin1().constData())->click();
        if (azione == QLatin1String("OK"))
            Controllo<QPushButton>(f, "cmdOK")->click();
        else if (azione == QLatin1String("Annulla"))
            Controllo<QPushButton>(f, "cmdAnnulla")->click();
        else if (azione == QLatin1String("Invio"))
            QTest::keyClick(f, Qt::Key_Return);
        else
            QTest::keyClick(f, Qt::Key_Escape);
    });
    const DestinazioneStampa scelta_ = ChiediDestinazione(&proprietario, QStringLiteral("Elenco abbonamenti"));
    // Rows that expect Annulla could match without the dialog ever being worked; vista rules that
    // out.
    QVERIFY(vista);
    QCOMPARE(scelta_, attesa);
}

void TestStampaFinestre::avanzamento()
{
    QWidget proprietario;
    proprietario.setGeometry(200, 150, 800, 600);
    proprietario.show();
    // The frame geometry used for the centring below is settled only once the owner is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&proprietario));

    frmAvanzamentoStampa f(&proprietario, QStringLiteral("Stampa fatture"));
    QVERIFY(f.isVisible());
    QVERIFY(!f.isModal());
    QCOMPARE(f.parentWidget(), &proprietario);
    QCOMPARE(Controllo<QLabel>(&f, "lblTitolo")->text(), QStringLiteral("Stampa fatture"));
    // center() works in whole pixels, hence the tolerance of 1: a width of 800 from x 200 ends at
    // 999, and (200 + 999) / 2 gives 599, not 599.5.
    QVERIFY(qAbs(f.frameGeometry().center().x() - proprietario.frameGeometry().center().x()) <= 1);
    QVERIFY(qAbs(f.frameGeometry().center().y() - proprietario.frameGeometry().center().y()) <= 1);

    // Values outside 0 to 100 are taken to the nearest end.
    const QList<QPair<int, int>> passi{{0, 0}, {35, 35}, {100, 100}, {140, 100}, {-5, 0}};
    // The last step goes from 100 back to 0, so the value may also fall.
    for (const auto &[dato, letto] : passi) {
        f.ImpostaAvanzamento(dato);
        QCOMPARE(f.LeggiAvanzamento(), letto);
        QCOMPARE(Controllo<QProgressBar>(&f, "barAvanzamento")->value(), letto);
    }
    QVERIFY(!f.Interrotta());

    // The job can still close it when it ends.
    f.close();
    // close() called by the program hides the window without counting as an interruption, unlike
    // the close from the window system in the next test.
    QVERIFY(!f.isVisible());
    QVERIFY(!f.Interrotta());
}

void TestStampaFinestre::annullaVistoDuranteIlLavoro_data()
{
    QTest::addColumn<QString>("gesto");
    QTest::newRow("Annulla") << "Annulla";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("chiusura della finestra") << "chiusura";
}

void TestStampaFinestre::annullaVistoDuranteIlLavoro()
{
    QFETCH(QString, gesto);
    QWidget proprietario;
    proprietario.show();
    frmAvanzamentoStampa f(&proprietario, QStringLiteral("Stampa"));
    auto *cmdAnnulla = Controllo<QPushButton>(&f, "cmdAnnulla");

    // The user's gesture waits in the event queue while the job works; the
    // next step of the job lets it run.
    if (gesto == QLatin1String("Annulla"))
        QMetaObject::invokeMethod(cmdAnnulla, &QPushButton::click, Qt::QueuedConnection);
    else if (gesto == QLatin1String("Esc"))
        QCoreApplication::postEvent(&f, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    else
        // As the window manager's close button: a close that comes from the window system.
        QMetaObject::invokeMethod(
            &f,
            [&f] {
                QCloseEvent chiusura;
                QSpontaneKeyEvent::setSpontaneous(&chiusura);
                // notify() is called directly because sendEvent() would clear the spontaneous
                // mark; it delivers at once, so the event can live on the stack.
                QCoreApplication::instance()->notify(&f, &chiusura);
            },
            Qt::QueuedConnection);
    // Still false: the gesture is queued and nothing has run the event queue since.
    QVERIFY(!f.Interrotta());
    f.ImpostaAvanzamento(10);
    QVERIFY(f.Interrotta());
    QVERIFY(!cmdAnnulla->isEnabled());
    // The window stays until the job ends, so that the job can tell how it ended.
    QVERIFY(f.isVisible());
}

PROVA_MAIN(TestStampaFinestre)
} // namespace tst_stampa_finestre

#include "tst_stampa_finestre.moc"
