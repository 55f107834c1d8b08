#pragma once

#include "invoicing/ServiziFatturazione.h"
#include "platform/PostaElettronica.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The program's e-mail window: every e-mail the program prepares reaches the
// mail layer (platform/PostaElettronica) through it, and its outcome goes
// back to the caller. Invia takes one message whole (nothing is kept from an
// earlier one): with an SMTP account and the confirmation asked, the window
// shows itself as the compose dialog (To, subject, editable body, the
// attachment's name; "Invia" sends, "Annulla" discards); without the
// confirmation the message leaves at once; without an account it goes to the
// desktop's mail client, whose own window takes it from there.
class frmEMail : public QDialog
{
    Q_OBJECT

public:
    explicit frmEMail(QWidget *parent = nullptr);
    ~frmEMail() override;

    // The invoicing folder's mail service.
    static PostaElettronica::Esito Invia(const ServiziFatturazione::MessaggioEMail &m);

    // The compose step of the mail layer: shows the message modally over
    // proprietario; the user may change To, subject and body. True: send.
    static bool Componi(PostaElettronica::Messaggio &m, QWidget *proprietario);

    // The message in the dialog, and the message as the user left it.
    void Carica(const PostaElettronica::Messaggio &m);
    PostaElettronica::Messaggio Messaggio() const;

private:
    void Conferma();

    PostaElettronica::Messaggio m_messaggio;
    QLineEdit *txtDestinatario = nullptr;
    QLineEdit *txtOggetto = nullptr;
    QPlainTextEdit *txtMessaggio = nullptr;
    QLabel *lblAllegato = nullptr;
    QPushButton *cmdInvia = nullptr;
    QPushButton *cmdAnnulla = nullptr;
};
