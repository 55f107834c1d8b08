#pragma once

#include <QTextBrowser>

// A QTextBrowser for pages found on disk (help, release notes, service data,
// tutorials): every local page, picture or style sheet it loads, the first one
// and those reached by following links, is read as a file of a shared folder
// (no link followed, regular files only, never waiting on a pipe, at most
// FileCondivisi::LimitePagina). A page that is refused shows why in place of
// its text; a missing page is an empty one; a refused picture is missing.
class BrowserPagine : public QTextBrowser
{
    Q_OBJECT

public:
    explicit BrowserPagine(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    // The local file that name stands for ("" when it is no local file).
    QString fileRisorsa(const QUrl &name) const;
};
