// The reading of the list of documents on a real company database: which
// documents each filter keeps (dates, open end, option, group, series 6 and
// above, customers missing), their numbers with the series' tail, the signed
// amounts of a credit note, the collected and residual amounts of issued
// documents, the invoiced and still-to-invoice charges of pro-formas, the
// proposed dates, and a query that fails.
#include "database/AziendaDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"
#include "invoicing/SelezioneElencoFatture.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_selezioneelencofatture {

using Opzione = ElencoFatture::Opzione;

// Qt Test runs init() before each test function, and before each row of a data-driven one, and
// cleanup() after it. Every case therefore starts from a database of its own, and may rename
// tables or delete rows without touching the next. The private helpers are const because they
// write to the database behind m_a, not to the object.
class TestSelezioneElencoFatture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void leggi_data();
    void leggi();
    void dateProposte_data();
    void dateProposte();
    void gruppoConApostrofo();
    void letturaFallita();
    void testiDeiModi();
    void numeroSemplice_data();
    void numeroSemplice();

private:
    // The fixture most cases read (see elenco()).
    void documenti() const;
    void cliente(qint64 codice, const QString &nome, const QString &gruppo) const;
    // The id returned is the link that incasso() and addebito() need, so the document must be
    // inserted before its collections and charges.
    qint32 emesso(qint64 cliente, int numero, const QString &data, int segno, const QString &importi, bool chiusa,
                  int sezionale = 0) const;
    qint32 proForma(qint64 cliente, int numero, const QString &data, const QString &importi, bool chiusa,
                    int sezionale = 0) const;
    void incasso(qint32 idFattura, qint64 importo) const;
    // idFattura is a QVariant because three states must be told apart: a real id, 0 and Null.
    void addebito(qint32 idProForma, const QVariant &idFattura, qint64 importo) const;
    // The documents read, one text each: number|date|customer|sign|five amounts|column 9|column 10.
    QStringList elenco(const FiltroElencoFatture &f) const;

    std::unique_ptr<AziendaDiProva::Azienda> m_a;
};

namespace {

// The pattern is written with a comma for thousands and a point for decimals, but the text comes
// out in the Italian form: 100 units read "100,00".
QString Importo(const Currency &c)
{
    return c.formatta(QStringLiteral("#,##0.00"));
}

} // namespace

void TestSelezioneElencoFatture::init()
{
    // The rows of DatiStudio are deleted first, so the one inserted here is the only source of the
    // tails. Coda goes with series 0 ("1 A"), Coda2 with series 1 ("3 B") and Coda3 with credit
    // notes ("1 NC"). Changing a tail here changes the number expected in every list below.
    m_a = std::make_unique<AziendaDiProva::Azienda>();
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM DatiStudio"));
    m_a->InserisciRiga(QStringLiteral("DatiStudio"), {{QStringLiteral("Coda"), QStringLiteral("A")},
                                                      {QStringLiteral("Coda2"), QStringLiteral("B")},
                                                      {QStringLiteral("Coda3"), QStringLiteral("NC")}});
}

void TestSelezioneElencoFatture::cleanup()
{
    // Destroys the company at the end of the case. Left to the assignment in init(), the old one
    // would still exist while the new one is being built.
    m_a.reset();
}

// codice is the value that documents carry in codRubrica, and gruppo is what the filter's group is
// compared with. A document may be inserted with a code never passed here, as documenti() does
// with 99.
void TestSelezioneElencoFatture::cliente(qint64 codice, const QString &nome, const QString &gruppo) const
{
    m_a->InserisciRiga(QStringLiteral("Rubrica"), {{QStringLiteral("Codice"), codice},
                                                   {QStringLiteral("RagioneSociale"), nome},
                                                   {QStringLiteral("CodGruppo"), gruppo}});
}

// importi: "imponibile iva altri ritenuta importo" in units.
qint32 TestSelezioneElencoFatture::emesso(qint64 cliente, int numero, const QString &data, int segno,
                                          const QString &importi, bool chiusa, int sezionale) const
{
    // Five numbers parted by single spaces are required, since v[0] to v[4] are read without a
    // check on the size. They are stored as given and the total is not worked out here, so each
    // text must add up by itself: "200 44 10 40 214" is 200 + 44 + 10 - 40 = 214. Amounts go in
    // unsigned also for a credit note, whose sign is in segno alone.
    const QStringList v = importi.split(QLatin1Char(' '));
    return m_a->InserisciRiga(
        QStringLiteral("FattureEmesse"),
        {{QStringLiteral("codRubrica"), cliente},
         {QStringLiteral("NumeroDocumento"), numero},
         {QStringLiteral("DataDocumento"), data},
         {QStringLiteral("SegnoMovimento"), segno},
         {QStringLiteral("Sezionale"), sezionale},
         {QStringLiteral("PartitaChiusa"), chiusa},
         {QStringLiteral("Imponibile"), Currency::daUnita(v[0].toLongLong()).comeVariant()},
         {QStringLiteral("Iva"), Currency::daUnita(v[1].toLongLong()).comeVariant()},
         {QStringLiteral("TotaleAltriAddebiti"), Currency::daUnita(v[2].toLongLong()).comeVariant()},
         {QStringLiteral("RitenutaAcconto"), Currency::daUnita(v[3].toLongLong()).comeVariant()},
         {QStringLiteral("Importo"), Currency::daUnita(v[4].toLongLong()).comeVariant()}});
}

// Takes the same five numbers as emesso(), but no sign: the lists expect 1 for every pro-forma.
// What was invoiced is not given here either, as it comes from the rows that addebito() adds.
qint32 TestSelezioneElencoFatture::proForma(qint64 cliente, int numero, const QString &data, const QString &importi,
                                            bool chiusa, int sezionale) const
{
    const QStringList v = importi.split(QLatin1Char(' '));
    return m_a->InserisciRiga(
        QStringLiteral("FattureProForma"),
        {{QStringLiteral("codRubrica"), cliente},
         {QStringLiteral("NumeroDocumento"), numero},
         {QStringLiteral("DataDocumento"), data},
         {QStringLiteral("Sezionale"), sezionale},
         {QStringLiteral("PartitaChiusa"), chiusa},
         {QStringLiteral("Imponibile"), Currency::daUnita(v[0].toLongLong()).comeVariant()},
         {QStringLiteral("Iva"), Currency::daUnita(v[1].toLongLong()).comeVariant()},
         {QStringLiteral("TotaleAltriAddebiti"), Currency::daUnita(v[2].toLongLong()).comeVariant()},
         {QStringLiteral("RitenutaAcconto"), Currency::daUnita(v[3].toLongLong()).comeVariant()},
         {QStringLiteral("Importo"), Currency::daUnita(v[4].toLongLong()).comeVariant()}});
}

// Each call adds a row, so part payments add up: 60 and 40 on Beta's invoice are expected as
// 100,00 collected. The date is fixed at 20 March and does not have to fall in the filter's range:
// the case of the single day 5 February still expects the whole 100,00.
void TestSelezioneElencoFatture::incasso(qint32 idFattura, qint64 importo) const
{
    m_a->InserisciRiga(QStringLiteral("Incassi"),
                       {{QStringLiteral("IDFatturaEmessa"), idFattura},
                        {QStringLiteral("DataIncasso"), QStringLiteral("2024-03-20")},
                        {QStringLiteral("Importo"), Currency::daUnita(importo).comeVariant()},
                        {QStringLiteral("TipoIncasso"), 0}});
}

void TestSelezioneElencoFatture::addebito(qint32 idProForma, const QVariant &idFattura, qint64 importo) const
{
    // The invoice link is bound as it comes: an id means invoiced, 0 still to invoice, and Null
    // neither. codRubrica is 10 in every row, also under Beta's pro-forma, whose expected columns
    // still hold these amounts: the sums follow the pro-forma's id and not the customer of the
    // charge.
    m_a->connessione()->Esegui(
        QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaProForma, IDFatturaEmessa, codRubrica, RigaInFattura, "
                       "Importo, TipoAddebito) VALUES (?, ?, 10, 'Canone', ?, 0)"),
        {idProForma, idFattura, Currency::daUnita(importo).comeVariant()});
}

// Alfa snc (10, group NORD) and Beta srl (20, group SUD).
// Issued: Alfa 1/A of 10/01/2024 settled (collected 122); Beta 2/A of
// 05/02/2024 (collected 100 in two); Beta's credit note 1 NC of 20/02/2024;
// Alfa 3 B of series 1 on 15/03/2024 at 10:30; a self-invoice of series 6 and
// a document of a customer code that names no customer, both on 01/03/2024.
// Pro-formas: Alfa 1 of 15/01/2024 all invoiced (50 + 30); Beta 2 of
// 10/02/2024 (40 invoiced, 60 to invoice, 25 with no link); Beta 3 of
// 25/02/2024 without rows; one of series 6 and one of a missing customer.
void TestSelezioneElencoFatture::documenti() const
{
    cliente(10, QStringLiteral("Alfa snc"), QStringLiteral("NORD"));
    cliente(20, QStringLiteral("Beta srl"), QStringLiteral("SUD"));
    const qint32 e1 = emesso(10, 1, QStringLiteral("2024-01-10"), 1, QStringLiteral("100 22 0 0 122"), true);
    incasso(e1, 122);
    // With 100 collected out of 214, the residual expected is 114.
    const qint32 e2 = emesso(20, 2, QStringLiteral("2024-02-05"), 1, QStringLiteral("200 44 10 40 214"), false);
    incasso(e2, 60);
    incasso(e2, 40);
    // The same number as Alfa's first invoice, told apart in the list by its tail: "1 NC" against
    // "1 A".
    emesso(20, 1, QStringLiteral("2024-02-20"), -1, QStringLiteral("50 11 0 0 61"), false);
    // The time of day matters: a range ending on 15 March must still keep this document, though
    // its stored value is later than that day's midnight.
    emesso(10, 3, QStringLiteral("2024-03-15 10:30:00"), 1, QStringLiteral("10 2 0 0 12"), false, 1);
    // This document and the next are expected in no list: the first for its series, the second
    // because 99 is not in Rubrica. Both fall inside the year, so the dates alone would let them
    // through.
    emesso(10, 4, QStringLiteral("2024-03-01"), 1, QStringLiteral("1000 220 0 0 1220"), false, 6);
    emesso(99, 5, QStringLiteral("2024-03-01"), 1, QStringLiteral("1 0 0 0 1"), false);

    const qint32 p1 = proForma(10, 1, QStringLiteral("2024-01-15"), QStringLiteral("80 17 0 0 97"), true);
    // Two charges on one invoice make the 80,00 of the invoiced column, with nothing left to
    // invoice.
    addebito(p1, e1, 50);
    addebito(p1, e1, 30);
    const qint32 p2 = proForma(20, 2, QStringLiteral("2024-02-10"), QStringLiteral("125 27 0 0 152"), false);
    addebito(p2, e2, 40);
    // 0 and the Null of the next row look alike but count differently: the 60 enters the column
    // still to invoice, the 25 enters neither.
    addebito(p2, 0, 60);
    addebito(p2, QVariant(), 25);
    proForma(20, 3, QStringLiteral("2024-02-25"), QStringLiteral("0 0 0 0 0"), false);
    proForma(10, 4, QStringLiteral("2024-03-01"), QStringLiteral("5 1 0 0 6"), false, 6);
    proForma(99, 5, QStringLiteral("2024-03-01"), QStringLiteral("5 1 0 0 6"), false);
}

// Reads through a new SelezioneElencoFatture at each call and keeps the order of the rows, so
// comparing two lists also checks the sorting. The text has eleven fields against the ten columns
// of the list, because the sign is added to them. The date is written without its time, so the
// document of 10:30 reads 15/03/2024.
QStringList TestSelezioneElencoFatture::elenco(const FiltroElencoFatture &f) const
{
    QStringList righe;
    for (const DocumentoElenco &d : SelezioneElencoFatture(m_a->connessione()).Leggi(f))
        righe << QStringList{d.numero,
                             d.data.toString(QStringLiteral("dd/MM/yyyy")),
                             d.ragioneSociale,
                             QString::number(d.segno),
                             Importo(d.imponibile),
                             Importo(d.iva),
                             Importo(d.altriAddebiti),
                             Importo(d.ritenuta),
                             Importo(d.importo),
                             Importo(d.colonna9),
                             Importo(d.colonna10)}
                     .join(QLatin1Char('|'));
    return righe;
}

void TestSelezioneElencoFatture::leggi_data()
{
    // The names and types here must match the QFETCH lines of leggi(), which look the columns up
    // by name at run time; each row must then stream its values in this same order.
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<Opzione>("opzione");
    QTest::addColumn<QString>("gruppo");
    QTest::addColumn<QStringList>("attesi");

    // Column 9 is the collected amount and column 10 the residual: 122 - 122 = 0 here, 214 - 100 =
    // 114 in the next one.
    const QString e1 = QStringLiteral("1 A|10/01/2024|Alfa snc|1|100,00|22,00|0,00|0,00|122,00|122,00|0,00");
    const QString e2 = QStringLiteral("2 A|05/02/2024|Beta srl|1|200,00|44,00|10,00|40,00|214,00|100,00|114,00");
    // A credit note: its amounts with the sign changed, its residual -Importo.
    const QString nc = QStringLiteral("1 NC|20/02/2024|Beta srl|-1|-50,00|-11,00|0,00|0,00|-61,00|0,00|-61,00");
    const QString e3 = QStringLiteral("3 B|15/03/2024|Alfa snc|1|10,00|2,00|0,00|0,00|12,00|0,00|12,00");
    // For a pro-forma column 9 is the invoiced sum, 50 + 30, and column 10 the sum still to
    // invoice. They need not add up to the total of the document.
    const QString p1 = QStringLiteral("1 A|15/01/2024|Alfa snc|1|80,00|17,00|0,00|0,00|97,00|80,00|0,00");
    // 25 whose invoice link is Null counts in neither column.
    const QString p2 = QStringLiteral("2 A|10/02/2024|Beta srl|1|125,00|27,00|0,00|0,00|152,00|40,00|60,00");
    // Without charges both sums must read 0,00, and the pro-forma must stay in the list.
    const QString p3 = QStringLiteral("3 A|25/02/2024|Beta srl|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00");
    const QDate inizio(2024, 1, 1);
    const QDate fine(2024, 12, 31);
    const auto T = Opzione::Tutti;

    // Four of the six issued documents, sorted by date and not by number or series: "1 NC" of
    // February comes after "2 A" and before "3 B".
    QTest::newRow("documenti, tutto l'anno") << true << inizio << fine << T << QString() << QStringList{e1, e2, nc, e3};
    // A null QDate as last day means no upper limit. The first day is the credit note's own date,
    // so the lower limit is shown to be included as well.
    QTest::newRow("documenti, senza data fine")
        << true << QDate(2024, 2, 20) << QDate() << T << QString() << QStringList{nc, e3};
    QTest::newRow("documenti, estremi compresi (anche con l'ora)")
        << true << QDate(2024, 1, 10) << QDate(2024, 3, 15) << T << QString() << QStringList{e1, e2, nc, e3};
    QTest::newRow("documenti, un giorno")
        << true << QDate(2024, 2, 5) << QDate(2024, 2, 5) << T << QString() << QStringList{e2};
    QTest::newRow("documenti, nessuno") << true << QDate(2025, 1, 1) << QDate() << T << QString() << QStringList();
    QTest::newRow("documenti saldati") << true << inizio << fine << Opzione::Chiusi << QString() << QStringList{e1};
    // PartitaChiusa is false for these three, and the credit note is among them with its negative
    // residual of -61,00.
    QTest::newRow("documenti non saldati")
        << true << inizio << fine << Opzione::Aperti << QString() << QStringList{e2, nc, e3};
    QTest::newRow("documenti del gruppo SUD")
        << true << inizio << fine << T << QStringLiteral("SUD") << QStringList{e2, nc};
    QTest::newRow("documenti del gruppo NORD non saldati")
        << true << inizio << fine << Opzione::Aperti << QStringLiteral("NORD") << QStringList{e3};
    // A group that no customer belongs to gives an empty list, unlike the empty text, which means
    // no filter by group.
    QTest::newRow("documenti di un gruppo senza clienti")
        << true << inizio << fine << T << QStringLiteral("EST") << QStringList();
    QTest::newRow("pro-forma, tutto l'anno") << false << inizio << fine << T << QString() << QStringList{p1, p2, p3};
    QTest::newRow("pro-forma fatturate") << false << inizio << fine << Opzione::Chiusi << QString() << QStringList{p1};
    // Beta's third pro-forma has 0,00 still to invoice and is listed all the same, so it is not
    // the amount in column 10 that makes a pro-forma open.
    QTest::newRow("pro-forma da fatturare")
        << false << inizio << fine << Opzione::Aperti << QString() << QStringList{p2, p3};
    QTest::newRow("pro-forma del gruppo NORD")
        << false << inizio << fine << T << QStringLiteral("NORD") << QStringList{p1};
    QTest::newRow("pro-forma, senza data fine")
        << false << QDate(2024, 2, 1) << QDate() << T << QString() << QStringList{p2, p3};
}

void TestSelezioneElencoFatture::leggi()
{
    QFETCH(bool, emessa);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(Opzione, opzione);
    QFETCH(QString, gruppo);
    QFETCH(QStringList, attesi);
    // The whole fixture is written again for each data row, because init() has just replaced the
    // database.
    documenti();
    FiltroElencoFatture f;
    f.lEmessa = emessa;
    f.dal = dal;
    f.al = al;
    f.opzione = opzione;
    f.gruppo = gruppo;
    QCOMPARE(elenco(f), attesi);
}

void TestSelezioneElencoFatture::dateProposte_data()
{
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<bool>("conDocumenti");
    QTest::addColumn<QDate>("prima");
    QTest::addColumn<QDate>("ultima");

    // The self-invoice of 01/03 and the later series-6 pro-forma do not count;
    // the missing customer's documents do (the table alone is read).
    QTest::newRow("documenti") << true << true << QDate(2024, 1, 10) << QDate(2024, 3, 15);
    QTest::newRow("pro-forma") << false << true << QDate(2024, 1, 15) << QDate(2024, 3, 1);
    // The two null dates only fill their columns: dateProposte() does not compare them when no
    // range is returned.
    QTest::newRow("documenti, tabella vuota") << true << false << QDate() << QDate();
    QTest::newRow("pro-forma, tabella vuota") << false << false << QDate() << QDate();
}

void TestSelezioneElencoFatture::dateProposte()
{
    QFETCH(bool, emessa);
    QFETCH(bool, conDocumenti);
    QFETCH(QDate, prima);
    QFETCH(QDate, ultima);
    if (conDocumenti) {
        documenti();
    } else {
        // Only documents of series 6 and above: as if there were none.
        cliente(10, QStringLiteral("Alfa snc"), QString());
        // Both tables get a row, so the absence of a range comes from the series being left out
        // and not from an empty table, whichever value emessa has.
        emesso(10, 1, QStringLiteral("2024-05-01"), 1, QStringLiteral("1 0 0 0 1"), false, 7);
        proForma(10, 1, QStringLiteral("2024-05-01"), QStringLiteral("1 0 0 0 1"), false, 6);
    }
    const auto date = SelezioneElencoFatture(m_a->connessione()).DateProposte(emessa);
    // The check on the optional comes first, so a range that is missing or unexpected fails here,
    // before its dates are looked at.
    QCOMPARE(date.has_value(), conDocumenti);
    if (date) {
        QCOMPARE(date->first, prima);
        QCOMPARE(date->second, ultima);
    }
}

// The group code is a value, not a part of the statement.
void TestSelezioneElencoFatture::gruppoConApostrofo()
{
    // Placed in the statement as it is, the apostrophe would end the text literal early and the
    // query would fail.
    cliente(10, QStringLiteral("Alfa snc"), QStringLiteral("L'ORA"));
    cliente(20, QStringLiteral("Beta srl"), QStringLiteral("SUD"));
    emesso(10, 1, QStringLiteral("2024-01-10"), 1, QStringLiteral("1 0 0 0 1"), false);
    emesso(20, 2, QStringLiteral("2024-01-11"), 1, QStringLiteral("1 0 0 0 1"), false);
    FiltroElencoFatture f;
    f.dal = QDate(2024, 1, 1);
    f.gruppo = QStringLiteral("L'ORA");
    // One document out of two shows that the group was really compared. No last date is set, so
    // the range is open after 1 January.
    QCOMPARE(elenco(f).size(), 1);
    QVERIFY(elenco(f).constFirst().startsWith(QStringLiteral("1 A|")));
    // Joined into the statement, this text would make the condition true for every row and list
    // both documents. Bound as a value it is just the name of a group that nobody has.
    f.gruppo = QStringLiteral("X' OR '1'='1");
    QCOMPARE(elenco(f), QStringList());
}

// A query that fails throws and leaves nothing open: once the cause is gone,
// the next reading runs afresh and sees the rows of now.
void TestSelezioneElencoFatture::letturaFallita()
{
    documenti();
    auto c = m_a->connessione();
    // The collected amounts come from Incassi, so with the table renamed the reading of issued
    // documents cannot run.
    c->Esegui(QStringLiteral("ALTER TABLE Incassi RENAME TO IncassiAltrove"));
    FiltroElencoFatture f;
    f.dal = QDate(2024, 1, 1);
    QVERIFY_THROWS_EXCEPTION(Errore, SelezioneElencoFatture(c).Leggi(f));
    // The exception must not leave TabFatture open, or the next reading could find it in the way.
    QVERIFY(!tqGestioneTabelle::TabellaAperta(QStringLiteral("TabFatture")));
    c->Esegui(QStringLiteral("ALTER TABLE IncassiAltrove RENAME TO Incassi"));
    // Removes Beta's invoice, so the answer changes from four documents to three. Had the rows of
    // an earlier reading been kept, the count would show it.
    c->Esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE NumeroDocumento = 2"));
    QCOMPARE(elenco(f).size(), 3);
}

void TestSelezioneElencoFatture::testiDeiModi()
{
    QCOMPARE(ElencoFatture::Didascalia(true), QStringLiteral("Elenco Documenti"));
    QCOMPARE(ElencoFatture::Didascalia(false), QStringLiteral("Elenco Fatture pro-forma"));
    // Ten headings for the ten columns of the list; the sign has no column of its own.
    QCOMPARE(ElencoFatture::IntestazioniStampa(true).size(), 10);
    QCOMPARE(ElencoFatture::IntestazioniEsportazione(false).size(), 10);
}

// The raw value counts ten-thousandths of a unit: 12345600 / 10000 = 1234,56. The text has no
// thousands separator, uses a comma for decimals and drops the zeros at the end, so 12345000 gives
// "1234,5" and not "1234,50".
void TestSelezioneElencoFatture::numeroSemplice_data()
{
    QTest::addColumn<qint64>("grezzo");
    QTest::addColumn<QString>("testo");
    QTest::newRow("intero") << qint64(12340000) << QStringLiteral("1234");
    QTest::newRow("un decimale") << qint64(12345000) << QStringLiteral("1234,5");
    QTest::newRow("due decimali") << qint64(12345600) << QStringLiteral("1234,56");
    QTest::newRow("negativo") << qint64(-610000) << QStringLiteral("-61");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0");
}

void TestSelezioneElencoFatture::numeroSemplice()
{
    QFETCH(qint64, grezzo);
    QFETCH(QString, testo);
    // daGrezzo() takes the ten-thousandths as they are, whereas the daUnita() used by the helpers
    // above takes whole units.
    QCOMPARE(ElencoFatture::NumeroSemplice(Currency::daGrezzo(grezzo)), testo);
}

PROVA_MAIN(TestSelezioneElencoFatture)
} // namespace tst_selezioneelencofatture

#include "tst_selezioneelencofatture.moc"
