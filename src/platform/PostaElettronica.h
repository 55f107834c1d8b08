#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The program's one way out for an e-mail: a message in, its outcome back.
//
//     PostaElettronica::Messaggio m;
//     m.cDestinatario = QStringLiteral("cliente@example.it");
//     m.cOggetto = QStringLiteral("Invio Fattura ...");
//     m.cTesto = QStringLiteral("Riga 1\r\nRiga 2");          // plain text, CR LF
//     m.allegati = {{QStringLiteral("/tmp/.../Fattura.pdf")}}; // full paths; name shown = file name
//     const PostaElettronica::Esito esito = PostaElettronica::Invia(m, finestra);
//     if (!esito.Riuscito())                                   // Fallito: esito.cMotivo says why
//         ...
//
// When the settings name an SMTP server (ImpostazioniSmtp, the user's
// settings "SmtpServer" and the others below) the message is sent by SMTP
// through libcurl: UTF-8 body, RFC 2047 subject, base64 attachments under
// their names, Date and Message-ID; the Bcc address goes only into the
// envelope. With lConfermaInvio the compose step installed by the mail folder
// (ImpostaComposizione) shows the message first and the user sends or
// discards it. Without a server the message goes to the desktop's mail client
// through `xdg-email` (an argument list, run through a replaceable runner):
// the client's own window takes it from there ("handed over").
//
// The SMTP password is a user setting; it never appears in the code, a log,
// an outcome's reason or a message.
//
// Tests: ImpostaEsecutore records the xdg-email call; tests/support/
// ServerSmtpDiProva.h is a real SMTP server on loopback.
namespace PostaElettronica {

struct Allegato
{
    QString cPercorso; // full path of the file
    QString cNome;     // the name the recipient sees; "" the file's own name
};

struct Messaggio
{
    QString cDestinatario;       // the one To address
    QString cOggetto;            // subject
    QString cTesto;              // plain text body, lines ended by CR LF
    QList<Allegato> allegati;    // none, one or more files
    QString cCCn;                // one hidden-copy address; "" none
    bool lConfermaInvio = false; // show the message to the user before it leaves
    QString cMittente;           // "" the sender of the settings
};

enum class EsitoInvio {
    Inviato,    // the SMTP server accepted it
    Consegnato, // handed to the desktop's mail client
    Scartato,   // the user discarded it in the compose step
    Fallito,    // not sent: cMotivo says why
};

struct Esito
{
    EsitoInvio nEsito = EsitoInvio::Fallito;
    QString cMotivo; // Italian, for the user and the logs; "" unless Fallito

    bool Riuscito() const { return nEsito == EsitoInvio::Inviato || nEsito == EsitoInvio::Consegnato; }
    static Esito Con(EsitoInvio e, const QString &motivo = QString()) { return Esito{e, motivo}; }
};

enum class Sicurezza : int {
    Nessuna = 0,  // plain SMTP
    StartTls = 1, // STARTTLS required
    Tls = 2,      // implicit TLS (smtps)
};

// The SMTP account, from the user's settings under the program's key:
// "SmtpServer" (host; "" none: the desktop's mail client), "SmtpPorta"
// (0: 25, 587 with STARTTLS, 465 with TLS), "SmtpSicurezza" (0, 1, 2; 1 when
// missing), "SmtpUtente", the password ("" with the user: no login; in the desktop's
// secret store, else scrambled as "SmtpPasswordCodificata", or "SmtpPassword"
// in clear as earlier versions kept it: Segreti),
// "SmtpMittente" (the From address; "" the user), "SmtpFileCA" (a CA bundle;
// "" the system's), "SmtpTempo" (seconds; 60 when missing).
struct ImpostazioniSmtp
{
    QString cServer;
    int nPorta = 0;
    Sicurezza nSicurezza = Sicurezza::StartTls;
    QString cUtente;
    QString cPassword;
    QString cMittente;
    QString cFileCA;
    int nTempo = 60;

    bool Configurato() const { return !cServer.trimmed().isEmpty(); }
    int PortaEffettiva() const;
    // The sender the messages carry: cMittente, else the user.
    QString MittenteEffettivo() const;

    static ImpostazioniSmtp DaImpostazioni();
    // Writes the account into the user's settings (the password among them).
    void Salva() const;
};

// Sends (or hands over) the message: SMTP when the settings name a server,
// else the desktop's mail client. proprietario owns the compose step.
Esito Invia(const Messaggio &m, QWidget *proprietario = nullptr);
// The same with the SMTP account given (tests, the settings card's trial).
Esito Invia(const Messaggio &m, const ImpostazioniSmtp &smtp, QWidget *proprietario = nullptr);

// SMTP alone, no compose step.
Esito InviaSmtp(const Messaggio &m, const ImpostazioniSmtp &smtp);
// The desktop's mail client alone (xdg-email), no compose step of ours.
Esito ConsegnaAlClient(const Messaggio &m);

// The whole message as it goes to the SMTP server (headers and MIME body,
// lines ended by CR LF; no Bcc header). ora and idMessaggio fix the Date and
// Message-ID headers ("" makes them).
QByteArray ComponiMime(const Messaggio &m, const QString &cMittente, const QString &cData = QString(),
                       const QString &cIdMessaggio = QString());
// An address fit for a header, an envelope or a command line: one
// local@domain, no blanks, controls or separators, not starting with "-".
bool IndirizzoValido(const QString &cIndirizzo);

// The compose step before an SMTP send with lConfermaInvio: it may change the
// message (To, subject, body) and returns true to send, false when the user
// discarded it. Installed by the mail folder at start-up; without one the
// message is sent as it is.
using Composizione = std::function<bool(Messaggio &m, QWidget *proprietario)>;
void ImpostaComposizione(Composizione c);

// Runs a program with an argument list and waits: its exit code, -1 when it
// could not be started (cErrore then says why). The default runs it with
// QProcess; tests record the call instead.
using Esecutore = std::function<int(const QString &cProgramma, const QStringList &argomenti, QString &cErrore)>;
void ImpostaEsecutore(Esecutore e);
// Puts the default runner and no compose step back (tests).
void Ripristina();

} // namespace PostaElettronica
