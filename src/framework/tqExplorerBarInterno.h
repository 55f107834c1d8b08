#pragma once

// What the files of tqExplorerBar share among themselves (the frame's
// members live in tqExplorerBar.cpp and in the files beside it, as
// tqExplorerBar.h lists them). Not for windows.

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tqExplorerBarInterno {

// The window that is closing to hand its menu command to the dispatcher.
extern QPointer<QWidget> g_finestraComandoMenu;
// A closing window is handing its menu command to the dispatcher.
extern bool g_comandoMenuInCorso;
// The user has been told that there is no printer.
extern bool g_stampanteMancanteDetta;

// Busy pointer for the length of a step.
struct CursoreOccupato
{
    CursoreOccupato() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreOccupato() { QApplication::restoreOverrideCursor(); }
    CursoreOccupato(const CursoreOccupato &) = delete;
    CursoreOccupato &operator=(const CursoreOccupato &) = delete;
};

// The name and index of a card frame ("corInput12" gives "corInput" and 12).
inline bool nomeScheda(const QWidget *w, const QString &base, int *indice)
{
    if (!w)
        return false;
    const QString nome = w->objectName();
    if (!nome.startsWith(base) || nome.size() == base.size())
        return false;
    bool ok = false;
    const int n = nome.mid(base.size()).toInt(&ok);
    if (ok && indice)
        *indice = n;
    return ok;
}

// The control's own enabled state (not its container's).
inline bool abilitato(const QWidget *w)
{
    return w && !w->testAttribute(Qt::WA_Disabled);
}

// The card of a frame index: 0 to 9 themselves, 10 and more their card.
inline int schedaDaIndice(int indice)
{
    return indice > 9 ? indice / 10 - 1 : indice;
}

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
