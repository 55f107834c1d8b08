#include "services/RegistraPrestazioni.h"

#include "services/frmPianoDeiConti.h"
#include "services/frmPrestazioni.h"
#include "services/frmPrestazioniF4.h"
#include "services/frmRaggruppamentiStatistici.h"
#include "services/frmSigleIva.h"
#include "services/frmStatistiche.h"
#include "services/frmTabellaCodiceStatiEsteri.h"
#include "services/frmTabellaProgrammi.h"

namespace {

template <class F> QWidget *nuova(QWidget *proprietario)
{
    return new F(proprietario);
}

} // namespace

void RegistraPrestazioni(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmSigleIva"), &nuova<frmSigleIva>);
    frmSigleIva::RegistraServizio();
    registra(QStringLiteral("frmPianoDeiConti"), &nuova<frmPianoDeiConti>);
    registra(QStringLiteral("frmTabellaCodiceStatiEsteri"), &nuova<frmTabellaCodiceStatiEsteri>);
    registra(QStringLiteral("frmPrestazioni"), &nuova<frmPrestazioni>);
    registra(QStringLiteral("frmPrestazioniF4"), &nuova<frmPrestazioniF4>);
    registra(QStringLiteral("frmTabellaProgrammi"), &nuova<frmTabellaProgrammi>);
    registra(QStringLiteral("frmRaggruppamentiStatistici"), &nuova<frmRaggruppamentiStatistici>);
    registra(QStringLiteral("frmStatistiche"), &nuova<frmStatistiche>);
}
