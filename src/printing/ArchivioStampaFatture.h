#pragma once

#include "printing/DocumentoStampa.h"

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// Reads what the document layouts print from the company database, with
// bound values and nothing left open: the company's printed data, and one
// document complete with its customer, first address, notes, lines and VAT
// summary. Writes nothing. Errors of the database throw Errore.
class ArchivioStampaFatture
{
public:
    explicit ArchivioStampaFatture(std::shared_ptr<tqGestioneTabelle::Connessione> db);

    // The company's DatiStudio row (the first one); empty values when the table has none.
    StampaDocumenti::AziendaStampa Azienda();

    // The document nID of FattureEmesse (lEmesso) or FattureProForma, complete;
    // std::nullopt when it does not exist. lSplitPayment is looked up only
    // when conSplitPayment (the batch does not look it up).
    std::optional<StampaDocumenti::DocumentoStampa> Documento(qint32 nID, bool lEmesso, bool conSplitPayment = true);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_db;
};
