/*
 * Keeps the folder slots in one process-wide list that grows on demand.
 */
#include "common/Percorsi.h"

#include <QStringList>

namespace tqGestioneTabelle {

namespace {
QStringList &percorsi()
{
    static QStringList p;
    return p;
}
} // namespace

QString Percorso(int slot, const QString &nuovoValore)
{
    QStringList &p = percorsi();
    if (slot < 0)
        return QString();
    // Even a read grows the list: slot 4 on an empty one makes five entries.
    while (p.size() <= slot)
        p.append(QString());
    const QString precedente = p.at(slot);
    if (!nuovoValore.isEmpty())
        p[slot] = nuovoValore;
    return precedente;
}

} // namespace tqGestioneTabelle
