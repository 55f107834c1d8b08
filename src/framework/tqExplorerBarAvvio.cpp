#include "framework/tqExplorerBar.h"
#include "framework/tqExplorerBarInterno.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqSistema.h"
#include "framework/CaricamentoPagina.h"
#include "framework/DirittiFrame.h"
#include "framework/ElencoFrame.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/TQInternalButton.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqMinimize.h"
#include "framework/tqModelloElenco.h"

#include <QPushButton>
#include <QTableView>

using namespace tqExplorerBarInterno;

// ---- Page loading and start-up -----------------------------------------------

void tqExplorerBar::caricaPagina()
{
    if (!m_finestra || m_scaricata)
        return;
    try {
        const QString nomeFinestra = m_finestra->objectName().isEmpty()
                                         ? QString::fromLatin1(m_finestra->metaObject()->className())
                                         : m_finestra->objectName();
        m_paginaGuida = nomeFinestra;
        m_paginaGuida.remove(QStringLiteral("frm"));
        m_paginaGuida += QStringLiteral(".HTM");
        CaricamentoPagina::Esito letta = CaricamentoPagina::Carica(NomePagina(nomeFinestra));
        if (!letta.pagina) {
            // No start-up will come: the window is usable enough to be closed.
            m_avvioFallito = true;
            fineAttesa();
            if (m_finestra)
                m_finestra->setEnabled(true);
            tqSistema::Messaggio(letta.errore, tqSistema::vbCritical);
            return;
        }
        m_percorsoPagina = letta.percorso;
        m_barHelp->MostraPagina(std::move(letta.pagina));
        DisponiControlli();
        // The page has loaded: a window about to close for a menu command does not start.
        if (!m_cEsegueMenu.isEmpty()) {
            m_avvioFallito = true;
            fineAttesa();
            return;
        }
        AllineaMenuLaterale();
        if (!Inizializzato())
            InizializzaBarra();
    } catch (const std::exception &e) {
        m_avvioFallito = !Inizializzato();
        fineAttesa();
        if (m_finestra)
            m_finestra->setEnabled(true);
        tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbCritical);
    }
}

void tqExplorerBar::InizializzaBarra()
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    m_lPannelloAccesso = false;
    QStringList erroriPagina;
    if (pagina) {
        erroriPagina = leggiSchedeInput(*pagina);
        leggiSchedeStampa(*pagina);
        leggiGuida(*pagina);
        leggiMacroEVariabili(*pagina);
        preparaQueryElenco(*pagina);
    } else {
        m_nSchedeInput = 0;
    }
    if (!erroriPagina.isEmpty())
        segnalaErrorePagina(erroriPagina.join(QLatin1Char('\n')));
    collegaDatiFinestra();
    impostaDirittiComando();

    // The restore hand-over of the minimised-windows bar, when it is this window's.
    const tqMinimize::Ripristino ripristino =
        tqMinimize::PrendiRipristino(m_finestra ? m_finestra->objectName() : QString());
    if (!m_lElenco) {
        ApriRecordCorrente(ripristino.Posizione);
    } else {
        leggiChiaviRicerca(pagina);
        apriElenco(pagina);
        mostraPrimaVista(ripristino);
        avviaRicercaRichiesta(pagina);
        ripristinaDaIcona(pagina, ripristino);
    }
    // The busy pointer that the window's Load showed ends here.
    fineAttesa();
}

QStringList tqExplorerBar::leggiSchedeInput(const PaginaMenu &pagina)
{
    // Input cards, their captions and inner buttons.
    QStringList erroriPagina;
    m_nSchedeInput = quint8(qBound(0, numeroIniziale(pagina.Testo(QStringLiteral("TotaleSchedeInput"))), 254));
    int pulsanti = 0;
    if (m_nSchedeInput > 0) {
        m_aPulsantiSchede.assign(m_nSchedeInput, PulsantiScheda{});
        m_tagOK = pagina.Testo(QStringLiteral("ComandoSchedeInput"));
        for (int n = 1; n <= m_nSchedeInput; ++n) {
            QWidget *scheda = corInput(n - 1);
            if (!scheda)
                erroriPagina << QStringLiteral("la finestra non ha la scheda corInput%1").arg(n - 1);
            impostaDidascalia(scheda, pagina.Testo(QStringLiteral("TitoloSchedaInput%1").arg(n)));
            const QString p = pagina.Testo(QStringLiteral("PulsantiSchedaInput%1").arg(n));
            m_aPulsantiSchede[size_t(n - 1)].numero = numeroIniziale(p);
            m_aPulsantiSchede[size_t(n - 1)].schedaInterna = p.endsWith(QLatin1Char('*'));
            pulsanti += m_aPulsantiSchede[size_t(n - 1)].numero;
        }
    } else {
        m_aPulsantiSchede.clear();
    }
    if (pulsanti > 0 && m_finestra) {
        m_cmdGrid = new TQInternalButton(m_finestra);
        m_cmdGrid->hide();
        connect(m_cmdGrid, &TQInternalButton::Click, this, &tqExplorerBar::cmdGrid_Click);
    }
    return erroriPagina;
}

void tqExplorerBar::leggiSchedeStampa(const PaginaMenu &pagina)
{
    // Print cards (a missing frame is skipped).
    m_nSchedeStampa = quint8(qBound(0, numeroIniziale(pagina.Testo(QStringLiteral("TotaleSchedeStampa"))), 254));
    for (int n = 1; n <= m_nSchedeStampa; ++n)
        impostaDidascalia(corStampa(n - 1), pagina.Testo(QStringLiteral("TitoloSchedaStampa%1").arg(n)));
}

void tqExplorerBar::leggiGuida(const PaginaMenu &pagina)
{
    m_idGuida = pagina.Testo(QStringLiteral("IDHelp")).toInt();
    if (m_finestra)
        m_finestra->setProperty("IDHelp", m_idGuida);
}

void tqExplorerBar::leggiMacroEVariabili(const PaginaMenu &pagina)
{
    const int nMacro = numeroIniziale(pagina.Testo(QStringLiteral("TotaleMacro")));
    for (int n = 1; n <= nMacro; ++n)
        m_macro << pagina.Testo(QStringLiteral("Macro%1").arg(n));
    const int nVariabili = numeroIniziale(pagina.Testo(QStringLiteral("TotaleVariabili")));
    for (int n = 1; n <= nVariabili; ++n)
        m_variabili << pagina.Testo(QStringLiteral("Variabile%1").arg(n));
    if (!m_macro.isEmpty() || !m_variabili.isEmpty())
        SostituisciMacroPagina();
}

void tqExplorerBar::preparaQueryElenco(const PaginaMenu &pagina)
{
    // The list query with the session values of now.
    const QString cSqlFrom = pagina.Testo(QStringLiteral("SqlFrom"));
    m_elenco->ImpostaQuery(pagina.Testo(QStringLiteral("SqlSelect")), cSqlFrom,
                           pagina.Testo(QStringLiteral("SqlWhere")));
    m_lElenco = !cSqlFrom.isEmpty();
    if (m_lElenco)
        (void)m_elenco->PreparaQuery();
}

void tqExplorerBar::collegaDatiFinestra()
{
    // The host names its database and its descriptors, then binds them.
    QString cDatabase;
    quint8 nInput = 0;
    host().InizializzaForm(cDatabase, nInput);
    m_cDatabase = cDatabase;
    if (nInput > 0)
        m_aDati.Crea(nInput);
    host().InizializzaInput(m_aDati);
    collegaControlliAllUscita();
}

void tqExplorerBar::impostaDirittiComando()
{
    // Rights of the command that opened the window. A window opened from
    // another window while user accounts are in use (more windows loaded than
    // the main window and this one) did not come through its own menu
    // command: it takes the rights of its own command key (the window's name
    // without "frm"), as the dispatcher would have given them. When those
    // cannot be told, the rights in force stay.
    tqAmbienteFrame *ambiente = tqAmbiente::Corrente();
    DirittiFrame::Ingressi ingressi;
    ingressi.dirittiInVigore = tqGestioneAccessoMenu::DirittiComando();
    ingressi.accountAttivi = ambiente->AccountAttivi();
    ingressi.finestreCaricate = RegistroFinestreCaricate::Conteggio();
    if (m_finestra && DirittiFrame::ChiedeDirittiPropri(ingressi.accountAttivi, ingressi.finestreCaricate)) {
        QString chiave = m_finestra->objectName();
        chiave.remove(QStringLiteral("frm"));
        ingressi.dirittiPropri = ambiente->DirittiChiave(chiave);
    }
    const DirittiFrame::Diritti diritti = DirittiFrame::Calcola(ingressi);
    m_lDirittoAggiungi = diritti.aggiungi;
    m_lDirittoModifica = diritti.modifica;
    m_lDirittoElimina = diritti.elimina;
    m_lDirittoAbilitato = diritti.abilitato;
    ambiente->ImpostaPannelloAccesso(diritti.testoPannello, diritti.pannelloVisibile);
    m_lPannelloAccesso = diritti.pannelloVisibile;
    if (m_finestra)
        m_finestra->setEnabled(true);
}

void tqExplorerBar::leggiChiaviRicerca(const PaginaMenu *pagina)
{
    // Search keys and header fields.
    const int nChiavi = numeroIniziale(pagina->Testo(QStringLiteral("TotaleChiaviRicerca")));
    QStringList chiavi;
    for (int n = 1; n <= nChiavi; ++n)
        chiavi << pagina->Testo(QStringLiteral("ChiaveRicerca%1").arg(n));
    m_elenco->ImpostaChiaviRicerca(chiavi);
    m_aCampiIntestazione.clear();
    const QString campi = pagina->Testo(QStringLiteral("CampiIntestazione"));
    if (!campi.isEmpty())
        m_aCampiIntestazione = campi.split(QLatin1Char(','));
}

void tqExplorerBar::apriElenco(const PaginaMenu *pagina)
{
    // The window's list, bound to the page's columns and read from the
    // window's database; the window says whether it shows.
    m_griglia = qobject_cast<QTableView *>(controllo(QStringLiteral("dbgElenco")));
    m_elenco->ImpostaGriglia(m_griglia);
    if (!m_cDatabase.isEmpty()) {
        m_cmdButton[0]->setEnabled(abilitato(m_cmdButton[0]) && DirittoScelta());
        m_titoloElenco = pagina->Testo(QStringLiteral("TitoloElenco"));
        if (m_griglia)
            m_griglia->setProperty("Tag", m_titoloElenco);
        m_elenco->ApriConnessione(m_cDatabase);
        ImpostaColonneElenco();
        m_elenco->CollegaGriglia();
        if (m_griglia) {
            // A double click on a row is the OK button.
            connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &indice) {
                if (indice.isValid())
                    azioneOK();
            });
        }
        m_elenco->LeggiElenco();
    }
    bool visibile = true;
    protetto([&] { host().VisualizzaBrowse(visibile); });
    m_grigliaVisibile = visibile;
    if (m_griglia)
        m_griglia->setVisible(visibile);
}

void tqExplorerBar::mostraPrimaVista(const tqMinimize::Ripristino &ripristino)
{
    // First view: the list, or the record (or new record) asked for
    // before the start-up.
    if (m_nIDSingoloInput == 0) {
        if (ripristino.Visualizza != tqFrame::Vista::SchedaStampa)
            PassaAElenco(QString());
    } else if (m_nIDSingoloInput == tqFrame::AttendeAvvio) {
        m_nIDSingoloInput = 0;
    } else {
        const qint32 richiesto = m_nIDSingoloInput;
        ModificaScheda(richiesto, tqFrame::Chiusura::Lascia, false, 0);
        if (m_finestra && !m_finestra->isVisible() && !m_scaricata)
            m_finestra->show();
        if (richiesto == tqFrame::NuovoRecord && !DisabilitaAutoIns)
            m_nIDSingoloInput = 0;
    }
}

void tqExplorerBar::avviaRicercaRichiesta(PaginaMenu *pagina)
{
    // Lookup started by Ricerca: the search text and the search key.
    if (m_lRicerca && pagina) {
        pagina->ImpostaValore(QStringLiteral("txtRicerca"), m_cValoreRicerca);
        pagina->Clicca(QStringLiteral("opz%1").arg(m_nOrdineRicerca));
        // The user chooses in the list: it takes the focus (and the
        // details of its current row show).
        if (m_griglia && m_grigliaVisibile)
            m_griglia->setFocus(Qt::OtherFocusReason);
    }
}

void tqExplorerBar::ripristinaDaIcona(PaginaMenu *pagina, const tqMinimize::Ripristino &ripristino)
{
    // Restore from the minimised-windows bar.
    const qint32 vista = ripristino.Visualizza;
    const quint8 posizione = ripristino.Posizione;
    const qint32 record = ripristino.Record;
    if (record != 0) {
        if (vista == tqFrame::Vista::Elenco && posizione != 0 && pagina)
            pagina->ImpostaSelezionato(QStringLiteral("opz%1").arg(posizione), true);
        PosizionaRecord(record);
    }
    if (vista == tqFrame::Vista::SchedaInput) {
        if (record != 0) {
            if (m_modello->IdCorrente() == record)
                ApriRecordCorrente(posizione);
        } else {
            // A new record was being typed: as the Insert key on the list.
            tastoRilasciato(Qt::Key_Insert, Qt::NoModifier);
        }
    } else if (vista == tqFrame::Vista::SchedaStampa) {
        m_SchedaStampa = posizione;
        VisualizzaSchedaStampa(0);
    }
}
