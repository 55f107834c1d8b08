/*
 * Hands each invoicing window type, together with a name, to the framework's registration
 * template, passing along the function received from the caller.
 */
#include "invoicing/RegistraFatturazione.h"

#include "invoicing/frmElencoFatture.h"
#include "invoicing/frmFatturaImmediata.h"
#include "invoicing/frmFatturaProForma.h"
#include "invoicing/frmPreparaFatture.h"
#include "invoicing/frmPreparaFattureProForma.h"

void RegistraFatturazione(const RegistrazioneFinestra &registra)
{
    // Each string repeats the class name of its template argument, so the two must be changed
    // together.
    RegistraFinestra<frmFatturaImmediata>(registra, QStringLiteral("frmFatturaImmediata"));
    RegistraFinestra<frmFatturaProForma>(registra, QStringLiteral("frmFatturaProForma"));
    RegistraFinestra<frmElencoFatture>(registra, QStringLiteral("frmElencoFatture"));
    RegistraFinestra<frmPreparaFatture>(registra, QStringLiteral("frmPreparaFatture"));
    RegistraFinestra<frmPreparaFattureProForma>(registra, QStringLiteral("frmPreparaFattureProForma"));
}
