#pragma once

#include "framework/RegistraFinestra.h"

// The subscriptions folder at start-up: registers the windows of the
// subscriptions and of the periodic charges.
void RegistraAbbonamenti(const RegistrazioneFinestra &registra);
