#include "common/tqGestioneTabelle.h"

#include "common/BloccoOccupato.h"
#include "common/CauseErrori.h"
#include "common/CopiaGiornaliera.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/FunzioniSql.h"
#include "common/Orologio.h"
#include "common/Transazione.h"
#include "common/VerificaArchivi.h"
#include "common/frmAttesa.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tqGestioneTabelle {

namespace {

struct VoceConnessione
{
    QString nome;
    std::shared_ptr<Connessione> connessione;
};

struct VoceRecordset
{
    QString nome;
    std::unique_ptr<Recordset> recordset;
};

// Names of connections and recordsets match without regard to case. A name
// written as it was opened (every write of a row looks its recordset up)
// matches at once.
struct SenzaMaiuscole
{
    bool operator()(const QString &a, const QString &b) const
    {
        if (a.size() == b.size() && a == b)
            return false;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};

struct Stato
{
    std::map<QString, VoceConnessione, SenzaMaiuscole> connessioni;
    QString databaseCorrente;
    std::map<QString, VoceRecordset, SenzaMaiuscole> recordset;
    QString tabellaCorrente;
    AggiornamentoDati aggiornamento;
    OsservatoreAttesa osservatore;
};

Stato &stato()
{
    static Stato s;
    return s;
}

Errore nonTrovato(const QString &nome, const QString &origine)
{
    return Errore(CodiciErrore::ElementoNonTrovato,
                  QStringLiteral("Impossibile trovare l'elemento '%1' nell'insieme corrispondente al nome o al numero "
                                 "ordinale richiesto.")
                      .arg(nome),
                  origine);
}

void cediControllo()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool conInterfaccia()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void impostaDataModifica(const QString &percorso, const QDateTime &quando)
{
    const qint64 ms = quando.toMSecsSinceEpoch();
    struct timeval tempi[2];
    tempi[0].tv_sec = tempi[1].tv_sec = time_t(ms / 1000);
    tempi[0].tv_usec = tempi[1].tv_usec = suseconds_t((ms % 1000) * 1000);
    ::utimes(QFile::encodeName(percorso).constData(), tempi);
}

// ---- The ".Flag" busy lock ----------------------------------------------------

const QString IntestazioneBlocco = QStringLiteral("Flag");

void mostraAttesa(const QString &messaggio)
{
    if (stato().osservatore)
        stato().osservatore(messaggio);
    if (conInterfaccia()) {
        frmAttesa *w = frmAttesa::Istanza();
        w->Msg(messaggio, false, 2);
        if (!w->isVisible())
            w->show();
    }
}

void cediCopiaRinviata(const QString &fileBlocco);

// The daily copy is written as "<file>_" + ".tmp" and named "<file>_" only
// once VACUUM INTO has returned: a "<file>_" is always a whole copy.
QString copiaInCorso(const QString &file)
{
    return file + QStringLiteral("_.tmp");
}

// What a day copy in writing looks like at one moment (all zero when there is none).
struct StatoCopia
{
    qint64 dimensione = -1;
    qint64 modificaNs = 0;
    quint64 nodo = 0;
    bool operator==(const StatoCopia &) const = default;
};

StatoCopia statoCopia(const QString &copia)
{
    struct stat st;
    if (::lstat(QFile::encodeName(copia).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}

// Seconds a day copy must be seen still before a taker of the lock of a
// holder that cannot be seen removes it: one that changes is being written.
constexpr qint64 SecondiCopiaFerma = 10;

// How the openings judge what bears the lock's name, or lies aside: gone
// once its holder is (a process of this host that ended), or once this PC
// has seen it for longer than the wait.
BloccoOccupato::Giudizio giudizioApertura(BloccoOccupato::Eta &eta)
{
    return [&eta](const QString &fileBlocco, const BloccoOccupato::Lettura &letta) {
        return BloccoOccupato::Abbandonato(letta.titolare, eta.Secondi(fileBlocco, letta, Orologio::Adesso()),
                                           LimiteAttesaBlocco);
    };
}

// The lock an opening holds while it sets right what an earlier holder left,
// and whether the day copy in writing it found is left over (its writer gone).
struct BloccoApertura
{
    BloccoOccupato::Presa presa;
    bool copiaAbbandonata = false;
};

// Waits while the lock names a holder that is not gone, at most the wait's
// limit from its start (elapsed time on this PC). Stale: left by a program
// that ended without removing it; one of this host whose process is gone (or
// whose number another process has now) is stale at once, one whose holder
// cannot be seen (another host's) once this PC has seen it for longer than
// the limit, whatever time it carries, unless its day copy changed meanwhile
// (its holder is writing it). A stale one is taken over
// (BloccoOccupato::TogliAbbandonato: never another's fresh lock) and made
// anew as this opening's: of several openings that judged it at once, one
// holds it and the others wait for it. What bears the name and cannot be
// taken away (a folder) is left there once stale, as if it were gone. Past
// the limit a live holder keeps its lock, and the opening goes on without.
// A free name is taken only when a day copy is left to set right.
BloccoApertura attendiBlocco(const QString &base, const QString &nomeFile)
{
    const QString fileBlocco = base + QStringLiteral(".Flag");
    const QString copia = copiaInCorso(base + QStringLiteral(".db"));
    BloccoOccupato::Eta eta;
    const BloccoOccupato::Giudizio giudizio = giudizioApertura(eta);
    BloccoApertura esito;
    BloccoOccupato::Lettura letta = BloccoOccupato::Leggi(fileBlocco);
    if (!letta.presente) {
        const QFileInfo residua(base + QStringLiteral(".db_"));
        if (statoCopia(copia).dimensione >= 0 || residua.exists() || residua.isSymLink()) {
            esito.presa = BloccoOccupato::Presa::Crea(fileBlocco, IntestazioneBlocco, "\n", giudizio);
            esito.copiaAbbandonata = esito.presa.Tenuta();
        }
        return esito;
    }
    // The lock may be this program's own day's work: its compaction gives way.
    cediCopiaRinviata(fileBlocco);
    mostraAttesa(QStringLiteral("Attendere prego, Archivio %1 bloccato da altro utente...").arg(nomeFile));
    int ultimo = -1;
    const qint64 inizio = Orologio::Trascorsi();
    StatoCopia copiaVista = statoCopia(copia);
    qint64 copiaFermaDa = inizio;
    bool copiaScritta = false;
    for (; letta.presente; letta = BloccoOccupato::Leggi(fileBlocco)) {
        const qint64 ora = Orologio::Trascorsi();
        const qint64 attesa = (ora - inizio) / 1000;
        const qint64 secondi = std::max(eta.Secondi(fileBlocco, letta, Orologio::Adesso()), attesa);
        const int restano = int(std::clamp<qint64>(qint64(LimiteAttesaBlocco) - secondi, 0, LimiteAttesaBlocco));
        if (restano != ultimo) {
            mostraAttesa(QStringLiteral("Attendere prego (%1s), Archivio %2 bloccato da altro utente...")
                             .arg(restano)
                             .arg(nomeFile));
            ultimo = restano;
        }
        cediControllo();
        if (const StatoCopia s = statoCopia(copia); !(s == copiaVista)) {
            copiaScritta = true;
            copiaVista = s;
            copiaFermaDa = Orologio::Trascorsi();
        }
        const bool finito = BloccoOccupato::FinitoSuQuestoHost(letta.titolare);
        // A holder that cannot be seen but whose day copy grows is there.
        if (BloccoOccupato::Abbandonato(letta.titolare, secondi, LimiteAttesaBlocco) && (finito || !copiaScritta)) {
            if (BloccoOccupato::TogliAbbandonato(fileBlocco, letta, giudizio)) {
                esito.presa = BloccoOccupato::Presa::Crea(fileBlocco, IntestazioneBlocco, "\n", giudizio);
                if (esito.presa.Tenuta()) {
                    esito.copiaAbbandonata = finito || copiaVista.dimensione < 0 ||
                                             Orologio::Trascorsi() - copiaFermaDa >= SecondiCopiaFerma * 1000;
                    break;
                }
                // Another opening made it first: its lock is waited for.
                continue;
            }
            if (BloccoOccupato::Leggi(fileBlocco).Stessa(letta))
                break;
        } else if (attesa >= LimiteAttesaBlocco) {
            // Its holder is there: the wait ends, the lock stays its.
            break;
        }
        QThread::msleep(100);
    }
    if (conInterfaccia())
        frmAttesa::Scarica();
    return esito;
}

void rimuoviCopiaResidua(const QString &copia)
{
    for (int tentativo = 0; tentativo < 5 && QFileInfo::exists(copia); ++tentativo) {
        QFile::remove(copia);
        cediControllo();
        if (QFileInfo::exists(copia))
            QThread::msleep(200);
    }
}

enum class EsitoCopia { Scritta, NonScritta, Danneggiato };

// Writes the copy of the database (a consistent snapshot, readers and writers
// of other users go on meanwhile) and puts it in place of the backup with one
// rename over it, so that there is a backup at every moment. A database that
// fails quick_check is never copied.
EsitoCopia scriviCopia(const QString &file, const QString &backup)
{
    const QString copia = file + QLatin1Char('_');
    const QString inCorso = copiaInCorso(file);
    rimuoviCopiaResidua(inCorso);
    rimuoviCopiaResidua(copia);
    {
        auto c = Connessione::Apri(file, false);
        sqlite3_busy_timeout(c->Handle(), 5000);
        const VerificaArchivi::Esito esito = VerificaArchivi::ControlloCompleto(c->Handle());
        if (esito == VerificaArchivi::Esito::Danneggiato)
            return EsitoCopia::Danneggiato;
        if (esito != VerificaArchivi::Esito::Integro)
            return EsitoCopia::NonScritta;
        cediControllo();
        c->Esegui(QStringLiteral("VACUUM INTO ?"), {inCorso});
    }
    if (!QFileInfo::exists(inCorso))
        return EsitoCopia::NonScritta;
    // SQLite makes it as the mask allows: the copy is the office's group's as any database.
    if (!FileCondivisi::ImpostaModo(inCorso, FileCondivisi::ModoFile)) {
        QFile::remove(inCorso);
        return EsitoCopia::NonScritta;
    }
    if (::rename(QFile::encodeName(inCorso).constData(), QFile::encodeName(copia).constData()) != 0) {
        QFile::remove(inCorso);
        return EsitoCopia::NonScritta;
    }
    cediControllo();
    if (::rename(QFile::encodeName(copia).constData(), QFile::encodeName(backup).constData()) != 0) {
        QFile::remove(copia);
        return EsitoCopia::NonScritta;
    }
    cediControllo();
    return EsitoCopia::Scritta;
}

// A copy left by a run that did not finish: the one still in writing goes; a
// whole "<file>_" becomes the backup when there is none (the run ended between
// the copy and its renaming) and it passes quick_check, otherwise it goes.
void copiaResidua(const QString &file, const QString &backup)
{
    rimuoviCopiaResidua(copiaInCorso(file));
    const QString copia = file + QLatin1Char('_');
    const QFileInfo residua(copia);
    if (!residua.exists() && !residua.isSymLink())
        return;
    if (!QFileInfo::exists(backup) && !QFileInfo(backup).isSymLink() &&
        VerificaArchivi::Controlla(copia, true, true) == VerificaArchivi::Esito::Integro &&
        QFile::rename(copia, backup)) {
        cediControllo();
        return;
    }
    rimuoviCopiaResidua(copia);
}

// Compacts the file in place: needs the file to itself for a moment, so it is
// skipped while another user is reading or writing it.
void compattaSulPosto(const QString &file)
{
    auto c = Connessione::Apri(file, false);
    sqlite3_busy_timeout(c->Handle(), 2000);
    c->Esegui(QStringLiteral("VACUUM"));
}

// Once a day, the copy and the compaction. False when the database failed
// quick_check (nothing was copied).
bool compattazioneGiornaliera(const QString &base)
{
    const QString file = base + QStringLiteral(".db");
    const QString backup = base + QStringLiteral(".bak");
    const QString fileBlocco = base + QStringLiteral(".Flag");
    if (!QFileInfo(file).isFile() || !VerificaArchivi::CopiaGiornalieraDovuta(file))
        return true;
    // Only the user who holds the lock compacts: one that finds the lock just
    // taken by another leaves the work to them.
    BloccoOccupato::Presa blocco = BloccoOccupato::Presa::Crea(fileBlocco, IntestazioneBlocco);
    if (!blocco.Tenuta())
        return true;
    bool integro = true;
    try {
        const EsitoCopia esito = scriviCopia(file, backup);
        integro = esito != EsitoCopia::Danneggiato;
        if (esito == EsitoCopia::Scritta) {
            try {
                compattaSulPosto(file);
            } catch (const Errore &) {
                // Someone else has it open: the copy is made, compaction waits for tomorrow.
            }
            const QDateTime adesso = Orologio::Adesso();
            impostaDataModifica(backup, adesso);
            impostaDataModifica(file, adesso);
        }
    } catch (const Errore &) {
    }
    cediControllo();
    blocco.Rilascia();
    return integro;
}

// ---- The day's copy after the opening -------------------------------------------

// The deferred work: bases ("<folder><name>") waiting for the event loop, then
// for the worker thread, which takes them one at a time. Made once and never
// destroyed: a worker still running at the program's end finds it there.
struct CopieRinviate
{
    std::mutex mutex;
    std::condition_variable fine;
    bool abilitato = false;                  // RinviaCopieGiornaliere
    QStringList inAttesa;                    // until the event loop runs (program's thread only)
    QStringList coda;                        // for the worker
    QString inLavoro;                        // the base the worker is on
    bool attivo = false;                     // a worker runs
    std::atomic<bool> fermare{false};        // the program closes the base in work: stop now
    std::atomic<bool> utenteInAttesa{false}; // a statement of the program waited since the base began
    sqlite3 *db = nullptr;                   // the worker's connection while open (under the mutex)
    std::atomic<FaseLavoroGiornaliero> fase{FaseLavoroGiornaliero::Controllo};
    bool osservatore = false; // ours is installed (program's thread only)
    Connessione::OsservatoreAttesa precedente;
    OsservatoreLavoroGiornaliero osservatoreLavoro; // set while no work runs
};

CopieRinviate &rinvio()
{
    static auto *r = new CopieRinviate;
    return *r;
}

void avvisaLavoro(FaseLavoroGiornaliero fase)
{
    if (const auto &o = rinvio().osservatoreLavoro)
        o(fase);
}

// Whether the copy must stop (only a close stops it) and whether the
// compaction must (it also gives way to the program's own statements).
bool fermaCopia()
{
    return rinvio().fermare;
}

bool fermaCompattazione()
{
    return rinvio().fermare || rinvio().utenteInAttesa;
}

// How the worker's connection waits and stops: its wait for a file another
// user holds, at most limiteMs, and the question whether to stop.
struct RegoleLavoro
{
    int limiteMs;
    bool (*fermare)();
};
const RegoleLavoro RegoleCopia{5000, &fermaCopia};
const RegoleLavoro RegoleCompattazione{2000, &fermaCompattazione};

// SQLite's progress callback: a statement running stops as soon as the work must.
int interrompiLavoro(void *dati)
{
    const auto *regole = static_cast<const RegoleLavoro *>(dati);
    if (regole->fermare())
        return 1;
    avvisaLavoro(rinvio().fase);
    return regole->fermare() ? 1 : 0;
}

// SQLite's busy handler: the wait for the file, in short steps, given up at
// once when the work must stop. SQLite's own wait (sqlite3_busy_timeout)
// heeds neither the progress callback nor sqlite3_interrupt: a close would
// wait out the whole limit.
int attendiFileLavoro(void *dati, int volte)
{
    constexpr int PassoMs = 10;
    const auto *regole = static_cast<const RegoleLavoro *>(dati);
    if (regole->fermare() || volte * PassoMs >= regole->limiteMs)
        return 0;
    avvisaLavoro(FaseLavoroGiornaliero::AttesaFile);
    if (regole->fermare())
        return 0;
    sqlite3_sleep(PassoMs);
    return 1;
}

// A connection of the worker's own (no wait window, no notices: it is not the
// program's thread), with the program's SQL functions and collations. Known
// to fermaCopiaRinviata until chiudiGrezzo, so that a close interrupts what
// it runs.
sqlite3 *apriGrezzo(const QString &file, const RegoleLavoro &regole)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    FunzioniSql::Registra(db);
    void *dati = const_cast<RegoleLavoro *>(&regole);
    sqlite3_busy_handler(db, &attendiFileLavoro, dati);
    sqlite3_progress_handler(db, 1000, &interrompiLavoro, dati);
    std::lock_guard<std::mutex> blocco(rinvio().mutex);
    rinvio().db = db;
    return db;
}

void chiudiGrezzo(sqlite3 *db)
{
    {
        std::lock_guard<std::mutex> blocco(rinvio().mutex);
        rinvio().db = nullptr;
    }
    sqlite3_close(db);
}

// scriviCopia on the worker's thread: the same checks, files and renames.
EsitoCopia scriviCopiaRinviata(const QString &file, const QString &backup)
{
    const QString copia = file + QLatin1Char('_');
    const QString inCorso = copiaInCorso(file);
    QFile::remove(inCorso);
    QFile::remove(copia);
    rinvio().fase = FaseLavoroGiornaliero::Controllo;
    sqlite3 *db = apriGrezzo(file, RegoleCopia);
    if (!db)
        return EsitoCopia::NonScritta;
    const VerificaArchivi::Esito esito = VerificaArchivi::ControlloCompleto(db);
    bool scritta = false;
    if (esito == VerificaArchivi::Esito::Integro && !fermaCopia()) {
        rinvio().fase = FaseLavoroGiornaliero::Copia;
        sqlite3_stmt *st = nullptr;
        const QByteArray destinazione = QFile::encodeName(inCorso);
        if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st, 1, destinazione.constData(), int(destinazione.size()), SQLITE_TRANSIENT) == SQLITE_OK)
            scritta = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    chiudiGrezzo(db);
    if (esito == VerificaArchivi::Esito::Danneggiato)
        return EsitoCopia::Danneggiato;
    if (!scritta || !QFileInfo::exists(inCorso)) {
        QFile::remove(inCorso);
        return EsitoCopia::NonScritta;
    }
    if (!FileCondivisi::ImpostaModo(inCorso, FileCondivisi::ModoFile) ||
        ::rename(QFile::encodeName(inCorso).constData(), QFile::encodeName(copia).constData()) != 0) {
        QFile::remove(inCorso);
        return EsitoCopia::NonScritta;
    }
    if (::rename(QFile::encodeName(copia).constData(), QFile::encodeName(backup).constData()) != 0) {
        QFile::remove(copia);
        return EsitoCopia::NonScritta;
    }
    return EsitoCopia::Scritta;
}

// The compaction in place, given up (rolled back) as soon as the program waits.
void compattaRinviata(const QString &file)
{
    if (fermaCompattazione())
        return;
    rinvio().fase = FaseLavoroGiornaliero::Compattazione;
    if (sqlite3 *db = apriGrezzo(file, RegoleCompattazione)) {
        sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
        chiudiGrezzo(db);
    }
}

// Back on the program's thread: the day's work found the file damaged. It
// is marked, so that its next opening checks it whole first (and repairs it
// or offers the daily copy back, which needs the file closed), and the user
// is told.
void avvisaDanneggiato(const QString &file)
{
    VerificaArchivi::SegnaDaVerificare(file, true);
    tqSistema::Messaggio(QStringLiteral("L'archivio ") + file + QStringLiteral(" risulta danneggiato!\r\n") +
                             QStringLiteral("Chiudere il programma e riaprirlo: all'apertura l'archivio verrà "
                                            "riparato oppure verrà proposto il ripristino dell'ultima copia "
                                            "automatica."),
                         tqSistema::vbCritical, QStringLiteral("Errore"), 0, 0);
}

// compattazioneGiornaliera on the worker's thread. A damaged file is not
// copied; the program's thread tells of it.
void lavoroGiornaliero(const QString &base)
{
    const QString file = base + QStringLiteral(".db");
    const QString backup = base + QStringLiteral(".bak");
    const QString fileBlocco = base + QStringLiteral(".Flag");
    if (!QFileInfo(file).isFile() || !VerificaArchivi::CopiaGiornalieraDovuta(file))
        return;
    BloccoOccupato::Presa blocco = BloccoOccupato::Presa::Crea(fileBlocco, IntestazioneBlocco);
    if (!blocco.Tenuta())
        return;
    const EsitoCopia esito = scriviCopiaRinviata(file, backup);
    if (esito == EsitoCopia::Scritta) {
        compattaRinviata(file);
        const QDateTime adesso = Orologio::Adesso();
        impostaDataModifica(backup, adesso);
        impostaDataModifica(file, adesso);
    }
    blocco.Rilascia();
    if (esito == EsitoCopia::Danneggiato)
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [file] { avvisaDanneggiato(file); }, Qt::QueuedConnection);
}

// Back on the program's thread once the worker is over: the wait observer as it was.
void ripristinaOsservatore()
{
    CopieRinviate &r = rinvio();
    {
        std::lock_guard<std::mutex> blocco(r.mutex);
        if (r.attivo || !r.osservatore)
            return;
        r.osservatore = false;
    }
    Connessione::ImpostaOsservatoreAttesa(std::move(r.precedente));
}

void lavoratore()
{
    CopieRinviate &r = rinvio();
    for (;;) {
        QString base;
        {
            std::lock_guard<std::mutex> blocco(r.mutex);
            r.inLavoro.clear();
            r.fine.notify_all();
            if (r.coda.isEmpty()) {
                r.attivo = false;
                break;
            }
            base = r.coda.takeFirst();
            r.inLavoro = base;
            r.fermare = false;
            r.utenteInAttesa = false;
        }
        try {
            lavoroGiornaliero(base);
        } catch (...) {
            // The work waits for another day.
        }
    }
    r.fine.notify_all();
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &ripristinaOsservatore, Qt::QueuedConnection);
}

// Hands the bases waiting for the event loop to the worker (program's thread).
void avviaCopieRinviate()
{
    CopieRinviate &r = rinvio();
    bool avvia = false;
    {
        std::lock_guard<std::mutex> blocco(r.mutex);
        for (const QString &base : std::as_const(r.inAttesa))
            if (!r.coda.contains(base) && r.inLavoro != base)
                r.coda << base;
        r.inAttesa.clear();
        if (r.coda.isEmpty() || r.attivo)
            return;
        r.attivo = true;
        avvia = true;
    }
    if (!r.osservatore) {
        // Any wait of the program for a file marks it: the compaction gives way.
        r.precedente = Connessione::ImpostaOsservatoreAttesa([](const QString &messaggio) {
            if (!messaggio.isEmpty())
                rinvio().utenteInAttesa = true;
            if (rinvio().precedente)
                rinvio().precedente(messaggio);
        });
        r.osservatore = true;
    }
    if (avvia)
        std::thread(&lavoratore).detach();
}

// A database about to be closed: its work still waiting is dropped, the work
// in course is stopped at once (the statement it runs is interrupted, its
// wait for a file given up; an unfinished copy leaves the backup as it was,
// an unfinished compaction the file as it was) and waited for.
void fermaCopiaRinviata(const QString &file)
{
    CopieRinviate &r = rinvio();
    const QString base = file.endsWith(QLatin1String(".db")) ? file.chopped(3) : file;
    std::unique_lock<std::mutex> blocco(r.mutex);
    r.inAttesa.removeAll(base);
    r.coda.removeAll(base);
    if (r.inLavoro != base)
        return;
    r.fermare = true;
    if (r.db)
        sqlite3_interrupt(r.db);
    avvisaLavoro(FaseLavoroGiornaliero::Arresto);
    r.fine.wait(blocco, [&r, &base] { return r.inLavoro != base; });
}

// The program opens the database whose day's work runs: the work holds the
// lock until its copy is made, the compaction is given up.
void cediCopiaRinviata(const QString &fileBlocco)
{
    CopieRinviate &r = rinvio();
    const QString base = fileBlocco.endsWith(QLatin1String(".Flag")) ? fileBlocco.chopped(5) : fileBlocco;
    std::lock_guard<std::mutex> blocco(r.mutex);
    if (!r.inLavoro.isEmpty() && r.inLavoro == base)
        r.utenteInAttesa = true;
}

// Whether the stored version is older than the program's: the data fix-ups run at this opening.
bool versioneDaAggiornare(Connessione &c)
{
    QString memorizzata;
    try {
        if (c.EsisteTabella(QStringLiteral("TQVersione")))
            memorizzata = c.Valore(QStringLiteral("SELECT Versione FROM TQVersione LIMIT 1")).toString();
    } catch (const Errore &) {
    }
    return memorizzata.isEmpty() ||
           tqVersioni::ChiaveVersione(memorizzata) < tqVersioni::ChiaveVersione(tqVersioni::VersioneProgramma());
}

// ---- Version steps ------------------------------------------------------------

QString passiVersione(Connessione &c)
{
    if (!c.EsisteTabella(QStringLiteral("TQVersione"))) {
        c.IniziaTransazione();
        try {
            c.Esegui(QStringLiteral("CREATE TABLE TQVersione (Versione TEXT(20) COLLATE NOCASE)"));
            c.Esegui(QStringLiteral("INSERT INTO TQVersione (Versione) VALUES ('0.0.0')"));
            c.ConfermaTransazione();
        } catch (...) {
            c.AnnullaTransazione();
            throw;
        }
    }
    if (c.Valore(QStringLiteral("SELECT COUNT(*) FROM TQVersione")).toLongLong() == 0) {
        const QString versione = QStringLiteral("%1.%2.%3")
                                     .arg(VELMORASTI_VERSIONE_MAJOR)
                                     .arg(VELMORASTI_VERSIONE_MINOR)
                                     .arg(VELMORASTI_VERSIONE_REVISION - 1);
        c.Esegui(QStringLiteral("INSERT INTO TQVersione (Versione) VALUES (?)"), {versione});
        return versione;
    }
    return c.Valore(QStringLiteral("SELECT Versione FROM TQVersione LIMIT 1")).toString();
}

void rimuoviConnessione(const QString &nome)
{
    Stato &s = stato();
    auto it = s.connessioni.find(nome);
    if (it == s.connessioni.end())
        return;
    it->second.connessione->Chiudi();
    s.connessioni.erase(it);
}

bool stessoFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// ---- Named connections ----------------------------------------------------------

void AttivaCollegamenti(const std::shared_ptr<Connessione> &connessione)
{
    Connessione &c = *connessione;
    if (!c.EsisteTabella(QStringLiteral("TQTabelleCollegate")))
        return;
    Recordset rs(connessione,
                 QStringLiteral("SELECT NomeLocale, FileOrigine, TabellaRemota FROM main.TQTabelleCollegate"));
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        try {
            c.AttivaCollegamento(rs[QStringLiteral("NomeLocale")].Testo(), rs[QStringLiteral("FileOrigine")].Testo(),
                                 rs[QStringLiteral("TabellaRemota")].Testo());
        } catch (const Errore &) {
            // A missing source leaves the name unresolved: queries on it fail.
        }
    }
}

namespace {

// ApriDatabase; with primaDellaVersione, a look at the opened connection
// before anything is read or written through it: false closes it again and
// fails the opening.
bool apriDatabase(int slot, const QString &nomeFile, const QString &nomeConnessione, const QString &cartella, bool crea,
                  bool compattazione, const std::function<bool(Connessione &)> &primaDellaVersione = {})
{
    Stato &s = stato();
    const QString dir = cartella.isEmpty() ? Percorso(slot) : cartella;
    const QString nome = nomeConnessione.isEmpty() ? nomeFile : nomeConnessione;
    if (s.connessioni.count(nome)) {
        s.databaseCorrente = s.connessioni[nome].nome;
        return true;
    }
    const QString base = dir + nomeFile;
    const QString file = base + QStringLiteral(".db");

    // Until the registration failures are noted and the steps go on. A lock
    // taken over from a holder that is gone is this opening's while it sets
    // right what that holder left; a day copy is never touched without it.
    BloccoApertura blocco;
    try {
        blocco = attendiBlocco(base, nomeFile);
    } catch (...) {
    }
    try {
        if (blocco.copiaAbbandonata)
            copiaResidua(file, base + QStringLiteral(".bak"));
    } catch (...) {
    }
    blocco.presa.Rilascia();
    // Only a missing file is new: one that is empty or damaged is offered its
    // daily copy back (unless the user has just said no to it at the schema
    // engine's opening), and is never opened (nor created anew) as it is.
    auto ripristinato = [&file] {
        return !VerificaArchivi::RifiutoRicordato(file) && VerificaArchivi::OffriCopiaGiornaliera(file);
    };
    if (VerificaArchivi::Controlla(file, false) == VerificaArchivi::Esito::Danneggiato && !ripristinato())
        return false;
    if (compattazione) {
        bool integro = true;
        try {
            integro = compattazioneGiornaliera(base);
        } catch (...) {
        }
        if (!integro && !ripristinato())
            return false;
    }

    std::shared_ptr<Connessione> c;
    try {
        c = Connessione::Apri(file, crea, nome);
    } catch (const Errore &) {
        return false;
    }
    if (primaDellaVersione && !primaDellaVersione(*c)) {
        c->Chiudi();
        return false;
    }
    QString memorizzata;
    try {
        memorizzata = passiVersione(*c);
    } catch (const Errore &) {
    }

    s.connessioni[nome] = VoceConnessione{nome, c};
    try {
        AttivaCollegamenti(c);
    } catch (const Errore &) {
    }

    // From the registration on, failures reach the caller; the stamp is not
    // raised, so the fix-ups run again at the next opening.
    try {
        if (s.aggiornamento)
            s.aggiornamento(nome, memorizzata, file);
        const QString programma = tqVersioni::VersioneProgramma();
        if (!c->SolaLettura() && tqVersioni::ChiaveVersione(memorizzata) < tqVersioni::ChiaveVersione(programma)) {
            // Read again under the write lock: another user's newer program
            // may have stamped the database since, and the stamp only rises.
            Transazione t(c);
            const QString timbro = c->Valore(QStringLiteral("SELECT Versione FROM TQVersione LIMIT 1")).toString();
            if (tqVersioni::ChiaveVersione(timbro) < tqVersioni::ChiaveVersione(programma))
                c->Esegui(QStringLiteral("UPDATE TQVersione SET Versione = ?"), {programma});
            t.commit();
        }
    } catch (const Errore &) {
        rimuoviConnessione(nome);
        throw;
    } catch (const std::exception &e) {
        // A failure from outside the data layer (SQLite reached directly, the
        // memory): its cause in Italian, never the library's words.
        rimuoviConnessione(nome);
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Impossibile aprire il database '%1': %2").arg(file, CauseErrori::Eccezione(e)),
                     QStringLiteral("ApriDatabase"));
    }
    s.databaseCorrente = nome;
    return true;
}

} // namespace

BloccoOccupato::Presa AttendiBloccoArchivio(const QString &base, const QString &nomeFile)
{
    return std::move(attendiBlocco(base, nomeFile).presa);
}

bool ApriDatabase(int slot, const QString &nomeFile, const QString &nomeConnessione, const QString &cartella, bool crea,
                  bool elaborazioneForma, bool compattazione)
{
    Q_UNUSED(elaborazioneForma);
    return apriDatabase(slot, nomeFile, nomeConnessione, cartella, crea, compattazione);
}

void ChiudiDatabase(const QString &nomeConnessione, bool compatta)
{
    Stato &s = stato();
    auto it = s.connessioni.find(nomeConnessione);
    if (it == s.connessioni.end())
        throw nonTrovato(nomeConnessione, QStringLiteral("ChiudiDatabase"));
    const QString file = it->second.connessione->PercorsoFile();
    fermaCopiaRinviata(file);
    it->second.connessione->Chiudi();
    s.connessioni.erase(it);
    s.databaseCorrente.clear();
    if (compatta) {
        try {
            if (scriviCopia(file, file + QStringLiteral(".bak")) == EsitoCopia::Scritta) {
                cediControllo();
                compattaSulPosto(file);
            }
        } catch (const Errore &) {
        }
        cediControllo();
    }
}

bool DatabaseAperto(const QString &nomeConnessione)
{
    const auto &c = stato().connessioni;
    auto it = c.find(nomeConnessione);
    return it != c.end() && it->second.connessione->Aperta();
}

std::shared_ptr<Connessione> ConnessioneCondivisa(const QString &nomeConnessione)
{
    Stato &s = stato();
    const QString nome = nomeConnessione.isEmpty() ? s.databaseCorrente : nomeConnessione;
    auto it = s.connessioni.find(nome);
    if (nome.isEmpty() || it == s.connessioni.end())
        throw nonTrovato(nome, QStringLiteral("ConnessioniAperte"));
    return it->second.connessione;
}

Connessione &ConnessioniAperte(const QString &nomeConnessione)
{
    return *ConnessioneCondivisa(nomeConnessione);
}

QStringList NomiConnessioniAperte()
{
    QStringList nomi;
    for (const auto &[k, v] : stato().connessioni)
        nomi << v.nome;
    return nomi;
}

QString DatabaseCorrente()
{
    return stato().databaseCorrente;
}

AggiornamentoDati ImpostaAggiornamentoDati(AggiornamentoDati aggiornamento)
{
    AggiornamentoDati precedente = std::move(stato().aggiornamento);
    stato().aggiornamento = std::move(aggiornamento);
    return precedente;
}

OsservatoreAttesa ImpostaOsservatoreAttesa(OsservatoreAttesa osservatore)
{
    OsservatoreAttesa precedente = std::move(stato().osservatore);
    stato().osservatore = std::move(osservatore);
    return precedente;
}

void CollegaTabella(const QString &fileDestinazione, const QString &fileOrigine, const QString &tabellaRemota,
                    const QString &nomeLocale)
{
    const QString locale = nomeLocale.isEmpty() ? tabellaRemota : nomeLocale;
    // Works on an open connection to the target when there is one.
    std::vector<std::shared_ptr<Connessione>> aperte;
    for (const auto &[k, v] : stato().connessioni)
        if (v.connessione->Aperta() && stessoFile(v.connessione->PercorsoFile(), fileDestinazione))
            aperte.push_back(v.connessione);
    std::shared_ptr<Connessione> c = aperte.empty() ? Connessione::Apri(fileDestinazione, false) : aperte.front();
    if (c->EsisteTabella(locale))
        throw Errore(CodiciErrore::OggettoEsistente, QStringLiteral("L'oggetto '%1' esiste già.").arg(locale),
                     QStringLiteral("CollegaTabella"));
    c->Esegui(QStringLiteral("CREATE TABLE IF NOT EXISTS TQTabelleCollegate (NomeLocale TEXT(64) COLLATE NOCASE "
                             "PRIMARY KEY, FileOrigine LONGTEXT, TabellaRemota TEXT(64) COLLATE NOCASE)"));
    c->AttivaCollegamento(locale, QFileInfo(fileOrigine).absoluteFilePath(), tabellaRemota);
    try {
        c->Esegui(QStringLiteral("INSERT INTO main.TQTabelleCollegate (NomeLocale, FileOrigine, TabellaRemota) "
                                 "VALUES (?, ?, ?)"),
                  {locale, QFileInfo(fileOrigine).absoluteFilePath(), tabellaRemota});
    } catch (...) {
        c->Esegui(QStringLiteral("DROP VIEW IF EXISTS temp.\"%1\"")
                      .arg(QString(locale).replace(QLatin1Char('"'), QLatin1String("\"\""))));
        throw;
    }
    for (size_t i = 1; i < aperte.size(); ++i)
        aperte[i]->AttivaCollegamento(locale, QFileInfo(fileOrigine).absoluteFilePath(), tabellaRemota);
    cediControllo();
}

void ScollegaTabella(const QString &fileDestinazione, const QString &nomeLocale)
{
    std::vector<std::shared_ptr<Connessione>> aperte;
    for (const auto &[k, v] : stato().connessioni)
        if (v.connessione->Aperta() && stessoFile(v.connessione->PercorsoFile(), fileDestinazione))
            aperte.push_back(v.connessione);
    std::shared_ptr<Connessione> c = aperte.empty() ? Connessione::Apri(fileDestinazione, false) : aperte.front();
    if (c->EsisteTabella(QStringLiteral("TQTabelleCollegate")))
        c->Esegui(QStringLiteral("DELETE FROM main.TQTabelleCollegate WHERE NomeLocale = ?"), {nomeLocale});
    const QString vista = QStringLiteral("DROP VIEW IF EXISTS temp.\"%1\"")
                              .arg(QString(nomeLocale).replace(QLatin1Char('"'), QLatin1String("\"\"")));
    for (auto &a : aperte)
        a->Esegui(vista);
}

// ---- Named recordsets -------------------------------------------------------------

std::unique_ptr<Recordset> CreaTabellaDaModello(const std::shared_ptr<Connessione> &connessione,
                                                const QString &istruzione, const QVariantList &parametri,
                                                int tipoCursore, int tipoBlocco)
{
    // The table named after " FROM ", up to the next blank.
    QString tabella;
    const qsizetype da = istruzione.toUpper().indexOf(QLatin1String(" FROM "));
    if (da < 0)
        tabella = istruzione.trimmed();
    else
        tabella = istruzione.mid(da + 6).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (tabella.startsWith(QLatin1Char('[')) && tabella.endsWith(QLatin1Char(']')))
        tabella = tabella.mid(1, tabella.size() - 2);
    static const QRegularExpression identificatore(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identificatore.match(tabella).hasMatch())
        throw Errore(ErroriDati::TabellaNonTrovata, QStringLiteral("Nome di tabella non valido: '%1'.").arg(tabella),
                     QStringLiteral("CreaTabellaDaModello"));
    auto taglia = [](const QString &s) {
        const qsizetype zero = s.indexOf(QLatin1Char('0'));
        return zero < 0 ? s : s.left(zero + 1);
    };
    const QString modello = taglia(tabella);
    const QString fileModello =
        Percorso(PercorsoModelli) + taglia(QStringLiteral("mdb") + QFileInfo(connessione->PercorsoFile()).fileName());
    if (!QFileInfo(fileModello).isFile())
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Il database modello '%1' non esiste.").arg(fileModello),
                     QStringLiteral("CreaTabellaDaModello"));
    QString definizione;
    {
        auto m = Connessione::Apri(fileModello, false);
        definizione = m->Valore(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? "
                                               "COLLATE NOCASE"),
                                {modello})
                          .toString();
    }
    const qsizetype parentesi = definizione.indexOf(QLatin1Char('('));
    if (definizione.isEmpty() || parentesi < 0)
        throw Errore(ErroriDati::TabellaNonTrovata,
                     QStringLiteral("Impossibile trovare la tabella modello '%1' in '%2'.").arg(modello, fileModello),
                     QStringLiteral("CreaTabellaDaModello"));
    connessione->Esegui(QStringLiteral("CREATE TABLE \"%1\" %2").arg(tabella, definizione.mid(parentesi)));
    return std::make_unique<Recordset>(connessione, istruzione, parametri, tipoCursore, tipoBlocco);
}

bool ApriTabella(const QString &nomeConnessione, const QString &istruzione, const QVariantList &parametri,
                 int tipoCursore, int tipoBlocco, const QString &nomeRecordset, bool crea)
{
    Stato &s = stato();
    const QString nome = nomeRecordset.isEmpty() ? istruzione : nomeRecordset;
    auto it = s.recordset.find(nome);
    if (it != s.recordset.end()) {
        s.tabellaCorrente = it->second.nome;
        return true;
    }
    std::unique_ptr<Recordset> rs;
    try {
        if (nomeConnessione.isEmpty())
            throw nonTrovato(nomeConnessione, QStringLiteral("ApriTabella"));
        rs = std::make_unique<Recordset>(ConnessioneCondivisa(nomeConnessione), istruzione, parametri, tipoCursore,
                                         tipoBlocco);
    } catch (const Errore &) {
        if (!crea)
            return false;
        try {
            rs = CreaTabellaDaModello(ConnessioneCondivisa(nomeConnessione), istruzione, parametri, tipoCursore,
                                      tipoBlocco);
        } catch (const Errore &e) {
            tqSistema::Messaggio(QStringLiteral("Errore nella creazione della tabella '%1'\nErrore %2 %3")
                                     .arg(istruzione)
                                     .arg(e.Numero())
                                     .arg(e.Descrizione()),
                                 0, QString());
            return false;
        }
    }
    s.recordset[nome] = VoceRecordset{nome, std::move(rs)};
    s.tabellaCorrente = nome;
    return true;
}

void ChiudiTabella(const QString &nomeRecordset)
{
    Stato &s = stato();
    auto it = s.recordset.find(nomeRecordset);
    if (it == s.recordset.end())
        throw nonTrovato(nomeRecordset, QStringLiteral("ChiudiTabella"));
    s.recordset.erase(it);
    s.tabellaCorrente.clear();
}

bool TabellaAperta(const QString &nomeRecordset)
{
    return stato().recordset.count(nomeRecordset) > 0;
}

Recordset &TabelleAperte(const QString &nomeRecordset)
{
    Stato &s = stato();
    const QString &nome = nomeRecordset.isEmpty() ? s.tabellaCorrente : nomeRecordset;
    auto it = s.recordset.find(nome);
    if (nome.isEmpty() || it == s.recordset.end())
        throw nonTrovato(nome, QStringLiteral("TabelleAperte"));
    return *it->second.recordset;
}

QStringList NomiTabelleAperte()
{
    QStringList nomi;
    for (const auto &[k, v] : stato().recordset)
        nomi << v.nome;
    return nomi;
}

QString TabellaCorrente()
{
    return stato().tabellaCorrente;
}

void NuovoRecord(const QString &nomeRecordset)
{
    TabelleAperte(nomeRecordset).AddNew();
}

void ModificaRecord(const QString &nomeRecordset)
{
    // A recordset edits its current row in place: nothing to do.
    Q_UNUSED(nomeRecordset);
}

void AggiornaRecord(const QString &nomeRecordset)
{
    TabelleAperte(nomeRecordset).Update();
}

bool TrovaRecord(const QString &criterio, const QString &nomeRecordset)
{
    Recordset &rs = TabelleAperte(nomeRecordset);
    rs.MoveFirst();
    return rs.Find(criterio);
}

void IniziaTransazione(const QString &nomeConnessione)
{
    ConnessioniAperte(nomeConnessione).IniziaTransazione();
}

void ConfermaTransazione(const QString &nomeConnessione)
{
    ConnessioniAperte(nomeConnessione).ConfermaTransazione();
}

void AnnullaTransazione(const QString &nomeConnessione)
{
    ConnessioniAperte(nomeConnessione).AnnullaTransazione();
}

// ---- The day's copy after the opening -------------------------------------------

void RinviaCopieGiornaliere(bool rinvia)
{
    std::lock_guard<std::mutex> blocco(rinvio().mutex);
    rinvio().abilitato = rinvia;
}

bool CopieGiornaliereRinviate()
{
    std::lock_guard<std::mutex> blocco(rinvio().mutex);
    return rinvio().abilitato;
}

bool ApriDatabaseCopiaRinviata(int slot, const QString &nomeFile, const QString &nomeConnessione)
{
    const QString nome = nomeConnessione.isEmpty() ? nomeFile : nomeConnessione;
    const QString base = Percorso(slot) + nomeFile;
    const QString file = base + QStringLiteral(".db");
    const bool rinvia = CopieGiornaliereRinviate() && QCoreApplication::instance() && !DatabaseAperto(nome) &&
                        QFileInfo(file).isFile() && VerificaArchivi::CopiaGiornalieraDovuta(file);
    if (!rinvia)
        return ApriDatabase(slot, nomeFile, nomeConnessione, QString(), false, false, true);
    // The stored version is read on the connection just opened (reading the
    // schema of a large database once); an older one closes it again, and the
    // copy is made before the opening.
    bool daAggiornare = false;
    if (!apriDatabase(slot, nomeFile, nomeConnessione, QString(), false, false, [&daAggiornare](Connessione &c) {
            daAggiornare = versioneDaAggiornare(c);
            return !daAggiornare;
        }))
        return daAggiornare && ApriDatabase(slot, nomeFile, nomeConnessione, QString(), false, false, true);
    bool primo = false;
    {
        std::lock_guard<std::mutex> blocco(rinvio().mutex);
        if (!rinvio().inAttesa.contains(base))
            rinvio().inAttesa << base;
        primo = rinvio().inAttesa.size() == 1;
    }
    // Started once the event loop runs: after the start-up, the main window shown.
    if (primo)
        QTimer::singleShot(0, QCoreApplication::instance(), &avviaCopieRinviate);
    return true;
}

OsservatoreLavoroGiornaliero ImpostaOsservatoreLavoroGiornaliero(OsservatoreLavoroGiornaliero osservatore)
{
    std::lock_guard<std::mutex> blocco(rinvio().mutex);
    return std::exchange(rinvio().osservatoreLavoro, std::move(osservatore));
}

bool CopieGiornaliereInCorso()
{
    std::lock_guard<std::mutex> blocco(rinvio().mutex);
    return rinvio().attivo || !rinvio().inAttesa.isEmpty();
}

void AttendiCopieGiornaliere()
{
    avviaCopieRinviate();
    {
        std::unique_lock<std::mutex> blocco(rinvio().mutex);
        rinvio().fine.wait(blocco, [] { return !rinvio().attivo; });
    }
    ripristinaOsservatore();
}

} // namespace tqGestioneTabelle
