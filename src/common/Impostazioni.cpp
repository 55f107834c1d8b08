#include "common/Impostazioni.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <memory>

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

// Writes the changes out. The user's file is the user's alone (0600),
// whatever the process's mask and whatever an earlier version left; the
// machine's file is read by every user and keeps its mode.
void salva(QSettings &s, Radice radice)
{
    s.sync();
    if (radice == Radice::Utente && s.status() == QSettings::NoError && QFileInfo::exists(s.fileName()))
        QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    auto s = apri(radice);
    s->setValue(nomeCompleto(chiave, nome), valore);
    salva(*s, radice);
}

void ScriviNumero(const QString &chiave, const QString &nome, qint64 valore, Radice radice)
{
    auto s = apri(radice);
    s->setValue(nomeCompleto(chiave, nome), valore);
    salva(*s, radice);
}

void Elimina(const QString &chiave, const QString &nome, Radice radice)
{
    if (nome.isEmpty())
        return;
    auto s = apri(radice);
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
