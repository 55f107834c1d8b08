#pragma once

#include "companies/FinestraScheda.h"

class QLabel;
class QLineEdit;

// "Salva con Nome Azienda": copies the company in line under a new code
// (ArchivioAziende::DuplicaAzienda). One card, no list.
class frmSalvaConNome : public FinestraSchedaAzienda
{
    Q_OBJECT

public:
    explicit frmSalvaConNome(QWidget *parent = nullptr);

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

private:
    QLabel *m_etcLabel0 = nullptr;
    QLabel *m_etcLabel5 = nullptr;
    QLineEdit *txtSigla = nullptr;
};
