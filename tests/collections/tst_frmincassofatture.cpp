// The open-items window offscreen over a real company, driven by its
// controls' names and its frame: the list of open (or closed) items, each
// amount with its document's sign, a
// document's collections with its amounts, a collection added, changed and
// deleted through the inner card with the item's state written with it, the
// warnings and questions on the way, the note the user types over the
// proposed one, a collection by credit note left alone,
// a write refused with its cause, the side pane and the receipt's print.
#include "support/AziendaIncassi.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "collections/ArchivioIncassi.h"
#include "collections/PresentazioneIncassi.h"
#include "collections/RegistraIncassi.h"
#include "collections/frmIncassoFatture.h"
#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "database/mDittaInLinea.h"
#include "framework/TQInternalButton.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace tst_frmincassofatture {

namespace {

// The day a new collection proposes, 20/03/2024, comes from this clock.
const QDateTime Adesso(QDate(2024, 3, 20), QTime(10, 30));

} // namespace

// Most tests follow one path: documents and collections are put in the archive, apri brings the
// window to a document, a button opens the inner card and ok() confirms it. The result is then
// read both from the archive and from the grid, so a screen that disagrees with the stored data is
// caught. init and cleanup give each data row its own company and window.
class TestFrmIncassoFatture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void elenco();
    void segnoInElenco();
    void documento_data();
    void documento();
    void aggiungi_data();
    void aggiungi();
    void modifica_data();
    void modifica();
    void notaDigitata_data();
    void notaDigitata();
    void notaDiCredito5();
    void elimina_data();
    void elimina();
    void scritturaRifiutata();
    void pannello();
    void nessunDocumento();
    void stampa();

private:
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    QString etichetta(int n) const { return m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n))->text(); }
    // The side pane is read from the session value where its HTML is placed, not from a control.
    QString pannelloHtml() const
    {
        return mDittaInLinea::ValoriSessione(QStringLiteral("HtmlSaldoCliente")).toString();
    }
    // Buttons of the inner card as the tests use them: 0 adds, 1 changes, 2 deletes.
    QPushButton *pulsante(int n) const { return m_f->frame()->ButtonSchedaInterna()->Pulsante(n); }
    // The inner card is the place where one collection is edited; its visibility tells whether a
    // confirm was accepted or refused.
    bool schedaInterna() const { return controllo<QWidget>("corScheda0")->isVisible(); }
    // The window open on the document's card (listed among the closed items with chiuse).
    void apri(qint32 id, bool chiuse = false);
    // The row counts in the grid's order, which is by date, and not in the order of insertion.
    void seleziona(int riga) const
    {
        auto *g = controllo<QTableView>("grdInput0");
        g->setCurrentIndex(g->model()->index(riga, 0));
    }

    // The company comes before the window so that it outlives it, as the window's wrapper points
    // to its messages.
    std::unique_ptr<AziendaIncassi> m_a;
    std::unique_ptr<FinestraDiProva<frmIncassoFatture>> m_f;
    // The Id of the customer's record, needed by blocco; documents and charges take the customer's
    // code 7 instead.
    qint32 m_rossi = 0;
};

void TestFrmIncassoFatture::init()
{
    // Set first, so the company and the window are built under the fixed date.
    Orologio::Imposta([] { return Adesso; });
    m_a = std::make_unique<AziendaIncassi>();
    m_a->copiaPagine({QStringLiteral("mnuIncassoFatture.HTM")});
    m_rossi = m_a->cliente(7, QStringLiteral("Rossi Srl"));
    m_f = std::make_unique<FinestraDiProva<frmIncassoFatture>>(&m_a->messaggi);
}

void TestFrmIncassoFatture::cleanup()
{
    // The window is released before the company it reads from and whose messages it uses.
    m_f.reset();
    m_a.reset();
    Orologio::Imposta({});
}

void TestFrmIncassoFatture::apri(qint32 id, bool chiuse)
{
    // A window already open is kept, so a test can open it by itself and then come here.
    if (!m_f->finestra())
        m_f->apri();
    // The command flips between open and closed items, so asking for chiuse twice in a test would
    // go back to the open ones. It has to come before apriRecord, since a closed item isn't in the
    // list of open ones.
    if (chiuse)
        m_f->comando(QStringLiteral("#CMD:PartiteChiuse"));
    m_f->apriRecord(id);
    // Drops what was said while opening, so a test counts just the messages of its own actions. A
    // test that cares about the opening must check it before this point or open the window by
    // itself.
    m_a->messaggi.azzera();
}

// The window the folder registers, its cards, and the list of open or closed items.
void TestFrmIncassoFatture::elenco()
{
    // One open and one closed item for the same customer: each of the two lists must contain one
    // and leave out the other, so both directions are checked.
    const qint32 aperta = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    const qint32 chiusa = m_a->documento(7, 13, QDate(2024, 3, 6), QStringLiteral("50,00"), 1, true);
    std::function<QWidget *(QWidget *)> fabbrica;
    // The window is made by the factory the folder registers, so a wrong name or a wrong type in
    // the registration fails here. The other registered names are ignored.
    RegistraIncassi([&fabbrica](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QStringLiteral("frmIncassoFatture"))
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    auto *w = qobject_cast<frmIncassoFatture *>(fabbrica(nullptr));
    QVERIFY(w);
    // The window was made outside the wrapper, which has to adopt it before mostra, frame and
    // comando can work on it.
    m_f->adotta(w);
    m_f->mostra();
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
    QCOMPARE(w->windowTitle(), QStringLiteral("Elenco Partite"));
    tqExplorerBar *f = m_f->frame();
    QCOMPARE(f->NumeroSchedeInput(), quint8(1));
    QCOMPARE(f->NumeroSchedeStampa(), quint8(1));
    QCOMPARE(controllo<QWidget>("corInput0")->windowTitle(), QStringLiteral("Importi già Incassati"));
    QVERIFY(f->PosizionaRecord(aperta));
    QVERIFY(!f->PosizionaRecord(chiusa));
    // "PartiteChiuse" flips the session value and reads the list again.
    m_f->comando(QStringLiteral("#CMD:PartiteChiuse"));
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("PartiteChiuse")).toBool(), true);
    QVERIFY(f->PosizionaRecord(chiusa));
    QVERIFY(!f->PosizionaRecord(aperta));
    // The second flip must bring back the first list, which proves that the command toggles and
    // doesn't just set the closed items.
    m_f->comando(QStringLiteral("#CMD:PartiteChiuse"));
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("PartiteChiuse")).toBool(), false);
    QVERIFY(f->PosizionaRecord(aperta));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

// An invoice and a credit note of the same number, date, customer and
// amount (credit notes have a numbering of their own) are told apart by the
// amount's sign, shown as money.
void TestFrmIncassoFatture::segnoInElenco()
{
    // The totals are both given as positive; the sign is a separate argument, and the list has to
    // combine the two.
    const qint32 fattura = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("300,00"));
    const qint32 nota = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("300,00"), -1);
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    auto *elenco = controllo<QTableView>("dbgElenco");
    // Moves the list to the record and joins the cells of the current row. "assente" makes a
    // record that isn't listed fail with a readable text, not with the cells of another row.
    const auto riga = [&](qint32 id) {
        if (!f->PosizionaRecord(id))
            return QStringLiteral("assente");
        QStringList celle;
        for (int c = 0; c < elenco->model()->columnCount(); ++c)
            celle << elenco->model()->index(elenco->currentIndex().row(), c).data().toString();
        return celle.join(QLatin1Char('|'));
    };
    // The first four cells are equal in the two rows, so the minus is the one thing the user can
    // tell them apart by.
    QCOMPARE(riga(fattura), QStringLiteral("12|05/03/2024|7|Rossi Srl|300,00"));
    QCOMPARE(riga(nota), QStringLiteral("12|05/03/2024|7|Rossi Srl|-300,00"));
}

void TestFrmIncassoFatture::documento_data()
{
    QTest::addColumn<QString>("totale");
    QTest::addColumn<int>("segno");
    QTest::addColumn<bool>("conIncassi");
    QTest::addColumn<QStringList>("righe");
    // Total, collected and balance, as labels 3, 4 and 5 show them.
    QTest::addColumn<QStringList>("importi");
    // The balance is red when it isn't zero, whatever its sign: 100,00 and -50,00 are red, 0,00 is
    // not.
    QTest::addColumn<bool>("rosso");
    QTest::newRow("senza incassi") << "100,00" << 1 << false << QStringList()
                                   << QStringList{"Euro 100,00", "Euro 0,00", "Euro 100,00"} << true;
    // Without collections but with nothing to collect: the color depends on the balance, not on
    // whether there are collections.
    QTest::newRow("documento a zero senza incassi")
        << "0,00" << 1 << false << QStringList() << QStringList{"Euro 0,00", "Euro 0,00", "Euro 0,00"} << false;
    // 60,00 and 40,00 make up the total, so the balance is 100 - 60 - 40 = 0. The collection by
    // credit note counts like the other, but its type cell is empty.
    QTest::newRow("con incassi, saldo a zero")
        << "100,00" << 1 << true << QStringList{"10/03/24|Contanti|Acconto|100|60,00", "12/03/24||Storno||40,00"}
        << QStringList{"Euro 100,00", "Euro 100,00", "Euro 0,00"} << false;
    // Total and balance carry the document's sign, though the total is stored through a positive
    // 50,00 and a sign of -1.
    QTest::newRow("nota di credito") << "50,00" << -1 << false << QStringList()
                                     << QStringList{"Euro -50,00", "Euro 0,00", "Euro -50,00"} << true;
}

void TestFrmIncassoFatture::documento()
{
    QFETCH(QString, totale);
    QFETCH(int, segno);
    QFETCH(bool, conIncassi);
    QFETCH(QStringList, righe);
    QFETCH(QStringList, importi);
    QFETCH(bool, rosso);
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), totale, segno);
    // The collection of 12 March is inserted before the one of 10 March, so the expected rows
    // prove that the grid sorts by date.
    if (conIncassi) {
        m_a->incasso(doc, QDate(2024, 3, 12), QStringLiteral("40,00"), ArchivioIncassi::TipoNotaDiCredito,
                     QStringLiteral("Storno"));
        m_a->incasso(doc, QDate(2024, 3, 10), QStringLiteral("60,00"), 1, QStringLiteral("Acconto"),
                     QStringLiteral("100"));
    }
    apri(doc);
    QCOMPARE(m_f->righe(QStringLiteral("grdInput0"), {0, 1, 2, 3, 4}), righe);
    // Column 5 holds the collection's Id, which the window needs and the user doesn't see;
    // aggiungi reads it to find the new row.
    QVERIFY(controllo<QTableView>("grdInput0")->isColumnHidden(5));
    QCOMPARE(QStringList({etichetta(3), etichetta(4), etichetta(5)}), importi);
    QCOMPARE(controllo<QLabel>("etcLabel5")->styleSheet().contains(QStringLiteral("#FF0000")), rosso);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestFrmIncassoFatture::aggiungi_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<QString>("totale");
    // Amounts already collected, dated 10 March and so before any date the rows enter: the new
    // collection comes last in the stored list.
    QTest::addColumn<QStringList>("esistenti");
    QTest::addColumn<QString>("data");    // "" as proposed, "-" emptied
    QTest::addColumn<QString>("importo"); // "" as proposed
    // How many blocks the customer has before the confirm, to be compared with blocchiDopo.
    QTest::addColumn<int>("blocchi");
    QTest::addColumn<int>("addebiti");
    // The answers in the order of the questions: in these rows 6 is yes and 7 is no.
    QTest::addColumn<QList<int>>("risposte");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("scritto"); // the new row, "" none
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<int>("blocchiDopo");

    const QString nota = QStringLiteral("Incasso fatt. n. 12 del 05/03/2024");
    // The question built from 1 is expected for an entry of 80,00 as well, and the one from -1 for
    // -40,00: it is the sign that picks the text, not the size.
    const QString oltre = PresentazioneIncassi::DomandaImportoEccedente(AziendaIncassi::euro(QStringLiteral("1")));
    const QString sotto = PresentazioneIncassi::DomandaImportoEccedente(AziendaIncassi::euro(QStringLiteral("-1")));
    const QString addebiti = QStringLiteral("Per il cliente 7 - Rossi Srl ci sono n. 2 importi da fatturare!");
    // The proposed amount is the whole balance, so it goes to zero and the item is closed by the
    // save.
    QTest::newRow("per intero, proposto")
        << 1 << "100,00" << QStringList() << ""
        << "" << 0 << 0 << QList<int>() << QStringList() << "20/03/2024|0|" + nota + "||100,00" << true << 0;
    // With no earlier collection nothing is asked, even for 150,00 on 100,00. The balance becomes
    // -50,00, and since it isn't zero the item stays open.
    QTest::newRow("il primo non si confronta col documento")
        << 1 << "100,00" << QStringList() << ""
        << "150,00" << 0 << 0 << QList<int>() << QStringList() << "20/03/2024|0|" + nota + "||150,00" << false << 0;
    // 40,00 is already in, so 60,00 is left and 80,00 goes over it. After a yes it is written as
    // typed, and the balance of -20,00 leaves the item open.
    QTest::newRow("oltre il saldo, sì") << 1 << "100,00" << QStringList{"40,00"} << ""
                                        << "80,00" << 0 << 0 << QList<int>{6} << QStringList{oltre}
                                        << "20/03/2024|0|" + nota + "||80,00" << false << 0;
    // The customer also has a block and two charges to invoice, but neither is mentioned: a no to
    // the amount stops the confirm before those steps, and the block is still there.
    QTest::newRow("oltre il saldo, no") << 1 << "100,00" << QStringList{"40,00"} << ""
                                        << "80,00" << 1 << 2 << QList<int>{7} << QStringList{oltre} << "" << false << 1;
    // For a credit note the comparison is turned round: -50,00 less -20,00 leaves -30,00, and
    // -40,00 goes below it. The proposed note also has its own wording.
    QTest::newRow("nota di credito sotto il saldo, sì")
        << -1 << "50,00" << QStringList{"-20,00"} << ""
        << "-40,00" << 0 << 0 << QList<int>{6} << QStringList{sotto}
        << "20/03/2024|0|Saldo nota di credito n. 12 del 05/03/2024||-40,00" << false << 0;
    // The wrong sign is refused outright, without a question, and nothing is written.
    QTest::newRow("nota di credito: niente sopra lo zero")
        << -1 << "50,00" << QStringList() << ""
        << "10,00" << 0 << 0 << QList<int>() << QStringList{"Importo non può essere superiore a 0,00!"} << "" << false
        << 0;
    QTest::newRow("data vuota") << 1 << "100,00" << QStringList() << "-"
                                << "" << 0 << 0 << QList<int>() << QStringList{"Data incasso obbligatorio!"} << ""
                                << false << 0;
    // Two blocks and one yes: just one block is removed, so one is left. The collection is written
    // as well.
    QTest::newRow("cliente bloccato, sbloccato")
        << 1 << "100,00" << QStringList() << ""
        << "" << 2 << 0 << QList<int>{6} << QStringList{PresentazioneIncassi::DomandaSblocco}
        << "20/03/2024|0|" + nota + "||100,00" << true << 1;
    // A no keeps the block but doesn't stop the collection: it is written and the item closed, as
    // in the row above.
    QTest::newRow("cliente bloccato, lasciato")
        << 1 << "100,00" << QStringList() << ""
        << "" << 1 << 0 << QList<int>{7} << QStringList{PresentazioneIncassi::DomandaSblocco}
        << "20/03/2024|0|" + nota + "||100,00" << true << 1;
    // The charges give a warning and not a question, so there is no answer to prepare and the save
    // goes on. 30,00 of 100,00 leaves the item open.
    QTest::newRow("importi da fatturare") << 1 << "100,00" << QStringList() << "15/03/2024"
                                          << "30,00" << 0 << 2 << QList<int>() << QStringList{addebiti}
                                          << "15/03/2024|0|" + nota + "||30,00" << false << 0;
}

void TestFrmIncassoFatture::aggiungi()
{
    QFETCH(int, segno);
    QFETCH(QString, totale);
    QFETCH(QStringList, esistenti);
    QFETCH(QString, data);
    QFETCH(QString, importo);
    QFETCH(int, blocchi);
    QFETCH(int, addebiti);
    QFETCH(QList<int>, risposte);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, scritto);
    QFETCH(bool, chiusa);
    QFETCH(int, blocchiDopo);
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), totale, segno);
    for (const QString &e : esistenti)
        m_a->incasso(doc, QDate(2024, 3, 10), e, 1, QStringLiteral("Acconto"));
    for (int k = 0; k < blocchi; ++k)
        m_a->blocco(m_rossi, QStringLiteral("Blocco %1").arg(k));
    for (int k = 0; k < addebiti; ++k)
        m_a->addebito(7);
    // Taken before the window opens, so the final comparison also proves that the existing
    // collections weren't touched.
    const QStringList prima = m_a->incassi(doc);
    apri(doc);

    pulsante(0)->click();
    QVERIFY(schedaInterna());
    // What a new collection proposes.
    QCOMPARE(controllo<QLineEdit>("txtData")->text(), QStringLiteral("20/03/2024"));
    QCOMPARE(controllo<QComboBox>("cmbTipo")->currentText(), QStringLiteral("Altro"));
    QCOMPARE(controllo<QLineEdit>("txtNote")->text(), QString());
    QCOMPARE(controllo<QLineEdit>("txtConto")->text(), QString());
    QVERIFY(!controllo<QCheckBox>("chkPartita")->isVisible());
    // The same sum the card must make: the signed total less what is collected. For the credit
    // note with -20,00 it is -50,00 + 20,00 = -30,00.
    Currency saldo = AziendaIncassi::euro(totale) * segno;
    for (const QString &e : esistenti)
        saldo -= AziendaIncassi::euro(e);
    QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), saldo.formatta());

    if (data == QLatin1String("-"))
        controllo<QLineEdit>("txtData")->clear();
    else if (!data.isEmpty())
        controllo<QLineEdit>("txtData")->setText(data);
    if (!importo.isEmpty())
        controllo<QLineEdit>("txtImporto")->setText(importo);
    // The answers are queued before the confirm, because the questions are asked while ok() is
    // running and take them in order.
    for (int r : risposte)
        m_a->messaggi.rispondi({quint8(r)});
    m_f->ok();

    QCOMPARE(m_a->messaggi.testi(), messaggi);
    // The style depends on the kind of message, recognized by its text. The refusals about date
    // and amount fall in no branch: for them the wording checked above is enough.
    for (const tqSistema::RichiestaMessaggio &m : m_a->messaggi.richieste()) {
        if (m.testo == PresentazioneIncassi::DomandaSblocco) {
            QCOMPARE(m.stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
            QCOMPARE(m.titolo, QStringLiteral("Elenco Partite"));
        } else if (m.testo.startsWith(QStringLiteral("L'importo inserito"))) {
            QCOMPARE(m.stile, 292);
            QCOMPARE(m.titolo, QStringLiteral("Avvertenza"));
        } else if (m.testo.startsWith(QStringLiteral("Per il cliente"))) {
            QCOMPARE(m.stile, int(tqSistema::vbExclamation));
            QCOMPARE(m.titolo, QStringLiteral("Avvertenza"));
        }
    }
    QStringList attese = prima;
    if (!scritto.isEmpty())
        attese << scritto;
    QCOMPARE(m_a->incassi(doc), attese);
    QCOMPARE(m_a->chiusa(doc), chiusa);
    // The blocks are the rows of this table, so the count tells whether one was removed.
    QCOMPARE(m_a->righe(QStringLiteral("RubricaVarie")), blocchiDopo);
    // A refused confirm keeps the inner card open; a saved one closes it and
    // the grid shows what is stored.
    QCOMPARE(schedaInterna(), scritto.isEmpty());
    // Holds after a refusal too: the grid must not show a row that wasn't stored.
    QCOMPARE(m_f->righe(QStringLiteral("grdInput0")).size(), attese.size());
    if (!scritto.isEmpty()) {
        // After the save the grid is on the new collection, recognized by the highest Id, and the
        // list is still on the same document although it was read again.
        QCOMPARE(m_f->corrente(QStringLiteral("grdInput0"), 5),
                 m_a->valore(QStringLiteral("SELECT MAX(ID) FROM Incassi")).toString());
        QCOMPARE(m_f->frame()->IDRecord(), doc);
    }
}

void TestFrmIncassoFatture::modifica_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<bool>("casella");
    QTest::addColumn<bool>("chiusa");
    // 30,00 and 60,00 leave 10,00 to collect, yet the item is closed because the box says so.
    QTest::newRow("la casella chiude con un saldo") << "30,00" << true << true;
    // 40,00 and 60,00 make the balance zero, yet the item is opened again. On a change the box
    // decides; on an addition, where it is hidden, the zero balance does.
    QTest::newRow("la casella tiene aperto a zero") << "40,00" << false << false;
}

void TestFrmIncassoFatture::modifica()
{
    QFETCH(QString, importo);
    QFETCH(bool, casella);
    QFETCH(bool, chiusa);
    // The item starts closed, so the second row has to open it again while the first has to keep
    // it closed against the new balance.
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"), 1, true);
    m_a->incasso(doc, QDate(2024, 3, 10), QStringLiteral("40,00"), 4, QStringLiteral("Acconto"), QStringLiteral("100"));
    m_a->incasso(doc, QDate(2024, 3, 11), QStringLiteral("60,00"), 1, QStringLiteral("Saldo"));
    apri(doc, true);
    // Row 0 is the collection of 10 March, the one whose values are checked on the card just
    // below.
    seleziona(0);
    pulsante(1)->click();
    QVERIFY(schedaInterna());
    QCOMPARE(controllo<QLineEdit>("txtData")->text(), QStringLiteral("10/03/2024"));
    QCOMPARE(controllo<QComboBox>("cmbTipo")->currentText(), QStringLiteral("Bonifico"));
    QCOMPARE(controllo<QLineEdit>("txtNote")->text(), QStringLiteral("Acconto"));
    QCOMPARE(controllo<QLineEdit>("txtConto")->text(), QStringLiteral("100"));
    QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), QStringLiteral("40,00"));
    auto *partita = controllo<QCheckBox>("chkPartita");
    QVERIFY(partita->isVisible());
    // The box starts from the stored state of the item.
    QVERIFY(partita->isChecked());

    controllo<QLineEdit>("txtImporto")->setText(importo);
    // Set after the amount, so the state at the confirm is the one the row names.
    partita->setChecked(casella);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QVERIFY(!schedaInterna());
    // The collection is changed in place: there are still two, and the one of 11 March is as
    // before.
    QCOMPARE(m_a->incassi(doc), QStringList({"10/03/2024|4|Acconto|100|" + AziendaIncassi::euro(importo).formatta(),
                                             "11/03/2024|1|Saldo||60,00"}));
    QCOMPARE(m_a->chiusa(doc), chiusa);
}

void TestFrmIncassoFatture::notaDigitata_data()
{
    QTest::addColumn<bool>("esistente"); // an existing collection, its note "Acconto"
    QTest::addColumn<bool>("clic");      // the note reached with a click (else with Tab)
    // A share and not a number of pixels, so the click falls in the same place whatever the width
    // of the field; with Tab it isn't used.
    QTest::addColumn<double>("dove");    // where the click falls, as a share of the field's width
    QTest::addColumn<QString>("mostrata");
    QTest::addColumn<QString>("scritta");
    const QString proposta = QStringLiteral("Incasso fatt. n. 12 del 05/03/2024");
    // The click in the middle would normally put the cursor inside the text and split it; the note
    // typed must replace the proposed one all the same.
    QTest::newRow("clic in mezzo") << false << true << 0.5 << proposta << "Acconto con bonifico";
    QTest::newRow("clic all'inizio") << false << true << 0.02 << proposta << "Acconto con bonifico";
    QTest::newRow("tasto Tab") << false << false << 0.0 << proposta << "Acconto con bonifico";
    // A note the user wrote is not proposed again: the click places the cursor.
    QTest::newRow("nota già scritta, clic alla fine") << true << true << 0.98 << "Acconto"
                                                      << "AccontoAcconto con bonifico";
}

// The note proposed when the empty field gets the focus is set whole and
// selected: what the user types replaces it whole, wherever the click fell.
void TestFrmIncassoFatture::notaDigitata()
{
    QFETCH(bool, esistente);
    QFETCH(bool, clic);
    QFETCH(double, dove);
    QFETCH(QString, mostrata);
    QFETCH(QString, scritta);
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    if (esistente)
        m_a->incasso(doc, QDate(2024, 3, 10), QStringLiteral("40,00"), 4, QStringLiteral("Acconto"));
    apri(doc);
    QWidget *w = m_f->finestra();
    // The proposal depends on the field getting the focus, and a window that isn't active gives
    // none to its fields, so the test waits for the activation.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (esistente)
        seleziona(0);
    pulsante(esistente ? 1 : 0)->click();
    QVERIFY(schedaInterna());
    auto *note = controllo<QLineEdit>("txtNote");
    if (clic) {
        // The click both gives the focus and places the cursor, so it tries the case where the
        // mouse could undo the selection made on focus.
        QTest::mouseClick(note, Qt::LeftButton, {}, QPoint(int(note->width() * dove), note->height() / 2));
    } else {
        // The focus starts from the type list and the key goes to whatever widget really holds it,
        // so the step also checks that the note comes next in the Tab order.
        controllo<QComboBox>("cmbTipo")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(note->hasFocus());
    QCOMPARE(note->text(), mostrata);
    // No selection is made here: if the proposed text weren't selected, the typed text would be
    // mixed with it and the next comparison would fail.
    QTest::keyClicks(note, QStringLiteral("Acconto con bonifico"));
    QCOMPARE(note->text(), scritta);
    m_f->ok();
    QVERIFY(!schedaInterna());
    // The newest collection of the document is read: the one just added or, in the last row, the
    // existing one after its change.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Note FROM Incassi WHERE IDFatturaEmessa = ? ORDER BY ID DESC"), {doc})
                 .toString(),
             scritta);
}

// A collection by credit note is counted but neither changed nor deleted here.
void TestFrmIncassoFatture::notaDiCredito5()
{
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    m_a->incasso(doc, QDate(2024, 3, 10), QStringLiteral("30,00"), ArchivioIncassi::TipoNotaDiCredito);
    m_a->incasso(doc, QDate(2024, 3, 11), QStringLiteral("20,00"), 1);
    apri(doc);
    // 30,00 by credit note and 20,00 in cash: the first counts in the collected amount even though
    // it can't be edited.
    QCOMPARE(etichetta(4), QStringLiteral("Euro 50,00"));
    // The ordinary collection is selected first to see the buttons enabled; moving to the other
    // row must then disable them, so their state follows the selection.
    seleziona(1);
    QVERIFY(pulsante(1)->isEnabled());
    QVERIFY(pulsante(2)->isEnabled());
    seleziona(0);
    QVERIFY(!pulsante(1)->isEnabled());
    QVERIFY(!pulsante(2)->isEnabled());
    auto *g = controllo<QTableView>("grdInput0");
    // The disabled buttons aren't the one way in: Enter and the double click on the grid open the
    // card too, and have to be held back for this row as well.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Return);
    QVERIFY(!schedaInterna());
    // Sent to the viewport, which is where a table view receives the mouse, at the center of a
    // cell of row 0.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 2)).center());
    QVERIFY(!schedaInterna());
    // The page's delete command does nothing to it either.
    m_f->comando(QStringLiteral("#CMD:EliminaScheda"));
    QCOMPARE(m_a->incassi(doc).size(), 2);
    // Not even the question before a deletion was asked.
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // Enter on another row opens it.
    seleziona(1);
    // The same key now works, so the silence before was due to the kind of collection and not to a
    // grid without focus.
    QTest::keyClick(g, Qt::Key_Return);
    QVERIFY(schedaInterna());
    QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), QStringLiteral("20,00"));
}

void TestFrmIncassoFatture::elimina_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QStringList>("restano");
    QTest::addColumn<bool>("chiusa");
    // With 40,00 gone, 60,00 of 100,00 is left, so the closed item has to be opened again together
    // with the deletion.
    QTest::newRow("sì: riapre la partita")
        << int(tqSistema::vbYes) << QStringList{"11/03/2024|1|Saldo||60,00"} << false;
    // After a no both the collections and the closed state are as before.
    QTest::newRow("no") << int(tqSistema::vbNo)
                        << QStringList{"10/03/2024|4|Acconto||40,00", "11/03/2024|1|Saldo||60,00"} << true;
}

void TestFrmIncassoFatture::elimina()
{
    QFETCH(int, risposta);
    QFETCH(QStringList, restano);
    QFETCH(bool, chiusa);
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"), 1, true);
    m_a->incasso(doc, QDate(2024, 3, 10), QStringLiteral("40,00"), 4, QStringLiteral("Acconto"));
    m_a->incasso(doc, QDate(2024, 3, 11), QStringLiteral("60,00"), 1, QStringLiteral("Saldo"));
    apri(doc, true);
    seleziona(0);
    // The answer must be ready before the click, since the question is asked and answered inside
    // it.
    m_a->messaggi.rispondi({quint8(risposta)});
    pulsante(2)->click();
    // Date and amount are those of the selected row, so the user sees which collection is about to
    // go.
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Confermi l'eliminazione dell'incasso del \r\n10/03/2024 di Euro 40,00?")});
    QCOMPARE(m_a->messaggi.ultima().stile, 292);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Elenco Partite"));
    QCOMPARE(m_a->incassi(doc), restano);
    QCOMPARE(m_a->chiusa(doc), chiusa);
    QCOMPARE(m_f->righe(QStringLiteral("grdInput0")).size(), restano.size());
    // The collected amount shown is worked out again: 60,00 after a yes, still 100,00 after a no.
    QCOMPARE(etichetta(4), risposta == tqSistema::vbYes ? QStringLiteral("Euro 60,00") : QStringLiteral("Euro 100,00"));
}

// A write the database refuses is told with its cause; the inner card stays
// open with what was typed and the grid shows only what is stored.
void TestFrmIncassoFatture::scritturaRifiutata()
{
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    m_a->incasso(doc, QDate(2024, 3, 10), QStringLiteral("40,00"));
    apri(doc);
    // Made after the window has opened, so the fault strikes just the save. It blocks the update
    // of the document and not the insertion of the collection: the test thus proves that the two
    // writes stand or fall together.
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON FattureEmesse "
                                              "BEGIN SELECT RAISE(ABORT, 'archivio guasto'); END"));
    pulsante(0)->click();
    // The amount that would bring the balance to zero, 100 - 40 - 60, and so would close the item.
    controllo<QLineEdit>("txtImporto")->setText(QStringLiteral("60,00"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // The cause given by the database must be found within the message, whatever text goes around
    // it.
    QVERIFY2(m_a->messaggi.ultima().testo.contains(QStringLiteral("archivio guasto")),
             qPrintable(m_a->messaggi.ultima().testo));
    QVERIFY(schedaInterna());
    QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), QStringLiteral("60,00"));
    // The new collection was undone with the failed update: just the 40,00 is stored, and the grid
    // says the same.
    QCOMPARE(m_a->incassi(doc).size(), 1);
    QCOMPARE(m_f->righe(QStringLiteral("grdInput0")).size(), 1);
    QVERIFY(!m_a->chiusa(doc));
}

// The pane follows the list's document, and waits while a search is typed.
void TestFrmIncassoFatture::pannello()
{
    // The angle brackets are there to check that the note is escaped before it goes into the page.
    m_a->blocco(m_rossi, QStringLiteral("Insoluto <2023>"));
    const qint32 bloccato = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    m_a->cliente(8, QStringLiteral("Bianchi Spa"));
    // A second customer without blocks, so that moving between the two documents must change both
    // the warning and the balance.
    const qint32 libero = m_a->documento(8, 13, QDate(2024, 3, 6), QStringLiteral("50,00"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    QVERIFY(f->PosizionaRecord(bloccato));
    ArchivioIncassi archivio(m_a->connessione());
    // The expected page is built from the same archive and the same presentation as the window's;
    // the checks on its text that follow keep the comparison from passing on two pages that are
    // equally wrong.
    const QString html = PresentazioneIncassi::HtmlSaldo(archivio.Blocco(bloccato), archivio.Saldo(bloccato));
    QCOMPARE(pannelloHtml(), html);
    QVERIFY(html.contains(QStringLiteral("Fatturazione sospesa")));
    QVERIFY(html.contains(QStringLiteral("Insoluto &lt;2023&gt;")));
    QVERIFY(html.contains(QStringLiteral("Saldo Euro 100,00")));
    QVERIFY(f->PosizionaRecord(libero));
    QVERIFY(!pannelloHtml().contains(QStringLiteral("Fatturazione sospesa")));
    QVERIFY(pannelloHtml().contains(QStringLiteral("Saldo Euro 50,00")));

    // While the search has the focus the pane is emptied and moving to another document leaves it
    // empty.
    m_f->comando(QStringLiteral("#CMD:RicercaFocus"));
    QCOMPARE(pannelloHtml(), QString());
    QVERIFY(f->PosizionaRecord(bloccato));
    QCOMPARE(pannelloHtml(), QString());
    // When the search ends the pane shows the document the list is on now, the blocked one reached
    // meanwhile, and not the one shown before the search.
    m_f->comando(QStringLiteral("#CMD:RicercaBlur"));
    QCOMPARE(pannelloHtml(), html);
}

void TestFrmIncassoFatture::nessunDocumento()
{
    m_f->apri();
    // A guarded pointer, because the window may be deleted when it closes.
    QPointer<frmIncassoFatture> w = m_f->finestra();
    m_f->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun documento presente!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Elenco Partite"));
    // The closing may come after the command has returned, so the test waits for it; a window that
    // is gone and one that is just hidden are both accepted.
    QVERIFY(QTest::qWaitFor([&w] { return !w || !w->isVisible(); }));
}

// The print card prints the document's collection receipt (two copies on
// one page); a document without collections says there is nothing to print.
void TestFrmIncassoFatture::stampa()
{
    // Kept by name for the whole test, so that it stays alive until the files of both prints have
    // been looked at.
    const StampaDiProva stampa;
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    const qint32 vuoto = m_a->documento(7, 13, QDate(2024, 3, 6), QStringLiteral("50,00"));
    m_a->incasso(doc, QDate(2024, 3, 10), QStringLiteral("40,00"), 1);
    m_f->apri();
    // The document without collections is tried first, while no print file exists yet, so the
    // empty list of files proves that nothing was printed.
    QVERIFY(m_f->frame()->PosizionaRecord(vuoto));
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaStampa);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun incasso da stampare!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Elenco Partite"));
    QCOMPARE(cMotoreStampa::FileProva(), QStringList());
    m_a->messaggi.azzera();
    // Back to the list before moving to the other document; the print card is then opened again
    // for it.
    m_f->frame()->Visualizza(tqFrame::Vista::Elenco);
    QVERIFY(m_f->frame()->PosizionaRecord(doc));
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(cMotoreStampa::FileProva().size(), 1);
    const QList<ParolePdf::Parola> parole = ParolePdf::Parole(cMotoreStampa::FileProva().first());
    // The words are read from the file produced; two matches stand for the two copies on the page.
    QCOMPARE(ParolePdf::Cerca(parole, QStringLiteral("Promemoria")).size(), 2);
    QCOMPARE(ParolePdf::Cerca(parole, QStringLiteral("Acconto")).size(), 2);
    // The balance adds up both documents of the customer: 100 - 40 = 60 on the first and 50 on the
    // second, so 110,00, printed once in each copy.
    QCOMPARE(ParolePdf::Cerca(parole, QStringLiteral("110,00")).size(), 2); // the customer's balance
}

PROVA_MAIN(TestFrmIncassoFatture)
} // namespace tst_frmincassofatture

#include "tst_frmincassofatture.moc"
