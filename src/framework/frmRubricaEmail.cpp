/*
 * Is a plain FinestraElencoF4 under a name of its own.
 */
#include "framework/frmRubricaEmail.h"

frmRubricaEmail::frmRubricaEmail(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmRubricaEmail"), parent) {}
