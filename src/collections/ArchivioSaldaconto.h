#pragma once

#include "collections/ArchivioIncassi.h"
#include "collections/CalcoloSaldaconto.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the collection of the ticked rows writes besides their amounts.
struct IncassoSaldaconto
{
    QDate dataIncasso;
    quint8 tipoIncasso = 0; // 0 to 4, the input list's place
    QString contoIncasso;
    QDateTime dataSistema; // the save's time, one for every row
};

// An open pro-forma of the customer.
struct ProFormaAperta
{
    QDate dataDocumento;
    qint32 numeroDocumento = 0;
    Currency importo;
};

// A charge of the customer neither invoiced nor on a pro-forma.
struct AddebitoDaFatturare
{
    QString rigaInFattura;
    Currency importo;
};

// What the balance pane of a customer shows.
struct SaldoCliente
{
    std::optional<BloccoCliente> blocco; // its first RubricaVarie row
    bool documentiAperti = false;        // an issued document's item is open
    // The signed amounts of its issued documents less their collections; no
    // value when the customer has no issued document.
    std::optional<Currency> saldo;
    std::vector<ProFormaAperta> proForma;      // by ID
    std::vector<AddebitoDaFatturare> addebiti; // by ID
};

// The store of the customer statement (frmSaldaconto): a customer's open
// documents with what was collected, the collections of the ticked rows
// written with their items' closing in one transaction, the customer's block
// and charges still to invoice, and what the customer's balance pane shows
// (laid out by PresentazioneIncassi). The customer
// is its Rubrica.ID; values are always bound. Throws Errore; never asks.
class ArchivioSaldaconto
{
public:
    explicit ArchivioSaldaconto(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The customer's open documents of every series, by date and number, each
    // with its signed amount and collected sum rounded to the cent.
    std::vector<RigaSaldaconto> DocumentiAperti(qint32 idRubrica);

    // The customer's first RubricaVarie row (its invoicing is suspended).
    std::optional<BloccoCliente> Blocco(qint32 idRubrica);
    void Sblocca(qint32 idRubricaVarie);
    // The customer's charges not invoiced yet (on a pro-forma or not).
    AddebitiInSospeso Addebiti(qint32 idRubrica);

    // One Incassi row for each ticked row (its amount what the row collects),
    // and the row's document closed when the row collects its whole
    // residual; all in one transaction, rolled back on any failure (thrown).
    // A document gone meanwhile is refused with its message.
    void Salva(const std::vector<RigaSaldaconto> &righe, const IncassoSaldaconto &incasso);

    // The values of the customer's balance pane (0: none).
    SaldoCliente Saldo(qint32 idRubrica);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
