#pragma once

#include "collections/ElencoPeriodo.h"
#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// What the list of collections asks for: collection dates in the range, of
// every type or of one (Incassi.TipoIncasso 0 to 5).
struct FiltroElencoIncassi
{
    ElencoPeriodo::Periodo periodo{};
    std::optional<int> tipo{};
};

// One listed collection with its document and customer.
struct IncassoElenco
{
    qint32 id = 0;
    QDate dataIncasso;
    Currency importo; // signed as stored
    int tipo = 0;
    QString conto;
    bool documento = false; // the collected document exists
    QString numero;         // NumeroDocumento followed by its suffix
    QDate dataDocumento;
    qint64 codRubrica = 0;  // the document's customer code (0 with no document)
    QString ragioneSociale; // "" when the customer is gone
};

// Reads the list of collections of a company. Dates and the type are bound
// values; a query that cannot run throws Errore and nothing is returned.
class SelezioneElencoIncassi
{
public:
    explicit SelezioneElencoIncassi(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The first and the last collection date; nothing when there is none.
    std::optional<std::pair<QDate, QDate>> DateProposte();

    // The collections of the filter by date, customer code, document date and
    // number (then by their ID). A collection whose customer is gone comes
    // with an empty name and its document's customer code.
    QList<IncassoElenco> Leggi(const FiltroElencoIncassi &filtro);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
