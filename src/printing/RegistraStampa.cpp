#include "printing/RegistraStampa.h"

#include "invoicing/ServiziFatturazione.h"
#include "printing/CifraLettere.h"
#include "printing/StampaFatture.h"

void RegistraStampa(const RegistrazioneFinestra &registra)
{
    (void)registra;
    // The document layouts behind the invoicing services, in place of their stand-ins.
    auto &servizi = ServiziFatturazione::Attivi();
    servizi.StampaFatturaStandard = StampaFatture::StampaFatturaStandard;
    servizi.StampaFatturaRitenute = StampaFatture::StampaFatturaRitenute;
    servizi.StampaFattura = StampaFatture::StampaFattura;
    // The amount in words of the invoice editor's postal slip.
    servizi.ImportoInLettere = CifraLettere::ImportoInLettere;
}
