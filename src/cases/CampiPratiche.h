#pragma once

class QLabel;
class cDato;

// The field set-ups the cases folder offers for its own tables.
namespace CampiPratiche {

// A case number checked against the company's cases when left: its subject
// is shown in `oggetto`.
void VerificaPratica(cDato &dato, QLabel *oggetto);

// A company code checked against the companies' catalogue when left: its
// name is shown in `descrizione`.
void VerificaAzienda(cDato &dato, QLabel *descrizione);

} // namespace CampiPratiche
