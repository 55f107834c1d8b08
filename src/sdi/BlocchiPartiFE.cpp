#include "sdi/BlocchiPartiFE.h"

namespace mFatturaElettronica {

QString ScriviDatiTrasmissione(const RecordFattura &)
{
    return QString();
}

QString ScriviCedentePrestatore(const RecordFattura &)
{
    return QString();
}

QString ScriviCessionarioCommittente(const RecordFattura &)
{
    return QString();
}

QString ScriviCedenteAutofattura(const RecordFattura &)
{
    return QString();
}

QString ScriviCessionarioAutofattura(const RecordFattura &)
{
    return QString();
}

} // namespace mFatturaElettronica
