#pragma once

#include "framework/RegistraFinestra.h"

// The intermediary's hub at start-up: registers its windows.
void RegistraHubSdi(const RegistrazioneFinestra &registra);
