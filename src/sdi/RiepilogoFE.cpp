#include "sdi/RiepilogoFE.h"

#include "sdi/ControlliFE.h"

namespace mFatturaElettronica {

// Stand-ins until the VAT summary, the payment and the attachments are written.
void RaccogliRiepilogo(const std::shared_ptr<tqGestioneTabelle::Connessione> &, RecordFattura &) {}

QString CreaRiepilogo(const RecordFattura &, Currency &)
{
    return QString();
}

QString CreaDatiPagamento(const RecordFattura &)
{
    return QString();
}

QString CreaAllegati(const RecordFattura &)
{
    return QString();
}

QStringList AnomalieSigleIvaRiepilogo(const RecordFattura &, const CodiciFE &)
{
    return {};
}

QStringList AnomaliePagamentoAllegati(const RecordFattura &, const CodiciFE &)
{
    return {};
}

} // namespace mFatturaElettronica
