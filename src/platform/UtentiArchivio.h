#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// The user accounts and their event log, kept in tables of the company
// catalogue (CatalogoDitte.db in the data folder), so that every PC sharing
// the data folder shares the accounts:
//
//   Utenti        ID (counter, 1..99999), Nome (text 50, unique without
//                 regard to case), Hash (the Argon2id hash text of the
//                 password; never the password), Amministratore, Attivo
//                 (Booleans), Diritti (BLOB, one byte per menu option position)
//   UtentiEventi  ID (counter), DataOra, IDUtente, NomeUtente (who acted; 0 and
//                 "" without a login), Evento (text 255), Codice, Postazione
//                 (the computer's name)
namespace UtentiArchivio {

inline const QString TabellaUtenti = QStringLiteral("Utenti");
inline const QString TabellaEventi = QStringLiteral("UtentiEventi");
constexpr int LunghezzaNome = 50;
constexpr int LunghezzaEvento = 255;
// The per-user settings key carries the id in five digits.
constexpr int IdentificativoMassimo = 99999;

// Error number of a refused account change (its description is the message
// to show).
constexpr int ModificaRifiutata = 5;

// Creates or brings up to date the two tables in <cartella><nomeDatabase>.db
// through the schema engine (which creates the file when missing). False
// when the database could not be opened. Writes their documentation pages in
// the engine's documentation mode.
[[nodiscard]] bool StrutturaAccountUtenti(const QString &cartella,
                                          const QString &nomeDatabase = QStringLiteral("CatalogoDitte"));

// "" when the new password may be used, else the message: a password may not
// be empty, and its confirmation must be equal.
QString ControllaNuovaPassword(const QString &nuova, const QString &conferma);

} // namespace UtentiArchivio

struct AccountUtente
{
    int id = 0;
    QString nome;
    bool amministratore = false;
    bool attivo = true;
    QByteArray diritti; // normalised, 255 bytes
};

struct EventoUtenti
{
    QDateTime dataOra;
    int idUtente = 0;
    QString nomeUtente;
    QString evento;
    int codice = 0;
    QString postazione;
};

// Reads and writes the accounts of one catalogue file. Every call opens its
// own short connection (the file is shared with the other PCs); every change
// runs in one transaction together with its event row. Database failures
// throw the data layer's Errore; a refused change throws Errore
// ModificaRifiutata whose description is the Italian message to show.
class ArchivioUtenti
{
public:
    // The catalogue file, full path (".../CatalogoDitte.db").
    explicit ArchivioUtenti(const QString &fileDatabase);

    const QString &FileDatabase() const { return m_file; }
    bool Esiste() const;

    // Who is acting: recorded with every event written from now on.
    void ImpostaAutore(int id, const QString &nome);

    int NumeroAccount();
    // Every account, ordered by name.
    QList<AccountUtente> ElencoAccount();
    std::optional<AccountUtente> Account(int id);

    // The active account whose name (trimmed, without regard to case) and
    // password match; nothing otherwise. A hash made with another cost is
    // replaced by a new one of the same password.
    std::optional<AccountUtente> VerificaAccesso(const QString &nome, const QByteArray &password);
    // True when the password is the account's.
    bool VerificaPassword(int id, const QByteArray &password);
    // The name of the account so called (trimmed, without regard to case), as
    // stored; nothing when no account has that name.
    std::optional<QString> NomeAccount(const QString &nome);

    // Adds an account and returns its id. The first account is always an
    // active administrator. Refused: empty or too long name, a name in use,
    // an empty password, no id left within 99999.
    int AggiungiAccount(const QString &nome, const QByteArray &password, bool amministratore, bool attivo,
                        const QByteArray &diritti);
    // Saves name, flags and rights of an existing account and, when
    // nuovaPassword is not empty, its new password. Refused: as above, an
    // account no longer there, and taking the administrator flag or the
    // active flag from the last active administrator.
    void ModificaAccount(const AccountUtente &account, const QByteArray &nuovaPassword = QByteArray());
    // Stores a new password for the account, with the event text given.
    void ImpostaPassword(int id, const QByteArray &nuovaPassword, const QString &evento);
    // Removes the account; the last active administrator cannot be removed.
    void EliminaAccount(int id);

    // Writes an event row (text cut to 255 characters).
    void RegistraEvento(const QString &evento, int codice = 0);
    // The events, oldest first.
    QList<EventoUtenti> Eventi();

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> apri() const;
    void scriviEvento(tqGestioneTabelle::Connessione &c, const QString &evento, int codice) const;

    QString m_file;
    int m_idAutore = 0;
    QString m_nomeAutore;
};
