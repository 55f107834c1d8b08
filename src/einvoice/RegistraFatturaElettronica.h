#pragma once

#include "framework/RegistraFinestra.h"

// The e-invoice reading folder at start-up: registers its windows (the
// e-invoice viewer, the outside-file viewer, the signed-file check) and its
// reading service for the earlier folders, through the function handed by the
// shell.
void RegistraFatturaElettronica(const RegistrazioneFinestra &registra);
