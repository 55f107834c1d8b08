#include "mail/RegistraPosta.h"

void RegistraPosta(const RegistrazioneFinestra &registra)
{
    (void)registra;
}
