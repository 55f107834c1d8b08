#include "framework/tqExplorerBar.h"
#include "framework/tqExplorerBarInterno.h"

#include "common/PosizioneFinestre.h"
#include "common/Twip.h"
#include "common/tqSistema.h"
#include "framework/ElencoFrame.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/ScorrimentoSchede.h"
#include "framework/TQInternalButton.h"
#include "framework/tqMenuLaterale.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QWindowStateChangeEvent>

#include <cmath>

using namespace tqExplorerBarInterno;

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
    case QEvent::LayoutRequest:
        // A card in the scroll area whose controls changed: the area follows.
        if (oggetto->isWidgetType() && m_finestra) {
            const QScrollArea *area = ScorrimentoSchede::Area(m_finestra);
            if (area && static_cast<QWidget *>(oggetto)->parentWidget() == area->widget())
                ScorrimentoSchede::Aggiorna(m_finestra);
        }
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
    for (int i = 0; QWidget *c = corStampa(i); ++i) {
        c->setAutoFillBackground(true);
        QPalette bianco = c->palette();
        bianco.setColor(QPalette::Window, Qt::white);
        c->setPalette(bianco);
    }
    // The cards' scroll area: a card larger than the area scrolls there.
    ScorrimentoSchede::Disponi(m_finestra, contenuto);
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
