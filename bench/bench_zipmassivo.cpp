// What the list of a bulk-download zip costs: LeggiZipMassivo over a zip of
// 1,000 invoices, each with its metadata file (2,000 entries), against libzip
// extracting the same archive and every entry read back and parsed by
// libxml2, in the same run. The goal is a ratio of at most 2: the list unpacks
// the archive once, reads each metadata file and invoice once, and sorts.
// BM_Rapporto
// runs both in turns in the same iterations: counter "rapporto", and the goal
// line "zip_massivo" on the mean times.
#include "common/tqVersioni.h"
#include "einvoice/ZipMassivo.h"
#include "support/Obiettivi.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <chrono>
#include <vector>

namespace {

// Elenco looks for this count written out as text, "FATTURE EMESSE (1000)", so changing it here
// alone makes that check fail.
constexpr int Fatture = 1000;

// Builds the XML of invoice n from n alone, so every run measures the same bytes. The seller is
// fixed, while date, number of rows and customer vary through remainders of n.
QByteArray Fattura(int n)
{
    const QByteArray numero = QByteArray::number(n);
    // The day stays between 1 and 28, so it exists in every month, and rightJustified pads to two
    // digits. For n = 1000, 1000 % 12 = 4 gives month 05 and 1000 % 28 = 20 gives day 21:
    // 2024-05-21.
    const QByteArray data = "2024-" + QByteArray::number(1 + n % 12).rightJustified(2, '0') + "-" +
                            QByteArray::number(1 + n % 28).rightJustified(2, '0');
    QByteArray righe;
    // From 3 rows (n = 1000, remainder 0) to 10 (n = 7, remainder 7), so the invoices differ in
    // size.
    for (int r = 1; r <= 3 + n % 8; ++r)
        righe += "<DettaglioLinee><NumeroLinea>" + QByteArray::number(r) +
                 "</NumeroLinea><Descrizione>Consulenza contabile e fiscale del mese, riga " + QByteArray::number(r) +
                 "</Descrizione><Quantita>1.00</Quantita><PrezzoUnitario>100.00</PrezzoUnitario>"
                 "<PrezzoTotale>100.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\" "
           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">\n"
           "<FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567897"
           "</IdCodice></IdTrasmittente><ProgressivoInvio>" +
           numero +
           "</ProgressivoInvio><FormatoTrasmissione>FPR12</FormatoTrasmissione><CodiceDestinatario>0000000"
           "</CodiceDestinatario></DatiTrasmissione>\n<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT"
           "</IdPaese><IdCodice>01234567897</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Studio Velmorasti "
           "S.r.l.</Denominazione></Anagrafica><RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici></"
           "CedentePrestatore>\n"
           "<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" +
           QByteArray::number(10000000000LL + n % 50) +
           "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Cliente numero " + QByteArray::number(n % 50) +
           " &amp; C. S.n.c.</Denominazione></Anagrafica></DatiAnagrafici></CessionarioCommittente>\n"
           "</FatturaElettronicaHeader>\n<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>"
           "TD01</TipoDocumento><Divisa>EUR</Divisa><Data>" +
           data + "</Data><Numero>" + numero + "</Numero></DatiGeneraliDocumento></DatiGenerali>\n<DatiBeniServizi>" +
           righe +
           "<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>300.00</ImponibileImporto><Imposta>66.00"
           "</Imposta></DatiRiepilogo></DatiBeniServizi></FatturaElettronicaBody>\n</p:FatturaElettronica>\n";
}

// The metadata of invoice n. Its customer code uses the same 10000000000 + n % 50 as Fattura, so
// the two files of a pair agree: n = 57 gives 10000000007 in both. The LL suffix matters because
// the number does not fit in 32 bits.
QByteArray Metadato(int n)
{
    // The value goes into the XML as it is, with no escaping, so callers must pass text free of
    // markup characters such as & and <.
    const auto campo = [](const char *nome, const QByteArray &valore) {
        return "<campo><nome>" + QByteArray(nome) + "</nome><valore>" + valore + "</valore></campo>\n";
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadati>\n" + campo("cedentepiva", "01234567897") +
           campo("cedentedenominazione", "Studio Velmorasti S.r.l.") +
           campo("cessionariopiva", QByteArray::number(10000000000LL + n % 50)) +
           campo("cessionariodenominazione", "Cliente numero " + QByteArray::number(n % 50)) +
           campo("dataregistrazione", "2024-06-01T10:00:00.000+02:00") + "</metadati>\n";
}

// The zip every benchmark reads, with the folder that holds it. The folder is deleted with the
// object, and pronto stays false unless the whole archive was written.
struct Archivio
{
    QTemporaryDir cartella;
    QString zip;
    // Owns the bytes of the entries: libzip does not copy the buffers it is given and reads them
    // only in zip_close, so they must stay alive and unchanged until then.
    std::vector<QByteArray> contenuti;
    bool pronto = false;

    Archivio()
    {
        // On Unix, Qt takes its temporary path from TMPDIR, so temporary files made through it
        // later in this process land under cartella and go away with it. The folder must exist
        // before it is used, hence the mkpath.
        qputenv("TMPDIR", QFile::encodeName(cartella.filePath(QStringLiteral("tmp"))));
        QDir().mkpath(cartella.filePath(QStringLiteral("tmp")));
        zip = cartella.filePath(QStringLiteral("massivo.zip"));
        int errore = 0;
        zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
        if (!z)
            return;
        contenuti.reserve(2 * Fatture);
        for (int n = 1; n <= Fatture; ++n) {
            const QByteArray nome = "IT01234567897_" + QByteArray::number(n).rightJustified(5, '0') + ".xml";
            contenuti.push_back(Fattura(n));
            // The final 0 of zip_source_buffer leaves the memory with contenuti; a nonzero value
            // would have libzip free a block that QByteArray owns. The metadata entry below takes
            // the invoice's full name plus a suffix: IT01234567897_00001.xml goes with
            // IT01234567897_00001.xml_metaDato.xml.
            zip_file_add(z, nome.constData(),
                         zip_source_buffer(z, contenuti.back().constData(), contenuti.back().size(), 0), 0);
            contenuti.push_back(Metadato(n));
            zip_file_add(z, (nome + "_metaDato.xml").constData(),
                         zip_source_buffer(z, contenuti.back().constData(), contenuti.back().size(), 0), 0);
        }
        // The compression and the writing happen here, not in the calls that add entries, so this
        // result decides whether the archive is usable.
        pronto = zip_close(z) == 0;
    }
};

Archivio &archivio()
{
    // Built at the first call and kept until the process ends. The benchmarks test pronto before
    // their loops, so the construction is never in the measured times.
    static Archivio a;
    return a;
}

// The list of the archive; false when it is not the one expected.
bool Elenco()
{
    const QString html = ZipMassivo::LeggiZipMassivo(archivio().zip);
    benchmark::DoNotOptimize(html.size());
    return html.contains(QLatin1String("FATTURE EMESSE (1000)"));
}

// The floor: every entry extracted into a folder by libzip, then every file
// read back and parsed by libxml2.
void EstraiELeggi(const QString &cartella)
{
    // Starts from an empty folder at each call; from the second call on, removing the previous
    // extraction is part of the measured time.
    QDir(cartella).removeRecursively();
    QDir().mkpath(cartella);
    zip_t *z = zip_open(QFile::encodeName(archivio().zip).constData(), ZIP_RDONLY, nullptr);
    const zip_int64_t voci = zip_get_num_entries(z, 0);
    std::vector<char> buffer(65536);
    QStringList file;
    for (zip_int64_t i = 0; i < voci; ++i) {
        // Plain concatenation, so cartella must end with a slash, as the "libzip/" passed by the
        // callers does.
        const QString nome = cartella + QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        // Closed by its destructor at the end of each turn, which flushes the last bytes before
        // the second loop reads the file back.
        QFile uscita(nome);
        if (uscita.open(QIODevice::WriteOnly)) {
            zip_int64_t letti = 0;
            // zip_fread returns 0 at the end of the entry and -1 on error; both end the loop.
            while ((letti = zip_fread(f, buffer.data(), buffer.size())) > 0)
                uscita.write(buffer.data(), letti);
        }
        zip_fclose(f);
        file << nome;
    }
    // Frees the archive without writing anything back, since it was only read.
    zip_discard(z);
    qint64 totale = 0;
    for (const QString &nome : file) {
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray testo = f.readAll();
        totale += testo.size();
        // NONET keeps the parser from fetching anything over the network, which would disturb the
        // times.
        xmlDocPtr documento = xmlReadMemory(testo.constData(), int(testo.size()), nullptr, nullptr, XML_PARSE_NONET);
        if (documento) {
            totale += xmlDocGetRootElement(documento) != nullptr;
            xmlFreeDoc(documento);
        }
    }
    // The total depends on every size read and every root element found, so the compiler cannot
    // drop that work as unused.
    benchmark::DoNotOptimize(totale);
}

void BM_LeggiZipMassivo(benchmark::State &state)
{
    if (!archivio().pronto) {
        state.SkipWithError("archivio non creato");
        return;
    }
    for (auto _ : state)
        if (!Elenco())
            state.SkipWithError("elenco inatteso");
}

void BM_LibzipEstraiELeggi(benchmark::State &state)
{
    if (!archivio().pronto) {
        state.SkipWithError("archivio non creato");
        return;
    }
    const QString cartella = archivio().cartella.filePath(QStringLiteral("libzip/"));
    for (auto _ : state)
        EstraiELeggi(cartella);
}

// Both in the same iteration, alternated, so that the ratio holds under the
// same load of the machine.
void BM_Rapporto(benchmark::State &state)
{
    if (!archivio().pronto) {
        state.SkipWithError("archivio non creato");
        Obiettivi::NonMisurato("zip_massivo", "archivio non creato");
        return;
    }
    const QString cartella = archivio().cartella.filePath(QStringLiteral("libzip/"));
    using Orologio = std::chrono::steady_clock;
    // Sums over all the iterations, in fractional milliseconds; they are divided by the number of
    // iterations only after the loop.
    std::chrono::duration<double, std::milli> elenco{0}, libzip{0};
    for (auto _ : state) {
        const auto a = Orologio::now();
        const bool atteso = Elenco();
        const auto b = Orologio::now();
        EstraiELeggi(cartella);
        const auto c = Orologio::now();
        // Tested after the last clock reading, so it weighs on neither time. SkipWithError does
        // not leave a range-based loop: the remaining iterations still run, and error_occurred()
        // below keeps their times from being judged.
        if (!atteso)
            state.SkipWithError("elenco inatteso");
        elenco += b - a;
        libzip += c - b;
    }
    const double giri = double(state.iterations());
    state.counters["ms_elenco"] = elenco.count() / giri;
    state.counters["ms_libzip"] = libzip.count() / giri;
    // The sums give the same ratio as the means, because the number of iterations cancels out: 900
    // ms against 600 ms over 3 iterations is 1.5, as 300 against 200.
    state.counters["rapporto"] = elenco.count() / libzip.count();
    if (state.error_occurred())
        Obiettivi::NonMisurato("zip_massivo", "elenco inatteso");
    else
        Obiettivi::Rapporto("zip_massivo", elenco.count() / giri, libzip.count() / giri, 2.0, "ms");
}

BENCHMARK(BM_LibzipEstraiELeggi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeggiZipMassivo)->Unit(benchmark::kMillisecond);
// A fixed count of 3 replaces the library's own search for a suitable number of iterations.
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return Obiettivi::Esegui(argc, argv);
}
