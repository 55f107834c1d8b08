#pragma once

#include "sdihub/FinestraMeseArchivio.h"

// "Copia Archivio SdI Mese": moves the journal rows of the month chosen, with
// every file they name, out of the working database and share into the
// month's archive (ArchivioMensileHub::CopiaMese); closes when done.
class frmCopiaArchivioSdiMese : public FinestraMeseArchivio
{
    Q_OBJECT

public:
    explicit frmCopiaArchivioSdiMese(QWidget *parent = nullptr);
    ~frmCopiaArchivioSdiMese() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
};
