/*
 * Opens, reads, writes, renames and removes files through system calls, so that links, pipes and
 * half-written files are dealt with explicitly. Leggi and Copia both read through Scorri, which
 * opens through Apri and apriDescrittore, so one set of checks covers them. Copia and Scrivi share
 * one course: a temporary file beside the target, its mode, the content, fsync, then rename. The
 * temporary names are built by nomeTemporaneo and recognised by temporaneo, and the two must
 * change together. Causes come from errno, which has to be read before another call can overwrite
 * it.
 */
#include "common/FileCondivisi.h"

#include "common/CauseErrori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileCondivisi {

namespace {

void imposta(QString *motivo, const QString &testo)
{
    if (motivo)
        *motivo = testo;
}

QString dimensione(qint64 byte)
{
    return QLocale(QLocale::Italian).formattedDataSize(byte, 1, QLocale::DataSizeTraditionalFormat);
}

// The open descriptor of a regular file no larger than limite, or -1.
int apriDescrittore(const QString &percorso, qint64 limite, QString *motivo)
{
    const QByteArray nome = QFile::encodeName(percorso);
    // O_NONBLOCK makes the open of a pipe without a writer return at once instead of waiting.
    // O_NOFOLLOW concerns the last part of the path only: links among the folders above are still
    // followed.
    const int fd = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Kept at once, since building the message may itself change errno.
        const int e = errno;
        if (e == ELOOP)
            imposta(motivo, QStringLiteral("il file \"%1\" è un collegamento e non viene aperto").arg(percorso));
        else if (e == ENOENT)
            imposta(motivo, QStringLiteral("il file \"%1\" non esiste").arg(percorso));
        else
            imposta(motivo,
                    QStringLiteral("impossibile aprire il file \"%1\": %2").arg(percorso, CauseErrori::Sistema(e)));
        return -1;
    }
    struct stat st;
    // The check is made on the open descriptor, not on the path, so the file judged is the one
    // that will be read even if the name is given to another meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        imposta(motivo, QStringLiteral("\"%1\" non è un file ordinario e non viene aperto").arg(percorso));
        return -1;
    }
    // A negative limite means no cap; a file of exactly limite bytes passes.
    if (limite >= 0 && st.st_size > limite) {
        ::close(fd);
        imposta(motivo, QStringLiteral("il file \"%1\" è troppo grande (%2, al massimo %3)")
                            .arg(percorso, dimensione(st.st_size), dimensione(limite)));
        return -1;
    }
    // Reads block from here on (a regular file never waits anyway).
    const int stato = ::fcntl(fd, F_GETFL);
    if (stato >= 0)
        ::fcntl(fd, F_SETFL, stato & ~O_NONBLOCK);
    return fd;
}

// The pattern of the temporary name of a file written in place of nome (for mkostemp).
QString nomeTemporaneo(const QString &nome)
{
    // "nota.txt" gives ".nota.txt.XXXXXX", and mkostemp fills in the six X. That is eight
    // characters more than the name, a length temporaneo counts on.
    return QLatin1Char('.') + nome + QStringLiteral(".XXXXXX");
}

// The mode a file written in place of percorso gets.
mode_t modoDi(const QString &percorso, int modo)
{
    if (modo != ModoEsistente)
        return mode_t(modo);
    struct stat st;
    // lstat looks at the entry itself, so a link does not lend the mode of its target and gets
    // ModoFile. The mask 07777 drops the file type and keeps the permission bits with setuid,
    // setgid and sticky.
    if (::lstat(QFile::encodeName(percorso).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return mode_t(ModoFile);
}

} // namespace

bool Apri(const QString &percorso, qint64 limite, QFile &f, QString *motivo)
{
    const int fd = apriDescrittore(percorso, limite, motivo);
    if (fd < 0)
        return false;
    // Once open succeeds, f closes the descriptor; until then it belongs to this function, which
    // must close it on failure.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        imposta(motivo, QStringLiteral("impossibile aprire il file \"%1\": %2").arg(percorso, CauseErrori::File(f)));
        return false;
    }
    return true;
}

bool Scorri(const QString &percorso, qint64 limite, const std::function<bool(const char *, qint64)> &blocco,
            QString *motivo)
{
    QFile f;
    if (!Apri(percorso, limite, f, motivo))
        return false;
    // Left uninitialized because only the n bytes just read are ever passed on.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    qint64 letti = 0;
    for (;;) {
        const qint64 n = f.read(buffer.data(), buffer.size());
        if (n < 0) {
            imposta(motivo,
                    QStringLiteral("impossibile leggere il file \"%1\": %2").arg(percorso, CauseErrori::File(f)));
            return false;
        }
        if (n == 0)
            return true;
        // Counted before the block is handed over, so blocco receives no more than limite bytes in
        // all. The earlier blocks have already been delivered by then: on false the caller must
        // throw away what it built from them.
        letti += n;
        // A file that grows while it is read stops at the cap all the same.
        if (limite >= 0 && letti > limite) {
            imposta(motivo,
                    QStringLiteral("il file \"%1\" è troppo grande (al massimo %2)").arg(percorso, dimensione(limite)));
            return false;
        }
        if (!blocco(buffer.constData(), n)) {
            // A reason blocco has already put in motivo is kept; the general one only fills an
            // empty string.
            if (motivo && motivo->isEmpty())
                *motivo = QStringLiteral("lettura del file \"%1\" interrotta").arg(percorso);
            return false;
        }
    }
}

bool Leggi(const QString &percorso, qint64 limite, QByteArray &contenuto, QString *motivo)
{
    // Collected apart, so contenuto stays as it was when the read fails midway.
    QByteArray dati;
    const bool ok = Scorri(
        percorso, limite,
        [&](const char *p, qint64 n) {
            dati.append(p, n);
            return true;
        },
        motivo);
    if (ok)
        contenuto = std::move(dati);
    return ok;
}

bool Copia(const QString &origine, const QString &destinazione, qint64 limite, QString *motivo, int modo)
{
    // The temporary name lies beside the destination, hidden, so that the
    // rename at the end stays in one folder.
    const QFileInfo info(destinazione);
    QByteArray modello = QFile::encodeName(info.dir().filePath(nomeTemporaneo(info.fileName())));
    // mkostemp writes the final name into modello itself, so the array must be writable, and from
    // here on modello is the name to rename or unlink.
    const int fd = ::mkostemp(modello.data(), O_CLOEXEC);
    if (fd < 0) {
        imposta(
            motivo,
            QStringLiteral("impossibile scrivere il file \"%1\": %2").arg(destinazione, CauseErrori::Sistema(errno)));
        return false;
    }
    // The text is an argument, so erroreScrittura reads errno before close and unlink run.
    const auto scarta = [&](const QString &testo) {
        ::close(fd);
        ::unlink(modello.constData());
        imposta(motivo, testo);
        return false;
    };
    const auto erroreScrittura = [&] {
        return QStringLiteral("impossibile scrivere il file \"%1\": %2").arg(destinazione, CauseErrori::Sistema(errno));
    };
    // mkostemp makes it 0600: the mode asked is set on the open file, whatever the mask.
    if (::fchmod(fd, modoDi(destinazione, modo)) != 0)
        return scarta(erroreScrittura());
    // Starts empty, so that Scorri can tell whether the block function below has already given a
    // write error as the reason.
    QString errore;
    const bool letto = Scorri(
        origine, limite,
        [&](const char *p, qint64 n) {
            // write may take only part of the block: p and n move on by what was accepted until
            // nothing is left. A signal before any byte was written just repeats the call.
            while (n > 0) {
                const ssize_t scritti = ::write(fd, p, size_t(n));
                if (scritti < 0) {
                    if (errno == EINTR)
                        continue;
                    errore = erroreScrittura();
                    return false;
                }
                p += scritti;
                n -= scritti;
            }
            return true;
        },
        &errore);
    if (!letto)
        return scarta(errore);
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on an empty or partial file.
    if (::fsync(fd) != 0)
        return scarta(erroreScrittura());
    ::close(fd);
    // rename replaces the name itself: a link bearing it is not followed.
    if (::rename(modello.constData(), QFile::encodeName(destinazione).constData()) != 0) {
        // Composed before unlink, which could change errno.
        const QString testo = erroreScrittura();
        ::unlink(modello.constData());
        imposta(motivo, testo);
        return false;
    }
    return true;
}

bool Scrivi(const QString &percorso, const QByteArray &contenuto, int modo, QString *motivo, int *codice)
{
    const QFileInfo info(percorso);
    QByteArray modello = QFile::encodeName(info.dir().filePath(nomeTemporaneo(info.fileName())));
    // errno is taken first, for both the code and the text. It returns false so that a caller can
    // return it directly.
    const auto errore = [&] {
        const int e = errno;
        if (codice)
            *codice = e;
        imposta(motivo,
                QStringLiteral("impossibile scrivere il file \"%1\": %2").arg(percorso, CauseErrori::Sistema(e)));
        return false;
    };
    const int fd = ::mkostemp(modello.data(), O_CLOEXEC);
    if (fd < 0)
        return errore();
    // The steps stop at the first failure. modoDi looks at the file still in place, so its mode is
    // read before the rename replaces it, and it is set before any content is written.
    const bool ok = ::fchmod(fd, modoDi(percorso, modo)) == 0 && ScriviTutto(fd, contenuto) && ::fsync(fd) == 0;
    ::close(fd);
    // rename replaces the name itself: a link bearing it is not followed.
    if (!ok || ::rename(modello.constData(), QFile::encodeName(percorso).constData()) != 0) {
        errore();
        ::unlink(modello.constData());
        return false;
    }
    return true;
}

namespace {

// True when nome is one of the temporary names of the file (nomeTemporaneo, filled in).
bool temporaneo(const QString &file, const QString &nome)
{
    // For "a.txt" the name ".a.txt.k3Xb9Z" fits: 13 characters are 5 + 8, the name starts at 1 and
    // the second point is at 6. The length is tested first, so the positions after it exist.
    if (nome.size() != file.size() + 8 || !nome.startsWith(QLatin1Char('.')) ||
        QStringView(nome).mid(1, file.size()) != file || nome.at(file.size() + 1) != QLatin1Char('.'))
        return false;
    // isLetterOrNumber accepts accented letters too; mkostemp uses only ASCII ones, hence the
    // bound at 127.
    for (const QChar c : QStringView(nome).right(6))
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    return true;
}

} // namespace

void RimuoviTemporanei(const QString &percorso)
{
    // A temporary file still being written matches as well, so this must not run while a Copia or
    // Scrivi of the same percorso is under way.
    const QFileInfo info(percorso);
    const QDir cartella = info.dir();
    const QStringList nomi = cartella.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &nome : nomi) {
        struct stat st;
        const QByteArray file = QFile::encodeName(cartella.filePath(nome));
        if (temporaneo(info.fileName(), nome) && ::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(file.constData());
    }
}

int RinominaSenzaSostituire(const QString &da, const QString &a)
{
    const QByteArray origine = QFile::encodeName(da);
    const QByteArray destinazione = QFile::encodeName(a);
    // The kernel checks the name and renames in one step, so no other program can slip in between.
    if (::renameat2(AT_FDCWD, origine.constData(), AT_FDCWD, destinazione.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int e = errno;
    // Only the codes that can mean "not supported here" lead to the other ways; the rest, EEXIST
    // included, are the answer.
    if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP)
        return e;
    // The file system cannot refuse to replace on a rename. A file: a new
    // link fails where the name is taken, then the old name goes.
    struct stat st;
    if (::lstat(origine.constData(), &st) != 0)
        return errno;
    // Folders cannot be hard linked, so they go straight to the look-up below.
    if (S_ISREG(st.st_mode)) {
        if (::link(origine.constData(), destinazione.constData()) == 0) {
            ::unlink(origine.constData());
            return 0;
        }
        const int l = errno;
        // These codes say that a link cannot be made here; another one, such as EEXIST, is final.
        if (l != EPERM && l != EOPNOTSUPP && l != ENOSYS && l != EXDEV)
            return l;
    }
    // No links either: the name is looked up just before the rename.
    if (::lstat(destinazione.constData(), &st) == 0)
        return EEXIST;
    if (::rename(origine.constData(), destinazione.constData()) == 0)
        return 0;
    return errno;
}

bool CreaCartellaCondivisa(const QString &percorso)
{
    QStringList mancanti;
    // Climbs until something exists. With only "/dati" there, "/dati/a/b" gives the list
    // "/dati/a", "/dati/a/b": prepending puts each parent before its child, the order mkdir needs.
    // The climb also ends where a path is its own parent, as "/" is.
    for (QString c = QDir::cleanPath(percorso); !c.isEmpty();) {
        struct stat st;
        if (::lstat(QFile::encodeName(c).constData(), &st) == 0)
            break;
        mancanti.prepend(c);
        const QString sopra = QFileInfo(c).path();
        if (sopra == c)
            break;
        c = sopra;
    }
    for (const QString &c : std::as_const(mancanti)) {
        const QByteArray nome = QFile::encodeName(c);
        // Made without rights for others from the start, so the folder is not open to them even
        // before chmod.
        if (::mkdir(nome.constData(), S_IRWXU | S_IRWXG) != 0) {
            if (errno == EEXIST)
                continue; // made meanwhile by another program: its modes stay
            return false;
        }
        // mkdir leaves out what the mask takes away, and never sets setgid.
        ::chmod(nome.constData(), mode_t(ModoCartella));
    }
    // The last word is here: a plain file bearing the name also gives EEXIST above, and is found
    // out by this test.
    return QFileInfo(percorso).isDir();
}

bool ScriviTutto(int fd, const QByteArray &dati)
{
    const char *p = dati.constData();
    qint64 restano = dati.size();
    while (restano > 0) {
        const ssize_t scritti = ::write(fd, p, size_t(restano));
        if (scritti < 0 && errno == EINTR)
            continue;
        // A write that accepts nothing counts as a failure, or the loop could go on for ever.
        if (scritti <= 0)
            return false;
        p += scritti;
        restano -= scritti;
    }
    return true;
}

int CreaFileNuovo(const QString &percorso, int modo)
{
    // O_EXCL makes the open fail on an existing entry, a link included. The process's mask may cut
    // the mode given here, so fchmod sets it again on the open file.
    const int fd = ::open(QFile::encodeName(percorso).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode_t(modo));
    if (fd < 0)
        return errno;
    int esito = 0;
    if (::fchmod(fd, mode_t(modo)) != 0)
        esito = errno;
    ::close(fd);
    // A file without the right mode is not left behind, where it would make the next attempt fail
    // with EEXIST.
    if (esito)
        ::unlink(QFile::encodeName(percorso).constData());
    return esito;
}

bool ImpostaModo(const QString &percorso, int modo)
{
    const int fd =
        ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // fchmod is called only when the mode differs: a file of another user that already has the
    // right mode gives true.
    if (ok && (st.st_mode & 07777) != mode_t(modo))
        ok = ::fchmod(fd, mode_t(modo)) == 0;
    ::close(fd);
    return ok;
}

bool Sincronizza(const QString &percorso)
{
    // Read-only because a folder cannot be opened for writing, and fsync does not need it.
    const int fd =
        ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool RimuoviTutto(const QString &percorso)
{
    const QFileInfo info(percorso);
    // The link test comes before exists(), which looks at the target and would report a broken
    // link as nothing there.
    if (info.isSymLink() || info.isFile())
        return QFile::remove(percorso);
    if (!info.exists())
        return true;
    return QDir(percorso).removeRecursively();
}

} // namespace FileCondivisi
