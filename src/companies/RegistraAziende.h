#pragma once

#include "framework/RegistraFinestra.h"

// The companies folder at start-up: registers its windows frmApri (command
// key "Apri", and the company lookup ElencoApriazienda), frmNuovo ("Nuovo"),
// frmSalvaConNome ("SalvaConNome"), frmElimina ("Elimina"),
// frmDatiGeneraliAzienda ("DatiGeneraliAzienda"), frmDatiStudio
// ("DatiStudio"), the backup wizard frmWizard ("CopiaDiSicurezza") and the
// data-folder copy frmCopiaArchiviTq ("CopiaArchiviTq") through the function
// handed by the shell, and installs the restore of a backup as the shell's
// service RipristinaCopiaSicurezza.
void RegistraAziende(const RegistrazioneFinestra &registra);
