#include "einvoice/RegistraFatturaElettronica.h"

#include "einvoice/LetturaDocumento.h"
#include "einvoice/frmFELetturaFile.h"
#include "einvoice/frmVerificaFirma.h"

void RegistraFatturaElettronica(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmVerificaFirma"),
             [](QWidget *proprietario) -> QWidget * { return new frmVerificaFirma(proprietario); });
    LetturaDocumento::RegistraServizio();
    registra(QStringLiteral("frmFELetturaFile"),
             [](QWidget *proprietario) -> QWidget * { return new frmFELetturaFile(proprietario); });
}
