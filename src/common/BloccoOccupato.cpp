#include "common/BloccoOccupato.h"

#include "common/FileCondivisi.h"
#include "common/Orologio.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QStringList>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace BloccoOccupato {

QString NomeHost()
{
    static const QString host = QHostInfo::localHostName();
    return host;
}

bool ProcessoVivo(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

Titolare Leggi(const QString &fileBlocco)
{
    QByteArray contenuto;
    if (!FileCondivisi::Leggi(fileBlocco, FileCondivisi::LimiteTestoBreve, contenuto))
        return Titolare();
    return Interpreta(contenuto);
}

Titolare Interpreta(const QByteArray &contenuto)
{
    Titolare t;
    const QStringList righe = QString::fromUtf8(contenuto).split(QLatin1Char('\n'));
    if (!righe.isEmpty())
        t.intestazione = righe.at(0).trimmed();
    if (righe.size() >= 3) {
        t.host = righe.at(1).trimmed();
        bool ok = false;
        t.pid = righe.at(2).trimmed().toLongLong(&ok);
        if (!ok)
            t.pid = 0;
    }
    if (righe.size() >= 4) {
        const QString ora = righe.at(3).trimmed();
        t.scritto = QDateTime::fromString(ora, Qt::ISODate);
        bool ok = false;
        const qint64 secondi = ora.toLongLong(&ok);
        if (!t.scritto.isValid() && ok)
            t.scritto = QDateTime::fromSecsSinceEpoch(secondi);
    }
    if (righe.size() >= 5)
        t.programma = righe.at(4).trimmed();
    return t;
}

QByteArray Contenuto(const QString &intestazione, const char *fineRiga)
{
    const QString programma =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("Velmorasti");
    QByteArray testo;
    for (const QString &riga : {intestazione, NomeHost(), QString::number(qint64(::getpid())),
                                Orologio::Adesso().toUTC().toString(Qt::ISODate), programma})
        testo += riga.toUtf8() + fineRiga;
    return testo;
}

bool Scrivi(const QString &fileBlocco, const QByteArray &contenuto)
{
    if (FileCondivisi::CreaFileNuovo(fileBlocco) != 0)
        return false;
    QFile f(fileBlocco);
    if (!f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
        QFile::remove(fileBlocco);
        return false;
    }
    const bool scritto = f.write(contenuto) == contenuto.size() && f.flush();
    f.close();
    if (!scritto)
        QFile::remove(fileBlocco);
    return scritto;
}

qint64 Eta::Secondi(const QDateTime &scritto, const QDateTime &adesso)
{
    if (m_primaLettura || scritto != m_letto) {
        m_letto = scritto;
        m_dallOra = scritto.isValid() && scritto > adesso ? adesso : scritto;
        m_primaLettura = false;
    }
    return m_dallOra.isValid() ? m_dallOra.secsTo(adesso) : -1;
}

QDateTime Scritto(const QString &fileBlocco, const Titolare &titolare)
{
    return titolare.scritto.isValid() ? titolare.scritto : QFileInfo(fileBlocco).lastModified();
}

bool Abbandonato(const Titolare &titolare, qint64 eta, qint64 limite)
{
    const bool diQuestoHost = titolare.host == NomeHost();
    const bool vivo = diQuestoHost && ProcessoVivo(titolare.pid);
    const bool morto = diQuestoHost && titolare.pid > 0 && !vivo;
    return morto || ((eta < 0 || eta > limite) && !vivo);
}

} // namespace BloccoOccupato
