#include "sdi/DatiGeneraliFE.h"

namespace mFatturaElettronica {

void RaccogliCassePrevidenziali(const std::shared_ptr<tqGestioneTabelle::Connessione> &, RecordFattura &) {}

void RaccogliDatiSupplementari(const std::shared_ptr<tqGestioneTabelle::Connessione> &, RecordFattura &) {}

QString ScriviDatiGenerali(const RecordFattura &)
{
    return QString();
}

QString ScriviDatiRitenuta(const RecordFattura &)
{
    return QString();
}

QString ScriviDatiAltraRitenuta(const RecordFattura &)
{
    return QString();
}

QString ScriviDatiBollo(const RecordFattura &)
{
    return QString();
}

QString ScriviCassePrevidenziali(const RecordFattura &)
{
    return QString();
}

QString ScriviDatiCassaPrevidenziale(const CassaPrevidenziale &)
{
    return QString();
}

QString ScriviDatiSupplementari(const RecordFattura &)
{
    return QString();
}

QString NomeBloccoDatiSupplementari(quint8)
{
    return QString();
}

QString ScriviDatiSAL(const RecordFattura &)
{
    return QString();
}

} // namespace mFatturaElettronica
