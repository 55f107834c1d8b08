#pragma once

#include <QPointer>
#include <QWidget>

// Which window a modal window (a message, a lookup list, a viewer) belongs
// to, and which window comes back when it closes. A modal window belongs to
// the window the user was working in when it opened: it is made for that
// window (its parent, so the window system keeps it above that window), and
// when it closes that window is raised and made active again, so that the
// main window never comes up over the window the user left.
namespace OrdineFinestre {

// The window a modal window opened now belongs to: the modal window showing,
// else the window last brought forward by PortaAvanti while the window system
// has not made it active yet (a window just opened, a window a modal window
// has just given back), else the active window. A hidden window never
// counts. nullptr when there is none.
QWidget *Proprietaria();

// Raises the window (its top-level window) and asks for it to be made
// active; until a window is made active it counts as the window modal
// windows belong to. Nothing for nullptr, a hidden or a minimised window.
void PortaAvanti(QWidget *finestra);

// The window a modal window is opened from, brought forward (PortaAvanti)
// when the guard goes out of scope, once the modal window has closed.
class Ritorno
{
public:
    explicit Ritorno(QWidget *finestra) : m_finestra(finestra ? finestra->window() : nullptr) {}
    ~Ritorno() { PortaAvanti(m_finestra.data()); }
    Ritorno(const Ritorno &) = delete;
    Ritorno &operator=(const Ritorno &) = delete;

    QWidget *Finestra() const { return m_finestra.data(); }

private:
    QPointer<QWidget> m_finestra;
};

} // namespace OrdineFinestre
