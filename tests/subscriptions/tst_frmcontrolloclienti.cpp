// The zero-price warning, offscreen: what it shows, the focus on "&No", and
// the answer of each way of closing it (only "&Sì" says Yes).
#include "subscriptions/frmControlloClienti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_frmcontrolloclienti {

namespace {

// The lines end in CR LF, the last one included, which is why aspetto() expects a third, empty
// entry after splitting the shown text.
const QString Elenco = QStringLiteral("7 - Rossi Srl\r\n12 - Bianchi Spa\r\n");

// Looks the control up by object name and type through the whole child tree. The result is null
// when no child matches, and the callers dereference it directly, so the names here must match
// those set by the window.
template <class T> T *controllo(QWidget *finestra, const char *nome)
{
    return finestra->findChild<T *>(QString::fromLatin1(nome));
}

// Runs azione on the warning once it is the active modal window.
void quandoAperta(std::function<void(QDialog *)> azione)
{
    // Must be called before the modal call: Chiedi does not return until the window is answered,
    // so the timer fires from inside its event loop.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, azione] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Being visible is not enough: the actions send keys to QApplication::focusWidget(), which
        // is null until a window of the application is active.
        if (!d || !d->isVisible() || !d->isActiveWindow())
            return;
        // Stopped before azione runs, so that events processed during the action cannot start it a
        // second time. The deletion is deferred because this code runs inside the timer's own
        // signal, and deleting the timer here would destroy the running lambda.
        timer->stop();
        timer->deleteLater();
        azione(d);
    });
    timer->start();
}

} // namespace

class TestFrmControlloClienti : public QObject
{
    Q_OBJECT

private slots:
    void aspetto();
    void risposte_data();
    void risposte();
    void risponditore();
};

void TestFrmControlloClienti::aspetto()
{
    QWidget proprietario;
    proprietario.show();
    frmControlloClienti f(Elenco, &proprietario);
    f.show();
    // The focus check further down needs an active window; without this wait focusWidget() could
    // still be null.
    QVERIFY(QTest::qWaitForWindowActive(&f));

    QCOMPARE(f.windowTitle(), QStringLiteral("Avvertenza"));
    QVERIFY(f.windowFlags() & Qt::Tool);
    QVERIFY(!(f.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(f.palette().color(QPalette::Window), QColor(Qt::white));
    auto *etcLabel = controllo<QLabel>(&f, "etcLabel");
    QCOMPARE(etcLabel->text(),
             QStringLiteral("Sono stati rilevati addebiti con importi a zero sui seguenti nominativi:"));
    QVERIFY(etcLabel->font().bold());
    // The mask leaves the vertical part of the alignment out of the comparison.
    QCOMPARE(etcLabel->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    auto *etcContinua = controllo<QLabel>(&f, "etcContinua");
    QCOMPARE(etcContinua->text(), QStringLiteral("Vuoi continuare?"));
    QVERIFY(etcContinua->font().bold());
    auto *txtClienti = controllo<QPlainTextEdit>(&f, "txtClienti");
    QVERIFY(txtClienti->isReadOnly());
    QCOMPARE(txtClienti->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The text edit gives its line breaks back as a bare LF, whatever the text it was given used.
    QCOMPARE(txtClienti->toPlainText().split(QLatin1Char('\n')),
             QStringList({QStringLiteral("7 - Rossi Srl"), QStringLiteral("12 - Bianchi Spa"), QString()}));
    QCOMPARE(controllo<QPushButton>(&f, "cmdSi")->text(), QStringLiteral("&Sì"));
    QCOMPARE(controllo<QPushButton>(&f, "cmdNo")->text(), QStringLiteral("&No"));
    // The focus starts on No, so that Enter answers No.
    QCOMPARE(QApplication::focusWidget(), controllo<QPushButton>(&f, "cmdNo"));
    // Before any answer the result already stands at No.
    QVERIFY(!f.lClienteSiNo);
}

void TestFrmControlloClienti::risposte_data()
{
    // The keyword in azione selects the branch taken in risposte(); si is the value Chiedi must
    // return for it.
    QTest::addColumn<QString>("azione");
    QTest::addColumn<bool>("si");

    QTest::newRow("Invio") << QStringLiteral("invio") << false;
    QTest::newRow("Invio nell'elenco") << QStringLiteral("invio elenco") << false;
    QTest::newRow("Esc") << QStringLiteral("esc") << false;
    QTest::newRow("Esc nell'elenco") << QStringLiteral("esc elenco") << false;
    QTest::newRow("Esc su Sì") << QStringLiteral("esc si") << false;
    QTest::newRow("chiusura della finestra") << QStringLiteral("chiudi") << false;
    QTest::newRow("clic su No") << QStringLiteral("clic no") << false;
    QTest::newRow("clic su Sì") << QStringLiteral("clic si") << true;
    QTest::newRow("Invio su Sì") << QStringLiteral("invio si") << true;
    QTest::newRow("Spazio su Sì") << QStringLiteral("spazio si") << true;
}

// The action is prepared first and Chiedi called after it. The lambda captures the locals by
// reference, which holds because it runs while Chiedi is still on the stack.
void TestFrmControlloClienti::risposte()
{
    QFETCH(QString, azione);
    QFETCH(bool, si);

    QWidget proprietario;
    proprietario.show();
    QString mostrato;
    bool chiusa = false;
    quandoAperta([&](QDialog *d) {
        // Read before the action, while the window is certainly still open.
        mostrato = controllo<QPlainTextEdit>(d, "txtClienti")->toPlainText();
        auto *cmdSi = controllo<QPushButton>(d, "cmdSi");
        auto *cmdNo = controllo<QPushButton>(d, "cmdNo");
        if (azione == QLatin1String("invio"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (azione == QLatin1String("invio elenco"))
            QTest::keyClick(controllo<QPlainTextEdit>(d, "txtClienti"), Qt::Key_Return);
        else if (azione == QLatin1String("esc"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (azione == QLatin1String("esc elenco"))
            QTest::keyClick(controllo<QPlainTextEdit>(d, "txtClienti"), Qt::Key_Escape);
        else if (azione == QLatin1String("esc si")) {
            // Moves the focus off No, to prove that Esc answers No even from the Yes button.
            cmdSi->setFocus();
            QTest::keyClick(cmdSi, Qt::Key_Escape);
        } else if (azione == QLatin1String("chiudi"))
            d->close();
        else if (azione == QLatin1String("clic no"))
            QTest::mouseClick(cmdNo, Qt::LeftButton);
        else if (azione == QLatin1String("clic si"))
            QTest::mouseClick(cmdSi, Qt::LeftButton);
        else if (azione == QLatin1String("invio si")) {
            cmdSi->setFocus();
            QTest::keyClick(cmdSi, Qt::Key_Return);
        } else if (azione == QLatin1String("spazio si")) {
            cmdSi->setFocus();
            QTest::keyClick(cmdSi, Qt::Key_Space);
        }
        // Taken right after the action, so the test also proves that the key or click itself
        // closed the window.
        chiusa = !d->isVisible();
    });
    const bool risposta = frmControlloClienti::Chiedi(&proprietario, Elenco);

    QVERIFY(chiusa);
    QCOMPARE(risposta, si);
    QVERIFY(mostrato.startsWith(QStringLiteral("7 - Rossi Srl\n")));
}

void TestFrmControlloClienti::risponditore()
{
    QStringList chiesti;
    // With a responder set, Chiedi passes it the list and returns its answer instead of opening
    // the window, so a null owner will do. The previous responder is kept to be put back at the
    // end.
    const auto precedente = frmControlloClienti::ImpostaRisponditore([&](const QString &elenco) {
        chiesti << elenco;
        return true;
    });
    QVERIFY(frmControlloClienti::Chiedi(nullptr, Elenco));
    // The responder gets the list as it was passed, CR LF included, and is asked once.
    QCOMPARE(chiesti, QStringList({Elenco}));
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget()); // nothing was shown
    frmControlloClienti::ImpostaRisponditore(precedente);
}

PROVA_MAIN(TestFrmControlloClienti)
} // namespace tst_frmcontrolloclienti

#include "tst_frmcontrolloclienti.moc"
