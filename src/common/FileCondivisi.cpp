#include "common/FileCondivisi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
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
    const int fd = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP)
            imposta(motivo, QStringLiteral("il file \"%1\" è un collegamento e non viene aperto").arg(percorso));
        else if (e == ENOENT)
            imposta(motivo, QStringLiteral("il file \"%1\" non esiste").arg(percorso));
        else
            imposta(motivo, QStringLiteral("impossibile aprire il file \"%1\": %2")
                                .arg(percorso, QString::fromLocal8Bit(std::strerror(e))));
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        imposta(motivo, QStringLiteral("\"%1\" non è un file ordinario e non viene aperto").arg(percorso));
        return -1;
    }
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

} // namespace

bool Apri(const QString &percorso, qint64 limite, QFile &f, QString *motivo)
{
    const int fd = apriDescrittore(percorso, limite, motivo);
    if (fd < 0)
        return false;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        imposta(motivo, QStringLiteral("impossibile aprire il file \"%1\": %2").arg(percorso, f.errorString()));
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
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    qint64 letti = 0;
    for (;;) {
        const qint64 n = f.read(buffer.data(), buffer.size());
        if (n < 0) {
            imposta(motivo, QStringLiteral("impossibile leggere il file \"%1\": %2").arg(percorso, f.errorString()));
            return false;
        }
        if (n == 0)
            return true;
        letti += n;
        // A file that grows while it is read stops at the cap all the same.
        if (limite >= 0 && letti > limite) {
            imposta(motivo,
                    QStringLiteral("il file \"%1\" è troppo grande (al massimo %2)").arg(percorso, dimensione(limite)));
            return false;
        }
        if (!blocco(buffer.constData(), n)) {
            if (motivo && motivo->isEmpty())
                *motivo = QStringLiteral("lettura del file \"%1\" interrotta").arg(percorso);
            return false;
        }
    }
}

bool Leggi(const QString &percorso, qint64 limite, QByteArray &contenuto, QString *motivo)
{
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

bool Copia(const QString &origine, const QString &destinazione, qint64 limite, QString *motivo)
{
    QSaveFile uscita(destinazione);
    if (!uscita.open(QIODevice::WriteOnly)) {
        imposta(motivo,
                QStringLiteral("impossibile scrivere il file \"%1\": %2").arg(destinazione, uscita.errorString()));
        return false;
    }
    QString errore;
    const bool letto = Scorri(
        origine, limite,
        [&](const char *p, qint64 n) {
            if (uscita.write(p, n) == n)
                return true;
            errore = QStringLiteral("impossibile scrivere il file \"%1\": %2").arg(destinazione, uscita.errorString());
            return false;
        },
        &errore);
    if (!letto) {
        uscita.cancelWriting();
        imposta(motivo, errore);
        return false;
    }
    if (!uscita.commit()) {
        imposta(motivo,
                QStringLiteral("impossibile scrivere il file \"%1\": %2").arg(destinazione, uscita.errorString()));
        return false;
    }
    return true;
}

int RinominaSenzaSostituire(const QString &da, const QString &a)
{
    const QByteArray origine = QFile::encodeName(da);
    const QByteArray destinazione = QFile::encodeName(a);
    if (::renameat2(AT_FDCWD, origine.constData(), AT_FDCWD, destinazione.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

bool RimuoviTutto(const QString &percorso)
{
    const QFileInfo info(percorso);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(percorso);
    if (!info.exists())
        return true;
    return QDir(percorso).removeRecursively();
}

} // namespace FileCondivisi
