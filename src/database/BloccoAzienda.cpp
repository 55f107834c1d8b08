/*
 * Implements the company locks with fcntl on the lock file's descriptor. Prendi parks a
 * read-locked descriptor in one static record until Rilascia, Esclusivo keeps a write-locked one
 * in the object, and InUso only tries a write lock and closes again. A lock lasts exactly as long
 * as its descriptor stays open.
 */
#include "database/BloccoAzienda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace BloccoAzienda {

namespace {

struct Condiviso
{
    int fd = -1;
    QString cartella;
};

Condiviso &condiviso()
{
    static Condiviso c;
    return c;
}

QString fileBlocco(const QString &cartella)
{
    QString c = cartella;
    if (!c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    return c + NomeFile;
}

// Opens (making it when missing) the lock file of a folder; -1 on failure.
// A link in its place is never followed.
int apri(const QString &cartella, bool crea)
{
    if (!QFileInfo(cartella).isDir())
        return -1;
    const QByteArray nome = QFile::encodeName(fileBlocco(cartella));
    // A write lock needs a descriptor open for writing, a read lock one open for reading.
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, and the lock with
    // it.
    int flag = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    if (crea)
        flag |= O_CREAT;
    int fd;
    do
        fd = ::open(nome.constData(), flag, 0660);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool blocca(int fd, short tipo)
{
    struct flock f = {};
    f.l_type = tipo;
    f.l_whence = SEEK_SET;
    // Start 0 and length 0 cover the whole file, even an empty one.
    f.l_start = 0;
    f.l_len = 0;
    // F_OFD_SETLK refuses a non-zero l_pid.
    f.l_pid = 0;
    int esito;
    do
        esito = ::fcntl(fd, F_OFD_SETLK, &f);
    while (esito < 0 && errno == EINTR);
    return esito == 0;
}

} // namespace

bool Prendi(const QString &cartellaAzienda)
{
    // The old lock goes first, so a failure below leaves no company held.
    Rilascia();
    const int fd = apri(cartellaAzienda, true);
    if (fd < 0)
        return false;
    if (!blocca(fd, F_RDLCK)) {
        ::close(fd);
        return false;
    }
    condiviso().fd = fd;
    condiviso().cartella = cartellaAzienda;
    return true;
}

void Rilascia()
{
    Condiviso &c = condiviso();
    if (c.fd >= 0)
        ::close(c.fd);
    c.fd = -1;
    c.cartella.clear();
}

QString CartellaBloccata()
{
    return condiviso().cartella;
}

Esclusivo::Esclusivo(const QString &cartellaAzienda)
{
    const int fd = apri(cartellaAzienda, true);
    if (fd < 0) {
        // A lock file that is not there and cannot be made: nobody holds it either.
        m_preso = !QFileInfo::exists(fileBlocco(cartellaAzienda));
        return;
    }
    if (blocca(fd, F_WRLCK)) {
        m_fd = fd;
        m_preso = true;
    } else {
        ::close(fd);
    }
}

Esclusivo::~Esclusivo()
{
    Rilascia();
}

void Esclusivo::Rilascia()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_preso = false;
}

bool InUso(const QString &cartellaAzienda)
{
    const int fd = apri(cartellaAzienda, false);
    if (fd < 0)
        return false;
    // A shared lock taken by Prendi in this same process also makes this fail.
    const bool libero = blocca(fd, F_WRLCK);
    ::close(fd);
    return !libero;
}

} // namespace BloccoAzienda
