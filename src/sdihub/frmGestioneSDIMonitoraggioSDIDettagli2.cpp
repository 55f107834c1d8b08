/*
 * Builds the page of a file received from SdI and carries out the commands on the selected row.
 * MenuComando reads the row's paths once and hands them to the branch for that command. Files are
 * opened through the base window's ApriFile, while the copy is done here with the file system. The
 * branches report failure through AnnullaComando, after a message where this code finds the
 * problem itself.
 */
#include "sdihub/frmGestioneSDIMonitoraggioSDIDettagli2.h"

#include "common/Orologio.h"
#include "common/tqSistema.h"
#include "framework/tqExplorerBar.h"
#include "sdihub/HubSdi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dh = DettagliFlussiHub;

frmGestioneSDIMonitoraggioSDIDettagli2::frmGestioneSDIMonitoraggioSDIDettagli2(QWidget *parent)
    : FinestraDettagliFlussi(QStringLiteral("frmGestioneSDIMonitoraggioSDIDettagli2"),
                             QStringLiteral("Flussi SDI - Dettagli Monitoraggio (da SDI)"),
                             QStringLiteral("File ricevuti da SDI"), parent)
{
}

frmGestioneSDIMonitoraggioSDIDettagli2::~frmGestioneSDIMonitoraggioSDIDettagli2() = default;

QString frmGestioneSDIMonitoraggioSDIDettagli2::Pagina(qint64 id)
{
    return dh::PaginaDaSdI(Fonte(), id, Orologio::Oggi());
}

void frmGestioneSDIMonitoraggioSDIDettagli2::MenuComando(qint32 &nTipo, QString &cComando, quint8 &,
                                                         bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Form)
        return;
    // The last else below takes CopiaFileCliente without testing for it, so a command added to
    // this list needs a branch of its own.
    const QStringList comandi = {QStringLiteral("FODaSdi"), QStringLiteral("FEDaSdi"), QStringLiteral("FileCliente"),
                                 QStringLiteral("CopiaFileCliente")};
    if (!comandi.contains(cComando))
        return;
    const dh::FileDaSdI f = dh::LeggiDaSdI(Fonte(), Frame()->IDRecord());
    if (cComando == QLatin1String("FODaSdi"))
        (void)ApriFile(f.fornitura, AnnullaComando);
    else if (cComando == QLatin1String("FileCliente"))
        (void)ApriFile(f.cliente, AnnullaComando);
    else if (cComando == QLatin1String("FEDaSdi"))
        FEDaSdi(f, AnnullaComando);
    else
        CopiaFileCliente(f, AnnullaComando);
}

void frmGestioneSDIMonitoraggioSDIDettagli2::FEDaSdi(const dh::FileDaSdI &f, bool &AnnullaComando)
{
    // When the received file is missing, its signed twin is looked for only to choose the message:
    // with a.xml absent and a.xml.p7m present, the duplicate message is shown. Nothing is opened
    // in either case.
    if (f.ricevuto.isEmpty() || !QFileInfo(f.ricevuto).isFile()) {
        const bool firmato = !f.ricevuto.isEmpty() && QFileInfo(f.ricevuto + QStringLiteral(".p7m")).isFile();
        tqSistema::Messaggio(firmato ? dh::MessaggioDuplicatoP7m : dh::MessaggioFileNonTrovato, tqSistema::vbOKOnly,
                             QString());
        AnnullaComando = true;
        return;
    }
    (void)ApriFile(dh::PreparaFileRicevuto(f.ricevuto), AnnullaComando);
}

void frmGestioneSDIMonitoraggioSDIDettagli2::CopiaFileCliente(const dh::FileDaSdI &f, bool &AnnullaComando)
{
    const QString cartella = HubSdi::CartellaInvioManuale();
    const QFileInfo origine(f.cliente);
    // The empty test must come first, because QDir on an empty path means the current directory,
    // which would pass the others.
    const bool raggiungibile = !cartella.isEmpty() && QDir(cartella).exists() && QDir(cartella).isReadable();
    bool copiato = false;
    // isFile follows links, so a link to a file needs its own test to be kept out.
    if (raggiungibile && !f.nomeCliente.isEmpty() && origine.isFile() && !origine.isSymLink()) {
        const QString bersaglio = cartella + f.nomeCliente;
        // QFile::copy never overwrites, so an earlier copy has to go first. If it can't be
        // removed, the copy fails and the user is told.
        if (QFileInfo::exists(bersaglio))
            QFile::remove(bersaglio);
        copiato = QFile::copy(f.cliente, bersaglio);
    }
    // An unreachable folder, an unsuitable source and a failed copy all end in this one message.
    if (!copiato) {
        tqSistema::Messaggio(dh::MessaggioCopiaNonRiuscita, tqSistema::vbOKOnly, QString());
        AnnullaComando = true;
        return;
    }
    tqSistema::Messaggio(dh::TestoCopiaEseguita(f.cliente, cartella, f.nomeCliente), tqSistema::vbOKOnly, QString());
}
