/*
 * Lets the user edit the cells of a GrigliaRighe through line edits laid over it, one for each
 * input column. The grid reports requests and keys here; apriCella opens the box of the current
 * column, its keys go through tastoBox to tastoCasella, and ConfermaCella checks the text and
 * writes it to the grid before the editing moves on or the row ends. The host is called at these
 * stages and can change or refuse the outcome. Inizializza comes first, then InitColonnaInput for
 * the columns. The row being typed is described by m_rigaInModifica, m_rigaModificata and
 * m_colonnaCorrente.
 */
#include "framework/cDataGrid.h"

#include "framework/FinestraRecord.h"

#include "common/Errore.h"
#include "common/Twip.h"
#include "common/tqSistema.h"
#include "framework/DirettiveCampo.h"
#include "framework/GrigliaRigheCalcoli.h"
#include "framework/MacroPagina.h"
#include "framework/tqExplorerBar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <utility>

using namespace GrigliaRigheCalcoli;

namespace {

// A control of that name exists already on the window.
constexpr int ControlloEsistente = 727;

// The key code of a character typed as a key (letters as capitals).
int codiceCarattere(int carattere)
{
    // For 'b' this is 98 - 97 + 65 = 66, the same code that 'B' gives.
    if (carattere >= 'a' && carattere <= 'z')
        return carattere - 'a' + 'A';
    // The character code of the minus sign is 45, which as a key code means Ins in TastoGiu, so it
    // cannot go on unchanged.
    if (carattere == '-')
        return 189;
    return carattere;
}

// A block of rewritten cells with the grid's redraw off.
class SenzaRidisegno
{
public:
    // The state found is saved, so a block inside another one does not turn the redraw back on too
    // early.
    explicit SenzaRidisegno(GrigliaRighe *g) : m_griglia(g), m_prima(g->Ridisegno()) { g->Ridisegno(false); }
    ~SenzaRidisegno()
    {
        if (m_griglia)
            m_griglia->Ridisegno(m_prima);
    }
    SenzaRidisegno(const SenzaRidisegno &) = delete;
    SenzaRidisegno &operator=(const SenzaRidisegno &) = delete;

private:
    QPointer<GrigliaRighe> m_griglia;
    bool m_prima;
};

// A flag set for a block and given back its value at the end.
class Interruttore
{
public:
    // The earlier value is put back rather than false, so the end of an inner block does not
    // cancel an outer one. The flag must outlive the object.
    explicit Interruttore(bool &flag) : m_flag(flag), m_prima(flag) { flag = true; }
    ~Interruttore() { m_flag = m_prima; }
    Interruttore(const Interruttore &) = delete;
    Interruttore &operator=(const Interruttore &) = delete;

private:
    bool &m_flag;
    bool m_prima;
};

// The window's label "cDataGridLabel" as the grid makes it: it holds the
// description a column's check or lookup decoded, for the host to read, and
// is never drawn (it has no place on the window).
class EtichettaGriglia : public QLabel
{
public:
    using QLabel::QLabel;
    // show() also arrives here, because Qt routes it through this virtual method.
    void setVisible(bool) override { QLabel::setVisible(false); }
};

} // namespace

cDataGrid::cDataGrid(cDataGridHost *host, QObject *parent) : QObject(parent), m_host(host) {}

cDataGrid::~cDataGrid()
{
    m_fuocoInvio = nullptr;
    if (m_griglia) {
        m_griglia->removeEventFilter(this);
        // Another cDataGrid may have become the grid's listener since; its registration is left
        // alone.
        if (m_griglia->Ascoltatore() == this)
            m_griglia->Ascoltatore(nullptr);
        // A row still open would leave the boxes on screen and the grid and frame switched off, so
        // what apriCella set is undone here, without calling the host.
        if (m_rigaInModifica) {
            for (const auto &d : m_dati)
                if (d && d->ControlloAssociato())
                    d->ControlloAssociato()->hide();
            m_griglia->Abilitata(true);
            if (tqExplorerBar *f = Frame()) {
                AbilitaFrame(f, true);
                f->DisabilitaTastoESC = false;
            }
        }
    }
}

cDataGridHost &cDataGrid::host()
{
    // Without a host the calls go to one shared default object, so the callers need no null test.
    static cDataGridHost nessuno;
    return m_host ? *m_host : nessuno;
}

bool cDataGrid::protetto(const std::function<void()> &chiamata)
{
    return FinestraRecord::Protetto(m_griglia ? m_griglia->window() : nullptr, chiamata);
}

// For host calls that can be refused: when the protected call reports failure the answer becomes a
// refusal, whatever Annulla held. A failed CellaValidate therefore keeps the cell from being
// written.
void cDataGrid::protetto(bool &Annulla, const std::function<void()> &chiamata)
{
    if (!protetto(chiamata))
        Annulla = true;
}

bool cDataGrid::FrameAbilitato(const tqExplorerBar *frame)
{
    return frame ? frame->Enabled() : true;
}

void cDataGrid::AbilitaFrame(tqExplorerBar *frame, bool abilitato)
{
    if (frame)
        frame->Enabled(abilitato);
}

void cDataGrid::abilitaFrame(bool abilitato)
{
    AbilitaFrame(Frame(), abilitato);
}

void cDataGrid::escFrame(bool disabilita)
{
    // Set while a row is typed, since Esc then belongs to tastoCasella, which abandons the row.
    if (tqExplorerBar *f = Frame())
        f->DisabilitaTastoESC = disabilita;
}

tqExplorerBar *cDataGrid::Frame() const
{
    // The window may make its frame after binding the grid: until one is
    // found it is looked for again (the last one met among the window's controls).
    if (!m_frame && m_griglia)
        for (tqExplorerBar *f : m_griglia->window()->findChildren<tqExplorerBar *>())
            m_frame = f;
    return m_frame;
}

QString cDataGrid::SostituisciValoriSessioneCella(const QString &testo)
{
    return MacroPagina::SostituisciValoriSessione(testo, MacroPagina::LettoreValoriSessione());
}

bool cDataGrid::direttivaCella(cDato &dato)
{
    // The column's field directive (EseguiDirettivaCella): a column without
    // one passes; a description found goes into the window's label.
    return DirettiveCampo::EseguiDirettivaCella(dato, m_etichetta);
}

// ---- Set-up -------------------------------------------------------------------

void cDataGrid::controllaColonna(int nCol) const
{
    // Columns count from 1 and slot 0 of the tables is unused: with 5 columns the tables hold 6
    // entries, so 1 to 5 pass while 0 and 6 throw.
    if (nCol < 1 || size_t(nCol) >= m_input.size())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo."),
                     QStringLiteral("cDataGrid"));
}

// Binds the grid and resets everything known about its columns. Column settings made earlier are
// dropped, so InitColonnaInput has to come after this call.
void cDataGrid::Inizializza(GrigliaRighe *vData)
{
    if (!vData)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Griglia non valida."),
                     QStringLiteral("cDataGrid.Inizializza"));
    QWidget *finestra = vData->window();

    // The window's frame: the last one met among its controls (Frame looks
    // again when the window makes it later).
    m_frame = nullptr;
    for (tqExplorerBar *f : finestra->findChildren<tqExplorerBar *>())
        m_frame = f;

    if (m_griglia && m_griglia != vData) {
        m_griglia->removeEventFilter(this);
        if (m_griglia->Ascoltatore() == this)
            m_griglia->Ascoltatore(nullptr);
    }
    m_griglia = vData;
    vData->Ascoltatore(this);
    vData->installEventFilter(this);

    // The hidden label shared by the window's grids.
    const QString nomeEtichetta = QStringLiteral("cDataGridLabel");
    // A label already on the window is reused. When the name belongs to some other kind of widget
    // no label is made and m_etichetta stays null, which its users have to allow for.
    m_etichetta = finestra->findChild<QLabel *>(nomeEtichetta);
    if (!m_etichetta && !finestra->findChild<QWidget *>(nomeEtichetta)) {
        auto *etichetta = new EtichettaGriglia(finestra);
        etichetta->setObjectName(nomeEtichetta);
        etichetta->hide();
        m_etichetta = etichetta;
    }

    const int colonne = vData->Colonne();
    m_dati.clear();
    m_dati.resize(size_t(colonne) + 1);
    m_input.assign(size_t(colonne) + 1, false);
    m_allineamento.assign(size_t(colonne) + 1, 0);
    // ColonnaNonGestita marks a column whose decimals are left alone. InitColonnaInput replaces it
    // with 0 when lNascondiDecimali is set, and from then on Inizia and ConfermaCella keep the
    // column's decimals aligned.
    m_decimali.assign(size_t(colonne) + 1, ColonnaNonGestita);
    m_colonnaCorrente = 0;
    m_primaColonnaInput = 0;

    // A plain grid: no border of its own, editable, whole rows selected.
    vData->setFrameShape(QFrame::NoFrame);
    vData->Modificabile(true);
    m_disabilitaInserimento = false;
    vData->SelezioneRigaIntera(true);
    vData->setShowGrid(true);
    vData->setAlternatingRowColors(false);

    // The one-pixel border around the grid.
    const QString nomeCornice = vData->objectName() + QStringLiteral("Shape");
    m_cornice = finestra->findChild<QFrame *>(nomeCornice);
    if (!m_cornice && !finestra->findChild<QWidget *>(nomeCornice)) {
        auto *cornice = new QFrame(vData->parentWidget());
        cornice->setObjectName(nomeCornice);
        m_cornice = cornice;
    }
    if (m_cornice) {
        // stackUnder works only between siblings, and the border's geometry is in the coordinates
        // of the grid's parent, so both must have the same parent.
        if (m_cornice->parentWidget() != vData->parentWidget())
            m_cornice->setParent(vData->parentWidget());
        m_cornice->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_cornice->setLineWidth(1);
        m_cornice->setAttribute(Qt::WA_TransparentForMouseEvents);
        posizionaCornice();
        m_cornice->show();
        m_cornice->stackUnder(vData);
    }
}

void cDataGrid::posizionaCornice()
{
    if (!m_cornice || !m_griglia)
        return;
    const double x = Twip::PerPixelX(m_griglia);
    const double y = Twip::PerPixelY(m_griglia);
    m_cornice->setGeometry(CornicePixel(m_griglia->geometry(), x, y));
}

// Makes the box of an input column, ties it to the column's descriptor and returns that
// descriptor. With lInput false no box is made and the result is nullptr.
cDato *cDataGrid::InitColonnaInput(int nCol, bool lInput, qint32 nAllineamento, bool lNascondiDecimali)
{
    controllaColonna(nCol);
    cDato *risultato = nullptr;
    if (lInput) {
        QWidget *finestra = m_griglia->window();
        const QString nome = m_griglia->objectName() + QStringLiteral("TextBox") + QString::number(nCol);
        // The name joins grid and column, such as "grdTextBox3" for column 3 of a grid "grd", so
        // asking twice for the same input column throws instead of making a second box.
        if (finestra->findChild<QWidget *>(nome))
            throw Errore(ControlloEsistente, QStringLiteral("Esiste già un controllo denominato '%1'.").arg(nome),
                         QStringLiteral("cDataGrid.InitColonnaInput"));
        // The box is a sibling of the grid, not its child, which is why cell rectangles are
        // shifted by the grid's position before they are given to it.
        auto *box = new QLineEdit(m_griglia->parentWidget());
        box->setObjectName(nome);
        box->setFrame(false);
        QPalette colori = box->palette();
        colori.setColor(QPalette::Base, QColor(192, 192, 192));
        box->setPalette(colori);
        box->hide();
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &cDataGrid::cellaCambiata);
        m_objText = box;

        cDato &d = ColonnaInput(nCol);
        d.ControlloAssociato(box);
        d.OpzioneColonnaGriglia(0);
        // The grid hears the box's keys before the descriptor: F4 runs the
        // column's lookup through the grid (ElencoCella).
        box->removeEventFilter(this);
        // Qt runs the filter installed last first, so removing and installing this one again moves
        // it ahead of any that was added in between.
        box->installEventFilter(this);
        risultato = &d;

        m_allineamento[size_t(nCol)] = nAllineamento;
        // Bit 2 aligns right and bit 1 centres; with both set (3) the centring wins, being applied
        // last. The whole mask is also kept, for the cell format that ConfermaCella writes.
        if (nAllineamento & 2)
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (nAllineamento & 1)
            box->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        m_input[size_t(nCol)] = true;
    } else {
        m_input[size_t(nCol)] = false;
    }
    if (lNascondiDecimali)
        m_decimali[size_t(nCol)] = 0;

    // The search starts again from 0 after each column, so columns can be set up in any order and
    // the first input column is still the one found.
    int colonna = 0;
    ProssimaColonnaInput(m_input, m_primaColonnaInput, colonna, true);
    m_primaColonnaInput = colonna;
    m_colonnaCorrente = colonna;
    return risultato;
}

// Changes only the flag. No box is made, so a column opened this way without one makes apriCella
// throw, and the first input column is not looked for again here.
void cDataGrid::InputColonna(int nCol, bool lInput)
{
    controllaColonna(nCol);
    m_input[size_t(nCol)] = lInput;
}

bool cDataGrid::IsInputColonna(int nCol) const
{
    controllaColonna(nCol);
    return m_input[size_t(nCol)];
}

// The descriptor is made on first use and owned by this object. The reference stays valid until
// Inizializza clears the table.
cDato &cDataGrid::ColonnaInput(int nCol)
{
    controllaColonna(nCol);
    auto &d = m_dati[size_t(nCol)];
    if (!d)
        d = std::make_unique<cDato>(this);
    return *d;
}

quint8 cDataGrid::Decimali(int nCol) const
{
    controllaColonna(nCol);
    return m_decimali[size_t(nCol)];
}

int cDataGrid::ContaColonneInput() const
{
    return GrigliaRigheCalcoli::ContaColonneInput(m_input);
}

void cDataGrid::DisabilitaInserimento(bool lInput)
{
    // Besides making the grid read-only, the flag stops Ins and Del in TastoGiu and the new row
    // that a character typed on the entry row would start.
    m_disabilitaInserimento = lInput;
    if (m_griglia)
        m_griglia->Modificabile(!lInput);
}

void cDataGrid::Visualizza(bool lVisualizza)
{
    if (!m_griglia)
        return;
    m_griglia->setVisible(lVisualizza);
    posizionaCornice();
    if (m_cornice)
        m_cornice->setVisible(lVisualizza);
    if (lVisualizza && !m_disabilitaInserimento) {
        // A result of 0 means that no column is open for input; the first column known before is
        // then kept.
        if (const int prima = PrimaColonnaAperta(m_input))
            m_primaColonnaInput = prima;
        m_colonnaCorrente = m_primaColonnaInput;
    }
}

// Works in two passes over the managed columns: the first finds the largest number of decimals in
// each, the second rewrites the cells with it. A column holding 1.5 and 2.125 ends with 3 decimals
// in both rows.
void cDataGrid::Inizia()
{
    if (!m_griglia)
        return;
    bool gestite = false;
    for (size_t c = 1; c < m_decimali.size(); ++c) {
        if (m_decimali[c] != ColonnaNonGestita) {
            m_decimali[c] = 0;
            gestite = true;
        }
    }
    const int righe = m_griglia->Righe();
    // The last row is the entry row and holds no data, so with fewer than two rows there is
    // nothing to measure.
    if (!gestite || righe < 2)
        return;
    const int colonne = int(m_decimali.size()) - 1;
    for (int r = 1; r < righe; ++r)
        for (int c = 1; c <= colonne; ++c)
            if (m_decimali[size_t(c)] != ColonnaNonGestita)
                m_decimali[size_t(c)] =
                    quint8(qMax<int>(m_decimali[size_t(c)], DecimaliValore(m_griglia->ValoreCella(r, c))));
    {
        SenzaRidisegno blocco(m_griglia);
        for (int c = 1; c <= colonne; ++c) {
            if (m_decimali[size_t(c)] == ColonnaNonGestita)
                continue;
            bool adatta = false;
            const QString formato = m_griglia->FormatoColonna(c);
            for (int r = 1; r < righe; ++r) {
                const Currency valore = m_griglia->ValoreCella(r, c);
                // A column with its own format keeps it, except that a zero is left blank when
                // NascondiZeri is set; the others take the decimals found above.
                m_griglia->TestoCella(r, c,
                                      formato.isEmpty() ? TestoColonna(valore, m_decimali[size_t(c)], NascondiZeri)
                                      : NascondiZeri && valore.isZero() ? QString()
                                                                        : m_griglia->TestoFormattato(c, valore));
                // The widening is only noted here and done after the loop, so that a column is
                // resized at most once.
                if (m_griglia->LarghezzaColonna(c) - 3 < m_griglia->LarghezzaTestoCella(r, c))
                    adatta = true;
            }
            if (adatta)
                m_griglia->AdattaLarghezzaColonna(c);
        }
    }
    impostaRigaCorrente(m_griglia->Righe());
}

QString cDataGrid::FormattaValoreCella(Currency valore)
{
    const int colonna = m_colonnaCorrente;
    // A column with a number format of its own in the grid (money,
    // "#,##0.00") shows every value in it, as the host writes its rows; a
    // value with more decimals keeps them, and the other rows stay as they are.
    if (!m_griglia->FormatoColonna(colonna).isEmpty())
        return m_griglia->TestoFormattato(colonna, valore);
    // In a column now at 2 decimals, 1.125 raises it to 3 and rewrites its data rows to match. A
    // value with fewer decimals takes the column's number, which does not shrink here. The column
    // must be a managed one, because its entry is compared as a number.
    const int n = DecimaliValore(valore);
    if (n > m_decimali[size_t(colonna)]) {
        m_decimali[size_t(colonna)] = quint8(n);
        SenzaRidisegno blocco(m_griglia);
        const int corrente = m_griglia->RigaCorrente();
        bool adatta = false;
        for (int r = 1; r < m_griglia->Righe(); ++r) {
            m_griglia->TestoCella(r, colonna, TestoColonna(m_griglia->ValoreCella(r, colonna), n, NascondiZeri));
            if (m_griglia->LarghezzaColonna(colonna) - 3 < m_griglia->LarghezzaTestoCella(r, colonna))
                adatta = true;
        }
        if (adatta)
            m_griglia->AdattaLarghezzaColonna(colonna);
        // The host is told the row through RigaCorrente, so rewriting the column must not leave
        // another row current.
        if (m_griglia->RigaCorrente() != corrente)
            impostaRigaCorrente(corrente);
    }
    return valore.formatta(FormatoColonna(m_decimali[size_t(colonna)]));
}

// ---- Grid notifications ---------------------------------------------------------

int cDataGrid::rigaIngresso() const
{
    // The last row is the entry row: in a grid of 5 rows the data are in 1 to 4 and new rows start
    // from 5. Without a grid the result is 0.
    return m_griglia ? m_griglia->Righe() : 0;
}

void cDataGrid::impostaRigaCorrente(int riga)
{
    if (!m_griglia)
        return;
    // Marks the move as our own; without it SelezioneCambiata would pull the selection back to the
    // row being typed. A row past the end becomes the last one, so 8 in a grid of 7 goes to 7.
    Interruttore interno(m_spostamentoInterno);
    m_griglia->RigaCorrente(qMin(riga, m_griglia->Righe()));
}

void cDataGrid::mostraCella(int riga)
{
    if (!m_griglia)
        return;
    // While this flag is set AnnullaModifica does nothing, so a cancellation reported by the grid
    // during the scroll does not close the row.
    Interruttore blocco(m_bloccoVista);
    m_griglia->MostraCella(qMin(riga, m_griglia->Righe()), 1);
}

void cDataGrid::RichiestaModifica(int riga, int colonna, int carattere, bool &annulla)
{
    Q_UNUSED(colonna);
    tqSistema::SenzaEccezioni([&] { apriCella(riga, carattere, annulla); });
}

void cDataGrid::AnnullaModifica()
{
    if (m_bloccoVista)
        return;
    annullaModifica();
}

void cDataGrid::SelezioneCambiata(int riga, int colonna)
{
    Q_UNUSED(colonna);
    // The selection stays on the row being typed.
    if (m_rigaInModifica && !m_disabilitaInserimento && !m_spostamentoInterno && riga != m_rigaModificata)
        impostaRigaCorrente(m_rigaModificata);
}

// Handles the grid's keys while no row is being typed. Setting codice to 0 takes the key. A
// repeated Up, Down, Ins or Del is still taken where it applies but does not act again, so holding
// Up on the first row leaves the grid once.
void cDataGrid::TastoGiu(int &codice, int shift, bool ripetuto)
{
    Q_UNUSED(shift);
    if (!m_griglia || m_rigaInModifica)
        return;
    const int riga = m_griglia->RigaCorrente();
    const int ultima = m_griglia->Righe();
    const bool righeDaTastiera = !m_disabilitaInserimento && !DisabilitaNuoveRighe;
    switch (codice) {
    case 38: // Up on the first row: to the previous control
        if (riga == 1) {
            codice = 0;
            if (!ripetuto)
                m_griglia->SpostaFuoco(false);
        }
        return;
    case 40: // Down on the last row: to the next control
        if (riga == ultima) {
            codice = 0;
            if (!ripetuto)
                m_griglia->SpostaFuoco(true);
        }
        return;
    case 45: // Ins
        if (righeDaTastiera) {
            codice = 0;
            if (!ripetuto)
                tqSistema::SenzaEccezioni([&] { inserisciRiga(); });
        }
        return;
    case 46: // Del
        // The last row is the entry row and 0 means that no row is current; neither holds data
        // that can be deleted.
        if (righeDaTastiera && riga != ultima && riga != 0) {
            codice = 0;
            if (!ripetuto)
                tqSistema::SenzaEccezioni([&] { eliminaRiga(); });
        }
        return;
    // These keys are left as they are even while held, unlike the others, whose repeats the
    // default case takes.
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 39:
        return;
    default:
        // A held key opens, inserts or deletes nothing more.
        if (ripetuto)
            codice = 0;
        return;
    }
}

void cDataGrid::FuocoRicevuto()
{
    tqSistema::SenzaEccezioni([&] {
        if (!m_griglia)
            return;
        // A box over a cell when the grid took the focus: the cell is confirmed
        // and the editing moves on (a row opened below is not one of those).
        const bool casellaAperta = m_objText && !m_disabilitaInserimento && m_objText->isVisible() && m_rigaInModifica;
        if (m_griglia->Righe() > 0 && m_griglia->RigaCorrente() == 0)
            impostaRigaCorrente(1);
        if (m_griglia->Righe() == 0 && !m_disabilitaInserimento) {
            m_griglia->AggiungiRiga();
            impostaRigaCorrente(1);
            // 45 is Ins: going through TastoGiu opens the first row under the same conditions as
            // the keyboard, DisabilitaNuoveRighe included.
            int tasto = 45;
            TastoGiu(tasto, 0, false);
        }
        if (casellaAperta && m_objText && m_objText->isVisible()) {
            m_objText->setFocus(Qt::OtherFocusReason);
            tastoCasella(13, 0);
        }
    });
}

void cDataGrid::inserisciRiga()
{
    // Set before the cell opens, because apriCella passes it to the host and Esc relies on it to
    // remove the row again.
    m_nuovaRiga = true;
    if (m_griglia->Righe() == 0) {
        m_griglia->AggiungiRiga();
        impostaRigaCorrente(1);
    }
    int corrente = m_griglia->RigaCorrente();
    if (corrente < 1)
        corrente = m_griglia->Righe();
    {
        Interruttore interno(m_spostamentoInterno);
        m_griglia->AggiungiRiga(corrente);
    }
    // The insertion has pushed the entry row down. From a grid with only the entry row, the new
    // row is 1 and the entry row 2, so the Enter below opens a cell; on the entry row it would
    // leave the grid.
    impostaRigaCorrente(corrente);
    // The grid's answer to Enter on the new row: it is opened for input.
    m_griglia->RichiediModifica(13);
}

void cDataGrid::eliminaRiga()
{
    const int corrente = m_griglia->RigaCorrente();
    qint32 riga = corrente;
    bool cancel = false;
    // The host is asked before anything changes, and a failed call counts as a refusal.
    protetto(cancel, [&] { host().RigaElimina(riga, cancel); });
    // The host may have changed the grid while answering, so the row is tested again against the
    // present number of rows.
    if (cancel || !m_griglia || corrente < 1 || corrente >= m_griglia->Righe())
        return;
    {
        Interruttore interno(m_spostamentoInterno);
        m_griglia->RimuoviRiga(corrente);
    }
    impostaRigaCorrente(qMin(corrente, m_griglia->Righe()));
    // The host is told the row now current, not the one deleted: with row 3 of 4 deleted, 3 rows
    // remain and it gets 3, now the entry row.
    qint32 dopo = m_griglia->RigaCorrente();
    protetto([&] { host().RigaEliminata(dopo); });
}

// ---- Editing ----------------------------------------------------------------------

QLineEdit *cDataGrid::casellaDi(int nCol)
{
    // The result is null when the associated control is absent or is not a line edit; apriCella
    // turns that into an error.
    return qobject_cast<QLineEdit *>(ColonnaInput(nCol).ControlloAssociato());
}

// Opens the box of the current input column on the row. carattere is what asked for it: a typed
// character, 13 for Enter, 9 for Tab, 0 for a double click, or the arrow code passed by
// spostaCella. annulla becomes true on the early exits where the grid has nothing to open.
void cDataGrid::apriCella(int riga, int carattere, bool &annulla)
{
    if (!m_griglia)
        return;
    const int ingresso = rigaIngresso();

    // Enter (or a double click) on the entry row, or Tab: no cell opens.
    if ((riga == ingresso && (carattere == 13 || carattere == 0)) || carattere == 9) {
        annulla = true;
        // With a row open, this request ends it instead of moving the focus out of the grid.
        if (m_rigaInModifica) {
            fineInputRichiesta();
        } else if (carattere == 13) {
            // Enter on the entry row leaves the grid, towards m_fuocoInvio when one is set. If
            // that control is hidden or disabled the focus stays where it is.
            if (m_fuocoInvio) {
                if (m_fuocoInvio->isVisible() && m_fuocoInvio->isEnabled())
                    m_fuocoInvio->setFocus(Qt::TabFocusReason);
            } else {
                m_griglia->SpostaFuoco(true);
            }
        }
        return;
    }
    // A grid with no column open for input has nothing to edit.
    if (ContaColonneInput() == 0) {
        annulla = true;
        return;
    }

    // The frame stays off while a row is typed. annullaModifica turns it on again, and the early
    // return below has to do so itself.
    abilitaFrame(false);

    // A character typed on the entry row starts a new row before it.
    if (riga == ingresso) {
        if (m_disabilitaInserimento || DisabilitaNuoveRighe) {
            abilitaFrame(true);
            return;
        }
        m_nuovaRiga = true;
        int corrente = m_griglia->RigaCorrente();
        if (corrente < 1)
            corrente = ingresso;
        {
            Interruttore interno(m_spostamentoInterno);
            m_griglia->AggiungiRiga(corrente);
        }
        // Relies on the current row having moved down with the insertion: starting on entry row 4
        // it is now 5, and the new row is 4.
        impostaRigaCorrente(m_griglia->RigaCorrente() - 1);
        riga = m_griglia->RigaCorrente();
    }

    if (m_rigaInModifica) {
        // Moving between cells stays on the row already open, whatever row was asked for, and does
        // not repeat RigaInizioInput.
        riga = m_rigaModificata;
    } else {
        // The column may have been closed with InputColonna since it was last used, so an input
        // column is looked for again.
        if (m_colonnaCorrente < 1 || size_t(m_colonnaCorrente) >= m_input.size() || !m_input[size_t(m_colonnaCorrente)])
            ProssimaColonnaInput(m_input, m_primaColonnaInput, m_colonnaCorrente, true);
        // The row is recorded before the host is called, because SelezioneCambiata needs both
        // values to hold the selection on it.
        m_rigaInModifica = true;
        m_rigaModificata = riga;
        escFrame(true);
        protetto([&] { host().RigaInizioInput(riga, m_colonnaCorrente, m_nuovaRiga); });
    }

    // The current input column is the one edited, whatever the request named.
    QLineEdit *box = nullptr;
    if (m_colonnaCorrente >= 1 && size_t(m_colonnaCorrente) < m_input.size())
        box = casellaDi(m_colonnaCorrente);
    if (!box || !m_griglia) {
        // The row is already marked as open here, so without this the error would leave the frame
        // switched off and the state pointing at a cell with no box.
        annullaModifica();
        throw Errore(CodiciErrore::IndiceFuoriIntervallo,
                     QStringLiteral("La colonna %1 della griglia non ha una casella di input.").arg(m_colonnaCorrente),
                     QStringLiteral("cDataGrid"));
    }
    m_objText = box;

    // Scrolling comes before RettangoloCella, since it can move the cell on screen. Asking for the
    // row below brings that one into view too; on the last row mostraCella limits the number.
    mostraCella(riga + 1);

    QRect rettangolo = m_griglia->RettangoloCella(riga, m_colonnaCorrente);
    rettangolo.translate(m_griglia->pos());
    box->setFont(m_griglia->FontCella(riga, m_colonnaCorrente));
    box->clear();

    cDato &dato = ColonnaInput(m_colonnaCorrente);
    QString testo = m_griglia->TestoCella(riga, m_colonnaCorrente);
    Currency valore;
    // An amount is edited from the stored value, not from the text shown, which may be formatted
    // or left blank for a zero.
    if (dato.TipoInput() == cDato::InputDecimale) {
        valore = m_griglia->ValoreCella(riga, m_colonnaCorrente);
        testo = TestoSemplice(valore);
    }

    bool salta = false;
    // The host works on copies of the row and column, so the box still goes over the cell whose
    // rectangle was taken above.
    qint32 nRow = riga;
    qint32 nCol = m_colonnaCorrente;
    protetto([&] { host().CellaModifica(testo, nRow, nCol, valore, m_nuovaRiga, salta); });
    if (!m_griglia)
        return;
    m_rigaModificata = riga;

    if (!salta) {
        box->setGeometry(rettangolo);
        box->show();
        box->raise();
        box->setFocus(Qt::OtherFocusReason);
        box->setText(testo);
        // With the whole text selected, the first character replaces it: 7 typed on a cell holding
        // 12 leaves 7.
        box->selectAll();
        m_griglia->Abilitata(false);
        if (m_etichetta)
            m_etichetta->clear();
        QWidget::setTabOrder(box, m_griglia);
        if (CarattereDaDigitare(carattere))
            digita(carattere);
        return;
    }

    // The host skips the cell: its value goes to the descriptor, and the key
    // that opened it goes on as a key in the box.
    // An amount is handed over in its plain rendering, every decimal of it
    // (the descriptor would round a number to its own decimals).
    cDato &saltato = ColonnaInput(nCol);
    if (saltato.TipoInput() == cDato::InputDecimale)
        (void)saltato.Valore(TestoSemplice(valore));
    else
        (void)saltato.Valore(testo);
    // Enter thus confirms the skipped column and, through spostaCella, calls this method again for
    // the next one. Several skipped columns in a row nest these calls, so the state is examined
    // again when they return.
    tastoCasella(carattere, 0);
    if (m_rigaInModifica && !(m_objText && m_objText->isVisible())) {
        // No box came up: the row is not being typed.
        m_rigaInModifica = false;
        escFrame(false);
        if (m_griglia)
            m_griglia->Abilitata(true);
    }
    if (!m_rigaInModifica)
        abilitaFrame(true);
}

void cDataGrid::digita(int carattere)
{
    // The first character typed on the row, as if typed in the box.
    const int codice = codiceCarattere(carattere);
    // A capital is reported with Shift: 'A' gives code 65 with 1 and 'a' gives 65 with 0. The
    // result is not used, so a key that the host zeroes in CellaKeyDown still reaches
    // CellaKeyPress as a character.
    tastoCasella(codice, carattere >= 'A' && carattere <= 'Z' ? 1 : 0);
    if (!m_objText)
        return;
    qint16 ascii = qint16(carattere);
    qint32 riga = m_griglia ? m_griglia->RigaCorrente() : 0;
    protetto([&] { host().CellaKeyPress(ascii, m_objText, riga, m_colonnaCorrente); });
    // The host may have put another character in ascii, or 0 to drop it; what remains replaces the
    // selected text.
    if (ascii != 0 && ascii != 13 && m_objText)
        m_objText->insert(QString(QChar(ushort(ascii))));
}

// Offers a key to the host and then acts on it. Azzerato means the host cancelled the key, Gestito
// that it has been dealt with here, and Lasciato that it is still free for the caller or the box
// to use.
cDataGrid::EsitoTasto cDataGrid::tastoCasella(int codice, int shift)
{
    if (!m_griglia)
        return EsitoTasto::Lasciato;
    qint16 keyCode = qint16(codice);
    qint16 stato = qint16(shift);
    qint32 riga = m_griglia->RigaCorrente();
    protetto([&] { host().CellaKeyDown(keyCode, stato, m_objText, riga, m_colonnaCorrente); });
    if (keyCode == 0)
        return EsitoTasto::Azzerato;
    // The host may have destroyed the grid during the call.
    if (!m_griglia)
        return EsitoTasto::Gestito;

    switch (keyCode) {
    case 37:
    case 39:
        // With whole rows selected, as Inizializza sets the grid, Left and Right are left to the
        // box to move its caret; otherwise they change cell.
        if (m_griglia->SelezioneRigaIntera())
            return EsitoTasto::Lasciato;
        if (!ConfermaCella())
            return EsitoTasto::Gestito;
        if (keyCode == 37)
            PrecedenteColonnaInput(m_input, m_colonnaCorrente);
        else
            ProssimaColonnaInput(m_input, m_primaColonnaInput, m_colonnaCorrente, true);
        spostaCella(keyCode);
        return EsitoTasto::Gestito;
    case 38:
    case 40:
        // With a single input column there is no other cell to go to, so the key is left to the
        // box.
        if (ContaColonneInput() == 1)
            return EsitoTasto::Lasciato;
        if (!ConfermaCella())
            return EsitoTasto::Gestito;
        if (keyCode == 38)
            PrecedenteColonnaInput(m_input, m_colonnaCorrente);
        else
            ProssimaColonnaInput(m_input, m_primaColonnaInput, m_colonnaCorrente, true);
        spostaCella(keyCode);
        return EsitoTasto::Gestito;
    case 13:
        if (!ConfermaCella())
            return EsitoTasto::Gestito;
        // False means that no further input column follows on this row, and the row then ends.
        if (ProssimaColonnaInput(m_input, m_primaColonnaInput, m_colonnaCorrente, false)) {
            spostaCella(13);
        } else {
            // The row below becomes current first. fineInputCompletata still finds the finished
            // row in m_rigaModificata, which this move does not change.
            impostaRigaCorrente(m_rigaModificata + 1);
            fineInputCompletata();
        }
        return EsitoTasto::Gestito;
    case 27:
        fineInputAbbandonata();
        return EsitoTasto::Gestito;
    default:
        return EsitoTasto::Lasciato;
    }
}

// Opens the cell of the column just chosen and puts away the box being left. m_objText is replaced
// while the new cell opens, so the old box is remembered beforehand.
void cDataGrid::spostaCella(int carattere)
{
    QPointer<QLineEdit> lasciata = m_objText;
    bool annulla = false;
    apriCella(m_griglia->RigaCorrente(), carattere, annulla);
    // The old box goes only after the new one has had its chance to take the focus. If the editing
    // came back to the same column the two are one box, which must stay visible.
    if (lasciata && lasciata != m_objText)
        lasciata->hide();
}

// Checks run from the inside out: the descriptor, the column's directive, then the host's
// CellaValidate. Only when all agree is CellaConferma called and the grid written. On false the
// grid cell has not been written and the caller must not move on; after a failed check the text is
// selected for correction.
bool cDataGrid::ConfermaCella()
{
    QPointer<QLineEdit> box = m_objText;
    if (!box || !m_griglia)
        return false;
    auto seleziona = [&box] {
        if (box)
            box->setSelection(0, 255);
    };
    cDato &dato = ColonnaInput(m_colonnaCorrente);
    if (!dato.ValidaDato(false, false) || !direttivaCella(dato)) {
        seleziona();
        return false;
    }
    QString testo = box->text();
    Currency valore;
    if (dato.TipoInput() == cDato::InputDecimale) {
        valore = Currency::daVariant(dato.Valore());
        // This may also rewrite the other rows of the column, when the new value has more decimals
        // than they show.
        if (m_decimali[size_t(m_colonnaCorrente)] != ColonnaNonGestita)
            testo = FormattaValoreCella(valore);
    }
    qint32 riga = m_rigaModificata;
    qint32 colonna = m_colonnaCorrente;
    bool annulla = false;
    protetto(annulla, [&] { host().CellaValidate(testo, riga, colonna, valore, annulla); });
    if (annulla || !m_griglia) {
        seleziona();
        return false;
    }
    protetto([&] { host().CellaConferma(testo, riga, colonna, valore, m_etichetta); });
    if (!m_griglia)
        return false;

    m_griglia->FormatoTestoCella(riga, colonna, m_allineamento.at(size_t(colonna)) | 16 | 32768 | 65536);
    // Text and value are stored separately: the text may be formatted, while Inizia and
    // FormattaValoreCella recompute what is shown from the value.
    m_griglia->TestoCella(riga, colonna, testo);
    m_griglia->ValoreCella(riga, colonna, valore);
    if (m_decimali[size_t(colonna)] != ColonnaNonGestita &&
        m_griglia->LarghezzaColonna(colonna) - 3 < m_griglia->LarghezzaTestoCella(riga, colonna))
        m_griglia->AdattaLarghezzaColonna(colonna);
    // The row is still open after a confirmed cell, so the grid stays off until annullaModifica
    // ends the editing.
    m_griglia->Abilitata(false);
    seleziona();
    return true;
}

void cDataGrid::AdattaAltezzaRiga(int riga)
{
    // Row 0 is what fineInputAbbandonata passes when the row it was closing has been removed.
    if (riga == 0 || !m_griglia || riga > m_griglia->Righe())
        return;
    for (int c = 1; c <= m_griglia->Colonne(); ++c) {
        // One cell taller than the default is enough to have the whole row fitted, so the search
        // stops at the first. A row whose texts all fit is left alone.
        if (m_griglia->AltezzaTestoCella(riga, c) > m_griglia->AltezzaRigaPredefinita()) {
            m_griglia->AdattaAltezzaRiga(riga);
            return;
        }
    }
}

void cDataGrid::fineInputCompletata()
{
    // Kept in a local variable because the host may open another row in RigaFineInput, and
    // mostraCella below still needs this one.
    const int riga = m_rigaModificata;
    AdattaAltezzaRiga(riga);
    m_griglia->FineModifica();
    // The boxes are closed and the frame is on again before the host hears that the row has ended.
    annullaModifica();
    qint32 nRow = riga;
    // Tells the host how the row ended: false here, true from fineInputAbbandonata. What it holds
    // after the call is not read.
    bool cancel = false;
    protetto(cancel, [&] { host().RigaFineInput(nRow, cancel); });
    m_nuovaRiga = false;
    mostraCella(riga + 1);
}

void cDataGrid::fineInputAbbandonata()
{
    // Esc is the grid's: it ends here and never reaches the window.
    int riportata = m_rigaModificata;
    // A new row is taken out again and reported as 0, since it no longer has a number. An existing
    // row stays and is reported by its number; cells confirmed before Esc keep their new values.
    if (m_nuovaRiga) {
        {
            Interruttore interno(m_spostamentoInterno);
            m_griglia->RimuoviRiga(m_rigaModificata);
        }
        // If new row 4 stood before entry row 5, removing it leaves 4 rows and the current row is
        // the entry row again.
        impostaRigaCorrente(qMin(m_rigaModificata, m_griglia->Righe()));
        riportata = 0;
    }
    AdattaAltezzaRiga(riportata);
    m_griglia->FineModifica();
    annullaModifica();
    qint32 nRow = riportata;
    bool cancel = true;
    protetto(cancel, [&] { host().RigaFineInput(nRow, cancel); });
    m_nuovaRiga = false;
}

void cDataGrid::fineInputRichiesta()
{
    const int riga = m_rigaModificata;
    AdattaAltezzaRiga(riga);
    m_griglia->FineModifica();
    qint32 nRow = riga;
    bool cancel = false;
    protetto(cancel, [&] { host().RigaFineInput(nRow, cancel); });
    m_nuovaRiga = false;
}

// Brings the editor back to rest: boxes hidden, grid and frame on, first input column current. It
// can run with no row open, and does not tell the host that a row has ended.
void cDataGrid::annullaModifica()
{
    bool fuoco = false;
    // Cleared before the rest, because SelezioneCambiata holds the selection on the row for as
    // long as this is true.
    m_rigaInModifica = false;
    if (m_griglia)
        m_griglia->Abilitata(true);
    for (const auto &d : m_dati) {
        if (!d)
            continue;
        QWidget *box = d->ControlloAssociato();
        if (box && box->isVisible()) {
            // Asked before hiding, since a hidden box has already lost the focus.
            fuoco = fuoco || box->hasFocus();
            box->hide();
        }
    }
    m_colonnaCorrente = m_primaColonnaInput;
    abilitaFrame(true);
    escFrame(false);
    // The grid takes the focus only when one of the boxes had it; a focus already moved to another
    // control is not called back.
    if (fuoco && m_griglia && m_griglia->isVisible() && !m_griglia->hasFocus())
        m_griglia->setFocus(Qt::OtherFocusReason);
}

// ---- The edit boxes -----------------------------------------------------------------

void cDataGrid::cellaCambiata()
{
    auto *box = qobject_cast<QLineEdit *>(sender());
    // All the boxes share this slot, and only the one in use is reported. textChanged also fires
    // for text set by the program, so the host hears of the text apriCella puts in as well.
    if (!box || box != m_objText || !m_griglia || m_griglia->RigaCorrente() == 0)
        return;
    tqSistema::SenzaEccezioni([&] {
        QString testo = box->text();
        qint32 riga = m_griglia->RigaCorrente();
        protetto([&] { host().CellaChange(testo, riga, m_colonnaCorrente); });
    });
}

// Turns a Qt key event into the host's two steps, key down and then character. True means the
// event is used up; false lets the line edit process it in its usual way.
bool cDataGrid::tastoBox(QLineEdit *box, QKeyEvent *evento)
{
    const int codice = CodiceTasto(evento->key());
    const Qt::KeyboardModifiers m = evento->modifiers();
    const int shift = StatoMaiuscole(m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier);

    // A held key does not race through cells and rows.
    if (evento->isAutoRepeat() && (codice == 9 || codice == 13 || codice == 27 || (codice >= 37 && codice <= 40)))
        return true;

    // The Tab of a cell's lookup: it moved on from the box with a row chosen.
    if (m_elencoInCorso && codice == 9 && box == m_objText) {
        // Only noted here: ElencoCella confirms the cell once the lookup has returned.
        m_elencoScelto = true;
        return true;
    }

    // A key with no code is not offered to the host, because 0 is the value by which the host
    // cancels a key.
    const EsitoTasto esito = codice != 0 ? tastoCasella(codice, shift) : EsitoTasto::Lasciato;
    if (esito == EsitoTasto::Gestito)
        return true;
    // F4 left by the host: the column's lookup, through the grid.
    if (esito == EsitoTasto::Lasciato && evento->key() == Qt::Key_F4 && shift == 0 && box == m_objText &&
        m_colonnaCorrente >= 1 && size_t(m_colonnaCorrente) < m_input.size() &&
        ColonnaInput(m_colonnaCorrente).HaElencoF4()) {
        ElencoCella();
        return true;
    }
    const QString testo = evento->text();
    // Combinations with Ctrl or Alt are commands, not characters. Enter counts as a character
    // although it is not printable, so it still reaches CellaKeyPress after the host has zeroed
    // its key code.
    const bool carattere =
        !testo.isEmpty() && (testo.at(0).isPrint() || codice == 13) && !(m & (Qt::ControlModifier | Qt::AltModifier));
    if (esito == EsitoTasto::Azzerato && !carattere)
        return true;
    if (codice == 9)
        return true; // Tab: the focus stays in the box
    if (!carattere || box != m_objText)
        return false;
    const ushort tipo = codice == 13 ? 13 : testo.at(0).unicode();
    qint16 ascii = qint16(tipo);
    qint32 riga = m_griglia ? m_griglia->RigaCorrente() : 0;
    protetto([&] { host().CellaKeyPress(ascii, box, riga, m_colonnaCorrente); });
    if (ascii == 0 || ascii == 13)
        return true;
    // The host exchanged the character, for example a point for a comma. The new one is inserted
    // here and the event used up, or the box would type the original too.
    if (ushort(ascii) != tipo) {
        box->insert(QString(QChar(ushort(ascii))));
        return true;
    }
    return false;
}

// Opens the lookup of the current column and, if a row was chosen with Tab, confirms the cell. The
// result tells whether a lookup was opened, not whether something was chosen.
bool cDataGrid::ElencoCella()
{
    if (!m_griglia || !m_rigaInModifica || !m_objText || !m_objText->isVisible() || m_elencoInCorso)
        return false;
    cDato &dato = ColonnaInput(m_colonnaCorrente);
    if (!dato.HaElencoF4())
        return false;
    QPointer<QLineEdit> box = m_objText;
    // This object can be destroyed while the list is open. The guard is a local variable, so it
    // can be tested before any member is touched.
    const QPointer<cDataGrid> vivo(this);
    m_elencoScelto = false;
    m_elencoInCorso = true;
    protetto([&] { (void)dato.ApriElencoF4(); });
    if (!vivo)
        return true;
    m_elencoInCorso = false;
    // Reads the choice and clears it in one step, so that it cannot count for the next lookup.
    const bool scelto = std::exchange(m_elencoScelto, false);
    // The window may have gone, or the row ended, while the list was open.
    if (!scelto || !m_griglia || !box || box != m_objText || !m_rigaInModifica || !box->isVisible())
        return true;
    // The code chosen is confirmed as Enter confirms the code typed.
    box->setFocus(Qt::OtherFocusReason);
    tastoCasella(13, 0);
    return true;
}

// Gives the focus back on the next turn of the event loop, because the change that took it away is
// still under way when FocusOut arrives.
void cDataGrid::riprendiFuoco(QLineEdit *box)
{
    QPointer<QLineEdit> p(box);
    QTimer::singleShot(0, this, [this, p] {
        // By then the editing may have moved to another box or ended, or a popup may have opened;
        // in those cases the focus is left where it is.
        if (p && p == m_objText && p->isVisible() && p->window()->isActiveWindow() && !p->hasFocus() &&
            !QApplication::activePopupWidget())
            p->setFocus(Qt::OtherFocusReason);
    });
}

bool cDataGrid::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (m_griglia && oggetto == m_griglia) {
        switch (evento->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // The border and the open box follow the grid.
            posizionaCornice();
            if (m_cornice && (evento->type() == QEvent::Show || evento->type() == QEvent::Hide))
                m_cornice->setVisible(evento->type() == QEvent::Show);
            if (m_rigaInModifica && m_objText && m_objText->isVisible() && m_rigaModificata >= 1 &&
                m_rigaModificata <= m_griglia->Righe()) {
                // An exception must not leave a Qt event handler. If the cell has no rectangle to
                // give, the box keeps its place.
                try {
                    m_objText->setGeometry(
                        m_griglia->RettangoloCella(m_rigaModificata, m_colonnaCorrente).translated(m_griglia->pos()));
                } catch (const Errore &) {
                }
            }
            break;
        default:
            break;
        }
        return false;
    }
    auto *box = qobject_cast<QLineEdit *>(oggetto);
    if (!box || box != m_objText)
        return QObject::eventFilter(oggetto, evento);
    switch (evento->type()) {
    case QEvent::ShortcutOverride: {
        // These keys are the box's, not the window's shortcuts'.
        auto *tasto = static_cast<QKeyEvent *>(evento);
        switch (tasto->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress to the box,
            // where tastoBox handles it.
            evento->accept();
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::KeyPress: {
        // Starts as true so that a key whose handling ends in an exception counts as used up and
        // is not typed into the box as well.
        bool consumato = true;
        tqSistema::SenzaEccezioni([&] { consumato = tastoBox(box, static_cast<QKeyEvent *>(evento)); });
        return consumato;
    }
    case QEvent::FocusOut:
        // An open box keeps the focus until its cell closes. Only a popup, such as the context
        // menu, or a change of active window may take it.
        if (box->isVisible() && box->window()->isActiveWindow() &&
            static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason &&
            static_cast<QFocusEvent *>(evento)->reason() != Qt::ActiveWindowFocusReason)
            riprendiFuoco(box);
        break;
    default:
        break;
    }
    return QObject::eventFilter(oggetto, evento);
}
