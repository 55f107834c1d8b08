/*
 * Shows rows of text cells, each also holding an amount, a format, a colour and a bold flag, and
 * lets one listener decide when a cell may be edited. Callers count rows and columns from 1; the
 * grid checks the numbers, takes one off and passes the change to its model, which counts from 0
 * and tells the view. Columns may also be reached by key, through tables resized with the column
 * count. Keys, double clicks and moves of the current cell go out as signals and to the listener,
 * and an edit it accepts stays open until it is ended or the grid scrolls. Row heights and sorting
 * are worked out on request, not after each change, so the owner calls for them once the cells are
 * filled.
 */
#include "framework/GrigliaRighe.h"

#include "common/Errore.h"
#include "common/tqSistema.h"
#include "framework/GrigliaRigheCalcoli.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <climits>

namespace {

// Room around a cell's text (both sides together).
constexpr int MargineOrizzontale = 8;
constexpr int MargineVerticale = 4;

// A cell's text with its line breaks as one character each ("\r\n" and "\n" alike).
QString righeTesto(const QString &testo)
{
    // Text without a carriage return goes back as it came, sharing its data: the usual case costs
    // one search.
    if (!testo.contains(QLatin1Char('\r')))
        return testo;
    QString t = testo;
    // The pair goes first: replaced one by one, "a\r\nb" would become two breaks and show an empty
    // line between a and b.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Draws each cell wrapped at the column's width only when its format asks
// for it (16); otherwise on the text's own lines.
class DelegatoCella : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &valore, const QLocale &locale) const override
    {
        if (valore.typeId() == QMetaType::QString) {
            QString t = righeTesto(valore.toString());
            // The text layout that draws the cell breaks at the line separator character, not at a
            // plain newline, so a text of two lines would otherwise be drawn on one.
            t.replace(QLatin1Char('\n'), QChar::LineSeparator);
            return t;
        }
        return QStyledItemDelegate::displayText(valore, locale);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *opzione, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opzione, indice);
        const int formato = indice.data(Qt::UserRole + 1).toInt();
        // The format is asked of the model under its own role. Word wrap is on for the whole view,
        // so the base has set the flag for every cell: it must be taken away here, not just left
        // alone, where the format lacks bit 16.
        if (formato & GrigliaRighe::ACapo)
            opzione->features |= QStyleOptionViewItem::WrapText;
        else
            opzione->features &= ~QStyleOptionViewItem::WrapText;
    }
};

// The two low bits give the side and right wins over centre: 0 is left, 1 centre, 2 and 3 right.
// Other bits are ignored, so 18 (16 + 2) is right-aligned text that wraps. The text stands at the
// top in each case, so that cells of one row begin level when one of them is taller.
Qt::Alignment allineamento(int formato)
{
    Qt::Alignment a = Qt::AlignTop;
    if (formato & 2)
        a |= Qt::AlignRight;
    else if (formato & 1)
        a |= Qt::AlignHCenter;
    else
        a |= Qt::AlignLeft;
    return a;
}

// The events a switched-off grid swallows. Those not named here, such as painting, resizing and
// focus, still go through, so the grid keeps drawing itself.
bool inputUtente(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- ModelloGrigliaRighe ----------------------------------------------------

ModelloGrigliaRighe::ModelloGrigliaRighe(QObject *parent) : QAbstractTableModel(parent) {}

int ModelloGrigliaRighe::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children: Qt asks with a valid parent too, and must then be told 0.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloGrigliaRighe::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colonne;
}

QVariant ModelloGrigliaRighe::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_colonne)
        return QVariant();
    const Cella &c = m_righe[size_t(index.row())][size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // An empty cell answers the tooltip with no value at all, so no empty tip is shown, but
        // answers the display with its empty text.
        return c.testo.isEmpty() && role == Qt::ToolTipRole ? QVariant() : QVariant(c.testo);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(allineamento(c.formato));
    case Qt::UserRole:
        return c.valore.comeVariant();
    case Qt::UserRole + 1:
        return c.formato;
    case Qt::ForegroundRole:
        return c.colore.isValid() ? QVariant(QBrush(c.colore)) : QVariant();
    case Qt::FontRole:
        if (c.grassetto) {
            QFont f;
            // The model's parent is the grid, so bold is added to the grid's own font and keeps
            // its family and size. Without a widget as parent the application's default font is
            // used.
            if (auto *vista = qobject_cast<const QWidget *>(QObject::parent()))
                f = vista->font();
            f.setBold(true);
            return f;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ModelloGrigliaRighe::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The headings can be shorter than the column count for a moment: impostaColonne resizes them
    // after the view has been told of the new columns, and the view may ask for a heading in
    // between.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_colonne)
        return size_t(section) < m_intestazioni.size() ? m_intestazioni[size_t(section)] : QString();
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 0 &&
        size_t(section) < m_allineamentiIntestazione.size() && m_allineamentiIntestazione[size_t(section)] != 0) {
        // Format 0 never gets here and leaves the header its own alignment. For the others the top
        // flag that allineamento sets is exchanged for the vertical centre, so 2 becomes right and
        // centred in height.
        Qt::Alignment a = allineamento(m_allineamentiIntestazione[size_t(section)]);
        a.setFlag(Qt::AlignTop, false);
        return int(a | Qt::AlignVCenter);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModelloGrigliaRighe::flags(const QModelIndex &index) const
{
    // No cell is marked editable: the edit is the listener's work, not the view's.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Adds empty rows at the end or cuts the last ones; the rows that stay keep their cells. A
// negative count is taken as 0. Going from 3 rows to 5 announces rows 3 to 4, going back announces
// the same two as removed.
void ModelloGrigliaRighe::impostaRighe(int n)
{
    n = qMax(0, n);
    const int attuali = rowCount();
    if (n > attuali) {
        beginInsertRows(QModelIndex(), attuali, n - 1);
        m_righe.resize(size_t(n), std::vector<Cella>(size_t(m_colonne)));
        endInsertRows();
    } else if (n < attuali) {
        beginRemoveRows(QModelIndex(), n, attuali - 1);
        m_righe.resize(size_t(n));
        endRemoveRows();
    }
}

void ModelloGrigliaRighe::impostaColonne(int n)
{
    n = qMax(0, n);
    if (n == m_colonne)
        return;
    if (n > m_colonne) {
        beginInsertColumns(QModelIndex(), m_colonne, n - 1);
        // The count and the length of each row change together between the begin and end notices,
        // so that a view which reads the model at the end notice finds a cell for each column
        // counted.
        m_colonne = n;
        for (auto &r : m_righe)
            r.resize(size_t(n));
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), n, m_colonne - 1);
        m_colonne = n;
        for (auto &r : m_righe)
            r.resize(size_t(n));
        endRemoveColumns();
    }
    // Both lists follow the column count in either direction; impostaIntestazione and
    // impostaAllineamentoIntestazione check against that count alone before they index them.
    m_intestazioni.resize(size_t(n));
    m_allineamentiIntestazione.resize(size_t(n));
}

void ModelloGrigliaRighe::inserisciRiga(int prima)
{
    // A position past the end is brought back to the row count, which appends; a negative one
    // inserts before the first row.
    prima = qBound(0, prima, rowCount());
    beginInsertRows(QModelIndex(), prima, prima);
    m_righe.insert(m_righe.begin() + prima, std::vector<Cella>(size_t(m_colonne)));
    endInsertRows();
}

void ModelloGrigliaRighe::rimuoviRiga(int riga)
{
    if (riga < 0 || riga >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), riga, riga);
    m_righe.erase(m_righe.begin() + riga);
    endRemoveRows();
}

// No check is made here: both numbers count from 0 and must be in range, which the grid's methods
// see to before they call.
const ModelloGrigliaRighe::Cella &ModelloGrigliaRighe::cella(int riga, int colonna) const
{
    return m_righe[size_t(riga)][size_t(colonna)];
}

void ModelloGrigliaRighe::cambiata(int riga, int colonna, const QList<int> &ruoli)
{
    // While notices are suspended a change leaves only a mark, and sendiNotifiche... sends one
    // notice for all of them later.
    if (m_sospese) {
        m_cambiateSospese = true;
        return;
    }
    const QModelIndex i = index(riga, colonna);
    emit dataChanged(i, i, ruoli);
}

void ModelloGrigliaRighe::sospendiNotifiche(bool sospese)
{
    m_sospese = sospese;
    // One notice covers the whole table, whichever cells changed, and only if one did. With no
    // rows or no columns there is no cell to name, so nothing is sent, but the mark is cleared all
    // the same.
    if (!sospese && m_cambiateSospese) {
        m_cambiateSospese = false;
        if (rowCount() > 0 && m_colonne > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, m_colonne - 1));
    }
}

void ModelloGrigliaRighe::impostaTesto(int riga, int colonna, const QString &testo)
{
    Cella &c = m_righe[size_t(riga)][size_t(colonna)];
    // Writing the same text again causes no notice, so refilling a grid with unchanged data
    // repaints nothing.
    if (c.testo == testo)
        return;
    c.testo = testo;
    // While a load has the notices suspended, no list of roles is made per cell.
    if (m_sospese) {
        m_cambiateSospese = true;
        return;
    }
    cambiata(riga, colonna, {Qt::DisplayRole, Qt::ToolTipRole});
}

void ModelloGrigliaRighe::impostaValore(int riga, int colonna, Currency valore)
{
    // The amount is stored without comparing it with the old one, so each call counts as a change.
    // It never alters the text shown: the caller sets that apart.
    m_righe[size_t(riga)][size_t(colonna)].valore = valore;
    if (m_sospese) {
        m_cambiateSospese = true;
        return;
    }
    cambiata(riga, colonna, {Qt::UserRole});
}

void ModelloGrigliaRighe::impostaFormato(int riga, int colonna, int formato)
{
    Cella &c = m_righe[size_t(riga)][size_t(colonna)];
    if (c.formato == formato)
        return;
    c.formato = formato;
    if (m_sospese) {
        m_cambiateSospese = true;
        return;
    }
    cambiata(riga, colonna, {Qt::TextAlignmentRole, Qt::UserRole + 1});
}

void ModelloGrigliaRighe::impostaColore(int riga, int colonna, const QColor &colore)
{
    Cella &c = m_righe[size_t(riga)][size_t(colonna)];
    if (c.colore == colore)
        return;
    c.colore = colore;
    cambiata(riga, colonna, {Qt::ForegroundRole});
}

void ModelloGrigliaRighe::impostaGrassetto(int riga, int colonna, bool grassetto)
{
    Cella &c = m_righe[size_t(riga)][size_t(colonna)];
    if (c.grassetto == grassetto)
        return;
    c.grassetto = grassetto;
    cambiata(riga, colonna, {Qt::FontRole});
}

void ModelloGrigliaRighe::riordinaRighe(const std::vector<int> &ordine)
{
    // Each element of ordine is the old row that goes to that place, and each old row must appear
    // exactly once, because rows are moved out of the old table. Only the length is checked here;
    // Ordina supplies a true permutation.
    if (ordine.size() != m_righe.size())
        return;
    // This notice must come before the persistent indexes are read: on hearing it the views save
    // their selection as such indexes, and those have to be in the list to be moved along.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList prima = persistentIndexList();
    std::vector<int> nuovaPosizione(ordine.size());
    // The inverse of ordine. With {2, 0, 1}, old row 2 goes first, so nuovaPosizione becomes {1,
    // 2, 0}: old row 0 is now row 1, old row 1 is row 2, old row 2 is row 0.
    for (size_t i = 0; i < ordine.size(); ++i)
        nuovaPosizione[size_t(ordine[i])] = int(i);
    std::vector<std::vector<Cella>> righe;
    righe.reserve(m_righe.size());
    for (int r : ordine)
        righe.push_back(std::move(m_righe[size_t(r)]));
    m_righe = std::move(righe);
    QModelIndexList dopo;
    for (const QModelIndex &i : prima)
        dopo << index(nuovaPosizione[size_t(i.row())], i.column());
    // Thanks to this the current cell and the selection stay on the same data after a sort, not on
    // the same position.
    changePersistentIndexList(prima, dopo);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModelloGrigliaRighe::impostaIntestazione(int colonna, const QString &testo)
{
    if (colonna < 0 || colonna >= m_colonne)
        return;
    m_intestazioni[size_t(colonna)] = testo;
    emit headerDataChanged(Qt::Horizontal, colonna, colonna);
}

void ModelloGrigliaRighe::impostaAllineamentoIntestazione(int colonna, int formato)
{
    if (colonna < 0 || colonna >= m_colonne)
        return;
    m_allineamentiIntestazione[size_t(colonna)] = formato;
    emit headerDataChanged(Qt::Horizontal, colonna, colonna);
}

// ---- GrigliaRighe -----------------------------------------------------------

GrigliaRighe::GrigliaRighe(QWidget *parent) : QTableView(parent), m_modello(new ModelloGrigliaRighe(this))
{
    // The model comes first, since setModel also makes the selection model that the current-row
    // methods use.
    setModel(m_modello);
    setItemDelegate(new DelegatoCella(this));
    // The view must not open editors of its own: an edit begins only through richiesta, which asks
    // the listener.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the grid for the next control and does not walk through its cells.
    setTabKeyNavigation(false);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setAlternatingRowColors(false);
    setShowGrid(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // Columns as narrow as their owner sets them (a "(*)" column of 22 pixels).
    horizontalHeader()->setMinimumSectionSize(0);
    setFocusPolicy(Qt::StrongFocus);
    // The policy wanted while the grid is on. It is kept apart from the real one, which Abilitata
    // sets to no focus while the grid is off.
    m_politicaFuoco = focusPolicy();
    // The bars are widgets of their own, so their input does not pass through this grid's event
    // methods: the filter holds it when the grid is off. Their movement is followed in order to
    // end an open edit.
    for (QScrollBar *barra : {verticalScrollBar(), horizontalScrollBar()}) {
        barra->installEventFilter(this);
        connect(barra, &QScrollBar::valueChanged, this, &GrigliaRighe::scorrimento);
    }
}

GrigliaRighe::~GrigliaRighe()
{
    // Each call to the listener tests this pointer first, so none is made from here on while the
    // grid is taken down.
    m_ascoltatore = nullptr;
}

// The gate for methods that take a cell: both numbers run from 1 to the count, and anything else
// throws before the model is touched. In a grid without rows or columns every cell is refused.
void GrigliaRighe::controllaCella(int riga, int colonna) const
{
    if (riga < 1 || riga > Righe() || colonna < 1 || colonna > Colonne())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo."),
                     objectName());
}

int GrigliaRighe::Righe() const
{
    return m_modello->rowCount();
}

void GrigliaRighe::Righe(int n)
{
    m_modello->impostaRighe(n);
}

int GrigliaRighe::Colonne() const
{
    return m_modello->columnCount();
}

void GrigliaRighe::Colonne(int n)
{
    m_modello->impostaColonne(n);
    // The size is read back instead of using n, because the model turns a negative count into 0.
    m_chiavi.resize(size_t(Colonne()));
    m_formati.resize(size_t(Colonne()));
    // Keys of the columns cut off are forgotten, so EsisteColonna answers false for them and the
    // same key can be given to a new column.
    for (auto i = m_posizioniChiavi.begin(); i != m_posizioniChiavi.end();)
        i = i.value() > Colonne() ? m_posizioniChiavi.erase(i) : std::next(i);
}

void GrigliaRighe::controllaColonna(int colonna) const
{
    if (colonna < 1 || colonna > Colonne())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo."),
                     objectName());
}

int GrigliaRighe::AggiungiColonna(const QString &chiave, const QString &intestazione, int larghezza, bool visibile,
                                  int posizione, int allineamentoIntestazione)
{
    // An empty key is allowed more than once: it is not entered among the positions, and such a
    // column is reached by number only.
    if (!chiave.isEmpty() && EsisteColonna(chiave))
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("Chiave di colonna già presente: %1.").arg(chiave), objectName());
    const int prima = Colonne();
    // Zero or less asks for the next free place. A greater position may leap ahead, but one that
    // exists already is refused: columns are added, never replaced.
    if (posizione <= 0)
        posizione = prima + 1;
    if (posizione <= prima)
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("Posizione di colonna già occupata: %1.").arg(posizione), objectName());
    Colonne(posizione);
    // The places leapt over become hidden columns without a key. With 2 columns and posizione 5,
    // columns 3 and 4 are made and hidden, 5 takes the key, and the grid then counts 5.
    for (int c = prima + 1; c < posizione; ++c)
        setColumnHidden(c - 1, true);
    m_chiavi[size_t(posizione - 1)] = chiave;
    if (!chiave.isEmpty())
        m_posizioniChiavi.insert(chiave, posizione);
    // A column added hidden gets neither heading nor width: if it is shown later, the owner sets
    // both itself.
    if (visibile) {
        m_modello->impostaIntestazione(posizione - 1, intestazione);
        m_modello->impostaAllineamentoIntestazione(posizione - 1, allineamentoIntestazione);
        setColumnWidth(posizione - 1, qMax(0, larghezza));
    }
    setColumnHidden(posizione - 1, !visibile);
    return posizione;
}

// An unknown key throws instead of giving 0, so the result can be used as a column number straight
// away; EsisteColonna is the way to ask without an exception.
int GrigliaRighe::IndiceColonna(const QString &chiave) const
{
    const auto i = m_posizioniChiavi.constFind(chiave);
    if (i != m_posizioniChiavi.constEnd())
        return i.value();
    throw Errore(CodiciErrore::IndiceFuoriIntervallo,
                 QStringLiteral("Indice non compreso nell'intervallo: colonna %1.").arg(chiave), objectName());
}

bool GrigliaRighe::EsisteColonna(const QString &chiave) const
{
    return m_posizioniChiavi.contains(chiave);
}

QString GrigliaRighe::ChiaveColonna(int colonna) const
{
    controllaColonna(colonna);
    return m_chiavi[size_t(colonna - 1)];
}

bool GrigliaRighe::ColonnaVisibile(int colonna) const
{
    controllaColonna(colonna);
    return !isColumnHidden(colonna - 1);
}

void GrigliaRighe::ColonnaVisibile(int colonna, bool visibile)
{
    controllaColonna(colonna);
    setColumnHidden(colonna - 1, !visibile);
}

QString GrigliaRighe::FormatoColonna(int colonna) const
{
    controllaColonna(colonna);
    return m_formati[size_t(colonna - 1)];
}

void GrigliaRighe::FormatoColonna(const QString &chiave, const QString &formato)
{
    m_formati[size_t(IndiceColonna(chiave) - 1)] = formato;
}

QString GrigliaRighe::TestoFormattato(int colonna, Currency valore) const
{
    QString formato = FormatoColonna(colonna);
    if (formato.isEmpty())
        formato = QStringLiteral("#,##0.00");
    // Decimals the format does not show are kept: an amount of 0,9999 is not shown as 1,00.
    const qsizetype punto = formato.indexOf(QLatin1Char('.'));
    // Decimals shown are the characters after the point: "#,##0.00" has 8 with the point at index
    // 5, so 8 - 5 - 1 = 2. An amount needing 4 goes beyond that and takes the format made for 4;
    // one needing 2 or fewer keeps the column's own.
    const qsizetype mostrati = punto < 0 ? 0 : formato.size() - punto - 1;
    const int decimali = GrigliaRigheCalcoli::DecimaliValore(valore);
    if (decimali > mostrati)
        return valore.formatta(GrigliaRigheCalcoli::FormatoColonna(decimali));
    return valore.formatta(formato);
}

// The amount of the cell is left as it was; the form with valore sets it too. Ordina with a
// numeric key reads that amount, not this text.
void GrigliaRighe::ImpostaCella(int riga, int colonna, const QString &testo, int formato)
{
    controllaCella(riga, colonna);
    m_modello->impostaTesto(riga - 1, colonna - 1, testo);
    m_modello->impostaFormato(riga - 1, colonna - 1, formato);
}

void GrigliaRighe::ImpostaCella(int riga, int colonna, const QString &testo, int formato, Currency valore)
{
    ImpostaCella(riga, colonna, testo, formato);
    m_modello->impostaValore(riga - 1, colonna - 1, valore);
}

QColor GrigliaRighe::ColoreTestoCella(int riga, int colonna) const
{
    controllaCella(riga, colonna);
    return m_modello->cella(riga - 1, colonna - 1).colore;
}

void GrigliaRighe::ColoreTestoRiga(int riga, const QColor &colore)
{
    // The row is checked through its first column, so a grid without columns throws as well.
    controllaCella(riga, 1);
    for (int c = 0; c < Colonne(); ++c)
        m_modello->impostaColore(riga - 1, c, colore);
}

QColor GrigliaRighe::ColoreTestoSelezione() const
{
    return palette().color(QPalette::Active, QPalette::HighlightedText);
}

void GrigliaRighe::ColoreTestoSelezione(const QColor &colore)
{
    QPalette colori = palette();
    // An invalid colour brings back the application's own for this kind of widget. Both groups are
    // set so that the selected row keeps its text colour when the focus goes elsewhere.
    const QColor c = colore.isValid() ? colore : QApplication::palette(this).color(QPalette::HighlightedText);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        colori.setColor(g, QPalette::HighlightedText, c);
    setPalette(colori);
}

void GrigliaRighe::PuntoTabulazione(bool attivo)
{
    const Qt::FocusPolicy p = attivo ? Qt::StrongFocus : Qt::ClickFocus;
    // With the grid off the choice is only remembered, and Abilitata applies it when the grid
    // comes back on. Without tab stop the grid can still take the focus by a click.
    if (m_abilitata)
        setFocusPolicy(p);
    m_politicaFuoco = p;
}

bool GrigliaRighe::PuntoTabulazione() const
{
    // Answers from the remembered policy, so a grid that is off still tells what was set.
    return m_politicaFuoco & Qt::TabFocus;
}

int GrigliaRighe::LarghezzaDisponibile() const
{
    return viewport()->width();
}

// The new row goes before row prima; any number that is no row appends it. With 3 rows, 2 makes it
// the second, while 0 or 4 puts it last.
void GrigliaRighe::AggiungiRiga(int prima)
{
    if (prima < 1 || prima > Righe())
        m_modello->inserisciRiga(Righe());
    else
        m_modello->inserisciRiga(prima - 1);
}

void GrigliaRighe::RimuoviRiga(int riga)
{
    if (riga < 1 || riga > Righe())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo."),
                     objectName());
    m_modello->rimuoviRiga(riga - 1);
}

int GrigliaRighe::RigaCorrente() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

// A number that is no row, such as 0, leaves the grid with no current row and no selection.
// Otherwise the current column is kept, or the first one is taken when there was none.
void GrigliaRighe::RigaCorrente(int riga)
{
    if (riga < 1 || riga > Righe()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
        return;
    }
    const int colonna = qMax(0, currentIndex().column());
    const QModelIndex i = m_modello->index(riga - 1, qMin(colonna, qMax(0, Colonne() - 1)));
    // The whole row is selected even where SelezioneRigaIntera is off. The move passes through
    // currentChanged, so the signal and the listener hear of it as they do of a user's move.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int GrigliaRighe::ColonnaCorrente() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

QString GrigliaRighe::TestoCella(int riga, int colonna) const
{
    controllaCella(riga, colonna);
    return m_modello->cella(riga - 1, colonna - 1).testo;
}

void GrigliaRighe::TestoCella(int riga, int colonna, const QString &testo)
{
    controllaCella(riga, colonna);
    m_modello->impostaTesto(riga - 1, colonna - 1, testo);
}

Currency GrigliaRighe::ValoreCella(int riga, int colonna) const
{
    controllaCella(riga, colonna);
    return m_modello->cella(riga - 1, colonna - 1).valore;
}

void GrigliaRighe::ValoreCella(int riga, int colonna, Currency valore)
{
    controllaCella(riga, colonna);
    m_modello->impostaValore(riga - 1, colonna - 1, valore);
}

int GrigliaRighe::FormatoTestoCella(int riga, int colonna) const
{
    controllaCella(riga, colonna);
    return m_modello->cella(riga - 1, colonna - 1).formato;
}

void GrigliaRighe::FormatoTestoCella(int riga, int colonna, int formato)
{
    controllaCella(riga, colonna);
    m_modello->impostaFormato(riga - 1, colonna - 1, formato);
}

QFont GrigliaRighe::FontCella(int riga, int colonna) const
{
    controllaCella(riga, colonna);
    QFont f = font();
    if (m_modello->cella(riga - 1, colonna - 1).grassetto)
        f.setBold(true);
    return f;
}

bool GrigliaRighe::GrassettoCella(int riga, int colonna) const
{
    controllaCella(riga, colonna);
    return m_modello->cella(riga - 1, colonna - 1).grassetto;
}

void GrigliaRighe::GrassettoCella(int riga, int colonna, bool grassetto)
{
    controllaCella(riga, colonna);
    m_modello->impostaGrassetto(riga - 1, colonna - 1, grassetto);
}

void GrigliaRighe::IntestazioneColonna(int colonna, const QString &testo)
{
    if (colonna < 1 || colonna > Colonne())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo."),
                     objectName());
    m_modello->impostaIntestazione(colonna - 1, testo);
}

QRect GrigliaRighe::RettangoloCella(int riga, int colonna) const
{
    controllaCella(riga, colonna);
    const QRect r = visualRect(m_modello->index(riga - 1, colonna - 1));
    // The view gives the rectangle within its viewport; it is moved to the grid's own coordinates,
    // which also count the header and the frame.
    return r.translated(viewport()->mapTo(this, QPoint(0, 0)));
}

int GrigliaRighe::LarghezzaTestoCella(int riga, int colonna) const
{
    const QString testo = TestoCella(riga, colonna);
    if (testo.isEmpty())
        return 0;
    return QFontMetrics(FontCella(riga, colonna)).horizontalAdvance(testo) + MargineOrizzontale;
}

int GrigliaRighe::AltezzaTestoCella(int riga, int colonna) const
{
    controllaCella(riga, colonna);
    return altezzaCella(QFontMetrics(FontCella(riga, colonna)), riga - 1, colonna - 1);
}

// Takes the cheapest way that gives the height: a count of line breaks, then a count of lines from
// word widths, and the full text layout only for the rest. Row and column count from 0 here,
// unlike in AltezzaTestoCella.
int GrigliaRighe::altezzaCella(const QFontMetrics &fm, int riga, int colonna) const
{
    const ModelloGrigliaRighe::Cella &c = m_modello->cella(riga, colonna);
    if (c.testo.isEmpty())
        return fm.height() + MargineVerticale;
    // Line breaks: "\r\n", "\n" or a lone "\r".
    int aCapo = 0;
    // A pair counts once because its second character is skipped: "a\r\nb\rc" has 2 breaks, so 3
    // lines.
    for (qsizetype i = 0; i < c.testo.size(); ++i) {
        const QChar ch = c.testo.at(i);
        if (ch == QLatin1Char('\r')) {
            ++aCapo;
            if (i + 1 < c.testo.size() && c.testo.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (ch == QLatin1Char('\n')) {
            ++aCapo;
        }
    }
    // At least one pixel, since a column may be narrower than the margins and a layout needs a
    // positive width.
    const int larghezza = qMax(1, columnWidth(colonna) - MargineOrizzontale);
    // On its own lines, or short enough for the column whatever its letters.
    if (!(c.formato & ACapo) || (aCapo == 0 && c.testo.size() * fm.maxWidth() <= larghezza))
        return fm.height() + aCapo * fm.lineSpacing() + MargineVerticale;
    // The first line takes the font's height and each further one the line spacing. With a height
    // of 16 and a spacing of 17, 3 lines give 16 + 2 * 17 + 4 = 54. A result of 0 means the words
    // could not be counted, and the layout below decides.
    if (aCapo == 0)
        if (const int righe = righeParole(c.testo, larghezza); righe > 0)
            return fm.height() + (righe - 1) * fm.lineSpacing() + MargineVerticale;
    // Counts the layouts made, here and for the single lines in righeParole; it plays no part in
    // the result.
    ++m_impaginazioni;
    return fm.boundingRect(QRect(0, 0, larghezza, INT_MAX / 4), Qt::TextWordWrap, righeTesto(c.testo)).height() +
           MargineVerticale;
}

int GrigliaRighe::righeParole(const QString &testo, int larghezza) const
{
    // Words of letters and digits, with full stops and commas, between single
    // blanks: the text breaks only at its blanks, word after word while the
    // next one fits. Anything else (other marks, where the text may break too),
    // or a word too wide for a line of its own: 0, for the full layout.
    for (const QChar ch : testo)
        if (!ch.isLetterOrNumber() && ch != QLatin1Char(' ') && ch != QLatin1Char('.') && ch != QLatin1Char(','))
            return 0;
    if (testo.startsWith(QLatin1Char(' ')) || testo.endsWith(QLatin1Char(' ')) || testo.contains(QLatin1String("  ")))
        return 0;
    // Both caches hold widths of one font, so a new font empties them together. The limit of 50000
    // entries keeps them from growing without end; after it they simply fill again.
    if (m_fontParole != font() || m_larghezzeParole.size() > 50000 || m_righeMisurate.size() > 50000) {
        m_larghezzeParole.clear();
        m_righeMisurate.clear();
        m_fontParole = font();
    }
    const QFontMetricsF fmf(font());
    const auto larghezzaDi = [&](QStringView parola) {
        // Looked up without a copy of the word; a new one is kept as a copy.
        const QString p = QString::fromRawData(parola.data(), parola.size());
        auto i = m_larghezzeParole.constFind(p);
        if (i == m_larghezzeParole.constEnd())
            i = m_larghezzeParole.insert(parola.toString(), fmf.horizontalAdvance(p));
        return i.value();
    };
    // A line whose next word ends too close to the edge for the words' widths
    // to tell is laid out alone, as the full layout would lay it, once per
    // text and width: the lines that a column's texts share (a description
    // repeated with another month or number) are laid out once.
    const auto entra = [&](QStringView riga) {
        // The width is part of the key, as in "120|affitto marzo": the same words may fit one
        // column and not another.
        QString chiave = QString::number(larghezza) + QLatin1Char('|');
        chiave.append(riga);
        auto i = m_righeMisurate.constFind(chiave);
        if (i == m_righeMisurate.constEnd()) {
            ++m_impaginazioni;
            QTextLayout impaginazione(riga.toString(), font());
            QTextOption opzione;
            opzione.setWrapMode(QTextOption::WordWrap);
            impaginazione.setTextOption(opzione);
            impaginazione.beginLayout();
            QTextLine linea = impaginazione.createLine();
            linea.setLineWidth(larghezza);
            impaginazione.endLayout();
            // The line fits when the first line of the layout takes in its whole text; a shorter
            // one means the last word was pushed down.
            i = m_righeMisurate.insert(chiave, linea.textLength() >= riga.size());
        }
        return i.value();
    };
    // Within 1.5 pixels of the edge the sum of the widths is not relied on. For a width of 100, a
    // line of 98 fits and one of 102 does not, while one of 99 is laid out by entra to find out.
    constexpr qreal Margine = 1.5;
    const qreal spazio = larghezzaDi(u" ");
    int righe = 1;
    qreal x = -1;         // width of the line so far; -1 none yet
    qsizetype inizio = 0; // where the line begins in testo
    for (const QStringView parola : QStringView(testo).split(QLatin1Char(' '))) {
        const qreal w = larghezzaDi(parola);
        // The pieces of the split point into testo itself, so the difference of the two addresses
        // is the word's position. The line handed to entra is then cut from testo without
        // rebuilding it.
        const qsizetype posizione = parola.data() - testo.constData();
        if (x < 0) {
            if (w > larghezza - Margine)
                return 0;
            x = w;
            inizio = posizione;
            continue;
        }
        if (w > larghezza - Margine)
            return 0;
        const qreal con = x + spazio + w;
        const bool sta = qAbs(con - larghezza) <= Margine
                             ? entra(QStringView(testo).mid(inizio, posizione + parola.size() - inizio))
                             : con < larghezza;
        if (sta) {
            x = con;
        } else {
            ++righe;
            x = w;
            inizio = posizione;
        }
    }
    return righe;
}

int GrigliaRighe::LarghezzaColonna(int colonna) const
{
    if (colonna < 1 || colonna > Colonne())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo."),
                     objectName());
    return columnWidth(colonna - 1);
}

void GrigliaRighe::LarghezzaColonna(int colonna, int larghezza)
{
    if (colonna < 1 || colonna > Colonne())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo."),
                     objectName());
    setColumnWidth(colonna - 1, qMax(0, larghezza));
}

int GrigliaRighe::LarghezzaIntestazione(int colonna) const
{
    if (colonna < 1 || colonna > Colonne())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo."),
                     objectName());
    const QString testo = m_modello->headerData(colonna - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    if (testo.isEmpty())
        return 0;
    // Its text in the header's font within the header's margins, or the
    // header's own measure when more.
    const QHeaderView *h = horizontalHeader();
    const QFontMetrics fm(h->font());
    int larghezza = 0;
    // A heading may have several lines, and the widest one counts.
    for (const QString &riga : testo.split(QLatin1Char('\n')))
        larghezza = qMax(larghezza, fm.horizontalAdvance(riga));
    larghezza += 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    return qMax(larghezza, h->sectionSizeHint(colonna - 1));
}

void GrigliaRighe::AdattaLarghezzaColonna(int colonna)
{
    // Starts from the header's own measure, so a column without rows still has room for its
    // heading. Every row is measured after it, hence the cost grows with the rows.
    int larghezza = horizontalHeader()->sectionSizeHint(colonna - 1);
    for (int r = 1; r <= Righe(); ++r)
        larghezza = qMax(larghezza, LarghezzaTestoCella(r, colonna));
    LarghezzaColonna(colonna, larghezza);
}

void GrigliaRighe::AdattaAltezzaRiga(int riga)
{
    if (riga < 1 || riga > Righe())
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo."),
                     objectName());
    const QFontMetrics fm(font());
    adattaAltezzaRiga(riga - 1, fm, fm.height() + MargineVerticale);
}

void GrigliaRighe::AdattaAltezzaRighe()
{
    // The grid's font measured once for all the rows.
    const QFontMetrics fm(font());
    const int unaRiga = fm.height() + MargineVerticale;
    for (int r = 0; r < Righe(); ++r)
        adattaAltezzaRiga(r, fm, unaRiga);
}

void GrigliaRighe::adattaAltezzaRiga(int riga, const QFontMetrics &fm, int altezzaUnaRiga)
{
    // The default height is the least a row gets, even when its cells need less.
    int altezza = AltezzaRigaPredefinita();
    // Only a cell that may wrap, breaks its lines or has a font of its own is
    // measured: any other takes one line of the grid's font.
    bool unaRiga = false;
    for (int c = 0; c < Colonne(); ++c) {
        // Hidden columns do not count, so showing or hiding one may call for the heights to be
        // worked out again.
        if (isColumnHidden(c))
            continue;
        const ModelloGrigliaRighe::Cella &cella = m_modello->cella(riga, c);
        if (cella.grassetto)
            altezza = qMax(altezza, altezzaCella(QFontMetrics(FontCella(riga + 1, c + 1)), riga, c));
        else if ((cella.formato & ACapo) || std::any_of(cella.testo.cbegin(), cella.testo.cend(), [](QChar ch) {
                     return ch == QLatin1Char('\n') || ch == QLatin1Char('\r');
                 }))
            altezza = qMax(altezza, altezzaCella(fm, riga, c));
        else
            unaRiga = true;
    }
    // However many plain cells the row has, their common height is compared once, after the loop.
    if (unaRiga)
        altezza = qMax(altezza, altezzaUnaRiga);
    setRowHeight(riga, altezza);
}

void GrigliaRighe::AzzeraChiaviOrdinamento()
{
    m_chiaviOrdinamento.clear();
}

// Keys count in the order they are added: the first decides and the next ones only settle its
// ties. They stay after Ordina, so a new order begins with AzzeraChiaviOrdinamento.
void GrigliaRighe::AggiungiChiaveOrdinamento(int colonna, bool crescente, bool numerica)
{
    controllaColonna(colonna);
    m_chiaviOrdinamento.push_back({colonna, crescente, numerica});
}

void GrigliaRighe::Ordina()
{
    if (m_chiaviOrdinamento.empty() || Righe() < 2)
        return;
    std::vector<int> ordine(static_cast<size_t>(Righe()));
    // Row numbers are sorted, not the rows: the cells stay in place while they are compared and
    // are moved once, by riordinaRighe. Amounts 5, 3, 5 in rising order give {1, 0, 2}; the sort
    // is stable, so the two equal rows keep their order.
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = int(i);
    std::stable_sort(ordine.begin(), ordine.end(), [this](int a, int b) {
        for (const ChiaveOrdinamento &k : m_chiaviOrdinamento) {
            const ModelloGrigliaRighe::Cella &ca = m_modello->cella(a, k.colonna - 1);
            const ModelloGrigliaRighe::Cella &cb = m_modello->cella(b, k.colonna - 1);
            int confronto = 0;
            // A numeric key compares the amounts, so 9 comes before 10; as text "10" would come
            // first. Text is compared without regard to capitals.
            if (k.numerica)
                confronto = ca.valore < cb.valore ? -1 : (cb.valore < ca.valore ? 1 : 0);
            else
                confronto = ca.testo.compare(cb.testo, Qt::CaseInsensitive);
            if (confronto != 0)
                return k.crescente ? confronto < 0 : confronto > 0;
        }
        // Rows equal on every key must answer false both ways, as the sort requires of its
        // comparison.
        return false;
    });
    m_modello->riordinaRighe(ordine);
}

int GrigliaRighe::AltezzaRigaPredefinita() const
{
    return verticalHeader()->defaultSectionSize();
}

void GrigliaRighe::MostraCella(int riga, int colonna)
{
    // A cell that does not exist is passed over in silence here, where the other cell methods
    // throw.
    if (riga < 1 || riga > Righe() || colonna < 1 || colonna > Colonne())
        return;
    scrollTo(m_modello->index(riga - 1, colonna - 1), QAbstractItemView::EnsureVisible);
}

void GrigliaRighe::FineModifica()
{
    // The mark goes down before the listener is called: if its answer scrolls the grid,
    // scorrimento finds no open edit and does not call it again. The listener is told even when no
    // edit was open.
    m_inModifica = false;
    if (m_ascoltatore)
        tqSistema::SenzaEccezioni([&] { m_ascoltatore->AnnullaModifica(); });
}

void GrigliaRighe::scorrimento()
{
    // Only an open edit is ended by scrolling, since the cell moves away from under it; the flag
    // is lowered first for the same reason as in FineModifica.
    if (!m_inModifica)
        return;
    m_inModifica = false;
    if (m_ascoltatore)
        tqSistema::SenzaEccezioni([&] { m_ascoltatore->AnnullaModifica(); });
}

// Called with false before a long load and with true after it. The calls do not nest: the first
// true resumes both the notices and the painting, however many false came before.
void GrigliaRighe::Ridisegno(bool attivo)
{
    m_modello->sospendiNotifiche(!attivo);
    setUpdatesEnabled(attivo);
    if (attivo)
        viewport()->update();
}

void GrigliaRighe::Abilitata(bool attiva)
{
    // The early return protects the remembered policy: a second call with false would otherwise
    // save "no focus" as the policy to bring back.
    if (attiva == m_abilitata)
        return;
    // The widget stays enabled for Qt, so it keeps its normal look; being off means that it takes
    // no focus and that user input is swallowed by the event methods below.
    m_abilitata = attiva;
    if (!attiva) {
        m_politicaFuoco = focusPolicy();
        setFocusPolicy(Qt::NoFocus);
    } else {
        setFocusPolicy(m_politicaFuoco);
    }
}

void GrigliaRighe::SelezioneRigaIntera(bool attiva)
{
    setSelectionBehavior(attiva ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

bool GrigliaRighe::SelezioneRigaIntera() const
{
    return selectionBehavior() == QAbstractItemView::SelectRows;
}

void GrigliaRighe::SpostaFuoco(bool avanti)
{
    // The base method is protected; this opens it to others, so that they can move the focus on
    // from the grid as Tab (true) or Shift+Tab (false) would.
    focusNextPrevChild(avanti);
}

bool GrigliaRighe::event(QEvent *evento)
{
    if (!m_abilitata && inputUtente(evento->type())) {
        // Accepting and returning true ends the event here: left unaccepted, a key or a wheel turn
        // would go on to the parent widget.
        evento->accept();
        return true;
    }
    return QTableView::event(evento);
}

bool GrigliaRighe::viewportEvent(QEvent *evento)
{
    // Mouse and wheel events over the cells arrive at the viewport, not through event, so the same
    // test is needed in both.
    if (!m_abilitata && inputUtente(evento->type())) {
        evento->accept();
        return true;
    }
    return QTableView::viewportEvent(evento);
}

bool GrigliaRighe::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The scroll bars take no input either while the grid is off.
    if (!m_abilitata && inputUtente(evento->type()) &&
        (oggetto == verticalScrollBar() || oggetto == horizontalScrollBar()))
        return true;
    return QTableView::eventFilter(oggetto, evento);
}

// Asks the listener whether the cell may be edited. carattere tells what began it: 13 for Enter, 0
// for a double click, otherwise the code of the character typed. Without a listener, with editing
// off or without a current row nothing happens.
void GrigliaRighe::richiesta(int riga, int colonna, int carattere)
{
    if (!m_modificabile || !m_ascoltatore || riga < 1)
        return;
    bool annulla = false;
    tqSistema::SenzaEccezioni([&] { m_ascoltatore->RichiestaModifica(riga, colonna, carattere, annulla); });
    // The edit counts as open unless the listener set annulla. The mark comes after the call, so
    // scrolling done while a first edit is being opened does not cancel it.
    if (!annulla)
        m_inModifica = true;
}

void GrigliaRighe::RichiediModifica(int carattere)
{
    richiesta(RigaCorrente(), ColonnaCorrente(), carattere);
}

void GrigliaRighe::keyPressEvent(QKeyEvent *evento)
{
    const Qt::KeyboardModifiers m = evento->modifiers();
    // Zero at the start means the key has no code, and both the signal and the listener are passed
    // over. Zero after either of them means the key was swallowed, and nothing further is done
    // with it.
    int codice = GrigliaRigheCalcoli::CodiceTasto(evento->key());
    const int shift =
        GrigliaRigheCalcoli::StatoMaiuscole(m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier);
    if (codice != 0) {
        // The window first: it may swallow the key.
        tqSistema::SenzaEccezioni([&] { emit TastoGiu(codice, shift); });
        if (codice == 0) {
            evento->accept();
            return;
        }
    }
    if (m_ascoltatore && codice != 0) {
        // The listener comes second and receives the code as the window left it.
        tqSistema::SenzaEccezioni([&] { m_ascoltatore->TastoGiu(codice, shift, evento->isAutoRepeat()); });
        if (codice == 0) {
            evento->accept();
            return;
        }
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        evento->accept();
        richiesta(RigaCorrente(), ColonnaCorrente(), 13);
        return;
    }
    const QString testo = evento->text();
    // Any printable character, the blank included, asks for an edit that begins with it. With Ctrl
    // or Alt held the key is a command and goes on to the view.
    if (!testo.isEmpty() && testo.at(0).isPrint() && !(m & (Qt::ControlModifier | Qt::AltModifier))) {
        evento->accept();
        richiesta(RigaCorrente(), ColonnaCorrente(), testo.at(0).unicode());
        return;
    }
    // What is left, such as the arrows and the page keys, moves the current cell as in any table.
    QTableView::keyPressEvent(evento);
}

void GrigliaRighe::mouseDoubleClickEvent(QMouseEvent *evento)
{
    const QModelIndex i = indexAt(evento->position().toPoint());
    if (i.isValid() && evento->button() == Qt::LeftButton) {
        // The row is made current before anyone hears of the double click, so a handler that reads
        // RigaCorrente finds the row clicked.
        if (RigaCorrente() != i.row() + 1)
            RigaCorrente(i.row() + 1);
        // A handler of the signal may close the window and destroy the grid with it; the guarded
        // pointer tells, and no member is touched after that.
        QPointer<GrigliaRighe> viva(this);
        tqSistema::SenzaEccezioni([&] { emit DoppioClic(i.row() + 1, i.column() + 1); });
        if (!viva)
            return;
        richiesta(i.row() + 1, i.column() + 1, 0);
        return;
    }
    QTableView::mouseDoubleClickEvent(evento);
}

void GrigliaRighe::focusInEvent(QFocusEvent *evento)
{
    QTableView::focusInEvent(evento);
    // The base has handled the focus by now; the listener hears of it before those connected to
    // the signal.
    if (m_ascoltatore)
        tqSistema::SenzaEccezioni([&] { m_ascoltatore->FuocoRicevuto(); });
    tqSistema::SenzaEccezioni([&] { emit FuocoRicevuto(); });
}

void GrigliaRighe::currentChanged(const QModelIndex &corrente, const QModelIndex &precedente)
{
    QTableView::currentChanged(corrente, precedente);
    // The signal speaks of rows only: a move from one column to another in the same row does not
    // send it, while the listener below hears of every move. Both receive 0 when there is no
    // current cell.
    if (corrente.row() != precedente.row() || corrente.isValid() != precedente.isValid()) {
        const int riga = corrente.isValid() ? corrente.row() + 1 : 0;
        tqSistema::SenzaEccezioni([&] { emit RigaCambiata(riga); });
    }
    if (m_ascoltatore)
        tqSistema::SenzaEccezioni([&] {
            m_ascoltatore->SelezioneCambiata(corrente.isValid() ? corrente.row() + 1 : 0,
                                             corrente.isValid() ? corrente.column() + 1 : 0);
        });
}
