#pragma once

#include "companies/FinestraScheda.h"

class QLineEdit;

// "Elimina Azienda": deletes the company in line once the user has typed
// the confirmation "26204" (ArchivioAziende::EliminaAzienda). One card, no list.
class frmElimina : public FinestraSchedaAzienda
{
    Q_OBJECT

public:
    explicit frmElimina(QWidget *parent = nullptr);

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

private:
    QLineEdit *txtDescrizione = nullptr;
};
