// The periodic-service inner card of the customer card, without a screen, on
// a real company database: the card prepared for a new or an existing row,
// its checks in their order (a code in another letter case refused without a
// word, the fields' own checks with their focus, an unknown code told), the
// row it gives back as the services grid shows it, the warning when a row's
// amounts change kind, what a changed row keeps, and the catalogue read with
// the code bound.
#include "support/AziendaGruppi.h"
#include "support/ClienteDiProva.h"

#include "common/Connessione.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/GriglieRubrica.h"
#include "customers/SchedaAbbonamento.h"
#include "customers/ValidazioneRubrica.h"
#include "framework/GrigliaRighe.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QtTest>

namespace tst_schedaabbonamento {

namespace tg = tqGestioneTabelle;
namespace sa = SchedaAbbonamento;
using RigheRubrica::Abbonamento;

namespace {

// Passed to each Conferma call here. A refusal carries it back as its own title, which conferma()
// checks, while the warning of avviso() has a title of its own.
const QString Titolo = QStringLiteral("Rubrica clienti");

// Amounts are written as on the card, with a decimal comma: "12,50" is twelve and a half.
Currency euro(const char *t)
{
    return ClienteDiProva::euro(t);
}

// The twelve months from "m=value" pairs (1 to 12), the rest 0.
std::array<Currency, 12> mesi(const QStringList &valori)
{
    std::array<Currency, 12> m{};
    for (const QString &v : valori) {
        const qsizetype uguale = v.indexOf(QLatin1Char('='));
        // Months are counted from 1 in the test rows and from 0 in the array, so "7=1" sets index
        // 6. The part before the sign must be a number from 1 to 12, and the part after it an
        // amount that daTesto can read, since the result is used without a check.
        m[size_t(v.left(uguale).toInt() - 1)] = Currency::daTesto(v.mid(uguale + 1)).value();
    }
    return m;
}

// A card that confirms: service "ASS", the year 2026, one quota in January and July.
sa::Valori cartaValida()
{
    // Starting from NuovaRiga keeps the boxes of a new card: in advance and automatic amounts
    // ticked, start-up date empty. With the service at 100,00, the two quotas make the 200,00 that
    // riga_data() expects wherever the months are left alone.
    sa::Valori v = sa::NuovaRiga();
    v.sigla = QStringLiteral("ASS");
    v.dataInizio = QStringLiteral("01/01/2026");
    v.dataFine = QStringLiteral("31/12/2026");
    v.note = QStringLiteral("Contratto 2026");
    v.mesi[0] = v.mesi[6] = QStringLiteral("1");
    return v;
}

// The card with changes "field=value": sigla, inizio, fine, note, avviamento,
// gen .. dic, and the boxes anticipata, posticipata, singolo, manuali,
// automatici (1 ticked, 0 cleared).
sa::Valori carta(const QStringList &voci)
{
    // The position in this list is the index in the card's months, "gen" 0 up to "dic" 11, so the
    // order must stay that of the calendar.
    static const QStringList nomiMesi = {"gen", "feb", "mar", "apr", "mag", "giu",
                                         "lug", "ago", "set", "ott", "nov", "dic"};
    sa::Valori v = cartaValida();
    for (const QString &voce : voci) {
        // Split at the first equals sign. "sigla=" gives an empty value, which is how the cases
        // clear a field.
        const qsizetype uguale = voce.indexOf(QLatin1Char('='));
        const QString campo = voce.left(uguale), valore = voce.mid(uguale + 1);
        // Worked out for each entry but used by the boxes alone: "1" ticks, whatever else clears.
        const bool spunta = valore == QLatin1String("1");
        // A box changes by itself, without clearing the others: "posticipata=1" leaves
        // "anticipata" ticked from the new card, and the precedence cases of riga_data() rely on
        // that. A name that matches nothing stops the run, since a misspelt field would otherwise
        // leave the card valid and the case would test nothing.
        if (campo == QLatin1String("sigla"))
            v.sigla = valore;
        else if (campo == QLatin1String("inizio"))
            v.dataInizio = valore;
        else if (campo == QLatin1String("fine"))
            v.dataFine = valore;
        else if (campo == QLatin1String("note"))
            v.note = valore;
        else if (campo == QLatin1String("avviamento"))
            v.dataAvviamento = valore;
        else if (campo == QLatin1String("anticipata"))
            v.anticipata = spunta;
        else if (campo == QLatin1String("posticipata"))
            v.posticipata = spunta;
        else if (campo == QLatin1String("singolo"))
            v.singoloMese = spunta;
        else if (campo == QLatin1String("manuali"))
            v.importiManuali = spunta;
        else if (campo == QLatin1String("automatici"))
            v.importiAutomatici = spunta;
        else if (nomiMesi.contains(campo))
            v.mesi[size_t(nomiMesi.indexOf(campo))] = valore;
        else
            qFatal("campo sconosciuto: %s", qPrintable(campo));
    }
    return v;
}

// The card's values in one line, to compare them whole.
QString descrivi(const sa::Valori &v)
{
    // The order of the parts is the one spelled out in nuovaRiga() and daRiga_data(): code, start,
    // end, notes, start-up, twelve months, timing boxes, amount boxes, code editable. A part moved
    // or added here must be moved or added in those literals too. The flags print as 1 or 0.
    return QStringList{v.sigla,
                       v.dataInizio,
                       v.dataFine,
                       v.note,
                       v.dataAvviamento,
                       QStringList(v.mesi.begin(), v.mesi.end()).join(QLatin1Char(' ')),
                       QStringLiteral("anticipata=%1 posticipata=%2 singolo=%3")
                           .arg(v.anticipata)
                           .arg(v.posticipata)
                           .arg(v.singoloMese),
                       QStringLiteral("manuali=%1 automatici=%2").arg(v.importiManuali).arg(v.importiAutomatici),
                       QStringLiteral("modificabile=%1").arg(v.siglaModificabile)}
        .join(QLatin1Char('|'));
}

// A row in one line, every field.
QString descrivi(const Abbonamento &a)
{
    // Amounts are written with four decimals because a month can hold a quota such as 0,1234; with
    // two, a lost digit would pass unseen in andataRitorno(). A null date becomes an empty part.
    QStringList m;
    for (const Currency &c : a.mesi)
        m << c.formatta(QStringLiteral("0.0000"));
    return QStringList{QString::number(a.id),
                       a.sigla,
                       a.note,
                       a.dataAvviamento.toString(Qt::ISODate),
                       a.dataInizio.toString(Qt::ISODate),
                       a.dataFine.toString(Qt::ISODate),
                       m.join(QLatin1Char(' ')),
                       QStringLiteral("manuali=%1 modalita=%2").arg(a.importiManuali).arg(a.modalita),
                       a.descrizione,
                       a.importoPrestazione.formatta(QStringLiteral("0.0000")),
                       QStringLiteral("nuovo=%1 avviamento=%2").arg(a.nuovo).arg(a.avviamento)}
        .join(QLatin1Char('|'));
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a test once for each row of
// the function with the same name ending in "_data". The company in m_a is made before the first
// test and dropped after the last, so the tests share one catalogue.
class TestSchedaAbbonamento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nuovaRiga();
    void prepara_data();
    void prepara();
    void daRiga_data();
    void daRiga();
    void conferma_data();
    void conferma();
    void riga_data();
    void riga();
    void avviso_data();
    void avviso();
    void identita_data();
    void identita();
    void andataRitorno_data();
    void andataRitorno();
    void scrivi_data();
    void scrivi();
    void descrizione_data();
    void descrizione();
    void catalogoIlleggibile();

private:
    // Valid between initTestCase() and cleanupTestCase(), while m_a holds a company.
    std::shared_ptr<tg::Connessione> c() const { return m_a->connessione(); }
    // Held by pointer so that the company starts and ends with the run and not with the test
    // object.
    std::unique_ptr<AziendaGruppi> m_a;
};

// One company for the whole run with the services' catalogue; the cases only read it.
void TestSchedaAbbonamento::initTestCase()
{
    // There is no init() that refills the tables between cases, so a case that changes the
    // database must open a company of its own, as catalogoIlleggibile() does.
    m_a = std::make_unique<AziendaGruppi>();
    ClienteDiProva d(c());
    // Four services, each for a rule of its own: "ASS" in capitals and "web" in small letters for
    // the exact letter case, "PR'1" for an apostrophe inside the code, "NOIMP" for a service with
    // no amount at all. The cases spell these codes, texts and prices out again, so a change here
    // must be followed there.
    d.prestazione(QStringLiteral("ASS"), QStringLiteral("Assistenza software"), euro("100,00"));
    d.prestazione(QStringLiteral("web"), QStringLiteral("Hosting sito"), euro("50,00"));
    d.prestazione(QStringLiteral("PR'1"), QStringLiteral("Prestazione dell'anno"), euro("12,50"));
    d.prestazione(QStringLiteral("NOIMP"), QStringLiteral("Senza importo"), std::nullopt);
}

// Runs after the last test, also when some of them failed.
void TestSchedaAbbonamento::cleanupTestCase()
{
    m_a.reset();
}

// ---- Preparing the card -----------------------------------------------------------------

void TestSchedaAbbonamento::nuovaRiga()
{
    // Five empty parts come first, the code, the two dates, the notes and the start-up date. The
    // months are "0" and not blank. The code can be edited on a new row, while a card made by
    // DaRiga has it locked.
    QCOMPARE(descrivi(sa::NuovaRiga()), QStringLiteral("|||||0 0 0 0 0 0 0 0 0 0 0 0|"
                                                       "anticipata=1 posticipata=0 singolo=0|"
                                                       "manuali=0 automatici=1|modificabile=1"));
}

// The operation is 1 to add and 2 to change, and the selection counts from 1. Adding ignores the
// selected row. Changing with a selection outside 1 to the number of rows gives a new card: with
// two rows, 0, -1 and 3 all expect row 0.
void TestSchedaAbbonamento::prepara_data()
{
    QTest::addColumn<int>("righe");
    QTest::addColumn<int>("nOperazione");
    QTest::addColumn<int>("selezionata");
    QTest::addColumn<int>("riga"); // the row the card will write, 0 a new one

    QTest::newRow("aggiunta con una riga scelta") << 2 << 1 << 1 << 0;
    QTest::newRow("modifica della seconda") << 2 << 2 << 2 << 2;
    QTest::newRow("modifica della prima") << 2 << 2 << 1 << 1;
    QTest::newRow("modifica senza riga scelta") << 2 << 2 << 0 << 0;
    QTest::newRow("modifica con selezione negativa") << 2 << 2 << -1 << 0;
    QTest::newRow("modifica oltre le righe") << 2 << 2 << 3 << 0;
    QTest::newRow("modifica in una griglia vuota") << 0 << 2 << 1 << 0;
}

void TestSchedaAbbonamento::prepara()
{
    QFETCH(int, righe);
    QFETCH(int, nOperazione);
    QFETCH(int, selezionata);
    QFETCH(int, riga);

    std::vector<Abbonamento> lista;
    // Rows get ids 11, 12 and codes "S1", "S2", so that a card taken from the wrong row is seen.
    for (int i = 1; i <= righe; ++i) {
        Abbonamento a;
        a.id = 10 + i;
        a.sigla = QStringLiteral("S%1").arg(i);
        lista.push_back(a);
    }
    const sa::Preparazione p = sa::Prepara(lista, nOperazione, selezionata);
    QCOMPARE(p.riga, riga);
    // The whole card is compared with what NuovaRiga or DaRiga gives for the same row. Row numbers
    // start at 1 and the vector at 0: row 2 is lista[1].
    QCOMPARE(descrivi(p.valori), descrivi(riga == 0 ? sa::NuovaRiga() : sa::DaRiga(lista[size_t(riga - 1)])));
    // Checked against a literal as well, because the comparison above calls DaRiga on both sides
    // and would not notice an error that both share.
    QCOMPARE(p.valori.sigla, riga == 0 ? QString() : QStringLiteral("S%1").arg(riga));
}

// The timing number decides the box: 0 in advance, 1 in arrears, 2 a single month. The code comes
// out locked whatever the row holds.
void TestSchedaAbbonamento::daRiga_data()
{
    QTest::addColumn<int>("modalita");
    QTest::addColumn<bool>("manuali");
    QTest::addColumn<QStringList>("valori"); // month=value
    QTest::addColumn<QDate>("inizio");
    QTest::addColumn<QDate>("avviamento");
    QTest::addColumn<QString>("attesa");

    QTest::newRow("anticipato automatico")
        << 0 << false << QStringList{"1=1", "7=1"} << QDate(2026, 1, 1) << QDate()
        << "ASS|01/01/2026|31/12/2026|Nota||1 0 0 0 0 0 1 0 0 0 0 0|anticipata=1 posticipata=0 singolo=0|"
           "manuali=0 automatici=1|modificabile=0";
    // The amount is typed as 1.234,56 and shown as 1234,56, without the thousands dot. Decimals
    // lose their trailing zeros, so a half is "0,5", and a negative month keeps its sign. The
    // missing start date becomes an empty field.
    QTest::newRow("posticipato manuale con decimali")
        << 1 << true << QStringList{"1=1.234,56", "4=0,5", "12=-10"} << QDate() << QDate(2025, 9, 15)
        << "ASS||31/12/2026|Nota|15/09/2025|1234,56 0 0 0,5 0 0 0 0 0 0 0 -10|"
           "anticipata=0 posticipata=1 singolo=0|manuali=1 automatici=0|modificabile=0";
    // Quotas keep four decimals on the card: 0,1234 is not cut to 0,12.
    QTest::newRow("annuale a quote frazionarie")
        << 2 << false << QStringList{"12=2,5", "6=0,1234"} << QDate(2026, 2, 28) << QDate()
        << "ASS|28/02/2026|31/12/2026|Nota||0 0 0 0 0 0,1234 0 0 0 0 0 2,5|anticipata=0 posticipata=0 singolo=1|"
           "manuali=0 automatici=1|modificabile=0";
    // A timing the card does not know ticks none of its boxes.
    QTest::newRow("modalità sconosciuta")
        << 7 << false << QStringList{} << QDate() << QDate()
        << "ASS||31/12/2026|Nota||0 0 0 0 0 0 0 0 0 0 0 0|anticipata=0 posticipata=0 singolo=0|"
           "manuali=0 automatici=1|modificabile=0";
}

void TestSchedaAbbonamento::daRiga()
{
    QFETCH(int, modalita);
    QFETCH(bool, manuali);
    QFETCH(QStringList, valori);
    QFETCH(QDate, inizio);
    QFETCH(QDate, avviamento);
    QFETCH(QString, attesa);

    // Notes and end date are the same in all the cases, which is why "Nota" and 31/12/2026 recur
    // in each expected text.
    Abbonamento a;
    a.id = 5;
    a.sigla = QStringLiteral("ASS");
    a.note = QStringLiteral("Nota");
    a.dataInizio = inizio;
    a.dataFine = QDate(2026, 12, 31);
    a.dataAvviamento = avviamento;
    a.mesi = mesi(valori);
    a.importiManuali = manuali;
    a.modalita = modalita;
    QCOMPARE(descrivi(sa::DaRiga(a)), attesa);
}

// ---- Confirming: the checks in their order ---------------------------------------------------

void TestSchedaAbbonamento::conferma_data()
{
    QTest::addColumn<QStringList>("voci");
    QTest::addColumn<QString>("esito"); // "riga" written, "silenzio" refused without a word, else the message
    QTest::addColumn<QString>("fuoco");

    // The focus defaults to empty because cases that are written or refused in silence have no
    // field to go to.
    auto riga = [](const char *nome, const QStringList &voci, const QString &esito, const char *fuoco = "") {
        QTest::newRow(nome) << voci << esito << QString::fromLatin1(fuoco);
    };
    // The two words stand for outcomes without a message; other text in this column is compared
    // with the refusal's description in full.
    const QString scritta = QStringLiteral("riga"), silenzio = QStringLiteral("silenzio");

    riga("valida", {}, scritta);
    // The code must be the catalogue's own, letter case included: else nothing is said.
    riga("sigla in un'altra forma", {"sigla=Ass"}, silenzio);
    // The catalogue holds "web", so the capitals are refused, just as "Ass" is for "ASS": neither
    // form is preferred, the stored one counts.
    riga("sigla maiuscola di una minuscola", {"sigla=WEB"}, silenzio);
    riga("sigla minuscola esatta", {"sigla=web"}, scritta);
    riga("sigla con apostrofo", {"sigla=PR'1"}, scritta);
    riga("sigla senza importo", {"sigla=NOIMP"}, scritta);
    // The end date is wrong too, yet nothing is told: the letter case is looked at before the
    // fields.
    riga("sigla in un'altra forma prima dei campi", {"sigla=Ass", "fine=xx"}, silenzio);
    // The fields' own checks, in the order of the card.
    riga("sigla vuota", {"sigla="}, "Sigla prestazione obbligatorio!", "txtProgramma");
    // A code made of blanks counts as empty and gets the same message as no code.
    riga("sigla di soli spazi", {"sigla=  "}, "Sigla prestazione obbligatorio!", "txtProgramma");
    riga("sigla vuota prima delle date", {"sigla=", "inizio=xx"}, "Sigla prestazione obbligatorio!", "txtProgramma");
    // From here each check is paired with a later field that is also wrong, and the message must
    // be that of the earlier one. The order is code, start-up date, start date, end date, then the
    // months.
    riga("avviamento errato", {"avviamento=32/01/2026"}, "Data avviamento non valido!", "txtAvviamento");
    riga("avviamento prima dell'inizio", {"avviamento=x", "inizio=y"}, "Data avviamento non valido!", "txtAvviamento");
    // Well written but not in the calendar: February has no 31st, and the end date below asks for
    // month 13. Both are refused like plain text.
    riga("inizio errato", {"inizio=31/02/2026"}, "Data inizio assistenza non valido!", "txtInizio");
    riga("inizio prima della fine", {"inizio=x", "fine=y"}, "Data inizio assistenza non valido!", "txtInizio");
    riga("fine errata", {"fine=1/13/2026"}, "Data fine assistenza non valido!", "txtFine");
    riga("date prima dei mesi", {"gen=x", "fine=y"}, "Data fine assistenza non valido!", "txtFine");
    // The dates may be left out; they are checked when something is typed.
    riga("date vuote", {"inizio=", "fine="}, scritta);
    // Six digits without separators are accepted. This case checks the acceptance alone, not which
    // day comes out.
    riga("data in cifre", {"inizio=010126"}, scritta);
    riga("mese non numerico", {"mar=abc"}, "Marzo non valido!", "txtMar");
    // Both months are wrong and February is told, as the months are checked in calendar order and
    // not in the order the case lists them.
    riga("mesi in ordine", {"dic=x", "feb=y"}, "Febbraio non valido!", "txtFeb");
    // The limit itself is allowed: 10000 is refused and 9999 passes. There is no matching refusal
    // for -5.
    riga("mese oltre il massimo", {"apr=10000"}, "Aprile non può essere superiore a 9.999,00!", "txtApr");
    riga("mese al massimo", {"apr=9999"}, scritta);
    riga("mese negativo", {"apr=-5"}, scritta);
    riga("mese vuoto", {"mag="}, scritta);
    // An empty month or a lone minus sign is no error. riga_data() shows that it then counts as
    // zero.
    riga("mese con il solo segno", {"mag=-"}, scritta);
    // A code not in the catalogue is told, after the fields' checks.
    riga("sigla inesistente", {"sigla=XYZ"}, "Sigla prestazione inesistente!", "txtProgramma");
    // The unknown code gives way to the wrong date. Against the letter case above, this fixes both
    // ends of the order: another letter case first, then the fields, then a code that does not
    // exist.
    riga("sigla inesistente dopo i campi", {"sigla=XYZ", "inizio=xx"}, "Data inizio assistenza non valido!",
         "txtInizio");
}

void TestSchedaAbbonamento::conferma()
{
    QFETCH(QStringList, voci);
    QFETCH(QString, esito);
    QFETCH(QString, fuoco);

    const sa::Valori v = carta(voci);
    // Each case runs twice, as a new row and as a change of row 9, and the outcome must be the
    // same. The existing row has the card's own code and leaves its amount kind at the default, so
    // no warning is due.
    for (const bool nuova : {true, false}) {
        Abbonamento esistente;
        esistente.id = 9;
        esistente.sigla = v.sigla;
        try {
            const std::optional<sa::Esito> e = sa::Conferma(v, nuova ? nullptr : &esistente, c(), Titolo);
            // A silent refusal is an empty result, neither an exception nor a row. The loop goes
            // on so that the existing row is tried too.
            if (esito == QLatin1String("silenzio")) {
                QVERIFY(!e);
                continue;
            }
            // Reached when the card was accepted. If a refusal was expected, this comparison fails
            // and prints the message that did not come.
            QCOMPARE(QStringLiteral("riga"), esito);
            QVERIFY(e);
            QCOMPARE(e->riga.sigla, v.sigla);
            QVERIFY(!e->avviso);
        } catch (const ValidazioneRubrica::RifiutoScheda &r) {
            // Reached on a refusal. Where a row or silence was expected, the description does not
            // match those words and the case fails here, so no separate check is needed.
            QCOMPARE(r.Descrizione(), esito);
            QCOMPARE(r.Fuoco(), fuoco);
            QCOMPARE(r.Stile(), 48);
            QCOMPARE(r.Titolo(), Titolo);
            QCOMPARE(r.Pagina(), -1);
        }
    }
}

// ---- Confirming: the row, as the services grid shows it ---------------------------------

void TestSchedaAbbonamento::riga_data()
{
    QTest::addColumn<QStringList>("voci");
    QTest::addColumn<int>("modalita");
    QTest::addColumn<bool>("manuali");
    QTest::addColumn<QString>("mesiGriglia");     // MesiFatturazione
    QTest::addColumn<QString>("importoGriglia");  // Importo
    QTest::addColumn<QString>("modalitaGriglia"); // DescrizioneModalita
    QTest::addColumn<QString>("prestazione");     // Prestazione

    const QString assistenza = QStringLiteral("Assistenza software");
    // The amount in the grid is the sum of the quotas times the service's price: (1 + 1) x 100,00
    // = 200,00.
    QTest::newRow("anticipato a quote") << QStringList{} << 0 << false << "   GEN   LUG"
                                        << "200,00"
                                        << "Anticip." << assistenza;
    QTest::newRow("posticipato") << QStringList{"anticipata=0", "posticipata=1"} << 1 << false << "   GEN   LUG"
                                 << "200,00"
                                 << "Posticip." << assistenza;
    QTest::newRow("annuale") << QStringList{"anticipata=0", "singolo=1", "gen=0", "lug=0", "dic=1"} << 2 << false
                             << "   DIC"
                             << "100,00"
                             << "Annuale" << assistenza;
    // Two timing boxes are ticked here and in the next case. The single month wins over in
    // arrears, and in arrears wins over in advance.
    QTest::newRow("annuale prevale sul posticipato")
        << QStringList{"anticipata=0", "posticipata=1", "singolo=1"} << 2 << false << "   GEN   LUG"
        << "200,00"
        << "Annuale" << assistenza;
    QTest::newRow("posticipato prevale sull'anticipato") << QStringList{"posticipata=1"} << 1 << false << "   GEN   LUG"
                                                         << "200,00"
                                                         << "Posticip." << assistenza;
    // With manual amounts the months hold money and not quotas, so they are added without the
    // price: 150,5 + 49,5 = 200,00. July, set to 0, drops out of the list of months.
    QTest::newRow("importi manuali") << QStringList{"manuali=1", "automatici=0", "gen=150,5", "apr=49,5", "lug=0"} << 0
                                     << true << "   GEN   APR"
                                     << "200,00"
                                     << "Anticip." << assistenza;
    // A quota need not be whole: 2,5 x 100,00 = 250,00.
    QTest::newRow("quote frazionarie") << QStringList{"gen=2,5", "lug=0"} << 0 << false << "   GEN"
                                       << "250,00"
                                       << "Anticip." << assistenza;
    // January is empty and July holds a lone minus sign: both read as zero, leaving October with 1
    // x 100,00.
    QTest::newRow("mesi vuoti o col solo segno") << QStringList{"gen=", "lug=-", "ott=1"} << 0 << false << "   OTT"
                                                 << "100,00"
                                                 << "Anticip." << assistenza;
    // January and July are already set by the valid card, so ten entries complete the year: 12 x
    // 100,00 = 1.200,00.
    QTest::newRow("tutti i mesi") << QStringList{"feb=1", "mar=1", "apr=1", "mag=1", "giu=1",
                                                 "ago=1", "set=1", "ott=1", "nov=1", "dic=1"}
                                  << 0 << false
                                  << "   GEN   FEB   MAR   APR   MAG   GIU   LUG   AGO   SET   OTT   NOV   DIC"
                                  << "1.200,00"
                                  << "Anticip." << assistenza;
    // Without a price the amount is 0,00, but the months are still listed.
    QTest::newRow("prestazione senza importo") << QStringList{"sigla=NOIMP"} << 0 << false << "   GEN   LUG"
                                               << "0,00"
                                               << "Anticip."
                                               << "Senza importo";
    // 2 x 12,50 = 25,00, with the apostrophe both in the code and in the description.
    QTest::newRow("prestazione con apostrofo") << QStringList{"sigla=PR'1"} << 0 << false << "   GEN   LUG"
                                               << "25,00"
                                               << "Anticip."
                                               << "Prestazione dell'anno";
}

void TestSchedaAbbonamento::riga()
{
    QFETCH(QStringList, voci);
    QFETCH(int, modalita);
    QFETCH(bool, manuali);
    QFETCH(QString, mesiGriglia);
    QFETCH(QString, importoGriglia);
    QFETCH(QString, modalitaGriglia);
    QFETCH(QString, prestazione);

    const sa::Valori v = carta(voci);
    const std::optional<sa::Esito> e = sa::Conferma(v, nullptr, c(), Titolo);
    // Must come before the reference below is taken: there is no row to refer to when the result
    // is empty.
    QVERIFY(e);
    const Abbonamento &a = e->riga;
    QCOMPARE(a.modalita, modalita);
    QCOMPARE(a.importiManuali, manuali);
    QCOMPARE(a.descrizione, prestazione);
    QCOMPARE(a.note, QStringLiteral("Contratto 2026"));
    QCOMPARE(a.dataInizio, QDate(2026, 1, 1));
    QCOMPARE(a.dataFine, QDate(2026, 12, 31));
    QVERIFY(a.dataAvviamento.isNull());

    // The row goes through the real grid, which works out amount, months and timing text from it.
    // This also proves that Conferma filled in the service's price, which no check above reads.
    // Grid rows count from 1.
    GrigliaRighe g;
    GriglieRubrica::ImpostaColonne(g, GriglieRubrica::Prestazioni);
    GriglieRubrica::Mostra(g, std::vector<Abbonamento>{a});
    QCOMPARE(g.Righe(), 1);
    QCOMPARE(g.TestoCella(1, QStringLiteral("Sigla")), v.sigla);
    QCOMPARE(g.TestoCella(1, QStringLiteral("Prestazione")), prestazione);
    QCOMPARE(g.TestoCella(1, QStringLiteral("Importo")), importoGriglia);
    QCOMPARE(g.TestoCella(1, QStringLiteral("MesiFatturazione")), mesiGriglia);
    QCOMPARE(g.TestoCella(1, QStringLiteral("DescrizioneModalita")), modalitaGriglia);
}

// ---- Confirming a changed row ----------------------------------------------------------------

void TestSchedaAbbonamento::avviso_data()
{
    QTest::addColumn<bool>("nuova");
    QTest::addColumn<bool>("eranoManuali");
    QTest::addColumn<bool>("sonoManuali");
    QTest::addColumn<QString>("avviso"); // "" none

    QTest::newRow("da automatici a manuali")
        << false << false << true << "È stato modificato il valore di Importi Periodici da Automatico a Manuale!";
    QTest::newRow("da manuali a automatici")
        << false << true << false << "È stato modificato il valore di Importi Periodici da Manuale a Automatico!";
    QTest::newRow("automatici invariati") << false << false << false << "";
    QTest::newRow("manuali invariati") << false << true << true << "";
    // A new row has no earlier kind to compare with, so choosing manual amounts on it gives no
    // warning.
    QTest::newRow("riga nuova manuale") << true << false << true << "";
}

void TestSchedaAbbonamento::avviso()
{
    QFETCH(bool, nuova);
    QFETCH(bool, eranoManuali);
    QFETCH(bool, sonoManuali);
    QFETCH(QString, avviso);

    Abbonamento esistente;
    esistente.id = 3;
    esistente.sigla = QStringLiteral("ASS");
    esistente.importiManuali = eranoManuali;
    // Both boxes are set together, since carta() does not clear one when the other is ticked.
    const sa::Valori v =
        carta({sonoManuali ? "manuali=1" : "manuali=0", sonoManuali ? "automatici=0" : "automatici=1"});
    const std::optional<sa::Esito> e = sa::Conferma(v, nuova ? nullptr : &esistente, c(), Titolo);
    QVERIFY(e);
    // Told or not, the row is written as the card says.
    QCOMPARE(e->riga.importiManuali, sonoManuali);
    QCOMPARE(e->avviso.has_value(), !avviso.isEmpty());
    if (e->avviso) {
        // The title is the warning's own and not the one passed to Conferma.
        QCOMPARE(e->avviso->testo, avviso);
        QCOMPARE(e->avviso->stile, 48);
        QCOMPARE(e->avviso->titolo, QStringLiteral("Avvertenza importante"));
    }
}

void TestSchedaAbbonamento::identita_data()
{
    QTest::addColumn<bool>("nuova");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("nuovo");
    QTest::addColumn<bool>("avviamento");
    QTest::addColumn<int>("idAtteso");
    QTest::addColumn<bool>("nuovoAtteso");
    QTest::addColumn<bool>("avviamentoAtteso");

    // Identity comes from the existing row when there is one: id 17 stays 17, and a row added but
    // not saved keeps id 0 and stays marked new. With no existing row the result has id 0 and is
    // new. The start-up mark is carried over in the same way.
    QTest::newRow("aggiunta") << true << 0 << false << false << 0 << true << false;
    QTest::newRow("riga caricata") << false << 17 << false << false << 17 << false << false;
    QTest::newRow("riga aggiunta non salvata") << false << 0 << true << false << 0 << true << false;
    QTest::newRow("riga con avviamento accettato") << false << 0 << true << true << 0 << true << true;
}

void TestSchedaAbbonamento::identita()
{
    QFETCH(bool, nuova);
    QFETCH(int, id);
    QFETCH(bool, nuovo);
    QFETCH(bool, avviamento);
    QFETCH(int, idAtteso);
    QFETCH(bool, nuovoAtteso);
    QFETCH(bool, avviamentoAtteso);

    Abbonamento esistente;
    esistente.id = id;
    esistente.sigla = QStringLiteral("ASS");
    esistente.nuovo = nuovo;
    esistente.avviamento = avviamento;
    const std::optional<sa::Esito> e = sa::Conferma(cartaValida(), nuova ? nullptr : &esistente, c(), Titolo);
    QVERIFY(e);
    QCOMPARE(e->riga.id, idAtteso);
    QCOMPARE(e->riga.nuovo, nuovoAtteso);
    QCOMPARE(e->riga.avviamento, avviamentoAtteso);
}

// A row opened and confirmed unchanged comes back as it was.
void TestSchedaAbbonamento::andataRitorno_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<int>("modalita");
    QTest::addColumn<bool>("manuali");
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<QDate>("inizio");
    QTest::addColumn<QDate>("fine");
    QTest::addColumn<QDate>("avviamento");
    QTest::addColumn<QString>("note");

    QTest::newRow("anticipato a quote con date") << "ASS" << 0 << false << QStringList{"1=1", "7=1"}
                                                 << QDate(2026, 1, 1) << QDate(2026, 12, 31) << QDate() << "Nota";
    // The code in small letters, amounts with thousands, decimals and a sign, and no start or end
    // date: the values most easily altered by a passage through text.
    QTest::newRow("posticipato manuale con decimali")
        << "web" << 1 << true << QStringList{"1=1.234,56", "4=0,5", "12=-10"} << QDate() << QDate()
        << QDate(2025, 9, 15) << "";
    // Four decimals, a leap day, and notes with an accent, an apostrophe and a line break, which
    // must come back unchanged.
    QTest::newRow("annuale a quattro decimali") << "PR'1" << 2 << false << QStringList{"6=0,1234", "12=2,5"}
                                                << QDate(2024, 2, 29) << QDate() << QDate() << "Più righe\r\nd'appunti";
    QTest::newRow("senza mesi") << "NOIMP" << 0 << false << QStringList{} << QDate() << QDate() << QDate() << "";
}

void TestSchedaAbbonamento::andataRitorno()
{
    QFETCH(QString, sigla);
    QFETCH(int, modalita);
    QFETCH(bool, manuali);
    QFETCH(QStringList, valori);
    QFETCH(QDate, inizio);
    QFETCH(QDate, fine);
    QFETCH(QDate, avviamento);
    QFETCH(QString, note);

    // As the load reads it: with the service's description and amount.
    const ArchivioGriglieRubrica archivio(c());
    // Checked before use, because an unknown code gives no data to read from.
    const auto prestazione = archivio.DatiPrestazione(sigla);
    QVERIFY(prestazione);
    Abbonamento a;
    a.id = 41;
    a.sigla = sigla;
    a.note = note;
    a.dataInizio = inizio;
    a.dataFine = fine;
    a.dataAvviamento = avviamento;
    a.mesi = mesi(valori);
    a.importiManuali = manuali;
    a.modalita = modalita;
    a.descrizione = prestazione->descrizione;
    // Conferma takes description and price from the catalogue, so they must be set here from the
    // same source or the full comparison below would differ.
    a.importoPrestazione = prestazione->importo;

    // The row is both the source of the card and the existing row, so id 41 and the marks have to
    // come back with the rest.
    const std::optional<sa::Esito> e = sa::Conferma(sa::DaRiga(a), &a, c(), Titolo);
    QVERIFY(e);
    QVERIFY(!e->avviso);
    QCOMPARE(descrivi(e->riga), descrivi(a));
}

// ---- Into the list ------------------------------------------------------------------------------

void TestSchedaAbbonamento::scrivi_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<int>("scritta");
    QTest::addColumn<QString>("sigle");

    // Row 0 appends, and the value returned is the number of the row written, counted from 1:
    // after two rows it is 3. A row that exists is replaced in place, and 5, past the end, appends
    // like 0.
    QTest::newRow("nuova in fondo") << 0 << 3 << "A B N";
    QTest::newRow("prima") << 1 << 1 << "N B";
    QTest::newRow("ultima") << 2 << 2 << "A N";
    QTest::newRow("oltre le righe") << 5 << 3 << "A B N";
}

void TestSchedaAbbonamento::scrivi()
{
    QFETCH(int, riga);
    QFETCH(int, scritta);
    QFETCH(QString, sigle);

    std::vector<Abbonamento> righe(2);
    righe[0].sigla = QStringLiteral("A");
    righe[1].sigla = QStringLiteral("B");
    Abbonamento n;
    n.sigla = QStringLiteral("N");
    // The call changes the vector itself, so the codes are collected after it.
    QCOMPARE(sa::Scrivi(righe, riga, n), scritta);
    QStringList s;
    for (const Abbonamento &a : righe)
        s << a.sigla;
    QCOMPARE(s.join(QLatin1Char(' ')), sigle);
}

// ---- The service's description beside its code -------------------------------------------------

void TestSchedaAbbonamento::descrizione_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<bool>("mostrata");
    QTest::addColumn<QString>("testo");

    QTest::newRow("vuota") << "" << false << "";
    QTest::newRow("esistente") << "ASS" << true << "Assistenza software";
    // Here letter case does not matter: "ass" shows the description, although Conferma would
    // refuse that code in silence.
    QTest::newRow("in un'altra forma") << "ass" << true << "Assistenza software";
    QTest::newRow("con apostrofo") << "PR'1" << true << "Prestazione dell'anno";
    QTest::newRow("inesistente") << "XYZ" << false << "";
    // The quotes are part of the value looked for and do not end the query's text, so no service
    // matches and nothing is shown.
    QTest::newRow("apostrofo che chiude la stringa") << "' OR '1'='1" << false << "";
}

void TestSchedaAbbonamento::descrizione()
{
    QFETCH(QString, sigla);
    QFETCH(bool, mostrata);
    QFETCH(QString, testo);

    const std::optional<QString> d = sa::Descrizione(sigla, c());
    // An unknown or empty code gives an empty result, not an empty text.
    QCOMPARE(d.has_value(), mostrata);
    if (d)
        QCOMPARE(*d, testo);
}

// A catalogue that cannot be read is the data layer's error, not a refusal of the card.
void TestSchedaAbbonamento::catalogoIlleggibile()
{
    // A company of its own, because dropping the table would break the catalogue the other tests
    // share.
    AziendaGruppi a;
    a.connessione()->Esegui(QStringLiteral("DROP TABLE Programmi"));
    try {
        (void)sa::Conferma(cartaValida(), nullptr, a.connessione(), Titolo);
        QFAIL("nessun errore");
    } catch (const ValidazioneRubrica::RifiutoScheda &r) {
        // The refusal is caught before Errore so that it fails the test even if it were a kind of
        // Errore. The empty handler below is the expected way out.
        QFAIL(qPrintable(r.Descrizione()));
    } catch (const Errore &) {
    }
    // The description lookup must raise the error too: an empty result would look like a code that
    // does not exist.
    QVERIFY_THROWS_EXCEPTION(Errore, sa::Descrizione(QStringLiteral("ASS"), a.connessione()));
}

PROVA_MAIN(TestSchedaAbbonamento)
} // namespace tst_schedaabbonamento

#include "tst_schedaabbonamento.moc"
