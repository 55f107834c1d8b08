#pragma once

#include "common/Currency.h"
#include "invoicing/StatoFattura.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tqGestioneTabelle {
class Connessione;
}

// What the editor's commands need of its window and frame.
struct FinestraComandi
{
    QWidget *proprietario = nullptr; // owner of the wait window, the print jobs and the dialogs
    QString cDidascalia;             // the window's caption: the title of its messages
    // The Id of the document on the card, or of the current list row; 0 none.
    std::function<qint32()> IDRecord;
    // Presses the frame's OK button: saves the input card and shows the list
    // (the window's SchedaVisualizza sets lFuoriScheda).
    std::function<void()> Conferma;
};

// What SchedaVisualizza asks the window to do with its controls, in order.
// Unset values leave a control as it is.
struct VistaScheda
{
    QString cTitoloElenco;  // dbgElenco's Tag
    qint32 nIDDaAprire = 0; // ModificaScheda(nIDDaAprire, 1) when not 0
    bool lFine = false;     // the handler ended at the print card without a document (nothing below applies)
    // Input card 0.
    bool lFuocoAnnulla = false;               // ButtonANNULLA takes the focus
    std::optional<bool> lNominativoAbilitato; // txtNominativo
    std::optional<bool> lCodIncassoVisibile;  // txtCodIncasso and etcLabel(17)
    // Print cards.
    bool lNascondiOK = false; // ButtonOK hidden
    // Slip card: the proposed settings (txtColonna keeps its value).
    std::optional<Currency> nEuro;   // txtEuro
    std::optional<QString> cCausale; // txtCausale
    std::optional<int> nRiga;        // txtRiga
    // The session value HtmlNote was emptied: the frame's RisolviMacro redraws the side menu.
    bool lRisolviMacro = false;
    // Input cards.
    std::optional<bool> lScontoCassaAbilitato; // txtImportoScontoCassa
    bool lDisabilitaSchede23 = false;          // corInput(2) and corInput(3) disabled
};

// The slip settings of print card 1, as the frame's descriptors hold them.
struct ImpostazioniBollettino
{
    Currency nEuro;   // txtEuro
    QString cCausale; // txtCausale
    QString cRiga;    // txtRiga: vertical offset in mm (empty: 0)
    QString cColonna; // txtColonna: horizontal offset in mm (empty: 0)
};

// The editor's side-menu commands (Stampa, InviaEMail, CreaFE), its card
// display rules and its prints, on the company connection. The window builds
// one per call or keeps one; the state is the window's own.
class ComandiFattura
{
public:
    ComandiFattura(std::shared_ptr<tqGestioneTabelle::Connessione> connessione, StatoFattura &stato,
                   FinestraComandi finestra);

    // The MenuComando handler: true cancels the command (AnnullaComando).
    // "Stampa" 2 is refused for credit notes; "InviaEMail" mails the selected
    // document; "CreaFE" hands it to the register of issued e-invoices (the
    // editor stays open behind it). Any other command passes through (false).
    bool MenuComando(int nTipo, const QString &cComando, quint8 nScheda);

    bool InviaEMail();
    bool CreaFE();

    // The SchedaVisualizza handler: nTipo 2 input card, 3 list, 4 print card
    // (nScheda 0-based). cCodaNumero is the caption of etcLabel(40).
    VistaScheda SchedaVisualizza(int nTipo, quint8 nScheda, const QString &cCodaNumero);

    // The Stampa handler: print card 0 prints the document, 1 its postal slip.
    // Nothing prints in series 6 and above.
    void Stampa(quint8 nScheda, const ImpostazioniBollettino &bollettino);
    // Prints the document of IDRecord in its layout; with lAllegato the
    // layout writes CartellaTemp + "__ALLEGATO__.pdf". False when no document
    // is selected.
    bool StampaFattura(bool lAllegato);

    // ---- Pieces, for the commands and their tests ----

    // The texts of the e-mail of a document.
    struct TestoEMail
    {
        QString cIndirizzo;      // Rubrica.Email of the customer; "" none
        QString cRagioneSociale; // "" when the customer is missing
        QString cNomeDocumento;  // W: description, company, number and date
        QString cOggetto;        // "Invio " + W
        QString cMessaggio;      // first line, balance part, signature part
    };
    TestoEMail ComponiEMail(qint32 nID) const;

    // W as a file name: without the characters that a file name cannot hold.
    static QString NomeFile(const QString &cNomeDocumento);

    // The texts of the e-mail.
    static const QString MessaggioNessunDocumentoEMail;
    static const QString MessaggioIndirizzoMancante;
    static const QString MessaggioPdfNonCreato;
    static const QString MessaggioNessunDocumentoFE;
    static const QString MessaggioDatiAziendaFE;
    static const QString MessaggioNessunaStampa;
    static const QString MessaggioSoloFatturaElettronica;
    static const QString MessaggioOperazioneNonConsentita;

private:
    // Steps 2 and 3 shared by the e-mail and CreaFE: a stored document's card
    // is saved first; false while no list or print card is shown.
    bool FuoriScheda();

    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
    StatoFattura &m_stato;
    FinestraComandi m_finestra;
};
