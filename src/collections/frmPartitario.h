#pragma once

#include "collections/SelezionePartitario.h"
#include "framework/FinestraRecord.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Partitario": the customer ledger of a date range, all documents or only
// the settled or the open ones, every customer or one. One input card and
// no list: its OK reads (SelezionePartitario) and prints (StampaPartitario),
// and the window stays open on the card for the next request. Nothing is
// written.
class frmPartitario : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmPartitario(QWidget *parent = nullptr);
    ~frmPartitario() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // What the card asks for, as the confirmation reads it: the customer
    // only while its box is ticked.
    FiltroPartitario Filtro() const;

private:
    void chkNominativo_Click();

    QWidget *corInput0 = nullptr;
    QComboBox *cmbSeleziona = nullptr;
    QCheckBox *chkNominativo = nullptr;
    QLineEdit *txtNominativo = nullptr;
    QLineEdit *txtDa = nullptr;
    QLineEdit *txtA = nullptr;
};
