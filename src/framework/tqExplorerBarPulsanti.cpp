/*
 * Carries out the frame's OK, close and help actions and prints the print card shown. OK and close
 * branch on m_Visualizza: OK saves a card, opens or chooses a list row, or validates and prints,
 * while close steps back from inner card to card to list and at last unloads the window. While a
 * card is being saved m_lConfermaInCorso is set, and the three actions return at once. Saving and
 * printing lock the buttons through local objects whose destructors unlock them, and these hold a
 * QPointer because the code called meanwhile may destroy the frame.
 */
#include "framework/tqExplorerBar.h"
#include "framework/tqExplorerBarInterno.h"

#include "common/tqSistema.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqModelloElenco.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>

using namespace tqExplorerBarInterno;

// ---- Frame buttons ------------------------------------------------------------------

void tqExplorerBar::bloccaPerConferma(bool blocca)
{
    // Each call with true needs one with false: Qt stacks override cursors, so a missing second
    // call would leave the wait cursor on and the buttons disabled.
    m_picHelp->setEnabled(!blocca);
    m_cmdButton[0]->setEnabled(!blocca);
    m_cmdButton[1]->setEnabled(!blocca);
    impostaImmagini(!blocca);
    if (blocca)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void tqExplorerBar::azioneOK()
{
    if (m_lConfermaInCorso)
        return;
    tqSistema::SenzaEccezioni([this] {
        switch (m_Visualizza) {
        case tqFrame::Vista::SchedaInput: {
            // With an inner card open, OK concerns that card alone: the host may refuse through
            // annulla, and the inner card then stays open.
            if (m_nSchedaInterna != 0) {
                bool annulla = false;
                protetto(annulla,
                         [&] { host().SchedaInternaConferma(m_aDati, m_SchedaInput, m_nSchedaInterna, annulla); });
                if (!annulla)
                    ApriChiudiSchedaInterna(0);
                return;
            }
            m_lConfermaInCorso = true;
            bloccaPerConferma(true);
            QPointer<tqExplorerBar> vivo(this);
            // Unlocks on every way out of this case, an exception included.
            struct Sblocca
            {
                QPointer<tqExplorerBar> frame;
                ~Sblocca()
                {
                    if (frame) {
                        frame->bloccaPerConferma(false);
                        frame->m_lConfermaInCorso = false;
                    } else {
                        // The frame is gone with its buttons and flag, but the override cursor
                        // belongs to the application and must still be popped.
                        QApplication::restoreOverrideCursor();
                    }
                }
            } sblocca{vivo};
            if (!ChiudiScheda(tqFrame::Chiusura::Salva, false, false) || !vivo)
                return;
            bool continua = !m_lRicerca && InserimentoContinuo();
            if (continua) {
                // Another new record follows at once. When the window
                // refuses it (SchedaAggiungi), the card just saved is not
                // left on screen under a list view: OK goes on as it does
                // after a record that is not new.
                m_Visualizza = tqFrame::Vista::Elenco;
                NuovaScheda();
                if (!vivo)
                    return;
                // The view was set to Elenco just before the call, so SchedaInput here means that
                // NuovaScheda did show a card.
                continua = m_Visualizza == tqFrame::Vista::SchedaInput;
                if (!continua) {
                    m_Visualizza = tqFrame::Vista::SchedaInput;
                    m_lNuovoInserimento = false;
                    InviaModoPagina(QStringLiteral("EditMode%1").arg(int(m_SchedaInput) + 1));
                }
            }
            if (continua)
                return;
            // After a save a lookup closes its window, a list window goes back to its list unless
            // it was opened for a single record, and a window without that way back closes unless
            // ContinuaSuConferma keeps it.
            if (m_lRicerca) {
                scaricaFinestra();
            } else if (m_lElenco && m_nIDSingoloInput == 0) {
                m_lNuovoInserimento = false;
                PassaAElenco(QString());
            } else if (!ContinuaSuConferma) {
                scaricaFinestra();
            }
            return;
        }
        case tqFrame::Vista::Elenco:
            // OK chooses the row when there is no input card to open or the window is a lookup;
            // otherwise it opens the row's record.
            if (m_nSchedeInput == 0 || m_lRicerca) {
                if (!ValidaSelezione(tqFrame::Selezione::Apri))
                    return;
                // Starts as a refusal, so that a user without the right to choose ends in the
                // branch that keeps the window open.
                bool lCancelUnload = true;
                QString cEsegueMenu;
                if (DirittoScelta()) {
                    m_cmdButton[0]->setFocus(Qt::OtherFocusReason);
                    if (m_griglia)
                        m_griglia->setEnabled(false);
                    lCancelUnload = false;
                    protetto(lCancelUnload, [&] { host().ElencoSeleziona(lCancelUnload, cEsegueMenu); });
                }
                if (lCancelUnload) {
                    if (m_griglia)
                        m_griglia->setEnabled(true);
                    m_cEsegueMenu.clear();
                    return;
                }
                m_cEsegueMenu = cEsegueMenu;
                // Ricerca reads this id after the window closes: nonzero means that a row was
                // chosen.
                if (const auto id = m_modello->IdCorrente())
                    m_IDRecord = *id;
                scaricaFinestra();
            } else {
                ApriRecordCorrente(0);
            }
            return;
        case tqFrame::Vista::SchedaStampa: {
            if (rifiutoAppenaDetto())
                return;
            bool cancel = false;
            DatiValidate(cancel, tqFrame::TuttaLaScheda, false);
            if (cancel)
                return;
            EseguiStampa();
            // Checked again because the host's print code may already have changed the view.
            if (m_Visualizza == tqFrame::Vista::SchedaStampa)
                VisualizzaSchedaStampa(2);
            return;
        }
        default:
            return;
        }
    });
}

void tqExplorerBar::azioneChiudi()
{
    if (m_lConfermaInCorso)
        return;
    tqSistema::SenzaEccezioni([this] {
        switch (m_Visualizza) {
        case tqFrame::Vista::SchedaInput:
            if (m_nSchedaInterna != 0) {
                // The host is only told here; it has no flag to refuse with, so the inner card
                // closes in any case.
                protetto([&] { host().SchedaInternaAnnulla(m_aDati, m_SchedaInput, false); });
                ApriChiudiSchedaInterna(0);
                return;
            }
            if (!ChiudiScheda(tqFrame::Chiusura::Chiedi, false, false))
                return;
            if (m_lElenco && m_nIDSingoloInput == 0)
                PassaAElenco(QString());
            else
                scaricaFinestra();
            return;
        case tqFrame::Vista::SchedaStampa:
            VisualizzaSchedaStampa(2);
            return;
        default:
            // The list (in a lookup: no choice), or a window that has not started.
            m_IDRecord = 0;
            // The zero id tells a waiting Ricerca that nothing was chosen, so the caller's key
            // field keeps its text.
            scaricaFinestra();
            return;
        }
    });
}

void tqExplorerBar::azioneGuida()
{
    if (m_lConfermaInCorso)
        return;
    tqSistema::SenzaEccezioni([this] { tqAmbiente::Corrente()->MostraGuida(m_paginaGuida); });
}

void tqExplorerBar::EseguiStampa()
{
    tqAmbienteFrame *ambiente = tqAmbiente::Corrente();
    // The flag is global, so the message appears once for all frames together, and the printer is
    // not looked for again afterwards.
    if (!g_stampanteMancanteDetta && !ambiente->StampantePresente()) {
        // Without a printer the host still prints to the preview or to a PDF
        // file: the user is told once, not at every print.
        g_stampanteMancanteDetta = true;
        tqSistema::Messaggio(QStringLiteral("Nessuna stampante installata: non è possibile stampare su carta.\n"
                                            "Restano disponibili l'anteprima di stampa e il file PDF."),
                             tqSistema::vbInformation, QStringLiteral("Stampa"));
    }
    // The buttons' own flags are kept so that one disabled before the print is still disabled
    // after it.
    const bool ok = abilitatoProprio(m_cmdButton[0]);
    const bool annulla = abilitatoProprio(m_cmdButton[1]);
    m_picHelp->setEnabled(false);
    m_cmdButton[0]->setEnabled(false);
    m_cmdButton[1]->setEnabled(false);
    impostaImmagini(false);
    QPointer<tqExplorerBar> vivo(this);
    struct Ripristina
    {
        QPointer<tqExplorerBar> frame;
        bool ok, annulla;
        ~Ripristina()
        {
            if (!frame)
                return;
            frame->m_picHelp->setEnabled(true);
            frame->m_cmdButton[0]->setEnabled(ok);
            frame->m_cmdButton[1]->setEnabled(annulla);
            frame->impostaImmagini(annulla);
        }
    } ripristina{vivo, ok, annulla};
    // Declared after ripristina and so destroyed before it: the pointer is restored first, then
    // the buttons, even when the host throws.
    CursoreOccupato occupato;
    protetto([&] { host().Stampa(m_SchedaStampa); });
}
