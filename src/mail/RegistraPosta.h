#pragma once

#include "framework/RegistraFinestra.h"

// The mail folder at start-up: registers its windows and puts the e-mail window behind the invoicing folder's mail
// service.
void RegistraPosta(const RegistrazioneFinestra &registra);
