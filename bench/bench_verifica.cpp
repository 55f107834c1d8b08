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
#include "common/Percorsi.h"
#include "common/VerificaArchivi.h"
#include "database/mStruttureMDB.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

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
            ins.bind(3, "0" + std::string(10 - std::min<size_t>(10, n.size()), '1') + n);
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
