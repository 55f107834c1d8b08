/*
 * Draws a fixed-size tile with a title and two buttons, one to restore and one to close. The
 * layout constants are in twips and go through pixel, which uses the widget's own ratio, before
 * they reach Qt. The tile carries out neither action itself: it emits Ripristina or Chiudi with
 * m_indice, so the receiver knows which tile was meant. TITOLO keeps the full title and displays a
 * version fitted to the designed width.
 */
#include "framework/ctlMinimize.h"

#include "common/Twip.h"
#include "framework/DisposizioneIcone.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

ctlMinimize::ctlMinimize(QWidget *parent) : QFrame(parent)
{
    // Set before the label is created, which inherits it; TITOLO measures the text with the
    // label's font.
    setFont(QFont(QStringLiteral("Tahoma"), 9, QFont::Bold));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Base));
    setPalette(p);

    m_etcTitolo = new QLabel(this);
    m_etcTitolo->setObjectName(QStringLiteral("etcTitolo"));
    // Keeps a title containing markup characters from being rendered as rich text.
    m_etcTitolo->setTextFormat(Qt::PlainText);
    m_etcTitolo->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pt = m_etcTitolo->palette();
    pt.setColor(QPalette::WindowText, Qt::white);
    m_etcTitolo->setPalette(pt);
    m_etcTitolo->installEventFilter(this);

    m_imgRipristina = new QToolButton(this);
    m_imgRipristina->setObjectName(QStringLiteral("imgRipristina"));
    m_imgRipristina->setToolTip(QStringLiteral("Ripristina in alto"));
    m_imgRipristina->setAutoRaise(true);
    m_imgRipristina->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    // A click on the button does not take the keyboard focus from the control that has it.
    m_imgRipristina->setFocusPolicy(Qt::NoFocus);
    // The index is read at the click, so a tile renumbered after construction sends its current
    // one.
    connect(m_imgRipristina, &QToolButton::clicked, this, [this] { emit Ripristina(m_indice); });

    m_imgChiudi = new QToolButton(this);
    m_imgChiudi->setObjectName(QStringLiteral("imgChiudi"));
    m_imgChiudi->setToolTip(QStringLiteral("Chiudi"));
    m_imgChiudi->setAutoRaise(true);
    m_imgChiudi->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_imgChiudi->setFocusPolicy(Qt::NoFocus);
    connect(m_imgChiudi, &QToolButton::clicked, this, [this] { emit Chiudi(m_indice); });

    disponi();
}

ctlMinimize::~ctlMinimize() = default;

double ctlMinimize::TwipPerPixelX() const
{
    return Twip::PerPixelX(this);
}

double ctlMinimize::TwipPerPixelY() const
{
    return Twip::PerPixelY(this);
}

QRect ctlMinimize::pixel(const QRect &t) const
{
    const double x = TwipPerPixelX();
    const double y = TwipPerPixelY();
    // With 15 twips to a pixel, a width of 300 becomes 20. Position and size are rounded
    // separately.
    return QRect(qRound(t.left() / x), qRound(t.top() / y), qRound(t.width() / x), qRound(t.height() / y));
}

int ctlMinimize::LarghezzaTwips() const
{
    // Converted back from whole pixels, so it can differ from the designed figure: at 15 twips to
    // a pixel, 100 becomes 7 pixels and returns as 105.
    return qRound(width() * TwipPerPixelX());
}

int ctlMinimize::AltezzaTwips() const
{
    return qRound(height() * TwipPerPixelY());
}

void ctlMinimize::disponi()
{
    // The tile's size is forced back to its own.
    setFixedSize(pixel(QRect(0, 0, DisposizioneIcone::LarghezzaIcona, DisposizioneIcone::AltezzaIcona)).size());
    const QRect titolo = pixel(DisposizioneIcone::Titolo);
    m_etcTitolo->move(titolo.topLeft());
    // The label sizes itself to its text, within its designed width.
    m_etcTitolo->setMaximumWidth(titolo.width());
    m_etcTitolo->adjustSize();
    m_imgRipristina->setGeometry(pixel(DisposizioneIcone::Ripristina));
    m_imgChiudi->setGeometry(pixel(DisposizioneIcone::Chiudi));
}

void ctlMinimize::TITOLO(const QString &titolo)
{
    m_titolo = titolo;
    // Both tooltips carry the full title, since the visible text may be shortened.
    m_etcTitolo->setToolTip(titolo);
    setToolTip(titolo);
    const QFontMetrics fm(m_etcTitolo->font());
    const double x = TwipPerPixelX();
    const QString mostrato =
        DisposizioneIcone::TitoloIcona(titolo, DisposizioneIcone::Titolo.width(),
                                       [&fm, x](const QString &t) { return qRound(fm.horizontalAdvance(t) * x); });
    m_etcTitolo->setText(mostrato);
    // The label's size still fits the old text, and disponi is not run again here.
    m_etcTitolo->adjustSize();
}

QString ctlMinimize::TitoloMostrato() const
{
    return m_etcTitolo->text();
}

void ctlMinimize::mouseDoubleClickEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton) {
        emit Ripristina(m_indice);
        return;
    }
    QFrame::mouseDoubleClickEvent(evento);
}

bool ctlMinimize::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_etcTitolo && evento->type() == QEvent::MouseButtonDblClick) {
        emit Ripristina(m_indice);
        // Stopping the event here keeps it from reaching the tile's own double-click handler,
        // which would emit Ripristina a second time.
        return true;
    }
    return QFrame::eventFilter(oggetto, evento);
}

void ctlMinimize::paintEvent(QPaintEvent *evento)
{
    // The tile's picture: a dark band under the white title.
    QPainter p(this);
    QLinearGradient sfondo(0, 0, 0, height());
    sfondo.setColorAt(0, QColor(0x3a, 0x5f, 0xa8));
    sfondo.setColorAt(1, QColor(0x1f, 0x3a, 0x73));
    p.fillRect(rect(), sfondo);
    p.setPen(QColor(0x9f, 0xb0, 0xd0));
    // A one-pixel outline extends one pixel past the rectangle's width and height; without the
    // reduction, the right and bottom edges would fall outside the tile.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFrame::paintEvent(evento);
}
