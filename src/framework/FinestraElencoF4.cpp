/*
 * Runs a lookup dialog built from one ElenchiRicerca entry, and keeps the entry's description
 * panel in step with the grid's current row. A row change, the grid gaining focus or a card being
 * shown leads to AggiornaDescrizione, which stores the new panel and then has the frame resolve
 * the page's macros; that order matters, as the page takes the panel from the stored value. While
 * the search box has the focus, m_campoRicerca holds these updates back. An entry without a panel
 * skips all of this. Tooltips for cut cells come separately, through the event filter.
 */
#include "framework/FinestraElencoF4.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Twip.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"

#include <QEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolTip>

namespace {

// The window's size, and the smallest one, in twips.
constexpr int Larghezza = 10500;
constexpr int Altezza = 6750;
// At 96 dpi 15 twips make a pixel: the window opens at 700 by 450 pixels and shrinks no further
// than 500 by 300.
constexpr int LarghezzaMinima = 7500;
constexpr int AltezzaMinima = 4500;

} // namespace

FinestraElencoF4::FinestraElencoF4(const QString &nome, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    // An unknown name gives null and throws before any child widget exists; a known entry is
    // copied, so the window keeps its own.
    const ElenchiRicerca::Elenco *e = ElenchiRicerca::Cerca(nome);
    if (!e)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Elenco sconosciuto: %1").arg(nome));
    m_elenco = *e;
    setObjectName(nome);
    setWindowTitle(m_elenco.titolo);
    setSizeGripEnabled(false);

    // The user may make it larger, to read long descriptions, or somewhat smaller.
    Twip::DimensionaECentra(this, Larghezza, Altezza);
    setMinimumSize(Twip::Pixel(this, LarghezzaMinima, AltezzaMinima));

    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_dbgElenco->installEventFilter(this);
    // Focus events reach the grid itself but tooltip events its viewport, so both are filtered.
    m_dbgElenco->viewport()->installEventFilter(this);

    // Load: the panel starts empty.
    ElenchiRicerca::ImpostaPannello(m_elenco, QString());
    // The filters above are already active while m_frame is still null, hence the null test in
    // AggiornaDescrizione.
    m_frame = new tqExplorerBar(this, this);
}

FinestraElencoF4::~FinestraElencoF4() = default;

void FinestraElencoF4::InizializzaForm(QString &cDatabase, quint8 &)
{
    cDatabase = ElenchiRicerca::Database(m_elenco.archivio);
    m_campoRicerca = false;
    setWindowTitle(ElenchiRicerca::Didascalia(m_elenco));
}

void FinestraElencoF4::CampoRicercaFocus()
{
    if (m_elenco.pannello.isEmpty())
        return;
    // Set before the panel is emptied, so that rows moving under the typed search don't fill it
    // again.
    m_campoRicerca = true;
    ElenchiRicerca::ImpostaPannello(m_elenco, QString());
    m_frame->RisolviMacro();
}

void FinestraElencoF4::CampoRicercaLostFocus()
{
    if (m_elenco.pannello.isEmpty())
        return;
    // Cleared first, because AggiornaDescrizione returns at once while it is set.
    m_campoRicerca = false;
    AggiornaDescrizione();
}

void FinestraElencoF4::SchedaVisualizza(DatiScheda &, qint32, quint8)
{
    seguiGriglia();
    AggiornaDescrizione();
}

void FinestraElencoF4::seguiGriglia()
{
    if (m_elenco.pannello.isEmpty() || !m_dbgElenco->selectionModel() || m_selezione == m_dbgElenco->selectionModel())
        return;
    // A view gets a new selection model with each new model, so the one followed is remembered:
    // the same one is not connected twice, a new one is.
    m_selezione = m_dbgElenco->selectionModel();
    connect(m_selezione, &QItemSelectionModel::currentRowChanged, this, [this] { AggiornaDescrizione(); });
}

bool FinestraElencoF4::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_dbgElenco && evento->type() == QEvent::FocusIn)
        AggiornaDescrizione();
    if (oggetto == m_dbgElenco->viewport() && evento->type() == QEvent::ToolTip)
        return suggerimentoCella(static_cast<QHelpEvent *>(evento));
    return QDialog::eventFilter(oggetto, evento);
}

bool FinestraElencoF4::suggerimentoCella(QHelpEvent *evento)
{
    // A text cut in its cell shows whole in a tooltip; a text that fits shows none.
    const QModelIndex indice = m_dbgElenco->indexAt(evento->pos());
    const QString testo = indice.isValid() ? indice.data().toString() : QString();
    if (!testo.isEmpty() && TestoTagliato(indice)) {
        QToolTip::showText(evento->globalPos(), testo, m_dbgElenco->viewport(), m_dbgElenco->visualRect(indice));
    } else {
        QToolTip::hideText();
        evento->ignore();
    }
    // Consumed in either case, so the view's own tooltip handling never runs.
    return true;
}

bool FinestraElencoF4::TestoTagliato(const QModelIndex &indice) const
{
    if (!indice.isValid())
        return false;
    // The room the view gives the text: the cell less the style's margins.
    QStyleOptionViewItem opzioni;
    opzioni.initFrom(m_dbgElenco);
    opzioni.font = m_dbgElenco->font();
    opzioni.fontMetrics = QFontMetrics(opzioni.font);
    // With a style margin of 2 this gives 3 a side: a 100 pixel cell leaves 94, so a text of 94
    // fits and one of 95 is cut.
    const int margine = m_dbgElenco->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &opzioni, m_dbgElenco) + 1;
    const int spazio = m_dbgElenco->visualRect(indice).width() - 2 * margine;
    return opzioni.fontMetrics.horizontalAdvance(indice.data().toString()) > spazio;
}

void FinestraElencoF4::AggiornaDescrizione()
{
    if (m_elenco.pannello.isEmpty() || m_campoRicerca || !m_frame)
        return;
    // Stays nullopt when there is no current row, which TestoPannello can tell from a row whose
    // text is empty.
    std::optional<QString> riga;
    if (m_frame->IDRecord() != 0) {
        const tqModelloElenco *modello = m_frame->ModelloElenco();
        const VistaElenco *rs = modello ? modello->Dati() : nullptr;
        // The position may lie outside the rows, for instance after the last one, so it is checked
        // before column 1 is read.
        if (rs && rs->Posizione() >= 0 && rs->Posizione() < rs->RecordCount())
            riga = modello->index(rs->Posizione(), 1).data().toString();
    }
    ElenchiRicerca::ImpostaPannello(m_elenco, ElenchiRicerca::TestoPannello(m_elenco, riga));
    m_frame->RisolviMacro();
}
