#include "invoicing/RegistraFatturazione.h"

#include "invoicing/frmFatturaImmediata.h"

void RegistraFatturazione(const RegistrazioneFinestra &registra)
{
    RegistraFinestra<frmFatturaImmediata>(registra, QStringLiteral("frmFatturaImmediata"));
}
