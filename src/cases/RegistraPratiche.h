#pragma once

#include "framework/RegistraFinestra.h"

// The customer cases folder at start-up: registers its windows.
void RegistraPratiche(const RegistrazioneFinestra &registra);
