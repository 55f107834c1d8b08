#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The merge of a standard document with the selected customers: EspandiMacro
// makes one copy of the document per ticked customer of this user's selection
// (SelezioneClienti; by name, then Rubrica.ID), replacing its merge tags ("@001Nominativo",
// "@105Saldo" ...) by the customer's data, today's date or lists of its
// documents and collections. Reads only; every value is bound.
//
// The copy is scanned once from left to right: a tag is replaced where it
// stands and the inserted text is never scanned again, so a value holding an
// "@" or a tag stays as it is. Every value is written as RTF text ("\", "{",
// "}" escaped; a character above 127 as "\'hh" in Windows-1252, else
// "\uN?"), the merge adding only "\par " after each row of a list and
// "\page " between copies.
namespace mMacro {

// The label of a collection's payment type as text ("0" Altro, "1" Contanti,
// "2" Assegno, "3" C.C.P., "4" Bonifico; anything else "").
QString DescrizioneTipoIncasso(const QString &cTipo);

// A value as RTF text.
QString TestoRtf(const QString &cValore);

// The e-mail step of a run: one customer's copy (and its Rubrica.ID) in;
// true goes on with the next customer, false stops the run.
using PassoEMail = std::function<bool(const QString &cCopia, qint32 nIDRubrica)>;

// How many customers the current (or last) run completed.
int nClientiElaborati();

// Merges cDocumento for the ticked customers. Without an e-mail step: the
// copies joined, "\page " in front of every copy but the first unless
// lSenzaSaltoPagina. With one: each copy goes alone to the step; the result
// is what was not handed over ("" after a complete run).
QString EspandiMacro(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, const QString &cDocumento,
                     bool lSenzaSaltoPagina, const PassoEMail &passoEMail = {});

} // namespace mMacro
