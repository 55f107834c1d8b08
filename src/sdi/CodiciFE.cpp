#include "sdi/CodiciFE.h"

namespace mFatturaElettronica {

CodiciFE CodiciFE::Carica(const std::shared_ptr<tqGestioneTabelle::Connessione> &)
{
    return CodiciFE();
}

} // namespace mFatturaElettronica
