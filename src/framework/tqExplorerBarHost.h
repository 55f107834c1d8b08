#pragma once

#include "framework/cDato.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class tqExplorerBar;

// The values that the frame and its windows exchange, by name.
namespace tqFrame {

// What the frame shows (tqExplorerBar::Visualizza; SchedaVisualizza's nTipo).
namespace Vista {
inline constexpr qint32 Nessuna = 0; // before the start-up
inline constexpr qint32 SchedaInput = 2;
inline constexpr qint32 Elenco = 3;
inline constexpr qint32 SchedaStampa = 4;
} // namespace Vista

// No card shown: SchedaInput and SchedaStampa, SchedaVisualizza's nScheda on the list.
inline constexpr quint8 NessunaScheda = 255;
// SchedaValidate, StampaValidate and DatiValidate: the whole card, not one descriptor.
inline constexpr quint8 TuttaLaScheda = 255;
// ModificaScheda and IDSingoloInput: a new record instead of an Id.
inline constexpr qint32 NuovoRecord = 2147483647;
// ModificaScheda with lSingoloInput: the caller waits until the start-up has run.
inline constexpr qint32 AttendeAvvio = -1;

// How an open input card is left (ModificaScheda's and AggiungiScheda's nChiusura).
namespace Chiusura {
inline constexpr qint32 Salva = 0;  // saved without a question (unchanged data too)
inline constexpr qint32 Lascia = 1; // left as it is: no event, nothing saved
inline constexpr qint32 Chiedi = 2; // modified: the user is asked whether to save
} // namespace Chiusura

// Inner cards: SchedaInternaVisualizza's and SchedaInternaConferma's nOperazione.
namespace SchedaInterna {
inline constexpr qint32 Aggiungi = 1;
inline constexpr qint32 Modifica = 2;
// StatoSchedaInterna while one is open, whatever it was opened for (so
// SchedaInternaConferma always hears Modifica); 0 none.
inline constexpr qint32 Chiusa = 0;
inline constexpr qint32 Aperta = 2;
} // namespace SchedaInterna

// SelezioneValidate's Operazione.
namespace Selezione {
inline constexpr qint32 Apri = 2;    // open, choose or move to the row
inline constexpr qint32 Elimina = 3; // delete the row from the list
} // namespace Selezione

// MenuComando's nTipo: the kind of side-menu link.
namespace Comando {
inline constexpr qint32 Menu = 0;      // "MNU:" a menu command, run once the window has gone
inline constexpr qint32 Guida = 1;     // "HLP:" a help page
inline constexpr qint32 Form = 2;      // "CMD:" a command of the frame (Aggiungi, Stampa1 ...)
inline constexpr qint32 Web = 3;       // "WEB:" an address
inline constexpr qint32 Documento = 4; // "DOC:" run as "CMD:"
} // namespace Comando

} // namespace tqFrame

// What a window framed by tqExplorerBar hears from its frame: the 26 events,
// as calls. Every method does nothing by default, so a window overrides only
// the events it handles.
//
// Arguments: a by-reference argument is an answer that the frame reads back
// once the handler has returned (each event below says what the frame does
// with it); what the frame never reads back is passed by value. aDati is
// always the frame's own descriptor array.
//
// Card numbers: SchedaInput, SchedaStampa, SchedaVisualizza's and Stampa's
// nScheda and the inner-card events' nScheda count from 0; SchedaCarica's
// nScheda is the card plus one; MenuComando's nScheda counts from 1 (0 when
// the command has no trailing digit).
//
// The order of the events in the life of a window:
// - start-up, once the side-menu page is read: InizializzaForm,
//   InizializzaInput; a window with a list: VisualizzaBrowse, then the list
//   (SchedaVisualizza Elenco) or the record asked for before the start-up
//   (as "open a record" or "new record" below); a window without a list:
//   SchedaAzzera, SchedaCarica, SchedaVisualizza SchedaInput.
// - open a record (OK, Enter, double click, the command Modifica,
//   ModificaScheda, Ctrl+PgUp/PgDn from a card after leaving it):
//   SelezioneValidate Apri, SchedaCarica, SchedaVisualizza SchedaInput.
// - new record (Ins, the command Aggiungi, an empty list, an Id the list
//   lacks): SchedaAggiungi; an open card is left ("leave" below, with
//   lNonInizializzare true); SchedaAzzera, SchedaVisualizza SchedaInput.
// - save (OK on a card; Chiusura::Salva): SchedaModificata,
//   SchedaValidate TuttaLaScheda, SchedaConferma, RefreshBrowse (a window
//   with a list); then SchedaVisualizza Elenco, or, after a new record the
//   user started, the next new record (SchedaAggiungi ...).
// - leave (Annulla / Chiudi on a card, Esc; Chiusura::Chiedi):
//   SchedaModificata; modified: the user is asked, and Yes saves as above;
//   otherwise SchedaAnnulla; then SchedaVisualizza Elenco.
// - delete (Del, the command Elimina): SelezioneValidate Elimina (from the
//   list only), SchedaElimina, SchedaVisualizza Elenco (from a card),
//   RefreshBrowse.
// - print cards (F8, the command Stampa<n>): an open card is saved without a
//   question when modified, else left; SchedaVisualizza SchedaStampa; OK:
//   StampaValidate TuttaLaScheda, Stampa.
// - inner cards: SchedaInternaVisualizza, then SchedaInternaConferma,
//   SchedaInternaAnnulla or SchedaInternaElimina.
// - side menu: MenuComando before every link; CampoRicercaFocus and
//   CampoRicercaLostFocus around the search box.
// - lookup (list without cards, or Ricerca): SelezioneValidate Apri,
//   ElencoSeleziona; then F2Conferma on the lookup as Ricerca hands back its
//   value.
// - closing: on a card as "leave"; minimising: FormRiduciAIcona, then an
//   open card is saved without a question.
//
// The calls are synchronous: the frame reads the answers when the handler has
// returned. The one rule for errors: a handler writes the straight path, and
// an Errore (any exception) let out of it is shown by the frame as
// FinestraRecord::Segnala shows it (the window's caption, exclamation) and
// counts as Annulla where the event has one; a handler catches only what it
// turns into something else (as SchedaConferma's CodiceDuplicato below).
class tqExplorerBarHost
{
public:
    // Tells the window's frame that the window is going: from then on the
    // frame raises no event (a window's own members are gone before its
    // child controls, the frame among them, are destroyed).
    virtual ~tqExplorerBarHost();

    // 1. The page's search box got the focus (the list moved to its first
    //    row), or the list is about to be re-ordered. Nothing read back.
    virtual void CampoRicercaFocus() {}
    // 2. The page's search box lost the focus. Nothing read back.
    virtual void CampoRicercaLostFocus() {}
    // 3. OK on the list of a window without input cards or of a lookup, once
    //    SelezioneValidate accepted the row, and only when the user may
    //    choose (DirittoScelta); the list is disabled meanwhile.
    //    lCancelUnload true: the list is enabled again and cEsegueMenu is
    //    dropped. False: IDRecord takes the row's Id and the window unloads;
    //    a cEsegueMenu named goes to the command dispatcher once it has gone
    //    (not from a lookup: Ricerca drops it).
    virtual void ElencoSeleziona(bool & /*lCancelUnload*/, QString & /*cEsegueMenu*/) {}
    // 4. Start-up, the page read. cDatabase: the list's database (a path
    //    without extension, ".db" is added unless it holds ".USR"; "" for no
    //    list); nInput: the number of descriptors to create (0 none).
    virtual void InizializzaForm(QString & /*cDatabase*/, quint8 & /*nInput*/) {}
    // 5. Start-up, right after the descriptors were created: bind and set them up.
    virtual void InizializzaInput(DatiScheda & /*aDati*/) {}
    // 6. A side-menu link was followed (tqFrame::Comando: nTipo Menu "MNU:",
    //    Guida "HLP:", Form "CMD:", Web "WEB:", Documento "DOC:"; for "CMD:"
    //    a trailing digit is cut off into nScheda). AnnullaComando true: the
    //    frame does nothing more. Otherwise it carries the command out with
    //    nTipo, cComando and nScheda as left: Menu leaves an open card asking
    //    and unloads the window, then the dispatcher runs cComando; Guida
    //    opens that help page; Web opens that address; Form and Documento run
    //    the frame's command word cComando for card nScheda.
    virtual void MenuComando(qint32 & /*nTipo*/, QString & /*cComando*/, quint8 & /*nScheda*/,
                             bool & /*AnnullaComando*/)
    {
    }
    // 7. A new record is about to start (the add right granted; FaseScheda is
    //    already "AGGIUNGI"). Annulla true: no new record.
    virtual void SchedaAggiungi(bool & /*Annulla*/) {}
    // 8. The card was emptied and the directives of its enabled descriptors
    //    ran: set defaults. cIntestazione is "Nuovo inserimento" for a new
    //    record, and as left shows in the title band; "" (not read back) when
    //    a window without a list opens its card. Every Modificato is cleared
    //    afterwards.
    virtual void SchedaAzzera(DatiScheda & /*aDati*/, QString & /*cIntestazione*/) {}
    // 9. Load record IDRecord (the list's current row; without a list, the
    //    frame's IDRecord) into the descriptors. As left: IDRecord is the
    //    record the card holds; cIntestazione (built from the page's header
    //    fields) shows in the title band; nScheda (the card plus one) less
    //    one is the card shown, 0 and 1 both the first. Every Modificato is
    //    cleared afterwards.
    virtual void SchedaCarica(DatiScheda & /*aDati*/, qint32 & /*IDRecord*/, QString & /*cIntestazione*/,
                              quint8 & /*nScheda*/)
    {
    }
    // 10. Delete record IDRecord (the list's current row; the delete right
    //     granted; FaseScheda "ELIMINA"): ask the user, delete, or set
    //     Annulla. Annulla false: the list is read again and moves to the
    //     next row (the last when none), and a card shown goes back to the
    //     list. RefreshBrowse follows either way.
    virtual void SchedaElimina(DatiScheda & /*aDati*/, qint32 /*IDRecord*/, bool & /*Annulla*/) {}
    // 11. The card is about to be saved or left; lModificata comes in true
    //     when a descriptor's Modificato is set, and as left decides whether
    //     the card counts as modified: leaving a modified card asks whether
    //     to save it, an unmodified one is left (SchedaAnnulla); before a
    //     print card only a modified card is saved.
    virtual void SchedaModificata(DatiScheda & /*aDati*/, bool & /*lModificata*/) {}
    // 12. Store the card (the rights and DatiValidate passed). IDRecord as
    //     left is the record the card holds: a new record's Id goes back in
    //     it, and the list, read again, moves to it. A host that could not
    //     store it (the database refused, a transaction rolled back) tells
    //     the user and sets Annulla: the card stays open with what was typed
    //     and IDRecord goes back to what it was; an Errore let out of the
    //     handler does the same, told by the frame. On a new record, an
    //     Errore CodiciErrore::CodiceDuplicato let out (another PC stored the
    //     code since the field was checked) makes the frame ask the question
    //     of the card's "CodiceEsistente" check: "Sì" opens that record, "No"
    //     keeps the card as typed with the focus on the code; without such a
    //     check, or when it finds no record, its description is shown.
    virtual void SchedaConferma(DatiScheda & /*aDati*/, qint32 & /*IDRecord*/, bool & /*Annulla*/) {}
    // 13. The card is left without saving; lNonInizializzare true when a new
    //     record follows at once. Nothing read back.
    virtual void SchedaAnnulla(DatiScheda & /*aDati*/, qint32 /*IDRecord*/, bool /*lNonInizializzare*/) {}
    // 14. A view was shown (tqFrame::Vista): nTipo SchedaInput with card
    //     nScheda, Elenco (nScheda NessunaScheda), SchedaStampa with print
    //     card nScheda. Nothing read back.
    virtual void SchedaVisualizza(DatiScheda & /*aDati*/, qint32 /*nTipo*/, quint8 /*nScheda*/) {}
    // 15. DatiValidate on an input card, once the frame's own checks passed:
    //     nControllo is the descriptor checked, TuttaLaScheda for the whole
    //     card. Annulla as left goes back to DatiValidate's caller (on a
    //     save: true keeps the card open, nothing stored).
    virtual void SchedaValidate(DatiScheda & /*aDati*/, bool & /*Annulla*/, quint8 /*nControllo*/) {}
    // 16. The same on a print card (on OK: true prints nothing).
    virtual void StampaValidate(DatiScheda & /*aDati*/, bool & /*Annulla*/, quint8 /*nControllo*/) {}
    // 17. Print print card nScheda (OK on it once StampaValidate passed, or
    //     at once when the window lacks that card's frame); the frame's
    //     buttons are disabled meanwhile. Nothing read back.
    virtual void Stampa(quint8 /*nScheda*/) {}
    // 18. The frame is about to act on the list row IDRecord (tqFrame::
    //     Selezione): Operazione Apri open, choose or move to it; Elimina
    //     delete it. Annulla true drops the action (the page is told
    //     "EditModeOFF"; moving from a card goes back to the list).
    virtual void SelezioneValidate(qint32 /*IDRecord*/, bool & /*Annulla*/, qint32 /*Operazione*/) {}
    // 19. On the lookup, as its Ricerca is about to write cReturn (the chosen
    //     row's value) into the calling key box: the box receives cReturn as
    //     left; lTabKey false: the focus does not move on as Tab.
    virtual void F2Conferma(QString & /*cReturn*/, bool & /*lTabKey*/) {}
    // 20. Start-up of a window with a list: Visible as left is whether the
    //     list grid shows.
    virtual void VisualizzaBrowse(bool & /*Visible*/) {}
    // 21. After a save of a window with a list (the list read again and
    //     positioned; Annulla false), or after a delete handed to the host or
    //     refused (Annulla true when refused or cancelled). Nothing read back.
    virtual void RefreshBrowse(qint32 /*IDRecord*/, QString /*cFaseScheda*/, bool /*Annulla*/,
                               bool /*lNonInizializzare*/)
    {
    }
    // 22. The inner card of input card nScheda is about to open (tqFrame::
    //     SchedaInterna: nOperazione Aggiungi or Modifica). Annulla true on
    //     Aggiungi from the inner strip: the card closes again at once, as
    //     Chiudi on it would (SchedaInternaAnnulla); on Modifica, and from
    //     the page's commands AggiungiScheda and ModificaScheda, the inner
    //     card opens whatever the answer.
    virtual void SchedaInternaVisualizza(DatiScheda & /*aDati*/, quint8 /*nScheda*/, qint32 /*nOperazione*/,
                                         bool & /*Annulla*/)
    {
    }
    // 23. OK on an open inner card (nOperazione is always Modifica). Annulla
    //     false closes it; true keeps it open.
    virtual void SchedaInternaConferma(DatiScheda & /*aDati*/, quint8 /*nScheda*/, qint32 /*nOperazione*/,
                                       bool & /*Annulla*/)
    {
    }
    // 24. Elimina on the inner strip, or the page's command EliminaScheda.
    //     Annulla false with an inner card open: it closes.
    virtual void SchedaInternaElimina(DatiScheda & /*aDati*/, quint8 /*nScheda*/, bool & /*Annulla*/) {}
    // 25. Chiudi while an inner card is open: it closes whatever the answer,
    //     so nothing is read back.
    virtual void SchedaInternaAnnulla(DatiScheda & /*aDati*/, quint8 /*nScheda*/, bool /*Annulla*/) {}
    // 26. Before the window goes to a tile (cTitolo its caption, aDatiGlobali
    //     empty): aDatiGlobali as left names the session values the tile
    //     keeps; cTitolo as left is the tile's title. Then an open inner
    //     card closes (no event) and an open card is saved without a
    //     question; when it must stay, the window stays.
    virtual void FormRiduciAIcona(QStringList & /*aDatiGlobali*/, QString & /*cTitolo*/) {}

private:
    friend class tqExplorerBar;
    QPointer<tqExplorerBar> m_frame;
};
