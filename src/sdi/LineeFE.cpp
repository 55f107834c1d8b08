#include "sdi/LineeFE.h"

#include "sdi/ControlliFE.h"

namespace mFatturaElettronica {

// Stand-ins until the lines are written: no line, no auxiliary line.
void RaccogliLinee(const std::shared_ptr<tqGestioneTabelle::Connessione> &, RecordFattura &) {}

QString CreaLinee(const RecordFattura &)
{
    return QString();
}

QString RigaAusiliaria(const RecordFattura &)
{
    return QString();
}

QStringList AnomalieSigleIvaLinee(const RecordFattura &, const CodiciFE &)
{
    return {};
}

} // namespace mFatturaElettronica
