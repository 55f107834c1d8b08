// What the Postel batch file costs: 10,000 invoices of one year, three
// charge rows each, every customer with its postal branch, read from the
// company (LetturaPostel) and written as one file (FilePostel::Scrivi),
// against a floor measured in the same run: the same rows stepped through by
// prepared statements and the same number of bytes written in one piece. The
// goal is a ratio of at most 2: counter "rapporto" and the goal line
// "file_postel" on the mean times. The slip mailing's data file of the same
// invoices, in both layouts (LetturaPostel::FattureBollettini and the list's
// export, StampaBollettazione), against a floor made of the libraries
// alone: the same rows read by statements prepared through SQLiteCpp and the
// same cells written as the same spreadsheet by libxml2's xmlTextWriter: goal
// lines "dati_postel_standard" and "dati_postel_zov", at most 2. The ZOV
// layout cut every invoice's line texts twice (once to count the columns it
// keeps, once for its cells) and formatted the invoice's date four times a
// row through QDate::toString: ZOV 2.00 to 2.06, standard 1.89 to 1.94 in
// three rounds. With the texts cut once for the batch, each row's date
// composed once digit by digit, and the worksheet keeping a cell's text
// uncopied when it holds nothing to leave out: ZOV 1.67 to 1.80, standard
// 1.66 to 1.78 (Release, load average 9). The rest of the program's time is
// the worksheet's writing through QXmlStreamWriter and the reading. The
// automatic collection of a return file of 10,000 payment lines over the
// 10,000 open invoices (lines read, ArchivioIncassoPostel::Incassa), against
// the same lookups, inserts and updates by prepared statements in one
// transaction: goal line "incasso_postel", at most 2.
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"
#include "support/SoloLibrerie.h"

#include "common/Allocatore.h"
#include "common/Connessione.h"
#include "common/IstruzioniPreparate.h"
#include "common/Transazione.h"
#include "platform/cMotoreStampa.h"
#include "postel/ArchivioIncassoPostel.h"
#include "postel/FileIncassoPostel.h"
#include "postel/FilePostel.h"
#include "postel/LetturaPostel.h"
#include "postel/StampaBollettazione.h"

#include <QApplication>
#include <QDate>
#include <QFile>

#include <SQLiteCpp/Statement.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int Fatture = 10000;
constexpr int Clienti = 500;
constexpr int RighePerFattura = 3;

struct Ambiente
{
    std::unique_ptr<AziendaInMemoria> azienda;
    QString uscita;
    qint64 byte = 0; // the size of the file, for the floor's write
    bool pronto = false;

    Ambiente()
    {
        try {
            azienda = std::make_unique<AziendaInMemoria>(
                QStringLiteral("bench_postel"), QStringLiteral("0001"), [](const QString &file) {
                    auto c = tqGestioneTabelle::Connessione::Apri(file);
                    c->IniziaTransazione();
                    c->Esegui(QStringLiteral("INSERT INTO DatiStudio (Denominazione, Piede1, Piede2, Piede4) VALUES "
                                             "('Studio Dolvenstra Srl', 'Via Garibaldi 10 - 47121 Forlì', "
                                             "'P.IVA 01234567897', 'www.dolvenstra.it')"));
                    for (int k = 1; k <= Clienti; ++k) {
                        c->Esegui(QStringLiteral("INSERT INTO Rubrica (ID, Codice, RagioneSociale) VALUES (?, ?, ?)"),
                                  {k, k, QStringLiteral("Cliente %1 Srl").arg(k)});
                        c->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, "
                                                 "Comune, Provincia, RecapitoPostale) VALUES (?, 0, ?, '20100', "
                                                 "'Milano', 'MI', 1)"),
                                  {k, QStringLiteral("Via Roma %1").arg(k)});
                    }
                    for (int n = 1; n <= Fatture; ++n) {
                        const QDate data = QDate(2024, 1, 1).addDays(n % 360);
                        const int cliente = n % Clienti + 1;
                        c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (ID, NumeroDocumento, codRubrica, "
                                                 "DataDocumento, SegnoMovimento, Sezionale, Imponibile, Iva, "
                                                 "Importo, TotaleAltriAddebiti, CodiceIncasso) VALUES "
                                                 "(?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?)"),
                                  {n, n, cliente, data, Currency::daUnita(300).comeVariant(),
                                   Currency::daUnita(66).comeVariant(), Currency::daUnita(368).comeVariant(),
                                   Currency::daUnita(2).comeVariant(),
                                   QStringLiteral("2024%1").arg(n, 14, 10, QLatin1Char('0'))});
                        for (int r = 1; r <= RighePerFattura; ++r)
                            c->Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, codRubrica, "
                                                     "RigaInFattura, Importo, TipoAddebito, RichiestaQuantita, "
                                                     "Quantita, ImportoUnitario) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                      {n, cliente,
                                       QStringLiteral("Canone di assistenza contabile e fiscale del mese, "
                                                      "riga %1 della fattura %2")
                                           .arg(r)
                                           .arg(n),
                                       Currency::daUnita(100).comeVariant(), r == 3 ? 1 : 0, r == 2,
                                       Currency::daUnita(2).comeVariant(), Currency::daUnita(50).comeVariant()});
                    }
                    c->ConfermaTransazione();
                });
        } catch (const std::exception &) {
            return;
        }
        uscita = azienda->dir->path() + QStringLiteral("/temp/");
        pronto = true;
    }
};

Ambiente &ambiente()
{
    static Ambiente a;
    return a;
}

std::shared_ptr<tqGestioneTabelle::Connessione> connessione()
{
    return tqGestioneTabelle::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

// The run's writer: the values gathered, the file composed and written whole.
bool Genera()
{
    const LetturaPostel lettura(connessione());
    FilePostel::LottoPostel lotto;
    lotto.responsabile = QStringLiteral("Mario Rossi");
    lotto.codicePostel = QStringLiteral("ABC123");
    lotto.contoCorrente = QStringLiteral("12345678");
    lotto.noteBollettino = QStringLiteral("Pagamento entro 30 giorni dalla data della fattura.");
    lotto.studio = lettura.Studio(QStringLiteral("0001"));
    LetturaPostel::Selezione s = lettura.Fatture(2024, 1, Fatture);
    if (s.fatture.size() != Fatture)
        return false;
    lotto.fatture = std::move(s.fatture);
    const QString percorso = ambiente().uscita + QStringLiteral("SIABC1230.asc");
    FilePostel::Scrivi(percorso, lotto);
    ambiente().byte = QFile(percorso).size();
    return true;
}

// The floor: the same rows stepped through by prepared statements, the same bytes written in one piece.
bool Pavimento()
{
    namespace tg = tqGestioneTabelle;
    const QVariantList valori{QStringLiteral("2024-01-01"), QStringLiteral("2025-01-01"), 1, Fatture};
    const QString filtro = QStringLiteral("F.DataDocumento >= ? AND F.DataDocumento < ? AND F.SegnoMovimento = 1 "
                                          "AND coalesce(F.Sezionale, 0) < 6 AND F.NumeroDocumento >= ? AND "
                                          "F.NumeroDocumento <= ?");
    qint64 righe = 0;
    {
        tg::Cursore c(*connessione(),
                      QStringLiteral("SELECT I.IDFatturaEmessa, I.RigaInFattura, I.TipoAddebito, I.Importo, "
                                     "I.RichiestaQuantita, I.Quantita, I.ImportoUnitario FROM ImportiDaFatturare AS I "
                                     "INNER JOIN FattureEmesse AS F ON I.IDFatturaEmessa = F.ID WHERE ") +
                          filtro + QStringLiteral(" ORDER BY I.IDFatturaEmessa, I.ID"),
                      valori);
        while (c.Avanti())
            righe += c.Testo(1).size() > 0;
    }
    qint64 fatture = 0;
    {
        tg::Cursore c(*connessione(),
                      QStringLiteral("SELECT F.ID, F.NumeroDocumento, F.codRubrica, F.DataDocumento, F.Importo, "
                                     "F.Imponibile, F.Iva, F.TotaleAltriAddebiti, F.CodiceIncasso, R.RagioneSociale, "
                                     "S.rowid, S.Indirizzo, S.CAP, S.Comune, S.Provincia "
                                     "FROM (FattureEmesse AS F LEFT JOIN Rubrica AS R ON F.codRubrica = R.Codice) "
                                     "LEFT JOIN RubricaSedi AS S ON S.rowid = (SELECT P.rowid FROM RubricaSedi AS P "
                                     "WHERE P.IDRubrica = R.ID AND P.RecapitoPostale <> 0 ORDER BY P.rowid LIMIT 1) "
                                     "WHERE ") +
                          filtro + QStringLiteral(" ORDER BY F.NumeroDocumento, F.DataDocumento, F.ID"),
                      valori);
        while (c.Avanti())
            fatture += c.Testo(9).size() > 0;
    }
    const QByteArray dati(ambiente().byte, 'x');
    QFile f(ambiente().uscita + QStringLiteral("pavimento.asc"));
    const bool scritto = f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
    f.close();
    return scritto && fatture == Fatture && righe == qint64(Fatture) * RighePerFattura;
}

// The data file of one layout, as the slip mailing run writes it.
bool DatiBollettini(FileDatiPostel::Tracciato t)
{
    const LetturaPostel lettura(connessione());
    const LetturaPostel::SelezioneBollettini s = lettura.FattureBollettini(2024, 1, Fatture);
    StampaBollettazione::Lotto lotto;
    lotto.anno = QStringLiteral("2024");
    lotto.da = QStringLiteral("1");
    lotto.a = QString::number(Fatture);
    lotto.scadenza = QDate(2024, 3, 31);
    lotto.scadenzaTestuale = QStringLiteral("31/03/2024");
    lotto.nomeStampa = QStringLiteral("__POSTEL__") + ambiente().uscita + QStringLiteral("dati");
    return s.fatture.size() == Fatture && StampaBollettazione::StampaElencoPostel(nullptr, t, lotto, s.fatture, true);
}

// A cell's text as the spreadsheet stores a number: "1.234,50" as
// "1234.50"; empty when it is not one.
QByteArray NumeroXml(const QString &testo)
{
    QByteArray n;
    for (const QChar c : testo.trimmed()) {
        if (c == QLatin1Char('.'))
            continue;
        if (c == QLatin1Char(','))
            n += '.';
        else if (c.isDigit() || c == QLatin1Char('-'))
            n += char(c.unicode());
        else
            return {};
    }
    return n;
}

// Its floor, made of the libraries alone: the same rows stepped through by
// statements prepared once through SQLiteCpp (the invoices, then each
// invoice's lines), and the same cells written as the same spreadsheet by
// libxml2's xmlTextWriter, the file written whole by QSaveFile.
bool PavimentoBollettini(FileDatiPostel::Tracciato t, const QList<QStringList> &celle, int p)
{
    auto db = SoloLibrerie::ApriComeLaConnessione(*connessione());
    std::vector<int64_t> id;
    {
        SQLite::Statement st(*db, "SELECT F.ID, F.NumeroDocumento, F.codRubrica, F.DataDocumento, F.Importo, "
                                  "F.Imponibile, F.Iva, F.CodiceIncasso, R.TitoloCortesia, R.RagioneSociale, "
                                  "R.CodiceFiscale, S.rowid, S.Indirizzo, S.CAP, S.Comune, S.Provincia "
                                  "FROM (FattureEmesse AS F LEFT JOIN Rubrica AS R ON F.codRubrica = R.Codice) "
                                  "LEFT JOIN RubricaSedi AS S ON S.rowid = (SELECT P.rowid FROM RubricaSedi AS P "
                                  "WHERE P.IDRubrica = R.ID AND P.RecapitoPostale <> 0 ORDER BY P.rowid LIMIT 1) "
                                  "WHERE F.DataDocumento >= ? AND F.DataDocumento < ? AND F.SegnoMovimento = 1 "
                                  "AND coalesce(F.Sezionale, 0) < 6 AND F.NumeroDocumento >= ? AND "
                                  "F.NumeroDocumento <= ? ORDER BY F.NumeroDocumento, F.DataDocumento, F.ID");
        st.bind(1, "2024-01-01");
        st.bind(2, "2025-01-01");
        st.bind(3, 1);
        st.bind(4, Fatture);
        while (st.executeStep())
            id.push_back(st.getColumn(0).getInt64());
    }
    qint64 righe = 0;
    SQLite::Statement st(*db, "SELECT RigaInFattura, RichiestaQuantita, Quantita, ImportoUnitario FROM "
                              "ImportiDaFatturare WHERE IDFatturaEmessa = ? ORDER BY OrdineRighe, ID");
    for (const int64_t i : id) {
        st.bind(1, i);
        while (st.executeStep())
            righe += st.getColumn(0).getBytes() > 0;
        st.reset();
    }
    const QList<bool> numeriche = FileDatiPostel::ColonneNumeriche(t, p);
    SoloLibrerie::Foglio foglio;
    for (const QStringList &riga : celle) {
        foglio.Riga();
        for (qsizetype k = 0; k < riga.size(); ++k) {
            const QByteArray numero = numeriche.value(k) ? NumeroXml(riga[k]) : QByteArray();
            if (numero.isEmpty())
                foglio.Cella("String", riga[k].toUtf8());
            else
                foglio.Cella("Number", numero);
        }
    }
    const bool scritto = foglio.Salva(ambiente().uscita + QStringLiteral("pavimento.xls"));
    return scritto && id.size() == size_t(Fatture) && righe == qint64(Fatture) * RighePerFattura;
}

void BM_DatiBollettini(benchmark::State &state)
{
    const auto t = state.range(0) == 0 ? FileDatiPostel::Tracciato::Standard : FileDatiPostel::Tracciato::Zov;
    const std::string nome = t == FileDatiPostel::Tracciato::Standard ? "dati_postel_standard" : "dati_postel_zov";
    if (!ambiente().pronto) {
        state.SkipWithError("ambiente non creato");
        Obiettivi::NonMisurato(nome, "ambiente non creato");
        return;
    }
    // The cells of the floor: those the run writes, composed once beforehand.
    const LetturaPostel::SelezioneBollettini s = LetturaPostel(connessione()).FattureBollettini(2024, 1, Fatture);
    const int p = t == FileDatiPostel::Tracciato::Zov ? FileDatiPostel::ColonneRigheZov(s.fatture) : 0;
    QList<QStringList> celle{FileDatiPostel::Intestazioni(t, p)};
    for (const auto &f : s.fatture)
        celle << FileDatiPostel::Celle(t, f, QStringLiteral("31/03/2024"), QDate(2024, 3, 31), p);
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> file{0}, pavimento{0};
    for (auto _ : state) {
        const auto a = Orologio::now();
        const bool riuscito = DatiBollettini(t);
        const auto b = Orologio::now();
        const bool floor = PavimentoBollettini(t, celle, p);
        const auto c = Orologio::now();
        if (!riuscito || !floor)
            state.SkipWithError("file incompleto");
        file += b - a;
        pavimento += c - b;
    }
    const double giri = double(state.iterations());
    state.counters["ms_file"] = file.count() / giri;
    state.counters["ms_pavimento"] = pavimento.count() / giri;
    state.counters["rapporto"] = file.count() / pavimento.count();
    if (state.error_occurred())
        Obiettivi::NonMisurato(nome, "file incompleto");
    else
        Obiettivi::Rapporto(nome, file.count() / giri, pavimento.count() / giri, 2.0, "ms");
}

void BM_FilePostel(benchmark::State &state)
{
    if (!ambiente().pronto) {
        state.SkipWithError("ambiente non creato");
        return;
    }
    for (auto _ : state)
        if (!Genera())
            state.SkipWithError("file incompleto");
}

void BM_Rapporto(benchmark::State &state)
{
    if (!ambiente().pronto || !Genera()) {
        state.SkipWithError("ambiente non creato");
        Obiettivi::NonMisurato("file_postel", "ambiente non creato");
        return;
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> file{0}, pavimento{0};
    for (auto _ : state) {
        const auto a = Orologio::now();
        const bool riuscito = Genera();
        const auto b = Orologio::now();
        const bool floor = Pavimento();
        const auto c = Orologio::now();
        if (!riuscito || !floor)
            state.SkipWithError("file incompleto");
        file += b - a;
        pavimento += c - b;
    }
    const double giri = double(state.iterations());
    state.counters["ms_file"] = file.count() / giri;
    state.counters["ms_pavimento"] = pavimento.count() / giri;
    state.counters["byte"] = double(ambiente().byte);
    state.counters["rapporto"] = file.count() / pavimento.count();
    if (state.error_occurred())
        Obiettivi::NonMisurato("file_postel", "file incompleto");
    else
        Obiettivi::Rapporto("file_postel", file.count() / giri, pavimento.count() / giri, 2.0, "ms");
}

// The collection's invoices get payment codes unique in their first 16
// characters (the bench company's own repeat them by the hundred); put back
// when done. Between runs the collections go and the items open again.
const QString CodiciUnici =
    QStringLiteral("UPDATE FattureEmesse SET CodiceIncasso = '2024' || substr('000000000000' || ID, -12) || '00'");
const QString CodiciOriginali =
    QStringLiteral("UPDATE FattureEmesse SET CodiceIncasso = '2024' || substr('00000000000000' || ID, -14)");

void RiapriFatture()
{
    connessione()->Esegui(QStringLiteral("DELETE FROM Incassi"));
    connessione()->Esegui(QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = 0"));
}

QByteArray FileRitorno()
{
    QByteArray b("000012345678;20240115;RENDICONTAZIONE\r\n");
    for (int n = 1; n <= Fatture; ++n)
        b += "115/01/2024;000012345678;" + QStringLiteral("2024%1").arg(n, 12, 10, QLatin1Char('0')).toLatin1() +
             ";EUR;000000036800\r\n";
    return b;
}

// The run: the file's lines read, every invoice collected and closed.
int Incasso(const QByteArray &file)
{
    QList<FileIncassoPostel::RigaIncasso> righe;
    for (const QString &r : FileIncassoPostel::Righe(file))
        righe << FileIncassoPostel::LeggiRiga(r);
    return ArchivioIncassoPostel(connessione())
        .Incassa(righe, QDateTime(QDate(2024, 2, 1), QTime(9, 0)), QStringLiteral("/ritorni/"));
}

// The floor: the same lookups, inserts and updates by prepared statements.
int PavimentoIncasso()
{
    namespace tg = tqGestioneTabelle;
    tg::Transazione t(connessione());
    int chiuse = 0;
    for (int n = 1; n <= Fatture; ++n) {
        const QString codice = QStringLiteral("2024%1").arg(n, 12, 10, QLatin1Char('0'));
        qint64 id = 0;
        Currency importo;
        {
            tg::Cursore c(*connessione(),
                          QStringLiteral("SELECT ID, Importo FROM FattureEmesse WHERE CodiceIncasso >= ? AND "
                                         "CodiceIncasso < ? AND PartitaChiusa = 0 LIMIT 1"),
                          {codice, codice + QLatin1Char(':')});
            if (!c.Avanti())
                continue;
            id = c.Intero(0);
            importo = c.Importo(1);
        }
        {
            tg::Scrittura w(*connessione(),
                            QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, "
                                           "ContoIncasso, TipoIncasso, Note, DataSistema) VALUES "
                                           "(?, '2024-01-15', ?, '', 3, ?, '2024-02-01 09:00:00')"));
            w << id << importo
              << QStringLiteral("Incasso fatt. n. %1 del 03/01/2024 con conto corrente postale").arg(n);
            w.Esegui();
        }
        tg::Scrittura u(*connessione(), QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = 1 WHERE ID = ?"));
        u << id;
        u.Esegui();
        ++chiuse;
    }
    t.commit();
    return chiuse;
}

void BM_IncassoPostel(benchmark::State &state)
{
    if (!ambiente().pronto) {
        state.SkipWithError("ambiente non creato");
        Obiettivi::NonMisurato("incasso_postel", "ambiente non creato");
        return;
    }
    connessione()->Esegui(CodiciUnici);
    const QByteArray file = FileRitorno();
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> incasso{0}, pavimento{0};
    for (auto _ : state) {
        state.PauseTiming();
        RiapriFatture();
        state.ResumeTiming();
        const auto a = Orologio::now();
        const int chiuse = Incasso(file);
        const auto b = Orologio::now();
        state.PauseTiming();
        RiapriFatture();
        state.ResumeTiming();
        const auto c = Orologio::now();
        const int floor = PavimentoIncasso();
        const auto d = Orologio::now();
        if (chiuse != Fatture || floor != Fatture)
            state.SkipWithError("incasso incompleto");
        incasso += b - a;
        pavimento += d - c;
    }
    RiapriFatture();
    connessione()->Esegui(CodiciOriginali);
    const double giri = double(state.iterations());
    state.counters["ms_incasso"] = incasso.count() / giri;
    state.counters["ms_pavimento"] = pavimento.count() / giri;
    state.counters["rapporto"] = incasso.count() / pavimento.count();
    if (state.error_occurred())
        Obiettivi::NonMisurato("incasso_postel", "incasso incompleto");
    else
        Obiettivi::Rapporto("incasso_postel", incasso.count() / giri, pavimento.count() / giri, 2.0, "ms");
}

BENCHMARK(BM_FilePostel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DatiBollettini)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IncassoPostel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    Allocatore::Imposta();
    // The print engine of the data file lays its pages out with the application's fonts.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
