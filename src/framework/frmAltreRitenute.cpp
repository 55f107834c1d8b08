/*
 * Hands its own name to FinestraElencoF4, which does the rest.
 */
#include "framework/frmAltreRitenute.h"

frmAltreRitenute::frmAltreRitenute(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmAltreRitenute"), parent) {}
