// The user-accounts object on a real catalogue, with its windows driven
// offscreen through their controls: work without accounts, the login sequence
// of the program (accepted, refused, retried, cancelled, administrators only),
// the rights text of the session, logout, the account manager (reserved to
// administrators, first account, changes to the own account), the password
// change, the event log, and a catalogue that cannot be read.
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "database/mStruttureMDB.h"
#include "platform/UtentiArchivio.h"
#include "platform/UtentiPassword.h"
#include "platform/cGestioneUtenti.h"

#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>
#include <QtWidgets>

namespace tst_utenti {

namespace tg = tqGestioneTabelle;
using namespace UtentiDiritti;

namespace {

// Acts on the modal windows as they appear: each queued action is run on the
// window named by it once that window is the active modal one. A window that
// appears with no action waiting is recorded and closed.
class Pilota : public QObject
{
public:
    using Azione = std::function<void(QWidget *)>;

    // The timer is served by whatever event loop is running, also the one inside a modal dialog,
    // so passo is reached while the test itself is blocked in the call that opened the window.
    Pilota()
    {
        connect(&m_timer, &QTimer::timeout, this, &Pilota::passo);
        m_timer.start(5);
    }
    // Actions must be queued before the call that opens the window, and in the order in which the
    // windows will appear, since passo compares just the head of the queue.
    void poi(const QString &finestra, Azione azione) { m_azioni.enqueue({finestra, std::move(azione)}); }
    int rimaste() const { return int(m_azioni.size()); }
    QStringList inattese;

private:
    void passo()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        // A window named by a later action is as unexpected as one nobody named, and the queue
        // does not move on. In both cases rejecting the dialog lets the blocked call return, so
        // the test fails in cleanup instead of hanging.
        if (m_azioni.isEmpty() || m_azioni.head().first != w->objectName()) {
            inattese << w->objectName();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->done(QDialog::Rejected);
            return;
        }
        // One action is used up per tick. It leaves the queue before it runs, so a window that
        // stays open afterwards gets the next action queued for it; cambiaPassword feeds four
        // tries to its dialog in this way.
        const auto azione = m_azioni.dequeue();
        azione.second(w);
    }

    QTimer m_timer;
    QQueue<QPair<QString, Azione>> m_azioni;
};

// The result is not null: a missing control ends the run through qFatal, with the names of the
// control and the window.
template <typename T> T *controllo(QWidget *finestra, const char *nome)
{
    T *c = finestra->findChild<T *>(QLatin1String(nome));
    if (!c)
        qFatal("Controllo %s mancante in %s", nome, qPrintable(finestra->objectName()));
    return c;
}

// The text goes in as key presses, so the field reacts as it does to a user; an empty testo just
// leaves the field cleared.
void scrivi(QWidget *finestra, const char *nome, const QString &testo)
{
    auto *t = controllo<QLineEdit>(finestra, nome);
    t->clear();
    QTest::keyClicks(t, testo);
}

// click() does nothing on a disabled button, so a press that had no effect shows up only in the
// checks that follow. On a check box it toggles the state, whatever it was.
void premi(QWidget *finestra, const char *nome)
{
    controllo<QAbstractButton>(finestra, nome)->click();
}

// A row of the rights grid by its caption.
int rigaDiritti(QAbstractItemModel *m, const QString &titolo)
{
    // The first row with this caption wins and -1 means none. Captions stand here without the
    // menu's ampersand: "Rubrica" for "&Rubrica".
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == titolo)
            return r;
    return -1;
}

void spunta(QWidget *finestra, const QString &titolo, int colonna, bool attivo)
{
    QAbstractItemModel *m = controllo<QTableView>(finestra, "grdDiritti")->model();
    const int r = rigaDiritti(m, titolo);
    if (r < 0)
        qFatal("Riga %s mancante", qPrintable(titolo));
    // The model is written directly with the role of a check box, without a mouse click on the
    // cell, so this does not show that the cell can be clicked.
    m->setData(m->index(r, colonna), attivo ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Compares the start of the text because the list adds a note to some names, as in "Mario
// (amministratore)". The first match is taken.
void scegliUtente(QWidget *finestra, const QString &inizio)
{
    auto *l = controllo<QListWidget>(finestra, "lstUtenti");
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text().startsWith(inizio)) {
            // The window may stay on the old account: with unsaved edits it asks first, and
            // gestoreUltimoAmministratore answers No.
            l->setCurrentRow(i);
            return;
        }
    qFatal("Utente %s mancante", qPrintable(inizio));
}

} // namespace

// Each test starts from a new folder, catalogue and cGestioneUtenti made by init. A test that
// needs accounts calls treAccount, then prepara, which makes the object read them; after that it
// queues the gestures on m_pilota and makes the call that opens the window. The rights of the menu
// and the clock belong to the process, not to the object, so both init and cleanup set them.
class TestUtenti : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void senzaAccount_data();
    void senzaAccount();
    void accesso_data();
    void accesso();
    void accessoCentrato_data();
    void accessoCentrato();
    void dirittiDellaSessione();
    void prepararePoiRestareCollegati();
    void gestoreSoloAmministratori();
    void primoAccountDalGestore();
    void grigliaDirittiNomiInteri();
    void gestoreSulProprioAccount();
    void gestoreUltimoAmministratore();
    void cambiaPassword();
    void archivioIlleggibile();

private:
    QString dati() const { return m_dir->path() + QStringLiteral("/ARCHIVI.TQ/Velmorasti/"); }
    QString catalogo() const { return dati() + QStringLiteral("CatalogoDitte.db"); }
    void prepara(const QString &cartella);
    // Mario (administrator, id 1), Lucia (id 2, rights on Rubrica only), Anna (id 3, disabled).
    void treAccount();
    // The login sequence of the program's start-up.
    bool loginUtente(int modo = 2);
    QStringList eventi();

    // cleanup empties these by hand, in the reverse of the order in which init fills them. The
    // folder goes last, after the objects that use the catalogue in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    std::unique_ptr<cGestioneUtenti> m_utenti;
    std::unique_ptr<Pilota> m_pilota;
    // The last three digits of a code give the option's place in the rights text, counted from 1:
    // 11110008 is place 8, 11110014 place 14. The two menu titles end in 255.
    BarraMenuFunzione m_barra{[] {
        return QList<VoceMenuUtenti>{
            {QStringLiteral("&File"), 10000255, QStringLiteral("mnuFile")},
            {QStringLiteral("&Apri..."), 10100002, QStringLiteral("Apri")},
            {QStringLiteral("&Gestione"), 11000255, QStringLiteral("mnuGestione")},
            {QStringLiteral("&Rubrica"), 11110008, QStringLiteral("Rubrica")},
            {QStringLiteral("&Fattura immediata"), 11110014, QStringLiteral("FatturaImmediata")},
        };
    }};
};

void TestUtenti::initTestCase()
{
    // Done once, ahead of the first init, so the passwords of all these tests are written and
    // checked under the same limits.
    UtentiPassword::ImpostaLimiti(UtentiPassword::LimitiMinimi());
}

void TestUtenti::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/tmp")));
    qputenv("TMPDIR", (m_dir->path() + QStringLiteral("/tmp")).toLocal8Bit());
    // The path must be set first: StrutturaCatalogoDitte takes no folder, and the catalogue is
    // expected under dati().
    tg::Percorso(tg::PercorsoArchivi, dati());
    m_messaggi = std::make_unique<MessaggiScriptati>();
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 15, 2)); });
    mStruttureMDB::StrutturaCatalogoDitte();
    QVERIFY(QFileInfo::exists(catalogo()));
    // Rights left by a former test would decide OpzioneAbilitata here too, so they are emptied
    // before the object exists.
    tqGestioneAccessoMenu::ImpostaDirittiUtente({});
    m_utenti = std::make_unique<cGestioneUtenti>();
    m_pilota = std::make_unique<Pilota>();
}

void TestUtenti::cleanup()
{
    QVERIFY2(m_pilota->inattese.isEmpty(), qPrintable(m_pilota->inattese.join(QLatin1Char(','))));
    QCOMPARE(m_pilota->rimaste(), 0);
    m_pilota.reset();
    m_utenti.reset();
    tqGestioneAccessoMenu::ImpostaDirittiUtente({});
    Orologio::Imposta({});
    m_messaggi.reset();
    m_dir.reset();
}

void TestUtenti::prepara(const QString &cartella)
{
    // The name has the MDB ending although the catalogue is a .db file; the tests find the
    // accounts of catalogo() through it.
    m_utenti->ImpostaNomeArchivio(QStringLiteral("CatalogoDitte.MDB"));
    m_utenti->ImpostaPercorsoArchivio(cartella);
    m_utenti->ImpostaPercorsoDati(cartella);
    m_utenti->ImpostaCartellaEseguibile(m_dir->path());
    m_utenti->ImpostaNomeProdotto(QStringLiteral("Velmorasti"));
    m_utenti->ImpostaDescrizioneProdotto(QStringLiteral("Edizione di prova"));
    m_utenti->ImpostaBarraMenu(&m_barra);
    m_utenti->ImpostaUsaMenu(true);
    // Comes after the setters, because it looks for the accounts in the archive they name. Calling
    // prepara again with another folder changes the accounts that count.
    m_utenti->PreparaAccount();
}

void TestUtenti::treAccount()
{
    // Call this before prepara, which decides from the accounts it finds whether a login is
    // needed.
    QVERIFY(UtentiArchivio::StrutturaAccountUtenti(dati()));
    ArchivioUtenti a(catalogo());
    // Normalizza makes even an empty text long enough for index 7, the place 8 of Rubrica, and
    // leaves the options switched off.
    QByteArray diritti = Normalizza({});
    diritti[7] = char(BitAbilitato | BitAggiungi); // Rubrica
    // The ids are checked because the tests name the accounts by number. Mario is stored with no
    // rights, so that the rights he gets at login must come from being an administrator.
    QCOMPARE(a.AggiungiAccount(QStringLiteral("Mario"), "uno", true, true, Normalizza({})), 1);
    QCOMPARE(a.AggiungiAccount(QStringLiteral("Lucia"), "due", false, true, diritti), 2);
    // Anna has every right but is not active, so with her right password a refusal can only come
    // from that flag.
    QCOMPARE(a.AggiungiAccount(QStringLiteral("Anna"), "tre", false, false, TuttiIDiritti()), 3);
}

// Returns true when work may go on: at once without accounts, otherwise after an accepted login.
// Whether accounts are in use is asked again on every round.
bool TestUtenti::loginUtente(int modo)
{
    for (;;) {
        if (!m_utenti->AccountAttivi())
            return true;
        m_utenti->ImpostaModoLogin(modo);
        const bool accettato = m_utenti->MostraAccesso();
        const bool chiuso = m_utenti->ChiudiAccesso();
        // Both results are needed: MostraAccesso tells whether the login was accepted,
        // ChiudiAccesso whether the dialog was cancelled.
        if (accettato && !chiuso)
            return true;
        // Tells whether another try is due. For three wrong tries it is true after the first and
        // the second and false after the third; after a cancel it is false.
        if (!m_utenti->VerificaCredenziali())
            return false;
    }
}

QStringList TestUtenti::eventi()
{
    // One text per event, as id|name|event|code: "2|Lucia|Accesso|0". Entries on the creation of
    // accounts are left out, so the expected lists need not name them. The catalogue is opened
    // anew, so this reads what was really stored.
    QStringList e;
    for (const EventoUtenti &ev : ArchivioUtenti(catalogo()).Eventi())
        if (!ev.evento.startsWith(QStringLiteral("Creato account")))
            e << QStringLiteral("%1|%2|%3|%4").arg(ev.idUtente).arg(ev.nomeUtente, ev.evento).arg(ev.codice);
    return e;
}

// ---- Without accounts --------------------------------------------------------

void TestUtenti::senzaAccount_data()
{
    QTest::addColumn<bool>("conCatalogo");
    QTest::newRow("catalogo senza account") << true;
    QTest::newRow("cartella senza catalogo") << false;
}

void TestUtenti::senzaAccount()
{
    QFETCH(bool, conCatalogo);
    // The second folder is not even created, and recording an event must not create a catalogue in
    // it.
    const QString cartella = conCatalogo ? dati() : m_dir->path() + QStringLiteral("/vuota/");
    prepara(cartella);
    QVERIFY(!m_utenti->AccountAttivi());
    QCOMPARE(m_utenti->IdentificativoUtente(), 0);
    QCOMPARE(m_utenti->NomeUtente(), QString());
    // Without accounts the rights text is full, in the object and in the menu. With accounts and
    // nobody logged in it is empty, as accesso checks.
    QCOMPARE(m_utenti->DirittiUtente(), TuttiIDiritti());
    QCOMPARE(tqGestioneAccessoMenu::DirittiUtente(), TuttiIDiritti());
    QVERIFY(tqGestioneAccessoMenu::OpzioneAbilitata(11110014));
    QVERIFY(tqGestioneAccessoMenu::OpzioneAbilitata(254));

    // No dialog, no message: work goes on.
    QVERIFY(loginUtente());
    QVERIFY(!m_utenti->ChiudiAccesso());
    // With no accounts a logout leaves the rights full; emptying them would lock the menu with no
    // login to open it again.
    m_utenti->Disconnetti();
    QCOMPARE(m_utenti->DirittiUtente(), TuttiIDiritti());
    m_utenti->CambiaPassword();
    QCOMPARE(m_messaggi->testi(),
             QStringList{QStringLiteral("Opzione non disponibile!\r\nLa Gestione Account Utenti non è attiva.")});

    m_utenti->RegistraEvento(QStringLiteral("Apertura azienda AZI"), 0);
    if (conCatalogo) {
        QCOMPARE(eventi(), QStringList{QStringLiteral("0||Apertura azienda AZI|0")});
    } else {
        QVERIFY(!QFileInfo::exists(cartella + QStringLiteral("CatalogoDitte.db")));
    }
}

// ---- Login -------------------------------------------------------------------

void TestUtenti::accesso_data()
{
    QTest::addColumn<QStringList>("tentativi"); // "nome:password", or "annulla"
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("esito");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("nomiProposti"); // the name in the dialog as it appears
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QStringList>("attesi");

    const QString errati = QStringLiteral("Nome utente o password non validi.\r\n\r\n");
    // The name is accepted in lower case with a space after it, and the event still has the
    // spelling of the account.
    QTest::newRow("accettato") << QStringList{"lucia :due"} << 2 << true << 2 << QStringList{""} << QStringList{}
                               << QStringList{"2|Lucia|Accesso|0"};
    // "Due" for "due" fails: the password is compared with its case. A refused try is logged under
    // id 0 with no user and code 1, and the next dialog proposes the name typed before.
    QTest::newRow("sbagliato poi giusto")
        << QStringList{"Lucia:Due", "Lucia:due"} << 2 << true << 2 << QStringList{"", "Lucia"}
        << QStringList{errati + "Tentativi rimasti: 2."}
        << QStringList{"0||Accesso non riuscito (utente: Lucia)|1", "2|Lucia|Accesso|0"};
    // Unknown name, wrong password, empty password: three events but two messages, because the
    // third failure ends the sequence without one.
    QTest::newRow("tre tentativi falliti")
        << QStringList{"Pietro:due", "Lucia:uno", "Lucia:"} << 2 << false << 0 << QStringList{"", "Pietro", "Lucia"}
        << QStringList{errati + "Tentativi rimasti: 2.", errati + "Ultimo tentativo."}
        << QStringList{"0||Accesso non riuscito (utente sconosciuto)|1", "0||Accesso non riuscito (utente: Lucia)|1",
                       "0||Accesso non riuscito (utente: Lucia)|1"};
    // Only an account's name reaches the shared catalogue, as the account spells it.
    QTest::newRow("password nel campo del nome")
        << QStringList{"tigre99:", "annulla"} << 2 << false << 0 << QStringList{"", "tigre99"}
        << QStringList{errati + "Tentativi rimasti: 2."}
        << QStringList{"0||Accesso non riuscito (utente sconosciuto)|1"};
    // The proposed name loses its spaces but keeps the typed capitals, while the log takes the
    // account's spelling.
    QTest::newRow("nome dell'account in maiuscolo")
        << QStringList{" LUCIA :sbagliata", "annulla"} << 2 << false << 0 << QStringList{"", "LUCIA"}
        << QStringList{errati + "Tentativi rimasti: 2."} << QStringList{"0||Accesso non riuscito (utente: Lucia)|1"};
    QTest::newRow("annullato") << QStringList{"annulla"} << 2 << false << 0 << QStringList{""} << QStringList{}
                               << QStringList{};
    // The message is the one for a wrong password, so it does not tell that the account exists but
    // is disabled.
    QTest::newRow("account disattivato poi annullato")
        << QStringList{"Anna:tre", "annulla"} << 2 << false << 0 << QStringList{"", "Anna"}
        << QStringList{errati + "Tentativi rimasti: 2."} << QStringList{"0||Accesso non riuscito (utente: Anna)|1"};
    // With modo 1 the right password of a user who is no administrator is refused, with its own
    // message, and uses up a try.
    QTest::newRow("solo amministratori")
        << QStringList{"Lucia:due", "Mario:uno"} << 1 << true << 1 << QStringList{"", "Lucia"}
        << QStringList{QStringLiteral("Accesso riservato agli amministratori.\r\n\r\nTentativi rimasti: 2.")}
        << QStringList{"0||Accesso non riuscito (utente: Lucia)|1", "1|Mario|Accesso|0"};
}

void TestUtenti::accesso()
{
    QFETCH(QStringList, tentativi);
    QFETCH(int, modo);
    QFETCH(bool, esito);
    QFETCH(int, id);
    QFETCH(QStringList, nomiProposti);
    QFETCH(QStringList, messaggi);
    QFETCH(QStringList, attesi);
    treAccount();
    prepara(dati());
    QVERIFY(m_utenti->AccountAttivi());
    QCOMPARE(m_utenti->DirittiUtente(), QByteArray());

    QStringList proposti;
    QStringList titoli;
    for (const QString &t : std::as_const(tentativi)) {
        // The gestures for every try are queued now, since loginUtente returns only when the
        // sequence is over. t is copied because the action runs after the loop; the two lists are
        // taken by reference and are still alive then.
        m_pilota->poi(QStringLiteral("frmLogin"), [t, &proposti, &titoli](QWidget *w) {
            proposti << controllo<QLineEdit>(w, "txtUtente")->text();
            titoli << w->windowTitle();
            if (!controllo<QLineEdit>(w, "txtPassword")->text().isEmpty())
                qFatal("password proposta");
            if (t == QLatin1String("annulla")) {
                premi(w, "cmdAnnulla");
                return;
            }
            // The name is what stands before the first colon and the password what follows, so
            // "Lucia:" gives an empty password.
            scrivi(w, "txtUtente", t.section(QLatin1Char(':'), 0, 0));
            scrivi(w, "txtPassword", t.section(QLatin1Char(':'), 1));
            premi(w, "cmdOK");
        });
    }
    QCOMPARE(loginUtente(modo), esito);
    QCOMPARE(proposti, nomiProposti);
    QCOMPARE(titoli.constFirst(), modo == 1 ? QStringLiteral("Accesso amministratore") : QStringLiteral("Accesso"));
    QCOMPARE(m_messaggi->testi(), messaggi);
    QCOMPARE(eventi(), attesi);
    QCOMPARE(m_utenti->IdentificativoUtente(), id);
    QCOMPARE(m_utenti->UtenteCollegato(), esito);
    // True just when the last gesture was a cancel: three failed tries also end the sequence but
    // do not count as one.
    QCOMPARE(m_utenti->ChiudiAccesso(), tentativi.constLast() == QLatin1String("annulla"));
    // A failed login must leave the menu locked too, not only the object.
    if (!esito)
        QCOMPARE(tqGestioneAccessoMenu::DirittiUtente(), QByteArray());
}

// The login opens in the middle of the screen wherever its owner stands: at
// start-up the main window is still being placed, later it may be anywhere.
void TestUtenti::accessoCentrato_data()
{
    QTest::addColumn<QRect>("proprietario"); // the owner's place; empty: no owner
    QTest::newRow("proprietario in un angolo") << QRect(0, 0, 320, 200);
    QTest::newRow("proprietario in basso a destra") << QRect(400, 300, 320, 200);
    QTest::newRow("senza proprietario") << QRect();
}

void TestUtenti::accessoCentrato()
{
    QFETCH(QRect, proprietario);
    treAccount();
    prepara(dati());
    QWidget finestra;
    if (!proprietario.isEmpty()) {
        finestra.setGeometry(proprietario);
        finestra.show();
    }
    // Filled from inside the action, while the dialog is on the screen.
    QRect vista;
    QRect schermo;
    m_pilota->poi(QStringLiteral("frmLogin"), [&vista, &schermo](QWidget *w) {
        vista = w->frameGeometry();
        schermo = w->screen()->availableGeometry();
        premi(w, "cmdAnnulla");
    });
    QVERIFY(!m_utenti->MostraAccesso(proprietario.isEmpty() ? nullptr : &finestra));
    QVERIFY(schermo.contains(vista));
    // Within the thickness of a window frame, which the dialog cannot know before it shows.
    const QPoint scarto = vista.center() - schermo.center();
    QVERIFY2(qAbs(scarto.x()) <= 8 && qAbs(scarto.y()) <= 8, qPrintable(QStringLiteral("%1,%2 invece di %3,%4")
                                                                            .arg(vista.center().x())
                                                                            .arg(vista.center().y())
                                                                            .arg(schermo.center().x())
                                                                            .arg(schermo.center().y())));
}

void TestUtenti::dirittiDellaSessione()
{
    treAccount();
    prepara(dati());
    m_pilota->poi(QStringLiteral("frmLogin"), [](QWidget *w) {
        scrivi(w, "txtUtente", QStringLiteral("Lucia"));
        scrivi(w, "txtPassword", QStringLiteral("due"));
        QTest::keyClick(controllo<QLineEdit>(w, "txtPassword"), Qt::Key_Return);
    });
    QVERIFY(loginUtente());
    QCOMPARE(m_utenti->NomeUtente(), QStringLiteral("Lucia"));
    QCOMPARE(m_utenti->DirittiUtente().size(), 255);
    // quint8 keeps a byte above 127 from turning negative where char is signed. Index 7 is place
    // 8, Rubrica.
    QCOMPARE(int(quint8(m_utenti->DirittiUtente().at(7))), BitAbilitato | BitAggiungi);
    QVERIFY(tqGestioneAccessoMenu::OpzioneAbilitata(11110008));
    QVERIFY(!tqGestioneAccessoMenu::OpzioneAbilitata(11110014));
    QVERIFY(!tqGestioneAccessoMenu::OpzioneAbilitata(10100002));

    // The company opening records its event through the registered service.
    ServiziAzienda::RegistroUtenti *precedente = ServiziAzienda::RegistraRegistroUtenti(m_utenti.get());
    // Goes through the service and not through m_utenti, so the event in the catalogue shows that
    // the two are connected.
    ServiziAzienda::Utenti().RegistraEvento(QStringLiteral("Apertura azienda AZI"), 0);
    // The former service is put back before cleanup destroys m_utenti, so that no pointer to it
    // stays registered.
    ServiziAzienda::RegistraRegistroUtenti(precedente);
    m_utenti->Disconnetti();
    // The second logout finds nobody logged in and adds no event: the list below has one
    // Disconnessione.
    m_utenti->Disconnetti();
    QVERIFY(!m_utenti->UtenteCollegato());
    QCOMPARE(m_utenti->IdentificativoUtente(), 0);
    QCOMPARE(m_utenti->NomeUtente(), QString());
    QCOMPARE(m_utenti->DirittiUtente(), QByteArray());
    QVERIFY(!tqGestioneAccessoMenu::OpzioneAbilitata(11110008));
    QCOMPARE(eventi(),
             (QStringList{"2|Lucia|Accesso|0", "2|Lucia|Apertura azienda AZI|0", "2|Lucia|Disconnessione|0"}));

    // An administrator has every right, whatever is stored for the account.
    m_pilota->poi(QStringLiteral("frmLogin"), [](QWidget *w) {
        QCOMPARE(controllo<QLineEdit>(w, "txtUtente")->text(), QStringLiteral("Lucia"));
        scrivi(w, "txtUtente", QStringLiteral("MARIO"));
        scrivi(w, "txtPassword", QStringLiteral("uno"));
        premi(w, "cmdOK");
    });
    QVERIFY(loginUtente());
    QVERIFY(m_utenti->UtenteAmministratore());
    QCOMPARE(m_utenti->NomeUtente(), QStringLiteral("Mario"));
    QCOMPARE(m_utenti->DirittiUtente(), TuttiIDiritti());
    QVERIFY(tqGestioneAccessoMenu::OpzioneAbilitata(10100002));
}

void TestUtenti::prepararePoiRestareCollegati()
{
    treAccount();
    prepara(dati());
    m_pilota->poi(QStringLiteral("frmLogin"), [](QWidget *w) {
        scrivi(w, "txtUtente", QStringLiteral("Lucia"));
        scrivi(w, "txtPassword", QStringLiteral("due"));
        premi(w, "cmdOK");
    });
    QVERIFY(loginUtente());

    // Prepared again after the login: still logged in, rights read again.
    ArchivioUtenti a(catalogo());
    // Changes the account in the catalogue behind the open session, switching on place 14, Fattura
    // immediata.
    AccountUtente lucia = *a.Account(2);
    ImpostaBit(lucia.diritti, 14, BitAbilitato, true);
    a.ModificaAccount(lucia);
    // The name differs from the one in prepara just in the case of its ending, so this counts as
    // the same archive and the session goes on; a different folder, as further down, ends it.
    m_utenti->ImpostaNomeArchivio(QStringLiteral("CatalogoDitte.mdb"));
    m_utenti->PreparaAccount();
    QCOMPARE(m_utenti->IdentificativoUtente(), 2);
    QVERIFY(tqGestioneAccessoMenu::OpzioneAbilitata(11110014));

    // Another data folder: its accounts decide (none there: free work) ...
    const QString altra = m_dir->path() + QStringLiteral("/altra/");
    QVERIFY(QDir().mkpath(altra));
    prepara(altra);
    QVERIFY(!m_utenti->AccountAttivi());
    QCOMPARE(m_utenti->IdentificativoUtente(), 0);
    QCOMPARE(m_utenti->DirittiUtente(), TuttiIDiritti());
    // ... and back again nobody is logged in.
    prepara(dati());
    QVERIFY(m_utenti->AccountAttivi());
    QVERIFY(!m_utenti->UtenteCollegato());
    QCOMPARE(m_utenti->DirittiUtente(), QByteArray());
}

// ---- Account manager -----------------------------------------------------------

void TestUtenti::gestoreSoloAmministratori()
{
    treAccount();
    prepara(dati());
    m_pilota->poi(QStringLiteral("frmLogin"), [](QWidget *w) {
        scrivi(w, "txtUtente", QStringLiteral("Lucia"));
        scrivi(w, "txtPassword", QStringLiteral("due"));
        premi(w, "cmdOK");
    });
    QVERIFY(loginUtente());
    // modo 1 asks for an administrator, yet Lucia's session stays as it is: the manager refuses
    // her with a message and opens no window, which m_pilota would have recorded.
    m_utenti->ImpostaModoLogin(1);
    QVERIFY(!m_utenti->GestioneAccount());
    QCOMPARE(m_messaggi->testi(),
             QStringList{QStringLiteral("Utente non abilitato alla gestione degli account utenti. Contattare "
                                        "l'amministratore !")});
    QCOMPARE(m_messaggi->ultima().titolo, QStringLiteral("Account utenti"));

    // An administrator reaches it; the list shows every account with its flags.
    m_utenti->Disconnetti();
    m_pilota->poi(QStringLiteral("frmLogin"), [](QWidget *w) {
        scrivi(w, "txtUtente", QStringLiteral("Mario"));
        scrivi(w, "txtPassword", QStringLiteral("uno"));
        premi(w, "cmdOK");
    });
    QVERIFY(loginUtente());
    QStringList elenco;
    QString selezionato;
    m_pilota->poi(QStringLiteral("frmAccountUtenti"), [&](QWidget *w) {
        auto *l = controllo<QListWidget>(w, "lstUtenti");
        for (int i = 0; i < l->count(); ++i)
            elenco << l->item(i)->text();
        selezionato = controllo<QLineEdit>(w, "txtNome")->text();
        // An administrator's grid shows every right and cannot be changed.
        QAbstractItemModel *m = controllo<QTableView>(w, "grdDiritti")->model();
        const int r = rigaDiritti(m, QStringLiteral("Fattura immediata"));
        // Mario's account is stored without rights, so the ticks come from his being an
        // administrator.
        QCOMPARE(m->index(r, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!(m->flags(m->index(r, 5)) & Qt::ItemIsEnabled));
        premi(w, "cmdChiudi");
    });
    QVERIFY(!m_utenti->GestioneAccount());
    // Sorted by name, not by id, which would put Mario first. The account selected at the start is
    // the one logged in.
    QCOMPARE(elenco, (QStringList{"Anna (disattivato)", "Lucia", "Mario (amministratore)"}));
    QCOMPARE(selezionato, QStringLiteral("Mario"));
    QCOMPARE(m_messaggi->conteggio(), 1);
}

void TestUtenti::primoAccountDalGestore()
{
    // treAccount is left out: with no accounts the manager opens without a login.
    prepara(dati());
    QVERIFY(!m_utenti->AccountAttivi());
    QStringList righe;
    m_pilota->poi(QStringLiteral("frmAccountUtenti"), [&](QWidget *w) {
        QAbstractItemModel *m = controllo<QTableView>(w, "grdDiritti")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            righe << m->index(r, 0).data().toString();
        // The first account is the administrator: the flag is set and fixed.
        auto *amministratore = controllo<QCheckBox>(w, "chkAmministratore");
        QVERIFY(amministratore->isChecked());
        QVERIFY(!amministratore->isEnabled());
        scrivi(w, "txtNome", QStringLiteral("Mario"));
        premi(w, "cmdSalva"); // no password yet
        // The refused save leaves the window open with the name typed, so only the password is
        // added before the second try.
        scrivi(w, "txtPassword", QStringLiteral("uno"));
        scrivi(w, "txtConfermaPassword", QStringLiteral("uno"));
        premi(w, "cmdSalva");

        premi(w, "cmdNuovo");
        // Once Mario is saved there is an administrator, so the flag of a new account starts
        // unset.
        QVERIFY(!controllo<QCheckBox>(w, "chkAmministratore")->isChecked());
        scrivi(w, "txtNome", QStringLiteral("Lucia"));
        scrivi(w, "txtPassword", QStringLiteral("due"));
        scrivi(w, "txtConfermaPassword", QStringLiteral("due"));
        // Clears the rights first, so that Lucia ends with just the ticks set below: columns 1 and
        // 3 become BitAbilitato and BitModifica in place 8.
        premi(w, "cmdNessuno");
        spunta(w, QStringLiteral("Rubrica"), 1, true);
        spunta(w, QStringLiteral("Rubrica"), 3, true);
        premi(w, "cmdSalva");
        premi(w, "cmdChiudi");
    });
    QVERIFY(m_utenti->GestioneAccount()); // accounts came into use: a new login is due
    QCOMPARE(righe, (QStringList{"File", "Apri...", "Gestione", "Rubrica", "Fattura immediata"}));
    QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("La password non può essere vuota.")});
    QVERIFY(m_utenti->AccountAttivi());
    // Making the account does not log anyone in, so the rights become empty and the menu is locked
    // until a login.
    QVERIFY(!m_utenti->UtenteCollegato());
    QCOMPARE(m_utenti->DirittiUtente(), QByteArray());

    ArchivioUtenti a(catalogo());
    const AccountUtente mario = *a.Account(1);
    QVERIFY(mario.amministratore);
    const AccountUtente lucia = *a.Account(2);
    QVERIFY(!lucia.amministratore);
    QVERIFY(lucia.attivo);
    QCOMPARE(int(Byte(lucia.diritti, 8)), BitAbilitato | BitModifica);
    QCOMPARE(int(Byte(lucia.diritti, 14)), 0);
    // cmdNessuno clears the options shown in the grid; place 100 has no row and keeps the full
    // byte.
    QCOMPARE(int(Byte(lucia.diritti, 100)), int(TuttiIBit)); // not in the menu: as a new account gets it

    m_pilota->poi(QStringLiteral("frmLogin"), [](QWidget *w) {
        scrivi(w, "txtUtente", QStringLiteral("Lucia"));
        scrivi(w, "txtPassword", QStringLiteral("due"));
        premi(w, "cmdOK");
    });
    QVERIFY(loginUtente());
    QVERIFY(tqGestioneAccessoMenu::OpzioneAbilitata(11110008));
    QVERIFY(!tqGestioneAccessoMenu::OpzioneAbilitata(11110014));
}

// The rights grid shows every option's whole name, and the whole headings of
// its check columns, with the longest captions of the program's menu.
void TestUtenti::grigliaDirittiNomiInteri()
{
    // Six items but five rows are expected below: the codes 12100033 and 12200033 both end in 033,
    // and a right belongs to the place, so the two cannot be set apart.
    const BarraMenuFunzione barra([] {
        return QList<VoceMenuUtenti>{
            {QStringLiteral("&Documenti"), 12000255, QStringLiteral("mnuDocumenti")},
            {QStringLiteral("Fatture di I&ntegrazione / AutoFatture - Prima o Unica Numerazione"), 12100031,
             QStringLiteral("Integrazione1")},
            {QStringLiteral("Fatture di Integra&zione / AutoFatture - Seconda Numerazione"), 12100032,
             QStringLiteral("Integrazione2")},
            // Two items of one position share a row.
            {QStringLiteral("TD28 - Acquisti da San Marino con IVA (fattura cartacea)"), 12100033,
             QStringLiteral("TD28")},
            {QStringLiteral("TD20 - AutoFatture per &Regolazione e Integrazione"), 12200033, QStringLiteral("TD20")},
            {QStringLiteral("&Rubrica"), 11110008, QStringLiteral("Rubrica")},
        };
    });
    prepara(dati());
    // Replaces the bar set by prepara; this must happen before GestioneAccount, whose window takes
    // its rows from the bar.
    m_utenti->ImpostaBarraMenu(&barra);
    QStringList tagliati;
    int righe = 0;
    m_pilota->poi(QStringLiteral("frmAccountUtenti"), [&](QWidget *w) {
        auto *griglia = controllo<QTableView>(w, "grdDiritti");
        QAbstractItemModel *m = griglia->model();
        righe = m->rowCount();
        // What a cell or a heading needs: its text and the view's margins.
        const int margini = 2 * (griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, griglia) + 1);
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            const QString testo = i.data().toString();
            QFont carattere = griglia->font();
            // A row may have a font of its own, and a bolder one is wider, so the text is measured
            // with the font it is drawn in.
            if (i.data(Qt::FontRole).isValid())
                carattere = i.data(Qt::FontRole).value<QFont>();
            if (QFontMetrics(carattere).horizontalAdvance(testo) + margini > griglia->visualRect(i).width())
                tagliati << testo;
            if (i.data(Qt::ToolTipRole).toString() != testo)
                tagliati << QStringLiteral("suggerimento di ") + testo;
        }
        QHeaderView *intestazione = griglia->horizontalHeader();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString testo = m->headerData(c, Qt::Horizontal).toString();
            if (intestazione->fontMetrics().horizontalAdvance(testo) + margini > intestazione->sectionSize(c))
                tagliati << testo;
        }
        premi(w, "cmdChiudi");
    });
    QVERIFY(!m_utenti->GestioneAccount());
    QCOMPARE(righe, 5);
    QVERIFY2(tagliati.isEmpty(), qPrintable(tagliati.join(QStringLiteral(" | "))));
}

void TestUtenti::gestoreSulProprioAccount()
{
    treAccount();
    prepara(dati());
    m_pilota->poi(QStringLiteral("frmLogin"), [](QWidget *w) {
        scrivi(w, "txtUtente", QStringLiteral("Mario"));
        scrivi(w, "txtPassword", QStringLiteral("uno"));
        premi(w, "cmdOK");
    });
    QVERIFY(loginUtente());

    // Renaming oneself and making Lucia an administrator: the session takes the
    // new name when the manager closes.
    m_pilota->poi(QStringLiteral("frmAccountUtenti"), [](QWidget *w) {
        scrivi(w, "txtNome", QStringLiteral("Mario Rossi"));
        premi(w, "cmdSalva");
        scegliUtente(w, QStringLiteral("Lucia"));
        // Without a second administrator the deletion further down would be refused, as
        // gestoreUltimoAmministratore shows.
        premi(w, "chkAmministratore");
        premi(w, "cmdSalva");
        premi(w, "cmdChiudi");
    });
    QVERIFY(!m_utenti->GestioneAccount());
    QCOMPARE(m_utenti->NomeUtente(), QStringLiteral("Mario Rossi"));
    QVERIFY(m_utenti->UtenteCollegato());

    // Removing oneself ends the session.
    m_pilota->poi(QStringLiteral("frmAccountUtenti"), [](QWidget *w) {
        scegliUtente(w, QStringLiteral("Mario Rossi"));
        premi(w, "cmdElimina");
        premi(w, "cmdChiudi");
    });
    // True, because the account in use is gone and somebody has to log in again.
    QVERIFY(m_utenti->GestioneAccount());
    QCOMPARE(m_messaggi->testi(),
             QStringList{QStringLiteral("Eliminare l'account Mario Rossi?\r\n\r\nÈ l'account in uso: la sessione di "
                                        "lavoro verrà chiusa.")});
    QVERIFY(!m_utenti->UtenteCollegato());
    QCOMPARE(m_utenti->DirittiUtente(), QByteArray());
    // The name in an event is that of the session at the time: the renaming is still logged under
    // Mario, since the session takes the new name when the manager closes, and the deletion under
    // Mario Rossi.
    QCOMPARE(eventi(),
             (QStringList{"1|Mario|Accesso|0", "1|Mario|Modificato account Mario Rossi|0",
                          "1|Mario|Modificato account Lucia|0", "1|Mario Rossi|Eliminato account Mario Rossi|0",
                          "1|Mario Rossi|Disconnessione|0"}));
}

void TestUtenti::gestoreUltimoAmministratore()
{
    treAccount();
    prepara(dati());
    m_pilota->poi(QStringLiteral("frmLogin"), [](QWidget *w) {
        scrivi(w, "txtUtente", QStringLiteral("Mario"));
        scrivi(w, "txtPassword", QStringLiteral("uno"));
        premi(w, "cmdOK");
    });
    QVERIFY(loginUtente());
    // One answer for each message, in the order of the list checked below: OK to the refused save,
    // No to leaving the changes, Yes to the deletion, OK to its refusal, Yes to leaving the
    // changes. An added message would shift the rest.
    m_messaggi->rispondi({tqSistema::vbOK, tqSistema::vbNo, tqSistema::vbYes, tqSistema::vbOK, tqSistema::vbYes});
    m_pilota->poi(QStringLiteral("frmAccountUtenti"), [](QWidget *w) {
        premi(w, "chkAmministratore");            // Mario, the only administrator
        premi(w, "cmdSalva");                     // refused
        scegliUtente(w, QStringLiteral("Lucia")); // unsaved changes: "No" stays on Mario
        QCOMPARE(controllo<QLineEdit>(w, "txtNome")->text(), QStringLiteral("Mario"));
        premi(w, "cmdElimina"); // confirmed, refused
        premi(w, "cmdChiudi");  // unsaved changes: "Sì" leaves them
    });
    QVERIFY(!m_utenti->GestioneAccount());
    const QString ultimo = QStringLiteral("Deve restare almeno un amministratore attivo: l'account Mario è l'unico.");
    const QString perse = QStringLiteral("Le modifiche all'account non salvate andranno perse.\r\n\r\nContinuare?");
    QCOMPARE(m_messaggi->testi(),
             (QStringList{ultimo, perse,
                          QStringLiteral("Eliminare l'account Mario?\r\n\r\nÈ l'account in uso: la "
                                         "sessione di lavoro verrà chiusa."),
                          QStringLiteral("Impossibile eliminare l'account Mario: deve restare almeno un "
                                         "amministratore attivo."),
                          perse}));
    // Read from the catalogue, where the flag cleared in the window must not have arrived.
    QVERIFY(ArchivioUtenti(catalogo()).Account(1)->amministratore);
    QVERIFY(m_utenti->UtenteAmministratore());
    QCOMPARE(eventi(), QStringList{"1|Mario|Accesso|0"});
}

// ---- Password change -------------------------------------------------------------

void TestUtenti::cambiaPassword()
{
    treAccount();
    prepara(dati());
    m_pilota->poi(QStringLiteral("frmLogin"), [](QWidget *w) {
        scrivi(w, "txtUtente", QStringLiteral("Lucia"));
        scrivi(w, "txtPassword", QStringLiteral("due"));
        premi(w, "cmdOK");
    });
    QVERIFY(loginUtente());
    // Builds an action for one try. The texts are copied into it because it runs after tentativo
    // has returned.
    auto tentativo = [](const QString &attuale, const QString &nuova, const QString &conferma) {
        return [=](QWidget *w) {
            scrivi(w, "txtPasswordAttuale", attuale);
            scrivi(w, "txtNuovaPassword", nuova);
            scrivi(w, "txtConfermaPassword", conferma);
            premi(w, "cmdOK");
        };
    };
    // The four tries belong to the single CambiaPassword call below: a refused one brings the user
    // back to the dialog. In turn: wrong case in the current password, a confirmation that differs
    // in case, an empty new password, and a valid change.
    m_pilota->poi(QStringLiteral("frmCambiaPassword"), tentativo("Due", "nuova", "nuova"));
    m_pilota->poi(QStringLiteral("frmCambiaPassword"), tentativo("due", "nuova", "Nuova"));
    m_pilota->poi(QStringLiteral("frmCambiaPassword"), tentativo("due", "", ""));
    m_pilota->poi(QStringLiteral("frmCambiaPassword"), tentativo("due", "nuova", "nuova"));
    m_utenti->CambiaPassword();
    QCOMPARE(m_messaggi->testi(),
             (QStringList{"La password attuale non è corretta.",
                          "La password di conferma non corrisponde alla nuova password.",
                          "La password non può essere vuota.", "La password è stata modificata."}));
    ArchivioUtenti a(catalogo());
    QVERIFY(!a.VerificaAccesso("Lucia", "due"));
    QVERIFY(a.VerificaAccesso("Lucia", "nuova"));
    // The three refused tries are not logged.
    QCOMPARE(eventi(), (QStringList{"2|Lucia|Accesso|0", "2|Lucia|Cambio password|0"}));

    // Annulla changes nothing.
    m_pilota->poi(QStringLiteral("frmCambiaPassword"), [](QWidget *w) {
        scrivi(w, "txtPasswordAttuale", QStringLiteral("nuova"));
        scrivi(w, "txtNuovaPassword", QStringLiteral("altra"));
        scrivi(w, "txtConfermaPassword", QStringLiteral("altra"));
        premi(w, "cmdAnnulla");
    });
    m_utenti->CambiaPassword();
    QVERIFY(a.VerificaAccesso("Lucia", "nuova"));
    QCOMPARE(m_messaggi->conteggio(), 4);
}

// ---- A catalogue that cannot be read -------------------------------------------

void TestUtenti::archivioIlleggibile()
{
    treAccount();
    {
        // The inner block closes the file, and so writes it out, before prepara reads it. 4096
        // letters x are no database.
        QFile f(catalogo());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    prepara(dati());
    // Never work without a login because the accounts cannot be read.
    QVERIFY(m_utenti->AccountAttivi());
    QVERIFY(m_messaggi->testi().constLast().startsWith(
        QStringLiteral("Impossibile leggere gli account utenti dall'archivio ") + catalogo()));
    QCOMPARE(m_utenti->DirittiUtente(), QByteArray());
    QVERIFY(!tqGestioneAccessoMenu::OpzioneAbilitata(11110008));
    // The three calls after this must add one message between them.
    const int messaggi = m_messaggi->conteggio();
    // AccountAttivi is true, so loginUtente cannot return early as it does without accounts; it
    // ends with false through VerificaCredenziali.
    QVERIFY(!loginUtente()); // no dialog: nobody can be recognised
    QVERIFY(m_utenti->ChiudiAccesso());
    QVERIFY(!m_utenti->GestioneAccount());
    QCOMPARE(m_messaggi->conteggio(), messaggi + 1);
}

PROVA_MAIN(TestUtenti)
} // namespace tst_utenti

#include "tst_utenti.moc"
