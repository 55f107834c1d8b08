// Windows stay where the user left them. A lookup list, a message or a modal
// window opened from a window belongs to that window (its parent, so the
// window system keeps it above it); when it closes, that window is the active
// one and the last one raised, never the main window behind it. A message
// shown while a window just opened is not active yet belongs to that window.
#include "support/AmbienteShell.h"
#include "support/RegistroAlzate.h"

#include "common/OrdineFinestre.h"
#include "common/tqSistema.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "shell/frmMain.h"
#include "support/RaccoltaProve.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>
#include <QtTest>

namespace tst_ordinefinestre {

namespace {

// What was seen while the modal window was open.
struct Aperta
{
    QString nome;
    QWidget *genitore = nullptr;
    QWindow *genitoreTransitorio = nullptr;
    bool attiva = false;
};

} // namespace

class TestOrdineFinestre : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modaleRestituisceLaFinestra_data();
    void modaleRestituisceLaFinestra();
    void messaggioDellaFinestraAppenaAperta();

private:
    // Opens the window the user works in, maximised over the main window, and makes it active.
    void apriFattura();
    // Closes the modal window once open, noting what it looked like.
    void chiudiQuandoAperta(Aperta &vista);

    std::unique_ptr<AmbienteShell> m_amb;
    std::unique_ptr<frmMain> m_main;
    QPointer<QWidget> m_fattura;
    QLineEdit *m_codice = nullptr;
    QLabel *m_descrizione = nullptr;
    RegistroAlzate m_registro;
    tqSistema::RisponditoreMessaggi m_risponditore;
};

void TestOrdineFinestre::init()
{
    m_amb = std::make_unique<AmbienteShell>();
    // The real message window.
    m_risponditore = tqSistema::ImpostaRisponditoreMessaggi(nullptr);
    m_main = std::make_unique<frmMain>();
    m_main->show();
    QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
    qApp->installEventFilter(&m_registro);
}

void TestOrdineFinestre::cleanup()
{
    qApp->removeEventFilter(&m_registro);
    delete m_fattura.data();
    m_main.reset();
    tqSistema::ImpostaRisponditoreMessaggi(std::move(m_risponditore));
    m_amb.reset();
}

void TestOrdineFinestre::apriFattura()
{
    // A window opened from the menu is the main window's, as the dispatcher makes it.
    m_fattura = new QWidget(m_main.get(), Qt::Window);
    m_fattura->setObjectName(QStringLiteral("frmFatturaImmediata"));
    m_codice = new QLineEdit(m_fattura);
    m_codice->setObjectName(QStringLiteral("txtNominativo"));
    m_descrizione = new QLabel(m_fattura);
    m_fattura->showMaximized();
    m_fattura->raise();
    m_fattura->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_fattura.data());
    m_codice->setFocus();
}

void TestOrdineFinestre::chiudiQuandoAperta(Aperta &vista)
{
    AmbienteShell::ChiudiModaleQuandoAperta([&vista](QWidget *m) {
        vista.nome = m->objectName();
        vista.genitore = m->parentWidget();
        vista.genitoreTransitorio = m->windowHandle() ? m->windowHandle()->transientParent() : nullptr;
        // Activation follows the showing: a busy machine may take a moment.
        vista.attiva = QTest::qWaitFor([m] { return QApplication::activeWindow() == m; }, 5000);
    });
}

void TestOrdineFinestre::modaleRestituisceLaFinestra_data()
{
    QTest::addColumn<QString>("modale");
    QTest::addColumn<QString>("nome"); // the modal window's name
    QTest::addColumn<bool>("figlia");  // made for the window it was opened from
    QTest::newRow("elenco F4") << "elenco"
                               << "frmRubrica" << true;
    QTest::newRow("messaggio") << "messaggio"
                               << "frmFinestraMessaggio" << true;
    // A modal window of the registry made for the main window, as the
    // dispatcher makes the windows of the menu.
    QTest::newRow("finestra modale") << "registro"
                                     << "frmProva" << false;
}

void TestOrdineFinestre::modaleRestituisceLaFinestra()
{
    QFETCH(QString, modale);
    QFETCH(QString, nome);
    QFETCH(bool, figlia);
    // The lookup runs its list modally, as the frame does: shown over
    // everything, waited for until it is hidden.
    MainModulo::Servizi().RicercaElenco = [](QWidget *w, qint32, QObject *, QObject *) -> qint32 {
        QEventLoop attesa;
        struct Fine : QObject
        {
            QEventLoop *ciclo = nullptr;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Hide)
                    ciclo->quit();
                return false;
            }
        } fine;
        fine.ciclo = &attesa;
        w->installEventFilter(&fine);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        attesa.exec();
        w->removeEventFilter(&fine);
        return 0;
    };
    RegistroFinestre::Registra(QStringLiteral("frmProva"),
                               [](QWidget *proprietario) { return new QDialog(proprietario); });
    apriFattura();

    Aperta vista;
    chiudiQuandoAperta(vista);
    m_registro.alzate.clear();
    if (modale == QLatin1String("elenco"))
        m_main->ElencoClienti(m_codice, m_descrizione);
    else if (modale == QLatin1String("messaggio"))
        tqSistema::Messaggio(QStringLiteral("Cliente obbligatorio!"), tqSistema::vbExclamation);
    else
        RegistroFinestre::Mostra(QStringLiteral("frmProva"), m_main.get(), true);

    QCOMPARE(vista.nome, nome);
    QVERIFY(vista.attiva);
    if (figlia) {
        QCOMPARE(vista.genitore, m_fattura.data());
        QCOMPARE(vista.genitoreTransitorio, m_fattura->windowHandle());
    }
    // Once closed, the window it came from is on top and active, not the main window.
    QVERIFY(m_fattura && m_fattura->isVisible());
    QVERIFY(!m_registro.alzate.isEmpty());
    QCOMPARE(m_registro.alzate.last(), m_fattura->objectName());
    QTRY_COMPARE(QApplication::activeWindow(), m_fattura.data());
    QCOMPARE(QApplication::focusWidget(), m_codice);
}

// A window just asked for from the menu may not be active yet when its
// start-up speaks: the message is still that window's, and gives it back.
void TestOrdineFinestre::messaggioDellaFinestraAppenaAperta()
{
    RegistroFinestre::Registra(QStringLiteral("frmFatturaImmediata"), [this](QWidget *proprietario) {
        auto *w = new QWidget(proprietario, Qt::Window);
        m_codice = new QLineEdit(w);
        m_codice->setObjectName(QStringLiteral("txtNominativo"));
        return w;
    });
    QCOMPARE(QApplication::activeWindow(), m_main.get());
    m_fattura = RegistroFinestre::Mostra(QStringLiteral("frmFatturaImmediata"), m_main.get());
    QVERIFY(m_fattura);
    Aperta vista;
    chiudiQuandoAperta(vista);
    m_registro.alzate.clear();
    tqSistema::Messaggio(QStringLiteral("Nessuna stampante installata"), tqSistema::vbInformation);
    QCOMPARE(vista.nome, QStringLiteral("frmFinestraMessaggio"));
    QCOMPARE(vista.genitore, m_fattura.data());
    QVERIFY(!m_registro.alzate.isEmpty());
    QCOMPARE(m_registro.alzate.last(), m_fattura->objectName());
    QTRY_COMPARE(QApplication::activeWindow(), m_fattura.data());
}

PROVA_MAIN(TestOrdineFinestre)
} // namespace tst_ordinefinestre

#include "tst_ordinefinestre.moc"
