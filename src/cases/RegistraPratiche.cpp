#include "cases/RegistraPratiche.h"

void RegistraPratiche(const RegistrazioneFinestra &registra)
{
    (void)registra;
}
