#pragma once

#include <QString>

class QWidget;

// The range of the print card "Elenco Prestazioni": it applies only while
// the box is ticked and at least one bound is given.
struct IntervalloPrestazioni
{
    bool Attivo = false;
    QString Da;
    QString A;
};

// Prints the services catalogue (every service, or those of the range) on a
// landscape print job owned by the window, with its tabular export.
void StampaElencoPrestazioni(QWidget *finestra, const IntervalloPrestazioni &intervallo);
