#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog of the user accounts: user name and password, OK and
// Annulla. It only collects what was typed; the user-accounts object checks
// it after the dialog has closed. OK with an empty user name does not close it.
// It opens centred on the screen of its owner (or the primary screen), at
// start-up as later: never where an owner that is still being placed would put it.
class frmLogin : public QDialog
{
    Q_OBJECT

public:
    // modoLogin 1: access reserved to administrators (the account manager);
    // any other value: the login of the program.
    frmLogin(const QString &nomeProdotto, const QString &descrizioneProdotto, int modoLogin, QWidget *parent = nullptr);

    QString Utente() const;
    QString Password() const;
    // Pre-fills the user name (the password field then takes the focus).
    void ImpostaUtente(const QString &nome);
    void PulisciPassword();

    void setVisible(bool visible) override;

private:
    void Conferma();

    QLabel *m_lblProdotto = nullptr;
    QLabel *m_lblDescrizione = nullptr;
    QLabel *m_lblMessaggio = nullptr;
    QLineEdit *m_txtUtente = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdAnnulla = nullptr;
};
