#pragma once

#include "framework/RegistraFinestra.h"

// The printing folder at start-up: installs the document layouts behind the
// invoicing services and registers the print windows.
void RegistraStampa(const RegistrazioneFinestra &registra);
