#pragma once

#include "archiving/FinestraDocumentiAnno.h"

// "Esportazione Fatture in PDF": the issued documents of one year (a range of
// numbers) written as one PDF each into a folder the user picks
// (EsportazionePdf). One input card, no list; its OK runs the export.
class frmDigitalizzazioneFatture : public FinestraDocumentiAnno
{
    Q_OBJECT

public:
    enum : quint8 { DatoTarget = 3, NumeroDati };

    explicit frmDigitalizzazioneFatture(QWidget *parent = nullptr);
    ~frmDigitalizzazioneFatture() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

private:
    QLabel *etcCount = nullptr;
};
