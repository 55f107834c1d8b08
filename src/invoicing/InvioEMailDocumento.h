#pragma once

#include "platform/PostaElettronica.h"

#include <QString>

#include <functional>

class QWidget;

// Sending one document by e-mail as a PDF attachment: the steps that the
// invoice editor and the pro-forma card share once each has made its own
// checks. The wait window while the texts are read and the document prints,
// the question with the certified-mail warning, the print into the layout's
// fixed file, the file renamed after the document, and the message handed to
// the mail window (ServiziFatturazione::EMail).
namespace InvioEMailDocumento {

inline const QString MessaggioNessunDocumento =
    QStringLiteral("Nessun documento da inviare o documento non selezionato!");
inline const QString MessaggioIndirizzoMancante =
    QStringLiteral("Indirizzo E-Mail destinatario non disponibile in Rubrica!");
inline const QString MessaggioPdfNonCreato =
    QStringLiteral("Il file PDF del documento non è stato creato: l'E-Mail non viene preparata.");
inline const QString AttesaEMail = QStringLiteral("Attendere prego, Creazione E-Mail in corso...");
inline const QString MessaggioInvioNonRiuscito = QStringLiteral("Invio E-Mail non riuscito:");

// The texts of the e-mail of one document.
struct TestoEMail
{
    QString cIndirizzo;     // the customer's address; "" none
    QString cNomeDocumento; // the document's name: the attachment's file name (cleaned) and the subject's tail
    QString cOggetto;
    QString cMessaggio;
};

struct Invio
{
    QWidget *proprietario = nullptr; // owner of the mail window
    QString cDidascalia;             // the window's caption: title of the question and of the messages
    qint32 nID = 0;                  // the document; 0 none
    // Reads the texts of the document (while the wait window shows).
    std::function<TestoEMail(qint32 nID)> Componi;
    // Prints the document into tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato.
    std::function<void()> StampaAllegato;
};

// The print library's check with the e-mail's wording: true when it is too
// old (it has shown its message) and the command stops.
bool LibreriaStampaInadatta();

// The document's name as a file name: without the characters that a file
// name cannot hold.
QString NomeFile(const QString &cNomeDocumento);

// What a hand-off to the mail window has to tell, as every caller's window
// tells it (an exclamation titled with its caption): a failure with its
// reason ("Invio E-Mail non riuscito:", CR LF, the reason); "" for a message
// that left (sent or handed to the mail client, Esito::Riuscito) or that the
// user discarded.
QString MessaggioEsito(const PostaElettronica::Esito &esito);

// Sends the document from the check of its Id on. Returns true when the
// command stopped (no document, no address, the user's No, no PDF file
// produced, the message discarded or not sent: shown with its reason), false
// once the message left. The wait window is closed whichever way it ends, an
// exception included.
bool Invia(const Invio &invio);

} // namespace InvioEMailDocumento
