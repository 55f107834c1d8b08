#pragma once

#include "framework/FinestraRecord.h"

class QLineEdit;

// "Elimina Azienda": deletes the company in line once the user has typed
// the confirmation "26204" (ArchivioAziende::EliminaAzienda). One card, no list.
class frmElimina : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmElimina(QWidget *parent = nullptr);

    void InizializzaInput(DatiScheda &aDati) override;
    // Leaving the card never asks to save.
    void SchedaModificata(DatiScheda &, bool &lModificata) override { lModificata = false; }
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

private:
    enum : quint8 { DatoConferma = 0, NumeroDati };

    QLineEdit *txtDescrizione = nullptr;
};
