#pragma once

class QLabel;
class cDato;

// The field set-ups the mail folder's selections use.
namespace CampiPosta {

// A town checked against the towns of the customers' branches when left: its
// province is shown in `provincia`.
void VerificaComuneSedi(cDato &dato, QLabel *provincia);

} // namespace CampiPosta
