// F4 on an empty required field of the company-data card, offscreen, with the
// real main window and its lookup list: the list opens at once, with no
// message about the empty field; Annulla on the card does not scold either.
#include "support/AziendaCompleta.h"
#include "support/FinestraDiProva.h"

#include "common/tqGestioneAccessoMenu.h"
#include "companies/frmDatiGeneraliAzienda.h"
#include "framework/FinestreF4.h"
#include "framework/tqExplorerBar.h"
#include "shell/RegistroFinestre.h"
#include "shell/frmMain.h"
#include "support/RaccoltaProve.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace tst_elencof4 {

// The card runs beside a real frmMain and the registered lookup windows, so F4 goes through the
// same steps as in the program. A timer watches for the list and closes it, while the test
// compares the messages before and after.
class TestElencoF4 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void f4SuCampoObbligatorioVuoto_data();
    void f4SuCampoObbligatorioVuoto();

private:
    std::unique_ptr<AziendaCompleta> m_az;
    std::unique_ptr<frmMain> m_principale;
    std::unique_ptr<FinestraDiProva<frmDatiGeneraliAzienda>> m_f;
};

void TestElencoF4::init()
{
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    m_az = std::make_unique<AziendaCompleta>();
    for (const char *p :
         {"mnuDatiGeneraliAzienda.HTM", "mnuRegimeFiscaleF4.HTM", "mnuCausalePagamentoF4.HTM", "mnuTipoCassaF4.HTM"})
        m_az->pagina(QString::fromLatin1(p));
    // Each lookup window's name and factory are passed on to RegistroFinestre, where they have to
    // be before F4 is pressed.
    RegistraFinestreF4([](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        RegistroFinestre::Registra(nome, std::move(fabbrica));
    });
    m_principale = std::make_unique<frmMain>();
    m_f = std::make_unique<FinestraDiProva<frmDatiGeneraliAzienda>>(
        nullptr, FinestraDiProva<frmDatiGeneraliAzienda>::Ambiente::Condiviso);
}

// Windows go first, then the registry is emptied for the next init, and the company goes last.
void TestElencoF4::cleanup()
{
    m_f.reset();
    m_principale.reset();
    RegistroFinestre::Azzera();
    m_az.reset();
}

void TestElencoF4::f4SuCampoObbligatorioVuoto_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("elenco");
    QTest::newRow("Regime Fiscale") << "txtRegimeFiscale"
                                    << "frmRegimeFiscaleF4";
}

void TestElencoF4::f4SuCampoObbligatorioVuoto()
{
    QFETCH(QString, campo);
    QFETCH(QString, elenco);
    auto *w = m_f->crea();
    m_f->mostra();
    QVERIFY(m_f->attendiAvvio());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *t = m_f->controllo<QLineEdit>(campo);
    // The page number is the last character of the parent's object name: a name ending in "2"
    // gives page 2. It works for one digit only.
    m_f->frame()->SchedaInput(quint8(t->parentWidget()->objectName().right(1).toInt()));
    t->setFocus();
    t->clear();
    m_az->a().servizi.azzera();
    QStringList allApertura;
    bool aperto = false;
    QTimer attesa;
    // The list may run its own event loop inside keyClick, so the code after it could not close
    // it. The timer fires within that loop too.
    connect(&attesa, &QTimer::timeout, this, [&] {
        for (QWidget *l : QApplication::topLevelWidgets()) {
            if (l->objectName() != elenco || !l->isVisible())
                continue;
            auto *fr = l->findChild<tqExplorerBar *>(QStringLiteral("tqExplorerBar1"));
            // A visible list may still be starting; its button is pressed only when its frame is
            // ready.
            if (!fr || !fr->Inizializzato())
                continue;
            attesa.stop();
            aperto = true;
            // Copied before Annulla is pressed, to tell messages of the opening from those of the
            // closing.
            allApertura = m_az->a().testi();
            QTest::mouseClick(fr->ButtonANNULLA(), Qt::LeftButton);
        }
    });
    attesa.start(10);
    QTest::keyClick(t, Qt::Key_F4);
    QTRY_VERIFY(aperto);
    QCOMPARE(allApertura, QStringList());
    // Leaves time for a late message after the list has closed.
    QTest::qWait(50);
    QCOMPARE(m_az->a().testi(), QStringList());
}

PROVA_MAIN(TestElencoF4)
} // namespace tst_elencof4

#include "tst_elencof4.moc"
