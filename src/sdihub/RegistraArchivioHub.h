#pragma once

#include "framework/RegistraFinestra.h"

// The hub's detail windows of both directions, the monthly archive and the
// search in e-invoice files, registered by RegistraHubSdi.
void RegistraArchivioHub(const RegistrazioneFinestra &registra);
