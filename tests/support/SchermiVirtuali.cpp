/*
 * Describes the requested screens in a JSON file for Qt's offscreen platform and names that file
 * in QT_QPA_PLATFORM. The variable is read when the application object is made, so a later call
 * changes nothing for it. The file stays on disk until the process exits normally.
 */
#include "SchermiVirtuali.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace SchermiVirtuali {

void Imposta(const QList<Schermo> &schermi)
{
    // The offscreen platform reads its screens from a file: sizes in logical
    // pixels at 96 dots per inch, the ratio the screen's own.
    QJsonArray elenco;
    int x = 0;
    for (qsizetype i = 0; i < schermi.size(); ++i) {
        const Schermo &s = schermi.at(i);
        elenco.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Prova%1").arg(i + 1)},
                                  {QStringLiteral("x"), x},
                                  {QStringLiteral("y"), 0},
                                  {QStringLiteral("width"), s.dimensione.width()},
                                  {QStringLiteral("height"), s.dimensione.height()},
                                  {QStringLiteral("logicalDpi"), 96},
                                  {QStringLiteral("logicalBaseDpi"), 96},
                                  {QStringLiteral("dpr"), s.rapportoPixel}});
        // Each screen starts where the one before ends: widths of 1920 and 1280 give x 0 and 1920.
        x += s.dimensione.width();
    }
    const QJsonObject configurazione{{QStringLiteral("synchronousWindowSystemEvents"), false},
                                     {QStringLiteral("windowFrameMargins"), false},
                                     {QStringLiteral("screens"), elenco}};
    // The process number keeps tests running at the same time from overwriting each other's file.
    const QString percorso =
        QDir::tempPath() + QStringLiteral("/velmorasti-schermi-%1.json").arg(QCoreApplication::applicationPid());
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(QJsonDocument(configurazione).toJson()) < 0)
        qFatal("configurazione degli schermi non scritta");
    f.close();
    // Read once, when the application is made.
    static std::string daTogliere;
    // atexit takes a plain function, which cannot capture the path, so a static holds it; being
    // made before the handler is registered, it is destroyed only after the handler has run.
    daTogliere = QFile::encodeName(percorso).toStdString();
    std::atexit([] { std::remove(daTogliere.c_str()); });
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(percorso).toLocal8Bit());
}

} // namespace SchermiVirtuali
