// The slip mailing window offscreen in both layouts, on a real company: the
// run writes the data form and the data file into the documents folder,
// checks them and the covering letter (missing, in use), asks the sending
// question, and on Yes records the batch and mails the three files in the
// layout's order (read back from a real SMTP server on loopback); No sends
// and records nothing; a print card records nothing either.
#include "support/AziendaPostel.h"
#include "support/FinestraDiProva.h"
#include "support/ServerSmtpDiProva.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "platform/PostaElettronica.h"
#include "platform/cMotoreStampa.h"
#include "postel/ImpostazioniInstallazionePostel.h"
#include "postel/frmControlloSedi.h"
#include "postel/frmPostelGenerazioneFile.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_frmpostelgenerazionefile {

namespace {

const QString Ufficio = QStringLiteral("bollettini@postel.example.it");

} // namespace

class TestFrmPostelGenerazioneFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void invio_data();
    void invio();
    void lettera_data();
    void lettera();
    void schedaStampa();
    void fileNonScritti_data();
    void fileNonScritti();
    void mancaTutto();
    void salvataggioFallito();

private:
    frmPostelGenerazioneFile *apri(bool zov);
    void compila();
    QString documenti() const { return m_d->cartelle.dati() + QStringLiteral("DOC/"); }
    void scriviLettera() const;

    std::unique_ptr<AziendaPostel> m_d;
    std::unique_ptr<FinestraDiProva<frmPostelGenerazioneFile>> m_f;
};

void TestFrmPostelGenerazioneFile::init()
{
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    m_d = std::make_unique<AziendaPostel>();
    // Its files begin with the code of the company in line.
    mDittaInLinea::ImpostaAziendaInLinea(AziendaPostel::Codice);
    m_d->copiaPagine(
        {QStringLiteral("mnuPostelGenerazioneFile.HTM"), QStringLiteral("mnuPostelGenerazioneFileZOV.HTM")});
    QDir().mkpath(documenti());
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoDocumenti, documenti());
    Impostazioni::ScriviTesto(ImpostazioniPostelInstallazione::Chiave(),
                              ImpostazioniPostelInstallazione::NomeIndirizzoBollettini, Ufficio);
    m_d->cliente(12, QStringLiteral("Rossi Srl"));
    for (int n = 1; n <= 5; ++n)
        m_d->fattura(n, 12);
    m_f = std::make_unique<FinestraDiProva<frmPostelGenerazioneFile>>(&m_d->messaggi);
}

void TestFrmPostelGenerazioneFile::cleanup()
{
    m_f.reset();
    m_d.reset();
    PostaElettronica::Ripristina();
    Orologio::Imposta({});
}

frmPostelGenerazioneFile *TestFrmPostelGenerazioneFile::apri(bool zov)
{
    auto *w = zov ? m_f->apri<frmPostelGenerazioneFileZOV>() : m_f->apri();
    if (!m_f->messaggiAvvio().isEmpty())
        qWarning() << m_f->messaggiAvvio();
    return w;
}

void TestFrmPostelGenerazioneFile::compila()
{
    m_f->frame()->aDati(0).Valore(QStringLiteral("1"));
    m_f->frame()->aDati(1).Valore(QStringLiteral("5"));
}

void TestFrmPostelGenerazioneFile::scriviLettera() const
{
    QFile f(documenti() + QStringLiteral("0001_Lettera.doc"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("lettera");
}

void TestFrmPostelGenerazioneFile::invio_data()
{
    QTest::addColumn<bool>("zov");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QStringList>("ordine");
    const QStringList standard = {QStringLiteral("0001_Lettera.doc"), QStringLiteral("0001_Fatture1_5_2024.pdf"),
                                  QStringLiteral("0001_Fatture1_5_2024.xls")};
    const QStringList zov = {QStringLiteral("0001_Lettera.doc"), QStringLiteral("0001_Fatture1_5_2024.xls"),
                             QStringLiteral("0001_Fatture1_5_2024.pdf")};
    QTest::newRow("standard, Yes") << false << true << standard;
    QTest::newRow("standard, No") << false << false << standard;
    QTest::newRow("ZOV, Yes") << true << true << zov;
}

void TestFrmPostelGenerazioneFile::invio()
{
    QFETCH(bool, zov);
    QFETCH(bool, si);
    QFETCH(QStringList, ordine);
    ServerSmtpDiProva server(ServerSmtpDiProva::Nessuna, false);
    QVERIFY(server.avvia());
    server.impostazioni().Salva();
    scriviLettera();
    auto *w = apri(zov);
    QCOMPARE(w->windowTitle(),
             zov ? QStringLiteral("Generazione File Postel ZOV") : QStringLiteral("Generazione File Postel"));
    compila();
    m_d->messaggi.rispondi({si ? tqSistema::vbYes : tqSistema::vbNo});
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("I file sono stati generati correttamente!\r\n"
                                                               "Vuoi inviarli a ") +
                                                Ufficio + QLatin1Char('?')});
    QCOMPARE(m_d->messaggi.ultima().stile, 36);
    QTRY_VERIFY(!m_f->finestra() || !m_f->finestra()->isVisible());
    for (const QString &nome : ordine)
        QVERIFY2(QFile::exists(documenti() + nome), qPrintable(nome));
    const QList<ServerSmtpDiProva::Busta> buste = server.buste();
    if (!si) {
        QVERIFY(buste.isEmpty());
        QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
        return;
    }
    QCOMPARE(m_d->valore(QStringLiteral("SELECT PrimoNumeroLotto || '|' || UltimoNumeroLotto || '|' || Anno || '|' "
                                        "|| ProgressivoLotto FROM Postel"))
                 .toString(),
             QStringLiteral("1|5|2024|1"));
    QCOMPARE(buste.size(), 1);
    QCOMPARE(buste[0].destinatari, QStringList{Ufficio});
    QCOMPARE(buste[0].intestazioni.value(QStringLiteral("Subject")),
             QStringLiteral("Invio fatture Studio Dolvenstra Srl"));
    QStringList allegati;
    for (const auto &a : buste[0].allegati)
        allegati << a.nome;
    QCOMPARE(allegati, ordine);
    QFile xls(documenti() + QStringLiteral("0001_Fatture1_5_2024.xls"));
    QVERIFY(xls.open(QIODevice::ReadOnly));
    QCOMPARE(buste[0].allegati[ordine.indexOf(QStringLiteral("0001_Fatture1_5_2024.xls"))].dati, xls.readAll());
}

void TestFrmPostelGenerazioneFile::lettera_data()
{
    QTest::addColumn<bool>("zov");
    QTest::addColumn<bool>("bloccata"); // false: missing
    QTest::newRow("missing, standard") << false << false;
    QTest::newRow("missing, ZOV") << true << false;
    QTest::newRow("open in an office program") << false << true;
}

// The line of the message that lists what the run lacks, for a missing letter.
static QString rigaLettera(const QString &documenti)
{
    return QStringLiteral("- lettera di accompagnamento: manca il file ") + documenti +
           QStringLiteral("0001_Lettera.doc. È la lettera per l'ufficio bollettazione Postel che accompagna i file "
                          "del lotto: il programma non la prepara; scriverla con un programma di videoscrittura e "
                          "salvarla con questo nome nella cartella dei documenti ") +
           documenti;
}

static const QString InizioMancanze =
    QStringLiteral("La generazione dei file è stata interrotta perché mancano i dati seguenti:");

void TestFrmPostelGenerazioneFile::lettera()
{
    QFETCH(bool, zov);
    QFETCH(bool, bloccata);
    const QString lettera = documenti() + QStringLiteral("0001_Lettera.doc");
    if (bloccata) {
        scriviLettera();
        QFile blocco(documenti() + QStringLiteral(".~lock.0001_Lettera.doc#"));
        QVERIFY(blocco.open(QIODevice::WriteOnly));
    }
    apri(zov);
    compila();
    m_f->ok();
    QCOMPARE(m_d->messaggi.conteggio(), 1);
    if (bloccata) {
        QCOMPARE(m_d->messaggi.testi().constFirst(),
                 QStringLiteral("File ") + lettera + QStringLiteral(" in uso!\r\nChiudere il file e riprovare."));
        QCOMPARE(m_d->messaggi.ultima().titolo, QStringLiteral("File aperto"));
        QCOMPARE(m_d->messaggi.ultima().stile, 16);
    } else {
        // Said, with what it is and where it goes, before anything is written.
        QCOMPARE(m_d->messaggi.testi().constFirst(),
                 InizioMancanze + QStringLiteral("\r\n") + rigaLettera(documenti()));
        QCOMPARE(m_d->messaggi.ultima().stile, 48);
    }
    // The window stays open; nothing is recorded. An open letter is found
    // once the data form and the data file are written; a missing one before.
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    QCOMPARE(QFile::exists(documenti() + QStringLiteral("0001_Fatture1_5_2024.pdf")), bloccata);
    QCOMPARE(QFile::exists(documenti() + QStringLiteral("0001_Fatture1_5_2024.xls")), bloccata);
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
}

void TestFrmPostelGenerazioneFile::schedaStampa()
{
    // Print card 1 prints the data form for viewing and records nothing.
    const StampaDiProva stampa(DestinazioneStampa::Anteprima);
    apri(false);
    compila();
    m_f->comando(QStringLiteral("#CMD:Stampa2"));
    QTRY_COMPARE(m_f->frame()->Visualizza(), qint32(4));
    m_f->ok();
    QTRY_COMPARE(cMotoreStampa::FileProva().filter(QStringLiteral(".pdf")).size(), 1);
    QVERIFY(m_d->messaggi.testi().isEmpty());
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
    QVERIFY(!QFile::exists(documenti() + QStringLiteral("0001_Fatture1_5_2024.pdf")));

    // Without the first number the print card names the field and prints nothing.
    m_f->frame()->aDati(0).Valore(QString());
    m_f->ok();
    QCOMPARE(m_d->messaggi.conteggio(), 1);
    QVERIFY2(m_d->messaggi.testi().constFirst().contains(QLatin1String("Numero fattura iniziale")),
             qPrintable(m_d->messaggi.testi().constFirst()));
    QCOMPARE(cMotoreStampa::FileProva().filter(QStringLiteral(".pdf")).size(), 1);
}

void TestFrmPostelGenerazioneFile::fileNonScritti_data()
{
    QTest::addColumn<bool>("zov");
    QTest::addColumn<QString>("primo");
    QTest::newRow("standard names the .pdf") << false << "0001_Fatture1_5_2024.pdf";
    QTest::newRow("ZOV names the .xls") << true << "0001_Fatture1_5_2024.xls";
}

void TestFrmPostelGenerazioneFile::fileNonScritti()
{
    // Neither the data form nor the data file could be written (their names
    // are taken by folders): the first of them in the layout's order is named.
    QFETCH(bool, zov);
    QFETCH(QString, primo);
    scriviLettera();
    QVERIFY(QDir().mkpath(documenti() + QStringLiteral("0001_Fatture1_5_2024.pdf")));
    QVERIFY(QDir().mkpath(documenti() + QStringLiteral("0001_Fatture1_5_2024.xls")));
    apri(zov);
    compila();
    m_f->ok();
    QVERIFY(m_d->messaggi.conteggio() >= 1);
    QCOMPARE(m_d->messaggi.testi().constLast(),
             QStringLiteral("File ") + documenti() + primo + QStringLiteral("\r\nnon trovato!"));
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
}

void TestFrmPostelGenerazioneFile::mancaTutto()
{
    // Customers without a usable postal branch, no covering letter and no
    // address of the billing office: one message lists each, with the
    // customer and the field, and the run stops before writing anything.
    Impostazioni::Elimina(ImpostazioniPostelInstallazione::Chiave(),
                          ImpostazioniPostelInstallazione::NomeIndirizzoBollettini);
    m_d->cliente(14, QStringLiteral("Bianchi Spa"), {AziendaPostel::Postale(true, QString())});
    m_d->cliente(15, QStringLiteral("Verdi Snc"), {AziendaPostel::Postale(false)});
    m_d->fattura(6, 14);
    m_d->fattura(7, 15);
    apri(false);
    m_f->frame()->aDati(0).Valore(QStringLiteral("1"));
    m_f->frame()->aDati(1).Valore(QStringLiteral("7"));
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(),
             QStringList{InizioMancanze +
                         QStringLiteral("\r\n- cliente 14 - Bianchi Spa: manca Cap della sede di "
                                        "recapito postale\r\n- cliente 15 - Verdi Snc: nessuna sede "
                                        "indicata come Recapito postale\r\n") +
                         rigaLettera(documenti()) +
                         QStringLiteral("\r\n- indirizzo e-mail dell'ufficio bollettazione Postel: non è impostato; "
                                        "indicarlo in Strumenti › Impostazioni")});
    QCOMPARE(m_d->messaggi.ultima().stile, 48);
    QCOMPARE(m_d->messaggi.ultima().titolo, QStringLiteral("Generazione File Postel"));
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    QVERIFY(QDir(documenti()).entryList(QDir::Files).isEmpty());
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
}

void TestFrmPostelGenerazioneFile::salvataggioFallito()
{
    // The batch cannot be recorded: the message keeps its first line and says why on the next; nothing is sent.
    ServerSmtpDiProva server(ServerSmtpDiProva::Nessuna, false);
    QVERIFY(server.avvia());
    server.impostazioni().Salva();
    scriviLettera();
    m_d->connessione()->Esegui(QStringLiteral("CREATE TRIGGER Postel_fermo BEFORE INSERT ON Postel BEGIN "
                                              "SELECT RAISE(ABORT, 'Registrazione dei lotti sospesa'); END"));
    apri(false);
    compila();
    m_d->messaggi.rispondi({tqSistema::vbYes});
    m_f->ok();
    QCOMPARE(m_d->messaggi.conteggio(), 2);
    QCOMPARE(m_d->messaggi.testi().at(1),
             QStringLiteral("Errore nel salvataggio dei dati!\r\nRegistrazione dei lotti sospesa"));
    QCOMPARE(m_d->messaggi.ultima().stile, 16);
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
    QVERIFY(server.buste().isEmpty());
}

PROVA_MAIN(TestFrmPostelGenerazioneFile)
} // namespace tst_frmpostelgenerazionefile

#include "tst_frmpostelgenerazionefile.moc"
