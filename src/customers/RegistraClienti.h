#pragma once

#include "framework/RegistraFinestra.h"

// The customers folder at start-up: registers its windows through the
// function handed by the shell: frmGruppi (command key "Gruppi", and the
// group lookup ElencoGruppi), frmGruppiF4 (the lookup ElencoGruppiF4) and
// frmRubrica (command key "Rubrica", and the customer lookup ElencoClienti).
void RegistraClienti(const RegistrazioneFinestra &registra);
