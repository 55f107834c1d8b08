// The statement's computations over its rows, without a database: a tick
// giving the ticked rows their residuals, an amount spread over the rows
// (more money fills the oldest documents, less is taken back from the
// newest, credit notes only ever whole), the amount's limits and the notes;
// the range of one collection's amount by its document's sign.
#include "collections/CalcoloSaldaconto.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_calcolosaldaconto {

namespace {

// Feeds small tables of amounts written as text through the CalcoloSaldaconto functions and
// compares the results as formatted text. Amounts enter by euro(), a statement's rows are built by
// righe() and read back by stato(), so a data row stays readable as strings. Each test slot takes
// its cases from the slot of the same name ending in _data. Only the spreading test changes its
// rows as it goes: Ricalcola comes first, then one Distribuisci after another on the same vector.
// The other tests make one call per case, and no case hands anything to the next.
Currency euro(const QString &t)
{
    // A text that does not parse becomes a default Currency instead of failing here, so a slip in
    // a table shows up only as a wrong amount in a later comparison.
    return Currency::daTesto(t).value_or(Currency());
}

// "100,00|30,00": the signed amount and what was collected, dated one day apart in order.
std::vector<RigaSaldaconto> righe(const QStringList &documenti, const QList<bool> &spuntate)
{
    std::vector<RigaSaldaconto> r;
    for (qsizetype i = 0; i < documenti.size(); ++i) {
        const QStringList p = documenti.at(i).split(QLatin1Char('|'));
        RigaSaldaconto x;
        // IDs count from 1 and document numbers from 10, and the dates rise by one day, so the
        // position in the vector is also the age: the first row is the oldest document, the last
        // the newest.
        x.id = int(i) + 1;
        x.numeroDocumento = int(i) + 10;
        x.dataDocumento = QDate(2024, 3, 1).addDays(i);
        x.importo = euro(p.at(0));
        // Both parts must be present in each text, since at(1) has no fallback; a document with
        // nothing collected is written "100,00|0,00".
        x.incassato = euro(p.at(1));
        // value() gives false past the end of the list, so an empty list of ticks means that no
        // row is ticked. The limits test relies on this.
        x.spuntata = spuntate.value(i);
        r.push_back(x);
    }
    return r;
}

// Each row as "Da Incassare|tick".
QStringList stato(const std::vector<RigaSaldaconto> &righe)
{
    QStringList s;
    for (const RigaSaldaconto &r : righe)
        s << r.daIncassare.formatta() + QLatin1Char('|') + (r.spuntata ? QLatin1Char('1') : QLatin1Char('0'));
    return s;
}

} // namespace

// Keeps no data between tests. A new computation gets a pair of slots, the table and the check,
// and the names must match for Qt Test to join them.
class TestCalcoloSaldaconto : public QObject
{
    Q_OBJECT

private slots:
    void distribuisci_data();
    void distribuisci();
    void limiti_data();
    void limiti();
    void limitiIncasso_data();
    void limitiIncasso();
    void nota_data();
    void nota();
    void saldoDocumento_data();
    void saldoDocumento();
};

void TestCalcoloSaldaconto::distribuisci_data()
{
    QTest::addColumn<QStringList>("documenti");
    QTest::addColumn<QList<bool>>("spuntate");
    // The sum Ricalcola returns before any amount is typed. With nothing ticked it is 0,00.
    QTest::addColumn<QString>("dopoSpunta");  // the amount the tick gives
    QTest::addColumn<QStringList>("importi"); // typed one after the other, each spread
    QTest::addColumn<QStringList>("attese");
    QTest::addColumn<QList<bool>>("chiude"); // after the last step

    // An invoice and a credit note that together are worth 70,00. The cases below spread different
    // amounts over this same pair.
    const QStringList ab{"100,00|0,00", "-30,00|0,00"};
    QTest::newRow("fattura con acconto, spuntata") << QStringList{"100,00|30,00"} << QList<bool>{true} << "70,00"
                                                   << QStringList() << QStringList{"70,00|1"} << QList<bool>{true};
    // The row owes 70,00 and takes only 50,00. It stays ticked but does not close its document,
    // because 20,00 would still be open.
    QTest::newRow("fattura con acconto, importo 50")
        << QStringList{"100,00|30,00"} << QList<bool>{true} << "70,00" << QStringList{"50,00"} << QStringList{"50,00|1"}
        << QList<bool>{false};
    QTest::newRow("fattura e nota di credito spuntate")
        << ab << QList<bool>{true, true} << "70,00" << QStringList() << QStringList{"100,00|1", "-30,00|1"}
        << QList<bool>{true, true};
    // 50,00 is 20,00 less than the 70,00 in place. The invoice gives it up and falls to 80,00,
    // while the note stays at -30,00: 80 - 30 = 50. Only the note closes.
    QTest::newRow("fattura e nota, importo 50") << ab << QList<bool>{true, true} << "70,00" << QStringList{"50,00"}
                                                << QStringList{"80,00|1", "-30,00|1"} << QList<bool>{false, true};
    // Both rows already hold their whole residual, so the extra 10,00 finds no room: the rows stay
    // at 100,00 and -30,00, which make 70,00 and not the 80,00 typed.
    QTest::newRow("fattura e nota, importo 80 non collocabile")
        << ab << QList<bool>{true, true} << "70,00" << QStringList{"80,00"} << QStringList{"100,00|1", "-30,00|1"}
        << QList<bool>{true, true};
    // A negative amount is reachable because a ticked note covers it: the invoice drops from
    // 100,00 to 20,00, and 20 - 30 = -10.
    QTest::newRow("fattura e nota, importo -10") << ab << QList<bool>{true, true} << "70,00" << QStringList{"-10,00"}
                                                 << QStringList{"20,00|1", "-30,00|1"} << QList<bool>{false, true};
    // 120,00 first fills 100,00 and 20,00. Going down to 90,00 takes back 30,00: the newer row
    // loses its 20,00 and its tick, then the older one loses 10,00.
    QTest::newRow("nessuna spunta, 120 poi 90")
        << QStringList{"100,00|0,00", "60,00|0,00"} << QList<bool>{false, false} << "0,00"
        << QStringList{"120,00", "90,00"} << QStringList{"90,00|1", "0,00|0"} << QList<bool>{false, false};
    QTest::newRow("nessuna spunta, 120") << QStringList{"100,00|0,00", "60,00|0,00"} << QList<bool>{false, false}
                                         << "0,00" << QStringList{"120,00"} << QStringList{"100,00|1", "20,00|1"}
                                         << QList<bool>{true, false};
    // Without a credit note nothing can go below zero. The whole 150,00 is taken back, both rows
    // lose their tick, and the -10,00 stays unplaced.
    QTest::newRow("solo fatture spuntate, importo negativo")
        << QStringList{"100,00|0,00", "50,00|0,00"} << QList<bool>{true, true} << "150,00" << QStringList{"-10,00"}
        << QStringList{"0,00|0", "0,00|0"} << QList<bool>{false, false};
    // A document of 0,00 keeps its tick at 0,00 and counts as closed, unlike the next case, where
    // a document already collected in full loses its tick.
    QTest::newRow("documento a zero spuntato") << QStringList{"0,00|0,00"} << QList<bool>{true} << "0,00"
                                               << QStringList{"0,00"} << QStringList{"0,00|1"} << QList<bool>{true};
    QTest::newRow("fattura aperta ma incassata del tutto")
        << QStringList{"100,00|100,00"} << QList<bool>{true} << "0,00" << QStringList{"0,00"} << QStringList{"0,00|0"}
        << QList<bool>{false};
    // The note is the older document, yet 50,00 skips it and goes to the invoice: an unticked note
    // is not drawn in to make room.
    QTest::newRow("la nota di credito non si attinge")
        << QStringList{"-30,00|0,00", "100,00|0,00"} << QList<bool>{false, false} << "0,00" << QStringList{"50,00"}
        << QStringList{"0,00|0", "50,00|1"} << QList<bool>{false, false};
    // The ticked third row already holds 30,00, so 70,00 is left to place: 40,00 fills the oldest
    // row and 30,00 goes to the second. That one owes 60 - 10 = 50, so it alone stays open.
    QTest::newRow("prima le spuntate, poi le più vecchie")
        << QStringList{"40,00|0,00", "60,00|10,00", "30,00|0,00"} << QList<bool>{false, false, true} << "30,00"
        << QStringList{"100,00"} << QStringList{"40,00|1", "30,00|1", "30,00|1"} << QList<bool>{true, false, true};
    // 110,00 lies as 40,00, 60,00 and 10,00. Typing 35,00 takes back 75,00 from the end: the
    // partial 10,00, then 60,00, then 5,00 of the first row, which keeps 35,00.
    QTest::newRow("meno denaro: prima la riga parziale, dall'ultima")
        << QStringList{"40,00|0,00", "60,00|0,00", "30,00|0,00"} << QList<bool>{false, false, false} << "0,00"
        << QStringList{"110,00", "35,00"} << QStringList{"35,00|1", "0,00|0", "0,00|0"}
        << QList<bool>{false, false, false};
}

// Each step as the window runs it: the tick's recomputation, then each
// amount spread; spreading the same amount again changes nothing.
void TestCalcoloSaldaconto::distribuisci()
{
    QFETCH(QStringList, documenti);
    QFETCH(QList<bool>, spuntate);
    QFETCH(QString, dopoSpunta);
    QFETCH(QStringList, importi);
    QFETCH(QStringList, attese);
    QFETCH(QList<bool>, chiude);
    std::vector<RigaSaldaconto> r = righe(documenti, spuntate);
    // This has to run before any spreading: righe() leaves daIncassare unset, and it is this call
    // that gives the ticked rows their residual and returns the sum.
    QCOMPARE(CalcoloSaldaconto::Ricalcola(r).formatta(), dopoSpunta);
    for (const QString &importo : importi) {
        // The same vector goes through all the amounts, so the second one starts from what the
        // first left behind, as when a user types twice.
        CalcoloSaldaconto::Distribuisci(r, euro(importo));
        const QStringList prima = stato(r);
        // The repeat matters most where the amount could not be placed in full: the rows then add
        // up to something else than the amount asked for, and a second call must still leave them
        // alone.
        CalcoloSaldaconto::Distribuisci(r, euro(importo));
        QCOMPARE(stato(r), prima);
    }
    QCOMPARE(stato(r), attese);
    QList<bool> chiusure;
    // Chiude alone is not enough. The invoice already collected in full ends at 0,00 without a
    // tick and is expected as false.
    for (const RigaSaldaconto &x : r)
        chiusure << (x.spuntata && x.Chiude());
    QCOMPARE(chiusure, chiude);
}

void TestCalcoloSaldaconto::limiti_data()
{
    QTest::addColumn<QStringList>("documenti");
    QTest::addColumn<QString>("minimo");
    QTest::addColumn<QString>("massimo");
    QTest::newRow("nessun documento") << QStringList() << "0,00"
                                      << "0,00";
    // The minimum adds the residuals of the notes, -30 and -20 + 5 = -15, giving -45. The maximum
    // adds those of the invoices, 70 + 50 = 120. The zero document moves neither.
    QTest::newRow("fatture e note") << QStringList{"100,00|30,00", "-30,00|0,00", "50,00|0,00", "-20,00|-5,00",
                                                   "0,00|0,00"}
                                    << "-45,00"
                                    << "120,00";
}

void TestCalcoloSaldaconto::limiti()
{
    QFETCH(QStringList, documenti);
    QFETCH(QString, minimo);
    QFETCH(QString, massimo);
    // The rows are passed with no ticks, so the limits must come from all the documents and not
    // from the selected ones.
    const CalcoloSaldaconto::Limiti l = CalcoloSaldaconto::LimitiImporto(righe(documenti, {}));
    QCOMPARE(l.minimo.formatta(), minimo);
    QCOMPARE(l.massimo.formatta(), massimo);
}

void TestCalcoloSaldaconto::limitiIncasso_data()
{
    QTest::addColumn<QString>("documento"); // its signed amount
    QTest::addColumn<QString>("ampiezza");  // "": the document's whole amount
    QTest::addColumn<QString>("minimo");
    QTest::addColumn<QString>("massimo");
    QTest::newRow("fattura, fino al suo importo") << "122,00"
                                                  << ""
                                                  << "0,00"
                                                  << "122,00";
    QTest::newRow("nota di credito, fino al suo importo") << "-61,00"
                                                          << ""
                                                          << "-61,00"
                                                          << "0,00";
    QTest::newRow("documento a zero") << "0,00"
                                      << ""
                                      << "0,00"
                                      << "0,00";
    // A given width replaces the document's amount as the bound. The amount, 122,00 here, then
    // serves only for its sign, which picks the side of zero.
    QTest::newRow("fattura, tutto il campo") << "122,00"
                                             << "99.999.999,00"
                                             << "0,00"
                                             << "99.999.999,00";
    QTest::newRow("nota di credito, tutto il campo") << "-61,00"
                                                     << "99.999.999,00"
                                                     << "-99.999.999,00"
                                                     << "0,00";
    // Zero counts as the invoice side: the range runs from 0,00 upwards, while without a width
    // both ends would be 0,00.
    QTest::newRow("documento a zero, tutto il campo") << "0,00"
                                                      << "99.999.999,00"
                                                      << "0,00"
                                                      << "99.999.999,00";
}

void TestCalcoloSaldaconto::limitiIncasso()
{
    QFETCH(QString, documento);
    QFETCH(QString, ampiezza);
    QFETCH(QString, minimo);
    QFETCH(QString, massimo);
    // An empty text becomes an absent width, which is not the same as a width of 0,00: absent
    // means that the document's own amount is the bound.
    const CalcoloSaldaconto::Limiti l = CalcoloSaldaconto::LimitiIncasso(
        euro(documento), ampiezza.isEmpty() ? std::nullopt : std::optional<Currency>(euro(ampiezza)));
    QCOMPARE(l.minimo.formatta(), minimo);
    QCOMPARE(l.massimo.formatta(), massimo);
}

void TestCalcoloSaldaconto::nota_data()
{
    QTest::addColumn<QString>("importo");
    // The payment type's number. The expected notes show that 0 adds nothing after the date, while
    // 1, 3 and 4 add their own wording.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nota");
    QTest::newRow("fattura, altro") << "100,00" << 0 << "Incasso fatt. n. 12 del 05/03/2024";
    QTest::newRow("fattura a zero, bonifico") << "0,00" << 4 << "Incasso fatt. n. 12 del 05/03/2024 con bonifico";
    // The sign alone changes the opening words: -30,00 gives "Saldo nota di credito", while 0,00
    // in the row above still reads "Incasso fatt.".
    QTest::newRow("nota di credito, contanti")
        << "-30,00" << 1 << "Saldo nota di credito n. 12 del 05/03/2024 in contanti";
    QTest::newRow("ccp") << "10,00" << 3 << "Incasso fatt. n. 12 del 05/03/2024 con conto corrente postale";
}

void TestCalcoloSaldaconto::nota()
{
    QFETCH(QString, importo);
    QFETCH(int, tipo);
    QFETCH(QString, nota);
    RigaSaldaconto r;
    r.numeroDocumento = 12;
    r.dataDocumento = QDate(2024, 3, 5);
    r.importo = euro(importo);
    QCOMPARE(CalcoloSaldaconto::Nota(r, tipo), nota);
}

void TestCalcoloSaldaconto::saldoDocumento_data()
{
    QTest::addColumn<QString>("documento");   // with its sign
    QTest::addColumn<QStringList>("incassi"); // IDs 1, 2, ...
    QTest::addColumn<int>("escluso");         // the ID of the collection being changed, 0 none
    QTest::addColumn<QString>("importo");     // typed
    QTest::addColumn<QString>("incassato");
    QTest::addColumn<QString>("saldo");
    QTest::addColumn<bool>("eccedente");
    QTest::newRow("fattura senza incassi, per intero") << "100,00" << QStringList() << 0 << "100,00"
                                                       << "0,00"
                                                       << "100,00" << false;
    QTest::newRow("fattura, oltre il saldo") << "100,00" << QStringList{"30,00"} << 0 << "70,01"
                                             << "30,00"
                                             << "70,00" << true;
    QTest::newRow("fattura, fino al saldo") << "100,00" << QStringList{"30,00"} << 0 << "70,00"
                                            << "30,00"
                                            << "70,00" << false;
    // Collection 2 is being changed, so its 50,00 is left out: 30,00 is collected, 70,00 is free,
    // and 70,00 fits. Counting it would leave only 20,00.
    QTest::newRow("incasso cambiato: il suo importo non conta")
        << "100,00" << QStringList{"30,00", "50,00"} << 2 << "70,00"
        << "30,00"
        << "70,00" << false;
    QTest::newRow("incasso cambiato, oltre il saldo") << "100,00" << QStringList{"30,00", "50,00"} << 1 << "60,00"
                                                      << "50,00"
                                                      << "50,00" << true;
    // 120,00 against 100,00 gives a balance of -20,00. Even an amount of 0,00 lies above that, so
    // it is reported as exceeding.
    QTest::newRow("fattura già oltre: importo zero") << "100,00" << QStringList{"120,00"} << 0 << "0,00"
                                                     << "120,00"
                                                     << "-20,00" << true;
    // For a credit note the comparison turns round: the balance is -50 + 20 = -30, and -30,01
    // exceeds it by being lower.
    QTest::newRow("nota di credito, sotto il saldo") << "-50,00" << QStringList{"-20,00"} << 0 << "-30,01"
                                                     << "-20,00"
                                                     << "-30,00" << true;
    QTest::newRow("nota di credito, fino al saldo") << "-50,00" << QStringList{"-20,00"} << 0 << "-30,00"
                                                    << "-20,00"
                                                    << "-30,00" << false;
    // The balance is -10,00 and the amount 500,00, yet nothing is reported: a document of 0,00
    // sets no bound.
    QTest::newRow("documento a zero: mai oltre") << "0,00" << QStringList{"10,00"} << 0 << "500,00"
                                                 << "10,00"
                                                 << "-10,00" << false;
}

void TestCalcoloSaldaconto::saldoDocumento()
{
    QFETCH(QString, documento);
    QFETCH(QStringList, incassi);
    QFETCH(int, escluso);
    QFETCH(QString, importo);
    QFETCH(QString, incassato);
    QFETCH(QString, saldo);
    QFETCH(bool, eccedente);
    QList<Incasso> lista;
    for (const QString &i : incassi) {
        Incasso x;
        // The size is read before the append, so the IDs run 1, 2 and so on in table order. The
        // column escluso refers to them, and its 0 matches none.
        x.id = qint32(lista.size()) + 1;
        x.importo = euro(i);
        lista << x;
    }
    const CalcoloSaldaconto::SaldoDocumento s =
        CalcoloSaldaconto::Saldo(euro(documento), lista, escluso, euro(importo));
    QCOMPARE(s.incassato.formatta(), incassato);
    QCOMPARE(s.saldo.formatta(), saldo);
    QCOMPARE(s.eccedente, eccedente);
}

PROVA_APPLESS_MAIN(TestCalcoloSaldaconto)
} // namespace tst_calcolosaldaconto

#include "tst_calcolosaldaconto.moc"
