// The register window: the save of a new e-invoice, the delete, the
// adjustments of each view, the print and the side-menu command "Controllo".
#include "sdi/frmFatturaElettronica.h"

void frmFatturaElettronica::SchedaConferma(DatiScheda &, qint32 &, bool &) {}

void frmFatturaElettronica::SchedaElimina(DatiScheda &, qint32, bool &Annulla)
{
    Annulla = true;
}

void frmFatturaElettronica::SchedaModificata(DatiScheda &, bool &lModificata)
{
    lModificata = lModificata && lModificabile;
}

void frmFatturaElettronica::SchedaVisualizza(DatiScheda &, qint32, quint8) {}

void frmFatturaElettronica::Stampa(quint8) {}

void frmFatturaElettronica::MenuComando(qint32 &, QString &, quint8 &, bool &) {}
