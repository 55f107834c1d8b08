#pragma once

#include "sdihub/FinestraMeseArchivio.h"

// "Seleziona Archivio SdI": the month the detail windows of the hub's flows
// show next (entry 0: the working journals). OK, or a side-menu link that
// runs a menu command, stores it in ArchivioSdISelezionato.
class frmSelezionaArchivioSdI : public FinestraMeseArchivio
{
    Q_OBJECT

public:
    explicit frmSelezionaArchivioSdI(QWidget *parent = nullptr);
    ~frmSelezionaArchivioSdI() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
};
