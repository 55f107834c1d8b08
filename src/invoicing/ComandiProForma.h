#pragma once

#include "invoicing/InvioEMailDocumento.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace tqGestioneTabelle {
class Connessione;
}

// What the pro-forma commands need of their window and frame.
struct FinestraProForma
{
    QWidget *proprietario = nullptr;      // owner of the wait window, print jobs, dialogs
    QString cDidascalia;                  // the window's caption: title of its messages
    std::function<qint32()> IDRecord;     // the frame's current pro-forma (card or list row); 0 none
    std::function<bool()> ElencoVisibile; // the list is shown (not a card)
};

// The pro-forma card's own commands on the company connection: turning the
// current pro-forma into an invoice (handing it to the invoice editor through
// the session value IDProForma), sending it by e-mail as a PDF file, and
// printing it. They keep no state of their own.
class ComandiProForma
{
public:
    ComandiProForma(std::shared_ptr<tqGestioneTabelle::Connessione> db, FinestraProForma finestra);

    // The MenuComando handler: nTipo 0 "FatturaImmediata", nTipo 2
    // "InviaEMail"; true = AnnullaComando. Others: false, untouched.
    bool MenuComando(int nTipo, const QString &cComando);

    // An invoiced pro-forma: its message (style 48, the caption) with the
    // invoices issued from it, and true (the link is not followed). Otherwise
    // the session value IDProForma = IDRecord (0 with no record) and false.
    bool FatturaImmediata();

    // Mails the list's current pro-forma as a PDF file; true = AnnullaComando
    // (every stop), false once the message went to the mail window.
    bool InviaEMail();

    // The Stampa handler: print card 0 prints the current pro-forma.
    void Stampa(quint8 nScheda);

    // Prints IDRecord's pro-forma, in the layout with contributions and
    // withholdings when any of its stored Cassa1, Cassa2, RitenutaAcconto,
    // AltraRitenuta is not 0, else in the plain one; with lAllegato into the
    // PDF file for the e-mail. No record (or a pro-forma no longer there):
    // the message, nothing printed, false.
    bool StampaProForma(bool lAllegato);

    using TestoEMail = InvioEMailDocumento::TestoEMail;
    // Name "<title> n. 12 del 05-03-2024", subject "Invio " + name, body
    // "In allegato quanto in oggetto." followed by two line breaks and the
    // company's signature (the sentence alone without a company-data row).
    TestoEMail ComponiEMail(qint32 nID) const;

    // The title of pro-formas: the session value DescrizioneProForma, or the
    // company's own title when the session holds none (opening an invoice
    // window empties it while this window may stay open).
    static QString TitoloDocumento();

    // The texts of the commands.
    static const QString MessaggioFatturata;
    static const QString MessaggioOperazioneNonConsentita;
    static const QString MessaggioNessunaStampa;

private:
    qint32 IDRecord() const;

    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
    FinestraProForma m_finestra;
};
