#pragma once

#include "sdi/RecordFattura.h"

#include <QString>

// The blocks of FatturaElettronicaHeader: transmission data and the two
// parties, pure functions of the gathered record.
namespace mFatturaElettronica {

QString ScriviDatiTrasmissione(const RecordFattura &r);
QString ScriviCedentePrestatore(const RecordFattura &r);
QString ScriviCessionarioCommittente(const RecordFattura &r);
// A self-invoice or integration document: the counterpart as seller, the company as buyer.
QString ScriviCedenteAutofattura(const RecordFattura &r);
QString ScriviCessionarioAutofattura(const RecordFattura &r);

} // namespace mFatturaElettronica
