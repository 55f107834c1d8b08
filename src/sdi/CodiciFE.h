#pragma once

#include <QSet>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The codes of the shipped code tables (Tabelle.db) that an e-invoice may
// carry, read once for a generation: what the checks hold the gathered values
// against.
namespace mFatturaElettronica {

struct CodiciFE
{
    QSet<QString> RegimeFiscale;
    QSet<QString> TipoCassa;
    QSet<QString> CausalePagamento;
    QSet<QString> TipoAltreRitenute;
    QSet<QString> Natura;
    QSet<QString> ModalitaPagamento;
    QSet<QString> CondizioniPagamento;

    // Every Sigla of those tables of the connection (the program's dbTabelle);
    // a table that cannot be read gives an empty set. Codes as stored.
    static CodiciFE Carica(const std::shared_ptr<tqGestioneTabelle::Connessione> &tabelle);
    // The same, kept from the last read of that connection while its file
    // stays as it was (same file, times and size) and nothing was changed
    // through the connection: a generation after another reads them once.
    static CodiciFE Correnti(const std::shared_ptr<tqGestioneTabelle::Connessione> &tabelle);
};

} // namespace mFatturaElettronica
