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

// The marks' folder made when missing, in a folder that is there (true
// when this call made it); false in *pronta when it is not a folder of its
// own.
bool creaCartella(const QString &cartella, bool *pronta)
{
    const QByteArray nome = QFile::encodeName(QDir::cleanPath(cartella));
    const bool nuova = ::mkdir(nome.constData(), S_IRWXU | S_IRWXG) == 0;
    if (nuova)
        ::chmod(nome.constData(), mode_t(FileCondivisi::ModoCartella));
    *pronta = cartellaVera(cartella);
    return nuova && *pronta;
}

// The marks' folder goes once empty (a failure is no harm: it holds marks).
void togliCartellaVuota(const QString &cartella)
{
    ::rmdir(QFile::encodeName(QDir::cleanPath(cartella)).constData());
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

void Segna(const QString &percorso, const QByteArray &impronta)
{
    // No folder, no file: the write fails on its own, with its own cause.
    if (!QFileInfo(cartellaDi(percorso)).isDir())
        return;
    const QString cartella = cartellaSegni(percorso);
    // Another PC's writer may take away the empty folder between its making and the mark: made again then.
    QString motivo;
    bool nuova = false;
    bool scritto = false;
    for (int tentativo = 0; tentativo < 3 && !scritto; ++tentativo) {
        bool pronta = false;
        nuova = creaCartella(cartella, &pronta) || nuova;
        if (!pronta)
            throw Errore(76, QStringLiteral("impossibile creare la cartella %1").arg(cartella));
        scritto = FileCondivisi::Scrivi(segnoDi(percorso), impronta + '\n', FileCondivisi::ModoFile, &motivo);
    }
    if (!scritto)
        throw Errore(75, QStringLiteral("impossibile scrivere il file %1: %2").arg(segnoDi(percorso), motivo));
    // The mark's name, and its folder's when new, on disk before what it marks.
    if (!FileCondivisi::Sincronizza(cartella) || (nuova && !FileCondivisi::Sincronizza(cartellaDi(percorso))))
        throw Errore(75, QStringLiteral("impossibile salvare su disco la cartella %1").arg(cartella));
    passo(QStringLiteral("segnato"));
}

void Togli(const QString &percorso)
{
    if (!cartellaVera(cartellaSegni(percorso)))
        return;
    QFile::remove(segnoDi(percorso));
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
    bool pronta = false;
    const bool nuova = creaCartella(cartella, &pronta);
    if (!pronta)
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
