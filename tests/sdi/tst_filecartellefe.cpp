// The files of the e-invoice folders that cannot be read or written: the
// reason names the system's cause in Italian, never the C library's English,
// and nothing is left behind.
#include "sdi/FileCartelleFE.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_filecartellefe {

namespace {

// Words of the C library's or Qt's English texts.
const QRegularExpression Inglese(QStringLiteral(
    "\\b(No such|Permission denied|Is a directory|Not a directory|File exists|too long|failed|error)\\b"));

} // namespace

// Each data row names one operation and one bad name; the test runs it in a fresh temporary folder
// and compares the reason word for word.
class TestFileCartelleFE : public QObject
{
    Q_OBJECT

private slots:
    void causeDiSistema_data();
    void causeDiSistema();
};

void TestFileCartelleFE::causeDiSistema_data()
{
    QTest::addColumn<QString>("operazione"); // "leggi", "scrivi", "copia"
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("motivo"); // "%1": the folder, "%2": the name
    // 250 letters plus .xml or .pdf make 254, still within the 255 that common Linux file systems
    // allow for a name, while the reading row's 264 goes over it. The write and copy rows thus
    // expect a refusal for names that would fit by themselves.
    const QString lungo = QString(250, QLatin1Char('a'));
    QTest::newRow("lettura, nome troppo lungo")
        << "leggi" << lungo + QStringLiteral("bbbbbbbbbb.xml")
        << QStringLiteral("impossibile aprire il file \"%1%2\": nome del file troppo lungo");
    QTest::newRow("scrittura, nome troppo lungo")
        << "scrivi" << lungo + QStringLiteral(".xml")
        << QStringLiteral("impossibile creare il file: nome del file troppo lungo");
    QTest::newRow("scrittura su una cartella")
        << "scrivi" << QStringLiteral("IT01234567897_00001.xml")
        << QStringLiteral("impossibile scrivere il file %1%2: il percorso indica una cartella, non un file");
    QTest::newRow("copia, nome troppo lungo")
        << "copia" << lungo + QStringLiteral(".pdf")
        << QStringLiteral("impossibile creare il file: nome del file troppo lungo");
}

void TestFileCartelleFE::causeDiSistema()
{
    QFETCH(QString, operazione);
    QFETCH(QString, nome);
    QFETCH(QString, motivo);
    QTemporaryDir radice;
    const QString cartella = radice.path() + QStringLiteral("/FatturePA/");
    // The folder has a child, so removing it as an empty folder cannot clear the way for the
    // write. The same call creates the parent that the other rows use.
    QVERIFY(QDir().mkpath(cartella + QStringLiteral("IT01234567897_00001.xml/dentro")));
    const QString origine = radice.path() + QStringLiteral("/origine.pdf");
    QFile f(origine);
    // The source exists and is readable, so the copy row has to fail at the destination.
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("%PDF") == 4);
    f.close();
    // Hidden entries are listed too, so a leftover dot file would show in the last comparison.
    const QStringList prima = QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QString ragione;
    QByteArray dati;
    bool riuscita = true;
    if (operazione == QLatin1String("leggi"))
        riuscita = FileCartelleFE::LeggiAllegato(cartella, nome, 1024, dati, &ragione);
    else if (operazione == QLatin1String("scrivi"))
        riuscita = FileCartelleFE::ScriviFile(cartella, nome, "<a/>", &ragione);
    else
        riuscita = FileCartelleFE::CopiaAllegato(origine, cartella, nome, 1024, &ragione);

    QVERIFY(!riuscita);
    // Rows without placeholders pass through both replacements unchanged; the folder already ends
    // with a slash, so %1%2 is a full path.
    QCOMPARE(ragione, motivo.replace(QStringLiteral("%1"), cartella).replace(QStringLiteral("%2"), nome));
    QVERIFY2(!Inglese.match(ragione).hasMatch(), qPrintable(ragione));
    QCOMPARE(QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), prima);
}

PROVA_GUILESS_MAIN(TestFileCartelleFE)
} // namespace tst_filecartellefe

#include "tst_filecartellefe.moc"
