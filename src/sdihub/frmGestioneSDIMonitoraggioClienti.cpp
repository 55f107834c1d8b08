/*
 * Supplies the client side of the shared monitoring window: its titles, the page of a row, built
 * over the hub's shared connection, and the file for that page.
 */
#include "sdihub/frmGestioneSDIMonitoraggioClienti.h"

#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "sdihub/MonitoraggioFlussi.h"

frmGestioneSDIMonitoraggioClienti::frmGestioneSDIMonitoraggioClienti(QWidget *parent)
    : FinestraMonitoraggio(QStringLiteral("frmGestioneSDIMonitoraggioClienti"),
                           QStringLiteral("Monitoraggio Flussi Clienti"), QStringLiteral("Monitoraggio Flusso Clienti"),
                           parent)
{
}

frmGestioneSDIMonitoraggioClienti::~frmGestioneSDIMonitoraggioClienti() = default;

// Static, so the path can be had without a window. It carries no row id, so the pages of different
// rows share one file.
QString frmGestioneSDIMonitoraggioClienti::NomeFilePagina()
{
    return tqVersioni::CartellaTemp() + QStringLiteral("FileMonitoraggioClienti.htm");
}

QString frmGestioneSDIMonitoraggioClienti::Pagina(qint64 id)
{
    return MonitoraggioFlussi::PaginaClienti(tqGestioneTabelle::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub),
                                             id);
}
