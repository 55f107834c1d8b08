// What the transfer to the accounting program costs: TrasferimentoDati over
// 10,000 invoices with two VAT lines each, 10,000 collections and 10,000
// customers with a person and a branch (every row waiting), against a floor
// that reads the same rows and columns with prepared statements and writes
// the same bytes into three files, in the same run. The goal is a ratio of at most 2. Between two runs every mark is
// cleared again (not timed). BM_Rapporto runs both in turns: counter
// "rapporto", and the goal line "esportazione_contabile" on the mean times.
#include "common/Allocatore.h"
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"

#include "common/Connessione.h"
#include "common/IstruzioniPreparate.h"
#include "common/tqGestioneTabelle.h"
#include "exchange/TrasferimentoDati.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

namespace tg = tqGestioneTabelle;

// Count of invoices, of collections and of customers alike. The result checks compare against it,
// so the seeding loop and those checks stay in step when it changes.
constexpr int Righe = 10000;
// Last day given to the transfer. It lies after every seeded date, the latest being a collection
// on 4 January 2025, so the date limit leaves no row out.
const QDate Massima(2025, 12, 31);

RecordContabili::Impostazioni Impostazioni()
{
    RecordContabili::Impostazioni i;
    i.codiceAzienda = QStringLiteral("DIT01");
    i.attivita = QStringLiteral("1");
    i.causaleFatture = QStringLiteral("FV");
    i.causaleNoteCredito = QStringLiteral("NC");
    i.causaleIncassi = QStringLiteral("INC");
    i.contoFatture = QStringLiteral("580100");
    i.contoNoteCredito = QStringLiteral("580200");
    i.contoIncassi = QStringLiteral("180000");
    return i;
}

// Built once and shared by the benchmarks. It holds the seeded company, the connection to it, the
// two output folders and the bytes of one trial transfer, which the floor writes back.
struct Ambiente
{
    // Declared before the connection, so it is destroyed after this struct has let go of its share
    // of that connection.
    std::unique_ptr<AziendaInMemoria> azienda;
    std::shared_ptr<tg::Connessione> connessione;
    QString uscita;
    QString pavimento;
    // The bytes of the three files, as the transfer wrote them.
    QByteArray inf, mov, rub;
    // Set only by the last step of the constructor. Each early return leaves it false, and the
    // benchmarks then skip instead of measuring a half-built company.
    bool pronto = false;

    // The order matters: seed the company, take its connection, create the folders, run one
    // transfer, and only then read back the files that transfer wrote.
    Ambiente()
    {
        try {
            azienda = std::make_unique<AziendaInMemoria>(
                QStringLiteral("bench_esportazione"), QStringLiteral("0001"), [](const QString &file) {
                    auto c = tg::Connessione::Apri(file);
                    // One transaction around the roughly 60,000 inserts, so that they are
                    // confirmed together and not one by one.
                    c->IniziaTransazione();
                    // The codes are padded with leading spaces to five characters. The VAT lines
                    // inserted below use the same padded form, so the two match as text.
                    c->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, SiglaContabilita) VALUES "
                                             "('   22', 'Iva 22%', '22'), ('   10', 'Iva 10%', '10')"));
                    c->Esegui(QStringLiteral("INSERT INTO PianoDeiConti (Sigla, ContoContabilita) VALUES "
                                             "('RICAVI', '700100'), ('BANCA', '180200')"));
                    for (int n = 1; n <= Righe; ++n) {
                        const QString nome = QStringLiteral("Cliente di prova numero %1 S.r.l.").arg(n);
                        // ID and Codice are both n, so invoices can refer to the customer by the
                        // same number. The VAT number is n padded to eleven digits: 42 gives
                        // 00000000042.
                        c->Esegui(QStringLiteral("INSERT INTO Rubrica (ID, Codice, RagioneSociale, ChiaveRicerca, "
                                                 "PartitaIva, CodiceFiscale, Email) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                  {n, n, nome, nome.toUpper(), QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0')),
                                   QString(), QStringLiteral("cliente%1@esempio.it").arg(n)});
                        c->Esegui(QStringLiteral("INSERT INTO RubricaPersone (IDRubrica, Tipo, Cognome, Nome, "
                                                 "Telefono) VALUES (?, 0, 'Rossi', 'Mario', '0543 123456')"),
                                  {n});
                        c->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, "
                                                 "Comune, Provincia) VALUES (?, 0, 'Via Roma 1', '47121', 'Forlì', "
                                                 "'FC')"),
                                  {n});
                        // Spreads the invoices over 360 days, from 1 January 2024 (n = 360,
                        // remainder 0) to 25 December 2024 (remainder 359).
                        const QDate data = QDate(2024, 1, 1).addDays(n % 360);
                        c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (ID, codRubrica, NumeroDocumento, "
                                                 "DataDocumento, Importo, SegnoMovimento, Sezionale) VALUES "
                                                 "(?, ?, ?, ?, 1320000, 1, 1)"),
                                  {n, n, n, data});
                        // Two lines per invoice, one with an account code and one with an empty
                        // one, so both kinds of row are present in equal number.
                        c->Esegui(QStringLiteral("INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, "
                                                 "CodSiglaIva, CodPianoDeiConti, Imponibile, Iva) VALUES "
                                                 "(?, '   22', 'RICAVI', 1000000, 220000), "
                                                 "(?, '   10', '', 1000000, 100000)"),
                                  {n, n});
                        // Odd n gets the account BANCA and even n a null string, so half of the
                        // collections name no account. Each is dated ten days after its invoice.
                        c->Esegui(QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, "
                                                 "ContoIncasso) VALUES (?, ?, 1320000, ?)"),
                                  {n, data.addDays(10), n % 2 ? QStringLiteral("BANCA") : QString()});
                    }
                    c->ConfermaTransazione();
                });
        } catch (const std::exception &) {
            return;
        }
        connessione = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        // The trailing slash is needed, because file names are appended directly to these paths.
        // Separate folders keep the floor from overwriting the files of the transfer.
        uscita = azienda->dir->path() + QStringLiteral("/uscita/");
        pavimento = azienda->dir->path() + QStringLiteral("/pavimento/");
        QDir().mkpath(uscita);
        QDir().mkpath(pavimento);
        try {
            // An untimed trial run: it proves that the transfer handles all the rows and produces
            // the bytes the floor needs.
            if (!Esporta())
                return;
        } catch (const std::exception &) {
            return;
        }
        inf = Leggi(uscita + TrasferimentoDati::FileControllo);
        mov = Leggi(uscita + TrasferimentoDati::FileMovimenti);
        rub = Leggi(uscita + TrasferimentoDati::FileRubrica);
        // One movement record for each invoice and each collection, hence 2 * Righe, and one
        // customer record per customer. A file that could not be read comes back empty and fails
        // here too.
        pronto = mov.size() == 2 * Righe * RecordContabili::LunghezzaMovimento &&
                 rub.size() == Righe * RecordContabili::LunghezzaCliente;
    }

    // Returns an empty array when the file cannot be opened. Inside the struct this name hides the
    // free function Leggi, which reads query rows.
    static QByteArray Leggi(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every row waiting again.
    void Azzera() const
    {
        connessione->IniziaTransazione();
        // A table name cannot be bound as a parameter, so it is put into the text. The names come
        // only from this fixed list.
        for (const char *t : {"FattureEmesse", "Incassi", "Rubrica"})
            connessione->Esegui(QStringLiteral("UPDATE %1 SET Esportato = 0").arg(QString::fromLatin1(t)));
        connessione->ConfermaTransazione();
    }

    // Clears the marks first, so the outcome does not depend on earlier runs. It succeeds only if
    // all three counts equal Righe; exceptions pass to the caller.
    bool Esporta() const
    {
        Azzera();
        TrasferimentoDati t(connessione, Impostazioni(), uscita, Massima);
        const TrasferimentoDati::Esito e = t.Esegui();
        return e.fatture == Righe && e.incassi == Righe && e.clienti == Righe;
    }
};

Ambiente &ambiente()
{
    // Created at the first call. Each benchmark checks pronto before its loop, so the seeding
    // never falls inside a timed iteration.
    static Ambiente a;
    return a;
}

// Reads every column of every row of the query, as text, whole number,
// amount or date by kind (t, i, a, d): what a plain reader pays for the rows.
qint64 Leggi(tg::Connessione &c, const QString &sql, const char *tipi, const QVariantList &valori = {})
{
    // The sum has no meaning of its own. It makes use of every value read, and the caller tests
    // it.
    qint64 n = 0;
    tg::Cursore r(c, sql, valori);
    while (r.Avanti()) {
        // The string needs one letter per selected column, in the same order, since its length
        // decides how many columns are read. A letter outside the four cases would read nothing.
        for (int i = 0; tipi[i]; ++i) {
            switch (tipi[i]) {
            case 't':
                n += r.Testo(i).size();
                break;
            case 'i':
                n += r.Intero(i);
                break;
            case 'a':
                n += r.Importo(i).grezzo();
                break;
            case 'd':
                // An invalid QDate has day 0, so a missing date adds nothing to the sum.
                n += r.Data(i).day();
                break;
            }
        }
    }
    return n;
}

// The floor: the same rows and columns read by prepared statements, and the
// same bytes written into three files.
bool Pavimento()
{
    tg::Connessione &c = *ambiente().connessione;
    // The day after Massima, used with a strict "less than". If Massima changes, this must change
    // with it, or the two sides read different rows.
    const QString limite = QStringLiteral("2026-01-01");
    qint64 letti = 0;
    // The join repeats invoice and customer columns for each VAT line: 10,000 invoices with two
    // lines give 20,000 rows of 13 columns.
    letti += Leggi(c,
                   QStringLiteral("SELECT f.ID, f.NumeroDocumento, f.DataDocumento, f.Importo, r.Codice, "
                                  "r.RagioneSociale, r.PartitaIva, r.CodiceFiscale, d.ID, d.CodSiglaIva, "
                                  "d.Imponibile, d.Iva, d.CodPianoDeiConti FROM FattureEmesse f LEFT JOIN Rubrica r "
                                  "ON r.Codice = f.codRubrica LEFT JOIN FattureEmesseDettaglioIva d ON "
                                  "d.IDFatturaEmessa = f.ID WHERE f.DataDocumento < ?"),
                   "iidaitttitaat", {limite});
    letti += Leggi(c,
                   QStringLiteral("SELECT i.ID, i.IDFatturaEmessa, i.DataIncasso, i.Importo, i.ContoIncasso, "
                                  "f.DataDocumento, f.NumeroDocumento, f.codRubrica, r.RagioneSociale FROM Incassi i "
                                  "LEFT JOIN FattureEmesse f ON f.ID = i.IDFatturaEmessa LEFT JOIN Rubrica r ON "
                                  "r.Codice = f.codRubrica WHERE i.DataIncasso < ?"),
                   "iidatdiit", {limite});
    letti += Leggi(c,
                   QStringLiteral("SELECT ID, Codice, CodiceFiscale, PartitaIva, EscludiComunicazione, "
                                  "RagioneSociale, StatoEstero, Email FROM Rubrica"),
                   "iittittt");
    letti += Leggi(c,
                   QStringLiteral("SELECT IDRubrica, Cognome, Nome, Sesso, DataNascita, ComuneNascita, "
                                  "ProvinciaNascita, Email, Telefono FROM RubricaPersone"),
                   "itttdtttt");
    letti += Leggi(c,
                   QStringLiteral("SELECT IDRubrica, Indirizzo, CAP, Comune, Provincia, Telefono, Fax FROM "
                                  "RubricaSedi"),
                   "itttttt");
    const auto scrivi = [](const QString &file, const QByteArray &dati) {
        QFile f(file);
        // A short write counts as failure. The file is closed when f goes out of scope, so
        // flushing and closing are part of the floor's time.
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
    };
    const QString p = ambiente().pavimento;
    // A zero sum means that no usable rows came back, and then nothing is written. The chain stops
    // at the first file that fails.
    return letti > 0 && scrivi(p + QStringLiteral("a.inf"), ambiente().inf) &&
           scrivi(p + QStringLiteral("a.mov"), ambiente().mov) && scrivi(p + QStringLiteral("a.rub"), ambiente().rub);
}

void BM_Trasferimento(benchmark::State &state)
{
    if (!ambiente().pronto) {
        state.SkipWithError("ambiente non creato");
        return;
    }
    for (auto _ : state) {
        // Clearing the marks is needed before each run, or the transfer would find no waiting
        // rows, but its cost must stay out of the measure.
        state.PauseTiming();
        ambiente().Azzera();
        state.ResumeTiming();
        TrasferimentoDati t(ambiente().connessione, Impostazioni(), ambiente().uscita, Massima);
        if (t.Esegui().fatture != Righe)
            state.SkipWithError("trasferimento incompleto");
    }
}

void BM_Pavimento(benchmark::State &state)
{
    if (!ambiente().pronto) {
        state.SkipWithError("ambiente non creato");
        return;
    }
    for (auto _ : state)
        if (!Pavimento())
            state.SkipWithError("pavimento");
}

// Each iteration times one transfer and then one floor, so a slow spell of the machine tends to
// touch both sides of the ratio.
void BM_Rapporto(benchmark::State &state)
{
    if (!ambiente().pronto) {
        state.SkipWithError("ambiente non creato");
        Obiettivi::NonMisurato("esportazione_contabile", "ambiente non creato");
        return;
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> trasferimento{0}, pavimento{0};
    for (auto _ : state) {
        ambiente().Azzera();
        const auto a = Orologio::now();
        // Built after the first clock reading, so construction is timed. The object lives until
        // the end of the iteration, so its destruction falls outside both intervals.
        TrasferimentoDati t(ambiente().connessione, Impostazioni(), ambiente().uscita, Massima);
        const bool riuscito = t.Esegui().clienti == Righe;
        const auto b = Orologio::now();
        const bool floor = Pavimento();
        const auto c = Orologio::now();
        if (!riuscito || !floor)
            state.SkipWithError("trasferimento incompleto");
        trasferimento += b - a;
        pavimento += c - b;
    }
    const double giri = double(state.iterations());
    state.counters["ms_trasferimento"] = trasferimento.count() / giri;
    state.counters["ms_pavimento"] = pavimento.count() / giri;
    // Both totals cover the same iterations, so their ratio equals that of the means: 300 ms and
    // 200 ms over three rounds give 100 / 66.7, that is 1.5.
    state.counters["rapporto"] = trasferimento.count() / pavimento.count();
    // After a failed round the times are not comparable, so the goal is recorded as not measured
    // instead of getting a ratio.
    if (state.error_occurred())
        Obiettivi::NonMisurato("esportazione_contabile", "trasferimento incompleto");
    else
        Obiettivi::Rapporto("esportazione_contabile", trasferimento.count() / giri, pavimento.count() / giri, 2.0,
                            "ms");
}

BENCHMARK(BM_Pavimento)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trasferimento)->Unit(benchmark::kMillisecond);
// The count is fixed at three rounds, while for the two benchmarks above the library chooses it.
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // As the program's main: freed memory is kept for the next rows.
    Allocatore::Imposta();
    return Obiettivi::Esegui(argc, argv);
}
