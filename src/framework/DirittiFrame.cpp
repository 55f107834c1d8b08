/*
 * Settles one rights text for a window: Calcola takes the window's own rights only when
 * ChiedeDirittiPropri agrees and they are present, then derives the flags and the panel text from
 * that same string, while Scelta works from flags its caller passes in.
 */
#include "framework/DirittiFrame.h"

#include "common/tqGestioneAccessoMenu.h"

namespace DirittiFrame {

bool ChiedeDirittiPropri(bool accountAttivi, int finestreCaricate)
{
    return accountAttivi && finestreCaricate > 2;
}

Diritti Calcola(const Ingressi &ingressi)
{
    namespace acc = tqGestioneAccessoMenu;
    Diritti d;
    d.diritti = ingressi.dirittiInVigore;
    if (ChiedeDirittiPropri(ingressi.accountAttivi, ingressi.finestreCaricate) && ingressi.dirittiPropri)
        d.diritti = *ingressi.dirittiPropri;
    d.aggiungi = acc::DirittoUtente(d.diritti, acc::DirittoAggiungi);
    d.modifica = acc::DirittoUtente(d.diritti, acc::DirittoModifica);
    d.elimina = acc::DirittoUtente(d.diritti, acc::DirittoElimina);
    d.abilitato = acc::DirittoUtente(d.diritti, acc::DirittoAbilitato);
    d.testoPannello = QStringLiteral("AUTORIZZAZIONI:   ") + acc::DescrizioneDiritti(d.diritti);
    d.pannelloVisibile = ingressi.accountAttivi;
    return d;
}

bool Scelta(bool ricerca, bool modifica, std::optional<bool> chiamanteAbilitato)
{
    if (!ricerca)
        return modifica;
    // An empty chiamanteAbilitato counts as enabled; modifica plays no part in a lookup.
    return chiamanteAbilitato.value_or(true);
}

} // namespace DirittiFrame
