#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A customer group: a row of Gruppi. Its members are the customers of
// Rubrica whose CodGruppo holds the group's code (Sigla), so a customer is in
// one group at most.
struct Gruppo
{
    qint32 id = 0; // 0: not saved yet
    QString sigla;
    QString descrizione;
    QString note;
    bool operator==(const Gruppo &) const = default;
};

// A member as the members list shows it.
struct NominativoGruppo
{
    qint64 codice = 0;
    QString ragioneSociale;
    QString partitaIva;
};

// The group a customer is in now: its code (trimmed, "" for none) and the
// group's description ("" when no group has that code).
struct GruppoDelNominativo
{
    QString sigla;
    QString descrizione;
};

// One row of the printed list of groups: every group gives at least one row
// (a group without members comes with an empty member: codice null), every
// member one row per branch (RubricaSedi), in print order.
struct RigaElencoGruppi
{
    QString sigla;
    QString descrizione;
    QVariant codice; // the member's Rubrica.Codice; null for a group without members
    QString ragioneSociale;
    QString codiceFiscale;
    QString partitaIva;
    QString indirizzo;
    QString cap;
    QString comune;
    QString provincia;
    QString citta; // "CAP - Comune (PR)" as far as the branch has them
    QString telefono;
    QString fax;
};

// The customer groups of one company database and their members. Every change
// runs in one transaction; a refused change throws Errore(Rifiutata) whose
// description is the Italian message to show, a database failure the data
// layer's Errore. Values are always bound, never spliced into the SQL.
class ArchivioGruppi
{
public:
    // Error number of a change the rules refuse.
    static constexpr int Rifiutata = 5;
    // ... and of a member code that names no customer.
    static constexpr int NominativoInesistente = 3021;

    static const QString MessaggioNominativiAssociati;
    static const QString MessaggioCodiceModificato;
    static const QString MessaggioModificatoDaAltri;
    static const QString MessaggioGruppoEliminato;
    static const QString MessaggioNominativoInesistente;
    static const QString MessaggioNominativoSpostato;
    // A new group's code that another group has (%1: the code); thrown as
    // Errore(CodiciErrore::CodiceDuplicato).
    static const QString MessaggioCodiceEsistente;
    // The code check's query of the window's code field (the frame's
    // "CodiceEsistente" directive, which binds the typed code as a parameter).
    static const QString QueryCodiceEsistente;

    explicit ArchivioGruppi(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The group of that Id; nothing when there is none.
    std::optional<Gruppo> Leggi(qint32 id);

    // Saves gruppo and returns its Id. A new group (id 0) is added, refused
    // (CodiciErrore::CodiceDuplicato) when another group has its code (compared
    // trimmed, without regard to case), checked under the save's write lock
    // since another PC may have stored it after the card checked it. A saved
    // group is written over letto, the values read when it was loaded:
    // refused when its code would change (members refer to it), when the row
    // is gone, or when another user changed one of the fields being written
    // since it was read.
    qint32 Salva(const Gruppo &gruppo, const Gruppo &letto = {});

    // True when some customer is in the group of that code (codes compare
    // trimmed, a customer without group as "").
    bool HaNominativi(const QString &sigla);
    // Deletes the group; refused while it has members.
    void Elimina(qint32 id);

    // The members of the group of that code, by search key.
    QList<NominativoGruppo> Nominativi(const QString &sigla);
    // The group the customer of that code is in; nothing when there is no such customer.
    std::optional<GruppoDelNominativo> GruppoNominativo(qint64 codice);
    // Puts the customer into the group of that code, taking it out of the one
    // it was in. Refused (NominativoInesistente) when no customer has that code.
    void AggiungiNominativo(const QString &sigla, qint64 codice);
    // Takes the customer out of the group of that code; refused when the
    // customer is no longer in that group (another user moved it).
    void TogliNominativo(const QString &sigla, qint64 codice);

    // The rows of the printed list: every group, or the group of that code
    // (trimmed) when sigla is not empty.
    QList<RigaElencoGruppi> RigheStampa(const QString &sigla = QString());

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
