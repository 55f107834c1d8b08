// The quick collection by payment code over a company of 50,000 invoices
// (500 customers, four years): 1,000 invoices collected one after the other
// as the window does it, through its store (ArchivioIncassoBollettini): the
// code's check (the invoice looked up on leaving the box and again on OK),
// then the save in its own transaction (the invoice looked at again, the
// collection inserted, the item closed). The floor: the same two lookups by
// a prepared SELECT on the payment code's index, then the INSERT and the
// UPDATE in one transaction each, by plain SQLiteCpp statements, in the same
// run on the same file. Between the sides the collections are deleted and
// the items opened again, outside the time. The company lives on a RAM disk
// when there is one (/dev/shm). Goal: within 2x of the floor (goal line
// "incasso_bollettini", on the best times).
//
// The floor's lookup tests "+SegnoMovimento": with the plain test the planner
// took the index that begins with SegnoMovimento and read every invoice per
// lookup (about 7.6 s of floor, nearly all of it the lookups), which is not
// the indexed lookup the floor stands for.
//
// Measured on this machine (8 cores shared with builds, load 9 to 11): the
// window's way 217 to 316 ms against 187 to 282 ms (1.12x to 1.24x): met.
// Before, with the store's lookups also walking every invoice (same fault)
// and read through a recordset, 17.7 s against the old floor's 7.6 s (2.31x).
// Both sides now spend most of their time per transaction.
#include "collections/ArchivioIncassoBollettini.h"
#include "common/Connessione.h"
#include "common/tqGestioneTabelle.h"
#include "database/CodicePagamento.h"
#include "database/mDittaInLinea.h"
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tg = tqGestioneTabelle;

namespace {

constexpr int Fatture = 50000;
constexpr int Clienti = 500;
constexpr int Incassi = 1000;
const QString Codice = QStringLiteral("I1");
const QDate Oggi(2026, 3, 31);

QDate dataFattura(int n)
{
    // Four years of invoices, numbered from 1 each year.
    return QDate(2022 + (n - 1) / 12500, 1, 1).addDays(((n - 1) % 12500) / 40);
}

int numeroFattura(int n)
{
    return (n - 1) % 12500 + 1;
}

void riempi(const QString &file)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction t(db);
    SQLite::Statement cliente(db, "INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca) VALUES (?, ?, ?)");
    for (int c = 1; c <= Clienti; ++c) {
        cliente.bind(1, c);
        cliente.bind(2, "Cliente " + std::to_string(c) + " Srl");
        cliente.bind(3, "CLIENTE" + std::to_string(c) + "SRL");
        cliente.exec();
        cliente.reset();
    }
    SQLite::Statement fattura(db, "INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                                  "SegnoMovimento, Sezionale, PartitaChiusa, CodiceIncasso) VALUES (?, ?, ?, ?, 1, 0, "
                                  "0, ?)");
    for (int n = 1; n <= Fatture; ++n) {
        const int c = n % Clienti + 1;
        const QDate d = dataFattura(n);
        fattura.bind(1, c);
        fattura.bind(2, numeroFattura(n));
        fattura.bind(3, d.toString(Qt::ISODate).toStdString());
        fattura.bind(4, int64_t(1000000 + n * 100));
        fattura.bind(5, mDittaInLinea::CalcolaCodiceIncasso(d, numeroFattura(n), c).toStdString());
        fattura.exec();
        fattura.reset();
    }
    t.commit();
}

AziendaInMemoria &azienda()
{
    static AziendaInMemoria a(QStringLiteral("bench_incassi"), Codice, riempi);
    return a;
}

std::shared_ptr<tg::Connessione> connessione()
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

// The payment codes collected: every 50th invoice.
std::vector<QString> codici()
{
    std::vector<QString> r;
    for (int k = 0; k < Incassi; ++k) {
        const int n = 1 + k * (Fatture / Incassi);
        r.push_back(mDittaInLinea::CalcolaCodiceIncasso(dataFattura(n), numeroFattura(n), n % Clienti + 1));
    }
    return r;
}

void svuota()
{
    auto c = connessione();
    c->IniziaTransazione();
    c->Esegui(QStringLiteral("DELETE FROM Incassi"));
    c->Esegui(QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = 0 WHERE PartitaChiusa <> 0"));
    c->ConfermaTransazione();
}

// The window's way: check (twice) and save, one transaction per collection.
void incassa(const std::vector<QString> &codici)
{
    ArchivioIncassoBollettini archivio(connessione());
    const QDateTime adesso(Oggi, QTime(10, 0));
    for (const QString &codice : codici) {
        if (!archivio.Cerca(codice))
            throw std::runtime_error("fattura non trovata");
        const std::optional<FatturaDaIncassare> f = archivio.Cerca(codice);
        if (!f || f->incassata)
            throw std::runtime_error("fattura non incassabile");
        archivio.Incassa(f->id, Oggi, QString(), ArchivioIncassoBollettini::TipoBollettino,
                         ArchivioIncassoBollettini::NotaPredefinita(*f, true, 0), adesso,
                         ArchivioIncassoBollettini::MessaggioIncassata(codice));
    }
}

// The floor: two prepared indexed lookups, then INSERT and UPDATE in one transaction.
void pavimento(SQLite::Database &db, const std::vector<std::string> &codici)
{
    // "+SegnoMovimento": the plain test makes the planner walk the index that
    // begins with SegnoMovimento (every invoice) instead of the payment code's.
    SQLite::Statement cerca(db,
                            "SELECT ID, Importo FROM FattureEmesse WHERE CodiceIncasso = ? AND +SegnoMovimento = 1");
    SQLite::Statement inserisci(db, "INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, ContoIncasso, "
                                    "TipoIncasso, Note, DataSistema) VALUES (?, '2026-03-31', ?, '', 3, 'Incasso', "
                                    "'2026-03-31 10:00:00')");
    SQLite::Statement chiudi(db, "UPDATE FattureEmesse SET PartitaChiusa = 1 WHERE ID = ?");
    for (const std::string &codice : codici) {
        int64_t id = 0, importo = 0;
        for (int volta = 0; volta < 2; ++volta) {
            cerca.bind(1, codice);
            if (!cerca.executeStep())
                throw std::runtime_error("fattura non trovata");
            id = cerca.getColumn(0).getInt64();
            importo = cerca.getColumn(1).getInt64();
            cerca.reset();
        }
        SQLite::Transaction t(db);
        inserisci.bind(1, id);
        inserisci.bind(2, importo);
        inserisci.exec();
        inserisci.reset();
        chiudi.bind(1, id);
        chiudi.exec();
        chiudi.reset();
        t.commit();
    }
}

void BM_Incassi(benchmark::State &state)
{
    azienda();
    const std::vector<QString> c = codici();
    svuota();
    for (auto _ : state) {
        incassa(c);
        state.PauseTiming();
        svuota();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Incassi)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both sides in turns, in the same run: the ratio of the best times.
void BM_Rapporto(benchmark::State &state)
{
    azienda();
    const std::vector<QString> c = codici();
    std::vector<std::string> s;
    for (const QString &x : c)
        s.push_back(x.toStdString());
    svuota();
    SQLite::Database db(azienda().file.toStdString(), SQLite::OPEN_READWRITE);
    db.exec("PRAGMA journal_mode=DELETE");
    qint64 minimoPavimento = std::numeric_limits<qint64>::max();
    qint64 minimoFinestra = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        pavimento(db, s);
        minimoPavimento = qMin(minimoPavimento, t.nsecsElapsed());
        svuota();
        t.restart();
        incassa(c);
        minimoFinestra = qMin(minimoFinestra, t.nsecsElapsed());
        svuota();
    }
    state.counters["incassi"] = double(c.size());
    state.counters["pavimento_ms"] = double(minimoPavimento) / 1e6;
    state.counters["finestra_ms"] = double(minimoFinestra) / 1e6;
    state.counters["rapporto"] = double(minimoFinestra) / double(minimoPavimento);
    Obiettivi::Rapporto("incasso_bollettini", double(minimoFinestra) / 1e6, double(minimoPavimento) / 1e6, 2.0, "ms");
}
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
