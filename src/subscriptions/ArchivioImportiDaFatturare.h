#pragma once

#include "common/Currency.h"
#include "customers/RigheRubrica.h"
#include "customers/ScritturaAddebiti.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// What the detail pane shows of the list's current charge.
struct DettaglioAddebito
{
    QDate inizioPeriodo; // invalid: none
    QDate finePeriodo;
    int tipoServizio = 0;
    bool clienteSospeso = false; // the customer has a row in RubricaVarie
};

// The company's pension funds as the contributions preview shows them.
struct CasseContributi
{
    RigheRubrica::Casse casse;
    QString descrizione1; // the short name of the company's fund type 1
    QString descrizione2;
};

// The charge queue (ImportiDaFatturare) as the charges window reads and
// writes it, with the texts the window shows. Every change runs in one
// transaction; a refused change throws Errore(Rifiutata) whose description
// is the Italian message to show; a database failure the data layer's
// Errore. Values are always bound, never spliced into the SQL. Never asks:
// the window asks before it calls Elimina.
class ArchivioImportiDaFatturare
{
public:
    // Error number of a change the rules refuse.
    static constexpr int Rifiutata = 5;

    // A saved charge invoiced meanwhile (by another user or a batch run).
    static const QString MessaggioFatturato;
    // A saved charge that is no longer in the queue.
    static const QString MessaggioEliminato;
    // A saved charge (%1: its text as read) that another PC changed since the
    // card read it, put into a pro-forma or took out of a deleted one.
    static const QString MessaggioModificatoDaAltri;
    // An invoiced charge never goes from the queue (ScritturaAddebiti's rule).
    static const QString &MessaggioEliminazioneFatturato;

    explicit ArchivioImportiDaFatturare(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The charge of that ID (ScritturaAddebiti::Leggi); nothing when there is none.
    std::optional<ImportoDaFatturare> Leggi(qint32 id);

    // Saves the charge (ImportoDaFatturare, as the customer card's charges card
    // keeps it, so that the same card rules serve both windows) through
    // ScritturaAddebiti and returns its ID. A new one (riga.id 0) is added as
    // a manual charge: IDAbbonamento 0, not invoiced, no pro-forma, DataSistema
    // adesso, TipoServizio as given (letto is not used). A saved one is written
    // again over letto, the charge as the card read it: of the card's columns
    // (the line's and its period, the rate of its VAT code now), only those
    // the card changed, each over the value read, keeping its subscription,
    // its creation time, its origin (TipoServizio), its pro-forma, its line
    // order, its sweep mark and what another PC changed in the other columns.
    // Refused, and left as it is, when it is gone (MessaggioEliminato) or
    // invoiced (MessaggioFatturato) meanwhile, and when another PC put it into
    // a pro-forma, took it out of a deleted one, or changed a column the card
    // changed, since it was read (MessaggioModificatoDaAltri, naming it).
    qint32 Salva(const ImportoDaFatturare &importo, const ImportoDaFatturare &letto, const QDateTime &adesso);

    // Why the charge cannot be deleted (ScritturaAddebiti::RifiutoEliminazione):
    // invoiced, or held by a pro-forma that still exists (its number and date
    // named); "" when it can (also when its pro-forma is gone, or the charge
    // itself is).
    QString RifiutoEliminazione(qint32 id);
    // Deletes the charge (ScritturaAddebiti::Elimina, in a transaction of its
    // own); refused as RifiutoEliminazione says, checked again inside the
    // transaction. A charge gone already is no error.
    void Elimina(qint32 id);

    // The note of a charge held by a pro-forma: "Importo inserito nella
    // fattura pro-forma n. <number> del <dd/mm/yyyy>"; "" for an invoiced
    // charge, one without pro-forma, or a pro-forma that is gone.
    QString NotaProForma(qint32 idProForma, qint32 idFatturaEmessa);

    // The customer's exemption VAT code (trimmed) when its exemption year is
    // anno; "" otherwise or when there is no such customer.
    QString SiglaEsenzione(qint64 codRubrica, int anno);

    // The pane's data of the charge; nothing when there is no such charge.
    std::optional<DettaglioAddebito> Dettaglio(qint32 id);
    // The pane's HTML of the charge ("" when there is none).
    QString HtmlDettaglio(qint32 id);
    // The pane's HTML: a centred table of the period and origin of the charge,
    // with "ATTENZIONE!!!" / "Cliente bloccato" in red for a suspended customer.
    static QString HtmlDettaglio(const DettaglioAddebito &dettaglio);

    // The contributions preview of an amount: "+ <fund 1> (<C1>) " and
    // "+ <fund 2> (<C2>) " for the contributions that are not 0; "" for a
    // charge that is not a service (tipoAddebito not 0).
    static QString TestoContributi(Currency importo, int tipoAddebito, const CasseContributi &casse);
    // The funds of the company in line (its cached data).
    static CasseContributi CasseAziendaInLinea();

    // The delete question: "Confermi l'eliminazione dell'addebito al
    // cliente", a line break, "<customer> di Euro <amount>" trimmed, "?".
    static QString DomandaEliminazione(const QString &cliente, const QString &importo);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
