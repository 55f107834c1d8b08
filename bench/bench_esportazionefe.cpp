// What the export of e-invoice files costs: EsportazioneFE::Righe and
// Esporta over 2,000 issued invoices of the journal (~6 kB each, every one
// checked against the register's rejections and integration documents),
// against libzip alone adding the same files to one archive, in the same
// run. The goal is a ratio of at most 1.5. BM_Rapporto runs both in turns in
// the same iterations: counter "rapporto", and the goal line
// "esportazione_fe" on the mean times.
#include "common/Allocatore.h"
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"

#include "common/Connessione.h"
#include "sdi/EsportazioneFE.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>

namespace {

constexpr int Fatture = 2000;
const QString Db = QStringLiteral("dbDolvenstra");

QString Nome(int n)
{
    return QStringLiteral("IT01234567897_%1.xml").arg(n, 5, 36, QLatin1Char('0')).toUpper();
}

QByteArray Fattura(int n)
{
    QByteArray righe;
    for (int r = 1; r <= 30; ++r)
        righe += "<DettaglioLinee><NumeroLinea>" + QByteArray::number(r) +
                 "</NumeroLinea><Descrizione>Consulenza contabile e fiscale del mese, riga " + QByteArray::number(r) +
                 " della fattura " + QByteArray::number(n) +
                 "</Descrizione><Quantita>1.00</Quantita><PrezzoUnitario>100.00</PrezzoUnitario>"
                 "<PrezzoTotale>100.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\">\n<Numero>" +
           QByteArray::number(n) + "</Numero>\n" + righe + "</p:FatturaElettronica>\n";
}

struct Ambiente
{
    std::unique_ptr<AziendaInMemoria> azienda;
    QString cartella; // the issued e-invoice folder
    QString uscita;
    bool pronto = false;

    Ambiente()
    {
        try {
            azienda = std::make_unique<AziendaInMemoria>(
                QStringLiteral("bench_esportazionefe"), QStringLiteral("0001"), [](const QString &file) {
                    auto c = tqGestioneTabelle::Connessione::Apri(file);
                    c->IniziaTransazione();
                    c->Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDI (ID, NomeFileZip, TipoFlusso, ZipDaInviare, "
                                             "Inviato, FlagTest, Info) VALUES (1, 'IT01234567897_00001.zip', 1, 1, "
                                             "1, 0, '')"));
                    for (int n = 1; n <= Fatture; ++n) {
                        const QDate data = QDate(2024, 1, 1).addDays(n % 360);
                        c->Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, NomeFileXml, "
                                                 "XMLDataFattura, XMLNumeroFattura) VALUES (1, ?, ?, ?)"),
                                  {Nome(n), data, QString::number(n)});
                        // No register row: each file is still looked up for a rejection and
                        // an integration document, as a real export does.
                    }
                    c->ConfermaTransazione();
                });
        } catch (const std::exception &) {
            return;
        }
        cartella = azienda->dir->path() + QStringLiteral("/FatturePA/");
        uscita = azienda->dir->path() + QStringLiteral("/uscita/");
        QDir().mkpath(cartella);
        QDir().mkpath(uscita);
        for (int n = 1; n <= Fatture; ++n) {
            QFile f(cartella + Nome(n));
            if (!f.open(QIODevice::WriteOnly) || f.write(Fattura(n)) <= 0)
                return;
        }
        pronto = true;
    }
};

Ambiente &ambiente()
{
    static Ambiente a;
    return a;
}

bool Esporta()
{
    const QString zip = ambiente().uscita + QStringLiteral("esportazione.zip");
    const auto righe =
        EsportazioneFE::Righe(Db, EsportazioneFE::Flusso::Emesse, QDate(2024, 1, 1), QDate(2024, 12, 31));
    const auto esito = EsportazioneFE::Esporta(Db, EsportazioneFE::Flusso::Emesse, ambiente().cartella, zip, righe,
                                               [](const QString &) { return true; });
    QFile::remove(zip);
    return esito.fatture == Fatture;
}

// The floor: libzip adding the same files to one archive.
bool Libzip()
{
    const QByteArray zip = QFile::encodeName(ambiente().uscita + QStringLiteral("libzip.zip"));
    int errore = 0;
    zip_t *z = zip_open(zip.constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!z)
        return false;
    for (int n = 1; n <= Fatture; ++n) {
        const QString nome = Nome(n);
        zip_source_t *s = zip_source_file(z, QFile::encodeName(ambiente().cartella + nome).constData(), 0, -1);
        if (!s || zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            zip_discard(z);
            return false;
        }
    }
    const bool chiuso = zip_close(z) == 0;
    QFile::remove(QString::fromLocal8Bit(zip));
    return chiuso;
}

void BM_Esportazione(benchmark::State &state)
{
    if (!ambiente().pronto) {
        state.SkipWithError("ambiente non creato");
        return;
    }
    for (auto _ : state)
        if (!Esporta())
            state.SkipWithError("esportazione incompleta");
}

void BM_Libzip(benchmark::State &state)
{
    if (!ambiente().pronto) {
        state.SkipWithError("ambiente non creato");
        return;
    }
    for (auto _ : state)
        if (!Libzip())
            state.SkipWithError("libzip");
}

void BM_Rapporto(benchmark::State &state)
{
    if (!ambiente().pronto) {
        state.SkipWithError("ambiente non creato");
        Obiettivi::NonMisurato("esportazione_fe", "ambiente non creato");
        return;
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> esportazione{0}, libzip{0};
    for (auto _ : state) {
        const auto a = Orologio::now();
        const bool riuscita = Esporta();
        const auto b = Orologio::now();
        const bool floor = Libzip();
        const auto c = Orologio::now();
        if (!riuscita || !floor)
            state.SkipWithError("esportazione incompleta");
        esportazione += b - a;
        libzip += c - b;
    }
    const double giri = double(state.iterations());
    state.counters["ms_esportazione"] = esportazione.count() / giri;
    state.counters["ms_libzip"] = libzip.count() / giri;
    state.counters["rapporto"] = esportazione.count() / libzip.count();
    if (state.error_occurred())
        Obiettivi::NonMisurato("esportazione_fe", "esportazione incompleta");
    else
        Obiettivi::Rapporto("esportazione_fe", esportazione.count() / giri, libzip.count() / giri, 1.5, "ms");
}

BENCHMARK(BM_Libzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Esportazione)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // zlib takes a new deflate state (some 270 kB, zeroed) for every entry:
    // with glibc's default thresholds, once the heap holds the export's rows
    // that state sits at the top of the heap and is given back to the system
    // and taken again for each file (page faults and zeroing, up to 7 times
    // the floor). Both sides run under the program's own settings.
    Allocatore::Imposta();
    return Obiettivi::Esegui(argc, argv);
}
