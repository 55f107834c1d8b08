#pragma once

#include "framework/RegistraFinestra.h"

// The customers folder at start-up: registers its windows through the
// function handed by the shell: frmGruppi (command key "Gruppi", and the
// group lookup ElencoGruppi), frmGruppiF4 (the lookup ElencoGruppiF4),
// frmRubrica (command key "Rubrica", and the customer lookup ElencoClienti),
// frmContatti (command key "Contatti") and frmRubricaTelefonica (command key
// "RubricaTelefonica").
void RegistraClienti(const RegistrazioneFinestra &registra);
