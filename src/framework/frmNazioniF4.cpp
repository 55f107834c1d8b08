/*
 * Relies wholly on FinestraElencoF4, to which it gives its name.
 */
#include "framework/frmNazioniF4.h"

frmNazioniF4::frmNazioniF4(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmNazioniF4"), parent) {}
