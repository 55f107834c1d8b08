#pragma once

#include "sdihub/FinestraDettagliFlussi.h"

// "Flussi SDI - Dettagli Monitoraggio (verso SDI)": the client packages that
// went towards SdI, one detail row at a time, with the table of their files
// and the state towards SdI; the commands "FileCliente", "FIaSdI" and "Esito"
// open the package, the supply and the outcome.
class frmGestioneSDIMonitoraggioSDIDettagli : public FinestraDettagliFlussi
{
    Q_OBJECT

public:
    explicit frmGestioneSDIMonitoraggioSDIDettagli(QWidget *parent = nullptr);
    ~frmGestioneSDIMonitoraggioSDIDettagli() override;

    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;

protected:
    QString Pagina(qint64 id) override;
    QString NomePagina() const override { return QStringLiteral("FileDettagliSDI.htm"); }
};
