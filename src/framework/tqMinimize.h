#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class QWidget;
class ctlMinimize;
namespace ServiziAzienda {
class BarraIcone;
}

// One minimised window of the bar (cFormMinimizzati).
struct cFormMinimizzati
{
    QString NomeForm;        // the window's name without "frm": also its command key
    qint32 Indice = 0;       // the tile's number, unique for the run
    qint32 Visualizza = 0;   // 2 input card, 3 list, 4 print card
    qint32 Posizione = 0;    // the card (from 0), or the list's checked order option (from 1)
    qint32 Record = 0;       // the record's Id, 0 none
    QStringList DatiGlobali; // kept session values: "key=value as text"
};

// The bar of minimised windows: a framed window that is the only business
// window open can be minimised to a tile on the main window's desktop; the
// tile reopens it through its command key on the view, card and record it
// had, with the session values its host asked to keep. The tiles go when the
// company in line changes or the session ends.
//
// Restore hand-over: the view, position and record that the reopened window
// restores when its frame starts. It belongs to the window it was set for:
// another window that starts meanwhile neither sees nor empties it.
namespace tqMinimize {

// ---- The tiles -------------------------------------------------------------

// The widget the tiles are placed on (the main window's desktop, above its
// status bar): the tiles follow its resizing. nullptr: no tiles are shown
// (the records are kept all the same).
void RegistraAreaIcone(QWidget *area);
QWidget *AreaIcone();

// Records the minimised window (nomeFinestra with its "frm") and shows its
// tile; datiGlobali names the session values to keep (read now, as texts; a
// key missing from the store is skipped). Returns the tile's number.
qint32 CreaIconaForm(const QString &nomeFinestra, const QString &titolo, qint32 visualizza, qint32 posizione,
                     qint32 record, const QStringList &datiGlobali = {});
// Drops the tile and its record; the window is not reopened.
void ChiudiIconaForm(qint32 indice);
// Reopens the window of the tile: sets the hand-over for it, stores the kept
// session values (as texts), drops the tile and runs the command key.
void RipristinaForm(qint32 indice);
// Lays every tile out again.
void DisponiIconeForm();
// Drops every tile and record; the tile numbers go on from the last one.
void EliminaIconeForm();

// The records, in the order of minimising, and the last tile number given.
const std::vector<cFormMinimizzati> &FormMinimizzati();
qint32 UltimoIndiceMinimizzato();
// The tile of a record (nullptr when none is shown).
ctlMinimize *Icona(qint32 indice);

// The company session's side of the bar (ServiziAzienda::BarraIcone), for
// ServiziAzienda::RegistraBarraIcone at start-up.
ServiziAzienda::BarraIcone &ServizioBarraIcone();

// What a framed window being minimised (RiduciAIcona) hands to CreaIconaForm,
// from the frame's state once the host has answered FormRiduciAIcona.
struct Riduzione
{
    QString Titolo;
    qint32 Posizione = 0;
    qint32 Record = 0;
};
// visualizza: 2 input card, 3 list, 4 print card. titolo: the caption as the
// host left it; intestazione: the card header (barTitle) of an input card,
// whose line breaks are removed (an empty header adds nothing, else the
// title becomes "titolo (header)"). The input card keeps schedaInput and
// idRecord; the list the first checked order option (from 1; the number of
// options plus 1 when none is checked, 0 when the page has none) and the
// current row's Id; a print card schedaStampa and the current row's Id (0
// without a current row). Any other view keeps 0 and 0.
Riduzione CalcolaRiduzione(qint32 visualizza, const QString &titolo, const QString &intestazione, quint8 schedaInput,
                           quint8 schedaStampa, qint32 idRecord, int totaleChiaviRicerca, int primaOpzioneSelezionata,
                           qint32 idRigaCorrente);

// A window about to be shown modally (a modal window, a lookup) loses its
// title bar's minimise button: it cannot go to a tile, and minimised it would
// hide while its caller waits. The other buttons stay. Only before the window
// is shown (a shown window keeps its title bar).
void SenzaPulsanteRiduci(QWidget *finestra);

// ---- Restore hand-over -------------------------------------------------------

struct Ripristino
{
    qint32 Visualizza = 0; // 2 input card, 3 list, 4 print card; 0 nothing to restore
    quint8 Posizione = 0;  // the card (from 0), or the list's order option to mark
    qint32 Record = 0;     // the record's Id; 0 none
};

// The hand-over for the window nomeFinestra ("frmRubrica" or "Rubrica"):
// when it belongs to that window it is handed over and emptied; otherwise
// nothing (zeros) and the hand-over stays for its own window.
Ripristino PrendiRipristino(const QString &nomeFinestra);
// Sets the hand-over for the window nomeFinestra.
void ImpostaRipristino(const QString &nomeFinestra, qint32 visualizza, quint8 posizione, qint32 record);
// The window the hand-over belongs to (without "frm"), "" when there is none
// or when it was set for whichever window starts next.
QString RipristinoFinestra();

// The hand-over's values as they stand, whoever they belong to.
qint32 RipristinoVisualizza();
quint8 RipristinoPosizione();
qint32 RipristinoRecord();
// Sets a hand-over for whichever framed window starts next.
void ImpostaRipristino(qint32 visualizza, quint8 posizione, qint32 record);
void AzzeraRipristino();

} // namespace tqMinimize
