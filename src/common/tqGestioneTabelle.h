#pragma once

#include "common/BloccoOccupato.h"
#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

// Named connections and named recordsets: every window reads and writes the
// databases through these procedures. Names compare without regard to case.
// Every database is the file <folder><name>.db; values from outside are always
// bound parameters ("?" in the statement, values in the list).
namespace tqGestioneTabelle {

// ---- Named connections -------------------------------------------------------

// Opens <cartella><nomeFile>.db as the named connection (empty name: the file
// name; empty folder: the folder of the slot) and makes it DatabaseCorrente.
// A name already open only becomes current. Before opening: waits while the
// ".Flag" lock of another user's compaction exists; a whole copy "<file>_" left
// by a compaction that did not finish becomes the ".bak" when there is none;
// with compattazioneGiornaliera, once a day checks the file (quick_check),
// writes the ".bak" copy (VACUUM INTO, 0660 whatever the process's mask) and
// compacts in place (VACUUM) when the file can be had exclusively. The
// ".Flag" lock is made new (never through a link), 0660. Then the TQVersione steps, the data fix-ups
// hook and the version stamp. Returns false, without any message, when the
// file cannot be opened (with crea a missing file is created). An existing
// file that is empty or damaged (or fails the daily quick_check) is never
// opened nor created anew (one cut to a few bytes, which SQLite reads as a
// database without any page, is empty too): its good ".bak" is offered to the user
// (VerificaArchivi::OffriCopiaGiornaliera) and the opening goes on only when
// it was put back. A failure of the fix-ups hook closes and unregisters the
// connection and raises Errore.
// elaborazioneForma is accepted for the callers' sake and does nothing.
[[nodiscard]] bool ApriDatabase(int slot, const QString &nomeFile, const QString &nomeConnessione = QString(),
                                const QString &cartella = QString(), bool crea = false, bool elaborazioneForma = false,
                                bool compattazioneGiornaliera = false);
// Closes and unregisters the connection and empties DatabaseCorrente; with
// compatta, writes "<file>.db.bak" and compacts in place (failures ignored).
// A name that is not open raises Errore 3265.
void ChiudiDatabase(const QString &nomeConnessione, bool compatta = false);
bool DatabaseAperto(const QString &nomeConnessione);
// Links the table tabellaRemota of the database file fileOrigine into the
// database file fileDestinazione under nomeLocale (empty: the remote name):
// the link is kept in the target's table TQTabelleCollegate and made readable
// under its local name on every connection to the target (also at once on the
// open ones). Rows read through it are written back to the source file.
// Raises Errore when the local name is taken or the source cannot be read.
void CollegaTabella(const QString &fileDestinazione, const QString &fileOrigine, const QString &tabellaRemota,
                    const QString &nomeLocale = QString());
// Removes a link made by CollegaTabella (nothing when there is none).
void ScollegaTabella(const QString &fileDestinazione, const QString &nomeLocale);
// Makes the tables linked into the connection's database (its
// TQTabelleCollegate) readable under their local names, as every opening of
// a named connection does; also for a connection of one's own to the file. A
// link whose source file or table is missing is left out (queries on its
// name fail), the others are made. Raises Errore only when the links cannot
// be read.
void AttivaCollegamenti(const std::shared_ptr<Connessione> &connessione);

// The open connection of that name (empty: DatabaseCorrente); Errore 3265 when
// none. Run statements on it with Esegui / Valore.
Connessione &ConnessioniAperte(const QString &nomeConnessione);
std::shared_ptr<Connessione> ConnessioneCondivisa(const QString &nomeConnessione);
QStringList NomiConnessioniAperte();
// The name of the connection opened or found open last ("" after any ChiudiDatabase).
QString DatabaseCorrente();

// Data fix-ups run by every opening between the version steps and the stamp:
// (connection name, stored version, database file path). Throwing fails the
// opening (the stamp is not raised, so the fix-ups run again next time).
using AggiornamentoDati = std::function<void(const QString &nomeConnessione, const QString &versioneMemorizzata,
                                             const QString &percorsoFile)>;
AggiornamentoDati ImpostaAggiornamentoDati(AggiornamentoDati aggiornamento);

// The busy-lock wait: seconds, elapsed on this PC, past which a lock is taken
// as stale when no live process of this host owns it: counted from the first
// time this PC saw the lock (whatever time it carries), and never longer
// than this from the start of the wait. A lock of a process of this host that
// has ended is stale at once.
constexpr int LimiteAttesaBlocco = 80;
// The opening's wait for the busy lock "<base>.Flag" of the database named
// nomeFile (what ApriDatabase does first, with its messages): while the lock
// names a holder that is not gone, at most LimiteAttesaBlocco seconds. One
// whose holder is gone is taken over and made anew as this call's: then it is
// returned held, and of several that judged it at once only one holds it. Not
// held: there was none (or only one to set right a day copy left over), it
// went, or its live holder keeps it past the wait.
BloccoOccupato::Presa AttendiBloccoArchivio(const QString &base, const QString &nomeFile);
// Observer of the wait messages (each text shown in the wait window); returns
// the previous one. For the status line and for tests.
using OsservatoreAttesa = std::function<void(const QString &messaggio)>;
OsservatoreAttesa ImpostaOsservatoreAttesa(OsservatoreAttesa osservatore);

// ---- Named recordsets --------------------------------------------------------

// Opens the statement (query or table name) with its bound values on the
// named connection as the recordset nomeRecordset (empty: the statement text),
// moves to its first row and makes it TabellaCorrente. A name already open
// only becomes current (the query is not run again). Returns false when it
// cannot be opened: silently, or with crea first creating the missing table
// from its template (slot PercorsoModelli) and reporting a failure of that.
[[nodiscard]] bool ApriTabella(const QString &nomeConnessione, const QString &istruzione,
                               const QVariantList &parametri = {}, int tipoCursore = adOpenStatic,
                               int tipoBlocco = adLockBatchOptimistic, const QString &nomeRecordset = QString(),
                               bool crea = false);
// Closes and unregisters the recordset and empties TabellaCorrente; a name
// that is not open raises Errore 3265. Pending changes are dropped.
void ChiudiTabella(const QString &nomeRecordset);
bool TabellaAperta(const QString &nomeRecordset);
// The open recordset of that name (empty: TabellaCorrente); Errore 3265 when none.
Recordset &TabelleAperte(const QString &nomeRecordset);
QStringList NomiTabelleAperte();
QString TabellaCorrente();

// Row steps on the named recordset (empty: TabellaCorrente); failures raise Errore.
void NuovoRecord(const QString &nomeRecordset = QString());
void ModificaRecord(const QString &nomeRecordset = QString());
void AggiornaRecord(const QString &nomeRecordset = QString());
// Moves to the first row that meets the criteria, searching from the top.
bool TrovaRecord(const QString &criterio, const QString &nomeRecordset = QString());

// Transactions on the named connection (empty: DatabaseCorrente).
void IniziaTransazione(const QString &nomeConnessione = QString());
void ConfermaTransazione(const QString &nomeConnessione = QString());
void AnnullaTransazione(const QString &nomeConnessione = QString());

// The create step of ApriTabella: creates the table named after " FROM " in
// the connection's database from the template table of the template database
// and opens the statement. Throws Errore.
std::unique_ptr<Recordset> CreaTabellaDaModello(const std::shared_ptr<Connessione> &connessione,
                                                const QString &istruzione, const QVariantList &parametri,
                                                int tipoCursore, int tipoBlocco);

} // namespace tqGestioneTabelle
