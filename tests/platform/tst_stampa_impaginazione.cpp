/*
 * Checks the text side of print layout with tables of input and expected output: placeholders
 * replaced by values or by the page number, text cut at line ends, and text wrapped to a cell's
 * width. Each _data function supplies the rows for the test of the same name. No window or font is
 * involved, since RigheCella is handed a function that measures.
 */
#include "platform/ImpaginazioneStampa.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_stampa_impaginazione {

using namespace ImpaginazioneStampa;

class TestImpaginazioneStampa : public QObject
{
    Q_OBJECT

private slots:
    void segnaposti_data();
    void segnaposti();
    void righe_data();
    void righe();
    void righeCella_data();
    void righeCella();
};

void TestImpaginazioneStampa::segnaposti_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("valore dato") << "Totale (.TOTALE1.)"
                                 << "Totale 1.234,50";
    QTest::newRow("senza distinguere maiuscole") << "(.totale1.)"
                                                 << "1.234,50";
    // The outer brackets show that just the placeholder vanishes, and that [( does not open a page
    // number.
    QTest::newRow("mai dato: vuoto") << "[(.NULLA.)]"
                                     << "[]";
    QTest::newRow("due nello stesso testo") << "(.A.)-(.TOTALE1.)"
                                            << "x-1.234,50";
    QTest::newRow("numero di pagina") << "Pag. [.PAGINA.] / [.pagina.]"
                                      << "Pag. 7 / 7";
    QTest::newRow("non chiuso resta") << "(.TOTALE1"
                                      << "(.TOTALE1";
    QTest::newRow("parentesi semplice resta") << "(nota) [x]"
                                              << "(nota) [x]";
}

void TestImpaginazioneStampa::segnaposti()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QHash<QString, QString> valori;
    // ChiaveSegnaposto takes the name with its delimiters or bare, as in the next line, and its
    // key matches whatever the case in the text.
    valori.insert(ChiaveSegnaposto(QStringLiteral("(.Totale1.)")), QStringLiteral("1.234,50"));
    valori.insert(ChiaveSegnaposto(QStringLiteral("a")), QStringLiteral("x"));
    QCOMPARE(RisolviSegnaposti(testo, valori, 7), atteso);
}

void TestImpaginazioneStampa::righe_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("attese");
    QTest::newRow("una") << "uno" << QStringList{"uno"};
    // CR LF is one break; taken as two it would leave an empty line in between.
    QTest::newRow("CR LF") << "uno\r\ndue" << QStringList{"uno", "due"};
    QTest::newRow("LF e CR") << "uno\ndue\rtre" << QStringList{"uno", "due", "tre"};
    QTest::newRow("riga vuota in mezzo") << "uno\r\n\r\ndue" << QStringList{"uno", "", "due"};
}

void TestImpaginazioneStampa::righe()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, attese);
    QCOMPARE(Righe(testo), attese);
}

// Widths count characters, so that the wrap is seen exactly.
void TestImpaginazioneStampa::righeCella_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<double>("larghezza");
    QTest::addColumn<QStringList>("attese");
    QTest::newRow("ci sta") << "uno due" << 10.0 << QStringList{"uno due"};
    // "uno due" is 7 wide and fits in 8; adding " tre" makes 11, and "tre quattro" is 11 as well,
    // so both break.
    QTest::newRow("a capo alle parole") << "uno due tre quattro" << 8.0 << QStringList{"uno due", "tre", "quattro"};
    QTest::newRow("parola lunga intera") << "precipitevolissimevolmente si" << 8.0
                                         << QStringList{"precipitevolissimevolmente", "si"};
    // "uno due" would fit in 8, so the first break comes from the CR LF alone.
    QTest::newRow("CR LF tenuti") << "uno\r\ndue tre quattro" << 8.0 << QStringList{"uno", "due tre", "quattro"};
}

void TestImpaginazioneStampa::righeCella()
{
    QFETCH(QString, testo);
    QFETCH(double, larghezza);
    QFETCH(QStringList, attese);
    QCOMPARE(RigheCella(testo, larghezza, [](const QString &t) { return double(t.size()); }), attese);
}

PROVA_MAIN(TestImpaginazioneStampa)
} // namespace tst_stampa_impaginazione

#include "tst_stampa_impaginazione.moc"
