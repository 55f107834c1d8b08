#pragma once

#include <QList>
#include <QString>

#include <memory>

class QWidget;

namespace tqGestioneTabelle {
class Connessione;
}

// The values of the customer card's print card "Lista Clienti".
struct SceltaElencoNominativi
{
    // optCodice, optRagioneSociale, or neither.
    enum class Ordine { Nessuno, Codice, RagioneSociale };
    Ordine ordine = Ordine::Codice;
    // chkNominativi: the range applies only while ticked and a bound is given.
    bool intervallo = false;
    // txtDal and txtAl as the customer check leaves them: a customer's code
    // (a name or VAT number typed is turned into the code of the customer
    // found); an empty text is no bound.
    QString dal;
    QString al;
};

// One row of the list: a customer with one of its branches, or with empty
// branch fields when it has none. Nulls are empty texts.
struct RigaElencoNominativi
{
    qint64 codice = 0;
    QString ragioneSociale;
    QString codiceFiscale;
    QString partitaIva;
    QString indirizzo;
    QString cap;
    QString comune;
    QString provincia;
    QString citta; // "00100 - ROMA (RM)" as far as the branch has them
    QString nazione;
    QString telefono;
    QString fax;
};

// The customers of the card's choice, one row per branch, a customer's rows
// together. In code order the range compares the codes. In name order the
// list runs by search key (ChiaveRicerca), then code, and the range goes from
// the customer of the first bound to the customer of the last one in that
// same order; a bound that is not a stored customer's code is taken as the
// beginning of a name (compared with the search keys through its normalised
// form). Bounds are bound values, never spliced into the SQL. Throws the data
// layer's Errore when the query fails.
QList<RigaElencoNominativi> RigheElencoNominativi(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione,
                                                  const SceltaElencoNominativi &scelta);

// Lays the rows out as "Elenco Nominativi" on one new portrait print job
// owned by finestra, with its tabular export (one row per branch); the
// document is named after titoloFinestra and the company in line. False when
// the job did not start (the user gave up, or the output could not be
// opened): then nothing is laid out.
bool StampaRigheElencoNominativi(QWidget *finestra, const QString &titoloFinestra,
                                 const QList<RigaElencoNominativi> &righe);

// The customer card's print: reads the company in line's customers of the
// choice and prints them over finestra (its caption names the document). The
// card itself refuses the print while it serves as a lookup list
// (ContestoStampa::StampaConsentita); a query that fails is shown as a message.
void StampaElencoNominativi(QWidget *finestra, const SceltaElencoNominativi &scelta);
