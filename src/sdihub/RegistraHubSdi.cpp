#include "sdihub/RegistraHubSdi.h"

void RegistraHubSdi(const RegistrazioneFinestra &registra)
{
    (void)registra;
}
