/*
 * Builds a fixed-size lookup dialog from a bare table view and the explorer frame, and gives that
 * frame the path of the company database to read.
 */
#include "services/frmPrestazioniF4.h"

#include "common/Percorsi.h"
#include "common/Twip.h"
#include "framework/tqExplorerBar.h"

#include <QTableView>

namespace {

// The window's size in twips.
constexpr int Larghezza = 9135;
constexpr int Altezza = 6420;

} // namespace

frmPrestazioniF4::frmPrestazioniF4(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmPrestazioniF4"));
    setWindowTitle(QStringLiteral("Prestazioni"));
    setFixedSize(Twip::Pixel(this, Larghezza, Altezza));
    Twip::Centra(this);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_frame = new tqExplorerBar(this, this);
}

void frmPrestazioniF4::InizializzaForm(QString &cDatabase, quint8 &)
{
    // The name is appended with no separator, so the company path must already end in one.
    cDatabase = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda) + QStringLiteral("Velmorasti");
}
