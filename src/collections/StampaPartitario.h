#pragma once

#include "collections/SelezionePartitario.h"

#include <QDate>
#include <QList>

class QWidget;

// The customer ledger: one print job for the run, one document per customer
// (its pages numbered from 1) with the customer's name, address and tax
// data in the header of each of its pages, one line per document (the
// description, the signed amount, the collected amount and the residual)
// and the customer's running totals in the footer.
namespace StampaPartitario {

enum class Esito {
    Stampata,  // the job ran and was closed (also when the user interrupted it)
    NonAvviata // the user declined the output, or it could not be opened
};

// "€ 1.234,56".
QString Euro(const Currency &importo);

// Lays the customers out on one new print job owned by proprietario; oggi is
// the date in the page header. Shows nothing itself.
Esito Stampa(QWidget *proprietario, const QList<ClientePartitario> &clienti, const QDate &oggi);

} // namespace StampaPartitario
