// The print engine against its floor, in the same run: 1,000 two-page
// invoices (the invoice page: 18 header items, 25 footer placeholders, three
// cells per line) as one job to one PDF, and as 1,000 jobs to 1,000 PDFs (the
// archiving of a year's invoices). The floor is QPdfWriter drawing the same
// texts at the same places in the same fonts, measuring what it right-aligns,
// with no engine. Each benchmark reports pages per second of both, by
// elapsed and by processor time, their ratio and the peak memory of the
// engine's run; goal: the engine's pages per processor second at least half
// the floor's (below that the engine wastes work per item). A job of its own
// costs the engine its progress window (about 1 ms) and writing its file
// whole (temporary file, sync, rename), which the floor skips.
//
// The batch print (BM_LottoFatture): the plain batch layout over a company
// database built by the schema engine, 5,000 invoices of 14 lines (every
// fifth with quantity and unit price), each to its own customer with address
// and, for every other one, notes, two VAT rows; one job to one PDF, 10,000
// pages. Goals: the batch's pages per processor second at least 0.8 of the
// floor's (QPdfWriter alone drawing the one-job invoice pages), measured
// before and after it in the same run (the batch page holds fewer items than
// that page, which is why the ratio can pass 1); and reading the documents as the batch reads them
// under 10 % of the batch's processor time. VELMORASTI_BENCH_SENZA_INDICI=1
// drops the schema's non-unique indexes first.
//
// Measured on this machine (8 cores shared with other builds and benchmarks):
// one job 215 pages per processor second against the floor's 336 (0.64,
// peak 51 MB); 1,000 jobs 163 against 242 (0.67, peak 32 MB); the batch 429
// against the engine alone 324 (1.32, peak 125 MB), reading its documents
// 0.17 s of the batch's 23.3 s (0.75 %); without the non-unique indexes 0.77
// s of 24.0 s (3.2 %). Before, the batch read each document by itself (six
// queries, one scan of each of ImportiDaFatturare, RubricaSedi, RubricaNote
// and FattureEmesseDettaglioIva per document where no index served): 44.0 s
// of 97.7 s (45 %, the batch at 0.37 of the engine) without the indexes, 1.45
// s of 24.4 s (6.0 %) with them. It now reads 100 documents at a time, one
// query per table for them all (their customers, addresses and notes once
// each, a customer met again not read again), and draws them one by one.
//
// The batch print's memory (BM_MemoriaLotto): the same batch layout over a
// company of 1,000 invoices and over one of 100,000 (200,000 pages), each
// in a process of its own started with --memoria-lotto=N, which builds the
// company, resets its peak and prints; the peak resident memory (VmHWM) of
// the larger within 2x of the smaller's (goal "batch_memory"). It took
// about 14 minutes here. Before, the engine kept every page's drawing list
// (its texts, lines and the header and footer of its document) until the
// job ended and drew them all then: about 8.7 kB a page, 57.7 MB at 1,000
// invoices and 214.9 MB at 10,000 (1.6 GB at 100,000). A PDF output now
// draws each document's pages when the document ends and drops them: 41.0
// MB at 1,000 and 48.7 MB at 100,000 (1.19x); what still grows is the PDF
// writer's table of its objects.
#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "platform/cMotoreStampa.h"
#include "printing/ArchivioStampaFatture.h"
#include "printing/StampaFatture.h"

#include "support/Obiettivi.h"
#include "support/SenzaIndici.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tg = tqGestioneTabelle;

namespace {

constexpr int Fatture = 1000;
// The invoices of the batch print.
constexpr int FattureLotto = 5000;
constexpr int RigheFattura = 40;
constexpr double Unita = 7200.0 / 25.4; // drawing units per mm (1/7200 inch)

// ---- The invoice page ----

struct Testo
{
    QString testo;
    int allineamento; // 1 start, 2 end
    double y, x;      // y 0: the line under the previous one
    double size;
    bool bold;
    bool aCapo;
};

const std::vector<Testo> &TestiIntestazione()
{
    static const std::vector<Testo> t{
        {QStringLiteral("Studio Esempio S.r.l."), 1, 20, 15, 12, true, false},
        {QStringLiteral("Destinatario/Intestazione"), 1, 52, 108, 7, true, true},
        {QStringLiteral("Rossi Mario S.r.l."), 1, 57, 110, 11, true, true},
        {QStringLiteral("Via Roma, 1"), 1, 0, 110, 11, true, true},
        {QStringLiteral("00100 Roma RM"), 1, 0, 110, 11, true, false},
        {QStringLiteral("Codice cliente 000123"), 1, 83, 15, 8, false, false},
        {QStringLiteral("Partita IVA 01234567890"), 1, 83, 110, 8, false, false},
        {QStringLiteral("Fattura"), 1, 88, 15, 11, true, false},
        {QStringLiteral("n° 123/A"), 1, 88, 40, 7, true, false},
        {QStringLiteral("del 14/12/2026"), 1, 88, 70, 11, true, false},
        {QStringLiteral("Pagamento: bonifico a 30 giorni"), 1, 88, 110, 8, false, false},
        {QStringLiteral("Descrizione"), 1, 95, 18, 9, true, false},
        {QStringLiteral("Importo"), 2, 95, 178, 9, true, false},
        {QStringLiteral("IVA"), 2, 95, 193, 9, true, false},
        {QStringLiteral("Via Verdi, 10 - 00100 Roma"), 1, 26, 15, 8, false, false},
    };
    return t;
}
// The three rules and boxes of the header make its 18 items with the 15 texts.

QStringList NomiSegnaposti()
{
    QStringList n;
    for (int i = 0; i < 6; ++i)
        n << QStringLiteral("DETTAGLIOSIGLA%1").arg(i) << QStringLiteral("DETTAGLIOIMPONIBILE%1").arg(i)
          << QStringLiteral("DETTAGLIOIMPOSTA%1").arg(i);
    n << QStringLiteral("TOTALEIMPONIBILE") << QStringLiteral("TOTALEIMPOSTA") << QStringLiteral("TOTALE1")
      << QStringLiteral("TOTALE2") << QStringLiteral("TOTALE3") << QStringLiteral("TOTALEScontoCassa")
      << QStringLiteral("TOTALENetto");
    return n;
}

// Footer texts (y from the band's top): the 25 placeholders and their labels.
std::vector<Testo> TestiPiede()
{
    std::vector<Testo> t;
    for (int i = 0; i < 6; ++i) {
        const double y = 5 + i * 4;
        t.push_back({QStringLiteral("(.DETTAGLIOSIGLA%1.)").arg(i), 1, y, 20, 8, false, false});
        t.push_back({QStringLiteral("(.DETTAGLIOIMPONIBILE%1.)").arg(i), 2, y, 80, 8, false, false});
        t.push_back({QStringLiteral("(.DETTAGLIOIMPOSTA%1.)").arg(i), 2, y, 110, 8, false, false});
    }
    t.push_back({QStringLiteral("Totali"), 1, 30, 20, 8, true, false});
    t.push_back({QStringLiteral("(.TOTALEIMPONIBILE.)"), 2, 30, 80, 8, true, false});
    t.push_back({QStringLiteral("(.TOTALEIMPOSTA.)"), 2, 30, 110, 8, true, false});
    const QStringList etichette{QStringLiteral("Totale imponibile"), QStringLiteral("Totale Iva"),
                                QStringLiteral("Totale documento"), QStringLiteral("Sconto Cassa"),
                                QStringLiteral("Totale Netto")};
    const QStringList nomi{QStringLiteral("TOTALE1"), QStringLiteral("TOTALE2"), QStringLiteral("TOTALE3"),
                           QStringLiteral("TOTALEScontoCassa"), QStringLiteral("TOTALENetto")};
    for (int i = 0; i < 5; ++i) {
        t.push_back({etichette[i], 1, 5.0 + i * 5, 130, 9, true, false});
        t.push_back({QStringLiteral("(.%1.)").arg(nomi[i]), 2, 5.0 + i * 5, 193, 9, true, false});
    }
    return t;
}

QString ValoreSegnaposto(const QString &nome, int fattura)
{
    if (nome.startsWith(QLatin1String("DETTAGLIOSIGLA")))
        return nome.endsWith(QLatin1Char('0')) ? QStringLiteral("22") : QString();
    if (nome.startsWith(QLatin1String("DETTAGLIO")) && !nome.endsWith(QLatin1Char('0')))
        return QString();
    return QStringLiteral("%1.234,%2").arg(fattura % 90 + 10).arg(fattura % 90 + 10);
}

QString TestoRiga(int fattura, int riga)
{
    return QStringLiteral("Canone di assistenza %1, riga %2 della fattura").arg(fattura).arg(riga + 1);
}

constexpr double FineCorpo = 198;
constexpr double InizioCorpo = 101;

// ---- The engine ----

void ModelloMotore(cMotoreStampa &m)
{
    m.TipoStampa(1);
    m.IniziaDocumento();
    m.Carattere().Name = QStringLiteral("Arial");
    m.IniziaIntestazione();
    m.Riquadro(105, 50, 195, 80, -1, 0, 1, 0, 1, 0);
    m.Riquadro(15, 93, 195, 93, 0, 0, 1, 0, 1, 0);
    m.Riquadro(15, 100, 195, 100, 0, 0, 1, 0, 1, 0);
    for (const Testo &t : TestiIntestazione()) {
        m.Carattere().Size = t.size;
        m.Carattere().Bold = t.bold;
        m.ScriviTesto(t.testo, t.allineamento, t.y, t.x, t.aCapo);
    }
    m.FineIntestazione();
    m.IniziaPiede();
    for (const Testo &t : TestiPiede()) {
        m.Carattere().Size = t.size;
        m.Carattere().Bold = t.bold;
        m.ScriviTesto(t.testo, t.allineamento, t.y, t.x, t.aCapo);
    }
    m.FinePiede();
    m.FineCorpo(FineCorpo);
    m.Carattere().Bold = false;
    m.DefinisciColonna(1, 18, 120, 1);
    m.DefinisciColonna(2, 140, 38, 2);
    m.DefinisciColonna(3, 180, 13, 2);
}

void FatturaMotore(cMotoreStampa &m, int fattura, const QStringList &nomi)
{
    for (const QString &n : nomi)
        m.SostituisciSegnaposto(n, QString());
    m.Carattere().Size = 10;
    for (int r = 0; r < RigheFattura; ++r) {
        m.ScriviCella(1, TestoRiga(fattura, r));
        m.ScriviCella(2, QStringLiteral("1.234,50"));
        m.ScriviCella(3, QStringLiteral("22"));
        m.RigaSuccessiva();
    }
    for (const QString &n : nomi)
        m.SostituisciSegnaposto(n, ValoreSegnaposto(n, fattura));
}

// ---- The floor ----

struct Pavimento
{
    QHash<QString, QFont> font;
    QHash<QString, std::shared_ptr<QFontMetricsF>> metriche;
    std::vector<Testo> piede = TestiPiede();
    double interlinea10 = 0;

    QFont Font(double size, bool bold)
    {
        const QString k = QStringLiteral("%1%2").arg(size).arg(bold);
        auto it = font.find(k);
        if (it != font.end())
            return *it;
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(int(std::lround(size * 100)));
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        font.insert(k, f);
        metriche.insert(k, std::make_shared<QFontMetricsF>(f));
        return f;
    }
    const QFontMetricsF &Metrica(double size, bool bold)
    {
        Font(size, bold);
        return *metriche.value(QStringLiteral("%1%2").arg(size).arg(bold));
    }

    void Scrivi(QPainter &p, const QString &testo, int allineamento, double x, double y, double size, bool bold)
    {
        if (testo.isEmpty())
            return;
        p.setFont(Font(size, bold));
        const QFontMetricsF &fm = Metrica(size, bold);
        double sinistra = x * Unita;
        if (allineamento == 2)
            sinistra -= fm.horizontalAdvance(testo);
        p.drawText(QPointF(sinistra, y * Unita + fm.ascent()), testo);
    }

    void Pagina(QPainter &p, QPagedPaintDevice &d, int fattura, int daRiga, int aRiga, bool ultima)
    {
        p.save();
        p.scale(d.logicalDpiX() / 7200.0, d.logicalDpiY() / 7200.0);
        p.setPen(QPen(Qt::black, 0.2 * Unita));
        p.drawRect(QRectF(105 * Unita, 50 * Unita, 90 * Unita, 30 * Unita));
        p.drawLine(QPointF(15 * Unita, 93 * Unita), QPointF(195 * Unita, 93 * Unita));
        p.drawLine(QPointF(15 * Unita, 100 * Unita), QPointF(195 * Unita, 100 * Unita));
        double y = 0;
        for (const Testo &t : TestiIntestazione()) {
            if (t.y != 0)
                y = t.y;
            Scrivi(p, t.testo, t.allineamento, t.x, y, t.size, t.bold);
            if (t.aCapo)
                y += Metrica(t.size, t.bold).height() / Unita;
        }
        for (int r = daRiga; r < aRiga; ++r) {
            const double yr = InizioCorpo + (r - daRiga) * interlinea10;
            Scrivi(p, TestoRiga(fattura, r), 1, 18, yr, 10, false);
            Scrivi(p, QStringLiteral("1.234,50"), 2, 178, yr, 10, false);
            Scrivi(p, QStringLiteral("22"), 2, 193, yr, 10, false);
        }
        for (const Testo &t : piede) {
            QString testo = t.testo;
            if (testo.startsWith(QLatin1String("(.")))
                testo = ultima ? ValoreSegnaposto(testo.mid(2, testo.size() - 4), fattura) : QString();
            Scrivi(p, testo, t.allineamento, t.x, FineCorpo + t.y, t.size, t.bold);
        }
        p.restore();
    }

    void Fattura(QPainter &p, QPagedPaintDevice &d, int fattura, bool &prima)
    {
        const int perPagina = int((FineCorpo - InizioCorpo) / interlinea10);
        for (int da = 0; da < RigheFattura; da += perPagina) {
            if (!prima)
                d.newPage();
            prima = false;
            const int a = std::min(RigheFattura, da + perPagina);
            Pagina(p, d, fattura, da, a, a == RigheFattura);
        }
    }
};

QPageLayout A4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PavimentoUnFile(const QString &percorso)
{
    Pavimento pav;
    pav.interlinea10 = pav.Metrica(10, false).height() / Unita;
    QPdfWriter w(percorso);
    w.setResolution(1200);
    w.setPageLayout(A4());
    QPainter p(&w);
    bool prima = true;
    for (int f = 0; f < Fatture; ++f)
        pav.Fattura(p, w, f, prima);
}

void PavimentoUnaFattura(Pavimento &pav, const QString &percorso, int f)
{
    QPdfWriter w(percorso);
    w.setResolution(1200);
    w.setPageLayout(A4());
    QPainter p(&w);
    bool prima = true;
    pav.Fattura(p, w, f, prima);
}

// ---- Measures ----

double PiccoMemoriaMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void AzzeraPicco()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

int PagineDi(const QString &pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count("/Type /Page\n") + 0);
}

// The processor time of the process so far, in seconds: it moves less than
// the elapsed time with the load of the machine.
double SecondiCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Elapsed and processor seconds of one side.
struct Tempi
{
    double secondi = 0;
    double secondiCpu = 0;
};

struct Cronometro
{
    QElapsedTimer t;
    double cpu = SecondiCpu();
    Cronometro() { t.start(); }
    Tempi fermo() const { return {double(t.nsecsElapsed()) / 1e9, SecondiCpu() - cpu}; }
};

// The counters of a benchmark and its goal: the engine's pages per second
// of processor time at least half the floor's.
void Riporta(benchmark::State &state, const std::string &obiettivo, int pagine, Tempi motore, Tempi pavimento,
             double picco)
{
    state.counters["pagine"] = pagine;
    state.counters["motore_pag_s"] = pagine / motore.secondi;
    state.counters["pavimento_pag_s"] = pagine / pavimento.secondi;
    state.counters["rapporto"] = pavimento.secondi / motore.secondi;
    state.counters["motore_pag_s_cpu"] = pagine / motore.secondiCpu;
    state.counters["pavimento_pag_s_cpu"] = pagine / pavimento.secondiCpu;
    state.counters["rapporto_cpu"] = pavimento.secondiCpu / motore.secondiCpu;
    state.counters["picco_MB"] = picco;
    Obiettivi::Rapporto(obiettivo, pagine / motore.secondiCpu, pagine / pavimento.secondiCpu, 0.5, "pages/s CPU",
                        Obiettivi::Verso::AlMeno);
}

// The engine alone: the 1,000 invoices as one job to one PDF file.
struct LavoroMotore
{
    int pagine = 0;
    double secondi = 0;
    double secondiCpu = 0;
};

LavoroMotore MotoreUnLavoro(benchmark::State &state, const QString &file, const QStringList &nomi)
{
    QElapsedTimer t;
    t.start();
    const double cpu = SecondiCpu();
    LavoroMotore r;
    {
        cMotoreStampa m;
        m.TitoloDocumento(QStringLiteral("__POSTEL__") + file);
        ModelloMotore(m);
        if (!m.IniziaStampa(QStringLiteral("Fatture *#1"), 0, 0, 0, 0, Fatture))
            state.SkipWithError("IniziaStampa");
        for (int f = 0; f < Fatture; ++f) {
            m.ImpostaAvanzamento(f + 1);
            FatturaMotore(m, f, nomi);
            m.FineDocumento();
        }
        if (!m.ChiudiStampa())
            state.SkipWithError("ChiudiStampa");
        r.pagine = m.NumeroPagine();
    }
    r.secondi = t.nsecsElapsed() / 1e9;
    r.secondiCpu = SecondiCpu() - cpu;
    return r;
}

void BM_UnLavoroUnPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QStringList nomi = NomiSegnaposti();
    for (auto _ : state) {
        const Cronometro t;
        PavimentoUnFile(dir.filePath(QStringLiteral("pavimento.pdf")));
        const Tempi pavimento = t.fermo();

        AzzeraPicco();
        const LavoroMotore m = MotoreUnLavoro(state, dir.filePath(QStringLiteral("motore")), nomi);
        const int pagine = m.pagine;
        Riporta(state, "one_job_one_pdf", pagine, {m.secondi, m.secondiCpu}, pavimento, PiccoMemoriaMB());
        if (PagineDi(dir.filePath(QStringLiteral("pavimento.pdf"))) != pagine)
            state.SkipWithError("il pavimento non ha le stesse pagine");
    }
}
BENCHMARK(BM_UnLavoroUnPdf)->Unit(benchmark::kSecond)->Iterations(1);

void BM_MilleLavoriMillePdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QStringList nomi = NomiSegnaposti();
    QDir().mkpath(dir.filePath(QStringLiteral("archivio")));
    for (auto _ : state) {
        const Cronometro tp;
        {
            Pavimento pav;
            pav.interlinea10 = pav.Metrica(10, false).height() / Unita;
            for (int f = 0; f < Fatture; ++f)
                PavimentoUnaFattura(pav, dir.filePath(QStringLiteral("pavimento-%1.pdf").arg(f)), f);
        }
        const Tempi pavimento = tp.fermo();

        AzzeraPicco();
        const Cronometro t;
        int pagine = 0;
        for (int f = 0; f < Fatture; ++f) {
            // As the archiving does: one job per invoice to "__ALLEGATO__.pdf", then renamed.
            cMotoreStampa m;
            ModelloMotore(m);
            m.TitoloDocumento(QStringLiteral("__ALLEGATO__"));
            if (!m.IniziaStampa(QStringLiteral("Fattura *#1"), 0, 0, 0, 0, 1)) {
                state.SkipWithError("IniziaStampa");
                break;
            }
            m.ImpostaAvanzamento(1);
            FatturaMotore(m, f, nomi);
            if (!m.ChiudiStampa()) {
                state.SkipWithError("ChiudiStampa");
                break;
            }
            pagine += m.NumeroPagine();
            QFile::rename(m.FileScritto(), dir.filePath(QStringLiteral("archivio/%1.pdf").arg(f)));
        }
        const Tempi motore = t.fermo();
        Riporta(state, "thousand_jobs_thousand_pdfs", pagine, motore, pavimento, PiccoMemoriaMB());
    }
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
}
BENCHMARK(BM_MilleLavoriMillePdf)->Unit(benchmark::kSecond)->Iterations(1);

// ---- The batch layout over a company ----

// Lines per invoice that make two pages of the batch layout (its heading in
// the body, an empty line before each line).
constexpr int RigheLotto = 14;
const QString CodiceAzienda = QStringLiteral("0001");

// A data folder with one company whose database the schema engine built,
// holding 1,000 invoices of RigheLotto lines, each to its own customer (name,
// address, notes for every other one) with two VAT rows; the company in line
// with its titles, no logo, every print job to a PDF file of the folder.
struct AziendaLotto
{
    QTemporaryDir dir;
    std::vector<qint32> documenti;

    explicit AziendaLotto(int fatture = FattureLotto)
    {
        const QString ditte = dir.path() + QStringLiteral("/DIT/");
        QDir().mkpath(ditte + CodiceAzienda);
        QDir().mkpath(cartellaPdf());
        tg::Percorso(tg::PercorsoProgramma, dir.path() + QLatin1Char('/'));
        tg::Percorso(tg::PercorsoDitte, ditte);
        tg::Percorso(tg::PercorsoAzienda, ditte + CodiceAzienda + QLatin1Char('/'));
        if (!mStruttureMDB::StrutturaAzienda(CodiceAzienda, QStringLiteral("Velmorasti"), true))
            throw std::runtime_error("struttura");
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
            throw std::runtime_error("apertura");
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        c->IniziaTransazione();
        c->Esegui(QStringLiteral("INSERT INTO DatiStudio (Sigla, Denominazione, Piede1, Piede2, Piede3, Piede4, "
                                 "IntestazioneColonna1, PrimaRigaInFattura, Coda, Coda2, Coda3) VALUES ('S1', "
                                 "'Studio Esempio S.r.l.', 'Studio Esempio S.r.l. - Via Verdi, 10 - 00100 Roma', "
                                 "'Partita IVA 01234567890', 'Tel. 06 1234567', 'info@studioesempio.it', "
                                 "'Descrizione', 'Competenze del mese', '/A', '/B', 'NC')"));
        const QString s22 = QStringLiteral("   22"), s10 = QStringLiteral("   10");
        for (int f = 0; f < fatture; ++f) {
            const qint64 codice = 100 + f;
            const QString nome = QStringLiteral("Cliente di prova numero %1 Servizi Amministrativi S.r.l.").arg(f);
            c->Esegui(
                QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, TitoloCortesia, PartitaIva, "
                               "CodiceFiscale, ChiaveRicerca, InserisciNote) VALUES (?, ?, 'Spett.le', ?, ?, ?, ?)"),
                {codice, nome, QStringLiteral("0%1").arg(1234567000 + f),
                 QStringLiteral("RSSMRA80A01H%1X").arg(f % 1000, 3, 10, QLatin1Char('0')), nome.toUpper().left(40),
                 f % 2 == 0});
            const qint64 idRubrica = c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
            c->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, Provincia) "
                                     "VALUES (?, 0, ?, '00100', 'Roma', 'RM')"),
                      {idRubrica, QStringLiteral("Via Roma, %1").arg(f + 1)});
            c->Esegui(QStringLiteral("INSERT INTO RubricaNote (IDRubrica, Note) VALUES (?, ?)"),
                      {idRubrica, QStringLiteral("Pagamento con bonifico a 30 giorni data fattura.")});
            const Currency imponibile = Currency::daUnita(RigheLotto * 100);
            c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                                     "CodiceIncasso, PartitaChiusa, Imponibile, Iva, TotaleAltriAddebiti, Cassa1, "
                                     "Cassa2, RitenutaAcconto, AltraRitenuta, ImportoScontoCassa, SegnoMovimento, "
                                     "Sezionale) VALUES (?, ?, '2026-03-15', ?, '', 0, ?, ?, 0, 0, 0, 0, 0, 0, 1, 0)"),
                      {codice, f + 1, Currency::daUnita(RigheLotto * 116).comeVariant(), imponibile.comeVariant(),
                       Currency::daUnita(RigheLotto * 16).comeVariant()});
            const qint32 id = qint32(c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
            documenti.push_back(id);
            for (int r = 0; r < RigheLotto; ++r)
                c->Esegui(
                    QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, IDFatturaProForma, codRubrica, "
                                   "codSiglaPrestazione, CodSiglaIva, CodPianoDeiConti, RigaInFattura, Importo, "
                                   "AliquotaIva, TipoAddebito, RichiestaQuantita, Quantita, ImportoUnitario, "
                                   "OrdineRighe) VALUES (?, 0, ?, 'CONS', ?, 'R01', ?, ?, ?, 0, ?, ?, ?, ?)"),
                    {id, codice, r % 2 ? s10 : s22, TestoRiga(f, r), Currency::daUnita(100).comeVariant(),
                     Currency::daUnita(r % 2 ? 10 : 22).comeVariant(), r % 5 == 0, Currency::daUnita(4).comeVariant(),
                     Currency::daUnita(25).comeVariant(), r});
            c->Esegui(QStringLiteral("INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva, "
                                     "CodPianoDeiConti, Imponibile, AliquotaIva, Iva) VALUES (?, ?, 'R01', ?, ?, ?), "
                                     "(?, ?, 'R01', ?, ?, ?)"),
                      {id, s22, Currency::daUnita(RigheLotto * 50).comeVariant(), Currency::daUnita(22).comeVariant(),
                       Currency::daUnita(RigheLotto * 11).comeVariant(), id, s10,
                       Currency::daUnita(RigheLotto * 50).comeVariant(), Currency::daUnita(10).comeVariant(),
                       Currency::daUnita(RigheLotto * 5).comeVariant()});
        }
        c->ConfermaTransazione();
        SenzaIndici::TogliSeRichiesto(c);

        mDittaInLinea::DatiAziendaInLinea d;
        d.TitoloFattura = QStringLiteral("Fattura");
        d.TitoloFatturaSezionale = QStringLiteral("Fattura B");
        d.TitoloNotaCredito = QStringLiteral("Nota di credito");
        d.TitoloProForma = QStringLiteral("Fattura pro-forma");
        d.TitoloIntegrazione = QStringLiteral("Fattura di Integrazione");
        mDittaInLinea::AggiornaDatiAzienda(d, QStringLiteral("Studio Esempio S.r.l."));
        mDittaInLinea::ValoreSessione(QStringLiteral("StampaLogo"), false);
    }
    ~AziendaLotto()
    {
        cMotoreStampa::TogliProva();
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
    }
    QString cartellaPdf() const { return dir.path() + QStringLiteral("/pdf"); }
};

// The batch of the invoices against the engine alone, in the same run, and
// the share of the batch's processor time that goes to reading its documents.
void BM_LottoFatture(benchmark::State &state)
{
    AziendaLotto azienda;
    for (auto _ : state) {
        // The floor before and after the batch (QPdfWriter alone drawing the invoice pages of the engine's
        // benchmark): the load of the machine moves while they run.
        const QString pavimento = azienda.dir.filePath(QStringLiteral("pavimento.pdf"));
        const Cronometro tp;
        PavimentoUnFile(pavimento);
        const Tempi tempiPrima = tp.fermo();
        const LavoroMotore prima{PagineDi(pavimento), tempiPrima.secondi, tempiPrima.secondiCpu};

        // The store's share: reading the documents as the batch reads them.
        const Cronometro tl;
        {
            ArchivioStampaFatture archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
            const std::vector<qint32> &ids = azienda.documenti;
            constexpr size_t perLettura = ArchivioStampaFatture::DocumentiPerLettura;
            for (size_t i = 0; i < ids.size(); i += perLettura)
                benchmark::DoNotOptimize(archivio.Documenti(
                    std::vector<qint32>(ids.begin() + std::ptrdiff_t(i),
                                        ids.begin() + std::ptrdiff_t(std::min(ids.size(), i + perLettura))),
                    true, false));
        }
        const Tempi letture = tl.fermo();

        // Only the batch's file is counted.
        cMotoreStampa::ImpostaProva({azienda.cartellaPdf(), DestinazioneStampa::Anteprima, -1});
        AzzeraPicco();
        const Cronometro t;
        StampaFatture::Lotto lotto;
        lotto.documenti = azienda.documenti;
        StampaFatture::StampaLotto(lotto);
        const Tempi batch = t.fermo();
        const double picco = PiccoMemoriaMB();
        const QStringList file = cMotoreStampa::FileProva();
        const Cronometro td;
        PavimentoUnFile(pavimento);
        const Tempi tempiDopo = td.fermo();
        const LavoroMotore dopo{PagineDi(pavimento), tempiDopo.secondi, tempiDopo.secondiCpu};

        if (file.size() != 1) {
            state.SkipWithError("il lotto non ha scritto un file");
            Obiettivi::NonMisurato("batch_vs_engine", "il lotto non ha scritto un file");
            Obiettivi::NonMisurato("batch_lookup_share", "il lotto non ha scritto un file");
            break;
        }
        const int pagine = PagineDi(file.constLast());
        const double lotto_s = pagine / batch.secondi;
        const double motore_s = (prima.pagine + dopo.pagine) / (prima.secondi + dopo.secondi);
        const double lottoCpu = pagine / batch.secondiCpu;
        const double motoreCpu = (prima.pagine + dopo.pagine) / (prima.secondiCpu + dopo.secondiCpu);
        state.counters["pagine"] = pagine;
        state.counters["lotto_pag_s"] = lotto_s;
        state.counters["motore_pag_s"] = motore_s;
        state.counters["rapporto"] = lotto_s / motore_s;
        state.counters["rapporto_cpu"] = lottoCpu / motoreCpu;
        state.counters["picco_MB"] = picco;
        state.counters["lotto_cpu_s"] = batch.secondiCpu;
        state.counters["letture_s"] = letture.secondi;
        state.counters["letture_cpu_s"] = letture.secondiCpu;
        state.counters["quota_letture"] = letture.secondiCpu / batch.secondiCpu;
        if (pagine != 2 * FattureLotto) {
            static std::string errore;
            errore = "le fatture non sono di due pagine: " + std::to_string(pagine) + " pagine";
            state.SkipWithError(errore.c_str());
            Obiettivi::NonMisurato("batch_vs_engine", errore);
            Obiettivi::NonMisurato("batch_lookup_share", errore);
            break;
        }
        // The batch's pages per processor second against the floor's: 0.8 or more.
        Obiettivi::Rapporto("batch_vs_engine", lottoCpu, motoreCpu, 0.8, "pages/s CPU", Obiettivi::Verso::AlMeno);
        // Reading the documents against the whole batch (the floor here): under 10 %.
        Obiettivi::Rapporto("batch_lookup_share", letture.secondiCpu, batch.secondiCpu, 0.10, "s CPU");
    }
}
BENCHMARK(BM_LottoFatture)->Unit(benchmark::kSecond)->Iterations(1);

// ---- The batch print's memory ----

// The invoices of the two batches whose peak memory is compared.
constexpr int FatturePiccolo = 1000;
constexpr int FattureGrande = 100000;
const char *const OpzioneMemoria = "--memoria-lotto=";

// In a process of its own: the company of that many invoices built, then
// the peak reset and the batch printed to one PDF; prints the peak resident
// memory (MB) of the batch and its pages. Returns the process's exit code.
int MemoriaLottoFiglio(int fatture)
{
    AziendaLotto azienda(fatture);
    cMotoreStampa::ImpostaProva({azienda.cartellaPdf(), DestinazioneStampa::Anteprima, -1});
    AzzeraPicco();
    const double prima = PiccoMemoriaMB();
    StampaFatture::Lotto lotto;
    lotto.documenti = azienda.documenti;
    StampaFatture::StampaLotto(lotto);
    const double picco = PiccoMemoriaMB();
    const QStringList file = cMotoreStampa::FileProva();
    if (file.size() != 1)
        return 2;
    std::printf("picco %.1f inizio %.1f pagine %d\n", picco, prima, PagineDi(file.constLast()));
    return 0;
}

struct MemoriaLotto
{
    double picco = 0, inizio = 0;
    int pagine = 0;
    QString errore;
};

MemoriaLotto MisuraInFiglio(int fatture)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(OpzioneMemoria) + QString::number(fatture)});
    MemoriaLotto m;
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m.errore = QStringLiteral("il lotto di %1 fatture non è riuscito").arg(fatture);
        return m;
    }
    const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    m.picco = v.value(1).toDouble();
    m.inizio = v.value(3).toDouble();
    m.pagine = v.value(5).toInt();
    return m;
}

// The peak memory of the batch print of 100,000 invoices (200,000 pages)
// against that of 1,000, each in a process of its own: within 2x.
void BM_MemoriaLotto(benchmark::State &state)
{
    for (auto _ : state) {
        const MemoriaLotto piccolo = MisuraInFiglio(FatturePiccolo);
        const MemoriaLotto grande = MisuraInFiglio(FattureGrande);
        const QString errore = !piccolo.errore.isEmpty() ? piccolo.errore : grande.errore;
        if (!errore.isEmpty()) {
            static std::string testo;
            testo = errore.toStdString();
            state.SkipWithError(testo.c_str());
            Obiettivi::NonMisurato("batch_memory", testo);
            break;
        }
        state.counters["pagine_1k"] = piccolo.pagine;
        state.counters["pagine_100k"] = grande.pagine;
        state.counters["picco_MB_1k"] = piccolo.picco;
        state.counters["picco_MB_100k"] = grande.picco;
        state.counters["inizio_MB_1k"] = piccolo.inizio;
        state.counters["inizio_MB_100k"] = grande.inizio;
        Obiettivi::Rapporto("batch_memory", grande.picco, piccolo.picco, 2.0, "MB");
    }
}
BENCHMARK(BM_MemoriaLotto)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 2 && qstrncmp(argv[1], OpzioneMemoria, qstrlen(OpzioneMemoria)) == 0) {
        try {
            return MemoriaLottoFiglio(atoi(argv[1] + qstrlen(OpzioneMemoria)));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 3;
        }
    }
    return Obiettivi::Esegui(argc, argv);
}
