/*
 * Takes a shared lock on the company's lock file through a descriptor of its own. An open file
 * description lock belongs to that open file and not to the process, so it can block an exclusive
 * lock requested within the same test process.
 */
#pragma once

#include "database/BloccoAzienda.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// Another program with the company open: its shared in-use lock, held while
// the object lives.
class AltroProgramma
{
public:
    explicit AltroProgramma(const QString &cartella)
        : m_fd(::open(QFile::encodeName(cartella + BloccoAzienda::NomeFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                      0600))
    {
        // Zeroing is needed: l_len 0 covers the whole file, and l_pid must be 0 for this kind of
        // lock.
        struct flock f = {};
        f.l_type = F_RDLCK;
        f.l_whence = SEEK_SET;
        m_preso = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &f) == 0;
    }
    ~AltroProgramma()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    AltroProgramma(const AltroProgramma &) = delete;
    AltroProgramma &operator=(const AltroProgramma &) = delete;
    bool preso() const { return m_preso; }

private:
    int m_fd = -1;
    bool m_preso = false;
};
