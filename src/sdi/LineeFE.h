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
// e-invoice amounts were reset): the lines into r.Linee, in OrdineRighe, ID
// order, filling ImponibileElettronica of the VAT detail rows (the lines'
// totals on the first "Totale importi" row of each VAT code, the code's other
// rows their Imponibile rounded to 2), setting r.lQuantitaNegativa. Reads
// r.IDFatturaEmessa; the exemption references are read on the code tables
// (dbTabelle). Errors of the database reach the caller.
void RaccogliLinee(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, RecordFattura &r);

// Writing: every DettaglioLinee of the document, and the auxiliary line
// (numbered after the last line, with its rate and nature, the technical
// data and the customer's declaration of intent).
QString CreaLinee(const RecordFattura &r);
QString RigaAusiliaria(const RecordFattura &r);

// One AltriDatiGestionali element: TipoDato cut to 10 characters, the text
// to 60 (before and after escaping), the number when not 0, the date when
// it is one.
QString ScriviAltriDatiGestionali(const AltroDatoGestionale &dato);

// The reference text of an exemption code of the code tables (ASWSigleIva):
// its description, " #", the code and "#"; "" for an empty or unknown code.
// The VAT summary uses it too.
QString RiferimentoAswCodIva(const std::shared_ptr<tqGestioneTabelle::Connessione> &tabelle, const QString &cAswCod);

// The producing software as the auxiliary line names it ("AswSwHouse"):
// maker, program and version major.minor.revision (revision in 4 digits).
QString TestoSoftwareHouse();

} // namespace mFatturaElettronica
