// The mail layer against a real aiosmtpd server on loopback (plain, STARTTLS
// and implicit TLS on a throwaway openssl certificate): what a recipient reads
// back (recipients, decoded subject, body, attachment bytes, Bcc only in the
// envelope), the refusals with their reasons (wrong password, closed port,
// bad addresses, a missing attachment), the compose step, and the hand-over
// to the desktop's mail client through a recording runner.

#include "support/ServerSmtpDiProva.h"

#include "common/Impostazioni.h"
#include "platform/PostaElettronica.h"
#include "support/RaccoltaProve.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_postaelettronica {

using namespace PostaElettronica;

namespace {

// Returns the path so that the call can sit inside an Allegato initialiser, or a null string if
// the file cannot be opened. The data is flushed when f is destroyed, so the file is complete by
// the time the caller uses it.
QString ScriviFile(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(dati);
    return percorso;
}

// Makes repeatable bytes that a text conversion would damage. 131 is odd, so each run of 256 bytes
// holds every value once, zero, CR, LF and those above 127 included: index 0 gives 7, 1 gives 138,
// 2 gives 269 % 256 = 13.
QByteArray Binario(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 131 + 7) % 256);
    return b;
}

// A port nothing listens on.
int PortaChiusa()
{
    QTcpServer s;
    // Port 0 lets the system choose a free one. Its number must be read before close, since
    // serverPort returns 0 once the server no longer listens.
    s.listen(QHostAddress::LocalHost, 0);
    const int p = s.serverPort();
    s.close();
    return p;
}

// One call as seen by the recording runner in clientDesktop: the program name and its arguments,
// kept apart so that their order and their boundaries can be compared.
struct Chiamata
{
    QString programma;
    QStringList argomenti;
};

} // namespace

// Builds a Messaggio, passes it to Invia or ConsegnaAlClient, and judges the result from both
// ends: the Esito returned to the caller and what the test server or the runner received. Each
// test that sends by SMTP starts its own ServerSmtpDiProva and takes the account from its
// impostazioni(). The runner and the compose step are installed through free functions, so they
// are shared by the whole program and not owned by a test.
class TestPostaElettronica : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // QtTest calls init and cleanup around every data row, not just every function. That matters
    // because the lambdas given to ImpostaEsecutore and ImpostaComposizione hold references to
    // locals of the test, and must not be called after it returns.
    void init() { Ripristina(); }
    void cleanup() { Ripristina(); }

    // allegati is a count from 0 to 2, and smtp adds the files by threshold: 2 means the PDF and
    // the text file. An empty bcc means no hidden copy. The mode travels as an int and is cast
    // back to Modo in the test.
    void smtp_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("login");
        QTest::addColumn<QString>("oggetto");
        QTest::addColumn<QString>("bcc");
        QTest::addColumn<int>("allegati");

        QTest::newRow("starttls, fattura con allegato")
            << int(ServerSmtpDiProva::StartTls) << true
            << QStringLiteral("Invio Fattura Studio Alfa n. 12 del 15-03-2024") << QString() << 1;
        QTest::newRow("tls implicito, copia nascosta")
            << int(ServerSmtpDiProva::Tls) << true << QStringLiteral("Invio Fattura Studio Alfa n. 12 del 15-03-2024")
            << QStringLiteral("archivio@example.it") << 1;
        QTest::newRow("in chiaro senza accesso, nessun allegato")
            << int(ServerSmtpDiProva::Nessuna) << false << QStringLiteral("Avviso incasso") << QString() << 0;
        // This subject is longer than 78 characters and not ASCII, so it can only pass the header
        // checks in smtp if it is both encoded and split over several lines, and then reads back
        // whole.
        QTest::newRow("oggetto accentato e lungo, due allegati")
            << int(ServerSmtpDiProva::StartTls) << true
            << QStringLiteral("Invio Fattura Caffè Città di Forlì S.r.l. n. 1234 del 31-12-2024 — "
                              "con più parole perché l'oggetto vada a capo €")
            << QStringLiteral("copia@example.it") << 2;
    }
    void smtp()
    {
        QFETCH(int, modo);
        QFETCH(bool, login);
        QFETCH(QString, oggetto);
        QFETCH(QString, bcc);
        QFETCH(int, allegati);

        ServerSmtpDiProva server(ServerSmtpDiProva::Modo(modo), login);
        QVERIFY(server.avvia());

        Messaggio m;
        m.cDestinatario = QStringLiteral("cliente@example.it");
        m.cOggetto = oggetto;
        // In SMTP a line with a single dot ends the message, so leading dots must be doubled on
        // sending. Without that the mail would stop after "è pagata."; the next line, which starts
        // with a dot, would show one lost or added.
        m.cTesto = QStringLiteral("In allegato Fattura n. 12\r\n\r\nLe comunichiamo che è pagata.\r\n.\r\n"
                                  ". riga col punto\r\nCordiali saluti");
        m.cCCn = bcc;
        // 70000 bytes run through the 256-byte pattern more than 273 times, so the attachment must
        // survive being cut into many encoded lines.
        const QByteArray pdf = Binario(70000);
        const QByteArray testo = "testo semplice\r\n";
        if (allegati >= 1)
            m.allegati << Allegato{ScriviFile(m_dir.filePath(QStringLiteral("Fattura Studio Alfa n. 12.pdf")), pdf),
                                   {}};
        // The first attachment has no display name and must arrive under its file name; this one
        // is called x.txt on disk but must arrive under the given name, whose accent and quotes
        // need encoding and escaping.
        if (allegati >= 2)
            m.allegati << Allegato{ScriviFile(m_dir.filePath(QStringLiteral("x.txt")), testo),
                                   QStringLiteral("Nota è \"speciale\".txt")};

        const Esito esito = Invia(m, server.impostazioni());
        // The reason is compared before the outcome so that a failed sending prints its
        // explanation and not just two numbers.
        QCOMPARE(esito.cMotivo, QString());
        QCOMPARE(int(esito.nEsito), int(EsitoInvio::Inviato));

        const auto buste = server.buste();
        QCOMPARE(buste.size(), 1);
        const auto &b = buste[0];
        QCOMPARE(b.mittente, QStringLiteral("studio@example.it"));
        // The envelope lists the recipient first and the hidden copy after it; the comparison of
        // the lists depends on that order.
        QStringList attesi{QStringLiteral("cliente@example.it")};
        if (!bcc.isEmpty())
            attesi << bcc;
        QCOMPARE(b.destinatari, attesi);
        QCOMPARE(b.login, login ? server.utente() : QString());
        QCOMPARE(b.intestazioni.value(QStringLiteral("Subject")), oggetto);
        QCOMPARE(b.intestazioni.value(QStringLiteral("To")), QStringLiteral("cliente@example.it"));
        QCOMPARE(b.intestazioni.value(QStringLiteral("From")), QStringLiteral("studio@example.it"));
        QVERIFY(!b.intestazioni.contains(QStringLiteral("Bcc")));
        // Looks through the raw message as well, as the address could leak in some place other
        // than a Bcc header.
        if (!bcc.isEmpty())
            QVERIFY(!b.grezzo.contains(bcc.toLatin1()));
        // Accepts a form such as "Fri, 15 Mar 2024 09:05:00 +0100": a two-digit day, seconds and a
        // numeric offset are all required.
        QVERIFY(b.intestazioni.value(QStringLiteral("Date"))
                    .contains(QRegularExpression(QStringLiteral(
                        "^[A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}:\\d{2} [+-]\\d{4}$"))));
        QVERIFY(b.intestazioni.value(QStringLiteral("Message-ID"))
                    .contains(QRegularExpression(QStringLiteral("^<[0-9a-z]+@example\\.it>$"))));
        // Every header line stays ASCII and within the line length.
        const QByteArray testata = b.grezzo.left(b.grezzo.indexOf("\r\n\r\n"));
        for (const QByteArray &riga : testata.split('\n')) {
            // Splitting at the line feed leaves the carriage return on the lines before the last,
            // so it counts towards the 78: such a line has at most 77 characters of its own.
            QVERIFY2(riga.size() <= 78, riga.constData());
            // The cast is needed where char is signed: a byte such as 0xC3 would otherwise be
            // negative and pass as less than 128.
            for (const char c : riga)
                QVERIFY(quint8(c) < 128);
        }
        // Both texts are brought to plain line feeds, because only the content matters here;
        // trimming removes the line end that may close the received body.
        QString corpo = b.testo;
        corpo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QString atteso = m.cTesto;
        atteso.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QCOMPARE(corpo.trimmed(), atteso);

        QCOMPARE(b.allegati.size(), allegati);
        if (allegati >= 1) {
            QCOMPARE(b.allegati[0].nome, QStringLiteral("Fattura Studio Alfa n. 12.pdf"));
            QCOMPARE(b.allegati[0].tipo, QStringLiteral("application/pdf"));
            QCOMPARE(b.allegati[0].dati, pdf);
        }
        if (allegati >= 2) {
            QCOMPARE(b.allegati[1].nome, QStringLiteral("Nota è \"speciale\".txt"));
            QCOMPARE(b.allegati[1].dati, testo);
        }
    }

    // An address as a customer's card stores it, with blanks around it: the
    // message arrives, envelope and headers without them, and the desktop's
    // client gets the same addresses.
    void indirizziConSpazi_data()
    {
        QTest::addColumn<QString>("destinatario");
        QTest::addColumn<QString>("bcc");
        QTest::addColumn<QString>("mittente"); // "" the sender of the settings
        QTest::newRow("destinatario con uno spazio in coda") << "cliente@example.it " << QString() << QString();
        QTest::newRow("destinatario tra spazi e tabulazione") << "  cliente@example.it\t" << QString() << QString();
        QTest::newRow("copia nascosta tra spazi") << "cliente@example.it"
                                                  << " archivio@example.it " << QString();
        QTest::newRow("mittente del messaggio tra spazi")
            << "cliente@example.it " << QString() << " studio@example.it ";
    }
    // Sends the same message by both routes, first to the server and then to the desktop's client,
    // so that the two cannot differ in how they clean an address.
    void indirizziConSpazi()
    {
        QFETCH(QString, destinatario);
        QFETCH(QString, bcc);
        QFETCH(QString, mittente);
        ServerSmtpDiProva server(ServerSmtpDiProva::StartTls, true);
        QVERIFY(server.avvia());
        Messaggio m;
        m.cDestinatario = destinatario;
        m.cCCn = bcc;
        m.cMittente = mittente;
        m.cOggetto = QStringLiteral("Avviso incasso");
        m.cTesto = QStringLiteral("Testo");

        const Esito esito = Invia(m, server.impostazioni());
        QCOMPARE(esito.cMotivo, QString());
        QCOMPARE(int(esito.nEsito), int(EsitoInvio::Inviato));
        const auto buste = server.buste();
        QCOMPARE(buste.size(), 1);
        QCOMPARE(buste[0].mittente, QStringLiteral("studio@example.it"));
        QStringList attesi{QStringLiteral("cliente@example.it")};
        if (!bcc.isEmpty())
            attesi << bcc.trimmed();
        QCOMPARE(buste[0].destinatari, attesi);
        QCOMPARE(buste[0].intestazioni.value(QStringLiteral("To")), QStringLiteral("cliente@example.it"));
        QCOMPARE(buste[0].intestazioni.value(QStringLiteral("From")), QStringLiteral("studio@example.it"));

        QStringList argomenti;
        // The runner gets the program, its arguments and a string for an error, and returns the
        // exit code; 0 is what makes ConsegnaAlClient answer Consegnato.
        ImpostaEsecutore([&](const QString &, const QStringList &a, QString &) {
            argomenti = a;
            return 0;
        });
        QCOMPARE(int(ConsegnaAlClient(m).nEsito), int(EsitoInvio::Consegnato));
        QCOMPARE(argomenti.last(), QStringLiteral("cliente@example.it"));
        // The address must directly follow its option. If --bcc were absent, indexOf would give -1
        // and the sum 0, so the first argument would be compared and the test would fail without
        // reading out of range.
        if (!bcc.isEmpty())
            QCOMPARE(argomenti.at(argomenti.indexOf(QStringLiteral("--bcc")) + 1), bcc.trimmed());
    }

    // caso selects the one change that fallimenti makes to a valid message or account; motivo is a
    // fragment searched for in the reason, so parts that vary, such as a port or a temporary path,
    // can be left out.
    void fallimenti_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");

        QTest::newRow("password rifiutata")
            << "password"
            << "ha rifiutato l'accesso: verificare utente e password (utente o password non accettati dal server).";
        QTest::newRow("porta chiusa") << "porta"
                                      << "(collegamento rifiutato: verificare l'indirizzo e la porta del server e "
                                         "che il server sia attivo).";
        // The fragment ends at the colon because the port that follows is known only when the
        // server has started.
        QTest::newRow("elenco delle autorità non leggibile")
            << "ca"
            << "Collegamento protetto con il server di posta 127.0.0.1:";
        QTest::newRow("certificato autofirmato")
            << "autofirmato"
            << " non riuscito (il certificato del server non è riconosciuto come attendibile).";
        QTest::newRow("casella inesistente")
            << "inesistente"
            << "Il server di posta ha rifiutato il destinatario inesistente@example.it: Casella inesistente.";
        QTest::newRow("destinatario mancante") << "vuoto"
                                               << "Manca l'indirizzo del destinatario.";
        // If this address went through, its second line would become a Bcc header of its own. It
        // must be refused whole, and the reason quotes it with the line break still in it.
        QTest::newRow("destinatario con a capo")
            << "iniezione"
            << "Indirizzo del destinatario non valido: a@example.it\r\nBcc: x@example.it";
        QTest::newRow("copia nascosta non valida") << "bcc"
                                                   << "Indirizzo della copia nascosta non valido: -x@y.it";
        QTest::newRow("allegato mancante") << "allegato"
                                           << "Il file allegato non esiste: ";
        QTest::newRow("mittente mancante") << "mittente"
                                           << "Manca l'indirizzo del mittente nelle impostazioni";
    }
    void fallimenti()
    {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);

        ServerSmtpDiProva server(ServerSmtpDiProva::StartTls, true);
        QVERIFY(server.avvia());
        // Starts from an account that works, so that the single change made below is the only
        // possible cause of the failure.
        ImpostazioniSmtp smtp = server.impostazioni();
        Messaggio m;
        m.cDestinatario = QStringLiteral("cliente@example.it");
        m.cOggetto = QStringLiteral("Prova");
        m.cTesto = QStringLiteral("Testo");
        // The wrong password contains the right one, so the later check that the reason does not
        // show server.password() catches either of them. For "ca" the file exists but is a Python
        // script, so it can be opened yet holds no certificates; for "autofirmato" no file is
        // given, and nothing vouches for the server's certificate.
        if (caso == QLatin1String("password"))
            smtp.cPassword = QStringLiteral("sbagliata-") + server.password();
        else if (caso == QLatin1String("porta"))
            smtp.nPorta = PortaChiusa();
        else if (caso == QLatin1String("ca"))
            smtp.cFileCA = QString::fromUtf8(VELMORASTI_FIXTURES "/smtp/ServerSmtp.py");
        else if (caso == QLatin1String("autofirmato"))
            smtp.cFileCA.clear();
        else if (caso == QLatin1String("inesistente"))
            m.cDestinatario = QStringLiteral("inesistente@example.it");
        else if (caso == QLatin1String("vuoto"))
            m.cDestinatario.clear();
        else if (caso == QLatin1String("iniezione"))
            m.cDestinatario = QStringLiteral("a@example.it\r\nBcc: x@example.it");
        else if (caso == QLatin1String("bcc"))
            m.cCCn = QStringLiteral("-x@y.it");
        else if (caso == QLatin1String("allegato"))
            m.allegati << Allegato{m_dir.filePath(QStringLiteral("non-esiste.pdf")), {}};
        else if (caso == QLatin1String("mittente")) {
            // The user name is emptied together with the sender, so that nothing left in the
            // account could serve as the sender's address.
            smtp.cMittente.clear();
            smtp.cUtente.clear();
        }

        const Esito esito = Invia(m, smtp);
        QCOMPARE(int(esito.nEsito), int(EsitoInvio::Fallito));
        QVERIFY2(esito.cMotivo.contains(motivo), qPrintable(esito.cMotivo));
        QVERIFY(!esito.cMotivo.contains(server.password()));
        // The cause is told in Italian, never in libcurl's words.
        static const QRegularExpression inglese(
            QStringLiteral("failed|failure|error|problem|certificate|Couldn't|Could not|broken pipe|RCPT"),
            QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!inglese.match(esito.cMotivo).hasMatch(), qPrintable(esito.cMotivo));
        // The server was up and reachable in every case, so an empty list shows that nothing was
        // delivered before the failure, even when the refusal came in the middle of the dialogue,
        // as for the unknown mailbox.
        QVERIFY(server.buste().isEmpty());
    }

    // The settings name the server: Invia without an account reads them.
    void impostazioni()
    {
        QTemporaryDir cartella;
        // Must come before the first reading of the settings: it keeps the test from finding a
        // server already configured by the user, and from overwriting that account with Salva.
        Impostazioni::ReindirizzaInCartella(cartella.path());
        QVERIFY(!ImpostazioniSmtp::DaImpostazioni().Configurato());

        ServerSmtpDiProva server(ServerSmtpDiProva::Tls, true);
        QVERIFY(server.avvia());
        // The account goes through the stored settings and back, so the comparisons below cover
        // both writing and reading, password included.
        server.impostazioni().Salva();
        const ImpostazioniSmtp letto = ImpostazioniSmtp::DaImpostazioni();
        QCOMPARE(letto.cServer, QStringLiteral("127.0.0.1"));
        QCOMPARE(letto.nPorta, server.porta());
        QCOMPARE(int(letto.nSicurezza), int(Sicurezza::Tls));
        QCOMPARE(letto.cPassword, server.password());

        Messaggio m;
        m.cDestinatario = QStringLiteral("cliente@example.it");
        m.cOggetto = QStringLiteral("Prova");
        // No body was set: an empty text is accepted and does not count as a missing field.
        QCOMPARE(int(Invia(m).nEsito), int(EsitoInvio::Inviato));
        QCOMPARE(server.buste().size(), 1);
    }

    // Port 0 means "not set" and gives way to the usual port for the kind of protection: 25, 587
    // or 465. A port that is given wins, so the last row keeps 2525 although TLS alone would give
    // 465.
    void porte_data()
    {
        QTest::addColumn<int>("sicurezza");
        QTest::addColumn<int>("porta");
        QTest::addColumn<int>("attesa");
        QTest::newRow("in chiaro") << 0 << 0 << 25;
        QTest::newRow("starttls") << 1 << 0 << 587;
        QTest::newRow("tls") << 2 << 0 << 465;
        QTest::newRow("data") << 2 << 2525 << 2525;
    }
    void porte()
    {
        QFETCH(int, sicurezza);
        QFETCH(int, porta);
        QFETCH(int, attesa);
        ImpostazioniSmtp s;
        // The rows rely on the numeric values of Sicurezza: 0 in the clear, 1 STARTTLS, 2 TLS.
        // Reordering the enum would break them.
        s.nSicurezza = Sicurezza(sicurezza);
        s.nPorta = porta;
        QCOMPARE(s.PortaEffettiva(), attesa);
    }

    // With the confirmation the compose step sees the message first: it may
    // change it, or discard it (nothing leaves).
    void composizione_data()
    {
        QTest::addColumn<bool>("conferma");
        QTest::addColumn<bool>("invia");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("oggetto");
        // invia is false here on purpose: if the compose step were called without the
        // confirmation, the message would be discarded and the row would fail.
        QTest::newRow("senza conferma: nessun passo") << false << false << int(EsitoInvio::Inviato) << "Originale";
        QTest::newRow("conferma, Invia") << true << true << int(EsitoInvio::Inviato) << "Cambiato";
        QTest::newRow("conferma, Annulla") << true << false << int(EsitoInvio::Scartato) << "";
    }
    void composizione()
    {
        QFETCH(bool, conferma);
        QFETCH(bool, invia);
        QFETCH(int, esito);
        QFETCH(QString, oggetto);
        ServerSmtpDiProva server(ServerSmtpDiProva::Nessuna, false);
        QVERIFY(server.avvia());
        int chiamate = 0;
        // The subject is changed whatever the answer, and the returned bool alone decides whether
        // the message leaves. "Cambiato" on the server thus shows that the edited message was sent
        // and not a copy taken earlier.
        ImpostaComposizione([&](Messaggio &m, QWidget *) {
            ++chiamate;
            m.cOggetto = QStringLiteral("Cambiato");
            return invia;
        });
        Messaggio m;
        m.cDestinatario = QStringLiteral("cliente@example.it");
        m.cOggetto = QStringLiteral("Originale");
        m.lConfermaInvio = conferma;
        QCOMPARE(int(Invia(m, server.impostazioni()).nEsito), esito);
        QCOMPARE(chiamate, conferma ? 1 : 0);
        const auto buste = server.buste();
        // An empty expected subject stands for a discarded message, for which no envelope may
        // reach the server.
        QCOMPARE(buste.size(), oggetto.isEmpty() ? 0 : 1);
        if (!oggetto.isEmpty())
            QCOMPARE(buste[0].intestazioni.value(QStringLiteral("Subject")), oggetto);
    }

    // Without a server the desktop's mail client gets the message through
    // xdg-email, as an argument list.
    void clientDesktop_data()
    {
        // codice is what the runner returns. -1 stands for a program that could not be started and
        // comes with an error text; 0 is success; 3 has its own message about no client being
        // configured, while 4 falls under the general one that quotes the number.
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("bcc");
        QTest::addColumn<bool>("allegato");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("consegnato") << 0 << QString() << true << int(EsitoInvio::Consegnato) << QString();
        QTest::newRow("consegnato con copia nascosta")
            << 0 << QStringLiteral("copia@example.it") << false << int(EsitoInvio::Consegnato) << QString();
        QTest::newRow("programma mancante")
            << -1 << QString() << false << int(EsitoInvio::Fallito)
            << QStringLiteral("Il programma di posta del computer non è disponibile (xdg-email: non trovato).");
        QTest::newRow("nessun client") << 3 << QString() << false << int(EsitoInvio::Fallito)
                                       << QStringLiteral("Nessun programma di posta configurato sul computer.");
        QTest::newRow("errore del client") << 4 << QString() << false << int(EsitoInvio::Fallito)
                                           << QStringLiteral("Il programma di posta ha restituito l'errore 4.");
    }
    void clientDesktop()
    {
        QFETCH(int, codice);
        QFETCH(QString, bcc);
        QFETCH(bool, allegato);
        QFETCH(int, esito);
        QFETCH(QString, motivo);
        QList<Chiamata> chiamate;
        ImpostaEsecutore([&](const QString &p, const QStringList &a, QString &errore) {
            chiamate << Chiamata{p, a};
            // The text put here comes back in brackets in the reason: "(xdg-email: non trovato)".
            if (codice == -1)
                errore = QStringLiteral("non trovato");
            return codice;
        });
        Messaggio m;
        m.cDestinatario = QStringLiteral("cliente@example.it");
        m.cOggetto = QStringLiteral("Invio Fattura Studio Alfa n. 12 del 15-03-2024");
        m.cTesto = QStringLiteral("Riga 1\r\nRiga 2");
        m.cCCn = bcc;
        // Even with the confirmation requested, the outcome must be that of the hand-over:
        // Consegnato or Fallito, not Scartato.
        m.lConfermaInvio = true;
        // The blank in the name shows that the path travels as one argument and is not split as it
        // would be on a command line.
        const QString pdf = ScriviFile(m_dir.filePath(QStringLiteral("a b.pdf")), "%PDF");
        if (allegato)
            m.allegati << Allegato{pdf, {}};
        // An account without a server is what sends Invia down the desktop route instead of SMTP.
        const Esito e = Invia(m, ImpostazioniSmtp{});
        QCOMPARE(int(e.nEsito), esito);
        QCOMPARE(e.cMotivo, motivo);
        QCOMPARE(chiamate.size(), 1);
        QCOMPARE(chiamate[0].programma, QStringLiteral("xdg-email"));
        // The order is fixed: options with their values first, the attachment before the hidden
        // copy, and the recipient last on its own. The body keeps its CR LF line ends unchanged.
        QStringList attesi{QStringLiteral("--utf8"), QStringLiteral("--subject"), m.cOggetto, QStringLiteral("--body"),
                           m.cTesto};
        if (allegato)
            attesi << QStringLiteral("--attach") << pdf;
        if (!bcc.isEmpty())
            attesi << QStringLiteral("--bcc") << bcc;
        attesi << m.cDestinatario;
        QCOMPARE(chiamate[0].argomenti, attesi);
    }

    // What could turn an argument into an option or a header never reaches the runner.
    void clientDesktopRifiuti_data()
    {
        QTest::addColumn<QString>("destinatario");
        QTest::addColumn<QString>("allegato");
        // An address that starts with dashes would be read by xdg-email as an option and would
        // attach a local file.
        QTest::newRow("indirizzo come opzione") << "--attach=/etc/passwd" << QString();
        // After a question mark a mailto address carries parameters, so this one would add an
        // attachment behind an address that looks ordinary.
        QTest::newRow("parametri mailto") << "a@b.it?attach=/etc/passwd" << QString();
        // The address is good, so only the missing file can cause the refusal.
        QTest::newRow("allegato mancante") << "a@b.it"
                                           << "/non/esiste.pdf";
    }
    void clientDesktopRifiuti()
    {
        QFETCH(QString, destinatario);
        QFETCH(QString, allegato);
        int chiamate = 0;
        // Returns success on purpose: if a refused message did get here, both the outcome and the
        // count below would be wrong.
        ImpostaEsecutore([&](const QString &, const QStringList &, QString &) {
            ++chiamate;
            return 0;
        });
        Messaggio m;
        m.cDestinatario = destinatario;
        if (!allegato.isEmpty())
            m.allegati << Allegato{allegato, {}};
        const Esito e = ConsegnaAlClient(m);
        QCOMPARE(int(e.nEsito), int(EsitoInvio::Fallito));
        QVERIFY(!e.cMotivo.isEmpty());
        QCOMPARE(chiamate, 0);
    }
};

PROVA_MAIN(TestPostaElettronica)
} // namespace tst_postaelettronica

#include "tst_postaelettronica.moc"
