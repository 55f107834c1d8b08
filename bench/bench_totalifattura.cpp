// What the totals of a received invoice cost as its summaries grow:
// TotaliFatturaXml over an invoice of 10,000, 20,000 and 40,000 DatiRiepilogo
// blocks (40,000 make about 6 MB), against libxml2 parsing the same document
// into a tree and walking it to add up the same amounts, in the same run. The
// walk of the blocks is linear: the time per block stays the same from one
// size to the next, and the ratio to libxml2 (counter "rapporto" of
// BM_Rapporto, at 40,000 blocks) stays small. Each run also checks that both
// give the same amounts to the cent.
//
// Goals, told at the end on the mean times of the same iterations:
// "totali_crescita" (BM_Crescita), the time per block at 40,000 blocks at
// most 1.5x the time per block at 10,000 (a walk that grows with the square
// of the blocks, as the earlier one did, gives 4x); "totali_libxml2"
// (BM_Rapporto), at most twice libxml2's parse and walk of the same document.
//
// BM_ZipMassivoUnaFattura lists a bulk-download zip holding that one
// invoice (its metadata file beside it), as the outside-file viewer does: the
// list computes the three totals of the invoice.
//
// Measured on the development machine (Release, load average 6): 2.4 us per
// block at 10,000, 20,000 and 40,000 blocks alike (99 ms at 40,000, where the
// earlier walk, which copied the rest of the text after every block, took
// 10 s); libxml2 70 ms; ratio 1.5. The zip of the one invoice is listed in
// 0.4 s.
#include "common/Currency.h"
#include "einvoice/ZipMassivo.h"
#include "einvoice/tqFatturaXML.h"
#include "support/Obiettivi.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>

namespace {

constexpr int Riepiloghi = 40000;

// The amounts of the n-th summary, in cents: varied so that a block read
// twice or skipped changes the sum.
qint64 ImponibileCentesimi(int n)
{
    return 100 + qint64(n % 997) * 131;
}
qint64 ImpostaCentesimi(int n)
{
    return ImponibileCentesimi(n) * 22 / 100;
}

QByteArray Importo(qint64 centesimi)
{
    return QByteArray::number(centesimi / 100) + '.' + QByteArray::number(centesimi % 100).rightJustified(2, '0');
}

// An ordinary invoice with one line and the given number of summaries.
QByteArray Fattura(int riepiloghi)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\" "
                   "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">\n"
                   "<FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>"
                   "01234567897</IdCodice></IdTrasmittente><ProgressivoInvio>00001</ProgressivoInvio>"
                   "<FormatoTrasmissione>FPR12</FormatoTrasmissione><CodiceDestinatario>0000000</CodiceDestinatario>"
                   "</DatiTrasmissione>\n<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese>"
                   "<IdCodice>01234567897</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Studio Velmorasti S.r.l."
                   "</Denominazione></Anagrafica><RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici>"
                   "</CedentePrestatore>\n<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT"
                   "</IdPaese><IdCodice>09876543210</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Rossi &amp; "
                   "C. S.n.c.</Denominazione></Anagrafica></DatiAnagrafici></CessionarioCommittente>\n"
                   "</FatturaElettronicaHeader>\n<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento>"
                   "<TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa><Data>2024-06-01</Data><Numero>1</Numero>"
                   "</DatiGeneraliDocumento></DatiGenerali>\n<DatiBeniServizi><DettaglioLinee><NumeroLinea>1"
                   "</NumeroLinea><Descrizione>Consulenza</Descrizione><PrezzoUnitario>100.00</PrezzoUnitario>"
                   "<PrezzoTotale>100.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>\n";
    x.reserve(x.size() + qsizetype(riepiloghi) * 180 + 256);
    for (int n = 0; n < riepiloghi; ++n)
        x += "<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>" + Importo(ImponibileCentesimi(n)) +
             "</ImponibileImporto><Imposta>" + Importo(ImpostaCentesimi(n)) +
             "</Imposta><EsigibilitaIVA>I</EsigibilitaIVA></DatiRiepilogo>\n";
    x += "</DatiBeniServizi></FatturaElettronicaBody>\n</p:FatturaElettronica>\n";
    return x;
}

struct Documento
{
    QByteArray byte;
    QString testo;
    Currency atteso; // taxable plus tax of every summary
};

const Documento &documento(int riepiloghi)
{
    static std::map<int, Documento> documenti;
    auto it = documenti.find(riepiloghi);
    if (it == documenti.end()) {
        Documento d;
        d.byte = Fattura(riepiloghi);
        d.testo = QString::fromUtf8(d.byte);
        qint64 centesimi = 0;
        for (int n = 0; n < riepiloghi; ++n)
            centesimi += ImponibileCentesimi(n) + ImpostaCentesimi(n);
        d.atteso = Currency::daGrezzo(centesimi * 100);
        it = documenti.emplace(riepiloghi, std::move(d)).first;
    }
    return it->second;
}

bool Nome(const xmlNode *n, const char *nome)
{
    return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(n->name), nome) == 0;
}

// The amount held by the child element of the summary; 0 when missing.
Currency Figlio(const xmlNode *riepilogo, const char *nome)
{
    for (const xmlNode *c = riepilogo->children; c; c = c->next)
        if (Nome(c, nome)) {
            xmlChar *t = xmlNodeGetContent(c);
            const std::optional<Currency> v = Currency::daTestoPunto(QString::fromUtf8(reinterpret_cast<char *>(t)));
            xmlFree(t);
            return v.value_or(Currency());
        }
    return Currency();
}

// Taxable plus tax of every DatiRiepilogo of the tree, walked depth first.
Currency Visita(const xmlNode *n)
{
    Currency totale;
    for (; n; n = n->next) {
        if (Nome(n, "DatiRiepilogo")) {
            totale += Figlio(n, "ImponibileImporto") + Figlio(n, "Imposta");
            continue;
        }
        if (n->children)
            totale += Visita(n->children);
    }
    return totale;
}

// libxml2: the bytes parsed into a tree (no network), then walked.
Currency TotaleLibxml2(const QByteArray &byte)
{
    xmlDocPtr doc = xmlReadMemory(byte.constData(), int(byte.size()), "fattura.xml", nullptr, XML_PARSE_NONET);
    if (!doc)
        return Currency();
    const Currency totale = Visita(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return totale;
}

void Contatori(benchmark::State &state, const Documento &d)
{
    state.counters["riepiloghi"] = double(state.range(0));
    state.counters["MB"] = double(d.byte.size()) / (1024.0 * 1024.0);
    state.counters["us_per_riepilogo"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                            benchmark::Counter::OneK::kIs1000);
}

void BM_TotaliFatturaXml(benchmark::State &state)
{
    const Documento &d = documento(int(state.range(0)));
    for (auto _ : state) {
        const Currency totale = tqFatturaXML::TotaliFatturaXml(d.testo, 0);
        if (totale != d.atteso)
            state.SkipWithError("totale diverso da quello atteso");
        benchmark::DoNotOptimize(totale);
    }
    Contatori(state, d);
}
BENCHMARK(BM_TotaliFatturaXml)
    ->Arg(Riepiloghi / 4)
    ->Arg(Riepiloghi / 2)
    ->Arg(Riepiloghi)
    ->Unit(benchmark::kMillisecond);

void BM_Libxml2AlberoEVisita(benchmark::State &state)
{
    const Documento &d = documento(int(state.range(0)));
    for (auto _ : state) {
        const Currency totale = TotaleLibxml2(d.byte);
        if (totale != d.atteso)
            state.SkipWithError("libxml2: totale diverso da quello atteso");
        benchmark::DoNotOptimize(totale);
    }
    Contatori(state, d);
}
BENCHMARK(BM_Libxml2AlberoEVisita)
    ->Arg(Riepiloghi / 4)
    ->Arg(Riepiloghi / 2)
    ->Arg(Riepiloghi)
    ->Unit(benchmark::kMillisecond);

// Both at 40,000 blocks in the same iteration, alternated, so that the ratio
// holds under the same load of the machine.
void BM_Rapporto(benchmark::State &state)
{
    const Documento &d = documento(int(state.range(0)));
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> nostri{0}, libxml2{0};
    for (auto _ : state) {
        const auto a = Orologio::now();
        const Currency t1 = tqFatturaXML::TotaliFatturaXml(d.testo, 0);
        const auto b = Orologio::now();
        const Currency t2 = TotaleLibxml2(d.byte);
        const auto c = Orologio::now();
        if (t1 != t2)
            state.SkipWithError("i due totali differiscono");
        nostri += b - a;
        libxml2 += c - b;
    }
    state.counters["ms_velmorasti"] = nostri.count() / double(state.iterations());
    state.counters["ms_libxml2"] = libxml2.count() / double(state.iterations());
    state.counters["rapporto"] = nostri.count() / libxml2.count();
    state.counters["riepiloghi"] = double(state.range(0));
    if (state.error_occurred())
        Obiettivi::NonMisurato("totali_libxml2", "i due totali differiscono");
    else
        Obiettivi::Rapporto("totali_libxml2", nostri.count() / double(state.iterations()),
                            libxml2.count() / double(state.iterations()), 2.0, "ms");
}
BENCHMARK(BM_Rapporto)->Arg(Riepiloghi)->Unit(benchmark::kMillisecond);

// The smallest and the largest document in the same iteration, alternated:
// the time per block at the largest against the smallest.
void BM_Crescita(benchmark::State &state)
{
    const Documento &piccolo = documento(Riepiloghi / 4);
    const Documento &grande = documento(Riepiloghi);
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::micro> tempoPiccolo{0}, tempoGrande{0};
    for (auto _ : state) {
        const auto a = Orologio::now();
        const Currency t1 = tqFatturaXML::TotaliFatturaXml(piccolo.testo, 0);
        const auto b = Orologio::now();
        const Currency t2 = tqFatturaXML::TotaliFatturaXml(grande.testo, 0);
        const auto c = Orologio::now();
        if (t1 != piccolo.atteso || t2 != grande.atteso)
            state.SkipWithError("totale diverso da quello atteso");
        tempoPiccolo += b - a;
        tempoGrande += c - b;
    }
    const double perBloccoPiccolo = tempoPiccolo.count() / (double(state.iterations()) * (Riepiloghi / 4));
    const double perBloccoGrande = tempoGrande.count() / (double(state.iterations()) * Riepiloghi);
    state.counters["us_per_riepilogo_10000"] = perBloccoPiccolo;
    state.counters["us_per_riepilogo_40000"] = perBloccoGrande;
    state.counters["rapporto"] = perBloccoGrande / perBloccoPiccolo;
    if (state.error_occurred())
        Obiettivi::NonMisurato("totali_crescita", "totale diverso da quello atteso");
    else
        Obiettivi::Rapporto("totali_crescita", perBloccoGrande, perBloccoPiccolo, 1.5, "us");
}
BENCHMARK(BM_Crescita)->Unit(benchmark::kMillisecond);

// The bulk-download zip of the one large invoice and its metadata file.
struct Archivio
{
    QTemporaryDir cartella;
    QString zip;
    QByteArray fattura;
    QByteArray metadato;
    bool pronto = false;

    Archivio()
    {
        // The list unpacks into the private temporary folder: one of this run.
        qputenv("TMPDIR", QFile::encodeName(cartella.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(cartella.filePath(QStringLiteral("tmp")));
        zip = cartella.filePath(QStringLiteral("massivo.zip"));
        fattura = documento(Riepiloghi).byte;
        metadato = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadati>\n"
                   "<campo><nome>cedentepiva</nome><valore>01234567897</valore></campo>\n"
                   "<campo><nome>cessionariopiva</nome><valore>09876543210</valore></campo>\n"
                   "<campo><nome>dataregistrazione</nome><valore>2024-06-01T10:00:00.000+02:00</valore></campo>\n"
                   "</metadati>\n";
        int errore = 0;
        zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
        if (!z)
            return;
        zip_file_add(z, "IT01234567897_00001.xml", zip_source_buffer(z, fattura.constData(), fattura.size(), 0), 0);
        zip_file_add(z, "IT01234567897_00001.xml_metaDato.xml",
                     zip_source_buffer(z, metadato.constData(), metadato.size(), 0), 0);
        pronto = zip_close(z) == 0;
    }
};

void BM_ZipMassivoUnaFattura(benchmark::State &state)
{
    static Archivio archivio;
    if (!archivio.pronto) {
        state.SkipWithError("archivio non creato");
        return;
    }
    for (auto _ : state) {
        const QString html = ZipMassivo::LeggiZipMassivo(archivio.zip);
        benchmark::DoNotOptimize(html.size());
        if (!html.contains(QLatin1String("(1)")))
            state.SkipWithError("elenco inatteso");
    }
    state.counters["KB_zip"] = double(QFileInfo(archivio.zip).size()) / 1024.0;
}
BENCHMARK(BM_ZipMassivoUnaFattura)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    xmlInitParser();
    const int esito = Obiettivi::Esegui(argc, argv);
    xmlCleanupParser();
    return esito;
}
