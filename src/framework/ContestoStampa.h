#pragma once

// The printed lists of a record window run only while that window is the one
// loaded beside the main window: a window loaded over another serves as a
// lookup list, and its print card does not print.
namespace ContestoStampa {

// True while no more than two windows are loaded (the main window and the one
// that prints). Otherwise shows "Operazione non consentita in questo
// contesto!" (exclamation, title "Avvertimento") and answers false.
[[nodiscard]] bool StampaConsentita();

} // namespace ContestoStampa
