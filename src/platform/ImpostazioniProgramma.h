#pragma once

#include "platform/Segreti.h"
#include "platform/VerificaFtp.h"

#include <QString>

#include <vector>

// The settings a user sets up, as one table: every value that the program
// reads from the user's settings file and that nothing else writes, with the
// card of the settings window (frmImpostazioniProgramma) that shows it, its
// control, and how it lies in the file: as typed, scrambled with the
// program's keys (tqSistema::CodificaTesto), a number, a switch (1 or 0), a
// choice among texts (its index), a password (Segreti). Each row is read and
// written here exactly as its reader in the program reads it.
//
// Left out, on purpose: what the program writes itself (the data folder, the
// company in line, the window's place, the recent lists, the backup and copy
// destinations of their own windows), the keys of the text scrambler (the
// scrambled values would no longer read back), the public key that update
// packages are checked against, the hub's settings (their own window) and the
// machine's settings.
namespace ImpostazioniProgramma {

// What a password box shows in place of a stored password, which is never shown back.
inline const QString SegnapostoPassword = QStringLiteral("(impostata: scrivere per sostituirla)");

enum class Tipo {
    Testo,        // as typed (blanks at the ends dropped)
    Codificato,   // scrambled
    Cartella,     // a folder on a server: "" or ending in "/"
    Numero,       // a whole number; empty: the reader's default
    Interruttore, // 1 or 0
    Scelta,       // the index of one of the texts of the row
    Password,     // never shown back; kept by Segreti
};

struct Voce
{
    const char *scheda;    // the card's caption
    const char *controllo; // the control's object name
    const char *etichetta; // its label
    const char *sezione;   // the sub-key below the program's key ("" the key itself)
    const char *nome;      // the value's name
    Tipo tipo = Tipo::Testo;
    Segreti::Forma forma = Segreti::Forma::ComeDigitata; // passwords: how the file keeps them
    const char *nomeInChiaro = "";                       // passwords: an earlier copy in clear
    const char *scelte = "";                             // Scelta: the texts, "|" between them
    qint64 predefinito = 0;                              // Interruttore, Scelta: the reader's default
    qint64 minimo = 0, massimo = 0;                      // Numero: the range the reader accepts
    const char *aiuto = "";                              // the control's tooltip
};

// Every row, card by card in the window's order.
const std::vector<Voce> &Voci();
// The row of that control; nullptr when none.
const Voce *VoceDaControllo(const QString &controllo);

// The settings key of the row.
QString Chiave(const Voce &v);
// The password of a password row, for Segreti.
Segreti::Password Password(const Voce &v);

// The value as the window shows it: the text (unscrambled), the number ("" when
// missing), "1"/"0" for a switch and the index for a choice (the default
// when missing); "" for a password.
QString Leggi(const Voce &v);
// Why the text cannot be kept for the row ("" when it can): a number out of
// range, a scrambled value with characters that scrambling would lose.
QString Verifica(const Voce &v, const QString &valore);
// Writes the value (checked with Verifica first). An empty text removes the
// value (its reader's default then holds); an empty password is no change.
void Scrivi(const Voce &v, const QString &valore);

// The password rows, for their readers: the intermediary's FTP exchange
// ("PasswordFtpSDI", scrambled), the support service ("Password" of
// "ServizioAssistenza", as typed), the SMTP account ("SmtpPasswordCodificata",
// scrambled; an earlier version kept "SmtpPassword" in clear), the pass
// phrase of the SdI certificates ("PassPhraseCertificatiSdI", as typed).
Segreti::Password PasswordSdI();
Segreti::Password PasswordAssistenza();
Segreti::Password PasswordSmtp();
Segreti::Password PassPhraseCertificati();

// The intermediary's FTP exchange (settings "ServerFtpSDI", "UtenteFtpSDI",
// "PasswordFtpSDI", "CartellaFtpSDI" of the program's key, scrambled): the
// base folder ends in "/" (or is "").
VerificaFtp::Accesso AccessoSdI();
// True when the exchange is set up: a server is named.
bool SdIImpostato();
// The folders of the intermediary's server that the reception visits, below
// the base folder: "DatiVersoClienti/DatiServizio" and, with a mailbox
// ("CodiceClienteIntermediario"), "DatiVersoClienti/<mailbox>".
QStringList CartelleSdI();
// The support service's session (sub-key "ServizioAssistenza": "Server",
// "Utente", "Password", "PercorsoBase").
VerificaFtp::Accesso AccessoAssistenza();

} // namespace ImpostazioniProgramma
