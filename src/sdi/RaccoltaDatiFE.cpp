#include "sdi/RaccoltaDatiFE.h"

namespace mFatturaElettronica {

RecordFattura LeggiDatiFattura(const std::shared_ptr<tqGestioneTabelle::Connessione> &, qint32 IDFatturaElettronica,
                               bool)
{
    RecordFattura r;
    r.IDFatturaElettronica = IDFatturaElettronica;
    return r;
}

} // namespace mFatturaElettronica
