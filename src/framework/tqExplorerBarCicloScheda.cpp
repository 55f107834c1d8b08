#include "framework/tqExplorerBar.h"
#include "framework/tqExplorerBarInterno.h"

#include "common/Errore.h"
#include "common/tqSistema.h"
#include "framework/DirettiveCampo.h"
#include "framework/ElencoFrame.h"
#include "framework/PaginaMenu.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <optional>

using namespace tqExplorerBarInterno;

namespace {

const QString MessaggioNonAbilitato =
    QStringLiteral("Utente non abilitato ad eseguire questa operazione. Contattare l'amministratore !");
const QString DomandaSalvataggio =
    QStringLiteral("Alcuni dati sono stati modificati. Salvare le modifiche prima di chiudere?");

void nonAbilitato()
{
    tqSistema::Messaggio(MessaggioNonAbilitato, tqSistema::vbInformation, QStringLiteral("Avviso"));
}

// The name of a card frame without its index ("corInput12" gives "corInput").
QString nomeBase(const QWidget *w)
{
    if (!w)
        return QString();
    QString nome = w->objectName();
    while (!nome.isEmpty() && nome.back().isDigit())
        nome.chop(1);
    return nome;
}

} // namespace

// ---- Card life cycle --------------------------------------------------------------

bool tqExplorerBar::paginaHa(const QString &id) const
{
    const PaginaMenu *pagina = m_barHelp->Pagina();
    return pagina && pagina->Esiste(id);
}

void tqExplorerBar::requeryInVigore()
{
    // The query in force runs again: a filter of the page stays.
    m_elenco->RequeryInVigore();
}

bool tqExplorerBar::posizionaSuId(qint32 id)
{
    return PosizionaRecord(id);
}

void tqExplorerBar::Visualizza(qint32 valore)
{
    if (valore == m_Visualizza)
        return;
    m_Visualizza = valore;
    switch (valore) {
    case tqFrame::Vista::SchedaInput:
        VisualizzaSchedaInput(m_SchedaInput == tqFrame::NessunaScheda ? 0 : m_SchedaInput, QString());
        break;
    case tqFrame::Vista::Elenco:
        PassaAElenco(QString());
        break;
    case tqFrame::Vista::SchedaStampa:
        VisualizzaSchedaStampa(0);
        break;
    default:
        aggiornaContenuto();
        break;
    }
}

void tqExplorerBar::SchedaInput(quint8 nScheda)
{
    if (m_nSchedeInput == 0 || m_nSchedeInput == 255 || m_Visualizza != tqFrame::Vista::SchedaInput ||
        nScheda >= m_nSchedeInput)
        return;
    VisualizzaSchedaInput(nScheda, QString());
}

void tqExplorerBar::SchedaStampa(quint8 nScheda)
{
    if (m_Visualizza != tqFrame::Vista::SchedaStampa || nScheda >= m_nSchedeStampa)
        return;
    m_SchedaStampa = nScheda;
    VisualizzaSchedaStampa(0);
}

bool tqExplorerBar::Enabled() const
{
    return abilitatoProprio(m_picHelp);
}

void tqExplorerBar::impostaImmagini(bool abilitate)
{
    // The images show their enabled or disabled look.
    m_imgChiudi->setEnabled(abilitate);
    m_imgMinimizza->setEnabled(abilitate);
}

void tqExplorerBar::Enabled(bool abilitato)
{
    m_picHelp->setEnabled(abilitato);
    m_cmdButton[0]->setEnabled(abilitato);
    m_cmdButton[1]->setEnabled(abilitato);
    impostaImmagini(abilitato);
    if (m_finestra) {
        if (abilitato)
            m_finestra->unsetCursor();
        else
            m_finestra->setCursor(Qt::ForbiddenCursor);
    }
}

void tqExplorerBar::VisualizzaSchedaStampa(qint32 nModo)
{
    if (m_nSchedeStampa == 0)
        return;
    if (m_SchedaStampa == tqFrame::NessunaScheda)
        m_SchedaStampa = 0;
    QWidget *scheda = corStampa(m_SchedaStampa);
    if (!scheda && nModo == 0) {
        // A print card the window lacks prints at once.
        EseguiStampa();
        if (m_finestra)
            m_finestra->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (nModo == 1) {
        m_SchedaStampa = tqFrame::NessunaScheda;
    } else if (nModo == 2) {
        // Back to what lies under the print card, with no event and no mode word.
        m_SchedaStampa = tqFrame::NessunaScheda;
        if (m_SchedaInput == tqFrame::NessunaScheda) {
            m_etcTitolo->setText(m_MostraTitoliScheda ? TitoloElencoMostrato() : QString());
            impostaPulsantiOKElenco();
            m_Visualizza = tqFrame::Vista::Elenco;
        } else {
            m_etcTitolo->setText(didascalia(corInput(m_SchedaInput)));
            m_cmdButton[0]->setText(m_tagOK);
            m_cmdButton[0]->setVisible(true);
            m_cmdButton[1]->setText(QStringLiteral("&Annulla"));
            m_Visualizza = tqFrame::Vista::SchedaInput;
        }
    } else if (nModo == 0) {
        m_cmdButton[0]->setText(QStringLiteral("&Stampa"));
        m_cmdButton[0]->setVisible(true);
        m_cmdButton[1]->setText(QStringLiteral("&Annulla"));
        m_Visualizza = tqFrame::Vista::SchedaStampa;
        aggiornaContenuto();
        if (scheda)
            scheda->raise();
        protetto([&] { host().SchedaVisualizza(m_aDati, tqFrame::Vista::SchedaStampa, m_SchedaStampa); });
        m_etcTitolo->setText(didascalia(scheda));
    }
    aggiornaContenuto();
    ImpostaTabStopScheda();
    SostituisciMacroPagina();
}

bool tqExplorerBar::ChiudiScheda(qint32 nChiusura, bool lSoloSeModificata, bool lNonInizializzare)
{
    if (nChiusura == tqFrame::Chiusura::Lascia)
        return true;
    bool lModificata = false;
    for (int k = 0; k < m_aDati.Conteggio() && !lModificata; ++k)
        lModificata = m_aDati[k].Modificato();
    protetto([&] { host().SchedaModificata(m_aDati, lModificata); });

    bool salva = (nChiusura == tqFrame::Chiusura::Salva && !lSoloSeModificata) || lModificata;
    // A card that holds no record (none opened, or its record being deleted)
    // offers no save: it is left as it is, without a word on rights that
    // would not be the cause.
    if (m_cFaseScheda != QLatin1String("AGGIUNGI") && m_cFaseScheda != QLatin1String("MODIFICA"))
        salva = false;
    if (salva) {
        const bool consentito = (m_cFaseScheda == QLatin1String("AGGIUNGI") && m_lDirittoAggiungi) ||
                                (m_cFaseScheda == QLatin1String("MODIFICA") && m_lDirittoModifica);
        quint8 risposta = tqSistema::vbYes;
        if (!consentito) {
            // Nothing to save: the card is left after the rights message.
            // Changes that may not be saved are not dropped without a word:
            // the message comes and the card stays, unless the user, asked
            // whether to save, answers No.
            if (!lModificata) {
                nonAbilitato();
                return true;
            }
            if (nChiusura == tqFrame::Chiusura::Chiedi)
                risposta = tqSistema::Messaggio(DomandaSalvataggio, tqSistema::vbYesNoCancel + tqSistema::vbQuestion);
            if (risposta == tqSistema::vbCancel)
                return false;
            if (risposta != tqSistema::vbNo) {
                nonAbilitato();
                return false;
            }
            salva = false;
        } else if (nChiusura == tqFrame::Chiusura::Chiedi) {
            risposta = tqSistema::Messaggio(DomandaSalvataggio, tqSistema::vbYesNoCancel + tqSistema::vbQuestion);
            if (risposta == tqSistema::vbCancel)
                return false;
            salva = risposta != tqSistema::vbNo;
        }
    }
    if (salva) {
        if (rifiutoAppenaDetto())
            return false;
        bool cancel = false;
        DatiValidate(cancel, tqFrame::TuttaLaScheda, false);
        if (cancel)
            return false;
        const qint32 idPrima = m_IDRecord;
        bool annulla = false;
        std::optional<Errore> codiceDuplicato;
        {
            CursoreOccupato occupato;
            protetto(annulla, [&] {
                try {
                    host().SchedaConferma(m_aDati, m_IDRecord, annulla);
                } catch (const Errore &e) {
                    if (e.Numero() != CodiciErrore::CodiceDuplicato)
                        throw;
                    codiceDuplicato = e;
                    annulla = true;
                }
            });
        }
        if (annulla) {
            // The host could not store the card: it stays with what was typed.
            m_IDRecord = idPrima;
            if (codiceDuplicato)
                codiceEsistenteAlSalvataggio(*codiceDuplicato);
            return false;
        }
        if (!m_lElenco)
            return true;
        requeryInVigore();
        posizionaSuId(m_IDRecord);
        protetto([&] { host().RefreshBrowse(m_IDRecord, m_cFaseScheda, false, lNonInizializzare); });
        return true;
    }
    protetto([&] { host().SchedaAnnulla(m_aDati, m_IDRecord, lNonInizializzare); });
    return true;
}

void tqExplorerBar::NuovaScheda()
{
    m_lDirittoSchedaInterna = m_lDirittoAggiungi;
    bool annulla = false;
    const QString fasePrecedente = m_cFaseScheda;
    if (m_lDirittoAggiungi) {
        m_cFaseScheda = QStringLiteral("AGGIUNGI");
        protetto(annulla, [&] { host().SchedaAggiungi(annulla); });
        m_cmdButton[0]->setEnabled(true);
    } else {
        annulla = true;
        nonAbilitato();
    }
    if (annulla) {
        if (m_Visualizza != tqFrame::Vista::SchedaInput)
            InviaModoPagina(QStringLiteral("EditModeOFF"));
        return;
    }
    if (m_Visualizza == tqFrame::Vista::SchedaInput) {
        // The card open is left in its own phase: a loaded record is saved
        // only with the modify right.
        m_cFaseScheda = fasePrecedente;
        const bool lasciata = ChiudiScheda(tqFrame::Chiusura::Chiedi, false, true);
        if (!lasciata)
            return;
        m_cFaseScheda = QStringLiteral("AGGIUNGI");
    }
    m_IDRecord = 0;
    m_recordInScheda = true;
    InviaModoPagina(QStringLiteral("InsertMode"));
    QString intestazione = QStringLiteral("Nuovo inserimento");
    AzzeraScheda(intestazione);
    Intestazione(intestazione);
    m_lNuovoInserimento = !m_lRicerca;
    VisualizzaSchedaInput(0, QString());
}

void tqExplorerBar::spostaRecord(bool avanti)
{
    // The move starts from the record in the card: none is there while the list shows.
    if (!m_recordInScheda)
        return;
    if (!ChiudiScheda(tqFrame::Chiusura::Chiedi, false, false))
        return;
    VistaElenco *rs = m_modello->Dati();
    if (!rs)
        return;
    if (!allineaElencoAlRecord())
        return;
    if (avanti) {
        if (!rs->Eof())
            rs->MoveNext();
        if (rs->Eof()) {
            if (rs->RecordCount() > 0)
                rs->MoveLast();
            sincronizzaGriglia();
            return;
        }
    } else {
        if (!rs->Bof())
            rs->MovePrevious();
        if (rs->Bof()) {
            if (rs->RecordCount() > 0)
                rs->MoveFirst();
            sincronizzaGriglia();
            return;
        }
    }
    sincronizzaGriglia();
    if (ValidaSelezione(tqFrame::Selezione::Apri)) {
        const quint8 scheda = CaricaScheda(m_SchedaInput);
        VisualizzaSchedaInput(scheda, QString());
    } else {
        PassaAElenco(QString());
    }
}

bool tqExplorerBar::allineaElencoAlRecord()
{
    if (m_IDRecord == 0 || m_modello->IdCorrente() == m_IDRecord)
        return true;
    if (posizionaSuId(m_IDRecord))
        return true;
    PassaAElenco(QString());
    return false;
}

void tqExplorerBar::EliminaRecord()
{
    VistaElenco *rs = m_modello->Dati();
    if (!rs)
        return;
    // From a card the record deleted is the one the card shows: a new record
    // not yet saved has nothing to delete.
    const bool dallaScheda = m_recordInScheda && m_SchedaInput != tqFrame::NessunaScheda;
    if (dallaScheda && (m_cFaseScheda != QLatin1String("MODIFICA") || m_IDRecord == 0))
        return;
    if (dallaScheda && !allineaElencoAlRecord())
        return;
    if (rs->Posizione() < 0 || rs->Posizione() >= rs->RecordCount())
        return;
    if (m_Visualizza == tqFrame::Vista::Elenco && !ValidaSelezione(tqFrame::Selezione::Elimina))
        return;
    const int riga = rs->Posizione();
    const qint32 id = m_modello->IdCorrente().value_or(0);
    qint32 idSuccessivo = 0;
    if (riga + 1 < rs->RecordCount()) {
        rs->SetAbsolutePosition(riga + 2);
        idSuccessivo = m_modello->IdCorrente().value_or(0);
        rs->SetAbsolutePosition(riga + 1);
    }
    bool annulla = false;
    const QString fasePrecedente = m_cFaseScheda;
    if (m_lDirittoElimina) {
        m_cFaseScheda = QStringLiteral("ELIMINA");
        protetto(annulla, [&] { host().SchedaElimina(m_aDati, id, annulla); });
        // A delete refused from the card leaves its record as it was, to be
        // saved with its own right.
        if (annulla && dallaScheda)
            m_cFaseScheda = fasePrecedente;
    } else {
        annulla = true;
        nonAbilitato();
    }
    if (!annulla) {
        requeryInVigore();
        if (VistaElenco *nuovo = m_modello->Dati()) {
            if (idSuccessivo == 0 || !posizionaSuId(idSuccessivo)) {
                if (nuovo->RecordCount() > 0)
                    nuovo->MoveLast();
                sincronizzaGriglia();
            }
        }
        if (m_Visualizza == tqFrame::Vista::SchedaInput)
            PassaAElenco(QString());
        AllineaMenuLaterale();
    }
    protetto([&] { host().RefreshBrowse(m_IDRecord, m_cFaseScheda, annulla, false); });
}

void tqExplorerBar::DatiValidate(bool &Cancel, quint8 nControllo, bool lAncheSeDisabilitato)
{
    const int n = m_aDati.Conteggio();
    if (n > 0) {
        const int primo = nControllo == tqFrame::TuttaLaScheda ? 0 : nControllo;
        const int ultimo = nControllo == tqFrame::TuttaLaScheda ? n - 1 : nControllo;
        QStringList schede;
        if (m_Visualizza == tqFrame::Vista::SchedaInput)
            schede = {QStringLiteral("corInput"), QStringLiteral("corScheda")};
        else if (m_Visualizza == tqFrame::Vista::SchedaStampa)
            schede = {QStringLiteral("corStampa")};
        QWidget *fallito = nullptr;
        for (int k = primo; k <= ultimo; ++k) {
            cDato &d = m_aDati[k];
            QWidget *c = d.ControlloAssociato();
            if (!c)
                continue;
            const QString contenitore = nomeBase(c->parentWidget());
            if (contenitore.isEmpty() || !schede.contains(contenitore))
                continue;
            if (c->isHidden() || (!abilitatoProprio(c) && !lAncheSeDisabilitato))
                continue;
            // An inner card counts only while it is open: a closed one holds no row
            // being edited, so its empty required fields stop nothing.
            if (contenitore == QLatin1String("corScheda") && c->parentWidget()->isHidden())
                continue;
            // Only the print card shown is confirmed: the fields of another
            // print card are not the user's to fill now.
            if (contenitore == QLatin1String("corStampa") && c->parentWidget()->isHidden())
                continue;
            if (!d.ValidaDato(false, false)) {
                Cancel = true;
                fallito = c;
                break;
            }
            const QVariantList direttiva = d.Direttiva();
            if (direttiva.isEmpty())
                continue;
            const QPointer<QWidget> campo(c);
            const QPointer<tqExplorerBar> vivo(this);
            const qint32 idPrima = m_IDRecord;
            const qint32 esito = EseguiDirettiva(direttiva, k);
            if (esito == 0) {
                Cancel = false;
            } else if (esito == 1) {
                Cancel = true;
                fallito = c;
                break;
            } else {
                Cancel = true;
                // "No" to a code that exists, checked with the whole card:
                // the card stays, its code field shown to be changed.
                if (vivo && campo && nControllo == tqFrame::TuttaLaScheda && m_IDRecord == idPrima &&
                    m_Visualizza == tqFrame::Vista::SchedaInput)
                    mostraCampo(campo);
                return;
            }
        }
        if (fallito) {
            mostraCampo(fallito);
            return;
        }
    }
    if (m_Visualizza == tqFrame::Vista::SchedaInput)
        protetto(Cancel, [&] { host().SchedaValidate(m_aDati, Cancel, nControllo); });
    else if (m_Visualizza == tqFrame::Vista::SchedaStampa)
        protetto(Cancel, [&] { host().StampaValidate(m_aDati, Cancel, nControllo); });
}

void tqExplorerBar::mostraCampo(QWidget *campo)
{
    // The card that holds the field comes forward, and the field takes the focus.
    int indice = -1;
    if (m_Visualizza == tqFrame::Vista::SchedaInput &&
        nomeScheda(campo->parentWidget(), nomeBase(campo->parentWidget()), &indice)) {
        const int scheda = schedaDaIndice(indice);
        if (scheda != m_SchedaInput)
            VisualizzaSchedaInput(quint8(scheda), QString());
    }
    const FuocoDalFrame fuoco(m_fuocoDalFrame);
    campo->setFocus(Qt::OtherFocusReason);
}

void tqExplorerBar::codiceEsistenteAlSalvataggio(const Errore &errore)
{
    // Another PC stored the code of the new record between the field check
    // and the save: the question of the field's "CodiceEsistente" check is
    // asked again. "Sì" opens that record; "No" keeps the card as typed, the
    // code field taking the focus to be changed. Only a new record's code
    // is typed (a loaded record's is locked).
    if (m_cFaseScheda == QLatin1String("AGGIUNGI")) {
        const QPointer<tqExplorerBar> vivo(this);
        for (int k = 0; k < m_aDati.Conteggio(); ++k) {
            const QVariantList direttiva = m_aDati[k].Direttiva();
            const QPointer<QWidget> campo = m_aDati[k].ControlloAssociato();
            if (!campo || !eCodiceEsistente(direttiva))
                continue;
            const qint32 idPrima = m_IDRecord;
            const qint32 esito = EseguiDirettiva(direttiva, k);
            if (!vivo)
                return;
            if (esito != DirettiveCampo::Interrompi)
                continue;
            if (campo && m_IDRecord == idPrima && m_cFaseScheda == QLatin1String("AGGIUNGI") &&
                m_Visualizza == tqFrame::Vista::SchedaInput)
                mostraCampo(campo);
            return;
        }
    }
    // No check finds the record (it is gone again, or stored in another form): the store's reason.
    tqSistema::Messaggio(errore.Descrizione(), tqSistema::vbCritical);
}

void tqExplorerBar::ModificaScheda(qint32 nID, qint32 nChiusura, bool lSingoloInput, quint8 nScheda)
{
    if (lSingoloInput) {
        m_nSchedaSingoloInput = nScheda;
        m_nIDSingoloInput = nID;
        if (nID == tqFrame::AttendeAvvio) {
            // The caller waits for the start-up; a start-up that has run, or
            // that cannot come, ends the wait at once.
            QPointer<tqExplorerBar> vivo(this);
            while (vivo && m_nIDSingoloInput == tqFrame::AttendeAvvio && !Inizializzato() && !m_avvioFallito &&
                   !m_scaricata)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
            if (vivo && m_nIDSingoloInput == tqFrame::AttendeAvvio)
                m_nIDSingoloInput = 0;
        }
        return;
    }
    if (m_Visualizza == tqFrame::Vista::SchedaInput && !ChiudiScheda(nChiusura, false, false))
        return;
    if (!m_lElenco)
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("La finestra non ha un elenco in cui cercare il record %1.").arg(nID));
    const bool trovato = posizionaSuId(nID);
    if (!trovato) {
        NuovaScheda();
    } else if (ValidaSelezione(tqFrame::Selezione::Apri)) {
        apriRecordCorrente(m_nSchedaSingoloInput, true);
    } else if (m_Visualizza == tqFrame::Vista::SchedaInput) {
        PassaAElenco(QString());
    }
    m_nSchedaSingoloInput = 0;
}

void tqExplorerBar::AggiungiScheda(bool lSingoloInput, qint32 nChiusura)
{
    DisabilitaAutoIns = lSingoloInput;
    ModificaScheda(tqFrame::NuovoRecord, nChiusura, true, 0);
}

QVariant tqExplorerBar::Conferma()
{
    azioneOK();
    return QVariant();
}

void tqExplorerBar::ModificaSchedaInterna()
{
    cmdGrid_Click(1);
}

bool tqExplorerBar::InserimentoContinuo() const
{
    return m_lNuovoInserimento && !DisabilitaAutoIns;
}
