#pragma once

#include <QString>
#include <QWidget>

// The borderless wait window: a short message (simple mark-up allowed) above
// a moving bar. One exists at a time; callers set the message with Msg, work
// while yielding to the event loop, and close it at the end.
class frmAttesa : public QWidget
{
    Q_OBJECT

public:
    // The one wait window, created on first use (owned by the main window when there is one).
    static frmAttesa *Istanza();
    // Closes and unloads the wait window when it exists.
    static void Scarica();
    static bool Caricata();

    // Shows cMessaggio at HTML font size nSize above the bar; with lProgress
    // the window is tall enough for the progress bar too.
    void Msg(const QString &cMessaggio, bool lProgress = false, quint8 nSize = 2);

private:
    explicit frmAttesa(QWidget *parent = nullptr);
};
