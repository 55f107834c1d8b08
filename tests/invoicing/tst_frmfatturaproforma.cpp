// The pro-forma card offscreen, opened by its command key as the menu opens
// it: a new pro-forma numbered by the computer's year and filled with the
// customer's free charges, saved in one go; a stored one changed only with
// its box ticked, its removed lines gone from the queue; the delete and its
// choice about the charges; an invoiced pro-forma refused from the list; the
// side note; and the way to the invoice editor.
#include "common/Currency.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "database/AziendaDiProva.h"
#include "database/mDittaInLinea.h"
#include "framework/GrigliaRighe.h"
#include "framework/PaginaMenu.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "invoicing/EditorRigheFattura.h"
#include "invoicing/frmFatturaImmediata.h"
#include "invoicing/frmFatturaProForma.h"
#include "shell/Dispatcher.h"
#include "shell/RegistroFinestre.h"
#include "support/AmbienteFinestre.h"
#include "support/RaccoltaProve.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_frmfatturaproforma {

namespace md = mDittaInLinea;

namespace {

// Every expected number, date and sequence below rests on this day: the fixed clock returns it, so
// 2024 is the current year and 12/03/2024 the date a new document gets.
const QDate Oggi(2024, 3, 12);

// Amounts are written as the user would read them, with a comma for the decimals, as in "85,40".
// The parsed result is unwrapped with no fallback, so the text passed in must be a valid amount.
Currency euro(const char *testo)
{
    return Currency::daTesto(QString::fromLatin1(testo)).value();
}

} // namespace

// Each test fills a fresh company's tables with the helpers below, opens the real window, drives
// it through menu links, keys and buttons, then checks both what the window shows and what the
// tables hold. Message boxes are answered from a queue in m_ditta->messaggi, so a reply has to be
// queued before the action that asks for it.
class TestFatturaProForma : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and again before each of its data rows, with
    // cleanup after each one even if it failed, so no row sees the records of another.
    void init();
    void cleanup();

    void avvio_data();
    void avvio();
    void titoloElenco_data();
    void titoloElenco();
    void nuovaConAddebitiLiberi_data();
    void nuovaConAddebitiLiberi();
    void rigaDigitata();
    void rigaDiSoloTesto();
    void senzaRighe();
    void modificaConCasella();
    void rigaFatturataResta();
    void elimina_data();
    void elimina();
    void fatturataNonSiApre();
    void notaLaterale_data();
    void notaLaterale();
    void stampaSenzaRecord();
    void versoLaFattura();

private:
    void esegui(const QString &sql, const QVariantList &valori = {}) { m_ditta->connessione()->Esegui(sql, valori); }
    QVariant valore(const QString &sql, const QVariantList &valori = {}) { return m_ditta->valore(sql, valori); }
    // A stored amount (kept in ten-thousandths).
    Currency importo(const QString &sql, const QVariantList &valori = {})
    {
        // The raw integer goes straight into Currency with no text conversion, so it compares
        // exactly with euro(): a stored 3060000 equals euro("306").
        return Currency::daGrezzo(valore(sql, valori).toLongLong());
    }
    // The window opened by its command key, its start-up run.
    frmFatturaProForma *apri();
    // A click on a menu link is reproduced by giving the menu's page the link as its title. The
    // tests use "#CMD:" links for the window's own commands and "#MNU:" links to go to another
    // window.
    void comando(const QString &link) { m_w->tqExplorerBar1()->HTMLMenu()->Pagina()->ImpostaTitolo(link); }
    // The button is looked up by object name at each call and used without a check, so the window
    // must be open and still own a child of this name.
    void ok() { m_w->findChild<QAbstractButton *>(QStringLiteral("cmdButton0"))->click(); }
    void annulla() { m_w->findChild<QAbstractButton *>(QStringLiteral("cmdButton1"))->click(); }
    // Opens the stored pro-forma from the list.
    void apriProForma(qint32 id);
    // The box left: its text typed, the focus moved to the line grid's neighbour.
    void digita(const char *box, const QString &testo);
    // Returns null when no box has this name; digita checks for it, the other callers use the
    // result directly.
    QLineEdit *testo(const char *nome) const { return m_w->findChild<QLineEdit *>(QString::fromLatin1(nome)); }
    // A label that does not exist yields a marker text, so a wrong number shows up as a failed
    // comparison instead of a null pointer.
    QString etichetta(int n) const
    {
        auto *l = m_w->findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(n));
        return l ? l->text() : QStringLiteral("<manca>");
    }
    // Row 0 of this grid is not a document line: the first line is row 1, so a document with two
    // lines counts three rows.
    GrigliaRighe *griglia() const { return m_w->findChild<GrigliaRighe *>(QStringLiteral("grdInput0")); }

    // The four helpers from here insert one record each and return its ID, which the tests pass on
    // to link charges, pro-formas and invoices.
    qint32 cliente(qint64 codice, bool privato = false, int alqRitAcconto = 0, const QString &esenzione = QString());
    // A link left at 0 means none: with both IDs at 0 the charge is free, which is what a new
    // pro-forma offers to take in.
    qint32 addebito(qint64 cliente, const QString &riga, const char *importo, qint32 idProForma = 0,
                    qint32 idFattura = 0, int ordine = 0);
    qint32 proForma(qint32 numero, const QString &data, qint64 cliente, bool fatturata = false);
    qint32 fattura(qint32 numero, const QString &data, const char *importo);

    // Declared before the window environment, so that even without cleanup the company would be
    // destroyed after it.
    std::unique_ptr<AziendaDiProva::Azienda> m_ditta;
    std::unique_ptr<AmbienteFinestre> m_ambiente;
    // Not owned here: the open window is found and deleted through RegistroFinestre, and this
    // pointer is valid only while that window lives.
    frmFatturaProForma *m_w = nullptr;
};

void TestFatturaProForma::init()
{
    // Set before the company is created, so whatever asks for the time from here on gets nine
    // o'clock of the fixed day.
    Orologio::Imposta([] { return QDateTime(Oggi, QTime(9, 0)); });
    m_ditta = std::make_unique<AziendaDiProva::Azienda>();
    // The two windows take their side menus from these pages, and the tests drive them through the
    // links.
    m_ditta->copiaPagine({QStringLiteral("mnuFatturaProForma.HTM"), QStringLiteral("mnuFatturaImmediata.HTM")});
    esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('22', 'Iva', ?)"),
           {Currency::daUnita(22).comeVariant()});
    // The exempt code at rate 0 that notaLaterale gives to a customer with a letter of intent.
    esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('N2', 'Esente', 0)"));
    // The service that rigaDigitata calls up by typing its code: text, amount 120, rate code and
    // account all come from this record.
    esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, RigaInFattura, Importo00, CodSiglaIva, "
                          "CodPianoDeiConti) VALUES ('SRV', 'SRV', 'Servizio di prova', ?, '22', 'R01')"),
           {Currency::daUnita(120).comeVariant()});
    md::DatiAziendaInLinea dati;
    dati.TitoloFattura = QStringLiteral("Fattura");
    dati.TitoloProForma = QStringLiteral("Fattura Pro-Forma");
    // The company's withholding rate. It holds for business customers whose own rate is 0, so 300
    // of charges carry 60 of withholding.
    dati.AliquotaRitenuta = Currency::daUnita(20);
    md::AggiornaDatiAzienda(dati, QStringLiteral("Studio Rossi"));
    m_ambiente = std::make_unique<AmbienteFinestre>();
    // Every option granted: the windows open through the dispatcher.
    tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray(254, char(0xF8)));
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    // Both windows are registered by name because the commands open them by name, and because apri
    // and cleanup look them up in the same registry.
    RegistroFinestre::Registra(QStringLiteral("frmFatturaProForma"),
                               [](QWidget *p) -> QWidget * { return new frmFatturaProForma(p); });
    RegistroFinestre::Registra(QStringLiteral("frmFatturaImmediata"),
                               [](QWidget *p) -> QWidget * { return new frmFatturaImmediata(p); });
    MainModulo::InstallaDispatcher();
    // Each test starts with no pro-forma chosen in the session, whatever the one before it had
    // selected.
    md::ValoreSessione(QStringLiteral("IDProForma"), 0);
}

// Takes things down in the reverse order of init: windows first, while their database and
// environment still exist, then the environment, then the company. The clock is given back last.
void TestFatturaProForma::cleanup()
{
    // The registry is asked instead of m_w, since a test may have closed the pro-forma window
    // itself or left the invoice editor open.
    for (const char *nome : {"frmFatturaProForma", "frmFatturaImmediata"})
        if (QWidget *w = RegistroFinestre::Aperta(QString::fromLatin1(nome)))
            delete w;
    tqComandi::ImpostaEsecutore({});
    tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray());
    RegistroFinestre::Azzera();
    m_ambiente.reset();
    m_ditta.reset();
    // The window was deleted above, so the old address must not reach the next test.
    m_w = nullptr;
    Orologio::Imposta({});
}

// Returns null if the window did not open, did not finish its start-up within ten seconds or did
// not become active; callers wrap the call in QVERIFY and stop there. Active matters because
// digita and the grid tests send keys to the widget that has the focus, and an inactive window
// gives focus to none.
frmFatturaProForma *TestFatturaProForma::apri()
{
    tqComandi::EseguiComando(QStringLiteral("FatturaProForma"));
    // The cast gives null both when no window of that name is open and when it is of another
    // class.
    m_w = qobject_cast<frmFatturaProForma *>(RegistroFinestre::Aperta(QStringLiteral("frmFatturaProForma")));
    if (!m_w || !QTest::qWaitFor([this] { return m_w->tqExplorerBar1()->Inizializzato(); }, 10000) ||
        !QTest::qWaitForWindowActive(m_w))
        return nullptr;
    return m_w;
}

// The record is made current first, since the edit command carries no ID and works on the row
// selected in the list.
void TestFatturaProForma::apriProForma(qint32 id)
{
    QVERIFY(m_w->tqExplorerBar1()->PosizionaRecord(id));
    comando(QStringLiteral("#CMD:Modifica"));
}

// Types with real key events and then leaves the box, because the window acts on a customer code
// only when the focus goes. Questions raised by that step appear inside this call, so their
// replies must be queued before it. The box named must not be txtImportoScontoCassa, which is
// where the focus is sent.
void TestFatturaProForma::digita(const char *box, const QString &valore)
{
    QLineEdit *t = testo(box);
    QVERIFY(t);
    t->setFocus();
    QTRY_VERIFY(t->hasFocus());
    // What is already in the box gets replaced, not extended.
    t->selectAll();
    QTest::keyClicks(t, valore);
    testo("txtImportoScontoCassa")->setFocus();
    QTRY_VERIFY(!t->hasFocus());
}

// With the defaults this is a business customer without a withholding rate of its own or an
// exemption. Passing an exemption code also fills the year, 2024 to match the fixed clock, and the
// letter's description that the side note is expected to quote.
qint32 TestFatturaProForma::cliente(qint64 codice, bool privato, int alqRitAcconto, const QString &esenzione)
{
    return m_ditta->InserisciRiga(
        QStringLiteral("Rubrica"),
        {{QStringLiteral("Codice"), codice},
         {QStringLiteral("RagioneSociale"), QStringLiteral("Cliente %1").arg(codice)},
         {QStringLiteral("ChiaveRicerca"), QStringLiteral("CLIENTE %1").arg(codice)},
         {QStringLiteral("ClientePrivato"), privato},
         {QStringLiteral("AlqRitAcconto"), Currency::daUnita(alqRitAcconto).comeVariant()},
         {QStringLiteral("Email"), QStringLiteral("cliente%1@example.it").arg(codice)},
         {QStringLiteral("AnnoEsenzione"), esenzione.isEmpty() ? QString() : QStringLiteral("2024")},
         {QStringLiteral("CodSiglaIvaEsenzione"), esenzione},
         {QStringLiteral("DescrizioneEsenzione"), esenzione.isEmpty() ? QString() : QStringLiteral("Lettera n. 7")}});
}

// Quantity is 1, so unit price and amount are the same figure. The rate code is stored padded with
// blanks to five characters, while the loaded lines are expected to carry plain "22", so the tests
// also cover the trimming.
qint32 TestFatturaProForma::addebito(qint64 codice, const QString &riga, const char *importo, qint32 idProForma,
                                     qint32 idFattura, int ordine)
{
    const Currency i = euro(importo);
    return m_ditta->InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                                  {{QStringLiteral("codRubrica"), codice},
                                   {QStringLiteral("IDFatturaProForma"), idProForma},
                                   {QStringLiteral("IDFatturaEmessa"), idFattura},
                                   {QStringLiteral("RigaInFattura"), riga},
                                   {QStringLiteral("Importo"), i.comeVariant()},
                                   {QStringLiteral("ImportoUnitario"), i.comeVariant()},
                                   {QStringLiteral("Quantita"), 1},
                                   {QStringLiteral("CodSiglaIva"), QStringLiteral("   22")},
                                   {QStringLiteral("CodPianoDeiConti"), QStringLiteral("R01")},
                                   {QStringLiteral("AliquotaIva"), Currency::daUnita(22).comeVariant()},
                                   {QStringLiteral("OrdineRighe"), ordine},
                                   {QStringLiteral("DataSistema"), QDateTime(Oggi, QTime(8, 0))}});
}

// The totals are fixed at 100 + 22 = 122 and take no account of the lines a test adds. A card that
// shows 122,00 over other lines is therefore showing the stored totals.
qint32 TestFatturaProForma::proForma(qint32 numero, const QString &data, qint64 codice, bool fatturata)
{
    return m_ditta->InserisciRiga(QStringLiteral("FattureProForma"),
                                  {{QStringLiteral("codRubrica"), codice},
                                   {QStringLiteral("NumeroDocumento"), numero},
                                   {QStringLiteral("DataDocumento"), QDate::fromString(data, Qt::ISODate)},
                                   {QStringLiteral("Importo"), euro("122").comeVariant()},
                                   {QStringLiteral("Imponibile"), euro("100").comeVariant()},
                                   {QStringLiteral("Iva"), euro("22").comeVariant()},
                                   {QStringLiteral("PartitaChiusa"), fatturata}});
}

// The invoice belongs to customer 345, the one the tests use throughout. It serves as the
// definitive document that a charge can point to.
qint32 TestFatturaProForma::fattura(qint32 numero, const QString &data, const char *importo)
{
    return m_ditta->InserisciRiga(QStringLiteral("FattureEmesse"),
                                  {{QStringLiteral("codRubrica"), 345},
                                   {QStringLiteral("NumeroDocumento"), numero},
                                   {QStringLiteral("DataDocumento"), QDate::fromString(data, Qt::ISODate)},
                                   {QStringLiteral("SegnoMovimento"), 1},
                                   {QStringLiteral("Importo"), euro(importo).comeVariant()}});
}

// ---- A new pro-forma ---------------------------------------------------------------------

void TestFatturaProForma::avvio_data()
{
    QTest::addColumn<QStringList>("archivio"); // "numero data"
    QTest::addColumn<QString>("numero");
    // The highest number of the archive, 9, belongs to 2023: numbering starts again with the year,
    // so the first of 2024 is 1.
    QTest::newRow("primo dell'anno") << QStringList{QStringLiteral("9 2023-12-30")} << QStringLiteral("1");
    // The highest number, 7, is neither the first nor the last record inserted, so the expected 8
    // can come only from the maximum, not from the last row or the row count.
    QTest::newRow("segue il più alto") << QStringList{QStringLiteral("1 2024-01-10"), QStringLiteral("7 2024-03-01"),
                                                      QStringLiteral("3 2024-02-01")}
                                       << QStringLiteral("8");
}

void TestFatturaProForma::avvio()
{
    QFETCH(QStringList, archivio);
    QFETCH(QString, numero);
    cliente(345);
    // Each entry is split at the blank: "9 2023-12-30" becomes number 9 of 30 December 2023.
    for (const QString &r : archivio)
        proForma(r.section(QLatin1Char(' '), 0, 0).toInt(), r.section(QLatin1Char(' '), 1, 1), 345);
    QVERIFY(apri());
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Fattura Pro-Forma"));
    QCOMPARE(m_w->findChild<QWidget *>(QStringLiteral("corInput0"))->windowTitle(),
             QStringLiteral("Fattura Pro-Forma"));
    QVERIFY(m_w->Righe());
    // Text, amount and rate are shown; the other columns only keep the line.
    GrigliaRighe *g = griglia();
    QVERIFY(g->ColonnaVisibile(EditorRigheFattura::ColAliquotaIva));
    QVERIFY(!g->ColonnaVisibile(EditorRigheFattura::ColSiglaIva));
    comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(m_w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    QVERIFY(m_w->NuovaProForma());
    QCOMPARE(testo("txtNumero")->text(), numero);
    QCOMPARE(testo("txtData")->text(), QStringLiteral("12/03/2024"));
    // A new document lets the user change the proposed number; a stored one does not, as
    // modificaConCasella checks.
    QVERIFY(testo("txtNumero")->isEnabled());
    // The box that confirms a change makes sense only for a stored document, so a new one does not
    // show it.
    QVERIFY(m_w->findChild<QCheckBox *>(QStringLiteral("chkModifica"))->isHidden());
}

void TestFatturaProForma::titoloElenco_data()
{
    QTest::addColumn<QString>("titoloAzienda"); // the company's pro-forma title
    QTest::newRow("titolo dell'azienda") << "Fattura Pro-Forma";
    QTest::newRow("azienda senza titolo") << "";
}

// The list has its heading, as the other lists, whatever the company's document title.
void TestFatturaProForma::titoloElenco()
{
    QFETCH(QString, titoloAzienda);
    // Starts from the data set by init and changes the title alone, before the window opens, so
    // the window starts up with the title under test.
    md::DatiAziendaInLinea dati = md::DatiAzienda();
    dati.TitoloProForma = titoloAzienda;
    md::AggiornaDatiAzienda(dati, QStringLiteral("Studio Rossi"));
    QVERIFY(apri());
    tqExplorerBar *f = m_w->tqExplorerBar1();
    // The window opens on the list, and the card comes only after a command.
    QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
    QVERIFY(f->EtichettaTitolo()->isVisible());
    QCOMPARE(f->EtichettaTitolo()->text(), QStringLiteral("Fatture pro-forma"));
}

void TestFatturaProForma::nuovaConAddebitiLiberi_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("totale");
    // The total is 300 of charges plus 22 % VAT less 20 % withholding: 300 + 66 - 60 = 306. The
    // lines are expected by their order field, not in the order the test inserts them.
    QTest::newRow("sì") << int(tqSistema::vbYes) << QStringList{"Paghe marzo", "Consulenza"}
                        << QStringLiteral("306,00");
    QTest::newRow("no") << int(tqSistema::vbNo) << QStringList() << QStringLiteral("0,00");
}

// Of the five charges only the first two qualify. Each of the others fails for one reason: already
// in another pro-forma, already invoiced, or belonging to customer 346. On yes the test goes on to
// save and checks document, lines and VAT summary together.
void TestFatturaProForma::nuovaConAddebitiLiberi()
{
    QFETCH(int, risposta);
    QFETCH(QStringList, righe);
    QFETCH(QString, totale);
    cliente(345);
    // Takes number 1 of the year, so the new document is number 2 and can be found by that number
    // after saving.
    const qint32 altra = proForma(1, QStringLiteral("2024-02-01"), 345);
    addebito(345, QStringLiteral("Consulenza"), "200", 0, 0, 2);
    addebito(345, QStringLiteral("Paghe marzo"), "100", 0, 0, 1);
    addebito(345, QStringLiteral("In altra pro-forma"), "50", altra);
    addebito(345, QStringLiteral("Già fatturato"), "70", 0, fattura(4, QStringLiteral("2024-03-01"), "85,40"));
    addebito(346, QStringLiteral("Di un altro cliente"), "30");
    QVERIFY(apri());
    comando(QStringLiteral("#CMD:Aggiungi"));
    // Queued before the customer is typed: the question comes up as soon as the box is left.
    m_ditta->messaggi.rispondi({quint8(risposta)});
    digita("txtNominativo", QStringLiteral("345"));
    QCOMPARE(m_ditta->messaggi.testi(),
             QStringList{QStringLiteral("A questo cliente sono stati addebitati importi non ancora fatturati.\r\nSi "
                                        "vogliono inserire tali addebiti in questa fattura pro-forma?")});
    QStringList mostrate;
    for (const RigaFattura &r : m_w->Righe()->Righe())
        mostrate << r.cDescrizione;
    QCOMPARE(mostrate, righe);
    // A company with a withholding rate, a business customer: 20 % of 300.
    QCOMPARE(etichetta(3), totale);
    // After a no the document has no lines and could not be saved, so this row ends here.
    if (righe.isEmpty())
        return;
    QCOMPARE(etichetta(23), QStringLiteral("60,00 "));

    // The earlier question is cleared, so the next check sees only what the save itself says,
    // which must be nothing.
    m_ditta->messaggi.azzera();
    ok();
    QCOMPARE(m_ditta->messaggi.testi(), QStringList());
    const qint32 id = valore(QStringLiteral("SELECT ID FROM FattureProForma WHERE NumeroDocumento = 2")).toInt();
    QVERIFY(id > 0);
    QCOMPARE(importo(QStringLiteral("SELECT Importo FROM FattureProForma WHERE ID = ?"), {id}), euro("306"));
    // Joins text and position of each saved line into one string, so a missing, extra or misplaced
    // line shows in a single comparison. The inner query does the sorting, since group_concat
    // takes the rows as they arrive.
    QCOMPARE(valore(QStringLiteral("SELECT group_concat(RigaInFattura || ':' || OrdineRighe, ',') FROM (SELECT * "
                                   "FROM ImportiDaFatturare WHERE IDFatturaProForma = ? ORDER BY OrdineRighe)"),
                    {id})
                 .toString(),
             QStringLiteral("Paghe marzo:1,Consulenza:2"));
    // The summary's rows without its totals row.
    QCOMPARE(
        valore(QStringLiteral("SELECT count(*) FROM FattureProFormaDettaglioIva WHERE IDFatturaProForma = ?"), {id})
            .toInt(),
        1);
    // Both charges have the 22 rate, so they are added up in one summary row: 100 + 200 = 300.
    QCOMPARE(
        importo(QStringLiteral("SELECT Imponibile FROM FattureProFormaDettaglioIva WHERE IDFatturaProForma = ?"), {id}),
        euro("300"));
    // The other charges stay where they were.
    QCOMPARE(
        valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare WHERE IDFatturaProForma = ?"), {altra}).toInt(),
        1);
}

void TestFatturaProForma::rigaDigitata()
{
    cliente(345);
    QVERIFY(apri());
    comando(QStringLiteral("#CMD:Aggiungi"));
    // This customer has no charges waiting, so no question is asked and no reply is queued.
    digita("txtNominativo", QStringLiteral("345"));
    GrigliaRighe *g = griglia();
    // A service code typed in the text fills the line; its amount is taken.
    g->setFocus();
    // Giving the grid the focus is enough to open a line for typing; keys sent before that would
    // be lost.
    QTRY_VERIFY(m_w->Righe()->objGridFattura().RigaInModifica());
    for (const char *passo : {"SRV", "\r", "\r", "\r"}) {
        // Read again at each step, because Return moves on to the next cell and the widget holding
        // the focus may be another one by then.
        QWidget *fuoco = QApplication::focusWidget();
        QVERIFY(fuoco);
        if (*passo == '\r')
            QTest::keyClick(fuoco, Qt::Key_Return);
        else
            QTest::keyClicks(fuoco, QString::fromLatin1(passo));
    }
    // Row 0 plus the line just entered.
    QCOMPARE(g->Righe(), 2);
    QCOMPARE(g->TestoCella(1, EditorRigheFattura::ColDescrizione), QStringLiteral("Servizio di prova"));
    QCOMPARE(g->TestoCella(1, EditorRigheFattura::ColAliquotaIva), QStringLiteral("22"));
    // The customer cannot change once the lines are entered.
    QVERIFY(!testo("txtNominativo")->isEnabled());
    QCOMPARE(etichetta(1), QStringLiteral("120,00 "));
    // 120 plus 26,40 of VAT less 24,00 of withholding.
    QCOMPARE(etichetta(3), QStringLiteral("122,40"));
    ok();
    // Exactly one saved row, tied to a pro-forma and with its system date filled in, although the
    // line was typed and did not come from a stored charge.
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare WHERE IDFatturaProForma <> 0 AND "
                                   "RigaInFattura = 'Servizio di prova' AND DataSistema IS NOT NULL")),
             QVariant(1));
}

void TestFatturaProForma::rigaDiSoloTesto()
{
    cliente(345);
    addebito(345, QStringLiteral("Nota del mese"), "0", 0, 0, 1);
    addebito(345, QStringLiteral("Consulenza"), "100", 0, 0, 2);
    QVERIFY(apri());
    comando(QStringLiteral("#CMD:Aggiungi"));
    m_ditta->messaggi.rispondi({quint8(tqSistema::vbYes)});
    digita("txtNominativo", QStringLiteral("345"));
    // A line of amount 0 shows neither amount nor rate and counts for nothing.
    GrigliaRighe *g = griglia();
    QCOMPARE(g->Righe(), 3);
    QCOMPARE(g->TestoCella(1, EditorRigheFattura::ColImporto), QString());
    QCOMPARE(g->TestoCella(1, EditorRigheFattura::ColAliquotaIva), QString());
    QCOMPARE(g->TestoCella(2, EditorRigheFattura::ColAliquotaIva), QStringLiteral("22"));
    // The taxable amount comes from the second line alone.
    QCOMPARE(etichetta(1), QStringLiteral("100,00 "));
    QCOMPARE(m_w->Totali().righe.size(), size_t(2)); // one code and the totals row
    ok();
    // The text line is saved with the document like the other one, although it adds nothing to the
    // totals.
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare WHERE IDFatturaProForma <> 0")),
             QVariant(2));
}

// The stored number 4 makes 5 the next one, so typing 6 leaves a gap. The document also has no
// lines, and the test checks that both are reported and the card stays open for correction.
void TestFatturaProForma::senzaRighe()
{
    cliente(345);
    proForma(4, QStringLiteral("2024-03-01"), 345);
    QVERIFY(apri());
    comando(QStringLiteral("#CMD:Aggiungi"));
    testo("txtNumero")->setText(QStringLiteral("6"));
    digita("txtNominativo", QStringLiteral("345"));
    // No line, and number 5 missing: both told, nothing saved.
    m_ditta->messaggi.rispondi({quint8(tqSistema::vbOK), quint8(tqSistema::vbYes)});
    ok();
    const QStringList testi = m_ditta->messaggi.testi();
    // Checked before the messages are read by index, and the texts are printed if there are too
    // few.
    QVERIFY2(testi.size() >= 2, qPrintable(testi.join(QLatin1Char('|'))));
    QCOMPARE(testi.at(0), QStringLiteral("La fattura non può essere memorizzata!"));
    QCOMPARE(m_ditta->messaggi.richieste().at(0).stile, 48);
    QVERIFY(testi.at(1).startsWith(QStringLiteral("Il numero di fattura non sembra in sequenza corretta.")));
    QCOMPARE(m_ditta->messaggi.richieste().at(1).stile, 292);
    // Only the pro-forma inserted at the start is there.
    QCOMPARE(m_ditta->righe(QStringLiteral("FattureProForma")), 1);
    QCOMPARE(m_w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
}

// Removing a line in the grid and saving the document are separate steps. The line leaves the grid
// at once, but its record stays until a save goes through, and a save goes through only with the
// box ticked.
void TestFatturaProForma::modificaConCasella()
{
    cliente(345);
    const qint32 id = proForma(3, QStringLiteral("2024-03-01"), 345);
    addebito(345, QStringLiteral("Paghe marzo"), "100", id, 0, 1);
    // The ID is kept to follow this one record through the refused save and the accepted one.
    const qint32 tolta = addebito(345, QStringLiteral("Da togliere"), "50", id, 0, 2);
    QVERIFY(apri());
    apriProForma(id);
    QCOMPARE(m_w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    QVERIFY(!m_w->NuovaProForma());
    QVERIFY(!testo("txtNumero")->isEnabled());
    // The stored totals as stored.
    QCOMPARE(etichetta(3), QStringLiteral("122,00"));
    auto *casella = m_w->findChild<QCheckBox *>(QStringLiteral("chkModifica"));
    QVERIFY(!casella->isHidden());
    GrigliaRighe *g = griglia();
    QCOMPARE(g->Righe(), 3);
    g->setFocus();
    // Row 2 is the second line by its order field, "Da togliere".
    g->RigaCorrente(2);
    m_ditta->messaggi.rispondi({quint8(tqSistema::vbYes)});
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(m_ditta->messaggi.testi(), QStringList{QStringLiteral("Confermi l'eliminazione della riga selezionata?")});
    QCOMPARE(m_ditta->messaggi.ultima().stile, 292);
    QCOMPARE(g->Righe(), 2);

    // Not saved until the box is ticked.
    m_ditta->messaggi.azzera();
    ok();
    QCOMPARE(m_ditta->messaggi.testi(),
             QStringList{QStringLiteral("Per confermare la modifica del documento è necessario barrare la cassella "
                                        "'Abilita la Modifica del Documento'")});
    // The refused save has not touched the database: the line is out of the grid but its record is
    // still there.
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare WHERE ID = ?"), {tolta}), QVariant(1));
    casella->setChecked(true);
    m_ditta->messaggi.azzera();
    ok();
    QCOMPARE(m_ditta->messaggi.testi(), QStringList());
    // The removed line is gone from the queue; the totals are the new ones.
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare WHERE ID = ?"), {tolta}), QVariant(0));
    QCOMPARE(importo(QStringLiteral("SELECT Imponibile FROM FattureProForma WHERE ID = ?"), {id}), euro("100"));
    // Saving changes the existing document, which keeps its number.
    QCOMPARE(valore(QStringLiteral("SELECT NumeroDocumento FROM FattureProForma WHERE ID = ?"), {id}), QVariant(3));
}

// A charge that already has an invoice cannot be taken out of the pro-forma. No reply is queued,
// since Delete on such a line must not ask anything.
void TestFatturaProForma::rigaFatturataResta()
{
    cliente(345);
    const qint32 id = proForma(3, QStringLiteral("2024-03-01"), 345);
    addebito(345, QStringLiteral("Fatturata"), "100", id, fattura(9, QStringLiteral("2024-03-05"), "122"), 1);
    addebito(345, QStringLiteral("Libera"), "50", id, 0, 2);
    QVERIFY(apri());
    apriProForma(id);
    GrigliaRighe *g = griglia();
    QCOMPARE(g->Righe(), 3);
    g->setFocus();
    // Row 1 is the invoiced line; the free one below it is there to show that the grid keeps both.
    g->RigaCorrente(1);
    QTest::keyClick(g, Qt::Key_Delete);
    // Kept without a question.
    QCOMPARE(m_ditta->messaggi.conteggio(), 0);
    QCOMPARE(g->Righe(), 3);
    QCOMPARE(g->TestoCella(1, EditorRigheFattura::ColDescrizione), QStringLiteral("Fatturata"));
}

// ---- Delete and the list ------------------------------------------------------------------

void TestFatturaProForma::elimina_data()
{
    // The first answer confirms the delete, the second says whether the charges are kept. Only one
    // answer is given when the first is no, because the second question then never comes.
    QTest::addColumn<QList<int>>("risposte");
    QTest::addColumn<int>("proforme");
    QTest::addColumn<QString>("addebiti"); // the rows left: "riga:IDFatturaProForma"
    QTest::newRow("no") << QList<int>{tqSistema::vbNo} << 1 << QStringLiteral("Fatturata:1,Libera:1");
    // Kept charges lose their link to the deleted document: the ID goes back to 0 and the free one
    // can be billed again.
    QTest::newRow("sì, conserva") << QList<int>{tqSistema::vbYes, tqSistema::vbYes} << 0
                                  << QStringLiteral("Fatturata:0,Libera:0");
    // Not keeping them deletes only the free charge. The invoiced one stays, released from the
    // pro-forma, because an invoice still refers to it.
    QTest::newRow("sì, non conserva") << QList<int>{tqSistema::vbYes, tqSistema::vbNo} << 0
                                      << QStringLiteral("Fatturata:0");
    // Closing the second question without choosing counts as keeping, so no charge is lost by
    // accident; the delete already confirmed still goes ahead.
    QTest::newRow("sì, domanda chiusa") << QList<int>{tqSistema::vbYes, tqSistema::vbCancel} << 0
                                        << QStringLiteral("Fatturata:0,Libera:0");
}

void TestFatturaProForma::elimina()
{
    QFETCH(QList<int>, risposte);
    QFETCH(int, proforme);
    QFETCH(QString, addebiti);
    cliente(345);
    const qint32 id = proForma(3, QStringLiteral("2024-03-01"), 345);
    // The expected strings are written with ID 1, so the test first makes sure the fresh table has
    // given that ID.
    QCOMPARE(id, 1);
    addebito(345, QStringLiteral("Fatturata"), "100", id, fattura(9, QStringLiteral("2024-03-05"), "122"), 1);
    addebito(345, QStringLiteral("Libera"), "50", id, 0, 2);
    QVERIFY(apri());
    QVERIFY(m_w->tqExplorerBar1()->PosizionaRecord(id));
    // Replies are used in the order they are queued, first the confirmation and then the choice
    // about the charges.
    for (int r : risposte)
        m_ditta->messaggi.rispondi({quint8(r)});
    comando(QStringLiteral("#CMD:Elimina"));
    // Makes sure there is a first message before it is read by index.
    QVERIFY(m_ditta->messaggi.conteggio() >= 1);
    QCOMPARE(m_ditta->messaggi.testi().at(0),
             QStringLiteral("Confermi l'eliminazione della fattura pro-forma\r\n3 del 01/03/2024?"));
    QCOMPARE(m_ditta->righe(QStringLiteral("FattureProForma")), proforme);
    // Lists every charge left, in insertion order, with its pro-forma ID, so both a deleted record
    // and a wrong link change the string.
    QCOMPARE(valore(QStringLiteral("SELECT group_concat(RigaInFattura || ':' || IDFatturaProForma, ',') FROM (SELECT "
                                   "* FROM ImportiDaFatturare ORDER BY ID)"))
                 .toString(),
             addebiti);
}

// The edit command on a closed pro-forma shows the invoice found through its charge and leaves the
// list in view. The amount 1234,5 is chosen to check the format as well: it must read 1.234,50.
void TestFatturaProForma::fatturataNonSiApre()
{
    cliente(345);
    const qint32 id = proForma(3, QStringLiteral("2024-03-01"), 345, true);
    addebito(345, QStringLiteral("Fatturata"), "100", id, fattura(9, QStringLiteral("2024-03-05"), "1234,5"), 1);
    QVERIFY(apri());
    apriProForma(id);
    QCOMPARE(m_ditta->messaggi.testi(),
             QStringList{QStringLiteral("È già stato emesso il documento definitivo!\r\nFattura n. 9 del 05/03/2024 "
                                        "di Euro 1.234,50\r\n")});
    QCOMPARE(m_ditta->messaggi.ultima().stile, 64);
    QCOMPARE(m_w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::Elenco);
}

void TestFatturaProForma::notaLaterale_data()
{
    QTest::addColumn<bool>("privato");
    QTest::addColumn<QString>("esenzione");
    QTest::addColumn<QString>("atteso");
    // A private customer is told that no withholding applies; the other row has a business
    // customer whose letter is quoted in the note.
    QTest::newRow("privato") << true << QString() << QStringLiteral("Cliente privato:<BR>Rit. d'acconto non applicata");
    QTest::newRow("intento") << false << QStringLiteral("N2") << QStringLiteral("Lettera intento:<BR>Lettera n. 7");
}

void TestFatturaProForma::notaLaterale()
{
    QFETCH(bool, privato);
    QFETCH(QString, esenzione);
    QFETCH(QString, atteso);
    cliente(345, privato, 0, esenzione);
    // One charge is needed so that, after the yes, there is a first line whose rate code can be
    // checked.
    addebito(345, QStringLiteral("Paghe marzo"), "100");
    QVERIFY(apri());
    comando(QStringLiteral("#CMD:Aggiungi"));
    m_ditta->messaggi.rispondi({quint8(tqSistema::vbYes)});
    digita("txtNominativo", QStringLiteral("345"));
    // The note is read from the session value that holds its HTML. It is searched, not compared
    // whole, so other text around the expected piece does not matter.
    QVERIFY2(md::ValoriSessione(QStringLiteral("HtmlNote")).toString().contains(atteso),
             qPrintable(md::ValoriSessione(QStringLiteral("HtmlNote")).toString()));
    // A private customer pays no withholding; the exemption code goes on the new lines.
    QCOMPARE(m_w->Aliquote().nAlqRitenuta, privato ? Currency() : Currency::daUnita(20));
    // The charge is stored with code 22, so finding N2 on the line shows that the customer's
    // exemption replaced it.
    QCOMPARE(m_w->Righe()->Righe().at(0).cSiglaIva, esenzione.isEmpty() ? QStringLiteral("22") : esenzione);
}

// The archive is empty, so there is no row the print command could work on: it must say so and
// leave the OK button hidden.
void TestFatturaProForma::stampaSenzaRecord()
{
    QVERIFY(apri());
    comando(QStringLiteral("#CMD:Stampa1"));
    QVERIFY(
        m_ditta->messaggi.testi().contains(QStringLiteral("Nessuna fattura da stampare o fattura non selezionata!")));
    QVERIFY(m_w->tqExplorerBar1()->ButtonOK()->isHidden());
}

// ---- To the invoice editor ------------------------------------------------------------------

void TestFatturaProForma::versoLaFattura()
{
    cliente(345);
    const qint32 id = proForma(3, QStringLiteral("2024-03-01"), 345);
    addebito(345, QStringLiteral("Paghe marzo"), "100", id, 0, 1);
    // Same customer but no link to the pro-forma: it must not come along, which is why the editor
    // is expected to hold a single line.
    addebito(345, QStringLiteral("Libera, non della pro-forma"), "40");
    QVERIFY(apri());
    QVERIFY(m_w->tqExplorerBar1()->PosizionaRecord(id));
    comando(QStringLiteral("#MNU:FatturaImmediata"));
    // The pro-forma window goes; the editor opens with its customer and lines.
    QTRY_VERIFY(RegistroFinestre::Aperta(QStringLiteral("frmFatturaImmediata")));
    auto *editor = qobject_cast<frmFatturaImmediata *>(RegistroFinestre::Aperta(QStringLiteral("frmFatturaImmediata")));
    QVERIFY(QTest::qWaitFor([editor] { return editor->tqExplorerBar1()->Inizializzato(); }, 10000));
    // The pro-forma window is gone from here on, so m_w must not be used until apri sets it again.
    QTRY_VERIFY(!RegistroFinestre::Aperta(QStringLiteral("frmFatturaProForma")));
    QTRY_COMPARE(editor->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("txtNominativo"))->text(), QStringLiteral("345"));
    QCOMPARE(editor->Righe()->Righe().size(), size_t(1));
    QCOMPARE(editor->Righe()->Righe().at(0).cDescrizione, QStringLiteral("Paghe marzo"));
    editor->findChild<QAbstractButton *>(QStringLiteral("cmdButton0"))->click();
    // Saving the invoice is what marks the pro-forma as closed; the refusal checked below depends
    // on it.
    QCOMPARE(valore(QStringLiteral("SELECT PartitaChiusa FROM FattureProForma WHERE ID = ?"), {id}).toInt(), 1);

    // Invoiced now: the link is refused with the invoice and the window stays.
    delete editor;
    // A new window is opened, which also gives m_w a valid address again.
    QVERIFY(apri());
    m_ditta->messaggi.azzera();
    QVERIFY(m_w->tqExplorerBar1()->PosizionaRecord(id));
    comando(QStringLiteral("#MNU:FatturaImmediata"));
    QCOMPARE(m_ditta->messaggi.conteggio(), 1);
    // Number 1 because it is the first invoice of this company, dated by the fixed clock. Only the
    // start is compared, as the amount follows.
    QVERIFY(m_ditta->messaggi.ultima().testo.startsWith(
        QStringLiteral("La fattura pro-forma selezionata è già stata fatturata!\r\nFattura n. 1 del 12/03/2024")));
    QVERIFY(RegistroFinestre::Aperta(QStringLiteral("frmFatturaProForma")));
}

PROVA_MAIN(TestFatturaProForma)
} // namespace tst_frmfatturaproforma

#include "tst_frmfatturaproforma.moc"
