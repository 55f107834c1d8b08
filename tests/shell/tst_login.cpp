// The login and the user's own settings key: without accounts, a user who
// logs in (last access, recent companies of the user, panel USER, rights),
// the attempts that end in "Utente non riconosciuto.".

#include "AmbienteAvvio.h"
#include "support/MessaggiScriptati.h"

#include "common/tqGestioneAccessoMenu.h"
#include "database/mStruttureMDB.h"
#include "platform/PannelliStato.h"
#include "platform/UtentiArchivio.h"
#include "platform/UtentiDiritti.h"
#include "platform/cGestioneUtenti.h"
#include "shell/LoginUtenti.h"
#include "shell/ServiziShell.h"
#include "shell/frmMain.h"
#include "support/RaccoltaProve.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace tst_login {

namespace tg = tqGestioneTabelle;

namespace {

// Types the user and the password into the login dialog and confirms.
RispostaModali::Azione accedi(const QString &utente, const QString &password)
{
    // Captured by value because the action runs later, when the modal dialog opens, and the
    // arguments are gone by then.
    return [utente, password](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("txtUtente"))->setText(utente);
        w->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    };
}

} // namespace

// The signed-in user, the rights and the clock are global, so they are set or reset around each
// test; the environment and the main window are rebuilt each time.
class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chiaveUtente();
    void senzaAccount();
    void accessoUtente();
    void tentativiEsauriti();
    void disposizioneFinestra_data();
    void disposizioneFinestra();

private:
    // Must outlive the main window. It is declared first, so the window goes first also when the
    // members are destroyed by default.
    std::unique_ptr<AmbienteAvvio> m_ambiente;
    std::unique_ptr<frmMain> m_principale;
    QString m_dati;
    // Number given to the operator's account by the archive; it selects that user's settings key.
    int m_id = 0;
};

// The order counts: the folder is created and declared as the archives' path before the catalogue
// is built, and the main window comes last, when paths, clock and services are in place.
void TestLogin::init()
{
    m_ambiente = std::make_unique<AmbienteAvvio>();
    m_dati = m_ambiente->radice() + QStringLiteral("ARCHIVI.TQ/Velmorasti/");
    QDir().mkpath(m_dati);
    tg::Percorso(tg::PercorsoArchivi, m_dati);
    tg::Percorso(tg::PercorsoProgramma, m_ambiente->programma());
    mStruttureMDB::StrutturaCatalogoDitte();
    // A fixed clock makes the last-access text predictable: "05/03/2024 - 09:15:02".
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 15, 2)); });
    MainModulo::RipristinaServizi();
    m_principale = std::make_unique<frmMain>();
}

// Logs out while window and environment still exist, then drops the window before the environment
// it runs in. The rights are cleared separately because they live outside both.
void TestLogin::cleanup()
{
    cGestioneUtenti::Globale().Disconnetti();
    m_principale.reset();
    m_ambiente.reset();
    tqGestioneAccessoMenu::ImpostaDirittiUtente({});
}

void TestLogin::chiaveUtente()
{
    // The user number is padded to five digits, so 12 ends the key as 00012.
    QCOMPARE(MainModulo::ChiaveUtente(12), QStringLiteral("Software\\Zivedirovud Varneto\\Velmorasti\\00012"));
    // The spaces around the name are trimmed before the text is put together.
    QCOMPARE(MainModulo::TestoUltimoAccesso(QStringLiteral(" Operatore ")),
             QStringLiteral("Operatore - 05/03/2024 - 09:15:02"));
}

// With no accounts the login succeeds without a dialog or message, and user number 0 stands in for
// everybody.
void TestLogin::senzaAccount()
{
    // The main window already exists here, so the entry found in its list later must have been
    // read after its construction.
    Impostazioni::ScriviTesto(MainModulo::ChiaveUtente(0), QStringLiteral("Recente1"), QStringLiteral("0001 § Uno"));
    MessaggiScriptati messaggi;
    RispostaModali modali;
    MainModulo::PreparaAccountUtenti(true);
    QVERIFY(!cGestioneUtenti::Globale().AccountAttivi());
    QVERIFY(MainModulo::LoginUtente());
    QVERIFY(modali.viste.isEmpty());
    QCOMPARE(messaggi.conteggio(), 0);
    // The user name is empty, so the text begins with the separator.
    QCOMPARE(Impostazioni::LeggiTesto(MainModulo::ChiaveUtente(0), QStringLiteral("UltimoAccesso")),
             QStringLiteral(" - 05/03/2024 - 09:15:02"));
    QCOMPARE(m_principale->MRUList.DatiVoce(1), QStringLiteral("0001 § Uno"));
    MainModulo::AggiornaPannelloUtente(true);
    // Asking for the panel is not enough: with no user to name it stays hidden.
    QVERIFY(!PannelliStato::Visibile(PannelliStato::PannelloUtente));
    // Every option is open: an item under the rights is enabled.
    const int indice = m_principale->barMenu.IndiceDaChiave(QStringLiteral("Proprieta"));
    QVERIFY(m_principale->barMenu.AbilitataVoce(indice));
}

void TestLogin::accessoUtente()
{
    QVERIFY(UtentiArchivio::StrutturaAccountUtenti(m_dati));
    ArchivioUtenti archivio(m_dati + QStringLiteral("CatalogoDitte.db"));
    archivio.AggiungiAccount(QStringLiteral("Capo"), QByteArrayLiteral("capo"), true, true, QByteArray());
    // An operator without the right to "Proprietà" (position 6).
    QByteArray diritti = UtentiDiritti::TuttiIDiritti();
    // Positions count from 1 and the array from 0, so position 6 is element 5. Zero withdraws the
    // right, seen below as a disabled menu item.
    diritti[5] = char(0);
    m_id = archivio.AggiungiAccount(QStringLiteral("Operatore"), QByteArrayLiteral("segreta"), false, true, diritti);
    Impostazioni::ScriviTesto(MainModulo::ChiaveUtente(m_id), QStringLiteral("Recente1"), QStringLiteral("0002 § Due"));
    Impostazioni::ScriviTesto(MainModulo::ChiaveUtente(m_id), QStringLiteral("Recente2"), QStringLiteral("0003 § Tre"));

    MessaggiScriptati messaggi;
    RispostaModali modali;
    // The name is typed with spaces around it and must still match the account "Operatore".
    modali.quando(QStringLiteral("frmLogin"), accedi(QStringLiteral(" Operatore "), QStringLiteral("segreta")));
    MainModulo::PreparaAccountUtenti(true);
    QVERIFY(cGestioneUtenti::Globale().AccountAttivi());
    QVERIFY(MainModulo::LoginUtente());
    QCOMPARE(modali.viste, QStringList{QStringLiteral("frmLogin")});
    QCOMPARE(messaggi.conteggio(), 0);
    QCOMPARE(Impostazioni::LeggiTesto(MainModulo::ChiaveUtente(m_id), QStringLiteral("UltimoAccesso")),
             QStringLiteral("Operatore - 05/03/2024 - 09:15:02"));
    // Exactly the two entries stored under the operator's key, in the same order.
    QCOMPARE(m_principale->MRUList.Voci(), (QStringList{QStringLiteral("0002 § Due"), QStringLiteral("0003 § Tre")}));
    const int indice = m_principale->barMenu.IndiceDaChiave(QStringLiteral("Proprieta"));
    QVERIFY(!m_principale->barMenu.AbilitataVoce(indice));

    MainModulo::AggiornaPannelloUtente(true);
    QVERIFY(PannelliStato::Visibile(PannelliStato::PannelloUtente));
    QCOMPARE(PannelliStato::Testo(PannelliStato::PannelloUtente), QStringLiteral("UTENTE: Operatore "));
    MainModulo::AggiornaPannelloUtente(false);
    QVERIFY(!PannelliStato::Visibile(PannelliStato::PannelloUtente));

    // The list goes back under the user's own key.
    m_principale->MRUList.AggiungiRecente(QStringLiteral("0004 § Quattro"));
    MainModulo::SalvaElencoRecenti();
    // The newest entry goes to the front: Recente1 held company 0002 and now holds 0004.
    QCOMPARE(Impostazioni::LeggiTesto(MainModulo::ChiaveUtente(m_id), QStringLiteral("Recente1")),
             QStringLiteral("0004 § Quattro"));
}

void TestLogin::tentativiEsauriti()
{
    QVERIFY(UtentiArchivio::StrutturaAccountUtenti(m_dati));
    ArchivioUtenti(m_dati + QStringLiteral("CatalogoDitte.db"))
        .AggiungiAccount(QStringLiteral("Capo"), QByteArrayLiteral("capo"), true, true, QByteArray());
    MessaggiScriptati messaggi;
    RispostaModali modali;
    // Queues one wrong password for each attempt allowed; the number of dialogs seen is then
    // compared with the same limit.
    for (int i = 0; i < cGestioneUtenti::TentativiMassimi; ++i)
        modali.quando(QStringLiteral("frmLogin"), accedi(QStringLiteral("Capo"), QStringLiteral("sbagliata")));
    MainModulo::PreparaAccountUtenti(true);
    QVERIFY(!MainModulo::LoginUtente());
    QCOMPARE(modali.viste.size(), cGestioneUtenti::TentativiMassimi);
    // Only the last message is compared, which leaves room for others after the earlier attempts.
    QCOMPARE(messaggi.testi().constLast(),
             QStringLiteral("Utente non riconosciuto.\r\n\r\nL'applicazione verrà chiusa"));
    QCOMPARE(messaggi.ultima().stile, int(tqSistema::vbCritical));
    // A refused login must not record a last access.
    QVERIFY(Impostazioni::LeggiTesto(MainModulo::ChiaveUtente(1), QStringLiteral("UltimoAccesso")).isEmpty());
}

// The main window comes back where the user left it, at the next login.
void TestLogin::disposizioneFinestra_data()
{
    QTest::addColumn<QRect>("normale");
    QTest::addColumn<bool>("massimizzata");
    QTest::addColumn<bool>("fuoriSchermo"); // a place no screen shows any more
    QTest::newRow("normale") << QRect(30, 40, 640, 420) << false << false;
    QTest::newRow("massimizzata") << QRect(30, 40, 640, 420) << true << false;
    // The row relies on no screen of the test machine reaching as far as 5000, 4000.
    QTest::newRow("su uno schermo che non c'è più") << QRect(5000, 4000, 640, 420) << false << true;
}

// Plays two runs of the program in one test: the first window saves its place, a newly built one
// gets it back at login.
void TestLogin::disposizioneFinestra()
{
    QFETCH(QRect, normale);
    QFETCH(bool, massimizzata);
    QFETCH(bool, fuoriSchermo);
    MainModulo::PreparaAccountUtenti(true);
    QVERIFY(MainModulo::LoginUtente());
    m_principale->show();
    m_principale->setGeometry(normale);
    // The normal geometry is set before maximising, so the window keeps a size to return to, and
    // that is the width expected in the settings even when maximised.
    if (massimizzata)
        m_principale->showMaximized();
    QCoreApplication::processEvents();
    // The program ends (or the user leaves): the place goes under the user's key.
    MainModulo::SalvaElencoRecenti();
    const QString chiave = MainModulo::ChiaveUtente(0);
    QCOMPARE(Impostazioni::LeggiNumero(chiave, QStringLiteral("FinestraLarghezza")), qint64(normale.width()));
    // The state is stored as 2 for maximised and 0 for normal.
    QCOMPARE(Impostazioni::LeggiNumero(chiave, QStringLiteral("FinestraStato")), qint64(massimizzata ? 2 : 0));
    // Nothing may go under the program-wide key, or users would share one window place.
    QVERIFY(!Impostazioni::Esiste(Impostazioni::ChiaveProgramma, QStringLiteral("FinestraLarghezza")));

    // The next start: the window opens as built, then the login gives it back its place.
    m_principale = std::make_unique<frmMain>();
    m_principale->show();
    QCoreApplication::processEvents();
    // Shows that the state comes back through the login and not through the constructor or show().
    QVERIFY(!m_principale->isMaximized());
    QVERIFY(MainModulo::LoginUtente());
    QCoreApplication::processEvents();
    QCOMPARE(m_principale->isMaximized(), massimizzata);
    const QRect schermo = m_principale->screen()->availableGeometry();
    // A place no screen shows: at the screen's top left corner, frame and all.
    const QPoint cornice = m_principale->geometry().topLeft() - m_principale->frameGeometry().topLeft();
    // Geometry excludes the frame, so the expected corner is shifted by the frame's thickness:
    // with 4 pixels at the left and 24 on top, a screen starting at 0,0 gives 4,24. The size is
    // kept.
    const QRect attesa = fuoriSchermo ? QRect(schermo.topLeft() + cornice, normale.size()) : normale;
    // normalGeometry() also holds the unmaximised place while the window is maximised, so one
    // check serves all rows.
    QCOMPARE(m_principale->normalGeometry(), attesa);
    if (!massimizzata)
        QVERIFY(schermo.contains(m_principale->frameGeometry()));
}

PROVA_MAIN(TestLogin)
} // namespace tst_login

#include "tst_login.moc"
