// The arithmetic of one customer's document in the batch runs of invoices
// and pro-formas: header amounts, VAT detail rows, charge codes and rates.

#include "invoicing/LottiDocumenti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_lotticalcolo {

using namespace LottiDocumenti;

namespace {

// Dereferences the parse result directly, so the text must be a valid number with a decimal point,
// such as "20.80". The expected amounts therefore start as exact decimal texts and not as
// floating-point values.
Currency E(const char *testo)
{
    return *Currency::daTestoPunto(QString::fromLatin1(testo));
}

// Rates of the test's VAT codes (trimmed); an unknown or empty code is 22.
Currency Aliquota(const QString &codice)
{
    // The comparison is exact, so a padded "   10" would fall through to 22. Cases that store the
    // padded code and still expect 10 % therefore also check that the calculation trims a code
    // before asking for its rate.
    if (codice == QLatin1String("10"))
        return E("10");
    if (codice == QLatin1String("ES") || codice == QLatin1String("N4"))
        return E("0");
    if (codice == QLatin1String("4"))
        return E("4");
    return E("22");
}

// Rates are percentages: a1 and a2 of the two contributions, w and w2 of the two withholdings, so
// "4" means 4 %. Both contributions are taxed under code 22, which is also the default code, so a
// case that needs another VAT code on a contribution has to get it from the customer's exemption.
ValoriAzienda Azienda(const char *a1, const char *a2, const char *w, const char *w2, bool f1 = false, bool f2 = false)
{
    ValoriAzienda v;
    v.nAlqCassa1 = E(a1);
    v.nAlqCassa2 = E(a2);
    v.nAlqRitenuta = E(w);
    v.nAlqAltraRit = E(w2);
    v.cSiglaIvaCassa1 = QStringLiteral("22");
    v.cSiglaIvaCassa2 = QStringLiteral("22");
    v.cSiglaIvaDefault = QStringLiteral("22");
    v.nAliquotaDefault = E("22");
    // In the invoice cases the first flag puts Cassa1 into the withholding base and into
    // ImponibileCassa2: services of 1000 at 4 % give 1040 there with the flag and 1000 without it.
    // The second flag does the same for Cassa2 and ImponibileCassa1.
    v.lRitenutaSuCassa1 = f1;
    v.lRitenutaSuCassa2 = f2;
    // Invoice contribution rows are expected to start with these descriptions. The pro-forma rows
    // expect the fixed texts "Contr. previd." and "Cassa previd." instead, whatever is set here.
    v.cDescrizioneCassa1 = QStringLiteral("Cassa Forense");
    v.cDescrizioneCassa2 = QStringLiteral("INPS");
    return v;
}

// Type 0 is a service, which bears contributions and withholding. Type 1 is another charge: it
// gets a VAT row and adds to TotaleAltriAddebiti and to the document total, but stays out of the
// taxable base in the header.
Addebito A(qint32 id, int tipo, const QString &sigla, const QString &conto, const char *importo)
{
    return Addebito{id, tipo, sigla, conto, E(importo)};
}

// The last argument marks a row that comes from a contribution and not from charges. Those rows
// are expected after the charge rows, with an empty account.
RigaIvaLotto R(const QString &sigla, const QString &conto, const char *imponibile, const char *aliquota,
               const char *iva, const QString &testo, bool contributo = false)
{
    return RigaIvaLotto{sigla, conto, E(imponibile), E(aliquota), E(iva), testo, contributo};
}

// The header amounts expected, in this order: Cassa1, Cassa2,
// ImponibileCassa1, ImponibileCassa2, RitenutaAcconto, AltraRitenuta,
// Imponibile, provisional Iva, provisional Importo, Iva, Importo,
// TotaleAltriAddebiti.
using Importi = QList<Currency>;

// The list needs all twelve texts in the order above, because documento() compares the sizes
// before it compares amounts by position.
Importi I(std::initializer_list<const char *> testi)
{
    Importi r;
    for (const char *t : testi)
        r.append(E(t));
    return r;
}

// Flattens the header amounts in the same order as the expected lists. The two orders must change
// together: swapping nIvaProvvisoria and nIva here alone would compare the 22 % estimate with the
// sum of the rows.
Importi Di(const DocumentoCalcolato &d)
{
    return {d.nCassa1,        d.nCassa2,     d.nImponibileCassa1, d.nImponibileCassa2,   d.nRitenutaAcconto,
            d.nAltraRitenuta, d.nImponibile, d.nIvaProvvisoria,   d.nImportoProvvisorio, d.nIva,
            d.nImporto,       d.nTotale1};
}

// Numeric codes in aligned form, padded on the left to five characters. Letter codes such as ES
// appear without padding in the expected rows.
const QString T22 = QStringLiteral("   22");
const QString T10 = QStringLiteral("   10");

} // namespace

// Two data-driven tests over CalcolaDocumento, with no database: the rates come from the Aliquota
// callback and the company from Azienda(). documento() checks the header and the VAT rows of a
// whole document, codiciAddebiti() what is reported back for a single charge.
class TestLottiCalcolo : public QObject
{
    Q_OBJECT

private slots:
    void documento_data();
    void documento();
    void codiciAddebiti_data();
    void codiciAddebiti();
};

// Each row gives the inputs, then the twelve header amounts, then the VAT rows in their exact
// order. Charge rows are expected sorted by code and then by account, an empty one first.
void TestLottiCalcolo::documento_data()
{
    // Values are streamed into each row in the order of these columns, and the QFETCH types in
    // documento() must match the column types exactly.
    QTest::addColumn<TipoLotto>("tipo");
    QTest::addColumn<ValoriAzienda>("azienda");
    QTest::addColumn<DatiCliente>("cliente");
    QTest::addColumn<std::vector<Addebito>>("addebiti");
    QTest::addColumn<Importi>("importi");
    QTest::addColumn<std::vector<RigaIvaLotto>>("righe");

    // The fields are: present in the address book, private person, exemption code, year of that
    // exemption. A private person has no withholding in the cases below.
    const DatiCliente normale{true, false, QString(), 0};
    const DatiCliente privato{true, true, QString(), 0};
    // Contributions are 4 % of the services alone, 1250, so 50. Withholding is 20 % of 1300, that
    // is 260. The provisional VAT is a flat 22 % of 1300, 286, and gives 1300 + 286 + 40 - 260 =
    // 1366.
    const std::vector<Addebito> esempio = {A(1, 0, QStringLiteral("22"), QStringLiteral("A"), "1000"),
                                           A(2, 0, QStringLiteral("10"), QStringLiteral("A"), "250"),
                                           A(3, 1, QStringLiteral("ES"), QString(), "40")};
    // The final VAT is the sum of these rows, 25 + 220 + 0 + 11 = 256, which replaces the
    // provisional 286 and brings the total from 1366 to 1336. The charges' codes are expected here
    // as they were stored, without padding.
    const std::vector<RigaIvaLotto> righeEsempio = {
        R(QStringLiteral("10"), QStringLiteral("A"), "250", "10", "25", QStringLiteral("Totale importi al 10,00%")),
        R(QStringLiteral("22"), QStringLiteral("A"), "1000", "22", "220", QStringLiteral("Totale importi al 22,00%")),
        R(QStringLiteral("ES"), QString(), "40", "0", "0", QStringLiteral("Totale importi al 0,00%")),
        R(T22, QString(), "50", "22", "11", QStringLiteral("Cassa Forense al 22,00%"), true)};

    // Invoices.
    QTest::newRow("fatture: esempio") << TipoLotto::Fatture << Azienda("4", "0", "20", "0", true) << normale << esempio
                                      << I({"50", "0", "1250", "1300", "260", "0", "1300", "286", "1366", "256", "1336",
                                            "40"})
                                      << righeEsempio;
    // A single service of 1000 under an aligned code, so that the differences between the cases
    // using it come from the company's rates and flags or from the customer.
    const std::vector<Addebito> mille = {A(1, 0, T22, QStringLiteral("A"), "1000")};
    // Cassa2 is 2 % of 1000 + 40, so 20.80. Withholding is 20 % of 1040, that is 208: Cassa2 stays
    // out because its flag is off. The total is 1060.80 + 233.38 - 208 = 1086.18.
    QTest::newRow("fatture: due casse, solo la prima soggetta a ritenuta")
        << TipoLotto::Fatture << Azienda("4", "2", "20", "0", true, false) << normale << mille
        << I({"40", "20.80", "1000", "1040", "208", "0", "1060.80", "233.38", "1086.18", "233.38", "1086.18", "0"})
        << std::vector<RigaIvaLotto>{
               R(T22, QStringLiteral("A"), "1000", "22", "220", QStringLiteral("Totale importi al 22,00%")),
               R(T22, QString(), "40", "22", "8.80", QStringLiteral("Cassa Forense al 22,00%"), true),
               R(T22, QString(), "20.80", "22", "4.58", QStringLiteral("INPS al 22,00%"), true)};
    // With both flags on, each contribution's base includes the other one computed on the services
    // alone, which avoids a circular definition: Cassa1 is 4 % of 1000 + 20, so 40.80, and Cassa2
    // is 2 % of 1000 + 40, so 20.80. VAT on the whole, 22 % of 1061.60, rounds to 233.55, while
    // the rows rounded one by one sum to 233.56. That cent separates the provisional from the
    // final amounts.
    QTest::newRow("fatture: due casse, entrambe soggette a ritenuta")
        << TipoLotto::Fatture << Azienda("4", "2", "20", "0", true, true) << normale << mille
        << I({"40.80", "20.80", "1020", "1040", "212.32", "0", "1061.60", "233.55", "1082.83", "233.56", "1082.84",
              "0"})
        << std::vector<RigaIvaLotto>{
               R(T22, QStringLiteral("A"), "1000", "22", "220", QStringLiteral("Totale importi al 22,00%")),
               R(T22, QString(), "40.80", "22", "8.98", QStringLiteral("Cassa Forense al 22,00%"), true),
               R(T22, QString(), "20.80", "22", "4.58", QStringLiteral("INPS al 22,00%"), true)};
    // Both withholding rates are set, yet a private customer pays neither: 1300 + 256 + 40 = 1596.
    // Contributions and VAT rows stay those of the worked example.
    QTest::newRow("fatture: privato senza ritenute")
        << TipoLotto::Fatture << Azienda("4", "0", "20", "10", true) << privato << esempio
        << I({"50", "0", "1250", "1300", "0", "0", "1300", "286", "1626", "256", "1596", "40"}) << righeEsempio;
    // ImponibileCassa2 is still filled, with 1040, although the second rate is zero. The zero
    // contribution itself produces no VAT row.
    QTest::newRow("fatture: cassa 2 a zero, cassa 1 soggetta")
        << TipoLotto::Fatture << Azienda("4", "0", "0", "0", true) << normale << mille
        << I({"40", "0", "1000", "1040", "0", "0", "1040", "228.80", "1268.80", "228.80", "1268.80", "0"})
        << std::vector<RigaIvaLotto>{
               R(T22, QStringLiteral("A"), "1000", "22", "220", QStringLiteral("Totale importi al 22,00%")),
               R(T22, QString(), "40", "22", "8.80", QStringLiteral("Cassa Forense al 22,00%"), true)};
    // The exemption of the document's year goes to the contribution rows only.
    const std::vector<Addebito> conEsenzione = {A(1, 0, T10, QStringLiteral("A"), "500"),
                                                A(2, 0, QString(), QStringLiteral("A"), "500")};
    // The document is dated 2026, the year of the exemption, so the contribution row moves to N4
    // at 0 %. The provisional VAT ignores this, 22 % of 1040 = 228.80, while the rows give 50 +
    // 110 + 0 = 160.
    QTest::newRow("fatture: esenzione dell'anno sui contributi")
        << TipoLotto::Fatture << Azienda("4", "0", "0", "0") << DatiCliente{true, false, QStringLiteral("N4"), 2026}
        << conEsenzione << I({"40", "0", "1000", "1000", "0", "0", "1040", "228.80", "1268.80", "160", "1200", "0"})
        << std::vector<RigaIvaLotto>{
               R(T10, QStringLiteral("A"), "500", "10", "50", QStringLiteral("Totale importi al 10,00%")),
               R(T22, QStringLiteral("A"), "500", "22", "110", QStringLiteral("Totale importi al 22,00%")),
               R(QStringLiteral("N4"), QString(), "40", "0", "0", QStringLiteral("Cassa Forense al 0,00%"), true)};
    // Same data with an exemption of 2025: the contribution keeps code 22, its VAT of 8.80 returns
    // and the final VAT is 168.80.
    QTest::newRow("fatture: esenzione di un altro anno ignorata")
        << TipoLotto::Fatture << Azienda("4", "0", "0", "0") << DatiCliente{true, false, QStringLiteral("N4"), 2025}
        << conEsenzione
        << I({"40", "0", "1000", "1000", "0", "0", "1040", "228.80", "1268.80", "168.80", "1208.80", "0"})
        << std::vector<RigaIvaLotto>{
               R(T10, QStringLiteral("A"), "500", "10", "50", QStringLiteral("Totale importi al 10,00%")),
               R(T22, QStringLiteral("A"), "500", "22", "110", QStringLiteral("Totale importi al 22,00%")),
               R(T22, QString(), "40", "22", "8.80", QStringLiteral("Cassa Forense al 22,00%"), true)};
    // A customer missing from the address book counts as one subject to withholding: 20 % of 1000
    // is deducted, so 1000 + 220 - 200 = 1020.
    QTest::newRow("fatture: cliente senza rubrica, ritenuta e nessuna esenzione")
        << TipoLotto::Fatture << Azienda("0", "0", "20", "0") << DatiCliente{false, false, QStringLiteral("N4"), 2026}
        << mille << I({"0", "0", "1000", "1000", "200", "0", "1000", "220", "1020", "220", "1020", "0"})
        << std::vector<RigaIvaLotto>{
               R(T22, QStringLiteral("A"), "1000", "22", "220", QStringLiteral("Totale importi al 22,00%"))};
    // A code stored unaligned by an earlier version goes with the aligned one.
    QTest::newRow("fatture: \"22\" e \"   22\" in una riga")
        << TipoLotto::Fatture << Azienda("0", "0", "0", "0") << normale
        << std::vector<Addebito>{A(1, 0, QStringLiteral("22"), QStringLiteral("A"), "100"),
                                 A(2, 0, T22, QStringLiteral("A"), "200")}
        << I({"0", "0", "300", "300", "0", "0", "300", "66", "366", "66", "366", "0"})
        << std::vector<RigaIvaLotto>{
               R(T22, QStringLiteral("A"), "300", "22", "66", QStringLiteral("Totale importi al 22,00%"))};
    // Case and padding do not split a group, but the account does: 30 + 10 under the empty
    // account, 5 under B. The service without code takes the default and joins "   22", giving
    // 101.
    QTest::newRow("fatture: \"es\" e \"ES\" in una riga, i conti separati")
        << TipoLotto::Fatture << Azienda("0", "0", "0", "0") << normale
        << std::vector<Addebito>{A(1, 1, QStringLiteral("es"), QString(), "30"),
                                 A(2, 1, QStringLiteral(" ES"), QString(), "10"),
                                 A(3, 1, QStringLiteral("ES"), QStringLiteral("B"), "5"),
                                 A(4, 0, QString(), QStringLiteral("A"), "100"), A(5, 0, T22, QStringLiteral("A"), "1")}
        << I({"0", "0", "101", "101", "0", "0", "101", "22.22", "168.22", "22.22", "168.22", "45"})
        << std::vector<RigaIvaLotto>{
               R(T22, QStringLiteral("A"), "101", "22", "22.22", QStringLiteral("Totale importi al 22,00%")),
               R(QStringLiteral("ES"), QString(), "40", "0", "0", QStringLiteral("Totale importi al 0,00%")),
               R(QStringLiteral("ES"), QStringLiteral("B"), "5", "0", "0", QStringLiteral("Totale importi al 0,00%"))};
    // A charge of type 1 keeps its empty code in the VAT row but is still taxed at 22 %. With no
    // service the provisional VAT is 0, so the total goes from 100 to 122 only when the rows are
    // summed.
    QTest::newRow("fatture: altro addebito senza codice al 22%")
        << TipoLotto::Fatture << Azienda("0", "0", "0", "0") << normale
        << std::vector<Addebito>{A(1, 1, QString(), QString(), "100")}
        << I({"0", "0", "0", "0", "0", "0", "0", "0", "100", "22", "122", "100"})
        << std::vector<RigaIvaLotto>{
               R(QString(), QString(), "100", "22", "22", QStringLiteral("Totale importi al 22,00%"))};
    // Contributions on a zero base are zero too, so neither the charges nor the contributions
    // leave a VAT row.
    QTest::newRow("fatture: addebiti a zero, nessuna riga")
        << TipoLotto::Fatture << Azienda("4", "2", "20", "0", true, true) << normale
        << std::vector<Addebito>{A(1, 0, QString(), QString(), "0"), A(2, 1, QString(), QString(), "0")}
        << I({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}) << std::vector<RigaIvaLotto>{};
    // The zero charge has its own code and account, so it would show as a separate row if zero
    // groups were kept.
    QTest::newRow("fatture: importo zero fuori dal riepilogo")
        << TipoLotto::Fatture << Azienda("0", "0", "0", "0") << normale
        << std::vector<Addebito>{A(1, 0, T22, QStringLiteral("A"), "100"), A(2, 0, T10, QStringLiteral("B"), "0")}
        << I({"0", "0", "100", "100", "0", "0", "100", "22", "122", "22", "122", "0"})
        << std::vector<RigaIvaLotto>{
               R(T22, QStringLiteral("A"), "100", "22", "22", QStringLiteral("Totale importi al 22,00%"))};

    // Pro-formas.
    const std::vector<Addebito> esempioPf = {A(1, 0, T22, QStringLiteral("R1"), "1000"),
                                             A(2, 0, QString(), QStringLiteral("R1"), "250.55"),
                                             A(3, 1, T22, QStringLiteral("R2"), "30"), A(4, 0, T22, QString(), "0")};
    // Each row is rounded on its own: 22 % of 1250.55 is 275.12, then 6.60, 11.00 and 5.72, in all
    // 298.44. Contributions are 4 % of 1250.55, so 50.02, and 2 % of 1300.57, so 26.01.
    // Withholding is 20 % of 1300.57, 260.11: it includes the first contribution but not the
    // second.
    const std::vector<RigaIvaLotto> righePf = {
        R(T22, QStringLiteral("R1"), "1250.55", "22", "275.12", QStringLiteral("Totale importi al 22,00%")),
        R(T22, QStringLiteral("R2"), "30", "22", "6.60", QStringLiteral("Totale importi al 22,00%")),
        R(T22, QString(), "50.02", "22", "11", QStringLiteral("Contr. previd. al 22,00%"), true),
        R(T22, QString(), "26.01", "22", "5.72", QStringLiteral("Cassa previd. al 22,00%"), true)};
    // The flags of the company play no part in a pro-forma.
    QTest::newRow("proforma: esempio") << TipoLotto::ProForma << Azienda("4", "2", "20", "0", true, true) << normale
                                       << esempioPf
                                       << I({"50.02", "26.01", "0", "0", "260.11", "0", "1326.58", "291.85", "1388.32",
                                             "298.44", "1394.91", "30"})
                                       << righePf;
    // The flags are off here and the exemption is of the document's year, yet the amounts equal
    // those of the example above: neither input changes a pro-forma.
    QTest::newRow("proforma: esenzione ignorata")
        << TipoLotto::ProForma << Azienda("4", "2", "20", "0") << DatiCliente{true, false, QStringLiteral("N4"), 2026}
        << esempioPf
        << I({"50.02", "26.01", "0", "0", "260.11", "0", "1326.58", "291.85", "1388.32", "298.44", "1394.91", "30"})
        << righePf;
    // Without withholding the total is 1326.58 + 298.44 + 30 = 1655.02, that is 260.11 more than
    // in the example.
    QTest::newRow("proforma: privato") << TipoLotto::ProForma << Azienda("4", "2", "20", "5") << privato << esempioPf
                                       << I({"50.02", "26.01", "0", "0", "0", "0", "1326.58", "291.85", "1648.43",
                                             "298.44", "1655.02", "30"})
                                       << righePf;
    // With every rate at zero just the two charge rows remain, and the taxable amount is the plain
    // sum of the services, 1250.55.
    QTest::newRow("proforma: aliquote tutte zero")
        << TipoLotto::ProForma << Azienda("0", "0", "0", "0") << normale << esempioPf
        << I({"0", "0", "0", "0", "0", "0", "1250.55", "275.12", "1555.67", "281.72", "1562.27", "30"})
        << std::vector<RigaIvaLotto>{righePf[0], righePf[1]};
    // Other charges bear no contributions even with both rates set. The row with the empty code
    // sorts before "   22" and is not merged with it, although both are taxed at 22 %.
    QTest::newRow("proforma: solo altri addebiti")
        << TipoLotto::ProForma << Azienda("4", "2", "20", "0") << normale
        << std::vector<Addebito>{A(1, 1, T22, QStringLiteral("R2"), "30"), A(2, 1, QString(), QString(), "10")}
        << I({"0", "0", "0", "0", "0", "0", "0", "0", "40", "8.80", "48.80", "40"})
        << std::vector<RigaIvaLotto>{
               R(QString(), QString(), "10", "22", "2.20", QStringLiteral("Totale importi al 22,00%")),
               R(T22, QStringLiteral("R2"), "30", "22", "6.60", QStringLiteral("Totale importi al 22,00%"))};
}

// Runs the calculation once for each data row and compares header and VAT rows. Tipo reaches the
// calculation through ParametriCalcolo::Per(), and the fixed date of 2026 decides which exemption
// year counts.
void TestLottiCalcolo::documento()
{
    QFETCH(TipoLotto, tipo);
    QFETCH(ValoriAzienda, azienda);
    QFETCH(DatiCliente, cliente);
    QFETCH(std::vector<Addebito>, addebiti);
    QFETCH(Importi, importi);
    QFETCH(std::vector<RigaIvaLotto>, righe);

    const DocumentoCalcolato d =
        CalcolaDocumento(addebiti, cliente, azienda, ParametriCalcolo::Per(tipo), QDate(2026, 3, 31), Aliquota);
    const Importi ottenuti = Di(d);
    // Checked first, because the loop below indexes both lists with one counter.
    QCOMPARE(ottenuti.size(), importi.size());
    // Amounts are compared as Currency values, so a difference beyond the second decimal also
    // fails. The message gives the position in the list and four decimals.
    for (int i = 0; i < importi.size(); ++i)
        QVERIFY2(ottenuti[i] == importi[i], qPrintable(QStringLiteral("importo %1: %2 invece di %3")
                                                           .arg(i)
                                                           .arg(ottenuti[i].formatta(QStringLiteral("0.0000")),
                                                                importi[i].formatta(QStringLiteral("0.0000")))));
    // A missing or extra row has to stop the test here, before d.righeIva is indexed by the
    // expected count.
    QCOMPARE(d.righeIva.size(), righe.size());
    for (size_t i = 0; i < righe.size(); ++i) {
        const RigaIvaLotto &o = d.righeIva[i];
        const RigaIvaLotto &a = righe[i];
        QCOMPARE(o.cSiglaIva, a.cSiglaIva);
        QCOMPARE(o.cConto, a.cConto);
        QCOMPARE(o.cAssoggettamento, a.cAssoggettamento);
        // Amounts of the rows are compared as formatted text, the form in which a mismatch is
        // printed.
        QCOMPARE(o.nImponibile.formatta(), a.nImponibile.formatta());
        QCOMPARE(o.nAliquota.formatta(), a.nAliquota.formatta());
        QCOMPARE(o.nIva.formatta(), a.nIva.formatta());
        QCOMPARE(o.lContributo, a.lContributo);
    }
}

// The expected values are the code to store on the charge, its rate and whether the code was
// changed. Just the services without code get the default written in; another charge keeps its
// empty code and still takes the 22 % rate.
void TestLottiCalcolo::codiciAddebiti_data()
{
    QTest::addColumn<Addebito>("addebito");
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<bool>("cambiato");

    QTest::newRow("prestazione senza codice: 22 allineato")
        << A(1, 0, QString(), QString(), "10") << T22 << QStringLiteral("22,00") << true;
    // A zero amount leaves no VAT row, but the charge still receives its code and rate.
    QTest::newRow("prestazione a zero senza codice")
        << A(1, 0, QString(), QString(), "0") << T22 << QStringLiteral("22,00") << true;
    QTest::newRow("altro addebito senza codice resta vuoto")
        << A(1, 1, QString(), QString(), "10") << QString() << QStringLiteral("22,00") << false;
    QTest::newRow("codice presente, aliquota del codice")
        << A(1, 0, T10, QString(), "10") << T10 << QStringLiteral("10,00") << false;
    QTest::newRow("codice esente") << A(1, 1, QStringLiteral("ES"), QString(), "10") << QStringLiteral("ES")
                                   << QStringLiteral("0,00") << false;
}

void TestLottiCalcolo::codiciAddebiti()
{
    QFETCH(Addebito, addebito);
    QFETCH(QString, sigla);
    QFETCH(QString, aliquota);
    QFETCH(bool, cambiato);
    // Both kinds of document must treat the codes of the charges alike, so the same expectations
    // are applied to each. The date falls in the exemption's year, so N4 would show up here if it
    // were applied to charges.
    for (TipoLotto tipo : {TipoLotto::Fatture, TipoLotto::ProForma}) {
        // The customer's exemption never reaches the charges.
        const DocumentoCalcolato d =
            CalcolaDocumento({addebito}, DatiCliente{true, false, QStringLiteral("N4"), 2026},
                             Azienda("4", "0", "0", "0"), ParametriCalcolo::Per(tipo), QDate(2026, 1, 1), Aliquota);
        QCOMPARE(d.codici.size(), size_t(1));
        QCOMPARE(d.codici[0].id, addebito.id);
        QCOMPARE(d.codici[0].cSiglaIva, sigla);
        QCOMPARE(d.codici[0].nAliquota.formatta(), aliquota);
        QCOMPARE(d.codici[0].lCodiceCambiato, cambiato);
    }
}

PROVA_GUILESS_MAIN(TestLottiCalcolo)
} // namespace tst_lotticalcolo

#include "tst_lotticalcolo.moc"
