/*
 * Makes the windows and services of the customer cases known to the rest of the program at
 * start-up, and sends a text to the support service. RegistraPratiche installs
 * UploadElencoFileSenzaNotifica as a callback, so the e-invoice side can report without knowing
 * the classes used here. The upload blocks its caller until it is over, and a failure ends it
 * silently.
 */
#include "cases/RegistraPratiche.h"

#include "cases/ScambioAssistenza.h"
#include "cases/frmGestioneAllegati.h"
#include "cases/frmInterventiAssistenza.h"
#include "cases/frmServizioAssistenza.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "database/ServiziAzienda.h"
#include "einvoice/tqGestioneStringheXML.h"
#include "sdi/ServiziSdi.h"

#include <QFile>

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

void UploadElencoFileSenzaNotifica(const QString &cElenco)
{
    const QString cartella = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda);
    if (cartella.isEmpty())
        return;
    // Nothing is put between folder and name, so the folder path has to end in a separator.
    const QString file = cartella + QStringLiteral("RICHIESTA.TMP");
    QFile::remove(file);
    const QDateTime momento = Orologio::Adesso();
    if (!tqGestioneStringheXML::ScriviFileTesto(file, cElenco, false))
        return;
    ScambioAssistenza scambio(ScambioAssistenza::Impostazioni::DaImpostazioni());
    (void)scambio.InviaElenco(file, momento);
}

void RegistraPratiche(const RegistrazioneFinestra &registra)
{
    // Static because its address is registered and has to stay valid after this function returns.
    static ServizioPratiche servizio;
    ServiziAzienda::RegistraFinestraPratiche(&servizio);
    ServiziSdi::ImpostaSegnalazioneAssistenza(UploadElencoFileSenzaNotifica);
    RegistraFinestra<frmInterventiAssistenza>(registra, QStringLiteral("frmInterventiAssistenza"));
    RegistraFinestra<frmGestioneAllegati>(registra, QStringLiteral("frmGestioneAllegati"));
    RegistraFinestra<frmServizioAssistenza>(registra, QStringLiteral("frmServizioAssistenza"));
}
