// The periodic charges window offscreen, on a real company with
// subscriptions: the month and year fields as they are left, the overview of
// the twelve months and its warnings, a click on a month, closing without a
// question, and the generation run from its OK with every question answered
// as the user would (the messages, their styles and the rows left), the
// wait label shown only while the rows are written.
#include "support/DittaAbbonamenti.h"
#include "support/FinestraDiProva.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "framework/tqExplorerBar.h"
#include "subscriptions/GenerazioneAddebiti.h"
#include "subscriptions/RegistraAbbonamenti.h"
#include "subscriptions/frmControlloClienti.h"
#include "subscriptions/frmGeneraCanone.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

namespace tst_frmgeneracanone {

namespace {

// Expected as the window title, as the title of the input card and as the title of the message
// boxes.
const QString Titolo = QStringLiteral("Generazione Addebiti Periodici");
const QString Acapo = QStringLiteral("\r\n");

// Today for every test: 15 March 2024.
const QDateTime Adesso(QDate(2024, 3, 15), QTime(10, 0));

// The two texts etcMessaggio2 can show for March 2024. The first names the month alone, the second
// the year as well.
const QString AvvisoGenerato = QStringLiteral("AVVERTENZA! I canoni di Marzo sono già stati generati!\r\n"
                                              "Se si continua, i canoni precedenti verranno sovrascritti!");
const QString AvvisoFatturato =
    QStringLiteral("Impossibile generare addebiti a clienti!\r\nIl periodo di Marzo 2024 è già stato fatturato!");

// Rows of the charge queue written by a case: month, year of the period,
// invoiced.
struct RigaCoda
{
    // A value from 1 to 12 is the month the row was generated for. The cases with 0 and 13 expect
    // no warning, so such rows do not count as periodic charges.
    int tipoServizio = 3;
    // avvisi() dates the row 1 March of this year whatever the type, so a row of type 4 still
    // carries a March date.
    int anno = 2024;
    // When true, avvisi() ties the row to a real invoice; otherwise the row gets invoice 0.
    bool fatturata = false;
};

} // namespace

// Each test gets a new company and a new window holder from init(). A test first writes its
// subscriptions and queue rows, then opens the window with apri(), because the window reads them
// on opening, and finally compares labels, recorded messages and queue rows.
class TestFrmGeneraCanone : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registrazione();
    void apertura();
    void campi_data();
    void campi();
    void prospetto_data();
    void prospetto();
    void avvisi_data();
    void avvisi();
    void clicSulMese_data();
    void clicSulMese();
    void chiusuraSenzaDomande_data();
    void chiusuraSenzaDomande();
    void generazione_data();
    void generazione();
    void avvisoPrezzoZeroInFinestra();
    void etichettaAttesa();

private:
    frmGeneraCanone *apri();
    // Types testo over what the field holds and leaves it: the month with
    // Tab (to the year), the year with Enter.
    void lascia(const char *campo, const QString &testo);
    // The months whose three labels are red (each month's three labels agree).
    QList<int> mesiRossi() const;
    // Each month's count and total as shown, "count|total".
    QStringList prospettoMostrato() const;
    QLabel *etichetta(const QString &nome) const { return m_f->controllo<QLabel>(nome); }
    // Two subscriptions active in March 2024: customer 7 by hand, in
    // arrears; customer 8 four of ASS every month, in advance.
    void abbonamentiDiMarzo() const;
    // The charge queue as "codRubrica|TipoServizio|RigaInFattura|IDFatturaEmessa", by ID.
    QStringList coda() const;

    // Declared before m_f because the window holder keeps a pointer to this object's messages.
    // Members are destroyed in reverse order, so the window goes first here too, as in cleanup().
    std::unique_ptr<DittaAbbonamenti> m_d;
    std::unique_ptr<FinestraDiProva<frmGeneraCanone>> m_f;
};

void TestFrmGeneraCanone::init()
{
    // The clock is fixed before anything else is built, so that the opening month and year are
    // March 2024 on whatever day the tests run.
    Orologio::Imposta([] { return Adesso; });
    m_d = std::make_unique<DittaAbbonamenti>();
    m_d->copiaPagine({QStringLiteral("mnuGeneraCanone.HTM")});
    m_d->siglaIva(QStringLiteral("22"), QStringLiteral("22"));
    m_d->conto(QStringLiteral("R01"));
    // The price of 25 is what the expected totals rest on: a quantity of 4 gives 100,00 a month.
    // ZERO, below, has a price of 0 and serves the zero-price cases.
    m_d->prestazione(QStringLiteral("ASS"), QStringLiteral("Canone assistenza"), QStringLiteral("25"),
                     QStringLiteral("22"), QStringLiteral("R01"));
    m_d->prestazione(QStringLiteral("ZERO"), QStringLiteral("Servizio gratuito"), QStringLiteral("0"));
    m_d->cliente(7, QStringLiteral("Rossi Srl"));
    m_d->cliente(8, QStringLiteral("Bianchi Spa"));
    // The window is not opened yet: the tests add their data first and then call apri().
    m_f = std::make_unique<FinestraDiProva<frmGeneraCanone>>(&m_d->messaggi);
}

void TestFrmGeneraCanone::cleanup()
{
    // The window goes before the company whose messages it points to. The empty functions then
    // drop the zero-price responder and the fixed clock. This also runs after a failed test, so a
    // responder that captured a test's locals does not outlive it into the next one.
    m_f.reset();
    m_d.reset();
    frmControlloClienti::ImpostaRisponditore({});
    Orologio::Imposta({});
}

frmGeneraCanone *TestFrmGeneraCanone::apri()
{
    // Messages raised at startup are printed but do not fail the test here; registrazione() is the
    // test that requires there to be none.
    auto *w = m_f->apri();
    if (!m_f->messaggiAvvio().isEmpty())
        qWarning() << m_f->messaggiAvvio();
    return w;
}

void TestFrmGeneraCanone::lascia(const char *campo, const QString &testo)
{
    // Selecting everything first makes the typed text replace the old value. An empty testo needs
    // the Delete key, since typing an empty string would leave the field as it was.
    auto *t = m_f->controllo<QLineEdit>(QString::fromLatin1(campo));
    t->setFocus();
    t->selectAll();
    if (testo.isEmpty())
        QTest::keyClick(t, Qt::Key_Delete);
    else
        QTest::keyClicks(t, testo);
    // The caller passes the field's object name, and it decides the key: Tab for txtMese, Return
    // for any other name.
    QTest::keyClick(t, qstrcmp(campo, "txtMese") == 0 ? Qt::Key_Tab : Qt::Key_Return);
    // The field is checked once the focus has settled.
    QCoreApplication::processEvents();
}

// Walks the twelve months and takes the colour of the etcMesi label as the month's colour. The
// callers compare the result with a list of one month, so they also prove that the previously
// selected month went back to black.
QList<int> TestFrmGeneraCanone::mesiRossi() const
{
    QList<int> rossi;
    for (int m = 1; m <= 12; ++m) {
        QList<QColor> colori;
        for (const char *nome : {"etcMesi", "etcNumero", "etcImporto"})
            colori << etichetta(QString::fromLatin1(nome) + QString::number(m))->palette().color(QPalette::WindowText);
        // Labels that disagree, or a colour other than red and black, are reported as a warning
        // and do not change the result.
        for (const QColor &c : colori) {
            if (c != colori.first() || (c != QColor(Qt::red) && c != QColor(Qt::black)))
                qWarning() << "mese" << m << "colori" << colori;
        }
        if (colori.first() == QColor(Qt::red))
            rossi << m;
    }
    return rossi;
}

// The list starts with January at index 0. A month with two subscriptions worth 100 reads
// "2|100,00", in the Italian format shown on the labels.
QStringList TestFrmGeneraCanone::prospettoMostrato() const
{
    QStringList mesi;
    for (int m = 1; m <= 12; ++m)
        mesi << etichetta(QStringLiteral("etcNumero%1").arg(m))->text() + QLatin1Char('|') +
                    etichetta(QStringLiteral("etcImporto%1").arg(m))->text();
    return mesi;
}

// Customer 7 has 300 typed in for March, June, September and December; customer 8 has a quantity
// of 4, which at 25 each makes 100. For March 2024 this gives the two charges that generazione()
// and etichettaAttesa() count on: "Gennaio - Marzo 2024" for customer 7, whose modalita is 1, and
// "Marzo 2024" for customer 8.
void TestFrmGeneraCanone::abbonamentiDiMarzo() const
{
    DittaAbbonamenti::Abbonamento a;
    a.cliente = 7;
    a.mesi = DittaAbbonamenti::mesi(QStringLiteral("3:300 6:300 9:300 12:300"));
    a.modalita = 1;
    m_d->abbonamento(a);
    DittaAbbonamenti::Abbonamento b;
    b.cliente = 8;
    b.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("4"));
    b.importiManuali = false;
    m_d->abbonamento(b);
}

// The order by ID is the order of insertion, so rows that survive a generation come before the new
// ones. The expected lists in generazione_data() depend on it.
QStringList TestFrmGeneraCanone::coda() const
{
    return m_d->colonna(QStringLiteral("SELECT codRubrica || '|' || TipoServizio || '|' || RigaInFattura || '|' || "
                                       "IDFatturaEmessa FROM ImportiDaFatturare ORDER BY ID"));
}

// ---- The card --------------------------------------------------------------------

void TestFrmGeneraCanone::registrazione()
{
    // The folder's registration makes the window its command key opens, and
    // its page gives it one input card and no list.
    std::function<QWidget *(QWidget *)> fabbrica;
    // The registration calls this function with a window name and its factory, and the one wanted
    // here is moved out. If the name were never registered, fabbrica would stay empty and the
    // check after it would fail.
    RegistraAbbonamenti([&fabbrica](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QStringLiteral("frmGeneraCanone"))
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    auto *w = qobject_cast<frmGeneraCanone *>(fabbrica(nullptr));
    QVERIFY(w);
    // This window was made by the factory and not by apri(), so it is handed to the holder first;
    // from then on m_f's accessors work on it.
    m_f->adotta(w);
    m_f->mostra();
    QVERIFY(m_f->frame()->Inizializzato());
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
    QCOMPARE(w->objectName(), QStringLiteral("frmGeneraCanone"));
    QVERIFY(!m_f->frame()->HaElenco());
    // The cast is needed because QCOMPARE wants both sides to have the same type.
    QCOMPARE(m_f->frame()->NumeroSchedeInput(), quint8(1));
    QCOMPARE(m_f->frame()->NumeroSchedeStampa(), quint8(0));
    QCOMPARE(m_f->controllo<QWidget>(QStringLiteral("corInput0"))->windowTitle(), Titolo);
    QCOMPARE(m_f->frame()->ButtonOK()->text(), QStringLiteral("&Conferma"));
}

void TestFrmGeneraCanone::apertura()
{
    apri();
    QCOMPARE(m_f->finestra()->windowTitle(), Titolo);
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
    // Month and year come from the clock set in init(), and the month is padded to two digits.
    QCOMPARE(m_f->controllo<QLineEdit>("txtMese")->text(), QStringLiteral("03"));
    QCOMPARE(etichetta(QStringLiteral("etcLabel1"))->text(), QStringLiteral("Marzo"));
    QCOMPARE(m_f->controllo<QLineEdit>("txtAnno")->text(), QStringLiteral("2024"));
    QCOMPARE(etichetta(QStringLiteral("etcLabel2"))->text(), QStringLiteral("Mese di riferimento"));
    QCOMPARE(etichetta(QStringLiteral("etcLabel0"))->text(), QStringLiteral("Anno"));
    QCOMPARE(etichetta(QStringLiteral("etcMessaggio1"))->text(), QStringLiteral("Prospetto Addebiti Periodici 2024"));
    QCOMPARE(etichetta(QStringLiteral("etcMessaggio2"))->text(), QString());
    // The wait label already holds its text but stays hidden; etichettaAttesa() checks when it
    // appears.
    QVERIFY(!etichetta(QStringLiteral("etcLabel8"))->isVisible());
    QCOMPARE(etichetta(QStringLiteral("etcLabel8"))->text(),
             QStringLiteral("Attendere prego, elaborazione in corso..."));
    QCOMPARE(mesiRossi(), QList<int>{3});

    // Italian names whatever the machine's locale, and the 36 tool tips.
    const QStringList nomi{"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                           "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    // Collected in the loop and compared once after it, so a failure is reported against the whole
    // list of names.
    QStringList mostrati;
    for (int m = 1; m <= 12; ++m) {
        mostrati << etichetta(QStringLiteral("etcMesi%1").arg(m))->text();
        for (const char *nome : {"etcMesi", "etcNumero", "etcImporto"})
            QCOMPARE(etichetta(QString::fromLatin1(nome) + QString::number(m))->toolTip(),
                     QStringLiteral("Clicca qui per selezionare il Mese di ") + nomi.at(m - 1));
    }
    QCOMPARE(mostrati, nomi);
    // init() creates customers and services but no subscription, so the count and total of all
    // twelve months are zero.
    QCOMPARE(prospettoMostrato(), QStringList(12, QStringLiteral("0|0,00")));
    QCOMPARE(m_d->messaggi.testi(), QStringList());
}

void TestFrmGeneraCanone::campi_data()
{
    QTest::addColumn<QByteArray>("campo");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("messaggio"); // "" none
    QTest::addColumn<QString>("mese");      // the month field afterwards
    QTest::addColumn<QString>("nome");      // the name beside it
    QTest::addColumn<QString>("anno");      // the year field afterwards
    QTest::addColumn<int>("rosso");         // the month shown red

    // A single digit is accepted and rewritten with two, and the name beside it, the red month and
    // the heading follow.
    QTest::newRow("mese 5") << QByteArray("txtMese") << "5"
                            << ""
                            << "05"
                            << "Maggio"
                            << "2024" << 5;
    QTest::newRow("mese 12") << QByteArray("txtMese") << "12"
                             << ""
                             << "12"
                             << "Dicembre"
                             << "2024" << 12;
    QTest::newRow("mese 0: questo mese") << QByteArray("txtMese") << "0"
                                         << ""
                                         << "03"
                                         << "Marzo"
                                         << "2024" << 3;
    QTest::newRow("mese 00: questo mese") << QByteArray("txtMese") << "00"
                                          << ""
                                          << "03"
                                          << "Marzo"
                                          << "2024" << 3;
    QTest::newRow("mese vuoto: questo mese") << QByteArray("txtMese") << ""
                                             << ""
                                             << "03"
                                             << "Marzo"
                                             << "2024" << 3;
    // The third digit does not get in: "112" stays "11", which is November, and no message
    // appears.
    QTest::newRow("mese di tre cifre: due") << QByteArray("txtMese") << "112"
                                            << ""
                                            << "11"
                                            << "Novembre"
                                            << "2024" << 11;
    // A refused month stays in the field as typed, while the name and the red month remain those
    // of the last accepted value, March.
    QTest::newRow("mese 13 rifiutato") << QByteArray("txtMese") << "13"
                                       << "Mese non può essere superiore a 12!"
                                       << "13"
                                       << "Marzo"
                                       << "2024" << 3;
    QTest::newRow("anno 2025") << QByteArray("txtAnno") << "2025"
                               << ""
                               << "03"
                               << "Marzo"
                               << "2025" << 3;
    QTest::newRow("anno 2004") << QByteArray("txtAnno") << "2004"
                               << ""
                               << "03"
                               << "Marzo"
                               << "2004" << 3;
    QTest::newRow("anno vuoto: quest'anno") << QByteArray("txtAnno") << ""
                                            << ""
                                            << "03"
                                            << "Marzo"
                                            << "2024" << 3;
    // As with the month, the extra digit is dropped: "20256" becomes 2025.
    QTest::newRow("anno di cinque cifre: quattro") << QByteArray("txtAnno") << "20256"
                                                   << ""
                                                   << "03"
                                                   << "Marzo"
                                                   << "2025" << 3;
    // The lowest year accepted is 2004, tested above. The refused 2003 stays in the field, and the
    // message writes its limit with a thousands separator.
    QTest::newRow("anno 2003 rifiutato") << QByteArray("txtAnno") << "2003"
                                         << "Anno non può essere inferiore a 2.004!"
                                         << "03"
                                         << "Marzo"
                                         << "2003" << 3;
    // Letters raise no message and the year ends up as 2024.
    QTest::newRow("anno di lettere: nessuna") << QByteArray("txtAnno") << "ab"
                                              << ""
                                              << "03"
                                              << "Marzo"
                                              << "2024" << 3;
}

void TestFrmGeneraCanone::campi()
{
    QFETCH(QByteArray, campo);
    QFETCH(QString, digitato);
    QFETCH(QString, messaggio);
    QFETCH(QString, mese);
    QFETCH(QString, nome);
    QFETCH(QString, anno);
    QFETCH(int, rosso);

    apri();
    // The message has to be recorded by the time this returns, which is why lascia() processes the
    // pending events after the key.
    lascia(campo.constData(), digitato);
    QCOMPARE(m_d->messaggi.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    if (!messaggio.isEmpty()) {
        // The retry allows for a focus that comes back through a later event, after the message
        // has been closed.
        QCOMPARE(m_d->messaggi.ultima().titolo, Titolo);
        // A refusal keeps the focus in the field.
        QTRY_COMPARE(QApplication::focusWidget(), m_f->controllo<QWidget>(QString::fromLatin1(campo)));
    }
    QCOMPARE(m_f->controllo<QLineEdit>("txtMese")->text(), mese);
    QCOMPARE(etichetta(QStringLiteral("etcLabel1"))->text(), nome);
    QCOMPARE(m_f->controllo<QLineEdit>("txtAnno")->text(), anno);
    QCOMPARE(mesiRossi(), QList<int>{rosso});
    // The heading is compared for accepted values; after a refusal the field holds a year or month
    // that was not applied.
    if (messaggio.isEmpty())
        QCOMPARE(etichetta(QStringLiteral("etcMessaggio1"))->text(),
                 QStringLiteral("Prospetto Addebiti Periodici ") + anno);
}

// ---- The overview ----------------------------------------------------------------

void TestFrmGeneraCanone::prospetto_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QStringList>("mesi"); // count|total of January to December

    // January 2024 counts three subscriptions: 300 by hand, 4 x 25 = 100, and the missing service
    // that adds nothing, hence "3|400,00". May counts one, because the 1.234,56 ended on 30 April.
    // December is 100 + 1.500 = 1.600,00 with two.
    QTest::newRow("2024") << "2024"
                          << QStringList{"3|400,00", "2|100,00", "2|100,00", "2|400,00", "1|100,00", "2|150,00",
                                         "2|400,00", "2|110,00", "2|100,00", "2|400,00", "1|100,00", "2|1.600,00"};
    // The subscription starting in 2025 adds one to the count and 5,00 to each month: January
    // becomes 300 + 100 + 0 + 5 = 405,00 with four. August stays at two, because the one that
    // ended on 1 August 2024 has dropped out.
    QTest::newRow("2025") << "2025"
                          << QStringList{"4|405,00", "3|105,00", "3|105,00", "3|405,00", "2|105,00", "3|155,00",
                                         "3|405,00", "2|105,00", "3|105,00", "3|405,00", "2|105,00", "3|1.605,00"};
    // The earliest start date among the subscriptions is 1 January 2020, so 2019 counts none of
    // them.
    QTest::newRow("2019: nessuno ancora iniziato") << "2019" << QStringList(12, QStringLiteral("0|0,00"));
}

void TestFrmGeneraCanone::prospetto()
{
    QFETCH(QString, anno);
    QFETCH(QStringList, mesi);

    using A = DittaAbbonamenti::Abbonamento;
    // A colon in mesiValori means a list of month:value pairs, as in "1:300 4:300"; without it the
    // value applies to every month. With manuali true the values are amounts, otherwise they are
    // quantities multiplied by the price of the service sigla. An empty QVariant leaves the start
    // or end date unset.
    auto abbonamento = [this](QString mesiValori, bool manuali, QString sigla, QVariant inizio, QVariant fine) {
        A a;
        a.mesi = mesiValori.contains(QLatin1Char(':')) ? DittaAbbonamenti::mesi(mesiValori)
                                                       : DittaAbbonamenti::ogniMese(mesiValori);
        a.importiManuali = manuali;
        a.sigla = std::move(sigla);
        a.inizio = std::move(inizio);
        a.fine = std::move(fine);
        m_d->abbonamento(a);
    };
    const QVariant dal2020 = QDate(2020, 1, 1);
    // By hand, quarterly.
    abbonamento(QStringLiteral("1:300 4:300 7:300 10:300"), true, QStringLiteral("ASS"), dal2020, {});
    // Four of ASS (25,00) every month.
    abbonamento(QStringLiteral("4"), false, QStringLiteral("ASS"), dal2020, {});
    // Two of a service that is missing, in the first quarter: counted, adds nothing.
    abbonamento(QStringLiteral("1:2 2:2 3:2"), false, QStringLiteral("NONE"), dal2020, {});
    // Ended the day before May.
    abbonamento(QStringLiteral("5:1.234,56"), true, QStringLiteral("ASS"), dal2020, QDate(2024, 4, 30));
    // Starting on the last day of June.
    abbonamento(QStringLiteral("6:50"), true, QStringLiteral("ASS"), QDate(2024, 6, 30), {});
    // No start: never.
    abbonamento(QStringLiteral("70"), true, QStringLiteral("ASS"), {}, {});
    // Ending on the first day of August.
    abbonamento(QStringLiteral("8:10"), true, QStringLiteral("ASS"), dal2020, QDate(2024, 8, 1));
    // From 2025 on, every month.
    abbonamento(QStringLiteral("5"), true, QStringLiteral("ASS"), QDate(2025, 1, 1), {});
    // Three of a service priced 0, in September.
    abbonamento(QStringLiteral("9:3"), false, QStringLiteral("ZERO"), dal2020, {});
    // A thousand and a half in December.
    abbonamento(QStringLiteral("12:1.500"), true, QStringLiteral("ASS"), dal2020, {});

    apri();
    // The window already opens on 2024, so that case checks the figures computed on opening, and
    // the others those recomputed when the year field is left.
    if (anno != QStringLiteral("2024"))
        lascia("txtAnno", anno);
    QCOMPARE(etichetta(QStringLiteral("etcMessaggio1"))->text(),
             QStringLiteral("Prospetto Addebiti Periodici ") + anno);
    QCOMPARE(prospettoMostrato(), mesi);
    // A missing service, a price of zero and an unset start date are all taken in silence by the
    // overview.
    QCOMPARE(m_d->messaggi.testi(), QStringList());
}

void TestFrmGeneraCanone::avvisi_data()
{
    QTest::addColumn<QList<RigaCoda>>("righe");
    QTest::addColumn<QString>("avviso");

    QTest::newRow("nessuna riga") << QList<RigaCoda>{} << QString();
    QTest::newRow("generate") << QList<RigaCoda>{{3, 2024, false}, {3, 2024, false}} << AvvisoGenerato;
    QTest::newRow("fatturate") << QList<RigaCoda>{{3, 2024, true}} << AvvisoFatturato;
    // The invoiced row sits between two free ones, so the result cannot depend on looking at the
    // first or the last row alone.
    QTest::newRow("libere e fatturate: la fatturata vince")
        << QList<RigaCoda>{{3, 2024, false}, {3, 2024, true}, {3, 2024, false}} << AvvisoFatturato;
    // These rows are dated 1 March like the others and differ in type, which shows that the type,
    // not the month of the date, ties a row to its month.
    QTest::newRow("altro mese") << QList<RigaCoda>{{4, 2024, true}, {2, 2024, false}} << QString();
    // Here the type is March and the date falls in another year, so the year is taken from the
    // date.
    QTest::newRow("altro anno") << QList<RigaCoda>{{3, 2023, true}, {3, 2025, false}} << QString();
    QTest::newRow("manuali e avviamenti") << QList<RigaCoda>{{0, 2024, true}, {13, 2024, false}} << QString();
}

void TestFrmGeneraCanone::avvisi()
{
    QFETCH(QList<RigaCoda>, righe);
    QFETCH(QString, avviso);

    // Created in every case, even without invoiced rows: an invoice for March that has no queue
    // row tied to it must not cause a warning.
    const qint32 fattura = m_d->fattura(7, 1, QDate(2024, 3, 31));
    for (const RigaCoda &r : righe)
        m_d->addebito(7, r.tipoServizio, QDate(r.anno, 3, 1), QStringLiteral("Riga"), r.fatturata ? fattura : 0);
    apri();
    QCOMPARE(etichetta(QStringLiteral("etcMessaggio2"))->text(), avviso);
    // The label is red even when its text is empty, so the colour is set regardless of whether
    // there is a warning.
    QCOMPARE(etichetta(QStringLiteral("etcMessaggio2"))->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Another month has nothing to warn about; back on March the warning returns.
    lascia("txtMese", QStringLiteral("7"));
    QCOMPARE(etichetta(QStringLiteral("etcMessaggio2"))->text(), QString());
    // Coming back proves that the warning is worked out again when the month changes and not just
    // once on opening.
    lascia("txtMese", QStringLiteral("3"));
    QCOMPARE(etichetta(QStringLiteral("etcMessaggio2"))->text(), avviso);
    QCOMPARE(m_d->messaggi.testi(), QStringList());
}

void TestFrmGeneraCanone::clicSulMese_data()
{
    QTest::addColumn<QString>("cliccata");
    QTest::addColumn<int>("mese");
    QTest::addColumn<QString>("nome");

    // The three labels of July are clicked in turn, since name, count and total must all select
    // the month. January and December then cover the two ends of the range.
    QTest::newRow("nome di luglio") << "etcMesi7" << 7 << "Luglio";
    QTest::newRow("numero di luglio") << "etcNumero7" << 7 << "Luglio";
    QTest::newRow("totale di luglio") << "etcImporto7" << 7 << "Luglio";
    QTest::newRow("nome di gennaio") << "etcMesi1" << 1 << "Gennaio";
    QTest::newRow("totale di dicembre") << "etcImporto12" << 12 << "Dicembre";
}

void TestFrmGeneraCanone::clicSulMese()
{
    QFETCH(QString, cliccata);
    QFETCH(int, mese);
    QFETCH(QString, nome);

    // Rows generated for the month clicked: its warning follows the click.
    m_d->addebito(7, mese, QDate(2024, mese, 1), QStringLiteral("Riga"));
    apri();
    // The window opens on March, which has no rows, so the warning seen after the click can come
    // from nothing but the change of month.
    QCOMPARE(etichetta(QStringLiteral("etcMessaggio2"))->text(), QString());
    QTest::mouseClick(etichetta(cliccata), Qt::LeftButton);
    // Pads to two digits as the field does: 7 gives "07" and 12 stays "12".
    QCOMPARE(m_f->controllo<QLineEdit>("txtMese")->text(), QStringLiteral("%1").arg(mese, 2, 10, QLatin1Char('0')));
    QCOMPARE(etichetta(QStringLiteral("etcLabel1"))->text(), nome);
    QCOMPARE(mesiRossi(), QList<int>{mese});
    QCOMPARE(etichetta(QStringLiteral("etcMessaggio2"))->text(),
             QStringLiteral("AVVERTENZA! I canoni di ") + nome +
                 QStringLiteral(" sono già stati generati!\r\nSe si continua, i canoni precedenti verranno "
                                "sovrascritti!"));
    QCOMPARE(m_d->messaggi.testi(), QStringList());
}

void TestFrmGeneraCanone::chiusuraSenzaDomande_data()
{
    QTest::addColumn<int>("modo"); // 0 Chiudi, 1 Esc, 2 the window closed

    QTest::newRow("Chiudi") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("finestra chiusa") << 2;
}

void TestFrmGeneraCanone::chiusuraSenzaDomande()
{
    QFETCH(int, modo);
    // With these subscriptions there would be something to generate, so the empty queue at the end
    // proves that closing writes nothing.
    abbonamentiDiMarzo();
    apri();
    // Both fields are changed before closing, to prove that edited values do not bring up a
    // question either.
    lascia("txtMese", QStringLiteral("6"));
    lascia("txtAnno", QStringLiteral("2025"));
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    if (modo == 0)
        m_f->annulla();
    else if (modo == 1)
        QTest::keyClick(m_f->controllo<QLineEdit>("txtMese"), Qt::Key_Escape);
    else
        m_f->finestra()->close();
    // The window may be hidden or already destroyed by now, and finestra() is then null; both
    // count as closed.
    QTRY_VERIFY(!m_f->finestra() || !m_f->finestra()->isVisible());
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    QCOMPARE(m_d->righe(QStringLiteral("ImportiDaFatturare")), 0);
}

// ---- The generation ----------------------------------------------------------------

void TestFrmGeneraCanone::generazione_data()
{
    // Names the situation that generazione() prepares; several rows share one and differ in the
    // answers given.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mese");           // typed in the month field before OK ("" as it opens)
    QTest::addColumn<QList<quint8>>("risposte"); // to the questions, in order
    QTest::addColumn<int>("prezzoZero");         // the zero-price warning: -1 not shown, 0 No, 1 Yes
    QTest::addColumn<QStringList>("messaggi");
    // One style for each message, compared by position, so this list must be as long as messaggi.
    QTest::addColumn<QList<int>>("stili");
    QTest::addColumn<QString>("causa"); // the last message is followed by CR LF and a text holding it
    QTest::addColumn<QStringList>("coda");

    // Taken from the class itself, whereas domanda3 is written out because it contains the number
    // of charges, two with the subscriptions of abbonamentiDiMarzo().
    const QString domanda2 = GenerazioneAddebiti::DomandaGenerazionePrecedente;
    const QString domanda3 = QStringLiteral("Saranno generati 2 addebiti.\r\nVuoi continuare?");
    const QString effettuata = QStringLiteral("Generazione addebiti a clienti effettuata con successo!");
    const QString nuove7 = QStringLiteral("7|3|Canone assistenza Gennaio - Marzo 2024|0");
    const QString nuove8 = QStringLiteral("8|3|Canone assistenza Marzo 2024|0");
    // Rows that generating March 2024 must leave alone: the first has another month as its type,
    // the second falls in another year.
    const QStringList altre{QStringLiteral("7|4|Aprile|0"), QStringLiteral("7|3|Marzo 2023|0")};
    const quint8 si = tqSistema::vbYes;
    const quint8 no = tqSistema::vbNo;

    QTest::newRow("generata") << "marzo"
                              << "" << QList<quint8>{si} << -1 << QStringList{domanda3, effettuata}
                              << QList<int>{36, 64} << "" << QStringList{nuove7, nuove8};
    // The month is set without leaving the field, so OK has to take it in by itself.
    QTest::newRow("mese digitato senza uscire") << "marzo"
                                                << "3" << QList<quint8>{si} << -1 << QStringList{domanda3, effettuata}
                                                << QList<int>{36, 64} << "" << QStringList{nuove7, nuove8};
    QTest::newRow("no al numero") << "marzo"
                                  << "" << QList<quint8>{no} << -1 << QStringList{domanda3} << QList<int>{36} << ""
                                  << QStringList{};
    // The single subscription has a value for June only, so March has nothing to generate and the
    // run ends with a notice and no question.
    QTest::newRow("niente da generare") << "solo giugno"
                                        << "" << QList<quint8>{} << -1
                                        << QStringList{QStringLiteral("Nessun addebito a cliente da generare!")}
                                        << QList<int>{64} << "" << QStringList{};
    // The old March row is gone, and the untouched rows come first because their IDs are lower
    // than those of the new ones.
    QTest::newRow("precedente sovrascritta")
        << "precedente"
        << "" << QList<quint8>{si, si} << -1 << QStringList{domanda2, domanda3, effettuata} << QList<int>{292, 36, 64}
        << "" << (altre + QStringList{nuove7, nuove8});
    QTest::newRow("precedente tenuta") << "precedente"
                                       << "" << QList<quint8>{no} << -1 << QStringList{domanda2} << QList<int>{292}
                                       << "" << (QStringList{QStringLiteral("7|3|Vecchia|0")} + altre);
    // The first question is answered Yes and the second No, and the old row is still there. The
    // old rows must therefore not be removed for good before the second question is answered.
    QTest::newRow("no al numero: la precedente resta")
        << "precedente"
        << "" << QList<quint8>{si, no} << -1 << QStringList{domanda2, domanda3} << QList<int>{292, 36} << ""
        << (QStringList{QStringLiteral("7|3|Vecchia|0")} + altre);
    // An invoiced period stops the run before any question, so no answers are queued, and the
    // invoiced row remains.
    QTest::newRow("fatturato") << "fatturato"
                               << "" << QList<quint8>{} << -1
                               << QStringList{QStringLiteral(
                                      "Impossibile generare Addebiti a Clienti!\r\nIl periodo risulta già fatturato.")}
                               << QList<int>{16} << "" << QStringList{QStringLiteral("7|3|Fatturata|1")};
    // The free service adds a third charge. The answer to the zero-price warning goes through its
    // own responder, which is why risposte holds a single Yes, for the count.
    QTest::newRow("prezzo zero, sì") << "prezzo zero"
                                     << "" << QList<quint8>{si} << 1
                                     << QStringList{QStringLiteral("Saranno generati 3 addebiti.\r\nVuoi continuare?"),
                                                    effettuata}
                                     << QList<int>{36, 64} << ""
                                     << QStringList{nuove7, nuove8, QStringLiteral("8|3|Servizio gratuito|0")};
    // Answering No ends the run with no message at all. This also fixes the order: the zero-price
    // warning comes before the question on the number of charges.
    QTest::newRow("prezzo zero, no") << "prezzo zero"
                                     << "" << QList<quint8>{} << 0 << QStringList{} << QList<int>{} << ""
                                     << QStringList{};
    // The error text is followed by the database's reason, and no row is left behind.
    QTest::newRow("guasto in scrittura") << "guasto"
                                         << "" << QList<quint8>{si} << -1
                                         << QStringList{domanda3, GenerazioneAddebiti::MessaggioErrore}
                                         << QList<int>{36, 16} << "guasto di prova" << QStringList{};
}

void TestFrmGeneraCanone::generazione()
{
    QFETCH(QString, caso);
    QFETCH(QString, mese);
    QFETCH(QList<quint8>, risposte);
    QFETCH(int, prezzoZero);
    QFETCH(QStringList, messaggi);
    QFETCH(QList<int>, stili);
    QFETCH(QString, causa);
    QFETCH(QStringList, coda);

    if (caso == QStringLiteral("solo giugno")) {
        DittaAbbonamenti::Abbonamento g;
        g.mesi = DittaAbbonamenti::mesi(QStringLiteral("6:300"));
        m_d->abbonamento(g);
    } else {
        abbonamentiDiMarzo();
    }
    if (caso == QStringLiteral("precedente")) {
        // Written in this order so that the IDs match the expected list, with "Vecchia" first. It
        // is the row of the same month and year, the one a new generation replaces.
        m_d->addebito(7, 3, QDate(2024, 3, 1), QStringLiteral("Vecchia"));
        m_d->addebito(7, 4, QDate(2024, 4, 1), QStringLiteral("Aprile"));
        m_d->addebito(7, 3, QDate(2023, 3, 1), QStringLiteral("Marzo 2023"));
    } else if (caso == QStringLiteral("fatturato")) {
        // The expected row ends in "|1", so the invoice must really have received number 1.
        QCOMPARE(m_d->fattura(7, 1, QDate(2024, 3, 31)), 1);
        m_d->addebito(7, 3, QDate(2024, 3, 1), QStringLiteral("Fatturata"), 1);
    } else if (caso == QStringLiteral("prezzo zero")) {
        DittaAbbonamenti::Abbonamento z;
        z.cliente = 8;
        z.sigla = QStringLiteral("ZERO");
        z.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("2"));
        z.importiManuali = false;
        m_d->abbonamento(z);
    } else if (caso == QStringLiteral("guasto")) {
        // Makes the first insert into the queue fail with a known text, to be found again in the
        // error message. It is created after the subscriptions and touches no other table.
        m_d->connessione()->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON ImportiDaFatturare "
                                                  "BEGIN SELECT RAISE(ABORT, 'guasto di prova'); END"));
    }
    QStringList elenchi;
    // Records the list it is given and answers Yes when prezzoZero is 1. For -1 it must not be
    // called, which the empty elenchi proves later.
    frmControlloClienti::ImpostaRisponditore([&](const QString &clienti) {
        elenchi << clienti;
        return prezzoZero == 1;
    });

    auto *w = apri();
    // Both fields are filled with leftovers of an earlier run. In the cases without a zero-price
    // warning they must come back empty and false, so the run has to reset them.
    w->cCliente = QStringLiteral("di una generazione precedente");
    w->lClienteSiNo = true;
    if (!mese.isEmpty())
        m_f->controllo<QLineEdit>("txtMese")->setText(mese);
    // The answers are queued before OK, one per call, and used up in the order of the questions.
    for (quint8 r : risposte)
        m_d->messaggi.rispondi({r});
    m_f->ok();

    // Compared before the loop: a wrong count ends the test here, so the loop does not index past
    // the recorded messages.
    QCOMPARE(m_d->messaggi.conteggio(), messaggi.size());
    for (int i = 0; i < messaggi.size(); ++i) {
        const tqSistema::RichiestaMessaggio &r = m_d->messaggi.richieste().at(i);
        // The last message of a failed run is the fixed text, CR LF and the cause. Its exact
        // wording is the database's, so the test looks for the known part alone.
        if (i == messaggi.size() - 1 && !causa.isEmpty()) {
            QVERIFY2(r.testo.startsWith(messaggi.at(i) + Acapo), qPrintable(r.testo));
            QVERIFY2(r.testo.contains(causa), qPrintable(r.testo));
        } else {
            QCOMPARE(r.testo, messaggi.at(i));
        }
        QCOMPARE(r.stile, stili.at(i));
        QCOMPARE(r.titolo, Titolo);
    }
    // The zero-price warning lists its customer once, and the window keeps the exchange.
    QCOMPARE(elenchi, prezzoZero < 0 ? QStringList() : QStringList{QStringLiteral("8 - Bianchi Spa\r\n")});
    // OK may already have destroyed the window, and w would then be a dangling pointer; its fields
    // are read only while the holder still has it.
    if (m_f->finestra()) {
        QCOMPARE(w->cCliente, prezzoZero < 0 ? QString() : QStringLiteral("8 - Bianchi Spa\r\n"));
        QCOMPARE(w->lClienteSiNo, prezzoZero == 1);
    }
    // The qualifier is needed because the local variable fetched from the data table hides the
    // method of the same name.
    QCOMPARE(this->coda(), coda);
    // No transaction may stay open, whether the run succeeded, was declined halfway or failed on
    // the trigger.
    QCOMPARE(m_d->connessione()->LivelloTransazione(), 0);
    // The run over, the window goes as every window without a list does after OK.
    QTRY_VERIFY(!m_f->finestra() || !m_f->finestra()->isVisible());
}

// No responder is set here, and cleanup() has removed any earlier one, so the generation opens the
// real warning window. Esc counts as No, so the run must stop with no question asked and nothing
// written.
void TestFrmGeneraCanone::avvisoPrezzoZeroInFinestra()
{
    abbonamentiDiMarzo();
    DittaAbbonamenti::Abbonamento z;
    z.cliente = 8;
    z.sigla = QStringLiteral("ZERO");
    z.mesi = DittaAbbonamenti::ogniMese(QStringLiteral("2"));
    z.importiManuali = false;
    m_d->abbonamento(z);
    apri();

    // The warning window itself, answered with Esc once it shows.
    QString mostrato;
    // Started before ok(), which does not return while the warning is open; the timer fires from
    // the warning's own event loop.
    QTimer guarda;
    connect(&guarda, &QTimer::timeout, this, [&] {
        auto *avviso = qobject_cast<frmControlloClienti *>(QApplication::activeModalWidget());
        if (!avviso || !avviso->isVisible())
            return;
        // Stopped first, so that the key sent below cannot lead to a second round while the window
        // is closing.
        guarda.stop();
        mostrato = avviso->findChild<QPlainTextEdit *>(QStringLiteral("txtClienti"))->toPlainText();
        QTest::keyClick(avviso, Qt::Key_Escape);
    });
    guarda.start(0);
    m_f->ok();
    QVERIFY2(mostrato.startsWith(QStringLiteral("8 - Bianchi Spa")), qPrintable(mostrato));
    // Customer 7 has a charge in March as well, but with an amount, so the warning must not list
    // it.
    QVERIFY(!mostrato.contains(QStringLiteral("Rossi")));
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    QCOMPARE(coda(), QStringList());
}

// Looks at the label from inside the run, where a test cannot step in: an SQL function called by a
// trigger samples it at each insert, and a wrapped message responder samples it at each message.
void TestFrmGeneraCanone::etichettaAttesa()
{
    abbonamentiDiMarzo();
    apri();
    QLabel *attesa = etichetta(QStringLiteral("etcLabel8"));

    // Whether the label shows at each row written, and at each message.
    QList<bool> allaScrittura;
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the label and
    // the list through the user data pointer.
    const auto registra = [](sqlite3_context *contesto, int, sqlite3_value **) {
        auto *visibili = static_cast<std::pair<QLabel *, QList<bool> *> *>(sqlite3_user_data(contesto));
        visibili->second->append(visibili->first->isVisible());
        sqlite3_result_null(contesto);
    };
    // SQLite keeps the address of this local, so the function must be unregistered before the test
    // returns, as the last statement does.
    std::pair<QLabel *, QList<bool> *> dati{attesa, &allaScrittura};
    QCOMPARE(sqlite3_create_function(m_d->connessione()->Handle(), "attesa_visibile", 0, SQLITE_UTF8, &dati, registra,
                                     nullptr, nullptr),
             SQLITE_OK);
    // A temporary trigger belongs to this connection, the one on which the function is registered.
    // It must be created before ok(), or the inserts would go unseen.
    m_d->connessione()->Esegui(QStringLiteral("CREATE TEMP TRIGGER visibile AFTER INSERT ON ImportiDaFatturare "
                                              "BEGIN SELECT attesa_visibile(); END"));
    QList<bool> aiMessaggi;
    // The setter returns the responder it replaces, so setting an empty one is a way to get hold
    // of the scripted one, to which the wrapper below passes each request on.
    tqSistema::RisponditoreMessaggi scriptati = tqSistema::ImpostaRisponditoreMessaggi({});
    tqSistema::ImpostaRisponditoreMessaggi([&](const tqSistema::RichiestaMessaggio &r) {
        aiMessaggi << attesa->isVisible();
        return scriptati(r);
    });
    m_d->messaggi.rispondi({tqSistema::vbYes});
    m_f->ok();
    // Put back at once, because the wrapper refers to locals of this test.
    tqSistema::ImpostaRisponditoreMessaggi(scriptati);

    QCOMPARE(m_d->messaggi.testi(), (QStringList{QStringLiteral("Saranno generati 2 addebiti.\r\nVuoi continuare?"),
                                                 GenerazioneAddebiti::MessaggioEffettuata}));
    // Two charges are written, so there are two samples, both with the label showing.
    QCOMPARE(allaScrittura, (QList<bool>{true, true}));
    // The question comes before the writing and the success message after it; the label must be
    // hidden at both.
    QCOMPARE(aiMessaggi, (QList<bool>{false, false}));
    if (m_f->finestra())
        QVERIFY(!attesa->isVisible());
    // Null function pointers remove the SQL function, so the connection no longer refers to dati
    // when it goes out of scope.
    sqlite3_create_function(m_d->connessione()->Handle(), "attesa_visibile", 0, SQLITE_UTF8, nullptr, nullptr, nullptr,
                            nullptr);
}

PROVA_MAIN(TestFrmGeneraCanone)
} // namespace tst_frmgeneracanone

#include "tst_frmgeneracanone.moc"
