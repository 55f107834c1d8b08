/*
 * Takes its whole behaviour from FinestraElencoF4, apart from the name.
 */
#include "framework/frmPrestazioniF4Raggruppamenti.h"

frmPrestazioniF4Raggruppamenti::frmPrestazioniF4Raggruppamenti(QWidget *parent)
    : FinestraElencoF4(QStringLiteral("frmPrestazioniF4Raggruppamenti"), parent)
{
}
