// The contacts window offscreen, driven by its controls' names and its
// frame: a new person checked against the customer register and saved (no
// birth date, no role), shown again with its customer fixed; the roles
// read; a save or delete that fails told with its cause while the card
// stays; the delete asked with the list's first two columns.
#include "support/AziendaGruppi.h"
#include "support/FinestraDiProva.h"

#include "common/Recordset.h"
#include "customers/ArchivioContatti.h"
#include "customers/RegistraClienti.h"
#include "customers/frmContatti.h"
#include "framework/tqExplorerBar.h"
#include "support/RaccoltaProve.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_frmcontatti {

namespace {

const QString Manutenzione = QStringLiteral("Archivio dei contatti in manutenzione");

// A trigger that makes the database refuse that statement on the persons.
QString rifiutoArchivio(const QString &evento)
{
    return QStringLiteral("CREATE TRIGGER ContattiInManutenzione BEFORE %1 ON RubricaPersone "
                          "BEGIN SELECT RAISE(ABORT, '%2'); END")
        .arg(evento, Manutenzione);
}

} // namespace

class TestFrmContatti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registrata();
    void nuovoContatto_data();
    void nuovoContatto();
    void clienteInesistente();
    void elenco_data();
    void elenco();
    void mansioneLetta_data();
    void mansioneLetta();
    void testiLunghi_data();
    void testiLunghi();
    void salvataggioFallito_data();
    void salvataggioFallito();
    void elimina_data();
    void elimina();

private:
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    QLineEdit *testo(const char *nome) const { return controllo<QLineEdit>(nome); }
    // A person of the customer of that Rubrica.ID; its ID.
    qint32 persona(qint32 idRubrica, const QString &cognome, const QString &nome, const QVariant &tipo) const
    {
        return m_a->InserisciRiga(QStringLiteral("RubricaPersone"), {{"IDRubrica", idRubrica},
                                                                     {"Cognome", cognome},
                                                                     {"Nome", nome},
                                                                     {"Telefono", QStringLiteral("02 1234")},
                                                                     {"DataNascita", QStringLiteral("1970-05-02")},
                                                                     {"Tipo", tipo}});
    }
    // The stored person: "Cognome|Nome|Telefono|DataNascita|Tipo|customer's code", Null as "NULL".
    QStringList persone() const
    {
        tqGestioneTabelle::Recordset rs(
            m_a->connessione(),
            QStringLiteral("SELECT ifnull(Cognome, 'NULL') || '|' || ifnull(Nome, 'NULL') || '|' || "
                           "ifnull(Telefono, 'NULL') || '|' || ifnull(DataNascita, 'NULL') || '|' || "
                           "ifnull(Tipo, 'NULL') || '|' || "
                           "ifnull((SELECT Codice FROM Rubrica WHERE Rubrica.ID = IDRubrica), 'NULL') AS Riga "
                           "FROM RubricaPersone ORDER BY ID"));
        QStringList righe;
        for (; !rs.Eof(); rs.MoveNext())
            righe << rs[QStringLiteral("Riga")].Testo();
        return righe;
    }

    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<FinestraDiProva<frmContatti>> m_f;
    qint32 m_rossi = 0; // Rubrica.ID of the customer of code 10
};

void TestFrmContatti::init()
{
    m_a = std::make_unique<AziendaGruppi>();
    AziendaDiProva::CopiaPagine(m_a->cartelle, {QStringLiteral("mnuContatti.HTM")});
    m_rossi = m_a->cliente(10, QStringLiteral("Rossi & C. snc"));
    m_a->cliente(20, QStringLiteral("Bianchi srl"));
    m_f = std::make_unique<FinestraDiProva<frmContatti>>(&m_a->messaggi);
}

void TestFrmContatti::cleanup()
{
    m_f.reset();
    m_a.reset();
}

void TestFrmContatti::registrata()
{
    QWidget *w = nullptr;
    RegistraClienti([&w](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        if (nome == QLatin1String("frmContatti"))
            w = fabbrica(nullptr);
    });
    QVERIFY(qobject_cast<frmContatti *>(w));
    m_f->adotta(static_cast<frmContatti *>(w));
    m_f->mostra();
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
    QCOMPARE(w->windowTitle(), QStringLiteral("Contatti"));
}

void TestFrmContatti::nuovoContatto_data()
{
    QTest::addColumn<QString>("cliente"); // typed in txtCliente
    QTest::addColumn<QString>("data");    // typed in txtDataNascita
    QTest::addColumn<int>("mansione");    // the entry chosen in cmbTipoMansione
    QTest::addColumn<QString>("salvato"); // persone()
    QTest::addColumn<QString>("testoMansione");

    QTest::newRow("senza data di nascita, mansione vuota")
        << QStringLiteral("10") << QString() << 0 << QStringLiteral("Rossi|Mario|02 1234|NULL|255|10") << QString();
    // The beginning of the name is turned into the customer's code.
    QTest::newRow("cliente per nome, nato il 2/5/1970, sindaco")
        << QStringLiteral("ross") << QStringLiteral("02/05/1970") << 6
        << QStringLiteral("Rossi|Mario|02 1234|1970-05-02|5|10") << QStringLiteral("Sindaco");
}

void TestFrmContatti::nuovoContatto()
{
    QFETCH(QString, cliente);
    QFETCH(QString, data);
    QFETCH(int, mansione);
    QFETCH(QString, salvato);
    QFETCH(QString, testoMansione);

    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(f->Visualizza(), 2);
    auto *codice = testo("txtCliente");
    auto *nomeCliente = controllo<QLabel>("etcLabel1");
    auto *ruolo = controllo<QComboBox>("cmbTipoMansione");
    QVERIFY(codice->isEnabled());
    QVERIFY(!nomeCliente->isVisible());
    QCOMPARE(ruolo->currentIndex(), 0);
    QCOMPARE(ruolo->currentText(), QString());

    // The code is checked against the customer register; the name shows "&" as typed.
    codice->setText(cliente);
    bool cancel = false;
    f->DatiValidate(cancel, 0);
    QVERIFY(!cancel);
    QCOMPARE(codice->text(), QStringLiteral("10"));
    QVERIFY(nomeCliente->isVisible());
    QCOMPARE(nomeCliente->text(), QStringLiteral("Rossi & C. snc"));
    testo("txtCognome")->setText(QStringLiteral("Rossi"));
    testo("txtNome")->setText(QStringLiteral("Mario"));
    testo("txtDataNascita")->setText(data);
    testo("txtRecapiti")->setText(QStringLiteral("02 1234"));
    ruolo->setCurrentIndex(mansione);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(persone(), QStringList{salvato});

    // The list: the person and its customer, keyed by the person's ID.
    if (f->Visualizza() == 2)
        m_f->annulla();
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco"), {0, 1}),
             QStringList{QStringLiteral("Rossi Mario|Rossi & C. snc")});
    const qint32 id = m_a->valore(QStringLiteral("SELECT ID FROM RubricaPersone")).toInt();

    // Shown again: its customer can no longer change.
    m_f->apriRecord(id);
    QVERIFY(!codice->isEnabled());
    QCOMPARE(codice->text(), QStringLiteral("10"));
    QVERIFY(nomeCliente->isVisible());
    QCOMPARE(nomeCliente->text(), QStringLiteral("Rossi & C. snc"));
    QCOMPARE(testo("txtCognome")->text(), QStringLiteral("Rossi"));
    QCOMPARE(testo("txtDataNascita")->text(), data);
    QCOMPARE(ruolo->currentText(), testoMansione);
    m_f->annulla();

    // A new person takes a customer again.
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QVERIFY(codice->isEnabled());
    QVERIFY(codice->text().isEmpty());
    QVERIFY(!nomeCliente->isVisible());
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestFrmContatti::clienteInesistente()
{
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    testo("txtCliente")->setText(QStringLiteral("99"));
    bool cancel = false;
    f->DatiValidate(cancel, 0);
    QVERIFY(cancel);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Cliente inesistente!")});

    // Nor does OK get past it.
    m_a->messaggi.azzera();
    testo("txtCognome")->setText(QStringLiteral("Rossi"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Cliente inesistente!")});
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(persone(), QStringList());
}

// The list: each person with its customer, in the order of surnames or of
// customers, searched in that order.
void TestFrmContatti::elenco_data()
{
    QTest::addColumn<int>("ordine");
    QTest::addColumn<QString>("cerca");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("corrente");

    const QString bianchi = QStringLiteral("Bianchi Anna|Rossi & C. snc");
    const QString verdi = QStringLiteral("Verdi Luca|Alfa srl");
    QTest::newRow("per cognome") << 1 << QStringLiteral("ve") << QStringList{bianchi, verdi}
                                 << QStringLiteral("Verdi Luca");
    QTest::newRow("per cliente") << 2 << QStringLiteral("ro") << QStringList{verdi, bianchi}
                                 << QStringLiteral("Bianchi Anna");
}

void TestFrmContatti::elenco()
{
    QFETCH(int, ordine);
    QFETCH(QString, cerca);
    QFETCH(QStringList, righe);
    QFETCH(QString, corrente);

    persona(m_rossi, QStringLiteral("Bianchi"), QStringLiteral("Anna"), 6);
    persona(m_a->cliente(30, QStringLiteral("Alfa srl")), QStringLiteral("Verdi"), QStringLiteral("Luca"), 9);
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Ordine%1").arg(ordine));
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco"), {0, 1}), righe);
    auto *ricerca = qobject_cast<QLineEdit *>(m_f->frame()->HTMLMenu()->Controllo(QStringLiteral("txtRicerca")));
    QVERIFY(ricerca);
    ricerca->setFocus();
    QTest::keyClicks(ricerca, cerca);
    QCOMPARE(m_f->corrente(QStringLiteral("dbgElenco")), corrente);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

// The role stored shows as its entry; a role the list lacks shows none (not
// the one of the person shown before) and survives a save of other fields.
void TestFrmContatti::mansioneLetta_data()
{
    QTest::addColumn<QVariant>("tipo"); // stored
    QTest::addColumn<int>("indice");    // of cmbTipoMansione
    QTest::addColumn<QString>("testoMansione");

    QTest::newRow("nessuna") << QVariant(255) << 0 << QString();
    QTest::newRow("rappresentante legale") << QVariant(0) << 1 << QStringLiteral("Rappresentante legale");
    QTest::newRow("presidente") << QVariant(3) << 4 << QStringLiteral("Presidente consiglio di amministrazione");
    QTest::newRow("altro") << QVariant(9) << 8 << QStringLiteral("Altro");
    QTest::newRow("fuori elenco") << QVariant(7) << -1 << QString();
}

void TestFrmContatti::mansioneLetta()
{
    QFETCH(QVariant, tipo);
    QFETCH(int, indice);
    QFETCH(QString, testoMansione);

    const qint32 titolare = persona(m_rossi, QStringLiteral("Bianchi"), QStringLiteral("Anna"), 6);
    const qint32 id = persona(m_rossi, QStringLiteral("Rossi"), QStringLiteral("Mario"), tipo);
    m_f->apri();
    m_f->apriRecord(titolare);
    auto *ruolo = controllo<QComboBox>("cmbTipoMansione");
    QCOMPARE(ruolo->currentText(), QStringLiteral("Titolare"));
    m_f->annulla();

    m_f->apriRecord(id);
    QCOMPARE(ruolo->currentIndex(), indice);
    QCOMPARE(ruolo->currentText(), testoMansione);
    testo("txtRecapiti")->setText(QStringLiteral("02 9999"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Tipo FROM RubricaPersone WHERE ID = ?"), {id}).toInt(), tipo.toInt());
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Telefono FROM RubricaPersone WHERE ID = ?"), {id}).toString(),
             QStringLiteral("02 9999"));
}

// Texts longer than the card's fields take (the customer card takes e-mail
// addresses of 100 characters, an e-invoice names of 60) show cut; a save
// of other fields keeps them whole, a field retyped takes what was typed.
void TestFrmContatti::testiLunghi_data()
{
    QTest::addColumn<QString>("email"); // typed over the one shown; "" leaves it
    QTest::addColumn<QString>("salvata");

    const QString lunga = QStringLiteral("amministrazione.contabilita@studiorossieassociati.it");
    QTest::newRow("cambiato solo il telefono") << QString() << lunga;
    QTest::newRow("e-mail riscritta") << QStringLiteral("mario@rossi.it") << QStringLiteral("mario@rossi.it");
}

void TestFrmContatti::testiLunghi()
{
    QFETCH(QString, email);
    QFETCH(QString, salvata);

    const QString cognome = QStringLiteral("Rossi Bianchi Verdi Neri Gialli"); // 31
    const QString nome = QStringLiteral("Maria Giovanna Francesca");           // 24
    const QString lunga = QStringLiteral("amministrazione.contabilita@studiorossieassociati.it");
    const qint32 id = m_a->InserisciRiga(
        QStringLiteral("RubricaPersone"),
        {{"IDRubrica", m_rossi}, {"Cognome", cognome}, {"Nome", nome}, {"Email", lunga}, {"Tipo", 255}});
    m_f->apri();
    m_f->apriRecord(id);
    QCOMPARE(testo("txtCognome")->text(), cognome.left(24));
    QCOMPARE(testo("txtNome")->text(), nome.left(20));
    QCOMPARE(testo("txtEmail")->text(), lunga.left(40));
    testo("txtRecapiti")->setText(QStringLiteral("02 9999"));
    if (!email.isEmpty())
        testo("txtEmail")->setText(email);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Cognome || '|' || Nome || '|' || Email || '|' || Telefono "
                                        "FROM RubricaPersone WHERE ID = ?"),
                         {id})
                 .toString(),
             QStringList({cognome, nome, salvata, QStringLiteral("02 9999")}).join(QLatin1Char('|')));
}

// A save that fails after the card's checks passed is told with its cause
// (the window's caption, exclamation), and the card stays open as typed.
void TestFrmContatti::salvataggioFallito_data()
{
    QTest::addColumn<bool>("nuovo");      // a new person, else the stored one changed
    QTest::addColumn<QString>("altroPc"); // what happens meanwhile, on another PC
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("nuovo, cliente eliminato da un altro PC")
        << true << QStringLiteral("DELETE FROM Rubrica WHERE Codice = 10")
        << ArchivioContatti::MessaggioClienteInesistente.arg(QStringLiteral("10"));
    QTest::newRow("nuovo, l'archivio rifiuta") << true << rifiutoArchivio(QStringLiteral("INSERT")) << Manutenzione;
    QTest::newRow("modifica, contatto eliminato da un altro PC")
        << false << QStringLiteral("DELETE FROM RubricaPersone") << ArchivioContatti::MessaggioContattoEliminato;
    QTest::newRow("modifica, telefono cambiato da un altro PC")
        << false << QStringLiteral("UPDATE RubricaPersone SET Telefono = '06 1'")
        << ArchivioContatti::MessaggioModificatoDaAltri;
    QTest::newRow("modifica, l'archivio rifiuta") << false << rifiutoArchivio(QStringLiteral("UPDATE")) << Manutenzione;
}

void TestFrmContatti::salvataggioFallito()
{
    QFETCH(bool, nuovo);
    QFETCH(QString, altroPc);
    QFETCH(QString, messaggio);

    const qint32 id = nuovo ? 0 : persona(m_rossi, QStringLiteral("Rossi"), QStringLiteral("Mario"), 0);
    const QStringList prima = persone();
    auto *w = m_f->apri<FinestraConAltroPc<frmContatti>>();
    tqExplorerBar *f = m_f->frame();
    if (nuovo) {
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
        testo("txtCliente")->setText(QStringLiteral("10"));
        testo("txtCognome")->setText(QStringLiteral("Rossi"));
    } else {
        m_f->apriRecord(id);
    }
    testo("txtRecapiti")->setText(QStringLiteral("02 9999"));
    w->altroPc = [this, altroPc] { m_a->altroPc()->Esegui(altroPc); };
    m_f->ok();

    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Contatti"));
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->IDRecord(), id);
    QCOMPARE(testo("txtRecapiti")->text(), QStringLiteral("02 9999"));
    QCOMPARE(testo("txtCliente")->text(), QStringLiteral("10"));
    QCOMPARE(testo("txtCliente")->isEnabled(), nuovo);
    // Nothing of the card was written.
    for (const QString &p : persone())
        QVERIFY2(!p.contains(QLatin1String("02 9999")), qPrintable(p));
    if (altroPc.startsWith(QLatin1String("CREATE")))
        QCOMPARE(persone(), prima);
}

// The delete asks with the list's first two columns (the person, its
// customer); No keeps the person; a delete that fails is told with its cause
// and the person stays.
void TestFrmContatti::elimina_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<bool>("guasto"); // the database refuses the delete
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("eliminato");

    const QString domanda = QStringLiteral("Confermi l'eliminazione del contatto\r\nRossi Mario - Rossi & C. snc?");
    QTest::newRow("Sì") << quint8(tqSistema::vbYes) << false << QStringList{domanda} << true;
    QTest::newRow("No") << quint8(tqSistema::vbNo) << false << QStringList{domanda} << false;
    QTest::newRow("Sì, l'archivio rifiuta")
        << quint8(tqSistema::vbYes) << true << QStringList{domanda, Manutenzione} << false;
}

void TestFrmContatti::elimina()
{
    QFETCH(quint8, risposta);
    QFETCH(bool, guasto);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, eliminato);

    const qint32 bianchi = persona(m_rossi, QStringLiteral("Bianchi"), QStringLiteral("Anna"), 6);
    const qint32 id = persona(m_rossi, QStringLiteral("Rossi"), QStringLiteral("Mario"), 0);
    if (guasto)
        m_a->connessione()->Esegui(rifiutoArchivio(QStringLiteral("DELETE")));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({risposta});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    QCOMPARE(m_a->messaggi.richieste().constFirst().stile,
             int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    QCOMPARE(m_a->messaggi.richieste().constFirst().titolo, QStringLiteral("Contatti"));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Contatti"));
    QCOMPARE(m_a->valore(QStringLiteral("SELECT count(*) FROM RubricaPersone WHERE ID = ?"), {id}).toInt(),
             eliminato ? 0 : 1);
    QCOMPARE(m_a->righe(QStringLiteral("RubricaPersone")), eliminato ? 1 : 2);
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco"), {0}).contains(QStringLiteral("Rossi Mario")), !eliminato);
    QVERIFY(m_f->frame()->PosizionaRecord(bianchi));
}

PROVA_MAIN(TestFrmContatti)
} // namespace tst_frmcontatti

#include "tst_frmcontatti.moc"
