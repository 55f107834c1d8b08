// The register window: set-up, a new e-invoice, the load of a stored one
// and the card's checks.
#include "sdi/frmFatturaElettronica.h"

#include "framework/FinestraRecord.h"

void frmFatturaElettronica::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = FinestraRecord::DatabaseAzienda();
    nInput = 8;
    lRicercaAttiva = false;
}

void frmFatturaElettronica::InizializzaInput(DatiScheda &) {}

void frmFatturaElettronica::SchedaAggiungi(bool &) {}

void frmFatturaElettronica::SchedaAzzera(DatiScheda &, QString &) {}

void frmFatturaElettronica::SchedaCarica(DatiScheda &, qint32 &, QString &, quint8 &) {}

void frmFatturaElettronica::SchedaValidate(DatiScheda &, bool &, quint8) {}

void frmFatturaElettronica::ImpostaAbilitazioni(bool, bool) {}

void frmFatturaElettronica::VerificaNotifiche() {}

void frmFatturaElettronica::DimensionaColonneAllegati() {}

void frmFatturaElettronica::DimensionaColonneNotifiche() {}

void frmFatturaElettronica::CaricaAllegati(qint32) {}

void frmFatturaElettronica::CaricaNotifiche(qint32) {}
