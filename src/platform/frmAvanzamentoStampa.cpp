#include "platform/frmAvanzamentoStampa.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmAvanzamentoStampa::frmAvanzamentoStampa(QWidget *proprietario, const QString &titolo) : QDialog(proprietario)
{
    setObjectName(QStringLiteral("frmAvanzamentoStampa"));
    setWindowTitle(QStringLiteral("Stampa in corso"));
    setModal(false);

    m_lblTitolo = new QLabel(titolo, this);
    m_lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    m_barAvanzamento = new QProgressBar(this);
    m_barAvanzamento->setObjectName(QStringLiteral("barAvanzamento"));
    m_barAvanzamento->setRange(0, 100);
    m_barAvanzamento->setValue(0);
    m_cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    m_cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_cmdAnnulla);
    pulsanti->addStretch();
    auto *principale = new QVBoxLayout(this);
    principale->addWidget(m_lblTitolo);
    principale->addWidget(m_barAvanzamento);
    principale->addLayout(pulsanti);
    setMinimumWidth(360);

    connect(m_cmdAnnulla, &QPushButton::clicked, this, [this] { ImpostaInterrotta(true); });

    // Shown at once; a dialog shows centred on its owner's window.
    show();
    QCoreApplication::processEvents();
}

void frmAvanzamentoStampa::ImpostaAvanzamento(int percento)
{
    m_barAvanzamento->setValue(qBound(0, percento, 100));
    QCoreApplication::processEvents();
}

int frmAvanzamentoStampa::LeggiAvanzamento() const
{
    return m_barAvanzamento->value();
}

bool frmAvanzamentoStampa::Interrotta() const
{
    return m_interrotta;
}

void frmAvanzamentoStampa::ImpostaInterrotta(bool interrotta)
{
    m_interrotta = interrotta;
    m_cmdAnnulla->setEnabled(!interrotta);
}

void frmAvanzamentoStampa::reject()
{
    // Esc asks to stop; the window stays until the job ends.
    ImpostaInterrotta(true);
}

void frmAvanzamentoStampa::closeEvent(QCloseEvent *evento)
{
    // The user's close asks to stop, as Annulla; the job closes the window itself when it ends.
    if (evento->spontaneous()) {
        ImpostaInterrotta(true);
        evento->ignore();
        return;
    }
    // Not QDialog's closeEvent: it would reject, which here only asks to stop.
    evento->accept();
}
