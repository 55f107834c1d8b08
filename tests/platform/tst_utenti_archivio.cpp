// The pure parts of the user accounts on a real catalogue: password hashes,
// the rights text and its grid model, and the account rules of the storage
// (first administrator, unique names, the last administrator, ids within
// five digits, events written with their change or not at all).
#include "common/ConversioniBinarie.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "database/mStruttureMDB.h"
#include "platform/UtentiArchivio.h"
#include "platform/UtentiDiritti.h"
#include "platform/UtentiModelloDiritti.h"
#include "platform/UtentiPassword.h"

#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

namespace tst_utenti_archivio {

namespace tg = tqGestioneTabelle;
using namespace UtentiDiritti;

// Qt Test calls init() and cleanup() around each test function, and around each data row of a
// data-driven one. Every run therefore gets a new catalogue, and the literal ids 1, 2 and 3 in the
// storage tests are simply the order of creation inside that run.
class TestUtentiArchivio : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the fixture slots by these exact names and feeds a test from the slot with the
    // same name plus _data. Renaming one without its partner breaks the link without a compile
    // error.
    void initTestCase();
    void init();
    void cleanup();

    void hashArgon2id();
    void hashDaRicalcolare();
    void tuttiIDirittiAprononOgniOpzione();
    void normalizza_data();
    void normalizza();
    void righeDelMenu();
    void modelloDiritti();

    void tabelleNelCatalogo();
    void primoAccountAmministratore();
    void passwordMaiInChiaro();
    void accesso_data();
    void accesso();
    void rifiuti_data();
    void rifiuti();
    void ultimoAmministratore();
    void modificaConPassword();
    void identificativoACinqueCifre();
    void ricalcoloAlloAccesso();

private:
    // The trailing slash matters, because catalogo() appends the file name directly. Both paths
    // need m_dir, so they can be used only between init() and cleanup().
    QString dati() const { return m_dir->path() + QStringLiteral("/ARCHIVI.TQ/Velmorasti/"); }
    QString catalogo() const { return dati() + QStringLiteral("CatalogoDitte.db"); }
    // Flattens the event log to "author id|author name|text" so that a test can compare the whole
    // history at once.
    QStringList eventi();

    // Held by pointer so that init() can rebuild them for each run and cleanup() can release them
    // in a chosen order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    std::unique_ptr<ArchivioUtenti> m_archivio;
};

void TestUtentiArchivio::initTestCase()
{
    // The hash cost is shared by the whole process and set once here. Tests that raise it must put
    // it back, since hashDaRicalcolare expects a fresh hash to match these limits.
    UtentiPassword::ImpostaLimiti(UtentiPassword::LimitiMinimi());
}

void TestUtentiArchivio::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/tmp")));
    qputenv("TMPDIR", (m_dir->path() + QStringLiteral("/tmp")).toLocal8Bit());
    // StrutturaCatalogoDitte() takes no path, so the archive folder has to be registered before it
    // runs. The existence check below then confirms that the catalogue was created under dati().
    tg::Percorso(tg::PercorsoArchivi, dati());
    m_messaggi = std::make_unique<MessaggiScriptati>();
    // A fixed clock lets primoAccountAmministratore compare the time of an event exactly.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 15, 2)); });
    mStruttureMDB::StrutturaCatalogoDitte();
    QVERIFY(QFileInfo::exists(catalogo()));
    // The account tables go into the catalogue built just above, so this call follows it and comes
    // before the archive object is created on that file.
    QVERIFY(UtentiArchivio::StrutturaAccountUtenti(dati()));
    m_archivio = std::make_unique<ArchivioUtenti>(catalogo());
    // Author 0 with an empty name is the starting state of every test. It is why events read
    // "0||..." until a test sets another author.
    m_archivio->ImpostaAutore(0, QString());
}

void TestUtentiArchivio::cleanup()
{
    // The archive goes before the temporary folder that holds its catalogue. The message count has
    // to be read while m_messaggi still exists, and it must be zero after every test.
    m_archivio.reset();
    Orologio::Imposta({});
    QCOMPARE(m_messaggi->conteggio(), 0);
    m_messaggi.reset();
    m_dir.reset();
}

// Keeps the order given by Eventi(), which the tests expect to be oldest first. The two texts go
// through a single arg() call, so a percent sequence inside a user name is not taken for a
// placeholder.
QStringList TestUtentiArchivio::eventi()
{
    QStringList e;
    for (const EventoUtenti &ev : m_archivio->Eventi())
        e << QStringLiteral("%1|%2|%3").arg(ev.idUtente).arg(ev.nomeUtente, ev.evento);
    return e;
}

// ---- Hashes ------------------------------------------------------------------

void TestUtentiArchivio::hashArgon2id()
{
    // The accented letter makes the password longer in bytes than in characters, so hashing is
    // also tried on non-ASCII UTF-8 input.
    const QByteArray password = QByteArrayLiteral("Pàssw0rd segreta");
    const QString h1 = UtentiPassword::CalcolaHash(password);
    const QString h2 = UtentiPassword::CalcolaHash(password);
    QVERIFY(h1.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(!h1.contains(QString::fromUtf8(password)));
    QVERIFY(h1 != h2); // a fresh salt each time
    QVERIFY(UtentiPassword::VerificaHash(h1, password));
    QVERIFY(UtentiPassword::VerificaHash(h2, password));
    // Differs from the password only in the case of the last letter. The checks that follow pass
    // an empty password, an empty hash, the plain password in place of a hash and a hash cut by
    // four characters: each must give false, not an exception.
    QVERIFY(!UtentiPassword::VerificaHash(h1, QByteArrayLiteral("Pàssw0rd segretA")));
    QVERIFY(!UtentiPassword::VerificaHash(h1, QByteArray()));
    QVERIFY(!UtentiPassword::VerificaHash(QString(), password));
    QVERIFY(!UtentiPassword::VerificaHash(QStringLiteral("Pàssw0rd segreta"), password));
    QVERIFY(!UtentiPassword::VerificaHash(h1.left(h1.size() - 4), password));

    QByteArray copia = password;
    // Cancella() works on the caller's own array and leaves it empty, so it must be the last use
    // of that variable.
    UtentiPassword::Cancella(copia);
    QVERIFY(copia.isEmpty());
}

void TestUtentiArchivio::hashDaRicalcolare()
{
    const QString minimo = UtentiPassword::CalcolaHash("x");
    QVERIFY(!UtentiPassword::DaRicalcolare(minimo));
    // ImpostaLimiti() returns the limits it replaces, which are kept for restoring. Only the
    // operation count goes up, by one, with the memory unchanged: a difference in one parameter is
    // enough to make the older hash due for recalculation.
    const auto precedenti = UtentiPassword::ImpostaLimiti(
        {UtentiPassword::LimitiMinimi().operazioni + 1, UtentiPassword::LimitiMinimi().memoria});
    QVERIFY(UtentiPassword::DaRicalcolare(minimo));
    // The cost is in the hash: the old one still verifies.
    QVERIFY(UtentiPassword::VerificaHash(minimo, "x"));
    UtentiPassword::ImpostaLimiti(precedenti);
    // Limits of zero must be refused with an Errore.
    QVERIFY_THROWS_EXCEPTION(Errore, UtentiPassword::ImpostaLimiti({0, 0}));
}

// ---- Rights text ---------------------------------------------------------------

void TestUtentiArchivio::tuttiIDirittiAprononOgniOpzione()
{
    // The rights text has one byte per menu position, with position p at index p - 1. That is why
    // the loop runs from 1 to 255 and reads tutti.at(p - 1).
    const QByteArray tutti = TuttiIDiritti();
    QCOMPARE(tutti.size(), 255);
    tqGestioneAccessoMenu::ImpostaDirittiUtente(tutti);
    for (int p = 1; p <= 255; ++p) {
        // The last three digits of an option number carry the position, so 11110000 + 14 asks
        // about position 14.
        QVERIFY2(tqGestioneAccessoMenu::OpzioneAbilitata(11110000 + p), qPrintable(QString::number(p)));
        // The dispatcher turns the byte into DirittiComando: every right is granted.
        tqGestioneAccessoMenu::ImpostaDirittiComando(MainModulo::ByteInBinario(quint8(tutti.at(p - 1))));
        for (int n = 0; n <= 4; ++n)
            QVERIFY(tqGestioneAccessoMenu::DirittoUtente(n));
    }
    // Five rights are checked above but four are named here: the description has no word for the
    // option merely being enabled.
    QCOMPARE(tqGestioneAccessoMenu::DescrizioneDiritti(), QStringLiteral("Aggiungi, Modifica, Elimina, Avanzato"));
    // These rights are static state outside the fixture, so they are emptied here and later tests
    // do not inherit full access.
    tqGestioneAccessoMenu::ImpostaDirittiUtente({});
    tqGestioneAccessoMenu::ImpostaDirittiComando({});
}

void TestUtentiArchivio::normalizza_data()
{
    QTest::addColumn<QByteArray>("memorizzato");
    QTest::addColumn<int>("posizione");
    QTest::addColumn<int>("atteso");
    QTest::newRow("vuoto") << QByteArray() << 1 << 0;
    // Three bytes cover positions 1 to 3. Position 4 comes from the padding and must read as no
    // rights.
    QTest::newRow("corto, posizione mancante") << QByteArray(3, char(248)) << 4 << 0;
    // 0xFF is 255, and clearing the three low bits leaves 255 - 7 = 248, which is 128 + 64 + 32 +
    // 16 + 8. Only the five high bits survive normalisation.
    QTest::newRow("bit bassi tolti") << QByteArray(1, char(0xFF)) << 1 << 248;
    // Of 300 bytes the first 255 are kept, so the last valid position still holds its 128.
    QTest::newRow("oltre 255 tolto") << QByteArray(300, char(128)) << 255 << 128;
}

void TestUtentiArchivio::normalizza()
{
    QFETCH(QByteArray, memorizzato);
    QFETCH(int, posizione);
    QFETCH(int, atteso);
    const QByteArray d = Normalizza(memorizzato);
    QCOMPARE(d.size(), 255);
    QCOMPARE(int(Byte(d, posizione)), atteso);
}

void TestUtentiArchivio::righeDelMenu()
{
    // Option numbers ending in 255 belong to menu headings, and 0 marks items without a right of
    // their own. 11110008 and 2008 both end in 008, so they point to the same position.
    const QList<VoceMenuUtenti> voci = {
        {QStringLiteral("&File"), 10000255, QStringLiteral("mnuFile")},
        {QStringLiteral("&Apri..."), 10100002, QStringLiteral("Apri")},
        {QStringLiteral("Chiudi"), 0, QStringLiteral("Chiudi")},
        {QStringLiteral("&Gestione"), 11000255, QStringLiteral("mnuGestione")},
        {QStringLiteral("&Rubrica"), 11110008, QStringLiteral("Rubrica")},
        {QStringLiteral("Clienti && fornitori"), 2008, QStringLiteral("Rubrica2")},
        {QStringLiteral("&Aiuto"), 19000255, QStringLiteral("mnuAiuto")},
        {QStringLiteral("Guida"), 0, QStringLiteral("Guida")},
    };
    const QList<RigaDiritti> righe = RigheDiritti(voci);
    // Eight items give four rows: the two items numbered 0 are left out, the Aiuto heading goes
    // because nothing remains under it, and the two items on position 8 are merged.
    QCOMPARE(righe.size(), 4);
    QCOMPARE(righe.at(0).titolo, QStringLiteral("File"));
    QVERIFY(righe.at(0).intestazione);
    QCOMPARE(righe.at(1).posizione, 2);
    QCOMPARE(righe.at(1).titolo, QStringLiteral("Apri..."));
    QCOMPARE(righe.at(2).titolo, QStringLiteral("Gestione"));
    // Two items on one position share one row; the empty menu "Aiuto" has none.
    QCOMPARE(righe.at(3).posizione, 8);
    // A single & is a keyboard mnemonic and disappears from the title, while && stands for a real
    // ampersand and becomes one &.
    QCOMPARE(righe.at(3).titolo, QStringLiteral("Rubrica / Clienti & fornitori"));
    QCOMPARE(PosizioneOpzione(11110014), 14);
    // A negative number yields 0, which is not a valid position since positions start at 1.
    QCOMPARE(PosizioneOpzione(-5), 0);
}

void TestUtentiArchivio::modelloDiritti()
{
    ModelloDiritti m;
    m.ImpostaRighe({{0, QStringLiteral("Gestione"), true},
                    {8, QStringLiteral("Rubrica"), false},
                    {14, QStringLiteral("Fattura"), false}});
    QByteArray d = Normalizza({});
    // Index 13 is position 14, the third row of the grid. The spy is created after the rights are
    // loaded, so it counts only the edits made below.
    d[13] = char(BitAbilitato | BitModifica);
    m.ImpostaDiritti(d);
    QSignalSpy modifiche(&m, &ModelloDiritti::dirittiModificati);

    QCOMPARE(m.data(m.index(2, ModelloDiritti::ColonnaAbilitata), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m.data(m.index(2, ModelloDiritti::ColonnaAggiungi), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(m.data(m.index(2, ModelloDiritti::ColonnaModifica), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // A heading row has no byte behind it, so it offers no check state and refuses edits.
    QVERIFY(!m.data(m.index(0, ModelloDiritti::ColonnaAbilitata), Qt::CheckStateRole).isValid());
    QVERIFY(!m.setData(m.index(0, ModelloDiritti::ColonnaAbilitata), Qt::Checked, Qt::CheckStateRole));

    QVERIFY(m.setData(m.index(1, ModelloDiritti::ColonnaAbilitata), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(m.setData(m.index(1, ModelloDiritti::ColonnaElimina), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(m.setData(m.index(2, ModelloDiritti::ColonnaModifica), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(int(Byte(m.Diritti(), 8)), BitAbilitato | BitElimina);
    QCOMPARE(int(Byte(m.Diritti(), 14)), int(BitAbilitato));
    // Three accepted edits give three signals. The attempt on the heading was refused and must not
    // have sent one.
    QCOMPARE(modifiche.count(), 3);

    // Read-only mode has to act in two places: setData() refuses the change, and flags() drops the
    // enabled bit so that the view shows it.
    m.ImpostaSolaLettura(true);
    QVERIFY(!m.setData(m.index(1, ModelloDiritti::ColonnaAvanzato), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!(m.flags(m.index(1, ModelloDiritti::ColonnaAvanzato)) & Qt::ItemIsEnabled));
    m.ImpostaSolaLettura(false);
    m.ImpostaTutti(false);
    QCOMPARE(m.Diritti(), Normalizza({}));
    m.ImpostaTutti(true);
    QCOMPARE(int(Byte(m.Diritti(), 8)), int(TuttiIBit));
    QCOMPARE(int(Byte(m.Diritti(), 9)), 0); // a position the grid does not show keeps its byte
}

// ---- Storage -------------------------------------------------------------------

void TestUtentiArchivio::tabelleNelCatalogo()
{
    SQLite::Database db(catalogo().toStdString());
    for (const char *t : {"ElencoAziende", "Utenti", "UtentiEventi"}) {
        // The statement lives for one pass of the loop. Its read is therefore finished before the
        // account is written below, where an open one could hold a lock on the catalogue.
        SQLite::Statement q(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
        q.bind(1, t);
        q.executeStep();
        QVERIFY2(q.getColumn(0).getInt() == 1, t);
    }
    // Built again: nothing changes, the rows stay.
    m_archivio->AggiungiAccount("Mario", "pw", true, true, TuttiIDiritti());
    QVERIFY(UtentiArchivio::StrutturaAccountUtenti(dati()));
    QCOMPARE(m_archivio->NumeroAccount(), 1);
}

void TestUtentiArchivio::primoAccountAmministratore()
{
    QCOMPARE(m_archivio->NumeroAccount(), 0);
    // The arguments ask for an inactive non-administrator with a padded name. The first account
    // must still come out active and administrator, with the name trimmed, or nobody could manage
    // the others.
    const int primo = m_archivio->AggiungiAccount(QStringLiteral("  Mario "), "uno", false, false, {});
    // Eight bytes of 128 fill positions 1 to 8. The stored text is padded to 255, so position 8
    // reads 128 and position 9 reads 0.
    const int secondo =
        m_archivio->AggiungiAccount(QStringLiteral("Lucia"), "due", false, true, QByteArray(8, char(128)));
    QCOMPARE(primo, 1);
    QCOMPARE(secondo, 2);
    const AccountUtente a = *m_archivio->Account(primo);
    QCOMPARE(a.nome, QStringLiteral("Mario"));
    QVERIFY(a.amministratore);
    QVERIFY(a.attivo);
    const AccountUtente b = *m_archivio->Account(secondo);
    QVERIFY(!b.amministratore);
    QCOMPARE(b.diritti.size(), 255);
    QCOMPARE(int(Byte(b.diritti, 8)), 128);
    QCOMPARE(int(Byte(b.diritti, 9)), 0);
    const QList<AccountUtente> elenco = m_archivio->ElencoAccount();
    QCOMPARE(elenco.size(), 2);
    // The list is ordered by name, not by id: Lucia comes first although she was created second.
    QCOMPARE(elenco.at(0).nome, QStringLiteral("Lucia"));
    QCOMPARE(eventi(), (QStringList{"0||Creato account Mario", "0||Creato account Lucia"}));
    const EventoUtenti e = m_archivio->Eventi().constFirst();
    QCOMPARE(e.dataOra, QDateTime(QDate(2024, 3, 5), QTime(9, 15, 2)));
    // The workstation name is stored with at most 64 characters, so the expected value is cut the
    // same way.
    QCOMPARE(e.postazione, QSysInfo::machineHostName().left(64));
}

void TestUtentiArchivio::passwordMaiInChiaro()
{
    const QByteArray password = QByteArrayLiteral("UnaPasswordRiconoscibile123");
    m_archivio->AggiungiAccount("Mario", password, true, true, {});
    m_archivio->ImpostaPassword(1, QByteArrayLiteral("SecondaPasswordRiconoscibile"),
                                QStringLiteral("Cambio password"));
    SQLite::Database db(catalogo().toStdString());
    const QString hash = QString::fromStdString(db.execAndGet("SELECT Hash FROM Utenti").getString());
    QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(UtentiPassword::VerificaHash(hash, "SecondaPasswordRiconoscibile"));
    // Reading the raw file instead of querying it also covers the event texts and any page space
    // left over from the replaced hash.
    QFile f(catalogo());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray contenuto = f.readAll();
    QVERIFY(!contenuto.contains(password));
    QVERIFY(!contenuto.contains("SecondaPasswordRiconoscibile"));
}

void TestUtentiArchivio::accesso_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("id");
    QTest::newRow("giusto") << "Lucia" << QByteArray("due") << 2;
    // Names are matched without outer spaces and without regard to case. The next row shows that
    // passwords are matched exactly.
    QTest::newRow("nome con spazi e altre maiuscole") << "  LUCIA " << QByteArray("due") << 2;
    QTest::newRow("password sbagliata") << "Lucia" << QByteArray("Due") << 0;
    QTest::newRow("password vuota") << "Lucia" << QByteArray() << 0;
    QTest::newRow("utente sconosciuto") << "Pietro" << QByteArray("due") << 0;
    QTest::newRow("nome vuoto") << "" << QByteArray("due") << 0;
    // The password is right for Anna, so the refusal can come only from the account being
    // inactive.
    QTest::newRow("account disattivato") << "Anna" << QByteArray("tre") << 0;
    QTest::newRow("password di un altro") << "Lucia" << QByteArray("uno") << 0;
}

void TestUtentiArchivio::accesso()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, password);
    QFETCH(int, id);
    m_archivio->AggiungiAccount("Mario", "uno", true, true, {});
    m_archivio->AggiungiAccount("Lucia", "due", false, true, {});
    m_archivio->AggiungiAccount("Anna", "tre", false, false, {});
    const std::optional<AccountUtente> a = m_archivio->VerificaAccesso(nome, password);
    // An empty result becomes 0, which cannot be confused with an account because ids start at 1.
    QCOMPARE(a ? a->id : 0, id);
}

// Each row packs an action and its argument into one text, "action:argument". A final ! on a new
// name means that the password is left empty.
void TestUtentiArchivio::rifiuti_data()
{
    QTest::addColumn<QString>("operazione");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("nome vuoto") << "nuovo:   "
                                << "Il nome utente è obbligatorio.";
    // 51 characters is the shortest name over the limit of 50.
    QTest::newRow("nome troppo lungo") << QStringLiteral("nuovo:") + QString(51, QLatin1Char('x'))
                                       << "Il nome utente non può superare 50 caratteri.";
    QTest::newRow("nome in uso") << "nuovo:LUCIA"
                                 << "Esiste già un account con il nome LUCIA.";
    QTest::newRow("password vuota") << "nuovo:Pietro!"
                                    << "La password non può essere vuota.";
    QTest::newRow("rinomina su un nome in uso") << "rinomina:mario"
                                                << "Esiste già un account con il nome mario.";
    // Only the id is changed to 99. The record still carries the name Lucia, which is the name the
    // message reports.
    QTest::newRow("account scomparso") << "modifica:99"
                                       << "L'account Lucia non esiste più.";
}

void TestUtentiArchivio::rifiuti()
{
    QFETCH(QString, operazione);
    QFETCH(QString, messaggio);
    m_archivio->AggiungiAccount("Mario", "uno", true, true, {});
    m_archivio->AggiungiAccount("Lucia", "due", false, true, {});
    const QStringList prima = eventi();
    const QString argomento = operazione.section(QLatin1Char(':'), 1);
    try {
        if (operazione.startsWith(QStringLiteral("nuovo:"))) {
            const bool senzaPassword = argomento.endsWith(QLatin1Char('!'));
            m_archivio->AggiungiAccount(senzaPassword ? argomento.chopped(1) : argomento,
                                        senzaPassword ? QByteArray() : QByteArray("pw"), false, true, {});
        } else {
            AccountUtente a = *m_archivio->Account(2);
            if (operazione.startsWith(QStringLiteral("rinomina:")))
                a.nome = argomento;
            else
                a.id = argomento.toInt();
            m_archivio->ModificaAccount(a);
        }
        // Reached only if the storage accepted the change. QFAIL returns from the test, so the
        // checks after the catch block run only after a refusal.
        QFAIL("la modifica doveva essere rifiutata");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), UtentiArchivio::ModificaRifiutata);
        QCOMPARE(e.Descrizione(), messaggio);
    }
    // A refusal must leave no trace: same number of accounts, same name and no new event.
    QCOMPARE(m_archivio->NumeroAccount(), 2);
    QCOMPARE(m_archivio->Account(2)->nome, QStringLiteral("Lucia"));
    QCOMPARE(eventi(), prima);
}

void TestUtentiArchivio::ultimoAmministratore()
{
    m_archivio->AggiungiAccount("Mario", "uno", true, true, {});
    m_archivio->AggiungiAccount("Lucia", "due", false, true, {});
    m_archivio->ImpostaAutore(1, QStringLiteral("Mario"));
    // True only for an Errore with the ModificaRifiutata number. A call that succeeds, or fails
    // with another number, gives false and so fails the QVERIFY around it.
    auto rifiutata = [](auto &&f) {
        try {
            f();
        } catch (const Errore &e) {
            return e.Numero() == UtentiArchivio::ModificaRifiutata;
        }
        return false;
    };
    AccountUtente mario = *m_archivio->Account(1);
    QVERIFY(rifiutata([&] { m_archivio->EliminaAccount(1); }));
    mario.amministratore = false;
    QVERIFY(rifiutata([&] { m_archivio->ModificaAccount(mario); }));
    // The administrator flag is put back on the local copy so that the next attempt tests
    // deactivation alone. The refused calls changed nothing in storage.
    mario.amministratore = true;
    mario.attivo = false;
    QVERIFY(rifiutata([&] { m_archivio->ModificaAccount(mario); }));
    QVERIFY(m_archivio->Account(1)->amministratore);
    QVERIFY(m_archivio->Account(1)->attivo);

    // With a second active administrator the first may go.
    AccountUtente lucia = *m_archivio->Account(2);
    lucia.amministratore = true;
    m_archivio->ModificaAccount(lucia);
    m_archivio->EliminaAccount(1);
    QCOMPARE(m_archivio->NumeroAccount(), 1);
    // After Mario is gone Lucia is the last active administrator, and the same protection now
    // covers her.
    QVERIFY(rifiutata([&] { m_archivio->EliminaAccount(2); }));
    // A non-administrator goes freely; a missing one is no error.
    m_archivio->AggiungiAccount("Anna", "tre", false, true, {});
    // Anna receives id 3 although only one account was left, because ids of deleted accounts are
    // not reused. The second deletion finds nothing and writes no event, so her deletion appears
    // once in the list below.
    m_archivio->EliminaAccount(3);
    m_archivio->EliminaAccount(3);
    // The author stays "1|Mario" even after that account is deleted, because events keep the id
    // and name set by ImpostaAutore(). The refused attempts do not appear.
    QCOMPARE(eventi(), (QStringList{"0||Creato account Mario", "0||Creato account Lucia",
                                    "1|Mario|Modificato account Lucia", "1|Mario|Eliminato account Mario",
                                    "1|Mario|Creato account Anna", "1|Mario|Eliminato account Anna"}));
}

void TestUtentiArchivio::modificaConPassword()
{
    m_archivio->AggiungiAccount("Mario", "uno", true, true, {});
    m_archivio->AggiungiAccount("Lucia", "due", false, true, {});
    AccountUtente lucia = *m_archivio->Account(2);
    lucia.nome = QStringLiteral("Lucia Bianchi");
    lucia.diritti = Normalizza({});
    ImpostaBit(lucia.diritti, 14, BitAbilitato, true);
    ImpostaBit(lucia.diritti, 14, BitAggiungi, true);
    // With a password as second argument, one call saves the account data and replaces the hash.
    // That is why two events are expected at the end, after mid(2) skips the two creations.
    m_archivio->ModificaAccount(lucia, "nuova");
    QVERIFY(!m_archivio->VerificaAccesso("Lucia Bianchi", "due"));
    const AccountUtente letto = *m_archivio->VerificaAccesso("lucia bianchi", "nuova");
    QCOMPARE(int(Byte(letto.diritti, 14)), BitAbilitato | BitAggiungi);
    QCOMPARE(int(Byte(letto.diritti, 8)), 0);
    QVERIFY(m_archivio->VerificaPassword(2, "nuova"));
    QVERIFY(!m_archivio->VerificaPassword(2, "due"));
    // An id without an account gives false, not an exception.
    QVERIFY(!m_archivio->VerificaPassword(7, "nuova"));
    QCOMPARE(eventi().mid(2), (QStringList{"0||Modificato account Lucia Bianchi",
                                           "0||Password reimpostata per l'account Lucia Bianchi"}));
}

void TestUtentiArchivio::identificativoACinqueCifre()
{
    // SQLite adds the sqlite_sequence row of an AUTOINCREMENT table at its first insert, so an
    // account must exist before the UPDATE has a row to change.
    m_archivio->AggiungiAccount("Mario", "uno", true, true, {});
    {
        // A separate writable connection, closed by the inner block before the archive writes
        // again.
        SQLite::Database db(catalogo().toStdString(), SQLite::OPEN_READWRITE);
        // The next id is seq + 1, so 99998 gives 99999, the last one allowed. The following insert
        // would need 100000 and must be refused.
        db.exec("UPDATE sqlite_sequence SET seq = 99998 WHERE name = 'Utenti'");
    }
    QCOMPARE(m_archivio->AggiungiAccount("Lucia", "due", false, true, {}), 99999);
    try {
        m_archivio->AggiungiAccount("Anna", "tre", false, true, {});
        QFAIL("oltre 99999");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), QStringLiteral("Raggiunto il numero massimo di account (99999)."));
    }
    // Mario and Lucia remain, with one event each: the refused account left neither a row nor an
    // event.
    QCOMPARE(m_archivio->NumeroAccount(), 2);
    QCOMPARE(eventi().size(), 2);
}

void TestUtentiArchivio::ricalcoloAlloAccesso()
{
    m_archivio->AggiungiAccount("Mario", "uno", true, true, {});
    // Stays open for the whole test. Each execAndGet() runs a new query, so it sees what the
    // archive has written in the meantime.
    SQLite::Database db(catalogo().toStdString());
    const std::string prima = db.execAndGet("SELECT Hash FROM Utenti").getString();
    // Raising the operation count by one makes Mario's stored hash out of date without touching
    // it. A new hash can be computed only at login, when the plain password is available and has
    // proved correct.
    const auto precedenti = UtentiPassword::ImpostaLimiti(
        {UtentiPassword::LimitiMinimi().operazioni + 1, UtentiPassword::LimitiMinimi().memoria});
    QVERIFY(!m_archivio->VerificaAccesso("Mario", "unO"));
    QCOMPARE(db.execAndGet("SELECT Hash FROM Utenti").getString(), prima); // a wrong password changes nothing
    QVERIFY(m_archivio->VerificaAccesso("Mario", "uno"));
    const QString dopo = QString::fromStdString(db.execAndGet("SELECT Hash FROM Utenti").getString());
    // The limits are restored before the new hash is examined, so the last login also shows that a
    // hash made at a higher cost verifies under the lower limits.
    UtentiPassword::ImpostaLimiti(precedenti);
    QVERIFY(dopo != QString::fromStdString(prima));
    // In the encoded Argon2 text, t= is the number of operations. Finding the raised value there
    // proves that the new hash was made with the limits in force at login.
    QVERIFY(dopo.contains(QStringLiteral(",t=%1,").arg(UtentiPassword::LimitiMinimi().operazioni + 1)));
    QVERIFY(m_archivio->VerificaAccesso("Mario", "uno"));
}

PROVA_GUILESS_MAIN(TestUtentiArchivio)
} // namespace tst_utenti_archivio

#include "tst_utenti_archivio.moc"
