// Saving issued invoices: 10,000 invoices of five lines (two VAT codes, a
// contribution of 4 % subject to the withholding, withholding 20 %), their
// totals and VAT summary computed by the editor's totals and stored by the
// editor's save, one transaction per invoice; beside them the same rows
// (header, lines, VAT rows, e-invoice row) written by prepared SQLiteCpp
// statements, one transaction per invoice too (the floor). Both sides write a
// company database built by the schema engine, with the program's settings
// (rollback journal, full sync, relations as triggers). Goal: the save within
// 3x of the floor.
#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "database/CodicePagamento.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "invoicing/TotaliFattura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace tg = tqGestioneTabelle;

namespace {

constexpr int Fatture = 10000;
const QString Codice = QStringLiteral("0001");

// A data folder with one company whose database the schema engine built;
// the empty database is kept to start every run from it.
struct Azienda
{
    QTemporaryDir dir;
    QByteArray vuoto;

    Azienda()
    {
        const QString ditte = dir.path() + QStringLiteral("/DIT/");
        QDir().mkpath(ditte + Codice);
        tg::Percorso(tg::PercorsoDitte, ditte);
        tg::Percorso(tg::PercorsoAzienda, ditte + Codice + QLatin1Char('/'));
        tg::Percorso(tg::PercorsoFattureFEReverse, dir.path() + QStringLiteral("/Reverse/"));
        if (!mStruttureMDB::StrutturaAzienda(Codice, QStringLiteral("Velmorasti"), true))
            throw std::runtime_error("struttura");
        auto c = tg::Connessione::Apri(file());
        QString s22 = QStringLiteral("22"), s10 = QStringLiteral("10");
        c->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES (?, 'Iva 22%', ?), "
                                 "(?, 'Iva 10%', ?)"),
                  {tqGestioneStringhe::AllineaCodice(s22, 5), Currency::daUnita(22).comeVariant(),
                   tqGestioneStringhe::AllineaCodice(s10, 5), Currency::daUnita(10).comeVariant()});
        c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (345, 'Cliente')"));
        c->Chiudi();
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("lettura");
        vuoto = f.readAll();
    }
    QString file() const { return dir.path() + QStringLiteral("/DIT/") + Codice + QStringLiteral("/Velmorasti.db"); }
    void azzera() const
    {
        if (tg::NomiConnessioniAperte().contains(mDittaInLinea::ConnessioneAzienda))
            tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
        QFile f(file());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(vuoto) != vuoto.size())
            throw std::runtime_error("copia");
    }
    void apri() const
    {
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
            throw std::runtime_error("apertura");
    }
};

Azienda &azienda()
{
    static Azienda a;
    return a;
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
    const TotaliFattura::RisultatoTotali t = TotaliFattura::CalcolaTotali(d.righe, s, QString(), Casse);
    d.totali = t.totali;
    d.righeIva = t.RigheIva();
    d.datiFE.cPagamentoModalita = QStringLiteral("MP05");
    d.datiFE.cPagamentoIBAN = QStringLiteral("IT60X0542811101000000123456");
    return d;
}

// The editor's path: totals, then the save.
void BM_SalvataggioFatture(benchmark::State &state)
{
    Azienda &a = azienda();
    qint64 totale = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.azzera();
        a.apri();
        auto db = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        state.ResumeTiming();
        for (int n = 0; n < Fatture; ++n) {
            StatoFattura s = stato();
            DocumentoFattura d = documento(n, s);
            if (!ArchivioFattureEmesse::Salva(db, d, s, false).lSalvato)
                throw std::runtime_error("salvataggio");
            totale += d.totali.nImporto.grezzo();
        }
    }
    benchmark::DoNotOptimize(totale);
    state.SetItemsProcessed(state.iterations() * Fatture);
}

// The totals alone, to tell them apart from the writes.
void BM_SoloTotali(benchmark::State &state)
{
    Azienda &a = azienda();
    a.azzera();
    a.apri();
    qint64 totale = 0;
    for (auto _ : state) {
        for (int n = 0; n < Fatture; ++n) {
            const StatoFattura s = stato();
            totale += documento(n, s).totali.nImporto.grezzo();
        }
    }
    benchmark::DoNotOptimize(totale);
    state.SetItemsProcessed(state.iterations() * Fatture);
}

// The floor: the same rows (computed beforehand) by prepared statements.
void BM_InserimentoPreparato(benchmark::State &state)
{
    Azienda &a = azienda();
    const StatoFattura s = stato();
    std::vector<DocumentoFattura> documenti;
    documenti.reserve(Fatture);
    {
        a.azzera();
        a.apri();
        for (int n = 0; n < Fatture; ++n)
            documenti.push_back(documento(n, s));
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
    }
    for (auto _ : state) {
        state.PauseTiming();
        a.azzera();
        SQLite::Database db(a.file().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA journal_mode=DELETE");
        db.exec("PRAGMA foreign_keys=ON");
        db.exec("PRAGMA synchronous=FULL");
        state.ResumeTiming();
        SQLite::Statement testata(
            db,
            "INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Sezionale, Importo, Imponibile, "
            "Iva, TotaleAltriAddebiti, Cassa1, Cassa2, ImponibileCassa1, ImponibileCassa2, RitenutaAcconto, "
            "AltraRitenuta, CodiceIncasso, SegnoMovimento, ImportoScontoCassa, PartitaChiusa) "
            "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0)");
        SQLite::Statement riga(
            db, "INSERT INTO ImportiDaFatturare (IDFatturaEmessa, codRubrica, codSiglaPrestazione, CodSiglaIva, "
                "CodPianoDeiConti, RigaInFattura, Importo, AliquotaIva, RichiestaQuantita, Quantita, ImportoUnitario, "
                "TipoAddebito, OrdineRighe, FlagElimina, DataSistema) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 10000, ?, 0, ?, 0, '2024-05-17 10:00:00')");
        SQLite::Statement iva(db, "INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva, AliquotaIva, "
                                  "Imponibile, Iva, CodPianoDeiConti, Assoggettamento) VALUES (?, ?, ?, ?, ?, ?, ?)");
        SQLite::Statement fe(db, "INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile, PagamentoCondizioni, "
                                 "PagamentoModalita, PagamentoIBAN) VALUES (?, '', 'TP02', ?, ?)");
        for (const DocumentoFattura &d : documenti) {
            SQLite::Transaction t(db);
            const TotaliDocumento &x = d.totali;
            testata.bind(1, d.nCodRubrica);
            testata.bind(2, d.nNumeroDocumento);
            testata.bind(3, d.dDataDocumento.toString(Qt::ISODate).toStdString());
            int k = 4;
            for (Currency c : {x.nImporto, x.nImponibile, x.nIva, x.nTotaleAltriAddebiti, x.nCassa1, x.nCassa2,
                               x.nImponibileCassa1.arrotondato(2), x.nImponibileCassa2.arrotondato(2),
                               x.nRitenutaAcconto, x.nAltraRitenuta})
                testata.bind(k++, static_cast<int64_t>(c.grezzo()));
            testata.bind(
                14,
                mDittaInLinea::CalcolaCodiceIncasso(d.dDataDocumento, d.nNumeroDocumento, d.nCodRubrica).toStdString());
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
    }
    state.SetItemsProcessed(state.iterations() * Fatture);
}

} // namespace

BENCHMARK(BM_InserimentoPreparato)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SalvataggioFatture)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SoloTotali)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
