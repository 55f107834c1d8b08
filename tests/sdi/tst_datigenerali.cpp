/*
 * Tests the general-data part of the electronic invoice at three depths. The writers get a
 * RecordFattura built in memory and their text is compared whole, line ends included. The single
 * gatherers get a small test company's database, and both the filled record and the
 * ImponibileElettronica values written back to the VAT detail are checked. The last two tests run
 * the whole gathering and then the fund writer on its result. Each database test builds its own
 * AziendaFE and calls completa() before anything else, because the later rows hang on the invoice
 * it creates.
 */
#include "common/Connessione.h"
#include "common/Currency.h"
#include "sdi/DatiGeneraliFE.h"
#include "sdi/RaccoltaDatiFE.h"
#include "support/AziendaFE.h"
#include "support/RaccoltaProve.h"

#include <QTest>

#include <functional>

namespace tst_datigenerali {

using namespace mFatturaElettronica;

namespace {

using Modifica = std::function<void(RecordFattura &)>;

// The result of the parse is dereferenced with no check, so pass only well-formed numbers with a
// point as decimal separator, such as "20.80" or "-4".
Currency Euro(const char *testo)
{
    return *Currency::daTestoPunto(QString::fromLatin1(testo));
}

// Lines as the writer ends them.
QString Righe(const char *testo)
{
    // Every \n gets a \r put before it, so the argument must use bare \n: a text that already held
    // \r\n would come out as \r\r\n. UTF-8 decoding is needed for expected texts with accents,
    // such as "Attività".
    return QString::fromUtf8(testo).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// A document with nothing but its kind, currency, date and number.
RecordFattura Base()
{
    // The date is kept as day/month/year, the form the record uses; the writer turns 15/03/2024
    // into 2024-03-15. The ID 7 matches no database row: tests that gather from a database
    // overwrite it with a real invoice ID.
    RecordFattura r;
    r.IDFatturaEmessa = 7;
    r.TipoDocumento = QStringLiteral("TD01");
    r.Divisa = QStringLiteral("EUR");
    r.DataDocumento = QStringLiteral("15/03/2024");
    r.NumeroDocumento = QStringLiteral("12/A");
    return r;
}

// Builds a fund as the gatherer would leave it, with amounts given as text. The withholding flag
// and CassaSiglaIva are not parameters and keep their defaults; a row that needs the flag sets it
// on the returned value.
CassaPrevidenziale Cassa(const char *tipo, const char *aliquota, const char *importo, const char *imponibile,
                         const char *aliquotaIva, const char *natura)
{
    CassaPrevidenziale c;
    c.CassaTipo = QString::fromLatin1(tipo);
    c.CassaAliquota = Euro(aliquota);
    c.CassaImporto = Euro(importo);
    c.CassaImponibile = Euro(imponibile);
    c.CassaAliquotaIva = Euro(aliquotaIva);
    c.CassaNatura = QString::fromLatin1(natura);
    return c;
}

DatoSupplementare Collegato(quint8 tipo, qint32 linea, const char *numero, const char *data)
{
    DatoSupplementare d;
    d.Tipo = tipo;
    d.RiferimentoNumeroLinea = linea;
    d.NumeroDocumento = QString::fromUtf8(numero);
    d.Data = QString::fromLatin1(data);
    return d;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. Since the class with Q_OBJECT lives in
// a .cpp, the generated .moc has to be included after it, at the end. The slots share no fields,
// so they can run alone or in any order.
class TestDatiGenerali : public QObject
{
    Q_OBJECT

private slots:
    void datiGenerali_data();
    void datiGenerali();
    void casseDovute_data();
    void casseDovute();
    void casseSigleIvaEImponibileElettronica();
    void documentiCollegati();
    void casseNellaRaccolta_data();
    void casseNellaRaccolta();
    void ritenutaCasse_data();
    void ritenutaCasse();
};

// Each row: what the record holds beyond the basics, then the expected text
// inside DatiGeneraliDocumento before the total's placeholder, the text
// between that placeholder and the block's end (the causale), and the text
// between DatiGeneraliDocumento and the transport placeholder.
void TestDatiGenerali::datiGenerali_data()
{
    // The column holds a function, so a row states just its difference from Base(). The lambdas
    // are wrapped in Modifica explicitly because Qt Test checks the type of each streamed value
    // against the column's, and a bare lambda has a type of its own.
    QTest::addColumn<Modifica>("modifica");
    QTest::addColumn<QString>("dentro");
    QTest::addColumn<QString>("causale");
    QTest::addColumn<QString>("dopo");

    // With nothing added, the optional blocks must be missing altogether, not present and empty.
    QTest::newRow("solo l'essenziale") << Modifica([](RecordFattura &) {}) << QString() << QString() << QString();
    // The causale has a column of its own because it comes after the total's placeholder, while
    // stamp duty, withholdings, discount and funds come before it.
    QTest::newRow("causale") << Modifica([](RecordFattura &r) { r.Causale = QStringLiteral("Consulenza di marzo"); })
                             << QString() << Righe("<Causale>Consulenza di marzo</Causale>\n") << QString();

    // Either the flag or an amount is enough to open DatiBollo. Here the flag stands alone, so the
    // amount is still written, as 0.00; the next row is the opposite case.
    QTest::newRow("bollo: solo il flag") << Modifica([](RecordFattura &r) { r.BolloVirtuale = true; })
                                         << Righe("<DatiBollo>\n"
                                                  "<BolloVirtuale>SI</BolloVirtuale>\n"
                                                  "<ImportoBollo>0.00</ImportoBollo>\n"
                                                  "</DatiBollo>\n")
                                         << QString() << QString();
    // The schema requires BolloVirtuale in every DatiBollo: an amount
    // without the flag carries it as well.
    QTest::newRow("bollo: 2.00 senza flag") << Modifica([](RecordFattura &r) { r.ImportoBollo = Euro("2"); })
                                            << Righe("<DatiBollo>\n"
                                                     "<BolloVirtuale>SI</BolloVirtuale>\n"
                                                     "<ImportoBollo>2.00</ImportoBollo>\n"
                                                     "</DatiBollo>\n")
                                            << QString() << QString();

    // Amounts are rounded to two decimals with halves going up: 208.005 becomes 208.01. With no
    // payment reason in the record, CausalePagamento is left out rather than written empty.
    QTest::newRow("ritenuta senza causale") << Modifica([](RecordFattura &r) {
        r.TipoRitenuta = QStringLiteral("RT01");
        r.ImportoRitenuta = Euro("208.005");
        r.AliquotaRitenuta = Euro("20");
    })
                                            << Righe("<DatiRitenuta>\n"
                                                     "<TipoRitenuta>RT01</TipoRitenuta>\n"
                                                     "<ImportoRitenuta>208.01</ImportoRitenuta>\n"
                                                     "<AliquotaRitenuta>20.00</AliquotaRitenuta>\n"
                                                     "</DatiRitenuta>\n")
                                            << QString() << QString();
    // Fixes the order of the blocks: first withholding, second withholding, stamp duty, discount.
    // It also shows two precisions side by side: the rate 8.505 is rounded to 8.51, while the
    // discount keeps its four decimals, 12.3456.
    QTest::newRow("due ritenute, bollo, sconto") << Modifica([](RecordFattura &r) {
        r.TipoRitenuta = QStringLiteral("RT02");
        r.ImportoRitenuta = Euro("100");
        r.AliquotaRitenuta = Euro("23");
        r.CausalePagamentoRitenuta = QStringLiteral("A");
        r.TipoAltraRitenuta = QStringLiteral("RT04");
        r.ImportoAltraRitenuta = Euro("12.5");
        r.AliquotaAltraRitenuta = Euro("8.505");
        r.CausalePagamentoAltraRitenuta = QStringLiteral("R");
        r.BolloVirtuale = true;
        r.ImportoBollo = Euro("2");
        r.ImportoSconto = Euro("12.3456");
    })
                                                 << Righe("<DatiRitenuta>\n"
                                                          "<TipoRitenuta>RT02</TipoRitenuta>\n"
                                                          "<ImportoRitenuta>100.00</ImportoRitenuta>\n"
                                                          "<AliquotaRitenuta>23.00</AliquotaRitenuta>\n"
                                                          "<CausalePagamento>A</CausalePagamento>\n"
                                                          "</DatiRitenuta>\n"
                                                          "<DatiRitenuta>\n"
                                                          "<TipoRitenuta>RT04</TipoRitenuta>\n"
                                                          "<ImportoRitenuta>12.50</ImportoRitenuta>\n"
                                                          "<AliquotaRitenuta>8.51</AliquotaRitenuta>\n"
                                                          "<CausalePagamento>R</CausalePagamento>\n"
                                                          "</DatiRitenuta>\n"
                                                          "<DatiBollo>\n"
                                                          "<BolloVirtuale>SI</BolloVirtuale>\n"
                                                          "<ImportoBollo>2.00</ImportoBollo>\n"
                                                          "</DatiBollo>\n"
                                                          "<ScontoMaggiorazione>\n"
                                                          "<Tipo>SC</Tipo>\n"
                                                          "<Importo>12.3456</Importo>\n"
                                                          "</ScontoMaggiorazione>\n")
                                                 << QString() << QString();
    // The type decides whether a withholding is written. Amounts and a rate without a type produce
    // nothing, for the first withholding and for the other one alike.
    QTest::newRow("ritenuta senza tipo") << Modifica([](RecordFattura &r) {
        r.ImportoRitenuta = Euro("208");
        r.AliquotaRitenuta = Euro("20");
        r.ImportoAltraRitenuta = Euro("5");
    }) << QString() << QString() << QString();

    // Blocks follow the order of the vector. The figures chain as two funds do: 4% of 1000 is 40,
    // and 2% of 1000 + 40 is 20.80. Natura appears only in the second block, because the first
    // fund's nature is empty.
    QTest::newRow("due casse, nell'ordine") << Modifica([](RecordFattura &r) {
        r.Casse.push_back(Cassa("TC22", "4", "40", "1000", "22", ""));
        r.Casse.push_back(Cassa("TC04", "2", "20.80", "1040", "0", "N2.2"));
    })
                                            << Righe("<DatiCassaPrevidenziale>\n"
                                                     "<TipoCassa>TC22</TipoCassa>\n"
                                                     "<AlCassa>4.00</AlCassa>\n"
                                                     "<ImportoContributoCassa>40.00</ImportoContributoCassa>\n"
                                                     "<ImponibileCassa>1000.00</ImponibileCassa>\n"
                                                     "<AliquotaIVA>22.00</AliquotaIVA>\n"
                                                     "</DatiCassaPrevidenziale>\n"
                                                     "<DatiCassaPrevidenziale>\n"
                                                     "<TipoCassa>TC04</TipoCassa>\n"
                                                     "<AlCassa>2.00</AlCassa>\n"
                                                     "<ImportoContributoCassa>20.80</ImportoContributoCassa>\n"
                                                     "<ImponibileCassa>1040.00</ImponibileCassa>\n"
                                                     "<AliquotaIVA>0.00</AliquotaIVA>\n"
                                                     "<Natura>N2.2</Natura>\n"
                                                     "</DatiCassaPrevidenziale>\n")
                                            << QString() << QString();
    // A contribution in the withholding's base says so, in the schema's place.
    QTest::newRow("cassa soggetta a ritenuta") << Modifica([](RecordFattura &r) {
        // Cassa() leaves the withholding flag alone, so it is set here before the copy goes into
        // the vector. The expected text puts Ritenuta between AliquotaIVA and Natura; a writer
        // that appended it last would fail.
        CassaPrevidenziale c = Cassa("TC04", "4", "40", "1000", "0", "N4");
        c.lRitenuta = true;
        r.Casse.push_back(c);
    })
                                               << Righe("<DatiCassaPrevidenziale>\n"
                                                        "<TipoCassa>TC04</TipoCassa>\n"
                                                        "<AlCassa>4.00</AlCassa>\n"
                                                        "<ImportoContributoCassa>40.00</ImportoContributoCassa>\n"
                                                        "<ImponibileCassa>1000.00</ImponibileCassa>\n"
                                                        "<AliquotaIVA>0.00</AliquotaIVA>\n"
                                                        "<Ritenuta>SI</Ritenuta>\n"
                                                        "<Natura>N4</Natura>\n"
                                                        "</DatiCassaPrevidenziale>\n")
                                               << QString() << QString();
    // The writer drops the sign of the fund's rate: -4 is written as 4.00. Rounding goes both ways
    // here, 40.0049 down to 40.00 and 1000.005 up to 1000.01. Rate 0 with an empty nature is what
    // the gatherer leaves for a VAT code it cannot find, and the block then has no Natura.
    QTest::newRow("aliquota cassa -4, sigla sconosciuta")
        << Modifica([](RecordFattura &r) { r.Casse.push_back(Cassa("TC02", "-4", "40.0049", "1000.005", "0", "")); })
        << Righe("<DatiCassaPrevidenziale>\n"
                 "<TipoCassa>TC02</TipoCassa>\n"
                 "<AlCassa>4.00</AlCassa>\n"
                 "<ImportoContributoCassa>40.00</ImportoContributoCassa>\n"
                 "<ImponibileCassa>1000.01</ImponibileCassa>\n"
                 "<AliquotaIVA>0.00</AliquotaIVA>\n"
                 "</DatiCassaPrevidenziale>\n")
        << QString() << QString();
    // The record does hold a fund, yet no DatiCassaPrevidenziale may come out, so the writer
    // applies the rule itself and does not lean on the gatherer having skipped it. Withholding and
    // stamp duty are still written for a self-invoice.
    QTest::newRow("autofattura: nessuna cassa") << Modifica([](RecordFattura &r) {
        r.Autofattura = true;
        r.TipoDocumento = QStringLiteral("TD17");
        r.Casse.push_back(Cassa("TC22", "4", "40", "1000", "22", ""));
        r.TipoRitenuta = QStringLiteral("RT01");
        r.ImportoRitenuta = Euro("10");
        r.AliquotaRitenuta = Euro("20");
        r.BolloVirtuale = true;
        r.ImportoBollo = Euro("2");
    })
                                                << Righe("<DatiRitenuta>\n"
                                                         "<TipoRitenuta>RT01</TipoRitenuta>\n"
                                                         "<ImportoRitenuta>10.00</ImportoRitenuta>\n"
                                                         "<AliquotaRitenuta>20.00</AliquotaRitenuta>\n"
                                                         "</DatiRitenuta>\n"
                                                         "<DatiBollo>\n"
                                                         "<BolloVirtuale>SI</BolloVirtuale>\n"
                                                         "<ImportoBollo>2.00</ImportoBollo>\n"
                                                         "</DatiBollo>\n")
                                                << QString() << QString();

    // 196 letters, " & y": escaped it is 204 characters, cut at 200 it would
    // end in "&am"; the half entity goes.
    QTest::newRow("causale di 200 con & in fondo")
        << Modifica([](RecordFattura &r) { r.Causale = QString(196, QLatin1Char('x')) + QStringLiteral(" & y"); })
        << QString() << QStringLiteral("<Causale>") + QString(196, QLatin1Char('x')) + QStringLiteral(" </Causale>\r\n")
        << QString();
    // The angle brackets and the apostrophe become entities, but the accented letter stays as it
    // is: escaping covers the XML characters, not everything outside ASCII.
    QTest::newRow("causale con accenti") << Modifica([](RecordFattura &r) {
        r.Causale = QStringLiteral("Attività <ordinaria> dell'anno");
    }) << QString() << Righe("<Causale>Attività &lt;ordinaria&gt; dell&apos;anno</Causale>\n")
                                         << QString();

    QTest::newRow("documenti collegati") << Modifica([](RecordFattura &r) {
        DatoSupplementare ordine = Collegato(0, 2, "ORD-9", "01/02/2024");
        ordine.NumItem = QStringLiteral("5");
        ordine.CodiceCommessaConvenzione = QStringLiteral("Commessa & C.");
        ordine.CodiceCUP = QStringLiteral("CUP123");
        ordine.CodiceCIG = QStringLiteral("CIG456");
        r.DatiSupplementari.push_back(ordine);
        r.DatiSupplementari.push_back(Collegato(1, 0, "CONTR-1", ""));
        r.DatiSupplementari.push_back(Collegato(2, 0, "CONV-1", ""));
        r.DatiSupplementari.push_back(Collegato(3, 0, "RIC-1", ""));
        r.DatiSupplementari.push_back(Collegato(4, 0, "F-1", "10/01/2024"));
    }) << QString() << QString()
                                         << Righe("<DatiOrdineAcquisto>\n"
                                                  "<RiferimentoNumeroLinea>2</RiferimentoNumeroLinea>\n"
                                                  "<IdDocumento>ORD-9</IdDocumento>\n"
                                                  "<Data>2024-02-01</Data>\n"
                                                  "<NumItem>5</NumItem>\n"
                                                  "<CodiceCommessaConvenzione>Commessa &amp; "
                                                  "C.</CodiceCommessaConvenzione>\n"
                                                  "<CodiceCUP>CUP123</CodiceCUP>\n"
                                                  "<CodiceCIG>CIG456</CodiceCIG>\n"
                                                  "</DatiOrdineAcquisto>\n"
                                                  "<DatiContratto>\n"
                                                  "<IdDocumento>CONTR-1</IdDocumento>\n"
                                                  "</DatiContratto>\n"
                                                  "<DatiConvenzione>\n"
                                                  "<IdDocumento>CONV-1</IdDocumento>\n"
                                                  "</DatiConvenzione>\n"
                                                  "<DatiRicezione>\n"
                                                  "<IdDocumento>RIC-1</IdDocumento>\n"
                                                  "</DatiRicezione>\n"
                                                  "<DatiFattureCollegate>\n"
                                                  "<IdDocumento>F-1</IdDocumento>\n"
                                                  "<Data>2024-01-10</Data>\n"
                                                  "</DatiFattureCollegate>\n");
    // A type outside 0 to 4 has no element to go in: the writer skips the document without failing
    // and without an empty block.
    QTest::newRow("documento di tipo sconosciuto")
        << Modifica([](RecordFattura &r) { r.DatiSupplementari.push_back(Collegato(7, 0, "X-1", "")); }) << QString()
        << QString() << QString();
    // A phase number opens DatiSAL, which comes after the linked documents. The other rows leave
    // the phase unset and expect no such block.
    QTest::newRow("SAL") << Modifica([](RecordFattura &r) {
        r.RiferimentoFase = 3;
        r.DatiSupplementari.push_back(Collegato(1, 0, "CONTR-1", ""));
    }) << QString() << QString()
                         << Righe("<DatiContratto>\n"
                                  "<IdDocumento>CONTR-1</IdDocumento>\n"
                                  "</DatiContratto>\n"
                                  "<DatiSAL>\n"
                                  "<RiferimentoFase>3</RiferimentoFase>\n"
                                  "</DatiSAL>\n");
}

// Runs once per row: builds the base record, lets the row alter it, and compares the complete
// block, so an unexpected extra element fails as surely as a missing one.
void TestDatiGenerali::datiGenerali()
{
    QFETCH(Modifica, modifica);
    QFETCH(QString, dentro);
    QFETCH(QString, causale);
    QFETCH(QString, dopo);

    RecordFattura r = Base();
    modifica(r);
    // The type is taken from the record because one row changes it to TD17; currency, date and
    // number are literals, so a row that altered them would need this text changed too. The two
    // placeholders stand in the writer's text with no line end after them: the causale or the
    // closing tag follows directly on the same line.
    const QString atteso =
        Righe("<DatiGenerali>\n"
              "<DatiGeneraliDocumento>\n") +
        QStringLiteral("<TipoDocumento>") + r.TipoDocumento + QStringLiteral("</TipoDocumento>\r\n") +
        Righe("<Divisa>EUR</Divisa>\n"
              "<Data>2024-03-15</Data>\n") +
        Righe("<Numero>12/A</Numero>\n") + dentro + QStringLiteral("[@ImportoTotaleDocumento@]") + causale +
        Righe("</DatiGeneraliDocumento>\n") + dopo + QStringLiteral("[@DatiDDT@]") + Righe("</DatiGenerali>\n");
    QCOMPARE(ScriviDatiGenerali(r), atteso);
}

namespace {

// Invoice 1 (the complete case) with the two funds' amounts and bases
// (null: a null base), and a second invoice beside it, whose rows must never
// be touched; the record as the gathering leaves it before the funds: fund 1
// on code "22 " (trailing blank), fund 2 on a code SigleIva does not hold.
RecordFattura DueCasse(AziendaFE &az, const QVariant &base1 = Euro("1000").comeVariant(),
                       const QVariant &base2 = Euro("1040").comeVariant())
{
    // Must come first: it creates the invoice whose ID the next line reads.
    az.completa();
    const qint32 id = az.idFattura;
    // Contribution and base are stored on the invoice row, while type, rate and VAT code are set
    // in the record below. The gatherer has to join the two, so changing an amount in the record
    // alone would have no bearing on these tests.
    az.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("Cassa1"), Euro("40").comeVariant(),
                QStringLiteral("ID = ?"), {id});
    az.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("Cassa2"), Euro("20.80").comeVariant(),
                QStringLiteral("ID = ?"), {id});
    // The bases are passed on as variants, not as Currency, so that a caller can store a real
    // database null, which differs from a base of 0.
    az.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("ImponibileCassa1"), base1, QStringLiteral("ID = ?"),
                {id});
    az.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("ImponibileCassa2"), base2, QStringLiteral("ID = ?"),
                {id});
    // Adding a document moves az.idFattura to the new invoice. The next line puts the first one
    // back, so callers that use az.idFattura afterwards still mean the invoice under test.
    az.documento(AziendaFE::Documento{.NumeroDocumento = 13});
    az.idFattura = id;

    RecordFattura r = Base();
    r.IDFatturaEmessa = id;
    r.TipoCassa1 = QStringLiteral("TC22");
    r.AlqCassa1 = Euro("4");
    // The trailing blank must not spoil the lookup: the gathered fund is expected to carry "22"
    // and the rate of that code.
    r.PrimaSiglaIva = QStringLiteral("22 ");
    r.TipoCassa2 = QStringLiteral("TC04");
    // A negative rate goes through the gatherer unchanged, as -2; the sign is dropped only when
    // the block is written.
    r.AlqCassa2 = Euro("-2");
    r.UltimaSiglaIva = QStringLiteral("ZZ");
    return r;
}

// Adds a row to an invoice's VAT detail and returns its ID, to be read back later with
// Elettronica(). Passing "0" as the last argument makes a row not yet filled, which a fund may
// complete; any other amount makes one that is already filled.
qint32 RigaIva(AziendaFE &az, qint32 idFattura, const QString &codice, const QString &assoggettamento,
               const char *imponibile, const char *elettronica)
{
    return az.rigaIva(idFattura, AziendaFE::RigaIva{.CodSiglaIva = codice,
                                                    .Assoggettamento = assoggettamento,
                                                    .Imponibile = Euro(imponibile),
                                                    .ImponibileElettronica = Euro(elettronica)});
}

// Reads the column straight from the database, so it shows what was written there and not what the
// record says. The stored value is a raw integer that Currency converts back. A null would turn
// into 0 on the way, so "0.00" does not tell a null from a zero.
QString Elettronica(AziendaFE &az, qint32 id)
{
    return Currency::daGrezzo(
               az.valore(QStringLiteral("SELECT ImponibileElettronica FROM FattureEmesseDettaglioIva WHERE ID = ?"),
                         {id})
                   .toLongLong())
        .testoXml(2);
}

// Keeps the order of the vector, since the tests check which fund comes first as well as which
// ones are there.
QStringList Tipi(const RecordFattura &r)
{
    QStringList l;
    for (const CassaPrevidenziale &c : r.Casse)
        l << c.CassaTipo;
    return l;
}

} // namespace

// Which funds get a block: each needs its type and a base; fund 1 first;
// none on a self-invoice.
void TestDatiGenerali::casseDovute_data()
{
    // Only fund 1's type varies; fund 2 stays TC04 as DueCasse() sets it. The bases are variants
    // so that the table can hold both a zero and a null.
    QTest::addColumn<QString>("tipo1");
    QTest::addColumn<QVariant>("base1");
    QTest::addColumn<QVariant>("base2");
    QTest::addColumn<bool>("autofattura");
    QTest::addColumn<QStringList>("attese");

    const QVariant mille = Euro("1000").comeVariant();
    const QVariant zero = Currency().comeVariant();
    QTest::newRow("due casse, la prima prima") << "TC22" << mille << mille << false << QStringList{"TC22", "TC04"};
    // The contribution is still 40, but with a base of 0 the fund gets no block: the base decides,
    // not the amount.
    QTest::newRow("base 0 con contributo") << "TC22" << zero << mille << false << QStringList{"TC04"};
    // The null is put on fund 2 and the zero on fund 1, so between them the two rows try the base
    // check on both funds.
    QTest::newRow("base nulla") << "TC22" << mille << QVariant() << false << QStringList{"TC22"};
    QTest::newRow("tipo vuoto") << "" << mille << mille << false << QStringList{"TC04"};
    QTest::newRow("autofattura") << "TC22" << mille << mille << true << QStringList();
}

void TestDatiGenerali::casseDovute()
{
    QFETCH(QString, tipo1);
    QFETCH(QVariant, base1);
    QFETCH(QVariant, base2);
    QFETCH(bool, autofattura);
    QFETCH(QStringList, attese);

    AziendaFE az;
    RecordFattura r = DueCasse(az, base1, base2);
    // Carries fund 2's code and starts at 0, so it shows whether the gatherer went on to the VAT
    // detail. It is given a code SigleIva does not hold, which must not stop it from being
    // completed.
    const qint32 riga =
        RigaIva(az, r.IDFatturaEmessa, QStringLiteral("ZZ"), QStringLiteral("Contributo"), "20.80", "0");
    // Set after DueCasse(), which has already put TC22 and no self-invoice in the record; the
    // row's values have to win before the gatherer runs.
    r.TipoCassa1 = tipo1;
    r.Autofattura = autofattura;
    RaccogliCassePrevidenziali(az.db(), r);
    QCOMPARE(Tipi(r), attese);
    // Fund 2's VAT row is completed only when fund 2 gets its block.
    QCOMPARE(Elettronica(az, riga),
             attese.contains(QStringLiteral("TC04")) ? QStringLiteral("20.80") : QStringLiteral("0.00"));
}

// Checks the gatherer's two results together: the funds in the record, and which rows of the VAT
// detail it completes. Each row added below differs in one respect from a row that must be
// completed, so a failed comparison points to the condition that broke.
void TestDatiGenerali::casseSigleIvaEImponibileElettronica()
{
    AziendaFE az;
    RecordFattura r = DueCasse(az);
    const qint32 id = r.IDFatturaEmessa;
    // DueCasse() adds the second invoice right after the first, so its ID is taken to be the next
    // one. Creating another document between the two would break this.
    const qint32 altra = id + 1;
    // The complete case's own row of code 22 is the lines' "Totale importi"
    // row: it stays. A row the lines filled stays; the others take their base
    // rounded to 2 decimals (a null description too).
    const qint32 riempita = RigaIva(az, id, QStringLiteral("22"), QStringLiteral("Altro"), "50", "49.99");
    // The plain case: fund 1's code, nothing filled yet. 40.005 is expected to become 40.01.
    const qint32 contributo = RigaIva(az, id, QStringLiteral("22"), QStringLiteral("Contributo"), "40.005", "0");
    // 12.3449 must give 12.34. Rounding in two steps, first to 12.345 and then to two decimals,
    // would give 12.35.
    const qint32 nulla = RigaIva(az, id, QStringLiteral("22"), QStringLiteral("x"), "12.3449", "0");
    // The helper takes the description as a string, so the null is stored afterwards. In SQL a
    // comparison with null is neither true nor false, so a filter that merely excludes a
    // description would lose this row.
    az.aggiorna(QStringLiteral("FattureEmesseDettaglioIva"), QStringLiteral("Assoggettamento"), QVariant(),
                QStringLiteral("ID = ?"), {nulla});
    // Code 10 belongs to neither fund, so the row stays at 0.
    const qint32 altraSigla = RigaIva(az, id, QStringLiteral("10"), QStringLiteral("Contributo"), "30", "0");
    // Same code and description as a row that is completed, but on the second invoice: it guards
    // the filter on the invoice ID.
    const qint32 altraFattura = RigaIva(az, altra, QStringLiteral("22"), QStringLiteral("Contributo"), "7", "0");
    // A negative amount rounds away from zero, -20.805 to -20.81.
    const qint32 sconosciuta = RigaIva(az, id, QStringLiteral("ZZ"), QStringLiteral("Contributo"), "-20.805", "0");

    RaccogliCassePrevidenziali(az.db(), r);

    // The vector's size is a size_t, and QCOMPARE wants both sides of the same type, hence the
    // cast on the constant.
    QCOMPARE(r.Casse.size(), size_t(2));
    const CassaPrevidenziale &c1 = r.Casse[0];
    QCOMPARE(c1.CassaTipo, QStringLiteral("TC22"));
    QCOMPARE(c1.CassaAliquota, Euro("4"));
    QCOMPARE(c1.CassaImporto, Euro("40"));
    QCOMPARE(c1.CassaImponibile, Euro("1000"));
    QCOMPARE(c1.CassaAliquotaIva, Euro("22"));
    QCOMPARE(c1.CassaNatura, QString());
    // The code is stored without the blank it had in PrimaSiglaIva.
    QCOMPARE(c1.CassaSiglaIva, QStringLiteral("22"));
    // A code that SigleIva does not hold: rate 0, no nature, no error.
    const CassaPrevidenziale &c2 = r.Casse[1];
    QCOMPARE(c2.CassaTipo, QStringLiteral("TC04"));
    QCOMPARE(c2.CassaAliquota, Euro("-2"));
    QCOMPARE(c2.CassaImporto, Euro("20.80"));
    QCOMPARE(c2.CassaImponibile, Euro("1040"));
    QCOMPARE(c2.CassaAliquotaIva, Currency());
    QCOMPARE(c2.CassaNatura, QString());
    QCOMPARE(c2.CassaSiglaIva, QStringLiteral("ZZ"));

    // This is the row completa() made. It has fund 1's code and a zero, so nothing but its
    // description keeps it from being completed.
    QCOMPARE(Elettronica(az, az.idRigaIva), QStringLiteral("0.00"));
    QCOMPARE(Elettronica(az, riempita), QStringLiteral("49.99"));
    QCOMPARE(Elettronica(az, contributo), QStringLiteral("40.01"));
    QCOMPARE(Elettronica(az, nulla), QStringLiteral("12.34"));
    QCOMPARE(Elettronica(az, altraSigla), QStringLiteral("0.00"));
    QCOMPARE(Elettronica(az, altraFattura), QStringLiteral("0.00"));
    QCOMPARE(Elettronica(az, sconosciuta), QStringLiteral("-20.81"));

    // A fund whose code has a nature.
    az.sigla(AziendaFE::Sigla{
        .Codice = QStringLiteral("N22"), .Aliquota = Currency(), .NuovaNatura = QStringLiteral("N2.2")});
    // The copy already holds two funds from the first run. The first one is expected to show the
    // new code's rate and nature, so a second run must replace the list; if it appended, the old
    // TC22 at 22% would still be in front.
    RecordFattura esente = r;
    esente.PrimaSiglaIva = QStringLiteral("N22");
    RaccogliCassePrevidenziali(az.db(), esente);
    QCOMPARE(esente.Casse.at(0).CassaAliquotaIva, Currency());
    QCOMPARE(esente.Casse.at(0).CassaNatura, QStringLiteral("N2.2"));
}

// Rows go in out of order and mixed with ones that must be ignored: an empty number, a null
// number, an unknown type and another invoice's document. Three of the seven should reach the
// record.
void TestDatiGenerali::documentiCollegati()
{
    AziendaFE az;
    az.completa();
    const qint32 id = az.idFattura;
    using S = AziendaFE::Supplementare;
    // Inserted first but expected last, which shows that the result is ordered by type and not by
    // insertion.
    az.supplementare(id, S{.Tipo = 4, .NumeroDocumento = QStringLiteral("F-1"), .Data = QDate(2024, 1, 10)});
    az.supplementare(id, S{.Tipo = 0,
                           .RiferimentoNumeroLinea = 2,
                           .NumeroDocumento = QStringLiteral("ORD-9"),
                           .Data = QDate(),
                           .NumItem = QStringLiteral("5"),
                           .CodiceCUP = QStringLiteral("CUP1")});
    az.supplementare(id, S{.Tipo = 0, .NumeroDocumento = QString()});
    // The struct starts with no number set, and the update then forces a real null into the
    // column. Together with the row before it, this covers both the empty and the null number;
    // neither may produce a document.
    const qint32 nullo = az.supplementare(id, S{.Tipo = 0});
    az.aggiorna(QStringLiteral("DatiSupplementari"), QStringLiteral("NumeroDocumento"), QVariant(),
                QStringLiteral("ID = ?"), {nullo});
    // The gatherer leaves out an unknown type, just as the writer does when it meets one in the
    // record.
    az.supplementare(id, S{.Tipo = 7, .NumeroDocumento = QStringLiteral("X-1")});
    az.supplementare(id, S{.Tipo = 0, .NumeroDocumento = QStringLiteral("ORD-10"), .Data = QDate()});
    az.documento(AziendaFE::Documento{.NumeroDocumento = 13});
    // After documento(), az.idFattura is the second invoice, which is why the first ID was saved
    // in id at the start.
    az.supplementare(az.idFattura, S{.Tipo = 0, .NumeroDocumento = QStringLiteral("ALTRA")});

    RecordFattura r = Base();
    r.IDFatturaEmessa = id;
    RaccogliDatiSupplementari(az.db(), r);

    QStringList letti;
    for (const DatoSupplementare &d : r.DatiSupplementari)
        letti << QStringLiteral("%1 %2 %3 %4")
                     .arg(d.Tipo)
                     .arg(d.NumeroDocumento)
                     .arg(d.RiferimentoNumeroLinea)
                     .arg(d.Data);
    // Each entry is type, number, line and date, so the trailing blank in the first two stands for
    // an empty date. ORD-10 comes before ORD-9 although it was added later. The inner parentheses
    // are needed because the preprocessor would split the macro's arguments at the commas inside
    // the braces.
    QCOMPARE(letti, (QStringList{"0 ORD-10 0 ", "0 ORD-9 2 ", "4 F-1 0 10/01/2024"}));
    QCOMPARE(r.DatiSupplementari.at(1).NumItem, QStringLiteral("5"));
    QCOMPARE(r.DatiSupplementari.at(1).CodiceCUP, QStringLiteral("CUP1"));

    // Written in that order: the orders come before the linked invoice.
    const QString x = ScriviDatiSupplementari(r);
    QVERIFY(x.startsWith(QStringLiteral("<DatiOrdineAcquisto>\r\n<IdDocumento>ORD-10</IdDocumento>\r\n")));
    QVERIFY(x.endsWith(QStringLiteral("<DatiFattureCollegate>\r\n<IdDocumento>F-1</IdDocumento>\r\n"
                                      "<Data>2024-01-10</Data>\r\n</DatiFattureCollegate>\r\n")));
}

// The whole gathering: the fund's VAT code comes from the invoice's VAT
// detail, its row (left at 1.00 by an earlier generation) is reset and then
// completed; a display leaves the database as it was but gathers the same
// block.
void TestDatiGenerali::casseNellaRaccolta_data()
{
    // The flag says whether the gathering may write to the database. The row starts at 1.00 and
    // its base is 6.005: with the flag it ends at 6.01, without it the 1.00 stays.
    QTest::addColumn<bool>("conferma");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("generazione") << true << "6.01";
    QTest::newRow("visualizzazione") << false << "1.00";
}

void TestDatiGenerali::casseNellaRaccolta()
{
    QFETCH(bool, conferma);
    QFETCH(QString, attesa);

    AziendaFE az;
    // The returned ID is the one the whole gathering takes as its argument, while the invoice's
    // own rows are reached through az.idFattura. Keep the two apart when adding steps.
    const qint32 id = az.completa();
    // Here the fund's type and rate come from the company's settings; no record is prepared by
    // hand as in DueCasse(). Only fund 1 is set up, with 6 as 4% of 150.
    az.datiStudio(AziendaFE::Studio{.TipoCassa1 = QStringLiteral("TC22"), .AlqCassa1 = Euro("4")});
    az.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("Cassa1"), Euro("6").comeVariant(),
                QStringLiteral("ID = ?"), {az.idFattura});
    az.aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("ImponibileCassa1"), Euro("150").comeVariant(),
                QStringLiteral("ID = ?"), {az.idFattura});
    // The code must exist with its nature, since the expected block takes both the 0.00 rate and
    // the N4 from it.
    az.sigla(
        AziendaFE::Sigla{.Codice = QStringLiteral("N4"), .Aliquota = Currency(), .NuovaNatura = QStringLiteral("N4")});
    // This row is what ties the fund to code N4 rather than to the 22 of the row completa() made.
    // Its 1.00 must be cleared before the fund is handled, because a row that is already filled is
    // left alone.
    const qint32 riga = az.rigaIva(az.idFattura, AziendaFE::RigaIva{.CodSiglaIva = QStringLiteral("N4"),
                                                                    .Assoggettamento = QStringLiteral("Contributo 4%"),
                                                                    .Imponibile = Euro("6.005"),
                                                                    .AliquotaIva = Currency(),
                                                                    .Iva = Currency(),
                                                                    .ImponibileElettronica = Euro("1")});

    const RecordFattura r = RaccogliDatiFatturaEScriviImponibili(az.db(), id, conferma);

    // The same text is expected with and without the flag. The contribution is 6.00, from the
    // invoice's Cassa1, and not 6.01, which the VAT row's 6.005 would give.
    QCOMPARE(ScriviCassePrevidenziali(r), Righe("<DatiCassaPrevidenziale>\n"
                                                "<TipoCassa>TC22</TipoCassa>\n"
                                                "<AlCassa>4.00</AlCassa>\n"
                                                "<ImportoContributoCassa>6.00</ImportoContributoCassa>\n"
                                                "<ImponibileCassa>150.00</ImponibileCassa>\n"
                                                "<AliquotaIVA>0.00</AliquotaIVA>\n"
                                                "<Natura>N4</Natura>\n"
                                                "</DatiCassaPrevidenziale>\n"));
    QCOMPARE(r.Casse.at(0).CassaSiglaIva, QStringLiteral("N4"));
    QCOMPARE(Elettronica(az, riga), attesa);
}

// The whole gathering: a fund that the company marks as entering the
// withholding's base (AssoggettamentoRA1, AssoggettamentoRA2) says so in its
// block, and only when the document carries DatiRitenuta.
void TestDatiGenerali::ritenutaCasse_data()
{
    // Expected entries are the fund's type, followed by " SI" when its block must carry the
    // withholding mark.
    QTest::addColumn<bool>("ritenuta");
    QTest::addColumn<bool>("soggetta1");
    QTest::addColumn<bool>("soggetta2");
    QTest::addColumn<QStringList>("attese");

    QTest::newRow("ritenuta, soggetta la prima") << true << true << false << QStringList{"TC22 SI", "TC04"};
    QTest::newRow("ritenuta, soggette entrambe") << true << true << true << QStringList{"TC22 SI", "TC04 SI"};
    QTest::newRow("ritenuta, nessuna soggetta") << true << false << false << QStringList{"TC22", "TC04"};
    // Both funds are marked by the company, but the document has no withholding, so neither mark
    // may come through.
    QTest::newRow("senza ritenuta") << false << true << true << QStringList{"TC22", "TC04"};
}

void TestDatiGenerali::ritenutaCasse()
{
    QFETCH(bool, ritenuta);
    QFETCH(bool, soggetta1);
    QFETCH(bool, soggetta2);
    QFETCH(QStringList, attese);

    AziendaFE az;
    const qint32 id = az.completa();
    // The two AssoggettamentoRA settings are passed by column name in altri, the struct's list for
    // columns set by name.
    az.datiStudio(AziendaFE::Studio{.AlqRA = Euro("20"),
                                    .TipoCassa1 = QStringLiteral("TC22"),
                                    .TipoCassa2 = QStringLiteral("TC04"),
                                    .AlqCassa1 = Euro("4"),
                                    .AlqCassa2 = Euro("2"),
                                    .altri = {{QStringLiteral("AssoggettamentoRA1"), soggetta1},
                                              {QStringLiteral("AssoggettamentoRA2"), soggetta2}}});
    // Updates one column of the invoice under test. It reads az.idFattura at each call, so it must
    // be used after completa() and before any other document is added.
    const auto documento = [&](const char *campo, const QVariant &valore) {
        az.aggiorna(QStringLiteral("FattureEmesse"), QLatin1String(campo), valore, QStringLiteral("ID = ?"),
                    {az.idFattura});
    };
    // The amounts agree with one another: 4% of 150 is 6, 2% of 150 + 6 is 3.12, and the
    // withholding of 31.20 is 20% of 156. Without a withholding the column is set to null, not to
    // 0.
    documento("Cassa1", Euro("6").comeVariant());
    documento("ImponibileCassa1", Euro("150").comeVariant());
    documento("Cassa2", Euro("3.12").comeVariant());
    documento("ImponibileCassa2", Euro("156").comeVariant());
    documento("RitenutaAcconto", ritenuta ? Euro("31.20").comeVariant() : QVariant());
    // One VAT row for each fund, both on code 22, since the whole gathering looks for the funds'
    // codes in the VAT detail.
    RigaIva(az, az.idFattura, QStringLiteral("22"), QStringLiteral("Cassa 1 al 22,00%"), "6", "0");
    RigaIva(az, az.idFattura, QStringLiteral("22"), QStringLiteral("Cassa 2 al 22,00%"), "3.12", "0");

    // Gathers without writing to the database; this test looks only at the record and the text
    // made from it.
    const RecordFattura r = RaccogliDatiFatturaEScriviImponibili(az.db(), id, false);

    QStringList casse;
    for (const CassaPrevidenziale &c : r.Casse)
        casse << c.CassaTipo + (c.lRitenuta ? QStringLiteral(" SI") : QString());
    QCOMPARE(casse, attese);
    // Ties the text to the record: the writer must print the mark once for each expected entry
    // ending in " SI", so two, one or none. The casts bring both counts to the same type for
    // QCOMPARE.
    QCOMPARE(int(ScriviCassePrevidenziali(r).count(QStringLiteral("<Ritenuta>SI</Ritenuta>"))),
             int(attese.filter(QStringLiteral(" SI")).size()));
}

PROVA_GUILESS_MAIN(TestDatiGenerali)
} // namespace tst_datigenerali

#include "tst_datigenerali.moc"
