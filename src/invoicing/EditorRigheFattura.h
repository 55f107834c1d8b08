#pragma once

#include "common/Currency.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGridHost.h"
#include "invoicing/DocumentoFattura.h"
#include "invoicing/StatoFattura.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class cDataGrid;
class QWidget;

// The lines of the invoice editor: the line grid grdInput0 and its line
// editor objGridFattura. The object builds the grid's columns, binds the
// line editor and hears its cell and row events (it is the grid's
// cDataGridHost); it fills the grid from the charge queue, turns a typed
// service code into a complete line, runs the quantity dialog for lines
// priced by quantity, gives each finished line its VAT code and rate, asks
// before a line is deleted, and opens the management-data dialog of a line.
// It reads and writes the window's StatoFattura; what the window must do in
// turn (totals, status panel) it asks through Richiami.
//
// Grid columns, numbered from 1 (keys as the grid names them):
//   1 Descrizione, 2 Importo, 3 AliquotaIva, 4 IdImportiDaFatturare,
//   5 RichiestaQuantita, 6 Quantita, 7 ImportoUnitario, 8 TipoAddebito,
//   9 Cassa1, 10 Cassa2, 11 RitenutaAcconto (not used), 12 codSiglaPrestazione,
//   13 codSiglaIva, 14 codPianoDeiConti, 15 TipoDato, 16 RiferimentoTesto,
//   17 RiferimentoNumero, 18 RiferimentoData, 19 AltraRitenuta (not used).
// Only 1, 2 and 13 are shown and typed. The lines themselves are a
// std::vector<RigaFattura> the editor keeps (row r is line r - 1): what is
// typed goes into it as the grid takes it, and the hidden columns only show
// it (column 5 as "True"/"False"); nothing is read back from a cell. The grid
// always ends with one empty entry row once it has lines (rows 1 to Righe() - 1
// are the lines).
//
// How the window uses it:
//   InizializzaInput:  m_righe = std::make_unique<EditorRigheFattura>(m_stato, this);
//                      m_righe->Inizializza(grdInput0);            // columns, objGridFattura, typed columns
//                      m_righe->richiami = {...};                  // totals, panel
//   SchedaAzzera:      m_righe->SvuotaRighe();
//   customer checked:  m_righe->CaricaAddebiti(0, lSoloProForma, codice cliente);
//   SchedaCarica:      m_righe->CaricaAddebiti(id documento, false, codice cliente);
//                      m_righe->objGridFattura().DisabilitaInserimento(lPresenzaIncassi || lPresenzaFE);
//   save, totals:      m_righe->Righe();
// F2, F4 and F7 on grdInput0 are the window's: its key-down handler of the
// grid calls TastoF2F4 and TastoF7 and swallows the key.
//
// The pro-forma card (Modo::ProForma) edits its lines with the same editor:
// only the text and the amount are typed (the VAT code is the service's, or
// "22", or the customer's exemption), the rate is shown in a narrow "Alq."
// column, a line of amount 0 shows neither amount nor rate, the customer's
// exemption is applied when a line is filled from a service rather than to
// every finished line, there is neither F7 nor the "q" of the quantity, and
// a line the window says may not go (RigaNonEliminabile) is kept without a
// word.
class EditorRigheFattura : public QObject, public cDataGridHost
{
    Q_OBJECT
public:
    // Column numbers of the line grid.
    enum Colonna : int {
        ColDescrizione = 1,
        ColImporto = 2,
        ColAliquotaIva = 3,
        ColIdImportiDaFatturare = 4,
        ColRichiestaQuantita = 5,
        ColQuantita = 6,
        ColImportoUnitario = 7,
        ColTipoAddebito = 8,
        ColCassa1 = 9,
        ColCassa2 = 10,
        ColRitenutaAcconto = 11,
        ColSiglaPrestazione = 12,
        ColSiglaIva = 13,
        ColPianoDeiConti = 14,
        ColTipoDato = 15,
        ColRiferimentoTesto = 16,
        ColRiferimentoNumero = 17,
        ColRiferimentoData = 18,
        ColAltraRitenuta = 19,
        NumeroColonne = 19
    };

    // Which card the lines belong to.
    enum class Modo { Fattura, ProForma };

    // What the window does when the lines ask for it. Each may be left empty.
    struct Richiami
    {
        // Totals and VAT summary recomputed from Righe() (CalcolaTotali).
        std::function<void()> CalcolaTotali;
        // Contribution and withholding rows of the totals shown or hidden;
        // lNascondiTutti when the document's four rates add up to 0.
        std::function<void(bool lNascondiTutti)> ImpostaVisibilitaTotali;
        // The status panel rebuilt and the side-menu page re-resolved
        // (AggiornaPannelloDocumento, then RisolviMacro).
        std::function<void()> AggiornaPannello;
        // Top-left corner, in screen coordinates, of the quantity dialog of
        // size dialogo over the amount cell cella (screen coordinates) on the
        // screen area schermo. Empty: centred over the cell, kept on the screen.
        std::function<QPoint(const QRect &cella, const QSize &dialogo, const QRect &schermo)> PosizioneQuantita;
        // A line that must stay on the card (the delete is refused without a
        // word). Empty: every line may go.
        std::function<bool(const RigaFattura &riga)> RigaNonEliminabile;
    };

    // finestra: the editor window, owner of the dialogs.
    EditorRigheFattura(StatoFattura &stato, QWidget *finestra, Modo modo = Modo::Fattura);
    ~EditorRigheFattura() override;
    EditorRigheFattura(const EditorRigheFattura &) = delete;
    EditorRigheFattura &operator=(const EditorRigheFattura &) = delete;

    Richiami richiami;

    // Builds the 19 columns of the grid (header texts, widths, hidden
    // columns, the amount format), binds objGridFattura to it and opens
    // columns 1, 2 and 13 for typing with their descriptors: the services
    // list on column 1 and the VAT codes list on column 13 (the main
    // window's ElencoPrestazioni and ElencoSigleIva, when there is a main
    // window), the VAT code checked against SigleIva. The pro-forma shows
    // columns 1, 2 and 3 (385, the rest, 35) and types 1 and 2.
    void Inizializza(GrigliaRighe *grdInput0);

    GrigliaRighe *grdInput0() const { return m_griglia; }
    cDataGrid &objGridFattura() const { return *m_objGridFattura; }
    // Lines may be added, typed and deleted (the grid is not locked).
    bool Modificabile() const;

    // ---- Lines from the charge queue ---------------------------------------------
    // Empties the grid and fills it with the queue rows of the customer of
    // code cCliente (the text of the customer field) whose IDFatturaEmessa
    // is nIDFatturaEmessa (0: free charges); with lSoloProForma only those
    // standing on the pro-forma StatoFattura::nIDProForma. Ordered by
    // OrdineRighe, InizioPeriodo, FinePeriodo, ID; the VAT rate follows
    // today's table of VAT codes; the customer's exemption code replaces the
    // line's own code on a document not stored yet. An entry row follows
    // the lines when there is at least one; totals are recomputed for a new
    // document (lInserimento).
    void CaricaAddebiti(qint32 nIDFatturaEmessa, bool lSoloProForma, const QString &cCliente);
    // The grid filled with the given lines (then the entry row); nothing
    // else (no totals).
    void MostraRighe(const std::vector<RigaFattura> &righe);
    // Every row removed.
    void SvuotaRighe();
    // The visible columns fitted to the grid's width, the rows to their text.
    void DimensionaGrigliaRighe();
    // The lines of the grid (rows 1 to Righe() - 1), as the save stores them
    // and the totals count them: kept by the editor as they are shown and
    // typed, never read back from the cells.
    std::vector<RigaFattura> Righe() const;
    // The line of grid row nRow (from 1); nullptr on the entry row or none.
    const RigaFattura *Riga(int nRow) const;

    // ---- Keys of the grid -------------------------------------------------------
    // F2 or F4: the current cell opened for input and its column's lookup
    // list run at once (services on column 1, VAT codes on column 13),
    // through the grid: a row chosen fills the line as its code typed and
    // Enter do (F4 in an open cell takes the same way, cDataGrid::ElencoCella).
    void TastoF2F4();
    // F7: the management data of the selected line (frmAltriDatiGestionali).
    // Nothing on a locked grid, on the entry row, or on a line with neither
    // text nor amount.
    void TastoF7();

    // ---- cDataGridHost ------------------------------------------------------------
    void CellaModifica(QString &cText, qint32 &nRow, qint32 &nCol, Currency &nValue, bool &lNuovaRiga,
                       bool &lSaltaCella) override;
    void CellaKeyPress(qint16 &KeyAscii, QLineEdit *objText, qint32 &nRow, qint32 &nCol) override;
    void CellaValidate(QString &cText, qint32 &nRow, qint32 &nCol, Currency &nValue, bool &Annulla) override;
    void CellaConferma(QString &cText, qint32 &nRow, qint32 &nCol, Currency &nValue, QLabel *etcInput) override;
    void RigaElimina(qint32 &nRow, bool &Cancel) override;
    void RigaEliminata(qint32 &nRow) override;
    void RigaFineInput(qint32 &nRow, bool &Cancel) override;
    void RigaInizioInput(qint32 nRow, qint32 &nColonnaInizio, bool lNuovaRiga) override;

private:
    struct Quantita
    {
        Currency nQuantita;
        Currency nImpUnitario;
        Currency nImporto;
    };
    Quantita eseguiQuantita(int riga);
    void scriviRiga(int riga, const RigaFattura &r);
    void scriviQuantita(int riga, const Quantita &q);
    QString siglaPredefinita() const;
    bool proForma() const { return m_modo == Modo::ProForma; }
    bool richiestaQuantita(int riga) const;
    void scriviRichiestaQuantita(int riga, bool valore);
    void aggiornaDopoRighe();
    RigaFattura *riga(int nRow);

    StatoFattura &m_stato;
    QPointer<QWidget> m_finestra;
    Modo m_modo = Modo::Fattura;
    QPointer<GrigliaRighe> m_griglia;
    std::unique_ptr<cDataGrid> m_objGridFattura;
    bool m_nuovaRiga = false;
    // The lines, row r of the grid being m_righe[r - 1] (the entry row has none).
    std::vector<RigaFattura> m_righe;
    // The row a new line was made for while it is typed (0 none), and the row
    // whose delete was confirmed.
    int m_rigaNuova = 0;
    qint32 m_rigaDaEliminare = 0;
};
