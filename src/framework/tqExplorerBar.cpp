/*
 * Builds the frame that sits inside a window, ties it to that window and its host, and undoes
 * those ties on destruction. The constructor creates the side menu, titles, buttons and list,
 * wires them to the frame's actions, attaches to the window if there is one, and queues
 * caricaPagina for the event loop. Host and frame point at each other, and whichever goes first
 * clears the other's pointer. Errors in the page are reported through segnalaErrorePagina, while
 * the state of a running menu command is kept in globals shared by all frames.
 */
#include "framework/tqExplorerBar.h"
#include "framework/tqExplorerBarInterno.h"

#include "common/tqSistema.h"
#include "framework/ElencoFrame.h"
#include "framework/MisuraSchede.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/ScorrimentoSchede.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <optional>

using namespace tqExplorerBarInterno;

// A QPointer turns null by itself when the window is destroyed, so a command that closes its own
// window leaves no dangling pointer here.
QPointer<QWidget> tqExplorerBarInterno::g_finestraComandoMenu;
bool tqExplorerBarInterno::g_comandoMenuInCorso = false;
bool tqExplorerBarInterno::g_stampanteMancanteDetta = false;

// ---- Construction -----------------------------------------------------------

tqExplorerBarHost::~tqExplorerBarHost()
{
    // Without this, a frame outliving its host would call into a destroyed object; with it, host()
    // falls back to the idle one.
    if (m_frame)
        m_frame->m_host = nullptr;
}

// Never fails, so callers need no null check: with no host left, the calls land on a shared plain
// tqExplorerBarHost.
tqExplorerBarHost &tqExplorerBar::host()
{
    // A window that is going hears nothing more.
    static tqExplorerBarHost nessuno;
    return m_host ? *m_host : nessuno;
}

tqExplorerBar::tqExplorerBar(QWidget *finestra, tqExplorerBarHost *host)
    : QWidget(finestra), m_finestra(finestra), m_host(host)
{
    setObjectName(QStringLiteral("tqExplorerBar1"));
    // The back link that the host's destructor uses to find the frame.
    if (m_host)
        m_host->m_frame = this;

    m_picHelp = new QWidget(this);
    m_picHelp->setObjectName(QStringLiteral("picHelp"));
    m_barHelp = new tqMenuLaterale(m_picHelp);
    connect(m_barHelp, &tqMenuLaterale::titoloCambiato, this, &tqExplorerBar::titoloPaginaCambiato);

    m_barButton = new QWidget(this);
    m_barButton->setObjectName(QStringLiteral("barButton"));
    m_barButton->setAutoFillBackground(true);
    QPalette sfondo = m_barButton->palette();
    sfondo.setColor(QPalette::Window, QColor(0xEF, 0xEB, 0xDE));
    sfondo.setColor(QPalette::WindowText, Qt::black);
    m_barButton->setPalette(sfondo);

    m_barTitle = new QLabel(this);
    m_barTitle->setObjectName(QStringLiteral("barTitle"));
    m_barTitle->setAutoFillBackground(true);
    m_barTitle->setPalette(sfondo);
    // Plain text keeps a title containing a less-than sign from being read as markup.
    m_barTitle->setTextFormat(Qt::PlainText);
    m_barTitle->setWordWrap(true);
    m_barTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_barTitle->setFont(QFont(QStringLiteral("Verdana"), 9.75, QFont::Bold));

    m_etcTitolo = new QLabel(this);
    m_etcTitolo->setObjectName(QStringLiteral("etcTitolo"));
    m_etcTitolo->setTextFormat(Qt::PlainText);
    m_etcTitolo->setFont(QFont(QStringLiteral("Arial"), 15.75, QFont::Bold));

    m_etcAttendere = new QLabel(QStringLiteral("Attendere, elaborazione in corso ..."), this);
    m_etcAttendere->setObjectName(QStringLiteral("etcAttendere"));
    m_etcAttendere->setAlignment(Qt::AlignCenter);
    m_etcAttendere->setFont(QFont(QStringLiteral("MS Sans Serif"), 12, QFont::Bold));
    // Hidden explicitly, so that showing the frame does not bring the label up with it.
    m_etcAttendere->hide();

    m_imgChiudi = new QToolButton(this);
    m_imgChiudi->setObjectName(QStringLiteral("imgChiudi"));
    m_imgChiudi->setToolTip(QStringLiteral("Chiudi"));
    m_imgChiudi->setAutoRaise(true);
    m_imgChiudi->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_imgMinimizza = new QToolButton(this);
    m_imgMinimizza->setObjectName(QStringLiteral("imgMinimizza"));
    m_imgMinimizza->setToolTip(QStringLiteral("Riduci a icona"));
    m_imgMinimizza->setAutoRaise(true);
    m_imgMinimizza->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));

    const QString didascalie[3] = {QStringLiteral("&Seleziona"), QStringLiteral("&Chiudi"), QStringLiteral("&Guida")};
    // The index carries the meaning: 0 is connected to azioneOK, 1 to azioneChiudi and 2 to
    // azioneGuida further down.
    for (int i = 0; i < 3; ++i) {
        m_cmdButton[i] = new QPushButton(didascalie[i], this);
        m_cmdButton[i]->setObjectName(QStringLiteral("cmdButton%1").arg(i));
    }
    m_cmdRicerca = new QPushButton(QStringLiteral("?"), this);
    m_cmdRicerca->setObjectName(QStringLiteral("cmdRicerca"));
    m_cmdRicerca->hide();
    m_lineButton = new QFrame(this);
    m_lineButton->setObjectName(QStringLiteral("lineButton"));
    m_lineButton->setFrameShape(QFrame::HLine);
    m_lineButton->setFrameShadow(QFrame::Sunken);

    ElencoFrame::Ospite ospite;
    ospite.segnalaErrore = [this](const QString &testo) { segnalaErrorePagina(testo); };
    // The list asks for the search box when it needs it, instead of receiving a copy now: the page
    // is not read yet at this point, and std::nullopt covers the time without one.
    ospite.casellaRicerca = [this]() -> std::optional<ElencoFrame::CasellaRicerca> {
        const PaginaMenu *pagina = m_barHelp->Pagina();
        if (!pagina)
            return std::nullopt;
        return ElencoFrame::CasellaRicerca{pagina->Valore(QStringLiteral("txtRicerca")),
                                           pagina->Selezionato(QStringLiteral("chkFiltro"))};
    };
    m_elenco = std::make_unique<ElencoFrame>(std::move(ospite), this);
    m_modello = m_elenco->Modello();

    connect(m_cmdButton[0], &QPushButton::clicked, this, &tqExplorerBar::azioneOK);
    connect(m_cmdButton[1], &QPushButton::clicked, this, &tqExplorerBar::azioneChiudi);
    connect(m_cmdButton[2], &QPushButton::clicked, this, &tqExplorerBar::azioneGuida);
    connect(m_imgChiudi, &QToolButton::clicked, this, &tqExplorerBar::azioneChiudi);
    connect(m_imgMinimizza, &QToolButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { RiduciAIcona(); }); });

    if (m_finestra) {
        // The window's Load: the frame attaches to it, sees its keys first
        // (key preview) and hears its closing.
        caricamentoFinestra();
        // Installed on the application, so the filter sees events of every object, not just the
        // window's; the destructor takes it off again.
        qApp->installEventFilter(this);
        // No card squeezed: the window grows to what its cards need, and
        // they scroll where the screen is smaller.
        MisuraSchede::Adatta(m_finestra, m_MostraTitoliScheda);
        ScorrimentoSchede::Prepara(m_finestra);
        setGeometry(m_finestra->rect());
    }
    // The frame fills the window, so it goes beneath its sibling widgets; otherwise it would cover
    // those created before it.
    lower();

    // Preparation: the card labels start empty; the page is read once the
    // window has been built and the event loop runs.
    m_etcTitolo->clear();
    m_barTitle->clear();
    QMetaObject::invokeMethod(this, &tqExplorerBar::caricaPagina, Qt::QueuedConnection);
}

tqExplorerBar::~tqExplorerBar()
{
    // The host may have been given to a newer frame in the meantime; only a link that still points
    // here is cleared.
    if (m_host && m_host->m_frame == this)
        m_host->m_frame = nullptr;
    // From here on host() yields the idle host, so the remaining steps cannot call back into the
    // real one.
    m_host = nullptr;
    // The side menu is a descendant and is destroyed after this body; a title signal sent then
    // would reach a frame already half gone.
    disconnect(m_barHelp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    fineAttesa();
    // A window that goes without unloading (deleted while loaded) leaves the
    // list of loaded windows and gives the window before it back.
    if (!m_scaricata) {
        // The register is updated before the previous window is enabled again. That window may be
        // gone already, hence the check.
        RegistroFinestreCaricate::Scarica(m_finestra);
        if (m_finestraPrecedente)
            m_finestraPrecedente->setEnabled(true);
    }
    // The grid can outlive the frame and must not keep the frame's model. A grid that has been
    // given another model is left alone.
    if (m_griglia && m_griglia->model() == m_modello)
        m_griglia->setModel(nullptr);
}

// "frmRubricaF4" gives "mnuRubricaF4.HTM". Every "frm" in the name is removed, not just a leading
// one, and the match is case-sensitive.
QString tqExplorerBar::NomePagina(const QString &nomeFinestra)
{
    QString nome = nomeFinestra;
    nome.remove(QStringLiteral("frm"));
    return QStringLiteral("mnu") + nome + QStringLiteral(".HTM");
}

bool tqExplorerBar::ComandoMenuInCorso()
{
    return g_comandoMenuInCorso;
}

void tqExplorerBar::AzzeraAvvisoStampante()
{
    g_stampanteMancanteDetta = false;
}

void tqExplorerBar::ImpostaComandoMenuInCorso(bool inCorso)
{
    g_comandoMenuInCorso = inCorso;
    // Ending a command also forgets its window, so the next command does not start with the old
    // one. Starting one leaves the pointer as it is.
    if (!inCorso)
        g_finestraComandoMenu = nullptr;
}

// Finds a widget of the window by object name at any depth; nullptr when there is no window or no
// match.
QWidget *tqExplorerBar::controllo(const QString &nome) const
{
    if (!m_finestra)
        return nullptr;
    const auto trovati = m_finestra->findChildren<QWidget *>(nome);
    for (QWidget *w : trovati)
        if (w != this && !isAncestorOf(w))
            return w;
    return nullptr;
}

QTableView *tqExplorerBar::Griglia() const
{
    return m_griglia.data();
}

QString tqExplorerBar::didascalia(QWidget *scheda)
{
    // The caption is kept in windowTitle, which Qt does not draw for a child widget; a null card
    // gives an empty string.
    return scheda ? scheda->windowTitle() : QString();
}

void tqExplorerBar::impostaDidascalia(QWidget *scheda, const QString &testo)
{
    if (!scheda)
        return;
    // Stored first and for any kind of widget, because the group box's own title is emptied below
    // and didascalia reads only this property.
    scheda->setWindowTitle(testo);
    // The card's border is removed: its caption shows as the card title.
    if (auto *g = qobject_cast<QGroupBox *>(scheda)) {
        g->setTitle(QString());
        g->setFlat(true);
        g->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    } else if (auto *f = qobject_cast<QFrame *>(scheda)) {
        f->setFrameShape(QFrame::NoFrame);
    }
}

void tqExplorerBar::segnalaErrorePagina(const QString &testo)
{
    // Only the file name of the page is shown, without its folder. The list reports its errors
    // here too, through the callback set in the constructor.
    tqSistema::Messaggio(QStringLiteral("Errore nella pagina del menu laterale %1:\n%2")
                             .arg(QFileInfo(m_percorsoPagina).fileName(), testo),
                         tqSistema::vbCritical);
}
