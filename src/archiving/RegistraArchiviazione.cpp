#include "archiving/RegistraArchiviazione.h"

void RegistraArchiviazione(const RegistrazioneFinestra &registra)
{
    (void)registra;
}
