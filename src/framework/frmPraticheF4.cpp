/*
 * Gives FinestraElencoF4 its name and adds no code of its own.
 */
#include "framework/frmPraticheF4.h"

frmPraticheF4::frmPraticheF4(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmPraticheF4"), parent) {}
