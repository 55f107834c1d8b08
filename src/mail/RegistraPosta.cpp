/*
 * Connects the mail windows to the rest of the program: two hooks, one for invoicing and one for
 * the platform's composing step, are pointed at frmEMail, and the other windows are handed to the
 * caller's registrar by type and name.
 */
#include "mail/RegistraPosta.h"

#include "invoicing/ServiziFatturazione.h"
#include "mail/frmClientiSelezionati.h"
#include "mail/frmClientiSelezionati2.h"
#include "mail/frmComunicazioneClienti.h"
#include "mail/frmDocumentiStandard.h"
#include "mail/frmEMail.h"
#include "mail/frmElaboraDocumento.h"
#include "mail/frmEmailInterno.h"
#include "mail/frmEmailInvioFatture.h"
#include "platform/PostaElettronica.h"

void RegistraPosta(const RegistrazioneFinestra &registra)
{
    // Every e-mail of the program goes through the e-mail window, which shows
    // the compose dialog when the message leaves by SMTP with a confirmation.
    ServiziFatturazione::Attivi().EMail = &frmEMail::Invia;
    PostaElettronica::ImpostaComposizione(&frmEMail::Componi);

    // The name is a separate text that the compiler does not check against the type, so the two
    // must be changed together. frmEMail is not registered here; the hooks above lead to it.
    RegistraFinestra<frmEmailInvioFatture>(registra, QStringLiteral("frmEmailInvioFatture"));
    RegistraFinestra<frmComunicazioneClienti>(registra, QStringLiteral("frmComunicazioneClienti"));
    RegistraFinestra<frmClientiSelezionati>(registra, QStringLiteral("frmClientiSelezionati"));
    RegistraFinestra<frmClientiSelezionati2>(registra, QStringLiteral("frmClientiSelezionati2"));
    RegistraFinestra<frmDocumentiStandard>(registra, QStringLiteral("frmDocumentiStandard"));
    RegistraFinestra<frmElaboraDocumento>(registra, QStringLiteral("frmElaboraDocumento"));
    RegistraFinestra<frmEmailInterno>(registra, QStringLiteral("frmEmailInterno"));
}
