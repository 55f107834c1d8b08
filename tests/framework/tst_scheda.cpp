// The card life cycle of the frame over a test window, offscreen, on a real
// SQLite database: the order of the events of each sequence (leaving,
// saving, new records, single-record windows, loading, validation,
// navigation, deleting, ModificaScheda), the rights at saving, a save that
// the host refuses, the page commands and printing.
#include "SchedaDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/tqComandi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/DirettiveCampo.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/ctlMinimize.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqMinimize.h"
#include "framework/tqModelloElenco.h"

#include "common/ValoriSessione.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace tst_scheda {

using SchedaDiProva::Host;
using namespace tqGestioneTabelle;

namespace {

// Compared word for word with the text the frame asks when a changed card is left, so a change of
// wording in the frame has to be made here too.
const QString Domanda = QStringLiteral("Alcuni dati sono stati modificati. Salvare le modifiche prima di chiudere?");
const QString NonAbilitato =
    QStringLiteral("Utente non abilitato ad eseguire questa operazione. Contattare l'amministratore !");

// Reads the list's own record set, not the card, so it tells where the list stands even while a
// card covers it. A missing record set, a position below 0 or one at or past RecordCount gives
// "<nessuna>", which keeps the read inside the rows and makes a failed comparison readable.
QString nomeCorrente(const tqExplorerBar *f)
{
    auto *rs = f->ModelloElenco()->Dati();
    const int p = rs ? rs->Posizione() : -1;
    if (!rs || p < 0 || p >= rs->RecordCount())
        return QStringLiteral("<nessuna>");
    return rs->Valore(p, rs->IndiceCampo(QStringLiteral("RagioneSociale"))).toString();
}

// Asks the database directly and so goes round both the card and the rows the list has read. A
// test that uses it proves what was stored, not what the window shows.
QString nomeInArchivio(int id)
{
    return ConnessioniAperte(QStringLiteral("dbProva"))
        .Valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE ID = ?"), {id})
        .toString();
}

} // namespace

// Qt Test runs init and cleanup around every private slot that is a test, and again for each row
// of its _data function. The members below are therefore rebuilt for each row, and no row may
// count on what an earlier one stored.
class TestScheda : public QObject
{
    Q_OBJECT

private slots:
    // Builds the folder, the database, the page and the hooks afresh. A failed check here returns
    // at once and the test is not run.
    void init();
    // Runs after a failed test too, so it may find members that init did not get to build.
    void cleanup();

    void lasciaSchedaInvariata();
    void lasciaSchedaModificata_data();
    void lasciaSchedaModificata();
    void confermaSenzaModifiche();
    void nuovoRecordConOK_data();
    void nuovoRecordConOK();
    void salvataggioRifiutato_data();
    void salvataggioRifiutato();
    void erroreDiUnGestore_data();
    void erroreDiUnGestore();
    void controlloAllUscita();
    void dirittiAlSalvataggio_data();
    void dirittiAlSalvataggio();
    void nuovoRecordSenzaDiritti();
    void finestraPerUnRecord_data();
    void finestraPerUnRecord();
    void schedaDaCaricare_data();
    void schedaDaCaricare();
    void validazioneDellaScheda_data();
    void validazioneDellaScheda();
    void validazioneFuoriDallaScheda();
    void direttiveNellaScheda();
    void codiceEsistenteSenzaCiclo_data();
    void codiceEsistenteSenzaCiclo();
    void codiceRegistratoDaAltri_data();
    void codiceRegistratoDaAltri();
    void precedenteSuccessivo();
    void eliminazione_data();
    void eliminazione();
    void soloIlRecordAperto();
    void schedaSenzaRecord();
    void elencoFiltratoERiletto();
    void modificaScheda();
    void attesaDellAvvio();
    void elencoVuoto_data();
    void elencoVuoto();
    void comandiDellaPagina_data();
    void comandiDellaPagina();
    void comandoMenuInSospeso_data();
    void comandoMenuInSospeso();
    void schedeDiStampa();
    void stampaSenzaStampanteOSenzaScheda();
    void proprietaPubbliche();
    void riduciAIcona_data();
    void riduciAIcona();
    void ripristinoDallaBarra_data();
    void ripristinoDallaBarra();

private:
    // Returns a window that is shown, has been given its start-up and has an empty event log.
    // Tests that look at the start-up itself build the Host directly instead.
    std::unique_ptr<Host> apri(Host::Opzioni o = {});
    // Gives a command as a link of the page does, through the page's title.
    void comando(Host &h, const QString &titolo);
    // Opens a customer's card from the list by name and clears the log, so that the events a test
    // then reads start from the card already open.
    void apriRiga(Host &h, const QString &nome);
    // With aggiungi false the page is written without its link for adding; elencoVuoto needs that
    // form.
    void scriviPagina(const QString &nome, bool aggiungi = true);

    // Holds the database and the pages the windows read, so it has to be there before a window is
    // opened and go after the others.
    std::unique_ptr<CartellaFrame> m_cartella;
    std::unique_ptr<AmbienteFinto> m_ambiente;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    // Customer name to the Id the database gave it. Tests look Ids up here because the values are
    // not fixed in advance; a name not in the table gives 0.
    QHash<QString, int> m_id;
    QList<QPair<QString, quint8>> m_comandi; // what reached the dispatcher
    QStringList m_aperti;                    // addresses opened
};

// Order matters: the folder comes first since the page and the customers are written into it, and
// the hooks come last, once the lists they write to have been emptied.
void TestScheda::init()
{
    m_cartella = std::make_unique<CartellaFrame>();
    // Checked before anything is written, since the page and the customers below would have
    // nowhere to go.
    QVERIFY(m_cartella->valida());
    m_ambiente = std::make_unique<AmbienteFinto>();
    m_messaggi = std::make_unique<MessaggiScriptati>();
    scriviPagina(QStringLiteral("mnuProvaScheda.HTM"));
    m_id.clear();
    // Inserted by code, 10 to 40, but the list orders the rows by name: Alfa, Beta, Delta, Gamma.
    // Many tests rest on this difference. The row after Beta is Delta, and Gamma with code 30 is
    // the last one, not Delta with code 40. A customer added here shifts the neighbours and the
    // row counts of 4 expected further on.
    const QList<QPair<int, QString>> clienti = {{10, QStringLiteral("Alfa srl")},
                                                {20, QStringLiteral("Beta spa")},
                                                {30, QStringLiteral("Gamma snc")},
                                                {40, QStringLiteral("Delta sas")}};
    for (const auto &c : clienti)
        m_id.insert(c.second, m_cartella->aggiungiCliente(c.first, c.second));
    // The database refuses a customer of this name, as a failed save would.
    ConnessioniAperte(QStringLiteral("dbProva"))
        .Esegui(QStringLiteral("CREATE TRIGGER RifiutaProva BEFORE INSERT ON Rubrica WHEN NEW.RagioneSociale = "
                               "'RIFIUTATO' BEGIN SELECT RAISE(ABORT, 'cliente rifiutato'); END"));
    // The rights, the hand-over of a reduced window and the printer warning are static and outlive
    // the windows. They are put back here, so a test that sets rights does not need to undo them
    // for the next one.
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    tqMinimize::AzzeraRipristino();
    tqExplorerBar::AzzeraAvvisoStampante();
    m_comandi.clear();
    m_aperti.clear();
    // Takes the place of the program's dispatcher and writes down each key with its index. The
    // command is appended before the windows are looked at, so it stays in the list even when the
    // check below fails. QVERIFY inside the lambda marks the test as failed but returns from the
    // lambda alone.
    tqComandi::ImpostaEsecutore([this](const QString &chiave, quint8 indice) {
        m_comandi.append({chiave, indice});
        // The window that gave the command has gone by now.
        for (QWidget *w : RegistroFinestreCaricate::Finestre())
            QVERIFY(w->objectName() != QLatin1String("frmProvaScheda"));
    });
    // Addresses are collected instead of being opened, so the WEB commands can be tested without
    // starting another program.
    tqAmbiente::ImpostaApertura([this](const QString &a) { m_aperti << a; });
}

// The two hooks go first because their lambdas hold this and write into its lists. The icons go
// while the environment still stands, then the members in the reverse order of their creation, the
// folder with the database last.
void TestScheda::cleanup()
{
    tqComandi::ImpostaEsecutore(nullptr);
    tqAmbiente::ImpostaApertura(nullptr);
    tqMinimize::EliminaIconeForm();
    m_messaggi.reset();
    m_ambiente.reset();
    m_cartella.reset();
}

// Writes the standard page under the given name, replacing one already there. A window reads it
// when it starts, so a page changed after apri would come too late for that window.
void TestScheda::scriviPagina(const QString &nome, bool aggiungi)
{
    m_cartella->scriviPagina(nome, SchedaDiProva::Dichiarazioni(), SchedaDiProva::Corpo(aggiungi));
}

// Works in a fixed order: options, construction, show, wait for the start-up, empty log. Whatever
// stands in the log afterwards was caused by the test itself.
std::unique_ptr<Host> TestScheda::apri(Host::Opzioni o)
{
    // Overwrites any database set by the caller, so the callers fill in just the options they want
    // to differ.
    o.database = m_cartella->database();
    auto h = std::make_unique<Host>(o);
    h->show();
    // QVERIFY cannot stand here, since it leaves with a bare return and this function returns a
    // window. A start-up that does not finish is therefore written as a warning with the messages
    // shown so far, and the test goes on to fail at its own checks.
    if (!h->attendiAvvio())
        qWarning() << "avvio non concluso" << m_messaggi->testi();
    // Drops InizializzaForm, InizializzaInput and the other start-up events, which would otherwise
    // head every expected list.
    h->eventi.clear();
    return h;
}

// The page's commands travel in its title, for example "#CMD:Modifica". Setting the title directly
// leaves out the click but runs the same path in the frame. The same title set twice in a row
// counts as two commands, as schedeDiStampa relies on.
void TestScheda::comando(Host &h, const QString &titolo)
{
    h.frame->HTMLMenu()->Pagina()->ImpostaTitolo(titolo);
}

// Moves the list to the row, then gives Modifica, which opens the row the list stands on. The
// checks in here return from this helper alone: after a failure the calling test still goes on,
// and its later failures may be just a consequence of the first.
void TestScheda::apriRiga(Host &h, const QString &nome)
{
    QVERIFY(h.frame->PosizionaRecord(m_id.value(nome)));
    comando(h, QStringLiteral("#CMD:Modifica"));
    // 2 is the view with an input card, 3 the list and 4 a print card; the tests use these numbers
    // throughout.
    QCOMPARE(h.frame->Visualizza(), 2);
    QCOMPARE(h.frame->IDRecord(), m_id.value(nome));
    // Opening has raised its own events, among them SelezioneValidate and SchedaCarica. They are
    // tested elsewhere and would only lengthen each expected list.
    h.eventi.clear();
}

// The shortest way out of a card. SchedaModificata(0) reports no change, so no question is asked,
// yet the host still hears SchedaAnnulla with the record's Id before the list appears.
void TestScheda::lasciaSchedaInvariata()
{
    auto h = apri();
    apriRiga(*h, QStringLiteral("Beta spa"));
    QTest::mouseClick(h->frame->ButtonANNULLA(), Qt::LeftButton);
    const int id = m_id.value(QStringLiteral("Beta spa"));
    // The order is part of the contract with the host: it learns first whether anything changed,
    // then that the record is given up, and last that the view is now 3. The 255 stands where a
    // card number would be, since no card is shown on the list.
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("SchedaModificata(0)"), QStringLiteral("SchedaAnnulla(%1,0)").arg(id),
                          QStringLiteral("SchedaVisualizza(3,255)")}));
    QCOMPARE(m_messaggi->conteggio(), 0);
    QCOMPARE(h->frame->Visualizza(), 3);
    // One button does two jobs, and its caption follows the view: on the list it closes the
    // window, so it must read "Chiudi" again.
    QCOMPARE(h->frame->ButtonANNULLA()->text(), QStringLiteral("&Chiudi"));
}

// One row for each answer to the question about unsaved changes. "Sì" goes through the whole save,
// "No" through SchedaAnnulla, and "Annulla" stops right after SchedaModificata(1), leaving view 2.
void TestScheda::lasciaSchedaModificata_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QStringList>("eventi"); // "%1" is the record's Id
    QTest::addColumn<int>("visualizza");
    QTest::addColumn<QString>("inArchivio");
    // Validation comes before SchedaConferma, and RefreshBrowse before the change of view, so the
    // list has been refreshed by the time it shows.
    QTest::newRow("Sì") << int(tqSistema::vbYes)
                        << QStringList({"SchedaModificata(1)", "SchedaValidate(255)", "SchedaConferma(%1,MODIFICA)",
                                        "RefreshBrowse(%1,MODIFICA,0,0)", "SchedaVisualizza(3,255)"})
                        << 3 << "Beta Nuova spa";
    QTest::newRow("No") << int(tqSistema::vbNo)
                        << QStringList({"SchedaModificata(1)", "SchedaAnnulla(%1,0)", "SchedaVisualizza(3,255)"}) << 3
                        << "Beta spa";
    QTest::newRow("Annulla") << int(tqSistema::vbCancel) << QStringList({"SchedaModificata(1)"}) << 2 << "Beta spa";
}

// Changes the name on Beta's card and presses the cancel button, then compares events, message,
// view and stored name with the row of data.
void TestScheda::lasciaSchedaModificata()
{
    QFETCH(int, risposta);
    QFETCH(QStringList, eventi);
    QFETCH(int, visualizza);
    auto h = apri();
    apriRiga(*h, QStringLiteral("Beta spa"));
    const int id = m_id.value(QStringLiteral("Beta spa"));
    h->txtRagioneSociale->setText(QStringLiteral("Beta Nuova spa"));
    // The answer must be queued before the click, because the question is asked and answered while
    // the click is being handled.
    m_messaggi->rispondi({quint8(risposta)});
    QTest::mouseClick(h->frame->ButtonANNULLA(), Qt::LeftButton);
    // The Id is known only after init has inserted the customers, so the data rows carry "%1" and
    // it is filled in here.
    for (QString &e : eventi)
        e.replace(QStringLiteral("%1"), QString::number(id));
    QCOMPARE(h->eventi, eventi);
    QCOMPARE(m_messaggi->testi(), QStringList({Domanda}));
    QCOMPARE(m_messaggi->ultima().stile, 35);
    QVERIFY(m_messaggi->ultima().titolo.isEmpty());
    QCOMPARE(h->frame->Visualizza(), visualizza);
    // QTEST takes the expected value from the named column of the current data row, which is why
    // inArchivio has no QFETCH above.
    QTEST(nomeInArchivio(id), "inArchivio");
    if (visualizza == 2) {
        // The card keeps what was typed.
        QCOMPARE(h->txtRagioneSociale->text(), QStringLiteral("Beta Nuova spa"));
    } else {
        // Back on the list, on the row of the record.
        QCOMPARE(h->frame->IDRecord(), id);
    }
}

void TestScheda::confermaSenzaModifiche()
{
    // OK saves also a card with no changes.
    auto h = apri();
    apriRiga(*h, QStringLiteral("Alfa srl"));
    const int id = m_id.value(QStringLiteral("Alfa srl"));
    QTest::mouseClick(h->frame->ButtonOK(), Qt::LeftButton);
    // Differs from leaving with Chiudi in what follows SchedaModificata(0): here the answer
    // "unchanged" does not end the sequence, and validation, save and refresh all run.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaModificata(0)"), QStringLiteral("SchedaValidate(255)"),
                                     QStringLiteral("SchedaConferma(%1,MODIFICA)").arg(id),
                                     QStringLiteral("RefreshBrowse(%1,MODIFICA,0,0)").arg(id),
                                     QStringLiteral("SchedaVisualizza(3,255)")}));
    QCOMPARE(m_messaggi->conteggio(), 0);
    // The mark that a save is running and the disabled buttons must both be undone at the end.
    // Left behind, they would block the next use of the window.
    QVERIFY(!h->frame->ConfermaInCorso());
    QVERIFY(h->frame->ButtonANNULLA()->isEnabled());
}

// After a new record is saved the frame normally offers another one. The two other rows are the
// two ways in which the list comes back instead: the window's own setting, and a host that refuses
// the next record.
void TestScheda::nuovoRecordConOK_data()
{
    QTest::addColumn<bool>("disabilitaAutoIns");
    QTest::addColumn<bool>("rifiutaSeguente"); // the host refuses the record that would follow
    QTest::newRow("un altro nuovo record") << false << false;
    QTest::newRow("DisabilitaAutoIns: l'elenco") << true << false;
    QTest::newRow("il record seguente rifiutato: l'elenco") << false << true;
}

// First opens a new card through the page's link and checks its starting state, then fills it in,
// saves it and follows one of the three continuations.
void TestScheda::nuovoRecordConOK()
{
    QFETCH(bool, disabilitaAutoIns);
    QFETCH(bool, rifiutaSeguente);
    auto h = apri();
    tqExplorerBar *f = h->frame;
    f->DisabilitaAutoIns = disabilitaAutoIns;
    // Set before the link is clicked, because the default is put into the card while it is being
    // cleared for the new record.
    h->nomePredefinito = QStringLiteral("Nuovo cliente");
    h->frame->HTMLMenu()->Pagina()->Clicca(QStringLiteral("mnuAggiungi"));
    // MenuComando comes first and SchedaAggiungi second, both before the card is cleared. The host
    // can thus refuse while nothing has been touched yet.
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("MenuComando(2,Aggiungi,0)"), QStringLiteral("SchedaAggiungi(AGGIUNGI)"),
                          QStringLiteral("SchedaAzzera(Nuovo inserimento)"), QStringLiteral("SchedaVisualizza(2,0)")}));
    QCOMPARE(f->EtichettaIntestazione()->text(), QStringLiteral("Nuovo inserimento"));
    QCOMPARE(f->HTMLMenu()->Pagina()->UltimoModo(), QStringLiteral("EditMode1"));
    // The host's default is in the card, and nothing counts as changed yet.
    QCOMPARE(h->txtRagioneSociale->text(), QStringLiteral("Nuovo cliente"));
    QVERIFY(!f->aDati(1).Modificato());
    QVERIFY(f->NuovoInserimento());

    h->eventi.clear();
    // Installed after the first new card is open, so it refuses the record that would follow the
    // save and not the one being typed.
    if (rifiutaSeguente)
        h->suSchedaAggiungi = [](bool &annulla) { annulla = true; };
    h->txtCodice->setText(QStringLiteral("50"));
    h->txtRagioneSociale->setText(QStringLiteral("Epsilon srl"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // The database gives the Id at the insert, so it is looked up by name. The check for a value
    // above 0 also proves that the save reached the table.
    const int nuovo = ConnessioniAperte(QStringLiteral("dbProva"))
                          .Valore(QStringLiteral("SELECT ID FROM Rubrica WHERE RagioneSociale = 'Epsilon srl'"))
                          .toInt();
    QVERIFY(nuovo > 0);
    // SchedaConferma carries 0 because the record has no Id before it is stored. RefreshBrowse
    // comes afterwards and carries the new Id, with which the list finds the row to stand on.
    QStringList attesi = {QStringLiteral("SchedaModificata(1)"), QStringLiteral("SchedaValidate(255)"),
                          QStringLiteral("SchedaConferma(0,AGGIUNGI)"),
                          QStringLiteral("RefreshBrowse(%1,AGGIUNGI,0,0)").arg(nuovo)};
    // With DisabilitaAutoIns the host is not even asked about a following record. When the host
    // refuses it, SchedaAggiungi is in the log but SchedaAzzera is not, and the list shows.
    if (disabilitaAutoIns)
        attesi << QStringLiteral("SchedaVisualizza(3,255)");
    else if (rifiutaSeguente)
        attesi << QStringLiteral("SchedaAggiungi(AGGIUNGI)") << QStringLiteral("SchedaVisualizza(3,255)");
    else
        attesi << QStringLiteral("SchedaAggiungi(AGGIUNGI)") << QStringLiteral("SchedaAzzera(Nuovo inserimento)")
               << QStringLiteral("SchedaVisualizza(2,0)");
    QCOMPARE(h->eventi, attesi);
    QCOMPARE(m_messaggi->conteggio(), 0);
    // The list holds the new record and stands on it.
    QCOMPARE(f->ModelloElenco()->rowCount(), 5);
    // True also when another empty card is open: the list stands on Epsilon underneath, while
    // IDRecord reports the card's 0.
    QCOMPARE(nomeCorrente(f), QStringLiteral("Epsilon srl"));
    if (disabilitaAutoIns || rifiutaSeguente) {
        // The list is what shows, not the card just saved.
        QVERIFY(h->dbgElenco->isVisible());
        QVERIFY(!h->corInput0->isVisible());
        QCOMPARE(f->HTMLMenu()->Pagina()->UltimoModo(), QStringLiteral("EditModeOFF"));
        QCOMPARE(f->Visualizza(), 3);
        QCOMPARE(f->IDRecord(), nuovo);
        QVERIFY(!f->NuovoInserimento());
    } else {
        // View 2 with IDRecord 0 and the phase AGGIUNGI is how an unsaved new record looks. The
        // code is empty again, so the 50 just stored has not been carried over into the next card.
        QCOMPARE(f->Visualizza(), 2);
        QCOMPARE(f->IDRecord(), 0);
        QCOMPARE(f->FaseScheda(), QStringLiteral("AGGIUNGI"));
        QCOMPARE(h->txtCodice->text(), QString());
        QVERIFY(f->NuovoInserimento());
    }
}

// Two ways for a save to fail: the trigger created in init, which refuses the insert, and a host
// whose handler throws. Both must leave the card in the same state.
void TestScheda::salvataggioRifiutato_data()
{
    QTest::addColumn<bool>("errore");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("rifiuto del database") << false << "Salvataggio non riuscito: cliente rifiutato";
    QTest::newRow("errore del gestore") << true << "Archivio bloccato";
}

// The refused save is followed by a good one on the same window, which shows that nothing of the
// failed attempt is left in the way.
void TestScheda::salvataggioRifiutato()
{
    QFETCH(bool, errore);
    QFETCH(QString, messaggio);
    auto h = apri();
    tqExplorerBar *f = h->frame;
    // Without the error handler the Host's own save runs and meets the trigger, so the text
    // 'cliente rifiutato' arrives from the database.
    if (errore)
        h->suSchedaConferma = [](qint32 &id, bool &) {
            id = 999; // set before failing: the frame does not keep it
            throw Errore(3146, QStringLiteral("Archivio bloccato"));
        };
    // The events of opening the new card are cleared below, once the fields are filled, so the
    // expected list starts at the click on OK.
    comando(*h, QStringLiteral("#CMD:Aggiungi"));
    h->txtCodice->setText(QStringLiteral("60"));
    h->txtRagioneSociale->setText(QStringLiteral("RIFIUTATO"));
    h->eventi.clear();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // The card stays with what was typed; nothing was stored.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaModificata(1)"), QStringLiteral("SchedaValidate(255)"),
                                     QStringLiteral("SchedaConferma(0,AGGIUNGI)")}));
    QCOMPARE(m_messaggi->conteggio(), 1);
    // Looks for the expected text within the message instead of comparing the whole, so that
    // anything put around it does not matter.
    QVERIFY2(m_messaggi->ultima().testo.contains(messaggio), qPrintable(m_messaggi->ultima().testo));
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->IDRecord(), 0);
    QCOMPARE(f->FaseScheda(), QStringLiteral("AGGIUNGI"));
    QCOMPARE(h->txtRagioneSociale->text(), QStringLiteral("RIFIUTATO"));
    QCOMPARE(h->txtCodice->text(), QStringLiteral("60"));
    QCOMPARE(f->ModelloElenco()->rowCount(), 4);
    // The save disabled the buttons and the menu while it ran. They must come back on the failing
    // way out as well, or the user could neither correct the card nor leave it.
    QVERIFY(!f->ConfermaInCorso());
    QVERIFY(f->ButtonOK()->isEnabled());
    QVERIFY(f->HTMLMenu()->parentWidget()->isEnabled());
    // Corrected, it is saved.
    h->suSchedaConferma = nullptr;
    // The trigger compares the name with 'RIFIUTATO' alone, so any other name passes.
    h->txtRagioneSociale->setText(QStringLiteral("Accettato srl"));
    // Without this the successful save would open another new card and the view would stay 2,
    // which could not be told from a save that failed again.
    f->DisabilitaAutoIns = true;
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(f->Visualizza(), 3);
    QCOMPARE(nomeCorrente(f), QStringLiteral("Accettato srl"));
}

// Each row names the event whose handler throws. The test uses the name to choose the handler to
// install and the command that leads to it.
void TestScheda::erroreDiUnGestore_data()
{
    QTest::addColumn<QString>("evento");
    QTest::newRow("eliminazione") << "SchedaElimina";
    QTest::newRow("controllo della scheda") << "SchedaValidate";
    QTest::newRow("scelta della riga") << "SelezioneValidate";
    QTest::newRow("comando del menu") << "MenuComando";
    QTest::newRow("stampa") << "Stampa";
}

// An error let out of any handler is told as the record windows tell their
// errors, and counts as a refusal where the event has one.
void TestScheda::erroreDiUnGestore()
{
    QFETCH(QString, evento);
    auto h = apri();
    h->setWindowTitle(QStringLiteral("Clienti di prova"));
    tqExplorerBar *f = h->frame;
    // The same error from all the handlers, so that the message can be checked once, after the
    // branches.
    const auto errore = [] { throw Errore(3146, QStringLiteral("Archivio bloccato")); };
    const int alfa = m_id.value(QStringLiteral("Alfa srl"));
    // Elimina and Modifica act on the row the list stands on, so a known row is chosen first.
    QVERIFY(f->PosizionaRecord(alfa));
    if (evento == QLatin1String("SchedaElimina")) {
        // The handler throws without touching its cancel argument, so the refusal must come from
        // the error itself.
        h->suSchedaElimina = [&](qint32, bool &) { errore(); };
        comando(*h, QStringLiteral("#CMD:Elimina"));
        QCOMPARE(f->ModelloElenco()->rowCount(), 4);
        // Refused: the list stays as it was.
        QCOMPARE(h->eventi.constLast(), QStringLiteral("RefreshBrowse(0,ELIMINA,1,0)"));
    } else if (evento == QLatin1String("SchedaValidate")) {
        apriRiga(*h, QStringLiteral("Alfa srl"));
        h->txtRagioneSociale->setText(QStringLiteral("Alfa due srl"));
        // Installed after the card has been opened and changed, so that the error falls in the
        // validation started by OK.
        h->suSchedaValidate = [&](bool &, quint8) { errore(); };
        QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
        QCOMPARE(f->Visualizza(), tqFrame::Vista::SchedaInput);
        QVERIFY(!h->eventi.join(QLatin1Char(' ')).contains(QStringLiteral("SchedaConferma")));
        QVERIFY(f->ButtonOK()->isEnabled());
    } else if (evento == QLatin1String("SelezioneValidate")) {
        // Here the error strikes before the card is loaded, so the view must still be the list.
        h->suSelezioneValidate = [&](qint32, bool &, qint32) { errore(); };
        comando(*h, QStringLiteral("#CMD:Modifica"));
        QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
    } else if (evento == QLatin1String("MenuComando")) {
        // The earliest point of a command. A refusal at this point must keep even SchedaAggiungi
        // from being raised.
        h->suMenuComando = [&](qint32 &, QString &, quint8 &, bool &) { errore(); };
        comando(*h, QStringLiteral("#CMD:Aggiungi"));
        QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
        QVERIFY(!h->eventi.join(QLatin1Char(' ')).contains(QStringLiteral("SchedaAggiungi")));
    } else {
        h->suStampa = [&](quint8) { errore(); };
        comando(*h, QStringLiteral("#CMD:Stampa1"));
        QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
        // The event is in the log although its handler threw, so the print was reached. The
        // buttons were disabled for the print and must be usable again after the error.
        QVERIFY(h->eventi.contains(QStringLiteral("Stampa(0)")));
        QVERIFY(f->ButtonOK()->isEnabled() && f->ButtonANNULLA()->isEnabled());
    }
    QCOMPARE(m_messaggi->conteggio(), 1);
    QCOMPARE(m_messaggi->ultima().testo, QStringLiteral("Archivio bloccato"));
    QCOMPARE(m_messaggi->ultima().titolo, QStringLiteral("Clienti di prova"));
    // The mask keeps the part of the style that holds the icon, so the comparison does not depend
    // on which buttons the message has.
    QCOMPARE(m_messaggi->ultima().stile & 0x70, int(tqSistema::vbExclamation));
}

// A field flagged to be checked when left: a line edit on editingFinished,
// another control on focus out; once at a time; a refusal remembered while
// the value stays; nothing once the window is going.
void TestScheda::controlloAllUscita()
{
    Host::Opzioni o;
    o.controllaAllUscita = true;
    auto h = apri(o);
    tqExplorerBar *f = h->frame;
    apriRiga(*h, QStringLiteral("Alfa srl"));
    // Counts how often one field was checked, by its descriptor number: controlli(0) counts
    // "SchedaValidate(0)".
    const auto controlli = [&h](quint8 n) { return int(h->eventi.count(QStringLiteral("SchedaValidate(%1)").arg(n))); };
    // The code is refused while it is "0"; the check runs again from inside
    // itself (a message moving the focus): it does not recurse.
    int dentro = 0;
    // Answers for field 0 alone and leaves the others accepted. The nested call to ValidaAllUscita
    // must come back without raising the event again; if it recursed, dentro would pass 1 and
    // might never stop growing.
    h->suSchedaValidate = [&](bool &annulla, quint8 n) {
        if (n != 0)
            return;
        ++dentro;
        f->ValidaAllUscita(0);
        annulla = h->txtCodice->text() == QLatin1String("0");
    };
    // The focus has to be in the field before it can be left, and the text is set in between, so
    // that moving to the name is what starts the check.
    h->txtCodice->setFocus();
    h->txtCodice->setText(QStringLiteral("0"));
    h->txtRagioneSociale->setFocus();
    // Retried for a while, since the check need not have run by the time setFocus returns.
    QTRY_COMPARE(controlli(0), 1);
    QCOMPARE(dentro, 1);
    QVERIFY(f->RifiutoDetto(0));
    // An OK right after it stops there without checking (and telling) again;
    // the memory is used up.
    h->eventi.clear();
    // The log ends at SchedaModificata(1): the card did change, but neither SchedaValidate nor
    // SchedaConferma follows. The focus goes back to the refused code instead.
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaModificata(1)")}));
    QCOMPARE(f->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->txtCodice));
    QVERIFY(!f->RifiutoDetto(0));
    // Another value is no longer the one refused.
    h->txtCodice->setText(QStringLiteral("11"));
    QVERIFY(!f->RifiutoDetto(0));
    // The accepted value 11 is checked once on leaving, like the refused one, but leaves no memory
    // behind.
    h->txtCodice->setFocus();
    h->txtRagioneSociale->setFocus();
    QTRY_COMPARE(controlli(0), 1);
    QVERIFY(!f->RifiutoDetto(0));
    // A field not flagged is not checked when left.
    h->txtRagioneSociale->setFocus();
    h->txtCodice->setFocus();
    // No waiting here: the count is read at once after the name has been left.
    QCOMPARE(controlli(1), 0);
    // A check box is checked on focus out.
    f->SchedaInput(1);
    // The pending events are worked off before the count is taken, so whatever the change of card
    // and the new focus may cause is already in the starting figure.
    h->chkAttivo->setFocus();
    QCoreApplication::processEvents();
    // The comparison is with this figure plus one, not with 1, because earlier steps may have
    // checked the box already.
    const int prima = controlli(2);
    h->txtSconto->setFocus();
    QTRY_COMPARE(controlli(2), prima + 1);
    // A window that is going checks nothing.
    h->eventi.clear();
    h->chkAttivo->setFocus();
    h->hide();
    QCoreApplication::processEvents();
    f->ValidaAllUscita(0);
    // Covers both ways in: the focus lost because the window was hidden, and the direct call made
    // after it.
    QCOMPARE(controlli(0) + controlli(2), 0);
}

// The two ways of leaving a card, with and without changes, for a user who may not modify. What
// was typed must stay in the card unless the user says "No", and the stored record stays untouched
// in all the rows.
void TestScheda::dirittiAlSalvataggio_data()
{
    QTest::addColumn<bool>("conferma"); // OK, else Chiudi
    QTest::addColumn<bool>("modificata");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QStringList>("eventi");
    QTest::addColumn<int>("visualizza");
    // With nothing changed there is nothing to lose, so after the message the card is left.
    // SchedaAnnulla is not raised on this way, unlike with Chiudi.
    QTest::newRow("OK, invariata: lasciata dopo il messaggio")
        << true << false << 0 << QStringList({NonAbilitato})
        << QStringList({"SchedaModificata(0)", "SchedaVisualizza(3,255)"}) << 3;
    QTest::newRow("OK, modificata: il messaggio e la scheda resta")
        << true << true << 0 << QStringList({NonAbilitato}) << QStringList({"SchedaModificata(1)"}) << 2;
    QTest::newRow("Chiudi, modificata, No: lasciata senza salvare")
        << false << true << int(tqSistema::vbNo) << QStringList({Domanda})
        << QStringList({"SchedaModificata(1)", "SchedaAnnulla(%1,0)", "SchedaVisualizza(3,255)"}) << 3;
    // The question comes first and the refusal second: the right is looked at when the save is
    // attempted, not when the question is asked.
    QTest::newRow("Chiudi, modificata, Sì: il messaggio e la scheda resta")
        << false << true << int(tqSistema::vbYes) << QStringList({Domanda, NonAbilitato})
        << QStringList({"SchedaModificata(1)"}) << 2;
    QTest::newRow("Chiudi, modificata, Annulla") << false << true << int(tqSistema::vbCancel) << QStringList({Domanda})
                                                 << QStringList({"SchedaModificata(1)"}) << 2;
}

// Opens Gamma without the modify right, leaves the card in the way the data row says, and checks
// messages, events, view and database.
void TestScheda::dirittiAlSalvataggio()
{
    QFETCH(bool, conferma);
    QFETCH(bool, modificata);
    QFETCH(int, risposta);
    QFETCH(QStringList, eventi);
    QFETCH(int, visualizza);
    // Enabled, no add and no modify right.
    tqGestioneAccessoMenu::ImpostaDirittiComando(QStringLiteral("10010000"));
    auto h = apri();
    tqExplorerBar *f = h->frame;
    apriRiga(*h, QStringLiteral("Gamma snc"));
    const int id = m_id.value(QStringLiteral("Gamma snc"));
    // A loaded record without the modify right: OK is disabled, Conferma still presses it.
    QVERIFY(!f->ButtonOK()->isEnabled());
    if (modificata)
        h->txtRagioneSociale->setText(QStringLiteral("Gamma Modificata"));
    // A reply of 0 means that no question is expected, so nothing is queued for the message box.
    if (risposta)
        m_messaggi->rispondi({quint8(risposta)});
    // OK is disabled here, and a simulated click on a disabled button has no effect. Calling
    // Conferma is what brings the refusal about.
    if (conferma)
        f->Conferma();
    else
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    for (QString &e : eventi)
        e.replace(QStringLiteral("%1"), QString::number(id));
    QCOMPARE(h->eventi, eventi);
    QTEST(m_messaggi->testi(), "messaggi");
    QCOMPARE(f->Visualizza(), visualizza);
    // Holds for all the rows, also where the user answered "Sì".
    QCOMPARE(nomeInArchivio(id), QStringLiteral("Gamma snc"));
    if (visualizza == 2)
        QCOMPARE(h->txtRagioneSociale->text(), QStringLiteral("Gamma Modificata"));
}

void TestScheda::nuovoRecordSenzaDiritti()
{
    // No add right: a new record is refused with the message.
    tqGestioneAccessoMenu::ImpostaDirittiComando(QStringLiteral("10110000"));
    auto h = apri();
    tqExplorerBar *f = h->frame;
    comando(*h, QStringLiteral("#CMD:Aggiungi"));
    // The log stops at MenuComando: the frame refuses on its own, before the host is asked for a
    // new record.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("MenuComando(2,Aggiungi,0)")}));
    QCOMPARE(m_messaggi->testi(), QStringList({NonAbilitato}));
    QCOMPARE(m_messaggi->ultima().stile, 64);
    QCOMPARE(m_messaggi->ultima().titolo, QStringLiteral("Avviso"));
    QCOMPARE(f->Visualizza(), 3);
    QCOMPARE(f->HTMLMenu()->Pagina()->UltimoModo(), QStringLiteral("EditModeOFF"));

    // The add right without the modify right: a changed record cannot be
    // saved by asking for a new record (it is left in its own phase).
    tqGestioneAccessoMenu::ImpostaDirittiComando(QStringLiteral("11000000"));
    // The new rights are set before this window is built, and the window opened under the earlier
    // ones is released afterwards.
    auto h2 = apri();
    h.reset();
    apriRiga(*h2, QStringLiteral("Alfa srl"));
    h2->txtRagioneSociale->setText(QStringLiteral("Alfa Cambiata"));
    // Drops the refusal already checked above, so that the messages compared below belong to the
    // second window alone.
    m_messaggi->azzera();
    m_messaggi->rispondi({tqSistema::vbYes});
    comando(*h2, QStringLiteral("#CMD:Aggiungi"));
    // The host is asked about the new record before the open card is left. The sequence then stops
    // at SchedaModificata(1), because the save it would need is refused.
    QCOMPARE(h2->eventi,
             QStringList({QStringLiteral("MenuComando(2,Aggiungi,0)"), QStringLiteral("SchedaAggiungi(AGGIUNGI)"),
                          QStringLiteral("SchedaModificata(1)")}));
    QCOMPARE(m_messaggi->testi(), QStringList({Domanda, NonAbilitato}));
    // Although SchedaAggiungi was raised, the card must stay in its own phase. Left in AGGIUNGI, a
    // later OK would treat Alfa as a new record.
    QCOMPARE(h2->frame->FaseScheda(), QStringLiteral("MODIFICA"));
    QCOMPARE(h2->frame->IDRecord(), m_id.value(QStringLiteral("Alfa srl")));
    QCOMPARE(nomeInArchivio(m_id.value(QStringLiteral("Alfa srl"))), QStringLiteral("Alfa srl"));
}

// The rows tell apart a window opened for a single record, which closes once it is saved, and one
// opened on a new record with its list behind it, which stays. ContinuaSuConferma keeps the first
// kind open.
void TestScheda::finestraPerUnRecord_data()
{
    QTest::addColumn<QString>("richiesta");
    QTest::addColumn<bool>("continua"); // ContinuaSuConferma
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<int>("visualizza");
    QTest::newRow("nuovo record: salvato, la finestra si chiude") << "nuovo" << false << true << 0;
    QTest::newRow("nuovo record con ContinuaSuConferma: resta") << "nuovo" << true << false << 2;
    QTest::newRow("un record: salvato, la finestra si chiude") << "record" << false << true << 0;
    QTest::newRow("AggiungiScheda senza singolo: altri nuovi record") << "nuovo elenco" << false << false << 2;
}

// Does not use apri: the request has to be made before the window is shown, and the start-up
// events that apri throws away are part of what is checked.
void TestScheda::finestraPerUnRecord()
{
    QFETCH(QString, richiesta);
    QFETCH(bool, continua);
    QFETCH(bool, chiusa);
    QFETCH(int, visualizza);
    Host::Opzioni o;
    o.database = m_cartella->database();
    auto h = std::make_unique<Host>(o);
    tqExplorerBar *f = h->frame;
    f->ContinuaSuConferma = continua;
    const int delta = m_id.value(QStringLiteral("Delta sas"));
    // Asked for by another window before the page has loaded; the window is not shown yet.
    if (richiesta == QLatin1String("record"))
        f->ModificaScheda(delta, 1, true);
    else
        f->AggiungiScheda(richiesta == QLatin1String("nuovo"));
    // The request alone must not show the window; it appears by the end of the start-up, already
    // on its card.
    QVERIFY(!h->isVisible());
    QVERIFY(h->attendiAvvio());
    QVERIFY(h->isVisible());
    // The request waits for these three events of the start-up and is carried out after them,
    // without the list being shown in between.
    QStringList attesi = {QStringLiteral("InizializzaForm"), QStringLiteral("InizializzaInput"),
                          QStringLiteral("VisualizzaBrowse")};
    if (richiesta == QLatin1String("record"))
        attesi << QStringLiteral("SelezioneValidate(%1,2)").arg(delta)
               << QStringLiteral("SchedaCarica(%1,40 - Delta sas,1)").arg(delta);
    else
        attesi << QStringLiteral("SchedaAggiungi(AGGIUNGI)") << QStringLiteral("SchedaAzzera(Nuovo inserimento)");
    // Both ways end on the first card, number 0, in view 2.
    attesi << QStringLiteral("SchedaVisualizza(2,0)");
    QCOMPARE(h->eventi, attesi);
    // 0 means the window is not tied to one record. A window for one existing record holds its Id.
    // A new record has no Id yet, so the largest 32-bit integer, 2147483647, takes its place.
    QCOMPARE(f->IDSingoloInput(), richiesta == QLatin1String("nuovo elenco") ? 0
                                  : richiesta == QLatin1String("record")     ? delta
                                                                             : 2147483647);
    h->txtRagioneSociale->setText(QStringLiteral("Zeta srl"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_messaggi->conteggio(), 0);
    // Being hidden is not enough: the window must also be gone from the register of loaded
    // windows.
    QCOMPARE(!h->isVisible(), chiusa);
    QCOMPARE(RegistroFinestreCaricate::Caricata(h.get()), !chiusa);
    if (!chiusa)
        QCOMPARE(f->Visualizza(), visualizza);
    // Exactly 1 in all the rows: the new records are inserted once, and for "record" Delta's own
    // row is renamed and not copied.
    QCOMPARE(ConnessioniAperte(QStringLiteral("dbProva"))
                 .Valore(QStringLiteral("SELECT COUNT(*) FROM Rubrica WHERE RagioneSociale = 'Zeta srl'"))
                 .toInt(),
             1);
    if (richiesta == QLatin1String("nuovo elenco")) {
        // A new record follows; leaving it goes back to the list.
        QCOMPARE(f->FaseScheda(), QStringLiteral("AGGIUNGI"));
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
        QCOMPARE(f->Visualizza(), 3);
    }
}

// The host's answer counts cards from 1, while SchedaInput counts from 0. An answer of 3 opens
// card 2, and 0, which names no card, falls back to card 0 just as 1 does.
void TestScheda::schedaDaCaricare_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<int>("scheda");
    QTest::newRow("0: la prima") << 0 << 0;
    QTest::newRow("1: la prima") << 1 << 0;
    QTest::newRow("3: la terza") << 3 << 2;
}

void TestScheda::schedaDaCaricare()
{
    QFETCH(int, risposta);
    QFETCH(int, scheda);
    auto h = apri();
    // The host writes both the header and the wanted card into arguments passed by reference while
    // the record is loading, and the frame uses them when it shows the card.
    h->suSchedaCarica = [risposta](qint32 &, QString &intestazione, quint8 &nScheda) {
        nScheda = quint8(risposta);
        intestazione = QStringLiteral("Cliente & socio");
    };
    QVERIFY(h->frame->PosizionaRecord(m_id.value(QStringLiteral("Delta sas"))));
    comando(*h, QStringLiteral("#CMD:Modifica"));
    // Only the last event matters here; the ones raised while opening are checked in
    // modificaScheda.
    QCOMPARE(h->eventi.last(), QStringLiteral("SchedaVisualizza(2,%1)").arg(scheda));
    QCOMPARE(h->frame->SchedaInput(), quint8(scheda));
    // The header as the host left it ("&" shown as typed).
    QCOMPARE(h->frame->EtichettaIntestazione()->text(), QStringLiteral("Cliente & socio"));
    QCOMPARE(h->frame->FaseScheda(), QStringLiteral("MODIFICA"));
    // After a row is opened the cancel button has the focus.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->frame->ButtonANNULLA()));
}

// Each row makes one field mandatory and presses OK from a chosen card. Either the save stops and
// the field's card comes forward, or the field does not take part and the card is saved. In the
// two rows that name a sub-card, the card is the tens digit less one: 21 leads to card 1 and 12 to
// card 0.
void TestScheda::validazioneDellaScheda_data()
{
    QTest::addColumn<int>("descrittore");
    QTest::addColumn<QString>("stato"); // of the checked field
    QTest::addColumn<int>("partenza");  // card shown when OK is pressed
    QTest::addColumn<int>("scheda");    // card shown after; -1: the card was saved
    QTest::newRow("campo su un'altra scheda (sotto-scheda 21)") << 4 << "" << 0 << 1;
    QTest::newRow("sotto-scheda 12: la scheda 0") << 3 << "" << 2 << 0;
    QTest::newRow("campo disabilitato: saltato") << 4 << "disabilitato" << 0 << -1;
    QTest::newRow("campo nascosto: saltato") << 4 << "nascosto" << 0 << -1;
    QTest::newRow("pannello annidato: saltato") << 5 << "" << 0 << -1;
    QTest::newRow("sotto-scheda interna chiusa: saltata") << 4 << "internaChiusa" << 0 << -1;
    QTest::newRow("sotto-scheda interna aperta: controllata") << 4 << "internaAperta" << 0 << 1;
}

// Prepares one field in the wanted state, presses OK, and for a refused field goes on to call the
// same check directly.
void TestScheda::validazioneDellaScheda()
{
    QFETCH(int, descrittore);
    QFETCH(QString, stato);
    QFETCH(int, partenza);
    QFETCH(int, scheda);
    auto h = apri();
    tqExplorerBar *f = h->frame;
    apriRiga(*h, QStringLiteral("Alfa srl"));
    const int id = m_id.value(QStringLiteral("Alfa srl"));
    cDato &d = f->aDati(descrittore);
    d.Obbligatorio(true);
    // The state is given to the control after the record has been opened, so that opening the card
    // cannot undo it.
    if (stato == QLatin1String("disabilitato"))
        d.ControlloAssociato()->setEnabled(false);
    else if (stato == QLatin1String("nascosto"))
        d.ControlloAssociato()->hide();
    else if (stato.startsWith(QLatin1String("interna"))) {
        // The field moves onto an inner card of card 1, open or closed.
        auto *interna = new QFrame(h->corInput1);
        interna->setObjectName(QStringLiteral("corScheda1"));
        // Qt hides a widget when its parent changes, so it must be shown again explicitly. After
        // that, whether it can be seen depends on the inner card alone, which is what these two
        // rows compare.
        d.ControlloAssociato()->setParent(interna);
        d.ControlloAssociato()->show();
        interna->setVisible(stato == QLatin1String("internaAperta"));
    }
    f->SchedaInput(quint8(partenza));
    QCOMPARE(f->SchedaInput(), quint8(partenza));
    // Choosing the starting card may have raised SchedaVisualizza, which does not belong to the
    // sequence of OK.
    h->eventi.clear();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // -1 in the data stands for "not checked": the save goes through without a message and the
    // list comes back.
    if (scheda < 0) {
        QCOMPARE(m_messaggi->conteggio(), 0);
        QVERIFY(h->eventi.contains(QStringLiteral("SchedaConferma(%1,MODIFICA)").arg(id)));
        QCOMPARE(f->Visualizza(), 3);
        return;
    }
    // The field's own message, its card forward, the focus on it; no event of the host.
    QCOMPARE(m_messaggi->testi(), QStringList({d.Etichetta() + QStringLiteral(" obbligatorio!")}));
    // SchedaValidate is missing, so the frame checks its own fields before it asks the host. A
    // host's handler can count on the mandatory fields being filled.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaModificata(0)"),
                                     QStringLiteral("SchedaVisualizza(2,%1)").arg(scheda)}));
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->SchedaInput(), quint8(scheda));
    QCOMPARE(QApplication::focusWidget(), d.ControlloAssociato());
    if (stato == QLatin1String("internaAperta"))
        return; // showing card 1 closed the inner card again

    // The same check on its own (as a field's validation handler calls it): a
    // disabled field takes part only when asked.
    d.ControlloAssociato()->setEnabled(false);
    h->eventi.clear();
    bool cancel = false;
    // Disabled, the mandatory field is passed over: Cancel stays false and the host is asked about
    // that field. With the third argument true the same empty field is refused.
    f->DatiValidate(cancel, quint8(descrittore));
    QVERIFY(!cancel);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaValidate(%1)").arg(descrittore)}));
    f->DatiValidate(cancel, quint8(descrittore), true);
    QVERIFY(cancel);
}

// The checks belong to the open card. With the list showing, a call to DatiValidate leaves even a
// Cancel that is already true as it is.
void TestScheda::validazioneFuoriDallaScheda()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    f->aDati(1).Obbligatorio(true);
    // On the list nothing is checked and no event is raised; Cancel stays as it came.
    bool cancel = true;
    f->DatiValidate(cancel);
    QVERIFY(cancel);
    cancel = false;
    f->DatiValidate(cancel);
    QVERIFY(!cancel);
    QVERIFY(h->eventi.isEmpty());
    QCOMPARE(m_messaggi->conteggio(), 0);
    // The host's own check refuses: the save does not happen.
    apriRiga(*h, QStringLiteral("Alfa srl"));
    // 255 asks about the whole card, smaller numbers about one field. Refusing just that one shows
    // that a save can be stopped by the host when all the fields are in order.
    h->suSchedaValidate = [](bool &annulla, quint8 n) { annulla = n == 255; };
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaModificata(0)"), QStringLiteral("SchedaValidate(255)")}));
    QCOMPARE(f->Visualizza(), 2);
}

// Tries two kinds of check tied to a field: a code that must exist in another table, and a code
// that must not exist yet in the window's own.
void TestScheda::direttiveNellaScheda()
{
    // Stores the one code that counts as found; 'ZZ', typed later, is missing from the table.
    m_cartella->aggiungiSigla(QStringLiteral("AB"), QStringLiteral("Aliquota AB"));
    auto h = apri();
    tqExplorerBar *f = h->frame;
    // Stands beside the code field to receive the result of the check. It belongs to the card it
    // is created on, which deletes it.
    auto *lblSigla = new QLabel(h->corInput12);
    lblSigla->setObjectName(QStringLiteral("lblSigla"));
    // A code checked against its table: not found, the save stops on the field's card.
    f->aDati(3).Direttiva(DirettiveCampo::VerificaCodice(
        QStringLiteral("dbProva"), QStringLiteral("SELECT Codice, Descrizione FROM SigleIva WHERE Codice = '@VALORE'"),
        lblSigla, QStringLiteral("Descrizione")));
    apriRiga(*h, QStringLiteral("Alfa srl"));
    h->txtFiscale->setText(QStringLiteral("ZZ"));
    // OK is pressed from card 2 so that bringing card 0 forward can be seen in the events.
    f->SchedaInput(2);
    h->eventi.clear();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaModificata(1)"), QStringLiteral("SchedaVisualizza(2,0)")}));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->txtFiscale));
    // The label's tool tip tells the outcome both ways: the word "inesistente" here, the
    // description of the code once it is found.
    QVERIFY(lblSigla->toolTip().contains(QStringLiteral("inesistente")));
    // Found: the description, and the card is saved.
    h->txtFiscale->setText(QStringLiteral("AB"));
    h->eventi.clear();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QVERIFY(h->eventi.contains(QStringLiteral("SchedaValidate(255)")));
    QCOMPARE(lblSigla->toolTip(), QStringLiteral("Aliquota AB"));
    QCOMPARE(f->Visualizza(), 3);

    // A code that exists already, typed on a new record: asked whether to
    // open that record; the save stops at once either way.
    f->aDati(3).Direttiva({});
    // The label is set because the question is built from it: "Codice" gives "Codice esistente.
    // Vuoi modificarlo?".
    f->aDati(0).Etichetta(QStringLiteral("Codice"));
    f->aDati(0).Direttiva(DirettiveCampo::CodiceEsistente(
        QStringLiteral("dbProva"), QStringLiteral("SELECT ID AS Id FROM Rubrica WHERE Codice = @VALORE")));
    comando(*h, QStringLiteral("#CMD:Aggiungi"));
    // 20 is the code of Beta, one of the customers inserted by init.
    h->txtCodice->setText(QStringLiteral("20"));
    h->txtRagioneSociale->setText(QStringLiteral("Doppione"));
    m_messaggi->azzera();
    m_messaggi->rispondi({tqSistema::vbNo});
    h->eventi.clear();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // The sequence stops within the frame's own checks, so neither SchedaValidate nor
    // SchedaConferma follows, and the answer "No" leaves the new card open.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaModificata(1)")}));
    QCOMPARE(m_messaggi->testi(), QStringList({QStringLiteral("Codice esistente. Vuoi modificarlo?")}));
    QCOMPARE(f->IDRecord(), 0);
    QCOMPARE(f->FaseScheda(), QStringLiteral("AGGIUNGI"));
    // Yes: the existing record opens in place of the new one.
    m_messaggi->azzera();
    m_messaggi->rispondi({tqSistema::vbYes});
    h->eventi.clear();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    const int beta = m_id.value(QStringLiteral("Beta spa"));
    // With "Sì" the new record is given up, not stored: the card turns into Beta's in the phase
    // MODIFICA, and what had been typed is replaced by her data.
    QVERIFY(!h->eventi.contains(QStringLiteral("SchedaConferma(0,AGGIUNGI)")));
    QCOMPARE(f->IDRecord(), beta);
    QCOMPARE(f->FaseScheda(), QStringLiteral("MODIFICA"));
    QCOMPARE(h->txtRagioneSociale->text(), QStringLiteral("Beta spa"));
    QCOMPARE(m_messaggi->testi(), QStringList({QStringLiteral("Codice esistente. Vuoi modificarlo?")}));
    // Covers both answers: the duplicate was not stored by the first OK nor by the second.
    QCOMPARE(ConnessioniAperte(QStringLiteral("dbProva"))
                 .Valore(QStringLiteral("SELECT COUNT(*) FROM Rubrica WHERE RagioneSociale = 'Doppione'"))
                 .toInt(),
             0);
}

void TestScheda::codiceEsistenteSenzaCiclo_data()
{
    // How the record comes into the card: "Sì" to the question on a new
    // record typed with an existing code, Enter on the list, Ctrl+PgGiu from
    // the record before it.
    // controlla: the window checks the code field itself while loading (SchedaCarica).
    QTest::addColumn<QString>("modo");
    QTest::addColumn<bool>("controlla");
    QTest::addColumn<int>("domande");
    QTest::newRow("Sì alla domanda") << "domanda" << false << 1;
    QTest::newRow("Sì, la finestra controlla il codice caricando") << "domanda" << true << 1;
    QTest::newRow("dall'elenco") << "elenco" << false << 0;
    QTest::newRow("record successivo") << "successivo" << false << 0;
}

// Guards against a loop. A record that is loaded always has a code that exists, namely its own, so
// a check that ran during the load would ask the question, load the record again, and so on.
void TestScheda::codiceEsistenteSenzaCiclo()
{
    QFETCH(QString, modo);
    QFETCH(bool, controlla);
    QFETCH(int, domande);
    auto h = apri();
    tqExplorerBar *f = h->frame;
    // The window's own check during the load is the hardest case, since it calls DatiValidate from
    // inside the loading that the question started.
    if (controlla)
        h->suSchedaCarica = [f](qint32 &, QString &, quint8 &) {
            bool annulla = false;
            f->DatiValidate(annulla, 0);
        };
    f->aDati(0).Etichetta(QStringLiteral("Codice"));
    f->aDati(0).Direttiva(DirettiveCampo::CodiceEsistente(
        QStringLiteral("dbProva"), QStringLiteral("SELECT ID AS Id FROM Rubrica WHERE Codice = @VALORE")));
    // The questions are answered "Sì" a few times, then "No" (twice over, for two loads).
    for (int i = 0; i < 2; ++i)
        m_messaggi->rispondi({tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbNo});
    // The three ways all end on Beta: by its code 20, by its row, and by the move from Alfa, which
    // is the row before it.
    if (modo == QLatin1String("domanda")) {
        comando(*h, QStringLiteral("#CMD:Aggiungi"));
        h->txtCodice->setText(QStringLiteral("20"));
        QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    } else if (modo == QLatin1String("elenco")) {
        QVERIFY(f->PosizionaRecord(m_id.value(QStringLiteral("Beta spa"))));
        comando(*h, QStringLiteral("#CMD:Modifica"));
    } else {
        QVERIFY(f->PosizionaRecord(m_id.value(QStringLiteral("Alfa srl"))));
        comando(*h, QStringLiteral("#CMD:Modifica"));
        // Moves to Beta while Alfa's card is open, so the load starts from a card and not from the
        // list.
        comando(*h, QStringLiteral("#CMD:Successivo"));
    }
    // The record is loaded once, its code field disabled by the frame.
    QCOMPARE(m_messaggi->conteggio(), domande);
    QCOMPARE(f->IDRecord(), m_id.value(QStringLiteral("Beta spa")));
    QCOMPARE(f->FaseScheda(), QStringLiteral("MODIFICA"));
    QCOMPARE(h->txtCodice->text(), QStringLiteral("20"));
    // With the field disabled, the existing code is left out of the check. This is what keeps the
    // question from coming back at the next save.
    QVERIFY(!h->txtCodice->isEnabled());
    // Saved, it is not asked about its own code.
    h->txtRagioneSociale->setText(QStringLiteral("Beta cambiata"));
    m_messaggi->azzera();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_messaggi->conteggio(), 0);
    QCOMPARE(f->Visualizza(), 3);
    // A new record: the code is typed again.
    comando(*h, QStringLiteral("#CMD:Aggiungi"));
    // The disabling belongs to the loaded record and must be undone for a new one, whose code has
    // yet to be typed.
    QVERIFY(h->txtCodice->isEnabled());
    QCOMPARE(h->txtCodice->text(), QString());
}

// Another PC stores the code of the new record being typed, after the list
// was read: before OK (the field's check finds it), or between the check and
// the save (the host's store refuses it with CodiceDuplicato). Either way the
// same question is asked; "Sì" opens that record although the list read
// earlier lacks it, "No" keeps the card as typed with the focus on the code.
void TestScheda::codiceRegistratoDaAltri_data()
{
    QTest::addColumn<bool>("alSalvataggio"); // stored after the check, else before OK
    QTest::addColumn<bool>("direttiva");     // the code field has its CodiceEsistente check
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("aperto"); // that record is in the card
    QTest::addColumn<QStringList>("messaggi");
    const QStringList domanda{QStringLiteral("Codice esistente. Vuoi modificarlo?")};
    // In the first four rows the question is the same whether the frame or the database met the
    // code first, so the user cannot tell the two cases apart.
    QTest::newRow("al controllo, Sì") << false << true << int(tqSistema::vbYes) << true << domanda;
    QTest::newRow("al controllo, No") << false << true << int(tqSistema::vbNo) << false << domanda;
    QTest::newRow("al salvataggio, Sì") << true << true << int(tqSistema::vbYes) << true << domanda;
    QTest::newRow("al salvataggio, No") << true << true << int(tqSistema::vbNo) << false << domanda;
    // Without the check on the field the frame cannot look the other record up, so the text of the
    // host's error is shown as it is and no answer is queued.
    QTest::newRow("al salvataggio, senza controllo del codice")
        << true << false << 0 << false << QStringList{QStringLiteral("Il codice 50 è già registrato.")};
}

// Types a new customer with code 50 and lets "another PC" store the same code at one of two
// moments, then compares the question, the card and the table.
void TestScheda::codiceRegistratoDaAltri()
{
    QFETCH(bool, alSalvataggio);
    QFETCH(bool, direttiva);
    QFETCH(int, risposta);
    QFETCH(bool, aperto);
    QFETCH(QStringList, messaggi);
    auto h = apri();
    tqExplorerBar *f = h->frame;
    f->aDati(0).Etichetta(QStringLiteral("Codice"));
    if (direttiva)
        f->aDati(0).Direttiva(DirettiveCampo::CodiceEsistente(
            QStringLiteral("dbProva"), QStringLiteral("SELECT ID AS Id FROM Rubrica WHERE Codice = @VALORE")));
    comando(*h, QStringLiteral("#CMD:Aggiungi"));
    h->txtCodice->setText(QStringLiteral("50"));
    h->txtRagioneSociale->setText(QStringLiteral("Nuovo cliente"));
    f->SchedaInput(1); // the code's card is not the one shown
    // Stays 0 until the other record has been stored, and is used below as the sign that this has
    // yet to happen.
    int altro = 0;
    const auto registraAltro = [&] { altro = m_cartella->aggiungiCliente(50, QStringLiteral("Epsilon srl")); };
    if (alSalvataggio) {
        // After the frame's checks, before the store.
        h->suSchedaValidate = [&](bool &, quint8 n) {
            // The event for the whole card comes after the fields have been checked one by one, so
            // the code was still free for the field's own check. The test on altro keeps a second
            // validation from storing code 50 twice.
            if (n == tqFrame::TuttaLaScheda && altro == 0)
                registraAltro();
        };
        // Stands for a store that finds the code taken. The error code CodiceDuplicato, and not
        // the text, is what lets the frame turn the failure into the question.
        h->suSchedaConferma = [&](qint32 &, bool &) {
            throw Errore(CodiciErrore::CodiceDuplicato, QStringLiteral("Il codice 50 è già registrato."));
        };
    } else {
        registraAltro();
    }
    // Makes sure that the list really lacks the other record before OK. When it is stored during
    // the save there is no Id to look for yet, so 0 is let through.
    QVERIFY(f->ModelloElenco()->RigaDaId(altro) < 0 || altro == 0);
    m_messaggi->azzera();
    if (risposta)
        m_messaggi->rispondi({quint8(risposta)});
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_messaggi->testi(), messaggi);
    if (direttiva) {
        // Checks title and buttons too, so the question asked after a failed save is the same one
        // as that of the field's check.
        QCOMPARE(m_messaggi->ultima().titolo, h->windowTitle());
        QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
    } else {
        QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbCritical));
    }
    QCOMPARE(f->Visualizza(), 2);
    // Nothing typed was stored under any code.
    QCOMPARE(ConnessioniAperte(QStringLiteral("dbProva"))
                 .Valore(QStringLiteral("SELECT COUNT(*) FROM Rubrica WHERE RagioneSociale = 'Nuovo cliente'"))
                 .toInt(),
             0);
    if (aperto) {
        // The record is opened by its Id even though the list had not read it when OK was pressed.
        QCOMPARE(f->IDRecord(), altro);
        QCOMPARE(f->FaseScheda(), QStringLiteral("MODIFICA"));
        QCOMPARE(h->txtRagioneSociale->text(), QStringLiteral("Epsilon srl"));
        QVERIFY(!h->txtCodice->isEnabled());
        return;
    }
    // The card as typed, the code field shown and focused to be changed.
    QCOMPARE(f->IDRecord(), 0);
    QCOMPARE(f->FaseScheda(), QStringLiteral("AGGIUNGI"));
    QCOMPARE(h->txtCodice->text(), QStringLiteral("50"));
    QCOMPARE(h->txtRagioneSociale->text(), QStringLiteral("Nuovo cliente"));
    QVERIFY(h->txtCodice->isEnabled());
    // The card was at number 1 when OK was pressed, so this shows that card 0 was brought forward
    // for the code. In the row without the check neither card nor focus is compared.
    if (direttiva) {
        QCOMPARE(f->SchedaInput(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->txtCodice));
    }
}

// Walks over the ends of the list, Alfa first and Gamma last, and over a row the host refuses. The
// leave sequence runs before the frame looks for the neighbour, so its events are there even when
// there is nowhere to go.
void TestScheda::precedenteSuccessivo()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    const int alfa = m_id.value(QStringLiteral("Alfa srl"));
    const int beta = m_id.value(QStringLiteral("Beta spa"));
    const int gamma = m_id.value(QStringLiteral("Gamma snc"));
    apriRiga(*h, QStringLiteral("Alfa srl"));
    // Before the first row: the leave sequence, and the card keeps its record.
    comando(*h, QStringLiteral("#CMD:Precedente"));
    // SchedaAnnulla is raised although the card then stays. No SelezioneValidate follows, since
    // there is no row before Alfa to ask about.
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("MenuComando(2,Precedente,0)"), QStringLiteral("SchedaModificata(0)"),
                          QStringLiteral("SchedaAnnulla(%1,0)").arg(alfa)}));
    QCOMPARE(f->IDRecord(), alfa);
    QCOMPARE(nomeCorrente(f), QStringLiteral("Alfa srl"));
    // The next row, in the card shown.
    f->SchedaInput(1);
    h->eventi.clear();
    comando(*h, QStringLiteral("#CMD:Successivo"));
    // The card shown is kept across the move. It is card 1 counting from 0, so SchedaCarica hands
    // it to the host as 2, counting from 1, and SchedaVisualizza reports it as 1 again.
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("MenuComando(2,Successivo,0)"), QStringLiteral("SchedaModificata(0)"),
                          QStringLiteral("SchedaAnnulla(%1,0)").arg(alfa),
                          QStringLiteral("SelezioneValidate(%1,2)").arg(beta),
                          QStringLiteral("SchedaCarica(%1,20 - Beta spa,2)").arg(beta),
                          QStringLiteral("SchedaVisualizza(2,1)")}));
    QCOMPARE(f->IDRecord(), beta);
    // Past the last row: nothing loaded.
    f->ModificaScheda(gamma);
    QCOMPARE(f->IDRecord(), gamma);
    h->eventi.clear();
    comando(*h, QStringLiteral("#CMD:Successivo"));
    // The same two leaving events as at the top of the list, and no load.
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("MenuComando(2,Successivo,0)"), QStringLiteral("SchedaModificata(0)"),
                          QStringLiteral("SchedaAnnulla(%1,0)").arg(gamma)}));
    QCOMPARE(f->IDRecord(), gamma);
    QCOMPARE(nomeCorrente(f), QStringLiteral("Gamma snc"));
    // A row the host refuses: the list.
    h->suSelezioneValidate = [](qint32, bool &annulla, qint32) { annulla = true; };
    // From Gamma the previous row is Delta. The host refuses it after Gamma has already been left,
    // so the frame cannot stay on the card and falls back to the list.
    comando(*h, QStringLiteral("#CMD:Precedente"));
    QCOMPARE(f->Visualizza(), 3);
    QCOMPARE(f->HTMLMenu()->Pagina()->UltimoModo(), QStringLiteral("EditModeOFF"));
}

// Rows for the place of the deleted row, the view it starts from and the two kinds of refusal.
// Deleting Beta leaves Delta current, the next by name. Deleting Gamma, which has no next row,
// leaves the new last one, again Delta.
void TestScheda::eliminazione_data()
{
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("diritti");
    QTest::addColumn<bool>("dallaScheda");
    QTest::addColumn<bool>("annullata");
    QTest::addColumn<QString>("dopo"); // current row afterwards
    QTest::addColumn<int>("righe");
    QTest::newRow("l'ultima riga: la nuova ultima") << "Gamma snc"
                                                    << "" << false << false << "Delta sas" << 3;
    QTest::newRow("una riga di mezzo: la seguente") << "Beta spa"
                                                    << "" << false << false << "Delta sas" << 3;
    QTest::newRow("dalla scheda: l'elenco") << "Alfa srl"
                                            << "" << true << false << "Beta spa" << 3;
    QTest::newRow("annullata dal gestore") << "Beta spa"
                                           << "" << false << true << "Beta spa" << 4;
    QTest::newRow("senza il diritto") << "Beta spa"
                                      << "11100000" << false << true << "Beta spa" << 4;
}

// Builds the expected events from the data row, so that one body serves deletes from the list and
// from a card, granted, refused by the host and refused for lack of rights.
void TestScheda::eliminazione()
{
    QFETCH(QString, cliente);
    QFETCH(QString, diritti);
    QFETCH(bool, dallaScheda);
    QFETCH(bool, annullata);
    QFETCH(QString, dopo);
    QFETCH(int, righe);
    tqGestioneAccessoMenu::ImpostaDirittiComando(diritti);
    auto h = apri();
    tqExplorerBar *f = h->frame;
    const int id = m_id.value(cliente);
    if (dallaScheda)
        apriRiga(*h, cliente);
    else
        QVERIFY(f->PosizionaRecord(id));
    // The host refuses only in the row meant for it. In the row without the right the frame must
    // refuse by itself, so no handler is installed.
    if (annullata && diritti.isEmpty())
        h->suSchedaElimina = [](qint32, bool &annulla) { annulla = true; };
    h->eventi.clear();
    comando(*h, QStringLiteral("#CMD:Elimina"));
    QStringList attesi = {QStringLiteral("MenuComando(2,Elimina,0)")};
    // From the list the host is first asked whether the row may be used, with 3 for a delete where
    // opening uses 2. From a card the record has already been accepted, so the question is not
    // repeated.
    if (!dallaScheda)
        attesi << QStringLiteral("SelezioneValidate(%1,3)").arg(id);
    // Without the right SchedaElimina must not be raised at all, since the host may delete the
    // record in its handler.
    if (diritti.isEmpty())
        attesi << QStringLiteral("SchedaElimina(%1,ELIMINA)").arg(id);
    if (dallaScheda)
        attesi << QStringLiteral("SchedaVisualizza(3,255)");
    // The Id is given from a card and is 0 from the list; then come the phase and whether the
    // delete was cancelled. Beta refused by the host gives RefreshBrowse(0,ELIMINA,1,0). Without
    // the right the phase is empty, because the delete never began.
    attesi << QStringLiteral("RefreshBrowse(%1,%2,%3,0)")
                  .arg(dallaScheda ? id : 0)
                  .arg(diritti.isEmpty() ? QStringLiteral("ELIMINA") : QString())
                  .arg(int(annullata));
    QCOMPARE(h->eventi, attesi);
    QCOMPARE(m_messaggi->testi(), diritti.isEmpty() ? QStringList() : QStringList({NonAbilitato}));
    QCOMPARE(f->ModelloElenco()->rowCount(), righe);
    QCOMPARE(nomeCorrente(f), dopo);
    QCOMPARE(f->Visualizza(), 3);
    // The host's refusal of the row stops a delete from the list before the host is asked.
    h->suSelezioneValidate = [](qint32, bool &annulla, qint32 op) { annulla = op == 3; };
    h->eventi.clear();
    comando(*h, QStringLiteral("#CMD:Elimina"));
    // Just MenuComando and SelezioneValidate: after this refusal not even RefreshBrowse is raised.
    QCOMPARE(h->eventi.size(), 2);
    QCOMPARE(f->ModelloElenco()->rowCount(), righe);
}

// What reaches a card without a row being opened (a link of the page, a key,
// a command) never shows, saves, moves from or deletes a record other than
// the one the user opened: the list's current row may have moved meanwhile.
void TestScheda::soloIlRecordAperto()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    const int alfa = m_id.value(QStringLiteral("Alfa srl"));
    const int beta = m_id.value(QStringLiteral("Beta spa"));
    const int gamma = m_id.value(QStringLiteral("Gamma snc"));
    const int delta = m_id.value(QStringLiteral("Delta sas"));
    apriRiga(*h, QStringLiteral("Alfa srl"));
    // Leaves Alfa's card so that the frame has had a record open. What follows must not take that
    // old record for one still open.
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    QCOMPARE(f->Visualizza(), 3);
    // Back on the list, another row highlighted: the card's links, the moves
    // and the keys of a card show no card, load nothing and save nothing.
    QVERIFY(f->PosizionaRecord(beta));
    // Each link raises its MenuComando and nothing more: no load, no card, and the list stays on
    // Beta.
    for (const char *link : {"#CMD:Scheda1", "#CMD:Scheda2", "#CMD:Precedente", "#CMD:Successivo"}) {
        h->eventi.clear();
        comando(*h, QLatin1String(link));
        QCOMPARE(h->eventi.size(), 1);
        QCOMPARE(f->Visualizza(), 3);
        QCOMPARE(f->SchedaInput(), quint8(255));
        QCOMPARE(nomeCorrente(f), QStringLiteral("Beta spa"));
    }
    // Writes into a field of the card that is no longer shown. If one of the keys below saved the
    // card, this name would turn up under Alfa or under Beta.
    h->txtRagioneSociale->setText(QStringLiteral("Scritto per Beta"));
    h->eventi.clear();
    QTest::keyClick(f->Griglia(), Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(f->Griglia(), Qt::Key_F10);
    QVERIFY(h->eventi.isEmpty());
    QCOMPARE(nomeInArchivio(alfa), QStringLiteral("Alfa srl"));
    QCOMPARE(nomeInArchivio(beta), QStringLiteral("Beta spa"));
    QCOMPARE(m_messaggi->conteggio(), 0);

    // A card open on Gamma while the list's row moved to Delta: its own links
    // show its cards, the next record is the one after Gamma, a delete names
    // Gamma, and a delete refused leaves Gamma to be saved as usual.
    apriRiga(*h, QStringLiteral("Gamma snc"));
    QVERIFY(f->PosizionaRecord(delta));
    // The link counts cards from 1, so Scheda2 shows card 1, and it must show Gamma's although the
    // list stands on Delta.
    comando(*h, QStringLiteral("#CMD:Scheda2"));
    QCOMPARE(f->SchedaInput(), quint8(1));
    QCOMPARE(f->IDRecord(), gamma);
    h->suSchedaElimina = [](qint32, bool &annulla) { annulla = true; };
    h->eventi.clear();
    comando(*h, QStringLiteral("#CMD:Elimina"));
    // Takes the second event, after MenuComando, and checks that the Id passed on is Gamma's.
    QCOMPARE(h->eventi.mid(1, 1), QStringList({QStringLiteral("SchedaElimina(%1,ELIMINA)").arg(gamma)}));
    QCOMPARE(f->Visualizza(), 2);
    // A refused delete must put the phase back. If ELIMINA stayed, the OK below would not go
    // through as an ordinary change.
    QCOMPARE(f->FaseScheda(), QStringLiteral("MODIFICA"));
    h->txtRagioneSociale->setText(QStringLiteral("Gamma Nuova snc"));
    // The list is moved once more, to Alfa, to show that the save takes its record from the card.
    QVERIFY(f->PosizionaRecord(alfa));
    h->eventi.clear();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QVERIFY(h->eventi.contains(QStringLiteral("SchedaConferma(%1,MODIFICA)").arg(gamma)));
    QCOMPARE(m_messaggi->conteggio(), 0);
    QCOMPARE(nomeInArchivio(gamma), QStringLiteral("Gamma Nuova snc"));
    QCOMPARE(nomeInArchivio(alfa), QStringLiteral("Alfa srl"));
    apriRiga(*h, QStringLiteral("Beta spa"));
    QVERIFY(f->PosizionaRecord(delta));
    // Tells the two starting points apart: before Beta, the open record, comes Alfa, while before
    // Delta, the list's row, would come Beta.
    comando(*h, QStringLiteral("#CMD:Precedente"));
    QCOMPARE(f->IDRecord(), alfa);
    QVERIFY(f->PosizionaRecord(delta));
    // The key follows the same rule as the link: from Alfa the next is Beta, whereas from the
    // list's row Delta it would be Gamma.
    QTest::keyClick(h->txtRagioneSociale, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(f->IDRecord(), beta);
    // The record shown gone from the list (another PC deleted it): no move
    // from elsewhere, the list shows.
    ConnessioniAperte(QStringLiteral("dbProva")).Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {beta});
    // The list has to be read again for the deleted row to vanish from it; the card still shows
    // Beta.
    f->RileggeDatabase();
    comando(*h, QStringLiteral("#CMD:Successivo"));
    QCOMPARE(f->Visualizza(), 3);
}

// A card shown by the window's own code before any record (the public view
// property): OK offers no save and tells nothing false about rights.
void TestScheda::schedaSenzaRecord()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    f->Visualizza(2);
    QCOMPARE(f->Visualizza(), 2);
    h->txtRagioneSociale->setText(QStringLiteral("Senza record"));
    h->eventi.clear();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // The log is joined into one text so that SchedaConferma is found whatever its arguments are.
    QVERIFY(!h->eventi.join(QLatin1Char(' ')).contains(QLatin1String("SchedaConferma")));
    QCOMPARE(m_messaggi->testi(), QStringList());
    QCOMPARE(ConnessioniAperte(QStringLiteral("dbProva"))
                 .Valore(QStringLiteral("SELECT count(*) FROM Rubrica WHERE RagioneSociale = 'Senza record'"))
                 .toInt(),
             0);
}

// Follows the list through typing, saving and deleting while a filter is on, with another user
// adding a customer in the meantime. It tells apart the keys that narrow the rows already read
// from the steps that read the database again.
void TestScheda::elencoFiltratoERiletto()
{
    // The page with the box that filters the list.
    QString corpo = SchedaDiProva::Corpo();
    corpo.replace(QStringLiteral("</div><div id=\"titleDettagli\">"),
                  QStringLiteral("<input type=\"checkbox\" id=\"chkFiltro\" data-comando=\"#CMD:Filtro\"/>"
                                 "</div><div id=\"titleDettagli\">"));
    // Replaces the page written by init, and must come before apri because the window reads it at
    // the start.
    m_cartella->scriviPagina(QStringLiteral("mnuProvaScheda.HTM"), SchedaDiProva::Dichiarazioni(), corpo);
    auto h = apri();
    tqExplorerBar *f = h->frame;
    // Reads what the grid displays, column 1 of the model, in the order of its rows.
    const auto nomi = [f] {
        QStringList r;
        for (int i = 0; i < f->ModelloElenco()->rowCount(); ++i)
            r << f->ModelloElenco()->data(f->ModelloElenco()->index(i, 1)).toString();
        return r;
    };
    // The box is ticked before the search field is looked up and typed into.
    f->HTMLMenu()->Pagina()->Clicca(QStringLiteral("chkFiltro"));
    auto *ricerca = qobject_cast<QLineEdit *>(f->HTMLMenu()->Controllo(QStringLiteral("txtRicerca")));
    ricerca->setFocus();
    QTest::keyClicks(ricerca, QStringLiteral("al"));
    // "al" matches Alfa alone: "Delta sas" and the others contain both letters but not next to
    // each other.
    QCOMPARE(nomi(), QStringList({QStringLiteral("Alfa srl")}));
    // Another user adds a customer: typing filters the rows the list read...
    ConnessioniAperte(QStringLiteral("dbProva"))
        .Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, CodiceFiscale, Attivo) "
                               "VALUES (50, 'Alfiere srl', 'ALFIERESRL', '', 1)"));
    // The text is now "alf", which Alfiere matches too, yet it does not appear, since its row has
    // not been read. Back at "al" after the next key it is still missing.
    QTest::keyClicks(ricerca, QStringLiteral("f"));
    QCOMPARE(nomi(), QStringList({QStringLiteral("Alfa srl")}));
    QTest::keyClick(ricerca, Qt::Key_Backspace);
    QCOMPARE(nomi(), QStringList({QStringLiteral("Alfa srl")}));
    // ... until a save reads the list again, with its filter.
    apriRiga(*h, QStringLiteral("Alfa srl"));
    h->txtRagioneSociale->setText(QStringLiteral("Alfa Due srl"));
    f->Conferma();
    QCOMPARE(f->Visualizza(), 3);
    // The save read the list again with "al", so both the new name and the other user's customer
    // are there, and the list stands on the record just saved.
    QCOMPARE(nomi(), QStringList({QStringLiteral("Alfa Due srl"), QStringLiteral("Alfiere srl")}));
    QCOMPARE(nomeCorrente(f), QStringLiteral("Alfa Due srl"));
    // The filter is the last parameter of the query in force, which shows that the list was read
    // with it and not merely narrowed afterwards.
    QCOMPARE(f->QueryInVigore().parametri.last().toString(), QStringLiteral("al"));
    // A character deleted wants rows the filtered list never read: read again.
    QTest::keyClick(ricerca, Qt::Key_Backspace);
    QCOMPARE(nomi(),
             QStringList({QStringLiteral("Alfa Due srl"), QStringLiteral("Alfiere srl"), QStringLiteral("Beta spa"),
                          QStringLiteral("Delta sas"), QStringLiteral("Gamma snc")}));
    // Back from "a", which all five names contain, to "al", which two do.
    QTest::keyClicks(ricerca, QStringLiteral("l"));
    QCOMPARE(nomi(), QStringList({QStringLiteral("Alfa Due srl"), QStringLiteral("Alfiere srl")}));
    // Deleting the current row of the filtered list: the next one is current.
    QVERIFY(f->PosizionaRecord(m_id.value(QStringLiteral("Alfa srl"))));
    comando(*h, QStringLiteral("#CMD:Elimina"));
    QCOMPARE(nomi(), QStringList({QStringLiteral("Alfiere srl")}));
    QCOMPARE(nomeCorrente(f), QStringLiteral("Alfiere srl"));
    // The box emptied: the whole list, read again.
    QTest::keyClick(ricerca, Qt::Key_Backspace);
    // The first of the two keys leaves "a" and this one empties the field. Alfa has been deleted
    // in between, so four names remain.
    QTest::keyClick(ricerca, Qt::Key_Backspace);
    QCOMPARE(nomi(), QStringList({QStringLiteral("Alfiere srl"), QStringLiteral("Beta spa"),
                                  QStringLiteral("Delta sas"), QStringLiteral("Gamma snc")}));
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// Opens cards by Id from code, without a command of the page, so no MenuComando heads the lists.
// It covers an Id in the list, one that is missing, and a call made over unsaved changes.
void TestScheda::modificaScheda()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    const int beta = m_id.value(QStringLiteral("Beta spa"));
    // A known Id: asked once, loaded, shown.
    f->ModificaScheda(beta);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SelezioneValidate(%1,2)").arg(beta),
                                     QStringLiteral("SchedaCarica(%1,20 - Beta spa,1)").arg(beta),
                                     QStringLiteral("SchedaVisualizza(2,0)")}));
    // An Id the list does not hold: a new record; the card open is left
    // first, as for any new record (a new record follows: lNonInizializzare).
    h->eventi.clear();
    f->ModificaScheda(99999);
    // The host is asked for the new record before Beta's card is left. The 1 in SchedaAnnulla
    // tells it that a new record follows; in the tests that leave a card for another reason it is
    // 0.
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("SchedaAggiungi(AGGIUNGI)"), QStringLiteral("SchedaModificata(0)"),
                          QStringLiteral("SchedaAnnulla(%1,1)").arg(beta),
                          QStringLiteral("SchedaAzzera(Nuovo inserimento)"), QStringLiteral("SchedaVisualizza(2,0)")}));
    QCOMPARE(f->IDRecord(), 0);
    // From a changed card, asking: Annulla keeps it.
    h->txtRagioneSociale->setText(QStringLiteral("Nuovo da tenere"));
    // A single answer is queued, since the call must ask exactly once.
    m_messaggi->rispondi({tqSistema::vbCancel});
    h->eventi.clear();
    f->ModificaScheda(m_id.value(QStringLiteral("Alfa srl")), 2);
    // The sequence ends at the first event: after "Annulla", Alfa is not even put to the host
    // through SelezioneValidate.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaModificata(1)")}));
    QCOMPARE(m_messaggi->testi(), QStringList({Domanda}));
    QCOMPARE(f->IDRecord(), 0);
    QCOMPARE(h->txtRagioneSociale->text(), QStringLiteral("Nuovo da tenere"));
}

void TestScheda::attesaDellAvvio()
{
    // A caller that must wait for the start-up asks with -1: it returns once
    // the start-up has run, which then shows nothing of its own.
    Host::Opzioni o;
    o.database = m_cartella->database();
    auto h = std::make_unique<Host>(o);
    h->show();
    tqExplorerBar *f = h->frame;
    // show returns before the start-up has run, and this makes sure the call below really has
    // something to wait for.
    QVERIFY(!f->Inizializzato());
    f->ModificaScheda(-1, 1, true);
    QVERIFY(f->Inizializzato());
    // -1 asks for no record, so although the third argument is true the window must not become one
    // for a single record.
    QCOMPARE(f->IDSingoloInput(), 0);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("InizializzaForm"), QStringLiteral("InizializzaInput"),
                                     QStringLiteral("VisualizzaBrowse")}));
    // 0 means that neither list nor card has been shown yet; that is left to the caller, who does
    // it below with ModificaScheda.
    QCOMPARE(f->Visualizza(), 0);
    // Asked again once the start-up has run: back at once.
    f->ModificaScheda(-1, 1, true);
    QCOMPARE(f->IDSingoloInput(), 0);
    f->ModificaScheda(m_id.value(QStringLiteral("Gamma snc")));
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->IDRecord(), m_id.value(QStringLiteral("Gamma snc")));

    // A window without a list has no rows to look for.
    m_cartella->scriviPagina(QStringLiteral("mnuProvaSenzaElenco.HTM"),
                             {{QStringLiteral("TotaleSchedeInput"), QStringLiteral("1")},
                              {QStringLiteral("TitoloSchedaInput1"), QStringLiteral("Dati")},
                              {QStringLiteral("PulsantiSchedaInput1"), QStringLiteral("0")},
                              {QStringLiteral("SqlFrom"), QString()}});
    // Takes no database and another window name. The page written above is named after this
    // window, with mnu in the place of frm.
    Host::Opzioni senza;
    senza.nome = QStringLiteral("frmProvaSenzaElenco");
    auto s = std::make_unique<Host>(senza);
    s->show();
    QVERIFY(s->attendiAvvio());
    // With no list there is nothing to search for the Id, so the call answers with an error
    // instead of opening an empty card.
    QVERIFY_THROWS_EXCEPTION(Errore, s->frame->ModificaScheda(1));
}

// On an empty list the command for opening a row has no row to open. Whether a new record is
// offered in its place depends on the page having its link for adding.
void TestScheda::elencoVuoto_data()
{
    QTest::addColumn<bool>("aggiungi");
    QTest::newRow("la pagina offre l'aggiunta: un nuovo record") << true;
    QTest::newRow("senza mnuAggiungi: nulla") << false;
}

void TestScheda::elencoVuoto()
{
    QFETCH(bool, aggiungi);
    // Empties the table filled by init, before the window reads it.
    ConnessioniAperte(QStringLiteral("dbProva")).Esegui(QStringLiteral("DELETE FROM Rubrica"));
    // Writes the page again with or without the link, in time for the start of the window.
    scriviPagina(QStringLiteral("mnuProvaScheda.HTM"), aggiungi);
    auto h = apri();
    QCOMPARE(h->frame->IDRecord(), 0);
    // The command is Modifica, not Aggiungi: when the page allows it, the frame itself turns it
    // into a new record.
    comando(*h, QStringLiteral("#CMD:Modifica"));
    QStringList attesi = {QStringLiteral("MenuComando(2,Modifica,0)")};
    if (aggiungi)
        attesi << QStringLiteral("SchedaAggiungi(AGGIUNGI)") << QStringLiteral("SchedaAzzera(Nuovo inserimento)")
               << QStringLiteral("SchedaVisualizza(2,0)");
    QCOMPARE(h->eventi, attesi);
    QCOMPARE(h->frame->Visualizza(), aggiungi ? 2 : 3);
}

// One row for each form a page command can take. The first number in MenuComando is the kind read
// from the prefix: 1 for HLP, 2 for CMD, 3 for WEB, 4 for DOC and 0 for the rest. In the column
// visualizza a 0 means that the window has closed.
void TestScheda::comandiDellaPagina_data()
{
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<bool>("veto");
    QTest::addColumn<QString>("evento"); // MenuComando, "" when none
    QTest::addColumn<int>("visualizza");
    QTest::addColumn<int>("scheda");
    QTest::addColumn<QString>("effetto"); // help page, address, command or message
    // For CMD the last digit is split off and passed as a number, so "Aggiungi1" arrives as
    // "Aggiungi" and 1. With DOC, as a row below shows, the digit stays in the word.
    QTest::newRow("CMD con la cifra della scheda")
        << "#CMD:Aggiungi1" << false << "MenuComando(2,Aggiungi,1)" << 2 << 0 << "";
    // From the list a card's link shows nothing: no record is open there.
    QTest::newRow("testo prima del #, genere minuscolo")
        << "vai#cmd:Scheda3" << false << "MenuComando(2,Scheda,3)" << 3 << 255 << "";
    QTest::newRow("DOC: una parola della scheda")
        << "#DOC:Aggiungi" << false << "MenuComando(4,Aggiungi,0)" << 2 << 0 << "";
    QTest::newRow("DOC: la cifra resta nella parola")
        << "#DOC:Scheda2" << false << "MenuComando(4,Scheda2,0)" << 3 << 255 << "";
    QTest::newRow("senza #: ignorato") << "Aggiungi" << false << "" << 3 << 255 << "";
    QTest::newRow("parola sconosciuta") << "#CMD:Inesistente" << false << "MenuComando(2,Inesistente,0)" << 3 << 255
                                        << "";
    QTest::newRow("il gestore annulla") << "#CMD:Aggiungi" << true << "MenuComando(2,Aggiungi,0)" << 3 << 255 << "";
    QTest::newRow("HLP: la guida") << "#HLP:Clienti.HTM" << false << "MenuComando(1,Clienti.HTM,0)" << 3 << 255
                                   << "guida:Clienti.HTM";
    QTest::newRow("WEB: un indirizzo https")
        << "#WEB:https://www.example.org/a" << false << "MenuComando(3,https://www.example.org/a,0)" << 3 << 255
        << "apre:https://www.example.org/a";
    QTest::newRow("WEB: mailto") << "#WEB:mailto:info@example.org" << false
                                 << "MenuComando(3,mailto:info@example.org,0)" << 3 << 255
                                 << "apre:mailto:info@example.org";
    // Just the kinds of address the frame accepts are handed on to be opened. Here the host still
    // hears the command, but the result is a message and m_aperti stays empty.
    QTest::newRow("WEB: javascript rifiutato")
        << "#WEB:javascript:alert(1)" << false << "MenuComando(3,javascript:alert(1),0)" << 3 << 255
        << "messaggio:Impossibile aprire \"javascript:alert(1)\"";
    QTest::newRow("WEB: un programma rifiutato") << "#WEB:/bin/sh" << false << "MenuComando(3,/bin/sh,0)" << 3 << 255
                                                 << "messaggio:Impossibile aprire \"/bin/sh\"";
    // An unknown prefix is not an error: it is taken as kind 0, and the word goes to the
    // dispatcher like a menu command.
    QTest::newRow("genere sconosciuto: un comando di menu")
        << "#XYZ:Rubrica" << false << "MenuComando(0,Rubrica,0)" << 0 << 255 << "comando:Rubrica,0";
    // The host sees the word whole, while the dispatcher gets it split at the underscore:
    // "FatturaImmediata_2" becomes the key "FatturaImmediata" with index 2.
    QTest::newRow("MNU con l'indice") << "#MNU:FatturaImmediata_2" << false << "MenuComando(0,FatturaImmediata_2,0)"
                                      << 0 << 255 << "comando:FatturaImmediata,2";
}

// Gives one command on the list and then looks at all four possible effects, so a command that had
// a second, unwanted effect would be noticed.
void TestScheda::comandiDellaPagina()
{
    QFETCH(QString, titolo);
    QFETCH(bool, veto);
    QFETCH(QString, evento);
    QFETCH(int, visualizza);
    QFETCH(int, scheda);
    QFETCH(QString, effetto);
    auto h = apri();
    tqExplorerBar *f = h->frame;
    if (veto)
        h->suMenuComando = [](qint32 &, QString &, quint8 &, bool &annulla) { annulla = true; };
    comando(*h, titolo);
    // A menu command waits for the window to go and reaches the dispatcher from the event loop, so
    // the loop has to run before the effects are read.
    QCoreApplication::processEvents();
    if (evento.isEmpty())
        QVERIFY(h->eventi.isEmpty());
    else
        QCOMPARE(h->eventi.first(), evento);
    if (visualizza == 0) {
        // A menu command: the window has unloaded, the dispatcher has the key.
        QVERIFY(!h->isVisible());
        QVERIFY(!RegistroFinestreCaricate::Caricata(h.get()));
    } else {
        QCOMPARE(f->Visualizza(), visualizza);
        QCOMPARE(f->SchedaInput(), quint8(scheda));
    }
    QStringList guide = m_ambiente->guide;
    QStringList comandi;
    // Puts each command into the form "key,index" used by the data, so "FatturaImmediata" with 2
    // reads "FatturaImmediata,2".
    for (const auto &c : m_comandi)
        comandi << QStringLiteral("%1,%2").arg(c.first).arg(c.second);
    // The column effetto carries its kind before the colon, and mid(6) cuts off the six characters
    // of "guida:". The blocks below do the same with 5, 8 and 10.
    if (effetto.startsWith(QLatin1String("guida:")))
        QCOMPARE(guide, QStringList({effetto.mid(6)}));
    else
        QVERIFY(guide.isEmpty());
    if (effetto.startsWith(QLatin1String("apre:")))
        QCOMPARE(m_aperti, QStringList({effetto.mid(5)}));
    else
        QVERIFY(m_aperti.isEmpty());
    if (effetto.startsWith(QLatin1String("comando:")))
        QCOMPARE(comandi, QStringList({effetto.mid(8)}));
    else
        QVERIFY(comandi.isEmpty());
    if (effetto.startsWith(QLatin1String("messaggio:"))) {
        QCOMPARE(m_messaggi->conteggio(), 1);
        // Compares the beginning alone, so the message may go on after the address.
        QVERIFY(m_messaggi->ultima().testo.startsWith(effetto.mid(10)));
    } else {
        QCOMPARE(m_messaggi->conteggio(), 0);
    }
}

// A menu command given over an open card first has to get the window closed. The answer "Annulla"
// keeps the window, and the command must then be dropped, not kept for later.
void TestScheda::comandoMenuInSospeso_data()
{
    QTest::addColumn<bool>("modificata");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("eseguito");
    QTest::newRow("scheda invariata: la finestra si chiude") << false << 0 << true;
    QTest::newRow("scheda modificata, No: chiusa senza salvare") << true << int(tqSistema::vbNo) << true;
    QTest::newRow("scheda modificata, Annulla: resta, il comando cade") << true << int(tqSistema::vbCancel) << false;
}

// Looks at the command twice, before and after the event loop has run, because the window must be
// gone before the dispatcher opens anything.
void TestScheda::comandoMenuInSospeso()
{
    QFETCH(bool, modificata);
    QFETCH(int, risposta);
    QFETCH(bool, eseguito);
    auto h = apri();
    tqExplorerBar *f = h->frame;
    apriRiga(*h, QStringLiteral("Beta spa"));
    const int beta = m_id.value(QStringLiteral("Beta spa"));
    if (modificata)
        h->txtRagioneSociale->setText(QStringLiteral("Beta cambiata"));
    if (risposta)
        m_messaggi->rispondi({quint8(risposta)});
    // The index follows the underscore, so the dispatcher is expected to get "Rubrica" and 2.
    comando(*h, QStringLiteral("#MNU:Rubrica_2"));
    // Nothing reaches the dispatcher while the window is still there.
    QVERIFY(m_comandi.isEmpty());
    QCoreApplication::processEvents();
    if (eseguito) {
        // The first event is MenuComando and is skipped. The two after it are those of any card
        // left without saving, the same for an unchanged card and for the answer "No".
        QCOMPARE(h->eventi.mid(1, 2), QStringList({QStringLiteral("SchedaModificata(%1)").arg(int(modificata)),
                                                   QStringLiteral("SchedaAnnulla(%1,0)").arg(beta)}));
        QVERIFY(!h->isVisible());
        QCOMPARE(m_comandi.size(), 1);
        QCOMPARE(m_comandi.first().first, QStringLiteral("Rubrica"));
        QCOMPARE(m_comandi.first().second, quint8(2));
        // Still set once the command has been handed over and the window has closed.
        QVERIFY(tqExplorerBar::ComandoMenuInCorso());
        // The main window is usable again; the list and the descriptors are let go.
        QVERIFY(m_ambiente->principale.isEnabled());
        QCOMPARE(f->ModelloElenco()->rowCount(), 0);
        QCOMPARE(f->IDSingoloInput(), 0);
    } else {
        QVERIFY(h->isVisible());
        QVERIFY(m_comandi.isEmpty());
        QCOMPARE(f->Visualizza(), 2);
        // The waiting command must be gone. If it stayed, closing the window later for another
        // reason would carry it out.
        QVERIFY(f->EsegueMenu().isEmpty());
        QCOMPARE(h->txtRagioneSociale->text(), QStringLiteral("Beta cambiata"));
        // While this window is open the main window is kept disabled, and since the window stays
        // it must not be released.
        QVERIFY(!m_ambiente->principale.isEnabled());
    }
    // Neither way saves: "No" closes without storing and "Annulla" leaves the change in the card
    // alone.
    QCOMPARE(nomeInArchivio(beta), QStringLiteral("Beta spa"));
}

// Goes to the print card from the list, from an unchanged card and from a changed one. The print
// card lies over the view it was called from and gives it back when it is left.
void TestScheda::schedeDiStampa()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    const int alfa = m_id.value(QStringLiteral("Alfa srl"));
    // From the list.
    comando(*h, QStringLiteral("#CMD:Stampa1"));
    // Stampa1 shows print card 0, as the links count from 1. Coming from the list there is no card
    // to leave, so SchedaVisualizza follows at once.
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("MenuComando(2,Stampa,1)"), QStringLiteral("SchedaVisualizza(4,0)")}));
    QCOMPARE(f->Visualizza(), 4);
    QCOMPARE(f->SchedaStampa(), quint8(0));
    QVERIFY(h->corStampa0->isVisible());
    QVERIFY(!h->dbgElenco->isVisible());
    // The OK button serves both kinds of card, so its caption must change with the view; further
    // on it is checked to be "Conferma" again.
    QCOMPARE(f->ButtonOK()->text(), QStringLiteral("&Stampa"));
    QVERIFY(f->ButtonOK()->isVisible());
    QCOMPARE(f->ButtonANNULLA()->text(), QStringLiteral("&Annulla"));
    QCOMPARE(f->EtichettaTitolo()->text(), QStringLiteral("Stampa clienti"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->txtDalCodice));
    // The same command again: the card is left and shown again.
    h->eventi.clear();
    comando(*h, QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("MenuComando(2,Stampa,1)"), QStringLiteral("SchedaVisualizza(4,0)")}));
    // OK prints: while the host prints the frame's buttons wait.
    bool bloccati = false;
    // The state of the buttons has to be read while the host's handler runs, since it is undone by
    // the time the click returns.
    h->suStampa = [&](quint8) {
        bloccati = !f->ButtonOK()->isEnabled() && !f->ButtonANNULLA()->isEnabled() &&
                   !f->HTMLMenu()->parentWidget()->isEnabled();
    };
    h->eventi.clear();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // The host can refuse in StampaValidate, which comes before Stampa; the 255 again means the
    // whole card and the 0 is the print card.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("StampaValidate(255)"), QStringLiteral("Stampa(0)")}));
    QVERIFY(bloccati);
    QVERIFY(f->ButtonOK()->isEnabled() && f->ButtonANNULLA()->isEnabled());
    // Back to the list, with no event.
    QCOMPARE(f->Visualizza(), 3);
    QCOMPARE(f->SchedaStampa(), quint8(255));
    QCOMPARE(f->EtichettaTitolo()->text(), QStringLiteral("Clienti"));
    QCOMPARE(f->ButtonANNULLA()->text(), QStringLiteral("&Chiudi"));
    QVERIFY(h->dbgElenco->isVisible());

    // From an unchanged card: left, then the print card over it; Chiudi goes back to the card.
    apriRiga(*h, QStringLiteral("Alfa srl"));
    comando(*h, QStringLiteral("#CMD:Stampa1"));
    // Printing leaves an open card as Chiudi does, events included, but view 4 takes the place of
    // the list.
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("MenuComando(2,Stampa,1)"), QStringLiteral("SchedaModificata(0)"),
                          QStringLiteral("SchedaAnnulla(%1,0)").arg(alfa), QStringLiteral("SchedaVisualizza(4,0)")}));
    // The input card keeps its number under the print card, and that is how the frame knows where
    // to return.
    QCOMPARE(f->SchedaInput(), quint8(0));
    h->eventi.clear();
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    QVERIFY(h->eventi.isEmpty());
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->ButtonOK()->text(), QStringLiteral("&Conferma"));
    QCOMPARE(f->EtichettaTitolo()->text(), QStringLiteral("Anagrafica"));
    // From a changed card: saved first; a card that cannot be saved stays.
    h->txtRagioneSociale->setText(QStringLiteral("RIFIUTATO"));
    // A change cannot be printed before it is stored, and no question is asked: the save is tried
    // straight away. Refused, it leaves the card open and the print card is not shown.
    h->suSchedaConferma = [](qint32 &, bool &annulla) { annulla = true; };
    h->eventi.clear();
    comando(*h, QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(h->eventi, QStringList({QStringLiteral("MenuComando(2,Stampa,1)"), QStringLiteral("SchedaModificata(1)"),
                                     QStringLiteral("SchedaValidate(255)"),
                                     QStringLiteral("SchedaConferma(%1,MODIFICA)").arg(alfa)}));
    QCOMPARE(f->Visualizza(), 2);
    h->suSchedaConferma = nullptr;
    h->txtRagioneSociale->setText(QStringLiteral("Alfa stampata"));
    h->eventi.clear();
    comando(*h, QStringLiteral("#CMD:Stampa1"));
    // The first event, MenuComando, is left out. The rest is a full save, RefreshBrowse included,
    // with the print card at the end in place of the list.
    QCOMPARE(h->eventi.mid(1),
             QStringList({QStringLiteral("SchedaModificata(1)"), QStringLiteral("SchedaValidate(255)"),
                          QStringLiteral("SchedaConferma(%1,MODIFICA)").arg(alfa),
                          QStringLiteral("RefreshBrowse(%1,MODIFICA,0,0)").arg(alfa),
                          QStringLiteral("SchedaVisualizza(4,0)")}));
    QCOMPARE(nomeInArchivio(alfa), QStringLiteral("Alfa stampata"));
    // A print card's field that fails its check stops the print.
    f->aDati(6).Obbligatorio(true);
    h->eventi.clear();
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // Not even StampaValidate is raised: as with an input card, the frame checks its own fields
    // before it asks the host.
    QVERIFY(h->eventi.isEmpty());
    QCOMPARE(m_messaggi->testi(), QStringList({QStringLiteral("Dal codice obbligatorio!")}));
    QCOMPARE(f->Visualizza(), 4);
}

void TestScheda::stampaSenzaStampanteOSenzaScheda()
{
    // No printer: told, and the host still prints (to the preview or a PDF file).
    m_ambiente->stampante = false;
    {
        // The inner block releases this window before the second one is opened.
        auto h = apri();
        comando(*h, QStringLiteral("#CMD:Stampa1"));
        h->eventi.clear();
        QTest::mouseClick(h->frame->ButtonOK(), Qt::LeftButton);
        QCOMPARE(m_messaggi->conteggio(), 1);
        QVERIFY(m_messaggi->ultima().testo.startsWith(QStringLiteral("Nessuna stampante installata")));
        // The warning does not change the sequence, which is the same as with a printer.
        QCOMPARE(h->eventi, QStringList({QStringLiteral("StampaValidate(255)"), QStringLiteral("Stampa(0)")}));
    }
    // A print card the window lacks: the print runs at once, the list stays.
    m_ambiente->stampante = true;
    m_messaggi->azzera();
    Host::Opzioni o;
    o.schedaStampa = false;
    auto h = apri(o);
    // F8 on the grid stands for the page's first print command, as the MenuComando below shows.
    QTest::keyClick(h->dbgElenco, Qt::Key_F8);
    // With no card to fill in there is nothing to validate or show, so Stampa follows the command
    // directly and the view stays 3.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("MenuComando(2,Stampa,1)"), QStringLiteral("Stampa(0)")}));
    QCOMPARE(h->frame->Visualizza(), 3);
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// The properties a window's own code may set. A value that makes no sense at the moment is ignored
// without an error and without an event.
void TestScheda::proprietaPubbliche()
{
    auto h = apri();
    tqExplorerBar *f = h->frame;
    // SchedaInput is only set on a card, and only below the number of cards.
    f->SchedaInput(1);
    QCOMPARE(f->SchedaInput(), quint8(255));
    apriRiga(*h, QStringLiteral("Alfa srl"));
    // The window has three input cards, 0 to 2, so 3 is one too many and card 0 stays.
    f->SchedaInput(3);
    QCOMPARE(f->SchedaInput(), quint8(0));
    f->SchedaInput(2);
    QCOMPARE(f->SchedaInput(), quint8(2));
    QVERIFY(h->corInput2->isVisible());
    // One event for two assignments: the refused 3 raised none.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaVisualizza(2,2)")}));
    // Visualizza: the same value does nothing; 3 shows the list, 4 the first print card.
    h->eventi.clear();
    f->Visualizza(2);
    QVERIFY(h->eventi.isEmpty());
    f->Visualizza(4);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaVisualizza(4,0)")}));
    // There is a single print card, number 0, so 1 is ignored and the value stays 0.
    f->SchedaStampa(1);
    QCOMPARE(f->SchedaStampa(), quint8(0));
    f->Visualizza(3);
    QCOMPARE(h->eventi.last(), QStringLiteral("SchedaVisualizza(3,255)"));
    // IDRecord on the list is the current row's, not the card's.
    QVERIFY(f->PosizionaRecord(m_id.value(QStringLiteral("Delta sas"))));
    QCOMPARE(f->IDRecord(), m_id.value(QStringLiteral("Delta sas")));
    // Enabled: the pane, OK, Chiudi and the images together.
    f->Enabled(false);
    QVERIFY(!f->Enabled());
    QVERIFY(!f->ButtonANNULLA()->isEnabled());
    QVERIFY(!f->findChild<QWidget *>(QStringLiteral("imgChiudi"))->isEnabled());
    QCOMPARE(h->cursor().shape(), Qt::ForbiddenCursor);
    f->Enabled(true);
    QVERIFY(f->Enabled());
    QVERIFY(f->ButtonANNULLA()->isEnabled());
    QCOMPARE(h->cursor().shape(), Qt::ArrowCursor);
}

// What is kept depends on the view the window is reduced from. The position is the chosen option
// on the list (2), the input card (1) or the print card (0). The title is the window's "Clienti",
// then the handler's " in prova", then for a card its header in brackets, as in "Clienti in prova
// (40 - Delta sas)".
void TestScheda::riduciAIcona_data()
{
    QTest::addColumn<int>("vista");
    QTest::addColumn<bool>("rifiuta"); // the card cannot be saved
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<int>("posizione");
    QTest::addColumn<QString>("record"); // the client whose Id is kept
    QTest::newRow("elenco con l'opzione 2") << 3 << false << "Clienti in prova" << 2 << "Delta sas";
    QTest::newRow("scheda: salvata, con la sua intestazione")
        << 2 << false << "Clienti in prova (40 - Delta sas)" << 1 << "Delta sas";
    QTest::newRow("scheda di stampa") << 4 << false << "Clienti in prova" << 0 << "Delta sas";
    QTest::newRow("scheda che non si salva: la finestra resta") << 2 << true << "" << 0 << "";
}

// Reduces the window from one of three views and compares what was stored for bringing it back. A
// card that cannot be saved must keep the window open, or the changes would be lost with it.
void TestScheda::riduciAIcona()
{
    QFETCH(int, vista);
    QFETCH(bool, rifiuta);
    QFETCH(QString, titolo);
    QFETCH(int, posizione);
    QFETCH(QString, record);
    // Stands for the area where the icons are placed. It is declared before the guard and the
    // window, so it is destroyed after both.
    QWidget desktop;
    desktop.resize(800, 600);
    tqMinimize::RegistraAreaIcone(&desktop);
    // Runs on any way out, a failed check or the early return below included. It removes the icons
    // and the registration while desktop still exists; otherwise a pointer to a destroyed widget
    // would stay registered for the next test.
    const auto fine = qScopeGuard([] {
        tqMinimize::EliminaIconeForm();
        tqMinimize::RegistraAreaIcone(nullptr);
    });
    auto h = apri();
    tqExplorerBar *f = h->frame;
    h->setWindowTitle(QStringLiteral("Clienti"));
    // The host adds the names of session values to be kept and may extend the title. The frame
    // reads the value itself: IDCliente comes back below as "IDCliente=" and Delta's Id.
    h->suFormRiduciAIcona = [](QStringList &dati, QString &cTitolo) {
        dati << QStringLiteral("IDCliente");
        cTitolo += QStringLiteral(" in prova");
    };
    const int delta = m_id.value(QStringLiteral("Delta sas"));
    QVERIFY(f->PosizionaRecord(delta));
    if (vista == 3) {
        // After the option has been chosen, the list is put on Delta again, so that the record
        // expected in the stored data is the current one.
        f->HTMLMenu()->Pagina()->Clicca(QStringLiteral("opz2"));
        QVERIFY(f->PosizionaRecord(delta));
    } else if (vista == 2) {
        comando(*h, QStringLiteral("#CMD:Modifica"));
        f->SchedaInput(1);
    } else {
        comando(*h, QStringLiteral("#CMD:Stampa1"));
    }
    // Installed once the card is open, so it acts on the save that the reduction needs.
    if (rifiuta)
        h->suSchedaConferma = [](qint32 &, bool &annulla) { annulla = true; };
    mDittaInLinea::ValoreSessione(QStringLiteral("IDCliente"), delta);
    // The later checks compare with this count instead of a fixed number, so the test does not
    // assume that the store starts empty.
    const auto prima = tqMinimize::FormMinimizzati().size();
    h->eventi.clear();
    QTest::mouseClick(f->findChild<QToolButton *>(QStringLiteral("imgMinimizza")), Qt::LeftButton);
    QCOMPARE(h->eventi.first(), QStringLiteral("FormRiduciAIcona(Clienti)"));
    if (vista == 2) // the card is saved, also unchanged
        QVERIFY(h->eventi.contains(QStringLiteral("SchedaConferma(%1,MODIFICA)").arg(delta)));
    if (rifiuta) {
        // A refused save stops the reduction completely: the window stays on its card and no entry
        // is added.
        QVERIFY(h->isVisible());
        QCOMPARE(f->Visualizza(), 2);
        QCOMPARE(tqMinimize::FormMinimizzati().size(), prima);
        return;
    }
    QVERIFY(!h->isVisible());
    QVERIFY(!RegistroFinestreCaricate::Caricata(h.get()));
    QCOMPARE(tqMinimize::FormMinimizzati().size(), prima + 1);
    // The new entry is the last one. It is a reference into the store, so nothing may be added or
    // removed while it is in use.
    const cFormMinimizzati &m = tqMinimize::FormMinimizzati().back();
    // The name is kept without its frm prefix, in the form that ripristinoDallaBarra also hands
    // back.
    QCOMPARE(m.NomeForm, QStringLiteral("ProvaScheda"));
    QCOMPARE(m.Visualizza, vista);
    QCOMPARE(m.Posizione, posizione);
    QCOMPARE(m.Record, m_id.value(record));
    QCOMPARE(m.DatiGlobali, QStringList({QStringLiteral("IDCliente=%1").arg(delta)}));
    // The tile on the desktop carries the title.
    QCOMPARE(tqMinimize::Icona(m.Indice)->toolTip(), titolo);
}

// The hand-over names a window and a view. The window's name is accepted with and without frm, as
// the first two rows show. Where it belongs to another window, the start-up must show the list as
// usual.
void TestScheda::ripristinoDallaBarra_data()
{
    QTest::addColumn<QString>("finestra"); // the window the hand-over belongs to
    QTest::addColumn<int>("vista");
    QTest::addColumn<QStringList>("eventi"); // after the start-up's own
    QTest::addColumn<int>("visualizza");
    // View 2 with record 0 means that a new record was being typed. The list is shown first and
    // the new card is opened over it.
    QTest::newRow("scheda senza record: un nuovo record")
        << "frmProvaScheda" << 2
        << QStringList({"SchedaVisualizza(3,255)", "SchedaAggiungi(AGGIUNGI)", "SchedaAzzera(Nuovo inserimento)",
                        "SchedaVisualizza(2,0)"})
        << 2;
    QTest::newRow("scheda di stampa") << "ProvaScheda" << 4 << QStringList({"SchedaVisualizza(4,0)"}) << 4;
    QTest::newRow("di un'altra finestra: l'elenco") << "frmAltra" << 4 << QStringList({"SchedaVisualizza(3,255)"}) << 3;
}

// Sets the hand-over as the window bar would and starts a window, then checks what it shows and
// whether the hand-over was used up.
void TestScheda::ripristinoDallaBarra()
{
    QFETCH(QString, finestra);
    QFETCH(int, vista);
    QFETCH(QStringList, eventi);
    QFETCH(int, visualizza);
    // Must be set before the window starts, since the start-up is what reads it. The two zeros are
    // the position and the record, so no row is named.
    tqMinimize::ImpostaRipristino(finestra, vista, 0, 0);
    Host::Opzioni o;
    o.database = m_cartella->database();
    auto h = std::make_unique<Host>(o);
    h->show();
    QVERIFY(h->attendiAvvio());
    // The first three events, InizializzaForm, InizializzaInput and VisualizzaBrowse, belong to
    // any start-up and are skipped.
    QCOMPARE(h->eventi.mid(3), eventi);
    QCOMPARE(h->frame->Visualizza(), visualizza);
    // Taken by its own window only.
    QCOMPARE(tqMinimize::RipristinoVisualizza(), finestra == QLatin1String("frmAltra") ? vista : 0);
    // In the row for another window the hand-over is still waiting, so it is cleared here and does
    // not reach a later window.
    tqMinimize::AzzeraRipristino();
}

PROVA_MAIN(TestScheda)
} // namespace tst_scheda

#include "tst_scheda.moc"
