#pragma once

#include "sdihub/FinestraMonitoraggio.h"

// "Monitoraggio Flussi SDI": the journal's rows, each told in words in its card.
class frmGestioneSDIMonitoraggioSDI : public FinestraMonitoraggio
{
    Q_OBJECT

public:
    explicit frmGestioneSDIMonitoraggioSDI(QWidget *parent = nullptr);
    ~frmGestioneSDIMonitoraggioSDI() override;

    static QString NomeFilePagina();

protected:
    QString Pagina(qint64 id) override;
    QString FilePagina() const override { return NomeFilePagina(); }
};
