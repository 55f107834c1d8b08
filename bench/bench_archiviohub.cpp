// The hub's monthly move: one month of 10,000 journal rows (5,000 files sent
// on to clients, 50 supplies from SdI with 100 files each), every row naming
// one file of the working share, moved into the month's archive. Floor: the
// same rows inserted through prepared statements in one transaction into an
// archive database of the same tables, and the same files moved by rename.
//
// Goal: the move takes at most twice the floor.
#include "common/Allocatore.h"
#include "common/Connessione.h"
#include "common/Impostazioni.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "sdihub/ArchivioMensileHub.h"
#include "sdihub/HubSdi.h"
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace tg = tqGestioneTabelle;
namespace am = ArchivioMensileHub;

namespace {

// Together with the two counts below this sizes the whole run: 5,000 web rows, 50 supply rows and
// 50 * 100 = 5,000 detail rows, with one file for each web row and each detail row, 10,000 files
// in all.
constexpr int RigheWeb = 5000;
constexpr int Forniture = 50;
// Forniture times this equals RigheWeb, so the zip numbers computed for the details, f * 100 + d,
// run from 0 to 4999 and each names the zip of exactly one web row. Changing one count alone
// breaks that match.
constexpr int DettagliPerFornitura = 100;

// The first number repeats every 20 supplies and the second keeps the names distinct: supply 25
// gives 10 + 5, so "2020015" and then "025". Read as days of the year, 010 to 029 all fall in
// January 2020, the month BM_CopiaMese picks.
QString NomeFornitura(int f)
{
    return QStringLiteral("FO.01234567890.2020%1.1000.%2.zip")
        .arg(10 + f % 20, 3, 10, QLatin1Char('0'))
        .arg(f, 3, 10, QLatin1Char('0'));
}

QString NomeZip(int r)
{
    return QStringLiteral("IT01234567890_FO_%1.zip").arg(r, 6, 10, QLatin1Char('0'));
}

// Supply and detail are padded to three digits each, so the pair stays distinct while both are
// below 1000: supply 7, detail 42 gives "007042".
QString NomeFile(int f, int d)
{
    return QStringLiteral("IT09876543217_%1%2.xml").arg(f, 3, 10, QLatin1Char('0')).arg(d, 3, 10, QLatin1Char('0'));
}

// Writes a 4096-byte file, replacing one of the same name. A folder that does not exist makes the
// open fail and the result false, so the folders must be made first.
bool Scrivi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, 'x')) == 4096;
}

// Holds the company, the hub's connection and the folders shared by the rounds. The constructor
// prepares them once; Semina then fills them before each timed part.
struct Banco
{
    std::unique_ptr<AziendaInMemoria> azienda;
    // Each path ends with a slash, because file and folder names are appended to it directly.
    QString radice, locale, scambio;
    // Becomes true only at the constructor's last step; the early return on a database that does
    // not open leaves it false, and BM_CopiaMese then reports the goal as not measured.
    bool pronto = false;

    Banco()
    {
        azienda = std::make_unique<AziendaInMemoria>(QStringLiteral("bench-archiviohub"), QStringLiteral("0001"),
                                                     [](const QString &) {});
        radice = azienda->dir->path() + QLatin1Char('/');
        ::Impostazioni::ReindirizzaInCartella(radice + QStringLiteral("impostazioni"));
        mStruttureMDB::StrutturaGestioneSDI(QStringLiteral("0001"));
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("GestioneSDI"), mDittaInLinea::ConnessioneHub))
            return;
        locale = radice + QStringLiteral("SdiLocale/");
        scambio = radice + QStringLiteral("Scambio/");
        for (const QString &s : am::SottoCartelle())
            QDir().mkpath(locale + s);
        QDir().mkpath(scambio + QStringLiteral("Tespola/ArchivioSdI"));
        // The hub's settings get the same two roots the bench uses, both under the company's own
        // folder. std::rename in the floor cannot cross file systems, so working files and archive
        // must stay on the same one.
        HubSdi::ScriviImpostazioni({.nodo = QStringLiteral("01234567890"),
                                    .radiceSdiLocale = locale,
                                    .radiceScambio = scambio,
                                    .serverWeb = {},
                                    .hostSdiLocale = {},
                                    .hostScambio = {},
                                    .cartellaDeleghe = {},
                                    .cartellaInvioManuale = {},
                                    .nomeTrasferimento = {}});
        pronto = true;
    }

    // The month in the working data: its rows and files.
    bool Semina() const
    {
        // Runs twice a round, once for the move and once for the floor, since each takes the files
        // away. One transaction covers all the rows, sparing a commit for each insert.
        auto hub = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub);
        hub->IniziaTransazione();
        for (int r = 0; r < RigheWeb; ++r) {
            hub->Esegui(QStringLiteral("INSERT INTO DiarioFlussiWeb (TipoFlussoCliente, NomeFileClienteWeb, "
                                       "NomeFileSDIWeb, IdentificativoFiscaleClienteWeb, InviatoACliente) "
                                       "VALUES (1, ?, ?, '01234567890', 1)"),
                        {NomeZip(r), NomeFornitura(r % Forniture)});
            if (!Scrivi(locale + QStringLiteral("StoricoDatiVersoClienti/") + NomeZip(r)))
                return false;
        }
        for (int f = 0; f < Forniture; ++f) {
            hub->Esegui(QStringLiteral("INSERT INTO DiarioFlussiGestioneSDI (TipoFlussoSDI, NomeFileSDI, "
                                       "TrattatoVersoCliente) VALUES (2, ?, 1)"),
                        {NomeFornitura(f)});
            // Read once, before the details go in: every later insert on this connection changes
            // last_insert_rowid(), and all 100 details must carry their supply's ID.
            const QVariant id = hub->Valore(QStringLiteral("SELECT last_insert_rowid()"));
            for (int d = 0; d < DettagliPerFornitura; ++d) {
                hub->Esegui(QStringLiteral("INSERT INTO DiarioFlussiGestioneSDIDettagli (IDDiarioFlussiGestioneSDI, "
                                           "NomeFileCliente, NomeFileOriginaleSDI, IdentificativoFiscaleCliente) "
                                           "VALUES (?, ?, ?, '01234567890')"),
                            {id, NomeZip(f * DettagliPerFornitura + d), NomeFile(f, d)});
                if (!Scrivi(locale + QStringLiteral("FileFOXml/") + NomeFile(f, d)))
                    return false;
            }
        }
        hub->ConfermaTransazione();
        return true;
    }
};

Banco &banco()
{
    // Built at the first call, so after main has set the allocator, and kept until the program
    // ends.
    static Banco b;
    return b;
}

// The floor: the same rows by prepared inserts in one transaction, the same files renamed.
bool Pavimento(const Banco &b, const QString &cartella)
{
    // The archive's folders and tables must already exist: the caller runs CreaStruttura on this
    // folder first. Opening the database counts in the floor's time.
    auto db = tg::Connessione::Apri(cartella + QStringLiteral("GestioneSDI.db"), false);
    db->IniziaTransazione();
    for (int r = 0; r < RigheWeb; ++r) {
        db->Esegui(
            QStringLiteral("INSERT INTO DiarioFlussiWeb (TipoFlussoCliente, NomeFileClienteWeb, NomeFileSDIWeb, "
                           "IdentificativoFiscaleClienteWeb, InviatoACliente) VALUES (1, ?, ?, '01234567890', 1)"),
            {NomeZip(r), NomeFornitura(r % Forniture)});
        const QString nome = QStringLiteral("StoricoDatiVersoClienti/") + NomeZip(r);
        // std::rename returns zero on success, so any other value ends the floor as failed.
        if (std::rename(QFile::encodeName(b.locale + nome).constData(), QFile::encodeName(cartella + nome).constData()))
            return false;
    }
    for (int f = 0; f < Forniture; ++f) {
        db->Esegui(
            QStringLiteral("INSERT INTO DiarioFlussiGestioneSDI (TipoFlussoSDI, NomeFileSDI, TrattatoVersoCliente) "
                           "VALUES (2, ?, 1)"),
            {NomeFornitura(f)});
        const QVariant id = db->Valore(QStringLiteral("SELECT last_insert_rowid()"));
        for (int d = 0; d < DettagliPerFornitura; ++d) {
            db->Esegui(QStringLiteral("INSERT INTO DiarioFlussiGestioneSDIDettagli (IDDiarioFlussiGestioneSDI, "
                                      "NomeFileCliente, NomeFileOriginaleSDI, IdentificativoFiscaleCliente) "
                                      "VALUES (?, ?, ?, '01234567890')"),
                       {id, NomeZip(f * DettagliPerFornitura + d), NomeFile(f, d)});
            const QString nome = QStringLiteral("FileFOXml/") + NomeFile(f, d);
            if (std::rename(QFile::encodeName(b.locale + nome).constData(),
                            QFile::encodeName(cartella + nome).constData()))
                return false;
        }
    }
    db->ConfermaTransazione();
    // The working rows are deleted only after the archive's commit. This is timed as part of the
    // floor, and it also clears these two tables for the next round's Semina.
    auto hub = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub);
    hub->Esegui(QStringLiteral("DELETE FROM DiarioFlussiWeb"));
    hub->Esegui(QStringLiteral("DELETE FROM DiarioFlussiGestioneSDI"));
    return true;
}

void BM_CopiaMese(benchmark::State &state)
{
    Banco &b = banco();
    if (!b.pronto) {
        state.SkipWithError("hub non preparato");
        Obiettivi::NonMisurato("copia_mese_hub", "hub non preparato");
        return;
    }
    const am::VoceMese mese = am::ElencoMesi(QDate(2020, 3, 10), am::VoceZeroCopia).at(13); // January 2020
    // Own totals, kept apart because the library's timer covers only the move; the floor runs
    // while that timer is paused.
    std::chrono::duration<double, std::milli> corsa{0}, pavimento{0};
    int giro = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString cartella = HubSdi::ArchivioSdI() + QStringLiteral("giro%1/2020-01/").arg(giro);
        // The number advances here, after both names have used it, so a round's two folders share
        // it and no round meets files left by an earlier one.
        const QString cartellaPavimento = HubSdi::ArchivioSdI() + QStringLiteral("pavimento%1/2020-01/").arg(giro++);
        am::CreaStruttura(cartella);
        am::CreaStruttura(cartellaPavimento);
        if (!b.Semina()) {
            state.SkipWithError("file non preparati");
            break;
        }
        state.ResumeTiming();
        auto inizio = std::chrono::steady_clock::now();
        const am::EsitoCopia e = am::CopiaMese(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub), mese, cartella);
        corsa += std::chrono::steady_clock::now() - inizio;
        state.PauseTiming();
        // Expects 5,000 web rows and 5,000 + 50 * 100 = 10,000 files, so a move that skipped some
        // of its work is not timed as a fast one.
        if (e.righeWeb != RigheWeb || e.fileSpostati != RigheWeb + Forniture * DettagliPerFornitura) {
            state.SkipWithError("righe o file non spostati");
            break;
        }
        // The move has emptied the working folders, so the floor gets the same names and sizes
        // written afresh, outside both measured times.
        if (!b.Semina()) {
            state.SkipWithError("file non preparati");
            break;
        }
        inizio = std::chrono::steady_clock::now();
        const bool ok = Pavimento(b, cartellaPavimento);
        pavimento += std::chrono::steady_clock::now() - inizio;
        if (!ok) {
            state.SkipWithError("pavimento non riuscito");
            break;
        }
        // The timer has to be running again when the loop asks for the next round, which starts by
        // pausing it.
        state.ResumeTiming();
    }
    const double giri = double(state.iterations());
    // Every break above comes after SkipWithError and ends here, so the goal is still recorded, as
    // not measured; the test on the rounds also guards the divisions below.
    if (state.error_occurred() || giri <= 0) {
        Obiettivi::NonMisurato("copia_mese_hub", "corsa non riuscita");
        return;
    }
    state.counters["ms_corsa"] = corsa.count() / giri;
    state.counters["ms_pavimento"] = pavimento.count() / giri;
    state.counters["rapporto"] = corsa.count() / pavimento.count();
    // Compares the mean milliseconds of a round with a limit of 2.0: a floor of 300 ms allows the
    // move 600 ms.
    Obiettivi::Rapporto("copia_mese_hub", corsa.count() / giri, pavimento.count() / giri, 2.0, "ms");
}

} // namespace

// The rounds are fixed at two because each is costly to prepare: two seedings write 20,000 files,
// about 82 MB.
BENCHMARK(BM_CopiaMese)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    Allocatore::Imposta();
    return Obiettivi::Esegui(argc, argv);
}
