#pragma once

#include "invoicing/ServiziFatturazione.h"

#include <QString>

#include <vector>

class QWidget;

// Printing issued documents and pro-formas: one document at a time, in the
// plain layout or in the layout with contributions and withholdings, and many
// documents of one kind on one print job (the batch print window).
namespace StampaFatture {

// One document and its caller: the document's Id, issued or pro-forma, the
// title the caller holds for it (else the session's title of the kind), the
// file output for e-mail and archiving (lPdf: "__ALLEGATO__.pdf" in the
// program's temporary folder, no preview), and the caller's flags that choose
// the print job's owner window.
using Argomenti = ServiziFatturazione::StampaDocumento;

// The two single-document layouts. Errors end the print with a message that
// gives the cause; nothing is left open for the next print.
void StampaFatturaStandard(const Argomenti &a);
void StampaFatturaRitenute(const Argomenti &a);
// The layout chosen from the document's amounts (contributions, withholdings).
void StampaFattura(const Argomenti &a);

// A batch: the documents, in print order, on one print job in nCopie copies.
struct Lotto
{
    QWidget *proprietario = nullptr; // the batch print window
    bool lEmessa = true;             // issued documents; false: pro-formas
    bool lNC = false;                // credit notes
    int nCopie = 1;
    bool lProfessionale = false;   // the layout with contributions and withholdings
    std::vector<qint32> documenti; // Ids, in print order
};
// Lays the batch out; the job shows the progress by document and stops after
// the document in hand when the user cancels.
void StampaLotto(const Lotto &lotto);

} // namespace StampaFatture
