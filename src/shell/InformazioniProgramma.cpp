/*
 * Formats a version string and the program file's date into one display text; an unknown date
 * simply leaves the version alone.
 */
#include "shell/InformazioniProgramma.h"

#include "common/tqVersioni.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace InformazioniProgramma {

QString TestoVersione(const QString &versione)
{
    const QStringList parti = versione.split(QLatin1Char('.'));
    // value() gives an empty string for a part that is absent, so a short version does not fail:
    // "1.2" becomes "1.2.0000".
    const QString major = parti.value(0).trimmed();
    const QString minor = parti.value(1).trimmed();
    // Text that is not a number becomes 0. The width of 4 is a minimum: 31 gives "0031", while
    // 12345 keeps its five digits.
    const qint64 revisione = parti.value(2).trimmed().toLongLong();
    return major + QLatin1Char('.') + minor + QLatin1Char('.') +
           QStringLiteral("%1").arg(revisione, 4, 10, QLatin1Char('0'));
}

QString TestoData(const QDateTime &data)
{
    return QLocale(QLocale::Italian).toString(data.date(), QStringLiteral("d MMMM yyyy"));
}

QString VersioneConData(const QString &versione, const QDateTime &data)
{
    QString testo = TestoVersione(versione);
    if (data.isValid())
        testo += QStringLiteral(" (") + TestoData(data) + QLatin1Char(')');
    return testo;
}

QDateTime DataFileProgramma()
{
    const QString file = QCoreApplication::applicationFilePath();
    if (file.isEmpty())
        return QDateTime();
    const QFileInfo info(file);
    return info.exists() ? info.lastModified() : QDateTime();
}

QString VersioneProgrammaConData()
{
    return VersioneConData(tqVersioni::VersioneProgramma(), DataFileProgramma());
}

} // namespace InformazioniProgramma
