// What the invoices-by-e-mail run reads, on a real company file: the
// defaults, the invoices a card selects (one row per condition), and the
// customer's statement, in which only the invoices' numberings count.
#include "support/AziendaPosta.h"

#include "common/Connessione.h"
#include "mail/LetturaInvioFatture.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_letturainviofatture {

using namespace LetturaInvioFatture;

namespace {

// Customers 1 (group NORD), 2 (group "nord"), 3 (no group); 9 has no card.
class Azienda : public AziendaPosta
{
public:
    // The documents are chosen so that each filter has something to leave out. In 2024 there are
    // invoices 10 to 14 under several numberings plus credit note 4, and 2023 has only invoice 9.
    // Changing a number, date or customer here shifts the expected values of proposte, selezione
    // and fatturaLetta together.
    Azienda()
    {
        cliente({1, QStringLiteral("Rossi Mario"), QStringLiteral("rossi@example.it"), QStringLiteral("NORD")});
        cliente({2, QStringLiteral("Bianchi Srl"), QStringLiteral("bianchi@example.it"), QStringLiteral("nord")});
        cliente({3, QStringLiteral("Verdi Spa"), QString(), QString()});
        fattura({.numero = 10, .data = QDate(2024, 1, 10), .cliente = 1});
        fattura({.numero = 11, .data = QDate(2024, 2, 10), .cliente = 2, .sezionale = 1});
        fattura({.numero = 12, .data = QDate(2024, 3, 10), .cliente = 3, .sezionale = 6});
        fattura({.numero = 13, .data = QDate(2024, 4, 10), .cliente = 9, .sezionale = 17});
        fattura({.numero = 4, .data = QDate(2024, 5, 10), .cliente = 1, .segno = -1});
        fattura({.numero = 9, .data = QDate(2023, 12, 31), .cliente = 1});
        // A date with a time of day counts in its year.
        const qint32 id = fattura({.numero = 14, .data = QDate(2024, 12, 31), .cliente = 1});
        // The time is written straight into the table after the insert. A year filter ending at
        // 2024-12-31 with no time would lose this row, and invoice 14 would vanish from the range,
        // the count and the selection.
        db()->Esegui(QStringLiteral("UPDATE FattureEmesse SET DataDocumento = '2024-12-31 18:00:00' WHERE ID = ?"),
                     {id});
    }
};

} // namespace

// Each test fills its own company file and questions an Archivio opened on it. The first three
// share the Azienda data, while the statement and the signature start from a plain AziendaPosta,
// so their figures do not depend on those invoices.
class TestLetturaInvioFatture : public QObject
{
    Q_OBJECT

private slots:
    // The defaults ignore credit notes: for 2024 the range starts at 10 although credit note 4 has
    // a lower number, and the count is 5 out of six documents.
    void proposte()
    {
        Azienda a;
        Archivio archivio(a.db());
        QCOMPARE(archivio.AnnoRecente(), std::optional<int>(2024));
        QCOMPARE(archivio.Intervallo(2024), (std::optional<std::pair<qint64, qint64>>({10, 14})));
        QCOMPARE(archivio.Intervallo(2023), (std::optional<std::pair<qint64, qint64>>({9, 9})));
        // A year without invoices gives no range at all, rather than a pair of zeros.
        QCOMPARE(archivio.Intervallo(2019), (std::optional<std::pair<qint64, qint64>>()));
        QCOMPARE(archivio.FattureAnno(2024), 5);
        QCOMPARE(archivio.FattureAnno(2019), 0);
        // Only credit note 4 is left, and it is not enough to propose 2024. The same Archivio
        // object must notice the deletion, so its answer cannot be one kept from the earlier call.
        a.db()->Esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE SegnoMovimento = 1"));
        QCOMPARE(archivio.AnnoRecente(), std::optional<int>());
    }

    // An empty text in a bound or group column means that the filter is not set. The expected
    // numbers are in the order in which the rows must be returned.
    void selezione_data()
    {
        QTest::addColumn<int>("anno");
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QString>("gruppo");
        QTest::addColumn<QList<qint64>>("numeri");
        // With no group asked for, customer 3 without a group and customer 9 without a card are
        // included as well, through invoices 12 and 13.
        QTest::newRow("l'anno intero, ogni numerazione, senza note di credito")
            << 2024 << ""
            << ""
            << "" << QList<qint64>{10, 11, 12, 13, 14};
        QTest::newRow("solo il primo") << 2024 << "12"
                                       << ""
                                       << "" << QList<qint64>{12, 13, 14};
        QTest::newRow("solo l'ultimo") << 2024 << ""
                                       << "11"
                                       << "" << QList<qint64>{10, 11};
        QTest::newRow("entrambi, estremi compresi") << 2024 << "11"
                                                    << "13"
                                                    << "" << QList<qint64>{11, 12, 13};
        // Reversed bounds select nothing; they are not swapped.
        QTest::newRow("rovesciato") << 2024 << "13"
                                    << "11"
                                    << "" << QList<qint64>{};
        // Groups are compared with case: NORD finds customer 1 with 10 and 14, while nord finds
        // customer 2 with 11 alone.
        QTest::newRow("gruppo maiuscolo") << 2024 << ""
                                          << ""
                                          << "NORD" << QList<qint64>{10, 14};
        QTest::newRow("gruppo minuscolo") << 2024 << ""
                                          << ""
                                          << "nord" << QList<qint64>{11};
        // Both filters must hold: 10 falls below the bound, 11 belongs to the other spelling of
        // the group, and only 14 remains.
        QTest::newRow("gruppo e intervallo") << 2024 << "11"
                                             << ""
                                             << "NORD" << QList<qint64>{14};
        QTest::newRow("altro anno") << 2023 << ""
                                    << ""
                                    << "" << QList<qint64>{9};
    }
    void selezione()
    {
        QFETCH(int, anno);
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(QString, gruppo);
        QFETCH(QList<qint64>, numeri);
        Azienda a;
        Parametri p;
        p.nAnno = anno;
        // The bounds are assigned only when given, so the empty rows exercise the unset state of
        // Parametri and not a bound of zero.
        if (!dal.isEmpty())
            p.nDal = dal.toLongLong();
        if (!al.isEmpty())
            p.nAl = al.toLongLong();
        p.cGruppo = gruppo;
        QList<qint64> letti;
        for (const Fattura &f : Archivio(a.db()).Selezione(p))
            letti << f.nNumero;
        QCOMPARE(letti, numeri);
    }

    void fatturaLetta()
    {
        Azienda a;
        Parametri p;
        p.nAnno = 2024;
        const std::vector<Fattura> f = Archivio(a.db()).Selezione(p);
        // The checks below go by position, so the size is verified first: a shorter result would
        // make the indexing run past the end.
        QCOMPARE(f.size(), size_t(5));
        QCOMPARE(f[0].cRagioneSociale, QStringLiteral("Rossi Mario"));
        QCOMPARE(f[0].cEmail, QStringLiteral("rossi@example.it"));
        QCOMPARE(f[0].dData, QDate(2024, 1, 10));
        QCOMPARE(f[1].nSezionale, 1);
        QCOMPARE(f[2].cEmail, QString()); // no address
        // An invoice whose customer has no card is still returned, with its code kept and the name
        // empty. A lookup that dropped unmatched customers would lose it.
        QCOMPARE(f[3].nCodRubrica, qint64(9));
        QCOMPARE(f[3].cRagioneSociale, QString()); // no card
        QCOMPARE(f[4].dData, QDate(2024, 12, 31));
    }

    // The balance and the open documents count the invoices' numberings only
    // (as the editor's e-mail does), with every collection of them.
    void estratto()
    {
        AziendaPosta a;
        a.cliente({});
        const qint32 f1 = a.fattura({.numero = 12, .data = QDate(2024, 3, 15), .importo = Currency::daUnita(1220)});
        a.incasso(f1, Currency::daUnita(100));
        // Deliberately identical to the previous collection: both must count, giving 200. Merging
        // equal rows would leave 100 and a balance of 1080,01.
        a.incasso(f1, Currency::daUnita(100));
        a.fattura({.numero = 3, .data = QDate(2024, 3, 5), .segno = -1, .importo = Currency::daUnita(50)});
        a.fattura({.numero = 7, .data = QDate(2024, 3, 15), .sezionale = 1, .importo = *Currency::daTesto("10,01")});
        // A closed invoice with its full collection adds 500 and takes away 500, so it leaves the
        // balance unchanged and must not be listed among the open documents.
        const qint32 chiusa =
            a.fattura({.numero = 1, .data = QDate(2023, 1, 1), .importo = Currency::daUnita(500), .chiusa = true});
        a.incasso(chiusa, Currency::daUnita(500));
        // The integration series stays out of the statement, with its collection.
        const qint32 integrazione =
            a.fattura({.numero = 2, .data = QDate(2024, 1, 1), .sezionale = 6, .importo = Currency::daUnita(300)});
        // If this series were counted, the balance would rise by 300 - 30 = 270, to 1250,01.
        // Selezione, by contrast, does return an invoice with numbering 6.
        a.incasso(integrazione, Currency::daUnita(30));

        const EstrattoConto e = Archivio(a.db()).Estratto(1);
        QCOMPARE(e.saldo.formatta(), QStringLiteral("980,01")); // 1220 - 50 + 10,01 + 500 - 200 - 500
        // The three open documents give the same balance: -50 + 10,01 + (1220 - 200) = 980,01.
        // Credit note 3 comes first by date and keeps a positive amount, its sign being held
        // apart.
        QCOMPARE(e.aperti.size(), 3);
        QCOMPARE(e.aperti[0].nNumero, qint64(3));
        QCOMPARE(e.aperti[0].nSegno, qint16(-1));
        QCOMPARE(e.aperti[0].importo.formatta(), QStringLiteral("50,00"));
        QCOMPARE(e.aperti[1].nNumero, qint64(7)); // same date: by number
        QCOMPARE(e.aperti[2].nNumero, qint64(12));
        QCOMPARE(e.aperti[2].incassato.formatta(), QStringLiteral("200,00"));
        // A customer with no documents gets a zero balance and an empty list.
        QCOMPARE(Archivio(a.db()).Estratto(99).saldo, Currency());
        QCOMPARE(Archivio(a.db()).Estratto(99).aperti.size(), 0);
    }

    void firma()
    {
        AziendaPosta a;
        QCOMPARE(Archivio(a.db()).Firma(), std::optional<QString>(AziendaPosta::Firma));
        a.db()->Esegui(QStringLiteral("DELETE FROM DatiStudio"));
        // With the row gone, the result is an absent value, which callers can tell from a
        // signature that is present but empty.
        QCOMPARE(Archivio(a.db()).Firma(), std::optional<QString>());
    }
};

PROVA_MAIN(TestLetturaInvioFatture)
} // namespace tst_letturainviofatture

#include "tst_letturainviofatture.moc"
