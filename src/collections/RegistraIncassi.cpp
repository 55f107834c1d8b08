/*
 * Connects the collection windows to the rest of the program at startup: it installs the
 * collection dialog among the invoicing services, then registers each window class under its name
 * through the callback it receives. It holds no state of its own.
 */
#include "collections/RegistraIncassi.h"

#include "collections/frmElencoCrediti.h"
#include "collections/frmElencoIncassi.h"
#include "collections/frmFatturaIncasso.h"
#include "collections/frmIncassi.h"
#include "collections/frmIncassoBollettini.h"
#include "collections/frmIncassoFatture.h"
#include "collections/frmIndirizziPostali.h"
#include "collections/frmPartitario.h"
#include "collections/frmRegistroFattureIncassate.h"
#include "collections/frmSaldaconto.h"
#include "framework/RegistraFinestra.h"
#include "invoicing/ServiziFatturazione.h"

void RegistraIncassi(const RegistrazioneFinestra &registra)
{
    // The dialog the invoice editor shows after issuing a document, in place of its stand-in.
    ServiziFatturazione::Attivi().FatturaIncasso = frmFatturaIncasso::Mostra;

    // Each class is paired by hand with a string of the same spelling, which the compiler does not
    // check, so rename both together.
    RegistraFinestra<frmIncassoFatture>(registra, QStringLiteral("frmIncassoFatture"));
    RegistraFinestra<frmIncassoBollettini>(registra, QStringLiteral("frmIncassoBollettini"));
    RegistraFinestra<frmIncassi>(registra, QStringLiteral("frmIncassi"));
    RegistraFinestra<frmElencoIncassi>(registra, QStringLiteral("frmElencoIncassi"));
    RegistraFinestra<frmElencoCrediti>(registra, QStringLiteral("frmElencoCrediti"));
    RegistraFinestra<frmRegistroFattureIncassate>(registra, QStringLiteral("frmRegistroFattureIncassate"));
    RegistraFinestra<frmSaldaconto>(registra, QStringLiteral("frmSaldaconto"));
    RegistraFinestra<frmPartitario>(registra, QStringLiteral("frmPartitario"));
    // In place of the stand-in the printing folder registered before.
    RegistraFinestra<frmIndirizziPostali>(registra, QStringLiteral("frmIndirizziPostali"));
}
