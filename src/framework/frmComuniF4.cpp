/*
 * Leaves all behaviour to FinestraElencoF4, giving it just the window name.
 */
#include "framework/frmComuniF4.h"

frmComuniF4::frmComuniF4(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmComuniF4"), parent) {}
