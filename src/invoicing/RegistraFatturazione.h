#pragma once

#include "framework/RegistraFinestra.h"

// The invoicing folder at start-up: registers the invoice editor and its
// dialogs, the pro-forma card, and the batch windows of invoices and pro-formas
// (frmPreparaFatture, frmPreparaFattureProForma), through the function
// handed by the shell.
void RegistraFatturazione(const RegistrazioneFinestra &registra);
