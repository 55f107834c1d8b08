#pragma once

#include "framework/RegistraFinestra.h"

// The customer cases folder at start-up: registers its windows.
void RegistraPratiche(const RegistrazioneFinestra &registra);

// Hands a text to the support service (installed as the e-invoice
// transmission's report): written as "RICHIESTA.TMP" in the company folder and
// uploaded as "_El-<installation>-mmdd-tttt.TQB" into its "INVIO" folder.
// Nothing is shown and no result given.
void UploadElencoFileSenzaNotifica(const QString &cElenco);
