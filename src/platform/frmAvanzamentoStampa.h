#pragma once

#include <QDialog>
#include <QString>

class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a print job over the window that started it: the job's
// title, a bar and "Annulla". It shows at once, centred on its owner, and is
// not modal: the job goes on while it shows, and each step handed to it lets
// the pending events run, so that a click on Annulla is seen.
class frmAvanzamentoStampa : public QDialog
{
    Q_OBJECT

public:
    frmAvanzamentoStampa(QWidget *proprietario, const QString &titolo);

    // 0 to 100; values outside are taken to the nearest end.
    void ImpostaAvanzamento(int percento);
    int LeggiAvanzamento() const;
    // True once the user pressed Annulla (or Esc, or closed the window).
    bool Interrotta() const;
    void ImpostaInterrotta(bool interrotta);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *evento) override;

private:
    QLabel *m_lblTitolo = nullptr;
    QProgressBar *m_barAvanzamento = nullptr;
    QPushButton *m_cmdAnnulla = nullptr;
    bool m_interrotta = false;
};
