// The computation of the statistics of invoiced services on a real company
// database seeded with invoices, credit notes and charges: totals per service
// or grouping as Currency amounts, the period's total, the movements and the
// customers behind each line.
#include "database/AziendaDiProva.h"
#include "support/MessaggiScriptati.h"

#include "services/ArchivioStatistiche.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_statistiche_archivio {

namespace tg = tqGestioneTabelle;

namespace {

// The text must be a valid amount, with a dot for any decimals as in code, because the result is
// dereferenced directly. Seeded and expected amounts both pass through here, so they are compared
// as exact Currency values.
Currency euro(const char *testo)
{
    return *Currency::daTesto(QString::fromLatin1(testo));
}

// A company with its documents of 2025 and 2026:
//   n.1  15/01/2026 invoice           customer 10: A 100, B 50, no code 10 (customer 99), X 5, O'K 35, C 0
//   n.5  10/03/2026 10:30 TD16        customer 20: A 200
//   n.2  01/04/2026 credit note       A 30 (customer 20), B 50 (customer 10)
//   n.9  31/12/2025 invoice           A 1000;   n.7 31/12/2025 credit note A 1000
//   n.3  01/07/2026 invoice           A 500
//   and a charge of A 700 not invoiced yet.
// Services A (grouping "    12"), B and O'K (G1), C (none); X is not a service.
class Azienda
{
public:
    // The steps depend on each other: the database is created, its path registered, then it is
    // opened, and only then does connessione() have something to return. A failure ends the whole
    // program through qFatal(), since no test could run without the data.
    Azienda()
    {
        if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true))
            qFatal("database dell'azienda non creato");
        tg::Percorso(tg::PercorsoAzienda, cartelle.azienda(QStringLiteral("0001")));
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
            qFatal("database dell'azienda non aperto");
        auto c = connessione();
        // The row is inserted only when the update touched none, so the suffixes are set whether
        // or not a new database already has its DatiStudio row.
        if (c->Esegui(QStringLiteral("UPDATE DatiStudio SET Coda = '', Coda2 = 'B', Coda3 = 'NC'")) == 0)
            c->Esegui(QStringLiteral("INSERT INTO DatiStudio (Sigla, Denominazione, Coda, Coda2, Coda3) "
                                     "VALUES ('0001', 'Studio', '', 'B', 'NC')"));
        for (const auto &[codice, nome] : {std::pair{10, "Alfa srl"}, std::pair{20, "Beta spa"}})
            c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (?, ?)"),
                      {codice, QString::fromUtf8(nome)});
        // The first code has four leading blanks, while the results give it as "12" and the
        // selection "12" must find it.
        c->Esegui(QStringLiteral("INSERT INTO Raggruppamenti (Codice, Descrizione) VALUES ('    12', 'Gruppo dodici'), "
                                 "('G1', 'Gruppo uno')"));
        // A null grouping is stored as a database null. C therefore ends up under the empty code
        // when the totals are by grouping.
        const struct
        {
            const char *sigla, *descrizione, *gruppo;
        } prestazioni[] = {{"A", "Servizio A", "    12"},
                           {"B", "Servizio B", "G1"},
                           {"C", "Servizio C", nullptr},
                           {"O'K", "Apostrofo", "G1"}};
        for (const auto &p : prestazioni)
            c->Esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, CodRaggruppamento) "
                                     "VALUES (?, ?, ?)"),
                      {QString::fromLatin1(p.sigla), QString::fromLatin1(p.descrizione),
                       p.gruppo ? QVariant(QString::fromLatin1(p.gruppo)) : QVariant()});
        // Documents come first because their row ids are needed by the charges below.
        const qint32 f1 = documento(1, "2026-01-15", 1, 0, 10);
        // The time of 10:30 matters for the row that ends on 10 March: a comparison with midnight
        // of that day would lose this document and its 200.
        const qint32 f5 = documento(5, "2026-03-10 10:30:00", 1, 6, 20);
        const qint32 nc2 = documento(2, "2026-04-01", -1, 0, 20);
        const qint32 f9 = documento(9, "2025-12-31", 1, 0, 10);
        const qint32 nc7 = documento(7, "2025-12-31", -1, 0, 10);
        const qint32 f3 = documento(3, "2026-07-01", 1, 0, 10);
        addebito(f1, "A", 10, "100");
        addebito(f1, "B", 10, "50");
        addebito(f1, nullptr, 99, "10");
        // X has no row in Programmi, so its line must appear with the code but without a
        // description.
        addebito(f1, "X", 10, "5");
        addebito(f1, "O'K", 10, "35");
        addebito(f1, "C", 10, "0");
        addebito(f5, "A", 20, "200");
        // Amounts of credit notes are entered as positive; the -1 on the document makes them count
        // as negative.
        addebito(nc2, "A", 20, "30");
        addebito(nc2, "B", 10, "50");
        addebito(f9, "A", 10, "1000");
        addebito(nc7, "A", 10, "1000");
        addebito(f3, "A", 10, "500");
        // Document 0 is no invoice, so this amount must stay out of every total, even when the
        // period has no end.
        addebito(0, "A", 10, "700");
    }
    // The body of a destructor runs before the members are destroyed, so the databases are closed
    // while the folders object still exists.
    ~Azienda() { AziendaDiProva::ChiudiTutto(); }

    AziendaDiProva::CartelleDiProva cartelle;
    MessaggiScriptati messaggi;

    std::shared_ptr<tg::Connessione> connessione() const
    {
        return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
    }

private:
    // The id is read on the same connection as the insert, because last_insert_rowid() belongs to
    // a connection and gives its latest insert. The customer set here may differ from that of a
    // charge: credit note 2 is for customer 20 but has a charge of customer 10.
    qint32 documento(int numero, const char *data, int segno, int sezionale, int cliente)
    {
        auto c = connessione();
        c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (NumeroDocumento, DataDocumento, SegnoMovimento, "
                                 "Sezionale, codRubrica) VALUES (?, ?, ?, ?, ?)"),
                  {numero, QString::fromLatin1(data), segno, sezionale, cliente});
        return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    void addebito(qint32 documento, const char *sigla, int cliente, const char *importo)
    {
        connessione()->Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, codSiglaPrestazione, "
                                             "codRubrica, Importo) VALUES (?, ?, ?, ?)"),
                              {documento, sigla ? QVariant(QString::fromLatin1(sigla)) : QVariant(), cliente,
                               euro(importo).comeVariant()});
    }
};

using Righe = QList<std::tuple<QString, QString, Currency>>; // code, description ("?" none), total

// Reduces each line to code, description and total, so that one comparison covers values and
// order. Movements and customers are dropped here and are checked apart.
Righe righe(const Statistica &s)
{
    Righe r;
    for (const RigaStatistica &riga : s.righe)
        r.append({riga.codice, riga.descrizione.value_or(QStringLiteral("?")), riga.totale});
    return r;
}

// Nothing separates number and suffix in the pattern, so the suffix must bring its own blank or
// slash: " NC" gives "2 NC" and "/TD16" gives "5/TD16".
QString movimento(const MovimentoStatistica &m)
{
    return QStringLiteral("%1%2 %3 %4 %5 %6")
        .arg(m.numero)
        .arg(m.coda, m.data.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(m.codRubrica)
        .arg(m.ragioneSociale.value_or(QStringLiteral("?")), m.importo.formatta());
}

} // namespace

class TestArchivioStatistiche : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_a = std::make_unique<Azienda>(); }
    // Frees the company before the next init(). An assignment alone would build the new one first
    // and then destroy the old one, whose destructor would call ChiudiTutto() after the new
    // database was opened.
    void cleanup() { m_a.reset(); }

    void totali_data();
    void totali();
    void movimenti();
    void clienti();
    void quota_data();
    void quota();

private:
    std::unique_ptr<Azienda> m_a;
};

void TestArchivioStatistiche::totali_data()
{
    // A null date means a period without an end.
    QTest::addColumn<QDate>("fine");
    QTest::addColumn<bool>("perRaggruppamento");
    QTest::addColumn<QString>("selezione");
    QTest::addColumn<Righe>("attese");
    // The total of all services in the period, whatever the selection; the shares are worked out
    // on it.
    QTest::addColumn<Currency>("totalePeriodo");

    const QDate giugno(2026, 6, 15);
    // Lines are ordered by code with the empty one first. C is listed although its only charge is
    // 0, and B although 50 - 50 leaves nothing.
    QTest::newRow("per prestazione") << giugno << false << QString()
                                     << Righe{{QString(), QStringLiteral("?"), euro("10")},
                                              {QStringLiteral("A"), QStringLiteral("Servizio A"), euro("270")},
                                              {QStringLiteral("B"), QStringLiteral("Servizio B"), euro("0")},
                                              {QStringLiteral("C"), QStringLiteral("Servizio C"), euro("0")},
                                              {QStringLiteral("O'K"), QStringLiteral("Apostrofo"), euro("35")},
                                              {QStringLiteral("X"), QStringLiteral("?"), euro("5")}}
                                     << euro("320");
    QTest::newRow("una prestazione") << giugno << false << QStringLiteral("O'K")
                                     << Righe{{QStringLiteral("O'K"), QStringLiteral("Apostrofo"), euro("35")}}
                                     << euro("320");
    // Services without grouping, charges without service and services missing from Programmi: the empty code.
    QTest::newRow("per raggruppamento") << giugno << true << QString()
                                        << Righe{{QString(), QStringLiteral("?"), euro("15")},
                                                 {QStringLiteral("12"), QStringLiteral("Gruppo dodici"), euro("270")},
                                                 {QStringLiteral("G1"), QStringLiteral("Gruppo uno"), euro("35")}}
                                        << euro("320");
    QTest::newRow("un raggruppamento") << giugno << true << QStringLiteral("12")
                                       << Righe{{QStringLiteral("12"), QStringLiteral("Gruppo dodici"), euro("270")}}
                                       << euro("320");
    // The last day counts whole, also for a document stored with its time.
    QTest::newRow("fino al 10 marzo") << QDate(2026, 3, 10) << false << QStringLiteral("A")
                                      << Righe{{QStringLiteral("A"), QStringLiteral("Servizio A"), euro("300")}}
                                      << euro("400");
    // The invoice of 01/07/2026 is now included: 270 + 500 = 770 for A and 320 + 500 = 820 for the
    // period.
    QTest::newRow("senza data fine") << QDate() << false << QStringLiteral("A")
                                     << Righe{{QStringLiteral("A"), QStringLiteral("Servizio A"), euro("770")}}
                                     << euro("820");
}

void TestArchivioStatistiche::totali()
{
    QFETCH(QDate, fine);
    QFETCH(bool, perRaggruppamento);
    QFETCH(QString, selezione);
    QFETCH(Righe, attese);
    QFETCH(Currency, totalePeriodo);

    // The start is the same for all rows, which keeps out the two documents of the day before. No
    // detail is asked for, so the lines must come back without movements or customers.
    const Statistica s =
        ArchivioStatistiche(m_a->connessione()).Calcola({QDate(2026, 1, 1), fine, perRaggruppamento, selezione});
    QCOMPARE(righe(s), attese);
    QCOMPARE(s.totalePeriodo, totalePeriodo);
    for (const RigaStatistica &r : s.righe)
        QVERIFY(r.movimenti.isEmpty() && r.clienti.isEmpty());
}

void TestArchivioStatistiche::movimenti()
{
    const Statistica s =
        ArchivioStatistiche(m_a->connessione())
            .Calcola({QDate(2026, 1, 1), QDate(2026, 6, 15), false, QString()}, DettaglioStatistiche::Movimenti);
    // The positions used below depend on these six lines: 0 is the empty code, 1 is A and 3 is C.
    QCOMPARE(s.righe.size(), 6);
    QStringList a;
    for (const MovimentoStatistica &m : s.righe.at(1).movimenti)
        a << movimento(m);
    // By date; the suffix of each document's series and kind; credit notes negative.
    QCOMPARE(a, (QStringList{QStringLiteral("1 15/01/2026 10 Alfa srl 100,00"),
                             QStringLiteral("5/TD16 10/03/2026 20 Beta spa 200,00"),
                             QStringLiteral("2 NC 01/04/2026 20 Beta spa -30,00")}));
    // A customer that does not exist; a charge of 0 is no movement.
    QCOMPARE(s.righe.at(0).movimenti.size(), 1);
    QCOMPARE(movimento(s.righe.at(0).movimenti.constFirst()), QStringLiteral("1 15/01/2026 99 ? 10,00"));
    QVERIFY(s.righe.at(3).movimenti.isEmpty());
}

// The detail by customer moves the movements one level down: they hang on each customer and the
// line's own list stays empty.
void TestArchivioStatistiche::clienti()
{
    const Statistica s = ArchivioStatistiche(m_a->connessione())
                             .Calcola({QDate(2026, 1, 1), QDate(2026, 6, 15), true, QStringLiteral("12")},
                                      DettaglioStatistiche::Clienti);
    QCOMPARE(s.righe.size(), 1);
    const RigaStatistica &r = s.righe.constFirst();
    QVERIFY(r.movimenti.isEmpty());
    QCOMPARE(r.clienti.size(), 2);
    QCOMPARE(r.clienti.at(0).codice, qint64(10));
    QCOMPARE(r.clienti.at(0).ragioneSociale, std::optional<QString>(QStringLiteral("Alfa srl")));
    QCOMPARE(r.clienti.at(0).totale, euro("100"));
    QCOMPARE(r.clienti.at(0).movimenti.size(), 1);
    QCOMPARE(r.clienti.at(1).codice, qint64(20));
    // 200 of document 5 less 30 of the credit note; with the 100 of customer 10 this gives the 270
    // of the grouping.
    QCOMPARE(r.clienti.at(1).totale, euro("170"));
    QStringList m;
    for (const MovimentoStatistica &mov : r.clienti.at(1).movimenti)
        m << movimento(mov);
    QCOMPARE(m, (QStringList{QStringLiteral("5/TD16 10/03/2026 20 Beta spa 200,00"),
                             QStringLiteral("2 NC 01/04/2026 20 Beta spa -30,00")}));
}

void TestArchivioStatistiche::quota_data()
{
    QTest::addColumn<Currency>("parte");
    QTest::addColumn<Currency>("totale");
    QTest::addColumn<QString>("attesa");

    QTest::newRow("tutto") << euro("320") << euro("320") << QStringLiteral("100,00 %");
    // 35 / 320 is 10,9375 per cent, rounded to two decimals.
    QTest::newRow("arrotondata") << euro("35") << euro("320") << QStringLiteral("10,94 %");
    // -9,375 lies exactly halfway and goes away from zero, to -9,38; rounding halves upwards would
    // give -9,37.
    QTest::newRow("negativa") << euro("-30") << euro("320") << QStringLiteral("-9,38 %");
    // A share of nothing cannot be computed, so the result is an empty text, and the printed list
    // then shows no percentage.
    QTest::newRow("totale zero") << euro("100") << euro("0") << QString();
}

void TestArchivioStatistiche::quota()
{
    QFETCH(Currency, parte);
    QFETCH(Currency, totale);
    QFETCH(QString, attesa);
    QCOMPARE(ArchivioStatistiche::Quota(parte, totale), attesa);
}

PROVA_MAIN(TestArchivioStatistiche)
} // namespace tst_statistiche_archivio

#include "tst_statistiche_archivio.moc"
