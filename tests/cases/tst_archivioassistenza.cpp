// The support table on a real support database: requests, follow-ups and
// replies with the state of their conversation, the history's order, the rows
// of other programs left out.
#include "cases/ArchivioAssistenza.h"

#include "support/AziendaDiProva.h"

#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "database/mStruttureMDB.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_archivioassistenza {

namespace tg = tqGestioneTabelle;

// Checks how requests and replies are kept as conversations in the ServizioAssistenza table.
// init() points the support path to a temporary folder, builds the database there and opens the
// connection that the tests share. They write through RegistraRichiesta() and RegistraRisposta(),
// then look at the result either through Cronologia() and its companions or, with righe(),
// straight in the table. State and latest moment are stored on all the rows of a conversation, so
// one new message changes the older rows too.
class TestArchivioAssistenza : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void conversazioni();
    void statoConversazione_data();
    void statoConversazione();
    void altriProgrammi();

private:
    // Declared before the connection, so that it is destroyed after it and the folder outlives the
    // open database.
    std::unique_ptr<AziendaDiProva::CartelleDiProva> m_cartelle;
    std::shared_ptr<tg::Connessione> m_db;
    // One fixed day, the hour being all that the tests vary.
    QDateTime ore(int h, int m = 0) const { return QDateTime(QDate(2024, 3, 5), QTime(h, m)); }
    // Reads the table itself, because Cronologia() groups the rows and would not show the state
    // stored on each. The last message's moment is cut to "hh:mm", giving rows like
    // "20240305-1|I|A|09:00".
    QStringList righe() const
    {
        QStringList r;
        tg::Recordset rs(m_db, QStringLiteral("SELECT Protocollo, Tipo, Stato, DataUltimoMsg FROM ServizioAssistenza "
                                              "WHERE Programma = 'Velmorasti' ORDER BY ID"));
        while (!rs.Eof()) {
            r << rs[QStringLiteral("Protocollo")].Testo() + '|' + rs[QStringLiteral("Tipo")].Testo() + '|' +
                     rs[QStringLiteral("Stato")].Testo() + '|' +
                     rs[QStringLiteral("DataUltimoMsg")].DataOra().toString(QStringLiteral("hh:mm"));
            rs.MoveNext();
        }
        return r;
    }
};

void TestArchivioAssistenza::init()
{
    m_cartelle = std::make_unique<AziendaDiProva::CartelleDiProva>();
    const QString supporto = m_cartelle->radice() + QStringLiteral("Supporto/");
    QDir().mkpath(supporto);
    // Set first: neither the building of the structure nor ApriSupporto() is given a folder.
    tg::Percorso(tg::PercorsoSupporto, supporto);
    QVERIFY(mStruttureMDB::StrutturaSupporto(QStringLiteral("Supporto")));
    m_db = ArchivioAssistenza::ApriSupporto();
}

void TestArchivioAssistenza::cleanup()
{
    // The connection is released, the rest closed, and the folder removed last; some systems
    // refuse to delete a database file still in use.
    m_db.reset();
    AziendaDiProva::ChiudiTutto();
    m_cartelle.reset();
}

void TestArchivioAssistenza::conversazioni()
{
    ArchivioAssistenza a(m_db);
    // An empty table gives an empty history, not an error.
    QVERIFY(a.Cronologia().empty());
    QVERIFY(!a.RichiesteAperte());
    a.RegistraRichiesta("Mario", ore(9), "20240305-3240000", "Stampa", "Non stampa", false);
    a.RegistraRichiesta("Anna", ore(10), "20240305-3600000", "Backup", "Copia", true);
    a.RegistraRisposta(ore(11), "20240305-3240000", "Risolto", true);

    // The conversation that just got a reply comes first; messages in stored order.
    const auto c = a.Cronologia();
    // Three messages, two protocols.
    QCOMPARE(int(c.size()), 2);
    // Its last message is of 11:00 against 10:00 for "Backup"; by first request it would come
    // first as well, by request moment in descending order it would not.
    QCOMPARE(c[0].protocollo, QStringLiteral("20240305-3240000"));
    QCOMPARE(c[0].oggetto, QStringLiteral("Stampa"));
    // The reply closed it; "Backup", still without one, stays open and is enough for
    // RichiesteAperte().
    QVERIFY(!c[0].aperta);
    QCOMPARE(int(c[0].messaggi.size()), 2);
    QCOMPARE(c[0].messaggi[0].tipo, QStringLiteral("I"));
    QCOMPARE(c[0].messaggi[1].tipo, QStringLiteral("R"));
    QCOMPARE(c[0].messaggi[1].descrizione, QStringLiteral("Risolto"));
    QVERIFY(c[0].messaggi[1].allegati);
    QCOMPARE(c[1].oggetto, QStringLiteral("Backup"));
    QVERIFY(c[1].aperta);
    QVERIFY(a.RichiesteAperte());
    QVERIFY(a.EsisteProtocollo("20240305-3600000"));
    QVERIFY(!a.EsisteProtocollo("20240305-1"));
}

void TestArchivioAssistenza::statoConversazione_data()
{
    QTest::addColumn<QStringList>("passi"); // "I@hh" request/follow-up, "R@hh" reply
    QTest::addColumn<QStringList>("attese");

    const QString p = QStringLiteral("20240305-1");
    QTest::newRow("richiesta aperta") << QStringList{"I@09"} << QStringList{p + "|I|A|09:00"};
    // The request's own row becomes C and takes 12:00, the moment of the reply.
    QTest::newRow("risposta chiude") << QStringList{"I@09", "R@12"} << QStringList{p + "|I|C|12:00", p + "|R|C|12:00"};
    // A follow-up turns the whole conversation back to A, the old reply included.
    QTest::newRow("seguito riapre") << QStringList{"I@09", "R@12", "I@15"}
                                    << QStringList{p + "|I|A|15:00", p + "|R|A|15:00", p + "|I|A|15:00"};
    QTest::newRow("seconda risposta") << QStringList{"I@09", "R@12", "R@16"}
                                      << QStringList{p + "|I|C|16:00", p + "|R|C|16:00", p + "|R|C|16:00"};
    // A reply dated before a later follow-up (the remote time) keeps the newest moment.
    QTest::newRow("risposta più vecchia")
        << QStringList{"I@09", "I@14", "R@11"} << QStringList{p + "|I|C|14:00", p + "|I|C|14:00", p + "|R|C|14:00"};
}

void TestArchivioAssistenza::statoConversazione()
{
    QFETCH(QStringList, passi);
    QFETCH(QStringList, attese);
    ArchivioAssistenza a(m_db);
    // Another conversation stays as it is.
    a.RegistraRichiesta("Anna", ore(8), "20240305-2", "Altro", "x", false);
    for (const QString &passo : passi) {
        // The hour starts at the third character: "R@12" gives 12.
        const int h = passo.mid(2).toInt();
        if (passo.startsWith('I'))
            a.RegistraRichiesta("Mario", ore(h), "20240305-1", "Stampa", "testo", false);
        else
            a.RegistraRisposta(ore(h), "20240305-1", "risposta", false);
    }
    QStringList r = righe();
    // Recorded before the steps, so it has the lowest ID and comes first. Taking it out leaves the
    // conversation under test.
    QCOMPARE(r.takeFirst(), QStringLiteral("20240305-2|I|A|08:00"));
    QCOMPARE(r, attese);
}

void TestArchivioAssistenza::altriProgrammi()
{
    // Same protocol as the request recorded below and a later moment, so a query that forgot the
    // program would mix the two.
    m_db->Esegui(QStringLiteral("INSERT INTO ServizioAssistenza (Programma, DataOra, Protocollo, Oggetto, Tipo, "
                                "Stato, DataUltimoMsg) VALUES ('Altro', '2024-03-05 20:00:00', '20240305-1', 'Loro', "
                                "'I', 'A', '2024-03-05 20:00:00')"));
    ArchivioAssistenza a(m_db);
    QVERIFY(a.Cronologia().empty());
    QVERIFY(!a.RichiesteAperte());
    QVERIFY(!a.EsisteProtocollo("20240305-1"));
    a.RegistraRichiesta("Mario", ore(9), "20240305-1", "Nostra", "x", false);
    a.RegistraRisposta(ore(10), "20240305-1", "ok", false);
    const auto c = a.Cronologia();
    QCOMPARE(int(c.size()), 1);
    // The request and its reply, not the foreign row.
    QCOMPARE(int(c[0].messaggi.size()), 2);
    // The other program's row keeps its state and moment.
    QCOMPARE(m_db->Valore(QStringLiteral("SELECT Stato || DataUltimoMsg FROM ServizioAssistenza WHERE Programma = "
                                         "'Altro'"))
                 .toString(),
             QStringLiteral("A2024-03-05 20:00:00"));
}

PROVA_GUILESS_MAIN(TestArchivioAssistenza)
} // namespace tst_archivioassistenza

#include "tst_archivioassistenza.moc"
