// The support window offscreen against a real FTP server on loopback
// (explicit TLS): the cards as the history has them, the checks before
// sending, a request and a transmission test sent and recorded, a wrong
// password, a follow-up to a closed conversation, a cancel half way through
// the upload of a company archive, the replies fetched from the side menu and
// the start-up check.
#include "support/AltroProgramma.h"
#include "support/AziendaDiProva.h"
#include "support/FinestraDiProva.h"
#include "support/ServerFtpDiProva.h"

#include "cases/ArchivioAssistenza.h"
#include "cases/ControlliAssistenza.h"
#include "cases/ScambioAssistenza.h"
#include "cases/frmServizioAssistenza.h"
#include "common/Codifiche.h"
#include "common/Connessione.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringheProgrammi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "companies/mCataloghi.h"
#include "database/BloccoAzienda.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "framework/tqExplorerBar.h"
#include "platform/cArchivioCopia.h"
#include "shell/Avvio.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace tst_frmservizioassistenza {

namespace tg = tqGestioneTabelle;
namespace ca = ControlliAssistenza;

namespace {

// 52 characters, just over the minimum of 50 below which the window asks for more detail. Tests
// that use it therefore meet the connection question first, with no warning about a short
// description.
const QString Descrizione50 = QStringLiteral("La stampa delle fatture si ferma alla seconda pagina");

} // namespace

// One FTP server serves all the tests, while the remote folders, the company, the support database
// and the window are made anew for each. A test drives the cards, queues the answers to the
// questions, and then checks three results: the messages, the files in the server's two folders
// and the rows of the support table.
class TestFrmServizioAssistenza : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void schede_data();
    void schede();
    void controlliPrimaDellInvio_data();
    void controlliPrimaDellInvio();
    void invio_data();
    void invio();
    void passwordErrata();
    void rispondi_data();
    void rispondi();
    void archivioEAnnullamento_data();
    void archivioEAnnullamento();
    void ricezione();
    void nessunaAttesa_data();
    void nessunaAttesa();
    void verificaAvvio_data();
    void verificaAvvio();

private:
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    // The history card's buttons (the frame's own bear the same names).
    QPushButton *pulsanteCronologia(const char *nome) const
    {
        return controllo<QWidget>("corInput0")->findChild<QPushButton *>(QString::fromLatin1(nome));
    }
    // The window's own cancel, a control of the window itself.
    QPushButton *annullaInvio() const
    {
        // The search stops at the window's own children; going deeper it could return a button of
        // the same name inside the frame.
        return m_f->finestra()->findChild<QPushButton *>(QStringLiteral("cmdButton0"), Qt::FindDirectChildrenOnly);
    }
    tqExplorerBar *frame() const { return m_f->frame(); }
    QString cartellaInvio() const { return m_server->radice() + QStringLiteral("ASSISTENZA/INVIO/"); }
    QString cartellaRicezione() const { return m_server->radice() + QStringLiteral("ASSISTENZA/RICEZIONE/"); }
    // Sorted by name, so the lists compared in the tests do not depend on the order in which the
    // file system returns the entries.
    static QStringList nomi(const QString &cartella) { return QDir(cartella).entryList(QDir::Files, QDir::Name); }
    ArchivioAssistenza archivio() const { return ArchivioAssistenza(m_db); }
    void impostazioni(const QString &password = QString()) const
    {
        // An empty password stands for the server's right one; another text makes the login fail.
        // The settings can be rewritten while the window is open, and passwordErrata relies on the
        // next send using the new ones.
        ScambioAssistenza::Impostazioni i;
        i.cServer = m_server->host();
        i.cUtente = m_server->utente();
        i.cPassword = password.isEmpty() ? m_server->password() : password;
        i.cCodiceInstallazione = QStringLiteral("INST01");
        i.cIntestazioneInstallazione = QStringLiteral("Studio Bianchi");
        ScambioAssistenza::Impostazioni::Scrivi(i);
        // The test server presents a certificate of its own, so the client needs the matching
        // authority file for the TLS connection to be accepted.
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("FtpFileCA"), m_server->fileCA());
    }
    // A link of the introduction, clicked.
    void collegamento(int n) const
    {
        // The links used by the tests are 14 for a new request, 15 for incoming messages, 16 for
        // the history and 17 for a transmission test.
        QLabel *l = m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n));
        QTest::mouseClick(l, Qt::LeftButton);
    }
    // The request card, written.
    void scrivi(const QString &oggetto, const QString &descrizione) const
    {
        controllo<QLineEdit>("txtUtente")->setText(QStringLiteral("mario"));
        // On a follow-up the subject is locked to "RE: ..." and must stay so. setText would change
        // even a disabled field, hence the check.
        if (controllo<QLineEdit>("txtOggetto")->isEnabled())
            controllo<QLineEdit>("txtOggetto")->setText(oggetto);
        controllo<QPlainTextEdit>("txtProblema")->setPlainText(descrizione);
    }
    // The rows of the support table by ID: "Tipo|Stato|Protocollo|Oggetto|Descrizione|Allegati|DataUltimoMsg".
    QStringList righe() const
    {
        QStringList r;
        // The fields are joined in SQL, where a single NULL would make the whole text NULL. Rows
        // come in the order they were recorded, which lets the tests use first() for the oldest
        // and last() for the newest.
        tg::Recordset rs(m_db,
                         QStringLiteral("SELECT Tipo || '|' || Stato || '|' || Protocollo || '|' || Oggetto || '|' || "
                                        "Descrizione || '|' || Allegati || '|' || DataUltimoMsg AS t FROM "
                                        "ServizioAssistenza ORDER BY ID"));
        for (; !rs.Eof(); rs.MoveNext())
            r << rs[QStringLiteral("t")].Testo();
        return r;
    }
    // The entries of a zip read back, and the text of its RICHIESTA.TMP.
    static QByteArray testoRichiesta(const QString &zip)
    {
        QTemporaryDir d;
        // Extracted to a temporary folder that is deleted on return, so the bytes are read before
        // leaving. If the entry is missing the result is empty and the caller's comparison fails.
        tqSistema::EstraiZip(d.path(), zip, ca::FileRichiesta);
        QFile t(d.filePath(ca::FileRichiesta));
        return t.open(QIODevice::ReadOnly) ? t.readAll() : QByteArray();
    }
    // A reply archive as the service writes it, with optional attachments.
    void risposta(const QString &nomeRemoto, const QString &testo, const QStringList &allegati = {}) const
    {
        // Builds the archive in a temporary folder and puts it straight into the server's
        // RICEZIONE folder, without using FTP. nomeRemoto matters: the window matches a reply to
        // its conversation by the protocol in the file name.
        QTemporaryDir d;
        QFile t(d.filePath(ca::FileRichiesta));
        QVERIFY(t.open(QIODevice::WriteOnly));
        // Written in Windows-1252, one byte per accented letter. ricezione uses "è così" to check
        // that the text is decoded again on arrival.
        t.write(Codifiche::aWindows1252(testo));
        // Closed before it is added, so that the bytes are on disk when the archive is made.
        t.close();
        cArchivioCopia a;
        a.TitoloArchivio = QStringLiteral("risposta");
        a.CartellaArchivio = d.path() + QLatin1Char('/');
        a.AggiungiFile(t.fileName(), QStringLiteral("Motivo richiesta"));
        for (const QString &n : allegati) {
            QFile f(d.filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("allegato");
            f.close();
            a.AggiungiFile(f.fileName(), n);
        }
        QVERIFY(a.CreaArchivio());
        // The copy is made while the temporary folder still exists. QFile::copy does not
        // overwrite, so using the same remote name twice in a test would fail here.
        QVERIFY(QFile::copy(a.FileArchivio(), cartellaRicezione() + nomeRemoto));
    }
    // Waits for the window to be gone (closed by the frame, or unloaded).
    bool chiusa() const
    {
        // A null window and a hidden one both count as gone, since closing may or may not have
        // deleted it yet. Events are processed while waiting, for up to ten seconds.
        return QTest::qWaitFor([this] { return !m_f->finestra() || !m_f->finestra()->isVisible(); }, 10000);
    }
    // The company 0001 in line through the company session, in the catalogue.
    void aziendaInLinea() const
    {
        // The catalogue has to exist and be open before the company's row can be added, and the
        // row comes before the session is told which company to open.
        mStruttureMDB::StrutturaCatalogoDitte();
        QVERIFY(
            tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo));
        mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), m_a->Codice,
                                 QStringLiteral("Studio Rossi"));
        // The connection already open on the company is closed first, so that ApriAzienda opens it
        // by the session's own route. The archive test later checks that the same connection and
        // lock are back after the backup.
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
        mDittaInLinea::ImpostaAziendaInLinea(m_a->Codice);
        mDittaInLinea::ApriAzienda(true);
        QCOMPARE(mDittaInLinea::CodiceAziendaInLinea(), m_a->Codice);
        QVERIFY(tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda));
    }

    std::unique_ptr<ServerFtpDiProva> m_server;
    std::unique_ptr<AziendaDiProva::Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmServizioAssistenza>> m_f;
    std::shared_ptr<tg::Connessione> m_db;
    // The current moment for the whole program during a test. The clock reads it at each call, so
    // assigning to it makes time pass.
    QDateTime m_adesso;
};

void TestFrmServizioAssistenza::initTestCase()
{
    // Started once, because the tests need a clean folder rather than a new server. If this check
    // fails, QtTest skips the test functions of the class.
    m_server = std::make_unique<ServerFtpDiProva>();
    QVERIFY(m_server->avvia());
}

void TestFrmServizioAssistenza::init()
{
    // The server outlives the single test, so what the previous one uploaded is removed here.
    // Without this the exact file lists compared in the tests would include old archives.
    QDir(m_server->radice() + QStringLiteral("ASSISTENZA")).removeRecursively();
    QVERIFY(QDir().mkpath(cartellaInvio()));
    QVERIFY(QDir().mkpath(cartellaRicezione()));
    m_adesso = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    // Captures this and not a copy of the moment, so a test can move the clock after init. cleanup
    // has to replace the function, because it refers to this object.
    Orologio::Imposta([this] { return m_adesso; });
    m_a = std::make_unique<AziendaDiProva::Azienda>();
    m_a->copiaPagine({QStringLiteral("mnuServizioAssistenza.HTM")});
    const QString supporto = m_a->cartelle.radice() + QStringLiteral("Supporto/");
    QDir().mkpath(supporto);
    // The support path is pointed at the test company's folder before the structure is created and
    // the database opened, as both must end up there.
    tg::Percorso(tg::PercorsoSupporto, supporto);
    QVERIFY(mStruttureMDB::StrutturaSupporto(QStringLiteral("Supporto")));
    m_db = ArchivioAssistenza::ApriSupporto();
    // Written before the window is created, so that it finds the server, the user and the
    // installation's heading, which schede then reads in the sender field.
    impostazioni();
    m_f = std::make_unique<FinestraDiProva<frmServizioAssistenza>>(&m_a->messaggi);
}

void TestFrmServizioAssistenza::cleanup()
{
    // The window is released first, then this object's hold on the support database, then the
    // company session. The company's folders go after that, when the connections into them are
    // closed.
    m_f.reset();
    m_db.reset();
    mDittaInLinea::ChiudiAzienda(true, true);
    m_a.reset();
    Orologio::Imposta({});
}

// ---- Cards ---------------------------------------------------------------------------

void TestFrmServizioAssistenza::schede_data()
{
    QTest::addColumn<bool>("conCronologia");
    QTest::newRow("nessuna richiesta") << false;
    QTest::newRow("con conversazioni") << true;
}

// Walks through the three cards in turn, with an empty history and with two conversations. The
// history decides which controls are visible, so most checks are written as equal to conCronologia
// or to its opposite.
void TestFrmServizioAssistenza::schede()
{
    QFETCH(bool, conCronologia);
    if (conCronologia) {
        ArchivioAssistenza a = archivio();
        a.RegistraRichiesta("mario", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "20240301-3240000", "Stampa",
                            "La stampa si ferma", false);
        // This reply makes the older conversation the most recent: "Stampa" began at 9:00, before
        // "Backup" at 11:00, but its last message is of 2 March. It must come first in the grid,
        // and the reply also closes it.
        a.RegistraRisposta(QDateTime(QDate(2024, 3, 2), QTime(9, 0)), "20240301-3240000", "Risolto", true);
        a.RegistraRichiesta("anna", QDateTime(QDate(2024, 3, 1), QTime(11, 0)), "20240301-3960000", "Backup",
                            "Il backup non parte", false);
        // Another program's row of the shared table is not ours to show.
        m_db->Esegui(QStringLiteral("INSERT INTO ServizioAssistenza (Programma, Utente, DataOra, Protocollo, Oggetto, "
                                    "Descrizione, Tipo, Stato, DataUltimoMsg) VALUES ('Altro', 'x', '2024-03-09 "
                                    "10:00:00', '20240309-1', 'Altrui', 'd', 'I', 'A', '2024-03-09 10:00:00')"));
    }
    m_f->apri();
    // The introduction first, without OK.
    QCOMPARE(frame()->SchedaInput(), quint8(2));
    QVERIFY(!frame()->ButtonOK()->isVisible());
    QCOMPARE(controllo<QLineEdit>("txtMittente")->text(), QStringLiteral("Studio Bianchi"));

    collegamento(16); // Cronologia
    QCOMPARE(frame()->SchedaInput(), quint8(0));
    QVERIFY(!frame()->ButtonOK()->isVisible());
    QCOMPARE(controllo<QLabel>("etcLabel11")->isVisible(), !conCronologia);
    QCOMPARE(controllo<QTableWidget>("grdCronologia")->isVisible(), conCronologia);
    // "Backup" has had no reply, so one conversation is still open; with an empty table there is
    // none.
    QCOMPARE(m_f->finestra()->RichiesteAperte(), conCronologia);
    if (conCronologia) {
        // The conversation with the latest message first, each heading before its messages.
        QCOMPARE(m_f->righe(QStringLiteral("grdCronologia"), {0, 2, 4}),
                 (QStringList{"Oggetto: Stampa||20240301-3240000", "mario|La stampa si ferma|20240301-3240000",
                              "Assistenza|Risolto|20240301-3240000", "     Oggetto: Backup||20240301-3960000",
                              "anna|Il backup non parte|20240301-3960000"}));
        auto *g = controllo<QTableWidget>("grdCronologia");
        // Grid row 0 is the heading of the closed conversation, rows 1 and 2 its messages; row 3
        // is the heading of the open one and row 4 its request. A message of the open one has a
        // lighter shade than its heading.
        QCOMPARE(g->item(0, 0)->background().color(), QColor(240, 240, 240)); // closed
        QCOMPARE(g->item(3, 0)->background().color(), QColor(255, 224, 224)); // open
        QCOMPARE(g->item(4, 2)->background().color(), QColor(255, 240, 240));
        QVERIFY(!g->item(2, 3)->icon().isNull()); // the reply came with attachments
        // No row is selected yet, so there is nothing to reply to. rispondi selects a message and
        // finds the same button enabled.
        QVERIFY(!pulsanteCronologia("cmdButton1")->isEnabled());
    }

    m_f->comando(QStringLiteral("#CMD:Scheda2"));
    QCOMPARE(frame()->SchedaInput(), quint8(1));
    QVERIFY(frame()->ButtonOK()->isVisible());
    QCOMPARE(frame()->ButtonOK()->text(), QStringLiteral("&Invia"));
    // The frame's cancel with an empty history, the window's own otherwise.
    QCOMPARE(frame()->ButtonANNULLA()->isVisible(), !conCronologia);
    QCOMPARE(annullaInvio()->isVisible(), conCronologia);
    // The protocol is taken from the moment the request card opens. The clock is still here, so
    // the same value can be computed for the comparison.
    QCOMPARE(m_f->finestra()->Protocollo(), ca::Protocollo(m_adesso));
    QCOMPARE(controllo<QLineEdit>("txtOggetto")->toolTip(), QStringLiteral("Protocollo: ") + ca::Protocollo(m_adesso));
    // A test starts only from its link: the option stays hidden.
    QVERIFY(!controllo<QCheckBox>("chkProva")->isVisible());
    // The archive option opens the company code.
    auto *archivi = controllo<QCheckBox>("chkInviaArchivi");
    auto *codice = controllo<QLineEdit>("txtCodice");
    QVERIFY(!codice->isEnabled());
    // click acts as the user does and emits clicked as well as toggled; setChecked would leave out
    // clicked.
    archivi->click();
    QVERIFY(codice->isEnabled());
    codice->setText(QStringLiteral("ALTRA"));
    archivi->click();
    QVERIFY(!codice->isEnabled());
    // Unticking empties the field but the code is remembered: ticked again, the box brings back
    // "ALTRA" and not the default.
    QCOMPARE(codice->text(), QString());
    archivi->click();
    QCOMPARE(codice->text(), QStringLiteral("ALTRA"));
    QVERIFY(m_a->messaggi.testi().isEmpty());
}

// ---- Sending -------------------------------------------------------------------------

void TestFrmServizioAssistenza::controlliPrimaDellInvio_data()
{
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QList<quint8>>("risposte");
    QTest::addColumn<int>("domande");
    // The two lengths stand on either side of the minimum of 50. At 49 the warning comes first
    // and, if accepted, the connection question follows, two in all; at 50 there is only the
    // connection question.
    QTest::newRow("49 caratteri, annulla per integrare") << 49 << QList<quint8>{tqSistema::vbCancel} << 1;
    QTest::newRow("49 caratteri, OK, poi niente internet")
        << 49 << QList<quint8>{tqSistema::vbOK, tqSistema::vbCancel} << 2;
    QTest::newRow("50 caratteri: nessuna avvertenza, niente internet") << 50 << QList<quint8>{tqSistema::vbCancel} << 1;
}

// Each data row ends in a refusal, at the first or at the second question. In both cases the
// window must stay on the request card with nothing uploaded and nothing recorded.
void TestFrmServizioAssistenza::controlliPrimaDellInvio()
{
    QFETCH(int, lunghezza);
    QFETCH(QList<quint8>, risposte);
    QFETCH(int, domande);
    m_f->apri();
    collegamento(14);
    scrivi(QStringLiteral("Stampa"), QString(lunghezza, u'x'));
    for (quint8 r : risposte)
        m_a->messaggi.rispondi({r});
    m_f->ok();
    QCOMPARE(m_a->messaggi.conteggio(), domande);
    const bool corta = lunghezza < ca::LunghezzaMinimaDescrizione;
    // Compared with corta rather than simply verified, so the same line also proves that the
    // warning is absent at 50 characters.
    QCOMPARE(m_a->messaggi.richieste().first().testo.startsWith(QStringLiteral("Le informazioni inserite")), corta);
    if (corta) {
        QCOMPARE(m_a->messaggi.richieste().first().stile, int(tqSistema::vbOKCancel + tqSistema::vbExclamation));
        QCOMPARE(m_a->messaggi.richieste().first().titolo, ca::TitoloServizioMinuscolo);
    }
    // A refusal of the warning puts the cursor in the description, ready to be extended. In the
    // other cases the last message must be the one about the connection.
    if (domande == 1 && corta)
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(controllo<QPlainTextEdit>("txtProblema")));
    else
        QVERIFY(m_a->messaggi.ultima().testo.startsWith(
            QStringLiteral("Si stanno per inviare informazioni al Servizio Assistenza")));
    // Refused: the card stays, nothing goes.
    QVERIFY(m_f->finestra()->isVisible());
    QCOMPARE(frame()->SchedaInput(), quint8(1));
    QVERIFY(nomi(cartellaInvio()).isEmpty());
    QVERIFY(righe().isEmpty());
}

void TestFrmServizioAssistenza::invio_data()
{
    QTest::addColumn<bool>("prova");
    QTest::newRow("richiesta in INVIO") << false;
    QTest::newRow("test di trasmissione in RICEZIONE") << true;
}

// The same steps for a real request and for a transmission test. A test is uploaded to RICEZIONE,
// where replies arrive, a real request to INVIO; the other folder must remain empty.
void TestFrmServizioAssistenza::invio()
{
    QFETCH(bool, prova);
    m_f->apri();
    collegamento(prova ? 17 : 14);
    QCOMPARE(frame()->SchedaInput(), quint8(1));
    QCOMPARE(controllo<QCheckBox>("chkProva")->isVisible(), prova);
    // Computed before the clock moves. The file keeps the protocol of 10:00:00, when the card was
    // opened, while the row recorded after the upload carries the moment of sending, 10:00:30.
    const QString protocollo = ca::Protocollo(m_adesso, prova);
    scrivi(QStringLiteral("Stampa bloccata"), Descrizione50);
    m_adesso = m_adesso.addSecs(30); // the moment of sending
    // One answer for the connection question and one for the message of success.
    m_a->messaggi.rispondi({tqSistema::vbOK, tqSistema::vbOK});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi().last(),
             QStringLiteral("La richiesta al Servizio Assistenza è stata inviata con successo!"));
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbInformation));
    QVERIFY(chiusa());

    const QString finale = ca::NomeArchivio(protocollo);
    QCOMPARE(nomi(prova ? cartellaRicezione() : cartellaInvio()), QStringList{finale});
    QVERIFY(nomi(prova ? cartellaInvio() : cartellaRicezione()).isEmpty());
    // The service reads the text; a test carries the fixed sentence, the table what was typed.
    QCOMPARE(testoRichiesta((prova ? cartellaRicezione() : cartellaInvio()) + finale),
             ca::TestoRichiesta(QStringLiteral("Stampa bloccata"), Descrizione50, prova));
    // The 0 is the number of attachments, as no company archive was requested. The row holds the
    // typed description in the test case too, although the uploaded text differs there.
    QCOMPARE(righe(), QStringList{QStringLiteral("I|A|") + protocollo + QStringLiteral("|Stampa bloccata|") +
                                  Descrizione50 + QStringLiteral("|0|2024-03-05 10:00:30")});
    // The text file is written in the company's folder to build the archive and must be gone after
    // a successful send. After a failed one it remains, as passwordErrata checks.
    QVERIFY(!QFile::exists(m_a->cartelle.azienda(m_a->Codice) + ca::FileRichiesta));
}

void TestFrmServizioAssistenza::passwordErrata()
{
    impostazioni(QStringLiteral("sbagliata"));
    m_f->apri();
    collegamento(14);
    scrivi(QStringLiteral("Stampa"), Descrizione50);
    m_a->messaggi.rispondi({tqSistema::vbOK});
    // Nothing may be recorded unless the upload succeeds: the checks that follow find no row and
    // no remote file, and the typed text still on the card.
    m_f->ok();
    // The cause on the line after the system's words.
    QCOMPARE(m_a->messaggi.testi().last(), QStringLiteral("Impossibile collegarsi al Servizio Assistenza: accertarsi "
                                                          "di essere connessi ad internet, quindi ritentare!\r\n"
                                                          "Utente o password non accettati dal server."));
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_a->messaggi.ultima().titolo, ca::TitoloServizio);
    // The card stays as typed, open to a second try.
    QVERIFY(m_f->finestra()->isVisible());
    QCOMPARE(frame()->SchedaInput(), quint8(1));
    QVERIFY(frame()->ButtonOK()->isVisible());
    QVERIFY(controllo<QPlainTextEdit>("txtProblema")->isEnabled());
    QCOMPARE(controllo<QPlainTextEdit>("txtProblema")->toPlainText(), Descrizione50);
    QVERIFY(!controllo<QWidget>("corProgress")->isVisible());
    QVERIFY(QFile::exists(m_a->cartelle.azienda(m_a->Codice) + ca::FileRichiesta));
    QVERIFY(righe().isEmpty());
    QVERIFY(nomi(cartellaInvio()).isEmpty());

    // The password put right, the same card goes.
    impostazioni();
    // The earlier messages are cleared and two answers queued, because this time the send gets as
    // far as the message of success.
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({tqSistema::vbOK, tqSistema::vbOK});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi().last(),
             QStringLiteral("La richiesta al Servizio Assistenza è stata inviata con successo!"));
    // The second attempt goes out under the protocol the card already had, and leaves one file and
    // one row: the failed attempt adds neither.
    QCOMPARE(nomi(cartellaInvio()), QStringList{ca::NomeArchivio(ca::Protocollo(m_adesso))});
    QCOMPARE(righe().size(), 1);
}

void TestFrmServizioAssistenza::rispondi_data()
{
    QTest::addColumn<QString>("protocollo");
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<int>("risposta"); // to the reopening warning; 0 none asked
    // The value 0 means that no question is expected, so the test queues no answer and requires
    // the message count to be 0.
    QTest::newRow("chiusa, si riapre") << QStringLiteral("20240301-3240000") << true << int(tqSistema::vbYes);
    QTest::newRow("chiusa, rinuncia") << QStringLiteral("20240301-3240000") << true << int(tqSistema::vbNo);
    QTest::newRow("aperta, nessuna avvertenza") << QStringLiteral("20240301-3240000") << false << 0;
    // The PROVA suffix in the protocol is what marks a transmission test. A closed test can be
    // continued without the warning about reopening.
    QTest::newRow("test chiuso, nessuna avvertenza") << QStringLiteral("20240301-3240000PROVA") << true << 0;
}

void TestFrmServizioAssistenza::rispondi()
{
    QFETCH(QString, protocollo);
    QFETCH(bool, chiusa);
    QFETCH(int, risposta);
    ArchivioAssistenza a = archivio();
    a.RegistraRichiesta("mario", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), protocollo, "Stampa", "Non stampa", false);
    // Recording a reply is what closes a conversation; without it the request stays open. It also
    // makes the number of rows before the follow-up 2 instead of 1.
    if (chiusa)
        a.RegistraRisposta(QDateTime(QDate(2024, 3, 2), QTime(9, 0)), protocollo, "Risolto", false);
    const int prima = righe().size();
    m_f->apri();
    collegamento(16);
    auto *g = controllo<QTableWidget>("grdCronologia");
    // Row 0 is the heading of the conversation, row 1 its first message.
    g->selectRow(1);
    QVERIFY(pulsanteCronologia("cmdButton1")->isEnabled());
    if (risposta)
        m_a->messaggi.rispondi({quint8(risposta)});
    pulsanteCronologia("cmdButton1")->click();
    QCOMPARE(m_a->messaggi.conteggio(), risposta ? 1 : 0);
    if (risposta) {
        QVERIFY(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Avvertenza: si sta mandando una richiesta")));
        QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbExclamation));
    }
    if (risposta == tqSistema::vbNo) {
        QCOMPARE(frame()->SchedaInput(), quint8(0));
        // After a No the test ends on the history card, as there is no follow-up to send.
        return;
    }
    QCOMPARE(frame()->SchedaInput(), quint8(1));
    QCOMPARE(controllo<QLineEdit>("txtOggetto")->text(), QStringLiteral("RE: Stampa"));
    QVERIFY(!controllo<QLineEdit>("txtOggetto")->isEnabled());
    // A follow-up keeps the protocol of its conversation instead of taking one from the clock; it
    // is what ties the new row to the old ones and gives the uploaded file its name.
    QCOMPARE(m_f->finestra()->Protocollo(), protocollo);
    // The test option cannot change on a follow-up; a test's follow-up is a test.
    QVERIFY(!controllo<QCheckBox>("chkProva")->isEnabled());
    QCOMPARE(controllo<QCheckBox>("chkProva")->isChecked(), protocollo.endsWith(ca::Prova));

    // The empty subject is not written, because scrivi leaves a disabled field alone.
    scrivi(QString(), Descrizione50 + QStringLiteral(" ancora"));
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({tqSistema::vbOK, tqSistema::vbOK});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi().last(),
             QStringLiteral("La richiesta al Servizio Assistenza è stata inviata con successo!"));
    QCOMPARE(nomi(protocollo.endsWith(ca::Prova) ? cartellaRicezione() : cartellaInvio()),
             QStringList{ca::NomeArchivio(protocollo)});
    // Every row of the conversation open again, with the follow-up's moment as its last.
    const QStringList r = righe();
    // The follow-up adds one row and changes the existing ones: with a reply in place there are
    // three, and its row too must go back from closed to open, R|A.
    QCOMPARE(r.size(), prima + 1);
    QVERIFY(r.last().startsWith(QStringLiteral("I|A|") + protocollo + QStringLiteral("|RE: Stampa|")));
    for (const QString &x : r) {
        QVERIFY2(x.startsWith(QStringLiteral("I|A|")) || x.startsWith(QStringLiteral("R|A|")), qPrintable(x));
        QVERIFY2(x.endsWith(QStringLiteral("|2024-03-05 10:00:00")), qPrintable(x));
    }
}

void TestFrmServizioAssistenza::archivioEAnnullamento_data()
{
    QTest::addColumn<bool>("annulla");
    QTest::addColumn<bool>("altroProgramma"); // another program holds the company until asked
    QTest::addColumn<bool>("esc");            // the cancel by Esc instead of the button
    QTest::addColumn<bool>("senzaCopia");     // a catalogued company without its folder: no backup
    QTest::newRow("con gli archivi") << false << false << false << false;
    QTest::newRow("azienda in uso, poi libera") << false << true << false << false;
    QTest::newRow("copia non riuscita: senza archivi") << false << false << false << true;
    QTest::newRow("annullato durante l'invio") << true << false << false << false;
    QTest::newRow("annullato con Esc") << true << false << true << false;
}

// The request with the company's backup attached. The company must be released for the copy and
// taken back afterwards, whatever the outcome, so those checks stand before the branch between a
// cancelled and a completed send.
void TestFrmServizioAssistenza::archivioEAnnullamento()
{
    QFETCH(bool, annulla);
    QFETCH(bool, altroProgramma);
    QFETCH(bool, esc);
    QFETCH(bool, senzaCopia);
    aziendaInLinea();
    // A large attachment of the company, so that the upload takes a while.
    const QString allegati = m_a->cartelle.azienda(m_a->Codice) + QStringLiteral("Allegati/00001/");
    QVERIFY(QDir().mkpath(allegati));
    if (annulla) {
        QFile grande(allegati + QStringLiteral("scansione.bin"));
        QVERIFY(grande.open(QIODevice::WriteOnly));
        QByteArray blocco(1024 * 1024, Qt::Uninitialized);
        for (int i = 0; i < 24; ++i) {
            // Random bytes hardly compress, so 24 blocks of 1 MiB stay about 24 MiB in the archive
            // and the upload lasts long enough to be cancelled. Each fill writes 1048576 / 4 =
            // 262144 integers, the whole block.
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(blocco.data()),
                                                  blocco.size() / int(sizeof(quint32)));
            grande.write(blocco);
        }
    }
    m_f->apri();
    collegamento(14);
    scrivi(QStringLiteral("Archivi"), Descrizione50);
    // Ticking the box proposes the company in line, which the next check reads from the code
    // field.
    controllo<QCheckBox>("chkInviaArchivi")->click();
    QCOMPARE(controllo<QLineEdit>("txtCodice")->text(), m_a->Codice);
    if (senzaCopia) {
        // The company exists in the catalogue but has no folder, so the backup fails at that point
        // and the request must go on without it.
        mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), QStringLiteral("0002"),
                                 QStringLiteral("Senza cartella"));
        controllo<QLineEdit>("txtCodice")->setText(QStringLiteral("0002"));
    }

    // Takes hold of the company as a second program would. It is released inside the answer to the
    // question, to show that the window tries again after the OK.
    auto altro = altroProgramma ? std::make_unique<AltroProgramma>(m_a->cartelle.azienda(m_a->Codice)) : nullptr;
    QVERIFY(!altro || altro->preso());
    QStringList chiesti;
    int sonoLibera = 0;
    QPointer<QPushButton> annullaInvio = this->annullaInvio();
    QPointer<QProgressBar> barra = controllo<QProgressBar>("barProgress");
    // Replaces the queue of answers for this test, because an answer here depends on the text of
    // the question and one of them must also release the company. The texts are collected in
    // chiesti, since the usual message list is not the one answering.
    const auto precedente = tqSistema::ImpostaRisponditoreMessaggi([&](const tqSistema::RichiestaMessaggio &m) {
        chiesti << m.testo;
        if (m.testo.startsWith(QStringLiteral("Per inviare gli archivi"))) {
            ++sonoLibera;
            altro.reset(); // the other program lets the company go
            return quint8(tqSistema::vbOK);
        }
        if (m.testo.startsWith(QStringLiteral("Si è sicuri")))
            return quint8(tqSistema::vbYes);
        // Other messages get the default button of their style, so the request proceeds as if the
        // user had pressed Enter.
        return quint8(tqSistema::RispostaPredefinita(m.stile));
    });
    // The cancel pressed as soon as the archive's bytes are on their way.
    bool premuto = false;
    bool chiusuraRifiutata = false;
    // A guarded pointer, which becomes null if the window is deleted while the send is running.
    QPointer<frmServizioAssistenza> finestra = m_f->finestra();
    if (annulla)
        connect(barra.data(), &QProgressBar::valueChanged, this, [&](int valore) {
            // The bar must have passed 2000 on its own scale, so that the cancel falls in the
            // middle of the work and not at its start.
            if (!premuto && annullaInvio && annullaInvio->isVisible() && valore > 2000) {
                // Set before close and click, because both can process events and move the bar
                // again, which would bring control back into this handler.
                premuto = true;
                // The window cannot be closed under the transfer; it is stopped.
                chiusuraRifiutata = !finestra->close();
                if (esc)
                    QTest::keyClick(finestra.data(), Qt::Key_Escape);
                else
                    annullaInvio->click();
            }
        });
    m_f->ok();
    // Restored before the checks, since the function refers to local variables and a failed check
    // returns from the test at once.
    tqSistema::ImpostaRisponditoreMessaggi(precedente);
    // Asked once and not again: after the company was let go, the second attempt found it free.
    QCOMPARE(sonoLibera, altroProgramma ? 1 : 0);
    // The company is in line again, held by this program.
    QCOMPARE(mDittaInLinea::CodiceAziendaInLinea(), m_a->Codice);
    QVERIFY(tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda));
    // The lock has to be held again on the same folder. Otherwise another program could take the
    // company while this one still has it open.
    QCOMPARE(BloccoAzienda::CartellaBloccata(), m_a->cartelle.azienda(m_a->Codice));
    const QString finale = ca::NomeArchivio(ca::Protocollo(m_adesso));
    if (annulla) {
        // Guards against a false success: if the upload had ended before the bar reached the
        // threshold, the cancel would not have been tried at all.
        QVERIFY(premuto);
        QVERIFY(chiusuraRifiutata);
        QVERIFY2(
            chiesti.contains(QStringLiteral("La richiesta al Servizio Assistenza è stata interrotta dall'utente!")),
            qPrintable(chiesti.join('\n')));
        QVERIFY(!chiesti.contains(QStringLiteral("La richiesta al Servizio Assistenza è stata inviata con successo!")));
        // A partly uploaded file must not remain on the server under any name, where the service
        // could take it for a complete request.
        QVERIFY2(nomi(cartellaInvio()).isEmpty(), qPrintable(nomi(cartellaInvio()).join(',')));
        QVERIFY(righe().isEmpty());
        QVERIFY(m_f->finestra()->isVisible());
        QVERIFY(controllo<QPlainTextEdit>("txtProblema")->isEnabled());
        // Either the window's cancel is hidden again or the OK button is back beside it; in both
        // cases the user can go on from the card.
        QVERIFY(!annullaInvio->isVisible() || frame()->ButtonOK()->isVisible());
        return;
    }
    QVERIFY2(chiesti.contains(QStringLiteral("La richiesta al Servizio Assistenza è stata inviata con successo!")),
             qPrintable(chiesti.join('\n')));
    QCOMPARE(nomi(cartellaInvio()), QStringList{finale});
    // A backup that could not be made is told with its cause, and the request goes without it.
    QCOMPARE(chiesti
                 .filter(QRegularExpression(QStringLiteral("^Copia di sicurezza interrotta!\r\ncartella "
                                                           "dell'azienda .+ non trovata")))
                 .size(),
             senzaCopia ? 1 : 0);
    // The archive holds the request's text first and then the backup. When the copy failed the
    // text is alone, and the recorded number of attachments is 0 instead of 1.
    const QStringList voci = senzaCopia ? QStringList{ca::FileRichiesta}
                                        : QStringList{ca::FileRichiesta, ca::Programma + QStringLiteral(".TQB")};
    QCOMPARE(tqSistema::VociZip(cartellaInvio() + finale), voci);
    QCOMPARE(righe().size(), 1);
    QVERIFY2(righe().first().contains(senzaCopia ? QStringLiteral("|0|2024-03-05") : QStringLiteral("|1|2024-03-05")),
             qPrintable(righe().first()));
}

// ---- Receiving -----------------------------------------------------------------------

void TestFrmServizioAssistenza::ricezione()
{
    // Two open requests and three files on the server, of which one is to be taken. The other two
    // are a protocol this installation does not know and a file already marked with the two
    // leading underscores.
    ArchivioAssistenza a = archivio();
    a.RegistraRichiesta("mario", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "20240301-3240000", "Stampa", "x", false);
    a.RegistraRichiesta("mario", QDateTime(QDate(2024, 3, 4), QTime(9, 0)), "20240304-3240000", "Backup", "y", false);
    risposta(QStringLiteral("Velmorasti-20240301-3240000.TQB"),
             QStringLiteral("OGGETTO:\r\nRE: Stampa\r\nDESCRIZIONE:\r\nRisolto, è così."), {QStringLiteral("log.txt")});
    risposta(QStringLiteral("Velmorasti-20240101-1.TQB"), QStringLiteral("altra installazione"));
    // It belongs to the second request, which is still open, so the prefix is the one thing that
    // keeps it from being downloaded.
    risposta(QStringLiteral("__Velmorasti-20240304-3240000.TQB"), QStringLiteral("già presa"));
    m_f->apri();
    // OK to the connection question, then Yes to the question asked about the one reply found.
    m_a->messaggi.rispondi({tqSistema::vbOK, tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:RicezioneMessaggi"));
    QCOMPARE(m_a->messaggi.testi(),
             (QStringList{QStringLiteral("Si stanno per ricercare risposte alle richieste inviate al Servizio "
                                         "Assistenza: accertarsi di essere connessi internet!\r\n\r\nSelezionare OK "
                                         "per continuare, altrimenti ANNULLA per rinunciare."),
                          ca::DomandaRicezione(1)}));
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbInformation));
    // Recorded, its conversation closed and first; the remote file put aside; the others left.
    QCOMPARE(nomi(cartellaRicezione()), (QStringList{QStringLiteral("Velmorasti-20240101-1.TQB"),
                                                     QStringLiteral("__Velmorasti-20240301-3240000.TQB"),
                                                     QStringLiteral("__Velmorasti-20240304-3240000.TQB")}));
    const QStringList r = righe();
    QCOMPARE(r.size(), 3);
    // Only the part after DESCRIZIONE is stored as the text; the subject field stays empty
    // although the reply had one, which gives the double bar. The 1 counts log.txt.
    QVERIFY2(r.last().startsWith(QStringLiteral("R|C|20240301-3240000||Risolto, è così.|1|")), qPrintable(r.last()));
    // The reply closes the request it answers as well. The second conversation is not touched and
    // keeps the program waiting for an answer.
    QVERIFY(r.first().startsWith(QStringLiteral("I|C|20240301-3240000|")));
    QCOMPARE(frame()->SchedaInput(), quint8(0));
    QVERIFY(frame()->Enabled());
    QVERIFY(!controllo<QWidget>("corProgress")->isVisible());
    QCOMPARE(controllo<QTableWidget>("grdCronologia")->item(0, 0)->text(), QStringLiteral("Oggetto: Stampa"));
    QCOMPARE(controllo<QTableWidget>("grdCronologia")->item(2, 0)->text(), QStringLiteral("Assistenza"));

    // Nothing more for the open one.
    m_a->messaggi.azzera();
    // The second round still connects, as one request is open, but finds nothing to take: the
    // reply just read now has the prefix too. The number of rows must not change.
    m_a->messaggi.rispondi({tqSistema::vbOK});
    m_f->comando(QStringLiteral("#CMD:RicezioneMessaggi"));
    QCOMPARE(m_a->messaggi.testi().last(), QStringLiteral("Nessun messaggio nuovo!"));
    QCOMPARE(righe().size(), 3);
}

void TestFrmServizioAssistenza::nessunaAttesa_data()
{
    QTest::addColumn<bool>("conRichieste");
    QTest::addColumn<QString>("testo");
    QTest::newRow("nessuna richiesta") << false << ca::TestoNessunaAttesa(true);
    QTest::newRow("tutte con risposta") << true << ca::TestoNessunaAttesa(false);
}

// With no open request the window answers at once: the expected list holds one text, without the
// question about the connection. The wording differs between no requests at all and requests
// already answered.
void TestFrmServizioAssistenza::nessunaAttesa()
{
    QFETCH(bool, conRichieste);
    QFETCH(QString, testo);
    if (conRichieste) {
        ArchivioAssistenza a = archivio();
        a.RegistraRichiesta("mario", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "20240301-1", "Stampa", "x", false);
        a.RegistraRisposta(QDateTime(QDate(2024, 3, 2), QTime(9, 0)), "20240301-1", "Risolto", false);
        // A reply is waiting on the server for a conversation already closed. It must not be
        // fetched, so the table keeps its two rows.
        risposta(QStringLiteral("Velmorasti-20240301-1.TQB"), QStringLiteral("OGGETTO:\r\n\r\nDESCRIZIONE:\r\nAncora"));
    }
    m_f->apri();
    collegamento(15); // Messaggi in arrivo
    QCOMPARE(m_a->messaggi.testi(), QStringList{testo});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbInformation));
    QCOMPARE(m_a->messaggi.ultima().titolo, ca::TitoloServizio);
    QCOMPARE(righe().size(), conRichieste ? 2 : 0);
}

void TestFrmServizioAssistenza::verificaAvvio_data()
{
    QTest::addColumn<bool>("inAttesa");
    QTest::addColumn<int>("scelta");
    QTest::addColumn<bool>("mostrata");
    // When nothing has arrived the check says nothing and the window goes away by itself, so the
    // start-up is not disturbed.
    QTest::newRow("nessuna risposta: silenzio") << false << 0 << false;
    QTest::newRow("una risposta, no") << true << int(tqSistema::vbNo) << false;
    QTest::newRow("una risposta, si") << true << int(tqSistema::vbYes) << true;
}

void TestFrmServizioAssistenza::verificaAvvio()
{
    QFETCH(bool, inAttesa);
    QFETCH(int, scelta);
    QFETCH(bool, mostrata);
    ArchivioAssistenza a = archivio();
    a.RegistraRichiesta("mario", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "20240301-1", "Stampa", "x", false);
    if (inAttesa)
        risposta(QStringLiteral("Velmorasti-20240301-1.TQB"), QStringLiteral("OGGETTO:\r\n\r\nDESCRIZIONE:\r\nOk"));
    // Loaded hidden, as the start-up loads it.
    QPointer<frmServizioAssistenza> w = m_f->crea();
    // A choice of 0 stands for no question expected, and no answer is queued.
    if (scelta)
        m_a->messaggi.rispondi({quint8(scelta)});
    // Called by name through the meta-object, so the method must remain a slot or be invokable
    // under this spelling. The direct connection runs it before the call returns, and the messages
    // can be checked on the next line.
    QVERIFY(QMetaObject::invokeMethod(w, "VerificaRisposteMsg", Qt::DirectConnection));
    QCOMPARE(m_a->messaggi.testi(),
             inAttesa ? QStringList{tqGestioneStringheProgrammi::TestoNuoviMessaggi(1)} : QStringList());
    if (inAttesa)
        QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
    if (mostrata) {
        // A Yes shows the window that was loaded hidden, which then goes through its normal
        // start-up.
        QVERIFY(w && w->isVisible());
        QVERIFY(m_f->attendiAvvio());
    } else {
        // Without a Yes the hidden window must delete itself. The guarded pointer turns null when
        // that happens, and the wait allows ten seconds for it.
        QVERIFY(QTest::qWaitFor([&] { return w.isNull(); }, 10000));
    }
    // The reply is only counted: it waits for "Messaggi in arrivo".
    QCOMPARE(righe().size(), 1);
    // The file is still there, since the check counts the replies without taking them. The row
    // count above shows that the reply was not recorded either.
    QCOMPARE(nomi(cartellaRicezione()).size(), inAttesa ? 1 : 0);
}

PROVA_MAIN(TestFrmServizioAssistenza)
} // namespace tst_frmservizioassistenza

#include "tst_frmservizioassistenza.moc"
