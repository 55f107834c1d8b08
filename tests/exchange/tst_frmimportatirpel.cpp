// The window of the import from the earlier billing program, offscreen: the
// checks of OK and their texts, the company code taken from an MS-DOS file's
// name, a real MS-DOS customer file imported into a real company, and the
// runs that fail leaving the company as it was.
#include "support/AziendaDiProva.h"
#include "support/TabellaDbfDiProva.h"

#include "common/FileAllegati.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "exchange/frmImportaTirpel.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_frmimportatirpel {

namespace tg = tqGestioneTabelle;

namespace {

// An MS-DOS customer file with the old program's columns.
void RubricaDos(const QString &file, const QList<QVariantList> &righe)
{
    // A row gives its values by position in this order, and may stop early: {"1", "Rossi"} fills
    // CLI_COD and CLI_RAG only. Moving a column here means moving the values in the rows of
    // rubricaDos() too.
    TabellaDbfDiProva::Scrivi(file,
                              {{"CLI_COD", 6},
                               {"CLI_RAG", 40},
                               {"CLI_COG", 40},
                               {"CLI_NOM", 20},
                               {"CLI_PIV", 16},
                               {"CLI_FIS", 16},
                               {"CLI_DOM", 35},
                               {"CLI_CAP", 5},
                               {"CLI_COM", 30},
                               {"CLI_PRO", 2},
                               {"CLI_TEL", 15}},
                              righe);
}

void Scrivi(const QString &file, const QByteArray &contenuto)
{
    // Creates the file's own folder first, since opening a file for writing does not create
    // missing folders and VECCHI/ may not exist yet.
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

} // namespace

// Each test starts from a company holding one customer, one person, one invoice and one
// collection, with the window shown and the company's connection closed. The tests fill the two
// boxes, click a button and then compare messages, visibility and focus. Most of them take stato()
// before the click and again after it, so a failed or cancelled run shows up as any difference in
// that text. The path goes in before the code, because a path naming an MS-DOS customer file
// rewrites the code box.
class TestFrmImportaTirpel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlli_data();
    void controlli();
    void codiceDalNome_data();
    void codiceDalNome();
    void sfoglia();
    void annulla();
    void rubricaDos_data();
    void rubricaDos();
    void erroreLasciaAziendaIntatta_data();
    void erroreLasciaAziendaIntatta();

private:
    QLineEdit *sorgente() const { return m_w->findChild<QLineEdit *>(QStringLiteral("txtSource")); }
    QLineEdit *studio() const { return m_w->findChild<QLineEdit *>(QStringLiteral("txtStudio")); }
    QPushButton *pulsante(const char *nome) const { return m_w->findChild<QPushButton *>(QLatin1String(nome)); }
    QString vecchi() const { return m_a->cartelle.radice() + QStringLiteral("VECCHI/"); }
    // Reads through the path of the company's file and not through the connection in line, which
    // the tests expect to find closed.
    QString leggi(const QString &sql) const { return AziendaDiProva::Leggi(m_a->fileAzienda(), sql).toString(); }
    // What the company holds that an import replaces or keeps.
    QString stato() const
    {
        // After init() this gives "99:Vecchio/1/1/1": customers, then the counts of persons,
        // invoices and collections. Without customers GROUP_CONCAT is NULL, which makes the whole
        // SQL expression NULL and the text empty, so the counts are lost too.
        return leggi(QStringLiteral("SELECT (SELECT GROUP_CONCAT(Codice || ':' || RagioneSociale) FROM Rubrica) || "
                                    "'/' || (SELECT COUNT(*) FROM RubricaPersone) || '/' || (SELECT COUNT(*) FROM "
                                    "FattureEmesse) || '/' || (SELECT COUNT(*) FROM Incassi)"));
    }

    std::unique_ptr<AziendaDiProva::Azienda> m_a;
    QPointer<frmImportaTirpel> m_w;
    // The file chooser that was set before the test, kept by init() so that cleanup() can put it
    // back.
    FileAllegati::SceltaFile m_scelta;
};

void TestFrmImportaTirpel::init()
{
    m_a = std::make_unique<AziendaDiProva::Azienda>();
    // The person refers to the customer by this returned value, in IDRubrica, while the invoice
    // below refers to it by its code, 99. The two must not be mixed up when rows are added.
    const qint32 cliente =
        m_a->InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 99}, {"RagioneSociale", "Vecchio"}});
    m_a->InserisciRiga(QStringLiteral("RubricaPersone"), {{"IDRubrica", cliente}, {"Cognome", "Vecchio"}});
    const qint32 fattura = m_a->InserisciRiga(QStringLiteral("FattureEmesse"),
                                              {{"codRubrica", 99}, {"NumeroDocumento", 1}, {"SegnoMovimento", 1}});
    // The invoice and its collection are here to prove that they outlive an import that replaces
    // the customers.
    m_a->InserisciRiga(QStringLiteral("Incassi"), {{"IDFatturaEmessa", fattura}});
    // The company in line, closed while the window is shown (the dispatcher's part).
    mDittaInLinea::ImpostaAziendaInLinea(AziendaDiProva::Azienda::Codice);
    tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
    // Replaces the chooser and keeps the previous one; sfoglia() then sets its own.
    m_scelta = FileAllegati::ImpostaSceltaFile({});
    m_w = new frmImportaTirpel;
    m_w->show();
    // The focus checks in controlli() need an active window, since the focus widget is null
    // without one.
    QVERIFY(QTest::qWaitForWindowActive(m_w));
}

void TestFrmImportaTirpel::cleanup()
{
    delete m_w.data();
    // sfoglia() sets a chooser that refers to its own local variables. It must be gone before
    // anything else can call it, as those variables end with the test.
    FileAllegati::ImpostaSceltaFile(m_scelta);
    m_a.reset();
}

void TestFrmImportaTirpel::controlli_data()
{
    QTest::addColumn<QString>("file");     // created in VECCHI/ unless "-" (none) or ending in "/" (a folder)
    QTest::addColumn<QString>("percorso"); // the box's text, relative to VECCHI/ ("" stays empty)
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("suCodice"); // the focus goes to the code box

    const QString mancante = frmImportaTirpel::MessaggioFileMancante;
    const QString nonValido = frmImportaTirpel::MessaggioFileNonValido;
    const QString codice = frmImportaTirpel::MessaggioCodiceMancante;
    // The code is valid in the rows about the file and the file name is valid in the rows about
    // the code, so each row can fail for one reason only.
    QTest::newRow("empty box") << "-"
                               << ""
                               << "02" << mancante << false;
    QTest::newRow("missing file") << "-"
                                  << "TIRPEL.MDB"
                                  << "02" << mancante << false;
    // The path exists but is a folder, and must be answered like a file that is not there.
    QTest::newRow("a folder") << "TIRPEL.MDB/"
                              << "TIRPEL.MDB"
                              << "02" << mancante << false;
    QTest::newRow("another file") << "NOTE.TXT"
                                  << "NOTE.TXT"
                                  << "02" << nonValido << false;
    QTest::newRow("another database") << "ALTRO.MDB"
                                      << "ALTRO.MDB"
                                      << "02" << nonValido << false;
    // An empty code, "0" and "00" are all refused with the same text, so the check goes by the
    // value and not just by whether the box is filled.
    QTest::newRow("no code") << "TIRPEL.MDB"
                             << "TIRPEL.MDB"
                             << "" << codice << true;
    QTest::newRow("code 0") << "TIRPEL.MDB"
                            << "TIRPEL.MDB"
                            << "0" << codice << true;
    QTest::newRow("code 00") << "TIRPEL.MDB"
                             << "TIRPEL.MDB"
                             << "00" << codice << true;
    // The code of an MS-DOS file comes from its name, but the box is checked first.
    QTest::newRow("MS-DOS file, code 00") << "TIRVO07.DBF"
                                          << "TIRVO07.DBF"
                                          << "00" << codice << true;
}

void TestFrmImportaTirpel::controlli()
{
    QFETCH(QString, file);
    QFETCH(QString, percorso);
    QFETCH(QString, codice);
    QFETCH(QString, messaggio);
    QFETCH(bool, suCodice);
    // The trailing slash asks for a folder, "-" for nothing at all, and any other name for a file
    // with the one byte "x". That content is enough because these rows must be stopped before the
    // file is read.
    if (file.endsWith(QLatin1Char('/')))
        QVERIFY(QDir().mkpath(vecchi() + file));
    else if (file != QLatin1String("-"))
        Scrivi(vecchi() + file, "x");
    const QString prima = stato();
    sorgente()->setText(percorso.isEmpty() ? QString() : vecchi() + percorso);
    // Must follow the path: setting TIRVO07.DBF puts "07" in this box, and only a later "00" makes
    // the refused code the one that OK sees.
    studio()->setText(codice);
    QTest::mouseClick(pulsante("cmdButton0"), Qt::LeftButton);

    // Comparing the whole list also proves that a single message was shown, so one failed check
    // does not lead on to the next.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, 0);
    QCOMPARE(m_a->messaggi.ultima().titolo, QString());
    // The window keeps taking input, the focus on the box to correct.
    QVERIFY(m_w->isVisible());
    QVERIFY(sorgente()->isVisible());
    // The focus tells the user which box to correct: the code box in the rows with suCodice, the
    // path box in the others.
    QCOMPARE(QApplication::focusWidget(), suCodice ? studio() : sorgente());
    QVERIFY(!tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda));
    QCOMPARE(stato(), prima);
}

void TestFrmImportaTirpel::codiceDalNome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("codice");
    QTest::newRow("TIRVO07.DBF") << "TIRVO07.DBF"
                                 << "07";
    // The letter X between TIRVO and the digits does not change the code: both forms give "07".
    QTest::newRow("TIRVOX07.DBF") << "TIRVOX07.DBF"
                                  << "07";
    QTest::newRow("small letters") << "tirvo12.dbf"
                                   << "12";
    // From here on the names are not those of an MS-DOS customer file, so the code typed by the
    // user, 33, must stay. TIRVO07.TXT shows that the extension counts as well as the name.
    QTest::newRow("Windows database") << "TIRPEL.MDB"
                                      << "33";
    QTest::newRow("another dBASE file") << "CLIENTI.DBF"
                                        << "33";
    QTest::newRow("another extension") << "TIRVO07.TXT"
                                       << "33";
}

void TestFrmImportaTirpel::codiceDalNome()
{
    QFETCH(QString, nome);
    QFETCH(QString, codice);
    // None of the names contains 33, so a box that still shows it was really left alone. It has to
    // be set before the path, whose change triggers the rewriting.
    studio()->setText(QStringLiteral("33"));
    // No file is written: the code comes from the text of the path alone, as soon as it is set and
    // without a click on OK.
    sorgente()->setText(vecchi() + nome);
    QCOMPARE(studio()->text(), codice);
}

void TestFrmImportaTirpel::sfoglia()
{
    QString filtro;
    QString scelta = vecchi() + QStringLiteral("TIRVO05.DBF");
    // The chooser captures by reference, so it returns whatever scelta holds at the moment of the
    // click; clearing scelta later turns the same chooser into a cancelled one.
    FileAllegati::ImpostaSceltaFile([&](QWidget *, const QString &f) {
        filtro = f;
        return scelta;
    });
    QTest::mouseClick(pulsante("cmdSfoglia"), Qt::LeftButton);
    QVERIFY(filtro.contains(QStringLiteral("TIRPEL.MDB")));
    QVERIFY(filtro.contains(QStringLiteral("TIRVO*.DBF")));
    QCOMPARE(sorgente()->text(), vecchi() + QStringLiteral("TIRVO05.DBF"));
    // A path that comes from the chooser must update the code just as one set directly in the box
    // does.
    QCOMPARE(studio()->text(), QStringLiteral("05"));
    // Cancelled: the box stays as it was.
    scelta.clear();
    QTest::mouseClick(pulsante("cmdSfoglia"), Qt::LeftButton);
    QCOMPARE(sorgente()->text(), vecchi() + QStringLiteral("TIRVO05.DBF"));
}

void TestFrmImportaTirpel::annulla()
{
    // The file is a real customer table and its name supplies a valid code, so the unchanged
    // company is due to the cancel button and not to a check that failed.
    RubricaDos(vecchi() + QStringLiteral("TIRVO07.DBF"), {{"1", "Rossi"}});
    const QString prima = stato();
    sorgente()->setText(vecchi() + QStringLiteral("TIRVO07.DBF"));
    QTest::mouseClick(pulsante("cmdButton1"), Qt::LeftButton);
    QVERIFY(!m_w->isVisible());
    QVERIFY(m_a->messaggi.testi().isEmpty());
    QCOMPARE(stato(), prima);
}

void TestFrmImportaTirpel::rubricaDos_data()
{
    QTest::addColumn<QString>("scelto");
    QTest::newRow("TIRVO07.DBF") << "TIRVO07.DBF";
    // The two TIRVOX names make the chosen file differ from the table that is read.
    QTest::newRow("TIRVOX07.DBF reads TIRVO07") << "TIRVOX07.DBF";
    QTest::newRow("small letters") << "tirvox07.dbf";
}

// Customer 1 has a company name and an address, customer 2 only a surname and a name, which are
// joined into "Rossi Mario". The row with code 0 must not be stored, and the old customer 99 must
// disappear.
void TestFrmImportaTirpel::rubricaDos()
{
    QFETCH(QString, scelto);
    // The file chosen only names the table: TIRVO07 of its folder is read.
    RubricaDos(vecchi() + QStringLiteral("TIRVO07.DBF"),
               {{"1", "Studio Bianchi", "", "", "01234567890", "", "Via Po 3", "10100", "Torino", "TO", "011 123"},
                {"2", "", "Rossi", "Mario", "RSSMRA80A01H501U", "", "", "", "", "", ""},
                {"0", "Nessuno"}});
    // The chosen file gets a customer of its own, 5 "Altro". If the import read that file instead
    // of TIRVO07, stato() would show 5:Altro.
    if (scelto != QLatin1String("TIRVO07.DBF"))
        RubricaDos(vecchi() + scelto, {{"5", "Altro"}});
    sorgente()->setText(vecchi() + scelto);
    // The code is not typed here: it must come from the name, and OK would refuse an empty one.
    QCOMPARE(studio()->text(), QStringLiteral("07"));
    QTest::mouseClick(pulsante("cmdButton0"), Qt::LeftButton);

    QCOMPARE(m_a->messaggi.testi(), QStringList{frmImportaTirpel::MessaggioSuccesso});
    QCOMPARE(m_a->messaggi.ultima().stile, 0);
    QVERIFY(!m_w->isVisible());
    QVERIFY(!tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda));
    // Customers replaced; invoices and collections untouched.
    QCOMPARE(stato(), QStringLiteral("1:Studio Bianchi,2:Rossi Mario/1/1/1"));
    // Customer 2 has the 16-character code in CLI_PIV and nothing in CLI_FIS; the import must
    // store it in both fields.
    QCOMPARE(leggi(QStringLiteral("SELECT CodiceFiscale || '|' || PartitaIva FROM Rubrica WHERE Codice = 2")),
             QStringLiteral("RSSMRA80A01H501U|RSSMRA80A01H501U"));
    QCOMPARE(leggi(QStringLiteral("SELECT Indirizzo || '|' || Comune || '|' || Provincia || '|' || Telefono FROM "
                                  "RubricaSedi")),
             QStringLiteral("Via Po 3|Torino|TO|011 123"));
    // The progress showed the run's last step.
    QCOMPARE(m_w->findChild<QLabel *>(QStringLiteral("etcInfo"))->text(), QStringLiteral("(importazione clienti)"));
}

void TestFrmImportaTirpel::erroreLasciaAziendaIntatta_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contenuto"); // empty: a real customer file
    QTest::addColumn<QString>("codice");
    // The code "2", without a leading zero, passes the check: the run starts and fails on the
    // content, not on the code.
    QTest::newRow("Windows database that is no database") << "TIRPEL.MDB" << QByteArray("non un archivio") << "2";
    // QByteArray("") is empty but not null, so the test writes a file of zero bytes. With
    // QByteArray() it would write a customer table instead.
    QTest::newRow("Windows database, empty file") << "tirpel.mdb" << QByteArray("") << "02";
    QTest::newRow("damaged MS-DOS file") << "TIRVO07.DBF" << QByteArray("non una tabella") << "07";
    // TIRVOX08.DBF names the table TIRVO08, which the folder lacks.
    QTest::newRow("MS-DOS table missing") << "TIRVOX08.DBF" << QByteArray() << "08";
}

void TestFrmImportaTirpel::erroreLasciaAziendaIntatta()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, codice);
    // Tests for null and not for empty, to keep the zero-byte row apart from the row that wants a
    // real table. For TIRVOX08.DBF the chosen file is therefore readable, and the failure can come
    // only from the missing TIRVO08.
    if (contenuto.isNull())
        RubricaDos(vecchi() + file, {{"1", "Rossi"}});
    else
        Scrivi(vecchi() + file, contenuto);
    const QString prima = stato();
    sorgente()->setText(vecchi() + file);
    // Set after the path, which may already have changed this box; the row's code is the one that
    // counts.
    studio()->setText(codice);
    QTest::mouseClick(pulsante("cmdButton0"), Qt::LeftButton);

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(frmImportaTirpel::MessaggioErrore),
             qPrintable(m_a->messaggi.ultima().testo));
    // Unlike a failed check, a run that has started closes the window even when it fails.
    QVERIFY(!m_w->isVisible());
    QVERIFY(!tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda));
    QCOMPARE(stato(), prima);
}

PROVA_MAIN(TestFrmImportaTirpel)
} // namespace tst_frmimportatirpel

#include "tst_frmimportatirpel.moc"
