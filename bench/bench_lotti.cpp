// The batch runs of invoices and of pro-formas for a company of 10,000
// customers with 3 charges each waiting in the queue (two services with
// their VAT codes and accounts, one without a code, and another charge; a
// contribution subject to the withholding, the withholding, one customer in
// nine private), through the window-free engine (MotoreLotti::Esegui, the
// question answered Yes): the count before the transaction, the charges
// read again inside it, the check of the numbers, per customer its data,
// the header written twice, the VAT rows, the charges' codes, rates and
// links, the commit (and, for invoices, the pro-formas closed again).
// The floor: the same headers, VAT rows and charge updates, as the run
// wrote them, by plain prepared SQLiteCpp inserts and updates in one
// transaction, in the same run on the same file. Between the sides the
// queue is set free again and the documents deleted, outside the time. The
// company lives on a RAM disk when there is one (/dev/shm). Goal: each run
// within 3x of its floor (goal lines "lotto_fatture", "lotto_proforma", on
// the best times).
//
// Measured on this machine (8 cores shared with builds and other benchmarks):
//   invoices 414 ms against 239 ms (1.73x), pro-formas 332 ms against 229 ms
//   (1.45x): met. The run reads the queue once inside the transaction
//   (ordered by customer), looks each VAT code's rate up once per run, and
//   binds every write straight to the connection's prepared statements.
//
// The same at 100,000 customers (its floor at the same size), and the goals
// that the time per document there stays within 1.3x of the time per
// document at 10,000 ("lotto_fatture_per_documento",
// "lotto_proforma_per_documento"). With SQLite's default cache of 2 MB the
// run's transaction overflowed it: at 100,000 customers about 25,000 pages
// were written to the file before the commit (each time after a sync of the
// journal) and read back, 26,000 page writes in all, which on a slow disk
// or a shared folder made the run grow x20 for x10 rows. The run now sizes
// its connection's cache for the documents it writes (CacheScritture): no
// page leaves memory before the commit, 17,700 page writes. On this machine
// (8 cores, a fast disk) the time was linear before and after: invoices
// 0.073 ms a document at 10,000 and 0.079 ms at 100,000 (1.08x), pro-formas
// 1.05x; on disk (VELMORASTI_BENCH_SU_DISCO=1) 1.03x. The floor keeps
// SQLite's default cache.
#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "invoicing/LottiDocumenti.h"
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tg = tqGestioneTabelle;
using namespace LottiDocumenti;

namespace {

// The two sizes of the company: the time per document at the larger one
// within 1.3x of the time per document at the smaller one.
constexpr int Piccola = 10000;
constexpr int Grande = 100000;
const QString Codice = QStringLiteral("B1");
const QDate Data(2026, 3, 31);

void riempi(const QString &file, int clienti)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction t(db);
    db.exec("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('   22', 'Iva 22', 220000), "
            "('   10', 'Iva 10', 100000), ('    4', 'Iva 4', 40000), ('N2', 'Non soggetta', 0)");
    SQLite::Statement cliente(db, "INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, ClientePrivato) "
                                  "VALUES (?, ?, ?, ?)");
    // OrdineRighe 1 marks the charge stored without a code, so that the
    // queue can be set back as it was.
    SQLite::Statement addebito(db, "INSERT INTO ImportiDaFatturare (codRubrica, TipoAddebito, CodSiglaIva, "
                                   "CodPianoDeiConti, Importo, RigaInFattura, OrdineRighe) VALUES "
                                   "(?, ?, ?, ?, ?, 'Canone', ?)");
    for (int c = 1; c <= clienti; ++c) {
        cliente.bind(1, c);
        cliente.bind(2, "Cliente " + std::to_string(c) + " Srl");
        cliente.bind(3, "CLIENTE" + std::to_string(c) + "SRL");
        cliente.bind(4, c % 9 == 0);
        cliente.exec();
        cliente.reset();
        struct
        {
            int tipo;
            const char *sigla;
            const char *conto;
            int64_t importo;
            int ordine;
        } righe[3] = {{0, c % 4 == 0 ? "   10" : "   22", "R01", 1000000 + int64_t(c) * 100, 0},
                      {0, "", "R01", 255500, 1},
                      {1, c % 2 == 0 ? "N2" : "   22", "R02", 300000, 0}};
        for (const auto &r : righe) {
            addebito.bind(1, c);
            addebito.bind(2, r.tipo);
            addebito.bind(3, r.sigla);
            addebito.bind(4, r.conto);
            addebito.bind(5, r.importo);
            addebito.bind(6, r.ordine);
            addebito.exec();
            addebito.reset();
        }
    }
    t.commit();
}

AziendaPerDimensione &banco()
{
    static AziendaPerDimensione b;
    return b;
}

AziendaInMemoria &azienda(int clienti)
{
    bool nuova = false;
    AziendaInMemoria &a = banco().Di(clienti, QStringLiteral("bench_lotti"), Codice, riempi, &nuova);
    if (nuova) {
        mDittaInLinea::DatiAziendaInLinea d;
        d.AliquotaCassa1 = Currency::daUnita(4);
        d.AliquotaRitenuta = Currency::daUnita(20);
        d.RitenutaSuCassa1 = true;
        d.SiglaIvaCassa1 = QStringLiteral("22");
        d.DescrizioneCassa1 = QStringLiteral("Cassa Forense");
        mDittaInLinea::AggiornaDatiAzienda(d, QStringLiteral("Studio"));
    }
    return a;
}

std::shared_ptr<tg::Connessione> connessione()
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

QString TabellaTestate(TipoLotto tipo)
{
    return tipo == TipoLotto::Fatture ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma");
}

QString TabellaDettaglio(TipoLotto tipo)
{
    return tipo == TipoLotto::Fatture ? QStringLiteral("FattureEmesseDettaglioIva")
                                      : QStringLiteral("FattureProFormaDettaglioIva");
}

// The queue free again, the documents gone (links first: deleting a header
// cascades to what it holds).
void svuota(TipoLotto tipo)
{
    auto c = connessione();
    c->IniziaTransazione();
    c->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa=0, IDFatturaProForma=0, AliquotaIva=0, "
                             "CodSiglaIva=CASE WHEN OrdineRighe=1 THEN '' ELSE CodSiglaIva END"));
    c->Esegui(QStringLiteral("DELETE FROM ") + TabellaDettaglio(tipo));
    c->Esegui(QStringLiteral("DELETE FROM ") + TabellaTestate(tipo));
    c->ConfermaTransazione();
}

MotoreLotti::Risultato esegui(TipoLotto tipo)
{
    Selezione s;
    s.tipo = tipo;
    s.dData = Data;
    s.nPrimoNumero = 1;
    s.azienda = ValoriAzienda::DaAzienda();
    MotoreLotti::Interlocutore si;
    si.conferma = [](const QString &, int) { return true; };
    MotoreLotti m(connessione());
    auto r = m.Esegui(s, si);
    if (r.esito != MotoreLotti::Esito::Eseguito || r.idDocumenti.size() != size_t(banco().clienti))
        throw std::runtime_error("lotto non riuscito: " + r.messaggio.toStdString() + " " + r.causa.toStdString());
    return r;
}

// What a run wrote, ready to bind again.
struct Scritto
{
    struct Testata
    {
        int64_t id;
        int64_t interi[13]; // codRubrica, NumeroDocumento, Imponibile, Iva(first), Cassa1, Cassa2, ImpC1, ImpC2,
                            // RitenutaAcconto, AltraRitenuta, TotaleAltriAddebiti, Importo(first), seconda (0/1)
        int64_t iva, importo;
        std::string data, codiceIncasso;
    };
    struct Dettaglio
    {
        int64_t idDocumento, imponibile, aliquota, iva;
        std::string sigla, conto, assoggettamento;
    };
    struct Addebito
    {
        int64_t id, aliquota, idDocumento;
        std::string sigla;
    };
    std::vector<Testata> testate;
    std::vector<Dettaglio> dettagli;
    std::vector<Addebito> addebiti;
};

Scritto leggiScritto(TipoLotto tipo)
{
    SQLite::Database db(banco().azienda->file.toStdString(), SQLite::OPEN_READONLY);
    Scritto s;
    const bool f = tipo == TipoLotto::Fatture;
    SQLite::Statement t(db, f ? "SELECT ID, codRubrica, NumeroDocumento, Imponibile, Iva, Cassa1, Cassa2, "
                                "ImponibileCassa1, ImponibileCassa2, RitenutaAcconto, AltraRitenuta, "
                                "TotaleAltriAddebiti, Importo, DataDocumento, CodiceIncasso FROM FattureEmesse "
                                "ORDER BY ID"
                              : "SELECT ID, codRubrica, NumeroDocumento, Imponibile, Iva, Cassa1, Cassa2, 0, 0, "
                                "RitenutaAcconto, AltraRitenuta, TotaleAltriAddebiti, Importo, DataDocumento, "
                                "CodiceIncasso FROM FattureProForma ORDER BY ID");
    while (t.executeStep()) {
        Scritto::Testata x{};
        x.id = t.getColumn(0).getInt64();
        for (int i = 0; i < 11; ++i)
            x.interi[i] = t.getColumn(1 + i).getInt64();
        x.iva = x.interi[3];
        x.importo = x.interi[11];
        x.interi[12] = 1; // every customer here has a non-zero document: written twice
        x.data = t.getColumn(13).getString();
        x.codiceIncasso = t.getColumn(14).getString();
        s.testate.push_back(x);
    }
    const std::string idDoc = f ? "IDFatturaEmessa" : "IDFatturaProForma";
    SQLite::Statement d(db, "SELECT " + idDoc +
                                ", Imponibile, AliquotaIva, Iva, CodSiglaIva, CodPianoDeiConti, "
                                "Assoggettamento FROM " +
                                TabellaDettaglio(tipo).toStdString() + " ORDER BY ID");
    while (d.executeStep())
        s.dettagli.push_back({d.getColumn(0).getInt64(), d.getColumn(1).getInt64(), d.getColumn(2).getInt64(),
                              d.getColumn(3).getInt64(), d.getColumn(4).getString(), d.getColumn(5).getString(),
                              d.getColumn(6).getString()});
    SQLite::Statement a(db, "SELECT ID, AliquotaIva, " + idDoc + ", CodSiglaIva FROM ImportiDaFatturare ORDER BY ID");
    while (a.executeStep())
        s.addebiti.push_back({a.getColumn(0).getInt64(), a.getColumn(1).getInt64(), a.getColumn(2).getInt64(),
                              a.getColumn(3).getString()});
    return s;
}

// The floor: the same rows by plain prepared statements in one transaction:
// per document the header inserted, its VAT rows inserted, the header
// updated with its final VAT and amount, its charges updated.
void pavimento(SQLite::Database &db, TipoLotto tipo, const Scritto &s)
{
    const bool f = tipo == TipoLotto::Fatture;
    SQLite::Transaction tr(db);
    SQLite::Statement testata(
        db, f ? "INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Imponibile, Iva, Cassa1, "
                "Cassa2, ImponibileCassa1, ImponibileCassa2, RitenutaAcconto, AltraRitenuta, TotaleAltriAddebiti, "
                "Importo, SegnoMovimento, Sezionale, CodiceIncasso) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, "
                "0, ?)"
              : "INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, Imponibile, Iva, Cassa1, "
                "Cassa2, RitenutaAcconto, AltraRitenuta, TotaleAltriAddebiti, Importo, Sezionale, CodiceIncasso) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
    SQLite::Statement seconda(db, f ? "UPDATE FattureEmesse SET Iva=?, Importo=? WHERE ID=?"
                                    : "UPDATE FattureProForma SET Iva=?, Importo=? WHERE ID=?");
    SQLite::Statement dettaglio(db, "INSERT INTO " + TabellaDettaglio(tipo).toStdString() + " (" +
                                        (f ? "IDFatturaEmessa" : "IDFatturaProForma") +
                                        ", CodSiglaIva, CodPianoDeiConti, Imponibile, AliquotaIva, Iva, "
                                        "Assoggettamento) VALUES (?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement addebito(db, f ? "UPDATE ImportiDaFatturare SET CodSiglaIva=?, AliquotaIva=?, IDFatturaEmessa=? "
                                       "WHERE ID=?"
                                     : "UPDATE ImportiDaFatturare SET CodSiglaIva=?, AliquotaIva=?, "
                                       "IDFatturaProForma=? WHERE ID=?");
    size_t iDettaglio = 0, iAddebito = 0;
    // The run's own header IDs stand for the new ones (the same order).
    for (const Scritto::Testata &t : s.testate) {
        int n = 0;
        testata.bind(++n, t.interi[0]);
        testata.bind(++n, t.interi[1]);
        testata.bind(++n, t.data);
        for (int i = 2; i < 11; ++i)
            if (f || (i != 6 && i != 7))
                testata.bind(++n, t.interi[i]);
        testata.bind(++n, t.importo);
        testata.bind(++n, t.codiceIncasso);
        testata.exec();
        testata.reset();
        const int64_t id = db.getLastInsertRowid();
        for (; iDettaglio < s.dettagli.size() && s.dettagli[iDettaglio].idDocumento == t.id; ++iDettaglio) {
            const auto &d = s.dettagli[iDettaglio];
            dettaglio.bind(1, id);
            dettaglio.bind(2, d.sigla);
            dettaglio.bind(3, d.conto);
            dettaglio.bind(4, d.imponibile);
            dettaglio.bind(5, d.aliquota);
            dettaglio.bind(6, d.iva);
            dettaglio.bind(7, d.assoggettamento);
            dettaglio.exec();
            dettaglio.reset();
        }
        seconda.bind(1, t.iva);
        seconda.bind(2, t.importo);
        seconda.bind(3, id);
        seconda.exec();
        seconda.reset();
        for (; iAddebito < s.addebiti.size() && s.addebiti[iAddebito].idDocumento == t.id; ++iAddebito) {
            const auto &a = s.addebiti[iAddebito];
            addebito.bind(1, a.sigla);
            addebito.bind(2, a.aliquota);
            addebito.bind(3, id);
            addebito.bind(4, a.id);
            addebito.exec();
            addebito.reset();
        }
    }
    tr.commit();
}

void BM_Lotto(benchmark::State &state, TipoLotto tipo)
{
    azienda(int(state.range(0)));
    svuota(tipo);
    for (auto _ : state) {
        const auto r = esegui(tipo);
        state.PauseTiming();
        svuota(tipo);
        state.ResumeTiming();
        benchmark::DoNotOptimize(r.idDocumenti.size());
    }
}
BENCHMARK_CAPTURE(BM_Lotto, fatture, TipoLotto::Fatture)->Arg(Piccola)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Lotto, proforma, TipoLotto::ProForma)->Arg(Piccola)->Unit(benchmark::kMillisecond)->Iterations(3);

// The best time per document of each run and size, for the goal on growth.
std::map<std::pair<std::string, int>, double> &perDocumento()
{
    static std::map<std::pair<std::string, int>, double> m;
    return m;
}

// Both sides in turns, in the same run: the ratio of the best times; at the
// larger size also the time per document against the smaller size's.
void BM_Rapporto(benchmark::State &state, TipoLotto tipo, const char *nome)
{
    const int clienti = int(state.range(0));
    azienda(clienti);
    svuota(tipo);
    esegui(tipo);
    Scritto scritto = leggiScritto(tipo);
    // Charges in the order of their documents, so the floor walks both lists once.
    std::stable_sort(scritto.addebiti.begin(), scritto.addebiti.end(),
                     [](const auto &a, const auto &b) { return a.idDocumento < b.idDocumento; });
    svuota(tipo);
    SQLite::Database db(banco().azienda->file.toStdString(), SQLite::OPEN_READWRITE);
    qint64 minimoPavimento = std::numeric_limits<qint64>::max();
    qint64 minimoLotto = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        pavimento(db, tipo, scritto);
        minimoPavimento = qMin(minimoPavimento, t.nsecsElapsed());
        svuota(tipo);
        t.restart();
        esegui(tipo);
        minimoLotto = qMin(minimoLotto, t.nsecsElapsed());
        svuota(tipo);
    }
    state.counters["documenti"] = double(scritto.testate.size());
    state.counters["righe_iva"] = double(scritto.dettagli.size());
    state.counters["pavimento_ms"] = double(minimoPavimento) / 1e6;
    state.counters["lotto_ms"] = double(minimoLotto) / 1e6;
    state.counters["rapporto"] = double(minimoLotto) / double(minimoPavimento);
    const std::string goal = clienti == Piccola ? std::string(nome) : std::string(nome) + "_100k";
    Obiettivi::Rapporto(goal, double(minimoLotto) / 1e6, double(minimoPavimento) / 1e6, 3.0, "ms");
    const double perRiga = double(minimoLotto) / 1e6 / clienti;
    perDocumento()[{nome, clienti}] = perRiga;
    const auto piccola = perDocumento().find({nome, Piccola});
    if (clienti == Grande && piccola != perDocumento().end())
        Obiettivi::Rapporto(std::string(nome) + "_per_documento", perRiga, piccola->second, 1.3, "ms per document");
}
BENCHMARK_CAPTURE(BM_Rapporto, fatture, TipoLotto::Fatture, "lotto_fatture")
    ->Arg(Piccola)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Rapporto, proforma, TipoLotto::ProForma, "lotto_proforma")
    ->Arg(Piccola)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Rapporto, fatture_grande, TipoLotto::Fatture, "lotto_fatture")
    ->Arg(Grande)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Rapporto, proforma_grande, TipoLotto::ProForma, "lotto_proforma")
    ->Arg(Grande)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
