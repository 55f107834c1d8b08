/*
 * Reads, copies and writes single files inside a folder that is held open as a descriptor, so that
 * each later call works in the very folder that was checked at the start. The name is checked
 * first, then the folder is opened, then the file; both writers fill a hidden temporary file in
 * that same folder, flush and close it, and only then rename it to the final name. A failing step
 * removes the temporary file and stores one Italian sentence in motivo. The helpers of the unnamed
 * namespace carry out those steps, and errno travels from them to the message, so it has to be
 * read before another system call changes it.
 */
#include "sdi/FileCartelleFE.h"

#include "common/CauseErrori.h"
#include "common/FileAllegati.h"
#include "common/FileCondivisi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace FileCartelleFE {

namespace {

// Callers that want no reason pass a null motivo, so the functions here report through this helper
// instead of writing to the pointer themselves.
void imposta(QString *motivo, const QString &testo)
{
    if (motivo)
        *motivo = testo;
}

QString erroreSistema(int e)
{
    return CauseErrori::Sistema(e);
}

// Binary multiples with the Italian decimal comma: 1572864 bytes are 1.5 times 1024 * 1024 and
// read "1,5 MB".
QString dimensione(qint64 byte)
{
    return QLocale(QLocale::Italian).formattedDataSize(byte, 1, QLocale::DataSizeTraditionalFormat);
}

// A descriptor closed when it goes out of scope.
class Descrittore
{
public:
    explicit Descrittore(int fd = -1) : m_fd(fd) {}
    ~Descrittore()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The moved-from object is left with -1, so exactly one of the two closes the descriptor;
    // copying is deleted for the same reason.
    Descrittore(Descrittore &&altro) noexcept : m_fd(std::exchange(altro.m_fd, -1)) {}
    Descrittore(const Descrittore &) = delete;
    Descrittore &operator=(const Descrittore &) = delete;
    Descrittore &operator=(Descrittore &&) = delete;
    int fd() const { return m_fd; }
    bool valido() const { return m_fd >= 0; }
    // Closes now; false when the close reports an error (a write not done).
    bool chiudi()
    {
        // The member becomes -1 before the close, so the destructor cannot close the number a
        // second time when another open may already have been given it. With nothing open the
        // answer is true.
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Why the folder cannot be found: a file that stands where it (or a folder
// of its path) should be, else that it does not exist.
QString cartellaMancante(const QString &cCartella)
{
    // The path is made absolute and cleaned so that its parts, joined again with "/", can equal
    // it: the comparison with passo below depends on that.
    const QString percorso = QDir::cleanPath(QDir(cCartella).absolutePath());
    // The path's folders from the top down: the first one that is not there
    // as a folder tells the cause.
    const QStringList parti = percorso.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString passo;
    // With /dati/allegati being a file and /dati/allegati/c12 requested, the walk passes /dati,
    // stops at /dati/allegati and names both paths. stat follows links, so a link to a folder
    // counts as a folder here.
    for (const QString &parte : parti) {
        passo += QLatin1Char('/') + parte;
        struct stat st;
        if (::stat(QFile::encodeName(passo).constData(), &st) != 0)
            break;
        if (S_ISDIR(st.st_mode))
            continue;
        // The last part itself is the file, so one path is enough for the message.
        if (passo == percorso)
            return QStringLiteral("al posto della cartella %1 c'è un file").arg(cCartella);
        return QStringLiteral("al posto della cartella %1 c'è un file (nel percorso di %2)").arg(passo, cCartella);
    }
    return QStringLiteral("la cartella %1 non esiste").arg(cCartella);
}

// The folder opened for the *at calls. lSenzaCollegamento: a folder that is
// itself a link is refused (a folder named by the data, not by the set-up).
Descrittore apriCartella(const QString &cCartella, bool lSenzaCollegamento, QString *motivo)
{
    QString percorso = cCartella;
    // O_NOFOLLOW looks at the last component only, and a final "/" would make the system resolve a
    // link standing there, so the slashes are cut off. The size test keeps the root "/" from
    // becoming empty.
    while (percorso.size() > 1 && percorso.endsWith(QLatin1Char('/')))
        percorso.chop(1);
    const QByteArray nome = QFile::encodeName(percorso);
    const int flag = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (lSenzaCollegamento ? O_NOFOLLOW : 0);
    Descrittore d(::open(nome.constData(), flag));
    if (!d.valido()) {
        // Kept at once, because the calls that look for the cause make system calls of their own
        // and may change errno.
        const int e = errno;
        if (const QString collegamento = lSenzaCollegamento ? FileAllegati::VerificaCartella(cCartella) : QString();
            !collegamento.isEmpty())
            imposta(motivo, collegamento);
        else if (e == ENOENT || e == ENOTDIR)
            imposta(motivo, cartellaMancante(cCartella));
        else
            imposta(motivo, QStringLiteral("impossibile aprire la cartella %1: %2").arg(cCartella, erroreSistema(e)));
    }
    return d;
}

// Builds paths for the messages only; the files themselves are reached through the folder's
// descriptor and the bare name.
QString percorsoIn(const QString &cCartella, const QString &cNome)
{
    return cCartella.endsWith(QLatin1Char('/')) ? cCartella + cNome : cCartella + QLatin1Char('/') + cNome;
}

// A new hidden file beside cNome, created without following a link and
// never over an existing entry; its name in temporaneo.
Descrittore creaTemporaneo(int cartella, const QString &cNome, QByteArray &temporaneo, QString *motivo)
{
    // Only a name already taken is worth another draw; any other error would come back each time
    // and ends the attempts at once.
    for (int tentativo = 0; tentativo < 16; ++tentativo) {
        // A 64-bit number in base 36 has at most 13 characters, which is the longest suffix
        // CopiaTemporanea accepts. The two must change together, or leftovers are no longer
        // recognised.
        temporaneo = QFile::encodeName(QLatin1Char('.') + cNome + QLatin1Char('.') +
                                       QString::number(QRandomGenerator::global()->generate64(), 36));
        // 0666 is only the upper bound of the permissions: the process's mask takes bits away from
        // it.
        Descrittore d(
            ::openat(cartella, temporaneo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (d.valido())
            return d;
        if (errno != EEXIST) {
            imposta(motivo, QStringLiteral("impossibile creare il file: %1").arg(erroreSistema(errno)));
            return Descrittore();
        }
    }
    imposta(motivo, QStringLiteral("impossibile creare il file temporaneo"));
    return Descrittore();
}

// write may take fewer bytes than asked, so the rest is offered again from where it stopped. On
// false errno still holds the cause, which the callers put into their message; zero bytes succeed
// without a call.
bool scriviTutto(int fd, const char *dati, qint64 n)
{
    while (n > 0) {
        const ssize_t scritti = ::write(fd, dati, size_t(n));
        if (scritti < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        dati += scritti;
        n -= scritti;
    }
    return true;
}

// Renames da to a within the folder without ever replacing what bears the
// name a. 0, or the errno (EEXIST when a is there). Where the file system
// cannot rename that way, the file is linked under the new name instead.
int rinominaSenzaSostituire(int cartella, const QByteArray &da, const QByteArray &a)
{
    if (::renameat2(cartella, da.constData(), cartella, a.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These three errors mean that the flag is not supported here; any other one, EEXIST included,
    // is the real outcome and goes back to the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A hard link cannot be created over an existing name, so the rule of not replacing holds here
    // as well. The file has both names until the temporary one is removed.
    if (::linkat(cartella, da.constData(), cartella, a.constData(), 0) == 0) {
        ::unlinkat(cartella, da.constData(), 0);
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    struct stat st;
    // The link itself is looked at, so even a link that points to nothing counts as a name already
    // taken.
    if (::fstatat(cartella, a.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(cartella, da.constData(), cartella, a.constData()) == 0 ? 0 : errno;
}

} // namespace

bool CopiaTemporanea(const QString &cNome)
{
    // The group captures the name of the final file: ".IT01_0001.xml.k3f9" gives "IT01_0001.xml",
    // which must then pass NomeSemplice like the name of a finished file. Being static, both
    // expressions are compiled once.
    static const QRegularExpression copiaXml(QStringLiteral("^\\.(.+\\.xml)\\.[0-9a-z]{1,13}$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression copiaNotifica(
        QStringLiteral("^\\.copia-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}(\\.[0-9a-z]{1,13})?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (copiaNotifica.match(cNome).hasMatch())
        return true;
    const QRegularExpressionMatch m = copiaXml.match(cNome);
    return m.hasMatch() && NomeSemplice(m.captured(1));
}

bool NomeSemplice(const QString &cNome)
{
    // Trimming serves only the test for blank names; blanks around a real name stay part of it.
    // ".." is refused anywhere, so "a..b.xml" fails too.
    if (cNome.trimmed().isEmpty() || cNome == QLatin1String(".") || cNome.contains(QLatin1String("..")) ||
        cNome.contains(QLatin1Char('/')) || cNome.contains(QLatin1Char('\\')))
        return false;
    // Control characters include the NUL, which would cut the name short once it is passed to the
    // system as a C string.
    for (const QChar c : cNome)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString VerificaNomeAllegato(const QString &cNome)
{
    if (NomeSemplice(cNome))
        return QString();
    // One line of a message: a control character of the name is not shown as it is.
    QString nome = cNome;
    // Works on the copy used for the message; a line break in the name becomes "?" and the text
    // stays on one line.
    for (QChar &c : nome)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return QStringLiteral("Nome allegato non valido: %1 (solo il nome di un file della cartella degli allegati)")
        .arg(nome);
}

bool LeggiAllegato(const QString &cCartella, const QString &cNome, qint64 limite, QByteArray &dati, QString *motivo)
{
    // Emptied before the first check, and again when reading fails midway, so a false result never
    // leaves part of a file in dati.
    dati.clear();
    if (const QString rifiuto = VerificaNomeAllegato(cNome); !rifiuto.isEmpty()) {
        imposta(motivo, rifiuto);
        return false;
    }
    const Descrittore cartella = apriCartella(cCartella, true, motivo);
    if (!cartella.valido())
        return false;
    const QString percorso = percorsoIn(cCartella, cNome);
    const QByteArray nome = QFile::encodeName(cNome);
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe, and O_NOCTTY
    // keeps a terminal from becoming the process's own. The type is checked right after, on the
    // open descriptor, so the file examined is the one that is read.
    Descrittore f(::openat(cartella.fd(), nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!f.valido()) {
        const int e = errno;
        if (e == ELOOP)
            imposta(motivo, QStringLiteral("il file \"%1\" è un collegamento e non viene aperto").arg(percorso));
        else if (e == ENOENT)
            imposta(motivo, QStringLiteral("il file \"%1\" non esiste").arg(percorso));
        else
            imposta(motivo, QStringLiteral("impossibile aprire il file \"%1\": %2").arg(percorso, erroreSistema(e)));
        return false;
    }
    struct stat st;
    if (::fstat(f.fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
        imposta(motivo, QStringLiteral("\"%1\" non è un file ordinario e non viene aperto").arg(percorso));
        return false;
    }
    // A negative limite means no cap. A size equal to the cap passes.
    if (limite >= 0 && st.st_size > limite) {
        imposta(motivo, QStringLiteral("il file \"%1\" è troppo grande (%2, al massimo %3)")
                            .arg(percorso, dimensione(st.st_size), dimensione(limite)));
        return false;
    }
    // Non-blocking mode was needed only for the open; the reads that follow are meant to wait for
    // their data.
    const int stato = ::fcntl(f.fd(), F_GETFL);
    if (stato >= 0)
        ::fcntl(f.fd(), F_SETFL, stato & ~O_NONBLOCK);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(f.fd(), buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            imposta(motivo,
                    QStringLiteral("impossibile leggere il file \"%1\": %2").arg(percorso, erroreSistema(errno)));
            dati.clear();
            return false;
        }
        if (n == 0)
            return true;
        // A file that grows while it is read stops at the cap all the same.
        if (limite >= 0 && dati.size() + n > limite) {
            imposta(motivo,
                    QStringLiteral("il file \"%1\" è troppo grande (al massimo %2)").arg(percorso, dimensione(limite)));
            dati.clear();
            return false;
        }
        dati.append(buffer.constData(), n);
    }
}

bool CopiaAllegato(const QString &cOrigine, const QString &cCartella, const QString &cNome, qint64 limite,
                   QString *motivo)
{
    if (const QString rifiuto = VerificaNomeAllegato(cNome); !rifiuto.isEmpty()) {
        imposta(motivo, rifiuto);
        return false;
    }
    const Descrittore cartella = apriCartella(cCartella, true, motivo);
    if (!cartella.valido())
        return false;
    QByteArray temporaneo;
    Descrittore f = creaTemporaneo(cartella.fd(), cNome, temporaneo, motivo);
    if (!f.valido())
        return false;
    // The descriptor may still be open at this point: removing the name is enough, and the space
    // is freed when the descriptor closes.
    const auto scarta = [&] { ::unlinkat(cartella.fd(), temporaneo.constData(), 0); };
    QString errore;
    // The source arrives in pieces that go straight into the temporary file, so a large attachment
    // is never held whole in memory here.
    const bool copiato = FileCondivisi::Scorri(
        cOrigine, limite,
        [&](const char *dati, qint64 n) {
            if (scriviTutto(f.fd(), dati, n))
                return true;
            errore = QStringLiteral("impossibile scrivere nella cartella %1: %2").arg(cCartella, erroreSistema(errno));
            return false;
        },
        &errore);
    // The flush comes before the rename, so after a crash the final name cannot stand for contents
    // that never reached the disk. The close is checked too, as some file systems report a failed
    // write only there.
    if (!copiato || ::fsync(f.fd()) != 0 || !f.chiudi()) {
        // An empty text means that the copy gave no reason of its own, as when the flush or the
        // close failed, and errno is then the source. The message is built before scarta, whose
        // unlink could change errno.
        if (errore.isEmpty())
            errore = QStringLiteral("impossibile scrivere nella cartella %1: %2").arg(cCartella, erroreSistema(errno));
        imposta(motivo, errore);
        scarta();
        return false;
    }
    // Until this call the new file exists only under its hidden name. The outcome comes back as a
    // value, so scarta may run before the message is made.
    const int e = rinominaSenzaSostituire(cartella.fd(), temporaneo, QFile::encodeName(cNome));
    if (e != 0) {
        scarta();
        imposta(motivo, e == EEXIST ? QStringLiteral("File già esistente: %1").arg(percorsoIn(cCartella, cNome))
                                    : QStringLiteral("impossibile scrivere il file %1: %2")
                                          .arg(percorsoIn(cCartella, cNome), erroreSistema(e)));
        return false;
    }
    ::fsync(cartella.fd());
    return true;
}

bool ScriviFile(const QString &cCartella, const QString &cNome, const QByteArray &dati, QString *motivo,
                bool lSostituisci)
{
    // Checked before the folder is opened, so a refused name causes no access to the disk.
    if (!NomeSemplice(cNome)) {
        imposta(motivo, QStringLiteral("nome del file non valido: \"%1\"").arg(cNome));
        return false;
    }
    // The issued e-invoices folder is the set-up's: it may lie behind a link.
    const Descrittore cartella = apriCartella(cCartella, false, motivo);
    if (!cartella.valido())
        return false;
    QByteArray temporaneo;
    Descrittore f = creaTemporaneo(cartella.fd(), cNome, temporaneo, motivo);
    if (!f.valido())
        return false;
    // Its bytes and size on the disk before the rename (its times need not be).
    if (!scriviTutto(f.fd(), dati.constData(), dati.size()) || ::fdatasync(f.fd()) != 0 || !f.chiudi()) {
        // The condition stops at the first step that fails, so errno belongs to that step; it is
        // put into the text before unlinkat can overwrite it.
        imposta(motivo, QStringLiteral("impossibile scrivere il file %1: %2")
                            .arg(percorsoIn(cCartella, cNome), erroreSistema(errno)));
        ::unlinkat(cartella.fd(), temporaneo.constData(), 0);
        return false;
    }
    // The rename replaces a file or a link bearing the name, never what a link points to.
    const QByteArray nome = QFile::encodeName(cNome);
    // Both ways leave their error in e, 0 meaning done, so the clean-up and the message below
    // serve either of them.
    int e = 0;
    if (!lSostituisci)
        e = rinominaSenzaSostituire(cartella.fd(), temporaneo, nome);
    else if (::renameat(cartella.fd(), temporaneo.constData(), cartella.fd(), nome.constData()) != 0)
        e = errno;
    if (e != 0) {
        ::unlinkat(cartella.fd(), temporaneo.constData(), 0);
        // Only a write that must not replace can mean "already there" by EEXIST; with lSostituisci
        // the system's own cause is shown instead.
        imposta(motivo, e == EEXIST && !lSostituisci
                            ? QStringLiteral("File già esistente: %1").arg(percorsoIn(cCartella, cNome))
                            : QStringLiteral("impossibile scrivere il file %1: %2")
                                  .arg(percorsoIn(cCartella, cNome), erroreSistema(e)));
        return false;
    }
    ::fsync(cartella.fd());
    return true;
}

} // namespace FileCartelleFE
