#include "framework/tqExplorerBar.h"
#include "framework/tqExplorerBarInterno.h"

#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "common/PosizioneFinestre.h"
#include "common/Recordset.h"
#include "common/Twip.h"
#include "common/tqComandi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "framework/CaricamentoPagina.h"
#include "framework/DirettiveCampo.h"
#include "framework/DirittiFrame.h"
#include "framework/ElencoFrame.h"
#include "framework/GrigliaRighe.h"
#include "framework/MacroPagina.h"
#include "framework/MisuraSchede.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/TQInternalButton.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqMinimize.h"
#include "framework/tqModelloElenco.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace tqGestioneTabelle;
using namespace tqExplorerBarInterno;

QPointer<QWidget> tqExplorerBarInterno::g_finestraComandoMenu;

namespace {

bool g_comandoMenuInCorso = false;
// The user has been told that there is no printer.
bool g_stampanteMancanteDetta = false;

const QString MessaggioNonAbilitato =
    QStringLiteral("Utente non abilitato ad eseguire questa operazione. Contattare l'amministratore !");
const QString DomandaSalvataggio =
    QStringLiteral("Alcuni dati sono stati modificati. Salvare le modifiche prima di chiudere?");

void nonAbilitato()
{
    tqSistema::Messaggio(MessaggioNonAbilitato, tqSistema::vbInformation, QStringLiteral("Avviso"));
}

// The name of a card frame without its index ("corInput12" gives "corInput").
QString nomeBase(const QWidget *w)
{
    if (!w)
        return QString();
    QString nome = w->objectName();
    while (!nome.isEmpty() && nome.back().isDigit())
        nome.chop(1);
    return nome;
}

// Busy pointer for the length of a step.
struct CursoreOccupato
{
    CursoreOccupato() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreOccupato() { QApplication::restoreOverrideCursor(); }
    CursoreOccupato(const CursoreOccupato &) = delete;
    CursoreOccupato &operator=(const CursoreOccupato &) = delete;
};

// The name and index of a card frame ("corInput12" gives "corInput" and 12).
bool nomeScheda(const QWidget *w, const QString &base, int *indice)
{
    if (!w)
        return false;
    const QString nome = w->objectName();
    if (!nome.startsWith(base) || nome.size() == base.size())
        return false;
    bool ok = false;
    const int n = nome.mid(base.size()).toInt(&ok);
    if (ok && indice)
        *indice = n;
    return ok;
}

// The control's own enabled state (not its container's).
bool abilitato(const QWidget *w)
{
    return w && !w->testAttribute(Qt::WA_Disabled);
}

// The card of a frame index: 0 to 9 themselves, 10 and more their card.
int schedaDaIndice(int indice)
{
    return indice > 9 ? indice / 10 - 1 : indice;
}

} // namespace

// ---- Construction -----------------------------------------------------------

tqExplorerBarHost::~tqExplorerBarHost()
{
    if (m_frame)
        m_frame->m_host = nullptr;
}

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
        qApp->installEventFilter(this);
        // No card squeezed: the window grows to what its cards need.
        MisuraSchede::Adatta(m_finestra, m_MostraTitoliScheda);
        setGeometry(m_finestra->rect());
    }
    lower();

    // Preparation: the card labels start empty; the page is read once the
    // window has been built and the event loop runs.
    m_etcTitolo->clear();
    m_barTitle->clear();
    QMetaObject::invokeMethod(this, &tqExplorerBar::caricaPagina, Qt::QueuedConnection);
}

tqExplorerBar::~tqExplorerBar()
{
    if (m_host && m_host->m_frame == this)
        m_host->m_frame = nullptr;
    m_host = nullptr;
    disconnect(m_barHelp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    fineAttesa();
    // A window that goes without unloading (deleted while loaded) leaves the
    // list of loaded windows and gives the window before it back.
    if (!m_scaricata) {
        RegistroFinestreCaricate::Scarica(m_finestra);
        if (m_finestraPrecedente)
            m_finestraPrecedente->setEnabled(true);
    }
    if (m_griglia && m_griglia->model() == m_modello)
        m_griglia->setModel(nullptr);
}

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
    if (!inCorso)
        g_finestraComandoMenu = nullptr;
}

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
    return scheda ? scheda->windowTitle() : QString();
}

void tqExplorerBar::impostaDidascalia(QWidget *scheda, const QString &testo)
{
    if (!scheda)
        return;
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
    tqSistema::Messaggio(QStringLiteral("Errore nella pagina del menu laterale %1:\n%2")
                             .arg(QFileInfo(m_percorsoPagina).fileName(), testo),
                         tqSistema::vbCritical);
}

// ---- Page loading and start-up -----------------------------------------------

void tqExplorerBar::caricaPagina()
{
    if (!m_finestra || m_scaricata)
        return;
    try {
        const QString nomeFinestra = m_finestra->objectName().isEmpty()
                                         ? QString::fromLatin1(m_finestra->metaObject()->className())
                                         : m_finestra->objectName();
        m_paginaGuida = nomeFinestra;
        m_paginaGuida.remove(QStringLiteral("frm"));
        m_paginaGuida += QStringLiteral(".HTM");
        CaricamentoPagina::Esito letta = CaricamentoPagina::Carica(NomePagina(nomeFinestra));
        if (!letta.pagina) {
            // No start-up will come: the window is usable enough to be closed.
            m_avvioFallito = true;
            fineAttesa();
            if (m_finestra)
                m_finestra->setEnabled(true);
            tqSistema::Messaggio(letta.errore, tqSistema::vbCritical);
            return;
        }
        m_percorsoPagina = letta.percorso;
        m_barHelp->MostraPagina(std::move(letta.pagina));
        DisponiControlli();
        // The page has loaded: a window about to close for a menu command does not start.
        if (!m_cEsegueMenu.isEmpty()) {
            m_avvioFallito = true;
            fineAttesa();
            return;
        }
        AllineaMenuLaterale();
        if (!Inizializzato())
            InizializzaBarra();
    } catch (const Errore &e) {
        m_avvioFallito = !Inizializzato();
        fineAttesa();
        if (m_finestra)
            m_finestra->setEnabled(true);
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical);
    } catch (const std::exception &e) {
        m_avvioFallito = !Inizializzato();
        fineAttesa();
        if (m_finestra)
            m_finestra->setEnabled(true);
        tqSistema::Messaggio(QString::fromUtf8(e.what()), tqSistema::vbCritical);
    }
}

void tqExplorerBar::InizializzaBarra()
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    m_lPannelloAccesso = false;
    QStringList erroriPagina;

    if (pagina) {
        // Input cards, their captions and inner buttons.
        m_nSchedeInput = quint8(qBound(0, numeroIniziale(pagina->Testo(QStringLiteral("TotaleSchedeInput"))), 254));
        int pulsanti = 0;
        if (m_nSchedeInput > 0) {
            m_aPulsantiSchede.assign(m_nSchedeInput, PulsantiScheda{});
            m_tagOK = pagina->Testo(QStringLiteral("ComandoSchedeInput"));
            for (int n = 1; n <= m_nSchedeInput; ++n) {
                QWidget *scheda = corInput(n - 1);
                if (!scheda)
                    erroriPagina << QStringLiteral("la finestra non ha la scheda corInput%1").arg(n - 1);
                impostaDidascalia(scheda, pagina->Testo(QStringLiteral("TitoloSchedaInput%1").arg(n)));
                const QString p = pagina->Testo(QStringLiteral("PulsantiSchedaInput%1").arg(n));
                m_aPulsantiSchede[size_t(n - 1)].numero = numeroIniziale(p);
                m_aPulsantiSchede[size_t(n - 1)].schedaInterna = p.endsWith(QLatin1Char('*'));
                pulsanti += m_aPulsantiSchede[size_t(n - 1)].numero;
            }
        } else {
            m_aPulsantiSchede.clear();
        }
        if (pulsanti > 0 && m_finestra) {
            m_cmdGrid = new TQInternalButton(m_finestra);
            m_cmdGrid->hide();
            connect(m_cmdGrid, &TQInternalButton::Click, this, &tqExplorerBar::cmdGrid_Click);
        }
        // Print cards (a missing frame is skipped).
        m_nSchedeStampa = quint8(qBound(0, numeroIniziale(pagina->Testo(QStringLiteral("TotaleSchedeStampa"))), 254));
        for (int n = 1; n <= m_nSchedeStampa; ++n)
            impostaDidascalia(corStampa(n - 1), pagina->Testo(QStringLiteral("TitoloSchedaStampa%1").arg(n)));
        m_idGuida = pagina->Testo(QStringLiteral("IDHelp")).toInt();
        if (m_finestra)
            m_finestra->setProperty("IDHelp", m_idGuida);
        // Macros and variables.
        const int nMacro = numeroIniziale(pagina->Testo(QStringLiteral("TotaleMacro")));
        for (int n = 1; n <= nMacro; ++n)
            m_macro << pagina->Testo(QStringLiteral("Macro%1").arg(n));
        const int nVariabili = numeroIniziale(pagina->Testo(QStringLiteral("TotaleVariabili")));
        for (int n = 1; n <= nVariabili; ++n)
            m_variabili << pagina->Testo(QStringLiteral("Variabile%1").arg(n));
        if (!m_macro.isEmpty() || !m_variabili.isEmpty())
            SostituisciMacroPagina();
        // The list query with the session values of now.
        const QString cSqlFrom = pagina->Testo(QStringLiteral("SqlFrom"));
        m_elenco->ImpostaQuery(pagina->Testo(QStringLiteral("SqlSelect")), cSqlFrom,
                               pagina->Testo(QStringLiteral("SqlWhere")));
        m_lElenco = !cSqlFrom.isEmpty();
        if (m_lElenco)
            (void)m_elenco->PreparaQuery();
    } else {
        m_nSchedeInput = 0;
    }
    if (!erroriPagina.isEmpty())
        segnalaErrorePagina(erroriPagina.join(QLatin1Char('\n')));

    // The host names its database and its descriptors, then binds them.
    QString cDatabase;
    quint8 nInput = 0;
    host().InizializzaForm(cDatabase, nInput);
    m_cDatabase = cDatabase;
    if (nInput > 0)
        m_aDati.Crea(nInput);
    host().InizializzaInput(m_aDati);
    collegaControlliAllUscita();

    // Rights of the command that opened the window. A window opened from
    // another window while user accounts are in use (more windows loaded than
    // the main window and this one) did not come through its own menu
    // command: it takes the rights of its own command key (the window's name
    // without "frm"), as the dispatcher would have given them. When those
    // cannot be told, the rights in force stay.
    tqAmbienteFrame *ambiente = tqAmbiente::Corrente();
    DirittiFrame::Ingressi ingressi;
    ingressi.dirittiInVigore = tqGestioneAccessoMenu::DirittiComando();
    ingressi.accountAttivi = ambiente->AccountAttivi();
    ingressi.finestreCaricate = RegistroFinestreCaricate::Conteggio();
    if (m_finestra && DirittiFrame::ChiedeDirittiPropri(ingressi.accountAttivi, ingressi.finestreCaricate)) {
        QString chiave = m_finestra->objectName();
        chiave.remove(QStringLiteral("frm"));
        ingressi.dirittiPropri = ambiente->DirittiChiave(chiave);
    }
    const DirittiFrame::Diritti diritti = DirittiFrame::Calcola(ingressi);
    m_lDirittoAggiungi = diritti.aggiungi;
    m_lDirittoModifica = diritti.modifica;
    m_lDirittoElimina = diritti.elimina;
    m_lDirittoAbilitato = diritti.abilitato;
    ambiente->ImpostaPannelloAccesso(diritti.testoPannello, diritti.pannelloVisibile);
    m_lPannelloAccesso = diritti.pannelloVisibile;
    if (m_finestra)
        m_finestra->setEnabled(true);

    // The restore hand-over of the minimised-windows bar, when it is this window's.
    const tqMinimize::Ripristino ripristino =
        tqMinimize::PrendiRipristino(m_finestra ? m_finestra->objectName() : QString());
    if (!m_lElenco) {
        ApriRecordCorrente(ripristino.Posizione);
    } else {
        // Search keys and header fields.
        const int nChiavi = numeroIniziale(pagina->Testo(QStringLiteral("TotaleChiaviRicerca")));
        QStringList chiavi;
        for (int n = 1; n <= nChiavi; ++n)
            chiavi << pagina->Testo(QStringLiteral("ChiaveRicerca%1").arg(n));
        m_elenco->ImpostaChiaviRicerca(chiavi);
        m_aCampiIntestazione.clear();
        const QString campi = pagina->Testo(QStringLiteral("CampiIntestazione"));
        if (!campi.isEmpty())
            m_aCampiIntestazione = campi.split(QLatin1Char(','));

        m_griglia = qobject_cast<QTableView *>(controllo(QStringLiteral("dbgElenco")));
        m_elenco->ImpostaGriglia(m_griglia);
        if (!m_cDatabase.isEmpty()) {
            m_cmdButton[0]->setEnabled(abilitato(m_cmdButton[0]) && DirittoScelta());
            m_titoloElenco = pagina->Testo(QStringLiteral("TitoloElenco"));
            if (m_griglia)
                m_griglia->setProperty("Tag", m_titoloElenco);
            m_elenco->ApriConnessione(m_cDatabase);
            ImpostaColonneElenco();
            m_elenco->CollegaGriglia();
            if (m_griglia) {
                // A double click on a row is the OK button.
                connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &indice) {
                    if (indice.isValid())
                        azioneOK();
                });
            }
            m_elenco->LeggiElenco();
        }
        bool visibile = true;
        protetto([&] { host().VisualizzaBrowse(visibile); });
        m_grigliaVisibile = visibile;
        if (m_griglia)
            m_griglia->setVisible(visibile);

        // First view: the list, or the record (or new record) asked for
        // before the start-up.
        if (m_nIDSingoloInput == 0) {
            if (ripristino.Visualizza != tqFrame::Vista::SchedaStampa)
                PassaAElenco(QString());
        } else if (m_nIDSingoloInput == tqFrame::AttendeAvvio) {
            m_nIDSingoloInput = 0;
        } else {
            const qint32 richiesto = m_nIDSingoloInput;
            ModificaScheda(richiesto, tqFrame::Chiusura::Lascia, false, 0);
            if (m_finestra && !m_finestra->isVisible() && !m_scaricata)
                m_finestra->show();
            if (richiesto == tqFrame::NuovoRecord && !DisabilitaAutoIns)
                m_nIDSingoloInput = 0;
        }

        // Lookup started by Ricerca: the search text and the search key.
        if (m_lRicerca && pagina) {
            pagina->ImpostaValore(QStringLiteral("txtRicerca"), m_cValoreRicerca);
            pagina->Clicca(QStringLiteral("opz%1").arg(m_nOrdineRicerca));
            // The user chooses in the list: it takes the focus (and the
            // details of its current row show).
            if (m_griglia && m_grigliaVisibile)
                m_griglia->setFocus(Qt::OtherFocusReason);
        }
        // Restore from the minimised-windows bar.
        const qint32 vista = ripristino.Visualizza;
        const quint8 posizione = ripristino.Posizione;
        const qint32 record = ripristino.Record;
        if (record != 0) {
            if (vista == tqFrame::Vista::Elenco && posizione != 0 && pagina)
                pagina->ImpostaSelezionato(QStringLiteral("opz%1").arg(posizione), true);
            PosizionaRecord(record);
        }
        if (vista == tqFrame::Vista::SchedaInput) {
            if (record != 0) {
                if (m_modello->IdCorrente() == record)
                    ApriRecordCorrente(posizione);
            } else {
                // A new record was being typed: as the Insert key on the list.
                tastoRilasciato(Qt::Key_Insert, Qt::NoModifier);
            }
        } else if (vista == tqFrame::Vista::SchedaStampa) {
            m_SchedaStampa = posizione;
            VisualizzaSchedaStampa(0);
        }
    }
    // The busy pointer that the window's Load showed ends here.
    fineAttesa();
}

// ---- Layout ----------------------------------------------------------------------

double tqExplorerBar::twipPerPixelX() const
{
    return Twip::PerPixelX(this);
}

double tqExplorerBar::twipPerPixelY() const
{
    return Twip::PerPixelY(this);
}

QRect tqExplorerBar::pixel(const DisposizioneFrame::Rettangolo &r) const
{
    const double tx = twipPerPixelX(), ty = twipPerPixelY();
    const int x = int(std::lround(r.left / tx)), y = int(std::lround(r.top / ty));
    return QRect(x, y, qMax(0, int(std::lround(r.right() / tx)) - x), qMax(0, int(std::lround(r.bottom() / ty)) - y));
}

void tqExplorerBar::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    DisponiControlli();
}

bool tqExplorerBar::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The frame filters the application's events: its window's own events
    // (size, closing) and the keys of every control of its window.
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return eventoTastiera(oggetto, evento);
    case QEvent::Resize:
        if (oggetto == m_finestra)
            setGeometry(m_finestra->rect());
        [[fallthrough]];
    case QEvent::Move:
        // The inner button strip stays under its grid as the card's layout
        // places the grid (after the card shows, as the window changes size).
        if (m_cmdGrid && m_cmdGrid->isVisible() && oggetto->isWidgetType() &&
            m_cmdGrid->parentWidget() == static_cast<QWidget *>(oggetto)->parentWidget() &&
            oggetto->objectName() == QStringLiteral("grdInput%1").arg(m_SchedaInput))
            PosizionaPulsantiInterni();
        break;
    case QEvent::Show:
        // Shown modally (a lookup, a modal window): the minimise image goes.
        // Shown on a screen smaller than the place it was given: it comes
        // wholly inside.
        if (oggetto == m_finestra && !evento->spontaneous()) {
            DisponiControlli();
            PosizioneFinestre::Colloca(m_finestra);
        }
        break;
    case QEvent::WindowStateChange:
        // The window system minimises the window (its title bar, a key): it
        // goes to a tile as from the minimise image, or comes back; never
        // left loaded and hidden. The window is not hidden meanwhile.
        if (oggetto == m_finestra && !m_scaricata && !m_riduzioneInCorso && m_finestra->isMinimized() &&
            !(static_cast<QWindowStateChangeEvent *>(evento)->oldState() & Qt::WindowMinimized) &&
            !principaleRidotta()) {
            QMetaObject::invokeMethod(this, &tqExplorerBar::riduzioneDalSistema, Qt::QueuedConnection);
            return true;
        }
        break;
    case QEvent::FocusIn:
        // The user is in the list, not in the search box: an order chosen
        // with a click on its option (which leaves the search box without
        // the focus, so that no blur comes) ends there, as a blur would.
        if (oggetto == m_griglia && m_campoRicercaAttivo)
            tqSistema::SenzaEccezioni([this] { fineCampoRicerca(); });
        break;
    case QEvent::FocusOut:
        // A control other than a line edit whose descriptor is checked when
        // left: the check runs once the focus has settled on the other field.
        if (const auto reason = static_cast<QFocusEvent *>(evento)->reason();
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            reason != Qt::MenuBarFocusReason && !qobject_cast<QLineEdit *>(oggetto)) {
            for (int n = 0; n < m_aDati.Conteggio(); ++n) {
                QWidget *campo = m_aDati[n].ControlloAssociato();
                if (campo != oggetto || !m_aDati[n].ControllaAllUscita())
                    continue;
                if (lasciatoPerAltroCampo(campo)) {
                    const auto dato = quint8(n);
                    QMetaObject::invokeMethod(
                        this, [this, dato] { ValidaAllUscita(dato); }, Qt::QueuedConnection);
                }
                break;
            }
        }
        break;
    case QEvent::Close:
        if (oggetto == m_finestra && !m_scaricata) {
            auto *chiusura = static_cast<QCloseEvent *>(evento);
            bool consenti = false;
            tqSistema::SenzaEccezioni([&] { consenti = richiestaChiusura(chiusura->spontaneous()); });
            if (!consenti) {
                chiusura->ignore();
                return true;
            }
            tqSistema::SenzaEccezioni([&] { scaricamentoFinestra(); });
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(oggetto, evento);
}

void tqExplorerBar::DisponiControlli()
{
    if (m_layoutInCorso || !m_finestra)
        return;
    m_layoutInCorso = true;
    if (geometry() != m_finestra->rect())
        setGeometry(m_finestra->rect());

    DisposizioneFrame::Parametri p;
    p.twipPerPixelX = twipPerPixelX();
    p.twipPerPixelY = twipPerPixelY();
    p.larghezza = width() * p.twipPerPixelX;
    p.altezza = height() * p.twipPerPixelY;
    p.mostraTitoliScheda = m_MostraTitoliScheda;
    p.altezzaLinea = 2 * p.twipPerPixelY;
    // The host window's own title-bar buttons make the frame's images needless:
    // a top-level window with a frame of its own has them.
    p.immaginiNascoste = m_finestra->isWindow() && !m_finestra->windowFlags().testFlag(Qt::FramelessWindowHint);
    // The minimise image only for the one business window over the main
    // window; a window closing to hand its menu command on is not counted.
    // A modal window or a lookup has none.
    int finestre = RegistroFinestreCaricate::Conteggio();
    if (g_comandoMenuInCorso && g_finestraComandoMenu && RegistroFinestreCaricate::Caricata(g_finestraComandoMenu))
        --finestre;
    p.riducibile = finestre == 2 && !m_lRicerca && !m_finestra->isModal();
    ImpostaComandoMenuInCorso(false);
    const auto d = DisposizioneFrame::Calcola(p);
    m_nMargineTitolo = d.nMargineTitolo;

    m_picHelp->setGeometry(pixel(d.picHelp));
    m_barHelp->setGeometry(m_picHelp->rect());
    m_imgChiudi->setVisible(d.imgChiudi.visibile);
    m_imgMinimizza->setVisible(d.imgMinimizza.visibile);
    m_imgChiudi->setGeometry(pixel(d.imgChiudi));
    m_imgMinimizza->setGeometry(pixel(d.imgMinimizza));
    m_barButton->setGeometry(pixel(d.barButton));
    m_barTitle->setGeometry(pixel(d.barTitle));
    m_etcTitolo->setGeometry(pixel(d.etcTitolo));
    m_etcTitolo->setVisible(m_MostraTitoliScheda);
    m_etcAttendere->setGeometry(pixel(d.etcAttendere));
    m_cmdButton[0]->setGeometry(pixel(d.cmdOK));
    m_cmdButton[1]->setGeometry(pixel(d.cmdChiudi));
    m_cmdButton[2]->setGeometry(pixel(d.cmdGuida));
    m_cmdRicerca->setGeometry(pixel(d.cmdRicerca));
    m_lineButton->setGeometry(pixel(d.lineButton));
    m_barButton->lower();
    m_imgChiudi->raise();
    m_imgMinimizza->raise();

    // The host's list and cards share the content area.
    const QRect contenuto = pixel(d.contenuto);
    if (QWidget *g = controllo(QStringLiteral("dbgElenco")))
        g->setGeometry(contenuto);
    // A window made wider or narrower shares its new width among the list's columns again.
    m_elenco->AdattaSeCambiata();
    for (int i = 0; QWidget *c = corInput(i); ++i)
        c->setGeometry(contenuto);
    for (int i = 0; QWidget *c = corStampa(i); ++i) {
        c->setGeometry(contenuto);
        c->setAutoFillBackground(true);
        QPalette bianco = c->palette();
        bianco.setColor(QPalette::Window, Qt::white);
        c->setPalette(bianco);
    }
    aggiornaContenuto();
    m_layoutInCorso = false;
}

void tqExplorerBar::MostraTitoliScheda(bool mostra)
{
    m_MostraTitoliScheda = mostra;
    m_etcTitolo->setVisible(mostra);
    DisponiControlli();
}

QString tqExplorerBar::Intestazione(const QString &cIntestazione)
{
    // The header shows in the title band, on one line in its middle when it
    // fits, else wrapping; "&" is shown as written.
    m_barTitle->setText(cIntestazione);
    return QString();
}

void tqExplorerBar::ImpostaColonneElenco()
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    const int n = pagina ? numeroIniziale(pagina->Testo(QStringLiteral("TotaleColumnGrid"))) : 0;
    QStringList definizioni;
    for (int i = 1; i <= n; ++i)
        definizioni << pagina->Testo(QStringLiteral("ColumnGrid%1").arg(i));
    m_elenco->ImpostaColonneElenco(definizioni);
}

// ---- Page messages and commands ----------------------------------------------

void tqExplorerBar::InviaModoPagina(const QString &cMessaggio)
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    if (!pagina)
        return;
    pagina->RiceviMessaggio(cMessaggio);
    AllineaMenuLaterale();
    // While the user chooses a search key or types a search, the focus stays in the page.
    if (m_Visualizza == tqFrame::Vista::Elenco && m_griglia && m_griglia->isVisible() &&
        !pagina->Titolo().startsWith(QLatin1String("#CMD:Ordine")) &&
        !pagina->Titolo().startsWith(QLatin1String("#CMD:Ricerca")))
        m_griglia->setFocus(Qt::OtherFocusReason);
}

void tqExplorerBar::fineCampoRicerca()
{
    ApriSezione(QStringLiteral("Dettagli"));
    m_campoRicercaAttivo = false;
    protetto([&] { host().CampoRicercaLostFocus(); });
}

void tqExplorerBar::SostituisciMacroPagina()
{
    if (!m_barHelp->Pagina())
        return;
    // Nothing goes to the page while the user works in its search box. An
    // order chosen with a click on its option leaves the focus elsewhere: no
    // blur of the search box will come to end the hold, and none is needed.
    if (m_campoRicercaAttivo) {
        const QWidget *ricerca = m_barHelp->Controllo(QStringLiteral("txtRicerca"));
        if (ricerca && ricerca->hasFocus())
            return;
    }
    if (m_macro.isEmpty() && m_variabili.isEmpty())
        return;
    try {
        const auto messaggi = MacroPagina::Messaggi(m_macro, m_variabili, {m_Visualizza, m_SchedaInput, m_SchedaStampa},
                                                    MacroPagina::LettoreValoriSessione());
        for (const QString &m : messaggi)
            InviaModoPagina(m);
    } catch (const Errore &e) {
        // A page naming a session value that does not exist: told once.
        if (!m_erroreMacroSegnalato) {
            m_erroreMacroSegnalato = true;
            segnalaErrorePagina(e.Descrizione());
        }
    }
}

void tqExplorerBar::RisolviMacro()
{
    SostituisciMacroPagina();
}

void tqExplorerBar::titoloPaginaCambiato(const QString &titolo)
{
    if (titolo.isEmpty() || titolo == m_cUltimoTitoloPagina)
        return;
    // A search is never remembered, so that every keystroke searches.
    if (titolo != QLatin1String("#CMD:Ricerca"))
        m_cUltimoTitoloPagina = titolo;
    try {
        EseguiComandoPagina();
    } catch (const Errore &e) {
        m_cUltimoTitoloPagina.clear();
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical);
    } catch (const std::exception &e) {
        m_cUltimoTitoloPagina.clear();
        tqSistema::Messaggio(QString::fromUtf8(e.what()), tqSistema::vbCritical);
    }
}

void tqExplorerBar::EseguiComandoPagina()
{
    AllineaMenuLaterale();
    PaginaMenu *pagina = m_barHelp->Pagina();
    if (!Inizializzato() || !pagina) {
        m_cUltimoTitoloPagina.clear();
        return;
    }
    const QString titolo = pagina->Titolo();
    // A print card shown is left first (back to what lies under it).
    if (m_Visualizza == tqFrame::Vista::SchedaStampa)
        VisualizzaSchedaStampa(2);
    const qsizetype cancelletto = titolo.indexOf(QLatin1Char('#'));
    if (cancelletto >= 0) {
        const QString genere = titolo.mid(cancelletto + 1, 4).toUpper();
        QString cComando = titolo.mid(cancelletto + 5);
        qint32 nTipo = tqFrame::Comando::Menu;
        if (genere == QLatin1String("CMD:"))
            nTipo = tqFrame::Comando::Form;
        else if (genere == QLatin1String("HLP:"))
            nTipo = tqFrame::Comando::Guida;
        else if (genere == QLatin1String("WEB:"))
            nTipo = tqFrame::Comando::Web;
        else if (genere == QLatin1String("DOC:"))
            nTipo = tqFrame::Comando::Documento;
        quint8 nScheda = 0;
        if (nTipo == tqFrame::Comando::Form && !cComando.isEmpty() && cComando.back().isDigit() &&
            cComando.back().unicode() < 128) {
            nScheda = quint8(cComando.back().unicode() - '0');
            cComando.chop(1);
        }
        bool annulla = false;
        protetto(annulla, [&] { host().MenuComando(nTipo, cComando, nScheda, annulla); });
        if (annulla) {
            m_cUltimoTitoloPagina.clear();
            return;
        }
        QPointer<tqExplorerBar> vivo(this);
        switch (nTipo) {
        case tqFrame::Comando::Menu:
            // The menu command waits for the window to unload; an open card
            // is left first, asking, and a card that must stay drops it.
            m_cEsegueMenu = cComando;
            if (m_Visualizza == tqFrame::Vista::SchedaInput && !ChiudiScheda(tqFrame::Chiusura::Chiedi, false, false))
                m_cEsegueMenu.clear();
            if (!m_cEsegueMenu.isEmpty())
                scaricaFinestra();
            break;
        case tqFrame::Comando::Guida:
            tqAmbiente::Corrente()->MostraGuida(cComando);
            break;
        case tqFrame::Comando::Web:
            (void)tqAmbiente::ApriIndirizzo(cComando);
            break;
        case tqFrame::Comando::Form:
        case tqFrame::Comando::Documento:
            if (!eseguiParola(cComando, nScheda)) {
                if (vivo)
                    m_cUltimoTitoloPagina.clear();
                return;
            }
            break;
        default:
            break;
        }
        if (!vivo)
            return;
        SostituisciMacroPagina();
    }
    m_cUltimoTitoloPagina.clear();
}

bool tqExplorerBar::eseguiParola(const QString &cComando, quint8 nScheda)
{
    if (cComando == QLatin1String("Aggiungi")) {
        NuovaScheda();
    } else if (cComando == QLatin1String("Seleziona")) {
        azioneOK();
    } else if (cComando == QLatin1String("Precedente")) {
        RecordPrecedente();
    } else if (cComando == QLatin1String("Successivo")) {
        RecordSuccessivo();
    } else if (cComando == QLatin1String("Stampa")) {
        // An input card is saved first, without a question (unchanged data
        // are only left); when it must stay the command ends here.
        if (m_Visualizza == tqFrame::Vista::SchedaInput && !ChiudiScheda(tqFrame::Chiusura::Salva, true, false))
            return false;
        m_SchedaStampa = quint8(nScheda - 1);
        VisualizzaSchedaStampa(0);
    } else if (cComando == QLatin1String("Elimina")) {
        EliminaRecord();
    } else if (cComando == QLatin1String("Modifica")) {
        ApriRecordCorrente(0);
    } else if (cComando == QLatin1String("Scheda")) {
        VisualizzaSchedaInput(quint8(nScheda - 1), QString());
    } else if (cComando == QLatin1String("Ordine")) {
        m_campoRicercaAttivo = true;
        ChiudiSezione(QStringLiteral("Dettagli"));
        protetto([&] { host().CampoRicercaFocus(); });
        OrdinaElenco(nScheda);
    } else if (cComando == QLatin1String("Ricerca")) {
        CercaElenco(false);
    } else if (cComando == QLatin1String("Filtro")) {
        CercaElenco(true);
    } else if (cComando == QLatin1String("RicercaFocus")) {
        ChiudiSezione(QStringLiteral("Dettagli"));
        m_campoRicercaAttivo = true;
        if (VistaElenco *rs = m_modello->Dati(); rs && rs->RecordCount() > 0) {
            rs->MoveFirst();
            sincronizzaGriglia();
        }
        protetto([&] { host().CampoRicercaFocus(); });
    } else if (cComando == QLatin1String("RicercaBlur")) {
        fineCampoRicerca();
    } else if (cComando == QLatin1String("AggiungiScheda") || cComando == QLatin1String("ModificaScheda")) {
        bool annulla = false;
        const qint32 operazione = cComando == QLatin1String("AggiungiScheda") ? tqFrame::SchedaInterna::Aggiungi
                                                                              : tqFrame::SchedaInterna::Modifica;
        protetto(annulla, [&] { host().SchedaInternaVisualizza(m_aDati, m_SchedaInput, operazione, annulla); });
        ApriChiudiSchedaInterna(operazione);
    } else if (cComando == QLatin1String("EliminaScheda")) {
        bool annulla = false;
        protetto(annulla, [&] { host().SchedaInternaElimina(m_aDati, m_SchedaInput, annulla); });
        if (!annulla && m_nSchedaInterna != 0)
            ApriChiudiSchedaInterna(3);
    }
    return true;
}

void tqExplorerBar::ApriSezione(const QString &cSezione)
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    if (pagina && pagina->Esiste(QStringLiteral("grp") + cSezione) &&
        pagina->Display(QStringLiteral("grp") + cSezione) == QLatin1String("none"))
        pagina->Clicca(QStringLiteral("title") + cSezione);
}

void tqExplorerBar::ChiudiSezione(const QString &cSezione)
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    if (pagina && pagina->Esiste(QStringLiteral("grp") + cSezione) &&
        pagina->Display(QStringLiteral("grp") + cSezione) != QLatin1String("none"))
        pagina->Clicca(QStringLiteral("title") + cSezione);
}

void tqExplorerBar::NascondiSchedaInput(quint8 nScheda)
{
    if (QWidget *scheda = corInput(nScheda - 1))
        scheda->setEnabled(false);
    if (PaginaMenu *pagina = m_barHelp->Pagina()) {
        pagina->ImpostaNascostoForzato(QStringLiteral("itmONScheda%1").arg(nScheda), true);
        pagina->ImpostaNascostoForzato(QStringLiteral("itmScheda%1").arg(nScheda), true);
    }
}

void tqExplorerBar::MostraSchedaInput(quint8 nScheda)
{
    if (QWidget *scheda = corInput(nScheda - 1))
        scheda->setEnabled(true);
    if (PaginaMenu *pagina = m_barHelp->Pagina()) {
        // The card's own mark (itmONScheda) stays with the page's mode words,
        // and so does a link that has them: hiding never touched its display,
        // so it shows again only where the view in place shows the cards' links.
        const QString link = QStringLiteral("itmScheda%1").arg(nScheda);
        pagina->ImpostaNascostoForzato(QStringLiteral("itmONScheda%1").arg(nScheda), false);
        pagina->ImpostaNascostoForzato(link, false);
        const int i = pagina->Trova(link);
        if (i >= 0 && !pagina->elemento(i).attributi.contains(QStringLiteral("data-modi")))
            pagina->ImpostaDisplay(link, QStringLiteral("block"));
    }
}

// ---- List ----------------------------------------------------------------------

QString tqExplorerBar::ComponiSqlElenco() const
{
    return m_elenco->ComponiSqlElenco();
}

QVariantList tqExplorerBar::ParametriElenco() const
{
    return m_elenco->ParametriElenco();
}

const QueryElenco::Query &tqExplorerBar::QueryInVigore() const
{
    return m_elenco->QueryInVigore();
}

const QString &tqExplorerBar::ChiaveOrdine() const
{
    return m_elenco->ChiaveOrdine();
}

void tqExplorerBar::sincronizzaGriglia()
{
    m_elenco->SincronizzaGriglia();
}

void tqExplorerBar::OrdinaElenco(int n)
{
    m_elenco->OrdinaElenco(n);
}

void tqExplorerBar::CercaElenco(bool filtra)
{
    m_elenco->CercaElenco(filtra);
}

void tqExplorerBar::RileggeDatabase()
{
    if (PaginaMenu *pagina = m_barHelp->Pagina())
        m_elenco->ImpostaQuery(pagina->Testo(QStringLiteral("SqlSelect")), pagina->Testo(QStringLiteral("SqlFrom")),
                               pagina->Testo(QStringLiteral("SqlWhere")));
    m_elenco->RileggeDatabase();
}

bool tqExplorerBar::PosizionaRecord(qint32 nIDRecord)
{
    return m_elenco->PosizionaRecord(nIDRecord);
}

qint32 tqExplorerBar::IDRecord() const
{
    if (m_SchedaInput != 255)
        return m_IDRecord;
    if (m_lElenco)
        return m_elenco->IDRecord();
    return 0;
}

// ---- Cards ---------------------------------------------------------------------

void tqExplorerBar::aggiornaContenuto()
{
    // What the view shows is visible; the rest of the content area is hidden,
    // so that no hidden control takes the focus.
    for (int i = 0; QWidget *c = corInput(i); ++i)
        c->setVisible(m_Visualizza == tqFrame::Vista::SchedaInput && i == m_SchedaInput);
    for (int i = 0; QWidget *c = corStampa(i); ++i)
        c->setVisible(m_Visualizza == tqFrame::Vista::SchedaStampa && i == m_SchedaStampa);
    if (QWidget *g = controllo(QStringLiteral("dbgElenco"))) {
        const bool mostra = m_lElenco && m_grigliaVisibile &&
                            (m_Visualizza == tqFrame::Vista::Elenco || m_Visualizza == tqFrame::Vista::Nessuna);
        // A list hidden while it has the focus would pass it on as Tab does,
        // moving its current cell, and so its current row, on: the focus
        // leaves it first (the card then gives the focus to its own control).
        if (QWidget *fuoco = QApplication::focusWidget();
            !mostra && !g->isHidden() && fuoco && (fuoco == g || g->isAncestorOf(fuoco)))
            fuoco->clearFocus();
        g->setVisible(mostra);
    }
}

void tqExplorerBar::PassaAElenco(const QString &cTitolo)
{
    if (m_lElenco) {
        if (m_Visualizza == tqFrame::Vista::SchedaStampa)
            VisualizzaSchedaStampa(1);
        m_SchedaInput = tqFrame::NessunaScheda;
        if (m_griglia)
            m_griglia->raise();
        impostaPulsantiOKElenco();
        m_Visualizza = tqFrame::Vista::Elenco;
        aggiornaContenuto();
        InviaModoPagina(QStringLiteral("EditModeOFF"));
        Intestazione(QString());
        protetto([&] { host().SchedaVisualizza(m_aDati, tqFrame::Vista::Elenco, m_SchedaInput); });
        const QString titolo = cTitolo.isEmpty() ? TitoloElencoMostrato() : cTitolo;
        m_etcTitolo->setText(m_MostraTitoliScheda ? titolo : QString());
    }
    ImpostaTabStopScheda();
    SostituisciMacroPagina();
}

QString tqExplorerBar::TitoloElencoMostrato() const
{
    // The page's title; when the page gives none, the one the window keeps on its list.
    if (!m_titoloElenco.isEmpty() || !m_griglia)
        return m_titoloElenco;
    return m_griglia->property("Tag").toString();
}

void tqExplorerBar::impostaPulsantiOKElenco()
{
    m_cmdButton[0]->setText(m_lRicerca ? QStringLiteral("&Seleziona") : m_tagOK);
    m_cmdButton[0]->setVisible(m_nSchedeInput == 0 || m_lRicerca);
    m_cmdButton[1]->setText(QStringLiteral("&Chiudi"));
}

void tqExplorerBar::VisualizzaSchedaInput(quint8 nScheda, const QString &cTitolo)
{
    if (m_Visualizza == tqFrame::Vista::SchedaStampa)
        VisualizzaSchedaStampa(1);
    if (nScheda == tqFrame::NessunaScheda)
        nScheda = 0;
    else if (nScheda > 9)
        nScheda = quint8(schedaDaIndice(nScheda));
    QWidget *scheda = corInput(nScheda);
    const QString titolo = cTitolo.isEmpty() ? didascalia(scheda) : cTitolo;
    if (nScheda != m_SchedaInput) {
        if (scheda) {
            scheda->setAutoFillBackground(true);
            QPalette bianco = scheda->palette();
            bianco.setColor(QPalette::Window, Qt::white);
            scheda->setPalette(bianco);
        }
        if (QWidget *interna = corScheda(nScheda))
            interna->hide();
        m_SchedaInput = nScheda;
    }
    m_etcTitolo->setText(titolo);
    m_Visualizza = tqFrame::Vista::SchedaInput;
    aggiornaContenuto();
    if (scheda)
        scheda->raise();
    m_cmdButton[0]->setText(m_tagOK);
    m_cmdButton[0]->setVisible(true);
    m_cmdButton[1]->setText(QStringLiteral("&Annulla"));
    PosizionaPulsantiInterni();
    InviaModoPagina(QStringLiteral("EditMode%1").arg(int(m_SchedaInput) + 1));
    ImpostaTabStopScheda();
    SostituisciMacroPagina();
    protetto([&] { host().SchedaVisualizza(m_aDati, tqFrame::Vista::SchedaInput, m_SchedaInput); });
}

void tqExplorerBar::AzzeraScheda(QString &cIntestazione)
{
    bloccaCodiciEsistenti(false);
    for (int k = 0; k < m_aDati.Conteggio(); ++k) {
        cDato &d = m_aDati[k];
        // A control refuses what it cannot show (a check box ""): that step is skipped.
        (void)d.Valore(false);
        (void)d.Valore(QString());
        const QVariantList direttiva = d.Direttiva();
        if (!direttiva.isEmpty() && abilitato(d.ControlloAssociato())) {
            try {
                EseguiDirettiva(direttiva, k);
            } catch (const Errore &) {
            }
        }
    }
    protetto([&] { host().SchedaAzzera(m_aDati, cIntestazione); });
    for (int k = 0; k < m_aDati.Conteggio(); ++k)
        m_aDati[k].Modificato(false);
}

quint8 tqExplorerBar::CaricaScheda(quint8 nScheda)
{
    m_cmdButton[1]->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString intestazione = m_lElenco ? m_modello->Intestazione(m_aCampiIntestazione) : QString();
    if (m_lElenco)
        if (const auto id = m_modello->IdCorrente())
            m_IDRecord = *id;
    quint8 n = quint8(nScheda + 1);
    try {
        protetto([&] { host().SchedaCarica(m_aDati, m_IDRecord, intestazione, n); });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        m_cmdButton[1]->setEnabled(true);
        throw;
    }
    m_cFaseScheda = QStringLiteral("MODIFICA");
    m_cmdButton[0]->setEnabled(abilitato(m_cmdButton[0]) && m_lDirittoModifica);
    m_lDirittoSchedaInterna = m_lDirittoModifica;
    if (n != 0)
        --n;
    Intestazione(intestazione);
    if (m_IDRecord != 0)
        bloccaCodiciEsistenti(true);
    for (int k = 0; k < m_aDati.Conteggio(); ++k) {
        cDato &d = m_aDati[k];
        QWidget *c = d.ControlloAssociato();
        QWidget *contenitore = c ? c->parentWidget() : nullptr;
        if (nomeScheda(contenitore, QStringLiteral("corInput"), nullptr)) {
            const QVariantList direttiva = d.Direttiva();
            if (abilitato(c) && !direttiva.isEmpty()) {
                try {
                    EseguiDirettiva(direttiva, k);
                } catch (const Errore &) {
                }
            }
        } else if (nomeScheda(contenitore, QStringLiteral("corScheda"), nullptr)) {
            (void)d.Valore(false);
            (void)d.Valore(QString());
        }
        d.Modificato(false);
    }
    QApplication::restoreOverrideCursor();
    m_cmdButton[1]->setEnabled(true);
    return n;
}

void tqExplorerBar::apriRecordCorrente(quint8 nScheda, bool selezioneValidata)
{
    if (m_lElenco) {
        VistaElenco *rs = m_modello->Dati();
        if (!rs || rs->RecordCount() == 0) {
            // An empty list: a new record, when the page offers adding.
            if (paginaHa(QStringLiteral("mnuAggiungi")))
                NuovaScheda();
            return;
        }
        if (rs->Posizione() < 0 || rs->Posizione() >= rs->RecordCount())
            return;
        if (!selezioneValidata && !ValidaSelezione(tqFrame::Selezione::Apri))
            return;
    } else {
        QString vuota;
        AzzeraScheda(vuota);
    }
    m_lNuovoInserimento = false;
    const quint8 scheda = CaricaScheda(nScheda);
    VisualizzaSchedaInput(scheda, QString());
    if (m_lElenco && abilitato(m_cmdButton[1]) && m_finestra && m_finestra->isVisible())
        m_cmdButton[1]->setFocus(Qt::OtherFocusReason);
}

bool tqExplorerBar::ValidaSelezione(qint32 Operazione)
{
    bool annulla = false;
    protetto(annulla, [&] { host().SelezioneValidate(m_modello->IdCorrente().value_or(0), annulla, Operazione); });
    if (annulla)
        InviaModoPagina(QStringLiteral("EditModeOFF"));
    return !annulla;
}

void tqExplorerBar::ImpostaTabStopScheda()
{
    if (!m_finestra)
        return;
    if (m_Visualizza == tqFrame::Vista::Elenco) {
        if (m_griglia && m_griglia->isVisibleTo(m_finestra))
            m_griglia->setFocus(Qt::OtherFocusReason);
        return;
    }
    QString base;
    int scheda = -1;
    bool interna = false;
    if (m_Visualizza == tqFrame::Vista::SchedaInput) {
        interna = m_nSchedaInterna != 0;
        base = interna ? QStringLiteral("corScheda") : QStringLiteral("corInput");
        scheda = m_SchedaInput;
    } else if (m_Visualizza == tqFrame::Vista::SchedaStampa) {
        base = QStringLiteral("corStampa");
        scheda = m_SchedaStampa;
    } else {
        return;
    }
    QWidget *scelto = nullptr;
    const auto controlli = m_finestra->findChildren<QWidget *>();
    for (QWidget *w : controlli) {
        if (w == m_cmdGrid || isAncestorOf(w) || w->focusPolicy() == Qt::NoFocus)
            continue;
        int indice = -1;
        if (!nomeScheda(w->parentWidget(), base, &indice))
            continue;
        const bool dellaScheda = indice == scheda || (!interna && m_Visualizza == tqFrame::Vista::SchedaInput &&
                                                      indice >= 10 * (scheda + 1) && indice <= 10 * (scheda + 1) + 9);
        if (!dellaScheda || !w->isEnabled() || !w->isVisibleTo(m_finestra))
            continue;
        if (!scelto || w->property("Tag").toString() == QLatin1String("*"))
            scelto = w;
    }
    if (scelto) {
        const FuocoDalFrame fuoco(m_fuocoDalFrame);
        scelto->setFocus(Qt::OtherFocusReason);
    }
}

void tqExplorerBar::PosizionaPulsantiInterni()
{
    if (!m_cmdGrid)
        return;
    const int c = m_SchedaInput < m_aPulsantiSchede.size() ? m_aPulsantiSchede[m_SchedaInput].numero : 0;
    if (c != 0) {
        QWidget *scheda = corInput(m_SchedaInput);
        if (scheda && m_cmdGrid->parentWidget() != scheda)
            m_cmdGrid->setParent(scheda);
        m_cmdGrid->tqAggiungiVisible(c > 1);
        m_cmdGrid->tqEliminaVisible(c > 1);
        m_cmdGrid->tqModificaVisible(c != 2);
        if (QWidget *griglia = controllo(QStringLiteral("grdInput%1").arg(m_SchedaInput)); griglia && scheda) {
            const QPoint origine = griglia->mapTo(scheda, QPoint(0, 0));
            const int distanza = int(std::lround(100 / twipPerPixelY()));
            m_cmdGrid->move(origine.x() + griglia->width() - m_cmdGrid->width(),
                            origine.y() + griglia->height() + distanza);
        }
        for (int i = 0; i < 3; ++i)
            m_cmdGrid->Pulsante(i)->setFocusPolicy(Qt::NoFocus);
        m_cmdGrid->show();
        m_cmdGrid->raise();
    } else {
        m_cmdGrid->hide();
    }
    m_cmdGrid->tqAggiungiEnabled(m_lDirittoSchedaInterna);
    m_cmdGrid->tqModificaEnabled(m_lDirittoSchedaInterna);
    m_cmdGrid->tqEliminaEnabled(m_lDirittoSchedaInterna);
}

void tqExplorerBar::tabSchedaInterna(bool escludi)
{
    static const char *const Politica = "tqPoliticaFuocoTab";
    if (!escludi) {
        if (!m_finestra)
            return;
        const auto controlli = m_finestra->findChildren<QWidget *>();
        for (QWidget *w : controlli) {
            const QVariant politica = w->property(Politica);
            if (politica.isValid()) {
                w->setFocusPolicy(Qt::FocusPolicy(politica.toInt()));
                w->setProperty(Politica, QVariant());
            }
        }
        return;
    }
    // The input card with its sub-frames (those placed outside it as well).
    QList<QWidget *> schede;
    if (QWidget *scheda = corInput(m_SchedaInput))
        schede << scheda;
    for (int k = 0; k < 10; ++k)
        if (QWidget *sotto = corInput(10 * (m_SchedaInput + 1) + k);
            sotto &&
            !std::any_of(schede.cbegin(), schede.cend(), [sotto](QWidget *s) { return s->isAncestorOf(sotto); }))
            schede << sotto;
    QWidget *interna = corScheda(m_SchedaInput);
    for (QWidget *scheda : std::as_const(schede)) {
        const auto controlli = scheda->findChildren<QWidget *>();
        for (QWidget *w : controlli) {
            if (interna && (w == interna || interna->isAncestorOf(w)))
                continue;
            if (w->property(Politica).isValid() || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            w->setProperty(Politica, int(w->focusPolicy()));
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
        }
    }
}

void tqExplorerBar::ApriChiudiSchedaInterna(qint32 nOperazione)
{
    QWidget *interna = corScheda(m_SchedaInput);
    if (nOperazione == tqFrame::SchedaInterna::Aggiungi || nOperazione == tqFrame::SchedaInterna::Modifica) {
        tabSchedaInterna(true);
        m_nSchedaInterna = tqFrame::SchedaInterna::Aperta;
        m_picHelp->setEnabled(false);
        if (m_cmdGrid)
            m_cmdGrid->Enabled(false);
        m_imgChiudi->setEnabled(false);
        m_imgMinimizza->setEnabled(false);
        if (interna) {
            interna->show();
            interna->raise();
            interna->setCursor(Qt::ArrowCursor);
        }
        if (m_finestra)
            m_finestra->setCursor(Qt::ForbiddenCursor);
    } else if (nOperazione == 0 || nOperazione == 3) {
        tabSchedaInterna(false);
        m_nSchedaInterna = 0;
        m_picHelp->setEnabled(true);
        if (m_cmdGrid)
            m_cmdGrid->Enabled(true);
        m_imgChiudi->setEnabled(true);
        m_imgMinimizza->setEnabled(true);
        if (interna)
            interna->hide();
        if (m_finestra)
            m_finestra->unsetCursor();
    }
    ImpostaTabStopScheda();
    if (nOperazione == tqFrame::SchedaInterna::Modifica && m_cmdButton[1]->isEnabled() && m_cmdButton[1]->isVisible())
        m_cmdButton[1]->setFocus(Qt::OtherFocusReason);
}

void tqExplorerBar::cmdGrid_Click(qint32 nButton)
{
    if (nButton < 0 || nButton > 2)
        return;
    tqSistema::SenzaEccezioni([&] {
        const bool conInterna =
            m_SchedaInput < m_aPulsantiSchede.size() && m_aPulsantiSchede[m_SchedaInput].schedaInterna;
        if (conInterna) {
            bool annulla = false;
            if (nButton == 2) {
                protetto(annulla, [&] { host().SchedaInternaElimina(m_aDati, m_SchedaInput, annulla); });
                if (!annulla && m_nSchedaInterna != 0)
                    ApriChiudiSchedaInterna(3);
                return;
            }
            const qint32 operazione =
                nButton == 0 ? tqFrame::SchedaInterna::Aggiungi : tqFrame::SchedaInterna::Modifica;
            protetto(annulla, [&] { host().SchedaInternaVisualizza(m_aDati, m_SchedaInput, operazione, annulla); });
            ApriChiudiSchedaInterna(operazione);
            if (operazione == tqFrame::SchedaInterna::Aggiungi && annulla) {
                // As Chiudi on the open inner card: the host hears it, the card closes.
                protetto([&] { host().SchedaInternaAnnulla(m_aDati, m_SchedaInput, false); });
                ApriChiudiSchedaInterna(0);
            }
            return;
        }
        // No inner card: the card's line grid does what its keys do.
        QWidget *griglia = controllo(QStringLiteral("grdInput%1").arg(m_SchedaInput));
        if (!griglia)
            return;
        griglia->setFocus(Qt::OtherFocusReason);
        const int tasto = nButton == 0 ? Qt::Key_Insert : nButton == 1 ? Qt::Key_Return : Qt::Key_Delete;
        QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::NoModifier);
        QKeyEvent rilasciato(QEvent::KeyRelease, tasto, Qt::NoModifier);
        QCoreApplication::sendEvent(griglia, &premuto);
        QCoreApplication::sendEvent(griglia, &rilasciato);
    });
}

qint32 tqExplorerBar::EseguiDirettiva(const QVariantList &direttiva, int k)
{
    // The directive runner decodes or checks the field's value against its
    // table; "CodiceEsistente" answered Yes opens that record instead of the
    // card being typed. While that record loads, the code is not checked
    // again: a load started from the directive never starts another.
    if (m_aperturaDaCodiceEsistente && eCodiceEsistente(direttiva))
        return DirettiveCampo::Passa;
    DirettiveCampo::ContestoFrame contesto;
    contesto.titolo = m_finestra ? m_finestra->windowTitle() : QString();
    QPointer<tqExplorerBar> vivo(this);
    contesto.apriRecord = [vivo](qint32 id) {
        if (!vivo || vivo->m_aperturaDaCodiceEsistente)
            return;
        // A record that another PC stored after the list was read is not in
        // it yet: the list is read again. One that the list does not show
        // (its filter) cannot be opened here: the card stays as typed.
        if (vivo->m_lElenco && vivo->m_modello && vivo->m_modello->RigaDaId(id) < 0) {
            vivo->requeryInVigore();
            if (!vivo || !vivo->m_modello || vivo->m_modello->RigaDaId(id) < 0)
                return;
        }
        vivo->m_aperturaDaCodiceEsistente = true;
        try {
            vivo->ModificaScheda(id, 1, false, 0);
        } catch (...) {
            if (vivo)
                vivo->m_aperturaDaCodiceEsistente = false;
            throw;
        }
        if (vivo)
            vivo->m_aperturaDaCodiceEsistente = false;
    };
    return DirettiveCampo::EseguiDirettiva(direttiva, m_aDati[k], contesto);
}

bool tqExplorerBar::eCodiceEsistente(const QVariantList &direttiva)
{
    return DirettiveCampo::Leggi(direttiva).tipo == DirettiveCampo::Direttiva::Tipo::CodiceEsistente;
}

void tqExplorerBar::bloccaCodiciEsistenti(bool blocca)
{
    // The code of a loaded record is not typed again: a field checked with
    // "CodiceEsistente" is disabled by the frame while a record is loaded and
    // enabled again for a new record (a field its window disabled stays so).
    if (!blocca) {
        for (const QPointer<QWidget> &c : std::as_const(m_codiciBloccati))
            if (c)
                c->setEnabled(true);
        m_codiciBloccati.clear();
        return;
    }
    for (int k = 0; k < m_aDati.Conteggio(); ++k) {
        QWidget *c = m_aDati[k].ControlloAssociato();
        if (c && abilitato(c) && eCodiceEsistente(m_aDati[k].Direttiva())) {
            c->setEnabled(false);
            m_codiciBloccati << c;
        }
    }
}

// ---- Card life cycle --------------------------------------------------------------

bool tqExplorerBar::paginaHa(const QString &id) const
{
    const PaginaMenu *pagina = m_barHelp->Pagina();
    return pagina && pagina->Esiste(id);
}

void tqExplorerBar::requeryInVigore()
{
    // The query in force runs again: a filter of the page stays.
    m_elenco->RequeryInVigore();
}

bool tqExplorerBar::posizionaSuId(qint32 id)
{
    return PosizionaRecord(id);
}

void tqExplorerBar::Visualizza(qint32 valore)
{
    if (valore == m_Visualizza)
        return;
    m_Visualizza = valore;
    switch (valore) {
    case tqFrame::Vista::SchedaInput:
        VisualizzaSchedaInput(m_SchedaInput == tqFrame::NessunaScheda ? 0 : m_SchedaInput, QString());
        break;
    case tqFrame::Vista::Elenco:
        PassaAElenco(QString());
        break;
    case tqFrame::Vista::SchedaStampa:
        VisualizzaSchedaStampa(0);
        break;
    default:
        aggiornaContenuto();
        break;
    }
}

void tqExplorerBar::SchedaInput(quint8 nScheda)
{
    if (m_nSchedeInput == 0 || m_nSchedeInput == 255 || m_Visualizza != tqFrame::Vista::SchedaInput ||
        nScheda >= m_nSchedeInput)
        return;
    VisualizzaSchedaInput(nScheda, QString());
}

void tqExplorerBar::SchedaStampa(quint8 nScheda)
{
    if (m_Visualizza != tqFrame::Vista::SchedaStampa || nScheda >= m_nSchedeStampa)
        return;
    m_SchedaStampa = nScheda;
    VisualizzaSchedaStampa(0);
}

bool tqExplorerBar::Enabled() const
{
    return abilitatoProprio(m_picHelp);
}

void tqExplorerBar::impostaImmagini(bool abilitate)
{
    // The images show their enabled or disabled look.
    m_imgChiudi->setEnabled(abilitate);
    m_imgMinimizza->setEnabled(abilitate);
}

void tqExplorerBar::Enabled(bool abilitato)
{
    m_picHelp->setEnabled(abilitato);
    m_cmdButton[0]->setEnabled(abilitato);
    m_cmdButton[1]->setEnabled(abilitato);
    impostaImmagini(abilitato);
    if (m_finestra) {
        if (abilitato)
            m_finestra->unsetCursor();
        else
            m_finestra->setCursor(Qt::ForbiddenCursor);
    }
}

void tqExplorerBar::VisualizzaSchedaStampa(qint32 nModo)
{
    if (m_nSchedeStampa == 0)
        return;
    if (m_SchedaStampa == tqFrame::NessunaScheda)
        m_SchedaStampa = 0;
    QWidget *scheda = corStampa(m_SchedaStampa);
    if (!scheda && nModo == 0) {
        // A print card the window lacks prints at once.
        EseguiStampa();
        if (m_finestra)
            m_finestra->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (nModo == 1) {
        m_SchedaStampa = tqFrame::NessunaScheda;
    } else if (nModo == 2) {
        // Back to what lies under the print card, with no event and no mode word.
        m_SchedaStampa = tqFrame::NessunaScheda;
        if (m_SchedaInput == tqFrame::NessunaScheda) {
            m_etcTitolo->setText(m_MostraTitoliScheda ? TitoloElencoMostrato() : QString());
            impostaPulsantiOKElenco();
            m_Visualizza = tqFrame::Vista::Elenco;
        } else {
            m_etcTitolo->setText(didascalia(corInput(m_SchedaInput)));
            m_cmdButton[0]->setText(m_tagOK);
            m_cmdButton[0]->setVisible(true);
            m_cmdButton[1]->setText(QStringLiteral("&Annulla"));
            m_Visualizza = tqFrame::Vista::SchedaInput;
        }
    } else if (nModo == 0) {
        m_cmdButton[0]->setText(QStringLiteral("&Stampa"));
        m_cmdButton[0]->setVisible(true);
        m_cmdButton[1]->setText(QStringLiteral("&Annulla"));
        m_Visualizza = tqFrame::Vista::SchedaStampa;
        aggiornaContenuto();
        if (scheda)
            scheda->raise();
        protetto([&] { host().SchedaVisualizza(m_aDati, tqFrame::Vista::SchedaStampa, m_SchedaStampa); });
        m_etcTitolo->setText(didascalia(scheda));
    }
    aggiornaContenuto();
    ImpostaTabStopScheda();
    SostituisciMacroPagina();
}

bool tqExplorerBar::ChiudiScheda(qint32 nChiusura, bool lSoloSeModificata, bool lNonInizializzare)
{
    if (nChiusura == tqFrame::Chiusura::Lascia)
        return true;
    bool lModificata = false;
    for (int k = 0; k < m_aDati.Conteggio() && !lModificata; ++k)
        lModificata = m_aDati[k].Modificato();
    protetto([&] { host().SchedaModificata(m_aDati, lModificata); });

    bool salva = (nChiusura == tqFrame::Chiusura::Salva && !lSoloSeModificata) || lModificata;
    if (salva) {
        const bool consentito = (m_cFaseScheda == QLatin1String("AGGIUNGI") && m_lDirittoAggiungi) ||
                                (m_cFaseScheda == QLatin1String("MODIFICA") && m_lDirittoModifica);
        quint8 risposta = tqSistema::vbYes;
        if (!consentito) {
            // Nothing to save: the card is left after the rights message.
            // Changes that may not be saved are not dropped without a word:
            // the message comes and the card stays, unless the user, asked
            // whether to save, answers No.
            if (!lModificata) {
                nonAbilitato();
                return true;
            }
            if (nChiusura == tqFrame::Chiusura::Chiedi)
                risposta = tqSistema::Messaggio(DomandaSalvataggio, tqSistema::vbYesNoCancel + tqSistema::vbQuestion);
            if (risposta == tqSistema::vbCancel)
                return false;
            if (risposta != tqSistema::vbNo) {
                nonAbilitato();
                return false;
            }
            salva = false;
        } else if (nChiusura == tqFrame::Chiusura::Chiedi) {
            risposta = tqSistema::Messaggio(DomandaSalvataggio, tqSistema::vbYesNoCancel + tqSistema::vbQuestion);
            if (risposta == tqSistema::vbCancel)
                return false;
            salva = risposta != tqSistema::vbNo;
        }
    }
    if (salva) {
        if (rifiutoAppenaDetto())
            return false;
        bool cancel = false;
        DatiValidate(cancel, tqFrame::TuttaLaScheda, false);
        if (cancel)
            return false;
        const qint32 idPrima = m_IDRecord;
        bool annulla = false;
        std::optional<Errore> codiceDuplicato;
        {
            CursoreOccupato occupato;
            protetto(annulla, [&] {
                try {
                    host().SchedaConferma(m_aDati, m_IDRecord, annulla);
                } catch (const Errore &e) {
                    if (e.Numero() != CodiciErrore::CodiceDuplicato)
                        throw;
                    codiceDuplicato = e;
                    annulla = true;
                }
            });
        }
        if (annulla) {
            // The host could not store the card: it stays with what was typed.
            m_IDRecord = idPrima;
            if (codiceDuplicato)
                codiceEsistenteAlSalvataggio(*codiceDuplicato);
            return false;
        }
        if (!m_lElenco)
            return true;
        requeryInVigore();
        posizionaSuId(m_IDRecord);
        protetto([&] { host().RefreshBrowse(m_IDRecord, m_cFaseScheda, false, lNonInizializzare); });
        return true;
    }
    protetto([&] { host().SchedaAnnulla(m_aDati, m_IDRecord, lNonInizializzare); });
    return true;
}

void tqExplorerBar::NuovaScheda()
{
    m_lDirittoSchedaInterna = m_lDirittoAggiungi;
    bool annulla = false;
    const QString fasePrecedente = m_cFaseScheda;
    if (m_lDirittoAggiungi) {
        m_cFaseScheda = QStringLiteral("AGGIUNGI");
        protetto(annulla, [&] { host().SchedaAggiungi(annulla); });
        m_cmdButton[0]->setEnabled(true);
    } else {
        annulla = true;
        nonAbilitato();
    }
    if (annulla) {
        if (m_Visualizza != tqFrame::Vista::SchedaInput)
            InviaModoPagina(QStringLiteral("EditModeOFF"));
        return;
    }
    if (m_Visualizza == tqFrame::Vista::SchedaInput) {
        // The card open is left in its own phase: a loaded record is saved
        // only with the modify right.
        m_cFaseScheda = fasePrecedente;
        const bool lasciata = ChiudiScheda(tqFrame::Chiusura::Chiedi, false, true);
        if (!lasciata)
            return;
        m_cFaseScheda = QStringLiteral("AGGIUNGI");
    }
    m_IDRecord = 0;
    InviaModoPagina(QStringLiteral("InsertMode"));
    QString intestazione = QStringLiteral("Nuovo inserimento");
    AzzeraScheda(intestazione);
    Intestazione(intestazione);
    m_lNuovoInserimento = !m_lRicerca;
    VisualizzaSchedaInput(0, QString());
}

void tqExplorerBar::spostaRecord(bool avanti)
{
    if (!ChiudiScheda(tqFrame::Chiusura::Chiedi, false, false))
        return;
    VistaElenco *rs = m_modello->Dati();
    if (!rs)
        return;
    if (avanti) {
        if (!rs->Eof())
            rs->MoveNext();
        if (rs->Eof()) {
            if (rs->RecordCount() > 0)
                rs->MoveLast();
            sincronizzaGriglia();
            return;
        }
    } else {
        if (!rs->Bof())
            rs->MovePrevious();
        if (rs->Bof()) {
            if (rs->RecordCount() > 0)
                rs->MoveFirst();
            sincronizzaGriglia();
            return;
        }
    }
    sincronizzaGriglia();
    if (ValidaSelezione(tqFrame::Selezione::Apri)) {
        const quint8 scheda = CaricaScheda(m_SchedaInput);
        VisualizzaSchedaInput(scheda, QString());
    } else {
        PassaAElenco(QString());
    }
}

void tqExplorerBar::EliminaRecord()
{
    VistaElenco *rs = m_modello->Dati();
    if (!rs || rs->Posizione() < 0 || rs->Posizione() >= rs->RecordCount())
        return;
    if (m_Visualizza == tqFrame::Vista::Elenco && !ValidaSelezione(tqFrame::Selezione::Elimina))
        return;
    const int riga = rs->Posizione();
    const qint32 id = m_modello->IdCorrente().value_or(0);
    qint32 idSuccessivo = 0;
    if (riga + 1 < rs->RecordCount()) {
        rs->SetAbsolutePosition(riga + 2);
        idSuccessivo = m_modello->IdCorrente().value_or(0);
        rs->SetAbsolutePosition(riga + 1);
    }
    bool annulla = false;
    if (m_lDirittoElimina) {
        m_cFaseScheda = QStringLiteral("ELIMINA");
        protetto(annulla, [&] { host().SchedaElimina(m_aDati, id, annulla); });
    } else {
        annulla = true;
        nonAbilitato();
    }
    if (!annulla) {
        requeryInVigore();
        if (VistaElenco *nuovo = m_modello->Dati()) {
            if (idSuccessivo == 0 || !posizionaSuId(idSuccessivo)) {
                if (nuovo->RecordCount() > 0)
                    nuovo->MoveLast();
                sincronizzaGriglia();
            }
        }
        if (m_Visualizza == tqFrame::Vista::SchedaInput)
            PassaAElenco(QString());
        AllineaMenuLaterale();
    }
    protetto([&] { host().RefreshBrowse(m_IDRecord, m_cFaseScheda, annulla, false); });
}

void tqExplorerBar::DatiValidate(bool &Cancel, quint8 nControllo, bool lAncheSeDisabilitato)
{
    const int n = m_aDati.Conteggio();
    if (n > 0) {
        const int primo = nControllo == tqFrame::TuttaLaScheda ? 0 : nControllo;
        const int ultimo = nControllo == tqFrame::TuttaLaScheda ? n - 1 : nControllo;
        QStringList schede;
        if (m_Visualizza == tqFrame::Vista::SchedaInput)
            schede = {QStringLiteral("corInput"), QStringLiteral("corScheda")};
        else if (m_Visualizza == tqFrame::Vista::SchedaStampa)
            schede = {QStringLiteral("corStampa")};
        QWidget *fallito = nullptr;
        for (int k = primo; k <= ultimo; ++k) {
            cDato &d = m_aDati[k];
            QWidget *c = d.ControlloAssociato();
            if (!c)
                continue;
            const QString contenitore = nomeBase(c->parentWidget());
            if (contenitore.isEmpty() || !schede.contains(contenitore))
                continue;
            if (c->isHidden() || (!abilitatoProprio(c) && !lAncheSeDisabilitato))
                continue;
            // An inner card counts only while it is open: a closed one holds no row
            // being edited, so its empty required fields stop nothing.
            if (contenitore == QLatin1String("corScheda") && c->parentWidget()->isHidden())
                continue;
            // Only the print card shown is confirmed: the fields of another
            // print card are not the user's to fill now.
            if (contenitore == QLatin1String("corStampa") && c->parentWidget()->isHidden())
                continue;
            if (!d.ValidaDato(false, false)) {
                Cancel = true;
                fallito = c;
                break;
            }
            const QVariantList direttiva = d.Direttiva();
            if (direttiva.isEmpty())
                continue;
            const QPointer<QWidget> campo(c);
            const QPointer<tqExplorerBar> vivo(this);
            const qint32 idPrima = m_IDRecord;
            const qint32 esito = EseguiDirettiva(direttiva, k);
            if (esito == 0) {
                Cancel = false;
            } else if (esito == 1) {
                Cancel = true;
                fallito = c;
                break;
            } else {
                Cancel = true;
                // "No" to a code that exists, checked with the whole card:
                // the card stays, its code field shown to be changed.
                if (vivo && campo && nControllo == tqFrame::TuttaLaScheda && m_IDRecord == idPrima &&
                    m_Visualizza == tqFrame::Vista::SchedaInput)
                    mostraCampo(campo);
                return;
            }
        }
        if (fallito) {
            mostraCampo(fallito);
            return;
        }
    }
    if (m_Visualizza == tqFrame::Vista::SchedaInput)
        protetto(Cancel, [&] { host().SchedaValidate(m_aDati, Cancel, nControllo); });
    else if (m_Visualizza == tqFrame::Vista::SchedaStampa)
        protetto(Cancel, [&] { host().StampaValidate(m_aDati, Cancel, nControllo); });
}

void tqExplorerBar::mostraCampo(QWidget *campo)
{
    // The card that holds the field comes forward, and the field takes the focus.
    int indice = -1;
    if (m_Visualizza == tqFrame::Vista::SchedaInput &&
        nomeScheda(campo->parentWidget(), nomeBase(campo->parentWidget()), &indice)) {
        const int scheda = schedaDaIndice(indice);
        if (scheda != m_SchedaInput)
            VisualizzaSchedaInput(quint8(scheda), QString());
    }
    const FuocoDalFrame fuoco(m_fuocoDalFrame);
    campo->setFocus(Qt::OtherFocusReason);
}

void tqExplorerBar::codiceEsistenteAlSalvataggio(const Errore &errore)
{
    // Another PC stored the code of the new record between the field check
    // and the save: the question of the field's "CodiceEsistente" check is
    // asked again. "Sì" opens that record; "No" keeps the card as typed, the
    // code field taking the focus to be changed. Only a new record's code
    // is typed (a loaded record's is locked).
    if (m_cFaseScheda == QLatin1String("AGGIUNGI")) {
        const QPointer<tqExplorerBar> vivo(this);
        for (int k = 0; k < m_aDati.Conteggio(); ++k) {
            const QVariantList direttiva = m_aDati[k].Direttiva();
            const QPointer<QWidget> campo = m_aDati[k].ControlloAssociato();
            if (!campo || !eCodiceEsistente(direttiva))
                continue;
            const qint32 idPrima = m_IDRecord;
            const qint32 esito = EseguiDirettiva(direttiva, k);
            if (!vivo)
                return;
            if (esito != DirettiveCampo::Interrompi)
                continue;
            if (campo && m_IDRecord == idPrima && m_cFaseScheda == QLatin1String("AGGIUNGI") &&
                m_Visualizza == tqFrame::Vista::SchedaInput)
                mostraCampo(campo);
            return;
        }
    }
    // No check finds the record (it is gone again, or stored in another form): the store's reason.
    tqSistema::Messaggio(errore.Descrizione(), tqSistema::vbCritical);
}

void tqExplorerBar::ModificaScheda(qint32 nID, qint32 nChiusura, bool lSingoloInput, quint8 nScheda)
{
    if (lSingoloInput) {
        m_nSchedaSingoloInput = nScheda;
        m_nIDSingoloInput = nID;
        if (nID == tqFrame::AttendeAvvio) {
            // The caller waits for the start-up; a start-up that has run, or
            // that cannot come, ends the wait at once.
            QPointer<tqExplorerBar> vivo(this);
            while (vivo && m_nIDSingoloInput == tqFrame::AttendeAvvio && !Inizializzato() && !m_avvioFallito &&
                   !m_scaricata)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
            if (vivo && m_nIDSingoloInput == tqFrame::AttendeAvvio)
                m_nIDSingoloInput = 0;
        }
        return;
    }
    if (m_Visualizza == tqFrame::Vista::SchedaInput && !ChiudiScheda(nChiusura, false, false))
        return;
    if (!m_lElenco)
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("La finestra non ha un elenco in cui cercare il record %1.").arg(nID));
    const bool trovato = posizionaSuId(nID);
    if (!trovato) {
        NuovaScheda();
    } else if (ValidaSelezione(tqFrame::Selezione::Apri)) {
        apriRecordCorrente(m_nSchedaSingoloInput, true);
    } else if (m_Visualizza == tqFrame::Vista::SchedaInput) {
        PassaAElenco(QString());
    }
    m_nSchedaSingoloInput = 0;
}

void tqExplorerBar::AggiungiScheda(bool lSingoloInput, qint32 nChiusura)
{
    DisabilitaAutoIns = lSingoloInput;
    ModificaScheda(tqFrame::NuovoRecord, nChiusura, true, 0);
}

QVariant tqExplorerBar::Conferma()
{
    azioneOK();
    return QVariant();
}

void tqExplorerBar::ModificaSchedaInterna()
{
    cmdGrid_Click(1);
}

bool tqExplorerBar::InserimentoContinuo() const
{
    return m_lNuovoInserimento && !DisabilitaAutoIns;
}

// ---- Frame buttons ------------------------------------------------------------------

void tqExplorerBar::bloccaPerConferma(bool blocca)
{
    m_picHelp->setEnabled(!blocca);
    m_cmdButton[0]->setEnabled(!blocca);
    m_cmdButton[1]->setEnabled(!blocca);
    impostaImmagini(!blocca);
    if (blocca)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void tqExplorerBar::azioneOK()
{
    if (m_lConfermaInCorso)
        return;
    tqSistema::SenzaEccezioni([this] {
        switch (m_Visualizza) {
        case tqFrame::Vista::SchedaInput: {
            if (m_nSchedaInterna != 0) {
                bool annulla = false;
                protetto(annulla,
                         [&] { host().SchedaInternaConferma(m_aDati, m_SchedaInput, m_nSchedaInterna, annulla); });
                if (!annulla)
                    ApriChiudiSchedaInterna(0);
                return;
            }
            m_lConfermaInCorso = true;
            bloccaPerConferma(true);
            QPointer<tqExplorerBar> vivo(this);
            struct Sblocca
            {
                QPointer<tqExplorerBar> frame;
                ~Sblocca()
                {
                    if (frame) {
                        frame->bloccaPerConferma(false);
                        frame->m_lConfermaInCorso = false;
                    } else {
                        QApplication::restoreOverrideCursor();
                    }
                }
            } sblocca{vivo};
            if (!ChiudiScheda(tqFrame::Chiusura::Salva, false, false) || !vivo)
                return;
            bool continua = !m_lRicerca && InserimentoContinuo();
            if (continua) {
                // Another new record follows at once. When the window
                // refuses it (SchedaAggiungi), the card just saved is not
                // left on screen under a list view: OK goes on as it does
                // after a record that is not new.
                m_Visualizza = tqFrame::Vista::Elenco;
                NuovaScheda();
                if (!vivo)
                    return;
                continua = m_Visualizza == tqFrame::Vista::SchedaInput;
                if (!continua) {
                    m_Visualizza = tqFrame::Vista::SchedaInput;
                    m_lNuovoInserimento = false;
                    InviaModoPagina(QStringLiteral("EditMode%1").arg(int(m_SchedaInput) + 1));
                }
            }
            if (continua)
                return;
            if (m_lRicerca) {
                scaricaFinestra();
            } else if (m_lElenco && m_nIDSingoloInput == 0) {
                m_lNuovoInserimento = false;
                PassaAElenco(QString());
            } else if (!ContinuaSuConferma) {
                scaricaFinestra();
            }
            return;
        }
        case tqFrame::Vista::Elenco:
            if (m_nSchedeInput == 0 || m_lRicerca) {
                if (!ValidaSelezione(tqFrame::Selezione::Apri))
                    return;
                bool lCancelUnload = true;
                QString cEsegueMenu;
                if (DirittoScelta()) {
                    m_cmdButton[0]->setFocus(Qt::OtherFocusReason);
                    if (m_griglia)
                        m_griglia->setEnabled(false);
                    lCancelUnload = false;
                    protetto(lCancelUnload, [&] { host().ElencoSeleziona(lCancelUnload, cEsegueMenu); });
                }
                if (lCancelUnload) {
                    if (m_griglia)
                        m_griglia->setEnabled(true);
                    m_cEsegueMenu.clear();
                    return;
                }
                m_cEsegueMenu = cEsegueMenu;
                if (const auto id = m_modello->IdCorrente())
                    m_IDRecord = *id;
                scaricaFinestra();
            } else {
                ApriRecordCorrente(0);
            }
            return;
        case tqFrame::Vista::SchedaStampa: {
            if (rifiutoAppenaDetto())
                return;
            bool cancel = false;
            DatiValidate(cancel, tqFrame::TuttaLaScheda, false);
            if (cancel)
                return;
            EseguiStampa();
            if (m_Visualizza == tqFrame::Vista::SchedaStampa)
                VisualizzaSchedaStampa(2);
            return;
        }
        default:
            return;
        }
    });
}

void tqExplorerBar::azioneChiudi()
{
    if (m_lConfermaInCorso)
        return;
    tqSistema::SenzaEccezioni([this] {
        switch (m_Visualizza) {
        case tqFrame::Vista::SchedaInput:
            if (m_nSchedaInterna != 0) {
                protetto([&] { host().SchedaInternaAnnulla(m_aDati, m_SchedaInput, false); });
                ApriChiudiSchedaInterna(0);
                return;
            }
            if (!ChiudiScheda(tqFrame::Chiusura::Chiedi, false, false))
                return;
            if (m_lElenco && m_nIDSingoloInput == 0)
                PassaAElenco(QString());
            else
                scaricaFinestra();
            return;
        case tqFrame::Vista::SchedaStampa:
            VisualizzaSchedaStampa(2);
            return;
        default:
            // The list (in a lookup: no choice), or a window that has not started.
            m_IDRecord = 0;
            scaricaFinestra();
            return;
        }
    });
}

void tqExplorerBar::azioneGuida()
{
    if (m_lConfermaInCorso)
        return;
    tqSistema::SenzaEccezioni([this] { tqAmbiente::Corrente()->MostraGuida(m_paginaGuida); });
}

void tqExplorerBar::EseguiStampa()
{
    tqAmbienteFrame *ambiente = tqAmbiente::Corrente();
    if (!g_stampanteMancanteDetta && !ambiente->StampantePresente()) {
        // Without a printer the host still prints to the preview or to a PDF
        // file: the user is told once, not at every print.
        g_stampanteMancanteDetta = true;
        tqSistema::Messaggio(QStringLiteral("Nessuna stampante installata: non è possibile stampare su carta.\n"
                                            "Restano disponibili l'anteprima di stampa e il file PDF."),
                             tqSistema::vbInformation, QStringLiteral("Stampa"));
    }
    const bool ok = abilitatoProprio(m_cmdButton[0]);
    const bool annulla = abilitatoProprio(m_cmdButton[1]);
    m_picHelp->setEnabled(false);
    m_cmdButton[0]->setEnabled(false);
    m_cmdButton[1]->setEnabled(false);
    impostaImmagini(false);
    QPointer<tqExplorerBar> vivo(this);
    struct Ripristina
    {
        QPointer<tqExplorerBar> frame;
        bool ok, annulla;
        ~Ripristina()
        {
            if (!frame)
                return;
            frame->m_picHelp->setEnabled(true);
            frame->m_cmdButton[0]->setEnabled(ok);
            frame->m_cmdButton[1]->setEnabled(annulla);
            frame->impostaImmagini(annulla);
        }
    } ripristina{vivo, ok, annulla};
    CursoreOccupato occupato;
    protetto([&] { host().Stampa(m_SchedaStampa); });
}
