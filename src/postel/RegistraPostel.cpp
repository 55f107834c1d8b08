#include "postel/RegistraPostel.h"

void RegistraPostel(const RegistrazioneFinestra &registra)
{
    (void)registra;
}
