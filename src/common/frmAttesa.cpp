/*
 * Shows one borderless wait window whose message is an HTML page and whose moving bar is a picture
 * on that page. Istanza creates the window when there is none and Scarica destroys it, both
 * through one guarded pointer. Msg writes the page to disk, loads it, sizes and centres the
 * window, and runs the event loop before and after so that it gets painted while the caller is
 * busy. The animation works beside this: each new frame is registered as the page's picture and
 * the page is laid out again.
 */
#include "common/frmAttesa.h"

#include "common/Twip.h"
#include "common/tqVersioni.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMovie>
#include <QPointer>
#include <QProgressBar>
#include <QSaveFile>
#include <QTextBrowser>
#include <QUrl>

namespace {
// Clears itself when the main window destroys the wait window as its child, so the next Istanza
// builds a new one instead of returning a dangling pointer.
QPointer<frmAttesa> g_attesa;

constexpr int Larghezza = 6015;
constexpr int AltezzaSemplice = 800;
constexpr int AltezzaConProgresso = 1300;

// Without a visible main window the result is null: the wait window then has no parent, and only
// Scarica frees it.
QWidget *finestraPrincipale()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

frmAttesa::frmAttesa(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAttesa"));
    // The focus stays in the window the user was working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Read before the first call of Pixel, which would otherwise convert with the default 96.
    m_dpiX = Twip::DpiX(this);
    m_dpiY = Twip::DpiY(this);

    m_picAttesa = new QWidget(this);
    m_picAttesa->setObjectName(QStringLiteral("picAttesa"));
    m_picAttesa->setAutoFillBackground(true);
    m_picAttesa->setBackgroundRole(QPalette::Base);
    m_picAttesa->setGeometry(0, 0, Pixel(6000), Pixel(AltezzaSemplice, true));

    // The browser's own border lies outside the window.
    m_browser = new QTextBrowser(m_picAttesa);
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setOpenLinks(false);
    m_browser->setFocusPolicy(Qt::NoFocus);
    // At 96 dots an inch a pixel is 15 twips, so -45 puts the browser 3 pixels up and left; the
    // parent clips what sticks out.
    m_browser->setGeometry(Pixel(-45), Pixel(-45, true), Pixel(6300), Pixel(1600, true));

    m_barProgress = new QProgressBar(m_picAttesa);
    m_barProgress->setObjectName(QStringLiteral("barProgress"));
    // Spans 840 to 1215 twips: below the plain height of 800, inside the taller one of 1300.
    m_barProgress->setGeometry(Pixel(100), Pixel(840, true), Pixel(5790), Pixel(375, true));
    m_barProgress->setTextVisible(false);
    m_barProgress->hide();

    setFixedSize(Pixel(Larghezza), Pixel(AltezzaSemplice, true));
}

frmAttesa *frmAttesa::Istanza()
{
    if (!g_attesa)
        g_attesa = new frmAttesa(finestraPrincipale());
    return g_attesa;
}

void frmAttesa::Scarica()
{
    delete g_attesa.data();
    g_attesa = nullptr;
}

bool frmAttesa::Caricata()
{
    return !g_attesa.isNull();
}

int frmAttesa::Pixel(int twips, bool verticale) const
{
    return Twip::InPixel(twips, verticale ? m_dpiY : m_dpiX);
}

QString frmAttesa::Pagina(const QString &cMessaggio, quint8 nSize)
{
    // The message goes in as it is, so its mark-up takes effect.
    return QStringLiteral("<html><body><p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">"
                          "<font face=\"Tahoma\" size=\"") +
           QString::number(nSize) + QStringLiteral("\">") + cMessaggio +
           QStringLiteral("</font></p><p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">"
                          "<img border=\"0\" src=\"working.gif\" width=\"300\" height=\"10\"></p></body></html>");
}

void frmAttesa::Msg(const QString &cMessaggio, bool lProgress, quint8 nSize)
{
    m_messaggio = cMessaggio;
    m_progresso = lProgress;
    m_dimensione = nSize;
    // 1-2. The page, written to working.htm in the temporary folder.
    const QString cartella = tqVersioni::CartellaTemp();
    const QString pagina = cartella + QStringLiteral("working.htm");
    {
        // The page is replaced only by commit; a failed write leaves the earlier one in place.
        QSaveFile file(pagina);
        if (file.open(QIODevice::WriteOnly)) {
            file.write((Pagina(cMessaggio, nSize) + QLatin1Char('\n')).toUtf8());
            if (!file.commit())
                qWarning("frmAttesa: %s", qUtf8Printable(file.errorString()));
        }
    }
    QCoreApplication::processEvents();

    // 3. Shown from the file, so that working.gif is found beside it.
    AnimaBarra();
    const QUrl indirizzo = QUrl::fromLocalFile(pagina);
    // Every message uses the same address, and setting an unchanged source would not read the
    // rewritten page.
    if (m_browser->source() == indirizzo)
        m_browser->reload();
    else
        m_browser->setSource(indirizzo);
    m_browser->clearHistory();
    MostraBarra();

    // 4. Height, with room for the progress bar when asked.
    const int altezza = Pixel(lProgress ? AltezzaConProgresso : AltezzaSemplice, true);
    m_picAttesa->setFixedHeight(altezza);
    setFixedSize(Pixel(Larghezza), altezza);
    m_barProgress->setVisible(lProgress);
    // Centred only now, because the position depends on the size just set.
    Twip::Centra(this);
    if (!isVisible())
        show();
    raise();
    QCoreApplication::processEvents();
}

// The bar on the page moves: each frame of working.gif replaces the page's
// picture. Without working.gif the picture stays blank.
void frmAttesa::AnimaBarra()
{
    const QString gif = tqVersioni::CartellaTemp() + QStringLiteral("working.gif");
    // A running movie is kept across messages, so the bar doesn't restart; it is dropped when its
    // file is gone.
    if (!(m_barra && m_barra->fileName() == gif && QFile::exists(gif))) {
        delete m_barra;
        m_barra = nullptr;
        if (QFile::exists(gif)) {
            m_barra = new QMovie(gif, QByteArray(), this);
            connect(m_barra, &QMovie::frameChanged, this, &frmAttesa::MostraBarra);
            m_barra->start();
        }
    }
}

void frmAttesa::MostraBarra()
{
    QPixmap immagine;
    if (m_barra)
        immagine = m_barra->currentPixmap();
    // No movie or no decoded frame yet: a transparent picture of the size the page declares, 300
    // by 10, stands in.
    if (immagine.isNull()) {
        immagine = QPixmap(300, 10);
        immagine.fill(Qt::transparent);
    }
    QTextDocument *doc = m_browser->document();
    // Registered under both the full address and the bare name, so the picture is found by either.
    doc->addResource(QTextDocument::ImageResource,
                     QUrl::fromLocalFile(tqVersioni::CartellaTemp() + QStringLiteral("working.gif")), immagine);
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("working.gif")), immagine);
    // A new resource alone doesn't redraw the page; marking all of it dirty does.
    doc->markContentsDirty(0, doc->characterCount());
}
