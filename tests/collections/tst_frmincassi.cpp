// The collections register offscreen over a real company, driven by its
// controls' names and its frame: the card of a collection (customer,
// document, every collection of the document, the balance after the typed
// amount), the amount's limits by the document's sign and the warning past
// the balance, the box deciding the item on save, the delete with the item
// set in its own transaction, failures told with their cause, Aggiungi
// handing over to the quick collection window, the side pane, and the
// collection notice e-mail with its refusals.
#include "support/AziendaIncassi.h"
#include "support/FinestraDiProva.h"

#include "collections/ArchivioIncassi.h"
#include "collections/frmIncassi.h"
#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/ServiziFatturazione.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace tst_frmincassi {

namespace {

// The instant that init() installs as the clock, so what the tests see does not depend on the day
// they run.
const QDateTime Adesso(QDate(2024, 3, 20), QTime(10, 30));
const QString Titolo = QStringLiteral("Incassi");
// Message texts are compared whole, so the line ending is part of what is expected: a bare line
// feed would fail.
const QString ACapo = QStringLiteral("\r\n");

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each row of a
// _data function, so every case gets its own company and a window that is not yet open. A test
// first writes its documents and collections, then opens the window so that the list loads them,
// queues the answers to the coming questions, gives a command and compares messages, stored rows
// and the frame's view. The helpers under the plain private section are not slots, so they are not
// run as tests.
class TestFrmIncassi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scheda();
    void avviso_data();
    void avviso();
    void salva_data();
    void salva();
    void elimina_data();
    void elimina();
    void scritturaFallita_data();
    void scritturaFallita();
    void aggiungi();
    void pannello_data();
    void pannello();
    void email_data();
    void email();
    void emailRifiutata_data();
    void emailRifiutata();
    void emailNonInviata();

private:
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    QLabel *etichetta(int n) const { return m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n)); }
    // The pane is read from the session value where the form leaves its HTML, not from a widget,
    // so the tests check the markup itself.
    QString pannelloHtml() const { return mDittaInLinea::ValoriSessione(frmIncassi::ChiaveHtml).toString(); }
    // Opens the window only if the test has not done so already, then the card of the given
    // collection. The messages are cleared last, so a test that compares the list of texts sees
    // only what its own steps raised after the card was open.
    void apri(qint32 idIncasso)
    {
        if (!m_f->finestra())
            m_f->apri();
        m_f->apriRecord(idIncasso);
        m_a->messaggi.azzera();
    }
    // An overload of the test slot of the same name. It changes customer 7, the one init()
    // creates; an UPDATE that matches no row changes nothing and raises no error, so the customer
    // must exist first.
    void email(const QString &indirizzo) const
    {
        m_a->connessione()->Esegui(QStringLiteral("UPDATE Rubrica SET Email = ? WHERE Codice = 7"), {indirizzo});
    }

    // Declared before m_f, which is built on a pointer to this object's messages: the company has
    // to outlive the window.
    std::unique_ptr<AziendaIncassi> m_a;
    std::unique_ptr<FinestraDiProva<frmIncassi>> m_f;
    // Filled by the mail handler that init() installs. An empty list after the command means that
    // no message was handed over.
    QList<ServiziFatturazione::MessaggioEMail> m_inviate;
};

void TestFrmIncassi::init()
{
    // The clock is fixed before the company and the window are built, so both start at the same
    // known instant.
    Orologio::Imposta([] { return Adesso; });
    m_a = std::make_unique<AziendaIncassi>();
    m_a->copiaPagine({QStringLiteral("mnuIncassi.HTM")});
    // The "&" in the name is deliberate: labels and list must show it as typed, while the pane's
    // HTML must carry it as "&amp;".
    m_a->cliente(7, QStringLiteral("Rossi & C."));
    m_inviate.clear();
    // Messages end up in m_inviate instead of a mail client. The handler captures this test
    // object, and cleanup() takes it out again through Ripristina().
    ServiziFatturazione::Attivi().EMail = [this](const ServiziFatturazione::MessaggioEMail &m) { m_inviate << m; };
    m_f = std::make_unique<FinestraDiProva<frmIncassi>>(&m_a->messaggi);
}

void TestFrmIncassi::cleanup()
{
    // The window goes first because it works on the company's data and messages; the other way
    // round it would be left with a dangling pointer.
    m_f.reset();
    m_a.reset();
    ServiziFatturazione::Ripristina();
    Orologio::Imposta({});
}

// The card of a collection: customer ("&" as typed), document, one line per
// collection of the document, and the balance once the typed amount is in.
void TestFrmIncassi::scheda()
{
    // The balance is worked out from these figures: 100,00 less 70,00 leaves 30,00, expected in
    // red, and 100,00 typed later brings it to 0,00, expected in black.
    const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), QStringLiteral("100,00"));
    const qint32 id = m_a->incasso(doc, QDate(2020, 2, 10), QStringLiteral("70,00"), 1, QStringLiteral("Acconto"),
                                   QStringLiteral("100"));
    m_f->apri();
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
    QCOMPARE(m_f->finestra()->windowTitle(), Titolo);
    QCOMPARE(controllo<QWidget>("corInput0")->windowTitle(), QStringLiteral("Incasso"));
    // The list: Id, then the date, the customer and the note.
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco"), {1, 2}), QStringList{"Rossi & C.|Acconto"});
    apri(id);
    QCOMPARE(etichetta(1)->text(), QStringLiteral("Cliente: 7 - Rossi & C."));
    QCOMPARE(etichetta(2)->text(), QStringLiteral("Documento n. 12 del 15/01/2020 di Euro 100,00"));
    // Each collection's line ends with its own line feed, so even a single one leaves a trailing
    // "\n" in the label.
    QCOMPARE(etichetta(0)->text(), QStringLiteral("10/02/2020 - Acconto di Euro 70,00\n"));
    QCOMPARE(etichetta(9)->text(), QStringLiteral("Saldo: Euro 30,00"));
    QVERIFY(etichetta(9)->styleSheet().contains(QStringLiteral("#FF0000")));
    QCOMPARE(controllo<QLineEdit>("txtData")->text(), QStringLiteral("10/02/2020"));
    QCOMPARE(controllo<QComboBox>("cmbTipo")->currentText(), QStringLiteral("Contanti"));
    QCOMPARE(controllo<QLineEdit>("txtNote")->text(), QStringLiteral("Acconto"));
    QCOMPARE(controllo<QLineEdit>("txtConto")->text(), QStringLiteral("100"));
    QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), QStringLiteral("70,00"));
    QVERIFY(!controllo<QCheckBox>("chkPartita")->isChecked());

    // Leaving the amount shows the balance the save would leave.
    controllo<QLineEdit>("txtImporto")->setText(QStringLiteral("100,00"));
    // Setting the text from code moves no focus, so the check made on leaving the field is called
    // directly. The typed 100,00 takes the place of the stored 70,00; adding the two would give a
    // balance of -70,00 instead of 0,00.
    m_f->frame()->ValidaAllUscita(4);
    QCOMPARE(etichetta(9)->text(), QStringLiteral("Saldo: Euro 0,00"));
    QVERIFY(etichetta(9)->styleSheet().contains(QStringLiteral("#000000")));
    // An emptied note gets the default, with the type's phrase.
    controllo<QLineEdit>("txtNote")->clear();
    controllo<QLineEdit>("txtNote")->setFocus();
    // The phrase "in contanti" comes from the card's type, number and date from its document. The
    // default appears as the emptied field takes the focus, before anything is saved.
    QCOMPARE(controllo<QLineEdit>("txtNote")->text(), QStringLiteral("Incasso fatt. n. 12 del 15/01/2020 in contanti"));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

// The total is given without sign and the sign separately, while the collections carry their own:
// a credit note of 50,00 counts as -50,00 and is collected with negative amounts.
void TestFrmIncassi::avviso_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<QString>("totale");
    QTest::addColumn<QString>("altro"); // another collection, "" none
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QStringList>("messaggi");
    const QString superiore = QStringLiteral("L'importo inserito è superiore all'importo del documento!") + ACapo +
                              QStringLiteral("Vuoi continuare?");
    const QString inferiore = QStringLiteral("L'importo inserito è inferiore all'importo del documento!") + ACapo +
                              QStringLiteral("Vuoi continuare?");
    // Reaching the total exactly is allowed: 40,00 + 60,00 = 100,00 raises nothing, while one cent
    // more, 100,01, asks in the next row.
    QTest::newRow("fattura entro il saldo") << 1 << "100,00"
                                            << "40,00"
                                            << "60,00" << QStringList();
    QTest::newRow("fattura oltre il saldo") << 1 << "100,00"
                                            << "40,00"
                                            << "60,01" << QStringList{superiore};
    QTest::newRow("fattura: niente sotto zero") << 1 << "100,00"
                                                << ""
                                                << "-1,00" << QStringList{"Importo non può essere inferiore a 0,00!"};
    // The same edge on the negative side: -20,00 - 30,00 = -50,00 passes, while -20,00 - 40,00 =
    // -60,00 goes below the document and asks with the "inferiore" text.
    QTest::newRow("nota di credito entro il saldo") << -1 << "50,00"
                                                    << "-20,00"
                                                    << "-30,00" << QStringList();
    QTest::newRow("nota di credito oltre il saldo") << -1 << "50,00"
                                                    << "-20,00"
                                                    << "-40,00" << QStringList{inferiore};
    // The limit mirrors that of an invoice: a credit note takes no amount above zero. This is a
    // plain refusal, not a question.
    QTest::newRow("nota di credito: niente sopra zero")
        << -1 << "50,00"
        << ""
        << "1,00" << QStringList{"Importo non può essere superiore a 0,00!"};
    // The other collection alone, -60,00, is already past -50,00, so even a zero amount asks. The
    // text expected here is the "superiore" one, although the document is a credit note.
    QTest::newRow("nota di credito già oltre, importo zero") << -1 << "50,00"
                                                             << "-60,00"
                                                             << "0,00" << QStringList{superiore};
    // With a total of zero the sign sets no limit, so -5,00 is saved without a word.
    QTest::newRow("documento a zero: nessun limite, nessun avviso") << 1 << "0,00"
                                                                    << ""
                                                                    << "-5,00" << QStringList();
}

// The amount's limits follow the document's sign, and going past its
// amount asks (No keeps the card, nothing written).
void TestFrmIncassi::avviso()
{
    QFETCH(int, segno);
    QFETCH(QString, totale);
    QFETCH(QString, altro);
    QFETCH(QString, importo);
    QFETCH(QStringList, messaggi);
    const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), totale, segno);
    if (!altro.isEmpty())
        m_a->incasso(doc, QDate(2020, 2, 1), altro, 0, QStringLiteral("Primo"));
    // The stored 10,00 must not count beside the typed amount: in the first row 40,00 + 10,00 +
    // 60,00 would be 110,00 and would ask, while the right sum is 100,00.
    const qint32 id = m_a->incasso(doc, QDate(2020, 2, 10), segno > 0 ? "10,00" : "-10,00", 0, QStringLiteral("Nota"));
    // Taken before the card is opened, to be compared after a refused save.
    const QStringList prima = m_a->incassi(doc);
    apri(id);
    controllo<QLineEdit>("txtImporto")->setText(importo);
    // No is queued for every row, also for those that must not ask; there the empty list of
    // messages proves that the question never came up.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    // Only the question about the balance starts with "L'importo"; the limit messages start with
    // "Importo" and are not held to this style and title.
    if (!messaggi.isEmpty() && messaggi.first().startsWith(QLatin1String("L'importo"))) {
        QCOMPARE(m_a->messaggi.ultima().stile, 292);
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Avvertenza"));
    }
    // A save that goes through returns to the list. Any message, refusal or question answered No,
    // leaves the card open.
    QCOMPARE(m_f->frame()->Visualizza(), messaggi.isEmpty() ? tqFrame::Vista::Elenco : tqFrame::Vista::SchedaInput);
    if (!messaggi.isEmpty())
        QCOMPARE(m_a->incassi(doc), prima);
    else
        QVERIFY(m_a->incassi(doc).join(QLatin1Char(' ')).contains(AziendaIncassi::euro(importo).formatta()));
}

// "casella" is the state the box is given before saving, "chiusa" the state expected on the
// document afterwards.
void TestFrmIncassi::salva_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("casella");
    QTest::addColumn<bool>("chiusa");
    // 50,00 of 100,00 leaves 50,00 to collect, and the ticked box closes the item all the same.
    QTest::newRow("la casella chiude con un saldo") << "50,00" << 4 << true << true;
    // 100,00 covers the whole document, and the unticked box reopens it all the same.
    QTest::newRow("la casella riapre a zero") << "100,00" << 2 << false << false;
}

// The box decides the item on save, whatever the balance.
void TestFrmIncassi::salva()
{
    QFETCH(QString, importo);
    QFETCH(int, tipo);
    QFETCH(bool, casella);
    QFETCH(bool, chiusa);
    // The document starts in the state opposite to the one wanted, so the test passes only if the
    // save really writes the item. The box is also checked as loaded, before it is changed.
    const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), QStringLiteral("100,00"), 1, !casella);
    const qint32 id = m_a->incasso(doc, QDate(2020, 2, 10), QStringLiteral("70,00"), 1, QStringLiteral("Acconto"));
    apri(id);
    QCOMPARE(controllo<QCheckBox>("chkPartita")->isChecked(), !casella);
    // Every field is given a value different from the stored one, so a field the save left out
    // would show its old value in the row compared below.
    controllo<QLineEdit>("txtData")->setText(QStringLiteral("11/02/2020"));
    controllo<QComboBox>("cmbTipo")->setCurrentIndex(tipo);
    controllo<QLineEdit>("txtNote")->setText(QStringLiteral("Rata"));
    controllo<QLineEdit>("txtConto")->setText(QStringLiteral("200"));
    controllo<QLineEdit>("txtImporto")->setText(importo);
    controllo<QCheckBox>("chkPartita")->setChecked(casella);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // The row reads date, type, note, account and amount. One single entry also shows that the
    // save changed the collection and did not add a second one.
    QCOMPARE(m_a->incassi(doc),
             QStringList{
                 QStringLiteral("11/02/2020|%1|Rata|200|%2").arg(tipo).arg(AziendaIncassi::euro(importo).formatta())});
    QCOMPARE(m_a->chiusa(doc), chiusa);
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::Elenco);
}

// On a delete there is no box to decide: the item follows what the remaining collections leave on
// the document. Apart from the refused delete, each row starts from the state opposite to the one
// expected.
void TestFrmIncassi::elimina_data()
{
    QTest::addColumn<QString>("totale");
    QTest::addColumn<QStringList>("importi"); // the document's collections; the last one is deleted
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("chiusaPrima");
    QTest::addColumn<bool>("chiusaDopo");
    // Without the 70,00 only 30,00 of 100,00 is collected, so the closed item has to open again.
    QTest::newRow("resta un saldo: riapre")
        << "100,00" << QStringList{"30,00", "70,00"} << int(tqSistema::vbYes) << true << false;
    // 100,00 + 20,00 is past the total; without the 20,00 the rest is exactly 100,00 and the open
    // item closes.
    QTest::newRow("il resto pareggia: chiude")
        << "100,00" << QStringList{"100,00", "20,00"} << int(tqSistema::vbYes) << false << true;
    // Nothing is left to collect: closed, as the open-items window leaves it.
    QTest::newRow("documento a zero: resta chiusa")
        << "0,00" << QStringList{"0,00"} << int(tqSistema::vbYes) << false << true;
    QTest::newRow("no: nulla cambia") << "100,00" << QStringList{"30,00", "70,00"} << int(tqSistema::vbNo) << true
                                      << true;
}

void TestFrmIncassi::elimina()
{
    QFETCH(QString, totale);
    QFETCH(QStringList, importi);
    QFETCH(int, risposta);
    QFETCH(bool, chiusaPrima);
    QFETCH(bool, chiusaDopo);
    const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), totale, 1, chiusaPrima);
    qint32 id = 0;
    // After the loop id holds the last collection inserted, the one the test deletes; its note
    // carries its number, so the confirmation can be traced to it.
    for (int k = 0; k < importi.size(); ++k)
        id = m_a->incasso(doc, QDate(2020, 2, 1 + k), importi.at(k), 0, QStringLiteral("Rata %1").arg(k + 1));
    m_f->apri();
    // The command works on the list's current row, with no card open, so the frame has to stand on
    // the collection first.
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({quint8(risposta)});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    // The question names the collection by note and amount: "Rata 2" and 70,00 in the first row of
    // data.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Confermi l'eliminazione di Rata %1 di Euro %2?")
                                                    .arg(importi.size())
                                                    .arg(AziendaIncassi::euro(importi.last()).formatta())});
    QCOMPARE(m_a->messaggi.ultima().stile, 292);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QCOMPARE(m_a->incassi(doc).size(), risposta == tqSistema::vbYes ? importi.size() - 1 : importi.size());
    QCOMPARE(m_a->chiusa(doc), chiusaDopo);
    // Positioning doubles as the check on the list: it must fail once the row is deleted and
    // succeed after a No.
    QCOMPARE(m_f->frame()->PosizionaRecord(id), risposta != tqSistema::vbYes);
}

void TestFrmIncassi::scritturaFallita_data()
{
    QTest::addColumn<bool>("eliminazione");
    QTest::newRow("salvataggio") << false;
    QTest::newRow("eliminazione") << true;
}

// A save or delete the database refuses is told with its cause; nothing is
// written and the card (or the row) stays.
void TestFrmIncassi::scritturaFallita()
{
    QFETCH(bool, eliminazione);
    const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), QStringLiteral("100,00"), 1, true);
    const qint32 id = m_a->incasso(doc, QDate(2020, 2, 10), QStringLiteral("100,00"), 0, QStringLiteral("Saldo"));
    // The trigger makes any update of the documents table fail while the collections table stays
    // writable, so a change to the collection cannot survive unless it is undone together with the
    // item. It is created after the rows are in place, so preparing them does not set it off.
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON FattureEmesse "
                                              "BEGIN SELECT RAISE(ABORT, 'archivio guasto'); END"));
    // Deleting raises two messages, the confirmation and then the failure. Saving raises only the
    // failure, because 90,00 of 100,00 is within the document and asks nothing.
    if (eliminazione) {
        m_f->apri();
        QVERIFY(m_f->frame()->PosizionaRecord(id));
        m_a->messaggi.rispondi({tqSistema::vbYes});
        m_f->comando(QStringLiteral("#CMD:Elimina"));
        QCOMPARE(m_a->messaggi.conteggio(), 2);
    } else {
        apri(id);
        controllo<QLineEdit>("txtImporto")->setText(QStringLiteral("90,00"));
        m_f->ok();
        QCOMPARE(m_a->messaggi.conteggio(), 1);
        QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
        // The typed amount is still on the card after the failure, so the user does not have to
        // enter it again.
        QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), QStringLiteral("90,00"));
    }
    QVERIFY2(m_a->messaggi.ultima().testo.contains(QStringLiteral("archivio guasto")),
             qPrintable(m_a->messaggi.ultima().testo));
    // The stored row still shows the old 100,00, and the item is still closed. The empty place
    // between the bars is the account, which was never given.
    QCOMPARE(m_a->incassi(doc), QStringList{"10/02/2020|0|Saldo||100,00"});
    QVERIFY(m_a->chiusa(doc));
    QVERIFY(m_f->frame()->PosizionaRecord(id));
}

// Aggiungi opens the quick collection window and closes the register.
void TestFrmIncassi::aggiungi()
{
    QStringList eseguiti;
    const tqComandi::Esecutore prima =
        tqComandi::ImpostaEsecutore([&eseguiti](const QString &chiave, quint8) { eseguiti << chiave; });
    m_f->apri();
    // Closing may delete the window, and a QPointer then becomes null where a plain pointer would
    // dangle.
    QPointer<frmIncassi> w = m_f->finestra();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    // The close may complete only when events are processed, hence the wait; a window that is
    // deleted and one that is just hidden both count as closed.
    QVERIFY(QTest::qWaitFor([&w] { return !w || !w->isVisible(); }));
    tqComandi::ImpostaEsecutore(prima);
    QCOMPARE(eseguiti, QStringList{QStringLiteral("IncassoBollettini")});
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

// The two long addresses differ by one character and mark the edge: 34 characters stay on one
// line, while from 35 the address breaks before the "@".
void TestFrmIncassi::pannello_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QString>("collegamento");
    QTest::newRow("34 caratteri: una riga") << "mario.rossi.studio@esempio-mail.it"
                                            << "Invia E-MAIL a<BR>mario.rossi.studio@esempio-mail.it";
    QTest::newRow("35 caratteri: a capo prima di @") << "mario.rossi.studio@esempio-mail.com"
                                                     << "Invia E-MAIL a<BR>mario.rossi.studio<BR>@esempio-mail.com";
    QTest::newRow("senza indirizzo") << ""
                                     << "Indirizzo E-Mail destinatario non disponibile in Rubrica";
}

// The pane: the list's customer and note (escaped), and on the list the
// link to the e-mail notice; on a card only the summary; while a search is
// typed, nothing.
void TestFrmIncassi::pannello()
{
    QFETCH(QString, indirizzo);
    QFETCH(QString, collegamento);
    email(indirizzo);
    // An empty list: no summary, no address.
    m_f->apri();
    // Customer 7 may already have an address here, yet the pane reports none: the address comes
    // from the current row's customer, and an empty list has no row.
    QVERIFY(!pannelloHtml().contains(QStringLiteral("<b>")));
    QVERIFY(pannelloHtml().contains(QStringLiteral("Indirizzo E-Mail destinatario non disponibile in Rubrica")));
    // The window is closed before the rows are added and then opened again, so that the list loads
    // them.
    m_f->chiudi();

    const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), QStringLiteral("100,00"));
    // The angle brackets in the note would be read as a tag if they reached the pane unescaped.
    const qint32 id = m_a->incasso(doc, QDate(2020, 2, 10), QStringLiteral("70,00"), 0, QStringLiteral("Rata <1>"));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    const QString riepilogo = QStringLiteral("<b>Rossi &amp; C.</b><br>Rata &lt;1&gt;");
    QVERIFY2(pannelloHtml().contains(riepilogo), qPrintable(pannelloHtml()));
    QVERIFY2(pannelloHtml().contains(collegamento), qPrintable(pannelloHtml()));
    // This holds for the row without an address too: the pane keeps the command there, and giving
    // it leads to the refusal tested in emailRifiutata().
    QVERIFY(pannelloHtml().contains(QStringLiteral("EventoVB('#Cmd:InviaEMail','')")));

    m_f->apriRecord(id);
    QVERIFY(pannelloHtml().contains(riepilogo));
    QVERIFY(!pannelloHtml().contains(QStringLiteral("InviaEMail")));
    // Leaving the card without saving must bring the list's version of the pane back, link
    // included.
    m_f->annulla();
    QVERIFY(pannelloHtml().contains(collegamento));

    m_f->comando(QStringLiteral("#CMD:RicercaFocus"));
    QCOMPARE(pannelloHtml(), QString());
    m_f->comando(QStringLiteral("#CMD:RicercaBlur"));
    QVERIFY(pannelloHtml().contains(riepilogo));
}

// The bodies are compared character by character, so spaces, blank lines and "\r\n" all count. The
// wording "in acconto" or "a saldo" goes with the item being open or closed, not with the balance.
void TestFrmIncassi::email_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("oggetto");
    QTest::addColumn<QString>("corpo");
    // 100,00 less 70,00 gives the debit of 30,00. The signature follows the list of documents
    // after a blank line.
    QTest::newRow("a debito, un documento aperto, con firma")
        << "debito"
        << "Registrazione Incasso Fattura n. 12 del 15/01/2020"
        << "Gentile Cliente,\r\n\r\nLe comunichiamo che abbiamo contabilizzato l'incasso (in contanti) di Euro "
           "70,00\r\nin acconto della Fattura n. 12 del 15/01/2020 di Euro 100,00.\r\n\r\nLe comunichiamo che, alla "
           "data odierna, ci risulta un importo a Suo debito di Euro 30,00\r\na fronte del seguente "
           "documento:\r\nFatt. n. 12 del 15/01/2020 di Euro 100,00 (Incassato Euro 70,00)\r\n\r\nStudio "
           "Rossi\r\nVia Roma 1";
    // Type 0 adds no phrase in brackets after "l'incasso", unlike types 1 and 4 in the other rows.
    QTest::newRow("saldato, senza firma")
        << "saldato"
        << "Registrazione Incasso Fattura n. 12 del 15/01/2020"
        << "Gentile Cliente,\r\n\r\nLe comunichiamo che abbiamo contabilizzato l'incasso di Euro 100,00\r\na saldo "
           "della Fattura n. 12 del 15/01/2020 di Euro 100,00.\r\n\r\nAlla data odierna, non ci risultano fatture da "
           "saldare. Grazie.\r\n";
    // The credit is the sum over all the customer's documents: 100,00 - 120,00 = -20,00 on number
    // 12, +40,00 on number 13, and -50,00 + 10,00 = -40,00 on the credit note, in all -20,00.
    // Number 12 is closed, so it counts in the sum but is not listed. The list shows the credit
    // note's total without its sign.
    QTest::newRow("a credito, nota di credito, più documenti aperti")
        << "credito"
        << "Registrazione Incasso Nota di credito n. 3 del 01/03/2020"
        << "Gentile Cliente,\r\n\r\nLe comunichiamo che abbiamo contabilizzato l'incasso (con bonifico) di Euro "
           "-10,00\r\nin acconto della Nota di credito n. 3 del 01/03/2020 di Euro -50,00.\r\n\r\nLe comunichiamo "
           "che, alla data odierna, ci risulta un importo a Suo credito di Euro -20,00\r\na fronte dei seguenti "
           "documenti:\r\nFatt. n. 13 del 10/02/2020 di Euro 40,00\r\nNota Cred. n. 3 del 01/03/2020 di Euro 50,00 "
           "(Incassato Euro -10,00)\r\n";
    // The closed invoice still lacks 20,00: the sum reports it as a debit, but the list names open
    // documents only and stays empty below its heading.
    QTest::newRow("a debito senza documenti aperti")
        << "oltre"
        << "Registrazione Incasso Fattura n. 12 del 15/01/2020"
        << "Gentile Cliente,\r\n\r\nLe comunichiamo che abbiamo contabilizzato l'incasso di Euro 80,00\r\na saldo "
           "della Fattura n. 12 del 15/01/2020 di Euro 100,00.\r\n\r\nLe comunichiamo che, alla data odierna, ci "
           "risulta un importo a Suo debito di Euro 20,00\r\na fronte del seguente documento:\r\n";
}

// The notice's subject and body, exact, handed over to be confirmed in the
// mail client, without attachment.
void TestFrmIncassi::email()
{
    QFETCH(QString, caso);
    QFETCH(QString, oggetto);
    QFETCH(QString, corpo);
    email(QStringLiteral("rossi@esempio.it"));
    // Removes any signature the company starts with, so only the case that inserts one has it in
    // the body.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM DatiStudio"));
    qint32 id = 0;
    if (caso == QLatin1String("debito")) {
        m_a->InserisciRiga(QStringLiteral("DatiStudio"),
                           {{QStringLiteral("FirmaEMail"), QStringLiteral("Studio Rossi\r\nVia Roma 1")}});
        const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), QStringLiteral("100,00"));
        id = m_a->incasso(doc, QDate(2020, 2, 10), QStringLiteral("70,00"), 1, QStringLiteral("Acconto"));
    } else if (caso == QLatin1String("saldato")) {
        const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), QStringLiteral("100,00"), 1, true);
        id = m_a->incasso(doc, QDate(2020, 2, 10), QStringLiteral("100,00"), 0, QStringLiteral("Saldo"));
    } else if (caso == QLatin1String("credito")) {
        const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), QStringLiteral("100,00"), 1, true);
        // Collecting 120,00 on a document of 100,00 leaves the customer 20,00 in credit, which the
        // notice has to carry into its total.
        m_a->incasso(doc, QDate(2020, 2, 1), QStringLiteral("120,00"));
        m_a->documento(7, 13, QDate(2020, 2, 10), QStringLiteral("40,00"));
        const qint32 nota = m_a->documento(7, 3, QDate(2020, 3, 1), QStringLiteral("50,00"), -1);
        id = m_a->incasso(nota, QDate(2020, 3, 2), QStringLiteral("-10,00"), 4);
    } else {
        const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), QStringLiteral("100,00"), 1, true);
        id = m_a->incasso(doc, QDate(2020, 2, 1), QStringLiteral("80,00"));
    }
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:InviaEMail"));
    QCOMPARE(
        m_a->messaggi.testi(),
        QStringList{QStringLiteral("Stai per inviare una E-Mail all'indirizzo rossi@esempio.it\r\nVuoi continuare?")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QCOMPARE(m_inviate.size(), 1);
    // The reference points into m_inviate, so the list must not change while the checks below use
    // it.
    const ServiziFatturazione::MessaggioEMail &m = m_inviate.first();
    QCOMPARE(m.cEmailDestinatario, QStringLiteral("rossi@esempio.it"));
    QCOMPARE(m.cEmailOggetto, oggetto);
    QCOMPARE(m.cEmailMessaggio, corpo);
    QCOMPARE(m.cEmailFileAllegato, QString());
    QCOMPARE(m.cEmailCCn, QString());
    QVERIFY(m.lConfermaInvio);
}

// The rows differ in where the command is given, in the address and in the answer. The last one is
// not refused: a certified address only gets a longer question, and on Yes the message goes out.
void TestFrmIncassi::emailRifiutata_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<int>("stile");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<bool>("inviata");
    const QString pec = QStringLiteral("Stai per inviare una E-Mail all'indirizzo rossi@Pec.esempio.it\r\nATTENZIONE!"
                                       "\r\nSi sta inviando ad un indirizzo di Posta Certificata.\r\nVerificare se il "
                                       "destinatario consente la ricezione.\r\nVuoi continuare?");
    QTest::newRow("sulla scheda") << "scheda"
                                  << "rossi@esempio.it" << QStringList{"Operazione non consentita in questo contesto!"}
                                  << 48 << "Avvertimento" << false;
    QTest::newRow("elenco vuoto") << "vuoto"
                                  << "rossi@esempio.it"
                                  << QStringList{"Nessun incasso da inviare o incasso non selezionato!"} << 16
                                  << "Incassi" << false;
    QTest::newRow("senza indirizzo") << "elenco"
                                     << "" << QStringList{"Indirizzo E-Mail destinatario non disponibile in Rubrica!"}
                                     << 48 << "Avvertimento" << false;
    QTest::newRow("risposta no") << "no"
                                 << "rossi@esempio.it"
                                 << QStringList{"Stai per inviare una E-Mail all'indirizzo rossi@esempio.it\r\nVuoi "
                                                "continuare?"}
                                 << 36 << "Incassi" << false;
    // The capital letter in "Pec" is deliberate: the address must be recognised as certified even
    // when it is not written in lower case.
    QTest::newRow("posta certificata") << "elenco"
                                       << "rossi@Pec.esempio.it" << QStringList{pec} << 36 << "Incassi" << true;
}

void TestFrmIncassi::emailRifiutata()
{
    QFETCH(QString, caso);
    QFETCH(QString, indirizzo);
    QFETCH(QStringList, messaggi);
    QFETCH(int, stile);
    QFETCH(QString, titolo);
    QFETCH(bool, inviata);
    email(indirizzo);
    qint32 id = 0;
    // Without a document and a collection the list stays empty, and id stays 0 unused.
    if (caso != QLatin1String("vuoto")) {
        const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), QStringLiteral("100,00"));
        id = m_a->incasso(doc, QDate(2020, 2, 10), QStringLiteral("70,00"));
    }
    // No row is chosen explicitly here: with a single collection, the command relies on the list's
    // current row.
    m_f->apri();
    if (caso == QLatin1String("scheda"))
        apri(id);
    // Yes is queued in every case but "no", so when nothing is sent the reason is the refusal
    // itself and not a missing consent.
    m_a->messaggi.rispondi({caso == QLatin1String("no") ? tqSistema::vbNo : tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:InviaEMail"));
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    QCOMPARE(m_a->messaggi.ultima().stile, stile);
    QCOMPARE(m_a->messaggi.ultima().titolo, titolo);
    QCOMPARE(m_inviate.size(), inviata ? 1 : 0);
}

// A message that does not leave is told with its reason.
void TestFrmIncassi::emailNonInviata()
{
    // Takes the place of the recorder installed by init(), and cleanup() removes it like the
    // other. It reports a failed sending together with a reason, which the window must pass on to
    // the user.
    ServiziFatturazione::Attivi().EMail = [](const ServiziFatturazione::MessaggioEMail &) {
        return PostaElettronica::Esito::Con(PostaElettronica::EsitoInvio::Fallito,
                                            QStringLiteral("Server di posta assente."));
    };
    email(QStringLiteral("rossi@esempio.it"));
    const qint32 doc = m_a->documento(7, 12, QDate(2020, 1, 15), QStringLiteral("100,00"));
    const qint32 id = m_a->incasso(doc, QDate(2020, 2, 10), QStringLiteral("70,00"));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:InviaEMail"));
    // The outer brackets around the list are needed: the preprocessor does not treat braces as
    // grouping, so the comma between the two texts would split the macro's argument.
    QCOMPARE(
        m_a->messaggi.testi(),
        (QStringList{QStringLiteral("Stai per inviare una E-Mail all'indirizzo rossi@esempio.it\r\nVuoi continuare?"),
                     QStringLiteral("Invio E-Mail non riuscito:\r\nServer di posta assente.")}));
    // The last message is the failure, since the confirmation came before it; the failure keeps
    // the window's own title.
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
}

// Stands inside the namespace so that the class can be named without a prefix. The moc output is
// included below because a class with Q_OBJECT defined in a source file needs its generated code
// in the same unit.
PROVA_MAIN(TestFrmIncassi)
} // namespace tst_frmincassi

#include "tst_frmincassi.moc"
