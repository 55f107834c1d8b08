#include "services/RegistraPrestazioni.h"

#include "services/frmPianoDeiConti.h"
#include "services/frmTabellaCodiceStatiEsteri.h"

namespace {

template <class F> QWidget *nuova(QWidget *proprietario)
{
    return new F(proprietario);
}

} // namespace

void RegistraPrestazioni(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmPianoDeiConti"), &nuova<frmPianoDeiConti>);
    registra(QStringLiteral("frmTabellaCodiceStatiEsteri"), &nuova<frmTabellaCodiceStatiEsteri>);
}
