#pragma once

#include "common/Currency.h"
#include "customers/ScritturaAbbonamenti.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A charge of a subscription as its situation grid shows it.
struct RigaSituazione
{
    int tipoServizio = 0;
    QString descrizione; // RigaInFattura, "" when not set
    Currency importo;
    bool fatturata = false; // IDFatturaEmessa not 0 (a Null link reads 0)

    // The name of the origin ("Manuale", "Rif. Gen." ... "Avviamento").
    QString TipoServizio() const;
    // "Sì" or "No".
    QString FatturaEmessa() const;
    bool operator==(const RigaSituazione &) const = default;
};

// The totals under the situation grid: the charges not invoiced yet (a
// charge held by a pro-forma included) and the invoiced ones.
struct TotaliSituazione
{
    Currency daFatturare;
    Currency fatturato;
    bool operator==(const TotaliSituazione &) const = default;
};
TotaliSituazione CalcolaTotaliSituazione(const QList<RigaSituazione> &righe);
// "Euro 1.234,50".
QString TestoTotaleSituazione(Currency importo);

// The dates the detail pane shows of a subscription.
struct DateAssistenza
{
    QDate avviamento;
    QDate inizio;
    QDate fine;
};
// The detail pane of a subscription (dates, and "Fuori Assistenza" when no
// end date is stored and the assistance has not started by oggi); "" for
// no subscription.
QString HtmlDettaglioAbbonamento(const std::optional<DateAssistenza> &date, const QDate &oggi);

// The subscriptions of one company database, their start-up charge and their
// change of service. Every change runs in one transaction; a subscription's
// row is written and deleted by its one writer, ScritturaAbbonamenti (with
// its rules and messages). A refused change throws Errore(Rifiutata) whose
// description is the Italian message to show, a database failure the data
// layer's Errore. Values are always bound, never spliced into the SQL.
// Questions are the window's: the answers come in.
class ArchivioAbbonamenti
{
public:
    // Error number of a change the rules refuse.
    static constexpr int Rifiutata = ScritturaAbbonamenti::Rifiutata;

    static const QString &MessaggioImportiPresenti;
    static const QString &MessaggioModificatoDaAltri;    // %1: the service, %2: the customer
    static const QString &MessaggioAbbonamentoEliminato; // %1: the service, %2: the customer
    static const QString &MessaggioClienteModificato;
    static const QString &MessaggioProgrammaInesistente; // %1: the code
    static const QString MessaggioNessunAbbonamento;
    // The service code check of the card (the frame's "VerificaCodice"
    // directive, which binds the typed code as a parameter).
    static const QString QueryVerificaProgramma;

    explicit ArchivioAbbonamenti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The subscription of that Id; nothing when there is none.
    std::optional<Abbonamento> Leggi(qint32 id);

    // Saves the subscription and returns its Id. A new one (id 0) is added,
    // with its start-up charge when avviamento (written at adesso, from the
    // service's start-up amount: refused when no service has its code). A
    // saved one is written over letto, the values read when it was loaded:
    // only the fields changed, refused when the row is gone, when another
    // user changed one of them since, or when its customer would change. The
    // service of a saved subscription changes only through
    // CambiaSiglaProgramma. All in one transaction. The start-up charge is
    // this window's (ScritturaAddebiti::RegolaAvviamento::AnnoSeAnnua: the
    // year's for a subscription billed once a year).
    qint32 Salva(const Abbonamento &abbonamento, const Abbonamento &letto, bool avviamento, const QDateTime &adesso);

    // The stored ImportiManuali of the subscription; nothing when the row or
    // the value is missing.
    std::optional<bool> ImportiManualiRegistrati(qint32 id);

    // True when some charge, invoiced or not, refers to the subscription.
    bool HaImporti(qint32 id);
    // Deletes the subscription as it is stored; refused
    // (MessaggioImportiPresenti) while some charge refers to it. Nothing
    // happens when it is gone already.
    void Elimina(qint32 id);

    // The charges of the subscription, by period start (none first) and origin.
    QList<RigaSituazione> Situazione(qint32 id);

    // The pane's dates of the subscription; nothing when there is none.
    std::optional<DateAssistenza> Date(qint32 id);

    // The name of the customer of that code ("" when none).
    QString NomeCliente(qint64 codice);

    // The services, "code description", by code.
    QStringList Programmi();
    // The description of the service of that code ("" when none).
    QString DescrizioneProgramma(const QString &sigla);
    // Whether saving a new subscription to the service of that code offers
    // its start-up charge (ScritturaAddebiti::AvviamentoDaOffrire).
    bool AvviamentoDaOffrire(const QString &sigla);
    // The current service of the subscription as "code description";
    // refused (MessaggioNessunAbbonamento) when there is no such subscription.
    QString SiglaProgrammaCorrente(qint32 id);
    // Gives the subscription the service of that code, at once. Refused when
    // there is no such subscription or no such service. The charges already
    // written keep their code.
    void CambiaSiglaProgramma(qint32 id, const QString &sigla);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
