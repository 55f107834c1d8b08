#include "printing/RegistraStampa.h"

#include "invoicing/ServiziFatturazione.h"
#include "printing/StampaFatture.h"
#include "printing/frmStampaAbbonamenti.h"

void RegistraStampa(const RegistrazioneFinestra &registra)
{
    // The document layouts behind the invoicing services, in place of their stand-ins.
    auto &servizi = ServiziFatturazione::Attivi();
    servizi.StampaFatturaStandard = StampaFatture::StampaFatturaStandard;
    servizi.StampaFatturaRitenute = StampaFatture::StampaFatturaRitenute;
    servizi.StampaFattura = StampaFatture::StampaFattura;

    registra(QStringLiteral("frmStampaAbbonamenti"),
             [](QWidget *proprietario) -> QWidget * { return new frmStampaAbbonamenti(proprietario); });
}
