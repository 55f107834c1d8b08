#pragma once

#include <QDialog>
#include <QStringList>

// "Informazione sull' Aggiornamento Automatico del Programma": what to do
// when the update cannot reach the server, shown before an update the user
// asked for. "Aggiorna &Programma" sets the dispatcher's confirmation flag
// (ImpostaConfermaAggiornamento) and hides the window; "Chiu&di", Esc and the
// close box hide it and leave the flag as it was (false).
class frmAvvertenzaAggiornamento : public QDialog
{
    Q_OBJECT

public:
    explicit frmAvvertenzaAggiornamento(QWidget *parent = nullptr);

    // The texts of the labels etcLabel0 to etcLabel9.
    static QStringList Testi();
};
