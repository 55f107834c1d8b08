// The customer-name import window, offscreen: its two checks, and the runs
// that cannot read the chosen file, which leave every name as it was. The
// renaming itself is tested on old tables in tst_importazionetirpel.
#include "support/AziendaDiProva.h"

#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "exchange/frmImportaRubrica.h"
#include "exchange/frmImportaTirpel.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_frmimportarubrica {

namespace tg = tqGestioneTabelle;

// Clicks OK in a real window and judges the outcome by the recorded messages, the window's state
// and the customer names read back from the company's file. Before each data row init() builds a
// fresh company with customer 12 and opens the window; cleanup() removes both. The tests write a
// file into VECCHI/, put its path in the source box and click. A refused check must leave the
// window open for correction, while a run that fails must close it; in both cases nomi() must
// still give the starting name.
class TestFrmImportaRubrica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlli_data();
    void controlli();
    void fileIlleggibile_data();
    void fileIlleggibile();

private:
    QLineEdit *sorgente() const { return m_w->findChild<QLineEdit *>(QStringLiteral("txtSource")); }
    QPushButton *ok() const { return m_w->findChild<QPushButton *>(QStringLiteral("cmdButton0")); }
    QString vecchi() const { return m_a->cartelle.radice() + QStringLiteral("VECCHI/"); }
    QString nomi() const
    {
        // Joins all customers into one text, "12:Vecchio nome" after init(), so a single
        // comparison also notices an added or lost customer.
        return AziendaDiProva::Leggi(
                   m_a->fileAzienda(),
                   QStringLiteral("SELECT GROUP_CONCAT(Codice || ':' || RagioneSociale) FROM Rubrica"))
            .toString();
    }
    void scrivi(const QString &nome, const QByteArray &contenuto)
    {
        QVERIFY(QDir().mkpath(vecchi()));
        QFile f(vecchi() + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }

    std::unique_ptr<AziendaDiProva::Azienda> m_a;
    // The tests ask isVisible() after the window has closed, so closing must hide it and not
    // delete it.
    QPointer<frmImportaRubrica> m_w;
};

void TestFrmImportaRubrica::init()
{
    m_a = std::make_unique<AziendaDiProva::Azienda>();
    m_a->InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 12}, {"RagioneSociale", "Vecchio nome"}});
    mDittaInLinea::ImpostaAziendaInLinea(AziendaDiProva::Azienda::Codice);
    // fileIlleggibile() requires this connection to be closed after the run, so it must not be
    // left open here.
    tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
    m_w = new frmImportaRubrica;
    m_w->show();
    // QApplication::focusWidget() is null while no window of the program is active, and
    // controlli() compares it.
    QVERIFY(QTest::qWaitForWindowActive(m_w));
}

void TestFrmImportaRubrica::cleanup()
{
    delete m_w.data();
    m_a.reset();
}

void TestFrmImportaRubrica::controlli_data()
{
    QTest::addColumn<QString>("file"); // written in VECCHI/ unless empty
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("empty box") << ""
                               << "" << frmImportaTirpel::MessaggioFileMancante;
    QTest::newRow("missing file") << ""
                                  << "TIRPEL.MDB" << frmImportaTirpel::MessaggioFileMancante;
    QTest::newRow("another file") << "NOTE.TXT"
                                  << "NOTE.TXT" << frmImportaTirpel::MessaggioFileNonValido;
    // The extension alone is not enough: ARCHIVIO.MDB exists, yet its name gets the "not valid"
    // text.
    QTest::newRow("another database") << "ARCHIVIO.MDB"
                                      << "ARCHIVIO.MDB" << frmImportaTirpel::MessaggioFileNonValido;
}

void TestFrmImportaRubrica::controlli()
{
    QFETCH(QString, file);
    QFETCH(QString, percorso);
    QFETCH(QString, messaggio);
    if (!file.isEmpty())
        scrivi(file, "x");
    QCOMPARE(m_w->windowTitle(), frmImportaRubrica::Titolo);
    // An empty percorso must give an empty box; otherwise the box would hold the path of the
    // VECCHI/ folder and test another case.
    sorgente()->setText(percorso.isEmpty() ? QString() : vecchi() + percorso);
    QTest::mouseClick(ok(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, 0);
    QVERIFY(m_w->isVisible());
    QCOMPARE(QApplication::focusWidget(), sorgente());
    QCOMPARE(nomi(), QStringLiteral("12:Vecchio nome"));
}

void TestFrmImportaRubrica::fileIlleggibile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::newRow("not a database") << "TIRPEL.MDB" << QByteArray("non un archivio");
    // The null array still makes scrivi() create the file, with zero bytes, so the check for a
    // missing file is passed and the run itself fails.
    QTest::newRow("empty database file") << "Tirpel.mdb" << QByteArray();
    // An MS-DOS customer file passes the checks but holds no table TIRVO02.
    QTest::newRow("MS-DOS customer file") << "TIRVO02.DBF" << QByteArray("\x03 non una tabella");
}

void TestFrmImportaRubrica::fileIlleggibile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contenuto);
    scrivi(file, contenuto);
    sorgente()->setText(vecchi() + file);
    QTest::mouseClick(ok(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // Only the start is compared, so the text may go on with details of the failure.
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(frmImportaTirpel::MessaggioErrore),
             qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().titolo, frmImportaRubrica::Titolo);
    QVERIFY(!m_w->isVisible());
    QVERIFY(!tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda));
    QCOMPARE(nomi(), QStringLiteral("12:Vecchio nome"));
}

PROVA_MAIN(TestFrmImportaRubrica)
} // namespace tst_frmimportarubrica

#include "tst_frmimportarubrica.moc"
