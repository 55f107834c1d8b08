#pragma once

#include "framework/FinestraRecord.h"
#include "invoicing/ControlliFattura.h"
#include "invoicing/DocumentoFattura.h"
#include "invoicing/StatoFattura.h"
#include "invoicing/TotaliFattura.h"

#include <QWidget>

#include <array>
#include <memory>

class cDataGrid;
class EditorRigheFattura;
class GrigliaRighe;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class tqExplorerBar;

// "Fattura Immediata": the one window in which the immediate invoices, the
// credit notes and the integration documents of every numbering series are
// entered, shown, changed, deleted, printed and e-mailed. The series is
// taken from the session values when the window starts (SerieFattura) and
// kept: a command key of another series while the window is open starts the
// window again for that series (RichiestaRiapertura).
//
// Input card 0 holds the document (number, date, customer, the line grid
// grdInput0 edited by EditorRigheFattura, totals), card 1 the VAT summary
// grdInput1, card 2 the e-invoice header data, card 3 the supplementary
// references grdInput3 with its inner card corScheda3; print card 0 the
// document, print card 1 the postal slip. Totals and the status panel are
// computed by TotaliFattura and PannelloDocumento; the window shows them.
class frmFatturaImmediata : public FinestraRecord
{
    Q_OBJECT

public:
    static constexpr quint8 NumeroDati = 30;

    explicit frmFatturaImmediata(QWidget *parent = nullptr);
    ~frmFatturaImmediata() override;

    // The state the editor's steps share.
    StatoFattura &Stato() { return m_stato; }
    const StatoFattura &Stato() const { return m_stato; }
    // The lines' editor of grdInput0 (nullptr before InizializzaInput).
    EditorRigheFattura *Righe() const { return m_righe.get(); }
    // The grid editors of the VAT summary and of the references (read only).
    cDataGrid *objGridIva() const { return m_objGridIva.get(); }
    cDataGrid *objGridDatiSupplementari() const { return m_objGridDatiSupplementari.get(); }
    // The totals last computed, as the save stores them.
    const TotaliFattura::RisultatoTotali &Totali() const { return m_totali; }

    // The dispatcher asked for the window again: when the session's series
    // differs from the window's own, the window closes (an open card is
    // left as the frame leaves it, asking to save a changed one) and answers
    // true, so that a new window starts for the new series; false otherwise
    // (also when the user kept the card).
    Q_INVOKABLE bool RichiestaRiapertura();

    // Totals and VAT summary recomputed from the lines and shown on cards 0 and 1.
    void CalcolaTotali();
    // The value labels of the totals on cards 0 and 1, as (n of etcLabel, text).
    static std::vector<std::pair<int, QString>> TestiTotali(const TotaliFattura::RisultatoTotali &totali);
    // Contribution and withholding labels shown or hidden (all hidden with lNascondiTutti).
    void ImpostaVisibilitaTotali(bool lNascondiTutti);
    // The stored VAT detail of the document shown as stored.
    void CaricaDettaglioIva(qint32 nIdFattura);
    // The status panel rebuilt into HtmlNote and the page re-resolved.
    void AggiornaPannelloDocumento();
    // The status panel emptied and the page re-resolved.
    void SvuotaPannelloDocumento();

    // ---- Frame events ------------------------------------------------------------
    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaAnnulla(DatiScheda &aDati, qint32 IDRecord, bool lNonInizializzare) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

    // ---- New document and card checks ---------------------------------------------
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;

private:
    // The document on the card, built once for the checks and the save: the
    // fields as typed, the totals and VAT summary as last computed (or
    // loaded), the lines as the editor keeps them, card 2 and 3's data.
    DocumentoFattura DocumentoScheda() const;
    // The totals' value labels written from m_totali.
    void MostraTestiTotali();
    // What a card check decided, carried out on the card.
    void ApplicaEsitoControllo(DatiScheda &aDati, const DocumentoFattura &doc,
                               const ControlliFattura::EsitoControllo &esito);
    // The fields checked when left are flagged in the window's definitions;
    // the customer box also imports (below).
    void CollegaControlliScheda();
    void txtImportoScontoCassa_LostFocus();
    // "*" in the customer box of a reverse-charge series: a received invoice
    // imported, before the frame checks the box.
    void txtNominativo_Importa();
    void ImportaFatturaReverse();

public:
    // ---- Saving, loading, deleting; e-invoice data and references -----------------
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;
    // The references of card 3, in the grid's order, as the save stores them.
    std::vector<RiferimentoSupplementare> Riferimenti() const;
    // The payment detail boxes enabled exactly when a payment mode is typed.
    void AbilitaDatiPagamento();

private:
    // The stamp box and the payment mode box of card 2, bound once at start-up.
    void CollegaDatiFatturaElettronica();
    void chkBolloAssolto_Click();
    // Card 2 filled from / read into the e-invoice header data.
    void MostraDatiFatturaElettronica(const DatiFatturaElettronicaDocumento &dati);
    DatiFatturaElettronicaDocumento DatiFatturaElettronicaScheda() const;
    // Card 3's grid rebuilt from the references, the row nRiga (0-based) current.
    void MostraRiferimenti(const std::vector<RiferimentoSupplementare> &riferimenti, int nRiga = -1);

    // The reference row the inner card edits (-1: a new one).
    int m_nRigaRiferimento = -1;

public:
    // ---- Commands, printing, status of the cards ----------------------------------
    void Stampa(quint8 nScheda) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLineEdit *Testo(QWidget *scheda, const QString &nome);
    // The cards, one function each, then the grids' events.
    void CostruisciSchede();
    void SchedaDocumento();
    void SchedaRiepilogoIva();
    void SchedaDatiFatturaElettronica();
    void SchedaRiferimenti();
    void SchedeStampa();
    void CollegaGriglie();
    void ImpostaDati(DatiScheda &aDati);
    void CostruisciGrigliaIva();
    void CostruisciGrigliaRiferimenti();
    void DimensionaGriglie();

    // Keys of the window, before its controls: Alt+F, Alt+P, Alt+X.
    bool TastoFinestra(QKeyEvent *tasto);
    // Events of the grids and of the list.
    void grdInput0_GotFocus();
    void grdInput0_KeyDown(int &codice, int shift);
    void grdInput3_KeyDown(int &codice, int shift);
    void grdInput3_DblClick();
    void etcLabel80_Click();

    StatoFattura m_stato;
    std::unique_ptr<EditorRigheFattura> m_righe;
    std::unique_ptr<cDataGrid> m_objGridIva;
    std::unique_ptr<cDataGrid> m_objGridDatiSupplementari;
    TotaliFattura::RisultatoTotali m_totali;

    // Controls.
    QWidget *corInput[4] = {};
    QWidget *corStampa[2] = {};
    QWidget *corScheda3 = nullptr;
    QLineEdit *txtNumero = nullptr;
    QLineEdit *txtData = nullptr;
    QLineEdit *txtNominativo = nullptr;
    QLineEdit *txtCodIncasso = nullptr;
    QCheckBox *chkModifica = nullptr;
    QLineEdit *txtImportoScontoCassa = nullptr;
    GrigliaRighe *grdInput0 = nullptr;
    GrigliaRighe *grdInput1 = nullptr;
    GrigliaRighe *grdInput3 = nullptr;
    QCheckBox *chkBolloAssolto = nullptr;
    QComboBox *cmbEsigibilitaIva = nullptr;
    QComboBox *cmbTipo = nullptr;
};
