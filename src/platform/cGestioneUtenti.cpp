/*
 * Runs the login session: it finds whether accounts are in use, checks who logs in, and passes the
 * user's rights to the menus and the user's identity to the archive. PreparaAccount opens the
 * catalogue and has to come before a login; after a refused MostraAccesso, VerificaCredenziali
 * tells the caller whether to ask again. The session fields are set together by sessioneLibera,
 * sessioneVuota or sessioneUtente, which end in aggiornaDiritti. A catalogue that cannot be read
 * leaves accounts in use with an empty session.
 */
#include "platform/cGestioneUtenti.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqSistema.h"
#include "platform/UtentiArchivio.h"
#include "platform/UtentiPassword.h"
#include "platform/frmAccountUtenti.h"
#include "platform/frmCambiaPassword.h"
#include "platform/frmLogin.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace {

const QString TitoloAccount = QStringLiteral("Account utenti");
const QString TitoloAccesso = QStringLiteral("Accesso");
const QString TitoloPassword = QStringLiteral("Cambia password");
constexpr int CodiceAccessoRifiutato = 1;

// A copy of a password, wiped when it goes out of scope.
class PasswordInUso
{
public:
    // toUtf8 makes a buffer that belongs to this object; the destructor wipes that buffer, not the
    // caller's QString.
    explicit PasswordInUso(const QString &testo) : m_dati(testo.toUtf8()) {}
    ~PasswordInUso() { UtentiPassword::Cancella(m_dati); }
    // QByteArray shares its buffer between copies and detaches on writing, so with a copy around,
    // wiping one could leave the bytes alive in the other.
    PasswordInUso(const PasswordInUso &) = delete;
    PasswordInUso &operator=(const PasswordInUso &) = delete;
    const QByteArray &dati() const { return m_dati; }

private:
    QByteArray m_dati;
};

// The event of a refused login. The name typed is recorded only when it is
// an account's name: what else lands in the name field (a password typed
// there by mistake) never reaches the shared catalogue.
QString eventoAccessoNonRiuscito(ArchivioUtenti &archivio, const QString &nome)
{
    // A lookup that fails counts as an unknown name: the event text is still built, without what
    // was typed.
    std::optional<QString> account;
    try {
        account = archivio.NomeAccount(nome);
    } catch (const std::exception &) {
        account.reset();
    }
    return account ? QStringLiteral("Accesso non riuscito (utente: %1)").arg(*account)
                   : QStringLiteral("Accesso non riuscito (utente sconosciuto)");
}

} // namespace

cGestioneUtenti::cGestioneUtenti() = default;
cGestioneUtenti::~cGestioneUtenti() = default;

cGestioneUtenti &cGestioneUtenti::Globale()
{
    static cGestioneUtenti istanza;
    return istanza;
}

// ---- The session -----------------------------------------------------------

void cGestioneUtenti::aggiornaDiritti()
{
    // Hands the session on to the menu rights and to the author of archive changes, so the session
    // fields must be set before the call. m_archivio is null until the first PreparaAccount.
    tqGestioneAccessoMenu::ImpostaDirittiUtente(m_dirittiUtente);
    if (m_archivio)
        m_archivio->ImpostaAutore(m_idUtente, m_nomeUtente);
}

void cGestioneUtenti::sessioneLibera()
{
    m_collegato = false;
    m_idUtente = 0;
    m_nomeUtente.clear();
    m_amministratore = false;
    // Full rights are what sets this session apart from sessioneVuota: nobody is logged in in
    // either, but here no account is in use and everything is allowed.
    m_dirittiUtente = UtentiDiritti::TuttiIDiritti();
    aggiornaDiritti();
}

void cGestioneUtenti::sessioneVuota()
{
    m_collegato = false;
    m_idUtente = 0;
    m_nomeUtente.clear();
    m_amministratore = false;
    m_dirittiUtente.clear();
    aggiornaDiritti();
}

void cGestioneUtenti::sessioneUtente(const AccountUtente &account)
{
    m_collegato = true;
    m_idUtente = account.id;
    m_nomeUtente = account.nome;
    m_amministratore = account.amministratore;
    m_dirittiUtente =
        account.amministratore ? UtentiDiritti::TuttiIDiritti() : UtentiDiritti::Normalizza(account.diritti);
    aggiornaDiritti();
}

bool cGestioneUtenti::archivioDisponibile() const
{
    // Esiste is asked at each call, so a catalogue that goes missing after the preparation stops
    // being available without a new PreparaAccount.
    return m_preparato && m_archivio && !m_archivioGuasto && m_archivio->Esiste();
}

// ---- Preparation -----------------------------------------------------------

void cGestioneUtenti::PreparaAccount()
{
    QString file;
    QString cartella;
    // completeBaseName drops the last extension only: "CatalogoDitte.MDB" in the folder "D:/Dati"
    // gives "D:/Dati/CatalogoDitte.db". If the folder or the name is missing, file stays empty and
    // the session below is the free one.
    const QString base = QFileInfo(m_nomeArchivio.trimmed()).completeBaseName();
    if (!m_percorsoArchivio.trimmed().isEmpty() && !base.isEmpty()) {
        cartella = QDir::fromNativeSeparators(m_percorsoArchivio.trimmed());
        if (!cartella.endsWith(QLatin1Char('/')))
            cartella += QLatin1Char('/');
        file = cartella + base + QStringLiteral(".db");
    }
    if (file != m_fileArchivio || !m_archivio) {
        // Another catalogue: its accounts are not those of the session.
        m_fileArchivio = file;
        m_archivio = std::make_unique<ArchivioUtenti>(file);
        // Cleared before the accounts are read, so that the code below takes the path to an empty
        // session. Otherwise the old id would be looked up in the new catalogue, where it may
        // belong to somebody else.
        m_collegato = false;
    }
    m_preparato = true;
    // Each preparation tries a catalogue that failed before afresh; the catch below sets the flag
    // again if it still fails.
    m_archivioGuasto = false;

    if (file.isEmpty() || !m_archivio->Esiste()) {
        m_accountAttivi = false;
        sessioneLibera();
        return;
    }
    try {
        // A False result is turned into an exception so that it ends in the same catch as a failed
        // read.
        if (!UtentiArchivio::StrutturaAccountUtenti(cartella, base))
            throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("l'archivio non può essere aperto."),
                         QStringLiteral("PreparaAccount"));
        m_accountAttivi = m_archivio->NumeroAccount() > 0;
        if (!m_accountAttivi) {
            sessioneLibera();
            return;
        }
        if (!m_collegato) {
            sessioneVuota();
            return;
        }
        // The logged-in user keeps the session, with name and rights read again.
        if (const std::optional<AccountUtente> a = m_archivio->Account(m_idUtente); a && a->attivo)
            sessioneUtente(*a);
    } catch (const std::exception &e) {
        // With accounts in use and the archive marked as broken, MostraAccesso gives up without
        // showing its window. Counting the failure as "no accounts" would lead to sessioneLibera
        // and grant every right.
        m_archivioGuasto = true;
        m_accountAttivi = true;
        sessioneVuota();
        tqSistema::Messaggio(QStringLiteral("Impossibile leggere gli account utenti dall'archivio ") + file +
                                 QStringLiteral(":\r\n") + CauseErrori::Eccezione(e),
                             tqSistema::vbCritical, TitoloAccount);
    }
}

// ---- Login -----------------------------------------------------------------

bool cGestioneUtenti::MostraAccesso(QWidget *proprietario)
{
    m_chiudiAccesso = false;
    m_motivoRifiuto.clear();
    if (!m_accountAttivi)
        return true;
    // Whoever was logged in is not any more, whatever the outcome.
    sessioneVuota();
    // m_chiudiAccesso is set as for Annulla, so VerificaCredenziali gives up instead of asking
    // again for a login that cannot succeed.
    if (!archivioDisponibile()) {
        m_chiudiAccesso = true;
        return false;
    }

    frmLogin finestra(m_nomeProdotto, m_descrizioneProdotto, m_modoLogin, proprietario);
    finestra.ImpostaUtente(m_ultimoNome);
    if (finestra.exec() != QDialog::Accepted) {
        finestra.PulisciPassword();
        m_chiudiAccesso = true;
        return false;
    }
    const QString nome = finestra.Utente().trimmed();
    // The copy to be checked is taken before the window's own field is cleared on the next line;
    // it lasts until this method returns.
    const PasswordInUso password(finestra.Password());
    finestra.PulisciPassword();
    m_ultimoNome = nome;

    std::optional<AccountUtente> account;
    try {
        account = m_archivio->VerificaAccesso(nome, password.dati());
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QStringLiteral("Impossibile verificare l'accesso:\r\n") + CauseErrori::Eccezione(e),
                             tqSistema::vbCritical, TitoloAccesso);
        m_chiudiAccesso = true;
        return false;
    }
    // The credentials were right, but the account is dropped so that the attempt goes on as a
    // refused one: counted and recorded like a wrong password, with a reason of its own that the
    // default text below does not replace.
    if (account && m_modoLogin == 1 && !account->amministratore) {
        account.reset();
        m_motivoRifiuto = QStringLiteral("Accesso riservato agli amministratori.");
    }
    if (!account) {
        ++m_tentativi;
        if (m_motivoRifiuto.isEmpty())
            m_motivoRifiuto = QStringLiteral("Nome utente o password non validi.");
        // RegistraEvento keeps the archive's exceptions to itself, so a log that cannot be written
        // does not change the outcome of the login.
        RegistraEvento(eventoAccessoNonRiuscito(*m_archivio, nome), CodiceAccessoRifiutato);
        return false;
    }
    m_tentativi = 0;
    // The session comes first: through aggiornaDiritti it sets the author under which the event on
    // the next line is recorded.
    sessioneUtente(*account);
    RegistraEvento(QStringLiteral("Accesso"));
    return true;
}

bool cGestioneUtenti::VerificaCredenziali()
{
    // Whichever way a series of attempts ends, the count goes back to 0, so the next series has
    // all its attempts. After one refusal 3 - 1 = 2 attempts are left and the dialog comes back;
    // after the third the limit is reached and the answer is False.
    if (m_chiudiAccesso || !m_accountAttivi || !archivioDisponibile() || m_collegato ||
        m_tentativi >= TentativiMassimi) {
        m_tentativi = 0;
        return false;
    }
    const int rimasti = TentativiMassimi - m_tentativi;
    tqSistema::Messaggio(m_motivoRifiuto + QStringLiteral("\r\n\r\n") +
                             (rimasti == 1 ? QStringLiteral("Ultimo tentativo.")
                                           : QStringLiteral("Tentativi rimasti: %1.").arg(rimasti)),
                         tqSistema::vbExclamation, TitoloAccesso);
    return true;
}

// ---- The session -----------------------------------------------------------

void cGestioneUtenti::Disconnetti()
{
    if (!m_collegato)
        return;
    // Recorded while the archive's author is still the user; sessioneVuota sets the author to id
    // 0.
    RegistraEvento(QStringLiteral("Disconnessione"));
    sessioneVuota();
}

void cGestioneUtenti::RegistraEvento(const QString &testo, int numero)
{
    if (!archivioDisponibile())
        return;
    try {
        m_archivio->RegistraEvento(testo, numero);
    } catch (const std::exception &e) {
        qWarning("Evento degli account non registrato: %s", e.what());
    }
}

// ---- Windows ---------------------------------------------------------------

QList<UtentiDiritti::RigaDiritti> cGestioneUtenti::righeDiritti() const
{
    // Without a menu to read, the account window is given no rights rows.
    if (!m_usaMenu || !m_barraMenu)
        return {};
    return UtentiDiritti::RigheDiritti(m_barraMenu->VociMenuUtenti());
}

bool cGestioneUtenti::GestioneAccount(QWidget *proprietario)
{
    bool rinnova = false;
    try {
        if (!archivioDisponibile()) {
            tqSistema::Messaggio(QStringLiteral("Archivio degli account utenti non disponibile."),
                                 tqSistema::vbExclamation, TitoloAccount);
            return false;
        }
        // Asks the archive rather than m_accountAttivi and m_amministratore: the catalogue is
        // shared, and another PC may have changed the accounts since this session was opened.
        bool ammesso = m_archivio->NumeroAccount() == 0;
        if (!ammesso && m_collegato) {
            const std::optional<AccountUtente> a = m_archivio->Account(m_idUtente);
            ammesso = a && a->attivo && a->amministratore;
        }
        if (!ammesso) {
            tqSistema::Messaggio(QStringLiteral("Utente non abilitato alla gestione degli account utenti. ") +
                                     QStringLiteral("Contattare l'amministratore !"),
                                 tqSistema::vbInformation, TitoloAccount);
            return false;
        }

        // Kept for comparison after the window closes. From no accounts to one, the free session
        // becomes empty and a login is needed; from one to none, it becomes free again. Both cases
        // ask the caller to renew the session.
        const bool attiviPrima = m_accountAttivi;
        {
            frmAccountUtenti finestra(*m_archivio, righeDiritti(), m_collegato ? m_idUtente : 0, proprietario);
            finestra.exec();
        }
        m_accountAttivi = m_archivio->NumeroAccount() > 0;
        if (attiviPrima != m_accountAttivi) {
            // Accounts came into use (or went): a new login decides the session.
            if (m_accountAttivi)
                sessioneVuota();
            else
                sessioneLibera();
            rinnova = true;
        } else if (m_collegato) {
            const std::optional<AccountUtente> a = m_archivio->Account(m_idUtente);
            if (a && a->attivo) {
                sessioneUtente(*a);
            } else {
                RegistraEvento(QStringLiteral("Disconnessione"));
                sessioneVuota();
                rinnova = true;
            }
        }
    } catch (const std::exception &e) {
        tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbCritical, TitoloAccount);
    }
    return rinnova;
}

void cGestioneUtenti::CambiaPassword(QWidget *proprietario)
{
    if (!m_accountAttivi || !m_collegato || !archivioDisponibile()) {
        tqSistema::Messaggio(QStringLiteral("Opzione non disponibile!\r\nLa Gestione Account Utenti non è attiva."),
                             tqSistema::vbInformation, TitoloPassword);
        return;
    }
    const int id = m_idUtente;
    // The window calls this function with the current and the new password while exec runs. A text
    // returned is the reason of a refusal; an empty one means that the password was changed.
    frmCambiaPassword finestra(
        m_nomeUtente,
        [this, id](const QString &attuale, const QString &nuova) -> QString {
            const PasswordInUso vecchia(attuale);
            const PasswordInUso nuovaPassword(nuova);
            try {
                // The current password is checked first, and a mismatch returns before anything is
                // written.
                if (!m_archivio->VerificaPassword(id, vecchia.dati()))
                    return QStringLiteral("La password attuale non è corretta.");
                m_archivio->ImpostaPassword(id, nuovaPassword.dati(), QStringLiteral("Cambio password"));
            } catch (const Errore &e) {
                return e.Descrizione();
            }
            return QString();
        },
        proprietario);
    if (finestra.exec() == QDialog::Accepted)
        tqSistema::Messaggio(QStringLiteral("La password è stata modificata."), tqSistema::vbInformation,
                             TitoloPassword);
}
