#pragma once

#include "customers/RigheRubrica.h"

#include <QString>

#include <array>
#include <vector>

// The inner card of a person with a role (grdInput2's rows): the card's
// values to a row and a row back to the card's values, the checks on OK and
// the help a typed tax code gives. Nothing here touches a control: the card
// hands its values in and puts back what comes out.
//
// The card uses them so:
//
//     // preparing the card for row r (a new row: SchedaResponsabile::Valori{}):
//     SchedaResponsabile::DaRiga(m_liste.persone[r - 1], valori);   // then into the controls
//     // leaving txtCodFiscale:
//     SchedaResponsabile::AiutoCodiceFiscale(valori, ConnessioneTabelle, codiceFiscaleCliente,
//                                            denominazioneCliente);
//     // OK (a RifiutoScheda keeps the card open, its message told, the focus in its field):
//     nRigaResponsabili = SchedaResponsabile::Conferma(m_liste.persone, valori, lNuovaRigaInterna,
//                                                   nRigaResponsabili, windowTitle());
//     lNuovaRigaInterna = false;
//     GriglieRubrica::Mostra(*grdInput2, m_liste.persone);
namespace SchedaResponsabile {

// The entries of cmbTipoMansione, in list order: the text shown and the
// role's code (Tipo); the blank entry is 255, no role.
struct VoceMansione
{
    int codice;
    const char *testo;
};
inline constexpr std::array<VoceMansione, 9> Mansioni = {{{255, ""},
                                                          {0, "Rappresentante legale"},
                                                          {1, "Amministratore unico"},
                                                          {2, "Amministratore delegato"},
                                                          {3, "Presidente consiglio di amministrazione"},
                                                          {4, "Consigliere"},
                                                          {5, "Sindaco"},
                                                          {6, "Titolare"},
                                                          {9, "Altro"}}};
inline constexpr int NessunaMansione = 255;

// The list index of a role's code in Mansioni; -1 for a code that is not there.
int IndiceMansione(int codice);

// The card's values: the role's code of the chosen entry and the fields'
// texts as typed (the controls' own settings have already limited their
// length and made sex, province and tax code upper case).
struct Valori
{
    int mansione = NessunaMansione; // cmbTipoMansione, descriptor 34
    QString cognome;                // txtCognome, 25
    QString nome;                   // txtNome, 26
    QString codiceFiscale;          // txtCodFiscale, 27
    QString dataNascita;            // txtDataNascita, 28 ("dd/mm/yyyy" as typed)
    QString sesso;                  // txtSesso, 29
    QString comuneNascita;          // txtComuneNascita, 30
    QString provinciaNascita;       // txtProvinciaNascita, 31
    QString recapiti;               // txtRecapiti, 32 (the telephone numbers)
    QString email;                  // txtEmail, 33
};

// The descriptors' captions (Etichetta) that the refusals quote.
inline const QString EtichettaDataNascita = QStringLiteral("Data di nascita");
inline const QString EtichettaCodiceFiscale = QStringLiteral("Codice fiscale");

// The card prepared for an existing row: every field from the row, the
// birth date "dd/mm/yyyy" (empty when the row has none); the role from the
// row's code, a code that is not among the entries leaving v.mansione as it
// was.
void DaRiga(const RigheRubrica::Persona &p, Valori &v);

// The checks on OK, in this order; the first that fails throws
// ValidazioneRubrica::RifiutoScheda naming the field that takes the focus:
// - a birth date that is not a date: "Data di nascita non valido!" (style 48,
//   title the window's caption), txtDataNascita;
// - a tax code whose form or check letter is wrong (a person's, or a
//   company's 11 digits): "Codice fiscale non valido!" (style 48, the
//   caption), txtCodFiscale;
// - an e-mail address without "@": "Email non valida in assenza del
//   carattere '@'" (critical, no title), txtEmail.
// No field is required: a card with every field empty and no role passes.
void Verifica(const Valori &v, const QString &titolo);

// The row the card writes: Verifica, then every field as typed, the role's
// code (255 none), the birth date read from its text (none when empty).
// Its grid shows the role's code (blank for 255), "surname name" trimmed
// (RigheRubrica::Persona::dati), the telephone numbers and the address.
RigheRubrica::Persona Riga(const Valori &v, const QString &titolo);

// OK on the card: its row (Riga) written into the list; returns the 1-based
// row written: a new row (nuovaRiga) at the end, else row riga replaced. A
// refusal leaves the list as it was; a row riga that is not in the list
// throws Errore.
int Conferma(std::vector<RigheRubrica::Persona> &persone, const Valori &v, bool nuovaRiga, int riga,
             const QString &titolo);

// The row as the delete question names it: the role column's text (blank
// for no role), " - ", surname and name, trimmed.
QString DescrizioneRiga(const RigheRubrica::Persona &p);

// The tax-code help when txtCodFiscale is left, with decodifica the
// decoded tax code ("dd/mm/yyyy;sex;birthplace;province", as
// tqGestioneStringheProgrammi::DecodificaCodiceFiscale gives it). Nothing
// when the tax code is empty. Each of birth date, sex, birthplace and
// province still empty takes its part; a filled one keeps what it holds.
// When the tax code is exactly the customer's own (codiceFiscaleCliente,
// tab 0), the person is the customer: the customer's name (denominazione)
// split at its first blank, when that blank is not its first character,
// gives an empty surname the text before and an empty first name the text
// after. The tax code itself is checked only on OK.
void CompletaDaCodiceFiscale(Valori &v, const QString &decodifica, const QString &codiceFiscaleCliente,
                             const QString &denominazione);
// The same, the tax code decoded on the named connection of the code tables
// (its ComuniCU gives birthplace and province).
void AiutoCodiceFiscale(Valori &v, const QString &connessioneTabelle, const QString &codiceFiscaleCliente,
                        const QString &denominazione);

} // namespace SchedaResponsabile
