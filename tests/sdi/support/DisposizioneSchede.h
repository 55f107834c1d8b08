#pragma once

// Every framed window that the business folders register, opened offscreen
// on a screen of 96 dots per inch (1600 x 1000, or a small one, at the device
// pixel ratio the test program chooses), its input and print cards shown one
// at a time, at the window's own size and maximised: a control of a card that
// lies outside its card, overlaps a visible sibling or is too small for its
// text, a card that cannot be scrolled wholly into sight, and a side-menu
// text cut, are faults, named with the window, the card and the controls.
// The main window's first size lies inside the screen.
//
// The test programs differ only in the screen's size and pixel ratio: each
// runs DisposizioneSchede::Esegui from its main() with the business folders
// whose windows it walks (all of them, in building order, as main() hands
// them over).

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include "shell/Avvio.h"

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class AziendaFE;

namespace DisposizioneSchede {

// The logical size of the screen the windows open on.
inline constexpr QSize Schermo1600x1000{1600, 1000};

// The business folders' registrations the walk opens the windows of.
void Cartelle(std::vector<MainModulo::RegistrazioneCartella> cartelle);

// Sets the offscreen platform to one screen of 1600 x 1000 logical pixels
// (or the size given: a small screen) at 96 dots per inch and the given
// device pixel ratio (before QApplication).
void Schermo(double rapportoPixel, QSize dimensione = Schermo1600x1000);

// The faults of what the window shows now: the visible card (input, inner or
// print card) and its controls, the side menu's texts. Each fault is one line
// naming the window, the card and the controls.
QStringList Difetti(const QWidget *finestra);

// The whole test program of a walk: the screen (before the application is
// made), the business folders, the application and TestDisposizioneSchede.
int Esegui(int argc, char **argv, double rapportoPixel, QSize dimensione,
           std::vector<MainModulo::RegistrazioneCartella> cartelle);

// The long text fields of the visible card whose width is known (by name) at
// the window's own size and which did not widen with the window.
QStringList CampiNonAllargati(const QWidget *finestra, const QHash<QString, int> &larghezzePredefinite);
QHash<QString, int> LarghezzeCampi(const QWidget *finestra);

} // namespace DisposizioneSchede

class TestDisposizioneSchede : public QObject
{
    Q_OBJECT

public:
    TestDisposizioneSchede();
    ~TestDisposizioneSchede() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void finestreRegistrate();
    void finestraPrincipale();
    void schede_data();
    void schede();

private:
    std::unique_ptr<AziendaFE> m_a;
    QStringList m_incorniciate;
};
