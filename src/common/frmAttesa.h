#pragma once

#include <QString>
#include <QWidget>

class QMovie;
class QProgressBar;
class QTextBrowser;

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
    // the window is tall enough for the progress bar too. The page is written
    // to "working.htm" in the temporary folder; the window is shown (without
    // blocking) when it was not.
    void Msg(const QString &cMessaggio, bool lProgress = false, quint8 nSize = 2);

    // What the last Msg showed (a caller that borrows the window for a while
    // puts it back).
    const QString &Messaggio() const { return m_messaggio; }
    bool ConProgresso() const { return m_progresso; }
    quint8 Dimensione() const { return m_dimensione; }

    // The page that Msg writes for a message.
    static QString Pagina(const QString &cMessaggio, quint8 nSize);

    // Twips to pixels at the screen's resolution (1440 twips an inch).
    int Pixel(int twips, bool verticale = false) const;

private:
    explicit frmAttesa(QWidget *parent = nullptr);
    void AnimaBarra();
    void MostraBarra();

    QWidget *m_picAttesa = nullptr;
    QTextBrowser *m_browser = nullptr;
    QProgressBar *m_barProgress = nullptr;
    QMovie *m_barra = nullptr;
    QString m_messaggio;
    bool m_progresso = false;
    quint8 m_dimensione = 2;
    double m_dpiX = 96.0;
    double m_dpiY = 96.0;
};
