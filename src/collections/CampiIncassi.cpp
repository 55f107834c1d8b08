/*
 * Passes both ends of a computed amount range to the field's descriptor as variants.
 */
#include "collections/CampiIncassi.h"

#include "framework/cDato.h"

namespace CampiIncassi {

void ImpostaLimiti(cDato &importo, const CalcoloSaldaconto::Limiti &limiti)
{
    importo.ValoreMinimo(limiti.minimo.comeVariant());
    importo.ValoreMassimo(limiti.massimo.comeVariant());
}

} // namespace CampiIncassi
