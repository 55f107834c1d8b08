// The e-mail window behind the invoicing folder's mail service, against a
// real SMTP server on loopback: what each message carries (its own values
// only, Bcc in the envelope alone, an attachment given by blanks is not
// "none"), the compose dialog (shown, edited, sent or discarded), the
// desktop's mail client without a server, and a caller (the one-document
// sending of the editors) telling a failure with its reason.
#include "support/AziendaPosta.h"
#include "support/PilotaDialoghi.h"
#include "support/ServerSmtpDiProva.h"

#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "invoicing/InvioEMailDocumento.h"
#include "invoicing/ServiziFatturazione.h"
#include "mail/RegistraPosta.h"
#include "mail/frmEMail.h"
#include "platform/PostaElettronica.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

namespace tst_frmemail {

namespace pe = PostaElettronica;
using ServiziFatturazione::MessaggioEMail;

namespace {

// Builds the standard message. Without arguments it has no attachment, no blind copy and no
// compose dialog; the tests also call it to get the expected subject and body.
MessaggioEMail Messaggio(const QString &allegato = QString(), const QString &ccn = QString(), bool conferma = false)
{
    MessaggioEMail m;
    m.cEmailDestinatario = QStringLiteral("rossi@example.it");
    m.cEmailOggetto = QStringLiteral("Invio Fattura Studio Alfa n. 12 del 15-03-2024");
    m.cEmailMessaggio = QStringLiteral("In allegato la fattura.\r\n\r\nStudio Alfa");
    m.cEmailFileAllegato = allegato;
    m.cEmailCCn = ccn;
    m.lConfermaInvio = conferma;
    return m;
}

// Makes texts comparable that differ only in line ends or outer blanks: a body given with CR LF
// pairs and its copy read from the server both end up with single line feeds.
QString TestoSenzaCr(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s.trimmed();
}

} // namespace

// The tests send through ServiziFatturazione::Attivi().EMail, as the invoicing code does, and
// judge by the returned outcome and by what the test server received. Those that need the server
// call conServer() first.
class TestFrmEMail : public QObject
{
    Q_OBJECT

    std::unique_ptr<AziendaPosta> m_a;
    // Stays null until conServer() runs; clientDesktop() relies on that to have no server
    // configured.
    std::unique_ptr<ServerSmtpDiProva> m_smtp;
    QTemporaryDir m_dir;

    // Writes the same small file again at each call. Its name is what the tests expect to see as
    // the attachment's name, both in the message and in the dialog.
    QString pdf() const
    {
        const QString percorso = m_dir.filePath(QStringLiteral("Fattura Studio Alfa n. 12 del 15-03-2024.pdf"));
        QFile f(percorso);
        if (f.open(QIODevice::WriteOnly))
            f.write("%PDF-1.4 fattura\n");
        return percorso;
    }
    // The settings are saved after the start, because they have to lead to the running server. The
    // company from init() must already exist.
    void conServer()
    {
        m_smtp = std::make_unique<ServerSmtpDiProva>(ServerSmtpDiProva::StartTls, true);
        QVERIFY(m_smtp->avvia());
        m_smtp->impostazioni().Salva();
    }

private slots:
    void init()
    {
        m_a = std::make_unique<AziendaPosta>();
        // Puts the e-mail window behind the invoicing services. The lambda drops the window
        // factories it is offered, since the tests need the mail service alone.
        RegistraPosta([](const QString &, std::function<QWidget *(QWidget *)>) {});
    }
    // Restores both sets of replaced functions, so the executor set in clientDesktop(), which
    // refers to that test's local list, is not called later.
    void cleanup()
    {
        m_smtp.reset();
        ServiziFatturazione::Ripristina();
        pe::Ripristina();
        m_a.reset();
    }

    // One message after another: each carries only its own values.
    void messaggi()
    {
        conServer();
        const auto &email = ServiziFatturazione::Attivi().EMail;
        // The first message uses every optional value except the dialog, so that anything kept by
        // mistake would be visible in the second one.
        const pe::Esito primo = email(Messaggio(pdf(), QStringLiteral("archivio@example.it")));
        QCOMPARE(primo.cMotivo, QString());
        QCOMPARE(int(primo.nEsito), int(pe::EsitoInvio::Inviato));
        MessaggioEMail secondo = Messaggio();
        secondo.cEmailOggetto = QStringLiteral("Registrazione Incasso Fattura n. 12 del 15/03/2024");
        QCOMPARE(int(email(secondo).nEsito), int(pe::EsitoInvio::Inviato));

        const auto buste = m_smtp->buste();
        QCOMPARE(buste.size(), 2);
        // The blind copy is a recipient for the server, while the raw message checked next must
        // not contain its address.
        QCOMPARE(buste[0].destinatari,
                 (QStringList{QStringLiteral("rossi@example.it"), QStringLiteral("archivio@example.it")}));
        QVERIFY(!buste[0].grezzo.contains("archivio@example.it"));
        QCOMPARE(buste[0].intestazioni.value(QStringLiteral("Subject")),
                 QStringLiteral("Invio Fattura Studio Alfa n. 12 del 15-03-2024"));
        QCOMPARE(TestoSenzaCr(buste[0].testo), TestoSenzaCr(Messaggio().cEmailMessaggio));
        QCOMPARE(buste[0].allegati.size(), 1);
        QCOMPARE(buste[0].allegati[0].nome, QStringLiteral("Fattura Studio Alfa n. 12 del 15-03-2024.pdf"));
        QCOMPARE(buste[0].allegati[0].dati, QByteArray("%PDF-1.4 fattura\n"));
        // Nothing of the first message is left in the second.
        QCOMPARE(buste[1].destinatari, QStringList{QStringLiteral("rossi@example.it")});
        QCOMPARE(buste[1].allegati.size(), 0);
        QCOMPARE(buste[1].intestazioni.value(QStringLiteral("Subject")),
                 QStringLiteral("Registrazione Incasso Fattura n. 12 del 15/03/2024"));
    }

    // Only the empty text means "none": blanks are a path, which does not exist.
    void allegatoDiSpazi()
    {
        conServer();
        // The answer ends in three blanks: one from the message's own text after the colon and two
        // from the path, which is therefore not trimmed.
        const pe::Esito e = ServiziFatturazione::Attivi().EMail(Messaggio(QStringLiteral("  ")));
        QCOMPARE(int(e.nEsito), int(pe::EsitoInvio::Fallito));
        QCOMPARE(e.cMotivo, QStringLiteral("Il file allegato non esiste:   "));
        QCOMPARE(m_smtp->buste().size(), 0);
    }

    // Without a server the desktop's mail client takes the message.
    void clientDesktop()
    {
        QStringList argomenti;
        // Takes the place of starting the desktop's program: it keeps the arguments and returns 0,
        // taken as success.
        pe::ImpostaEsecutore([&](const QString &, const QStringList &a, QString &) {
            argomenti = a;
            return 0;
        });
        const QString allegato = pdf();
        // A confirmation is asked for, yet no dialog is prepared here: without a server the user
        // completes the message in the mail client.
        const pe::Esito e = ServiziFatturazione::Attivi().EMail(Messaggio(allegato, QString(), true));
        QCOMPARE(int(e.nEsito), int(pe::EsitoInvio::Consegnato));
        // The order matters as much as the values: options with their values first, the recipient
        // last. The body keeps its CR LF line ends.
        QCOMPARE(argomenti,
                 (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), Messaggio().cEmailOggetto,
                              QStringLiteral("--body"), Messaggio().cEmailMessaggio, QStringLiteral("--attach"),
                              allegato, QStringLiteral("rossi@example.it")}));
    }

    // The compose dialog shows the message; the user changes it and sends,
    // discards it, or is stopped on an address that cannot be used.
    void composizione_data()
    {
        QTest::addColumn<QString>("destinatario"); // typed into the dialog
        QTest::addColumn<bool>("invia");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QStringList>("messaggi");
        QTest::newRow("Invia") << "verdi@example.it" << true << int(pe::EsitoInvio::Inviato) << QStringList();
        QTest::newRow("Annulla") << "verdi@example.it" << false << int(pe::EsitoInvio::Scartato) << QStringList();
        // The click on "Invia" must give the message and keep the dialog open; "Annulla" then ends
        // it as discarded.
        QTest::newRow("indirizzo vuoto, poi Annulla")
            << "" << false << int(pe::EsitoInvio::Scartato)
            << QStringList{QStringLiteral("Indicare l'indirizzo E-Mail del destinatario!")};
        // The line break would begin a second header line in the message, so the whole text is
        // refused and quoted back unchanged.
        QTest::newRow("indirizzo non valido, poi Annulla")
            << "verdi@example.it\r\nBcc: x@y.it" << false << int(pe::EsitoInvio::Scartato)
            << QStringList{QStringLiteral("Indirizzo E-Mail non valido: verdi@example.it\r\nBcc: x@y.it")};
    }
    // Prepares what to do with the dialog, then sends; the call does not return until the dialog
    // is closed, so the typing and clicking happen inside the lambda.
    void composizione()
    {
        QFETCH(QString, destinatario);
        QFETCH(bool, invia);
        QFETCH(int, esito);
        QFETCH(QStringList, messaggi);
        conServer();
        PilotaDialoghi pilota;
        QStringList mostrato;
        pilota.poi(QStringLiteral("frmEMail"), [&](QWidget *w) {
            // Read before the fields are changed, so these are the values the caller passed in.
            mostrato << w->findChild<QLineEdit *>(QStringLiteral("txtDestinatario"))->text()
                     << w->findChild<QLineEdit *>(QStringLiteral("txtOggetto"))->text()
                     << w->findChild<QPlainTextEdit *>(QStringLiteral("txtMessaggio"))->toPlainText()
                     << w->findChild<QLabel *>(QStringLiteral("lblAllegato"))->text();
            w->findChild<QLineEdit *>(QStringLiteral("txtDestinatario"))->setText(destinatario);
            w->findChild<QPlainTextEdit *>(QStringLiteral("txtMessaggio"))
                ->setPlainText(QStringLiteral("Testo cambiato\nseconda riga"));
            // An unusable address is refused on "Invia" and the dialog stays.
            if (invia || !messaggi.isEmpty())
                QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdInvia")), Qt::LeftButton);
            // Reached for a plain discard and after a refused address. Without this click the
            // dialog would stay open and the sending would not return.
            if (!invia && w->isVisible())
                QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAnnulla")), Qt::LeftButton);
        });
        const pe::Esito e = ServiziFatturazione::Attivi().EMail(Messaggio(pdf(), QString(), true));
        QCOMPARE(int(e.nEsito), esito);
        // Zero proves that the dialog really appeared and the prepared steps ran.
        QCOMPARE(pilota.rimaste(), 0);
        // The text box gives single line feeds for the CR LF pairs passed in, and the attachment
        // is shown by file name, without its folder.
        QCOMPARE(mostrato, (QStringList{QStringLiteral("rossi@example.it"), Messaggio().cEmailOggetto,
                                        QStringLiteral("In allegato la fattura.\n\nStudio Alfa"),
                                        QStringLiteral("Fattura Studio Alfa n. 12 del 15-03-2024.pdf")}));
        QCOMPARE(m_a->messaggi.testi(), messaggi);
        const auto buste = m_smtp->buste();
        QCOMPARE(buste.size(), invia ? 1 : 0);
        if (invia) {
            // The address typed in the dialog replaces the caller's: the message goes to verdi and
            // no longer to rossi.
            QCOMPARE(buste[0].destinatari, QStringList{destinatario});
            QVERIFY(buste[0].grezzo.contains("Content-Type: text/plain; charset=UTF-8"));
            QCOMPARE(TestoSenzaCr(buste[0].testo), QStringLiteral("Testo cambiato\nseconda riga"));
        }
    }

    // A caller (the one-document sending of the invoice and pro-forma
    // editors) tells a failed send with its reason and stops.
    void chiamanteSegnalaFallimento_data()
    {
        QTest::addColumn<bool>("serverAperto");
        QTest::addColumn<bool>("annullaCompose");
        // The expected return value of Invia(): true for a discarded or failed message, false for
        // one that left.
        QTest::addColumn<bool>("fermato");
        QTest::addColumn<QString>("messaggio"); // the start of the last message; "" none after the question
        QTest::newRow("inviato") << true << false << false << "";
        QTest::newRow("scartato nel dialogo") << true << true << true << "";
        QTest::newRow("server chiuso") << false << false << true
                                       << "Invio E-Mail non riuscito:\r\nImpossibile collegarsi al server di posta";
    }
    void chiamanteSegnalaFallimento()
    {
        QFETCH(bool, serverAperto);
        QFETCH(bool, annullaCompose);
        QFETCH(bool, fermato);
        QFETCH(QString, messaggio);
        conServer();
        if (!serverAperto) {
            pe::ImpostazioniSmtp s = m_smtp->impostazioni();
            // Port 0 lets the system pick a free port. Closing the listener at once leaves a port
            // where nothing answers, so the connection is refused without a long wait.
            QTcpServer libera;
            libera.listen(QHostAddress::LocalHost, 0);
            s.nPorta = libera.serverPort();
            libera.close();
            // Replaces the settings saved by conServer(); the test server itself keeps running, so
            // its list of messages can still be checked.
            s.Salva();
        }
        PilotaDialoghi pilota;
        pilota.poi(QStringLiteral("frmEMail"), [&](QWidget *w) {
            QTest::mouseClick(
                w->findChild<QPushButton *>(annullaCompose ? QStringLiteral("cmdAnnulla") : QStringLiteral("cmdInvia")),
                Qt::LeftButton);
        });
        InvioEMailDocumento::Invio invio;
        invio.cDidascalia = QStringLiteral("Fatture");
        invio.nID = 1;
        // Gives the caller's texts as data, so the test needs no invoice in the database.
        invio.Componi = [](qint32) {
            return InvioEMailDocumento::TestoEMail{QStringLiteral("rossi@example.it"),
                                                   QStringLiteral("Fattura Studio Alfa n. 12 del 15-03-2024"),
                                                   QStringLiteral("Invio Fattura Studio Alfa n. 12 del 15-03-2024"),
                                                   QStringLiteral("In allegato la fattura.")};
        };
        // Has to write under the agreed name in the temporary folder, since Invia() receives no
        // path back from it.
        invio.StampaAllegato = [] {
            QFile f(tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato);
            if (f.open(QIODevice::WriteOnly))
                f.write("%PDF-1.4\n");
        };
        // Answers the question that precedes the sending; what follows is decided in the compose
        // dialog.
        m_a->messaggi.rispondi({tqSistema::vbYes});
        QCOMPARE(InvioEMailDocumento::Invia(invio), fermato);
        const QStringList testi = m_a->messaggi.testi();
        // The question is recorded in every case. A second message appears for a failure, while a
        // discard by the user is not reported.
        QCOMPARE(testi.size(), messaggio.isEmpty() ? 1 : 2);
        if (!messaggio.isEmpty()) {
            QVERIFY2(testi[1].startsWith(messaggio), qPrintable(testi[1]));
            QCOMPARE(m_a->messaggi.ultima().stile, 48);
            QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Fatture"));
            // The reason shown to the user must not reveal the password of the mail settings.
            QVERIFY(!testi[1].contains(m_smtp->password()));
        }
        QCOMPARE(m_smtp->buste().size(), !fermato ? 1 : 0);
    }
};

PROVA_MAIN(TestFrmEMail)
} // namespace tst_frmemail

#include "tst_frmemail.moc"
