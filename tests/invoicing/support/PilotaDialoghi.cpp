/*
 * Polls every 5 ms for an active modal window and either runs the first queued action on it, when
 * the names match, or records it and rejects it if it is a QDialog.
 */
#include "PilotaDialoghi.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

PilotaDialoghi::PilotaDialoghi()
{
    connect(&m_timer, &QTimer::timeout, this, &PilotaDialoghi::passo);
    m_timer.start(5);
}

void PilotaDialoghi::poi(const QString &finestra, Azione azione)
{
    m_azioni.enqueue({finestra, std::move(azione)});
}

void PilotaDialoghi::passo()
{
    // A tick that arrives while an action runs its own event loop is skipped.
    if (m_inCorso)
        return;
    QWidget *w = QApplication::activeModalWidget();
    // A window is acted on once it is shown and active (its keys reach it).
    if (!w || !w->isVisible() || !w->isActiveWindow())
        return;
    m_inCorso = true;
    if (m_azioni.isEmpty() || m_azioni.head().first != w->objectName()) {
        inattese << w->objectName();
        if (auto *d = qobject_cast<QDialog *>(w))
            d->done(QDialog::Rejected);
    } else {
        const auto azione = m_azioni.dequeue();
        azione.second(w);
    }
    m_inCorso = false;
}
