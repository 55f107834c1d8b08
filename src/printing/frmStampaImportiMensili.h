#pragma once

#include "framework/FinestraRecord.h"
#include "printing/SelezioneImportiMensili.h"

class QCheckBox;
class QLineEdit;

// "Stampa Importi Mensili": the periodic charges of the customers'
// subscriptions, twelve months to a line, printed as a landscape list. One
// input card and no list: its OK reads the subscriptions
// (SelezioneImportiMensili) and prints them (StampaImportiMensili); the card
// and its boxes stay as they are for the next run. Nothing is written.
class frmStampaImportiMensili : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmStampaImportiMensili(QWidget *parent = nullptr);
    ~frmStampaImportiMensili() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // What the card asks for, as the confirmation reads it.
    FiltroImportiMensili Filtro() const;

private:
    QCheckBox *Spunta(const char *nome, const QString &testo);
    void chkAttive_Click();

    QWidget *corInput0 = nullptr;
    QLineEdit *txtSigla = nullptr;
    QCheckBox *chkAttive = nullptr;
    QCheckBox *chkFineAss = nullptr;
    QCheckBox *chkSospesi = nullptr;
    QCheckBox *chkManuale = nullptr;
    QCheckBox *chkNoZero = nullptr;
};
