/*
 * Builds a fixed-size lookup dialog, centred on its screen, with a list grid and the frame that
 * works on it.
 */
#include "customers/frmGruppiF4.h"

#include "common/Percorsi.h"
#include "framework/tqExplorerBar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTableView>

namespace {

// The window's size in twips.
constexpr int Larghezza = 9840;
constexpr int Altezza = 6420;

} // namespace

frmGruppiF4::frmGruppiF4(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmGruppiF4"));
    setWindowTitle(QStringLiteral("Gruppi clienti"));
    const QScreen *schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    const double dpiX = schermo ? schermo->logicalDotsPerInchX() : 96.0;
    const double dpiY = schermo ? schermo->logicalDotsPerInchY() : 96.0;
    // 1440 twips make an inch: at 96 dpi the window is 9840 * 96 / 1440 = 656 pixels wide and 428
    // high.
    setFixedSize(qRound(Larghezza * dpiX / 1440.0), qRound(Altezza * dpiY / 1440.0));
    // Only after setFixedSize, because rect() must already have the final size to be centred.
    if (schermo)
        move(schermo->availableGeometry().center() - rect().center());
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_frame = new tqExplorerBar(this, this);
}

void frmGruppiF4::InizializzaForm(QString &cDatabase, quint8 &)
{
    cDatabase = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda) + QStringLiteral("Velmorasti");
}
