/*
 * Shows a local HTML page in a browser that fills the window's single card. The constructor builds
 * the card and the browser and then the frame, which drives the rest through two events:
 * SchedaAzzera loads the page or a short notice, and SchedaVisualizza reduces the frame's buttons
 * to one for closing.
 */
#include "shell/frmElencoTutorial.h"

#include "common/Percorsi.h"
#include "framework/SchedaInput.h"
#include "framework/tqExplorerBar.h"
#include "platform/BrowserPagine.h"

#include <QFileInfo>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QString frmElencoTutorial::PaginaTutorial()
{
    // No separator is added, so the program folder must come with its trailing slash.
    return tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma) + QStringLiteral("Tutorial/Tutorial.htm");
}

frmElencoTutorial::frmElencoTutorial(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("frmElencoTutorial"));
    setWindowTitle(QStringLiteral("Elenco Tutorial On Line"));

    // The card, the browser filling it.
    QWidget *card = SchedaInput::Crea(this, SchedaInput::Aspetto::Grigia);
    m_www = new BrowserPagine(card);
    m_www->setObjectName(QStringLiteral("www"));
    // Links to outside addresses open in the system's browser, so this one keeps showing the local
    // page.
    m_www->setOpenExternalLinks(true);
    auto *colonna = new QVBoxLayout(card);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(m_www);
    resize(800, 600);

    // Created after the card and the browser, because its events use m_www.
    m_frame = new tqExplorerBar(this, this);
}

frmElencoTutorial::~frmElencoTutorial() = default;

void frmElencoTutorial::SchedaAzzera(DatiScheda &, QString &)
{
    const QString pagina = PaginaTutorial();
    if (!QFileInfo::exists(pagina)) {
        // Without the list the card says so, never a blank page.
        m_www->setHtml(QStringLiteral("<p align=\"center\">") + TestoSenzaElenco().toHtmlEscaped() +
                       QStringLiteral("</p>"));
        return;
    }
    m_www->setSource(QUrl::fromLocalFile(pagina));
}

void frmElencoTutorial::SchedaVisualizza(DatiScheda &, qint32, quint8)
{
    m_frame->ButtonOK()->hide();
    QPushButton *chiudi = m_frame->ButtonANNULLA();
    chiudi->setText(QStringLiteral("&Chiudi"));
    chiudi->setFocus(Qt::OtherFocusReason);
}
