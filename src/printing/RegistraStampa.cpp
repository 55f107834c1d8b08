#include "printing/RegistraStampa.h"

#include "printing/frmIndirizziPostali.h"
#include "printing/frmStampaFatture.h"

void RegistraStampa(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmStampaFatture"),
             [](QWidget *proprietario) -> QWidget * { return new frmStampaFatture(proprietario); });
    registra(QStringLiteral("frmIndirizziPostali"),
             [](QWidget *proprietario) -> QWidget * { return new frmIndirizziPostali(proprietario); });
}
