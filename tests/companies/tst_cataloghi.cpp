// The company catalogue: its key, its rebuild from the company folders of a
// real data folder, and the frame of the earlier product's conversion.
#include "support/AmbienteAziende.h"

#include "common/Errore.h"
#include "companies/mCataloghi.h"
#include "database/CatalogoAziende.h"
#include "shell/Avvio.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_cataloghi {

using namespace AziendaDiProva;

// Exercises the catalogue code against company folders built on disk, one fresh environment for
// each test row. Qt Test runs init before each row and cleanup after it, even when a check has
// failed, so no folder, catalogue row or conversion hook passes from one test to the next. The
// tests create companies through m_a, call mCataloghi, then compare three things: the catalogue
// rows, the folders left on disk, and the notices returned as against the messages shown. The key
// test alone needs no folders and calls CatalogoAziende directly.
class TestCataloghi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chiave_data();
    void chiave();
    void ricostruzione();
    void ricostruzioneMinuscole_data();
    void ricostruzioneMinuscole();
    void conversioneNonDisponibile();
    void conversione();

private:
    std::unique_ptr<AmbienteAziende> m_a;
};

void TestCataloghi::init()
{
    m_a = std::make_unique<AmbienteAziende>();
}

// The hook is held by mCataloghi, not by this object, so it outlives a test unless cleared. The
// one set in conversione captures a local by reference and would dangle after that test returns.
void TestCataloghi::cleanup()
{
    mCataloghi::ImpostaConversioneArchivi(nullptr);
    m_a.reset();
}

// Only plain letters survive, upper-cased: an accented letter is dropped, not turned into its base
// letter, so "Caffè Nero" gives CAFFNERO, without an E for the è. Spaces and punctuation vanish,
// and 70 letters are cut to 50.
void TestCataloghi::chiave_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("chiave");
    QTest::newRow("punteggiatura") << "Rossi & C. S.r.l."
                                   << "ROSSICSRL";
    QTest::newRow("accentate") << "Caffè Nero"
                               << "CAFFNERO";
    QTest::newRow("spazi") << "  Studio   Bianchi  "
                           << "STUDIOBIANCHI";
    QTest::newRow("70 lettere") << QString(70, QLatin1Char('a')) << QString(50, QLatin1Char('A'));
}

void TestCataloghi::chiave()
{
    QFETCH(QString, nome);
    QFETCH(QString, chiave);
    QCOMPARE(CatalogoAziende::Chiave(nome), chiave);
}

// Builds one folder for each way of being accepted or passed over, then rebuilds once. The exact
// list of rows proves both sides: two companies enter, and everything else stays out.
void TestCataloghi::ricostruzione()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Rossi & C. S.r.l."), true, false);
    // Only the exact ending .BAK marks a kept copy. ABC.BAKUP is a company like the others, and
    // its 9 characters fit in a code.
    m_a->creaAzienda(QStringLiteral("ABC.BAKUP"), QStringLiteral("Bianchi"), false, true);
    m_a->creaAzienda(QStringLiteral("VUOTA"), QString());
    // With its DatiStudio row gone the database still opens but describes no company, so VUOTA
    // must not reach the catalogue.
    Esegui(m_a->cartelle.fileAzienda(QStringLiteral("VUOTA")), QStringLiteral("DELETE FROM DatiStudio"));
    // Never companies.
    for (const char *copia : {"ABC.BAK", "abc.bak", ".svn"})
        QVERIFY(QDir().mkpath(m_a->ditte() + QLatin1String(copia)));
    AmbienteAziende::scriviFile(m_a->cartelle.fileAzienda(QStringLiteral("ABC.BAK")));
    // The folders a restore builds before it swaps them in, with a whole company inside.
    for (const char *preparata : {"__ABC", "__xyz"}) {
        // QFile::copy does not create folders, so the folder comes first. The copied database is a
        // valid one, which leaves the name as the only ground for passing it over.
        QVERIFY(QDir().mkpath(m_a->ditte() + QLatin1String(preparata)));
        QVERIFY(QFile::copy(m_a->cartelle.fileAzienda(QStringLiteral("ABC")),
                            m_a->cartelle.fileAzienda(QLatin1String(preparata))));
    }
    // A damaged database, a name longer than a code.
    AmbienteAziende::scriviFile(m_a->cartelle.fileAzienda(QStringLiteral("GUASTA")),
                                QByteArray("SQLite format 3") + QByteArray(4000, '\x7f'));
    // The name has 11 characters, one more than a code can hold, so it must give a notice and no
    // row.
    m_a->creaAzienda(QStringLiteral("NOMELUNGO11"), QStringLiteral("Troppo lunga"));
    // A row of before.
    tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo)
        .Esegui(QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES ('OLD', 'x', 'X')"));

    const QList<mCataloghi::Avviso> avvisi = mCataloghi::RicostruisciElencoAziende();

    // OLD has no folder, so its absence here shows that the rebuild replaces the old rows instead
    // of adding to them. The last two columns follow the two flags given to creaAzienda.
    QCOMPARE(m_a->righeCatalogo(), QStringList({QStringLiteral("ABC|Rossi & C. S.r.l.|ROSSICSRL|1|0"),
                                                QStringLiteral("ABC.BAKUP|Bianchi|BIANCHI|0|1")}));
    // The rebuild tells nothing itself: its notices are returned.
    QVERIFY(m_a->testi(mCataloghi::TitoloRicostruzione).isEmpty());
    QVERIFY(!m_a->testi().contains(QStringLiteral(
        "Errore nell'apertura dell'azienda con codice 'GUASTA'; l'azienda non verrà aggiunto al catalogo!")));
    QStringList testi;
    for (const mCataloghi::Avviso &a : avvisi) {
        testi << a.testo;
        // Checked in both directions: a failed opening is grave, and a notice of another kind,
        // such as the one for the long name, is not.
        QCOMPARE(a.grave, a.testo.startsWith(QStringLiteral("Errore nell'apertura")));
    }
    QVERIFY2(testi.contains(QStringLiteral(
                 "Errore nell'apertura dell'azienda con codice 'GUASTA'; l'azienda non verrà aggiunto al catalogo!")),
             qPrintable(testi.join(QLatin1Char('\n'))));
    QVERIFY(std::any_of(testi.cbegin(), testi.cend(), [](const QString &t) {
        return t.contains(QStringLiteral("'NOMELUNGO11'")) && t.contains(QStringLiteral("10 caratteri"));
    }));
    // The kept copies are left as they are.
    QVERIFY(QFileInfo(m_a->ditte() + QStringLiteral("abc.bak")).isDir());
    // The folders a restore builds are passed over without a word, and left as they are.
    QVERIFY(QFileInfo(m_a->ditte() + QStringLiteral("__xyz")).isDir());
    QVERIFY2(std::none_of(testi.cbegin(), testi.cend(),
                          [](const QString &t) { return t.contains(QLatin1String("__"), Qt::CaseInsensitive); }),
             qPrintable(testi.join(QLatin1Char('\n'))));
    // The rebuild must not leave a file behind in a folder it passes over.
    QCOMPARE(QDir(m_a->ditte() + QStringLiteral(".svn")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

void TestCataloghi::ricostruzioneMinuscole_data()
{
    QTest::addColumn<bool>("maiuscoleOccupate");
    QTest::newRow("rinominata") << false;
    QTest::newRow("maiuscole già presenti") << true;
}

// A lower-case folder is renamed to match its upper-case code. When XYZ already exists, xyz keeps
// its name, stays out of the catalogue and gives one notice. That second row needs a file system
// that tells xyz from XYZ.
void TestCataloghi::ricostruzioneMinuscole()
{
    QFETCH(bool, maiuscoleOccupate);
    m_a->creaAzienda(QStringLiteral("xyz"), QStringLiteral("Minuscola"));
    if (maiuscoleOccupate)
        m_a->creaAzienda(QStringLiteral("XYZ"), QStringLiteral("Maiuscola"));

    const QList<mCataloghi::Avviso> avvisi = mCataloghi::RicostruisciElencoAziende();

    // The code names its folder.
    QCOMPARE(m_a->righeCatalogo(), QStringList(maiuscoleOccupate ? QStringLiteral("XYZ|Maiuscola|MAIUSCOLA|0|0")
                                                                 : QStringLiteral("XYZ|Minuscola|MINUSCOLA|0|0")));
    QCOMPARE(m_a->vociDitte(), maiuscoleOccupate ? QStringList({QStringLiteral("XYZ"), QStringLiteral("xyz")})
                                                 : QStringList({QStringLiteral("XYZ")}));
    QCOMPARE(avvisi.size(), maiuscoleOccupate ? 1 : 0);
    if (maiuscoleOccupate)
        QVERIFY(avvisi.first().testo.contains(QStringLiteral("'xyz'")));
    QVERIFY(m_a->servizi.messaggi.isEmpty());
}

// No hook is set here, so the import must refuse by throwing Errore. The rebuild beforehand gives
// the catalogue a row, without which "nothing changed" would prove little.
void TestCataloghi::conversioneNonDisponibile()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Rossi"));
    mCataloghi::RicostruisciElencoAziende();
    QString rifiuto;
    try {
        mCataloghi::ImportaArchiviPrecedenti(false);
    } catch (const Errore &e) {
        rifiuto = e.Descrizione();
    }
    QCOMPARE(rifiuto, mCataloghi::MessaggioConversioneNonDisponibile);
    QVERIFY(m_a->testi().isEmpty());
    // Nothing changed, nothing closed.
    QVERIFY(tg::DatabaseAperto(MainModulo::ConnessioneCatalogo));
    QCOMPARE(m_a->righeCatalogo(), QStringList(QStringLiteral("ABC|Rossi|ROSSI|0|0")));
}

void TestCataloghi::conversione()
{
    bool catalogoAperto = false;
    // The hook stands in for the real conversion. It records whether the catalogue is open when it
    // is called, and empties the table so that its effect can be seen afterwards.
    mCataloghi::ImpostaConversioneArchivi([&] {
        catalogoAperto = tg::DatabaseAperto(MainModulo::ConnessioneCatalogo);
        tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo).Esegui(QStringLiteral("DELETE FROM ElencoAziende"));
        return QList<mCataloghi::Avviso>{{.testo = QStringLiteral("Righe non copiate"), .titolo = QStringLiteral("T")},
                                         {.testo = QStringLiteral("Non convertita"), .grave = true}};
    });
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Rossi"));
    mCataloghi::RicostruisciElencoAziende();
    // What the conversion has to tell comes back to the caller, in order; nothing is shown.
    const QList<mCataloghi::Avviso> avvisi = mCataloghi::ImportaArchiviPrecedenti(false);
    QCOMPARE(avvisi.size(), 2);
    QCOMPARE(avvisi.at(0).testo, QStringLiteral("Righe non copiate"));
    QCOMPARE(avvisi.at(0).titolo, QStringLiteral("T"));
    QVERIFY(avvisi.at(1).grave);
    QVERIFY(m_a->testi().isEmpty());
    QVERIFY(catalogoAperto);
    // The ABC folder is still there, so an empty catalogue also shows that the import does not run
    // a rebuild after the conversion.
    QVERIFY(m_a->righeCatalogo().isEmpty());
    // The import closes the catalogue once the hook has run, unlike the refused import, which
    // leaves it open. Reading the rows just above must not leave this connection open either.
    QVERIFY(!tg::DatabaseAperto(MainModulo::ConnessioneCatalogo));
}

PROVA_MAIN(TestCataloghi)
} // namespace tst_cataloghi

#include "tst_cataloghi.moc"
