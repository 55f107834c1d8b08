/*
 * Maps each resource a page asks for to a local path and reads it through FileCondivisi. Only a
 * name without a local path falls back to QTextBrowser's own loading.
 */
#include "platform/BrowserPagine.h"

#include "common/FileCondivisi.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

BrowserPagine::BrowserPagine(QWidget *parent) : QTextBrowser(parent) {}

QString BrowserPagine::fileRisorsa(const QUrl &name) const
{
    QUrl url = name;
    // From "/a/b.html" a link to "c.png" becomes "/a/c.png".
    if (url.isRelative() && source().isLocalFile())
        url = source().resolved(name);
    QString file;
    if (url.isLocalFile())
        file = url.toLocalFile();
    else if (url.scheme().isEmpty())
        file = url.path();
    if (file.isEmpty() || QFileInfo(file).isAbsolute())
        return file;
    for (const QString &cartella : searchPaths()) {
        const QString candidato = QDir(cartella).filePath(file);
        const QFileInfo fi(candidato);
        // exists() follows links and is false for a dangling one; isSymLink() catches it.
        if (fi.exists() || fi.isSymLink())
            return candidato;
    }
    // Found nowhere, the name still gets a path: an empty one would send loadResource to Qt's own
    // loading.
    return QDir(searchPaths().value(0, QDir::currentPath())).filePath(file);
}

QVariant BrowserPagine::loadResource(int type, const QUrl &name)
{
    const QString file = fileRisorsa(name);
    if (file.isEmpty())
        return QTextBrowser::loadResource(type, name); // resources of the program, other schemes
    QByteArray dati;
    QString motivo;
    if (FileCondivisi::Leggi(file, FileCondivisi::LimitePagina, dati, &motivo))
        return dati;
    // Never a null answer: the document would then read the file itself.
    const bool pagina = type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource;
    const QFileInfo fi(file);
    if (!fi.exists() && !fi.isSymLink()) // missing: an empty page, as ever
        return pagina ? QVariant(QString()) : QVariant(QByteArray());
    // The reason is escaped so that a "<" in it shows as text.
    if (pagina)
        return QStringLiteral("<html><body><p>La pagina non può essere mostrata: %1.</p></body></html>")
            .arg(motivo.toHtmlEscaped());
    return QByteArray();
}
