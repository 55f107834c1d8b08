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
// pension funds filled ImponibileElettronica): the rows of the VAT detail
// (code, rate, amounts, nature, exemption reference) and the attachments
// of the e-invoice, their files read from the customer's attachments folder
// (path slot 14 is set to it), into r.Riepilogo. A file that cannot be read
// is kept as not readable, with its reason, for the checks; a stored name
// that is not a plain file name of that folder is never read, and the checks
// refuse it. The payment
// values are the record's own.
void RaccogliRiepilogo(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, RecordFattura &r);

// Writing, from the record only. CreaRiepilogo writes one DatiRiepilogo per
// row of the VAT detail (its rounding is the row's taxable amount less what
// the lines and funds carry for it) and adds each row's tax and taxable
// amount (only its tax for an exemption reference marked "#N020100#") to
// ImportoTotaleDocumento, then takes the cash discount off it. Each row
// carries the document's VAT chargeability, except that a reverse-charge row
// (nature N6.x) of a split-payment document is immediate (I).
// CreaDatiPagamento writes nothing without a payment method; CreaAllegati one
// Allegati per attachment.
QString CreaRiepilogo(const RecordFattura &r, Currency &ImportoTotaleDocumento);
QString CreaDatiPagamento(const RecordFattura &r);
QString CreaAllegati(const RecordFattura &r);

} // namespace mFatturaElettronica
