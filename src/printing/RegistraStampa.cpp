#include "printing/RegistraStampa.h"

#include "invoicing/ServiziFatturazione.h"
#include "printing/CifraLettere.h"
#include "printing/StampaFatture.h"
#include "printing/frmIndirizziPostali.h"
#include "printing/frmStampaAbbonamenti.h"
#include "printing/frmStampaBollettini.h"
#include "printing/frmStampaFatture.h"
#include "printing/frmStampaImportiMensili.h"

namespace {

template <class Finestra> void Registra(const RegistrazioneFinestra &registra, const char *nome)
{
    registra(QString::fromLatin1(nome), [](QWidget *proprietario) -> QWidget * { return new Finestra(proprietario); });
}

} // namespace

void RegistraStampa(const RegistrazioneFinestra &registra)
{
    // The document layouts behind the invoicing services, in place of their stand-ins.
    auto &servizi = ServiziFatturazione::Attivi();
    servizi.StampaFatturaStandard = StampaFatture::StampaFatturaStandard;
    servizi.StampaFatturaRitenute = StampaFatture::StampaFatturaRitenute;
    servizi.StampaFattura = StampaFatture::StampaFattura;
    // The amount in words of the invoice editor's postal slip.
    servizi.ImportoInLettere = CifraLettere::ImportoInLettere;

    // The print windows, and the postal-addresses window's stand-in.
    Registra<frmStampaFatture>(registra, "frmStampaFatture");
    Registra<frmIndirizziPostali>(registra, "frmIndirizziPostali");
    Registra<frmStampaBollettini>(registra, "frmStampaBollettini");
    Registra<frmStampaAbbonamenti>(registra, "frmStampaAbbonamenti");
    Registra<frmStampaImportiMensili>(registra, "frmStampaImportiMensili");
}
