#include "einvoice/RegistraFatturaElettronica.h"

#include "einvoice/LetturaDocumento.h"

void RegistraFatturaElettronica(const RegistrazioneFinestra &registra)
{
    (void)registra;
    LetturaDocumento::RegistraServizio();
}
