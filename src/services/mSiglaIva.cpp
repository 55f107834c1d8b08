#include "services/mSiglaIva.h"

// Defaults only, until the lookups read the company database.
namespace mSiglaIva {

Currency AliquotaSiglaIva(const QString &)
{
    return Currency::daUnita(22);
}

QString SiglaIvaPrestazione(const QString &, const QString &cSiglaIva)
{
    return cSiglaIva.isEmpty() ? QStringLiteral("22") : cSiglaIva;
}

QString DescrizioneSiglaIva(const QString &)
{
    return {};
}

QString ContoRicavoPrestazione(const QString &)
{
    return {};
}

QString DescrizioneConto(const QString &)
{
    return {};
}

} // namespace mSiglaIva
