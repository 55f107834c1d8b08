/*
 * Tests how the rows of an issued document become the line blocks of the electronic invoice. A
 * case writes rows through a fixture that owns a database, gathers them into a RecordFattura, then
 * checks the XML, the e-invoice amounts written back to the VAT detail rows, or the messages for
 * wrong VAT codes. Gathering comes first, because the XML and the checks work on the record, while
 * the amounts are read again from the database. The XML is compared as exact text, so element
 * order, decimals, escapes and line ends all count. The cases for the VAT code messages build
 * their record by hand and need no database.
 */
#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Transazione.h"
#include "common/tqVersioni.h"
#include "sdi/ControlliFE.h"
#include "sdi/LineeFE.h"
#include "sdi/RaccoltaDatiFE.h"
#include "support/AziendaFE.h"
#include "support/RaccoltaProve.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <tuple>

namespace tst_lineefe {

using namespace mFatturaElettronica;
namespace tg = tqGestioneTabelle;

namespace {

// Takes text with a decimal point, for amounts that daUnita cannot express from a whole number,
// such as 0.3333 or 10.005. The result is unwrapped without a check, so the literal has to be a
// valid number.
Currency Imp(const char *testo)
{
    return Currency::daTestoPunto(QLatin1String(testo)).value();
}

// Lines of a fragment, each ending in CR LF.
QString Xml(const QStringList &righe)
{
    // The last line gets its CR LF too, so fragments can be joined or compared with whole output
    // without adding a separator.
    QString x;
    for (const QString &r : righe)
        x += r + QStringLiteral("\r\n");
    return x;
}

// The company of the e-invoice tests with one issued document, whose lines,
// VAT codes, management data and VAT detail rows a case writes; the copy of
// the code tables gets a few exemption references that the shipped table
// does not have.
class Documento
{
public:
    // The extra exemption references go into the code tables before the document is created, so a
    // case can use them as soon as it has a Documento.
    Documento()
    {
        auto tabelle = fe.tabelle();
        // Each description serves one case: the first has 67 characters and no apostrophe, so it
        // passes 60 by its length alone; the second has 61 and two apostrophes, so it grows again
        // when escaped; the third is short, but its code contains an apostrophe.
        for (const auto &[cod, natura, descrizione] :
             {std::tuple{"N-2-299", "N2.2", "Operazione non soggetta per la norma di prova, descritta per esteso"},
              std::tuple{"N-3-599", "N3.5", "Dichiarazione d'intento dell'esportatore abituale, art. 8 c.1"},
              std::tuple{"N'4", "N4", "Esente"}})
            tabelle->Esegui(QStringLiteral("INSERT INTO ASWSigleIva (AswCod, AswNatura, AswDescrizione, EsenteBollo) "
                                           "VALUES (?, ?, ?, 0)"),
                            {QString::fromUtf8(cod), QString::fromUtf8(natura), QString::fromUtf8(descrizione)});
        db = fe.db();
        idFattura = fe.documento({});
    }

    // Declared before db, so it is destroyed after it: the connection handle held here is released
    // while the fixture still exists.
    AziendaFE fe;
    std::shared_ptr<tg::Connessione> db;
    // The document that riga, dato and, unless told otherwise, iva write to; raccogli gathers this
    // one.
    qint32 idFattura = 0;

    // Writes a VAT code with its rate and nature. The last argument links it to a row of
    // ASWSigleIva through AswCod; left empty, the code has no exemption reference and its lines
    // get no AswCodIVA block.
    void sigla(const QString &codice, Currency aliquota, const QString &natura, const QString &asw = QString())
    {
        fe.sigla({.Codice = codice, .Aliquota = aliquota, .NuovaNatura = natura, .AswTipoEsenzione = asw});
    }
    // A charge row of the document: text, amount, quantity, unit price,
    // rate, VAT code (numeric codes stored right-aligned), position.
    qint32 riga(const QString &testo, Currency importo, Currency quantita, Currency unitario, Currency aliquota,
                const QString &codice, int ordine = 0)
    {
        // Nothing here checks that amount, quantity and unit price agree, so a case can store a
        // row where they differ, such as an amount of 1 with 3 at 0.3333. Columns not named keep
        // the fixture's defaults.
        return fe.riga(idFattura, {.RigaInFattura = testo,
                                   .Importo = importo,
                                   .Quantita = quantita,
                                   .ImportoUnitario = unitario,
                                   .AliquotaIva = aliquota,
                                   .CodSiglaIva = codice,
                                   .OrdineRighe = ordine});
    }
    // A line of one at that price.
    qint32 riga(const QString &testo, Currency importo, Currency aliquota, const QString &codice, int ordine = 0)
    {
        // The amount is passed twice, as total and as unit price of a quantity of 1, so the two
        // agree by construction.
        return riga(testo, importo, Currency::daUnita(1), importo, aliquota, codice, ordine);
    }
    // Number and date may be left out; the zero and the null date stand for no value, and the XML
    // then has neither RiferimentoNumero nor RiferimentoData.
    void dato(qint32 idRiga, const QString &tipo, const QString &testo, Currency numero = {}, const QDate &data = {})
    {
        fe.altroDato(idRiga, idFattura, tipo, testo, numero, data);
    }
    // A fattura of 0 means this object's own document. The elettronica argument is the value the
    // row has before gathering, so a case can tell a row that was left alone from one that was
    // written.
    qint32 iva(const QString &codice, const QString &assoggettamento, Currency imponibile,
               Currency elettronica = Currency(), qint32 fattura = 0)
    {
        return fe.rigaIva(fattura ? fattura : idFattura, {.CodSiglaIva = codice,
                                                          .Assoggettamento = assoggettamento,
                                                          .Imponibile = imponibile,
                                                          .ImponibileElettronica = elettronica});
    }
    // Reads the stored amount back from the database, not from the gathered record, so it shows
    // what the gathering really wrote.
    QString elettronica(qint32 idIva) const
    {
        // The column holds the raw integer of a Currency. testoXml(2) gives at least two decimals
        // but keeps further ones, so 30.005 stays visible as such and is not hidden by rounding.
        return Currency::daGrezzo(
                   db->Valore(
                         QStringLiteral("SELECT ImponibileElettronica FROM FattureEmesseDettaglioIva WHERE ID = ?"),
                         {idIva})
                       .toLongLong())
            .testoXml(2);
    }

    // The lines gathered as the gathering does, inside its transaction.
    RecordFattura raccogli()
    {
        // The record starts with nothing but the document's id; the customer, withholding and
        // exemption fields stay empty unless the test sets them afterwards.
        RecordFattura r;
        r.IDFatturaEmessa = idFattura;
        // Gathering also updates the VAT detail rows, so the commit is needed for elettronica() to
        // find the new amounts once the transaction object has gone.
        tg::Transazione t(db);
        RaccogliLinee(db, r);
        t.commit();
        return r;
    }
};

using Preparazione = std::function<void(Documento &)>;

} // namespace

// Qt Test pairs each slot with the _data slot of the same name, when there is one: that one fills
// a table, and the test then runs once per row. The class is declared in a .cpp file with
// Q_OBJECT, which is why the generated .moc is included at the end.
class TestLineeFE : public QObject
{
    Q_OBJECT

private slots:
    void linee_data();
    void linee();
    void imponibileElettronica();
    void imponibileElettronicaPerConto();
    void righeDescrittive_data();
    void righeDescrittive();
    void ritenuta_data();
    void ritenuta();
    void rigaAusiliaria_data();
    void rigaAusiliaria();
    void softwareHouse();
    void dallaRaccolta_data();
    void dallaRaccolta();
    void anomalie_data();
    void anomalie();
};

// Each row gives a function that writes the document, the exact XML expected from CreaLinee and
// the expected lQuantitaNegativa flag. The document is described by a function because no
// Documento exists yet while the table is being filled; each run builds its own, so rows do not
// pass from one case to the next.
void TestLineeFE::linee_data()
{
    QTest::addColumn<Preparazione>("prepara");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<bool>("negativa");

    // Builds the lines of one expected block. The extra lines go between AliquotaIVA and the
    // closing tag, which is where Natura and AltriDatiGestionali belong, and must already be in
    // schema order.
    const auto linea = [](int n, const QString &descrizione, const char *q, const char *pu, const char *pt,
                          const char *al, const QStringList &altro = {}) {
        QStringList r{QStringLiteral("<DettaglioLinee>"),
                      QStringLiteral("<NumeroLinea>%1</NumeroLinea>").arg(n),
                      QStringLiteral("<Descrizione>") + descrizione + QStringLiteral("</Descrizione>"),
                      QStringLiteral("<Quantita>%1</Quantita>").arg(QLatin1String(q)),
                      QStringLiteral("<PrezzoUnitario>%1</PrezzoUnitario>").arg(QLatin1String(pu)),
                      QStringLiteral("<PrezzoTotale>%1</PrezzoTotale>").arg(QLatin1String(pt)),
                      QStringLiteral("<AliquotaIVA>%1</AliquotaIVA>").arg(QLatin1String(al))};
        r << altro << QStringLiteral("</DettaglioLinee>");
        return r;
    };
    const Currency v22 = Currency::daUnita(22);

    // The rows are written as Terza, Prima, Seconda with positions 2, 1, 1. Position sorts first
    // and the id breaks the tie, so Prima comes before Seconda, and NumeroLinea counts the sorted
    // lines and not the order of entry.
    QTest::newRow("ordine OrdineRighe, ID")
        << Preparazione([v22](Documento &d) {
               d.riga(QStringLiteral("Terza"), Currency::daUnita(30), v22, QStringLiteral("22"), 2);
               d.riga(QStringLiteral("Prima"), Currency::daUnita(10), v22, QStringLiteral("22"), 1);
               d.riga(QStringLiteral("Seconda"), Currency::daUnita(20), v22, QStringLiteral("22"), 1);
           })
        << Xml(linea(1, QStringLiteral("Prima"), "1.00", "10.00", "10.00", "22.00") +
               linea(2, QStringLiteral("Seconda"), "1.00", "20.00", "20.00", "22.00") +
               linea(3, QStringLiteral("Terza"), "1.00", "30.00", "30.00", "22.00"))
        << false;

    // An amount of zero makes the row descriptive: its quantity of 3 and price of 5 are written as
    // 0.00 and the text is trimmed. With no priced line to follow, the rate and nature come from
    // the code E4, so the row's own rate of 10 is ignored. The code has an exemption reference,
    // yet a descriptive line gets no AswCodIVA block.
    QTest::newRow("riga descrittiva") << Preparazione([](Documento &d) {
        d.sigla(QStringLiteral("E4"), Currency(), QStringLiteral("N4"), QStringLiteral("N'4"));
        d.riga(QStringLiteral("  Periodo di marzo  "), Currency(), Currency::daUnita(3), Currency::daUnita(5),
               Currency::daUnita(10), QStringLiteral("E4"));
    })
                                      << Xml(linea(1, QStringLiteral("Periodo di marzo"), "0.00", "0.00", "0.00",
                                                   "0.00", {QStringLiteral("<Natura>N4</Natura>")}))
                                      << false;

    // A row with an amount but no quantity or price would multiply to 0, so it is written as 1 at
    // the amount, here 1.00 x 50.00.
    QTest::newRow("quantita 0: 1 all'importo") << Preparazione([v22](Documento &d) {
        d.riga(QStringLiteral("Canone"), Currency::daUnita(50), Currency(), Currency(), v22, QStringLiteral("22"));
    }) << Xml(linea(1, QStringLiteral("Canone"), "1.00", "50.00", "50.00", "22.00"))
                                               << false;

    // The total is worked out from quantity and price, 3 x 0.3333 = 0.9999, and not taken from the
    // stored amount of 1, so that the three figures of the block agree with each other.
    QTest::newRow("3 x 0.3333") << Preparazione([v22](Documento &d) {
        d.riga(QStringLiteral("Copie"), Currency::daUnita(1), Currency::daUnita(3), Imp("0.3333"), v22,
               QStringLiteral("22"));
    }) << Xml(linea(1, QStringLiteral("Copie"), "3.00", "0.3333", "0.9999", "22.00"))
                                << false;

    // The minus sign stays on the quantity: -1.00 x 5.00 = -5.00. This is the one case of the
    // table that expects lQuantitaNegativa to be set.
    QTest::newRow("quantita negativa") << Preparazione([v22](Documento &d) {
        d.riga(QStringLiteral("Storno"), Currency::daUnita(-5), Currency::daUnita(-1), Currency::daUnita(5), v22,
               QStringLiteral("22"));
    }) << Xml(linea(1, QStringLiteral("Storno"), "-1.00", "5.00", "-5.00", "22.00"))
                                       << true;

    // The schema wants at least one character in Descrizione, so a text that is empty once trimmed
    // becomes a single dot.
    QTest::newRow("testo vuoto") << Preparazione([v22](Documento &d) {
        d.riga(QStringLiteral("   "), Currency::daUnita(7), v22, QStringLiteral("22"));
    }) << Xml(linea(1, QStringLiteral("."), "1.00", "7.00", "7.00", "22.00"))
                                 << false;

    // The text changes from a to b exactly at the cut, so one character more or less would show in
    // the comparison.
    QTest::newRow("1000 caratteri: 900") << Preparazione([v22](Documento &d) {
        d.riga(QString(900, QLatin1Char('a')) + QString(100, QLatin1Char('b')), Currency::daUnita(7), v22,
               QStringLiteral("22"));
    }) << Xml(linea(1, QString(900, QLatin1Char('a')), "1.00", "7.00", "7.00", "22.00"))
                                         << false;

    // 850 letters and 50 "&" in the first 900: escaped they are 1,100
    // characters; the schema's 1,000 cut leaves no half entity.
    QTest::newRow("descrizione tagliata anche dopo l'escape")
        << Preparazione([v22](Documento &d) {
               // Two cuts apply in turn: the first 900 characters leave 850 letters and 50
               // ampersands, then the escaped text is shortened. The expected result has 29 whole
               // entities, 850 + 29 x 5 = 995 characters; a thirtieth would bring it to exactly
               // 1,000 and is not expected.
               d.riga(QString(850, QLatin1Char('a')) + QString(150, QLatin1Char('&')), Currency::daUnita(7), v22,
                      QStringLiteral("22"));
           })
        << Xml(linea(1, QString(850, QLatin1Char('a')) + QStringLiteral("&amp;").repeated(29), "1.00", "7.00", "7.00",
                     "22.00"))
        << false;

    // The code is given with leading spaces and must still be found. The reference text is the
    // description followed by the code between # signs, and its block stands before the management
    // data stored for the row.
    QTest::newRow("N2.2 con AswCodIVA, prima dei dati registrati")
        << Preparazione([](Documento &d) {
               d.sigla(QStringLiteral("N22"), Currency(), QStringLiteral("N2.2"), QStringLiteral("N-2-201"));
               const qint32 id =
                   d.riga(QStringLiteral("Rimborso"), Currency::daUnita(12), Currency(), QStringLiteral("  N22"));
               d.dato(id, QStringLiteral("PRATICA"), QStringLiteral("Pratica 7"));
           })
        << Xml(linea(1, QStringLiteral("Rimborso"), "1.00", "12.00", "12.00", "0.00",
                     {QStringLiteral("<Natura>N2.2</Natura>"), QStringLiteral("<AltriDatiGestionali>"),
                      QStringLiteral("<TipoDato>AswCodIVA</TipoDato>"),
                      QStringLiteral("<RiferimentoTesto>Non soggetto art. 2 DPR 633/72 #N-2-201#</RiferimentoTesto>"),
                      QStringLiteral("</AltriDatiGestionali>"), QStringLiteral("<AltriDatiGestionali>"),
                      QStringLiteral("<TipoDato>PRATICA</TipoDato>"),
                      QStringLiteral("<RiferimentoTesto>Pratica 7</RiferimentoTesto>"),
                      QStringLiteral("</AltriDatiGestionali>")}))
        << false;

    // The description alone has 67 characters and the sixtieth is the last letter of "per", so the
    // cut drops the final word and also the code between # signs that would follow it.
    QTest::newRow("AswCodIVA tagliato a 60")
        << Preparazione([](Documento &d) {
               d.sigla(QStringLiteral("N229"), Currency(), QStringLiteral("N2.2"), QStringLiteral("N-2-299"));
               d.riga(QStringLiteral("Rimborso"), Currency::daUnita(12), Currency(), QStringLiteral("N229"));
           })
        << Xml(linea(1, QStringLiteral("Rimborso"), "1.00", "12.00", "12.00", "0.00",
                     {QStringLiteral("<Natura>N2.2</Natura>"), QStringLiteral("<AltriDatiGestionali>"),
                      QStringLiteral("<TipoDato>AswCodIVA</TipoDato>"),
                      QStringLiteral("<RiferimentoTesto>Operazione non soggetta per la norma di prova, descritta "
                                     "per</RiferimentoTesto>"),
                      QStringLiteral("</AltriDatiGestionali>")}))
        << false;

    // The apostrophe of the reference escapes to six characters: cut at 60
    // before and again after, no half entity.
    QTest::newRow("AswCodIVA tagliato anche dopo l'escape")
        << Preparazione([](Documento &d) {
               // The first 60 characters contain both apostrophes, and escaping adds five
               // characters for each, which makes 70. The second cut leaves the text up to
               // "abituale,", 50 characters plain and 60 escaped.
               d.sigla(QStringLiteral("N35"), Currency(), QStringLiteral("N3.5"), QStringLiteral("N-3-599"));
               d.riga(QStringLiteral("Fornitura"), Currency::daUnita(12), Currency(), QStringLiteral("N35"));
           })
        << Xml(linea(1, QStringLiteral("Fornitura"), "1.00", "12.00", "12.00", "0.00",
                     {QStringLiteral("<Natura>N3.5</Natura>"), QStringLiteral("<AltriDatiGestionali>"),
                      QStringLiteral("<TipoDato>AswCodIVA</TipoDato>"),
                      QStringLiteral("<RiferimentoTesto>Dichiarazione d&apos;intento dell&apos;esportatore "
                                     "abituale,</RiferimentoTesto>"),
                      QStringLiteral("</AltriDatiGestionali>")}))
        << false;

    // The exemption reference counts only together with a nature: this code has N-2-201 but no
    // nature, so the line ends after its rate.
    QTest::newRow("AswCodIVA senza natura: nessuno dei due") << Preparazione([v22](Documento &d) {
        d.sigla(QStringLiteral("22"), v22, QString(), QStringLiteral("N-2-201"));
        d.riga(QStringLiteral("Consulenza"), Currency::daUnita(100), v22, QStringLiteral("22"));
    }) << Xml(linea(1, QStringLiteral("Consulenza"), "1.00", "100.00", "100.00", "22.00"))
                                                             << false;

    // Codes with an apostrophe reach both tables as values.
    QTest::newRow("codici con apostrofo")
        << Preparazione([](Documento &d) {
               // Two lookups meet an apostrophe here, E'4 among the VAT codes and N'4 among the
               // exemption references. In the XML it has to appear as an entity.
               d.sigla(QStringLiteral("E'4"), Currency(), QStringLiteral("N4"), QStringLiteral("N'4"));
               d.riga(QStringLiteral("Visita"), Currency::daUnita(80), Currency(), QStringLiteral("E'4"));
           })
        << Xml(linea(1, QStringLiteral("Visita"), "1.00", "80.00", "80.00", "0.00",
                     {QStringLiteral("<Natura>N4</Natura>"), QStringLiteral("<AltriDatiGestionali>"),
                      QStringLiteral("<TipoDato>AswCodIVA</TipoDato>"),
                      QStringLiteral("<RiferimentoTesto>Esente #N&apos;4#</RiferimentoTesto>"),
                      QStringLiteral("</AltriDatiGestionali>")}))
        << false;

    // TipoDato has at most 10 characters in the schema, so RIFERIMENTO1 loses its last two. The
    // two blocks keep the order in which they were stored, and an element without a value is left
    // out: the first has just a text, the second just a number and a date.
    QTest::newRow("dati gestionali: TipoDato di 12, numero, data")
        << Preparazione([v22](Documento &d) {
               const qint32 id =
                   d.riga(QStringLiteral("Consulenza"), Currency::daUnita(100), v22, QStringLiteral("22"));
               d.dato(id, QStringLiteral("RIFERIMENTO1"), QStringLiteral("Contratto"));
               d.dato(id, QStringLiteral("ORDINE"), QString(), Imp("7.5"), QDate(2024, 2, 1));
           })
        << Xml(linea(1, QStringLiteral("Consulenza"), "1.00", "100.00", "100.00", "22.00",
                     {QStringLiteral("<AltriDatiGestionali>"), QStringLiteral("<TipoDato>RIFERIMENT</TipoDato>"),
                      QStringLiteral("<RiferimentoTesto>Contratto</RiferimentoTesto>"),
                      QStringLiteral("</AltriDatiGestionali>"), QStringLiteral("<AltriDatiGestionali>"),
                      QStringLiteral("<TipoDato>ORDINE</TipoDato>"),
                      QStringLiteral("<RiferimentoNumero>7.50</RiferimentoNumero>"),
                      QStringLiteral("<RiferimentoData>2024-02-01</RiferimentoData>"),
                      QStringLiteral("</AltriDatiGestionali>")}))
        << false;
}

// Compares the whole text of the line blocks, so an element too many fails a case as surely as a
// missing one. The flag is read from the record, where the gathering leaves it.
void TestLineeFE::linee()
{
    QFETCH(Preparazione, prepara);
    QFETCH(QString, atteso);
    QFETCH(bool, negativa);
    Documento d;
    prepara(d);
    const RecordFattura r = d.raccogli();
    QCOMPARE(CreaLinee(r), atteso);
    QCOMPARE(r.lQuantitaNegativa, negativa);
}

// The lines of code 22 add up to 10.005 + 20 = 30.005. The five VAT rows then cover the possible
// outcomes: the sum, zero, the row's own amount rounded, and two rows that must keep what they
// had.
void TestLineeFE::imponibileElettronica()
{
    Documento d;
    const Currency v22 = Currency::daUnita(22);
    // The fixture stores the codes right-aligned, as the VAT-code card does.
    d.riga(QStringLiteral("Prima"), Imp("10.005"), v22, QStringLiteral("22"));
    d.riga(QStringLiteral("Seconda"), Currency::daUnita(20), v22, QStringLiteral("22"));
    // A zero amount makes this a descriptive line, so code 10 appears in the document but on no
    // priced line.
    d.riga(QStringLiteral("Titolo"), Currency(), v22, QStringLiteral("10"));
    // The stored taxable amount of 30.01 is rounded and differs from the lines' sum on purpose, so
    // the result shows which of the two was written.
    const qint32 totale = d.iva(QStringLiteral("22"), QStringLiteral("Totale importi 22%"), Imp("30.01"));
    const qint32 secondo = d.iva(QStringLiteral("22"), QStringLiteral("Totale importi 22% bis"), Imp("30.01"));
    // Its description does not begin with "Totale importi", so it takes no share of the lines: its
    // own 12.345 is used, rounded to cents.
    const qint32 cassa = d.iva(QStringLiteral("22"), QStringLiteral("Cassa previdenza"), Imp("12.345"));
    // A code of no priced line, and another document's row of the same code.
    const qint32 altraSigla = d.iva(QStringLiteral("10"), QStringLiteral("Totale importi 10%"), Imp("5"), Imp("1.23"));
    const qint32 altraFattura = d.fe.documento({.NumeroDocumento = 13});
    // Starts at 4.56, so a change shows if the gathering ever updates rows by VAT code without
    // also limiting them to its own document.
    const qint32 altroDocumento =
        d.iva(QStringLiteral("22"), QStringLiteral("Totale importi 22%"), Imp("9"), Imp("4.56"), altraFattura);

    d.raccogli();

    // The sum is written with its third decimal, unlike the 12.35 of the fund row below, which is
    // rounded to two.
    QCOMPARE(d.elettronica(totale), QStringLiteral("30.005"));
    // The first total row of the code has taken the whole sum; the second gets 0 so that the lines
    // are not counted twice.
    QCOMPARE(d.elettronica(secondo), QStringLiteral("0.00"));
    QCOMPARE(d.elettronica(cassa), QStringLiteral("12.35"));
    QCOMPARE(d.elettronica(altraSigla), QStringLiteral("1.23"));
    QCOMPARE(d.elettronica(altroDocumento), QStringLiteral("4.56"));
}

// The invoice keeps one "Totale importi" row per VAT code and revenue
// account: each row carries the lines of its own account, so that its
// summary block has no rounding from the others; a line whose account has
// no row goes to the code's first.
void TestLineeFE::imponibileElettronicaPerConto()
{
    Documento d;
    // Writes through the fixture directly, because the riga helpers of Documento have no argument
    // for the account; it goes in as an extra column.
    const auto riga = [&](const char *testo, const char *importo, const char *conto) {
        d.fe.riga(d.idFattura, {.RigaInFattura = QLatin1String(testo),
                                .Importo = Imp(importo),
                                .altri = {{QStringLiteral("CodPianoDeiConti"), QLatin1String(conto)}}});
    };
    const auto iva = [&](const char *assoggettamento, const char *imponibile, const char *conto) {
        return d.fe.rigaIva(d.idFattura, {.Assoggettamento = QLatin1String(assoggettamento),
                                          .Imponibile = Imp(imponibile),
                                          .CodPianoDeiConti = QLatin1String(conto)});
    };
    riga("Consulenza", "100.25", "R01");
    riga("Formazione", "200.75", "R02");
    // No VAT row has account R09, so these 10 must end up in the first total row, the one of R01.
    // Left out, they would be missing from the summary.
    riga("Trasferta", "10", "R09");
    riga("Consulenza bis", "0.005", "R01");
    const qint32 r1 = iva("Totale importi al 22,00%", "100.26", "R01");
    const qint32 r2 = iva("Totale importi al 22,00%", "200.75", "R02");
    const qint32 cassa = iva("Cassa al 22,00%", "12.345", "");

    d.raccogli();

    // R01 gets its own 100.25 and 0.005 plus the 10 without a row of their own: 110.255. The
    // 100.26 stored as its taxable amount plays no part.
    QCOMPARE(d.elettronica(r1), QStringLiteral("110.255"));
    QCOMPARE(d.elettronica(r2), QStringLiteral("200.75"));
    QCOMPARE(d.elettronica(cassa), QStringLiteral("12.35"));
}

// A descriptive line carries a rate or nature that a priced line of the
// document has (so that the summary has it): its own code's when a priced
// line has the same, else the nearest priced line's before it, else the
// first after it. Without priced lines a line without a code is named.
void TestLineeFE::righeDescrittive_data()
{
    QTest::addColumn<Preparazione>("prepara");
    QTest::addColumn<QStringList>("attese"); // per line: rate|nature|code
    QTest::addColumn<QStringList>("anomalie");

    const Currency v22 = Currency::daUnita(22);
    const Currency v10 = Currency::daUnita(10);
    // Writes a row with no amount, with a rate of zero and the code given by the case. The cases
    // capture this helper and the rates by value because they run after this function has
    // returned, when references to its locals would dangle.
    const auto nota = [](Documento &d, const QString &codice, int ordine) {
        d.riga(QStringLiteral("Nota"), Currency(), Currency(), codice, ordine);
    };

    // The note takes over the code as well as the rate, so the expected entry has 22 in the last
    // field although the row was stored without one.
    QTest::newRow("nota senza sigla dopo una riga al 22") << Preparazione([=](Documento &d) {
        d.riga(QStringLiteral("Consulenza"), Currency::daUnita(100), v22, QStringLiteral("22"), 1);
        nota(d, QString(), 2);
    }) << QStringList{"22.00||22", "22.00||22"} << QStringList();
    QTest::newRow("nota senza sigla prima di una riga N4: quella dopo") << Preparazione([=](Documento &d) {
        d.sigla(QStringLiteral("E4"), Currency(), QStringLiteral("N4"));
        nota(d, QString(), 1);
        d.riga(QStringLiteral("Esente"), Currency::daUnita(100), Currency(), QStringLiteral("E4"), 2);
    }) << QStringList{"0.00|N4|E4", "0.00|N4|E4"} << QStringList();
    // The priced lines before and after are equally near; the one before wins.
    QTest::newRow("nota tra due aliquote: quella prima") << Preparazione([=](Documento &d) {
        d.riga(QStringLiteral("Al 22"), Currency::daUnita(100), v22, QStringLiteral("22"), 1);
        nota(d, QString(), 2);
        d.riga(QStringLiteral("Al 10"), Currency::daUnita(100), v10, QStringLiteral("10"), 3);
    }) << QStringList{"22.00||22", "22.00||22", "10.00||10"}
                                                         << QStringList();
    // No priced line has nature N4, so keeping E4 would give the note a rate and nature absent
    // from the summary. It takes those of the line before, code included.
    QTest::newRow("sigla di una natura che nessuna riga ha") << Preparazione([=](Documento &d) {
        d.sigla(QStringLiteral("E4"), Currency(), QStringLiteral("N4"));
        d.riga(QStringLiteral("Al 22"), Currency::daUnita(100), v22, QStringLiteral("22"), 1);
        nota(d, QStringLiteral("E4"), 2);
    }) << QStringList{"22.00||22", "22.00||22"} << QStringList();
    // The note at position 0 shows that its own code is tried before the nearest line: the first
    // priced line after it is at 22, yet it stays with E4 because a priced line further down has
    // the same rate and nature.
    QTest::newRow("sigla di una natura che una riga ha: la propria") << Preparazione([=](Documento &d) {
        d.sigla(QStringLiteral("E4"), Currency(), QStringLiteral("N4"));
        d.riga(QStringLiteral("Al 22"), Currency::daUnita(100), v22, QStringLiteral("22"), 1);
        d.riga(QStringLiteral("Esente"), Currency::daUnita(100), Currency(), QStringLiteral("E4"), 2);
        nota(d, QStringLiteral("E4"), 3);
        nota(d, QStringLiteral("E4"), 0);
    }) << QStringList{"0.00|N4|E4", "22.00||22", "0.00|N4|E4", "0.00|N4|E4"}
                                                                     << QStringList();
    // The unknown code is replaced by the one of the line before, so ZZ does not reach the checks
    // and no message is expected.
    QTest::newRow("sigla sconosciuta: quella della riga prima") << Preparazione([=](Documento &d) {
        d.riga(QStringLiteral("Al 22"), Currency::daUnita(100), v22, QStringLiteral("22"), 1);
        nota(d, QStringLiteral("ZZ"), 2);
    }) << QStringList{"22.00||22", "22.00||22"} << QStringList();
    // Neither row has an amount. The first keeps its own code; the second has none and does not
    // borrow from the first, because a line without an amount is no source. It stays at 0.00
    // without nature and is reported by its number.
    QTest::newRow("senza righe con importo: la nota senza sigla nominata") << Preparazione([=](Documento &d) {
        d.sigla(QStringLiteral("22"), v22, QString());
        d.riga(QStringLiteral("Canone sospeso"), Currency(), v22, QStringLiteral("22"), 1);
        nota(d, QString(), 2);
    }) << QStringList{"22.00||22", "0.00||"} << QStringList{QStringLiteral("Riga n 2: inserire la Sigla Iva")};
    QTest::newRow("senza righe con importo: la propria sigla") << Preparazione([=](Documento &d) {
        d.sigla(QStringLiteral("E4"), Currency(), QStringLiteral("N4"));
        nota(d, QStringLiteral("E4"), 1);
    }) << QStringList{"0.00|N4|E4"} << QStringList();
}

// Checks one outcome three ways: the gathered lines, the messages that follow from them, and the
// rate and nature that the auxiliary line copies.
void TestLineeFE::righeDescrittive()
{
    QFETCH(Preparazione, prepara);
    QFETCH(QStringList, attese);
    QFETCH(QStringList, anomalie);
    Documento d;
    prepara(d);
    const RecordFattura r = d.raccogli();
    QStringList righe;
    for (const LineaFE &l : r.Linee.Righe)
        righe << QStringList{l.AliquotaIva.testoXml(2), l.Natura, l.CodSiglaIva}.join(QLatin1Char('|'));
    QCOMPARE(righe, attese);
    CodiciFE codici;
    // N4 is the one nature these cases use, so the table of valid ones needs no more for the check
    // to accept it.
    codici.Natura.insert(QStringLiteral("N4"));
    // Named by its number, never as a VAT code that is not there.
    QCOMPARE(AnomalieRigheSenzaSigla(r) + AnomalieSigleIvaLinee(r, codici), anomalie);
    // The auxiliary line takes the last line's rate and nature.
    const LineaFE &ultima = r.Linee.Righe.back();
    // Looks at what stands right after the rate. With a nature it must be Natura; without one the
    // management data must follow at once, which also proves that no empty Natura element was
    // written.
    QVERIFY(RigaAusiliaria(r).contains(
        QStringLiteral("<AliquotaIVA>%1</AliquotaIVA>\r\n%2")
            .arg(ultima.AliquotaIva.testoXml(2), ultima.Natura.isEmpty()
                                                     ? QStringLiteral("<AltriDatiGestionali>")
                                                     : QStringLiteral("<Natura>%1</Natura>").arg(ultima.Natura))));
}

// The services (TipoAddebito 0) with an amount enter the withholding's base:
// with DatiRitenuta in the document they say so, after their rate.
void TestLineeFE::ritenuta_data()
{
    QTest::addColumn<QString>("tipoRitenuta");
    QTest::addColumn<QString>("tipoAltraRitenuta");
    QTest::addColumn<QStringList>("soggette"); // numbers of the lines with Ritenuta SI

    QTest::newRow("senza ritenute") << QString() << QString() << QStringList();
    QTest::newRow("ritenuta d'acconto") << QStringLiteral("RT01") << QString() << QStringList{"1", "4"};
    QTest::newRow("solo altra ritenuta") << QString() << QStringLiteral("RT04") << QStringList{"1", "4"};
}

void TestLineeFE::ritenuta()
{
    QFETCH(QString, tipoRitenuta);
    QFETCH(QString, tipoAltraRitenuta);
    QFETCH(QStringList, soggette);
    Documento d;
    d.sigla(QStringLiteral("E4"), Currency(), QStringLiteral("N4"));
    const Currency v22 = Currency::daUnita(22);
    d.riga(QStringLiteral("Consulenza"), Currency::daUnita(1000), v22, QStringLiteral("22"), 1);
    d.fe.riga(d.idFattura, {.RigaInFattura = QStringLiteral("Spese anticipate"),
                            .Importo = Currency::daUnita(50),
                            .AliquotaIva = Currency(),
                            .CodSiglaIva = QStringLiteral("E4"),
                            .OrdineRighe = 2,
                            .TipoAddebito = 1});
    d.riga(QStringLiteral("Nota"), Currency(), v22, QStringLiteral("22"), 3);
    d.riga(QStringLiteral("Sopralluogo"), Currency::daUnita(200), Currency(), QStringLiteral("E4"), 4);

    // The record is built here and not by raccogli(), which makes its own and would leave no
    // chance to set the withholding types before the gathering.
    RecordFattura r;
    r.IDFatturaEmessa = d.idFattura;
    r.TipoRitenuta = tipoRitenuta;
    r.TipoAltraRitenuta = tipoAltraRitenuta;
    {
        tg::Transazione t(d.db);
        RaccogliLinee(d.db, r);
        t.commit();
    }
    // The auxiliary line is added to the text so that the test also fails if that one is marked;
    // it would appear as number 5.
    const QString xml = CreaLinee(r) + RigaAusiliaria(r);
    QStringList numeri;
    static const QRegularExpression linea(QStringLiteral("<NumeroLinea>(\\d+)</NumeroLinea>"));
    // After the split each piece holds one line block, so the number captured belongs to the same
    // line as the Ritenuta element found in it.
    for (const QString &blocco : xml.split(QStringLiteral("</DettaglioLinee>"), Qt::SkipEmptyParts))
        if (blocco.contains(QStringLiteral("<Ritenuta>SI</Ritenuta>")))
            numeri << linea.match(blocco).captured(1);
    QCOMPARE(numeri, soggette);
    // In the schema's place: after AliquotaIVA, before Natura.
    if (!soggette.isEmpty())
        QVERIFY(xml.contains(QStringLiteral("<AliquotaIVA>0.00</AliquotaIVA>\r\n<Ritenuta>SI</Ritenuta>\r\n"
                                            "<Natura>N4</Natura>\r\n")));
}

// The expected block is put together from pieces: a fixed start, the rate with a nature if there
// is one, the technical data, the declaration of intent if there is one, and the closing tag.
void TestLineeFE::rigaAusiliaria_data()
{
    QTest::addColumn<Preparazione>("prepara");
    QTest::addColumn<bool>("intento");
    QTest::addColumn<QString>("atteso");

    // The cases write three lines, so the auxiliary one is number 4. It has prices of zero and no
    // Quantita element.
    const QStringList inizio{QStringLiteral("<DettaglioLinee>"), QStringLiteral("<NumeroLinea>4</NumeroLinea>"),
                             QStringLiteral("<Descrizione>Riga ausiliaria contenente informazioni tecniche e "
                                            "aggiuntive del documento</Descrizione>"),
                             QStringLiteral("<PrezzoUnitario>0.00</PrezzoUnitario>"),
                             QStringLiteral("<PrezzoTotale>0.00</PrezzoTotale>")};
    // The program's name is the fixed text that the test puts in the record, so these blocks do
    // not change with the version. The #ID# is expected exactly as written here.
    const QStringList tecnici{QStringLiteral("<AltriDatiGestionali>"),
                              QStringLiteral("<TipoDato>AswTRga</TipoDato>"),
                              QStringLiteral("<RiferimentoTesto>Informazioni documento #ID#</RiferimentoTesto>"),
                              QStringLiteral("</AltriDatiGestionali>"),
                              QStringLiteral("<AltriDatiGestionali>"),
                              QStringLiteral("<TipoDato>AswRelStd</TipoDato>"),
                              QStringLiteral("<RiferimentoTesto>Versione #Asw0100#</RiferimentoTesto>"),
                              QStringLiteral("</AltriDatiGestionali>"),
                              QStringLiteral("<AltriDatiGestionali>"),
                              QStringLiteral("<TipoDato>AswSwHouse</TipoDato>"),
                              QStringLiteral("<RiferimentoTesto>Programma di prova</RiferimentoTesto>"),
                              QStringLiteral("</AltriDatiGestionali>")};
    // Protocol and progressive are joined with a slash, the progressive padded with zeros to six
    // digits: 12 becomes 000012. The date 05/03/2024 of the record is day first and comes out as
    // 2024-03-05.
    const QStringList intento{QStringLiteral("<AltriDatiGestionali>"), QStringLiteral("<TipoDato>INTENTO</TipoDato>"),
                              QStringLiteral("<RiferimentoTesto>24030112345678901/000012</RiferimentoTesto>"),
                              QStringLiteral("<RiferimentoData>2024-03-05</RiferimentoData>"),
                              QStringLiteral("</AltriDatiGestionali>")};
    const QString fine = QStringLiteral("</DettaglioLinee>");
    const Currency v22 = Currency::daUnita(22);

    // Three lines, the last one at 0 % with nature N4.
    const Preparazione ultimaN4 = [v22](Documento &d) {
        d.sigla(QStringLiteral("E4"), Currency(), QStringLiteral("N4"));
        d.riga(QStringLiteral("Prima"), Currency::daUnita(10), v22, QStringLiteral("22"));
        d.riga(QStringLiteral("Seconda"), Currency::daUnita(20), v22, QStringLiteral("22"));
        d.riga(QStringLiteral("Terza"), Currency::daUnita(30), Currency(), QStringLiteral("E4"));
    };
    QTest::newRow("ultima riga 0% N4") << ultimaN4 << false
                                       << Xml(inizio +
                                              QStringList{QStringLiteral("<AliquotaIVA>0.00</AliquotaIVA>"),
                                                          QStringLiteral("<Natura>N4</Natura>")} +
                                              tecnici + QStringList{fine});
    // The reverse of the case before: here the first line has nature N4 and the last has none, so
    // taking rate and nature from the wrong end would show.
    QTest::newRow("ultima riga 22% senza natura")
        << Preparazione([v22](Documento &d) {
               d.sigla(QStringLiteral("E4"), Currency(), QStringLiteral("N4"));
               d.riga(QStringLiteral("Prima"), Currency::daUnita(10), Currency(), QStringLiteral("E4"));
               d.riga(QStringLiteral("Seconda"), Currency::daUnita(20), v22, QStringLiteral("22"));
               d.riga(QStringLiteral("Terza"), Currency::daUnita(30), v22, QStringLiteral("22"));
           })
        << false
        << Xml(inizio + QStringList{QStringLiteral("<AliquotaIVA>22.00</AliquotaIVA>")} + tecnici + QStringList{fine});
    // Same document as the first case, with the declaration's block added after the technical
    // ones.
    QTest::newRow("dichiarazione d'intento")
        << ultimaN4 << true
        << Xml(inizio +
               QStringList{QStringLiteral("<AliquotaIVA>0.00</AliquotaIVA>"), QStringLiteral("<Natura>N4</Natura>")} +
               tecnici + intento + QStringList{fine});
}

void TestLineeFE::rigaAusiliaria()
{
    QFETCH(Preparazione, prepara);
    QFETCH(bool, intento);
    QFETCH(QString, atteso);
    Documento d;
    prepara(d);
    RecordFattura r = d.raccogli();
    // Replaces the text set by the gathering, which contains the program's version.
    r.Linee.SoftwareHouse = QStringLiteral("Programma di prova");
    // The declaration's protocol of 17 characters, progressive 12; without
    // the exemption code it is not written.
    r.ProtocolloEsenzione = QStringLiteral("24030112345678901");
    // These fields are filled in after the gathering, which is early enough because RigaAusiliaria
    // reads them from the record. They are set in each case, so the exemption code alone decides
    // whether the block is written.
    r.ProgressivoEsenzione = QStringLiteral("12");
    r.DataEsenzione = QStringLiteral("05/03/2024");
    if (intento)
        r.CodSiglaIvaEsenzione = QStringLiteral("N35");
    QCOMPARE(RigaAusiliaria(r), atteso);
}

void TestLineeFE::softwareHouse()
{
    Documento d;
    // Nothing is added to the document, so this is also the case of an invoice with no lines.
    const RecordFattura r = d.raccogli();
    const QStringList v = tqVersioni::VersioneProgramma().split(QLatin1Char('.'));
    // A failed QCOMPARE leaves the test, so this also protects the at() calls below from a version
    // with fewer than three parts.
    QCOMPARE(v.size(), 3);
    // The third part of the version is padded with zeros to four digits, so 7 would be written as
    // 0007. The numbers come from the program itself, and the test needs no change at a new
    // version.
    QCOMPARE(r.Linee.SoftwareHouse, QStringLiteral("Zivedirovud Varneto - Velmorasti (%1.%2.%3)")
                                        .arg(v.at(0), v.at(1), v.at(2).rightJustified(4, QLatin1Char('0'))));
    // Without lines the auxiliary line is the first.
    QVERIFY(RigaAusiliaria(r).contains(QStringLiteral("<NumeroLinea>1</NumeroLinea>")));
}

void TestLineeFE::dallaRaccolta_data()
{
    QTest::addColumn<QString>("siglaEsenzione");
    QTest::addColumn<QString>("intento");

    QTest::newRow("senza dichiarazione d'intento") << QString() << QString();
    // The customer's exemption code is stored with a space on either side and must still count as
    // present.
    QTest::newRow("con dichiarazione d'intento")
        << QStringLiteral(" N35 ")
        << Xml({QStringLiteral("<AltriDatiGestionali>"), QStringLiteral("<TipoDato>INTENTO</TipoDato>"),
                QStringLiteral("<RiferimentoTesto>24030112345678901/000012</RiferimentoTesto>"),
                QStringLiteral("<RiferimentoData>2024-03-05</RiferimentoData>"),
                QStringLiteral("</AltriDatiGestionali>")});
}

// The whole gathering of the complete case: its two lines, the VAT row's
// e-invoice amount, and the auxiliary line after them with the customer's
// declaration of intent.
void TestLineeFE::dallaRaccolta()
{
    QFETCH(QString, siglaEsenzione);
    QFETCH(QString, intento);
    // Uses the fixture without Documento, because its complete case already has lines, VAT row and
    // customer.
    AziendaFE fe;
    const qint32 id = fe.completa();
    const QVariantList cliente{fe.idControparte};
    // Protocol, progressive and date are set in both cases below, so an empty exemption code is
    // the one difference that keeps the declaration out of the invoice.
    fe.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("CodSiglaIvaEsenzione"), siglaEsenzione,
                QStringLiteral("ID = ?"), cliente);
    fe.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("ProtocolloEsenzione"), QStringLiteral("24030112345678901"),
                QStringLiteral("ID = ?"), cliente);
    fe.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("ProgressivoEsenzione"), QStringLiteral("12"),
                QStringLiteral("ID = ?"), cliente);
    // Stored as a date, while rigaAusiliaria() gives the record a text with the day first; both
    // must lead to 2024-03-05 in the XML.
    fe.aggiorna(QStringLiteral("Rubrica"), QStringLiteral("DataEsenzione"), QDate(2024, 3, 5), QStringLiteral("ID = ?"),
                cliente);

    // The test opens no transaction here, unlike raccogli(), which calls the gathering of the
    // lines directly and has to provide one.
    const RecordFattura r = RaccogliDatiFatturaEScriviImponibili(fe.db(), id, true);

    const QString linee = CreaLinee(r);
    QCOMPARE(linee.count(QStringLiteral("<DettaglioLinee>")), 2);
    // The lines are looked for as one unbroken piece up to the closing tag, so nothing may stand
    // between them: neither a withholding nor a nature after the rate. The apostrophe of the
    // description must be escaped.
    QVERIFY(linee.contains(
        Xml({QStringLiteral("<NumeroLinea>2</NumeroLinea>"),
             QStringLiteral("<Descrizione>Tenuta contabilita&apos;</Descrizione>"),
             QStringLiteral("<Quantita>1.00</Quantita>"), QStringLiteral("<PrezzoUnitario>50.00</PrezzoUnitario>"),
             QStringLiteral("<PrezzoTotale>50.00</PrezzoTotale>"), QStringLiteral("<AliquotaIVA>22.00</AliquotaIVA>"),
             QStringLiteral("</DettaglioLinee>")})));
    // Compared as raw integers, so a difference beyond the second decimal would show as well.
    QCOMPARE(fe.valore(QStringLiteral("SELECT ImponibileElettronica FROM FattureEmesseDettaglioIva WHERE ID = ?"),
                       {fe.idRigaIva})
                 .toLongLong(),
             Currency::daUnita(150).grezzo());

    const QString ausiliaria = RigaAusiliaria(r);
    QVERIFY(ausiliaria.startsWith(
        Xml({QStringLiteral("<DettaglioLinee>"), QStringLiteral("<NumeroLinea>3</NumeroLinea>")})));
    QVERIFY(ausiliaria.contains(QStringLiteral("<RiferimentoTesto>") + TestoSoftwareHouse() +
                                QStringLiteral("</RiferimentoTesto>")));
    // The declaration, when expected, must be the last block before the closing tag.
    QVERIFY(ausiliaria.endsWith(intento + QStringLiteral("</DettaglioLinee>\r\n")));
}

namespace {

// Sets just the fields that the VAT code checks need; the line number is assigned later, in
// anomalie().
LineaFE Linea(const QString &codice, const char *aliquota, const QString &natura)
{
    LineaFE l;
    l.CodSiglaIva = codice;
    l.AliquotaIva = Imp(aliquota);
    l.Natura = natura;
    return l;
}

// Without the last argument the block has no VAT code, as in the final case of the table.
CassaPrevidenziale Cassa(const QString &tipo, const char *aliquotaIva, const QString &natura,
                         const QString &sigla = QString())
{
    CassaPrevidenziale c;
    c.CassaTipo = tipo;
    c.CassaAliquotaIva = Imp(aliquotaIva);
    c.CassaNatura = natura;
    c.CassaSiglaIva = sigla;
    return c;
}

} // namespace

// Each row gives lines, pension fund blocks and the exact messages in order. Lines and funds go
// through the same two checks: a rate of zero needs a nature, and a nature must be valid for its
// rate.
void TestLineeFE::anomalie_data()
{
    QTest::addColumn<std::vector<LineaFE>>("linee");
    QTest::addColumn<std::vector<CassaPrevidenziale>>("casse");
    QTest::addColumn<QStringList>("attese");

    const QString natura0 = QStringLiteral("Sigla Iva %1: inserire la Natura (aliquota 0%)");
    const QString nonValida = QStringLiteral("Sigla Iva %1: Natura %2 non valida");

    QTest::newRow("righe in regola") << std::vector<LineaFE>{Linea(QStringLiteral("22"), "22", QString()),
                                                             Linea(QStringLiteral("N22"), "0", QStringLiteral("N2.2"))}
                                     << std::vector<CassaPrevidenziale>{Cassa(QStringLiteral("TC22"), "22", QString(),
                                                                              QStringLiteral("22"))}
                                     << QStringList();
    // E0 appears twice and is reported once. The second time its nature is two spaces, which count
    // as none.
    QTest::newRow("0% senza natura, una volta per sigla")
        << std::vector<LineaFE>{Linea(QStringLiteral("E0"), "0", QString()), Linea(QStringLiteral("22"), "22", {}),
                                Linea(QStringLiteral("E0"), "0", QStringLiteral("  "))}
        << std::vector<CassaPrevidenziale>() << QStringList{natura0.arg(QStringLiteral("E0"))};
    // 0.004 is above zero but becomes 0.00 with the two decimals of the XML, where a nature would
    // then be required. The check has to judge the rate as written.
    QTest::newRow("aliquota che si scrive 0.00")
        << std::vector<LineaFE>{Linea(QStringLiteral("E0"), "0.004", QString())} << std::vector<CassaPrevidenziale>()
        << QStringList{natura0.arg(QStringLiteral("E0"))};
    QTest::newRow("natura assente dalla tabella")
        << std::vector<LineaFE>{Linea(QStringLiteral("N9"), "0", QStringLiteral("N9"))}
        << std::vector<CassaPrevidenziale>() << QStringList{nonValida.arg(QStringLiteral("N9"), QStringLiteral("N9"))};
    // N2, N3 and N6 are in the table that the test fills and are refused all the same, because
    // they need a detailed form; N6.3 is one and passes. Being in the table is therefore not
    // enough.
    QTest::newRow("N2, N3, N6 senza dettaglio")
        << std::vector<LineaFE>{Linea(QStringLiteral("A"), "0", QStringLiteral("N2")),
                                Linea(QStringLiteral("B"), "0", QStringLiteral("N3")),
                                Linea(QStringLiteral("C"), "0", QStringLiteral("N6")),
                                Linea(QStringLiteral("D"), "0", QStringLiteral("N6.3"))}
        << std::vector<CassaPrevidenziale>()
        << QStringList{nonValida.arg(QStringLiteral("A"), QStringLiteral("N2")),
                       nonValida.arg(QStringLiteral("B"), QStringLiteral("N3")),
                       nonValida.arg(QStringLiteral("C"), QStringLiteral("N6"))};
    // N2.2 is a valid nature in itself; it is refused here because the rate is 22 and not zero.
    QTest::newRow("natura con aliquota sopra 0")
        << std::vector<LineaFE>{Linea(QStringLiteral("X22"), "22", QStringLiteral("N2.2"))}
        << std::vector<CassaPrevidenziale>()
        << QStringList{nonValida.arg(QStringLiteral("X22"), QStringLiteral("N2.2"))};
    // The message names the fund's own code C0, not the 22 of the line, so the user knows which
    // one to correct.
    QTest::newRow("cassa 0% senza natura")
        << std::vector<LineaFE>{Linea(QStringLiteral("22"), "22", QString())}
        << std::vector<CassaPrevidenziale>{Cassa(QStringLiteral("TC22"), "0", QString(), QStringLiteral("C0"))}
        << QStringList{natura0.arg(QStringLiteral("C0"))};
    // The first fund is in order and the second is not, so the check must not stop at the first.
    // Code and nature are both N3, hence the repetition in the message.
    QTest::newRow("cassa 2 con natura non valida")
        << std::vector<LineaFE>{Linea(QStringLiteral("22"), "22", QString())}
        << std::vector<CassaPrevidenziale>{Cassa(QStringLiteral("TC01"), "22", QString(), QStringLiteral("22")),
                                           Cassa(QStringLiteral("TC04"), "0", QStringLiteral("N3"),
                                                 QStringLiteral("N3"))}
        << QStringList{nonValida.arg(QStringLiteral("N3"), QStringLiteral("N3"))};
    // A block gathered without its code: fund 1's code when its type is fund 1's.
    QTest::newRow("cassa senza sigla raccolta")
        << std::vector<LineaFE>{Linea(QStringLiteral("22"), "22", QString())}
        << std::vector<CassaPrevidenziale>{Cassa(QStringLiteral("TC22"), "0", QString())}
        << QStringList{natura0.arg(QStringLiteral("C1"))};
}

void TestLineeFE::anomalie()
{
    QFETCH(std::vector<LineaFE>, linee);
    QFETCH(std::vector<CassaPrevidenziale>, casse);
    QFETCH(QStringList, attese);
    RecordFattura r;
    int n = 0;
    // Numbers the lines from 1, as in a gathered record. The vector is the test's own copy, so the
    // table of cases is not changed.
    for (LineaFE &l : linee)
        l.NumeroLinea = ++n;
    r.Linee.Righe = linee;
    r.Casse = casse;
    r.TipoCassa1 = QStringLiteral("TC22");
    // Read when a fund block has no code and its type equals TipoCassa1. The leading spaces
    // imitate a right-aligned code; the message must show C1 without them.
    r.PrimaSiglaIva = QStringLiteral("  C1");
    CodiciFE codici;
    // Holds the short forms N2, N3 and N6 on purpose, so that their refusal cannot come from a
    // missing entry. N9 is left out for the case of an unknown nature.
    for (const char *natura : {"N1", "N2", "N2.1", "N2.2", "N3", "N3.5", "N4", "N5", "N6", "N6.3", "N7"})
        codici.Natura.insert(QLatin1String(natura));
    QCOMPARE(AnomalieSigleIvaLinee(r, codici), attese);
}

PROVA_GUILESS_MAIN(TestLineeFE)
} // namespace tst_lineefe

#include "tst_lineefe.moc"
