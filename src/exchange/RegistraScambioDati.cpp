#include "exchange/RegistraScambioDati.h"

void RegistraScambioDati(const RegistrazioneFinestra &registra)
{
    (void)registra;
}
