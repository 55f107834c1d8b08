#pragma once

#include "framework/FinestraRecord.h"
#include "mail/SelezioneClienti.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Comunicazione a Clienti": selects the customers of a document run by
// invoicing status, town or province of the postal branch and service,
// chooses print or e-mail, writes the selection (SelezioneClienti) and hands
// over to the merge window ("ElaboraDocumento"). With no customer found it
// says so and stays open; the side menu's "VisualizzaElenco" writes the
// selection and shows its list.
class frmComunicazioneClienti : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmComunicazioneClienti(QWidget *parent = nullptr);
    ~frmComunicazioneClienti() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // The card as the selection reads it.
    SelezioneClienti::Criteri Criteri() const;

private:
    // Writes ModalitaInvio and the selection; how many customers it holds.
    int SelezionaClienti();

    QCheckBox *chkStampa = nullptr;
    QCheckBox *chkEmail = nullptr;
    QCheckBox *chkSospesi = nullptr;
    QCheckBox *chkFineAssistenza = nullptr;
    QCheckBox *chkFatture = nullptr;
    QCheckBox *chkComune = nullptr;
    QLineEdit *txtComune = nullptr;
    QCheckBox *chkProvincia = nullptr;
    QComboBox *cmbProvincia = nullptr;
    QCheckBox *chkProgramma = nullptr;
    QLineEdit *txtProgramma = nullptr;
};
