// Time to build a company database: from nothing (a new company) and again on
// an up-to-date database (what every opening of a company pays).
//
// Goal "struttura_aggiornata" (BM_Rapporto): the pass over an up-to-date
// database, paid at every opening, within 3x of its floor measured in the
// same iterations: the least a check that the database is up to date must
// read, its whole structure read with plain SQLite statements on a new
// connection (the schema table, then the columns, indexes and foreign keys of
// every table). Building from nothing happens once for a company: no goal.
#include "common/Percorsi.h"
#include "database/mStruttureMDB.h"
#include "support/Obiettivi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void ImpostaCartellaDitte(const QTemporaryDir &cartella)
{
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoDitte, cartella.path() + QStringLiteral("/DIT/"));
}

void BM_AziendaDaZero(benchmark::State &state)
{
    QTemporaryDir cartella;
    ImpostaCartellaDitte(cartella);
    int n = 0;
    for (auto _ : state) {
        const QString codice = QStringLiteral("D%1").arg(++n);
        if (!mStruttureMDB::StrutturaAzienda(codice, QStringLiteral("Velmorasti"), true)) {
            state.SkipWithError("database non creato");
            break;
        }
        state.PauseTiming();
        QDir(cartella.path() + QStringLiteral("/DIT/") + codice).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AziendaDaZero)->Unit(benchmark::kMillisecond);

void BM_AziendaAggiornata(benchmark::State &state)
{
    QTemporaryDir cartella;
    ImpostaCartellaDitte(cartella);
    if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("D1"), QStringLiteral("Velmorasti"), true)) {
        state.SkipWithError("database non creato");
        return;
    }
    for (auto _ : state) {
        if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("D1"), QStringLiteral("Velmorasti"), true)) {
            state.SkipWithError("database non aperto");
            break;
        }
    }
}
BENCHMARK(BM_AziendaAggiornata)->Unit(benchmark::kMillisecond);

// The floor: the whole structure of the database read on a new connection;
// the rows read, so that nothing is optimised away.
int64_t LeggiStruttura(const std::string &file)
{
    SQLite::Database db(file, SQLite::OPEN_READONLY);
    int64_t righe = 0;
    std::vector<std::string> tabelle;
    {
        SQLite::Statement st(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
        while (st.executeStep()) {
            ++righe;
            if (st.getColumn(0).getString() == "table")
                tabelle.push_back(st.getColumn(1).getString());
        }
    }
    for (const std::string &t : tabelle)
        for (const char *pragma : {"table_info", "index_list", "foreign_key_list"}) {
            SQLite::Statement st(db, std::string("SELECT * FROM pragma_") + pragma + "(?)");
            st.bind(1, t);
            while (st.executeStep())
                ++righe;
        }
    return righe;
}

// The pass over the up-to-date database and its floor in turns, in the same
// iteration: the ratio holds under the same load of the machine.
void BM_Rapporto(benchmark::State &state)
{
    QTemporaryDir cartella;
    ImpostaCartellaDitte(cartella);
    if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("D1"), QStringLiteral("Velmorasti"), true)) {
        state.SkipWithError("database non creato");
        Obiettivi::NonMisurato("struttura_aggiornata", "database non creato");
        return;
    }
    const std::string file = (cartella.path() + QStringLiteral("/DIT/D1/Velmorasti.db")).toStdString();
    double aggiornata = 0;
    double pavimento = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(LeggiStruttura(file));
        pavimento += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("D1"), QStringLiteral("Velmorasti"), true))
            state.SkipWithError("database non aperto");
        aggiornata += double(t.nsecsElapsed()) / 1e6;
    }
    const double giri = double(state.iterations());
    state.counters["pavimento_ms"] = pavimento / giri;
    state.counters["aggiornata_ms"] = aggiornata / giri;
    state.counters["rapporto"] = aggiornata / pavimento;
    if (state.error_occurred())
        Obiettivi::NonMisurato("struttura_aggiornata", "database non aperto");
    else
        Obiettivi::Rapporto("struttura_aggiornata", aggiornata / giri, pavimento / giri, 3.0, "ms");
}
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
