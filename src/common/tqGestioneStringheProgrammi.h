#pragma once

#include <QString>

// Text procedures that serve single features: the date and time in a supply
// file name, base-36 digits, a light e-mail check and the question about new
// replies of the support service.
namespace tqGestioneStringheProgrammi {

// The date and time encoded in the name of an exchange-system supply file
// ("IT01234567890.ABC.2026032.1430.zip": third part yyyyddd, fourth hhmm), as
// "dd/MM/yyyy hh:mm:ss"; "" for any name that does not carry them. Never throws.
QString DataOraNomeFlusso(const QString &cNomeFile);

// The base-36 digits ("0" to "9", "A" to "Z") of a number, most significant
// first; 0 gives "0". Throws Errore (invalid argument) for a negative number.
QString NumeroInBase36(qint32 nNumero);

// True when the address is empty or contains "@"; otherwise shows
// "Email non valida in assenza del carattere '@'" (critical icon) and gives false.
bool VerificaEmail(const QString &cEmail);

// The question asked when replies of the support service are waiting:
// "<n> nuovo messaggio dal Servizio Assistenza." (or " nuovi messaggi"), CR LF,
// "Clicca su Sì (e poi su Messaggi in arrivo) per riceverlo adesso?" (or "riceverli").
QString TestoNuoviMessaggi(int nNumero);

} // namespace tqGestioneStringheProgrammi
