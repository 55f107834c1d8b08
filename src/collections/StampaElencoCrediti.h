#pragma once

#include "collections/SelezioneElencoCrediti.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

// The printed list of receivables: portrait, in Arial, one bold line per
// customer with its balance, optionally followed by the documents not fully
// collected; the running total of the balances in the page footer, and an
// export of one row per customer.
namespace StampaElencoCrediti {

// The window's caption and the job's title.
QString Didascalia();

struct IntestazioneElencoCrediti
{
    QString dal; // the texts of txtDa and txtA
    QString al;
    QDate oggi;
    bool dettaglio = true; // "Dettaglio Documenti"
    QString codiceAzienda;
};

// "Rossi Srl (Cod.  7)  - Roma - Tel. 06123 (*)": the name, the code after
// the place of its sign, the town and the telephone when known, the mark of
// blocked invoicing.
QString RigaCliente(const ClienteCrediti &c);
// "Documento n°  12 A del 15/03/2024 di Euro 1.234,56", one line (ended by
// CR LF) per document whose collections differ from its amount.
QString Dettaglio(const ClienteCrediti &c);

// Lays the customers out on one new print job owned by proprietario; false
// when the job did not start. Shows nothing itself.
bool Stampa(QWidget *proprietario, const IntestazioneElencoCrediti &intestazione, const QList<ClienteCrediti> &clienti);

} // namespace StampaElencoCrediti
