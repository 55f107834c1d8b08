#pragma once

#include "customers/RigheRubrica.h"
#include "customers/ScritturaAddebiti.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A subscription (a row of Abbonamenti): its customer (Rubrica.Codice) and the
// row's own fields (RigheRubrica::Abbonamento, as the customer card and the
// subscriptions window keep them).
struct Abbonamento
{
    qint64 codRubrica = 0;
    RigheRubrica::Abbonamento riga = {};
    bool operator==(const Abbonamento &) const = default;
};

// The one writer of a subscription's row: the customer card and the
// subscriptions window call it inside a transaction of their own, which they
// open before and commit after (the writer opens none). Its rules, whichever
// window calls:
// - a new subscription is written whole, with its start-up charge when the
//   caller asks for it (ScritturaAddebiti::RegistraAvviamento, by the
//   caller's own rule), in the same transaction;
// - a stored one is written over the values its caller read (letto): only
//   the columns the caller changed, each refused when the stored value is no
//   longer the one read (another PC changed it since); a column only another
//   PC changed keeps that PC's value. Refused when the row is gone or its
//   customer would change;
// - deleted only as it was read, and only while no charge of the queue,
//   invoiced or not, names it: no charge is ever left naming a subscription
//   that is gone, and its invoiced history stays with it.
// A refusal throws Errore(Rifiutata) with the Italian message, naming the
// subscription (its service and customer); a database failure the data
// layer's Errore. Values are bound.
class ScritturaAbbonamenti
{
public:
    // Error number of a change the rules refuse.
    static constexpr int Rifiutata = 5;

    // %1: the service code, %2: the customer's code.
    static const QString MessaggioModificatoDaAltri;
    static const QString MessaggioEliminato;
    static const QString MessaggioClienteModificato;
    static const QString MessaggioImportiPresenti;
    // %1: the service code of a start-up charge that has no service.
    static const QString MessaggioProgrammaInesistente;

    // adesso: the time of a start-up charge. A writer serves one transaction of its caller.
    ScritturaAbbonamenti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione, QDateTime adesso);

    // The subscription of that ID, its columns as stored (a Null as 0, false
    // or empty); nothing when there is none. Its service's description and
    // amount are not read.
    std::optional<Abbonamento> Leggi(qint32 id);

    // Stores the subscription and returns its ID. A new one (riga.id 0) is
    // added whole, with its start-up charge by the rule given, if any
    // (refused, MessaggioProgrammaInesistente, when its service is gone); a
    // stored one is written over letto as the rules above say.
    qint32 Registra(const Abbonamento &abbonamento, const Abbonamento &letto,
                    std::optional<ScritturaAddebiti::RegolaAvviamento> avviamento = std::nullopt);

    // True when some charge, invoiced or not, names the subscription.
    bool HaImporti(qint32 id);
    // Deletes the subscription letto: refused when another PC changed it since
    // it was read, or while some charge names it (MessaggioImportiPresenti).
    // One gone already is no error.
    void Elimina(const Abbonamento &letto);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
    QDateTime m_adesso;
};
