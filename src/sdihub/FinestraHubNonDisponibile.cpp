#include "sdihub/FinestraHubNonDisponibile.h"

#include "common/tqSistema.h"
#include "sdihub/HubSdi.h"
#include "shell/Dispatcher.h"

bool HubApribile()
{
    return HubSdi::HubDisponibile();
}

FinestraHubNonDisponibile::FinestraHubNonDisponibile(const QString &nomeFinestra, const QString &didascalia,
                                                     QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(nomeFinestra);
    // Titled as the menu item the user chose; the window's own caption when no item shows it.
    const QString voce = MainModulo::DidascaliaFinestra(nomeFinestra);
    setWindowTitle(voce.isEmpty() ? didascalia : voce);
}

void FinestraHubNonDisponibile::setVisible(bool visibile)
{
    // Never on screen: asked to show, it says why and goes.
    if (!visibile) {
        QWidget::setVisible(false);
        return;
    }
    if (m_detto)
        return;
    m_detto = true;
    tqSistema::Messaggio(HubSdi::MessaggioHubNonDisponibile, tqSistema::vbInformation, windowTitle());
    deleteLater();
}
