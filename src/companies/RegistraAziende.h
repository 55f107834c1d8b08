#pragma once

#include "framework/FinestreF4.h"

// The companies folder at start-up: registers its windows frmApri (command
// key "Apri", and the company lookup ElencoApriazienda), frmNuovo ("Nuovo"),
// frmSalvaConNome ("SalvaConNome"), frmElimina ("Elimina"),
// frmDatiGeneraliAzienda ("DatiGeneraliAzienda") and frmDatiStudio
// ("DatiStudio") through the function handed by the shell.
void RegistraAziende(const RegistrazioneFinestra &registra);
