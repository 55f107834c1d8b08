#include "framework/tqExplorerBar.h"
#include "framework/tqExplorerBarInterno.h"

#include "common/tqSistema.h"
#include "framework/GrigliaRighe.h"
#include "framework/PaginaMenu.h"
#include "framework/TQInternalButton.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

using namespace tqExplorerBarInterno;

namespace {

// A key from a card's line grid that something edits in place: the
// GrigliaRighe "grdInput<n>" with its editing object (cDataGrid) or a control
// inside it, or one of its cell boxes "grdInput<n>TextBox<col>" (they lie
// beside the grid). Such a grid acts on its own Ins and Del; a grid that only
// shows a list leaves them to the strip, as a plain list does.
bool dallaGrigliaRighe(const QWidget *w)
{
    static const QRegularExpression griglia(QStringLiteral("^grdInput\\d+$"));
    static const QRegularExpression casella(QStringLiteral("^(grdInput\\d+)TextBox\\d+$"));
    if (!w)
        return false;
    if (const QRegularExpressionMatch m = casella.match(w->objectName()); m.hasMatch())
        return w->window()->findChild<GrigliaRighe *>(m.captured(1)) != nullptr;
    for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (const auto *g = qobject_cast<const GrigliaRighe *>(p); g && griglia.match(p->objectName()).hasMatch())
            return g->Ascoltatore() != nullptr;
    return false;
}

} // namespace

// ---- Keys ------------------------------------------------------------------------------

bool tqExplorerBar::eventoTastiera(QObject *ricevente, QEvent *evento)
{
    if (!m_finestra || m_scaricata)
        return false;
    auto *w = qobject_cast<QWidget *>(ricevente);
    if (!w || w->window() != m_finestra)
        return false;
    // A key that the control leaves goes on to its containers: the frame
    // hears it once, at its first control.
    if (evento == m_ultimoEventoTastiera && evento->type() == m_ultimoTipoTastiera && m_ultimoRicevente) {
        auto *primo = qobject_cast<QWidget *>(m_ultimoRicevente.data());
        if (primo && primo != w && w->isAncestorOf(primo))
            return false;
    }
    m_ultimoEventoTastiera = evento;
    m_ultimoTipoTastiera = evento->type();
    m_ultimoRicevente = ricevente;
    auto *tasto = static_cast<QKeyEvent *>(evento);
    // The side menu's keys are the page's, but Esc: it closes from anywhere in the window.
    if ((w == m_barHelp || m_barHelp->isAncestorOf(w)) && tasto->key() != Qt::Key_Escape)
        return false;
    bool inghiottito = false;
    tqSistema::SenzaEccezioni([&] {
        if (evento->type() == QEvent::KeyPress) {
            // Home and End in the list: first and last row, then on to the grid.
            if (m_griglia && (w == m_griglia || m_griglia->isAncestorOf(w)) &&
                (tasto->key() == Qt::Key_Home || tasto->key() == Qt::Key_End)) {
                if (VistaElenco *rs = m_modello->Dati(); rs && rs->RecordCount() > 0) {
                    if (tasto->key() == Qt::Key_Home)
                        rs->MoveFirst();
                    else
                        rs->MoveLast();
                    sincronizzaGriglia();
                }
                return;
            }
            inghiottito = tastoPremuto(tasto);
        } else if (!tasto->isAutoRepeat()) {
            const bool insCanc = tasto->key() == Qt::Key_Insert || tasto->key() == Qt::Key_Delete;
            inghiottito = tastoRilasciato(tasto->key(), tasto->modifiers(), insCanc && dallaGrigliaRighe(w));
        }
    });
    return inghiottito;
}

bool tqExplorerBar::tastoPremuto(QKeyEvent *tasto)
{
    switch (tasto->key()) {
    case Qt::Key_Escape:
        // Esc while a grid cell is edited is the grid's: once.
        if (DisabilitaTastoESC) {
            DisabilitaTastoESC = false;
            return false;
        }
        if (Enabled() || m_nSchedaInterna != 0) {
            azioneChiudi();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_Visualizza == tqFrame::Vista::Elenco) {
            azioneOK();
            return true;
        }
        return false;
    case Qt::Key_F1:
        azioneGuida();
        return true;
    case Qt::Key_F8:
    case Qt::Key_F10:
        // Acted on when released.
        return true;
    default:
        return false;
    }
}

bool tqExplorerBar::tastoRilasciato(int nTasto, Qt::KeyboardModifiers modificatori, bool dallaGriglia)
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    const bool ctrl = modificatori.testFlag(Qt::ControlModifier);
    const auto stripPronta = [this](bool aggiungi) {
        if (m_Visualizza != tqFrame::Vista::SchedaInput || !m_cmdGrid || !m_finestra || m_cmdGrid->isHidden())
            return false;
        if (aggiungi ? !(m_cmdGrid->tqAggiungiVisible() && m_cmdGrid->tqAggiungiEnabled())
                     : !(m_cmdGrid->tqEliminaVisible() && m_cmdGrid->tqEliminaEnabled()))
            return false;
        QWidget *interna = corScheda(m_SchedaInput);
        return !interna || interna->isHidden();
    };
    switch (nTasto) {
    case Qt::Key_Insert: {
        bool gestito = false;
        if (m_Visualizza == tqFrame::Vista::Elenco && m_nSchedeInput > 0 && paginaHa(QStringLiteral("mnuAggiungi"))) {
            pagina->ImpostaTitolo(QStringLiteral("Aggiungi"));
            gestito = true;
            NuovaScheda();
        }
        // A key of the card's line grid was the grid's own (it inserted or deleted
        // its row): the strip does not act on it again.
        if (!dallaGriglia && stripPronta(true)) {
            gestito = true;
            cmdGrid_Click(0);
        }
        return gestito;
    }
    case Qt::Key_Delete: {
        bool gestito = false;
        if (m_Visualizza == tqFrame::Vista::Elenco && m_nSchedeInput > 0 && paginaHa(QStringLiteral("mnuElimina"))) {
            pagina->ImpostaTitolo(QStringLiteral("Elimina"));
            gestito = true;
            EliminaRecord();
        }
        if (!dallaGriglia && stripPronta(false)) {
            gestito = true;
            cmdGrid_Click(2);
        }
        return gestito;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (!Enabled() || m_Visualizza != tqFrame::Vista::SchedaInput || m_nSchedaInterna != 0)
            return false;
        const bool avanti = nTasto == Qt::Key_PageDown;
        if (ctrl) {
            if (m_lElenco)
                spostaRecord(avanti);
        } else if (avanti) {
            if (m_SchedaInput + 1 < m_nSchedeInput && abilitatoProprio(corInput(m_SchedaInput + 1)))
                VisualizzaSchedaInput(quint8(m_SchedaInput + 1), QString());
        } else if (m_SchedaInput > 0 && m_SchedaInput != tqFrame::NessunaScheda &&
                   abilitatoProprio(corInput(m_SchedaInput - 1))) {
            VisualizzaSchedaInput(quint8(m_SchedaInput - 1), QString());
        }
        return true;
    }
    case Qt::Key_F10:
        if (m_Visualizza == tqFrame::Vista::SchedaInput && abilitatoProprio(m_cmdButton[0]) &&
            (m_nSchedaInterna != 0 || Enabled()))
            azioneOK();
        return true;
    case Qt::Key_F8:
        if ((m_Visualizza == tqFrame::Vista::Elenco || m_Visualizza == tqFrame::Vista::SchedaInput) && pagina)
            pagina->ImpostaTitolo(QStringLiteral("#CMD:Stampa1"));
        else if (m_Visualizza == tqFrame::Vista::SchedaStampa)
            azioneOK();
        return true;
    default:
        return false;
    }
}
