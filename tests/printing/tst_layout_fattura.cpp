// The plain layout of one document on a real company, read back from the PDF:
// pages and placeholders, VAT summary, lines, addressee, title line and codes,
// notes, pro-formas, the file for e-mail and archiving, the owner window, and
// a failing print.
#include "support/AziendaStampa.h"
#include "support/LetturaStampa.h"

#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/tqVersioni.h"
#include "platform/cMotoreStampa.h"
#include "printing/StampaFatture.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <algorithm>

namespace tst_layout_fattura {

using namespace LetturaStampa;
using ParolePdf::Parola;
namespace tg = tqGestioneTabelle;

namespace {

// Dereferenced without a check: the literal must be a valid amount with a decimal comma, as in
// "12,5".
Currency eu(const char *testo)
{
    return *Currency::daTesto(QString::fromLatin1(testo));
}

// The defaults describe an issued document printed without asking for the file. A test that needs
// further flags, such as proprietario(), sets them on the returned value.
StampaFatture::Argomenti Argomenti(qint32 id, bool emesso = true, bool pdf = false)
{
    StampaFatture::Argomenti a;
    a.nID = id;
    a.lEmesso = emesso;
    a.lPdf = pdf;
    return a;
}

// The words of the addressee box, top to bottom.
QString Riquadro(const QList<Parola> &parole)
{
    // The box is recognised by position alone: first page, right half (from x 105), between y 50
    // and 80. Text moved out of that window would drop out of the result and make the comparison
    // fail.
    QList<Parola> box;
    for (const Parola &w : parole)
        if (w.pagina == 1 && w.x0 >= 105 && w.y0 > 50 && w.y1 < 80)
            box.append(w);
    // Words whose tops differ by no more than 1 belong to the same row and are ordered left to
    // right; otherwise the higher one comes first. Without the tolerance, small differences in
    // height within a row could scramble its words.
    std::sort(box.begin(), box.end(),
              [](const Parola &a, const Parola &b) { return qAbs(a.y0 - b.y0) > 1 ? a.y0 < b.y0 : a.x0 < b.x0; });
    return Testo(box);
}

} // namespace

// Each test works the same way: init() sets up a company with customer 1, documento() writes a
// header, m_a adds lines and VAT rows, stampa() prints and returns the words of the PDF with their
// positions. The checks then find a word and compare its row, the text after a label or its
// coordinates, so moving something in the layout can break them even if the text is unchanged.
class TestLayoutFattura : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void totaliSullUltimaPagina();
    void setteCodiciIva();
    void riepilogoSenzaCifre_data();
    void riepilogoSenzaCifre();
    void splitPayment_data();
    void splitPayment();
    void righe();
    void destinatario_data();
    void destinatario();
    void rigaDelTitolo_data();
    void rigaDelTitolo();
    void codiciVuoti_data();
    void codiciVuoti();
    void noteESenzaRighe_data();
    void noteESenzaRighe();
    void proForma();
    void allegato();
    void logo_data();
    void logo();
    void proprietario_data();
    void proprietario();
    void stampaFallita();

private:
    qint32 documento(AziendaStampa::Testata t = {});
    QList<Parola> stampa(qint32 id, bool emesso = true);

    // Owned by the fixture and replaced for each test and each data row, because Qt Test calls
    // init() and cleanup() around every one of them.
    std::unique_ptr<AziendaStampa> m_a;
};

void TestLayoutFattura::init()
{
    m_a = std::make_unique<AziendaStampa>();
    AziendaStampa::DatiStudio s;
    s.piede1 = QStringLiteral("Studio Prova");
    s.piede2 = QStringLiteral("Via Verdi 2");
    s.piede3 = QStringLiteral("Torino");
    s.piede4 = QStringLiteral("Partita Iva 09876543210");
    s.intestazioneColonna1 = QStringLiteral("Descrizione");
    s.primaRigaInFattura = QStringLiteral("Prestazioni professionali");
    // The three number suffixes are kept different so that rigaDelTitolo() can tell which was
    // chosen: /A for the first numbering, /B for the second, /NC for credit notes.
    s.coda = QStringLiteral("/A");
    s.coda2 = QStringLiteral("/B");
    s.coda3 = QStringLiteral("/NC");
    m_a->datiStudio(s);
    AziendaStampa::Cliente c;
    // codiciVuoti() repeats these two codes in its data and overwrites them in the table before
    // printing.
    c.partitaIva = QStringLiteral("01234567890");
    c.codiceFiscale = QStringLiteral("RSSMRA80A01F205X");
    m_a->cliente(c);
}

void TestLayoutFattura::cleanup()
{
    // Destroyed here and not left to the next init(), so that the company is gone as soon as its
    // test ends.
    m_a.reset();
}

// A document of customer 1 (n. 7 of 15/03/2024) with one line and its VAT row.
qint32 TestLayoutFattura::documento(AziendaStampa::Testata t)
{
    // The number is overwritten whatever the caller set; a test that needs another one must call
    // m_a->fattura() itself, as stampaFallita() does.
    t.numero = 7;
    // The default figures, 100 + 22 = 122, are used only when both the taxable amount and the
    // total are zero. A test that sets either one must therefore supply all the figures it checks.
    if (t.imponibile.isZero() && t.importo.isZero()) {
        t.imponibile = eu("100");
        t.iva = eu("22");
        t.importo = eu("122");
    }
    return m_a->fattura(t);
}

QList<Parola> TestLayoutFattura::stampa(qint32 id, bool emesso)
{
    // The count is taken before printing because success is judged by growth: exactly one more PDF
    // than before. Anything else logs the messages shown and returns an empty list, so a test that
    // expects a text to be absent should first check that the list is not empty.
    const int prima = int(AziendaStampa::pdf().size());
    StampaFatture::StampaFatturaStandard(Argomenti(id, emesso));
    if (AziendaStampa::pdf().size() != prima + 1) {
        qWarning() << "nessuna stampa" << m_a->messaggi.testi();
        return {};
    }
    return AziendaStampa::parole();
}

// Several pages: every page has the header and the footer's captions, the
// figures stand on the page of the last line only.
void TestLayoutFattura::totaliSullUltimaPagina()
{
    AziendaStampa::Testata t;
    // The header agrees with the lines below: 60 lines of 10 make 600, VAT at 22% is 132, the
    // total 732.
    t.imponibile = eu("600");
    t.iva = eu("132");
    t.importo = eu("732");
    const qint32 id = documento(t);
    for (int i = 1; i <= 60; ++i) {
        AziendaStampa::Riga r;
        r.testo = QStringLiteral("Voce%1").arg(i);
        r.importo = eu("10");
        r.ordine = i;
        m_a->riga(id, true, r);
    }
    m_a->rigaIva(id, QStringLiteral("22"), eu("600"), eu("132"));
    const QList<Parola> parole = stampa(id);
    const int pagine = Pagine(parole);
    QVERIFY(pagine >= 3);
    // The last line must stand on the last page; otherwise the totals expected there would be on a
    // page without lines.
    const int ultima = Prima(parole, QStringLiteral("Voce60")).pagina;
    QCOMPARE(ultima, pagine);
    for (int p = 1; p <= pagine; ++p) {
        QVERIFY(!Prima(parole, QStringLiteral("Destinatario/Intestazione"), p).testo.isEmpty());
        QVERIFY(!Prima(parole, QStringLiteral("Netto"), p).testo.isEmpty());
        // The caption is on all pages but the figure is not: on the earlier ones nothing may
        // follow the label, so the expected text is empty.
        QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale documento"), p),
                 p == ultima ? QStringLiteral("732,00") : QString());
        QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totali"), p),
                 p == ultima ? QStringLiteral("600,00 132,00") : QString());
        QVERIFY(DopoEtichetta(parole, QStringLiteral("Sigla IVA"), p).startsWith(QStringLiteral("Imponibile Imposta")));
    }
    // Each line must appear exactly once, so none is lost or repeated at a page break. The count
    // of 1 for "Voce1" also relies on whole words being matched, since "Voce10" to "Voce19" begin
    // with it.
    for (int i = 1; i <= 60; ++i)
        QCOMPARE(ParolePdf::Cerca(parole, QStringLiteral("Voce%1").arg(i)).size(), 1);
    // The amounts end at 180, the rates at 195.
    const QList<Parola> riga = Riga(parole, Prima(parole, QStringLiteral("Voce1")));
    QCOMPARE(Testo(riga), QStringLiteral("Voce1 10,00 22,00"));
    QVERIFY(qAbs(riga.at(1).x1 - 180) < 0.3);
    QVERIFY(qAbs(riga.at(2).x1 - 197) < 0.3);
}

// Seven VAT codes: the first six are shown and summed.
void TestLayoutFattura::setteCodiciIva()
{
    AziendaStampa::Testata t;
    // Six codes of 100 and one of 700 make 1300, and 6 x 1 + 7 = 13 of VAT, so the header covers
    // all seven codes.
    t.imponibile = eu("1300");
    t.iva = eu("13");
    t.importo = eu("1313");
    const qint32 id = documento(t);
    m_a->riga(id, true, {});
    // N2 is written first but comes last in code order. If the rows were taken in the order of
    // writing, it would be shown and 20 left out; its larger amounts make that visible in the
    // totals.
    for (const char *sigla : {"N2", "04", "22", "05", "N1", "10", "20"}) {
        const bool settimo = qstrcmp(sigla, "N2") == 0;
        m_a->rigaIva(id, QString::fromLatin1(sigla), settimo ? eu("700") : eu("100"), settimo ? eu("7") : eu("1"));
    }
    const QList<Parola> parole = stampa(id);
    // "Totali" adds up only the six rows shown, 600 and 6, while the two totals after it still
    // carry the document's full 1300 and 13.
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totali")), QStringLiteral("600,00 6,00"));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale imponibile")), QStringLiteral("1.300,00"));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale Iva")), QStringLiteral("13,00"));
    QVERIFY(ParolePdf::Cerca(parole, QStringLiteral("700,00")).isEmpty());
    QVERIFY(ParolePdf::Cerca(parole, QStringLiteral("N2")).isEmpty());
    // The rows in code order, the code centred on 21.
    QStringList sigle;
    for (const Parola &w : parole)
        if (w.x0 > 15 && w.x1 < 30 && w.y0 > 198 + 11 && w.y0 < 198 + 35)
            sigle << w.testo;
    QCOMPARE(sigle, (QStringList{"04", "05", "10", "20", "22", "N1"}));
    const Parola n1 = Prima(parole, QStringLiteral("N1"));
    // The code is centred in its column, so the middle of the word is measured; its left edge
    // would shift with the width of the code.
    QVERIFY(qAbs((n1.x0 + n1.x1) / 2 - 21) < 0.3);
}

void TestLayoutFattura::riepilogoSenzaCifre_data()
{
    QTest::addColumn<bool>("righe");
    QTest::newRow("nessuna riga di dettaglio") << false;
    QTest::newRow("dettaglio a zero") << true;
}

// A VAT detail that sums to nothing: "Totali" shows the document's taxable amount (with other charges) and VAT.
void TestLayoutFattura::riepilogoSenzaCifre()
{
    QFETCH(bool, righe);
    AziendaStampa::Testata t;
    // 100 plus 20 of other charges gives the 120 expected as taxable amount, and 120 + 22 the
    // total of 142.
    t.imponibile = eu("100");
    t.totaleAltriAddebiti = eu("20");
    t.iva = eu("22");
    t.importo = eu("142");
    const qint32 id = documento(t);
    m_a->riga(id, true, {});
    if (righe) {
        // The two rows cancel out only when taxable amounts and VAT are added together: 50 + 11 -
        // 61 + 0 = 0. Neither column is zero by itself (-11 and 11), so this case proves that the
        // fallback looks at the combined sum.
        m_a->rigaIva(id, QStringLiteral("22"), eu("50"), eu("11"));
        m_a->rigaIva(id, QStringLiteral("N1"), eu("-61"), Currency());
    }
    const QList<Parola> parole = stampa(id);
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totali")), QStringLiteral("120,00 22,00"));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale imponibile")), QStringLiteral("120,00"));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale documento")), QStringLiteral("142,00"));
}

void TestLayoutFattura::splitPayment_data()
{
    QTest::addColumn<bool>("emesso");
    QTest::addColumn<int>("esigibilita");
    QTest::addColumn<bool>("scartata"); // the record of a rejected send (negative Id)
    QTest::addColumn<bool>("attesa");
    // The wording appears for an issued document with code 2, also when the record belongs to a
    // rejected send. The last two rows change one condition each, the code or the kind of
    // document, and it must disappear.
    QTest::newRow("esigibilità 2") << true << 2 << false << true;
    QTest::newRow("invio scartato") << true << 2 << true << true;
    QTest::newRow("esigibilità immediata") << true << 1 << false << false;
    QTest::newRow("pro-forma") << false << 2 << false << false;
}

void TestLayoutFattura::splitPayment()
{
    QFETCH(bool, emesso);
    QFETCH(int, esigibilita);
    QFETCH(bool, scartata);
    QFETCH(bool, attesa);
    AziendaStampa::Testata t;
    t.emesso = emesso;
    const qint32 id = documento(t);
    m_a->riga(id, emesso, {});
    // The record of a rejected send is stored under the document's Id with the sign reversed.
    m_a->fatturaElettronicaIva(scartata ? -id : id, esigibilita);
    const QList<Parola> parole = stampa(id, emesso);
    // Needed for the rows that expect no wording: an empty list from a failed print would satisfy
    // them as well.
    QVERIFY(!parole.isEmpty());
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale Iva")).startsWith(QStringLiteral("(Split payment)")), attesa);
    // The words of the PDF are split at blanks, so the last word of the wording is searched for;
    // it may occur once in the document and no more.
    QCOMPARE(ParolePdf::Cerca(parole, QStringLiteral("payment)")).size(), attesa ? 1 : 0);
}

// A line with a quantity shows it on the line under its text; a line of no
// amount shows its text only.
void TestLayoutFattura::righe()
{
    const qint32 id = documento();
    AziendaStampa::Riga copie;
    copie.testo = QStringLiteral("Copie");
    // This flag goes with the quantity and the unit price, which print as the second row; the
    // amount is 3 x 12,5 = 37,5 and stays beside the text.
    copie.richiestaQuantita = true;
    copie.quantita = eu("3");
    copie.importoUnitario = eu("12,5");
    copie.importo = eu("37,5");
    copie.ordine = 1;
    m_a->riga(id, true, copie);
    AziendaStampa::Riga omaggio;
    // No amount is set, so neither an amount nor a VAT rate may follow the text.
    omaggio.testo = QStringLiteral("Omaggio");
    omaggio.ordine = 2;
    m_a->riga(id, true, omaggio);
    const QList<Parola> parole = stampa(id);
    const Parola testo = Prima(parole, QStringLiteral("Copie"));
    QCOMPARE(Testo(Riga(parole, testo)), QStringLiteral("Copie 37,50 22,00"));
    // "(3" is the first word of the quantity's row, because the text is split at blanks.
    const Parola quantita = Prima(parole, QStringLiteral("(3"));
    QCOMPARE(Testo(Riga(parole, quantita)), QStringLiteral("(3 x Euro 12,50)"));
    // The row must begin where the text ends, at most 3 below it, so it cannot have slipped under
    // another line.
    QVERIFY(quantita.y0 > testo.y1 - 0.5 && quantita.y0 < testo.y1 + 3);
    QVERIFY(qAbs(quantita.x0 - 18) < 0.5);
    QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("Omaggio")))), QStringLiteral("Omaggio"));
    // The first line above them.
    QVERIFY(Prima(parole, QStringLiteral("Prestazioni")).y1 < testo.y0);
}

void TestLayoutFattura::destinatario_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cortesia");
    QTest::addColumn<bool>("sede");
    QTest::addColumn<bool>("cliente");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("con indirizzo") << "Bianchi Anna"
                                   << "" << true << true
                                   << "Destinatario/Intestazione Bianchi Anna Via Roma 1 20100 Milano MI";
    // The courtesy title takes the place of the caption, and without an address the box ends after
    // the name.
    QTest::newRow("senza indirizzo") << "Bianchi Anna"
                                     << "Gentile" << false << true << "Gentile Bianchi Anna";
    // The first 30 characters run up to "ABC" and the next blank is the 31st, so the name breaks
    // there and "Due Parole" goes to the next row.
    QTest::newRow("nome lungo") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABC Due Parole"
                                << "" << true << true
                                << "Destinatario/Intestazione ABCDEFGHIJKLMNOPQRSTUVWXYZ ABC Due Parole Via Roma 1 "
                                   "20100 Milano MI";
    // The caption alone is expected: no name and no address, but the document is printed all the
    // same.
    QTest::newRow("cliente inesistente") << ""
                                         << "" << false << false << "Destinatario/Intestazione";
}

// The addressee box; a missing customer prints without the customer.
void TestLayoutFattura::destinatario()
{
    QFETCH(QString, nome);
    QFETCH(QString, cortesia);
    QFETCH(bool, sede);
    QFETCH(bool, cliente);
    QFETCH(QString, attesa);
    AziendaStampa::Testata t;
    // Customer 2 is written by this test, apart from the customer 1 of init(); code 99 has no
    // customer behind it.
    t.codRubrica = cliente ? 2 : 99;
    if (cliente) {
        AziendaStampa::Cliente c;
        c.codice = 2;
        c.ragioneSociale = nome;
        c.titoloCortesia = cortesia;
        if (!sede)
            c.sede.reset();
        m_a->cliente(c);
    }
    const qint32 id = documento(t);
    m_a->riga(id, true, {});
    const QList<Parola> parole = stampa(id);
    QCOMPARE(Riquadro(parole), attesa);
    // The second word of the expected text is the first word of the name. For the missing customer
    // there is no second word, and value(1) then gives an empty string where at(1) would be out of
    // range.
    const Parola primo = Prima(parole, attesa.split(QLatin1Char(' ')).value(1), 1);
    if (cliente)
        QVERIFY(qAbs(primo.x0 - 110) < 0.3 && qAbs(primo.y0 - 57) < 1);
    if (nome.size() > 31) {
        // Split at the first blank from position 31: the rest on the next line.
        QVERIFY(Prima(parole, QStringLiteral("Due")).y0 > primo.y1 - 0.5);
        QCOMPARE(Testo(Riga(parole, primo)), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ABC"));
    }
    // Only the end of the row is compared, since other text may stand at the same height. The code
    // comes from the document, so 99 is printed even though no such customer exists.
    QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("Cod."))))
                 .endsWith(cliente ? QStringLiteral("Cod. cliente: 2 - P. Iva:")
                                   : QStringLiteral("Cod. cliente: 99 - P. Iva:")),
             true);
}

void TestLayoutFattura::rigaDelTitolo_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<bool>("escludi");
    QTest::addColumn<QString>("attesa");
    // The sign and the numbering choose the suffix: /A or /B for an invoice, /NC for the credit
    // note. When the number is excluded its suffix goes too, while "n°" and the date remain.
    QTest::newRow("fattura") << 1 << 0 << false << "Fattura n° 7 /A del 15/03/2024";
    QTest::newRow("seconda numerazione") << 1 << 1 << false << "Fattura n° 7 /B del 15/03/2024";
    QTest::newRow("nota di credito") << -1 << 0 << false << "Nota di credito n° 7 /NC del 15/03/2024";
    QTest::newRow("numero escluso") << 1 << 0 << true << "Fattura n° del 15/03/2024";
}

void TestLayoutFattura::rigaDelTitolo()
{
    QFETCH(int, segno);
    QFETCH(int, sezionale);
    QFETCH(bool, escludi);
    QFETCH(QString, attesa);
    // The title's wording comes from the session and not from the document's sign, so it has to be
    // set before printing.
    if (segno < 0)
        AziendaStampa::sessione(false, QStringLiteral("Nota di credito"), QStringLiteral("Fattura pro-forma"));
    // Written straight to the table before the print, which has to read the setting from there.
    if (escludi)
        m_a->db()->Esegui(QStringLiteral("UPDATE DatiStudio SET EscludiStampaNumeroFattura = 1"));
    AziendaStampa::Testata t;
    t.segno = segno;
    t.sezionale = sezionale;
    const qint32 id = documento(t);
    m_a->riga(id, true, {});
    const QList<Parola> parole = stampa(id);
    // "n°" is printed in all four cases, even without a number, which makes it a dependable anchor
    // for the row.
    const Parola n = Prima(parole, QStringLiteral("n°"));
    QList<Parola> titolo;
    // The customer's codes can stand at the same height on the right, so only words ending before
    // 110 count as the title.
    for (const Parola &w : Riga(parole, n))
        if (w.x1 < 110)
            titolo.append(w);
    QCOMPARE(Testo(titolo), attesa);
    QVERIFY(qAbs(titolo.first().x0 - 15) < 0.3);
    // Together the two conditions keep the word between 87 and 93: its top lies below 87 and its
    // bottom less than 5 away from 88.
    QVERIFY(qAbs(n.y1 - 88) < 5 && n.y0 > 87);
}

void TestLayoutFattura::codiciVuoti_data()
{
    QTest::addColumn<QString>("partitaIva");
    QTest::addColumn<QString>("codiceFiscale");
    QTest::newRow("con i codici") << "01234567890"
                                  << "RSSMRA80A01F205X";
    QTest::newRow("senza codici") << ""
                                  << "";
}

// The code lines end at 195, blanks standing in for a missing code.
void TestLayoutFattura::codiciVuoti()
{
    QFETCH(QString, partitaIva);
    QFETCH(QString, codiceFiscale);
    m_a->db()->Esegui(QStringLiteral("UPDATE Rubrica SET PartitaIva = ?, CodiceFiscale = ?"),
                      {partitaIva, codiceFiscale});
    const qint32 id = documento();
    m_a->riga(id, true, {});
    const QList<Parola> parole = stampa(id);
    const QList<Parola> codice = Riga(parole, Prima(parole, QStringLiteral("Cod.")));
    const QList<Parola> fiscale = Riga(parole, Prima(parole, QStringLiteral("C.F.:")));
    // A missing code leaves only the label. The words read back carry no trailing blanks, so the
    // expected text is trimmed to match.
    QCOMPARE(Testo(codice).endsWith((QStringLiteral("Cod. cliente: 1 - P. Iva: ") + partitaIva).trimmed()), true);
    QCOMPARE(Testo(fiscale), (QStringLiteral("C.F.: ") + codiceFiscale).trimmed());
    QVERIFY(fiscale.first().y1 < codice.first().y0 + 0.5);
    // The label's own blank, then 21 (26) in place of the code.
    const double finePI = 195 - (partitaIva.isEmpty() ? Spazi(1 + 21, 11) : 0);
    const double fineCF = 195 - (codiceFiscale.isEmpty() ? Spazi(1 + 26, 11) : 0);
    QVERIFY2(qAbs(codice.last().x1 - finePI) < 0.4, qPrintable(QString::number(codice.last().x1)));
    QVERIFY2(qAbs(fiscale.last().x1 - fineCF) < 0.4, qPrintable(QString::number(fiscale.last().x1)));
}

void TestLayoutFattura::noteESenzaRighe_data()
{
    QTest::addColumn<bool>("righe");
    QTest::newRow("con righe") << true;
    QTest::newRow("senza righe") << false;
}

// The customer's notes under a rule of 43 "_"; a document without lines
// prints its first line and the notes, and no figures.
void TestLayoutFattura::noteESenzaRighe()
{
    QFETCH(bool, righe);
    // The notes are printed for customers with this switch on, so it is set before the note is
    // added.
    m_a->db()->Esegui(QStringLiteral("UPDATE Rubrica SET InserisciNote = 1"));
    // The note is attached to the customer's ID, which is not the customer code, so the ID is
    // looked up first.
    m_a->nota(m_a->valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = 1")).toInt(),
              QStringLiteral("Pagamento a vista"));
    const qint32 id = documento();
    if (righe)
        m_a->riga(id, true, {});
    // The VAT row is written in both cases. Without lines the totals must still be blank, which
    // shows that it is the missing lines and not missing VAT data that suppress them.
    m_a->rigaIva(id, QStringLiteral("22"), eu("100"), eu("22"));
    const QList<Parola> parole = stampa(id);
    // The rule holds no blanks, so its 43 characters are read back as a single word.
    const Parola regola = Prima(parole, QString(43, QLatin1Char('_')));
    QVERIFY(!regola.testo.isEmpty());
    QVERIFY(qAbs(regola.x0 - 18) < 0.3);
    const Parola nota = Prima(parole, QStringLiteral("Pagamento"));
    QVERIFY(nota.y0 > regola.y1);
    QCOMPARE(Testo(Riga(parole, nota)), QStringLiteral("Pagamento a vista"));
    QVERIFY(Prima(parole, QStringLiteral("professionali")).y1 < regola.y0);
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale documento")), righe ? QStringLiteral("122,00") : QString());
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totali")), righe ? QStringLiteral("100,00 22,00") : QString());
    // "Consulenza" is the text of a line written with default values, so it may appear only when
    // one was added.
    QCOMPARE(Prima(parole, QStringLiteral("Consulenza")).testo.isEmpty(), !righe);
}

// A pro-forma: no VAT box; the company footer, an empty line and the notice,
// bold and centred on the page.
void TestLayoutFattura::proForma()
{
    AziendaStampa::Testata t;
    // The header, the line and the print call must all say "not issued"; the same flag is passed
    // three times in this test.
    t.emesso = false;
    const qint32 id = documento(t);
    m_a->riga(id, false, {});
    const QList<Parola> parole = stampa(id, false);
    QVERIFY(!parole.isEmpty());
    QVERIFY(Prima(parole, QStringLiteral("Sigla")).testo.isEmpty());
    QVERIFY(Prima(parole, QStringLiteral("Totali")).testo.isEmpty());
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale documento")), QStringLiteral("122,00"));
    QVERIFY(Prima(parole, QStringLiteral("Fattura")).x0 < 20); // the title from the session
    // The first 28 characters reach just into "del", enough to check the title, number and suffix
    // without the rest of the row.
    QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("Fattura")))).left(28),
             QStringLiteral("Fattura pro-forma n° 7 /A de"));
    const Parola studio = Prima(parole, QStringLiteral("Studio"));
    QVERIFY(qAbs(studio.x0 - 20) < 0.3 && qAbs(studio.y0 - (198 + 37)) < 1);
    // One word of each notice row is used as an anchor to fetch the whole row.
    const QList<Parola> prima = Riga(parole, Prima(parole, QStringLiteral("presente")));
    const QList<Parola> seconda = Riga(parole, Prima(parole, QStringLiteral("emessa")));
    QCOMPARE(Testo(prima), QStringLiteral("Il presente documento non costituisce fattura"));
    QCOMPARE(Testo(seconda), QStringLiteral("che sarà emessa al momento del pagamento."));
    const Parola piede4 = Prima(parole, QStringLiteral("09876543210"));
    QVERIFY(prima.first().y0 - piede4.y1 > 2); // an empty line between
    QVERIFY(seconda.first().y0 > prima.first().y1 - 0.5);
    // The middle between the first word's left edge and the last word's right edge must be 105,
    // the middle of the page.
    QVERIFY(qAbs((prima.first().x0 + prima.last().x1) / 2 - 105) < 0.5);
    QVERIFY(qAbs((seconda.first().x0 + seconda.last().x1) / 2 - 105) < 0.5);
    // The weight of the font is inferred from the width: the measured row must be closer to the
    // text's width in bold at size 8 than to its regular width.
    const double larghezza = prima.last().x1 - prima.first().x0;
    const QString avviso = QStringLiteral("Il presente documento non costituisce fattura");
    QVERIFY2(qAbs(larghezza - Larghezza(avviso, 8, true)) < qAbs(larghezza - Larghezza(avviso, 8, false)),
             "l'avviso non è in grassetto");
}

// The file for e-mail and archiving: in the temporary folder on return, no
// preview; a file left by an earlier print is not taken for a failed one.
void TestLayoutFattura::allegato()
{
    const QString file = tqVersioni::CartellaTemp() + QStringLiteral("__ALLEGATO__.pdf");
    const qint32 id = documento();
    m_a->riga(id, true, {});
    StampaFatture::StampaFatturaStandard(Argomenti(id, true, true));
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(AziendaStampa::ultimoPdf(), file);
    QCOMPARE(cMotoreStampa::DocumentiProva(), QStringList{QStringLiteral("__ALLEGATO__")});
    QVERIFY(!Prima(AziendaStampa::parole(), QStringLiteral("Consulenza")).testo.isEmpty());
    QVERIFY(m_a->messaggi.testi().isEmpty());

    // No document has this Id, so the print fails. The file of the successful print above must be
    // gone afterwards; otherwise a caller that looks for the file would send the earlier document.
    StampaFatture::StampaFatturaStandard(Argomenti(id + 100, true, true));
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(m_a->messaggi.conteggio(), 1);
}

void TestLayoutFattura::logo_data()
{
    QTest::addColumn<bool>("stampaLogo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("immagini");
    QTest::newRow("logo") << true << "LOGO.IMG" << 1;
    // The picture is saved under a lower-case name and must still be found, also on a file system
    // that tells the cases apart.
    QTest::newRow("logo in minuscolo") << true << "logo.img" << 1;
    QTest::newRow("senza logo") << false << "LOGO.IMG" << 0;
}

// The company's logo at (5, 5), when the session asks for it.
void TestLayoutFattura::logo()
{
    QFETCH(bool, stampaLogo);
    QFETCH(QString, nome);
    QFETCH(int, immagini);
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The format is named explicitly because Qt would otherwise derive it from the file's suffix,
    // and .IMG is not one it knows.
    QVERIFY(img.save(tg::Percorso(tg::PercorsoAzienda) + nome, "PNG"));
    AziendaStampa::sessione(stampaLogo, QStringLiteral("Fattura"), QStringLiteral("Fattura pro-forma"));
    const qint32 id = documento();
    m_a->riga(id, true, {});
    QVERIFY(!stampa(id).isEmpty());
    // pdfimages -list prints two heading lines and then one line per image, so a PDF without
    // images leaves exactly two lines.
    const QStringList righe =
        ParolePdf::Esegui(QStringLiteral("pdfimages"), {QStringLiteral("-list"), AziendaStampa::ultimoPdf()})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(righe.size() - 2, immagini); // two heading lines
}

void TestLayoutFattura::proprietario_data()
{
    QTest::addColumn<bool>("emesso");
    QTest::addColumn<bool>("email");
    QTest::addColumn<bool>("digitale");
    QTest::addColumn<bool>("consultazione");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("editor") << true << false << false << false << "Fatture";
    // All three flags are set and the e-mail window wins; in the next row the archive wins over
    // the consultation folder. The last two rows call for a window that was not created, so the
    // caller's own is used.
    QTest::newRow("e-mail") << true << true << true << true << "Invio E-Mail";
    QTest::newRow("archivio digitale") << true << false << true << true << "Archivio";
    QTest::newRow("cartella, non aperta") << true << false << false << true << "Chiamante";
    QTest::newRow("pro-forma, editor non aperto") << false << false << false << false << "Chiamante";
}

// The job's owner is the caller's window by its flags, when shown; the
// message of a failing print is titled with it.
void TestLayoutFattura::proprietario()
{
    QFETCH(bool, emesso);
    QFETCH(bool, email);
    QFETCH(bool, digitale);
    QFETCH(bool, consultazione);
    QFETCH(QString, attesa);
    // Holds the windows until the test ends; they must still exist and be visible when the print
    // looks for its owner.
    std::vector<std::unique_ptr<QWidget>> finestre;
    for (const auto &[nome, titolo] :
         {std::pair{"frmFatturaImmediata", "Fatture"}, std::pair{"frmEmailInvioFatture", "Invio E-Mail"},
          std::pair{"frmDigitalizzazioneFatture", "Archivio"}}) {
        finestre.push_back(std::make_unique<QWidget>());
        // The object name identifies the window, while the title is what the message shows, so the
        // title tells which one was chosen.
        finestre.back()->setObjectName(QString::fromLatin1(nome));
        finestre.back()->setWindowTitle(QString::fromLatin1(titolo));
        finestre.back()->show();
    }
    QWidget chiamante;
    chiamante.setWindowTitle(QStringLiteral("Chiamante"));
    // A document that does not exist makes the print fail on purpose: the title of the resulting
    // message reveals the owner without a print having to be made.
    StampaFatture::Argomenti a = Argomenti(999, emesso);
    a.lInvioEMail = email;
    a.lArchivioDigitale = digitale;
    a.lCartellaConsultazione = consultazione;
    a.proprietario = &chiamante;
    StampaFatture::StampaFatturaStandard(a);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().titolo, attesa);
    QCOMPARE(m_a->messaggi.ultima().testo,
             QStringLiteral("Impossibile stampare il documento.\r\nDocumento inesistente."));
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QVERIFY(AziendaStampa::pdf().isEmpty());
}

// A print that fails on the way shows the cause and leaves nothing behind:
// the next print prints its own document.
void TestLayoutFattura::stampaFallita()
{
    const qint32 primo = documento();
    m_a->riga(primo, true, {});
    AziendaStampa::Testata t;
    // Called directly because documento() would set the number back to 7. Number 8 and a total of
    // 50 differ from the first document's 7 and 122, so anything left over from the failed print
    // would be noticed.
    const qint32 secondo = m_a->fattura([&] {
        t.numero = 8;
        t.importo = eu("50");
        return t;
    }());
    m_a->riga(secondo, true, {});
    // With the table renamed, the print starts on a valid document and fails when it needs the
    // addresses; the table's name in the message shows that the real cause is passed on.
    m_a->db()->Esegui(QStringLiteral("ALTER TABLE RubricaSedi RENAME TO RubricaSediAltrove"));
    StampaFatture::StampaFatturaStandard(Argomenti(primo));
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Impossibile stampare il documento.\r\n")) &&
                 m_a->messaggi.ultima().testo.contains(QStringLiteral("RubricaSedi")),
             qPrintable(m_a->messaggi.ultima().testo));
    QVERIFY(AziendaStampa::pdf().isEmpty());
    // The table gets its name back before the second print, which must then succeed without
    // anything else being reset.
    m_a->db()->Esegui(QStringLiteral("ALTER TABLE RubricaSediAltrove RENAME TO RubricaSedi"));
    const QList<Parola> parole = stampa(secondo);
    const Parola n = Prima(parole, QStringLiteral("n°"));
    // The first 21 characters end within the date; they are enough to show the second document's
    // number.
    QCOMPARE(Testo(Riga(parole, n)).left(21), QStringLiteral("Fattura n° 8 /A del 1"));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale Netto")), QStringLiteral("50,00"));
}

PROVA_MAIN(TestLayoutFattura)
} // namespace tst_layout_fattura

#include "tst_layout_fattura.moc"
