#pragma once

// What the invoice lines of an e-invoice need, gathered with the record.
namespace mFatturaElettronica {

struct DatiLinee
{
};

} // namespace mFatturaElettronica
