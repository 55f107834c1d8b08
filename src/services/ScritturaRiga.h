#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>

namespace tqGestioneTabelle {
class Recordset;
}

// Writes the fields of a stored row that the user changed, each over the
// value it had when the card was read: a field whose new value equals the
// one read is left alone; a changed field whose stored value is no longer
// the one read (another user changed it meanwhile) refuses the whole write,
// before anything is assigned. The values compare as their kind: texts as
// texts (a null reads as ""), amounts as Currency, flags as bools, numbers
// as whole numbers.
namespace ScritturaRiga {

struct Campo
{
    const char *nome;
    QVariant nuovo;
    QVariant letto;
};

// True when every changed field still holds its value read; then assigns
// the changed fields to the current row of rs (nothing is written to the
// database until rs.Update()). False, with nothing assigned, otherwise.
[[nodiscard]] bool ScriviCambiati(tqGestioneTabelle::Recordset &rs, std::initializer_list<Campo> campi);

} // namespace ScritturaRiga
