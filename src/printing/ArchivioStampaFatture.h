#pragma once

#include "printing/DocumentoStampa.h"

#include <QHash>

#include <memory>
#include <optional>
#include <vector>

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

    // The documents of the list, as Documento reads each, in the list's
    // order. They are read DocumentiPerLettura at a time with one query per
    // table, whatever the number of documents; a customer met again (in the
    // same list or an earlier one of this store) is not read again. A batch
    // hands its documents over in slices of that size, so that only a slice
    // is in memory at a time.
    static constexpr int DocumentiPerLettura = 100;
    std::vector<std::optional<StampaDocumenti::DocumentoStampa>> Documenti(const std::vector<qint32> &ids, bool lEmesso,
                                                                           bool conSplitPayment = true);

private:
    // A customer as the documents print it: none when its code matches no customer.
    struct DatiCliente
    {
        std::optional<StampaDocumenti::ClienteStampa> cliente;
        std::optional<StampaDocumenti::SedeStampa> sede;
        std::optional<QString> cNote;
    };
    // At most DocumentiPerLettura documents.
    void leggiBlocco(const qint32 *ids, size_t n, bool lEmesso, bool conSplitPayment,
                     std::vector<std::optional<StampaDocumenti::DocumentoStampa>> &risultato);
    // The customers of those codes not read yet: into m_clienti.
    void leggiClienti(const std::vector<qint64> &codici);

    std::shared_ptr<tqGestioneTabelle::Connessione> m_db;
    QHash<qint64, DatiCliente> m_clienti; // by customer code
};
