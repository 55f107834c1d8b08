#pragma once

#include "common/Currency.h"

#include <QList>
#include <QString>

#include <memory>

class QWidget;

namespace tqGestioneTabelle {
class Connessione;
}

// The range of the print card "Elenco Prestazioni": it applies only while
// the box is ticked and at least one bound is given.
struct IntervalloPrestazioni
{
    bool Attivo = false;
    QString Da;
    QString A;
};

// Prints the services catalogue (every service, or those of the range) on a
// landscape print job owned by the window, with its tabular export. The
// window's caption and the company in line name the document. The window
// itself refuses the print while it serves as a lookup list
// (ContestoStampa::StampaConsentita); a query that fails is shown as a message.
void StampaElencoPrestazioni(QWidget *finestra, const IntervalloPrestazioni &intervallo);

// One service as the list prints it.
struct RigaElencoPrestazioni
{
    QString sigla;
    QString descrizione;
    QString rigaInFattura;
    Currency importo;
    QString siglaIva;
    int tipoAddebito = 0;
    QString raggruppamento; // the grouping's description; empty when its code names none
    QString conto;
    bool richiestaQuantita = false;
};

// The services of the range in code order: with the range active, codes from
// Da to A as texts (either bound may be missing); every service otherwise.
// Bounds are bound values, never spliced into the SQL. Throws the data
// layer's Errore when the query fails.
QList<RigaElencoPrestazioni> RigheElencoPrestazioni(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione,
                                                    const IntervalloPrestazioni &intervallo);

// Lays the rows out on one new print job owned by finestra, its document
// named after titoloFinestra and the company in line. False when the job did
// not start (the user gave up, or the output could not be opened): then
// nothing is laid out.
bool StampaRigheElencoPrestazioni(QWidget *finestra, const QString &titoloFinestra,
                                  const QList<RigaElencoPrestazioni> &righe);
