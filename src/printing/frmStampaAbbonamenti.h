#pragma once

#include "framework/FinestraRecord.h"
#include "printing/SelezioneAbbonamenti.h"

class QCheckBox;
class QLineEdit;

// "Stampa Abbonamenti": the customers' subscriptions printed as a list,
// grouped by customer. One input card and no list: a service (or every
// service of its grouping) and one of two restrictions on the assistance
// dates against today; its OK reads the subscriptions (SelezioneAbbonamenti)
// and prints them (StampaAbbonamenti). Nothing is written.
class frmStampaAbbonamenti : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmStampaAbbonamenti(QWidget *parent = nullptr);
    ~frmStampaAbbonamenti() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // What the card asks for, with today from the program's clock.
    FiltroAbbonamenti Filtro() const;

private:
    void chkAttivo_Click();
    void chkFineAss_Click();

    QWidget *corInput0 = nullptr;
    QLineEdit *txtSigla = nullptr;
    QCheckBox *chkGruppo = nullptr;
    QCheckBox *chkAttivo = nullptr;
    QCheckBox *chkFineAss = nullptr;
};
