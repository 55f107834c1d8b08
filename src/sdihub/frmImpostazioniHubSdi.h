#pragma once

#include "sdihub/HubSdi.h"

#include <QDialog>

class QLineEdit;

// "Impostazioni Hub SDI": the small card of the hub's settings (node,
// roots, host names, folders, the transfer job's name), opened from the hub
// windows' side menu. OK saves them; a node that is not 11 digits is refused
// with its message and the card stays open.
class frmImpostazioniHubSdi : public QDialog
{
    Q_OBJECT

public:
    explicit frmImpostazioniHubSdi(QWidget *parent = nullptr);

    // Shows the card modally over the window.
    static void Mostra(QWidget *finestra);

    // What the card holds.
    HubSdi::Impostazioni Valori() const;

public slots:
    // OK: saves and closes, or says why not and stays.
    void Conferma();

private:
    QLineEdit *nuovoCampo(const QString &nome);

    QLineEdit *txtNodo = nullptr;
    QLineEdit *txtRadiceSdiLocale = nullptr;
    QLineEdit *txtRadiceScambio = nullptr;
    QLineEdit *txtServerWeb = nullptr;
    QLineEdit *txtHostSdiLocale = nullptr;
    QLineEdit *txtHostScambio = nullptr;
    QLineEdit *txtCartellaDeleghe = nullptr;
    QLineEdit *txtCartellaInvioManuale = nullptr;
    QLineEdit *txtNomeTrasferimento = nullptr;
};
