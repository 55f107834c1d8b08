#pragma once

#include "framework/FinestraRecord.h"

class QLineEdit;

// "Salva con Nome Azienda": copies the company in line under a new code
// (ArchivioAziende::DuplicaAzienda). One card, no list.
class frmSalvaConNome : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmSalvaConNome(QWidget *parent = nullptr);

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    // Leaving the card never asks to save.
    void SchedaModificata(DatiScheda &, bool &lModificata) override { lModificata = false; }
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

private:
    enum : quint8 { DatoSigla = 0, NumeroDati };

    QLineEdit *txtSigla = nullptr;
};
