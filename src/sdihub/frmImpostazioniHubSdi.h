#pragma once

#include "sdihub/CartelleScambio.h"
#include "sdihub/HubSdi.h"

#include <QDialog>

#include <functional>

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

    // Runs corsa, a run of the hub's window over the folders ruoli (SdI's, the
    // working share). When it stops because one of them is not known for the
    // share (Errore CartelleScambio::ErroreNonRiconosciuta, nothing done), says
    // why, then asks for each of those folders that is there and not known
    // whether it is the share (no by default): yes writes the hub's mark
    // there, and the run goes on (runs again). False when one was not
    // confirmed, none is there to confirm, or a mark could not be written
    // (told); any other Errore reaches the caller.
    static bool CorsaSuCartelleConfermate(QWidget *finestra, const QList<CartelleScambio::Ruolo> &ruoli,
                                          const std::function<void()> &corsa);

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
