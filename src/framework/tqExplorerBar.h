#pragma once

#include "framework/DisposizioneFrame.h"
#include "framework/QueryElenco.h"
#include "framework/cDato.h"
#include "framework/tqExplorerBarHost.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TQInternalButton;
class tqMenuLaterale;
class tqModelloElenco;
namespace tqGestioneTabelle {
class Connessione;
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
// The card life cycle (new record, save, leave, navigation, delete, print
// cards, validation of a card), the frame's OK / Chiudi / Guida actions, the
// window hooks and keys, lookups (Ricerca, AggiungiScheda, ModificaScheda)
// and the field directives are added to this class by the work that follows;
// the places are marked "card life cycle" and "field directives" in
// tqExplorerBar.cpp.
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
    // 0 nothing yet, 2 an input card, 3 the list, 4 a print card.
    qint32 Visualizza() const { return m_Visualizza; }
    quint8 SchedaInput() const { return m_SchedaInput; }
    quint8 SchedaStampa() const { return m_SchedaStampa; }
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
    const QueryElenco::Query &QueryInVigore() const { return m_queryInVigore; }
    const QString &ChiaveOrdine() const { return m_chiaveOrdine; }

    // Sends the page a mode word or a macro message.
    void InviaModoPagina(const QString &cMessaggio);

    // "mnu", the window name with every "frm" removed, ".HTM".
    static QString NomePagina(const QString &nomeFinestra);
    // A closing window is handing its menu command to the dispatcher: the
    // next layout does not count it among the loaded windows.
    static bool ComandoMenuInCorso();
    static void ImpostaComandoMenuInCorso(bool inCorso);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    struct PulsantiScheda
    {
        int numero = 0;
        bool schedaInterna = false;
    };

    // The window's side of the contract (a do-nothing one once the window is going).
    tqExplorerBarHost &host();

    // Start-up.
    void caricaPagina();
    void InizializzaBarra();
    void apriConnessione();
    void segnalaErrorePagina(const QString &testo);

    // Page.
    void titoloPaginaCambiato(const QString &titolo);
    void EseguiComandoPagina();
    void eseguiParola(const QString &cComando, quint8 nScheda);
    void SostituisciMacroPagina();
    void AllineaMenuLaterale() {}

    // Layout.
    void DisponiControlli();
    void ImpostaColonneElenco();
    double twipPerPixelX() const;
    double twipPerPixelY() const;
    QRect pixel(const DisposizioneFrame::Rettangolo &r) const;

    // List.
    bool preparaQuery();
    void requery(const QueryElenco::Query &query);
    void OrdinaElenco(int n);
    void CercaElenco(bool filtra);
    void sincronizzaGriglia();
    void rigaGrigliaCambiata(const QModelIndex &corrente);

    // Cards shown at start-up and by the page (the rest of the life cycle follows).
    void PassaAElenco(const QString &cTitolo);
    void VisualizzaSchedaInput(quint8 nScheda, const QString &cTitolo);
    void AzzeraScheda(QString &cIntestazione);
    quint8 CaricaScheda(quint8 nScheda);
    void ApriRecordCorrente(quint8 nScheda);
    bool ValidaSelezione(qint32 Operazione);
    void ImpostaTabStopScheda();
    void PosizionaPulsantiInterni();
    void ApriChiudiSchedaInterna(qint32 nOperazione);
    void aggiornaContenuto();
    qint32 EseguiDirettiva(const QVariantList &direttiva, int k);

    // Host controls by name (the frame's own children are not searched).
    QWidget *controllo(const QString &nome) const;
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
    tqModelloElenco *m_modello = nullptr;
    QPointer<QTableView> m_griglia;

    // State shared by the frame's parts.
    qint32 m_Visualizza = 0;
    quint8 m_SchedaInput = 255;
    quint8 m_SchedaStampa = 255;
    qint32 m_IDRecord = 0;
    bool m_MostraTitoliScheda = true;
    quint8 m_nSchedeInput = 255;
    quint8 m_nSchedeStampa = 0;
    bool m_lElenco = false;
    DatiScheda m_aDati;
    QString m_cFaseScheda;
    bool m_lDirittoAggiungi = true;
    bool m_lDirittoModifica = true;
    bool m_lDirittoElimina = true;
    bool m_lDirittoSchedaInterna = true;
    qint32 m_nSchedaInterna = 0;
    bool m_lRicerca = false;
    qint32 m_nOrdineRicerca = 0;
    QString m_cValoreRicerca;
    bool m_lNuovoInserimento = false;
    qint32 m_nIDSingoloInput = 0;
    quint8 m_nSchedaSingoloInput = 0;
    bool m_lConfermaInCorso = false;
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

    // Macros and variables of the page.
    QStringList m_macro;
    QStringList m_variabili;
    bool m_erroreMacroSegnalato = false;

    // List query.
    QString m_cSqlSelect;
    QString m_cSqlFrom;
    QString m_cSqlWhere;
    QueryElenco::Parti m_parti;
    bool m_queryPronta = false;
    QStringList m_chiavi;
    QString m_chiaveOrdine;
    QString m_cDatabase;
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
    QueryElenco::Query m_queryInVigore;
    bool m_grigliaVisibile = true;
    bool m_sincronizzando = false;

    // Layout.
    bool m_layoutInCorso = false;
    int m_nMargineTitolo = 0;
};
