#pragma once

#include <QString>

// The numbered folder slots from which every folder the program reads or
// writes is derived. Folders end in "/" (slot 4 has no trailing separator).
namespace tqGestioneTabelle {

enum SlotPercorso : int {
    PercorsoProgramma = 0,
    PercorsoModelli = 1,
    PercorsoArchivi = 2,
    PercorsoAggiornamenti = 3,
    PercorsoTemporaneo = 4,
    PercorsoSupporto = 7,
    PercorsoDocumenti = 8,
    PercorsoAllegati = 9,
    PercorsoAllegatiRecord = 10,
    PercorsoDitte = 11,
    PercorsoAzienda = 12,
    PercorsoFatturePA = 13,
    PercorsoAllegatiFE = 14,
    PercorsoFE = 15,
    PercorsoTempFE = 16,
    PercorsoStoricoFE = 17,
    PercorsoDatiDaSDI = 18,
    PercorsoFattureFE = 19,
    PercorsoFattureFEReverse = 20,
};

// Returns the value the slot held before the call ("" when never set); a
// non-empty nuovoValore is stored in the slot, an empty one only reads.
QString Percorso(int slot, const QString &nuovoValore = QString());

} // namespace tqGestioneTabelle
