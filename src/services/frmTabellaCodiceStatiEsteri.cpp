/*
 * Builds a fixed-title dialog with an empty grid and its frame, and names the shared code tables
 * as the database when InizializzaForm is called.
 */
#include "services/frmTabellaCodiceStatiEsteri.h"

#include "common/Percorsi.h"
#include "common/Twip.h"
#include "framework/tqExplorerBar.h"

#include <QTableView>

namespace {

// Sizes in twips, 15 to a pixel at 96 dpi: 9135 by 6420 is 609 by 428 pixels.
constexpr int Larghezza = 9135;
constexpr int Altezza = 6420;

} // namespace

frmTabellaCodiceStatiEsteri::frmTabellaCodiceStatiEsteri(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTabellaCodiceStatiEsteri"));
    setWindowTitle(QStringLiteral("Elenco dei Paesi e dei Territori Esteri"));
    Twip::DimensionaECentra(this, Larghezza, Altezza);
    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_frame = new tqExplorerBar(this, this);
}

void frmTabellaCodiceStatiEsteri::InizializzaForm(QString &cDatabase, quint8 &)
{
    // The shared code tables in the program folder.
    cDatabase = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma) + QStringLiteral("Tabelle");
}
