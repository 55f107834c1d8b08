#include "database/mStruttureMDB.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/TipiCampo.h"
#include "common/VerificaArchivi.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/tqNoteTecniche.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <exception>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace mStruttureMDB {

namespace {

// Error numbers of the engine's own failures (the values callers of the
// original engine knew).
constexpr int ErroreOggettoNonImpostato = 91;
constexpr int ErroreTipoCampoNonValido = 3259;
constexpr int ErroreNessunCampo = 3264;

// How long a structure call waits for another user's lock on the file.
int g_attesaBloccoMs = 10000;

struct CampoNuovo
{
    QString nome;
    QString definizione;
    QString nomePrecedente;
    int tipo = 0;
    int dimensione = 0;
    bool richiesto = false;
    bool lunghezzaZero = false;
};

struct IndiceNuovo
{
    QString nome;
    bool primario = false;
    bool univoco = true;
    QStringList campi; // in the index's order
};

// Why the last database could not be opened or made: an SQLite result code
// (extended where SQLite gives one), else the errno of a file operation
// with the words saying which one; none while nothing failed.
struct Fallimento
{
    int codiceSqlite = SQLITE_OK;
    int codiceSistema = 0;
    QString operazione; // "impossibile creare la cartella ..." for an errno ("" for the file itself)
};

// The engine's program-wide state: one database and one table in work.
struct Stato
{
    std::unique_ptr<SQLite::Database> db;
    QString file; // the database's own name, also while it is made under another
    Fallimento fallimento;
    bool documentazione = false;
    bool metadatiPronti = false;
    bool controlloConLaCopia = false; // ControlloConLaCopia

    // A new database is made under a temporary name beside its own and given
    // its name only when whole (ChiudiStruttura): until then nobody sees it.
    QString temporaneo;
    QString cartella;
    QString nomeDatabase;
    // The structure calls of the run, made again on the database of another
    // user's program that took the name first.
    QList<std::function<void()>> chiamate;
    bool ripetizione = false;

    bool tabellaInLavoro = false;
    QString tabella;
    bool tabellaEsistente = false;
    QStringList colonne;
    QList<CampoNuovo> campiNuovi;
    QList<IndiceNuovo> indiciNuovi;

    void chiudiTabella()
    {
        tabellaInLavoro = false;
        tabella.clear();
        tabellaEsistente = false;
        colonne.clear();
        campiNuovi.clear();
        indiciNuovi.clear();
    }
};

Stato &stato()
{
    static Stato s;
    return s;
}

QString id(const QString &nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString letterale(const QString &testo)
{
    return QLatin1Char('\'') + QString(testo).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

std::string sql(const QString &testo)
{
    return testo.toStdString();
}

void cedi()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

Errore erroreSQLite(const SQLite::Exception &e, const QString &origine)
{
    return Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Errore del database: ") + CauseErrori::Eccezione(e),
                  origine);
}

SQLite::Database &databaseInLavoro(const char *origine)
{
    if (!stato().db)
        throw Errore(ErroreOggettoNonImpostato,
                     QStringLiteral("Variabile oggetto o variabile del blocco With non impostata"),
                     QString::fromLatin1(origine));
    return *stato().db;
}

// Opens an existing file and reads its schema, so that a file SQLite does not
// recognise or finds damaged fails here. Returns the SQLite result code
// (the extended one where SQLite gives it).
int apriFile(const QString &file, std::unique_ptr<SQLite::Database> &db)
{
    try {
        auto nuovo = std::make_unique<SQLite::Database>(sql(file), SQLite::OPEN_READWRITE, g_attesaBloccoMs);
        {
            SQLite::Statement prova(*nuovo, "SELECT COUNT(*) FROM sqlite_master");
            prova.executeStep();
        }
        db = std::move(nuovo);
        return SQLITE_OK;
    } catch (const SQLite::Exception &e) {
        // SQLite names a folder where the file should be as any file it cannot open.
        struct stat st;
        if ((e.getErrorCode() & 0xFF) == SQLITE_CANTOPEN && ::stat(QFile::encodeName(file).constData(), &st) == 0 &&
            S_ISDIR(st.st_mode))
            return SQLITE_CANTOPEN_ISDIR;
        return e.getExtendedErrorCode() != SQLITE_OK ? e.getExtendedErrorCode() : e.getErrorCode();
    }
}

// A result code that says the file itself is damaged.
bool codiceDanneggiato(int codice)
{
    return (codice & 0xFF) == SQLITE_CORRUPT || (codice & 0xFF) == SQLITE_NOTADB;
}

// Host and process in the temporary names of databases being made, so that
// the leftover of a program that ended in the middle is known as such.
QString nomeHost()
{
    char nome[256] = {};
    if (::gethostname(nome, sizeof nome - 1) != 0)
        return QStringLiteral("host");
    QString host = QString::fromLocal8Bit(nome);
    for (QChar &c : host)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return host.isEmpty() ? QStringLiteral("host") : host;
}

// ".<name>.db.<host>.<process>.<random>.nuovo": hidden, so that the lists of
// a folder pass it over, and unlike any name the program looks for.
QString prefissoTemporaneo(const QString &nomeDatabase)
{
    return QLatin1Char('.') + nomeDatabase + QStringLiteral(".db.");
}

QString nomeTemporaneo(const QString &cartella, const QString &nomeDatabase)
{
    return cartella + prefissoTemporaneo(nomeDatabase) + nomeHost() + QLatin1Char('.') +
           QString::number(qint64(::getpid())) + QLatin1Char('.') +
           QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".nuovo");
}

// A making left unfinished is removed: one of this host whose process has
// ended at once, one of another host (whose processes cannot be seen) once
// it has not been written for a day.
constexpr qint64 LimiteCreazioneAbbandonata = 24 * 3600;

void rimuoviCreazioniInterrotte(const QString &cartella, const QString &nomeDatabase)
{
    const QString prefisso = prefissoTemporaneo(nomeDatabase);
    const QStringList nomi =
        QDir(cartella).entryList({prefisso + QStringLiteral("*.nuovo")}, QDir::Files | QDir::Hidden | QDir::System);
    const QString host = nomeHost();
    for (const QString &nome : nomi) {
        const QStringList parti = nome.mid(prefisso.size()).split(QLatin1Char('.'));
        if (parti.size() != 4)
            continue;
        const QString percorso = cartella + nome;
        struct stat st;
        if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0)
            continue;
        bool ok = false;
        const qint64 pid = parti.at(1).toLongLong(&ok);
        const bool finito = parti.at(0) == host && ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        const bool vecchio = QDateTime::currentSecsSinceEpoch() - qint64(st.st_mtime) > LimiteCreazioneAbbandonata;
        if (!finito && !vecchio)
            continue; // another program is making it right now
        ::unlink(QFile::encodeName(percorso).constData());
        ::unlink(QFile::encodeName(percorso + QStringLiteral("-journal")).constData());
    }
}

// Starts a new database under a temporary name: an empty file of the office's
// group (0660, whatever the process's mask), built without journal on disk
// and without waiting for the disk at each step, since nobody else sees it
// and an unfinished one is thrown away. False, with the cause in fallimento,
// when it cannot be made.
bool creaFile(const QString &temporaneo, std::unique_ptr<SQLite::Database> &db, Fallimento &fallimento)
{
    if (const int e = FileCondivisi::CreaFileNuovo(temporaneo); e != 0) {
        fallimento = {SQLITE_OK, e, QString()};
        return false;
    }
    try {
        db = std::make_unique<SQLite::Database>(sql(temporaneo), SQLite::OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                                                g_attesaBloccoMs);
        db->exec("PRAGMA journal_mode=MEMORY");
        db->exec("PRAGMA synchronous=OFF");
        return true;
    } catch (const SQLite::Exception &e) {
        db.reset();
        ::unlink(QFile::encodeName(temporaneo).constData());
        fallimento = {e.getExtendedErrorCode(), 0, QString()};
        return false;
    }
}

void rimuovi(const QString &file)
{
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
        QFile::remove(file);
}

enum class EsitoCopia { Fallita, ConErrori, Integra };

// The repair copy: every table of the damaged file is copied into a new file
// with its definition, its rows and its counters; indexes, views and triggers
// are made again. A definition that cannot be read leaves an index or a
// trigger out (the builder adds its own again), but a table that cannot be
// made or read whole marks the copy as incomplete. A copy that holds no table
// at all, or fewer than the damaged file lists, is no repair: a damaged
// schema can read as nothing.
EsitoCopia copiaDiRecupero(const QString &origine, const QString &copia)
{
    struct Voce
    {
        QString tipo;
        QString nome;
        QString sql;
    };
    QList<Voce> voci;
    int versioneUtente = 0;
    try {
        SQLite::Database vecchio(sql(origine), SQLite::OPEN_READONLY, g_attesaBloccoMs);
        // Definitions that cannot be parsed do not hide the others.
        sqlite3_db_config(vecchio.getHandle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        SQLite::Statement elenco(vecchio, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid");
        while (elenco.executeStep())
            voci.append({QString::fromStdString(elenco.getColumn(0).getString()),
                         QString::fromStdString(elenco.getColumn(1).getString()),
                         QString::fromStdString(elenco.getColumn(2).getString())});
        versioneUtente = vecchio.execAndGet("PRAGMA user_version").getInt();
    } catch (const SQLite::Exception &) {
        return EsitoCopia::Fallita;
    }

    int errori = 0;
    int elencate = 0; // tables the damaged file lists
    int copiate = 0;  // tables made in the copy with all their rows
    try {
        SQLite::Database nuovo(sql(copia), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, g_attesaBloccoMs);
        sqlite3_db_config(nuovo.getHandle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        {
            SQLite::Statement collega(nuovo, "ATTACH DATABASE ? AS vecchio");
            collega.bind(1, sql(origine));
            collega.exec();
        }
        bool sequenze = false;
        for (const Voce &v : voci) {
            if (v.tipo != QLatin1String("table"))
                continue;
            if (v.nome.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
                sequenze = sequenze || v.nome.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0;
                continue;
            }
            ++elencate;
            try {
                nuovo.exec(sql(v.sql));
                nuovo.exec(sql(QStringLiteral("INSERT INTO main.%1 SELECT * FROM vecchio.%1").arg(id(v.nome))));
                ++copiate;
            } catch (const SQLite::Exception &) {
                ++errori;
            }
        }
        if (sequenze) {
            try {
                nuovo.exec("DELETE FROM main.sqlite_sequence");
                nuovo.exec("INSERT INTO main.sqlite_sequence SELECT * FROM vecchio.sqlite_sequence");
            } catch (const SQLite::Exception &) {
                ++errori;
            }
        }
        for (const Voce &v : voci) {
            if (v.tipo == QLatin1String("table") || v.sql.isEmpty())
                continue;
            try {
                nuovo.exec(sql(v.sql));
            } catch (const SQLite::Exception &) {
                // The definition is lost; the builder makes its indexes and relations again.
            }
        }
        nuovo.exec(sql(QStringLiteral("PRAGMA main.user_version = %1").arg(versioneUtente)));
        nuovo.exec("DETACH DATABASE vecchio");
    } catch (const SQLite::Exception &) {
        return EsitoCopia::Fallita;
    }
    if (copiate == 0)
        return EsitoCopia::Fallita;
    return errori == 0 && copiate >= elencate ? EsitoCopia::Integra : EsitoCopia::ConErrori;
}

bool tabelleDiServizioPronte(SQLite::Database &db)
{
    SQLite::Statement q(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name IN (?, ?, ?)");
    q.bind(1, TabellaMetadatiCampi);
    q.bind(2, TabellaMetadatiIndici);
    q.bind(3, TabellaMetadatiRelazioni);
    q.executeStep();
    return q.getColumn(0).getInt() == 3;
}

QStringList colonneDi(SQLite::Database &db, const QString &tabella);
bool contieneNome(const QStringList &elenco, const QString &nome);

// The engine's record tables, made the first time something is recorded.
void assicuraMetadati(SQLite::Database &db)
{
    if (stato().metadatiPronti && stato().db.get() == &db)
        return;
    if (!tabelleDiServizioPronte(db)) {
        db.exec(
            sql(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Tabella TEXT(64) COLLATE NOCASE NOT NULL, "
                               "Campo TEXT(64) COLLATE NOCASE NOT NULL, NomePrecedente TEXT(64) NOT NULL DEFAULT '', "
                               "Tipo SMALLINT NOT NULL DEFAULT 0, Dimensione SMALLINT NOT NULL DEFAULT 0, "
                               "Richiesto BOOLEAN NOT NULL DEFAULT 0, LunghezzaZero BOOLEAN NOT NULL DEFAULT 0, "
                               "PRIMARY KEY (Tabella, Campo))")
                    .arg(QLatin1String(TabellaMetadatiCampi))));
        db.exec(sql(QStringLiteral(
                        "CREATE TABLE IF NOT EXISTS %1 (Tabella TEXT(64) COLLATE NOCASE NOT NULL, "
                        "Indice TEXT(130) COLLATE NOCASE NOT NULL, Primario BOOLEAN NOT NULL DEFAULT 0, "
                        "Campo1 TEXT(64) COLLATE NOCASE NOT NULL, Campo2 TEXT(64) COLLATE NOCASE NOT NULL DEFAULT '', "
                        "Univoco BOOLEAN NOT NULL DEFAULT 1, Campi TEXT COLLATE NOCASE NOT NULL DEFAULT '', "
                        "PRIMARY KEY (Tabella, Indice))")
                        .arg(QLatin1String(TabellaMetadatiIndici))));
        db.exec(sql(
            QStringLiteral(
                "CREATE TABLE IF NOT EXISTS %1 (Nome TEXT(64) COLLATE NOCASE NOT NULL PRIMARY KEY, "
                "TabellaPrincipale TEXT(64) COLLATE NOCASE NOT NULL, CampoPrincipale TEXT(64) COLLATE NOCASE NOT NULL, "
                "TabellaDettaglio TEXT(64) COLLATE NOCASE NOT NULL, CampoDettaglio TEXT(64) COLLATE NOCASE NOT NULL)")
                .arg(QLatin1String(TabellaMetadatiRelazioni))));
    }
    // The index record of an earlier version knew unique indexes of one or
    // two fields only: what it holds is unique, its fields are Campo1, Campo2.
    const QString indici = QLatin1String(TabellaMetadatiIndici);
    if (!contieneNome(colonneDi(db, indici), QStringLiteral("Campi"))) {
        SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
        // Another user's program may have added them meanwhile.
        const QStringList colonne = colonneDi(db, indici);
        if (!contieneNome(colonne, QStringLiteral("Univoco")))
            db.exec(
                sql(QStringLiteral("ALTER TABLE %1 ADD COLUMN Univoco BOOLEAN NOT NULL DEFAULT 1").arg(id(indici))));
        if (!contieneNome(colonne, QStringLiteral("Campi"))) {
            db.exec(sql(QStringLiteral("ALTER TABLE %1 ADD COLUMN Campi TEXT COLLATE NOCASE NOT NULL DEFAULT ''")
                            .arg(id(indici))));
            db.exec(sql(QStringLiteral("UPDATE %1 SET Campi = Campo1 || CASE WHEN Campo2 <> '' THEN ', ' || Campo2 "
                                       "ELSE '' END")
                            .arg(id(indici))));
        }
        t.commit();
    }
    if (stato().db.get() == &db)
        stato().metadatiPronti = true;
}

void registraCampo(SQLite::Database &db, const QString &tabella, const CampoNuovo &c)
{
    SQLite::Statement ins(db, sql(QStringLiteral("INSERT OR REPLACE INTO %1 (Tabella, Campo, NomePrecedente, Tipo, "
                                                 "Dimensione, Richiesto, LunghezzaZero) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                      .arg(QLatin1String(TabellaMetadatiCampi))));
    ins.bind(1, sql(tabella));
    ins.bind(2, sql(c.nome));
    ins.bind(3, sql(c.nomePrecedente));
    ins.bind(4, c.tipo);
    ins.bind(5, c.dimensione);
    ins.bind(6, c.richiesto ? 1 : 0);
    ins.bind(7, c.lunghezzaZero ? 1 : 0);
    ins.exec();
}

void registraIndice(SQLite::Database &db, const QString &tabella, const IndiceNuovo &i)
{
    SQLite::Statement ins(db,
                          sql(QStringLiteral("INSERT OR REPLACE INTO %1 (Tabella, Indice, Primario, Campo1, Campo2, "
                                             "Univoco, Campi) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                  .arg(QLatin1String(TabellaMetadatiIndici))));
    ins.bind(1, sql(tabella));
    ins.bind(2, sql(i.nome));
    ins.bind(3, i.primario ? 1 : 0);
    ins.bind(4, sql(i.campi.value(0)));
    ins.bind(5, sql(i.campi.value(1)));
    ins.bind(6, i.univoco ? 1 : 0);
    ins.bind(7, sql(i.campi.join(QStringLiteral(", "))));
    ins.exec();
}

// SQLite keeps index names per database: the physical name carries the table.
QString nomeFisicoIndice(const QString &tabella, const QString &indice)
{
    return tabella + QLatin1Char('.') + indice;
}

QString istruzioneIndice(const QString &tabella, const IndiceNuovo &i)
{
    QStringList campi;
    for (const QString &c : i.campi)
        campi << id(c);
    // IF NOT EXISTS: another user's program may have made it meanwhile. Each
    // field keeps its own collation, so that the index serves the comparisons
    // the queries make on it.
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(i.univoco ? QStringLiteral("UNIQUE ") : QString(), id(nomeFisicoIndice(tabella, i.nome)), id(tabella),
             campi.join(QStringLiteral(", ")));
}

bool haDefault(int tipo)
{
    return (tipo >= dbBoolean && tipo <= dbDouble) || tipo == dbText || tipo == dbMemo;
}

// The column declaration of a field; alTabellaEsistente for ALTER TABLE,
// where SQLite refuses NOT NULL without a default.
QString definizioneColonna(const QString &nome, int tipo, int dimensione, bool richiesto, bool contatore,
                           bool allaTabellaEsistente)
{
    if (contatore)
        return id(nome) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString d = id(nome) + QLatin1Char(' ') + TipiCampo::DichiarazioneTipo(tipo, dimensione);
    if (tipo == dbText || tipo == dbMemo)
        d += QStringLiteral(" COLLATE NOCASE");
    if (richiesto && (haDefault(tipo) || !allaTabellaEsistente))
        d += QStringLiteral(" NOT NULL");
    if (tipo == dbText || tipo == dbMemo)
        d += QStringLiteral(" DEFAULT ''");
    else if (haDefault(tipo))
        d += QStringLiteral(" DEFAULT 0");
    return d;
}

QStringList colonneDi(SQLite::Database &db, const QString &tabella)
{
    QStringList colonne;
    SQLite::Statement q(db, "SELECT name FROM pragma_table_info(?)");
    q.bind(1, sql(tabella));
    while (q.executeStep())
        colonne << QString::fromStdString(q.getColumn(0).getString());
    return colonne;
}

bool contieneNome(const QStringList &elenco, const QString &nome)
{
    for (const QString &n : elenco)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The name as the database spells it ("" when missing).
QString nomeOggetto(SQLite::Database &db, const char *tipo, const QString &nome)
{
    SQLite::Statement q(db, "SELECT name FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE");
    q.bind(1, tipo);
    q.bind(2, sql(nome));
    if (q.executeStep())
        return QString::fromStdString(q.getColumn(0).getString());
    return QString();
}

const QStringList &suffissiTrigger()
{
    static const QStringList s = {QStringLiteral("_ControlloInserimento"), QStringLiteral("_ControlloModifica"),
                                  QStringLiteral("_ModificaACascata"), QStringLiteral("_EliminazioneACascata")};
    return s;
}

bool relazioneRegistrata(SQLite::Database &db, const QString &nome)
{
    if (nomeOggetto(db, "table", QLatin1String(TabellaMetadatiRelazioni)).isEmpty())
        return false;
    SQLite::Statement q(
        db, sql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nome = ?").arg(QLatin1String(TabellaMetadatiRelazioni))));
    q.bind(1, sql(nome));
    q.executeStep();
    return q.getColumn(0).getInt() > 0;
}

int triggerPresenti(SQLite::Database &db, const QString &nome)
{
    int n = 0;
    for (const QString &s : suffissiTrigger())
        if (!nomeOggetto(db, "trigger", nome + s).isEmpty())
            ++n;
    return n;
}

void eliminaTrigger(SQLite::Database &db, const QString &nome)
{
    for (const QString &s : suffissiTrigger())
        db.exec(sql(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(id(nome + s))));
}

// True when the field is the table's integer key or the only field of a unique index.
bool campoUnivoco(SQLite::Database &db, const QString &tabella, const QString &campo)
{
    {
        SQLite::Statement q(db, "SELECT name, pk FROM pragma_table_info(?)");
        q.bind(1, sql(tabella));
        int chiavi = 0;
        bool campoChiave = false;
        while (q.executeStep()) {
            if (q.getColumn(1).getInt() > 0) {
                ++chiavi;
                campoChiave =
                    campoChiave ||
                    QString::fromStdString(q.getColumn(0).getString()).compare(campo, Qt::CaseInsensitive) == 0;
            }
        }
        if (chiavi == 1 && campoChiave)
            return true;
    }
    SQLite::Statement indici(db, "SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1");
    indici.bind(1, sql(tabella));
    QStringList nomi;
    while (indici.executeStep())
        nomi << QString::fromStdString(indici.getColumn(0).getString());
    for (const QString &indice : nomi) {
        SQLite::Statement campi(db, "SELECT name FROM pragma_index_info(?)");
        campi.bind(1, sql(indice));
        QStringList elenco;
        while (campi.executeStep())
            elenco << QString::fromStdString(campi.getColumn(0).getString());
        if (elenco.size() == 1 && elenco.first().compare(campo, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void creaTriggerRelazione(SQLite::Database &db, const QString &nome, const QString &principale,
                          const QString &campoPrincipale, const QString &dettaglio, const QString &campoDettaglio)
{
    const QString rifiuto =
        letterale(QStringLiteral("Impossibile aggiungere o modificare il record. È necessario un record correlato "
                                 "nella tabella '%1'.")
                      .arg(principale));
    const QString orfano = QStringLiteral("NEW.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2 WHERE %3 = NEW.%1)")
                               .arg(id(campoDettaglio), id(principale), id(campoPrincipale));
    const QStringList &s = suffissiTrigger();
    db.exec(sql(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW WHEN %3 "
                               "BEGIN SELECT RAISE(ABORT, %4); END")
                    .arg(id(nome + s[0]), id(dettaglio), orfano, rifiuto)));
    db.exec(sql(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 FOR EACH ROW WHEN %4 "
                               "BEGIN SELECT RAISE(ABORT, %5); END")
                    .arg(id(nome + s[1]), id(campoDettaglio), id(dettaglio), orfano, rifiuto)));
    db.exec(sql(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW WHEN OLD.%2 IS NOT NEW.%2 "
                               "BEGIN UPDATE %4 SET %5 = NEW.%2 WHERE %5 = OLD.%2; END")
                    .arg(id(nome + s[2]), id(campoPrincipale), id(principale), id(dettaglio), id(campoDettaglio))));
    db.exec(sql(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW "
                               "BEGIN DELETE FROM %3 WHERE %4 = OLD.%5; END")
                    .arg(id(nome + s[3]), id(principale), id(dettaglio), id(campoDettaglio), id(campoPrincipale))));
}

// The values of the index's fields that rows of the table share, as the
// index compares them (the fields' collation; a row with a Null field is
// unique anyway): "'value' (n volte)", at most limite of them, in order.
QStringList valoriRipetuti(SQLite::Database &db, const QString &tabella, const IndiceNuovo &i, int limite,
                           qint64 *totale)
{
    QStringList campi;
    for (const QString &c : i.campi)
        campi << id(c);
    QStringList nonNulli;
    for (const QString &c : std::as_const(campi))
        nonNulli << c + QStringLiteral(" IS NOT NULL");
    SQLite::Statement q(
        db, sql(QStringLiteral("SELECT %1, COUNT(*) FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1 "
                               "ORDER BY %1")
                    .arg(campi.join(QStringLiteral(", ")), id(tabella), nonNulli.join(QStringLiteral(" AND ")))));
    QStringList valori;
    qint64 n = 0;
    while (q.executeStep()) {
        ++n;
        if (valori.size() >= limite)
            continue;
        QStringList parti;
        for (int k = 0; k < int(campi.size()); ++k)
            parti << letterale(QString::fromStdString(q.getColumn(k).getString()));
        valori << parti.join(QStringLiteral(", ")) +
                      QStringLiteral(" (%1 volte)").arg(q.getColumn(int(campi.size())).getInt64());
    }
    if (totale)
        *totale = n;
    return valori;
}

// Tells the user which values keep a unique index out of an existing table;
// false when no value is repeated (the failure had another cause).
bool segnalaValoriRipetuti(SQLite::Database &db, const QString &tabella, const IndiceNuovo &i)
{
    constexpr int Elencati = 20;
    qint64 totale = 0;
    QStringList valori;
    try {
        valori = valoriRipetuti(db, tabella, i, Elencati, &totale);
    } catch (const SQLite::Exception &) {
        return false;
    }
    if (valori.isEmpty())
        return false;
    if (totale > valori.size())
        valori << QStringLiteral("... e altri %1").arg(totale - valori.size());
    const QString campi = i.campi.join(QStringLiteral(", "));
    tqSistema::Messaggio(QStringLiteral("Impossibile creare l'indice univoco %1 della tabella %2:\n\n%3\n\n"
                                        "I seguenti valori (%4) sono presenti in più righe:\n%5\n\n"
                                        "Correggere i valori ripetuti: l'indice sarà creato alla prossima apertura "
                                        "dell'archivio.")
                             .arg(i.nome, tabella, stato().file, campi, valori.join(QLatin1Char('\n'))),
                         tqSistema::vbExclamation, QStringLiteral("Attenzione"), 0, 0);
    return true;
}

} // namespace

// --- State ------------------------------------------------------------------

bool StrutturaAperta()
{
    return stato().db != nullptr;
}

SQLite::Database *DatabaseStruttura()
{
    return stato().db.get();
}

QString FileStruttura()
{
    return stato().db ? stato().file : QString();
}

bool ModalitaDocumentazione()
{
    return stato().documentazione;
}

int ImpostaAttesaBlocco(int millisecondi)
{
    const int prima = g_attesaBloccoMs;
    g_attesaBloccoMs = millisecondi;
    return prima;
}

void ImpostaModalitaDocumentazione(bool attiva)
{
    stato().documentazione = attiva;
}

// --- Opening ----------------------------------------------------------------

namespace {

// Repair: a whole copy in the temporary folder takes the damaged file's place
// (the damaged file is kept as ".err"). False when the copy failed or is not
// whole: the damaged file stays; a partial copy stays in the temporary folder.
bool riparaArchivio(const QString &cartella, const QString &nomeDatabase, const QString &file)
{
    const QString copia = tqVersioni::CartellaTemp() + nomeDatabase + QStringLiteral(".db");
    rimuovi(copia);
    rimuovi(copia + QStringLiteral("-journal"));
    const EsitoCopia copiata = copiaDiRecupero(file, copia);
    cedi();
    if (copiata == EsitoCopia::Fallita) {
        rimuovi(copia);
        return false;
    }
    if (copiata == EsitoCopia::ConErrori)
        return false;
    // Made in the private temporary folder: the office's group gets it as any database.
    FileCondivisi::ImpostaModo(copia, FileCondivisi::ModoFile);
    return VerificaArchivi::Sostituisci(file, cartella + nomeDatabase + QStringLiteral(".err"), copia);
}

} // namespace

ControlloConLaCopia::ControlloConLaCopia(bool attivo) : m_prima(stato().controlloConLaCopia)
{
    stato().controlloConLaCopia = m_prima || attivo;
}

ControlloConLaCopia::~ControlloConLaCopia()
{
    stato().controlloConLaCopia = m_prima;
}

void ApriArchivio(const QString &cartella, const QString &nomeDatabase, bool ripara)
{
    Stato &s = stato();
    s.db.reset();
    s.file.clear();
    s.fallimento = Fallimento();
    s.metadatiPronti = false;
    s.chiudiTabella();

    const QString file = cartella + nomeDatabase + QStringLiteral(".db");
    // Only a missing file is new (ApriStruttura creates it); an empty one lost
    // its contents.
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return;
    bool vuoto = info.isFile() && info.size() == 0;
    int esito = vuoto ? SQLITE_NOTADB : apriFile(file, s.db);
    // A file cut to fewer bytes than a header reads as an empty database: it
    // is as empty as a file of no bytes, never a new database to build into.
    if (esito == SQLITE_OK &&
        VerificaArchivi::ControlloSchema(s.db->getHandle()) == VerificaArchivi::Esito::Danneggiato) {
        s.db.reset();
        vuoto = true;
        esito = SQLITE_NOTADB;
    }
    if (esito == SQLITE_OK) {
        const bool segnato = VerificaArchivi::DaVerificare(file);
        if (segnato || (!s.controlloConLaCopia && VerificaArchivi::CopiaGiornalieraDovuta(file))) {
            const VerificaArchivi::Esito completo = VerificaArchivi::ControlloCompleto(s.db->getHandle());
            if (completo == VerificaArchivi::Esito::Danneggiato) {
                s.db.reset();
                esito = SQLITE_CORRUPT;
            } else if (segnato && completo == VerificaArchivi::Esito::Integro) {
                VerificaArchivi::SegnaDaVerificare(file, false);
            }
        }
    }
    if (esito == SQLITE_OK) {
        s.file = file;
        return;
    }
    s.fallimento = {esito, 0, QString()};
    if (!ripara || !codiceDanneggiato(esito))
        return;

    if (!vuoto && riparaArchivio(cartella, nomeDatabase, file)) {
        ApriArchivio(cartella, nomeDatabase, false);
        return;
    }
    // Damaged beyond repair: the user may go back to the daily copy.
    if (VerificaArchivi::OffriCopiaGiornaliera(file, true))
        ApriArchivio(cartella, nomeDatabase, false);
}

namespace {

// The cause of a failure in Italian; "" when the file itself is damaged (or
// nothing recorded why).
QString causaFallimento(const Fallimento &f)
{
    if (f.codiceSistema != 0)
        return f.operazione.isEmpty() ? CauseErrori::Sistema(f.codiceSistema)
                                      : f.operazione + QStringLiteral(": ") + CauseErrori::Sistema(f.codiceSistema);
    if (f.codiceSqlite == SQLITE_OK || codiceDanneggiato(f.codiceSqlite))
        return QString();
    return tqGestioneTabelle::CausaSqlite(f.codiceSqlite);
}

// A damaged file is told as such; any other failure (a folder that refuses
// the file, a file another user keeps locked, a full disk, a folder in the
// file's place) says its cause on the line after.
void messaggioNonApribile(const QString &file)
{
    const QString causa = causaFallimento(stato().fallimento);
    tqSistema::Messaggio(QStringLiteral("Impossibile aprire il file ") + file + QLatin1Char('\n') +
                             (causa.isEmpty() ? QStringLiteral("l'archivio potrebbe essere danneggiato!") : causa),
                         tqSistema::vbCritical, QStringLiteral("Errore"), 0, 0);
}

void rimuoviTemporaneo(const QString &temporaneo)
{
    ::unlink(QFile::encodeName(temporaneo).constData());
    ::unlink(QFile::encodeName(temporaneo + QStringLiteral("-journal")).constData());
}

// Notes a structure call of a database being made, to be made again when
// another user's program gives the database its name first.
void registraChiamata(std::function<void()> chiamata)
{
    Stato &s = stato();
    if (!s.temporaneo.isEmpty() && !s.ripetizione)
        s.chiamate.append(std::move(chiamata));
}

// The calls of the run made again on the database another user's program
// made meanwhile: what it lacks (it may come from another version) is added.
bool ripetiSuEsistente(const QString &cartella, const QString &nomeDatabase,
                       const QList<std::function<void()>> &chiamate)
{
    Stato &s = stato();
    ApriArchivio(cartella, nomeDatabase, true);
    if (!s.db) {
        messaggioNonApribile(cartella + nomeDatabase + QStringLiteral(".db"));
        return false;
    }
    bool riuscito = true;
    s.ripetizione = true;
    try {
        for (const auto &chiamata : chiamate)
            chiamata();
    } catch (const std::exception &) {
        riuscito = false; // what is missing is added by the next run
    }
    s.ripetizione = false;
    s.chiudiTabella();
    s.db.reset();
    s.file.clear();
    s.metadatiPronti = false;
    return riuscito;
}

// Gives the new database its name, whole, unless another user's program gave
// the name to its own first: then that one is kept. Returns 0 or the errno.
int pubblica(const QString &temporaneo, const QString &file, const QString &cartella)
{
    // Built without waiting for the disk: all of it reaches the disk before
    // the name, so that the name never shows a file that is not whole.
    if (!FileCondivisi::Sincronizza(temporaneo))
        return EIO;
    const int e = FileCondivisi::RinominaSenzaSostituire(temporaneo, file);
    if (e == 0)
        FileCondivisi::Sincronizza(cartella.isEmpty() ? QStringLiteral(".") : cartella);
    return e;
}

} // namespace

void ApriStruttura(const QString &cartella, const QString &nomeDatabase)
{
    Stato &s = stato();
    if (s.documentazione) {
        tqNoteTecniche::ScriviNotaDatabase(nomeDatabase);
        return;
    }
    if (!s.temporaneo.isEmpty())
        rimuoviTemporaneo(s.temporaneo); // a making never closed
    s.temporaneo.clear();
    s.chiamate.clear();
    const QString file = cartella + nomeDatabase + QStringLiteral(".db");
    struct stat st;
    const bool presente = ::lstat(QFile::encodeName(file).constData(), &st) == 0;
    ApriArchivio(cartella, nomeDatabase, true);
    if (s.db)
        return;
    // A file that is there and could not be opened is never made anew.
    if (presente) {
        messaggioNonApribile(file);
        return;
    }
    errno = 0;
    if (!cartella.isEmpty() && !FileCondivisi::CreaCartellaCondivisa(cartella)) {
        // Told with what the making of the folder met: a file that holds its
        // name, or the errno of the level that could not be made.
        const QString percorso = QDir::cleanPath(cartella);
        int e = errno != 0 ? errno : ENOENT;
        struct stat sc;
        if (::lstat(QFile::encodeName(percorso).constData(), &sc) == 0)
            e = EEXIST;
        s.fallimento = {SQLITE_OK, e, QStringLiteral("impossibile creare la cartella \"%1\"").arg(percorso)};
        messaggioNonApribile(file);
        return;
    }
    // Another user's program may have given it its name meanwhile.
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0) {
        ApriArchivio(cartella, nomeDatabase, true);
        if (!s.db)
            messaggioNonApribile(file);
        return;
    }
    rimuoviCreazioniInterrotte(cartella, nomeDatabase);
    const QString temporaneo = nomeTemporaneo(cartella, nomeDatabase);
    if (creaFile(temporaneo, s.db, s.fallimento)) {
        s.file = file;
        s.temporaneo = temporaneo;
        s.cartella = cartella;
        s.nomeDatabase = nomeDatabase;
        return;
    }
    messaggioNonApribile(file);
}

bool ChiudiStruttura()
{
    Stato &s = stato();
    if (s.documentazione)
        return true;
    s.chiudiTabella();
    s.db.reset();
    const QString file = s.file;
    s.file.clear();
    s.metadatiPronti = false;
    if (s.temporaneo.isEmpty())
        return true;

    const QString temporaneo = s.temporaneo;
    const QString cartella = s.cartella;
    const QString nomeDatabase = s.nomeDatabase;
    const QList<std::function<void()>> chiamate = s.chiamate;
    s.temporaneo.clear();
    s.chiamate.clear();
    // Closed by an error of the build: a database not whole is never named.
    if (std::uncaught_exceptions() > 0) {
        rimuoviTemporaneo(temporaneo);
        return false;
    }
    const int e = pubblica(temporaneo, file, cartella);
    if (e == 0)
        return true;
    rimuoviTemporaneo(temporaneo);
    if (e == EEXIST)
        return ripetiSuEsistente(cartella, nomeDatabase, chiamate);
    s.fallimento = {SQLITE_OK, e, QString()};
    messaggioNonApribile(file);
    return false;
}

// --- Tables, fields, indexes ------------------------------------------------

void CreaTabella(const QString &nomeTabella)
{
    Stato &s = stato();
    if (s.documentazione) {
        tqNoteTecniche::IniziaPagina(nomeTabella);
        tqNoteTecniche::ScriviNotaTabella(nomeTabella);
        return;
    }
    registraChiamata([nomeTabella] { CreaTabella(nomeTabella); });
    SQLite::Database &db = databaseInLavoro("CreaTabella");
    s.chiudiTabella();
    s.tabellaInLavoro = true;
    QString esistente;
    try {
        esistente = nomeOggetto(db, "table", nomeTabella);
        if (!esistente.isEmpty())
            s.colonne = colonneDi(db, esistente);
    } catch (const SQLite::Exception &) {
        esistente.clear(); // a lookup that fails counts as "missing"
        s.colonne.clear();
    }
    s.tabellaEsistente = !esistente.isEmpty();
    s.tabella = s.tabellaEsistente ? esistente : nomeTabella;
}

void CreaCampo(const QString &nomeCampo, const QString &nomePrecedente, int tipo, int dimensione, bool lunghezzaZero,
               bool richiesto, const QString &descrizione, const QString &note, bool contatore)
{
    Stato &s = stato();
    if (s.documentazione) {
        tqNoteTecniche::AggiungiCampo(nomeCampo, descrizione, tipo, dimensione, nomePrecedente, note);
        return;
    }
    registraChiamata([=] {
        CreaCampo(nomeCampo, nomePrecedente, tipo, dimensione, lunghezzaZero, richiesto, descrizione, note, contatore);
    });
    SQLite::Database &db = databaseInLavoro("CreaCampo");
    if (!s.tabellaInLavoro)
        throw Errore(ErroreOggettoNonImpostato, QStringLiteral("Nessuna tabella in lavorazione"),
                     QStringLiteral("CreaCampo"));
    if (contieneNome(s.colonne, nomeCampo))
        return;
    if (tipo < dbBoolean || tipo > dbMemo)
        throw Errore(ErroreTipoCampoNonValido, QStringLiteral("Tipo di dati del campo %1 non valido.").arg(nomeCampo),
                     QStringLiteral("CreaCampo"));

    CampoNuovo c;
    c.nome = nomeCampo;
    c.nomePrecedente = nomePrecedente;
    c.tipo = contatore ? int(dbLong) : tipo;
    c.dimensione = tipo == dbText ? (dimensione > 0 ? dimensione : 255) : 0;
    c.richiesto = richiesto;
    c.lunghezzaZero = (tipo == dbText || tipo == dbMemo) && lunghezzaZero;

    if (!s.tabellaEsistente) {
        c.definizione = definizioneColonna(nomeCampo, tipo, c.dimensione, richiesto, contatore, false);
        s.campiNuovi.append(c);
        s.colonne.append(nomeCampo);
        return;
    }

    if (contatore)
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Impossibile aggiungere il contatore %1 alla tabella esistente %2.")
                         .arg(nomeCampo, s.tabella),
                     QStringLiteral("CreaCampo"));
    try {
        assicuraMetadati(db);
        SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
        // Another user's program may have added it since the table was read.
        if (contieneNome(colonneDi(db, s.tabella), nomeCampo)) {
            s.colonne.append(nomeCampo);
            return;
        }
        db.exec(
            sql(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                    .arg(id(s.tabella), definizioneColonna(nomeCampo, tipo, c.dimensione, richiesto, false, true))));
        // New rows take the default; the rows already there hold no value.
        if (haDefault(tipo) && !richiesto)
            db.exec(sql(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(id(s.tabella), id(nomeCampo))));
        registraCampo(db, s.tabella, c);
        t.commit();
    } catch (const SQLite::Exception &e) {
        throw erroreSQLite(e, QStringLiteral("CreaCampo"));
    }
    s.colonne.append(nomeCampo);
}

namespace {

// Adds the index to the table in work: kept with the table's definition when
// the table is new, made at once on an existing table.
void creaIndice(const IndiceNuovo &i, const char *origine)
{
    Stato &s = stato();
    SQLite::Database &db = databaseInLavoro(origine);
    if (!s.tabellaInLavoro)
        throw Errore(ErroreOggettoNonImpostato, QStringLiteral("Nessuna tabella in lavorazione"),
                     QString::fromLatin1(origine));
    if (!s.tabellaEsistente) {
        for (const IndiceNuovo &altro : std::as_const(s.indiciNuovi))
            if (altro.nome.compare(i.nome, Qt::CaseInsensitive) == 0)
                return;
        s.indiciNuovi.append(i);
        return;
    }
    bool esiste = false;
    try {
        esiste = !nomeOggetto(db, "index", nomeFisicoIndice(s.tabella, i.nome)).isEmpty();
    } catch (const SQLite::Exception &) {
        esiste = false;
    }
    if (esiste)
        return;
    try {
        assicuraMetadati(db);
        SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
        db.exec(sql(istruzioneIndice(s.tabella, i)));
        registraIndice(db, s.tabella, i);
        t.commit();
    } catch (const SQLite::Exception &e) {
        // Values stored more than once keep the unique index out: they are
        // reported, never dropped, and the index is made by a later run once
        // they have been put right.
        if (i.univoco && e.getExtendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE &&
            segnalaValoriRipetuti(db, s.tabella, i))
            return;
        throw erroreSQLite(e, QString::fromLatin1(origine));
    }
}

} // namespace

void CreaIndice(const QString &campo1, bool primario, const QString &campo2)
{
    if (stato().documentazione)
        return;
    registraChiamata([=] { CreaIndice(campo1, primario, campo2); });
    IndiceNuovo i;
    i.nome = QStringLiteral("idx") + campo1 + campo2;
    i.primario = primario;
    i.campi << campo1;
    if (!campo2.isEmpty())
        i.campi << campo2;
    creaIndice(i, "CreaIndice");
}

void CreaIndiceNonUnivoco(const QStringList &campi)
{
    if (stato().documentazione)
        return;
    registraChiamata([=] { CreaIndiceNonUnivoco(campi); });
    if (campi.isEmpty())
        throw Errore(ErroreNessunCampo, QStringLiteral("Nessun campo definito per l'indice."),
                     QStringLiteral("CreaIndiceNonUnivoco"));
    IndiceNuovo i;
    i.nome = QStringLiteral("idx") + campi.join(QString());
    i.univoco = false;
    i.campi = campi;
    creaIndice(i, "CreaIndiceNonUnivoco");
}

void ChiudiTabellaDef()
{
    Stato &s = stato();
    if (s.documentazione) {
        tqNoteTecniche::ScriviPagina();
        return;
    }
    registraChiamata([] { ChiudiTabellaDef(); });
    if (!s.tabellaInLavoro)
        return;
    if (!s.tabellaEsistente) {
        SQLite::Database &db = databaseInLavoro("ChiudiTabellaDef");
        if (s.campiNuovi.isEmpty()) {
            const QString tabella = s.tabella;
            s.chiudiTabella();
            throw Errore(ErroreNessunCampo,
                         QStringLiteral("Nessun campo definito. Impossibile aggiungere la tabella %1.").arg(tabella),
                         QStringLiteral("ChiudiTabellaDef"));
        }
        try {
            assicuraMetadati(db);
            SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
            // Another user's program, building the same definition, may have
            // made the table since it was looked up: then it is left as it is.
            if (!nomeOggetto(db, "table", s.tabella).isEmpty()) {
                t.commit();
                s.chiudiTabella();
                return;
            }
            QStringList definizioni;
            for (const CampoNuovo &c : std::as_const(s.campiNuovi))
                definizioni << c.definizione;
            db.exec(
                sql(QStringLiteral("CREATE TABLE %1 (%2)").arg(id(s.tabella), definizioni.join(QStringLiteral(", ")))));
            for (const CampoNuovo &c : std::as_const(s.campiNuovi))
                registraCampo(db, s.tabella, c);
            for (const IndiceNuovo &i : std::as_const(s.indiciNuovi)) {
                db.exec(sql(istruzioneIndice(s.tabella, i)));
                registraIndice(db, s.tabella, i);
            }
            t.commit();
        } catch (const SQLite::Exception &e) {
            s.chiudiTabella();
            throw erroreSQLite(e, QStringLiteral("ChiudiTabellaDef"));
        }
    }
    s.chiudiTabella();
}

// --- Relations --------------------------------------------------------------

void CreaRelazione(const QString &tabellaPrincipale, const QString &campoPrincipale, const QString &tabellaDettaglio,
                   const QString &campoDettaglio)
{
    Stato &s = stato();
    if (s.documentazione)
        return;
    registraChiamata([=] { CreaRelazione(tabellaPrincipale, campoPrincipale, tabellaDettaglio, campoDettaglio); });
    SQLite::Database &db = databaseInLavoro("CreaRelazione");
    const QString nome = QStringLiteral("rel") + tabellaDettaglio;

    int numero = 0;
    QString descrizione;
    try {
        if (RelazioneEsistente(db, nome))
            return; // it exists already: nothing to report
        const QString principale = nomeOggetto(db, "table", tabellaPrincipale);
        const QString dettaglio = nomeOggetto(db, "table", tabellaDettaglio);
        if (principale.isEmpty() || dettaglio.isEmpty()) {
            numero = 3078;
            descrizione = QStringLiteral("Impossibile trovare la tabella di input '%1'.")
                              .arg(principale.isEmpty() ? tabellaPrincipale : tabellaDettaglio);
        } else if (!contieneNome(colonneDi(db, principale), campoPrincipale) ||
                   !contieneNome(colonneDi(db, dettaglio), campoDettaglio)) {
            numero = CodiciErrore::ElementoNonTrovato;
            descrizione = QStringLiteral("Elemento non trovato nell'insieme.");
        } else if (!campoUnivoco(db, principale, campoPrincipale)) {
            numero = 3800;
            descrizione = QStringLiteral("Nessun indice univoco trovato per il campo di riferimento della tabella "
                                         "primaria.");
        } else {
            SQLite::Statement orfani(
                db, sql(QStringLiteral("SELECT COUNT(*) FROM %1 AS d WHERE d.%2 IS NOT NULL AND NOT EXISTS "
                                       "(SELECT 1 FROM %3 AS m WHERE m.%4 = d.%2)")
                            .arg(id(dettaglio), id(campoDettaglio), id(principale), id(campoPrincipale))));
            orfani.executeStep();
            if (orfani.getColumn(0).getInt64() > 0) {
                numero = 3367;
                descrizione = QStringLiteral("Impossibile aggiungere la relazione. I dati della tabella '%1' violano "
                                             "le regole di integrità referenziale.")
                                  .arg(dettaglio);
            } else {
                assicuraMetadati(db);
                SQLite::Transaction t(db);
                eliminaTrigger(db, nome); // leftovers of a relation whose record was lost
                creaTriggerRelazione(db, nome, principale, campoPrincipale, dettaglio, campoDettaglio);
                SQLite::Statement ins(db, sql(QStringLiteral("INSERT OR REPLACE INTO %1 (Nome, TabellaPrincipale, "
                                                             "CampoPrincipale, TabellaDettaglio, CampoDettaglio) "
                                                             "VALUES (?, ?, ?, ?, ?)")
                                                  .arg(QLatin1String(TabellaMetadatiRelazioni))));
                ins.bind(1, sql(nome));
                ins.bind(2, sql(principale));
                ins.bind(3, sql(campoPrincipale));
                ins.bind(4, sql(dettaglio));
                ins.bind(5, sql(campoDettaglio));
                ins.exec();
                t.commit();
                return;
            }
        }
    } catch (const SQLite::Exception &e) {
        numero = CodiciErrore::ErroreDatabase;
        descrizione = erroreSQLite(e, QString()).Descrizione();
    }
    tqSistema::Messaggio(QStringLiteral("Errore nella creazione della relazione:\n\n") + s.file + QLatin1Char('\n') +
                             tabellaDettaglio + QLatin1Char('.') + campoDettaglio + QStringLiteral(" -> ") +
                             tabellaPrincipale + QLatin1Char('.') + campoPrincipale + QStringLiteral("\n\n(") +
                             QString::number(numero) + QLatin1Char(' ') + descrizione + QLatin1Char(')'),
                         tqSistema::vbCritical, QStringLiteral("Errore"), 0, 0);
}

// --- Reading what the engine recorded ---------------------------------------

bool TabellaDiServizio(const QString &nomeTabella)
{
    return nomeTabella.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           nomeTabella.compare(QLatin1String("TQVersione"), Qt::CaseInsensitive) == 0 ||
           nomeTabella.compare(QLatin1String("TQTabelleCollegate"), Qt::CaseInsensitive) == 0 ||
           nomeTabella.compare(QLatin1String(TabellaMetadatiCampi), Qt::CaseInsensitive) == 0 ||
           nomeTabella.compare(QLatin1String(TabellaMetadatiIndici), Qt::CaseInsensitive) == 0 ||
           nomeTabella.compare(QLatin1String(TabellaMetadatiRelazioni), Qt::CaseInsensitive) == 0;
}

QStringList TabelleDati(SQLite::Database &db)
{
    QStringList tabelle;
    SQLite::Statement q(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    while (q.executeStep()) {
        const QString nome = QString::fromStdString(q.getColumn(0).getString());
        if (!TabellaDiServizio(nome))
            tabelle << nome;
    }
    return tabelle;
}

QHash<QString, QString> NomiPrecedenti(SQLite::Database &db, const QString &tabella)
{
    QHash<QString, QString> nomi;
    if (nomeOggetto(db, "table", QLatin1String(TabellaMetadatiCampi)).isEmpty())
        return nomi;
    SQLite::Statement q(db, sql(QStringLiteral("SELECT Campo, NomePrecedente FROM %1 WHERE Tabella = ? AND "
                                               "NomePrecedente <> ''")
                                    .arg(QLatin1String(TabellaMetadatiCampi))));
    q.bind(1, sql(tabella));
    while (q.executeStep())
        nomi.insert(QString::fromStdString(q.getColumn(0).getString()),
                    QString::fromStdString(q.getColumn(1).getString()));
    return nomi;
}

QStringList Relazioni(SQLite::Database &db)
{
    QStringList nomi;
    if (nomeOggetto(db, "table", QLatin1String(TabellaMetadatiRelazioni)).isEmpty())
        return nomi;
    SQLite::Statement q(
        db, sql(QStringLiteral("SELECT Nome FROM %1 ORDER BY rowid").arg(QLatin1String(TabellaMetadatiRelazioni))));
    while (q.executeStep())
        nomi << QString::fromStdString(q.getColumn(0).getString());
    return nomi;
}

QStringList TriggerRelazione(const QString &nomeRelazione)
{
    QStringList nomi;
    for (const QString &s : suffissiTrigger())
        nomi << nomeRelazione + s;
    return nomi;
}

bool RelazioneEsistente(SQLite::Database &db, const QString &nomeRelazione)
{
    return relazioneRegistrata(db, nomeRelazione) && triggerPresenti(db, nomeRelazione) == suffissiTrigger().size();
}

bool EliminaRelazione(SQLite::Database &db, const QString &nomeRelazione)
{
    const bool registrata = relazioneRegistrata(db, nomeRelazione);
    const bool conTrigger = triggerPresenti(db, nomeRelazione) > 0;
    if (!registrata && !conTrigger)
        return false;
    SQLite::Transaction t(db);
    eliminaTrigger(db, nomeRelazione);
    if (registrata) {
        SQLite::Statement del(
            db, sql(QStringLiteral("DELETE FROM %1 WHERE Nome = ?").arg(QLatin1String(TabellaMetadatiRelazioni))));
        del.bind(1, sql(nomeRelazione));
        del.exec();
    }
    t.commit();
    return true;
}

} // namespace mStruttureMDB
