// Loading the customer card's charges, documents and collections grids for a
// customer with 1,000 documents, 3,000 collections and 500 charges (among
// other customers' rows), offscreen, beside the floor: the same rows read
// with plain SQLite statements. Goal: the grids loaded within 2x of the
// floor measured in the same run (BM_Rapporto reports the ratio, and the
// goal line "griglie_scheda" on the best times of its iterations).
//
// Three rounds before and after the charges' descriptions were measured
// without a layout per row (Release, offscreen):
//   before: 32.2 / 12.2 ms = 2.64, 28.3 / 10.7 ms = 2.65, 28.4 / 10.9 ms = 2.60
//   after:  18.1 / 10.4 ms = 1.74, 18.3 / 10.6 ms = 1.73, 18.2 / 10.7 ms = 1.71
// What took the time: with the charges' fixed columns widened to read their
// headings whole, the description column came to 394 pixels of text, where
// a line of every description ends within a pixel and a half of the edge. The words' widths cannot tell that line, so
// each of the 500 rows was laid out whole (a third of the load). Such a line is now laid out alone, once per text and
// width, and the rest still counted by the words' widths.
#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "customers/GriglieRubrica.h"
#include "database/mStruttureMDB.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"
#include "support/Obiettivi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 Cliente = 7;
constexpr int Documenti = 1000;
constexpr int IncassiPerDocumento = 3;
constexpr int Addebiti = 500;
constexpr int AltriClienti = 20; // each with a tenth of the rows

// A company database with the rows, built once.
struct Archivio
{
    QTemporaryDir cartella;
    QString file;

    Archivio()
    {
        tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoDitte, cartella.path() + QStringLiteral("/DIT/"));
        if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("B1"), QStringLiteral("Velmorasti"), true))
            qFatal("database dell'azienda non creato");
        file = cartella.path() + QStringLiteral("/DIT/B1/Velmorasti.db");
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Transaction t(db);
        SQLite::Statement documento(db, "INSERT INTO FattureEmesse (codRubrica, DataDocumento, NumeroDocumento, "
                                        "Importo, SegnoMovimento, PartitaChiusa) VALUES (?, ?, ?, ?, ?, ?)");
        SQLite::Statement incasso(db, "INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, TipoIncasso, "
                                      "ContoIncasso) VALUES (?, ?, ?, ?, ?)");
        SQLite::Statement addebito(db, "INSERT INTO ImportiDaFatturare (codRubrica, Importo, RigaInFattura, "
                                       "TipoServizio, TipoAddebito, CodSiglaIva, AliquotaIva, IDFatturaEmessa, "
                                       "IDFatturaProForma, IDAbbonamento, Quantita, ImportoUnitario) "
                                       "VALUES (?, ?, ?, ?, 0, '22', 220000, 0, 0, 0, 10000, ?)");
        const QDate inizio(2015, 1, 1);
        for (int c = 0; c <= AltriClienti; ++c) {
            const qint64 codice = c == 0 ? Cliente : 100 + c;
            const int documenti = c == 0 ? Documenti : Documenti / 10;
            const int addebiti = c == 0 ? Addebiti : Addebiti / 10;
            for (int d = 0; d < documenti; ++d) {
                documento.bind(1, int64_t(codice));
                documento.bind(2, inizio.addDays(d * 3).toString(Qt::ISODate).toStdString());
                documento.bind(3, d % 300 + 1);
                documento.bind(4, int64_t(100000 + d * 1234));
                documento.bind(5, d % 10 == 9 ? -1 : 1);
                documento.bind(6, d % 4 != 0);
                documento.exec();
                documento.reset();
                const int64_t id = db.getLastInsertRowid();
                for (int i = 0; i < IncassiPerDocumento; ++i) {
                    incasso.bind(1, id);
                    // Several documents collected on one day.
                    incasso.bind(2, inizio.addDays(d * 3 + 30 + i * 15).toString(Qt::ISODate).toStdString());
                    incasso.bind(3, int64_t(30000 + i * 100));
                    incasso.bind(4, i % 6);
                    incasso.bind(5, i == 0 ? "CASSA" : "BANCA");
                    incasso.exec();
                    incasso.reset();
                }
            }
            for (int a = 0; a < addebiti; ++a) {
                addebito.bind(1, int64_t(codice));
                addebito.bind(2, int64_t(250000 + a * 100));
                addebito.bind(3, "Canone di assistenza del mese, con una descrizione lunga abbastanza da andare a "
                                 "capo nella colonna della descrizione " +
                                     std::to_string(a));
                addebito.bind(4, a % 14);
                addebito.bind(5, int64_t(250000 + a * 100));
                addebito.exec();
                addebito.reset();
            }
        }
        t.commit();
    }
};

Archivio &archivio()
{
    static Archivio a;
    return a;
}

// The same rows, read with plain statements: every column stepped.
void pavimento(SQLite::Database &db)
{
    const char *query[] = {
        "SELECT * FROM ImportiDaFatturare WHERE codRubrica = ? AND IDFatturaEmessa = 0 ORDER BY ID",
        "SELECT ID, DataDocumento, NumeroDocumento, Importo, SegnoMovimento FROM FattureEmesse WHERE codRubrica = ? "
        "ORDER BY DataDocumento, NumeroDocumento, ID",
        "SELECT Incassi.IDFatturaEmessa, Incassi.DataIncasso, Incassi.TipoIncasso, Incassi.Importo FROM FattureEmesse "
        "INNER JOIN Incassi ON FattureEmesse.ID = Incassi.IDFatturaEmessa WHERE FattureEmesse.codRubrica = ? "
        "ORDER BY Incassi.IDFatturaEmessa, Incassi.DataIncasso, Incassi.ID",
        "SELECT Incassi.DataIncasso, Incassi.Importo, Incassi.ContoIncasso, Incassi.TipoIncasso, "
        "FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento FROM FattureEmesse INNER JOIN Incassi ON "
        "FattureEmesse.ID = Incassi.IDFatturaEmessa WHERE FattureEmesse.codRubrica = ? ORDER BY Incassi.DataIncasso, "
        "FattureEmesse.DataDocumento, FattureEmesse.NumeroDocumento, Incassi.ID",
    };
    int64_t somma = 0;
    for (const char *q : query) {
        SQLite::Statement st(db, q);
        st.bind(1, int64_t(Cliente));
        while (st.executeStep())
            for (int c = 0; c < st.getColumnCount(); ++c) {
                const SQLite::Column col = st.getColumn(c);
                somma += col.isText() ? int64_t(col.getString().size()) : col.getInt64();
            }
    }
    benchmark::DoNotOptimize(somma);
}

// The card's three grids, offscreen.
struct Griglie
{
    QWidget finestra;
    GrigliaRighe *addebiti, *fatture, *incassi;
    std::unique_ptr<cDataGrid> d1, d2, d3;
    RigheRubrica::Liste liste;
    Griglie()
    {
        finestra.resize(760, 420);
        addebiti = new GrigliaRighe(&finestra);
        fatture = new GrigliaRighe(&finestra);
        incassi = new GrigliaRighe(&finestra);
        for (GrigliaRighe *g : {addebiti, fatture, incassi})
            g->setGeometry(10, 10, 720, 360);
        finestra.show();
        d1 = GriglieRubrica::Prepara(*addebiti, GriglieRubrica::Addebiti);
        d2 = GriglieRubrica::Prepara(*fatture, GriglieRubrica::Fatture);
        d3 = GriglieRubrica::Prepara(*incassi, GriglieRubrica::Incassi);
    }
    void carica(const std::shared_ptr<tqGestioneTabelle::Connessione> &c)
    {
        bool letta = GriglieRubrica::CaricaAddebiti(*addebiti, liste.addebiti, c, Cliente, {});
        letta &= GriglieRubrica::CaricaFatture(*fatture, liste.documenti, c, Cliente);
        letta &= GriglieRubrica::CaricaIncassi(*incassi, liste.incassi, c, Cliente);
        if (!letta || fatture->Righe() != Documenti)
            qFatal("griglie non caricate");
    }
};

void BM_Pavimento(benchmark::State &state)
{
    SQLite::Database db(archivio().file.toStdString(), SQLite::OPEN_READONLY);
    for (auto _ : state)
        pavimento(db);
}
BENCHMARK(BM_Pavimento)->Unit(benchmark::kMillisecond);

void BM_CaricaGriglie(benchmark::State &state)
{
    auto c = tqGestioneTabelle::Connessione::Apri(archivio().file);
    Griglie g;
    for (auto _ : state)
        g.carica(c);
}
BENCHMARK(BM_CaricaGriglie)->Unit(benchmark::kMillisecond);

// Both in turns, in the same run: the ratio of the best times.
void BM_Rapporto(benchmark::State &state)
{
    SQLite::Database db(archivio().file.toStdString(), SQLite::OPEN_READONLY);
    auto c = tqGestioneTabelle::Connessione::Apri(archivio().file);
    Griglie g;
    qint64 minimoPavimento = std::numeric_limits<qint64>::max();
    qint64 minimoGriglie = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        pavimento(db);
        minimoPavimento = qMin(minimoPavimento, t.nsecsElapsed());
        t.restart();
        g.carica(c);
        minimoGriglie = qMin(minimoGriglie, t.nsecsElapsed());
    }
    state.counters["pavimento_ms"] = double(minimoPavimento) / 1e6;
    state.counters["griglie_ms"] = double(minimoGriglie) / 1e6;
    state.counters["rapporto"] = double(minimoGriglie) / double(minimoPavimento);
    Obiettivi::Rapporto("griglie_scheda", double(minimoGriglie) / 1e6, double(minimoPavimento) / 1e6, 2.0, "ms");
}
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
