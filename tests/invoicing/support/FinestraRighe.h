#pragma once

// A window with the invoice card's customer field and line grid, whose
// lines are driven by the line editor of the invoice card; what the editor
// asks of the window is written into a log. The window hands F2, F4 and F7
// of the grid to the editor, as the invoice window does.

#include "framework/GrigliaRighe.h"
#include "invoicing/EditorRigheFattura.h"
#include "invoicing/StatoFattura.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <memory>

class FinestraRighe : public QWidget
{
public:
    FinestraRighe();

    // Shown, active, the grid with the focus.
    void mostra();

    StatoFattura stato;
    QLineEdit *txtNominativo = nullptr;
    GrigliaRighe *grdInput0 = nullptr;
    std::unique_ptr<EditorRigheFattura> righe;
    // "CalcolaTotali", "AggiornaPannello", "Visibilita(true|false)", in order.
    QStringList log;

    // The cells of a row: "Descrizione|Importo|AliquotaIva|...": the texts of
    // the columns named, joined by "|".
    QString celle(int riga, const QList<int> &colonne) const;
};
