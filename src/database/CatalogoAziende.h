#pragma once

#include <QString>

// The company catalogue ElencoAziende of CatalogoDitte.db: one row per
// company folder of DIT, sorted by its key Chiave. Every writer of a row
// (the first configuration's sample company, the catalogue rebuild, the new
// company, the duplicate, the company data card, the restore) computes the
// key here.
namespace CatalogoAziende {

// Sizes of the row's text fields.
constexpr int LunghezzaCodice = 10;
constexpr int LunghezzaDescrizione = 60;
constexpr int LunghezzaChiave = 50;

// The sort key of a company name: NormalizzaTesto with blanks dropped (ASCII
// letters upper-cased, only A-Z and 0-9 kept), cut to its first 50
// characters. "Rossi & C. S.r.l." -> "ROSSICSRL", "Caffè Nero" -> "CAFFNERO".
QString Chiave(const QString &cDescrizione);

} // namespace CatalogoAziende
