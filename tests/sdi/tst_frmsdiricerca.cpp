// The start-up reception from the intermediary, offscreen, through the
// start-up's own step (the lock "Download.flag", the window shown modally),
// against a real pyftpdlib server on loopback (explicit TLS, throwaway
// openssl certificate): what is fetched, recorded and deleted from the
// server, the service page and its window, the failed connections, the
// names passed over and the downloads that do not count.

#include "support/AziendaFE.h"
#include "support/ServerFtpDiProva.h"
#include "support/ZipDiProva.h"

#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/AziendaDiProva.h"
#include "database/ServiziAzienda.h"
#include "database/mStruttureMDB.h"
#include "sdi/RicezioneSDI.h"
#include "sdi/frmSDIRicerca.h"
#include "shell/Avvio.h"
#include "shell/RegistroFinestre.h"
#include "shell/frmUpgrade.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace tst_frmsdiricerca {

namespace tg = tqGestioneTabelle;
using namespace tqSistema;

namespace {

const QString Casella = QStringLiteral("CASELLA01");

QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void scrivi(const QString &file, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QStringList nomi(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestFrmSDIRicerca : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ricezioneCompleta();
    void collegamentoFallito_data();
    void collegamentoFallito();
    void paginaPrecedente();
    void scaricamentiNonValidi();
    void unaSolaRicerca();

private:
    QString servizio() const { return m_server->radice() + "base/DatiVersoClienti/DatiServizio/"; }
    QString casella() const { return m_server->radice() + "base/DatiVersoClienti/" + Casella + "/"; }
    QString fe() const { return m_a->cartelle.fe(); }
    QString tempFE() const { return fe() + "TempFEVelmorasti/"; }
    QString storicoFE() const { return fe() + "StoricoFEVelmorasti/"; }
    QString fileFE() const { return fe() + "GestioneFE.db"; }
    qint64 righe() const
    {
        return AziendaDiProva::Leggi(fileFE(), QStringLiteral("SELECT COUNT(*) FROM MultiDiarioFlussiSDI"))
            .toLongLong();
    }
    // The start-up's reception step; the service page's window, when it
    // comes, is read and closed (its caption and page kept).
    void ricevi();

    std::unique_ptr<AziendaFE> m_a;
    std::unique_ptr<ServerFtpDiProva> m_server;
    QStringList m_pagine; // "caption|page" of each frmUpgrade shown
    RegistroFinestre::Fabbrica m_precedente;
};

void TestFrmSDIRicerca::init()
{
    m_a = std::make_unique<AziendaFE>();
    tg::Percorso(tg::PercorsoFE, fe());
    tg::Percorso(tg::PercorsoTempFE, tempFE());
    tg::Percorso(tg::PercorsoStoricoFE, storicoFE());
    QDir().mkpath(fe());
    mStruttureMDB::StrutturaGestioneFE();
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/fogli/DatiServizioVelmorasti.HTM"),
                        m_a->cartelle.programma() + "DatiServizioVelmorasti.HTM"));

    m_server = std::make_unique<ServerFtpDiProva>();
    QVERIFY(m_server->avvia());
    QDir().mkpath(servizio());
    QDir().mkpath(casella());
    const QString &k = Impostazioni::ChiaveProgramma;
    Impostazioni::ScriviTesto(k, "CodiceClienteIntermediario", Casella);
    Impostazioni::ScriviTesto(k, "ServerFtpSDI", CodificaTesto(1, m_server->host()));
    Impostazioni::ScriviTesto(k, "UtenteFtpSDI", CodificaTesto(1, m_server->utente()));
    Impostazioni::ScriviTesto(k, "PasswordFtpSDI", CodificaTesto(1, m_server->password()));
    Impostazioni::ScriviTesto(k, "CartellaFtpSDI", CodificaTesto(1, "base"));
    Impostazioni::ScriviTesto(k, "FtpFileCA", m_server->fileCA());
    ServiziAzienda::ImpostaCollegamentoSDI(true);
    m_pagine.clear();
    m_precedente = RegistroFinestre::Registra(QStringLiteral("frmSDIRicerca"),
                                              [](QWidget *proprietario) { return new frmSDIRicerca(proprietario); });
}

void TestFrmSDIRicerca::cleanup()
{
    RegistroFinestre::Registra(QStringLiteral("frmSDIRicerca"), m_precedente);
    m_server.reset();
    m_a.reset();
}

void TestFrmSDIRicerca::ricevi()
{
    QTimer osserva;
    osserva.setInterval(20);
    connect(&osserva, &QTimer::timeout, this, [this] {
        if (auto *u = qobject_cast<frmUpgrade *>(QApplication::activeModalWidget())) {
            m_pagine << u->windowTitle() + QLatin1Char('|') + u->PaginaMostrata();
            u->reject();
        }
    });
    osserva.start();
    MainModulo::EseguiRicezioneAvvio();
}

void TestFrmSDIRicerca::ricezioneCompleta()
{
    scrivi(servizio() + Casella + ".xml", "<Deleghe><CF01234567897>Studio Dolvenstra Srl</CF01234567897></Deleghe>\n");
    scrivi(servizio() + Casella + ".pdf", "%PDF-1.4 elenco deleghe\n");
    scrivi(servizio() + Casella + ".XML", "<Deleghe/>\n"); // another name: not the installation's
    ZipDiProva::Scrivi(casella() + "A.ZIP", {ZipDiProva::File("a.xml", "<a/>")});
    ZipDiProva::Scrivi(casella() + "b.zip", {ZipDiProva::File("b.xml", "<b/>")});
    scrivi(casella() + "readme.txt", "leggimi\n");

    ricevi();

    // Service data in slot 15, gone from the server; the other-case name left there.
    QCOMPARE(leggi(fe() + Casella + ".pdf"), QByteArray("%PDF-1.4 elenco deleghe\n"));
    QVERIFY(QFileInfo::exists(fe() + Casella + ".xml"));
    QVERIFY(!QFileInfo::exists(fe() + Casella + ".XML"));
    QCOMPARE(nomi(servizio()), QStringList{Casella + ".XML"});
    // Packages in the work and history folders, recorded, gone from the server.
    QCOMPARE(nomi(tempFE()), (QStringList{"A.ZIP", "b.zip"}));
    QCOMPARE(nomi(storicoFE()), (QStringList{"A.ZIP", "b.zip"}));
    QCOMPARE(leggi(tempFE() + "b.zip"), leggi(storicoFE() + "b.zip"));
    QCOMPARE(nomi(casella()), QStringList{"readme.txt"});
    QCOMPARE(AziendaDiProva::Leggi(fileFE(),
                                   QStringLiteral("SELECT group_concat(NomeFileZip || ',' || TipoFlusso || ',' || "
                                                  "IdentificativoFiscaleAzienda || ',' || NumeroRegistrazioneProgramma "
                                                  "|| ',' || CodiceProgramma || ',' || Inviato || ',' || Info, ';') "
                                                  "FROM (SELECT * FROM MultiDiarioFlussiSDI ORDER BY NomeFileZip)"))
                 .toString(),
             QStringLiteral("A.ZIP,2,A,CASELLA01,Velmorasti,0,;b.zip,2,b,CASELLA01,Velmorasti,0,"));
    QCOMPARE(m_a->messaggi.testi(), QStringList{"Sono stati ricevuti n. 2 file!"});
    QCOMPARE(m_a->messaggi.ultima().stile, 0);
    QVERIFY(m_a->messaggi.ultima().titolo.isEmpty());
    QVERIFY(ServiziAzienda::CollegamentoSDI());
    QVERIFY(!QFileInfo::exists(fe() + "Download.flag"));

    // The service page from the template, shown as "Aggiornamento Deleghe".
    const QString pagina = fe() + "DatiServizioVelmorasti.HTM";
    QCOMPARE(m_pagine, QStringList{"Aggiornamento Deleghe|" + pagina});
    const QString testo = QString::fromLatin1(leggi(pagina));
    QVERIFY(!testo.contains("[@NomeFile]"));
    QVERIFY(testo.contains(
        "href=\"" + QUrl::fromLocalFile(fe() + Casella + ".pdf").toString(QUrl::FullyEncoded).toHtmlEscaped() + "\""));
}

void TestFrmSDIRicerca::collegamentoFallito_data()
{
    // One message under the exchange's title names what failed ("%1": the
    // server's address); with no exchange set up nothing is tried and nothing
    // said. The service page of an earlier start is not shown after a failure:
    // it would tell an update that did not happen. A page this run downloaded
    // before failing is.
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("paginaNuova");
    const auto fallito = [](const char *causa) {
        return QStringList{"Non è stato possibile collegarsi al Sistema di Interscambio: " + QString::fromUtf8(causa) +
                           "."};
    };
    QTest::newRow("password errata") << "password"
                                     << fallito("accesso rifiutato dal server: utente o password non accettati")
                                     << false;
    QTest::newRow("server spento") << "spento"
                                   << fallito("il server \"%1\" non accetta il collegamento: verificare indirizzo, "
                                              "porta e connessione a internet")
                                   << false;
    QTest::newRow("server non impostato") << "server" << QStringList() << false;
    QTest::newRow("cartella di servizio mancante")
        << "servizio" << fallito("cartella DatiVersoClienti/DatiServizio non trovata sul server") << false;
    QTest::newRow("casella inesistente") << "casella"
                                         << fallito("cartella DatiVersoClienti/ALTRA non trovata sul server") << false;
    QTest::newRow("casella non impostata")
        << "senza casella" << fallito("codice cliente presso l'intermediario non impostato") << false;
    QTest::newRow("deleghe scaricate, casella inesistente")
        << "deleghe" << fallito("cartella DatiVersoClienti/ALTRA non trovata sul server") << true;
}

void TestFrmSDIRicerca::collegamentoFallito()
{
    QFETCH(QString, guasto);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, paginaNuova);
    scrivi(servizio() + Casella + ".pdf", "%PDF-1.4\n");
    ZipDiProva::Scrivi(casella() + "A.ZIP", {ZipDiProva::File("a.xml", "<a/>")});
    // The page an earlier start left.
    const QString pagina = fe() + "DatiServizioVelmorasti.HTM";
    scrivi(pagina, "<html><body>Deleghe di ieri</body></html>");
    const QString host = m_server->host();
    if (guasto == "password")
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, "PasswordFtpSDI", CodificaTesto(1, "sbagliata"));
    else if (guasto == "spento")
        m_server->ferma();
    else if (guasto == "server")
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, "ServerFtpSDI", QString());
    else if (guasto == "servizio")
        QVERIFY(QDir(servizio()).removeRecursively());
    else if (guasto == "senza casella")
        Impostazioni::Elimina(Impostazioni::ChiaveProgramma, "CodiceClienteIntermediario");
    else
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, "CodiceClienteIntermediario", "ALTRA");
    if (guasto == "deleghe")
        scrivi(servizio() + "ALTRA.pdf", "%PDF-1.4 elenco deleghe\n");

    ricevi();

    for (QString &m : messaggi)
        m = m.replace("%1", host);
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    if (!messaggi.isEmpty()) {
        QCOMPARE(m_a->messaggi.ultima().stile, 16);
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Scambio SdI"));
    }
    QVERIFY(!ServiziAzienda::CollegamentoSDI());
    // The mailbox was not visited.
    QCOMPARE(nomi(casella()), QStringList{"A.ZIP"});
    QCOMPARE(righe(), 0);
    QVERIFY(nomi(tempFE()).isEmpty());
    if (guasto != "servizio")
        QVERIFY(QFileInfo::exists(servizio() + Casella + ".pdf"));
    QVERIFY(!QFileInfo::exists(fe() + "Download.flag"));
    // The earlier page stays for the next start; a new one is shown.
    if (paginaNuova) {
        QCOMPARE(m_pagine, QStringList{"Aggiornamento Deleghe|" + pagina});
        QVERIFY(QString::fromLatin1(leggi(pagina)).contains("ALTRA.pdf"));
    } else {
        QCOMPARE(m_pagine, QStringList());
        QCOMPARE(leggi(pagina), QByteArray("<html><body>Deleghe di ieri</body></html>"));
    }
}

void TestFrmSDIRicerca::paginaPrecedente()
{
    // No service data this time, the page of an earlier start: shown again, and
    // deleted when ticked away.
    const QString pagina = fe() + "DatiServizioVelmorasti.HTM";
    scrivi(pagina, "<html><body>Deleghe</body></html>");
    ricevi();
    QCOMPARE(m_a->messaggi.testi(), QStringList{"Nessuna Fattura Elettronica o Notifica Ricevuta!"});
    QCOMPARE(m_pagine, QStringList{"Aggiornamento Deleghe|" + pagina});
    QCOMPARE(leggi(pagina), QByteArray("<html><body>Deleghe</body></html>"));
}

void TestFrmSDIRicerca::scaricamentiNonValidi()
{
    // A name that is not a plain file name is passed over (and logged); a
    // "package" that is no zip archive does not count and stays on the server.
    ZipDiProva::Scrivi(casella() + "IT01234567890.ABC.ZIP", {ZipDiProva::File("a.xml", "<a/>")});
    ZipDiProva::Scrivi(casella() + "x..y.ZIP", {ZipDiProva::File("a.xml", "<a/>")});
    scrivi(casella() + "C.ZIP", "PK non un archivio");
    QTest::ignoreMessage(QtWarningMsg, "Ricezione SDI: nome di file non valido ignorato: x..y.ZIP");
    ricevi();
    QCOMPARE(m_a->messaggi.testi(), QStringList{"Sono stati ricevuti n. 1 file!"});
    QCOMPARE(AziendaDiProva::Leggi(fileFE(), QStringLiteral("SELECT IdentificativoFiscaleAzienda FROM "
                                                            "MultiDiarioFlussiSDI"))
                 .toString(),
             QStringLiteral("IT01234567890"));
    QCOMPARE(nomi(casella()), (QStringList{"C.ZIP", "x..y.ZIP"}));
    QCOMPARE(nomi(tempFE()), QStringList{"IT01234567890.ABC.ZIP"});
}

void TestFrmSDIRicerca::unaSolaRicerca()
{
    ZipDiProva::Scrivi(casella() + "A.ZIP", {ZipDiProva::File("a.xml", "<a/>")});
    frmSDIRicerca w;
    QCOMPARE(w.findChild<QLabel *>("etcInfo")->text(),
             QStringLiteral("Attendere prego, Velmorasti sta verificando la presenza di Fatture Elettroniche"));
    QCOMPARE(w.windowTitle(), QStringLiteral("sta ricercando Fatture Elettroniche "));
    w.show();
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(!w.findChild<QPushButton *>("cmdButton")->isEnabled());
    QCOMPARE(w.findChild<QLabel *>("etcServer")->text(), QStringLiteral("Collegamento a SDI"));
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // Shown or asked again: no second run.
    ZipDiProva::Scrivi(casella() + "B.ZIP", {ZipDiProva::File("b.xml", "<b/>")});
    w.show();
    w.RicercaFlussiSDI();
    QTest::qWait(50);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(righe(), 1);
    QVERIFY(QFileInfo::exists(casella() + "B.ZIP"));
}

PROVA_MAIN(TestFrmSDIRicerca)
} // namespace tst_frmsdiricerca

#include "tst_frmsdiricerca.moc"
