/*
 * Builds and paints a fixed-size window with the program's name, edition, version, notices and two
 * clickable addresses. The constructor makes the labels through one helper and loads the
 * background picture, which paintEvent later draws or replaces with a gradient. Clicks, keys and
 * loss of activation all end in close(), and closeEvent then decides whether the window may go, by
 * looking at the registered main window. The logo and the two addresses are watched by
 * eventFilter, which recognises them by object name and swallows the press, so such a click opens
 * a link and does not reach mousePressEvent.
 */
#include "shell/frmAbout.h"

#include "common/Twip.h"
#include "common/tqVersioni.h"
#include "database/ServiziAzienda.h"
#include "shell/Edizione.h"
#include "shell/InformazioniProgramma.h"
#include "shell/ServiziShell.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Makes one label owned by genitore, which deletes it. The object name matters beyond styling,
// because eventFilter tells the clickable labels apart by it. Plain text format shows characters
// such as < and & as they are written, not as markup.
QLabel *etichetta(QWidget *genitore, const QString &nome, const QString &testo, const QString &famiglia, qreal punti,
                  bool grassetto, const QColor &colore, Qt::Alignment allineamento)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    l->setTextFormat(Qt::PlainText);
    QFont f(famiglia);
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colore);
    l->setPalette(p);
    l->setAlignment(allineamento);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// May give null, so closeEvent tests the pointer before using it.
QWidget *finestraPrincipale()
{
    return ServiziAzienda::Principale().Finestra();
}

} // namespace

QString frmAbout::TestoVersione()
{
    return QStringLiteral("Versione ") + InformazioniProgramma::VersioneProgrammaConData();
}

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Informazioni su ") + Edizione::NomeProgramma);
    // The measures are in twips, 1440 to the inch: at 96 dpi one pixel is 15 twips, so 8970 x 4755
    // becomes 598 x 317 pixels.
    setFixedSize(Twip::Pixel(this, 8970, 4755));
    // frmMain unpacks this picture into the same temporary folder while it is being built. If the
    // file is not there when this constructor runs, the pixmap stays null and paintEvent falls
    // back to the gradient.
    m_sfondo = QPixmap(tqVersioni::CartellaTemp() + QStringLiteral("SfondoAbout.bmp"));

    const QColor bianco(Qt::white);
    const QColor blu(0x00, 0x00, 0x80);
    auto *nome = etichetta(this, QStringLiteral("etcLabel1"), Edizione::NomeProgramma,
                           QStringLiteral("Times New Roman"), 60, true, bianco, Qt::AlignCenter);
    auto *edizione = etichetta(this, QStringLiteral("etcLabel0"), Edizione::NomeEdizione,
                               QStringLiteral("MS Sans Serif"), 24, true, blu, Qt::AlignCenter);
    // Created empty: if TestoVersione throws, the label stays blank and the window still opens.
    auto *versione = etichetta(this, QStringLiteral("etcVersione"), QString(), QStringLiteral("Arial"), 9, true,
                               QColor(0x10, 0x20, 0x40), Qt::AlignRight | Qt::AlignVCenter);
    // The helper has no italic parameter, so the finished font is read back, changed and set
    // again.
    QFont fv = versione->font();
    fv.setItalic(true);
    versione->setFont(fv);
    // The version, then the program file's date; a failing step leaves what was set.
    try {
        versione->setText(TestoVersione());
    } catch (...) {
    }

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgTQLogo"));
    logo->setPixmap(QIcon::fromTheme(QStringLiteral("x-office-address-book")).pixmap(48, 48));
    logo->setCursor(Qt::PointingHandCursor);
    // A plain label has no click signal; the filter on the dialog stands in for one.
    logo->installEventFilter(this);

    auto *diritti1 =
        etichetta(this, QStringLiteral("etcTespola0"), Edizione::AvvisoDiritti1, QStringLiteral("Times New Roman"),
                  11.25, false, QColor(0x10, 0x20, 0x40), Qt::AlignLeft | Qt::AlignVCenter);
    auto *diritti2 =
        etichetta(this, QStringLiteral("etcTespola1"), Edizione::AvvisoDiritti2, QStringLiteral("Times New Roman"),
                  11.25, false, QColor(0x10, 0x20, 0x40), Qt::AlignLeft | Qt::AlignVCenter);
    auto *sito = etichetta(this, QStringLiteral("etcTespola2"), Edizione::SitoProduttore, QStringLiteral("Arial"), 9.75,
                           false, bianco, Qt::AlignRight | Qt::AlignVCenter);
    auto *posta = etichetta(this, QStringLiteral("etcTespola3"), Edizione::PostaAssistenza, QStringLiteral("Arial"),
                            9.75, false, bianco, Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *l : {sito, posta}) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }

    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(18, 14, 18, 12);
    colonna->addStretch(1);
    colonna->addWidget(nome);
    colonna->addWidget(edizione);
    colonna->addWidget(versione);
    // With a stretch of 1 above the titles and 2 below them, 90 spare pixels are shared as 30 and
    // 60, which keeps the titles above the middle.
    colonna->addStretch(2);
    auto *piede = new QHBoxLayout;
    piede->addWidget(logo, 0, Qt::AlignBottom);
    auto *avvisi = new QVBoxLayout;
    avvisi->setSpacing(0);
    avvisi->addWidget(diritti1);
    avvisi->addWidget(diritti2);
    piede->addLayout(avvisi);
    piede->addStretch(1);
    auto *collegamenti = new QVBoxLayout;
    collegamenti->setSpacing(0);
    collegamenti->addWidget(sito);
    collegamenti->addWidget(posta);
    piede->addLayout(collegamenti);
    colonna->addLayout(piede);
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (!m_sfondo.isNull()) {
        // Drawn into the whole client area, so a picture of another size is scaled to fit.
        p.drawPixmap(rect(), m_sfondo);
    } else {
        // Without the background picture: a light-grey to blue shade in its place.
        QLinearGradient sfumatura(rect().topLeft(), rect().bottomLeft());
        sfumatura.setColorAt(0.0, QColor(0x3d, 0x5f, 0x9e));
        // On a window 317 pixels high this middle colour falls about 174 pixels from the top.
        sfumatura.setColorAt(0.55, QColor(0x9c, 0xb3, 0xdb));
        sfumatura.setColorAt(1.0, QColor(0xc0, 0xc0, 0xc0));
        p.fillRect(rect(), sfumatura);
    }
    QDialog::paintEvent(event);
}

// Receives clicks on the bare window and on labels without a filter, since a plain label passes
// the press on to its parent.
void frmAbout::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    close();
}

// The base class is not called, so Esc is treated like the other keys and goes through close() and
// the check in closeEvent.
void frmAbout::keyPressEvent(QKeyEvent *event)
{
    Q_UNUSED(event);
    close();
}

// The event comes both on gaining and on losing activation, hence the isActiveWindow() test; the
// isVisible() test keeps a hidden window from being closed again.
void frmAbout::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        close();
}

// A refused close is not retried here. Once the main window is enabled another close is needed,
// such as the one from frmMain::ScaricaAbout. With no main window the close is accepted.
void frmAbout::closeEvent(QCloseEvent *event)
{
    // During start-up the splash stays until the main window is enabled.
    QWidget *principale = finestraPrincipale();
    if (principale && !principale->isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Returning true ends the press here; presses on other objects and other event types go on to the
// base class.
bool frmAbout::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonPress) {
        const QString nome = oggetto->objectName();
        MainModulo::ServiziShell &s = MainModulo::Servizi();
        if (nome == QStringLiteral("etcTespola2") || nome == QStringLiteral("imgTQLogo")) {
            s.ApriCollegamento(QUrl(Edizione::SitoProduttore));
            return true;
        }
        if (nome == QStringLiteral("etcTespola3")) {
            s.ApriCollegamento(QUrl(QStringLiteral("mailto:") + Edizione::PostaAssistenza));
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}
