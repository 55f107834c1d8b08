#pragma once

// The goals of a benchmark, told once at the end of its run: one line each,
// with the figure, the floor measured in the same run, their ratio, the goal
// and "met" or "missed". A benchmark records its figures while it runs
// (the last record of a name wins) and its main calls Stampa after the run.
//
//   goal <name>: figure 12.40 ms, floor 5.10 ms, ratio 2.43, goal <= 3.00: met
//
// A goal with no floor (an absolute limit, say a keystroke under 16 ms) takes
// the limit as its floor: the ratio is then the share of the limit used.
// A goal whose benchmark failed (skipped with an error) is told as not
// measured, and missed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace Obiettivi {

enum class Verso {
    AlPiu, // the ratio must not exceed the goal (times, costs)
    AlMeno // the ratio must reach the goal (rates, throughput)
};

struct Obiettivo
{
    double cifra = 0;
    double pavimento = 0;
    double meta = 0;
    Verso verso = Verso::AlPiu;
    std::string unita;
    bool assoluto = false;
    std::string errore; // not measured: why
};

inline std::map<std::string, Obiettivo> &registro()
{
    static std::map<std::string, Obiettivo> r;
    return r;
}

// A goal on the ratio figure / floor.
inline void Rapporto(const std::string &nome, double cifra, double pavimento, double meta, const std::string &unita,
                     Verso verso = Verso::AlPiu)
{
    registro()[nome] = {cifra, pavimento, meta, verso, unita, false, {}};
}

// A goal on the figure itself: at most (or at least) limite.
inline void Limite(const std::string &nome, double cifra, double limite, const std::string &unita,
                   Verso verso = Verso::AlPiu)
{
    registro()[nome] = {cifra, limite, 1.0, verso, unita, true, {}};
}

// A goal that could not be measured in this run (its benchmark failed).
inline void NonMisurato(const std::string &nome, const std::string &motivo)
{
    Obiettivo o;
    o.errore = motivo.empty() ? std::string("benchmark failed") : motivo;
    registro()[nome] = o;
}

inline bool Raggiunto(const Obiettivo &o)
{
    if (!o.errore.empty() || o.pavimento <= 0)
        return false;
    const double r = o.cifra / o.pavimento;
    return o.verso == Verso::AlPiu ? r <= o.meta : r >= o.meta;
}

// One line per goal recorded, in the order of their names.
inline void Stampa()
{
    for (const auto &[nome, o] : registro()) {
        const double rapporto = o.pavimento > 0 ? o.cifra / o.pavimento : 0;
        const char *segno = o.verso == Verso::AlPiu ? "<=" : ">=";
        const char *esito = Raggiunto(o) ? "met" : "missed";
        if (!o.errore.empty())
            std::printf("goal %s: not measured (%s): %s\n", nome.c_str(), o.errore.c_str(), esito);
        else if (o.assoluto)
            std::printf("goal %s: figure %.3f %s, floor (limit) %.3f %s, ratio %.2f, goal %s %.3f %s: %s\n",
                        nome.c_str(), o.cifra, o.unita.c_str(), o.pavimento, o.unita.c_str(), rapporto, segno,
                        o.pavimento, o.unita.c_str(), esito);
        else
            std::printf("goal %s: figure %.3f %s, floor %.3f %s, ratio %.2f, goal %s %.2f: %s\n", nome.c_str(), o.cifra,
                        o.unita.c_str(), o.pavimento, o.unita.c_str(), rapporto, segno, o.meta, esito);
    }
    std::fflush(stdout);
}

// The run of a benchmark's main: its arguments, every benchmark, then the
// goals told. Non-zero for an argument the library does not know.
inline int Esegui(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Stampa();
    benchmark::Shutdown();
    return 0;
}

} // namespace Obiettivi
