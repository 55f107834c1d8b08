#pragma once

#include <QDialog>

#include <array>

class QCloseEvent;
class QPushButton;

// "Modalità Nuovo Inserimento": asks whether further records are to be
// entered, with "&No" (0, the default button, taken by Enter), "&Si" (1) and
// "Si, &tanti" (2). A button press keeps its index in nScelta and hides the
// window, which stays loaded so that nScelta can be read afterwards. The
// close box, Esc and any other closing are refused: only Scarica closes it.
class frmNuovoInserimento : public QDialog
{
    Q_OBJECT
public:
    explicit frmNuovoInserimento(QWidget *parent = nullptr);

    // The index of the button pressed (-1 before any press).
    qint32 nScelta = -1;

    QPushButton *Pulsante(int indice) const { return m_cmdButton[size_t(indice)]; }
    // Unloads the window (the program's own closing).
    void Scarica();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    std::array<QPushButton *, 3> m_cmdButton{};
    bool m_scaricaDaCodice = false;
};
