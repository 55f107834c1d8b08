#pragma once

#include "platform/PostaElettronica.h"
#include "platform/cClientFtp.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QTabWidget;
class QWidget;

// "Impostazioni del Programma": every setting of the table of
// ImpostazioniProgramma on cards by area (the intermediary's exchange, the
// e-invoices, the support service, the mail, Postel and BancoPosta, the
// delegation document, outside programs and addresses). Each control bears
// its row's name. A password is never shown back: its box stays empty (a
// placeholder says when one is kept) and what is typed replaces it. The
// cards with a connection have their "Prova", which tries the values typed
// (the intermediary's FTP server with its folders, the support server, the
// SMTP server; the two FTP servers with the FTP options of the exchange's
// card as shown) and says what failed. "Conferma" checks every value, then
// writes the ones changed; a value that cannot be kept is named and nothing
// is written.
class frmImpostazioniProgramma : public QDialog
{
    Q_OBJECT

public:
    explicit frmImpostazioniProgramma(QWidget *parent = nullptr);
    ~frmImpostazioniProgramma() override;

    static const QString Didascalia;

    // "Prova" of the mail settings: a test message to the sender, its outcome
    // told under the caller's caption.
    static void ProvaPosta(const PostaElettronica::ImpostazioniSmtp &s, const QString &didascalia);

private:
    void Carica();
    // The text of a row's control, as ImpostazioniProgramma::Scrivi takes it.
    QString Valore(const QString &controllo) const;
    void ImpostaValore(const QString &controllo, const QString &valore);
    // The password typed, else the one kept.
    QString PasswordDigitataOConservata(const QString &controllo) const;
    // The options of every FTP connection (TLS, the server's certificate,
    // the time limits) as the window shows them.
    cClientFtp::Opzioni OpzioniFtp() const;
    void ProvaSdI();
    void ProvaAssistenza();
    void ProvaPosta();
    void EsitoProva(const QString &causa, const QString &riuscito);
    // Shows the card of the control, says why its value is refused and puts the focus there.
    void Rifiuta(const QString &controllo, const QString &motivo);
    void Conferma();

    QTabWidget *m_schede = nullptr;
    QHash<QString, QString> m_caricati; // the control's value when loaded
};
