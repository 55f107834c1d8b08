#pragma once

#include "common/Currency.h"
#include "customers/RigheRubrica.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A charge of the queue (a row of ImportiDaFatturare): the row's own fields
// (RigheRubrica::Addebito, as the customer card and the charges window keep
// them), its customer, its invoice and its place among a document's lines.
struct ImportoDaFatturare
{
    qint64 codRubrica = 0;
    qint32 idFatturaEmessa = 0; // 0: not invoiced
    RigheRubrica::Addebito riga = {};
    int ordineRighe = 0; // OrdineRighe: the line's position in its document; 0 for a charge of no document
};

// The one writer of the charge queue's rows: the customer card, the
// subscriptions window, the charges window, the month's generation, the
// invoice and pro-forma editors and the transfer of a case's activities
// call it inside a transaction of their own, which they open before and
// commit after (the writer opens none). Each caller keeps its own columns
// (Regole), and every charge is written by the same rules:
// - its VAT code aligned once (AllineaCodice to 5: "4" is stored "    4");
// - its rate the rate of that code when written (22 for an empty or unknown
//   code), but where the caller's line holds its own: a document's line keeps
//   the rate its document's VAT summary was made of, the customer card's the
//   rate its line took when it was entered;
// - a new row's DataSistema the row's own time, or the writer's time; a
//   stored row keeps its DataSistema, whatever a later save carries;
// - FlagElimina False on a new row, and on a stored one that a save's sweep
//   marked (Campo Segno): the sweep removes only the rows it did not write.
// A charge is read (Leggi) and deleted (Elimina) here too, by one rule
// whichever window deletes it (the charges window, the customer card): never
// while an invoice holds it, nor while a pro-forma that still exists holds it
// (a pro-forma that is gone holds it no more), each refusal worded here once.
// A stored charge a caller read is written again either whole (Registra) or
// over the values read (Registra with letto): the columns the caller changed
// only, never over another PC's change.
// The rows a document, the month's generation or a customer's deletion
// removes as its own are removed by that store.
// Values are bound; a service code, VAT code or account longer than its
// field is refused as the data layer refuses it (Errore 3163); a database
// failure throws the data layer's Errore.
//
// Not through here: the import of the earlier program's invoices
// (exchange/ImportazioneTirpel) writes its invoiced rows in bulk, by its own
// statement, into a queue it has emptied.
class ScritturaAddebiti
{
public:
    // Error number of a deletion the rule refuses.
    static constexpr int Rifiutata = 5;
    // An invoiced charge never goes from the queue.
    static const QString MessaggioEliminazioneFatturata;
    // A charge held by the pro-forma of that number and date: it goes only
    // with its pro-forma.
    static QString MessaggioProForma(const QString &numeroDocumento, const QDate &dataDocumento);
    // A charge a window read that another PC changed since, put into a
    // pro-forma or took out of a deleted one: the charge named (Nome), and
    // what the window's user opens again to repeat the work ("il cliente").
    static QString MessaggioModificatoDaAltri(const QString &nome, const QString &daRiaprire);
    // A charge as a refusal names it: its text, or the start of a long one.
    static QString Nome(const RigheRubrica::Addebito &addebito);

    // The origins of a charge (TipoServizio): 0 typed by hand, 1 to 12 the
    // periodic fee of that month, 13 a start-up charge.
    static constexpr int Manuale = 0;
    static constexpr int Avviamento = 13;
    // The name of an origin: 0 "Manuale", 1 to 12 "Rif. Gen." to "Rif. Dic.",
    // 13 "Avviamento", any other "".
    static QString DescrizioneTipoServizio(int tipoServizio);

    // The columns of a stored charge that a caller writes again besides its
    // line (customer, service, VAT code and rate, account, text, amount,
    // kind, quantity and unit price); a new charge is written whole.
    enum Campo : unsigned {
        Abbonamento = 1u << 0,   // IDAbbonamento
        FatturaEmessa = 1u << 1, // IDFatturaEmessa
        ProForma = 1u << 2,      // IDFatturaProForma
        Origine = 1u << 3,       // TipoServizio
        Periodo = 1u << 4,       // InizioPeriodo, FinePeriodo
        Ordine = 1u << 5,        // OrdineRighe
        Segno = 1u << 6,         // FlagElimina, False
    };
    // Which stored charge a caller may write again.
    enum class Condizione {
        Qualunque,     // the row of that ID
        NonFatturata,  // ... while no invoice holds it
        DellaProForma, // ... while no invoice and no other pro-forma than the row's own holds it
    };
    // A caller's own rules.
    struct Regole
    {
        unsigned campi = 0; // Campo
        Condizione condizione = Condizione::Qualunque;
        // The rate is the one the caller's line carries (a document's line,
        // the customer card's), not the code's at the write.
        bool aliquotaDellaRiga = false;
    };

    // adesso: the DataSistema of the new rows that carry none, and the day of
    // a start-up charge. A writer serves one transaction of its caller.
    ScritturaAddebiti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione, QDateTime adesso);

    // The charge of that ID, as stored (a Null link reads 0, the VAT code
    // trimmed); nothing when there is none.
    std::optional<ImportoDaFatturare> Leggi(qint32 id);
    // Whether two charges hold the same values in the columns a window keeps
    // of a charge (the VAT code as stored, aligned); DataSistema, which no
    // window changes, and the contributions, computed, are left out.
    static bool StessiValori(const RigheRubrica::Addebito &a, const RigheRubrica::Addebito &b);

    // Why the charge of that ID cannot be deleted: invoiced, or held by a
    // pro-forma that still exists (MessaggioProForma); "" when it can, also
    // when the charge itself is gone.
    QString RifiutoEliminazione(qint32 id);
    // Deletes the charge of that ID; refused (Errore Rifiutata, the text of
    // RifiutoEliminazione) as the rule says. One gone already is no error.
    void Elimina(qint32 id);

    // Stores the charge: a new row when its riga.id is 0, else the row of that
    // ID as the caller's rules say. Returns the row's ID; 0 when the row to
    // change is gone or the condition does not hold of it (nothing written:
    // the caller tells why).
    qint32 Registra(const ImportoDaFatturare &importo, const Regole &regole);

    // What writing again a charge over the values read came to.
    enum class Riscrittura {
        Scritta,           // the columns the caller changed are stored (none, when it changed none)
        Eliminata,         // the charge is gone
        FuoriCondizione,   // the caller's condition does not hold of it (NonFatturata: an invoice holds it)
        ModificataDaAltri, // another PC changed or linked it since it was read
    };
    // Writes again the stored charge letto, as the caller read it, with the
    // values of importo (the same charge, never a new one): of the columns
    // the caller's rules write (the line's and its Campi, the rate as the
    // rules take it), only those whose value importo changes from letto's,
    // each over the value read. A column only another PC changed keeps that
    // PC's value, one stored already as importo has it is left as it is,
    // and a VAT code stored unaligned is aligned. Nothing is written, and
    // the answer says why, when the charge is gone, when the caller's
    // condition does not hold of it, when another PC put it into an invoice
    // or a pro-forma or took it out of one since it was read (its links are
    // always compared), or when a column the caller changed is no longer
    // stored as read.
    Riscrittura Registra(const ImportoDaFatturare &importo, const ImportoDaFatturare &letto, const Regole &regole);

    // A VAT code as a charge stores it: AllineaCodice to 5 ("4" is "    4").
    static QString SiglaIva(const QString &codice);
    // The rate a charge of that VAT code is written with.
    Currency AliquotaIva(const QString &siglaIva);

    // Each window's start-up charge of a new subscription.
    enum class RegolaAvviamento {
        // The customer card's: the start-up quota, with no period, whatever
        // the subscription's billing mode.
        Quota,
        // The subscriptions window's: the start-up quota, but for a
        // subscription billed once a year (ModalitaFatturazione 2) the year's
        // fee: " - Anno " and the current year, from today to 31 December.
        AnnoSeAnnua,
    };
    // The start-up charge of the customer's new subscription idAbbonamento to
    // the service sigla, billed as modalita says: the service's start-up
    // amount, its invoice text followed by " - Quota di avviamento" (or the
    // year, as the caller's rule says), its VAT code and revenue account
    // (mSiglaIva, as every charge of the service), TipoServizio 13,
    // TipoAddebito 0. Its ID; nothing written when there is no such service.
    std::optional<qint32> RegistraAvviamento(qint64 codRubrica, const QString &sigla, qint32 idAbbonamento,
                                             int modalita, RegolaAvviamento regola);

    // Whether the save of a new subscription to the service offers its
    // start-up charge: when the service has a start-up amount other than 0,
    // and when there is no such service (its Yes is refused by the save).
    static bool AvviamentoDaOffrire(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione,
                                    const QString &sigla);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
    QDateTime m_adesso;
    // The rate of each VAT code, read once per writer: inside the caller's
    // transaction it cannot change.
    QHash<QString, Currency> m_aliquote;
};
