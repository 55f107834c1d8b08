// The amounts the lists and grids of the business windows show, offscreen,
// through the windows as the program registers them: each window opened on
// a company holding one stored amount of 300,00 (ten-thousandths in its
// Currency column), its list or its card's grid shows "300,00" in the
// amount's column (a credit note's "-300,00" where the list signs it),
// never the stored ten-thousandths as euros.
#include "support/AmbienteFinestre.h"
#include "support/AziendaFE.h"
#include "support/CartelleProgramma.h"

#include "common/Currency.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "shell/RegistroFinestre.h"
#include "support/RaccoltaProve.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QtTest>

#include <functional>

namespace tst_importielenchi {

namespace {

// The customer's code, which the rows carry in codRubrica. It is not the record ID: cards are
// opened with idCliente.
constexpr qint64 Cliente = 42;
// One day for every row, so a charge's period begins and ends on the same date.
const QDate Data(2024, 3, 15);

// In the database this is 3000000, the 300 euros times ten thousand. A window that showed the
// column raw would print that figure, which is what the test catches.
Currency Trecento()
{
    return Currency::daUnita(300);
}

// The company: one customer, and the rows each case writes.
class Azienda : public AziendaFE
{
public:
    // The customer is stored at once, because every case's rows refer to it by code. Its row ID is
    // kept for the cases that open a card on the customer.
    Azienda()
    {
        copiaPagine();
        idCliente = riga(QStringLiteral("Rubrica"), {{QStringLiteral("Codice"), Cliente},
                                                     {QStringLiteral("RagioneSociale"), QStringLiteral("Rossi Srl")},
                                                     {QStringLiteral("ChiaveRicerca"), QStringLiteral("ROSSISRL")}});
    }

    // Makes the row insertion available to the cases, which are plain lambdas outside the class
    // and get the company as a const reference. The ID returned links rows together or names the
    // card to open.
    qint32 riga(const QString &tabella, const AziendaDiProva::Riga &r) const { return InserisciRiga(tabella, r); }

    // An issued document of the customer: segno 1 invoice, -1 credit note.
    qint32 documento(int segno = 1) const
    {
        // The amount is stored positive for both kinds; only SegnoMovimento tells a credit note. A
        // "-300,00" on screen therefore comes from the list applying the sign.
        return riga(QStringLiteral("FattureEmesse"), {{QStringLiteral("codRubrica"), Cliente},
                                                      {QStringLiteral("NumeroDocumento"), 7},
                                                      {QStringLiteral("DataDocumento"), Data},
                                                      {QStringLiteral("Importo"), Trecento().comeVariant()},
                                                      {QStringLiteral("SegnoMovimento"), segno},
                                                      {QStringLiteral("Sezionale"), 0},
                                                      {QStringLiteral("PartitaChiusa"), false}});
    }
    // A collection of that document (of an invoice of 500,00 when none is given).
    qint32 incasso(qint32 idDocumento = 0) const
    {
        // The invoice made here is worth 500,00 and not 300,00, so a list that showed the
        // document's amount in place of the collection's would fail.
        if (idDocumento == 0)
            idDocumento = riga(QStringLiteral("FattureEmesse"),
                               {{QStringLiteral("codRubrica"), Cliente},
                                {QStringLiteral("NumeroDocumento"), 8},
                                {QStringLiteral("DataDocumento"), Data},
                                {QStringLiteral("Importo"), Currency::daUnita(500).comeVariant()},
                                {QStringLiteral("SegnoMovimento"), 1},
                                {QStringLiteral("Sezionale"), 0}});
        return riga(QStringLiteral("Incassi"), {{QStringLiteral("IDFatturaEmessa"), idDocumento},
                                                {QStringLiteral("DataIncasso"), Data},
                                                {QStringLiteral("Importo"), Trecento().comeVariant()},
                                                {QStringLiteral("TipoIncasso"), 1},
                                                {QStringLiteral("Note"), QStringLiteral("Acconto")}});
    }
    // A charge of the customer, not invoiced.
    qint32 addebito(const AziendaDiProva::Riga &altri = {}) const
    {
        // IDFatturaEmessa 0 marks the charge as not yet invoiced.
        AziendaDiProva::Riga r = {{QStringLiteral("codRubrica"), Cliente},
                                  {QStringLiteral("IDFatturaEmessa"), 0},
                                  {QStringLiteral("RigaInFattura"), QStringLiteral("Canone")},
                                  {QStringLiteral("Importo"), Trecento().comeVariant()},
                                  {QStringLiteral("InizioPeriodo"), Data},
                                  {QStringLiteral("FinePeriodo"), Data}};
        // The extra columns tie the charge to another record, for instance IDAbbonamento for a
        // subscription or IDFatturaProForma for a pro-forma.
        r.insert(altri);
        return riga(QStringLiteral("ImportiDaFatturare"), r);
    }
    qint32 abbonamento(const AziendaDiProva::Riga &altri = {}) const
    {
        // The subscription names its programme by the code CONT, so the programme's row is written
        // first.
        riga(QStringLiteral("Programmi"), {{QStringLiteral("SiglaProgramma"), QStringLiteral("CONT")},
                                           {QStringLiteral("Descrizione"), QStringLiteral("Contabilità")}});
        AziendaDiProva::Riga r = {{QStringLiteral("codRubrica"), Cliente},
                                  {QStringLiteral("codSiglaProgramma"), QStringLiteral("CONT")}};
        // Lets a case add amounts of its own; without them the subscription carries none.
        r.insert(altri);
        return riga(QStringLiteral("Abbonamenti"), r);
    }

    // Record ID of the customer's row, as opposed to the code 42 held in Cliente.
    qint32 idCliente = 0;
};

// A window of the program, its list or grid showing the amount, and the
// rows it needs.
struct Caso
{
    // Name under which the program registers the window; the test asks the registry for it and
    // needs no window class.
    const char *finestra;
    // Object name of the view, looked up among the window's children.
    const char *griglia;      // "dbgElenco": the frame's list; otherwise a grid of the open card
    // Compared in full with the column header, so "Importo" does not match "Importo Annuo".
    const char *intestazione; // the amount's column
    // Writes the rows; returns the record the card opens on, 0 for the list.
    std::function<qint32(const Azienda &)> prepara;
    // The amount shown: a credit note's with its sign where the list shows it.
    const char *atteso = "300,00";
};

// Built once, at the first call, and kept until the program ends. importo_data() hands out
// positions in this list and importo() keeps a reference into it, so both must see the same
// unchanged list. A new window needs only a new entry here.
const QList<std::pair<const char *, Caso>> &Casi()
{
    static const QList<std::pair<const char *, Caso>> casi = {
        {"partite: elenco",
         {"frmIncassoFatture", "dbgElenco", "Importo",
          [](const Azienda &a) {
              a.documento();
              return 0;
          }}},
        {"partite: nota di credito",
         {"frmIncassoFatture", "dbgElenco", "Importo",
          [](const Azienda &a) {
              // Stored as 300,00 with sign -1; this list is expected to apply the sign.
              a.documento(-1);
              return 0;
          },
          "-300,00"}},
        {"partite: incassi del documento",
         {"frmIncassoFatture", "grdInput0", "Importo",
          [](const Azienda &a) {
              // The invoice is written here for its ID, which the collection needs and the card
              // opens on. At 500,00 it cannot be confused with the 300,00 expected in the grid of
              // collections.
              const qint32 doc = a.riga(QStringLiteral("FattureEmesse"),
                                        {{QStringLiteral("codRubrica"), Cliente},
                                         {QStringLiteral("NumeroDocumento"), 9},
                                         {QStringLiteral("DataDocumento"), Data},
                                         {QStringLiteral("Importo"), Currency::daUnita(500).comeVariant()},
                                         {QStringLiteral("SegnoMovimento"), 1},
                                         {QStringLiteral("Sezionale"), 0}});
              a.incasso(doc);
              return doc;
          }}},
        {"incassi: elenco",
         {"frmIncassi", "dbgElenco", "Importo",
          [](const Azienda &a) {
              // With no document given, incasso() writes the 500,00 invoice itself.
              a.incasso();
              return 0;
          }}},
        {"saldaconto: documenti aperti",
         {"frmSaldaconto", "lswSaldo", "Importo",
          [](const Azienda &a) {
              // The card belongs to the customer, not to the document, so the document's ID is
              // ignored and the customer's returned.
              a.documento();
              return a.idCliente;
          }}},
        {"importi da fatturare: elenco",
         {"frmImportiDaFatturare", "dbgElenco", "Importo",
          [](const Azienda &a) {
              a.addebito();
              return 0;
          }}},
        {"abbonamenti: situazione",
         {"frmAbbonamenti", "grdInput1", "Importo",
          [](const Azienda &a) {
              // The subscription comes first, since the charge needs its ID. The subscription has
              // no amount of its own here, so the 300,00 can only be the charge's.
              const qint32 id = a.abbonamento();
              a.addebito({{QStringLiteral("IDAbbonamento"), id}});
              return id;
          }}},
        {"pro-forma: elenco",
         {"frmFatturaProForma", "dbgElenco", "Importo",
          [](const Azienda &a) {
              // Pro-forma invoices have their own table, so documento() would not serve here.
              a.riga(QStringLiteral("FattureProForma"), {{QStringLiteral("codRubrica"), Cliente},
                                                         {QStringLiteral("NumeroDocumento"), 3},
                                                         {QStringLiteral("DataDocumento"), Data},
                                                         {QStringLiteral("Importo"), Trecento().comeVariant()}});
              return 0;
          }}},
        {"pro-forma: righe",
         {"frmFatturaProForma", "grdInput0", "Importo",
          [](const Azienda &a) {
              // Header and charge both hold 300,00. The header has to exist first, because the
              // charge is tied to it by ID and the card opens on it.
              const qint32 id =
                  a.riga(QStringLiteral("FattureProForma"), {{QStringLiteral("codRubrica"), Cliente},
                                                             {QStringLiteral("NumeroDocumento"), 3},
                                                             {QStringLiteral("DataDocumento"), Data},
                                                             {QStringLiteral("Importo"), Trecento().comeVariant()}});
              a.addebito({{QStringLiteral("IDFatturaProForma"), id}});
              return id;
          }}},
        {"rubrica: prestazioni periodiche",
         {"frmRubrica", "grdInput3", "Importo Annuo",
          [](const Azienda &a) {
              // The yearly column is worked out from the subscription's amounts. With manual
              // amounts on and Importo01 alone filled, the year comes to 300,00.
              a.abbonamento(
                  {{QStringLiteral("ImportiManuali"), true}, {QStringLiteral("Importo01"), Trecento().comeVariant()}});
              return a.idCliente;
          }}},
        {"rubrica: addebiti",
         {"frmRubrica", "grdInput4", "Importo",
          [](const Azienda &a) {
              // The charge carries the customer's code, while the card is opened by the customer's
              // record ID; the same holds for the two cases below.
              a.addebito();
              return a.idCliente;
          }}},
        {"rubrica: fatture emesse",
         {"frmRubrica", "grdInput5", "Importo",
          [](const Azienda &a) {
              a.documento();
              return a.idCliente;
          }}},
        {"rubrica: incassi",
         {"frmRubrica", "grdInput6", "Importo",
          [](const Azienda &a) {
              // The invoice behind this collection is worth 500,00, so the grid must show what was
              // collected and not what was billed.
              a.incasso();
              return a.idCliente;
          }}},
        {"fatture elettroniche: elenco",
         {"frmFatturaElettronica", "dbgElenco", "Importo",
          [](const Azienda &a) {
              // The list is fed by a row in FattureElettroniche alone; no issued document is
              // written beside it.
              a.riga(QStringLiteral("FattureElettroniche"), {{QStringLiteral("CodRubrica"), Cliente},
                                                             {QStringLiteral("NumeroDocumento"), 7},
                                                             {QStringLiteral("DataDocumento"), Data},
                                                             {QStringLiteral("NomeFile"), QStringLiteral("IT1_7.xml")},
                                                             {QStringLiteral("Importo"), Trecento().comeVariant()}});
              return 0;
          }}},
        {"controllo fatture",
         {"frmControlloFatture", "dbgElenco", "Importo",
          [](const Azienda &a) {
              a.documento();
              return 0;
          }}},
        {"controllo note di credito",
         {"frmControlloNoteCredito", "dbgElenco", "Importo",
          [](const Azienda &a) {
              // Same stored row as the credit note case above, but this list holds credit notes
              // only and shows them without a sign, so the default "300,00" applies.
              a.documento(-1);
              return 0;
          }}},
        {"controllo incassi",
         {"frmControlloIncassi", "dbgElenco", "Importo",
          [](const Azienda &a) {
              a.incasso();
              return 0;
          }}},
        {"pratiche: attività",
         {"frmInterventiAssistenza", "grdInput1", "Importo",
          [](const Azienda &a) {
              // The file comes first, for the ID the activity refers to. The activity's column is
              // ImportoAddebito, though the grid heads it "Importo".
              const qint32 id =
                  a.riga(QStringLiteral("Pratiche"), {{QStringLiteral("codRubrica"), Cliente},
                                                      {QStringLiteral("DataApertura"), Data},
                                                      {QStringLiteral("Oggetto"), QStringLiteral("Avvio")}});
              a.riga(QStringLiteral("Interventi"), {{QStringLiteral("IDPratica"), id},
                                                    {QStringLiteral("DataIntervento"), Data},
                                                    {QStringLiteral("Descrizione"), QStringLiteral("Installazione")},
                                                    {QStringLiteral("ImportoAddebito"), Trecento().comeVariant()}});
              return id;
          }}},
    };
    return casi;
}

// Takes a null window and returns null, so a name missing from the registry ends in a failed check
// in importo() and not in a crash. The search goes through all levels of children.
tqExplorerBar *frameDi(const QWidget *w)
{
    return w ? w->findChild<tqExplorerBar *>() : nullptr;
}

} // namespace

// One test body serves every entry of Casi(): it writes the rows, creates the window by name,
// waits until its frame is ready, opens the card if the case asks for one, and reads a single
// cell. Adding a case therefore takes no new test function.
class TestImportiElenchi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importo_data();
    void importo();
};

void TestImportiElenchi::init()
{
    // The registry is shared by the whole program, so it is emptied before the windows are
    // registered and starts the same for each row.
    RegistroFinestre::Azzera();
    MainModulo::RegistraFinestreShell(CartelleProgramma());
}

void TestImportiElenchi::cleanup()
{
    // Runs even when importo() stops at a failed check, so no registration reaches the next test.
    RegistroFinestre::Azzera();
}

void TestImportiElenchi::importo_data()
{
    // Only the position travels through the data table: a Caso holds a std::function and would
    // need registering with Qt's type system to be a column.
    QTest::addColumn<int>("caso");
    for (int i = 0; i < Casi().size(); ++i)
        QTest::newRow(Casi().at(i).first) << i;
}

void TestImportiElenchi::importo()
{
    QFETCH(int, caso);
    const Caso &c = Casi().at(caso).second;
    // The rows are written before the window exists, so it finds them on loading. Being declared
    // first, the company is also destroyed after ambiente.
    Azienda a;
    const qint32 id = c.prepara(a);
    AmbienteFinestre ambiente;
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    // The window has no parent, so the test must delete it. QPointer turns null by itself if the
    // window is destroyed earlier.
    QPointer<QWidget> w = RegistroFinestre::NuovaIstanza(QString::fromLatin1(c.finestra), nullptr);
    tqExplorerBar *f = frameDi(w);
    QVERIFY(f);
    w->show();
    // The frame gets ready only after the window is shown, while events run; up to ten seconds are
    // allowed. If the window goes away meanwhile, !w ends the wait before f, its child, is
    // touched, and the next check reports it.
    QVERIFY(QTest::qWaitFor([&] { return !w || f->Inizializzato(); }, 10000));
    QVERIFY(w);
    if (id != 0) {
        // The record has to be current before the command is given, since Modifica acts on it. The
        // command is sent the way the menu page does it, by setting the page title to "#CMD:" and
        // the command's name.
        QVERIFY(f->PosizionaRecord(id));
        f->HTMLMenu()->Pagina()->ImpostaTitolo(QStringLiteral("#CMD:Modifica"));
        // Confirms that the card opened, and on the right record; otherwise an amount read from
        // the wrong view could pass.
        QCOMPARE(f->Visualizza(), tqFrame::Vista::SchedaInput);
        QCOMPARE(f->IDRecord(), id);
    }
    // QAbstractItemView covers the lists and the card grids alike, so one lookup by object name
    // serves all cases.
    auto *griglia = w->findChild<QAbstractItemView *>(QString::fromLatin1(c.griglia));
    QVERIFY(griglia);
    const QAbstractItemModel *m = griglia->model();
    QVERIFY(m);
    int colonna = -1;
    QStringList intestazioni;
    // The first column with the wanted header wins, but the loop goes on to the end so that a
    // failure can print all the headers, separated by bars.
    for (int k = 0; k < m->columnCount(); ++k) {
        intestazioni << m->headerData(k, Qt::Horizontal).toString();
        if (colonna < 0 && intestazioni.last() == QLatin1String(c.intestazione))
            colonna = k;
    }
    QVERIFY2(colonna >= 0, qPrintable(intestazioni.join(QLatin1Char('|'))));
    // The stored row first (a grid open for typing adds an empty one).
    QVERIFY(m->rowCount() >= 1);
    // Reads the text as displayed, not the stored value, and drops blanks used as padding. The
    // sign and the two decimals must match exactly.
    QCOMPARE(m->index(0, colonna).data().toString().trimmed(), QString::fromLatin1(c.atteso));
    // Deleted here while the company and the environment are still alive, as both are locals that
    // go at the end of the function.
    delete w;
}

PROVA_MAIN(TestImportiElenchi)
} // namespace tst_importielenchi

#include "tst_importielenchi.moc"
