/*
 * Makes the e-invoice windows known to the framework and fills the hooks through which invoicing
 * and company code reach them. RegistraSdi pairs each window class with the name it is opened by,
 * then assigns two functions to the invoicing services and hands the e-invoice traffic object to
 * the company services. Nothing opens during registration: the assigned functions do their work
 * when they are called later.
 */
#include "sdi/RegistraSdi.h"

#include "common/tqComandi.h"
#include "database/ServiziAzienda.h"
#include "framework/RegistraFinestra.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/ServiziFatturazione.h"
#include "sdi/FlussiSdIFE.h"
#include "sdi/ServiziSdi.h"
#include "sdi/frmElencoAziendeDelega.h"
#include "sdi/frmEsportazioneFE.h"
#include "sdi/frmFECreazioneArchivioZip.h"
#include "sdi/frmFEElencoFattureElettroniche.h"
#include "sdi/frmFEElencoFattureReverse.h"
#include "sdi/frmFatturaElettronica.h"
#include "sdi/frmGestioneFEMultiDiarioFlussiSDI.h"
#include "sdi/frmGuidaTastiFunzione.h"
#include "sdi/frmSDIRicerca.h"

namespace {

// Shared by the registration and the frame lookup below; the lookup relies on both using the same
// name.
const QString FinestraRegistro = QStringLiteral("frmFatturaElettronica");

// The invoice editor's "CreaFE": the register opened by its command key,
// then asked for a new e-invoice of the document that the session value
// IDFatturaEmessaElettronica names.
bool AggiungiSchedaFatturaElettronica(bool lSingoloInput)
{
    // The command goes first because the frame is then looked up among the window's own; with no
    // frame, no tab is added and the caller gets false.
    tqComandi::EseguiComando(QStringLiteral("FatturaElettronica"), 0);
    tqExplorerBar *frame = ServiziSdi::FrameFinestra(FinestraRegistro);
    if (!frame)
        return false;
    frame->AggiungiScheda(lSingoloInput);
    return true;
}

} // namespace

void RegistraSdi(const RegistrazioneFinestra &registra)
{
    RegistraFinestra<frmFatturaElettronica>(registra, FinestraRegistro);
    RegistraFinestra<frmFECreazioneArchivioZip>(registra, QStringLiteral("frmFECreazioneArchivioZip"));
    RegistraFinestra<frmGestioneFEMultiDiarioFlussiSDI>(registra, QStringLiteral("frmGestioneFEMultiDiarioFlussiSDI"));
    RegistraFinestra<frmElencoAziendeDelega>(registra, QStringLiteral("frmElencoAziendeDelega"));
    RegistraFinestra<frmEsportazioneFE>(registra, QStringLiteral("frmEsportazioneFE"));
    ServiziFatturazione::Attivi().AggiungiSchedaFatturaElettronica = AggiungiSchedaFatturaElettronica;
    RegistraFinestra<frmFEElencoFattureElettroniche>(registra, QStringLiteral("frmFEElencoFattureElettroniche"));
    RegistraFinestra<frmFEElencoFattureReverse>(registra, QStringLiteral("frmFEElencoFattureReverse"));
    RegistraFinestra<frmGuidaTastiFunzione>(registra, QStringLiteral("frmGuidaTastiFunzione"));
    // The chooser runs under the caller's widget, and its result is handed on as an optional
    // string.
    ServiziFatturazione::Attivi().ElencoFattureReverse = [](QWidget *proprietario) {
        return std::optional<QString>(frmFEElencoFattureReverse::Scegli(proprietario));
    };
    // The start-up reception and the company opening's e-invoice traffic.
    RegistraFinestra<frmSDIRicerca>(registra, QStringLiteral("frmSDIRicerca"));
    ServiziAzienda::RegistraFlussiSdI(&FlussiSdIFE::Istanza());
}
