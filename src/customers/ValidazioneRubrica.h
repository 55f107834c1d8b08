#pragma once

#include "common/Currency.h"
#include "common/Errore.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The business rules of the customer card, checked when a field is left and
// before the card is saved: duplicate VAT numbers and public-administration
// codes in the register, e-mail and PEC addresses, the e-invoice routing,
// the declaration of intent, natural persons, branches, foreign customers,
// the private customer without withholding; the charge completed from a
// service code and the name clash of a new attachment (both for the inner
// cards of the charges and of the attachments).
//
// The card hands its state in; the rules never speak to the user. A rule
// that refuses throws RifiutoScheda with its text, the page and the control
// that the card brings forward; the one question (a VAT number that other
// customers hold) is the card's to ask, with the text DomandaPartitaIva
// gives. Every value in SQL is a bound parameter. Database failures come out
// as the data layer's Errore.
namespace ValidazioneRubrica {

// The card's pages that the rules show.
inline constexpr quint8 PaginaDatiAnagrafici = 0;
inline constexpr quint8 PaginaOpzioniFatturazione = 8;
// The number of the whole card (the save).
inline constexpr quint8 TuttaLaScheda = 255;

// A branch of the card's branches grid, as the rules read it.
struct Sede
{
    QString indirizzo, cap, comune, provincia, nazione;
};

// The customer card as the rules read it: the descriptors' values (as
// typed), the state of the controls the rules depend on, the inner grids.
struct StatoScheda
{
    QString titolo;            // the window's caption, the messages' title
    qint32 idRecord = 0;       // the customer on the card, 0 a new one
    bool nuovoCliente = false; // the code field is enabled: a customer not yet stored

    QString codiceFiscale;              // 3
    QString partitaIva;                 // 4
    QString email;                      // 5
    QString statoEstero;                // 7
    QString ipa;                        // 8
    QString emailResponsabile;          // 33, the person's inner card
    QString destinatario;               // 73
    QString pec;                        // 74
    QString riferimentoAmministrazione; // 75
    QString siglaIntento;               // 78
    QString annoIntento;                // 82
    QString aliquotaRitenuta;           // 90, as typed

    // The descriptors' Etichetta that the messages quote.
    QString etichettaCodiceFiscale = QStringLiteral("Codice fiscale");
    QString etichettaStatoEstero = QStringLiteral("Codice Stato Estero");
    QString etichettaIpa = QStringLiteral("Identificativo Pubblica Amministrazione (I.P.A.)");
    QString etichettaDestinatario = QStringLiteral("Codice Destinatario");
    QString etichettaPec = QStringLiteral("PEC Destinatario");

    // Controls enabled.
    bool mailAbilitata = true;
    bool emailResponsabileAbilitata = true;
    bool pecAbilitata = false; // only with the PEC routing option
    bool siglaIntentoAbilitata = true;

    // The routing options (exactly one is checked; chkNo needs no rule) and chkPrivato.
    bool pa = false;
    bool privati3 = false;
    bool privati4 = false;
    bool privato = false;

    std::vector<Sede> sedi;                // grdInput1
    QStringList codiciFiscaliResponsabili; // grdInput2, CodiceFiscale of each row
};

// A rule that refuses the card: its text (Descrizione), the page to show
// before it is told (-1 none), the control to take the focus after ("" none),
// how it is told (vbCritical; vbInformation for the rules that only inform)
// and under which title (the card's caption, none for an e-mail address,
// "Avvertenza" for an attachment's name).
class RifiutoScheda : public Errore
{
public:
    RifiutoScheda(const QString &testo, int pagina, QString fuoco, int stile, QString titolo);

    int Pagina() const { return m_pagina; }
    const QString &Fuoco() const { return m_fuoco; }
    int Stile() const { return m_stile; }
    const QString &Titolo() const { return m_titolo; }

private:
    int m_pagina;
    QString m_fuoco;
    int m_stile;
    QString m_titolo;
};

// The row of the charges' inner card being edited: kept by the card while
// the inner card is open, written into the grid row on its confirmation.
struct RigaAddebito
{
    bool nuovaRiga = false; // the inner card adds a row
    QString siglaPrestazione;
    QString siglaIva;
    QString contoRicavo;
    quint8 tipoAddebito = 0;
    bool richiestaQuantita = false;
};

// The charge completed from its description: the row state, and what the
// inner card shows.
struct CompletamentoAddebito
{
    RigaAddebito riga;
    // The description was a service code: the fields below from the service.
    bool daPrestazione = false;
    QString descrizione; // the service's invoice text, replacing the code
    Currency quantita, importoUnitario, importo;
    QString etichettaTipoAddebito;
    // Always refreshed.
    QString etichettaIva;
    QString etichettaConto;
};

// The 27 prefixes of EU VAT numbers, in the card's order (IT is not among them).
const QStringList &PrefissiUE();

// How the card reads the VAT number typed: upper-cased first, then read, so
// that every spelling of a number gets the answer of its capitals ("fr…" is
// read as "FR…").
struct PartitaIvaLetta
{
    QString testo;       // the number as the card shows, checks and stores it: upper case
    bool ue = false;     // it begins (blanks before it aside) with an EU prefix
    bool codice = false; // a free upper-case code of at most 14 (EU, or a foreign customer's
                         // number); otherwise an Italian VAT number, checked as such
    QString avvisoUE;    // the EU check's verdict for an EU number: "" when it fits its
                         // country's pattern, else "Partita iva errata: …"; "" when not EU
};
PartitaIvaLetta LeggiPartitaIva(const QString &partitaIva, const QString &statoEstero);

// The text of a charge kind: 0 "Prestazione o servizio (assoggettato a
// Rit.Acconto e Cassa Previd.)", 1 "Altro addebito (Rimborsi, etc.)", else "".
QString DescrizioneTipoAddebito(int n);

class Regole
{
public:
    explicit Regole(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The question to ask before the rules of the field nControllo (4 the
    // VAT number) or of the whole card (255): a new customer's VAT number
    // that other customers already hold ("Vuoi continuare?", with the
    // holders). Empty: nothing to ask. No refuses, with the focus on
    // txtPartitaIva; Yes goes on to Valida.
    QString DomandaPartitaIva(const StatoScheda &scheda, quint8 nControllo);

    // The rules of the field nControllo (5 the e-mail, 33 the person's
    // e-mail, 74 the PEC), or of the whole card (255): the e-mail, the PEC,
    // the public-administration code, then the card's rules in their order;
    // the first that applies throws RifiutoScheda. Other numbers: nothing.
    void Valida(const StatoScheda &scheda, quint8 nControllo);

    // The charge's description left (the inner card's text, typed or chosen
    // in the services' lookup): a service code (apostrophes dropped) brings
    // the service's text, amounts, kind, VAT code and account; any other text
    // stays as typed, and a new row takes its VAT code and account from the
    // row's service. A declaration-of-intent VAT code (siglaIntento) on the
    // card takes the place of the row's VAT code. Never refuses.
    CompletamentoAddebito CompletaAddebito(const RigaAddebito &riga, const QString &descrizione,
                                           const QString &siglaIntento);

    // A new attachment named nomeFile + estensione (with its dot): refused
    // when a file of that name, in any letter case, is in the customer's
    // attachments folder (the company's attachments folder and the code
    // padded with "0" to five digits, which becomes the record's attachments
    // folder), with RifiutoScheda. Only while a new row is added (nuovaRiga).
    // The same refusal for a name already among nomiInLista, the names with
    // their extensions of the card's other rows (a customer not stored yet
    // keeps them in the list only, one copy each at the save).
    void VerificaNomeAllegato(const QString &codiceCliente, const QString &nomeFile, const QString &estensione,
                              bool nuovaRiga, const QStringList &nomiInLista = {});

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};

} // namespace ValidazioneRubrica
