// The save of a new e-invoice killed half way: the register never names a
// file that is not there. A child process confirms a new card while another
// PC (this process) reads the company database, so that the save's commit
// waits; the file must already be in place then. The child is killed while
// it waits, and the register is read back as the next start finds it; the
// next run takes away the file that no row names.
//
// Then a series of saves killed again and again, at chosen points and at
// random moments: after each kill and the next run the folder holds no
// temporary copy, every file has its row and every row its file, whole, and
// the invoices with their e-invoice are the first ones in order, each once.
#include "support/AziendaFE.h"
#include "support/FinestraRegistroFE.h"

#include "common/Connessione.h"
#include "common/IstruzioniPreparate.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "einvoice/support/SchemiDiProva.h"
#include "framework/tqExplorerBar.h"
#include "sdi/ArchivioRegistroFE.h"
#include "sdi/GenerazioneFE.h"
#include "sdi/NotificheSdi.h"
#include "sdi/ScrittureInCorso.h"
#include "sdi/ServiziSdi.h"
#include "shell/Avvio.h"
#include "support/RaccoltaProve.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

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

const QString Cf = QStringLiteral("01234567897");

// Child process: the e-invoice of the complete case, with its file, deleted
// from the register as its card's deletion does, killed once its row is
// committed and before its file goes.
int azzeramento()
{
    AziendaInstallata a;
    const qint32 id = a.completa();
    QFile f(a.cartellaFE() + QStringLiteral("IT01234567897_0000A.xml"));
    if (!f.open(QIODevice::WriteOnly) || f.write("<p:FatturaElettronica/>") <= 0)
        return 3;
    f.close();
    std::printf("%s%s\n%s%s\n", Radice.constData(), qPrintable(a.cartelle.radice()), Cartella.constData(),
                qPrintable(a.cartellaAzienda()));
    std::fflush(stdout);
    ScrittureInCorso::ImpostaOsservatorePassi([](const QString &passo) {
        if (passo == QLatin1String("rimozione"))
            std::raise(SIGKILL);
    });
    (void)mFatturaElettronica::AzzeraFatturaElettronica(mDittaInLinea::ConnessioneAzienda, id);
    std::printf("FINE\n");
    return 0;
}

// The invoices still without their e-invoice file, in order.
QList<qint32> InAttesa(tg::Connessione &db)
{
    QList<qint32> id;
    tg::Cursore q(db, QStringLiteral("SELECT ID FROM FattureEmesse WHERE ID NOT IN (SELECT IDFatturaEmessa FROM "
                                     "FattureElettroniche WHERE IFNULL(NomeFile, '') <> '') ORDER BY ID"));
    while (q.Avanti())
        id << qint32(q.Intero(0));
    return id;
}

// Child process: the next run on the company of another process (its
// database, catalogue and e-invoice folder), in the program's surroundings
// of its own (code tables, schemas). It first tidies the folder, then saves
// the e-invoice of each invoice still without one, as the register window
// does. It stops at its step "fermo" (1: before the first save, 2: its file
// in place and its commit not yet made, 3: before the second save, ...),
// where it is killed; 0 never.
int serie(const QString &fileAzienda, const QString &fileCatalogo, const QString &cartellaFE, int fermo)
{
    AziendaInstallata ambiente;
    ambiente.datiStudio(AziendaFE::Studio{}); // the company in line's name and cache, as the other's
    tg::Percorso(tg::PercorsoFatturePA, cartellaFE);
    const auto db = tg::Connessione::Apri(fileAzienda);
    ArchivioRegistroFE archivio(db, tg::Connessione::Apri(fileCatalogo));
    (void)archivio.RiordinaCartella(cartellaFE, Cf);
    int passo = 0;
    const auto fermata = [&] {
        if (++passo != fermo)
            return;
        std::printf("FERMO\n");
        std::fflush(stdout);
        ::sleep(60); // killed here
    };
    std::printf("%s\n", Pronto.constData());
    std::fflush(stdout);
    for (const qint32 idFattura : InAttesa(*db)) {
        fermata();
        ArchivioRegistroFE::NuovaFattura f;
        f.nIDFatturaEmessa = idFattura;
        f.cProgressivoInvio = archivio.RiservaProgressivo(mFatturaElettronica::ProgressivoDaNumero(1));
        f.cIdPaeseAzienda = QStringLiteral("IT");
        f.cCodiceFiscaleAzienda = Cf;
        f.cIpaDestinatario = QStringLiteral("ABC1234");
        f.nCodRubrica = 42;
        f.nNumeroDocumento =
            db->Valore(QStringLiteral("SELECT NumeroDocumento FROM FattureEmesse WHERE ID=?"), {idFattura})
                .toLongLong();
        f.dDataDocumento = QDate(2024, 3, 15);
        f.nImporto = Currency::daUnita(183);
        mFatturaElettronica::EsitoScrittura esito;
        const auto scrivi = mFatturaElettronica::ScritturaNuovaFattura(db, esito);
        archivio.SalvaNuova(f, ambiente.cartellaAllegati(42), QDateTime(QDate(2024, 3, 16), QTime(10, 0)),
                            [&](qint32 id) {
                                const QString file = scrivi(id);
                                fermata();
                                return file;
                            });
        if (esito.stato != mFatturaElettronica::EsitoScrittura::Scritta) {
            std::fprintf(stderr, "%s\n", qPrintable(esito.cTesto));
            return 5;
        }
        std::printf("SALVATA %d\n", idFattura);
        std::fflush(stdout);
    }
    std::printf("FATTO\n");
    std::fflush(stdout);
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
    void eliminazioneInterrotta();
    void interruzioni();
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

    // The next run takes the file away: the folder matches the register.
    const ArchivioRegistroFE::Riordino r = ArchivioRegistroFE(db, nullptr).RiordinaCartella(cartellaFE, Cf);
    QCOMPARE(r.orfani, file);
    QCOMPARE(QDir(cartellaFE).entryList(QDir::Files | QDir::Hidden), QStringList());
    db->Chiudi();
}

// A deletion killed once its row no longer names the file, before the file
// goes: the next run removes the file that the deletion marked.
void TestRegistroInterrotto::eliminazioneInterrotta()
{
    QProcess figlio;
    figlio.setProgram(QCoreApplication::applicationFilePath());
    figlio.setArguments({QStringLiteral("--azzeramento")});
    figlio.start();
    QVERIFY(figlio.waitForStarted() && figlio.waitForFinished(120000));
    const QByteArray uscita = figlio.readAllStandardOutput();
    const QString radice = valoreRiga(uscita, Radice);
    const QString azienda = valoreRiga(uscita, Cartella);
    QVERIFY2(!radice.isEmpty() && !azienda.isEmpty(), figlio.readAllStandardError().constData());
    const auto pulizia = qScopeGuard([&] { QDir(radice).removeRecursively(); });
    QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);
    const QString cartellaFE = azienda + QStringLiteral("FatturePA/");
    auto db = tg::Connessione::Apri(azienda + QStringLiteral("Velmorasti.db"));
    QCOMPARE(db->Valore(QStringLiteral("SELECT COALESCE(NomeFile, '') FROM FattureElettroniche")).toString(),
             QString());
    QVERIFY(QFile::exists(cartellaFE + QStringLiteral("IT01234567897_0000A.xml")));

    const ArchivioRegistroFE::Riordino r = ArchivioRegistroFE(db, nullptr).RiordinaCartella(cartellaFE, Cf);
    QCOMPARE(r.orfani, QStringList{QStringLiteral("IT01234567897_0000A.xml")});
    QVERIFY(r.estranei.empty());
    QCOMPARE(QDir(cartellaFE).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    db->Chiudi();
}

void TestRegistroInterrotto::interruzioni()
{
    // Eighty invoices waiting for their e-invoice: the complete case's, with
    // its prepared row, and more like it without one.
    AziendaInstallata a;
    mStruttureMDB::StrutturaCatalogoDitte();
    const QString fileCatalogo = a.cartelle.dati() + QStringLiteral("CatalogoDitte.db");
    QVERIFY(QFile::exists(fileCatalogo));
    const qint32 id = a.completa();
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile"), QString(), QStringLiteral("ID=?"),
               {id});
    a.aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("ProgressivoInvio"), QString(),
               QStringLiteral("ID=?"), {id});
    for (int n = 13; n < 92; ++n) {
        const qint32 fattura = a.documento(AziendaFE::Documento{.NumeroDocumento = n});
        a.riga(fattura, AziendaFE::Riga{.OrdineRighe = 1});
        a.riga(fattura, AziendaFE::Riga{.Importo = Currency::daUnita(50), .OrdineRighe = 2});
        a.rigaIva(fattura, AziendaFE::RigaIva{});
    }
    tg::Connessione &db = *a.db();
    const QList<qint32> fatture = InAttesa(db);
    QCOMPARE(fatture.size(), 80);
    const QString cartellaFE = a.cartellaFE();

    // Thirty-six rounds in turn: killed with the file in place and the commit
    // to come, killed before the second save (the first one whole), killed
    // at a random moment; each next run goes on from where the last one
    // stopped, and a last one saves what is left.
    QRandomGenerator caso(20240316);
    int giri = 0, salvate = 0, orfani = 0;
    bool finito = false;
    while (!finito) {
        const bool ultimo = ++giri > 36;
        const int fermo = ultimo ? -1 : giri % 3 == 1 ? 2 : giri % 3 == 2 ? 3 : 0;
        QProcess figlio;
        figlio.setProgram(QCoreApplication::applicationFilePath());
        figlio.setArguments(
            {QStringLiteral("--serie"), a.fileAzienda(), fileCatalogo, cartellaFE, QString::number(fermo)});
        figlio.start();
        QVERIFY(figlio.waitForStarted());
        QByteArray uscita;
        const QByteArray attesa = fermo > 0 ? QByteArray("FERMO") : Pronto;
        while (!uscita.contains(attesa) && !uscita.contains("FATTO") && figlio.state() == QProcess::Running) {
            figlio.waitForReadyRead(1000);
            uscita += figlio.readAllStandardOutput();
        }
        if (!ultimo && fermo == 0 && uscita.contains(Pronto))
            QTest::qSleep(int(caso.bounded(40)));
        if (!ultimo)
            figlio.kill(); // SIGKILL: no destructor, no rollback of its own
        QVERIFY(figlio.waitForFinished(120000));
        uscita += figlio.readAllStandardOutput();
        const QString giro = QStringLiteral("giro %1 (fermo %2): ").arg(giri).arg(fermo);
        QVERIFY2(uscita.contains(Pronto), qPrintable(giro + QString::fromLocal8Bit(figlio.readAllStandardError())));
        finito = uscita.contains("FATTO");
        QVERIFY2(finito || uscita.contains("FERMO") || fermo == 0,
                 qPrintable(giro + QString::fromLocal8Bit(uscita + figlio.readAllStandardError())));
        salvate += int(uscita.count("SALVATA"));

        // The next run tidies the folder first.
        const ArchivioRegistroFE::Riordino r = ArchivioRegistroFE(a.db(), nullptr).RiordinaCartella(cartellaFE, Cf);
        orfani += int(r.orfani.size());
        if (fermo == 2 && !finito)
            QVERIFY2(r.orfani.size() == 1,
                     qPrintable(giro + r.orfani.join(QLatin1Char(' ')) + QStringLiteral(" / ") +
                                QDir(cartellaFE).entryList(QDir::Files | QDir::Hidden).join(' ')));

        // Every file whole with its row, every row with its file, once each.
        QStringList righe;
        QSet<QString> progressivi;
        QSet<qint64> documenti;
        {
            tg::Cursore q(db, QStringLiteral("SELECT NomeFile, ProgressivoInvio, IDFatturaEmessa FROM "
                                             "FattureElettroniche WHERE IFNULL(NomeFile, '') <> '' ORDER BY NomeFile"));
            while (q.Avanti()) {
                righe << q.Testo(0);
                progressivi.insert(q.Testo(1));
                documenti.insert(q.Intero(2));
            }
        }
        QCOMPARE(QDir(cartellaFE).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), righe);
        QCOMPARE(progressivi.size(), righe.size());
        QCOMPARE(documenti.size(), righe.size());
        for (const QString &f : std::as_const(righe)) {
            QFile xml(cartellaFE + f);
            QVERIFY(xml.open(QIODevice::ReadOnly));
            QVERIFY2(xml.readAll().endsWith("</p:FatturaElettronica>\r\n\r\n"), qPrintable(giro + f));
        }
        // The invoices done are the first ones, without a gap, and at least those told saved.
        const QList<qint32> restano = InAttesa(db);
        QCOMPARE(restano, fatture.mid(fatture.size() - restano.size()));
        QVERIFY2(fatture.size() - restano.size() >= salvate, qPrintable(giro));
    }
    QVERIFY(InAttesa(db).isEmpty());
    QVERIFY(orfani >= 12);
}

const RaccoltaProve::Figli Figli = {
    {.opzione = "--serie",
     .valori = 4,
     .esegui = [](const QStringList &v) { return serie(v[0], v[1], v[2], v[3].toInt()); },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Finestre},
    {.opzione = "--azzeramento",
     .esegui = [](const QStringList &) { return azzeramento(); },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Finestre},
    {.opzione = "--salvataggio",
     .esegui = [](const QStringList &) { return salvataggio(); },
     .applicazione = RaccoltaProve::ApplicazioneFiglio::Finestre},
};
PROVA_MAIN_CON_FIGLI(TestRegistroInterrotto, QApplication, Figli)

} // namespace tst_registrointerrotto

#include "tst_registrointerrotto.moc"
