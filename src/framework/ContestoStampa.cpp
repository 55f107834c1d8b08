/*
 * Counts the loaded windows and lets printing go on up to two; from the third on it warns the user
 * and refuses.
 */
#include "framework/ContestoStampa.h"

#include "common/tqSistema.h"
#include "framework/RegistroFinestreCaricate.h"

namespace ContestoStampa {

bool StampaConsentita()
{
    if (RegistroFinestreCaricate::Conteggio() <= 2)
        return true;
    tqSistema::Messaggio(QStringLiteral("Operazione non consentita in questo contesto!"), tqSistema::vbExclamation,
                         QStringLiteral("Avvertimento"));
    return false;
}

} // namespace ContestoStampa
