/*
 * Mounts a tiny tmpfs and fills it with page-sized files until writes fail, and binds a folder
 * read-only onto itself. Both classes depend on Isola having succeeded first, which they learn
 * from the shared g_isolato; without it their constructors mount nothing. The destructors detach
 * only what was really mounted.
 */
#include "DiscoPieno.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool g_isolato = false;

constexpr int Pagina = 4096;
constexpr int Pagine = 16;

} // namespace

// unshare moves only the calling thread, so threads started earlier would keep the old namespace.
// MS_PRIVATE stops later mounts from propagating out of it.
bool DiscoPieno::Isola()
{
    // What is mounted from here on is seen by this process (and its children) alone.
    g_isolato = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return g_isolato;
}

DiscoPieno::DiscoPieno(const QString &cartella, int pagineLibere) : m_cartella(cartella)
{
    if (!g_isolato || !QDir().mkpath(cartella))
        return;
    const QByteArray opzioni = QByteArray("size=") + QByteArray::number(Pagine * Pagina) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(cartella).constData(), "tmpfs", MS_NOSUID | MS_NODEV, opzioni.constData()) !=
        0)
        return;
    m_montato = true;
    Riempi(pagineLibere);
}

void DiscoPieno::Riempi(int pagineLibere)
{
    if (!m_montato)
        return;
    // Whole pages until none is left, then pagineLibere of them given back.
    const QByteArray pagina(Pagina, 'x');
    QStringList riempimento;
    for (;;) {
        // The counter carries on across calls, so O_EXCL never meets a file left by an earlier
        // Riempi.
        const QString file = QDir(m_cartella).filePath(QStringLiteral("riempimento-%1").arg(m_riempimenti++));
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            break;
        // A short or failed write means that the space ran out; that file is removed below and not
        // counted.
        const bool intera = ::write(fd, pagina.constData(), size_t(Pagina)) == Pagina;
        ::close(fd);
        if (!intera) {
            QFile::remove(file);
            break;
        }
        riempimento << file;
    }
    for (int i = 0; i < pagineLibere && !riempimento.isEmpty(); ++i)
        QFile::remove(riempimento.takeLast());
}

DiscoPieno::~DiscoPieno()
{
    if (m_montato)
        ::umount2(QFile::encodeName(m_cartella).constData(), MNT_DETACH);
}

CartellaSolaLettura::CartellaSolaLettura(const QString &cartella) : m_cartella(cartella)
{
    const QByteArray nome = QFile::encodeName(cartella);
    if (!g_isolato || ::mount(nome.constData(), nome.constData(), nullptr, MS_BIND, nullptr) != 0)
        return;
    // A bind ignores MS_RDONLY when first made, hence the second mount call.
    m_montata = ::mount(nullptr, nome.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    if (!m_montata)
        ::umount2(nome.constData(), MNT_DETACH);
}

CartellaSolaLettura::~CartellaSolaLettura()
{
    if (m_montata)
        ::umount2(QFile::encodeName(m_cartella).constData(), MNT_DETACH);
}
