#include "exchange/RegistraScambioDati.h"

#include "companies/mCataloghi.h"
#include "exchange/ConversioneDolvenstra.h"
#include "exchange/frmControlloEsportazione.h"
#include "exchange/frmEsportazioneDati.h"
#include "exchange/frmImportaRubrica.h"
#include "exchange/frmImportaTirpel.h"
#include "exchange/frmWizardImporta.h"

void RegistraScambioDati(const RegistrazioneFinestra &registra)
{
    // The accounting export and its four export-mark windows, in place of their stand-ins.
    RegistraFinestra<frmEsportazioneDati>(registra, QStringLiteral("frmEsportazioneDati"));
    RegistraControlliEsportazione(registra);
    // The import wizard of the MS-DOS sales program, in place of its stand-in.
    RegistraFinestra<frmWizardImporta>(registra, QStringLiteral("frmWizardImporta"));
    // The imports of the earlier billing program: the whole data by command
    // "ImportazioneTirpel", the customers' names by name only.
    RegistraFinestra<frmImportaTirpel>(registra, QStringLiteral("frmImportaTirpel"));
    RegistraFinestra<frmImportaRubrica>(registra, QStringLiteral("frmImportaRubrica"));
    // The conversion of the earlier fee-billing program's company folders (F9
    // of the company-opening window), in place of "not available".
    mCataloghi::ImpostaConversioneArchivi(&ConversioneDolvenstra::ConvertiArchiviPrecedenti);
}
