#pragma once

#include "framework/RegistraFinestra.h"

// The digital archiving folder at start-up: registers its windows.
void RegistraArchiviazione(const RegistrazioneFinestra &registra);
