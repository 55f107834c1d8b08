#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The windows of the program, by name ("frmRubrica"): each name has a
// factory that makes a new window for an owner. A window opened through the
// registry is a single instance: while it is open, asking for it again gives
// the same window. Lookups ask for fresh instances instead. A name without a
// factory gets the stand-in window FinestraNonDisponibile.
namespace RegistroFinestre {

using Fabbrica = std::function<QWidget *(QWidget *proprietario)>;

// Installs the factory of the window (replacing an earlier one); returns the previous one.
Fabbrica Registra(const QString &nome, Fabbrica fabbrica);
bool Registrata(const QString &nome);
QStringList NomiRegistrati();
// Drops every factory and forgets the open instances (tests).
void Azzera();

// The open single instance of the window, nullptr when it is not open.
QWidget *Aperta(const QString &nome);
// The single instance: the open one, or a new one made for the owner (not shown).
// The window is deleted when it closes.
QWidget *Istanza(const QString &nome, QWidget *proprietario);
// A new window that is not the single instance (lookups), for the owner; not shown.
QWidget *NuovaIstanza(const QString &nome, QWidget *proprietario);

// Shows the single instance: modeless (shown, raised and activated, returns at
// once; until it is active, messages belong to it) or modal (returns when the
// window has closed, and the window it was opened from is raised and
// activated again). Returns the window
// (nullptr after a modal window that deleted itself). A window already open
// that has the invokable method "bool RichiestaRiapertura()" hears first that
// it was asked for again; when it answers true it has closed itself, and a
// new instance is made and shown in its place.
QWidget *Mostra(const QString &nome, QWidget *proprietario, bool modale = false);

// Shows a window modally and returns when it is hidden or deleted; the window
// that was in use (OrdineFinestre::Proprietaria) is then raised and activated.
void MostraModale(QWidget *finestra);

} // namespace RegistroFinestre

// The stand-in of a window that this version does not have yet: a small
// dialog that says so and closes with its button, titled with the caption of
// the menu item that opens the window (MainModulo::DidascaliaFinestra), or
// with the window's name without "frm" when no menu item does.
class FinestraNonDisponibile : public QDialog
{
    Q_OBJECT

public:
    FinestraNonDisponibile(const QString &nomeFinestra, QWidget *proprietario);
    QString NomeFinestra() const { return m_nome; }

    static QString Testo() { return QStringLiteral("Finestra non ancora disponibile in questa versione."); }

private:
    QString m_nome;
};
