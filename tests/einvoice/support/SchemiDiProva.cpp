#include "SchemiDiProva.h"

#include "FattureDiProva.h"

#include "common/Percorsi.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace SchemiDiProva {

QString Schema(const QString &nome)
{
    return QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/schemi/") + nome;
}

bool PreparaCartellaProgramma(const QString &cartella)
{
    const QDir origine(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/schemi"));
    const QString destinazione = cartella + QStringLiteral("/Schemi/");
    if (!QDir().mkpath(destinazione))
        return false;
    for (const QString &nome : origine.entryList({QStringLiteral("*.xsd")}, QDir::Files)) {
        QFile::remove(destinazione + nome);
        if (!QFile::copy(origine.filePath(nome), destinazione + nome))
            return false;
    }
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma, cartella + QLatin1Char('/'));
    return true;
}

QString VerificaConXmllint(const QString &file, const QString &schema)
{
    QString errori;
    return FattureDiProva::ValidaSchema(file, schema, &errori) ? QString() : errori;
}

} // namespace SchemiDiProva
