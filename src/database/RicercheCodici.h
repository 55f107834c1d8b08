#pragma once

// The queries with which a field's check finds the description of a code:
// the code tables of the tables database, and the company's VAT codes. The
// frame binds the typed code for '@VALORE' (never spliced into the SQL).
namespace RicercheCodici {

// Tables database.
inline constexpr const char *RegimeFiscale = "SELECT Descrizione FROM RegimeFiscale WHERE Sigla='@VALORE'";
inline constexpr const char *CausalePagamento = "SELECT Descrizione FROM CausalePagamento WHERE Sigla='@VALORE'";
inline constexpr const char *AltreRitenute = "SELECT Descrizione FROM TipoAltreRitenute WHERE Sigla='@VALORE'";
inline constexpr const char *TipoCassa = "SELECT Descrizione FROM TipoCassa WHERE Sigla='@VALORE'";
inline constexpr const char *TipologiaDocumento =
    "SELECT AswDescrizione FROM AswTipologiaDocumento WHERE trim(AswCod)='@VALORE'";
inline constexpr const char *StatiEsteri = "SELECT Descrizione FROM StatiEsteri WHERE Sigla='@VALORE'";
inline constexpr const char *Nazioni = "SELECT Descrizione FROM Nazioni WHERE Sigla='@VALORE'";

// Company database: a VAT code, stored right-aligned.
inline constexpr const char *SigleIva = "SELECT Descrizione FROM SigleIva WHERE Trim(Codice)=Trim('@VALORE')";

} // namespace RicercheCodici
