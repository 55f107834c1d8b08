// The VAT and account lookups on a real company database: codes stored
// right-aligned found from their digits, the defaults when there is no row,
// services compared exactly as stored, apostrophes as plain characters.
#include "support/AziendaSigleIva.h"

#include "common/tqGestioneTabelle.h"
#include "services/mSiglaIva.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_msiglaiva {

namespace tg = tqGestioneTabelle;

// Calls the mSiglaIva functions directly, with no window, on rows written by init. The rows carry
// blanks, apostrophes, an empty code and a null one on purpose, so the data tables can pin down
// which values come back trimmed and which exactly as stored.
class TestMSiglaIva : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aliquota_data();
    void aliquota();
    void aliquotaPredefinitaSenzaArchivio();
    void siglaPrestazione_data();
    void siglaPrestazione();
    void descrizioni_data();
    void descrizioni();

private:
    std::unique_ptr<AziendaSigleIva> m_a;
};

void TestMSiglaIva::init()
{
    m_a = std::make_unique<AziendaSigleIva>();
    // The blank at the end of the description is deliberate: descrizioni expects it back
    // unchanged.
    m_a->sigla(QStringLiteral("    4"), QStringLiteral("Iva 4% "), 4);
    m_a->sigla(QStringLiteral("   22"), QStringLiteral("Iva 22%"), 22);
    m_a->sigla(QStringLiteral("D'A"), QStringLiteral("Con apostrofo"), 10);
    // Differs from the row above only by the apostrophe. A lookup that dropped it could find this
    // one and return 5 instead of 10.
    m_a->sigla(QStringLiteral("DA"), QStringLiteral("Senza apostrofo"), 5);
    // The account is stored with a blank at the end, while the account table below has plain
    // "R01"; the lookup is expected to return it trimmed.
    m_a->prestazione(QStringLiteral("P1"), QStringLiteral("    4"), QStringLiteral("R01 "));
    m_a->prestazione(QStringLiteral("P2"), QString());
    // Here the blank belongs to the service's own code, so "P3" and "P3 " are different keys.
    m_a->prestazione(QStringLiteral("P3 "), QStringLiteral("   10"));
    m_a->prestazione(QStringLiteral("P'4"), QStringLiteral("D'A"), QStringLiteral("R02"));
    // A null VAT code, next to the empty one of P2; both must give an empty result.
    m_a->prestazione(QStringLiteral("P5"), QVariant());
    m_a->conto(QStringLiteral("R01"), QStringLiteral("Ricavi "));
    m_a->conto(QStringLiteral("R'2"), QStringLiteral("Ricavi con apostrofo"));
}

void TestMSiglaIva::cleanup()
{
    // The lookups leave no named recordset behind.
    QCOMPARE(tg::NomiTabelleAperte(), QStringList());
    m_a.reset();
}

// An empty, blank or unknown code gives the default rate of 22. The others are matched whatever
// their outer blanks or case: " 4 " finds "    4" and "d'a" finds "D'A".
void TestMSiglaIva::aliquota_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<qint64>("aliquota");
    QTest::newRow("vuoto") << QString() << qint64(22);
    QTest::newRow("cifra") << QStringLiteral("4") << qint64(4);
    QTest::newRow("cifra tra spazi") << QStringLiteral(" 4 ") << qint64(4);
    QTest::newRow("come memorizzata") << QStringLiteral("    4") << qint64(4);
    QTest::newRow("minuscolo") << QStringLiteral("d'a") << qint64(10);
    QTest::newRow("inesistente") << QStringLiteral("9") << qint64(22);
    QTest::newRow("apostrofo") << QStringLiteral("D'A") << qint64(10);
    QTest::newRow("solo apostrofo") << QStringLiteral("'") << qint64(22);
    // Placed unescaped into a query, this text would close the literal and make the condition true
    // for every row; as plain characters it matches none, which gives the default.
    QTest::newRow("apostrofo che chiude") << QStringLiteral("D' OR ''='") << qint64(22);
    QTest::newRow("spazi") << QStringLiteral("   ") << qint64(22);
}

void TestMSiglaIva::aliquota()
{
    QFETCH(QString, codice);
    QFETCH(qint64, aliquota);
    QCOMPARE(mSiglaIva::AliquotaSiglaIva(codice), Currency::daUnita(aliquota));
}

// Closes the company connection first, so that a lookup which tried to read would fail. The three
// empty-code calls must still give their defaults, and the last one shows that a real code does
// need the database.
void TestMSiglaIva::aliquotaPredefinitaSenzaArchivio()
{
    // The empty code asks for the default rate: nothing is read.
    tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
    QCOMPARE(mSiglaIva::AliquotaSiglaIva(QString()), Currency::daUnita(22));
    QCOMPARE(mSiglaIva::SiglaIvaPrestazione(QString(), QString()), QStringLiteral("22"));
    QCOMPARE(mSiglaIva::DescrizioneSiglaIva(QString()), QString());
    // A code to look up reaches the database, and its failure the caller.
    QVERIFY_THROWS_EXCEPTION(std::exception, mSiglaIva::AliquotaSiglaIva(QStringLiteral("4")));
}

// The default "22" is for a service that is missing or not given. A service that exists without a
// code gives empty text instead, as P2 and P5 show. A code found on the service is trimmed, "
// 4" to "4".
void TestMSiglaIva::siglaPrestazione_data()
{
    QTest::addColumn<QString>("prestazione");
    QTest::addColumn<QString>("siglaIva");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("tutto vuoto") << QString() << QString() << QStringLiteral("22");
    QTest::newRow("prestazione inesistente") << QStringLiteral("NO") << QString() << QStringLiteral("22");
    QTest::newRow("prestazione senza sigla") << QStringLiteral("P2") << QString() << QString();
    QTest::newRow("sigla nulla") << QStringLiteral("P5") << QString() << QString();
    QTest::newRow("sigla della prestazione") << QStringLiteral("P1") << QString() << QStringLiteral("4");
    // A second code that is given wins over the service's own and comes back untouched, blank
    // included.
    QTest::newRow("seconda sigla invariata") << QStringLiteral("P1") << QStringLiteral("X ") << QStringLiteral("X ");
    QTest::newRow("seconda sigla senza prestazione") << QString() << QStringLiteral(" 10") << QStringLiteral(" 10");
    QTest::newRow("spazio finale mancante") << QStringLiteral("P3") << QString() << QStringLiteral("22");
    QTest::newRow("spazio finale") << QStringLiteral("P3 ") << QString() << QStringLiteral("10");
    QTest::newRow("apostrofo") << QStringLiteral("P'4") << QString() << QStringLiteral("D'A");
}

void TestMSiglaIva::siglaPrestazione()
{
    QFETCH(QString, prestazione);
    QFETCH(QString, siglaIva);
    QFETCH(QString, attesa);
    // A copy to compare with afterwards, in case the call changes its argument.
    const QString prima = prestazione;
    QCOMPARE(mSiglaIva::SiglaIvaPrestazione(prestazione, siglaIva), attesa);
    QCOMPARE(prestazione, prima);
}

// One table serves three functions, with the first column choosing which is called. Descriptions
// come back as stored, like "Iva 4% ", while P1's account "R01 " comes back as "R01".
void TestMSiglaIva::descrizioni_data()
{
    QTest::addColumn<QString>("ricerca"); // "sigla", "conto", "descrizioneConto"
    QTest::addColumn<QString>("argomento");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("sigla vuota") << "sigla" << QString() << QString();
    QTest::newRow("sigla da cifre") << "sigla" << QStringLiteral(" 4") << QStringLiteral("Iva 4% ");
    QTest::newRow("sigla inesistente") << "sigla" << QStringLiteral("99") << QString();
    QTest::newRow("sigla con apostrofo") << "sigla" << QStringLiteral("D'A") << QStringLiteral("Con apostrofo");
    QTest::newRow("conto vuoto") << "conto" << QString() << QString();
    QTest::newRow("conto della prestazione") << "conto" << QStringLiteral("P1") << QStringLiteral("R01");
    QTest::newRow("conto di prestazione inesistente") << "conto" << QStringLiteral("NO") << QString();
    QTest::newRow("prestazione senza conto") << "conto" << QStringLiteral("P2") << QString();
    QTest::newRow("prestazione con apostrofo") << "conto" << QStringLiteral("P'4") << QStringLiteral("R02");
    QTest::newRow("descrizione conto vuoto") << "descrizioneConto" << QString() << QString();
    // The blanks around the argument are ignored in the search, but the one at the end of the
    // stored description is kept.
    QTest::newRow("descrizione conto") << "descrizioneConto" << QStringLiteral(" R01 ") << QStringLiteral("Ricavi ");
    QTest::newRow("descrizione conto inesistente") << "descrizioneConto" << QStringLiteral("R9") << QString();
    QTest::newRow("descrizione conto con apostrofo")
        << "descrizioneConto" << QStringLiteral("R'2") << QStringLiteral("Ricavi con apostrofo");
}

void TestMSiglaIva::descrizioni()
{
    QFETCH(QString, ricerca);
    QFETCH(QString, argomento);
    QFETCH(QString, attesa);
    QString risultato;
    // A word other than the first two ends in DescrizioneConto, so a misspelled one in the data
    // would test the wrong function.
    if (ricerca == QLatin1String("sigla"))
        risultato = mSiglaIva::DescrizioneSiglaIva(argomento);
    else if (ricerca == QLatin1String("conto"))
        risultato = mSiglaIva::ContoRicavoPrestazione(argomento);
    else
        risultato = mSiglaIva::DescrizioneConto(argomento);
    QCOMPARE(risultato, attesa);
}

PROVA_MAIN(TestMSiglaIva)
} // namespace tst_msiglaiva

#include "tst_msiglaiva.moc"
