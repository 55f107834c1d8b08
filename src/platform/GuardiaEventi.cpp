/*
 * Runs a handler's work and turns an Errore or a standard exception into a message box, answering
 * false.
 */
#include "platform/GuardiaEventi.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/tqSistema.h"

#include <exception>

namespace GuardiaEventi {

bool Esegui(const std::function<void()> &lavoro, const Modo &modo)
{
    try {
        lavoro();
        return true;
    } catch (const Errore &e) {
        // A zero number is left out even when conNumero is set.
        const QString testo = modo.conNumero && e.Numero() != 0
                                  ? QStringLiteral("Errore %1\r\n%2").arg(e.Numero()).arg(e.Descrizione())
                                  : e.Descrizione();
        // Without a numeroAvviso, each Errore is shown as critical.
        const bool avviso = modo.numeroAvviso && e.Numero() == *modo.numeroAvviso;
        tqSistema::Messaggio(testo, avviso ? tqSistema::vbExclamation : tqSistema::vbCritical, modo.titolo);
    } catch (const std::exception &e) {
        tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbCritical, modo.titolo);
    }
    return false;
}

} // namespace GuardiaEventi
