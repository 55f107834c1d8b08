/*
 * Keeps user accounts and their event log in a database of two tables, Utenti and UtentiEventi.
 * StrutturaAccountUtenti defines the tables; the ArchivioUtenti methods then open a connection per
 * call through apri(), which throws when the file is missing. Changes to accounts follow one path:
 * check the input, compute the hash, start a Transazione, check against the current rows, write,
 * log the event, commit. A refused change leaves as an Errore from rifiuta() before the commit.
 * ImpostaAutore should come before the changes, because the logged events carry the author it
 * sets.
 */
#include "platform/UtentiArchivio.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "database/mStruttureMDB.h"
#include "platform/UtentiDiritti.h"
#include "platform/UtentiPassword.h"

#include <QFileInfo>
#include <QSysInfo>

using tqGestioneTabelle::Connessione;
using tqGestioneTabelle::Recordset;
using tqGestioneTabelle::Transazione;

namespace UtentiArchivio {

namespace {

// Closes the schema engine's database when the builder ends, also by an exception.
struct ChiusuraStruttura
{
    // Needed because declaring the deleted copy constructor suppresses the implicit default one; a
    // copy would close the structure twice.
    ChiusuraStruttura() = default;
    ChiusuraStruttura(const ChiusuraStruttura &) = delete;
    ChiusuraStruttura &operator=(const ChiusuraStruttura &) = delete;
    ~ChiusuraStruttura() { mStruttureMDB::ChiudiStruttura(); }
};

void campo(const QString &nome, int tipo, int dimensione, bool richiesto, const QString &descrizione,
           const QString &note = QString())
{
    mStruttureMDB::CreaCampo(nome, QString(), tipo, dimensione, tipo == mStruttureMDB::dbText, richiesto, descrizione,
                             note, false);
}

// The ID column differs from those of campo() in its last argument. AggiungiAccount and
// scriviEvento insert without naming ID, so the database has to number the rows itself.
void contatore(const QString &descrizione)
{
    mStruttureMDB::CreaCampo(QStringLiteral("ID"), QString(), mStruttureMDB::dbLong, 0, false, true, descrizione,
                             QString(), true);
}

} // namespace

bool StrutturaAccountUtenti(const QString &cartella, const QString &nomeDatabase)
{
    using namespace mStruttureMDB;
    // Declared before the opening, so that the early return below closes the structure too.
    ChiusuraStruttura chiusura;
    // In documentation mode the folder passed is empty and the open check is skipped, so the
    // definitions below run either way.
    ApriStruttura(ModalitaDocumentazione() ? QString() : cartella, nomeDatabase);
    if (!ModalitaDocumentazione() && !StrutturaAperta())
        return false;

    CreaTabella(TabellaUtenti);
    contatore(QStringLiteral("Identificativo dell'utente (da 1 a 99999)"));
    campo(QStringLiteral("Nome"), dbText, LunghezzaNome, true, QStringLiteral("Nome utente"),
          QStringLiteral("Unico, senza distinzione tra maiuscole e minuscole"));
    campo(QStringLiteral("Hash"), dbText, 255, true, QStringLiteral("Impronta della password"),
          QStringLiteral("Testo Argon2id di libsodium; la password non è mai registrata"));
    campo(QStringLiteral("Amministratore"), dbBoolean, 0, false, QStringLiteral("Amministratore degli account"));
    campo(QStringLiteral("Attivo"), dbBoolean, 0, false, QStringLiteral("Account abilitato all'accesso"));
    campo(QStringLiteral("Diritti"), dbLongBinary, 0, false, QStringLiteral("Diritti per opzione di menu"),
          QStringLiteral("Un byte per posizione da 1 a 255: 128 abilitata, 64 aggiungi, 32 modifica, "
                         "16 elimina, 8 avanzato"));
    CreaIndice(QStringLiteral("Nome"), false);
    ChiudiTabellaDef();

    CreaTabella(TabellaEventi);
    contatore(QStringLiteral("Numero interno progressivo"));
    campo(QStringLiteral("DataOra"), dbDate, 0, false, QStringLiteral("Data e ora dell'evento"));
    // The author's ID and name are copied into the event, so the log stays readable after
    // EliminaAccount has removed that account's row.
    campo(QStringLiteral("IDUtente"), dbLong, 0, false, QStringLiteral("Identificativo dell'utente collegato"));
    campo(QStringLiteral("NomeUtente"), dbText, LunghezzaNome, false, QStringLiteral("Nome dell'utente collegato"));
    campo(QStringLiteral("Evento"), dbText, LunghezzaEvento, false, QStringLiteral("Descrizione dell'evento"));
    campo(QStringLiteral("Codice"), dbLong, 0, false, QStringLiteral("Codice dell'evento"),
          QStringLiteral("0 informazione, 1 accesso non riuscito"));
    campo(QStringLiteral("Postazione"), dbText, 64, false, QStringLiteral("Nome del computer"));
    ChiudiTabellaDef();
    return true;
}

QString ControllaNuovaPassword(const QString &nuova, const QString &conferma)
{
    // Tested first, since two empty texts would match each other. An empty result means the new
    // password is accepted.
    if (nuova.isEmpty())
        return QStringLiteral("La password non può essere vuota.");
    if (nuova != conferma)
        return QStringLiteral("La password di conferma non corrisponde alla nuova password.");
    return QString();
}

} // namespace UtentiArchivio

using namespace UtentiArchivio;

namespace {

// Being noreturn, it lets callers use what they have just checked, such as *attuale, without an
// else branch.
[[noreturn]] void rifiuta(const QString &messaggio)
{
    throw Errore(ModificaRifiutata, messaggio, QStringLiteral("ArchivioUtenti"));
}

// Returns the trimmed name, which callers must store in place of the raw one. The length is
// measured after trimming, so surrounding blanks do not count towards LunghezzaNome.
QString nomeControllato(const QString &nome)
{
    const QString n = nome.trimmed();
    if (n.isEmpty())
        rifiuta(QStringLiteral("Il nome utente è obbligatorio."));
    if (n.size() > LunghezzaNome)
        rifiuta(QStringLiteral("Il nome utente non può superare %1 caratteri.").arg(LunghezzaNome));
    return n;
}

// idEscluso lets an account keep its own name: saving account 7 unchanged skips row 7 and counts
// 0. A new account passes 0, which excludes no row because identifiers start at 1.
void nomeLibero(Connessione &c, const QString &nome, int idEscluso)
{
    const QVariant n =
        c.Valore(QStringLiteral("SELECT COUNT(*) FROM Utenti WHERE Nome = ? AND ID <> ?"), {nome, idEscluso});
    if (n.toInt() > 0)
        rifiuta(QStringLiteral("Esiste già un account con il nome %1.").arg(nome));
}

// Counts without the given account, so 0 means that no active administrator would remain if this
// one were removed, demoted or disabled.
int altriAmministratoriAttivi(Connessione &c, int id)
{
    return c
        .Valore(QStringLiteral("SELECT COUNT(*) FROM Utenti WHERE Amministratore <> 0 AND Attivo <> 0 AND ID <> ?"),
                {id})
        .toInt();
}

// Hash is left out, so an AccountUtente does not carry it; VerificaAccesso adds the column to its
// own query.
const QString CampiAccount = QStringLiteral("ID, Nome, Amministratore, Attivo, Diritti");

// Columns are found by name, so a query may add others, as VerificaAccesso does, but must include
// all of CampiAccount.
AccountUtente accountDaRiga(const Recordset &rs, int riga)
{
    AccountUtente a;
    a.id = rs.Valore(riga, rs.IndiceCampo(QStringLiteral("ID"))).toInt();
    a.nome = rs.Valore(riga, rs.IndiceCampo(QStringLiteral("Nome"))).toString();
    a.amministratore = rs.Valore(riga, rs.IndiceCampo(QStringLiteral("Amministratore"))).toBool();
    a.attivo = rs.Valore(riga, rs.IndiceCampo(QStringLiteral("Attivo"))).toBool();
    a.diritti = UtentiDiritti::Normalizza(rs.Valore(riga, rs.IndiceCampo(QStringLiteral("Diritti"))).toByteArray());
    return a;
}

// Works on the caller's connection, so that inside a Transazione it reads the same state that the
// following writes will change.
std::optional<AccountUtente> leggiAccount(const std::shared_ptr<Connessione> &c, int id)
{
    Recordset rs(c, QStringLiteral("SELECT %1 FROM Utenti WHERE ID = ?").arg(CampiAccount), {id},
                 tqGestioneTabelle::adOpenStatic, tqGestioneTabelle::adLockReadOnly);
    if (rs.RecordCount() == 0)
        return std::nullopt;
    return accountDaRiga(rs, 0);
}

} // namespace

ArchivioUtenti::ArchivioUtenti(const QString &fileDatabase) : m_file(fileDatabase) {}

// A folder of that name does not count as the archive.
bool ArchivioUtenti::Esiste() const
{
    return QFileInfo(m_file).isFile();
}

void ArchivioUtenti::ImpostaAutore(int id, const QString &nome)
{
    m_idAutore = id;
    m_nomeAutore = nome.trimmed();
}

std::shared_ptr<Connessione> ArchivioUtenti::apri() const
{
    if (!Esiste())
        throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Archivio degli account non trovato: %1").arg(m_file),
                     QStringLiteral("ArchivioUtenti"));
    return Connessione::Apri(m_file, false, QStringLiteral("dbAccountUtenti"));
}

// Uses the caller's connection, so within a Transazione the event is committed together with the
// change it describes. Texts are cut to the widths declared in StrutturaAccountUtenti; the 64 here
// must follow the Postazione column.
void ArchivioUtenti::scriviEvento(Connessione &c, const QString &evento, int codice) const
{
    c.Esegui(QStringLiteral("INSERT INTO UtentiEventi (DataOra, IDUtente, NomeUtente, Evento, Codice, Postazione) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {Orologio::Adesso(), m_idAutore, m_nomeAutore.left(LunghezzaNome), evento.left(LunghezzaEvento), codice,
              QSysInfo::machineHostName().left(64)});
}

int ArchivioUtenti::NumeroAccount()
{
    return apri()->Valore(QStringLiteral("SELECT COUNT(*) FROM Utenti")).toInt();
}

QList<AccountUtente> ArchivioUtenti::ElencoAccount()
{
    Recordset rs(apri(), QStringLiteral("SELECT %1 FROM Utenti ORDER BY Nome, ID").arg(CampiAccount), {},
                 tqGestioneTabelle::adOpenStatic, tqGestioneTabelle::adLockReadOnly);
    QList<AccountUtente> elenco;
    for (int i = 0; i < rs.RecordCount(); ++i)
        elenco.append(accountDaRiga(rs, i));
    return elenco;
}

std::optional<AccountUtente> ArchivioUtenti::Account(int id)
{
    return leggiAccount(apri(), id);
}

// An empty or unknown name, a disabled account and a wrong password all give the same empty
// result. No event is written here: logging the attempt is left to the caller, through
// RegistraEvento.
std::optional<AccountUtente> ArchivioUtenti::VerificaAccesso(const QString &nome, const QByteArray &password)
{
    const QString n = nome.trimmed();
    if (n.isEmpty())
        return std::nullopt;
    auto c = apri();
    Recordset rs(c, QStringLiteral("SELECT %1, Hash FROM Utenti WHERE Nome = ?").arg(CampiAccount), {n},
                 tqGestioneTabelle::adOpenStatic, tqGestioneTabelle::adLockReadOnly);
    if (rs.RecordCount() != 1)
        return std::nullopt;
    const AccountUtente a = accountDaRiga(rs, 0);
    const QString hash = rs.Valore(0, rs.IndiceCampo(QStringLiteral("Hash"))).toString();
    // A disabled account is turned away before the costly hash check.
    if (!a.attivo || !UtentiPassword::VerificaHash(hash, password))
        return std::nullopt;
    // Only a successful login can do this, because the clear password is needed to compute the new
    // hash.
    if (UtentiPassword::DaRicalcolare(hash)) {
        // A stronger (or cheaper) cost was set since: store the hash anew. A
        // failure only leaves the old hash, which still works.
        try {
            const QString nuovo = UtentiPassword::CalcolaHash(password);
            // The condition on the old hash protects a password changed by another session since
            // the row was read: the update then matches no row and the newer hash stays.
            c->Esegui(QStringLiteral("UPDATE Utenti SET Hash = ? WHERE ID = ? AND Hash = ?"), {nuovo, a.id, hash});
        } catch (const Errore &) {
        }
    }
    return a;
}

// Does not look at Attivo, so a disabled account's password can still verify. An unknown ID gives
// a null hash and therefore false.
bool ArchivioUtenti::VerificaPassword(int id, const QByteArray &password)
{
    const QVariant hash = apri()->Valore(QStringLiteral("SELECT Hash FROM Utenti WHERE ID = ?"), {id});
    return !hash.isNull() && UtentiPassword::VerificaHash(hash.toString(), password);
}

// Returns the name as the archive spells it, which may differ from what was typed.
std::optional<QString> ArchivioUtenti::NomeAccount(const QString &nome)
{
    const QString n = nome.trimmed();
    if (n.isEmpty())
        return std::nullopt;
    const QVariant trovato = apri()->Valore(QStringLiteral("SELECT Nome FROM Utenti WHERE Nome = ?"), {n});
    if (trovato.isNull())
        return std::nullopt;
    return trovato.toString();
}

int ArchivioUtenti::AggiungiAccount(const QString &nome, const QByteArray &password, bool amministratore, bool attivo,
                                    const QByteArray &diritti)
{
    const QString n = nomeControllato(nome);
    if (password.isEmpty())
        rifiuta(QStringLiteral("La password non può essere vuota."));
    // Hashing takes a while: done before the write lock is taken.
    const QString hash = UtentiPassword::CalcolaHash(password);
    auto c = apri();
    // Opened before the name check, so that no other writer can add the same name between the
    // check and the insert.
    Transazione t(c);
    nomeLibero(*c, n, 0);
    // The first account is made an active administrator whatever the caller asked: with an empty
    // table, false and false become true and true. Otherwise the archive would begin with nobody
    // able to manage it.
    if (c->Valore(QStringLiteral("SELECT COUNT(*) FROM Utenti")).toInt() == 0) {
        amministratore = true;
        attivo = true;
    }
    c->Esegui(QStringLiteral("INSERT INTO Utenti (Nome, Hash, Amministratore, Attivo, Diritti) VALUES (?, ?, ?, ?, ?)"),
              {n, hash, amministratore, attivo, UtentiDiritti::Normalizza(diritti)});
    // Must run on the same connection and before scriviEvento, whose own insert would replace the
    // value with the event's ID.
    const int id = c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    // The ID is known only after the insert; refusing here throws before commit(), so the new row
    // is not committed.
    if (id < 1 || id > IdentificativoMassimo)
        rifiuta(QStringLiteral("Raggiunto il numero massimo di account (%1).").arg(IdentificativoMassimo));
    scriviEvento(*c, QStringLiteral("Creato account %1").arg(n), 0);
    t.commit();
    return id;
}

// An empty nuovaPassword leaves the password as it is. The hash is computed before the
// transaction, to keep the write lock short.
void ArchivioUtenti::ModificaAccount(const AccountUtente &account, const QByteArray &nuovaPassword)
{
    const QString n = nomeControllato(account.nome);
    const QString hash = nuovaPassword.isEmpty() ? QString() : UtentiPassword::CalcolaHash(nuovaPassword);
    auto c = apri();
    Transazione t(c);
    // Read again inside the transaction: the caller's copy may be old, and the administrator rule
    // must be judged on the present row.
    const std::optional<AccountUtente> attuale = leggiAccount(c, account.id);
    if (!attuale)
        rifiuta(QStringLiteral("L'account %1 non esiste più.").arg(n));
    nomeLibero(*c, n, account.id);
    const bool eraAmministratoreAttivo = attuale->amministratore && attuale->attivo;
    const bool saraAmministratoreAttivo = account.amministratore && account.attivo;
    // Applies only when this change takes away an active administrator. If account 3 is the only
    // one and arrives with attivo false, the count of others is 0 and the change is refused; with
    // a second one the count is 1 and it goes on. An account that was not an active administrator
    // passes without counting.
    if (eraAmministratoreAttivo && !saraAmministratoreAttivo && altriAmministratoriAttivi(*c, account.id) == 0)
        rifiuta(QStringLiteral("Deve restare almeno un amministratore attivo: l'account %1 è l'unico.").arg(n));
    c->Esegui(QStringLiteral("UPDATE Utenti SET Nome = ?, Amministratore = ?, Attivo = ?, Diritti = ? WHERE ID = ?"),
              {n, account.amministratore, account.attivo, UtentiDiritti::Normalizza(account.diritti), account.id});
    scriviEvento(*c, QStringLiteral("Modificato account %1").arg(n), 0);
    // A password reset is logged as an event of its own, after the one for the account change.
    if (!hash.isEmpty()) {
        c->Esegui(QStringLiteral("UPDATE Utenti SET Hash = ? WHERE ID = ?"), {hash, account.id});
        scriviEvento(*c, QStringLiteral("Password reimpostata per l'account %1").arg(n), 0);
    }
    t.commit();
}

void ArchivioUtenti::ImpostaPassword(int id, const QByteArray &nuovaPassword, const QString &evento)
{
    if (nuovaPassword.isEmpty())
        rifiuta(QStringLiteral("La password non può essere vuota."));
    const QString hash = UtentiPassword::CalcolaHash(nuovaPassword);
    auto c = apri();
    Transazione t(c);
    // The number of updated rows doubles as the existence check: 0 means that the account was
    // deleted in the meantime.
    if (c->Esegui(QStringLiteral("UPDATE Utenti SET Hash = ? WHERE ID = ?"), {hash, id}) != 1)
        rifiuta(QStringLiteral("L'account non esiste più."));
    scriviEvento(*c, evento, 0);
    t.commit();
}

// Deleting an account that is already gone returns quietly, with no exception and no event, unlike
// ModificaAccount, which refuses. The row is read first because both the administrator rule and
// the event text need it.
void ArchivioUtenti::EliminaAccount(int id)
{
    auto c = apri();
    Transazione t(c);
    const std::optional<AccountUtente> attuale = leggiAccount(c, id);
    if (!attuale)
        return;
    if (attuale->amministratore && attuale->attivo && altriAmministratoriAttivi(*c, id) == 0)
        rifiuta(QStringLiteral("Impossibile eliminare l'account %1: deve restare almeno un amministratore attivo.")
                    .arg(attuale->nome));
    c->Esegui(QStringLiteral("DELETE FROM Utenti WHERE ID = ?"), {id});
    // The name comes from the row read earlier, since the delete has already removed it from the
    // table.
    scriviEvento(*c, QStringLiteral("Eliminato account %1").arg(attuale->nome), 0);
    t.commit();
}

// Writes a single row, so it needs no Transazione. It still throws when the archive file is
// missing, which callers logging a failed login must expect.
void ArchivioUtenti::RegistraEvento(const QString &evento, int codice)
{
    auto c = apri();
    scriviEvento(*c, evento, codice);
}

// Ordered by ID, so the list follows the order of writing even if the computer's clock was set
// back between two events.
QList<EventoUtenti> ArchivioUtenti::Eventi()
{
    Recordset rs(apri(),
                 QStringLiteral("SELECT DataOra, IDUtente, NomeUtente, Evento, Codice, Postazione FROM UtentiEventi "
                                "ORDER BY ID"),
                 {}, tqGestioneTabelle::adOpenStatic, tqGestioneTabelle::adLockReadOnly);
    QList<EventoUtenti> eventi;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        EventoUtenti e;
        // Values are read by position: a change to the column list of the SELECT must be matched
        // here.
        e.dataOra = rs.Valore(i, 0).toDateTime();
        e.idUtente = rs.Valore(i, 1).toInt();
        e.nomeUtente = rs.Valore(i, 2).toString();
        e.evento = rs.Valore(i, 3).toString();
        e.codice = rs.Valore(i, 4).toInt();
        e.postazione = rs.Valore(i, 5).toString();
        eventi.append(e);
    }
    return eventi;
}
