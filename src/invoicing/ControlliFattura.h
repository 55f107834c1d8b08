#pragma once

#include "common/Currency.h"
#include "invoicing/DocumentoFattura.h"
#include "invoicing/StatoFattura.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The checks of the invoice card, without widgets: the window's SchedaValidate
// handler hands over the document as the card holds it, the state of the few
// controls the checks look at, the editor's state, the company connection and
// the answers the user has given so far; the checks may change the document
// (number, stamp duty, payment details, chargeability, administration
// reference) and the editor's state (customer data), and tell the window what
// to do next in the result. They never talk to the user: a refusal comes back
// with its text, style and title for the window to show, and a question not
// answered yet stops the checks with the question for the window to ask
// (Chiedendo runs them again with each answer, from the card as it was).
// They read the company database and never write to it; a query that fails
// throws Errore (the window's handler reports it).
namespace ControlliFattura {

// The payment-method field's check, as the frame runs it on the code tables
// ("@VALORE" stands for the typed code): the method's description.
QString QueryModalitaPagamento();

// Descriptor indexes of the card that have checks; 255 is the whole card.
enum CampoScheda : quint8 {
    CampoNumero = 0,
    CampoData = 1,
    CampoCliente = 2,
    CampoPagamentoModalita = 15,
    SchedaIntera = 255,
};

// The state of the controls that the checks look at.
struct ControlliScheda
{
    bool lNumeroAbilitato = true;    // txtNumero enabled (a new document)
    bool lClienteAbilitato = true;   // txtNominativo enabled
    bool lModificaVisibile = false;  // chkModifica shown (a stored, changeable document)
    bool lModificaSpuntata = false;  // chkModifica ticked
    bool lDatiSupplementari1 = true; // input card 2 enabled
    bool lDatiSupplementari2 = true; // input card 3 enabled
};

// Which charges the customer check asks the window to load into the emptied line grid.
enum class AddebitiDaCaricare {
    Nessuno,
    ProForma, // CaricaAddebiti(0, true): the source pro-forma's charges not yet invoiced
    Cliente,  // CaricaAddebiti(0, false): every charge of the customer not yet invoiced
};

// The questions the checks ask, in the order they come.
enum class Domanda : quint8 {
    NumeroUsato,         // the number typed is taken: go on? (No refuses)
    AddebitiCliente,     // the customer has charges not invoiced: bring them in?
    NumeroNonInSequenza, // a gap before the number: confirm it? (No refuses)
    Bollo,               // exempt amounts without stamp duty: add it now?
    DatiOrdinePA,        // a public administration's invoice without order or contract data: confirm? (No refuses)
    FatturaCollegata,    // an integration document without its received invoice: confirm? (No refuses)
    Numero
};

// A question for the user: its text, message style and title.
struct DomandaControllo
{
    Domanda domanda = Domanda::Numero;
    QString cTesto;
    int nStile = 0;
    QString cTitolo;
};

// The answers given so far (true: Yes).
class Risposte
{
public:
    std::optional<bool> operator[](Domanda d) const { return m_risposte[size_t(d)]; }
    void Imposta(Domanda d, bool lSi) { m_risposte[size_t(d)] = lSi; }

private:
    std::array<std::optional<bool>, size_t(Domanda::Numero)> m_risposte{};
};

// What a check decided. The document passed in carries the values the check
// changed; the window writes them back to the card.
struct EsitoControllo
{
    // Refused: the frame keeps the card open (Annulla True).
    bool lAnnulla = false;
    // The message of the refusal, for the window to show with nStile and
    // cTitolo; "" when accepted or refused by a No.
    QString cMessaggio;
    int nStile = 0;
    QString cTitolo;
    // The checks stopped on a question not answered yet: nothing else of the
    // result counts; ask it and run the checks again with the answer.
    std::optional<DomandaControllo> domanda;
    // Object name of the control to focus: "txtNumero", "txtData",
    // "chkModifica", "grdInput0"; "" none.
    QString cFuoco;
    // Input card to show (3: "Dati Supplementari / 2"); -1 none.
    int nSchedaInput = -1;

    // The number was taken and was moved to the sequence's highest plus 1.
    bool lNumeroCambiato = false;

    // The customer check ran: the window empties the line grid, loads the
    // charges below, rebuilds the status panel, the totals labels
    // (ImpostaVisibilitaTotali with lNascondiTotali) and the import hint.
    bool lClienteControllato = false;
    AddebitiDaCaricare addebiti = AddebitiDaCaricare::Nessuno;
    std::vector<qint32> idAddebiti; // the charges found (ImportiDaFatturare.ID by ID)
    bool lNascondiTotali = false;
    bool lMostraAvvisoImportazione = false; // the self-invoice import hint stays hidden for now

    // Stamp duty accepted: chkBolloAssolto ticked and the stamp amount 2.
    bool lBolloInserito = false;
};

// The window's SchedaValidate (aDati, Annulla, nControllo) without widgets:
// runs the checks of field nControllo (0 number, 1 date, 2 customer, 15
// payment mode) or of the whole card (255), in the order the card checks
// them. ricalcolaTotali rebuilds doc's totals and VAT summary from its lines
// (CalcolaTotali); it runs on the whole-card check of a new document, before
// the checks that read the summary. Other field indexes are accepted as they
// come. A question whose answer risposte lacks stops the checks (domanda).
EsitoControllo SchedaValidate(quint8 nControllo, DocumentoFattura &doc, const ControlliScheda &controlli,
                              StatoFattura &stato, tqGestioneTabelle::Connessione &connessione,
                              const std::function<void(DocumentoFattura &)> &ricalcolaTotali = {},
                              const Risposte &risposte = {});

// Runs a check until it asks nothing more: controllo(risposte) runs the check
// from the card as it was, with the answers given so far; each question it
// stops on is put to chiedi (true: Yes) and the check runs again. Returns
// the last result, which asks nothing.
EsitoControllo Chiedendo(const std::function<EsitoControllo(const Risposte &)> &controllo,
                         const std::function<bool(const DomandaControllo &)> &chiedi);

// The single steps, for callers that need one of them alone.

// Number and date within the sequence (field 1 and the whole card, while the
// number box is enabled): a taken number moves without a word to the highest
// number of the sequence plus 1; a date before the date of the nearest lower
// number is refused with "Valore minimo consentito: dd/mm/yyyy", one after the
// date of the nearest higher number with "Valore massimo consentito: ..."
// (style 16, title "Data " + the document title; focus on txtData).
EsitoControllo ControllaNumeroData(DocumentoFattura &doc, const StatoFattura &stato,
                                   tqGestioneTabelle::Connessione &connessione);

// Number already used (field 0): asks whether to go on (style 36); No refuses.
EsitoControllo ControllaNumeroUsato(const DocumentoFattura &doc, const StatoFattura &stato,
                                    tqGestioneTabelle::Connessione &connessione, const Risposte &risposte = {});

// The customer of field 2 chosen: its exemption for the document's year, its
// public-administration data, the document's withholding rate, and the
// charges to offer. Never refuses; asks about the pending charges of an
// invoice's customer (style 36). The charges of the source pro-forma are
// offered without a question.
EsitoControllo ControllaCliente(DocumentoFattura &doc, StatoFattura &stato, tqGestioneTabelle::Connessione &connessione,
                                const Risposte &risposte = {});

// Payment mode confirmed: the empty payment details take the company's defaults.
EsitoControllo CompletaDatiPagamento(DocumentoFattura &doc, tqGestioneTabelle::Connessione &connessione);

// The withholding rate of a document for its customer: starting from the
// company's rate (0 in the series 6 and above), 0 for a private customer;
// then, when that leaves 0, the customer's own rate when it is not 0.
Currency AliquotaRitenutaDocumento(Currency nAliquotaAzienda, bool lClientePrivato, Currency nAliquotaCliente);
// The same for the customer of that code in Rubrica, from the company
// session's rate; a customer not found keeps the company's rate.
Currency AliquotaRitenutaCliente(tqGestioneTabelle::Connessione &connessione, qint32 nCodRubrica, quint8 nSezionale);

// The exempt amount of the VAT summary that calls for stamp duty: the taxable
// amounts of the codes with an exemption nature not marked as exempt from
// stamp duty, when their sum exceeds 77.47; else 0.
Currency ImportoEsenteBollo(const std::vector<RigaIvaFattura> &righeIva, tqGestioneTabelle::Connessione &connessione);

// True when the VAT summary uses a zero-rate VAT code whose nature is empty or
// one of the general N2, N3, N6 no longer accepted.
bool NaturaIvaNonValida(const std::vector<RigaIvaFattura> &righeIva, tqGestioneTabelle::Connessione &connessione);

} // namespace ControlliFattura
