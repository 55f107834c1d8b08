// Time to build a company database: from nothing (a new company) and again on
// an up-to-date database (what every opening of a company pays).
#include "common/Percorsi.h"
#include "database/mStruttureMDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
