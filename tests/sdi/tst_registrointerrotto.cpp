// The save of a new e-invoice killed half way: the register never names a
// file that is not there. A child process confirms a new card while another
// PC (this process) reads the company database, so that the save's commit
// waits; the file must already be in place then. The child is killed while
// it waits, and the register is read back as the next start finds it.
#include "support/AziendaFE.h"
#include "support/FinestraRegistroFE.h"

#include "common/Connessione.h"
#include "common/tqSistema.h"
#include "einvoice/support/SchemiDiProva.h"
#include "framework/tqExplorerBar.h"
#include "sdi/ServiziSdi.h"
#include "support/RaccoltaProve.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cstdio>

namespace tst_registrointerrotto {

namespace tg = tqGestioneTabelle;

namespace {

const QByteArray Pronto = "PRONTO";
const QByteArray Cartella = "CARTELLA ";
const QByteArray Radice = "RADICE ";

// The company with the program folder as installed: the schemas that the
// generation checks against.
class AziendaInstallata : public AziendaFE
{
public:
    AziendaInstallata()
    {
        QString programma = cartelle.programma();
        programma.chop(1);
        if (!SchemiDiProva::PreparaCartellaProgramma(programma))
            qFatal("schemi non copiati");
    }
};

// Child process: the card of a new e-invoice confirmed once the parent says so.
int salvataggio()
{
    AziendaInstallata a;
    FinestraRegistroFE f(a);
    const qint32 id = a.completa();
    // The row the invoice editor keeps for the invoice before a file is made.
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile"), QString(), QStringLiteral("ID=?"),
               {id});
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("ProgressivoInvio"), QString(),
               QStringLiteral("ID=?"), {id});
    const auto pacchetto = ServiziSdi::ImpostaAperturaPacchetto([] {});
    f.apriNuova(a.idFattura, 0);
    std::printf("%s%s\n%s%s\n%s\n", Radice.constData(), qPrintable(a.cartelle.radice()), Cartella.constData(),
                qPrintable(a.cartellaAzienda()), Pronto.constData());
    std::fflush(stdout);
    char riga[16];
    if (!std::fgets(riga, sizeof riga, stdin))
        return 3;
    // No to the package question after the file.
    a.messaggi.rispondi({tqSistema::vbNo});
    f.frame()->Conferma(); // killed in here, while the commit waits
    std::printf("FINE %s\n", qPrintable(a.messaggi.testi().join(QStringLiteral(" | "))));
    std::fflush(stdout);
    ServiziSdi::ImpostaAperturaPacchetto(pacchetto);
    return 0;
}

QString valoreRiga(const QByteArray &uscita, const QByteArray &inizio)
{
    for (const QByteArray &r : uscita.split('\n'))
        if (r.startsWith(inizio))
            return QString::fromLocal8Bit(r.mid(inizio.size()));
    return QString();
}

} // namespace

class TestRegistroInterrotto : public QObject
{
    Q_OBJECT

private slots:
    void fileScrittoPrimaDellaRiga();
};

void TestRegistroInterrotto::fileScrittoPrimaDellaRiga()
{
    QProcess figlio;
    figlio.setProgram(QCoreApplication::applicationFilePath());
    figlio.setArguments({QStringLiteral("--salvataggio")});
    figlio.start();
    QVERIFY(figlio.waitForStarted());
    QByteArray uscita;
    while (!uscita.contains(Pronto + '\n') && figlio.state() == QProcess::Running) {
        figlio.waitForReadyRead(1000);
        uscita += figlio.readAllStandardOutput();
    }
    QVERIFY2(uscita.contains(Pronto), figlio.readAllStandardError().constData());
    const QString radice = valoreRiga(uscita, Radice);
    const QString azienda = valoreRiga(uscita, Cartella);
    QVERIFY(!radice.isEmpty() && !azienda.isEmpty());
    const auto pulizia = qScopeGuard([&] { QDir(radice).removeRecursively(); });
    const QString fileAzienda = azienda + QStringLiteral("Velmorasti.db");
    const QString cartellaFE = azienda + QStringLiteral("FatturePA/");

    // Another PC reading the company database: the save's commit waits for it.
    auto lettore = tg::Connessione::Apri(fileAzienda);
    lettore->Esegui(QStringLiteral("BEGIN"));
    QCOMPARE(lettore->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche WHERE NomeFile<>''")).toInt(), 0);
    figlio.write("VIA\n");
    QVERIFY(figlio.waitForBytesWritten());

    // The file comes whole while the row is not committed yet.
    QStringList file;
    QElapsedTimer attesa;
    attesa.start();
    while (file.isEmpty() && figlio.state() == QProcess::Running && attesa.elapsed() < 60000) {
        figlio.waitForReadyRead(50);
        uscita += figlio.readAllStandardOutput();
        file = QDir(cartellaFE).entryList({QStringLiteral("*.xml")}, QDir::Files);
    }
    QVERIFY2(file.size() == 1, qPrintable(QStringLiteral("nessun file mentre la conferma attende; ") +
                                          QString::fromLocal8Bit(uscita + figlio.readAllStandardOutput())));
    QFile xml(cartellaFE + file.first());
    QVERIFY(xml.open(QIODevice::ReadOnly));
    QVERIFY(xml.readAll().endsWith("</p:FatturaElettronica>\r\n\r\n"));
    xml.close();

    figlio.kill(); // SIGKILL: no destructor, no rollback of its own
    QVERIFY(figlio.waitForFinished());
    QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);
    lettore->Esegui(QStringLiteral("ROLLBACK"));
    lettore->Chiudi();

    // As the next start finds it: every row that names a file has it, and the
    // invoice's row is free for the next save.
    auto db = tg::Connessione::Apri(fileAzienda);
    QCOMPARE(db->Valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(db->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche")).toInt(), 1);
    QCOMPARE(db->Valore(QStringLiteral("SELECT COALESCE(NomeFile, '') FROM FattureElettroniche")).toString(),
             QString());
    db->Chiudi();
}

static int principale(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--salvataggio") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return salvataggio();
    }
    QApplication app(argc, argv);
    TestRegistroInterrotto prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}
PROVA_CON_MAIN(principale)

} // namespace tst_registrointerrotto

#include "tst_registrointerrotto.moc"
