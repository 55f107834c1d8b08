/*
 * Supplies the SDI side of the shared monitoring window, with the page of a row built over the
 * hub's shared connection.
 */
#include "sdihub/frmGestioneSDIMonitoraggioSDI.h"

#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "sdihub/MonitoraggioFlussi.h"

frmGestioneSDIMonitoraggioSDI::frmGestioneSDIMonitoraggioSDI(QWidget *parent)
    : FinestraMonitoraggio(QStringLiteral("frmGestioneSDIMonitoraggioSDI"), QStringLiteral("Monitoraggio Flussi SDI"),
                           QStringLiteral("Monitoraggio Flussi SDI"), parent)
{
}

frmGestioneSDIMonitoraggioSDI::~frmGestioneSDIMonitoraggioSDI() = default;

// Needs no window to be called. The name differs from the client window's file, so the two pages
// don't overwrite each other.
QString frmGestioneSDIMonitoraggioSDI::NomeFilePagina()
{
    return tqVersioni::CartellaTemp() + QStringLiteral("FileMonitoraggioSDI.htm");
}

QString frmGestioneSDIMonitoraggioSDI::Pagina(qint64 id)
{
    return MonitoraggioFlussi::PaginaSdI(tqGestioneTabelle::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub), id);
}
