#include "collections/RegistraIncassi.h"

#include "collections/frmFatturaIncasso.h"
#include "collections/frmIncassoFatture.h"
#include "framework/RegistraFinestra.h"
#include "invoicing/ServiziFatturazione.h"

void RegistraIncassi(const RegistrazioneFinestra &registra)
{
    // The dialog the invoice editor shows after issuing a document, in place of its stand-in.
    ServiziFatturazione::Attivi().FatturaIncasso = frmFatturaIncasso::Mostra;

    RegistraFinestra<frmIncassoFatture>(registra, QStringLiteral("frmIncassoFatture"));
}
