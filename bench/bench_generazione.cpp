// Generating a month's periodic charges for a company of 10,000 customers
// with one subscription each (in advance, in arrears and yearly; amounts by
// hand and quantities of five services with their VAT codes and accounts;
// one customer in eight exempt this year), through the window-free
// generation (GenerazioneAddebiti::Genera, every question answered Yes):
// the reads, the delete of nothing, the 10,000 rows and the commit. The
// floor: the same 10,000 rows, as the generation wrote them, inserted by one
// prepared SQLiteCpp statement in one transaction, in the same run on the
// same file. The rows of each side are deleted after it, outside the time.
// The same for 100,000 customers, and the goal that the generation's time
// per row there stays within 1.3x of its time per row at 10,000
// ("generazione_mese_per_riga"): 0.016 ms a row at 10,000, 0.018 ms at
// 100,000 (1.02x before and 1.12x after the run sized its cache: the same
// within the noise of this machine, where the pages that overflowed the
// default cache went to the operating system's cache and cost little).
// The company lives on a RAM disk when there is one (/dev/shm), so that the
// syncs of the commits do not hide the work. Goal: the generation within 3x
// of the floor (the goal line "generazione_mese", on the best times).
//
// Measured on this machine (8 cores shared with builds and other benchmarks):
//   first version: 247 ms against 64 ms (3.88x, missed). Every row's
//     DataSistema was bound as a local date and time, and each conversion
//     asked the C library for the time zone (a stat of /etc/localtime per
//     row); the subscriptions were read into a recordset of variants, with
//     two lookups of the customer per row, and the active ones scanned twice
//     before the questions (the count and the zero-price list).
//   now: 92 ms against 43 ms (2.14x to 2.30x, met). DataSistema is made into
//     its stored text once per run, the rows bound straight to the prepared
//     statement, the subscriptions stepped with one lookup of the customer,
//     the count and the zero-price list read in one pass; the VAT code, rate
//     and account of a service are looked up once per run.
//   through the charges' one writer (customers/ScritturaAddebiti), each row
//     bound to its cached statement as before: 2.5x to 2.9x (met), measured
//     under a load average of 35 on the 8 cores; with its rows first built as
//     lists of variants it had been 3.6x (missed).
#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "subscriptions/GenerazioneAddebiti.h"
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

#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tg = tqGestioneTabelle;

namespace {

constexpr int Piccola = 10000;
constexpr int Grande = 100000;
constexpr int Mese = 5;
constexpr int Anno = 2024;
const QString Codice = QStringLiteral("B1");

// The company's rows.
void riempi(const QString &file, int clienti)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction t(db);
    db.exec("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('   22', 'Iva 22', 220000), "
            "('   10', 'Iva 10', 100000), ('    4', 'Iva 4', 40000), ('N2', 'Non soggetta', 0)");
    db.exec("INSERT INTO PianoDeiConti (Sigla, Descrizione) VALUES ('R01', 'Ricavi'), ('R02', 'Rimborsi')");
    db.exec("INSERT INTO Programmi (SiglaProgramma, Descrizione, RigaInFattura, Importo00, TipoAddebito, "
            "CodSiglaIva, CodPianoDeiConti) VALUES "
            "('ASS', 'Assistenza', 'Canone assistenza', 250000, 0, '   22', 'R01'), "
            "('HOST', 'Hosting', 'Canone hosting', 120000, 0, '   22', 'R01'), "
            "('LIB', 'Libri', 'Abbonamento rivista', 80000, 0, '    4', 'R01'), "
            "('RIM', 'Rimborsi', 'Rimborso spese', 50000, 1, '   10', 'R02'), "
            "('CONS', 'Consulenza', 'Consulenza periodica', 900000, 0, '   22', 'R01')");
    SQLite::Statement cliente(db, "INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, "
                                  "CodSiglaIvaEsenzione, AnnoEsenzione) VALUES (?, ?, ?, ?, ?)");
    SQLite::Statement abbonamento(
        db, "INSERT INTO Abbonamenti (codSiglaProgramma, codRubrica, DataInizioAssistenza, DataFineAssistenza, "
            "ImportiManuali, ModalitaFatturazione, Importo01, Importo02, Importo03, Importo04, Importo05, "
            "Importo06, Importo07, Importo08, Importo09, Importo10, Importo11, Importo12) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const char *servizi[] = {"ASS", "HOST", "LIB", "RIM", "CONS"};
    const std::string annoCorrente = std::to_string(QDate::currentDate().year());
    for (int c = 1; c <= clienti; ++c) {
        const std::string nome = "Cliente " + std::to_string(c) + " Srl";
        cliente.bind(1, c);
        cliente.bind(2, nome);
        cliente.bind(3, "CLIENTE" + std::to_string(c) + "SRL");
        cliente.bind(4, c % 8 == 0 ? "N2" : "");
        cliente.bind(5, c % 8 == 0 ? annoCorrente : (c % 8 == 4 ? std::string("2019") : std::string()));
        cliente.exec();
        cliente.reset();

        const int modalita = c % 3;
        const bool manuali = c % 2 == 0;
        abbonamento.bind(1, servizi[c % 5]);
        abbonamento.bind(2, c);
        abbonamento.bind(3, c % 10 == 0 ? "2024-05-20" : "2021-01-01");
        if (c % 7 == 0)
            abbonamento.bind(4, "2024-05-15");
        else
            abbonamento.bind(4);
        abbonamento.bind(5, manuali);
        abbonamento.bind(6, modalita);
        for (int m = 1; m <= 12; ++m) {
            // Quantities 1 to 4 every month; amounts by quarter in
            // advance (from May), by quarter in arrears (to May), or
            // once a year in May.
            int64_t valore = 0;
            if (!manuali)
                valore = int64_t((c + m) % 4 + 1) * 10000;
            else if (modalita == 0)
                valore = (m == 2 || m == 5 || m == 8 || m == 11) ? 3000000 + c : 0;
            else if (modalita == 1)
                valore = (m == 2 || m == 5 || m == 8 || m == 11) ? 4500000 : 0;
            else
                valore = m == 5 ? 12000000 : 0;
            abbonamento.bind(6 + m, valore);
        }
        abbonamento.exec();
        abbonamento.reset();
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
    return banco().Di(clienti, QStringLiteral("bench_generazione"), Codice, riempi);
}

std::shared_ptr<tg::Connessione> connessione()
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

GenerazioneAddebiti::Risultato genera()
{
    GenerazioneAddebiti::Interlocutore si;
    si.generazionePrecedente = [] { return true; };
    si.clientiImportoZero = [](const QString &) { return true; };
    si.numeroAddebiti = [](int) { return true; };
    GenerazioneAddebiti g(connessione());
    auto r = g.Genera({.mese = Mese, .anno = Anno, .adesso = {}}, si);
    if (r.esito != GenerazioneAddebiti::Esito::Generata || r.righe.size() < banco().clienti / 2)
        throw std::runtime_error("generazione non riuscita: " + r.messaggio.toStdString());
    return r;
}

void svuota()
{
    connessione()->Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare"));
}

// A row of the floor, its values ready to bind.
struct RigaPavimento
{
    int64_t interi[9];
    std::string testi[7];
};

std::vector<RigaPavimento> righePavimento(const QList<AddebitoGenerato> &righe)
{
    std::vector<RigaPavimento> v;
    for (const AddebitoGenerato &r : righe)
        v.push_back({{r.idAbbonamento, r.codRubrica, r.tipoServizio, r.importo.grezzo(), r.richiestaQuantita ? 1 : 0,
                      r.importoUnitario.grezzo(), r.quantita.grezzo(), r.tipoAddebito, r.aliquotaIva.grezzo()},
                     {r.codSiglaPrestazione.toStdString(), r.inizioPeriodo.toString(Qt::ISODate).toStdString(),
                      r.finePeriodo.toString(Qt::ISODate).toStdString(), r.rigaInFattura.toStdString(),
                      r.dataSistema.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString(),
                      r.codSiglaIva.toStdString(), r.codPianoDeiConti.toStdString()}});
    return v;
}

// The floor: the rows written by one prepared statement in one transaction.
void pavimento(SQLite::Database &db, const std::vector<RigaPavimento> &righe)
{
    SQLite::Transaction t(db);
    SQLite::Statement st(db, "INSERT INTO ImportiDaFatturare (IDAbbonamento, codRubrica, codSiglaPrestazione, "
                             "TipoServizio, InizioPeriodo, FinePeriodo, Importo, RichiestaQuantita, ImportoUnitario, "
                             "Quantita, RigaInFattura, DataSistema, TipoAddebito, CodSiglaIva, CodPianoDeiConti, "
                             "AliquotaIva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RigaPavimento &r : righe) {
        st.bind(1, r.interi[0]);
        st.bind(2, r.interi[1]);
        st.bind(3, r.testi[0]);
        st.bind(4, r.interi[2]);
        st.bind(5, r.testi[1]);
        st.bind(6, r.testi[2]);
        st.bind(7, r.interi[3]);
        st.bind(8, r.interi[4]);
        st.bind(9, r.interi[5]);
        st.bind(10, r.interi[6]);
        st.bind(11, r.testi[3]);
        st.bind(12, r.testi[4]);
        st.bind(13, r.interi[7]);
        st.bind(14, r.testi[5]);
        st.bind(15, r.testi[6]);
        st.bind(16, r.interi[8]);
        st.exec();
        st.reset();
    }
    t.commit();
}

void BM_Generazione(benchmark::State &state)
{
    azienda(int(state.range(0)));
    for (auto _ : state) {
        const auto r = genera();
        state.PauseTiming();
        svuota();
        state.ResumeTiming();
        benchmark::DoNotOptimize(r.righe.size());
    }
}
BENCHMARK(BM_Generazione)->Arg(Piccola)->Unit(benchmark::kMillisecond);

// The best time per row of each size, for the goal on growth.
std::map<int, double> &perRiga()
{
    static std::map<int, double> m;
    return m;
}

// Both in turns, in the same run: the ratio of the best times; at the
// larger size also the time per row against the smaller size's.
void BM_Rapporto(benchmark::State &state)
{
    const int clienti = int(state.range(0));
    azienda(clienti);
    const std::vector<RigaPavimento> righe = righePavimento(genera().righe);
    svuota();
    SQLite::Database db(azienda(clienti).file.toStdString(), SQLite::OPEN_READWRITE);
    qint64 minimoPavimento = std::numeric_limits<qint64>::max();
    qint64 minimoGenerazione = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        pavimento(db, righe);
        minimoPavimento = qMin(minimoPavimento, t.nsecsElapsed());
        svuota();
        t.restart();
        genera();
        minimoGenerazione = qMin(minimoGenerazione, t.nsecsElapsed());
        svuota();
    }
    state.counters["righe"] = double(righe.size());
    state.counters["pavimento_ms"] = double(minimoPavimento) / 1e6;
    state.counters["generazione_ms"] = double(minimoGenerazione) / 1e6;
    state.counters["rapporto"] = double(minimoGenerazione) / double(minimoPavimento);
    Obiettivi::Rapporto(clienti == Piccola ? "generazione_mese" : "generazione_mese_100k",
                        double(minimoGenerazione) / 1e6, double(minimoPavimento) / 1e6, 3.0, "ms");
    perRiga()[clienti] = double(minimoGenerazione) / 1e6 / double(righe.size());
    if (clienti == Grande && perRiga().count(Piccola))
        Obiettivi::Rapporto("generazione_mese_per_riga", perRiga()[Grande], perRiga()[Piccola], 1.3, "ms per row");
}
BENCHMARK(BM_Rapporto)->Arg(Piccola)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Rapporto)->Arg(Grande)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
