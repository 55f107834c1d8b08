#include "support/DatiDiProva.h"

#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace tqGestioneTabelle;

namespace {

// Child: another user compacting, i.e. holding the busy lock for a while.
int tieniBlocco(const QString &fileBlocco, int millisecondi)
{
    QFile f(fileBlocco);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return 2;
    f.write(QStringLiteral("Flag\n%1\n%2\n").arg(QHostInfo::localHostName()).arg(qint64(::getpid())).toUtf8());
    f.close();
    std::printf("BLOCCATO\n");
    std::fflush(stdout);
    ::usleep(useconds_t(millisecondi) * 1000);
    // Still ours: nobody took it as stale meanwhile.
    return QFile::remove(fileBlocco) ? 0 : 3;
}

// Child: a user adding rows one at a time, checking that each ID read right
// after NuovoRecord is the one stored.
int aggiungiRighe(const QString &cartella, int quante, const QString &prefisso)
{
    if (!ApriDatabase(0, QStringLiteral("Prova"), QStringLiteral("dbProva"), cartella))
        return 2;
    if (!ApriTabella("dbProva", "SELECT * FROM Clienti WHERE ID = 0", {}, 2, 3, "TabClienti"))
        return 3;
    Recordset &rs = TabelleAperte("TabClienti");
    for (int i = 0; i < quante; ++i) {
        NuovoRecord("TabClienti");
        const QVariant id = rs["ID"].Value();
        const QString codice = prefisso + QString::number(i);
        rs["Codice"] = codice;
        AggiornaRecord("TabClienti");
        if (ConnessioniAperte("dbProva").Valore("SELECT Codice FROM Clienti WHERE ID = ?", {id}).toString() != codice)
            return 4;
    }
    return 0;
}

} // namespace

class TestConcorrenza : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void attesaDelBloccoDiUnAltroUtente();
    void dueUtentiAggiungonoRighe();
};

void TestConcorrenza::cleanup()
{
    DatiDiProva::ChiudiTutto();
    ImpostaOsservatoreAttesa(nullptr);
}

void TestConcorrenza::attesaDelBloccoDiUnAltroUtente()
{
    QTemporaryDir dir;
    DatiDiProva::CreaDatabase(dir.filePath("CatalogoDitte.db"), {"CREATE TABLE Ditte (ID INTEGER PRIMARY KEY)"});
    const QString blocco = dir.filePath("CatalogoDitte.Flag");
    QProcess altro;
    altro.setProgram(QCoreApplication::applicationFilePath());
    altro.setArguments({"--blocca", blocco, "1500"});
    altro.start();
    QVERIFY(altro.waitForStarted());
    QVERIFY(altro.waitForReadyRead(10000));
    QVERIFY(altro.readAllStandardOutput().contains("BLOCCATO"));

    QStringList messaggi;
    ImpostaOsservatoreAttesa([&](const QString &m) { messaggi << m; });
    QVERIFY(ApriDatabase(0, "CatalogoDitte", "dbCatalogoDitte", dir.path() + "/"));
    // The wait ended when the other user removed the lock, not before.
    QVERIFY(!QFileInfo::exists(blocco));
    // The other process may already have been reaped by the wait's event loop.
    QVERIFY(altro.state() == QProcess::NotRunning || altro.waitForFinished(10000));
    QCOMPARE(altro.exitCode(), 0);
    QVERIFY(messaggi.size() >= 2);
    QCOMPARE(messaggi.first(), QStringLiteral("Attendere prego, Archivio CatalogoDitte bloccato da altro utente..."));
    static const QRegularExpression attesa(
        QStringLiteral("^Attendere prego \\((\\d+)s\\), Archivio CatalogoDitte bloccato da altro utente\\.\\.\\.$"));
    const auto m = attesa.match(messaggi.at(1));
    QVERIFY2(m.hasMatch(), qPrintable(messaggi.at(1)));
    QVERIFY(m.captured(1).toInt() <= 80);
    QCOMPARE(ConnessioniAperte("dbCatalogoDitte").Valore("SELECT count(*) FROM Ditte").toInt(), 0);
}

void TestConcorrenza::dueUtentiAggiungonoRighe()
{
    QTemporaryDir dir;
    DatiDiProva::CreaDatabase(dir.filePath("Prova.db"), DatiDiProva::SchemaClienti());
    QProcess primo, secondo;
    for (auto *p : {&primo, &secondo}) {
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments({"--aggiungi", dir.path() + "/", "150", p == &primo ? "P" : "S"});
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    primo.start();
    secondo.start();
    QVERIFY(primo.waitForFinished(120000));
    QVERIFY(secondo.waitForFinished(120000));
    QCOMPARE(primo.exitCode(), 0);
    QCOMPARE(secondo.exitCode(), 0);
    const QString file = dir.filePath("Prova.db");
    QCOMPARE(DatiDiProva::Leggi(file, "SELECT count(*) FROM Clienti").toInt(), 300);
    QCOMPARE(DatiDiProva::Leggi(file, "SELECT count(DISTINCT ID) FROM Clienti").toInt(), 300);
}

int main(int argc, char **argv)
{
    try {
        if (argc >= 4 && qstrcmp(argv[1], "--blocca") == 0)
            return tieniBlocco(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        if (argc >= 5 && qstrcmp(argv[1], "--aggiungi") == 0)
            return aggiungiRighe(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                                 QString::fromLocal8Bit(argv[4]));
    } catch (const Errore &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Descrizione()));
        return 5;
    }
    QApplication app(argc, argv);
    TestConcorrenza prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_concorrenza.moc"
