#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTextEdit;

// "TeleAssistenza": the guarantees of a remote-support session (rtfInfo) and
// the user's consent (chkAccetto). The frame's OK "&Connetti", enabled only
// while the box is ticked, first offers to end a running TeamViewer session
// of the user (nothing goes on without Yes), then starts the remote-support
// tool (TeleAssistenza.h) and closes the window. Ctrl+F12 turns OK into
// "&Collega", which opens the maker's download page instead. Nothing is stored.
class frmTeleAssistenza : public QDialog
{
    Q_OBJECT

public:
    explicit frmTeleAssistenza(QWidget *parent = nullptr);

    // The guarantee text as rich text.
    static QString TestoGaranzia();

    // The card's frame events.
    void SchedaVisualizza();
    void SchedaValidate(bool &Annulla, quint8 nControllo);
    void SchedaConferma();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdOK_Click();

    QTextEdit *m_rtfInfo = nullptr;
    QCheckBox *m_chkAccetto = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdAnnulla = nullptr;
    bool m_visualizzata = false;
};
