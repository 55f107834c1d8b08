#include "framework/tqExplorerBar.h"
#include "framework/tqExplorerBarInterno.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/tqComandi.h"
#include "common/tqSistema.h"
#include "framework/ElencoFrame.h"
#include "framework/FinestraRecord.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqMinimize.h"
#include "framework/tqModelloElenco.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace tqExplorerBarInterno;

// ---- Host calls and leave checks --------------------------------------------------------

bool tqExplorerBar::protetto(const std::function<void()> &chiamata)
{
    return FinestraRecord::Protetto(m_finestra, chiamata);
}

void tqExplorerBar::protetto(bool &Annulla, const std::function<void()> &chiamata)
{
    if (!protetto(chiamata))
        Annulla = true;
}

void tqExplorerBar::collegaControlliAllUscita()
{
    for (int n = 0; n < m_aDati.Conteggio(); ++n) {
        cDato &d = m_aDati[n];
        QWidget *controllo = d.ControlloAssociato();
        if (!d.ControllaAllUscita() || !controllo)
            continue;
        const auto dato = quint8(n);
        // A line edit is left (or confirmed with Enter) on its
        // editingFinished; other controls on their focus out, seen by the
        // frame's event filter.
        if (auto *testo = qobject_cast<QLineEdit *>(controllo))
            connect(testo, &QLineEdit::editingFinished, this, [this, dato, testo] {
                if (lasciatoPerAltroCampo(testo))
                    ValidaAllUscita(dato);
            });
    }
}

bool tqExplorerBar::lasciatoPerAltroCampo(const QWidget *campo) const
{
    // The user moves on to another control of the window (or stays, with
    // Enter): not into the frame (OK, Annulla, the side menu), to another
    // window (a lookup list, a message, a window of another program) or out
    // of the program, and not while the frame itself moves the focus (a
    // check showing the refused field, a card shown, OK at work).
    if (!campo || !m_finestra || m_fuocoDalFrame || m_lConfermaInCorso)
        return false;
    const QWidget *attiva = QApplication::activeWindow();
    if (!attiva || attiva != campo->window())
        return false;
    const QWidget *nuovo = QApplication::focusWidget();
    if (!nuovo)
        return true;
    if (nuovo->window() != campo->window() || (nuovo != m_finestra && !m_finestra->isAncestorOf(nuovo)))
        return false;
    return nuovo != this && !isAncestorOf(nuovo);
}

void tqExplorerBar::ValidaAllUscita(quint8 n)
{
    if (m_validazioneUscita || !Inizializzato() || m_scaricata || !m_host || n >= m_aDati.Conteggio())
        return;
    QWidget *campo = m_aDati[n].ControlloAssociato();
    if (!campo || !campo->isVisible() || !campo->isEnabled() || !m_finestra || !m_finestra->isVisible())
        return;
    m_validazioneUscita = true;
    bool cancel = false;
    DatiValidate(cancel, n);
    m_validazioneUscita = false;
    if (cancel)
        m_rifiutiDetti.insert(n, m_aDati[n].Valore().toString().trimmed());
    else
        m_rifiutiDetti.remove(n);
}

bool tqExplorerBar::rifiutoAppenaDetto()
{
    for (int n = 0; n < m_aDati.Conteggio(); ++n) {
        QWidget *campo = m_aDati[n].ControlloAssociato();
        if (!campo || !campo->isVisible() || !RifiutoDetto(quint8(n)))
            continue;
        m_rifiutiDetti.remove(quint8(n));
        mostraCampo(campo);
        return true;
    }
    return false;
}

bool tqExplorerBar::RifiutoDetto(quint8 n) const
{
    if (n >= m_aDati.Conteggio() || !m_rifiutiDetti.contains(n))
        return false;
    return m_rifiutiDetti.value(n) == const_cast<DatiScheda &>(m_aDati)[n].Valore().toString().trimmed();
}

// ---- Window hooks ---------------------------------------------------------------------

void tqExplorerBar::caricamentoFinestra()
{
    // Load: the window joins the loaded ones; the window loaded before it
    // waits, disabled, until this one unloads; this one waits for its
    // start-up, with the busy pointer.
    RegistroFinestreCaricate::Carica(m_finestra);
    if (RegistroFinestreCaricate::Conteggio() > 1) {
        QWidget *precedente = RegistroFinestreCaricate::Precedente(m_finestra);
        if (precedente && precedente != m_finestra) {
            m_finestraPrecedente = precedente;
            precedente->setEnabled(false);
        }
    }
    m_finestra->setEnabled(false);
    if (!m_attesaAvvio) {
        m_attesaAvvio = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void tqExplorerBar::fineAttesa()
{
    if (m_attesaAvvio) {
        m_attesaAvvio = false;
        QApplication::restoreOverrideCursor();
    }
}

bool tqExplorerBar::richiestaChiusura(bool lUtente)
{
    // QueryUnload: a lookup only hides (Ricerca unloads it afterwards).
    if (m_lRicerca) {
        m_finestra->hide();
        return false;
    }
    // The user's close box does nothing while OK is disabled.
    if (lUtente && !abilitatoProprio(m_cmdButton[0]))
        return false;
    // The frame's own unloading closes; otherwise an input card is left asking.
    if (m_chiusuraDaCodice || m_Visualizza != tqFrame::Vista::SchedaInput)
        return true;
    return ChiudiScheda(tqFrame::Chiusura::Chiedi, false, false);
}

void tqExplorerBar::scaricamentoFinestra()
{
    // Unload.
    m_scaricata = true;
    fineAttesa();
    if (m_lPannelloAccesso)
        tqAmbiente::Corrente()->NascondiPannelloAccesso();
    if (m_lElenco)
        m_elenco->Chiudi();
    m_nIDSingoloInput = 0;
    m_griglia = nullptr;
    m_elenco->ImpostaGriglia(nullptr);
    for (int k = 0; k < m_aDati.Conteggio(); ++k) {
        m_aDati[k].DatiCollegati({});
        m_aDati[k].DatiRiferiti({});
        m_aDati.Svuota(k);
    }
    RegistroFinestreCaricate::Scarica(m_finestra);
    // The window loaded before this one is usable again (also when a menu
    // command follows: the window it opens takes its turn as it loads).
    if (m_finestraPrecedente)
        m_finestraPrecedente->setEnabled(true);
    m_finestraPrecedente = nullptr;
    if (!m_cEsegueMenu.isEmpty()) {
        ImpostaComandoMenuInCorso(true);
        g_finestraComandoMenu = m_finestra;
        QString chiave = m_cEsegueMenu;
        quint8 indice = 0;
        const qsizetype trattino = chiave.indexOf(QLatin1Char('_'));
        if (trattino >= 0) {
            indice = quint8(qMin(255, numeroIniziale(chiave.mid(trattino + 1))));
            chiave = chiave.left(trattino);
        }
        m_cEsegueMenu.clear();
        // The command runs once the window has gone.
        QTimer::singleShot(0, qApp, [chiave, indice] {
            try {
                tqComandi::EseguiComando(chiave, indice);
            } catch (const std::exception &e) {
                tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbCritical);
            }
        });
    }
}

void tqExplorerBar::scaricaFinestra()
{
    if (!m_finestra)
        return;
    if (m_scaricata && !m_lRicerca)
        return;
    const bool prima = m_chiusuraDaCodice;
    m_chiusuraDaCodice = true;
    QPointer<tqExplorerBar> vivo(this);
    m_finestra->close();
    if (vivo)
        m_chiusuraDaCodice = prima;
}

// ---- Minimising -------------------------------------------------------------------------

bool tqExplorerBar::principaleRidotta() const
{
    // The whole program is minimised: its windows go with the main window.
    const QWidget *principale = RegistroFinestreCaricate::Principale();
    return principale && principale != m_finestra && principale->isMinimized();
}

void tqExplorerBar::riduzioneDalSistema()
{
    if (!m_finestra || m_scaricata || !m_finestra->isMinimized() || principaleRidotta())
        return;
    // Where the minimise image may act, the window goes to a tile; otherwise
    // (a modal window, a lookup, a window waiting for another, an open inner
    // card) or when the card cannot be saved it comes back as it was.
    if (!m_imgMinimizza->isHidden() && m_imgMinimizza->isEnabled())
        tqSistema::SenzaEccezioni([this] { RiduciAIcona(); });
    if (m_finestra && !m_scaricata && m_finestra->isMinimized())
        m_finestra->showNormal();
}

void tqExplorerBar::RiduciAIcona()
{
    if (!m_finestra || m_scaricata)
        return;
    QString titolo = m_finestra->windowTitle();
    const QString nome = m_finestra->objectName();
    QStringList datiGlobali;
    protetto([&] { host().FormRiduciAIcona(datiGlobali, titolo); });
    const qint32 vista = m_Visualizza;
    if (vista == tqFrame::Vista::SchedaInput) {
        // The card is saved without a question; a card that must stay keeps the window.
        if (m_nSchedaInterna != 0)
            ApriChiudiSchedaInterna(0);
        if (!ChiudiScheda(tqFrame::Chiusura::Salva, false, false))
            return;
    }
    int chiavi = 0;
    int opzione = 0;
    if (const PaginaMenu *pagina = m_barHelp->Pagina()) {
        chiavi = numeroIniziale(pagina->Testo(QStringLiteral("TotaleChiaviRicerca")));
        for (int n = 1; n <= chiavi && opzione == 0; ++n)
            if (pagina->Selezionato(QStringLiteral("opz%1").arg(n)))
                opzione = n;
    }
    const tqMinimize::Riduzione r =
        tqMinimize::CalcolaRiduzione(vista, titolo, m_barTitle->text(), m_SchedaInput, m_SchedaStampa, m_IDRecord,
                                     chiavi, opzione, m_lElenco ? m_modello->IdCorrente().value_or(0) : 0);
    m_riduzioneInCorso = true;
    m_finestra->showMinimized();
    m_riduzioneInCorso = false;
    scaricaFinestra();
    if (!m_scaricata) {
        // The window refused to go: it stays in sight.
        if (m_finestra)
            m_finestra->showNormal();
        return;
    }
    tqMinimize::CreaIconaForm(nome, r.Titolo, vista, r.Posizione, r.Record, datiGlobali);
}
