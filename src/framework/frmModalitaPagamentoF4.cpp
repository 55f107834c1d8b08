/*
 * Overrides nothing of FinestraElencoF4; the constructor only supplies the name.
 */
#include "framework/frmModalitaPagamentoF4.h"

frmModalitaPagamentoF4::frmModalitaPagamentoF4(QWidget *parent)
    : FinestraElencoF4(QStringLiteral("frmModalitaPagamentoF4"), parent)
{
}
