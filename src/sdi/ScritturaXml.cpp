#include "sdi/ScritturaXml.h"

namespace mFatturaElettronica {

QString ScriviElementoXml(quint8, const QString &, const QVariant &, quint8, qint32)
{
    return QString();
}

} // namespace mFatturaElettronica
