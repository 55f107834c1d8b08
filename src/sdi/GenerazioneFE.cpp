#include "sdi/GenerazioneFE.h"

namespace mFatturaElettronica {

void GeneraFatturaElettronica(qint32, bool, quint8) {}

void AzzeraFatturaElettronica(const QString &, qint32) {}

QString PrologoFatturaElettronica(const RecordFattura &, bool)
{
    return QString();
}

QString ComponiFatturaElettronica(const RecordFattura &, bool)
{
    return QString();
}

} // namespace mFatturaElettronica
