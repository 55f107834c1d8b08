#include "services/RegistraPrestazioni.h"

void RegistraPrestazioni(const RegistrazioneFinestra &registra)
{
    (void)registra;
}
