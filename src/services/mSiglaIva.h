#pragma once

#include "common/Currency.h"

#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// Read-only lookups of the VAT code, the VAT rate and the revenue account of
// a charge line, on the company database in line (or, where a connection is
// given, on that one: a store reads what its own transaction sees). Each
// falls back to a default when there is no row: the VAT code "22" and the
// rate 22 for codes and rates, an empty text for descriptions and accounts.
namespace mSiglaIva {

using Db = std::shared_ptr<tqGestioneTabelle::Connessione>;

// Rate of the VAT code (codes compared trimmed); 22 when the code is empty
// (no query) or unknown.
Currency AliquotaSiglaIva(const QString &cCodice);
Currency AliquotaSiglaIva(const Db &db, const QString &cCodice);
// VAT code of a line: cSiglaIva unchanged when not empty; else the service's
// CodSiglaIva trimmed (empty when it has none); else "22".
QString SiglaIvaPrestazione(const QString &cSiglaProgramma, const QString &cSiglaIva);
QString SiglaIvaPrestazione(const Db &db, const QString &cSiglaProgramma, const QString &cSiglaIva);
// Description of the VAT code, not trimmed; empty when empty or unknown.
QString DescrizioneSiglaIva(const QString &cCodice);
// Revenue account of the service, trimmed; empty when empty or unknown.
QString ContoRicavoPrestazione(const QString &cSiglaProgramma);
QString ContoRicavoPrestazione(const Db &db, const QString &cSiglaProgramma);
// Description of the revenue account, not trimmed; empty when empty or unknown.
QString DescrizioneConto(const QString &cSigla);

} // namespace mSiglaIva
