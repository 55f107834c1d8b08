#pragma once

#include "framework/FinestraRecord.h"
#include "services/ArchivioStatistiche.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Elenco prestazioni": how much was invoiced in a period for each service
// or statistical grouping, with each line's share of the period, printed
// with the movements or the customers behind each line when asked. One
// input card and no list; its OK computes (ArchivioStatistiche) and prints
// (StampaStatistiche), and the card stays for the next run. Nothing is written.
class frmStatistiche : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmStatistiche(QWidget *parent = nullptr);
    ~frmStatistiche() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // What the card asks for, as the confirmation reads it.
    ParametriStatistiche Parametri() const;
    DettaglioStatistiche Dettaglio() const;

private:
    void chkCliente_Click();
    void chkDettaglio_Click();
    void chkPrestazione_Click();
    void chkRaggruppamento_Click();
    void opzioni_Click();

    QLineEdit *txtDa = nullptr;
    QLineEdit *txtA = nullptr;
    QRadioButton *optPrestazione = nullptr;
    QRadioButton *optRaggruppamento = nullptr;
    QCheckBox *chkPrestazione = nullptr;
    QLineEdit *txtPrestazione = nullptr;
    QCheckBox *chkRaggruppamento = nullptr;
    QLineEdit *txtRaggruppamento = nullptr;
    QCheckBox *chkDettaglio = nullptr;
    QCheckBox *chkCliente = nullptr;
};
