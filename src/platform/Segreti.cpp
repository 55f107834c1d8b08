/*
 * Reads and writes password settings across two places, a secret store and the settings file.
 * Leggi and Scrivi first ask ArchivioInUso() for the store, which is either the one kept in
 * scelta() or the desktop's, then turn to Impostazioni when there is no store or it gives nothing.
 * Scrivi removes the copies that Leggi would find sooner than the new one, so the two must keep
 * the same order of places.
 */
#include "platform/Segreti.h"

#include "common/Impostazioni.h"
#include "common/tqSistema.h"

#include <QEventLoop>
#include <QGuiApplication>

#include <qt6keychain/keychain.h>

namespace Segreti {

namespace {

const QString Servizio = QStringLiteral("Velmorasti");

// The desktop's store through QtKeychain; each job is waited for with the
// event loop running.
class ArchivioDesktop final : public Archivio
{
public:
    std::optional<QString> Leggi(const QString &nome) override
    {
        QKeychain::ReadPasswordJob job(Servizio);
        job.setKey(nome);
        if (!esegui(job))
            return std::nullopt;
        return job.textData();
    }
    bool Scrivi(const QString &nome, const QString &valore) override
    {
        QKeychain::WritePasswordJob job(Servizio);
        job.setKey(nome);
        job.setTextData(valore);
        return esegui(job);
    }
    void Elimina(const QString &nome) override
    {
        QKeychain::DeletePasswordJob job(Servizio);
        job.setKey(nome);
        (void)esegui(job);
    }

private:
    static bool esegui(QKeychain::Job &job)
    {
        // The job lives on the caller's stack, so it must not delete itself when finished.
        job.setAutoDelete(false);
        // With the fallback off, QtKeychain fails rather than storing in plain text, and Scrivi
        // can turn to the settings file.
        job.setInsecureFallback(false);
        QEventLoop ciclo;
        QObject::connect(&job, &QKeychain::Job::finished, &ciclo, &QEventLoop::quit);
        job.start();
        // Other events are handled while this waits, so callers can be re-entered before it
        // returns.
        ciclo.exec();
        return job.error() == QKeychain::NoError;
    }
};

struct Scelta
{
    // Tells "set to no store" from "never set", since archivio is nullptr in both.
    bool impostata = false;
    Archivio *archivio = nullptr;
};

Scelta &scelta()
{
    static Scelta s;
    return s;
}

// The desktop's store is asked only where it can answer: a session bus to
// reach it and a screen for the questions it may ask.
Archivio *archivioDesktop()
{
    static ArchivioDesktop desktop;
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return nullptr;
    // The cast also fails with no application or a plain QCoreApplication, before platformName()
    // is asked.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal"))
        return nullptr;
    return &desktop;
}

} // namespace

Archivio *ArchivioInUso()
{
    return scelta().impostata ? scelta().archivio : archivioDesktop();
}

Archivio *ImpostaArchivio(Archivio *archivio)
{
    Archivio *precedente = ArchivioInUso();
    scelta().impostata = true;
    scelta().archivio = archivio;
    return precedente;
}

void RipristinaArchivio()
{
    scelta() = {};
}

QString Password::NomeSegreto() const
{
    QString k = chiave;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString programma = Impostazioni::ChiaveProgramma;
    programma.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // For program key A\B, the key A\B\C with name N gives "C/N" and A\B itself gives "N"; the
    // slash in the prefix test keeps a key such as A\BX whole.
    if (k.compare(programma, Qt::CaseInsensitive) == 0)
        k.clear();
    else if (k.startsWith(programma + QLatin1Char('/'), Qt::CaseInsensitive))
        k = k.mid(programma.size() + 1);
    return k.isEmpty() ? nome : k + QLatin1Char('/') + nome;
}

QString Leggi(const Password &p)
{
    if (Archivio *a = ArchivioInUso()) {
        // An empty text in the store still counts as found, and the file is not read.
        if (const std::optional<QString> v = a->Leggi(p.NomeSegreto()))
            return *v;
    }
    if (Impostazioni::Esiste(p.chiave, p.nome)) {
        const QString v = Impostazioni::LeggiTesto(p.chiave, p.nome);
        return p.forma == Forma::Codificata ? tqSistema::DecodificaTesto(v) : v;
    }
    if (!p.nomeInChiaro.isEmpty())
        return Impostazioni::LeggiTesto(p.chiave, p.nomeInChiaro);
    return QString();
}

bool Conservabile(Forma forma, const QString &valore)
{
    return forma == Forma::ComeDigitata || tqSistema::DecodificaTesto(tqSistema::CodificaTesto(1, valore)) == valore;
}

bool Scrivi(const Password &p, const QString &valore)
{
    Archivio *a = ArchivioInUso();
    const auto eliminaDalFile = [&p] {
        Impostazioni::Elimina(p.chiave, p.nome);
        if (!p.nomeInChiaro.isEmpty())
            Impostazioni::Elimina(p.chiave, p.nomeInChiaro);
    };
    if (valore.isEmpty()) {
        if (a)
            a->Elimina(p.NomeSegreto());
        eliminaDalFile();
        return true;
    }
    if (a && a->Scrivi(p.NomeSegreto(), valore)) {
        eliminaDalFile();
        return true;
    }
    // Worked out before anything is removed, so that a refusal leaves the old password in place.
    const bool inForma = Conservabile(p.forma, valore);
    if (!inForma && p.nomeInChiaro.isEmpty())
        return false;
    // No store: the file; a stale entry of the store would hide it, so it goes.
    if (a)
        a->Elimina(p.NomeSegreto());
    if (inForma) {
        Impostazioni::ScriviTesto(p.chiave, p.nome,
                                  p.forma == Forma::Codificata ? tqSistema::CodificaTesto(1, valore) : valore);
        if (!p.nomeInChiaro.isEmpty())
            Impostazioni::Elimina(p.chiave, p.nomeInChiaro);
    } else {
        // Leggi looks at this value before the clear copy, so an old one left here would win.
        Impostazioni::Elimina(p.chiave, p.nome);
        Impostazioni::ScriviTesto(p.chiave, p.nomeInChiaro, valore);
    }
    return true;
}

bool Presente(const Password &p)
{
    return !Leggi(p).isEmpty();
}

} // namespace Segreti
