#pragma once

#include "platform/PostaElettronica.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Impostazioni Posta": the user's SMTP account (server, port, security,
// user, password, sender). With no server the program hands its e-mails to
// the desktop's mail client. "Prova" sends a message to the sender with the
// values typed and tells the outcome; "Salva" keeps them in the user's
// settings. The password is shown masked and never written anywhere else.
class frmImpostazioniPosta : public QDialog
{
    Q_OBJECT

public:
    explicit frmImpostazioniPosta(QWidget *parent = nullptr);
    ~frmImpostazioniPosta() override;

    PostaElettronica::ImpostazioniSmtp Impostazioni() const;
    void Carica(const PostaElettronica::ImpostazioniSmtp &s);

private:
    void Prova();
    void Salva();

    QLineEdit *txtServer = nullptr;
    QLineEdit *txtPorta = nullptr;
    QComboBox *cmbSicurezza = nullptr;
    QLineEdit *txtUtente = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtMittente = nullptr;
    QPushButton *cmdProva = nullptr;
    QPushButton *cmdSalva = nullptr;
    QPushButton *cmdAnnulla = nullptr;
};
