#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// SdI's folders of the exchange server, and the hub's working share, known
// by the hub's own mark. A folder that is not the share (an empty mount point
// where the share is not mounted, a copy, another hub's folder) must never be
// taken for it: a supply delivered there never reaches SdI, and a fetch over
// it would take SdI's silence for an empty folder. The working share
// (RadiceSdiLocale) holds what the runs know of their own work: the fetch's
// marks of supplies under way (AcquisizioneSdI::CartellaPrelievoInCorso) and
// the packages that leave TempDatiDaClienti once delivered. Over an empty
// mount point or a copy their absence would be taken for the truth: a supply
// journalled by a stopped fetch journalled again as SdI's repeat, a package
// marked delivered that stays in the share for good. The share is marked at
// its root, which no other program writes (its folders TempDatiDaClienti and
// TempDatiVersoClienti are the web transfer job's too), and the one mark
// vouches for every working folder of both runs.
//
// The mark is the hidden file FileSegno (SdI never takes a name beginning
// with "."), three lines, CR LF:
//
//     Cartella di scambio con SDI dell'intermediario: non eliminare questo file.
//     Cartella: DatiVersoSdI
//     Identificativo: <64 hexadecimal digits>
//
// The identifier is drawn at random for each folder and kept in the hub's
// database (CartelleScambioSdI: the folder's name, the identifier, whether
// the mark was written, when). No other folder carries it by accident: a
// mark of another folder, of another hub or of an earlier version (which
// wrote only the first line) is foreign. The mark is written only at the
// first use ever of the folder (the database holds no identifier for it and
// the journal nothing there), and otherwise only when the user confirms that
// the folder is the share; never into a folder that lacks it once the hub
// has used it. It is written whole: aside, then renamed.
namespace CartelleScambio {

enum class Ruolo {
    VersoSdI,     // DatiVersoSdI: the supplies handed to SdI
    VersoSdITest, // DatiVersoSdITest: the test supplies
    DaSdI,        // DatiDaSdI: what SdI leaves for the hub
    DaSdITest,    // DatiDaSdITest
    Lavoro,       // SdiLocale: the root of the hub's working share, used by every run
};

// The folder's name, as the database and the mark name it.
QString NomeRuolo(Ruolo ruolo);
// The folder ("" while its root is not set).
QString Cartella(Ruolo ruolo);
// The folder of a delivery: the test folder for a test package.
Ruolo RuoloConsegna(bool prova);

inline const QString FileSegno = QStringLiteral(".CartellaScambioSdI");

enum class Stato {
    Riconosciuta,  // it bears the hub's mark of that folder
    Nuova,         // never used by the hub and with no mark: marked at its first use
    SenzaSegno,    // used by the hub, and no mark bears the name now
    SegnoEstraneo, // a mark that is not the hub's of that folder (another's, a copy, damaged)
    Assente        // used by the hub, and no folder there (a share not mounted, the setting changed)
};

// How the folder stands (a folder that cannot be reached and was never used
// stands as Nuova). Reads only, but for a mark written whole by a marking
// killed before it noted it: noted now.
Stato Verifica(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, Ruolo ruolo);

// Writes the hub's mark into the folder (the identifier the database keeps,
// drawn anew when it keeps none), in place of whatever mark bears the name,
// and notes it. Throws Errore with the cause when it cannot be written.
void Segna(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, Ruolo ruolo);

// The number of the Errore a run throws when a folder it needs is not known
// for the share (SenzaSegno, SegnoEstraneo or Assente): nothing was done.
constexpr int ErroreNonRiconosciuta = 17101;

// Stops the run, nothing done, unless the folder is Riconosciuta or Nuova.
void Richiedi(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, Ruolo ruolo);

// What the run says when it stops: the folder, what it found, that nothing
// was done, and how to go on (the question of the run's window; for a
// folder Assente, the share mounted or the settings corrected).
QString TestoNonRiconosciuta(Ruolo ruolo, Stato stato);
// The window's question: is the folder the share? Yes writes the mark.
QString DomandaConferma(Ruolo ruolo);

// Of those folders, the ones that exist and are not known for the share:
// what the window asks about after a stop.
QList<Ruolo> DaConfermare(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, const QList<Ruolo> &ruoli);

} // namespace CartelleScambio
