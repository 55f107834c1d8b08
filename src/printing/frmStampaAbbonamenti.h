#pragma once

#include "framework/tqExplorerBarHost.h"
#include "printing/SelezioneAbbonamenti.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class tqExplorerBar;

// "Stampa Abbonamenti": the customers' subscriptions printed as a list,
// grouped by customer. One input card and no list: a service (or every
// service of its grouping) and one of two restrictions on the assistance
// dates against today; its OK reads the subscriptions (SelezioneAbbonamenti)
// and prints them (StampaAbbonamenti). Nothing is written.
class frmStampaAbbonamenti : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmStampaAbbonamenti(QWidget *parent = nullptr);
    ~frmStampaAbbonamenti() override;

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // What the card asks for, with today from the program's clock.
    FiltroAbbonamenti Filtro() const;

private:
    void txtSigla_Validate();
    void chkAttivo_Click();
    void chkFineAss_Click();

    tqExplorerBar *m_frame = nullptr;
    QWidget *corInput0 = nullptr;
    QLineEdit *txtSigla = nullptr;
    QLabel *etcLabel0 = nullptr;
    QCheckBox *chkGruppo = nullptr;
    QCheckBox *chkAttivo = nullptr;
    QCheckBox *chkFineAss = nullptr;
    bool m_inValidazione = false;
};
