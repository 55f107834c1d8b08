// A field checked when left (ControllaAllUscita), offscreen, over a test
// window on a real SQLite database: the check runs when the user moves on to
// another field of the window, never when the focus goes into the frame (OK,
// Annulla), to a lookup list opened with F4, to another window or out of the
// program; Annulla on a new card that nobody touched leaves it at once. And a
// print without a printer tells so once, not at every print.
#include "SchedaDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/tqComandi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqMinimize.h"
#include "support/RaccoltaProve.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace tst_uscita_campo {

using SchedaDiProva::Host;

namespace {

const QString CodiceObbligatorio = QStringLiteral("Codice obbligatorio!");

// Where the focus goes from the refused field.
enum class Verso {
    AltroCampo,       // Tab to the next field of the card
    CampoCliccato,    // a click on another field of the card
    Annulla,          // a click on the frame's Annulla
    Conferma,         // a click on the frame's OK
    MenuLaterale,     // Tab from the card's last field on to the side menu
    ElencoF4,         // F4: the lookup list opens (and is closed without a choice)
    AltraFinestra,    // another window of the program takes the focus
    FuoriDalProgramma // the program loses the focus
};

} // namespace

class TestUscitaCampo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void campoLasciato_data();
    void campoLasciato();
    void annullaSuSchedaNuova();
    void ritornoDopoElencoF4();
    void stampanteMancanteDettaUnaVolta();

private:
    std::unique_ptr<Host> apri(Host::Opzioni o = {});
    void comando(Host &h, const QString &titolo) { h.frame->HTMLMenu()->Pagina()->ImpostaTitolo(titolo); }
    // A new record's card, its code required and checked when left, the
    // focus in the code.
    std::unique_ptr<Host> schedaNuova();
    // F4 in the code: a lookup window (a second test window) opens with the
    // frame's Ricerca; while it shows, the messages told so far are kept in
    // m_messaggiAllApertura, then it is closed without a choice.
    void legaElencoF4(Host &h);

    std::unique_ptr<CartellaFrame> m_cartella;
    std::unique_ptr<AmbienteFinto> m_ambiente;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    QStringList m_messaggiAllApertura;
    int m_elenchiAperti = 0;
};

void TestUscitaCampo::init()
{
    m_cartella = std::make_unique<CartellaFrame>();
    QVERIFY(m_cartella->valida());
    m_ambiente = std::make_unique<AmbienteFinto>();
    m_messaggi = std::make_unique<MessaggiScriptati>();
    m_cartella->scriviPagina(QStringLiteral("mnuProvaScheda.HTM"), SchedaDiProva::Dichiarazioni(),
                             SchedaDiProva::Corpo());
    m_cartella->scriviPagina(QStringLiteral("mnuProvaElenco.HTM"), SchedaDiProva::Dichiarazioni(),
                             SchedaDiProva::Corpo());
    m_cartella->aggiungiCliente(10, QStringLiteral("Alfa srl"));
    m_cartella->aggiungiCliente(20, QStringLiteral("Beta spa"));
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    tqMinimize::AzzeraRipristino();
    tqExplorerBar::AzzeraAvvisoStampante();
    m_messaggiAllApertura.clear();
    m_elenchiAperti = 0;
}

void TestUscitaCampo::cleanup()
{
    tqMinimize::EliminaIconeForm();
    tqExplorerBar::AzzeraAvvisoStampante();
    m_messaggi.reset();
    m_ambiente.reset();
    m_cartella.reset();
}

std::unique_ptr<Host> TestUscitaCampo::apri(Host::Opzioni o)
{
    o.database = m_cartella->database();
    auto h = std::make_unique<Host>(o);
    h->show();
    if (!h->attendiAvvio())
        qWarning() << "avvio non concluso" << m_messaggi->testi();
    if (!QTest::qWaitForWindowActive(h.get()))
        qWarning() << "finestra non attiva";
    h->eventi.clear();
    return h;
}

std::unique_ptr<Host> TestUscitaCampo::schedaNuova()
{
    Host::Opzioni o;
    o.controllaAllUscita = true;
    auto h = apri(o);
    h->frame->aDati(0).Obbligatorio(true);
    legaElencoF4(*h);
    comando(*h, QStringLiteral("#CMD:Aggiungi"));
    if (h->frame->Visualizza() != tqFrame::Vista::SchedaInput)
        qWarning() << "scheda nuova non aperta";
    h->txtCodice->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    h->eventi.clear();
    m_messaggi->azzera();
    return h;
}

void TestUscitaCampo::legaElencoF4(Host &h)
{
    QPointer<QLineEdit> codice(h.txtCodice);
    const QString database = m_cartella->database();
    h.frame->aDati(0).LegaElencoF4([this, codice, database](QWidget *, QWidget *) {
        ++m_elenchiAperti;
        Host::Opzioni o;
        o.nome = QStringLiteral("frmProvaElenco");
        o.database = database;
        o.schedaStampa = false;
        auto *elenco = new Host(o);
        // While the list shows: what was told so far, then Chiudi.
        auto *attesa = new QTimer(elenco);
        QObject::connect(attesa, &QTimer::timeout, elenco, [this, elenco, attesa] {
            if (!elenco->isVisible() || !elenco->frame->Inizializzato())
                return;
            attesa->stop();
            m_messaggiAllApertura = m_messaggi->testi();
            QTest::mouseClick(elenco->frame->ButtonANNULLA(), Qt::LeftButton);
        });
        attesa->start(10);
        elenco->frame->Ricerca(1, codice.data(), nullptr);
        delete elenco;
    });
}

void TestUscitaCampo::campoLasciato_data()
{
    QTest::addColumn<Verso>("verso");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<int>("visualizza"); // the view afterwards
    QTest::addColumn<bool>("fuocoNelCampo");

    const QStringList detto{CodiceObbligatorio};
    QTest::newRow("Tab al campo seguente: detto una volta") << Verso::AltroCampo << detto << 2 << true;
    QTest::newRow("clic su un altro campo: detto una volta") << Verso::CampoCliccato << detto << 2 << true;
    QTest::newRow("Annulla: nulla, la scheda si lascia") << Verso::Annulla << QStringList() << 3 << false;
    QTest::newRow("OK: detto una volta dal controllo della scheda") << Verso::Conferma << detto << 2 << true;
    QTest::newRow("menu laterale: nulla") << Verso::MenuLaterale << QStringList() << 2 << false;
    QTest::newRow("F4: l'elenco si apre senza messaggi") << Verso::ElencoF4 << QStringList() << 2 << true;
    QTest::newRow("un'altra finestra: nulla") << Verso::AltraFinestra << QStringList() << 2 << true;
    QTest::newRow("il programma perde il fuoco: nulla") << Verso::FuoriDalProgramma << QStringList() << 2 << true;
}

void TestUscitaCampo::campoLasciato()
{
    QFETCH(Verso, verso);
    QFETCH(QStringList, messaggi);
    QFETCH(int, visualizza);
    QFETCH(bool, fuocoNelCampo);

    auto h = schedaNuova();
    tqExplorerBar *f = h->frame;
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->txtCodice));
    QWidget altra;
    switch (verso) {
    case Verso::AltroCampo:
        QTest::keyClick(h->txtCodice, Qt::Key_Tab);
        break;
    case Verso::CampoCliccato:
        QTest::mouseClick(h->txtRagioneSociale, Qt::LeftButton);
        break;
    case Verso::Annulla:
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
        break;
    case Verso::Conferma:
        QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
        break;
    case Verso::MenuLaterale:
        f->HTMLMenu()->setFocus(Qt::TabFocusReason);
        QVERIFY(f->HTMLMenu()->hasFocus());
        break;
    case Verso::ElencoF4:
        QTest::keyClick(h->txtCodice, Qt::Key_F4);
        QCOMPARE(m_elenchiAperti, 1);
        QCOMPARE(m_messaggiAllApertura, QStringList());
        // Closed without a choice: back on the card, the field has the focus again.
        QApplication::setActiveWindow(h.get());
        break;
    case Verso::AltraFinestra: {
        altra.setWindowTitle(QStringLiteral("Altra finestra"));
        auto *testo = new QLineEdit(&altra);
        altra.show();
        altra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&altra));
        testo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(testo));
        QTest::qWait(20);
        QCOMPARE(m_messaggi->testi(), QStringList());
        // Back to the card: the field has the focus again, and nothing is told.
        h->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.get()));
        break;
    }
    case Verso::FuoriDalProgramma:
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!QApplication::focusWidget());
        QTest::qWait(20);
        QCOMPARE(m_messaggi->testi(), QStringList());
        QApplication::setActiveWindow(h.get());
        break;
    }
    // Whatever was to be told has been told (the check runs once the focus has settled).
    QTest::qWait(20);
    QCOMPARE(m_messaggi->testi(), messaggi);
    QCOMPARE(f->Visualizza(), visualizza);
    if (fuocoNelCampo)
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->txtCodice));
    QVERIFY(!h->eventi.contains(QStringLiteral("SchedaConferma(0,AGGIUNGI)")));
}

// Annulla on a new card that nobody touched, its required code field checked
// when left holding the focus: one click leaves it, with nothing told; so
// does Esc.
void TestUscitaCampo::annullaSuSchedaNuova()
{
    auto h = schedaNuova();
    tqExplorerBar *f = h->frame;
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaModificata(0)"), QStringLiteral("SchedaAnnulla(0,0)"),
                                     QStringLiteral("SchedaVisualizza(3,255)")}));
    QTest::qWait(20);
    QCOMPARE(m_messaggi->testi(), QStringList());

    // A code typed and Annulla: the question to save, and No leaves it.
    comando(*h, QStringLiteral("#CMD:Aggiungi"));
    h->txtCodice->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(h->txtCodice, QStringLiteral("0"));
    h->txtCodice->clear();
    m_messaggi->azzera();
    m_messaggi->rispondi({tqSistema::vbNo});
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    QCOMPARE(m_messaggi->testi(),
             QStringList{QStringLiteral("Alcuni dati sono stati modificati. Salvare le modifiche prima di chiudere?")});
    QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
}

// A choice in the lookup list: the code is written and the focus moves on as
// Tab does; the field, now filled, passes without a word.
void TestUscitaCampo::ritornoDopoElencoF4()
{
    auto h = schedaNuova();
    QPointer<QLineEdit> codice(h->txtCodice);
    const QString database = m_cartella->database();
    h->frame->aDati(0).LegaElencoF4([this, codice, database](QWidget *, QWidget *) {
        Host::Opzioni o;
        o.nome = QStringLiteral("frmProvaElenco");
        o.database = database;
        o.schedaStampa = false;
        auto *elenco = new Host(o);
        auto *attesa = new QTimer(elenco);
        QObject::connect(attesa, &QTimer::timeout, elenco, [this, elenco, attesa] {
            if (!elenco->isVisible() || !elenco->frame->Inizializzato())
                return;
            attesa->stop();
            m_messaggiAllApertura = m_messaggi->testi();
            QVERIFY(elenco->frame->PosizionaRecord(1));
            QTest::mouseClick(elenco->frame->ButtonOK(), Qt::LeftButton);
        });
        attesa->start(10);
        elenco->frame->Ricerca(2, codice.data(), nullptr);
        delete elenco;
    });
    QTest::keyClick(h->txtCodice, Qt::Key_F4);
    QCOMPARE(m_messaggiAllApertura, QStringList());
    QCOMPARE(h->txtCodice->text(), QStringLiteral("10"));
    QTest::qWait(20);
    QCOMPARE(m_messaggi->testi(), QStringList());
    QCOMPARE(h->frame->Visualizza(), tqFrame::Vista::SchedaInput);
}

// No printer: the first print tells so, the next prints (another print card,
// a print without card) do not; the host prints every time.
void TestUscitaCampo::stampanteMancanteDettaUnaVolta()
{
    m_ambiente->stampante = false;
    auto h = apri();
    int stampe = 0;
    h->suStampa = [&stampe](quint8) { ++stampe; };
    for (int volta = 0; volta < 3; ++volta) {
        comando(*h, QStringLiteral("#CMD:Stampa1"));
        QCOMPARE(h->frame->Visualizza(), tqFrame::Vista::SchedaStampa);
        QTest::mouseClick(h->frame->ButtonOK(), Qt::LeftButton);
    }
    QCOMPARE(stampe, 3);
    QCOMPARE(m_messaggi->conteggio(), 1);
    QVERIFY(m_messaggi->ultima().testo.startsWith(QStringLiteral("Nessuna stampante installata")));
    h.reset();

    // Another window of the same session: not told again.
    Host::Opzioni o;
    o.schedaStampa = false;
    auto senzaScheda = apri(o);
    senzaScheda->suStampa = [&stampe](quint8) { ++stampe; };
    QTest::keyClick(senzaScheda->dbgElenco, Qt::Key_F8);
    QCOMPARE(stampe, 4);
    QCOMPARE(m_messaggi->conteggio(), 1);
}

PROVA_MAIN(TestUscitaCampo)
} // namespace tst_uscita_campo

#include "tst_uscita_campo.moc"
