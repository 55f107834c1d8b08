// What the Postel runs read and write on a real company: the invoices of a
// range at their customers' postal branches (ordinary series only, one row
// per invoice, incomplete customers listed), their lines, the company's
// footer; the Postel row's settings and batches with the progressive and its
// guard against a batch recorded meanwhile.
#include "support/AziendaPostel.h"

#include "common/Errore.h"
#include "postel/ArchivioPostel.h"
#include "postel/LetturaPostel.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_letturapostel {

// Runs the Postel reader and the Postel archive against a test company built afresh for each test.
// A test writes customers, invoices or a Postel row through m_d, calls the code under test through
// lettura() or archivio(), and checks the returned structures or the stored row, which
// rigaPostel() flattens into one string. Both accessors build a new object on the same database at
// each call, so what a later call sees has passed through the database. The _data methods supply
// the rows for the test of the same name.
class TestLetturaPostel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selezione_data();
    void selezione();
    void righeEImporti();
    void numeriDellAnno();
    void studio();
    void impostazioni();
    void registrazione_data();
    void registrazione();
    void registratoDaAltri();

private:
    LetturaPostel lettura() const { return LetturaPostel(m_d->db()); }
    ArchivioPostel archivio() const { return ArchivioPostel(m_d->db()); }
    QString rigaPostel() const;
    std::unique_ptr<AziendaPostel> m_d;
};

// QtTest calls this before each test and before each data row, so the rows of selezione() can all
// reuse customer 30 and invoice 4.
void TestLetturaPostel::init()
{
    m_d = std::make_unique<AziendaPostel>();
}

// Runs even when a check has failed. Without the reset, init() would build the next company while
// the old one is still alive, since make_unique runs before the assignment frees it.
void TestLetturaPostel::cleanup()
{
    m_d.reset();
}

// In SQL, joining with a NULL gives NULL, so a single NULL column would empty the whole result: a
// match also proves that all eight columns are set. An empty text shows as two adjacent bars. Only
// the row with the lowest ID is read, so tests that care about extra rows count them separately.
QString TestLetturaPostel::rigaPostel() const
{
    return m_d
        ->valore(QStringLiteral("SELECT PrimoNumeroLotto || '|' || UltimoNumeroLotto || '|' || Anno || '|' || "
                                "ProgressivoLotto || '|' || Responsabile || '|' || CodicePostel || '|' || "
                                "ContoCorrente || '|' || NoteBollettino FROM Postel ORDER BY ID LIMIT 1"))
        .toString();
}

void TestLetturaPostel::selezione_data()
{
    // One customer per row, with its branches; invoice n is of the customer in row n.
    QTest::addColumn<QList<int>>("sedi"); // 1 postal, 0 not postal, 2 postal without CAP, 3 postal, blank address
    // True: the invoice is selected. False: it is left out and its customer is listed as
    // incomplete.
    QTest::addColumn<bool>("scritta");

    QTest::newRow("one postal branch") << QList<int>{1} << true;
    // Guards against a join that yields the invoice once per matching branch.
    QTest::newRow("two postal branches: once") << QList<int>{1, 1} << true;
    QTest::newRow("postal and another: once") << QList<int>{0, 1} << true;
    QTest::newRow("no branch") << QList<int>{} << false;
    QTest::newRow("none postal") << QList<int>{0, 0} << false;
    QTest::newRow("postal without CAP") << QList<int>{0, 2} << false;
    // This branch does have a CAP; only the address is lacking, and one made of spaces counts as
    // missing.
    QTest::newRow("postal with a blank address") << QList<int>{3} << false;
}

void TestLetturaPostel::selezione()
{
    QFETCH(QList<int>, sedi);
    QFETCH(bool, scritta);
    std::vector<AziendaFE::Sede> s;
    for (int k : sedi) {
        // Any code but 0 makes a postal branch; 2 leaves its CAP null, and 3 gets its address
        // overwritten below.
        AziendaFE::Sede sede = AziendaPostel::Postale(k != 0, k == 2 ? QString() : QStringLiteral("20100"));
        if (k == 3)
            sede.Indirizzo = QStringLiteral("   ");
        s.push_back(sede);
    }
    m_d->cliente(30, QStringLiteral("Cliente Prova"), s);
    m_d->fattura(4, 30);
    // Around it: credit notes, self-invoices, other years and numbers out of range are never taken.
    m_d->fattura(4, 30, -1);
    // Number 5 lies inside the range asked for, so only the fourth argument here, and the date on
    // the next invoice, can keep these out.
    m_d->fattura(5, 30, 1, 6);
    m_d->fattura(5, 30, 1, 0, QDate(2023, 12, 31));
    m_d->fattura(9, 30);

    const LetturaPostel::Selezione sel = lettura().Fatture(2024, 3, 5);
    if (scritta) {
        QCOMPARE(sel.fatture.size(), 1);
        QCOMPARE(sel.fatture[0].numero, 4);
        QCOMPARE(sel.fatture[0].ragioneSociale.value_or(QString()), QStringLiteral("Cliente Prova"));
        QCOMPARE(sel.fatture[0].indirizzo.value_or(QString()), QStringLiteral("Via Roma 1"));
        QCOMPARE(sel.fatture[0].cap.value_or(QString()), QStringLiteral("20100"));
        QVERIFY(sel.incompleti.isEmpty());
    } else {
        QVERIFY(sel.fatture.isEmpty());
        QCOMPARE(LetturaPostel::TestoClienti(sel.incompleti), QStringLiteral("30 - Cliente Prova\r\n"));
    }
}

void TestLetturaPostel::righeEImporti()
{
    m_d->cliente(12, QStringLiteral("Rossi Srl"));
    // An empty branch list makes this customer and the next incomplete, so only invoice 7 is
    // selected.
    m_d->cliente(13, QStringLiteral("Bianchi Spa"), {});
    m_d->cliente(11, QStringLiteral("Verdi Snc"), {});
    const qint32 id = m_d->fattura(7, 12);
    AziendaFE::Riga r;
    r.RigaInFattura = QStringLiteral("Spese di bollo");
    r.Importo = Currency::daUnita(2);
    r.TipoAddebito = 1;
    r.codRubrica = 12;
    m_d->riga(id, r);
    AziendaFE::Riga q;
    q.RigaInFattura = QStringLiteral("Visure");
    q.Importo = Currency::daUnita(30);
    q.Quantita = Currency::daUnita(3);
    q.ImportoUnitario = Currency::daUnita(10);
    q.RichiestaQuantita = true;
    q.codRubrica = 12;
    m_d->riga(id, q);
    // Customer 13 has invoices 6 and 9 and customer 11 has invoice 8. In invoice order 13 would
    // come first and appear twice; the list expected at the end is 11, then 13.
    m_d->fattura(6, 13);
    m_d->fattura(8, 11);
    m_d->fattura(9, 13);

    const LetturaPostel::Selezione sel = lettura().Fatture(2024, 1, 100);
    QCOMPARE(sel.fatture.size(), 1);
    const FilePostel::FatturaPostel &f = sel.fatture[0];
    QCOMPARE(f.id, id);
    QCOMPARE(f.data, QDate(2024, 1, 3));
    // Taxable amount and tax add up to the total, 100 + 22 = 122, even though lines of 2 and 30
    // were added after the invoice was created.
    QCOMPARE(f.importo, Currency::daUnita(122));
    QCOMPARE(f.imponibile, Currency::daUnita(100));
    QCOMPARE(f.iva, Currency::daUnita(22));
    QCOMPARE(f.codiceIncasso.size(), 18);
    // The first line, Canone, was created with the invoice; the two added here follow in the order
    // they were written.
    QCOMPARE(f.righe.size(), 3);
    QCOMPARE(f.righe[0].testo, QStringLiteral("Canone"));
    QCOMPARE(f.righe[1].testo, QStringLiteral("Spese di bollo"));
    QCOMPARE(f.righe[1].tipoAddebito, 1);
    QCOMPARE(f.righe[2].richiestaQuantita, true);
    QCOMPARE(f.righe[2].quantita, Currency::daUnita(3));
    QCOMPARE(f.righe[2].importoUnitario, Currency::daUnita(10));
    // The incomplete customers by code, each once.
    QCOMPARE(LetturaPostel::TestoClienti(sel.incompleti), QStringLiteral("11 - Verdi Snc\r\n13 - Bianchi Spa\r\n"));
}

void TestLetturaPostel::numeriDellAnno()
{
    m_d->cliente(12, QStringLiteral("Rossi Srl"));
    // With no invoices the result is an empty optional, not a pair of zeros.
    QVERIFY(!lettura().NumeriDellAnno(2024));
    m_d->fattura(3, 12);
    m_d->fattura(8, 12);
    // Counting this one would lower the minimum to 1; counting either of the next two would raise
    // the maximum to 20 or 30. The expected range stays 3 to 8.
    m_d->fattura(1, 12, -1);
    m_d->fattura(20, 12, 1, 6);
    m_d->fattura(30, 12, 1, 0, QDate(2025, 1, 2));
    QCOMPARE(lettura().NumeriDellAnno(2024), std::make_optional(std::make_pair(qint64(3), qint64(8))));
}

void TestLetturaPostel::studio()
{
    const FilePostel::StudioPostel s = lettura().Studio(QStringLiteral("04"));
    QCOMPARE(s.codiceDitta, QStringLiteral("04"));
    QCOMPARE(s.denominazione, QStringLiteral("Studio Dolvenstra Srl"));
    QCOMPARE(s.piede[0].value_or(QString()), QStringLiteral("Via Garibaldi 10 - 47121 Forlì"));
    // A footer entry without data is absent rather than an empty text, and the entries after it
    // keep their index.
    QVERIFY(!s.piede[2].has_value());
    QCOMPARE(s.piede[3].value_or(QString()), QStringLiteral("www.dolvenstra.it"));
}

void TestLetturaPostel::impostazioni()
{
    QVERIFY(!archivio().Leggi());
    ImpostazioniPostel i;
    i.contoCorrente = QStringLiteral("12345678");
    i.codicePostel = QStringLiteral("ABC123");
    i.noteBollettino = QStringLiteral("Pagare entro 30 giorni");
    archivio().SalvaImpostazioni(i);
    // The first save creates the row with batch numbers 0, an empty year and progressive 1. The
    // unset responsabile is stored as empty text.
    QCOMPARE(rigaPostel(), QStringLiteral("0|0||1||ABC123|12345678|Pagare entro 30 giorni"));
    // Saved again: the same row, its batch and progressive kept.
    m_d->db()->Esegui(QStringLiteral("UPDATE Postel SET ProgressivoLotto = 7, PrimoNumeroLotto = 3"));
    i.responsabile = QStringLiteral("Mario Rossi");
    archivio().SalvaImpostazioni(i);
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 1);
    QCOMPARE(rigaPostel(), QStringLiteral("3|0||7|Mario Rossi|ABC123|12345678|Pagare entro 30 giorni"));
    QCOMPARE(archivio().Leggi()->progressivoLotto, 7);
    // A progressive outside 1 to 36 reads as 1.
    m_d->db()->Esegui(QStringLiteral("UPDATE Postel SET ProgressivoLotto = 0"));
    QCOMPARE(archivio().Leggi()->progressivoLotto, 1);
    // A code longer than its field is refused, nothing written.
    i.codicePostel = QStringLiteral("ABCDEFG");
    // Seven characters are refused, while the six of ABC123 were accepted above.
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().SalvaImpostazioni(i));
    // The progressive is still 0 in the row: reading it as 1 does not correct what is stored.
    QCOMPARE(rigaPostel(), QStringLiteral("3|0||0|Mario Rossi|ABC123|12345678|Pagare entro 30 giorni"));
}

void TestLetturaPostel::registrazione_data()
{
    QTest::addColumn<int>("progressivo"); // 0: no row
    QTest::addColumn<QString>("attesa");
    QTest::newRow("first batch creates the row with 2") << 0 << "5|9|2024|2|Luigi Bianchi|XYZ|999";
    QTest::newRow("10 goes to 11") << 10 << "5|9|2024|11|Luigi Bianchi|XYZ|999";
    // The progressive runs from 1 to 36 and then starts again.
    QTest::newRow("36 goes back to 1") << 36 << "5|9|2024|1|Luigi Bianchi|XYZ|999";
}

void TestLetturaPostel::registrazione()
{
    QFETCH(int, progressivo);
    if (progressivo)
        m_d->postel(progressivo);
    ImpostazioniPostel i;
    i.responsabile = QStringLiteral("Luigi Bianchi");
    i.codicePostel = QStringLiteral("XYZ");
    i.contoCorrente = QStringLiteral("999");
    // The last argument is the progressive the caller read earlier and must match the row. With no
    // row yet it is 1, and the new row stores the next one, 2.
    archivio().RegistraLotto({5, 9, QStringLiteral("2024")}, i, progressivo ? progressivo : 1);
    QFETCH(QString, attesa);
    // The closing bar precedes the empty noteBollettino. The settings passed with the batch are
    // written together with it.
    QCOMPARE(rigaPostel(), attesa + QLatin1Char('|'));
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 1);
}

void TestLetturaPostel::registratoDaAltri()
{
    // The progressive read at opening is no longer the row's: nothing is written.
    m_d->postel(3);
    ImpostazioniPostel i;
    i.responsabile = QStringLiteral("Luigi Bianchi");
    try {
        archivio().RegistraLotto({5, 9, QStringLiteral("2024")}, i, 2);
        // Reached only if the call did not throw.
        QFAIL("registrato");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), ArchivioPostel::LottoGiaRegistrato);
        QCOMPARE(e.Descrizione(), ArchivioPostel::MessaggioLottoRegistratoDaAltri);
    }
    // Still exactly the row that postel(3) wrote, old responsabile included: neither the batch nor
    // the settings got through.
    QCOMPARE(rigaPostel(), QStringLiteral("1|4|2023|3|Mario Rossi|ABC123|12345678|"));
    // No row at all while a batch was read from one: refused as well.
    m_d->db()->Esegui(QStringLiteral("DELETE FROM Postel"));
    // Contrast with registrazione(), where a missing row is accepted with progressive 1; here 3
    // implies a row that has since gone.
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().RegistraLotto({5, 9, QStringLiteral("2024")}, i, 3));
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
}

PROVA_MAIN(TestLetturaPostel)
} // namespace tst_letturapostel

#include "tst_letturapostel.moc"
