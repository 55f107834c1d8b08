#pragma once

#include "framework/FinestreF4.h"

// The e-invoice production folder at start-up: registers the register of
// issued e-invoices and hands it to the invoice editor.
void RegistraSdi(const RegistrazioneFinestra &registra);
