#pragma once

#include <QString>

#include <functional>

class QWidget;
class tqExplorerBar;

// What the e-invoice writer asks of the windows around it, each behind one
// function that tests can replace: the send-package window started on a new
// package, and the viewer of a prepared document.
namespace ServiziSdi {

// The loaded window of that name: the single instance the dispatcher opened,
// else the last loaded window so named; nullptr when none is loaded.
QWidget *FinestraCaricata(const QString &cNomeFinestra);
// The frame "tqExplorerBar1" of that window, or nullptr.
tqExplorerBar *FrameFinestra(const QString &cNomeFinestra);

// Opens the send-package window on a new package: the command
// "FECreazioneArchivioZip" through the dispatcher, then AggiungiScheda(true)
// on the frame "tqExplorerBar1" of the loaded window
// "frmFECreazioneArchivioZip" (nothing more when that window is not loaded).
void ApriPacchettoInvio();
using AperturaPacchetto = std::function<void()>;
// Replaces the opening (an empty function restores the default); returns the previous one.
AperturaPacchetto ImpostaAperturaPacchetto(AperturaPacchetto apertura);

// Shows the document file modally in frmFEStampa (cNomeFileDaStampare = the
// path), owned by the main window; the viewer deletes the file when it closes.
void MostraDocumento(const QString &cPercorso);
using VistaDocumento = std::function<void(const QString &cPercorso)>;
// Replaces the viewer (an empty function restores the default); returns the previous one.
VistaDocumento ImpostaVistaDocumento(VistaDocumento vista);

// Hands a report to the maker's support service (the anomalies of a load of
// received packages, the daily list of e-invoices without notification).
// The cases folder installs the upload to the support server at start-up;
// without it (a program or test that installs none) the text goes into
// "RICHIESTA.TMP" of the company folder (path slot 12; nothing when no
// company is in line) and nothing is sent; a failure is not reported.
void UploadElencoFileSenzaNotifica(const QString &cTesto);
using SegnalazioneAssistenza = std::function<void(const QString &cTesto)>;
// Replaces the report (an empty function restores the stand-in); returns the previous one.
SegnalazioneAssistenza ImpostaSegnalazioneAssistenza(SegnalazioneAssistenza segnalazione);

} // namespace ServiziSdi
