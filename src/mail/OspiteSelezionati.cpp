/*
 * Finds the window that takes the selection count by its object name, which one program-wide flag
 * chooses. The flag starts false, so the merge window is sought until ImpostaEmailInterno says
 * otherwise.
 */
#include "mail/OspiteSelezionati.h"

#include "framework/RegistroFinestreCaricate.h"

#include <QWidget>

namespace ClientiSelezionatiOspite {

namespace {

bool &emailInterno()
{
    static bool l = false;
    return l;
}

} // namespace

bool EmailInterno()
{
    return emailInterno();
}

void ImpostaEmailInterno(bool lEmailInterno)
{
    emailInterno() = lEmailInterno;
}

OspiteSelezionati *Ospite()
{
    const QLatin1String nome = emailInterno() ? QLatin1String("frmEmailInterno") : QLatin1String("frmElaboraDocumento");
    for (QWidget *w : RegistroFinestreCaricate::Finestre())
        if (w && w->objectName() == nome)
            if (auto *o = dynamic_cast<OspiteSelezionati *>(w))
                return o;
    return nullptr;
}

} // namespace ClientiSelezionatiOspite
