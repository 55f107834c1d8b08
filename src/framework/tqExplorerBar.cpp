#include "framework/tqExplorerBar.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "framework/MacroPagina.h"
#include "framework/TQInternalButton.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqMinimize.h"
#include "framework/tqModelloElenco.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <zip.h>

#include <cmath>

using namespace tqGestioneTabelle;

namespace {

bool g_comandoMenuInCorso = false;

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

int numeroIniziale(const QString &testo)
{
    int n = 0;
    for (const QChar c : testo.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        n = n * 10 + (c.unicode() - '0');
        if (n > 100000)
            break;
    }
    return n;
}

// The side-menu page unpacked from the program's archive (Velmorasti.dll)
// into the temporary folder; "" when the archive lacks it.
QString estraiPaginaDaArchivio(const QString &nomePagina)
{
    const QString archivio = Percorso(PercorsoProgramma) + QStringLiteral("Velmorasti.dll");
    if (!QFileInfo::exists(archivio))
        return QString();
    int errore = 0;
    zip_t *z = zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY, &errore);
    if (!z)
        return QString();
    QString voce;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n && voce.isEmpty(); ++i) {
        const char *nome = zip_get_name(z, zip_uint64_t(i), 0);
        if (nome && QString::fromUtf8(nome).compare(nomePagina, Qt::CaseInsensitive) == 0)
            voce = QString::fromUtf8(nome);
    }
    zip_close(z);
    if (voce.isEmpty())
        return QString();
    const QString cartella = tqVersioni::CartellaTemp() + QStringLiteral("Velmorasti");
    tqSistema::EstraiZip(cartella, archivio, voce);
    return cartella + QLatin1Char('/') + voce;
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

    m_modello = new tqModelloElenco(this);

    if (m_finestra) {
        m_finestra->installEventFilter(this);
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
    if (m_finestra)
        m_finestra->removeEventFilter(this);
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

void tqExplorerBar::ImpostaComandoMenuInCorso(bool inCorso)
{
    g_comandoMenuInCorso = inCorso;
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
    if (!m_finestra)
        return;
    try {
        const QString nomeFinestra = m_finestra->objectName().isEmpty()
                                         ? QString::fromLatin1(m_finestra->metaObject()->className())
                                         : m_finestra->objectName();
        m_paginaGuida = nomeFinestra;
        m_paginaGuida.remove(QStringLiteral("frm"));
        m_paginaGuida += QStringLiteral(".HTM");
        const QString nome = NomePagina(nomeFinestra);
        QString percorso = Percorso(PercorsoProgramma) + QStringLiteral("Menu/") + nome;
        bool temporanea = false;
        if (!QFileInfo::exists(percorso)) {
            percorso = estraiPaginaDaArchivio(nome);
            temporanea = !percorso.isEmpty();
        }
        if (percorso.isEmpty()) {
            tqSistema::Messaggio(QStringLiteral("Pagina del menu laterale non trovata: %1").arg(nome),
                                 tqSistema::vbCritical);
            return;
        }
        auto pagina = std::make_unique<PaginaMenu>();
        QString errore;
        const bool letta = pagina->LeggiFile(percorso, &errore);
        if (temporanea)
            QFile::remove(percorso);
        if (!letta) {
            tqSistema::Messaggio(QStringLiteral("La pagina del menu laterale %1 non è valida:\n%2").arg(nome, errore),
                                 tqSistema::vbCritical);
            return;
        }
        m_percorsoPagina = percorso;
        m_barHelp->MostraPagina(std::move(pagina));
        DisponiControlli();
        // The page has loaded: a window about to close for a menu command does not start.
        if (!m_cEsegueMenu.isEmpty())
            return;
        AllineaMenuLaterale();
        if (!Inizializzato())
            InizializzaBarra();
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical);
    } catch (const std::exception &e) {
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
        m_cSqlSelect = pagina->Testo(QStringLiteral("SqlSelect"));
        m_cSqlFrom = pagina->Testo(QStringLiteral("SqlFrom"));
        m_cSqlWhere = pagina->Testo(QStringLiteral("SqlWhere"));
        m_lElenco = !m_cSqlFrom.isEmpty();
        if (m_lElenco)
            (void)preparaQuery();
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

    // Rights of the command that opened the window.
    m_lDirittoAggiungi = tqGestioneAccessoMenu::DirittoUtente(tqGestioneAccessoMenu::DirittoAggiungi);
    m_lDirittoModifica = tqGestioneAccessoMenu::DirittoUtente(tqGestioneAccessoMenu::DirittoModifica);
    m_lDirittoElimina = tqGestioneAccessoMenu::DirittoUtente(tqGestioneAccessoMenu::DirittoElimina);
    tqAmbienteFrame *ambiente = tqAmbiente::Corrente();
    const bool account = ambiente && ambiente->AccountAttivi();
    if (ambiente) {
        ambiente->ImpostaPannelloAccesso(
            QStringLiteral("AUTORIZZAZIONI:   ") + tqGestioneAccessoMenu::DescrizioneDiritti(), account);
        m_lPannelloAccesso = account;
    }
    // Opened from another window while user accounts are in use: every right.
    if (account && ambiente->FinestreCaricate() > 2)
        m_lDirittoAggiungi = m_lDirittoModifica = m_lDirittoElimina = true;
    if (m_finestra)
        m_finestra->setEnabled(true);

    if (!m_lElenco) {
        ApriRecordCorrente(tqMinimize::RipristinoPosizione());
    } else {
        // Search keys and header fields.
        const int nChiavi = numeroIniziale(pagina->Testo(QStringLiteral("TotaleChiaviRicerca")));
        m_chiavi.clear();
        for (int n = 1; n <= nChiavi; ++n)
            m_chiavi << pagina->Testo(QStringLiteral("ChiaveRicerca%1").arg(n));
        if (nChiavi == 0)
            m_chiavi << QString();
        m_chiaveOrdine = nChiavi > 0 ? m_chiavi.first() : QString();
        m_aCampiIntestazione.clear();
        const QString campi = pagina->Testo(QStringLiteral("CampiIntestazione"));
        if (!campi.isEmpty())
            m_aCampiIntestazione = campi.split(QLatin1Char(','));

        m_griglia = qobject_cast<QTableView *>(controllo(QStringLiteral("dbgElenco")));
        if (!m_cDatabase.isEmpty()) {
            m_cmdButton[0]->setEnabled(abilitato(m_cmdButton[0]) && m_lDirittoModifica);
            m_titoloElenco = pagina->Testo(QStringLiteral("TitoloElenco"));
            if (m_griglia)
                m_griglia->setProperty("Tag", m_titoloElenco);
            apriConnessione();
            ImpostaColonneElenco();
            if (m_griglia) {
                m_griglia->setModel(m_modello);
                connect(m_griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                        [this](const QModelIndex &corrente, const QModelIndex &) { rigaGrigliaCambiata(corrente); });
            }
            if (m_connessione && m_queryPronta) {
                try {
                    requery(QueryElenco::Componi(m_parti, m_chiaveOrdine));
                } catch (const Errore &e) {
                    segnalaErrorePagina(e.Descrizione());
                }
            }
        }
        bool visibile = true;
        host().VisualizzaBrowse(visibile);
        m_grigliaVisibile = visibile;
        if (m_griglia)
            m_griglia->setVisible(visibile);

        // First view.
        if (m_nIDSingoloInput == 0) {
            if (tqMinimize::RipristinoVisualizza() != 4)
                PassaAElenco(QString());
        } else if (m_nIDSingoloInput == -1) {
            m_nIDSingoloInput = 0;
        }
        // Card life cycle: a record or a new record requested before the
        // start-up (ModificaScheda, AggiungiScheda) is served here.

        // Lookup started by Ricerca: the search text and the search key.
        if (m_lRicerca && pagina) {
            pagina->ImpostaValore(QStringLiteral("txtRicerca"), m_cValoreRicerca);
            pagina->Clicca(QStringLiteral("opz%1").arg(m_nOrdineRicerca));
        }
        // Restore from the minimised-windows bar.
        const qint32 vista = tqMinimize::RipristinoVisualizza();
        const quint8 posizione = tqMinimize::RipristinoPosizione();
        const qint32 record = tqMinimize::RipristinoRecord();
        if (record != 0) {
            if (vista == 3 && posizione != 0 && pagina)
                pagina->ImpostaSelezionato(QStringLiteral("opz%1").arg(posizione), true);
            PosizionaRecord(record);
        }
        if (vista == 2 && record != 0) {
            if (m_modello->IdCorrente() == record)
                ApriRecordCorrente(posizione);
        }
        // Card life cycle: view 2 without a record starts a new record (the
        // Insert key); view 4 shows print card `posizione`.
    }
    tqMinimize::AzzeraRipristino();
    // Host form hooks: the busy pointer that the window's Load shows ends here.
}

void tqExplorerBar::apriConnessione()
{
    // The list reads through a connection of its own, as the list's data
    // control always did: a page cache large enough for a whole list, so that
    // a list in an index's order reads each page of the file once.
    m_connessione.reset();
    const QString file = m_cDatabase.contains(QLatin1String(".USR"), Qt::CaseInsensitive)
                             ? m_cDatabase
                             : m_cDatabase + QStringLiteral(".db");
    try {
        if (!QFileInfo::exists(file))
            throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Archivio non trovato: %1").arg(file));
        auto connessione = Connessione::Apri(file, false, QStringLiteral("dbElenco"));
        connessione->Esegui(QStringLiteral("PRAGMA cache_size=-32768"));
        // The tables linked into the database read as on its named connections.
        if (connessione->EsisteTabella(QStringLiteral("TQTabelleCollegate"))) {
            Recordset collegate(
                connessione,
                QStringLiteral("SELECT NomeLocale, FileOrigine, TabellaRemota FROM main.TQTabelleCollegate"), {},
                adOpenStatic, adLockReadOnly);
            for (int r = 0; r < collegate.RecordCount(); ++r)
                connessione->AttivaCollegamento(collegate.Valore(r, 0).toString(), collegate.Valore(r, 1).toString(),
                                                collegate.Valore(r, 2).toString());
        }
        m_connessione = std::move(connessione);
    } catch (const Errore &e) {
        tqSistema::Messaggio(QStringLiteral("Impossibile aprire l'archivio dell'elenco.\n%1").arg(e.Descrizione()),
                             tqSistema::vbCritical);
    }
}

// ---- Layout ----------------------------------------------------------------------

double tqExplorerBar::twipPerPixelX() const
{
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double tqExplorerBar::twipPerPixelY() const
{
    const int dpi = logicalDpiY();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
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
    if (oggetto == m_finestra && evento->type() == QEvent::Resize)
        setGeometry(m_finestra->rect());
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
    int finestre = 0;
    if (const tqAmbienteFrame *a = tqAmbiente::Corrente())
        finestre = a->FinestreCaricate();
    if (g_comandoMenuInCorso)
        --finestre;
    p.dueFinestre = finestre == 2;
    g_comandoMenuInCorso = false;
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

    PaginaMenu *pagina = m_barHelp->Pagina();
    const int n = pagina ? numeroIniziale(pagina->Testo(QStringLiteral("TotaleColumnGrid"))) : 0;
    std::vector<DisposizioneFrame::DefinizioneColonna> colonne;
    try {
        for (int i = 1; i <= n; ++i)
            colonne.push_back(DisposizioneFrame::LeggiColonna(pagina->Testo(QStringLiteral("ColumnGrid%1").arg(i))));
    } catch (const Errore &e) {
        segnalaErrorePagina(e.Descrizione());
        colonne.clear();
    }
    m_modello->ImpostaColonne(colonne);
    if (colonne.empty())
        return;
    const double tpp = twipPerPixelX();
    const QFontMetrics metrica(font());
    const auto larghezze = DisposizioneFrame::LarghezzeColonne(
        colonne, g->width() * tpp, tpp, [&](const QString &t) { return metrica.horizontalAdvance(t) * tpp; });
    g->setModel(m_modello);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->horizontalHeader()->setStretchLastSection(false);
    for (size_t i = 0; i < larghezze.size(); ++i)
        g->horizontalHeader()->resizeSection(int(i), int(std::lround(larghezze[i] / tpp)));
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
    if (m_Visualizza == 3 && m_griglia && m_griglia->isVisible() &&
        !pagina->Titolo().startsWith(QLatin1String("#CMD:Ordine")) &&
        !pagina->Titolo().startsWith(QLatin1String("#CMD:Ricerca")))
        m_griglia->setFocus(Qt::OtherFocusReason);
}

void tqExplorerBar::SostituisciMacroPagina()
{
    if (m_campoRicercaAttivo || !m_barHelp->Pagina())
        return;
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
    // Card life cycle: a print card shown is left first (back to what lies under it).
    const qsizetype cancelletto = titolo.indexOf(QLatin1Char('#'));
    if (cancelletto >= 0) {
        const QString genere = titolo.mid(cancelletto + 1, 4).toUpper();
        QString cComando = titolo.mid(cancelletto + 5);
        qint32 nTipo = 0;
        if (genere == QLatin1String("CMD:"))
            nTipo = 2;
        else if (genere == QLatin1String("HLP:"))
            nTipo = 1;
        else if (genere == QLatin1String("WEB:"))
            nTipo = 3;
        else if (genere == QLatin1String("DOC:"))
            nTipo = 4;
        quint8 nScheda = 0;
        if (nTipo == 2 && !cComando.isEmpty() && cComando.back().isDigit() && cComando.back().unicode() < 128) {
            nScheda = quint8(cComando.back().unicode() - '0');
            cComando.chop(1);
        }
        bool annulla = false;
        host().MenuComando(nTipo, cComando, nScheda, annulla);
        if (annulla) {
            m_cUltimoTitoloPagina.clear();
            return;
        }
        switch (nTipo) {
        case 0:
            // Card life cycle: the menu command becomes pending (cEsegueMenu),
            // the open card is left asking, and the window unloads.
            break;
        case 1:
            // Help page: the help viewer of the platform layer.
            break;
        case 3:
            tqAmbiente::ApriIndirizzo(cComando);
            break;
        case 2:
        case 4:
            eseguiParola(cComando, nScheda);
            break;
        default:
            break;
        }
        SostituisciMacroPagina();
    }
    m_cUltimoTitoloPagina.clear();
}

void tqExplorerBar::eseguiParola(const QString &cComando, quint8 nScheda)
{
    if (cComando == QLatin1String("Modifica")) {
        ApriRecordCorrente(0);
    } else if (cComando == QLatin1String("Scheda")) {
        VisualizzaSchedaInput(quint8(nScheda - 1), QString());
    } else if (cComando == QLatin1String("Ordine")) {
        m_campoRicercaAttivo = true;
        ChiudiSezione(QStringLiteral("Dettagli"));
        host().CampoRicercaFocus();
        OrdinaElenco(nScheda);
    } else if (cComando == QLatin1String("Ricerca")) {
        CercaElenco(false);
    } else if (cComando == QLatin1String("Filtro")) {
        CercaElenco(true);
    } else if (cComando == QLatin1String("RicercaFocus")) {
        ChiudiSezione(QStringLiteral("Dettagli"));
        m_campoRicercaAttivo = true;
        if (Recordset *rs = m_modello->Dati(); rs && rs->RecordCount() > 0) {
            rs->MoveFirst();
            sincronizzaGriglia();
        }
        host().CampoRicercaFocus();
    } else if (cComando == QLatin1String("RicercaBlur")) {
        ApriSezione(QStringLiteral("Dettagli"));
        m_campoRicercaAttivo = false;
        host().CampoRicercaLostFocus();
    } else if (cComando == QLatin1String("AggiungiScheda") || cComando == QLatin1String("ModificaScheda")) {
        bool annulla = false;
        quint8 scheda = m_SchedaInput;
        qint32 operazione = cComando == QLatin1String("AggiungiScheda") ? 1 : 2;
        host().SchedaInternaVisualizza(m_aDati, scheda, operazione, annulla);
        ApriChiudiSchedaInterna(cComando == QLatin1String("AggiungiScheda") ? 1 : 2);
    } else if (cComando == QLatin1String("EliminaScheda")) {
        bool annulla = false;
        quint8 scheda = m_SchedaInput;
        host().SchedaInternaElimina(m_aDati, scheda, annulla);
        if (!annulla && m_nSchedaInterna != 0)
            ApriChiudiSchedaInterna(3);
    }
    // Card life cycle: Aggiungi, Seleziona, Precedente, Successivo, Stampa, Elimina.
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
        // The card's own mark (itmONScheda) stays with the page's mode words.
        pagina->ImpostaNascostoForzato(QStringLiteral("itmONScheda%1").arg(nScheda), false);
        pagina->ImpostaNascostoForzato(QStringLiteral("itmScheda%1").arg(nScheda), false);
        pagina->ImpostaDisplay(QStringLiteral("itmScheda%1").arg(nScheda), QStringLiteral("block"));
    }
}

// ---- List ----------------------------------------------------------------------

bool tqExplorerBar::preparaQuery()
{
    m_queryPronta = false;
    try {
        m_parti = QueryElenco::Prepara(m_cSqlSelect, m_cSqlFrom, m_cSqlWhere, MacroPagina::LettoreValoriSessione());
        m_queryPronta = true;
    } catch (const Errore &e) {
        // The query is not run with a placeholder left in it.
        segnalaErrorePagina(e.Descrizione());
    }
    return m_queryPronta;
}

QString tqExplorerBar::ComponiSqlElenco() const
{
    return QueryElenco::Componi(m_parti, m_chiaveOrdine).testo;
}

QVariantList tqExplorerBar::ParametriElenco() const
{
    return m_parti.parametri;
}

void tqExplorerBar::requery(const QueryElenco::Query &query)
{
    if (!m_connessione)
        return;
    auto rs = std::make_unique<Recordset>(m_connessione, query.testo, query.parametri, adOpenStatic, adLockReadOnly);
    m_modello->ImpostaRecordset(std::move(rs));
    m_queryInVigore = query;
    const QStringList mancanti = m_modello->CampiMancanti();
    if (!mancanti.isEmpty())
        segnalaErrorePagina(QStringLiteral("l'elenco non ha i campi %1").arg(mancanti.join(QStringLiteral(", "))));
    sincronizzaGriglia();
}

void tqExplorerBar::sincronizzaGriglia()
{
    if (!m_griglia || m_griglia->model() != m_modello)
        return;
    Recordset *rs = m_modello->Dati();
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

void tqExplorerBar::rigaGrigliaCambiata(const QModelIndex &corrente)
{
    if (m_sincronizzando || !corrente.isValid())
        return;
    if (Recordset *rs = m_modello->Dati(); rs && corrente.row() < rs->RecordCount())
        rs->SetAbsolutePosition(corrente.row() + 1);
}

void tqExplorerBar::OrdinaElenco(int n)
{
    if (n < 1 || n > m_chiavi.size())
        return;
    m_chiaveOrdine = m_chiavi.at(n - 1);
    if (m_queryPronta)
        requery(QueryElenco::Componi(m_parti, m_chiaveOrdine));
    CercaElenco(false);
}

void tqExplorerBar::CercaElenco(bool filtra)
{
    PaginaMenu *pagina = m_barHelp->Pagina();
    if (!pagina || !m_queryPronta)
        return;
    const QString testo = pagina->Valore(QStringLiteral("txtRicerca"));
    const QString colonna = QueryElenco::ColonnaRicerca(m_chiaveOrdine).trimmed();
    const bool filtro = pagina->Selezionato(QStringLiteral("chkFiltro"));
    // Each step that fails is skipped; the operation goes on.
    if (!testo.isEmpty() && filtro) {
        try {
            requery(QueryElenco::Filtro(m_parti, m_chiaveOrdine, colonna, testo));
        } catch (const Errore &) {
        }
        if (filtra && m_griglia)
            m_griglia->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (testo.isEmpty() || filtra) {
        try {
            requery(QueryElenco::Componi(m_parti, m_chiaveOrdine));
        } catch (const Errore &) {
        }
    }
    if (Recordset *rs = m_modello->Dati()) {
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
        sincronizzaGriglia();
    }
    if (filtra && m_griglia)
        m_griglia->setFocus(Qt::OtherFocusReason);
}

void tqExplorerBar::RileggeDatabase()
{
    if (PaginaMenu *pagina = m_barHelp->Pagina()) {
        m_cSqlSelect = pagina->Testo(QStringLiteral("SqlSelect"));
        m_cSqlFrom = pagina->Testo(QStringLiteral("SqlFrom"));
        m_cSqlWhere = pagina->Testo(QStringLiteral("SqlWhere"));
    }
    // A missing session key is an error for the caller.
    m_parti = QueryElenco::Prepara(m_cSqlSelect, m_cSqlFrom, m_cSqlWhere, MacroPagina::LettoreValoriSessione());
    m_queryPronta = true;
    const auto id = m_modello->IdCorrente();
    requery(QueryElenco::Componi(m_parti, m_chiaveOrdine));
    if (id) {
        Recordset *rs = m_modello->Dati();
        const int riga = m_modello->RigaDaId(*id);
        if (rs && riga >= 0) {
            rs->SetAbsolutePosition(riga + 1);
        } else if (rs && rs->RecordCount() > 0) {
            rs->MoveLast();
            rs->MoveNext();
        }
        sincronizzaGriglia();
    }
    if (m_griglia && m_griglia->isVisible())
        m_griglia->setFocus(Qt::OtherFocusReason);
}

bool tqExplorerBar::PosizionaRecord(qint32 nIDRecord)
{
    Recordset *rs = m_modello->Dati();
    if (!rs)
        return false;
    const int riga = m_modello->RigaDaId(nIDRecord);
    if (riga >= 0) {
        rs->SetAbsolutePosition(riga + 1);
    } else if (rs->RecordCount() > 0) {
        rs->MoveLast();
        rs->MoveNext();
    }
    sincronizzaGriglia();
    return riga >= 0;
}

qint32 tqExplorerBar::IDRecord() const
{
    if (m_SchedaInput != 255)
        return m_IDRecord;
    if (m_lElenco)
        return m_modello->IdCorrente().value_or(0);
    return 0;
}

// ---- Cards ---------------------------------------------------------------------

void tqExplorerBar::aggiornaContenuto()
{
    // What the view shows is visible; the rest of the content area is hidden,
    // so that no hidden control takes the focus.
    for (int i = 0; QWidget *c = corInput(i); ++i)
        c->setVisible(m_Visualizza == 2 && i == m_SchedaInput);
    for (int i = 0; QWidget *c = corStampa(i); ++i)
        c->setVisible(m_Visualizza == 4 && i == m_SchedaStampa);
    if (QWidget *g = controllo(QStringLiteral("dbgElenco")))
        g->setVisible(m_lElenco && m_grigliaVisibile && (m_Visualizza == 3 || m_Visualizza == 0));
}

void tqExplorerBar::PassaAElenco(const QString &cTitolo)
{
    if (m_lElenco) {
        if (m_Visualizza == 4) {
            // Card life cycle: the print card is hidden (VisualizzaSchedaStampa 1).
            m_SchedaStampa = 255;
        }
        m_SchedaInput = 255;
        if (m_griglia)
            m_griglia->raise();
        m_cmdButton[0]->setText(m_lRicerca ? QStringLiteral("&Seleziona") : m_tagOK);
        m_cmdButton[0]->setVisible(m_nSchedeInput == 0 || m_lRicerca);
        m_cmdButton[1]->setText(QStringLiteral("&Chiudi"));
        m_Visualizza = 3;
        aggiornaContenuto();
        InviaModoPagina(QStringLiteral("EditModeOFF"));
        Intestazione(QString());
        qint32 tipo = 3;
        quint8 scheda = m_SchedaInput;
        host().SchedaVisualizza(m_aDati, tipo, scheda);
        const QString titolo = cTitolo.isEmpty() ? m_titoloElenco : cTitolo;
        m_etcTitolo->setText(m_MostraTitoliScheda ? titolo : QString());
    }
    ImpostaTabStopScheda();
    SostituisciMacroPagina();
}

void tqExplorerBar::VisualizzaSchedaInput(quint8 nScheda, const QString &cTitolo)
{
    if (m_Visualizza == 4) {
        // Card life cycle: the print card is hidden (VisualizzaSchedaStampa 1).
        m_SchedaStampa = 255;
    }
    if (nScheda == 255)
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
    m_Visualizza = 2;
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
    qint32 tipo = 2;
    quint8 numero = m_SchedaInput;
    host().SchedaVisualizza(m_aDati, tipo, numero);
}

void tqExplorerBar::AzzeraScheda(QString &cIntestazione)
{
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
    host().SchedaAzzera(m_aDati, cIntestazione);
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
        host().SchedaCarica(m_aDati, m_IDRecord, intestazione, n);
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

void tqExplorerBar::ApriRecordCorrente(quint8 nScheda)
{
    if (m_lElenco) {
        Recordset *rs = m_modello->Dati();
        if (!rs || rs->RecordCount() == 0) {
            // Card life cycle: an empty list starts a new record when the page offers adding (mnuAggiungi).
            return;
        }
        if (rs->Posizione() < 0 || rs->Posizione() >= rs->RecordCount())
            return;
        if (!ValidaSelezione(2))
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
    qint32 id = m_modello->IdCorrente().value_or(0);
    bool annulla = false;
    host().SelezioneValidate(id, annulla, Operazione);
    if (annulla)
        InviaModoPagina(QStringLiteral("EditModeOFF"));
    return !annulla;
}

void tqExplorerBar::ImpostaTabStopScheda()
{
    if (!m_finestra)
        return;
    if (m_Visualizza == 3) {
        if (m_griglia && m_griglia->isVisibleTo(m_finestra))
            m_griglia->setFocus(Qt::OtherFocusReason);
        return;
    }
    QString base;
    int scheda = -1;
    bool interna = false;
    if (m_Visualizza == 2) {
        interna = m_nSchedaInterna != 0;
        base = interna ? QStringLiteral("corScheda") : QStringLiteral("corInput");
        scheda = m_SchedaInput;
    } else if (m_Visualizza == 4) {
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
        const bool dellaScheda = indice == scheda || (!interna && m_Visualizza == 2 && indice >= 10 * (scheda + 1) &&
                                                      indice <= 10 * (scheda + 1) + 9);
        if (!dellaScheda || !w->isEnabled() || !w->isVisibleTo(m_finestra))
            continue;
        if (!scelto || w->property("Tag").toString() == QLatin1String("*"))
            scelto = w;
    }
    if (scelto)
        scelto->setFocus(Qt::OtherFocusReason);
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

void tqExplorerBar::ApriChiudiSchedaInterna(qint32 nOperazione)
{
    QWidget *interna = corScheda(m_SchedaInput);
    if (nOperazione == 1 || nOperazione == 2) {
        m_nSchedaInterna = 2;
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
    if (nOperazione == 2 && m_cmdButton[1]->isEnabled() && m_cmdButton[1]->isVisible())
        m_cmdButton[1]->setFocus(Qt::OtherFocusReason);
}

void tqExplorerBar::cmdGrid_Click(qint32 nButton)
{
    if (nButton < 0 || nButton > 2)
        return;
    try {
        const bool conInterna =
            m_SchedaInput < m_aPulsantiSchede.size() && m_aPulsantiSchede[m_SchedaInput].schedaInterna;
        if (conInterna) {
            bool annulla = false;
            quint8 scheda = m_SchedaInput;
            if (nButton == 2) {
                host().SchedaInternaElimina(m_aDati, scheda, annulla);
                if (!annulla && m_nSchedaInterna != 0)
                    ApriChiudiSchedaInterna(3);
                return;
            }
            qint32 operazione = nButton == 0 ? 1 : 2;
            host().SchedaInternaVisualizza(m_aDati, scheda, operazione, annulla);
            ApriChiudiSchedaInterna(nButton == 0 ? 1 : 2);
            if (nButton == 0 && annulla) {
                // As Chiudi on the open inner card: the host hears it, the card closes.
                bool annullaChiusura = false;
                quint8 s = m_SchedaInput;
                host().SchedaInternaAnnulla(m_aDati, s, annullaChiusura);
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
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical);
    }
}

qint32 tqExplorerBar::EseguiDirettiva(const QVariantList &direttiva, int k)
{
    // Field directives: the runner comes with the directives' own work; until
    // then every field passes.
    Q_UNUSED(direttiva);
    Q_UNUSED(k);
    return 0;
}
