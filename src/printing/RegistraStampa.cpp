#include "printing/RegistraStampa.h"

#include "invoicing/ServiziFatturazione.h"
#include "printing/CifraLettere.h"
#include "printing/StampaFatture.h"
#include "printing/frmIndirizziPostali.h"
#include "printing/frmStampaAbbonamenti.h"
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

    registra(QStringLiteral("frmStampaFatture"),
             [](QWidget *proprietario) -> QWidget * { return new frmStampaFatture(proprietario); });
    registra(QStringLiteral("frmIndirizziPostali"),
             [](QWidget *proprietario) -> QWidget * { return new frmIndirizziPostali(proprietario); });
    registra(QStringLiteral("frmStampaImportiMensili"),
             [](QWidget *proprietario) -> QWidget * { return new frmStampaImportiMensili(proprietario); });

    registra(QStringLiteral("frmStampaAbbonamenti"),
             [](QWidget *proprietario) -> QWidget * { return new frmStampaAbbonamenti(proprietario); });
}
