// The reader of Access databases over the files a user may point it at:
// what is not a regular file or not a Jet database is refused with a reason
// and never crashes the program.
#include "common/Errore.h"
#include "exchange/TabellaJet.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_tabellajet {

class TestTabellaJet : public QObject
{
    Q_OBJECT

private slots:
    void rifiutati_data();
    void rifiutati();
};

void TestTabellaJet::rifiutati_data()
{
    QTest::addColumn<QString>("nome");    // file made in the temporary folder
    QTest::addColumn<QByteArray>("dati"); // its bytes
    QTest::addColumn<QString>("tipo");    // "file", "cartella", "link", "nessuno"
    QTest::addColumn<QString>("motivo");  // the start of the reason

    // The first bytes of a Jet 4 database, followed by pages of nothing.
    QByteArray intestazione("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24);
    QByteArray vuoto = intestazione + QByteArray(4096 * 3 - intestazione.size(), '\0');
    QTest::newRow("missing") << "TIRPEL.MDB" << QByteArray() << "nessuno"
                             << "Il file";
    QTest::newRow("folder") << "TIRPEL.MDB" << QByteArray() << "cartella"
                            << "Il file";
    QTest::newRow("link to a database-looking file") << "TIRPEL.MDB" << vuoto << "link"
                                                     << "Il file";
    QTest::newRow("empty file") << "TIRPEL.MDB" << QByteArray() << "file"
                                << "Il file";
    QTest::newRow("text file") << "TIRPEL.MDB" << QByteArray("CLI_COD;CLI_RAG\n1;Rossi\n") << "file"
                               << "Il file";
    QTest::newRow("dBASE table") << "TIRPEL.MDB" << QByteArray("\x03\x7d\x01\x01\x00\x00\x00\x00", 8).repeated(64)
                                 << "file"
                                 << "Il file";
    QTest::newRow("header only, no pages") << "TIRPEL.MDB" << intestazione << "file"
                                           << "Il file";
    QTest::newRow("header and empty pages") << "TIRPEL.MDB" << vuoto << "file"
                                            << "";
}

void TestTabellaJet::rifiutati()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, dati);
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(nome);
    if (tipo == QLatin1String("cartella")) {
        QVERIFY(QDir(dir.path()).mkdir(nome));
    } else if (tipo == QLatin1String("link")) {
        const QString vero = dir.filePath(QStringLiteral("vero.mdb"));
        QFile f(vero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dati);
        f.close();
        QVERIFY(QFile::link(vero, file));
    } else if (tipo == QLatin1String("file")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }

    QString perche;
    const std::unique_ptr<TabellaJet> t = TabellaJet::Apri(file, QStringLiteral("TIRVO2"), &perche);
    QVERIFY(!t);
    QVERIFY2(perche.startsWith(motivo), qPrintable(perche));
    QString percheTabelle;
    const QStringList tabelle = TabellaJet::Tabelle(file, &percheTabelle);
    QVERIFY(tabelle.isEmpty());
    QVERIFY2(percheTabelle.startsWith(motivo), qPrintable(percheTabelle));
}

PROVA_GUILESS_MAIN(TestTabellaJet)
} // namespace tst_tabellajet

#include "tst_tabellajet.moc"
