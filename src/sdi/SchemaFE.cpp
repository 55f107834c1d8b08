#include "sdi/SchemaFE.h"

namespace mFatturaElettronica {

// Stand-in: every document passes until the gate is built.
QStringList DifettiSchema(const QByteArray &)
{
    return {};
}

} // namespace mFatturaElettronica
