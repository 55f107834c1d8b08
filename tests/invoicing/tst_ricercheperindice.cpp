// The lookups by a document's Id whose forms once hid the Id from its index:
// an e-invoice send that SdI rejected keeps its row under the negated Id of
// the document, and a charge not invoiced yet has the Id 0 (or none at all).
// Each lookup still finds the rows it found before, and SQLite reads them
// through the index on the Id, never the whole table (what keeps them fast in
// a company of many years): the statements the store runs are caught on the
// connection and their plans read back with EXPLAIN QUERY PLAN.

#include "support/AziendaFatture.h"
#include "support/PianiInterrogazione.h"

#include "common/Connessione.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "services/ArchivioSigleIva.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <sqlite3.h>

namespace tst_ricercheperindice {

namespace tg = tqGestioneTabelle;

namespace {

// The statements that name the table, each with its plan. A statement that
// reads the table whole ("SCAN <table>" without an index) or cannot be
// planned fails the test, with its plan.
void verificaRicerche(tg::Connessione &c, const QStringList &istruzioni, const QString &tabella)
{
    const QRegularExpression nome(QStringLiteral("\\b%1\\b").arg(tabella));
    const QRegularExpression scansione(QStringLiteral("^SCAN (TABLE )?%1\\b").arg(tabella));
    int lette = 0;
    for (const QString &sql : istruzioni) {
        if (!sql.contains(nome))
            continue;
        ++lette;
        const QStringList righe = PianoInterrogazione(c, sql);
        const QString descrizione = sql + QStringLiteral("\n  ") + righe.join(QStringLiteral("\n  "));
        for (const QString &riga : righe) {
            QVERIFY2(!riga.startsWith(QLatin1String("ERRORE ")), qPrintable(descrizione));
            QVERIFY2(!(riga.contains(scansione) && !riga.contains(QLatin1String(" INDEX "))),
                     qPrintable(QStringLiteral("read whole: ") + descrizione));
        }
    }
    QVERIFY2(lette > 0, qPrintable(tabella + QStringLiteral(" not read:\n") + istruzioni.join('\n')));
}

} // namespace

class TestRicerchePerIndice : public QObject
{
    Q_OBJECT

private slots:
    // The e-invoice data of a document come from its newest row, whether
    // the send is current (the Id) or was rejected (the negated Id); the rows
    // of other documents, with either sign, are never taken, and a negative
    // Id asked for finds nothing.
    void datiFatturaElettronica_data()
    {
        QTest::addColumn<QList<int>>("righe"); // signed document Ids, oldest first
        QTest::addColumn<int>("cercato");
        QTest::addColumn<QString>("atteso"); // the causale of the row found ("" none)
        QTest::newRow("invio in corso") << QList<int>{5} << 5 << "riga 1";
        QTest::newRow("scarto dopo l'invio") << QList<int>{5, -5} << 5 << "riga 2";
        QTest::newRow("nuovo invio dopo lo scarto") << QList<int>{-5, 5} << 5 << "riga 2";
        QTest::newRow("solo scartato") << QList<int>{-5} << 5 << "riga 1";
        QTest::newRow("altri documenti") << QList<int>{-7, 7, 50, -4} << 5 << "";
        QTest::newRow("vicini con ogni segno") << QList<int>{4, -5, 6, -6, -4} << 5 << "riga 2";
        QTest::newRow("Id negativo cercato") << QList<int>{-5, 5} << -5 << "";
        QTest::newRow("Id zero cercato") << QList<int>{0, 5} << 0 << "riga 1";
    }
    void datiFatturaElettronica()
    {
        QFETCH(QList<int>, righe);
        QFETCH(int, cercato);
        QFETCH(QString, atteso);
        AziendaFatture a;
        // Enough rows of other documents that reading the table whole would be a choice.
        for (int i = 100; i < 160; ++i)
            a.fatturaElettronica(i % 3 ? i : -i, QStringLiteral("IT01234567890_%1.xml").arg(i), QStringLiteral("x"));
        for (int i = 0; i < righe.size(); ++i)
            a.fatturaElettronica(righe[i], QStringLiteral("IT01234567890_F%1.xml").arg(i),
                                 QStringLiteral("riga %1").arg(i + 1));

        tg::Connessione &c = *a.db();
        QStringList eseguite;
        DatiFatturaElettronicaDocumento d;
        {
            Istruzioni istruzioni(c);
            d = ArchivioFattureEmesse::CaricaDatiFatturaElettronica(a.db(), cercato);
            eseguite = istruzioni.elenco();
        }
        QCOMPARE(d.cCausaleDocumento, atteso);
        verificaRicerche(c, eseguite, QStringLiteral("FattureElettroniche"));
    }

    // A VAT code is in use by the charges not invoiced yet, whose Id is 0 or
    // missing; a charge already invoiced does not hold the code.
    void usoSiglaNegliAddebiti_data()
    {
        QTest::addColumn<QVariant>("fattura"); // ImportiDaFatturare.IDFatturaEmessa of the charge
        QTest::addColumn<bool>("inUso");
        QTest::newRow("non fatturato") << QVariant(0) << true;
        QTest::newRow("senza Id") << QVariant() << true;
        QTest::newRow("fatturato") << QVariant(12) << false;
        QTest::newRow("fatturato, invio scartato") << QVariant(-12) << false;
    }
    void usoSiglaNegliAddebiti()
    {
        QFETCH(QVariant, fattura);
        QFETCH(bool, inUso);
        AziendaFatture a;
        // Invoiced charges of other codes, as the years leave them.
        for (int i = 1; i <= 60; ++i)
            a.addebito(345, QStringLiteral("Canone %1").arg(i), Currency::daUnita(10), i);
        const qint32 id = a.addebito(345, QStringLiteral("Consulenza"), Currency::daUnita(100));
        a.db()->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET CodSiglaIva = '  X9', IDFatturaEmessa = ? "
                                      "WHERE ID = ?"),
                       {fattura, id});

        tg::Connessione &c = *a.db();
        QStringList eseguite;
        ArchivioSigleIva::Uso uso;
        {
            Istruzioni istruzioni(c);
            uso = ArchivioSigleIva(a.db()).Utilizzo(QStringLiteral("X9"));
            eseguite = istruzioni.elenco();
        }
        QCOMPARE(int(uso), int(inUso ? ArchivioSigleIva::Uso::Addebiti : ArchivioSigleIva::Uso::Nessuno));
        verificaRicerche(c, eseguite, QStringLiteral("ImportiDaFatturare"));
    }
};

PROVA_MAIN(TestRicerchePerIndice)
} // namespace tst_ricercheperindice

#include "tst_ricercheperindice.moc"
