#pragma once

#include "common/Currency.h"
#include "invoicing/StatoFattura.h"

#include <QString>

#include <optional>

// The status panel of the invoice editor's side menu: a short HTML text about
// the document in hand, kept in the session value HtmlNote. Built here
// without widgets; the window stores it and re-resolves its page.
namespace PannelloDocumento {

// The line selected in the line grid, when the grid has rows.
struct RigaSelezionata
{
    bool lRichiestaQuantita = false; // column 5
    Currency nImporto;               // column 2
    double nQuantita = 0;            // column 6
    Currency nImportoUnitario;       // column 7
};

// What the window has besides its state.
struct DatiPannello
{
    bool lDisabilitaInserimento = false; // the line grid is locked
    std::optional<RigaSelezionata> riga; // nothing when the grid has no row
    QString cCliente;                    // the customer field (descriptor 2 of aDati)
    qint32 nIDRecord = 0;                // the frame's IDRecord: the stored document on the card or the list's row
    Currency nAlqRA;                     // the company's withholding rate (AlqRA)
};

// The panel's HTML, from the state (lRicercaAttiva, lFuoriScheda,
// lPresenzaIncassi, lPresenzaFE, cSiglaIvaEsenzione, cDescrizioneEsenzione)
// and the customer read on the company connection. Nothing while the search
// box has the focus (lRicercaAttiva): the panel then stays as it is. Texts
// taken from the data are escaped.
std::optional<QString> HtmlPannello(const StatoFattura &stato, const DatiPannello &dati);

// Builds the panel and stores it in the session value HtmlNote; false (and
// nothing stored) while the search box has the focus. The caller re-resolves
// the page when true.
bool AggiornaPannelloDocumento(const StatoFattura &stato, const DatiPannello &dati);

// Empties the panel (HtmlNote "").
void SvuotaPannelloDocumento();

} // namespace PannelloDocumento
