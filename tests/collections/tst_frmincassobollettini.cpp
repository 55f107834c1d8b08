// The quick collection window offscreen over a real company, driven by its
// controls' names: the check of the code box (payment codes made as the
// invoice editor makes them, numbers with and without their year) and what
// it shows and refuses, the save of a whole invoice with its item closed,
// the invoice shown being the one collected even when another PC changes
// the others, a collection recorded meanwhile refused, what the code box
// lets in, and the register opened again when the window closes.
#include "support/AziendaIncassi.h"
#include "support/FinestraDiProva.h"

#include "collections/frmIncassoBollettini.h"
#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/tqComandi.h"
#include "database/CodicePagamento.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace tst_frmincassobollettini {

namespace {

// The fixed clock of the whole suite: init hands it to Orologio, so "this year" is 2024 and a
// saved row carries 10:30 of 20 March as its system time.
const QDateTime Adesso(QDate(2024, 3, 20), QTime(10, 30));
const QString Titolo = QStringLiteral("Incasso Veloce Fatture");

// The expected value of the code box ("=" as typed) and of the invoice shown.
struct Atteso
{
    // "=" is resolved in controllo after a "#id" entry has been turned into its payment code, so
    // it means the text really typed. The empty defaults let a row name just the fields that
    // matter to it.
    QString box = {};
    QStringList messaggi = {};
    QString cliente = {}; // the customer label ("" hidden)
    // Number, date and amount as labels 4, 5 and 6 show them; the amount label ends with a space,
    // hence "100,00 " in the rows.
    QStringList valori = {};
    QString nota = {};
    bool tipoVisibile = false;
};

} // namespace

// QtTest runs init and cleanup around each data row, so a row starts from a new company and a new
// window and may change both freely. The _data functions run before init, so they can't use the
// ids kept in the members.
class TestFrmIncassoBollettini : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controllo_data();
    void controllo();
    void senzaFatture();
    void salva_data();
    void salva();
    void fatturaMostrata();
    void incassataNelFrattempo();
    void soloCifreETrattino();
    void chiusura_data();
    void chiusura();

private:
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    QLabel *etichetta(int n) const { return m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n)); }
    QLineEdit *codice() const { return controllo<QLineEdit>("txtCodiceIncasso"); }
    // A document with the payment code the invoice editor gives it.
    qint32 fattura(qint32 numero, const QDate &data, const QString &importo, int segno = 1, int sezionale = 0) const;
    // Reads the code back from the archive, so a test types exactly what fattura stored and
    // doesn't repeat the calculation.
    QString codiceDi(qint32 id) const
    {
        return m_a->valore(QStringLiteral("SELECT CodiceIncasso FROM FattureEmesse WHERE ID = ?"), {id}).toString();
    }
    // Types the entry in the code box and leaves it with Enter, as the user does.
    void digita(const QString &voce) const;
    // Reads the texts without looking at visibility, unlike clienteVisibile.
    QStringList valori() const { return {etichetta(4)->text(), etichetta(5)->text(), etichetta(6)->text()}; }
    // A hidden label counts as empty, whatever text it still holds; this is how an Atteso without
    // a customer asks for a hidden label.
    QString clienteVisibile() const { return etichetta(10)->isVisible() ? etichetta(10)->text() : QString(); }

    // Declared before the window on purpose: members are destroyed in reverse order, and the
    // window's wrapper holds a pointer to this company's messages.
    std::unique_ptr<AziendaIncassi> m_a;
    std::unique_ptr<FinestraDiProva<frmIncassoBollettini>> m_f;
    // Ids of the documents made by init; the names give number and year, as two of them share the
    // number 12.
    qint32 m_12del2024 = 0;
    qint32 m_12del2023 = 0;
    qint32 m_20del2023 = 0;
    qint32 m_13incassata = 0;
    qint32 m_notaCredito = 0;
};

// The document is created open, then its payment code is written with a second statement, once the
// Id is known. The 7 given to documento and to CalcolaCodiceIncasso is the code of the customer
// made in init, and the two must agree.
qint32 TestFrmIncassoBollettini::fattura(qint32 numero, const QDate &data, const QString &importo, int segno,
                                         int sezionale) const
{
    const qint32 id = m_a->documento(7, numero, data, importo, segno, false, sezionale);
    m_a->connessione()->Esegui(QStringLiteral("UPDATE FattureEmesse SET CodiceIncasso = ? WHERE ID = ?"),
                               {mDittaInLinea::CalcolaCodiceIncasso(data, numero, 7), id});
    return id;
}

// The keys go through the box one by one, so its input filter takes part, which setText would not
// prove. The box is cleared first, otherwise a second entry would be added to the first; the
// events are processed so that the caller reads the card after the check.
void TestFrmIncassoBollettini::digita(const QString &voce) const
{
    QLineEdit *c = codice();
    c->setFocus();
    c->clear();
    QTest::keyClicks(c, voce);
    QTest::keyClick(c, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void TestFrmIncassoBollettini::init()
{
    // The clock is set before the company and the window exist, so nothing built here can read the
    // real date.
    Orologio::Imposta([] { return Adesso; });
    m_a = std::make_unique<AziendaIncassi>();
    m_a->copiaPagine({QStringLiteral("mnuIncassoBollettini.HTM")});
    // The "&" must reach the customer label unchanged: the rows expect "Rossi & C. (7)".
    m_a->cliente(7, QStringLiteral("Rossi & C."));
    // The number 12 exists in both years and 20 just in 2023, so a bare number shows which year
    // was chosen: 12 must give 2024, and 20 must fall back to 2023.
    m_12del2024 = fattura(12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    m_12del2023 = fattura(12, QDate(2023, 6, 10), QStringLiteral("80,00"));
    m_20del2023 = fattura(20, QDate(2023, 11, 2), QStringLiteral("45,50"));
    m_13incassata = fattura(13, QDate(2023, 2, 1), QStringLiteral("50,00"));
    // 10,00 out of 50,00: a part is enough to have the invoice refused. This is also the one row
    // of Incassi that controllo expects to find unchanged at the end.
    m_a->incasso(m_13incassata, QDate(2023, 3, 1), QStringLiteral("10,00"));
    // The latest document is a credit note: it neither sets the year nor is found.
    m_notaCredito = fattura(14, QDate(2025, 1, 10), QStringLiteral("30,00"), -1);
    // The window isn't opened yet, so a test can still change the archive before calling apri, as
    // senzaFatture does.
    m_f = std::make_unique<FinestraDiProva<frmIncassoBollettini>>(&m_a->messaggi);
}

void TestFrmIncassoBollettini::cleanup()
{
    // The window goes first because it works on the company and on its messages; the clock is
    // released last, when nothing of the test is left to read it.
    m_f.reset();
    m_a.reset();
    Orologio::Imposta({});
}

void TestFrmIncassoBollettini::controllo_data()
{
    // A placeholder is needed because the documents don't exist yet when this table is built;
    // controllo swaps it for the real code.
    QTest::addColumn<QString>("voce"); // "#id": the payment code of that document
    QTest::addColumn<Atteso>("atteso");
    const QString cliente = QStringLiteral("Rossi & C. (7)");
    // A missing invoice is told twice: by a message and by this text in place of the customer's
    // name.
    const QString manca = QStringLiteral("**** Numero Riferimento Fattura inesistente! ****");
    // An entry by payment code proposes the note for a postal account at once and keeps the type
    // list hidden, as the code already tells how it was paid.
    QTest::newRow("codice a 18 cifre") << "#12del2024"
                                       << Atteso{.box = "=",
                                                 .cliente = cliente,
                                                 .valori = {"12", "05/03/2024", "100,00 "},
                                                 .nota =
                                                     "Incasso fatt. n. 12 del 05/03/2024 con conto corrente postale"};
    // The latest invoice is of 5 March 2024, so 12 becomes 12-2024 at the first try, and the
    // completed number is written back in the box.
    QTest::newRow("numero dell'anno dell'ultima fattura")
        << "12"
        << Atteso{
               .box = "12-2024", .cliente = cliente, .valori = {"12", "05/03/2024", "100,00 "}, .tipoVisibile = true};
    // 20-2024 doesn't exist, so 20-2023 is taken. This row also guards the choice of the year: if
    // the credit note of 2025 counted, the search would try 2025 and 2024 and stop before reaching
    // the invoice.
    QTest::newRow("numero che quell'anno non c'è: l'anno prima")
        << "20"
        << Atteso{.box = "20-2023", .cliente = cliente, .valori = {"20", "02/11/2023", "45,50 "}, .tipoVisibile = true};
    // The search goes back one year and no further: 99-2024, then 99-2023. The box and the message
    // both name the last year tried.
    QTest::newRow("numero che non c'è nemmeno l'anno prima")
        << "99"
        << Atteso{.box = "99-2023",
                  .messaggi = {"Numero Riferimento Fattura 99-2023 inesistente!"},
                  .cliente = manca,
                  .valori = {"", "", ""}};
    // A year typed by the user wins over the latest one: the amount is the 80,00 of 2023, not the
    // 100,00 of 2024, and the box is left as typed.
    QTest::newRow("numero e anno") << "12-2023"
                                   << Atteso{.box = "=",
                                             .cliente = cliente,
                                             .valori = {"12", "10/06/2023", "80,00 "},
                                             .tipoVisibile = true};
    // One digit short of a payment code, so the entry is treated as a number and gets a year. The
    // text written back is 22 characters long: the limit of 18 must hold for what the user enters,
    // not for what the window sets.
    QTest::newRow("17 cifre sono un numero")
        << "20240305001200071"
        << Atteso{.box = "20240305001200071-2023",
                  .messaggi = {"Numero Riferimento Fattura 20240305001200071-2023 inesistente!"},
                  .cliente = manca,
                  .valori = {"", "", ""}};
    // With 18 digits no year is added and the message carries no number; the entry stays in the
    // box.
    QTest::newRow("codice che non c'è") << "202403050099000700"
                                        << Atteso{.box = "=",
                                                  .messaggi = {"Numero Riferimento Fattura inesistente!"},
                                                  .cliente = manca,
                                                  .valori = {"", "", ""}};
    // The invoice's values are shown so that the user sees which one was refused, but the customer
    // stays hidden and the box is emptied. The type list stays visible because the entry was a
    // number.
    QTest::newRow("già incassata in parte: la casella si svuota")
        << "13-2023"
        << Atteso{.box = "",
                  .messaggi = {"Fattura 13-2023 già incassata (o parzialmente incassata)!"},
                  .valori = {"13", "01/02/2023", "50,00 "},
                  .tipoVisibile = true};
    QTest::newRow("già incassata, per codice")
        << "#13incassata"
        << Atteso{.box = "",
                  .messaggi = {"Fattura già incassata (o parzialmente incassata)!"},
                  .valori = {"13", "01/02/2023", "50,00 "}};
    // The credit note has a payment code stored like the invoices, so this row proves that the
    // search by code looks at the kind of document too.
    QTest::newRow("nota di credito per codice") << "#notaCredito"
                                                << Atteso{.box = "=",
                                                          .messaggi = {"Numero Riferimento Fattura inesistente!"},
                                                          .cliente = manca,
                                                          .valori = {"", "", ""}};
    // With the year given there is no fallback to the year before: the message still says 14-2025.
    QTest::newRow("nota di credito per numero")
        << "14-2025"
        << Atteso{.box = "=",
                  .messaggi = {"Numero Riferimento Fattura 14-2025 inesistente!"},
                  .cliente = manca,
                  .valori = {"", "", ""}};
}

void TestFrmIncassoBollettini::controllo()
{
    QFETCH(QString, voce);
    QFETCH(Atteso, atteso);
    const QHash<QString, qint32> documenti{{QStringLiteral("#12del2024"), m_12del2024},
                                           {QStringLiteral("#13incassata"), m_13incassata},
                                           {QStringLiteral("#notaCredito"), m_notaCredito}};
    // Replaced before typing, so the later comparison with "=" is made against the code and not
    // against the placeholder.
    if (documenti.contains(voce))
        voce = codiceDi(documenti.value(voce));
    m_f->apri();
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
    QCOMPARE(m_f->finestra()->windowTitle(), Titolo);
    QCOMPARE(controllo<QWidget>("corInput0")->windowTitle(), QStringLiteral("Incasso Fatture"));
    // A new card: no type list, no customer.
    QVERIFY(!controllo<QComboBox>("cmbTipo")->isVisible());
    QVERIFY(!etichetta(10)->isVisible());

    digita(voce);
    QCOMPARE(m_a->messaggi.testi(), atteso.messaggi);
    // The wording is checked above; here style and title are the same for whatever was refused.
    // Rows without messages skip the loop.
    for (const tqSistema::RichiestaMessaggio &m : m_a->messaggi.richieste()) {
        QCOMPARE(m.stile, int(tqSistema::vbExclamation));
        QCOMPARE(m.titolo, Titolo);
    }
    QCOMPARE(codice()->text(), atteso.box == QLatin1String("=") ? voce : atteso.box);
    QCOMPARE(clienteVisibile(), atteso.cliente);
    QCOMPARE(valori(), atteso.valori);
    QCOMPARE(controllo<QLineEdit>("txtNote")->text(), atteso.nota);
    QCOMPARE(controllo<QComboBox>("cmbTipo")->isVisible(), atteso.tipoVisibile);
    QCOMPARE(etichetta(13)->isVisible(), atteso.tipoVisibile);
    // The check alone writes nothing: the row counted is the 10,00 recorded in init.
    QCOMPARE(m_a->righe(QStringLiteral("Incassi")), 1);
}

// With no invoice in the company the year is this year's.
void TestFrmIncassoBollettini::senzaFatture()
{
    // Done before apri, so the window finds neither an invoice nor the credit note from which a
    // year could come.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM FattureEmesse"));
    m_f->apri();
    digita(QStringLiteral("5"));
    QCOMPARE(codice()->text(), QStringLiteral("5-2023"));
    // This year is 2024: without its invoice 5 the year before is taken.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Numero Riferimento Fattura 5-2023 inesistente!")});
}

void TestFrmIncassoBollettini::salva_data()
{
    QTest::addColumn<QString>("voce"); // "#": the payment code of invoice 12 of 2024
    // -1 leaves the list alone, as it is hidden after an entry by payment code; 0 and above are
    // indexes of the list, and the index is also the type stored.
    QTest::addColumn<int>("tipo");     // the type chosen, -1 none
    QTest::addColumn<QString>("nota"); // typed, "" none
    QTest::addColumn<QString>("conto");
    // The stored row as date|type|note|account|amount.
    QTest::addColumn<QString>("scritto");
    // Tells which of the two invoices numbered 12 must be closed; the test checks that the other
    // one stays open.
    QTest::addColumn<bool>("del2024");
    // The empty note is really set in the field, wiping the proposed one, yet the stored note is
    // the proposed text: an empty note is filled in again by the save. Type 3 is stored without
    // any choice by the user.
    QTest::newRow("bollettino: conto corrente postale")
        << "#" << -1 << ""
        << "100"
        << "18/03/2024|3|Incasso fatt. n. 12 del 05/03/2024 con conto corrente postale|100|100,00" << true;
    // The chosen type ends the note: index 2 gives "con assegno", while index 0 in the next row
    // gives a note with no ending.
    QTest::newRow("numero e anno, il tipo scelto")
        << "12-2023" << 2 << ""
        << ""
        << "18/03/2024|2|Incasso fatt. n. 12 del 10/06/2023 con assegno||80,00" << false;
    QTest::newRow("numero e anno, nessun tipo scelto")
        << "12-2023" << 0 << ""
        << ""
        << "18/03/2024|0|Incasso fatt. n. 12 del 10/06/2023||80,00" << false;
    QTest::newRow("la nota scritta resta") << "#" << -1 << "Pagato in posta"
                                           << ""
                                           << "18/03/2024|3|Pagato in posta||100,00" << true;
}

void TestFrmIncassoBollettini::salva()
{
    QFETCH(QString, voce);
    QFETCH(int, tipo);
    QFETCH(QString, nota);
    QFETCH(QString, conto);
    QFETCH(QString, scritto);
    QFETCH(bool, del2024);
    if (voce == QLatin1String("#"))
        voce = codiceDi(m_12del2024);
    const qint32 id = del2024 ? m_12del2024 : m_12del2023;
    m_f->apri();
    digita(voce);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    if (tipo >= 0)
        controllo<QComboBox>("cmbTipo")->setCurrentIndex(tipo);
    controllo<QLineEdit>("txtData")->setText(QStringLiteral("18/03/2024"));
    controllo<QLineEdit>("txtConto")->setText(conto);
    // Set even when empty, which clears the note proposed by the check.
    controllo<QLineEdit>("txtNote")->setText(nota);
    m_f->ok();

    QCOMPARE(m_a->messaggi.testi(), QStringList{frmIncassoBollettini::MessaggioSuccesso});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbInformation));
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    // The card is given no amount: the whole total of the invoice is collected.
    QCOMPARE(m_a->incassi(id), QStringList{scritto});
    QVERIFY(m_a->chiusa(id));
    QVERIFY(!m_a->chiusa(del2024 ? m_12del2023 : m_12del2024));
    // Cut at 16 characters to compare up to the minute, which is what the fixed clock is known to
    // give.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT DataSistema FROM Incassi WHERE IDFatturaEmessa = ?"), {id})
                 .toString()
                 .left(16),
             QStringLiteral("2024-03-20 10:30"));
    // The card is ready for the next code, the date kept.
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(codice()->text(), QString());
    QCOMPARE(controllo<QLineEdit>("txtConto")->text(), QString());
    QCOMPARE(controllo<QLineEdit>("txtNote")->text(), QString());
    QCOMPARE(controllo<QLineEdit>("txtData")->text(), QStringLiteral("18/03/2024"));
    QCOMPARE(valori(), QStringList({"", "", ""}));
    QVERIFY(!etichetta(10)->isVisible());
}

// Two invoices 12 of 2023 in different series: the check shows the newest,
// and that one is collected, by its Id, even when another PC dates the
// other one later before the save.
void TestFrmIncassoBollettini::fatturaMostrata()
{
    // Ten days newer than the other 12 of 2023 and in series 1, so "12-2023" fits two invoices and
    // the newest, of 60,00, is shown.
    const qint32 seconda = fattura(12, QDate(2023, 6, 20), QStringLiteral("60,00"), 1, 1);
    auto *w = m_f->apri<FinestraConAltroPc<frmIncassoBollettini>>();
    digita(QStringLiteral("12-2023"));
    QCOMPARE(valori(), QStringList({"12", "20/06/2023", "60,00 "}));
    controllo<QLineEdit>("txtData")->setText(QStringLiteral("18/03/2024"));
    // Assigned after the check, so the change can happen just during ok(). With 30 June the other
    // invoice becomes the newest: a save that searched the number again would collect its 80,00
    // instead of the 60,00 shown.
    w->altroPc = [this] {
        m_a->altroPc()->Esegui(QStringLiteral("UPDATE FattureEmesse SET DataDocumento = ? WHERE ID = ?"),
                               {QDate(2023, 6, 30), m_12del2023});
    };
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{frmIncassoBollettini::MessaggioSuccesso});
    QCOMPARE(m_a->incassi(seconda), QStringList{"18/03/2024|0|Incasso fatt. n. 12 del 20/06/2023||60,00"});
    QCOMPARE(m_a->incassi(m_12del2023), QStringList());
    QVERIFY(m_a->chiusa(seconda));
    QVERIFY(!m_a->chiusa(m_12del2023));
}

// Another user collects the invoice after the card's checks: the save is
// refused with its message, nothing is written, the card stays as typed.
void TestFrmIncassoBollettini::incassataNelFrattempo()
{
    const QString voce = codiceDi(m_12del2024);
    auto *w = m_f->apri<FinestraConAltroPc<frmIncassoBollettini>>();
    digita(voce);
    controllo<QLineEdit>("txtData")->setText(QStringLiteral("18/03/2024"));
    // The hook is set after the code has been accepted, so the card's own check can't see the
    // other user's collection and the refusal must come from the save.
    w->altroPc = [this] {
        m_a->InserisciRigaAltroPc(
            QStringLiteral("Incassi"),
            {{QStringLiteral("IDFatturaEmessa"), m_12del2024},
             {QStringLiteral("DataIncasso"), QDate(2024, 3, 19)},
             {QStringLiteral("Importo"), AziendaIncassi::euro(QStringLiteral("100,00")).comeVariant()}});
    };
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Fattura già incassata (o parzialmente incassata)!")});
    // Just the other user's row, of 19 March and without a note; a row of 18 March would be the
    // one that had to be refused.
    QCOMPARE(m_a->incassi(m_12del2024), QStringList{"19/03/2024|0|||100,00"});
    // The other PC wrote the collection without closing the invoice, so a closed state here could
    // come just from the refused save.
    QVERIFY(!m_a->chiusa(m_12del2024));
    // Unlike the refusal at the check, which empties the box, this one keeps the entry.
    QCOMPARE(codice()->text(), voce);
    QCOMPARE(controllo<QLineEdit>("txtNote")->text(),
             QStringLiteral("Incasso fatt. n. 12 del 05/03/2024 con conto corrente postale"));
}

// Only digits and "-" get into the code box, typed or pasted, 18 at most.
void TestFrmIncassoBollettini::soloCifreETrattino()
{
    m_f->apri();
    QLineEdit *c = codice();
    c->setFocus();
    // Letters, spaces, slash, dot and comma are dropped one by one while the digits and the dash
    // go through in their order.
    QTest::keyClicks(c, QStringLiteral("1a2 /b-2.0,2x3"));
    QCOMPARE(c->text(), QStringLiteral("12-2023"));
    c->clear();
    // The paste is filtered, not rejected whole: 17 characters are left, the dash included.
    QApplication::clipboard()->setText(QStringLiteral("Rif. 2024 0305-0012 (0007)"));
    c->paste();
    QCOMPARE(c->text(), QStringLiteral("20240305-00120007"));
    // There is room for one more character: the first 9 makes 18 and the second is ignored.
    QTest::keyClicks(c, QStringLiteral("99"));
    QCOMPARE(c->text(), QStringLiteral("20240305-001200079"));
}

void TestFrmIncassoBollettini::chiusura_data()
{
    QTest::addColumn<bool>("aziendaAperta");
    QTest::addColumn<QStringList>("comandi");
    QTest::newRow("riapre il registro") << true << QStringList{QStringLiteral("Incassi")};
    QTest::newRow("non mentre l'azienda si chiude") << false << QStringList();
}

void TestFrmIncassoBollettini::chiusura()
{
    QFETCH(bool, aziendaAperta);
    QFETCH(QStringList, comandi);
    QStringList eseguiti;
    // The replacement records the command instead of running it. The lambda refers to a local
    // list, so the previous executor has to be put back before the function ends.
    const tqComandi::Esecutore prima =
        tqComandi::ImpostaEsecutore([&eseguiti](const QString &chiave, quint8) { eseguiti << chiave; });
    m_f->apri();
    // The company is closed while the window is still open, the state in which closing the window
    // must not ask for the register.
    if (!aziendaAperta)
        mDittaInLinea::ChiudiAzienda(false, false);
    // A guarded pointer, since closing may delete the window.
    QPointer<frmIncassoBollettini> w = m_f->finestra();
    w->close();
    // The command runs once the window has gone.
    QCoreApplication::processEvents();
    // A second round takes what the first one may have queued.
    QCoreApplication::processEvents();
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the executor pointing to a dead list.
    tqComandi::ImpostaEsecutore(prima);
    QCOMPARE(eseguiti, comandi);
}

PROVA_MAIN(TestFrmIncassoBollettini)
} // namespace tst_frmincassobollettini

#include "tst_frmincassobollettini.moc"
