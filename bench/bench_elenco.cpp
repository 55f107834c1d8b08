// A framed list of 100,000 customers, offscreen (once a list of a few rows
// was shown, as the program's main window is before any list): opening the
// window (page read, start-up, list query, columns, first view) and one
// keystroke in the side menu's search box served (search in the loaded rows,
// grid moved and repainted), and the search alone. Each against a floor made
// of the libraries alone, measured in the same iterations: the list open
// within 2x of the same rows read by a statement prepared through SQLiteCpp,
// in the list's order, into a vector of rows ("apertura_elenco"); a keystroke
// within 2x of the same keystroke served by a plain search box and QTableView
// over that vector, the same search (the first row at or after the text,
// without regard to case, by halving) done on the vector and its row made
// current and shown ("tasto_ricerca", and "tasto_ricerca_oltre_la_fine" for
// a text after every row); the list's search alone within 2x of the same
// search on the vector ("ricerca_elenco").
// The same list of 1,000,000 customers: opening it (with the memory the
// process holds once it is open) and one keystroke with "Filtra l'elenco"
// checked, the list cut to the rows that hold the text. Each keystroke within
// 2x of the same keystroke served, in the same iterations, by a plain search
// box and QTableView over the vector of the million rows: the rows whose name
// holds the text, compared as the list's filter compares (without regard to
// case, accented letters not taken for their plain ones), their indices kept
// in a vector, the model reset and its first row made current and shown. A
// text that lengthens the one before ("Ro" to "Ros") looks at the rows it
// kept ("tasto_filtro_milione"); the first filtered keystroke ("S" or "L",
// every row kept) looks at every row, as the list's first one does: the list
// builds no key of its own for its rows to be paid once there
// ("primo_tasto_filtro_milione"); the backspace that widens the filter ("Ros"
// back to "Ro") looks at every row again ("tasto_filtro_indietro_milione":
// the list takes back the rows of the step it kept). Both mean times are
// also told as counters (tasto_ms, pavimento_ms), for information only; a
// floor that kept other rows than the list makes the goal not measured.
// Three rounds on a shared machine (list / floor in ms, and their ratio):
//   tasto_filtro_milione           9.8 /  14.0 0.70,  8.2 /  11.4 0.72, 11.6 /  14.9 0.78
//   primo_tasto_filtro_milione    69.4 /  77.8 0.89, 47.3 /  54.2 0.87, 45.3 /  51.5 0.88
//   tasto_filtro_indietro_milione  2.7 / 104.8 0.03,  2.7 /  99.5 0.03,  2.8 / 106.6 0.03
// Opening the million has no goal: its time and memory are only told. Each
// goal is told at the end on the mean times of its benchmark's iterations.
#include "common/Allocatore.h"
#include "common/Percorsi.h"
#include "common/Transazione.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"

#include "framework/PaginaMenu.h"
#include "support/Obiettivi.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <vector>

using namespace tqGestioneTabelle;

namespace {

constexpr int Righe = 100000;
constexpr int RigheMilione = 1000000;

const char *Pagina = R"(<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>Clienti</title></head><body>
<div style="display:none">
<span id="TotaleSchedeInput">1</span><span id="ComandoSchedeInput">&amp;Conferma</span>
<span id="TitoloSchedaInput1">Dati anagrafici</span><span id="PulsantiSchedaInput1">0</span>
<span id="TotaleSchedeStampa">0</span><span id="IDHelp">0</span>
<span id="TotaleMacro">1</span><span id="Macro1">tqElenco</span>
<span id="TotaleVariabili">1</span><span id="Variabile1">AnnoInLinea</span>
<span id="SqlSelect">ID, Codice, RagioneSociale, Citta, Fido</span>
<span id="SqlFrom">Rubrica</span><span id="SqlWhere">Attivo = [SoloAttivi]</span>
<span id="TotaleChiaviRicerca">2</span><span id="ChiaveRicerca1">RagioneSociale</span>
<span id="ChiaveRicerca2">Codice</span>
<span id="CampiIntestazione">Codice,RagioneSociale</span><span id="TitoloElenco">Elenco clienti</span>
<span id="TotaleColumnGrid">4</span>
<span id="ColumnGrid1">Codice][Codice][900][D][]</span>
<span id="ColumnGrid2">Ragione sociale][RagioneSociale][70%][S][]</span>
<span id="ColumnGrid3">Citta][Citta][30%][S][]</span>
<span id="ColumnGrid4">Fido][Fido][-15%][D]['#,##0.00']</span>
</div>
<input type="hidden" id="txtInterfaceVB" value=""/>
<div id="titleRicerca">Ricerca</div><div id="grpRicerca">
<input type="text" id="txtRicerca" data-comando="#CMD:Ricerca"/>
<label><input type="radio" name="o" id="opz1" checked="checked" data-comando="#CMD:Ordine1"/>Ragione sociale</label>
<label><input type="radio" name="o" id="opz2" data-comando="#CMD:Ordine2"/>Codice</label>
<label><input type="checkbox" id="chkFiltro" data-comando="#CMD:Filtro"/>Filtra l&apos;elenco</label>
</div>
<p id="nota" data-macro="tqElenco">Scegliere un cliente.</p>
</body></html>
)";

class Host : public QWidget, public tqExplorerBarHost
{
public:
    explicit Host(const QString &database) : m_database(database)
    {
        setObjectName(QStringLiteral("frmBenchClienti"));
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        resize(1000, 700);
        auto *elenco = new QTableView(this);
        elenco->setObjectName(QStringLiteral("dbgElenco"));
        auto *scheda = new QFrame(this);
        scheda->setObjectName(QStringLiteral("corInput0"));
        frame = new tqExplorerBar(this, this);
    }
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override
    {
        cDatabase = m_database;
        nInput = 0;
    }
    tqExplorerBar *frame;

private:
    QString m_database;
};

struct Ambiente
{
    QTemporaryDir dir;
    QString database;
    int righe;

    Ambiente(int quante, const QString &connessione) : righe(quante)
    {
        const QString cartella = dir.path() + QLatin1Char('/');
        Percorso(PercorsoProgramma, cartella);
        QDir().mkpath(cartella + QStringLiteral("Menu"));
        QFile pagina(cartella + QStringLiteral("Menu/mnuBenchClienti.HTM"));
        if (!pagina.open(QIODevice::WriteOnly))
            throw std::runtime_error("pagina");
        pagina.write(Pagina);
        pagina.close();
        if (!ApriDatabase(0, QStringLiteral("Clienti"), connessione, cartella, true))
            throw std::runtime_error("database");
        Connessione &c = ConnessioniAperte(connessione);
        c.Esegui(QStringLiteral("CREATE TABLE Rubrica (ID INTEGER PRIMARY KEY AUTOINCREMENT, Codice INTEGER DEFAULT 0, "
                                "RagioneSociale TEXT(80) COLLATE NOCASE DEFAULT '', Citta TEXT(40) COLLATE NOCASE "
                                "DEFAULT '', Fido CURRENCY DEFAULT 0, Attivo BOOLEAN DEFAULT 0)"));
        c.Esegui(QStringLiteral("CREATE INDEX idxRagione ON Rubrica (RagioneSociale)"));
        static const char *cognomi[] = {"Bianchi", "Colombo",  "Esposito", "Ferrari", "Gallo",    "Greco",  "Marino",
                                        "Romano",  "Ricci",    "Rossi",    "Russo",   "Bruno",    "Conti",  "De Luca",
                                        "Costa",   "Giordano", "Mancini",  "Rizzo",   "Lombardi", "Moretti"};
        static const char *citta[] = {"Roma", "Milano", "Napoli", "Torino", "Palermo", "Genova", "Bologna"};
        Transazione t(connessione);
        quint32 seme = 12345;
        for (int i = 0; i < righe; ++i) {
            seme = seme * 1103515245u + 12345u;
            const QString nome = QStringLiteral("%1 %2 srl")
                                     .arg(QString::fromLatin1(cognomi[(seme >> 8) % 20]))
                                     .arg((seme >> 12) % 1000000, 6, 10, QLatin1Char('0'));
            c.Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, Citta, Fido, Attivo) "
                                    "VALUES (?,?,?,?,1)"),
                     {i + 1, nome, QString::fromLatin1(citta[i % 7]),
                      QVariant::fromValue(Currency::daGrezzo(qint64(seme % 100000) * 100))});
        }
        t.commit();
        mDittaInLinea::ValoreSessione(QString());
        mDittaInLinea::ValoreSessione(QStringLiteral("SoloAttivi"), true);
        database = cartella + QStringLiteral("Clienti");
    }
};

Ambiente &ambiente()
{
    static Ambiente a(Righe, QStringLiteral("dbBench"));
    Percorso(PercorsoProgramma, a.dir.path() + QLatin1Char('/'));
    return a;
}

// A list of a few rows: the window opened once before the measures, as the
// program's main window has drawn its text before the first list opens.
Ambiente &ambientePiccolo()
{
    static Ambiente a(100, QStringLiteral("dbBenchPiccolo"));
    Percorso(PercorsoProgramma, a.dir.path() + QLatin1Char('/'));
    return a;
}

Ambiente &ambienteMilione()
{
    static Ambiente a(RigheMilione, QStringLiteral("dbBenchMilione"));
    Percorso(PercorsoProgramma, a.dir.path() + QLatin1Char('/'));
    return a;
}

// The memory the process holds now, in MB (Linux), once the allocator has
// given back what is free.
double memoriaMB()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &riga : f.readAll().split('\n'))
        if (riga.startsWith("VmRSS:"))
            return riga.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The floor of the list, made of the libraries alone: the rows the list
// shows, read by a statement prepared through SQLiteCpp in the list's order
// into a vector of rows; and a keystroke's search on that vector, the first
// row whose name is at or after the text typed, without regard to case, by
// halving (the rows are in order), as the list finds it.
struct RigaElenco
{
    qint64 id = 0;
    qint64 codice = 0;
    QString ragioneSociale;
    QString citta;
    qint64 fido = 0;
};

std::vector<RigaElenco> RigheElenco(const QString &connessione)
{
    SQLite::Database db(QFile::encodeName(ConnessioniAperte(connessione).PercorsoFile()).toStdString(),
                        SQLite::OPEN_READONLY);
    SQLite::Statement st(db, "SELECT ID, Codice, RagioneSociale, Citta, Fido FROM Rubrica WHERE Attivo = ? "
                             "ORDER BY RagioneSociale");
    st.bind(1, 1);
    std::vector<RigaElenco> righe;
    while (st.executeStep()) {
        const auto testo = [&st](int c) {
            const SQLite::Column v = st.getColumn(c);
            return QString::fromUtf8(static_cast<const char *>(v.getBlob()), v.getBytes());
        };
        righe.push_back(
            {st.getColumn(0).getInt64(), st.getColumn(1).getInt64(), testo(2), testo(3), st.getColumn(4).getInt64()});
    }
    return righe;
}

// The first row at or after testo (the number of rows when none is).
size_t PrimaRigaVettore(const std::vector<RigaElenco> &righe, const QString &testo)
{
    return size_t(std::partition_point(righe.begin(), righe.end(),
                                       [&testo](const RigaElenco &r) {
                                           return r.ragioneSociale.compare(testo, Qt::CaseInsensitive) < 0;
                                       }) -
                  righe.begin());
}

// The search's time in ms, over enough turns to be read by the clock.
double MsRicercaVettore(const std::vector<RigaElenco> &righe, const QString &testo)
{
    constexpr int Volte = 10000;
    QElapsedTimer t;
    t.start();
    size_t somma = 0;
    for (int i = 0; i < Volte; ++i)
        somma += PrimaRigaVettore(righe, testo);
    benchmark::DoNotOptimize(somma);
    return double(t.nsecsElapsed()) / 1e6 / Volte;
}

// The rows of the vector as a plain table model (no Q_OBJECT: it declares
// no signal of its own): code, name, town and credit, as the list's columns.
// With rows kept (Tieni), it shows those rows of the vector alone, in turn.
class ModelloVettore : public QAbstractTableModel
{
public:
    explicit ModelloVettore(const std::vector<RigaElenco> &righe) : m_righe(righe) {}
    int rowCount(const QModelIndex &padre) const override
    {
        return padre.isValid() ? 0 : int(m_filtrato ? m_tenute.size() : m_righe.size());
    }
    int columnCount(const QModelIndex &padre) const override { return padre.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &indice, int ruolo) const override
    {
        if (ruolo != Qt::DisplayRole || !indice.isValid())
            return {};
        const RigaElenco &r = m_righe[m_filtrato ? size_t(m_tenute[size_t(indice.row())]) : size_t(indice.row())];
        switch (indice.column()) {
        case 0:
            return QString::number(r.codice);
        case 1:
            return r.ragioneSociale;
        case 2:
            return r.citta;
        default:
            // Ten-thousandths as "#,##0.00".
            return m_italiano.toString(r.fido / 10000) + QLatin1Char(',') +
                   QString::number(r.fido % 10000 / 100).rightJustified(2, QLatin1Char('0'));
        }
    }
    QVariant headerData(int sezione, Qt::Orientation verso, int ruolo) const override
    {
        static const char *const nomi[] = {"Codice", "Ragione sociale", "Citta", "Fido"};
        if (ruolo != Qt::DisplayRole || verso != Qt::Horizontal || sezione < 0 || sezione > 3)
            return {};
        return QString::fromLatin1(nomi[sezione]);
    }

    // The rows shown become the ones kept (indices into the vector).
    void Tieni(std::vector<int> tenute)
    {
        beginResetModel();
        m_tenute = std::move(tenute);
        m_filtrato = true;
        endResetModel();
    }
    const std::vector<int> &Tenute() const { return m_tenute; }

private:
    const std::vector<RigaElenco> &m_righe;
    std::vector<int> m_tenute;
    bool m_filtrato = false;
    QLocale m_italiano{QLocale::Italian};
};

// A floor's window: a search box and a plain QTableView over the vector, the
// size of the list's.
class FinestraSuVettore : public QWidget
{
public:
    explicit FinestraSuVettore(const std::vector<RigaElenco> &righe) : m_righe(righe), m_modello(righe)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        resize(1000, 700);
        auto *layout = new QHBoxLayout(this);
        ricerca = new QLineEdit(this);
        griglia = new QTableView(this);
        griglia->setModel(&m_modello);
        griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
        layout->addWidget(ricerca);
        layout->addWidget(griglia, 1);
    }
    QLineEdit *ricerca;
    QTableView *griglia;

protected:
    // The row made current and shown, as the list does.
    void Mostra(int riga)
    {
        const QModelIndex indice = m_modello.index(riga, 0);
        griglia->selectionModel()->setCurrentIndex(indice,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        griglia->scrollTo(indice);
    }
    const std::vector<RigaElenco> &m_righe;
    ModelloVettore m_modello;
};

// The floor of a keystroke: each text typed is searched on the vector and its
// row made current and shown (the last row when no row is at or after it),
// as the list does.
class FinestraPavimento : public FinestraSuVettore
{
public:
    explicit FinestraPavimento(const std::vector<RigaElenco> &righe) : FinestraSuVettore(righe)
    {
        QObject::connect(ricerca, &QLineEdit::textChanged, ricerca, [this](const QString &testo) {
            const size_t riga = PrimaRigaVettore(m_righe, testo);
            Mostra(riga < m_righe.size() ? int(riga) : int(m_righe.size()) - 1);
        });
    }
};

// The floor of a filtered keystroke: every text typed keeps the rows whose
// name holds it as the list's filter compares: without regard to case, an
// accented letter matching only itself in either case (Qt's own
// case-insensitive search, which on every name here agrees with the list's
// capitals), their indices in a vector; then the model is reset and its
// first row made current and shown, as the list does. A text that lengthens
// the one before looks at the rows it kept only; any other (the first, a
// character deleted) looks at every row.
class FinestraPavimentoFiltro : public FinestraSuVettore
{
public:
    explicit FinestraPavimentoFiltro(const std::vector<RigaElenco> &righe) : FinestraSuVettore(righe)
    {
        QObject::connect(ricerca, &QLineEdit::textChanged, ricerca, [this](const QString &testo) {
            const QString cercato = testo.toUpper();
            std::vector<int> tenute;
            const auto guarda = [&](int i) {
                if (QStringView(m_righe[size_t(i)].ragioneSociale).contains(cercato, Qt::CaseInsensitive))
                    tenute.push_back(i);
            };
            if (!m_cercato.isEmpty() && cercato.contains(m_cercato)) {
                for (const int i : m_modello.Tenute())
                    guarda(i);
            } else {
                for (int i = 0; i < int(m_righe.size()); ++i)
                    guarda(i);
            }
            m_cercato = cercato;
            m_modello.Tieni(std::move(tenute));
            if (m_modello.rowCount(QModelIndex()) > 0)
                Mostra(0);
        });
    }
    int Righe() const { return m_modello.rowCount(QModelIndex()); }

private:
    QString m_cercato;
};

std::unique_ptr<Host> apri(Ambiente &a)
{
    auto h = std::make_unique<Host>(a.database);
    h->show();
    QElapsedTimer t;
    t.start();
    while (!h->frame->Inizializzato() && t.elapsed() < 60000)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (h->frame->ModelloElenco()->rowCount() != a.righe)
        throw std::runtime_error("elenco incompleto");
    return h;
}

void tasto(QWidget *w, Qt::Key k, const QString &testo)
{
    QKeyEvent premuto(QEvent::KeyPress, k, Qt::NoModifier, testo);
    QCoreApplication::sendEvent(w, &premuto);
    QKeyEvent rilasciato(QEvent::KeyRelease, k, Qt::NoModifier, testo);
    QCoreApplication::sendEvent(w, &rilasciato);
    // The grid repaints the row found.
    QCoreApplication::processEvents();
}

// The same keystroke, its time added to ms.
void tastoMisurato(QWidget *w, Qt::Key k, const QString &testo, double &ms)
{
    QElapsedTimer t;
    t.start();
    tasto(w, k, testo);
    ms += double(t.nsecsElapsed()) / 1e6;
}

// The goal on the mean times of the iterations against the floor's, at most
// `meta` times it, when the benchmark did not fail.
void rapporto(benchmark::State &state, const char *nome, double ms, double pavimentoMs, double meta)
{
    if (state.error_occurred() || state.iterations() == 0 || pavimentoMs <= 0) {
        Obiettivi::NonMisurato(nome, "benchmark non riuscito");
        return;
    }
    const double giri = double(state.iterations());
    state.counters["pavimento_ms"] = pavimentoMs / giri;
    Obiettivi::Rapporto(nome, ms / giri, pavimentoMs / giri, meta, "ms");
}

void BM_ApriElenco(benchmark::State &state)
{
    apri(ambientePiccolo()).reset();
    QCoreApplication::processEvents();
    ambiente();
    double ms = 0, pavimento = 0;
    double prima = -1;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto h = apri(ambiente());
        benchmark::DoNotOptimize(h.get());
        const double questa = double(t.nsecsElapsed()) / 1e6;
        ms += questa;
        if (prima < 0)
            prima = questa;
        state.PauseTiming();
        h.reset();
        QCoreApplication::processEvents();
        // The floor in the same iteration, under the same load.
        t.restart();
        const std::vector<RigaElenco> righe = RigheElenco(QStringLiteral("dbBench"));
        pavimento += double(t.nsecsElapsed()) / 1e6;
        if (int(righe.size()) != ambiente().righe)
            state.SkipWithError("righe del pavimento mancanti");
        state.ResumeTiming();
    }
    // The first opening of the list also pays the first touch of the memory
    // of its rows (the window system's one-time work, fonts and styles, was
    // done by the small list opened before).
    state.counters["prima_ms"] = prima;
    if (state.iterations() > 1)
        state.counters["seguenti_ms"] = (ms - prima) / double(state.iterations() - 1);
    rapporto(state, "apertura_elenco", ms, pavimento, 2.0);
}
BENCHMARK(BM_ApriElenco)->Unit(benchmark::kMillisecond)->Iterations(5);

// One keystroke: "Ro" becomes "Ros" (a row in the middle of the list).
void BM_TastoRicerca(benchmark::State &state)
{
    auto h = apri(ambiente());
    auto *ricerca = qobject_cast<QLineEdit *>(h->frame->HTMLMenu()->Controllo(QStringLiteral("txtRicerca")));
    ricerca->setFocus();
    tasto(ricerca, Qt::Key_R, QStringLiteral("R"));
    tasto(ricerca, Qt::Key_O, QStringLiteral("o"));
    const std::vector<RigaElenco> righe = RigheElenco(QStringLiteral("dbBench"));
    FinestraPavimento pav(righe);
    pav.show();
    pav.ricerca->setFocus();
    tasto(pav.ricerca, Qt::Key_R, QStringLiteral("R"));
    tasto(pav.ricerca, Qt::Key_O, QStringLiteral("o"));
    double ms = 0, pavimento = 0;
    for (auto _ : state) {
        tastoMisurato(ricerca, Qt::Key_S, QStringLiteral("s"), ms);
        state.PauseTiming();
        tasto(ricerca, Qt::Key_Backspace, QString());
        // The floor's keystroke in the same iteration, under the same load.
        tastoMisurato(pav.ricerca, Qt::Key_S, QStringLiteral("s"), pavimento);
        tasto(pav.ricerca, Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
    rapporto(state, "tasto_ricerca", ms, pavimento, 2.0);
}
BENCHMARK(BM_TastoRicerca)->Unit(benchmark::kMillisecond);

// The same keystroke's search alone (the first row at or after "Ros"),
// without moving and painting the grid: the rest of a keystroke is theirs.
void BM_RicercaSenzaGriglia(benchmark::State &state)
{
    auto h = apri(ambiente());
    const tqModelloElenco *modello = h->frame->ModelloElenco();
    const int campo = modello->Dati()->IndiceCampo(QStringLiteral("RagioneSociale"));
    const QString testo = QStringLiteral("Ros");
    const std::vector<RigaElenco> righe = RigheElenco(QStringLiteral("dbBench"));
    double ms = 0, pavimento = 0;
    for (auto _ : state) {
        // Each as many times as the floor's measure takes, in turns.
        constexpr int Volte = 10000;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < Volte; ++i)
            benchmark::DoNotOptimize(modello->PrimaRigaDa(campo, testo));
        ms += double(t.nsecsElapsed()) / 1e6 / Volte;
        pavimento += MsRicercaVettore(righe, testo);
    }
    rapporto(state, "ricerca_elenco", ms, pavimento, 2.0);
}
BENCHMARK(BM_RicercaSenzaGriglia)->Unit(benchmark::kMillisecond)->Iterations(20);

// The worst keystroke: a text after every row scans the whole list.
void BM_TastoRicercaOltreLaFine(benchmark::State &state)
{
    auto h = apri(ambiente());
    auto *ricerca = qobject_cast<QLineEdit *>(h->frame->HTMLMenu()->Controllo(QStringLiteral("txtRicerca")));
    ricerca->setFocus();
    tasto(ricerca, Qt::Key_Z, QStringLiteral("z"));
    const std::vector<RigaElenco> righe = RigheElenco(QStringLiteral("dbBench"));
    FinestraPavimento pav(righe);
    pav.show();
    pav.ricerca->setFocus();
    tasto(pav.ricerca, Qt::Key_Z, QStringLiteral("z"));
    double ms = 0, pavimento = 0;
    for (auto _ : state) {
        tastoMisurato(ricerca, Qt::Key_Z, QStringLiteral("z"), ms);
        state.PauseTiming();
        tasto(ricerca, Qt::Key_Backspace, QString());
        tastoMisurato(pav.ricerca, Qt::Key_Z, QStringLiteral("z"), pavimento);
        tasto(pav.ricerca, Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
    rapporto(state, "tasto_ricerca_oltre_la_fine", ms, pavimento, 2.0);
}
BENCHMARK(BM_TastoRicercaOltreLaFine)->Unit(benchmark::kMillisecond);

// 1,000,000 customers: the list opened, and the memory held with it open.
void BM_ApriElencoMilione(benchmark::State &state)
{
    ambienteMilione();
    QCoreApplication::processEvents();
    const double prima = memoriaMB();
    double aperto = 0;
    for (auto _ : state) {
        auto h = apri(ambienteMilione());
        benchmark::DoNotOptimize(h.get());
        state.PauseTiming();
        aperto = memoriaMB();
        h.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["MB_prima"] = prima;
    state.counters["MB_aperto"] = aperto;
}
BENCHMARK(BM_ApriElencoMilione)->Unit(benchmark::kMillisecond)->Iterations(3);

QLineEdit *filtroAcceso(Host &h)
{
    h.frame->HTMLMenu()->Pagina()->Clicca(QStringLiteral("chkFiltro"));
    auto *ricerca = qobject_cast<QLineEdit *>(h.frame->HTMLMenu()->Controllo(QStringLiteral("txtRicerca")));
    ricerca->setFocus();
    return ricerca;
}

// The floor of the million's filtered keystrokes: its window over the rows
// of the list, shown beside the list's.
struct PavimentoFiltro
{
    std::vector<RigaElenco> righe = RigheElenco(QStringLiteral("dbBenchMilione"));
    FinestraPavimentoFiltro finestra{righe};
    PavimentoFiltro()
    {
        finestra.show();
        finestra.ricerca->setFocus();
    }
};

// The goal of a filtered keystroke of the million: the ratio to its floor,
// with both mean times told as counters; missed when the floor kept other rows.
void rapportoFiltro(benchmark::State &state, const char *nome, double ms, double pavimentoMs, bool stesseRighe)
{
    if (!stesseRighe)
        state.SkipWithError("il pavimento ha tenuto altre righe");
    if (!state.error_occurred() && state.iterations() > 0)
        state.counters["tasto_ms"] = ms / double(state.iterations());
    rapporto(state, nome, ms, pavimentoMs, 2.0);
}

// A filtered keystroke that lengthens the text: "Ro" (a tenth of the
// customers) becomes "Ros" (a twentieth).
void BM_TastoFiltroMilione(benchmark::State &state)
{
    auto h = apri(ambienteMilione());
    QLineEdit *ricerca = filtroAcceso(*h);
    tasto(ricerca, Qt::Key_R, QStringLiteral("R"));
    tasto(ricerca, Qt::Key_O, QStringLiteral("o"));
    PavimentoFiltro pav;
    tasto(pav.finestra.ricerca, Qt::Key_R, QStringLiteral("R"));
    tasto(pav.finestra.ricerca, Qt::Key_O, QStringLiteral("o"));
    const int prima = h->frame->ModelloElenco()->rowCount();
    bool stesseRighe = prima == pav.finestra.Righe();
    int dopo = 0;
    double ms = 0, pavimento = 0;
    for (auto _ : state) {
        tastoMisurato(ricerca, Qt::Key_S, QStringLiteral("s"), ms);
        state.PauseTiming();
        dopo = h->frame->ModelloElenco()->rowCount();
        tasto(ricerca, Qt::Key_Backspace, QString());
        // The floor's keystroke in the same iteration, under the same load.
        tastoMisurato(pav.finestra.ricerca, Qt::Key_S, QStringLiteral("s"), pavimento);
        stesseRighe = stesseRighe && dopo == pav.finestra.Righe();
        tasto(pav.finestra.ricerca, Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
    state.counters["righe_prima"] = prima;
    state.counters["righe_dopo"] = dopo;
    rapportoFiltro(state, "tasto_filtro_milione", ms, pavimento, stesseRighe);
}
BENCHMARK(BM_TastoFiltroMilione)->Unit(benchmark::kMillisecond);

// The first filtered keystroke, every customer looked at: "S", or "L" (each
// one another letter, so that none finds the rows of the one before; both
// keep every customer: all are "srl").
void BM_PrimoTastoFiltroMilione(benchmark::State &state)
{
    auto h = apri(ambienteMilione());
    QLineEdit *ricerca = filtroAcceso(*h);
    PavimentoFiltro pav;
    int dopo = 0;
    bool stesseRighe = true;
    double filtrato = 0;
    bool esse = true;
    double ms = 0, pavimento = 0;
    for (auto _ : state) {
        const Qt::Key k = esse ? Qt::Key_S : Qt::Key_L;
        const QString lettera = esse ? QStringLiteral("S") : QStringLiteral("L");
        esse = !esse;
        tastoMisurato(ricerca, k, lettera, ms);
        state.PauseTiming();
        dopo = h->frame->ModelloElenco()->rowCount();
        filtrato = memoriaMB();
        tasto(ricerca, Qt::Key_Backspace, QString());
        tastoMisurato(pav.finestra.ricerca, k, lettera, pavimento);
        stesseRighe = stesseRighe && dopo == pav.finestra.Righe();
        tasto(pav.finestra.ricerca, Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
    state.counters["righe_dopo"] = dopo;
    state.counters["MB_filtrato"] = filtrato;
    rapportoFiltro(state, "primo_tasto_filtro_milione", ms, pavimento, stesseRighe);
}
BENCHMARK(BM_PrimoTastoFiltroMilione)->Unit(benchmark::kMillisecond);

// A filtered keystroke that deletes a character: "Ros" back to "Ro".
void BM_TastoFiltroIndietroMilione(benchmark::State &state)
{
    auto h = apri(ambienteMilione());
    QLineEdit *ricerca = filtroAcceso(*h);
    tasto(ricerca, Qt::Key_R, QStringLiteral("R"));
    tasto(ricerca, Qt::Key_O, QStringLiteral("o"));
    tasto(ricerca, Qt::Key_S, QStringLiteral("s"));
    PavimentoFiltro pav;
    tasto(pav.finestra.ricerca, Qt::Key_R, QStringLiteral("R"));
    tasto(pav.finestra.ricerca, Qt::Key_O, QStringLiteral("o"));
    tasto(pav.finestra.ricerca, Qt::Key_S, QStringLiteral("s"));
    bool stesseRighe = true;
    double ms = 0, pavimento = 0;
    for (auto _ : state) {
        tastoMisurato(ricerca, Qt::Key_Backspace, QString(), ms);
        state.PauseTiming();
        const int dopo = h->frame->ModelloElenco()->rowCount();
        tasto(ricerca, Qt::Key_S, QStringLiteral("s"));
        tastoMisurato(pav.finestra.ricerca, Qt::Key_Backspace, QString(), pavimento);
        stesseRighe = stesseRighe && dopo == pav.finestra.Righe();
        tasto(pav.finestra.ricerca, Qt::Key_S, QStringLiteral("s"));
        state.ResumeTiming();
    }
    rapportoFiltro(state, "tasto_filtro_indietro_milione", ms, pavimento, stesseRighe);
}
BENCHMARK(BM_TastoFiltroIndietroMilione)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The memory as the program keeps it (its start-up sets the same).
    Allocatore::Imposta();
    QApplication app(argc, argv);
    return Obiettivi::Esegui(argc, argv);
}
