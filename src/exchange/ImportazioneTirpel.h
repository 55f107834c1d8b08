#pragma once

#include <QStringList>

#include <functional>

class TabellaOrigine;
namespace tqGestioneTabelle {
class Connessione;
}

// The import of Tirpel, the earlier billing program, into the company
// database, in place of what it holds, in one transaction: from its Windows
// database the customers, the invoices, their collections and a charge row
// per invoice; from its MS-DOS customer file the customers alone. The old
// tables come through the table interface, so the run does not care which
// reader stands behind them. Throws Errore with the company database as it
// was before the run.
//
// Its charge rows and collections do not go through the one writers of a
// charge (customers/ScritturaAddebiti) and of a collection
// (invoicing/ScritturaIncassi): it fills in bulk, with statements of its
// own, the queue and the collections it has just emptied, with rows already
// invoiced that no window has written (no service, no VAT code, the old rate).
namespace ImportazioneTirpel {

struct Esito
{
    int clienti = 0;
    int fatture = 0;
    int incassi = 0;
    int incassiSenzaFattura = 0; // matching no imported invoice: not imported
    // Collections matching more than one invoice of their number and year:
    // not imported, listed for the user ("n. 7/05 del 10/03/2005 ...").
    QStringList incassiAmbigui;
};

// Called with each step's progress text.
using Avanzamento = std::function<void(const QString &testo)>;

Esito ImportaArchivio(tqGestioneTabelle::Connessione &db, const TabellaOrigine &clienti, const TabellaOrigine &fatture,
                      const TabellaOrigine &incassi, const Avanzamento &avanzamento = {});

Esito ImportaRubricaDos(tqGestioneTabelle::Connessione &db, const TabellaOrigine &clienti,
                        const Avanzamento &avanzamento = {});

// The names of company 02's customers of the Windows database written over
// the names of the customers of the same code: surname, one blank, name,
// at most 60 characters, untrimmed; the search key follows the name and the
// export mark is cleared. Rows whose code is not above 0 rename nobody. One
// transaction: a failure changes nothing. Returns the customers renamed.
int ImportaRagioniSociali(tqGestioneTabelle::Connessione &db, const TabellaOrigine &clienti);

// The same runs reading the old files themselves. The old tables are read
// whole before the company is touched; one that cannot be read (a missing
// table for that company code, a damaged file) throws Errore with the reason
// and changes nothing.
// From the Windows database file: the tables TIRVO, TVFAT and TVINC followed
// by the company code exactly as typed (2 reads TIRVO2, 02 reads TIRVO02).
Esito ImportaArchivioTirpel(tqGestioneTabelle::Connessione &db, const QString &fileArchivio, const QString &codice,
                            const Avanzamento &avanzamento = {});
// From the MS-DOS customer file TIRVO followed by the code, in the folder.
Esito ImportaRubricaDos(tqGestioneTabelle::Connessione &db, const QString &cartella, const QString &codice,
                        const Avanzamento &avanzamento = {});
// The names of the table TIRVO02 of the Windows database file.
int ImportaRagioniSociali(tqGestioneTabelle::Connessione &db, const QString &fileArchivio);

} // namespace ImportazioneTirpel
