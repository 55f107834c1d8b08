// What making one send package costs: CreaPacchettoInvio over 2,000 ready
// e-invoices (about 6 kB each), against a floor measured in the same run:
// libxml2 parsing each file into a tree (its bytes read once), libzip adding
// the same files to one archive, plus the same journal rows (one package,
// 2,000 details) written by prepared inserts in one transaction. The goal is
// a ratio of at most 2. BM_Rapporto runs both in turns; the state is put back
// between turns, outside the times. The same at 10,000 and 100,000
// e-invoices (each with its floor), and the goal that the time per e-invoice
// at 100,000 stays within 1.3x of the time per e-invoice at 10,000
// ("pacchetto_invio_per_fattura"): 0.185 ms an e-invoice at 10,000, 0.180 ms
// at 100,000 (0.97x) before the package sized its connection's cache, 0.176
// and 0.187 ms (1.06x) after.
//
// Against the floor of libzip and the inserts alone the package stayed at
// 2.5x to 3.2x at every size. The compression is the same work in both:
// the same files, each compressed once by libzip's deflate at its default
// level. What the floor did not do is the package's check of every file
// against the exchange system's rules (which came into the package after
// this floor was written): each file read and parsed into a tree, about 45%
// of the package's time; a seventh of the whole went to reading each 6 kB
// file into a buffer of the largest document's size (32 MB). With each file read into a
// buffer of its own size the package takes 270 ms at 2,000 instead of 310 to
// 410 ms, 2.3x the old floor; the floor now parses each file as the check
// does, and the ratio is 1.08 to 1.16 at every size (three rounds at 2,000
// and 10,000, one at 100,000; Release, load average 9); 0.136 ms an e-invoice
// at 10,000, 0.143 ms at 100,000 (1.05x).
#include "common/Allocatore.h"
#include "common/Connessione.h"
#include "common/IstruzioniPreparate.h"
#include "common/Transazione.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "sdi/ArchivioPacchettiInvio.h"
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace tg = tqGestioneTabelle;

namespace {

constexpr int Fatture = 2000;
constexpr int Piccolo = 10000;
constexpr int Grande = 100000;

QString NomeFile(int n)
{
    return QStringLiteral("IT01234567897_%1.xml").arg(n, 5, 36, QLatin1Char('0')).toUpper().replace(".XML", ".xml");
}

QByteArray Contenuto(int n)
{
    QByteArray righe;
    while (righe.size() < 6000)
        righe += "<DettaglioLinee><NumeroLinea>" + QByteArray::number(righe.size()) +
                 "</NumeroLinea><Descrizione>Consulenza contabile e fiscale del mese, fattura " +
                 QByteArray::number(n) + "</Descrizione><PrezzoTotale>100.00</PrezzoTotale></DettaglioLinee>\n";
    return "<?xml version=\"1.0\"?>\n<FatturaElettronica>" + righe + "</FatturaElettronica>\n";
}

struct Banco
{
    std::unique_ptr<AziendaInMemoria> azienda;
    QString cartella, fatture, verso, staging, floor;
    int numero = 0; // the e-invoices ready
    bool pronto = false;

    explicit Banco(int quante) : numero(quante)
    {
        azienda = std::make_unique<AziendaInMemoria>(QStringLiteral("bench-pacchetti"), QStringLiteral("0001"),
                                                     [](const QString &) {});
        cartella = azienda->dir->path() + QLatin1Char('/');
        fatture = cartella + QStringLiteral("FatturePA/");
        verso = cartella + QStringLiteral("DatiVersoSDI/");
        staging = cartella + QStringLiteral("staging/");
        floor = cartella + QStringLiteral("floor/");
        for (const QString &c : {fatture, verso, staging, floor})
            QDir().mkpath(c);
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        tg::Transazione t(c);
        for (int k = 1; k <= 50; ++k)
            c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, PartitaIva, CodiceFiscale) "
                                     "VALUES (?, ?, ?, ?)"),
                      {k, QStringLiteral("Cliente %1 Srl").arg(k), QStringLiteral("1234567890%1").arg(k % 10),
                       QStringLiteral("1234567890%1").arg(k % 10)});
        for (int n = 1; n <= numero; ++n) {
            c->Esegui(QStringLiteral("INSERT INTO FattureElettroniche (NomeFile, IpaDestinatario, NuovaPA, "
                                     "DaInviare, Zippato, NumeroDocumento, DataDocumento, CodRubrica) "
                                     "VALUES (?, 'ABC1234', 0, 1, 0, ?, '2024-03-15', ?)"),
                      {NomeFile(n), n, 1 + n % 50});
            QFile f(fatture + NomeFile(n));
            if (!f.open(QIODevice::WriteOnly))
                return;
            f.write(Contenuto(n));
        }
        t.commit();
        pronto = true;
    }

    ArchivioPacchettiInvio archivio() const
    {
        return ArchivioPacchettiInvio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                                      {fatture, verso, staging});
    }

    // The e-invoices ready again, no package.
    void Azzera() const
    {
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        tg::Transazione t(c);
        c->Esegui(QStringLiteral("DELETE FROM DiarioFlussiSDIDettagli"));
        c->Esegui(QStringLiteral("DELETE FROM DiarioFlussiSDI"));
        c->Esegui(QStringLiteral("UPDATE FattureElettroniche SET Zippato = 0, NomeFileZip = ''"));
        t.commit();
        for (const QString &d : {verso, floor})
            for (const QString &f : QDir(d).entryList(QDir::Files))
                QFile::remove(d + f);
    }

    bool Pacchetto() const
    {
        QString nome = QStringLiteral("IT01234567897_00BEN.ZIP");
        archivio().CreaPacchettoInvio(nome, false, QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        return QFile::exists(verso + nome);
    }

    // The floor: libxml2, libzip and prepared inserts alone. Each file's
    // bytes are read and parsed into a tree, with the options the program
    // parses an outside document with, as the package's check of each file
    // reads and parses it; then the archive and the journal.
    void Pavimento() const
    {
        for (int n = 1; n <= numero; ++n) {
            QFile f(fatture + NomeFile(n));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray testo = f.readAll();
            xmlFreeDoc(xmlReadMemory(testo.constData(), int(testo.size()), "documento.xml", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOWARNING));
        }
        zip_t *z = zip_open(QFile::encodeName(floor + QStringLiteral("P.ZIP")).constData(), ZIP_CREATE, nullptr);
        for (int n = 1; n <= numero; ++n)
            zip_file_add(z, NomeFile(n).toUtf8().constData(),
                         zip_source_file(z, QFile::encodeName(fatture + NomeFile(n)).constData(), 0, -1), 0);
        zip_close(z);
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        tg::Transazione t(c);
        tg::Scrittura diario(*c, QStringLiteral("INSERT INTO DiarioFlussiSDI (NomeFileZip, DataOra, TipoFlusso, "
                                                "ZipDaInviare, Inviato, FlagTest, Info) "
                                                "VALUES (?, '2024-05-20 10:00:00', 1, 1, 0, 0, ?)"));
        diario << QStringLiteral("P.ZIP") << QString(numero * 90, QLatin1Char('x'));
        diario.Esegui();
        const qint64 id = diario.UltimoId();
        tg::Scrittura dettaglio(*c,
                                QStringLiteral("INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, DataOraXml, "
                                               "NomeFileXml, XMLDataFattura, XMLNumeroFattura, XMLNominativo, "
                                               "XMLPartitaIva, XMLCodiceFiscale) VALUES (?, '2024-05-20 10:00:00', "
                                               "?, '2024-03-15', ?, ?, ?, ?)"));
        for (int n = 1; n <= numero; ++n) {
            dettaglio << id << NomeFile(n) << QString::number(n) << QStringLiteral("Cliente Srl")
                      << QStringLiteral("12345678901") << QStringLiteral("12345678901");
            dettaglio.Esegui();
        }
        t.commit();
    }
};

// The company of the size asked for: one at a time is open, the other one's
// folder removed.
std::unique_ptr<Banco> &bancoAperto()
{
    static std::unique_ptr<Banco> b;
    return b;
}

Banco &banco(int n)
{
    std::unique_ptr<Banco> &b = bancoAperto();
    if (!b || b->numero != n) {
        if (b)
            tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
        b.reset();
        b = std::make_unique<Banco>(n);
    }
    return *b;
}

// The time per e-invoice of each size, for the goal on growth.
std::map<int, double> &perFattura()
{
    static std::map<int, double> m;
    return m;
}

void BM_Rapporto(benchmark::State &state)
{
    const int n = int(state.range(0));
    const std::string obiettivo =
        n == Fatture ? std::string("pacchetto_invio") : "pacchetto_invio_" + std::to_string(n / 1000) + "k";
    if (!banco(n).pronto) {
        state.SkipWithError("azienda non creata");
        Obiettivi::NonMisurato(obiettivo, "azienda non creata");
        return;
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> pacchetto{0}, pavimento{0};
    for (auto _ : state) {
        banco(n).Azzera();
        const auto a = Orologio::now();
        const bool fatto = banco(n).Pacchetto();
        const auto b = Orologio::now();
        banco(n).Azzera();
        const auto c = Orologio::now();
        banco(n).Pavimento();
        const auto d = Orologio::now();
        if (!fatto)
            state.SkipWithError("pacchetto non creato");
        pacchetto += b - a;
        pavimento += d - c;
    }
    const double giri = double(state.iterations());
    state.counters["ms_pacchetto"] = pacchetto.count() / giri;
    state.counters["ms_pavimento"] = pavimento.count() / giri;
    state.counters["rapporto"] = pacchetto.count() / pavimento.count();
    if (state.error_occurred()) {
        Obiettivi::NonMisurato(obiettivo, "pacchetto non creato");
        return;
    }
    Obiettivi::Rapporto(obiettivo, pacchetto.count() / giri, pavimento.count() / giri, 2.0, "ms");
    perFattura()[n] = pacchetto.count() / giri / n;
    if (n == Grande && perFattura().count(Piccolo))
        Obiettivi::Rapporto("pacchetto_invio_per_fattura", perFattura()[Grande], perFattura()[Piccolo], 1.3,
                            "ms per e-invoice");
}

} // namespace

BENCHMARK(BM_Rapporto)->Arg(Fatture)->Arg(Piccolo)->Arg(Grande)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // The program's own allocator settings (a compressor per file).
    Allocatore::Imposta();
    return Obiettivi::Esegui(argc, argv);
}
