#pragma once

#include "sdi/RecordFattura.h"

#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The invoice lines (DettaglioLinee) and the auxiliary last line.
namespace mFatturaElettronica {

// Gathering (inside the gathering's transaction, after the VAT detail's
// e-invoice amounts were reset): the lines into r.Linee, filling
// ImponibileElettronica of the VAT detail rows, setting r.lQuantitaNegativa.
void RaccogliLinee(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, RecordFattura &r);

// Writing: every DettaglioLinee of the document, and the auxiliary line.
QString CreaLinee(const RecordFattura &r);
QString RigaAusiliaria(const RecordFattura &r);

} // namespace mFatturaElettronica
