#include "shell/BloccoRicezione.h"

#include "common/FileCondivisi.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QUuid>

#include <filesystem>
#include <functional>
#include <system_error>

namespace BloccoRicezione {

namespace {

// The lock lies in the shared folder: a pipe or a link in its place reads as
// a lock of someone else.
QByteArray contenuto(const QString &file)
{
    QFile f;
    return FileCondivisi::Apri(file, FileCondivisi::LimiteTestoBreve, f) ? f.read(4096) : QByteArray();
}

// Takes the lock out of its place in one step (of several installations only
// one can), looks at it there, and deletes it when it is the one meant;
// otherwise puts it back. So a lock that another installation made between a
// look and a delete is never deleted by mistake.
bool togliSe(const QString &file, const std::function<bool(const QString &aParte)> &daTogliere)
{
    const QString aParte = file + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128);
    std::error_code errore;
    std::filesystem::rename(QFile::encodeName(file).toStdString(), QFile::encodeName(aParte).toStdString(), errore);
    if (errore)
        return false; // gone already, or taken by another installation
    if (daTogliere(aParte))
        return QFile::remove(aParte);
    // Not the one meant: back in its place, unless a newer lock took it meanwhile.
    if (!QFile::rename(aParte, file))
        QFile::remove(aParte);
    return false;
}

} // namespace

QString Proprietario()
{
    static const QString proprietario =
        QStringLiteral("Proprietario=%1;%2;%3")
            .arg(QHostInfo::localHostName(), QString::number(QCoreApplication::applicationPid()),
                 QUuid::createUuid().toString(QUuid::WithoutBraces));
    return proprietario;
}

Stato Valuta(const QString &file, const QDateTime &adesso)
{
    const QFileInfo fi(file);
    if (!fi.exists())
        return Stato::Libero;
    const QDateTime scritto = fi.lastModified();
    return scritto.isValid() && scritto.secsTo(adesso) > DurataMassimaSecondi ? Stato::Scaduto : Stato::Occupato;
}

bool Crea(const QString &file)
{
    // Created here or not at all, never taken over from another installation
    // nor made through a link; the office's group's (0660) whatever the mask.
    if (FileCondivisi::CreaFileNuovo(file) != 0)
        return false;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
        QFile::remove(file);
        return false;
    }
    const QByteArray testo = QByteArrayLiteral("Download in corso\r\n") + Proprietario().toUtf8() + "\r\n";
    const bool scritto = f.write(testo) == testo.size() && f.flush();
    f.close();
    if (!scritto)
        f.remove();
    return scritto;
}

bool Rilascia(const QString &file)
{
    const QByteArray proprietario = Proprietario().toUtf8();
    if (!contenuto(file).contains(proprietario))
        return false;
    return togliSe(file, [&proprietario](const QString &aParte) { return contenuto(aParte).contains(proprietario); });
}

bool EliminaScaduto(const QString &file, const QDateTime &adesso)
{
    if (Valuta(file, adesso) != Stato::Scaduto)
        return false;
    return togliSe(file, [&adesso](const QString &aParte) { return Valuta(aParte, adesso) == Stato::Scaduto; });
}

} // namespace BloccoRicezione
