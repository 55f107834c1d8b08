// The generation of a month's periodic charges on a real company database:
// the row of each kind of subscription (periods, amounts and quantities,
// line texts, VAT codes and exemptions), the questions and messages of a run
// in their order, the zero-price list, the rows a run never touches, and the
// database left as it was by a refusal, a No, nothing to generate and a
// failure while writing.
#include "support/DittaAbbonamenti.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "subscriptions/GenerazioneAddebiti.h"

#include <QtTest>

#include <sqlite3.h>

#include <new>
#include <stdexcept>

namespace tst_generazioneaddebiti {

namespace tg = tqGestioneTabelle;

namespace {

using Esito = GenerazioneAddebiti::Esito;

// One subscription of customer 7 and the run that generates its month.
struct Caso
{
    DittaAbbonamenti::Abbonamento abbonamento;
    // May 2024 is the month the shared expected row in riga_data describes, so changing these
    // defaults breaks every case that compares with it.
    int mese = 5;
    int anno = 2024;
    // A fixed clock keeps results independent of the day the tests run. Its year, 2024, is also
    // the one a customer's exemption must carry to count.
    QDateTime adesso = QDateTime(QDate(2024, 6, 10), QTime(10, 0));
    // The exemption belongs to the customer, not the subscription: riga() hands these two strings
    // to anagrafiche(), which writes them on customer 7. Left null, the customer has none.
    QString esenzione;
    QString annoEsenzione;
};

// The baseline: service ASS "Canone assistenza" at 25,00 with VAT code 22
// and account R01; 100,00 by hand in every month, in advance, since 2020.
Caso base()
{
    Caso c;
    c.abbonamento.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("100"));
    return c;
}

// The months come as "month:amount" pairs, and a month left out counts as zero. The mode is a
// QVariant so that a case can also pass a missing one. In the cases below 0 charges in advance, 1
// in arrears and 2 for the whole year.
Caso conMesi(const QString &mesi, QVariant modalita, int mese, bool manuali = true)
{
    Caso c = base();
    c.abbonamento.mesi = DittaAbbonamenti::mesi(mesi);
    c.abbonamento.modalita = std::move(modalita);
    c.abbonamento.importiManuali = manuali;
    c.mese = mese;
    return c;
}

// Both dates are QVariant because the cases need more than plain dates: a null start, a null end
// (no end at all) and a start that carries a time of day.
Caso conDate(QVariant inizio, QVariant fine)
{
    Caso c = base();
    c.abbonamento.inizio = std::move(inizio);
    c.abbonamento.fine = std::move(fine);
    return c;
}

// What valore means depends on manuali. By hand it is the amount itself. Otherwise it is a
// quantity to multiply by the service's price, so "4" on ASS gives 4 x 25,00 = 100,00.
Caso conPrestazione(const QString &sigla, bool manuali, const QString &valore)
{
    Caso c = base();
    c.abbonamento.sigla = sigla;
    c.abbonamento.importiManuali = manuali;
    c.abbonamento.mesi = DittaAbbonamenti::ogniMese(valore);
    return c;
}

// The year generated and today's date are separate arguments because the exemption cases need them
// to differ, as when December 2024 is generated in January 2025.
Caso conEsenzione(const QString &codice, const QString &anno, int mese, int annoGenerato, const QDate &oggi)
{
    Caso c = base();
    c.esenzione = codice;
    c.annoEsenzione = anno;
    c.mese = mese;
    c.anno = annoGenerato;
    c.adesso = QDateTime(oggi, QTime(9, 30));
    return c;
}

// The codes, services and customers every case starts from.
void anagrafiche(const DittaAbbonamenti &d, const QString &esenzione = QString(),
                 const QString &annoEsenzione = QString())
{
    // The first argument is the code and the second its rate. Code N2 below has rate 0, so a row
    // exempted with it shows 0,00 where the others show 22,00.
    d.siglaIva(QStringLiteral("22"), QStringLiteral("22"));
    d.siglaIva(QStringLiteral("10"), QStringLiteral("10"));
    d.siglaIva(QStringLiteral("4"), QStringLiteral("4"));
    d.siglaIva(QStringLiteral("N2"), QStringLiteral("0"));
    d.conto(QStringLiteral("R01"));
    d.prestazione(QStringLiteral("ASS"), QStringLiteral("Canone assistenza"), QStringLiteral("25"),
                  QStringLiteral("22"), QStringLiteral("R01"));
    // No account is given here, so rows of this service end with an empty account field. With a
    // price of 0 it also drives the zero-price question.
    d.prestazione(QStringLiteral("ZERO"), QStringLiteral("Servizio gratuito"), QStringLiteral("0"),
                  QStringLiteral("10"));
    // The trailing 1 is the kind of charge. It must come out as the last field of the generated
    // row, where the other services give 0.
    d.prestazione(QStringLiteral("RIM"), QStringLiteral("Rimborso spese"), QStringLiteral("25"), QStringLiteral("10"),
                  QString(), 1);
    // Code 99 is deliberately not among the codes registered above, so the run meets a service
    // whose VAT code has no rate to look up.
    d.prestazione(QStringLiteral("IGNOTA"), QStringLiteral("Sigla ignota"), QStringLiteral("25"), QStringLiteral("99"));
    d.cliente(7, QStringLiteral("Rossi Srl"), esenzione, annoEsenzione);
}

// The answers of a run and what it was asked, in order: "precedente",
// "zero:<list>", "numero:<n>", "attesa"; a "!" after one asked inside a
// transaction.
struct Dialogo
{
    // The three flags are the fixed answers to the three questions, all Yes by default. A test
    // passes false for the question at which the run should stop.
    explicit Dialogo(std::shared_ptr<tg::Connessione> c, bool precedente = true, bool zero = true, bool numero = true)
        : connessione(std::move(c))
    {
        // This lambda holds the address of the Dialogo, and the callbacks below hold copies of the
        // lambda. A copied Dialogo would therefore go on logging into the original, so keep each
        // one where it was built and alive for the whole run.
        auto nota = [this](const QString &evento) {
            // The level is read at the moment of the call, on the same connection the run works
            // with. A question asked while a transaction is open is thus logged as "numero:3!" and
            // fails the comparison with the expected list.
            eventi << evento + (connessione->LivelloTransazione() > 0 ? QStringLiteral("!") : QString());
        };
        // Captured by value, since the answer is a constructor parameter that is gone by the time
        // the run calls back.
        interlocutore.generazionePrecedente = [=] {
            nota(QStringLiteral("precedente"));
            return precedente;
        };
        interlocutore.clientiImportoZero = [=](const QString &elenco) {
            nota(QStringLiteral("zero:") + elenco);
            return zero;
        };
        interlocutore.numeroAddebiti = [=](int n) {
            nota(QStringLiteral("numero:%1").arg(n));
            return numero;
        };
        // This one also captures the object itself, so that allAttesa is looked up when the wait
        // begins. A test can then set the hook after building the Dialogo. The event is logged
        // before the hook runs.
        interlocutore.inizioScrittura = [this, nota] {
            nota(QStringLiteral("attesa"));
            if (allAttesa)
                allAttesa();
        };
    }
    std::shared_ptr<tg::Connessione> connessione;
    GenerazioneAddebiti::Interlocutore interlocutore;
    QStringList eventi;
    // Empty unless a test sets it. It runs at the last point before writing starts, which lets a
    // test change the database between the questions and the transaction.
    std::function<void()> allAttesa;
};

// Runs one generation on the company's own connection, with a clock that gives the same instant at
// each call. Tests that need a clock that fails must call Genera themselves.
GenerazioneAddebiti::Risultato genera(const DittaAbbonamenti &d, Dialogo &dialogo, int mese = 5, int anno = 2024,
                                      const QDateTime &adesso = QDateTime(QDate(2024, 6, 10), QTime(10, 0)))
{
    GenerazioneAddebiti g(d.connessione());
    return g.Genera({.mese = mese, .anno = anno, .adesso = [adesso] { return adesso; }}, dialogo.interlocutore);
}

} // namespace

// Each test builds its own DittaAbbonamenti, so no rows pass from one test to another. Slots
// ending in _data feed the slot of the same name one row at a time. Because Q_OBJECT is used in a
// .cpp, the .moc include at the end of the file is required.
class TestGenerazioneAddebiti : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once, before the other slots, so the locale is already set when the first
    // month name is built.
    void initTestCase();
    void riga_data();
    void riga();
    void esecuzione();
    void esiti_data();
    void esiti();
    void guastoImprevisto_data();
    void guastoImprevisto();
    void elencoPrezzoZero();
    void righeNonToccate();
    void fatturatoDaAltroPcPrimaDellaScrittura();
    void collegamentiNulli();
    void nomiMesi_data();
    void nomiMesi();
    void meseNonValido();
    void pagineInMemoria();
};

void TestGenerazioneAddebiti::initTestCase()
{
    // Month names do not follow the machine's language.
    QLocale::setDefault(QLocale::c());
}

void TestGenerazioneAddebiti::riga_data()
{
    // The column type must match the type named in the QFETCH of riga(), otherwise QtTest aborts
    // the run.
    QTest::addColumn<Caso>("caso");
    // The generated row as DittaAbbonamenti::generate gives it without its
    // IDAbbonamento; "" for no row.
    QTest::addColumn<QString>("atteso");

    // Fields in order: customer, service, month, start and end of the period, amount, Q or - for
    // the use of a quantity, quantity, unit price, line text, VAT code, rate, account, kind of
    // charge. Numeric VAT codes are right-aligned to five characters, hence the three spaces
    // before 22.
    const QString base = QStringLiteral(
        "7|ASS|5|01/05/2024|31/05/2024|100,00|-|0,00|0,00|Canone assistenza Maggio 2024|   22|22,00|R01|0");
    // The namespace is spelled out because the local string base hides the function of the same
    // name.
    QTest::newRow("base: 100,00 in maggio") << tst_generazioneaddebiti::base() << base;

    // The worked examples.
    QTest::newRow("anticipata: gennaio fino a marzo")
        << conMesi(QStringLiteral("1:300 4:300 7:300 10:300"), 0, 1)
        << QStringLiteral("7|ASS|1|01/01/2024|31/03/2024|300,00|-|0,00|0,00|Canone assistenza Gennaio - Marzo "
                          "2024|   22|22,00|R01|0");
    // The service of February is already covered by January's charge, which runs to March. Its own
    // value is zero, so nothing may be charged twice.
    QTest::newRow("anticipata: febbraio a zero non è attivo")
        << conMesi(QStringLiteral("1:300 4:300 7:300 10:300"), 0, 2) << QString();
    // In arrears the period reaches back to the month after the previous charged one. March has
    // none before it in the year, so it starts on 1 January.
    QTest::newRow("posticipata: marzo da gennaio")
        << conMesi(QStringLiteral("3:300 6:300 9:300 12:300"), 1, 3)
        << QStringLiteral("7|ASS|3|01/01/2024|31/03/2024|300,00|-|0,00|0,00|Canone assistenza Gennaio - Marzo "
                          "2024|   22|22,00|R01|0");
    // Here the previous charged month is March, so June covers April to June.
    QTest::newRow("posticipata: giugno da aprile")
        << conMesi(QStringLiteral("3:300 6:300 9:300 12:300"), 1, 6)
        << QStringLiteral("7|ASS|6|01/04/2024|30/06/2024|300,00|-|0,00|0,00|Canone assistenza Aprile - Giugno "
                          "2024|   22|22,00|R01|0");
    // The whole year is charged in one row whatever the month. The text has two spaces before
    // "anno", and the comparison is exact, so a tidied text would fail.
    QTest::newRow("annuale: l'anno intero, due spazi")
        << conMesi(QStringLiteral("1:1200"), 2, 1)
        << QStringLiteral(
               "7|ASS|1|01/01/2024|31/12/2024|1.200,00|-|0,00|0,00|Canone assistenza  anno 2024|   22|22,00|R01|0");
    QTest::newRow("quantità 4 per il prezzo")
        << conPrestazione(QStringLiteral("ASS"), false, QStringLiteral("4"))
        << QStringLiteral(
               "7|ASS|5|01/05/2024|31/05/2024|100,00|Q|4,00|25,00|Canone assistenza Maggio 2024|   22|22,00|R01|0");
    {
        // A quantity of exactly 1 or -1 is not shown as a quantity: the flag stays -, quantity and
        // price stay 0, and only the product remains in the amount.
        Caso uno = conPrestazione(QStringLiteral("ASS"), false, QStringLiteral("4"));
        // The months are indexed from 0, so index 4 is May, the month generated. The row added
        // next keeps its own copy of the case, which is why the same variable can be changed again
        // for -1.
        uno.abbonamento.mesi[4] = DittaAbbonamenti::euro(QStringLiteral("1"));
        QTest::newRow("quantità 1: solo l'importo")
            << uno
            << QStringLiteral(
                   "7|ASS|5|01/05/2024|31/05/2024|25,00|-|0,00|0,00|Canone assistenza Maggio 2024|   22|22,00|R01|0");
        // -1 x 25,00 = -25,00: the sign must survive although the quantity itself is not written.
        uno.abbonamento.mesi[4] = DittaAbbonamenti::euro(QStringLiteral("-1"));
        QTest::newRow("quantità -1: solo l'importo")
            << uno
            << QStringLiteral(
                   "7|ASS|5|01/05/2024|31/05/2024|-25,00|-|0,00|0,00|Canone assistenza Maggio 2024|   22|22,00|R01|0");
    }
    // 0,3333 x 25,00 = 8,3325. Rounding to cents would give 8,33, so the case fails if the amount
    // is cut to two decimals.
    QTest::newRow("quantità frazionaria: quattro decimali, non arrotondati")
        << conPrestazione(QStringLiteral("ASS"), false, QStringLiteral("0,3333"))
        << QStringLiteral("7|ASS|5|01/05/2024|31/05/2024|8,3325|Q|0,3333|25,00|Canone assistenza Maggio 2024|   "
                          "22|22,00|R01|0");

    // Periods at the ends of the year and in the other modes.
    QTest::newRow("anticipata: dicembre da solo")
        << conMesi(QStringLiteral("6:100 12:100"), 0, 12)
        << QStringLiteral(
               "7|ASS|12|01/12/2024|31/12/2024|100,00|-|0,00|0,00|Canone assistenza Dicembre 2024|   22|22,00|R01|0");
    // The search for the previous charged month stops at January. It does not wrap round to July
    // of the year before, just as December in advance does not run on into the next June.
    QTest::newRow("posticipata: gennaio da solo")
        << conMesi(QStringLiteral("1:100 7:100"), 1, 1)
        << QStringLiteral(
               "7|ASS|1|01/01/2024|31/01/2024|100,00|-|0,00|0,00|Canone assistenza Gennaio 2024|   22|22,00|R01|0");
    // With no charged month after October, the period in advance closes at the end of the year.
    QTest::newRow("anticipata: zeri dopo il mese fino al 31/12")
        << conMesi(QStringLiteral("10:100"), 0, 10)
        << QStringLiteral("7|ASS|10|01/10/2024|31/12/2024|100,00|-|0,00|0,00|Canone assistenza Ottobre - Dicembre "
                          "2024|   22|22,00|R01|0");
    QTest::newRow("posticipata: zeri prima del mese dal 01/01")
        << conMesi(QStringLiteral("10:100"), 1, 10)
        << QStringLiteral("7|ASS|10|01/01/2024|31/10/2024|100,00|-|0,00|0,00|Canone assistenza Gennaio - Ottobre "
                          "2024|   22|22,00|R01|0");
    // March is charged too, so February stands alone and must end on the 29th in 2024. A fixed 28
    // would show here.
    QTest::newRow("anticipata: febbraio di un anno bisestile")
        << conMesi(QStringLiteral("2:100 3:100"), 0, 2)
        << QStringLiteral(
               "7|ASS|2|01/02/2024|29/02/2024|100,00|-|0,00|0,00|Canone assistenza Febbraio 2024|   22|22,00|R01|0");
    // May is the only charged month, so mode 0 would stretch the period to December and mode 1
    // back to January. Getting the plain May row proves that an unknown mode does neither.
    QTest::newRow("altra modalità: il mese solo") << conMesi(QStringLiteral("5:100"), 3, 5) << base;
    QTest::newRow("modalità mancante: il mese solo") << conMesi(QStringLiteral("5:100"), QVariant(), 5) << base;

    // Active in the month.
    QTest::newRow("inizio dentro il mese") << conDate(QDate(2024, 5, 15), QVariant()) << base;
    // Both ends of the activity test are inclusive: one day in the month is enough, and the charge
    // is still the full 100,00 for the full month, with no share by days.
    QTest::newRow("inizio l'ultimo giorno del mese") << conDate(QDate(2024, 5, 31), QVariant()) << base;
    // The start must be compared as a date. Set against midnight of 31 May, a start at 10:00 on
    // that day would look later than the month and the row would be lost.
    QTest::newRow("inizio l'ultimo giorno, con l'ora")
        << conDate(QDateTime(QDate(2024, 5, 31), QTime(10, 0)), QVariant()) << base;
    QTest::newRow("inizio dopo il mese") << conDate(QDate(2024, 6, 1), QVariant()) << QString();
    QTest::newRow("fine dentro il mese") << conDate(QDate(2020, 1, 1), QDate(2024, 5, 10)) << base;
    QTest::newRow("fine il primo giorno del mese") << conDate(QDate(2020, 1, 1), QDate(2024, 5, 1)) << base;
    // One day earlier than the case above it, and the subscription no longer touches May.
    QTest::newRow("fine il giorno prima del mese") << conDate(QDate(2020, 1, 1), QDate(2024, 4, 30)) << QString();
    // A missing start means never active, while a missing end means no end, as the first cases of
    // this group show.
    QTest::newRow("senza inizio: mai attivo") << conDate(QVariant(), QVariant()) << QString();
    // April and June are charged, May is not: only the value of the month generated decides
    // whether there is a row.
    QTest::newRow("valore del mese a zero") << conMesi(QStringLiteral("4:100 6:100"), 0, 5) << QString();

    // The service.
    QTest::newRow("prezzo zero: importo 0 e il solo testo")
        << conPrestazione(QStringLiteral("ZERO"), false, QStringLiteral("4"))
        << QStringLiteral("7|ZERO|5|01/05/2024|31/05/2024|0,00|Q|4,00|0,00|Servizio gratuito|   10|10,00||0");
    // The service XX does not exist. A charge by hand is still generated: the description is
    // empty, so the text begins with the space that comes before the month, and the VAT code falls
    // back to 22.
    QTest::newRow("prestazione mancante: campi vuoti e 22")
        << conPrestazione(QStringLiteral("XX"), true, QStringLiteral("100"))
        << QStringLiteral("7|XX|5|01/05/2024|31/05/2024|100,00|-|0,00|0,00| Maggio 2024|   22|22,00||0");
    // With no service there is no price, so 4 x 0 = 0,00 and the text is empty altogether, month
    // included.
    QTest::newRow("prestazione mancante a quantità: importo 0")
        << conPrestazione(QStringLiteral("XX"), false, QStringLiteral("4"))
        << QStringLiteral("7|XX|5|01/05/2024|31/05/2024|0,00|Q|4,00|0,00||   22|22,00||0");
    QTest::newRow("tipo addebito della prestazione")
        << conPrestazione(QStringLiteral("RIM"), true, QStringLiteral("100"))
        << QStringLiteral("7|RIM|5|01/05/2024|31/05/2024|100,00|-|0,00|0,00|Rimborso spese Maggio 2024|   10|10,00||1");
    // The unknown code is kept on the row as it is, and only the rate falls back to 22,00.
    QTest::newRow("sigla Iva sconosciuta: aliquota 22")
        << conPrestazione(QStringLiteral("IGNOTA"), true, QStringLiteral("100"))
        << QStringLiteral("7|IGNOTA|5|01/05/2024|31/05/2024|100,00|-|0,00|0,00|Sigla ignota Maggio 2024|   "
                          "99|22,00||0");

    // The customer's exemption follows today's year, not the year generated.
    QTest::newRow("esenzione dell'anno di oggi")
        << conEsenzione(QStringLiteral("N2"), QStringLiteral("2025"), 12, 2024, QDate(2025, 1, 15))
        << QStringLiteral(
               "7|ASS|12|01/12/2024|31/12/2024|100,00|-|0,00|0,00|Canone assistenza Dicembre 2024|N2|0,00|R01|0");
    QTest::newRow("esenzione dell'anno generato: non vale")
        << conEsenzione(QStringLiteral("N2"), QStringLiteral("2024"), 12, 2024, QDate(2025, 1, 15))
        << QStringLiteral(
               "7|ASS|12|01/12/2024|31/12/2024|100,00|-|0,00|0,00|Canone assistenza Dicembre 2024|   22|22,00|R01|0");
    // The customer's code gets the same alignment as a service's, so a single digit takes four
    // spaces in front, and the rate becomes that of code 4.
    QTest::newRow("esenzione numerica allineata a 5")
        << conEsenzione(QStringLiteral("4"), QStringLiteral("2024"), 5, 2024, QDate(2024, 6, 10))
        << QStringLiteral(
               "7|ASS|5|01/05/2024|31/05/2024|100,00|-|0,00|0,00|Canone assistenza Maggio 2024|    4|4,00|R01|0");
    // The code is trimmed and put in upper case before it is looked up and written. Otherwise N2
    // would not be found and the rate would not be 0,00.
    QTest::newRow("esenzione in minuscolo tra spazi")
        << conEsenzione(QStringLiteral(" n2 "), QStringLiteral("2024"), 5, 2024, QDate(2024, 6, 10))
        << QStringLiteral(
               "7|ASS|5|01/05/2024|31/05/2024|100,00|-|0,00|0,00|Canone assistenza Maggio 2024|N2|0,00|R01|0");
    QTest::newRow("esenzione senza anno: non vale")
        << conEsenzione(QStringLiteral("N2"), QString(), 5, 2024, QDate(2024, 6, 10)) << base;
    // A matching year alone does not exempt. Without a code, the row keeps the 22 of the service.
    QTest::newRow("esenzione vuota dell'anno: la sigla della prestazione")
        << conEsenzione(QString(), QStringLiteral("2024"), 5, 2024, QDate(2024, 6, 10)) << base;
}

void TestGenerazioneAddebiti::riga()
{
    QFETCH(Caso, caso);
    QFETCH(QString, atteso);

    DittaAbbonamenti d;
    anagrafiche(d, caso.esenzione, caso.annoEsenzione);
    const qint32 id = d.abbonamento(caso.abbonamento);
    Dialogo dialogo(d.connessione());
    const auto r = genera(d, dialogo, caso.mese, caso.anno, caso.adesso);

    // Read back from the database before looking at the result, so that a row written in spite of
    // a "nothing to generate" outcome is caught too.
    const QStringList righe = d.generate();
    if (atteso.isEmpty()) {
        QCOMPARE(r.esito, Esito::NienteDaGenerare);
        QCOMPARE(righe, QStringList());
        return;
    }
    QCOMPARE(r.esito, Esito::Generata);
    QCOMPARE(righe.size(), 1);
    // The first field is the subscription's ID, which the database assigns. It is compared apart
    // from the rest so that the expected strings need not know it.
    QCOMPARE(righe.at(0).section(QLatin1Char('|'), 0, 0), QString::number(id));
    QCOMPARE(righe.at(0).section(QLatin1Char('|'), 1), atteso);
    // What the run hands back is what it wrote.
    QCOMPARE(r.righe.size(), 1);
    // This query has no WHERE: it can stand for the generated row only because the size check
    // above has shown the table holds a single row.
    QCOMPARE(r.righe.at(0).rigaInFattura,
             d.valore(QStringLiteral("SELECT RigaInFattura FROM ImportiDaFatturare")).toString());
    QCOMPARE(r.righe.at(0).codSiglaIva,
             d.valore(QStringLiteral("SELECT CodSiglaIva FROM ImportiDaFatturare")).toString());
}

void TestGenerazioneAddebiti::esecuzione()
{
    DittaAbbonamenti d;
    anagrafiche(d);
    d.cliente(12, QStringLiteral("Bianchi Spa"));
    DittaAbbonamenti::Abbonamento a;
    a.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("100"));
    // Customer 12 comes before customer 7 on purpose. The expected customers 12, 7, 12 would fail
    // if the run sorted by customer instead of following the subscriptions.
    a.cliente = 12;
    const qint32 primo = d.abbonamento(a);
    a.cliente = 7;
    const qint32 secondo = d.abbonamento(a);
    a.cliente = 12;
    a.sigla = QStringLiteral("RIM");
    const qint32 terzo = d.abbonamento(a);
    a.inizio = QVariant();
    d.abbonamento(a); // never active

    Dialogo dialogo(d.connessione());
    // The 500 milliseconds are there to be dropped: both the column and the returned value must
    // read 10:15:42.
    const QDateTime adesso(QDate(2024, 6, 10), QTime(10, 15, 42, 500));
    const auto r = genera(d, dialogo, 5, 2024, adesso);

    QCOMPARE(r.esito, Esito::Generata);
    QCOMPARE(r.messaggio, GenerazioneAddebiti::MessaggioEffettuata);
    QCOMPARE(r.stile, 64);
    // One row per active subscription, in the subscriptions' order; two of one customer give two rows.
    QCOMPARE(d.colonna(QStringLiteral("SELECT IDAbbonamento FROM ImportiDaFatturare ORDER BY ID")),
             QStringList({QString::number(primo), QString::number(secondo), QString::number(terzo)}));
    QCOMPARE(d.colonna(QStringLiteral("SELECT codRubrica FROM ImportiDaFatturare ORDER BY ID")),
             QStringList({QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("12")}));
    // One DataSistema for the run, from the clock, to the second.
    QCOMPARE(d.colonna(QStringLiteral("SELECT DISTINCT CAST(DataSistema AS TEXT) FROM ImportiDaFatturare")),
             QStringList({QStringLiteral("2024-06-10 10:15:42")}));
    // The month as TipoServizio, free rows, the table's defaults for what is not written.
    QCOMPARE(d.colonna(QStringLiteral("SELECT DISTINCT TipoServizio || '|' || IDFatturaEmessa || '|' || "
                                      "IDFatturaProForma || '|' || OrdineRighe || '|' || FlagElimina FROM "
                                      "ImportiDaFatturare")),
             QStringList({QStringLiteral("5|0|0|0|0")}));
    // The rows handed back are the rows written.
    QCOMPARE(r.righe.size(), 3);
    const QStringList id = d.colonna(QStringLiteral("SELECT ID FROM ImportiDaFatturare ORDER BY ID"));
    // Both lists are taken by position, so this checks the order of the returned rows as well as
    // their IDs and contents.
    for (int i = 0; i < 3; ++i) {
        const AddebitoGenerato &g = r.righe.at(i);
        QCOMPARE(QString::number(g.id), id.at(i));
        QCOMPARE(g.tipoServizio, 5);
        QCOMPARE(g.dataSistema, QDateTime(QDate(2024, 6, 10), QTime(10, 15, 42)));
        QCOMPARE(g.inizioPeriodo, QDate(2024, 5, 1));
        QCOMPARE(g.finePeriodo, QDate(2024, 5, 31));
        QCOMPARE(g.importo, DittaAbbonamenti::euro(QStringLiteral("100")));
    }
    // The third row is the RIM subscription, whose kind of charge and rate of 10 differ from those
    // of ASS, so details mixed up between rows would show here.
    QCOMPARE(r.righe.at(2).tipoAddebito, 1);
    QCOMPARE(r.righe.at(2).aliquotaIva, Currency::daUnita(10));
    // Nothing was asked inside the transaction, and the wait came last.
    QCOMPARE(dialogo.eventi, QStringList({QStringLiteral("numero:3"), QStringLiteral("attesa")}));
}

// What a run asks, in order, and how it ends, from one company: customers 7
// and 12, 100,00 by hand for 7 on ASS, quantities of 2 for 12 on the
// zero-priced ZERO, and a free row of an earlier generation of 05/2024.
void TestGenerazioneAddebiti::esiti_data()
{
    // A sum of the bits defined below. esiti() reads it to build the company before the run.
    QTest::addColumn<int>("situazione");
    QTest::addColumn<bool>("precedente"); // answers
    QTest::addColumn<bool>("zero");
    QTest::addColumn<bool>("numero");
    QTest::addColumn<QStringList>("eventi");
    QTest::addColumn<int>("esito");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("stile");
    QTest::addColumn<bool>("scritta"); // the earlier generation replaced

    // These names are local to this function, and esiti() tests the same bits as plain numbers, so
    // a changed value must be changed there too.
    constexpr int Precedente = 1, PrezzoZero = 2, Fatturata = 4, ProForma = 8, Nessuno = 16, Guasto = 32;
    // Each customer in the list ends with its own line break, the last one included.
    const QString zero = QStringLiteral("zero:12 - Bianchi Spa\r\n");
    const QString prima = QStringLiteral("precedente");
    const QString attesa = QStringLiteral("attesa");
    const QString n1 = QStringLiteral("numero:1");
    const QString n2 = QStringLiteral("numero:2");

    // The list of questions is empty: an invoiced row stops the run before anything is asked, even
    // though a free row of an earlier generation is there as well.
    QTest::newRow("una riga fatturata tra le libere: messaggio 1")
        << (Precedente | PrezzoZero | Fatturata) << true << true << true << QStringList()
        << int(Esito::PeriodoFatturato)
        << QStringLiteral("Impossibile generare Addebiti a Clienti!\r\nIl periodo risulta già fatturato.") << 16
        << false;
    // Number and date in the message come from the pro-forma that esiti() creates, number 5 of 12
    // March 2024, so the two must stay in step.
    QTest::newRow("una riga in una pro-forma: rifiutato con numero e data")
        << (Precedente | PrezzoZero | ProForma) << true << true << true << QStringList() << int(Esito::ProForma)
        << QStringLiteral("Impossibile generare Addebiti a Clienti!\r\nAddebiti del periodo sono compresi nella "
                          "fattura pro-forma n. 5 del 12/03/2024, non ancora fatturata.")
        << 16 << false;
    // A No ends the run silently, with an empty message and style 0, and the later questions are
    // not asked.
    QTest::newRow("generazione precedente: No")
        << (Precedente | PrezzoZero) << false << true << true << QStringList({prima}) << int(Esito::Rinuncia)
        << QString() << 0 << false;
    QTest::newRow("generazione precedente: Sì, prezzo zero: No")
        << (Precedente | PrezzoZero) << true << false << true << QStringList({prima, zero}) << int(Esito::Rinuncia)
        << QString() << 0 << false;
    // Two subscriptions are active, customer 7's and the zero-priced one of customer 12, so the
    // count asked about is 2.
    QTest::newRow("prezzo zero: Sì, domanda 3: No")
        << (Precedente | PrezzoZero) << true << true << false << QStringList({prima, zero, n2}) << int(Esito::Rinuncia)
        << QString() << 0 << false;
    QTest::newRow("tutto Sì: messaggio 4")
        << (Precedente | PrezzoZero) << true << true << true << QStringList({prima, zero, n2, attesa})
        << int(Esito::Generata) << QStringLiteral("Generazione addebiti a clienti effettuata con successo!") << 64
        << true;
    QTest::newRow("senza prezzo zero né precedente: solo la domanda 3")
        << 0 << true << true << true << QStringList({n1, attesa}) << int(Esito::Generata)
        << QStringLiteral("Generazione addebiti a clienti effettuata con successo!") << 64 << true;
    // With nothing to generate the run does not ask to confirm a count of zero, and no wait is
    // shown.
    QTest::newRow("niente da generare: messaggio 5")
        << Nessuno << true << true << true << QStringList() << int(Esito::NienteDaGenerare)
        << QStringLiteral("Nessun addebito a cliente da generare!") << 64 << false;
    // The question about the earlier generation comes before the run finds that nothing is active.
    // The Yes must therefore not delete anything yet.
    QTest::newRow("niente da generare dopo il Sì: la precedente resta")
        << (Precedente | Nessuno) << true << true << true << QStringList({prima}) << int(Esito::NienteDaGenerare)
        << QStringLiteral("Nessun addebito a cliente da generare!") << 64 << false;
    // The wait appears in the list because the failure comes after it, during the writing. The
    // message ends with the text raised by the trigger in esiti().
    QTest::newRow("guasto in scrittura: messaggio 6 con la causa")
        << (Precedente | Guasto) << true << true << true << QStringList({prima, n1, attesa}) << int(Esito::Fallita)
        << QStringLiteral("Generazione addebiti a cliente NON effettuata: Errore durante l'elaborazione dei "
                          "dati!\r\nguasto di prova")
        << 16 << false;
}

void TestGenerazioneAddebiti::esiti()
{
    QFETCH(int, situazione);
    QFETCH(bool, precedente);
    QFETCH(bool, zero);
    QFETCH(bool, numero);
    QFETCH(QStringList, eventi);
    QFETCH(int, esito);
    QFETCH(QString, messaggio);
    QFETCH(int, stile);
    QFETCH(bool, scritta);

    DittaAbbonamenti d;
    anagrafiche(d);
    d.cliente(12, QStringLiteral("Bianchi Spa"));
    DittaAbbonamenti::Abbonamento a;
    a.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("100"));
    if (situazione & 16)
        a.inizio = QVariant();
    d.abbonamento(a);
    // The variable is reused, so the fields not set here keep the values of the first
    // subscription.
    if (situazione & 2) {
        a.cliente = 12;
        a.sigla = QStringLiteral("ZERO");
        a.importiManuali = false;
        a.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("2"));
        d.abbonamento(a);
    }
    if (situazione & 1)
        d.addebito(7, 5, QDate(2024, 5, 1), QStringLiteral("Generazione precedente"));
    if (situazione & 4)
        d.addebito(12, 5, QDate(2024, 5, 1), QStringLiteral("Fatturato"), d.fattura(12, 3, QDate(2024, 6, 1)));
    if (situazione & 8)
        d.addebito(12, 5, QDate(2024, 5, 1), QStringLiteral("In pro-forma"), 0, d.proForma(12, 5, QDate(2024, 3, 12)));
    // Created after the set-up rows, so it cannot stop them. RAISE(ABORT) undoes only the failing
    // statement, so whatever the run has already deleted comes back only if the run rolls its
    // transaction back.
    if (situazione & 32)
        d.connessione()->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON ImportiDaFatturare WHEN "
                                               "NEW.TipoServizio = 5 AND NEW.IDAbbonamento <> 0 BEGIN SELECT "
                                               "RAISE(ABORT, 'guasto di prova'); END"));
    // Taken after all the set-up and before the run: this is the state that refusals, a No and
    // failures must leave behind.
    const QStringList prima = d.coda();

    Dialogo dialogo(d.connessione(), precedente, zero, numero);
    const auto r = genera(d, dialogo);

    QCOMPARE(dialogo.eventi, eventi);
    QCOMPARE(int(r.esito), esito);
    QCOMPARE(r.messaggio, messaggio);
    QCOMPARE(r.stile, stile);
    QCOMPARE(GenerazioneAddebiti::Titolo, QStringLiteral("Generazione Addebiti Periodici"));
    // Comparing the whole queue catches a deleted earlier row as well as an added one. No rows may
    // be handed back either, as none was kept.
    if (!scritta) {
        QCOMPARE(d.coda(), prima);
        QVERIFY(r.righe.isEmpty());
        return;
    }
    QVERIFY(!d.colonna(QStringLiteral("SELECT RigaInFattura FROM ImportiDaFatturare"))
                 .contains(QStringLiteral("Generazione precedente")));
    // Equal counts mean nothing is left beside the new rows, and level 0 below means the
    // transaction was closed.
    QCOMPARE(d.righe(QStringLiteral("ImportiDaFatturare")), int(r.righe.size()));
    QCOMPARE(d.connessione()->LivelloTransazione(), 0);
}

void TestGenerazioneAddebiti::guastoImprevisto_data()
{
    // The number picks the exception that the clock throws in guastoImprevisto(): 0 for exhausted
    // memory, anything else for the library's.
    QTest::addColumn<int>("guasto");
    QTest::addColumn<QString>("causa");
    QTest::newRow("memoria esaurita") << 0 << QStringLiteral("memoria insufficiente");
    QTest::newRow("guasto della libreria") << 1 << QStringLiteral("errore imprevisto del programma");
}

// A failure that is no Errore of the program, met inside the transaction:
// its cause in Italian, never a library's text, and nothing written.
void TestGenerazioneAddebiti::guastoImprevisto()
{
    QFETCH(int, guasto);
    QFETCH(QString, causa);
    DittaAbbonamenti d;
    anagrafiche(d);
    DittaAbbonamenti::Abbonamento a;
    a.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("100"));
    d.abbonamento(a);
    const QStringList prima = d.coda();
    Dialogo dialogo(d.connessione());
    GenerazioneAddebiti g(d.connessione());
    // The clock is the one piece of the test's own code that the run calls while writing, so it
    // serves to inject the failure. The lambda states its return type because it only throws, and
    // without it the type would be deduced as void.
    const auto r = g.Genera({.mese = 5,
                             .anno = 2024,
                             .adesso = [guasto]() -> QDateTime {
                                 if (guasto == 0)
                                     throw std::bad_alloc();
                                 // The text imitates that of a standard library. The exact
                                 // comparison of causa below fails if any of it reaches the user.
                                 throw std::out_of_range("vector::_M_range_check: __n >= this->size()");
                             }},
                            dialogo.interlocutore);
    QCOMPARE(r.esito, Esito::Fallita);
    QCOMPARE(r.causa, causa);
    QCOMPARE(r.messaggio, QStringLiteral("Generazione addebiti a cliente NON effettuata: Errore durante "
                                         "l'elaborazione dei dati!\r\n") +
                              causa);
    QCOMPARE(d.coda(), prima);
    QCOMPARE(d.connessione()->LivelloTransazione(), 0);
}

void TestGenerazioneAddebiti::elencoPrezzoZero()
{
    DittaAbbonamenti d;
    anagrafiche(d);
    d.cliente(12, QStringLiteral("Bianchi Spa"));
    d.cliente(9, QStringLiteral("Verdi Snc"));
    d.cliente(8, QStringLiteral("Neri & C."));
    d.cliente(10, QStringLiteral("Gialli Sas"));
    // Quantity or amount is 2 in every month, and the end is missing unless given, so each call
    // below differs only in what decides whether the customer is listed.
    auto abbonamento = [&](qint64 cliente, const QString &sigla, bool manuali, QVariant fine = QVariant()) {
        DittaAbbonamenti::Abbonamento a;
        a.cliente = cliente;
        a.sigla = sigla;
        a.importiManuali = manuali;
        a.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("2"));
        a.fine = std::move(fine);
        d.abbonamento(a);
    };
    // Customer 12 is added before customer 7, yet the list must start with 7. The order is by
    // number: as text "12" would come first, and so would Bianchi by name.
    abbonamento(12, QStringLiteral("ZERO"), false);
    abbonamento(12, QStringLiteral("ZERO"), false); // twice, listed once
    abbonamento(7, QStringLiteral("ASS"), false);
    abbonamento(7, QStringLiteral("ZERO"), false);
    abbonamento(9, QStringLiteral("XX"), false);                        // missing service: not listed
    abbonamento(8, QStringLiteral("ZERO"), true);                       // amounts by hand: not listed
    abbonamento(10, QStringLiteral("ZERO"), false, QDate(2024, 4, 30)); // not active: not listed

    // The No to the zero-price question stops the run before it writes, so the same company can
    // serve for the second run below.
    Dialogo dialogo(d.connessione(), true, false);
    const auto r = genera(d, dialogo);

    // This is the whole log: no question about an earlier generation, since there is none, and
    // nothing asked after the No.
    QCOMPARE(dialogo.eventi, QStringList({QStringLiteral("zero:7 - Rossi Srl\r\n12 - Bianchi Spa\r\n")}));
    QCOMPARE(r.esito, Esito::Rinuncia);

    // Question 3 counts every active subscription, the zero-priced ones too.
    Dialogo avanti(d.connessione(), true, true, false);
    genera(d, avanti);
    // Seven subscriptions less the one of customer 10, which ended on 30 April, make 6. The one
    // with the missing service counts too.
    QCOMPARE(avanti.eventi.last(), QStringLiteral("numero:6"));
    QCOMPARE(d.righe(QStringLiteral("ImportiDaFatturare")), 0);
}

void TestGenerazioneAddebiti::righeNonToccate()
{
    DittaAbbonamenti d;
    anagrafiche(d);
    DittaAbbonamenti::Abbonamento a;
    a.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("100"));
    d.abbonamento(a);
    // The invoice and the pro-forma are linked below to rows of June only. Linked to a row of May
    // 2024 they would make the run refuse, and the test would prove nothing.
    const qint32 fattura = d.fattura(7, 1, QDate(2024, 7, 1));
    const qint32 proForma = d.proForma(7, 2, QDate(2024, 7, 1));
    // Each row is near the generation of May 2024 but misses it by its month, its year or its
    // TipoServizio (0 and 13), or belongs to June and is already linked.
    const QList<qint32> intoccabili = {
        d.addebito(7, 4, QDate(2024, 4, 1), QStringLiteral("Altro mese")),
        d.addebito(7, 5, QDate(2023, 5, 1), QStringLiteral("Stesso mese, altro anno")),
        d.addebito(7, 5, QDate(2025, 5, 1), QStringLiteral("Stesso mese, anno dopo")),
        d.addebito(7, 0, QDate(2024, 5, 1), QStringLiteral("Manuale")),
        d.addebito(7, 13, QDate(2024, 5, 1), QStringLiteral("Avviamento")),
        d.addebito(7, 6, QDate(2024, 6, 1), QStringLiteral("Giugno fatturato"), fattura),
        d.addebito(7, 6, QDate(2024, 6, 1), QStringLiteral("Giugno in pro-forma"), 0, proForma),
    };
    const qint32 precedente = d.addebito(7, 5, QDate(2024, 5, 1), QStringLiteral("Maggio precedente"));
    // A row of the earlier generation that the year finds by its period's start alone.
    const qint32 fineAnno = d.addebito(7, 5, QDate(2024, 12, 31), QStringLiteral("Maggio, fine anno"));
    // Picks the lines of the given IDs out of the queue by their first field. Whole lines are
    // kept, so a change to any field in them is noticed, not just a deletion.
    auto righe = [&](const QList<qint32> &id) {
        QStringList r;
        for (const QString &riga : d.coda())
            if (id.contains(riga.section(QLatin1Char('|'), 0, 0).toInt()))
                r << riga;
        return r;
    };
    const QStringList prima = righe(intoccabili);

    Dialogo dialogo(d.connessione());
    const auto r = genera(d, dialogo);

    QCOMPARE(r.esito, Esito::Generata);
    QCOMPARE(dialogo.eventi.first(), QStringLiteral("precedente"));
    QCOMPARE(righe(intoccabili), prima);
    // Both free rows of May must go, including the one whose period starts on 31 December 2024.
    QCOMPARE(righe({precedente, fineAnno}), QStringList());
    // The seven untouched rows plus the one new charge make 8.
    QCOMPARE(d.righe(QStringLiteral("ImportiDaFatturare")), int(intoccabili.size()) + 1);
}

void TestGenerazioneAddebiti::fatturatoDaAltroPcPrimaDellaScrittura()
{
    DittaAbbonamenti d;
    anagrafiche(d);
    DittaAbbonamenti::Abbonamento a;
    a.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("100"));
    d.abbonamento(a);
    const qint32 precedente = d.addebito(7, 5, QDate(2024, 5, 1), QStringLiteral("Maggio precedente"));
    // The invoice exists but no row is linked to it yet, so the run's first check finds the month
    // free and goes on to the questions.
    const qint32 fattura = d.fattura(7, 1, QDate(2024, 6, 1));

    Dialogo dialogo(d.connessione());
    // While the wait shows (no transaction yet), another PC invoices the earlier row.
    dialogo.allAttesa = [&] {
        // A second connection makes the change and is closed before the hook returns, so the run
        // starts its transaction with the invoice already committed.
        auto altro = d.altroPc();
        altro->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = ? WHERE ID = ?"),
                      {fattura, precedente});
        altro->Chiudi();
    };
    const auto r = genera(d, dialogo);

    // The log is that of a run that goes through to the end, so the refusal can only come from a
    // check made again after the wait. Without it the invoiced row would be deleted and replaced.
    QCOMPARE(dialogo.eventi,
             QStringList({QStringLiteral("precedente"), QStringLiteral("numero:1"), QStringLiteral("attesa")}));
    QCOMPARE(r.esito, Esito::PeriodoFatturato);
    QCOMPARE(r.messaggio, GenerazioneAddebiti::MessaggioPeriodoFatturato);
    // The invoiced row stays; nothing was written.
    QCOMPARE(d.righe(QStringLiteral("ImportiDaFatturare")), 1);
    // The link set by the other connection must survive, which shows the remaining row is the
    // invoiced one and not a new charge.
    QCOMPARE(d.valore(QStringLiteral("SELECT IDFatturaEmessa FROM ImportiDaFatturare")).toInt(), fattura);
}

// Rows written before the links were added hold Null there: they read as 0,
// so such a row of the month is an earlier generation, replaced, not a row
// left beside the new ones.
void TestGenerazioneAddebiti::collegamentiNulli()
{
    DittaAbbonamenti d;
    anagrafiche(d);
    DittaAbbonamenti::Abbonamento a;
    a.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("100"));
    d.abbonamento(a);
    const qint32 vecchia = d.addebito(7, 5, QDate(2024, 5, 1), QStringLiteral("Maggio precedente"));
    // In SQL a comparison of Null with 0 is not true, so a plain test for 0 would pass over this
    // row: no question would be asked and May would be charged twice.
    d.connessione()->Esegui(
        QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = NULL, IDFatturaProForma = NULL WHERE ID = ?"),
        {vecchia});

    Dialogo dialogo(d.connessione());
    const auto r = genera(d, dialogo);

    QCOMPARE(r.esito, Esito::Generata);
    QCOMPARE(dialogo.eventi.first(), QStringLiteral("precedente"));
    // A single text in the whole table: the old row has gone and only the new one is there.
    QCOMPARE(d.colonna(QStringLiteral("SELECT RigaInFattura FROM ImportiDaFatturare")),
             QStringList({QStringLiteral("Canone assistenza Maggio 2024")}));
}

void TestGenerazioneAddebiti::nomiMesi_data()
{
    QTest::addColumn<int>("mese");
    QTest::addColumn<QString>("nome");
    const QStringList nomi = {QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
                              QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
                              QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
                              QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
    // Months count from 1 and the list from 0, hence m - 1.
    for (int m = 1; m <= 12; ++m)
        QTest::newRow(qPrintable(nomi.at(m - 1))) << m << nomi.at(m - 1);
    // Numbers outside 1 to 12 must give an empty name rather than read past the end of a list.
    QTest::newRow("zero") << 0 << QString();
    QTest::newRow("tredici") << 13 << QString();
}

void TestGenerazioneAddebiti::nomiMesi()
{
    QFETCH(int, mese);
    QFETCH(QString, nome);
    QCOMPARE(GenerazioneAddebiti::NomeMese(mese), nome);
}

void TestGenerazioneAddebiti::meseNonValido()
{
    DittaAbbonamenti d;
    // No codes, services or customers are set up: the month has to be rejected on its own account.
    Dialogo dialogo(d.connessione());
    // Unlike the other refusals, a wrong month is a caller's mistake and is thrown as Errore, not
    // returned as a result with a message.
    QVERIFY_THROWS_EXCEPTION(Errore, genera(d, dialogo, 13, 2024));
    QVERIFY_THROWS_EXCEPTION(Errore, genera(d, dialogo, 0, 2024));
    QCOMPARE(dialogo.eventi, QStringList());
}

// A run of many rows keeps every page it changes in memory until its
// commit, whatever the cache the connection had (a small one here), and
// gives the connection its cache back after.
void TestGenerazioneAddebiti::pagineInMemoria()
{
    DittaAbbonamenti d;
    anagrafiche(d);
    // The rows must be enough to change more pages than the small cache set below can hold. With
    // only a few, the test would pass even if the run did nothing about the cache.
    constexpr int abbonamenti = 600;
    DittaAbbonamenti::Abbonamento a;
    a.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("100"));
    for (int i = 0; i < abbonamenti; ++i)
        d.abbonamento(a);
    d.connessione()->ImpostaDimensioneCache(64);
    int riversamenti = 0, massimo = 0;
    // The final 1 resets SQLite's counter, so that spills during the set-up are not blamed on the
    // run. The value read here is thrown away.
    sqlite3_db_status(d.connessione()->Handle(), SQLITE_DBSTATUS_CACHE_SPILL, &riversamenti, &massimo, 1);

    Dialogo dialogo(d.connessione());
    const auto r = genera(d, dialogo);
    QCOMPARE(r.esito, Esito::Generata);
    QCOMPARE(r.righe.size(), abbonamenti);
    // Reads the spills since the reset. A spill is SQLite writing changed pages to disk before the
    // commit because the cache is full, and a single one fails the test.
    sqlite3_db_status(d.connessione()->Handle(), SQLITE_DBSTATUS_CACHE_SPILL, &riversamenti, &massimo, 1);
    QCOMPARE(riversamenti, 0);
    // The run may enlarge the cache for its own use, but the connection outlives it and must get
    // back the 64 set above.
    QCOMPARE(d.connessione()->DimensioneCache(), 64);
}

VELMORASTI_MAIN_CON_ALTRO_PC(TestGenerazioneAddebiti)
} // namespace tst_generazioneaddebiti

#include "tst_generazioneaddebiti.moc"
