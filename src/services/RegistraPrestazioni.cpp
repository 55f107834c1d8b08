/*
 * Hands eight windows to registra at start-up, each as a class paired with its own name as text.
 * The calls do not depend on a result of one another, and a window added to the folder needs its
 * own line here.
 */
#include "services/RegistraPrestazioni.h"

#include "services/frmPianoDeiConti.h"
#include "services/frmPrestazioni.h"
#include "services/frmPrestazioniF4.h"
#include "services/frmRaggruppamentiStatistici.h"
#include "services/frmSigleIva.h"
#include "services/frmStatistiche.h"
#include "services/frmTabellaCodiceStatiEsteri.h"
#include "services/frmTabellaProgrammi.h"

void RegistraPrestazioni(const RegistrazioneFinestra &registra)
{
    RegistraFinestra<frmSigleIva>(registra, QStringLiteral("frmSigleIva"));
    // Besides its window, frmSigleIva has a service to register, which does not go through
    // registra.
    frmSigleIva::RegistraServizio();
    RegistraFinestra<frmPianoDeiConti>(registra, QStringLiteral("frmPianoDeiConti"));
    RegistraFinestra<frmTabellaCodiceStatiEsteri>(registra, QStringLiteral("frmTabellaCodiceStatiEsteri"));
    RegistraFinestra<frmPrestazioni>(registra, QStringLiteral("frmPrestazioni"));
    RegistraFinestra<frmPrestazioniF4>(registra, QStringLiteral("frmPrestazioniF4"));
    RegistraFinestra<frmTabellaProgrammi>(registra, QStringLiteral("frmTabellaProgrammi"));
    RegistraFinestra<frmRaggruppamentiStatistici>(registra, QStringLiteral("frmRaggruppamentiStatistici"));
    RegistraFinestra<frmStatistiche>(registra, QStringLiteral("frmStatistiche"));
}
