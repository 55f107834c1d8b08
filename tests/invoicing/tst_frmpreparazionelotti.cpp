// The two batch windows offscreen over a real company with charges waiting:
// the invoices of the charge queue (frmPreparaFatture) and the pro-formas
// (frmPreparaFattureProForma). Their card as it opens (the numbering
// proposal, the date, the customer field), the fields as they are left (the
// proposal of the year typed, the smallest date and number), the invoices'
// summary, the runs confirmed from the OK with their question and every
// outcome's message, a failure in the middle of a run, the wait label, and
// closing without a question.
#include "support/AziendaFatture.h"
#include "support/FinestraDiProva.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/RegistraFatturazione.h"
#include "invoicing/frmPreparaFatture.h"
#include "invoicing/frmPreparaFattureProForma.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <sqlite3.h>

namespace tst_frmpreparazionelotti {

namespace md = mDittaInLinea;

namespace {

// Line break of the expected texts: the windows join the lines of their summary and questions with
// CR LF, and the comparisons are exact, so a bare line feed would fail them.
const QString Acapo = QStringLiteral("\r\n");
const QString TitoloFatture = QStringLiteral("Fatturazione Importi Addebitati");
// Title of the window and of its messages, with a capital F in "Forma". The card inside the same
// window is titled "Prepara Fatture Pro-forma", which registrazione_data spells out instead of
// using the constant.
const QString TitoloProForma = QStringLiteral("Prepara Fatture Pro-Forma");

// Today for every test: 15 March 2024.
const QDateTime Adesso(QDate(2024, 3, 15), QTime(10, 0));

// Takes whole units only. The tables hold amounts and rates in ten-thousandths, as esempio shows
// when it divides by 10000 to read them back; amounts with cents go through Currency::daTestoPunto
// there.
Currency euro(qint64 unita)
{
    return Currency::daUnita(unita);
}

// The company's rates: withholding, contribution 1, contribution 2.
void aliquote(qint64 ritenuta, qint64 cassa1, qint64 cassa2)
{
    // Works on a copy of the current company data, which counts only from AggiornaDatiAzienda on.
    // The fields not set here keep the value they had. The windows read these rates for their
    // texts and sums, so a test that wants other rates calls aliquote before apri.
    md::DatiAziendaInLinea dati = md::DatiAzienda();
    dati.AliquotaRitenuta = euro(ritenuta);
    dati.AliquotaCassa1 = euro(cassa1);
    dati.AliquotaCassa2 = euro(cassa2);
    dati.AliquotaAltraRitenuta = Currency();
    // Contribution 1 enters the base of the withholding, contribution 2 does not. In the invoice
    // of esempio the services are 1250.00 and contribution 1 is 50.00, so the withholding is 20%
    // of 1300.00, 260.00, and not 250.00.
    dati.RitenutaSuCassa1 = true;
    dati.RitenutaSuCassa2 = false;
    // With no VAT code of their own the contributions fall back on the default one: in esempio
    // their detail rows come out with code "   22" and rate 22.
    dati.SiglaIvaCassa1.clear();
    dati.SiglaIvaCassa2.clear();
    // The invoice's detail row for contribution 1 carries this text, "INPS al 22,00%"; the
    // pro-forma's row for the same contribution reads "Contr. previd. al 22,00%" whatever is set
    // here.
    dati.DescrizioneCassa1 = QStringLiteral("INPS");
    dati.DescrizioneCassa2.clear();
    md::AggiornaDatiAzienda(dati, QStringLiteral("Studio Prova"));
}

// The messages of a run as "style|text".
QStringList messaggi(const MessaggiScriptati &m, const QString &titolo)
{
    // Turns the requests recorded by the scripted messages into one list, so that a single
    // comparison covers their number, order, style and text.
    QStringList testi;
    for (const tqSistema::RichiestaMessaggio &r : m.richieste()) {
        // A message under another title adds an entry of its own, so the list no longer matches
        // the expected one even when style and text are right.
        if (r.titolo != titolo)
            testi << QStringLiteral("titolo %1").arg(r.titolo);
        // The style is the sum of the message box constants: 36 is Yes/No (4) with the question
        // icon (32), 292 adds No as the default button (256), 64 is information, 16 is an error.
        testi << QString::number(r.stile) + QLatin1Char('|') + r.testo;
    }
    return testi;
}

} // namespace

// Runs the same checks on both windows, told apart by the "tipo" column: 0 for the invoices, 1 for
// the pro-formas. QtTest calls init and cleanup around each data row, so a row starts from a new
// company and a fixed clock and leaves nothing for the next. A test normally fills the tables,
// opens the window with apri, queues the answers to the messages, confirms with ok and then reads
// messages and tables.
class TestFrmPreparazioneLotti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // QtTest pairs a slot with the one of the same name ending in _data and runs it once per row
    // found there; renaming one of the two breaks the pair.
    void registrazione_data();
    void registrazione();
    void apertura_data();
    void apertura();
    void campi_data();
    void campi();
    void anteprima_data();
    void anteprima();
    void esecuzione_data();
    void esecuzione();
    void esempio_data();
    void esempio();
    void bollo_data();
    void bollo();
    void erroreAlTerzoCliente_data();
    void erroreAlTerzoCliente();
    void proFormaNonChiuse();
    void numeroOccupato_data();
    void numeroOccupato();
    void etichettaAttesa_data();
    void etichettaAttesa();
    void chiusuraSenzaDomande_data();
    void chiusuraSenzaDomande();

private:
    // Opens the window of the batch: 0 invoices, 1 pro-formas.
    FinestraPreparazioneLotto *apri(int tipo);
    // Follows m_tipo, so it is right only after apri, or after a test has set m_tipo by hand as
    // registrazione does.
    QString titolo() const { return m_tipo == 0 ? TitoloFatture : TitoloProForma; }
    // Looks in whichever window holder exists; the invoices' one is tried first. One of the two
    // must have been created before, because with neither the pro-forma pointer is used while
    // null.
    template <class T> T *controllo(const char *nome) const
    {
        return m_fatture ? m_fatture->controllo<T>(QString::fromLatin1(nome))
                         : m_proForma->controllo<T>(QString::fromLatin1(nome));
    }
    tqExplorerBar *frame() const { return m_fatture ? m_fatture->frame() : m_proForma->frame(); }
    // The run takes place inside this call, questions included, and the tests read messages and
    // tables straight after it. The answers must therefore be queued on m_d->messaggi beforehand.
    void ok() const { m_fatture ? m_fatture->ok() : m_proForma->ok(); }
    // Types testo over what the field holds and leaves it with Enter (a null
    // testo: Enter over what it holds).
    void lascia(const char *campo, const QString &testo);
    // Ticks "Singolo cliente" and leaves the customer field with codice.
    void singolo(const QString &codice);

    // A charge of the queue; returns its ID.
    qint32 addebito(qint64 cliente, qint64 importo, int tipo = 0, qint32 idFattura = 0, qint32 idProForma = 0);
    void sospeso(qint64 cliente);
    void ufficioPubblico(qint64 cliente);
    void documento(const QString &tabella, int numero, const QString &data, int sezionale = 0, int segno = 1);
    // The company of the runs: customers 101 and 102, 103 suspended, 104
    // with an office code, charges of 105 that has no register row; 101 has
    // a charge held by pro-forma 1 of 01/03/2024 and one invoiced already.
    // The invoices of 2024: number 7 of 10/02, credit note 9 of 01/03.
    void clienti();
    // "codRubrica|NumeroDocumento|DataDocumento" of the documents of the run.
    QStringList documenti(const QString &tabella) const;

    // Owns the company database and the scripted messages. The window holders receive the address
    // of those messages, so it has to outlive them: it is declared first, to be destroyed last,
    // and cleanup resets it after them.
    std::unique_ptr<AziendaFatture> m_d;
    // In a test at most one of the two holders is filled, by apri or by registrazione; controllo,
    // frame and ok choose the window by testing this one for null.
    std::unique_ptr<FinestraDiProva<frmPreparaFatture>> m_fatture;
    std::unique_ptr<FinestraDiProva<frmPreparaFattureProForma>> m_proForma;
    // 0 for the invoices, 1 for the pro-formas, the same values as the "tipo" column.
    int m_tipo = 0;
    // ID of the pro-forma that clienti creates. esecuzione uses it to see whether the run closed
    // that document. It is set only by clienti, so a test that skips it must not rely on it.
    qint32 m_idProForma = 0;
};

// Prepares what both windows need before they are built: the clock, the company with its pages,
// one VAT code and the rates. The charges and the documents are left to the single tests.
void TestFrmPreparazioneLotti::init()
{
    // The clock is fixed before anything else, because the date proposed on the card and the year
    // whose numbers are looked up come from it; with the real date the expected 15/03/2024 and the
    // proposals of 2024 would not hold.
    Orologio::Imposta([] { return Adesso; });
    m_d = std::make_unique<AziendaFatture>();
    // The pages describe the cards of the two windows, so they must be in the company's folder
    // before a window opens.
    m_d->copiaPagine({QStringLiteral("mnuPreparaFatture.HTM"), QStringLiteral("mnuPreparaFattureProForma.HTM")});
    m_d->db()->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Nuovo) "
                                     "VALUES ('22', 'Iva 22%', ?, 1)"),
                      {euro(22).comeVariant()});
    // Default rates of the tests: 20 withholding, 4 contribution 1, no contribution 2. They are
    // the reason why the summary in apertura names both the withholding and the contributions.
    aliquote(20, 4, 0);
}

// QtTest calls it after a failed test too. The windows go first, since they work on the database
// and the messages owned by m_d, and m_d follows.
void TestFrmPreparazioneLotti::cleanup()
{
    m_fatture.reset();
    m_proForma.reset();
    m_d.reset();
    // The company data and the clock are global to the process, not members of m_d: without these
    // two resets they would leak into the tests that run next.
    md::AggiornaDatiAzienda({}, QString());
    Orologio::Imposta({});
}

// Creates the holder of the window asked for and shows the window. The pointer returned is the
// base type shared by the two windows, for the calls they have in common; it is not for the caller
// to delete, and after a close it may no longer be valid, which is why chiusuraSenzaDomande asks
// finestra() again.
FinestraPreparazioneLotto *TestFrmPreparazioneLotti::apri(int tipo)
{
    m_tipo = tipo;
    FinestraPreparazioneLotto *w = nullptr;
    QStringList avvio;
    if (tipo == 0) {
        m_fatture = std::make_unique<FinestraDiProva<frmPreparaFatture>>(&m_d->messaggi);
        w = m_fatture->apri();
        avvio = m_fatture->messaggiAvvio();
    } else {
        m_proForma = std::make_unique<FinestraDiProva<frmPreparaFattureProForma>>(&m_d->messaggi);
        w = m_proForma->apri();
        avvio = m_proForma->messaggiAvvio();
    }
    // Messages at start-up are only printed here, as a hint when a later check fails. The test
    // that demands none is registrazione.
    if (!avvio.isEmpty())
        qWarning() << avvio;
    return w;
}

// Acts through the keyboard because the checks of a field run when the user leaves it; setText
// alone would change the text without them. The three cases are a null testo (leave as it is), an
// empty one (clear, then leave) and a text (replace, then leave).
void TestFrmPreparazioneLotti::lascia(const char *campo, const QString &testo)
{
    auto *t = controllo<QLineEdit>(campo);
    t->setFocus();
    // Selects the old content so that the first key typed replaces it; otherwise "25" typed over a
    // proposed "10" would be added to it.
    t->selectAll();
    // The null case has to be tested before the empty one, because a null QString is empty too and
    // would otherwise clear the field.
    if (testo.isNull())
        t->deselect();
    else if (testo.isEmpty())
        QTest::keyClick(t, Qt::Key_Delete);
    else
        QTest::keyClicks(t, testo);
    QTest::keyClick(t, Qt::Key_Return);
    // Lets the queued events, such as those of the focus change, be handled before the caller
    // reads texts and messages.
    QCoreApplication::processEvents();
}

// With an empty codice it only ticks the box and leaves the customer field alone. With a code it
// expects a customer present in the register, so it does not suit 105 or a refused value; for
// those anteprima ticks with an empty codice and types by itself. A check that fails in here ends
// this helper only, and the calling test goes on.
void TestFrmPreparazioneLotti::singolo(const QString &codice)
{
    // A real click and not setChecked, so that the box also emits clicked, as it does for a user.
    controllo<QCheckBox>("chkSingolo")->click();
    QVERIFY(controllo<QCheckBox>("chkSingolo")->isChecked());
    QVERIFY(controllo<QLineEdit>("txtNominativo")->isEnabled());
    if (codice.isEmpty())
        return;
    lascia("txtNominativo", codice);
    // The customer found shows its name beside the code.
    QCOMPARE(controllo<QLabel>("etcLabel3")->text(), QStringLiteral("Cliente ") + codice);
}

// The defaults give a charge free for both runs: invoice ID 0 and pro-forma ID 0 mean not linked
// yet. With tipo 1 the charge is of the other kind, which counts in the total but stays out of the
// base of contributions and withholding. Quantity is 1, so unit price and amount are the same.
qint32 TestFrmPreparazioneLotti::addebito(qint64 cliente, qint64 importo, int tipo, qint32 idFattura, qint32 idProForma)
{
    auto c = m_d->db();
    c->Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, IDFatturaProForma, codRubrica, "
                             "codSiglaPrestazione, CodSiglaIva, CodPianoDeiConti, RigaInFattura, Importo, AliquotaIva, "
                             "Quantita, ImportoUnitario, TipoAddebito, DataSistema, InizioPeriodo, FinePeriodo) "
                             "VALUES (?, ?, ?, 'PAGHE', '   22', 'R01', 'Elaborazione paghe', ?, ?, 1, ?, ?, "
                             "'2024-03-02 08:00:00', '2024-03-01', '2024-03-31')"),
              {idFattura, idProForma, cliente, euro(importo).comeVariant(), euro(22).comeVariant(),
               euro(importo).comeVariant(), tipo});
    // Valid only on the connection that made the insert and before another one follows, hence the
    // same c.
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

// RubricaVarie refers to the register row by its ID and not by the customer code, so the ID is
// selected from Rubrica. If the customer does not exist yet nothing is inserted and no error is
// raised: create the customer first.
void TestFrmPreparazioneLotti::sospeso(qint64 cliente)
{
    m_d->db()->Esegui(QStringLiteral("INSERT INTO RubricaVarie (IDRubrica, BloccaFatturazione) "
                                     "SELECT ID, 1 FROM Rubrica WHERE Codice = ?"),
                      {cliente});
}

// The office code keeps the customer out of the invoices' run but not out of the pro-formas': 104
// is missing from the three invoices of esecuzione and has pro-forma number 5. Like sospeso, it
// changes nothing when the customer is not in the register yet.
void TestFrmPreparazioneLotti::ufficioPubblico(qint64 cliente)
{
    m_d->db()->Esegui(QStringLiteral("UPDATE Rubrica SET IPA = 'UFABCD' WHERE Codice = ?"), {cliente});
}

// The documents are all of customer 101 and have no rows or amounts; they count only for numbers
// and dates. For a pro-forma, sezionale and segno are ignored and the numbering is 0. A segno of
// -1 makes a credit note.
void TestFrmPreparazioneLotti::documento(const QString &tabella, int numero, const QString &data, int sezionale,
                                         int segno)
{
    if (tabella == QLatin1String("FattureEmesse"))
        m_d->db()->Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, "
                                         "Sezionale, SegnoMovimento) VALUES (101, ?, ?, ?, ?)"),
                          {numero, data, sezionale, segno});
    else
        m_d->db()->Esegui(QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, "
                                         "Sezionale) VALUES (101, ?, ?, 0)"),
                          {numero, data});
}

// The numbers expected in apertura, campi and esecuzione derive from these rows; a charge or
// document changed here changes them all. The customers come before sospeso and ufficioPubblico,
// which look them up.
void TestFrmPreparazioneLotti::clienti()
{
    for (qint64 codice : {101, 102, 103, 104})
        m_d->cliente(codice);
    sospeso(103);
    ufficioPubblico(104);
    // Number 1 of 01/03/2024, hence the pro-formas' proposal 2 and their smallest date. Its ID is
    // kept for the charge it holds and for the check on its closing.
    m_idProForma = m_d->proForma(101);
    documento(QStringLiteral("FattureEmesse"), 7, QStringLiteral("2024-02-10"));
    documento(QStringLiteral("FattureEmesse"), 9, QStringLiteral("2024-03-01"), 0, -1);
    // Number 30 belongs to the other numbering. If it were counted the invoices' proposal would be
    // 31 instead of 10, and the smallest date 05/03 instead of 01/03.
    documento(QStringLiteral("FattureEmesse"), 30, QStringLiteral("2024-03-05"), 1);
    const qint32 vecchia =
        m_d->valore(QStringLiteral("SELECT ID FROM FattureEmesse WHERE NumeroDocumento = 7")).toInt();
    // What the runs make of these charges. Invoices: 101 with 1000 + 40 + 300 (being held by a
    // pro-forma does not matter), 102 with 200, 105 with 50, so 3 documents, 5 charges and
    // 1,590.00. Pro-formas: 101 with 1000 + 40 only, then 102, 103, 104 and 105, so 5 documents
    // and 6 charges. The 99 is already invoiced and enters neither.
    addebito(101, 1000);
    addebito(101, 40, 1);
    addebito(101, 300, 0, 0, m_idProForma);
    addebito(101, 99, 0, vecchia);
    addebito(102, 200);
    addebito(103, 500);
    addebito(104, 700);
    addebito(105, 50);
}

// Lists what a run wrote after clienti, in order of number; the list is empty when the run wrote
// nothing.
QStringList TestFrmPreparazioneLotti::documenti(const QString &tabella) const
{
    // Leaves out what clienti put there: invoices 7 and 9 by their number, invoice 30 by its
    // numbering, pro-forma 1 by its number. It works as long as the runs start from 10 and from 2.
    const QString condizione = tabella == QLatin1String("FattureEmesse")
                                   ? QStringLiteral("NumeroDocumento >= 10 AND Sezionale = 0")
                                   : QStringLiteral("NumeroDocumento >= 2");
    QStringList righe;
    auto c = m_d->db();
    // Valore gives one value per query, so the rows are counted first and then fetched one by one
    // by their offset in the same order.
    const int n = c->Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabella, condizione)).toInt();
    for (int i = 0; i < n; ++i)
        righe << c->Valore(QStringLiteral("SELECT codRubrica || '|' || NumeroDocumento || '|' || DataDocumento FROM %1 "
                                          "WHERE %2 ORDER BY NumeroDocumento LIMIT 1 OFFSET ?")
                               .arg(tabella, condizione),
                           {i})
                     .toString();
    return righe;
}

// ---- The card ------------------------------------------------------------------------

void TestFrmPreparazioneLotti::registrazione_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("titoloScheda");
    QTest::newRow("fatture") << 0 << QStringLiteral("frmPreparaFatture") << TitoloFatture;
    QTest::newRow("pro-forma") << 1 << QStringLiteral("frmPreparaFattureProForma")
                               << QStringLiteral("Prepara Fatture Pro-forma");
}

void TestFrmPreparazioneLotti::registrazione()
{
    // The folder's registration makes the window its command key opens; its
    // page gives it one input card and no list.
    QFETCH(int, tipo);
    QFETCH(QString, nome);
    QFETCH(QString, titoloScheda);
    // RegistraFatturazione calls back with a name and a factory for the windows it registers; only
    // the factory of the wanted name is kept. If the name was not registered the check below stops
    // the test before an empty function is called.
    std::function<QWidget *(QWidget *)> fabbrica;
    RegistraFatturazione([&](const QString &n, std::function<QWidget *(QWidget *)> f) {
        if (n == nome)
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    // apri is not used here, since the window must come from the factory, so the type that titolo
    // relies on is set by hand.
    m_tipo = tipo;
    QWidget *w = fabbrica(nullptr);
    QCOMPARE(w->objectName(), nome);
    if (tipo == 0) {
        // The holder takes over a window already built by the factory instead of building its own,
        // and mostra then shows it. The cast checks that the name leads to the right class.
        m_fatture = std::make_unique<FinestraDiProva<frmPreparaFatture>>(&m_d->messaggi);
        QVERIFY(qobject_cast<frmPreparaFatture *>(w));
        m_fatture->adotta(qobject_cast<frmPreparaFatture *>(w));
        m_fatture->mostra();
        QCOMPARE(m_fatture->messaggiAvvio(), QStringList());
    } else {
        m_proForma = std::make_unique<FinestraDiProva<frmPreparaFattureProForma>>(&m_d->messaggi);
        QVERIFY(qobject_cast<frmPreparaFattureProForma *>(w));
        m_proForma->adotta(qobject_cast<frmPreparaFattureProForma *>(w));
        m_proForma->mostra();
        QCOMPARE(m_proForma->messaggiAvvio(), QStringList());
    }
    QVERIFY(frame()->Inizializzato());
    QCOMPARE(w->windowTitle(), titolo());
    QVERIFY(!frame()->HaElenco());
    QCOMPARE(frame()->NumeroSchedeInput(), quint8(1));
    QCOMPARE(frame()->NumeroSchedeStampa(), quint8(0));
    QCOMPARE(controllo<QWidget>("corInput0")->windowTitle(), titoloScheda);
    QCOMPARE(frame()->ButtonOK()->text(), QStringLiteral("&Conferma"));
    QCOMPARE(frame()->Visualizza(), tqFrame::Vista::SchedaInput);
}

void TestFrmPreparazioneLotti::apertura_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("numero"); // proposed
    QTest::addColumn<QDate>("minima");   // smallest date, null for none
    QTest::addColumn<bool>("documenti"); // the company of the runs, else none
    // Credit notes of the first numbering raise the invoices' proposal; the
    // other numbering and other years do not.
    QTest::newRow("fatture, azienda con documenti") << 0 << QStringLiteral("10") << QDate(2024, 3, 1) << true;
    // Without documents the first number is 1 and there is no smallest date, so any date could be
    // typed.
    QTest::newRow("fatture, nessun documento") << 0 << QStringLiteral("1") << QDate() << false;
    // From pro-forma 1 of 01/03/2024. The invoices' numbers 7, 9 and 30 do not count, as the two
    // kinds are numbered apart.
    QTest::newRow("pro-forma, azienda con documenti") << 1 << QStringLiteral("2") << QDate(2024, 3, 1) << true;
    QTest::newRow("pro-forma, nessun documento") << 1 << QStringLiteral("1") << QDate() << false;
}

void TestFrmPreparazioneLotti::apertura()
{
    QFETCH(int, tipo);
    QFETCH(QString, numero);
    QFETCH(QDate, minima);
    QFETCH(bool, documenti);
    if (documenti) {
        clienti();
        // A higher number in the year before: counted by mistake, it would turn the proposal into
        // 51.
        documento(tipo == 0 ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma"), 50,
                  QStringLiteral("2023-12-20"));
    }
    FinestraPreparazioneLotto *w = apri(tipo);
    QCOMPARE(w->windowTitle(), titolo());
    QCOMPARE(controllo<QLineEdit>("txtData")->text(), QStringLiteral("15/03/2024"));
    QCOMPARE(controllo<QLineEdit>("txtData")->alignment(), Qt::AlignCenter);
    // The proposal must agree in three places: the text of the field, ProssimoNumero, and the
    // smallest value the field accepts. The last is what makes a lower number be refused in campi.
    QCOMPARE(controllo<QLineEdit>("txtNumero")->text(), numero);
    QCOMPARE(w->ProssimoNumero(), numero.toInt());
    // An absent smallest date is turned into a null QDate, the value the rows use for "none".
    QCOMPARE(w->DataMinima().value_or(QDate()), minima);
    QCOMPARE(frame()->aDati(FinestraPreparazioneLotto::DatoNumero).ValoreMinimo().toInt(), numero.toInt());
    QCOMPARE(controllo<QLineEdit>("txtNumero")->maxLength(), 9);
    QCOMPARE(controllo<QLineEdit>("txtNominativo")->maxLength(), 16);
    QVERIFY(!controllo<QCheckBox>("chkSingolo")->isChecked());
    QCOMPARE(controllo<QCheckBox>("chkSingolo")->text(), QStringLiteral("Singolo cliente"));
    QVERIFY(!controllo<QLineEdit>("txtNominativo")->isEnabled());
    // The customer field: F4 opens the customers' list, its value is looked
    // up in the register.
    cDato &nominativo = frame()->aDati(FinestraPreparazioneLotto::DatoNominativo);
    QVERIFY(nominativo.HaElencoF4());
    QCOMPARE(nominativo.Direttiva().value(0).toString(), QStringLiteral("VerificaRubrica"));
    QCOMPARE(nominativo.Etichetta(), QStringLiteral("Nominativo"));
    QCOMPARE(frame()->aDati(FinestraPreparazioneLotto::DatoSingolo).Etichetta(),
             QStringLiteral("Opzione singolo cliente"));
    QVERIFY(frame()->aDati(FinestraPreparazioneLotto::DatoData).Obbligatorio());
    QVERIFY(frame()->aDati(FinestraPreparazioneLotto::DatoNumero).Obbligatorio());
    QCOMPARE(frame()->aDati(FinestraPreparazioneLotto::DatoData).TipoInput(), qint32(cDato::InputData));
    QCOMPARE(frame()->aDati(FinestraPreparazioneLotto::DatoNumero).TipoInput(), qint32(cDato::InputCifre));
    // The pro-formas have one field more, the choice of the customers' kind checked further down.
    QCOMPARE(frame()->aDatis().Conteggio(), tipo == 0 ? 4 : 5);
    QVERIFY(!controllo<QLabel>("etcLabel8")->isVisible());
    QCOMPARE(controllo<QLabel>("etcLabel8")->text(), QStringLiteral("Attendere prego, elaborazione in corso..."));
    QCOMPARE(controllo<QLabel>("etcLabel0")->text(), QStringLiteral("Data fatturazione"));
    QCOMPARE(controllo<QLabel>("etcLabel1")->text(), QStringLiteral("Primo numero di fattura"));
    QCOMPARE(controllo<QLabel>("etcLabel2")->text(), QStringLiteral("Nominativo"));
    if (tipo == 1) {
        auto *cmb = controllo<QComboBox>("cmbSeleziona");
        // The order of the items matters: esecuzione picks them by index, 0 for everybody, 1 for
        // the suspended customers, 2 for those not suspended.
        QCOMPARE(cmb->count(), 3);
        QCOMPARE(cmb->currentIndex(), 0);
        QCOMPARE(cmb->itemText(0), QStringLiteral("Tutti i clienti"));
        QCOMPARE(cmb->itemText(1), QStringLiteral("Solo i clienti con fatturazione sospesa"));
        QCOMPARE(cmb->itemText(2), QStringLiteral("Solo i clienti con fatturazione NON sospesa"));
        QCOMPARE(controllo<QLabel>("etcLabel4")->text(), QStringLiteral("Seleziona tipo clienti"));
        QVERIFY(!w->findChild<QLabel *>(QStringLiteral("etcMessaggi")));
    } else {
        // Each window lacks what belongs to the other: the invoices have the summary and no choice
        // of customers, the pro-formas the reverse. 1,590.00 is 1,340.00 of customer 101, 200.00
        // of 102 and 50.00 of 105.
        QVERIFY(!w->findChild<QComboBox *>(QStringLiteral("cmbSeleziona")));
        QCOMPARE(controllo<QLabel>("etcMessaggi")->text(),
                 documenti ? QStringLiteral("Saranno preparate 3 fatture per un totale di € 1.590,00") + Acapo +
                                 QStringLiteral("(al netto di Iva, Ritenuta d'acconto, Casse previdenziali)")
                           : QStringLiteral("Nessuna fattura da preparare!"));
    }
    QCOMPARE(m_d->messaggi.testi(), QStringList());
}

void TestFrmPreparazioneLotti::campi_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("passi"); // "campo=testo" left in turn
    QTest::addColumn<QString>("data");      // the date field after them
    QTest::addColumn<QString>("numero");    // the number field after them
    QTest::addColumn<QDate>("minima");
    QTest::addColumn<QStringList>("attesi"); // messages

    // The refusal names the smallest date, 01/03/2024, which is the date of the last document:
    // credit note 9 for the invoices, pro-forma 1 for the others. The same day is allowed, an
    // earlier one is not.
    const QString sottoData = QStringLiteral("Data fatturazione non può essere inferiore a 01/03/2024!");
    // The two windows share the rules for date and number, so the rows are the same for both and
    // only the number proposed for 2024 differs, 10 or 2.
    for (int tipo : {0, 1}) {
        const char *t = tipo == 0 ? "fatture" : "pro-forma";
        const QString proposto = tipo == 0 ? QStringLiteral("10") : QStringLiteral("2");
        // The year of the date typed gives its proposal: with documents that
        // year's last number and date, without any number 1 and the
        // smallest date kept.
        QTest::addRow("%s, anno con documenti", t)
            << tipo << QStringList{QStringLiteral("txtData=25/01/2025")} << QStringLiteral("25/01/2025")
            << QStringLiteral("4") << QDate(2025, 1, 20) << QStringList();
        // No documents in 2026, so the number restarts from 1 while the smallest date stays the
        // one of 2024 found at opening.
        QTest::addRow("%s, anno senza documenti", t)
            << tipo << QStringList{QStringLiteral("txtData=10/01/2026")} << QStringLiteral("10/01/2026")
            << QStringLiteral("1") << QDate(2024, 3, 1) << QStringList();
        // A refused date stays in the field for the user to correct, and it changes neither the
        // number proposed nor the smallest date.
        QTest::addRow("%s, data prima dell'ultimo documento", t)
            << tipo << QStringList{QStringLiteral("txtData=29/02/2024")} << QStringLiteral("29/02/2024") << proposto
            << QDate(2024, 3, 1) << QStringList{sottoData};
        // An empty date becomes today.
        QTest::addRow("%s, data vuota", t)
            << tipo << QStringList{QStringLiteral("txtData=")} << QStringLiteral("15/03/2024") << proposto
            << QDate(2024, 3, 1) << QStringList();
        // A refused number stays as typed too; the message gives the lowest one accepted, 10 or 2.
        QTest::addRow("%s, numero sotto la proposta", t)
            << tipo << QStringList{QStringLiteral("txtNumero=1")} << QStringLiteral("15/03/2024") << QStringLiteral("1")
            << QDate(2024, 3, 1)
            << QStringList{QStringLiteral("Primo numero di fattura non può essere inferiore a ") + proposto +
                           QStringLiteral("!")};
        QTest::addRow("%s, numero sopra la proposta", t)
            << tipo << QStringList{QStringLiteral("txtNumero=25")} << QStringLiteral("15/03/2024")
            << QStringLiteral("25") << QDate(2024, 3, 1) << QStringList();
        // The last step passes through the date without typing. As the date was not edited the
        // number chosen by hand, 25, must survive.
        QTest::addRow("%s, stessa data due volte", t)
            << tipo
            << QStringList{QStringLiteral("txtData=15/03/2024"), QStringLiteral("txtNumero=25"),
                           QStringLiteral("txtData")}
            << QStringLiteral("15/03/2024") << QStringLiteral("25") << QDate(2024, 3, 1) << QStringList();
        // Differs from the row above only in the last step, where the same date is typed again.
        // Typing counts as a new date even when the value is equal, so the proposal comes back and
        // replaces 25.
        QTest::addRow("%s, data ridigitata", t)
            << tipo
            << QStringList{QStringLiteral("txtData=15/03/2024"), QStringLiteral("txtNumero=25"),
                           QStringLiteral("txtData=15/03/2024")}
            << QStringLiteral("15/03/2024") << proposto << QDate(2024, 3, 1) << QStringList();
    }
}

void TestFrmPreparazioneLotti::campi()
{
    QFETCH(int, tipo);
    QFETCH(QStringList, passi);
    QFETCH(QString, data);
    QFETCH(QString, numero);
    QFETCH(QDate, minima);
    QFETCH(QStringList, attesi);
    clienti();
    const QString tabella = tipo == 0 ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma");
    // The higher number goes in first, so the last row inserted is not the last document of 2025.
    // The proposal has to look for the greatest number, 3 + 1 = 4, and the latest date,
    // 20/01/2025.
    documento(tabella, 3, QStringLiteral("2025-01-20"));
    documento(tabella, 2, QStringLiteral("2025-01-10"));
    FinestraPreparazioneLotto *w = apri(tipo);
    // A step is "field=text", or the field name alone, which becomes a null text: lascia then
    // presses Enter without touching the content.
    for (const QString &passo : passi) {
        const QString campo = passo.section(QLatin1Char('='), 0, 0);
        lascia(campo.toLatin1().constData(),
               passo.contains(QLatin1Char('=')) ? passo.section(QLatin1Char('='), 1) : QString());
    }
    // The messages of all the steps together, so an unexpected one at a middle step shows here as
    // well.
    QCOMPARE(m_d->messaggi.testi(), attesi);
    QCOMPARE(controllo<QLineEdit>("txtData")->text(), data);
    QCOMPARE(controllo<QLineEdit>("txtNumero")->text(), numero);
    QCOMPARE(w->DataMinima().value_or(QDate()), minima);
}

void TestFrmPreparazioneLotti::anteprima_data()
{
    QTest::addColumn<QList<qint64>>("tasse"); // withholding, contribution 1, contribution 2
    QTest::addColumn<bool>("addebiti");
    QTest::addColumn<QString>("cliente"); // "-": unticked; "=x": x put in the field before ticking;
                                          // "!x": typed and refused; else typed
    QTest::addColumn<QString>("atteso");

    // 1000 + 40 of customer 101, 200 of 102 and 50 of 105. Unlike in clienti, there is no charge
    // of 300 held by a pro-forma, hence 1,290.00 and not 1,590.00.
    const QString tre = QStringLiteral("Saranno preparate 3 fatture per un totale di € 1.290,00") + Acapo;
    const QList<qint64> tutte{20, 4, 0};
    QTest::newRow("tre clienti") << tutte << true << QStringLiteral("-")
                                 << tre + QStringLiteral("(al netto di Iva, Ritenuta d'acconto, Casse previdenziali)");
    // Contribution 2 alone is enough for the summary to name the contributions, and with no
    // withholding rate the withholding is not named.
    QTest::newRow("senza ritenuta") << QList<qint64>{0, 0, 2} << true << QStringLiteral("-")
                                    << tre + QStringLiteral("(al netto di Iva, Casse previdenziali)");
    QTest::newRow("senza casse") << QList<qint64>{20, 0, 0} << true << QStringLiteral("-")
                                 << tre + QStringLiteral("(al netto di Iva, Ritenuta d'acconto)");
    QTest::newRow("nessuna aliquota") << QList<qint64>{0, 0, 0} << true << QStringLiteral("-")
                                      << tre + QStringLiteral("(al netto di Iva)");
    QTest::newRow("nessun addebito") << tutte << false << QStringLiteral("-")
                                     << QStringLiteral("Nessuna fattura da preparare!");
    // The sentence keeps its plural with one document too; the expected text follows it to the
    // letter.
    QTest::newRow("un cliente") << tutte << true << QStringLiteral("102")
                                << QStringLiteral("Saranno preparate 1 fatture per un totale di € 200,00") + Acapo +
                                       QStringLiteral("(al netto di Iva, Ritenuta d'acconto, Casse previdenziali)");
    QTest::newRow("cliente sospeso") << tutte << true << QStringLiteral("103")
                                     << QStringLiteral("Nessuna fattura da preparare!");
    QTest::newRow("cliente con ufficio pubblico")
        << tutte << true << QStringLiteral("104") << QStringLiteral("Nessuna fattura da preparare!");
    QTest::newRow("singolo senza cliente")
        << tutte << true << QString()
        << tre + QStringLiteral("(al netto di Iva, Ritenuta d'acconto, Casse previdenziali)");
    // A text that is no customer code selects nobody and reads nothing.
    QTest::newRow("testo che non è un codice") << tutte << true << QStringLiteral("=1 OR 1=1") << QString();
    // In both rows the summary becomes empty, which differs from "Nessuna fattura da preparare!":
    // that sentence is the answer to a valid code without charges.
    QTest::newRow("codice con apostrofo") << tutte << true << QStringLiteral("=101'") << QString();
    // A value the register check refuses still refreshes the summary.
    QTest::newRow("codice inesistente") << tutte << true << QStringLiteral("!999")
                                        << QStringLiteral("Nessuna fattura da preparare!");
    // 999 reads as a code and finds no charges, so the summary says there is nothing to prepare.
    // "Zeta" is no code at all, so the summary is left empty.
    QTest::newRow("nome inesistente") << tutte << true << QStringLiteral("!Zeta") << QString();
}

void TestFrmPreparazioneLotti::anteprima()
{
    // Customers 101 (1,000.00 and 40.00 of another kind), 102 (200.00) and
    // 105 (50.00, no register row) are invoiced: 1,290.00 without the charge
    // already invoiced, those of the suspended customer and of the office.
    QFETCH(QList<qint64>, tasse);
    QFETCH(bool, addebiti);
    QFETCH(QString, cliente);
    QFETCH(QString, atteso);
    aliquote(tasse.at(0), tasse.at(1), tasse.at(2));
    for (qint64 codice : {101, 102, 103, 104})
        m_d->cliente(codice);
    sospeso(103);
    ufficioPubblico(104);
    if (addebiti) {
        documento(QStringLiteral("FattureEmesse"), 1, QStringLiteral("2024-01-10"));
        // No condition is needed on the ID: the table holds just the invoice inserted on the line
        // before.
        const qint32 fattura = m_d->valore(QStringLiteral("SELECT ID FROM FattureEmesse")).toInt();
        addebito(101, 1000);
        addebito(101, 40, 1);
        addebito(101, 77, 0, fattura);
        addebito(102, 200);
        addebito(103, 500);
        addebito(104, 700);
        addebito(105, 50);
    }
    apri(0);
    // Drops what the opening may have said, so the counts below cover only what is typed here.
    m_d->messaggi.azzera();
    // The text is put in without leaving the field, so the register check has not seen it when the
    // tick refreshes the summary. The summary must cope by itself with a text that is not a code.
    if (cliente.startsWith(QLatin1Char('='))) {
        controllo<QLineEdit>("txtNominativo")->setText(cliente.mid(1));
        singolo(QString());
    } else if (cliente.startsWith(QLatin1Char('!'))) {
        // Ticks first, then types and leaves, so the register check refuses the value with exactly
        // one message. The messages are cleared afterwards, because the last line of the test
        // wants none from the summary itself.
        singolo(QString());
        lascia("txtNominativo", cliente.mid(1));
        QCOMPARE(m_d->messaggi.conteggio(), 1);
        QVERIFY(frame()->RifiutoDetto(FinestraPreparazioneLotto::DatoNominativo));
        m_d->messaggi.azzera();
    } else if (cliente != QLatin1String("-")) {
        singolo(cliente);
    }
    QCOMPARE(controllo<QLabel>("etcMessaggi")->text(), atteso);
    QCOMPARE(m_d->messaggi.testi(), QStringList());
}

// ---- The runs ------------------------------------------------------------------------

void TestFrmPreparazioneLotti::esecuzione_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("seleziona");   // pro-formas: the item of the customers' kind
    QTest::addColumn<QString>("cliente"); // "": unticked
    QTest::addColumn<QString>("numero");  // typed over the proposal, "" keeps it
    QTest::addColumn<QList<quint8>>("risposte");
    QTest::addColumn<QStringList>("attesi");  // "style|text"
    QTest::addColumn<QStringList>("scritti"); // "codRubrica|NumeroDocumento|DataDocumento"
    QTest::addColumn<int>("collegati");       // charges linked to the run's documents
    QTest::addColumn<bool>("proFormaChiusa"); // pro-forma 1 afterwards

    // %1 is the number of documents about to be written. The question comes before any writing, so
    // with No it is the only message.
    const QString domanda =
        QStringLiteral("36|Saranno preparate %1 fatture.") + Acapo + QStringLiteral("Vuoi continuare?");
    const QString domandaPf =
        QStringLiteral("36|Saranno preparate %1 fatture pro-forma.") + Acapo + QStringLiteral("Vuoi continuare?");
    const QList<quint8> si{tqSistema::vbYes};
    const QList<quint8> no{tqSistema::vbNo};
    // The documents take the date on the card, which the fixed clock sets to 15 March 2024.
    const QString giorno = QStringLiteral("|2024-03-15");

    // Invoices: the charges not invoiced of 101 (held by the pro-forma too),
    // 102 and 105; the pro-forma whose rows were invoiced is closed.
    QTest::newRow("fatture, tutti i clienti")
        << 0 << 0 << QString() << QString() << si
        << QStringList{domanda.arg(3),
                       QStringLiteral("64|Sono state preparate con successo le fatture dalla numero 10 alla numero 12")}
        << QStringList{QStringLiteral("101|10") + giorno, QStringLiteral("102|11") + giorno,
                       QStringLiteral("105|12") + giorno}
        << 5 << true;
    // The number typed becomes the first of the run and the others follow without gaps: 20, 21, 22
    // instead of 10, 11, 12.
    QTest::newRow("fatture, primo numero scelto")
        << 0 << 0 << QString() << QStringLiteral("20") << si
        << QStringList{domanda.arg(3),
                       QStringLiteral("64|Sono state preparate con successo le fatture dalla numero 20 alla numero 22")}
        << QStringList{QStringLiteral("101|20") + giorno, QStringLiteral("102|21") + giorno,
                       QStringLiteral("105|22") + giorno}
        << 5 << true;
    // A single customer has its own wording, without a range. Pro-forma 1 stays open, because its
    // charge belongs to 101 and is not invoiced by this run.
    QTest::newRow("fatture, un cliente") << 0 << 0 << QStringLiteral("102") << QString() << si
                                         << QStringList{domanda.arg(1),
                                                        QStringLiteral("64|Fattura numero 10 preparata con successo!")}
                                         << QStringList{QStringLiteral("102|10") + giorno} << 1 << false;
    // With nothing to prepare no question is asked, so there is no answer to queue.
    QTest::newRow("fatture, cliente sospeso")
        << 0 << 0 << QStringLiteral("103") << QString() << QList<quint8>{}
        << QStringList{QStringLiteral("64|Nessuna fattura da preparare!")} << QStringList() << 0 << false;
    QTest::newRow("fatture, risposta no")
        << 0 << 0 << QString() << QString() << no << QStringList{domanda.arg(3)} << QStringList() << 0 << false;
    // Pro-formas: the free charges, by the customers' kind.
    QTest::newRow("pro-forma, tutti i clienti")
        << 1 << 0 << QString() << QString() << si
        << QStringList{domandaPf.arg(5), QStringLiteral("64|Sono state preparate con successo le fatture pro-forma "
                                                        "dalla numero 2 alla numero 6")}
        << QStringList{QStringLiteral("101|2") + giorno, QStringLiteral("102|3") + giorno,
                       QStringLiteral("103|4") + giorno, QStringLiteral("104|5") + giorno,
                       QStringLiteral("105|6") + giorno}
        << 6 << false;
    // One document only, yet the message speaks of a range, "2 to 2": the wording for one document
    // depends on the single customer being ticked and not on the count.
    QTest::newRow("pro-forma, clienti sospesi")
        << 1 << 1 << QString() << QString() << si
        << QStringList{domandaPf.arg(1), QStringLiteral("64|Sono state preparate con successo le fatture pro-forma "
                                                        "dalla numero 2 alla numero 2")}
        << QStringList{QStringLiteral("103|2") + giorno} << 1 << false;
    // 103 is the suspended customer and is skipped, and the numbers stay consecutive: 104 takes 4,
    // which 103 has in the run for everybody.
    QTest::newRow("pro-forma, clienti non sospesi")
        << 1 << 2 << QString() << QString() << si
        << QStringList{domandaPf.arg(4), QStringLiteral("64|Sono state preparate con successo le fatture pro-forma "
                                                        "dalla numero 2 alla numero 5")}
        << QStringList{QStringLiteral("101|2") + giorno, QStringLiteral("102|3") + giorno,
                       QStringLiteral("104|4") + giorno, QStringLiteral("105|5") + giorno}
        << 5 << false;
    // Two charges linked, 1000 and 40. The 300 of the same customer is already held by pro-forma 1
    // and is not taken again.
    QTest::newRow("pro-forma, un cliente")
        << 1 << 2 << QStringLiteral("101") << QString() << si
        << QStringList{domandaPf.arg(1), QStringLiteral("64|Fattura pro-forma numero 2 preparata con successo!")}
        << QStringList{QStringLiteral("101|2") + giorno} << 2 << false;
    // The customers' kind applies to the single customer as well: 103 is suspended, item 2 leaves
    // it out, and nothing remains.
    QTest::newRow("pro-forma, cliente di altro tipo")
        << 1 << 2 << QStringLiteral("103") << QString() << QList<quint8>{}
        << QStringList{QStringLiteral("64|Nessuna fattura pro-forma da preparare!")} << QStringList() << 0 << false;
    QTest::newRow("pro-forma, risposta no")
        << 1 << 0 << QString() << QString() << no << QStringList{domandaPf.arg(5)} << QStringList() << 0 << false;
}

void TestFrmPreparazioneLotti::esecuzione()
{
    QFETCH(int, tipo);
    QFETCH(int, seleziona);
    QFETCH(QString, cliente);
    QFETCH(QString, numero);
    QFETCH(QList<quint8>, risposte);
    QFETCH(QStringList, attesi);
    QFETCH(QStringList, scritti);
    QFETCH(int, collegati);
    QFETCH(bool, proFormaChiusa);
    clienti();
    apri(tipo);
    if (tipo == 1)
        controllo<QComboBox>("cmbSeleziona")->setCurrentIndex(seleziona);
    if (!numero.isEmpty())
        lascia("txtNumero", numero);
    if (!cliente.isEmpty())
        singolo(cliente);
    // Filling in the card must be silent; from here on the messages recorded are those of the run.
    QCOMPARE(m_d->messaggi.testi(), QStringList());

    const QString tabella = tipo == 0 ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma");
    const QString collegamento = tipo == 0 ? QStringLiteral("IDFatturaEmessa") : QStringLiteral("IDFatturaProForma");
    // The count of the whole table backs up the list of documenti, which looks only at some
    // numbers: a document written with a low number or in the other numbering would escape the
    // list but not the count.
    const int primaDocumenti = m_d->conteggio(tabella);
    for (quint8 r : risposte)
        m_d->messaggi.rispondi({r});
    ok();

    QCOMPARE(messaggi(m_d->messaggi, titolo()), attesi);
    QCOMPARE(documenti(tabella), scritti);
    QCOMPARE(m_d->conteggio(tabella), primaDocumenti + int(scritti.size()));
    // Counts the charges whose link points to a document of the run, with the same limits as
    // documenti, so the old links made by clienti stay out.
    QCOMPARE(m_d->conteggio(QStringLiteral("ImportiDaFatturare"),
                            QStringLiteral("%1 IN (SELECT ID FROM %2 WHERE %3)")
                                .arg(collegamento, tabella,
                                     tipo == 0 ? QStringLiteral("NumeroDocumento >= 10 AND Sezionale = 0")
                                               : QStringLiteral("NumeroDocumento >= 2"))),
             collegati);
    // Only a run of invoices that takes the charge of pro-forma 1 closes it; the runs of
    // pro-formas and those answered with No leave it open.
    QCOMPARE(
        m_d->valore(QStringLiteral("SELECT PartitaChiusa FROM FattureProForma WHERE ID = ?"), {m_idProForma}).toBool(),
        proFormaChiusa);
    QVERIFY(!controllo<QLabel>("etcLabel8")->isVisible());
}

void TestFrmPreparazioneLotti::esempio_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QList<qint64>>("tasse");  // withholding, contribution 1, contribution 2
    QTest::addColumn<QStringList>("addebiti"); // "amount|kind|VAT code|account"
    // For the invoice: services 1000 + 250 = 1250; contribution 1 is 4%, 50.00; taxable 1300.00;
    // VAT 220 + 25 + 11 = 256.00; withholding 20% of 1300, 260.00. The exempt 40.00 stays out of
    // the taxable amount and is added at the end: 1300 + 256 + 40 - 260 = 1336.00.
    QTest::addColumn<QString>("testata"); // "Imponibile|Iva|Importo|Cassa1|Cassa2|RitenutaAcconto|TotaleAltriAddebiti"
    // One row for each contribution above zero and one for each pair of VAT code and account. In
    // the pro-forma 1000.00 and 250.55 share code and account, so they make a single row of
    // 1250.55.
    QTest::addColumn<QStringList>("dettaglio"); // "code|account|taxable|rate|VAT|text"

    // A customer's invoice: services at 22 and 10 per cent, another charge
    // exempt; contribution 1 subject to the withholding.
    QTest::newRow("fattura") << 0 << QList<qint64>{20, 4, 0}
                             << QStringList{QStringLiteral("1000.00|0|22|A"), QStringLiteral("250.00|0|10|A"),
                                            QStringLiteral("40.00|1|ES|")}
                             << QStringLiteral("1300.00|256.00|1336.00|50.00|0.00|260.00|40.00")
                             << QStringList{QStringLiteral("   22||50.00|22.00|11.00|INPS al 22,00%"),
                                            QStringLiteral("10|A|250.00|10.00|25.00|Totale importi al 10,00%"),
                                            QStringLiteral("22|A|1000.00|22.00|220.00|Totale importi al 22,00%"),
                                            QStringLiteral("ES||40.00|0.00|0.00|Totale importi al 0,00%")};
    // A pro-forma: a service without code takes 22, contributions at the
    // default rate, a charge of 0 makes no row.
    QTest::newRow("pro-forma") << 1 << QList<qint64>{20, 4, 2}
                               << QStringList{QStringLiteral("1000.00|0|   22|R1"), QStringLiteral("250.55|0||R1"),
                                              QStringLiteral("30.00|1|   22|R2"), QStringLiteral("0.00|0|   22|R1")}
                               << QStringLiteral("1326.58|298.44|1394.91|50.02|26.01|260.11|30.00")
                               << QStringList{QStringLiteral("   22||26.01|22.00|5.72|Cassa previd. al 22,00%"),
                                              QStringLiteral("   22||50.02|22.00|11.00|Contr. previd. al 22,00%"),
                                              QStringLiteral("   22|R1|1250.55|22.00|275.12|Totale importi al 22,00%"),
                                              QStringLiteral("   22|R2|30.00|22.00|6.60|Totale importi al 22,00%")};
}

void TestFrmPreparazioneLotti::esempio()
{
    // One customer's document written through the window, header and VAT
    // detail, and its charges linked.
    QFETCH(int, tipo);
    QFETCH(QList<qint64>, tasse);
    QFETCH(QStringList, addebiti);
    QFETCH(QString, testata);
    QFETCH(QStringList, dettaglio);
    aliquote(tasse.at(0), tasse.at(1), tasse.at(2));
    auto c = m_d->db();
    // The code 22 comes from init; the test adds 10 and the exempt ES.
    c->Esegui(
        QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Nuovo) VALUES ('10', 'Iva 10%', ?, 1)"),
        {euro(10).comeVariant()});
    c->Esegui(
        QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Nuovo) VALUES ('ES', 'Esente', 0, 1)"));
    m_d->cliente(120);
    for (const QString &a : addebiti) {
        const QStringList p = a.split(QLatin1Char('|'));
        // The charges are stored with a rate of 0, so the 22 and 10 of the expected detail cannot
        // come from them: the run has to work them out from the VAT code.
        c->Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, IDFatturaProForma, codRubrica, "
                                 "codSiglaPrestazione, CodSiglaIva, CodPianoDeiConti, RigaInFattura, Importo, "
                                 "AliquotaIva, Quantita, ImportoUnitario, TipoAddebito, DataSistema) "
                                 "VALUES (0, 0, 120, 'PAGHE', ?, ?, 'Riga', ?, 0, 1, ?, ?, '2024-03-02 08:00:00')"),
                  {p.at(2), p.at(3), Currency::daTestoPunto(p.at(0))->comeVariant(),
                   Currency::daTestoPunto(p.at(0))->comeVariant(), p.at(1).toInt()});
    }
    apri(tipo);
    m_d->messaggi.rispondi({tqSistema::vbYes});
    ok();
    // Two messages, the question and the outcome.
    QCOMPARE(m_d->messaggi.conteggio(), 2);
    QCOMPARE(m_d->messaggi.ultima().stile, int(tqSistema::vbInformation));

    const QString tabella = tipo == 0 ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma");
    // Turns the ten-thousandths of the table into a text with two decimals, for instance 13000000
    // into "1300.00", to compare with the rows.
    const QString importo = QStringLiteral("printf('%.2f', %1 / 10000.0)");
    QStringList campi;
    for (const char *campo :
         {"Imponibile", "Iva", "Importo", "Cassa1", "Cassa2", "RitenutaAcconto", "TotaleAltriAddebiti"})
        campi << importo.arg(QString::fromLatin1(campo));
    // For the pro-forma: services 1250.55; contribution 1 is 4%, 50.02; contribution 2 is 2% of
    // 1300.57, so on contribution 1 too, 26.01; taxable 1326.58. The withholding is 20% of
    // 1300.57, 260.11, without contribution 2. VAT 275.12 + 11.00 + 5.72 + 6.60 = 298.44. Total
    // 1326.58 + 298.44 + 30.00 - 260.11 = 1394.91.
    QCOMPARE(m_d->valore(QStringLiteral("SELECT %1 FROM %2 WHERE codRubrica = 120")
                             .arg(campi.join(QStringLiteral(" || '|' || ")), tabella))
                 .toString(),
             testata);
    const qint32 id = m_d->valore(QStringLiteral("SELECT ID FROM %1 WHERE codRubrica = 120").arg(tabella)).toInt();
    const QString dettagli = tipo == 0 ? QStringLiteral("FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ?")
                                       : QStringLiteral("FattureProFormaDettaglioIva WHERE IDFatturaProForma = ?");
    // The account may be null, and in SQL a null operand makes the whole concatenation null;
    // IFNULL keeps the row readable.
    const QString riga = QStringLiteral("CodSiglaIva || '|' || IFNULL(CodPianoDeiConti, '') || '|' || %1 || '|' || %2 "
                                        "|| '|' || %3 || '|' || Assoggettamento")
                             .arg(importo.arg(QStringLiteral("Imponibile")), importo.arg(QStringLiteral("AliquotaIva")),
                                  importo.arg(QStringLiteral("Iva")));
    // Joins the rows into one value, as Valore returns only one. The separator is "#" because "|"
    // already divides the fields inside a row.
    const QString righe = m_d->valore(QStringLiteral("SELECT group_concat(r, '#') FROM (SELECT %1 AS r FROM %2 "
                                                     "ORDER BY r)")
                                          .arg(riga, dettagli),
                                      {id})
                              .toString();
    QStringList scritte = righe.split(QLatin1Char('#'));
    // Both lists are sorted by the same Qt comparison, so the result does not depend on the order
    // in which the database joined the rows.
    scritte.sort();
    dettaglio.sort();
    QCOMPARE(scritte, dettaglio);
    // All the charges are linked, the one of 0 included: four in the pro-forma, although that
    // charge adds nothing to the detail.
    QCOMPARE(m_d->conteggio(QStringLiteral("ImportiDaFatturare"),
                            (tipo == 0 ? QStringLiteral("IDFatturaEmessa") : QStringLiteral("IDFatturaProForma")) +
                                QStringLiteral(" = ?"),
                            {id}),
             int(addebiti.size()));
    if (tipo == 0)
        QVERIFY(!m_d->valore(QStringLiteral("SELECT CodiceIncasso FROM FattureEmesse WHERE ID = ?"), {id})
                     .toString()
                     .isEmpty());
}

void TestFrmPreparazioneLotti::bollo_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QString>("bollo"); // "BolloAssolto|BolloImporto" of the invoice, "" no e-invoice data

    // 20000 is 2,00 in ten-thousandths, the amount of the stamp.
    QTest::newRow("Sì") << quint8(tqSistema::vbYes) << QStringLiteral("1|20000");
    // With No the invoice is written all the same but has no e-invoice row, so the query finds
    // nothing and gives an empty text.
    QTest::newRow("No") << quint8(tqSistema::vbNo) << QString();
}

// An invoice with exempt amounts above 77,47: the window asks as the invoice
// editor asks, No preselected, between the count question and the writing.
void TestFrmPreparazioneLotti::bollo()
{
    QFETCH(quint8, risposta);
    QFETCH(QString, bollo);
    auto c = m_d->db();
    // A code with rate 0 and a Natura, unlike the ES of esempio, which has none.
    c->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Natura, Nuovo) "
                             "VALUES ('N4', 'Esente art. 10', 0, 4, 1)"));
    m_d->cliente(120);
    addebito(120, 100);
    // The inner call inserts the charge of 80 and returns its ID, then the update makes it exempt
    // and of the other kind. 80.00 is just above the threshold of 77,47; the charge of 100 at 22%
    // does not count towards it.
    c->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET CodSiglaIva = 'N4', TipoAddebito = 1 WHERE ID = ?"),
              {addebito(120, 80)});
    apri(0);
    // The order of the answers is the order of the questions: first Yes to the count, then the one
    // under test for the stamp.
    m_d->messaggi.rispondi({tqSistema::vbYes, risposta});
    ok();

    QCOMPARE(
        messaggi(m_d->messaggi, titolo()),
        (QStringList{QStringLiteral("36|Saranno preparate 1 fatture.") + Acapo + QStringLiteral("Vuoi continuare?"),
                     QStringLiteral("292|1 fatture contengono importi esenti superiori a € 77,47 senza bollo "
                                    "virtuale. Vuoi inserire il bollo?"),
                     QStringLiteral("64|Sono state preparate con successo le fatture dalla numero 1 alla numero "
                                    "1")}));
    QCOMPARE(m_d->valore(QStringLiteral("SELECT e.BolloAssolto || '|' || e.BolloImporto FROM FattureElettroniche e "
                                        "JOIN FattureEmesse f ON f.ID = e.IDFatturaEmessa WHERE f.codRubrica = 120"))
                 .toString(),
             bollo);
}

void TestFrmPreparazioneLotti::erroreAlTerzoCliente_data()
{
    QTest::addColumn<int>("tipo");
    // Third from the proposal: 10, 11, 12 for the invoices and 2, 3, 4 for the pro-formas.
    QTest::addColumn<int>("terzo"); // the number of the third document
    QTest::addColumn<QString>("errore");
    // The first line as the run words it, the cause on the next.
    QTest::newRow("fatture") << 0 << 12
                             << QStringLiteral("16|Preparazione fatture NON effettuata: Errore durante l'elaborazione "
                                               "dei dati!\r\nNumero riservato dall'amministrazione");
    QTest::newRow("pro-forma") << 1 << 4
                               << QStringLiteral("16|Preparazione fatture pro-forma NON effettuata: Errore durante "
                                                 "l'elaborazione dei dati!\r\nNumero riservato dall'amministrazione");
}

void TestFrmPreparazioneLotti::erroreAlTerzoCliente()
{
    // The database refuses the third document: nothing of the run stays.
    QFETCH(int, tipo);
    QFETCH(int, terzo);
    QFETCH(QString, errore);
    clienti();
    const QString tabella = tipo == 0 ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma");
    // ABORT undoes only the statement that failed; the two documents written before it would stay
    // in the database. Their absence afterwards therefore shows that the run is undone as a whole.
    m_d->db()->Esegui(QStringLiteral("CREATE TRIGGER guasto_terzo BEFORE INSERT ON %1 WHEN NEW.NumeroDocumento = %2 "
                                     "BEGIN SELECT RAISE(ABORT, 'Numero riservato dall''amministrazione'); END")
                          .arg(tabella)
                          .arg(terzo));
    // A picture of the queue in one text: links, VAT code and rate of the charges. Code and rate
    // are included so that a change made to a charge before the failure would show, and not just a
    // link left behind.
    const QString coda =
        QStringLiteral("SELECT group_concat(ID || ':' || IDFatturaEmessa || ':' || IDFatturaProForma || "
                       "':' || IFNULL(CodSiglaIva, '') || ':' || IFNULL(AliquotaIva, ''), ' ') "
                       "FROM ImportiDaFatturare");
    const QString codaPrima = m_d->valore(coda).toString();
    const int documentiPrima = m_d->conteggio(tabella);
    apri(tipo);
    m_d->messaggi.rispondi({tqSistema::vbYes});
    ok();
    const QStringList testi = messaggi(m_d->messaggi, titolo());
    QCOMPARE(testi.size(), 2);
    QCOMPARE(testi.last(), errore);
    QCOMPARE(m_d->conteggio(tabella), documentiPrima);
    // The detail rows of the first two documents must go with them.
    QCOMPARE(m_d->conteggio(tabella == QLatin1String("FattureEmesse") ? QStringLiteral("FattureEmesseDettaglioIva")
                                                                      : QStringLiteral("FattureProFormaDettaglioIva")),
             0);
    QCOMPARE(m_d->valore(coda).toString(), codaPrima);
    QVERIFY(!controllo<QLabel>("etcLabel8")->isVisible());
    // The window goes on: a run after the failure writes.
    m_d->db()->Esegui(QStringLiteral("DROP TRIGGER guasto_terzo"));
    // Clears the messages of the failed run, so that the two counted below are the question and
    // the outcome of the second one.
    m_d->messaggi.azzera();
    m_d->messaggi.rispondi({tqSistema::vbYes});
    ok();
    QCOMPARE(messaggi(m_d->messaggi, titolo()).size(), 2);
    QCOMPARE(m_d->messaggi.richieste().last().stile, int(tqSistema::vbInformation));
    QVERIFY(m_d->conteggio(tabella) > documentiPrima);
}

void TestFrmPreparazioneLotti::proFormaNonChiuse()
{
    // The invoices are committed; closing the pro-formas afterwards fails: told, the invoices stay.
    clienti();
    m_d->db()->Esegui(QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento) "
                                     "VALUES (999, 1, '2024-01-02')"));
    // Fires on updates of the pro-formas only, so the invoices are written without hindrance and
    // the failure falls on the closing that follows.
    m_d->db()->Esegui(QStringLiteral("CREATE TRIGGER guasto_chiusura BEFORE UPDATE ON FattureProForma "
                                     "BEGIN SELECT RAISE(ABORT, 'archivio occupato'); END"));
    const int documentiPrima = m_d->conteggio(QStringLiteral("FattureEmesse"));
    apri(0);
    m_d->messaggi.rispondi({tqSistema::vbYes});
    ok();
    const QStringList testi = messaggi(m_d->messaggi, titolo());
    // Three messages: the question, the success of the invoices, then the warning about the
    // pro-formas with its cause. The success comes first and is not withdrawn, because the
    // invoices are already committed.
    QCOMPARE(testi.size(), 3);
    QVERIFY2(testi.value(1).startsWith(QString::number(tqSistema::vbInformation) + QLatin1Char('|')),
             qPrintable(testi.value(1)));
    QVERIFY2(testi.value(2).startsWith(QString::number(tqSistema::vbExclamation) +
                                       QStringLiteral("|Lo stato delle fatture pro-forma fatturate non è stato "
                                                      "aggiornato.\r\n")),
             qPrintable(testi.value(2)));
    QVERIFY(testi.value(2).contains(QStringLiteral("archivio occupato")));
    QVERIFY(m_d->conteggio(QStringLiteral("FattureEmesse")) > documentiPrima);
}

void TestFrmPreparazioneLotti::numeroOccupato_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("inizio");
    QTest::newRow("fatture") << 0 << QStringLiteral("Preparazione fatture NON effettuata");
    QTest::newRow("pro-forma") << 1 << QStringLiteral("Preparazione fatture pro-forma NON effettuata");
}

void TestFrmPreparazioneLotti::numeroOccupato()
{
    // Another PC takes the second number after the window proposed the
    // first: the run names it and writes nothing.
    QFETCH(int, tipo);
    QFETCH(QString, inizio);
    clienti();
    apri(tipo);
    const QString tabella = tipo == 0 ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma");
    // The second number and not the first: the run meets the conflict after the first document, so
    // a check made only on the starting number would not be enough. It is 11 for the invoices and
    // 3 for the pro-formas.
    const int secondo = controllo<QLineEdit>("txtNumero")->text().toInt() + 1;
    // Written straight to the company's file and not through the window's own calls, after the
    // proposal is already on the card.
    if (tipo == 0)
        AziendaDiProva::Esegui(m_d->fileAzienda(),
                               QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, "
                                              "Sezionale, SegnoMovimento) VALUES (102, ?, '2024-03-14', 0, 1)"),
                               {secondo});
    else
        AziendaDiProva::Esegui(
            m_d->fileAzienda(),
            QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, "
                           "Sezionale) VALUES (102, ?, '2024-03-14', 0)"),
            {secondo});
    // Counted after the other PC's document, which has to stay.
    const int prima = m_d->conteggio(tabella);
    m_d->messaggi.rispondi({tqSistema::vbYes});
    ok();
    const QList<tqSistema::RichiestaMessaggio> &r = m_d->messaggi.richieste();
    QCOMPARE(r.size(), 2);
    QCOMPARE(r.last().stile, int(tqSistema::vbExclamation));
    QCOMPARE(r.last().titolo, titolo());
    QVERIFY2(r.last().testo.startsWith(inizio) && r.last().testo.contains(QString::number(secondo)),
             qPrintable(r.last().testo));
    QCOMPARE(m_d->conteggio(tabella), prima);
    // The one link left is the one made by clienti: the 99 on the old invoice, or the 300 on
    // pro-forma 1.
    QCOMPARE(m_d->conteggio(QStringLiteral("ImportiDaFatturare"), tipo == 0 ? QStringLiteral("IDFatturaEmessa <> 0")
                                                                            : QStringLiteral("IDFatturaProForma <> 0")),
             1);
}

void TestFrmPreparazioneLotti::etichettaAttesa_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("fatture") << 0;
    QTest::newRow("pro-forma") << 1;
}

void TestFrmPreparazioneLotti::etichettaAttesa()
{
    // The wait label shows while the documents are written, never over a
    // message.
    QFETCH(int, tipo);
    clienti();
    apri(tipo);
    QLabel *attesa = controllo<QLabel>("etcLabel8");
    QList<bool> allaScrittura;
    // SQLite wants a plain C function, so the lambda captures nothing and receives the label and
    // the list through the user data. Called from a trigger, it records whether the label is
    // visible at the very moment a document is inserted, which cannot be seen from outside as ok
    // returns only at the end.
    const auto registra = [](sqlite3_context *contesto, int, sqlite3_value **) {
        auto *visibili = static_cast<std::pair<QLabel *, QList<bool> *> *>(sqlite3_user_data(contesto));
        visibili->second->append(visibili->first->isVisible());
        sqlite3_result_null(contesto);
    };
    // SQLite keeps the address of this local pair, so the function has to be removed before the
    // test returns.
    std::pair<QLabel *, QList<bool> *> dati{attesa, &allaScrittura};
    QCOMPARE(sqlite3_create_function(m_d->connessione()->Handle(), "attesa_visibile", 0, SQLITE_UTF8, &dati, registra,
                                     nullptr, nullptr),
             SQLITE_OK);
    // A temporary trigger belongs to the connection that creates it, so it goes on the one where
    // the function is registered and where the run writes.
    m_d->connessione()->Esegui(
        QStringLiteral("CREATE TEMP TRIGGER visibile AFTER INSERT ON %1 "
                       "BEGIN SELECT attesa_visibile(); END")
            .arg(tipo == 0 ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma")));
    QList<bool> aiMessaggi;
    // Setting a responder returns the previous one: the first call takes out the scripted one, the
    // second puts in its place a wrapper that notes the label's state and then passes the request
    // on, so the queued answers still work.
    tqSistema::RisponditoreMessaggi scriptati = tqSistema::ImpostaRisponditoreMessaggi({});
    tqSistema::ImpostaRisponditoreMessaggi([&](const tqSistema::RichiestaMessaggio &r) {
        aiMessaggi << attesa->isVisible();
        return scriptati(r);
    });
    m_d->messaggi.rispondi({tqSistema::vbYes});
    ok();
    // The wrapper refers to local variables, so the scripted responder goes back before they cease
    // to exist.
    tqSistema::ImpostaRisponditoreMessaggi(scriptati);
    // The trigger goes before the function it calls; the other way round, an insert in between
    // would fail on an unknown function.
    m_d->connessione()->Esegui(QStringLiteral("DROP TRIGGER visibile"));
    sqlite3_create_function(m_d->connessione()->Handle(), "attesa_visibile", 0, SQLITE_UTF8, nullptr, nullptr, nullptr,
                            nullptr);

    // One entry per document written, 3 invoices or 5 pro-formas, with the label visible at each
    // of them.
    QCOMPARE(allaScrittura, QList<bool>(tipo == 0 ? 3 : 5, true));
    // Question and outcome, both with the label hidden: it appears after the Yes and is gone
    // before the outcome is told.
    QCOMPARE(aiMessaggi, (QList<bool>{false, false}));
    QVERIFY(!attesa->isVisible());
}

void TestFrmPreparazioneLotti::chiusuraSenzaDomande_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("modo"); // 0 Annulla, 1 Esc, 2 closing the window
    // Three ways out for two windows, six rows in all.
    for (int tipo : {0, 1})
        for (int modo : {0, 1, 2})
            QTest::addRow("%s, %s", tipo == 0 ? "fatture" : "pro-forma",
                          modo == 0   ? "annulla"
                          : modo == 1 ? "esc"
                                      : "chiusura")
                << tipo << modo;
}

void TestFrmPreparazioneLotti::chiusuraSenzaDomande()
{
    QFETCH(int, tipo);
    QFETCH(int, modo);
    clienti();
    FinestraPreparazioneLotto *w = apri(tipo);
    // Number, date and customer are all changed first: a card with changes is the case in which a
    // window might ask whether to save or discard them.
    lascia("txtNumero", QStringLiteral("40"));
    lascia("txtData", QStringLiteral("20/03/2024"));
    singolo(QStringLiteral("102"));
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    const QString tabella = tipo == 0 ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma");
    const int prima = m_d->conteggio(tabella);
    if (modo == 0)
        QTest::mouseClick(frame()->ButtonANNULLA(), Qt::LeftButton);
    else if (modo == 1)
        QTest::keyClick(controllo<QLineEdit>("txtNumero"), Qt::Key_Escape);
    else
        w->close();
    // Waits, because the window may close only when the events are handled. A holder without a
    // window counts as closed too, since closing may destroy it, and the null check has to come
    // before isVisible.
    QTRY_VERIFY(tipo == 0 ? !m_fatture->finestra() || !m_fatture->finestra()->isVisible()
                          : !m_proForma->finestra() || !m_proForma->finestra()->isVisible());
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    QCOMPARE(m_d->conteggio(tabella), prima);
}

PROVA_MAIN(TestFrmPreparazioneLotti)
} // namespace tst_frmpreparazionelotti

#include "tst_frmpreparazionelotti.moc"
