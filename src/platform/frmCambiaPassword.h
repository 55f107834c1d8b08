#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// Change of the logged-in user's own password: the current password, the new
// one and its confirmation. OK checks the new password, then hands both to
// the save function; a refusal is shown and the dialog stays open.
class frmCambiaPassword : public QDialog
{
    Q_OBJECT

public:
    // Saves the new password after checking the current one: "" when done,
    // otherwise the message to show.
    using Salvataggio = std::function<QString(const QString &attuale, const QString &nuova)>;

    frmCambiaPassword(const QString &nomeUtente, Salvataggio salva, QWidget *parent = nullptr);
    ~frmCambiaPassword() override;

private:
    void Conferma();
    void Pulisci();

    Salvataggio m_salva;
    QLabel *m_lblUtente = nullptr;
    QLineEdit *m_txtPasswordAttuale = nullptr;
    QLineEdit *m_txtNuovaPassword = nullptr;
    QLineEdit *m_txtConfermaPassword = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdAnnulla = nullptr;
};
