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

// The store of the customer statement (frmSaldaconto): a customer's open
// documents with what was collected, the collections of the ticked rows
// written with their items' closing in one transaction, the customer's block
// and charges still to invoice, and the customer's balance pane. The customer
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

    // The balance pane of the customer (0: none): the block's heading and
    // note, the balance line, the open pro-formas and the charges neither
    // invoiced nor on a pro-forma; the block paragraphs only when conRiga
    // (the list has a current row). Every datum is HTML-escaped.
    QString HtmlSaldoCliente(qint32 idRubrica, bool conRiga);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
