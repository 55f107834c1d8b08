/*
 * Checks the session values, a store of QVariants reached by name and shared by the whole process.
 * ValoreSessione writes a value, or resets the store when the key is empty; ValoriSessione reads
 * one and EsisteValoreSessione tells whether it is there. Because the store outlives a test,
 * init() fixes the clock and resets it before each one, and the tests start from the same nine
 * defaults.
 */
#include "common/Currency.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_sessione {

using namespace mDittaInLinea;

class TestSessione : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // An empty function takes the place of the fixed clock, so the date set by init() does not
    // outlast the test.
    void cleanup() { Orologio::Imposta({}); }

    void predefiniti();
    void scritturaPrimaDelReset();
    void chiaviSenzaMaiuscole();
    void tipiConservati_data();
    void tipiConservati();
    void copiaDelValore();
    void chiaveMancante();
};

void TestSessione::init()
{
    // Must come before the reset: the defaults include the current year, expected as "2026".
    Orologio::Imposta([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); });
    ValoreSessione(QString());
}

void TestSessione::predefiniti()
{
    QCOMPARE(ChiaviSessione(), (QStringList{"AnnoInLinea", "IDCliente", "IDAbbonamento", "StampaLogo", "IDProForma",
                                            "IDRubricaTelefonica", "IDFatturaEmessaElettronica", "IDVaiFatturaEmessa",
                                            "IDVaiFatturaElettronica"}));
    // Types are checked apart from values, since a converting read such as toString() would also
    // accept a year stored as a number.
    const QVariant anno = ValoriSessione(QStringLiteral("AnnoInLinea"));
    QCOMPARE(anno.metaType(), QMetaType::fromType<QString>());
    QCOMPARE(anno.toString(), QStringLiteral("2026"));
    const QVariant cliente = ValoriSessione(QStringLiteral("IDCliente"));
    QCOMPARE(cliente.metaType(), QMetaType::fromType<qint16>());
    QCOMPARE(cliente.value<qint16>(), qint16(0));
    const QVariant logo = ValoriSessione(QStringLiteral("StampaLogo"));
    QCOMPARE(logo.metaType(), QMetaType::fromType<bool>());
    QCOMPARE(logo.toBool(), true);
}

void TestSessione::scritturaPrimaDelReset()
{
    // This key is not among the defaults, so the reset must remove it. IDCliente is one of them,
    // so it must come back as 0 instead of 42.
    ValoreSessione(QStringLiteral("SegnoMovimento"), QVariant::fromValue<qint16>(-1));
    QVERIFY(EsisteValoreSessione(QStringLiteral("SegnoMovimento")));
    ValoreSessione(QStringLiteral("IDCliente"), QVariant::fromValue<qint16>(42));
    // The reset drops every value and stores the defaults again.
    ValoreSessione(QString());
    QVERIFY(!EsisteValoreSessione(QStringLiteral("SegnoMovimento")));
    QCOMPARE(ValoriSessione(QStringLiteral("IDCliente")).value<qint16>(), qint16(0));
    QCOMPARE(ChiaviSessione().size(), 9);
}

void TestSessione::chiaviSenzaMaiuscole()
{
    ValoreSessione(QStringLiteral("idcliente"), QVariant::fromValue<qint16>(7));
    QCOMPARE(ValoriSessione(QStringLiteral("IDCliente")).value<qint16>(), qint16(7));
    QCOMPARE(ValoriSessione(QStringLiteral("IdCliente")).value<qint16>(), qint16(7));
    // Only one value per key: the second write replaced the first.
    QCOMPARE(ChiaviSessione().filter(QStringLiteral("idcliente"), Qt::CaseInsensitive).size(), 1);
    ValoreSessione(QStringLiteral("IDCLIENTE"), QVariant::fromValue<qint16>(8));
    QCOMPARE(ValoriSessione(QStringLiteral("idCliente")).value<qint16>(), qint16(8));
    QCOMPARE(ChiaviSessione().size(), 9);
}

void TestSessione::tipiConservati_data()
{
    QTest::addColumn<QVariant>("valore");
    QTest::newRow("testo") << QVariant(QStringLiteral("Fattura immediata"));
    QTest::newRow("intero 16 bit") << QVariant::fromValue<qint16>(-1);
    QTest::newRow("intero 32 bit") << QVariant::fromValue<qint32>(100000);
    QTest::newRow("booleano") << QVariant(false);
    // The raw amount counts ten-thousandths: 12345 is 1.2345.
    QTest::newRow("importo") << Currency::daGrezzo(12345).comeVariant();
    QTest::newRow("data") << QVariant(QDate(2026, 3, 5));
    QTest::newRow("data e ora") << QVariant(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    // A stored null is still a value: it reads back as an invalid QVariant, whereas a key that was
    // never written raises an error.
    QTest::newRow("nullo") << QVariant();
}

void TestSessione::tipiConservati()
{
    QFETCH(QVariant, valore);
    ValoreSessione(QStringLiteral("Prova"), valore);
    const QVariant letto = ValoriSessione(QStringLiteral("prova"));
    // QVariant equality converts between numeric types, so a 16-bit -1 equals a 32-bit -1. Only
    // this comparison notices a changed type.
    QCOMPARE(letto.metaType(), valore.metaType());
    QCOMPARE(letto, valore);
}

void TestSessione::copiaDelValore()
{
    QString testo = QStringLiteral("prima");
    QVariant v(testo);
    ValoreSessione(QStringLiteral("HtmlNote"), v);
    // Both the variant and the string it was made from change after the write; neither change may
    // reach the stored value.
    v = QStringLiteral("dopo");
    testo.append(QStringLiteral(" e poi"));
    QCOMPARE(ValoriSessione(QStringLiteral("HtmlNote")).toString(), QStringLiteral("prima"));
}

void TestSessione::chiaveMancante()
{
    QVERIFY(!EsisteValoreSessione(QStringLiteral("DescrizioneProForma")));
    try {
        ValoriSessione(QStringLiteral("DescrizioneProForma"));
        // Reached only if the read returned normally. QFAIL records the failure and leaves the
        // test.
        QFAIL("a missing key must raise the error");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), CodiciErrore::ArgomentoNonValido);
    }
}

PROVA_APPLESS_MAIN(TestSessione)
} // namespace tst_sessione

#include "tst_sessione.moc"
