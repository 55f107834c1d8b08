// A lookup under user accounts: a window opened through Ricerca from another
// window hands a row back whenever the user may use the window that asked
// for it, whatever the lookup window's own rights; editing inside the lookup
// still needs the lookup window's own rights.
//
// The user may issue invoices (the calling window, opened from the main
// menu) and only view customers (the lookup window's own command key).
#include "SchedaDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/tqGestioneAccessoMenu.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqMinimize.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace tst_ricerca_diritti {

using SchedaDiProva::Host;

namespace {

// Runs azione once the lookup window's frame has started (inside Ricerca's modal wait).
void quandoAvviata(Host *h, std::function<void()> azione)
{
    // A lookup that does not end on its own is hidden, so that the test fails instead of waiting.
    QTimer::singleShot(10000, h, [h] { h->hide(); });
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, h, azione] {
        if (!h->frame->Inizializzato() || !h->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        azione();
    });
    timer->start();
}

} // namespace

class TestRicercaDiritti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sceltaConIDirittiDelChiamante_data();
    void sceltaConIDirittiDelChiamante();

private:
    std::unique_ptr<CartellaFrame> m_cartella;
    std::unique_ptr<AmbienteFinto> m_ambiente;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

void TestRicercaDiritti::init()
{
    m_cartella = std::make_unique<CartellaFrame>();
    QVERIFY(m_cartella->valida());
    m_ambiente = std::make_unique<AmbienteFinto>();
    m_ambiente->account = true;
    m_messaggi = std::make_unique<MessaggiScriptati>();
    // The customers (the lookup) and the invoices (the calling window) have the same shape here.
    m_cartella->scriviPagina(QStringLiteral("mnuProvaScheda.HTM"), SchedaDiProva::Dichiarazioni(),
                             SchedaDiProva::Corpo());
    m_cartella->scriviPagina(QStringLiteral("mnuFatturaProva.HTM"), SchedaDiProva::Dichiarazioni(),
                             SchedaDiProva::Corpo());
    m_cartella->aggiungiCliente(10, QStringLiteral("Alfa srl"));
    m_cartella->aggiungiCliente(20, QStringLiteral("Beta spa"));
    tqMinimize::AzzeraRipristino();
}

void TestRicercaDiritti::cleanup()
{
    tqAmbiente::ImpostaDirittiChiave(nullptr);
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    m_messaggi.reset();
    m_ambiente.reset();
    m_cartella.reset();
}

void TestRicercaDiritti::sceltaConIDirittiDelChiamante_data()
{
    QTest::addColumn<QString>("gesto"); // OK, Invio, doppio clic
    QTest::addColumn<bool>("daMenu");   // the calling window was opened from the main menu
    QTest::addColumn<QString>("dirittiFatture");
    QTest::addColumn<bool>("scelta");
    // Issuing invoices: the customer chosen goes back, however it is chosen.
    QTest::newRow("fatture: OK") << "OK" << true << "11110000" << true;
    QTest::newRow("fatture: Invio") << "Invio" << true << "11110000" << true;
    QTest::newRow("fatture: doppio clic") << "doppio clic" << true << "11110000" << true;
    // Viewing invoices only is still using the window.
    QTest::newRow("fatture in sola visualizzazione: Invio") << "Invio" << true << "10000000" << true;
    // The calling window, opened from another window, is not enabled for the user: no choice.
    QTest::newRow("chiamante non abilitata: OK") << "OK" << false << "00000000" << false;
    QTest::newRow("chiamante non abilitata: Invio") << "Invio" << false << "00000000" << false;
    QTest::newRow("chiamante non abilitata: doppio clic") << "doppio clic" << false << "00000000" << false;
}

void TestRicercaDiritti::sceltaConIDirittiDelChiamante()
{
    QFETCH(QString, gesto);
    QFETCH(bool, daMenu);
    QFETCH(QString, dirittiFatture);
    QFETCH(bool, scelta);

    // The rights of each window's own command key; customers: view only.
    tqAmbiente::ImpostaDirittiChiave([&](const QString &chiave) -> std::optional<QString> {
        if (chiave == QLatin1String("ProvaScheda"))
            return QStringLiteral("10000000");
        if (chiave == QLatin1String("FatturaProva"))
            return dirittiFatture;
        return QString();
    });
    // The invoices, from the main menu (their rights in force) or from another window.
    tqGestioneAccessoMenu::ImpostaDirittiComando(daMenu ? dirittiFatture : QStringLiteral("11110000"));
    if (!daMenu)
        m_ambiente->finestreCaricate(3);
    Host::Opzioni fatture;
    fatture.nome = QStringLiteral("frmFatturaProva");
    fatture.database = m_cartella->database();
    Host chiamante(fatture);
    chiamante.show();
    QVERIFY(chiamante.attendiAvvio());
    auto *txtCliente = new QLineEdit(QStringLiteral("20"), chiamante.corInput0);
    auto *lblCliente = new QLabel(chiamante.corInput0);

    // The customers, as the lookup of the invoice's customer field.
    Host::Opzioni clienti;
    clienti.database = m_cartella->database();
    auto *h = new Host(clienti);
    h->setAttribute(Qt::WA_DeleteOnClose);
    bool rimasta = false;
    bool okAbilitato = false;
    QList<bool> dirittiPropri;
    int visualizzaDopoIns = 0;
    QStringList messaggiIns;
    quandoAvviata(h, [&] {
        tqExplorerBar *f = h->frame;
        okAbilitato = f->ButtonOK()->isEnabled();
        dirittiPropri = {f->DirittoAggiungi(), f->DirittoModifica(), f->DirittoElimina()};
        // Adding a customer needs the customers' own add right.
        QTest::keyClick(h->dbgElenco, Qt::Key_Insert);
        visualizzaDopoIns = f->Visualizza();
        messaggiIns = m_messaggi->testi();
        if (gesto == QLatin1String("OK")) {
            QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
        } else if (gesto == QLatin1String("Invio")) {
            QTest::keyClick(h->dbgElenco, Qt::Key_Return);
        } else {
            const QPoint punto = h->dbgElenco->visualRect(h->dbgElenco->currentIndex()).center();
            QTest::mouseClick(h->dbgElenco->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(h->dbgElenco->viewport(), Qt::LeftButton, {}, punto);
        }
        // Without a choice the lookup stays: it is closed without one.
        rimasta = h->isVisible();
        if (rimasta)
            QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    });
    const qint32 id = h->frame->Ricerca(2, txtCliente, lblCliente);

    QCOMPARE(okAbilitato, scelta);
    QCOMPARE(rimasta, !scelta);
    QCOMPARE(id != 0, scelta);
    QCOMPARE(txtCliente->text(), QStringLiteral("20"));
    QCOMPARE(lblCliente->text(), scelta ? QStringLiteral("Beta spa") : QString());
    // The lookup's own rights stay those of the customers.
    QCOMPARE(dirittiPropri, QList<bool>({false, false, false}));
    QCOMPARE(visualizzaDopoIns, 3);
    QCOMPARE(messaggiIns.size(), 1);
}

PROVA_MAIN(TestRicercaDiritti)
} // namespace tst_ricerca_diritti

#include "tst_ricerca_diritti.moc"
