/*
 * Joins the generic data location with the producer and program names and calls mkpath each time,
 * so a folder deleted meanwhile is made again.
 */
#include "shell/CartellaUtente.h"

#include "shell/Edizione.h"

#include <QDir>
#include <QStandardPaths>

namespace CartellaUtente {

QString Cartella()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a base the path would start at the root.
    if (base.isEmpty())
        return QString();
    const QString cartella = base + QLatin1Char('/') + Edizione::NomeProduttore + QLatin1Char('/') +
                             Edizione::NomeProgramma + QLatin1Char('/');
    if (!QDir().mkpath(cartella))
        return QString();
    return cartella;
}

} // namespace CartellaUtente
