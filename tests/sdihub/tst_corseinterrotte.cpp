// The hub's runs killed half way (SIGKILL: no destructor, no clean-up of
// their own), at every step they take in turn: a child process runs on the
// test's hub and kills itself at its k-th step, for k = 1, 2, ... until it
// ends on its own. Each time the next run, in this process, must take over
// the lock the dead run left and finish its work: every client package
// delivered to SdI once, every supply of SdI journalled and routed once (one
// that SdI delivers again byte for byte journalled once as a repeat),
// nothing left in SdI's folders, no mark of a fetch, nothing waiting. Then a failing step of
// each direction (SdI's folder unreachable, the journal held by another
// connection): the message names the step and the cause, and the next run
// completes. Then SdI's folders, or the hub's working share, that are not
// the share (the share not mounted, the hub's mark missing, copied or
// foreign), after a run killed at each step: the run stops having done
// nothing, and once the share is back (or the user confirms the folder in
// the clients' window, which marks it) every package is delivered once,
// every supply journalled once.
#include "support/HubDiProva.h"

#include "einvoice/support/CertificatiDiProva.h"
#include "einvoice/support/FattureDiProva.h"
#include "einvoice/support/ZipDiProva.h"

#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "einvoice/mCifraFirma.h"
#include "sdihub/AcquisizioneClienti.h"
#include "sdihub/AcquisizioneSdI.h"
#include "sdihub/CartelleScambio.h"
#include "sdihub/HubSdi.h"
#include "sdihub/frmGestioneSDIAcquisizioneClienti.h"
#include "support/FinestraDiProva.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>

namespace tst_corseinterrotte {

namespace ac = AcquisizioneClienti;
namespace as = AcquisizioneSdI;
namespace cs = CartelleScambio;
namespace tg = tqGestioneTabelle;

namespace {

const QDateTime Adesso(QDate(2019, 3, 1), QTime(9, 5, 7));
const QString Alfa = QStringLiteral("01234567897");
const QString Beta = QStringLiteral("BTTLGU80A01H501X");
const QString Fornitura1 = QStringLiteral("FO.01234567890.2019060.0905.001.zip");
const QString Fornitura2 = QStringLiteral("FO.01234567890.2019060.0905.002.zip");
const QString EsitoER = QStringLiteral("ER.01234567890.2019050.1000.002.xml.run");

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry of the folder, hidden ones too.
QStringList voci(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The two directions as the window runs them: the clients' run, or SdI's
// fetch then its routing, each under its lock.
void corsaClienti()
{
    HubSdi::GuardiaBloccoFlussi blocco(HubSdi::BloccoAcquisizioneClienti);
    if (!blocco.Preso())
        throw Errore(0, HubSdi::TestoBloccoFlussi());
    (void)ac::Esegui(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub), ac::Prepara(Adesso, HubDiProva::Nodo),
                     Adesso.date());
}

// The failure of the clients' run, as its window shows it ("" when it ran through).
QString rifiutoClienti()
{
    try {
        corsaClienti();
    } catch (const Errore &e) {
        return e.Descrizione();
    }
    return QString();
}

void corsaSdI()
{
    const auto hub = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub);
    {
        HubSdi::GuardiaBloccoFlussi blocco(HubSdi::BloccoAcquisizioneSdIAzzera);
        if (!blocco.Preso())
            throw Errore(0, HubSdi::TestoBloccoFlussi());
        (void)as::Preleva(hub, as::CartellaSorgente(false), Adesso);
    }
    HubSdi::GuardiaBloccoFlussi blocco(HubSdi::BloccoAcquisizioneSdIConferma);
    if (!blocco.Preso())
        throw Errore(0, HubSdi::TestoBloccoFlussi());
    (void)as::Instrada(hub, Adesso.date(), Adesso);
}

// Child process: on the hub of the data folder radice (company folder
// azienda), the run that kills itself at its k-th step, or at its first step
// named fermo when that is no number. Says "FINE" when it ended before that
// step.
int corsaFiglio(const QString &corsa, const QString &radice, const QString &azienda, const QString &fermo)
{
    bool numero = false;
    const int k = fermo.toInt(&numero);
    qputenv("TMPDIR", (radice + QStringLiteral("tmp")).toLocal8Bit());
    Impostazioni::ReindirizzaInCartella(radice + QStringLiteral("impostazioni"));
    tg::Percorso(tg::PercorsoAzienda, azienda);
    if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("GestioneSDI"), mDittaInLinea::ConnessioneHub))
        return 2;
    Orologio::Imposta([] { return Adesso; });
    int passi = 0;
    HubSdi::ImpostaOsservatorePassi([&passi, k, numero, fermo](const QString &passo) {
        if (numero ? ++passi < k : passo != fermo)
            return;
        std::printf("PASSO %s\n", qPrintable(passo));
        std::fflush(stdout);
        std::raise(SIGKILL);
    });
    try {
        if (corsa == QLatin1String("clienti"))
            corsaClienti();
        else
            corsaSdI();
    } catch (const Errore &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Descrizione()));
        return 4;
    }
    std::printf("FINE\n");
    return 0;
}

} // namespace

class TestCorseInterrotte : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void corsaUccisa_data();
    void corsaUccisa();
    void consegnaNonRiuscita();
    void consegnaSuCartellaNonRiconosciuta_data();
    void consegnaSuCartellaNonRiconosciuta();
    void segnoPerdutoDopoConsegna_data();
    void segnoPerdutoDopoConsegna();
    void prelievoSuCartellaNonRiconosciuta_data();
    void prelievoSuCartellaNonRiconosciuta();
    void diarioOccupato();

private:
    // A fresh hub with the work of one direction waiting.
    void prepara(const QString &corsa)
    {
        m_h.reset();
        m_h = std::make_unique<HubDiProva>();
        QVERIFY2(m_h->creaCertificati(), qPrintable(m_h->certificati()->Errore()));
        Orologio::Imposta([] { return Adesso; });
        if (corsa == QLatin1String("clienti")) {
            const qint32 d = m_h->delega(Alfa, Alfa, QStringLiteral("Alfa"));
            m_h->flusso(d, {{"DataDelega", QDate(2019, 1, 1)},
                            {"PathCartella", "C001"},
                            {"TipoFlussoMittente", 1},
                            {"TipoFlussoDestinatario", 2}});
            m_h->pacchettoCliente(QStringLiteral("IT01234567897_00001.ZIP"), {fattura("IT01234567897_A1.xml")});
            m_h->pacchettoCliente(QStringLiteral("IT01234567897_00002.ZIP_TEST"),
                                  {fattura("IT01234567897_T1.xml"), fattura("IT01234567897_T2.xml")});
        } else {
            m_h->delega(Beta, QStringLiteral("09876543210"), QStringLiteral("Beta"));
            fornituraSdI(Fornitura1, QStringLiteral("IT01234567897_A0001.xml"));
            if (corsa == QLatin1String("ripetuta")) {
                // The first supply fetched and routed; SdI then delivers it again, byte for byte.
                const QString ricevuto = sorgente() + Fornitura1 + QStringLiteral(".p7m.enc");
                const QByteArray consegnato = leggi(ricevuto);
                corsaSdI();
                QFile f(ricevuto);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(consegnato);
            }
            fornituraSdI(Fornitura2, QStringLiteral("IT01234567897_A0002.xml"));
            QFile f(sorgente() + EsitoER);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<EsitoFile><Esito>ER01</Esito></EsitoFile>");
        }
    }
    static ZipDiProva::Voce fattura(const QString &nome)
    {
        FattureDiProva::Fattura f;
        f.numero = nome.right(6).left(2);
        f.partitaIvaCedente = Alfa;
        f.partitaIvaCessionario = QStringLiteral("09876543210");
        return ZipDiProva::File(nome, FattureDiProva::Byte(f));
    }
    // A supply as SdI leaves it: zipped, signed, encrypted to the hub.
    void fornituraSdI(const QString &nomeZip, const QString &fileFattura)
    {
        QTemporaryDir t;
        const QString c = t.path() + QLatin1Char('/');
        ZipDiProva::Scrivi(c + nomeZip, {fattura(fileFattura)});
        QVERIFY2(m_h->certificati()->FirmaP7m(c + nomeZip, c + nomeZip + ".p7m"),
                 qPrintable(m_h->certificati()->Errore()));
        QVERIFY2(mCifraFirma::CifraFile(nomeZip + ".p7m", c, true).riuscito, qPrintable(mCifraFirma::UltimoErrore()));
        QVERIFY(QFile::copy(c + nomeZip + ".p7m.enc", sorgente() + nomeZip + ".p7m.enc"));
    }
    QString sorgente() const { return m_h->radiceScambio() + QStringLiteral("DatiDaSdI/"); }
    QString locale(const QString &cartella) const { return m_h->radiceSdiLocale() + cartella + QLatin1Char('/'); }

    // The run killed at its k-th step, or at its step of that name (false: it ended first).
    bool uccidi(const QString &corsa, int k, QByteArray &passo) { return uccidi(corsa, QString::number(k), passo); }
    bool uccidi(const QString &corsa, const QString &fermo, QByteArray &passo)
    {
        QProcess figlio;
        figlio.setProgram(QCoreApplication::applicationFilePath());
        figlio.setArguments({QStringLiteral("--corsa"), corsa, m_h->cartelle.radice(),
                             m_h->cartelle.azienda(HubDiProva::Codice), fermo});
        figlio.start();
        if (!figlio.waitForStarted() || !figlio.waitForFinished(120000))
            qFatal("processo figlio non concluso");
        const QByteArray uscita = figlio.readAllStandardOutput();
        if (figlio.exitStatus() == QProcess::NormalExit) {
            if (figlio.exitCode() != 0 || !uscita.contains("FINE"))
                qFatal("processo figlio: %s", figlio.readAllStandardError().constData());
            return false;
        }
        passo = uscita.trimmed();
        return true;
    }

    // What every run leaves once done: each package delivered once.
    void verificaClienti()
    {
        QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 2);
        QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDIDettagli"), 2);
        QCOMPARE(
            m_h->valoreHub("SELECT count(*) FROM DiarioFlussiWeb WHERE TrattatoVersoSDI = 1 AND FirmatoCifrato = 1")
                .toInt(),
            2);
        for (const auto &[cartella, pacchetto] :
             {std::pair{QStringLiteral("DatiVersoSdI/"), QStringLiteral("IT01234567897_00001.ZIP")},
              std::pair{QStringLiteral("DatiVersoSdITest/"), QStringLiteral("IT01234567897_00002.ZIP_TEST")}}) {
            const QString zip =
                m_h->valoreHub("SELECT NomeFileSDIWeb FROM DiarioFlussiWeb WHERE NomeFileClienteWeb = ?", {pacchetto})
                    .toString();
            // SdI's folder holds it under its name, as signed and encrypted, and nothing else but the hub's mark.
            QCOMPARE(voci(m_h->radiceScambio() + cartella), (QStringList{cs::FileSegno, zip}));
            QCOMPARE(leggi(m_h->radiceScambio() + cartella + zip),
                     leggi(locale("DatiVersoSdI") + zip + QStringLiteral(".p7m.enc")));
            QCOMPARE(m_h->valoreHub("SELECT count(*) FROM DiarioFlussiGestioneSDI s JOIN "
                                    "DiarioFlussiGestioneSDIDettagli d ON d.IDDiarioFlussiGestioneSDI = s.ID "
                                    "WHERE s.NomeFileSDI = ? AND d.NomeFileCliente = ?",
                                    {zip, pacchetto})
                         .toInt(),
                     1);
        }
        QCOMPARE(voci(locale("TempDatiDaClienti")), QStringList());
    }

    // ... each supply of SdI journalled and routed once, a repeat journalled once as such.
    void verificaSdI(bool ripetuta)
    {
        // Nothing left in SdI's folder but the hub's mark.
        QCOMPARE(voci(sorgente()), QStringList{cs::FileSegno});
        QCOMPARE(m_h->valoreHub("SELECT group_concat(NomeFileSDI || '|' || ifnull(EsitoFlusso, '') || '|' || "
                                "TrattatoVersoCliente, ',') FROM (SELECT * FROM DiarioFlussiGestioneSDI ORDER BY ID)")
                     .toString(),
                 Fornitura1 + "||1," + (ripetuta ? Fornitura1 + "|RIPET|1," : QString()) + Fornitura2 + "||1");
        const QStringList zip{Beta + ".001.2019060.0905.001.zip", Beta + ".001.2019060.0905.002.zip"};
        QCOMPARE(m_h->valoreHub("SELECT group_concat(NomeFileClienteWeb, ',') FROM (SELECT * FROM DiarioFlussiWeb "
                                "ORDER BY NomeFileClienteWeb)")
                     .toString(),
                 zip.join(','));
        QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDIDettagli"), 2);
        QCOMPARE(voci(locale("TempDatiVersoClienti")), zip);
        QCOMPARE(voci(locale("DatiDaSdI.ER")), QStringList{EsitoER});
        QCOMPARE(voci(as::CartellaPrelievoInCorso() + QStringLiteral("DatiDaSdI")), QStringList());
        QCOMPARE(as::Riepilogo(m_h->hub()),
                 QStringLiteral("Nessun File FO da elaborare!<BR>\r\nNessun File Esiti EO o ER da elaborare!<BR>\r\n"));
    }

    std::unique_ptr<HubDiProva> m_h;
};

void TestCorseInterrotte::cleanup()
{
    Orologio::Imposta({});
    m_h.reset();
}

void TestCorseInterrotte::corsaUccisa_data()
{
    QTest::addColumn<QString>("corsa");
    QTest::newRow("pacchetti dei clienti verso SDI") << "clienti";
    QTest::newRow("forniture di SDI verso i clienti") << "sdi";
    QTest::newRow("forniture di SDI, una ripetuta byte per byte") << "ripetuta";
}

void TestCorseInterrotte::corsaUccisa()
{
    QFETCH(QString, corsa);
    const auto verifica = [&] {
        corsa == QLatin1String("clienti") ? verificaClienti() : verificaSdI(corsa == QLatin1String("ripetuta"));
    };
    int uccise = 0;
    for (int k = 1;; ++k) {
        prepara(corsa);
        QByteArray passo;
        if (!uccidi(corsa, k, passo)) {
            // Not killed: the run did everything itself.
            verifica();
            QVERIFY(!HubSdi::VerificaBloccoFlussi());
            break;
        }
        ++uccise;
        qInfo("%s", passo.constData());
        // The dead run's lock is left, and taken over by the next run.
        QVERIFY2(QFileInfo::exists(HubSdi::FileBlocco()), passo.constData());
        QVERIFY2(!HubSdi::VerificaBloccoFlussi(), passo.constData());
        try {
            corsa == QLatin1String("clienti") ? corsaClienti() : corsaSdI();
        } catch (const Errore &e) {
            QFAIL(qPrintable(QString::fromUtf8(passo) + QStringLiteral(": ") + e.Descrizione()));
        }
        QVERIFY2(!QFileInfo::exists(HubSdi::FileBlocco()), passo.constData());
        verifica();
        if (QTest::currentTestFailed())
            qWarning("ucciso a %s", passo.constData());
        QVERIFY(!QTest::currentTestFailed());
    }
    QVERIFY(uccise >= 8);
}

void TestCorseInterrotte::consegnaNonRiuscita()
{
    prepara(QStringLiteral("clienti"));
    // SdI's folder cannot be reached when the first supply is to be delivered.
    const QString scambio = m_h->radiceScambio() + QStringLiteral("DatiVersoSdI");
    QVERIFY(QDir(scambio).removeRecursively());
    QCOMPARE(rifiutoClienti(),
             QStringLiteral("Pacchetto IT01234567897_00001.ZIP: la consegna a SDI non riuscita.\r\nLa cartella "
                            "%1/ non è raggiungibile.")
                 .arg(scambio));
    // Nothing journalled or marked, the package waits, the lock is free.
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 0);
    QCOMPARE(m_h->valoreHub("SELECT sum(TrattatoVersoSDI + FirmatoCifrato) FROM DiarioFlussiWeb").toInt(), 0);
    QVERIFY(QFile::exists(locale("TempDatiDaClienti") + "IT01234567897_00001.ZIP"));
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    // Reachable again: the next run delivers both, once.
    QVERIFY(QDir().mkpath(scambio));
    corsaClienti();
    verificaClienti();
}

void TestCorseInterrotte::consegnaSuCartellaNonRiconosciuta_data()
{
    QTest::addColumn<QString>("passo");    // where the run of a new package is killed ("" it is not run)
    QTest::addColumn<int>("ruolo");        // the folder that is not the share: DatiVersoSdI, or the working share
    QTest::addColumn<QString>("cartella"); // what stands there: "vuota" (the share not mounted), "senza segno",
                                           // "segno copiato" (the test folder's), "segno altrui" (another hub's),
                                           // "segno precedente" (an earlier version's)
    const int verso = int(cs::Ruolo::VersoSdI);
    const int lavoro = int(cs::Ruolo::Lavoro);
    QTest::newRow("nuovo pacchetto, condivisione non collegata") << "" << verso << "vuota";
    for (const char *passo : {"estratto", "copiati in XMLDaClienti", "compressa", "copiata nello storico",
                              "firmata e cifrata", "depositata", "registrata", "consegnata"})
        QTest::addRow("uccisa a %s, condivisione non collegata", passo) << passo << verso << "vuota";
    QTest::newRow("uccisa a registrata, segno copiato dalla cartella di prova")
        << "registrata" << verso << "segno copiato";
    QTest::newRow("uccisa a registrata, segno di un altro archivio dei flussi")
        << "registrata" << verso << "segno altrui";
    QTest::newRow("nuovo pacchetto, segno di una versione precedente") << "" << verso << "segno precedente";
    QTest::newRow("uccisa a depositata, segno cancellato") << "depositata" << verso << "senza segno";
    QTest::newRow("nuovo pacchetto, condivisione di lavoro non collegata") << "" << lavoro << "vuota";
    for (const char *passo : {"estratto", "depositata", "registrata", "consegnata"})
        QTest::addRow("uccisa a %s, condivisione di lavoro non collegata", passo) << passo << lavoro << "vuota";
    QTest::newRow("uccisa a consegnata, segno della condivisione di lavoro cancellato")
        << "consegnata" << lavoro << "senza segno";
    QTest::newRow("uccisa a registrata, segno della condivisione di lavoro copiato dalla cartella di prova")
        << "registrata" << lavoro << "segno copiato";
}

// After a delivery to the share, a new package arrives and a run is killed at
// a step (or not run): then SdI's folder, or the working share that holds the
// packages, is not the share. The next run stops having delivered, marked,
// removed and journalled nothing, and says what it found; once the share is
// back (or the folder confirmed, which marks it) every package is delivered
// once and leaves the working share, never marked delivered before.
void TestCorseInterrotte::consegnaSuCartellaNonRiconosciuta()
{
    QFETCH(QString, passo);
    QFETCH(int, ruolo);
    QFETCH(QString, cartella);
    const auto r = cs::Ruolo(ruolo);
    prepara(QStringLiteral("clienti"));
    corsaClienti();
    verificaClienti();
    const QString nuovo = QStringLiteral("IT01234567897_00003.ZIP");
    m_h->pacchettoCliente(nuovo, {fattura("IT01234567897_A3.xml")});
    if (!passo.isEmpty()) {
        QByteArray ucciso;
        QVERIFY(uccidi(QStringLiteral("clienti"), passo, ucciso));
        QCOMPARE(ucciso, "PASSO " + passo.toUtf8());
    }
    const QString scambio = m_h->radiceScambio() + QStringLiteral("DatiVersoSdI/");
    const QString condivisa = cs::Cartella(r);
    const QString aParte = condivisa.chopped(1) + QStringLiteral(".collegata");
    const QString segno = condivisa + cs::FileSegno;
    // The packages waiting, where the working share is.
    const QString attesa = r == cs::Ruolo::Lavoro && cartella == QLatin1String("vuota")
                               ? aParte + QStringLiteral("/TempDatiDaClienti/")
                               : locale("TempDatiDaClienti");
    cs::Stato stato = cs::Stato::SegnoEstraneo;
    if (cartella == QLatin1String("vuota")) {
        QVERIFY(QDir().rename(condivisa, aParte));
        QVERIFY(QDir().mkpath(condivisa));
        stato = cs::Stato::SenzaSegno;
    } else if (cartella == QLatin1String("senza segno")) {
        QVERIFY(QFile::remove(segno));
        stato = cs::Stato::SenzaSegno;
    } else if (cartella == QLatin1String("segno copiato")) {
        QVERIFY(QFile::remove(segno));
        QVERIFY(QFile::copy(m_h->radiceScambio() + QStringLiteral("DatiVersoSdITest/") + cs::FileSegno, segno));
    } else {
        QFile f(segno);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (cartella == QLatin1String("segno altrui"))
            f.write("Cartella di scambio con SDI dell'intermediario: non eliminare questo file.\r\n"
                    "Cartella: DatiVersoSdI\r\nIdentificativo: " +
                    QByteArray(64, 'f') + "\r\n");
        else
            f.write("Cartella di scambio con SDI dell'intermediario: non eliminare questo file.\r\n");
    }

    // Stopped, nothing done: the journal, SdI's folder, the mark's place and the package as they were.
    const auto istantanea = [&] {
        return QStringList{m_h->valoreHub("SELECT count(*) || '/' || sum(TrattatoVersoSDI) || '/' || "
                                          "sum(FirmatoCifrato) FROM DiarioFlussiWeb")
                               .toString(),
                           QString::number(m_h->righeHub("DiarioFlussiGestioneSDI")),
                           QString::number(m_h->righeHub("DiarioFlussiGestioneSDIDettagli")),
                           voci(scambio).join(','),
                           QString::fromLatin1(leggi(segno).toHex()),
                           voci(attesa).join(','),
                           voci(condivisa).join(',')};
    };
    const QStringList prima = istantanea();
    QCOMPARE(rifiutoClienti(), cs::TestoNonRiconosciuta(r, stato));
    QCOMPARE(istantanea(), prima);
    QVERIFY(voci(attesa).contains(nuovo));
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    // Nothing written where the share should be.
    if (cartella == QLatin1String("vuota"))
        QCOMPARE(QDir(condivisa).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());

    // The way on: the share mounted again, or the folder confirmed as the share.
    if (cartella == QLatin1String("vuota")) {
        QVERIFY(QDir(condivisa).removeRecursively());
        QVERIFY(QDir().rename(aParte, condivisa));
    } else {
        cs::Segna(m_h->hub(), r);
    }
    corsaClienti();
    // Each of the three delivered once.
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 3);
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDIDettagli"), 3);
    QCOMPARE(m_h->valoreHub("SELECT count(*) FROM DiarioFlussiWeb WHERE TrattatoVersoSDI = 1 AND FirmatoCifrato = 1")
                 .toInt(),
             3);
    const QString zip =
        m_h->valoreHub("SELECT NomeFileSDIWeb FROM DiarioFlussiWeb WHERE NomeFileClienteWeb = ?", {nuovo}).toString();
    QCOMPARE(leggi(scambio + zip), leggi(locale("DatiVersoSdI") + zip + QStringLiteral(".p7m.enc")));
    QCOMPARE(voci(scambio).size(), 3); // the mark and the two supplies
    // Every package delivered has left the working share.
    QCOMPARE(voci(locale("TempDatiDaClienti")), QStringList());
    QCOMPARE(cs::Verifica(m_h->hub(), cs::Ruolo::VersoSdI), cs::Stato::Riconosciuta);
    QCOMPARE(cs::Verifica(m_h->hub(), cs::Ruolo::Lavoro), cs::Stato::Riconosciuta);
}

void TestCorseInterrotte::segnoPerdutoDopoConsegna_data()
{
    QTest::addColumn<int>("ruolo");    // the folder whose mark is deleted: DatiVersoSdI, or the working share
    QTest::addColumn<int>("risposta"); // the answer to the window's question
    const int verso = int(cs::Ruolo::VersoSdI);
    const int lavoro = int(cs::Ruolo::Lavoro);
    QTest::newRow("confermata") << verso << int(tqSistema::vbYes);
    QTest::newRow("non confermata") << verso << int(tqSistema::vbNo);
    QTest::newRow("condivisione di lavoro confermata") << lavoro << int(tqSistema::vbYes);
    QTest::newRow("condivisione di lavoro non confermata") << lavoro << int(tqSistema::vbNo);
}

// A run killed once its supply took its name in SdI's folder; SdI takes the
// supply; then the hub's mark of SdI's folder, or of the working share, is
// deleted. The clients' window says why the run stopped and asks whether the
// folder is the share: yes writes the mark and the run goes on, delivering
// the packages waiting; the supply SdI took is marked delivered only once
// SdI's outcome of it is booked.
void TestCorseInterrotte::segnoPerdutoDopoConsegna()
{
    QFETCH(int, ruolo);
    QFETCH(int, risposta);
    const auto r = cs::Ruolo(ruolo);
    prepara(QStringLiteral("clienti"));
    corsaClienti();
    const QString terzo = QStringLiteral("IT01234567897_00003.ZIP");
    const QString quarto = QStringLiteral("IT01234567897_00004.ZIP");
    m_h->pacchettoCliente(terzo, {fattura("IT01234567897_A3.xml")});
    QByteArray ucciso;
    QVERIFY(uccidi(QStringLiteral("clienti"), QStringLiteral("consegnata"), ucciso));
    const QString scambio = m_h->radiceScambio() + QStringLiteral("DatiVersoSdI/");
    const QString zip =
        m_h->valoreHub("SELECT NomeFileSDIWeb FROM DiarioFlussiWeb WHERE NomeFileClienteWeb = ?", {terzo}).toString();
    QVERIFY(QFile::remove(scambio + zip)); // SdI took it
    QVERIFY(QFile::remove(cs::Cartella(r) + cs::FileSegno));
    m_h->pacchettoCliente(quarto, {fattura("IT01234567897_A4.xml")});

    m_h->copiaPagine({QStringLiteral("mnuGestioneSDIAcquisizioneClienti.HTM")});
    FinestraDiProva<frmGestioneSDIAcquisizioneClienti> f(&m_h->messaggi);
    f.apri();
    m_h->messaggi.rispondi({tqSistema::vbOK, quint8(risposta)});
    f.ok();
    // The stop said, with the way on, then the question.
    QCOMPARE(m_h->messaggi.testi(),
             (QStringList{cs::TestoNonRiconosciuta(r, cs::Stato::SenzaSegno), cs::DomandaConferma(r)}));
    QVERIFY2(m_h->messaggi.testi().first().contains(QStringLiteral("\"Acquisizione Flussi Clienti\"")),
             qPrintable(m_h->messaggi.testi().first()));
    QCOMPARE(m_h->messaggi.ultima().stile,
             int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    const auto consegnato = [&](const QString &pacchetto) {
        return m_h->valoreHub("SELECT FirmatoCifrato FROM DiarioFlussiWeb WHERE NomeFileClienteWeb = ?", {pacchetto})
                   .toInt() == 1;
    };
    if (risposta != tqSistema::vbYes) {
        // Nothing done, nothing marked.
        QVERIFY(!QFileInfo::exists(cs::Cartella(r) + cs::FileSegno));
        QVERIFY(!consegnato(terzo));
        QCOMPARE(m_h->valoreHub("SELECT TrattatoVersoSDI FROM DiarioFlussiWeb WHERE NomeFileClienteWeb = ?", {quarto})
                     .toInt(),
                 0);
        return;
    }
    // Marked again; the fourth delivered; the third waits for SdI's word.
    QCOMPARE(cs::Verifica(m_h->hub(), r), cs::Stato::Riconosciuta);
    QVERIFY(consegnato(quarto));
    QVERIFY(!consegnato(terzo));
    QVERIFY(QFile::exists(locale("TempDatiDaClienti") + terzo));
    const QString pagina = QString::fromUtf8(leggi(frmGestioneSDIAcquisizioneClienti::FilePagina()));
    QVERIFY2(pagina.contains(QStringLiteral("consegnate quando arriverà l'esito di SDI:<BR>\r\n") + zip),
             qPrintable(pagina));
    // SdI's outcome booked: the next run marks it delivered, once.
    m_h->hub()->Esegui(QStringLiteral("UPDATE DiarioFlussiGestioneSDI SET EsitoFlusso = 'ET01' WHERE NomeFileSDI = ?"),
                       {zip});
    f.ok();
    QVERIFY(consegnato(terzo));
    QVERIFY(!QFile::exists(locale("TempDatiDaClienti") + terzo));
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 4);
}

void TestCorseInterrotte::prelievoSuCartellaNonRiconosciuta_data()
{
    QTest::addColumn<int>("ruolo");        // the folder that is not the share: DatiDaSdI, or the working share
    QTest::addColumn<QString>("cartella"); // what stands there (as consegnaSuCartellaNonRiconosciuta)
    const int da = int(cs::Ruolo::DaSdI);
    const int lavoro = int(cs::Ruolo::Lavoro);
    QTest::newRow("condivisione non collegata") << da << "vuota";
    QTest::newRow("segno cancellato") << da << "senza segno";
    QTest::newRow("segno copiato dalla cartella delle consegne") << da << "segno copiato";
    QTest::newRow("condivisione di lavoro non collegata") << lavoro << "vuota";
    QTest::newRow("condivisione di lavoro assente") << lavoro << "assente";
    QTest::newRow("segno della condivisione di lavoro cancellato") << lavoro << "senza segno";
    QTest::newRow("segno della condivisione di lavoro copiato dalla cartella delle consegne")
        << lavoro << "segno copiato";
}

// A fetch killed once it journalled the first supply, still in SdI's folder;
// then SdI's folder, or the working share that holds the marks of the fetch
// under way, is not the share. The next fetch changes nothing (the marks of
// the fetch under way stay, nothing is journalled, nothing is written where
// the share should be); once the share is back, or confirmed, the supply is
// taken away, journalled once, never as SdI's repeat.
void TestCorseInterrotte::prelievoSuCartellaNonRiconosciuta()
{
    QFETCH(int, ruolo);
    QFETCH(QString, cartella);
    const auto r = cs::Ruolo(ruolo);
    prepara(QStringLiteral("sdi"));
    QByteArray ucciso;
    QVERIFY(uccidi(QStringLiteral("sdi"), QStringLiteral("registrata"), ucciso));
    const QString sorgente_ = sorgente();
    const QString condivisa = cs::Cartella(r);
    const QString aParte = condivisa.chopped(1) + QStringLiteral(".collegata");
    const QString segno = condivisa + cs::FileSegno;
    const QString segni = as::CartellaPrelievoInCorso() + QStringLiteral("DatiDaSdI");
    const QStringList segniPrima = voci(segni);
    QCOMPARE(segniPrima.size(), 1);
    cs::Stato stato = cs::Stato::SenzaSegno;
    if (cartella == QLatin1String("vuota")) {
        QVERIFY(QDir().rename(condivisa, aParte));
        QVERIFY(QDir().mkpath(condivisa));
    } else if (cartella == QLatin1String("assente")) {
        QVERIFY(QDir().rename(condivisa, aParte));
        stato = cs::Stato::Assente;
    } else if (cartella == QLatin1String("senza segno")) {
        QVERIFY(QFile::remove(segno));
    } else {
        // A delivery marks the folder of the supplies towards SdI.
        QVERIFY(QDir().mkpath(m_h->radiceScambio() + QStringLiteral("DatiVersoSdI")));
        cs::Segna(m_h->hub(), cs::Ruolo::VersoSdI);
        QVERIFY(QFile::remove(segno));
        QVERIFY(QFile::copy(m_h->radiceScambio() + QStringLiteral("DatiVersoSdI/") + cs::FileSegno, segno));
        stato = cs::Stato::SegnoEstraneo;
    }
    const QStringList sorgentePrima = voci(sorgente_);
    try {
        corsaSdI();
        QFAIL("eseguita");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), cs::ErroreNonRiconosciuta);
        QCOMPARE(e.Descrizione(), cs::TestoNonRiconosciuta(r, stato));
    }
    QCOMPARE(voci(sorgente_), sorgentePrima);
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 1);
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    // Nothing written where the share should be.
    if (cartella == QLatin1String("vuota"))
        QCOMPARE(QDir(condivisa).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    if (cartella == QLatin1String("assente"))
        QVERIFY(!QFileInfo::exists(condivisa));

    if (cartella == QLatin1String("vuota") || cartella == QLatin1String("assente")) {
        QVERIFY(QDir(condivisa).removeRecursively());
        QVERIFY(QDir().rename(aParte, condivisa));
    } else {
        cs::Segna(m_h->hub(), r);
    }
    // No mark of the fetch under way was removed.
    QCOMPARE(voci(segni), segniPrima);
    corsaSdI();
    verificaSdI(false);
}

void TestCorseInterrotte::diarioOccupato()
{
    prepara(QStringLiteral("sdi"));
    // A hub in service: SdI's folder and the working share bear its marks.
    cs::Segna(m_h->hub(), cs::Ruolo::DaSdI);
    cs::Segna(m_h->hub(), cs::Ruolo::Lavoro);
    // Another PC holds the journal past the hub's (short) wait.
    sqlite3_busy_timeout(m_h->hub()->Handle(), 200);
    auto altro = m_h->altroPcHub();
    altro->Esegui(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        corsaSdI();
        QFAIL("eseguita");
    } catch (const Errore &e) {
        QVERIFY2(e.Descrizione().startsWith("File " + Fornitura1 +
                                            ".p7m.enc: la registrazione nel diario non riuscita.\r\n") &&
                     e.Descrizione().size() > 80,
                 qPrintable(e.Descrizione()));
    }
    // The supply is still in SdI's folder, with no row; the lock is free.
    altro->Esegui(QStringLiteral("ROLLBACK"));
    QVERIFY(QFile::exists(sorgente() + Fornitura1 + ".p7m.enc"));
    QCOMPARE(m_h->righeHub("DiarioFlussiGestioneSDI"), 0);
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    // The next fetch journals it, and the routing sends it to its client, once.
    corsaSdI();
    verificaSdI(false);
}

const RaccoltaProve::Figli Figli = {
    {.opzione = "--corsa",
     .valori = 4,
     .esegui = [](const QStringList &v) { return corsaFiglio(v[0], v[1], v[2], v[3]); }},
};
PROVA_MAIN_CON_FIGLI(TestCorseInterrotte, QApplication, Figli)

} // namespace tst_corseinterrotte

#include "tst_corseinterrotte.moc"
