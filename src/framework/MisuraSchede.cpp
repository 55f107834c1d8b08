#include "framework/MisuraSchede.h"

#include "common/PosizioneFinestre.h"
#include "common/Twip.h"
#include "framework/DisposizioneFrame.h"
#include "framework/SpazioScheda.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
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

QSize ContenutoMinimo(const QWidget *finestra)
{
    static const QRegularExpression nome(QStringLiteral("^cor(Input|Stampa|Scheda)\\d+$"));
    // The window's cards wherever the frame holds them; a frame inside a
    // card (a sub-frame, an inner card) is the card's own.
    const auto dentroUnaScheda = [finestra](const QWidget *w) {
        for (const QWidget *p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
            if (nome.match(p->objectName()).hasMatch())
                return true;
        return false;
    };
    QSize minimo(0, 0);
    for (const QWidget *scheda : finestra->findChildren<const QWidget *>(nome)) {
        if (scheda->objectName().startsWith(QLatin1String("corScheda")) || dentroUnaScheda(scheda))
            continue;
        minimo = minimo.expandedTo(SpazioScheda::Necessario(scheda, SpazioScheda::Interne::Tutte));
    }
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
