#pragma once

#include <QtGlobal>

class QWidget;

// The window that the check list of selected customers reports its count to:
// the merge window (frmElaboraDocumento) or the e-mail window of standard
// documents (frmEmailInterno), as the program-wide flag lEmailInterno names
// it. Those windows implement VisualizzaSelezionati.
class OspiteSelezionati
{
public:
    virtual ~OspiteSelezionati() = default;
    virtual void VisualizzaSelezionati(qint32 nClienti) = 0;
};

namespace ClientiSelezionatiOspite {

// lEmailInterno: true while the e-mail window of standard documents is the
// host (set as it starts), false for the merge window (set as it starts).
bool EmailInterno();
void ImpostaEmailInterno(bool lEmailInterno);

// The host the flag names, among the loaded windows; nullptr when it is not
// loaded (or does not take the count).
OspiteSelezionati *Ospite();

} // namespace ClientiSelezionatiOspite
