// The SMTP account card: it shows the user's settings (the password masked),
// saves what is typed, refuses a server without a usable sender, and its
// trial sends a real message to the sender through a loopback server, or
// tells why it could not. The invoices-by-e-mail window opens it from its
// side menu.
#include "support/AziendaPosta.h"
#include "support/FinestraDiProva.h"
#include "support/PilotaDialoghi.h"
#include "support/ServerSmtpDiProva.h"

#include "mail/frmEmailInvioFatture.h"
#include "mail/frmImpostazioniPosta.h"
#include "platform/PostaElettronica.h"
#include "shell/RegistroFinestre.h"
#include "support/RaccoltaProve.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_frmimpostazioniposta {

namespace pe = PostaElettronica;

// Drives the card as a user would. A test stores settings where it needs them, builds the card,
// finds its widgets by object name and clicks a button, then reads the outcome from the stored
// settings, the recorded messages or the loopback server. The object names are part of the
// contract: findChild returns null for a renamed widget, and the test would crash on it.
class TestFrmImpostazioniPosta : public QObject
{
    Q_OBJECT

    std::unique_ptr<AziendaPosta> m_a;

private slots:
    // QtTest calls this before each test function and each data row, so every case starts with its
    // own company and its own message recorder.
    void init() { m_a = std::make_unique<AziendaPosta>(); }
    void cleanup()
    {
        // The register is emptied while the company still exists; only then is the company
        // destroyed.
        RegistroFinestre::Azzera();
        m_a.reset();
    }

    // Two saves go through the same card: the first with nothing touched, which must keep the
    // password, the second with the fields changed.
    void caricaESalva()
    {
        pe::ImpostazioniSmtp s;
        s.cServer = QStringLiteral("smtp.example.it");
        s.nPorta = 2525;
        s.nSicurezza = pe::Sicurezza::Tls;
        s.cUtente = QStringLiteral("studio");
        s.cPassword = QStringLiteral("segreta");
        s.cMittente = QStringLiteral("studio@example.it");
        s.Salva();

        frmImpostazioniPosta f;
        QCOMPARE(f.findChild<QLineEdit *>(QStringLiteral("txtServer"))->text(), QStringLiteral("smtp.example.it"));
        QCOMPARE(f.findChild<QLineEdit *>(QStringLiteral("txtPorta"))->text(), QStringLiteral("2525"));
        // The combo is checked by position: entry 2 shows Tls here, and entry 1 is stored as
        // StartTls further down, so reordering the entries breaks both checks.
        QCOMPARE(f.findChild<QComboBox *>(QStringLiteral("cmbSicurezza"))->currentIndex(), 2);
        auto *password = f.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The stored password is never shown back; an empty box keeps it.
        QCOMPARE(password->text(), QString());
        QVERIFY(!password->placeholderText().isEmpty());
        QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdSalva")), Qt::LeftButton);
        QCOMPARE(pe::ImpostazioniSmtp::DaImpostazioni().cPassword, QStringLiteral("segreta"));

        // The blanks around the name must be gone from the stored server.
        f.findChild<QLineEdit *>(QStringLiteral("txtServer"))->setText(QStringLiteral(" posta.example.it "));
        // An empty port is accepted. With StartTls the effective port then becomes 587, and the
        // 2525 loaded earlier must not survive.
        f.findChild<QLineEdit *>(QStringLiteral("txtPorta"))->clear();
        f.findChild<QComboBox *>(QStringLiteral("cmbSicurezza"))->setCurrentIndex(1);
        password->setText(QStringLiteral("nuova"));
        QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdSalva")), Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const pe::ImpostazioniSmtp letto = pe::ImpostazioniSmtp::DaImpostazioni();
        QCOMPARE(letto.cServer, QStringLiteral("posta.example.it"));
        QCOMPARE(letto.PortaEffettiva(), 587);
        QCOMPARE(int(letto.nSicurezza), int(pe::Sicurezza::StartTls));
        QCOMPARE(letto.cPassword, QStringLiteral("nuova"));
    }

    void mittenteRifiutato_data()
    {
        QTest::addColumn<QString>("utente");
        QTest::addColumn<QString>("mittente");
        // With no sender given, the user name could serve only if it were an address, and "studio"
        // is not.
        QTest::newRow("nessun mittente, utente non indirizzo") << "studio"
                                                               << "";
        QTest::newRow("mittente non valido") << ""
                                             << "studio@";
    }
    void mittenteRifiutato()
    {
        QFETCH(QString, utente);
        QFETCH(QString, mittente);
        frmImpostazioniPosta f;
        f.findChild<QLineEdit *>(QStringLiteral("txtServer"))->setText(QStringLiteral("smtp.example.it"));
        f.findChild<QLineEdit *>(QStringLiteral("txtUtente"))->setText(utente);
        f.findChild<QLineEdit *>(QStringLiteral("txtMittente"))->setText(mittente);
        QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdSalva")), Qt::LeftButton);
        // Comparing the whole list also proves that the refusal is told once, with no second
        // message after it.
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Indicare un indirizzo del mittente valido!")});
        // The refusal must come before anything is written: a server typed beside a bad sender
        // leaves the account unconfigured.
        QVERIFY(!pe::ImpostazioniSmtp::DaImpostazioni().Configurato());
    }

    void prova_data()
    {
        QTest::addColumn<bool>("passwordGiusta");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("riuscita") << true << "Messaggio di prova inviato a studio@example.it.";
        QTest::newRow("password errata") << false
                                         << "Invio E-Mail non riuscito:\r\nIl server di posta ha rifiutato l'accesso";
    }
    void prova()
    {
        QFETCH(bool, passwordGiusta);
        QFETCH(QString, messaggio);
        ServerSmtpDiProva server(ServerSmtpDiProva::StartTls, true);
        QVERIFY(server.avvia());
        pe::ImpostazioniSmtp s = server.impostazioni();
        // Stored before the card is built, because the card takes its initial values from the
        // stored settings.
        s.Salva();
        frmImpostazioniPosta f;
        // The trial uses what is typed, without a save first. In the successful row the box stays
        // empty, so the stored password has to be used.
        if (!passwordGiusta)
            f.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("sbagliata"));
        QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdProva")), Qt::LeftButton);
        QCOMPARE(m_a->messaggi.conteggio(), 1);
        // Only the start is compared, so a failure may carry further details after the fixed text.
        QVERIFY2(m_a->messaggi.ultima().testo.startsWith(messaggio), qPrintable(m_a->messaggi.ultima().testo));
        QVERIFY(!m_a->messaggi.ultima().testo.contains(server.password()));
        const auto buste = server.buste();
        // A refused login must leave no envelope at the server, while a successful trial leaves
        // exactly one, addressed to the sender itself.
        QCOMPARE(buste.size(), passwordGiusta ? 1 : 0);
        if (passwordGiusta)
            QCOMPARE(buste[0].destinatari, QStringList{QStringLiteral("studio@example.it")});
    }

    void dalMenuLaterale()
    {
        FinestraDiProva<frmEmailInvioFatture> finestra(&m_a->messaggi);
        finestra.apri();
        PilotaDialoghi pilota;
        bool aperta = false;
        // The handler is registered before the command that opens the card, and it presses
        // cmdAnnulla so that the card closes without saving.
        pilota.poi(QStringLiteral("frmImpostazioniPosta"), [&](QWidget *w) {
            aperta = true;
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAnnulla")), Qt::LeftButton);
        });
        finestra.comando(QStringLiteral("#CMD:ImpostazioniPosta"));
        // Keeps processing events until the handler has run, so the test does not depend on
        // whether the card opens at once or later.
        QTRY_VERIFY(aperta);
        QVERIFY(finestra.finestra());
        // An entry here would mean that some dialog other than the expected card had appeared.
        QCOMPARE(pilota.inattese, QStringList());
    }
};

PROVA_MAIN(TestFrmImpostazioniPosta)
} // namespace tst_frmimpostazioniposta

#include "tst_frmimpostazioniposta.moc"
