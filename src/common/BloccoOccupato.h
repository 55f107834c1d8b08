#pragma once

#include <QDateTime>
#include <QString>

// Busy locks of the data folder: a file made new by whoever takes it, that
// says who holds it, a line each: its first line (the kind of lock, or the
// work that holds it), the host, the process, the time it was written (ISO
// 8601, UTC) and the program. Other programs read the first three lines only.
//
// A lock is stale when its holder is gone: one of a process of this host that
// has ended at once; one of another host, whose processes cannot be seen,
// once it is older than the limit its users give. Its age counts from the
// time it carries (from its file's last change when it carries none); a time
// still to come counts from when the lock was first seen with it, so that a
// PC whose clock runs ahead cannot keep a lock for ever.
namespace BloccoOccupato {

struct Titolare
{
    QString intestazione;
    QString host;
    qint64 pid = 0;
    QDateTime scritto; // invalid when the lock does not carry it
    QString programma; // "" when the lock does not carry it
    // The lock says who holds it: a host and a process.
    bool noto() const { return !host.isEmpty() && pid > 0; }
};

QString NomeHost();
// True when a process of this host with that number lives.
[[nodiscard]] bool ProcessoVivo(qint64 pid);

// What the lock file says (a Titolare without host and process when it cannot
// be read, or is not in this form).
Titolare Leggi(const QString &fileBlocco);
// ... as the content read says.
Titolare Interpreta(const QByteArray &contenuto);
// The lock's content for this process, each line ended by fineRiga.
QByteArray Contenuto(const QString &intestazione, const char *fineRiga = "\n");
// Makes the lock new with contenuto (never through a link, never over an
// entry bearing its name, the office's group's whatever the mask). False when
// the name is taken or the file cannot be written (nothing is left then).
[[nodiscard]] bool Scrivi(const QString &fileBlocco, const QByteArray &contenuto);

// The age of one lock as its watcher counts it, call after call.
class Eta
{
public:
    // Seconds since the lock counts as written, at adesso: from scritto (the
    // time it carries, or else its file's last change); a time still to come
    // counts from the call that first saw it. -1 when scritto is invalid.
    qint64 Secondi(const QDateTime &scritto, const QDateTime &adesso);

private:
    QDateTime m_letto;
    QDateTime m_dallOra;
    bool m_primaLettura = true;
};

// The time a lock counts from as it says (its own, else its file's last change).
QDateTime Scritto(const QString &fileBlocco, const Titolare &titolare);

// True when the holder is gone: a process of this host that has ended, or,
// for one that cannot be seen (another host's, or a lock naming none), an
// age past limite seconds (an unknown age, -1, counts as past it).
[[nodiscard]] bool Abbandonato(const Titolare &titolare, qint64 eta, qint64 limite);

} // namespace BloccoOccupato
