#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the invoices-by-e-mail run reads of the company database: the card's
// defaults and checks, the invoices of a run, and each customer's account
// statement and the company's signature. Reads only; every value is bound.
namespace LetturaInvioFatture {

// The card as the run reads it.
struct Parametri
{
    int nAnno = 0;
    std::optional<qint64> nDal; // first number; none: no lower bound
    std::optional<qint64> nAl;  // last number; none: no upper bound
    QString cGruppo;            // "" every group; else the customer's group, compared exactly
};

// One invoice of the run, with its customer (empty when missing).
struct Fattura
{
    qint32 nID = 0;
    qint64 nNumero = 0;
    QDate dData;
    qint64 nCodRubrica = 0;
    qint16 nSegno = 1;
    int nSezionale = 0;
    QString cRagioneSociale;
    QString cEmail;
};

// An open document of the customer.
struct DocumentoAperto
{
    qint16 nSegno = 1;
    qint64 nNumero = 0;
    QDate dData;
    Currency importo;   // as stored
    Currency incassato; // the sum of its collections
};

// The customer's account: invoiced (with its sign) less collected, and the
// documents not yet settled, by date and number. Only the invoices' numberings
// count (Sezionale below 6), as in the invoice editor's e-mail.
struct EstrattoConto
{
    Currency saldo;
    QList<DocumentoAperto> aperti;
};

class Archivio
{
public:
    explicit Archivio(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The year of the newest issued invoice; none without invoices.
    std::optional<int> AnnoRecente() const;
    // The first and last numbers of the year's invoices (by number, then date).
    std::optional<std::pair<qint64, qint64>> Intervallo(int nAnno) const;
    // How many invoices the year holds.
    int FattureAnno(int nAnno) const;
    // The invoices of the run, by number: invoices only (no credit notes), every numbering.
    std::vector<Fattura> Selezione(const Parametri &p) const;
    EstrattoConto Estratto(qint64 nCodRubrica) const;
    // DatiStudio.FirmaEMail; none when DatiStudio has no row.
    std::optional<QString> Firma() const;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};

} // namespace LetturaInvioFatture
