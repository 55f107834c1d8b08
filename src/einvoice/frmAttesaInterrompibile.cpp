/*
 * A wait window with a progress bar that keeps another form (objForm) disabled while it is open
 * and lets the user ask for the work to stop. The button only sets a flag: the running work must
 * poll InterrompiElaborazione, process events so that the click arrives, and call
 * AzzeraInterruzione before a new run.
 */
#include "einvoice/frmAttesaInterrompibile.h"

#include "common/tqSistema.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One flag for all windows of this class; neither opening nor closing one clears it.
bool g_interrompi = false;

} // namespace

frmAttesaInterrompibile::frmAttesaInterrompibile(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAttesaInterrompibile"));
    setWindowTitle(QStringLiteral("Attesa"));
    lblMessaggio = new QLabel(QStringLiteral("Attendere prego, lettura file telematico in corso ..."), this);
    lblMessaggio->setObjectName(QStringLiteral("lblMessaggio"));
    prgAvanzamento = new QProgressBar(this);
    prgAvanzamento->setObjectName(QStringLiteral("prgAvanzamento"));
    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    cmdInterrompi = new QPushButton(QStringLiteral("&Interrompi"), this);
    cmdInterrompi->setObjectName(QStringLiteral("cmdInterrompi"));
    cmdInterrompi->setToolTip(QStringLiteral("Interrompi l'elaborazione"));
    // Hidden at first: until something shows it, the window offers no way to stop.
    cmdInterrompi->hide();
    auto *v = new QVBoxLayout(this);
    v->addWidget(lblMessaggio);
    v->addWidget(prgAvanzamento);
    v->addWidget(lblPagina);
    v->addWidget(cmdInterrompi, 0, Qt::AlignRight);
    connect(cmdInterrompi, &QPushButton::clicked, this, &frmAttesaInterrompibile::cmdInterrompi_Click);
}

bool frmAttesaInterrompibile::InterrompiElaborazione()
{
    return g_interrompi;
}

void frmAttesaInterrompibile::AzzeraInterruzione()
{
    g_interrompi = false;
}

void frmAttesaInterrompibile::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (objForm && objForm->isEnabled())
        objForm->setEnabled(false);
}

void frmAttesaInterrompibile::closeEvent(QCloseEvent *evento)
{
    // Enabled before the window goes away, so that the form can take the focus back. A plain
    // hide() raises no close event and would leave it disabled.
    if (objForm)
        objForm->setEnabled(true);
    QWidget::closeEvent(evento);
}

void frmAttesaInterrompibile::cmdInterrompi_Click()
{
    // "No" is the default button, so a stray Enter does not stop the work.
    if (tqSistema::Messaggio(QStringLiteral("Sei sicuro di voler interrompere l'elaborazione?"),
                             tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2,
                             QStringLiteral("Interrompi elaborazione")) == tqSistema::vbYes)
        g_interrompi = true;
}
