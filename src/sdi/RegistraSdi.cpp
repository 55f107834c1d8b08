#include "sdi/RegistraSdi.h"

#include "common/tqComandi.h"
#include "framework/RegistraFinestra.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/ServiziFatturazione.h"
#include "sdi/ServiziSdi.h"
#include "sdi/frmFatturaElettronica.h"

namespace {

const QString FinestraRegistro = QStringLiteral("frmFatturaElettronica");

// The invoice editor's "CreaFE": the register opened by its command key,
// then asked for a new e-invoice of the document that the session value
// IDFatturaEmessaElettronica names.
bool AggiungiSchedaFatturaElettronica(bool lSingoloInput)
{
    tqComandi::EseguiComando(QStringLiteral("FatturaElettronica"), 0);
    tqExplorerBar *frame = ServiziSdi::FrameFinestra(FinestraRegistro);
    if (!frame)
        return false;
    frame->AggiungiScheda(lSingoloInput);
    return true;
}

} // namespace

void RegistraSdi(const RegistrazioneFinestra &registra)
{
    RegistraFinestra<frmFatturaElettronica>(registra, FinestraRegistro);
    ServiziFatturazione::Attivi().AggiungiSchedaFatturaElettronica = AggiungiSchedaFatturaElettronica;
}
