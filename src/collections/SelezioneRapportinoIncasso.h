#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// One collection of a receipt, with its document and customer. A collection
// whose document is gone has no document (nor customer); a document whose
// customer is gone has its code and no name.
struct RigaRapportino
{
    qint32 id = 0;
    QDate dataIncasso;
    Currency importo;                       // signed as its document
    std::optional<Currency> importoFattura; // signed or as stored, as the selection says; none without a document
    bool partitaChiusa = false;
    QDate dataDocumento;
    std::optional<qint32> numeroDocumento;
    int tipoIncasso = 0;
    QDateTime dataSistema;
    std::optional<qint64> codRubrica; // none without a document
    QString ragioneSociale;
};

// What the receipt prints: its collections in order, and each customer's
// balance (all its documents less all their collections) by code.
struct SelezioneRapportino
{
    QList<RigaRapportino> righe;
    QHash<qint64, Currency> residui;
};

// The print card of the statement: a range of collection dates (the end
// open when invalid) and, optionally, a range of customer codes.
struct FiltroRapportino
{
    QDate da;
    QDate a;
    std::optional<qint64> dal;
    std::optional<qint64> al;
};

// The reads of the collection receipt: every value bound.
namespace SelezioneRapportinoIncasso {

// The collections of one document, by collection date; the document's amount signed.
SelezioneRapportino DelDocumento(const std::shared_ptr<tqGestioneTabelle::Connessione> &c, qint32 idFatturaEmessa);

// The collections of the date range (and codes), in the order they were
// entered, then by document date and number; the document's amount as stored.
SelezioneRapportino DelPeriodo(const std::shared_ptr<tqGestioneTabelle::Connessione> &c, const FiltroRapportino &f);

} // namespace SelezioneRapportinoIncasso
