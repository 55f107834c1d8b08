// The delegation register's window offscreen, driven by its controls' names
// and its frame: a new delegation and its flows card, the duplicate checks,
// the flow card (dates, directions and their message line, the client
// number), deletes, the hub's lock, a company without the hub.
#include "support/FinestraDiProva.h"
#include "support/HubDiProva.h"

#include "common/Connessione.h"
#include "database/ServiziAzienda.h"
#include "framework/tqExplorerBar.h"
#include "sdihub/ArchivioDeleghe.h"
#include "sdihub/HubSdi.h"
#include "sdihub/RegistraHubSdi.h"
#include "sdihub/frmGestioneSDIDeleghe.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

namespace tst_frmgestionesdideleghe {

// Each test seeds delegations and flows through the hub fixture, opens the register through the
// window harness, acts on its controls, then compares what the controls show, what was said and
// what the hub database holds. The messages pile up in the fixture until azzera() empties them, so
// a test with several stages clears them between one and the next. A record has to be opened
// before its flows card, and the flow card opens from the flows grid on that card. The slots
// ending in _data supply the rows of the slot with the same name.
class TestFrmGestioneSDIDeleghe : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and around each data row, so
    // every row starts on a fixture and a window harness of its own.
    void init();
    void cleanup();
    void senzaHub();
    void nuovaDelega();
    void doppione_data();
    void doppione();
    void messaggioFlusso_data();
    void messaggioFlusso();
    void nuovoFlusso();
    void flussoModificatoDaGriglia();
    void numeroRegistrazione_data();
    void numeroRegistrazione();
    void eliminaFlusso_data();
    void eliminaFlusso();
    void eliminaDelega();
    void bloccoFlussi();
    void salvataggioFallito();

private:
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    QLineEdit *testo(const char *nome) const { return controllo<QLineEdit>(nome); }
    // The grid of flows as "date|notes|name|number|program|from|to|susp".
    QStringList flussi() const { return m_f->righe(QStringLiteral("grdInput1")); }
    // Opens the delegation on its flows card.
    void apriInvii(qint32 id) const
    {
        // The order matters: the window first, then the record, then card 1. With a new delegation
        // not yet saved the frame refuses card 1, as nuovaDelega() checks.
        m_f->apri();
        m_f->apriRecord(id);
        m_f->frame()->SchedaInput(1);
        // The cast gives both sides the same type, which QCOMPARE needs. By default a mismatch
        // leaves only this helper: the failure is recorded and the calling slot goes on.
        QCOMPARE(m_f->frame()->SchedaInput(), quint8(1));
    }
    // Leaves a field as the user does: its check runs (directive, then the window's).
    bool lascia(quint8 dato) const
    {
        // Passed by reference: it starts false and the check sets it to true to keep the user in
        // the field, so the helper returns true when the field may be left.
        bool cancel = false;
        m_f->frame()->DatiValidate(cancel, dato);
        return !cancel;
    }
    qint32 alfa() const
    {
        // The same number serves as fiscal code and as VAT number, so one seeded row can clash on
        // either field in doppione(). The ID returned is what the tests use to reopen it or hang
        // flows on it.
        return m_h->delega(QStringLiteral("01234567897"), QStringLiteral("01234567897"), QStringLiteral("Alfa srl"));
    }

    std::unique_ptr<HubDiProva> m_h;
    // Declared after m_h because it is given a pointer to that fixture's messages: members are
    // destroyed in reverse order, so this one goes first.
    std::unique_ptr<FinestraDiProva<frmGestioneSDIDeleghe>> m_f;
};

void TestFrmGestioneSDIDeleghe::init()
{
    m_h = std::make_unique<HubDiProva>();
    m_h->copiaPagine({QStringLiteral("mnuGestioneSDIDeleghe.HTM")});
    // Made last: it takes the address of the fixture's message recorder, which must already exist.
    m_f = std::make_unique<FinestraDiProva<frmGestioneSDIDeleghe>>(&m_h->messaggi);
}

void TestFrmGestioneSDIDeleghe::cleanup()
{
    // The window goes before the hub whose messages it points to.
    m_f.reset();
    m_h.reset();
}

// Covers both ways to the window without a hub: through the registered factory, then by making it
// directly.
void TestFrmGestioneSDIDeleghe::senzaHub()
{
    // The company in line has no hub database (not in hub mode).
    tqGestioneTabelle::ChiudiDatabase(mDittaInLinea::ConnessioneHub, false);
    // As the program opens it: its factory gives a window that never shows and says why.
    std::function<QWidget *(QWidget *)> fabbrica;
    // The callback is run for the windows being registered; only the factory of this one is kept,
    // for use after the registration has returned.
    RegistraHubSdi([&](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QLatin1String("frmGestioneSDIDeleghe"))
            fabbrica = std::move(f);
    });
    // Registering the windows also puts the hub's services in place for the whole process; they
    // are withdrawn here so that later tests do not find them.
    ServiziAzienda::RegistraHubSdI(nullptr);
    QVERIFY(fabbrica);
    QPointer<QWidget> w = fabbrica(nullptr);
    // Closing now destroys the widget, so the QPointer turning null below proves that it closed by
    // itself.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // What the factory returned must not be the register window itself, only a widget that gives
    // the message.
    QVERIFY(!qobject_cast<frmGestioneSDIDeleghe *>(w.data()));
    w->show();
    // The closing and the deletion may need the event loop, so this retries while events are
    // processed instead of checking once.
    QTRY_VERIFY(!w);
    // The whole list is compared, so a message said twice would fail as well.
    QCOMPARE(m_h->messaggi.testi(), QStringList{HubSdi::MessaggioHubNonDisponibile});
    QCOMPARE(m_h->messaggi.ultima().stile, int(tqSistema::vbInformation));
    QCOMPARE(m_h->messaggi.ultima().titolo, QStringLiteral("Flussi SDI - Deleghe"));
    // Without this the second half would find the factory's message in front of its own.
    m_h->messaggi.azzera();

    // Made directly, the window itself does the same.
    QPointer<frmGestioneSDIDeleghe> diretta = m_f->crea();
    diretta->show();
    // No delete on close is set here, so the window may be either destroyed or just hidden; both
    // count as closed.
    QTRY_VERIFY(!diretta || !diretta->isVisible());
    QCOMPARE(m_h->messaggi.testi(), QStringList{HubSdi::MessaggioHubNonDisponibile});
}

void TestFrmGestioneSDIDeleghe::nuovaDelega()
{
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    // State 2 is the card open for typing; the later tests expect the same value when a refused
    // save leaves the card open.
    QCOMPARE(f->Visualizza(), 2);
    testo("txtCodiceFiscaleCliente")->setText(QStringLiteral("01234567897"));
    testo("txtPartitaIvaCliente")->setText(QStringLiteral("01234567897"));
    // Leaving the first name copies it into the empty second one, never over a typed one.
    auto *nome = testo("txtNominativoCliente");
    auto *nome2 = testo("txtNominativoCliente2");
    nome->setText(QStringLiteral("Alfa srl"));
    QFocusEvent uscita(QEvent::FocusOut);
    // Sent straight to the field, the event runs its leaving logic without depending on which
    // control really holds the focus.
    QCoreApplication::sendEvent(nome, &uscita);
    QCOMPARE(nome2->text(), QStringLiteral("Alfa srl"));
    // The second name now differs from the first. When the first becomes "Alfa S.r.l." and is left
    // again, "Alfa" must survive, because only an empty second name is filled.
    nome2->setText(QStringLiteral("Alfa"));
    nome->setText(QStringLiteral("Alfa S.r.l."));
    QCoreApplication::sendEvent(nome, &uscita);
    QCOMPARE(nome2->text(), QStringLiteral("Alfa"));

    // The flows wait for the delegation to be saved.
    f->SchedaInput(1);
    QCOMPARE(m_h->messaggi.testi(), QStringList{QStringLiteral("Operazione non consentita in questo contesto!")});
    QCOMPARE(m_h->messaggi.ultima().titolo, QStringLiteral("Avvertimento"));
    QCOMPARE(m_h->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    // The refusal puts the frame back on card 0, the delegation's own, with the typing still open.
    QCOMPARE(f->SchedaInput(), quint8(0));
    m_h->messaggi.azzera();

    m_f->ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    QCOMPARE(m_h->righeHub(QStringLiteral("Deleghe")), 1);
    // The count above proved there is a single row, so the query needs no condition.
    const qint32 id = m_h->valoreHub(QStringLiteral("SELECT ID FROM Deleghe")).toInt();
    const std::optional<Delega> d = ArchivioDeleghe().Leggi(id);
    // Read back from the archive, not from the controls, so it proves what was stored: the last
    // text of the first name, and the second one as typed.
    QCOMPARE(d->nominativo, QStringLiteral("Alfa S.r.l."));
    QCOMPARE(d->nominativo2, QStringLiteral("Alfa"));
    // Once saved, its flows card opens.
    if (f->Visualizza() == 2)
        m_f->annulla();
    // Opened again by its ID, whether OK had closed the card or the cancel above had to.
    m_f->apriRecord(id);
    f->SchedaInput(1);
    QCOMPARE(f->SchedaInput(), quint8(1));
    QCOMPARE(m_h->messaggi.conteggio(), 0);
}

// Another delegation stores Alfa (01234567897, VAT 01234567897) and Beta
// (no VAT number); the card types a delegation new or loaded (Gamma).
void TestFrmGestioneSDIDeleghe::doppione_data()
{
    QTest::addColumn<bool>("caricata");
    QTest::addColumn<QString>("codiceFiscale");
    QTest::addColumn<QString>("partitaIva");
    // An empty message means that the save must succeed; otherwise it is the exact refusal
    // expected.
    QTest::addColumn<QString>("messaggio");
    const QString cf = ArchivioDeleghe::MessaggioCodiceFiscaleEsistente;
    const QString pi = ArchivioDeleghe::MessaggioPartitaIvaEsistente;
    QTest::newRow("nuova, codice fiscale di Alfa") << false << "01234567897"
                                                   << "" << cf;
    // This fiscal code belongs to no stored delegation, so only the VAT number can cause the
    // refusal.
    QTest::newRow("nuova, partita iva di Alfa") << false << "RSSMRA80A01H501U"
                                                << "01234567897" << pi;
    // Beta has no VAT number either: two empty ones are not duplicates, and the row is saved.
    QTest::newRow("nuova senza partita iva, come Beta") << false << "RSSMRA80A01H501U"
                                                        << ""
                                                        << "";
    QTest::newRow("caricata, codice fiscale di Alfa") << true << "01234567897"
                                                      << "" << cf;
    // The fiscal code is Gamma's own. The refusal must name the VAT number, which shows that a
    // loaded delegation does not clash with itself.
    QTest::newRow("caricata, partita iva di Alfa") << true << "GMMGNN70A41F205Z"
                                                   << "01234567897" << pi;
}

void TestFrmGestioneSDIDeleghe::doppione()
{
    QFETCH(bool, caricata);
    QFETCH(QString, codiceFiscale);
    QFETCH(QString, partitaIva);
    QFETCH(QString, messaggio);
    alfa();
    m_h->delega(QStringLiteral("BTEBTE70A01H501H"), QString(), QStringLiteral("Beta"));
    const qint32 gamma = m_h->delega(QStringLiteral("GMMGNN70A41F205Z"), QString(), QStringLiteral("Gamma"));
    m_f->apri();
    if (caricata)
        m_f->apriRecord(gamma);
    else
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    testo("txtCodiceFiscaleCliente")->setText(codiceFiscale);
    testo("txtPartitaIvaCliente")->setText(partitaIva);
    testo("txtNominativoCliente")->setText(QStringLiteral("Nuovo nome"));
    m_f->ok();
    // Three delegations are seeded. Only a new one that is accepted makes four; a loaded one
    // leaves three whatever happens.
    const int righe = caricata ? 3 : (messaggio.isEmpty() ? 4 : 3);
    QCOMPARE(m_h->righeHub(QStringLiteral("Deleghe")), righe);
    if (messaggio.isEmpty()) {
        QCOMPARE(m_h->messaggi.testi(), QStringList());
        return;
    }
    // Said as an error, titled with the window's caption; the card stays as typed.
    QCOMPARE(m_h->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_h->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_h->messaggi.ultima().titolo, QStringLiteral("Deleghe"));
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QCOMPARE(testo("txtNominativoCliente")->text(), QStringLiteral("Nuovo nome"));
    // The row count cannot show a loaded delegation wrongly updated, since it stays at 3 either
    // way; looking for the new name does.
    QCOMPARE(
        m_h->valoreHub(QStringLiteral("SELECT count(*) FROM Deleghe WHERE NominativoCliente = 'Nuovo nome'")).toInt(),
        0);
}

void TestFrmGestioneSDIDeleghe::messaggioFlusso_data()
{
    // The two numbers are positions in the lists, where 0 is the prompt shown before a direction
    // is chosen.
    QTest::addColumn<int>("mittente");
    QTest::addColumn<int>("destinatario");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("1, 2") << 1 << 2 << "NOTIFICHE relative alle fatture emesse inviate allo SDI";
    QTest::newRow("1, 1") << 1 << 1 << "Fatture Emesse inviate in copia ad altro destinatario";
    // The message ends with the program name typed on the card, which the test sets to Velmorasti.
    QTest::newRow("2, 1") << 2 << 1 << "FATTURE RICEVUTE verso l'utente Velmorasti";
    QTest::newRow("2, 2") << 2 << 2 << "ERRORE!   SDI CONTEMPORANEAMENTE  MITTENTE E DESTINATARIO";
    // With either side still at 0 there is no pair to describe, so the label stays empty.
    QTest::newRow("0, 2") << 0 << 2 << "";
    QTest::newRow("1, 0") << 1 << 0 << "";
}

void TestFrmGestioneSDIDeleghe::messaggioFlusso()
{
    QFETCH(int, mittente);
    QFETCH(int, destinatario);
    QFETCH(QString, messaggio);
    // The flow card shows it as the lists are chosen; every pair is saved.
    apriInvii(alfa());
    // Button 0 of the grid opens an empty flow card and button 2, used in eliminaFlusso(),
    // deletes. The inner card's state is 2 while open and 0 once saved.
    m_f->frame()->cmdGrid_Click(0);
    QCOMPARE(m_f->frame()->StatoSchedaInterna(), 2);
    // Filled in before the directions are chosen, so the pair 2, 1 finds a name to put in its
    // message.
    testo("txtSiglaProgramma")->setText(QStringLiteral("Velmorasti"));
    controllo<QComboBox>("cmbTipoFlussoMittente")->setCurrentIndex(mittente);
    controllo<QComboBox>("cmbTipoFlussoDestinatario")->setCurrentIndex(destinatario);
    QCOMPARE(controllo<QLabel>("etcMessaggio")->text(), messaggio);
    m_f->ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    // In SQL, joining with a Null gives Null, so "0,2" also proves that an unchosen direction is
    // stored as 0 and not as Null.
    QCOMPARE(m_h->valoreHub(QStringLiteral("SELECT TipoFlussoMittente || ',' || TipoFlussoDestinatario "
                                           "FROM DelegheDettagli"))
                 .toString(),
             QStringLiteral("%1,%2").arg(mittente).arg(destinatario));
}

void TestFrmGestioneSDIDeleghe::nuovoFlusso()
{
    const qint32 id = alfa();
    apriInvii(id);
    tqExplorerBar *f = m_f->frame();
    f->cmdGrid_Click(0);
    QCOMPARE(controllo<QComboBox>("cmbTipoFlussoMittente")->currentText(),
             QStringLiteral("Seleziona il flusso mittente"));
    QCOMPARE(controllo<QComboBox>("cmbTipoFlussoDestinatario")->itemText(2), QStringLiteral("Verso SDI"));
    testo("txtInizioDelega")->setText(QStringLiteral("01/03/2024"));
    testo("txtNominativoInvio")->setText(QStringLiteral("Studio Uno"));
    testo("txtNumeroRegistrazione")->setText(QStringLiteral("C001"));
    testo("txtSiglaProgramma")->setText(QStringLiteral("Norvel"));
    controllo<QComboBox>("cmbTipoFlussoMittente")->setCurrentIndex(1);
    controllo<QComboBox>("cmbTipoFlussoDestinatario")->setCurrentIndex(2);
    controllo<QPlainTextEdit>("txtNote")->setPlainText(QStringLiteral("Emesse"));
    m_f->ok();
    QCOMPARE(f->StatoSchedaInterna(), 0);
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    // The empty end is stored Null; the grid shows the date short, the directions in words.
    QVERIFY(m_h->valoreHub(QStringLiteral("SELECT ScadenzaDelega FROM DelegheDettagli")).isNull());
    // One date in three forms: typed as 01/03/2024, stored as 2024-03-01, shown in the grid as
    // 01/03/24.
    QCOMPARE(m_h->valoreHub(QStringLiteral("SELECT DataDelega FROM DelegheDettagli")).toString(),
             QStringLiteral("2024-03-01"));
    QCOMPARE(flussi(), QStringList{QStringLiteral("01/03/24|Emesse|Studio Uno|C001|Norvel|Cliente|SDI|")});
    // Column 2 is the name. The flow just saved is left as the grid's current row.
    QCOMPARE(m_f->corrente(QStringLiteral("grdInput1"), 2), QStringLiteral("Studio Uno"));

    // A flow with both directions left unchosen and no dates, suspended:
    // saved with 0, shown as "SDI", "X" and an empty date, first by its empty date.
    f->cmdGrid_Click(0);
    // The new card starts empty and does not carry over the values of the flow saved before.
    QVERIFY(testo("txtInizioDelega")->text().isEmpty());
    testo("txtNumeroRegistrazione")->setText(QStringLiteral("C002"));
    controllo<QCheckBox>("chkSospensione")->setChecked(true);
    m_f->ok();
    // The extra parentheses keep the comma inside the braces from being read by the macro as one
    // more argument.
    QCOMPARE(flussi(), (QStringList{QStringLiteral("|||C002||SDI|SDI|X"),
                                    QStringLiteral("01/03/24|Emesse|Studio Uno|C001|Norvel|Cliente|SDI|")}));
    QCOMPARE(m_h->valoreHub(QStringLiteral("SELECT count(*) FROM DelegheDettagli WHERE DataDelega IS NULL AND "
                                           "ScadenzaDelega IS NULL AND TipoFlussoMittente = 0 AND Sospensione = 1"))
                 .toInt(),
             1);
}

void TestFrmGestioneSDIDeleghe::flussoModificatoDaGriglia()
{
    const qint32 id = alfa();
    m_h->flusso(id, {{"DataDelega", QDate(2024, 1, 10)},
                     {"ScadenzaDelega", QDate(2024, 12, 31)},
                     {"NominativoInvio", "Studio Uno"},
                     {"PathCartella", "C001"},
                     {"SiglaProgramma", "Norvel"},
                     {"TipoFlussoMittente", 2},
                     {"TipoFlussoDestinatario", 1},
                     {"Note", "Ricevute"}});
    apriInvii(id);
    auto *griglia = controllo<QTableView>("grdInput1");
    // The key acts on the current row, so one must be chosen first.
    griglia->setCurrentIndex(griglia->model()->index(0, 0));
    // Enter on the grid opens the flow card on its row.
    QTest::keyClick(griglia, Qt::Key_Return);
    QCOMPARE(m_f->frame()->StatoSchedaInterna(), 2);
    QCOMPARE(testo("txtInizioDelega")->text(), QStringLiteral("10/01/2024"));
    QCOMPARE(testo("txtFineDelega")->text(), QStringLiteral("31/12/2024"));
    QCOMPARE(testo("txtNumeroRegistrazione")->text(), QStringLiteral("C001"));
    QCOMPARE(controllo<QComboBox>("cmbTipoFlussoMittente")->currentIndex(), 2);
    // The message is worked out on loading too: directions 2 and 1 with program Norvel give it
    // before any list is touched.
    QCOMPARE(controllo<QLabel>("etcMessaggio")->text(), QStringLiteral("FATTURE RICEVUTE verso l'utente Norvel"));
    // The end emptied is stored Null.
    testo("txtFineDelega")->clear();
    m_f->ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    QVERIFY(m_h->valoreHub(QStringLiteral("SELECT ScadenzaDelega FROM DelegheDettagli")).isNull());
    // Still one row: the save updated the flow and did not add a second.
    QCOMPARE(m_h->righeHub(QStringLiteral("DelegheDettagli")), 1);
}

// Leaving the client number of a flow being typed: Studio Uno holds C001
// (its first flow), then another name on a later flow.
void TestFrmGestioneSDIDeleghe::numeroRegistrazione_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("nominativo");
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QString>("etichetta");
    // Two flows hold C001. The first gives Studio Uno and Norvel; taking the later one would give
    // Studio Due and Quintar.
    QTest::newRow("numero noto") << "C001"
                                 << "Studio Uno"
                                 << "Norvel"
                                 << "Studio Uno";
    QTest::newRow("in minuscolo, preso in maiuscolo") << "c001"
                                                      << "Studio Uno"
                                                      << "Norvel"
                                                      << "Studio Uno";
    QTest::newRow("numero nuovo: svuotati, non rifiutato") << "C999"
                                                           << ""
                                                           << ""
                                                           << "**** Numero Registrazione inesistente! ****";
    // An apostrophe must pass through the lookup like any other character and end as a number not
    // found.
    QTest::newRow("con apostrofo") << "C'1"
                                   << ""
                                   << ""
                                   << "**** Numero Registrazione inesistente! ****";
    // An empty number starts no lookup: the name and program already typed stay, and the label
    // stays blank.
    QTest::newRow("vuoto: nulla cambia") << ""
                                         << "Digitato"
                                         << "Quintar"
                                         << "";
}

void TestFrmGestioneSDIDeleghe::numeroRegistrazione()
{
    QFETCH(QString, numero);
    QFETCH(QString, nominativo);
    QFETCH(QString, sigla);
    QFETCH(QString, etichetta);
    const qint32 id = alfa();
    m_h->flusso(id, {{"NominativoInvio", "Studio Uno"}, {"PathCartella", "C001"}, {"SiglaProgramma", "Norvel"}});
    m_h->flusso(id, {{"NominativoInvio", "Studio Due"}, {"PathCartella", "C001"}, {"SiglaProgramma", "Quintar"}});
    apriInvii(id);
    m_f->frame()->cmdGrid_Click(0);
    // This differs from the names of both seeded flows, so the test can tell a name filled in by
    // the lookup from one left untouched.
    testo("txtNominativoInvio")->setText(QStringLiteral("Digitato"));
    testo("txtSiglaProgramma")->setText(QStringLiteral("Quintar"));
    testo("txtNumeroRegistrazione")->setText(numero);
    // True also for an unknown number: the check empties the two fields and warns in the label,
    // but lets the user go on without a message box.
    QVERIFY(lascia(8));
    QCOMPARE(testo("txtNominativoInvio")->text(), nominativo);
    QCOMPARE(testo("txtSiglaProgramma")->text(), sigla);
    QCOMPARE(controllo<QLabel>("etcLabel13")->text(), etichetta);
    QCOMPARE(m_h->messaggi.testi(), QStringList());
}

void TestFrmGestioneSDIDeleghe::eliminaFlusso_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QStringList>("rimasti"); // numbers
    QTest::addColumn<QString>("corrente");
    // Rows count from 0, so row 1 is C2; once it is gone the selection moves to C3, which takes
    // its place.
    QTest::newRow("in mezzo: sul seguente") << 1 << quint8(tqSistema::vbYes) << QStringList{"C1", "C3"} << "C3";
    QTest::newRow("l'ultimo: sul nuovo ultimo") << 2 << quint8(tqSistema::vbYes) << QStringList{"C1", "C2"} << "C2";
    // With No nothing is removed and the selection stays on C2.
    QTest::newRow("risposta No") << 1 << quint8(tqSistema::vbNo) << QStringList{"C1", "C2", "C3"} << "C2";
}

void TestFrmGestioneSDIDeleghe::eliminaFlusso()
{
    QFETCH(int, riga);
    QFETCH(quint8, risposta);
    QFETCH(QStringList, rimasti);
    QFETCH(QString, corrente);
    const qint32 id = alfa();
    // The dates run from 1 to 3 January, so the grid, ordered by date, lists C1, C2, C3 and row n
    // holds the flow numbered n + 1.
    for (int i = 1; i <= 3; ++i)
        m_h->flusso(id, {{"DataDelega", QDate(2024, 1, i)},
                         {"PathCartella", QStringLiteral("C%1").arg(i)},
                         {"NominativoInvio", QStringLiteral("Studio %1").arg(i)},
                         {"Note", QStringLiteral("nota %1").arg(i)}});
    apriInvii(id);
    auto *griglia = controllo<QTableView>("grdInput1");
    griglia->setCurrentIndex(griglia->model()->index(riga, 0));
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    m_h->messaggi.rispondi({risposta});
    m_f->frame()->cmdGrid_Click(2);
    QCOMPARE(m_h->messaggi.testi(), QStringList{QStringLiteral("Confermi l'eliminazione dell'invio\r\nnota %1 - "
                                                               "Studio %1?")
                                                    .arg(riga + 1)});
    // The second button, No, is the default, so a hasty Enter does not delete.
    QCOMPARE(m_h->messaggi.ultima().stile,
             int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1"), {3}), rimasti);
    QCOMPARE(m_f->corrente(QStringLiteral("grdInput1"), 3), corrente);
    // The grid and the table must agree: a row gone only from the grid would be caught here.
    QCOMPARE(m_h->righeHub(QStringLiteral("DelegheDettagli")), int(rimasti.size()));
}

void TestFrmGestioneSDIDeleghe::eliminaDelega()
{
    const qint32 id = alfa();
    const qint32 beta = m_h->delega(QStringLiteral("09876543217"), QString(), QStringLiteral("Beta spa"));
    m_h->flusso(id, {{"PathCartella", "C1"}});
    m_h->flusso(id, {{"PathCartella", "C2"}});
    // A flow of another delegation, there to show that the delete takes away only Alfa's.
    m_h->flusso(beta, {{"PathCartella", "C3"}});
    m_f->apri();
    // The delete works from the list, on the record it stands on, without opening the card.
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    // The lock does not stop a delete.
    QVERIFY(HubSdi::ImpostaBloccoFlussi(QStringLiteral("Trasferimento")));
    m_h->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(
        m_h->messaggi.testi(),
        QStringList{QStringLiteral("Confermi l'eliminazione della delega del cliente\r\n01234567897 - Alfa srl?")});
    // Beta remains here and C3 in the table below: Alfa went together with both its flows.
    QCOMPARE(m_h->righeHub(QStringLiteral("Deleghe")), 1);
    QCOMPARE(m_h->righeHub(QStringLiteral("DelegheDettagli")), 1);
}

void TestFrmGestioneSDIDeleghe::bloccoFlussi()
{
    const qint32 id = alfa();
    m_h->flusso(id, {{"PathCartella", "C1"}, {"NominativoInvio", "Studio"}});
    // The web transfer job works on the hub.
    QVERIFY(HubSdi::ImpostaBloccoFlussi(QStringLiteral("Trasferimento")));
    m_f->apri();
    m_f->apriRecord(id);
    testo("txtNominativoCliente")->setText(QStringLiteral("Alfa S.r.l."));
    m_f->ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList{HubSdi::TestoBloccoFlussi()});
    QCOMPARE(m_h->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_h->messaggi.ultima().titolo, QStringLiteral("Deleghe"));
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    // The card shows the new name, but the stored one is unchanged.
    QCOMPARE(ArchivioDeleghe().Leggi(id)->nominativo, QStringLiteral("Alfa srl"));
    m_h->messaggi.azzera();

    // A flow: warned, the flow card stays open, nothing written.
    m_f->frame()->SchedaInput(1);
    m_f->frame()->cmdGrid_Click(0);
    testo("txtNumeroRegistrazione")->setText(QStringLiteral("C2"));
    m_f->ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList{HubSdi::TestoBloccoFlussi()});
    QCOMPARE(m_f->frame()->StatoSchedaInterna(), 2);
    // Only the seeded C1: the refused flow left no row behind.
    QCOMPARE(m_h->righeHub(QStringLiteral("DelegheDettagli")), 1);

    // Once the job is done, the same OK saves.
    HubSdi::RimuoviBloccoFlussi();
    m_h->messaggi.azzera();
    // Nothing is typed again: the card kept C2 through the refusal, and it becomes the second row.
    m_f->ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList());
    QCOMPARE(m_h->righeHub(QStringLiteral("DelegheDettagli")), 2);
    // The lock file of the transfer job is not the register's: never made or removed by it.
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
}

void TestFrmGestioneSDIDeleghe::salvataggioFallito()
{
    const qint32 id = alfa();
    m_h->flusso(id, {{"PathCartella", "C1"}, {"NominativoInvio", "Studio"}});
    apriInvii(id);
    // A double click on the row opens its flow card.
    auto *griglia = controllo<QTableView>("grdInput1");
    // The signal is emitted directly, on column 2 of the row; the card that opens is that row's,
    // as its number C1 shows.
    emit griglia->doubleClicked(griglia->model()->index(0, 2));
    QCOMPARE(m_f->frame()->StatoSchedaInterna(), 2);
    QCOMPARE(testo("txtNumeroRegistrazione")->text(), QStringLiteral("C1"));
    // Another PC removes the delegation meanwhile: the save is refused and
    // said, the flow card stays open with what was typed, nothing is written.
    m_h->altroPcHub()->Esegui(QStringLiteral("DELETE FROM Deleghe WHERE ID = ?"), {id});
    testo("txtNominativoInvio")->setText(QStringLiteral("Studio Nuovo"));
    m_f->ok();
    // The window still holds the flow as loaded, so it is the save that has to notice the missing
    // delegation.
    QCOMPARE(m_h->messaggi.testi(), QStringList{ArchivioDeleghe::MessaggioDelegaEliminata});
    QCOMPARE(m_f->frame()->StatoSchedaInterna(), 2);
    QCOMPARE(testo("txtNominativoInvio")->text(), QStringLiteral("Studio Nuovo"));
    // Zero and not one: the seeded flow went with its delegation, and the refused save did not
    // write it back.
    QCOMPARE(m_h->righeHub(QStringLiteral("DelegheDettagli")), 0);
}

PROVA_MAIN(TestFrmGestioneSDIDeleghe)
} // namespace tst_frmgestionesdideleghe

#include "tst_frmgestionesdideleghe.moc"
