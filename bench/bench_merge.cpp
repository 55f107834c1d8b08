// The merge of a standard document for a whole company: 10,000 customers, each
// with a postal branch, five issued documents (four invoices and a credit
// note, two of them settled), one or two collections per document (payment
// types 0 to 5 and none, in turns) and two pro-formas (one open), all of them
// selected; a page that holds all 22 merge tags, merged in print mode (copies
// joined by page breaks, 31 million characters) through mMacro::EspandiMacro
// as the merge window runs it.
//
// The floor: the same rows read by prepared SQLiteCpp statements on the same
// file in the same run (the selection in its order, per customer its record,
// its postal branch, its documents with their collections, its pro-formas),
// every value joined into one text (a QString, as the merge gives its
// copies), nothing formatted. The floor's selection statement stays open
// while it reads, so all its reads are one read transaction; the merge takes
// one per 128 customers. Both sides run in turns; the ratio is that of the
// best times. The company lives on a RAM disk when there is one (/dev/shm).
// Goal: within 2x of the floor (goal line "stampa_unione").
//
// Measured on this machine (8 cores shared with builds, load 4 to 10):
// 463 ms against 236 ms (1.96x), 495 ms against 266 ms (1.86x), 591 ms
// against 362 ms (1.63x): met. Before, with every tag reading on its own
// (about 22 statements per customer, each locking the shared file), the merge
// took about 4.4 s; taking the lock once per 128 customers instead of once
// per customer alone took 40% off.
#include "common/Connessione.h"
#include "common/FunzioniSql.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "customers/ComandiRubrica.h"
#include "database/mDittaInLinea.h"
#include "mail/SelezioneClienti.h"
#include "mail/mMacro.h"
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

#include <limits>
#include <malloc.h>
#include <stdexcept>
#include <string>

namespace tg = tqGestioneTabelle;

namespace {

constexpr int Clienti = 10000;
constexpr int Documenti = 5; // per customer
const QString Codice = QStringLiteral("M1");

// The body of a letter with every tag, as a standard document holds it.
const QString Pagina = QStringLiteral(
    "\\pard Spett.le @001Nominativo\\par @002Indirizzo\\par @008Cap @003Comune (@007Provincia)\\par "
    "P.IVA @004PartitaIva - Tel. @005Telefono - Fax @009Fax - @006Email\\par "
    "Forl\\'ec, @011Oggi (@012Oggi, @013Oggi; @014MeseAnno, anno @015Anno)\\par\\par "
    "Fatture emesse:\\par @101ElencoFatture\\par Incassi:\\par @102ElencoIncassi\\par "
    "Fatture e incassi:\\par @103ElencoFattureIncassi\\par Estratto conto:\\par @104EstrattoConto\\par "
    "Saldo: @105Saldo\\par Da saldare:\\par @106ElencoFattureNonSaldate\\par "
    "Pro forma:\\par @201ElencoFattureProForma\\par Totale pro forma aperte: @202TotaleFattureProFormaAperte\\par "
    "Distinti saluti.\\par ");

std::string data(int anno, int giorno)
{
    return QDate(anno, 1, 1).addDays(giorno).toString(Qt::ISODate).toStdString();
}

void riempi(const QString &file)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    FunzioniSql::Registra(db.getHandle()); // the collations of the indexes
    SQLite::Transaction t(db);
    SQLite::Statement cliente(db, "INSERT INTO Rubrica (Codice, RagioneSociale, PartitaIva, Email, ChiaveRicerca) "
                                  "VALUES (?, ?, ?, ?, ?)");
    SQLite::Statement sede(db, "INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, Provincia, "
                               "Telefono, Fax, RecapitoPostale) VALUES (?, 0, ?, '47121', 'Forlì', 'FC', ?, '', 1)");
    SQLite::Statement documento(db, "INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                                    "SegnoMovimento, Sezionale, PartitaChiusa) VALUES (?, ?, ?, ?, ?, 0, ?)");
    SQLite::Statement incasso(db, "INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, ContoIncasso, "
                                  "TipoIncasso, Note, DataSistema) VALUES (?, ?, ?, '', ?, ?, '2024-12-31 10:00:00')");
    SQLite::Statement proForma(db, "INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                                   "PartitaChiusa) VALUES (?, ?, ?, ?, ?)");
    int numero = 0, tipo = 0;
    for (int c = 1; c <= Clienti; ++c) {
        const std::string nome = "Cliente " + std::to_string(c) + (c % 7 == 0 ? " & Figli S.r.l." : " Srl");
        cliente.bind(1, c);
        cliente.bind(2, nome);
        cliente.bind(3, std::to_string(10000000000LL + c));
        cliente.bind(4, "cliente" + std::to_string(c) + "@example.it");
        cliente.bind(5, "CLIENTE" + std::to_string(c));
        cliente.exec();
        cliente.reset();
        const int64_t id = db.getLastInsertRowid();
        sede.bind(1, id);
        sede.bind(2, "Via Roma " + std::to_string(c));
        sede.bind(3, "0543 " + std::to_string(100000 + c));
        sede.exec();
        sede.reset();
        for (int d = 0; d < Documenti; ++d) {
            const bool notaCredito = d == Documenti - 1;
            documento.bind(1, c);
            documento.bind(2, ++numero);
            documento.bind(3, data(2024, (c + d * 60) % 300));
            documento.bind(4, int64_t(1000000 + (c * 37 + d * 1234) % 900000) * 100);
            documento.bind(5, notaCredito ? -1 : 1);
            documento.bind(6, d < 2 ? 1 : 0);
            documento.exec();
            documento.reset();
            const int64_t idDocumento = db.getLastInsertRowid();
            for (int i = 0; i < (d % 2 == 0 ? 2 : 1); ++i) {
                incasso.bind(1, idDocumento);
                incasso.bind(2, data(2024, (c + d * 60 + 20 + i) % 330));
                incasso.bind(3, int64_t(100000 + (c % 50) * 1000) * 100);
                if (tipo % 7 == 6)
                    incasso.bind(4); // no type
                else
                    incasso.bind(4, tipo % 7);
                ++tipo;
                incasso.bind(5, i == 0 ? "Acconto" : "Saldo");
                incasso.exec();
                incasso.reset();
            }
        }
        for (int p = 0; p < 2; ++p) {
            proForma.bind(1, c);
            proForma.bind(2, c * 2 + p);
            proForma.bind(3, data(2024, (c + p * 90) % 360));
            proForma.bind(4, int64_t(300000 + c % 1000) * 100);
            proForma.bind(5, p);
            proForma.exec();
            proForma.reset();
        }
    }
    t.commit();
}

AziendaInMemoria &azienda()
{
    static AziendaInMemoria a(QStringLiteral("bench_merge"), Codice, [](const QString &file) { riempi(file); });
    static const bool selezionati = [] {
        if (SelezioneClienti::Archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Seleziona({}) !=
            Clienti)
            throw std::runtime_error("selezione");
        return true;
    }();
    (void)selezionati;
    return a;
}

// The merge window's way.
qsizetype unione()
{
    const QString r = mMacro::EspandiMacro(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), Pagina, false);
    if (mMacro::nClientiElaborati() != Clienti)
        throw std::runtime_error("clienti elaborati");
    return r.size();
}

void aggiungi(QString &testo, SQLite::Statement &q)
{
    for (int i = 0; i < q.getColumnCount(); ++i) {
        const SQLite::Column c = q.getColumn(i);
        testo += QString::fromUtf8(c.getText(), c.getBytes());
        testo += u'|';
    }
}

// The floor: the same rows by prepared statements, every value joined as text.
qsizetype pavimento(SQLite::Database &db, const std::string &postazione)
{
    SQLite::Statement selezione(db, "SELECT ClientiSelezionati.IDRubrica FROM ClientiSelezionati LEFT JOIN Rubrica ON "
                                    "Rubrica.ID = ClientiSelezionati.IDRubrica WHERE ClientiSelezionati.Postazione = ? "
                                    "AND ClientiSelezionati.Flag ORDER BY Rubrica.RagioneSociale, "
                                    "ClientiSelezionati.IDRubrica");
    SQLite::Statement rubrica(db, "SELECT Codice, RagioneSociale, PartitaIva, Email FROM Rubrica WHERE ID = ?");
    SQLite::Statement sede(db, "SELECT Indirizzo, Comune, Telefono, Provincia, CAP, Fax FROM RubricaSedi "
                               "WHERE RecapitoPostale AND IDRubrica = ? ORDER BY rowid LIMIT 1");
    SQLite::Statement documenti(db, "SELECT FattureEmesse.ID, FattureEmesse.NumeroDocumento, "
                                    "FattureEmesse.DataDocumento, FattureEmesse.Importo, FattureEmesse.SegnoMovimento, "
                                    "FattureEmesse.PartitaChiusa, Incassi.ID, Incassi.DataIncasso, Incassi.Importo, "
                                    "Incassi.TipoIncasso, Incassi.Note FROM FattureEmesse LEFT JOIN Incassi ON "
                                    "Incassi.IDFatturaEmessa = FattureEmesse.ID WHERE FattureEmesse.codRubrica = ? "
                                    "ORDER BY FattureEmesse.DataDocumento, FattureEmesse.NumeroDocumento, Incassi.ID");
    SQLite::Statement proForma(db, "SELECT NumeroDocumento, DataDocumento, Importo, PartitaChiusa FROM "
                                   "FattureProForma WHERE codRubrica = ? ORDER BY DataDocumento, NumeroDocumento");
    selezione.bind(1, postazione);
    QString testo;
    while (selezione.executeStep()) {
        const int64_t id = selezione.getColumn(0).getInt64();
        rubrica.bind(1, id);
        int64_t codice = 0;
        if (rubrica.executeStep()) {
            codice = rubrica.getColumn(0).getInt64();
            aggiungi(testo, rubrica);
        }
        rubrica.reset();
        sede.bind(1, id);
        while (sede.executeStep())
            aggiungi(testo, sede);
        sede.reset();
        documenti.bind(1, codice);
        while (documenti.executeStep())
            aggiungi(testo, documenti);
        documenti.reset();
        proForma.bind(1, codice);
        while (proForma.executeStep())
            aggiungi(testo, proForma);
        proForma.reset();
    }
    return testo.size();
}

void BM_Unione(benchmark::State &state)
{
    azienda();
    qsizetype caratteri = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(caratteri = unione());
    state.counters["caratteri"] = double(caratteri);
}
BENCHMARK(BM_Unione)->Unit(benchmark::kMillisecond)->Iterations(2);

// Both sides in turns, in the same run: the ratio of the best times.
void BM_Rapporto(benchmark::State &state)
{
    azienda();
    SQLite::Database db(azienda().file.toStdString(), SQLite::OPEN_READONLY);
    FunzioniSql::Registra(db.getHandle());
    const std::string postazione = ComandiRubrica::PostazioneSelezione().toStdString();
    qint64 minimoPavimento = std::numeric_limits<qint64>::max();
    qsizetype caratteriPavimento = 0;
    qint64 minimoUnione = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(caratteriPavimento = pavimento(db, postazione));
        minimoPavimento = qMin(minimoPavimento, t.nsecsElapsed());
        t.restart();
        benchmark::DoNotOptimize(unione());
        minimoUnione = qMin(minimoUnione, t.nsecsElapsed());
    }
    state.counters["clienti"] = double(Clienti);
    state.counters["caratteri_pavimento"] = double(caratteriPavimento);
    state.counters["pavimento_ms"] = double(minimoPavimento) / 1e6;
    state.counters["unione_ms"] = double(minimoUnione) / 1e6;
    state.counters["rapporto"] = double(minimoUnione) / double(minimoPavimento);
    Obiettivi::Rapporto("stampa_unione", double(minimoUnione) / 1e6, double(minimoPavimento) / 1e6, 2.0, "ms");
}
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Freed memory stays with the program: on this virtual machine the first
    // touch of a page costs about 50 microseconds, so the tens of megabytes of
    // text both sides write would otherwise be measured more than the work.
    // Every run after the first reuses memory already touched, on both sides.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    QCoreApplication app(argc, argv);
    Orologio::Imposta([] { return QDateTime(QDate(2025, 1, 15), QTime(10, 0)); });
    return Obiettivi::Esegui(argc, argv);
}
