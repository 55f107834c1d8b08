#pragma once

class QLabel;
class QLineEdit;
class cDato;

// The code fields that several print cards share: each binds its control,
// names the descriptor and forwards to the folder that owns the table
// (customers/CampiClienti, services/CampiPrestazioni).
namespace CampiStampa {

// The customer-group field "Gruppo": up to 8 characters, upper case without
// blanks, F4 to the groups lookup, checked against Gruppi (the description
// goes to descrizione).
void ImpostaGruppo(cDato &dato, QLineEdit *codice, QLabel *descrizione);

// The service field "Sigla programma": up to 12 characters, upper case
// without blanks, F4 to the programmes lookup, checked against Programmi.
void ImpostaSiglaProgramma(cDato &dato, QLineEdit *codice, QLabel *descrizione);

} // namespace CampiStampa
