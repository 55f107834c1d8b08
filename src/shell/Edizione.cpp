/*
 * Builds the window caption from NomeEdizione, so the two change together.
 */
#include "shell/Edizione.h"

namespace Edizione {

QString TitoloFinestra()
{
    return QStringLiteral("V E L M O R A S T I - ") + NomeEdizione;
}

} // namespace Edizione
