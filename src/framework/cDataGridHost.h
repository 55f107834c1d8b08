#pragma once

#include "common/Currency.h"

#include <QString>

class QLabel;
class QLineEdit;

// What a window hears from a line grid cDataGrid: its cell and row events,
// as calls. Arguments passed by reference are answers the grid reads after
// the call; the others are by value. Every method does nothing by default,
// so a window overrides only the events it handles. Rows and columns are
// numbered from 1; nValue is 0 for a column whose descriptor is not a
// decimal number (TipoInput 1). Key codes are those of the Windows virtual
// keys (13 Enter, 27 Esc, 37 to 40 the arrows, 45 Ins, 46 Del ...), Shift
// holds 1 Shift, 2 Ctrl, 4 Alt.
//
// The calls are synchronous, from the grid's own key and focus handlers. A
// handler writes the straight path: an Errore (any exception) let out is
// shown as the record windows show their errors (FinestraRecord::Segnala,
// over the grid's window) and counts as Annulla where the event has one. Each grid has its own host: a window with
// two line grids gives each its own object.
class cDataGridHost
{
public:
    virtual ~cDataGridHost() = default;

    // The edit box's text changed. nCol is the grid's current input column
    // itself: a change moves it.
    virtual void CellaChange(QString & /*cText*/, qint32 & /*nRow*/, qint32 & /*nCol*/) {}
    // A character is typed in the edit box: KeyAscii may be changed, or set
    // to 0 to drop it; Enter (13) is always dropped afterwards. nCol as above.
    virtual void CellaKeyPress(qint16 & /*KeyAscii*/, QLineEdit * /*objText*/, qint32 & /*nRow*/, qint32 & /*nCol*/) {}
    // A key goes down in the edit box, before the grid acts on it: KeyCode
    // set to 0 stops the grid from acting on it. nCol as above.
    virtual void CellaKeyDown(qint16 & /*KeyCode*/, qint16 & /*Shift*/, QLineEdit * /*objText*/, qint32 & /*nRow*/,
                              qint32 & /*nCol*/)
    {
    }
    // A cell is about to be edited: cText and nValue are what the box will
    // show; lNuovaRiga is the grid's NuovaRiga itself; lSaltaCella True skips
    // the box: the value goes to the column's descriptor and the key that
    // opened the cell goes on (Enter confirms and moves on).
    virtual void CellaModifica(QString & /*cText*/, qint32 & /*nRow*/, qint32 & /*nCol*/, Currency & /*nValue*/,
                               bool & /*lNuovaRiga*/, bool & /*lSaltaCella*/)
    {
    }
    // A cell is being confirmed (its descriptor's check and its field
    // directive passed): Annulla True refuses the value and keeps the cell open.
    virtual void CellaValidate(QString & /*cText*/, qint32 & /*nRow*/, qint32 & /*nCol*/, Currency & /*nValue*/,
                               bool & /*Annulla*/)
    {
    }
    // The value was accepted: cText and nValue as left are written into the
    // cell nRow, nCol as left. etcInput is the window's label
    // "cDataGridLabel", holding the description a directive or a lookup put there.
    virtual void CellaConferma(QString & /*cText*/, qint32 & /*nRow*/, qint32 & /*nCol*/, Currency & /*nValue*/,
                               QLabel * /*etcInput*/)
    {
    }
    // Del asks to delete row nRow: Cancel True keeps it.
    virtual void RigaElimina(qint32 & /*nRow*/, bool & /*Cancel*/) {}
    // The row was removed; nRow is the grid's current row after the removal.
    virtual void RigaEliminata(qint32 & /*nRow*/) {}
    // The input of a row ended: Cancel False when it was completed, True when
    // abandoned with Esc (nRow 0 when a new row was abandoned and removed).
    virtual void RigaFineInput(qint32 & /*nRow*/, bool & /*Cancel*/) {}
    // The input of row nRow starts: nColonnaInizio is the grid's current
    // input column itself, where the row's input starts.
    virtual void RigaInizioInput(qint32 /*nRow*/, qint32 & /*nColonnaInizio*/, bool /*lNuovaRiga*/) {}
};
