// The transfer to the accounting program on a real company database and a
// real destination folder: the control file's sections and keys in order,
// the movements in date, document and staging order, the customers with
// their chosen person and branch, the marks set all together, and a run that
// fails leaving no file and every mark as it was. A run killed at any of
// its steps leaves the accounting program either nothing or the three files
// whole, and the next run sets the marks right and completes, removing only
// the temporaries of its own that a killed run left. A file that cannot be
// written is told with its cause (a full disk, a folder refusing files,
// missing, or a file in its place).
#include "support/AziendaEsportazione.h"
#include "support/DiscoPieno.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "exchange/TrasferimentoDati.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_trasferimentodati {

namespace rc = RecordContabili;

namespace {

// The fixed instant returned by the clock in every test. NumeroID in the control file comes from
// it as year, month, day, hour and minute: 202406101435, with the 12 seconds dropped. Changing it
// also moves the "today" that primoMovimentoOggi relies on.
const QDateTime Adesso(QDate(2024, 6, 10), QTime(14, 35, 12));

// A file that cannot be opened gives "<mancante>" rather than an empty array, so a comparison with
// QByteArray() proves that the file exists and is empty, not merely that nothing was read.
QByteArray Contenuto(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<mancante>");
    return f.readAll();
}

// The lines of the control file, without the blank ones.
QStringList Righe(const QString &file)
{
    // Trimming also takes off the carriage return before each line feed. Since blank lines are
    // dropped, positions count only written lines: 0 is [Dati], 8 is [Ditta], 10 is Fatture, 13 is
    // PrimoMovimento. The tests index the list with mid() on this basis.
    QStringList r;
    for (const QByteArray &riga : Contenuto(file).split('\n')) {
        const QByteArray t = riga.trimmed();
        if (!t.isEmpty())
            r << QString::fromLatin1(t);
    }
    return r;
}

// Child process: a transfer on the company database file into the folder,
// stopped at its n-th step (a row read, a file put in place, the marks
// committed), where the test kills it; "FATTO" when it has fewer steps.
int trasferimentoInterrotto(const QString &file, const QString &cartella, int fermo)
{
    // The child opens its own connection from the file's path, as a separate process shares
    // nothing in memory with the test. Killing it therefore leaves only what it had put on disk.
    const std::shared_ptr<tqGestioneTabelle::Connessione> db = tqGestioneTabelle::Connessione::Apri(file);
    TrasferimentoDati run(db, AziendaEsportazione::Impostazioni(), cartella, QDate(2024, 6, 10));
    int passi = 0;
    // Steps count from 1: with fermo = 3 the first two calls return at once and the third stops.
    // The progress values passed by the run are ignored, only the number of calls matters.
    run.ImpostaAvanzamento([&](int, int) {
        if (++passi != fermo)
            return;
        // The marker goes to a pipe, where standard output is buffered in full. Without the flush
        // the test would not see it while the child sleeps. The sleep holds the run inside this
        // step until the kill arrives.
        std::printf("FERMO\n");
        std::fflush(stdout);
        ::sleep(60); // killed here
    });
    (void)run.Esegui();
    // Reached only when the run returns from Esegui. The test takes this word as the sign that
    // there are no more steps to try.
    std::printf("FATTO\n");
    std::fflush(stdout);
    return 0;
}

// The records of a transfer file of fixed length.
QList<QByteArray> Record(const QString &file, int lunghezza)
{
    // An empty file gives no records. When the size is not a multiple of the length the last piece
    // is shorter, so tests that need whole records also compare the total size. The length must be
    // above zero or the loop would not advance.
    const QByteArray b = Contenuto(file);
    QList<QByteArray> r;
    for (qsizetype i = 0; i < b.size(); i += lunghezza)
        r << b.mid(i, lunghezza);
    return r;
}

} // namespace

// Each test, and each row of a test with data, runs between init and cleanup on a new company and
// a new destination folder, so no marks or files pass from one to the next. Tests fill the company
// through m_a, run the transfer with esegui, then read back the files and the marks. The slots
// ending in _data supply the rows that the slot of the same name fetches by column name.
class TestTrasferimentoDati : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nienteDaTrasferire();
    void ordineMovimenti();
    void causali_data();
    void causali();
    void dataMassima();
    void primoMovimentoOggi();
    void personaESede();
    void clientiInOrdineDiCodice();
    void virgoletteNelNome();
    void fileNonScrivibile_data();
    void fileNonScrivibile();
    void fileRecentiSostituiti();
    void cause_data();
    void cause();
    void temporaneiNascosti_data();
    void temporaneiNascosti();
    void interruzioni();

private:
    // Returned by value, so a test can change its copy, as causali does, without touching the
    // settings of the others.
    rc::Impostazioni imp() const { return AziendaEsportazione::Impostazioni(); }
    // Every call builds a new TrasferimentoDati on the same connection, so a second call sees only
    // what the first one left in the database and in the folder. The default limit is the day of
    // the fixed clock.
    TrasferimentoDati::Esito esegui(const rc::Impostazioni &imp, const QDate &massima = QDate(2024, 6, 10)) const
    {
        TrasferimentoDati t(m_a->connessione(), imp, m_dest, massima);
        return t.Esegui();
    }
    // Plain joining of the two strings: m_dest has to end with a slash.
    QString file(const QString &nome) const { return m_dest + nome; }

    std::unique_ptr<AziendaEsportazione> m_a;
    QString m_dest;
};

void TestTrasferimentoDati::init()
{
    // The clock is fixed before the company is created and before any transfer, so the dates and
    // the NumeroID the tests expect are the same on any day they run.
    Orologio::Imposta([] { return Adesso; });
    m_a = std::make_unique<AziendaEsportazione>();
    m_dest = m_a->cartelle.radice() + QStringLiteral("Norvel/");
    QVERIFY(QDir().mkpath(m_dest));
}

void TestTrasferimentoDati::cleanup()
{
    m_a.reset();
    // An empty function replaces the fixed one, so Adesso does not stay in force after the test.
    Orologio::Imposta({});
}

// With no rows to transfer the run still succeeds and writes all three files. The control file
// says No for each kind and leaves both dates blank, while the other two are present with no
// bytes.
void TestTrasferimentoDati::nienteDaTrasferire()
{
    const TrasferimentoDati::Esito e = esegui(imp());
    QCOMPARE(e.fatture + e.incassi + e.clienti, 0);
    // The whole list is compared, so a key added, removed or moved fails here. The record lengths
    // are written as numbers, 299 and 565, instead of through the constants, so a change to the
    // constants shows up too.
    QCOMPARE(Righe(file(QStringLiteral("NORVEL96.INF"))),
             (QStringList{"[Dati]", "NumeroID=202406101435", "Provenienza=Velmorasti", "NomeFileMovimenti=NORVEL96.MOV",
                          "LunghezzaRecord=299", "NomeFileRubrica=NORVEL96.RUB", "RecordRubrica=565",
                          "ImportiInEuro=Si", "[Ditta]", "Codice=DIT01", "Fatture=No", "IncassiPagamenti=No",
                          "Rubrica=No", "PrimoMovimento=", "UltimoMovimento="}));
    QCOMPARE(Contenuto(file(QStringLiteral("NORVEL96.MOV"))), QByteArray());
    QCOMPARE(Contenuto(file(QStringLiteral("NORVEL96.RUB"))), QByteArray());
}

void TestTrasferimentoDati::ordineMovimenti()
{
    // The code is five characters with leading blanks, and the VAT lines below must use exactly
    // the same text to refer to it.
    m_a->siglaIva(QStringLiteral("   22"), QStringLiteral("22"), QStringLiteral("Iva 22%"));
    m_a->conto(QStringLiteral("RICAVI"), QStringLiteral("700100"));
    const qint32 c1 = m_a->cliente(1, QStringLiteral("Alfa Srl"), QStringLiteral("01234567897"));
    const qint32 c2 = m_a->cliente(2, QStringLiteral("Beta Snc"), QStringLiteral("00000000000"));
    // The last argument saves the customer as already exported. It must stay out of the file,
    // hence two customers counted out of three, and still be marked at the end.
    const qint32 giaFatto = m_a->cliente(3, QStringLiteral("Gamma"), QString(), QString(), true);
    // Saved out of date order: the file follows the dates, then the document.
    const qint32 f2 = m_a->documento(2, 2, QDate(2024, 5, 20), "122.00");
    // The first argument is the customer's code, the second the document's number. The sign -1 on
    // the 15 May document makes it a credit note. The one of type 6 is not transferred: three
    // documents are counted out of four, and its mark stays unset although its date is within the
    // limit.
    const qint32 f1 = m_a->documento(1, 1, QDate(2024, 5, 10), "1220.00");
    const qint32 nc = m_a->documento(1, 1, QDate(2024, 5, 15), "61.00", -1, 2);
    const qint32 auto6 = m_a->documento(1, 1, QDate(2024, 5, 12), "10.00", 1, 6);
    m_a->rigaIva(f1, QStringLiteral("   22"), QStringLiteral("RICAVI"), "1000.00", "220.00");
    m_a->rigaIva(f2, QStringLiteral("   22"), QString(), "100.00", "22.00");
    // The collection of the same day as its invoice comes after it.
    const qint32 i1 = m_a->incasso(f1, QDate(2024, 5, 10), "1220.00", QStringLiteral("CASSA"));
    // Dated 9 May, before its own invoice of 20 May, to show that a collection is placed by its
    // own date and not by that of the document it pays.
    const qint32 i0 = m_a->incasso(f2, QDate(2024, 5, 9), "50.00");

    const TrasferimentoDati::Esito e = esegui(imp());
    QCOMPARE(e.fatture, 3);
    QCOMPARE(e.incassi, 2);
    QCOMPARE(e.clienti, 2);

    const QList<QByteArray> mov = Record(file(QStringLiteral("NORVEL96.MOV")), rc::LunghezzaMovimento);
    // Five records of 299 bytes, 1495 in all: two collections, two invoices and a credit note. The
    // exact size rules out a header, a trailer or a cut record, which slicing alone would not
    // reveal.
    QCOMPARE(Contenuto(file(QStringLiteral("NORVEL96.MOV"))).size(), 5 * rc::LunghezzaMovimento);
    QStringList ordine;
    for (const QByteArray &r : mov) {
        // The line ending is part of the fixed length: it closes each 299-byte slice and is not
        // added after it.
        QVERIFY(r.endsWith("\r\n"));
        // The first 27 characters identify a movement: one digit for its kind, three for the
        // reason padded with blanks, a "2", eight for the movement's date, eight for the
        // document's date and six for the number, right-aligned.
        ordine << QString::fromLatin1(r.left(27));
    }
    // The collection of 9 May opens the list while carrying its invoice's date, 20/05/24. On 10
    // May the invoice and its collection share date and document, and the invoice comes first. The
    // credit note of the 15th and the invoice of the 20th follow.
    QCOMPARE(ordine,
             (QStringList{"2INC209/05/2420/05/24     2", "1FV 210/05/2410/05/24     1", "2INC210/05/2410/05/24     1",
                          "1NC 215/05/2415/05/24     1", "1FV 220/05/2420/05/24     2"}));
    // The invoice's VAT line carries its account; the one without falls back on the setting.
    QCOMPARE(mov.at(1).mid(100, 6), QByteArray("700100"));
    // By the order checked above, record 1 is the invoice f1 and record 4 is f2, whose VAT line
    // was saved with an empty account.
    QCOMPARE(mov.at(4).mid(100, 6), QByteArray("580100"));
    QCOMPARE(mov.at(4).mid(94, 6), QByteArray("C00002"));
    // The two six-character accounts swap places between the kinds. An invoice has the customer at
    // 94 and the revenue account at 100; a collection has the cash account at 94, "CASSA" padded
    // to six, and the customer at 100.
    QCOMPARE(mov.at(2).mid(94, 12), QByteArray("CASSA C00001"));

    const QList<QByteArray> rub = Record(file(QStringLiteral("NORVEL96.RUB")), rc::LunghezzaCliente);
    // The third customer, marked from the start, has no record. Codes are written with five
    // digits, so 1 becomes 00001.
    QCOMPARE(rub.size(), 2);
    QCOMPARE(rub.at(0).left(5), QByteArray("00001"));
    QCOMPARE(rub.at(1).left(5), QByteArray("00002"));

    const QStringList inf = Righe(file(QStringLiteral("NORVEL96.INF")));
    // The dates are those of the movements' extremes: the first belongs to the collection of 9
    // May, not to the earliest invoice.
    QCOMPARE(inf.mid(10), (QStringList{"Fatture=Si", "IncassiPagamenti=Si", "Rubrica=Si", "PrimoMovimento=09/05/24",
                                       "UltimoMovimento=20/05/24"}));

    // The credit note is marked in the same table as the invoices, and the document left out keeps
    // its mark unset, so marking follows what was written and not simply the date limit.
    for (qint32 id : {f1, f2, nc})
        QVERIFY(m_a->esportato(QStringLiteral("FattureEmesse"), id));
    QVERIFY(!m_a->esportato(QStringLiteral("FattureEmesse"), auto6));
    for (qint32 id : {i0, i1})
        QVERIFY(m_a->esportato(QStringLiteral("Incassi"), id));
    for (qint32 id : {c1, c2, giaFatto})
        QVERIFY(m_a->esportato(QStringLiteral("Rubrica"), id));

    // A second run finds nothing left.
    const TrasferimentoDati::Esito seconda = esegui(imp());
    QCOMPARE(seconda.fatture + seconda.incassi + seconda.clienti, 0);
}

// An empty reason switches its kind off: those movements are not written and not marked. The
// expected kinds are in date order, which for the data of causali is invoice, collection, credit
// note.
void TestTrasferimentoDati::causali_data()
{
    QTest::addColumn<QString>("fatture");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("incassi");
    QTest::addColumn<QStringList>("chiavi"); // Fatture, IncassiPagamenti
    QTest::addColumn<QStringList>("tipi");   // the first 4 characters of each movement

    QTest::newRow("tutte") << "FV"
                           << "NC"
                           << "INC" << QStringList{"Fatture=Si", "IncassiPagamenti=Si"}
                           << QStringList{"1FV ", "2INC", "1NC "};
    // The key Fatture covers credit notes as well: it is Si here although no invoice is
    // transferred.
    QTest::newRow("solo note") << ""
                               << "NC"
                               << "" << QStringList{"Fatture=Si", "IncassiPagamenti=No"} << QStringList{"1NC "};
    QTest::newRow("solo fatture") << "FV"
                                  << ""
                                  << "" << QStringList{"Fatture=Si", "IncassiPagamenti=No"} << QStringList{"1FV "};
    QTest::newRow("solo incassi") << ""
                                  << ""
                                  << "INC" << QStringList{"Fatture=No", "IncassiPagamenti=Si"} << QStringList{"2INC"};
}

void TestTrasferimentoDati::causali()
{
    QFETCH(QString, fatture);
    QFETCH(QString, note);
    QFETCH(QString, incassi);
    QFETCH(QStringList, chiavi);
    QFETCH(QStringList, tipi);
    m_a->cliente(1, QStringLiteral("Alfa Srl"), QStringLiteral("01234567897"));
    // One movement of each kind on three successive days, 10, 11 and 12 May, so the order in the
    // file does not depend on how equal dates are settled.
    const qint32 f = m_a->documento(1, 1, QDate(2024, 5, 10), "100.00");
    const qint32 i = m_a->incasso(f, QDate(2024, 5, 11), "100.00");
    const qint32 n = m_a->documento(1, 1, QDate(2024, 5, 12), "10.00", -1);
    rc::Impostazioni s = imp();
    s.causaleFatture = fatture;
    s.causaleNoteCredito = note;
    s.causaleIncassi = incassi;
    (void)esegui(s);

    QStringList trovati;
    for (const QByteArray &r : Record(file(QStringLiteral("NORVEL96.MOV")), rc::LunghezzaMovimento))
        trovati << QString::fromLatin1(r.left(4));
    QCOMPARE(trovati, tipi);
    // Positions 10 and 11 of the non-blank lines are Fatture and IncassiPagamenti.
    QCOMPARE(Righe(file(QStringLiteral("NORVEL96.INF"))).mid(10, 2), chiavi);
    // A kind that is switched off must keep its mark unset, otherwise a later run with its reason
    // filled in would never pick those rows up.
    QCOMPARE(m_a->esportato(QStringLiteral("FattureEmesse"), f), !fatture.isEmpty());
    QCOMPARE(m_a->esportato(QStringLiteral("FattureEmesse"), n), !note.isEmpty());
    QCOMPARE(m_a->esportato(QStringLiteral("Incassi"), i), !incassi.isEmpty());
}

// The limit is inclusive and applies to each movement's own date. With 31 May as the limit, the
// invoice of that day goes and the one of 1 June stays.
void TestTrasferimentoDati::dataMassima()
{
    m_a->cliente(1, QStringLiteral("Alfa Srl"), QStringLiteral("01234567897"));
    const qint32 ultimo = m_a->documento(1, 1, QDate(2024, 5, 31), "100.00");
    const qint32 dopo = m_a->documento(1, 2, QDate(2024, 6, 1), "100.00");
    // The collection belongs to the invoice that is transferred but is dated one day past the
    // limit: it must wait, unmarked, even though its document goes.
    const qint32 incDopo = m_a->incasso(ultimo, QDate(2024, 6, 1), "100.00");
    (void)esegui(imp(), QDate(2024, 5, 31));
    QVERIFY(m_a->esportato(QStringLiteral("FattureEmesse"), ultimo));
    QVERIFY(!m_a->esportato(QStringLiteral("FattureEmesse"), dopo));
    QVERIFY(!m_a->esportato(QStringLiteral("Incassi"), incDopo));
    // One record in all, so neither row of 1 June was written in spite of being unmarked.
    QCOMPARE(Contenuto(file(QStringLiteral("NORVEL96.MOV"))).size(), rc::LunghezzaMovimento);
}

// The first movement's date is never later than today. With the clock at 10 June and movements on
// the 20th and 25th, the first is given as 10 June while the last stays the real one, 25 June.
void TestTrasferimentoDati::primoMovimentoOggi()
{
    m_a->cliente(1, QStringLiteral("Alfa Srl"), QStringLiteral("01234567897"));
    m_a->documento(1, 1, QDate(2024, 6, 20), "100.00");
    m_a->documento(1, 2, QDate(2024, 6, 25), "100.00");
    // The limit is moved past both documents; the default of 10 June would leave them out and the
    // dates would be blank.
    const TrasferimentoDati::Esito e = esegui(imp(), QDate(2024, 6, 30));
    QCOMPARE(e.primo, QDate(2024, 6, 10));
    QCOMPARE(Righe(file(QStringLiteral("NORVEL96.INF"))).mid(13),
             (QStringList{"PrimoMovimento=10/06/24", "UltimoMovimento=25/06/24"}));
}

void TestTrasferimentoDati::personaESede()
{
    // Saved with a tax code but an empty VAT number, which decides what the two tax fields hold in
    // the check at the end.
    const qint32 c = m_a->cliente(7, QStringLiteral("Rossi Mario"), QString(), QStringLiteral("RSSMRA80A01H501U"));
    const auto persona = [&](int tipo, const char *cognome, const char *sesso) {
        m_a->InserisciRiga(QStringLiteral("RubricaPersone"), {{QStringLiteral("IDRubrica"), c},
                                                              {QStringLiteral("Tipo"), tipo},
                                                              {QStringLiteral("Cognome"), QString::fromLatin1(cognome)},
                                                              {QStringLiteral("Sesso"), QString::fromLatin1(sesso)}});
    };
    const auto sede = [&](int tipo, const char *comune) {
        m_a->InserisciRiga(QStringLiteral("RubricaSedi"), {{QStringLiteral("IDRubrica"), c},
                                                           {QStringLiteral("TipoSede"), tipo},
                                                           {QStringLiteral("Comune"), QString::fromLatin1(comune)}});
    };
    // The person with the lowest type is chosen and, among equals, the one saved first. Type 2 is
    // saved before the two of type 1, so taking simply the first row would give "Contatto", and
    // taking the last of the lowest type would give "Secondo".
    persona(2, "Contatto", "M");
    persona(1, "Legale", "F");
    persona(1, "Secondo", "M");
    // Branches follow the same rule: "Fiscale" is the first saved of the two with type 1, and
    // "Altra" loses although it was saved before it.
    sede(2, "Altra");
    sede(1, "Fiscale");
    sede(1, "Seconda");
    (void)esegui(imp());
    const QList<QByteArray> rub = Record(file(QStringLiteral("NORVEL96.RUB")), rc::LunghezzaCliente);
    QCOMPARE(rub.size(), 1);
    QCOMPARE(rub.at(0).size(), rc::LunghezzaCliente);
    QCOMPARE(rub.at(0).mid(79, 30).trimmed(), QByteArray("Legale"));
    // "Legale" is the only person saved with F, so this character also confirms that the surname
    // and the sex come from the same row.
    QCOMPARE(rub.at(0).mid(266, 1), QByteArray("1"));
    QCOMPARE(rub.at(0).mid(164, 30).trimmed(), QByteArray("Fiscale"));
    // Two adjoining fields of 16 characters, both holding the tax code: with no VAT number the
    // first one takes it as well.
    QCOMPARE(rub.at(0).mid(6, 32), QByteArray("RSSMRA80A01H501URSSMRA80A01H501U"));
}

void TestTrasferimentoDati::clientiInOrdineDiCodice()
{
    // Saved in another order than their codes, persons and branches saved
    // across the customers: each record takes its own customer's rows.
    const qint32 trenta = m_a->cliente(30, QStringLiteral("Trenta"), QStringLiteral("03030303030"));
    const qint32 dieci = m_a->cliente(10, QStringLiteral("Dieci"), QStringLiteral("01010101010"));
    const qint32 venti = m_a->cliente(20, QStringLiteral("Venti"), QStringLiteral("02020202020"));
    // Already exported, and with the lowest code of all. Its person and branch below must be
    // passed over without ending up in the record of the next customer, code 10.
    const qint32 fatto = m_a->cliente(5, QStringLiteral("Cinque"), QStringLiteral("05050505050"), QString(), true);
    const auto persona = [&](qint32 c, int tipo, const char *cognome) {
        m_a->InserisciRiga(QStringLiteral("RubricaPersone"),
                           {{QStringLiteral("IDRubrica"), c},
                            {QStringLiteral("Tipo"), tipo},
                            {QStringLiteral("Cognome"), QString::fromLatin1(cognome)}});
    };
    const auto sede = [&](qint32 c, int tipo, const char *comune) {
        m_a->InserisciRiga(QStringLiteral("RubricaSedi"), {{QStringLiteral("IDRubrica"), c},
                                                           {QStringLiteral("TipoSede"), tipo},
                                                           {QStringLiteral("Comune"), QString::fromLatin1(comune)}});
    };
    // The best row is not the first one saved: customer 10 has type 1 before type 0, and customer
    // 30 has its branch of type 1 before that of type 0.
    persona(dieci, 1, "Dieci uno");
    persona(fatto, 0, "Cinque zero");
    persona(trenta, 2, "Trenta due");
    persona(dieci, 0, "Dieci zero");
    sede(trenta, 1, "Cesena");
    sede(dieci, 3, "Rimini");
    sede(fatto, 0, "Ravenna");
    sede(trenta, 0, "Forli");
    const TrasferimentoDati::Esito e = esegui(imp());
    QCOMPARE(e.clienti, 3);
    QStringList righe;
    // Each record is cut down to code, name, surname of the person and town of the branch, so one
    // comparison shows both the order and whose rows were used.
    for (const QByteArray &r : Record(file(QStringLiteral("NORVEL96.RUB")), rc::LunghezzaCliente))
        righe << QString::fromLatin1(r.left(5) + "|" + r.mid(39, 40).trimmed() + "|" + r.mid(79, 30).trimmed() + "|" +
                                     r.mid(164, 30).trimmed());
    // Customer 10 takes the person of type 0 and its only branch, of type 3. Customer 20 has
    // neither, and its fields are blank instead of keeping those of the record before. Customer 30
    // takes "Forli", type 0, over "Cesena", type 1.
    QCOMPARE(righe, (QStringList{QStringLiteral("00010|Dieci|Dieci zero|Rimini"), QStringLiteral("00020|Venti||"),
                                 QStringLiteral("00030|Trenta|Trenta due|Forli")}));
    for (qint32 id : {trenta, dieci, venti})
        QVERIFY(m_a->esportato(QStringLiteral("Rubrica"), id));
}

void TestTrasferimentoDati::virgoletteNelNome()
{
    m_a->cliente(1, QStringLiteral("Bar \"L'Angolo\""), QStringLiteral("01234567897"));
    m_a->documento(1, 1, QDate(2024, 5, 10), "100.00");
    (void)esegui(imp());
    const QByteArray r = Contenuto(file(QStringLiteral("NORVEL96.MOV")));
    // Double quotes and apostrophe reach the file as they are, neither doubled nor removed.
    // "EM.FT." takes 6 characters and the name 14, so two blanks fill the 22 that are read.
    QCOMPARE(r.mid(31, 22), QByteArray("EM.FT.Bar \"L'Angolo\"  "));
}

void TestTrasferimentoDati::fileNonScrivibile_data()
{
    QTest::addColumn<QString>("occupato"); // a folder takes this file's name
    QTest::newRow("movimenti") << "NORVEL96.MOV";
    QTest::newRow("clienti") << "NORVEL96.RUB";
    QTest::newRow("controllo") << "NORVEL96.INF";
}

void TestTrasferimentoDati::fileNonScrivibile()
{
    QFETCH(QString, occupato);
    const qint32 c = m_a->cliente(1, QStringLiteral("Alfa Srl"), QStringLiteral("01234567897"));
    const qint32 f = m_a->documento(1, 1, QDate(2024, 5, 10), "100.00");
    const qint32 i = m_a->incasso(f, QDate(2024, 5, 11), "100.00");
    // A folder with the final name keeps a file from being put there, whichever of the three it
    // is. The run must then undo the files it may already have placed.
    QVERIFY(QDir().mkpath(file(occupato)));
    try {
        (void)esegui(imp());
        QFAIL("il trasferimento doveva fallire");
    } catch (const Errore &e) {
        // The program's message, then the cause in Italian.
        QCOMPARE(e.Descrizione(), TrasferimentoDati::MessaggioErrore +
                                      QStringLiteral("\r\nImpossibile creare il file ") + file(occupato) +
                                      QStringLiteral(": il percorso indica una cartella, non un file"));
    }
    // The occupied name is skipped because it exists as the test's own folder. The other two must
    // be missing whatever the order in which the run places them.
    for (const QString &nome :
         {QStringLiteral("NORVEL96.INF"), QStringLiteral("NORVEL96.MOV"), QStringLiteral("NORVEL96.RUB")})
        if (nome != occupato)
            QVERIFY2(!QFile::exists(file(nome)), qPrintable(nome));
    // One row from each of the three tables, since the marks are changed together or not at all.
    QVERIFY(!m_a->esportato(QStringLiteral("FattureEmesse"), f));
    QVERIFY(!m_a->esportato(QStringLiteral("Incassi"), i));
    QVERIFY(!m_a->esportato(QStringLiteral("Rubrica"), c));
    // The company's connection is free again: a later run goes through.
    QVERIFY(QDir(file(occupato)).removeRecursively());
    // The invoice is counted again, so the failed run did not use it up.
    const TrasferimentoDati::Esito e = esegui(imp());
    QCOMPARE(e.fatture, 1);
}

void TestTrasferimentoDati::fileRecentiSostituiti()
{
    for (const QString &nome :
         {QStringLiteral("NORVEL96.INF"), QStringLiteral("NORVEL96.MOV"), QStringLiteral("NORVEL96.RUB")}) {
        QFile f(file(nome));
        // The file is closed when f goes out of scope at the end of each turn, so the old content
        // is on disk before the transfer starts.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("vecchio contenuto di un trasferimento precedente");
    }
    (void)esegui(imp());
    // Nothing is transferred, so the new movements file is empty: any byte of the old text would
    // mean that it was written over in place or left alone.
    QCOMPARE(Contenuto(file(QStringLiteral("NORVEL96.MOV"))), QByteArray());
    QCOMPARE(Righe(file(QStringLiteral("NORVEL96.INF"))).first(), QStringLiteral("[Dati]"));
}

// The names expected in the messages start with "~": these failures happen while the temporaries
// are being written, before any final name is touched.
void TestTrasferimentoDati::cause_data()
{
    QTest::addColumn<QString>("cartella"); // what the destination is
    QTest::addColumn<int>("documenti");    // invoices to transfer
    QTest::addColumn<QString>("nome");     // the file that cannot be written
    QTest::addColumn<QString>("causa");
    const QString pieno = QStringLiteral("disco pieno: liberare spazio e riprovare");
    QTest::newRow("disco pieno") << "piena" << 1 << "~NORVEL96.INF" << pieno;
    // Forty invoices make 40 x 299 = 11960 bytes of movements. A little room is left on the disk,
    // so the failure is expected on the movements and not on the control file as in the other
    // rows.
    QTest::newRow("disco pieno con i movimenti") << "quasi piena" << 40 << "~NORVEL96.MOV" << pieno;
    QTest::newRow("cartella che non accetta file")
        << "sola lettura" << 1 << "~NORVEL96.INF"
        << "permesso negato: verificare i permessi del file e della cartella";
    QTest::newRow("cartella mancante") << "mancante" << 1 << "~NORVEL96.INF"
                                       << "file o cartella inesistente";
    QTest::newRow("un file al posto della cartella") << "file" << 1 << "~NORVEL96.INF"
                                                     << "un elemento del percorso non è una cartella";
}

// The program's message, then the file and its cause in Italian; nothing left
// of the run, no mark changed.
void TestTrasferimentoDati::cause()
{
    QFETCH(QString, cartella);
    QFETCH(int, documenti);
    QFETCH(QString, nome);
    QFETCH(QString, causa);
    const qint32 c = m_a->cliente(1, QStringLiteral("Alfa Srl"), QStringLiteral("01234567897"));
    QList<qint32> fatture;
    // All the invoices belong to customer 1 and have the same date; only the number changes.
    for (int n = 1; n <= documenti; ++n)
        fatture << m_a->documento(1, n, QDate(2024, 5, 10), "100.00");
    QString dest = m_a->cartelle.radice() + QStringLiteral("Destinazione/");
    std::unique_ptr<DiscoPieno> disco;
    if (cartella == QLatin1String("piena") || cartella == QLatin1String("quasi piena")) {
        // The second argument tells the two rows apart: 0 for the full disk, 2 for the one with a
        // little room.
        disco = std::make_unique<DiscoPieno>(dest, cartella == QLatin1String("piena") ? 0 : 2);
        if (!disco->Pronto())
            QSKIP("un piccolo file system non si può montare qui (servono i diritti di amministratore)");
    } else if (cartella == QLatin1String("sola lettura")) {
        // A folder nobody writes: the system's own for the administrator, who writes any other.
        dest = QStringLiteral("/sys/");
        // Permission bits do not stop the administrator, so for that user a folder of the system
        // is used. Any other user gets a folder of the test's own without the write permission,
        // where no file can be created.
        if (::geteuid() != 0) {
            QVERIFY(QDir().mkpath(dest = m_dest + QStringLiteral("chiusa/")));
            QVERIFY(QFile::setPermissions(dest, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
    } else if (cartella == QLatin1String("mancante")) {
        // Only the path is set; the folder is deliberately not created.
        dest = m_dest + QStringLiteral("manca/");
    } else {
        // The file is called "Destinazione" while dest is "Destinazione/", so every path built on
        // it goes through a file as if it were a folder.
        QFile f(m_a->cartelle.radice() + QStringLiteral("Destinazione"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Stays empty if the transfer does not fail, and the comparison below then reports it.
    QString descrizione;
    try {
        TrasferimentoDati t(m_a->connessione(), imp(), dest, QDate(2024, 6, 10));
        (void)t.Esegui();
    } catch (const Errore &e) {
        descrizione = e.Descrizione();
    }
    // Write permission comes back before the first check that could leave the function, so the
    // folder can be cleaned up even when the test fails. In the other rows the folder does not
    // exist, the call does nothing and its result is ignored.
    QFile::setPermissions(m_dest + QStringLiteral("chiusa"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(descrizione, TrasferimentoDati::MessaggioErrore + QStringLiteral("\r\nImpossibile scrivere il file ") +
                              dest + nome + QStringLiteral(": ") + causa);
    if (disco) {
        // Hidden entries are listed too, since a temporary may start with a dot. The files that
        // only serve to fill the disk are then taken out with DiscoPieno's own predicate.
        QStringList lasciati = QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        lasciati.removeIf(DiscoPieno::Riempimento);
        QCOMPARE(lasciati, QStringList());
    }
    for (qint32 f : std::as_const(fatture))
        QVERIFY(!m_a->esportato(QStringLiteral("FattureEmesse"), f));
    QVERIFY(!m_a->esportato(QStringLiteral("Rubrica"), c));
}

// The names removed are ".~NORVEL96.INF." or ".~NORVEL96.ESP." followed by exactly six letters or
// digits, and only when they are regular files. Each row with false breaks one of these
// conditions, so loosening the match in any direction fails a row.
void TestTrasferimentoDati::temporaneiNascosti_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tipo"); // "file", "collegamento" (to a file elsewhere), "cartella"
    QTest::addColumn<bool>("tolto");   // removed by the next run
    // What a run killed half-way through writing the control file or the list of marks leaves.
    QTest::newRow("del file di controllo") << ".~NORVEL96.INF.Ab3dE9"
                                           << "file" << true;
    QTest::newRow("dell'elenco dei contrassegni") << ".~NORVEL96.ESP.x7Y2k1"
                                                  << "file" << true;
    // Anything else is not the program's own.
    QTest::newRow("cinque caratteri") << ".~NORVEL96.INF.Ab3dE"
                                      << "file" << false;
    // The six characters must also end the name: a copy with something after them stays.
    QTest::newRow("con un'estensione") << ".~NORVEL96.INF.Ab3dE9.bak"
                                       << "file" << false;
    QTest::newRow("non nascosto") << "~NORVEL96.INF.Ab3dE9"
                                  << "file" << false;
    QTest::newRow("un segno tra i caratteri") << ".~NORVEL96.INF.Ab-dE9"
                                              << "file" << false;
    QTest::newRow("dei movimenti, mai scritti così") << ".~NORVEL96.MOV.Ab3dE9"
                                                     << "file" << false;
    QTest::newRow("del file pubblicato") << ".NORVEL96.INF.Ab3dE9"
                                         << "file" << false;
    // The name fits the pattern in full, as does that of the folder below: these two are kept only
    // for what they are.
    QTest::newRow("un collegamento") << ".~NORVEL96.INF.Lnk123"
                                     << "collegamento" << false;
    QTest::newRow("una cartella") << ".~NORVEL96.ESP.Dir123"
                                  << "cartella" << false;
}

void TestTrasferimentoDati::temporaneiNascosti()
{
    QFETCH(QString, nome);
    QFETCH(QString, tipo);
    QFETCH(bool, tolto);
    m_a->cliente(1, QStringLiteral("Alfa Srl"), QStringLiteral("01234567897"));
    m_a->documento(1, 1, QDate(2024, 5, 10), "100.00");
    const QString altrove = m_a->cartelle.radice() + QStringLiteral("altrove.txt");
    {
        // The inner block closes the file, so its content is on disk before the link is made and
        // the transfer runs.
        QFile f(altrove);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("un file dell'utente");
    }
    if (tipo == QLatin1String("cartella")) {
        QVERIFY(QDir(m_dest).mkdir(nome));
    } else if (tipo == QLatin1String("collegamento")) {
        QVERIFY(QFile::link(altrove, file(nome)));
    } else {
        QFile f(file(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Content cut short in the middle of NumeroID, like a control file whose writing was
        // stopped.
        f.write("[Dati]\r\nNumeroID=2024");
    }
    // No separate repair is asked for: an ordinary run does the cleaning itself, and an entry it
    // leaves alone does not stop it from completing.
    const TrasferimentoDati::Esito e = esegui(imp());
    QCOMPARE(e.fatture, 1);
    QStringList attesi{QStringLiteral("NORVEL96.INF"), QStringLiteral("NORVEL96.MOV"), QStringLiteral("NORVEL96.RUB")};
    if (!tolto)
        attesi << nome;
    attesi.sort();
    // Names starting with a dot appear only with Hidden, and System keeps a link in the list even
    // if its target is gone. Everything in the folder is compared, so an extra temporary of this
    // run would fail as well.
    QCOMPARE(QDir(m_dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             attesi);
    // The linked file must keep its content: nothing may be written or deleted through the link.
    QCOMPARE(Contenuto(altrove), QByteArray("un file dell'utente"));
}

void TestTrasferimentoDati::interruzioni()
{
    // Five movements and two customers to transfer.
    m_a->siglaIva(QStringLiteral("   22"), QStringLiteral("22"), QStringLiteral("Iva 22%"));
    m_a->cliente(1, QStringLiteral("Alfa Srl"), QStringLiteral("01234567897"));
    m_a->cliente(2, QStringLiteral("Beta Snc"), QStringLiteral("00000000000"));
    const qint32 f1 = m_a->documento(1, 1, QDate(2024, 5, 10), "1220.00");
    const qint32 f2 = m_a->documento(2, 2, QDate(2024, 5, 20), "122.00");
    m_a->rigaIva(f1, QStringLiteral("   22"), QString(), "1000.00", "220.00");
    m_a->rigaIva(f2, QStringLiteral("   22"), QString(), "100.00", "22.00");
    m_a->documento(1, 1, QDate(2024, 5, 15), "61.00", -1, 2);
    m_a->incasso(f1, QDate(2024, 5, 11), "1220.00");
    m_a->incasso(f2, QDate(2024, 5, 21), "50.00");
    // Two invoices, a credit note and two collections make the five movements. With the two
    // customers the marks are 7 when everything is transferred.
    const qint64 movimenti = 5, clienti = 2;
    tqGestioneTabelle::Connessione &db = *m_a->connessione();
    // Counts the marked rows of the three tables in a single query, so 0 means untouched and 7
    // complete; a value in between would be a partial commit.
    const auto marcati = [&db] {
        return db
            .Valore(QStringLiteral("SELECT (SELECT COUNT(*) FROM FattureEmesse WHERE Esportato <> 0) + (SELECT "
                                   "COUNT(*) FROM Incassi WHERE Esportato <> 0) + (SELECT COUNT(*) FROM "
                                   "Rubrica WHERE Esportato <> 0)"))
            .toLongLong();
    };
    // Includes hidden files, because the temporaries with a leading dot must be seen too.
    const auto nomi = [this] { return QDir(m_dest).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    const QStringList tutti{"NORVEL96.INF", "NORVEL96.MOV", "NORVEL96.RUB"};
    // The three files whole; their names alone in the folder, or beside
    // temporary ones (which the accounting program never reads).
    const auto interi = [&](bool soli) {
        // UltimoMovimento is the last key, so finding it there with its value shows that the
        // control file is not cut short. The other two are measured: 5 x 299 = 1495 bytes and 2 x
        // 565 = 1130.
        return (soli ? nomi() == tutti : nomi().filter(QRegularExpression(QStringLiteral("^NORVEL96"))) == tutti) &&
               Righe(file(QStringLiteral("NORVEL96.INF"))).last() == "UltimoMovimento=21/05/24" &&
               QFileInfo(file(QStringLiteral("NORVEL96.MOV"))).size() == movimenti * rc::LunghezzaMovimento &&
               QFileInfo(file(QStringLiteral("NORVEL96.RUB"))).size() == clienti * rc::LunghezzaCliente;
    };

    // Killed at every step in turn, until a run goes through to its end.
    bool finito = false;
    int fermo = 0;
    while (!finito) {
        ++fermo;
        // Every turn starts from the same state, with no marks and an empty folder. Otherwise the
        // repair and the run that close the previous turn would leave the next child nothing to
        // transfer.
        for (const char *t : {"FattureEmesse", "Incassi", "Rubrica"})
            db.Esegui(QStringLiteral("UPDATE %1 SET Esportato = 0").arg(QLatin1String(t)));
        QVERIFY(QDir(m_dest).removeRecursively() && QDir().mkpath(m_dest));

        QProcess figlio;
        // The child is this same test program, started with the option listed in Figli at the end.
        // The three values after it are read by position: database, folder, step.
        figlio.setProgram(QCoreApplication::applicationFilePath());
        figlio.setArguments({QStringLiteral("--trasferimento"), m_a->fileAzienda(), m_dest, QString::number(fermo)});
        figlio.start();
        QVERIFY(figlio.waitForStarted());
        QByteArray uscita;
        // Output may arrive in pieces, so it is gathered until one of the two words is whole. The
        // check on the state ends the wait if the child dies without writing either.
        while (!uscita.contains("FERMO") && !uscita.contains("FATTO") && figlio.state() == QProcess::Running) {
            figlio.waitForReadyRead(1000);
            uscita += figlio.readAllStandardOutput();
        }
        // Picks up what the child wrote between the last read and its end, which the loop may have
        // left behind.
        uscita += figlio.readAllStandardOutput();
        // The turn that ends with FATTO still goes through all the checks below; the loop stops
        // only after it.
        finito = uscita.contains("FATTO");
        QVERIFY2(finito || uscita.contains("FERMO"), figlio.readAllStandardError().constData());
        figlio.kill(); // SIGKILL: nothing of the run's own clean-up
        // The wait matters before the database is used here again: the system releases the child's
        // files and locks only once the process has ended.
        QVERIFY(figlio.waitForFinished());
        const QString passo = QStringLiteral("fermato al passo %1").arg(fermo);

        // What the accounting program finds: nothing announced, or the three
        // files whole; a mark committed only with the files in place.
        const bool annunciato = QFileInfo::exists(file(QStringLiteral("NORVEL96.INF")));
        // The control file is what announces the transfer, so its presence requires the other two
        // to be complete. Temporaries may still lie beside them at this point, hence false.
        // Without it no mark may be set, or rows would count as transferred with no file to show
        // for it.
        if (annunciato)
            QVERIFY2(interi(false), qPrintable(passo + QStringLiteral(": ") + nomi().join(' ')));
        else
            QVERIFY2(marcati() == 0, qPrintable(passo));

        // The next run first sets right what was left: no temporary file;
        // the files whole with every row marked, or no file and no mark.
        TrasferimentoDati ripristino(m_a->connessione(), imp(), m_dest, QDate(2024, 6, 10));
        // Called on its own, before Esegui, so that what the repair does can be checked apart from
        // what a new transfer adds.
        const bool ripristinato = ripristino.RipristinaInterrotto();
        if (annunciato) {
            QVERIFY2(interi(true), qPrintable(passo + QStringLiteral(": ") + nomi().join(' ')));
            QVERIFY2(marcati() == movimenti + clienti, qPrintable(passo));
            // After a kill with the files announced the repair must report that it did something.
            // After a run that reached its end there may be nothing to repair, so its answer is
            // not constrained.
            QVERIFY2(ripristinato || finito, qPrintable(passo));
        } else {
            QVERIFY2(nomi().isEmpty(), qPrintable(passo + QStringLiteral(": ") + nomi().join(' ')));
            QVERIFY2(marcati() == 0, qPrintable(passo));
        }

        // And then completes.
        (void)esegui(imp());
        // If the repair had already completed the transfer, this run finds no rows but still
        // writes its three files; if it had cleared everything, this run transfers all seven.
        // Either way the names and the marks end up the same.
        QCOMPARE(nomi(), tutti);
        QCOMPARE(marcati(), movimenti + clienti);
    }
    // Guards against a loop that proves nothing: if the run stopped reporting its steps, the first
    // child would finish at once and fermo would be 1.
    QVERIFY(fermo > int(movimenti + clienti)); // every row read, and the steps after
}

// Tells the test program's main which option makes it act as the child, and that three values
// follow. The step arrives as text and is turned into a number here.
const RaccoltaProve::Figli Figli = {
    {.opzione = "--trasferimento",
     .valori = 3,
     .esegui = [](const QStringList &v) { return trasferimentoInterrotto(v[0], v[1], v[2].toInt()); }},
};
// The full disk is a small file system of the tests' own process.
PROVA_MAIN_CON_FIGLI(TestTrasferimentoDati, DiscoPieno::Applicazione, Figli)
} // namespace tst_trasferimentodati

#include "tst_trasferimentodati.moc"
