// The phone directory window offscreen, driven by its controls' names and its
// frame, on a real company database: the list and the card that reads only,
// the link to the customer card, and the export to phonebook.XML asked,
// refused, written and failed.
#include "support/AziendaGruppi.h"
#include "support/FinestraDiProva.h"

#include "common/ValoriSessione.h"
#include "common/frmAttesa.h"
#include "common/tqComandi.h"
#include "customers/RegistraClienti.h"
#include "customers/frmRubricaTelefonica.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "support/RaccoltaProve.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace tst_frmrubricatelefonica {

namespace {

// A file that can't be opened, such as a missing one or a folder, reads as an empty array, just as
// an empty file does. No Text flag is set, so line ends come back as the bytes on disk and two
// files can be compared exactly.
QByteArray Contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Put in place of phonebook.XML before an export. When nothing may be written, the file must still
// hold these exact bytes, the final \r\n included.
const QByteArray FileVecchio = "<AddressBook>di ieri</AddressBook>\r\n";

} // namespace

class TestFrmRubricaTelefonica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registrata();
    void elenco();
    void scheda_data();
    void scheda();
    void gestioneRubrica();
    void esportazione_data();
    void esportazione();
    void esportazioneFallita_data();
    void esportazioneFallita();

private:
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    // The tests know the customers by code (10, 20, 30), while apriRecord and the session value
    // work with the ID of the Rubrica row; this turns one into the other.
    qint32 id(qint64 codice) const
    {
        return m_a->valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = ?"), {codice}).toInt();
    }
    // The name is joined with no separator, so the data folder's path must already end with one.
    QString fileRubrica() const { return m_a->cartelle.dati() + QStringLiteral("phonebook.XML"); }
    // A failed QVERIFY returns from this helper only: the test is marked as failed but goes on in
    // its caller.
    void scriviFileVecchio() const
    {
        // The file is closed when f goes out of scope, so its bytes are on disk before the caller
        // starts an export.
        QFile f(fileRubrica());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(FileVecchio);
    }

    // Declared before the window, so that it is destroyed after it: the window holds a pointer to
    // this company's messaggi.
    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<FinestraDiProva<frmRubricaTelefonica>> m_f;
    // The commands launched during the test, as key and index, in the order they came.
    QList<QPair<QString, quint8>> m_comandi;
};

// Each test, and each row of a test with data, starts from a new company and a new window. The
// window comes last, because it needs the company's messages and must find its page and rows
// ready.
void TestFrmRubricaTelefonica::init()
{
    m_a = std::make_unique<AziendaGruppi>();
    m_a->AziendaDiProva::Azienda::copiaPagine({QStringLiteral("mnuRubricaTelefonica.HTM")});
    m_comandi.clear();
    // Commands are recorded instead of run, so a test can see which one the window asks for
    // without opening another window. The function captures this object, hence its removal in
    // cleanup.
    tqComandi::ImpostaEsecutore([this](const QString &chiave, quint8 indice) { m_comandi.append({chiave, indice}); });
    // Two customers with phones (the golden file's), one without.
    const qint32 rossi = m_a->cliente(10, QStringLiteral("Rossi & C."));
    // This customer gets a person with a phone but no branch, so the list must show an empty phone
    // for it.
    const qint32 caffe = m_a->cliente(20, QStringLiteral("Caffè Nero"));
    const qint32 zeta = m_a->cliente(30, QStringLiteral("Zeta srl"));
    // Nothing in the row says which person comes first. The order of the calls below therefore
    // matters: Verdi is entered before Bianchi, and the card must show Verdi although Bianchi
    // comes first by name.
    const auto persona = [this](qint32 cliente, const char *cognome, const char *telefono) {
        m_a->InserisciRiga(
            QStringLiteral("RubricaPersone"),
            {{"IDRubrica", cliente}, {"Tipo", 255}, {"Cognome", QString::fromUtf8(cognome)}, {"Telefono", telefono}});
    };
    persona(rossi, "Verdi", "02 222");
    // The branch's number differs from those of both persons, so "02 333" in the list can only
    // come from the branch.
    m_a->sede(rossi, 0, QStringLiteral("Via Roma 1"), QString(), QStringLiteral("Milano"), QStringLiteral("MI"),
              QStringLiteral("02 333"));
    persona(rossi, "Bianchi", "02 111");
    // A person exists here but has neither surname nor phone, for the card that must show an empty
    // contact.
    persona(zeta, "", "");
    persona(caffe, "Neri", "0444 1 / 0444 2");
    m_f = std::make_unique<FinestraDiProva<frmRubricaTelefonica>>(&m_a->messaggi);
}

// The window goes first, while the company and the messages it points to still exist; the company
// goes last.
void TestFrmRubricaTelefonica::cleanup()
{
    m_f.reset();
    tqComandi::ImpostaEsecutore(nullptr);
    // Takes away a wait window that a failed export test may have left loaded, which would spoil
    // the next test's check.
    frmAttesa::Scarica();
    m_a.reset();
}

// The folder registers the window under its name (the command key
// "RubricaTelefonica" opens it), in place of the stand-in.
void TestFrmRubricaTelefonica::registrata()
{
    std::function<QWidget *(QWidget *)> fabbrica;
    // The function receives the factories one by one under their names, and only the wanted one is
    // kept. If the name is never registered, fabbrica stays empty and the QVERIFY below fails.
    RegistraClienti([&fabbrica](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QLatin1String("frmRubricaTelefonica"))
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    auto *w = qobject_cast<frmRubricaTelefonica *>(fabbrica(nullptr));
    QVERIFY(w);
    m_f->adotta(w);
    m_f->mostra();
    QCOMPARE(w->objectName(), QStringLiteral("frmRubricaTelefonica"));
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
}

// The customers by name, with the phone of their first branch.
void TestFrmRubricaTelefonica::elenco()
{
    m_f->apri();
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
    QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Contatti"));
    // The three columns of each row are joined with "|". The expected codes run 20, 10, 30, so an
    // order by code or by entry would fail here.
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco"), {0, 1, 2}),
             (QStringList{QStringLiteral("20|Caffè Nero|"), QStringLiteral("10|Rossi & C.|02 333"),
                          QStringLiteral("30|Zeta srl|")}));
    // It reads only: Ins starts no record, Del deletes none.
    auto *griglia = controllo<QTableView>("dbgElenco");
    QTest::keyClick(griglia, Qt::Key_Insert);
    QTest::keyClick(griglia, Qt::Key_Delete);
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    QCOMPARE(m_a->righe(QStringLiteral("Rubrica")), 3);
}

void TestFrmRubricaTelefonica::scheda_data()
{
    // The column's type must be the one QFETCH names, hence the qint64 casts in the rows.
    QTest::addColumn<qint64>("codice");
    QTest::addColumn<QString>("ragioneSociale");
    QTest::addColumn<QString>("contatto");

    // The name with "&" shown as typed; the first person entered.
    QTest::newRow("con due persone") << qint64(10) << QStringLiteral("Rossi & C.") << QStringLiteral("Verdi");
    QTest::newRow("una persona senza cognome") << qint64(30) << QStringLiteral("Zeta srl") << QString();
}

void TestFrmRubricaTelefonica::scheda()
{
    QFETCH(qint64, codice);
    QFETCH(QString, ragioneSociale);
    QFETCH(QString, contatto);
    m_f->apri();
    m_f->apriRecord(id(codice));
    auto *cliente = controllo<QLineEdit>("txtCliente");
    // The field shows the customer's code, not the ID used to open the record.
    QCOMPARE(cliente->text(), QString::number(codice));
    QVERIFY(!cliente->isEnabled());
    // The controls' names mislead here: txtCognome holds the customer's business name and txtNome
    // the contact's surname.
    QCOMPARE(controllo<QLineEdit>("txtCognome")->text(), ragioneSociale);
    QCOMPARE(controllo<QLineEdit>("txtNome")->text(), contatto);
    QVERIFY(controllo<QLineEdit>("txtCognome")->isReadOnly());
    QVERIFY(controllo<QLineEdit>("txtNome")->isReadOnly());
    QCOMPARE(controllo<QLabel>("etcLabel1")->text(), ragioneSociale);
    QVERIFY(controllo<QLabel>("etcLabel1")->isVisible());
    auto *gestione = controllo<QLabel>("etcLabel2");
    QCOMPARE(gestione->text(), QStringLiteral("Gestione Rubrica"));
    QCOMPARE(gestione->toolTip(), QStringLiteral("Vai su Rubrica"));
    QCOMPARE(m_a->messaggi.conteggio(), 0);

    // Closed, nothing asked and nothing written.
    const int righe = m_a->righe(QStringLiteral("Rubrica"));
    m_f->annulla();
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    QCOMPARE(m_a->righe(QStringLiteral("Rubrica")), righe);
}

// The link hands the customer to the customer card and the window goes.
void TestFrmRubricaTelefonica::gestioneRubrica()
{
    // Zeroed first, so the ID found after the click can only have been put there by the link.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDRubricaTelefonica"), qint16(0));
    m_f->apri();
    const qint32 rossi = id(10);
    m_f->apriRecord(rossi);
    QTest::mouseClick(controllo<QLabel>("etcLabel2"), Qt::LeftButton);
    // What is handed over is the row's ID, not the code 10.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDRubricaTelefonica")).toInt(), rossi);
    QCOMPARE(m_comandi, (QList<QPair<QString, quint8>>{{QStringLiteral("Rubrica"), quint8(0)}}));
    QVERIFY(!RegistroFinestreCaricate::Caricata(m_f->finestra()));
    QVERIFY(!m_f->finestra()->isVisible());
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestFrmRubricaTelefonica::esportazione_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<bool>("scritto");
    QTest::newRow("Sì: il file è scritto") << quint8(tqSistema::vbYes) << true;
    QTest::newRow("No: il file resta com'era") << quint8(tqSistema::vbNo) << false;
}

void TestFrmRubricaTelefonica::esportazione()
{
    QFETCH(quint8, risposta);
    QFETCH(bool, scritto);
    scriviFileVecchio();
    m_f->apri();
    // The answer is queued before the command, because the question is asked while the command
    // runs.
    m_a->messaggi.rispondi({risposta});
    m_f->comando(QStringLiteral("#CMD:Xml"));

    const QString domanda = QStringLiteral("Esportazione Dati in formato XML\r\nConfermi?");
    const QString fatto =
        QStringLiteral("E' stato generato il file phonebook.xml in  ") + m_a->cartelle.dati() + QLatin1Char(' ');
    // No ends with the question alone; Yes adds the message that the file was made. The inner
    // parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(m_a->messaggi.testi(), scritto ? (QStringList{domanda, fatto}) : QStringList{domanda});
    const auto &richieste = m_a->messaggi.richieste();
    QCOMPARE(richieste.at(0).stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
    QCOMPARE(richieste.at(0).titolo, QStringLiteral("Esportazione Rubrica"));
    if (scritto) {
        QCOMPARE(richieste.at(1).stile, int(tqSistema::vbExclamation));
        QCOMPARE(richieste.at(1).titolo, QStringLiteral("Contatti"));
    }
    // Compared byte for byte, so a change to the customers, persons or branch entered in init
    // needs the same change in the fixture.
    QCOMPARE(Contenuto(fileRubrica()),
             scritto ? Contenuto(QStringLiteral(VELMORASTI_FIXTURES "/customers/phonebook.XML")) : FileVecchio);
    QVERIFY(!frmAttesa::Caricata());
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::Elenco);
}

// A failure is told with its cause, and the file there stays as it was.
void TestFrmRubricaTelefonica::esportazioneFallita_data()
{
    // The SQL that breaks the database, or empty for the case where a folder takes the file's
    // name.
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("causa"); // part of the message between brackets

    QTest::newRow("persone illeggibili") << QStringLiteral("ALTER TABLE RubricaPersone RENAME TO Altro")
                                         << QStringLiteral("RubricaPersone");
    QTest::newRow("nome del file occupato da una cartella") << QString() << QStringLiteral("phonebook.XML");
}

void TestFrmRubricaTelefonica::esportazioneFallita()
{
    QFETCH(QString, guasto);
    QFETCH(QString, causa);
    // Opened before the damage is done, so that the failure strikes the export and not the loading
    // of the list.
    m_f->apri();
    if (guasto.isEmpty()) {
        // The inner folder keeps the one named phonebook.XML from being empty, so it can't give
        // way to the file through a plain removal of an empty folder.
        QVERIFY(QDir().mkpath(fileRubrica() + QStringLiteral("/dentro")));
    } else {
        scriviFileVecchio();
        m_a->altroPc()->Esegui(guasto);
    }
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Xml"));

    // The question, answered Yes, and then the error. The message of success must not appear.
    QCOMPARE(m_a->messaggi.conteggio(), 2);
    const tqSistema::RichiestaMessaggio &errore = m_a->messaggi.ultima();
    QVERIFY2(errore.testo.startsWith(QStringLiteral("Errore nella generazione del file!\r\n(")),
             qPrintable(errore.testo));
    QVERIFY2(errore.testo.endsWith(QLatin1Char(')')) && errore.testo.contains(causa), qPrintable(errore.testo));
    QCOMPARE(errore.stile, int(tqSistema::vbCritical));
    QCOMPARE(errore.titolo, QStringLiteral("Contatti"));
    QVERIFY(!frmAttesa::Caricata());
    if (guasto.isEmpty())
        QVERIFY(QFileInfo(fileRubrica()).isDir());
    else
        QCOMPARE(Contenuto(fileRubrica()), FileVecchio);
    // No working file may be left beside the real one. QDir::Hidden is needed because names that
    // start with a dot are hidden on Unix and would be missing from the list.
    QCOMPARE(QDir(m_a->cartelle.dati()).entryList({QStringLiteral(".phonebook*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

PROVA_MAIN(TestFrmRubricaTelefonica)
} // namespace tst_frmrubricatelefonica

#include "tst_frmrubricatelefonica.moc"
