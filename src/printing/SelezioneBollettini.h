#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <utility>

namespace tqGestioneTabelle {
class Connessione;
}

// What the slip card asks for.
struct ParametriBollettini
{
    int anno = 0;
    // The ends of the range of invoice numbers; either may be missing.
    std::optional<qint64> dal, al;
    QString gruppo;         // the customers' group code; "" for every customer
    bool alfabetico = true; // false: in invoice-number order
};

// One slip: an ordinary invoice of the year and its customer at the first address.
struct RigaBollettino
{
    qint32 id = 0;
    qint64 numero = 0;
    QDate data;
    Currency importo;
    std::optional<QString> codiceIncasso; // nothing when the invoice has no code at all
    // Empty when the customer or the address is missing.
    QString ragioneSociale, indirizzo, cap, comune;

    bool operator==(const RigaBollettino &) const = default;
};

// The selection of the slips as a statement with its values bound.
struct QueryBollettini
{
    QString sql;
    QVariantList parametri;
};

namespace SelezioneBollettini {

// The invoices of the year that ask a customer for payment: invoices only
// (no credit notes), of the ordinary series (Sezionale below 6: the
// self-invoices and integration documents ask no one to pay), one row per
// invoice with the customer's first address (lowest TipoSede), narrowed to
// the range of numbers and to the group when given.
QueryBollettini Componi(const ParametriBollettini &p);

} // namespace SelezioneBollettini

// What the slip window reads of the company database. Every method throws
// Errore when its query cannot run.
class ArchivioBollettini
{
public:
    explicit ArchivioBollettini(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The year of the most recent issued document of any kind and series; nothing when there is none.
    std::optional<int> AnnoUltimoDocumento() const;
    // The year holds at least one issued document of any kind and series.
    bool EsistonoDocumenti(int anno) const;
    // The lowest and highest numbers of the year's issued documents of any kind and series.
    std::optional<std::pair<qint64, qint64>> NumeriDellAnno(int anno) const;
    // The slips to print, in the order asked.
    QList<RigaBollettino> Seleziona(const ParametriBollettini &p) const;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
