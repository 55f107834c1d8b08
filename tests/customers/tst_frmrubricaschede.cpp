// The customer card's inner cards driven offscreen through the frame: the
// strip's buttons open a card over its tab, its controls are typed, OK
// writes the row into the card's list and grid, delete asks and removes; the
// rows reach the database only when the customer card is saved, and come
// back as typed when the customer is opened again.
#include "support/AziendaGruppi.h"
#include "support/ClienteDiProva.h"
#include "support/FinestraDiProva.h"
#include "support/FinestraRubricaDiProva.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "customers/frmRubrica.h"
#include "framework/GrigliaRighe.h"
#include "framework/TQInternalButton.h"
#include "framework/tqExplorerBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace tst_frmrubricaschede {

namespace tg = tqGestioneTabelle;

namespace {

// The style expected of the delete questions on all four tabs. The refusals and the warning in
// these tests are compared with 16 and 48 instead, so a question and a plain notice cannot be
// mistaken for each other.
constexpr int StileDomanda = 292;

} // namespace

// Each test function, and each data row of nazione(), runs between its own init() and cleanup(),
// so none sees another's rows. A test usually seeds the database, opens the card with
// apriScheda(), works the inner card through pulsante() and the controls, and then looks at three
// places: the grid, the window's lists and the tables. The lists and the tables are expected to
// differ until the customer card itself is confirmed.
class TestFrmRubricaSchede : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sedi();
    void nazione_data();
    void nazione();
    void eliminaSedeSenzaRecapito();
    void responsabili();
    void responsabileRifiutato();
    void prestazioniSenzaCodiceCliente();
    void prestazioni();
    void prestazioneInAltreMaiuscole();
    void addebiti();
    void aliquotaDellaRiga();
    void descrizionePrestazioneAccanto();
    void addebitoSuProForma();
    void addebitoAQuantita();
    void nonSalvato();

private:
    // Opens the customer's card on tab n.
    void apriScheda(qint32 id, quint8 scheda);
    // The inner strip's button (0 add, 1 modify, 2 delete), pressed.
    void pulsante(qint32 n) const { emit m_f->frame()->ButtonSchedaInterna()->Click(n); }
    // Zero is the state with no inner card open. The tests use this to tell an accepted OK, which
    // closes the card, from a refused one, which leaves it open.
    bool internaAperta() const { return m_f->frame()->StatoSchedaInterna() != 0; }
    QLineEdit *testo(const char *nome) const { return m_f->controllo<QLineEdit>(QString::fromLatin1(nome)); }
    QPlainTextEdit *memo(const char *nome) const { return m_f->controllo<QPlainTextEdit>(QString::fromLatin1(nome)); }
    QComboBox *elenco(const char *nome) const { return m_f->controllo<QComboBox>(QString::fromLatin1(nome)); }
    QCheckBox *casella(const char *nome) const { return m_f->controllo<QCheckBox>(QString::fromLatin1(nome)); }
    // The grid's number is also its tab's number: 1 branches, 2 persons, 3 periodic services, 4
    // charges. Rows given to or read from RigaCorrente() count from 1, with 0 for no selection,
    // while the vectors in liste() and the model's indexes count from 0.
    GrigliaRighe *griglia(int n) const { return m_f->controllo<GrigliaRighe>(QStringLiteral("grdInput%1").arg(n)); }
    // A reference into the open window, not a copy: eliminaSedeSenzaRecapito() writes through it
    // to set up a case. It needs the window to exist, so call it after apriScheda().
    RigheRubrica::Liste &liste() const { return m_f->finestra()->Liste(); }
    // Counts the whole table, not one customer's rows, which is enough because each test starts
    // from its own company. The name goes into the SQL as it is, so pass table literals only.
    int conta(const char *tabella) const
    {
        return m_a->connessione()
            ->Valore(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabella)))
            .toInt();
    }
    // A branch typed into the open card.
    void scriviSede(int indiceTipo, const QString &indirizzo, const QString &cap, const QString &comune,
                    const QString &provincia, const QString &nazione, bool recapito);

    // Declared before m_f on purpose to keep: members are destroyed in reverse order, so the
    // window, which was given a pointer to the messages held here, goes first.
    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<FinestraDiProva<frmRubrica>> m_f;
};

// Prepares a fixed clock, a fresh company and the window's holder. The window itself is opened
// later, by apriScheda() or by the test.
void TestFrmRubricaSchede::init()
{
    // A fixed date and time keep the results from depending on the day the tests are run.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(11, 0)); });
    m_a = std::make_unique<AziendaGruppi>();
    // nazione() rests on these rows: DE must be there for the accepted cases, and XX must stay out
    // of the list for the refused one.
    FinestraRubricaDiProva::PreparaCartelle(
        *m_a, {"INSERT INTO Nazioni VALUES ('DE', 'GERMANIA')", "INSERT INTO Nazioni VALUES ('IT', 'ITALIA')",
               "INSERT INTO ComuniCU (CodiceBelfiore, Descrizione, Provincia) VALUES ('H501', 'Roma', 'RM')"});
    m_f = std::make_unique<FinestraDiProva<frmRubrica>>(&m_a->messaggi);
}

void TestFrmRubricaSchede::cleanup()
{
    // The window goes before the company, since it holds a pointer to the company's messages. The
    // clock is withdrawn last, so that closing the window still runs at the fixed time.
    m_f.reset();
    m_a.reset();
    Orologio::Imposta(nullptr);
}

// Can be called again in the same test: after a save or a cancel it loads the record anew, which
// is how the tests compare what was stored with what was typed.
void TestFrmRubricaSchede::apriScheda(qint32 id, quint8 scheda)
{
    if (!m_f->finestra())
        m_f->apri();
    m_f->apriRecord(id);
    m_f->frame()->SchedaInput(scheda);
    // The tab is read back because a change can be refused, as prestazioniSenzaCodiceCliente()
    // shows. A failed comparison leaves this helper and is recorded as a failure.
    QCOMPARE(m_f->frame()->SchedaInput(), scheda);
    // Messages raised while opening are dropped, so a test can compare the complete list with only
    // what its own steps caused.
    m_a->messaggi.azzera();
}

// Fills the controls and does not confirm, so the branch card must already be open and the caller
// presses OK. The first argument is the position in the combo box, not the kind stored: position 1
// is kind 0 and position 4 is kind 3.
void TestFrmRubricaSchede::scriviSede(int indiceTipo, const QString &indirizzo, const QString &cap,
                                      const QString &comune, const QString &provincia, const QString &nazione,
                                      bool recapito)
{
    elenco("cmbTipoSede")->setCurrentIndex(indiceTipo);
    testo("txtIndirizzo")->setText(indirizzo);
    testo("txtCap")->setText(cap);
    testo("txtComune")->setText(comune);
    testo("txtProvincia")->setText(provincia);
    testo("txtNazione")->setText(nazione);
    casella("chkRecapito")->setChecked(recapito);
}

// ---- Branches ------------------------------------------------------------------------

void TestFrmRubricaSchede::sedi()
{
    // The id returned here ties branches and persons to the customer. Subscriptions and charges in
    // the later tests are seeded with the 1 passed as first argument instead, so the two must not
    // be swapped.
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    ClienteDiProva c(m_a->connessione());
    // Kind 9 is inserted before kind 0, so that the order checked below can come only from sorting
    // and not from the order of insertion. This one also carries the postal mark.
    c.sede(alfa, 9, QStringLiteral("Via Altra 9"), QStringLiteral("10100"), QStringLiteral("TORINO"),
           QStringLiteral("TO"), QString(), QString(), true);
    c.sede(alfa, 0, QStringLiteral("Via Legale 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
           QStringLiteral("RM"));
    apriScheda(alfa, 1);
    // Loaded in kind order: 0 before 9.
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1"), {0, 3}),
             (QStringList{QStringLiteral("0|No"), QStringLiteral("9|Sì")}));

    // Added: the card opens empty, OK adds the row at the end and selects it.
    griglia(1)->RigaCorrente(1);
    // Row 1 was selected just before, so finding the new row at 3 shows that it goes to the end
    // and not next to the selection.
    pulsante(0);
    QVERIFY(internaAperta());
    QCOMPARE(testo("txtIndirizzo")->text(), QString());
    QCOMPARE(elenco("cmbTipoSede")->currentIndex(), 0);
    scriviSede(4, QStringLiteral("Via Milano 3"), QStringLiteral("20100"), QStringLiteral("MILANO"),
               QStringLiteral("MI"), QStringLiteral("DE"), true);
    // OK goes to the inner card while one is open and to the customer card otherwise. The same
    // call therefore writes a row into the list here and saves to the database near the end of the
    // test.
    m_f->ok();
    QVERIFY(!internaAperta());
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QCOMPARE(griglia(1)->Righe(), 3);
    QCOMPARE(griglia(1)->RigaCorrente(), 3);
    // The ticked box moved the postal mark.
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1"), {0, 1, 3}),
             (QStringList{QStringLiteral("0|Via Legale 1\r\n00100 - ROMA (RM)|No"),
                          QStringLiteral("9|Via Altra 9\r\n10100 - TORINO (TO)|No"),
                          QStringLiteral("3|Via Milano 3\r\n20100 - MILANO (MI)|Sì")}));

    // Changed: Enter opens the card on the selected row; the new/changed flag is the window's.
    griglia(1)->RigaCorrente(1);
    // Return in the grid has the same effect as the modify button, and loads the fields from the
    // selected row: kind 0 comes back as combo position 1.
    QTest::keyClick(griglia(1), Qt::Key_Return);
    QVERIFY(internaAperta());
    QCOMPARE(testo("txtIndirizzo")->text(), QStringLiteral("Via Legale 1"));
    QCOMPARE(elenco("cmbTipoSede")->currentIndex(), 1);
    testo("txtIndirizzo")->setText(QStringLiteral("Via Legale 2"));
    m_f->ok();
    QVERIFY(!internaAperta());
    // Still 3 rows: confirming a changed card overwrites its own row. The selection stays on it as
    // well.
    QCOMPARE(griglia(1)->Righe(), 3);
    QCOMPARE(griglia(1)->RigaCorrente(), 1);
    QCOMPARE(liste().sedi[0].indirizzo, QStringLiteral("Via Legale 2"));

    // Chiudi (the frame's Annulla while an inner card is open) changes nothing.
    pulsante(1);
    // This text exists only in the control. Had the Return below opened the card afresh, the field
    // would show the list's "Via Legale 2" again.
    testo("txtIndirizzo")->setText(QStringLiteral("Scartato"));
    // Enter in the grid does nothing while the card is open.
    QTest::keyClick(griglia(1), Qt::Key_Return);
    QCOMPARE(testo("txtIndirizzo")->text(), QStringLiteral("Scartato"));
    QCOMPARE(liste().sedi[0].indirizzo, QStringLiteral("Via Legale 2"));
    m_f->annulla();

    // Deleted: the question exact, No keeps, Sì removes and the selection steps back.
    QVERIFY(!internaAperta());
    griglia(1)->RigaCorrente(2);
    m_a->messaggi.azzera();
    // The answer must be queued before the button is pressed, because the question is put and
    // answered within the click.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    pulsante(2);
    QCOMPARE(
        m_a->messaggi.testi(),
        QStringList{QStringLiteral("Confermi l'eliminazione della sede\n9 - Via Altra 9\r\n10100 - TORINO (TO)?")});
    QCOMPARE(m_a->messaggi.ultima().stile, StileDomanda);
    QCOMPARE(m_a->messaggi.ultima().titolo, m_f->finestra()->windowTitle());
    // The answer was No, so the row is still there and row 2 still selected, ready for the second
    // attempt.
    QCOMPARE(griglia(1)->Righe(), 3);
    m_a->messaggi.rispondi({tqSistema::vbYes});
    pulsante(2);
    QCOMPARE(griglia(1)->Righe(), 2);
    // Row 2 of 3 was removed and row 1 is selected. The tests on persons and services remove row 3
    // of 3 and also end on row 1, so the selection does not simply move to the row before.
    QCOMPARE(griglia(1)->RigaCorrente(), 1);

    // Nothing reached the database before the save.
    QCOMPARE(conta("RubricaSedi"), 2);
    // The count alone would not show an early write of the change, so the address is read as well:
    // the list already has "Via Legale 2", the table still has the first one.
    QCOMPARE(
        m_a->connessione()->Valore(QStringLiteral("SELECT Indirizzo FROM RubricaSedi WHERE TipoSede=0")).toString(),
        QStringLiteral("Via Legale 1"));
    m_a->messaggi.azzera();
    // No inner card is open now, so this OK saves the whole customer card.
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    // The count is 2 before and after the save, since one branch was added and one removed. Only
    // the reload below proves that both changes arrived.
    QCOMPARE(conta("RubricaSedi"), 2);

    // Opened again: as typed, in load order.
    apriScheda(alfa, 1);
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1"), {0, 1, 3}),
             (QStringList{QStringLiteral("0|Via Legale 2\r\n00100 - ROMA (RM)|No"),
                          QStringLiteral("3|Via Milano 3\r\n20100 - MILANO (MI)|Sì")}));
    // The grid columns compared above do not show the country, so it is checked in the list. Kind
    // 3 is second after sorting, hence index 1.
    QCOMPARE(liste().sedi[1].nazione, QStringLiteral("DE"));
}

// Each row runs nazione() once with a fresh company: the text typed and whether OK should accept
// the branch.
void TestFrmRubricaSchede::nazione_data()
{
    QTest::addColumn<QString>("nazione");
    QTest::addColumn<bool>("accettata");
    QTest::newRow("esistente") << QStringLiteral("DE") << true;
    QTest::newRow("vuota") << QString() << true;
    QTest::newRow("inesistente") << QStringLiteral("XX") << false;
    // The field writes in upper case: "de" reaches the check as "DE".
    QTest::newRow("in minuscolo") << QStringLiteral("de") << true;
}

void TestFrmRubricaSchede::nazione()
{
    QFETCH(QString, nazione);
    QFETCH(bool, accettata);
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    apriScheda(alfa, 1);
    pulsante(0);
    // The country is left empty here and typed separately below, so that the field's own
    // conversion to upper case can be checked before OK.
    scriviSede(1, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"),
               QString(), false);
    testo("txtNazione")->setText(nazione);
    QCOMPARE(testo("txtNazione")->text(), nazione.toUpper());
    m_f->ok();
    // Refused or not, no message box: the label tells.
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    // A refused branch must leave the card open and add nothing to the list; an accepted one
    // closes the card and gives exactly one row.
    QCOMPARE(internaAperta(), !accettata);
    QCOMPARE(griglia(1)->Righe(), accettata ? 1 : 0);
    // One label serves three outcomes: the error text for an unknown code, shown for a known one,
    // hidden for an empty one. isHidden() is used because it reads the label's own flag;
    // isVisible() would also be false once the card around it has closed.
    auto *etichetta = m_f->controllo<QLabel>(QStringLiteral("etcLabel100"));
    if (!accettata)
        QCOMPARE(etichetta->text(), QStringLiteral("**** Sigla Nazione inesistente! ****"));
    else
        QCOMPARE(!etichetta->isHidden(), !nazione.isEmpty());
}

void TestFrmRubricaSchede::eliminaSedeSenzaRecapito()
{
    // Whatever the answer, and with no row selected, row 1 gets the postal mark when none has it.
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    ClienteDiProva c(m_a->connessione());
    // The branch that will remain starts without the mark, and the one with it is deleted, so "Sì"
    // on the remaining row can come only from the deletion.
    c.sede(alfa, 0, QStringLiteral("Via Uno"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"));
    c.sede(alfa, 9, QStringLiteral("Via Due"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"),
           QString(), QString(), true);
    apriScheda(alfa, 1);
    griglia(1)->RigaCorrente(2);
    m_a->messaggi.rispondi({tqSistema::vbYes});
    pulsante(2);
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1"), {0, 3}), QStringList{QStringLiteral("0|Sì")});
    // The mark is taken off directly in the list and the grid redrawn, giving a state in which no
    // branch has it. The delete button is then pressed and answered No: the row stays, yet it gets
    // the mark back.
    liste().sedi[0].recapitoPostale = false;
    m_f->finestra()->MostraLista(GriglieRubrica::Sedi);
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({tqSistema::vbNo});
    pulsante(2);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1"), {0, 3}), QStringList{QStringLiteral("0|Sì")});
}

// ---- Persons -------------------------------------------------------------------------

void TestFrmRubricaSchede::responsabili()
{
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    ClienteDiProva c(m_a->connessione());
    c.sede(alfa, 0, QStringLiteral("Via Uno"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"),
           QString(), QString(), true);
    // A person with 255 has no role: the grid shows the column empty and the load puts the row
    // after role 0, as checked at the end.
    c.persona(alfa, 255, QStringLiteral("ULTIMO"), QStringLiteral("UGO"));
    apriScheda(alfa, 2);

    // Modify with no row selected prepares a new row.
    griglia(2)->setCurrentIndex(QModelIndex());
    // Clearing the current index makes RigaCorrente() return 0, its value for no selection. The
    // modify button must then behave like add, so the confirmed row becomes the second.
    QCOMPARE(griglia(2)->RigaCorrente(), 0);
    pulsante(1);
    QVERIFY(internaAperta());
    QCOMPARE(testo("txtCognome")->text(), QString());
    // As with the branches, the position is not the stored value: position 1 is role 0, as the
    // grid shows after OK.
    elenco("cmbTipoMansione")->setCurrentIndex(1);
    testo("txtCognome")->setText(QStringLiteral("ROSSI"));
    testo("txtNome")->setText(QStringLiteral("MARIO"));
    // Day, month, year: the date read back at the end is 1 February 1970, not 2 January.
    testo("txtDataNascita")->setText(QStringLiteral("01/02/1970"));
    testo("txtRecapiti")->setText(QStringLiteral("0612345"));
    testo("txtEmail")->setText(QStringLiteral("mario@example.it"));
    m_f->ok();
    QVERIFY(!internaAperta());
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QCOMPARE(griglia(2)->RigaCorrente(), 2);
    QCOMPARE(m_f->righe(QStringLiteral("grdInput2"), {0, 1}),
             (QStringList{QStringLiteral("|ULTIMO UGO"), QStringLiteral("0|ROSSI MARIO")}));

    // An all-empty person is accepted.
    pulsante(0);
    // Nothing was typed, and unlike a malformed email this is no reason for refusal: the list
    // grows to 3 rows.
    m_f->ok();
    QVERIFY(!internaAperta());
    QCOMPARE(griglia(2)->Righe(), 3);

    // Changed, then the empty one deleted.
    griglia(2)->RigaCorrente(1);
    pulsante(1);
    QCOMPARE(testo("txtCognome")->text(), QStringLiteral("ULTIMO"));
    testo("txtNome")->setText(QStringLiteral("UGOLINO"));
    m_f->ok();
    griglia(2)->RigaCorrente(3);
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({tqSistema::vbYes});
    pulsante(2);
    // With surname, name and role empty, only the dash is left of the description in the question.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Confermi l'eliminazione del contatto\n-?")});
    QCOMPARE(m_a->messaggi.ultima().stile, StileDomanda);
    QCOMPARE(griglia(2)->Righe(), 2);
    // Row 3 was deleted, and the selection is on row 1, not on row 2.
    QCOMPARE(griglia(2)->RigaCorrente(), 1);

    // Of the additions, the change and the deletion made so far, none is in the table: it still
    // holds just the person seeded at the start.
    QCOMPARE(conta("RubricaPersone"), 1);
    m_a->messaggi.azzera();
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    apriScheda(alfa, 2);
    // Role 0 first, no role last.
    QCOMPARE(
        m_f->righe(QStringLiteral("grdInput2"), {0, 1, 2, 3}),
        (QStringList{QStringLiteral("0|ROSSI MARIO|0612345|mario@example.it"), QStringLiteral("|ULTIMO UGOLINO||")}));
    // ROSSI was entered second but has role 0, so after the reload this person is first in the
    // list.
    QCOMPARE(liste().persone[0].dataNascita, QDate(1970, 2, 1));
}

void TestFrmRubricaSchede::responsabileRifiutato()
{
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    apriScheda(alfa, 2);
    pulsante(0);
    testo("txtCognome")->setText(QStringLiteral("ROSSI"));
    // The address lacks only the '@', so the message can be tied to that one check.
    testo("txtEmail")->setText(QStringLiteral("rossi.example.it"));
    m_f->ok();
    QVERIFY(internaAperta());
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Email non valida in assenza del carattere '@'")});
    QCOMPARE(griglia(2)->Righe(), 0);
    // Besides leaving the card open and the list empty, the refusal takes the focus to the field
    // at fault.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(testo("txtEmail")));
}

// ---- Periodic services ---------------------------------------------------------------

void TestFrmRubricaSchede::prestazioniSenzaCodiceCliente()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_a->messaggi.azzera();
    // Emptied explicitly, so the test does not depend on what a new customer card puts in the
    // field.
    testo("txtCodice")->setText(QString());
    m_f->frame()->SchedaInput(3);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Il campo codice cliente è obbligatorio")});
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    // Asking for tab 3 without a code leaves the card on tab 0. The check looks at the field and
    // not at the database, as the second half shows with a code that was never saved.
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(0));
    // A code typed, not saved yet, is enough.
    m_a->messaggi.azzera();
    testo("txtCodice")->setText(QStringLiteral("77"));
    m_f->frame()->SchedaInput(3);
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(3));
}

void TestFrmRubricaSchede::prestazioni()
{
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    ClienteDiProva c(m_a->connessione());
    c.sede(alfa, 0, QStringLiteral("Via Uno"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"),
           QString(), QString(), true);
    // The three services each have a part: ASS is already subscribed, MAN'T has an apostrophe that
    // would end a quoted SQL string early if it were not escaped or bound, and ALT is added only
    // to be deleted.
    c.prestazione(QStringLiteral("ASS"), QStringLiteral("Assistenza"), Currency::daUnita(100));
    c.prestazione(QStringLiteral("MAN'T"), QStringLiteral("Manutenzione"), Currency::daUnita(50));
    c.prestazione(QStringLiteral("ALT"), QStringLiteral("Altro servizio"), Currency::daUnita(10));
    // The twelve amounts are indexed from 0: mesi[0] is the field txtGen and mesi[6] the field
    // txtLug, as the reload at the end confirms.
    std::array<Currency, 12> mesi{};
    mesi[0] = Currency::daUnita(1);
    // The id is kept to check later that changing the row does not replace it.
    const qint32 ass = c.abbonamento(1, QStringLiteral("ASS"), mesi, false);
    apriScheda(alfa, 3);
    QCOMPARE(griglia(3)->Righe(), 1);

    // A new row: in advance, automatic amounts, the service open; a code with an apostrophe is found.
    pulsante(0);
    QVERIFY(internaAperta());
    QVERIFY(casella("chkAnticipata")->isChecked());
    QVERIFY(casella("chkImpAutomatico")->isChecked());
    QVERIFY(testo("txtProgramma")->isEnabled());
    testo("txtProgramma")->setText(QStringLiteral("MAN'T"));
    testo("txtLug")->setText(QStringLiteral("1"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QVERIFY(!internaAperta());
    QCOMPARE(griglia(3)->Righe(), 2);
    QCOMPARE(griglia(3)->RigaCorrente(), 2);
    // Id 0 marks a row that exists only in the list and has not been stored yet.
    QCOMPARE(liste().prestazioni[1].id, 0);

    // Another one, deleted again: the question exact, only Sì removes.
    pulsante(0);
    testo("txtProgramma")->setText(QStringLiteral("ALT"));
    m_f->ok();
    QCOMPARE(griglia(3)->Righe(), 3);
    // Two answers are queued and used in order: the first press gets No and keeps the row, the
    // second gets Sì and removes it.
    m_a->messaggi.rispondi({tqSistema::vbNo, tqSistema::vbYes});
    pulsante(2);
    QCOMPARE(griglia(3)->Righe(), 3);
    pulsante(2);
    // No message came before the two questions, so index 1 is the second one. value() gives an
    // empty string when there is no such entry, so a missing question fails the comparison instead
    // of reading outside the list.
    QCOMPARE(m_a->messaggi.testi().value(1),
             QStringLiteral("Confermi l'eliminazione della fatturazione automatica della prestazione\n"
                            "ALT - Altro servizio?"));
    QCOMPARE(m_a->messaggi.ultima().stile, StileDomanda);
    QCOMPARE(griglia(3)->Righe(), 2);
    QCOMPARE(griglia(3)->RigaCorrente(), 1);

    // Changed: the service locked; automatic to manual warns and writes all the same, keeping its Id.
    m_a->messaggi.azzera();
    griglia(3)->RigaCorrente(1);
    pulsante(1);
    QVERIFY(!testo("txtProgramma")->isEnabled());
    QCOMPARE(testo("txtProgramma")->text(), QStringLiteral("ASS"));
    // The switch from automatic to manual is what raises the warning. It has a style and a title
    // of its own, and it does not stop the row from being written.
    casella("chkImpManuale")->setChecked(true);
    testo("txtGen")->setText(QStringLiteral("120"));
    m_f->ok();
    QVERIFY(!internaAperta());
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("È stato modificato il valore di Importi Periodici da Automatico a Manuale!")});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Avvertenza importante"));
    // The changed row still has the id it was stored with, so the save can tell it from the new
    // row, whose id is 0.
    QCOMPARE(liste().prestazioni[0].id, ass);
    QVERIFY(liste().prestazioni[0].importiManuali);

    // Nothing stored before the save.
    QCOMPARE(conta("Abbonamenti"), 1);
    m_a->messaggi.azzera();
    m_f->ok();
    // One stored row plus the new MAN'T; ALT was added and removed in the list and never reached
    // the table.
    QCOMPARE(conta("Abbonamenti"), 2);
    apriScheda(alfa, 3);
    QCOMPARE(m_f->righe(QStringLiteral("grdInput3"), {0, 1}),
             (QStringList{QStringLiteral("ASS|Assistenza"), QStringLiteral("MAN'T|Manutenzione")}));
    QVERIFY(liste().prestazioni[0].importiManuali);
    QCOMPARE(liste().prestazioni[0].mesi[0], Currency::daUnita(120));
    QCOMPARE(liste().prestazioni[1].mesi[6], Currency::daUnita(1));
}

void TestFrmRubricaSchede::prestazioneInAltreMaiuscole()
{
    // The catalogue has the code only in another letter case: the card stays open without a word.
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    // The codes "Abc" and "ABC" differ only in case. The test fixes that such a near match is
    // refused: the card stays open, no row is added and no message appears.
    ClienteDiProva(m_a->connessione()).prestazione(QStringLiteral("Abc"), QStringLiteral("Servizio"), Currency());
    apriScheda(alfa, 3);
    pulsante(0);
    testo("txtProgramma")->setText(QStringLiteral("ABC"));
    m_f->ok();
    QVERIFY(internaAperta());
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QCOMPARE(griglia(3)->Righe(), 0);
}

// ---- Charges -------------------------------------------------------------------------

void TestFrmRubricaSchede::addebiti()
{
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    ClienteDiProva c(m_a->connessione());
    c.sede(alfa, 0, QStringLiteral("Via Uno"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"),
           QString(), QString(), true);
    c.siglaIva(QStringLiteral("22"), Currency::daUnita(22), QStringLiteral("Iva 22%"));
    // Only the amount and the line's text are set; the other fields keep the helper's defaults.
    ClienteDiProva::Addebito vecchio;
    vecchio.importo = ClienteDiProva::euro("10,00");
    vecchio.riga = QStringLiteral("Bollo");
    c.addebito(1, vecchio);
    apriScheda(alfa, 4);
    QCOMPARE(griglia(4)->Righe(), 1);

    // A free text: amount typed, VAT 22.
    pulsante(0);
    QVERIFY(internaAperta());
    QCOMPARE(memo("txtFattura")->toPlainText(), QString());
    memo("txtFattura")->setPlainText(QStringLiteral("Consulenza"));
    testo("txtImporto")->setText(QStringLiteral("100,00"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QVERIFY(!internaAperta());
    QCOMPARE(griglia(4)->Righe(), 2);
    QCOMPARE(griglia(4)->RigaCorrente(), 2);
    // No VAT code was typed: the card supplied 22 by itself.
    QCOMPARE(liste().addebiti[1].codSiglaIva, QStringLiteral("22"));
    QCOMPARE(liste().addebiti[1].importo, ClienteDiProva::euro("100,00"));
    // The totals under the grid follow: 110,00 taxable, 24,20 VAT.
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel53"))->text(), QStringLiteral("Euro 110,00"));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel63"))->text(), QStringLiteral("Euro 24,20"));

    // Changed.
    griglia(4)->RigaCorrente(1);
    pulsante(1);
    QCOMPARE(memo("txtFattura")->toPlainText(), QStringLiteral("Bollo"));
    testo("txtImporto")->setText(QStringLiteral("12,50"));
    m_f->ok();
    QVERIFY(!internaAperta());
    QCOMPARE(liste().addebiti[0].importo, ClienteDiProva::euro("12,50"));

    // Deleted: asked, Sì removes.
    griglia(4)->RigaCorrente(2);
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({tqSistema::vbYes});
    pulsante(2);
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Confermi l'eliminazione dell'addebito\nEuro 100,00 - Consulenza?")});
    QCOMPARE(m_a->messaggi.ultima().stile, StileDomanda);
    QCOMPARE(griglia(4)->Righe(), 1);

    // One more, kept; nothing stored before the save.
    pulsante(0);
    memo("txtFattura")->setPlainText(QStringLiteral("Trasferta"));
    testo("txtImporto")->setText(QStringLiteral("30,00"));
    m_f->ok();
    QCOMPARE(conta("ImportiDaFatturare"), 1);
    // The charge "Bollo" already has 12,50 in the list and "Trasferta" has been added, but the
    // table still has its single row. The deleted "Consulenza" was never stored at all.
    QCOMPARE(m_a->connessione()->Valore(QStringLiteral("SELECT RigaInFattura FROM ImportiDaFatturare")).toString(),
             QStringLiteral("Bollo"));
    m_a->messaggi.azzera();
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QCOMPARE(conta("ImportiDaFatturare"), 2);
    apriScheda(alfa, 4);
    // The reload shows the changed amount on the old charge and the new charge after it.
    QCOMPARE(liste().addebiti.size(), size_t(2));
    QCOMPARE(liste().addebiti[0].rigaInFattura, QStringLiteral("Bollo"));
    QCOMPARE(liste().addebiti[0].importo, ClienteDiProva::euro("12,50"));
    QCOMPARE(liste().addebiti[1].rigaInFattura, QStringLiteral("Trasferta"));
    QCOMPARE(liste().addebiti[1].importo, ClienteDiProva::euro("30,00"));
}

// A new charge is stored with the rate its line took when it was entered,
// also when the code's rate changes before the card is saved.
void TestFrmRubricaSchede::aliquotaDellaRiga()
{
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    ClienteDiProva c(m_a->connessione());
    c.sede(alfa, 0, QStringLiteral("Via Uno"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"),
           QString(), QString(), true);
    c.siglaIva(QStringLiteral("22"), Currency::daUnita(22), QStringLiteral("Iva 22%"));
    apriScheda(alfa, 4);
    pulsante(0);
    memo("txtFattura")->setPlainText(QStringLiteral("Consulenza"));
    testo("txtImporto")->setText(QStringLiteral("100,00"));
    m_f->ok();
    QVERIFY(!internaAperta());
    // The rate is copied into the line when the inner card is confirmed. This is the value that
    // has to survive until the save.
    QCOMPARE(liste().addebiti.at(0).aliquotaIva, Currency::daUnita(22));

    // Another PC changes the code's rate; then the card is confirmed.
    m_a->altroPc()->Esegui(QStringLiteral("UPDATE SigleIva SET Aliquota = ? WHERE trim(Codice) = '22'"),
                           {Currency::daUnita(23).comeVariant()});
    // The inner card is already closed, so this OK saves the customer card.
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QCOMPARE(conta("ImportiDaFatturare"), 1);
    // quote() shows the value as stored. Amounts are kept as integers with four decimals, so 22
    // reads 220000; had the save looked the rate up again, it would read 230000.
    QCOMPARE(m_a->connessione()->Valore(QStringLiteral("SELECT quote(AliquotaIva) FROM ImportiDaFatturare")).toString(),
             QStringLiteral("220000"));
}

void TestFrmRubricaSchede::descrizionePrestazioneAccanto()
{
    // The service a lookup chose shows its description after the charge's
    // description, never over it.
    apriScheda(m_a->cliente(1, QStringLiteral("Alfa")), 4);
    pulsante(0);
    QVERIFY(internaAperta());
    auto *descrizione = m_f->controllo<QLabel>(QStringLiteral("etcLabel81"));
    // The label is filled and shown by hand, so the test concerns only its place and needs no
    // service in the catalogue.
    descrizione->setText(QStringLiteral("Consulenza informatica"));
    descrizione->setVisible(true);
    // Waits for the label to be really on screen with a width, since its geometry means little
    // before that.
    QTRY_VERIFY(descrizione->isVisible() && descrizione->width() > 0);
    // Geometry is relative to the parent widget, so this comparison holds as long as the label and
    // the memo share the same parent.
    const QRect riga = memo("txtFattura")->geometry();
    QVERIFY2(
        !descrizione->geometry().intersects(riga),
        qPrintable(QStringLiteral("%1 su %2").arg(QDebug::toString(descrizione->geometry()), QDebug::toString(riga))));
    // Not overlapping would also be true above or below the memo; this asks for the label to start
    // beyond its right edge.
    QVERIFY(descrizione->geometry().left() > riga.right());
}

void TestFrmRubricaSchede::addebitoSuProForma()
{
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    // The number 12 and the date 5 March 2024 are looked for in the refusal below, which names the
    // document to be deleted first.
    const qint32 proForma =
        m_a->InserisciRiga(QStringLiteral("FattureProForma"),
                           {{"codRubrica", 1}, {"NumeroDocumento", 12}, {"DataDocumento", QDate(2024, 3, 5)}});
    ClienteDiProva::Addebito a;
    a.importo = ClienteDiProva::euro("10,00");
    a.idProForma = proForma;
    ClienteDiProva(m_a->connessione()).addebito(1, a);
    apriScheda(alfa, 4);
    griglia(4)->RigaCorrente(1);
    // No answer is queued: the button must refuse with a notice, not ask a question.
    pulsante(2);
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Addebito a cliente inserito in fattura pro-forma e non ancora fatturato.\r\n"
                                        "Per eliminare tale addebito occorre prima eliminare la fattura pro-forma "
                                        "n. 12 del 05/03/2024")});
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QCOMPARE(m_a->messaggi.ultima().titolo, m_f->finestra()->windowTitle());
    QCOMPARE(griglia(4)->Righe(), 1);
    // The pro-forma gone: the charge is asked like any other.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM FattureProForma WHERE ID = ?"), {proForma});
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({tqSistema::vbYes});
    pulsante(2);
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Confermi l'eliminazione dell'addebito\nEuro 10,00 - Addebito?")});
    QCOMPARE(griglia(4)->Righe(), 0);
}

void TestFrmRubricaSchede::addebitoAQuantita()
{
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    ClienteDiProva c(m_a->connessione());
    c.siglaIva(QStringLiteral("22"), Currency::daUnita(22), QStringLiteral("Iva 22%"));
    // The service ORE brings a unit price of 50 and VAT code 22, and is charged by quantity: the
    // list row has richiestaQuantita set after OK.
    c.prestazioneAddebito(QStringLiteral("ORE"), QStringLiteral("Ore di consulenza"), ClienteDiProva::euro("50"), true,
                          0, QStringLiteral("22"), QString());
    apriScheda(alfa, 4);
    // focusWidget() reports a widget only when a window of the program is active, so the focus
    // checks below need this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_f->finestra()));
    QLineEdit *quantita = testo("txtQuantita");
    QLineEdit *unitario = testo("txtImpUnitario");
    QLineEdit *importo = testo("txtImporto");

    // The code typed and the description left for the amount: the service
    // comes in, and the focus settles on the quantity with the amount locked.
    pulsante(0);
    // A new charge starts without the quantity field; it appears only once a service charged by
    // quantity has been chosen.
    QVERIFY(quantita->isHidden());
    // The memo needs the focus first, because it is leaving the field that makes the card look the
    // code up.
    memo("txtFattura")->setFocus();
    memo("txtFattura")->setPlainText(QStringLiteral("ORE"));
    importo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), quantita);
    // The focus is checked again after the remaining events have run, so that a late move back to
    // the amount would be caught.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), quantita);
    // The typed code has been replaced by the service's description, which is the text the charge
    // will carry.
    QCOMPARE(memo("txtFattura")->toPlainText(), QStringLiteral("Ore di consulenza"));
    QVERIFY(!quantita->isHidden());
    QVERIFY(!importo->isEnabled());
    QCOMPARE(unitario->text(), QStringLiteral("50,00"));

    // The amount follows quantity x unit price, rounded half away from zero.
    quantita->setText(QStringLiteral("2,5"));
    // 2,5 x 50,00 = 125,00, recalculated as soon as the text changes and without leaving the
    // field.
    QCOMPARE(importo->text(), QStringLiteral("125,00"));
    unitario->setText(QStringLiteral("1,25"));
    // 2,5 x 1,25 = 3,125, which becomes 3,13; rounding half to even would give 3,12.
    QCOMPARE(importo->text(), QStringLiteral("3,13"));
    // Text that is not a number is replaced at once by 0, and the amount follows to 0,00. An
    // emptied quantity is treated in the same way.
    unitario->setText(QStringLiteral("-"));
    QCOMPARE(unitario->text(), QStringLiteral("0"));
    QCOMPARE(importo->text(), QStringLiteral("0,00"));
    quantita->setText(QString());
    QCOMPARE(quantita->text(), QStringLiteral("0"));
    quantita->setText(QStringLiteral("3"));
    unitario->setText(QStringLiteral("12,35"));
    // 3 x 12,35 = 37,05. The amount field is locked, so the value saved in the list below is the
    // calculated one.
    QCOMPARE(importo->text(), QStringLiteral("37,05"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QVERIFY(!internaAperta());
    QCOMPARE(liste().addebiti.size(), size_t(1));
    QVERIFY(liste().addebiti[0].richiestaQuantita);
    QCOMPARE(liste().addebiti[0].quantita, ClienteDiProva::euro("3"));
    QCOMPARE(liste().addebiti[0].importoUnitario, ClienteDiProva::euro("12,35"));
    QCOMPARE(liste().addebiti[0].importo, ClienteDiProva::euro("37,05"));

    // Changed: it opens with the amount locked, and the quantity keeps the focus.
    griglia(4)->RigaCorrente(1);
    pulsante(1);
    QVERIFY(!quantita->isHidden());
    // Reopening a stored charge must restore the quantity fields and the lock from its row, since
    // no code is typed this time.
    QVERIFY(!importo->isEnabled());
    QCOMPARE(importo->text(), QStringLiteral("37,05"));
    quantita->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), quantita);
    m_f->annulla();
    QVERIFY(!internaAperta());

    // A service decoded and the card closed: the next card's amount keeps the focus.
    pulsante(0);
    memo("txtFattura")->setPlainText(QStringLiteral("ORE"));
    bool annulla = false;
    // The check is called directly, without moving the focus, and the card is closed before any
    // event is processed. Whatever the lookup has left pending can then run only when the next
    // card is open.
    m_f->finestra()->SchedaValidate(m_f->frame()->aDatis(), annulla, 61);
    QVERIFY(!annulla);
    m_f->annulla();
    pulsante(0);
    // The new card must not inherit the previous one's state: the quantity is hidden again and the
    // amount can be typed.
    QVERIFY(quantita->isHidden());
    QVERIFY(importo->isEnabled());
    importo->setFocus();
    QCoreApplication::processEvents();
    // A focus move left over from the closed card would have run in processEvents() and taken the
    // focus away from the amount.
    QCOMPARE(QApplication::focusWidget(), importo);
    QVERIFY(importo->isEnabled());
}

void TestFrmRubricaSchede::nonSalvato()
{
    // Rows added and changed through the cards, the card left without saving: all lost.
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    ClienteDiProva c(m_a->connessione());
    c.sede(alfa, 0, QStringLiteral("Via Uno"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"),
           QString(), QString(), true);
    c.persona(alfa, 0, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    apriScheda(alfa, 1);
    pulsante(0);
    scriviSede(2, QStringLiteral("Via Due"), QStringLiteral("20100"), QStringLiteral("MILANO"), QStringLiteral("MI"),
               QString(), false);
    m_f->ok();
    QCOMPARE(griglia(1)->Righe(), 2);
    // Changing tab leaves the unsaved branch in the window's list, so changes on two tabs are
    // pending when the card is left.
    m_f->frame()->SchedaInput(2);
    // A double click opens the person's card on its row.
    griglia(2)->RigaCorrente(1);
    // The model counts rows from 0, so index 0 here is the row that RigaCorrente() calls 1.
    const QRect cella = griglia(2)->visualRect(griglia(2)->model()->index(0, 1));
    QTest::mouseDClick(griglia(2)->viewport(), Qt::LeftButton, {}, cella.center());
    QVERIFY(internaAperta());
    QCOMPARE(testo("txtCognome")->text(), QStringLiteral("ROSSI"));
    testo("txtNome")->setText(QStringLiteral("MARCO"));
    m_f->ok();
    QVERIFY(!internaAperta());
    QCOMPARE(liste().persone[0].nome, QStringLiteral("MARCO"));
    // Queued for the question that leaving a changed customer card raises. With no inner card
    // open, annulla() acts on the customer card.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    m_f->annulla();
    apriScheda(alfa, 1);
    QCOMPARE(griglia(1)->Righe(), 1);
    // Opening the customer again reads the lists from the database, so the name MARCO is gone
    // along with the second branch.
    QCOMPARE(liste().persone[0].nome, QStringLiteral("MARIO"));
    QCOMPARE(conta("RubricaSedi"), 1);
}

VELMORASTI_MAIN_CON_ALTRO_PC(TestFrmRubricaSchede)

} // namespace tst_frmrubricaschede

#include "tst_frmrubricaschede.moc"
