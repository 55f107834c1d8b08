// The batch runs of invoices and pro-formas on a real company: proposal,
// summary, the run with its question, what it writes, its refusals and its
// rollback; the query plans of its reads.

#include "invoicing/LottiDocumenti.h"
#include "support/AziendaTotali.h"

#include "common/Connessione.h"
#include "database/CodicePagamento.h"
#include "database/mDittaInLinea.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <sqlite3.h>

namespace tst_lottiesecuzione {

using namespace LottiDocumenti;

namespace {

// A Currency column as the statements of the test read it (ten-thousandths).
Currency Grezzo(const QVariant &v)
{
    // The statements read the columns directly and get the stored integer: 13000000 stands for
    // 1300.00.
    return Currency::daGrezzo(v.toLongLong());
}

// The text must parse, as the result is dereferenced without a check.
Currency E(const char *testo)
{
    return *Currency::daTestoPunto(QString::fromLatin1(testo));
}

const QString T22 = QStringLiteral("   22");
const QString T10 = QStringLiteral("   10");
// The date of every run started through Sel(). Seeded documents use other dates, so a query on
// this one finds just what a run wrote.
const QDate Data = QDate(2026, 3, 31);

// A company with the VAT codes 22, 10 and ES (0 %) and the given rates in
// its cache.
class AziendaLotti : public AziendaTotali
{
public:
    // Default rates of the runs: first contribution 4 % and inside the withholding base,
    // withholding 20 %. A test that needs others calls aliquote() again before building its
    // Selezione.
    AziendaLotti()
    {
        sigla(QStringLiteral("22"), E("22"));
        sigla(QStringLiteral("10"), E("10"));
        sigla(QStringLiteral("ES"), E("0"));
        aliquote("4", "0", "20", "0", true, false);
    }
    // The company cache is shared by the whole process and outlives this object, so it is emptied
    // here; otherwise the rates of one test would still be set when the next one starts.
    ~AziendaLotti() override { mDittaInLinea::AggiornaDatiAzienda({}, QString()); }

    // Replaces the whole cached record, so fields not set here go back to their defaults. No VAT
    // code is given for the second contribution, yet proForma() expects its row under "   22".
    void aliquote(const char *a1, const char *a2, const char *w, const char *w2, bool f1, bool f2)
    {
        mDittaInLinea::DatiAziendaInLinea d;
        d.AliquotaCassa1 = E(a1);
        d.AliquotaCassa2 = E(a2);
        d.AliquotaRitenuta = E(w);
        d.AliquotaAltraRitenuta = E(w2);
        d.RitenutaSuCassa1 = f1;
        d.RitenutaSuCassa2 = f2;
        d.SiglaIvaCassa1 = QStringLiteral("22");
        d.DescrizioneCassa1 = QStringLiteral("Cassa Forense");
        d.DescrizioneCassa2 = QStringLiteral("INPS");
        mDittaInLinea::AggiornaDatiAzienda(d, QStringLiteral("Studio"));
    }

    // Inserts a charge waiting to be invoiced and returns its ID. A zero in idProForma or
    // idFattura means that no document holds it: a pro-forma run takes just charges free of both,
    // an invoice run also those held by a pro-forma.
    qint32 addebito(qint64 cliente, int tipo, const QString &sigla, const QString &conto, const char *importo,
                    qint32 idProForma = 0, qint32 idFattura = 0)
    {
        return InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                             {{QStringLiteral("codRubrica"), cliente},
                              {QStringLiteral("TipoAddebito"), tipo},
                              {QStringLiteral("CodSiglaIva"), sigla},
                              {QStringLiteral("CodPianoDeiConti"), conto},
                              {QStringLiteral("Importo"), E(importo).comeVariant()},
                              {QStringLiteral("IDFatturaProForma"), idProForma},
                              {QStringLiteral("IDFatturaEmessa"), idFattura},
                              {QStringLiteral("RigaInFattura"), QStringLiteral("Canone")}});
    }
    // Suspension is stored in RubricaVarie, which is tied to the customer by row ID and not by
    // customer code, hence the ID returned by cliente().
    void sospeso(qint64 codice)
    {
        const qint32 id = cliente(codice);
        InserisciRiga(QStringLiteral("RubricaVarie"),
                      {{QStringLiteral("IDRubrica"), id}, {QStringLiteral("BloccaFatturazione"), true}});
    }
    // Adds an office code to the customer, which keeps it out of the invoice runs but not out of
    // the pro-forma runs.
    void conIpa(qint64 codice)
    {
        cliente(codice);
        connessione()->Esegui(QStringLiteral("UPDATE Rubrica SET IPA='UFABCD' WHERE Codice=?"), {codice});
    }
    // Seeds a document that already exists. Segno 1 is an invoice and -1 a credit note, both in
    // the same table; sezionale 0 is the series in which the runs number. The customer is fixed at
    // 1, so queries on the customers of a test do not meet these rows.
    qint32 fattura(int segno, int sezionale, const QDate &data, int numero)
    {
        return InserisciRiga(QStringLiteral("FattureEmesse"), {{QStringLiteral("codRubrica"), 1},
                                                               {QStringLiteral("DataDocumento"), data},
                                                               {QStringLiteral("NumeroDocumento"), numero},
                                                               {QStringLiteral("SegnoMovimento"), segno},
                                                               {QStringLiteral("Sezionale"), sezionale}});
    }
    // Seeds an existing pro-forma; the returned ID can be passed to addebito() to make that
    // document hold a charge.
    qint32 proForma(const QDate &data, int numero)
    {
        return InserisciRiga(QStringLiteral("FattureProForma"), {{QStringLiteral("codRubrica"), 1},
                                                                 {QStringLiteral("DataDocumento"), data},
                                                                 {QStringLiteral("NumeroDocumento"), numero},
                                                                 {QStringLiteral("Sezionale"), 0}});
    }

    // The three customers of the invoice runs, and two that are never taken.
    // 101: the worked example (1,290.00), its service of 1,000.00 held by a
    // pro-forma; 102: a service of 0.00 without code; 103: private, a service
    // of 0.00. 104 is suspended, 105 has an office code.
    qint32 idProFormaTenuta = 0;
    // Seeds the data shared by most run tests. Invoice runs see 101, 102 and 103, for 1000 + 250 +
    // 40 = 1290. Pro-forma runs see all five customers but not the held 1000: 250 + 40 + 500 + 700
    // = 1490. A change here moves the counts, totals and document numbers those tests expect.
    void clientiFatture()
    {
        cliente(101);
        cliente(102);
        cliente(103, true);
        // Kept in a member so that fatture() can check that this pro-forma is closed once its
        // charge has been invoiced.
        idProFormaTenuta = proForma(QDate(2026, 2, 1), 1);
        addebito(101, 0, T22, QStringLiteral("A"), "1000", idProFormaTenuta);
        addebito(101, 0, T10, QStringLiteral("A"), "250");
        addebito(101, 1, QStringLiteral("ES"), QString(), "40");
        addebito(102, 0, QString(), QString(), "0");
        addebito(103, 0, T22, QStringLiteral("A"), "0");
        sospeso(104);
        addebito(104, 0, T22, QStringLiteral("A"), "500");
        conIpa(105);
        addebito(105, 0, T22, QStringLiteral("A"), "700");
        // Already invoiced: never again.
        const qint32 vecchia = fattura(1, 0, QDate(2025, 5, 5), 9);
        // Belongs to 101, a customer the runs do take, so the tests can tell that charges are
        // selected one by one and not by customer alone.
        addebito(101, 0, T22, QStringLiteral("A"), "900", 0, vecchia);
    }

    // Table, column and condition become part of the statement text, so they must come from the
    // test itself; the values are bound to the placeholders in dove.
    QVariant campo(const QString &tabella, const QString &nome, const QString &dove, const QVariantList &valori)
    {
        return valore(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(nome, tabella, dove), valori);
    }
};

// Builds the selection for a run. The company's rates are read at this moment, so aliquote() has
// to be called before Sel() and not between Sel() and the run.
Selezione Sel(TipoLotto tipo, qint32 primo, const QString &cliente = QString(),
              TipoClienti clienti = TipoClienti::Tutti)
{
    Selezione s;
    s.tipo = tipo;
    s.dData = Data;
    s.nPrimoNumero = primo;
    // Null and empty texts differ here: a null QString asks for every customer, while "" stands
    // for a single-customer choice with the field left blank. anteprima_data() expects the second
    // to cover every customer too.
    s.lSingolo = !cliente.isNull();
    s.cCliente = cliente;
    s.tipoClienti = clienti;
    s.azienda = ValoriAzienda::DaAzienda();
    return s;
}

// Stands in for the user: it records each confirmation text, gives the answer set in risposta and
// counts in attese how often the engine announces that it starts writing.
struct Domande
{
    QStringList testi;
    bool risposta = true;
    int attese = 0;
    // The callbacks capture this object by address, so it must stay alive and in place for the
    // whole run. The stamp-duty callback is left unset; bollo() supplies its own.
    MotoreLotti::Interlocutore interlocutore()
    {
        MotoreLotti::Interlocutore i;
        i.conferma = [this](const QString &t, int) {
            testi << t;
            return risposta;
        };
        i.inizioScrittura = [this] { ++attese; };
        return i;
    }
};

} // namespace

// Each test builds a fresh AziendaLotti, seeds it, runs MotoreLotti through a Selezione and then
// reads the tables back with plain SQL, so what was written is checked apart from what the engine
// reports. The answers to its questions come from Domande or from callbacks of the test.
class TestLottiEsecuzione : public QObject
{
    Q_OBJECT

private slots:
    void proposta_data();
    void proposta();
    void anteprima_data();
    void anteprima();
    void fatture();
    void fattureSingoloCliente();
    void rinuncia();
    void domandaFuoriDallaTransazione();
    void bollo_data();
    void bollo();
    void erroreAlTerzoCliente();
    void numeriOccupati_data();
    void numeriOccupati();
    void proForma();
    void proFormaTipoClienti_data();
    void proFormaTipoClienti();
    void pianiDelleLetture_data();
    void pianiDelleLetture();
    void pagineInMemoria_data();
    void pagineInMemoria();
};

// The expected number is the highest of the year plus one: for invoices 8 + 1 = 9, for pro-formas
// 2 + 1 = 3. The smallest date allowed is that of the latest document counted.
void TestLottiEsecuzione::proposta_data()
{
    QTest::addColumn<TipoLotto>("tipo");
    QTest::addColumn<int>("atteso");
    QTest::addColumn<QDate>("dataMinima");

    // Seeded by the test body: invoices 2026 n. 3 (3/2), credit note of
    // series 0 n. 8 (10/3), second series n. 20, 2025 n. 40; pro-formas 2026
    // n. 2 (5/1), 2025 n. 30.
    QTest::newRow("fatture: la nota di credito alza la proposta") << TipoLotto::Fatture << 9 << QDate(2026, 3, 10);
    QTest::newRow("proforma: l'anno della data") << TipoLotto::ProForma << 3 << QDate(2026, 1, 5);
}

// Both rows share one set of documents, so each kind also has to ignore those of the other table.
void TestLottiEsecuzione::proposta()
{
    QFETCH(TipoLotto, tipo);
    QFETCH(int, atteso);
    QFETCH(QDate, dataMinima);
    AziendaLotti a;
    a.fattura(1, 0, QDate(2026, 2, 3), 3);
    a.fattura(-1, 0, QDate(2026, 3, 10), 8);
    // Higher in number and later in date than the credit note, so counting the second series would
    // show in both results: 21 and 12 March instead of 9 and 10 March.
    a.fattura(1, 1, QDate(2026, 3, 12), 20);
    // The last day of the previous year with a high number: it checks that numbering restarts with
    // the year.
    a.fattura(1, 0, QDate(2025, 12, 31), 40);
    a.proForma(QDate(2026, 1, 5), 2);
    a.proForma(QDate(2025, 6, 1), 30);
    MotoreLotti m(a.connessione());
    const Proposta p = m.PropostaNumerazione(tipo, 2026);
    QCOMPARE(p.nNumero, atteso);
    QCOMPARE(p.dDataMinima, std::optional<QDate>(dataMinima));
    // A year without documents: 1, no smallest date.
    const Proposta vuota = m.PropostaNumerazione(tipo, 2027);
    QCOMPARE(vuota.nNumero, 1);
    QVERIFY(!vuota.dDataMinima);
}

// The summary has a line with count and total, then the items left out of that total, which are
// named just when their rate is not zero.
void TestLottiEsecuzione::anteprima_data()
{
    QTest::addColumn<TipoLotto>("tipo");
    QTest::addColumn<QString>("cliente");  // null: every customer
    QTest::addColumn<QString>("aliquote"); // AlqRA,AlqCassa1,AlqCassa2
    QTest::addColumn<QString>("testo");

    // The amounts are summed as they stand on the charges, without VAT, contributions or
    // withholding, so the total is 1,290.00 in each of the cases using this text. The two
    // customers with zero amounts still count as invoices.
    const QString tre = QStringLiteral("Saranno preparate 3 fatture per un totale di € 1.290,00\r\n");
    QTest::newRow("tutti, ritenuta e casse") << TipoLotto::Fatture << QString() << QStringLiteral("20,4,0")
                                             << tre + QStringLiteral("(al netto di Iva, Ritenuta d'acconto, "
                                                                     "Casse previdenziali)");
    // Here the second contribution alone has a rate; one of the two is enough to name the funds.
    QTest::newRow("tutti, senza ritenuta") << TipoLotto::Fatture << QString() << QStringLiteral("0,0,2")
                                           << tre + QStringLiteral("(al netto di Iva, Casse previdenziali)");
    QTest::newRow("tutti, senza casse") << TipoLotto::Fatture << QString() << QStringLiteral("20,0,0")
                                        << tre + QStringLiteral("(al netto di Iva, Ritenuta d'acconto)");
    // An empty, non-null text: Sel() marks it as a single customer, and it still has to give the
    // summary of all.
    QTest::newRow("campo cliente vuoto: tutti") << TipoLotto::Fatture << QStringLiteral("") << QStringLiteral("0,0,0")
                                                << tre + QStringLiteral("(al netto di Iva)");
    QTest::newRow("un cliente") << TipoLotto::Fatture << QStringLiteral("101") << QStringLiteral("0,0,0")
                                << QStringLiteral("Saranno preparate 1 fatture per un totale di € 1.290,00\r\n"
                                                  "(al netto di Iva)");
    QTest::newRow("cliente sospeso") << TipoLotto::Fatture << QStringLiteral("104") << QStringLiteral("0,0,0")
                                     << QStringLiteral("Nessuna fattura da preparare!");
    QTest::newRow("cliente con IPA") << TipoLotto::Fatture << QStringLiteral("105") << QStringLiteral("0,0,0")
                                     << QStringLiteral("Nessuna fattura da preparare!");
    // A text that is not a number gives an empty summary, unlike a valid code without charges,
    // which gives the "Nessuna fattura" sentence. It must not reach the statement as SQL, or it
    // would select every customer.
    QTest::newRow("testo che non è un codice: riepilogo vuoto")
        << TipoLotto::Fatture << QStringLiteral("1 OR 1=1") << QStringLiteral("0,0,0") << QString();
    QTest::newRow("codice senza addebiti") << TipoLotto::Fatture << QStringLiteral("999") << QStringLiteral("0,0,0")
                                           << QStringLiteral("Nessuna fattura da preparare!");
    // Pro-formas take only free rows: 101's held row is out, the suspended
    // and the office-code customers in.
    QTest::newRow("proforma, tutti") << TipoLotto::ProForma << QString() << QStringLiteral("0,0,0")
                                     << QStringLiteral("Saranno preparate 5 fatture pro-forma per un totale di "
                                                       "€ 1.490,00\r\n(al netto di Iva)");
}

void TestLottiEsecuzione::anteprima()
{
    QFETCH(TipoLotto, tipo);
    QFETCH(QString, cliente);
    QFETCH(QString, aliquote);
    QFETCH(QString, testo);
    AziendaLotti a;
    // The column lists withholding first, while aliquote() expects the two contributions first,
    // hence the indexes 1, 2, 0. With "20,4,0" the withholding is 20 and the first contribution 4.
    const QStringList al = aliquote.split(QLatin1Char(','));
    a.aliquote(al[1].toLatin1().constData(), al[2].toLatin1().constData(), al[0].toLatin1().constData(), "0", false,
               false);
    a.clientiFatture();
    MotoreLotti m(a.connessione());
    QCOMPARE(m.TestoAnteprima(Sel(tipo, 1, cliente)), testo);
}

// The full path of an invoice run: one question, one announcement of writing, then headers, VAT
// rows, links on the charges and the closing of the pro-forma. The run starts at 5, so customers
// 101, 102 and 103 get 5, 6 and 7.
void TestLottiEsecuzione::fatture()
{
    AziendaLotti a;
    a.clientiFatture();
    // Taken before the run, so that the later check counts just the rows this run adds.
    const int righeIvaPrima = a.righe(QStringLiteral("FattureEmesseDettaglioIva"));
    MotoreLotti m(a.connessione());
    Domande d;
    const auto r = m.Esegui(Sel(TipoLotto::Fatture, 5), d.interlocutore());

    QCOMPARE(d.testi, QStringList{QStringLiteral("Saranno preparate 3 fatture.\r\nVuoi continuare?")});
    QCOMPARE(d.attese, 1);
    QCOMPARE(int(r.esito), int(MotoreLotti::Esito::Eseguito));
    QCOMPARE(r.messaggio, QStringLiteral("Sono state preparate con successo le fatture dalla numero 5 alla numero 7"));
    QCOMPARE(r.stile, 64);
    QCOMPARE(r.idDocumenti.size(), size_t(3));

    // Customer 101, the worked example.
    const qint32 id = r.idDocumenti[0];
    // Reads one column of the header of customer 101; id is captured by reference and does not
    // change afterwards.
    auto h = [&](const char *campo) {
        return a.campo(QStringLiteral("FattureEmesse"), QString::fromLatin1(campo), QStringLiteral("ID=?"), {id});
    };
    QCOMPARE(h("codRubrica").toInt(), 101);
    QCOMPARE(h("NumeroDocumento").toInt(), 5);
    QCOMPARE(h("DataDocumento").toDate(), Data);
    QCOMPARE(Grezzo(h("Imponibile")), E("1300"));
    QCOMPARE(Grezzo(h("Iva")), E("256"));
    QCOMPARE(Grezzo(h("Importo")), E("1336"));
    QCOMPARE(Grezzo(h("Cassa1")), E("50"));
    QCOMPARE(Grezzo(h("ImponibileCassa1")), E("1250"));
    // Filled although the second rate is zero: services 1250 plus the first contribution 50,
    // because the flag of that contribution is on.
    QCOMPARE(Grezzo(h("ImponibileCassa2")), E("1300"));
    QCOMPARE(Grezzo(h("RitenutaAcconto")), E("260"));
    QCOMPARE(Grezzo(h("TotaleAltriAddebiti")), E("40"));
    QCOMPARE(h("SegnoMovimento").toInt(), 1);
    QCOMPARE(h("Sezionale").toInt(), 0);
    QCOMPARE(h("PartitaChiusa").toBool(), false);
    // The code depends on date, number and customer, so it is computed here from the same three
    // values and not written as a literal.
    QCOMPARE(h("CodiceIncasso").toString(), mDittaInLinea::CalcolaCodiceIncasso(Data, 5, 101));
    // The inner ORDER BY ID gives the rows in the order of insertion, the one the calculation
    // produced. Amounts are in ten-thousandths, 2500000 being 250.00. In SQLite a NULL in a
    // concatenation makes the whole text NULL and group_concat skips it, so the ES row can appear
    // only if its empty account was stored as an empty text.
    QCOMPARE(a.valore(QStringLiteral("SELECT group_concat(CodSiglaIva || '|' || CodPianoDeiConti || '|' || "
                                     "Imponibile || '|' || Iva || '|' || Assoggettamento, ';') FROM (SELECT * FROM "
                                     "FattureEmesseDettaglioIva WHERE IDFatturaEmessa=? ORDER BY ID)"),
                      {id})
                 .toString(),
             QStringLiteral("   10|A|2500000|250000|Totale importi al 10,00%;"
                            "   22|A|10000000|2200000|Totale importi al 22,00%;"
                            "ES||400000|0|Totale importi al 0,00%;"
                            "   22||500000|110000|Cassa Forense al 22,00%"));

    // Customer 102: all zero, still an invoice; no VAT row; its charge linked
    // with the default code and its rate.
    const qint32 id2 = r.idDocumenti[1];
    QCOMPARE(a.campo(QStringLiteral("FattureEmesse"), QStringLiteral("NumeroDocumento"), QStringLiteral("ID=?"), {id2})
                 .toInt(),
             6);
    QCOMPARE(Grezzo(a.campo(QStringLiteral("FattureEmesse"), QStringLiteral("Importo"), QStringLiteral("ID=?"), {id2})),
             E("0"));
    QCOMPARE(a.valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa=?"), {id2})
                 .toInt(),
             0);
    // The charge was stored without a code; the run writes the aligned default and its rate on it,
    // 220000 being 22 %, even though its amount is zero.
    QCOMPARE(a.valore(QStringLiteral("SELECT CodSiglaIva || '|' || AliquotaIva FROM ImportiDaFatturare WHERE "
                                     "IDFatturaEmessa=?"),
                      {id2})
                 .toString(),
             QStringLiteral("   22|220000"));
    // Customer 103: a zero-amount charge linked, no row.
    QCOMPARE(
        a.valore(QStringLiteral("SELECT COUNT(*) FROM ImportiDaFatturare WHERE IDFatturaEmessa=?"), {r.idDocumenti[2]})
            .toInt(),
        1);
    // All four new rows belong to customer 101; the invoices of zero amount add none.
    QCOMPARE(a.righe(QStringLiteral("FattureEmesseDettaglioIva")), righeIvaPrima + 4);

    // Every charge of 101 not invoiced is linked with its rate; the held one too.
    QCOMPARE(a.valore(QStringLiteral("SELECT group_concat(AliquotaIva, ',') FROM (SELECT AliquotaIva FROM "
                                     "ImportiDaFatturare WHERE IDFatturaEmessa=? ORDER BY ID)"),
                      {id})
                 .toString(),
             QStringLiteral("220000,100000,0"));
    // Suspended and office-code customers untouched; the old invoiced row too.
    QCOMPARE(a.valore(QStringLiteral("SELECT COUNT(*) FROM ImportiDaFatturare WHERE codRubrica IN (104, 105) AND "
                                     "IDFatturaEmessa=0 AND AliquotaIva=0"))
                 .toInt(),
             2);
    QCOMPARE(a.valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse WHERE codRubrica IN (104, 105)")).toInt(), 0);
    // The pro-forma of the held row is closed after the commit.
    QCOMPARE(a.campo(QStringLiteral("FattureProForma"), QStringLiteral("PartitaChiusa"), QStringLiteral("ID=?"),
                     {a.idProFormaTenuta})
                 .toBool(),
             true);
}

// A run for one customer: the number chosen goes to it, the others stay untouched and the final
// message has the singular form. The same engine is then used again, when nothing is left to
// prepare.
void TestLottiEsecuzione::fattureSingoloCliente()
{
    AziendaLotti a;
    a.clientiFatture();
    MotoreLotti m(a.connessione());
    Domande d;
    const auto r = m.Esegui(Sel(TipoLotto::Fatture, 12, QStringLiteral("103")), d.interlocutore());
    QCOMPARE(d.testi, QStringList{QStringLiteral("Saranno preparate 1 fatture.\r\nVuoi continuare?")});
    QCOMPARE(r.messaggio, QStringLiteral("Fattura numero 12 preparata con successo!"));
    // Filtering on the date of the run leaves out the invoice of 2025 that the seeding adds.
    QCOMPARE(
        a.valore(QStringLiteral("SELECT group_concat(codRubrica) FROM FattureEmesse WHERE DataDocumento=?"), {Data})
            .toString(),
        QStringLiteral("103"));
    // A private customer: no withholding.
    QCOMPARE(Grezzo(a.campo(QStringLiteral("FattureEmesse"), QStringLiteral("RitenutaAcconto"), QStringLiteral("ID=?"),
                            {r.idDocumenti.at(0)})),
             E("0"));

    // A customer without charges waiting, and a text that is no code.
    for (const QString &c : {QStringLiteral("103"), QStringLiteral("x; DROP TABLE Rubrica")}) {
        Domande d2;
        const auto r2 = m.Esegui(Sel(TipoLotto::Fatture, 13, c), d2.interlocutore());
        QCOMPARE(int(r2.esito), int(MotoreLotti::Esito::NienteDaFare));
        QCOMPARE(r2.messaggio, QStringLiteral("Nessuna fattura da preparare!"));
        QCOMPARE(r2.stile, 64);
        // With nothing to prepare the user must not be asked to confirm.
        QVERIFY(d2.testi.isEmpty());
    }
    // The text above was handled as a value: the table still exists and has its rows.
    QVERIFY(a.righe(QStringLiteral("Rubrica")) > 0);
}

// Answering No ends the run before anything is written: no message, no announcement of writing and
// no new document.
void TestLottiEsecuzione::rinuncia()
{
    AziendaLotti a;
    a.clientiFatture();
    const int prima = a.righe(QStringLiteral("FattureEmesse"));
    MotoreLotti m(a.connessione());
    Domande d;
    d.risposta = false;
    const auto r = m.Esegui(Sel(TipoLotto::ProForma, 1), d.interlocutore());
    QCOMPARE(d.testi, QStringList{QStringLiteral("Saranno preparate 5 fatture pro-forma.\r\nVuoi continuare?")});
    QCOMPARE(int(r.esito), int(MotoreLotti::Esito::Rinuncia));
    QVERIFY(r.messaggio.isEmpty());
    QCOMPARE(d.attese, 0);
    QCOMPARE(a.righe(QStringLiteral("FattureEmesse")), prima);
    // The one left is the pro-forma that clientiFatture() seeds.
    QCOMPARE(a.righe(QStringLiteral("FattureProForma")), 1);
}

// The question must be asked while no transaction is open, so the file is not locked while the
// user thinks. The price is that the data can change meanwhile, so the run has to read the charges
// again after the answer.
void TestLottiEsecuzione::domandaFuoriDallaTransazione()
{
    AziendaLotti a;
    a.clientiFatture();
    MotoreLotti m(a.connessione());
    // Starts at -1, a value no open connection would report here, so a callback that is never
    // called cannot pass for level 0.
    int livello = -1;
    MotoreLotti::Interlocutore i;
    i.conferma = [&](const QString &, int n) {
        livello = a.connessione()->LivelloTransazione();
        // While the user reads the question another PC adds a customer's
        // charge: nothing holds the file, and the run takes what it reads.
        a.InserisciRigaAltroPc(QStringLiteral("ImportiDaFatturare"),
                               {{QStringLiteral("codRubrica"), 110},
                                {QStringLiteral("TipoAddebito"), 0},
                                {QStringLiteral("CodSiglaIva"), T22},
                                {QStringLiteral("Importo"), E("10").comeVariant()}});
        // Accepts just the count read before the insertion. Any other number would decline the run
        // and fail the check on the outcome.
        return n == 3;
    };
    const auto r = m.Esegui(Sel(TipoLotto::Fatture, 5), i);
    QCOMPARE(livello, 0);
    QCOMPARE(int(r.esito), int(MotoreLotti::Esito::Eseguito));
    // Announced as three invoices but four prepared, 5 to 8: customer 110 is included although its
    // charge arrived during the question.
    QCOMPARE(r.messaggio, QStringLiteral("Sono state preparate con successo le fatture dalla numero 5 alla numero 8"));
    QCOMPARE(a.valore(QStringLiteral("SELECT codRubrica FROM FattureEmesse WHERE NumeroDocumento=8")).toInt(), 110);
}

// The question depends on the total under the exempt code exceeding 77.47, so 77.48 asks and
// exactly 77.47 does not. A code without natura, or one marked as free of stamp duty, does not ask
// at any amount. Each of the four main cases runs on free charges and on charges held by a
// pro-forma.
void TestLottiEsecuzione::bollo_data()
{
    QTest::addColumn<bool>("proForma");       // the charges are held by a pro-forma of the customer
    QTest::addColumn<QString>("esente");      // each customer's charge under the exempt code N4
    QTest::addColumn<int>("natura");          // of N4
    QTest::addColumn<bool>("esenzioneBollo"); // of N4
    QTest::addColumn<bool>("risposta");       // to the stamp-duty question
    QTest::addColumn<bool>("domanda");        // it is asked
    QTest::addColumn<bool>("conBollo");       // the two exempt invoices carry the stamp

    for (const bool proForma : {false, true}) {
        const char *origine = proForma ? "pro-forma" : "coda";
        QTest::addRow("%s, 77,48: Sì", origine) << proForma << "77.48" << 4 << false << true << true << true;
        QTest::addRow("%s, 1000: No", origine) << proForma << "1000" << 4 << false << false << true << false;
        QTest::addRow("%s, 77,47 esatti", origine) << proForma << "77.47" << 4 << false << true << false << false;
        QTest::addRow("%s, codice esente dal bollo", origine)
            << proForma << "1000" << 4 << true << true << false << false;
    }
    QTest::newRow("coda, codice senza natura") << false << "1000" << 0 << false << true << false << false;
}

// Invoices with exempt amounts that call for stamp duty: the run asks once,
// before its transaction, and Yes stores on each what the invoice editor's
// Yes stores; the others never get it.
void TestLottiEsecuzione::bollo()
{
    QFETCH(bool, proForma);
    QFETCH(QString, esente);
    QFETCH(int, natura);
    QFETCH(bool, esenzioneBollo);
    QFETCH(bool, risposta);
    QFETCH(bool, domanda);
    QFETCH(bool, conBollo);

    // Code N4 is added by this test on top of the company's three, and the row's natura and
    // exemption are then set on it.
    AziendaLotti a;
    a.sigla(QStringLiteral("N4"), E("0"));
    a.connessione()->Esegui(QStringLiteral("UPDATE SigleIva SET Natura=?, EsenzioneBollo=? WHERE Codice='N4'"),
                            {natura, esenzioneBollo});
    // Three customers with a taxable service of 100; 201 and 202 also have the exempt charge, 203
    // does not. So three invoices are announced but two are named in the stamp-duty question. The
    // customer code doubles as number of the pro-forma, which keeps the numbers distinct.
    for (const qint64 c : {201, 202, 203}) {
        a.cliente(c);
        const qint32 pf = proForma ? a.proForma(QDate(2026, 2, 1), int(c)) : 0;
        a.addebito(c, 0, T22, QStringLiteral("A"), "100", pf);
        if (c != 203)
            a.addebito(c, 1, QStringLiteral("N4"), QString(), esente.toLatin1().constData(), pf);
    }

    QStringList domande;
    int livello = -1;
    MotoreLotti::Interlocutore i;
    i.conferma = [&](const QString &t, int) {
        domande << t;
        return true;
    };
    // Records its text in the same list as the confirmation, so the comparison below also checks
    // the order of the two questions.
    i.bollo = [&](const QString &t, int) {
        domande << t;
        livello = a.connessione()->LivelloTransazione();
        return risposta;
    };
    const auto r = MotoreLotti(a.connessione()).Esegui(Sel(TipoLotto::Fatture, 1), i);
    QCOMPARE(int(r.esito), int(MotoreLotti::Esito::Eseguito));

    QStringList attese{QStringLiteral("Saranno preparate 3 fatture.\r\nVuoi continuare?")};
    if (domanda)
        attese << QStringLiteral("2 fatture contengono importi esenti superiori a € 77,47 senza bollo virtuale. "
                                 "Vuoi inserire il bollo?");
    QCOMPARE(domande, attese);
    // Still -1 when the question is not due, and 0 when it is asked, that is with no transaction
    // open.
    QCOMPARE(livello, domanda ? 0 : -1);
    // The e-invoice header data the editor stores with its stamp box ticked.
    const QString bolli =
        a.valore(QStringLiteral("SELECT group_concat(t, ';') FROM (SELECT f.codRubrica || '|' || e.BolloAssolto || "
                                "'|' || e.BolloImporto || '|' || e.NomeFile || '|' || e.EsigibilitaIva AS t FROM "
                                "FattureElettroniche e JOIN FattureEmesse f ON f.ID = e.IDFatturaEmessa ORDER BY "
                                "f.codRubrica)"))
            .toString();
    // With the stamp each exempt invoice has its record, 20000 being 2.00 euro in ten-thousandths.
    // With no record group_concat gives NULL, which reads as an empty text and equals QString().
    QCOMPARE(bolli, conBollo ? QStringLiteral("201|1|20000||0;202|1|20000||0") : QString());
}

// A failure halfway must leave no trace of the customers already processed: headers, VAT rows and
// the codes, rates and links of the charges all return to what they were before the run.
void TestLottiEsecuzione::erroreAlTerzoCliente()
{
    AziendaLotti a;
    a.clientiFatture();
    const int fatture = a.righe(QStringLiteral("FattureEmesse"));
    const int righe = a.righe(QStringLiteral("FattureEmesseDettaglioIva"));
    // IFNULL is needed because a NULL code would turn the whole piece into NULL and drop that
    // charge from the comparison.
    const QString addebiti = QStringLiteral(
        "SELECT group_concat(ID || '|' || IFNULL(CodSiglaIva,'') || '|' || AliquotaIva || '|' || IDFatturaEmessa, ';') "
        "FROM ImportiDaFatturare");
    const QString prima = a.valore(addebiti).toString();
    // The database refuses the header of the third customer.
    a.connessione()->Esegui(QStringLiteral("CREATE TRIGGER prova_terzo BEFORE INSERT ON FattureEmesse "
                                           "WHEN NEW.NumeroDocumento=7 BEGIN SELECT RAISE(ABORT, 'terzo'); END"));
    MotoreLotti m(a.connessione());
    Domande d;
    const auto r = m.Esegui(Sel(TipoLotto::Fatture, 5), d.interlocutore());
    QCOMPARE(int(r.esito), int(MotoreLotti::Esito::Errore));
    QCOMPARE(r.messaggio,
             QStringLiteral("Preparazione fatture NON effettuata: Errore durante l'elaborazione dei dati!"));
    QCOMPARE(r.stile, 16);
    QVERIFY(!r.causa.isEmpty());
    QCOMPARE(a.righe(QStringLiteral("FattureEmesse")), fatture);
    QCOMPARE(a.righe(QStringLiteral("FattureEmesseDettaglioIva")), righe);
    QCOMPARE(a.valore(addebiti).toString(), prima);
    // The transaction must be closed after the error, because the same connection is used for the
    // next run.
    QCOMPARE(a.connessione()->LivelloTransazione(), 0);
    // The same for pro-formas.
    a.connessione()->Esegui(QStringLiteral("CREATE TRIGGER prova_terzo_pf BEFORE INSERT ON FattureProForma "
                                           "WHEN NEW.NumeroDocumento=4 BEGIN SELECT RAISE(ABORT, 'terzo'); END"));
    const auto r2 = m.Esegui(Sel(TipoLotto::ProForma, 2), d.interlocutore());
    QCOMPARE(r2.messaggio,
             QStringLiteral("Preparazione fatture pro-forma NON effettuata: Errore durante l'elaborazione dei dati!"));
    QCOMPARE(a.righe(QStringLiteral("FattureProForma")), 1);
    QCOMPARE(a.valore(addebiti).toString(), prima);
}

// A number is taken if the same kind of document has it in the same year, whatever the day. An
// empty message marks the cases in which the old document does not collide.
void TestLottiEsecuzione::numeriOccupati_data()
{
    QTest::addColumn<TipoLotto>("tipo");
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QList<int>>("numeri");
    QTest::addColumn<QString>("messaggio"); // "" the run goes through

    // The run numbers 5, 6, 7 on 31/3/2026.
    QTest::newRow("fattura con il numero 6") << TipoLotto::Fatture << 1 << 0 << QDate(2026, 1, 2) << QList<int>{6}
                                             << QStringLiteral("Preparazione fatture NON effettuata: il numero 6 "
                                                               "dell'anno 2026 è già utilizzato!");
    // Numbers 5 and 7 are listed together, so the check covers the whole range before refusing.
    // The old documents are dated after the run, which does not matter within the year.
    QTest::newRow("fatture 5 e 7") << TipoLotto::Fatture << 1 << 0 << QDate(2026, 12, 31) << QList<int>{5, 7}
                                   << QStringLiteral("Preparazione fatture NON effettuata: i numeri 5, 7 "
                                                     "dell'anno 2026 sono già utilizzati!");
    // A credit note does not block an invoice of the same number, although proposta() counts it
    // when proposing the next one.
    QTest::newRow("nota di credito: altra sequenza")
        << TipoLotto::Fatture << -1 << 0 << QDate(2026, 1, 2) << QList<int>{6} << QString();
    QTest::newRow("seconda numerazione") << TipoLotto::Fatture << 1 << 1 << QDate(2026, 1, 2) << QList<int>{6}
                                         << QString();
    QTest::newRow("anno precedente") << TipoLotto::Fatture << 1 << 0 << QDate(2025, 12, 31) << QList<int>{6}
                                     << QString();
    // The sign and series of this row are not used: proForma() takes neither.
    QTest::newRow("proforma con il numero 5") << TipoLotto::ProForma << 1 << 0 << QDate(2026, 6, 1) << QList<int>{5}
                                              << QStringLiteral("Preparazione fatture pro-forma NON effettuata: il "
                                                                "numero 5 dell'anno 2026 è già utilizzato!");
    QTest::newRow("proforma dell'anno precedente")
        << TipoLotto::ProForma << 1 << 0 << QDate(2025, 6, 1) << QList<int>{5} << QString();
}

// Three customers with one charge each make the run need exactly three numbers, 5, 6 and 7. The
// old documents are inserted first and then counted, so the row count compared at the end differs
// just by what the run writes.
void TestLottiEsecuzione::numeriOccupati()
{
    QFETCH(TipoLotto, tipo);
    QFETCH(int, segno);
    QFETCH(int, sezionale);
    QFETCH(QDate, data);
    QFETCH(QList<int>, numeri);
    QFETCH(QString, messaggio);
    AziendaLotti a;
    a.cliente(101);
    a.cliente(102);
    a.cliente(103);
    for (qint64 c : {101, 102, 103})
        a.addebito(c, 0, T22, QStringLiteral("A"), "100");
    for (int n : numeri) {
        if (tipo == TipoLotto::Fatture)
            a.fattura(segno, sezionale, data, n);
        else
            a.proForma(data, n);
    }
    const QString tabella =
        tipo == TipoLotto::Fatture ? QStringLiteral("FattureEmesse") : QStringLiteral("FattureProForma");
    const int prima = a.righe(tabella);
    MotoreLotti m(a.connessione());
    Domande d;
    const auto r = m.Esegui(Sel(tipo, 5), d.interlocutore());
    if (messaggio.isEmpty()) {
        QCOMPARE(int(r.esito), int(MotoreLotti::Esito::Eseguito));
        QCOMPARE(a.righe(tabella), prima + 3);
    } else {
        QCOMPARE(int(r.esito), int(MotoreLotti::Esito::NumeroOccupato));
        QCOMPARE(r.messaggio, messaggio);
        QCOMPARE(r.stile, 48);
        QCOMPARE(a.righe(tabella), prima);
        // After a refusal the three charges must still be free, with no link to either kind of
        // document and no rate written.
        QCOMPARE(a.valore(QStringLiteral("SELECT COUNT(*) FROM ImportiDaFatturare WHERE IDFatturaEmessa=0 AND "
                                         "IDFatturaProForma=0 AND AliquotaIva=0"))
                     .toInt(),
                 3);
    }
}

// The same customer as in the pro-forma example of the calculation test, now through the database:
// the header, the VAT rows and the links on the charges must carry the same amounts.
void TestLottiEsecuzione::proForma()
{
    AziendaLotti a;
    // Both flags are on, and the amounts expected are still the ones a pro-forma has without them.
    a.aliquote("4", "2", "20", "0", true, true);
    a.cliente(120);
    a.addebito(120, 0, T22, QStringLiteral("R1"), "1000");
    a.addebito(120, 0, QString(), QStringLiteral("R1"), "250.55");
    a.addebito(120, 1, T22, QStringLiteral("R2"), "30");
    a.addebito(120, 0, T22, QString(), "0");
    // A row already held by another pro-forma is not taken.
    const qint32 altra = a.proForma(QDate(2026, 1, 10), 14);
    a.addebito(120, 0, T22, QStringLiteral("R1"), "77", altra);

    MotoreLotti m(a.connessione());
    Domande d;
    const auto r = m.Esegui(Sel(TipoLotto::ProForma, 15), d.interlocutore());
    QCOMPARE(d.testi, QStringList{QStringLiteral("Saranno preparate 1 fatture pro-forma.\r\nVuoi continuare?")});
    // With no customer selected the message names a range even for one document, so 15 appears
    // twice.
    QCOMPARE(r.messaggio,
             QStringLiteral("Sono state preparate con successo le fatture pro-forma dalla numero 15 alla numero 15"));
    const qint32 id = r.idDocumenti.at(0);
    auto h = [&](const char *campo) {
        return a.campo(QStringLiteral("FattureProForma"), QString::fromLatin1(campo), QStringLiteral("ID=?"), {id});
    };
    QCOMPARE(h("NumeroDocumento").toInt(), 15);
    QCOMPARE(Grezzo(h("Imponibile")), E("1326.58"));
    QCOMPARE(Grezzo(h("Iva")), E("298.44"));
    QCOMPARE(Grezzo(h("Importo")), E("1394.91"));
    QCOMPARE(Grezzo(h("Cassa1")), E("50.02"));
    QCOMPARE(Grezzo(h("Cassa2")), E("26.01"));
    QCOMPARE(Grezzo(h("RitenutaAcconto")), E("260.11"));
    QCOMPARE(Grezzo(h("TotaleAltriAddebiti")), E("30"));
    // A pro-forma has no collection code, unlike the invoice in fatture().
    QCOMPARE(h("CodiceIncasso").toString(), QString());
    QCOMPARE(h("Sezionale").toInt(), 0);
    // In ten-thousandths, so 12505500 is 1250.55. The charge rows come first, sorted by code and
    // account, then the two contributions with an empty account.
    QCOMPARE(a.valore(QStringLiteral("SELECT group_concat(CodSiglaIva || '|' || CodPianoDeiConti || '|' || "
                                     "Imponibile || '|' || Iva || '|' || Assoggettamento, ';') FROM (SELECT * FROM "
                                     "FattureProFormaDettaglioIva WHERE IDFatturaProForma=? ORDER BY ID)"),
                      {id})
                 .toString(),
             QStringLiteral("   22|R1|12505500|2751200|Totale importi al 22,00%;"
                            "   22|R2|300000|66000|Totale importi al 22,00%;"
                            "   22||500200|110000|Contr. previd. al 22,00%;"
                            "   22||260100|57200|Cassa previd. al 22,00%"));
    // Four charges are linked, including the one of zero amount that has no VAT row. The one
    // stored without a code now has the aligned default.
    QCOMPARE(a.valore(QStringLiteral("SELECT group_concat(CodSiglaIva || '|' || AliquotaIva, ';') FROM (SELECT * "
                                     "FROM ImportiDaFatturare WHERE IDFatturaProForma=? ORDER BY ID)"),
                      {id})
                 .toString(),
             QStringLiteral("   22|220000;   22|220000;   22|220000;   22|220000"));
    QCOMPARE(
        a.valore(QStringLiteral("SELECT COUNT(*) FROM ImportiDaFatturare WHERE IDFatturaProForma=?"), {altra}).toInt(),
        1);
}

// The filter rests on the suspension flag. A customer missing from Rubrica has no flag and counts
// as not suspended, so 203 is in the first and third cases.
void TestLottiEsecuzione::proFormaTipoClienti_data()
{
    QTest::addColumn<TipoClienti>("tipoClienti");
    QTest::addColumn<QString>("clienti");

    // 201 not suspended, 202 suspended, 203 missing from Rubrica.
    QTest::newRow("0 tutti") << TipoClienti::Tutti << QStringLiteral("201,202,203");
    QTest::newRow("1 sospesi") << TipoClienti::Sospesi << QStringLiteral("202");
    QTest::newRow("2 non sospesi") << TipoClienti::NonSospesi << QStringLiteral("201,203");
}

void TestLottiEsecuzione::proFormaTipoClienti()
{
    QFETCH(TipoClienti, tipoClienti);
    QFETCH(QString, clienti);
    AziendaLotti a;
    a.cliente(201);
    a.sospeso(202);
    // A charge is also added for 203, for which this test creates no customer, so the run has to
    // start from the charges and not from the address book.
    for (qint64 c : {201, 202, 203})
        a.addebito(c, 0, T22, QStringLiteral("A"), "100");
    MotoreLotti m(a.connessione());
    Domande d;
    const auto r = m.Esegui(Sel(TipoLotto::ProForma, 1, QString(), tipoClienti), d.interlocutore());
    QCOMPARE(int(r.esito), int(MotoreLotti::Esito::Eseguito));
    // Ordering by number shows both who was taken and that numbers follow the customer codes.
    QCOMPARE(
        a.valore(QStringLiteral("SELECT group_concat(codRubrica) FROM (SELECT codRubrica FROM FattureProForma ORDER "
                                "BY NumeroDocumento)"))
            .toString(),
        clienti);
    // The count announced is the number prepared.
    QCOMPARE(d.testi.at(0),
             MotoreLotti::DomandaConferma(TipoLotto::ProForma, int(clienti.count(QLatin1Char(',')) + 1)));
}

// Covers both kinds of document, with and without a customer, and each of the three customer
// filters, since these choices may change the statements and so their plans.
void TestLottiEsecuzione::pianiDelleLetture_data()
{
    QTest::addColumn<TipoLotto>("tipo");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<TipoClienti>("tipoClienti");

    QTest::newRow("fatture, tutti") << TipoLotto::Fatture << QString() << TipoClienti::Tutti;
    QTest::newRow("fatture, un cliente") << TipoLotto::Fatture << QStringLiteral("101") << TipoClienti::Tutti;
    QTest::newRow("proforma, sospesi") << TipoLotto::ProForma << QString() << TipoClienti::Sospesi;
    QTest::newRow("proforma, un cliente non sospeso")
        << TipoLotto::ProForma << QStringLiteral("101") << TipoClienti::NonSospesi;
}

// Asks SQLite for the plan of each read of a run, without executing the read itself, and fails if
// a table is read from end to end with no index.
void TestLottiEsecuzione::pianiDelleLetture()
{
    QFETCH(TipoLotto, tipo);
    QFETCH(QString, cliente);
    QFETCH(TipoClienti, tipoClienti);
    AziendaLotti a;
    a.clientiFatture();
    const auto letture = MotoreLotti::Letture(Sel(tipo, 1, cliente, tipoClienti));
    // Fixes the number of reads, so that a new one cannot be added without this test being looked
    // at.
    QCOMPARE(letture.size(), size_t(5));
    for (const auto &l : letture) {
        // Every table is reached through an index: no plain scan of a table.
        QStringList piano;
        auto c = a.connessione();
        sqlite3_stmt *st = c->Prepara(QStringLiteral("EXPLAIN QUERY PLAN ") + l.sql);
        // SQLite numbers its parameters from 1, while the list of values starts at 0.
        for (int i = 0; i < l.valori.size(); ++i)
            tqGestioneTabelle::ConversioneValori::Lega(st, i + 1, l.valori.at(i));
        // In the result of EXPLAIN QUERY PLAN the column at index 3 holds the readable description
        // of the step.
        while (c->Passo(st) == SQLITE_ROW)
            piano << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        // The statement goes back to its starting state and drops its bound values, so it keeps no
        // read open when the next one is prepared.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        qInfo().noquote() << l.sql.left(60) << "\n   " << piano.join(QStringLiteral("\n    "));
        for (const QString &passo : piano) {
            // A scan through an index names it in the text and is accepted. Scans of a subquery or
            // of a constant row are accepted as well, since they do not read a table directly.
            if (passo.startsWith(QLatin1String("SCAN ")) && !passo.contains(QLatin1String("INDEX")))
                QVERIFY2(passo.startsWith(QLatin1String("SCAN (subquery")) ||
                             passo.contains(QLatin1String("CONSTANT ROW")),
                         qPrintable(l.sql + QStringLiteral(": ") + passo));
        }
    }
}

// A run of many customers keeps every page it changes in memory until its
// commit, whatever the cache the connection had (a small one here), and
// gives the connection its cache back after.
void TestLottiEsecuzione::pagineInMemoria_data()
{
    QTest::addColumn<TipoLotto>("tipo");
    QTest::newRow("fatture") << TipoLotto::Fatture;
    QTest::newRow("pro-forma") << TipoLotto::ProForma;
}

// Spilling would mean writing changed pages to disk in the middle of the transaction. The test
// starts from a cache too small for the run and checks SQLite's own counter afterwards.
void TestLottiEsecuzione::pagineInMemoria()
{
    QFETCH(TipoLotto, tipo);
    AziendaLotti a;
    constexpr int clienti = 300;
    for (int c = 1; c <= clienti; ++c)
        a.cliente(1000 + c);
    // One charge for each row of Rubrica, inserted by a single statement. The number of documents
    // expected below relies on Rubrica holding just the 300 customers added above.
    a.connessione()->Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (codRubrica, TipoAddebito, CodSiglaIva, "
                                           "CodPianoDeiConti, Importo, RigaInFattura) SELECT Codice, 0, ?, 'A', "
                                           "?, 'Canone mensile di assistenza' FROM Rubrica"),
                            {T22, E("100").comeVariant()});
    a.connessione()->ImpostaDimensioneCache(64);
    int riversamenti = 0, massimo = 0;
    // The last argument resets the counter, so the pages spilled while seeding are not counted
    // against the run.
    sqlite3_db_status(a.connessione()->Handle(), SQLITE_DBSTATUS_CACHE_SPILL, &riversamenti, &massimo, 1);

    Domande d;
    const auto r = MotoreLotti(a.connessione()).Esegui(Sel(tipo, 1), d.interlocutore());
    QCOMPARE(int(r.esito), int(MotoreLotti::Esito::Eseguito));
    QCOMPARE(r.idDocumenti.size(), size_t(clienti));
    // Read after the run: zero means that no changed page had to leave the cache before the
    // commit.
    sqlite3_db_status(a.connessione()->Handle(), SQLITE_DBSTATUS_CACHE_SPILL, &riversamenti, &massimo, 1);
    QCOMPARE(riversamenti, 0);
    // The run may enlarge the cache for its own needs, but the connection must have its earlier
    // setting back at the end.
    QCOMPARE(a.connessione()->DimensioneCache(), 64);
}

PROVA_MAIN(TestLottiEsecuzione)
} // namespace tst_lottiesecuzione

#include "tst_lottiesecuzione.moc"
