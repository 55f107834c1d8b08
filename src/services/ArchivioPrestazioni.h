#pragma once

#include "common/Currency.h"

#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A service of the catalogue as the services card keeps it: a row of
// Programmi with its billing fields. Read, the fields hold what is stored
// (VAT and grouping codes aligned as stored); the card shows them trimmed.
struct Prestazione
{
    qint32 id = 0; // 0: not saved yet
    QString sigla;
    QString descrizione;
    QString rigaInFattura;
    Currency importo;
    bool richiestaQuantita = false;
    QString codRaggruppamento;
    QString codSiglaIva;
    QString codPianoDeiConti;
    int tipoAddebito = 0; // 0 service, 1 other charge
    Currency importoAvviamento;
    bool operator==(const Prestazione &) const = default;
};

// The services of one company database, from the services card. Every
// change runs in one transaction; a refused change throws Errore(Rifiutata)
// whose description is the Italian message to show, a database failure the
// data layer's Errore (its description is the database's reason). Values
// are always bound, never spliced into the SQL.
class ArchivioPrestazioni
{
public:
    static constexpr int Rifiutata = 5;

    static const QString MessaggioAbbonamentiCollegati;
    static const QString MessaggioModificataDaAltri;
    static const QString MessaggioPrestazioneEliminata;
    static const QString MessaggioCodiceModificato;
    // A new service's code that another service has (%1: the code); thrown
    // as Errore(CodiciErrore::CodiceDuplicato).
    static const QString MessaggioCodiceEsistente;

    explicit ArchivioPrestazioni(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The service of that Id as stored; nothing when there is none.
    std::optional<Prestazione> Leggi(qint32 id);

    // Saves the service and returns its Id. The VAT code is stored aligned
    // to 5, the grouping to 6 (AllineaCodice); code and account as they
    // stand. A new service (id 0) is added; a stored one is written over
    // letta, the values read when it was loaded (only the fields changed
    // since; refused when another user changed one of them meanwhile, when
    // the row is gone or when its code would change). A new service's code
    // that another service has (stored meanwhile by another PC) is refused
    // (CodiciErrore::CodiceDuplicato), checked under the save's write lock.
    // Nothing is stored when it throws.
    qint32 Salva(const Prestazione &prestazione, const Prestazione &letta = {});

    // True when subscriptions use the service of that Id.
    bool HaAbbonamenti(qint32 id);
    // Deletes the service; refused while subscriptions use it (charges and
    // invoice lines that carry its code do not prevent it). An Id that is
    // gone already is no failure.
    void Elimina(qint32 id);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
