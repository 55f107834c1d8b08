// The customer card's inner grids on a real company database: their columns
// and layouts, and each list of a customer loaded into its grid (periodic
// services with their summaries, charges with their contributions, documents
// with their collections and colours, collections by day, attachments,
// branches and people); a list that cannot be read leaves its grid empty.
#include "support/AziendaGruppi.h"
#include "support/ClienteDiProva.h"

#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/GriglieRubrica.h"
#include "customers/ScritturaAddebiti.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QtTest>

namespace tst_griglierubrica {

namespace tg = tqGestioneTabelle;
using GriglieRubrica::Griglia;

namespace {

// Amounts are written as Italian text with a decimal comma, so "1234,5" stands for one thousand
// two hundred thirty-four and a half.
Currency euro(const char *t)
{
    return ClienteDiProva::euro(t);
}

// Builds a year of amounts from pairs of month and value. Months count from 1 and must stay within
// 1 to 12, because the index is not checked; months left out stay at zero and a repeated month
// keeps its last value. For example {{1, "100"}, {7, "50"}} fills indexes 0 and 6.
std::array<Currency, 12> mesi(std::initializer_list<std::pair<int, const char *>> valori)
{
    std::array<Currency, 12> m{};
    for (const auto &[mese, valore] : valori)
        m[size_t(mese - 1)] = euro(valore);
    return m;
}

// The seven grids of the card, on a window offscreen, set up as the card does.
class FinestraGriglie : public QWidget
{
public:
    // The grids are children of the window, which deletes them; the array only points at them.
    // Names and geometry are set before the window is shown, and Prepara runs afterwards on grids
    // that already have their size.
    FinestraGriglie()
    {
        setObjectName(QStringLiteral("frmRubricaProva"));
        resize(760, 400);
        for (int i = 1; i <= 7; ++i) {
            auto *g = new GrigliaRighe(this);
            g->setObjectName(QStringLiteral("grdInput%1").arg(i));
            g->setGeometry(10, 10, 720, 300);
            griglie[size_t(i - 1)] = g;
        }
        show();
        // The counter doubles as the Griglia value, which runs from 1 to 7, while the arrays start
        // at 0.
        for (int i = 1; i <= 7; ++i)
            dati[size_t(i - 1)] = GriglieRubrica::Prepara(*griglie[size_t(i - 1)], Griglia(i), this);
    }
    // Turns a Griglia value into its array index: Sedi is 1 and sits at index 0, Allegati is 7 and
    // sits at index 6.
    GrigliaRighe &operator()(Griglia g) { return *griglie[size_t(g - 1)]; }

    std::array<GrigliaRighe *, 7> griglie{};
    RigheRubrica::Liste liste;
    // Members are destroyed before the QWidget base deletes its children, so these helpers go away
    // while the grids they were prepared on still exist.
    std::array<std::unique_ptr<cDataGrid>, 7> dati;
};

// Collects one column from top to bottom, so a single comparison checks both the cell texts and
// the row order. Rows count from 1, and a grid without rows gives an empty list.
QStringList colonna(const GrigliaRighe &g, const QString &chiave)
{
    QStringList t;
    for (int r = 1; r <= g.Righe(); ++r)
        t << g.TestoCella(r, chiave);
    return t;
}

} // namespace

// QtTest runs the private slots, pairing each test with the function of the same name ending in
// _data. The class is declared in a source file, so the moc output has to be included at the end
// for Q_OBJECT to link.
class TestGriglieRubrica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void colonne_data();
    void colonne();
    void disposizione();
    void restoSegueLaLarghezza_data();
    void restoSegueLaLarghezza();
    void prestazioni_data();
    void prestazioni();
    void testiScheda();
    void addebiti_data();
    void addebiti();
    void fatture();
    void fattureVuote();
    void incassiPerGiorno();
    void allegati();
    void cartellaAllegati_data();
    void cartellaAllegati();
    void sediPersone();
    void citta_data();
    void citta();
    void letturaFallita_data();
    void letturaFallita();

private:
    // Declared in order of dependency: the company supplies the connection, the customer helper
    // writes through it, and the window shows what was written.
    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<ClienteDiProva> m_d;
    std::unique_ptr<FinestraGriglie> m_f;
    // Dereferences the company, so it can be called only between init and cleanup.
    std::shared_ptr<tg::Connessione> c() const { return m_a->connessione(); }
};

// QtTest calls this before each test function and before each data row, so no row sees records or
// grid state left by another. The company has to come first, because c() takes the connection from
// it.
void TestGriglieRubrica::init()
{
    m_a = std::make_unique<AziendaGruppi>();
    m_d = std::make_unique<ClienteDiProva>(c());
    m_f = std::make_unique<FinestraGriglie>();
}

// Tears down in the reverse order of init, so the window and the customer helper are gone before
// the company whose connection they worked with.
void TestGriglieRubrica::cleanup()
{
    m_f.reset();
    m_d.reset();
    m_a.reset();
}

// One row for each grid, giving a column key, its position counted from 1, and the number of
// columns. The key is the last column everywhere except in the charges grid, where Previdenziale
// is fourth of five.
void TestGriglieRubrica::colonne_data()
{
    QTest::addColumn<int>("griglia");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<int>("posizione");
    QTest::addColumn<int>("colonne");
    QTest::newRow("sedi: recapito") << 1 << "Recapito" << 4 << 4;
    QTest::newRow("persone: e-mail") << 2 << "EMail" << 4 << 4;
    QTest::newRow("prestazioni: canone") << 3 << "DescrizioneModalita" << 5 << 5;
    QTest::newRow("addebiti: previdenziale") << 4 << "Previdenziale" << 4 << 5;
    QTest::newRow("fatture: saldo") << 5 << "Saldo" << 7 << 7;
    QTest::newRow("incassi: importo") << 6 << "Importo" << 5 << 5;
    QTest::newRow("allegati: note") << 7 << "Note" << 2 << 2;
}

void TestGriglieRubrica::colonne()
{
    QFETCH(int, griglia);
    QFETCH(QString, chiave);
    QFETCH(int, posizione);
    QFETCH(int, colonne);
    // The data table holds plain integers, so the number is cast back to the enumeration before it
    // picks the grid.
    GrigliaRighe &g = (*m_f)(Griglia(griglia));
    QCOMPARE(g.IndiceColonna(chiave), posizione);
    // Only what the grid shows: the rest of a row stays in the card's list.
    QCOMPARE(g.Colonne(), colonne);
    for (int c = 1; c <= g.Colonne(); ++c)
        QVERIFY(g.ColonnaVisibile(c));
    // Inner-card grids: no cell is edited in place.
    QVERIFY(m_f->dati[size_t(griglia - 1)]->DisabilitaInserimento());
}

void TestGriglieRubrica::disposizione()
{
    // The layouts' widths, and the rest of the grid to one column.
    struct Caso
    {
        // fisse and larghezze run in parallel: entry i of one belongs to entry i of the other, so
        // both lists must have the same length. resto names the one column that stretches.
        Griglia griglia;
        QStringList fisse;
        QList<int> larghezze;
        QString resto;
    };
    // In each case the fixed columns plus the stretching one make up the whole grid: four plus one
    // for periodic services, six plus one for invoices. A column added to a grid must be added
    // here too, or the sum below no longer matches the available width.
    const Caso casi[] = {
        {GriglieRubrica::Sedi, {"TipoSede", "Telefoni", "Recapito"}, {60, 83, 72}, "Ubicazione"},
        {GriglieRubrica::Responsabili, {"Mansione", "Telefono", "EMail"}, {60, 85, 90}, "CognomeNome"},
        {GriglieRubrica::Prestazioni,
         {"Sigla", "Importo", "MesiFatturazione", "DescrizioneModalita"},
         {60, 90, 200, 60},
         "Prestazione"},
        {GriglieRubrica::Addebiti,
         {"TipoServizio", "Importo", "Previdenziale", "FatturaProForma"},
         {100, 100, 80, 22},
         "Descrizione"},
        {GriglieRubrica::Fatture,
         {"DataFattura", "Numero", "Importo", "Incassato", "DataIncasso", "Saldo"},
         {75, 40, 80, 80, 65, 80},
         "TipoIncasso"},
        {GriglieRubrica::Incassi, {"DataIncasso", "Conto", "Numero", "TipoIncasso"}, {75, 65, 130, 130}, "Importo"},
        {GriglieRubrica::Allegati, {"NomeFile"}, {200}, "Note"},
    };
    for (const Caso &caso : casi) {
        GrigliaRighe &g = (*m_f)(caso.griglia);
        // The window is already visible here, so the widths can be compared with the space the
        // grid really has.
        GriglieRubrica::AdattaGriglia(g, caso.griglia);
        int somma = 0;
        for (int i = 0; i < caso.fisse.size(); ++i) {
            // Its width, or what its heading needs when more: no heading cut.
            const int attesa = qMax(caso.larghezze.at(i), g.LarghezzaIntestazione(caso.fisse.at(i)));
            QCOMPARE(g.LarghezzaColonna(caso.fisse.at(i)), attesa);
            // Sums the expected widths rather than the measured ones, so the check on the
            // stretching column does not depend on what the grid reports for the others.
            somma += attesa;
        }
        // With the attachments grid, NomeFile takes 200, or more if its heading needs it, and Note
        // must get exactly what is left of the available width.
        QCOMPARE(g.LarghezzaColonna(caso.resto), g.LarghezzaDisponibile() - somma);
        // Laying out must leave the redraw flag on, or later changes would not show.
        QVERIFY(g.Ridisegno());
    }
}

// Rows use the enumerators instead of bare numbers, cast to int because the data column is
// declared as int.
void TestGriglieRubrica::restoSegueLaLarghezza_data()
{
    QTest::addColumn<int>("griglia");
    QTest::addColumn<QString>("resto");
    QTest::newRow("sedi") << int(GriglieRubrica::Sedi) << "Ubicazione";
    QTest::newRow("persone") << int(GriglieRubrica::Responsabili) << "CognomeNome";
    QTest::newRow("prestazioni") << int(GriglieRubrica::Prestazioni) << "Prestazione";
    QTest::newRow("addebiti") << int(GriglieRubrica::Addebiti) << "Descrizione";
    QTest::newRow("allegati") << int(GriglieRubrica::Allegati) << "Note";
}

void TestGriglieRubrica::restoSegueLaLarghezza()
{
    // A grid laid out on a card not shown yet, with no width of its own:
    // its stretching column takes the rest of the width it gets later, and
    // whenever its width changes.
    QFETCH(int, griglia);
    QFETCH(QString, resto);
    // A separate card, hidden at first, is needed because the window made in init is already shown
    // and its grids already have a width.
    QWidget scheda;
    auto *g = new GrigliaRighe(&scheda);
    // Declared after the card, so it is destroyed first, while the card still owns a living grid.
    auto dati = GriglieRubrica::Prepara(*g, Griglia(griglia), &scheda);
    // The layout is asked for once only, outside the loop; every width checked below must
    // therefore come from the grid reacting to its own resizing.
    GriglieRubrica::AdattaGriglia(*g, Griglia(griglia));
    // Measures the other columns anew at each call, since the lambda works by reference. The test
    // thus does not repeat the fixed widths and still holds when a heading makes a column wider.
    auto fisse = [&] {
        int somma = 0;
        for (int c = 1; c <= g->Colonne(); ++c)
            if (c != g->IndiceColonna(resto))
                somma += g->LarghezzaColonna(c);
        return somma;
    };
    // The first pass shows the card for the first time, the second widens it and the third narrows
    // it, so the stretching column must both grow and shrink.
    for (const int larghezza : {720, 900, 560}) {
        g->setGeometry(0, 0, larghezza, 300);
        scheda.resize(larghezza, 300);
        scheda.show();
        // Qt puts off the resize event of a hidden widget until it is shown, so the widths can be
        // read only once the window is up.
        QVERIFY(QTest::qWaitForWindowExposed(&scheda));
        QCOMPARE(g->LarghezzaColonna(resto), g->LarghezzaDisponibile() - fisse());
        // Guards against a column squeezed to almost nothing. The tightest case is 560 with
        // periodic services: the fixed columns take at least 60 + 90 + 200 + 60 = 410, which
        // leaves no more than 150.
        QVERIFY(g->LarghezzaColonna(resto) > 100);
    }
}

// The January value means an amount in manual rows and a multiplier of the service price in the
// others. The expected month text puts three spaces before each month that is not zero. Modes 0, 1
// and 2 give Anticip., Posticip. and Annuale.
void TestGriglieRubrica::prestazioni_data()
{
    QTest::addColumn<bool>("manuali");
    QTest::addColumn<int>("modalita");
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QString>("gennaio");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("mesiFatturati");
    QTest::addColumn<QString>("canone");
    QTest::addColumn<QString>("prestazione");
    // Services: ASS 25,00; GRATIS without amount.
    QTest::newRow("manuali 100 gen + 50 lug") << true << 0 << "ASS"
                                              << "100"
                                              << "150,00"
                                              << "   GEN   LUG"
                                              << "Anticip."
                                              << "Assistenza";
    // Four months with quota 1 at 25,00 each: 4 x 25 = 100,00.
    QTest::newRow("quote 1 gen apr lug ott") << false << 1 << "ASS"
                                             << "1"
                                             << "100,00"
                                             << "   GEN   APR   LUG   OTT"
                                             << "Posticip."
                                             << "Assistenza";
    // A quota may exceed 1: a single month with 2 gives 2 x 25 = 50,00.
    QTest::newRow("quote 2 solo gen") << false << 2 << "ASS"
                                      << "2"
                                      << "50,00"
                                      << "   GEN"
                                      << "Annuale"
                                      << "Assistenza";
    // Zero months leave the month list empty and the yearly amount at 0,00. Mode 7 has no
    // description, so its cell stays empty as well.
    QTest::newRow("mesi tutti zero") << false << 7 << "ASS"
                                     << "0"
                                     << "0,00"
                                     << ""
                                     << ""
                                     << "Assistenza";
    // A service stored without a price counts as zero, yet January is still listed, because the
    // month text depends on the quota and not on the resulting amount.
    QTest::newRow("prestazione senza importo") << false << 0 << "GRATIS"
                                               << "3"
                                               << "0,00"
                                               << "   GEN"
                                               << "Anticip."
                                               << "Omaggio";
    // A subscription whose service code is not in the table must still be listed, with an empty
    // service name and a zero amount, rather than drop out of the grid.
    QTest::newRow("prestazione inesistente") << false << 0 << "NESSUNA"
                                             << "3"
                                             << "0,00"
                                             << "   GEN"
                                             << "Anticip."
                                             << "";
}

void TestGriglieRubrica::prestazioni()
{
    QFETCH(bool, manuali);
    QFETCH(int, modalita);
    QFETCH(QString, sigla);
    QFETCH(QString, gennaio);
    QFETCH(QString, importo);
    QFETCH(QString, mesiFatturati);
    QFETCH(QString, canone);
    QFETCH(QString, prestazione);
    m_d->prestazione(QStringLiteral("ASS"), QStringLiteral("Assistenza"), euro("25"));
    m_d->prestazione(QStringLiteral("GRATIS"), QStringLiteral("Omaggio"), std::nullopt);
    m_d->cliente(26204, QStringLiteral("Cliente"));
    std::array<Currency, 12> m{};
    // The parsed value is dereferenced without a check, so the texts in the data table must be
    // valid amounts.
    m[0] = *Currency::daTesto(gennaio);
    // The months after January are chosen by the name of the data row. Renaming a row without
    // changing the name here would drop its extra months and make the expected amount wrong.
    if (QTest::currentDataTag() == QByteArray("manuali 100 gen + 50 lug"))
        m[6] = euro("50");
    if (QTest::currentDataTag() == QByteArray("quote 1 gen apr lug ott"))
        m[3] = m[6] = m[9] = euro("1");
    const qint32 id = m_d->abbonamento(26204, sigla, m, manuali, modalita, QStringLiteral("nota"));
    m_d->abbonamento(7, QStringLiteral("ASS"), mesi({{1, "1"}}), false); // another customer's

    GrigliaRighe &g = (*m_f)(GriglieRubrica::Prestazioni);
    std::vector<RigheRubrica::Abbonamento> &righe = m_f->liste.prestazioni;
    QVERIFY(GriglieRubrica::CaricaPrestazioni(g, righe, c(), 26204));
    // Two subscriptions were stored, and only the one belonging to customer 26204 may appear.
    QCOMPARE(g.Righe(), 1);
    QCOMPARE(g.RigaCorrente(), 1);
    QCOMPARE(g.TestoCella(1, QStringLiteral("Importo")), importo);
    // Checks the value behind the cell as well as its formatted text.
    QCOMPARE(righe[0].importoAnnuo(), *Currency::daTesto(importo));
    QCOMPARE(g.FormatoTestoCella(1, QStringLiteral("Importo")), int(GrigliaRighe::Destra));
    QCOMPARE(g.TestoCella(1, QStringLiteral("MesiFatturazione")), mesiFatturati);
    QCOMPARE(g.TestoCella(1, QStringLiteral("DescrizioneModalita")), canone);
    QCOMPARE(g.TestoCella(1, QStringLiteral("Prestazione")), prestazione);
    QCOMPARE(g.TestoCella(1, QStringLiteral("Sigla")), sigla);
    // The row keeps what the grid does not show.
    QCOMPARE(righe[0].mesi, m);
    QCOMPARE(righe[0].id, id);
    QCOMPARE(righe[0].importiManuali, manuali);
    QCOMPARE(righe[0].modalita, modalita);
    QVERIFY(!righe[0].nuovo);
    QCOMPARE(righe[0].note, QStringLiteral("nota"));

    // The inner card changes a month; the list shown again completes the row.
    righe[0].mesi[11] = euro("1");
    GriglieRubrica::Mostra(g, righe);
    QVERIFY(g.TestoCella(1, QStringLiteral("MesiFatturazione")).endsWith(QStringLiteral("   DIC")));
}

// These functions take plain values and return the text, so no customer and no grid is needed.
void TestGriglieRubrica::testiScheda()
{
    using GriglieRubrica::AggiornaImportoAnnuo;
    using GriglieRubrica::AggiornaIstruzioniMesi;
    QCOMPARE(AggiornaIstruzioniMesi(true, euro("25")),
             QStringLiteral("Inserire l'importo effettivo da addebitare nei mesi desiderati"));
    QCOMPARE(AggiornaIstruzioniMesi(false, euro("1234,5")),
             QStringLiteral("Inserire '1' nei mesi desiderati per addebitare l'importo memorizzato in Prestazione "
                            "(€ 1.234,50)"));
    std::array<Currency, 12> dodici;
    dodici.fill(euro("1"));
    // Twelve quotas of 1 make 12, and 12 x 100 = 1.200,00; the text also shows how the amount was
    // reached.
    QCOMPARE(AggiornaImportoAnnuo(false, dodici, euro("100")), QStringLiteral("Importo annuo: 1.200,00 (12 x 100)"));
    // 1,5 x 10,25 is 15,375, shown rounded to two decimals as 15,38.
    QCOMPARE(AggiornaImportoAnnuo(false, mesi({{1, "1,5"}}), euro("10,25")),
             QStringLiteral("Importo annuo: 15,38 (1,5 x 10,25)"));
    // With all months at zero the multiplication in brackets is left out.
    QCOMPARE(AggiornaImportoAnnuo(false, {}, euro("100")), QStringLiteral("Importo annuo: 0,00"));
    // Manual amounts are just summed, 100 + 50, so the price of 25 is ignored and no
    // multiplication is shown.
    QCOMPARE(AggiornaImportoAnnuo(true, mesi({{1, "100"}, {7, "50"}}), euro("25")),
             QStringLiteral("Importo annuo: 150,00"));
    // Covers the ends of the range: 0 is manual, 1 to 12 refer to a month, 13 is Avviamento, and a
    // number beyond that gives an empty text.
    QCOMPARE(ScritturaAddebiti::DescrizioneTipoServizio(0), QStringLiteral("Manuale"));
    QCOMPARE(ScritturaAddebiti::DescrizioneTipoServizio(2), QStringLiteral("Rif. Feb."));
    QCOMPARE(ScritturaAddebiti::DescrizioneTipoServizio(12), QStringLiteral("Rif. Dic."));
    QCOMPARE(ScritturaAddebiti::DescrizioneTipoServizio(13), QStringLiteral("Avviamento"));
    QCOMPARE(ScritturaAddebiti::DescrizioneTipoServizio(14), QString());
}

// On 1000 the two rates give 40 + 20 = 60,00 without the withholding flags, while with them 61,60
// is expected. When the second rate is 0 the flags change nothing: 4% of 500 is 20,00 either way.
// A charge of type 1 carries no contribution, whatever the rates.
void TestGriglieRubrica::addebiti_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<int>("tipoAddebito");
    QTest::addColumn<QString>("alq1");
    QTest::addColumn<QString>("alq2");
    QTest::addColumn<bool>("ritenute");
    QTest::addColumn<QString>("previdenziale");
    QTest::newRow("1000 al 4 e 2 con ritenute") << "1000" << 0 << "4"
                                                << "2" << true << "61,60";
    QTest::newRow("1000 al 4 e 2 senza") << "1000" << 0 << "4"
                                         << "2" << false << "60,00";
    QTest::newRow("500 al 4 e 0 con ritenute") << "500" << 0 << "4"
                                               << "0" << true << "20,00";
    QTest::newRow("500 al 4 e 0 senza") << "500" << 0 << "4"
                                        << "0" << false << "20,00";
    QTest::newRow("altro addebito") << "1000" << 1 << "4"
                                    << "2" << true << "0,00";
}

void TestGriglieRubrica::addebiti()
{
    QFETCH(QString, importo);
    QFETCH(int, tipoAddebito);
    QFETCH(QString, alq1);
    QFETCH(QString, alq2);
    QFETCH(bool, ritenute);
    QFETCH(QString, previdenziale);
    m_d->cliente(7, QStringLiteral("Cliente"));
    ClienteDiProva::Addebito a;
    a.importo = *Currency::daTesto(importo);
    a.tipoAddebito = tipoAddebito;
    a.tipoServizio = 3;
    a.riga = QStringLiteral("Canone marzo");
    // Stored with leading spaces on purpose: the loaded row must hold the trimmed code, and the
    // rate of 22 must still be found.
    a.codSiglaIva = QStringLiteral("   22");
    const qint32 id = m_d->addebito(7, a);
    ClienteDiProva::Addebito proForma;
    proForma.importo = euro("10");
    // A charge already on a pro forma is still to be invoiced, so it stays in the list and is only
    // marked.
    proForma.idProForma = 4;
    m_d->addebito(7, proForma);
    ClienteDiProva::Addebito fatturato;
    fatturato.importo = euro("99");
    fatturato.idFatturaEmessa = 12;
    m_d->addebito(7, fatturato); // invoiced: not listed

    // The company's rates through its cached data, as the card takes them.
    m_d->casse(*Currency::daTesto(alq1), *Currency::daTesto(alq2), ritenute, ritenute);
    // The order is the two rates and then the two flags, which both take the same value from the
    // data row.
    const RigheRubrica::Casse casse{*Currency::daTesto(alq1), *Currency::daTesto(alq2), ritenute, ritenute};

    GrigliaRighe &g = (*m_f)(GriglieRubrica::Addebiti);
    std::vector<RigheRubrica::Addebito> &righe = m_f->liste.addebiti;
    QVERIFY(GriglieRubrica::CaricaAddebiti(g, righe, c(), 7, casse));
    // Three charges were stored for this customer; the one tied to an issued invoice is left out.
    QCOMPARE(g.Righe(), 2);
    QCOMPARE(g.TestoCella(1, QStringLiteral("Previdenziale")), previdenziale);
    QCOMPARE(righe[0].previdenziale, *Currency::daTesto(previdenziale));
    QCOMPARE(g.TestoCella(1, QStringLiteral("TipoServizio")), QStringLiteral("Rif. Mar."));
    QCOMPARE(righe[0].tipoServizio, 3);
    QCOMPARE(g.TestoCella(1, QStringLiteral("Descrizione")), QStringLiteral("Canone marzo"));
    QCOMPARE(righe[0].importo, *Currency::daTesto(importo));
    QCOMPARE(righe[0].id, id);
    QCOMPARE(righe[0].codSiglaIva, QStringLiteral("22"));
    QCOMPARE(righe[0].aliquotaIva, euro("22"));
    QCOMPARE(righe[0].tipoAddebito, tipoAddebito);
    // Only the pro forma charge carries the mark; the ordinary one has an empty cell.
    QCOMPARE(colonna(g, QStringLiteral("FatturaProForma")), QStringList({QString(), QStringLiteral("(*)")}));
    // The first amount changes with the data row, so its expected text is formatted from the value
    // that was stored.
    QCOMPARE(colonna(g, QStringLiteral("Importo")),
             QStringList({a.importo.formatta(QStringLiteral("#,##0.00")), QStringLiteral("10,00")}));
}

void TestGriglieRubrica::fatture()
{
    m_d->cliente(7, QStringLiteral("Cliente"));
    // By date: a fully collected invoice, one partly collected with three
    // collections (one settled by a credit note), an uncollected credit note.
    const qint32 pagata = m_d->documento(7, QDate(2024, 1, 10), 1, euro("100"), 1, true);
    m_d->incasso(pagata, QDate(2024, 2, 1), euro("100"), 4);
    const qint32 parziale = m_d->documento(7, QDate(2024, 3, 5), 2, euro("300"));
    // The collections are stored as May, April, June, so the order by date seen in the cells must
    // come from the loading.
    m_d->incasso(parziale, QDate(2024, 5, 1), euro("50"), 5);
    m_d->incasso(parziale, QDate(2024, 4, 1), euro("100"), 1);
    m_d->incasso(parziale, QDate(2024, 6, 1), euro("25"), 2);
    // The amount is stored as a positive 100 with a sign of -1, and the grid must show -100,00.
    m_d->documento(7, QDate(2024, 7, 1), 1, euro("100"), -1);
    m_d->documento(8, QDate(2024, 7, 2), 3, euro("1000")); // another customer's

    GrigliaRighe &g = (*m_f)(GriglieRubrica::Fatture);
    std::vector<RigheRubrica::Documento> &righe = m_f->liste.documenti;
    QVERIFY(GriglieRubrica::CaricaFatture(g, righe, c(), 7));
    QCOMPARE(colonna(g, QStringLiteral("DataFattura")),
             QStringList({QStringLiteral("10/01/24"), QStringLiteral("05/03/24"), QStringLiteral("01/07/24")}));
    QCOMPARE(colonna(g, QStringLiteral("Importo")),
             QStringList({QStringLiteral("100,00"), QStringLiteral("300,00"), QStringLiteral("-100,00")}));
    // The second invoice adds up its three collections: 50 + 100 + 25 = 175,00.
    QCOMPARE(colonna(g, QStringLiteral("Incassato")),
             QStringList({QStringLiteral("100,00"), QStringLiteral("175,00"), QStringLiteral("0,00")}));
    // A zero balance is shown as an empty cell, not as 0,00. The second invoice leaves 300 - 175 =
    // 125,00, and the credit note keeps its negative sign.
    QCOMPARE(colonna(g, QStringLiteral("Saldo")),
             QStringList({QString(), QStringLiteral("125,00"), QStringLiteral("-100,00")}));
    QCOMPARE(righe[2].saldo(), -euro("100"));
    QCOMPARE(righe[2].importoConSegno(), -euro("100"));
    QCOMPARE(g.TestoCella(2, QStringLiteral("DataIncasso")), QStringLiteral("01/04/24\r\n01/05/24\r\n01/06/24"));
    // Type 5 has no description but keeps its empty line; without it Assegno would move up beside
    // the date of another collection.
    QCOMPARE(g.TestoCella(2, QStringLiteral("TipoIncasso")), QStringLiteral("Contanti\r\n\r\nAssegno"));
    QCOMPARE(g.TestoCella(1, QStringLiteral("TipoIncasso")), QStringLiteral("Bonifico"));
    // Black when nothing is open, red otherwise.
    for (int c = 1; c <= g.Colonne(); ++c) {
        QCOMPARE(g.ColoreTestoCella(1, c), QColor(Qt::black));
        QCOMPARE(g.ColoreTestoCella(2, c), QColor(255, 0, 0));
        QCOMPARE(g.ColoreTestoCella(3, c), QColor(255, 0, 0));
    }
    // Three lines: the row is three lines tall.
    QVERIFY(g.rowHeight(1) >= 3 * g.fontMetrics().lineSpacing());
    // The last, open document is the selected one, in yellow.
    QCOMPARE(g.RigaCorrente(), 3);
    QCOMPARE(g.ColoreTestoSelezione(), QColor(255, 255, 0));

    // A customer whose last document is settled: the system's colour.
    m_d->documento(9, QDate(2024, 1, 1), 5, euro("10"), 1, true);
    m_d->documento(9, QDate(2024, 2, 1), 6, euro("0"), 1, true);
    // The same grid is loaded again while its selection is still yellow, so the loading must
    // actively put the system colour back.
    QVERIFY(GriglieRubrica::CaricaFatture(g, righe, c(), 9));
    QCOMPARE(g.RigaCorrente(), 2);
    QCOMPARE(g.ColoreTestoSelezione(), QApplication::palette(&g).color(QPalette::HighlightedText));
}

// A customer without documents is a successful read with no rows, which is not the same as a list
// that cannot be read.
void TestGriglieRubrica::fattureVuote()
{
    GrigliaRighe &g = (*m_f)(GriglieRubrica::Fatture);
    // An arbitrary colour, neither the yellow nor the system's, so that any write to it during the
    // loading would show.
    g.ColoreTestoSelezione(QColor(1, 2, 3));
    QVERIFY(GriglieRubrica::CaricaFatture(g, m_f->liste.documenti, c(), 7));
    QVERIFY(m_f->liste.documenti.empty());
    QCOMPARE(g.Righe(), 0);
    QCOMPARE(g.RigaCorrente(), 0);
    // Nothing to show: the selection colour is left as it was.
    QCOMPARE(g.ColoreTestoSelezione(), QColor(1, 2, 3));
}

void TestGriglieRubrica::incassiPerGiorno()
{
    m_d->cliente(7, QStringLiteral("Cliente"));
    const qint32 f1 = m_d->documento(7, QDate(2024, 1, 10), 11, euro("100"));
    // The second document has the earlier date but the higher number, and it is stored later. The
    // order expected within the day can therefore come only from the document date.
    const qint32 f2 = m_d->documento(7, QDate(2023, 12, 1), 40, euro("500"));
    const qint32 altra = m_d->documento(8, QDate(2024, 1, 1), 12, euro("500"));
    m_d->incasso(f1, QDate(2024, 3, 1), euro("100"), 1, QStringLiteral("CASSA"));
    m_d->incasso(f2, QDate(2024, 3, 1), euro("200,5"), 4, QStringLiteral("BANCA"));
    m_d->incasso(f2, QDate(2024, 2, 1), euro("50"), 5, QStringLiteral("NC"));
    // Falls on the same day as two collections of customer 7, so it would spoil that day's total
    // if customers were mixed.
    m_d->incasso(altra, QDate(2024, 3, 1), euro("999"), 1); // another customer's

    GrigliaRighe &g = (*m_f)(GriglieRubrica::Incassi);
    QVERIFY(GriglieRubrica::CaricaIncassi(g, m_f->liste.incassi, c(), 7));
    QCOMPARE(colonna(g, QStringLiteral("DataIncasso")),
             QStringList({QStringLiteral("01/02/2024"), QStringLiteral("01/03/2024")}));
    // The first of March joins two collections of different documents: 100 + 200,50 = 300,50.
    QCOMPARE(colonna(g, QStringLiteral("Importo")), QStringList({QStringLiteral("50,00"), QStringLiteral("300,50")}));
    QCOMPARE(m_f->liste.incassi[1].totale, euro("300,5"));
    // Within the day, by document date.
    QCOMPARE(g.TestoCella(2, QStringLiteral("Conto")), QStringLiteral("BANCA\r\nCASSA"));
    QCOMPARE(g.TestoCella(2, QStringLiteral("Numero")), QStringLiteral("40 del 01/12/2023\r\n11 del 10/01/2024"));
    QCOMPARE(g.TestoCella(2, QStringLiteral("TipoIncasso")), QStringLiteral("Bonifico\r\nContanti"));
    // The only collection of that day is of type 5, which has no description, so the cell is
    // empty.
    QCOMPARE(g.TestoCella(1, QStringLiteral("TipoIncasso")), QString());
}

void TestGriglieRubrica::allegati()
{
    const qint32 id = m_d->allegato(7, QStringLiteral("Visura"), QStringLiteral(".pdf"), QStringLiteral("2024"));
    m_d->allegato(7, QStringLiteral("Contratto"), QStringLiteral(".doc"));
    // The trailing 3 sets this attachment apart from the others, and it must not be listed.
    m_d->allegato(7, QStringLiteral("Fattura elettronica"), QStringLiteral(".xml"), QString(), 3);
    m_d->allegato(8, QStringLiteral("Altro"), QStringLiteral(".pdf"));
    GrigliaRighe &g = (*m_f)(GriglieRubrica::Allegati);
    const std::vector<RigheRubrica::Allegato> &righe = m_f->liste.allegati;
    QVERIFY(GriglieRubrica::CaricaAllegati(g, m_f->liste.allegati, c(), 7));
    // Ordered by name: Contratto comes first although it was stored after Visura.
    QCOMPARE(colonna(g, QStringLiteral("NomeFile")),
             QStringList({QStringLiteral("Contratto"), QStringLiteral("Visura")}));
    QCOMPARE(g.TestoCella(2, QStringLiteral("Note")), QStringLiteral("2024"));
    QCOMPARE(righe[1].id, id);
    QCOMPARE(righe[1].estensione, QStringLiteral(".pdf"));
    // Qt treats a null and an empty string as equal, so this accepts either.
    QCOMPARE(righe[1].fileImportato, QString());
}

// Customer codes are padded with zeros to five digits, and longer ones are kept whole: 7 gives
// 00007, 123456 stays as it is.
void TestGriglieRubrica::cartellaAllegati_data()
{
    QTest::addColumn<qint64>("codice");
    QTest::addColumn<QString>("cartella");
    QTest::newRow("7") << qint64(7) << "00007/";
    QTest::newRow("26204") << qint64(26204) << "26204/";
    QTest::newRow("123456") << qint64(123456) << "123456/";
}

void TestGriglieRubrica::cartellaAllegati()
{
    QFETCH(qint64, codice);
    QFETCH(QString, cartella);
    const QString radice = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("Allegati/");
    // With a second argument Percorso sets the path. CartellaAllegatiCliente is given only the
    // code, so the attachments root must be in place before the call.
    tg::Percorso(tg::PercorsoAllegati, radice);
    QCOMPARE(GriglieRubrica::CartellaAllegatiCliente(codice), radice + cartella);
}

void TestGriglieRubrica::sediPersone()
{
    // Branches and people hang on the id returned here, not on the customer code 7 that the other
    // lists use.
    const qint32 id = m_d->cliente(7, QStringLiteral("Cliente"));
    m_d->sede(id, 255, QStringLiteral("Via senza tipo 1"), QString(), QStringLiteral("Roma"), QString());
    m_d->sede(id, 2, QStringLiteral("Via Roma 1"), QStringLiteral("20100"), QStringLiteral("Milano"),
              QStringLiteral("MI"), QStringLiteral("02123"), QStringLiteral("02456"), true, QStringLiteral("IT"));
    m_d->persona(id, 255, QStringLiteral("Bianchi"), QStringLiteral("Anna"));
    // The leading space and the missing first name check that the joined name comes out as a plain
    // "Rossi", with no space on either side.
    m_d->persona(id, 1, QStringLiteral(" Rossi"), QString(), QStringLiteral("333"), QStringLiteral("r@x.it"));

    GrigliaRighe &sedi = (*m_f)(GriglieRubrica::Sedi);
    QVERIFY(GriglieRubrica::CaricaSedi(sedi, m_f->liste.sedi, c(), id));
    // Type 255 is shown as an empty cell and comes last, although it was stored first; the row
    // itself keeps the number 255.
    QCOMPARE(colonna(sedi, QStringLiteral("TipoSede")), QStringList({QStringLiteral("2"), QString()}));
    QCOMPARE(m_f->liste.sedi[1].tipo, 255);
    // The street takes the first line and the town the second, separated by a carriage return and
    // line feed.
    QCOMPARE(sedi.TestoCella(1, QStringLiteral("Ubicazione")), QStringLiteral("Via Roma 1\r\n20100 - Milano (MI)"));
    QCOMPARE(sedi.TestoCella(1, QStringLiteral("Telefoni")), QStringLiteral("02123\r\n02456"));
    QCOMPARE(colonna(sedi, QStringLiteral("Recapito")), QStringList({QStringLiteral("Sì"), QStringLiteral("No")}));
    QCOMPARE(m_f->liste.sedi[0].cap, QStringLiteral("20100"));
    QCOMPARE(m_f->liste.sedi[0].nazione, QStringLiteral("IT"));
    QVERIFY(m_f->liste.sedi[0].recapitoPostale);

    GrigliaRighe &persone = (*m_f)(GriglieRubrica::Responsabili);
    QVERIFY(GriglieRubrica::CaricaResponsabili(persone, m_f->liste.persone, c(), id));
    QCOMPARE(colonna(persone, QStringLiteral("Mansione")), QStringList({QStringLiteral("1"), QString()}));
    QCOMPARE(colonna(persone, QStringLiteral("CognomeNome")),
             QStringList({QStringLiteral("Rossi"), QStringLiteral("Bianchi Anna")}));
    QCOMPARE(persone.TestoCella(1, QStringLiteral("EMail")), QStringLiteral("r@x.it"));
    QCOMPARE(persone.RigaCorrente(), 1);
}

// Each part brings its separator only when needed: the dash appears only between a postal code and
// a town, and the province goes in brackets. Without a town the result is "20100 (MI)", with no
// dash left hanging.
void TestGriglieRubrica::citta_data()
{
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("citta");
    QTest::newRow("tutto") << "20100"
                           << "Milano"
                           << "MI"
                           << "20100 - Milano (MI)";
    QTest::newRow("senza cap") << ""
                               << "Milano"
                               << "MI"
                               << "Milano (MI)";
    QTest::newRow("solo cap") << "20100"
                              << ""
                              << ""
                              << "20100";
    QTest::newRow("solo comune") << ""
                                 << "Milano"
                                 << ""
                                 << "Milano";
    QTest::newRow("cap e provincia") << "20100"
                                     << ""
                                     << "MI"
                                     << "20100 (MI)";
}

void TestGriglieRubrica::citta()
{
    QFETCH(QString, cap);
    QFETCH(QString, comune);
    QFETCH(QString, provincia);
    QFETCH(QString, citta);
    ArchivioGriglieRubrica::Sede s;
    s.cap = cap;
    s.comune = comune;
    s.provincia = provincia;
    QCOMPARE(s.citta(), citta);
}

// Each row names the table that is taken away to make the reading fail. For invoices it is the
// collections table, so the list must count as unread even though the documents themselves are
// still there.
void TestGriglieRubrica::letturaFallita_data()
{
    QTest::addColumn<int>("griglia");
    QTest::addColumn<QString>("tabella");
    QTest::newRow("sedi") << 1 << "RubricaSedi";
    QTest::newRow("persone") << 2 << "RubricaPersone";
    QTest::newRow("prestazioni") << 3 << "Abbonamenti";
    QTest::newRow("addebiti") << 4 << "ImportiDaFatturare";
    QTest::newRow("fatture") << 5 << "Incassi";
    QTest::newRow("incassi") << 6 << "Incassi";
    QTest::newRow("allegati") << 7 << "CatalogoAllegati";
}

void TestGriglieRubrica::letturaFallita()
{
    QFETCH(int, griglia);
    QFETCH(QString, tabella);
    // The first customer has a row in every list.
    const qint32 id = m_d->cliente(7, QStringLiteral("Primo"));
    m_d->sede(id, 0, QStringLiteral("Via 1"), QString(), QStringLiteral("Roma"), QString());
    m_d->persona(id, 0, QStringLiteral("Rossi"), QStringLiteral("Anna"));
    m_d->prestazione(QStringLiteral("ASS"), QStringLiteral("Assistenza"), euro("25"));
    m_d->abbonamento(7, QStringLiteral("ASS"), mesi({{1, "1"}}), false);
    ClienteDiProva::Addebito a;
    a.importo = euro("10");
    m_d->addebito(7, a);
    // documento returns the id of the new document, which the collection needs in order to refer
    // to it.
    m_d->incasso(m_d->documento(7, QDate(2024, 1, 1), 1, euro("10")), QDate(2024, 1, 2), euro("10"));
    m_d->allegato(7, QStringLiteral("Visura"), QStringLiteral(".pdf"));

    GrigliaRighe &g = (*m_f)(Griglia(griglia));
    RigheRubrica::Liste &l = m_f->liste;
    // Loads the list; answers whether it was read and how many rows it kept.
    const auto carica = [&](qint32 idRubrica, qint64 codice) -> std::pair<bool, size_t> {
        switch (Griglia(griglia)) {
        case GriglieRubrica::Sedi:
            // Values in braces are evaluated from left to right, so the size is taken after the
            // loading has changed the list. An ordinary function call would not guarantee that
            // order.
            return {GriglieRubrica::CaricaSedi(g, l.sedi, c(), idRubrica), l.sedi.size()};
        case GriglieRubrica::Responsabili:
            return {GriglieRubrica::CaricaResponsabili(g, l.persone, c(), idRubrica), l.persone.size()};
        case GriglieRubrica::Prestazioni:
            return {GriglieRubrica::CaricaPrestazioni(g, l.prestazioni, c(), codice), l.prestazioni.size()};
        case GriglieRubrica::Addebiti:
            // Empty rates are enough, since only the outcome and the number of rows are checked.
            return {GriglieRubrica::CaricaAddebiti(g, l.addebiti, c(), codice, {}), l.addebiti.size()};
        case GriglieRubrica::Fatture:
            return {GriglieRubrica::CaricaFatture(g, l.documenti, c(), codice), l.documenti.size()};
        case GriglieRubrica::Incassi:
            return {GriglieRubrica::CaricaIncassi(g, l.incassi, c(), codice), l.incassi.size()};
        case GriglieRubrica::Allegati:
            return {GriglieRubrica::CaricaAllegati(g, l.allegati, c(), codice), l.allegati.size()};
        }
        // Not reached with the values 1 to 7 of the data table; it gives the lambda a result after
        // the switch.
        return {false, 0};
    };
    // A successful load comes first, so that the failure below finds both the grid and the list
    // filled and has something to clear.
    QCOMPARE(carica(id, 7), std::make_pair(true, size_t(1)));
    QCOMPARE(g.Righe(), 1);

    // The list of the next customer cannot be read: nothing of the first stays.
    const qint32 secondo = m_d->cliente(8, QStringLiteral("Secondo"));
    // Both %1 markers are replaced by the same name, so Incassi becomes IncassiAltrove. Renaming
    // makes the query fail but keeps the rows, which dropping the table would not.
    c()->Esegui(QStringLiteral("ALTER TABLE %1 RENAME TO %1Altrove").arg(tabella));
    // The false result matters as much as the zero: the second customer has no rows anyway, so the
    // count alone would not tell a failure from an empty list.
    QCOMPARE(carica(secondo, 8), std::make_pair(false, size_t(0)));
    QCOMPARE(g.Righe(), 0);
    QCOMPARE(g.RigaCorrente(), 0);
    // A failed reading must not leave the redraw flag off, or the grid would stay frozen on its
    // old picture.
    QVERIFY(g.Ridisegno());

    // Readable again: the grid loads as usual.
    c()->Esegui(QStringLiteral("ALTER TABLE %1Altrove RENAME TO %1").arg(tabella));
    // The row stored at the start is still in the renamed table, so one row must come back and the
    // earlier failure must leave no trace.
    QCOMPARE(carica(id, 7), std::make_pair(true, size_t(1)));
    QCOMPARE(g.Righe(), 1);
}

PROVA_MAIN(TestGriglieRubrica)
} // namespace tst_griglierubrica

#include "tst_griglierubrica.moc"
