// The store of the pro-forma card over a real company database: the lines
// loaded for a new and a saved pro-forma, the numbering and its checks, the
// save in one transaction (a number taken meanwhile, a failure leaving the
// card's Ids at 0, invoiced lines left alone), the delete with the choice
// about the charges, the refusal of an invoiced pro-forma and the side note.
#include "support/AziendaFatture.h"

#include "common/Errore.h"
#include "common/Orologio.h"
#include "invoicing/ArchivioProForma.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_archivioproforma {

namespace ap = ArchivioProForma;

namespace {

// Reads an amount written with a decimal comma, so "12,5" is twelve and a half. The result of
// daTesto is unwrapped with value() and no check, so pass only literals that parse.
Currency euro(const char *testo)
{
    return Currency::daTesto(QString::fromLatin1(testo)).value();
}

// The moment the clock is held at in every test. It shows up in the expected data: a line inserted
// by Salva must carry DataSistema 2024-03-12 09:30:00, so changing it means changing salvaNuova
// too.
const QDateTime Ora(QDate(2024, 3, 12), QTime(9, 30, 0));

} // namespace

// Qt Test runs init and cleanup around each test function, and around each row of its _data table,
// so every row starts from its own company database and Ids never carry over. A slot ending in
// _data only fills the table for the slot of the same name without the suffix.
class TestArchivioProForma : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void caricaRighe_data();
    void caricaRighe();
    void caricaTestata();
    void leggiCliente_data();
    void leggiCliente();

    void numeroProposto_data();
    void numeroProposto();
    void controllaNumeroData_data();
    void controllaNumeroData();
    void domande_data();
    void domande();

    void salvaNuova();
    void salvaEsistente();
    void salvaNumeroPresoNelFrattempo();
    void salvaFallita_data();
    void salvaFallita();
    void salvaAddebitoPresoDaAltri();
    void salvaRigaFatturata_data();
    void salvaRigaFatturata();
    void salvaBloccata_data();
    void salvaBloccata();

    void elimina_data();
    void elimina();
    void domandaEliminazione();

    void rifiutoApertura_data();
    void rifiutoApertura();

    void nota_data();
    void nota();

private:
    // A pro-forma row; returns its ID.
    qint32 proForma(qint32 numero, const QString &data, bool fatturata = false, qint64 cliente = 345);
    // A charge of the queue; returns its ID.
    qint32 addebito(qint64 cliente, const QString &riga, Currency importo, qint32 idProForma = 0, qint32 idFattura = 0,
                    int ordine = 0, const QString &siglaIva = QStringLiteral("   22"));
    // A credit note is a row with a positive amount and segno -1: the sign lives in its own
    // column, not in Importo.
    qint32 fattura(qint32 numero, const QString &data, Currency importo, int segno = 1);
    // The card's pro-forma of customer 345: n. 3 of 12/03/2024, two lines (one new), one VAT row.
    static ap::ProForma scheda();

    // Owns the test database; m_db is a handle taken from it and is released first in cleanup.
    std::unique_ptr<AziendaFatture> m_ditta;
    ap::Db m_db;
};

// The clock is fixed before anything touches the database, so every moment read through Orologio
// during a test is Ora. Customer 345 exists in every test; the others are added by the tests that
// need them.
void TestArchivioProForma::init()
{
    Orologio::Imposta([] { return Ora; });
    m_ditta = std::make_unique<AziendaFatture>();
    m_db = m_ditta->db();
    m_ditta->cliente(345);
    // Codes are stored right-aligned on five characters, "   22" and "  N41", while the card works
    // with the trimmed "22" and "N41". Tests that read the tables expect the padded form and tests
    // that read through the store expect the trimmed one.
    for (const auto &[codice, aliquota] : {std::pair{"   22", 22}, std::pair{"   10", 10}, std::pair{"  N41", 0}})
        m_ditta->InserisciRiga(QStringLiteral("SigleIva"),
                               {{QStringLiteral("Codice"), QString::fromLatin1(codice)},
                                {QStringLiteral("Descrizione"), QString::fromLatin1(codice).trimmed()},
                                {QStringLiteral("Aliquota"), Currency::daUnita(aliquota).comeVariant()}});
}

// Releases in the reverse order of init: the handle goes before the object that gave it, then the
// fixed clock is taken away so that it does not outlive the test.
void TestArchivioProForma::cleanup()
{
    m_db.reset();
    m_ditta.reset();
    Orologio::Imposta({});
}

// Inserts the header directly, without going through Salva, so a test can set up numbers and dates
// in any order, or a header already marked as invoiced. It has no lines and no VAT rows unless the
// test adds them.
qint32 TestArchivioProForma::proForma(qint32 numero, const QString &data, bool fatturata, qint64 cliente)
{
    return m_ditta->InserisciRiga(QStringLiteral("FattureProForma"),
                                  {{QStringLiteral("codRubrica"), cliente},
                                   {QStringLiteral("NumeroDocumento"), numero},
                                   {QStringLiteral("DataDocumento"), data},
                                   {QStringLiteral("PartitaChiusa"), fatturata},
                                   {QStringLiteral("Importo"), euro("100").comeVariant()}});
}

// The stored rate is 22 whatever siglaIva says, which is how caricaRighe can tell a rate read from
// the code's table from one read from the charge. An Id of 0 means not linked, so a charge with
// both Ids at 0 is free. The old DataSistema lets salvaNuova see that a row was kept and not
// inserted again.
qint32 TestArchivioProForma::addebito(qint64 cliente, const QString &riga, Currency importo, qint32 idProForma,
                                      qint32 idFattura, int ordine, const QString &siglaIva)
{
    return m_ditta->InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                                  {{QStringLiteral("codRubrica"), cliente},
                                   {QStringLiteral("RigaInFattura"), riga},
                                   {QStringLiteral("Importo"), importo.comeVariant()},
                                   {QStringLiteral("AliquotaIva"), Currency::daUnita(22).comeVariant()},
                                   {QStringLiteral("CodSiglaIva"), siglaIva},
                                   {QStringLiteral("IDFatturaProForma"), idProForma},
                                   {QStringLiteral("IDFatturaEmessa"), idFattura},
                                   {QStringLiteral("OrdineRighe"), ordine},
                                   {QStringLiteral("DataSistema"), QStringLiteral("2024-01-02 08:00:00")}});
}

// Inserts an invoice of customer 345 directly. It is not tied to any charge: the link is the
// charge's IDFatturaEmessa, set by the test.
qint32 TestArchivioProForma::fattura(qint32 numero, const QString &data, Currency importo, int segno)
{
    return m_ditta->InserisciRiga(QStringLiteral("FattureEmesse"), {{QStringLiteral("codRubrica"), 345},
                                                                    {QStringLiteral("NumeroDocumento"), numero},
                                                                    {QStringLiteral("DataDocumento"), data},
                                                                    {QStringLiteral("Importo"), importo.comeVariant()},
                                                                    {QStringLiteral("SegnoMovimento"), segno},
                                                                    {QStringLiteral("Sezionale"), 0}});
}

// Builds the card in memory only. Its nID and the Ids of its lines stay 0, so Salva inserts
// everything unless a test first puts the Id of an existing charge into a line. The figures agree
// with each other: the lines of 100 and 50 make the taxable 150, and 22% of it is the VAT of 33.
ap::ProForma TestArchivioProForma::scheda()
{
    ap::ProForma pf;
    pf.nCodRubrica = 345;
    pf.nNumeroDocumento = 3;
    pf.dDataDocumento = QDate(2024, 3, 12);
    // Every amount of the header is different, so two columns swapped in the save would show in
    // the string that salvaNuova compares.
    pf.nImportoScontoCassa = euro("1,5");
    pf.totali.nImponibile = euro("150");
    pf.totali.nIva = euro("33");
    pf.totali.nTotaleAltriAddebiti = euro("2");
    pf.totali.nCassa1 = euro("6");
    pf.totali.nCassa2 = euro("0,5");
    pf.totali.nRitenutaAcconto = euro("30");
    pf.totali.nAltraRitenuta = euro("0,25");
    pf.totali.nImporto = euro("159,25");
    ap::RigaProForma a;
    // The apostrophe is deliberate data: salvaNuova and salvaRigaFatturata expect it back from the
    // table unchanged.
    a.cDescrizione = QStringLiteral("Consulenza dell'anno");
    a.nImporto = euro("100");
    a.nAliquotaIva = Currency::daUnita(22);
    a.cSiglaIva = QStringLiteral("22");
    a.cSiglaPrestazione = QStringLiteral("CONS");
    a.cContoRicavo = QStringLiteral("R01");
    // The second line starts as a copy of the first, so rate, VAT code, service code and revenue
    // account are the same; only what is set below differs.
    ap::RigaProForma b = a;
    b.cDescrizione = QStringLiteral("Ore");
    b.nImporto = euro("50");
    // A line by quantity: 4 at 12,50 gives the 50 of nImporto. The first line leaves these fields
    // at their defaults, which salvaNuova expects as zeros in the table.
    b.lRichiestaQuantita = true;
    b.nQuantita = 4;
    b.nImportoUnitario = euro("12,5");
    b.nTipoAddebito = 1;
    pf.righe = {a, b};
    RigaIvaFattura iva;
    iva.cSiglaIva = QStringLiteral("22");
    iva.nAliquota = Currency::daUnita(22);
    iva.nImponibile = euro("150");
    iva.nIva = euro("33");
    iva.cContoRicavo = QStringLiteral("R01");
    // Longer than the 30 characters that are stored: both caricaTestata and salvaNuova expect it
    // cut to "Imponibile al 22% con una desc".
    iva.cAssoggettamento = QStringLiteral("Imponibile al 22% con una descrizione lunga");
    pf.righeIva = {iva};
    return pf;
}

// ---- Loading -------------------------------------------------------------

void TestArchivioProForma::caricaRighe_data()
{
    QTest::addColumn<bool>("nuova");
    QTest::addColumn<QString>("esenzione");
    QTest::addColumn<QStringList>("attese"); // "text|code|rate|no amount"
    // The three free charges all have OrdineRighe 0 and are expected as they were inserted, B
    // before A, so sorting by text would fail here. "Libero B" has no code and comes out as 22.
    // "Solo testo" has code 22 but no amount: its rate is 0 and it is flagged as empty.
    QTest::newRow("nuova: solo addebiti liberi")
        << true << QString() << QStringList{"Libero B|22|22|0", "Libero A|10|10|0", "Solo testo|22|0|1"};
    // The exemption code replaces the code of every line, whether it was empty, 10 or 22, and the
    // rate becomes the 0 of N41. The line without an amount keeps its flag, so a rate of 0 and an
    // empty rate stay distinct.
    QTest::newRow("nuova: codice di esenzione")
        << true << QStringLiteral("N41") << QStringList{"Libero B|N41|0|0", "Libero A|N41|0|0", "Solo testo|N41|0|1"};
    // The rows go in as 3, 1, 2 and must come out by OrdineRighe. A saved pro-forma shows its
    // invoiced line too, and passing N41 must not change codes already saved.
    QTest::newRow("salvata: tutte le sue righe in ordine, esenzione ignorata")
        << false << QStringLiteral("N41") << QStringList{"Riga 1|22|22|0", "Fatturata 2|22|22|0", "Riga 3|22|22|0"};
}

void TestArchivioProForma::caricaRighe()
{
    QFETCH(bool, nuova);
    QFETCH(QString, esenzione);
    QFETCH(QStringList, attese);
    const qint32 id = proForma(1, QStringLiteral("2024-03-01"));
    const qint32 altra = proForma(2, QStringLiteral("2024-03-02"));
    const qint32 idFattura = fattura(1, QStringLiteral("2024-03-05"), euro("10"));
    // Saved with an empty code: the load is expected to give it code 22 and rate 22.
    addebito(345, QStringLiteral("Riga 3"), euro("5"), id, 0, 3, QString());
    addebito(345, QStringLiteral("Riga 1"), euro("5"), id, 0, 1);
    addebito(345, QStringLiteral("Fatturata 2"), euro("5"), id, idFattura, 2);
    // This row and the next two must never be loaded: one belongs to another pro-forma, one is
    // invoiced without a pro-forma, one is of another customer. Each would get in if a single
    // condition of the selection were dropped.
    addebito(345, QStringLiteral("Di altra pro-forma"), euro("5"), altra);
    addebito(345, QStringLiteral("Fatturata libera"), euro("5"), 0, idFattura);
    addebito(999, QStringLiteral("Altro cliente"), euro("5"));
    addebito(345, QStringLiteral("Libero B"), euro("7"), 0, 0, 0, QString());
    // The stored rate 22 of a code whose rate is now 10 is not kept.
    addebito(345, QStringLiteral("Libero A"), euro("8"), 0, 0, 0, QStringLiteral("   10"));
    // A null amount makes this a line of text only.
    addebito(345, QStringLiteral("Solo testo"), Currency(), 0, 0, 0);

    // An Id of 0 asks for the lines of a new pro-forma, that is the free charges of the customer;
    // any other Id asks for the lines of that pro-forma.
    const auto righe = ap::CaricaRighe(m_db, 345, nuova ? 0 : id, esenzione);
    QStringList lette;
    for (const auto &r : righe)
        lette << QStringLiteral("%1|%2|%3|%4")
                     .arg(r.cDescrizione, r.cSiglaIva, r.nAliquotaIva.formatta(QStringLiteral("0")))
                     .arg(r.lAliquotaVuota ? 1 : 0);
    QCOMPARE(lette, attese);
    // Index 1 is "Fatturata 2" after sorting. The loaded line must carry the invoice Id, since
    // that is what marks it as invoiced on the card.
    if (!nuova)
        QCOMPARE(righe.at(1).nIDFatturaEmessa, idFattura);
    // The count uses the same idea of a free charge as the load of a new pro-forma: B, A and "Solo
    // testo" make 3, in every row of the table.
    QCOMPARE(ap::ContaAddebitiLiberi(m_db, 345), 3);
}

// Saves the card and reads it back, so a field written to one column and read from another is
// caught. An Id that does not exist gives an empty result, not an error.
void TestArchivioProForma::caricaTestata()
{
    QVERIFY(!ap::Carica(m_db, 77));
    ap::ProForma pf = scheda();
    ap::Salva(m_db, pf);
    // Salva has put the new Id into pf, and that is the only link to the row just written.
    const auto letta = ap::Carica(m_db, pf.nID);
    QVERIFY(letta);
    QCOMPARE(letta->nNumeroDocumento, 3);
    QCOMPARE(letta->dDataDocumento, QDate(2024, 3, 12));
    QCOMPARE(letta->nImportoScontoCassa, euro("1,5"));
    QCOMPARE(letta->totali.nImporto, euro("159,25"));
    QCOMPARE(letta->totali.nAltraRitenuta, euro("0,25"));
    QCOMPARE(letta->totali.nCassa2, euro("0,5"));
    QCOMPARE(letta->righe.size(), size_t(2));
    QCOMPARE(letta->righe.at(1).cDescrizione, QStringLiteral("Ore"));
    QCOMPARE(letta->righe.at(1).nQuantita, 4.0);
    QCOMPARE(letta->righeIva.size(), size_t(1));
    QCOMPARE(letta->righeIva.at(0).cAssoggettamento, QStringLiteral("Imponibile al 22% con una desc"));
    QVERIFY(!letta->lPartitaChiusa);
}

void TestArchivioProForma::leggiCliente_data()
{
    QTest::addColumn<bool>("privato");
    QTest::addColumn<int>("alqCliente");
    QTest::addColumn<QString>("annoEsenzione");
    QTest::addColumn<int>("alqAzienda");
    QTest::addColumn<int>("attesa");
    QTest::addColumn<QString>("esenzione");
    // The rule behind these rows: a company customer takes the rate of the firm when there is one,
    // otherwise its own; a private customer takes only its own. With 4 on the customer and 20 on
    // the firm, a company gets 20 and a private customer 4.
    QTest::newRow("azienda con ritenuta") << false << 0 << QString() << 20 << 20 << QString();
    QTest::newRow("azienda vince sul cliente") << false << 4 << QString() << 20 << 20 << QString();
    QTest::newRow("privato") << true << 0 << QString() << 20 << 0 << QString();
    QTest::newRow("privato con aliquota propria") << true << 4 << QString() << 20 << 4 << QString();
    QTest::newRow("azienda senza ritenuta") << false << 4 << QString() << 0 << 4 << QString();
    // The exemption counts only when its year is the one asked for, here 2024; the same letter for
    // 2023 gives an empty code and an empty description.
    QTest::newRow("esenzione dell'anno") << false << 0 << QStringLiteral("2024") << 20 << 20 << QStringLiteral("N41");
    QTest::newRow("esenzione di altro anno") << false << 0 << QStringLiteral("2023") << 20 << 20 << QString();
}

void TestArchivioProForma::leggiCliente()
{
    QFETCH(bool, privato);
    QFETCH(int, alqCliente);
    QFETCH(QString, annoEsenzione);
    QFETCH(int, alqAzienda);
    QFETCH(int, attesa);
    QFETCH(QString, esenzione);
    // Code and letter are stored with spaces around them, and the expected values have none:
    // LeggiCliente must trim both.
    m_ditta->cliente(7, privato, Currency::daUnita(alqCliente), 0, annoEsenzione, QStringLiteral(" N41 "),
                     QStringLiteral(" Lettera 12/2024 "));
    // A private customer chosen before on the same card leaves nothing behind.
    m_ditta->cliente(8, true);
    // Customer 8 is private with no rate of its own, so it gives 0 even when the firm has 20.
    // Reading it just before customer 7 would show any value kept from one call to the next.
    QVERIFY(ap::LeggiCliente(m_db, 8, 2024, Currency::daUnita(alqAzienda)).nAliquotaRitenuta.isZero());
    const ap::DatiCliente d = ap::LeggiCliente(m_db, 7, 2024, Currency::daUnita(alqAzienda));
    QVERIFY(d.lTrovato);
    QCOMPARE(d.nAliquotaRitenuta, Currency::daUnita(attesa));
    QCOMPARE(d.cSiglaIvaEsenzione, esenzione);
    // The description goes with the code: without a valid exemption it must be empty too, even
    // though the customer's row holds one.
    QCOMPARE(d.cDescrizioneEsenzione, esenzione.isEmpty() ? QString() : QStringLiteral("Lettera 12/2024"));
    // An unknown customer is reported through lTrovato and does not throw.
    QVERIFY(!ap::LeggiCliente(m_db, 404, 2024, Currency::daUnita(alqAzienda)).lTrovato);
}

// ---- Numbering -------------------------------------------------------------

void TestArchivioProForma::numeroProposto_data()
{
    QTest::addColumn<QStringList>("esistenti"); // "number:yyyy-mm-dd"
    QTest::addColumn<int>("atteso");
    QTest::newRow("primo dell'anno") << QStringList{"9:2023-12-31"} << 1;
    // The highest number, 7, is neither the first nor the last inserted, so the answer 8 can come
    // only from the maximum: a count of the rows would give 4, the last row 3.
    QTest::newRow("dopo il più alto") << QStringList{"1:2024-01-05", "7:2024-02-01", "2:2024-01-09"} << 8;
    // The year is taken from the date of the document, and both a later and an earlier year have
    // higher numbers that must be ignored.
    QTest::newRow("altri anni non contano") << QStringList{"3:2024-01-05", "40:2025-01-01", "50:2023-06-01"} << 4;
}

void TestArchivioProForma::numeroProposto()
{
    QFETCH(QStringList, esistenti);
    QFETCH(int, atteso);
    for (const QString &e : esistenti)
        proForma(e.section(QLatin1Char(':'), 0, 0).toInt(), e.section(QLatin1Char(':'), 1));
    QCOMPARE(ap::NumeroProposto(m_db, 2024), atteso);
}

void TestArchivioProForma::controllaNumeroData_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<int>("atteso");
    QTest::addColumn<bool>("spostato");
    QTest::addColumn<QString>("rifiuto");
    // Numbers 5 (10/03), 6 (15/03), 8 (20/03) of 2024; 9 of 2023.
    QTest::newRow("7 tra 6 e 8") << 7 << QDate(2024, 3, 17) << 7 << false << QString();
    QTest::newRow("7 uguale al 6") << 7 << QDate(2024, 3, 15) << 7 << false << QString();
    QTest::newRow("7 uguale all'8") << 7 << QDate(2024, 3, 20) << 7 << false << QString();
    QTest::newRow("7 prima del 6") << 7 << QDate(2024, 3, 14) << 7 << false
                                   << QStringLiteral("Valore minimo consentito: 15/03/2024");
    QTest::newRow("7 dopo l'8") << 7 << QDate(2024, 3, 21) << 7 << false
                                << QStringLiteral("Valore massimo consentito: 20/03/2024");
    // A number already taken is replaced by the highest of the year plus one: 8 gives 9. The date
    // is then checked against the new place, after n. 8 of 20/03, so 25/03 passes.
    QTest::newRow("6 preso: spostato al 9") << 6 << QDate(2024, 3, 25) << 9 << true << QString();
    // Here the number moves and the date is refused in the same call: 11/03 is before the 20/03 of
    // n. 8. The new number is still returned along with the refusal, so a caller has to look at
    // both.
    QTest::newRow("6 preso e data prima dell'8")
        << 6 << QDate(2024, 3, 11) << 9 << true << QStringLiteral("Valore minimo consentito: 20/03/2024");
    // There is no lower number in 2024, so only the upper limit applies, the 10/03 of n. 5.
    QTest::newRow("4 prima del 5") << 4 << QDate(2024, 3, 11) << 4 << false
                                   << QStringLiteral("Valore massimo consentito: 10/03/2024");
    // The n. 9 in the table is of 2023, so it neither takes the number nor limits the date; the
    // lower limit comes from n. 8.
    QTest::newRow("9 libero nel 2024") << 9 << QDate(2024, 4, 1) << 9 << false << QString();
    // The 5 of 2024 does not count as taken for a date in 2023. The only neighbour in that year is
    // n. 9 of 30/12, well after 2 January.
    QTest::newRow("5 nel 2023: altro anno") << 5 << QDate(2023, 1, 2) << 5 << false << QString();
}

void TestArchivioProForma::controllaNumeroData()
{
    QFETCH(int, numero);
    QFETCH(QDate, data);
    QFETCH(int, atteso);
    QFETCH(bool, spostato);
    QFETCH(QString, rifiuto);
    proForma(5, QStringLiteral("2024-03-10"));
    proForma(6, QStringLiteral("2024-03-15"));
    proForma(8, QStringLiteral("2024-03-20"));
    proForma(9, QStringLiteral("2023-12-30"));
    const ap::EsitoNumeroData e = ap::ControllaNumeroData(m_db, numero, data);
    QCOMPARE(e.nNumero, atteso);
    QCOMPARE(e.lNumeroSpostato, spostato);
    QCOMPARE(e.cRifiuto, rifiuto);
    // The title is part of the texts shown to the user, so it is fixed here with the refusals.
    QCOMPARE(ap::TitoloData, QStringLiteral("Data fattura"));
}

void TestArchivioProForma::domande_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("usato");
    QTest::addColumn<QString>("sequenza");
    // Numbers 4 and 5 of 2024.
    QTest::newRow("5 preso") << 5 << QDate(2024, 3, 10)
                             << QStringLiteral(
                                    "La fattura n. 5 dell'anno 2024 è già stata elaborata!\r\nVuoi continuare?")
                             << QString();
    QTest::newRow("6 in sequenza") << 6 << QDate(2024, 3, 10) << QString() << QString();
    // The highest number of 2024 is 5, so 6 is the next one and raises nothing, while 7 leaves a
    // gap and must be confirmed.
    QTest::newRow("7 fuori sequenza")
        << 7 << QDate(2024, 3, 10) << QString()
        << QStringLiteral("Il numero di fattura non sembra in sequenza corretta.\r\nConfermi il numero 7?");
    // The year 2025 has no pro-formas, so 1 is the regular start and 5 is out of sequence. The 5
    // of 2024 does not make the 5 of 2025 a used number.
    QTest::newRow("1 mai") << 1 << QDate(2025, 1, 2) << QString() << QString();
    QTest::newRow("5 del 2025 fuori sequenza")
        << 5 << QDate(2025, 1, 2) << QString()
        << QStringLiteral("Il numero di fattura non sembra in sequenza corretta.\r\nConfermi il numero 5?");
}

void TestArchivioProForma::domande()
{
    QFETCH(int, numero);
    QFETCH(QDate, data);
    QFETCH(QString, usato);
    QFETCH(QString, sequenza);
    proForma(4, QStringLiteral("2024-03-01"));
    proForma(5, QStringLiteral("2024-03-10"));
    QCOMPARE(ap::DomandaNumeroUsato(m_db, numero, data), usato);
    QCOMPARE(ap::DomandaSequenza(m_db, numero, data), sequenza);
}

// ---- Save --------------------------------------------------------------------

void TestArchivioProForma::salvaNuova()
{
    // A free charge of the customer put into the new pro-forma, and a typed line.
    const qint32 libero = addebito(345, QStringLiteral("Libero"), euro("100"));
    ap::ProForma pf = scheda();
    // An Id on the line makes Salva update that charge in place, while the second line, with Id 0,
    // is inserted. The charge keeps its Id and its old DataSistema but takes the text of the card.
    pf.righe[0].nIdImportoDaFatturare = libero;
    const ap::EsitoSalvataggio e = ap::Salva(m_db, pf);
    QVERIFY(e.lSalvato);
    QVERIFY(!e.lNumeroSpostato);
    QCOMPARE(e.nNumeroDocumento, 3);
    // Salva writes the new Ids back into the card, which the next save needs to update these rows
    // and not insert them again.
    QVERIFY(pf.nID > 0);
    QVERIFY(pf.righe[1].nIdImportoDaFatturare > 0);
    QCOMPARE(pf.righe[0].nIdImportoDaFatturare, libero);

    // Amounts are stored as integers scaled by 10000, so 159,25 becomes 1592500 and 0,25 becomes
    // 2500. In SQL a null joined with || makes the whole string null, so this comparison also
    // proves that no column listed is null; the brackets make the empty CodiceIncasso visible.
    QCOMPARE(m_ditta
                 ->valore(QStringLiteral("SELECT codRubrica || '|' || NumeroDocumento || '|' || DataDocumento || "
                                         "'|' || Importo || '|' || Imponibile || '|' || Iva || '|' || "
                                         "TotaleAltriAddebiti || '|' || Cassa1 || '|' || Cassa2 || '|' || "
                                         "RitenutaAcconto || '|' || AltraRitenuta || '|' || ImportoScontoCassa "
                                         "|| '|' || Sezionale || '|[' || CodiceIncasso || ']' "
                                         "FROM FattureProForma WHERE ID = ?"),
                          {pf.nID})
                 .toString(),
             QStringLiteral("345|3|2024-03-12|1592500|1500000|330000|20000|60000|5000|300000|2500|15000|0|[]"));
    // Lines in order, OrdineRighe 1..n; only the new line is dated now.
    const QString righe =
        QStringLiteral("SELECT group_concat(RigaInFattura || '|' || OrdineRighe || '|' || IDFatturaProForma || '|' || "
                       "CodSiglaIva || '|' || Quantita || '|' || ImportoUnitario || '|' || TipoAddebito || '|' || "
                       "RichiestaQuantita || '|' || DataSistema || '|' || FlagElimina, ';') FROM "
                       "(SELECT * FROM ImportiDaFatturare ORDER BY ID)");
    const QString id = QString::number(pf.nID);
    QCOMPARE(m_ditta->valore(righe).toString(),
             QStringLiteral("Consulenza dell'anno|1|%1|   22|0|0|0|0|2024-01-02 08:00:00|0;"
                            "Ore|2|%1|   22|40000|125000|1|1|2024-03-12 09:30:00|0")
                 .arg(id));
    QCOMPARE(m_ditta
                 ->valore(QStringLiteral("SELECT CodSiglaIva || '|' || AliquotaIva || '|' || Imponibile || '|' || "
                                         "Iva || '|' || CodPianoDeiConti || '|' || Assoggettamento FROM "
                                         "FattureProFormaDettaglioIva WHERE IDFatturaProForma = ?"),
                          {pf.nID})
                 .toString(),
             QStringLiteral("   22|220000|1500000|330000|R01|Imponibile al 22% con una desc"));
}

// Saves a card a second time after its grid has changed. What decides the fate of each row is the
// Id on the line: a line with an Id is updated, one without is inserted, and a stored row whose Id
// is no longer on the card is deleted.
void TestArchivioProForma::salvaEsistente()
{
    ap::ProForma pf = scheda();
    ap::Salva(m_db, pf);
    const qint32 primo = pf.righe[0].nIdImportoDaFatturare;
    const qint32 secondo = pf.righe[1].nIdImportoDaFatturare;
    // The first line removed from the grid, the second changed, a new one first.
    ap::ProForma modificata = pf;
    modificata.righe.erase(modificata.righe.begin());
    modificata.righe[0].cDescrizione = QStringLiteral("Ore di marzo");
    ap::RigaProForma nuova;
    nuova.cDescrizione = QStringLiteral("Nuova");
    nuova.nImporto = euro("1");
    nuova.cSiglaIva = QStringLiteral("10");
    modificata.righe.insert(modificata.righe.begin(), nuova);
    // With no VAT rows on the card the old one must go as well: the summary is replaced, not added
    // to.
    modificata.righeIva.clear();
    const ap::EsitoSalvataggio e = ap::Salva(m_db, modificata);
    QVERIFY(e.lSalvato);
    QCOMPARE(modificata.nID, pf.nID);
    // A line taken off the grid is deleted from the charges, not released for another document as
    // Elimina can do.
    QCOMPARE(m_ditta->conteggio(QStringLiteral("ImportiDaFatturare"), QStringLiteral("ID = ?"), {primo}), 0);
    // OrdineRighe follows the position on the grid, so the inserted line becomes 1 and the line
    // kept stays at 2, with its own Id.
    QCOMPARE(m_ditta
                 ->valore(QStringLiteral("SELECT group_concat(RigaInFattura || '|' || OrdineRighe, ';') FROM "
                                         "(SELECT * FROM ImportiDaFatturare ORDER BY OrdineRighe)"))
                 .toString(),
             QStringLiteral("Nuova|1;Ore di marzo|2"));
    QCOMPARE(modificata.righe[1].nIdImportoDaFatturare, secondo);
    QCOMPARE(m_ditta->conteggio(QStringLiteral("FattureProFormaDettaglioIva")), 0);
    QCOMPARE(m_ditta->conteggio(QStringLiteral("FattureProForma")), 1);
}

void TestArchivioProForma::salvaNumeroPresoNelFrattempo()
{
    proForma(1, QStringLiteral("2024-01-10"));
    ap::ProForma pf = scheda(); // n. 3, checked by the card while free
    // Another PC stores n. 3 and n. 4 before this save.
    m_ditta->InserisciRigaAltroPc(QStringLiteral("FattureProForma"),
                                  {{QStringLiteral("codRubrica"), 345},
                                   {QStringLiteral("NumeroDocumento"), 3},
                                   {QStringLiteral("DataDocumento"), QStringLiteral("2024-03-12")}});
    m_ditta->InserisciRigaAltroPc(QStringLiteral("FattureProForma"),
                                  {{QStringLiteral("codRubrica"), 345},
                                   {QStringLiteral("NumeroDocumento"), 4},
                                   {QStringLiteral("DataDocumento"), QStringLiteral("2024-03-12")}});
    const ap::EsitoSalvataggio e = ap::Salva(m_db, pf);
    QVERIFY(e.lSalvato);
    QVERIFY(e.lNumeroSpostato);
    QCOMPARE(e.nNumeroDocumento, 5);
    // The card is updated with the number really used, the same one returned and stored, so the
    // three can't disagree.
    QCOMPARE(pf.nNumeroDocumento, 5);
    QCOMPARE(
        m_ditta->valore(QStringLiteral("SELECT NumeroDocumento FROM FattureProForma WHERE ID = ?"), {pf.nID}).toInt(),
        5);
    // The n. 3 of the other PC is still there and is the only one.
    QCOMPARE(m_ditta->conteggio(QStringLiteral("FattureProForma"), QStringLiteral("NumeroDocumento = 3")), 1);
}

void TestArchivioProForma::salvaFallita_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("operazione");
    QTest::addColumn<bool>("esistente");
    // Each row names the table and the operation made to fail. The first three stop the save of a
    // new pro-forma at the header, at the inserted line and at the VAT summary; the last two need
    // a pro-forma already saved, since only then is there a row to delete or update.
    QTest::newRow("testata nuova") << QStringLiteral("FattureProForma") << QStringLiteral("INSERT") << false;
    QTest::newRow("riga nuova") << QStringLiteral("ImportiDaFatturare") << QStringLiteral("INSERT") << false;
    QTest::newRow("riepilogo Iva") << QStringLiteral("FattureProFormaDettaglioIva") << QStringLiteral("INSERT")
                                   << false;
    QTest::newRow("righe tolte") << QStringLiteral("ImportiDaFatturare") << QStringLiteral("DELETE") << true;
    QTest::newRow("testata salvata") << QStringLiteral("FattureProForma") << QStringLiteral("UPDATE") << true;
}

void TestArchivioProForma::salvaFallita()
{
    QFETCH(QString, tabella);
    QFETCH(QString, operazione);
    QFETCH(bool, esistente);
    const qint32 libero = addebito(345, QStringLiteral("Libero"), euro("100"));
    ap::ProForma pf = scheda();
    pf.righe[0].nIdImportoDaFatturare = libero;
    if (esistente) {
        // This first save must succeed, so it comes before the fault is set; it also gives the
        // card the Ids that the failed save has to leave as they are.
        ap::Salva(m_db, pf);
        pf.righe.pop_back(); // a line removed: the sweep has something to delete
        pf.righe[0].cDescrizione = QStringLiteral("Cambiata");
    }
    // Copy of the card and of the tables just before the failing save, to compare with afterwards.
    // The text of the charges includes Id, pro-forma and order, so a row linked or renumbered and
    // then not restored would show.
    const ap::ProForma prima = pf;
    const QString righePrima = m_ditta
                                   ->valore(QStringLiteral("SELECT group_concat(ID || RigaInFattura || "
                                                           "IDFatturaProForma || OrdineRighe) FROM "
                                                           "ImportiDaFatturare"))
                                   .toString();
    const int proFormaPrima = m_ditta->conteggio(QStringLiteral("FattureProForma"));
    m_ditta->guasto(tabella, operazione);
    try {
        ap::Salva(m_db, pf);
        QFAIL("the save should have failed");
    } catch (const Errore &e) {
        // The message starts with the fixed text of the store, then on a new line gives the cause,
        // here the text of the fault, so the user sees both what failed and why.
        QVERIFY2(e.Descrizione().startsWith(ap::MessaggioErrore + QStringLiteral("\r\n")), qPrintable(e.Descrizione()));
        QVERIFY2(e.Descrizione().contains(QStringLiteral("guasto")), qPrintable(e.Descrizione()));
    }
    // The card keeps what it had: a new pro-forma's Ids stay 0.
    QCOMPARE(pf.nID, prima.nID);
    QCOMPARE(pf.nNumeroDocumento, prima.nNumeroDocumento);
    QCOMPARE(pf.righe.size(), prima.righe.size());
    for (size_t i = 0; i < pf.righe.size(); ++i)
        QCOMPARE(pf.righe[i].nIdImportoDaFatturare, prima.righe[i].nIdImportoDaFatturare);
    // Only for a new pro-forma: in the other case the card has a single line left, and righe[1]
    // would be out of range. The first line is not checked against 0 because it carries the Id of
    // the free charge.
    if (!esistente) {
        QCOMPARE(pf.nID, 0);
        QCOMPARE(pf.righe[1].nIdImportoDaFatturare, 0);
    }
    // Nothing written.
    QCOMPARE(m_ditta->conteggio(QStringLiteral("FattureProForma")), proFormaPrima);
    QCOMPARE(m_ditta
                 ->valore(QStringLiteral("SELECT group_concat(ID || RigaInFattura || IDFatturaProForma || "
                                         "OrdineRighe) FROM ImportiDaFatturare"))
                 .toString(),
             righePrima);
    // The marks used while saving belong to the same transaction, so after a failure none may be
    // left: a row still marked could be deleted by a later save.
    QCOMPARE(m_ditta->conteggio(QStringLiteral("ImportiDaFatturare"), QStringLiteral("FlagElimina <> 0")), 0);
}

void TestArchivioProForma::salvaAddebitoPresoDaAltri()
{
    // The card offered a free charge; another user's batch put it into a
    // pro-forma of its own before this save.
    const qint32 libero = addebito(345, QStringLiteral("Libero"), euro("100"));
    ap::ProForma pf = scheda();
    pf.righe[0].nIdImportoDaFatturare = libero;
    // The refusal quotes the text of the line, so the user knows which one to take off the card.
    pf.righe[0].cDescrizione = QStringLiteral("Libero");
    const qint32 altra = proForma(1, QStringLiteral("2024-03-01"));
    // Goes through the other workstation's connection, so the card still believes the charge is
    // free when it saves.
    m_ditta->altroPc()->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaProForma = ? WHERE ID = ?"),
                               {altra, libero});
    try {
        ap::Salva(m_db, pf);
        QFAIL("the save should have been refused");
    } catch (const Errore &e) {
        QVERIFY2(e.Descrizione().contains(QStringLiteral("La riga \"Libero\" non è più tra gli addebiti.")),
                 qPrintable(e.Descrizione()));
    }
    // The whole save is refused, not just the line: the card gets no Id, the charge stays with the
    // other pro-forma, and neither the new header nor the card's second line, "Ore", has been
    // written.
    QCOMPARE(pf.nID, 0);
    QCOMPARE(m_ditta->valore(QStringLiteral("SELECT IDFatturaProForma FROM ImportiDaFatturare WHERE ID = ?"), {libero})
                 .toInt(),
             altra);
    QCOMPARE(m_ditta->conteggio(QStringLiteral("FattureProForma")), 1);
    QCOMPARE(m_ditta->conteggio(QStringLiteral("ImportiDaFatturare")), 1);
}

void TestArchivioProForma::salvaRigaFatturata_data()
{
    QTest::addColumn<bool>("tolta");
    QTest::newRow("cambiata nella scheda") << false;
    QTest::newRow("tolta dalla scheda") << true;
}

// Once a line is invoiced its row is frozen. The save must succeed for the other lines but ignore
// whatever the card did to this one, be it a new text or its removal.
void TestArchivioProForma::salvaRigaFatturata()
{
    QFETCH(bool, tolta);
    ap::ProForma pf = scheda();
    ap::Salva(m_db, pf);
    const qint32 riga = pf.righe[0].nIdImportoDaFatturare;
    // Another user invoices the first line after the card loaded it.
    const qint32 idFattura = fattura(1, QStringLiteral("2024-03-20"), euro("100"));
    m_ditta->altroPc()->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = ? WHERE ID = ?"),
                               {idFattura, riga});
    if (tolta)
        pf.righe.erase(pf.righe.begin());
    else
        pf.righe[0].cDescrizione = QStringLiteral("Riscritta");
    // In both cases the last line is "Ore", which is not invoiced, so its change must reach the
    // table; it proves that the save was not simply skipped.
    pf.righe.back().cDescrizione = QStringLiteral("Ore cambiate");
    const ap::EsitoSalvataggio e = ap::Salva(m_db, pf);
    QVERIFY(e.lSalvato);
    // Text, pro-forma, invoice and order are as in the first save, and the deletion flag is back
    // to 0 even when the line is missing from the card.
    QCOMPARE(m_ditta
                 ->valore(QStringLiteral("SELECT RigaInFattura || '|' || IDFatturaProForma || '|' || "
                                         "IDFatturaEmessa || '|' || OrdineRighe || '|' || FlagElimina FROM "
                                         "ImportiDaFatturare WHERE ID = ?"),
                          {riga})
                 .toString(),
             QStringLiteral("Consulenza dell'anno|%1|%2|1|0").arg(pf.nID).arg(idFattura));
    QCOMPARE(m_ditta->conteggio(QStringLiteral("ImportiDaFatturare"), QStringLiteral("RigaInFattura = 'Ore cambiate'")),
             1);
}

void TestArchivioProForma::salvaBloccata_data()
{
    QTest::addColumn<bool>("chiusaNellaScheda");
    // The two rows test the two sources separately: in the first only the card says that the
    // pro-forma is closed, in the second only the table does. Either one must be enough to block
    // the save.
    QTest::newRow("fatturata al caricamento") << true;
    QTest::newRow("fatturata nel frattempo") << false;
}

void TestArchivioProForma::salvaBloccata()
{
    QFETCH(bool, chiusaNellaScheda);
    ap::ProForma pf = scheda();
    ap::Salva(m_db, pf);
    if (!chiusaNellaScheda)
        m_ditta->altroPc()->Esegui(QStringLiteral("UPDATE FattureProForma SET PartitaChiusa = 1 WHERE ID = ?"),
                                   {pf.nID});
    // The copy changes a text, removes a line and alters the total, so a save that went through
    // even partly would be seen in one of the checks below.
    ap::ProForma cambiata = pf;
    cambiata.righe[0].cDescrizione = QStringLiteral("Non scritta");
    cambiata.righe.pop_back();
    cambiata.totali.nImporto = euro("1");
    const ap::EsitoSalvataggio e = ap::Salva(m_db, cambiata, chiusaNellaScheda);
    QVERIFY(!e.lSalvato);
    // A blocked save is a normal outcome told by lBloccato, not an exception; a caller that only
    // catches Errore would take it for a success.
    QVERIFY(e.lBloccato);
    QCOMPARE(
        m_ditta->conteggio(QStringLiteral("ImportiDaFatturare"), QStringLiteral("IDFatturaProForma = ?"), {pf.nID}), 2);
    QCOMPARE(m_ditta->conteggio(QStringLiteral("ImportiDaFatturare"), QStringLiteral("RigaInFattura = 'Non scritta'")),
             0);
    QCOMPARE(m_ditta->valore(QStringLiteral("SELECT Importo FROM FattureProForma WHERE ID = ?"), {pf.nID}).toLongLong(),
             1592500);
}

// ---- Delete --------------------------------------------------------------------

void TestArchivioProForma::elimina_data()
{
    QTest::addColumn<bool>("conserva");
    QTest::addColumn<QString>("attese"); // the rows left: "text|pro-forma|invoice"
    // Keeping the charges sets their pro-forma to 0, so they can be used again. The invoiced one
    // loses the link too but keeps its invoice, and the charge of another pro-forma is not
    // touched.
    QTest::newRow("Sì: tutti liberati") << true << QStringLiteral("Libera|0|0;Fatturata|0|F;Altra|A|0");
    // Without keeping them, only the charges not yet invoiced are deleted. "Fatturata" stays in
    // both cases, since an issued invoice depends on it.
    QTest::newRow("No: eliminati i non fatturati") << false << QStringLiteral("Fatturata|0|F;Altra|A|0");
}

void TestArchivioProForma::elimina()
{
    QFETCH(bool, conserva);
    QFETCH(QString, attese);
    ap::ProForma pf = scheda();
    pf.righe.pop_back();
    ap::Salva(m_db, pf);
    const qint32 altra = proForma(9, QStringLiteral("2024-03-30"));
    const qint32 idFattura = fattura(1, QStringLiteral("2024-03-20"), euro("100"));
    // There is no WHERE because at this point the line just saved is the only charge; the other
    // two are added after it and must stay after it.
    m_db->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET RigaInFattura = 'Libera'"));
    addebito(345, QStringLiteral("Fatturata"), euro("5"), pf.nID, idFattura);
    addebito(345, QStringLiteral("Altra"), euro("5"), altra);
    ap::Elimina(m_db, pf.nID, conserva);
    QString righe = m_ditta
                        ->valore(QStringLiteral("SELECT group_concat(RigaInFattura || '|' || IDFatturaProForma || "
                                                "'|' || IDFatturaEmessa, ';') FROM (SELECT * FROM "
                                                "ImportiDaFatturare ORDER BY ID)"))
                        .toString();
    // Ids become letters so the expected text does not depend on them. The pro-forma goes first
    // because its pattern is closed by bars on both sides, while that of the invoice is open at
    // the end and could match the start of a longer Id.
    righe.replace(QStringLiteral("|%1|").arg(altra), QStringLiteral("|A|"))
        .replace(QStringLiteral("|%1").arg(idFattura), QStringLiteral("|F"));
    QCOMPARE(righe, attese);
    QCOMPARE(m_ditta->conteggio(QStringLiteral("FattureProForma"), QStringLiteral("ID = ?"), {pf.nID}), 0);
    // The VAT rows go with the header in both cases.
    QCOMPARE(m_ditta->conteggio(QStringLiteral("FattureProFormaDettaglioIva")), 0);
}

void TestArchivioProForma::domandaEliminazione()
{
    const qint32 id = proForma(5, QStringLiteral("2024-03-10"));
    QCOMPARE(ap::DomandaEliminazione(m_db, id),
             QStringLiteral("Confermi l'eliminazione della fattura pro-forma\r\n5 del 10/03/2024?"));
    // A failed delete deletes nothing and tells why.
    const qint32 libero = addebito(345, QStringLiteral("Libera"), euro("5"), id);
    // The fault hits the header's own deletion. The charge, which would have been deleted because
    // conserva is false, must still be there and still linked: all of Elimina is one transaction.
    m_ditta->guasto(QStringLiteral("FattureProForma"), QStringLiteral("DELETE"));
    QVERIFY_THROWS_EXCEPTION(Errore, ap::Elimina(m_db, id, false));
    QCOMPARE(m_ditta->conteggio(QStringLiteral("ImportiDaFatturare"),
                                QStringLiteral("ID = ? AND IDFatturaProForma = ?"), {libero, id}),
             1);
    QCOMPARE(m_ditta->conteggio(QStringLiteral("FattureProForma")), 1);
    // An unknown Id throws here, unlike Carica, which returns an empty result.
    QVERIFY_THROWS_EXCEPTION(Errore, ap::DomandaEliminazione(m_db, 404));
}

// ---- Invoiced pro-formas ---------------------------------------------------------

void TestArchivioProForma::rifiutoApertura_data()
{
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<QString>("atteso");
    // Amounts are shown in Italian form with two decimals, and the sign column is applied: 12 with
    // segno -1 appears as -12,00. Each invoice has its own line, the last one also ended by a line
    // break.
    QTest::newRow("fatturata, con nota di credito") << true
                                                    << QStringLiteral("È già stato emesso il documento definitivo!\r\n"
                                                                      "Fattura n. 7 del 20/03/2024 di Euro 1.234,50\r\n"
                                                                      "Fattura n. 2 del 25/03/2024 di Euro -12,00\r\n");
    // The linked invoices are the same as in the row above, yet the answer is empty: what refuses
    // the opening is PartitaChiusa on the header, not the links of the charges.
    QTest::newRow("non fatturata") << false << QString();
}

void TestArchivioProForma::rifiutoApertura()
{
    QFETCH(bool, chiusa);
    QFETCH(QString, atteso);
    const qint32 id = proForma(5, QStringLiteral("2024-03-10"), chiusa);
    const qint32 f1 = fattura(7, QStringLiteral("2024-03-20"), euro("1234,5"));
    const qint32 nc = fattura(2, QStringLiteral("2024-03-25"), euro("12"), -1);
    const qint32 altra = fattura(8, QStringLiteral("2024-03-26"), euro("99"));
    // Two charges point to the same invoice, which must be listed once. The charge with no invoice
    // adds nothing, and n. 8 is left out because its charge does not come from this pro-forma.
    addebito(345, QStringLiteral("a"), euro("1"), id, f1);
    addebito(345, QStringLiteral("b"), euro("1"), id, f1);
    addebito(345, QStringLiteral("c"), euro("1"), id, nc);
    addebito(345, QStringLiteral("d"), euro("1"), id, 0);
    addebito(345, QStringLiteral("e"), euro("1"), 0, altra);
    QCOMPARE(ap::RifiutoApertura(m_db, id), atteso);
    QCOMPARE(ap::ElencoFattureDaProForma(m_db, id).isEmpty(), !chiusa);
}

// ---- Side note ---------------------------------------------------------------------

void TestArchivioProForma::nota_data()
{
    QTest::addColumn<bool>("elenco");
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<bool>("quantita");
    QTest::addColumn<bool>("privato");
    QTest::addColumn<int>("alqCliente");
    QTest::addColumn<int>("alqAzienda");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("esenzione");
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");
    const QString invia = QStringLiteral("EventoVB('#Cmd:InviaEMail','')");
    const QString bloccata = QStringLiteral("Fattura pro-forma non modificabile!<BR>(importi già fatturati)");
    // On a closed card the warning replaces the rest: nothing about the customer and no command to
    // send mail.
    QTest::newRow("fatturata") << false << true << false << false << 0 << 20 << QString() << QString()
                               << QStringList{bloccata, QStringLiteral("#FF0000")}
                               << QStringList{QStringLiteral("Cliente"), invia};
    // The selected line shows its calculation, 3 times 12,50 giving 37,50, only when it is a line
    // by quantity.
    QTest::newRow("riga a quantità") << false << false << true << false << 0 << 20 << QString() << QString()
                                     << QStringList{QStringLiteral(">Importo<"), QStringLiteral("37,50 = 3 * 12,50")}
                                     << QStringList{bloccata};
    // The customer's own 4% does not count for this text: the firm has a rate of 20, the customer
    // is private, so the note says that the withholding is not applied.
    QTest::newRow("privato con ritenuta d'azienda")
        << false << false << false << true << 4 << 20 << QString() << QString()
        << QStringList{QStringLiteral("Cliente privato:<BR>Rit. d'acconto non applicata")}
        << QStringList{QStringLiteral("Cliente soggetto")};
    // Here the firm has no rate and the customer is a company, so the note gives the customer's
    // own 4%, the same choice LeggiCliente makes.
    QTest::newRow("azienda senza ritenuta")
        << false << false << false << false << 4 << 0 << QString() << QString()
        << QStringList{QStringLiteral("Cliente soggetto a Ritenuta d'acconto del 4%")}
        << QStringList{QStringLiteral("Cliente privato")};
    // With the list visible the note is only about sending mail: closed, quantity and private are
    // all set here, and none of their texts may appear. At 34 characters the address still fits on
    // one line.
    QTest::newRow("e-mail di 34 caratteri")
        << true << true << true << true << 0 << 20 << QStringLiteral("abcdefghijklmnopqrstuvwxyz@ditt.it")
        << QStringLiteral("N41")
        << QStringList{invia, QStringLiteral("Invia E-MAIL a<BR>abcdefghijklmnopqrstuvwxyz@ditt.it")}
        << QStringList{bloccata, QStringLiteral("Cliente privato"), QStringLiteral("Importo")};
    // One character more and the address is broken before the @, so the limit lies between 34 and
    // 35.
    QTest::newRow("e-mail di 35 caratteri")
        << true << false << false << false << 0 << 20 << QStringLiteral("abcdefghijklmnopqrstuvwxyz@ditta.it")
        << QString() << QStringList{QStringLiteral("Invia E-MAIL a<BR>abcdefghijklmnopqrstuvwxyz<BR>@ditta.it")}
        << QStringList{};
    // The address comes from the address book and goes into HTML, so its markup characters must
    // arrive escaped; the absent text checks that the raw form is not there as well.
    QTest::newRow("e-mail da escludere dall'HTML")
        << true << false << false << false << 0 << 20 << QStringLiteral("<b>x</b>&\"y\"@ditta.it") << QString()
        << QStringList{QStringLiteral("&lt;b&gt;x&lt;/b&gt;&amp;&quot;y&quot;@ditta.it")}
        << QStringList{QStringLiteral("<b>x</b>")};
    QTest::newRow("lettera d'intento") << false << false << false << false << 0 << 20 << QString()
                                       << QStringLiteral("N41")
                                       << QStringList{QStringLiteral("Lettera intento:<BR>Lettera &lt;12&gt; &amp; C")}
                                       << QStringList{QStringLiteral("Cliente privato"), QStringLiteral("<12>")};
    QTest::newRow("senza e-mail") << true << false << false << false << 0 << 20 << QString() << QString()
                                  << QStringList{QStringLiteral("Indirizzo E-Mail destinatario non disponibile in "
                                                                "Rubrica")}
                                  << QStringList{QStringLiteral("Invia E-MAIL a")};
}

void TestArchivioProForma::nota()
{
    QFETCH(bool, elenco);
    QFETCH(bool, chiusa);
    QFETCH(bool, quantita);
    QFETCH(bool, privato);
    QFETCH(int, alqCliente);
    QFETCH(int, alqAzienda);
    QFETCH(QString, email);
    QFETCH(QString, esenzione);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);
    m_ditta->cliente(12, privato, Currency::daUnita(alqCliente));
    // The address is set with a separate update, with the value bound as a parameter, so the
    // quotes in one of the rows need no escaping in the SQL.
    m_db->Esegui(QStringLiteral("UPDATE Rubrica SET Email = ? WHERE Codice = 12"), {email});
    const qint32 id = proForma(1, QStringLiteral("2024-03-01"), false, 12);
    ap::StatoNota s;
    s.lElencoVisibile = elenco;
    // The closed state comes from the card and not from the table: the header inserted above is
    // not marked as invoiced, even in the row that expects the warning.
    s.lInserimentoChiuso = chiusa;
    s.nIDRecord = id;
    s.nCodRubrica = 12;
    s.nAlqRAAzienda = Currency::daUnita(alqAzienda);
    s.cSiglaIvaEsenzione = esenzione;
    // Set in every row, with characters that need escaping; the row about the letter of intent
    // expects them as entities.
    s.cDescrizioneEsenzione = QStringLiteral("Lettera <12> & C");
    RigaFattura r;
    r.lRichiestaQuantita = quantita;
    r.nQuantita = 3;
    r.nImportoUnitario = euro("12,5");
    r.nImporto = euro("37,5");
    // A line is selected in every row, so the presence or absence of the amount depends only on
    // the quantity flag and on which page is visible.
    s.rigaSelezionata = r;
    const QString html = ap::NotaHtml(m_db, s);
    // On failure the message holds the text looked for and the whole HTML, since the bare result
    // of contains would not say what the note really showed.
    for (const QString &p : presenti)
        QVERIFY2(html.contains(p), qPrintable(p + QStringLiteral(" in ") + html));
    for (const QString &a : assenti)
        QVERIFY2(!html.contains(a), qPrintable(a + QStringLiteral(" in ") + html));
}

PROVA_MAIN(TestArchivioProForma)
} // namespace tst_archivioproforma

#include "tst_archivioproforma.moc"
