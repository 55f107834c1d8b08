#pragma once

#include "common/ConversioneValori.h" // the value conversion, which the callers of the data layer use too
#include "common/TipiCampo.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace SQLite {
class Database;
}

namespace tqGestioneTabelle {

// Error numbers raised by the data layer (the values of the original engine,
// where callers test them).
namespace ErroriDati {
// A row refused by the database: duplicate key, required field left empty,
// relation violated. The customer save reads it on a new row as "code taken".
constexpr int RigaRifiutata = -2147217887;
constexpr int RigaNonTrovata = -2147217864; // the row to update is no longer there
constexpr int CampoTroppoPiccolo = 3163;    // text longer than the field's size
constexpr int CampoNonAggiornabile = 3164;  // computed column, read-only recordset
constexpr int NessunRecordCorrente = 3021;  // BOF or EOF
constexpr int TabellaNonTrovata = 3078;
constexpr int NessunaTransazione = 3034; // commit/rollback without a transaction
constexpr int CriterioNonValido = 3001;  // Find/Filter criteria not understood
constexpr int OggettoChiuso = 3704;      // connection closed
} // namespace ErroriDati

// A column of a base table, as the schema declares it.
struct ColonnaTabella
{
    QString nome;
    QString dichiarato; // declared type as written
    TipiCampo::Tipo tipo = TipiCampo::Sconosciuto;
    int dimensione = 0;      // TEXT(n), BINARY(n)
    bool richiesto = false;  // NOT NULL
    int posizioneChiave = 0; // 1.. in the primary key, 0 otherwise
    QVariant predefinito;    // default value as a program value (null: none or an expression)
};

// The shape of a base table of a connection.
struct InfoTabella
{
    QString schema; // "main" or an attached database
    QString nome;   // as created
    std::vector<ColonnaTabella> colonne;
    int colonnaContatore = -1;              // INTEGER PRIMARY KEY column (rowid alias), -1 when none
    bool autoincremento = false;            // ... declared AUTOINCREMENT
    int Indice(const QString &campo) const; // -1 when missing; without regard to case
    QHash<QString, int> perNome;            // ASCII names in lower case -> column (filled when read)
};

// The cause of a failure of SQLite in Italian, from its result code (an
// extended code or a primary one): a phrase in lower case without the final
// stop ("archivio in uso da un altro utente: riprovare tra qualche istante"),
// for the caller's message after its own first words. A row refused by a
// table's rules gets the words of the data layer's own refusal as such a
// phrase ("le modifiche richieste alla tabella non sono state apportate
// perché ..."), a trigger's refusal its own text. SQLite's own text
// (testoSqlite) is read only where it names a missing table, column or
// function, the field of a Null refused or the rule of a CHECK; a code the
// tables do not know gives a generic Italian phrase with its number.
QString CausaSqlite(int codice, const QString &testoSqlite = QString());

// One open SQLite database file: foreign keys on, a wait for other users'
// locks, rollback journal (several PCs share the data folder), the program's
// SQL functions registered. Shared by the recordsets opened on it; after
// Chiudi every call that needs the database raises Errore 3704.
//
// A statement that finds the file locked by another user waits for it up to
// 20 seconds; past half a second the wait window says so (with a GUI, in the
// GUI thread) and is kept painted, without user input, timers or anything
// else that could reach a database meanwhile, until the statement goes on.
class Connessione
{
public:
    // Opens the file (full path). With crea a missing file is created; an
    // existing file that is not a database is never replaced. Throws Errore.
    static std::shared_ptr<Connessione> Apri(const QString &percorsoFile, bool crea = false,
                                             const QString &nome = QString());
    ~Connessione();
    Connessione(const Connessione &) = delete;
    Connessione &operator=(const Connessione &) = delete;

    const QString &Nome() const { return m_nome; }
    const QString &PercorsoFile() const { return m_percorso; }
    bool Aperta() const;
    bool SolaLettura() const;
    // Closes the file; a pending transaction is rolled back.
    void Chiudi();

    // Runs one statement with its values bound to the "?" in order; returns the
    // number of rows changed. Values are never spliced into the text.
    int Esegui(const QString &istruzione, const QVariantList &parametri = {});
    // The first column of the first row (null when no row).
    QVariant Valore(const QString &istruzione, const QVariantList &parametri = {});
    // True when a table or view of that name exists (without regard to case),
    // linked tables included.
    bool EsisteTabella(const QString &nome);

    // Transactions: the first level is BEGIN IMMEDIATE (the write lock is taken
    // at once, so two users never deadlock on upgrade), inner levels are
    // savepoints. Commit and rollback without a transaction raise Errore 3034.
    void IniziaTransazione();
    void ConfermaTransazione();
    void AnnullaTransazione();
    int LivelloTransazione() const { return m_livello; }

    // The most of the file SQLite keeps in memory for this connection, in
    // KiB (its cache_size). Pages are allocated as they are used and freed
    // when the size is lowered below them; the pages a transaction changed
    // stay until it ends. Throws Errore.
    int DimensioneCache();
    void ImpostaDimensioneCache(int kib);

    // Shape of a base table (cached; refreshed when the schema changes);
    // nullptr when there is no such table.
    std::shared_ptr<const InfoTabella> Tabella(const QString &schema, const QString &nome);
    // Reserves the next AUTOINCREMENT value of the table, so two users adding
    // rows never collide; a value whose row is never written leaves a gap.
    // Outside a transaction it is written to sqlite_sequence at once. Inside
    // the connection's own transaction (nobody else can write the file) it is
    // kept in memory until the next statement of the connection other than
    // the insert of that table's row, or the commit: every other statement,
    // and the file once committed, see the highest value reserved.
    qint64 RiservaContatore(const InfoTabella &tabella);

    // Links a table of another database file under a local name: attaches the
    // file and adds a temporary view; done on every opening for the links kept
    // in the table TQTabelleCollegate.
    void AttivaCollegamento(const QString &nomeLocale, const QString &fileOrigine, const QString &tabellaRemota);

    // Low level, for the recordset: a prepared statement from the connection's
    // cache (reset and unbound), and the raw handle. Throws Errore.
    sqlite3_stmt *Prepara(const QString &istruzione);
    // Changes whenever the cached statements are finalized: a statement kept
    // by a caller is valid while this stays the same.
    quint64 GenerazioneIstruzioni() const { return m_generazione; }
    // What a user of a cached statement derived from it (the recordset: its
    // columns), kept with the statement and dropped when it leaves the cache;
    // null when none.
    std::shared_ptr<const void> DescrizioneIstruzione(sqlite3_stmt *istruzione) const
    {
        return m_descrizioni.value(istruzione);
    }
    void ImpostaDescrizioneIstruzione(sqlite3_stmt *istruzione, std::shared_ptr<const void> descrizione)
    {
        m_descrizioni.insert(istruzione, std::move(descrizione));
    }
    sqlite3 *Handle() const;
    // One step of a statement of this connection (sqlite3_step); a wait for
    // another user's lock met on the way ends here. Counter values reserved
    // and not yet written are written first (an error there is returned as
    // the step's), except that of the table inserimento: the statement is the
    // insert of the row that took it, and SQLite writes the counter itself.
    int Passo(sqlite3_stmt *istruzione, const InfoTabella *inserimento = nullptr)
    {
        if (!m_contatori.empty()) [[unlikely]]
            return passoConContatori(istruzione, inserimento);
        const int rc = sqlite3Passo(istruzione);
        FineAttesa();
        return rc;
    }
    // Ends the wait window of a wait met by a call made on the handle
    // directly (preparing a statement may wait too).
    void FineAttesa();
    // The Errore for the last failure of the connection (constraint failures
    // become RigaRifiutata).
    [[noreturn]] void Solleva(int codice, const QString &origine = QString()) const;

    // Observer of the waits for another user's lock: called with the wait
    // window's text when it shows and with an empty text when it goes;
    // returns the previous one. For tests.
    using OsservatoreAttesa = std::function<void(const QString &messaggio)>;
    static OsservatoreAttesa ImpostaOsservatoreAttesa(OsservatoreAttesa osservatore);

private:
    Connessione() = default;
    void verificaAperta() const;
    // The busy handler: waits for another user's lock, showing the wait.
    static int occupato(void *connessione, int tentativi);
    std::chrono::steady_clock::time_point m_inizioAttesa;
    bool m_inAttesa = false;       // inside the busy handler: the connection may not be used
    bool m_attesaMostrata = false; // the wait window is up for a statement of this connection
    void svuotaCache();
    std::unique_ptr<SQLite::Database> m_db;
    QString m_nome;
    QString m_percorso;
    int m_livello = 0;
    QHash<QString, sqlite3_stmt *> m_istruzioni;
    quint64 m_generazione = 0;
    QHash<sqlite3_stmt *, std::shared_ptr<const void>> m_descrizioni; // by statement of m_istruzioni
    QHash<QString, std::shared_ptr<const InfoTabella>> m_tabelle;
    QHash<QString, QString> m_allegati; // source file -> schema name
    struct SqlContatore
    {
        QString schema, nome, aggiorna, inserisci, imposta;
        QByteArray schemaUtf8, nomeUtf8;
    };
    QHash<const InfoTabella *, SqlContatore> m_sqlContatori;
    // Inside our own transaction nobody else can write the file: the last
    // value reserved or inserted per counter is followed here (an update hook
    // sees every row this connection inserts), so a reservation is a number
    // in memory, written to sqlite_sequence only when another statement runs
    // before the row that took it is inserted. Emptied when the transaction
    // ends.
    struct ContatoreAttivo
    {
        QByteArray schema, nome;            // as the update hook gives them
        QString schemaTabella, nomeTabella; // as InfoTabella holds them
        qint64 ultimo = 0;
        qint64 sospeso = 0; // reserved, not yet in sqlite_sequence (0: none)
        qint64 visto = 0;   // the highest row inserted by the statement being stepped
        bool perTabella(const InfoTabella *t) const;
    };
    std::vector<ContatoreAttivo> m_contatori;
    // Per schema, the statement that writes a reserved value to sqlite_sequence
    // (outside the statement cache: it runs from inside Passo).
    QHash<QByteArray, sqlite3_stmt *> m_scritturaContatori;
    static void rigaScritta(void *connessione, int operazione, const char *schema, const char *tabella,
                            long long rowid);
    static int sqlite3Passo(sqlite3_stmt *istruzione);
    int passoConContatori(sqlite3_stmt *istruzione, const InfoTabella *inserimento);
    int scriviContatori(const InfoTabella *tranne);
    void svuotaContatori();
};

} // namespace tqGestioneTabelle
