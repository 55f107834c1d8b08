#pragma once

#include "framework/RegistraFinestra.h"

// The invoicing folder at start-up: registers the invoice editor and its
// dialogs through the function handed by the shell.
void RegistraFatturazione(const RegistrazioneFinestra &registra);
