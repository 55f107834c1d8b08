#pragma once

#include "framework/DisposizioneFrame.h"
#include "framework/QueryElenco.h"
#include "framework/cDato.h"
#include "framework/tqExplorerBarHost.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ElencoFrame;
class Errore;
class PaginaMenu;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TQInternalButton;
class tqMenuLaterale;
class tqModelloElenco;
namespace tqMinimize {
struct Ripristino;
}

// The frame of a business window. The window (a QWidget that also
// implements tqExplorerBarHost) creates it over itself after building its
// own controls: the list "dbgElenco" (a QTableView), the input cards
// "corInput0", "corInput1" ... (QFrame or QGroupBox; a frame named
// corInput10 to corInput19 is a sub-frame of card 0, 20 to 29 of card 1 ...),
// the inner cards "corScheda<n>" inside them, the inner grids "grdInput<n>"
// and the print cards "corStampa<n>". The window places them directly on
// itself, without a layout: the frame lays them out in its content area.
//
// Once the event loop runs, the frame reads the window's side-menu page
// (Menu/mnu<name without "frm">.HTM in the program folder, path slot 0; else
// the program's archive Velmorasti.dll) and starts: InizializzaForm,
// InizializzaInput, the rights, the list, the first view. The list is a
// snapshot of the page's query, read on a connection of the frame's own to
// the database the window names; session placeholders of the page are bound
// parameters, and searching compares in the loaded rows. The page is shown as the side pane; its commands come back as
// page titles ("#CMD:Aggiungi1", "#MNU:Rubrica" ...) and reach the window first as MenuComando.
//
// The frame drives the record's life: its OK / Chiudi / Guida buttons, its
// images, the keys of the window (the frame sees them before the window's
// controls do: Ins, Del, PgUp/PgDn, Ctrl+PgUp/PgDn, F8, F10, Esc, Enter) and
// the page's commands open, start, save, leave, move through and delete
// records, show print cards and print, raising the host's events in a fixed
// order (tqExplorerBarHost). The frame also handles the window's loading
// (RegistroFinestreCaricate, the window before it disabled), its closing (a
// modified card asks first; the window's own closeEvent must not refuse what
// the frame has let close) and its unloading (a pending menu command reaches
// the dispatcher once the window has gone).
//
// A business window, in short (customers/frmGruppi is the model; the four
// steps are in framework/FinestraRecord.h):
//
//     class frmGruppi : public FinestraRecord {
//         // constructor: FinestraRecord({.nome = "frmGruppi", ..., .numeroDati = NumeroDati}),
//         //     the cards corInput0 ..., then CreaFrame();
//         void InizializzaInput(DatiScheda &d) override { ApplicaDefinizioni(d, this, Definizioni); ... }
//         void SchedaCarica(DatiScheda &d, qint32 &id, QString &, quint8 &) override {
//             m_letto = Archivio().Leggi(id).value_or(Gruppo()); d[DatoSigla].Valore(m_letto.sigla); ... }
//         void SchedaConferma(DatiScheda &d, qint32 &id, bool &) override {
//             id = Archivio().Salva(gruppo, m_letto); } // the store throws; the frame tells
//         void SchedaElimina(DatiScheda &, qint32 id, bool &annulla) override {
//             EliminaConDomanda("Confermi l'eliminazione del gruppo", rifiuto, elimina, annulla); }
//     };
//
// Another window opens one record with ModificaScheda(id, 1, true) (or a new
// one with AggiungiScheda(true)) before the window's page has loaded, and a
// lookup runs modally with Ricerca.
//
// The members live in tqExplorerBar.cpp (construction) and in the files
// beside it: tqExplorerBarAvvio.cpp (the page's loading and the start-up),
// tqExplorerBarDisposizione.cpp (the layout and the window's events),
// tqExplorerBarPagina.cpp (the page's messages and commands),
// tqExplorerBarElenco.cpp (the list), tqExplorerBarSchede.cpp (showing,
// loading and laying out the cards), tqExplorerBarCicloScheda.cpp (the
// record's life: save, leave, new, move, delete, checks),
// tqExplorerBarPulsanti.cpp (OK, Chiudi, Guida and printing),
// tqExplorerBarTasti.cpp (the keys), tqExplorerBarFinestra.cpp (the window's
// hooks and minimising), tqExplorerBarRicerca.cpp (the lookup).
class tqExplorerBar : public QWidget
{
    Q_OBJECT
    friend class tqExplorerBarHost;

public:
    tqExplorerBar(QWidget *finestra, tqExplorerBarHost *host);
    ~tqExplorerBar() override;

    // ---- Public variables ----------------------------------------------------
    bool DisabilitaTastoESC = false; // the next Esc does not act as Chiudi
    bool DisabilitaAutoIns = false;  // after saving a new record, no further new record
    bool ContinuaSuConferma = false; // after OK with no list to return to, keep the window open

    // ---- State -----------------------------------------------------------------
    // tqFrame::Vista: Nessuna (0) nothing yet, SchedaInput (2) an input card,
    // Elenco (3) the list, SchedaStampa (4) a print card.
    qint32 Visualizza() const { return m_Visualizza; }
    // The value already held: nothing. Otherwise stored, then 2 shows input
    // card SchedaInput (the first when none), 3 the list, 4 print card
    // SchedaStampa (the first when none); other values are only stored.
    void Visualizza(qint32 valore);
    quint8 SchedaInput() const { return m_SchedaInput; }
    // Shows that input card; only on a card (Visualizza 2) and below the number of cards.
    void SchedaInput(quint8 nScheda);
    quint8 SchedaStampa() const { return m_SchedaStampa; }
    // Shows that print card; only on a print card and below the number of print cards.
    void SchedaStampa(quint8 nScheda);
    // The side-menu pane is enabled. Setting it enables or disables the pane,
    // the OK and Chiudi buttons and the frame's images, with the no-drop
    // pointer on the window while disabled (Esc then does not close it).
    bool Enabled() const;
    void Enabled(bool abilitato);
    // The record in the card; with no card shown, the Id of the list's
    // current row (0 when the list is empty or has none).
    qint32 IDRecord() const;
    // "AGGIUNGI", "MODIFICA", "ELIMINA" or "".
    const QString &FaseScheda() const { return m_cFaseScheda; }
    // The start-up has read the page.
    bool Inizializzato() const { return m_nSchedeInput != 255; }
    quint8 NumeroSchedeInput() const { return m_nSchedeInput; }
    quint8 NumeroSchedeStampa() const { return m_nSchedeStampa; }
    bool HaElenco() const { return m_lElenco; }
    bool DirittoAggiungi() const { return m_lDirittoAggiungi; }
    bool DirittoModifica() const { return m_lDirittoModifica; }
    bool DirittoElimina() const { return m_lDirittoElimina; }
    // The rights the window runs with have the option enabled (the user may use it).
    bool DirittoAbilitato() const { return m_lDirittoAbilitato; }
    // The user may choose the list's current row (OK, Enter, double click):
    // in a lookup, whenever the user may use the window that asked for it
    // (the window loaded before the lookup), whatever the lookup's own
    // rights; otherwise with the modify right.
    bool DirittoScelta() const;
    // The record in the card was started as new by the user (another new
    // record follows its save unless DisabilitaAutoIns).
    bool NuovoInserimento() const { return m_lNuovoInserimento; }
    // The record asked for before the start-up: 0 none, -1 a caller waits,
    // tqFrame::NuovoRecord a new record, else its Id; kept while the window serves one record.
    qint32 IDSingoloInput() const { return m_nIDSingoloInput; }
    // The window runs as a modal lookup (Ricerca).
    bool InRicerca() const { return m_lRicerca; }
    // 0 no inner card open, 2 one is open over the current input card.
    qint32 StatoSchedaInterna() const { return m_nSchedaInterna; }
    // An OK on an input card is being processed.
    bool ConfermaInCorso() const { return m_lConfermaInCorso; }
    // The menu command to run once the window has unloaded.
    const QString &EsegueMenu() const { return m_cEsegueMenu; }
    // The path the page was read from ("" when none is loaded).
    const QString &PercorsoPagina() const { return m_percorsoPagina; }
    // The page's help topic (IDHelp) and page.
    qint32 IDHelp() const { return m_idGuida; }
    const QString &PaginaGuida() const { return m_paginaGuida; }

    // ---- Controls --------------------------------------------------------------
    QPushButton *ButtonOK() const { return m_cmdButton[0]; }
    QPushButton *ButtonANNULLA() const { return m_cmdButton[1]; }
    QPushButton *ButtonGuida() const { return m_cmdButton[2]; }
    // The inner button strip, nullptr until the start-up made one.
    TQInternalButton *ButtonSchedaInterna() const { return m_cmdGrid; }
    tqMenuLaterale *HTMLMenu() const { return m_barHelp; }
    QTableView *Griglia() const;
    tqModelloElenco *ModelloElenco() const { return m_modello; }
    QLabel *EtichettaTitolo() const { return m_etcTitolo; }
    QLabel *EtichettaIntestazione() const { return m_barTitle; }

    // ---- Field descriptors ---------------------------------------------------
    // Descriptor nDato; an index outside 0 to nInput - 1 raises Errore 9.
    cDato &aDati(int nDato) { return m_aDati[nDato]; }
    DatiScheda &aDatis() { return m_aDati; }

    // ---- Card life cycle for host windows ------------------------------------
    // Opens record nID. With lSingoloInput the call only asks the start-up to
    // open it (nScheda the card, from 0; nID tqFrame::NuovoRecord a new record; -1:
    // wait here until the start-up has run). Otherwise the open input card is
    // left as nChiusura says (tqFrame::Chiusura: 0 save, 1 leave without saving, 2 ask; stops
    // when it must stay) and the list row with that Id is opened; an Id the
    // list does not hold starts a new record. A window without a list raises
    // Errore.
    void ModificaScheda(qint32 nID, qint32 nChiusura = tqFrame::Chiusura::Lascia, bool lSingoloInput = false,
                        quint8 nScheda = 0);
    // Asks the start-up for a new record (call it before the window's page
    // has loaded); DisabilitaAutoIns = lSingoloInput.
    void AggiungiScheda(bool lSingoloInput = false, qint32 nChiusura = tqFrame::Chiusura::Lascia);
    // Presses OK as a click on the OK button does; returns an empty value.
    QVariant Conferma();
    // Checks descriptor nControllo (tqFrame::TuttaLaScheda: the whole card) and then asks the
    // host (SchedaValidate / StampaValidate). Cancel comes back true when
    // something failed: the failing field's card is shown and the field has
    // the focus.
    void DatiValidate(bool &Cancel, quint8 nControllo = tqFrame::TuttaLaScheda, bool lAncheSeDisabilitato = false);
    // The check of descriptor n as leaving its control runs it (a descriptor
    // flagged ControllaAllUscita, on its line edit's editingFinished or its
    // focus out): when the user moves on from the control to another control
    // of the window, or presses Enter in it; never when the focus goes into
    // the frame (OK, Annulla, the side menu), to a lookup list, a message or
    // another window, or out of the program. Only a control the user can reach,
    // once the frame runs and the window is not going, never from inside
    // another such check's message. A refusal is remembered with the value
    // refused.
    void ValidaAllUscita(quint8 n);
    // Leaving descriptor n's control has just refused its present value, and
    // said so: an OK that follows at once keeps the card open without
    // telling again.
    bool RifiutoDetto(quint8 n) const;
    // As Modifica on the inner button strip.
    void ModificaSchedaInterna();
    // Runs the window as a modal lookup: the list opens on search key ORDINE
    // (the page's option "opz" ORDINE) with the text cValoreDaCercare (the
    // text of Chiave when empty). Call it on a window that is loaded but not
    // shown; it unloads the window before returning. When the user chooses a
    // row (OK, Enter, double click) its Id is returned and the text of list
    // column nValoreRitorno - 1 (after the lookup host's F2Conferma) goes into
    // Chiave (a QLineEdit, or any object with a "text" property); with
    // nValoreRitorno 1 a QLabel Descrizione shows column 1 (made visible, light
    // grey), with another nValoreRitorno Descrizione's text becomes column 0;
    // then, with lSendkey, the focus moves on from Chiave as Tab does. Closed
    // without a choice: 0, a QLabel Descrizione (nValoreRitorno 1) is hidden
    // and, with SetFocus, Chiave takes the focus back.
    Q_INVOKABLE qint32 Ricerca(qint32 ORDINE, QObject *Chiave, QObject *Descrizione = nullptr);
    qint32 Ricerca(qint32 ORDINE, QObject *Chiave, QObject *Descrizione, bool SetFocus, qint16 nValoreRitorno = 1,
                   const QString &cValoreDaCercare = QString(), bool lSendkey = true);

    // ---- Members for host windows -------------------------------------------
    bool MostraTitoliScheda() const { return m_MostraTitoliScheda; }
    void MostraTitoliScheda(bool mostra);
    // Writes the card header into the title band; returns "".
    QString Intestazione(const QString &cIntestazione = QString());
    // Sends the page the current values of its macros and variables.
    void RisolviMacro();
    // Reads the list query from the page again, with the session values of
    // now, and requeries the list, keeping the current row.
    void RileggeDatabase();
    // Moves the list to the row with that Id; false when there is none.
    bool PosizionaRecord(qint32 nIDRecord);
    // Disables input card nScheda (from 1) and hides its side-menu items.
    void NascondiSchedaInput(quint8 nScheda);
    void MostraSchedaInput(quint8 nScheda);
    // Expands / collapses the side-menu section cSezione.
    void ApriSezione(const QString &cSezione);
    void ChiudiSezione(const QString &cSezione);
    // The inner button strip's click: 0 Aggiungi, 1 Modifica, 2 Elimina.
    void cmdGrid_Click(qint32 nButton);

    // The list query ComponiSqlElenco (numbered parameters "?n" where the
    // page has session placeholders) and its values; the query in force
    // (which a filter may have replaced).
    QString ComponiSqlElenco() const;
    QVariantList ParametriElenco() const;
    const QueryElenco::Query &QueryInVigore() const;
    const QString &ChiaveOrdine() const;

    // Sends the page a mode word or a macro message.
    void InviaModoPagina(const QString &cMessaggio);
    // Minimises the window to a tile of the main window (the minimise image).
    void RiduciAIcona();

    // "mnu", the window name with every "frm" removed, ".HTM".
    static QString NomePagina(const QString &nomeFinestra);
    // A closing window is handing its menu command to the dispatcher: the
    // next layout does not count it among the loaded windows.
    static bool ComandoMenuInCorso();
    static void ImpostaComandoMenuInCorso(bool inCorso);
    // A print without a printer tells the user so once in the program's
    // session; this makes the next such print tell it again.
    static void AzzeraAvvisoStampante();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private slots:
    void azioneOK();
    void azioneChiudi();
    void azioneGuida();

private:
    struct PulsantiScheda
    {
        int numero = 0;
        bool schedaInterna = false;
    };

    // The window's side of the contract (a do-nothing one once the window is going).
    tqExplorerBarHost &host();
    // Runs a host call; an exception let out of it is shown as the record
    // windows show their errors (the window's caption, exclamation) and the
    // call counts as refused: false.
    bool protetto(const std::function<void()> &chiamata);
    // A host call with an Annulla: refused when the call lets an error out.
    void protetto(bool &Annulla, const std::function<void()> &chiamata);
    // Connects the leave of the controls whose descriptor is ControllaAllUscita.
    void collegaControlliAllUscita();
    // The control campo, losing the focus (or confirmed with Enter), is left
    // by the user for another control of the window.
    bool lasciatoPerAltroCampo(const QWidget *campo) const;
    // An OK right after leaving a field refused it (the user has just been
    // told): the field takes the focus again and the OK goes no further,
    // without telling twice. The memory is used up: the next OK checks.
    bool rifiutoAppenaDetto();

    // Start-up.
    void caricaPagina();
    void InizializzaBarra();
    void segnalaErrorePagina(const QString &testo);
    // The start-up's steps, in the order InizializzaBarra runs them: what the
    // page gives (leggiSchedeInput returns the cards the window lacks), what
    // the window and the command give, then the list's steps.
    QStringList leggiSchedeInput(const PaginaMenu &pagina);
    void leggiSchedeStampa(const PaginaMenu &pagina);
    void leggiGuida(const PaginaMenu &pagina);
    void leggiMacroEVariabili(const PaginaMenu &pagina);
    void preparaQueryElenco(const PaginaMenu &pagina);
    void collegaDatiFinestra();
    void impostaDirittiComando();
    void leggiChiaviRicerca(const PaginaMenu *pagina);
    void apriElenco(const PaginaMenu *pagina);
    void mostraPrimaVista(const tqMinimize::Ripristino &ripristino);
    void avviaRicercaRichiesta(PaginaMenu *pagina);
    void ripristinaDaIcona(PaginaMenu *pagina, const tqMinimize::Ripristino &ripristino);

    // Page.
    void titoloPaginaCambiato(const QString &titolo);
    void EseguiComandoPagina();
    // Runs a form-command word; false when the command must end at once
    // (no macro refresh).
    bool eseguiParola(const QString &cComando, quint8 nScheda);
    void SostituisciMacroPagina();
    // The search box's hold ends: the details group opens, CampoRicercaLostFocus.
    void fineCampoRicerca();
    void AllineaMenuLaterale() {}

    // Layout.
    void DisponiControlli();
    // The grid's look and the page's columns.
    void ImpostaColonneElenco();
    double twipPerPixelX() const;
    double twipPerPixelY() const;
    QRect pixel(const DisposizioneFrame::Rettangolo &r) const;

    // List (ElencoFrame).
    void OrdinaElenco(int n);
    void CercaElenco(bool filtra);
    void sincronizzaGriglia();

    // Cards shown at start-up and by the page (the rest of the life cycle follows).
    void PassaAElenco(const QString &cTitolo);
    void VisualizzaSchedaInput(quint8 nScheda, const QString &cTitolo);
    void AzzeraScheda(QString &cIntestazione);
    quint8 CaricaScheda(quint8 nScheda);
    void ApriRecordCorrente(quint8 nScheda) { apriRecordCorrente(nScheda, false); }
    void apriRecordCorrente(quint8 nScheda, bool selezioneValidata);
    bool ValidaSelezione(qint32 Operazione);
    void VisualizzaSchedaStampa(qint32 nModo);
    bool ChiudiScheda(qint32 nChiusura, bool lSoloSeModificata, bool lNonInizializzare);
    void NuovaScheda();
    void RecordPrecedente() { spostaRecord(false); }
    void RecordSuccessivo() { spostaRecord(true); }
    void spostaRecord(bool avanti);
    // Puts the list's current row on the record the card holds; false (and
    // the list shown) when that record is no longer in the list.
    bool allineaElencoAlRecord();
    // An input card is shown with the record opened in it.
    bool schedaConRecord() const
    {
        return m_Visualizza == tqFrame::Vista::SchedaInput && (m_recordInScheda || !m_lElenco);
    }
    void EliminaRecord();
    void EseguiStampa();
    bool InserimentoContinuo() const;
    void impostaPulsantiOKElenco();
    // The list's title as shown: the page's, else the Tag of the window's list.
    QString TitoloElencoMostrato() const;
    void bloccaPerConferma(bool blocca);
    void impostaImmagini(bool abilitate);
    // The window system minimised the window: a tile, or the window back.
    void riduzioneDalSistema();
    bool principaleRidotta() const;
    // The list: requeried with the query in force; moved to the row with that Id (after the last row when none).
    void requeryInVigore();
    bool posizionaSuId(qint32 id);
    bool paginaHa(const QString &id) const;
    void ImpostaTabStopScheda();
    void PosizionaPulsantiInterni();
    // nOperazione tqFrame::SchedaInterna::Aggiungi or Modifica opens the inner
    // card; 0 (Chiudi) and 3 (deleted) close it.
    void ApriChiudiSchedaInterna(qint32 nOperazione);
    // While an inner card is open, the controls of its input card around it
    // leave the Tab order (escludi); closing it gives them their order back.
    void tabSchedaInterna(bool escludi);
    void aggiornaContenuto();
    qint32 EseguiDirettiva(const QVariantList &direttiva, int k);
    static bool eCodiceEsistente(const QVariantList &direttiva);
    void bloccaCodiciEsistenti(bool blocca);
    // The save refused a new record's code that another PC stored meanwhile
    // (Errore CodiciErrore::CodiceDuplicato): asks as the field's check does.
    void codiceEsistenteAlSalvataggio(const Errore &errore);
    // Brings the card of a field forward and gives the field the focus.
    void mostraCampo(QWidget *campo);

    // Host controls by name (the frame's own children are not searched).
    QWidget *controllo(const QString &nome) const;
    // The window's hooks: Load, QueryUnload, Unload and the keys.
    void caricamentoFinestra();
    bool richiestaChiusura(bool lUtente);
    void scaricamentoFinestra();
    void scaricaFinestra();
    void fineAttesa();
    bool tastoPremuto(QKeyEvent *tasto);
    // dallaGriglia: the key came from a card's line grid or its cell box,
    // which acts on Ins and Del itself (the inner strip then does not).
    bool tastoRilasciato(int nTasto, Qt::KeyboardModifiers modificatori, bool dallaGriglia = false);
    bool eventoTastiera(QObject *ricevente, QEvent *evento);
    QWidget *corInput(int n) const { return controllo(QStringLiteral("corInput%1").arg(n)); }
    QWidget *corScheda(int n) const { return controllo(QStringLiteral("corScheda%1").arg(n)); }
    QWidget *corStampa(int n) const { return controllo(QStringLiteral("corStampa%1").arg(n)); }
    static QString didascalia(QWidget *scheda);
    static void impostaDidascalia(QWidget *scheda, const QString &testo);

    QPointer<QWidget> m_finestra;
    tqExplorerBarHost *m_host;

    // Own controls.
    QWidget *m_picHelp = nullptr;
    tqMenuLaterale *m_barHelp = nullptr;
    QWidget *m_barButton = nullptr;
    QLabel *m_barTitle = nullptr;
    QLabel *m_etcTitolo = nullptr;
    QLabel *m_etcAttendere = nullptr;
    QToolButton *m_imgChiudi = nullptr;
    QToolButton *m_imgMinimizza = nullptr;
    QPushButton *m_cmdButton[3] = {};
    QPushButton *m_cmdRicerca = nullptr;
    QFrame *m_lineButton = nullptr;
    TQInternalButton *m_cmdGrid = nullptr;
    // The list; m_modello and m_griglia are its model and its grid, as the
    // rest of the frame reaches them.
    std::unique_ptr<ElencoFrame> m_elenco;
    tqModelloElenco *m_modello = nullptr;
    QPointer<QTableView> m_griglia;

    // State shared by the frame's parts.
    qint32 m_Visualizza = 0;
    quint8 m_SchedaInput = tqFrame::NessunaScheda;
    quint8 m_SchedaStampa = tqFrame::NessunaScheda;
    qint32 m_IDRecord = 0;
    bool m_MostraTitoliScheda = true;
    quint8 m_nSchedeInput = 255;
    quint8 m_nSchedeStampa = 0;
    bool m_lElenco = false;
    DatiScheda m_aDati;
    QString m_cFaseScheda;
    // The card holds the record opened, or the new record started, since the
    // list was last shown: without one the card's links, moves and deletes do
    // nothing, so that a card never shows, saves or deletes a record other
    // than the one the user opened.
    bool m_recordInScheda = false;
    bool m_lDirittoAggiungi = true;
    bool m_lDirittoModifica = true;
    bool m_lDirittoElimina = true;
    bool m_lDirittoAbilitato = true;
    bool m_lDirittoSchedaInterna = true;
    qint32 m_nSchedaInterna = 0;
    bool m_lRicerca = false;
    qint32 m_nOrdineRicerca = 0;
    QString m_cValoreRicerca;
    bool m_lNuovoInserimento = false;
    qint32 m_nIDSingoloInput = 0;
    quint8 m_nSchedaSingoloInput = 0;
    bool m_lConfermaInCorso = false;
    bool m_aperturaDaCodiceEsistente = false;  // a record opened from "CodiceEsistente" is loading
    QList<QPointer<QWidget>> m_codiciBloccati; // code fields the frame disabled for the loaded record
    QString m_cEsegueMenu;
    std::vector<PulsantiScheda> m_aPulsantiSchede;
    QStringList m_aCampiIntestazione;
    bool m_lPannelloAccesso = false;
    QString m_tagOK = QStringLiteral("&Seleziona");
    QString m_titoloElenco;
    qint32 m_idGuida = 0;
    QString m_paginaGuida;
    QString m_percorsoPagina;
    QString m_cUltimoTitoloPagina;
    bool m_campoRicercaAttivo = false; // the user works in the page's search box

    // Window hooks.
    bool m_attesaAvvio = false;                     // the busy pointer of Load shows until the start-up ends
    bool m_avvioFallito = false;                    // the page could not be read: no start-up will come
    bool m_scaricata = false;                       // the window has unloaded
    bool m_validazioneUscita = false;               // a leave check is running (ValidaAllUscita)
    bool m_fuocoDalFrame = false;                   // the frame itself is moving the focus
    QHash<quint8, QString> m_rifiutiDetti;          // descriptor -> the value its leave check refused
    bool m_riduzioneInCorso = false;                // RiduciAIcona minimises the window itself
    QPointer<QWidget> m_finestraPrecedente;         // disabled while this window is loaded
    bool m_chiusuraDaCodice = false;                // the frame itself unloads the window
    const QEvent *m_ultimoEventoTastiera = nullptr; // a key event is handled at its first receiver only
    int m_ultimoTipoTastiera = 0;
    QPointer<QObject> m_ultimoRicevente;

    // Macros and variables of the page.
    QStringList m_macro;
    QStringList m_variabili;
    bool m_erroreMacroSegnalato = false;

    // The window's database (InizializzaForm).
    QString m_cDatabase;
    bool m_grigliaVisibile = true;

    // Layout.
    bool m_layoutInCorso = false;
    int m_nMargineTitolo = 0;
};
