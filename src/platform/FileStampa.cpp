#include "platform/FileStampa.h"

#include "common/CauseErrori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace FileStampa {

QString MessaggioScrittura(const QString &percorso, const QString &causa)
{
    const QFileInfo file(percorso);
    const QFileInfo cartella(file.absolutePath());
    QString motivo;
    if (percorso.trimmed().isEmpty())
        motivo = QStringLiteral("nessun nome di file indicato");
    else if (!cartella.exists())
        motivo = QStringLiteral("la cartella \"%1\" non esiste").arg(QDir::toNativeSeparators(cartella.filePath()));
    else if (!cartella.isDir())
        motivo = QStringLiteral("\"%1\" non è una cartella").arg(QDir::toNativeSeparators(cartella.filePath()));
    else if (file.isDir())
        motivo = QStringLiteral("esiste una cartella con lo stesso nome");
    else if (!cartella.isWritable() || (file.exists() && !file.isWritable()))
        motivo = QStringLiteral("accesso negato");
    else if (!causa.isEmpty())
        motivo = causa;
    else
        motivo = QStringLiteral("errore di scrittura");
    return QStringLiteral("Impossibile scrivere il file \"%1\": %2.").arg(QDir::toNativeSeparators(percorso), motivo);
}

bool ScriviPdf(const QString &percorso, const QPageLayout &layout, const QString &titolo,
               const std::function<void(QPrinter *)> &disegna, QString *errore)
{
    const auto fallisci = [&](const QString &causa) {
        if (errore)
            *errore = MessaggioScrittura(percorso, causa);
        return false;
    };
    const QFileInfo destinazione(percorso);
    if (percorso.trimmed().isEmpty() || destinazione.isDir())
        return fallisci(QString());

    // A name of our own beside the file, so that the rename stays on one file system.
    QTemporaryFile temporaneo(destinazione.absoluteFilePath() + QStringLiteral(".XXXXXX.tmp"));
    if (!temporaneo.open())
        return fallisci(CauseErrori::File(temporaneo));
    temporaneo.close();
    const QString nomeTemporaneo = temporaneo.fileName();
    // The temporary file is private; the saved one gets the permissions of any new file of the user.
    const mode_t maschera = ::umask(0);
    ::umask(maschera);
    ::chmod(QFile::encodeName(nomeTemporaneo).constData(), 0666 & ~maschera);

    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(nomeTemporaneo);
        printer.setPageLayout(layout);
        printer.setDocName(titolo);
        printer.setCreator(QStringLiteral("Velmorasti"));
        printer.setFontEmbeddingEnabled(true);
        if (disegna)
            disegna(&printer);
    }

    // The PDF engine writes its file only when the painting ends: an empty file means nothing was written.
    QFile scritto(nomeTemporaneo);
    if (!scritto.open(QIODevice::ReadOnly) || scritto.size() == 0 || scritto.read(5) != QByteArrayLiteral("%PDF-"))
        return fallisci(QStringLiteral("il documento non è stato scritto"));
    scritto.close();

    // POSIX rename replaces the file in one step, where QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(nomeTemporaneo).constData(), QFile::encodeName(percorso).constData()) != 0)
        return fallisci(CauseErrori::Sistema(errno));
    temporaneo.setAutoRemove(false);
    return true;
}

} // namespace FileStampa
