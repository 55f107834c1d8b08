/*
 * Keeps one process-wide flag, false at start, behind a getter and setter.
 */
#include "invoicing/StatoFattura.h"

namespace {
bool lCreazioneFEInCorso = false;
}

bool mFatturaImmediata::CreazioneFEInCorso()
{
    return lCreazioneFEInCorso;
}

void mFatturaImmediata::ImpostaCreazioneFEInCorso(bool lValore)
{
    lCreazioneFEInCorso = lValore;
}
