// The register window: the inner cards that add, show and remove the
// attachments and the notifications of an e-invoice.
#include "sdi/frmFatturaElettronica.h"

void frmFatturaElettronica::CollegaSchedeInterne() {}

void frmFatturaElettronica::SegnaInvioScartato(qint32) {}

void frmFatturaElettronica::RipristinaInvio(qint32) {}

void frmFatturaElettronica::SchedaInternaVisualizza(DatiScheda &, quint8, qint32, bool &) {}

void frmFatturaElettronica::SchedaInternaConferma(DatiScheda &, quint8, qint32, bool &) {}

void frmFatturaElettronica::SchedaInternaElimina(DatiScheda &, quint8, bool &Annulla)
{
    Annulla = true;
}

void frmFatturaElettronica::SchedaInternaAnnulla(DatiScheda &, quint8, bool) {}
