#pragma once

#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The side-menu commands of the customer card that open another window on
// the customer shown: a standard document merged for it ("ElaboraDocumento1"),
// the same sent to it by e-mail ("ElaboraDocumento2"), the collections against
// its open documents ("Saldaconto"). Before the card goes and the dispatcher
// opens the target, the command is checked and what the target reads is
// prepared: the company's customer selection (ClientiSelezionati), the
// session values ModalitaInvio and IDCliente.
namespace ComandiRubrica {

const QString ElaboraDocumento = QStringLiteral("ElaboraDocumento1");
const QString ElaboraDocumentoEMail = QStringLiteral("ElaboraDocumento2");
const QString Saldaconto = QStringLiteral("Saldaconto");

extern const QString MessaggioNonConsentito;
extern const QString MessaggioEMailMancante;
extern const QString MessaggioPec;
extern const QString MessaggioNessunaPartita;

// True for the three commands above (keys compared exactly).
bool Gestito(const QString &comando);

// Whose rows of ClientiSelezionati this program writes and reads: the user at
// this PC, as "<user>@<host>" (the logged-in account's name while accounts are
// in use, else the system login), at most 100 characters. Every window and
// store of the selection keeps to the rows of this key, so that users and PCs
// sharing the company prepare their runs side by side.
QString PostazioneSelezione();

// An address of a certified-mail box: "@PEC." in any letter case.
bool IndirizzoPec(const QString &indirizzo);

// The data the commands read and write, on the company database.
class Archivio
{
public:
    explicit Archivio(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);
    // The customer's e-mail address; empty when none or no such customer.
    QString EMail(qint32 idRubrica);
    // True when the customer has an issued document not yet settled.
    bool HaPartiteAperte(qint32 idRubrica);
    // This user's selection (PostazioneSelezione) holds this customer alone,
    // ticked: in one transaction, so that a failure leaves the selection as it
    // was. Other users' selections stay; rows without a key (written before
    // selections had one) go.
    void SelezionaSoloCliente(qint32 idRubrica);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};

// Checks and prepares the command for the customer idRubrica (0 none) of
// the card titled titolo, with finestreCaricate windows loaded (the main
// window and the card make two). Answers false when the command is to stop:
// its message was shown (or the user said No to the certified-mail
// question); the stopped document commands leave ModalitaInvio at 0 and
// write nothing else. A command that is not one of the three passes (true,
// nothing done). Throws the data layer's Errore when a read or the selection
// fails.
[[nodiscard]] bool Prepara(Archivio &archivio, const QString &comando, qint32 idRubrica, int finestreCaricate,
                           const QString &titolo);

} // namespace ComandiRubrica
