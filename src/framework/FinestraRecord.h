#pragma once

#include <QString>

#include <exception>

class QLabel;
class QWidget;
class tqExplorerBar;

// Small pieces that every record window of the frame builds alike.
namespace FinestraRecord {

// A caption of a card, shown as typed ("&" included), named "etcLabel<indice>"
// (no name when indice is negative).
QLabel *Etichetta(QWidget *scheda, int indice, const QString &testo = QString());

// An error caught in one of the window's events: its description (the
// program's own error, or what the library says), exclamation, titled with
// the window's caption.
void Segnala(const std::exception &e, const QWidget *finestra);

// True for the refusal of a new record's code that another PC stored since
// the field was checked (Errore CodiciErrore::CodiceDuplicato): a window's
// save lets it out (throw;), and the frame asks as the field's check does.
[[nodiscard]] bool CodiceDuplicato(const std::exception &e);

// The text of the list's current row in column colonna (from 0); empty when
// the list has no current row.
QString TestoElenco(const tqExplorerBar *frame, int colonna);

// Asks domanda, a new line, "<codice> - <descrizione>?" (Yes/No, No the
// default) over the window; true on Yes.
[[nodiscard]] bool ConfermaEliminazione(const QString &domanda, const QString &codice, const QString &descrizione,
                                        const QWidget *finestra);

// Closing a window takes the focus from its text fields: the window stops
// hearing them first, so that no field check runs on a window that is going.
void ScollegaCampi(QWidget *finestra);

// The company database in line, as the frame's list opens it (the frame
// adds the extension).
QString DatabaseAzienda();

} // namespace FinestraRecord
