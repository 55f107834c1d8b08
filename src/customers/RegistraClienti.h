#pragma once

#include "framework/FinestreF4.h"

// The customers folder at start-up: registers its windows through the
// function handed by the shell: frmGruppi (command key "Gruppi", and the
// group lookup ElencoGruppi) and frmGruppiF4 (the lookup ElencoGruppiF4).
void RegistraClienti(const RegistrazioneFinestra &registra);
