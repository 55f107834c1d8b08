#include "common/Impostazioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Impostazioni {

namespace {

const QString Organizzazione = QStringLiteral("Zivedirovud Varneto");
const QString Applicazione = QStringLiteral("Velmorasti");

std::unique_ptr<QSettings> apri(Radice radice)
{
    auto s = std::make_unique<QSettings>(QSettings::IniFormat,
                                         radice == Radice::Utente ? QSettings::UserScope : QSettings::SystemScope,
                                         Organizzazione, Applicazione);
    // A value missing for the user is missing: no look-up in the machine's file.
    s->setFallbacksEnabled(false);
    return s;
}

// The group of a key inside the file: the part below the program's key, or
// the whole path for any other key. Levels are joined by "/".
QString gruppo(const QString &chiave)
{
    QString c = chiave;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString programma = ChiaveProgramma;
    programma.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (c.compare(programma, Qt::CaseInsensitive) == 0)
        c.clear();
    else if (c.startsWith(programma + QLatin1Char('/'), Qt::CaseInsensitive))
        c = c.mid(programma.size() + 1);
    const QStringList livelli = c.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return livelli.join(QLatin1Char('/'));
}

// The file of the scope when it can be written: a regular file, or none yet.
// A link (or anything else) bearing its name is never written through: the
// write would land in whatever file it leads to.
bool scrivibile(Radice radice)
{
    const QString file = FileImpostazioni(radice);
    struct stat st;
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISREG(st.st_mode))
        return true;
    qWarning("Impostazioni: %s non è un file ordinario, le impostazioni non vengono scritte", qPrintable(file));
    return false;
}

// A user's file not there yet is made the user's alone (0600) before anything
// is written into it, in a folder of the user's alone (0700) when that is new.
void preparaFileUtente(const QString &file)
{
    const QString cartella = QFileInfo(file).path();
    if (!QFileInfo(cartella).isDir()) {
        QDir().mkpath(QFileInfo(cartella).path());
        ::mkdir(QFile::encodeName(cartella).constData(), S_IRWXU);
    }
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        ::close(fd);
    }
}

// Writes the changes out. The user's file is the user's alone (0600),
// whatever the process's mask and whatever an earlier version left; the
// machine's file is read by every user and keeps its mode. The mode is set
// on the file itself, never through a link.
void salva(QSettings &s, Radice radice)
{
    s.sync();
    if (radice != Radice::Utente || s.status() != QSettings::NoError)
        return;
    const int fd = ::open(QFile::encodeName(s.fileName()).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != (S_IRUSR | S_IWUSR))
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
}

// Opens the scope for a change; nullptr when its file must not be written.
std::unique_ptr<QSettings> apriInScrittura(Radice radice)
{
    if (!scrivibile(radice))
        return nullptr;
    auto s = apri(radice);
    if (radice == Radice::Utente)
        preparaFileUtente(s->fileName());
    return s;
}

QString nomeCompleto(const QString &chiave, const QString &nome)
{
    const QString g = gruppo(chiave);
    return g.isEmpty() ? nome : g + QLatin1Char('/') + nome;
}

} // namespace

QVariant Leggi(const QString &chiave, const QString &nome, Radice radice)
{
    if (nome.isEmpty())
        return {};
    return apri(radice)->value(nomeCompleto(chiave, nome));
}

QString LeggiTesto(const QString &chiave, const QString &nome, Radice radice)
{
    const QVariant v = Leggi(chiave, nome, radice);
    return v.isValid() ? v.toString() : QString();
}

qint64 LeggiNumero(const QString &chiave, const QString &nome, qint64 predefinito, Radice radice)
{
    const QVariant v = Leggi(chiave, nome, radice);
    if (!v.isValid())
        return predefinito;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : predefinito;
}

bool Esiste(const QString &chiave, const QString &nome, Radice radice)
{
    return !nome.isEmpty() && apri(radice)->contains(nomeCompleto(chiave, nome));
}

void ScriviTesto(const QString &chiave, const QString &nome, const QString &valore, Radice radice)
{
    auto s = apriInScrittura(radice);
    if (!s)
        return;
    s->setValue(nomeCompleto(chiave, nome), valore);
    salva(*s, radice);
}

void ScriviNumero(const QString &chiave, const QString &nome, qint64 valore, Radice radice)
{
    auto s = apriInScrittura(radice);
    if (!s)
        return;
    s->setValue(nomeCompleto(chiave, nome), valore);
    salva(*s, radice);
}

void Elimina(const QString &chiave, const QString &nome, Radice radice)
{
    if (nome.isEmpty())
        return;
    auto s = apriInScrittura(radice);
    if (!s)
        return;
    s->remove(nomeCompleto(chiave, nome));
    salva(*s, radice);
}

QString FileImpostazioni(Radice radice)
{
    return apri(radice)->fileName();
}

void ReindirizzaInCartella(const QString &cartella)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, cartella + QStringLiteral("/utente"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, cartella + QStringLiteral("/macchina"));
}

} // namespace Impostazioni
