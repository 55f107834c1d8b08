/*
 * Passes the id under validation to SceltaFattura and leaves Annulla untouched, so it never
 * cancels the choice.
 */
#include "framework/frmFatturaF4.h"

#include "framework/ElenchiRicerca.h"

frmFatturaF4::frmFatturaF4(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmFatturaF4"), parent) {}

void frmFatturaF4::SelezioneValidate(qint32 IDRecord, bool &, qint32)
{
    ElenchiRicerca::SceltaFattura(IDRecord);
}
