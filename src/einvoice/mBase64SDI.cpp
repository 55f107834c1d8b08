/*
 * Opens files under small numbers kept in one table shared by the whole program, and uses them to
 * turn a file into Base64 and back. ApriFile repeats Tenta, and after a failure ErroriFile
 * decides, often by asking the user, whether to try again. Tenta opens, checks and locks a file
 * before it enters the table. The number then leads to it through File and LunghezzaRecord until
 * ChiudiFile releases it, so a caller that receives a number other than 0 has to close it.
 */
#include "einvoice/mBase64SDI.h"

#include "common/Base64.h"
#include "common/CauseErrori.h"
#include "common/tqSistema.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mBase64SDI {

namespace {

struct FileNumerato
{
    // The table owns the file: erasing the entry destroys the QFile, which closes the descriptor
    // and so drops its lock.
    std::unique_ptr<QFile> file;
    int lunghezzaRecord = 0;
};

// The files held open, by number.
std::map<int, FileNumerato> &Aperti()
{
    static std::map<int, FileNumerato> aperti;
    return aperti;
}

int NumeroLibero()
{
    // The map is sorted by number, so the first gap is the lowest free one: with 1, 2 and 4 open
    // the result is 3, with none open it is 1. Starting from 1 leaves 0 free to mean failure.
    int n = 1;
    for (const auto &[numero, voce] : Aperti()) {
        if (numero != n)
            break;
        ++n;
    }
    return n;
}

QString DescrizioneErrno(int e)
{
    return CauseErrori::Sistema(e);
}

// One attempt: the file number, or 0 with the error number and the system's
// description of the failure.
int Tenta(const QString &cPercorso, int nModo, int nBlocco, int nLunghezzaRecord, int &errore, QString &descrizione)
{
    int flag = 0;
    QIODevice::OpenMode modo;
    switch (nModo) {
    case ModoScrittura:
        // No O_TRUNC here: emptying at the open would wipe a file that another holder has locked.
        flag = O_WRONLY | O_CREAT;
        modo = QIODevice::WriteOnly;
        break;
    case ModoLettura:
        flag = O_RDONLY;
        modo = QIODevice::ReadOnly;
        break;
    case ModoAccoda:
        flag = O_WRONLY | O_CREAT | O_APPEND;
        modo = QIODevice::WriteOnly | QIODevice::Append;
        break;
    case ModoRecord:
    case ModoBinario:
        flag = O_RDWR | O_CREAT;
        modo = QIODevice::ReadWrite;
        break;
    default:
        errore = ErroreModoFile;
        descrizione = QStringLiteral("Modo di apertura %1 non previsto").arg(nModo);
        return 0;
    }
    // Relies on BloccoNessuno being the lowest and BloccoTotale the highest of the lock values.
    if (nBlocco < BloccoNessuno || nBlocco > BloccoTotale) {
        errore = ErroreModoFile;
        descrizione = QStringLiteral("Blocco %1 non previsto").arg(nBlocco);
        return 0;
    }
    if (cPercorso.isEmpty()) {
        errore = ErroreAccessoPercorso;
        descrizione = DescrizioneErrno(ENOENT);
        return 0;
    }
    // Never waits on a pipe or a device: only regular files are kept.
    const int fd = ::open(QFile::encodeName(cPercorso).constData(), flag | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        // Saved at once, because the calls that follow may change errno.
        const int e = errno;
        errore = ErroreDaErrno(e, cPercorso);
        descrizione = DescrizioneErrno(e);
        return 0;
    }
    // Until the QFile takes the descriptor over, each failure has to close it here; the 0 returned
    // is Tenta's own result for no file.
    const auto fallisci = [&](int numero, const QString &testo) {
        ::close(fd);
        errore = numero;
        descrizione = testo;
        return 0;
    };
    struct stat st
    {
    };
    // The test is made on the open descriptor rather than on the path, so it concerns the very
    // file that was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fallisci(ErroreAccessoPercorso, QStringLiteral("Non è un file ordinario"));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The share mode asked: whoever allows everything shares, whoever locks
    // anything wants the file to itself.
    if (::flock(fd, (nBlocco == BloccoNessuno ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        // flock locks belong to the single open, not to the process: a second exclusive open of
        // the same file fails even from this program, while two with BloccoNessuno can stand
        // together.
        const int e = errno;
        return fallisci(e == EWOULDBLOCK ? ErrorePermessoNegato : ErroreDaErrno(e, cPercorso), DescrizioneErrno(e));
    }
    // Emptied only once the file is ours.
    if (nModo == ModoScrittura && ::ftruncate(fd, 0) != 0) {
        const int e = errno;
        return fallisci(ErroreDaErrno(e, cPercorso), DescrizioneErrno(e));
    }
    auto file = std::make_unique<QFile>();
    // AutoCloseHandle makes the QFile the owner of the descriptor, so it stays open, and locked,
    // as long as the table entry lives.
    if (!file->open(fd, modo, QFileDevice::AutoCloseHandle))
        return fallisci(ErroreAccessoPercorso, CauseErrori::File(*file));
    const int numero = NumeroLibero();
    Aperti()[numero] = FileNumerato{std::move(file), nLunghezzaRecord};
    return numero;
}

} // namespace

// An empty result can mean a file that did not open as well as an empty one. The whole content is
// held in memory.
QString FileInBase64(const QString &cPercorso)
{
    const int n = ApriFile(cPercorso, ModoBinario, BloccoNessuno, 80);
    if (n == 0)
        return QString();
    const QByteArray dati = File(n)->readAll();
    ChiudiFile(n);
    Base64 b;
    b.bBuffer(dati);
    b.Base64Encode();
    return b.Base64Buf();
}

void FileDaBase64(const QString &cPercorso)
{
    const int n = ApriFile(cPercorso, ModoBinario, BloccoNessuno, 80);
    if (n == 0)
        return;
    const QByteArray dati = File(n)->readAll();
    // Closed before the decoding: the bytes are already in memory, and the result goes to a second
    // file, the path with .TMP added.
    ChiudiFile(n);
    // A text that is not Base64 leaves no bytes, and so an empty file.
    Base64 b;
    b.Base64Buf(mBase64::ByteInTesto(dati));
    b.Base64Decode();
    const QByteArray decodificati = b.bBuffer();
    const int m = ApriFile(cPercorso + QStringLiteral(".TMP"), ModoBinario, BloccoNessuno, 512);
    if (m == 0)
        return;
    QFile *f = File(m);
    f->write(decodificati);
    // ModoBinario does not empty an existing file. If an earlier .TMP had 100 bytes and the new
    // content has 40, this cuts the remaining 60.
    f->resize(decodificati.size());
    ChiudiFile(m);
}

int ApriFile(const QString &cPercorso, int nModo, int nBlocco, int nLunghezzaRecord)
{
    for (;;) {
        // Cleared at each turn, so a retry does not carry over the error of the attempt before.
        int errore = 0;
        QString descrizione;
        const int n = Tenta(cPercorso, nModo, nBlocco, nLunghezzaRecord, errore, descrizione);
        if (n > 0)
            return n;
        switch (ErroriFile(errore)) {
        case DecisioneRiprova:
            continue;
        case DecisioneProsegui:
            // Nothing was opened: going on past the open means no file.
            return 0;
        case DecisioneRinuncia:
            // No further message: the user has just answered the one shown by ErroriFile.
            return 0;
        default:
            // The error is told and the open gives up; the program goes on.
            tqSistema::Messaggio(QStringLiteral("%1\r\nImpossibile aprire il file \"%2\".").arg(descrizione, cPercorso),
                                 tqSistema::vbOKOnly, QString());
            return 0;
        }
    }
}

// The pointer belongs to the table and is valid until ChiudiFile is called with the same number;
// an unknown number gives null.
QFile *File(int nNumero)
{
    const auto it = Aperti().find(nNumero);
    return it == Aperti().end() ? nullptr : it->second.file.get();
}

int LunghezzaRecord(int nNumero)
{
    const auto it = Aperti().find(nNumero);
    return it == Aperti().end() ? 0 : it->second.lunghezzaRecord;
}

void ChiudiFile(int nNumero)
{
    // An unknown number, 0 included, erases nothing.
    Aperti().erase(nNumero);
}

// Turns an error code into a message with its buttons, and the answer into a decision for the loop
// in ApriFile. Codes without a case, such as ErroreAccessoPercorso, show no box here and return
// DecisioneIrrecuperabile, which makes ApriFile tell the error itself.
int ErroriFile(int nErrore)
{
    using namespace tqSistema;
    struct Voce
    {
        const char *testo;
        // The icon and the set of buttons added together; the buttons limit which answers the
        // second switch can receive.
        int stile;
    };
    Voce v{};
    switch (nErrore) {
    case ErroreNomeFile:
    case ErroreNomeFileNumero:
        v = {"That Filename is Illegal!", vbExclamation};
        break;
    case ErroreFileNonTrovato:
        v = {"Cannot Find File", vbExclamation + vbRetryCancel};
        break;
    case ErroreModoFile:
        v = {"Bad File Mode!", vbExclamation};
        break;
    case ErroreFileGiaAperto:
        v = {"File is Already Open.", vbExclamation};
        break;
    case ErroreIngressoUscita:
        v = {"Internal Disk Error.", vbExclamation + vbYesNo};
        break;
    case ErroreDiscoPieno:
        v = {"Disk is Full.  Continue?", vbQuestion + vbYesNoCancel};
        break;
    case ErroreOltreFineFile:
        v = {"Read Attempt Past End of File.", vbExclamation};
        break;
    case ErroreDispositivoNonDisponibile:
        v = {"That device appears Unavailable.", vbExclamation + vbYesNo};
        break;
    case ErrorePermessoNegato:
        v = {"File in use by another user!", vbExclamation + vbRetryCancel};
        break;
    case ErroreDiscoNonPronto:
        v = {"Insert a Disk in the Drive", vbExclamation};
        break;
    case ErrorePercorsoNonTrovato:
        v = {"Path does not Exist!", vbExclamation + vbAbortRetryIgnore};
        break;
    default:
        return DecisioneIrrecuperabile;
    }
    switch (Messaggio(QString::fromLatin1(v.testo), v.stile, QStringLiteral("Disk Error"))) {
    case vbOK:
    case vbRetry:
        return DecisioneRiprova;
    case vbIgnore:
        return DecisioneProsegui;
    case vbYes:
    case vbNo:
        return DecisioneIrrecuperabile;
    default: // Annulla, Interrompi, the window closed
        return DecisioneRinuncia;
    }
}

int ErroreDaErrno(int nErrno, const QString &cPercorso)
{
    switch (nErrno) {
    case ENOENT: {
        // The folder is what precedes the path's last separator.
        const qsizetype taglio = cPercorso.lastIndexOf(QLatin1Char('/'));
        // For "/dati/x.xml" the folder is "/dati", for "/x.xml" it is "/", and for a bare "x.xml"
        // it is the current one.
        const QString cartella =
            taglio < 0 ? QStringLiteral(".") : (taglio == 0 ? QStringLiteral("/") : cPercorso.left(taglio));
        // ENOENT is the same for a missing file and a missing folder; looking at the folder tells
        // them apart, and ErroriFile has a different message for each.
        return QFileInfo(cartella).isDir() ? ErroreFileNonTrovato : ErrorePercorsoNonTrovato;
    }
    case ENOTDIR:
        return ErrorePercorsoNonTrovato;
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS:
    case EWOULDBLOCK:
        // Missing rights, a read-only disk and a file in use share one code, so ErroriFile offers
        // a retry for each of them.
        return ErrorePermessoNegato;
    case ENAMETOOLONG:
        return ErroreNomeFile;
    case ENOSPC:
    case EDQUOT:
        return ErroreDiscoPieno;
    case EIO:
        return ErroreIngressoUscita;
    case ENXIO:
    case ENODEV:
        return ErroreDispositivoNonDisponibile;
    default:
        // Leads to the plain message of ApriFile, which carries the system's own description.
        return ErroreAccessoPercorso;
    }
}

} // namespace mBase64SDI
