#include "exchange/RegistraScambioDati.h"

#include "exchange/frmControlloEsportazione.h"
#include "exchange/frmEsportazioneDati.h"
#include "exchange/frmWizardImporta.h"

void RegistraScambioDati(const RegistrazioneFinestra &registra)
{
    // The accounting export and its four export-mark windows, in place of their stand-ins.
    RegistraFinestra<frmEsportazioneDati>(registra, QStringLiteral("frmEsportazioneDati"));
    RegistraControlliEsportazione(registra);
    // The import wizard of the MS-DOS sales program, in place of its stand-in.
    RegistraFinestra<frmWizardImporta>(registra, QStringLiteral("frmWizardImporta"));
}
