#pragma once

#include "customers/SchedaResponsabile.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A contact person of a customer: a row of RubricaPersone, named by the code
// of its customer (Rubrica.Codice) as the contacts window types it.
struct Contatto
{
    qint32 id = 0;          // 0: not saved yet
    QString codiceCliente;  // Rubrica.Codice of its customer, as text ("" when the customer is gone)
    QString ragioneSociale; // its customer's name, as read (never written)
    QString cognome;
    QString nome;
    QDate dataNascita; // invalid: none (stored Null)
    QString sesso;
    QString comuneNascita;
    QString provinciaNascita;
    QString telefono;
    QString email;
    QString codiceFiscale;
    int tipo = SchedaResponsabile::NessunaMansione; // the role's code (SchedaResponsabile::Mansioni)
    bool operator==(const Contatto &) const = default;
};

// The contact persons of one company database (RubricaPersone), one at a
// time. Every change runs in one transaction; a refused change throws
// Errore(Rifiutata) whose description is the Italian message to show, a
// database failure the data layer's Errore (its cause in the description).
// Values are always bound, never spliced into the SQL.
class ArchivioContatti
{
public:
    // Error number of a change the rules refuse.
    static constexpr int Rifiutata = 5;

    // A customer code that names no customer (%1: the code).
    static const QString MessaggioClienteInesistente;
    static const QString MessaggioClienteModificato;
    static const QString MessaggioModificatoDaAltri;
    static const QString MessaggioContattoEliminato;

    explicit ArchivioContatti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The person of that Id with its customer's code and name; nothing when
    // there is none. A person whose customer is gone reads with both empty.
    std::optional<Contatto> Leggi(qint32 id);

    // Saves contatto and returns its Id. A new person (id 0) is added to the
    // customer of its code, refused when no customer has that code (another
    // user may have deleted it since the card checked it). A saved person is
    // written over letto, the values read when it was loaded: refused when
    // its customer would change (a saved person stays with its customer),
    // when the row is gone, or when another user changed one of the fields
    // being written since it was read; only the fields changed are written.
    qint32 Salva(const Contatto &contatto, const Contatto &letto = {});

    // Deletes the person of that Id (one already gone is no error).
    void Elimina(qint32 id);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
