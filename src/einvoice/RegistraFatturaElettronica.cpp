#include "einvoice/RegistraFatturaElettronica.h"

#include "einvoice/frmFELetturaFile.h"

void RegistraFatturaElettronica(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmFELetturaFile"),
             [](QWidget *proprietario) -> QWidget * { return new frmFELetturaFile(proprietario); });
}
