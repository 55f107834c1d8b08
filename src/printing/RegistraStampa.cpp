#include "printing/RegistraStampa.h"

void RegistraStampa(const RegistrazioneFinestra &registra)
{
    (void)registra;
}
