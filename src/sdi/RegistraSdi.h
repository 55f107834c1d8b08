#pragma once

#include "framework/RegistraFinestra.h"

// The e-invoice production folder at start-up: registers the register of
// issued e-invoices and hands it to the invoice editor.
void RegistraSdi(const RegistrazioneFinestra &registra);
