#include "shell/BloccoRicezione.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QUuid>

namespace BloccoRicezione {

namespace {

QByteArray contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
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
    QFile f(file);
    // NewOnly: created here or not at all, never taken over from another installation.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray testo = QByteArrayLiteral("Download in corso\r\n") + Proprietario().toUtf8() + "\r\n";
    const bool scritto = f.write(testo) == testo.size() && f.flush();
    f.close();
    if (!scritto)
        f.remove();
    return scritto;
}

bool Rilascia(const QString &file)
{
    if (!contenuto(file).contains(Proprietario().toUtf8()))
        return false;
    return QFile::remove(file);
}

bool EliminaScaduto(const QString &file, const QDateTime &adesso)
{
    if (Valuta(file, adesso) != Stato::Scaduto)
        return false;
    return QFile::remove(file);
}

} // namespace BloccoRicezione
