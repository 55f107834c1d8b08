/*
 * Runs a modal dialog that edits one account of the archive at a time: the list picks it, Mostra
 * copies it into the fields and the rights grid, and Salva reads them back, writes the account and
 * reloads the list. m_id holds the state of the form: -1 with nothing shown, 0 for a new account
 * not yet stored, otherwise the id of the stored one. Changing account, starting a new one and
 * closing go through ConfermaAbbandono, which asks only when m_modificato is set. m_caricamento
 * and the signal blockers keep the form's own filling from being taken for the user's edits. The
 * handlers that reach the archive run inside GuardiaEventi::Esegui, and code after it relies on
 * locals that change only when the work got through.
 */
#include "platform/frmAccountUtenti.h"

#include "common/tqSistema.h"
#include "platform/GuardiaEventi.h"
#include "platform/UtentiModelloDiritti.h"
#include "platform/UtentiPassword.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString Titolo = QStringLiteral("Account utenti");
const QString NotaPasswordNuovo = QStringLiteral("La password è obbligatoria per il nuovo account.");
const QString NotaPasswordEsistente = QStringLiteral("Lasciare vuoto per non cambiare la password.");

// The suffixes add up, so a disabled administrator named admin reads "admin (amministratore)
// (disattivato)". The text is for display only: Carica stores the id in the item's Qt::UserRole,
// and rows are looked up by that.
QString testoVoce(const AccountUtente &a)
{
    QString t = a.nome;
    if (a.amministratore)
        t += QStringLiteral(" (amministratore)");
    if (!a.attivo)
        t += QStringLiteral(" (disattivato)");
    return t;
}

QPushButton *pulsante(const QString &nome, const QString &testo, QWidget *parent)
{
    auto *p = new QPushButton(testo, parent);
    p->setObjectName(nome);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field would
    // then click one of them.
    p->setAutoDefault(false);
    return p;
}

// Errors of the handlers: a change refused because another user made one is a warning.
const GuardiaEventi::Modo ModoGestori{Titolo, false, UtentiArchivio::ModificaRifiutata};

} // namespace

// The archive is kept by reference, so it must outlive the dialog.
frmAccountUtenti::frmAccountUtenti(ArchivioUtenti &archivio, const QList<UtentiDiritti::RigaDiritti> &righe,
                                   int idUtenteCorrente, QWidget *parent)
    : QDialog(parent), m_archivio(archivio), m_idUtenteCorrente(idUtenteCorrente)
{
    setObjectName(QStringLiteral("frmAccountUtenti"));
    setWindowTitle(Titolo);
    setModal(true);

    // Accounts.
    auto *lblUtenti = new QLabel(QStringLiteral("Utenti"), this);
    m_lstUtenti = new QListWidget(this);
    m_lstUtenti->setObjectName(QStringLiteral("lstUtenti"));
    m_cmdNuovo = pulsante(QStringLiteral("cmdNuovo"), QStringLiteral("&Nuovo"), this);
    m_cmdElimina = pulsante(QStringLiteral("cmdElimina"), QStringLiteral("&Elimina"), this);
    auto *pulsantiElenco = new QHBoxLayout;
    pulsantiElenco->addWidget(m_cmdNuovo);
    pulsantiElenco->addWidget(m_cmdElimina);
    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(lblUtenti);
    sinistra->addWidget(m_lstUtenti, 1);
    sinistra->addLayout(pulsantiElenco);

    // The chosen account.
    m_txtNome = new QLineEdit(this);
    m_txtNome->setObjectName(QStringLiteral("txtNome"));
    m_txtNome->setMaxLength(UtentiArchivio::LunghezzaNome);
    m_chkAmministratore = new QCheckBox(QStringLiteral("&Amministratore"), this);
    m_chkAmministratore->setObjectName(QStringLiteral("chkAmministratore"));
    m_chkAttivo = new QCheckBox(QStringLiteral("Account a&ttivo"), this);
    m_chkAttivo->setObjectName(QStringLiteral("chkAttivo"));
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtConfermaPassword = new QLineEdit(this);
    m_txtConfermaPassword->setObjectName(QStringLiteral("txtConfermaPassword"));
    m_txtConfermaPassword->setEchoMode(QLineEdit::Password);
    m_lblNotaPassword = new QLabel(this);
    m_lblNotaPassword->setObjectName(QStringLiteral("lblNotaPassword"));
    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Nome &utente:"), m_txtNome);
    campi->addRow(QString(), m_chkAmministratore);
    campi->addRow(QString(), m_chkAttivo);
    campi->addRow(QStringLiteral("Nuova &password:"), m_txtPassword);
    campi->addRow(QStringLiteral("C&onferma password:"), m_txtConfermaPassword);
    campi->addRow(QString(), m_lblNotaPassword);

    auto *lblDiritti = new QLabel(QStringLiteral("Diritti per opzione di menu"), this);
    m_modello = new ModelloDiritti(this);
    // The rows go in before the width is worked out below, since the column size hints are
    // measured on the model's contents.
    m_modello->ImpostaRighe(righe);
    m_grdDiritti = new QTableView(this);
    m_grdDiritti->setObjectName(QStringLiteral("grdDiritti"));
    m_grdDiritti->setModel(m_modello);
    m_grdDiritti->verticalHeader()->setVisible(false);
    m_grdDiritti->setSelectionMode(QAbstractItemView::NoSelection);
    // Whole option names and headings: every column as wide as what it shows,
    // the grid as wide as its columns (up to most of the screen; a horizontal
    // scroll bar and the names' tooltips beyond that).
    QHeaderView *intestazione = m_grdDiritti->horizontalHeader();
    intestazione->setSectionResizeMode(QHeaderView::ResizeToContents);
    intestazione->setStretchLastSection(false);
    // Room for the vertical scroll bar is counted from the start; otherwise its appearance would
    // take width from the columns and bring up the horizontal one too.
    int larghezza = 2 * m_grdDiritti->frameWidth() + m_grdDiritti->verticalScrollBar()->sizeHint().width();
    // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, so it is
    // called through a pointer to the base.
    const QAbstractItemView *vista = m_grdDiritti;
    for (int c = 0; c < ModelloDiritti::NumeroColonne; ++c)
        larghezza += qMax(vista->sizeHintForColumn(c), intestazione->sectionSizeHint(c));
    // The limit is three fifths of the available width: on 1920 pixels the grid asks for at most
    // 1152. The parent's screen is preferred because the dialog has not been placed yet.
    if (const QScreen *schermo = parent ? parent->screen() : screen())
        larghezza = qMin(larghezza, schermo->availableGeometry().width() * 3 / 5);
    m_grdDiritti->setMinimumWidth(larghezza);
    m_cmdTutti = pulsante(QStringLiteral("cmdTutti"), QStringLiteral("&Tutti i diritti"), this);
    m_cmdNessuno = pulsante(QStringLiteral("cmdNessuno"), QStringLiteral("Ne&ssun diritto"), this);
    auto *pulsantiDiritti = new QHBoxLayout;
    pulsantiDiritti->addWidget(m_cmdTutti);
    pulsantiDiritti->addWidget(m_cmdNessuno);
    pulsantiDiritti->addStretch();

    m_cmdSalva = pulsante(QStringLiteral("cmdSalva"), QStringLiteral("&Salva"), this);
    m_cmdChiudi = pulsante(QStringLiteral("cmdChiudi"), QStringLiteral("&Chiudi"), this);
    auto *pulsantiFinestra = new QHBoxLayout;
    pulsantiFinestra->addStretch();
    pulsantiFinestra->addWidget(m_cmdSalva);
    pulsantiFinestra->addWidget(m_cmdChiudi);

    auto *destra = new QVBoxLayout;
    destra->addLayout(campi);
    destra->addWidget(lblDiritti);
    destra->addWidget(m_grdDiritti, 1);
    destra->addLayout(pulsantiDiritti);
    destra->addLayout(pulsantiFinestra);

    auto *principale = new QHBoxLayout(this);
    principale->addLayout(sinistra, 1);
    principale->addLayout(destra, 3);
    resize(820, 560);

    connect(m_lstUtenti, &QListWidget::currentRowChanged, this, &frmAccountUtenti::SelezioneCambiata);
    connect(m_cmdNuovo, &QPushButton::clicked, this, &frmAccountUtenti::Nuovo);
    connect(m_cmdElimina, &QPushButton::clicked, this, &frmAccountUtenti::Elimina);
    connect(m_cmdSalva, &QPushButton::clicked, this, [this] { Salva(); });
    connect(m_cmdChiudi, &QPushButton::clicked, this, &frmAccountUtenti::Chiudi);
    connect(m_cmdTutti, &QPushButton::clicked, this, [this] { m_modello->ImpostaTutti(true); });
    connect(m_cmdNessuno, &QPushButton::clicked, this, [this] { m_modello->ImpostaTutti(false); });
    // toggled also fires when code changes the box, clicked only when the user does. The grid
    // therefore follows every change of the flag, while only the user's click marks the account as
    // modified; code that sets the box without wanting the grid to react must block the signal.
    connect(m_chkAmministratore, &QCheckBox::toggled, this, &frmAccountUtenti::AmministratoreCambiato);
    connect(m_chkAmministratore, &QCheckBox::clicked, this, &frmAccountUtenti::SegnaModificato);
    connect(m_chkAttivo, &QCheckBox::clicked, this, &frmAccountUtenti::SegnaModificato);
    // textEdited stays silent on setText and clear, so filling or emptying the fields from code
    // does not mark the account as modified.
    connect(m_txtNome, &QLineEdit::textEdited, this, &frmAccountUtenti::SegnaModificato);
    connect(m_txtPassword, &QLineEdit::textEdited, this, &frmAccountUtenti::SegnaModificato);
    connect(m_txtConfermaPassword, &QLineEdit::textEdited, this, &frmAccountUtenti::SegnaModificato);
    connect(m_modello, &ModelloDiritti::dirittiModificati, this, &frmAccountUtenti::SegnaModificato);

    // The signals are already connected here, so the first load depends on the blockers inside
    // Carica.
    GuardiaEventi::Esegui([this] { Carica(m_idUtenteCorrente); }, ModoGestori);
    // With no account in the list the dialog opens on a new one. m_modificato is still false, so
    // Nuovo asks nothing.
    if (m_lstUtenti->count() == 0)
        Nuovo();
}

frmAccountUtenti::~frmAccountUtenti()
{
    // The fields still exist at this point: child widgets are deleted later, by the base class
    // destructor.
    PulisciPassword();
}

void frmAccountUtenti::PulisciPassword()
{
    m_txtPassword->clear();
    m_txtConfermaPassword->clear();
}

// Rebuilds the list and shows the account with the given id, or the first one when no row has it;
// callers pass -1 to get the first. With ids 3, 5 and 8, Carica(5) selects row 1 and Carica(-1)
// row 0. An empty list ends in Svuota. It never asks about unsaved changes, so callers settle that
// beforehand.
void frmAccountUtenti::Carica(int idDaSelezionare)
{
    // Read before the list is touched: if this throws, the old rows and the account on screen stay
    // as they were.
    const QList<AccountUtente> elenco = m_archivio.ElencoAccount();
    m_caricamento = true;
    {
        // Clearing and refilling can move the current row, and SelezioneCambiata would then ask
        // about unsaved changes or load an account halfway through.
        const QSignalBlocker blocco(m_lstUtenti);
        m_lstUtenti->clear();
        for (const AccountUtente &a : elenco) {
            auto *voce = new QListWidgetItem(testoVoce(a), m_lstUtenti);
            voce->setData(Qt::UserRole, a.id);
        }
    }
    m_caricamento = false;
    int riga = -1;
    for (int i = 0; i < m_lstUtenti->count(); ++i)
        if (m_lstUtenti->item(i)->data(Qt::UserRole).toInt() == idDaSelezionare)
            riga = i;
    if (riga < 0 && m_lstUtenti->count() > 0)
        riga = 0;
    {
        // The row is selected silently because the account is shown directly below from the data
        // just read; the signal would read it a second time.
        const QSignalBlocker blocco(m_lstUtenti);
        m_lstUtenti->setCurrentRow(riga);
    }
    if (riga < 0) {
        Svuota();
        return;
    }
    const int id = m_lstUtenti->item(riga)->data(Qt::UserRole).toInt();
    for (const AccountUtente &a : elenco)
        if (a.id == id)
            Mostra(a);
}

// Puts the form in the state with no account. With m_id at -1, Salva and Elimina return at once,
// and every field and button that acts on an account is disabled.
void frmAccountUtenti::Svuota()
{
    m_id = -1;
    m_caricamento = true;
    m_txtNome->clear();
    {
        // Unblocked, a change of the box would run AmministratoreCambiato, which would put the
        // previous account's rights back in the grid.
        const QSignalBlocker blocco(m_chkAmministratore);
        m_chkAmministratore->setChecked(false);
    }
    m_modello->ImpostaSolaLettura(false);
    m_chkAttivo->setChecked(false);
    PulisciPassword();
    m_dirittiUtente = UtentiDiritti::Normalizza({});
    m_modello->ImpostaDiritti(m_dirittiUtente);
    m_caricamento = false;
    const QList<QWidget *> campi{m_txtNome,    m_chkAmministratore, m_chkAttivo,  m_txtPassword, m_txtConfermaPassword,
                                 m_grdDiritti, m_cmdTutti,          m_cmdNessuno, m_cmdSalva,    m_cmdElimina};
    for (QWidget *w : campi)
        w->setEnabled(false);
    m_lblNotaPassword->clear();
    m_modificato = false;
}

// Fills the form from an account, stored or new, and leaves it unmodified. m_id is set first
// because AmministratoreCambiato reads it to enable the two rights buttons.
void frmAccountUtenti::Mostra(const AccountUtente &account)
{
    m_id = account.id;
    m_caricamento = true;
    m_txtNome->setText(account.nome);
    // Must hold this account's rights before AmministratoreCambiato runs, since that is where it
    // takes them from when the flag is off.
    m_dirittiUtente = UtentiDiritti::Normalizza(account.diritti);
    m_modello->ImpostaSolaLettura(false);
    m_modello->ImpostaDiritti(m_dirittiUtente);
    // Nuovo disables this box for the first account and Svuota disables it too, so it has to be
    // enabled again here.
    m_chkAmministratore->setEnabled(true);
    {
        // toggled fires only on an actual change, so moving from one administrator to another
        // would not emit it. The signal is blocked and the method called directly, which makes it
        // run exactly once in either case.
        const QSignalBlocker blocco(m_chkAmministratore);
        m_chkAmministratore->setChecked(account.amministratore);
    }
    AmministratoreCambiato(account.amministratore);
    m_chkAttivo->setChecked(account.attivo);
    PulisciPassword();
    m_caricamento = false;
    // The two rights buttons are left out on purpose: AmministratoreCambiato has just set them
    // according to the flag, and enabling them here would undo that for an administrator.
    const QList<QWidget *> campi{m_txtNome,    m_chkAttivo, m_txtPassword, m_txtConfermaPassword,
                                 m_grdDiritti, m_cmdSalva,  m_cmdElimina};
    for (QWidget *w : campi)
        w->setEnabled(true);
    m_lblNotaPassword->setText(NotaPasswordEsistente);
    m_modificato = false;
}

void frmAccountUtenti::AmministratoreCambiato(bool amministratore)
{
    // An administrator has every right: the grid shows them, read-only; the
    // rights typed before stay aside in case the flag is cleared again.
    if (amministratore) {
        // A read-only grid already shows the full rights, and storing those would overwrite the
        // ones set aside. Ticking the box stores the grid's rights and fills it; clearing the box
        // brings the stored ones back.
        if (!m_modello->SolaLettura())
            m_dirittiUtente = m_modello->Diritti();
        m_modello->ImpostaSolaLettura(false);
        m_modello->ImpostaDiritti(UtentiDiritti::TuttiIDiritti());
        m_modello->ImpostaSolaLettura(true);
    } else {
        m_modello->ImpostaSolaLettura(false);
        m_modello->ImpostaDiritti(m_dirittiUtente);
    }
    m_cmdTutti->setEnabled(!amministratore && m_id >= 0);
    m_cmdNessuno->setEnabled(!amministratore && m_id >= 0);
}

void frmAccountUtenti::SegnaModificato()
{
    // Whatever the grid's model signals while Mostra or Svuota fill it is ignored here.
    if (!m_caricamento)
        m_modificato = true;
}

// Returns true when there is nothing to lose or the user accepts losing it. It does not clear
// m_modificato: that happens in Mostra, Svuota or the closing code, once the account is really
// left.
bool frmAccountUtenti::ConfermaAbbandono()
{
    if (!m_modificato)
        return true;
    return tqSistema::Messaggio(QStringLiteral("Le modifiche all'account non salvate andranno perse.") +
                                    QStringLiteral("\r\n\r\nContinuare?"),
                                tqSistema::vbYesNo + tqSistema::vbQuestion, Titolo) == tqSistema::vbYes;
}

// The list has already moved to the new row when this runs, so a refusal has to move it back.
void frmAccountUtenti::SelezioneCambiata(int riga)
{
    if (m_caricamento)
        return;
    GuardiaEventi::Esegui(
        [&] {
            if (!ConfermaAbbandono()) {
                // Back to the account being edited.
                int precedente = -1;
                // While a new account is being entered m_id is 0, no row matches, and the list
                // goes back to having no selection.
                for (int i = 0; i < m_lstUtenti->count(); ++i)
                    if (m_lstUtenti->item(i)->data(Qt::UserRole).toInt() == m_id)
                        precedente = i;
                const QSignalBlocker blocco(m_lstUtenti);
                m_lstUtenti->setCurrentRow(precedente);
                return;
            }
            if (riga < 0) {
                Svuota();
                return;
            }
            const int id = m_lstUtenti->item(riga)->data(Qt::UserRole).toInt();
            // The list keeps only text and id, so the account is read again from the archive and
            // shows its current state.
            const std::optional<AccountUtente> a = m_archivio.Account(id);
            if (a)
                Mostra(*a);
            else
                Carica(-1); // removed meanwhile from another PC
        },
        ModoGestori);
}

void frmAccountUtenti::Nuovo()
{
    GuardiaEventi::Esegui(
        [this] {
            if (!ConfermaAbbandono())
                return;
            // Asked of the archive rather than the list, so that accounts created elsewhere since
            // the last load count.
            const bool primo = m_archivio.NumeroAccount() == 0;
            {
                // Without the blocker, losing the current row would reach SelezioneCambiata with
                // -1 and empty the form through Svuota.
                const QSignalBlocker blocco(m_lstUtenti);
                m_lstUtenti->setCurrentRow(-1);
            }
            AccountUtente nuovo;
            nuovo.amministratore = primo;
            nuovo.attivo = true;
            nuovo.diritti = UtentiDiritti::TuttiIDiritti();
            Mostra(nuovo); // id 0: a new account
            // These settings come after Mostra, which enables the same widgets and writes the note
            // for existing accounts.
            m_cmdElimina->setEnabled(false);
            // The first account is the administrator, necessarily active.
            m_chkAmministratore->setEnabled(!primo);
            m_chkAttivo->setEnabled(!primo);
            m_lblNotaPassword->setText(primo
                                           ? NotaPasswordNuovo + QStringLiteral(" Il primo account è l'amministratore.")
                                           : NotaPasswordNuovo);
            m_txtNome->setFocus();
        },
        ModoGestori);
}

// Writes the form to the archive and returns true only when the write and the reload both got
// through. A refused password, no account shown or a caught error returns false.
bool frmAccountUtenti::Salva()
{
    bool salvato = false;
    GuardiaEventi::Esegui(
        [&] {
            if (m_id < 0)
                return;
            const QString password = m_txtPassword->text();
            const QString conferma = m_txtConfermaPassword->text();
            // A new account always has its password checked. For an existing one the check is
            // skipped only if both fields are empty; text in the confirmation alone is enough to
            // trigger it.
            if (m_id == 0 || !password.isEmpty() || !conferma.isEmpty()) {
                const QString errore = UtentiArchivio::ControllaNuovaPassword(password, conferma);
                if (!errore.isEmpty()) {
                    tqSistema::Messaggio(errore, tqSistema::vbExclamation, Titolo);
                    m_txtPassword->setFocus();
                    return;
                }
            }
            AccountUtente a;
            a.id = m_id;
            a.nome = m_txtNome->text();
            a.amministratore = m_chkAmministratore->isChecked();
            a.attivo = m_chkAttivo->isChecked();
            // For an administrator the grid shows every right, so the rights set aside are saved
            // instead; they reappear if the flag is cleared later.
            a.diritti = m_modello->SolaLettura() ? m_dirittiUtente : m_modello->Diritti();
            QByteArray pw = password.toUtf8();
            // The password bytes go to Cancella on both paths, and the error is thrown on so that
            // the guard can report it. The two fields are emptied only after a successful write,
            // which lets the user correct something else and try again.
            try {
                if (m_id == 0)
                    a.id = m_archivio.AggiungiAccount(a.nome, pw, a.amministratore, a.attivo, a.diritti);
                else
                    m_archivio.ModificaAccount(a, pw);
            } catch (...) {
                UtentiPassword::Cancella(pw);
                throw;
            }
            UtentiPassword::Cancella(pw);
            PulisciPassword();
            m_modificato = false;
            // For a new account a.id is now the one returned by the archive, so the reload selects
            // the account just created.
            Carica(a.id);
            salvato = true;
        },
        ModoGestori);
    return salvato;
}

void frmAccountUtenti::Elimina()
{
    GuardiaEventi::Esegui(
        [this] {
            if (m_id <= 0)
                return;
            // Read again so that the question names the account as stored, not as edited in the
            // field. If it no longer exists, the list is reloaded without asking.
            const std::optional<AccountUtente> a = m_archivio.Account(m_id);
            if (!a) {
                Carica(-1);
                return;
            }
            QString domanda = QStringLiteral("Eliminare l'account ") + a->nome + QStringLiteral("?");
            if (a->id == m_idUtenteCorrente)
                domanda += QStringLiteral("\r\n\r\nÈ l'account in uso: la sessione di lavoro verrà chiusa.");
            if (tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion, Titolo) != tqSistema::vbYes)
                return;
            m_archivio.EliminaAccount(a->id);
            m_modificato = false;
            Carica(-1);
        },
        ModoGestori);
}

void frmAccountUtenti::Chiudi()
{
    // Stays false if the question itself fails, which keeps the dialog open.
    bool chiudi = false;
    GuardiaEventi::Esegui([&] { chiudi = ConfermaAbbandono(); }, ModoGestori);
    if (chiudi) {
        m_modificato = false;
        PulisciPassword();
        // accept is used because reject is overridden to come back here and would recurse without
        // end.
        QDialog::accept();
    }
}

// Escape reaches a QDialog through reject, so it gets the same question as the close button.
void frmAccountUtenti::reject()
{
    Chiudi();
}

void frmAccountUtenti::closeEvent(QCloseEvent *evento)
{
    bool chiudi = false;
    GuardiaEventi::Esegui([&] { chiudi = ConfermaAbbandono(); }, ModoGestori);
    if (!chiudi) {
        evento->ignore();
        return;
    }
    // QDialog::closeEvent calls reject on a visible dialog, and that leads to Chiudi and
    // ConfermaAbbandono. With the flag already cleared the user is not asked a second time.
    m_modificato = false;
    PulisciPassword();
    QDialog::closeEvent(evento);
}
