#pragma once

#include <QObject>
#include <QQueue>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Acts on the modal windows of a test as they come up: each queued action
// runs on the window named by it once that window is the active modal one.
// A window that comes up with no action waiting is recorded and closed.
class PilotaDialoghi : public QObject
{
public:
    using Azione = std::function<void(QWidget *)>;

    PilotaDialoghi();
    void poi(const QString &finestra, Azione azione);
    int rimaste() const { return int(m_azioni.size()); }
    QStringList inattese;

private:
    void passo();

    QTimer m_timer;
    QQueue<QPair<QString, Azione>> m_azioni;
    bool m_inCorso = false;
};
