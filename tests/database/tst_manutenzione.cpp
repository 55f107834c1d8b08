// The company-open upkeep on a company database built by the schema engine:
// the VAT-code update from the shared exemption references, the open-cases
// reminder, the closing of pro-forma invoices, the apostrophe remover.
#include "AziendaDiProva.h"

#include "common/tqGestioneTabelle.h"
#include "database/ManutenzioneAzienda.h"
#include "database/mDittaInLinea.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_manutenzione {

using namespace AziendaDiProva;
namespace tg = tqGestioneTabelle;
namespace md = mDittaInLinea;

namespace {

// 72 characters, longer than the 50 kept in SigleIva.Descrizione: the stored text breaks off
// inside "cessioni", after "ces".
const QString DescrizioneLunga =
    QStringLiteral("Non imponibile art. 8 c.1 lett. a DPR 633/72 - cessioni all'esportazione");

// Each entry becomes a code by dropping the hyphens: "N-3-101" gives Codice N3101 and Natura 3,
// while AswTipoEsenzione keeps the hyphenated form. The second value goes to NuovaNatura and the
// flag to EsenzioneBollo. The tests count on exactly three entries.
const QList<RiferimentoIva> Riferimenti = {
    {"N-2-101", "N2.1", "Non soggetto art. 7-bis DPR 633/72", false},
    {"N-3-101", "N3.1", DescrizioneLunga, true},
    {"N-6-109", "N6.9", "Inversione contabile altri casi", false},
};

} // namespace

class TestManutenzione : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aggiornaSigleIva();
    void aggiornaSigleIvaDomanda_data();
    void aggiornaSigleIvaDomanda();
    void aggiornaSigleIvaFallita_data();
    void aggiornaSigleIvaFallita();
    void avvisoPraticheAperte_data();
    void avvisoPraticheAperte();
    void nessunaPraticaAperta();
    void aggiornaPartiteProForma_data();
    void aggiornaPartiteProForma();
    void togliApici_data();
    void togliApici();

private:
    // The checks read this file by path rather than through the "dbDolvenstra" connection that the
    // code under test works on.
    QString file() const { return m_cartelle->fileAzienda(QStringLiteral("0001")); }
    // The column name is put into the SQL text because SQLite cannot bind identifiers; the code is
    // bound as a parameter.
    QVariant sigla(const QString &codice, const QString &campo) const
    {
        return Leggi(file(), QStringLiteral("SELECT %1 FROM SigleIva WHERE Codice = ?").arg(campo), {codice});
    }
    int conta(const QString &sql) const { return Leggi(file(), sql).toInt(); }
    // The company's old codes: one named like a shared reference's code (in
    // lower case), one with a rate, two without (with and without a nature).
    void sigleVecchie()
    {
        // Rates are stored times 10000, so 22% is 220000. The 'XX' values are leftovers the update
        // has to clear, and Nuovo starts at 0 so that a change to 1 can be seen.
        Esegui(file(), QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Natura, SiglaContabilita, "
                                      "NuovaNatura, Nuovo) VALUES "
                                      "('n2101', 'Vecchia', 220000, 0, 'V1', '', 0), "
                                      "('22', 'Iva 22%', 220000, 0, '22', 'XX', 0), "
                                      "('E8', 'Art. 8', 0, 3, 'E8', '', 0), "
                                      "('ES', 'Esente', 0, 0, 'ES', 'XX', 0)"));
    }

    std::unique_ptr<CartelleDiProva> m_cartelle;
    std::unique_ptr<ServiziFinti> m_servizi;
};

// Builds everything anew for each test. The references are written before the shared tables are
// opened, and the company is created before its database is opened as "dbDolvenstra", the name the
// tests hand to AggiornaSigleIva().
void TestManutenzione::init()
{
    m_cartelle = std::make_unique<CartelleDiProva>();
    m_servizi = std::make_unique<ServiziFinti>();
    CreaTabelle(*m_cartelle, Riferimenti);
    QVERIFY(ApriTabelle(*m_cartelle));
    QVERIFY(CreaAzienda(QStringLiteral("0001"), {}, {}));
    QVERIFY(tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), QStringLiteral("dbDolvenstra")));
}

void TestManutenzione::cleanup()
{
    // Connections are closed before the folders go, since an open database file cannot be deleted
    // on every platform.
    ChiudiTutto();
    m_servizi.reset();
    m_cartelle.reset();
}

// Follows one update over the four old codes and the three references, then a second run that must
// change nothing.
void TestManutenzione::aggiornaSigleIva()
{
    sigleVecchie();

    md::AggiornaSigleIva(QStringLiteral("dbDolvenstra"), false);

    // Two codes added; the one named like a reference's code overwritten.
    QCOMPARE(m_servizi->messaggi.size(), 1);
    QCOMPARE(m_servizi->messaggi.at(0).testo, QStringLiteral("Sono state aggiunte 2 Sigle Iva"));
    QCOMPARE(m_servizi->messaggi.at(0).stile, 64);
    QCOMPARE(m_servizi->messaggi.at(0).titolo, QStringLiteral("Sigla Iva"));
    // 4 old codes + 2 added = 6. The third reference, N2101, reuses the row of 'n2101' instead of
    // adding one.
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM SigleIva")), 6);

    QCOMPARE(sigla("N2101", "Descrizione").toString(), QStringLiteral("Non soggetto art. 7-bis DPR 633/72"));
    // Overwriting replaces the whole meaning of the old code: the rate falls from 220000 to 0 and
    // the accounting code 'V1' is emptied. An SQL NULL would pass the latter check too, as it also
    // converts to an empty string.
    QCOMPARE(sigla("N2101", "Aliquota").toLongLong(), 0);
    QCOMPARE(sigla("N2101", "SiglaContabilita").toString(), QString());
    // Both spellings find the row, so the comparison of codes ignores letter case; a count of 1
    // shows there is no second row differing in case alone.
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM SigleIva WHERE Codice = 'n2101'")), 1);
    QCOMPARE(sigla("N3101", "Descrizione").toString(), DescrizioneLunga.left(50));
    QCOMPARE(sigla("N3101", "Natura").toInt(), 3);
    QCOMPARE(sigla("N3101", "AswTipoEsenzione").toString(), QStringLiteral("N-3-101"));
    QCOMPARE(sigla("N3101", "EsenzioneBollo").toInt(), 1);
    QCOMPARE(sigla("N3101", "NuovaNatura").toString(), QStringLiteral("N3.1"));
    QCOMPARE(sigla("N3101", "Nuovo").toInt(), 1);
    QCOMPARE(sigla("N6109", "Natura").toInt(), 6);
    QCOMPARE(sigla("N6109", "EsenzioneBollo").toInt(), 0);

    // The old codes: a rate makes it valid, a nature is written in the new form.
    QCOMPARE(sigla("22", "Nuovo").toInt(), 1);
    QCOMPARE(sigla("22", "NuovaNatura").toString(), QString());
    // With no rate, E8 stays at Nuovo 0, but its old Natura 3 is translated to "N3". ES has
    // neither rate nor nature, so it also stays at 0 and its 'XX' is cleared.
    QCOMPARE(sigla("E8", "Nuovo").toInt(), 0);
    QCOMPARE(sigla("E8", "NuovaNatura").toString(), QStringLiteral("N3"));
    QCOMPARE(sigla("ES", "Nuovo").toInt(), 0);
    QCOMPARE(sigla("ES", "NuovaNatura").toString(), QString());

    // A second run adds nothing and says so on two lines.
    m_servizi->azzera();
    // The recorded messages were cleared just before, so index 0 below belongs to this run.
    md::AggiornaSigleIva(QStringLiteral("dbDolvenstra"), false);
    QCOMPARE(m_servizi->messaggi.size(), 1);
    QCOMPARE(m_servizi->messaggi.at(0).testo, QStringLiteral("Elenco già completo.\r\nNessuna Sigla Iva aggiunta."));
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM SigleIva")), 6);
    QCOMPARE(sigla("E8", "NuovaNatura").toString(), QStringLiteral("N3"));
}

// Here the table of codes starts empty, as sigleVecchie() is not called: a yes adds all three
// references, a no leaves 0 rows. The expected calls differ in RileggeDatabase, which must come
// between question and result, and just when the codes window is open.
void TestManutenzione::aggiornaSigleIvaDomanda_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<bool>("finestraAperta");
    QTest::addColumn<QStringList>("chiamate");
    QTest::addColumn<int>("aggiunte");
    QTest::newRow("no") << quint8(tqSistema::vbNo) << true << QStringList{"Messaggio(Sigla Iva)"} << 0;
    QTest::newRow("sì con la finestra aperta")
        << quint8(tqSistema::vbYes) << true
        << QStringList{"Messaggio(Sigla Iva)", "RileggeDatabase", "Messaggio(Sigla Iva)"} << 3;
    QTest::newRow("sì con la finestra chiusa")
        << quint8(tqSistema::vbYes) << false << QStringList{"Messaggio(Sigla Iva)", "Messaggio(Sigla Iva)"} << 3;
}

void TestManutenzione::aggiornaSigleIvaDomanda()
{
    QFETCH(quint8, risposta);
    QFETCH(bool, finestraAperta);
    QFETCH(QStringList, chiamate);
    QFETCH(int, aggiunte);
    m_servizi->sigleIvaAperta = finestraAperta;
    // The answer has to be queued before the call, because the question is asked and answered
    // inside it.
    m_servizi->risposte.enqueue(risposta);

    md::AggiornaSigleIva(QStringLiteral("dbDolvenstra"), true);

    // Comparing the whole log checks the order of the calls as well as their presence.
    QCOMPARE(m_servizi->log, chiamate);
    const auto &domanda = m_servizi->messaggi.at(0);
    QCOMPARE(domanda.testo,
             QStringLiteral("Saranno aggiunte Sigle Iva con riferimenti normativi non presenti.\r\nVuoi procedere?"));
    QCOMPARE(domanda.stile, 292);
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM SigleIva")), aggiunte);
}

void TestManutenzione::aggiornaSigleIvaFallita_data()
{
    QTest::addColumn<bool>("tabelleChiuse");
    QTest::newRow("riga rifiutata") << false;
    QTest::newRow("tabelle dei codici chiuse") << true;
}

// Two ways to fail: the references cannot be read because their database is closed, or a trigger
// aborts the insert of N6109, the last one listed, when other rows have already been changed. Both
// must end in the same state.
void TestManutenzione::aggiornaSigleIvaFallita()
{
    QFETCH(bool, tabelleChiuse);
    sigleVecchie();
    if (tabelleChiuse)
        tg::ChiudiDatabase(QStringLiteral("dbTabelle"));
    else
        // The third reference cannot be saved.
        Esegui(file(), QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON SigleIva WHEN NEW.Codice = 'N6109' "
                                      "BEGIN SELECT RAISE(ABORT, 'riga non salvabile'); END"));

    md::AggiornaSigleIva(QStringLiteral("dbDolvenstra"), false);

    // Nothing is kept: the rows written before the failure are rolled back.
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM SigleIva")), 4);
    QCOMPARE(sigla("n2101", "Descrizione").toString(), QStringLiteral("Vecchia"));
    // The conversion of the old codes belongs to the same transaction, so '22' must not stay
    // marked as new either.
    QCOMPARE(sigla("22", "Nuovo").toInt(), 0);
    // A transaction left open on this shared connection would swallow later writes of the program,
    // so the level has to be back at 0.
    QCOMPARE(tg::ConnessioniAperte(QStringLiteral("dbDolvenstra")).LivelloTransazione(), 0);
    QCOMPARE(m_servizi->messaggi.size(), 1);
    const auto &m = m_servizi->messaggi.at(0);
    // The text between the fixed start and end is the cause of the error, which differs between
    // the two cases, so it is not compared; on failure the whole message is printed.
    QVERIFY2(m.testo.startsWith(QStringLiteral("Aggiornamento delle Sigle Iva non riuscito:\r\n")),
             qPrintable(m.testo));
    QVERIFY(m.testo.endsWith(QStringLiteral("\r\nNessuna Sigla Iva è stata modificata.")));
    QCOMPARE(m.stile, 16);
    QCOMPARE(m.titolo, QStringLiteral("Sigla Iva"));
}

void TestManutenzione::avvisoPraticheAperte_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QStringList>("dopo");
    QTest::newRow("no") << quint8(tqSistema::vbNo) << QStringList();
    QTest::newRow("sì") << quint8(tqSistema::vbYes) << QStringList{"ScaricaAbout", "MostraInterventiAssistenza"};
}

void TestManutenzione::avvisoPraticheAperte()
{
    QFETCH(quint8, risposta);
    QFETCH(QStringList, dopo);
    // 100 characters, of which the message shows 80: 60 "a" and 20 "b". Ending within the "b" part
    // makes a cut at the wrong place visible.
    const QString oggetto = QString(60, QLatin1Char('a')) + QString(40, QLatin1Char('b'));
    Esegui(file(), QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (10, 'Alfa Srl'), "
                                  "(20, 'Beta Spa')"));
    // Six cases, four of them listed: a closing date or priority 0 keeps a case out. The rows are
    // inserted out of order to prove the sorting by priority, highest first. Client 99 has no
    // entry in Rubrica, and its case must still appear, with an empty name.
    Esegui(file(),
           QStringLiteral("INSERT INTO Pratiche (codRubrica, DataApertura, Oggetto, Priorita, DataChiusura) "
                          "VALUES (20, '2023-01-15', 'Verifica impianto', 1, NULL), "
                          "(10, '2024-03-02', ?, 3, NULL), "
                          "(20, '2022-05-01', 'Chiusa', 3, '2022-06-01'), "
                          "(10, '2021-01-01', 'Senza priorità', 0, NULL), "
                          "(99, '2024-02-01', 'Senza cliente', 1, NULL), "
                          "(10, '2024-01-10', 'Media', 2, NULL)"),
           {oggetto});
    m_servizi->risposte.enqueue(risposta);

    md::AvvisoPraticheAperte();

    QCOMPARE(m_servizi->messaggi.size(), 1);
    const auto &m = m_servizi->messaggi.at(0);
    // The number of asterisks is the priority, and dates turn from 2024-03-02 into 02/03/24. The
    // "..." follows each subject, even a short one that was not cut.
    QCOMPARE(m.testo, QStringLiteral("Le seguenti Pratiche Clienti sono ancora aperte:\r\n\r\n"
                                     " *** 02/03/24 - Alfa Srl - ") +
                          oggetto.left(80) +
                          QStringLiteral("...\r\n"
                                         " ** 10/01/24 - Alfa Srl - Media...\r\n"
                                         " * 15/01/23 - Beta Spa - Verifica impianto...\r\n"
                                         " * 01/02/24 -  - Senza cliente...\r\n"
                                         "\r\nVuoi consultarle?"));
    QCOMPARE(m.stile, 292);
    QCOMPARE(m.titolo, QStringLiteral("Attenzione!"));
    // After a yes the two calls must follow the question in this order; after a no the question is
    // all there is.
    QCOMPARE(m_servizi->log, QStringList{"Messaggio(Attenzione!)"} + dopo);
}

// With one closed case and one of priority 0 there is nothing to list, so the question itself must
// not appear. That is why no answer is queued.
void TestManutenzione::nessunaPraticaAperta()
{
    Esegui(file(), QStringLiteral("INSERT INTO Pratiche (codRubrica, DataApertura, Oggetto, Priorita, DataChiusura) "
                                  "VALUES (1, '2022-05-01', 'Chiusa', 3, '2022-06-01'), "
                                  "(1, '2021-01-01', 'Senza priorità', 0, NULL)"));
    md::AvvisoPraticheAperte();
    QVERIFY(m_servizi->log.isEmpty());
}

// Each row names the ID of one pro-forma from the fixed set inserted by the test, and whether it
// must end up closed.
void TestManutenzione::aggiornaPartiteProForma_data()
{
    QTest::addColumn<int>("proForma");
    QTest::addColumn<bool>("chiusa");
    QTest::newRow("senza addebiti, era chiusa") << 1 << false;
    QTest::newRow("tutti gli addebiti fatturati") << 2 << true;
    QTest::newRow("un addebito ancora libero") << 3 << false;
    QTest::newRow("addebito con fattura vuota") << 4 << false;
    QTest::newRow("un addebito fatturato, era aperta") << 5 << true;
    QTest::newRow("addebito libero prima di uno fatturato") << 6 << false;
}

// A pro-forma is closed when it has at least one charge and each of its charges has an issued
// invoice. ID 2 has invoices 5 and 7 and is closed; ID 3 has 9 and 0 and is open. An invoice of
// NULL counts like 0, and 3 and 6 show that the order of the charges does not matter. The charge
// with pro-forma 0 belongs to none of them.
void TestManutenzione::aggiornaPartiteProForma()
{
    QFETCH(int, proForma);
    QFETCH(bool, chiusa);
    Esegui(file(), QStringLiteral("INSERT INTO FattureProForma (ID, PartitaChiusa) VALUES "
                                  "(1, 1), (2, 0), (3, 1), (4, 1), (5, 0), (6, 1), (7, 0)"));
    Esegui(file(), QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaProForma, IDFatturaEmessa) VALUES "
                                  "(2, 5), (2, 7), (3, 9), (3, 0), (4, NULL), (5, 11), (6, 0), (6, 12), (0, 13)"));

    md::AggiornaPartiteProForma();

    // The starting values are mostly the opposite of the expected ones, so an update that did
    // nothing would fail in most cases.
    QCOMPARE(
        Leggi(file(), QStringLiteral("SELECT PartitaChiusa FROM FattureProForma WHERE ID = ?"), {proForma}).toInt(),
        chiusa ? 1 : 0);
    // A pro-forma without charges is open.
    QCOMPARE(Leggi(file(), QStringLiteral("SELECT PartitaChiusa FROM FattureProForma WHERE ID = 7")).toInt(), 0);
}

// Besides dropping apostrophes, the function limits the text to a code page: a character outside
// it, such as Ω or →, becomes one "?". The euro sign and the accented letters survive.
void TestManutenzione::togliApici_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("vuoto") << ""
                           << "";
    QTest::newRow("solo apostrofi") << "'''"
                                    << "";
    QTest::newRow("apostrofo in mezzo") << "L'Aquila d'Abruzzo"
                                        << "LAquila dAbruzzo";
    QTest::newRow("accenti ed euro") << "Città € perché"
                                     << "Città € perché";
    QTest::newRow("fuori dalla code page") << "Ωmega → fine"
                                           << "?mega ? fine";
    // The typographic apostrophe is a different character from the straight one, so it is kept,
    // and it is also in the code page.
    QTest::newRow("virgolette tipografiche") << "l’altro"
                                             << "l’altro";
}

void TestManutenzione::togliApici()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(md::TogliApici(testo), atteso);
}

PROVA_MAIN(TestManutenzione)
} // namespace tst_manutenzione

#include "tst_manutenzione.moc"
