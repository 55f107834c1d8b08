#pragma once

#include "common/Currency.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGridHost.h"
#include "framework/cDato.h"
#include "framework/tqExplorerBar.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

// The line editor of document lines over a GrigliaRighe. A window creates
// one object per grid, binds it with Inizializza, declares its input columns
// with InitColonnaInput (setting up each returned descriptor), fills the
// grid's rows itself keeping one blank row last (the entry row), and calls
// Inizia; after reloading the rows, Inizia again:
//
//     m_righe = std::make_unique<cDataGrid>(this);       // this: a cDataGridHost
//     m_righe->Inizializza(grdInput0);                    // a GrigliaRighe of the window
//     cDato *d = m_righe->InitColonnaInput(1, true);      // Descrizione, typed
//     d->Etichetta(QStringLiteral("Descrizione"));
//     d = m_righe->InitColonnaInput(3, true, 2, true);    // Importo, right-aligned, managed number
//     d->TipoInput(cDato::InputDecimale);
//     m_righe->DisabilitaInserimento(!modificabile);
//     ... rows into grdInput0 (TestoCella, ValoreCella), the entry row last ...
//     m_righe->Inizia();
//
// Then the object edits the grid cell by cell: typing on a row lays the
// column's edit box over the cell; Enter, the arrows and Esc confirm, move
// and end the row's input; Ins and Del insert and delete rows; the host hears
// every step through cDataGridHost. While a row is being typed the window's
// frame is disabled and its Esc is the grid's.
class cDataGrid : public QObject, private GrigliaRigheEventi
{
    Q_OBJECT
public:
    explicit cDataGrid(cDataGridHost *host = nullptr, QObject *parent = nullptr);
    ~cDataGrid() override;

    // ---- Public variables ------------------------------------------------------
    bool NascondiZeri = false;         // zero values of managed columns shown blank when a column is rewritten
    bool DisabilitaNuoveRighe = false; // no row inserted or deleted by keys

    // ---- Members -----------------------------------------------------------------
    // The row being edited was inserted for this input.
    bool NuovaRiga() const { return m_nuovaRiga; }
    bool DisabilitaInserimento() const { return m_disabilitaInserimento; }
    void DisabilitaInserimento(bool lInput);
    // Binds the object to the grid (of a window): frame, shared label, border.
    void Inizializza(GrigliaRighe *vData);
    // Declares column nCol: with lInput an edit box is made for it and its
    // descriptor returned (nullptr otherwise); nAllineamento 1 centred, 2
    // right; lNascondiDecimali makes it a managed number column. A second
    // declaration with lInput raises Errore (the box exists already).
    cDato *InitColonnaInput(int nCol, bool lInput = false, qint32 nAllineamento = 0, bool lNascondiDecimali = false);
    // Opens or closes a column for input (a column opened must have its box already).
    void InputColonna(int nCol, bool lInput);
    bool IsInputColonna(int nCol) const;
    // Formats the managed number columns after the rows were filled.
    void Inizia();
    // Shows or hides the grid with its border.
    void Visualizza(bool lVisualizza = false);
    // The column's descriptor, created on first use.
    cDato &ColonnaInput(int nCol);
    // The control that takes the focus on Enter on the entry row (nullptr: the next control).
    void ObjFuocoInvio(QWidget *oControlName) { m_fuocoInvio = oControlName; }
    // F4 in a cell (and the host's own F2/F4 keys): the lookup bound to the
    // current input column's descriptor (LegaElencoF4) runs over the open
    // box. A row chosen in it confirms the cell and the editing goes on, as
    // the code typed and Enter do: the lookup says a row was chosen by
    // moving on from the box with Tab. False when no box is open or the
    // column has no lookup.
    bool ElencoCella();

    // The session values named between square brackets replaced in a text
    // (the field directives of the cells use it).
    static QString SostituisciValoriSessioneCella(const QString &testo);

    // ---- State, for hosts and tests ---------------------------------------------
    GrigliaRighe *Griglia() const { return m_griglia; }
    // The edit box of the column being (or last) edited.
    QLineEdit *objText() const { return m_objText; }
    // The window's label "cDataGridLabel", shared by its grids. It only
    // carries a decoded description to the host: the one the grid makes is
    // never shown, whoever asks for it (a lookup shows its description label).
    QLabel *Etichetta() const { return m_etichetta; }
    QFrame *Cornice() const { return m_cornice; }
    // The window's frame, found whichever of the two the window made first.
    tqExplorerBar *Frame() const;
    qint32 ColonnaInputCorrente() const { return m_colonnaCorrente; }
    int PrimaColonnaInput() const { return m_primaColonnaInput; }
    quint8 Decimali(int nCol) const;
    int ContaColonneInput() const;
    // A row is being typed (its edit box is over one of its cells).
    bool RigaInModifica() const { return m_rigaInModifica; }
    int RigaModificata() const { return m_rigaModificata; }

    // The frame as the grid drives it: enabled state and the Esc the grid takes.
    static bool FrameAbilitato(const tqExplorerBar *frame);
    static void AbilitaFrame(tqExplorerBar *frame, bool abilitato);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // GrigliaRigheEventi
    void RichiestaModifica(int riga, int colonna, int carattere, bool &annulla) override;
    void AnnullaModifica() override;
    void SelezioneCambiata(int riga, int colonna) override;
    void TastoGiu(int &codice, int shift, bool ripetuto) override;
    void FuocoRicevuto() override;

    cDataGridHost &host();
    // A host call whose error is shown over the grid's window (FinestraRecord::Protetto).
    bool protetto(const std::function<void()> &chiamata);
    // The same with an Annulla: refused when the call lets an error out.
    void protetto(bool &Annulla, const std::function<void()> &chiamata);
    void controllaColonna(int nCol) const;
    int rigaIngresso() const;
    QLineEdit *casellaDi(int nCol);

    // Editing.
    void apriCella(int riga, int carattere, bool &annulla);
    // Key handling in the edit box; true when the key was acted on (swallowed).
    enum class EsitoTasto { Lasciato, Azzerato, Gestito };
    EsitoTasto tastoCasella(int codice, int shift);
    bool tastoBox(QLineEdit *box, QKeyEvent *evento);
    void digita(int carattere);
    void spostaCella(int carattere);
    bool ConfermaCella();
    QString FormattaValoreCella(Currency valore);
    void fineInputCompletata();
    void fineInputAbbandonata();
    void fineInputRichiesta();
    void annullaModifica();
    void AdattaAltezzaRiga(int riga);
    void inserisciRiga();
    void eliminaRiga();
    void impostaRigaCorrente(int riga);
    void mostraCella(int riga);
    void posizionaCornice();
    void cellaCambiata();
    void riprendiFuoco(QLineEdit *box);
    void abilitaFrame(bool abilitato);
    void escFrame(bool disabilita);
    bool direttivaCella(cDato &dato);

    cDataGridHost *m_host;
    QPointer<GrigliaRighe> m_griglia;
    QPointer<QLineEdit> m_objText;
    mutable QPointer<tqExplorerBar> m_frame;
    QPointer<QLabel> m_etichetta;
    QPointer<QFrame> m_cornice;
    QPointer<QWidget> m_fuocoInvio;

    std::vector<std::unique_ptr<cDato>> m_dati; // 1 to the column count; [0] unused
    std::vector<bool> m_input;
    std::vector<qint32> m_allineamento;
    std::vector<quint8> m_decimali;

    qint32 m_colonnaCorrente = 0;
    int m_primaColonnaInput = 0;
    bool m_nuovaRiga = false;
    bool m_disabilitaInserimento = false;
    bool m_rigaInModifica = false;
    int m_rigaModificata = 0; // the edit box's tag
    bool m_bloccoVista = false;
    bool m_spostamentoInterno = false;
    // A cell's lookup is running (ElencoCella), and it moved on from the box: a row was chosen.
    bool m_elencoInCorso = false;
    bool m_elencoScelto = false;
};
