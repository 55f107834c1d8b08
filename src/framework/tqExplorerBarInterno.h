#pragma once

// What the files of tqExplorerBar share among themselves (the frame's
// members live in tqExplorerBar.cpp and in the files beside it: keys, window
// hooks, lookup). Not for windows.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace tqExplorerBarInterno {

// The window that is closing to hand its menu command to the dispatcher.
extern QPointer<QWidget> g_finestraComandoMenu;

// The control's own enabled flag, whatever its containers say.
inline bool abilitatoProprio(const QWidget *w)
{
    return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

// While the frame itself moves the focus (a refused field shown again, the
// first field of a card shown), no field counts as left by the user.
class FuocoDalFrame
{
public:
    explicit FuocoDalFrame(bool &inCorso) : m_inCorso(inCorso), m_prima(inCorso) { inCorso = true; }
    ~FuocoDalFrame() { m_inCorso = m_prima; }
    FuocoDalFrame(const FuocoDalFrame &) = delete;
    FuocoDalFrame &operator=(const FuocoDalFrame &) = delete;

private:
    bool &m_inCorso;
    bool m_prima;
};

// The number a page's text starts with (0 when none).
inline int numeroIniziale(const QString &testo)
{
    int n = 0;
    for (const QChar c : testo.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        n = n * 10 + (c.unicode() - '0');
        if (n > 100000)
            break;
    }
    return n;
}

} // namespace tqExplorerBarInterno
