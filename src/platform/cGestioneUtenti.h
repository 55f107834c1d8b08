#pragma once

#include "database/ServiziAzienda.h"
#include "platform/UtentiDiritti.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QWidget;
class ArchivioUtenti;
struct AccountUtente;

// The user-accounts object: accounts, passwords, the login dialog, the
// account manager and the password change. The program holds one instance
// (Globale), gives it its settings and prepares it at start-up, after every
// login and after every change of data folder.
//
// Accounts live in the company catalogue of the data folder (PercorsoArchivio
// + NomeArchivio, with the extension ".db"; see UtentiArchivio.h), so every PC
// that shares the data folder shares them. While no account exists accounts
// are not in use (AccountAttivi False): everybody works without a login, as
// the id 0 with an empty name, and the rights text grants every right (255
// bytes of 248: every option enabled with add, modify, delete and advanced).
// The first account created is an administrator; an administrator has every
// right whatever the stored rights; the last active administrator can be
// neither removed nor demoted.
//
// The rights text of the session is also handed to the menu rights module
// (tqGestioneAccessoMenu::ImpostaDirittiUtente) whenever it changes, so that
// OpzioneAbilitata answers for the logged-in user: all rights without
// accounts, the user's rights after a login, nothing after a logout.
//
// It is also the company session's event log (RegistroUtenti): the start-up
// registers it with ServiziAzienda::RegistraRegistroUtenti(&cGestioneUtenti::Globale()).
class cGestioneUtenti : public ServiziAzienda::RegistroUtenti
{
public:
    cGestioneUtenti();
    ~cGestioneUtenti() override;
    cGestioneUtenti(const cGestioneUtenti &) = delete;
    cGestioneUtenti &operator=(const cGestioneUtenti &) = delete;

    // The program's instance.
    static cGestioneUtenti &Globale();

    // ---- Settings ----
    // The catalogue's file name ("CatalogoDitte.MDB" or ".mdb": only its base
    // name counts, the file read is <base>.db).
    void ImpostaNomeArchivio(const QString &nome) { m_nomeArchivio = nome; }
    const QString &NomeArchivio() const { return m_nomeArchivio; }
    // The data folder that holds the catalogue.
    void ImpostaPercorsoArchivio(const QString &percorso) { m_percorsoArchivio = percorso; }
    const QString &PercorsoArchivio() const { return m_percorsoArchivio; }
    void ImpostaPercorsoDati(const QString &percorso) { m_percorsoDati = percorso; }
    const QString &PercorsoDati() const { return m_percorsoDati; }
    void ImpostaCartellaEseguibile(const QString &cartella) { m_cartellaEseguibile = cartella; }
    const QString &CartellaEseguibile() const { return m_cartellaEseguibile; }
    // Shown in the login dialog.
    void ImpostaNomeProdotto(const QString &nome) { m_nomeProdotto = nome; }
    const QString &NomeProdotto() const { return m_nomeProdotto; }
    void ImpostaDescrizioneProdotto(const QString &descrizione) { m_descrizioneProdotto = descrizione; }
    const QString &DescrizioneProdotto() const { return m_descrizioneProdotto; }
    // The main menu, whose options the account manager lists for the rights
    // (kept as a pointer: it must outlive its use here). Used while UsaMenu is True.
    void ImpostaBarraMenu(const BarraMenuUtenti *barra) { m_barraMenu = barra; }
    const BarraMenuUtenti *BarraMenu() const { return m_barraMenu; }
    void ImpostaUsaMenu(bool usa) { m_usaMenu = usa; }
    bool UsaMenu() const { return m_usaMenu; }
    // 2: the login of the program; 1: administrators only (set before the
    // account manager): a later MostraAccesso accepts only an administrator.
    void ImpostaModoLogin(int modo) { m_modoLogin = modo; }
    int ModoLogin() const { return m_modoLogin; }

    // ---- Preparation ----
    // Reads the settings: creates or upgrades the account tables in the
    // catalogue and finds whether accounts exist. A change of catalogue
    // (another data folder) ends the session of the previous one; otherwise a
    // logged-in user stays logged in, with the rights read again. A catalogue
    // that exists but cannot be read is reported (Messaggio) and counts as
    // accounts in use with nobody able to log in: a damaged file never opens
    // the program without a login. Never throws.
    void PreparaAccount();
    // True when user accounts are in use (at least one account exists).
    bool AccountAttivi() const { return m_accountAttivi; }
    // The catalogue file in use ("" before PreparaAccount).
    const QString &FileArchivio() const { return m_fileArchivio; }

    // ---- Login ----
    // Shows the login dialog modally and checks what was typed: True when a
    // user was accepted (then logged in), at once when accounts are not in
    // use. A refused attempt (wrong name or password, disabled account, and in
    // mode 1 an account that is not an administrator) is recorded as an event.
    bool MostraAccesso(QWidget *proprietario = nullptr);
    // True when the last login dialog was closed without logging in (Annulla).
    bool ChiudiAccesso() const { return m_chiudiAccesso; }
    // After a failed attempt: True (after telling the user why) when the
    // dialog is to be shown again, False to give up: after Annulla, or after
    // TentativiMassimi failed attempts in a row.
    bool VerificaCredenziali();
    static constexpr int TentativiMassimi = 3;

    // ---- The session ----
    const QString &NomeUtente() const { return m_nomeUtente; }
    // 1..99999 for a logged-in user; 0 without a login.
    int IdentificativoUtente() const { return m_idUtente; }
    // 255 bytes, one per menu option position (see UtentiDiritti.h); empty
    // while accounts are in use and nobody is logged in.
    const QByteArray &DirittiUtente() const { return m_dirittiUtente; }
    bool UtenteAmministratore() const { return m_amministratore; }
    bool UtenteCollegato() const { return m_collegato; }
    // Logs the user out (an event "Disconnessione"); nothing without a login.
    void Disconnetti();
    // Records an event in the catalogue's log under the logged-in user.
    // Nothing is read back; a failure to write is only traced.
    void RegistraEvento(const QString &testo, int numero = 0) override;

    // ---- Windows ----
    // The account manager, modal. Reached only by a logged-in administrator,
    // or by anybody while no account exists (to create the first one);
    // otherwise an Italian refusal. Returns True when the session must be
    // renewed: accounts came into use, or the logged-in user's account was
    // removed or disabled. Changes to the logged-in user's own name, flag or
    // rights are taken at once.
    [[nodiscard]] bool GestioneAccount(QWidget *proprietario = nullptr);
    // The logged-in user changes the own password (the current one is asked).
    void CambiaPassword(QWidget *proprietario = nullptr);

private:
    void sessioneLibera();
    void sessioneVuota();
    void sessioneUtente(const AccountUtente &account);
    void aggiornaDiritti();
    QList<UtentiDiritti::RigaDiritti> righeDiritti() const;
    bool archivioDisponibile() const;

    QString m_nomeArchivio = QStringLiteral("CatalogoDitte");
    QString m_percorsoArchivio;
    QString m_percorsoDati;
    QString m_cartellaEseguibile;
    QString m_nomeProdotto;
    QString m_descrizioneProdotto;
    const BarraMenuUtenti *m_barraMenu = nullptr;
    bool m_usaMenu = false;
    int m_modoLogin = 2;

    QString m_fileArchivio;
    std::unique_ptr<ArchivioUtenti> m_archivio;
    bool m_preparato = false;
    bool m_archivioGuasto = false;
    bool m_accountAttivi = false;

    bool m_chiudiAccesso = false;
    int m_tentativi = 0;
    QString m_motivoRifiuto;
    QString m_ultimoNome;

    bool m_collegato = false;
    int m_idUtente = 0;
    QString m_nomeUtente;
    bool m_amministratore = false;
    QByteArray m_dirittiUtente;
};
