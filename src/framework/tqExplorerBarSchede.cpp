/*
 * Switches the content area between list, input cards, print cards and inner cards, and clears and
 * loads the fields of a card. Opening a record validates the selection, loads the data through the
 * host and then shows the card; going back to the list resets the card state. These paths share
 * m_Visualizza, m_SchedaInput and m_nSchedaInterna, which must be set before the helpers that lay
 * out the content, address the page or place the focus, since those read them. The rest handles
 * the add, modify and delete buttons of a card and the directives attached to its fields,
 * including the lock on the code of a loaded record.
 */
#include "framework/tqExplorerBar.h"
#include "framework/tqExplorerBarInterno.h"

#include "common/Errore.h"
#include "common/tqSistema.h"
#include "framework/DirettiveCampo.h"
#include "framework/ScorrimentoSchede.h"
#include "framework/TQInternalButton.h"
#include "framework/tqModelloElenco.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace tqExplorerBarInterno;

// ---- Cards ---------------------------------------------------------------------

void tqExplorerBar::aggiornaContenuto()
{
    // What the view shows is visible; the rest of the content area is hidden,
    // so that no hidden control takes the focus.
    for (int i = 0; QWidget *c = corInput(i); ++i)
        c->setVisible(m_Visualizza == tqFrame::Vista::SchedaInput && i == m_SchedaInput);
    // The loop ends at the first index without a frame, so it covers the frames numbered from 0
    // without a gap.
    for (int i = 0; QWidget *c = corStampa(i); ++i)
        c->setVisible(m_Visualizza == tqFrame::Vista::SchedaStampa && i == m_SchedaStampa);
    ScorrimentoSchede::Aggiorna(m_finestra);
    // The grid also counts as the content before any view has been chosen (Vista::Nessuna).
    if (QWidget *g = controllo(QStringLiteral("dbgElenco"))) {
        const bool mostra = m_lElenco && m_grigliaVisibile &&
                            (m_Visualizza == tqFrame::Vista::Elenco || m_Visualizza == tqFrame::Vista::Nessuna);
        // A list hidden while it has the focus would pass it on as Tab does,
        // moving its current cell, and so its current row, on: the focus
        // leaves it first (the card then gives the focus to its own control).
        if (QWidget *fuoco = QApplication::focusWidget();
            !mostra && !g->isHidden() && fuoco && (fuoco == g || g->isAncestorOf(fuoco)))
            fuoco->clearFocus();
        g->setVisible(mostra);
    }
}

// Returns to the list and clears the card state; in a window without a list only the focus and the
// page macros are brought up to date.
void tqExplorerBar::PassaAElenco(const QString &cTitolo)
{
    if (m_lElenco) {
        if (m_Visualizza == tqFrame::Vista::SchedaStampa)
            VisualizzaSchedaStampa(1);
        // With no card current, the next VisualizzaSchedaInput treats its card as a change and
        // prepares it again.
        m_SchedaInput = tqFrame::NessunaScheda;
        // From here the page's Scheda command shows nothing until a record is loaded again.
        m_recordInScheda = false;
        if (m_griglia)
            m_griglia->raise();
        impostaPulsantiOKElenco();
        m_Visualizza = tqFrame::Vista::Elenco;
        // Comes after the view is set and before the page message: InviaModoPagina gives the focus
        // to the grid only if it is already visible.
        aggiornaContenuto();
        InviaModoPagina(QStringLiteral("EditModeOFF"));
        Intestazione(QString());
        protetto([&] { host().SchedaVisualizza(m_aDati, tqFrame::Vista::Elenco, m_SchedaInput); });
        const QString titolo = cTitolo.isEmpty() ? TitoloElencoMostrato() : cTitolo;
        m_etcTitolo->setText(m_MostraTitoliScheda ? titolo : QString());
    }
    ImpostaTabStopScheda();
    SostituisciMacroPagina();
}

QString tqExplorerBar::TitoloElencoMostrato() const
{
    // The page's title; when the page gives none, the one the window keeps on its list.
    if (!m_titoloElenco.isEmpty() || !m_griglia)
        return m_titoloElenco;
    return m_griglia->property("Tag").toString();
}

void tqExplorerBar::impostaPulsantiOKElenco()
{
    m_cmdButton[0]->setText(m_lRicerca ? QStringLiteral("&Seleziona") : m_tagOK);
    // The same condition under which azioneOK chooses a row; in other lists OK is hidden and the
    // row opens by other ways.
    m_cmdButton[0]->setVisible(m_nSchedeInput == 0 || m_lRicerca);
    m_cmdButton[1]->setText(QStringLiteral("&Chiudi"));
}

// Shows an input card without loading anything: the fields must already hold the record or be
// cleared.
void tqExplorerBar::VisualizzaSchedaInput(quint8 nScheda, const QString &cTitolo)
{
    if (m_Visualizza == tqFrame::Vista::SchedaStampa)
        VisualizzaSchedaStampa(1);
    // An index above 9 names a sub-frame and is turned into its card: 23 gives 23 / 10 - 1 = 1.
    if (nScheda == tqFrame::NessunaScheda)
        nScheda = 0;
    else if (nScheda > 9)
        nScheda = quint8(schedaDaIndice(nScheda));
    QWidget *scheda = corInput(nScheda);
    const QString titolo = cTitolo.isEmpty() ? didascalia(scheda) : cTitolo;
    if (nScheda != m_SchedaInput) {
        if (scheda) {
            scheda->setAutoFillBackground(true);
            QPalette bianco = scheda->palette();
            bianco.setColor(QPalette::Window, Qt::white);
            scheda->setPalette(bianco);
        }
        // The inner card starts hidden whenever another card comes up; ApriChiudiSchedaInterna
        // shows it.
        if (QWidget *interna = corScheda(nScheda))
            interna->hide();
        m_SchedaInput = nScheda;
    }
    m_etcTitolo->setText(titolo);
    m_Visualizza = tqFrame::Vista::SchedaInput;
    aggiornaContenuto();
    if (scheda)
        scheda->raise();
    m_cmdButton[0]->setText(m_tagOK);
    m_cmdButton[0]->setVisible(true);
    m_cmdButton[1]->setText(QStringLiteral("&Annulla"));
    PosizionaPulsantiInterni();
    // Cards count from 0 here and from 1 in the page's words: card 0 sends EditMode1.
    InviaModoPagina(QStringLiteral("EditMode%1").arg(int(m_SchedaInput) + 1));
    ImpostaTabStopScheda();
    SostituisciMacroPagina();
    // The host hears of the card last, when it is visible and the focus has been placed, so what
    // the host changes here is not overwritten by the steps above.
    protetto([&] { host().SchedaVisualizza(m_aDati, tqFrame::Vista::SchedaInput, m_SchedaInput); });
}

void tqExplorerBar::AzzeraScheda(QString &cIntestazione)
{
    // Must come first: the loop runs directives only on enabled controls, so a code field still
    // locked from the last record would be skipped.
    bloccaCodiciEsistenti(false);
    for (int k = 0; k < m_aDati.Conteggio(); ++k) {
        cDato &d = m_aDati[k];
        // A control refuses what it cannot show (a check box ""): that step is skipped.
        (void)d.Valore(false);
        (void)d.Valore(QString());
        const QVariantList direttiva = d.Direttiva();
        if (!direttiva.isEmpty() && abilitato(d.ControlloAssociato())) {
            try {
                // Runs on the emptied value, so that whatever the directive derives from the field
                // follows it. An Errore is dropped, and clearing goes on with the next field.
                EseguiDirettiva(direttiva, k);
            } catch (const Errore &) {
            }
        }
    }
    // The host sets its initial values before the flags are cleared, so they do not count as
    // changes made by the user.
    protetto([&] { host().SchedaAzzera(m_aDati, cIntestazione); });
    for (int k = 0; k < m_aDati.Conteggio(); ++k)
        m_aDati[k].Modificato(false);
}

// Loads the record m_IDRecord into the fields and returns the card to show, counted from 0. It
// does not show the card; the caller does that with the result.
quint8 tqExplorerBar::CaricaScheda(quint8 nScheda)
{
    m_cmdButton[1]->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString intestazione = m_lElenco ? m_modello->Intestazione(m_aCampiIntestazione) : QString();
    // The current row decides the record; if it gives no id, m_IDRecord keeps the value it had.
    if (m_lElenco)
        if (const auto id = m_modello->IdCorrente())
            m_IDRecord = *id;
    quint8 n = quint8(nScheda + 1);
    // A failed load must pop the cursor and enable the button again before the error goes on, or
    // the user could not leave.
    try {
        protetto([&] { host().SchedaCarica(m_aDati, m_IDRecord, intestazione, n); });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        m_cmdButton[1]->setEnabled(true);
        throw;
    }
    m_cFaseScheda = QStringLiteral("MODIFICA");
    m_recordInScheda = true;
    // The right to modify can only take OK away here: a button that was already disabled stays so.
    m_cmdButton[0]->setEnabled(abilitato(m_cmdButton[0]) && m_lDirittoModifica);
    m_lDirittoSchedaInterna = m_lDirittoModifica;
    // The host counts cards from 1, so 2 comes back as card 1. Zero is left alone, since
    // subtracting from it would wrap the quint8 to 255.
    if (n != 0)
        --n;
    Intestazione(intestazione);
    // Locked before the loop below, which skips disabled controls: otherwise the record's own code
    // would be checked as one that already exists.
    if (m_IDRecord != 0)
        bloccaCodiciEsistenti(true);
    for (int k = 0; k < m_aDati.Conteggio(); ++k) {
        cDato &d = m_aDati[k];
        QWidget *c = d.ControlloAssociato();
        QWidget *contenitore = c ? c->parentWidget() : nullptr;
        // Fields directly on an input card keep the loaded value and run their directive; those on
        // an inner card are emptied instead. The test looks at the direct parent only, so a field
        // nested deeper gets neither.
        if (nomeScheda(contenitore, QStringLiteral("corInput"), nullptr)) {
            const QVariantList direttiva = d.Direttiva();
            if (abilitato(c) && !direttiva.isEmpty()) {
                try {
                    EseguiDirettiva(direttiva, k);
                } catch (const Errore &) {
                }
            }
        } else if (nomeScheda(contenitore, QStringLiteral("corScheda"), nullptr)) {
            (void)d.Valore(false);
            (void)d.Valore(QString());
        }
        // What was just loaded is the starting point: only later edits count as changes.
        d.Modificato(false);
    }
    QApplication::restoreOverrideCursor();
    m_cmdButton[1]->setEnabled(true);
    return n;
}

// Opens the current row's record, or without a list the one in m_IDRecord. With selezioneValidata
// true the host is not asked to validate the selection here.
void tqExplorerBar::apriRecordCorrente(quint8 nScheda, bool selezioneValidata)
{
    if (m_lElenco) {
        VistaElenco *rs = m_modello->Dati();
        if (!rs || rs->RecordCount() == 0) {
            // An empty list: a new record, when the page offers adding.
            if (paginaHa(QStringLiteral("mnuAggiungi")))
                NuovaScheda();
            return;
        }
        if (rs->Posizione() < 0 || rs->Posizione() >= rs->RecordCount())
            return;
        if (!selezioneValidata && !ValidaSelezione(tqFrame::Selezione::Apri))
            return;
    } else {
        // Without a list the fields are cleared before the load; the heading the host may fill in
        // here is not used.
        QString vuota;
        AzzeraScheda(vuota);
    }
    m_lNuovoInserimento = false;
    // Loading comes before showing because the host may name another card than the one asked for.
    const quint8 scheda = CaricaScheda(nScheda);
    VisualizzaSchedaInput(scheda, QString());
    // VisualizzaSchedaInput has just put the focus in a field; for a record opened from a list it
    // moves on to the Cancel button.
    if (m_lElenco && abilitato(m_cmdButton[1]) && m_finestra && m_finestra->isVisible())
        m_cmdButton[1]->setFocus(Qt::OtherFocusReason);
}

// Asks the host whether the current row may be used for the operation, passing 0 when there is no
// current id; a refusal also puts the page back in its list mode.
bool tqExplorerBar::ValidaSelezione(qint32 Operazione)
{
    bool annulla = false;
    protetto(annulla, [&] { host().SelezioneValidate(m_modello->IdCorrente().value_or(0), annulla, Operazione); });
    if (annulla)
        InviaModoPagina(QStringLiteral("EditModeOFF"));
    return !annulla;
}

// Gives the focus to the grid in the list view, or to one control of the card or open inner card.
void tqExplorerBar::ImpostaTabStopScheda()
{
    if (!m_finestra)
        return;
    if (m_Visualizza == tqFrame::Vista::Elenco) {
        if (m_griglia && m_griglia->isVisibleTo(m_finestra))
            m_griglia->setFocus(Qt::OtherFocusReason);
        return;
    }
    QString base;
    int scheda = -1;
    bool interna = false;
    if (m_Visualizza == tqFrame::Vista::SchedaInput) {
        interna = m_nSchedaInterna != 0;
        base = interna ? QStringLiteral("corScheda") : QStringLiteral("corInput");
        scheda = m_SchedaInput;
    } else if (m_Visualizza == tqFrame::Vista::SchedaStampa) {
        base = QStringLiteral("corStampa");
        scheda = m_SchedaStampa;
    } else {
        return;
    }
    QWidget *scelto = nullptr;
    const auto controlli = m_finestra->findChildren<QWidget *>();
    for (QWidget *w : controlli) {
        // The frame's own children and the inner buttons are no fields of the card.
        if (w == m_cmdGrid || isAncestorOf(w) || w->focusPolicy() == Qt::NoFocus)
            continue;
        int indice = -1;
        if (!nomeScheda(w->parentWidget(), base, &indice))
            continue;
        // Card 1 takes controls from frames 1 and 20 to 29; for an inner card or a print card only
        // the exact index counts.
        const bool dellaScheda = indice == scheda || (!interna && m_Visualizza == tqFrame::Vista::SchedaInput &&
                                                      indice >= 10 * (scheda + 1) && indice <= 10 * (scheda + 1) + 9);
        if (!dellaScheda || !w->isEnabled() || !w->isVisibleTo(m_finestra))
            continue;
        // The first usable control is taken unless a later one is tagged "*"; with several tagged,
        // the last wins.
        if (!scelto || w->property("Tag").toString() == QLatin1String("*"))
            scelto = w;
    }
    if (scelto) {
        // Lives to the end of the block, so the focus events that setFocus raises at once fall
        // while the flag is set.
        const FuocoDalFrame fuoco(m_fuocoDalFrame);
        scelto->setFocus(Qt::OtherFocusReason);
    }
}

void tqExplorerBar::PosizionaPulsantiInterni()
{
    if (!m_cmdGrid)
        return;
    // An index beyond the array, as when no card is shown, counts as 0 and hides the buttons.
    const int c = m_SchedaInput < m_aPulsantiSchede.size() ? m_aPulsantiSchede[m_SchedaInput].numero : 0;
    if (c != 0) {
        QWidget *scheda = corInput(m_SchedaInput);
        if (scheda && m_cmdGrid->parentWidget() != scheda)
            m_cmdGrid->setParent(scheda);
        // With numero 1 only Modify shows, with 2 Add and Delete, with 3 all three.
        m_cmdGrid->tqAggiungiVisible(c > 1);
        m_cmdGrid->tqEliminaVisible(c > 1);
        m_cmdGrid->tqModificaVisible(c != 2);
        if (QWidget *griglia = controllo(QStringLiteral("grdInput%1").arg(m_SchedaInput)); griglia && scheda) {
            const QPoint origine = griglia->mapTo(scheda, QPoint(0, 0));
            // The gap under the grid is 100 twips turned into pixels: at 20 twips per pixel it is
            // 5.
            const int distanza = int(std::lround(100 / twipPerPixelY()));
            m_cmdGrid->move(origine.x() + griglia->width() - m_cmdGrid->width(),
                            origine.y() + griglia->height() + distanza);
        }
        for (int i = 0; i < 3; ++i)
            m_cmdGrid->Pulsante(i)->setFocusPolicy(Qt::NoFocus);
        // Needed even if the buttons were visible before, because setParent hides a widget.
        m_cmdGrid->show();
        m_cmdGrid->raise();
    } else {
        m_cmdGrid->hide();
    }
    m_cmdGrid->tqAggiungiEnabled(m_lDirittoSchedaInterna);
    m_cmdGrid->tqModificaEnabled(m_lDirittoSchedaInterna);
    m_cmdGrid->tqEliminaEnabled(m_lDirittoSchedaInterna);
}

// Takes the fields around an open inner card out of the Tab order, or puts them back. Each changed
// widget carries its former focus policy in a dynamic property, which also marks it as changed.
void tqExplorerBar::tabSchedaInterna(bool escludi)
{
    static const char *const Politica = "tqPoliticaFuocoTab";
    if (!escludi) {
        if (!m_finestra)
            return;
        // Restoring searches the whole window rather than the current card, so it does not depend
        // on which card is shown by now.
        const auto controlli = m_finestra->findChildren<QWidget *>();
        for (QWidget *w : controlli) {
            const QVariant politica = w->property(Politica);
            if (politica.isValid()) {
                w->setFocusPolicy(Qt::FocusPolicy(politica.toInt()));
                // An invalid QVariant removes the property, and the widget no longer counts as
                // changed.
                w->setProperty(Politica, QVariant());
            }
        }
        return;
    }
    // The input card with its sub-frames (those placed outside it as well).
    QList<QWidget *> schede;
    if (QWidget *scheda = corInput(m_SchedaInput))
        schede << scheda;
    // Card 1 has its sub-frames at 20 to 29; those already inside a listed frame are left out, as
    // findChildren reaches them through it.
    for (int k = 0; k < 10; ++k)
        if (QWidget *sotto = corInput(10 * (m_SchedaInput + 1) + k);
            sotto &&
            !std::any_of(schede.cbegin(), schede.cend(), [sotto](QWidget *s) { return s->isAncestorOf(sotto); }))
            schede << sotto;
    QWidget *interna = corScheda(m_SchedaInput);
    for (QWidget *scheda : std::as_const(schede)) {
        const auto controlli = scheda->findChildren<QWidget *>();
        for (QWidget *w : controlli) {
            if (interna && (w == interna || interna->isAncestorOf(w)))
                continue;
            // A widget already marked is skipped: a second pass would save the reduced policy as
            // the original, and Tab would never come back.
            if (w->property(Politica).isValid() || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            w->setProperty(Politica, int(w->focusPolicy()));
            // Only the Tab bit is taken away, so a field that accepts clicks can still get the
            // focus by mouse.
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
        }
    }
}

// Opens the inner card for Aggiungi and Modifica and closes it for 0 and 3, which act alike here;
// it does not consult the host, which callers do first. While the card is open, help, the card's
// buttons and the window's close and minimize images are disabled.
void tqExplorerBar::ApriChiudiSchedaInterna(qint32 nOperazione)
{
    QWidget *interna = corScheda(m_SchedaInput);
    if (nOperazione == tqFrame::SchedaInterna::Aggiungi || nOperazione == tqFrame::SchedaInterna::Modifica) {
        tabSchedaInterna(true);
        m_nSchedaInterna = tqFrame::SchedaInterna::Aperta;
        m_picHelp->setEnabled(false);
        if (m_cmdGrid)
            m_cmdGrid->Enabled(false);
        m_imgChiudi->setEnabled(false);
        m_imgMinimizza->setEnabled(false);
        if (interna) {
            interna->show();
            interna->raise();
            // The inner card needs a cursor of its own, or it would inherit the forbidden one
            // given to the window below.
            interna->setCursor(Qt::ArrowCursor);
        }
        if (m_finestra)
            m_finestra->setCursor(Qt::ForbiddenCursor);
    } else if (nOperazione == 0 || nOperazione == 3) {
        tabSchedaInterna(false);
        m_nSchedaInterna = 0;
        m_picHelp->setEnabled(true);
        if (m_cmdGrid)
            m_cmdGrid->Enabled(true);
        m_imgChiudi->setEnabled(true);
        m_imgMinimizza->setEnabled(true);
        if (interna)
            interna->hide();
        if (m_finestra)
            m_finestra->unsetCursor();
    }
    // The card has the inner card's room while it is open, and gives it back.
    ScorrimentoSchede::Aggiorna(m_finestra);
    // Runs after m_nSchedaInterna has changed, which decides whether the focus goes to the inner
    // card or back to the card.
    ImpostaTabStopScheda();
    if (nOperazione == tqFrame::SchedaInterna::Modifica && m_cmdButton[1]->isEnabled() && m_cmdButton[1]->isVisible())
        m_cmdButton[1]->setFocus(Qt::OtherFocusReason);
}

// Button 0 adds, 1 modifies and 2 deletes, either through the host on an inner card or by keys
// sent to the card's grid.
void tqExplorerBar::cmdGrid_Click(qint32 nButton)
{
    if (nButton < 0 || nButton > 2)
        return;
    tqSistema::SenzaEccezioni([&] {
        const bool conInterna =
            m_SchedaInput < m_aPulsantiSchede.size() && m_aPulsantiSchede[m_SchedaInput].schedaInterna;
        if (conInterna) {
            bool annulla = false;
            if (nButton == 2) {
                // Deleting does not need the inner card open; it is closed only if it was open and
                // the host did not refuse.
                protetto(annulla, [&] { host().SchedaInternaElimina(m_aDati, m_SchedaInput, annulla); });
                if (!annulla && m_nSchedaInterna != 0)
                    ApriChiudiSchedaInterna(3);
                return;
            }
            const qint32 operazione =
                nButton == 0 ? tqFrame::SchedaInterna::Aggiungi : tqFrame::SchedaInterna::Modifica;
            protetto(annulla, [&] { host().SchedaInternaVisualizza(m_aDati, m_SchedaInput, operazione, annulla); });
            ApriChiudiSchedaInterna(operazione);
            if (operazione == tqFrame::SchedaInterna::Aggiungi && annulla) {
                // As Chiudi on the open inner card: the host hears it, the card closes.
                protetto([&] { host().SchedaInternaAnnulla(m_aDati, m_SchedaInput, false); });
                ApriChiudiSchedaInterna(0);
            }
            return;
        }
        // No inner card: the card's line grid does what its keys do.
        QWidget *griglia = controllo(QStringLiteral("grdInput%1").arg(m_SchedaInput));
        if (!griglia)
            return;
        griglia->setFocus(Qt::OtherFocusReason);
        // Button 0 sends Insert, 1 Return and 2 Delete, so the grid's own key handling does the
        // work.
        const int tasto = nButton == 0 ? Qt::Key_Insert : nButton == 1 ? Qt::Key_Return : Qt::Key_Delete;
        QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::NoModifier);
        QKeyEvent rilasciato(QEvent::KeyRelease, tasto, Qt::NoModifier);
        QCoreApplication::sendEvent(griglia, &premuto);
        QCoreApplication::sendEvent(griglia, &rilasciato);
    });
}

qint32 tqExplorerBar::EseguiDirettiva(const QVariantList &direttiva, int k)
{
    // The directive runner decodes or checks the field's value against its
    // table; "CodiceEsistente" answered Yes opens that record instead of the
    // card being typed. While that record loads, the code is not checked
    // again: a load started from the directive never starts another.
    if (m_aperturaDaCodiceEsistente && eCodiceEsistente(direttiva))
        return DirettiveCampo::Passa;
    DirettiveCampo::ContestoFrame contesto;
    contesto.titolo = m_finestra ? m_finestra->windowTitle() : QString();
    QPointer<tqExplorerBar> vivo(this);
    // Captures a guarded pointer instead of this, because reading the list again or loading the
    // record may destroy the frame.
    contesto.apriRecord = [vivo](qint32 id) {
        if (!vivo || vivo->m_aperturaDaCodiceEsistente)
            return;
        // A record that another PC stored after the list was read is not in
        // it yet: the list is read again. One that the list does not show
        // (its filter) cannot be opened here: the card stays as typed.
        if (vivo->m_lElenco && vivo->m_modello && vivo->m_modello->RigaDaId(id) < 0) {
            vivo->requeryInVigore();
            // Both pointers are tested again, since the requery may have changed or ended what was
            // checked before it.
            if (!vivo || !vivo->m_modello || vivo->m_modello->RigaDaId(id) < 0)
                return;
        }
        // Held for the whole load and lowered on an exception too: left set, it would turn off the
        // existing-code check for good.
        vivo->m_aperturaDaCodiceEsistente = true;
        try {
            vivo->ModificaScheda(id, 1, false, 0);
        } catch (...) {
            if (vivo)
                vivo->m_aperturaDaCodiceEsistente = false;
            throw;
        }
        if (vivo)
            vivo->m_aperturaDaCodiceEsistente = false;
    };
    return DirettiveCampo::EseguiDirettiva(direttiva, m_aDati[k], contesto);
}

bool tqExplorerBar::eCodiceEsistente(const QVariantList &direttiva)
{
    return DirettiveCampo::Leggi(direttiva).tipo == DirettiveCampo::Direttiva::Tipo::CodiceEsistente;
}

void tqExplorerBar::bloccaCodiciEsistenti(bool blocca)
{
    // The code of a loaded record is not typed again: a field checked with
    // "CodiceEsistente" is disabled by the frame while a record is loaded and
    // enabled again for a new record (a field its window disabled stays so).
    if (!blocca) {
        // Only fields this method disabled are in the list, and those destroyed meanwhile have
        // become null.
        for (const QPointer<QWidget> &c : std::as_const(m_codiciBloccati))
            if (c)
                c->setEnabled(true);
        m_codiciBloccati.clear();
        return;
    }
    for (int k = 0; k < m_aDati.Conteggio(); ++k) {
        QWidget *c = m_aDati[k].ControlloAssociato();
        // A field that is already disabled is not added, so locking twice does not list it twice.
        if (c && abilitato(c) && eCodiceEsistente(m_aDati[k].Direttiva())) {
            c->setEnabled(false);
            m_codiciBloccati << c;
        }
    }
}
