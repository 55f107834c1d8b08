#pragma once

#include "framework/RegistraFinestra.h"

// The imports and the accounting export at start-up: register their windows.
void RegistraScambioDati(const RegistrazioneFinestra &registra);
