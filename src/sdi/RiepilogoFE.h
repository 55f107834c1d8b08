#pragma once

#include "common/Currency.h"
#include "sdi/RecordFattura.h"

#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The VAT summary (DatiRiepilogo), the payment data and the attachments.
namespace mFatturaElettronica {

// Gathering (inside the gathering's transaction, after the lines and the
// pension funds filled ImponibileElettronica): the summary rows, the payment
// and the attachments (their files read) into r.Riepilogo.
void RaccogliRiepilogo(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, RecordFattura &r);

// Writing. CreaRiepilogo adds the document total to ImportoTotaleDocumento.
QString CreaRiepilogo(const RecordFattura &r, Currency &ImportoTotaleDocumento);
QString CreaDatiPagamento(const RecordFattura &r);
QString CreaAllegati(const RecordFattura &r);

} // namespace mFatturaElettronica
