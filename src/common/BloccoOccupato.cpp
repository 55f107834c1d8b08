#include "common/BloccoOccupato.h"

#include "common/FileCondivisi.h"
#include "common/Orologio.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BloccoOccupato {

namespace {

// A short text of the system's (a line of /proc).
QByteArray testoDiSistema(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? f.read(4096) : QByteArray();
}

// The boot of this host: it changes at each start of the system.
QString avvio()
{
    static const QString a =
        QString::fromLatin1(testoDiSistema(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
    return a;
}

// The line of the lock that tells its process apart (the sixth).
constexpr int RigaIdentita = 5;

// The hidden names beside the lock, ".NAME.<uso>": its first sighting, and
// where a taker or its holder puts it aside to read it.
QString prefisso(const QString &fileBlocco, const QString &uso)
{
    return QLatin1Char('.') + QFileInfo(fileBlocco).fileName() + QLatin1Char('.') + uso;
}

QString accanto(const QString &fileBlocco, const QString &uso)
{
    return QFileInfo(fileBlocco).path() + QLatin1Char('/') + prefisso(fileBlocco, uso);
}

QString avvistamento(const QString &fileBlocco)
{
    return accanto(fileBlocco, QStringLiteral("visto"));
}

const QString AParte = QStringLiteral("parte.");

// Where this call puts the lock aside: a name of its own (several threads of
// one process may take a lock at once).
QString aParte(const QString &fileBlocco)
{
    static std::atomic<quint64> contatore{0};
    return accanto(fileBlocco, AParte + NomeHost() + QLatin1Char('.') + QString::number(qint64(::getpid())) +
                                   QLatin1Char('.') + QString::number(++contatore));
}

// Removes the entry at the name, unless it is a folder (never a lock of anybody's).
bool rimuovi(const QString &file, const Lettura &letta)
{
    return letta.tipo != S_IFDIR && ::unlink(QFile::encodeName(file).constData()) == 0;
}

// The entries that parties have put aside of a lock of this name. A party
// killed while it held one aside leaves it for good: an entry of a process of
// this host that no longer runs is removed here, as its party would have.
QStringList partiAccanto(const QString &fileBlocco)
{
    const QFileInfo blocco(fileBlocco);
    const QString inizio = prefisso(fileBlocco, AParte);
    QStringList parti;
    for (const QString &nome :
         blocco.dir().entryList({inizio + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        // ".NAME.parte.<host>.<pid>.<n>": the host may hold dots, the last two fields not.
        QStringList campi = nome.mid(inizio.size()).split(QLatin1Char('.'));
        bool numero = false;
        const qint64 pid = campi.size() >= 3 ? campi.at(campi.size() - 2).toLongLong(&numero) : 0;
        if (numero) {
            campi.resize(campi.size() - 2);
            const QString file = blocco.path() + QLatin1Char('/') + nome;
            if (pid > 0 && campi.join(QLatin1Char('.')) == NomeHost() && !ProcessoVivo(pid) &&
                rimuovi(file, Leggi(file)))
                continue;
        }
        parti << nome;
    }
    return parti;
}

// True when some party has a lock of this name aside (it puts it back, or
// removes it, at once).
bool qualcunoAParte(const QString &fileBlocco)
{
    return !partiAccanto(fileBlocco).isEmpty();
}

// Puts back at the name of the lock what was put aside; when the name is
// taken again meanwhile, what was aside was not the lock that bears it.
void rimetti(const QString &parte, const QString &fileBlocco)
{
    if (FileCondivisi::RinominaSenzaSostituire(parte, fileBlocco) != 0)
        rimuovi(parte, Leggi(parte));
}

// ---- The first sighting of a lock whose time is still to come ----------------------

// The mark of the lock read: what a sighting names.
QByteArray marca(const Lettura &letta)
{
    return QCryptographicHash::hash(letta.contenuto + '\n' + Scritto(letta).toUTC().toString(Qt::ISODate).toLatin1(),
                                    QCryptographicHash::Sha256)
        .toHex();
}

struct Avvistamento
{
    QByteArray marca; // empty: no sighting written whole
    QDateTime quando;
};

Avvistamento leggiAvvistamento(const QString &file)
{
    QByteArray testo;
    if (!FileCondivisi::Leggi(file, FileCondivisi::LimiteTestoBreve, testo))
        return {};
    const QList<QByteArray> righe = testo.split('\n');
    if (righe.size() < 3)
        return {};
    return {righe.at(0).trimmed(), QDateTime::fromString(QString::fromLatin1(righe.at(1).trimmed()), Qt::ISODate)};
}

// The moment the lock of that mark was first seen, as its sighting says; with
// scrivere, the sighting is written at adesso when there is none. A sighting
// of another lock is of one gone: it goes. Invalid when there is none.
QDateTime primoAvvistamento(const QString &fileBlocco, const QByteArray &marcaBlocco, bool scrivere,
                            const QDateTime &adesso)
{
    const QString file = avvistamento(fileBlocco);
    Avvistamento a = leggiAvvistamento(file);
    if (!a.marca.isEmpty() && a.marca != marcaBlocco) {
        QFile::remove(file);
        a = {};
    }
    // Made new: of two first sightings at once one is kept, and read by the other.
    if (a.marca.isEmpty() && scrivere) {
        if (Scrivi(file, marcaBlocco + '\n' + adesso.toUTC().toString(Qt::ISODate).toLatin1() + '\n'))
            return adesso;
        a = leggiAvvistamento(file);
    }
    return a.marca == marcaBlocco ? a.quando : QDateTime();
}

// The sighting of the lock read as letta, which is gone.
void togliAvvistamento(const QString &fileBlocco, const Lettura &letta)
{
    const QString file = avvistamento(fileBlocco);
    if (leggiAvvistamento(file).marca == marca(letta))
        QFile::remove(file);
}

} // namespace

bool Lettura::Stessa(const Lettura &altra) const
{
    if (presente != altra.presente || tipo != altra.tipo || leggibile != altra.leggibile ||
        contenuto != altra.contenuto)
        return false;
    return titolare.noto() || modificaNs == altra.modificaNs;
}

QString NomeHost()
{
    static const QString host = QHostInfo::localHostName();
    return host;
}

bool ProcessoVivo(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

QString IdentitaProcesso(qint64 pid)
{
    if (pid <= 0 || avvio().isEmpty())
        return QString();
    // The 22nd field of its status, after the name in brackets (which may hold
    // blanks and brackets itself): its start, in ticks since the boot.
    const QByteArray stato = testoDiSistema(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype fine = stato.lastIndexOf(')');
    if (fine < 0)
        return QString();
    const QList<QByteArray> campi = stato.mid(fine + 1).simplified().split(' ');
    if (campi.size() < 20)
        return QString();
    return avvio() + QLatin1Char(' ') + QString::fromLatin1(campi.at(19));
}

Lettura Leggi(const QString &fileBlocco)
{
    Lettura l;
    struct stat st;
    QFile f;
    if (FileCondivisi::Apri(fileBlocco, FileCondivisi::LimiteTestoBreve, f)) {
        l.presente = ::fstat(f.handle(), &st) == 0;
        const QByteArray dati = f.readAll();
        l.leggibile = l.presente && f.error() == QFileDevice::NoError && dati.size() <= FileCondivisi::LimiteTestoBreve;
        if (l.leggibile)
            l.contenuto = dati;
    } else {
        // Anything else bearing the name (a link, a folder, a file too large
        // or unreadable) is there, unread.
        l.presente = ::lstat(QFile::encodeName(fileBlocco).constData(), &st) == 0;
    }
    if (!l.presente)
        return Lettura();
    l.titolare = Interpreta(l.contenuto);
    l.tipo = unsigned(st.st_mode & S_IFMT);
    l.modificaNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    l.modificato = QDateTime::fromMSecsSinceEpoch(l.modificaNs / 1000000);
    return l;
}

Titolare Interpreta(const QByteArray &contenuto)
{
    Titolare t;
    const QStringList righe = QString::fromUtf8(contenuto).split(QLatin1Char('\n'));
    if (!righe.isEmpty())
        t.intestazione = righe.at(0).trimmed();
    if (righe.size() >= 3) {
        t.host = righe.at(1).trimmed();
        bool ok = false;
        t.pid = righe.at(2).trimmed().toLongLong(&ok);
        if (!ok)
            t.pid = 0;
    }
    if (righe.size() >= 4) {
        const QString ora = righe.at(3).trimmed();
        t.scritto = QDateTime::fromString(ora, Qt::ISODate);
        bool ok = false;
        const qint64 secondi = ora.toLongLong(&ok);
        if (!t.scritto.isValid() && ok)
            t.scritto = QDateTime::fromSecsSinceEpoch(secondi);
    }
    if (righe.size() >= 5)
        t.programma = righe.at(4).trimmed();
    if (righe.size() > RigaIdentita)
        t.identita = righe.at(RigaIdentita).trimmed();
    return t;
}

QByteArray Contenuto(const QString &intestazione, const char *fineRiga)
{
    const QString programma =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("Velmorasti");
    const qint64 pid = qint64(::getpid());
    QByteArray testo;
    for (const QString &riga : {intestazione, NomeHost(), QString::number(pid),
                                Orologio::Adesso().toUTC().toString(Qt::ISODate), programma, IdentitaProcesso(pid)})
        testo += riga.toUtf8() + fineRiga;
    return testo;
}

bool Scrivi(const QString &fileBlocco, const QByteArray &contenuto)
{
    // Written through what made it: whatever a party judging it does with its
    // name meanwhile, the content is the lock's.
    const QByteArray nome = QFile::encodeName(fileBlocco);
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                          mode_t(FileCondivisi::ModoFile));
    if (fd < 0)
        return false;
    const bool scritto =
        ::fchmod(fd, mode_t(FileCondivisi::ModoFile)) == 0 && FileCondivisi::ScriviTutto(fd, contenuto);
    struct stat fatto;
    struct stat ora;
    const bool mio = ::fstat(fd, &fatto) == 0 && ::lstat(nome.constData(), &ora) == 0 && fatto.st_dev == ora.st_dev &&
                     fatto.st_ino == ora.st_ino;
    ::close(fd);
    // One not written whole goes, while its name is still its own.
    if (!scritto && mio)
        ::unlink(nome.constData());
    return scritto;
}

QDateTime Scritto(const Lettura &letta)
{
    return letta.titolare.scritto.isValid() ? letta.titolare.scritto : letta.modificato;
}

qint64 Eta::Secondi(const QString &fileBlocco, const Lettura &letta, const QDateTime &adesso)
{
    const QDateTime scritto = Scritto(letta);
    if (!scritto.isValid())
        return -1;
    // A time still to come counts from when the lock was first seen with it:
    // by this watcher, or by the first run that wrote it beside the lock.
    const QByteArray m = marca(letta);
    if (m != m_marca) {
        m_marca = m;
        m_dallOra = scritto > adesso ? adesso : scritto;
    }
    const QDateTime visto = primoAvvistamento(fileBlocco, m, scritto > adesso, adesso);
    if (visto.isValid() && visto < m_dallOra)
        m_dallOra = visto;
    return m_dallOra.secsTo(adesso);
}

bool Abbandonato(const Titolare &titolare, qint64 eta, qint64 limite)
{
    const bool diQuestoHost = titolare.host == NomeHost();
    bool vivo = diQuestoHost && ProcessoVivo(titolare.pid);
    if (vivo && !titolare.identita.isEmpty()) {
        // The number may belong to another process now: after a restart of the
        // host, or once the numbers came round again.
        const QString ora = IdentitaProcesso(titolare.pid);
        const bool altroAvvio = !avvio().isEmpty() && !titolare.identita.startsWith(avvio() + QLatin1Char(' '));
        vivo = !altroAvvio && (ora.isEmpty() || ora == titolare.identita);
    }
    const bool morto = diQuestoHost && titolare.pid > 0 && !vivo;
    return morto || ((eta < 0 || eta > limite) && !vivo);
}

bool TogliAbbandonato(const QString &fileBlocco, const Lettura &giudicata)
{
    // Another entry bears the name by now (or none): nothing is moved.
    if (!Leggi(fileBlocco).Stessa(giudicata))
        return false;
    (void)partiAccanto(fileBlocco);
    const QString parte = aParte(fileBlocco);
    if (FileCondivisi::RinominaSenzaSostituire(fileBlocco, parte) != 0)
        return false;
    // Aside, under a name nobody else uses: removed only when it is the one judged.
    const Lettura letta = Leggi(parte);
    if (letta.Stessa(giudicata) && rimuovi(parte, letta)) {
        togliAvvistamento(fileBlocco, letta);
        return true;
    }
    rimetti(parte, fileBlocco);
    return false;
}

void Rilascia(const QString &fileBlocco, const QByteArray &contenuto)
{
    const QString parte = aParte(fileBlocco);
    // A party judging it may hold it aside for a moment: it is waited for.
    for (int volte = 0; volte < 1000; ++volte) {
        const Lettura ora = Leggi(fileBlocco);
        if (ora.presente && ora.contenuto != contenuto)
            return; // taken over by another party
        if (ora.presente) {
            const int errore = FileCondivisi::RinominaSenzaSostituire(fileBlocco, parte);
            if (errore == 0) {
                const Lettura letta = Leggi(parte);
                if (letta.leggibile && letta.contenuto == contenuto && rimuovi(parte, letta))
                    togliAvvistamento(fileBlocco, letta);
                else
                    rimetti(parte, fileBlocco);
                return;
            }
            if (errore != ENOENT) {
                // The folder cannot rename: removed as it was read.
                rimuovi(fileBlocco, ora);
                return;
            }
        } else if (!qualcunoAParte(fileBlocco)) {
            return;
        }
        QThread::msleep(1);
    }
}

Presa Presa::Crea(const QString &fileBlocco, const QString &intestazione, const char *fineRiga)
{
    Presa p;
    const QByteArray contenuto = Contenuto(intestazione, fineRiga);
    if (Scrivi(fileBlocco, contenuto)) {
        p.m_file = fileBlocco;
        p.m_contenuto = contenuto;
    }
    return p;
}

Presa::Presa(Presa &&altra) noexcept
    : m_file(std::exchange(altra.m_file, QString())), m_contenuto(std::exchange(altra.m_contenuto, QByteArray()))
{
}

Presa &Presa::operator=(Presa &&altra) noexcept
{
    if (this != &altra) {
        Rilascia();
        m_file = std::exchange(altra.m_file, QString());
        m_contenuto = std::exchange(altra.m_contenuto, QByteArray());
    }
    return *this;
}

Presa::~Presa()
{
    Rilascia();
}

void Presa::Rilascia()
{
    if (m_file.isEmpty())
        return;
    BloccoOccupato::Rilascia(std::exchange(m_file, QString()), m_contenuto);
    m_contenuto.clear();
}

} // namespace BloccoOccupato
