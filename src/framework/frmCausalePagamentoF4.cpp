/*
 * Differs from the other lists only by the name given to FinestraElencoF4.
 */
#include "framework/frmCausalePagamentoF4.h"

frmCausalePagamentoF4::frmCausalePagamentoF4(QWidget *parent)
    : FinestraElencoF4(QStringLiteral("frmCausalePagamentoF4"), parent)
{
}
