#include "printing/RegistraStampa.h"

#include "invoicing/ServiziFatturazione.h"
#include "printing/StampaFatture.h"
#include "printing/frmStampaBollettini.h"

void RegistraStampa(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmStampaBollettini"),
             [](QWidget *proprietario) -> QWidget * { return new frmStampaBollettini(proprietario); });
    // The document layouts behind the invoicing services, in place of their stand-ins.
    auto &servizi = ServiziFatturazione::Attivi();
    servizi.StampaFatturaStandard = StampaFatture::StampaFatturaStandard;
    servizi.StampaFatturaRitenute = StampaFatture::StampaFatturaRitenute;
    servizi.StampaFattura = StampaFatture::StampaFattura;
}
