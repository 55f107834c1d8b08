#pragma once

// The batch run engine of invoices and pro-formas: from the charge queue
// (ImportiDaFatturare) one document per customer, numbered upward from a
// first number and all bearing one date. One engine serves both batches;
// TipoLotto says which (the points where the two differ are the members of
// ParametriCalcolo). Nothing here shows a window: frmPreparaFatture and
// frmPreparaFattureProForma pass the card's selection, answer the count
// question and show the wait label through the callbacks of Interlocutore,
// and show the outcome (Risultato::messaggio, Risultato::stile, with the
// window's caption as title) through Messaggio.
//
// A run reads before it writes: the customers to document and their count
// come from a read outside any transaction, the questions are asked there,
// and only then one transaction on the connection holds the whole writing
// (headers, VAT details, charge codes, rates and links; for an invoice that
// the stamp-duty answer covers, its e-invoice header data). Inside it the run
// reads the customers again and works on what it reads, and refuses to write
// when one of its numbers is already taken in its sequence. A declined run,
// one with nothing to do and a failed one leave the database as it was.
// After the commit of an invoice run the pro-formas are closed again from
// their rows (AggiornaPartiteProForma).
//
// The arithmetic of one customer (CalcolaDocumento) is a pure function: the
// customer's charges, the customer's data and the company's values in, the
// header amounts, the VAT detail rows and the charges' codes and rates out.

#include "common/Currency.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

namespace LottiDocumenti {

// Which batch.
enum class TipoLotto {
    Fatture,  // FattureEmesse, Sezionale 0, SegnoMovimento 1; charges not invoiced
    ProForma, // FattureProForma, Sezionale 0; free charges (neither invoiced nor held)
};

// Customers taken by a pro-forma run (item of cmbSeleziona). An invoice run
// always takes only the customers not suspended and without an office code
// (IPA), whatever this says.
enum class TipoClienti {
    Tutti = 0,      // "Tutti i clienti"
    Sospesi = 1,    // "Solo i clienti con fatturazione sospesa"
    NonSospesi = 2, // "Solo i clienti con fatturazione NON sospesa"
};

// ---- Company values --------------------------------------------------------

// What the run takes of the company. The window reads it when its card is
// cleared (DaAzienda) and keeps it until the next clearing.
struct ValoriAzienda
{
    Currency nAlqCassa1;            // DatiStudio.AlqCassa1 (per cent)
    Currency nAlqCassa2;            // DatiStudio.AlqCassa2
    Currency nAlqRitenuta;          // DatiStudio.AlqRA
    Currency nAlqAltraRit;          // DatiStudio.AlqAR (0 when none)
    QString cSiglaIvaCassa1;        // CodSiglaIvaCassa1 trimmed, or the default code "22"
    QString cSiglaIvaCassa2;        // CodSiglaIvaCassa2 trimmed, or "22"
    QString cSiglaIvaDefault;       // the default code for services without one: "22"
    Currency nAliquotaDefault;      // rate of an empty code: 22
    bool lRitenutaSuCassa1 = false; // AssoggettamentoRA1
    bool lRitenutaSuCassa2 = false; // AssoggettamentoRA2
    QString cDescrizioneCassa1;     // TipoCassa.DescrizioneBreve of TipoCassa1; "" none
    QString cDescrizioneCassa2;

    // From the company cache (mDittaInLinea::DatiAzienda) and the VAT
    // defaults (mSiglaIva) of the company in line.
    static ValoriAzienda DaAzienda();
};

// ---- The arithmetic of one customer ------------------------------------------

// A charge of the customer as the queue stores it.
struct Addebito
{
    qint32 id = 0;
    int tipoAddebito = 0; // 0 service, 1 other charge
    QString cSiglaIva;    // as stored (Null read as "")
    QString cConto;       // CodPianoDeiConti as stored (Null read as "")
    Currency nImporto;
};

// What the computation needs of the customer (Rubrica); a code without a
// Rubrica row has trovato false: withholdings due, no exemption.
struct DatiCliente
{
    bool trovato = false;
    bool lPrivato = false;   // ClientePrivato
    QString cSiglaEsenzione; // CodSiglaIvaEsenzione trimmed
    int nAnnoEsenzione = 0;  // AnnoEsenzione (empty counts as 0)
};

// The points where the two batches differ, as values.
struct ParametriCalcolo
{
    // Contributions: true crosses the bases (a contribution subject to the
    // withholding enters the other's base, the withholding base takes the
    // contributions subject to it): invoices. False: Cassa1 on the services,
    // Cassa2 on services + Cassa1, withholding base services + Cassa1:
    // pro-formas.
    bool lBasiIncrociate = true;
    // Contribution rows: true takes the customer's exemption code (of the
    // document's year) or the company's contribution code, at that code's
    // rate, described by the fund's short description (invoices). False:
    // the default code and rate for both, described "Contr. previd. al " and
    // "Cassa previd. al " (pro-formas).
    bool lCodiciCasse = true;
    // Header stores ImponibileCassa1/2 (invoices).
    bool lImponibiliCasse = true;

    static ParametriCalcolo Per(TipoLotto tipo);
};

// One row of the VAT detail (FattureEmesseDettaglioIva or
// FattureProFormaDettaglioIva).
struct RigaIvaLotto
{
    // As the charges store it (compared trimmed: right-aligned when they store
    // one code in different ways); contributions through AllineaCodice(…, 5).
    QString cSiglaIva;
    QString cConto; // "" on contribution rows
    Currency nImponibile;
    Currency nAliquota;
    Currency nIva;
    QString cAssoggettamento; // at most 30 characters
    bool lContributo = false;
    bool operator==(const RigaIvaLotto &) const = default;
};

// The code and rate a charge takes.
struct CodiceAddebito
{
    qint32 id = 0;
    QString cSiglaIva; // unchanged, or AllineaCodice(default, 5) for a service without code
    Currency nAliquota;
    bool lCodiceCambiato = false;
};

// The document of one customer.
struct DocumentoCalcolato
{
    Currency nTotale0; // services (TipoAddebito 0)
    Currency nTotale1; // other charges (TipoAddebito 1)
    Currency nCassa1, nCassa2;
    Currency nImponibileCassa1, nImponibileCassa2; // 0 unless lImponibiliCasse
    Currency nRitenutaAcconto, nAltraRitenuta;
    Currency nImponibile;               // services + Cassa1 + Cassa2
    Currency nIvaProvvisoria;           // first writing
    Currency nImportoProvvisorio;       // first writing
    Currency nIva;                      // final: the detail's VAT total, or the provisional one
    Currency nImporto;                  // final: detail's gross total − withholdings, or the provisional one
    bool lSecondaScrittura = false;     // VAT total + gross total not 0
    std::vector<RigaIvaLotto> righeIva; // charge groups (code, account), then contributions
    std::vector<CodiceAddebito> codici; // one per charge, in the order given
};

// Rate of a trimmed VAT code (mSiglaIva::AliquotaSiglaIva in a run).
using AliquotaDiSigla = std::function<Currency(const QString &cSiglaTrim)>;

// The arithmetic of one customer's document dated dData. Pure: reads nothing.
DocumentoCalcolato CalcolaDocumento(const std::vector<Addebito> &addebiti, const DatiCliente &cliente,
                                    const ValoriAzienda &azienda, const ParametriCalcolo &parametri, const QDate &dData,
                                    const AliquotaDiSigla &aliquota);

// ---- Selection, proposal, summary --------------------------------------------

// What the card says.
struct Selezione
{
    TipoLotto tipo = TipoLotto::Fatture;
    QDate dData;             // document date
    qint32 nPrimoNumero = 0; // first number
    bool lSingolo = false;   // "Singolo cliente"
    // The customer field's text. Applied only with lSingolo and not empty;
    // a text that is no customer code (not a whole number) selects nobody.
    QString cCliente;
    TipoClienti tipoClienti = TipoClienti::Tutti; // pro-formas only
    ValoriAzienda azienda;                        // as read when the card was cleared
};

// The numbering proposal of year nAnno: the highest number of the sequence
// (invoices: Sezionale 0, any sign; pro-formas: all) in the year + 1, or 1;
// the date of that document as the smallest date allowed (none without one).
struct Proposta
{
    qint32 nNumero = 1;
    std::optional<QDate> dDataMinima;
};

// What a run would do now: customers and the plain sum of their charges.
struct Riepilogo
{
    int nDocumenti = 0;
    Currency nTotale;
};

class MotoreLotti
{
public:
    // connessione: the company in line's connection (dbDolvenstra).
    explicit MotoreLotti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // Errore when the query fails.
    Proposta PropostaNumerazione(TipoLotto tipo, int nAnno) const;

    // The customers a run of this selection would take, and their total.
    // Never throws for the customer text (a text that is no code: 0, 0);
    // Errore when the read fails.
    Riepilogo Anteprima(const Selezione &selezione) const;

    // The invoice window's summary caption: "Nessuna fattura da preparare!"
    // or "Saranno preparate N fatture per un totale di € T" CR LF "(al netto
    // di Iva[, Ritenuta d'acconto][, Casse previdenziali])" (the two parts
    // when the company's withholding rate, the sum of its contribution
    // rates, is not 0; taken from the cache now). "" when the customer text
    // is no customer code or the read fails.
    QString TestoAnteprima(const Selezione &selezione) const;

    // ---- The run ----

    enum class Esito {
        Eseguito,       // documents written and committed
        NienteDaFare,   // no customer ("Nessuna fattura [pro-forma ]da preparare!", style 64)
        Rinuncia,       // No to the count question (no message)
        NumeroOccupato, // a number of the run is taken in its sequence (style 48); nothing written
        Errore,         // a failure once the writing began; rolled back (style 16)
    };

    struct Interlocutore
    {
        // The count question: DomandaConferma(tipo, n) with style 36; true
        // writes. Asked before any transaction. Without it: No.
        std::function<bool(const QString &cDomanda, int nDocumenti)> conferma;
        // Invoices only, after a Yes to the count question and before any
        // transaction: the stamp-duty question DomandaBollo(n), asked once
        // when n invoices of the run have exempt amounts that call for stamp
        // duty (ControlliFattura::ImportoEsenteBollo of their VAT detail, the
        // rule of the invoice editor). true stores on each of them, in its
        // e-invoice header data (FattureElettroniche), the stamp that the
        // editor's Yes stores: BolloAssolto and the amount 2. Without it, or
        // false: no stamp, as the editor's No.
        std::function<bool(const QString &cDomanda, int nFatture)> bollo;
        // Once, just before the writing begins: show the wait label and yield
        // once to paint it. The caller hides it when Esegui returns.
        std::function<void()> inizioScrittura;
    };

    struct Risultato
    {
        Esito esito = Esito::Rinuncia;
        QString messaggio; // "" for Rinuncia
        int stile = 0;     // 64, 48 or 16
        QString causa;     // Errore: the error's description; Eseguito: a failure
                           // of the pro-formas' closing after the commit ("" none)
        qint32 nPrimoNumero = 0;
        qint32 nUltimoNumero = 0;           // Eseguito: the last number written
        std::vector<qint32> idDocumenti;    // Eseguito: the headers' IDs, in customer order
        std::vector<qint32> numeriOccupati; // NumeroOccupato: the numbers already taken
    };

    // "Saranno preparate N fatture." / "Saranno preparate N fatture pro-forma."
    // CR LF "Vuoi continuare?"
    static QString DomandaConferma(TipoLotto tipo, int nDocumenti);
    // "N fatture contengono importi esenti superiori a € 77,47 senza bollo
    // virtuale. Vuoi inserire il bollo?"
    static QString DomandaBollo(int nFatture);

    // The run. Never throws: every failure is Esito::Errore (an invalid date
    // or a first number below 1 too, before anything is asked or written).
    Risultato Esegui(const Selezione &selezione, const Interlocutore &interlocutore);

    // The reads of a run of this selection (the count, the charges, the
    // customer's data, the numbers taken, the proposal), each with values
    // to bind, so that their query plans can be examined. Empty when the
    // customer text is no customer code.
    struct Lettura
    {
        QString sql;
        QVariantList valori;
    };
    static std::vector<Lettura> Letture(const Selezione &selezione);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};

} // namespace LottiDocumenti
