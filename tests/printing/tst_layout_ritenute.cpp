// The layout with contributions and withholdings of one document on a real
// company, read back from the PDF: totals, columns by kind of charge, rates,
// labels by the company's rates, pro-formas; and the one choice of layout
// for every caller of a single document.
#include "support/AziendaStampa.h"
#include "support/LetturaStampa.h"

#include "common/Connessione.h"
#include "printing/StampaFatture.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_layout_ritenute {

using namespace LetturaStampa;
using ParolePdf::Parola;

namespace {

// Amounts are written with a decimal comma, as in "228,80", and may have four decimals, as in
// "1,2345". The text must be parseable, since the result is dereferenced directly.
Currency eu(const char *testo)
{
    return *Currency::daTesto(QString::fromLatin1(testo));
}

StampaFatture::Argomenti Argomenti(qint32 id, bool emesso = true)
{
    StampaFatture::Argomenti a;
    a.nID = id;
    a.lEmesso = emesso;
    return a;
}

// The footer band starts where the body ends.
constexpr double Piede = 188;

// The words right of x 99 on the footer's line at band y.
QString RigaTotali(const QList<Parola> &parole, double y)
{
    // Finds the line by its height and not by a label, because the label itself may be missing in
    // the cases under test. A line with nothing printed gives an empty string; a height within 1
    // mm counts as the same line.
    QStringList t;
    for (const Parola &w : parole)
        if (w.x0 > 99 && qAbs(w.y0 - (Piede + y)) < 1)
            t << w.testo;
    return t.join(QLatin1Char(' '));
}

} // namespace

// Every test stores a document, prints it and reads the words back by position or label. The
// company's rates decide which labels appear, so they have to be set before printing.
class TestLayoutRitenute : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void totali();
    void righe_data();
    void righe();
    void etichette_data();
    void etichette();
    void proForma();
    void scelta_data();
    void scelta();

private:
    void aliquote(const char *cassa1, const char *altraRitenuta);
    QList<Parola> stampa(qint32 id, bool emesso = true);

    std::unique_ptr<AziendaStampa> m_a;
};

void TestLayoutRitenute::init()
{
    m_a = std::make_unique<AziendaStampa>();
    AziendaStampa::DatiStudio s;
    s.piede1 = QStringLiteral("Studio Prova");
    s.intestazioneColonna1 = QStringLiteral("Descrizione");
    s.primaRigaInFattura = QStringLiteral("Prestazioni professionali");
    s.coda = QStringLiteral("/A");
    m_a->datiStudio(s);
    m_a->cliente(AziendaStampa::Cliente{});
    // The starting rates are 4 for the fund and 0 for the other withholding. They are set through
    // a static call, outside the lifetime of m_a, so repeating this for each row keeps the rates
    // chosen by etichette() from reaching the next test.
    aliquote("4", "0");
}

void TestLayoutRitenute::cleanup()
{
    m_a.reset();
}

// Starts from the default company data and replaces all of it in one call, so a second call does
// not build on the first. The withholding rate stays at 20 whatever is passed.
void TestLayoutRitenute::aliquote(const char *cassa1, const char *altraRitenuta)
{
    mDittaInLinea::DatiAziendaInLinea d = AziendaStampa::datiPredefiniti();
    d.AliquotaCassa1 = eu(cassa1);
    d.DescrizioneCassa1 = QStringLiteral("Cassa previdenza");
    d.AliquotaRitenuta = eu("20");
    d.AliquotaAltraRitenuta = eu(altraRitenuta);
    d.DescrizioneAltraRitenuta = QStringLiteral("Enasarco");
    AziendaStampa::aziendaInLinea(d);
}

QList<Parola> TestLayoutRitenute::stampa(qint32 id, bool emesso)
{
    const int prima = int(AziendaStampa::pdf().size());
    StampaFatture::StampaFatturaRitenute(Argomenti(id, emesso));
    // Exactly one new PDF has to appear. Otherwise the messages collected by the company go to the
    // log, to show the cause, and the empty list makes the caller's comparisons with printed text
    // fail.
    if (AziendaStampa::pdf().size() != prima + 1) {
        qWarning() << "nessuna stampa" << m_a->messaggi.testi();
        return {};
    }
    return AziendaStampa::parole();
}

// The amounts as stored: column totals, total, amount to pay.
void TestLayoutRitenute::totali()
{
    AziendaStampa::Testata t;
    // The figures fit together: 1000 of fees and 40 for the fund make 1040 taxable, and 22% of
    // that is 228,80. With 50 of other charges the document comes to 1318,80, and taking off the
    // 200 withheld leaves 1118,80 to pay.
    t.imponibile = eu("1040");
    t.cassa1 = eu("40");
    t.iva = eu("228,80");
    t.totaleAltriAddebiti = eu("50");
    t.ritenutaAcconto = eu("200");
    t.importo = eu("1118,80");
    const qint32 id = m_a->fattura(t);
    AziendaStampa::Riga onorario;
    onorario.importo = eu("1000");
    m_a->riga(id, true, onorario);
    AziendaStampa::Riga spese;
    spese.testo = QStringLiteral("Spese");
    spese.importo = eu("50");
    // Kind 1 sends this line to the column of other charges; the fee above keeps the default kind
    // and goes to the fees column.
    spese.tipoAddebito = 1;
    spese.ordine = 1;
    m_a->riga(id, true, spese);
    m_a->rigaIva(id, QStringLiteral("22"), eu("1040"), eu("228,80"));
    const QList<Parola> parole = stampa(id);
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Totale Documento")), QStringLiteral("1.318,80"));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("IMPORTO DA PAGARE")), QStringLiteral("1.118,80"));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Ritenuta di acconto")), QStringLiteral("200,00"));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Cassa previdenza")), QStringLiteral("40,00"));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Sconto Cassa")), QStringLiteral("0,00"));
    // "Totali" is printed in two places, and the position near the left margin picks out the VAT
    // summary.
    for (const Parola &w : ParolePdf::Cerca(parole, QStringLiteral("Totali")))
        if (w.x0 < 50) // the VAT summary's, below the box of the column totals
            QCOMPARE(Testo(Riga(parole, w)), QStringLiteral("Totali 1.040,00 228,80"));
    // "Euro" leads to the line of the column totals. Its first two words are "Totali" and "Euro",
    // so indexes 2 and 3 are the amounts, right-aligned at 153 for other charges and 178 for fees.
    const QList<Parola> euro = Riga(parole, Prima(parole, QStringLiteral("Euro")));
    QCOMPARE(Testo(euro), QStringLiteral("Totali Euro 50,00 1.000,00"));
    QVERIFY(qAbs(euro.at(2).x1 - 153) < 0.3 && qAbs(euro.at(3).x1 - 178) < 0.3);
    QVERIFY(qAbs(Prima(parole, QStringLiteral("1.118,80")).x1 - 192) < 0.3);
    QVERIFY(qAbs(Prima(parole, QStringLiteral("IMPORTO")).y0 - (Piede + 49)) < 1);
    // The captions of the ruled table.
    QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("Descrizione")))),
             QStringLiteral("Descrizione Altri addebiti Onorari Aliq."));
    QVERIFY(qAbs(Prima(parole, QStringLiteral("Onorari")).x0 - 161) < 0.3);
}

void TestLayoutRitenute::righe_data()
{
    QTest::addColumn<int>("tipoAddebito");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<bool>("quantita");
    QTest::addColumn<QString>("attesa"); // the line, then the x its amount ends at
    QTest::addColumn<double>("fine");
    QTest::newRow("altro addebito") << 1 << "12,5" << false << "Consulenza 12,50 22" << 153.;
    QTest::newRow("onorario") << 0 << "12,5" << false << "Consulenza 12,50 22" << 178.;
    // Kind 2 is expected in the fees column, just like kind 0; of the kinds tried here only 1 goes
    // to the other column.
    QTest::newRow("tipo 2") << 2 << "12,5" << false << "Consulenza 12,50 22" << 178.;
    // A zero amount leaves the description alone, without amount or rate. The end position 0 tells
    // righe() to skip the position checks, as there are no such words to index.
    QTest::newRow("importo zero") << 0 << "0" << false << "Consulenza" << 0.;
    // 2 x 1,2345 is 2,469, which is printed rounded to 2,47.
    QTest::newRow("quantità") << 0 << "2,469" << true << "Consulenza 2,47 22" << 178.;
}

void TestLayoutRitenute::righe()
{
    QFETCH(int, tipoAddebito);
    QFETCH(QString, importo);
    QFETCH(bool, quantita);
    QFETCH(QString, attesa);
    QFETCH(double, fine);
    AziendaStampa::Testata t;
    t.imponibile = eu("100");
    t.ritenutaAcconto = eu("20");
    const qint32 id = m_a->fattura(t);
    AziendaStampa::Riga r;
    r.importo = *Currency::daTesto(importo);
    r.tipoAddebito = tipoAddebito;
    // Quantity and unit price are stored in every row, but this flag is true only in the last one,
    // where the line with the calculation is also checked.
    r.richiestaQuantita = quantita;
    r.quantita = eu("2");
    r.importoUnitario = eu("1,2345");
    m_a->riga(id, true, r);
    const QList<Parola> parole = stampa(id);
    const QList<Parola> riga = Riga(parole, Prima(parole, QStringLiteral("Consulenza")));
    QCOMPARE(Testo(riga), attesa);
    if (fine > 0) {
        // The description is a single word, so index 1 is the amount and index 2 the rate; a
        // longer description would shift both.
        QVERIFY(qAbs(riga.at(1).x1 - fine) < 0.3);
        QVERIFY(qAbs(riga.at(2).x1 - 193) < 0.3);
    }
    if (quantita)
        QCOMPARE(Testo(Riga(parole, Prima(parole, QStringLiteral("(2")))), QStringLiteral("(2 x Euro 1,2345)"));
}

void TestLayoutRitenute::etichette_data()
{
    QTest::addColumn<QString>("alqCassa1");
    QTest::addColumn<QString>("cassa1");
    QTest::addColumn<QString>("alqAR");
    // A QVariant, because three cases have to be told apart: no value, zero, and an amount.
    QTest::addColumn<QVariant>("altraRitenuta");
    QTest::addColumn<QString>("ritenuta");
    QTest::addColumn<QStringList>("attese"); // rows 1, "Ritenuta di acconto", 5
    // With the rate at 0 the fund's label disappears but its amount of 10,00 is still printed. The
    // next row is the reverse: the label stays and the zero amount is left blank.
    QTest::newRow("aliquota 0, contributo 10") << "0"
                                               << "10"
                                               << "0" << QVariant(0) << "20" << QStringList{"10,00", "20,00", ""};
    QTest::newRow("aliquota 4, contributo 0")
        << "4"
        << "0"
        << "0" << QVariant(0) << "20" << QStringList{"Cassa previdenza", "20,00", ""};
    QTest::newRow("ritenuta 0") << "4"
                                << "10"
                                << "0" << QVariant(0) << "0" << QStringList{"Cassa previdenza 10,00", "0,00", ""};
    QTest::newRow("altra ritenuta 0") << "4"
                                      << "10"
                                      << "8,5" << QVariant(0) << "20"
                                      << QStringList{"Cassa previdenza 10,00", "20,00", "Enasarco"};
    // A missing amount prints the same as zero: the label alone, because the company's rate is
    // 8,5.
    QTest::newRow("altra ritenuta nulla")
        << "4"
        << "10"
        << "8,5" << QVariant() << "20" << QStringList{"Cassa previdenza 10,00", "20,00", "Enasarco"};
    QTest::newRow("altra ritenuta 8") << "4"
                                      << "10"
                                      << "8,5" << QVariant(8) << "20"
                                      << QStringList{"Cassa previdenza 10,00", "20,00", "Enasarco 8,00"};
}

// A label stands while the company's rate is not 0, an amount while it is not 0.
void TestLayoutRitenute::etichette()
{
    QFETCH(QString, alqCassa1);
    QFETCH(QString, cassa1);
    QFETCH(QString, alqAR);
    QFETCH(QVariant, altraRitenuta);
    QFETCH(QString, ritenuta);
    QFETCH(QStringList, attese);
    // Replaces the rates set by init() and must come before the print, which reads them.
    aliquote(alqCassa1.toLatin1().constData(), alqAR.toLatin1().constData());
    AziendaStampa::Testata t;
    t.imponibile = eu("110");
    t.cassa1 = *Currency::daTesto(cassa1);
    t.ritenutaAcconto = *Currency::daTesto(ritenuta);
    t.altraRitenuta =
        altraRitenuta.isNull() ? std::nullopt : std::optional<Currency>(Currency::daUnita(altraRitenuta.toInt()));
    const qint32 id = m_a->fattura(t);
    m_a->riga(id, true, {});
    const QList<Parola> parole = stampa(id);
    // Rows 1 and 5 are read by height, 188 + 15 = 203 and 188 + 37 = 225, since their labels can
    // be absent. The withholding between them is looked up by its label, which is expected even
    // when the amount is 0,00.
    QCOMPARE(RigaTotali(parole, 15), attese.at(0));
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("Ritenuta di acconto")), attese.at(1));
    QCOMPARE(RigaTotali(parole, 37), attese.at(2));
    const Parola importo = Prima(parole, QStringLiteral("10,00"));
    // The row with a contribution of 0 prints no 10,00, so there is nothing to align; in the
    // others the amount must end at x 192.
    if (!importo.testo.isEmpty())
        QVERIFY(qAbs(importo.x1 - 192) < 0.3);
}

// A pro-forma: no VAT box, the totals block higher, the notice under the footer.
void TestLayoutRitenute::proForma()
{
    AziendaStampa::Testata t;
    t.emesso = false;
    t.imponibile = eu("100");
    t.ritenutaAcconto = eu("20");
    const qint32 id = m_a->fattura(t);
    m_a->riga(id, false, {});
    const QList<Parola> parole = stampa(id, false);
    QVERIFY(Prima(parole, QStringLiteral("Sigla")).testo.isEmpty());
    QVERIFY(qAbs(Prima(parole, QStringLiteral("Documento")).y0 - (Piede + 25)) < 1);
    // The amount to pay sits at 188 + 47 = 235, 2 mm higher than the 237 that totali() expects on
    // an invoice.
    QVERIFY(qAbs(Prima(parole, QStringLiteral("IMPORTO")).y0 - (Piede + 47)) < 1);
    // 100 taxable less 20 withheld, with no VAT or other charges, leaves 80.
    QCOMPARE(DopoEtichetta(parole, QStringLiteral("IMPORTO DA PAGARE")), QStringLiteral("80,00"));
    const Parola studio = Prima(parole, QStringLiteral("Studio"));
    QVERIFY(qAbs(studio.x0 - 15) < 0.3 && qAbs(studio.y0 - (Piede + 50)) < 1);
    const QList<Parola> avviso = Riga(parole, Prima(parole, QStringLiteral("presente")));
    QCOMPARE(Testo(avviso), QStringLiteral("Il presente documento non costituisce fattura"));
    QVERIFY(qAbs((avviso.first().x0 + avviso.last().x1) / 2 - 105) < 0.5);
    // The notice must start more than 2 mm below the bottom of the footer's first word, so the two
    // cannot overlap.
    QVERIFY(avviso.first().y0 > studio.y1 + 2);
}

void TestLayoutRitenute::scelta_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("ritenute");
    QTest::newRow("nessuno") << "" << false;
    // A null other withholding must count as none and keep the plain layout, the same as the row
    // where no amount is set.
    QTest::newRow("altra ritenuta nulla") << "nulla" << false;
    QTest::newRow("sola altra ritenuta") << "AltraRitenuta" << true;
    QTest::newRow("ritenuta") << "RitenutaAcconto" << true;
    QTest::newRow("cassa 1") << "Cassa1" << true;
    QTest::newRow("cassa 2") << "Cassa2" << true;
}

// One choice for every caller: a document whose only such amount is the
// other withholding prints with its totals too.
void TestLayoutRitenute::scelta()
{
    QFETCH(QString, campo);
    QFETCH(bool, ritenute);
    AziendaStampa::Testata t;
    t.imponibile = eu("100");
    t.importo = eu("100");
    // At most one field is changed per row, so the layout that comes out can be attributed to that
    // field alone.
    if (campo == QLatin1String("nulla"))
        t.altraRitenuta.reset();
    else if (campo == QLatin1String("AltraRitenuta"))
        t.altraRitenuta = eu("4");
    else if (campo == QLatin1String("RitenutaAcconto"))
        t.ritenutaAcconto = eu("20");
    else if (campo == QLatin1String("Cassa1"))
        t.cassa1 = eu("4");
    else if (campo == QLatin1String("Cassa2"))
        t.cassa2 = eu("2");
    const qint32 id = m_a->fattura(t);
    m_a->riga(id, true, {});
    StampaFatture::Argomenti a = Argomenti(id);
    a.lInvioEMail = true;
    // Calls the general entry point and not the withholding layout directly, as stampa() does,
    // because the choice between the two layouts is what is being tested.
    StampaFatture::StampaFattura(a);
    const QList<Parola> parole = AziendaStampa::parole();
    QVERIFY(!parole.isEmpty());
    // "PAGARE" belongs to the layout with withholdings and "Netto" to the plain one. Checking both
    // makes sure that exactly one layout was used.
    QCOMPARE(!Prima(parole, QStringLiteral("PAGARE")).testo.isEmpty(), ritenute);
    QCOMPARE(!Prima(parole, QStringLiteral("Netto")).testo.isEmpty(), !ritenute);
}

PROVA_MAIN(TestLayoutRitenute)
} // namespace tst_layout_ritenute

#include "tst_layout_ritenute.moc"
