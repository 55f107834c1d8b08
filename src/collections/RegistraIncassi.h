#pragma once

#include "framework/RegistraFinestra.h"

// The collections folder at start-up: registers its windows and puts the
// collect-on-issue dialog behind the invoice editor's collection service.
void RegistraIncassi(const RegistrazioneFinestra &registra);
