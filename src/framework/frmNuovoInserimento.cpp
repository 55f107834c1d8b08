/*
 * Builds a three-button question whose answer is read after the window has hidden itself. Each
 * button stores its index in nScelta and hides the dialog, so the object and its answer survive
 * the press. Closing is refused unless Scarica has raised m_scaricaDaCodice, which closeEvent
 * checks.
 */
#include "framework/frmNuovoInserimento.h"

#include "common/Twip.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmNuovoInserimento::frmNuovoInserimento(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNuovoInserimento"));
    setWindowTitle(QStringLiteral("Modalità Nuovo Inserimento"));
    // A fixed tool window without minimise or maximise box, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette bianco = palette();
    bianco.setColor(QPalette::Window, Qt::white);
    setPalette(bianco);

    auto *testo = new QLabel(QStringLiteral("Si vogliono effettuare altri inserimenti ?"), this);
    testo->setObjectName(QStringLiteral("lblDomanda"));
    testo->setAlignment(Qt::AlignCenter);
    testo->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    const std::array<QString, 3> didascalie = {QStringLiteral("&No"), QStringLiteral("&Si"),
                                               QStringLiteral("Si, &tanti")};
    for (int i = 0; i < 3; ++i) {
        auto *p = new QPushButton(didascalie[size_t(i)], this);
        p->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        p->setFixedSize(Twip::Pixel(this, 1095, 375));
        // With auto-default on, Enter would press whichever button has the focus; off, it goes to
        // button 0, made the default below.
        p->setAutoDefault(false);
        p->setCursor(Qt::ArrowCursor);
        p->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
        // The index is captured by value, since the loop variable is gone when the click comes.
        connect(p, &QPushButton::clicked, this, [this, i] {
            nScelta = i;
            hide();
        });
        pulsanti->addWidget(p);
        m_cmdButton[size_t(i)] = p;
    }
    pulsanti->addStretch();
    m_cmdButton[0]->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(testo);
    layout->addLayout(pulsanti);
    setFixedSize(Twip::Pixel(this, 4680, 1140));
    // Centring comes after the fixed size is set, so that it works on the final size.
    Twip::Centra(this);
}

void frmNuovoInserimento::Scarica()
{
    // close() delivers its event before it returns, so the flag needs to stand only around the
    // call.
    m_scaricaDaCodice = true;
    close();
    m_scaricaDaCodice = false;
}

void frmNuovoInserimento::reject()
{
    // Esc does not close the window.
}

void frmNuovoInserimento::closeEvent(QCloseEvent *evento)
{
    // QDialog's own handler is not called: it closes through reject, which does nothing here, so
    // even Scarica would be refused.
    if (m_scaricaDaCodice)
        evento->accept();
    else
        evento->ignore();
}
