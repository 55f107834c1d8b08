// The customers of the sample company shipped with the program, as shipped:
// each opens in the customer card, is changed and saved with no message, and
// keeps what the card showed (its branches and people).
#include "support/AziendaGruppi.h"
#include "support/FinestraDiProva.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/frmRubrica.h"
#include "framework/tqExplorerBar.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_frmrubricaclientidiprova {

namespace tg = tqGestioneTabelle;

// Unpacks the demo archive, copies five of its tables into a test company built for the run, and
// saves one customer per data row through the card. init attaches the demo database to the
// company's own connection just long enough to copy the rows, and the cases then work only on the
// copy. m_a is shared by all steps: it gives the connection, the recorded messages and the row
// counts. The window is local to the case, so it is gone before cleanup drops the company it uses.
class TestFrmRubricaClientiDiProva : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void salvatiComeSpediti_data();
    void salvatiComeSpediti();

private:
    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<QTemporaryDir> m_pacchetto;
};

void TestFrmRubricaClientiDiProva::init()
{
    Orologio::Imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(11, 0)); });
    m_a = std::make_unique<AziendaGruppi>();
    m_a->AziendaDiProva::Azienda::copiaPagine({QStringLiteral("mnuRubrica.HTM")});
    // The code tables the program ships, in a copy of their own.
    const QString tabelle = m_a->cartelle.radice() + QStringLiteral("tabelle/");
    QVERIFY(QDir().mkpath(tabelle));
    QVERIFY(
        QFile::copy(QStringLiteral(VELMORASTI_BINARY_DIR "/bin/Tabelle.db"), tabelle + QStringLiteral("Tabelle.db")));
    // Opened on the copy and registered under the name that cleanup closes.
    QVERIFY(tg::ApriDatabase(0, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"), tabelle));
    // The sample company's customers, as the package holds them.
    m_pacchetto = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pacchetto->isValid());
    tqSistema::EstraiZip(m_pacchetto->path() + QLatin1Char('/'),
                         QStringLiteral(VELMORASTI_BINARY_DIR "/bin/VelmorastiDatiDemo.ovl"));
    const QString demo = m_pacchetto->filePath(QStringLiteral("DIT/AZI/Velmorasti.db"));
    // Checked before the ATTACH, because SQLite can create an empty database for a missing path
    // and the failure would then show up only as a missing table.
    QVERIFY(QFile::exists(demo));
    auto c = m_a->connessione();
    c->Esegui(QStringLiteral("ATTACH DATABASE ? AS demo"), {demo});
    // SELECT * matches columns by position, so both databases must have the same layout. The IDs
    // are copied too, which keeps branches and people tied to their customers.
    for (const char *tabella : {"SigleIva", "Programmi", "Rubrica", "RubricaSedi", "RubricaPersone"})
        c->Esegui(QStringLiteral("INSERT INTO main.%1 SELECT * FROM demo.%1").arg(QLatin1String(tabella)));
    c->Esegui(QStringLiteral("DETACH DATABASE demo"));
}

void TestFrmRubricaClientiDiProva::cleanup()
{
    // The database file lies under m_a's folder, so it is closed while m_a still exists.
    tg::ChiudiDatabase(QStringLiteral("dbTabelle"));
    m_a.reset();
    m_pacchetto.reset();
    Orologio::Imposta(nullptr);
}

void TestFrmRubricaClientiDiProva::salvatiComeSpediti_data()
{
    QTest::addColumn<qint64>("codice");
    QTest::newRow("ROSSI MARIO, persona fisica") << qint64(1);
    QTest::newRow("BIANCHI & C. S.N.C.") << qint64(2);
    QTest::newRow("VERDI COSTRUZIONI S.R.L.") << qint64(3);
}

void TestFrmRubricaClientiDiProva::salvatiComeSpediti()
{
    QFETCH(qint64, codice);
    // The card is opened by ID, so the code is translated first; 0 counts as not found.
    const qint32 id = m_a->valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = ?"), {codice}).toInt();
    QVERIFY(id != 0);
    const auto righe = [this, id](const char *tabella) {
        return m_a
            ->valore(QStringLiteral("SELECT count(*) FROM %1 WHERE IDRubrica = ?").arg(QLatin1String(tabella)), {id})
            .toInt();
    };
    // Counted before the card opens, to have the shipped numbers to compare after the save.
    const int sedi = righe("RubricaSedi");
    const int persone = righe("RubricaPersone");
    FinestraDiProva<frmRubrica> f(&m_a->messaggi);
    f.apri();
    QCOMPARE(f.messaggiAvvio(), QStringList());
    f.apriRecord(id);
    // The note is stored in a table of its own, RubricaNote, and reading it back proves that the
    // save wrote something.
    f.controllo<QPlainTextEdit>(QStringLiteral("txtAnnotazioni"))->setPlainText(QStringLiteral("Cliente di prova"));
    f.ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(f.frame()->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Note FROM RubricaNote WHERE IDRubrica = ?"), {id}).toString(),
             QStringLiteral("Cliente di prova"));
    QCOMPARE(righe("RubricaSedi"), sedi);
    QCOMPARE(righe("RubricaPersone"), persone);
}

PROVA_MAIN(TestFrmRubricaClientiDiProva)
} // namespace tst_frmrubricaclientidiprova

#include "tst_frmrubricaclientidiprova.moc"
