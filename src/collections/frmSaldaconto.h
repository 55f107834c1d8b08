#pragma once

#include "collections/CalcoloSaldaconto.h"
#include "framework/FinestraRecord.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class ModelloSaldaconto;

// "Saldaconto clienti": one amount collected from a customer spread over its
// open documents. The list of the customers; input card 0 "Saldaconto" the
// customer's open documents (lswSaldo), ticked by the user or drawn in by the
// amount typed, written as one collection each, the documents collected in
// full closed, through ArchivioSaldaconto; print card 0 "Rapportino Incasso"
// the collection receipts of a period. The side pane shows the customer's
// block, balance, open pro-formas and charges to invoice (HtmlSaldoCliente).
// Another window hands it a customer through the session value IDCliente.
class frmSaldaconto : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmSaldaconto(QWidget *parent = nullptr);
    ~frmSaldaconto() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void StampaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void Stampa(quint8 nScheda) override;
    void RefreshBrowse(qint32 IDRecord, QString cFaseScheda, bool Annulla, bool lNonInizializzare) override;

    // The rows of the customer in the card, as the list shows them.
    const std::vector<RigaSaldaconto> &Righe() const { return m_righe; }

    static const QString ChiaveHtml;
    static const QString ChiaveCliente;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // The user ticked or unticked a row: every ticked row takes its residual.
    void lswSaldo_ItemCheck();
    void chkNominativi_Click();
    void AggiornaSaldoClienteHtml();
    void MostraOK(bool visibile);

    QTableView *lswSaldo = nullptr;
    ModelloSaldaconto *m_modello = nullptr;
    QWidget *corSaldo = nullptr;
    QLineEdit *txtImporto = nullptr;
    QLineEdit *txtData = nullptr;
    QComboBox *cmbTipo = nullptr;
    QLineEdit *txtConto = nullptr;
    QLineEdit *txtDa = nullptr;
    QLineEdit *txtA = nullptr;
    QCheckBox *chkNominativi = nullptr;
    QLineEdit *txtDal = nullptr;
    QLineEdit *txtAl = nullptr;
    QCheckBox *chkElenco = nullptr;

    std::vector<RigaSaldaconto> m_righe;
    qint32 m_idCliente = 0;
    bool lRicercaInCorso = false;
    bool lSalvataggioEseguito = false;
};
