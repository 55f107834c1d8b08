/*
 * Makes the hub's windows available by name: each registration pairs a window's name with a
 * function that builds that window for a given owner. The building goes through
 * FinestraHubNonDisponibile::Crea, which gets the window's type, name and title. Before the
 * windows, a small service object is handed to ServiziAzienda, so that the company session can
 * reset the chosen archive without knowing the hub's code. RegistraArchivioHub then adds its own
 * windows through the same function.
 */
#include "sdihub/RegistraHubSdi.h"

#include "database/ServiziAzienda.h"
#include "sdihub/FinestraHubNonDisponibile.h"
#include "sdihub/HubSdi.h"
#include "sdihub/RegistraArchivioHub.h"
#include "sdihub/frmGestioneSDIAcquisizioneClienti.h"
#include "sdihub/frmGestioneSDIAcquisizioneSDI.h"
#include "sdihub/frmGestioneSDIDeleghe.h"
#include "sdihub/frmGestioneSDIDelegheDettagli.h"
#include "sdihub/frmGestioneSDIMonitoraggioClienti.h"
#include "sdihub/frmGestioneSDIMonitoraggioSDI.h"
#include "sdihub/frmSDINumeriRegistrazioneF4.h"

namespace {

// What the company session asks of the hub: at every opening the current
// journals are in view again, not an archived month.
class ServizioHub final : public ServiziAzienda::HubSdI
{
public:
    // Called through the HubSdI interface, so the caller depends on ServiziAzienda alone and not
    // on the hub's headers.
    void AzzeraArchivioHubScelto() override { HubSdi::ImpostaArchivioSdISelezionato(QString()); }
};

} // namespace

void RegistraHubSdi(const RegistrazioneFinestra &registra)
{
    // Only the address is handed on, so the object has to outlive this call. Static storage keeps
    // it until the program ends, and a second call would hand on the same object.
    static ServizioHub servizio;
    ServiziAzienda::RegistraHubSdI(&servizio);
    // Without the hub database a hub window says so and closes.
    registra(QStringLiteral("frmGestioneSDIDeleghe"), [](QWidget *proprietario) {
        // The window is built when this function is called, with the owner given then. It captures
        // nothing, so it can be kept long after the registration is over.
        return FinestraHubNonDisponibile::Crea<frmGestioneSDIDeleghe>(QStringLiteral("frmGestioneSDIDeleghe"),
                                                                      QStringLiteral("Deleghe"), proprietario);
    });
    registra(QStringLiteral("frmGestioneSDIAcquisizioneClienti"), [](QWidget *proprietario) {
        return FinestraHubNonDisponibile::Crea<frmGestioneSDIAcquisizioneClienti>(
            QStringLiteral("frmGestioneSDIAcquisizioneClienti"), QStringLiteral("Acquisizione Flussi Clienti"),
            proprietario);
    });
    registra(QStringLiteral("frmGestioneSDIAcquisizioneSDI"), [](QWidget *proprietario) {
        return FinestraHubNonDisponibile::Crea<frmGestioneSDIAcquisizioneSDI>(
            QStringLiteral("frmGestioneSDIAcquisizioneSDI"), QStringLiteral("Acquisizione Flussi SDI"), proprietario);
    });
    registra(QStringLiteral("frmGestioneSDIMonitoraggioClienti"), [](QWidget *proprietario) {
        return FinestraHubNonDisponibile::Crea<frmGestioneSDIMonitoraggioClienti>(
            QStringLiteral("frmGestioneSDIMonitoraggioClienti"), QStringLiteral("Monitoraggio Flussi Clienti"),
            proprietario);
    });
    registra(QStringLiteral("frmGestioneSDIMonitoraggioSDI"), [](QWidget *proprietario) {
        return FinestraHubNonDisponibile::Crea<frmGestioneSDIMonitoraggioSDI>(
            QStringLiteral("frmGestioneSDIMonitoraggioSDI"), QStringLiteral("Monitoraggio Flussi SDI"), proprietario);
    });
    registra(QStringLiteral("frmGestioneSDIDelegheDettagli"), [](QWidget *proprietario) {
        return FinestraHubNonDisponibile::Crea<frmGestioneSDIDelegheDettagli>(
            QStringLiteral("frmGestioneSDIDelegheDettagli"), QStringLiteral("Dettagli Deleghe"), proprietario);
    });
    registra(QStringLiteral("frmSDINumeriRegistrazioneF4"), [](QWidget *proprietario) {
        return FinestraHubNonDisponibile::Crea<frmSDINumeriRegistrazioneF4>(
            QStringLiteral("frmSDINumeriRegistrazioneF4"), QStringLiteral("Elenco Numeri Registrazione"), proprietario);
    });
    // Passing on the same registra puts the windows of both functions in one place, and callers of
    // RegistraHubSdi need no second call.
    RegistraArchivioHub(registra);
}
