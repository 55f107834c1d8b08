#pragma once

#include "framework/RegistraFinestra.h"

// The services folder at start-up: registers the windows of the services
// catalogue and of its code tables (VAT codes, revenue accounts, programmes,
// statistical groupings) through the function handed by the shell.
void RegistraPrestazioni(const RegistrazioneFinestra &registra);
