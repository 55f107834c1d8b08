#include "sdi/ScrittureInCorso.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <sys/stat.h>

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

} // namespace

QByteArray Impronta(const QByteArray &dati)
{
    return QByteArray::number(dati.size()) + ' ' + QCryptographicHash::hash(dati, QCryptographicHash::Sha256).toHex();
}

QByteArray ImprontaFile(const QString &percorso)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    qint64 dimensione = 0;
    if (!FileCondivisi::Scorri(percorso, FileCondivisi::LimitePacchetto, [&](const char *dati, qint64 n) {
            h.addData(QByteArrayView(dati, n));
            dimensione += n;
            return true;
        }))
        return QByteArray();
    return QByteArray::number(dimensione) + ' ' + h.result().toHex();
}

void Segna(const QString &percorso, const QByteArray &impronta, Operazione operazione)
{
    // No folder, no file: the write fails on its own, with its own cause.
    if (!QFileInfo(cartellaDi(percorso)).isDir())
        return;
    const QString cartella = cartellaSegni(percorso);
    bool nuova = false;
    // Another PC's writer may take away the empty folder between its making and the mark: made again then.
    int errore = ENOENT;
    for (int tentativo = 0; tentativo < 3 && errore == ENOENT; ++tentativo) {
        errore = creaCartella(cartella, nuova);
        if (errore == 0 &&
            !FileCondivisi::Scrivi(segnoDi(percorso), impronta + '\n', FileCondivisi::ModoFile, nullptr, &errore) &&
            errore == 0)
            errore = EIO;
    }
    // The mark's name, and its folder's when new, on disk before what it marks.
    if (errore == 0) {
        errore = sincronizza(cartella);
        if (errore == 0 && nuova)
            errore = sincronizza(cartellaDi(percorso));
        if (errore != 0)
            QFile::remove(segnoDi(percorso));
    }
    if (errore != 0) {
        // Nothing of a mark not made stays behind.
        if (nuova)
            togliCartellaVuota(cartella);
        const QString testo = operazione == Operazione::Rimozione
                                  ? QStringLiteral("impossibile eliminare il file %1: %2")
                                  : QStringLiteral("impossibile scrivere il file %1: %2");
        throw Errore(75, testo.arg(percorso, causa(errore)));
    }
    passo(QStringLiteral("segnato"));
}

void Togli(const QString &percorso)
{
    if (!cartellaVera(cartellaSegni(percorso)))
        return;
    QFile::remove(segnoDi(percorso));
    togliCartellaVuota(cartellaSegni(percorso));
}

void Annulla(const QString &percorso)
{
    Togli(percorso);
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
