/*
 * Gives a merge run two callbacks, one for messages and one for the wait window, and reports
 * afterwards the stop the run left in its context.
 */
#include "mail/DialogoEMailUnione.h"

#include "common/frmAttesa.h"
#include "common/tqSistema.h"

#include <QCoreApplication>

namespace DialogoEMailUnione {

mMacro::Interlocutore Interlocutore()
{
    return {.messaggio = [](const mMacro::Avviso &a) { return tqSistema::Messaggio(a.testo, a.stile, a.titolo); },
            .attesa =
                [](bool mostra) {
                    // Pending events are handled before the change and again after it, so the wait
                    // window is painted or removed while the run keeps the thread busy.
                    QCoreApplication::processEvents();
                    if (mostra)
                        frmAttesa::Istanza()->Msg(mMacro::TestoAttesa, false, 2);
                    else
                        frmAttesa::Scarica();
                    QCoreApplication::processEvents();
                }};
}

void SegnalaFermata(const mMacro::ContestoEMail &c)
{
    if (!c.fermata.testo.isEmpty())
        tqSistema::Messaggio(c.fermata.testo, c.fermata.stile, c.fermata.titolo);
}

} // namespace DialogoEMailUnione
