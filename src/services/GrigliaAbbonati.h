#pragma once

#include "services/AbbonatiProgramma.h"

#include <QTableView>

#include <functional>

class QStandardItemModel;

// The read-only grid of the subscribers of a service (grdInput1 of the
// services card and of the programme table): one row per subscription, in
// the columns of its view (AbbonatiProgramma::Vista). Carica lists the
// subscribers of a code by the customers' search key; a click on the
// heading of an ordering column lists them again in that column's order,
// for the code the window gives at that moment; Svuota shows the columns
// and no row. What the grid lists comes from AbbonatiProgramma on the
// company in line.
class GrigliaAbbonati : public QTableView
{
    Q_OBJECT

public:
    GrigliaAbbonati(AbbonatiProgramma::Vista vista, QWidget *parent = nullptr);

    // The code a heading click lists (the window's code field).
    void ImpostaCodice(std::function<QString()> codice) { m_codice = std::move(codice); }

    // The subscribers of the service of that code, by search key.
    void Carica(const QString &sigla);
    // Columns and no row (a new service).
    void Svuota();
    // As a click on the heading of that column: columns that do not order do nothing.
    void OrdinaPerColonna(int colonna);

    // The cells' texts of a row, as shown.
    QStringList TestiRiga(int riga) const;

private:
    void leggi(const QString &sigla, int colonnaOrdine);

    AbbonatiProgramma::Vista m_vista;
    QStandardItemModel *m_modello = nullptr;
    std::function<QString()> m_codice;
};
