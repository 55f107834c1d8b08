/*
 * Adds nothing to FinestraElencoF4 but the name handed to its constructor.
 */
#include "framework/frmASWTipologiaDocumentoF4.h"

frmASWTipologiaDocumentoF4::frmASWTipologiaDocumentoF4(QWidget *parent)
    : FinestraElencoF4(QStringLiteral("frmASWTipologiaDocumentoF4"), parent)
{
}
