#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a print job, over the window that started it: a title, a
// bar and "Annulla". Not modal: the job goes on while it shows, and each
// step handed to it lets pending events run so that Annulla is seen.
class frmAvanzamentoStampa : public QDialog
{
    Q_OBJECT

public:
    frmAvanzamentoStampa(QWidget *proprietario, const QString &titolo);

    // 0 to 100; values outside are taken to the nearest end.
    void ImpostaAvanzamento(int percento);
    int LeggiAvanzamento() const;
    // True once the user pressed Annulla (or closed the window).
    bool Interrotta() const;
    void ImpostaInterrotta(bool interrotta);

private:
    QLabel *m_lblTitolo = nullptr;
    QProgressBar *m_barAvanzamento = nullptr;
    QPushButton *m_cmdAnnulla = nullptr;
    bool m_interrotta = false;
};
