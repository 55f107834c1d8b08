#pragma once

#include "framework/cDato.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class tqExplorerBar;

// What a window framed by tqExplorerBar hears from its frame: the 26 events,
// as calls. Arguments passed by reference are answers the frame reads after
// the call; the others are by value. Every method does nothing by default, so
// a window overrides only the events it handles. Card numbers follow the
// frame's rules: SchedaInput, SchedaStampa, SchedaVisualizza's and Stampa's
// nScheda, the inner-card events' nScheda count from 0; SchedaCarica's
// nScheda is the card plus one; MenuComando's nScheda counts from 1 (0 when
// the command has no trailing digit).
//
// The calls are synchronous: the frame reads the answers when the handler has
// returned. A handler must not let an exception out (the frame catches what
// escapes and shows it as an error message).
class tqExplorerBarHost
{
public:
    // Tells the window's frame that the window is going: from then on the
    // frame raises no event (a window's own members are gone before its
    // child controls, the frame among them, are destroyed).
    virtual ~tqExplorerBarHost();

    // 1. The page's search box got the focus, or the list is about to be re-ordered.
    virtual void CampoRicercaFocus() {}
    // 2. The page's search box lost the focus.
    virtual void CampoRicercaLostFocus() {}
    // 3. A row was chosen in a list without input cards or in a lookup.
    //    lCancelUnload True keeps the window; cEsegueMenu names a menu command
    //    to run once the window has closed.
    virtual void ElencoSeleziona(bool & /*lCancelUnload*/, QString & /*cEsegueMenu*/) {}
    // 4. Start-up: the host names the list's database (a path without
    //    extension, ".db" is added unless it holds ".USR"; "" for no list) and
    //    the number of field descriptors to create.
    virtual void InizializzaForm(QString & /*cDatabase*/, quint8 & /*nInput*/) {}
    // 5. Start-up, right after the descriptors were created: bind and set them up.
    virtual void InizializzaInput(DatiScheda & /*aDati*/) {}
    // 6. A side-menu link: nTipo 0 "MNU:", 1 "HLP:", 2 "CMD:", 3 "WEB:", 4 "DOC:".
    //    AnnullaComando True: the frame does nothing more.
    virtual void MenuComando(qint32 & /*nTipo*/, QString & /*cComando*/, quint8 & /*nScheda*/,
                             bool & /*AnnullaComando*/)
    {
    }
    // 7. A new record is about to start.
    virtual void SchedaAggiungi(bool & /*Annulla*/) {}
    // 8. The card was emptied ("Nuovo inserimento" for a new record): set defaults.
    virtual void SchedaAzzera(DatiScheda & /*aDati*/, QString & /*cIntestazione*/) {}
    // 9. Load record IDRecord into the descriptors; nScheda is the card plus one.
    virtual void SchedaCarica(DatiScheda & /*aDati*/, qint32 & /*IDRecord*/, QString & /*cIntestazione*/,
                              quint8 & /*nScheda*/)
    {
    }
    // 10. Delete record IDRecord (ask the user, delete, or set Annulla).
    virtual void SchedaElimina(DatiScheda & /*aDati*/, qint32 & /*IDRecord*/, bool & /*Annulla*/) {}
    // 11. The card is about to be saved or left: does it hold changes?
    virtual void SchedaModificata(DatiScheda & /*aDati*/, bool & /*lModificata*/) {}
    // 12. Store the card; a new record's Id goes back in IDRecord. A host
    //     that could not store it (the database refused, a transaction rolled
    //     back) tells the user and sets Annulla: the card stays open with what
    //     was typed. An Errore let out of the handler counts the same (the
    //     frame shows it).
    virtual void SchedaConferma(DatiScheda & /*aDati*/, qint32 & /*IDRecord*/, bool & /*Annulla*/) {}
    // 13. The card is left without saving.
    virtual void SchedaAnnulla(DatiScheda & /*aDati*/, qint32 & /*IDRecord*/, bool /*lNonInizializzare*/) {}
    // 14. A view was shown: nTipo 2 input card nScheda, 3 the list, 4 print card nScheda.
    virtual void SchedaVisualizza(DatiScheda & /*aDati*/, qint32 & /*nTipo*/, quint8 & /*nScheda*/) {}
    // 15. The frame's checks of an input card passed (nControllo 255: the whole card).
    virtual void SchedaValidate(DatiScheda & /*aDati*/, bool & /*Annulla*/, quint8 & /*nControllo*/) {}
    // 16. The same on a print card.
    virtual void StampaValidate(DatiScheda & /*aDati*/, bool & /*Annulla*/, quint8 & /*nControllo*/) {}
    // 17. Print print card nScheda.
    virtual void Stampa(quint8 & /*nScheda*/) {}
    // 18. The frame is about to act on the list row IDRecord: Operazione 2
    //     open, select or move; 3 delete. Annulla True drops the action.
    virtual void SelezioneValidate(qint32 & /*IDRecord*/, bool & /*Annulla*/, qint32 /*Operazione*/) {}
    // 19. A lookup is about to write cReturn into the calling key box.
    virtual void F2Conferma(QString & /*cReturn*/, bool & /*lTabKey*/) {}
    // 20. Start-up: whether the list grid shows.
    virtual void VisualizzaBrowse(bool & /*Visible*/) {}
    // 21. After a save (the list requeried and positioned) or a delete.
    virtual void RefreshBrowse(qint32 & /*IDRecord*/, QString /*cFaseScheda*/, bool /*Annulla*/,
                               bool /*lNonInizializzare*/)
    {
    }
    // 22. An inner card is about to open: nOperazione 1 add, 2 modify.
    virtual void SchedaInternaVisualizza(DatiScheda & /*aDati*/, quint8 & /*nScheda*/, qint32 & /*nOperazione*/,
                                         bool & /*Annulla*/)
    {
    }
    // 23. OK on an open inner card; Annulla True keeps it open.
    virtual void SchedaInternaConferma(DatiScheda & /*aDati*/, quint8 & /*nScheda*/, qint32 & /*nOperazione*/,
                                       bool & /*Annulla*/)
    {
    }
    // 24. Delete on the inner strip or the page command EliminaScheda.
    virtual void SchedaInternaElimina(DatiScheda & /*aDati*/, quint8 & /*nScheda*/, bool & /*Annulla*/) {}
    // 25. Chiudi while an inner card is open (it closes whatever the answer).
    virtual void SchedaInternaAnnulla(DatiScheda & /*aDati*/, quint8 & /*nScheda*/, bool & /*Annulla*/) {}
    // 26. Before the window is minimised to a tile: add the session keys to keep.
    virtual void FormRiduciAIcona(QStringList & /*aDatiGlobali*/, QString & /*cTitolo*/) {}

private:
    friend class tqExplorerBar;
    QPointer<tqExplorerBar> m_frame;
};
