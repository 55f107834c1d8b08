#include "sdihub/FinestraHubNonDisponibile.h"

#include "common/tqSistema.h"
#include "sdihub/HubSdi.h"

#include <QTimer>

bool HubApribile()
{
    return HubSdi::HubDisponibile();
}

FinestraHubNonDisponibile::FinestraHubNonDisponibile(const QString &nomeFinestra, const QString &didascalia,
                                                     QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(nomeFinestra);
    setWindowTitle(didascalia);
}

void FinestraHubNonDisponibile::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (m_detto)
        return;
    m_detto = true;
    // Said once it is up, then closed (the registry deletes it).
    QTimer::singleShot(0, this, [this] {
        tqSistema::Messaggio(HubSdi::MessaggioHubNonDisponibile, tqSistema::vbExclamation, windowTitle());
        close();
    });
}
