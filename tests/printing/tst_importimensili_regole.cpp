// The rules of the monthly amounts list without a database: the multiplier
// and the amounts, the cells, the second heading line and the footer's
// running figures.
#include "printing/SelezioneImportiMensili.h"
#include "printing/TestiFattura.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_importimensili_regole {

namespace {

// The parse result is dereferenced without a check, so a literal passed here must be a valid
// amount written with a decimal comma, such as "12,5".
Currency c(const char *testo)
{
    return *Currency::daTesto(QString::fromLatin1(testo));
}

// A subscription with the same stored value (nothing: empty) in every month.
AbbonamentoMensile abbonamento(bool manuale, std::optional<Currency> unitario, std::optional<Currency> valore,
                               const QString &sigla = QStringLiteral("A"))
{
    AbbonamentoMensile a;
    a.sigla = sigla;
    a.manuale = manuale;
    a.importoUnitario = unitario;
    // One fill gives the months the same value, so a single expected cell can stand for the whole
    // row; totali() then overwrites single months by index, 0 being January.
    a.valori.fill(valore);
    return a;
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs its namesake once per row. The
// subscriptions and filters are built in memory, so a row's figures depend on nothing but its own
// columns.
class TestImportiMensiliRegole : public QObject
{
    Q_OBJECT

private slots:
    void importi_data()
    {
        QTest::addColumn<bool>("manuale");
        QTest::addColumn<std::optional<Currency>>("unitario");
        QTest::addColumn<std::optional<Currency>>("valore");
        QTest::addColumn<QString>("cella");

        const std::optional<Currency> nessuno;
        // The price of 99 is there to be ignored: a manual subscription multiplies by 1, so 12,5
        // stays 12,5.
        QTest::newRow("manuale: il valore com'è")
            << true << std::optional(c("99")) << std::optional(c("12,5")) << QStringLiteral("12,5");
        QTest::newRow("manuale senza prestazione") << true << nessuno << std::optional(c("7")) << QStringLiteral("7");
        QTest::newRow("quantità per Importo00")
            << false << std::optional(c("2,5")) << std::optional(c("3")) << QStringLiteral("7,5");
        // 1,5 x 0,3333 is 0,49995, which at four decimals rounds to 0,5000 and prints as 0,5;
        // cutting off instead of rounding would give 0,4999.
        QTest::newRow("quattro decimali")
            << false << std::optional(c("1,5")) << std::optional(c("0,3333")) << QStringLiteral("0,5");
        QTest::newRow("negativo") << false << std::optional(c("10")) << std::optional(c("-1,25"))
                                  << QStringLiteral("-12,5");
        // The plain text keeps all four decimals and puts no dot between the thousands, unlike the
        // footer's TestoMese.
        QTest::newRow("senza migliaia") << true << nessuno << std::optional(c("1234,5678"))
                                        << QStringLiteral("1234,5678");
        QTest::newRow("Importo00 zero") << false << std::optional(c("0")) << std::optional(c("4"))
                                        << QStringLiteral("0");
        // A subscription that is not manual and has no price multiplies by zero, so the 4 is lost
        // and the cell reads "0".
        QTest::newRow("prestazione assente da Programmi")
            << false << nessuno << std::optional(c("4")) << QStringLiteral("0");
        // An empty month is worth zero and still prints "0", not a blank cell.
        QTest::newRow("valore vuoto") << true << nessuno << nessuno << QStringLiteral("0");
    }
    void importi()
    {
        QFETCH(bool, manuale);
        QFETCH(std::optional<Currency>, unitario);
        QFETCH(std::optional<Currency>, valore);
        QFETCH(QString, cella);

        const AbbonamentoMensile a = abbonamento(manuale, unitario, valore);
        // The value was filled in uniformly, so each amount returned must give the same text.
        for (const Currency &importo : ImportiMensili::Importi(a))
            QCOMPARE(TestiFattura::TestoSemplice(importo), cella);
    }

    void moltiplicatore()
    {
        // The three cases of the multiplier: manual gives 1 although a price of 3 is set, not
        // manual gives the price, and a missing price gives a default Currency, which is zero.
        QCOMPARE(ImportiMensili::Moltiplicatore(abbonamento(true, c("3"), c("1"))), c("1"));
        QCOMPARE(ImportiMensili::Moltiplicatore(abbonamento(false, c("3"), c("1"))), c("3"));
        QCOMPARE(ImportiMensili::Moltiplicatore(abbonamento(false, std::nullopt, c("1"))), Currency());
    }

    void sottotitolo_data()
    {
        QTest::addColumn<QStringList>("spunte");
        QTest::addColumn<QString>("testo");

        // The blanks are part of the expected text: the heading keeps its trailing blank when
        // nothing is ticked, and each piece brings its own, hence the double blanks in the rows
        // below.
        QTest::newRow("nessuna") << QStringList() << QStringLiteral("Prestazioni ");
        QTest::newRow("attive") << QStringList{QStringLiteral("attive")} << QStringLiteral("Prestazioni  Attive");
        // The ticks are listed with "fine" first, yet the suspended customers come first in the
        // text: the order is fixed by the heading, not by the ticks.
        QTest::newRow("fine e sospesi") << QStringList{QStringLiteral("fine"), QStringLiteral("sospesi")}
                                        << QStringLiteral("Prestazioni  Clienti Sospesi  con Fine Assistenza ");
        QTest::newRow("tutte") << QStringList{QStringLiteral("attive"), QStringLiteral("fine"),
                                              QStringLiteral("sospesi"), QStringLiteral("manuali"),
                                              QStringLiteral("zero")}
                               << QStringLiteral("Prestazioni  Clienti Sospesi  Attive con Fine Assistenza  con "
                                                 "Importi Manuali (comprende Importi a Zero)");
    }
    void sottotitolo()
    {
        QFETCH(QStringList, spunte);
        QFETCH(QString, testo);
        FiltroImportiMensili f;
        f.attive = spunte.contains(QStringLiteral("attive"));
        f.fineAssistenza = spunte.contains(QStringLiteral("fine"));
        f.sospesi = spunte.contains(QStringLiteral("sospesi"));
        f.manuali = spunte.contains(QStringLiteral("manuali"));
        f.conZero = spunte.contains(QStringLiteral("zero"));
        QCOMPARE(ImportiMensili::Sottotitolo(f), testo);
    }

    void totali()
    {
        ImportiMensili::Totali t;
        QCOMPARE(t.TestoConteggio(), QStringLiteral(" 0"));
        QCOMPARE(t.TestoMese(0), QStringLiteral("0"));

        // Not manual, 1000 x 1: this adds 1000 to each month except the two changed below.
        AbbonamentoMensile a = abbonamento(false, c("1000"), c("1"));
        a.valori[11] = c("1,2345"); // December: 1234,5
        a.valori[5] = std::nullopt; // June: empty, counts as 0
        t.Aggiungi(a);
        t.Aggiungi(abbonamento(true, std::nullopt, c("234,4")));
        // Without a service: counted, nothing to the months.
        t.Aggiungi(abbonamento(true, std::nullopt, c("5000"), QString()));
        QCOMPARE(t.Conteggio(), 3);
        QCOMPARE(t.TestoConteggio(), QStringLiteral(" 3"));
        // January is 1000 + 234,4 = 1234,4. The sum keeps its decimals; only the footer's text is
        // rounded to whole units and given the thousands dot, so it reads 1.234.
        QCOMPARE(t.Mese(0), c("1234,4"));
        QCOMPARE(t.TestoMese(0), QStringLiteral("1.234"));
        QCOMPARE(t.Mese(5), c("234,4"));
        // December is 1234,5 + 234,4 = 1468,9, shown as 1.469. Rounding the two amounts before
        // adding them could give a different figure, so the decimals must stay in the sum.
        QCOMPARE(t.Mese(11), c("1468,9"));
        QCOMPARE(t.TestoMese(11), QStringLiteral("1.469"));
    }
};

PROVA_MAIN(TestImportiMensiliRegole)
} // namespace tst_importimensili_regole

#include "tst_importimensili_regole.moc"
