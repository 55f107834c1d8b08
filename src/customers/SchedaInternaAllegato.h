#pragma once

#include <QString>

#include <exception>
#include <functional>

class QCheckBox;
class QLabel;
class QWidget;
class tqExplorerBar;

// The OK of an attachment's inner card, as every card that files a document
// in the customer's attachments folder runs it (the customer's own, a case's,
// an e-invoice's): the card's checks, then, for a record already stored, the
// store at once, and after its commit the question about the original file
// and the opening of the copy. What the window keeps of its rows, and how it
// tells a store that failed, stay the window's: they come in as steps.
//
// The window uses it so, in SchedaInternaConferma:
//
//     const bool confermata = SchedaInternaAllegato::Conferma(
//         {.finestra = this, .frame = Frame(), ..., .registrato = Frame()->IDRecord() != 0},
//         {.registra = [&] { riga.id = ArchivioAllegati(...).Salva(...); },
//          .fallito = [&](const std::exception &e, bool &annulla) { ...told...; annulla = true; },
//          .mostra = [&] { ...the row into the window's list... }},
//         Annulla);
namespace SchedaInternaAllegato {

// The card when its OK is pressed: its controls and what it holds.
struct Scheda
{
    QWidget *finestra = nullptr; // its caption titles the messages
    tqExplorerBar *frame = nullptr;
    QWidget *sfoglia = nullptr;   // "Sfoglia", which chooses the file
    QWidget *campoNome = nullptr; // txtNomeFile
    QCheckBox *apri = nullptr;    // "Apri file alla conferma": offered (shown) only where it applies
    QLabel *attesa = nullptr;     // the wait line, shown while the copy is opened

    quint8 datoNomeFile = 0; // the name's descriptor: its caption and its own check
    QString nome;            // the name typed, without extension
    bool fileScelto = false; // the chosen-file line shows a file
    bool nuovo = false;      // a new attachment; otherwise only its notes change
    QString estensione;      // the chosen file's extension, its dot included
    QString origine;         // the chosen file
    QString cartella;        // the attachments folder the copy stands in
    bool registrato = false; // the record is stored: the attachment is stored at once
};

// The window's own steps.
struct Passi
{
    // Stores the attachment (only for a stored record); throws, and then
    // nothing is stored or copied.
    std::function<void()> registra;
    // A store that failed: the window tells it and says whether the card
    // stays open (Annulla); the wait line is already hidden.
    std::function<void(const std::exception &e, bool &Annulla)> fallito;
    // The window's list takes the row (after the store, for a stored record).
    std::function<void()> mostra;
};

// The card's OK. Checks, in order, the first failure told (critical icon,
// the window's caption) with the focus on the control it names when that is
// enabled and shown, and Annulla set: no file chosen ("Nessun file
// selezionato!", "Sfoglia"); no name ("Il campo <caption> è obbligatorio!",
// the name); for a new attachment the name as FileAllegati::VerificaNomeAllegato
// takes it (the name) and an extension longer than a catalogue row holds
// ("Sfoglia"); the name's own check through the frame (the name). Then the
// wait line while the copy is to be opened; registra for a stored record
// (fallito when it throws, and nothing more); mostra; and, for a stored
// record only, once committed: for a new attachment "Vuoi eliminare il file
// originale?" (Yes and No, No the default), Yes removing the chosen file (a
// failure ignored), and the copy opened when "Apri file alla conferma" is
// ticked. True when the row went through (mostra ran).
bool Conferma(const Scheda &scheda, const Passi &passi, bool &Annulla);

} // namespace SchedaInternaAllegato
