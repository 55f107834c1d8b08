#pragma once

#include "sdihub/FinestraMonitoraggio.h"

// "Monitoraggio Flussi Clienti": the journal's rows, each told in words in its card.
class frmGestioneSDIMonitoraggioClienti : public FinestraMonitoraggio
{
    Q_OBJECT

public:
    explicit frmGestioneSDIMonitoraggioClienti(QWidget *parent = nullptr);
    ~frmGestioneSDIMonitoraggioClienti() override;

    static QString NomeFilePagina();

protected:
    QString Pagina(qint64 id) override;
    QString FilePagina() const override { return NomeFilePagina(); }
};
