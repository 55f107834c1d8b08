// Saving issued invoices: 10,000 invoices of five lines (two VAT codes, a
// contribution of 4 % subject to the withholding, withholding 20 %) with
// their totals and VAT summary computed beforehand by the editor's totals,
// stored by the editor's save (ArchivioFattureEmesse::Salva), one transaction
// per invoice; beside them the same rows (header, lines, VAT rows, e-invoice
// row) written by prepared SQLiteCpp statements, one transaction per invoice
// too (the floor). Both sides write their own copy of a company database
// built by the schema engine, with the program's settings (rollback journal,
// full sync, relations as triggers), taking turns by slices of 500 invoices
// so that both meet the same load. Measured in processor time of the thread
// (the kernel's work for the syncs included, the waits for the disk not), on
// disk (the system's temporary folder) and on a RAM disk (/dev/shm, where no
// sync waits and the save's own work shows). Goal: the save within 3x of the
// floor on both. The totals alone are measured apart (BM_SoloTotali), for
// reference. VELMORASTI_BENCH_SENZA_INDICI=1 drops the schema's non-unique
// indexes first.
//
// Measured on this machine (8 cores shared with other builds and benchmarks;
// the disk figures move by half with their load):
//   before, schema without the non-unique indexes: disk 23.3 s against 11.0 s
//     (2.12x), RAM disk 11.9 s against 2.0 s (5.83x, missed);
//   before, with them: disk 1.34x, RAM disk 2.30x (11.1 s against 4.8 s);
//   now, with them: disk 15.3 s against 14.1 s (1.09x), RAM disk 4.7 s against
//     3.9 s (1.19x); without them: disk 1.16x, RAM disk 1.30x (3.2 s against
//     2.5 s). The totals alone: 1.9 to 2.1 s for the 10,000 invoices.
// What took the time: the check that the card's number is still free read
// the whole year of its sequence on every save (a full scan of FattureEmesse
// comparing text dates, or with the index on sign, series, date and number
// every entry of the year), so each save cost more as the year grew: about
// three quarters of the save's time at 10,000 invoices on the RAM disk
// (sqlite3VdbeExec and sqlite3AtoF on top of the profile). The save now
// keeps the highest number of the sequence while nobody else writes the file
// and checks only a number not above it; what is left is the same inserts
// and commits as the floor's, a BEGIN IMMEDIATE and two statements for the
// e-invoice row.
#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "database/CodicePagamento.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "invoicing/TotaliFattura.h"

#include "support/Obiettivi.h"
#include "support/SenzaIndici.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <stdexcept>

namespace tg = tqGestioneTabelle;

namespace {

constexpr int Fatture = 10000;
const QString Codice = QStringLiteral("0001");

// A data folder with one company whose database the schema engine built,
// under the folder given (on disk, or on a RAM disk where no sync waits);
// the empty database is kept to start every run from it.
struct Azienda
{
    QTemporaryDir dir;
    QByteArray vuoto;

    explicit Azienda(const QString &base) : dir(base + QStringLiteral("/velmorasti-fe-XXXXXX"))
    {
        if (!dir.isValid())
            throw std::runtime_error("cartella");
        QDir().mkpath(dir.path() + QStringLiteral("/DIT/") + Codice);
        attiva();
        if (!mStruttureMDB::StrutturaAzienda(Codice, QStringLiteral("Velmorasti"), true))
            throw std::runtime_error("struttura");
        auto c = tg::Connessione::Apri(file());
        QString s22 = QStringLiteral("22"), s10 = QStringLiteral("10");
        c->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES (?, 'Iva 22%', ?), "
                                 "(?, 'Iva 10%', ?)"),
                  {tqGestioneStringhe::AllineaCodice(s22, 5), Currency::daUnita(22).comeVariant(),
                   tqGestioneStringhe::AllineaCodice(s10, 5), Currency::daUnita(10).comeVariant()});
        c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (345, 'Cliente')"));
        SenzaIndici::TogliSeRichiesto(c);
        c->Chiudi();
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("lettura");
        vuoto = f.readAll();
    }
    // The program's folders point to this company.
    void attiva() const
    {
        const QString ditte = dir.path() + QStringLiteral("/DIT/");
        tg::Percorso(tg::PercorsoDitte, ditte);
        tg::Percorso(tg::PercorsoAzienda, ditte + Codice + QLatin1Char('/'));
        tg::Percorso(tg::PercorsoFattureFEReverse, dir.path() + QStringLiteral("/Reverse/"));
    }
    QString file() const { return dir.path() + QStringLiteral("/DIT/") + Codice + QStringLiteral("/Velmorasti.db"); }
    // The floor's copy, beside it.
    QString filePavimento() const { return dir.path() + QStringLiteral("/Pavimento.db"); }
    void azzera() const
    {
        if (tg::NomiConnessioniAperte().contains(mDittaInLinea::ConnessioneAzienda))
            tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
        for (const QString &nome : {file(), filePavimento()}) {
            QFile f(nome);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(vuoto) != vuoto.size())
                throw std::runtime_error("copia");
        }
    }
    void apri() const
    {
        attiva();
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
            throw std::runtime_error("apertura");
    }
};

// The two places: the system's temporary folder (a disk) and /dev/shm.
Azienda &aziendaSuDisco()
{
    static Azienda a(QDir::tempPath());
    return a;
}

Azienda &aziendaInMemoria()
{
    static Azienda a(QStringLiteral("/dev/shm"));
    return a;
}

// The processor time of this thread so far, in seconds (its own work and the
// kernel's on its behalf; not the waits for the disk, nor other processes).
double SecondiCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

StatoFattura stato()
{
    StatoFattura s;
    s.serie = SerieFattura{1, 0, QStringLiteral("Fattura")};
    s.nAlqCassa1 = Currency::daUnita(4);
    s.cSiglaIvaCassa1 = QStringLiteral("22");
    s.nAlqRitenuta = Currency::daUnita(20);
    return s;
}

const TotaliFattura::DatiCasse Casse{true, false, QStringLiteral("Cassa"), QString()};

// The lines of invoice n: three at 22 %, two at 10 %.
std::vector<RigaFattura> righe(int n)
{
    std::vector<RigaFattura> v;
    for (int i = 0; i < 5; ++i) {
        RigaFattura r;
        r.cDescrizione = QStringLiteral("Prestazione %1 del documento %2").arg(i + 1).arg(n);
        r.nImporto = Currency::daGrezzo(1000000 + qint64(n % 97) * 1234 + qint64(i) * 5555);
        r.nImportoUnitario = r.nImporto;
        r.nQuantita = 1;
        const bool dieci = i >= 3;
        r.cSiglaIva = dieci ? QStringLiteral("10") : QStringLiteral("22");
        r.nAliquotaIva = Currency::daUnita(dieci ? 10 : 22);
        r.cSiglaPrestazione = QStringLiteral("CONS");
        r.cContoRicavo = QStringLiteral("R01");
        v.push_back(r);
    }
    return v;
}

DocumentoFattura documento(int n, const StatoFattura &s)
{
    DocumentoFattura d;
    d.nCodRubrica = 345;
    d.nNumeroDocumento = n + 1;
    d.dDataDocumento = QDate(2024, 1, 1).addDays(n / 40);
    d.righe = righe(n);
    const TotaliFattura::RisultatoTotali t =
        TotaliFattura::CalcolaTotali(d.righe, s, Currency(), Casse, TotaliFattura::LeggiSigleIva(d.righe, s));
    d.totali = t.totali;
    d.righeIva = t.RigheIva();
    d.datiFE.cPagamentoModalita = QStringLiteral("MP05");
    d.datiFE.cPagamentoIBAN = QStringLiteral("IT60X0542811101000000123456");
    return d;
}

// The documents with their totals, computed once by the editor's totals
// (which read the VAT codes of the company open at the time).
const std::vector<DocumentoFattura> &documenti()
{
    static const std::vector<DocumentoFattura> v = [] {
        Azienda &a = aziendaSuDisco();
        a.azzera();
        a.apri();
        std::vector<DocumentoFattura> d;
        d.reserve(Fatture);
        const StatoFattura s = stato();
        for (int n = 0; n < Fatture; ++n)
            d.push_back(documento(n, s));
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
        return d;
    }();
    return v;
}

// The store's save of the documents, as the editor calls it, one
// transaction each; processor seconds added up.
struct Salvataggi
{
    std::shared_ptr<tg::Connessione> db;
    const StatoFattura iniziale = stato();
    double cpu = 0;

    explicit Salvataggi(const Azienda &a)
    {
        a.apri();
        db = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
    }
    ~Salvataggi() { tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda); }
    void documenti(size_t da, size_t a)
    {
        const double inizio = SecondiCpu();
        for (size_t n = da; n < a; ++n) {
            DocumentoFattura d = ::documenti()[n];
            StatoFattura s = iniziale;
            if (!ArchivioFattureEmesse::Salva(db, d, s, false).lSalvato)
                throw std::runtime_error("salvataggio");
        }
        cpu += SecondiCpu() - inizio;
    }
    void verifica()
    {
        if (db->Valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare")).toLongLong() != qint64(Fatture) * 5)
            throw std::runtime_error("righe salvate");
    }
};

// The floor: the same rows by prepared statements, one transaction per
// document, on a connection with the program's settings; processor seconds
// added up.
struct Pavimento
{
    SQLite::Database db;
    SQLite::Statement testata, riga, iva, fe;
    double cpu = 0;

    explicit Pavimento(const Azienda &a)
        : db(a.filePavimento().toStdString(), SQLite::OPEN_READWRITE),
          testata(db, "INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Sezionale, Importo, "
                      "Imponibile, Iva, TotaleAltriAddebiti, Cassa1, Cassa2, ImponibileCassa1, ImponibileCassa2, "
                      "RitenutaAcconto, AltraRitenuta, CodiceIncasso, SegnoMovimento, ImportoScontoCassa, "
                      "PartitaChiusa) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0)"),
          riga(db, "INSERT INTO ImportiDaFatturare (IDFatturaEmessa, codRubrica, codSiglaPrestazione, CodSiglaIva, "
                   "CodPianoDeiConti, RigaInFattura, Importo, AliquotaIva, RichiestaQuantita, Quantita, "
                   "ImportoUnitario, TipoAddebito, OrdineRighe, FlagElimina, DataSistema) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 10000, ?, 0, ?, 0, '2024-05-17 10:00:00')"),
          iva(db, "INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva, AliquotaIva, Imponibile, Iva, "
                  "CodPianoDeiConti, Assoggettamento) VALUES (?, ?, ?, ?, ?, ?, ?)"),
          fe(db, "INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile, PagamentoCondizioni, PagamentoModalita, "
                 "PagamentoIBAN) VALUES (?, '', 'TP02', ?, ?)")
    {
        db.exec("PRAGMA journal_mode=DELETE");
        db.exec("PRAGMA foreign_keys=ON");
        db.exec("PRAGMA synchronous=FULL");
    }
    void documenti(size_t da, size_t a)
    {
        const double inizio = SecondiCpu();
        for (size_t n = da; n < a; ++n)
            documento(::documenti()[n]);
        cpu += SecondiCpu() - inizio;
    }
    void documento(const DocumentoFattura &d)
    {
        SQLite::Transaction t(db);
        const TotaliDocumento &x = d.totali;
        testata.bind(1, d.nCodRubrica);
        testata.bind(2, d.nNumeroDocumento);
        testata.bind(3, d.dDataDocumento.toString(Qt::ISODate).toStdString());
        int k = 4;
        for (Currency c : {x.nImporto, x.nImponibile, x.nIva, x.nTotaleAltriAddebiti, x.nCassa1, x.nCassa2,
                           x.nImponibileCassa1.arrotondato(2), x.nImponibileCassa2.arrotondato(2), x.nRitenutaAcconto,
                           x.nAltraRitenuta})
            testata.bind(k++, static_cast<int64_t>(c.grezzo()));
        testata.bind(
            14, mDittaInLinea::CalcolaCodiceIncasso(d.dDataDocumento, d.nNumeroDocumento, d.nCodRubrica).toStdString());
        testata.bind(15, static_cast<int64_t>(d.nImportoScontoCassa.grezzo()));
        testata.exec();
        testata.reset();
        const int64_t id = db.getLastInsertRowid();
        int ordine = 0;
        for (const RigaFattura &r : d.righe) {
            QString sigla = r.cSiglaIva;
            riga.bind(1, id);
            riga.bind(2, d.nCodRubrica);
            riga.bind(3, r.cSiglaPrestazione.toStdString());
            riga.bind(4, tqGestioneStringhe::AllineaCodice(sigla, 5).toStdString());
            riga.bind(5, r.cContoRicavo.toStdString());
            riga.bind(6, r.cDescrizione.toStdString());
            riga.bind(7, static_cast<int64_t>(r.nImporto.grezzo()));
            riga.bind(8, static_cast<int64_t>(r.nAliquotaIva.grezzo()));
            riga.bind(9, static_cast<int64_t>(r.nImportoUnitario.grezzo()));
            riga.bind(10, ++ordine);
            riga.exec();
            riga.reset();
        }
        for (const RigaIvaFattura &r : d.righeIva) {
            QString sigla = r.cSiglaIva;
            iva.bind(1, id);
            iva.bind(2, tqGestioneStringhe::AllineaCodice(sigla, 5).toStdString());
            iva.bind(3, static_cast<int64_t>(r.nAliquota.grezzo()));
            iva.bind(4, static_cast<int64_t>(r.nImponibile.grezzo()));
            iva.bind(5, static_cast<int64_t>(r.nIva.grezzo()));
            iva.bind(6, r.cContoRicavo.toStdString());
            iva.bind(7, r.cAssoggettamento.left(30).toStdString());
            iva.exec();
            iva.reset();
        }
        fe.bind(1, id);
        fe.bind(2, d.datiFE.cPagamentoModalita.toStdString());
        fe.bind(3, d.datiFE.cPagamentoIBAN.toStdString());
        fe.exec();
        fe.reset();
        t.commit();
    }
};

// The save against its floor, in the same run, on disk (0) or on a RAM disk
// (1). Each side writes its own copy of the empty database; they take turns
// by slices of the documents, so that both meet the same load of the
// machine and of its disk (the syncs' processor time moves with it).
void BM_Salvataggio(benchmark::State &state)
{
    const bool inMemoria = state.range(0) == 1;
    const std::string obiettivo = inMemoria ? "save_ram_disk" : "save_disk";
    constexpr size_t Fetta = 500;
    try {
        documenti();
        Azienda &a = inMemoria ? aziendaInMemoria() : aziendaSuDisco();
        double pavimento = 0, salvataggio = 0, pavimentoS = 0, salvataggioS = 0;
        for (auto _ : state) {
            a.azzera();
            Pavimento p(a);
            Salvataggi s(a);
            QElapsedTimer t;
            for (size_t da = 0; da < size_t(Fatture); da += Fetta) {
                const size_t fino = std::min(size_t(Fatture), da + Fetta);
                t.start();
                p.documenti(da, fino);
                pavimentoS += double(t.nsecsElapsed()) / 1e9;
                t.start();
                s.documenti(da, fino);
                salvataggioS += double(t.nsecsElapsed()) / 1e9;
            }
            s.verifica();
            pavimento += p.cpu;
            salvataggio += s.cpu;
        }
        const double giri = double(state.iterations());
        state.counters["pavimento_s"] = pavimentoS / giri;
        state.counters["salvataggio_s"] = salvataggioS / giri;
        state.counters["pavimento_cpu_s"] = pavimento / giri;
        state.counters["salvataggio_cpu_s"] = salvataggio / giri;
        state.counters["rapporto_cpu"] = salvataggio / pavimento;
        state.SetItemsProcessed(state.iterations() * Fatture);
        Obiettivi::Rapporto(obiettivo, salvataggio / giri, pavimento / giri, 3.0, "s CPU");
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        Obiettivi::NonMisurato(obiettivo, e.what());
    }
}
BENCHMARK(BM_Salvataggio)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// The editor's totals alone (not part of the save), for reference.
void BM_SoloTotali(benchmark::State &state)
{
    Azienda &a = aziendaInMemoria();
    a.azzera();
    a.apri();
    qint64 totale = 0;
    for (auto _ : state) {
        for (int n = 0; n < Fatture; ++n) {
            const StatoFattura s = stato();
            totale += documento(n, s).totali.nImporto.grezzo();
        }
    }
    tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
    benchmark::DoNotOptimize(totale);
    state.SetItemsProcessed(state.iterations() * Fatture);
}
BENCHMARK(BM_SoloTotali)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
