/*
 * Builds a temporary folder tree, registers it as the program's paths, and creates company
 * databases in it for tests to fill and read. The paths must be registered before a company is
 * created, because its file is looked up through them. The free functions open their own
 * connection for each call, while Azienda works on the shared one registered as
 * mDittaInLinea::ConnessioneAzienda and offers a second, independent one through altroPc. The row
 * inserts all take their SQL from IstruzioneInserimento. EseguiInAltroProcesso goes further and
 * runs a statement in a child process, whose side is AltroPc.
 */
#include "AziendaDiProva.h"

#include "common/Connessione.h"
#include "common/Impostazioni.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <SQLiteCpp/SQLiteCpp.h>

#include <stdexcept>

namespace tg = tqGestioneTabelle;

namespace AziendaDiProva {

// TMPDIR and the registered paths belong to the whole process, so a second object alive at the
// same time would redirect the first one's tests to its own folders.
CartelleDiProva::CartelleDiProva()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cartella temporanea");
    QDir().mkpath(radice() + QStringLiteral("tmp"));
    qputenv("TMPDIR", (radice() + QStringLiteral("tmp")).toLocal8Bit());
    Impostazioni::ReindirizzaInCartella(radice() + QStringLiteral("impostazioni"));
    QDir().mkpath(programma());
    QDir().mkpath(ditte());
    QDir().mkpath(fe());
    tg::Percorso(tg::PercorsoProgramma, programma());
    tg::Percorso(tg::PercorsoModelli, programma());
    tg::Percorso(tg::PercorsoArchivi, dati());
    tg::Percorso(tg::PercorsoDitte, ditte());
    tg::Percorso(tg::PercorsoFE, fe());
}

CartelleDiProva::~CartelleDiProva()
{
    qunsetenv("TMPDIR");
}

void Esegui(const QString &file, const QString &sql, const QVariantList &valori)
{
    auto c = tg::Connessione::Apri(file, true);
    c->Esegui(sql, valori);
    c->Chiudi();
}

QVariant Leggi(const QString &file, const QString &sql, const QVariantList &valori)
{
    auto c = tg::Connessione::Apri(file);
    const QVariant v = c->Valore(sql, valori);
    c->Chiudi();
    return v;
}

// Gives one line per row, as table name, colon and values joined by bars: the row (1, 'a') of T
// becomes "T:1|a". Tables come in name order, but rows come as SQLite returns them. A NULL and an
// empty text both read as an empty value.
QStringList Contenuto(const QString &file)
{
    QStringList righe;
    SQLite::Database db(QFile::encodeName(file).toStdString(), SQLite::OPEN_READONLY);
    QStringList tabelle;
    {
        SQLite::Statement q(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (q.executeStep())
            tabelle << QString::fromStdString(q.getColumn(0).getString());
    }
    for (const QString &t : tabelle) {
        SQLite::Statement q(db, QStringLiteral("SELECT * FROM \"%1\"").arg(t).toStdString());
        while (q.executeStep()) {
            QStringList valori;
            for (int i = 0; i < q.getColumnCount(); ++i)
                valori << QString::fromStdString(q.getColumn(i).getString());
            righe << t + QLatin1Char(':') + valori.join(QLatin1Char('|'));
        }
    }
    return righe;
}

// Builds names and values in the same pass, so the nth placeholder matches the nth value: Codice
// 10 and Nome "Alfa" for T give "INSERT INTO T (Codice,Nome) VALUES (?,?)" with 10 and "Alfa". The
// row needs at least one column, since SQLite rejects an empty column list.
std::pair<QString, QVariantList> IstruzioneInserimento(const QString &tabella, const Riga &riga)
{
    QStringList campi;
    QStringList segnaposti;
    QVariantList valori;
    for (auto it = riga.cbegin(); it != riga.cend(); ++it) {
        campi << it.key();
        segnaposti << QStringLiteral("?");
        valori << it.value();
    }
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabella, campi.join(QLatin1Char(',')), segnaposti.join(QLatin1Char(','))),
            valori};
}

void InserisciRiga(const QString &file, const QString &tabella, const Riga &riga)
{
    const auto [sql, valori] = IstruzioneInserimento(tabella, riga);
    Esegui(file, sql, valori);
}

// Starts this same test program again with --altro-pc, so the statement runs under another
// process's file locks. The result is the child's exit code, or -1 when it does not start, crashes
// or takes more than 30 seconds.
int EseguiInAltroProcesso(const QString &file, const QString &sql, const QStringList &valori)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(QStringList{QStringLiteral("--altro-pc"), file, sql} + valori);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// The first two arguments are the file and the SQL; those after them are bound in order to the
// placeholders. They come from the command line, so a 10 is bound as the text "10".
const RaccoltaProve::Figlio AltroPc = {
    .opzione = "--altro-pc",
    .valori = 2,
    .esegui =
        [](const QStringList &v) {
            QVariantList valori;
            for (const QString &valore : v.mid(2))
                valori << valore;
            auto c = tg::Connessione::Apri(v[0]);
            c->Esegui(v[1], valori);
            c->Chiudi();
            return 0;
        },
    .applicazione = RaccoltaProve::ApplicazioneFiglio::Nessuna,
    .codiceEccezione = 5,
};

bool CreaAzienda(const QString &codice, const Riga &datiStudio, const Riga &datiFE)
{
    if (!mStruttureMDB::StrutturaAzienda(codice, QStringLiteral("Velmorasti"), true))
        return false;
    const QString file = tg::Percorso(tg::PercorsoDitte) + codice + QStringLiteral("/Velmorasti.db");
    // An empty row means that the table is left as the structure engine made it.
    if (!datiStudio.isEmpty())
        InserisciRiga(file, QStringLiteral("DatiStudio"), datiStudio);
    if (!datiFE.isEmpty())
        InserisciRiga(file, QStringLiteral("DatiFatturaElettronica"), datiFE);
    return true;
}

// Tables are closed before the connections, so that none stays open on a database already closed.
void ChiudiTutto()
{
    for (const QString &n : tg::NomiTabelleAperte())
        tg::ChiudiTabella(n);
    for (const QString &n : tg::NomiConnessioniAperte())
        tg::ChiudiDatabase(n);
}

void CopiaPagine(const CartelleDiProva &cartelle, const QStringList &pagine)
{
    const QString menu = cartelle.programma() + QStringLiteral("Menu/");
    QDir().mkpath(menu);
    const QDir sorgente(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu"));
    // With no pages named, every mnu*.HTM of the source folder is copied.
    const QStringList elenco =
        pagine.isEmpty() ? sorgente.entryList({QStringLiteral("mnu*.HTM")}, QDir::Files) : pagine;
    for (const QString &pagina : elenco) {
        // QFile::copy does not overwrite, so a page left by an earlier call has to go first.
        QFile::remove(menu + pagina);
        if (!QFile::copy(sorgente.filePath(pagina), menu + pagina))
            qFatal("pagina %s non copiata", qPrintable(pagina));
    }
}

// ---- Azienda ----

const QString Azienda::Codice = QStringLiteral("0001");

Azienda::Azienda()
{
    // The schema engine builds the company database once per test program;
    // every company then starts from a copy of that file.
    static QByteArray modello;
    if (modello.isEmpty()) {
        if (!mStruttureMDB::StrutturaAzienda(Codice, QStringLiteral("Velmorasti"), true))
            qFatal("database dell'azienda non creato");
        QFile f(fileAzienda());
        if (!f.open(QIODevice::ReadOnly))
            qFatal("database dell'azienda non letto");
        // Taken before the database is opened for the test, so the copies start without any test's
        // rows.
        modello = f.readAll();
    } else {
        // The structure engine does not run on this branch, so the company's folder must be made
        // here before the file can be written.
        QDir().mkpath(cartelle.azienda(Codice));
        QFile f(fileAzienda());
        if (!f.open(QIODevice::WriteOnly) || f.write(modello) != modello.size())
            qFatal("database dell'azienda non copiato");
    }
    tg::Percorso(tg::PercorsoAzienda, cartelle.azienda(Codice));
    if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
        qFatal("database dell'azienda non aperto");
}

Azienda::~Azienda()
{
    // The body runs before the members are destroyed, so the connections are closed while the
    // folders still exist.
    ChiudiTutto();
}

std::shared_ptr<tg::Connessione> Azienda::connessione() const
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

std::shared_ptr<tg::Connessione> Azienda::altroPc() const
{
    // Being a separate connection, it sees only what the shared one has committed, and it can meet
    // its locks.
    return tg::Connessione::Apri(fileAzienda());
}

qint32 Azienda::InserisciRiga(const QString &tabella, const Riga &riga) const
{
    const auto [sql, valori] = IstruzioneInserimento(tabella, riga);
    auto c = connessione();
    c->Esegui(sql, valori);
    // SQLite keeps last_insert_rowid per connection, so it must be asked on the one that did the
    // insert.
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

qint32 Azienda::InserisciRigaAltroPc(const QString &tabella, const Riga &riga) const
{
    const auto [sql, valori] = IstruzioneInserimento(tabella, riga);
    auto c = altroPc();
    c->Esegui(sql, valori);
    // Read before Chiudi, because a connection opened afterwards would answer 0.
    const qint32 id = c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    c->Chiudi();
    return id;
}

QVariant Azienda::valore(const QString &sql, const QVariantList &valori) const
{
    return connessione()->Valore(sql, valori);
}

int Azienda::righe(const QString &tabella) const
{
    // A table name cannot be bound as a parameter, so it is joined into the text.
    return valore(QStringLiteral("SELECT count(*) FROM ") + tabella).toInt();
}

} // namespace AziendaDiProva
