#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// An account of the chart of accounts: a row of PianoDeiConti. The code is
// stored as typed (no alignment) and is not changed once stored.
struct Conto
{
    qint32 id = 0; // 0: not saved yet
    QString sigla;
    QString descrizione;
    QString contoContabilita;
    bool operator==(const Conto &) const = default;
};

// The accounts of one company database. Every change runs in one
// transaction; a refused change throws Errore(Rifiutata) whose description
// is the Italian message to show, a database failure the data layer's
// Errore (its description is the database's reason). Values are always
// bound, never spliced into the SQL.
class ArchivioPianoDeiConti
{
public:
    static constexpr int Rifiutata = 5;

    static const QString MessaggioModificatoDaAltri;
    static const QString MessaggioContoEliminato;
    static const QString MessaggioCodiceModificato;
    // A new account's code that another account has (%1: the code); thrown
    // as Errore(CodiciErrore::CodiceDuplicato).
    static const QString MessaggioCodiceEsistente;
    // The code check's query of the window's code field (the frame's
    // "CodiceEsistente" directive, which binds the typed code as a parameter).
    static const QString QueryCodiceEsistente;

    explicit ArchivioPianoDeiConti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The account of that Id as stored; nothing when there is none.
    std::optional<Conto> Leggi(qint32 id);

    // Saves the account and returns its Id: a new one (id 0) is added,
    // refused (CodiciErrore::CodiceDuplicato) when another account has its
    // code (compared as stored, without regard to case), checked under the
    // save's write lock since another PC may have stored it after the card
    // checked it; a
    // stored one is written over letto, the values read when it was loaded
    // (only the fields changed since; refused when another user changed
    // one of them meanwhile, when the row is gone or when its code would
    // change). Nothing is stored when it throws.
    qint32 Salva(const Conto &conto, const Conto &letto = {});

    // Deletes the account (accounts in use by services or collections may
    // be deleted: those rows keep the code). An Id that is gone already is
    // no failure.
    void Elimina(qint32 id);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
