// The accounts window and the foreign-states lookup offscreen, driven by
// their controls' names and their frames: codes of digits only, the code
// looked up as stored, the delete confirmation, a save the database refuses,
// and the shipped foreign states.
#include "support/AziendaServizi.h"
#include "support/FinestraDiProva.h"

#include "common/Recordset.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "services/ArchivioPianoDeiConti.h"
#include "services/frmPianoDeiConti.h"
#include "services/frmTabellaCodiceStatiEsteri.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QtTest>

namespace tst_pianodeiconti {

// Drives the accounts window and the foreign-states lookup through widgets, menu commands and the
// frame, then compares the messages told, the state of the card and the rows stored. Qt Test runs
// init() before and cleanup() after each data row, so a row starts with its own database fixture
// and window. A slot ending in _data fills the table that its namesake reads with QFETCH. Where
// the window will ask a question, the answer has to be queued before the action that raises it.
class TestPianoDeiConti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void soloCifre_data();
    void soloCifre();
    void codiceEsistente_data();
    void codiceEsistente();
    void nuovoEModificato();
    void salvataggioRifiutato_data();
    void salvataggioRifiutato();
    void codiceRegistratoDaAltri_data();
    void codiceRegistratoDaAltri();
    void elimina_data();
    void elimina();
    void eliminazioneRifiutata();
    void elencoConti();
    void statiEsteri();

private:
    // Reads the stored accounts, not the card, so a test can tell what a save really wrote.
    QStringList conti() const;

    // Declared before m_f because m_f is given the address of this object's messaggi. Members are
    // destroyed in reverse order, so the window would go first even without cleanup().
    std::unique_ptr<AziendaServizi> m_a;
    std::unique_ptr<FinestraDiProva<frmPianoDeiConti>> m_f;
};

void TestPianoDeiConti::init()
{
    m_a = std::make_unique<AziendaServizi>();
    m_a->copiaPagine();
    // Needs m_a to exist already: the window's wrapper takes a pointer to the message recorder
    // inside it.
    m_f = std::make_unique<FinestraDiProva<frmPianoDeiConti>>(&m_a->messaggi);
}

void TestPianoDeiConti::cleanup()
{
    // The window goes before the fixture whose recorder it points to; the other order would leave
    // that pointer dangling while the window closes.
    m_f.reset();
    m_a.reset();
}

// Joins three columns of each account with bars, in ID order, for example "4010|Ricavi da
// consulenze|700100". A column without a value keeps its place, so an account with no accounting
// code ends in a bar. An empty table gives an empty list.
QStringList TestPianoDeiConti::conti() const
{
    tqGestioneTabelle::Recordset rs(m_a->connessione(),
                                    QStringLiteral("SELECT Sigla, Descrizione, ContoContabilita FROM PianoDeiConti "
                                                   "ORDER BY ID"));
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << rs[QStringLiteral("Sigla")].Testo() + QLatin1Char('|') + rs[QStringLiteral("Descrizione")].Testo() +
                     QLatin1Char('|') + rs[QStringLiteral("ContoContabilita")].Testo();
    return righe;
}

// Each row names a field and the index under which the frame validates it: 0 for txtCodice, 2 for
// txtContabilita. The two must agree, or the test would type in one field and validate another.
void TestPianoDeiConti::soloCifre_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<quint8>("dato");
    QTest::addColumn<bool>("tasti"); // typed key by key, else pasted whole
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("rimasto"); // what the field holds then
    QTest::addColumn<QStringList>("messaggi");

    const QStringList codice{QStringLiteral("Codice non valido!")};
    const QStringList contabilita{QStringLiteral("Codice conto in contabilità non valido!")};
    QTest::newRow("codice di cifre") << "txtCodice" << quint8(0) << true << "4010"
                                     << "4010" << QStringList();
    // The refused key is dropped while typing, so the field holds a valid "40" and validation has
    // nothing to tell.
    QTest::newRow("codice: la lettera non entra") << "txtCodice" << quint8(0) << true << "40A"
                                                  << "40" << QStringList();
    QTest::newRow("codice: sei cifre al massimo") << "txtCodice" << quint8(0) << true << "1234567"
                                                  << "123456" << QStringList();
    // setText() bypasses the checks made on single keys, so the letter gets in and only
    // DatiValidate can stop it.
    QTest::newRow("codice incollato con una lettera") << "txtCodice" << quint8(0) << false << "40A"
                                                      << "40A" << codice;
    QTest::newRow("contabilità di cifre") << "txtContabilita" << quint8(2) << true << "700100"
                                          << "700100" << QStringList();
    QTest::newRow("contabilità: sei cifre al massimo") << "txtContabilita" << quint8(2) << true << "70010099"
                                                       << "700100" << QStringList();
    QTest::newRow("contabilità incollata con un punto") << "txtContabilita" << quint8(2) << false << "70.1"
                                                        << "70.1" << contabilita;
}

// Covers two barriers in turn: what the field accepts while being filled, then what DatiValidate
// says of the result. Calling DatiValidate directly with the field's index avoids depending on
// focus changes to start the check.
void TestPianoDeiConti::soloCifre()
{
    QFETCH(QString, controllo);
    QFETCH(quint8, dato);
    QFETCH(bool, tasti);
    QFETCH(QString, digitato);
    QFETCH(QString, rimasto);
    QFETCH(QStringList, messaggi);

    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QLineEdit *c = m_f->controllo<QLineEdit>(controllo);
    // Leaving the required code empty would be told first.
    if (c != m_f->controllo<QLineEdit>("txtCodice"))
        m_f->controllo<QLineEdit>("txtCodice")->setText(QStringLiteral("4010"));
    c->setFocus();
    if (tasti)
        QTest::keyClicks(c, digitato);
    else
        c->setText(digitato);
    QCOMPARE(c->text(), rimasto);
    // DatiValidate reports its refusal through this reference. It starts false, so a true
    // afterwards can only come from the call.
    bool cancel = false;
    m_f->frame()->DatiValidate(cancel, dato);
    // Compares the whole list, so an unexpected extra message fails the row as much as a missing
    // one.
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    // A refusal and a message go together: the rows that expect no text also expect the value to
    // pass.
    QCOMPARE(cancel, !messaggi.isEmpty());
}

void TestPianoDeiConti::codiceEsistente_data()
{
    QTest::addColumn<QString>("memorizzato");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<bool>("esistente");

    QTest::newRow("lo stesso codice") << "4010"
                                      << "4010" << true;
    // The code is compared as stored: zeros and blanks are part of it.
    QTest::newRow("con uno zero davanti") << "04010"
                                          << "4010" << false;
    QTest::newRow("con uno spazio davanti") << " 4010"
                                            << "4010" << false;
}

// Stores one account, types a code on a new card and runs the code's check. Only an exact match
// may raise the question; "04010" in the table must leave "4010" free.
void TestPianoDeiConti::codiceEsistente()
{
    QFETCH(QString, memorizzato);
    QFETCH(QString, digitato);
    QFETCH(bool, esistente);

    m_a->conto(memorizzato, QStringLiteral("Ricavi"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtCodice")->setText(digitato);
    // Queued for the question that DatiValidate may ask. With No the typed code is still refused,
    // so cancel follows the match alone. In the rows without a match no question comes and the
    // answer stays unused.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    bool cancel = false;
    m_f->frame()->DatiValidate(cancel, 0);
    QCOMPARE(cancel, esistente);
    QCOMPARE(m_a->messaggi.conteggio(), esistente ? 1 : 0);
    if (esistente)
        QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("Codice esistente. Vuoi modificarlo?"));
}

// Takes one account through its life: saved from a new card, found again by ID, reopened and
// changed. The code can be typed only while the account is new; afterwards it is shown but
// disabled.
void TestPianoDeiConti::nuovoEModificato()
{
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QVERIFY(m_f->controllo<QLineEdit>("txtCodice")->isEnabled());
    m_f->controllo<QLineEdit>("txtCodice")->setText(QStringLiteral("4010"));
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Ricavi da consulenze"));
    m_f->controllo<QLineEdit>("txtContabilita")->setText(QStringLiteral("700100"));
    f->DisabilitaAutoIns = true;
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(conti(), QStringList{QStringLiteral("4010|Ricavi da consulenze|700100")});

    // The account just saved is the only row, as the comparison above has proved, so the query
    // needs no condition.
    const qint32 id = m_a->connessione()->Valore(QStringLiteral("SELECT ID FROM PianoDeiConti")).toInt();
    // Visualizza() 2 is the card. If it is still open after the save, Annulla leaves it, so that
    // PosizionaRecord and Modifica start from outside the card.
    if (f->Visualizza() == 2)
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    QVERIFY(f->PosizionaRecord(id));
    m_f->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(f->IDRecord(), id);
    QVERIFY(!m_f->controllo<QLineEdit>("txtCodice")->isEnabled());
    QCOMPARE(m_f->controllo<QLineEdit>("txtCodice")->text(), QStringLiteral("4010"));
    m_f->controllo<QLineEdit>("txtContabilita")->setText(QStringLiteral("700200"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // Still one row with the new accounting code: the second save updated the account instead of
    // adding another.
    QCOMPARE(conti(), QStringList{QStringLiteral("4010|Ricavi da consulenze|700200")});
}

void TestPianoDeiConti::salvataggioRifiutato_data()
{
    QTest::addColumn<bool>("nuovo");
    QTest::newRow("nuovo conto") << true;
    QTest::newRow("conto modificato da un altro utente") << false;
}

// Provokes a refused save in two ways, an insert the database rejects and an edit of a row changed
// meanwhile, then applies the same checks to both. Each branch leaves in motivo the reason that
// the message has to carry.
void TestPianoDeiConti::salvataggioRifiutato()
{
    QFETCH(bool, nuovo);

    // A card not yet saved has record ID 0, so the same id serves for the IDRecord() check in both
    // cases.
    const qint32 id = nuovo ? 0 : m_a->conto(QStringLiteral("4010"), QStringLiteral("Ricavi"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    QString motivo;
    if (nuovo) {
        motivo = QStringLiteral("piano dei conti in sola lettura");
        m_a->rifiutaInserimenti(QStringLiteral("PianoDeiConti"), motivo);
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
        m_f->controllo<QLineEdit>("txtCodice")->setText(QStringLiteral("4020"));
    } else {
        motivo = ArchivioPianoDeiConti::MessaggioModificatoDaAltri;
        // The card must be loaded before the outside update. Loaded after it, the card would
        // already hold 'Altro' and there would be no conflict to detect.
        QVERIFY(f->PosizionaRecord(id));
        m_f->comando(QStringLiteral("#CMD:Modifica"));
        // Another user renames the account meanwhile.
        AziendaDiProva::Esegui(m_a->fileAzienda(), QStringLiteral("UPDATE PianoDeiConti SET Descrizione = 'Altro'"));
    }
    // Taken after the outside change, so the last comparison also proves that the refused save did
    // not overwrite 'Altro' with "Ricavi diversi".
    const QStringList prima = conti();
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Ricavi diversi"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // Told why, nothing stored, and the card stays as typed on the record it held.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // Looks for the reason inside the text, which leaves the window free to put other words around
    // it.
    QVERIFY2(m_a->messaggi.ultima().testo.contains(motivo), qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Piano dei Conti"));
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(m_f->controllo<QLineEdit>("txtDescrizione")->text(), QStringLiteral("Ricavi diversi"));
    QCOMPARE(f->IDRecord(), id);
    QCOMPARE(conti(), prima);
}

// Another PC stores the code of the account being typed after the card's
// checks passed: the window asks as the code's check does.
void TestPianoDeiConti::codiceRegistratoDaAltri_data()
{
    QTest::addColumn<bool>("apri");
    QTest::newRow("Sì: si apre il conto dell'altro PC") << true;
    QTest::newRow("No: la scheda resta come digitata") << false;
}

// The steps are shared with the services window and live in FinestraDiProva. This test supplies
// the code field, the other values to type and a callback that writes the competing row.
void TestPianoDeiConti::codiceRegistratoDaAltri()
{
    QFETCH(bool, apri);
    m_f->codiceRegistratoDaAltri({.campoCodice = QStringLiteral("txtCodice"),
                                  .codice = QStringLiteral("4010"),
                                  .campi = {{QStringLiteral("txtDescrizione"), QStringLiteral("Ricavi da consulenze")},
                                            {QStringLiteral("txtContabilita"), QStringLiteral("700100")}},
                                  .altroPc =
                                      [this] {
                                          // Writes only the code and the description. The missing
                                          // accounting code later tells this row from the typed
                                          // one, which carries 700100.
                                          return m_a->InserisciRigaAltroPc(
                                              QStringLiteral("PianoDeiConti"),
                                              {{"Sigla", "4010"}, {"Descrizione", "Dell'altro PC"}});
                                      }},
                                 apri);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Piano dei Conti"));
    // The same for both answers: the other PC's row is the only one and nothing typed on the card
    // has reached it. The closing bar is its empty accounting code.
    QCOMPARE(conti(), QStringList{QStringLiteral("4010|Dell'altro PC|")});
}

void TestPianoDeiConti::elimina_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<bool>("eliminato");
    QTest::newRow("Si") << quint8(tqSistema::vbYes) << true;
    QTest::newRow("No") << quint8(tqSistema::vbNo) << false;
}

// Asks for the deletion of an account that a service refers to, and checks the question, the
// outcome of each answer and the service's reference.
void TestPianoDeiConti::elimina()
{
    QFETCH(quint8, risposta);
    QFETCH(bool, eliminato);

    // The description ends with a blank on purpose: the question expected below has none before
    // its question mark, so the window must trim it.
    const qint32 id = m_a->conto(QStringLiteral("4010"), QStringLiteral("Ricavi da consulenze "));
    // A service that uses the account does not keep it.
    m_a->prestazione(QStringLiteral("CONS"), QStringLiteral("Consulenza"),
                     {{QStringLiteral("CodPianoDeiConti"), QStringLiteral("4010")}});
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({risposta});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Confermi l'eliminazione del conto\r\n4010 - Ricavi da consulenze?")});
    QCOMPARE(m_a->messaggi.ultima().stile, 292);
    QCOMPARE(m_a->righe(QStringLiteral("PianoDeiConti")), eliminato ? 0 : 1);
    // Holds after Yes too: deleting the account does not clear the code kept in the service.
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("CodPianoDeiConti")).toString(), QStringLiteral("4010"));
}

// Looks up an account that comes first in neither order: by code it follows 3000, by description
// it follows "Altri ricavi" and "Banca". Returning its ID therefore shows that the list moved to
// the code typed, not that it confirmed its first row.
void TestPianoDeiConti::elencoConti()
{
    m_a->conto(QStringLiteral("3000"), QStringLiteral("Banca"));
    const qint32 id = m_a->conto(QStringLiteral("4010"), QStringLiteral("Ricavi da consulenze"));
    m_a->conto(QStringLiteral("5000"), QStringLiteral("Altri ricavi"));
    QLineEdit codice;
    codice.setText(QStringLiteral("4010"));
    QLabel descrizione;
    auto *w = new frmPianoDeiConti;
    // ElencoPianoDeiConti opens the list on search key 1, the code.
    QCOMPARE(RicercaConConferma(w, w->tqExplorerBar1(), 1, &codice, &descrizione), id);
    QCOMPARE(codice.text(), QStringLiteral("4010"));
    QCOMPARE(descrizione.text(), QStringLiteral("Ricavi da consulenze"));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestPianoDeiConti::statiEsteri()
{
    // Done before the lookup is built, so that the shipped tables are in place when it loads its
    // list.
    m_a->copiaTabelle();
    auto elenco = std::make_unique<frmTabellaCodiceStatiEsteri>();
    elenco->show();
    // Runs the event loop until the frame reports itself ready, for at most 10 seconds. Reading
    // the model earlier could find it still empty.
    QVERIFY(QTest::qWaitFor([&elenco] { return elenco->tqExplorerBar1()->Inizializzato(); }, 10000));
    QCOMPARE(elenco->windowTitle(), QStringLiteral("Elenco dei Paesi e dei Territori Esteri"));
    const QAbstractItemModel *m = elenco->findChild<QTableView *>(QStringLiteral("dbgElenco"))->model();
    // The number of rows shipped; it has to be updated whenever states are added to or removed
    // from the table.
    QCOMPARE(m->rowCount(), 213);
    // Code first, description second, as the lookup hands them back.
    auto tabelle = tqGestioneTabelle::Connessione::Apri(m_a->cartelle.programma() + QStringLiteral("Tabelle.db"));
    // The code comes from the first row shown and its description is then read from the database,
    // so the check does not depend on which state sorts first.
    const QString codice = m->index(0, 0).data().toString();
    QCOMPARE(
        m->index(0, 1).data().toString(),
        tabelle->Valore(QStringLiteral("SELECT Descrizione FROM StatiEsteri WHERE Sigla = ?"), {codice}).toString());
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// Answers Yes so that the deletion gets past the question and reaches the database, which refuses
// it. That makes two messages: the question, then the reason.
void TestPianoDeiConti::eliminazioneRifiutata()
{
    const qint32 id = m_a->conto(QStringLiteral("4010"), QStringLiteral("Ricavi"));
    m_a->rifiutaEliminazioni(QStringLiteral("PianoDeiConti"), QStringLiteral("conti bloccati"));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    // Told why after the question; the account stays.
    QCOMPARE(m_a->messaggi.conteggio(), 2);
    QVERIFY2(m_a->messaggi.ultima().testo.contains(QStringLiteral("conti bloccati")),
             qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->righe(QStringLiteral("PianoDeiConti")), 1);
}

PROVA_MAIN(TestPianoDeiConti)
} // namespace tst_pianodeiconti

#include "tst_pianodeiconti.moc"
