#include "framework/ElencoFrame.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "framework/DisposizioneFrame.h"
#include "framework/MacroPagina.h"
#include "framework/tqModelloElenco.h"

#include <QApplication>
#include <QCache>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>

#include <cmath>

using namespace tqGestioneTabelle;

namespace {

// The list's cells: the style draws the cell without its text; the text is
// laid out here, and kept for the texts and widths painted last (the style's
// own drawing measures and lays it out again for every cell at every paint,
// and a keystroke repaints a page of them). Single line, elided at the right
// as the grid's elide mode says when it does not fit.
class DelegatoElenco : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &opzione, const QModelIndex &indice) const override
    {
        QStyleOptionViewItem o = opzione;
        initStyleOption(&o, indice);
        const QWidget *w = o.widget;
        QStyle *stile = w ? w->style() : QApplication::style();
        QString testo;
        std::swap(testo, o.text);
        o.features &= ~QStyleOptionViewItem::HasDisplay;
        // A plain cell (not selected, without focus, background, icon or
        // check) has nothing of its own for the style to draw, and its text
        // takes the whole cell.
        const bool semplice =
            !(o.state & (QStyle::State_Selected | QStyle::State_HasFocus)) &&
            o.backgroundBrush.style() == Qt::NoBrush &&
            !(o.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator));
        if (!semplice)
            stile->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        if (testo.isEmpty())
            return;

        const int margine = stile->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect area = (semplice ? o.rect : stile->subElementRect(QStyle::SE_ItemViewItemText, &o, w))
                               .adjusted(margine, 0, -margine, 0);
        const QPalette::ColorGroup gruppo = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                            : (o.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
        const QColor colore =
            o.palette.color(gruppo, (o.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
        testo.replace(QLatin1Char('\n'), QChar::LineSeparator);
        // A line of text laid out once: a keystroke that moves the list by a
        // few rows paints again, in the same font, width and elision, what it painted.
        const auto chiave = std::make_pair(testo, area.width());
        TestoPronto *pronto = m_pronti.object(chiave);
        if (!pronto || pronto->font != o.font || pronto->taglio != o.textElideMode) {
            pronto = new TestoPronto(testo, o.font, o.textElideMode);
            if (pronto->riga.naturalTextWidth() > area.width())
                // Too wide: elided as the style elides it.
                pronto->disponi(QFontMetrics(o.font).elidedText(testo, o.textElideMode, area.width()));
            m_pronti.insert(chiave, pronto);
        }
        const QSize misura(int(std::ceil(pronto->riga.naturalTextWidth())), int(std::ceil(pronto->riga.height())));
        const QRect posto = QStyle::alignedRect(o.direction, o.displayAlignment, misura, area);
        p->save();
        p->setClipRect(area);
        p->setPen(colore);
        pronto->riga.draw(p, posto.topLeft());
        p->restore();
    }

private:
    // A text laid out on one line from the left (the cell's alignment places the line).
    struct TestoPronto
    {
        TestoPronto(const QString &testo, const QFont &f, Qt::TextElideMode t)
            : font(f), taglio(t), layout(QString(), f)
        {
            QTextOption opzioni;
            opzioni.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(opzioni);
            disponi(testo);
        }
        void disponi(const QString &testo)
        {
            layout.setText(testo);
            layout.beginLayout();
            riga = layout.createLine();
            riga.setLineWidth(1e6);
            layout.endLayout();
        }
        QFont font;
        Qt::TextElideMode taglio;
        QTextLayout layout;
        QTextLine riga;
    };
    mutable QCache<std::pair<QString, int>, TestoPronto> m_pronti{1024};
};

} // namespace

ElencoFrame::ElencoFrame(Ospite ospite, QWidget *misura)
    : m_ospite(std::move(ospite)), m_misura(misura), m_modello(std::make_unique<tqModelloElenco>())
{
}

ElencoFrame::~ElencoFrame()
{
    if (m_griglia && m_griglia->model() == m_modello.get())
        m_griglia->setModel(nullptr);
}

void ElencoFrame::ImpostaGriglia(QTableView *griglia)
{
    m_griglia = griglia;
}

void ElencoFrame::segnala(const QString &testo) const
{
    if (m_ospite.segnalaErrore)
        m_ospite.segnalaErrore(testo);
}

// ---- Connection -------------------------------------------------------------------

void ElencoFrame::ApriConnessione(const QString &cDatabase)
{
    // The list reads through a connection of its own, as the list's data
    // control always did: a page cache large enough for a whole list, so that
    // a list in an index's order reads each page of the file once.
    m_connessione.reset();
    const QString file =
        cDatabase.contains(QLatin1String(".USR"), Qt::CaseInsensitive) ? cDatabase : cDatabase + QStringLiteral(".db");
    try {
        if (!QFileInfo::exists(file))
            throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Archivio non trovato: %1").arg(file));
        auto connessione = Connessione::Apri(file, false, QStringLiteral("dbElenco"));
        connessione->Esegui(QStringLiteral("PRAGMA cache_size=-32768"));
        // The tables linked into the database read as on its named
        // connections: a link whose source is missing is left out.
        AttivaCollegamenti(connessione);
        m_connessione = std::move(connessione);
    } catch (const Errore &e) {
        tqSistema::Messaggio(QStringLiteral("Impossibile aprire l'archivio dell'elenco.\n%1").arg(e.Descrizione()),
                             tqSistema::vbCritical);
    }
}

void ElencoFrame::Chiudi()
{
    if (m_griglia && m_griglia->model() == m_modello.get())
        m_griglia->setModel(nullptr);
    m_modello->ImpostaRecordset(nullptr);
    m_connessione.reset();
}

// ---- Query -------------------------------------------------------------------------

void ElencoFrame::ImpostaQuery(const QString &cSqlSelect, const QString &cSqlFrom, const QString &cSqlWhere)
{
    m_cSqlSelect = cSqlSelect;
    m_cSqlFrom = cSqlFrom;
    m_cSqlWhere = cSqlWhere;
}

bool ElencoFrame::PreparaQuery()
{
    m_queryPronta = false;
    try {
        m_parti = QueryElenco::Prepara(m_cSqlSelect, m_cSqlFrom, m_cSqlWhere, MacroPagina::LettoreValoriSessione());
        m_queryPronta = true;
    } catch (const Errore &e) {
        // The query is not run with a placeholder left in it.
        segnala(e.Descrizione());
    }
    return m_queryPronta;
}

void ElencoFrame::ImpostaChiaviRicerca(const QStringList &chiavi)
{
    m_chiavi = chiavi;
    if (m_chiavi.isEmpty())
        m_chiavi << QString();
    m_chiaveOrdine = chiavi.isEmpty() ? QString() : chiavi.first();
}

QString ElencoFrame::ComponiSqlElenco() const
{
    return QueryElenco::Componi(m_parti, m_chiaveOrdine).testo;
}

QVariantList ElencoFrame::ParametriElenco() const
{
    return m_parti.parametri;
}

// ---- Rows ----------------------------------------------------------------------------

void ElencoFrame::LeggiElenco()
{
    if (!m_connessione || !m_queryPronta)
        return;
    try {
        requery(QueryElenco::Componi(m_parti, m_chiaveOrdine));
    } catch (const Errore &e) {
        segnala(e.Descrizione());
    }
}

void ElencoFrame::RequeryInVigore()
{
    if (m_connessione && m_queryPronta)
        requery(m_queryInVigore.testo.isEmpty() ? QueryElenco::Componi(m_parti, m_chiaveOrdine) : m_queryInVigore);
}

void ElencoFrame::requery(const QueryElenco::Query &query)
{
    if (!m_connessione)
        return;
    // A list in the order of plain fields of texts or whole numbers is read
    // as the database holds it and put in order here: cheaper than SQLite's
    // sorter, the same order. Otherwise, or when a value read is one that
    // order leaves to SQLite, the statement's own ORDER BY.
    std::unique_ptr<Recordset> rs;
    if (const auto campi = QueryElenco::CampiOrdine(query.chiaveOrdine); campi && !query.senzaOrdine.isEmpty()) {
        try {
            if (Recordset::Ordinabile(*m_connessione, query.senzaOrdine, *campi)) {
                rs = std::make_unique<Recordset>(m_connessione, query.senzaOrdine, query.parametri, adOpenStatic,
                                                 adLockReadOnly);
                if (!rs->OrdinaAlfabetico(*campi))
                    rs.reset();
            }
        } catch (const Errore &) {
            rs.reset();
        }
    }
    if (!rs)
        rs = std::make_unique<Recordset>(m_connessione, query.testo, query.parametri, adOpenStatic, adLockReadOnly);
    m_modello->ImpostaRecordset(std::move(rs));
    m_queryInVigore = query;
    m_queryLetta = query;
    m_colonnaVerificata.clear();
    const QStringList mancanti = m_modello->CampiMancanti();
    if (!mancanti.isEmpty())
        segnala(QStringLiteral("l'elenco non ha i campi %1").arg(mancanti.join(QStringLiteral(", "))));
    SincronizzaGriglia();
}

bool ElencoFrame::filtraInMemoria(const QueryElenco::Query &query)
{
    // The rows of a filter, or the whole list again, taken from the rows the
    // list already holds when they are all there; the query does not run.
    if (!m_connessione || !QueryElenco::Restringe(m_queryLetta, query))
        return false;
    if (query.cercato.testo.isEmpty()) {
        // Asked for the whole list while it shows it: it is read again.
        if (!m_modello->RigheFiltrate())
            return false;
        m_modello->MostraTutteLeRighe();
    } else {
        const QString &colonna = query.cercato.colonna;
        const int campo = m_modello->CampoFiltro(colonna);
        if (campo < 0)
            return false;
        // Rows read by the whole list: the filter query on that column must
        // be one the database accepts (a column name it finds, and only one).
        if (m_colonnaVerificata != colonna) {
            try {
                Recordset piano(m_connessione, QStringLiteral("EXPLAIN ") + query.testo, query.parametri, adOpenStatic,
                                adLockReadOnly);
            } catch (const Errore &) {
                return false;
            }
            m_colonnaVerificata = colonna;
        }
        if (!m_modello->FiltraRighe(campo, query.cercato.testo))
            return false;
    }
    m_queryInVigore = query;
    SincronizzaGriglia();
    return true;
}

void ElencoFrame::SincronizzaGriglia()
{
    if (!m_griglia || m_griglia->model() != m_modello.get())
        return;
    VistaElenco *rs = m_modello->Dati();
    m_sincronizzando = true;
    const int p = rs ? rs->Posizione() : -1;
    if (rs && p >= 0 && p < rs->RecordCount()) {
        const QModelIndex indice = m_modello->index(p, 0);
        m_griglia->selectionModel()->setCurrentIndex(indice,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_griglia->scrollTo(indice);
    } else {
        m_griglia->selectionModel()->clearSelection();
        m_griglia->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_sincronizzando = false;
}

void ElencoFrame::rigaGrigliaCambiata(const QModelIndex &corrente)
{
    if (m_sincronizzando || !corrente.isValid())
        return;
    if (VistaElenco *rs = m_modello->Dati(); rs && corrente.row() < rs->RecordCount())
        rs->SetAbsolutePosition(corrente.row() + 1);
}

void ElencoFrame::OrdinaElenco(int n)
{
    if (n < 1 || n > m_chiavi.size())
        return;
    m_chiaveOrdine = m_chiavi.at(n - 1);
    if (m_queryPronta)
        requery(QueryElenco::Componi(m_parti, m_chiaveOrdine));
    CercaElenco(false);
}

void ElencoFrame::CercaElenco(bool filtra)
{
    const std::optional<CasellaRicerca> casella =
        m_ospite.casellaRicerca ? m_ospite.casellaRicerca() : std::optional<CasellaRicerca>();
    if (!casella || !m_queryPronta)
        return;
    const QString &testo = casella->testo;
    const QString colonna = QueryElenco::ColonnaRicerca(m_chiaveOrdine).trimmed();
    const bool filtro = casella->filtro;
    // Each step that fails is skipped; the operation goes on.
    if (!testo.isEmpty() && filtro) {
        try {
            const auto query = QueryElenco::Filtro(m_parti, m_chiaveOrdine, colonna, testo);
            if (!filtraInMemoria(query))
                requery(query);
        } catch (const Errore &) {
        }
        if (filtra && m_griglia)
            m_griglia->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (testo.isEmpty() || filtra) {
        try {
            const auto query = QueryElenco::Componi(m_parti, m_chiaveOrdine);
            if (!filtraInMemoria(query))
                requery(query);
        } catch (const Errore &) {
        }
    }
    if (VistaElenco *rs = m_modello->Dati()) {
        const QString campo = QueryElenco::CampoRicerca(colonna).trimmed();
        const int indice = rs->IndiceCampo(campo);
        if (indice >= 0) {
            QString cerca = testo;
            const auto &c = rs->Colonna(indice);
            if (c.tipo == TipiCampo::Text || c.tipo == TipiCampo::Sconosciuto)
                cerca = QueryElenco::TestoRicerca(campo, testo, c.dimensione, filtra);
            const auto riga = m_modello->PrimaRigaDa(indice, cerca);
            if (riga) {
                if (*riga >= 0)
                    rs->SetAbsolutePosition(*riga + 1);
                else if (rs->RecordCount() > 0)
                    rs->MoveLast();
            }
        }
        SincronizzaGriglia();
    }
    if (filtra && m_griglia)
        m_griglia->setFocus(Qt::OtherFocusReason);
}

void ElencoFrame::RileggeDatabase()
{
    // A missing session key is an error for the caller.
    m_parti = QueryElenco::Prepara(m_cSqlSelect, m_cSqlFrom, m_cSqlWhere, MacroPagina::LettoreValoriSessione());
    m_queryPronta = true;
    const auto id = m_modello->IdCorrente();
    requery(QueryElenco::Componi(m_parti, m_chiaveOrdine));
    if (id) {
        VistaElenco *rs = m_modello->Dati();
        const int riga = m_modello->RigaDaId(*id);
        if (rs && riga >= 0) {
            rs->SetAbsolutePosition(riga + 1);
        } else if (rs && rs->RecordCount() > 0) {
            rs->MoveLast();
            rs->MoveNext();
        }
        SincronizzaGriglia();
    }
    if (m_griglia && m_griglia->isVisible())
        m_griglia->setFocus(Qt::OtherFocusReason);
}

bool ElencoFrame::PosizionaRecord(qint32 nIDRecord)
{
    VistaElenco *rs = m_modello->Dati();
    if (!rs)
        return false;
    const int riga = m_modello->RigaDaId(nIDRecord);
    if (riga >= 0) {
        rs->SetAbsolutePosition(riga + 1);
    } else if (rs->RecordCount() > 0) {
        rs->MoveLast();
        rs->MoveNext();
    }
    SincronizzaGriglia();
    return riga >= 0;
}

qint32 ElencoFrame::IDRecord() const
{
    return m_modello->IdCorrente().value_or(0);
}

// ---- Columns ----------------------------------------------------------------------------

void ElencoFrame::ImpostaColonneElenco(const QStringList &definizioni)
{
    if (!m_griglia)
        return;
    QTableView *g = m_griglia;
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setFrameShape(QFrame::NoFrame);
    g->verticalHeader()->hide();
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->setShowGrid(false);
    g->setWordWrap(false);
    if (!dynamic_cast<DelegatoElenco *>(g->itemDelegate()))
        g->setItemDelegate(new DelegatoElenco(g));
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->setFont(QFont(QStringLiteral("Arial"), 9));
    g->setStyleSheet(QStringLiteral("QHeaderView::section { border: none; border-right: 1px solid #D3D3D3; "
                                    "border-bottom: 1px solid #D3D3D3; padding: 1px 3px; }"));
    QFont carattereIntestazione(QStringLiteral("Arial"), 8.25);
    g->horizontalHeader()->setFont(carattereIntestazione);
    g->horizontalHeader()->setFixedHeight(2 * QFontMetrics(carattereIntestazione).lineSpacing() + 6);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->verticalHeader()->setDefaultSectionSize(QFontMetrics(g->font()).lineSpacing() + 4);

    std::vector<DisposizioneFrame::DefinizioneColonna> colonne;
    try {
        for (const QString &definizione : definizioni)
            colonne.push_back(DisposizioneFrame::LeggiColonna(definizione));
    } catch (const Errore &e) {
        segnala(e.Descrizione());
        colonne.clear();
    }
    m_modello->ImpostaColonne(colonne);
    if (colonne.empty())
        return;
    g->setModel(m_modello.get());
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setStretchLastSection(false);
    adattaColonneElenco();
}

void ElencoFrame::CollegaGriglia()
{
    if (!m_griglia)
        return;
    m_griglia->setModel(m_modello.get());
    QObject::connect(m_griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, m_modello.get(),
                     [this](const QModelIndex &corrente, const QModelIndex &) { rigaGrigliaCambiata(corrente); });
}

void ElencoFrame::AdattaSeCambiata()
{
    // A window made wider or narrower shares its new width among the list's columns again.
    if (m_griglia && m_larghezzaColonne >= 0 && m_griglia->width() != m_larghezzaColonne)
        adattaColonneElenco();
}

void ElencoFrame::adattaColonneElenco()
{
    QTableView *g = m_griglia;
    const auto &colonne = m_modello->Colonne();
    if (!g || g->model() != m_modello.get() || colonne.empty())
        return;
    m_larghezzaColonne = g->width();
    const QWidget *misura = m_misura ? m_misura.data() : g;
    const int dpi = misura->logicalDpiX();
    const double tpp = Twip::PerPixel(dpi);
    const QFontMetrics metrica(misura->font());
    // No caption is cut: a column is at least as wide as its header needs.
    QHeaderView *intestazioni = g->horizontalHeader();
    const auto misuraIntestazione = [&](const QString &didascalia) {
        for (size_t i = 0; i < colonne.size(); ++i)
            if (colonne[i].didascalia == didascalia)
                return qMax(0, intestazioni->sectionSizeHint(int(i))) * tpp;
        return 0.0;
    };
    const auto larghezze = DisposizioneFrame::LarghezzeColonne(
        colonne, g->width() * tpp, tpp, [&](const QString &t) { return metrica.horizontalAdvance(t) * tpp; },
        misuraIntestazione);
    for (size_t i = 0; i < larghezze.size(); ++i)
        intestazioni->resizeSection(int(i), int(std::lround(larghezze[i] / tpp)));
}
