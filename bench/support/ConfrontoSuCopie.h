#pragma once

// Benchmarks whose work and floor each run on a fresh copy of a prepared
// database: the timed loop of one of them, and the ratio of the two against
// the goal (the copies made outside the timed part).

#include "support/Obiettivi.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace ConfrontoSuCopie {

using Copia = std::function<QString(const QString &)>; // a fresh copy named so, empty when it fails
using Lavoro = std::function<bool(const QString &)>;   // the work on a file, false when it fails

// Times `lavoro` on a fresh copy `nome` at each iteration.
inline void Misura(benchmark::State &state, bool pronto, const Copia &copia, const QString &nome, const Lavoro &lavoro,
                   const char *errore)
{
    if (!pronto) {
        state.SkipWithError("ambiente non creato");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = copia(nome);
        state.ResumeTiming();
        if (file.isEmpty() || !lavoro(file))
            state.SkipWithError(errore);
    }
}

// Runs the work and its floor in turns, each on its own copy, and prints the
// goal line of `obiettivo` (the work within `meta` times the floor).
inline void Rapporto(benchmark::State &state, bool pronto, const Copia &copia, const Lavoro &lavoro,
                     const Lavoro &pavimento, const std::string &obiettivo, double meta)
{
    if (!pronto) {
        state.SkipWithError("ambiente non creato");
        Obiettivi::NonMisurato(obiettivo, "ambiente non creato");
        return;
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> tempoLavoro{0}, tempoPavimento{0};
    for (auto _ : state) {
        const QString a = copia(QStringLiteral("lavoro.db"));
        const QString b = copia(QStringLiteral("pavimento.db"));
        const auto t0 = Orologio::now();
        const bool riuscito = !a.isEmpty() && lavoro(a);
        const auto t1 = Orologio::now();
        const bool floor = !b.isEmpty() && pavimento(b);
        const auto t2 = Orologio::now();
        if (!riuscito || !floor)
            state.SkipWithError("lavoro incompleto");
        tempoLavoro += t1 - t0;
        tempoPavimento += t2 - t1;
    }
    const double giri = double(state.iterations());
    state.counters["ms_lavoro"] = tempoLavoro.count() / giri;
    state.counters["ms_pavimento"] = tempoPavimento.count() / giri;
    state.counters["rapporto"] = tempoLavoro.count() / tempoPavimento.count();
    if (state.error_occurred())
        Obiettivi::NonMisurato(obiettivo, "lavoro incompleto");
    else
        Obiettivi::Rapporto(obiettivo, tempoLavoro.count() / giri, tempoPavimento.count() / giri, meta, "ms");
}

} // namespace ConfrontoSuCopie
