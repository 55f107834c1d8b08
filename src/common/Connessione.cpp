#include "common/Connessione.h"

#include "common/ConnessioneInterna.h"
#include "common/Currency.h"
#include "common/Errore.h"
#include "common/FunzioniSql.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneStringhe.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWindow>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tqGestioneTabelle {

namespace {

constexpr int TempoAttesaOccupato = 20000; // ms that a statement waits for another user's lock
constexpr int RitardoFinestraAttesa = 500; // ms of waiting before the wait window shows
constexpr int PausaMassimaAttesa = 100;    // ms between two tries (and two paintings of the window)

// ---- The wait for another user's lock --------------------------------------

// While a statement waits, the event loop runs only for what paints the
// windows: user input stays queued (or, inside the wait window's own
// painting, is dropped) and timers are held back (a timer fires again at its
// next interval), so that nothing the user or the program does reaches a
// database before the statement ends.
class FiltroAttesa : public QObject
{
public:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::Timer:
            // The timers of the windows themselves bring their updates.
            return !qobject_cast<QWindow *>(oggetto);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

// The one wait shown at a time (several connections may wait together).
struct AttesaArchivio
{
    const Connessione *proprietaria = nullptr;
    bool finestra = false; // shown in the wait window (GUI thread of a GUI application)
    std::unique_ptr<FiltroAttesa> filtro;
    bool finestraNostra = false; // the wait window was not loaded before: it goes at the end
    QString messaggio;           // otherwise what it showed, put back at the end
    bool progresso = false;
    quint8 dimensione = 2;
    Connessione::OsservatoreAttesa osservatore;
};

AttesaArchivio &attesa()
{
    static AttesaArchivio a;
    return a;
}

const QString &testoAttesa()
{
    static const QString testo = QStringLiteral("Attendere prego, archivio in uso da parte di un altro utente...");
    return testo;
}

bool finestraPossibile()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

void avvisa(const QString &messaggio)
{
    if (!attesa().osservatore)
        return;
    try {
        attesa().osservatore(messaggio);
    } catch (...) {
    }
}

// Paints what is waiting to be painted, nothing else.
void ridisegnaAttesa()
{
    if (attesa().finestra)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void mostraAttesa(const Connessione *c)
{
    AttesaArchivio &a = attesa();
    a.proprietaria = c;
    a.finestra = finestraPossibile();
    if (a.finestra) {
        a.filtro = std::make_unique<FiltroAttesa>();
        QCoreApplication::instance()->installEventFilter(a.filtro.get());
        a.finestraNostra = !frmAttesa::Caricata();
        frmAttesa *w = frmAttesa::Istanza();
        if (!a.finestraNostra) {
            a.messaggio = w->Messaggio();
            a.progresso = w->ConProgresso();
            a.dimensione = w->Dimensione();
        }
        w->Msg(testoAttesa(), false, 2);
        ridisegnaAttesa();
    }
    avvisa(testoAttesa());
}

void chiudiAttesa()
{
    AttesaArchivio &a = attesa();
    if (a.finestra) {
        if (a.finestraNostra)
            frmAttesa::Scarica();
        else if (frmAttesa::Caricata())
            frmAttesa::Istanza()->Msg(a.messaggio, a.progresso, a.dimensione);
        QCoreApplication::instance()->removeEventFilter(a.filtro.get());
        a.filtro.reset();
    }
    a.proprietaria = nullptr;
    a.finestra = false;
    a.messaggio.clear();
    avvisa(QString());
}

bool ascii(const QString &testo)
{
    for (const QChar c : testo)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString quota(const QString &identificatore)
{
    QString q = identificatore;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The words of the original engine for a row that a table's rules refuse,
// by the extended code of the constraint: whole sentences, the text of a
// RigaRifiutata. testoConNome takes the field or the rule that SQLite names
// after the colon of its text ("NOT NULL constraint failed: Clienti.Nome"),
// testo is said when it names none. A trigger's text (RAISE) is the
// program's own, kept as written.
struct RegolaTabella
{
    int codice;
    const char *testo;        // null: testoConNome, whatever the name
    const char *testoConNome; // with %1 for the name SQLite gives, or null
};

const RegolaTabella RegoleTabella[] = {
    {SQLITE_CONSTRAINT_UNIQUE,
     "Le modifiche richieste alla tabella non sono state apportate perché creerebbero valori duplicati "
     "nell'indice, nella chiave primaria o nella relazione.",
     nullptr},
    {SQLITE_CONSTRAINT_PRIMARYKEY,
     "Le modifiche richieste alla tabella non sono state apportate perché creerebbero valori duplicati "
     "nell'indice, nella chiave primaria o nella relazione.",
     nullptr},
    {SQLITE_CONSTRAINT_ROWID,
     "Le modifiche richieste alla tabella non sono state apportate perché creerebbero valori duplicati "
     "nell'indice, nella chiave primaria o nella relazione.",
     nullptr},
    {SQLITE_CONSTRAINT_NOTNULL, nullptr, "Il campo '%1' non può contenere un valore Null."},
    {SQLITE_CONSTRAINT_FOREIGNKEY, "Impossibile aggiungere o modificare il record. È necessario un record correlato.",
     nullptr},
    {SQLITE_CONSTRAINT_CHECK, "Un valore immesso non è consentito dalle regole della tabella.",
     "Un valore immesso non è consentito dalle regole della tabella (%1)."},
};

// Any other refusal of the table's rules.
const char *const RegolaGenerica = "Un valore immesso non è consentito dalle regole della tabella.";

// The sentence for a constraint failure (primary code SQLITE_CONSTRAINT).
QString testoRegolaTabella(int esteso, const QString &testoSqlite)
{
    // The program's own words (RAISE in a trigger).
    if (esteso == SQLITE_CONSTRAINT_TRIGGER)
        return testoSqlite;
    for (const RegolaTabella &r : RegoleTabella) {
        if (r.codice != esteso)
            continue;
        const QString nome = testoSqlite.section(QLatin1Char(':'), 1).trimmed();
        if (r.testoConNome && (!nome.isEmpty() || !r.testo))
            return QString::fromUtf8(r.testoConNome).arg(nome);
        return QString::fromUtf8(r.testo);
    }
    return QString::fromUtf8(RegolaGenerica);
}

// The cause of a failure of SQLite, in Italian, by its result code (the
// primary code, or an extended one where the user's remedy differs). The
// text SQLite gives is read only where it names a table, a column, a field
// or a rule; the texts of the program's own triggers (RAISE) are kept as
// written.
struct CausaSqlite
{
    int codice;
    const char *testo;
};

const CausaSqlite CauseSqlite[] = {
    {SQLITE_BUSY, "archivio in uso da un altro utente: riprovare tra qualche istante"},
    {SQLITE_LOCKED, "archivio in uso da un altro utente: riprovare tra qualche istante"},
    {SQLITE_PROTOCOL, "archivio in uso da un altro utente: riprovare tra qualche istante"},
    {SQLITE_FULL, "disco pieno: liberare spazio e riprovare"},
    {SQLITE_IOERR_NOMEM, "memoria insufficiente"},
    {SQLITE_IOERR_LOCK, "impossibile bloccare il file dell'archivio: verificare che la cartella condivisa lo consenta"},
    {SQLITE_IOERR_RDLOCK,
     "impossibile bloccare il file dell'archivio: verificare che la cartella condivisa lo consenta"},
    {SQLITE_IOERR_CHECKRESERVEDLOCK,
     "impossibile bloccare il file dell'archivio: verificare che la cartella condivisa lo consenta"},
    {SQLITE_IOERR_CORRUPTFS, "il file dell'archivio è danneggiato: ripristinare l'ultima copia di sicurezza"},
    {SQLITE_IOERR, "errore di lettura o scrittura sul disco dell'archivio"},
    {SQLITE_READONLY_DBMOVED, "il file dell'archivio è stato spostato o sostituito: chiudere e riaprire l'azienda"},
    {SQLITE_READONLY_DIRECTORY, "la cartella dell'archivio è in sola lettura: verificare i suoi permessi"},
    {SQLITE_READONLY, "archivio in sola lettura: verificare i permessi del file e della sua cartella"},
    {SQLITE_CORRUPT, "il file dell'archivio è danneggiato: ripristinare l'ultima copia di sicurezza"},
    {SQLITE_NOTADB, "il file non è un archivio del programma o è danneggiato"},
    {SQLITE_CANTOPEN_ISDIR, "il percorso dell'archivio indica una cartella, non un file"},
    {SQLITE_CANTOPEN_SYMLINK, "il file dell'archivio è un collegamento simbolico, che non viene seguito"},
    {SQLITE_CANTOPEN_NOTEMPDIR, "impossibile creare i file temporanei dell'archivio"},
    {SQLITE_CANTOPEN, "impossibile aprire il file dell'archivio: verificare che esista e che la cartella sia "
                      "accessibile"},
    {SQLITE_NOLFS, "file dell'archivio troppo grande per il sistema"},
    {SQLITE_PERM, "accesso all'archivio negato"},
    {SQLITE_AUTH, "accesso all'archivio negato"},
    {SQLITE_NOMEM, "memoria insufficiente"},
    {SQLITE_TOOBIG, "valore troppo grande per l'archivio"},
    {SQLITE_INTERRUPT, "operazione interrotta"},
    {SQLITE_ABORT, "operazione annullata"},
    {SQLITE_SCHEMA, "la struttura dell'archivio è cambiata nel frattempo: riprovare"},
    {SQLITE_MISMATCH, "tipo di dato non corrispondente"},
    {SQLITE_FORMAT, "formato dell'archivio non riconosciuto"},
    {SQLITE_INTERNAL, "errore interno dell'archivio"},
    {SQLITE_EMPTY, "errore interno dell'archivio"},
    {SQLITE_NOTFOUND, "errore interno del programma nell'accesso all'archivio"},
    {SQLITE_RANGE, "errore interno del programma nell'accesso all'archivio"},
    {SQLITE_MISUSE, "errore interno del programma nell'accesso all'archivio"},
};

// A sentence of the program as a cause after other words: its first letter
// in lower case (unless the second is a capital too, as in a name), without
// its final stop.
QString comeCausa(QString frase)
{
    if (frase.endsWith(QLatin1Char('.')))
        frase.chop(1);
    if (frase.size() > 1 && frase.at(0).isUpper() && !frase.at(1).isUpper())
        frase[0] = frase.at(0).toLower();
    return frase;
}

QString causaSqlite(int esteso, const QString &testoSqlite)
{
    const int primario = esteso & 0xFF;
    if (primario == SQLITE_CONSTRAINT) {
        // The program's own words (RAISE in a trigger) as they are.
        if (esteso == SQLITE_CONSTRAINT_TRIGGER)
            return testoSqlite.isEmpty() ? comeCausa(QString::fromUtf8(RegolaGenerica)) : testoSqlite;
        return comeCausa(testoRegolaTabella(esteso, testoSqlite));
    }
    for (const CausaSqlite &c : CauseSqlite)
        if (c.codice == esteso)
            return QString::fromUtf8(c.testo);
    for (const CausaSqlite &c : CauseSqlite)
        if (c.codice == primario)
            return QString::fromUtf8(c.testo);
    if (primario == SQLITE_ERROR) {
        // What an error of a statement names: a table or a column missing
        // from an archive of an earlier version.
        static const struct
        {
            const char *inizio;
            const char *testo;
        } nomi[] = {{"no such table: ", "tabella inesistente: "},
                    {"no such column: ", "campo inesistente: "},
                    {"no such function: ", "funzione inesistente: "}};
        for (const auto &n : nomi)
            if (testoSqlite.startsWith(QLatin1String(n.inizio)))
                return QString::fromUtf8(n.testo) + testoSqlite.mid(qsizetype(std::strlen(n.inizio)));
        return QStringLiteral("istruzione non eseguibile sull'archivio (codice %1)").arg(esteso);
    }
    return QStringLiteral("errore dell'archivio (codice %1)").arg(esteso);
}

} // namespace

QString CausaSqlite(int codice, const QString &testoSqlite)
{
    return causaSqlite(codice, testoSqlite);
}

Errore ConnessioneInterna::ErroreDa(sqlite3 *db, int codice, const QString &origine)
{
    const int esteso = db ? sqlite3_extended_errcode(db) : codice;
    const QString messaggio = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(codice));
    if ((esteso & 0xFF) == SQLITE_CONSTRAINT)
        return Errore(ErroriDati::RigaRifiutata, testoRegolaTabella(esteso, messaggio), origine);
    return Errore(CodiciErrore::ErroreDatabase,
                  QStringLiteral("Errore del database: %1").arg(causaSqlite(esteso, messaggio)), origine);
}

int InfoTabella::Indice(const QString &campo) const
{
    // ASCII names are found by their lower case; any other compares one by one.
    if (ascii(campo))
        if (const auto it = perNome.constFind(tqGestioneStringhe::Minuscolo(campo)); it != perNome.constEnd())
            return it.value();
    for (size_t i = 0; i < colonne.size(); ++i)
        if (colonne[i].nome.compare(campo, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// ---- Connection ---------------------------------------------------------------

std::shared_ptr<Connessione> Connessione::Apri(const QString &percorsoFile, bool crea, const QString &nome)
{
    std::shared_ptr<Connessione> c(new Connessione());
    c->m_percorso = percorsoFile;
    c->m_nome = nome;
    if (!crea && !QFileInfo(percorsoFile).isFile())
        throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Il file '%1' non esiste.").arg(percorsoFile),
                     QStringLiteral("Connessione::Apri"));
    const bool nuovo = crea && !QFileInfo::exists(percorsoFile) && !QFileInfo(percorsoFile).isSymLink();
    try {
        // A connection is used by one thread at a time (like the rest of
        // this object): SQLite need not lock it at every call.
        int flag = SQLite::OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
        if (crea)
            flag |= SQLite::OPEN_CREATE;
        c->m_db = std::make_unique<SQLite::Database>(QFile::encodeName(percorsoFile).toStdString(), flag);
        sqlite3_busy_handler(c->m_db->getHandle(), &Connessione::occupato, c.get());
        // Reading the journal mode reads the file's header: a file that is not
        // a database fails here, not at the first query.
        c->m_db->exec("PRAGMA journal_mode=DELETE");
        c->m_db->exec("PRAGMA foreign_keys=ON");
        c->m_db->exec("PRAGMA synchronous=FULL");
        // SQLite makes new files at most 0644 whatever the file-creation mask:
        // a database is shared by the office's group, who must write it too.
        if (nuovo)
            QFile::setPermissions(percorsoFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        c->FineAttesa();
    } catch (const SQLite::Exception &e) {
        c->FineAttesa();
        const int esteso = e.getExtendedErrorCode() > 0 ? e.getExtendedErrorCode() : e.getErrorCode();
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Impossibile aprire il database '%1': %2")
                         .arg(percorsoFile, causaSqlite(esteso, QString::fromUtf8(e.what()))),
                     QStringLiteral("Connessione::Apri"));
    }
    FunzioniSql::Registra(c->m_db->getHandle());
    sqlite3_update_hook(c->m_db->getHandle(), &Connessione::rigaScritta, c.get());
    return c;
}

Connessione::~Connessione()
{
    try {
        Chiudi();
    } catch (...) {
    }
}

bool Connessione::Aperta() const
{
    return m_db != nullptr;
}

bool Connessione::SolaLettura() const
{
    verificaAperta();
    return sqlite3_db_readonly(m_db->getHandle(), "main") == 1;
}

void Connessione::rigaScritta(void *connessione, int operazione, const char *schema, const char *tabella,
                              long long rowid)
{
    if (operazione == SQLITE_DELETE)
        return;
    auto *c = static_cast<Connessione *>(connessione);
    for (ContatoreAttivo &a : c->m_contatori)
        if ((rowid > a.ultimo || rowid > a.visto) && a.nome == tabella && a.schema == schema) {
            a.ultimo = std::max<qint64>(a.ultimo, rowid);
            a.visto = std::max<qint64>(a.visto, rowid);
        }
}

bool Connessione::ContatoreAttivo::perTabella(const InfoTabella *t) const
{
    return t && t->nome == nomeTabella && t->schema == schemaTabella;
}

int Connessione::sqlite3Passo(sqlite3_stmt *istruzione)
{
    return sqlite3_step(istruzione);
}

void Connessione::svuotaContatori()
{
    m_contatori.clear();
}

int Connessione::scriviContatori(const InfoTabella *tranne)
{
    for (ContatoreAttivo &a : m_contatori) {
        if (a.sospeso == 0 || a.perTabella(tranne))
            continue;
        sqlite3_stmt *st = m_scritturaContatori.value(a.schema);
        if (!st)
            return SQLITE_MISUSE; // prepared with the reservation: never missing
        int rc = sqlite3_bind_text(st, 1, a.nome.constData(), int(a.nome.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_int64(st, 2, a.sospeso);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return rc;
        a.sospeso = 0;
    }
    return SQLITE_OK;
}

int Connessione::passoConContatori(sqlite3_stmt *istruzione, const InfoTabella *inserimento)
{
    // A transaction ended by a statement run directly or by a failure takes
    // its counters with it.
    if (sqlite3_get_autocommit(m_db->getHandle()))
        svuotaContatori();
    if (m_contatori.empty()) {
        const int rc = sqlite3_step(istruzione);
        FineAttesa();
        return rc;
    }
    if (const int rc = scriviContatori(inserimento); rc != SQLITE_OK)
        return rc;
    for (ContatoreAttivo &a : m_contatori)
        a.visto = 0;
    const int rc = sqlite3_step(istruzione);
    // A statement that inserted a row at or past a reserved value has had
    // SQLite write the counter itself (AUTOINCREMENT keeps the highest key).
    if (rc == SQLITE_DONE)
        for (ContatoreAttivo &a : m_contatori)
            if (a.sospeso != 0 && a.visto >= a.sospeso)
                a.sospeso = 0;
    FineAttesa();
    return rc;
}

void Connessione::Chiudi()
{
    if (!m_db)
        return;
    verificaAperta(); // not from inside a wait of its own
    FineAttesa();
    sqlite3_update_hook(m_db->getHandle(), nullptr, nullptr);
    svuotaContatori();
    for (sqlite3_stmt *st : std::as_const(m_scritturaContatori))
        sqlite3_finalize(st);
    m_scritturaContatori.clear();
    if (m_livello > 0)
        sqlite3_exec(m_db->getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_livello = 0;
    svuotaCache();
    m_tabelle.clear();
    m_allegati.clear();
    m_sqlContatori.clear();
    m_db.reset();
}

void Connessione::svuotaCache()
{
    for (sqlite3_stmt *st : std::as_const(m_istruzioni))
        sqlite3_finalize(st);
    m_istruzioni.clear();
    ++m_generazione;
    m_descrizioni.clear();
}

void Connessione::verificaAperta() const
{
    if (!m_db)
        throw Errore(ErroriDati::OggettoChiuso,
                     QStringLiteral("Operazione non consentita: la connessione '%1' è chiusa.").arg(m_nome),
                     QStringLiteral("Connessione"));
    // SQLite forbids using a connection from inside its own wait.
    if (m_inAttesa) [[unlikely]]
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Operazione non consentita: l'archivio '%1' è in attesa di un altro utente.")
                         .arg(QFileInfo(m_percorso).fileName()),
                     QStringLiteral("Connessione"));
}

int Connessione::occupato(void *connessione, int tentativi)
{
    auto *c = static_cast<Connessione *>(connessione);
    using namespace std::chrono;
    const auto adesso = steady_clock::now();
    if (tentativi == 0)
        c->m_inizioAttesa = adesso;
    const qint64 trascorsi = duration_cast<milliseconds>(adesso - c->m_inizioAttesa).count();
    if (trascorsi >= TempoAttesaOccupato)
        return 0; // SQLITE_BUSY reaches the caller
    c->m_inAttesa = true;
    try {
        if (trascorsi >= RitardoFinestraAttesa) {
            if (!attesa().proprietaria) {
                c->m_attesaMostrata = true;
                mostraAttesa(c);
            } else {
                ridisegnaAttesa();
            }
        }
    } catch (...) {
        // The wait goes on without its window.
    }
    c->m_inAttesa = false;
    // Short pauses first (the lock is usually a short write), then steady ones.
    static constexpr int passi[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    const qint64 pausa = tentativi < int(std::size(passi)) ? passi[tentativi] : PausaMassimaAttesa;
    sqlite3_sleep(int(std::min<qint64>(pausa, TempoAttesaOccupato - trascorsi)));
    return 1;
}

void Connessione::FineAttesa()
{
    if (!m_attesaMostrata) [[likely]]
        return;
    m_attesaMostrata = false;
    if (attesa().proprietaria != this)
        return;
    // Putting back the wait window's earlier message paints it: the statement
    // is not over yet, the connection stays out of reach meanwhile.
    m_inAttesa = true;
    try {
        chiudiAttesa();
    } catch (...) {
    }
    m_inAttesa = false;
}

Connessione::OsservatoreAttesa Connessione::ImpostaOsservatoreAttesa(OsservatoreAttesa osservatore)
{
    OsservatoreAttesa precedente = std::move(attesa().osservatore);
    attesa().osservatore = std::move(osservatore);
    return precedente;
}

sqlite3 *Connessione::Handle() const
{
    verificaAperta();
    return m_db->getHandle();
}

void Connessione::Solleva(int codice, const QString &origine) const
{
    throw ConnessioneInterna::ErroreDa(m_db ? m_db->getHandle() : nullptr, codice, origine);
}

sqlite3_stmt *Connessione::Prepara(const QString &istruzione)
{
    verificaAperta();
    auto it = m_istruzioni.constFind(istruzione);
    if (it != m_istruzioni.constEnd())
        return it.value();
    const QByteArray sql = istruzione.toUtf8();
    sqlite3_stmt *st = nullptr;
    const char *coda = nullptr;
    const int rc =
        sqlite3_prepare_v3(m_db->getHandle(), sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, &coda);
    FineAttesa(); // reading the schema may have waited
    if (rc != SQLITE_OK)
        Solleva(rc, istruzione);
    if (!st)
        throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Istruzione vuota."), istruzione);
    for (; coda && *coda; ++coda) {
        if (*coda != ' ' && *coda != ';' && *coda != '\n' && *coda != '\r' && *coda != '\t') {
            sqlite3_finalize(st);
            throw Errore(CodiciErrore::ErroreDatabase,
                         QStringLiteral("Errore del database: una sola istruzione per volta."), istruzione);
        }
    }
    if (m_istruzioni.size() >= 256)
        svuotaCache();
    m_istruzioni.insert(istruzione, st);
    return st;
}

namespace {

// Binds the values, runs the statement to its end, resets it. Returns the
// first column of the first row when leggi is set.
QVariant esegui(Connessione &c, sqlite3_stmt *st, const QVariantList &parametri, bool leggi, const QString &sql)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    const int attesi = sqlite3_bind_parameter_count(st);
    if (attesi != parametri.size())
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Errore del database: l'istruzione attende %1 valori, ne sono stati dati %2.")
                         .arg(attesi)
                         .arg(parametri.size()),
                     sql);
    for (int i = 0; i < parametri.size(); ++i)
        ConversioneValori::Lega(st, i + 1, parametri.at(i));
    QVariant risultato;
    bool primo = true;
    for (;;) {
        const int rc = c.Passo(st);
        if (rc == SQLITE_ROW) {
            if (leggi && primo)
                risultato = ConversioneValori::DaArchivio(st, 0, TipiCampo::Sconosciuto);
            primo = false;
            continue;
        }
        if (rc == SQLITE_DONE)
            break;
        sqlite3_reset(st);
        c.Solleva(rc, sql);
    }
    sqlite3_reset(st);
    return risultato;
}

} // namespace

int Connessione::Esegui(const QString &istruzione, const QVariantList &parametri)
{
    sqlite3_stmt *st = Prepara(istruzione);
    esegui(*this, st, parametri, false, istruzione);
    return sqlite3_changes(m_db->getHandle());
}

QVariant Connessione::Valore(const QString &istruzione, const QVariantList &parametri)
{
    return esegui(*this, Prepara(istruzione), parametri, true, istruzione);
}

bool Connessione::EsisteTabella(const QString &nome)
{
    const QVariant v =
        Valore(QStringLiteral("SELECT count(*) FROM (SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                              "AND name = ?1 COLLATE NOCASE UNION ALL SELECT name FROM sqlite_temp_master WHERE "
                              "type IN ('table','view') AND name = ?1 COLLATE NOCASE)"),
               {nome});
    return v.toLongLong() > 0;
}

int Connessione::DimensioneCache()
{
    const qint64 valore = Valore(QStringLiteral("PRAGMA cache_size")).toLongLong();
    if (valore <= 0)
        return int(-valore);
    // A size given in pages.
    const qint64 pagina = Valore(QStringLiteral("PRAGMA page_size")).toLongLong();
    return int(std::min<qint64>(valore * pagina / 1024, std::numeric_limits<int>::max()));
}

void Connessione::ImpostaDimensioneCache(int kib)
{
    verificaAperta();
    // Not through the statement cache: every size would stay there. The
    // pragma takes no parameter; the number is ours.
    const QByteArray sql = "PRAGMA cache_size = -" + QByteArray::number(std::max(1, kib));
    const int codice = sqlite3_exec(m_db->getHandle(), sql.constData(), nullptr, nullptr, nullptr);
    if (codice != SQLITE_OK)
        Solleva(codice, QStringLiteral("Connessione::ImpostaDimensioneCache"));
}

void Connessione::IniziaTransazione()
{
    verificaAperta();
    if (m_livello == 0)
        Esegui(QStringLiteral("BEGIN IMMEDIATE"));
    else
        Esegui(QStringLiteral("SAVEPOINT tq_%1").arg(m_livello));
    ++m_livello;
}

void Connessione::ConfermaTransazione()
{
    verificaAperta();
    if (m_livello == 0)
        throw Errore(ErroriDati::NessunaTransazione,
                     QStringLiteral("Tentativo di confermare o annullare una transazione senza averla prima avviata."),
                     QStringLiteral("ConfermaTransazione"));
    if (m_livello == 1) {
        // A value reserved and not yet written is written first (Passo).
        Esegui(QStringLiteral("COMMIT"));
        svuotaContatori();
    } else {
        Esegui(QStringLiteral("RELEASE tq_%1").arg(m_livello - 1));
    }
    --m_livello;
}

void Connessione::AnnullaTransazione()
{
    verificaAperta();
    if (m_livello == 0)
        throw Errore(ErroriDati::NessunaTransazione,
                     QStringLiteral("Tentativo di confermare o annullare una transazione senza averla prima avviata."),
                     QStringLiteral("AnnullaTransazione"));
    // Values reserved since are given back with the rows.
    svuotaContatori();
    if (m_livello == 1) {
        // A failed statement may already have ended the transaction.
        if (!sqlite3_get_autocommit(m_db->getHandle()))
            Esegui(QStringLiteral("ROLLBACK"));
    } else {
        Esegui(QStringLiteral("ROLLBACK TO tq_%1").arg(m_livello - 1));
        Esegui(QStringLiteral("RELEASE tq_%1").arg(m_livello - 1));
    }
    --m_livello;
}

namespace {

QVariant predefinito(const QVariant &grezzo, TipiCampo::Tipo tipo)
{
    if (grezzo.isNull())
        return QVariant();
    QString t = grezzo.toString().trimmed();
    while (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        t = t.mid(1, t.size() - 2).trimmed();
    QVariant valore;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) {
        valore = t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    } else if (t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        return QVariant();
    } else if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
        valore = qlonglong(1);
    } else if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        valore = qlonglong(0);
    } else {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (ok) {
            valore = n;
        } else {
            const double d = t.toDouble(&ok);
            if (!ok)
                return QVariant(); // an expression: the database computes it
            valore = d;
        }
    }
    switch (tipo) {
    case TipiCampo::Currency:
        // Stored as ten-thousandths.
        return QVariant::fromValue(Currency::daGrezzo(valore.toLongLong()));
    case TipiCampo::Boolean:
        return valore.toLongLong() != 0;
    case TipiCampo::Byte:
    case TipiCampo::Integer:
    case TipiCampo::Long:
        return int(valore.toLongLong());
    case TipiCampo::Single:
    case TipiCampo::Double:
        return valore.toDouble();
    case TipiCampo::Text:
    case TipiCampo::Memo:
        return valore.toString();
    case TipiCampo::Date: {
        const QVariant d = ConnessioneInterna::DataIso(valore.toString());
        return d;
    }
    default:
        return valore;
    }
}

} // namespace

std::shared_ptr<const InfoTabella> Connessione::Tabella(const QString &schema, const QString &nome)
{
    verificaAperta();
    const QString s = schema.isEmpty() ? QStringLiteral("main") : schema;
    const int versione = Valore(s == QLatin1String("main") ? QStringLiteral("PRAGMA \"main\".schema_version")
                                                           : QStringLiteral("PRAGMA %1.schema_version").arg(quota(s)))
                             .toInt();
    // The schema's version is part of the key: a changed structure is read again.
    const QString chiave = tqGestioneStringhe::Minuscolo(s) + QLatin1Char('.') + tqGestioneStringhe::Minuscolo(nome) +
                           QLatin1Char('@') + QString::number(versione);
    if (m_tabelle.size() > 512)
        m_tabelle.clear();
    auto it = m_tabelle.constFind(chiave);
    if (it != m_tabelle.constEnd())
        return it.value();

    sqlite3_stmt *st =
        Prepara(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' AND name = ? "
                               "COLLATE NOCASE")
                    .arg(quota(s)));
    sqlite3_reset(st);
    ConversioneValori::Lega(st, 1, nome);
    auto info = std::make_shared<InfoTabella>();
    info->schema = s;
    QString sql;
    if (Passo(st) == SQLITE_ROW) {
        info->nome = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    }
    sqlite3_reset(st);
    if (info->nome.isEmpty())
        return nullptr;
    info->autoincremento = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);

    st = Prepara(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1, ?2)"));
    sqlite3_reset(st);
    ConversioneValori::Lega(st, 1, info->nome);
    ConversioneValori::Lega(st, 2, s);
    int colonneChiave = 0;
    int candidato = -1;
    while (Passo(st) == SQLITE_ROW) {
        ColonnaTabella c;
        c.nome = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        c.dichiarato = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        c.tipo = TipiCampo::TipoDaDichiarazione(c.dichiarato, &c.dimensione);
        c.richiesto = sqlite3_column_int(st, 2) != 0;
        c.predefinito = predefinito(ConversioneValori::DaArchivio(st, 3, TipiCampo::Sconosciuto), c.tipo);
        c.posizioneChiave = sqlite3_column_int(st, 4);
        if (c.posizioneChiave > 0) {
            ++colonneChiave;
            if (c.dichiarato.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                candidato = int(info->colonne.size());
        }
        info->colonne.push_back(std::move(c));
    }
    sqlite3_reset(st);
    for (size_t i = 0; i < info->colonne.size(); ++i)
        if (ascii(info->colonne[i].nome)) {
            const QString chiaveNome = tqGestioneStringhe::Minuscolo(info->colonne[i].nome);
            if (!info->perNome.contains(chiaveNome))
                info->perNome.insert(chiaveNome, int(i));
        }
    if (colonneChiave == 1 && candidato >= 0)
        info->colonnaContatore = candidato;
    else
        info->autoincremento = false;
    m_tabelle.insert(chiave, info);
    return info;
}

qint64 Connessione::RiservaContatore(const InfoTabella &t)
{
    verificaAperta();
    if (t.colonnaContatore < 0 || !t.autoincremento)
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("La tabella '%1' non ha un contatore.").arg(t.nome),
                     QStringLiteral("RiservaContatore"));
    sqlite3 *db = m_db->getHandle();
    // Inside our own transaction: the next number in memory (see Passo).
    if (m_livello > 0 && !sqlite3_get_autocommit(db)) {
        for (ContatoreAttivo &c : m_contatori) {
            if (c.perTabella(&t)) {
                c.ultimo += 1;
                c.sospeso = c.ultimo;
                return c.ultimo;
            }
        }
    }
    // The statements of a table are built once.
    auto it = m_sqlContatori.find(&t);
    if (it == m_sqlContatori.end() || it->schema != t.schema || it->nome != t.nome) {
        const QString massimo =
            QStringLiteral("coalesce((SELECT max(%1) FROM %2.%3), 0)")
                .arg(quota(t.colonne[size_t(t.colonnaContatore)].nome), quota(t.schema), quota(t.nome));
        SqlContatore sql;
        sql.schema = t.schema;
        sql.nome = t.nome;
        sql.aggiorna = QStringLiteral("UPDATE %1.sqlite_sequence SET seq = max(seq, %2) + 1 WHERE name = ?1 "
                                      "RETURNING seq")
                           .arg(quota(t.schema), massimo);
        sql.inserisci = QStringLiteral("INSERT INTO %1.sqlite_sequence (name, seq) VALUES (?1, %2 + 1) RETURNING seq")
                            .arg(quota(t.schema), massimo);
        // A reserved value is written over a lower one only: rows inserted
        // meanwhile may have gone past it.
        sql.imposta =
            QStringLiteral("UPDATE %1.sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1").arg(quota(t.schema));
        sql.schemaUtf8 = t.schema.toUtf8();
        sql.nomeUtf8 = t.nome.toUtf8();
        if (m_sqlContatori.size() > 256)
            m_sqlContatori.clear();
        it = m_sqlContatori.insert(&t, sql);
    }
    const QString &aggiorna = it->aggiorna;
    const QString &inserisci = it->inserisci;
    const QByteArray schema = it->schemaUtf8, nome = it->nomeUtf8;
    const bool propria = sqlite3_get_autocommit(db) != 0;
    if (m_livello > 0 && !propria && !m_scritturaContatori.contains(schema)) {
        // The write of the values kept in memory, ready before any is kept.
        const QByteArray testo = it->imposta.toUtf8();
        sqlite3_stmt *st = nullptr;
        const int rc =
            sqlite3_prepare_v3(db, testo.constData(), int(testo.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        FineAttesa();
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            Solleva(rc, it->imposta);
        }
        m_scritturaContatori.insert(schema, st);
    }
    if (propria)
        Esegui(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        QVariant v = Valore(aggiorna, {t.nome});
        if (!v.isValid())
            v = Valore(inserisci, {t.nome});
        if (propria)
            Esegui(QStringLiteral("COMMIT"));
        if (m_livello > 0 && !propria) {
            ContatoreAttivo a;
            a.schema = schema;
            a.nome = nome;
            a.schemaTabella = t.schema;
            a.nomeTabella = t.nome;
            a.ultimo = v.toLongLong();
            m_contatori.push_back(std::move(a));
        }
        return v.toLongLong();
    } catch (...) {
        if (propria && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Connessione::AttivaCollegamento(const QString &nomeLocale, const QString &fileOrigine,
                                     const QString &tabellaRemota)
{
    verificaAperta();
    const QString chiaveFile = QFileInfo(fileOrigine).absoluteFilePath();
    QString schema = m_allegati.value(chiaveFile);
    if (schema.isEmpty()) {
        if (!QFileInfo(fileOrigine).isFile())
            throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Il file '%1' non esiste.").arg(fileOrigine),
                         QStringLiteral("CollegaTabella"));
        int n = 1;
        QStringList usati = m_allegati.values();
        while (usati.contains(QStringLiteral("col_%1").arg(n)))
            ++n;
        schema = QStringLiteral("col_%1").arg(n);
        // The file is bound, never spliced into the statement.
        Esegui(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quota(schema)), {fileOrigine});
        m_allegati.insert(chiaveFile, schema);
    }
    auto info = Tabella(schema, tabellaRemota);
    if (!info)
        throw Errore(ErroriDati::TabellaNonTrovata,
                     QStringLiteral("Impossibile trovare la tabella '%1' in '%2'.").arg(tabellaRemota, fileOrigine),
                     QStringLiteral("CollegaTabella"));
    Esegui(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(quota(nomeLocale)));
    Esegui(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM %2.%3")
               .arg(quota(nomeLocale), quota(schema), quota(info->nome)));
}

} // namespace tqGestioneTabelle
