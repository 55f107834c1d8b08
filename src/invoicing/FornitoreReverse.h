#pragma once

#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The supplier of a received e-invoice in the customer register (Rubrica,
// which holds customers and suppliers alike): found by its VAT identifier,
// or entered from the supplier block CedentePrestatore of the invoice with
// its registered office (RubricaSedi) and, for a natural person, its person
// row (RubricaPersone). Every table is in the company database.
namespace FornitoreReverse {

// What the entry takes from a CedentePrestatore block (each value the text of
// the first element whose name ends with the tag; "" when missing), already
// cut to the lengths the register entry keeps.
struct DatiFornitore
{
    QString cIdPaese;
    QString cPartitaIva;     // IdCodice, first 11 characters
    QString cCodiceFiscale;  // first 16
    QString cRagioneSociale; // Denominazione, else Cognome + " " + Nome; first 60
    QString cChiaveRicerca;  // the normalised name without blanks, first 40
    QString cEmail;          // first 100
    // Registered office, written only when cIndirizzo is not empty.
    QString cIndirizzo; // first 35
    QString cCAP;       // first 5
    QString cComune;    // first 40
    QString cProvincia; // first 2
    QString cTelefono;  // first 12
    QString cFax;       // first 12
    // Person row, written only when cCognome is not empty.
    QString cCognome; // first 24
    QString cNome;    // first 20
};

DatiFornitore LeggiFornitore(const QString &cCedentePrestatore);

// The name of the supplier as the import shows it: Denominazione, else
// Cognome, a blank and Nome (not cut).
QString NomeFornitore(const QString &cCedentePrestatore);

// Codice of a register entry whose CodiceFiscale or PartitaIva equals the
// identifier (the first the database returns); 0 when none. An empty
// identifier finds nobody: it would match every entry without a tax code.
qint32 CercaFornitore(tqGestioneTabelle::Connessione &c, const QString &cIdentificativo);

// The highest Codice of the register plus 1; 1 for an empty register.
qint32 NuovoCodiceRubrica(tqGestioneTabelle::Connessione &c);

// Enters the supplier of the block and returns its new Codice. The code is
// computed and the entry, its office and its person are written in one write
// transaction, so that two PCs adding entries never take the same code and a
// failure leaves nothing behind. Throws Errore.
qint32 CreaFornitore(const std::shared_ptr<tqGestioneTabelle::Connessione> &c, const QString &cCedentePrestatore);

} // namespace FornitoreReverse
