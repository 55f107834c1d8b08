/*
 * Start-up registration of the three archiving windows: each is handed to the framework template
 * as a type together with its class name as text, so the two have to be kept equal when a window
 * is renamed.
 */
#include "archiving/RegistraArchiviazione.h"

#include "archiving/frmCartellaConsultazione.h"
#include "archiving/frmCreazionePacchettoArchiviazione.h"
#include "archiving/frmDigitalizzazioneFatture.h"
#include "framework/RegistraFinestra.h"

void RegistraArchiviazione(const RegistrazioneFinestra &registra)
{
    RegistraFinestra<frmCartellaConsultazione>(registra, QStringLiteral("frmCartellaConsultazione"));
    RegistraFinestra<frmDigitalizzazioneFatture>(registra, QStringLiteral("frmDigitalizzazioneFatture"));
    RegistraFinestra<frmCreazionePacchettoArchiviazione>(registra,
                                                         QStringLiteral("frmCreazionePacchettoArchiviazione"));
}
