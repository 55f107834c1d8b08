#pragma once

#include "collections/ElencoPeriodo.h"
#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// What the register of collected documents asks for: collection dates in
// the range, the rows grouped by customer or not.
struct FiltroRegistroIncassati
{
    ElencoPeriodo::Periodo periodo{};
    bool perCliente = false;
};

// A document with a collection in the period. The amounts carry the
// document's sign (a credit note's are negative); incassato sums only the
// collections inside the period, as stored.
struct DocumentoIncassato
{
    qint32 id = 0;
    QString numero; // NumeroDocumento followed by its suffix; "" when the document is gone
    QDate data;
    qint64 codRubrica = 0;
    QString ragioneSociale; // "" when the customer is gone
    Currency imponibile;
    Currency iva;
    Currency altriAddebiti;
    Currency ritenuta;
    Currency totale;
    Currency incassato;

    Currency Differenza() const { return totale - incassato; }
    // The seven amounts in the register's column order.
    std::array<Currency, 7> Importi() const
    {
        return {imponibile, iva, altriAddebiti, ritenuta, totale, incassato, Differenza()};
    }
};

// Reads the register of a company. Dates are bound values; a query that
// cannot run throws Errore and nothing is returned.
class SelezioneRegistroIncassati
{
public:
    explicit SelezioneRegistroIncassati(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The first and the last collection date.
    std::optional<std::pair<QDate, QDate>> DateProposte();

    // Every document of any series with a collection dated in the period:
    // by date and number, or by customer name, code, date and number.
    QList<DocumentoIncassato> Leggi(const FiltroRegistroIncassati &filtro);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
