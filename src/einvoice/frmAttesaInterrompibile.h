#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// "Attesa": a borderless wait window with a progress bar, a page label and a
// hidden "&Interrompi" button that, once confirmed, raises the stop flag.
// No operation opens it yet. While it is shown the window in objForm is
// disabled (when it was enabled) and enabled again when it closes.
class frmAttesaInterrompibile : public QWidget
{
    Q_OBJECT

public:
    explicit frmAttesaInterrompibile(QWidget *parent = nullptr);

    QPointer<QWidget> objForm;

    // The program-wide stop flag raised by "&Interrompi".
    static bool InterrompiElaborazione();
    static void AzzeraInterruzione();

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void cmdInterrompi_Click();

    QLabel *lblMessaggio = nullptr;
    QProgressBar *prgAvanzamento = nullptr;
    QLabel *lblPagina = nullptr;
    QPushButton *cmdInterrompi = nullptr;
};
