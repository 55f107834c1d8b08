/*
 * Registers two e-invoice windows through the registra it is given, each under its class name, and
 * installs the session's XML reading between them.
 */
#include "einvoice/RegistraFatturaElettronica.h"

#include "einvoice/LetturaDocumento.h"
#include "einvoice/frmFELetturaFile.h"
#include "einvoice/frmVerificaFirma.h"

void RegistraFatturaElettronica(const RegistrazioneFinestra &registra)
{
    RegistraFinestra<frmVerificaFirma>(registra, QStringLiteral("frmVerificaFirma"));
    LetturaDocumento::RegistraServizio();
    RegistraFinestra<frmFELetturaFile>(registra, QStringLiteral("frmFELetturaFile"));
}
