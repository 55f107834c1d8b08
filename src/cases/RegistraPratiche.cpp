#include "cases/RegistraPratiche.h"

#include "cases/frmGestioneAllegati.h"
#include "cases/frmInterventiAssistenza.h"
#include "database/ServiziAzienda.h"

namespace {

// The company-opening reminder shows the cases window through this.
class ServizioPratiche final : public ServiziAzienda::FinestraPratiche
{
public:
    void MostraInterventiAssistenza(QWidget *proprietario) override
    {
        frmInterventiAssistenza::MostraModale(proprietario);
    }
};

} // namespace

void RegistraPratiche(const RegistrazioneFinestra &registra)
{
    static ServizioPratiche servizio;
    ServiziAzienda::RegistraFinestraPratiche(&servizio);
    RegistraFinestra<frmInterventiAssistenza>(registra, QStringLiteral("frmInterventiAssistenza"));
    RegistraFinestra<frmGestioneAllegati>(registra, QStringLiteral("frmGestioneAllegati"));
}
