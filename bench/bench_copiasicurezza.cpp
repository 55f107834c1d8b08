// The backup of one company with a 100 MB database and 2,000 attachments
// (CreaCopiaSicurezza: staging in the temporary folder, then the archive),
// beside the floor measured in the same run: one VACUUM INTO of the database
// plus the same files zipped with libzip directly. Goal: the backup under
// 1.5x the floor (the counter "rapporto"; the goal line "copia_sicurezza"
// compares the mean times of the same iterations).
#include "common/Percorsi.h"
#include "companies/ComandiCopie.h"
#include "companies/mBackupRestore.h"
#include "support/Obiettivi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <benchmark/benchmark.h>

#include <zip.h>

namespace {

// The program builds one fake company on disk, then times two ways of packing that same folder.
// The fixture is a static made on first use, so its cost falls before the timing loop starts. Each
// iteration runs the plain libraries first and the real backup second, on one clock restarted
// between them. The two sums become the counters, and either a ratio or a "not measured" result
// goes to Obiettivi.
constexpr int Allegati = 2000;
constexpr qint64 DimensioneDatabase = 100LL * 1024 * 1024;

struct Ambiente
{
    // Removes the whole tree when the static Ambiente is destroyed at program exit.
    QTemporaryDir dir;
    QString radice() const { return dir.path() + QStringLiteral("/"); }
    QString ditte() const { return radice() + QStringLiteral("DIT/"); }
    QString azienda() const { return ditte() + QStringLiteral("A/"); }
    QString destinazione() const { return radice() + QStringLiteral("backup/"); }

    Ambiente()
    {
        QDir().mkpath(azienda());
        QDir().mkpath(destinazione());
        QDir().mkpath(radice() + QStringLiteral("tmp"));
        // QDir::tempPath() follows TMPDIR on Unix, so later temporary files land inside the
        // fixture; dir itself was already created under the earlier setting.
        qputenv("TMPDIR", (radice() + QStringLiteral("tmp")).toLocal8Bit());
        // The backup call passes only the code "A", so the companies' folder has to be registered
        // beforehand.
        tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoDitte, ditte());
        // The database: rows of text that compress as real data do, about 100 MB.
        {
            SQLite::Database db((azienda() + QStringLiteral("Velmorasti.db")).toStdString(),
                                SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("PRAGMA journal_mode=DELETE");
            db.exec("CREATE TABLE Righe (ID INTEGER PRIMARY KEY, Descrizione TEXT, Importo INTEGER)");
            // One transaction for every row; otherwise each INSERT would commit, and sync, on its
            // own.
            SQLite::Transaction t(db);
            SQLite::Statement st(db, "INSERT INTO Righe (Descrizione, Importo) VALUES (?, ?)");
            QRandomGenerator g(42);
            qint64 scritti = 0;
            // Stops on bytes written, not on a row count: each row adds 416 to 453 (400 to 437 of
            // text plus 16), so at most 252,062 rows.
            for (int i = 0; scritti < DimensioneDatabase; ++i) {
                std::string testo = "Prestazione professionale numero " + std::to_string(i) + " cliente " +
                                    std::to_string(g.bounded(5000)) + " ";
                while (testo.size() < 400)
                    testo += "consulenza fiscale e tributaria " + std::to_string(g.bounded(100000)) + " ";
                st.bind(1, testo);
                st.bind(2, static_cast<int64_t>(g.bounded(1000000)));
                st.exec();
                // SQLite refuses new bindings on a stepped statement until it is reset.
                st.reset();
                scritti += qint64(testo.size()) + 16;
            }
            t.commit();
        }
        // The attachments: 20 per record folder, 8 to 40 KB each.
        QRandomGenerator g(7);
        for (int i = 0; i < Allegati; ++i) {
            // Folders run from 00001 (i = 0 to 19) to 00100 (i = 1980 to 1999).
            const QString cartella =
                azienda() + QStringLiteral("Allegati/%1/").arg(i / 20 + 1, 5, 10, QLatin1Char('0'));
            QDir().mkpath(cartella);
            // 8192 to 40959 bytes, left uninitialized because the loop below fills each one;
            // random bytes hardly compress.
            QByteArray dati(8192 + int(g.bounded(32768)), Qt::Uninitialized);
            for (char &c : dati)
                c = char(g.bounded(256));
            QFile f(cartella + QStringLiteral("documento%1.pdf").arg(i));
            if (f.open(QIODevice::WriteOnly))
                f.write(dati);
        }
    }
};

Ambiente &ambiente()
{
    static Ambiente a;
    return a;
}

// The floor: one VACUUM INTO and the same files zipped with libzip.
void pavimento(const Ambiente &a)
{
    const QString lavoro = a.radice() + QStringLiteral("pavimento/");
    // VACUUM INTO fails on a target that already holds data, so the previous iteration's output
    // must go first. This clearing counts in the floor's time.
    QDir(lavoro).removeRecursively();
    QDir().mkpath(lavoro);
    {
        SQLite::Database db((a.azienda() + QStringLiteral("Velmorasti.db")).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement st(db, "VACUUM INTO ?");
        st.bind(1, (lavoro + QStringLiteral("Velmorasti.db")).toStdString());
        st.exec();
    }
    int e = 0;
    zip_t *z = zip_open(QFile::encodeName(lavoro + QStringLiteral("pavimento.zip")).constData(), ZIP_CREATE, &e);
    const auto aggiungi = [z](const QString &percorso, const QString &nome) {
        // Start 0 and length -1 mean the whole file.
        zip_source_t *s = zip_source_file(z, QFile::encodeName(percorso).constData(), 0, -1);
        zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    };
    aggiungi(lavoro + QStringLiteral("Velmorasti.db"), QStringLiteral("Velmorasti.db"));
    const QString allegati = a.azienda() + QStringLiteral("Allegati/");
    // Folder and file names are joined without a slash, giving flat entries such as
    // "00001documento0.pdf"; they stay distinct because the document number never repeats.
    for (const QString &s : QDir(allegati).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &f : QDir(allegati + s).entryList(QDir::Files))
            aggiungi(allegati + s + QLatin1Char('/') + f, s + f);
    // libzip reads and compresses the added files here, so most of the zip work falls in this
    // call.
    zip_close(z);
}

void BM_CopiaSicurezza(benchmark::State &stato)
{
    const Ambiente &a = ambiente();
    double totaleCopia = 0;
    double totalePavimento = 0;
    for (auto _ : stato) {
        QElapsedTimer t;
        t.start();
        pavimento(a);
        const double p = double(t.nsecsElapsed()) / 1e9;
        t.restart();
        const bool riuscita =
            ComandiCopie::CreaCopiaSicurezza(QStringLiteral("Backup azienda"), a.destinazione(), QString(), true, false,
                                             {{QStringLiteral("A"), QStringLiteral("Studio di prova"), true}});
        const double c = double(t.nsecsElapsed()) / 1e9;
        // SkipWithError does not leave the body: this iteration's times are still added, but the
        // check after the loop keeps them from being told as a ratio.
        if (!riuscita)
            stato.SkipWithError("copia di sicurezza non riuscita");
        // In seconds; only the backup enters the benchmark's own reported time.
        stato.SetIterationTime(c);
        totaleCopia += c;
        totalePavimento += p;
    }
    stato.counters["pavimento_s"] = totalePavimento / double(stato.iterations());
    // Sums over the same iterations give the ratio of the means: backups of 5 and 6 s over floors
    // of 4 and 4 s make 11 / 8 = 1.375, within the goal.
    stato.counters["rapporto"] = totaleCopia / totalePavimento;
    if (stato.error_occurred())
        Obiettivi::NonMisurato("copia_sicurezza", "copia di sicurezza non riuscita");
    else
        Obiettivi::Rapporto("copia_sicurezza", totaleCopia / double(stato.iterations()),
                            totalePavimento / double(stato.iterations()), 1.5, "s");
}
// UseManualTime makes the library take the time set in the loop; the fixed count stops it from
// choosing its own number of these long iterations.
BENCHMARK(BM_CopiaSicurezza)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
