/*
 * Supplies FinestraElencoF4 with the window name and overrides none of it.
 */
#include "framework/frmRegimeFiscaleF4.h"

frmRegimeFiscaleF4::frmRegimeFiscaleF4(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmRegimeFiscaleF4"), parent)
{
}
