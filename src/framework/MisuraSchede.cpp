#include "framework/MisuraSchede.h"

#include "common/PosizioneFinestre.h"
#include "common/Twip.h"
#include "framework/DisposizioneFrame.h"
#include "framework/ScorrimentoSchede.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace MisuraSchede {

namespace {

const QString NomeOsservatore = QStringLiteral("MisuraSchede");

// A text field of a card is never narrower than it takes to show what it
// holds (its length when the field has one, its usual width at most), unless
// the window set its width itself; a field shorter than its usual width is
// no wider either, whatever its column.
void larghezzeCampi(QWidget *finestra)
{
    static const char *const Proprieta = "MisuraSchede.larghezzaMinima";
    static const char *const Corto = "MisuraSchede.corto";
    static const QRegularExpression nome(QStringLiteral("^cor(Input|Stampa|Scheda)\\d+$"));
    for (const QWidget *scheda : finestra->findChildren<const QWidget *>(nome)) {
        for (QLineEdit *t : scheda->findChildren<QLineEdit *>()) {
            const QWidget *genitore = t->parentWidget();
            if (qobject_cast<const QAbstractSpinBox *>(genitore) || qobject_cast<const QComboBox *>(genitore))
                continue;
            if (t->minimumWidth() > 0 && !t->property(Proprieta).isValid())
                continue;
            const QFontMetrics fm(t->font());
            int larghezza = std::min(t->sizeHint().width(), t->maximumWidth());
            if (t->maxLength() > 0 && t->maxLength() < 32767) {
                const int cornice = t->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
                larghezza =
                    std::min(larghezza, fm.horizontalAdvance(QLatin1Char('M')) * t->maxLength() + std::max(cornice, 6));
            }
            t->setProperty(Proprieta, larghezza);
            if (t->minimumWidth() != larghezza)
                t->setMinimumWidth(larghezza);
            // A short code stays as wide as it is long.
            if (t->maxLength() < 32767 && (t->maximumWidth() == QWIDGETSIZE_MAX || t->property(Corto).isValid()) &&
                larghezza < t->sizeHint().width()) {
                t->setProperty(Corto, true);
                t->setMaximumWidth(larghezza);
            }
        }
    }
}

void misura(QWidget *finestra, bool mostraTitoliScheda)
{
    larghezzeCampi(finestra);
    const QSize contenuto = ContenutoMinimo(finestra);
    if (contenuto.isEmpty())
        return;
    DisposizioneFrame::Parametri p;
    p.twipPerPixelX = Twip::PerPixelX(finestra);
    p.twipPerPixelY = Twip::PerPixelY(finestra);
    p.mostraTitoliScheda = mostraTitoliScheda;
    p.altezzaLinea = 2 * p.twipPerPixelY;
    const auto d = DisposizioneFrame::DimensionePerContenuto(p, contenuto.width() * p.twipPerPixelX,
                                                             contenuto.height() * p.twipPerPixelY);
    QSize minimo(int(std::ceil(d.larghezza / p.twipPerPixelX)) + 1, int(std::ceil(d.altezza / p.twipPerPixelY)) + 1);
    const QSize massima = PosizioneFinestre::DimensioneMassima(finestra);
    if (massima.isValid())
        minimo = minimo.boundedTo(massima);
    minimo = minimo.expandedTo(finestra->minimumSize());
    const QRect prima = finestra->geometry();
    const QPoint centro = QRect(finestra->pos(), prima.size()).center();
    if (minimo == finestra->minimumSize() && prima.width() >= minimo.width() && prima.height() >= minimo.height())
        return;
    // The least size grows the window at once, keeping its top left corner.
    finestra->setMinimumSize(minimo);
    const QSize dimensione = prima.size().expandedTo(minimo);
    if (dimensione == prima.size() || (finestra->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    finestra->resize(dimensione);
    // Centred where it was, wholly inside its screen.
    if (finestra->isWindow())
        PosizioneFinestre::CentraSu(finestra, centro);
}

// Follows the window's cards: a card whose layout changes (a caption or a
// control set up once the side-menu page has loaded, say) has the window
// measured again, once the changes of the moment are over.
class Osservatore : public QObject
{
public:
    Osservatore(QWidget *finestra, bool mostraTitoliScheda)
        : QObject(finestra), m_finestra(finestra), m_titoli(mostraTitoliScheda)
    {
        setObjectName(NomeOsservatore);
        static const QRegularExpression nome(QStringLiteral("^cor(Input|Stampa|Scheda)\\d+$"));
        for (QWidget *scheda : finestra->findChildren<QWidget *>(nome))
            scheda->installEventFilter(this);
    }
    void titoli(bool mostra) { m_titoli = mostra; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::LayoutRequest && !m_inAttesa) {
            m_inAttesa = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_inAttesa = false;
                    if (m_finestra)
                        misura(m_finestra, m_titoli);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    QPointer<QWidget> m_finestra;
    bool m_titoli;
    bool m_inAttesa = false;
};

} // namespace

QSize MinimoScheda(const QWidget *scheda)
{
    if (const QLayout *l = scheda->layout()) {
        QSize minimo = l->totalMinimumSize();
        // An inner card, hidden until it opens, needs its room in the card too.
        static const QRegularExpression interna(QStringLiteral("^corScheda\\d+$"));
        const QMargins margini = l->contentsMargins();
        for (const QWidget *s : scheda->findChildren<const QWidget *>(interna))
            minimo = minimo.expandedTo(MinimoScheda(s).grownBy(margini));
        return minimo;
    }
    // Controls placed by position: as far as they reach, with their margin.
    const QRect r = scheda->childrenRect();
    return r.isValid() ? QSize(r.right() + 1 + r.left(), r.bottom() + 1 + r.top()) : QSize();
}

QSize ContenutoMinimo(const QWidget *finestra)
{
    static const QRegularExpression nome(QStringLiteral("^cor(Input|Stampa)\\d+$"));
    // On the window, or in the scroll area the frame moved them into.
    QList<const QWidget *> schede = finestra->findChildren<const QWidget *>(nome, Qt::FindDirectChildrenOnly);
    if (const QScrollArea *area = ScorrimentoSchede::Area(finestra); area && area->widget())
        schede << area->widget()->findChildren<const QWidget *>(nome, Qt::FindDirectChildrenOnly);
    QSize minimo(0, 0);
    for (const QWidget *scheda : schede)
        minimo = minimo.expandedTo(MinimoScheda(scheda));
    return minimo;
}

void Adatta(QWidget *finestra, bool mostraTitoliScheda)
{
    if (auto *o =
            static_cast<Osservatore *>(finestra->findChild<QObject *>(NomeOsservatore, Qt::FindDirectChildrenOnly)))
        o->titoli(mostraTitoliScheda);
    else
        new Osservatore(finestra, mostraTitoliScheda);
    misura(finestra, mostraTitoliScheda);
}

} // namespace MisuraSchede
