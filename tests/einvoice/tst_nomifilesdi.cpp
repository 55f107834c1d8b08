// The names of notification files and the NSO purchase orders, on names and
// on files written by the test.

#include "einvoice/NomiFileSdi.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_nomifilesdi {

// Checks, row by row, how files are told apart: a notification by the code inside its name, an NSO
// order by its name and its contents together. Each table slot fills the columns that its paired
// slot fetches by name, once per row. The first pair hands over plain strings and touches no disk;
// the second writes each row's bytes under a new temporary folder and asks about that path.
class TestNomiFileSdi : public QObject
{
    Q_OBJECT

private slots:
    void verificaNomeNotifica_data();
    void verificaNomeNotifica();
    void fileOrdineNSO_data();
    void fileOrdineNSO();
};

void TestNomiFileSdi::verificaNomeNotifica_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("notifica");
    QTest::newRow("ricevuta di consegna") << QStringLiteral("IT01234567890_abc12_RC_001.xml") << true;
    // The digits at the end play no part in the expected answer: 001 and 002 both pass, and what
    // decides is the code before them.
    QTest::newRow("scarto") << QStringLiteral("IT01234567890_abc12_NS_002.xml") << true;
    QTest::newRow("attestazione") << QStringLiteral("IT01234567890_abc12_AT_001.xml") << true;
    QTest::newRow("tipo sconosciuto") << QStringLiteral("IT01234567890_abc12_XX_001.xml") << false;
    QTest::newRow("minuscolo") << QStringLiteral("IT01234567890_abc12_rc_001.xml") << false;
    QTest::newRow("fattura, un solo _") << QStringLiteral("IT01234567890_abc12.xml") << false;
    QTest::newRow("nessun _") << QStringLiteral("ordine.xml") << false;
    // The two characters are looked up in the list as a piece of text, blanks included.
    QTest::newRow("una lettera sola") << QStringLiteral("IT01234567890_abc12_C") << true;
    // From "C N" the two characters taken are "C ", the end of one code and the blank after it, so
    // the lookup succeeds.
    QTest::newRow("a cavallo di due codici") << QStringLiteral("IT01234567890_abc12_C N") << true;
    // The "_" of the folders count: callers hand the name alone.
    QTest::newRow("percorso") << QStringLiteral("/home/studio/fatture_2024/IT01234567890_abc12.xml") << false;
}

void TestNomiFileSdi::verificaNomeNotifica()
{
    QFETCH(QString, nome);
    QFETCH(bool, notifica);
    // Success is the empty string and a refusal is the message itself, so the comparison also pins
    // the message's exact wording.
    QCOMPARE(NomiFileSdi::VerificaNomeNotifica(nome),
             notifica ? QString() : QStringLiteral("Nome file non conforme alle specifiche tecniche"));
}

void TestNomiFileSdi::fileOrdineNSO_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<bool>("ordine");
    const QByteArray ordine = "<Order><cbc:CustomizationID>urn:fdc:peppol.eu:poacc:trns:order:3</cbc:CustomizationID>"
                              "<cac:BuyerCustomerParty><cac:Party><cbc:EndpointID schemeID=\"0201\">UFXYZ1"
                              "</cbc:EndpointID></cac:Party></cac:BuyerCustomerParty></Order>";
    QTest::newRow("ordine") << QStringLiteral("IT01234567890_OZ_001.xml") << ordine << true;
    // Same contents as the row above: without the mark in the name, a valid order is still
    // refused.
    QTest::newRow("senza _OZ_") << QStringLiteral("ordine.xml") << ordine << false;
    QTest::newRow("senza EndpointID") << QStringLiteral("IT01234567890_OZ_002.xml") << QByteArray("<Order/>") << false;
    // Empty contents mean that no file is created, so this row asks about a path that does not
    // exist.
    QTest::newRow("file mancante") << QStringLiteral("IT01234567890_OZ_003.xml") << QByteArray() << false;
    // The file's own name: a folder holding "_OZ_" makes no order of what it holds.
    QTest::newRow("_OZ_ nella cartella") << QStringLiteral("ordini_OZ_2026/ordine.xml") << ordine << false;
    QTest::newRow("_OZ_ nella cartella e nel nome")
        << QStringLiteral("ordini_OZ_2026/IT01234567890_OZ_004.xml") << ordine << true;
}

void TestNomiFileSdi::fileOrdineNSO()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, ordine);
    QTemporaryDir dir;
    const QString percorso = dir.filePath(nome);
    // QFile creates no folders, so those named inside a row must exist before the file is opened.
    QVERIFY(QDir().mkpath(QFileInfo(percorso).absolutePath()));
    if (!contenuto.isEmpty()) {
        // Declared in this block so that its destructor flushes and closes the file before the
        // path is examined.
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    QCOMPARE(NomiFileSdi::FileOrdineNSO(percorso), ordine);
}

PROVA_GUILESS_MAIN(TestNomiFileSdi)
} // namespace tst_nomifilesdi

#include "tst_nomifilesdi.moc"
