/*
 * Normalises a company name before cutting it, so dropped characters take no room.
 */
#include "database/CatalogoAziende.h"

#include "common/tqGestioneStringhe.h"

namespace CatalogoAziende {

QString Chiave(const QString &cDescrizione)
{
    return tqGestioneStringhe::NormalizzaTesto(cDescrizione, true).left(LunghezzaChiave);
}

} // namespace CatalogoAziende
