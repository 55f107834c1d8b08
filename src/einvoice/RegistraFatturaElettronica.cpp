#include "einvoice/RegistraFatturaElettronica.h"

void RegistraFatturaElettronica(const RegistrazioneFinestra &registra)
{
    (void)registra;
}
