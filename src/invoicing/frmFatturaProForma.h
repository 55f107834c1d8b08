#pragma once

#include "framework/FinestraRecord.h"
#include "invoicing/StatoFattura.h"
#include "invoicing/TotaliFattura.h"

#include <QWidget>

#include <map>
#include <memory>

class cDataGrid;
class EditorRigheFattura;
class GrigliaRighe;
class QCheckBox;
class QLineEdit;
class ComandiProForma;

// "Fattura Pro-Forma": the pro-formas written, looked up, changed and
// deleted one at a time. A pro-forma is its header (FattureProForma), its
// VAT summary and, as its lines, the charge-queue rows it holds: the card
// links and writes back charges, it never copies them.
//
// Input card 0 holds number, date, customer, the line grid grdInput0 (edited
// by EditorRigheFattura in its pro-forma form), the cash discount and the
// totals; card 1 "Dettaglio Iva" the VAT summary grdInput1 and the totals
// again; print card 0 prints the pro-forma. The totals are the editor's
// computation with the pro-forma's rules; reading and writing go through
// ArchivioProForma, the side-menu commands through ComandiProForma.
class frmFatturaProForma : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmFatturaProForma(QWidget *parent = nullptr);
    ~frmFatturaProForma() override;

    // The lines' editor (nullptr before InizializzaInput).
    EditorRigheFattura *Righe() const { return m_righe.get(); }
    // The totals last computed or loaded, as the labels show them.
    const TotaliFattura::RisultatoTotali &Totali() const { return m_totali; }
    // The working rates and codes of the card (the customer's withholding and exemption).
    const TotaliFattura::AliquoteTotali &Aliquote() const { return m_aliquote; }
    // The card holds a new pro-forma / one already invoiced.
    bool NuovaProForma() const { return m_stato.lInserimento; }
    bool Fatturata() const { return m_lFatturata; }

    // Totals and VAT summary recomputed from the lines and shown on both cards.
    void CalcolaTotali();
    // Contribution and withholding labels shown or hidden (all hidden with lNascondi).
    void MostraTotaliContributi(bool lNascondi);
    // The side note rebuilt into HtmlNote and the page re-resolved (not while
    // the search box has the focus).
    void AggiornaNoteHtml();

    // ---- Frame events ------------------------------------------------------------
    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SelezioneValidate(qint32 IDRecord, bool &Annulla, qint32 Operazione) override;
    void Stampa(quint8 nScheda) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void CostruisciSchede();
    // The customer's withholding and exemption for the document, read anew
    // from the company's rate; the editor's state follows.
    void DatiCliente(qint64 nCodRubrica, const QDate &dData);
    void ImpostaAliquote(const TotaliFattura::AliquoteTotali &aliquote,
                         const QString &cDescrizioneEsenzione = QString());
    // The lines shown: the pro-forma's (nIDProForma) or the customer's free
    // charges (0); the invoiced ones remembered.
    void CaricaRigheFattura(qint32 nIDProForma);
    void MostraTestiTotali();
    // The customer field's code (0 when empty or not a number) and the date field.
    qint64 Cliente() const;
    QDate Data() const;
    qint32 Numero() const;
    // Commands of the side menu and the print card.
    ComandiProForma Comandi();

    void grdInput0_GotFocus();
    void grdInput0_KeyDown(int &codice, int shift);

    StatoFattura m_stato;
    TotaliFattura::AliquoteTotali m_aliquote;
    TotaliFattura::RisultatoTotali m_totali;
    std::unique_ptr<EditorRigheFattura> m_righe;
    std::unique_ptr<cDataGrid> m_objGridIva;
    // Invoice of each invoiced line, by its charge Id.
    std::map<qint32, qint32> m_fatturate;
    bool m_lFatturata = false;
    bool m_lElencoVisibile = false;

    // Controls.
    QWidget *corInput[2] = {};
    QWidget *corStampa0 = nullptr;
    QLineEdit *txtNumero = nullptr;
    QLineEdit *txtData = nullptr;
    QLineEdit *txtNominativo = nullptr;
    QCheckBox *chkModifica = nullptr;
    QLineEdit *txtImportoScontoCassa = nullptr;
    GrigliaRighe *grdInput0 = nullptr;
    GrigliaRighe *grdInput1 = nullptr;
};
