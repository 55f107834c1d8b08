/*
 * Contributes only the name under which FinestraElencoF4 is built.
 */
#include "framework/frmRubricaF4.h"

frmRubricaF4::frmRubricaF4(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmRubricaF4"), parent) {}
