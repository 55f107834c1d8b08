#pragma once

#include "framework/tqExplorerBarHost.h"
#include "services/ArchivioPianoDeiConti.h"

#include <QWidget>

class QLineEdit;
class QTableView;
class tqExplorerBar;

// "Piano dei Conti": the company's chart of accounts (revenue accounts of
// services and charges, accounts into which collections are paid), each
// with its code in the accounting program. The list of accounts; input card
// 0 the account. Also the accounts' lookup list (ElencoPianoDeiConti). What
// it reads and writes goes through ArchivioPianoDeiConti.
class frmPianoDeiConti : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmPianoDeiConti(QWidget *parent = nullptr);
    ~frmPianoDeiConti() override;

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;

private:
    ArchivioPianoDeiConti Archivio() const;
    void Segnala(const std::exception &e);
    // The code field's own check and directive, as leaving it does.
    void ValidaCodice();

    tqExplorerBar *m_frame = nullptr;
    QTableView *m_dbgElenco = nullptr;
    QLineEdit *txtCodice = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QLineEdit *txtContabilita = nullptr;
    // The account as it was read (or saved last): a save writes over these values.
    Conto m_letto;
    bool m_inValidazione = false;
};
