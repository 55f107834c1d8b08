// A framed list of 100,000 customers, offscreen (once a list of a few rows
// was shown, as the program's main window is before any list): opening the window (page
// read, start-up, list query, columns, first view) and one keystroke in the
// side menu's search box served (search in the loaded rows, grid moved and
// repainted), and the search alone. Goals on this machine: the list open under 100 ms, a keystroke
// under 2 ms (the worst one, a text after every row, under 16 ms).
// The same list of 1,000,000 customers: opening it (with the memory the
// process holds once it is open) and one keystroke with "Filtra l'elenco"
// checked, the list cut to the rows that hold the text. Goal: a filtered
// keystroke under 100 ms.
// Each goal is told at the end on the mean time of its benchmark's
// iterations: "apertura_elenco" (100 ms), "tasto_ricerca" (2 ms),
// "tasto_ricerca_oltre_la_fine" (16 ms), and the three filtered keystrokes of
// the million, "tasto_filtro_milione", "primo_tasto_filtro_milione" and
// "tasto_filtro_indietro_milione" (100 ms). Opening the million has no goal:
// its time and memory are only told.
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

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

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

// The goal on the mean time of the iterations, when the benchmark did not fail.
void limite(benchmark::State &state, const char *nome, double ms, double limiteMs)
{
    if (state.error_occurred() || state.iterations() == 0)
        Obiettivi::NonMisurato(nome, "benchmark non riuscito");
    else
        Obiettivi::Limite(nome, ms / double(state.iterations()), limiteMs, "ms");
}

void BM_ApriElenco(benchmark::State &state)
{
    apri(ambientePiccolo()).reset();
    QCoreApplication::processEvents();
    ambiente();
    double ms = 0;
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
        state.ResumeTiming();
    }
    // The first opening of the list also pays the first touch of the memory
    // of its rows (the window system's one-time work, fonts and styles, was
    // done by the small list opened before).
    state.counters["prima_ms"] = prima;
    if (state.iterations() > 1)
        state.counters["seguenti_ms"] = (ms - prima) / double(state.iterations() - 1);
    limite(state, "apertura_elenco", ms, 100);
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
    double ms = 0;
    for (auto _ : state) {
        tastoMisurato(ricerca, Qt::Key_S, QStringLiteral("s"), ms);
        state.PauseTiming();
        tasto(ricerca, Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
    limite(state, "tasto_ricerca", ms, 2);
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
    for (auto _ : state)
        benchmark::DoNotOptimize(modello->PrimaRigaDa(campo, testo));
}
BENCHMARK(BM_RicercaSenzaGriglia)->Unit(benchmark::kMicrosecond);

// The worst keystroke: a text after every row scans the whole list.
void BM_TastoRicercaOltreLaFine(benchmark::State &state)
{
    auto h = apri(ambiente());
    auto *ricerca = qobject_cast<QLineEdit *>(h->frame->HTMLMenu()->Controllo(QStringLiteral("txtRicerca")));
    ricerca->setFocus();
    tasto(ricerca, Qt::Key_Z, QStringLiteral("z"));
    double ms = 0;
    for (auto _ : state) {
        tastoMisurato(ricerca, Qt::Key_Z, QStringLiteral("z"), ms);
        state.PauseTiming();
        tasto(ricerca, Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
    limite(state, "tasto_ricerca_oltre_la_fine", ms, 16);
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

// A filtered keystroke that lengthens the text: "Ro" (a tenth of the
// customers) becomes "Ros" (a twentieth).
void BM_TastoFiltroMilione(benchmark::State &state)
{
    auto h = apri(ambienteMilione());
    QLineEdit *ricerca = filtroAcceso(*h);
    tasto(ricerca, Qt::Key_R, QStringLiteral("R"));
    tasto(ricerca, Qt::Key_O, QStringLiteral("o"));
    const int prima = h->frame->ModelloElenco()->rowCount();
    int dopo = 0;
    double ms = 0;
    for (auto _ : state) {
        tastoMisurato(ricerca, Qt::Key_S, QStringLiteral("s"), ms);
        state.PauseTiming();
        dopo = h->frame->ModelloElenco()->rowCount();
        tasto(ricerca, Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
    state.counters["righe_prima"] = prima;
    state.counters["righe_dopo"] = dopo;
    limite(state, "tasto_filtro_milione", ms, 100);
}
BENCHMARK(BM_TastoFiltroMilione)->Unit(benchmark::kMillisecond);

// The first filtered keystroke, every customer looked at: "S", or "L" (each
// one another letter, so that none finds the rows of the one before; both
// keep every customer: all are "srl").
void BM_PrimoTastoFiltroMilione(benchmark::State &state)
{
    auto h = apri(ambienteMilione());
    QLineEdit *ricerca = filtroAcceso(*h);
    int dopo = 0;
    double filtrato = 0;
    bool esse = true;
    double ms = 0;
    for (auto _ : state) {
        if (esse)
            tastoMisurato(ricerca, Qt::Key_S, QStringLiteral("S"), ms);
        else
            tastoMisurato(ricerca, Qt::Key_L, QStringLiteral("L"), ms);
        esse = !esse;
        state.PauseTiming();
        dopo = h->frame->ModelloElenco()->rowCount();
        filtrato = memoriaMB();
        tasto(ricerca, Qt::Key_Backspace, QString());
        state.ResumeTiming();
    }
    state.counters["righe_dopo"] = dopo;
    state.counters["MB_filtrato"] = filtrato;
    limite(state, "primo_tasto_filtro_milione", ms, 100);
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
    double ms = 0;
    for (auto _ : state) {
        tastoMisurato(ricerca, Qt::Key_Backspace, QString(), ms);
        state.PauseTiming();
        tasto(ricerca, Qt::Key_S, QStringLiteral("s"));
        state.ResumeTiming();
    }
    limite(state, "tasto_filtro_indietro_milione", ms, 100);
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
