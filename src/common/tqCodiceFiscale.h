#pragma once

#include <QString>

namespace tqGestioneStringheProgrammi {

// Decodes an Italian personal tax code of 16 characters into
// "dd/mm/yyyy;sex;birthplace;province"; ";;;" for a code of another length.
// The birthplace and its province are read from the table ComuniCU of the
// named connection by cadastral code (empty when not found or not readable).
QString DecodificaCodiceFiscale(const QString &nomeConnessione, const QString &codiceFiscale);

} // namespace tqGestioneStringheProgrammi
