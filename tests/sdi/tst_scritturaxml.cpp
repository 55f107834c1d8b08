#include "common/Currency.h"
#include "sdi/ScritturaXml.h"

#include <QDate>
#include <QTest>

using namespace mFatturaElettronica;

class TestScritturaXml : public QObject
{
    Q_OBJECT

private slots:
    void elemento_data();
    void elemento();
    void taglioSenzaMezzaEntita();
};

void TestScritturaXml::elemento_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("massimo");
    QTest::addColumn<QString>("atteso");

    const QString fr = QStringLiteral("\r\n");
    QTest::newRow("apertura") << 1 << QVariant(QStringLiteral("ignorato")) << 5 << 0 << QStringLiteral("<Tag>") + fr;
    QTest::newRow("chiusura") << 3 << QVariant() << 0 << 0 << QStringLiteral("</Tag>") + fr;
    QTest::newRow("altro modo") << 4 << QVariant(QStringLiteral("x")) << 0 << 0 << QString();
    QTest::newRow("modo 0") << 0 << QVariant(QStringLiteral("x")) << 0 << 0 << QString();
    QTest::newRow("numero 0 fuori") << 2 << QVariant(0) << 1 << 0 << QString();
    QTest::newRow("testo 0 fuori") << 2 << QVariant(QStringLiteral("0")) << 1 << 0 << QString();
    QTest::newRow("numero") << 2 << QVariant(12) << 1 << 0 << QStringLiteral("<Tag>12</Tag>") + fr;
    QTest::newRow("importo zero") << 2 << QVariant::fromValue(Currency()) << 2 << 0
                                  << QStringLiteral("<Tag>0.00</Tag>") + fr;
    QTest::newRow("importo negativo") << 2 << QVariant::fromValue(Currency::daGrezzo(-15000)) << 2 << 0
                                      << QStringLiteral("<Tag>-1.50</Tag>") + fr;
    QTest::newRow("importo a 4 decimali")
        << 2 << QVariant::fromValue(Currency::daGrezzo(9999)) << 2 << 0 << QStringLiteral("<Tag>0.9999</Tag>") + fr;
    QTest::newRow("importo a 2 decimali")
        << 2 << QVariant::fromValue(Currency::daGrezzo(12345)) << 4 << 0 << QStringLiteral("<Tag>1.23</Tag>") + fr;
    QTest::newRow("2 decimali per eccesso")
        << 2 << QVariant::fromValue(Currency::daGrezzo(-12350)) << 4 << 0 << QStringLiteral("<Tag>-1.24</Tag>") + fr;
    QTest::newRow("data testo") << 2 << QVariant(QStringLiteral("05/03/2024")) << 3 << 0
                                << QStringLiteral("<Tag>2024-03-05</Tag>") + fr;
    QTest::newRow("data QDate") << 2 << QVariant(QDate(2024, 3, 5)) << 3 << 0
                                << QStringLiteral("<Tag>2024-03-05</Tag>") + fr;
    QTest::newRow("data vuota") << 2 << QVariant(QString()) << 3 << 0 << QString();
    QTest::newRow("testo &") << 2 << QVariant(QStringLiteral("A & B")) << 5 << 0
                             << QStringLiteral("<Tag>A &amp; B</Tag>") + fr;
    QTest::newRow("testo è") << 2 << QVariant(QStringLiteral("Caffè")) << 5 << 0
                             << QStringLiteral("<Tag>Caffe&apos;</Tag>") + fr;
    QTest::newRow("solo spazi") << 2 << QVariant(QStringLiteral("   ")) << 5 << 0 << QString();
    QTest::newRow("spazi iniziali tenuti")
        << 2 << QVariant(QStringLiteral("  a")) << 0 << 0 << QStringLiteral("<Tag>  a</Tag>") + fr;
    QTest::newRow("tipo 0 con &<>") << 2 << QVariant(QStringLiteral("a&b<c>")) << 0 << 0
                                    << QStringLiteral("<Tag>a&amp;b&lt;c&gt;</Tag>") + fr;
    QTest::newRow("tipo 0 apostrofo") << 2 << QVariant(QStringLiteral("l'uno")) << 0 << 0
                                      << QStringLiteral("<Tag>l'uno</Tag>") + fr;
}

void TestScritturaXml::elemento()
{
    QFETCH(int, modo);
    QFETCH(QVariant, valore);
    QFETCH(int, tipo);
    QFETCH(int, massimo);
    QFETCH(QString, atteso);
    QCOMPARE(ScriviElementoXml(quint8(modo), QStringLiteral("Tag"), valore, quint8(tipo), massimo), atteso);
}

void TestScritturaXml::taglioSenzaMezzaEntita()
{
    // 194 letters and a closing double quote: escaped, "&quot;" fills the
    // last six of the 200 and goes whole.
    const QString causale = QString(194, QLatin1Char('a')) + QStringLiteral("\"bcd");
    QCOMPARE(ValoreElementoXml(causale, XmlNormale, 200), QString(194, QLatin1Char('a')));
    // Half an entity at the cut goes too.
    const QString meta = QString(197, QLatin1Char('a')) + QStringLiteral("&b");
    QCOMPARE(ValoreElementoXml(meta, XmlNormale, 200), QString(197, QLatin1Char('a')));
    // An "&" farther back than six stays with its whole entity.
    const QString lontano = QString(190, QLatin1Char('a')) + QStringLiteral("&") + QString(20, QLatin1Char('b'));
    QCOMPARE(ValoreElementoXml(lontano, XmlNormale, 200),
             QString(190, QLatin1Char('a')) + QStringLiteral("&amp;") + QString(5, QLatin1Char('b')));
    // No maximum: nothing is cut.
    QCOMPARE(ValoreElementoXml(QString(300, QLatin1Char('x')), XmlNormale, 0).size(), 300);
}

QTEST_GUILESS_MAIN(TestScritturaXml)
#include "tst_scritturaxml.moc"
