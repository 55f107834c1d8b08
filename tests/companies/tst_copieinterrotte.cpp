// Backups, restores and copies of the data folder killed half way (SIGKILL:
// no destructor, no clean-up of their own): what they leave is never taken
// for a backup, a company or a copy, and the next backup, restore or copy
// clears it away.
#include "support/AmbienteAziende.h"

#include "companies/ComandiCopie.h"
#include "companies/CopiaArchivi.h"
#include "companies/mBackupRestore.h"
#include "companies/mCataloghi.h"
#include "platform/cArchivioCopia.h"
#include "shell/Avvio.h"
#include "support/ArchiviGuasti.h"
#include "support/RaccoltaProve.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace tst_copieinterrotte {

using namespace AziendaDiProva;
namespace md = mDittaInLinea;
namespace br = mBackupRestore;

namespace {

// The child's data folder: the one the test made under radice.
void cartelleDelFiglio(const QString &radice)
{
    Impostazioni::ReindirizzaInCartella(radice + QStringLiteral("impostazioni-figlio"));
    const QString dati = radice + QStringLiteral("ARCHIVI.TQ/Velmorasti/");
    tg::Percorso(tg::PercorsoProgramma, radice + QStringLiteral("programma/"));
    tg::Percorso(tg::PercorsoArchivi, dati);
    tg::Percorso(tg::PercorsoDitte, dati + QStringLiteral("DIT/"));
}

void segnala(const char *momento)
{
    std::printf("%s\n", momento);
    std::fflush(stdout);
}

// Child process: a backup of A1 into radice/backup, killed while the archive
// is being written, once the share written reaches soglia.
int copiaInterrotta(const QString &radice, double soglia)
{
    cartelleDelFiglio(radice);
    ServiziFinti servizi;
    cArchivioCopia::ImpostaAvanzamento([soglia](double quota) {
        if (quota < soglia)
            return;
        segnala("SCRITTURA");
        ::sleep(60); // killed here
    });
    return ComandiCopie::CreaCopiaSicurezza(QStringLiteral("Backup"), radice + QStringLiteral("backup/"), QString(),
                                            true, false, {{QStringLiteral("A1"), QStringLiteral("Prima"), true}})
               ? 0
               : 1;
}

// Child process: a restore of the archive, killed at its first question (the
// company it would replace is held open by the test).
int ripristinoInterrotto(const QString &radice, const QString &archivio)
{
    cartelleDelFiglio(radice);
    ServiziFinti servizi;
    tqSistema::ImpostaRisponditoreMessaggi([](const tqSistema::RichiestaMessaggio &) -> quint8 {
        segnala("DOMANDA");
        ::sleep(60); // killed here
        return tqSistema::vbAbort;
    });
    cArchivioCopia::ImpostaSceltaArchivio([archivio](QWidget *, const QString &) { return archivio; });
    cArchivioCopia::ImpostaSceltaGruppi([](QWidget *, QList<cArchivioCopia::Gruppo> &) { return true; });
    ComandiCopie::RipristinaCopiaSicurezza();
    return 0;
}

// The moment of the copies of the data folder (made by the child and by the test).
const QDateTime MomentoCopia(QDate(2024, 3, 15), QTime(14, 30));

// Child process: a copy of the data folder into radice/copie, killed at the
// n-th moment passo of the copy.
int copiaArchiviInterrotta(const QString &radice, int passo, int n)
{
    cartelleDelFiglio(radice);
    int visti = 0;
    CopiaArchivi::ImpostaAvanzamento([passo, n, &visti](CopiaArchivi::Passo p) {
        if (int(p) != passo || ++visti < n)
            return;
        segnala("PUNTO");
        ::sleep(60); // killed here
    });
    QString errore;
    return CopiaArchivi::Copia(CopiaArchivi::CartellaOrigine(),
                               CopiaArchivi::CartellaCopia(radice + QStringLiteral("copie"), MomentoCopia), &errore)
               ? 0
               : 1;
}

// Runs the child with its arguments until it says it reached the moment, then kills it.
void uccidiAl(const QStringList &argomenti, const QByteArray &momento)
{
    QProcess figlio;
    figlio.setProgram(QCoreApplication::applicationFilePath());
    figlio.setArguments(argomenti);
    figlio.start();
    QVERIFY(figlio.waitForStarted());
    QByteArray uscita;
    while (!uscita.contains(momento) && figlio.state() == QProcess::Running) {
        figlio.waitForReadyRead(1000);
        uscita += figlio.readAllStandardOutput();
    }
    QVERIFY2(uscita.contains(momento), figlio.readAllStandardError().constData());
    figlio.kill();
    QVERIFY(figlio.waitForFinished());
    QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);
}

QString denominazione(const QString &fileDatabase)
{
    return Leggi(fileDatabase, QStringLiteral("SELECT Denominazione FROM DatiStudio")).toString();
}

} // namespace

class TestCopieInterrotte : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copiaInterrotta_data();
    void copiaInterrotta();
    void ripristinoInterrotto();
    void copiaArchiviInterrotta_data();
    void copiaArchiviInterrotta();

private:
    QString destinazione() const { return m_a->cartelle.radice() + QStringLiteral("backup/"); }
    QString archivio() const { return destinazione() + QStringLiteral("Velmorasti.TQB"); }
    QStringList vociDestinazione() const
    {
        return QDir(destinazione())
            .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    void copia();
    std::unique_ptr<AmbienteAziende> m_a;
};

void TestCopieInterrotte::init()
{
    m_a = std::make_unique<AmbienteAziende>();
    QDir().mkpath(destinazione());
    m_a->creaAzienda(QStringLiteral("A1"), QStringLiteral("Prima"));
    m_a->creaAzienda(QStringLiteral("B"), QStringLiteral("Seconda"));
    // Enough to write that the archive is written in many steps.
    const QString a1 = m_a->cartelle.azienda(QStringLiteral("A1"));
    for (int i = 1; i <= 8; ++i) {
        QByteArray dati(256 * 1024, '\0');
        for (char &c : dati)
            c = char(QRandomGenerator::global()->generate());
        AmbienteAziende::scriviFile(a1 + QStringLiteral("Allegati/0000%1/x.pdf").arg(i), dati);
    }
    mCataloghi::RicostruisciElencoAziende();
    cArchivioCopia::ImpostaSceltaArchivio([this](QWidget *, const QString &) { return archivio(); });
    cArchivioCopia::ImpostaSceltaGruppi([](QWidget *, QList<cArchivioCopia::Gruppo> &) { return true; });
}

void TestCopieInterrotte::cleanup()
{
    cArchivioCopia::ImpostaSceltaArchivio({});
    cArchivioCopia::ImpostaSceltaGruppi({});
    m_a.reset();
}

void TestCopieInterrotte::copia()
{
    md::ChiudiAzienda(false, true);
    QVERIFY(ComandiCopie::CreaCopiaSicurezza(QStringLiteral("Backup"), destinazione(), QString(), true, false,
                                             {{QStringLiteral("A1"), QStringLiteral("Prima"), true}}));
    m_a->servizi.azzera();
}

void TestCopieInterrotte::copiaInterrotta_data()
{
    QTest::addColumn<double>("soglia");
    QTest::newRow("all'inizio della scrittura") << 0.0;
    QTest::newRow("a metà della scrittura") << 0.5;
}

void TestCopieInterrotte::copiaInterrotta()
{
    QFETCH(double, soglia);
    copia();
    const QByteArray precedente = ArchiviGuasti::Contenuto(archivio());
    QVERIFY(!precedente.isEmpty());

    uccidiAl({QStringLiteral("--copia"), m_a->cartelle.radice(), QString::number(soglia)}, "SCRITTURA");

    // The backup of before is whole; what the killed one wrote lies under
    // hidden names that never end as a backup's does.
    QCOMPARE(ArchiviGuasti::Contenuto(archivio()), precedente);
    const QStringList avanzi = vociDestinazione().filter(QRegularExpression(QStringLiteral("^\\.Velmorasti\\.TQB\\.")));
    QVERIFY2(std::any_of(avanzi.cbegin(), avanzi.cend(),
                         [](const QString &n) { return n.contains(QLatin1String(".parziale")); }),
             qPrintable(vociDestinazione().join(QLatin1Char(' '))));
    for (const QString &n : avanzi)
        QVERIFY2(!n.endsWith(QLatin1String(".TQB"), Qt::CaseInsensitive), qPrintable(n));
    QCOMPARE(vociDestinazione().filter(
                 QRegularExpression(QStringLiteral("\\.TQB$"), QRegularExpression::CaseInsensitiveOption)),
             QStringList(QStringLiteral("Velmorasti.TQB")));

    // The next backup clears them away.
    copia();
    QCOMPARE(vociDestinazione(), QStringList(QStringLiteral("Velmorasti.TQB")));
}

void TestCopieInterrotte::ripristinoInterrotto()
{
    copia();
    const QString a1 = m_a->cartelle.fileAzienda(QStringLiteral("A1"));
    Esegui(a1, QStringLiteral("UPDATE DatiStudio SET Denominazione = 'Prima qui'"));
    // The test holds A1 open: the child stops at the question of a company in use.
    md::ImpostaAziendaInLinea(QStringLiteral("A1"));
    md::ApriAzienda(true);
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("A1"));
    m_a->servizi.azzera();

    uccidiAl({QStringLiteral("--ripristino"), m_a->cartelle.radice(), archivio()}, "DOMANDA");

    // The child had built A1 beside it; A1 is as it was.
    QCOMPARE(m_a->vociDitte(), QStringList({QStringLiteral("A1"), QStringLiteral("B"), QStringLiteral("__A1")}));
    QCOMPARE(denominazione(a1), QStringLiteral("Prima qui"));

    // What it built is never a company of the catalogue.
    md::ChiudiAzienda(false, true);
    mCataloghi::RicostruisciElencoAziende();
    QCOMPARE(m_a->righeCatalogo(),
             QStringList({QStringLiteral("A1|Prima qui|PRIMAQUI|0|0"), QStringLiteral("B|Seconda|SECONDA|0|0")}));
    QCOMPARE(m_a->testi(), QStringList());

    // The next restore clears it away and restores.
    ComandiCopie::RipristinaCopiaSicurezza();
    QCOMPARE(m_a->testi(QStringLiteral("Fine")), QStringList());
    QCOMPARE(m_a->vociDitte(), QStringList({QStringLiteral("A1"), QStringLiteral("A1.BAK"), QStringLiteral("B")}));
    QCOMPARE(denominazione(a1), QStringLiteral("Prima"));
    QCOMPARE(denominazione(m_a->ditte() + QStringLiteral("A1.BAK/Velmorasti.db")), QStringLiteral("Prima qui"));
}

void TestCopieInterrotte::copiaArchiviInterrotta_data()
{
    QTest::addColumn<CopiaArchivi::Passo>("passo");
    QTest::addColumn<int>("n");           // the n-th time the copy reaches it; 0 a file drawn at random
    QTest::addColumn<bool>("precedente"); // a whole copy of the same minute is there before
    QTest::newRow("al primo file") << CopiaArchivi::Passo::FileCopiato << 1 << false;
    QTest::newRow("a metà dei file") << CopiaArchivi::Passo::FileCopiato << 6 << false;
    QTest::newRow("a un file a caso") << CopiaArchivi::Passo::FileCopiato << 0 << false;
    QTest::newRow("copia completa, prima del nome") << CopiaArchivi::Passo::CopiaCompleta << 1 << false;
    QTest::newRow("dopo il nome") << CopiaArchivi::Passo::CopiaRinominata << 1 << false;
    QTest::newRow("a metà, con la copia dello stesso minuto") << CopiaArchivi::Passo::FileCopiato << 6 << true;
    QTest::newRow("prima dello scambio con la copia dello stesso minuto")
        << CopiaArchivi::Passo::CopiaCompleta << 1 << true;
}

// After each kill no "Archivi.TQ <date>" stands, or the one standing is
// whole; the next copy clears away what the killed one left.
void TestCopieInterrotte::copiaArchiviInterrotta()
{
    QFETCH(CopiaArchivi::Passo, passo);
    QFETCH(int, n);
    QFETCH(bool, precedente);
    md::ChiudiAzienda(false, true);
    const QString copie = m_a->cartelle.radice() + QStringLiteral("copie");
    QVERIFY(QDir().mkpath(copie));
    const QString origine = CopiaArchivi::CartellaOrigine();
    const QString copia = CopiaArchivi::CartellaCopia(copie, MomentoCopia);
    // The entries a copy holds: the source's, without its users' locks and journals.
    QStringList file = AmbienteAziende::albero(origine, false);
    file.removeIf([](const QString &voce) {
        return QRegularExpression(QStringLiteral("(\\.Flag|-journal|-wal|-shm)$")).match(voce).hasMatch();
    });
    const QString a1 = QStringLiteral("/Velmorasti/DIT/A1/Velmorasti.db");
    // Whole: every entry of the source, and the company's rows.
    const auto intera = [&] {
        return AmbienteAziende::albero(copia, false) == file &&
               AmbienteAziende::contenuto(copia + a1) == AmbienteAziende::contenuto(origine + a1);
    };
    QString errore;
    if (precedente) {
        QVERIFY2(CopiaArchivi::Copia(origine, copia, &errore), qPrintable(errore));
        QVERIFY(intera());
        Esegui(origine + a1, QStringLiteral("UPDATE DatiStudio SET Denominazione = 'Dopo la prima copia'"));
    }
    if (n == 0) {
        const int copiati = int(file.filter(QRegularExpression(QStringLiteral("[^/]$"))).size());
        n = 1 + int(QRandomGenerator::global()->bounded(quint32(copiati)));
        qInfo("interrotta al file %d", n);
    }

    uccidiAl(
        {QStringLiteral("--copia-archivi"), m_a->cartelle.radice(), QString::number(int(passo)), QString::number(n)},
        "PUNTO");

    const QStringList copieIntere =
        QDir(copie).entryList({QStringLiteral("Archivi.TQ *")}, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    QVERIFY2(copieIntere.size() <= 1, qPrintable(copieIntere.join(QLatin1Char(' '))));
    if (!copieIntere.isEmpty()) {
        QCOMPARE(copieIntere.first(), QFileInfo(copia).fileName());
        QVERIFY2(AmbienteAziende::albero(copia, false) == file,
                 qPrintable(AmbienteAziende::albero(copia, false).join(QLatin1Char('\n'))));
        QVERIFY(AmbienteAziende::contenuto(copia + a1) == AmbienteAziende::contenuto(origine + a1) ||
                (precedente && passo != CopiaArchivi::Passo::CopiaRinominata));
    }
    QVERIFY(precedente == !copieIntere.isEmpty() || passo == CopiaArchivi::Passo::CopiaRinominata);

    // The next copy clears away what the killed one left, and is whole.
    QVERIFY2(CopiaArchivi::Copia(origine, copia, &errore), qPrintable(errore));
    QCOMPARE(QDir(copie).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList(QFileInfo(copia).fileName()));
    QVERIFY(intera());
}

const RaccoltaProve::Figli Figli = {
    {.opzione = "--copia-archivi",
     .valori = 3,
     .esegui = [](const QStringList &v) { return copiaArchiviInterrotta(v[0], v[1].toInt(), v[2].toInt()); }},
    {.opzione = "--copia",
     .valori = 2,
     .esegui = [](const QStringList &v) { return copiaInterrotta(v[0], v[1].toDouble()); }},
    {.opzione = "--ripristino",
     .valori = 2,
     .esegui = [](const QStringList &v) { return ripristinoInterrotto(v[0], v[1]); }},
};
PROVA_MAIN_CON_FIGLI(TestCopieInterrotte, QApplication, Figli)

} // namespace tst_copieinterrotte

#include "tst_copieinterrotte.moc"
