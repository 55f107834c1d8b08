// The windows of the services catalogue offscreen, on a real company, with
// the real main window and its lookups: F4 on an empty required field opens
// the lookup list without a word; Annulla on a new card that nobody touched
// leaves it in one click; moving on from its empty required code to another
// field of the card says so once.
#include "support/AmbienteFinestre.h"
#include "support/AziendaServizi.h"

#include "common/tqGestioneAccessoMenu.h"
#include "database/ServiziAzienda.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "services/RegistraPrestazioni.h"
#include "shell/RegistroFinestre.h"
#include "shell/frmMain.h"
#include "support/RaccoltaProve.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace tst_uscitacampi {

class TestUscitaCampi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void f4SuCampoObbligatorioVuoto_data();
    void f4SuCampoObbligatorioVuoto();
    void schedaNuovaLasciata_data();
    void schedaNuovaLasciata();

private:
    // The window of that name, made by the folder's registration, shown on
    // a new record's card with the focus in campo.
    tqExplorerBar *schedaNuova(const QString &finestra, const QString &campo);

    std::unique_ptr<AziendaServizi> m_a;
    std::unique_ptr<frmMain> m_principale;
    std::unique_ptr<AmbienteFinestre> m_ambiente;
    QPointer<QWidget> m_w;
};

void TestUscitaCampi::init()
{
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    m_a = std::make_unique<AziendaServizi>();
    m_a->copiaPagine();
    m_a->siglaIva(QStringLiteral("22"), QStringLiteral("Iva 22%"));
    RegistroFinestre::Azzera();
    RegistraPrestazioni([](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        RegistroFinestre::Registra(nome, std::move(fabbrica));
    });
    m_principale = std::make_unique<frmMain>();
    m_ambiente = std::make_unique<AmbienteFinestre>();
    RegistroFinestreCaricate::ImpostaPrincipale(m_principale.get());
}

void TestUscitaCampi::cleanup()
{
    delete m_w;
    m_ambiente.reset();
    m_principale.reset();
    RegistroFinestre::Azzera();
    m_a.reset();
}

tqExplorerBar *TestUscitaCampi::schedaNuova(const QString &finestra, const QString &campo)
{
    m_w = RegistroFinestre::NuovaIstanza(finestra, nullptr);
    auto *f = m_w ? m_w->findChild<tqExplorerBar *>() : nullptr;
    if (!f)
        return nullptr;
    m_w->show();
    if (!QTest::qWaitFor([f] { return f->Inizializzato(); }, 10000) || !QTest::qWaitForWindowActive(m_w))
        return nullptr;
    f->HTMLMenu()->Pagina()->ImpostaTitolo(QStringLiteral("#CMD:Aggiungi"));
    if (f->Visualizza() != tqFrame::Vista::SchedaInput)
        return nullptr;
    auto *t = m_w->findChild<QLineEdit *>(campo);
    if (!t)
        return nullptr;
    t->setFocus();
    QCoreApplication::processEvents();
    m_a->messaggi.azzera();
    return f;
}

void TestUscitaCampi::f4SuCampoObbligatorioVuoto_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("elenco");
    QTest::newRow("prestazione, Sigla Iva") << "frmPrestazioni"
                                            << "txtSiglaIva"
                                            << "frmSigleIva";
}

void TestUscitaCampi::f4SuCampoObbligatorioVuoto()
{
    QFETCH(QString, finestra);
    QFETCH(QString, campo);
    QFETCH(QString, elenco);
    QVERIFY(schedaNuova(finestra, campo));
    auto *t = m_w->findChild<QLineEdit *>(campo);
    QVERIFY(t->text().isEmpty());
    // While the list shows: what was told so far; then it is closed without a choice.
    QStringList allApertura;
    bool aperto = false;
    QTimer attesa;
    connect(&attesa, &QTimer::timeout, this, [&] {
        for (QWidget *l : QApplication::topLevelWidgets()) {
            auto *fl = l->objectName() == elenco && l != m_w && l->isVisible()
                           ? l->findChild<tqExplorerBar *>(QStringLiteral("tqExplorerBar1"))
                           : nullptr;
            if (!fl || !fl->Inizializzato() || !fl->InRicerca())
                continue;
            attesa.stop();
            aperto = true;
            allApertura = m_a->messaggi.testi();
            QTest::mouseClick(fl->ButtonANNULLA(), Qt::LeftButton);
            return;
        }
    });
    attesa.start(10);
    QTest::keyClick(t, Qt::Key_F4);
    QTRY_VERIFY(aperto);
    QCOMPARE(allApertura, QStringList());
    QTest::qWait(50);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestUscitaCampi::schedaNuovaLasciata_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("campo");    // the new record's required code, checked when left
    QTest::addColumn<QString>("seguente"); // another field of the card
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("prestazione") << "frmPrestazioni"
                                 << "txtSigla"
                                 << "txtDescrizione"
                                 << "Sigla obbligatorio!";
    QTest::newRow("sigla iva") << "frmSigleIva"
                               << "txtCodice"
                               << "txtDescrizione"
                               << "Codice obbligatorio!";
    QTest::newRow("piano dei conti") << "frmPianoDeiConti"
                                     << "txtCodice"
                                     << "txtDescrizione"
                                     << "Codice obbligatorio!";
}

void TestUscitaCampi::schedaNuovaLasciata()
{
    QFETCH(QString, finestra);
    QFETCH(QString, campo);
    QFETCH(QString, seguente);
    QFETCH(QString, messaggio);

    // Annulla at once: one click leaves the card, nothing is told.
    tqExplorerBar *f = schedaNuova(finestra, campo);
    QVERIFY(f);
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
    QTest::qWait(20);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    delete m_w;

    // Moving on to another field of the card: told once, the focus back in the code.
    f = schedaNuova(finestra, campo);
    QVERIFY(f);
    auto *codice = m_w->findChild<QLineEdit *>(campo);
    QTest::mouseClick(m_w->findChild<QWidget *>(seguente), Qt::LeftButton);
    QTRY_COMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(codice));
    QTest::qWait(20);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(f->Visualizza(), tqFrame::Vista::SchedaInput);
}

PROVA_MAIN(TestUscitaCampi)
} // namespace tst_uscitacampi

#include "tst_uscitacampi.moc"
