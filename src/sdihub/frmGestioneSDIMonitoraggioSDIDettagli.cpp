/*
 * Builds the page of a package sent towards SdI and opens the files belonging to the selected row.
 * The page and the commands both read through the base window's Fonte, the first by the id it is
 * given, the second by the frame's current record.
 */
#include "sdihub/frmGestioneSDIMonitoraggioSDIDettagli.h"

#include "framework/tqExplorerBar.h"

frmGestioneSDIMonitoraggioSDIDettagli::frmGestioneSDIMonitoraggioSDIDettagli(QWidget *parent)
    : FinestraDettagliFlussi(QStringLiteral("frmGestioneSDIMonitoraggioSDIDettagli"),
                             QStringLiteral("Flussi SDI - Dettagli Monitoraggio (verso SDI)"),
                             QStringLiteral("Pacchetti inviati verso SDI"), parent)
{
}

frmGestioneSDIMonitoraggioSDIDettagli::~frmGestioneSDIMonitoraggioSDIDettagli() = default;

QString frmGestioneSDIMonitoraggioSDIDettagli::Pagina(qint64 id)
{
    return DettagliFlussiHub::PaginaVersoSdI(Fonte(), id);
}

void frmGestioneSDIMonitoraggioSDIDettagli::MenuComando(qint32 &nTipo, QString &cComando, quint8 &,
                                                        bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Form)
        return;
    // These comparisons respect capitals. A command that matches none of them returns before the
    // hub is read, with AnnullaComando untouched.
    const bool cliente = cComando == QLatin1String("FileCliente");
    const bool fornitura = cComando == QLatin1String("FIaSdI");
    const bool esito = cComando == QLatin1String("Esito");
    if (!cliente && !fornitura && !esito)
        return;
    // The paths read again at every command; a row not found leaves them empty.
    const DettagliFlussiHub::FileVersoSdI f = DettagliFlussiHub::LeggiVersoSdI(Fonte(), Frame()->IDRecord());
    (void)ApriFile(cliente ? f.cliente : fornitura ? f.fornitura : f.esito, AnnullaComando);
}
