#pragma once

#include "framework/RegistraFinestra.h"

// The Postel folder at start-up: registers its windows.
void RegistraPostel(const RegistrazioneFinestra &registra);
