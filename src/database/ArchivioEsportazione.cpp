// The temporary export database, made anew for every accounting export.
#include "database/mStruttureMDB.h"

#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/TabelleArchiviMinori.h"

#include <QFile>

namespace mStruttureMDB {

bool StrutturaArchivioEsportazione()
{
    if (tqGestioneTabelle::DatabaseAperto(QStringLiteral("dbTemp")))
        return true;
    const QString cartella = tqVersioni::CartellaTemp();
    const QString nome = QStringLiteral("Velmorasti");
    // An old file that cannot be deleted is opened and upgraded with its rows.
    const QString file = cartella + nome + QStringLiteral(".db");
    QFile::remove(file);
    if (!QFile::exists(file))
        QFile::remove(file + QStringLiteral("-journal"));
    ApriStruttura(cartella, nome);
    if (!StrutturaAperta())
        return false;
    try {
        StrutturaTabellaEsportazione();
    } catch (...) {
        ChiudiStruttura();
        throw;
    }
    ChiudiStruttura();
    return true;
}

} // namespace mStruttureMDB
