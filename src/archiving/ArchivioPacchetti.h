#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// An archiving package: a period of issued e-invoices with a description,
// a row of PacchettiArchiviazione.
struct Pacchetto
{
    qint32 id = 0; // 0: not saved yet
    QDate dal;     // invalid: none
    QDate al;
    QString descrizione;
    bool operator==(const Pacchetto &) const = default;
};

// A person responsible for a package, a row of PacchettiResponsabili.
struct Responsabile
{
    qint32 id = 0; // 0: not saved yet
    QString cognome;
    QString nome;
    QString cns;
    QString codiceFiscale;
    QString partitaIva;
    int ruolo = 0;      // 0 .. 3, RuoliResponsabile
    QString altroRuolo; // kept only with role 3
    bool operator==(const Responsabile &) const = default;
};

// The packages of one company database and their persons. Every change runs
// in one transaction; a refused change throws Errore(Rifiutata) whose
// description is the Italian message to show, a database failure the data
// layer's Errore. Values are always bound.
class ArchivioPacchetti
{
public:
    static constexpr int Rifiutata = 5;
    static constexpr int RuoloAltro = 3;
    // The roles, in the order of their codes.
    static const QStringList Ruoli;

    static const QString MessaggioPacchettoEliminato;
    static const QString MessaggioModificatoDaAltri;
    static const QString MessaggioResponsabileEliminato;

    explicit ArchivioPacchetti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The package of that Id; nothing when there is none.
    std::optional<Pacchetto> Leggi(qint32 id);
    // Its persons by surname, name and Id.
    QList<Responsabile> Responsabili(qint32 idPacchetto);

    // Saves the package and its persons, the whole of it in one transaction,
    // and returns the package's Id. A saved package is written over letto,
    // the values read when it was loaded: refused when the row is gone or
    // another user changed a field being written since. The persons are
    // marked, those of the list written (a new one, id 0, gets its Id written
    // back into the list, so a later save changes that row) and the others
    // of the package deleted. A person of the list that is no longer the
    // package's (another user deleted it) is refused.
    qint32 Salva(const Pacchetto &pacchetto, QList<Responsabile> &responsabili, const Pacchetto &letto = {});

    // Deletes the package; its persons go with it (the relation cascades).
    void Elimina(qint32 id);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
