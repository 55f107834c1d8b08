// What a framed window lets the user do, from the user's rights.
#include "framework/DirittiFrame.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <optional>

namespace tst_dirittiframe {

// Feeds rights texts, the account flag and the number of loaded windows to DirittiFrame and
// compares the decisions that come back. Each slot ending in _data fills a table of cases, and Qt
// Test runs the slot of the same name once per row, so a new case needs a new row and no new code.
// The two pairs share no state: calcola covers the rights with their panel, scelta the single yes
// or no for lists and searches.
class TestDirittiFrame : public QObject
{
    Q_OBJECT

private slots:
    void calcola_data();
    void calcola();
    void scelta_data();
    void scelta();
};

void TestDirittiFrame::calcola_data()
{
    QTest::addColumn<QString>("inVigore");
    QTest::addColumn<bool>("account");
    QTest::addColumn<int>("finestre");
    QTest::addColumn<std::optional<QString>>("propri");
    // True only in the rows that have both an account and three windows; with two windows, or
    // without an account, it is false.
    QTest::addColumn<bool>("chiedePropri");
    // This order is not that of the rights text. In the rows the text's first character goes with
    // abilitato, followed by aggiungi, modifica, elimina and Avanzato: 11011000 gives 1011 here
    // and a panel without Modifica.
    QTest::addColumn<QString>("diritti"); // aggiungi, modifica, elimina, abilitato as "1"/"0"
    QTest::addColumn<QString>("pannello");
    QTest::addColumn<bool>("pannelloVisibile");

    // An empty optional means own rights that are not known, and the rights in force then decide.
    const std::optional<QString> ignoti;
    // Own rights are given but do not count with two windows: 10100000 decides and gives 0101,
    // where 11110000 would give 1111.
    QTest::newRow("dal menu, con account")
        << "10100000" << true << 2 << std::optional<QString>("11110000") << false << "0101"
        << "AUTORIZZAZIONI:   Modifica" << true;
    QTest::newRow("da un'altra finestra: i diritti della propria voce")
        << "10000000" << true << 3 << std::optional<QString>("11011000") << true << "1011"
        << "AUTORIZZAZIONI:   Aggiungi, Elimina, Avanzato" << true;
    QTest::newRow("da un'altra finestra, voce senza diritti: tutti")
        << "10000000" << true << 3 << std::optional<QString>("") << true << "1111"
        << "AUTORIZZAZIONI:   Aggiungi, Modifica, Elimina, Avanzato" << true;
    QTest::newRow("da un'altra finestra, diritti propri ignoti: quelli in vigore")
        << "10100000" << true << 3 << ignoti << true << "0101"
        << "AUTORIZZAZIONI:   Modifica" << true;
    QTest::newRow("senza account i diritti propri non contano")
        << "00000000" << false << 3 << std::optional<QString>("11110000") << false << "0000"
        << "AUTORIZZAZIONI:   Visualizzazione" << false;
    QTest::newRow("comando senza diritti di menu")
        << "" << false << 2 << ignoti << false << "1111"
        << "AUTORIZZAZIONI:   Aggiungi, Modifica, Elimina, Avanzato" << false;
    // A short text grants what it does not state.
    QTest::newRow("testo corto") << "10" << true << 2 << ignoti << false << "0111"
                                 << "AUTORIZZAZIONI:   Modifica, Elimina, Avanzato" << true;
}

void TestDirittiFrame::calcola()
{
    QFETCH(QString, inVigore);
    QFETCH(bool, account);
    QFETCH(int, finestre);
    QFETCH(std::optional<QString>, propri);
    QFETCH(bool, chiedePropri);
    QFETCH(QString, diritti);

    QCOMPARE(DirittiFrame::ChiedeDirittiPropri(account, finestre), chiedePropri);
    DirittiFrame::Ingressi ingressi;
    ingressi.dirittiInVigore = inVigore;
    ingressi.accountAttivi = account;
    ingressi.finestreCaricate = finestre;
    ingressi.dirittiPropri = propri;
    const DirittiFrame::Diritti d = DirittiFrame::Calcola(ingressi);
    QString concessi;
    // The flags must be listed in the order of the diritti column, or the comparison pairs the
    // wrong ones.
    for (const bool b : {d.aggiungi, d.modifica, d.elimina, d.abilitato})
        concessi += b ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(concessi, diritti);
    QTEST(d.testoPannello, "pannello");
    QTEST(d.pannelloVisibile, "pannelloVisibile");
}

void TestDirittiFrame::scelta_data()
{
    QTest::addColumn<bool>("ricerca");
    QTest::addColumn<bool>("modifica");
    // The caller counts only for a search, where modifica is ignored; an absent caller then gives
    // true, one holding false gives false. Outside a search the answer is modifica.
    QTest::addColumn<std::optional<bool>>("chiamante");
    QTest::addColumn<bool>("scelta");
    const std::optional<bool> nessuno;
    QTest::newRow("elenco con il diritto di modifica") << false << true << nessuno << true;
    QTest::newRow("elenco senza il diritto di modifica") << false << false << std::optional<bool>(true) << false;
    QTest::newRow("ricerca da una finestra abilitata") << true << false << std::optional<bool>(true) << true;
    QTest::newRow("ricerca da una finestra non abilitata") << true << true << std::optional<bool>(false) << false;
    QTest::newRow("ricerca dalla finestra principale") << true << false << nessuno << true;
}

void TestDirittiFrame::scelta()
{
    QFETCH(bool, ricerca);
    QFETCH(bool, modifica);
    QFETCH(std::optional<bool>, chiamante);
    QTEST(DirittiFrame::Scelta(ricerca, modifica, chiamante), "scelta");
}

PROVA_GUILESS_MAIN(TestDirittiFrame)
} // namespace tst_dirittiframe

#include "tst_dirittiframe.moc"
