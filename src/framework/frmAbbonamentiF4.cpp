/*
 * Passes the record id held by the frame to SceltaAbbonamento when a row is selected; both
 * arguments stay untouched.
 */
#include "framework/frmAbbonamentiF4.h"

#include "framework/ElenchiRicerca.h"
#include "framework/tqExplorerBar.h"

frmAbbonamentiF4::frmAbbonamentiF4(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmAbbonamentiF4"), parent) {}

void frmAbbonamentiF4::ElencoSeleziona(bool &, QString &)
{
    ElenchiRicerca::SceltaAbbonamento(tqExplorerBar1()->IDRecord());
}
