#pragma once

#include <QString>

class QLabel;
class cDato;

// The code fields of the customers' tables that other windows hold, set up
// once. The window binds the control (and names the descriptor) before it.
namespace CampiClienti {

// The lookup list F4 opens on a group field.
enum class ElencoGruppi {
    Gruppi,   // "ElencoGruppi": the groups window (frmGruppi)
    GruppiF4, // "ElencoGruppiF4": the groups' plain lookup (for frmGruppi's own fields)
};

// The length of a customer-group code.
inline constexpr int LunghezzaGruppo = 8;

// The directive's query: the description of a group by its code.
QString QueryGruppo();

// A customer-group code: up to 8 characters, upper case without blanks, F4
// to elenco, checked against Gruppi (the description goes to descrizione).
void ImpostaGruppo(cDato &dato, QLabel *descrizione, ElencoGruppi elenco = ElencoGruppi::Gruppi);

// A customer-code field: F4 to the customer list ("ElencoClienti"), checked
// against the register (the customer's name goes to nome).
void ImpostaCliente(cDato &dato, QLabel *nome);

} // namespace CampiClienti
