#include "einvoice/RegistraFatturaElettronica.h"

#include "einvoice/LetturaDocumento.h"
#include "einvoice/frmFELetturaFile.h"

void RegistraFatturaElettronica(const RegistrazioneFinestra &registra)
{
    LetturaDocumento::RegistraServizio();
    registra(QStringLiteral("frmFELetturaFile"),
             [](QWidget *proprietario) -> QWidget * { return new frmFELetturaFile(proprietario); });
}
