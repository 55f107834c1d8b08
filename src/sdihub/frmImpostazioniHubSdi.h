#pragma once

#include "sdihub/CartelleScambio.h"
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

    // After a run stopped because SdI's folders are not known for the share
    // (CartelleScambio): asks, for each of those folders that is there and not
    // known, whether it is SdI's share (no by default); yes writes the hub's
    // mark there. True when every one asked was confirmed and marked (the
    // run may go on); a failure to write is told.
    static bool ConfermaCartelle(QWidget *finestra, const QList<CartelleScambio::Ruolo> &ruoli);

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
