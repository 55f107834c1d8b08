#include "framework/tqExplorerBar.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/tqSistema.h"
#include "framework/MacroPagina.h"
#include "framework/PaginaMenu.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"

#include <QTableView>

// ---- Page messages and commands ----------------------------------------------

void tqExplorerBar::InviaModoPagina(const QString &cMessaggio)
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    if (!pagina)
        return;
    pagina->RiceviMessaggio(cMessaggio);
    AllineaMenuLaterale();
    // While the user chooses a search key or types a search, the focus stays in the page.
    if (m_Visualizza == tqFrame::Vista::Elenco && m_griglia && m_griglia->isVisible() &&
        !pagina->Titolo().startsWith(QLatin1String("#CMD:Ordine")) &&
        !pagina->Titolo().startsWith(QLatin1String("#CMD:Ricerca")))
        m_griglia->setFocus(Qt::OtherFocusReason);
}

void tqExplorerBar::fineCampoRicerca()
{
    ApriSezione(QStringLiteral("Dettagli"));
    m_campoRicercaAttivo = false;
    protetto([&] { host().CampoRicercaLostFocus(); });
}

void tqExplorerBar::SostituisciMacroPagina()
{
    if (!m_barHelp->Pagina())
        return;
    // Nothing goes to the page while the user works in its search box. An
    // order chosen with a click on its option leaves the focus elsewhere: no
    // blur of the search box will come to end the hold, and none is needed.
    if (m_campoRicercaAttivo) {
        const QWidget *ricerca = m_barHelp->Controllo(QStringLiteral("txtRicerca"));
        if (ricerca && ricerca->hasFocus())
            return;
    }
    if (m_macro.isEmpty() && m_variabili.isEmpty())
        return;
    try {
        const auto messaggi = MacroPagina::Messaggi(m_macro, m_variabili, {m_Visualizza, m_SchedaInput, m_SchedaStampa},
                                                    MacroPagina::LettoreValoriSessione());
        for (const QString &m : messaggi)
            InviaModoPagina(m);
    } catch (const Errore &e) {
        // A page naming a session value that does not exist: told once.
        if (!m_erroreMacroSegnalato) {
            m_erroreMacroSegnalato = true;
            segnalaErrorePagina(e.Descrizione());
        }
    }
}

void tqExplorerBar::RisolviMacro()
{
    SostituisciMacroPagina();
}

void tqExplorerBar::titoloPaginaCambiato(const QString &titolo)
{
    if (titolo.isEmpty() || titolo == m_cUltimoTitoloPagina)
        return;
    // A search is never remembered, so that every keystroke searches.
    if (titolo != QLatin1String("#CMD:Ricerca"))
        m_cUltimoTitoloPagina = titolo;
    try {
        EseguiComandoPagina();
    } catch (const std::exception &e) {
        m_cUltimoTitoloPagina.clear();
        tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbCritical);
    }
}

void tqExplorerBar::EseguiComandoPagina()
{
    AllineaMenuLaterale();
    PaginaMenu *pagina = m_barHelp->Pagina();
    if (!Inizializzato() || !pagina) {
        m_cUltimoTitoloPagina.clear();
        return;
    }
    const QString titolo = pagina->Titolo();
    // A print card shown is left first (back to what lies under it).
    if (m_Visualizza == tqFrame::Vista::SchedaStampa)
        VisualizzaSchedaStampa(2);
    const qsizetype cancelletto = titolo.indexOf(QLatin1Char('#'));
    if (cancelletto >= 0) {
        const QString genere = titolo.mid(cancelletto + 1, 4).toUpper();
        QString cComando = titolo.mid(cancelletto + 5);
        qint32 nTipo = tqFrame::Comando::Menu;
        if (genere == QLatin1String("CMD:"))
            nTipo = tqFrame::Comando::Form;
        else if (genere == QLatin1String("HLP:"))
            nTipo = tqFrame::Comando::Guida;
        else if (genere == QLatin1String("WEB:"))
            nTipo = tqFrame::Comando::Web;
        else if (genere == QLatin1String("DOC:"))
            nTipo = tqFrame::Comando::Documento;
        quint8 nScheda = 0;
        if (nTipo == tqFrame::Comando::Form && !cComando.isEmpty() && cComando.back().isDigit() &&
            cComando.back().unicode() < 128) {
            nScheda = quint8(cComando.back().unicode() - '0');
            cComando.chop(1);
        }
        bool annulla = false;
        protetto(annulla, [&] { host().MenuComando(nTipo, cComando, nScheda, annulla); });
        if (annulla) {
            m_cUltimoTitoloPagina.clear();
            return;
        }
        QPointer<tqExplorerBar> vivo(this);
        switch (nTipo) {
        case tqFrame::Comando::Menu:
            // The menu command waits for the window to unload; an open card
            // is left first, asking, and a card that must stay drops it.
            m_cEsegueMenu = cComando;
            if (m_Visualizza == tqFrame::Vista::SchedaInput && !ChiudiScheda(tqFrame::Chiusura::Chiedi, false, false))
                m_cEsegueMenu.clear();
            if (!m_cEsegueMenu.isEmpty())
                scaricaFinestra();
            break;
        case tqFrame::Comando::Guida:
            tqAmbiente::Corrente()->MostraGuida(cComando);
            break;
        case tqFrame::Comando::Web:
            (void)tqAmbiente::ApriIndirizzo(cComando);
            break;
        case tqFrame::Comando::Form:
        case tqFrame::Comando::Documento:
            if (!eseguiParola(cComando, nScheda)) {
                if (vivo)
                    m_cUltimoTitoloPagina.clear();
                return;
            }
            break;
        default:
            break;
        }
        if (!vivo)
            return;
        SostituisciMacroPagina();
    }
    m_cUltimoTitoloPagina.clear();
}

bool tqExplorerBar::eseguiParola(const QString &cComando, quint8 nScheda)
{
    if (cComando == QLatin1String("Aggiungi")) {
        NuovaScheda();
    } else if (cComando == QLatin1String("Seleziona")) {
        azioneOK();
    } else if (cComando == QLatin1String("Precedente")) {
        RecordPrecedente();
    } else if (cComando == QLatin1String("Successivo")) {
        RecordSuccessivo();
    } else if (cComando == QLatin1String("Stampa")) {
        // An input card is saved first, without a question (unchanged data
        // are only left); when it must stay the command ends here.
        if (m_Visualizza == tqFrame::Vista::SchedaInput && !ChiudiScheda(tqFrame::Chiusura::Salva, true, false))
            return false;
        m_SchedaStampa = quint8(nScheda - 1);
        VisualizzaSchedaStampa(0);
    } else if (cComando == QLatin1String("Elimina")) {
        EliminaRecord();
    } else if (cComando == QLatin1String("Modifica")) {
        ApriRecordCorrente(0);
    } else if (cComando == QLatin1String("Scheda")) {
        // A card shows the record opened in it: from the list, where none is
        // open, the link shows nothing (what the card still holds belongs to
        // the record shown before). A row opens with Modifica, OK, Enter or
        // a double click.
        if (!m_lElenco || m_recordInScheda)
            VisualizzaSchedaInput(quint8(nScheda - 1), QString());
    } else if (cComando == QLatin1String("Ordine")) {
        m_campoRicercaAttivo = true;
        ChiudiSezione(QStringLiteral("Dettagli"));
        protetto([&] { host().CampoRicercaFocus(); });
        OrdinaElenco(nScheda);
    } else if (cComando == QLatin1String("Ricerca")) {
        CercaElenco(false);
    } else if (cComando == QLatin1String("Filtro")) {
        CercaElenco(true);
    } else if (cComando == QLatin1String("RicercaFocus")) {
        ChiudiSezione(QStringLiteral("Dettagli"));
        m_campoRicercaAttivo = true;
        if (VistaElenco *rs = m_modello->Dati(); rs && rs->RecordCount() > 0) {
            rs->MoveFirst();
            sincronizzaGriglia();
        }
        protetto([&] { host().CampoRicercaFocus(); });
    } else if (cComando == QLatin1String("RicercaBlur")) {
        fineCampoRicerca();
    } else if (!schedaConRecord() &&
               (cComando == QLatin1String("AggiungiScheda") || cComando == QLatin1String("ModificaScheda") ||
                cComando == QLatin1String("EliminaScheda"))) {
        // An inner card lies over the card shown, for its record: without
        // one the words do nothing.
    } else if (cComando == QLatin1String("AggiungiScheda") || cComando == QLatin1String("ModificaScheda")) {
        bool annulla = false;
        const qint32 operazione = cComando == QLatin1String("AggiungiScheda") ? tqFrame::SchedaInterna::Aggiungi
                                                                              : tqFrame::SchedaInterna::Modifica;
        protetto(annulla, [&] { host().SchedaInternaVisualizza(m_aDati, m_SchedaInput, operazione, annulla); });
        ApriChiudiSchedaInterna(operazione);
    } else if (cComando == QLatin1String("EliminaScheda")) {
        bool annulla = false;
        protetto(annulla, [&] { host().SchedaInternaElimina(m_aDati, m_SchedaInput, annulla); });
        if (!annulla && m_nSchedaInterna != 0)
            ApriChiudiSchedaInterna(3);
    }
    return true;
}

void tqExplorerBar::ApriSezione(const QString &cSezione)
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    if (pagina && pagina->Esiste(QStringLiteral("grp") + cSezione) &&
        pagina->Display(QStringLiteral("grp") + cSezione) == QLatin1String("none"))
        pagina->Clicca(QStringLiteral("title") + cSezione);
}

void tqExplorerBar::ChiudiSezione(const QString &cSezione)
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    if (pagina && pagina->Esiste(QStringLiteral("grp") + cSezione) &&
        pagina->Display(QStringLiteral("grp") + cSezione) != QLatin1String("none"))
        pagina->Clicca(QStringLiteral("title") + cSezione);
}

void tqExplorerBar::NascondiSchedaInput(quint8 nScheda)
{
    if (QWidget *scheda = corInput(nScheda - 1))
        scheda->setEnabled(false);
    if (PaginaMenu *pagina = m_barHelp->Pagina()) {
        pagina->ImpostaNascostoForzato(QStringLiteral("itmONScheda%1").arg(nScheda), true);
        pagina->ImpostaNascostoForzato(QStringLiteral("itmScheda%1").arg(nScheda), true);
    }
}

void tqExplorerBar::MostraSchedaInput(quint8 nScheda)
{
    if (QWidget *scheda = corInput(nScheda - 1))
        scheda->setEnabled(true);
    if (PaginaMenu *pagina = m_barHelp->Pagina()) {
        // The card's own mark (itmONScheda) stays with the page's mode words,
        // and so does a link that has them: hiding never touched its display,
        // so it shows again only where the view in place shows the cards' links.
        const QString link = QStringLiteral("itmScheda%1").arg(nScheda);
        pagina->ImpostaNascostoForzato(QStringLiteral("itmONScheda%1").arg(nScheda), false);
        pagina->ImpostaNascostoForzato(link, false);
        const int i = pagina->Trova(link);
        if (i >= 0 && !pagina->elemento(i).attributi.contains(QStringLiteral("data-modi")))
            pagina->ImpostaDisplay(link, QStringLiteral("block"));
    }
}
