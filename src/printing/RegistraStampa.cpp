#include "printing/RegistraStampa.h"

#include "framework/RegistraFinestra.h"
#include "invoicing/ServiziFatturazione.h"
#include "printing/CifraLettere.h"
#include "printing/StampaFatture.h"
#include "printing/frmStampaAbbonamenti.h"
#include "printing/frmStampaBollettini.h"
#include "printing/frmStampaFatture.h"
#include "printing/frmStampaImportiMensili.h"

void RegistraStampa(const RegistrazioneFinestra &registra)
{
    // The document layouts behind the invoicing services, in place of their stand-ins.
    auto &servizi = ServiziFatturazione::Attivi();
    servizi.StampaFatturaStandard = StampaFatture::StampaFatturaStandard;
    servizi.StampaFatturaRitenute = StampaFatture::StampaFatturaRitenute;
    servizi.StampaFattura = StampaFatture::StampaFattura;
    // The amount in words of the invoice editor's postal slip.
    servizi.ImportoInLettere = CifraLettere::ImportoInLettere;

    // The print windows (the postal-addresses window is the collections folder's).
    RegistraFinestra<frmStampaFatture>(registra, QStringLiteral("frmStampaFatture"));
    RegistraFinestra<frmStampaBollettini>(registra, QStringLiteral("frmStampaBollettini"));
    RegistraFinestra<frmStampaAbbonamenti>(registra, QStringLiteral("frmStampaAbbonamenti"));
    RegistraFinestra<frmStampaImportiMensili>(registra, QStringLiteral("frmStampaImportiMensili"));
}
