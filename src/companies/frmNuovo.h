#pragma once

#include "companies/FinestraScheda.h"

class QCheckBox;
class QLineEdit;

// "Nuova Azienda": creates a company from its code and name
// (ArchivioAziende::CreaAzienda) and, with "Metti in linea l'azienda"
// ticked, puts it in line. One card, no list: the frame opens it for a new
// entry and closes the window after the confirmation.
class frmNuovo : public FinestraSchedaAzienda
{
    Q_OBJECT

public:
    explicit frmNuovo(QWidget *parent = nullptr);

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLineEdit *txtSigla = nullptr;
    QLineEdit *txtDenominazione = nullptr;
    QCheckBox *chkStudio = nullptr;
};
