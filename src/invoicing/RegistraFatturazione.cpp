#include "invoicing/RegistraFatturazione.h"

#include "invoicing/frmFatturaImmediata.h"

void RegistraFatturazione(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmFatturaImmediata"),
             [](QWidget *proprietario) -> QWidget * { return new frmFatturaImmediata(proprietario); });
}
