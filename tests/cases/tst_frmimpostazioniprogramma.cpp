// The settings window, offscreen: each value typed into its control and
// confirmed is what the program's own reader of that setting then returns
// (the intermediary's exchange, scrambled; the e-invoices; the support
// service; the mail; Postel and BancoPosta; the delegation document; outside
// programs), passwords are never shown back and an empty box keeps them,
// values that cannot be kept are refused with their cause and nothing is
// written, and "Prova" of the intermediary's exchange and of the support
// server against a real pyftpdlib server on loopback says what failed. The desktop's secret store
// is off, as it is in every test: the passwords go into the settings file.

#include "support/MessaggiScriptati.h"
#include "support/ServerFtpDiProva.h"

#include "cases/ScambioAssistenza.h"
#include "common/Impostazioni.h"
#include "common/tqSistema.h"
#include "companies/CopiaArchivi.h"
#include "database/ServiziAzienda.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/RendiXml.h"
#include "einvoice/mCifraFirma.h"
#include "mail/mEditor.h"
#include "platform/ImpostazioniProgramma.h"
#include "platform/PostaElettronica.h"
#include "platform/Segreti.h"
#include "platform/cClientFtp.h"
#include "platform/frmImpostazioniProgramma.h"
#include "postel/ImpostazioniInstallazionePostel.h"
#include "postel/frmIncassoAutomaticoPostel.h"
#include "sdi/AziendeDelega.h"
#include "sdi/TestiRegistroFE.h"
#include "sdi/TrasmissioneSDI.h"
#include "shell/TeleAssistenza.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_frmimpostazioniprogramma {

namespace {

namespace ip = ImpostazioniProgramma;
namespace pe = PostaElettronica;
namespace pi = ImpostazioniPostelInstallazione;

// Writes a switch the way the table below types it, so that typed and read values compare as text.
QString si(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// For settings that are read straight from the program's key, where the table names no dedicated
// reader.
QString programma(const QString &nome)
{
    return Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, nome);
}

// One setting: what is typed into its control ("1"/"0" a switch, the index
// of a choice), and what the program's reader of the setting then returns.
struct Riga
{
    // The control's object name. It finds the widget in the window, matches the entry in
    // ip::Voci() and names the test row.
    const char *controllo;
    QString digitato;
    // Kept apart from the typed text because some readers complete or translate the value:
    // "clienti" comes back as "clienti/", and the chkSviluppo switch as the name of the setting in
    // use.
    QString atteso;
    // Called once before the window opens and again after the confirmation, so it has to read the
    // settings afresh each time.
    std::function<QString()> lettore;
    QList<QPair<QString, QString>> insieme = {}; // typed too: what the window asks along with it
};

// Built at the first call and unchanged afterwards, so an index into it stays valid for the whole
// run. The data function passes that index, which spares registering a type that holds a
// std::function as a test column.
const std::vector<Riga> &righe()
{
    // Each expected value must differ from what its reader returns on empty settings, because
    // valori() checks that too. This is why chkFtpTLS is typed as "0": with nothing stored the
    // reader answers "1". The intermediary's password holds accented letters and signs, so the
    // round trip covers more than ASCII.
    static const std::vector<Riga> r = {
        {"txtServerFtpSDI", "ftp.intermediario.it:2121", "ftp.intermediario.it:2121",
         [] { return TrasmissioneSDI::Accesso::DaImpostazioni().cServer; }},
        {"txtUtenteFtpSDI", "studio.dolvenstra", "studio.dolvenstra",
         [] { return TrasmissioneSDI::Accesso::DaImpostazioni().cUtente; }},
        {"txtPasswordFtpSDI", "Pà$$w0rd ù", "Pà$$w0rd ù",
         [] { return TrasmissioneSDI::Accesso::DaImpostazioni().cPassword; }},
        {"txtCartellaFtpSDI", "clienti/velmorasti", "clienti/velmorasti/",
         [] { return TrasmissioneSDI::Accesso::DaImpostazioni().cCartellaBase; }},
        {"txtCodiceClienteIntermediario", "CASELLA07", "CASELLA07",
         [] { return ServiziAzienda::CodiceClienteIntermediario(); }},
        {"chkFtpTLS", "0", "0", [] { return si(cClientFtp::Opzioni::DaImpostazioni().lTLS); }},
        {"txtFtpFileCA", "/etc/velmorasti/intermediario.pem", "/etc/velmorasti/intermediario.pem",
         [] { return cClientFtp::Opzioni::DaImpostazioni().cFileCA; }},
        {"txtFtpTempoConnessione", "45", "45",
         [] { return QString::number(cClientFtp::Opzioni::DaImpostazioni().nTempoConnessione); }},
        {"txtFtpTempoRisposta", "90", "90",
         [] { return QString::number(cClientFtp::Opzioni::DaImpostazioni().nTempoRisposta); }},

        {"txtCodiceFiscaleIntermediario", "01234567897", "01234567897",
         [] { return Impostazioni::LeggiTesto(RegistroFE::ChiaveImpostazioni(), "CodiceFiscaleIntermediario"); }},
        {"txtIndirizzoServizioControllo", "https://controllo.example.it", "https://controllo.example.it",
         [] { return Impostazioni::LeggiTesto(RegistroFE::ChiaveImpostazioni(), "IndirizzoServizioControllo"); }},
        {"chkModalitaHub", "1", "1",
         [] {
             // The same reader runs before and after the change within one process, so the mode is
             // read again from the settings before it is asked for. The second call follows the
             // read so that later callers do not depend on this one.
             ServiziAzienda::RileggiModalitaHub();
             const bool hub = ServiziAzienda::ModalitaHub();
             ServiziAzienda::RileggiModalitaHub();
             return si(hub);
         }},
        {"txtCodiceAziendaIntermediario", "HUB", "HUB", [] { return ServiziAzienda::CodiceAziendaIntermediario(); }},
        {"txtCartellaAziendaIntermediario", "/srv/hub", "/srv/hub",
         [] { return ServiziAzienda::CartellaAziendaIntermediario(); }},
        {"txtCartellaCertificatiSdI", "/srv/certificati", "/srv/certificati/",
         [] { return mCifraFirma::CartellaCertificati(); }},
        {"txtPassPhraseCertificatiSdI", "frase segreta", "frase segreta",
         [] { return Segreti::Leggi(ip::PassPhraseCertificati()); }},
        {"txtFileCertificatiCAFirme", "/srv/ca.pem", "/srv/ca.pem",
         [] { return programma(LetturaDocumento::ImpostazioneCertificatiCA); }},
        {"txtIndirizzoFoglioStileAssoSoftware", "https://fogli.example.it/asw.xsl", "https://fogli.example.it/asw.xsl",
         [] { return RendiXml::IndirizzoFoglioAssoSoftware(); }},
        {"txtIndirizzoFoglioStileNSO", "https://fogli.example.it/nso.xsl", "https://fogli.example.it/nso.xsl",
         [] { return RendiXml::IndirizzoFoglioNSO(); }},

        {"txtServerAssistenza", "assistenza.example.it", "assistenza.example.it",
         [] { return ScambioAssistenza::Impostazioni::DaImpostazioni().cServer; }},
        {"txtUtenteAssistenza", "studio07", "studio07",
         [] { return ScambioAssistenza::Impostazioni::DaImpostazioni().cUtente; }},
        {"txtPasswordAssistenza", "assistenza!2024", "assistenza!2024",
         [] { return ScambioAssistenza::Impostazioni::DaImpostazioni().cPassword; }},
        {"txtPercorsoBaseAssistenza", "clienti", "clienti/",
         [] { return ScambioAssistenza::Impostazioni::DaImpostazioni().cPercorsoBase; }},
        {"txtCodiceInstallazione", "INST-07", "INST-07",
         [] { return ScambioAssistenza::Impostazioni::DaImpostazioni().cCodiceInstallazione; }},
        {"txtIntestazioneInstallazione", "Studio Dolvenstra", "Studio Dolvenstra",
         [] { return ScambioAssistenza::Impostazioni::DaImpostazioni().cIntestazioneInstallazione; }},
        {"txtComandoTeleAssistenza", "/opt/assistenza/avvia", "/opt/assistenza/avvia",
         [] { return TeleAssistenza::ComandoStrumento(QDate(2024, 3, 1)); }},
        {"txtCartellaTeleAssistenza", "/opt/strumenti", "/opt/strumenti/",
         [] { return TeleAssistenza::CartellaStrumento(); }},
        {"txtIndirizzoTeleAssistenza", "https://assistenza.example.it/remota", "https://assistenza.example.it/remota",
         [] { return TeleAssistenza::IndirizzoScaricamento().toString(); }},

        {"txtSmtpServer", "smtp.example.it", "smtp.example.it",
         [] { return pe::ImpostazioniSmtp::DaImpostazioni().cServer; },
         QList<QPair<QString, QString>>{{"txtSmtpMittente", "ufficio@example.it"}}},
        {"txtSmtpPorta", "2525", "2525", [] { return QString::number(pe::ImpostazioniSmtp::DaImpostazioni().nPorta); }},
        {"cmbSmtpSicurezza", "2", "2",
         [] { return QString::number(int(pe::ImpostazioniSmtp::DaImpostazioni().nSicurezza)); }},
        {"txtSmtpUtente", "fatture@example.it", "fatture@example.it",
         [] { return pe::ImpostazioniSmtp::DaImpostazioni().cUtente; }},
        {"txtSmtpPassword", "posta segreta", "posta segreta",
         [] { return pe::ImpostazioniSmtp::DaImpostazioni().cPassword; }},
        {"txtSmtpMittente", "ufficio@example.it", "ufficio@example.it",
         [] { return pe::ImpostazioniSmtp::DaImpostazioni().cMittente; }},
        {"txtSmtpFileCA", "/srv/smtp.pem", "/srv/smtp.pem",
         [] { return pe::ImpostazioniSmtp::DaImpostazioni().cFileCA; }},
        {"txtSmtpTempo", "120", "120", [] { return QString::number(pe::ImpostazioniSmtp::DaImpostazioni().nTempo); }},

        {"txtIndirizzoLottoProva", "prova@postel.example.it", "prova@postel.example.it",
         [] { return pi::Indirizzo(false); }},
        {"txtIndirizzoLottoReale", "lotti@postel.example.it", "lotti@postel.example.it",
         [] { return pi::Indirizzo(true); }},
        {"txtIndirizzoBollettini", "bollettini@example.it", "bollettini@example.it",
         [] { return pi::IndirizzoBollettini(); }},
        {"txtIndirizzoBollettiniProva", "bollettini.prova@example.it", "bollettini.prova@example.it",
         [] { return Impostazioni::LeggiTesto(pi::Chiave(), pi::NomeIndirizzoBollettiniProva); }},
        {"chkSviluppo", "1", pi::NomeIndirizzoBollettiniProva, [] { return pi::NomeIndirizzoBollettiniInUso(); }},
        {"txtIndirizzoBancoPosta", "bancoposta@example.it", "bancoposta@example.it",
         [] { return Impostazioni::LeggiTesto(pi::Chiave(), frmIncassoAutomaticoPostel::NomeIndirizzoBancoPosta); }},
        {"txtCodiceLavoro", "L123", "L123", [] { return pi::Costanti().codiceLavoro; }},
        {"txtTipoBollettino", "896", "896", [] { return pi::Costanti().tipoBollettino; }},
        {"txtCodiceLettera", "LT9", "LT9", [] { return pi::Costanti().codiceLettera; }},
        {"txtModuloBollettino", "MB1", "MB1", [] { return pi::Costanti().moduloBollettino; }},
        {"txtModuloCarta", "MC2", "MC2", [] { return pi::Costanti().moduloCarta; }},

        {"txtIntestatarioServizio", "Studio Dolvenstra Srl", "Studio Dolvenstra Srl",
         [] { return AziendeDelega::IntestatarioServizio(); }},
        {"txtTitolareTrattamento", "Studio Dolvenstra Srl, via Roma 1", "Studio Dolvenstra Srl, via Roma 1",
         [] { return AziendeDelega::TitolareTrattamento(); }},
        {"txtIndirizzoDelegaDiretta", "https://deleghe.example.it/DelegaDiretta.pdf",
         "https://deleghe.example.it/DelegaDiretta.pdf", [] { return AziendeDelega::IndirizzoDelegaDiretta(); }},

        {"txtEditorRtf", "/usr/bin/abiword", "/usr/bin/abiword", [] { return programma(mEditor::ImpostazioneEditor); }},
        {"txtIndirizzoSitoProduttore", "https://produttore.example.it", "https://produttore.example.it",
         [] { return programma("IndirizzoSitoProduttore"); }},
        {"txtIndirizzoInformazioniCopiaArchivi", "https://produttore.example.it/copia.htm",
         "https://produttore.example.it/copia.htm", [] { return CopiaArchivi::IndirizzoInformazioni(); }},
    };
    return r;
}

// Types the value into the control as a user does.
void digita(QWidget *finestra, const QString &controllo, const QString &valore)
{
    // The widget is looked up by object name and its kind decides how the value goes in. A missing
    // control fails the test, but the check returns from this helper alone and the caller goes on.
    QWidget *w = finestra->findChild<QWidget *>(controllo);
    QVERIFY2(w, qPrintable(controllo));
    // A click toggles the box, so it is sent just when the state has to change. It lands 4 pixels
    // from the left edge at half height, on the indicator, since a click in the blank part of a
    // wide check box has no effect.
    if (auto *c = qobject_cast<QCheckBox *>(w)) {
        if (c->isChecked() != (valore == QLatin1String("1")))
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
    } else if (auto *s = qobject_cast<QComboBox *>(w)) {
        // For a list the value is the index of the choice, so "2" selects the third entry.
        s->setCurrentIndex(valore.toInt());
    } else if (auto *t = qobject_cast<QLineEdit *>(w)) {
        // The box may already show a stored or default value. Selecting it and deleting replaces
        // it, where typing alone would add to it.
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        // Key by key, with the character's text (keyClicks takes ASCII only).
        for (const QChar carattere : valore)
            QTest::sendKeyEvent(QTest::Click, t, Qt::Key_unknown, QString(carattere), Qt::NoModifier);
    }
}

// The window is shown and not run with exec(), so the click returns here and the caller can read
// result(), visibility and messages straight away.
void conferma(QDialog &finestra)
{
    QTest::mouseClick(finestra.findChild<QPushButton *>(QStringLiteral("cmdConferma")), Qt::LeftButton);
}

// The settings file's text: a password typed must not be in it.
QByteArray fileImpostazioni()
{
    // Opened anew at each call, so it shows what is on disk at that moment. A file that cannot be
    // opened gives an empty array, the same as an empty file.
    QFile f(Impostazioni::FileImpostazioni());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test works on a settings file of its own in a temporary folder. Values enter through the
// window's controls with digita() and conferma(), and are then read through the program's readers,
// not through the window's own code. Messages are caught by MessaggiScriptati, so a refusal can be
// compared word for word instead of stopping the run at a dialog.
class TestFrmImpostazioniProgramma : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Comes before any window or reader is used, so that they find the empty temporary folder
        // and not the settings of whoever runs the tests.
        Impostazioni::ReindirizzaInCartella(m_dir->path());
        m_messaggi = std::make_unique<MessaggiScriptati>();
        (void)Segreti::ImpostaArchivio(nullptr);
    }
    // Puts the secret store back, then drops the messages and last the folder, which QTemporaryDir
    // deletes from disk with the settings file in it. The next init() redirects to a new one.
    void cleanup()
    {
        Segreti::RipristinaArchivio();
        m_messaggi.reset();
        m_dir.reset();
    }

    void valori_data();
    void valori();
    void passwordNonMostrata();
    void valoriRifiutati_data();
    void valoriRifiutati();
    void provaFtp_data();
    void provaFtp();

private:
    // Owns the folder the settings are redirected to. It has to live as long as a test reads or
    // writes them.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

void TestFrmImpostazioniProgramma::valori_data()
{
    QTest::addColumn<int>("riga");
    // Rows are named after their control, so a failure names the setting and a single one can be
    // run by that name.
    for (size_t i = 0; i < righe().size(); ++i)
        QTest::newRow(righe()[i].controllo) << int(i);
    // Every row of the window has its row here.
    for (const ip::Voce &v : ip::Voci()) {
        // A setting added to ip::Voci() without a row in righe() stops the whole run here. The
        // opposite case, a row whose control has no entry in ip::Voci(), is caught in valori() by
        // the check on VoceDaControllo.
        bool trovata = false;
        for (const Riga &r : righe())
            trovata = trovata || QLatin1String(r.controllo) == QLatin1String(v.controllo);
        if (!trovata)
            qFatal("Impostazione senza riga di prova: %s", v.controllo);
    }
}

void TestFrmImpostazioniProgramma::valori()
{
    QFETCH(int, riga);
    const Riga &r = righe()[size_t(riga)];
    // Taken before the window exists, to show later that the value came from the typing and not
    // from a default that happened to be equal.
    const QString prima = r.lettore();
    {
        // The inner block destroys this window before the second one is built, so the later checks
        // see what was stored and not what was left in the controls.
        frmImpostazioniProgramma finestra;
        finestra.show();
        for (const auto &[controllo, valore] : r.insieme)
            digita(&finestra, controllo, valore);
        digita(&finestra, QString::fromLatin1(r.controllo), r.digitato);
        conferma(finestra);
        // The messages are joined into one text, so that an unexpected refusal shows its words in
        // the failure.
        QCOMPARE(m_messaggi->testi().join(QLatin1Char('\n')), QString());
        QCOMPARE(finestra.result(), int(QDialog::Accepted));
    }
    // Equal values would let the next check pass even if nothing had been saved.
    QVERIFY(prima != r.atteso);
    QCOMPARE(r.lettore(), r.atteso);
    // Read back into the window as typed (a password: never).
    frmImpostazioniProgramma finestra;
    // The window's own description of the setting decides which further checks apply: a password
    // or another scrambled value.
    const ip::Voce *v = ip::VoceDaControllo(QString::fromLatin1(r.controllo));
    QVERIFY(v);
    if (v->tipo == ip::Tipo::Password) {
        // Scrambled where its reader unscrambles it (the mail's too, no longer in clear).
        if (v->forma == Segreti::Forma::Codificata)
            QVERIFY(!fileImpostazioni().contains(r.digitato.toUtf8()));
        auto *t = finestra.findChild<QLineEdit *>(QString::fromLatin1(r.controllo));
        // The box stays empty even though a password has just been stored, and the placeholder
        // text is what tells the user there is one. passwordNonMostrata() checks the reverse, no
        // placeholder where none was stored.
        QVERIFY(t->text().isEmpty());
        QCOMPARE(t->echoMode(), QLineEdit::Password);
        QVERIFY(!t->placeholderText().isEmpty());
    } else if (v->tipo == ip::Tipo::Codificato) {
        // Values of this kind are not passwords, but they too must not appear in the file as they
        // were typed.
        QVERIFY(!fileImpostazioni().contains(r.digitato.toUtf8()));
    }
}

// Three windows in turn: the first stores two passwords, the second changes another value with the
// password boxes empty, the third types a new one. An empty box therefore means "leave as it is"
// and not "erase".
void TestFrmImpostazioniProgramma::passwordNonMostrata()
{
    // A password kept stays when its box is left empty and other values change.
    {
        frmImpostazioniProgramma finestra;
        digita(&finestra, "txtPasswordFtpSDI", "prima");
        // The server is given here without a sender. The user name is itself an address, and the
        // window accepts the mail settings that way, as the password read back below shows.
        digita(&finestra, "txtSmtpServer", "smtp.example.it");
        digita(&finestra, "txtSmtpUtente", "fatture@example.it");
        digita(&finestra, "txtSmtpPassword", "posta");
        conferma(finestra);
    }
    {
        frmImpostazioniProgramma finestra;
        for (const char *c : {"txtPasswordFtpSDI", "txtSmtpPassword", "txtPasswordAssistenza"})
            QVERIFY(finestra.findChild<QLineEdit *>(c)->text().isEmpty());
        // No support password was typed in the first window, so its box has no placeholder, unlike
        // those of stored passwords.
        QVERIFY(finestra.findChild<QLineEdit *>("txtPasswordAssistenza")->placeholderText().isEmpty());
        // Some other value has to change, so that the confirmation really writes and could have
        // overwritten the passwords with the empty boxes.
        digita(&finestra, "txtUtenteFtpSDI", "altro");
        conferma(finestra);
        QCOMPARE(finestra.result(), int(QDialog::Accepted));
    }
    QCOMPARE(TrasmissioneSDI::Accesso::DaImpostazioni().cPassword, QStringLiteral("prima"));
    QCOMPARE(pe::ImpostazioniSmtp::DaImpostazioni().cPassword, QStringLiteral("posta"));
    // Replaced by what is typed.
    {
        // Typing in the box is what replaces a stored password: "prima" becomes "dopo".
        frmImpostazioniProgramma finestra;
        digita(&finestra, "txtPasswordFtpSDI", "dopo");
        conferma(finestra);
    }
    QCOMPARE(TrasmissioneSDI::Accesso::DaImpostazioni().cPassword, QStringLiteral("dopo"));
}

void TestFrmImpostazioniProgramma::valoriRifiutati_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("messaggio");
    // 70000 is past 65535, the highest port number, although it is a well-formed number. The next
    // row covers the other case, a text that is not a number at all.
    QTest::newRow("porta fuori misura") << "txtSmtpPorta"
                                        << "70000"
                                        << "Porta: indicare un numero da 0 a 65535.";
    QTest::newRow("attesa non numerica") << "txtFtpTempoRisposta"
                                         << "trenta"
                                         << "Attesa delle risposte (secondi): indicare un numero da 1 a 3600.";
    // The euro sign (U+20AC) and ő (U+0151) lie beyond U+00FF, the end of Latin-1. The accented
    // letters accepted in righe(), à (U+00E0) and ù (U+00F9), lie within it.
    QTest::newRow("password che la codifica perderebbe")
        << "txtPasswordFtpSDI" << QStringLiteral("parola€ő")
        << "Password: contiene caratteri che le impostazioni non possono conservare (solo lettere, cifre e segni "
           "dell'alfabeto latino).";
    // "ufficio" has no @ and no domain, so it cannot be a sender's address.
    QTest::newRow("mittente non valido") << "txtSmtpMittente"
                                         << "ufficio"
                                         << "Indicare un indirizzo del mittente valido!";
}

void TestFrmImpostazioniProgramma::valoriRifiutati()
{
    QFETCH(QString, controllo);
    QFETCH(QString, digitato);
    QFETCH(QString, messaggio);
    frmImpostazioniProgramma finestra;
    finestra.show();
    // Two good values are typed before the bad one. The first must not be found afterwards, which
    // shows that a refusal keeps back the whole window and not just the wrong field.
    digita(&finestra, "txtCodiceClienteIntermediario", "CASELLA07");
    digita(&finestra, "txtSmtpServer", "smtp.example.it");
    digita(&finestra, controllo, digitato);
    conferma(finestra);
    // Named, the window stays open on the control's card, nothing written.
    QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
    // Comparing the whole list above also fixes the number of messages: the window stops at the
    // first cause and does not list several.
    QCOMPARE(m_messaggi->ultima().titolo, QStringLiteral("Impostazioni del Programma"));
    QVERIFY(finestra.isVisible());
    // A control on a card that is not the current one counts as not visible, so this holds only if
    // the window has moved to the card of the refused value.
    QVERIFY(finestra.findChild<QWidget *>(controllo)->isVisible());
    QVERIFY(ServiziAzienda::CodiceClienteIntermediario().isEmpty());
    // Either no file was created or it is blank. Both mean that nothing was written.
    QVERIFY(!QFileInfo::exists(Impostazioni::FileImpostazioni()) || fileImpostazioni().trimmed().isEmpty());
}

// A server whose certificate is not among those trusted: the message says so
// and where the certificate file is set, since the support card has none.
const char *const CertificatoNonRiconosciuto =
    "Collegamento non riuscito: il certificato del server non è tra quelli di cui il sistema si fida: indicare il "
    "\"File del certificato del server\" nella scheda \"Scambio SdI\" delle Impostazioni del Programma.";

void TestFrmImpostazioniProgramma::provaFtp_data()
{
    // Each FTP server's "Prova" tries what the window shows, the options of
    // the exchange's card (the server's certificate) included, before it is
    // confirmed.
    QTest::addColumn<QString>("scheda");
    // The fault to stage: "password" logs in with a wrong one, "casella" leaves folders out on the
    // server, "certificato" trusts the wrong certificates, and an empty text stages none.
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("riuscita") << "SdI"
                              << ""
                              << "Collegamento con l'intermediario riuscito: accesso e cartelle "
                                 "DatiVersoClienti/DatiServizio, DatiVersoClienti/CASELLA07 raggiungibili.";
    QTest::newRow("password errata")
        << "SdI"
        << "password"
        << "Collegamento non riuscito: accesso rifiutato dal server: utente o password non accettati.";
    // Of the two folders the successful test reports, DatiServizio is still there in this row, so
    // the message has to name the one that is missing.
    QTest::newRow("casella mancante")
        << "SdI"
        << "casella"
        << "Collegamento non riuscito: cartella DatiVersoClienti/CASELLA07 non trovata sul server.";
    QTest::newRow("certificato non riconosciuto") << "SdI"
                                                  << "certificato" << CertificatoNonRiconosciuto;
    QTest::newRow("assistenza riuscita") << "Assistenza"
                                         << ""
                                         << "Collegamento con il servizio di assistenza riuscito.";
    QTest::newRow("assistenza, password errata")
        << "Assistenza"
        << "password"
        << "Collegamento non riuscito: accesso rifiutato dal server: utente o password non accettati.";
    // The same fault as for the exchange, but the support card looks for another folder,
    // ASSISTENZA.
    QTest::newRow("assistenza, cartella mancante")
        << "Assistenza"
        << "casella"
        << "Collegamento non riuscito: cartella ASSISTENZA non trovata sul server.";
    QTest::newRow("assistenza, certificato non riconosciuto") << "Assistenza"
                                                              << "certificato" << CertificatoNonRiconosciuto;
}

void TestFrmImpostazioniProgramma::provaFtp()
{
    QFETCH(QString, scheda);
    QFETCH(QString, guasto);
    QFETCH(QString, messaggio);
    ServerFtpDiProva server;
    QVERIFY(server.avvia());
    // Everything lies under "base", the folder typed in the window. The paths in the messages
    // leave it out, so "base/DatiVersoClienti/CASELLA07" on disk is reported as
    // "DatiVersoClienti/CASELLA07".
    QDir().mkpath(server.radice() + "base/DatiVersoClienti/DatiServizio");
    // One fault serves both cards: it leaves out the customer's box for the exchange and
    // ASSISTENZA for the support service.
    if (guasto != "casella") {
        QDir().mkpath(server.radice() + "base/DatiVersoClienti/CASELLA07");
        QDir().mkpath(server.radice() + "base/ASSISTENZA");
    }
    // The server keeps its real password and the client side gets a wrong one, so the refusal
    // comes from the server's own login.
    const QString password = guasto == "password" ? "sbagliata" : server.password();
    frmImpostazioniProgramma finestra;
    finestra.show();
    // The test server's certificate is recognised through its own file. With the system's list of
    // authorities in its place the connection is refused. The box belongs to the exchange's card,
    // yet it is filled for the support rows too, since both tests use it.
    digita(&finestra, "txtFtpFileCA", guasto == "certificato" ? "/etc/ssl/certs/ca-certificates.crt" : server.fileCA());
    if (scheda == "SdI") {
        // The password kept, the rest typed and tried before it is confirmed.
        QVERIFY(Segreti::Scrivi(ip::PasswordSdI(), password));
        // The password box stays empty in this branch, so the test button has to combine the typed
        // server, user and folder with the password already stored.
        digita(&finestra, "txtServerFtpSDI", server.host());
        digita(&finestra, "txtUtenteFtpSDI", server.utente());
        digita(&finestra, "txtCartellaFtpSDI", "base");
        digita(&finestra, "txtCodiceClienteIntermediario", "CASELLA07");
        // The window is not confirmed, neither here nor in the other branch. The button has to
        // work from the values in the controls.
        QTest::mouseClick(finestra.findChild<QPushButton *>("cmdProvaSDI"), Qt::LeftButton);
    } else {
        // Every value typed, the password too.
        digita(&finestra, "txtServerAssistenza", server.host());
        digita(&finestra, "txtUtenteAssistenza", server.utente());
        // Nothing is stored beforehand on this side, so the password can come only from the box.
        digita(&finestra, "txtPasswordAssistenza", password);
        digita(&finestra, "txtPercorsoBaseAssistenza", "base");
        QTest::mouseClick(finestra.findChild<QPushButton *>("cmdProvaAssistenza"), Qt::LeftButton);
    }
    QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
    // Success shows the information icon and each of the faults the exclamation mark.
    QCOMPARE(m_messaggi->ultima().stile,
             guasto.isEmpty() ? int(tqSistema::vbInformation) : int(tqSistema::vbExclamation));
    // Tried, not kept.
    QVERIFY(TrasmissioneSDI::Accesso::DaImpostazioni().cServer.isEmpty());
    QVERIFY(cClientFtp::Opzioni::DaImpostazioni().cFileCA.isEmpty());
    // The file may exist, since the exchange rows store a password in it beforehand. Its text is
    // therefore searched for the server's loopback address, which also covers the support server,
    // whose reader is not asked here.
    QVERIFY(!QFileInfo::exists(Impostazioni::FileImpostazioni()) || !fileImpostazioni().contains("127.0.0.1"));
}

// The .moc include that follows the namespace brings in the code Qt generates for the Q_OBJECT
// class defined above.
PROVA_MAIN(TestFrmImpostazioniProgramma)
} // namespace tst_frmimpostazioniprogramma

#include "tst_frmimpostazioniprogramma.moc"
