/*
 * Copies the shipped sheets into a fresh folder and points the program's paths, settings and
 * TMPDIR at temporary folders. These are settings of the whole process and the folders go with the
 * object, so keep it alive while the code under test runs.
 */
#include "ProgrammaDiProva.h"

#include "FattureDiProva.h"

#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/tqVersioni.h"

#include <QDir>
#include <QFile>
#include <QProcess>

ProgrammaDiProva::ProgrammaDiProva()
{
    // Each early return leaves m_valido false, so a test must check valido() before going on.
    if (!m_programma.isValid() || !m_lavoro.isValid() || !m_sistema.isValid())
        return;
    const QDir fogli(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/fogli"));
    const QStringList nomi = fogli.entryList(QDir::Files);
    if (nomi.isEmpty())
        return;
    for (const QString &n : nomi)
        if (!QFile::copy(fogli.filePath(n), m_programma.filePath(n)))
            return;
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma, cartella());
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoModelli, cartella());
    Impostazioni::ReindirizzaInCartella(m_sistema.filePath(QStringLiteral("impostazioni")));
    // Set after the three member folders were made, so those stay in the usual temporary place.
    qputenv("TMPDIR", QFile::encodeName(m_sistema.path()));
    m_valido = true;
}

QString ProgrammaDiProva::temp() const
{
    return tqVersioni::CartellaTemp();
}

bool ScriviByte(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

bool ValidaXsd(const QString &file, const QString &schema, QString *errori)
{
    return FattureDiProva::ValidaSchema(file, schema, errori);
}

QString SchemaNotifiche()
{
    return QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/schemi/MessaggiTypes_v1.1.xsd");
}
