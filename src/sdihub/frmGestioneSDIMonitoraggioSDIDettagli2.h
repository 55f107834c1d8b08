#pragma once

#include "sdihub/FinestraDettagliFlussi.h"

// "Flussi SDI - Dettagli Monitoraggio (da SDI)": the files received from SdI
// and routed to the clients, one detail row at a time, with their page; the
// commands "FODaSdi", "FEDaSdi", "FileCliente" open the supply, the file as
// SdI sent it (a signed one as its XML) and the client's zip;
// "CopiaFileCliente" copies the zip into the hand-sending folder.
class frmGestioneSDIMonitoraggioSDIDettagli2 : public FinestraDettagliFlussi
{
    Q_OBJECT

public:
    explicit frmGestioneSDIMonitoraggioSDIDettagli2(QWidget *parent = nullptr);
    ~frmGestioneSDIMonitoraggioSDIDettagli2() override;

    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;

protected:
    QString Pagina(qint64 id) override;
    QString NomePagina() const override { return QStringLiteral("FileDettagliSDI2.htm"); }

private:
    void FEDaSdi(const DettagliFlussiHub::FileDaSdI &f, bool &AnnullaComando);
    void CopiaFileCliente(const DettagliFlussiHub::FileDaSdI &f, bool &AnnullaComando);
};
