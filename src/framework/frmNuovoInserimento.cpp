#include "framework/frmNuovoInserimento.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

int pixel(double twip, double dpi)
{
    return int(std::lround(twip * (dpi > 0 ? dpi : 96) / 1440.0));
}

} // namespace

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

    const double dpiX = logicalDpiX(), dpiY = logicalDpiY();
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
        p->setFixedSize(pixel(1095, dpiX), pixel(375, dpiY));
        p->setAutoDefault(false);
        p->setCursor(Qt::ArrowCursor);
        p->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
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
    setFixedSize(pixel(4680, dpiX), pixel(1140, dpiY));
    if (const QScreen *schermo = QGuiApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());
}

void frmNuovoInserimento::Scarica()
{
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
    if (m_scaricaDaCodice)
        evento->accept();
    else
        evento->ignore();
}
