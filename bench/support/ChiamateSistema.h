#pragma once

// The system calls, and among them the syncs (fsync, fdatasync), that the
// calling thread (and the threads it starts meanwhile) makes while an object
// of this class counts: read from the kernel's tracepoints through
// perf_event_open, so that nothing of the code measured changes. Where the
// kernel does not let this process count them (no tracefs, no right to its
// tracepoints), Pronto() is false and Motivo() says why.
//
//     ChiamateSistema conta;
//     conta.Avvia();
//     ... the work ...
//     const ChiamateSistema::Conteggio c = conta.Ferma();
//
// Header only.

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

class ChiamateSistema
{
public:
    struct Conteggio
    {
        std::uint64_t chiamate = 0;
        std::uint64_t fsync = 0;
        std::uint64_t fdatasync = 0;
        std::uint64_t sincronizzazioni() const { return fsync + fdatasync; }
    };

    ChiamateSistema()
    {
        static const char *const eventi[] = {"raw_syscalls/sys_enter", "syscalls/sys_enter_fsync",
                                             "syscalls/sys_enter_fdatasync"};
        for (size_t i = 0; i < m_fd.size(); ++i) {
            m_fd[i] = apri(eventi[i]);
            if (m_fd[i] < 0)
                return;
        }
    }
    ~ChiamateSistema()
    {
        for (int fd : m_fd)
            if (fd >= 0)
                ::close(fd);
    }
    ChiamateSistema(const ChiamateSistema &) = delete;
    ChiamateSistema &operator=(const ChiamateSistema &) = delete;

    bool Pronto() const { return m_motivo.empty(); }
    const std::string &Motivo() const { return m_motivo; }

    void Avvia()
    {
        for (int fd : m_fd)
            if (fd >= 0) {
                ::ioctl(fd, PERF_EVENT_IOC_RESET, 0);
                ::ioctl(fd, PERF_EVENT_IOC_ENABLE, 0);
            }
    }
    Conteggio Ferma()
    {
        for (int fd : m_fd)
            if (fd >= 0)
                ::ioctl(fd, PERF_EVENT_IOC_DISABLE, 0);
        Conteggio c;
        c.chiamate = valore(m_fd[0]);
        c.fsync = valore(m_fd[1]);
        c.fdatasync = valore(m_fd[2]);
        return c;
    }

private:
    int apri(const char *evento)
    {
        std::ifstream f(std::string("/sys/kernel/tracing/events/") + evento + "/id");
        std::uint64_t id = 0;
        if (!(f >> id)) {
            m_motivo = std::string("tracepoint ") + evento + " not readable in /sys/kernel/tracing";
            return -1;
        }
        perf_event_attr a;
        std::memset(&a, 0, sizeof a);
        a.type = PERF_TYPE_TRACEPOINT;
        a.size = sizeof a;
        a.config = id;
        a.disabled = 1;
        a.inherit = 1;
        const int fd = int(::syscall(SYS_perf_event_open, &a, 0, -1, -1, PERF_FLAG_FD_CLOEXEC));
        if (fd < 0)
            m_motivo = std::string("perf_event_open ") + evento + ": " + std::strerror(errno);
        return fd;
    }
    static std::uint64_t valore(int fd)
    {
        std::uint64_t n = 0;
        if (fd < 0 || ::read(fd, &n, sizeof n) != ssize_t(sizeof n))
            return 0;
        return n;
    }

    std::array<int, 3> m_fd{-1, -1, -1};
    std::string m_motivo;
};
