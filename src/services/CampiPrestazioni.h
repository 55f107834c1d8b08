#pragma once

#include <QString>

class QLabel;
class QWidget;
class cDato;

// The code fields of the services tables that many windows hold, set up once:
// a programme or service code (Programmi), a VAT code (SigleIva), a
// statistical grouping (Raggruppamenti), a revenue account (PianoDeiConti). Each Imposta
// gives the descriptor its length, case, F4 lookup and the directive that
// checks the code and shows its description; the window binds the control
// (and names the descriptor, decides whether it is required) before it.
namespace CampiPrestazioni {

// The lookup list F4 opens on a programme or service field.
enum class ElencoPrestazioni {
    Programmi,      // "ElencoProgrammi": the programmes (frmTabellaProgrammi)
    Prestazioni,    // "ElencoPrestazioni": the services catalogue (frmPrestazioni)
    PrestazioniF4,  // "ElencoPrestazioniF4": the services' plain lookup
    Raggruppamenti, // "ElencoPrestazioniF4Raggruppamenti": the services with their grouping
};

// The length of a programme or service code, and of a VAT code.
inline constexpr int LunghezzaSigla = 12;
inline constexpr int LunghezzaSiglaIva = 5;

// The directives' queries: the description of a programme or service by its
// code, and of a VAT code.
QString QueryPrestazione();
QString QuerySiglaIva();
// The Id of the programme or service of a code: the check of a new code in
// the windows of Programmi (DirettiveCampo::CodiceEsistente).
QString QueryCodicePrestazione();

// F4 on the descriptor's control opens that list; the code chosen goes to the
// control, its description to descrizione (may be nullptr).
void LegaElencoPrestazioni(cDato &dato, ElencoPrestazioni elenco, QWidget *descrizione);
void LegaElencoSigleIva(cDato &dato, QWidget *descrizione);

// A programme or service code: up to 12 characters, upper case without
// blanks, F4 to elenco, checked against Programmi (the description goes to
// descrizione).
void ImpostaPrestazione(cDato &dato, QLabel *descrizione, ElencoPrestazioni elenco);
// The same with the programmes' list.
void ImpostaProgramma(cDato &dato, QLabel *descrizione);
// A VAT code: up to 5 characters, upper case without blanks, F4 to the VAT
// codes' list, checked against SigleIva (the description goes to
// descrizione); verifica false leaves the check to the window.
void ImpostaSiglaIva(cDato &dato, QLabel *descrizione, bool verifica = true);
// A statistical grouping: up to 6 characters, upper case without blanks, F4
// to the groupings' list, checked against Raggruppamenti.
void ImpostaRaggruppamento(cDato &dato, QLabel *descrizione);
// A revenue account: up to 6 digits, F4 to the chart of accounts, checked
// against PianoDeiConti.
void ImpostaConto(cDato &dato, QLabel *descrizione);
// An account field that shows the account's description and lets any code
// through (F4 to the accounts list): the collections' account.
void DecodificaConto(cDato &dato, QLabel *descrizione);

} // namespace CampiPrestazioni
