#include "postel/InvioBollettini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace InvioBollettini {

QString NomeFilePostel(int tipo, const QString &codiceDitta, const QString &da, const QString &a, const QString &anno)
{
    const QString base = codiceDitta + QStringLiteral("_Fatture") + da + QLatin1Char('_') + a + QLatin1Char('_') + anno;
    switch (tipo) {
    case Lettera:
        return codiceDitta + QStringLiteral("_Lettera.doc");
    case Dati:
        return base + QStringLiteral(".xls");
    case Modulo:
        return base + QStringLiteral(".pdf");
    case Base:
        return base;
    default:
        return QString();
    }
}

bool FileInUso(const QString &percorso)
{
    const QFileInfo info(percorso);
    if (!info.exists() || info.isSymLink() || !info.isFile())
        return false;
    // The lock file an office suite keeps beside a document it has open.
    if (QFileInfo::exists(info.dir().filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'))))
        return true;
    // An advisory lock of another process, or of ApriFile in this one (flock
    // locks belong to the open file, so a second open here meets them too).
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool inUso = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        inUso = errno == EWOULDBLOCK;
    else
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return inUso;
}

QString MessaggioFileInUso(const QString &percorso)
{
    return QStringLiteral("File ") + percorso + QStringLiteral(" in uso!\r\nChiudere il file e riprovare.");
}

QString MessaggioFileNonTrovato(const QString &percorso)
{
    return QStringLiteral("File ") + percorso + QStringLiteral("\r\nnon trovato!");
}

} // namespace InvioBollettini
