// The subscriptions list's selection on a real company: the service, its
// grouping and the assistance dates against today (codes and today bound),
// the order, the customers that do not exist, the first address row, a
// failing read; and the texts the list composes from a row.
#include "support/AbbonamentiDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "printing/SelezioneAbbonamenti.h"
#include "printing/StampaAbbonamenti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_abbonamenti_selezione {

namespace tg = tqGestioneTabelle;

namespace {

// Both the test company and the filter take this day, so the expected lists don't depend on the
// clock. Day and month are both at most 12, so a swapped date would still be valid: the end date
// 06/10/2024 read the wrong way round becomes 10/06, which is today, and the NULLO row would
// wrongly count as ended.
const QDate Oggi(2024, 6, 10);

// Each row as "customer code, service, start-up year": "345 CONT 24", "- NULLO 24".
QStringList Descrivi(const QList<AbbonamentoElenco> &elenco)
{
    QStringList d;
    // A missing customer code gives "-" and a missing service "?", so neither can be mistaken for
    // stored text. An invalid start-up date formats as an empty string.
    for (const AbbonamentoElenco &a : elenco)
        d << QStringLiteral("%1 %2 %3")
                 .arg(a.codice ? QString::number(*a.codice) : QStringLiteral("-"),
                      a.sigla.value_or(QStringLiteral("?")), a.avviamento.toString(QStringLiteral("yy")));
    return d;
}

} // namespace

// The tests share one fixture, built by init and dropped by cleanup around each test function and
// each data row, so a test may alter or drop tables without touching the next one. The tests of
// the composed texts fill their rows by hand and only pass through that fixture.
class TestSelezioneAbbonamenti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selezione_data();
    void selezione();
    void dueRaggruppamenti();
    void campi();
    void letturaFallita();
    void testoCliente_data();
    void testoCliente();
    void testi();

private:
    // Runs the selection as the list would, with a new SelezioneAbbonamenti on the shared company
    // connection each time. The defaults mean no grouping and no state filter, so an empty code
    // with only defaults asks for the whole list.
    QList<AbbonamentoElenco> seleziona(const QString &sigla, bool gruppo = false, bool attivi = false,
                                       bool fuori = false)
    {
        FiltroAbbonamenti f;
        f.sigla = sigla;
        f.raggruppamento = gruppo;
        f.soloAttivi = attivi;
        f.soloFuoriAssistenza = fuori;
        // The bound for the assistance dates comes in through the filter, so it has to be the same
        // day the rows in init are built around.
        f.oggi = Oggi;
        return SelezioneAbbonamenti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Seleziona(f);
    }

    // Owns the test company. It is valid only between init and cleanup.
    std::unique_ptr<AbbonamentiDiProva> m_a;
};

// Today 10/06/2024. Services: CONT and PAGHE of grouping GEST, SITO and O'K
// of WEB, VUOTO of an empty grouping, NULLO of none. Customers 345 ROSSI SRL,
// 12 BIANCHI SPA; 999 does not exist.
void TestSelezioneAbbonamenti::init()
{
    m_a = std::make_unique<AbbonamentiDiProva>();
    AbbonamentiDiProva::oggi(Oggi);
    const struct
    {
        const char *sigla;
        // A null pointer and an empty text are different cases here: VUOTO gets a stored empty
        // grouping, NULLO gets none.
        const char *gruppo;
    } programmi[] = {{"CONT", "GEST"}, {"PAGHE", "GEST"}, {"SITO", "WEB"},
                     {"O'K", "WEB"},   {"VUOTO", ""},     {"NULLO", nullptr}};
    for (const auto &p : programmi) {
        AbbonamentiDiProva::Programma r;
        r.sigla = QString::fromLatin1(p.sigla);
        r.descrizione = QStringLiteral("Servizio ") + r.sigla;
        // Testing the pointer and not the text keeps "" as an empty value; only nullptr becomes a
        // missing one.
        r.raggruppamento = p.gruppo ? std::optional<QString>(QString::fromLatin1(p.gruppo)) : std::nullopt;
        m_a->programma(r);
    }
    // The defaults of Abbonato are customer 345 ROSSI SRL, so nothing is set before storing it.
    AbbonamentiDiProva::Abbonato rossi;
    m_a->abbonato(rossi);
    AbbonamentiDiProva::Abbonato bianchi;
    bianchi.codice = 12;
    bianchi.ragioneSociale = QStringLiteral("BIANCHI SPA");
    m_a->abbonato(bianchi);

    // One row for each side of the date limits around 10/06/2024. An invalid QDate in this table
    // stands for a date that is not stored.
    const struct
    {
        qint64 cliente;
        const char *sigla;
        QDate avviamento, inizio, fine;
    } abbonamenti[] = {
        {345, "CONT", QDate(2024, 3, 15), QDate(2024, 4, 1), QDate()},             // active
        {345, "PAGHE", QDate(2024, 3, 15), QDate(2024, 1, 1), Oggi},               // ends today: out, not active
        {12, "SITO", QDate(2024, 3, 15), QDate(2024, 1, 1), Oggi.addDays(-1)},     // ended yesterday: out
        {12, "O'K", QDate(2024, 3, 15), Oggi.addDays(1), QDate()},                 // starts tomorrow: not active
        {12, "VUOTO", QDate(2024, 3, 15), QDate(), Oggi.addDays(1)},               // no start: not active
        {999, "NULLO", QDate(2024, 3, 15), QDate(2024, 1, 1), QDate(2024, 10, 6)}, // 06/10: active
        {345, "CONT", QDate(2023, 1, 1), QDate(2023, 1, 1), QDate()},              // active, started up before
    };
    for (const auto &a : abbonamenti) {
        AbbonamentiDiProva::Abbonamento r;
        // The link to the customer is the customer's code, not the row Id, which is why 999 can be
        // stored without any customer behind it.
        r.codRubrica = a.cliente;
        r.sigla = QString::fromLatin1(a.sigla);
        r.avviamento = a.avviamento;
        // An invalid date must become a missing value here, since the cases without a start or an
        // end depend on it.
        r.inizio = a.inizio.isValid() ? std::optional<QDate>(a.inizio) : std::nullopt;
        r.fine = a.fine.isValid() ? std::optional<QDate>(a.fine) : std::nullopt;
        m_a->abbonamento(r);
    }
}

void TestSelezioneAbbonamenti::cleanup()
{
    // Drops the company before the next init builds a new one.
    m_a.reset();
}

void TestSelezioneAbbonamenti::selezione_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<bool>("gruppo");
    QTest::addColumn<bool>("attivi");
    QTest::addColumn<bool>("fuori");
    QTest::addColumn<QStringList>("attesi");

    // By the customer's sort key (the missing customer first), service, start-up date.
    QTest::newRow("tutti") << QString() << false << false << false
                           << QStringList{"- NULLO 24",  "12 O'K 24",   "12 SITO 24",  "12 VUOTO 24",
                                          "345 CONT 23", "345 CONT 24", "345 PAGHE 24"};
    // With no service there is no grouping to look up, so the flag must leave the list as it was.
    QTest::newRow("tutti, il raggruppamento non conta")
        << QString() << true << false << false
        << QStringList{"- NULLO 24",  "12 O'K 24",   "12 SITO 24",  "12 VUOTO 24",
                       "345 CONT 23", "345 CONT 24", "345 PAGHE 24"};
    // Both CONT subscriptions of the same customer appear, the one started up in 2023 first,
    // although init stores it last.
    QTest::newRow("un programma") << "CONT" << false << false << false << QStringList{"345 CONT 23", "345 CONT 24"};
    // The apostrophe must reach the query as data; pasted into the SQL text unescaped, it would
    // end the literal early.
    QTest::newRow("un programma con apostrofo") << "O'K" << false << false << false << QStringList{"12 O'K 24"};
    QTest::newRow("programma senza abbonamenti") << "XYZ" << false << false << false << QStringList();
    // CONT leads to GEST, and GEST to CONT and PAGHE, so the 345 PAGHE row joins the two CONT
    // rows.
    QTest::newRow("raggruppamento") << "CONT" << true << false << false
                                    << QStringList{"345 CONT 23", "345 CONT 24", "345 PAGHE 24"};
    // Here the apostrophe passes through the lookup of the grouping as well: O'K gives WEB, which
    // holds O'K and SITO.
    QTest::newRow("raggruppamento di un codice con apostrofo")
        << "O'K" << true << false << false << QStringList{"12 O'K 24", "12 SITO 24"};
    // An empty grouping is matched like any other value. NULLO, whose grouping is null, is not
    // equal to it and stays out.
    QTest::newRow("raggruppamento vuoto") << "VUOTO" << true << false << false << QStringList{"12 VUOTO 24"};
    // No grouping reads as an empty one: the service itself is left out.
    QTest::newRow("senza raggruppamento") << "NULLO" << true << false << false << QStringList{"12 VUOTO 24"};
    // An unknown code with the grouping flag returns the whole list, while the same code without
    // the flag returns nothing, as the row "programma senza abbonamenti" shows.
    QTest::newRow("raggruppamento di un programma inesistente")
        << "XYZ" << true << false << false << QStringList{"- NULLO 24",  "12 O'K 24",   "12 SITO 24",  "12 VUOTO 24",
                                                          "345 CONT 23", "345 CONT 24", "345 PAGHE 24"};
    // Active means a start that has passed and an end that is absent or later than today. VUOTO
    // ends tomorrow but has no start, so it is left out.
    QTest::newRow("attivi") << QString() << false << true << false
                            << QStringList{"- NULLO 24", "345 CONT 23", "345 CONT 24"};
    // Out of assistance means an end date of today or earlier: 09/06 for SITO and 10/06 for PAGHE.
    // The two states don't cover everything: O'K, not started, and VUOTO, without a start, are in
    // neither list.
    QTest::newRow("fuori assistenza") << QString() << false << false << true
                                      << QStringList{"12 SITO 24", "345 PAGHE 24"};
    // The grouping and the state filter add up: GEST gives three rows, and the active filter then
    // removes PAGHE, the very service that was asked for.
    QTest::newRow("attivi di un raggruppamento")
        << "PAGHE" << true << true << false << QStringList{"345 CONT 23", "345 CONT 24"};
    QTest::newRow("fuori assistenza di un programma") << "SITO" << false << false << true << QStringList{"12 SITO 24"};
}

void TestSelezioneAbbonamenti::selezione()
{
    QFETCH(QString, sigla);
    QFETCH(bool, gruppo);
    QFETCH(bool, attivi);
    QFETCH(bool, fuori);
    QFETCH(QStringList, attesi);

    // Comparing the whole list checks the order and the number of rows too, so a subscription
    // repeated by a join would show.
    QCOMPARE(Descrivi(seleziona(sigla, gruppo, attivi, fuori)), attesi);
}

void TestSelezioneAbbonamenti::dueRaggruppamenti()
{
    // Each run looks its own service's grouping up.
    QCOMPARE(Descrivi(seleziona(QStringLiteral("PAGHE"), true)),
             (QStringList{"345 CONT 23", "345 CONT 24", "345 PAGHE 24"}));
    // A grouping remembered from the first run would bring back the three GEST rows instead of
    // these two from WEB.
    QCOMPARE(Descrivi(seleziona(QStringLiteral("SITO"), true)), (QStringList{"12 O'K 24", "12 SITO 24"}));
}

void TestSelezioneAbbonamenti::campi()
{
    // Two address rows of ROSSI: the first stored is taken. BIANCHI's has
    // no telephone; a third customer has no address row at all.
    const qint32 idRossi = m_a->valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = 345")).toInt();
    // This row is added after the Milano address that init stored with ROSSI. If it were chosen,
    // the town and telephone checked below at index 4 would be Roma and 06 1; if both were joined,
    // the list would grow beyond 8.
    m_a->sedeAbbonato(idRossi, 0, QStringLiteral("Roma"), QStringLiteral("RM"), QStringLiteral("06 1"));
    m_a->db()->Esegui(QStringLiteral("UPDATE RubricaSedi SET Telefono = NULL WHERE IDRubrica = "
                                     "(SELECT ID FROM Rubrica WHERE Codice = 12)"));
    AbbonamentiDiProva::Abbonato verdi;
    verdi.codice = 7;
    verdi.ragioneSociale = QStringLiteral("VERDI");
    // Without this, an address row would be stored along with the customer.
    verdi.sede = false;
    const qint32 idVerdi = m_a->abbonato(verdi);
    AbbonamentiDiProva::Abbonamento a;
    a.codRubrica = 7;
    // A subscription with no service and no dates must still be listed when nothing is filtered.
    a.sigla = std::nullopt;
    a.avviamento = std::nullopt;
    a.inizio = std::nullopt;
    m_a->abbonamento(a);

    const QList<AbbonamentoElenco> elenco = seleziona(QString());
    // Seven subscriptions from init plus the one of VERDI.
    QCOMPARE(elenco.size(), 8);
    // Whole rows are compared, so each field left at its default is checked as well: a customer
    // field filled for code 999 would fail.
    AbbonamentoElenco atteso;
    // The missing customer: no customer fields.
    atteso.sigla = QStringLiteral("NULLO");
    atteso.avviamento = QDate(2024, 3, 15);
    atteso.inizio = QDate(2024, 1, 1);
    atteso.fine = QDate(2024, 10, 6);
    QCOMPARE(elenco.at(0), atteso);

    // Starts again from an empty row, so that nothing from the previous expectation is carried
    // over.
    atteso = {};
    atteso.codice = 12;
    atteso.idRubrica = m_a->valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = 12")).toInt();
    atteso.ragioneSociale = QStringLiteral("BIANCHI SPA");
    // The address exists but its telephone was set to null above, so sede is true while telefono
    // stays without a value. The flag and the fields are separate facts.
    atteso.sede = true;
    atteso.comune = QStringLiteral("Milano");
    atteso.sigla = QStringLiteral("O'K");
    atteso.avviamento = QDate(2024, 3, 15);
    atteso.inizio = Oggi.addDays(1);
    QCOMPARE(elenco.at(1), atteso);

    // Index 0 is the missing customer and 1 to 3 are BIANCHI's, so 4 is the first row of ROSSI.
    QCOMPARE(elenco.at(4).codice, std::optional<qint64>(345));
    QCOMPARE(elenco.at(4).comune, std::optional<QString>(QStringLiteral("Milano")));
    QCOMPARE(elenco.at(4).telefono, std::optional<QString>(QStringLiteral("02 1234")));

    // VERDI sorts last: no address row, no service, no dates.
    atteso = {};
    // Only the customer's own fields are set: sede stays false, and the service and the dates stay
    // empty.
    atteso.codice = 7;
    atteso.idRubrica = idVerdi;
    atteso.ragioneSociale = QStringLiteral("VERDI");
    QCOMPARE(elenco.at(7), atteso);
}

void TestSelezioneAbbonamenti::letturaFallita()
{
    // The addresses cannot be read: the whole selection fails, no half list.
    m_a->db()->Esegui(QStringLiteral("DROP TABLE RubricaSedi"));
    // The subscriptions table is still readable at this point, so a selection that ignored the
    // failed address read could return rows without addresses. The error has to reach the caller
    // instead.
    QVERIFY_THROWS_EXCEPTION(Errore, seleziona(QString()));
}

void TestSelezioneAbbonamenti::testoCliente_data()
{
    // The column is a plain QString, so a null value needs a marker of its own to be told apart
    // from an empty text.
    QTest::addColumn<QString>("ragioneSociale"); // "<null>": null
    QTest::addColumn<bool>("sede");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<QString>("atteso");

    const QString nulla = QStringLiteral("<null>");
    QTest::newRow("completo") << "ROSSI SRL" << true << "Milano"
                              << "02 1234"
                              << "ROSSI SRL ( 345)  - Milano - Tel. 02 1234";
    // The space after the closing bracket belongs to the text even when nothing follows. With an
    // address this gives two spaces before the dash, as in the row "completo".
    QTest::newRow("senza sede") << "ROSSI SRL" << false << QString() << QString() << "ROSSI SRL ( 345) ";
    // A null part disappears together with its separator.
    QTest::newRow("comune nullo") << "ROSSI SRL" << true << nulla << "02 1234"
                                  << "ROSSI SRL ( 345)  - Tel. 02 1234";
    QTest::newRow("telefono nullo") << "ROSSI SRL" << true << "Milano" << nulla << "ROSSI SRL ( 345)  - Milano";
    // Empty parts are not null, so both separators and the "Tel." label are still written.
    QTest::newRow("vuoti non nulli") << "ROSSI SRL" << true << ""
                                     << ""
                                     << "ROSSI SRL ( 345)  -  - Tel. ";
    // The name has 40 characters and is cut to 35: the thirty letters and digits and the five
    // exclamation marks stay, the five X go.
    QTest::newRow("nome di 40") << "ABCDEFGHIJ1234567890abcdefghij!!!!!XXXXX" << false << QString() << QString()
                                << "ABCDEFGHIJ1234567890abcdefghij!!!!! ( 345) ";
    // The code is set to 345 in this row too, yet it is not printed: without a name the whole name
    // and code part is left out, and the address still follows.
    QTest::newRow("senza nome") << nulla << true << "Milano"
                                << "02 1234"
                                << " - Milano - Tel. 02 1234";
}

void TestSelezioneAbbonamenti::testoCliente()
{
    QFETCH(QString, ragioneSociale);
    QFETCH(bool, sede);
    QFETCH(QString, comune);
    QFETCH(QString, telefono);
    QFETCH(QString, atteso);

    const QString nulla = QStringLiteral("<null>");
    // Only the marker becomes a missing value; an empty text stays a value.
    const auto valore = [&](const QString &t) { return t == nulla ? std::nullopt : std::optional<QString>(t); };
    AbbonamentoElenco a;
    a.codice = 345;
    a.ragioneSociale = valore(ragioneSociale);
    a.sede = sede;
    // Without an address the two fields stay unset, as in a row the selection reads for a customer
    // with no address.
    if (sede) {
        a.comune = valore(comune);
        a.telefono = valore(telefono);
    }
    QCOMPARE(StampaAbbonamenti::TestoCliente(a), atteso);
}

void TestSelezioneAbbonamenti::testi()
{
    // The year is written with two digits and day and month are padded: the next case keeps the
    // zeros of 01 and 09.
    QCOMPARE(StampaAbbonamenti::DataBreve(QDate(2024, 3, 15)), QStringLiteral("15/03/24"));
    QCOMPARE(StampaAbbonamenti::DataBreve(QDate(2009, 12, 1)), QStringLiteral("01/12/09"));
    // An invalid date gives an empty text, so a subscription with no date prints a blank.
    QCOMPARE(StampaAbbonamenti::DataBreve(QDate()), QString());
    FiltroAbbonamenti f;
    QCOMPARE(StampaAbbonamenti::TitoloProgramma(f), QStringLiteral("Elenco completo programmi"));
    // The grouping is mentioned only together with a service; alone it does not change the title.
    f.raggruppamento = true;
    QCOMPARE(StampaAbbonamenti::TitoloProgramma(f), QStringLiteral("Elenco completo programmi"));
    f.sigla = QStringLiteral("CONT");
    QCOMPARE(StampaAbbonamenti::TitoloProgramma(f),
             QStringLiteral("Programma: CONT (+ tutti i programmi del Raggruppamento di appartenenza)"));
    f.raggruppamento = false;
    QCOMPARE(StampaAbbonamenti::TitoloProgramma(f), QStringLiteral("Programma: CONT"));
}

PROVA_MAIN(TestSelezioneAbbonamenti)
} // namespace tst_abbonamenti_selezione

#include "tst_abbonamenti_selezione.moc"
