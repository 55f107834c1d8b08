/*
 * Gives the placeholder window its name, in the base and in Qt.
 */
#include "printing/frmIndirizziPostali.h"

frmIndirizziPostali::frmIndirizziPostali(QWidget *proprietario)
    : FinestraNonDisponibile(QStringLiteral("frmIndirizziPostali"), proprietario)
{
    setObjectName(QStringLiteral("frmIndirizziPostali"));
}
