// The frame's buttons, images, keys and window hooks over a test window,
// offscreen, driven with QTest clicks and key clicks: the list's keys, the
// card keys, Esc and its grid guard, OK while an OK runs, the window's
// closing and unloading, the registry of loaded windows, the modal lookup
// Ricerca, and the addresses that a side-menu link may open.
#include "SchedaDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/TQInternalButton.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqMinimize.h"
#include "framework/tqModelloElenco.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

namespace tst_scheda_finestra {

using SchedaDiProva::Host;
using namespace tqGestioneTabelle;

namespace {

const QString Domanda = QStringLiteral("Alcuni dati sono stati modificati. Salvare le modifiche prima di chiudere?");

QString nomeCorrente(const tqExplorerBar *f)
{
    auto *rs = f->ModelloElenco()->Dati();
    const int p = rs ? rs->Posizione() : -1;
    if (!rs || p < 0 || p >= rs->RecordCount())
        return QStringLiteral("<nessuna>");
    return rs->Valore(p, rs->IndiceCampo(QStringLiteral("RagioneSociale"))).toString();
}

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

class TestSchedaFinestra : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pulsantiEImmagini();
    void tastiDellElenco();
    void inserisciEliminaConLaStriscia();
    void tastiDellaScheda();
    void tastiFunzione();
    void tastoEsc();
    void escDaOgniControllo_data();
    void escDaOgniControllo();
    void rigaFermaSottoLeSchede_data();
    void rigaFermaSottoLeSchede();
    void comandoRipetuto();
    void chiusuraDellaFinestra_data();
    void chiusuraDellaFinestra();
    void registroFinestre();
    void ricerca_data();
    void ricerca();
    void ricercaPerNome();
    void indirizziConsentiti_data();
    void indirizziConsentiti();

private:
    std::unique_ptr<Host> apri(Host::Opzioni o = {});
    void comando(Host &h, const QString &titolo) { h.frame->HTMLMenu()->Pagina()->ImpostaTitolo(titolo); }

    std::unique_ptr<CartellaFrame> m_cartella;
    std::unique_ptr<AmbienteFinto> m_ambiente;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    QHash<QString, int> m_id;
};

void TestSchedaFinestra::init()
{
    m_cartella = std::make_unique<CartellaFrame>();
    QVERIFY(m_cartella->valida());
    m_ambiente = std::make_unique<AmbienteFinto>();
    m_messaggi = std::make_unique<MessaggiScriptati>();
    m_cartella->scriviPagina(QStringLiteral("mnuProvaScheda.HTM"), SchedaDiProva::Dichiarazioni(),
                             SchedaDiProva::Corpo());
    m_id.clear();
    const QList<QPair<int, QString>> clienti = {{10, QStringLiteral("Alfa srl")},
                                                {20, QStringLiteral("Beta spa")},
                                                {30, QStringLiteral("Gamma snc")},
                                                {40, QStringLiteral("Delta sas")}};
    for (const auto &c : clienti)
        m_id.insert(c.second, m_cartella->aggiungiCliente(c.first, c.second));
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    tqMinimize::AzzeraRipristino();
}

void TestSchedaFinestra::cleanup()
{
    m_messaggi.reset();
    m_ambiente.reset();
    m_cartella.reset();
}

std::unique_ptr<Host> TestSchedaFinestra::apri(Host::Opzioni o)
{
    o.database = m_cartella->database();
    auto h = std::make_unique<Host>(o);
    h->show();
    if (!h->attendiAvvio())
        qWarning() << "avvio non concluso" << m_messaggi->testi();
    h->activateWindow();
    h->eventi.clear();
    return h;
}

void TestSchedaFinestra::pulsantiEImmagini()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    const int beta = m_id.value(QStringLiteral("Beta spa"));
    // A double click on a row opens it.
    const QRect riga = h->dbgElenco->visualRect(f->ModelloElenco()->index(1, 1));
    QTest::mouseClick(h->dbgElenco->viewport(), Qt::LeftButton, {}, riga.center());
    QTest::mouseDClick(h->dbgElenco->viewport(), Qt::LeftButton, {}, riga.center());
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SelezioneValidate(%1,2)").arg(beta),
                                     QStringLiteral("SchedaCarica(%1,20 - Beta spa,1)").arg(beta),
                                     QStringLiteral("SchedaVisualizza(2,0)")}));
    // The close image is the Chiudi button.
    h->eventi.clear();
    QTest::mouseClick(f->findChild<QToolButton *>(QStringLiteral("imgChiudi")), Qt::LeftButton);
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("SchedaModificata(0)"), QStringLiteral("SchedaAnnulla(%1,0)").arg(beta),
                          QStringLiteral("SchedaVisualizza(3,255)")}));
    // Guida opens the window's help page.
    QTest::mouseClick(f->ButtonGuida(), Qt::LeftButton);
    QCOMPARE(m_ambiente->guide, QStringList({QStringLiteral("ProvaScheda.HTM")}));
    // Chiudi on the list closes the window.
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    QVERIFY(!h->isVisible());
    QVERIFY(!RegistroFinestreCaricate::Caricata(h.get()));
}

void TestSchedaFinestra::tastiDellElenco()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    h->dbgElenco->setFocus();
    // End and Home: the last and the first row.
    QTest::keyClick(h->dbgElenco, Qt::Key_End);
    QCOMPARE(nomeCorrente(f), QStringLiteral("Gamma snc"));
    QCOMPARE(h->dbgElenco->currentIndex().row(), 3);
    QTest::keyClick(h->dbgElenco, Qt::Key_Home);
    QCOMPARE(nomeCorrente(f), QStringLiteral("Alfa srl"));
    // Enter opens the current row.
    QTest::keyClick(h->dbgElenco, Qt::Key_Down);
    QCOMPARE(nomeCorrente(f), QStringLiteral("Beta spa"));
    h->eventi.clear();
    QTest::keyClick(h->dbgElenco, Qt::Key_Return);
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->IDRecord(), m_id.value(QStringLiteral("Beta spa")));
    // Enter on a card belongs to the control that has the focus.
    h->txtCodice->setFocus();
    h->eventi.clear();
    QTest::keyClick(h->txtCodice, Qt::Key_Return);
    QVERIFY(h->eventi.isEmpty());
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    // Insert: a new record (the page's title says so).
    h->eventi.clear();
    QTest::keyClick(h->dbgElenco, Qt::Key_Insert);
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("SchedaAggiungi(AGGIUNGI)"), QStringLiteral("SchedaAzzera(Nuovo inserimento)"),
                          QStringLiteral("SchedaVisualizza(2,0)")}));
    QCOMPARE(f->HTMLMenu()->Pagina()->Titolo(), QStringLiteral("Aggiungi"));
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    QCOMPARE(f->Visualizza(), 3);
    // Delete: the current row goes.
    QVERIFY(f->PosizionaRecord(m_id.value(QStringLiteral("Delta sas"))));
    h->eventi.clear();
    QTest::keyClick(h->dbgElenco, Qt::Key_Delete);
    QCOMPARE(h->eventi.mid(0, 2),
             QStringList({QStringLiteral("SelezioneValidate(%1,3)").arg(m_id.value("Delta sas")),
                          QStringLiteral("SchedaElimina(%1,ELIMINA)").arg(m_id.value("Delta sas"))}));
    QCOMPARE(f->ModelloElenco()->rowCount(), 3);
    QCOMPARE(nomeCorrente(f), QStringLiteral("Gamma snc"));
    // Without the page's items, Insert and Delete do nothing on the list.
    m_cartella->scriviPagina(QStringLiteral("mnuProvaScheda.HTM"), SchedaDiProva::Dichiarazioni(),
                             SchedaDiProva::Corpo(false, false));
    auto h2 = apri();
    h.reset();
    QTest::keyClick(h2->dbgElenco, Qt::Key_Insert);
    QTest::keyClick(h2->dbgElenco, Qt::Key_Delete);
    QVERIFY(h2->eventi.isEmpty());
    QCOMPARE(h2->frame->ModelloElenco()->rowCount(), 3);
}

void TestSchedaFinestra::inserisciEliminaConLaStriscia()
{
    // The page of the test window of the frame: its first card has an inner
    // card and three inner buttons.
    m_cartella->copiaPagina(QStringLiteral("mnuProvaHost.HTM"));
    mDittaInLinea::ValoreSessione(QString());
    mDittaInLinea::ValoreSessione(QStringLiteral("SoloAttivi"), true);
    mDittaInLinea::ValoreSessione(QStringLiteral("Sezionale"), QVariant::fromValue(qint16(1)));
    HostProva::Opzioni o;
    o.database = m_cartella->database();
    HostProva h(o);
    h.show();
    QVERIFY(h.attendiAvvio());
    h.eventi.clear();
    // Insert in the list: a new record, then the inner strip's Aggiungi.
    QTest::keyClick(h.dbgElenco, Qt::Key_Insert);
    QCOMPARE(h.eventi.first(), QStringLiteral("SchedaAzzera(Nuovo inserimento)"));
    QCOMPARE(h.eventi.last(), QStringLiteral("SchedaInternaVisualizza(0,1)"));
    QVERIFY(h.corScheda0->isVisible());
    // Esc with the inner card open (the pane disabled) closes the inner card only.
    h.eventi.clear();
    QTest::keyClick(h.txtCodice, Qt::Key_Escape);
    QCOMPARE(h.eventi, QStringList({QStringLiteral("SchedaInternaAnnulla(0)")}));
    QVERIFY(!h.corScheda0->isVisible());
    QCOMPARE(h.frame->Visualizza(), 2);
    // Delete on the card: the inner strip's Elimina; the field's own Delete still works.
    h.txtCodice->setText(QStringLiteral("123"));
    h.txtCodice->setFocus();
    h.txtCodice->setCursorPosition(0);
    h.eventi.clear();
    QTest::keyClick(h.txtCodice, Qt::Key_Delete);
    QCOMPARE(h.txtCodice->text(), QStringLiteral("23"));
    QCOMPARE(h.eventi, QStringList({QStringLiteral("SchedaInternaElimina(0)")}));
    // F10 with an inner card open confirms the inner card.
    const Qt::FocusPolicy politica = h.txtCodice->focusPolicy();
    h.frame->cmdGrid_Click(1);
    QVERIFY(h.corScheda0->isVisible());
    // Meanwhile Tab goes round the inner card and the frame's buttons only:
    // the fields of the card under it are out of its reach.
    auto *interno = h.findChild<QLineEdit *>(QStringLiteral("txtInterno"));
    interno->setFocus();
    QSet<QWidget *> raggiunti;
    for (int i = 0; i < 8; ++i) {
        QWidget *fuoco = QApplication::focusWidget();
        QVERIFY(fuoco);
        QTest::keyClick(fuoco, Qt::Key_Tab);
        raggiunti << QApplication::focusWidget();
    }
    QVERIFY(raggiunti.contains(interno));
    QVERIFY(raggiunti.contains(h.frame->ButtonANNULLA()));
    QVERIFY(!raggiunti.contains(h.txtCodice));
    QVERIFY(!raggiunti.contains(h.txtRagioneSociale));
    QVERIFY(!raggiunti.contains(h.grdInput0));
    h.eventi.clear();
    QTest::keyClick(h.txtCodice, Qt::Key_F10);
    QVERIFY(!h.corScheda0->isVisible());
    // Closed, the card's fields are in the Tab order again.
    QCOMPARE(h.txtCodice->focusPolicy(), politica);
}

void TestSchedaFinestra::tastiDellaScheda()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    const int alfa = m_id.value(QStringLiteral("Alfa srl"));
    const int beta = m_id.value(QStringLiteral("Beta spa"));
    f->ModificaScheda(alfa);
    h->txtCodice->setFocus();
    // Page Down and Page Up walk the cards; the last and the first stop them.
    QTest::keyClick(h->txtCodice, Qt::Key_PageDown);
    QCOMPARE(f->SchedaInput(), quint8(1));
    QTest::keyClick(h->chkAttivo, Qt::Key_PageDown);
    QCOMPARE(f->SchedaInput(), quint8(2));
    QTest::keyClick(h->txtNote, Qt::Key_PageDown);
    QCOMPARE(f->SchedaInput(), quint8(2));
    QTest::keyClick(h->txtNote, Qt::Key_PageUp);
    QTest::keyClick(h->chkAttivo, Qt::Key_PageUp);
    QTest::keyClick(h->txtCodice, Qt::Key_PageUp);
    QCOMPARE(f->SchedaInput(), quint8(0));
    // A disabled card stops the move: no card is skipped.
    f->NascondiSchedaInput(2);
    QTest::keyClick(h->txtCodice, Qt::Key_PageDown);
    QCOMPARE(f->SchedaInput(), quint8(0));
    f->MostraSchedaInput(2);
    // Ctrl+Page Down and Up: the next and previous record.
    h->eventi.clear();
    QTest::keyClick(h->txtCodice, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(f->IDRecord(), beta);
    QCOMPARE(h->eventi.last(), QStringLiteral("SchedaVisualizza(2,0)"));
    QTest::keyClick(h->txtCodice, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(f->IDRecord(), alfa);
    // Ctrl+Page Down on the last row leaves the card as it is.
    f->ModificaScheda(m_id.value(QStringLiteral("Gamma snc")));
    h->eventi.clear();
    QTest::keyClick(h->txtCodice, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaModificata(0)"),
                                     QStringLiteral("SchedaAnnulla(%1,0)").arg(m_id.value("Gamma snc"))}));
    QCOMPARE(f->IDRecord(), m_id.value(QStringLiteral("Gamma snc")));
    // With the frame disabled the page keys do nothing.
    f->Enabled(false);
    QTest::keyClick(h->txtCodice, Qt::Key_PageDown);
    QCOMPARE(f->SchedaInput(), quint8(0));
    f->Enabled(true);
}

void TestSchedaFinestra::tastiFunzione()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    const int alfa = m_id.value(QStringLiteral("Alfa srl"));
    // F10 in the list: swallowed, nothing.
    QTest::keyClick(h->dbgElenco, Qt::Key_F10);
    QVERIFY(h->eventi.isEmpty());
    // F8 in the list: the print card; F8 on it: the print.
    QTest::keyClick(h->dbgElenco, Qt::Key_F8);
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("MenuComando(2,Stampa,1)"), QStringLiteral("SchedaVisualizza(4,0)")}));
    h->eventi.clear();
    QTest::keyClick(h->txtDalCodice, Qt::Key_F8);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("StampaValidate(255)"), QStringLiteral("Stampa(0)")}));
    QCOMPARE(f->Visualizza(), 3);
    // F10 on a card: OK.
    f->ModificaScheda(alfa);
    h->txtRagioneSociale->setText(QStringLiteral("Alfa F10"));
    h->eventi.clear();
    QTest::keyClick(h->txtRagioneSociale, Qt::Key_F10);
    QCOMPARE(h->eventi.mid(0, 3),
             QStringList({QStringLiteral("SchedaModificata(1)"), QStringLiteral("SchedaValidate(255)"),
                          QStringLiteral("SchedaConferma(%1,MODIFICA)").arg(alfa)}));
    QCOMPARE(f->Visualizza(), 3);
    // F10 with OK disabled (no modify right on a loaded record): nothing.
    tqGestioneAccessoMenu::ImpostaDirittiComando(QStringLiteral("11010000"));
    auto h2 = apri();
    h.reset();
    h2->frame->ModificaScheda(alfa);
    QVERIFY(!h2->frame->ButtonOK()->isEnabled());
    h2->eventi.clear();
    QTest::keyClick(h2->txtCodice, Qt::Key_F10);
    QVERIFY(h2->eventi.isEmpty());
    QCOMPARE(h2->frame->Visualizza(), 2);
}

void TestSchedaFinestra::tastoEsc()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    f->ModificaScheda(m_id.value(QStringLiteral("Alfa srl")));
    // The first Esc after DisabilitaTastoESC (a grid cell being edited) is the control's.
    f->DisabilitaTastoESC = true;
    QTest::keyClick(h->txtCodice, Qt::Key_Escape);
    QVERIFY(!f->DisabilitaTastoESC);
    QCOMPARE(f->Visualizza(), 2);
    // With the frame disabled Esc does nothing.
    f->Enabled(false);
    QTest::keyClick(h->txtCodice, Qt::Key_Escape);
    QCOMPARE(f->Visualizza(), 2);
    f->Enabled(true);
    // Then Esc leaves the card, and on the list closes the window.
    h->eventi.clear();
    QTest::keyClick(h->txtCodice, Qt::Key_Escape);
    QCOMPARE(h->eventi.last(), QStringLiteral("SchedaVisualizza(3,255)"));
    QTest::keyClick(h->dbgElenco, Qt::Key_Escape);
    QVERIFY(!h->isVisible());
    // The side menu's keys are the page's, but Esc, which closes the window there too.
    auto h2 = apri();
    h.reset();
    auto *ricerca = h2->frame->HTMLMenu()->Controllo(QStringLiteral("txtRicerca"));
    QVERIFY(ricerca);
    QTest::keyClick(ricerca, Qt::Key_Return);
    QVERIFY(h2->isVisible());
    QCOMPARE(h2->frame->Visualizza(), 3);
    QTest::keyClick(ricerca, Qt::Key_Escape);
    QVERIFY(!h2->isVisible());
}

void TestSchedaFinestra::escDaOgniControllo_data()
{
    // vista: elenco, scheda (a record open), senzaControlli (no list, one
    // card with nothing that takes the focus, as a window that only shows).
    // fuoco: riquadro (the side pane), ricerca (its search box), pulsante
    // (the frame's Chiudi), nessuno, iniziale (what has it once the window opened).
    QTest::addColumn<QString>("vista");
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<bool>("chiusa"); // else the card was left for the list
    QTest::newRow("elenco, riquadro laterale") << "elenco"
                                               << "riquadro" << true;
    QTest::newRow("elenco, casella di ricerca") << "elenco"
                                                << "ricerca" << true;
    QTest::newRow("elenco, pulsante Chiudi") << "elenco"
                                             << "pulsante" << true;
    QTest::newRow("elenco, nessun controllo") << "elenco"
                                              << "nessuno" << true;
    QTest::newRow("scheda, riquadro laterale: torna all'elenco") << "scheda"
                                                                 << "riquadro" << false;
    QTest::newRow("scheda senza controlli, appena aperta") << "senzaControlli"
                                                           << "iniziale" << true;
    QTest::newRow("scheda senza controlli, riquadro laterale") << "senzaControlli"
                                                               << "riquadro" << true;
}

void TestSchedaFinestra::escDaOgniControllo()
{
    QFETCH(QString, vista);
    QFETCH(QString, fuoco);
    QFETCH(bool, chiusa);
    Host::Opzioni o;
    o.database = m_cartella->database();
    const bool senzaControlli = vista == QLatin1String("senzaControlli");
    if (senzaControlli) {
        o.nome = QStringLiteral("frmProvaSenzaElenco");
        o.schedaStampa = false;
        o.crea = false;
        m_cartella->scriviPagina(QStringLiteral("mnuProvaSenzaElenco.HTM"),
                                 {{QStringLiteral("TotaleSchedeInput"), QStringLiteral("1")},
                                  {QStringLiteral("ComandoSchedeInput"), QStringLiteral("&OK")},
                                  {QStringLiteral("TitoloSchedaInput1"), QStringLiteral("Proprietà")},
                                  {QStringLiteral("PulsantiSchedaInput1"), QStringLiteral("0")},
                                  {QStringLiteral("TotaleSchedeStampa"), QStringLiteral("0")},
                                  {QStringLiteral("SqlSelect"), QString()},
                                  {QStringLiteral("SqlFrom"), QString()},
                                  {QStringLiteral("SqlWhere"), QString()}},
                                 QStringLiteral("<div id=\"titleDettagli\">Dettagli</div><div id=\"grpDettagli\">"
                                                "<p>Solo da leggere.</p></div>"));
    }
    auto h = std::make_unique<Host>(o);
    if (senzaControlli) {
        for (QWidget *w : h->findChildren<QWidget *>())
            w->setFocusPolicy(Qt::NoFocus);
        h->frame = new tqExplorerBar(h.get(), h.get());
    }
    h->show();
    QVERIFY(h->attendiAvvio());
    h->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.get()));
    tqExplorerBar *f = h->frame;
    QCOMPARE(f->HaElenco(), !senzaControlli);
    if (vista == QLatin1String("scheda"))
        f->ModificaScheda(m_id.value(QStringLiteral("Beta spa")));
    QWidget *bersaglio = QApplication::focusWidget();
    if (fuoco == QLatin1String("riquadro"))
        bersaglio = f->HTMLMenu();
    else if (fuoco == QLatin1String("ricerca"))
        bersaglio = f->HTMLMenu()->Controllo(QStringLiteral("txtRicerca"));
    else if (fuoco == QLatin1String("pulsante"))
        bersaglio = f->ButtonANNULLA();
    else if (fuoco == QLatin1String("nessuno") && bersaglio)
        bersaglio->clearFocus();
    if (fuoco == QLatin1String("nessuno"))
        bersaglio = nullptr;
    else if (fuoco != QLatin1String("iniziale"))
        bersaglio->setFocus();
    QTest::keyClick(bersaglio ? bersaglio : h.get(), Qt::Key_Escape);
    QCOMPARE(!h->isVisible(), chiusa);
    if (!chiusa)
        QCOMPARE(f->Visualizza(), 3);
}

void TestSchedaFinestra::rigaFermaSottoLeSchede_data()
{
    // Steps: Invio, Esc, F8, Ctrl+PgGiu / Ctrl+PgSu (keys to what has the
    // focus), DoppioClic (on the cell first clicked), Elimina (the page's item).
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QStringList>("passi");
    QTest::addColumn<QStringList>("righe"); // the list's current row after each step
    const QString b = QStringLiteral("Beta spa");
    const QString d = QStringLiteral("Delta sas");
    const QString g = QStringLiteral("Gamma snc");
    for (const int colonne : {2, 3}) {
        QTest::addRow("%d colonne: Invio ed Esc", colonne)
            << colonne << QStringList({"Invio", "Esc", "Invio", "Esc", "Invio", "Esc"}) << QStringList(6, b);
        QTest::addRow("%d colonne: doppio clic ed Esc", colonne)
            << colonne << QStringList({"DoppioClic", "Esc", "DoppioClic", "Esc"}) << QStringList(4, b);
        QTest::addRow("%d colonne: F8 ed Esc", colonne)
            << colonne << QStringList({"F8", "Esc", "F8", "Esc"}) << QStringList(4, b);
        QTest::addRow("%d colonne: Ctrl+PgGiu e Ctrl+PgSu", colonne)
            << colonne << QStringList({"Invio", "CtrlPgGiu", "CtrlPgGiu", "CtrlPgSu", "CtrlPgSu", "Esc"})
            << QStringList({b, d, g, d, b, b});
        QTest::addRow("%d colonne: Elimina sulla scheda", colonne)
            << colonne << QStringList({"Invio", "Esc", "Invio", "Elimina"}) << QStringList(4, b);
    }
}

void TestSchedaFinestra::rigaFermaSottoLeSchede()
{
    QFETCH(int, colonne);
    QFETCH(QStringList, passi);
    QFETCH(QStringList, righe);
    auto dichiarazioni = SchedaDiProva::Dichiarazioni();
    dichiarazioni.insert(QStringLiteral("TotaleColumnGrid"), QString::number(colonne));
    m_cartella->scriviPagina(QStringLiteral("mnuProvaScheda.HTM"), dichiarazioni, SchedaDiProva::Corpo());
    auto h = apri();
    QVERIFY(QTest::qWaitForWindowActive(h.get()));
    tqExplorerBar *f = h->frame;
    QCOMPARE(f->ModelloElenco()->columnCount(), colonne);
    QList<qint32> eliminati;
    h->suSchedaElimina = [&](qint32 id, bool &annulla) {
        eliminati << id;
        annulla = true;
    };
    // The user clicks the last cell of Beta's row.
    const QPoint cella = h->dbgElenco->visualRect(f->ModelloElenco()->index(1, colonne - 1)).center();
    QTest::mouseClick(h->dbgElenco->viewport(), Qt::LeftButton, {}, cella);
    QCOMPARE(nomeCorrente(f), QStringLiteral("Beta spa"));
    for (int i = 0; i < passi.size(); ++i) {
        const QString &passo = passi.at(i);
        QWidget *fuoco = QApplication::focusWidget() ? QApplication::focusWidget() : h.get();
        if (passo == QLatin1String("Invio"))
            QTest::keyClick(fuoco, Qt::Key_Return);
        else if (passo == QLatin1String("Esc"))
            QTest::keyClick(fuoco, Qt::Key_Escape);
        else if (passo == QLatin1String("F8"))
            QTest::keyClick(fuoco, Qt::Key_F8);
        else if (passo == QLatin1String("CtrlPgGiu"))
            QTest::keyClick(fuoco, Qt::Key_PageDown, Qt::ControlModifier);
        else if (passo == QLatin1String("CtrlPgSu"))
            QTest::keyClick(fuoco, Qt::Key_PageUp, Qt::ControlModifier);
        else if (passo == QLatin1String("DoppioClic"))
            QTest::mouseDClick(h->dbgElenco->viewport(), Qt::LeftButton, {}, cella);
        else if (passo == QLatin1String("Elimina"))
            QTest::mouseClick(f->HTMLMenu()->Controllo(QStringLiteral("mnuElimina")), Qt::LeftButton);
        // The list stands on the record of the card shown.
        const QString dopo = QStringLiteral("%1 %2: ").arg(i).arg(passo);
        QCOMPARE(dopo + nomeCorrente(f), dopo + righe.at(i));
        if (f->Visualizza() == 2)
            QCOMPARE(f->IDRecord(), m_id.value(righe.at(i)));
    }
    QCOMPARE(f->Visualizza(), passi.constLast() == QLatin1String("Elimina") ? 2 : 3);
    if (passi.contains(QStringLiteral("Elimina")))
        QCOMPARE(eliminati, QList<qint32>({m_id.value(QStringLiteral("Beta spa"))}));
}

void TestSchedaFinestra::comandoRipetuto()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    // The same page command given again while it runs does not start again.
    int aggiunte = 0;
    h->suSchedaAggiungi = [&](bool &) {
        ++aggiunte;
        comando(*h, QStringLiteral("#CMD:Aggiungi"));
    };
    comando(*h, QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(aggiunte, 1);
    QCOMPARE(h->eventi.count(QStringLiteral("MenuComando(2,Aggiungi,0)")), 1);
    // Given again afterwards, it runs.
    h->suSchedaAggiungi = nullptr;
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    comando(*h, QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(h->eventi.count(QStringLiteral("MenuComando(2,Aggiungi,0)")), 2);
    // While an OK is being processed, OK, Chiudi, F10, Esc and Conferma do nothing.
    h->txtRagioneSociale->setText(QStringLiteral("Omega srl"));
    f->DisabilitaAutoIns = true;
    int salvataggi = 0;
    bool inCorso = false;
    h->suSchedaConferma = [&](qint32 &id, bool &) {
        ++salvataggi;
        inCorso = f->ConfermaInCorso() && !f->ButtonOK()->isEnabled() && !f->ButtonANNULLA()->isEnabled() &&
                  !f->findChild<QToolButton *>(QStringLiteral("imgChiudi"))->isEnabled();
        f->Conferma();
        f->ButtonOK()->click();
        QTest::keyClick(h->txtRagioneSociale, Qt::Key_F10);
        QTest::keyClick(h->txtRagioneSociale, Qt::Key_Escape);
        id = m_id.value(QStringLiteral("Alfa srl"));
    };
    h->eventi.clear();
    f->Conferma();
    QCOMPARE(salvataggi, 1);
    QVERIFY(inCorso);
    QCOMPARE(h->eventi.count(QStringLiteral("SchedaConferma(0,AGGIUNGI)")), 1);
    QVERIFY(!f->ConfermaInCorso());
    QCOMPARE(f->Visualizza(), 3);
    QVERIFY(h->isVisible());
    QVERIFY(f->ButtonANNULLA()->isEnabled());
}

void TestSchedaFinestra::chiusuraDellaFinestra_data()
{
    QTest::addColumn<QString>("modo");   // utente (the close box), programma (closed by other code)
    QTest::addColumn<QString>("scheda"); // elenco, invariata, modificata, senzaDiritto
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<QStringList>("messaggi");
    QTest::newRow("dall'elenco") << "utente"
                                 << "elenco" << 0 << true << QStringList();
    QTest::newRow("scheda invariata") << "utente"
                                      << "invariata" << 0 << true << QStringList();
    QTest::newRow("scheda modificata, Annulla")
        << "utente"
        << "modificata" << int(tqSistema::vbCancel) << false << QStringList({Domanda});
    QTest::newRow("scheda modificata, No") << "utente"
                                           << "modificata" << int(tqSistema::vbNo) << true << QStringList({Domanda});
    QTest::newRow("OK disabilitato: il riquadro di chiusura non chiude")
        << "utente"
        << "senzaDiritto" << 0 << false << QStringList();
    QTest::newRow("fine del programma: anche qui la domanda")
        << "programma"
        << "modificata" << int(tqSistema::vbCancel) << false << QStringList({Domanda});
    QTest::newRow("fine del programma con OK disabilitato") << "programma"
                                                            << "senzaDiritto" << 0 << true << QStringList();
}

void TestSchedaFinestra::chiusuraDellaFinestra()
{
    QFETCH(QString, modo);
    QFETCH(QString, scheda);
    QFETCH(int, risposta);
    QFETCH(bool, chiusa);
    m_ambiente->account = true;
    if (scheda == QLatin1String("senzaDiritto"))
        tqGestioneAccessoMenu::ImpostaDirittiComando(QStringLiteral("11010000"));
    auto h = apri();
    tqExplorerBar *f = h->frame;
    QVERIFY(m_ambiente->pannelloVisibile);
    QVERIFY(!m_ambiente->principale.isEnabled());
    if (scheda != QLatin1String("elenco"))
        f->ModificaScheda(m_id.value(QStringLiteral("Beta spa")));
    if (scheda == QLatin1String("modificata"))
        h->txtRagioneSociale->setText(QStringLiteral("Beta cambiata"));
    if (risposta)
        m_messaggi->rispondi({quint8(risposta)});
    if (modo == QLatin1String("utente")) {
        // As the window system's close box: a close event to the native window.
        QCloseEvent chiusura;
        QCoreApplication::sendEvent(h->windowHandle(), &chiusura);
    } else
        h->close();
    QTEST(m_messaggi->testi(), "messaggi");
    QCOMPARE(!h->isVisible(), chiusa);
    QCOMPARE(RegistroFinestreCaricate::Caricata(h.get()), !chiusa);
    // The window before it is usable again, and the rights panel hidden, once it has gone.
    QCOMPARE(m_ambiente->principale.isEnabled(), chiusa);
    QCOMPARE(m_ambiente->pannelloVisibile, !chiusa);
    if (!chiusa && scheda == QLatin1String("senzaDiritto")) {
        // The Chiudi button still closes it.
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
        QVERIFY(!h->isVisible());
    }
}

void TestSchedaFinestra::registroFinestre()
{
    auto imgMinimizza = [](Host &h) { return h.frame->findChild<QToolButton *>(QStringLiteral("imgMinimizza")); };
    auto h1 = apri();
    // The main window first, then this one: its minimise image shows.
    QCOMPARE(RegistroFinestreCaricate::Finestre(),
             QList<QWidget *>({&m_ambiente->principale, static_cast<QWidget *>(h1.get())}));
    QVERIFY(imgMinimizza(*h1)->isVisible());
    QVERIFY(!m_ambiente->principale.isEnabled());
    QVERIFY(h1->isEnabled());
    // A second window opened from it: the first waits, disabled.
    Host::Opzioni o;
    o.nome = QStringLiteral("frmProvaScheda2");
    m_cartella->scriviPagina(QStringLiteral("mnuProvaScheda2.HTM"), SchedaDiProva::Dichiarazioni(),
                             SchedaDiProva::Corpo());
    auto h2 = apri(o);
    QCOMPARE(RegistroFinestreCaricate::Conteggio(), 3);
    QCOMPARE(RegistroFinestreCaricate::Precedente(h2.get()), static_cast<QWidget *>(h1.get()));
    QCOMPARE(RegistroFinestreCaricate::Ultima(), static_cast<QWidget *>(h2.get()));
    QVERIFY(!h1->isEnabled());
    QVERIFY(h2->isEnabled());
    QVERIFY(!imgMinimizza(*h2)->isVisible());
    // It goes: the first is usable again.
    QTest::mouseClick(h2->frame->ButtonANNULLA(), Qt::LeftButton);
    QCOMPARE(RegistroFinestreCaricate::Conteggio(), 2);
    QVERIFY(h1->isEnabled());
    // A window deleted while loaded leaves the list as well.
    auto h3 = apri(o);
    QCOMPARE(RegistroFinestreCaricate::Conteggio(), 3);
    h3.reset();
    QCOMPARE(RegistroFinestreCaricate::Conteggio(), 2);
    QVERIFY(h1->isEnabled());
}

void TestSchedaFinestra::ricerca_data()
{
    QTest::addColumn<QString>("gesto"); // OK, Invio, doppio clic, Chiudi, Esc, riquadro
    QTest::addColumn<int>("valoreRitorno");
    QTest::addColumn<bool>("tabulazione"); // F2Conferma leaves lTabKey True
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("descrizione");
    QTest::newRow("OK, colonna 1") << "OK" << 1 << true << "30"
                                   << "Gamma snc";
    QTest::newRow("Invio") << "Invio" << 1 << true << "30"
                           << "Gamma snc";
    QTest::newRow("doppio clic") << "doppio clic" << 1 << true << "30"
                                 << "Gamma snc";
    QTest::newRow("nValoreRitorno 2: colonna 1 nel codice, 0 nella descrizione") << "OK" << 2 << true << "Gamma snc"
                                                                                 << "30";
    QTest::newRow("F2Conferma senza tabulazione") << "OK" << 1 << false << "30!"
                                                  << "Gamma snc";
    QTest::newRow("Chiudi: nessuna scelta") << "Chiudi" << 1 << true << "25"
                                            << "";
    QTest::newRow("Esc: nessuna scelta") << "Esc" << 1 << true << "25"
                                         << "";
    QTest::newRow("riquadro di chiusura: nessuna scelta") << "riquadro" << 1 << true << "25"
                                                          << "";
}

void TestSchedaFinestra::ricerca()
{
    QFETCH(QString, gesto);
    QFETCH(int, valoreRitorno);
    QFETCH(bool, tabulazione);
    QFETCH(QString, chiave);
    QFETCH(QString, descrizione);
    // The calling window: a code box, its description and the next field.
    QWidget chiamante;
    auto *txtChiave = new QLineEdit(QStringLiteral("25"), &chiamante);
    txtChiave->setObjectName(QStringLiteral("txtChiave"));
    auto *txtSeguente = new QLineEdit(&chiamante);
    txtSeguente->setObjectName(QStringLiteral("txtSeguente"));
    txtSeguente->move(0, 30);
    QObject *oggettoDescrizione = nullptr;
    auto *lblDescrizione = new QLabel(&chiamante);
    auto *txtDescrizione = new QLineEdit(&chiamante);
    txtDescrizione->move(0, 60);
    lblDescrizione->move(0, 90);
    oggettoDescrizione = valoreRitorno == 1 ? static_cast<QObject *>(lblDescrizione) : txtDescrizione;
    chiamante.show();
    txtChiave->setFocus();

    Host::Opzioni o;
    o.database = m_cartella->database();
    auto *h = new Host(o); // a lookup window, loaded and not shown
    h->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Host> vivo(h);
    const int gamma = m_id.value(QStringLiteral("Gamma snc"));
    bool modale = false;
    QString ordine;
    QString corrente;
    bool opzione = false;
    if (!tabulazione)
        h->suF2Conferma = [](QString &cReturn, bool &lTabKey) {
            cReturn += QStringLiteral("!");
            lTabKey = false;
        };
    quandoAvviata(h, [&] {
        tqExplorerBar *f = h->frame;
        modale = h->isModal();
        ordine = f->ChiaveOrdine();
        corrente = nomeCorrente(f);
        opzione = f->HTMLMenu()->Pagina()->Selezionato(QStringLiteral("opz2"));
        if (gesto == QLatin1String("OK"))
            QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
        else if (gesto == QLatin1String("Invio"))
            QTest::keyClick(h->dbgElenco, Qt::Key_Return);
        else if (gesto == QLatin1String("doppio clic")) {
            const QPoint punto = h->dbgElenco->visualRect(h->dbgElenco->currentIndex()).center();
            QTest::mouseClick(h->dbgElenco->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(h->dbgElenco->viewport(), Qt::LeftButton, {}, punto);
        } else if (gesto == QLatin1String("Chiudi"))
            QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
        else if (gesto == QLatin1String("Esc"))
            QTest::keyClick(h->dbgElenco, Qt::Key_Escape);
        else {
            QCloseEvent chiusura;
            QCoreApplication::sendEvent(h->windowHandle(), &chiusura);
        }
    });
    const qint32 id = h->frame->Ricerca(2, txtChiave, oggettoDescrizione, true, qint16(valoreRitorno));
    const bool scelta = !descrizione.isEmpty();
    // The list opened on search key 2 with the text, in a modal window.
    QVERIFY(modale);
    QCOMPARE(ordine, QStringLiteral("Codice"));
    QVERIFY(opzione);
    QCOMPARE(corrente, QStringLiteral("Gamma snc"));
    QCOMPARE(id, scelta ? gamma : 0);
    QCOMPARE(txtChiave->text(), chiave);
    if (valoreRitorno == 1) {
        QCOMPARE(lblDescrizione->isVisibleTo(&chiamante), scelta);
        if (scelta) {
            QCOMPARE(lblDescrizione->text(), descrizione);
            QCOMPARE(lblDescrizione->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
        }
    } else {
        QCOMPARE(txtDescrizione->text(), descrizione);
    }
    // The focus: on to the next field after a choice (Tab), back to the key box without one.
    QCOMPARE(chiamante.focusWidget(), static_cast<QWidget *>(scelta && tabulazione ? txtSeguente : txtChiave));
    if (vivo) {
        QCOMPARE(vivo->eventi.contains(QStringLiteral("ElencoSeleziona")), scelta);
        QCOMPARE(vivo->eventi.filter(QStringLiteral("F2Conferma")).size(), scelta ? 1 : 0);
    }
    // The lookup window has unloaded and goes.
    QVERIFY(!RegistroFinestreCaricate::Caricata(h));
    QTRY_VERIFY(vivo.isNull());
}

void TestSchedaFinestra::ricercaPerNome()
{
    // The shell calls the lookup late-bound, by its signature; the host's
    // ElencoSeleziona may still keep the window, and without the modify
    // right the choice counts as cancelled.
    QLineEdit txtChiave(QStringLiteral("del"));
    QLabel lblDescrizione;
    Host::Opzioni o;
    o.database = m_cartella->database();
    auto *h = new Host(o);
    h->setAttribute(Qt::WA_DeleteOnClose);
    int tentativi = 0;
    h->suElencoSeleziona = [&](bool &lCancelUnload, QString &cEsegueMenu) {
        lCancelUnload = ++tentativi == 1;
        cEsegueMenu = QStringLiteral("Rubrica"); // no menu command runs from a lookup
    };
    QList<QPair<QString, quint8>> comandi;
    tqComandi::ImpostaEsecutore([&](const QString &c, quint8 i) { comandi.append({c, i}); });
    quandoAvviata(h, [&] {
        tqExplorerBar *f = h->frame;
        // Search key 1 (the name), on the text.
        QCOMPARE(f->ChiaveOrdine(), QStringLiteral("RagioneSociale"));
        QCOMPARE(nomeCorrente(f), QStringLiteral("Delta sas"));
        QCOMPARE(f->ButtonOK()->text(), QStringLiteral("&Seleziona"));
        QVERIFY(f->ButtonOK()->isVisible());
        f->ButtonOK()->click(); // kept by the host
        QVERIFY(h->isVisible());
        QVERIFY(h->dbgElenco->isEnabled());
        f->ButtonOK()->click();
    });
    qint32 id = -1;
    QObject *frame = h->findChild<QObject *>(QStringLiteral("tqExplorerBar1"));
    QVERIFY(QMetaObject::invokeMethod(frame, "Ricerca", Qt::DirectConnection, Q_RETURN_ARG(qint32, id),
                                      Q_ARG(qint32, 1), Q_ARG(QObject *, &txtChiave),
                                      Q_ARG(QObject *, &lblDescrizione)));
    QCOMPARE(id, m_id.value(QStringLiteral("Delta sas")));
    QCOMPARE(txtChiave.text(), QStringLiteral("40"));
    QCOMPARE(lblDescrizione.text(), QStringLiteral("Delta sas"));
    QCoreApplication::processEvents();
    QVERIFY(comandi.isEmpty());
    tqComandi::ImpostaEsecutore(nullptr);
}

void TestSchedaFinestra::indirizziConsentiti_data()
{
    QTest::addColumn<QString>("indirizzo"); // "@" stands for the program folder, "^" for a folder outside
    QTest::addColumn<bool>("consentito");
    QTest::newRow("https") << "https://www.example.org/guida" << true;
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("mailto") << "mailto:assistenza@example.org" << true;
    QTest::newRow("http senza host") << "http:guida" << false;
    QTest::newRow("ftp") << "ftp://example.org/file" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("file del programma, relativo") << "Documenti/guida.pdf" << true;
    QTest::newRow("file del programma, assoluto") << "@Documenti/guida.pdf" << true;
    QTest::newRow("URL file del programma") << "file://@Documenti/guida.pdf" << true;
    QTest::newRow("fuori con ..") << "Documenti/../../fuori/altro.txt" << false;
    QTest::newRow("file esterno") << "^altro.txt" << false;
    QTest::newRow("collegamento verso fuori") << "Documenti/collegamento.txt" << false;
    QTest::newRow("file inesistente") << "Documenti/manca.pdf" << false;
    QTest::newRow("un programma del sistema") << "/bin/sh" << false;
    QTest::newRow("vuoto") << "  " << false;
}

void TestSchedaFinestra::indirizziConsentiti()
{
    QFETCH(QString, indirizzo);
    QTemporaryDir fuori;
    QVERIFY(QDir().mkpath(fuori.path() + QStringLiteral("/fuori")));
    const QString esterno = fuori.path() + QStringLiteral("/fuori/altro.txt");
    {
        QFile f(esterno);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString programma = m_cartella->percorso();
    QVERIFY(QDir().mkpath(programma + QStringLiteral("Documenti")));
    {
        QFile f(programma + QStringLiteral("Documenti/guida.pdf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(esterno, programma + QStringLiteral("Documenti/collegamento.txt")));
    indirizzo.replace(QLatin1Char('@'), programma);
    indirizzo.replace(QLatin1Char('^'), fuori.path() + QStringLiteral("/fuori/"));
    QUrl url;
    QTEST(tqAmbiente::IndirizzoConsentito(indirizzo, &url), "consentito");
    // Through the side menu: opened, or refused with a message.
    QStringList aperti;
    tqAmbiente::ImpostaApertura([&](const QString &a) { aperti << a; });
    const bool aperto = tqAmbiente::ApriIndirizzo(indirizzo);
    tqAmbiente::ImpostaApertura(nullptr);
    QTEST(aperto, "consentito");
    QCOMPARE(aperti.size(), aperto ? 1 : 0);
    QCOMPARE(m_messaggi->conteggio(), aperto ? 0 : 1);
}

PROVA_MAIN(TestSchedaFinestra)
} // namespace tst_scheda_finestra

#include "tst_scheda_finestra.moc"
