// The customer-groups window offscreen, driven by its controls' names and
// its frame: a new group and its members card, members added, moved and
// taken out, the delete refused while members remain, the printed list.
#include "support/AziendaGruppi.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "customers/ArchivioGruppi.h"
#include "customers/frmGruppi.h"
#include "customers/frmGruppiF4.h"
#include "framework/GrigliaRighe.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/TQInternalButton.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace tst_frmgruppi {

// Each test works on a company and a window of its own, made by init and dropped by cleanup, so no
// rows or messages pass from one to the next. The usual path is to store groups and customers
// through m_a, open the window, act through the frame's commands and buttons, then compare the
// stored rows, the grid and the messages gathered in m_a. Message lists are compared whole, so a
// check on one text also proves that nothing else was said. Answers to questions must be queued
// before the action that asks. The slots ending in _data supply the rows for the slot of the same
// name.
class TestFrmGruppi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovoGruppo();
    void salvataggioRifiutato();
    void codiceRegistratoDaAltri_data();
    void codiceRegistratoDaAltri();
    void nominativoAggiuntoESpostato();
    void nominativoTolto_data();
    void nominativoTolto();
    void tastiGriglia_data();
    void tastiGriglia();
    void eliminaGruppo_data();
    void eliminaGruppo();
    void stampa_data();
    void stampa();
    void stampaRifiutataInRicerca();
    void elencoF4();

private:
    // The members of the group, as "code|name".
    QStringList righeGriglia() const { return m_f->righe(QStringLiteral("grdInput1"), {0, 1}); }
    // The names are plain Latin-1 literals, turned into QString here. The method is const yet
    // hands out a control that can be changed, since constness does not pass through the
    // unique_ptr.
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }

    // Declared before m_f on purpose: members are destroyed in reverse order, so the window goes
    // before the messages it points to, even without cleanup.
    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<FinestraDiProva<frmGruppi>> m_f;
};

// Qt Test runs this before each test function and, where there is data, before each data row, so a
// row starts with an empty set of groups.
void TestFrmGruppi::init()
{
    m_a = std::make_unique<AziendaGruppi>();
    m_a->copiaPagine();
    // The window is given the address of the messages inside m_a, so m_a has to exist first and
    // outlive the window.
    m_f = std::make_unique<FinestraDiProva<frmGruppi>>(&m_a->messaggi);
}

void TestFrmGruppi::cleanup()
{
    // The window goes first, because it still holds a pointer into m_a.
    m_f.reset();
    m_a.reset();
}

// Follows one group from typing to reopening: its code can be typed while the group is new and is
// locked once stored, and the members card is refused before the save and granted after it.
void TestFrmGruppi::nuovoGruppo()
{
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    // The views are compared by number in these tests: 2 after Aggiungi, 3 when back on the list,
    // 4 after Stampa1.
    QCOMPARE(f->Visualizza(), 2);
    auto *sigla = controllo<QLineEdit>("txtSigla");
    QVERIFY(sigla->isEnabled());
    sigla->setText(QStringLiteral("NORD"));
    controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Clienti del nord"));

    // The members card waits for the group to be saved.
    f->SchedaInput(1);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Operazione non consentita in questo contesto!")});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Avvertimento"));
    // The refused move leaves the card index where it was, at 0.
    QCOMPARE(f->SchedaInput(), quint8(0));

    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // The text is code, description and a third part, empty here, which explains the closing bar.
    QCOMPARE(m_a->gruppi(), QStringList{QStringLiteral("NORD|Clienti del nord|")});
    // No WHERE is needed, as the line above has proved that the table holds a single group.
    const qint32 id = m_a->connessione()->Valore(QStringLiteral("SELECT ID FROM Gruppi")).toInt();

    // Once saved, its code is kept and its members card opens.
    if (f->Visualizza() == 2)
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    // Drops the warning about the members card, so that the count of 0 at the end speaks of the
    // reopening alone.
    m_a->messaggi.azzera();
    m_f->apriRecord(id);
    QVERIFY(!sigla->isEnabled());
    QCOMPARE(sigla->text(), QStringLiteral("NORD"));
    f->SchedaInput(1);
    QCOMPARE(f->SchedaInput(), quint8(1));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// Two users change the same group. The save must notice that the row is no longer as it was
// loaded, write nothing, and keep the typed text so that the user does not lose it.
void TestFrmGruppi::salvataggioRifiutato()
{
    const qint32 nord = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->apriRecord(nord);
    auto *descrizione = controllo<QLineEdit>("txtDescrizione");
    // Typed after loading and before the other user's UPDATE, so the card rests on a row that is
    // out of date when OK is clicked. The UPDATE has no WHERE because NORD is the only group.
    descrizione->setText(QStringLiteral("Clienti del nord-est"));
    // Another user renames the group meanwhile.
    AziendaDiProva::Esegui(m_a->fileAzienda(), QStringLiteral("UPDATE Gruppi SET Descrizione = ?"),
                           {QStringLiteral("Altri")});
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // Told, and the card stays open with what was typed.
    QCOMPARE(m_a->messaggi.testi(), QStringList{ArchivioGruppi::MessaggioModificatoDaAltri});
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(descrizione->text(), QStringLiteral("Clienti del nord-est"));
    // The stored description is the other user's: the refused save has not overwritten it.
    QCOMPARE(m_a->gruppi(), QStringList{QStringLiteral("NORD|Altri|")});
}

// Another PC stores the code of the group being typed after the card's
// checks passed: the window asks as the code's check does.
void TestFrmGruppi::codiceRegistratoDaAltri_data()
{
    QTest::addColumn<bool>("apri");
    QTest::newRow("Sì: si apre il gruppo dell'altro PC") << true;
    QTest::newRow("No: la scheda resta come digitata") << false;
}

// The helper types the code and the description, and is handed altroPc to store the same code as
// another PC would. The bool is the answer to the window's question, and the helper drives both
// outcomes.
void TestFrmGruppi::codiceRegistratoDaAltri()
{
    QFETCH(bool, apri);
    m_f->codiceRegistratoDaAltri({.campoCodice = QStringLiteral("txtSigla"),
                                  .codice = QStringLiteral("NORD"),
                                  .campi = {{QStringLiteral("txtDescrizione"), QStringLiteral("Clienti del nord")}},
                                  .altroPc =
                                      [this] {
                                          return m_a->InserisciRigaAltroPc(
                                              QStringLiteral("Gruppi"),
                                              {{"Sigla", QStringLiteral("NORD")}, {"Descrizione", "Dell'altro PC"}});
                                      }},
                                 apri);
    // The same row is expected for Yes and for No: the other PC's group stays, no second NORD is
    // stored, and the typed description does not reach the table.
    QCOMPARE(m_a->gruppi(), QStringList{QStringLiteral("NORD|Dell'altro PC|")});
}

// A customer has one group code, so adding to NORD a customer who is in SUD means moving him. The
// test follows the warning, the move, the clean reopening of the inner card and an unknown code.
void TestFrmGruppi::nominativoAggiuntoESpostato()
{
    const qint32 nord = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->gruppo(QStringLiteral("SUD"), QStringLiteral("Clienti del sud"));
    m_a->cliente(10, QStringLiteral("Alfa srl"), QStringLiteral("SUD"));
    m_a->cliente(20, QStringLiteral("Beta spa"), QStringLiteral("NORD"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->apriRecord(nord);
    f->SchedaInput(1);
    QCOMPARE(righeGriglia(), QStringList{QStringLiteral("20|Beta spa")});

    // A customer of another group: the warning names that group.
    f->cmdGrid_Click(0);
    // Button 0 of the strip adds, and the inner card's state goes from 0, closed, to 2.
    QCOMPARE(f->StatoSchedaInterna(), 2);
    auto *codice = controllo<QLineEdit>("txtCodNominativo");
    codice->setText(QStringLiteral("10"));
    bool cancel = false;
    // Setting text from code does not leave the field and so does not finish its editing. The
    // check is therefore called directly; cancel stays false when the value is accepted.
    f->DatiValidate(cancel, 3);
    QVERIFY(!cancel);
    QCOMPARE(controllo<QLabel>("etcLabel6")->text(), QStringLiteral("Alfa srl"));
    // The other group is announced by labels on the card and not by a message, which is why the
    // message count is still 0 after the move.
    QVERIFY(controllo<QLabel>("etcLabel8")->isVisible());
    QCOMPARE(controllo<QLabel>("etcLabel4")->text(), QStringLiteral("SUD"));
    QCOMPARE(controllo<QLabel>("etcLabel5")->text(), QStringLiteral("Clienti del sud"));

    // OK moves it here, and the grid stands on it.
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(f->StatoSchedaInterna(), 0);
    QCOMPARE(m_a->codGruppo(10), QVariant(QStringLiteral("NORD")));
    // Alfa joined last but is listed before Beta, so the grid does not follow the order of
    // joining. The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(righeGriglia(), (QStringList{QStringLiteral("10|Alfa srl"), QStringLiteral("20|Beta spa")}));
    QCOMPARE(m_f->corrente(QStringLiteral("grdInput1")), QStringLiteral("10"));
    QCOMPARE(m_a->messaggi.conteggio(), 0);

    // The inner card opens empty, without the warning.
    f->cmdGrid_Click(0);
    // The same line edit as before: it held 10 when the card was confirmed and must be empty when
    // the card opens again.
    QVERIFY(codice->text().isEmpty());
    QVERIFY(!controllo<QLabel>("etcLabel8")->isVisible());

    // A code that names no customer: told, and the inner card stays open.
    codice->setText(QStringLiteral("99"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nominativo inesistente!")});
    QCOMPARE(f->StatoSchedaInterna(), 2);
    // Still the two members, Alfa and Beta: the refused code has added no row.
    QCOMPARE(righeGriglia().size(), 2);
}

void TestFrmGruppi::nominativoTolto_data()
{
    // A row index of the model, counted from 0: row 1 is customer 20.
    QTest::addColumn<int>("riga");
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QStringList>("rimasti");
    QTest::addColumn<QString>("corrente");

    const QStringList tutti = {QStringLiteral("10|Alfa srl"), QStringLiteral("20|Beta spa"),
                               QStringLiteral("30|Gamma snc")};
    // The grid should land on a sensible row after a removal: taking out 20 from 10, 20, 30 leaves
    // it on 30, while taking out 30, which has no row after it, leaves it on 20. The answers are
    // cast to quint8 because a value's type must match its column's.
    QTest::newRow("in mezzo: sul seguente")
        << 1 << quint8(tqSistema::vbYes) << QStringList{tutti.at(0), tutti.at(2)} << QStringLiteral("30");
    QTest::newRow("l'ultimo: sul nuovo ultimo")
        << 2 << quint8(tqSistema::vbYes) << QStringList{tutti.at(0), tutti.at(1)} << QStringLiteral("20");
    QTest::newRow("risposta No") << 1 << quint8(tqSistema::vbNo) << tutti << QStringLiteral("20");
}

// Removes the member on the chosen row and checks the question, the grid, the current row and the
// table, so that a row gone from the grid alone would not pass.
void TestFrmGruppi::nominativoTolto()
{
    QFETCH(int, riga);
    QFETCH(quint8, risposta);
    QFETCH(QStringList, rimasti);
    QFETCH(QString, corrente);

    const qint32 nord = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->cliente(10, QStringLiteral("Alfa srl"), QStringLiteral("NORD"));
    m_a->cliente(20, QStringLiteral("Beta spa"), QStringLiteral("NORD"));
    m_a->cliente(30, QStringLiteral("Gamma snc"), QStringLiteral("NORD"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->apriRecord(nord);
    f->SchedaInput(1);
    auto *griglia = controllo<QTableView>("grdInput1");
    griglia->setCurrentIndex(griglia->model()->index(riga, 0));

    // Built before the click, while the row is still in the grid: "20|Beta spa" becomes "20 - Beta
    // spa". The text is copied first because replace changes the string it is called on.
    const QString domanda = QStringLiteral("Confermi l'eliminazione del nominativo\r\n") +
                            QString(righeGriglia().at(riga)).replace(QLatin1Char('|'), QStringLiteral(" - ")) +
                            QLatin1Char('?');
    m_a->messaggi.rispondi({risposta});
    f->cmdGrid_Click(2);
    QCOMPARE(m_a->messaggi.testi(), QStringList{domanda});
    QCOMPARE(righeGriglia(), rimasti);
    QCOMPARE(m_f->corrente(QStringLiteral("grdInput1")), corrente);
    // Counts the members in the table itself: 2 after Yes, 3 after No.
    QCOMPARE(
        m_a->connessione()->Valore(QStringLiteral("SELECT count(*) FROM Rubrica WHERE CodGruppo = 'NORD'")).toInt(),
        int(rimasti.size()));
}

void TestFrmGruppi::tastiGriglia_data()
{
    QTest::addColumn<int>("tasto");
    QTest::addColumn<int>("schedaInterna"); // the frame's StatoSchedaInterna afterwards
    QTest::addColumn<QStringList>("messaggi");
    // Insert opens the inner card and asks nothing, whereas Delete asks about the current row and
    // opens no card.
    QTest::newRow("Ins: un nuovo nominativo") << int(Qt::Key_Insert) << 2 << QStringList();
    QTest::newRow("Canc: il nominativo corrente")
        << int(Qt::Key_Delete) << 0
        << QStringList{QStringLiteral("Confermi l'eliminazione del nominativo\r\n20 - Beta spa?")};
}

// The member grid shows the members from their rows, and its Ins and Del are
// the strip's add and delete, as on any list that only shows rows.
void TestFrmGruppi::tastiGriglia()
{
    QFETCH(int, tasto);
    QFETCH(int, schedaInterna);
    QFETCH(QStringList, messaggi);

    const qint32 nord = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->cliente(10, QStringLiteral("Alfa srl"), QStringLiteral("NORD"));
    m_a->cliente(20, QStringLiteral("Beta spa"), QStringLiteral("NORD"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->apriRecord(nord);
    f->SchedaInput(1);
    auto *griglia = controllo<GrigliaRighe>("grdInput1");
    QCOMPARE(griglia->Righe(), 2);
    // This grid counts its rows from 1, unlike the model index used in nominativoTolto, so row 2
    // is Beta.
    QCOMPARE(griglia->TestoCella(2, QStringLiteral("RagioneSociale")), QStringLiteral("Beta spa"));
    griglia->RigaCorrente(2);
    griglia->setFocus(Qt::OtherFocusReason);

    // Queued for both keys, though only Delete asks. With No as the answer the members stay as
    // they were, and the last check can be the same for both.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    QTest::keyClick(griglia, Qt::Key(tasto));
    QCOMPARE(f->StatoSchedaInterna(), schedaInterna);
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    QCOMPARE(righeGriglia(), (QStringList{QStringLiteral("10|Alfa srl"), QStringLiteral("20|Beta spa")}));
}

void TestFrmGruppi::eliminaGruppo_data()
{
    QTest::addColumn<QVariant>("codGruppo"); // of the one customer
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("eliminato");

    const QString domanda = QStringLiteral("Confermi l'eliminazione del gruppo\r\nNORD - Clienti del nord?");
    QTest::newRow("senza nominativi") << QVariant() << QStringList{domanda} << true;
    // With a member present the refusal comes in place of the question: it is the single message
    // expected.
    QTest::newRow("con un nominativo") << QVariant(QStringLiteral("NORD"))
                                       << QStringList{ArchivioGruppi::MessaggioNominativiAssociati} << false;
    // Stored with blanks after the code, the customer is still listed as a member.
    QTest::newRow("con un nominativo e spazi in coda")
        << QVariant(QStringLiteral("NORD   ")) << QStringList{ArchivioGruppi::MessaggioNominativiAssociati} << false;
}

void TestFrmGruppi::eliminaGruppo()
{
    QFETCH(QVariant, codGruppo);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, eliminato);

    const qint32 nord = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->cliente(10, QStringLiteral("Alfa srl"), codGruppo);
    m_f->apri();
    // Moves the list to the group without opening its card, since the delete command acts on the
    // current row.
    QVERIFY(m_f->frame()->PosizionaRecord(nord));
    // Yes is queued for the refused rows too, so a group that survives owes it to the refusal and
    // not to the answer.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    QCOMPARE(m_a->gruppi().isEmpty(), eliminato);
    // The customer keeps his group code exactly as stored, blanks included, whether or not the
    // group was deleted.
    QCOMPARE(m_a->codGruppo(10), codGruppo);
}

void TestFrmGruppi::stampa_data()
{
    QTest::addColumn<QString>("gruppo"); // chosen on the print card; "" every group
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");

    // Gamma belongs to no group and must be missing even from the full list. A branch with a
    // postcode reads "20100 - Milano (MI)", one without it just "Torino (TO)".
    QTest::newRow("tutti i gruppi") << QString()
                                    << QStringList{QStringLiteral("Elenco Gruppi clienti"),
                                                   QStringLiteral("Gruppo: NORD - Clienti del nord"),
                                                   QStringLiteral("Gruppo: VUOTO - Senza nominativi"),
                                                   QStringLiteral("Alfa srl"),
                                                   QStringLiteral("Via Roma 1"),
                                                   QStringLiteral("20100 - Milano (MI)"),
                                                   QStringLiteral("Via Po 2"),
                                                   QStringLiteral("Torino (TO)"),
                                                   QStringLiteral("02 1234")}
                                    << QStringList{QStringLiteral("Gamma snc")};
    // NORD must not appear anywhere in the text, which rules out its heading as well as its
    // members.
    QTest::newRow("un gruppo") << QStringLiteral("VUOTO")
                               << QStringList{QStringLiteral("Gruppo: VUOTO - Senza nominativi")}
                               << QStringList{QStringLiteral("NORD"), QStringLiteral("Alfa srl")};
}

void TestFrmGruppi::stampa()
{
    QFETCH(QString, gruppo);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);

    // Nothing reads this object: it is there for what its constructor and destructor do, so it has
    // to be created before the printing and live through the checks.
    const StampaDiProva stampa;
    m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->gruppo(QStringLiteral("VUOTO"), QStringLiteral("Senza nominativi"));
    const qint32 alfa = m_a->cliente(10, QStringLiteral("Alfa srl"), QStringLiteral("NORD"));
    m_a->cliente(30, QStringLiteral("Gamma snc"));
    // Branches hang on the id that cliente returned, not on the customer's code 10.
    m_a->sede(alfa, 1, QStringLiteral("Via Roma 1"), QStringLiteral("20100"), QStringLiteral("Milano"),
              QStringLiteral("MI"), QStringLiteral("02 1234"));
    m_a->sede(alfa, 2, QStringLiteral("Via Po 2"), QString(), QStringLiteral("Torino"), QStringLiteral("TO"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(f->Visualizza(), 4);
    QVERIFY(!controllo<QLineEdit>("txtGruppo")->isEnabled());
    if (!gruppo.isEmpty()) {
        auto *chk = controllo<QCheckBox>("chkGruppo");
        // A check box answers to clicks on its indicator and text, not on its whole width, so the
        // click is aimed 6 pixels from the left edge, at mid height, where the indicator is.
        QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
        QVERIFY(chk->isChecked());
        QVERIFY(controllo<QLineEdit>("txtGruppo")->isEnabled());
        controllo<QLineEdit>("txtGruppo")->setText(gruppo);
    }
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // The PDF, and beside it the export table.
    const QStringList file = cMotoreStampa::FileProva().filter(QStringLiteral(".pdf"));
    QCOMPARE(file.size(), 1);
    QCOMPARE(cMotoreStampa::FileProva().size(), 2);
    const QString testo = ParolePdf::Testo(file.constFirst());
    for (const QString &t : presenti)
        QVERIFY2(testo.contains(t), qPrintable(t + QStringLiteral(" manca in:\n") + testo));
    for (const QString &t : assenti)
        QVERIFY2(!testo.contains(t), qPrintable(t));
}

// Two ways of not printing: no groups in the table, and a window opened as a lookup over another
// one.
void TestFrmGruppi::stampaRifiutataInRicerca()
{
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    // Nothing to print.
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun gruppo da stampare!")});
    // The print card may be left open by the refusal or not; if it is, it is cancelled, so that
    // the test goes on from the list.
    if (f->Visualizza() == 4)
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    QCOMPARE(f->Visualizza(), 3);
    QVERIFY(RegistroFinestreCaricate::Caricata(m_f->finestra()));

    // Opened over another window (a lookup), the window does not print.
    QWidget altra;
    // A second registered window is enough to make the program treat this one as a lookup.
    RegistroFinestreCaricate::Carica(&altra);
    m_a->messaggi.azzera();
    m_f->comando(QStringLiteral("#CMD:Ordine1"));
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    // The sorting command sent just before has left no message, so it is still allowed in a lookup
    // and printing alone is refused.
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("NON è possibile eseguire la stampa in fase di Ricerca Gruppi (F4).")});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Organizzazione clienti"));
    QCOMPARE(f->Visualizza(), 3);
    // Taken off the registry while altra still exists, since the registry was given its address.
    RegistroFinestreCaricate::Scarica(&altra);
}

void TestFrmGruppi::elencoF4()
{
    // Stored out of order, SUD before NORD, so that the sorted list below cannot come from the
    // order of insertion.
    m_a->gruppo(QStringLiteral("SUD"), QStringLiteral("Clienti del sud"));
    m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    // A second window beside the one init has already built, hence the shared setting; both report
    // to the same messages.
    FinestraDiProva<frmGruppiF4> elenco(&m_a->messaggi, FinestraDiProva<frmGruppiF4>::Ambiente::Condiviso);
    elenco.apri();
    QCOMPARE(elenco->windowTitle(), QStringLiteral("Gruppi clienti"));
    // Code and description, the order of the codes.
    QCOMPARE(elenco.righe(QStringLiteral("dbgElenco"), {0, 1}),
             (QStringList{QStringLiteral("NORD|Clienti del nord"), QStringLiteral("SUD|Clienti del sud")}));
    QCOMPARE(elenco.messaggiAvvio(), QStringList());
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

PROVA_MAIN(TestFrmGruppi)
} // namespace tst_frmgruppi

#include "tst_frmgruppi.moc"
