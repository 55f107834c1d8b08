#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace SQLite {
class Database;
}

// The schema engine: every database of the program is created and brought up
// to its current structure through these calls. The engine only adds what is
// missing (tables, fields, indexes, relations) and never alters what exists.
//
// Calling order within a builder: ApriStruttura; per table CreaTabella, its
// CreaCampo calls, its CreaIndice and CreaIndiceNonUnivoco calls, ChiudiTabellaDef; then the
// CreaRelazione calls; then ChiudiStruttura. One structure run at a time.
//
// What SQLite cannot hold in a column declaration is kept in three tables of
// each database that the engine writes (see the names below): per field its
// former name, type, size, required and zero-length flags; per index its
// fields (Campo1, Campo2 and, all of them in order, Campi), the primary and
// the unique flag (the physical index is named table + "." + index, since
// SQLite index names are unique per database); per relation its tables and
// fields. A relation is four triggers named after it: "rel..." +
// "_ControlloInserimento", "_ControlloModifica" (orphan rows refused),
// "_ModificaACascata", "_EliminazioneACascata".
namespace mStruttureMDB {

// Field type codes.
enum TipoCampo : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Opens (repairing when needed) or creates folder + nome + ".db"; reports a
// file that can be neither opened nor created: "Impossibile aprire il file
// ..." and on the next line that the archive may be damaged, when the file
// is (SQLite finds it damaged or no database), else the cause in Italian (a
// folder that refuses the file, a file another user keeps locked, a full
// disk, a folder in the file's place). StrutturaAperta() tells the result.
// A missing database is made under a temporary name in the same folder
// (hidden, with the host and process that make it) and takes its name whole
// at ChiudiStruttura: another user's program finds either no file or a whole
// one. A missing folder is made with every missing level (2770).
void ApriStruttura(const QString &cartella, const QString &nomeDatabase);
// True while a database is in work (after a successful ApriStruttura).
bool StrutturaAperta();

// Makes the table the one in work, creating its definition when missing.
void CreaTabella(const QString &nomeTabella);
// Adds the field to the table in work when missing (a field with the same
// name in another letter case counts as present).
void CreaCampo(const QString &nomeCampo, const QString &nomePrecedente, int tipo, int dimensione, bool lunghezzaZero,
               bool richiesto, const QString &descrizione, const QString &note, bool contatore);
// Adds the unique index "idx" + campo1 + campo2 to the table in work when missing.
void CreaIndice(const QString &campo1, bool primario, const QString &campo2 = QString());
// Adds the index "idx" + the fields' names joined, which lets more rows hold
// the same values, to the table in work when missing: the index of the
// searches and joins by those fields, in that order (the first ones serve
// alone too). Each field keeps its own collation (Text and Memo: NOCASE).
void CreaIndiceNonUnivoco(const QStringList &campi);
// Appends a new table to the database; ends the table in work.
void ChiudiTabellaDef();
// Adds the relation "rel" + detail table, with cascading update and delete, when missing.
void CreaRelazione(const QString &tabellaPrincipale, const QString &campoPrincipale, const QString &tabellaDettaglio,
                   const QString &campoDettaglio);
// Closes the database in work. A database made new takes its name now,
// unless another user's program gave the name to its own first: then the
// run's structure calls are made again on that one (adding what it lacks).
// Called while an exception leaves the builder, it throws the new database
// away. False (after a message) when a new database could not be put in
// place; true otherwise.
bool ChiudiStruttura();

// --- Engine state -----------------------------------------------------------

// Used by ApriStruttura: opens folder + nome + ".db"; with ripara, a file that
// SQLite does not recognise or finds damaged is copied table by table into
// the temporary folder and, when the copy is whole, takes the file's place
// (the damaged file is kept as nome + ".err", the copy gets 0660). An empty
// file, or one cut to a few bytes (SQLite reads it as a database without any
// page), is not repaired nor built into: its good daily copy is offered.
void ApriArchivio(const QString &cartella, const QString &nomeDatabase, bool ripara);
// A file that fails PRAGMA quick_check is damaged too. The check reads the
// whole file, so it runs where the day's first opening writes the daily copy,
// and on a file that the day's work found damaged (VerificaArchivi::
// DaVerificare); a check passed takes that mark away. While a
// ControlloConLaCopia lives, the day's check is left to the daily copy that
// follows the opening (ApriDatabaseCopiaRinviata checks the file before it
// copies it, after the opening when deferred, and tells of a damaged file);
// made with attivo false it changes nothing.
class ControlloConLaCopia
{
public:
    explicit ControlloConLaCopia(bool attivo = true);
    ~ControlloConLaCopia();
    ControlloConLaCopia(const ControlloConLaCopia &) = delete;
    ControlloConLaCopia &operator=(const ControlloConLaCopia &) = delete;

private:
    bool m_prima;
};
// The database in work (nullptr when none); for builders that write rows.
SQLite::Database *DatabaseStruttura();
// Full path of the database in work ("" when none).
QString FileStruttura();
// True while the documentation run is in progress: the engine calls write
// the structure documentation and touch no database.
bool ModalitaDocumentazione();
void ImpostaModalitaDocumentazione(bool attiva);
// How long the engine waits for another user's lock on a file it opens (10
// seconds); returns the wait it replaces. For the tests of a file held locked.
int ImpostaAttesaBlocco(int millisecondi);

// --- Reading what the engine recorded ---------------------------------------

// Names of the engine's own tables inside every database it builds.
inline constexpr const char *TabellaMetadatiCampi = "TQStrutturaCampi";
inline constexpr const char *TabellaMetadatiIndici = "TQStrutturaIndici";
inline constexpr const char *TabellaMetadatiRelazioni = "TQStrutturaRelazioni";

// True for the tables that are not data: SQLite's own, TQVersione, the data
// layer's TQTabelleCollegate and the engine's.
bool TabellaDiServizio(const QString &nomeTabella);
// The data tables of a database, in creation order.
QStringList TabelleDati(SQLite::Database &db);
// The former names recorded for the fields of a table: field name -> former
// name (only fields that have one). Keys keep the fields' spelling.
QHash<QString, QString> NomiPrecedenti(SQLite::Database &db, const QString &tabella);
// The relations recorded in a database, in creation order.
QStringList Relazioni(SQLite::Database &db);
// True when the relation is recorded and its triggers are in place.
bool RelazioneEsistente(SQLite::Database &db, const QString &nomeRelazione);
// The names of the four triggers of a relation.
QStringList TriggerRelazione(const QString &nomeRelazione);
// Removes a relation (its triggers and its record); false when there was none.
bool EliminaRelazione(SQLite::Database &db, const QString &nomeRelazione);

// --- Builders ---------------------------------------------------------------

// Company catalogue CatalogoDitte.db in the data folder (slot 2).
void StrutturaCatalogoDitte();
// True when the company code can name its folder under DIT on every system:
// not empty; no blank at either end; no leading "-", "." or "__", no trailing
// "." or ".BAK" (the names of the folders that are no company); none of
// / \ * ? % < > : " | nor a control character; not a device name of Windows
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an extension).
[[nodiscard]] bool CodiceAziendaValido(const QString &codiceAzienda);
// The message for a code that CodiceAziendaValido refuses.
QString MessaggioCodiceAziendaNonValido(const QString &codiceAzienda);
// Company database: slot 11 + code + "/" (also stored into slot 12) + nome +
// ".db", its 33 tables and, when asked, its 12 relations. False when the
// database could be neither opened nor created, or when the code is not
// valid (reported as "Sigla azienda non valida").
[[nodiscard]] bool StrutturaAzienda(const QString &codiceAzienda, const QString &nomeDatabase, bool conRelazioni);
// Documents catalogue in slot 8.
[[nodiscard]] bool StrutturaCatalogoDocumenti(const QString &nomeDatabase);
// Support database in slot 7; then imports the request files "RICHIESTA-" +
// protocol + ".TXT" of the data folder (slot 2) and deletes them.
[[nodiscard]] bool StrutturaSupporto(const QString &nomeDatabase);
// Temporary export database Velmorasti.db in the temporary folder, made anew
// unless the connection dbTemp is open (then nothing happens and it is True).
[[nodiscard]] bool StrutturaArchivioEsportazione();
// The company's hub database GestioneSDI.db: slot 11 + code + "/" (also slot 12).
void StrutturaGestioneSDI(const QString &codiceAzienda);
// Shared e-invoice traffic database GestioneFE.db in slot 15.
void StrutturaGestioneFE();

// --- Data fix-ups -------------------------------------------------------------

// Installs the data fix-ups by version (mDatabase::AggiornaDatiVersione) as
// the hook of ApriDatabase; the start-up calls it once, before opening any
// database.
void RegistraAggiornamentiDati();

// --- Structure documentation ------------------------------------------------

// Writes one page "__" + table + ".HTM" per table into cartella and the rows
// of StrutturaTabelle in the project database ProgettoVelmorasti.db of the
// program folder (slot 0), from the definitions of the documented databases.
// False (after a message) when the project database could not be opened or
// written; the engine leaves documentation mode in any case.
[[nodiscard]] bool CreaNoteTecniche(const QString &cartella);

} // namespace mStruttureMDB
