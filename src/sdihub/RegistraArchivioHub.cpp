/*
 * Hands the caller's registration function five window names, each with a small factory that
 * builds the window for a given parent. Nothing is built here: a window comes into being only when
 * its factory is called. Four factories go through FinestraHubNonDisponibile::Crea, which also
 * receives the window's name and caption, while the search window is created directly.
 */
#include "sdihub/RegistraArchivioHub.h"

#include "sdihub/FinestraHubNonDisponibile.h"
#include "sdihub/frmCopiaArchivioSdiMese.h"
#include "sdihub/frmDecripta.h"
#include "sdihub/frmGestioneSDIMonitoraggioSDIDettagli.h"
#include "sdihub/frmGestioneSDIMonitoraggioSDIDettagli2.h"
#include "sdihub/frmSelezionaArchivioSdI.h"

// The factories capture nothing, so they stay valid after this function has returned.
void RegistraArchivioHub(const RegistrazioneFinestra &registra)
{
    // Without the hub database the hub's windows say so and close.
    registra(QStringLiteral("frmGestioneSDIMonitoraggioSDIDettagli"), [](QWidget *proprietario) {
        // The name appears as key, as type and as argument; the compiler checks only the type, so
        // a renamed window needs both strings changed by hand.
        return FinestraHubNonDisponibile::Crea<frmGestioneSDIMonitoraggioSDIDettagli>(
            QStringLiteral("frmGestioneSDIMonitoraggioSDIDettagli"),
            QStringLiteral("Flussi SDI - Dettagli Monitoraggio (verso SDI)"), proprietario);
    });
    registra(QStringLiteral("frmGestioneSDIMonitoraggioSDIDettagli2"), [](QWidget *proprietario) {
        // Differs from the window above only by the final "2"; the captions tell the directions
        // apart, "da SDI" here and "verso SDI" there.
        return FinestraHubNonDisponibile::Crea<frmGestioneSDIMonitoraggioSDIDettagli2>(
            QStringLiteral("frmGestioneSDIMonitoraggioSDIDettagli2"),
            QStringLiteral("Flussi SDI - Dettagli Monitoraggio (da SDI)"), proprietario);
    });
    registra(QStringLiteral("frmSelezionaArchivioSdI"), [](QWidget *proprietario) {
        return FinestraHubNonDisponibile::Crea<frmSelezionaArchivioSdI>(
            QStringLiteral("frmSelezionaArchivioSdI"), QStringLiteral("Seleziona Archivio SdI"), proprietario);
    });
    registra(QStringLiteral("frmCopiaArchivioSdiMese"), [](QWidget *proprietario) {
        return FinestraHubNonDisponibile::Crea<frmCopiaArchivioSdiMese>(
            QStringLiteral("frmCopiaArchivioSdiMese"), QStringLiteral("Copia Archivio SdI Mese"), proprietario);
    });
    // The search reads folders only: no hub database needed.
    registra(QStringLiteral("frmDecripta"), [](QWidget *proprietario) { return new frmDecripta(proprietario); });
}
