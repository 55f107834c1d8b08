// What the checks of a database file cost on a company of 100,000 customers:
// the cheap checks that every opening runs, PRAGMA quick_check, and, beside
// them, the daily copy (VACUUM INTO) that quick_check comes with on the day's
// first opening.
//
// Measured on the development machine (SQLite 3.40.1, local disk, file in
// the page cache, 24.5 MB): cheap checks 0.7 ms, quick_check 64-108 ms,
// VACUUM INTO 150-240 ms. quick_check reads every page, so on the shared
// folder it costs the whole file over the network and holds a read lock that
// keeps other users' commits waiting meanwhile: too much for every opening,
// a fraction of the daily copy it goes with.
//
// Goals, told at the end on the mean times of BM_Rapporto, which runs the
// four in turns in the same iterations: "controlli_apertura", the checks of
// every opening at most a twentieth of quick_check run by SQLite alone (the
// file opened, PRAGMA quick_check prepared and stepped through its C
// interface, none of the program's code: they read the header and the
// schema, never the whole file, so their share only falls as the file
// grows); "quick_check", the program's quick_check at most the time of the
// daily copy it goes with. Where the copy follows the opening (the company's databases at
// the program's start), so does quick_check: "prima_apertura_del_giorno"
// (BM_PrimaApertura) holds the day's first opening to the others'.
#include "common/CopiaGiornaliera.h"
#include "common/Percorsi.h"
#include "common/VerificaArchivi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "support/Obiettivi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace {

constexpr int Clienti = 100000;

// One company database, built once for every benchmark.
struct Azienda
{
    QTemporaryDir cartella;
    QString file;
    bool pronta = false;

    Azienda()
    {
        tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoDitte, cartella.path() + QStringLiteral("/DIT/"));
        if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("D1"), QStringLiteral("Velmorasti"), true))
            return;
        file = cartella.path() + QStringLiteral("/DIT/D1/Velmorasti.db");
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Transaction t(db);
        SQLite::Statement ins(
            db, "INSERT INTO Rubrica (Codice, CodGruppo, CodiceFiscale, PartitaIva, RagioneSociale, TitoloCortesia, "
                "Email, StatoEstero, IdPaese, ChiaveRicerca, FEDestinatario, FEPec, FERiferimentoAmministrazione, "
                "FEModalita, AlqRitAcconto) VALUES (?, 'GEN', ?, ?, ?, 'Spett.le', ?, '', 'IT', ?, ?, ?, '', 3, 0)");
        for (int i = 1; i <= Clienti; ++i) {
            const std::string n = std::to_string(i);
            ins.bind(1, i);
            ins.bind(2, "RSSMRA80A01H501" + std::string(1, char('A' + i % 26)));
            std::string partitaIva(11 - std::min<size_t>(10, n.size()), '1');
            partitaIva[0] = '0';
            ins.bind(3, partitaIva + n);
            ins.bind(4, "Studio associato cliente numero " + n + " s.r.l.");
            ins.bind(5, "amministrazione" + n + "@esempio.it");
            ins.bind(6, "STUDIOASSOCIATOCLIENTENUMERO" + n);
            ins.bind(7, "KRRH6B9");
            ins.bind(8, "cliente" + n + "@pec.esempio.it");
            ins.exec();
            ins.reset();
        }
        t.commit();
        pronta = true;
    }
};

Azienda &azienda()
{
    static Azienda a;
    return a;
}

void dimensione(benchmark::State &state)
{
    state.counters["MB"] = double(QFileInfo(azienda().file).size()) / (1024.0 * 1024.0);
}

void BM_ControlliAdOgniApertura(benchmark::State &state)
{
    if (!azienda().pronta) {
        state.SkipWithError("database non creato");
        return;
    }
    for (auto _ : state)
        if (VerificaArchivi::Controlla(azienda().file, false) != VerificaArchivi::Esito::Integro)
            state.SkipWithError("controllo fallito");
    dimensione(state);
}
BENCHMARK(BM_ControlliAdOgniApertura)->Unit(benchmark::kMillisecond);

void BM_QuickCheck(benchmark::State &state)
{
    if (!azienda().pronta) {
        state.SkipWithError("database non creato");
        return;
    }
    for (auto _ : state)
        if (VerificaArchivi::Controlla(azienda().file, true) != VerificaArchivi::Esito::Integro)
            state.SkipWithError("quick_check fallito");
    dimensione(state);
}
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMillisecond);

void BM_CopiaGiornaliera(benchmark::State &state)
{
    if (!azienda().pronta) {
        state.SkipWithError("database non creato");
        return;
    }
    const QString copia = azienda().cartella.path() + QStringLiteral("/copia.db");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copia);
        state.ResumeTiming();
        SQLite::Database db(azienda().file.toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement q(db, "VACUUM INTO ?");
        q.bind(1, copia.toStdString());
        q.exec();
    }
    dimensione(state);
}
BENCHMARK(BM_CopiaGiornaliera)->Unit(benchmark::kMillisecond);

// quick_check by SQLite alone, the floor of the checks of every opening: the
// file opened read and write as the program opens it, the pragma prepared
// and stepped to its first row. True when it says "ok".
bool QuickCheckSqlite(const QString &file)
{
    sqlite3 *db = nullptr;
    bool integro = false;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const auto *testo = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            integro = testo && std::strcmp(testo, "ok") == 0;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return integro;
}

// The four in turns, in the same iteration, so that the ratios hold under the
// same load of the machine. The checks of every opening, far shorter than the
// others, are run ten times in each iteration.
void BM_Rapporto(benchmark::State &state)
{
    if (!azienda().pronta) {
        state.SkipWithError("database non creato");
        Obiettivi::NonMisurato("controlli_apertura", "database non creato");
        Obiettivi::NonMisurato("quick_check", "database non creato");
        return;
    }
    constexpr int Ripetizioni = 10;
    const QString copia = azienda().cartella.path() + QStringLiteral("/copia.db");
    double controlli = 0, quickCheck = 0, quickCheckSqlite = 0, copiaGiornaliera = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < Ripetizioni; ++i)
            if (VerificaArchivi::Controlla(azienda().file, false) != VerificaArchivi::Esito::Integro)
                state.SkipWithError("controllo fallito");
        controlli += double(t.nsecsElapsed()) / 1e6 / Ripetizioni;
        t.restart();
        if (VerificaArchivi::Controlla(azienda().file, true) != VerificaArchivi::Esito::Integro)
            state.SkipWithError("quick_check fallito");
        quickCheck += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        if (!QuickCheckSqlite(azienda().file))
            state.SkipWithError("quick_check di SQLite fallito");
        quickCheckSqlite += double(t.nsecsElapsed()) / 1e6;
        QFile::remove(copia);
        t.restart();
        {
            SQLite::Database db(azienda().file.toStdString(), SQLite::OPEN_READWRITE);
            SQLite::Statement q(db, "VACUUM INTO ?");
            q.bind(1, copia.toStdString());
            q.exec();
        }
        copiaGiornaliera += double(t.nsecsElapsed()) / 1e6;
    }
    const double giri = double(state.iterations());
    state.counters["controlli_ms"] = controlli / giri;
    state.counters["quick_check_ms"] = quickCheck / giri;
    state.counters["quick_check_sqlite_ms"] = quickCheckSqlite / giri;
    state.counters["copia_ms"] = copiaGiornaliera / giri;
    dimensione(state);
    if (state.error_occurred()) {
        Obiettivi::NonMisurato("controlli_apertura", "controllo fallito");
        Obiettivi::NonMisurato("quick_check", "controllo fallito");
        return;
    }
    Obiettivi::Rapporto("controlli_apertura", controlli / giri, quickCheckSqlite / giri, 0.05, "ms");
    Obiettivi::Rapporto("quick_check", quickCheck / giri, copiaGiornaliera / giri, 1.0, "ms");
}
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(5);

// The company's opening as the program's start makes it (the schema
// engine's pass, then the data layer's, with the day's copy deferred), on the
// day's first start (yesterday's copy beside it) and on the others (today's
// copy there). Goal "prima_apertura_del_giorno": the first at most 1.1 times
// the others; the copy and its check follow the opening.
double apertura(bool primaDelGiorno)
{
    namespace tg = tqGestioneTabelle;
    const QString copia = VerificaArchivi::FileCopiaGiornaliera(azienda().file);
    QFile f(copia);
    const QDateTime quando = QFileInfo(azienda().file).lastModified().addDays(primaDelGiorno ? -1 : 0);
    if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(quando, QFileDevice::FileModificationTime))
        return -1;
    f.close();
    QElapsedTimer t;
    t.start();
    {
        const mStruttureMDB::ControlloConLaCopia conLaCopia(tg::CopieGiornaliereRinviate());
        if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("D1"), QStringLiteral("Velmorasti"), true))
            return -1;
    }
    if (!tg::ApriDatabaseCopiaRinviata(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), QStringLiteral("dbAzienda")))
        return -1;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (VerificaArchivi::CopiaGiornalieraDovuta(azienda().file) != primaDelGiorno)
        return -1;
    // Closed before the event loop runs: the day's work is dropped.
    tg::ChiudiDatabase(QStringLiteral("dbAzienda"));
    return ms;
}

void BM_PrimaApertura(benchmark::State &state)
{
    if (!azienda().pronta) {
        state.SkipWithError("database non creato");
        Obiettivi::NonMisurato("prima_apertura_del_giorno", "database non creato");
        return;
    }
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda,
                                azienda().cartella.path() + QStringLiteral("/DIT/D1/"));
    tqGestioneTabelle::RinviaCopieGiornaliere(true);
    QFile::copy(azienda().file, VerificaArchivi::FileCopiaGiornaliera(azienda().file));
    // The first opening stamps the program's version (an older one has its copy before the opening).
    apertura(false);
    double prima = 0, altre = 0;
    for (auto _ : state) {
        const double p = apertura(true), a = apertura(false);
        if (p < 0 || a < 0) {
            state.SkipWithError("apertura non riuscita");
            break;
        }
        prima += p;
        altre += a;
    }
    tqGestioneTabelle::RinviaCopieGiornaliere(false);
    if (state.error_occurred()) {
        Obiettivi::NonMisurato("prima_apertura_del_giorno", "apertura non riuscita");
        return;
    }
    const double giri = double(state.iterations());
    state.counters["prima_ms"] = prima / giri;
    state.counters["altre_ms"] = altre / giri;
    Obiettivi::Rapporto("prima_apertura_del_giorno", prima / giri, altre / giri, 1.1, "ms");
}
BENCHMARK(BM_PrimaApertura)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
