#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

// Busy locks of the data folder: a file made new by whoever takes it, that
// says who holds it, a line each: its first line (the kind of lock, or the
// work that holds it), the host, the process, the time it was written (ISO
// 8601, UTC), the program and what tells that process apart from any other
// that had or will have its number (the boot of the host and the process's
// start). Other programs read the first three lines only; a lock of an earlier
// version has no sixth line, and is judged by its process number alone.
//
// A lock is stale when its holder is gone: one of a process of this host that
// has ended (or whose number now belongs to another process: the host
// restarted, or the number came round again) at once; one of another host,
// whose processes cannot be seen, once this PC has seen it for longer than
// the limit its users give. That age is elapsed time on this PC, from the
// first time this PC saw the lock, whatever time the lock carries (another
// PC's clock may be late or ahead): each PC keeps its first sighting beside
// the lock (".NAME.visto", a line per PC and lock seen), so that a start of
// the program counts from then too. A sighting that cannot be read whole is
// written again whole, aside then renamed.
//
// A stale lock is taken over in steps that never remove another's: moved
// aside under a name of the taker's own (".NAME.parte.<host>.<process>.<n>"),
// read there, and deleted only when it is the very entry judged; anything
// else is put back, waiting for the name to be free, and never removed. A
// party that makes a lock anew (after a takeover, or at a free name) keeps it
// only when no lock whose holder is not gone lies aside meanwhile (one that a
// taker moved by mistake, about to be put back): else it gives its own back
// at once and tries again. So of several parties only one holds it. A lock is
// given back the same way, only while it is the one its holder wrote; its
// holder finds it aside too.
namespace BloccoOccupato {

struct Titolare
{
    QString intestazione;
    QString host;
    qint64 pid = 0;
    QDateTime scritto; // invalid when the lock does not carry it
    QString programma; // "" when the lock does not carry it
    QString identita;  // "" when the lock does not carry it (IdentitaProcesso)
    // The lock says who holds it: a host and a process.
    bool noto() const { return !host.isEmpty() && pid > 0; }
};

// The entry at a lock's name as read at one moment.
struct Lettura
{
    bool presente = false;  // something bears the name (a link too: never followed)
    bool leggibile = false; // a regular file of a short text, read whole
    QByteArray contenuto;   // what it holds ("" unless leggibile)
    Titolare titolare;      // as the content says
    QDateTime modificato;   // its last change
    unsigned tipo = 0;      // the kind of entry (file, link, folder...)
    qint64 modificaNs = 0;  // its last change, in nanoseconds
    // The same entry as altra: the same kind and content and, when the content
    // does not name its holder (an empty file, another program's, anything
    // unreadable), the same last change: a lock made since at the name is
    // another.
    [[nodiscard]] bool Stessa(const Lettura &altra) const;
};

QString NomeHost();
// True when a process of this host with that number lives.
[[nodiscard]] bool ProcessoVivo(qint64 pid);
// What tells the process of this host with that number apart from any other
// that had it or will have it: the host's boot and the process's start, as
// "<boot> <start>"; "" when it cannot be read (no such process, or one this
// user cannot see).
QString IdentitaProcesso(qint64 pid);

// What bears the lock's name now (a Lettura not presente when nothing does).
Lettura Leggi(const QString &fileBlocco);
// Who holds the lock as its content says (a Titolare without host and process
// when the content is not in this form).
Titolare Interpreta(const QByteArray &contenuto);
// The lock's content for this process, each line ended by fineRiga.
QByteArray Contenuto(const QString &intestazione, const char *fineRiga = "\n");
// Makes the lock new with contenuto (never through a link, never over an
// entry bearing its name, the office's group's whatever the mask). False when
// the name is taken or the file cannot be written (nothing is left then).
[[nodiscard]] bool Scrivi(const QString &fileBlocco, const QByteArray &contenuto);

// The time a lock counts from as it says (its own, else its file's last change).
QDateTime Scritto(const Lettura &letta);

// The ages of the locks of one name as one watcher counts them, call after call.
class Eta
{
public:
    // Seconds this PC has seen the entry read as letta (the lock at its name,
    // or one put aside) up to adesso, this PC's clock: from its first sighting
    // on this PC, kept beside the lock (written there when missing, damaged or
    // later than this watcher's own), whatever time the entry carries. A lock
    // of a process of this host, which its process judges, counts from when
    // this watcher first saw it.
    qint64 Secondi(const QString &fileBlocco, const Lettura &letta, const QDateTime &adesso);

private:
    QHash<QByteArray, QDateTime> m_visti;
};

// True when the holder is gone: a process of this host that has ended (or
// whose number another process now has), or, for one that cannot be seen
// (another host's, or a lock naming none), an age past limite seconds (an
// unknown age, -1, counts as past it).
[[nodiscard]] bool Abbandonato(const Titolare &titolare, qint64 eta, qint64 limite);
// True when the lock names a process of this host that has ended (or whose
// number another process now has): stale whatever its age.
[[nodiscard]] bool FinitoSuQuestoHost(const Titolare &titolare);

// How the users of a lock judge an entry they read (the lock, or one put
// aside): true when its holder is gone. An empty one knows only the
// processes of this host (FinitoSuQuestoHost).
using Giudizio = std::function<bool(const QString &fileBlocco, const Lettura &letta)>;

// Takes out of the way the entry judged abandoned (read as giudicata): true
// when it is gone and the name free; false, the name as it was, when the name
// bears another entry by now (judge it again), nothing, or an entry that
// cannot be removed (a folder). What a taker killed meanwhile left aside is
// set right first (giudizio judges it).
[[nodiscard]] bool TogliAbbandonato(const QString &fileBlocco, const Lettura &giudicata, const Giudizio &giudizio = {});

// Makes the lock new with contenuto and keeps it only when no entry whose
// holder is not gone (giudizio) lies aside: true when held. False when the
// name is taken or cannot be written, or a lock put aside by another party
// stays there (nothing of this call is left then).
[[nodiscard]] bool Prendi(const QString &fileBlocco, const QByteArray &contenuto, const Giudizio &giudizio = {});

// Gives back the lock this process wrote with contenuto: removed only while it
// is the one written, at its name or where a party put it aside (one taken
// over meanwhile by another party stays).
void Rilascia(const QString &fileBlocco, const QByteArray &contenuto);

// A lock held by this process, given back when it goes.
class Presa
{
public:
    Presa() = default;
    // Makes the lock new for this process (Contenuto, Prendi); not held when
    // the name is taken or cannot be written.
    static Presa Crea(const QString &fileBlocco, const QString &intestazione, const char *fineRiga = "\n",
                      const Giudizio &giudizio = {});
    Presa(Presa &&altra) noexcept;
    Presa &operator=(Presa &&altra) noexcept;
    Presa(const Presa &) = delete;
    Presa &operator=(const Presa &) = delete;
    ~Presa();

    [[nodiscard]] bool Tenuta() const { return !m_file.isEmpty(); }
    // Gives it back now (Rilascia); nothing when it is not held.
    void Rilascia();

private:
    QString m_file;
    QByteArray m_contenuto;
};

} // namespace BloccoOccupato
