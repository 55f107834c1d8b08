#pragma once

#include "common/Currency.h"
#include "customers/RigheRubrica.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the customer card holds when it is confirmed: the customer's own
// values, already taken from the fields (texts as typed, dates parsed, a
// missing date null), and the rows of its inner lists in grid order.
struct ClienteDaSalvare
{
    qint32 id = 0;     // Rubrica.ID; 0 for a new customer
    qint64 codice = 0; // the code typed, or offered, for a new customer
    QString titoloCortesia;
    QString ragioneSociale;
    QString codiceFiscale;
    QString partitaIva;
    QString email;
    QString statoEstero;
    QString ipa;
    QString feDestinatario;
    QString fePec;
    QString feRiferimentoAmministrazione;
    // E-invoice routing (0, 2, 3 or 4); none: the stored value is left alone.
    std::optional<int> feModalita;
    // A public administration has no declaration of intent: the six exemption fields are stored empty.
    bool pubblicaAmministrazione = false;
    bool escludiComunicazione = false;
    bool clientePrivato = false;
    bool inserisciNote = false;
    QString siglaIvaEsenzione; // as typed; stored as a VAT code of five
    QString descrizioneEsenzione;
    QString annoEsenzione;
    QString protocolloEsenzione;
    QString progressivoEsenzione;
    QDate dataEsenzione;
    QString tipoRitAcconto;
    Currency alqRitAcconto;

    // RubricaNote: no row when empty.
    QString annotazioni;
    // RubricaVarie: a row only while invoicing is suspended.
    bool bloccaFatturazione = false;
    QDate dataBlocco;
    QString noteBlocco;

    // The inner lists' rows, as the card keeps them.
    using Sede = RigheRubrica::Sede;
    using Persona = RigheRubrica::Persona;
    // A service's start-up fee is charged when its avviamento is set.
    using Prestazione = RigheRubrica::Abbonamento;
    using Addebito = RigheRubrica::Addebito;
    // Of a new customer: its catalogue row and the file to copy (fileImportato).
    using Allegato = RigheRubrica::Allegato;

    std::vector<Sede> sedi;
    std::vector<Persona> persone;
    std::vector<Prestazione> prestazioni;
    std::vector<Addebito> addebiti;
    // Written only for a new customer: an existing one's are stored when confirmed.
    std::vector<Allegato> allegati;

    // The services and open charges as the card read them (loaded, or as its
    // last save left them). A listed one is written only where the card
    // changed it, one no longer listed is deleted; rows added meanwhile by
    // other users were never read and stay. What another PC changed since it
    // was read is never undone (see SalvataggioRubrica).
    std::vector<Prestazione> prestazioniCaricate;
    std::vector<Addebito> addebitiCaricati;
};

// How a save ended.
struct EsitoSalvataggioRubrica
{
    qint32 id = 0;
    qint64 codice = 0;                 // the customer's code
    std::vector<qint32> idPrestazioni; // per service row, its Abbonamenti.ID
    std::vector<qint32> idAddebiti;    // per charge row, its ImportiDaFatturare.ID
};

// Saves the customer card in one transaction on the company database: the
// customer's row, its annotation and suspension, branches and people
// (replaced as a whole), periodic services (through ScritturaAbbonamenti:
// new ones added with the start-up quota where the user accepted it, stored
// ones written where the card changed them, removed ones deleted by the
// writer's rule, refused while any charge names them), charges to invoice
// (through ScritturaAddebiti: added, written again where the card changed
// them, with the rate their line holds, and the loaded ones no longer listed
// deleted by the writer's rule) and a new customer's attachments with their
// files. The card never undoes another PC's change: every open charge it
// read must still be stored as read (its links to a pro-forma or an invoice
// included), and a service it writes or deletes as read in the columns
// concerned; otherwise the save is refused naming it. Any failure leaves
// the database as it was and removes the files the save copied; it raises
// Errore with its cause: CodiciErrore::CodiceDuplicato when a new customer's
// code is another customer's (stored meanwhile by another PC). Every value is
// bound.
class SalvataggioRubrica
{
public:
    // Attachments of a customer are filed under cartellaAllegati followed by
    // its code of five digits.
    SalvataggioRubrica(std::shared_ptr<tqGestioneTabelle::Connessione> connessione, QString cartellaAllegati);

    // A new customer's code that another customer has (%1: the code),
    // thrown as Errore(CodiciErrore::CodiceDuplicato).
    static const QString MessaggioCodiceEsistente;
    // The code check's query of the window's code field (the frame's
    // "CodiceEsistente" directive, which binds the typed code as a parameter).
    static const QString QueryCodiceEsistente;
    static const QString MessaggioClienteEliminato;
    // An open charge the card read (%1: its text) that another PC invoiced or
    // deleted since; one it changed, or put into a pro-forma or took out of one.
    static const QString MessaggioAddebitoNonAperto;
    static const QString MessaggioAddebitoModificato;
    // A row the card no longer lists that its writer's rule keeps (%1: the
    // service's code, or the charge's text), followed by the writer's reason.
    static const QString MessaggioPrestazioneNonEliminata;
    static const QString MessaggioAddebitoNonEliminato;

    EsitoSalvataggioRubrica Salva(const ClienteDaSalvare &cliente);

    // The search key of a name: upper case, only A to Z and 0 to 9, at most 40 characters.
    static QString ChiaveRicerca(const QString &ragioneSociale);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
    QString m_cartellaAllegati;
};
