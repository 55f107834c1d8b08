#include "sdi/ScrittureInCorso.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <new>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ScrittureInCorso {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The files named at most in a window's message; the others are counted.
constexpr int NomiMostrati = 20;

OsservatorePassi &osservatore()
{
    static OsservatorePassi o;
    return o;
}

void passo(const QString &nome)
{
    if (osservatore())
        osservatore()(nome);
}

// The folder of the file, ending in "/".
QString cartellaDi(const QString &percorso)
{
    return QFileInfo(percorso).path() + QLatin1Char('/');
}

QString cartellaSegni(const QString &percorso)
{
    return cartellaDi(percorso) + NomeCartellaSegni + QLatin1Char('/');
}

QString segnoDi(const QString &percorso)
{
    return cartellaSegni(percorso) + QFileInfo(percorso).fileName();
}

// True when the path is a folder itself, not a link to one.
bool cartellaVera(const QString &percorso)
{
    struct stat st;
    return ::lstat(QFile::encodeName(QDir::cleanPath(percorso)).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// SHA-256 through libcrypto, which uses the processor's own instructions for
// it where there are: a print is made of every e-invoice written. Where
// libcrypto cannot give it (a configuration of its own that fails), Qt's.
class Sha256
{
public:
    Sha256()
    {
        if (const EVP_MD *md = algoritmo()) {
            m_contesto = EVP_MD_CTX_new();
            if (m_contesto && EVP_DigestInit_ex(m_contesto, md, nullptr) == 1)
                return;
            EVP_MD_CTX_free(m_contesto);
            m_contesto = nullptr;
        }
        m_qt.emplace(QCryptographicHash::Sha256);
    }
    ~Sha256() { EVP_MD_CTX_free(m_contesto); }
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void aggiungi(const char *dati, qint64 n)
    {
        if (m_qt)
            m_qt->addData(QByteArrayView(dati, n));
        else if (EVP_DigestUpdate(m_contesto, dati, size_t(n)) != 1)
            throw std::bad_alloc();
    }
    // The hash in lower-case hexadecimal.
    QByteArray risultato()
    {
        if (m_qt)
            return m_qt->result().toHex();
        unsigned char h[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_DigestFinal_ex(m_contesto, h, &n) != 1)
            throw std::bad_alloc();
        return QByteArray(reinterpret_cast<const char *>(h), int(n)).toHex();
    }

private:
    // Looked up once for the process.
    static const EVP_MD *algoritmo()
    {
        static EVP_MD *const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        return md;
    }
    EVP_MD_CTX *m_contesto = nullptr;
    std::optional<QCryptographicHash> m_qt;
};

// What stands where a folder of the program should be and is not one.
constexpr int NonUnaCartella = -1;

// The folder made when missing, in a folder that is there (nuova: this call
// made it). 0 when it is there as a folder of its own; else why not: the
// errno of its making, or NonUnaCartella.
int creaCartella(const QString &cartella, bool &nuova)
{
    const QByteArray nome = QFile::encodeName(QDir::cleanPath(cartella));
    if (::mkdir(nome.constData(), S_IRWXU | S_IRWXG) == 0) {
        ::chmod(nome.constData(), mode_t(FileCondivisi::ModoCartella));
        nuova = true;
    } else if (errno != EEXIST) {
        return errno;
    }
    return cartellaVera(cartella) ? 0 : NonUnaCartella;
}

// The marks' folder goes once empty (a failure is no harm: it holds marks).
void togliCartellaVuota(const QString &cartella)
{
    ::rmdir(QFile::encodeName(QDir::cleanPath(cartella)).constData());
}

// Why a mark could not be made, in the user's words.
QString causa(int errore)
{
    if (errore == NonUnaCartella)
        return QStringLiteral("al posto della cartella di lavoro \"%1\" del programma c'è un file")
            .arg(NomeCartellaSegni);
    return CauseErrori::Sistema(errore);
}

// The errno of a folder's sync, 0 when it is on disk.
int sincronizza(const QString &cartella)
{
    errno = 0;
    return FileCondivisi::Sincronizza(cartella) ? 0 : errno ? errno : EIO;
}

// Whether a new mark needs its mode set: the process's file-creation mask
// (set once at start-up, MainModulo::ImpostaPermessiProcesso) takes away some
// of its bits. Read once; where it cannot be read, every mark gets its mode.
bool modoDaImpostare()
{
    static const bool daImpostare = [] {
        QByteArray stato;
        if (!FileCondivisi::Leggi(QStringLiteral("/proc/self/status"), FileCondivisi::LimiteTestoBreve, stato))
            return true;
        for (const QByteArray &riga : stato.split('\n'))
            if (riga.startsWith("Umask:")) {
                bool ok = false;
                const int maschera = riga.mid(6).trimmed().toInt(&ok, 8);
                return !ok || (maschera & FileCondivisi::ModoFile) != 0;
            }
        return true;
    }();
    return daImpostare;
}

// The marks' folder of the file's folder opened, never through a link, and
// made when missing (nuova: made by this call, its name on disk, its modes
// set). -1 when it cannot be, with errore: the errno, NonUnaCartella when
// something else bears its name, 0 when the file's folder is not there.
int apriCartellaSegni(const QString &percorso, bool &nuova, int &errore)
{
    const QString cartella = cartellaSegni(percorso);
    const QByteArray nome = QFile::encodeName(QDir::cleanPath(cartella));
    for (int tentativo = 0; tentativo < 3; ++tentativo) {
        const int fd = ::open(nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        errore = errno;
        // No folder, no file: the write fails on its own, with its own cause.
        if (!QFileInfo(cartellaDi(percorso)).isDir()) {
            errore = 0;
            return -1;
        }
        if (errore == ENOTDIR || errore == ELOOP) {
            errore = NonUnaCartella;
            return -1;
        }
        if (errore != ENOENT)
            return -1;
        // Made once, with its modes, and kept for the writers after.
        errore = creaCartella(cartella, nuova);
        if (errore == 0 && nuova)
            errore = sincronizza(cartellaDi(percorso));
        if (errore != 0) {
            if (nuova)
                togliCartellaVuota(cartella);
            return -1;
        }
    }
    errore = ENOENT;
    return -1;
}

// The mark written under its name in the marks' folder, its bytes on disk:
// 0, or the errno (nothing of it left then).
int scriviSegno(int cartella, const QByteArray &nome, const QByteArray &impronta)
{
    const int flag = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(cartella, nome.constData(), flag, mode_t(FileCondivisi::ModoFile));
    // The mark of a writer killed before the folder's tidying: made anew.
    if (fd < 0 && errno == EEXIST) {
        if (::unlinkat(cartella, nome.constData(), 0) != 0)
            return errno;
        fd = ::openat(cartella, nome.constData(), flag, mode_t(FileCondivisi::ModoFile));
    }
    if (fd < 0)
        return errno;
    const bool modo = modoDaImpostare();
    errno = 0;
    // A mark cut short holds no whole print, so it marks nothing: it is written in place.
    int errore = 0;
    if ((modo && ::fchmod(fd, mode_t(FileCondivisi::ModoFile)) != 0) ||
        !FileCondivisi::ScriviTutto(fd, impronta + '\n') || ::fdatasync(fd) != 0)
        errore = errno ? errno : EIO;
    if (::close(fd) != 0 && errore == 0)
        errore = errno;
    if (errore != 0)
        ::unlinkat(cartella, nome.constData(), 0);
    return errore;
}

} // namespace

QByteArray Impronta(const QByteArray &dati)
{
    Sha256 h;
    h.aggiungi(dati.constData(), dati.size());
    return QByteArray::number(dati.size()) + ' ' + h.risultato();
}

QByteArray ImprontaFile(const QString &percorso)
{
    Sha256 h;
    qint64 dimensione = 0;
    if (!FileCondivisi::Scorri(percorso, FileCondivisi::LimitePacchetto, [&](const char *dati, qint64 n) {
            h.aggiungi(dati, n);
            dimensione += n;
            return true;
        }))
        return QByteArray();
    return QByteArray::number(dimensione) + ' ' + h.risultato();
}

void Segna(const QString &percorso, const QByteArray &impronta, Operazione operazione)
{
    const QByteArray nome = QFile::encodeName(QFileInfo(percorso).fileName());
    bool nuova = false;
    int errore = 0;
    // Another PC's change that did not happen may take away the empty folder
    // between its opening and the mark: opened again then.
    for (int tentativo = 0; tentativo < 3; ++tentativo) {
        const int cartella = apriCartellaSegni(percorso, nuova, errore);
        if (cartella < 0) {
            if (errore == 0)
                return;
            break;
        }
        errore = scriviSegno(cartella, nome, impronta);
        // The mark's name on disk before what it marks: one sync of its folder.
        if (errore == 0 && ::fsync(cartella) != 0) {
            errore = errno;
            ::unlinkat(cartella, nome.constData(), 0);
        }
        ::close(cartella);
        if (errore != ENOENT)
            break;
    }
    if (errore != 0) {
        // Nothing of a mark not made stays behind.
        if (nuova)
            togliCartellaVuota(cartellaSegni(percorso));
        const QString testo = operazione == Operazione::Rimozione
                                  ? QStringLiteral("impossibile eliminare il file %1: %2")
                                  : QStringLiteral("impossibile scrivere il file %1: %2");
        throw Errore(75, testo.arg(percorso, causa(errore)));
    }
    passo(QStringLiteral("segnato"));
}

void Togli(const QString &percorso)
{
    // The folder stays, for the next writer; a link bearing its name is never followed.
    if (cartellaVera(cartellaSegni(percorso)))
        ::unlink(QFile::encodeName(segnoDi(percorso)).constData());
}

void Annulla(const QString &percorso)
{
    if (!cartellaVera(cartellaSegni(percorso)))
        return;
    ::unlink(QFile::encodeName(segnoDi(percorso)).constData());
    togliCartellaVuota(cartellaSegni(percorso));
}

void Rimuovi(const QString &percorso)
{
    passo(QStringLiteral("rimozione"));
    QFile::remove(percorso);
    Togli(percorso);
}

bool Segnato(const QString &percorso)
{
    if (!cartellaVera(cartellaSegni(percorso)))
        return false;
    QByteArray segno;
    if (!FileCondivisi::Leggi(segnoDi(percorso), FileCondivisi::LimiteTestoBreve, segno))
        return false;
    segno = segno.trimmed();
    return !segno.isEmpty() && segno == ImprontaFile(percorso);
}

FileEstraneo Sposta(const QString &percorso)
{
    const QFileInfo file(percorso);
    FileEstraneo f{file.fileName(), percorso};
    const QString cartella = cartellaDi(percorso) + NomeCartellaEstranei + QLatin1Char('/');
    bool nuova = false;
    if (creaCartella(cartella, nuova) != 0)
        return f;
    // "name (2).ext" when the name is taken: what is there already stays.
    const QString base = file.completeBaseName();
    const QString estensione = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    for (int n = 1; n < 1000; ++n) {
        const QString nome = n == 1 ? file.fileName() : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(estensione);
        const int errore = FileCondivisi::RinominaSenzaSostituire(percorso, cartella + nome);
        if (errore == EEXIST)
            continue;
        if (errore == 0) {
            f.cPercorso = cartella + nome;
            FileCondivisi::Sincronizza(cartella);
            FileCondivisi::Sincronizza(cartellaDi(percorso));
        } else if (nuova) {
            QDir().rmdir(cartella);
        }
        break;
    }
    return f;
}

void TogliSegni(const QString &cartella)
{
    const QString segni = cartella + NomeCartellaSegni + QLatin1Char('/');
    if (!cartellaVera(segni))
        return;
    const QDir d(segni);
    for (const QString &n : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(d.filePath(n));
    togliCartellaVuota(segni);
}

QString TestoEstranei(const QString &cCartella, const QString &cArchivio, const std::vector<FileEstraneo> &file)
{
    const bool uno = file.size() == 1;
    QString testo =
        QStringLiteral("Nella cartella") + CrLf + cCartella + CrLf +
        (uno ? QStringLiteral("è stato trovato un file che %1 non contiene (copiato da un altro PC, da una copia "
                              "degli archivi o da un messaggio?).")
                       .arg(cArchivio) +
                   CrLf + QStringLiteral("Non è stato eliminato; ora si trova in:")
             : QStringLiteral("sono stati trovati %1 file che %2 non contiene (copiati da un altro PC, da una copia "
                              "degli archivi o da un messaggio?).")
                       .arg(file.size())
                       .arg(cArchivio) +
                   CrLf + QStringLiteral("Nessuno è stato eliminato; ora si trovano in:"));
    int mostrati = 0;
    for (const FileEstraneo &f : file) {
        if (mostrati++ == NomiMostrati) {
            testo += CrLf + QStringLiteral("... e altri %1 file.").arg(file.size() - NomiMostrati);
            break;
        }
        testo += CrLf + f.cPercorso;
    }
    return testo;
}

OsservatorePassi ImpostaOsservatorePassi(OsservatorePassi o)
{
    return std::exchange(osservatore(), std::move(o));
}

} // namespace ScrittureInCorso
