// The overview of a year's periodic charges read from a real company
// database, without a window: which subscriptions count in a month and what
// they add (one named case per corner), and what the chosen month's rows of
// the charge queue tell.
#include "support/DittaAbbonamenti.h"

#include "subscriptions/LetturaProspettoAddebiti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_letturaprospettoaddebiti {

namespace {

using Stato = LetturaProspettoAddebiti::Stato;

// A subscription of customer 7.
struct Abbonamento
{
    // The rows of mese_data() name these fields with designated initializers, which must follow
    // the declaration order: reordering the fields stops the rows from compiling.
    QString mesi = {};   // "month:value" pairs, the other months 0
    bool manuali = true; // the values are amounts, else quantities of the service
    QString sigla = QStringLiteral("ASS");
    QVariant inizio = QDate(2020, 1, 1);
    QVariant fine = {};
    // When set, it overrides manuali: mese() replaces the stored flag with NULL after the insert.
    bool manualiNulli = false; // ImportiManuali stored empty
};

} // namespace

class TestLetturaProspettoAddebiti : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two slots by the _data suffix and runs mese() once per row, so they must
    // be renamed together.
    void mese_data();
    void mese();
    void stato_data();
    void stato();
};

// A field left out of a row keeps its default: amounts, service ASS, started in 2020, no end.
void TestLetturaProspettoAddebiti::mese_data()
{
    QTest::addColumn<QList<Abbonamento>>("abbonamenti");
    QTest::addColumn<int>("conteggio"); // of March 2024
    QTest::addColumn<QString>("totale");

    QTest::newRow("importo manuale") << QList<Abbonamento>{{.mesi = "3:300"}} << 1 << "300,00";
    // A negative amount counts like the others and lowers the total: -50 + 80 = 30.
    QTest::newRow("importo negativo") << QList<Abbonamento>{{.mesi = "3:-50"}, {.mesi = "3:80"}} << 2 << "30,00";
    // 4 units at the 25 that mese() sets as the price of ASS.
    QTest::newRow("quantità per prezzo") << QList<Abbonamento>{{.mesi = "3:4", .manuali = false}} << 1 << "100,00";
    // 0,3333 x 10,00 is 3,333 each: the total keeps the four decimals.
    QTest::newRow("quantità a quattro decimali")
        << QList<Abbonamento>{{.mesi = "3:0,3333", .manuali = false, .sigla = "DIECI"},
                              {.mesi = "3:0,3333", .manuali = false, .sigla = "DIECI"},
                              {.mesi = "3:0,3333", .manuali = false, .sigla = "DIECI"}}
        << 3 << "10,00";
    // mese() never adds NONE, so the quantity finds no price: the subscription still counts, but
    // adds nothing.
    QTest::newRow("quantità di una prestazione mancante")
        << QList<Abbonamento>{{.mesi = "3:2", .manuali = false, .sigla = "NONE"}} << 1 << "0,00";
    QTest::newRow("importo manuale di una prestazione mancante")
        << QList<Abbonamento>{{.mesi = "3:120", .sigla = "NONE"}} << 1 << "120,00";
    // A NULL flag reads as a quantity, so 2 x 25 gives 50 and not 2.
    QTest::newRow("importi manuali non indicati: quantità")
        << QList<Abbonamento>{{.mesi = "3:2", .manualiNulli = true}} << 1 << "50,00";
    // The subscription is running in March, but a month worth 0 leaves it out of the count too.
    QTest::newRow("valore zero del mese") << QList<Abbonamento>{{.mesi = "2:300 4:300"}} << 0 << "0,00";
    QTest::newRow("senza inizio") << QList<Abbonamento>{{.mesi = "3:300", .inizio = QVariant()}} << 0 << "0,00";
    QTest::newRow("inizia l'ultimo giorno")
        << QList<Abbonamento>{{.mesi = "3:300", .inizio = QDate(2024, 3, 31)}} << 1 << "300,00";
    // The time must not push the start past the month's end, as comparing it with midnight of 31
    // March would.
    QTest::newRow("inizia l'ultimo giorno, con l'ora")
        << QList<Abbonamento>{{.mesi = "3:300", .inizio = QDateTime(QDate(2024, 3, 31), QTime(18, 30))}} << 1
        << "300,00";
    QTest::newRow("inizia il mese dopo") << QList<Abbonamento>{{.mesi = "3:300", .inizio = QDate(2024, 4, 1)}} << 0
                                         << "0,00";
    // Both ends are inclusive: a single day in the month is enough for the full amount, with no
    // proration.
    QTest::newRow("finisce il primo giorno")
        << QList<Abbonamento>{{.mesi = "3:300", .fine = QDate(2024, 3, 1)}} << 1 << "300,00";
    // 2024 is a leap year, so 29 February is the day right before the month.
    QTest::newRow("finisce il giorno prima")
        << QList<Abbonamento>{{.mesi = "3:300", .fine = QDate(2024, 2, 29)}} << 0 << "0,00";
    QTest::newRow("finisce il giorno prima, con l'ora")
        << QList<Abbonamento>{{.mesi = "3:300", .fine = QDateTime(QDate(2024, 2, 29), QTime(23, 59))}} << 0 << "0,00";
    QTest::newRow("migliaia") << QList<Abbonamento>{{.mesi = "3:1.234.567,8"}} << 1 << "1.234.567,80";
}

void TestLetturaProspettoAddebiti::mese()
{
    QFETCH(QList<Abbonamento>, abbonamenti);
    QFETCH(int, conteggio);
    QFETCH(QString, totale);

    DittaAbbonamenti d;
    d.cliente(7, QStringLiteral("Rossi Srl"));
    // The expected totals of the quantity rows depend on these two prices, 25 and 10.
    d.prestazione(QStringLiteral("ASS"), QStringLiteral("Canone assistenza"), QStringLiteral("25"));
    d.prestazione(QStringLiteral("DIECI"), QStringLiteral("Servizio"), QStringLiteral("10"));
    for (const Abbonamento &a : abbonamenti) {
        DittaAbbonamenti::Abbonamento r;
        r.mesi = DittaAbbonamenti::mesi(a.mesi);
        r.importiManuali = a.manuali;
        r.sigla = a.sigla;
        r.inizio = a.inizio;
        r.fine = a.fine;
        const qint32 id = d.abbonamento(r);
        if (a.manualiNulli)
            d.connessione()->Esegui(QStringLiteral("UPDATE Abbonamenti SET ImportiManuali = NULL WHERE ID = ?"), {id});
    }
    const auto mesi = LetturaProspettoAddebiti(d.connessione()).Mesi(2024);
    // The months are indexed from 0, so 2 is March.
    QCOMPARE(mesi[2].conteggio, conteggio);
    // The text has two decimals, so the four-decimal row shows 9,999 as 10,00; rounding each 3,333
    // to 3,33 first would give 9,99.
    QCOMPARE(mesi[2].totale.formatta(QStringLiteral("#,##0.00")), totale);
}

void TestLetturaProspettoAddebiti::stato_data()
{
    QTest::addColumn<QString>("righe"); // "tipo/anno/fattura" separated by blanks; fattura: 0, 1, or n (null)
    QTest::addColumn<Stato>("stato");   // of March 2024

    QTest::newRow("nessuna") << "" << Stato::Libero;
    QTest::newRow("libera") << "3/2024/0" << Stato::Generato;
    QTest::newRow("libera senza documento indicato") << "3/2024/n" << Stato::Generato;
    QTest::newRow("fatturata") << "3/2024/1" << Stato::Fatturato;
    // One invoiced row is enough, wherever it stands among the free ones.
    QTest::newRow("fatturata tra libere") << "3/2024/0 3/2024/1 3/2024/0" << Stato::Fatturato;
    // The year matches in all four, so only the month keeps them out, including 0 and 13, which
    // are no calendar months.
    QTest::newRow("altri mesi") << "2/2024/1 4/2024/0 0/2024/1 13/2024/0" << Stato::Libero;
    QTest::newRow("altri anni") << "3/2023/1 3/2025/0" << Stato::Libero;
    // The month comes from the type and only the year from the date: 1 January with type 3 still
    // belongs to March.
    QTest::newRow("periodo dal primo gennaio") << "3/2024-01-01/0" << Stato::Generato;
    QTest::newRow("periodo dal 31 dicembre") << "3/2024-12-31/1" << Stato::Fatturato;
}

void TestLetturaProspettoAddebiti::stato()
{
    QFETCH(QString, righe);
    QFETCH(Stato, stato);

    DittaAbbonamenti d;
    d.cliente(7, QStringLiteral("Rossi Srl"));
    const qint32 fattura = d.fattura(7, 1, QDate(2024, 3, 31));
    for (const QString &r : righe.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = r.split(QLatin1Char('/'));
        // A bare year becomes 1 March of that year, whatever the type.
        const QDate inizio =
            p.at(1).contains(QLatin1Char('-')) ? QDate::fromString(p.at(1), Qt::ISODate) : QDate(p.at(1).toInt(), 3, 1);
        const qint32 id = d.addebito(7, p.at(0).toInt(), inizio, QStringLiteral("Riga"),
                                     p.at(2) == QStringLiteral("1") ? fattura : 0);
        // The insert above stored 0 for "n", so the NULL has to be written afterwards.
        if (p.at(2) == QStringLiteral("n"))
            d.connessione()->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = NULL WHERE ID = ?"),
                                    {id});
    }
    QCOMPARE(LetturaProspettoAddebiti(d.connessione()).StatoMese(3, 2024), stato);
}

PROVA_MAIN(TestLetturaProspettoAddebiti)
} // namespace tst_letturaprospettoaddebiti

#include "tst_letturaprospettoaddebiti.moc"
