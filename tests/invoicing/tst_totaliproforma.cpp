// Totals and VAT summary of the pro-forma card, computed by the editor's
// totals with the pro-forma's rules, over a real company database (its VAT
// codes, customers, company settings and stored pro-forma detail): the named
// cases of the summary exact to the cent, the labels the card fills, the
// stored detail shown as stored, the working rates of a customer and which
// contribution and withholding labels show for a new and a loaded pro-forma.
#include "support/AziendaTotali.h"

#include "common/Connessione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "invoicing/TotaliFattura.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_totaliproforma {

namespace tf = TotaliFattura;

namespace {

// Parses a text with a decimal point such as "0.03" or "2.5", unlike Currency::daTesto, which this
// file feeds with decimal commas. The result is dereferenced unchecked, so the text must be a
// valid number; an empty or malformed field in a data row breaks this precondition.
Currency euro(const QString &testo)
{
    return *Currency::daTestoPunto(testo);
}

// A line as the pro-forma grid holds it: "amount;VAT code;rate;account;kind",
// kind 0 service, 1 other charge. A line of amount 0 shows an empty amount
// and rate, as the grid shows it.
std::vector<RigaFattura> righe(const QStringList &testi)
{
    // Each text must hold all five fields, because p.at() has no fallback for a missing one. An
    // empty account still needs its semicolons.
    std::vector<RigaFattura> r;
    for (const QString &t : testi) {
        const QStringList p = t.split(QLatin1Char(';'));
        RigaFattura riga;
        riga.nImporto = euro(p.at(0));
        riga.cSiglaIva = p.at(1);
        // The rate in the text is dropped when the amount is zero, so "0;10;10;R9;0" becomes a
        // line with code 10 and rate 0. The rate field must still be present, although it is not
        // parsed in that case.
        riga.nAliquotaIva = riga.nImporto.isZero() ? Currency() : euro(p.at(2));
        riga.cContoRicavo = p.at(3);
        riga.nTipoAddebito = quint8(p.at(4).toInt());
        r.push_back(riga);
    }
    return r;
}

// The summary grid as "code|column 2|taxable|VAT|account" texts.
QStringList griglia(const std::vector<tf::RigaRiepilogoIva> &righe)
{
    // The amount texts are joined untouched, trailing space included: rows give "1.000,00 " while
    // the totals row gives "1.672,40" with none. Expected texts must reproduce that difference,
    // and a row without an account ends in a bare separator.
    QStringList g;
    for (const auto &r : righe)
        g << QStringList{r.cSiglaIva, r.cDescrizione, r.cImponibile, r.cIva, r.cContoRicavo}.join(QLatin1Char('|'));
    return g;
}

// The results by their names: I, V, O, C1, C2, RA, AR, D, T.
QString totali(const tf::RisultatoTotali &r)
{
    const TotaliDocumento &t = r.totali;
    // The pattern shows two decimals and up to two more when they are not zero. A result left at
    // 10.832 would therefore read "10,832" and fail against "10,83", so the comparison also proves
    // the rounding to the cent.
    const auto f = [](Currency c) { return c.formatta(QStringLiteral("#,##0.00##")); };
    // T comes from nImporto and D from the discount kept in the result, so one text checks both
    // the parts and the amount to collect that is derived from them.
    return QStringLiteral("I %1 V %2 O %3 C1 %4 C2 %5 RA %6 AR %7 D %8 T %9")
        .arg(f(t.nImponibile), f(t.nIva), f(t.nTotaleAltriAddebiti), f(t.nCassa1), f(t.nCassa2), f(t.nRitenutaAcconto),
             f(t.nAltraRitenuta), f(r.nScontoCassa), f(t.nImporto));
}

// Rates "contribution 1;contribution 2;withholding;other withholding".
tf::AliquoteTotali aliquote(const QString &testo, const QString &esenzione = QString())
{
    // Four fields in this order are required. Both contributions get VAT code 22, which the
    // exemption code replaces in the summary when one is given, as the N35 and X9 cases show.
    const QStringList p = testo.split(QLatin1Char(';'));
    tf::AliquoteTotali a;
    a.nAlqCassa1 = euro(p.at(0));
    a.nAlqCassa2 = euro(p.at(1));
    a.nAlqRitenuta = euro(p.at(2));
    a.nAlqAltraRitenuta = euro(p.at(3));
    a.cSiglaIvaCassa1 = QStringLiteral("22");
    a.cSiglaIvaCassa2 = QStringLiteral("22");
    a.cSiglaIvaEsenzione = esenzione;
    return a;
}

// The first description is long enough that its summary text, 33 characters with " al 22,00%",
// passes the 30 characters kept on saving; righeMemorizzate relies on that.
const QString Cassa1 = QStringLiteral("Cassa Nazionale Forense");
const QString Cassa2 = QStringLiteral("Inarcassa");

} // namespace

// Qt Test runs the private slots in declaration order and calls each function once per row of its
// _data companion. The database made in initTestCase is shared by them all, so customers and
// pro-formas inserted by one test are still there for the next; tests use their own customer codes
// or delete first. Q_OBJECT in a .cpp file is also why the .moc file is included at the end.
class TestTotaliProForma : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void calcolaTotali_data();
    void calcolaTotali();
    void unaChiamata_data();
    void unaChiamata();
    void etichette();
    void righeMemorizzate();
    void larghezze();
    void dettaglioMemorizzato();
    void aliquoteCliente_data();
    void aliquoteCliente();
    void clienteDopoPrivato();
    void mostraTotaliContributi_data();
    void mostraTotaliContributi();
    void nascondiMemorizzato_data();
    void nascondiMemorizzato();

private:
    // Inserts a pro-forma header and returns its row id, to which rigaIva then attaches stored VAT
    // rows.
    qint32 proForma();
    void rigaIva(qint32 id, const QString &codice, const QString &assoggettamento, Currency aliquota,
                 Currency imponibile, Currency iva, const QString &conto);
    void azienda(Currency ra, Currency ar, const QString &sigla1, const QString &sigla2);

    // Owns the company database. It is set in initTestCase and used without a null check by the
    // tests and helpers.
    std::unique_ptr<AziendaTotali> m_a;
};

// Creates the company once, with the VAT codes the data rows use. X9 is deliberately not among
// them: the "unknown contribution code" case needs a code that the lookup cannot find.
void TestTotaliProForma::initTestCase()
{
    m_a = std::make_unique<AziendaTotali>();
    m_a->sigla(QStringLiteral("22"), Currency::daUnita(22));
    m_a->sigla(QStringLiteral("10"), Currency::daUnita(10));
    m_a->sigla(QStringLiteral("0"), Currency());
    // A second code at rate zero, besides "0", so that the exemption cases can tell the code
    // carried by a row from its rate.
    m_a->sigla(QStringLiteral("N35"), Currency(), QStringLiteral("N3.5"));
}

// Runs after each data row, not just after each function. It checks that the calculation left no
// table open, then puts empty company settings in line so that the rates of one case cannot leak
// into the next.
void TestTotaliProForma::cleanup()
{
    QCOMPARE(tqGestioneTabelle::NomiTabelleAperte(), QStringList());
    mDittaInLinea::AggiornaDatiAzienda({}, QString());
}

void TestTotaliProForma::cleanupTestCase()
{
    // Destroys the company here, after the last test, rather than leaving it to the destructor of
    // the test object.
    m_a.reset();
}

qint32 TestTotaliProForma::proForma()
{
    // Each call inserts the same customer, number and date, so pro-formas made here differ just by
    // their id. The amount is zero because the tests that use them read the VAT detail, not the
    // header.
    m_a->connessione()->Esegui(QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, "
                                              "DataDocumento, Importo) VALUES (?, ?, ?, ?)"),
                               {1, 1, QDate(2026, 3, 1), Currency().comeVariant()});
    // last_insert_rowid() is kept per connection and changes with the next insert, so it must be
    // read on the same connection right after the INSERT.
    return m_a->connessione()->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

void TestTotaliProForma::rigaIva(qint32 id, const QString &codice, const QString &assoggettamento, Currency aliquota,
                                 Currency imponibile, Currency iva, const QString &conto)
{
    // The parameter is const, so the alignment works on a local copy. The code is stored as
    // AllineaCodice gives it for width 5, while dettaglioMemorizzato expects the plain "22" and
    // "N35" when the rows are read back.
    QString c = codice;
    m_a->connessione()->Esegui(QStringLiteral("INSERT INTO FattureProFormaDettaglioIva (IDFatturaProForma, "
                                              "CodSiglaIva, CodPianoDeiConti, Imponibile, AliquotaIva, Iva, "
                                              "Assoggettamento) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {id, tqGestioneStringhe::AllineaCodice(c, 5), conto, imponibile.comeVariant(),
                                aliquota.comeVariant(), iva.comeVariant(), assoggettamento});
}

// Puts company settings in line with the given withholding rates and contribution codes. The
// contribution rates are fixed at 4 and 2 %, different from each other so that swapping them would
// show; aliquoteCliente checks these two numbers. Call it before tf::AliquoteProForma, which
// starts from these settings.
void TestTotaliProForma::azienda(Currency ra, Currency ar, const QString &sigla1, const QString &sigla2)
{
    mDittaInLinea::DatiAziendaInLinea d;
    d.AliquotaRitenuta = ra;
    d.AliquotaAltraRitenuta = ar;
    d.AliquotaCassa1 = Currency::daUnita(4);
    d.AliquotaCassa2 = Currency::daUnita(2);
    d.SiglaIvaCassa1 = sigla1;
    d.SiglaIvaCassa2 = sigla2;
    mDittaInLinea::AggiornaDatiAzienda(d, QStringLiteral("Studio"));
}

void TestTotaliProForma::calcolaTotali_data()
{
    // The columns are filled by position, so the values of each row below must follow this order
    // and have exactly these types. QFETCH then reads them by name.
    QTest::addColumn<QStringList>("linee");
    QTest::addColumn<QString>("aliquote");
    // Contribution 1 and 2 subject to withholding.
    QTest::addColumn<bool>("ra1");
    QTest::addColumn<bool>("ra2");
    QTest::addColumn<QString>("esenzione");
    // The text of the discount box.
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<QStringList>("attese");
    QTest::addColumn<QString>("attesi");

    const QStringList lineeEsempio{QStringLiteral("1000;22;22;R1;0"), QStringLiteral("500;10;10;R1;0"),
                                   QStringLiteral("50;0;0;R2;1")};
    // Contribution 1 is 4 % of the services, 1,500.00, giving 60.00; the other charge of 50.00 is
    // not in its base. Contribution 2 is 4 % of 1,560.00, giving 62.40, because contribution 1 is
    // subject to withholding and so enters its base. The VAT of the last row is 22 % of 62.40,
    // 13.728, rounded to 13.73.
    const QStringList righeEsempio{
        QStringLiteral("22|Totale importi al 22,00%|1.000,00 |220,00 |R1"),
        QStringLiteral("10|Totale importi al 10,00%|500,00 |50,00 |R1"),
        QStringLiteral("0|Totale importi al 0,00%|50,00 |0,00 |R2"),
        QStringLiteral("22|Cassa Nazionale Forense al 22,00%|60,00 |13,20 |"),
        QStringLiteral("22|Inarcassa al 22,00%|62,40 |13,73 |"),
        QStringLiteral("|Totali|1.672,40|296,93|"),
    };
    const QString totaliEsempio = QStringLiteral("I 1.622,40 V 296,93 O 50,00 C1 60,00 C2 62,40 RA 312,00 AR 0,00 "
                                                 "D 0,00 T 1.657,33");

    QTest::newRow("worked example") << lineeEsempio << QStringLiteral("4;4;20;0") << true << false << QString()
                                    << QString() << righeEsempio << totaliEsempio;
    // A discount text that is not a number counts as zero, so the results equal those of the
    // worked example.
    QTest::newRow("discount abc") << lineeEsempio << QStringLiteral("4;4;20;0") << true << false << QString()
                                  << QStringLiteral("abc") << righeEsempio << totaliEsempio;
    // The discount touches neither the taxable amounts nor the VAT nor the withholding: 1,657.33 -
    // 100.50 = 1,556.83, with the same summary rows as before.
    QTest::newRow("discount lowers only the amount to collect")
        << lineeEsempio << QStringLiteral("4;4;20;0") << true << false << QString() << QStringLiteral("100,50")
        << righeEsempio
        << QStringLiteral("I 1.622,40 V 296,93 O 50,00 C1 60,00 C2 62,40 RA 312,00 AR 0,00 D 100,50 T 1.556,83");
    // P1 = P2 = 40.00: each contribution on 1,040.00; the base of both
    // withholdings 1,083.20 (20 % 216.64, 1 % 10.832).
    QTest::newRow("both subject")
        << QStringList{QStringLiteral("1000;22;22;R1;0")} << QStringLiteral("4;4;20;1") << true << true << QString()
        << QString()
        << QStringList{
               QStringLiteral("22|Totale importi al 22,00%|1.000,00 |220,00 |R1"),
               QStringLiteral("22|Cassa Nazionale Forense al 22,00%|41,60 |9,15 |"),
               QStringLiteral("22|Inarcassa al 22,00%|41,60 |9,15 |"),
               QStringLiteral("|Totali|1.083,20|238,30|"),
           }
        << QStringLiteral("I 1.083,20 V 238,30 O 0,00 C1 41,60 C2 41,60 RA 216,64 AR 10,83 D 0,00 T 1.094,03");
    // Other charges bear VAT but are no base for contributions or withholdings, so those stay at
    // zero in spite of their rates. A contribution of zero makes no summary row, and T is 120.00 +
    // 24.00.
    QTest::newRow("only other charges")
        << QStringList{QStringLiteral("100;22;22;R1;1"), QStringLiteral("20;10;10;R2;1")} << QStringLiteral("4;4;20;1")
        << true << true << QString() << QString()
        << QStringList{
               QStringLiteral("22|Totale importi al 22,00%|100,00 |22,00 |R1"),
               QStringLiteral("10|Totale importi al 10,00%|20,00 |2,00 |R2"),
               QStringLiteral("|Totali|120,00|24,00|"),
           }
        << QStringLiteral("I 0,00 V 24,00 O 120,00 C1 0,00 C2 0,00 RA 0,00 AR 0,00 D 0,00 T 144,00");
    // Without lines the summary is empty and lacks even the totals row, yet the discount is still
    // subtracted. The amount to collect may thus go below zero; it is not clamped.
    QTest::newRow("no lines") << QStringList() << QStringLiteral("4;4;20;1") << true << false << QString()
                              << QStringLiteral("10,50") << QStringList()
                              << QStringLiteral("I 0,00 V 0,00 O 0,00 C1 0,00 C2 0,00 RA 0,00 AR 0,00 D 10,50 "
                                                "T -10,50");
    // Two rows for one code on two accounts; one row for one code and account,
    // its VAT on the summed taxable (22 % of 0.06 is 0.01, not 0.01 + 0.01).
    QTest::newRow("same code, other account")
        << QStringList{QStringLiteral("100;22;22;R1;0"), QStringLiteral("200;22;22;R2;0"),
                       QStringLiteral("50;22;22;R1;0"), QStringLiteral("0.03;22;22;R3;0"),
                       QStringLiteral("0.03;22;22;R3;0")}
        << QStringLiteral("0;0;0;0") << false << false << QString() << QString()
        << QStringList{
               QStringLiteral("22|Totale importi al 22,00%|150,00 |33,00 |R1"),
               QStringLiteral("22|Totale importi al 22,00%|200,00 |44,00 |R2"),
               QStringLiteral("22|Totale importi al 22,00%|0,06 |0,01 |R3"),
               QStringLiteral("|Totali|350,06|77,01|"),
           }
        << QStringLiteral("I 350,06 V 77,01 O 0,00 C1 0,00 C2 0,00 RA 0,00 AR 0,00 D 0,00 T 427,07");
    // A line of amount 0 (a text line) makes no row and adds nothing, even
    // with a VAT code of its own.
    QTest::newRow("line of amount 0") << QStringList{QStringLiteral("0;10;10;R9;0"), QStringLiteral("100;22;22;R1;0"),
                                                     QStringLiteral("0;22;22;R1;1")}
                                      << QStringLiteral("0;0;0;0") << false << false << QString() << QString()
                                      << QStringList{QStringLiteral("22|Totale importi al 22,00%|100,00 |22,00 |R1"),
                                                     QStringLiteral("|Totali|100,00|22,00|")}
                                      << QStringLiteral(
                                             "I 100,00 V 22,00 O 0,00 C1 0,00 C2 0,00 RA 0,00 AR 0,00 D 0,00 T 122,00");
    // Lines of amount zero alone behave like no lines at all: no rows, no totals row, and no
    // contribution rows although all four rates are set.
    QTest::newRow("all lines of amount 0")
        << QStringList{QStringLiteral("0;22;22;R1;0"), QStringLiteral("0;10;10;R1;1")} << QStringLiteral("4;4;20;1")
        << true << true << QString() << QString() << QStringList()
        << QStringLiteral("I 0,00 V 0,00 O 0,00 C1 0,00 C2 0,00 RA 0,00 AR 0,00 D 0,00 T 0,00");
    // Both contribution rows carry the exemption code and its rate; column 2
    // has no exemption description.
    QTest::newRow("exemption code, no exemption text")
        << QStringList{QStringLiteral("1000;N35;0;R1;0")} << QStringLiteral("4;4;0;0") << false << false
        << QStringLiteral("N35") << QString()
        << QStringList{
               QStringLiteral("N35|Totale importi al 0,00%|1.000,00 |0,00 |R1"),
               QStringLiteral("N35|Cassa Nazionale Forense al 0,00%|40,00 |0,00 |"),
               QStringLiteral("N35|Inarcassa al 0,00%|40,00 |0,00 |"),
               QStringLiteral("|Totali|1.080,00|0,00|"),
           }
        << QStringLiteral("I 1.080,00 V 0,00 O 0,00 C1 40,00 C2 40,00 RA 0,00 AR 0,00 D 0,00 T 1.080,00");
    // A code missing from the VAT codes: 22 %.
    QTest::newRow("unknown contribution code")
        << QStringList{QStringLiteral("100;0;0;R1;0")} << QStringLiteral("10;0;0;0") << false << false
        << QStringLiteral("X9") << QString()
        << QStringList{
               QStringLiteral("0|Totale importi al 0,00%|100,00 |0,00 |R1"),
               QStringLiteral("X9|Cassa Nazionale Forense al 22,00%|10,00 |2,20 |"),
               QStringLiteral("|Totali|110,00|2,20|"),
           }
        << QStringLiteral("I 110,00 V 2,20 O 0,00 C1 10,00 C2 0,00 RA 0,00 AR 0,00 D 0,00 T 112,20");
}

// Computes the totals from explicit rates and flags, so that a failure here points to the
// calculation and not to the reading of customer or company settings, which unaChiamata covers.
void TestTotaliProForma::calcolaTotali()
{
    QFETCH(QStringList, linee);
    QFETCH(QString, aliquote);
    QFETCH(bool, ra1);
    QFETCH(bool, ra2);
    QFETCH(QString, esenzione);
    QFETCH(QString, sconto);
    QFETCH(QStringList, attese);
    QFETCH(QString, attesi);

    const std::vector<RigaFattura> r = righe(linee);
    // The namespace is spelled out because the fetched text above is also called aliquote and
    // hides the helper function.
    const tf::AliquoteTotali a = tst_totaliproforma::aliquote(aliquote, esenzione);
    // The VAT codes as read from the company.
    const tf::RisultatoTotali ris =
        tf::CalcolaTotali(r, a, tqGestioneStringhe::ConvertiImporto(sconto), tf::DatiCasse{ra1, ra2, Cassa1, Cassa2},
                          tf::LeggiSigleIva(r, a), tf::RegoleTotali::ProForma());
    QCOMPARE(griglia(ris.righe), attese);
    QCOMPARE(totali(ris), attesi);
    // RigheIva() leaves out the totals row, hence one row fewer than the grid shows. An empty
    // summary has no totals row to leave out, and subtracting one from zero would wrap around in
    // size_t.
    QCOMPARE(ris.RigheIva().size(), attese.isEmpty() ? size_t(0) : size_t(attese.size() - 1));
}

void TestTotaliProForma::unaChiamata_data()
{
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<QString>("attesi");
    QTest::newRow("worked example") << QString()
                                    << QStringLiteral("I 1.622,40 V 296,93 O 50,00 C1 60,00 C2 62,40 RA 312,00 "
                                                      "AR 0,00 D 0,00 T 1.657,33");
    QTest::newRow("discount abc") << QStringLiteral("abc")
                                  << QStringLiteral("I 1.622,40 V 296,93 O 50,00 C1 60,00 C2 62,40 RA 312,00 "
                                                    "AR 0,00 D 0,00 T 1.657,33");
    // The discount text uses a point for thousands and a comma for decimals, so this is one
    // thousand and not one: 1,657.33 - 1,000.00 = 657.33.
    QTest::newRow("discount 1.000,00") << QStringLiteral("1.000,00")
                                       << QStringLiteral("I 1.622,40 V 296,93 O 50,00 C1 60,00 C2 62,40 RA 312,00 "
                                                         "AR 0,00 D 1.000,00 T 657,33");
}

void TestTotaliProForma::unaChiamata()
{
    // The worked example as the card computes it: the company in line's
    // settings (contribution 1 subject to withholding, contribution 2 not,
    // empty contribution codes taken as "22"), a business customer without
    // exemption, the VAT codes of the company, the discount box's text.
    QFETCH(QString, sconto);
    QFETCH(QString, attesi);
    mDittaInLinea::DatiAziendaInLinea d;
    d.AliquotaRitenuta = Currency::daUnita(20);
    d.AliquotaCassa1 = Currency::daUnita(4);
    d.AliquotaCassa2 = Currency::daUnita(4);
    d.RitenutaSuCassa1 = true;
    // The code of contribution 2 is left empty on purpose. Its summary row must still show 22,
    // which exercises the fallback named above.
    d.SiglaIvaCassa1 = QStringLiteral("22");
    d.DescrizioneCassa1 = Cassa1;
    d.DescrizioneCassa2 = Cassa2;
    mDittaInLinea::AggiornaDatiAzienda(d, QStringLiteral("Studio"));
    // This function runs once per data row on the same database, so the customer made for the
    // previous row is removed before being created again.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM Rubrica WHERE Codice = 301"));
    // A business customer with an own rate of 4 %. The expected withholding of 312.00 is 20 % of
    // 1,560.00, which shows that the company's rate prevails; the own rate would give 62.40.
    m_a->cliente(301, false, Currency::daUnita(4));

    const std::vector<RigaFattura> r =
        righe({QStringLiteral("1000;22;22;R1;0"), QStringLiteral("500;10;10;R1;0"), QStringLiteral("50;0;0;R2;1")});
    // Here the discount goes in as the raw text of the box, so its conversion is part of what is
    // tested, and the rates come from the customer and the document date.
    const tf::RisultatoTotali ris = tf::CalcolaTotaliProForma(r, tf::AliquoteProForma(301, QDate(2026, 3, 10)), sconto);
    QCOMPARE(griglia(ris.righe), (QStringList{
                                     QStringLiteral("22|Totale importi al 22,00%|1.000,00 |220,00 |R1"),
                                     QStringLiteral("10|Totale importi al 10,00%|500,00 |50,00 |R1"),
                                     QStringLiteral("0|Totale importi al 0,00%|50,00 |0,00 |R2"),
                                     QStringLiteral("22|Cassa Nazionale Forense al 22,00%|60,00 |13,20 |"),
                                     QStringLiteral("22|Inarcassa al 22,00%|62,40 |13,73 |"),
                                     QStringLiteral("|Totali|1.672,40|296,93|"),
                                 }));
    QCOMPARE(totali(ris), attesi);
}

void TestTotaliProForma::etichette()
{
    // The worked example with an other withholding of 1 %: each amount in the
    // value labels of both cards, the other withholding on 7 and 9.
    const std::vector<RigaFattura> r =
        righe({QStringLiteral("1000;22;22;R1;0"), QStringLiteral("500;10;10;R1;0"), QStringLiteral("50;0;0;R2;1")});
    // Compared with the worked example only the other withholding is new: 1 % of the same base of
    // 1,560.00, giving 15.60.
    const tf::AliquoteTotali a = aliquote(QStringLiteral("4;4;20;1"));
    const auto ris = tf::CalcolaTotali(r, a, tqGestioneStringhe::ConvertiImporto(QStringLiteral("7")),
                                       tf::DatiCasse{true, false, Cassa1, Cassa2}, tf::LeggiSigleIva(r, a),
                                       tf::RegoleTotali::ProForma());
    // Labels 3 and 35 hold the amount to collect, 1,622.40 + 296.93 + 50.00 - 312.00 - 15.60 -
    // 7.00 = 1,634.73, and are the ones without a trailing space.
    const std::vector<std::pair<int, QString>> attese{
        {1, QStringLiteral("1.622,40 ")}, {38, QStringLiteral("1.622,40 ")}, {2, QStringLiteral("296,93 ")},
        {37, QStringLiteral("296,93 ")},  {3, QStringLiteral("1.634,73")},   {35, QStringLiteral("1.634,73")},
        {18, QStringLiteral("50,00 ")},   {33, QStringLiteral("50,00 ")},    {21, QStringLiteral("60,00 ")},
        {30, QStringLiteral("60,00 ")},   {24, QStringLiteral("62,40 ")},    {27, QStringLiteral("62,40 ")},
        {23, QStringLiteral("312,00 ")},  {28, QStringLiteral("312,00 ")},   {7, QStringLiteral("15,60 ")},
        {9, QStringLiteral("15,60 ")},    {74, QStringLiteral("7,00 ")},
    };
    // Vectors of pairs are compared, so the order of the labels counts as well as their texts;
    // reordering TestiTotali breaks this test even if the card would look the same.
    QCOMPARE(tf::TestiTotali(ris, tf::RegoleTotali::ProForma()), attese);

    // The captions the card sets: even an empty description replaces the form's.
    const std::vector<std::pair<int, QString>> didascalie{
        {20, Cassa1}, {31, Cassa1}, {25, Cassa2}, {26, Cassa2}, {6, QString()}, {8, QString()},
    };
    // The empty second argument is the description of the other withholding. Labels 6 and 8 must
    // still be in the list with an empty text, otherwise the captions of the form would stay.
    QCOMPARE(tf::DidascalieTotali(tf::DatiCasse{true, false, Cassa1, Cassa2}, QString(), tf::RegoleTotali::ProForma()),
             didascalie);
}

void TestTotaliProForma::righeMemorizzate()
{
    // The save stores every row but the totals row, with its kept values and
    // the first 30 characters of column 2.
    const std::vector<RigaFattura> r = righe({QStringLiteral("1000;22;22;R1;0")});
    // Contribution 2 at 0 % makes no row, so two rows are left to store: the line's and that of
    // contribution 1, with 4 % of 1,000.00 = 40.00 and VAT 8.80.
    const tf::AliquoteTotali a = aliquote(QStringLiteral("4;0;0;0"));
    const auto ris = tf::CalcolaTotali(r, a, Currency(), tf::DatiCasse{false, false, Cassa1, Cassa2},
                                       tf::LeggiSigleIva(r, a), tf::RegoleTotali::ProForma());
    const std::vector<RigaIvaFattura> memorizzate = ris.RigheIva();
    QCOMPARE(memorizzate.size(), size_t(2));
    QCOMPARE(memorizzate.at(0).cAssoggettamento, QStringLiteral("Totale importi al 22,00%"));
    QCOMPARE(memorizzate.at(0).cContoRicavo, QStringLiteral("R1"));
    QCOMPARE(memorizzate.at(0).nAliquota, Currency::daUnita(22));
    // The full text "Cassa Nazionale Forense al 22,00%" has 33 characters; the cut at 30 drops the
    // final "00%". The first row's text is shorter than the limit and stays whole.
    QCOMPARE(memorizzate.at(1).cAssoggettamento, QStringLiteral("Cassa Nazionale Forense al 22,"));
    QCOMPARE(memorizzate.at(1).cContoRicavo, QString());
    QCOMPARE(memorizzate.at(1).nImponibile, Currency::daUnita(40));
    QCOMPARE(memorizzate.at(1).nIva, *Currency::daTesto(QStringLiteral("8,80")));
    // The grid shows the whole text.
    QCOMPARE(ris.righe.at(1).cDescrizione, QStringLiteral("Cassa Nazionale Forense al 22,00%"));
}

void TestTotaliProForma::larghezze()
{
    // The five widths add up to the 700 passed in: 50 + 180 + 100 + 100 + 270.
    const std::array<int, 5> proForma{50, 180, 100, 100, 270};
    QCOMPARE(tf::LarghezzeColonneIva(700, tf::RegoleTotali::ProForma()), proForma);
    // Called without rules, the function must behave as for invoices, so callers that pass just a
    // width keep their layout.
    QCOMPARE(tf::LarghezzeColonneIva(700), tf::LarghezzeColonneIva(700, tf::RegoleTotali::Fattura()));
}

void TestTotaliProForma::dettaglioMemorizzato()
{
    // A stored pro-forma is shown as stored: its own rows by Id, the stored
    // text alone in column 2 (no exemption text), the stored amounts even
    // where a fresh computation would differ; the totals row sums them.
    const qint32 id = proForma();
    // A second pro-forma with a row of its own, inserted between the two rows of the first, proves
    // that the detail is selected by pro-forma id.
    const qint32 altra = proForma();
    // 22 % of 100.00 would be 22.00; the stored 21.99 shows that the VAT is read and not computed
    // again.
    rigaIva(id, QStringLiteral("22"), QStringLiteral("Vecchio testo"), Currency::daUnita(22), Currency::daUnita(100),
            *Currency::daTesto(QStringLiteral("21,99")), QStringLiteral("R1"));
    rigaIva(altra, QStringLiteral("10"), QStringLiteral("Altra pro-forma"), Currency::daUnita(10), Currency::daUnita(5),
            Currency::daUnita(1), QStringLiteral("R1"));
    // Half a cent tells the kept value from the shown one: the grid rounds 0.005 to 0,01 while the
    // row keeps 0.005, and the totals row shows 100.005 as 100,01.
    rigaIva(id, QStringLiteral("N35"), QStringLiteral("Cassa al 0,00%"), Currency(),
            *Currency::daTesto(QStringLiteral("0,005")), Currency(), QString());
    const auto righe = tf::CaricaDettaglioIva(id, tf::RegoleTotali::ProForma());
    QCOMPARE(griglia(righe), (QStringList{
                                 QStringLiteral("22|Vecchio testo|100,00 |21,99 |R1"),
                                 QStringLiteral("N35|Cassa al 0,00%|0,01 |0,00 |"),
                                 QStringLiteral("|Totali|100,01|21,99|"),
                             }));
    // The row must keep the amount exactly as stored; comparing the grid text alone would not
    // notice a value already rounded to 0.01.
    QCOMPARE(righe.at(1).nImponibile, *Currency::daTesto(QStringLiteral("0,005")));
    QCOMPARE(righe.at(0).nAliquota, Currency::daUnita(22));

    // A pro-forma without stored rows: an empty summary, no totals row; the
    // invoices' detail is another table.
    QVERIFY(tf::CaricaDettaglioIva(proForma(), tf::RegoleTotali::ProForma()).empty());
    QVERIFY(tf::CaricaDettaglioIva(id, tf::RegoleTotali::Fattura()).empty());
}

void TestTotaliProForma::aliquoteCliente_data()
{
    // Company withholding and other-withholding rates, contribution codes.
    QTest::addColumn<QString>("ra");
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("sigla1");
    QTest::addColumn<QString>("sigla2");
    // The customer: private, own rate, exemption code, exemption year; code 0: none.
    QTest::addColumn<qint32>("codice");
    QTest::addColumn<bool>("privato");
    QTest::addColumn<QString>("propria");
    QTest::addColumn<QString>("anno");
    // Withholding, other withholding, contribution codes, exemption.
    QTest::addColumn<QString>("attese");

    // The own rate of 4 % is ignored for a business customer while the company has a rate. The
    // blanks around the company's code " 22 " must be stripped.
    QTest::newRow("business customer keeps the company's rate") << "20"
                                                                << "0"
                                                                << " 22 "
                                                                << "10" << 101 << false << "4"
                                                                << ""
                                                                << "20,00|0,00|22|10|";
    // For a private customer the own rate replaces the company's even when it is zero, so no
    // withholding remains.
    QTest::newRow("private customer without own rate") << "20"
                                                       << "0"
                                                       << "22"
                                                       << "22" << 102 << true << "0"
                                                       << ""
                                                       << "0,00|0,00|22|22|";
    QTest::newRow("private customer with own rate") << "20"
                                                    << "0"
                                                    << "22"
                                                    << "22" << 103 << true << "4"
                                                    << ""
                                                    << "4,00|0,00|22|22|";
    // With a company rate of zero the business customer's own 4 % is used. Contribution codes that
    // are empty or hold just blanks become 22.
    QTest::newRow("no company rate, business customer's own") << "0"
                                                              << "1"
                                                              << ""
                                                              << "  " << 104 << false << "4"
                                                              << ""
                                                              << "4,00|1,00|22|22|";
    // The exemption code applies because its year equals that of the document date, 2026, used by
    // the test function.
    QTest::newRow("exemption of the document's year") << "20"
                                                      << "0"
                                                      << "22"
                                                      << "22" << 105 << false << "0"
                                                      << "2026"
                                                      << "20,00|0,00|22|22|N35";
    // The customer has the same exemption code as in the row above, but its year is not the
    // document's, so the code is left out of the rates.
    QTest::newRow("exemption of another year") << "20"
                                               << "0"
                                               << "22"
                                               << "22" << 106 << false << "0"
                                               << "2025"
                                               << "20,00|0,00|22|22|";
    // Code 0 means that no customer is chosen. The private flag, own rate and year in this row are
    // never stored; they are filled in to show that the company's rates come back unchanged.
    QTest::newRow("no customer") << "20"
                                 << "2"
                                 << "22"
                                 << "22" << 0 << true << "4"
                                 << "2026"
                                 << "20,00|2,00|22|22|";
    // The negative sign is a mark for the test function: it creates no customer and then looks up
    // 107, which must give the company's rates as if none were chosen.
    QTest::newRow("unknown customer") << "20"
                                      << "2"
                                      << "22"
                                      << "22" << -107 << true << "4"
                                      << "2026"
                                      << "20,00|2,00|22|22|";
}

void TestTotaliProForma::aliquoteCliente()
{
    QFETCH(QString, ra);
    QFETCH(QString, ar);
    QFETCH(QString, sigla1);
    QFETCH(QString, sigla2);
    QFETCH(qint32, codice);
    QFETCH(bool, privato);
    QFETCH(QString, propria);
    QFETCH(QString, anno);
    QFETCH(QString, attese);

    azienda(euro(ra), euro(ar), sigla1, sigla2);
    // The code looked up differs from the column value just for the unknown customer, where the
    // sign is removed so that a plausible but absent code is searched.
    qint32 cercato = codice;
    if (codice > 0) {
        m_a->cliente(codice, privato, euro(propria));
        // Each created customer gets the exemption code, with a leading blank to check that it is
        // stripped. Whether it takes effect is then decided by the year alone; an empty year means
        // no exemption.
        m_a->connessione()->Esegui(
            QStringLiteral("UPDATE Rubrica SET CodSiglaIvaEsenzione = ?, AnnoEsenzione = ? WHERE Codice = ?"),
            {QStringLiteral(" N35"), anno, codice});
    } else if (codice < 0) {
        cercato = -codice;
    }
    const tf::AliquoteTotali a = tf::AliquoteProForma(cercato, QDate(2026, 3, 10));
    QCOMPARE(QStringList({a.nAlqRitenuta.formatta(), a.nAlqAltraRitenuta.formatta(), a.cSiglaIvaCassa1,
                          a.cSiglaIvaCassa2, a.cSiglaIvaEsenzione})
                 .join(QLatin1Char('|')),
             attese);
    // The contribution rates come from the company settings made by azienda(), whatever the
    // customer.
    QCOMPARE(a.nAlqCassa1, Currency::daUnita(4));
    QCOMPARE(a.nAlqCassa2, Currency::daUnita(2));
}

void TestTotaliProForma::clienteDopoPrivato()
{
    // Each customer starts from the company's rate: a business customer
    // chosen after a private one keeps 20 %, not the private one's 0.
    azienda(Currency::daUnita(20), Currency(), QStringLiteral("22"), QStringLiteral("22"));
    // The private customer has an own rate of zero and is read first, so a rate remembered between
    // calls would reach the second customer.
    m_a->cliente(201, true, Currency());
    m_a->cliente(202, false, Currency::daUnita(4));
    QCOMPARE(tf::AliquoteProForma(201, QDate(2026, 1, 1)).nAlqRitenuta, Currency());
    QCOMPARE(tf::AliquoteProForma(202, QDate(2026, 1, 1)).nAlqRitenuta, Currency::daUnita(20));
}

void TestTotaliProForma::mostraTotaliContributi_data()
{
    QTest::addColumn<bool>("nascondi");
    QTest::addColumn<bool>("nuovo");
    // Rates: contribution 1, contribution 2, withholding, other withholding.
    QTest::addColumn<QString>("aliquote");
    // Texts of etcLabel 21, 24, 7, 9 (the card-0 amounts and card 1's other withholding).
    QTest::addColumn<QStringList>("testi");
    // Visible groups among ritenuta, cassa1, cassa2, altra.
    QTest::addColumn<QStringList>("visibili");

    // The texts follow the labels 21, 24, 7 and 9. Zero is written here as the labels show it,
    // trailing space included, so a loaded card must recognise that text as no amount.
    const QStringList zeri{"0,00 ", "0,00 ", "0,00 ", "0,00 "};
    // Just contribution 1 and the other withholding have an amount. Used with a new pro-forma,
    // these texts must have no influence.
    const QStringList importi{"41,60 ", "0,00 ", "10,83 ", "0,00 "};
    QTest::newRow("new, by the rates") << false << true << "4;2;20;1" << zeri
                                       << QStringList{"ritenuta", "cassa1", "cassa2", "altra"};
    // A new pro-forma goes by its rates: contribution 1 and the other withholding stay hidden at 0
    // % although their labels show amounts.
    QTest::newRow("new, withholding only") << false << true << "0;0;20;0" << importi << QStringList{"ritenuta"};
    // The hide flag wins over both rates and amounts, and takes the withholding away too.
    QTest::newRow("new, hidden") << true << true << "4;2;20;1" << importi << QStringList();
    // A loaded pro-forma goes the other way: contribution 1 shows by its amount despite a rate of
    // 0 %, and contribution 2 is hidden at 2 % because its amount is zero.
    QTest::newRow("loaded, by the amounts shown")
        << false << false << "0;2;20;0" << importi << QStringList{"ritenuta", "cassa1", "altra"};
    // The withholding is no longer tied to an amount here: it shows on a loaded pro-forma even
    // when the contribution and other withholding labels are zero.
    QTest::newRow("loaded, no amounts") << false << false << "4;2;20;1" << zeri << QStringList{"ritenuta"};
    // Label 9 holds 5,00 but label 7 is zero, so the other withholding stays hidden on both cards.
    QTest::newRow("loaded, card 1 follows card 0")
        << false << false << "4;2;20;1" << QStringList{"0,00 ", "0,00 ", "0,00 ", "5,00 "} << QStringList{"ritenuta"};
    QTest::newRow("loaded, hidden") << true << false << "4;2;20;1" << importi << QStringList();
}

void TestTotaliProForma::mostraTotaliContributi()
{
    QFETCH(bool, nascondi);
    QFETCH(bool, nuovo);
    QFETCH(QString, aliquote);
    QFETCH(QStringList, testi);
    QFETCH(QStringList, visibili);

    // Stands in for the card's labels. The function under test reads texts through the callback,
    // and a label not listed here reads as an empty string.
    const QHash<int, QString> etichette{{21, testi.at(0)}, {24, testi.at(1)}, {7, testi.at(2)}, {9, testi.at(3)}};
    const auto v = tf::VisibilitaTotali(
        nascondi, nuovo, tst_totaliproforma::aliquote(aliquote), [&](int n) { return etichette.value(n); },
        tf::RegoleTotali::ProForma());

    // Caption and amount of each group, both cards.
    const QList<QPair<QString, QList<int>>> gruppi{
        {QStringLiteral("ritenuta"), {22, 23, 29, 28}},
        {QStringLiteral("cassa1"), {20, 21, 31, 30}},
        {QStringLiteral("cassa2"), {25, 24, 26, 27}},
        {QStringLiteral("altra"), {6, 7, 8, 9}},
    };
    // Collecting the pairs by label number drops duplicates, so the size check below counts
    // distinct labels: four groups of four.
    QHash<int, bool> mappa;
    for (const auto &[n, visibile] : v)
        mappa.insert(n, visibile);
    QCOMPARE(mappa.size(), 16);
    QStringList trovati;
    for (const auto &[nome, indici] : gruppi) {
        // A missing label would read as false from mappa.value() and pass for a hidden one, so its
        // presence is checked first.
        for (int n : indici)
            QVERIFY2(mappa.contains(n), qPrintable(QString::number(n)));
        // Caption and amount of a group must appear or vanish together on both cards; the first
        // label's state is the reference for the other three.
        const bool primo = mappa.value(indici.first());
        for (int n : indici)
            QCOMPARE(mappa.value(n), primo);
        if (primo)
            trovati << nome;
    }
    // The groups are gathered in the order of gruppi, so the lists in the data rows must name them
    // in that order: ritenuta, cassa1, cassa2, altra.
    QCOMPARE(trovati, visibili);
}

void TestTotaliProForma::nascondiMemorizzato_data()
{
    // The hide flag of a loaded pro-forma: the rates (the withholding at the
    // company's rate) and the stored contributions and withholdings.
    QTest::addColumn<QString>("aliquote");
    // Stored Cassa1, Cassa2, RitenutaAcconto, AltraRitenuta.
    QTest::addColumn<QString>("memorizzati");
    // Two expected flags per row: the first for a loaded pro-forma, from rates and stored amounts,
    // the second for a new one, from the rates alone.
    QTest::addColumn<bool>("nascondi");
    QTest::addColumn<bool>("nascondiNuovo");

    QTest::newRow("no rates, nothing stored") << "0;0;0;0"
                                              << "0;0;0;0" << true << true;
    // All rates are zero now, but 4.00 was withheld when the pro-forma was stored. A loaded one
    // must keep showing it, while a new one hides the totals.
    QTest::newRow("no rates, a stored withholding") << "0;0;0;0"
                                                    << "0;0;4;0" << false << true;
    QTest::newRow("no rates, a stored contribution") << "0;0;0;0"
                                                     << "0;2.5;0;0" << false << true;
    // One rate other than zero is enough to show the totals in both cases, even with nothing
    // stored.
    QTest::newRow("a rate, nothing stored") << "0;0;0;1"
                                            << "0;0;0;0" << false << false;
}

void TestTotaliProForma::nascondiMemorizzato()
{
    QFETCH(QString, aliquote);
    QFETCH(QString, memorizzati);
    QFETCH(bool, nascondi);
    QFETCH(bool, nascondiNuovo);

    const QStringList m = memorizzati.split(QLatin1Char(';'));
    // Just the two contributions and two withholdings are filled in, since they are the stored
    // amounts this decision is about; the other totals keep their defaults.
    TotaliDocumento t;
    t.nCassa1 = euro(m.at(0));
    t.nCassa2 = euro(m.at(1));
    t.nRitenutaAcconto = euro(m.at(2));
    t.nAltraRitenuta = euro(m.at(3));
    QCOMPARE(tf::NascondiTotaliMemorizzati(tst_totaliproforma::aliquote(aliquote), t), nascondi);
    QCOMPARE(tf::AliquoteTutteZero(tst_totaliproforma::aliquote(aliquote)), nascondiNuovo);
}

PROVA_MAIN(TestTotaliProForma)
} // namespace tst_totaliproforma

#include "tst_totaliproforma.moc"
