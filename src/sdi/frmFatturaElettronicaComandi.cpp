// The register window: the link labels, the switch between the two TD01
// types, the shortcuts, the list panel and the window's own events.
#include "sdi/frmFatturaElettronica.h"

#include <QCloseEvent>

void frmFatturaElettronica::CollegaComandi() {}

void frmFatturaElettronica::CampoRicercaFocus() {}

void frmFatturaElettronica::CampoRicercaLostFocus() {}

void frmFatturaElettronica::etcLabel_Click(int) {}

void frmFatturaElettronica::cmbTipoDocumento_Click() {}

void frmFatturaElettronica::chkAutoTD01_Click() {}

void frmFatturaElettronica::AggiornaPannelloDocumento() {}

bool frmFatturaElettronica::eventFilter(QObject *oggetto, QEvent *evento)
{
    return QWidget::eventFilter(oggetto, evento);
}

void frmFatturaElettronica::closeEvent(QCloseEvent *evento)
{
    QWidget::closeEvent(evento);
}
