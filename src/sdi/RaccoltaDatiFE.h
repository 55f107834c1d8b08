#pragma once

#include "sdi/RecordFattura.h"

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

namespace mFatturaElettronica {

// Gathers the e-invoice IDFatturaElettronica of the company database db into
// a new record, and writes the e-invoice amounts (ImponibileElettronica) of
// the invoice's VAT detail as the generation sets them: the register row, the
// company's e-invoice and billing data, the document, the counterpart with
// its seat, stable organisation and person, then (in one transaction with
// those writes, the amounts reset first) the lines, the pension funds, the
// linked documents, the VAT summary, the payment and the attachments. With
// lConferma false (a display) the transaction is rolled back: the database is
// left as it was. Errors of the database or a missing row throw Errore;
// nothing stays open.
RecordFattura RaccogliDatiFatturaEScriviImponibili(const std::shared_ptr<tqGestioneTabelle::Connessione> &db,
                                                   qint32 IDFatturaElettronica, bool lConferma = true);

} // namespace mFatturaElettronica
