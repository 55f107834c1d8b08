/*
 * Constructs FinestraElencoF4 with this window's name and nothing more.
 */
#include "framework/frmTipoCassaF4.h"

frmTipoCassaF4::frmTipoCassaF4(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmTipoCassaF4"), parent) {}
