#pragma once

#include "framework/FinestraRecord.h"
#include "mail/OspiteSelezionati.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Email interno": sends a standard document of the catalogue, merged for
// each customer, as the text of one e-mail per customer. The recipients are
// the customers with an e-mail address that meet the criteria (service,
// active or ended assistance, suspended invoicing, invoices to settle
// between two dates); each change of a criterion rewrites the selection,
// which the check list may narrow. The document's working copy
// (Temporaneo.rtf in the user's own temporary folder) is made once per
// document number and may be edited ("ModificaDocumento"); the subject
// (empty: the title), the signature and one attachment go with every message.
class frmEmailInterno : public FinestraRecord, public OspiteSelezionati
{
    Q_OBJECT

public:
    explicit frmEmailInterno(QWidget *parent = nullptr);
    ~frmEmailInterno() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // "(n destinatari attualmente selezionati)".
    void VisualizzaSelezionati(qint32 nClienti) override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void SelezionaDestinatari();
    void ContaDestinatari();
    // Makes the working copy of the document typed, unless it is the last
    // one copied; false (told) when the number or its file is missing.
    bool PreparaCopia();
    void ModificaDocumento();
    void Sfoglia();
    void CompletaDate();
    void Criterio();

    bool m_catalogoAperto = false;
    int m_ultimoDocumento = 0;
    int m_destinatari = 0;
    bool m_pronta = false;
    // The card is in place: changes of the criteria now come from the user.
    bool m_schedaPronta = false;

    QLineEdit *txtDocumento = nullptr;
    QLineEdit *txtOggetto = nullptr;
    QLineEdit *txtAllegato = nullptr;
    QCheckBox *chkFirma = nullptr;
    QCheckBox *chkAttivo = nullptr;
    QCheckBox *chkSospesi = nullptr;
    QCheckBox *chkFineAssistenza = nullptr;
    QCheckBox *chkFatture = nullptr;
    QLineEdit *txtProgramma = nullptr;
    QLineEdit *txtDa = nullptr;
    QLineEdit *txtA = nullptr;
    QLabel *etcNumeroDestinatari = nullptr;
    QLabel *etcDestinatari = nullptr;
    QPushButton *cmdSfoglia = nullptr;
};
