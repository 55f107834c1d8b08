#include "sdi/ControlliFE.h"

namespace mFatturaElettronica {

QString ControllaFatturaElettronica(const RecordFattura &, const CodiciFE &)
{
    return QString();
}

} // namespace mFatturaElettronica
