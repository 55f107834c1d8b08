#pragma once

#include "collections/ArchivioRegistroIncassi.h"
#include "framework/FinestraRecord.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Incassi": the register of the collections of the company in line. The
// list of Incassi; the card "Incasso" shows a collection with its document,
// customer, every collection of the document and the balance left, and
// changes it (the box "Partita chiusa" decides the item) or deletes it (the
// item follows the balance left), through ArchivioRegistroIncassi. A new
// collection is taken by the quick collection window, which Aggiungi opens
// as this window closes. The side pane (session value HtmlIncassi) sums up
// the current collection and, on the list, links to the e-mail notice to
// its customer (page command InviaEMail).
class frmIncassi : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmIncassi(QWidget *parent = nullptr);
    ~frmIncassi() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAggiungi(bool &Annulla) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void RefreshBrowse(qint32 IDRecord, QString cFaseScheda, bool Annulla, bool lNonInizializzare) override;

    // The figures of the document in the card.
    Currency ImportoDocumento() const { return nImportoDocumento; }
    Currency Saldo() const { return nSaldo; }

    static const QString Didascalia;
    static const QString ChiaveHtml;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    ArchivioRegistroIncassi Archivio() const;
    // The document's amount, its other collections and the balance once the
    // card is saved (without the typed amount when lEscludiImporto).
    void CalcolaSaldoDocumento(bool lEscludiImporto);
    void MostraSaldo();
    void NotaPredefinita();
    void AggiornaPannelloIncassi();
    void InviaEMail(bool &AnnullaComando);

    QLineEdit *txtData = nullptr;
    QComboBox *cmbTipo = nullptr;
    QLineEdit *txtNote = nullptr;
    QLineEdit *txtConto = nullptr;
    QLineEdit *txtImporto = nullptr;
    QCheckBox *chkPartita = nullptr;

    qint32 IDFattura = 0;
    quint8 m_tipoLetto = 0; // the stored type, kept when the list shows none
    Currency nImportoDocumento;
    Currency nAltriIncassi;
    Currency nSaldo;
    // The typed amount goes beyond the balance (as of the last CalcolaSaldoDocumento).
    bool m_importoEccedente = false;
    bool lRicercaAttiva = false;
    bool lElencoVisibile = false;
};
