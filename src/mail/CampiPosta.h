#pragma once

class QLabel;
class QString;
class cDato;

// The field set-ups the mail folder's selections use.
namespace CampiPosta {

// A town checked against the towns of the customers' branches when left: its
// province is shown in `provincia`.
void VerificaComuneSedi(cDato &dato, QLabel *provincia);

// A standard document's number checked against the documents catalogue open
// on `connessione` when left: its title is shown in `titolo`.
void VerificaDocumentoStandard(cDato &dato, const QString &connessione, QLabel *titolo);

} // namespace CampiPosta
