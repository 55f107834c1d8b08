#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace tqGestioneTabelle {
class Connessione;
}

// The customer ledger's selection: the issued documents of the ordinary
// series (Sezionale below 6) of a date range, by customer code, each with its
// signed amount, what was collected against it and the residual, and per
// customer the header data of its first branch (lowest TipoSede).
namespace Partitario {

// The card's "Seleziona" list, in its order.
enum class Saldo { Tutti = 0, Saldati = 1, NonSaldati = 2 };

// The three texts of "Seleziona".
QStringList Opzioni();

// "Nessuna documento in elenco!", "Nessuna documento saldato in elenco!",
// "Nessuna documento non saldato in elenco!".
QString MessaggioNessuno(Saldo saldo);

} // namespace Partitario

// What the ledger's card asks for.
struct FiltroPartitario
{
    QDate dal; // required
    QDate al;  // invalid: no upper bound
    Partitario::Saldo saldo = Partitario::Saldo::Tutti;
    std::optional<qint64> cliente; // one customer's code; nothing: every customer
};

// One listed document. The amounts carry the document's sign: a credit
// note's amount is negative, and so are its collections.
struct DocumentoPartitario
{
    qint32 id = 0;
    qint64 numero = 0;
    QString coda; // the suffix after the number ("" or " A", " NC" ...)
    QDate data;
    Currency importo;
    Currency incassato;

    Currency Residuo() const { return importo - incassato; }
    // "Documento n. 12 A del 15/03/2024".
    QString Descrizione() const;
};

// One customer's block: its header data and its documents by date, then number.
struct ClientePartitario
{
    qint64 codice = 0;   // the documents' codRubrica
    bool esiste = false; // false: no customer holds the code any more
    QString ragioneSociale;
    QString indirizzo, cap, comune, provincia, telefono, fax; // of the first branch; "" with none
    QString codiceFiscale, partitaIva;
    QList<DocumentoPartitario> documenti;

    // "Rossi Srl (7)"; a customer gone: " (7)".
    QString Intestazione() const;
    // "Via Roma 1 - 00100 Roma (RM)", the province only when given; no branch: "-".
    QString Indirizzo() const;
    // "Tel." and the phone, "  Fax. " and the fax, "  C.F. " and the tax
    // code, "  P.I. " and the VAT number, each part empty when its field is,
    // joined by single blanks and trimmed.
    QString DatiFiscali() const;
};

// Reads the ledger from a company database: every value bound, every query
// read to its end before returning. Throws Errore when a query cannot run
// (nothing is returned in part).
class SelezionePartitario
{
public:
    explicit SelezionePartitario(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The dates of the first and of the last ordinary-series document (by
    // date, then number); nothing when there is none.
    std::optional<std::pair<QDate, QDate>> DateProposte() const;

    // The customers with documents that the filter keeps, by customer code.
    QList<ClientePartitario> Leggi(const FiltroPartitario &filtro) const;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
