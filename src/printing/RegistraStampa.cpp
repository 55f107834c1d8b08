#include "printing/RegistraStampa.h"

#include "invoicing/ServiziFatturazione.h"
#include "printing/StampaFatture.h"
#include "printing/frmStampaImportiMensili.h"

void RegistraStampa(const RegistrazioneFinestra &registra)
{
    (void)registra;
    // The document layouts behind the invoicing services, in place of their stand-ins.
    auto &servizi = ServiziFatturazione::Attivi();
    servizi.StampaFatturaStandard = StampaFatture::StampaFatturaStandard;
    servizi.StampaFatturaRitenute = StampaFatture::StampaFatturaRitenute;
    servizi.StampaFattura = StampaFatture::StampaFattura;
    registra(QStringLiteral("frmStampaImportiMensili"),
             [](QWidget *proprietario) -> QWidget * { return new frmStampaImportiMensili(proprietario); });
}
