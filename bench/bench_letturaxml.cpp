// What reading an e-invoice costs: the document read from its file
// (LeggiDocumentoXml, which also cuts and normalises it) and three elements
// read from it (LeggiTagXml), over 1,000 invoices of 2 to 200 KB (sizes
// spread evenly on a logarithmic scale, as most invoices are small), against
// libxml2 reading and parsing the same files into a tree in the same run.
// Goal: the readers take at most twice libxml2's time (counter "rapporto" of
// BM_Rapporto, and its goal line "lettura_fatture" on the mean times).
//
// Measured on the development machine (Release, 38 MB of invoices, the
// machine shared and loaded, load average 24-28): the readers 4.6 s, libxml2
// 0.72 s in the same iterations, ratio 6.4, goal not met. The three LeggiTagXml
// alone take 0.19 s over the texts already loaded (a quarter of libxml2's
// time); the rest is the document loading (reading, cutting and cleaning the
// text), which is where the time must be won.
//
// The invoices are written once, in a temporary folder, by the test builder
// (valid against the official schema).
#include "common/Percorsi.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaXml.h"
#include "support/FattureDiProva.h"
#include "support/Obiettivi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <chrono>
#include <cmath>

namespace {

constexpr int Fatture = 1000;
constexpr qint64 Minima = 2 * 1024;
constexpr qint64 Massima = 200 * 1024;

struct Archivio
{
    QTemporaryDir cartella;
    QTemporaryDir temporanea;
    std::vector<QString> file;
    std::vector<QByteArray> nomi; // the same paths for libxml2
    qint64 byte = 0;
    bool pronto = false;

    Archivio()
    {
        tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoTemporaneo, temporanea.path());
        for (int i = 0; i < Fatture; ++i) {
            const double quota = double(i) / double(Fatture - 1);
            const qint64 dimensione = qint64(double(Minima) * std::pow(double(Massima) / double(Minima), quota));
            const QString nome =
                cartella.filePath(QStringLiteral("IT01234567897_%1.xml").arg(i, 5, 36, QLatin1Char('0')));
            if (!FattureDiProva::Scrivi(FattureDiProva::DiDimensione(dimensione, i + 1), nome))
                return;
            file.push_back(nome);
            nomi.push_back(QFile::encodeName(nome));
            byte += QFileInfo(nome).size();
        }
        pronto = true;
    }
};

Archivio &archivio()
{
    static Archivio a;
    return a;
}

// One pass of the program's readers; the characters read, so that nothing is optimised away.
qint64 LetturaVelmorasti()
{
    qint64 letti = 0;
    for (const QString &f : archivio().file) {
        const QString xml = LetturaDocumento::LeggiDocumentoXml(f);
        letti += LetturaXml::LeggiTagXml(xml, QStringLiteral("Numero")).size();
        letti += LetturaXml::LeggiTagXml(xml, QStringLiteral("Data")).size();
        letti += LetturaXml::LeggiTagXml(xml, QStringLiteral("ImportoTotaleDocumento")).size();
    }
    return letti;
}

// One pass of libxml2 over the same files: read and parsed into a tree, no network.
qint64 LetturaLibxml2()
{
    qint64 documenti = 0;
    for (const QByteArray &f : archivio().nomi) {
        xmlDocPtr doc = xmlReadFile(f.constData(), nullptr, XML_PARSE_NONET);
        documenti += doc != nullptr;
        xmlFreeDoc(doc);
    }
    return documenti;
}

void Contatori(benchmark::State &state)
{
    state.counters["fatture"] = double(archivio().file.size());
    state.counters["MB"] = double(archivio().byte) / (1024.0 * 1024.0);
}

void BM_LetturaVelmorasti(benchmark::State &state)
{
    if (!archivio().pronto) {
        state.SkipWithError("fatture non scritte");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(LetturaVelmorasti());
    Contatori(state);
}
BENCHMARK(BM_LetturaVelmorasti)->Unit(benchmark::kMillisecond);

void BM_LetturaLibxml2(benchmark::State &state)
{
    if (!archivio().pronto) {
        state.SkipWithError("fatture non scritte");
        return;
    }
    for (auto _ : state) {
        const qint64 documenti = LetturaLibxml2();
        if (documenti != qint64(archivio().file.size()))
            state.SkipWithError("libxml2 non ha letto ogni fattura");
    }
    Contatori(state);
}
BENCHMARK(BM_LetturaLibxml2)->Unit(benchmark::kMillisecond);

// The two parts apart: the document loading alone, and the three readers
// alone over texts already loaded.
void BM_SoloLeggiDocumento(benchmark::State &state)
{
    for (auto _ : state)
        for (const QString &f : archivio().file)
            benchmark::DoNotOptimize(LetturaDocumento::LeggiDocumentoXml(f).size());
}
BENCHMARK(BM_SoloLeggiDocumento)->Unit(benchmark::kMillisecond);

void BM_SoloLeggiTag(benchmark::State &state)
{
    std::vector<QString> testi;
    for (const QString &f : archivio().file)
        testi.push_back(LetturaDocumento::LeggiDocumentoXml(f));
    for (auto _ : state)
        for (const QString &xml : testi) {
            benchmark::DoNotOptimize(LetturaXml::LeggiTagXml(xml, QStringLiteral("Numero")).size());
            benchmark::DoNotOptimize(LetturaXml::LeggiTagXml(xml, QStringLiteral("Data")).size());
            benchmark::DoNotOptimize(LetturaXml::LeggiTagXml(xml, QStringLiteral("ImportoTotaleDocumento")).size());
        }
}
BENCHMARK(BM_SoloLeggiTag)->Unit(benchmark::kMillisecond);

// Both in the same iteration, alternated, so that the ratio holds under the
// same load of the machine.
void BM_Rapporto(benchmark::State &state)
{
    if (!archivio().pronto) {
        state.SkipWithError("fatture non scritte");
        Obiettivi::NonMisurato("lettura_fatture", "fatture non scritte");
        return;
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> nostri{0}, libxml2{0};
    for (auto _ : state) {
        const auto a = Orologio::now();
        benchmark::DoNotOptimize(LetturaVelmorasti());
        const auto b = Orologio::now();
        benchmark::DoNotOptimize(LetturaLibxml2());
        const auto c = Orologio::now();
        nostri += b - a;
        libxml2 += c - b;
    }
    state.counters["ms_velmorasti"] = nostri.count() / double(state.iterations());
    state.counters["ms_libxml2"] = libxml2.count() / double(state.iterations());
    state.counters["rapporto"] = nostri.count() / libxml2.count();
    Contatori(state);
    Obiettivi::Rapporto("lettura_fatture", nostri.count() / double(state.iterations()),
                        libxml2.count() / double(state.iterations()), 2.0, "ms");
}
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    xmlInitParser();
    const int esito = Obiettivi::Esegui(argc, argv);
    xmlCleanupParser();
    return esito;
}
