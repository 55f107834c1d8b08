// The inner card of the charges to invoice, without a screen, on a real
// company database: the card prepared from a charge and written back, the
// pension contribution, quantity x unit price and the focus rules, a service
// decoded from the description, the totals after each confirm, and what
// deleting a charge asks or refuses.
#include "support/AziendaGruppi.h"
#include "support/ClienteDiProva.h"

#include "common/Connessione.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/GriglieRubrica.h"
#include "customers/SchedaAddebito.h"
#include "framework/GrigliaRighe.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_schedaaddebito {

namespace sa = SchedaAddebito;
namespace vr = ValidazioneRubrica;
using RigheRubrica::Addebito;

namespace {

// Passed when a deletion is asked for; a refusal must bring it back as its title.
const QString Titolo = QStringLiteral("Rubrica");
// init() creates this customer again for each case, and the stored charges and pro-formas are
// written under its number.
const qint64 Cliente = 7;

Currency euro(const QString &t)
{
    // The text must be an amount that daTesto can read, as the result is used without a check.
    return *Currency::daTesto(t);
}

// "quantity|unit price|amount" as the card's fields show them.
QString testoImporti(const sa::ValoriScheda &v)
{
    // The texts are joined as they stand and not read as numbers, so "0" and "0,00" are different
    // results and the format is tested along with the value.
    return v.quantita + QLatin1Char('|') + v.importoUnitario + QLatin1Char('|') + v.importo;
}

// Pension funds left at their defaults, for the cases where the contribution is not what is
// tested.
RigheRubrica::Casse senzaCasse()
{
    return {};
}

} // namespace

// Qt Test calls init() before each test and before each of its data rows, so every case starts
// from the same catalogue even when the previous one deleted from it. The company itself is opened
// once.
class TestSchedaAddebito : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void contributo_data();
    void contributo();
    void importi_data();
    void importi();
    void fuoco_data();
    void fuoco();
    void decodifica_data();
    void decodifica();
    void modifica_data();
    void modifica();
    void nuovaRiga();
    void totali();
    void eliminazione_data();
    void eliminazione();
    void proFormaMostrata();

private:
    // A stored charge of the customer, read back as the card's load reads it.
    Addebito caricato(const AziendaDiProva::Riga &campi) const;

    // Opened by initTestCase() and closed by cleanupTestCase(); its messages are counted by the
    // tests that expect none to be shown.
    std::unique_ptr<AziendaGruppi> m_a;
};

// One company for the whole run, emptied of what a case writes before each:
// VAT codes 22, 4 and 8 (the exemption), two accounts, services with and
// without a quantity, a refund and a code with an apostrophe.
void TestSchedaAddebito::initTestCase()
{
    // Only the company is opened here; init() fills the tables.
    m_a = std::make_unique<AziendaGruppi>();
}

void TestSchedaAddebito::cleanupTestCase()
{
    m_a.reset();
}

void TestSchedaAddebito::init()
{
    // Both the tables filled below and those the cases write to are emptied. A test that stores
    // rows in another table must add it to this list, or its rows stay for the cases that follow.
    for (const char *tabella :
         {"Rubrica", "Programmi", "SigleIva", "PianoDeiConti", "ImportiDaFatturare", "FattureProForma"})
        m_a->connessione()->Esegui(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
    // The count starts from zero, so that the checks for no message see what their own case did.
    m_a->messaggi.azzera();
    ClienteDiProva d(m_a->connessione());
    d.cliente(Cliente, QStringLiteral("Cliente"));
    d.siglaIva(QStringLiteral("22"), Currency::daUnita(22), QStringLiteral("Iva 22%"));
    d.siglaIva(QStringLiteral("4"), Currency::daUnita(4), QStringLiteral("Iva 4%"));
    // The exemption code has a rate of zero; decodifica() passes it as the customer's code.
    d.siglaIva(QStringLiteral("8"), Currency(), QStringLiteral("Non imponibile art. 8"));
    d.conto(QStringLiteral("R01"), QStringLiteral("Ricavi assistenza"));
    d.conto(QStringLiteral("R02"), QStringLiteral("Rimborsi"));
    // After the price come whether the service asks for a quantity, the kind of charge, the VAT
    // code and the account. This one has a fixed amount and kind 0.
    d.prestazioneAddebito(QStringLiteral("ASS"), QStringLiteral("Assistenza annuale"), euro("120"), false, 0,
                          QStringLiteral("22"), QStringLiteral("R01"));
    // The one service with a quantity: its price is for one unit, so decoding it locks the amount
    // and leaves the quantity to be typed.
    d.prestazioneAddebito(QStringLiteral("ORE"), QStringLiteral("Ore di consulenza"), euro("50"), true, 0,
                          QStringLiteral("22"), QStringLiteral("R01"));
    // Kind 1, with another VAT code and another account, so that a value taken from the wrong
    // service is seen.
    d.prestazioneAddebito(QStringLiteral("SPE"), QStringLiteral("Rimborso spese"), euro("10,50"), false, 1,
                          QStringLiteral("4"), QStringLiteral("R02"));
    d.prestazioneAddebito(QStringLiteral("L'ASS"), QStringLiteral("Assistenza del sabato"), euro("80"), false, 0,
                          QStringLiteral("22"), QStringLiteral("R01"));
}

Addebito TestSchedaAddebito::caricato(const AziendaDiProva::Riga &campi) const
{
    // The caller's fields are copied and completed with the customer, without which the read below
    // would not find the row.
    AziendaDiProva::Riga riga = campi;
    riga.insert(QStringLiteral("codRubrica"), Cliente);
    riga.insert(QStringLiteral("IDFatturaEmessa"), 0);
    m_a->InserisciRiga(QStringLiteral("ImportiDaFatturare"), riga);
    // All the customer's charges are read and the last is returned, so this relies on the row just
    // inserted being listed last. Going through the archive also fills what the read adds to the
    // stored columns, such as the texts of the labels checked in modifica().
    const std::vector<Addebito> letti = ArchivioGriglieRubrica(m_a->connessione()).Addebiti(Cliente);
    Q_ASSERT(!letti.empty());
    return letti.back();
}

// ---- The pension contribution, over the card -----------------------------------------------

void TestSchedaAddebito::contributo_data()
{
    QTest::addColumn<QString>("importo"); // the amount field as typed
    QTest::addColumn<int>("tipoAddebito");
    QTest::addColumn<QString>("aliquote"); // "AlqCassa1|AlqCassa2"
    QTest::addColumn<bool>("ra1");
    QTest::addColumn<bool>("ra2");
    QTest::addColumn<QString>("atteso");

    // Each rate is taken on the amount: 4,00 + 2,00 = 6,00.
    QTest::newRow("senza assoggettamento") << "100,00" << 0 << "4|2" << false << false << "6,00";
    // The flag of one fund adds its contribution to the base of the other. First fund flagged:
    // 100,00 x 4% = 4,00, then 104,00 x 2% = 2,08, together 6,08.
    QTest::newRow("prima cassa assoggettata") << "100,00" << 0 << "4|2" << true << false << "6,08";
    // The same the other way round: 100,00 x 2% = 2,00 and 102,00 x 4% = 4,08, again 6,08.
    QTest::newRow("seconda cassa assoggettata") << "100,00" << 0 << "4|2" << false << true << "6,08";
    // Each base grows by the other's plain contribution and not by the increased one: 102,00 x 4%
    // + 104,00 x 2% = 4,08 + 2,08 = 6,16.
    QTest::newRow("entrambe assoggettate") << "100,00" << 0 << "4|2" << true << true << "6,16";
    // A charge of kind 1 bears no contribution, whatever the rates.
    QTest::newRow("altro addebito") << "100,00" << 1 << "4|2" << true << true << "0,00";
    // A fund at zero adds nothing to the other's base, flagged or not: 100,00 x 2% = 2,00.
    QTest::newRow("prima aliquota zero") << "100,00" << 0 << "0|2" << true << true << "2,00";
    // 10,10 gives 0,404 and 0,202, in all 0,606, hence 0,61. Rounding the two parts first would
    // give 0,40 + 0,20 = 0,60.
    QTest::newRow("arrotondato solo sulla somma") << "10,10" << 0 << "4|2" << false << false << "0,61";
    QTest::newRow("importo con migliaia") << "1.000,00" << 0 << "4|0" << false << false << "40,00";
    // An amount that is not a number counts as zero here and raises no error.
    QTest::newRow("importo non numerico") << "abc" << 0 << "4|2" << true << true << "0,00";
}

void TestSchedaAddebito::contributo()
{
    QFETCH(QString, importo);
    QFETCH(int, tipoAddebito);
    QFETCH(QString, aliquote);
    QFETCH(bool, ra1);
    QFETCH(bool, ra2);
    QFETCH(QString, atteso);

    sa::ValoriScheda v = sa::NuovaRiga();
    v.descrizione = QStringLiteral("Consulenza");
    v.importo = importo;
    // Set on the row directly, as no service is decoded in this test.
    v.riga.tipoAddebito = quint8(tipoAddebito);
    const QStringList a = aliquote.split(QLatin1Char('|'));
    std::vector<Addebito> righe;
    // Added as a new row to an empty list. Conferma changes the vector itself and returns the
    // number of the row, from 1, together with the totals.
    const sa::Confermata fatto = sa::Conferma(righe, v, true, 0, {euro(a.at(0)), euro(a.at(1)), ra1, ra2});
    QCOMPARE(fatto.riga, 1);
    QCOMPARE(righe.size(), size_t(1));
    QCOMPARE(righe[0].previdenziale, euro(atteso));
    // With a single row the total must equal that row's contribution.
    QCOMPARE(fatto.totali.contributi, euro(atteso));
}

// ---- Quantity x unit price ---------------------------------------------------------------------

void TestSchedaAddebito::importi_data()
{
    QTest::addColumn<bool>("conQuantita"); // the quantity and unit price are shown
    QTest::addColumn<QString>("quantita"); // typed, then the unit price
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("atteso"); // "quantity|unit price|amount" afterwards

    // 2,5 x 1,25 = 3,125, and the half cent goes up to 3,13.
    QTest::newRow("arrotondato per eccesso") << true << "2,5"
                                             << "1,25"
                                             << "2,5|1,25|3,13";
    // An empty field or a lone minus sign is rewritten as "0", in the quantity and in the unit
    // price alike, and the amount follows to 0,00.
    QTest::newRow("quantità vuota") << true << ""
                                    << "1,25"
                                    << "0|1,25|0,00";
    QTest::newRow("quantità trattino") << true << "-"
                                       << "10"
                                       << "0|10|0,00";
    QTest::newRow("prezzo vuoto") << true << "3"
                                  << ""
                                  << "3|0|0,00";
    QTest::newRow("prezzo trattino") << true << "3"
                                     << "-"
                                     << "3|0|0,00";
    // The dot separates thousands: 1.000 x 1,5 = 1.500,00. What was typed stays in its field as it
    // was.
    QTest::newRow("migliaia") << true << "1.000"
                              << "1,5"
                              << "1.000|1,5|1.500,00";
    QTest::newRow("quantità negativa") << true << "-2"
                                       << "1,25"
                                       << "-2|1,25|-2,50";
    // When the service asks for no quantity, the product is not worked out and the amount typed by
    // hand must stay. Empty fields are still rewritten as "0".
    QTest::newRow("senza quantità l'importo resta") << false << "2,5"
                                                    << "1,25"
                                                    << "2,5|1,25|9,99";
    QTest::newRow("senza quantità, vuoti") << false << ""
                                           << "-"
                                           << "0|0|9,99";
}

void TestSchedaAddebito::importi()
{
    QFETCH(bool, conQuantita);
    QFETCH(QString, quantita);
    QFETCH(QString, prezzo);
    QFETCH(QString, atteso);

    sa::ValoriScheda v = sa::NuovaRiga();
    v.riga.richiestaQuantita = conQuantita;
    // A value that none of the products gives, so a 9,99 left at the end proves that the amount
    // was not recalculated.
    v.importo = QStringLiteral("9,99");
    // The two fields change one after the other, as on the card. The amount is read after the
    // second, when both values are in place.
    sa::CambiaQuantita(v, quantita);
    sa::CambiaImportoUnitario(v, prezzo);
    QCOMPARE(testoImporti(v), atteso);
}

// ---- Focus rules -------------------------------------------------------------------------------

void TestSchedaAddebito::fuoco_data()
{
    // How the card was prepared, the events in order ("decodifica:<text>",
    // "nuova": the card prepared again for a new row, "Q"/"I": the quantity /
    // amount field takes the focus), and for each Q/I where the focus goes
    // ("-" stays); then whether the amount is enabled.
    QTest::addColumn<QString>("preparata"); // "nuova" or "con quantità" (a stored line with a quantity)
    QTest::addColumn<QStringList>("eventi");
    QTest::addColumn<QStringList>("fuochi");
    QTest::addColumn<bool>("abilitato");

    // Decoding leaves the quantity pending. While it is, the quantity field sends the focus on to
    // the amount, and the amount sends it back to the quantity and ends the waiting. After that
    // both stay where they are, with the amount still locked.
    QTest::newRow("prestazione a quantità: prima la quantità")
        << "nuova" << QStringList{"decodifica:ORE", "Q", "I", "Q", "I"}
        << QStringList{"txtImporto", "txtQuantita", "-", "-"} << false;
    // Entering the amount first ends the waiting in one step, so the quantity then keeps the
    // focus.
    QTest::newRow("prestazione a quantità: prima l'importo")
        << "nuova" << QStringList{"decodifica:ORE", "I", "Q"} << QStringList{"txtQuantita", "-"} << false;
    QTest::newRow("prestazione senza quantità")
        << "nuova" << QStringList{"decodifica:ASS", "I"} << QStringList{"-"} << true;
    // The second service must undo both effects of the first, the lock on the amount and the
    // pending quantity.
    QTest::newRow("senza quantità dopo una a quantità")
        << "nuova" << QStringList{"decodifica:ORE", "decodifica:ASS", "I"} << QStringList{"-"} << true;
    // A stored row has its quantity already: nothing is pending, so the focus is not sent away,
    // but the amount stays locked.
    QTest::newRow("riga con quantità riaperta: importo già bloccato")
        << "con quantità" << QStringList{"Q", "I"} << QStringList{"-", "-"} << false;
    // Preparing a new row must leave nothing of the card before it, or the amount would stay
    // locked on a charge without a quantity.
    QTest::newRow("scheda chiusa dopo una prestazione a quantità")
        << "nuova" << QStringList{"decodifica:ORE", "nuova", "I"} << QStringList{"-"} << true;
}

void TestSchedaAddebito::fuoco()
{
    QFETCH(QString, preparata);
    QFETCH(QStringList, eventi);
    QFETCH(QStringList, fuochi);
    QFETCH(bool, abilitato);

    sa::ValoriScheda v;
    if (preparata == QLatin1String("nuova")) {
        // Row 0 asks for a new charge; the list is not needed for that.
        v = sa::Prepara({}, 0);
    } else {
        Addebito a;
        a.richiestaQuantita = true;
        a.quantita = euro("2");
        a.importoUnitario = euro("50");
        // Rows count from 1, so this opens the single charge of the list.
        v = sa::Prepara({a}, 1);
    }
    QStringList visti;
    for (const QString &e : eventi) {
        if (e.startsWith(QLatin1String("decodifica:"))) {
            // The prefix "decodifica:" is 11 characters long; what follows is the text typed in
            // the description.
            v.descrizione = e.mid(11);
            sa::DecodificaDescrizione(v, m_a->connessione(), QString());
        } else if (e == QLatin1String("nuova")) {
            v = sa::Prepara({}, 0);
        } else {
            // An empty name means that the focus stays, written as "-" in the expected list. The
            // calls share one card, since what one of them does to the pending quantity decides
            // the answer of the next.
            const QString f = e == QLatin1String("Q") ? sa::FuocoQuantita(v) : sa::FuocoImporto(v);
            visti << (f.isEmpty() ? QStringLiteral("-") : f);
        }
    }
    QCOMPARE(visti, fuochi);
    QCOMPARE(v.importoAbilitato, abilitato);
}

// ---- A service decoded from the description -------------------------------------------------

void TestSchedaAddebito::decodifica_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("intento");      // the customer's exemption VAT code
    QTest::addColumn<bool>("senza22");         // the VAT code "22" is not in SigleIva
    QTest::addColumn<QString>("testo");        // the description afterwards
    QTest::addColumn<QString>("importi");      // "quantity|unit price|amount"
    QTest::addColumn<QString>("stato");        // "quantity shown|amount enabled|quantity pending", 0/1
    QTest::addColumn<QString>("etichettaIva"); // etcLabel(88)
    QTest::addColumn<QString>("riga");         // confirmed: "service|VAT code|rate|account|kind"

    // The code typed as description is replaced by the service's text, and the price goes straight
    // into the amount.
    QTest::newRow("prestazione") << "ASS"
                                 << "" << false << "Assistenza annuale"
                                 << "0,00|0,00|120,00"
                                 << "0|1|0"
                                 << "22 - Iva 22%"
                                 << "ASS|22|22|R01|0";
    // The price goes into the unit price instead. The amount is 0,00 and locked until a quantity
    // is given, and the quantity is marked as pending.
    QTest::newRow("prestazione a quantità") << "ORE"
                                            << "" << false << "Ore di consulenza"
                                            << "0,00|50,00|0,00"
                                            << "1|1|1"
                                            << "22 - Iva 22%"
                                            << "ORE|22|22|R01|0";
    QTest::newRow("rimborso") << "SPE"
                              << "" << false << "Rimborso spese"
                              << "0,00|0,00|10,50"
                              << "0|1|0"
                              << "4 - Iva 4%"
                              << "SPE|4|4|R02|1";
    // Text that is no service's code stays as typed. The charge has no service and no account, and
    // takes VAT code 22 and kind 0.
    QTest::newRow("testo libero") << "Consulenza straordinaria"
                                  << "" << false << "Consulenza straordinaria"
                                  << "0,00|0,00|0,00"
                                  << "0|1|0"
                                  << "22 - Iva 22%"
                                  << "|22|22||0";
    // With the code missing from the table the label loses its text after the dash, but code and
    // rate are still 22.
    QTest::newRow("testo libero, sigla 22 assente") << "Consulenza straordinaria"
                                                    << "" << true << "Consulenza straordinaria"
                                                    << "0,00|0,00|0,00"
                                                    << "0|1|0"
                                                    << "22 - "
                                                    << "|22|22||0";
    // The customer's exemption takes the place of the service's own VAT code: "8" instead of "22",
    // at rate 0. Text, amount and account are still the service's.
    QTest::newRow("prestazione con intento") << "ASS"
                                             << "8" << false << "Assistenza annuale"
                                             << "0,00|0,00|120,00"
                                             << "0|1|0"
                                             << "8 - Non imponibile art. 8 (intento)"
                                             << "ASS|8|0|R01|0";
    QTest::newRow("testo libero con intento") << "Consulenza straordinaria"
                                              << "8" << false << "Consulenza straordinaria"
                                              << "0,00|0,00|0,00"
                                              << "0|1|0"
                                              << "8 - Non imponibile art. 8 (intento)"
                                              << "|8|0||0";
    // A code holding an apostrophe is a service like any other.
    QTest::newRow("codice con apostrofo") << "L'ASS"
                                          << "" << false << "Assistenza del sabato"
                                          << "0,00|0,00|80,00"
                                          << "0|1|0"
                                          << "22 - Iva 22%"
                                          << "L'ASS|22|22|R01|0";
}

void TestSchedaAddebito::decodifica()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, intento);
    QFETCH(bool, senza22);
    QFETCH(QString, testo);
    QFETCH(QString, importi);
    QFETCH(QString, stato);
    QFETCH(QString, etichettaIva);
    QFETCH(QString, riga);
    // The deletion lasts for this row alone, since init() writes the code again before the next.
    if (senza22)
        m_a->connessione()->Esegui(QStringLiteral("DELETE FROM SigleIva WHERE trim(Codice) = '22'"));

    sa::ValoriScheda v = sa::Prepara({}, 0);
    v.descrizione = descrizione;
    sa::DecodificaDescrizione(v, m_a->connessione(), intento);
    QCOMPARE(v.descrizione, testo);
    QCOMPARE(testoImporti(v), importi);
    // Three flags in one text: quantity asked for, amount enabled, quantity pending. They must
    // agree with each other: 1|0|1 when decoding a service by quantity would be wrong as 1|1|1
    // expects here what the card reports.
    QCOMPARE(QStringLiteral("%1|%2|%3")
                 .arg(int(v.riga.richiestaQuantita))
                 .arg(int(v.importoAbilitato))
                 .arg(int(v.quantitaInSospeso)),
             stato);
    QCOMPARE(v.etichettaIva, etichettaIva);
    QCOMPARE(v.etichettaTipoAddebito, vr::DescrizioneTipoAddebito(v.riga.tipoAddebito));

    std::vector<Addebito> righe;
    // Confirmed into an empty list to see what the decoded values become in the charge; the label
    // alone would not prove the code, rate and account stored.
    sa::Conferma(righe, v, true, 0, senzaCasse());
    const Addebito &a = righe.at(0);
    QCOMPARE(QStringList({a.codSiglaPrestazione, a.codSiglaIva, a.aliquotaIva.formatta(QStringLiteral("#,##0")),
                          a.codPianoDeiConti, QString::number(a.tipoAddebito)})
                 .join(QLatin1Char('|')),
             riga);
    QCOMPARE(a.rigaInFattura, testo);
    QCOMPARE(a.richiestaQuantita, v.riga.richiestaQuantita);
    // Decoding and confirming report through their results and must show no message, also for text
    // that matches no service.
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// ---- A stored charge changed -----------------------------------------------------------------

void TestSchedaAddebito::modifica_data()
{
    QTest::addColumn<int>("tipoServizio");
    QTest::addColumn<QString>("etichetta"); // etcLabel(97)
    // The number says where the charge comes from: 0 typed by hand, 1 to 12 the fee of that month,
    // 13 the start-up.
    QTest::newRow("manuale") << 0 << "Manuale";
    QTest::newRow("canone di gennaio") << 1 << "Rif. Gen.";
    QTest::newRow("canone di dicembre") << 12 << "Rif. Dic.";
    QTest::newRow("avviamento") << 13 << "Avviamento";
}

void TestSchedaAddebito::modifica()
{
    QFETCH(int, tipoServizio);
    QFETCH(QString, etichetta);

    // The amount agrees with 2,5 x 1,25 = 3,125, rounded to 3,13. The stored rate is 20 on
    // purpose, while code 22 stands at 22 in the table, so that the check after the confirm can
    // tell the two apart.
    const Addebito stored = caricato({{"TipoServizio", tipoServizio},
                                      {"TipoAddebito", 0},
                                      {"RigaInFattura", "Ore di consulenza"},
                                      {"codSiglaPrestazione", "ORE"},
                                      {"CodSiglaIva", "22"},
                                      {"CodPianoDeiConti", "R01"},
                                      {"RichiestaQuantita", true},
                                      {"Quantita", euro("2,5").comeVariant()},
                                      {"ImportoUnitario", euro("1,25").comeVariant()},
                                      {"Importo", euro("3,13").comeVariant()},
                                      {"AliquotaIva", euro("20").comeVariant()},
                                      {"InizioPeriodo", QDate(2024, 1, 1)},
                                      {"FinePeriodo", QDate(2024, 1, 31)},
                                      {"DataSistema", QDate(2024, 2, 1)},
                                      {"IDAbbonamento", 5},
                                      {"IDFatturaProForma", 0}});
    // The same charge twice, told apart by the description, so that a change written to the wrong
    // row is seen.
    std::vector<Addebito> righe{stored, stored};
    righe[1].rigaInFattura = QStringLiteral("Un'altra riga");

    // The card shows the second row as stored, the amount locked on quantity x unit price.
    sa::ValoriScheda v = sa::Prepara(righe, 2);
    QVERIFY(!v.riga.nuovaRiga);
    QCOMPARE(v.descrizione, QStringLiteral("Un'altra riga"));
    // The stored quantity 2,5 comes out as "2,50", because preparing the card formats it with two
    // decimals; text typed later is left as it is.
    QCOMPARE(testoImporti(v), QStringLiteral("2,50|1,25|3,13"));
    QCOMPARE(v.inizioPeriodo + QLatin1Char('|') + v.finePeriodo, QStringLiteral("01/01/2024|31/01/2024"));
    QVERIFY(v.riga.richiestaQuantita);
    QVERIFY(!v.importoAbilitato);
    QVERIFY(!v.quantitaInSospeso);
    QCOMPARE(v.id, stored.id);
    QCOMPARE(v.etichettaTipoServizio, etichetta);
    QCOMPARE(v.etichettaTipoAddebito, vr::DescrizioneTipoAddebito(0));
    // Prepara is given no connection, so the texts beside the two codes must have come with the
    // row when caricato() read it.
    QCOMPARE(v.etichettaIva, QStringLiteral("22 - Iva 22%"));
    QCOMPARE(v.etichettaConto, QStringLiteral("R01 - Ricavi assistenza"));

    // Changed and confirmed: written in place; the subscription link, the
    // date written and the service kind stay; the rate is the code's today.
    v.descrizione = QStringLiteral("Ore di consulenza, marzo");
    // The amount follows at once: 4 x 1,25 = 5,00, checked after the confirm.
    sa::CambiaQuantita(v, QStringLiteral("4"));
    // Not a new row, so row 2 is overwritten and the list keeps its length.
    const sa::Confermata fatto = sa::Conferma(righe, v, false, 2, senzaCasse());
    QCOMPARE(fatto.riga, 2);
    QCOMPARE(righe.size(), size_t(2));
    QCOMPARE(righe[0].rigaInFattura, QStringLiteral("Ore di consulenza"));
    const Addebito &a = righe[1];
    QCOMPARE(a.id, stored.id);
    QCOMPARE(a.idAbbonamento, 5);
    QCOMPARE(a.dataSistema, stored.dataSistema);
    QVERIFY(a.dataSistema.isValid());
    QCOMPARE(a.tipoServizio, tipoServizio);
    QCOMPARE(a.rigaInFattura, QStringLiteral("Ore di consulenza, marzo"));
    QCOMPARE(a.quantita, euro("4"));
    QCOMPARE(a.importoUnitario, euro("1,25"));
    QCOMPARE(a.importo, euro("5"));
    // The 20 stored with the charge is not kept: changing an old charge brings it to the present
    // rate of its code.
    QCOMPARE(a.aliquotaIva, euro("22"));
    QCOMPARE(a.inizioPeriodo, QDate(2024, 1, 1));
    QCOMPARE(a.finePeriodo, QDate(2024, 1, 31));
    // Three codes joined to be checked at once: "ORE", "22" and "R01" are untouched by a change of
    // text and quantity.
    QCOMPARE(a.codSiglaPrestazione + a.codSiglaIva + a.codPianoDeiConti, QStringLiteral("ORE22R01"));
}

void TestSchedaAddebito::nuovaRiga()
{
    // Added at the end, whatever row the card last wrote; nothing of a stored row.
    std::vector<Addebito> righe(1);
    // Values that a new charge must not inherit: id, subscription, date written and kind of
    // service.
    righe[0].id = 3;
    righe[0].idAbbonamento = 5;
    righe[0].dataSistema = QDateTime(QDate(2024, 2, 1), QTime(0, 0));
    righe[0].tipoServizio = 1;

    sa::ValoriScheda v = sa::Prepara(righe, 0);
    QVERIFY(v.riga.nuovaRiga);
    QCOMPARE(testoImporti(v), QStringLiteral("0,00|0,00|0,00"));
    // The joined text is empty only if each of the five fields is.
    QCOMPARE(v.descrizione + v.inizioPeriodo + v.finePeriodo + v.etichettaIva + v.etichettaConto, QString());
    QCOMPARE(v.etichettaTipoServizio, QStringLiteral("Manuale"));
    QVERIFY(v.importoAbilitato);
    v.descrizione = QStringLiteral("Diritti di segreteria");
    v.importo = QStringLiteral("15");
    // The last argument but one names row 1, yet the new charge goes to row 2: for a new row that
    // number is ignored and row 1 stays as it was.
    const sa::Confermata fatto = sa::Conferma(righe, v, true, 1, senzaCasse());
    QCOMPARE(fatto.riga, 2);
    QCOMPARE(righe.size(), size_t(2));
    QCOMPARE(righe[0].id, 3);
    const Addebito &a = righe[1];
    QCOMPARE(a.id, 0);
    QCOMPARE(a.idAbbonamento, 0);
    QVERIFY(a.dataSistema.isNull());
    QCOMPARE(a.tipoServizio, 0);
    QCOMPARE(a.importo, euro("15"));
    QVERIFY(!a.inizioPeriodo.isValid());
    // No VAT code (the description was never decoded): the rate of none, 22.
    QCOMPARE(a.codSiglaIva, QString());
    QCOMPARE(a.aliquotaIva, euro("22"));
}

// ---- Totals after each confirm and delete ------------------------------------------------------

void TestSchedaAddebito::totali()
{
    std::vector<Addebito> righe;
    // Adds a charge the way the card does and returns the totals of the whole list. The
    // description is decoded so that the charge gets VAT code 22. There is one fund at 4%, without
    // flags.
    auto aggiungi = [&](const char *importo) {
        sa::ValoriScheda v = sa::Prepara(righe, 0);
        v.descrizione = QStringLiteral("Marca da bollo");
        sa::DecodificaDescrizione(v, m_a->connessione(), QString());
        // Set after decoding, which can write the amount itself, as it does for a service with a
        // price.
        v.importo = QString::fromLatin1(importo);
        return sa::Conferma(righe, v, true, 0, {euro("4"), Currency(), false, false}).totali;
    };
    PannelloCliente::TotaliAddebiti t = aggiungi("0,07");
    // 0,07 x 22% = 0,0154, rounded to 0,02.
    QCOMPARE(t.iva, euro("0,02"));
    // VAT of each row kept at four decimals (0,0154), rounded once on the sum.
    t = aggiungi("0,07");
    QCOMPARE(t.imponibile, euro("0,14"));
    // 0,0154 + 0,0154 = 0,0308, hence 0,03. Adding the rounded values would give 0,04.
    QCOMPARE(t.iva, euro("0,03"));
    t = aggiungi("100");
    QCOMPARE(t.imponibile, euro("100,14"));
    QCOMPARE(t.contributi, euro("4"));
    // The contribution is part of the VAT base: (100 + 4) x 22% = 22,88, and with the 0,0308 of
    // the first two rows 22,9108, hence 22,91. Those two rows are too small to bear a
    // contribution: 0,07 x 4% = 0,0028.
    QCOMPARE(t.iva, euro("22,91"));
    // 100,14 + 4,00 + 22,91 = 127,05.
    QCOMPARE(t.totale(), euro("127,05"));
    // Elimina counts from 1, takes the row out of the list and returns the totals worked out
    // again, which must be those of the two small rows.
    t = sa::Elimina(righe, 3);
    QCOMPARE(righe.size(), size_t(2));
    QCOMPARE(t.iva, euro("0,03"));
    QCOMPARE(t.contributi, Currency());
    t = sa::Elimina(righe, 3); // no such row
    QCOMPARE(righe.size(), size_t(2));
}

// ---- Deleting a charge -------------------------------------------------------------------------

void TestSchedaAddebito::eliminazione_data()
{
    QTest::addColumn<int>("selezionata");  // the grid's selected row, 0 none
    QTest::addColumn<QString>("proForma"); // "" none, "esistente", "eliminata"
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("domanda");
    QTest::addColumn<QString>("rifiuto");

    // The question breaks its line with a plain newline and the refusal with a carriage return and
    // newline. Both texts are compared in full, so the difference matters.
    const QString domanda = QStringLiteral("Confermi l'eliminazione dell'addebito\n");
    const QString rifiuto =
        QStringLiteral("Addebito a cliente inserito in fattura pro-forma e non ancora fatturato.\r\n"
                       "Per eliminare tale addebito occorre prima eliminare la fattura pro-forma "
                       "n. 12 del 05/03/2024");
    QTest::newRow("addebito libero") << 1 << ""
                                     << "Consulenza di marzo" << domanda + "Euro 1.234,50 - Consulenza di marzo?"
                                     << "";
    // Blanks before the description are kept and those after it are dropped, just before the
    // question mark.
    QTest::newRow("descrizione con spazi") << 1 << ""
                                           << "  Bollo  " << domanda + "Euro 1.234,50 -   Bollo?"
                                           << "";
    // With no description the blank after the dash goes too, leaving "-?".
    QTest::newRow("senza descrizione") << 1 << ""
                                       << "" << domanda + "Euro 1.234,50 -?"
                                       << "";
    // With no row selected there is neither a question nor a refusal, even though the charge in
    // the list is on a pro-forma.
    QTest::newRow("nessuna riga selezionata") << 0 << "esistente"
                                              << "Consulenza"
                                              << ""
                                              << "";
    // The refusal names the number and date of the pro-forma, which are those that eliminazione()
    // inserts.
    QTest::newRow("su una pro-forma") << 1 << "esistente"
                                      << "Consulenza"
                                      << "" << rifiuto;
    // The pro-forma is gone: the charge is free again, and asked like any other.
    QTest::newRow("pro-forma eliminata") << 1 << "eliminata"
                                         << "Consulenza" << domanda + "Euro 1.234,50 - Consulenza?"
                                         << "";
}

void TestSchedaAddebito::eliminazione()
{
    QFETCH(int, selezionata);
    QFETCH(QString, proForma);
    QFETCH(QString, descrizione);
    QFETCH(QString, domanda);
    QFETCH(QString, rifiuto);

    qint32 idProForma = 0;
    // For "eliminata" the pro-forma is inserted and then deleted, so the charge keeps a number
    // that was real but now points to no row.
    if (!proForma.isEmpty()) {
        idProForma = m_a->InserisciRiga(
            QStringLiteral("FattureProForma"),
            {{"codRubrica", Cliente}, {"NumeroDocumento", 12}, {"DataDocumento", QDate(2024, 3, 5)}});
        if (proForma == QLatin1String("eliminata"))
            m_a->connessione()->Esegui(QStringLiteral("DELETE FROM FattureProForma WHERE ID = ?"), {idProForma});
    }
    std::vector<Addebito> righe(1);
    righe[0].importo = euro("1234,5");
    righe[0].rigaInFattura = descrizione;
    righe[0].idProForma = idProForma;

    QString chiesto, rifiutato;
    int stile = 0;
    QString titolo;
    // The call either returns a question or throws a refusal. The text that is not set stays
    // empty, so both can be compared in every case, and an outcome of the wrong sort shows up in
    // one of them.
    try {
        chiesto = sa::DomandaEliminazione(righe, selezionata, m_a->connessione(), Titolo);
    } catch (const vr::RifiutoScheda &r) {
        rifiutato = r.Descrizione();
        stile = r.Stile();
        titolo = r.Titolo();
    }
    QCOMPARE(chiesto, domanda);
    QCOMPARE(rifiutato, rifiuto);
    if (!rifiuto.isEmpty()) {
        QCOMPARE(stile, sa::StileRifiuto);
        QCOMPARE(titolo, Titolo);
    }
    // Asking must not delete: the charge leaves the list through Elimina, once the question has
    // been answered.
    QCOMPARE(righe.size(), size_t(1));
    // Question and refusal are handed back to the caller as text, and none is shown from here.
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestSchedaAddebito::proFormaMostrata()
{
    // A charge on a pro-forma can be changed on the card: it stays on it, "(*)" in its grid row.
    const qint32 idProForma =
        m_a->InserisciRiga(QStringLiteral("FattureProForma"),
                           {{"codRubrica", Cliente}, {"NumeroDocumento", 12}, {"DataDocumento", QDate(2024, 3, 5)}});
    // Two stored charges, the first on the pro-forma and the second on none. They are read one
    // after the other, in the order of the list, which caricato() needs in order to return the row
    // just inserted.
    std::vector<Addebito> righe{caricato({{"RigaInFattura", "Consulenza"},
                                          {"Importo", euro("100").comeVariant()},
                                          {"IDFatturaProForma", idProForma}}),
                                caricato({{"RigaInFattura", "Bollo"}, {"Importo", euro("2").comeVariant()}})};
    sa::ValoriScheda v = sa::Prepara(righe, 1);
    QCOMPARE(v.idProForma, idProForma);
    v.importo = QStringLiteral("110,00");
    sa::Conferma(righe, v, false, 1, senzaCasse());
    // The card carries the link, so confirming a changed amount must not free the charge from its
    // pro-forma.
    QCOMPARE(righe[0].idProForma, idProForma);

    QWidget finestra;
    // The window owns the grid and deletes it when the test ends, so it must not be deleted here.
    auto *g = new GrigliaRighe(&finestra);
    GriglieRubrica::ImpostaColonne(*g, GriglieRubrica::Addebiti);
    GriglieRubrica::Mostra(*g, righe);
    QCOMPARE(g->TestoCella(1, QStringLiteral("FatturaProForma")), QStringLiteral("(*)"));
    // The second charge is there to prove that the mark depends on the link and is not put on each
    // row.
    QCOMPARE(g->TestoCella(2, QStringLiteral("FatturaProForma")), QString());
    QCOMPARE(g->TestoCella(1, QStringLiteral("Importo")), QStringLiteral("110,00"));
}

PROVA_MAIN(TestSchedaAddebito)
} // namespace tst_schedaaddebito

#include "tst_schedaaddebito.moc"
