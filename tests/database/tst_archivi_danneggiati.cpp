// The schema engine's opening of a company database or of the company
// catalogue that is empty or damaged: only a missing file is new; a damaged
// one is repaired when a whole copy can be made, otherwise the user is told
// and offered the daily copy, and without a yes nothing is built into it.
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/VerificaArchivi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mStruttureMDB.h"

#include "support/ArchiviGuasti.h"
#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

namespace tst_archivi_danneggiati {

using namespace mStruttureMDB;
namespace tg = tqGestioneTabelle;

namespace {

// The first value of a query ("errore: ..." when the file cannot answer it).
QString righe(const QString &file, const QString &istruzione)
{
    try {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement q(db, istruzione.toStdString());
        return q.executeStep() && !q.getColumn(0).isNull() ? QString::fromStdString(q.getColumn(0).getString())
                                                           : QString();
    } catch (const SQLite::Exception &e) {
        return QStringLiteral("errore: ") + QString::fromUtf8(e.what());
    }
}

void esegui(const QString &file, const QString &istruzione)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    db.exec(istruzione.toStdString());
}

const QString TestoFallimento = QStringLiteral("\nl'archivio potrebbe essere danneggiato!");
const QString TestoDanneggiato = QStringLiteral("\nl'archivio è vuoto o danneggiato!");

} // namespace

class TestArchiviDanneggiati : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aziendaDanneggiata_data();
    void aziendaDanneggiata();
    void catalogoTroncato_data();
    void catalogoTroncato();
    void controlloConLaCopia();

private:
    QString dati() const { return m_dir->path() + QStringLiteral("/Velmorasti/"); }
    QString cartellaAzienda() const { return dati() + QStringLiteral("DIT/0001/"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

void TestArchiviDanneggiati::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/tmp")));
    qputenv("TMPDIR", (m_dir->path() + QStringLiteral("/tmp")).toLocal8Bit());
    Impostazioni::ReindirizzaInCartella(m_dir->path() + QStringLiteral("/impostazioni"));
    tg::Percorso(tg::PercorsoArchivi, dati());
    tg::Percorso(tg::PercorsoDitte, dati() + QStringLiteral("DIT/"));
    m_messaggi = std::make_unique<MessaggiScriptati>();
}

void TestArchiviDanneggiati::cleanup()
{
    for (const QString &c : tg::NomiConnessioniAperte())
        tg::ChiudiDatabase(c);
    ChiudiStruttura();
    m_messaggi.reset();
    qunsetenv("TMPDIR");
    m_dir.reset();
}

void TestArchiviDanneggiati::aziendaDanneggiata_data()
{
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<bool>("conCopia");   // yesterday's daily copy beside it
    QTest::addColumn<int>("risposta");    // the answer to the offer of the copy (0: no offer)
    QTest::addColumn<QString>("clienti"); // the customers afterwards ("" when the opening fails)
    QTest::newRow("vuoto, senza copia") << "vuoto" << false << 0 << "";
    QTest::newRow("vuoto, copia rifiutata") << "vuoto" << true << int(tqSistema::vbNo) << "";
    QTest::newRow("vuoto, copia ripristinata") << "vuoto" << true << int(tqSistema::vbYes) << "Rossi";
    // Cut to one byte: SQLite reads it as an empty database, never a new company.
    QTest::newRow("un byte, senza copia") << "un byte" << false << 0 << "";
    QTest::newRow("un byte, copia rifiutata") << "un byte" << true << int(tqSistema::vbNo) << "";
    QTest::newRow("un byte, copia ripristinata") << "un byte" << true << int(tqSistema::vbYes) << "Rossi";
    QTest::newRow("illeggibile, copia rifiutata") << "illeggibile" << true << int(tqSistema::vbNo) << "";
    QTest::newRow("illeggibile, copia ripristinata") << "illeggibile" << true << int(tqSistema::vbYes) << "Rossi";
    // quick_check fails; the rows of a damaged table cannot all be copied.
    QTest::newRow("tabella danneggiata, senza copia") << "tabella" << false << 0 << "";
    QTest::newRow("tabella danneggiata, copia rifiutata") << "tabella" << true << int(tqSistema::vbNo) << "";
    QTest::newRow("tabella danneggiata, copia ripristinata") << "tabella" << true << int(tqSistema::vbYes) << "Rossi";
    // quick_check fails; every row is still read: the repair keeps today's work.
    QTest::newRow("indice danneggiato, riparato") << "indice" << true << 0 << "Rossi,Verdi";
}

void TestArchiviDanneggiati::aziendaDanneggiata()
{
    QFETCH(QString, guasto);
    QFETCH(bool, conCopia);
    QFETCH(int, risposta);
    QFETCH(QString, clienti);
    const QString file = cartellaAzienda() + QStringLiteral("Velmorasti.db");
    const QString copia = cartellaAzienda() + QStringLiteral("Velmorasti.bak");
    const QString errato = cartellaAzienda() + QStringLiteral("Velmorasti.err");

    // Yesterday the company had one customer, and the daily copy was written.
    QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    esegui(file, QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (1, 'Rossi')"));
    if (conCopia) {
        QVERIFY(QFile::copy(file, copia));
        ArchiviGuasti::DataModifica(copia, QDateTime::currentDateTime().addDays(-1));
    }
    // Today one more, then the damage.
    esegui(file, QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (2, 'Verdi')"));
    if (guasto == QLatin1String("vuoto"))
        ArchiviGuasti::Scrivi(file, QByteArray());
    else if (guasto == QLatin1String("un byte"))
        ArchiviGuasti::Tronca(file, 1);
    else if (guasto == QLatin1String("illeggibile"))
        ArchiviGuasti::Scrivi(file, QByteArray("Questo non è un archivio.\n").repeated(300));
    else if (guasto == QLatin1String("tabella"))
        ArchiviGuasti::GuastaPagina(file, QStringLiteral("Rubrica"));
    else
        ArchiviGuasti::GuastaPagina(file, QStringLiteral("Rubrica.idxCodice"));
    const QByteArray danneggiato = ArchiviGuasti::Contenuto(file);
    const QByteArray copiaPrima = ArchiviGuasti::Contenuto(copia);
    m_messaggi->azzera();
    if (risposta)
        m_messaggi->rispondi({quint8(risposta)});

    const bool aperto = StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true);

    QCOMPARE(aperto, !clienti.isEmpty());
    QCOMPARE(ArchiviGuasti::Contenuto(copia), copiaPrima);
    const QStringList testi = m_messaggi->testi();
    if (risposta) {
        // The user is told, and offered the copy.
        QVERIFY(!testi.isEmpty());
        QVERIFY2(testi.first().startsWith(QStringLiteral("Impossibile aprire il file ") + file + TestoDanneggiato),
                 qPrintable(testi.first()));
        QVERIFY(testi.first().contains(copia));
        QCOMPARE(m_messaggi->richieste().first().stile,
                 tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2);
    }
    if (aperto) {
        QCOMPARE(testi.size(), risposta ? 1 : 0);
        QCOMPARE(righe(file, QStringLiteral("SELECT group_concat(RagioneSociale) FROM (SELECT RagioneSociale FROM "
                                            "Rubrica ORDER BY Codice)")),
                 clienti);
        QCOMPARE(righe(file, QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
        // The damaged file is kept beside it.
        QCOMPARE(ArchiviGuasti::Contenuto(errato), danneggiato);
    } else {
        // Told that it cannot be opened; the file as it was, nothing built into it.
        QCOMPARE(testi.size(), risposta ? 2 : 1);
        QCOMPARE(testi.last(), QStringLiteral("Impossibile aprire il file ") + file + TestoFallimento);
        QCOMPARE(ArchiviGuasti::Contenuto(file), danneggiato);
        QVERIFY(!QFileInfo::exists(errato));
        QVERIFY(!StrutturaAperta());
        // The data layer's opening that follows (as the company's, with the
        // daily copy) does not ask the same again.
        QVERIFY(!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), QStringLiteral("dbAzienda"),
                                  QString(), false, false, true));
        QCOMPARE(m_messaggi->testi(), testi);
        QCOMPARE(ArchiviGuasti::Contenuto(file), danneggiato);
    }
}

void TestArchiviDanneggiati::catalogoTroncato_data()
{
    QTest::addColumn<bool>("conCopia");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<int>("aziende"); // companies in the catalogue afterwards (-1: not opened)
    QTest::newRow("senza copia") << false << 0 << -1;
    QTest::newRow("copia rifiutata") << true << int(tqSistema::vbNo) << -1;
    QTest::newRow("copia ripristinata") << true << int(tqSistema::vbYes) << 2;
}

void TestArchiviDanneggiati::catalogoTroncato()
{
    QFETCH(bool, conCopia);
    QFETCH(int, risposta);
    QFETCH(int, aziende);
    const QString file = dati() + QStringLiteral("CatalogoDitte.db");
    const QString copia = dati() + QStringLiteral("CatalogoDitte.bak");
    StrutturaCatalogoDitte();
    esegui(file, QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES ('0001', 'Prima', "
                                "'PRIMA'), ('0002', 'Seconda', 'SECONDA')"));
    if (conCopia) {
        QVERIFY(QFile::copy(file, copia));
        ArchiviGuasti::DataModifica(copia, QDateTime::currentDateTime().addDays(-1));
    }
    // A copy of the catalogue that stopped after 2 KB.
    QVERIFY(QFileInfo(file).size() > 2048);
    ArchiviGuasti::Tronca(file, 2048);
    const QByteArray troncato = ArchiviGuasti::Contenuto(file);
    m_messaggi->azzera();
    if (risposta)
        m_messaggi->rispondi({quint8(risposta)});

    StrutturaCatalogoDitte();

    if (aziende < 0) {
        // The repair copy came out without the catalogue's tables: no repair,
        // the cut file stays, the user is told.
        QCOMPARE(ArchiviGuasti::Contenuto(file), troncato);
        QVERIFY(!QFileInfo::exists(dati() + QStringLiteral("CatalogoDitte.err")));
        QCOMPARE(m_messaggi->testi().size(), risposta ? 2 : 1);
        QCOMPARE(m_messaggi->testi().last(), QStringLiteral("Impossibile aprire il file ") + file + TestoFallimento);
        // Nor does the data layer open it, or ask again.
        QVERIFY(!tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), QStringLiteral("dbCatalogo"),
                                  QString(), false, false, true));
        QCOMPARE(m_messaggi->testi().size(), risposta ? 2 : 1);
        QCOMPARE(ArchiviGuasti::Contenuto(file), troncato);
    } else {
        QCOMPARE(m_messaggi->conteggio(), 1);
        QCOMPARE(righe(file, QStringLiteral("SELECT COUNT(*) FROM ElencoAziende")).toInt(), aziende);
        QCOMPARE(ArchiviGuasti::Contenuto(dati() + QStringLiteral("CatalogoDitte.err")), troncato);
    }
}

PROVA_GUILESS_MAIN(TestArchiviDanneggiati)
// The company's opening whose day's whole check comes with the copy after
// it: a file damaged where only that check sees it opens as it is. Once the
// copy's check marked it, its next opening checks it first and repairs it.
void TestArchiviDanneggiati::controlloConLaCopia()
{
    const QString file = cartellaAzienda() + QStringLiteral("Velmorasti.db");
    const QString errato = cartellaAzienda() + QStringLiteral("Velmorasti.err");
    QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    esegui(file, QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (1, 'Rossi'), (2, 'Verdi')"));
    ArchiviGuasti::GuastaPagina(file, QStringLiteral("Rubrica.idxCodice"));
    const QByteArray danneggiato = ArchiviGuasti::Contenuto(file);
    m_messaggi->azzera();
    {
        const ControlloConLaCopia conLaCopia;
        QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    }
    QVERIFY(!QFileInfo::exists(errato));
    QVERIFY(righe(file, QStringLiteral("PRAGMA quick_check")) != QStringLiteral("ok"));

    VerificaArchivi::SegnaDaVerificare(file, true);
    {
        const ControlloConLaCopia conLaCopia;
        QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    }
    QCOMPARE(ArchiviGuasti::Contenuto(errato), danneggiato);
    QCOMPARE(righe(file, QStringLiteral("PRAGMA quick_check")), QStringLiteral("ok"));
    QCOMPARE(righe(file, QStringLiteral("SELECT group_concat(RagioneSociale) FROM (SELECT RagioneSociale FROM "
                                        "Rubrica ORDER BY Codice)")),
             QStringLiteral("Rossi,Verdi"));
    QVERIFY(!VerificaArchivi::DaVerificare(file));
    QVERIFY(m_messaggi->testi().isEmpty());
}

} // namespace tst_archivi_danneggiati

#include "tst_archivi_danneggiati.moc"
