/*
 * Keeps three actions, opening the send-package window, viewing a document and sending a report,
 * in replaceable function slots. Each public action just calls what its slot holds, and each
 * setter swaps the slot and returns the former function so a caller can put it back. The default
 * opening runs a command and then looks up the resulting window by name, first as an open single
 * instance and then among the loaded windows. The slots are shared by the whole program and have
 * no locking.
 */
#include "sdi/ServiziSdi.h"

#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "common/tqComandi.h"
#include "einvoice/frmFEStampa.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "shell/RegistroFinestre.h"

#include <QWidget>

namespace ServiziSdi {

namespace {

const QString ComandoPacchetto = QStringLiteral("FECreazioneArchivioZip");
const QString FinestraPacchetto = QStringLiteral("frmFECreazioneArchivioZip");

void aperturaPredefinita()
{
    tqComandi::EseguiComando(ComandoPacchetto, 0);
    if (tqExplorerBar *frame = FrameFinestra(FinestraPacchetto))
        frame->AggiungiScheda(true);
}

void vistaPredefinita(const QString &cPercorso)
{
    // The viewer belongs to the window it is opened from (the register), not the main window.
    frmFEStampa finestra;
    // Set before exec(), which returns only once the viewer is closed.
    finestra.cNomeFileDaStampare = cPercorso;
    finestra.exec();
}

AperturaPacchetto &apertura()
{
    static AperturaPacchetto a = aperturaPredefinita;
    return a;
}

void segnalazionePredefinita(const QString &cTesto)
{
    // The file name is joined directly, so the company folder must end in a slash.
    const QString cartella = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda);
    if (cartella.isEmpty())
        return;
    (void)FileCondivisi::Scrivi(cartella + QStringLiteral("RICHIESTA.TMP"), cTesto.toUtf8());
}

SegnalazioneAssistenza &segnalazione()
{
    static SegnalazioneAssistenza s = segnalazionePredefinita;
    return s;
}

VistaDocumento &vista()
{
    static VistaDocumento v = vistaPredefinita;
    return v;
}

} // namespace

QWidget *FinestraCaricata(const QString &cNomeFinestra)
{
    if (QWidget *finestra = RegistroFinestre::Aperta(cNomeFinestra))
        return finestra;
    const QList<QWidget *> finestre = RegistroFinestreCaricate::Finestre();
    // Searching from the end lets the later of two windows with one name win; null entries are
    // skipped.
    for (auto it = finestre.crbegin(); it != finestre.crend(); ++it) {
        if (*it && (*it)->objectName() == cNomeFinestra)
            return *it;
    }
    return nullptr;
}

tqExplorerBar *FrameFinestra(const QString &cNomeFinestra)
{
    QWidget *finestra = FinestraCaricata(cNomeFinestra);
    return finestra ? finestra->findChild<tqExplorerBar *>(QStringLiteral("tqExplorerBar1")) : nullptr;
}

void ApriPacchettoInvio()
{
    apertura()();
}

AperturaPacchetto ImpostaAperturaPacchetto(AperturaPacchetto nuova)
{
    AperturaPacchetto precedente = std::move(apertura());
    // The move above leaves the slot unspecified, so it is assigned in every case. The default
    // replaces an empty function because calling an empty std::function throws.
    apertura() = nuova ? std::move(nuova) : AperturaPacchetto(aperturaPredefinita);
    return precedente;
}

void MostraDocumento(const QString &cPercorso)
{
    vista()(cPercorso);
}

VistaDocumento ImpostaVistaDocumento(VistaDocumento nuova)
{
    VistaDocumento precedente = std::move(vista());
    vista() = nuova ? std::move(nuova) : VistaDocumento(vistaPredefinita);
    return precedente;
}

void UploadElencoFileSenzaNotifica(const QString &cTesto)
{
    segnalazione()(cTesto);
}

SegnalazioneAssistenza ImpostaSegnalazioneAssistenza(SegnalazioneAssistenza nuova)
{
    SegnalazioneAssistenza precedente = std::move(segnalazione());
    segnalazione() = nuova ? std::move(nuova) : SegnalazioneAssistenza(segnalazionePredefinita);
    return precedente;
}

} // namespace ServiziSdi
