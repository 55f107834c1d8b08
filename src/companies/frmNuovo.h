#pragma once

#include "framework/FinestraRecord.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;

// "Nuova Azienda": creates a company from its code and name
// (ArchivioAziende::CreaAzienda) and, with "Metti in linea l'azienda"
// ticked, puts it in line. One card, no list: the frame opens it for a new
// entry and closes the window after the confirmation.
class frmNuovo : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmNuovo(QWidget *parent = nullptr);

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    // Leaving the card never asks to save.
    void SchedaModificata(DatiScheda &, bool &lModificata) override { lModificata = false; }
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    enum : quint8 { DatoSigla = 0, DatoDenominazione, DatoStudio, NumeroDati };

    QGridLayout *m_griglia = nullptr;
    QLineEdit *txtSigla = nullptr;
    QLineEdit *txtDenominazione = nullptr;
    QCheckBox *chkStudio = nullptr;
};
