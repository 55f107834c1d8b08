/*
 * Keeps the list of minimised windows and shows a tile for each on a registered area. Records,
 * tile widgets and titles share the tile number as their key; records and titles outlive the
 * widgets, so a new area can be filled again from them. Creating, closing and restoring a tile
 * change these containers and then run the layout. Restoring also fills a one-slot hand-over
 * before it runs the window's command, so that the frame of the reopened window can take it while
 * starting. All of this is module state without locks and it touches widgets, so calls belong on
 * the GUI thread.
 */
#include "framework/tqMinimize.h"

#include "common/Twip.h"
#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneStringhe.h"
#include "database/ServiziAzienda.h"
#include "framework/DisposizioneIcone.h"
#include "framework/ctlMinimize.h"
#include "framework/tqExplorerBar.h"
#include "platform/GuardiaEventi.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>

namespace tqMinimize {

namespace {

// ---- Module state -------------------------------------------------------------

std::vector<cFormMinimizzati> g_form;
// Raised before use, so the first tile gets 1; dropping tiles does not set it back, and a number
// held by an old tile is not given to a new one.
qint32 g_ultimoIndice = 0;
// The tiles are children of the area and die with it; QPointer then reads as null instead of
// dangling.
QHash<qint32, QPointer<ctlMinimize>> g_icone;
QHash<qint32, QString> g_titoli; // the title each tile shows
QPointer<QWidget> g_area;

// The restore hand-over and the window it belongs to ("" any).
QString g_finestraRipristino;
// 0 means that there is nothing to restore.
qint32 g_visualizza = 0;
quint8 g_posizione = 0;
qint32 g_record = 0;

// Lets callers pass either form of a name: "frmRubrica" and "Rubrica" both give "Rubrica". The
// test is case-sensitive.
QString senzaFrm(const QString &nome)
{
    return nome.startsWith(QLatin1String("frm")) ? nome.mid(3) : nome;
}

// The area's resizing lays the tiles out again; errors are ignored.
class OsservatoreArea : public QObject
{
public:
    // Exceptions stop here because they must not travel through Qt's event dispatch. Returning
    // false lets the area handle its own resize as usual.
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (oggetto == g_area && evento->type() == QEvent::Resize) {
            try {
                DisponiIconeForm();
            } catch (...) {
            }
        }
        return false;
    }
};

OsservatoreArea &osservatore()
{
    static OsservatoreArea o;
    return o;
}

// The entry leaves the table at once, but the widget is destroyed later: this can run inside a
// signal of that very tile, which must still exist when the emission returns. An unknown number
// does nothing.
void rimuoviIcona(qint32 indice)
{
    if (QPointer<ctlMinimize> icona = g_icone.take(indice)) {
        icona->hide();
        icona->deleteLater();
    }
}

// Builds only the widget; the record must already exist or be added by the caller. Without an area
// it returns nullptr and the record stays without a tile.
ctlMinimize *creaIcona(const cFormMinimizzati &f, const QString &titolo)
{
    if (!g_area)
        return nullptr;
    auto *icona = new ctlMinimize(g_area);
    icona->setObjectName(QStringLiteral("objFormImage%1").arg(f.Indice));
    // At the left edge, just above the status bar; the layout follows.
    icona->move(0, g_area->height() - icona->height());
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    icona->show();
    icona->TITOLO(titolo);
    icona->Indice(f.Indice);
    icona->raise();
    // The tile is also the context object, so the connection ends with it. The lambda takes the
    // number from the signal and holds no pointer to the record, which may move inside the vector.
    QObject::connect(icona, &ctlMinimize::Ripristina, icona,
                     [](qint32 n) { GuardiaEventi::Esegui([n] { RipristinaForm(n); }); });
    QObject::connect(icona, &ctlMinimize::Chiudi, icona,
                     [](qint32 n) { GuardiaEventi::Esegui([n] { ChiudiIconaForm(n); }); });
    g_icone.insert(f.Indice, icona);
    return icona;
}

// The iterator is good only until the next insertion or removal in g_form.
auto trova(qint32 indice)
{
    return std::find_if(g_form.begin(), g_form.end(),
                        [indice](const cFormMinimizzati &f) { return f.Indice == indice; });
}

// The window of that name is open and its frame has not started yet: it
// will take the hand-over.
bool attendeRipristino(const QString &nomeForm)
{
    const QString nome = QStringLiteral("frm") + nomeForm;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != nome)
            continue;
        // A window without a frame, or whose frame has already started, will not take the
        // hand-over any more, so the search goes on.
        const auto *frame = w->findChild<tqExplorerBar *>();
        if (frame && !frame->Inizializzato())
            return true;
    }
    return false;
}

class Servizio final : public ServiziAzienda::BarraIcone
{
public:
    // The qualified name is needed: a plain EliminaIconeForm() would find this member and call
    // itself without end.
    void EliminaIconeForm() override { tqMinimize::EliminaIconeForm(); }
};

} // namespace

// ---- The tiles ----------------------------------------------------------------

void RegistraAreaIcone(QWidget *area)
{
    // The filter must leave the old area first, or its events would go on reaching the observer.
    if (g_area)
        g_area->removeEventFilter(&osservatore());
    // Tiles shown on the previous area go with it; the records stay.
    for (auto it = g_icone.begin(); it != g_icone.end(); ++it)
        if (it.value()) {
            it.value()->hide();
            it.value()->deleteLater();
        }
    g_icone.clear();
    g_area = area;
    if (!area)
        return;
    area->installEventFilter(&osservatore());
    // The titles come from g_titoli because the records do not carry them.
    for (const cFormMinimizzati &f : g_form)
        creaIcona(f, g_titoli.value(f.Indice));
    DisponiIconeForm();
}

QWidget *AreaIcone()
{
    return g_area.data();
}

// The record is stored even when no area is registered; a later RegistraAreaIcone then builds its
// tile. The first three characters of the name are cut without a check, so the name must begin
// with "frm".
qint32 CreaIconaForm(const QString &nomeFinestra, const QString &titolo, qint32 visualizza, qint32 posizione,
                     qint32 record, const QStringList &datiGlobali)
{
    const qint32 n = ++g_ultimoIndice;
    cFormMinimizzati f;
    f.NomeForm = nomeFinestra.mid(3);
    f.Indice = n;
    f.Visualizza = visualizza;
    f.Posizione = posizione;
    f.Record = record;
    for (const QString &chiave : datiGlobali) {
        // A key that the store lacks is not kept (the tile is not lost for it).
        if (!mDittaInLinea::EsisteValoreSessione(chiave))
            continue;
        f.DatiGlobali << chiave + QLatin1Char('=') +
                             tqGestioneStringhe::TestoDaValore(mDittaInLinea::ValoriSessione(chiave));
    }
    g_form.push_back(f);
    g_titoli.insert(n, titolo);
    creaIcona(f, titolo);
    DisponiIconeForm();
    return n;
}

// A number without tile or record is harmless: each removal accepts a missing entry, and the
// layout just runs again.
void ChiudiIconaForm(qint32 indice)
{
    rimuoviIcona(indice);
    g_titoli.remove(indice);
    const auto it = trova(indice);
    if (it != g_form.end())
        g_form.erase(it);
    DisponiIconeForm();
}

void RipristinaForm(qint32 indice)
{
    const auto it = trova(indice);
    if (it == g_form.end())
        return;
    // A copy, because the record is erased below while its name is still needed for the command.
    const cFormMinimizzati f = *it;
    if (f.Visualizza >= 2 && f.Visualizza <= 4)
        ImpostaRipristino(f.NomeForm, f.Visualizza, quint8(f.Posizione), f.Record);
    for (const QString &voce : f.DatiGlobali) {
        // Split at the first "=", so that a value may contain the sign: "k=a=b" gives key "k" and
        // value "a=b".
        const int uguale = voce.indexOf(QLatin1Char('='));
        if (uguale < 0)
            continue;
        mDittaInLinea::ValoreSessione(voce.left(uguale), voce.mid(uguale + 1));
    }
    rimuoviIcona(indice);
    g_titoli.remove(indice);
    g_form.erase(trova(indice));
    DisponiIconeForm();
    // Runs last: the hand-over and the session values must be in place when the window opens, and
    // the tile is already gone.
    tqComandi::EseguiComando(f.NomeForm, 0);
    // A command that opened no window (refused, unknown) leaves no hand-over
    // behind for a later opening of that window.
    if (g_finestraRipristino == f.NomeForm && !attendeRipristino(f.NomeForm))
        AzzeraRipristino();
}

void DisponiIconeForm()
{
    if (!g_area)
        return;
    // The layout works in twips and the widgets in pixels. With 15 twips per pixel, a width of 800
    // pixels goes in as 12000, and a position of 1500 comes back as pixel 100.
    const double x = Twip::PerPixelX(g_area);
    const double y = Twip::PerPixelY(g_area);
    // The area lies above the status bar: its height is the baseline.
    const std::vector<QPoint> posizioni =
        DisposizioneIcone::Disponi(int(g_form.size()), qRound(g_area->width() * x), qRound(g_area->height() * y), 0);
    // Positions and records run in parallel; a record without a tile keeps its place, and the
    // tiles after it do not shift.
    for (size_t i = 0; i < g_form.size(); ++i) {
        ctlMinimize *icona = g_icone.value(g_form[i].Indice);
        if (!icona)
            continue;
        icona->move(qRound(posizioni[i].x() / x), qRound(posizioni[i].y() / y));
        icona->raise();
    }
}

void EliminaIconeForm()
{
    for (const cFormMinimizzati &f : g_form)
        rimuoviIcona(f.Indice);
    g_icone.clear();
    g_titoli.clear();
    g_form.clear();
}

const std::vector<cFormMinimizzati> &FormMinimizzati()
{
    return g_form;
}

qint32 UltimoIndiceMinimizzato()
{
    return g_ultimoIndice;
}

ctlMinimize *Icona(qint32 indice)
{
    return g_icone.value(indice).data();
}

ServiziAzienda::BarraIcone &ServizioBarraIcone()
{
    static Servizio servizio;
    return servizio;
}

// Does nothing for a null pointer, a child widget or a visible window; setWindowFlags would hide a
// window already shown. Frameless windows, and customised ones that lack the button, are left as
// they are.
void SenzaPulsanteRiduci(QWidget *finestra)
{
    if (!finestra || !finestra->isWindow() || finestra->isVisible())
        return;
    Qt::WindowFlags flag = finestra->windowFlags();
    if (flag.testFlag(Qt::FramelessWindowHint) ||
        (flag.testFlag(Qt::CustomizeWindowHint) && !flag.testFlag(Qt::WindowMinimizeButtonHint)))
        return;
    // Without hints of its own the window has every button: name the others.
    if (!flag.testFlag(Qt::CustomizeWindowHint))
        flag |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    flag &= ~Qt::WindowMinimizeButtonHint;
    finestra->setWindowFlags(flag);
}

// Works from its arguments alone and changes no module state.
Riduzione CalcolaRiduzione(qint32 visualizza, const QString &titolo, const QString &intestazione, quint8 schedaInput,
                           quint8 schedaStampa, qint32 idRecord, int totaleChiaviRicerca, int primaOpzioneSelezionata,
                           qint32 idRigaCorrente)
{
    Riduzione r;
    r.Titolo = titolo;
    switch (visualizza) {
    case tqFrame::Vista::SchedaInput: {
        QString testata = intestazione;
        testata.remove(QLatin1Char('\r'));
        testata.remove(QLatin1Char('\n'));
        testata = testata.trimmed();
        if (!testata.isEmpty())
            r.Titolo = titolo + QStringLiteral(" (") + testata + QLatin1Char(')');
        r.Posizione = schedaInput;
        r.Record = idRecord;
        break;
    }
    case tqFrame::Vista::Elenco:
        // With three options, the second checked gives 2 and none checked gives 4; an index
        // outside 1 to 3 also counts as none checked.
        if (totaleChiaviRicerca > 0)
            r.Posizione = primaOpzioneSelezionata >= 1 && primaOpzioneSelezionata <= totaleChiaviRicerca
                              ? primaOpzioneSelezionata
                              : totaleChiaviRicerca + 1;
        r.Record = idRigaCorrente;
        break;
    case tqFrame::Vista::SchedaStampa:
        r.Posizione = schedaStampa;
        r.Record = idRigaCorrente;
        break;
    default:
        break;
    }
    return r;
}

// ---- Restore hand-over ----------------------------------------------------------

Ripristino PrendiRipristino(const QString &nomeFinestra)
{
    // An empty owner matches whichever window asks, which also covers the cleared state: the zeros
    // are then returned as they stand.
    if (!g_finestraRipristino.isEmpty() && g_finestraRipristino != senzaFrm(nomeFinestra))
        return {};
    // The values are copied out before the slot is emptied, so a second call gets zeros.
    const Ripristino r{g_visualizza, g_posizione, g_record};
    AzzeraRipristino();
    return r;
}

void ImpostaRipristino(const QString &nomeFinestra, qint32 visualizza, quint8 posizione, qint32 record)
{
    g_finestraRipristino = senzaFrm(nomeFinestra);
    g_visualizza = visualizza;
    g_posizione = posizione;
    g_record = record;
}

QString RipristinoFinestra()
{
    return g_finestraRipristino;
}

qint32 RipristinoVisualizza()
{
    return g_visualizza;
}

quint8 RipristinoPosizione()
{
    return g_posizione;
}

qint32 RipristinoRecord()
{
    return g_record;
}

void ImpostaRipristino(qint32 visualizza, quint8 posizione, qint32 record)
{
    ImpostaRipristino(QString(), visualizza, posizione, record);
}

void AzzeraRipristino()
{
    g_finestraRipristino.clear();
    g_visualizza = 0;
    g_posizione = 0;
    g_record = 0;
}

} // namespace tqMinimize
