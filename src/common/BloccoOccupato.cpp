#include "common/BloccoOccupato.h"

#include "common/FileCondivisi.h"
#include "common/Orologio.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QSet>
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

// Where this call puts an entry aside: a name of its own (several threads of
// one process may take a lock at once), ".NAME.<uso><host>.<process>.<n>".
QString aParte(const QString &fileBlocco, const QString &uso = AParte)
{
    static std::atomic<quint64> contatore{0};
    return accanto(fileBlocco, uso + NomeHost() + QLatin1Char('.') + QString::number(qint64(::getpid())) +
                                   QLatin1Char('.') + QString::number(++contatore));
}

// Removes the entry at the name, unless it is a folder (never a lock of anybody's).
bool rimuovi(const QString &file, const Lettura &letta)
{
    return letta.tipo != S_IFDIR && ::unlink(QFile::encodeName(file).constData()) == 0;
}

// An entry a party put aside: its path and whose it is.
struct Parte
{
    QString percorso;
    QString host;
    qint64 pid = 0;
    // Its party, a process of this host, has ended: nobody will put it back.
    bool lasciata() const { return pid > 0 && host == NomeHost() && !ProcessoVivo(pid); }
};

// The entries put aside under ".NAME.<uso>...", with their parties.
QList<Parte> parti(const QString &fileBlocco, const QString &uso)
{
    const QFileInfo blocco(fileBlocco);
    const QString inizio = prefisso(fileBlocco, uso);
    QList<Parte> trovate;
    for (const QString &nome :
         blocco.dir().entryList({inizio + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        Parte p{blocco.path() + QLatin1Char('/') + nome, QString(), 0};
        // "<host>.<pid>.<n>": the host may hold dots, the last two fields not.
        QStringList campi = nome.mid(inizio.size()).split(QLatin1Char('.'));
        bool numero = false;
        const qint64 pid = campi.size() >= 3 ? campi.at(campi.size() - 2).toLongLong(&numero) : 0;
        if (numero) {
            campi.resize(campi.size() - 2);
            p.host = campi.join(QLatin1Char('.'));
            p.pid = pid;
        }
        trovate << p;
    }
    return trovate;
}

bool abbandonata(const QString &fileBlocco, const Lettura &letta, const Giudizio &giudizio)
{
    return giudizio ? giudizio(fileBlocco, letta) : FinitoSuQuestoHost(letta.titolare);
}

// Puts back at the name of the lock what was put aside at parte, waiting a
// while for a party that made a lock at the name meanwhile: it sees this
// one aside and gives its own back. Never removed: when the name stays taken
// it is left aside, where its holder finds it when it gives it back. False
// when it is still aside.
bool rimetti(const QString &parte, const QString &fileBlocco)
{
    for (int volte = 0; volte < 2000; ++volte) {
        const int errore = FileCondivisi::RinominaSenzaSostituire(parte, fileBlocco);
        // Put back, or taken away meanwhile by its holder.
        if (errore == 0 || errore == ENOENT)
            return true;
        if (errore != EEXIST)
            return false;
        QThread::msleep(1);
    }
    return false;
}

// What parties killed while they held an entry aside left (processes of this
// host that have ended): an entry whose holder is gone is removed; any other
// (a lock put aside by mistake) goes back to the name when it is free, else
// it stays where its holder finds it.
void sistemaLasciate(const QString &fileBlocco, const Giudizio &giudizio)
{
    for (const Parte &p : parti(fileBlocco, AParte)) {
        if (!p.lasciata())
            continue;
        const Lettura letta = Leggi(p.percorso);
        if (!letta.presente)
            continue;
        if (abbandonata(fileBlocco, letta, giudizio))
            rimuovi(p.percorso, letta);
        else
            (void)FileCondivisi::RinominaSenzaSostituire(p.percorso, fileBlocco);
    }
}

// True when an entry whose holder is not gone lies aside: a lock that a
// taker moved by mistake and will put back, or one its holder is giving back.
bool parteTenuta(const QString &fileBlocco, const Giudizio &giudizio)
{
    for (const Parte &p : parti(fileBlocco, AParte)) {
        const Lettura letta = Leggi(p.percorso);
        if (letta.presente && !abbandonata(fileBlocco, letta, giudizio))
            return true;
    }
    return false;
}

// Where a party put aside the lock of that content ("" when nowhere).
QString aParteCon(const QString &fileBlocco, const QByteArray &contenuto)
{
    for (const Parte &p : parti(fileBlocco, AParte)) {
        const Lettura letta = Leggi(p.percorso);
        if (letta.leggibile && letta.contenuto == contenuto)
            return p.percorso;
    }
    return QString();
}

// ---- First sightings ----------------------------------------------------------------------

// The mark of an entry read: what a sighting names (the same for every PC,
// and for the entry put aside as at its name).
QByteArray marca(const Lettura &letta)
{
    return QCryptographicHash::hash(letta.contenuto + '\n' + Scritto(letta).toUTC().toString(Qt::ISODate).toLatin1(),
                                    QCryptographicHash::Sha256)
        .toHex();
}

// One line of a sighting: this entry, first seen by this PC at that moment (its clock).
struct Avvistamento
{
    QByteArray marca;
    QString host;
    QDateTime quando;
};

// The sighting's lines, read whole; intero false when a line (or the file)
// is not in this form: "<mark>\t<host>\t<moment, ISO 8601 UTC>".
QList<Avvistamento> leggiAvvistamenti(const QString &file, bool &intero)
{
    QList<Avvistamento> righe;
    QByteArray testo;
    intero = false;
    if (!FileCondivisi::Leggi(file, FileCondivisi::LimiteTestoBreve, testo))
        return righe;
    intero = testo.endsWith('\n');
    for (const QByteArray &riga : testo.split('\n')) {
        if (riga.isEmpty())
            continue;
        const QList<QByteArray> campi = riga.split('\t');
        const QDateTime quando =
            campi.size() == 3 ? QDateTime::fromString(QString::fromLatin1(campi.at(2)), Qt::ISODate) : QDateTime();
        if (campi.size() != 3 || campi.at(0).size() != 64 || campi.at(1).isEmpty() || !quando.isValid()) {
            intero = false;
            continue;
        }
        righe.append({campi.at(0), QString::fromUtf8(campi.at(1)), quando});
    }
    return righe;
}

// Writes the sighting whole: aside under a name of this call's, then in
// place of the one there (or none) with one rename; an empty one goes.
void scriviAvvistamenti(const QString &fileBlocco, const QList<Avvistamento> &righe)
{
    const QString file = avvistamento(fileBlocco);
    const QString uso = QStringLiteral("visto.");
    // What a writer killed half way left aside.
    for (const Parte &p : parti(fileBlocco, uso))
        if (p.lasciata())
            QFile::remove(p.percorso);
    if (righe.isEmpty()) {
        QFile::remove(file);
        return;
    }
    QByteArray testo;
    for (const Avvistamento &a : righe)
        testo += a.marca + '\t' + a.host.toUtf8() + '\t' + a.quando.toUTC().toString(Qt::ISODate).toLatin1() + '\n';
    const QString scritto = aParte(fileBlocco, uso);
    if (!Scrivi(scritto, testo))
        return;
    if (::rename(QFile::encodeName(scritto).constData(), QFile::encodeName(file).constData()) != 0)
        QFile::remove(scritto);
}

// The marks of the entries of that name now: the lock and what lies aside.
QSet<QByteArray> marchePresenti(const QString &fileBlocco)
{
    QSet<QByteArray> marche;
    if (const Lettura l = Leggi(fileBlocco); l.presente)
        marche.insert(marca(l));
    for (const Parte &p : parti(fileBlocco, AParte))
        if (const Lettura l = Leggi(p.percorso); l.presente)
            marche.insert(marca(l));
    return marche;
}

// The first sighting on this PC of the entry of that mark, read beside the
// lock; written there at dallOra (this watcher's own) when the sighting has
// none, a later one, or cannot be read whole. Lines of entries gone are left
// out when it is written. The moment counted from.
QDateTime primoAvvistamento(const QString &fileBlocco, const QByteArray &m, const QDateTime &dallOra,
                            const QDateTime &adesso)
{
    bool intero = false;
    QList<Avvistamento> righe = leggiAvvistamenti(avvistamento(fileBlocco), intero);
    for (const Avvistamento &a : std::as_const(righe))
        if (a.marca == m && a.host == NomeHost() && a.quando <= dallOra && a.quando <= adesso && intero)
            return a.quando;
    const QSet<QByteArray> presenti = marchePresenti(fileBlocco);
    QList<Avvistamento> nuove;
    for (const Avvistamento &a : std::as_const(righe))
        if (presenti.contains(a.marca) && !(a.marca == m && a.host == NomeHost()))
            nuove.append(a);
    // Only for an entry still there: one gone meanwhile leaves no line.
    if (presenti.contains(m))
        nuove.append({m, NomeHost(), dallOra});
    scriviAvvistamenti(fileBlocco, nuove);
    return dallOra;
}

// The lines of the entry read as letta, which is gone: of every PC.
void togliAvvistamento(const QString &fileBlocco, const Lettura &letta)
{
    const QString file = avvistamento(fileBlocco);
    if (!QFileInfo::exists(file))
        return;
    const QByteArray m = marca(letta);
    bool intero = false;
    QList<Avvistamento> righe = leggiAvvistamenti(file, intero);
    const qsizetype prima = righe.size();
    righe.removeIf([&m](const Avvistamento &a) { return a.marca == m; });
    if (righe.size() != prima || !intero)
        scriviAvvistamenti(fileBlocco, righe);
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
    const QByteArray m = marca(letta);
    // Locks seen long gone are forgotten.
    if (m_visti.size() > 64 && !m_visti.contains(m))
        m_visti.clear();
    auto visto = m_visti.find(m);
    if (visto == m_visti.end())
        visto = m_visti.insert(m, adesso);
    else if (*visto > adesso)
        *visto = adesso; // this PC's clock was set back
    // One whose holder cannot be seen: counted from the PC's first sighting.
    if (!(letta.titolare.host == NomeHost() && letta.titolare.pid > 0))
        *visto = primoAvvistamento(fileBlocco, m, *visto, adesso);
    return visto->secsTo(adesso);
}

namespace {

// The process the lock names lives on this host (and is the one that wrote it).
bool vivoSuQuestoHost(const Titolare &titolare)
{
    if (titolare.host != NomeHost() || !ProcessoVivo(titolare.pid))
        return false;
    if (titolare.identita.isEmpty())
        return true;
    // The number may belong to another process now: after a restart of the
    // host, or once the numbers came round again.
    const QString ora = IdentitaProcesso(titolare.pid);
    const bool altroAvvio = !avvio().isEmpty() && !titolare.identita.startsWith(avvio() + QLatin1Char(' '));
    return !altroAvvio && (ora.isEmpty() || ora == titolare.identita);
}

} // namespace

bool FinitoSuQuestoHost(const Titolare &titolare)
{
    return titolare.host == NomeHost() && titolare.pid > 0 && !vivoSuQuestoHost(titolare);
}

bool Abbandonato(const Titolare &titolare, qint64 eta, qint64 limite)
{
    return FinitoSuQuestoHost(titolare) || ((eta < 0 || eta > limite) && !vivoSuQuestoHost(titolare));
}

bool TogliAbbandonato(const QString &fileBlocco, const Lettura &giudicata, const Giudizio &giudizio)
{
    // Another entry bears the name by now (or none): nothing is moved.
    if (!Leggi(fileBlocco).Stessa(giudicata))
        return false;
    sistemaLasciate(fileBlocco, giudizio);
    const QString parte = aParte(fileBlocco);
    if (FileCondivisi::RinominaSenzaSostituire(fileBlocco, parte) != 0)
        return false;
    // Aside, under a name nobody else uses: removed only when it is the one
    // judged; another (made meanwhile by a party that took it over) goes back.
    const Lettura letta = Leggi(parte);
    if (letta.Stessa(giudicata) && rimuovi(parte, letta)) {
        togliAvvistamento(fileBlocco, letta);
        return true;
    }
    (void)rimetti(parte, fileBlocco);
    return false;
}

bool Prendi(const QString &fileBlocco, const QByteArray &contenuto, const Giudizio &giudizio)
{
    sistemaLasciate(fileBlocco, giudizio);
    for (int volte = 0; volte < 500; ++volte) {
        if (!Scrivi(fileBlocco, contenuto))
            return false;
        if (!parteTenuta(fileBlocco, giudizio))
            return true;
        // The name was free because a lock lies aside: it goes back first,
        // and this one is given back at once.
        Rilascia(fileBlocco, contenuto);
        QThread::usleep(500 + QRandomGenerator::global()->bounded(1500));
    }
    return false;
}

void Rilascia(const QString &fileBlocco, const QByteArray &contenuto)
{
    const QString mia = aParte(fileBlocco);
    int assente = 0;
    for (int volte = 0; volte < 3000; ++volte) {
        const Lettura ora = Leggi(fileBlocco);
        QString dove = fileBlocco;
        if (!(ora.presente && ora.leggibile && ora.contenuto == contenuto)) {
            // Not at its name: a party judging it holds it aside for a moment,
            // or moved it by mistake and waits to put it back. Past a while
            // it is taken away from there.
            dove = aParteCon(fileBlocco, contenuto);
            if (dove.isEmpty()) {
                // Gone, or taken over by another party, once two looks agree:
                // one look may fall while it moves back to its name.
                if (++assente >= 2)
                    return;
                QThread::msleep(1);
                continue;
            }
            assente = 0;
            if (volte < 500) {
                QThread::msleep(1);
                continue;
            }
        }
        const int errore = FileCondivisi::RinominaSenzaSostituire(dove, mia);
        if (errore == 0) {
            // Removed from where this call put it, once read there as the one written.
            const Lettura letta = Leggi(mia);
            if (letta.leggibile && letta.contenuto == contenuto && rimuovi(mia, letta)) {
                togliAvvistamento(fileBlocco, letta);
                return;
            }
            // Another's, there since the look: it goes back.
            (void)rimetti(mia, dove);
        } else if (errore != ENOENT && dove == fileBlocco) {
            // The folder cannot rename: removed as it was read.
            rimuovi(fileBlocco, ora);
            return;
        }
        QThread::msleep(1);
    }
}

Presa Presa::Crea(const QString &fileBlocco, const QString &intestazione, const char *fineRiga,
                  const Giudizio &giudizio)
{
    Presa p;
    const QByteArray contenuto = Contenuto(intestazione, fineRiga);
    if (Prendi(fileBlocco, contenuto, giudizio)) {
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
