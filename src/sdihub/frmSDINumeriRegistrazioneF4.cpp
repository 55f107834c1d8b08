/*
 * Builds a fixed-size dialog with a table view and a tqExplorerBar frame, and hands back the path
 * of the GestioneSDI database under the company's path.
 */
#include "sdihub/frmSDINumeriRegistrazioneF4.h"

#include "common/Percorsi.h"
#include "common/Twip.h"
#include "framework/tqExplorerBar.h"

#include <QTableView>

frmSDINumeriRegistrazioneF4::frmSDINumeriRegistrazioneF4(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSDINumeriRegistrazioneF4"));
    setWindowTitle(QStringLiteral("Elenco Numeri Registrazione"));
    // 9840 by 6420 twips is 656 by 428 pixels at 96 dpi (15 twips a pixel).
    setFixedSize(Twip::Pixel(this, 9840, 6420));
    Twip::Centra(this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_frame = new tqExplorerBar(this, this);
}

void frmSDINumeriRegistrazioneF4::InizializzaForm(QString &cDatabase, quint8 &)
{
    cDatabase = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda) + QStringLiteral("GestioneSDI");
}
