#pragma once

#include "framework/FinestraRecord.h"
#include "services/ArchivioPianoDeiConti.h"

class QLineEdit;

// "Piano dei Conti": the company's chart of accounts (revenue accounts of
// services and charges, accounts into which collections are paid), each
// with its code in the accounting program. The list of accounts; input card
// 0 the account. Also the accounts' lookup list (ElencoPianoDeiConti). What
// it reads and writes goes through ArchivioPianoDeiConti.
class frmPianoDeiConti : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmPianoDeiConti(QWidget *parent = nullptr);
    ~frmPianoDeiConti() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;

private:
    ArchivioPianoDeiConti Archivio() const;

    QLineEdit *txtCodice = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QLineEdit *txtContabilita = nullptr;
    // The account as it was read (or saved last): a save writes over these values.
    Conto m_letto;
};
