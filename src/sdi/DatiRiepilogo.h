#pragma once

// What the VAT summary, the payment data and the attachments of an e-invoice
// need, gathered with the record.
namespace mFatturaElettronica {

struct DatiRiepilogo
{
};

} // namespace mFatturaElettronica
