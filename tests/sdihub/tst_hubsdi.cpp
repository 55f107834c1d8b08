// What the hub's parts share: the month of a journal row, the package names,
// the working folders under the roots of the settings, the settings card's
// rules, the lock file FlussiWeb.flag and its guard (also when several runs
// start at once, and three runs race for one stale lock round after round;
// another PC's lock aged by this PC's clock, late or ahead), the archived
// month emptied at company opening, the hub's
// commands refused, opening nothing, for a company without the hub.
#include "support/HubDiProva.h"

#include "common/BloccoOccupato.h"
#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "sdihub/HubSdi.h"
#include "sdihub/RegistraHubSdi.h"
#include "sdihub/frmImpostazioniHubSdi.h"
#include "shell/Dispatcher.h"
#include "shell/RegistroFinestre.h"
#include "support/GaraBlocchi.h"
#include "support/RaccoltaProve.h"

#include <QHostInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tst_hubsdi {

namespace {

// Child: a hub run on the company folder azienda that, at each line read,
// takes the lock as every run does.
int contendi(const QString &azienda, const QString &registro)
{
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda, azienda);
    return GaraBlocchi::Contendi(registro, [](const std::function<bool()> &tenuto) {
        HubSdi::GuardiaBloccoFlussi blocco(HubSdi::BloccoAcquisizioneClienti);
        return !blocco.Preso() || tenuto();
    });
}

} // namespace

class TestHubSdi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void meseRiga_data();
    void meseRiga();
    void nomiPacchetto_data();
    void nomiPacchetto();
    void cartelle();
    void cartelleSenzaRadici();
    void testiServer();
    void nodo_data();
    void nodo();
    void schedaImpostazioni();
    void blocco();
    void bloccoEsistenteIntatto();
    void guardia();
    void bloccoConteso();
    void bloccoContesoDaTre();
    void bloccoAbbandonato_data();
    void bloccoAbbandonato();
    void bloccoAltroPc_data();
    void bloccoAltroPc();
    void archivioAzzeratoAllApertura();
    void comandiSenzaHub_data();
    void comandiSenzaHub();

private:
    QString leggiBlocco() const
    {
        QFile f(HubSdi::FileBlocco());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<assente>");
    }
    // A lock written as a hub run writes it: the run, the PC, the process,
    // the time, the program and (but as an earlier version wrote it) what
    // tells the process apart.
    static void scriviBlocco(const QString &host, qint64 pid, const QDateTime &scritto,
                             const QString &identita = QString())
    {
        QFile f(HubSdi::FileBlocco());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Acquisizione SDI - Conferma\r\n%1\r\n%2\r\n%3\r\nVelmorasti\r\n")
                    .arg(host)
                    .arg(pid)
                    .arg(scritto.toUTC().toString(Qt::ISODate))
                    .toUtf8());
        if (!identita.isEmpty())
            f.write(identita.toUtf8() + "\r\n");
    }
    std::unique_ptr<HubDiProva> m_h;
};

void TestHubSdi::init()
{
    m_h = std::make_unique<HubDiProva>();
}

void TestHubSdi::cleanup()
{
    m_h.reset();
}

void TestHubSdi::meseRiga_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("mese"); // "-" none
    QTest::newRow("fornitura verso SdI") << "FI.01234567890.2020366.0905.001.zip"
                                         << "2020366";
    QTest::newRow("fornitura da SdI") << "FO.01234567890.2019060.1200.004.zip"
                                      << "2019060";
    QTest::newRow("esito") << "EO.01234567890.2024001.0000.001.xml"
                           << "2024001";
    QTest::newRow("vuoto: pacchetto non ancora in una fornitura") << ""
                                                                  << "-";
    QTest::newRow("troppo corto") << "FI.01234567890.202"
                                  << "-";
}

void TestHubSdi::meseRiga()
{
    QFETCH(QString, nome);
    QFETCH(QString, mese);
    const std::optional<QString> m = HubSdi::MeseRiga(nome);
    QCOMPARE(m.value_or(QStringLiteral("-")), mese);
}

void TestHubSdi::nomiPacchetto_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("identificativo");
    QTest::addColumn<bool>("prova");
    QTest::newRow("pacchetto") << "IT01234567890_00001.ZIP"
                               << "01234567890" << false;
    QTest::newRow("di prova") << "IT01234567890_00002.ZIP_TEST"
                              << "01234567890" << true;
    QTest::newRow("codice fiscale di persona") << "ITRSSMRA80A01H501U_7.ZIP"
                                               << "RSSMRA80A01H501U" << false;
    QTest::newRow("_test minuscolo non è di prova") << "IT01234567890_00003.ZIP_test"
                                                    << "01234567890" << false;
    QTest::newRow("senza _") << "IT01234567890.ZIP"
                             << "" << false;
}

void TestHubSdi::nomiPacchetto()
{
    QFETCH(QString, nome);
    QFETCH(QString, identificativo);
    QFETCH(bool, prova);
    QCOMPARE(HubSdi::IdentificativoPacchetto(nome), identificativo);
    QCOMPARE(HubSdi::PacchettoDiTest(nome), prova);
}

void TestHubSdi::cartelle()
{
    const QString l = m_h->radiceSdiLocale();
    const QString s = m_h->radiceScambio();
    const QList<std::pair<QString, QString>> attese = {
        {HubSdi::TempDatiDaClienti(), l + "TempDatiDaClienti/"},
        {HubSdi::StoricoDatiDaClienti(), l + "StoricoDatiDaClienti/"},
        {HubSdi::XMLDaClienti(), l + "XMLDaClienti/"},
        {HubSdi::DatiVersoSdILocale(), l + "DatiVersoSdI/"},
        {HubSdi::StoricoDatiVersoSdI(), l + "StoricoDatiVersoSdI/"},
        {HubSdi::EsitiFlussi(), l + "EsitiFlussi/"},
        {HubSdi::StoricoDatiDaSdI(), l + "StoricoDatiDaSdI/"},
        {HubSdi::TempDatiDaSdI(), l + "TempDatiDaSdI/"},
        {HubSdi::StoricoDatiDaSdIZip(), l + "StoricoDatiDaSdI.zip/"},
        {HubSdi::DatiDaSdIER(), l + "DatiDaSdI.ER/"},
        {HubSdi::FileFOXml(), l + "FileFOXml/"},
        {HubSdi::TempDatiVersoClienti(), l + "TempDatiVersoClienti/"},
        {HubSdi::StoricoDatiVersoClienti(), l + "StoricoDatiVersoClienti/"},
        {HubSdi::FEDaInviare(), l + "FEDaInviare/"},
        {HubSdi::CartellaCerts(), l + "CERTS/"},
        {HubSdi::DatiVersoSdI(), s + "DatiVersoSdI/"},
        {HubSdi::DatiVersoSdITest(), s + "DatiVersoSdITest/"},
        {HubSdi::DatiDaSdI(), s + "DatiDaSdI/"},
        {HubSdi::DatiDaSdITest(), s + "DatiDaSdITest/"},
        {HubSdi::ArchivioSdI(), s + "Tespola/ArchivioSdI/"},
        {HubSdi::ElenchiDaInviare(), m_h->cartellaDeleghe() + "ElenchiDaInviare/"},
        {HubSdi::ElenchiStorico(), m_h->cartellaDeleghe() + "ElenchiStorico/"},
    };
    for (const auto &[data, attesa] : attese) {
        QCOMPARE(data, attesa);
        // Every one is a folder the fixture made, as the hub's share has them.
        QVERIFY2(QFileInfo(data).isDir(), qPrintable(data));
    }
    // FESDI lies in the program's private temporary folder, made when asked for.
    const QString fesdi = HubSdi::CartellaFESDI();
    QCOMPARE(fesdi, tqVersioni::CartellaTemp() + QStringLiteral("FESDI/"));
    QVERIFY(QFileInfo(fesdi).isDir());
    // A root written without its closing separator is joined as one with it.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, HubSdi::ImpostazioneRadiceSdiLocale, l.chopped(1));
    QCOMPARE(HubSdi::XMLDaClienti(), l + "XMLDaClienti/");
}

void TestHubSdi::cartelleSenzaRadici()
{
    // No defaults: a folder whose root is not set is empty, never a folder of its own.
    for (const QString &nome :
         {HubSdi::ImpostazioneRadiceSdiLocale, HubSdi::ImpostazioneRadiceScambio, HubSdi::ImpostazioneCartellaDeleghe})
        Impostazioni::Elimina(Impostazioni::ChiaveProgramma, nome);
    for (const QString &c : {HubSdi::TempDatiDaClienti(), HubSdi::CartellaCerts(), HubSdi::DatiVersoSdI(),
                             HubSdi::ArchivioSdI(), HubSdi::ElenchiDaInviare()})
        QCOMPARE(c, QString());
}

void TestHubSdi::testiServer()
{
    QCOMPARE(HubSdi::TestoAccedereA(HubSdi::HostScambioSdI()), QStringLiteral("Accedere a SCAMBIOSDI"));
    QCOMPARE(HubSdi::NomeServer(HubSdi::HostSdiLocale()), QStringLiteral("\\\\SERVERHUB"));
    const QStringList righe = HubSdi::TestoBloccoFlussi().split(QStringLiteral("\r\n"));
    QCOMPARE(righe.size(), 2);
    QVERIFY(righe.at(0).contains(HubSdi::NomeTrasferimentoPredefinito));
    QVERIFY(righe.at(0).endsWith(QStringLiteral("bloccato!")));
    QCOMPARE(righe.at(1), QStringLiteral("Riprova più tardi"));
    // The job's name is a setting.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, HubSdi::ImpostazioneNomeTrasferimento,
                              QStringLiteral("WebSync"));
    QVERIFY(HubSdi::TestoBloccoFlussi().section(QStringLiteral("\r\n"), 0, 0).contains(QStringLiteral("WebSync")));
}

void TestHubSdi::nodo_data()
{
    QTest::addColumn<QString>("nodo");
    QTest::addColumn<bool>("accettato");
    QTest::newRow("11 cifre") << "09876543210" << true;
    QTest::newRow("11 cifre con spazi intorno") << " 09876543210 " << true;
    QTest::newRow("10 cifre") << "0987654321" << false;
    QTest::newRow("12 cifre") << "098765432101" << false;
    QTest::newRow("una lettera") << "0987654321A" << false;
    QTest::newRow("vuoto") << "" << false;
}

void TestHubSdi::nodo()
{
    QFETCH(QString, nodo);
    QFETCH(bool, accettato);
    HubSdi::Impostazioni i = HubSdi::LeggiImpostazioni();
    i.nodo = nodo;
    i.hostScambio = QStringLiteral("altroserver");
    if (accettato) {
        HubSdi::ScriviImpostazioni(i);
        QCOMPARE(HubSdi::NodoIntermediario(), nodo.trimmed());
        QCOMPARE(HubSdi::HostScambioSdI(), QStringLiteral("altroserver"));
    } else {
        QVERIFY_THROWS_EXCEPTION(Errore, HubSdi::ScriviImpostazioni(i));
        // Refused whole: nothing of the card was written.
        QCOMPARE(HubSdi::NodoIntermediario(), HubDiProva::Nodo);
        QCOMPARE(HubSdi::HostScambioSdI(), QStringLiteral("scambiosdi"));
    }
}

void TestHubSdi::schedaImpostazioni()
{
    frmImpostazioniHubSdi scheda;
    auto *nodo = scheda.findChild<QLineEdit *>(QStringLiteral("txtNodo"));
    QVERIFY(nodo);
    QCOMPARE(nodo->text(), HubDiProva::Nodo);
    QCOMPARE(scheda.findChild<QLineEdit *>(QStringLiteral("txtRadiceSdiLocale"))->text(), m_h->radiceSdiLocale());
    // A wrong node: said, the card stays, nothing written.
    nodo->setText(QStringLiteral("123"));
    scheda.findChild<QLineEdit *>(QStringLiteral("txtHostSdiLocale"))->setText(QStringLiteral("nuovo"));
    scheda.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(m_h->messaggi.testi(), QStringList{HubSdi::MessaggioNodoNonValido});
    QCOMPARE(scheda.result(), int(QDialog::Rejected));
    QCOMPARE(HubSdi::HostSdiLocale(), QStringLiteral("serverhub"));
    // A good one: saved.
    nodo->setText(QStringLiteral("11111111111"));
    scheda.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(scheda.result(), int(QDialog::Accepted));
    QCOMPARE(HubSdi::NodoIntermediario(), QStringLiteral("11111111111"));
    QCOMPARE(HubSdi::HostSdiLocale(), QStringLiteral("nuovo"));
}

void TestHubSdi::blocco()
{
    QCOMPARE(HubSdi::FileBlocco(), m_h->cartelle.azienda(HubDiProva::Codice) + QStringLiteral("FlussiWeb.flag"));
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    QVERIFY(HubSdi::ImpostaBloccoFlussi(HubSdi::BloccoAcquisizioneClienti));
    QVERIFY(HubSdi::VerificaBloccoFlussi());
    // The run's line, then who holds it: the PC, the process, the time (UTC),
    // the program and what tells the process apart.
    QCOMPARE(leggiBlocco(), QStringLiteral("Acquisizione Clienti - Conferma\r\n%1\r\n%2\r\n%3\r\n%4\r\n%5\r\n")
                                .arg(QHostInfo::localHostName())
                                .arg(QCoreApplication::applicationPid())
                                .arg(Orologio::Adesso().toUTC().toString(Qt::ISODate))
                                .arg(QCoreApplication::applicationName())
                                .arg(BloccoOccupato::IdentitaProcesso(QCoreApplication::applicationPid())));
    HubSdi::RimuoviBloccoFlussi();
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    // Removing a lock that is not there is no error.
    HubSdi::RimuoviBloccoFlussi();
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
}

void TestHubSdi::bloccoEsistenteIntatto()
{
    // The web transfer job holds the lock: a run does not take it over.
    QFile f(HubSdi::FileBlocco());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Trasferimento in corso\r\n");
    f.close();
    QVERIFY(!HubSdi::ImpostaBloccoFlussi(HubSdi::BloccoAcquisizioneSdIAzzera));
    QCOMPARE(leggiBlocco(), QStringLiteral("Trasferimento in corso\r\n"));
    {
        HubSdi::GuardiaBloccoFlussi g(HubSdi::BloccoAcquisizioneSdIConferma);
        QVERIFY(!g.Preso());
    }
    // A guard that did not take the lock leaves it to its holder.
    QCOMPARE(leggiBlocco(), QStringLiteral("Trasferimento in corso\r\n"));
}

void TestHubSdi::guardia()
{
    // Released on the way out, whether the run ends or fails.
    {
        HubSdi::GuardiaBloccoFlussi g(HubSdi::BloccoAcquisizioneClienti);
        QVERIFY(g.Preso());
        QVERIFY(HubSdi::VerificaBloccoFlussi());
    }
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    try {
        HubSdi::GuardiaBloccoFlussi g(HubSdi::BloccoAcquisizioneClienti);
        QVERIFY(g.Preso());
        throw std::runtime_error("passo fallito");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
}

void TestHubSdi::bloccoConteso()
{
    // Several runs start at the same moment: exactly one takes the lock.
    constexpr int Corse = 8;
    std::latch via(Corse);
    std::atomic<int> presi{0};
    std::vector<std::thread> corse;
    for (int i = 0; i < Corse; ++i)
        corse.emplace_back([&] {
            via.arrive_and_wait();
            if (HubSdi::ImpostaBloccoFlussi(HubSdi::BloccoAcquisizioneClienti))
                ++presi;
        });
    for (std::thread &t : corse)
        t.join();
    QCOMPARE(presi.load(), 1);
    QCOMPARE(leggiBlocco().section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("Acquisizione Clienti - Conferma"));
}

void TestHubSdi::bloccoAbbandonato_data()
{
    QTest::addColumn<QString>("host"); // "" this PC
    QTest::addColumn<qint64>(
        "pid"); // 0 this process, -1 one that has ended, -2 another program's since the PC restarted
    QTest::addColumn<qint64>("eta");    // seconds since the lock was written
    QTest::addColumn<bool>("delHub");   // the content is a hub run's
    QTest::addColumn<bool>("preso");    // the next run takes it over
    QTest::addColumn<QString>("testo"); // a part of the refusal
    QTest::newRow("processo di questo PC terminato") << "" << qint64(-1) << qint64(60) << true << true << "";
    QTest::newRow("processo di questo PC, il suo numero ora di un altro programma")
        << "" << qint64(-2) << qint64(60) << true << true << "";
    QTest::newRow("processo di questo PC in vita")
        << "" << qint64(0) << qint64(20 * 3600) << true << false << "(Acquisizione SDI - Conferma) sul PC ";
    QTest::newRow("altro PC, da un'ora") << "altropc" << qint64(4242) << qint64(3600) << true << false
                                         << "da parte di Velmorasti (Acquisizione SDI - Conferma) sul PC altropc, "
                                            "processo 4242, dalle ";
    // Another PC's lock counts from when this PC first sees it, whatever time
    // it carries: its clock may be late (bloccoAltroPc).
    QTest::newRow("altro PC, scritto tredici ore fa")
        << "altropc" << qint64(4243) << qint64(13 * 3600) << true << false << "sul PC altropc, processo 4243, dalle ";
    QTest::newRow("contenuto non di una corsa del hub")
        << "" << qint64(-1) << qint64(30 * 24 * 3600) << false << false
        << "da parte di " + HubSdi::NomeTrasferimentoPredefinito + ": bloccato!";
}

// A run killed while it held the lock leaves it: the next run takes it over
// once its holder is gone, and a refusal names the holder.
void TestHubSdi::bloccoAbbandonato()
{
    QFETCH(QString, host);
    QFETCH(qint64, pid);
    QFETCH(qint64, eta);
    QFETCH(bool, delHub);
    QFETCH(bool, preso);
    QFETCH(QString, testo);
    const QDateTime adesso(QDate(2019, 3, 1), QTime(9, 5, 7));
    Orologio::Imposta([adesso] { return adesso; });
    const auto ripristino = qScopeGuard([] { Orologio::Imposta({}); });
    QProcess altroProgramma;
    QString identita;
    if (pid == -2) {
        altroProgramma.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(altroProgramma.waitForStarted());
        pid = altroProgramma.processId();
        // Its number was the hub's before the PC restarted.
        identita = QStringLiteral("00000000-0000-0000-0000-000000000000 4242");
    } else if (pid < 0) {
        QProcess finito;
        finito.start(QStringLiteral("true"), QStringList());
        QVERIFY(finito.waitForStarted());
        pid = finito.processId();
        QVERIFY(finito.waitForFinished());
    } else if (pid == 0) {
        pid = QCoreApplication::applicationPid();
    }
    if (delHub) {
        scriviBlocco(host.isEmpty() ? QHostInfo::localHostName() : host, pid, adesso.addSecs(-eta), identita);
    } else {
        QFile f(HubSdi::FileBlocco());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Trasferimento in corso\r\n");
        f.close();
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-eta), QFileDevice::FileModificationTime));
    }
    const QString prima = leggiBlocco();
    // The delegation register's check and the runs' agree.
    QCOMPARE(HubSdi::VerificaBloccoFlussi(), !preso);
    if (!preso) {
        const QString t = HubSdi::TestoBloccoFlussi();
        QVERIFY2(t.contains(testo) && t.endsWith(QStringLiteral("bloccato!\r\nRiprova più tardi")), qPrintable(t));
        if (delHub && host.isEmpty())
            QVERIFY2(t.contains(QStringLiteral("processo %1,").arg(pid)), qPrintable(t));
    }
    {
        HubSdi::GuardiaBloccoFlussi g(HubSdi::BloccoAcquisizioneClienti);
        QCOMPARE(g.Preso(), preso);
        if (preso)
            QVERIFY(leggiBlocco().startsWith(QStringLiteral("Acquisizione Clienti - Conferma\r\n%1\r\n%2\r\n")
                                                 .arg(QHostInfo::localHostName())
                                                 .arg(QCoreApplication::applicationPid())));
        else
            QCOMPARE(leggiBlocco(), prima);
    }
    // Given back by the run that took it; another's left as it was, another
    // PC's with this PC's sighting of it beside.
    QCOMPARE(leggiBlocco(), preso ? QStringLiteral("<assente>") : prima);
    QCOMPARE(QDir(m_h->cartelle.azienda(HubDiProva::Codice))
                 .entryList({QStringLiteral(".FlussiWeb*")}, QDir::Files | QDir::Hidden),
             !preso && delHub && !host.isEmpty() ? QStringList{QStringLiteral(".FlussiWeb.flag.visto")}
                                                 : QStringList());
    altroProgramma.kill();
    altroProgramma.waitForFinished();
}

void TestHubSdi::bloccoAltroPc_data()
{
    QTest::addColumn<qint64>("ora");    // seconds from now of the time the lock carries
    QTest::addColumn<QString>("visto"); // the sighting found: "" none, "vuoto", "una riga", "avvio precedente"
    QTest::addColumn<bool>("subito");   // taken over at once
    QTest::newRow("orologio un mese avanti") << qint64(30 * 24 * 3600) << "" << false;
    QTest::newRow("orologio tredici ore indietro") << qint64(-13 * 3600) << "" << false;
    QTest::newRow("orologio dieci minuti indietro") << qint64(-600) << "" << false;
    QTest::newRow("avvistamento vuoto") << qint64(-13 * 3600) << "vuoto" << false;
    QTest::newRow("avvistamento di una riga") << qint64(-13 * 3600) << "una riga" << false;
    // The program saw it at a start twelve hours ago: its age counts from then.
    QTest::newRow("visto da un avvio di dodici ore prima") << qint64(-13 * 3600) << "avvio precedente" << true;
}

// Another PC's lock is aged by this PC's clock: from its first sighting on
// this PC (kept beside the lock across starts), whatever time it carries,
// its clock late or ahead; an empty or damaged sighting is written anew.
void TestHubSdi::bloccoAltroPc()
{
    QFETCH(qint64, ora);
    QFETCH(QString, visto);
    QFETCH(bool, subito);
    QDateTime adesso(QDate(2019, 3, 1), QTime(9, 5, 7));
    Orologio::Imposta([&adesso] { return adesso; });
    const auto ripristino = qScopeGuard([] { Orologio::Imposta({}); });
    // A process number of its own for each row: each a lock the program never saw.
    static qint64 pid = 5000;
    scriviBlocco(QStringLiteral("altropc"), ++pid, adesso.addSecs(ora));
    const QString avvistamento = m_h->cartelle.azienda(HubDiProva::Codice) + QStringLiteral(".FlussiWeb.flag.visto");
    if (visto == QLatin1String("vuoto") || visto == QLatin1String("una riga")) {
        QFile f(avvistamento);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (visto == QLatin1String("una riga"))
            f.write("0123456789abcdef\n");
    } else if (visto == QLatin1String("avvio precedente")) {
        BloccoOccupato::Eta precedente;
        (void)precedente.Secondi(HubSdi::FileBlocco(), BloccoOccupato::Leggi(HubSdi::FileBlocco()),
                                 adesso.addSecs(-HubSdi::LimiteBloccoAltroPc - 60));
    }
    if (subito) {
        QVERIFY(!HubSdi::VerificaBloccoFlussi());
    } else {
        QVERIFY(HubSdi::VerificaBloccoFlussi());
        adesso = adesso.addSecs(HubSdi::LimiteBloccoAltroPc - 60);
        QVERIFY(HubSdi::VerificaBloccoFlussi());
        QVERIFY(!HubSdi::ImpostaBloccoFlussi(HubSdi::BloccoAcquisizioneSdIAzzera));
        adesso = adesso.addSecs(120);
        QVERIFY(!HubSdi::VerificaBloccoFlussi());
    }
    QVERIFY(HubSdi::ImpostaBloccoFlussi(HubSdi::BloccoAcquisizioneSdIAzzera));
    QVERIFY(leggiBlocco().startsWith(HubSdi::BloccoAcquisizioneSdIAzzera + QStringLiteral("\r\n") +
                                     QHostInfo::localHostName()));
    // The sighting went with the lock taken over.
    QVERIFY(!QFileInfo::exists(avvistamento));
}

// Three runs find one stale lock, round after round: one holds it at a time,
// never two (a lock a taker moved aside by mistake goes back, never removed,
// and a run making it anew meanwhile gives its own back).
void TestHubSdi::bloccoContesoDaTre()
{
    const QString azienda = m_h->cartelle.azienda(HubDiProva::Codice);
    QTemporaryDir dir;
    const QString registro = dir.filePath(QStringLiteral("registro.txt"));
    const QByteArray abbandonato = GaraBlocchi::BloccoAbbandonato(HubSdi::BloccoAcquisizioneSdIConferma, "\r\n");
    GaraBlocchi::Corri({QStringLiteral("--contendi-hub"), azienda, registro}, 3, 900, HubSdi::FileBlocco(), registro,
                       [&] {
                           QFile f(HubSdi::FileBlocco());
                           QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
                           f.write(abbandonato);
                       });
    QCOMPARE(QDir(azienda).entryList({QStringLiteral(".FlussiWeb*")}, QDir::Files | QDir::Hidden), QStringList());
}

void TestHubSdi::archivioAzzeratoAllApertura()
{
    RegistraHubSdi([](const QString &, std::function<QWidget *(QWidget *)>) {});
    HubSdi::ImpostaArchivioSdISelezionato(m_h->radiceScambio() + QStringLiteral("Tespola/ArchivioSdI/2024-03/"));
    // What the company session calls when a company opens.
    ServiziAzienda::Hub().AzzeraArchivioHubScelto();
    QCOMPARE(HubSdi::ArchivioSdISelezionato(), QString());
    ServiziAzienda::RegistraHubSdI(nullptr);
}

void TestHubSdi::comandiSenzaHub_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("titolo"); // the menu item's caption
    QTest::newRow("monitoraggio clienti") << "GestioneSDIMonitoraggioClienti"
                                          << "frmGestioneSDIMonitoraggioClienti"
                                          << "Flussi CLIENTI - Monitoraggio";
    QTest::newRow("acquisizione clienti") << "GestioneSDIAcquisizioneClienti"
                                          << "frmGestioneSDIAcquisizioneClienti"
                                          << "Flussi CLIENTI - Acquisizione";
    QTest::newRow("monitoraggio SDI") << "GestioneSDIMonitoraggioSDI"
                                      << "frmGestioneSDIMonitoraggioSDI"
                                      << "Flussi SDI - Monitoraggio";
    QTest::newRow("acquisizione SDI") << "GestioneSDIAcquisizioneSDI"
                                      << "frmGestioneSDIAcquisizioneSDI"
                                      << "Flussi SDI - Acquisizione";
    QTest::newRow("deleghe") << "GestioneSDIDeleghe"
                             << "frmGestioneSDIDeleghe"
                             << "Flussi SDI - Deleghe";
    QTest::newRow("dettagli deleghe") << "GestioneSDIDelegheDettagli"
                                      << "frmGestioneSDIDelegheDettagli"
                                      << "Flussi SDI - Dettagli Deleghe (sola lettura)";
    QTest::newRow("dettagli verso SDI") << "GestioneSDIMonitoraggioSDIDettagli"
                                        << "frmGestioneSDIMonitoraggioSDIDettagli"
                                        << "Flussi SDI - Dettagli Monitoraggio (verso SDI)";
    QTest::newRow("dettagli da SDI") << "GestioneSDIMonitoraggioSDIDettagli2"
                                     << "frmGestioneSDIMonitoraggioSDIDettagli2"
                                     << "Flussi SDI - Dettagli Monitoraggio (da SDI)";
}

void TestHubSdi::comandiSenzaHub()
{
    QFETCH(QString, comando);
    QFETCH(QString, finestra);
    QFETCH(QString, titolo);
    // The company in line has no hub database (not the intermediary's).
    tqGestioneTabelle::ChiudiDatabase(mDittaInLinea::ConnessioneHub, false);
    RegistroFinestre::Azzera();
    RegistraHubSdi([](const QString &nome, RegistroFinestre::Fabbrica f) {
        (void)RegistroFinestre::Registra(nome, std::move(f));
    });
    ServiziAzienda::RegistraHubSdI(nullptr);
    const auto aCuraRegistro = qScopeGuard([] { RegistroFinestre::Azzera(); });
    // What is on screen while the refusal is said.
    QStringList visibili;
    const auto visibiliOra = [] {
        QStringList v;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                v << w->objectName();
        return v;
    };
    const tqSistema::RisponditoreMessaggi precedente =
        tqSistema::ImpostaRisponditoreMessaggi([&](const tqSistema::RichiestaMessaggio &r) {
            visibili << visibiliOra();
            return precedente(r);
        });
    const auto ripristina = qScopeGuard([&precedente] { tqSistema::ImpostaRisponditoreMessaggi(precedente); });

    MainModulo::EseguiComando(comando);

    // Said at once, as the options that are off say it, and nothing opened.
    QCOMPARE(m_h->messaggi.testi(), QStringList{HubSdi::MessaggioHubNonDisponibile});
    QCOMPARE(m_h->messaggi.ultima().stile, int(tqSistema::vbInformation));
    QCOMPARE(m_h->messaggi.ultima().titolo, titolo);
    QCOMPARE(visibili, QStringList());
    QCOMPARE(visibiliOra(), QStringList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!RegistroFinestre::Aperta(finestra));
}

const RaccoltaProve::Figli Figli = {
    {.opzione = "--contendi-hub", .valori = 2, .esegui = [](const QStringList &v) { return contendi(v[0], v[1]); }},
};
PROVA_MAIN_CON_FIGLI(TestHubSdi, QApplication, Figli)
} // namespace tst_hubsdi

#include "tst_hubsdi.moc"
