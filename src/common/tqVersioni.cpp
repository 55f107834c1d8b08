/*
 * Builds version strings and sortable version keys, and finds or makes the temporary folder.
 * ChiaveVersione falls back on VersioneProgramma when given an empty version. CartellaTemp first
 * tries a fixed per-user name, which cartellaPrivata must accept, and otherwise a randomly named
 * folder kept in statics for later calls.
 */
#include "common/tqVersioni.h"

#include "common/Errore.h"

#include <QDir>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tqVersioni {

QString VersioneProgramma()
{
    return QStringLiteral("%1.%2.%3")
        .arg(VELMORASTI_VERSIONE_MAJOR)
        .arg(VELMORASTI_VERSIONE_MINOR)
        .arg(VELMORASTI_VERSIONE_REVISION);
}

QString ChiaveVersione(QString &cVersione)
{
    if (cVersione.isEmpty())
        cVersione = VersioneProgramma();
    const QStringList parti = cVersione.split(QLatin1Char('.'));
    if (parti.size() < 3)
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo"),
                     QStringLiteral("ChiaveVersione"));
    QString chiave;
    // Padding makes text order follow numeric order: 2.10.3 gives 000200100003, which sorts after
    // 000200090000 for 2.9.0. A part that is not a number counts as 0, one above 9999 widens the
    // key, and parts after the third are ignored.
    for (int i = 0; i < 3; ++i)
        chiave += QStringLiteral("%1").arg(parti.at(i).trimmed().toLongLong(), 4, 10, QLatin1Char('0'));
    return chiave;
}

namespace {

// True when the path is a real folder (not a link) owned by this user; its
// mode is then set to 0700.
bool cartellaPrivata(const QByteArray &percorso)
{
    struct stat st
    {
    };
    // lstat describes a link itself, not its target, so a link fails the S_ISDIR test below.
    if (lstat(percorso.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && chmod(percorso.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString CartellaTemp()
{
    const QString base = QDir::tempPath();
    const QString nome = base + QStringLiteral("/velmorasti-%1").arg(getuid());
    const QByteArray percorso = QFile::encodeName(nome);
    // EEXIST is normal once an earlier call has made the folder; its owner is checked next.
    if (mkdir(percorso.constData(), 0700) != 0 && errno != EEXIST)
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("Impossibile creare la cartella temporanea %1").arg(nome),
                     QStringLiteral("CartellaTemp"));
    if (cartellaPrivata(percorso))
        return nome + QLatin1Char('/');

    // The fixed name is taken by someone else: use a fresh private folder for this run.
    static QString riserva;
    static QString baseRiserva;
    // Made again only if the system temporary path changed or the folder has vanished.
    if (riserva.isEmpty() || baseRiserva != base || !QDir(riserva).exists()) {
        QByteArray modello = QFile::encodeName(nome + QStringLiteral("-XXXXXX"));
        // mkdtemp fills in the X's inside modello and returns a pointer into it, so the name is
        // decoded while modello still exists.
        if (char *creata = mkdtemp(modello.data())) {
            riserva = QFile::decodeName(creata);
            baseRiserva = base;
        } else {
            throw Errore(CodiciErrore::ArgomentoNonValido,
                         QStringLiteral("Impossibile creare una cartella temporanea privata in %1").arg(base),
                         QStringLiteral("CartellaTemp"));
        }
    }
    return riserva + QLatin1Char('/');
}

} // namespace tqVersioni
