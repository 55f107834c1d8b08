// The automatic collection on a real company: which invoices the preview
// lists as to collect or collected (by their residue and item state), what
// the run writes (the residue, the item closed, one row per invoice however
// often its code repeats, one DataSistema, the folder remembered), and a
// failed run leaving nothing behind.
#include "support/AziendaPostel.h"

#include "common/Errore.h"
#include "database/CodicePagamento.h"
#include "postel/ArchivioIncassoPostel.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_archivioincassopostel {

using FileIncassoPostel::LeggiRiga;
using FileIncassoPostel::RigaIncasso;

// Each test builds its payment rows as text, passes them to the archive and then reads the tables
// back with its own queries, so what was written is checked apart from the archive's own reading.
class TestArchivioIncassoPostel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every test function and every data row, so no case sees
    // the invoices or collections of another.
    void init();
    void cleanup();
    void anteprimaEIncasso_data();
    void anteprimaEIncasso();
    void rigaIncasso();
    void primaPerID();
    void stessoFileDiNuovo();
    void fallimento();
    void impostazioni();

private:
    // Collections and the closed flag vary separately: IncassataTutta has the whole amount
    // collected but the item still open, ChiusaSenzaIncassi is closed with no collection at all.
    enum Stato { Aperta, Parziale, IncassataTutta, ChiusaSenzaIncassi };
    // A new archive on every call, so whatever one call leaves for the next has to come from the
    // database.
    ArchivioIncassoPostel archivio() const { return ArchivioIncassoPostel(m_d->db()); }
    // Invoice 5 of customer 7 on 03/01/2024, Importo 1.234,50, in the given state; its ID.
    qint32 fattura5(int stato);
    static QString codice(qint64 numero, const QDate &data = QDate(2024, 1, 3));
    static RigaIncasso riga(const QString &codice, const QString &data = QStringLiteral("15/01/2024"));
    QStringList incassi(qint32 id) const;
    bool chiusa(qint32 id) const;
    // Owns the company behind the connection that archivio() uses; it is set only between init and
    // cleanup.
    std::unique_ptr<AziendaPostel> m_d;
};

// Customer 7 is the one codice() has built in, and the Postel row supplies the account and holds
// the folder that the tests read back.
void TestArchivioIncassoPostel::init()
{
    m_d = std::make_unique<AziendaPostel>();
    m_d->postel(1);
    m_d->cliente(7, QStringLiteral("Rossi Srl"));
}

void TestArchivioIncassoPostel::cleanup()
{
    m_d.reset();
}

// Only the first 16 characters of the code are kept, as the payment rows carry them, while the
// invoice stores the code uncut. The date must be the invoice's own, or the code won't match.
QString TestArchivioIncassoPostel::codice(qint64 numero, const QDate &data)
{
    return mDittaInLinea::CalcolaCodiceIncasso(data, qint32(numero), 7).left(16);
}

// Goes through the real parser instead of filling a RigaIncasso by hand. The account is the
// company's 12345678 padded with zeros to twelve digits. The amount is 1234,50 whatever the
// invoice, and the tests on a partly paid invoice and on one of 122,00 show that the residue is
// what gets collected, not this figure.
RigaIncasso TestArchivioIncassoPostel::riga(const QString &codice, const QString &data)
{
    return LeggiRiga(QStringLiteral("1") + data + QStringLiteral(";000012345678;") + codice +
                     QStringLiteral(";EUR;1234,50"));
}

qint32 TestArchivioIncassoPostel::fattura5(int stato)
{
    const qint32 id = m_d->fattura(5, 7);
    // Raw amounts are in ten-thousandths: 12345000 is 1.234,50. Only Importo is changed, so
    // Imponibile and Iva stay at 100 and 22.
    m_d->aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("Importo"),
                  Currency::daGrezzo(12345000).comeVariant(), QStringLiteral("ID = ?"), {id});
    const auto incasso = [&](qint64 decimillesimi) {
        m_d->inserisci(QStringLiteral("Incassi"), {{QStringLiteral("IDFatturaEmessa"), id},
                                                   {QStringLiteral("DataIncasso"), QDate(2024, 1, 10)},
                                                   {QStringLiteral("Importo"), decimillesimi},
                                                   {QStringLiteral("TipoIncasso"), 1}});
    };
    // 2345000 is 234,50, which leaves 12345000 - 2345000 = 10000000, that is 1.000,00, to collect.
    if (stato == Parziale)
        incasso(2345000);
    if (stato == IncassataTutta)
        incasso(12345000);
    if (stato == ChiusaSenzaIncassi)
        m_d->aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("PartitaChiusa"), 1, QStringLiteral("ID = ?"),
                      {id});
    return id;
}

// Reads one amount per query, in order of ID, until a null comes back. A collection already there
// is therefore listed before the one the run adds, and a row with a null Importo would cut the
// list short.
QStringList TestArchivioIncassoPostel::incassi(qint32 id) const
{
    QStringList l;
    for (int i = 0;; ++i) {
        const QVariant v = m_d->valore(
            QStringLiteral("SELECT Importo FROM Incassi WHERE IDFatturaEmessa = ? ORDER BY ID LIMIT 1 OFFSET ?"),
            {id, i});
        if (v.isNull())
            return l;
        l << Currency::daGrezzo(v.toLongLong()).formatta();
    }
}

bool TestArchivioIncassoPostel::chiusa(qint32 id) const
{
    return m_d->valore(QStringLiteral("SELECT PartitaChiusa FROM FattureEmesse WHERE ID = ?"), {id}).toInt() != 0;
}

void TestArchivioIncassoPostel::anteprimaEIncasso_data()
{
    QTest::addColumn<int>("stato");
    QTest::addColumn<QStringList>(
        "righe"); // "5" the code of invoice 5, "x" a code of no invoice, "?" invoice 5 with a bad date
    QTest::addColumn<QString>("daIncassare");
    QTest::addColumn<int>("numeroDaIncassare");
    QTest::addColumn<QString>("giaIncassate");
    QTest::addColumn<int>("illeggibili");
    QTest::addColumn<QStringList>("incassiDopo");
    QTest::addColumn<bool>("chiusaDopo");

    // The preview ends each invoice with CR LF, and the count of invoices already collected is
    // checked by counting these line ends.
    const QString riga5 = QStringLiteral("Fattura n. 5 del 03/01/2024 di Euro 1.234,50\r\n");
    QTest::newRow("aperta") << int(Aperta) << QStringList{"5"} << riga5 << 1 << QString() << 0
                            << QStringList{"1.234,50"} << true;
    // A code repeated: listed and counted once, as the run collects it once.
    QTest::newRow("stesso codice due volte")
        << int(Aperta) << QStringList{"5", "5"} << riga5 << 1 << QString() << 0 << QStringList{"1.234,50"} << true;
    // The row with the bad date doesn't use up the invoice: the readable one after it still
    // collects, and nothing is reported as unreadable.
    QTest::newRow("data illeggibile, poi leggibile")
        << int(Aperta) << QStringList{"?", "5"} << riga5 << 1 << QString() << 0 << QStringList{"1.234,50"} << true;
    // Two bad rows for the same invoice are reported once, and the invoice stays open with no
    // collection.
    QTest::newRow("data illeggibile due volte")
        << int(Aperta) << QStringList{"?", "?"} << QString() << 0 << QString() << 1 << QStringList{} << false;
    QTest::newRow("incassata, codice due volte") << int(IncassataTutta) << QStringList{"5", "5"} << QString() << 0
                                                 << riga5 << 0 << QStringList{"1.234,50"} << true;
    // The state of the invoice comes before the date: a closed one is listed as already collected
    // and its bad date isn't reported.
    QTest::newRow("incassata, data illeggibile")
        << int(ChiusaSenzaIncassi) << QStringList{"?"} << QString() << 0 << riga5 << 0 << QStringList{} << true;
    // A code that matches no invoice appears in none of the three lists and doesn't stop the run.
    QTest::newRow("codice senza fattura")
        << int(Aperta) << QStringList{"x"} << QString() << 0 << QString() << 0 << QStringList{} << false;
    QTest::newRow("parziale: il residuo")
        << int(Parziale) << QStringList{"5"} << QStringLiteral("Fattura n. 5 del 03/01/2024 di Euro 1.000,00\r\n") << 1
        << QString() << 0 << QStringList{"234,50", "1.000,00"} << true;
    // With no residue the run writes no second collection, but it still closes the item.
    QTest::newRow("incassata tutta ma aperta: solo chiusa")
        << int(IncassataTutta) << QStringList{"5"} << QString() << 0 << riga5 << 0 << QStringList{"1.234,50"} << true;
    QTest::newRow("chiusa senza incassi")
        << int(ChiusaSenzaIncassi) << QStringList{"5"} << QString() << 0 << riga5 << 0 << QStringList{} << true;
    QTest::newRow("data illeggibile") << int(Aperta) << QStringList{"?"} << QString() << 0 << QString() << 1
                                      << QStringList{} << false;
}

void TestArchivioIncassoPostel::anteprimaEIncasso()
{
    QFETCH(int, stato);
    QFETCH(QStringList, righe);
    QFETCH(QString, daIncassare);
    QFETCH(int, numeroDaIncassare);
    QFETCH(QString, giaIncassate);
    QFETCH(int, illeggibili);
    QFETCH(QStringList, incassiDopo);
    QFETCH(bool, chiusaDopo);

    const qint32 id = fattura5(stato);
    QList<RigaIncasso> file;
    // Any mark other than "5" and "?" becomes the code of invoice 99, which doesn't exist. 31
    // February has the right shape but is no real date, so it is the unreadable one.
    for (const QString &r : righe)
        file << (r == u"5"   ? riga(codice(5))
                 : r == u"?" ? riga(codice(5), QStringLiteral("31/02/2024"))
                             : riga(codice(99)));

    const AnteprimaIncassoPostel a = archivio().Anteprima(file);
    QCOMPARE(a.daIncassare, daIncassare);
    QCOMPARE(a.numeroDaIncassare, numeroDaIncassare);
    QCOMPARE(a.giaIncassate, giaIncassate);
    // Works because each listed invoice takes exactly one line: one line end for riga5, none for
    // the empty text.
    QCOMPARE(a.numeroGiaIncassate, int(giaIncassate.count(u'\n')));
    QCOMPARE(a.numeroDateIlleggibili, illeggibili);
    if (illeggibili)
        QCOMPARE(a.dateIlleggibili, QStringLiteral("Fattura n. 5 del 03/01/2024 di Euro 1.234,50: data di pagamento "
                                                   "illeggibile (\"31/02/2024\")\r\n"));
    else
        QCOMPARE(a.dateIlleggibili, QString());

    // The run gets the very rows the preview was given, so the two are held to the same reading of
    // the file.
    archivio().Incassa(file, QDateTime(QDate(2024, 2, 1), QTime(9, 30)), QStringLiteral("/ritorni/"));
    QCOMPARE(incassi(id), incassiDopo);
    QCOMPARE(chiusa(id), chiusaDopo);
}

void TestArchivioIncassoPostel::rigaIncasso()
{
    const qint32 id5 = fattura5(Aperta);
    // Keeps the amount of 122 and has a date of its own, which codice() must be given again below
    // to reach the same code.
    const qint32 id6 = m_d->fattura(6, 7, 1, 0, QDate(2024, 2, 9));
    const QDateTime adesso(QDate(2024, 3, 1), QTime(10, 15, 30));
    // The two rows write their payment date differently, 15/01/2024 and 2024-03-01; both must be
    // read and end up stored in the year-first form.
    const int chiuse =
        archivio().Incassa({riga(codice(5)), riga(codice(6, QDate(2024, 2, 9)), QStringLiteral("2024-03-01"))}, adesso,
                           QStringLiteral("/ritorni/"));
    QCOMPARE(chiuse, 2);
    const auto r5 = m_d->leggiRiga(QStringLiteral("Incassi"), QStringLiteral("IDFatturaEmessa = ?"), {id5});
    QCOMPARE(r5.value("TipoIncasso").toInt(), 3);
    QCOMPARE(r5.value("ContoIncasso").toString(), QString());
    QCOMPARE(r5.value("DataIncasso").toString(), QStringLiteral("2024-01-15"));
    QCOMPARE(r5.value("Note").toString(),
             QStringLiteral("Incasso fatt. n. 5 del 03/01/2024 con conto corrente postale"));
    QCOMPARE(r5.value("Esportato").toInt(), 0);
    const auto r6 = m_d->leggiRiga(QStringLiteral("Incassi"), QStringLiteral("IDFatturaEmessa = ?"), {id6});
    QCOMPARE(r6.value("DataIncasso").toString(), QStringLiteral("2024-03-01"));
    QCOMPARE(Currency::daVariant(r6.value("Importo")).formatta(), QStringLiteral("122,00"));
    // Both collections carry the moment passed to the run, not the clock at the time each row is
    // written.
    QCOMPARE(r5.value("DataSistema").toString(), r6.value("DataSistema").toString());
    QCOMPARE(r5.value("DataSistema").toDateTime(), adesso);
    QCOMPARE(archivio().CartellaIncasso(), QStringLiteral("/ritorni/"));
}

// Two open invoices whose payment codes share their first 16 characters: the
// one of lower ID is found first, although its code sorts after the other's;
// once it is closed, the other.
void TestArchivioIncassoPostel::primaPerID()
{
    const qint32 prima = m_d->fattura(5, 7);
    const qint32 seconda = m_d->fattura(6, 7);
    QVERIFY(prima < seconda);
    const QString comune = codice(5);
    // The suffixes set the order of the codes against that of the IDs: the lower ID gets 99 and
    // the higher 00, so a search ordered by code would pick the wrong invoice first.
    m_d->aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("CodiceIncasso"), comune + QStringLiteral("99"),
                  QStringLiteral("ID = ?"), {prima});
    m_d->aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("CodiceIncasso"), comune + QStringLiteral("00"),
                  QStringLiteral("ID = ?"), {seconda});
    const AnteprimaIncassoPostel a = archivio().Anteprima({riga(comune)});
    QCOMPARE(a.numeroDaIncassare, 1);
    QVERIFY2(a.daIncassare.startsWith(QStringLiteral("Fattura n. 5 ")), qPrintable(a.daIncassare));
    const QDateTime adesso(QDate(2024, 2, 1), QTime(9, 30));
    QCOMPARE(archivio().Incassa({riga(comune)}, adesso, QStringLiteral("/ritorni/")), 1);
    QVERIFY(chiusa(prima));
    QVERIFY(!chiusa(seconda));
    // The same row again: the first invoice is closed by now, so the search moves on to the
    // second.
    QCOMPARE(archivio().Incassa({riga(comune)}, adesso, QStringLiteral("/ritorni/")), 1);
    QVERIFY(chiusa(seconda));
}

void TestArchivioIncassoPostel::stessoFileDiNuovo()
{
    fattura5(Aperta);
    const QList<RigaIncasso> file{riga(codice(5))};
    archivio().Incassa(file, QDateTime(QDate(2024, 2, 1), QTime(9, 0)), QStringLiteral("/a/"));
    const AnteprimaIncassoPostel a = archivio().Anteprima(file);
    QCOMPARE(a.numeroDaIncassare, 0);
    QCOMPARE(a.numeroGiaIncassate, 1);
    // The result counts the invoices closed by this run, so it is 0 the second time, and the table
    // still holds the single collection of the first.
    QCOMPARE(archivio().Incassa(file, QDateTime(QDate(2024, 2, 2), QTime(9, 0)), QStringLiteral("/b/")), 0);
    QCOMPARE(m_d->righe(QStringLiteral("Incassi")), 1);
}

void TestArchivioIncassoPostel::fallimento()
{
    const qint32 id = fattura5(Aperta);
    // The run stores its folder in the Postel row, so blocking updates there makes it fail. The
    // trigger fires per updated row and needs the row that init inserted.
    m_d->connessione()->Esegui(QStringLiteral("CREATE TRIGGER NoPostel BEFORE UPDATE ON Postel BEGIN "
                                              "SELECT RAISE(ABORT, 'Postel bloccata'); END"));
    QVERIFY_THROWS_EXCEPTION(
        Errore, archivio().Incassa({riga(codice(5))}, QDateTime::currentDateTime(), QStringLiteral("/ritorni/")));
    // The collection, the closed item and the folder must all be undone together; a collection
    // left behind would count as paid when the file is run again.
    QCOMPARE(m_d->righe(QStringLiteral("Incassi")), 0);
    QVERIFY(!chiusa(id));
    QCOMPARE(archivio().CartellaIncasso(), QString());
}

void TestArchivioIncassoPostel::impostazioni()
{
    QCOMPARE(archivio().ContoCorrente(), QStringLiteral("12345678"));
    // Without a Postel row both settings read as empty text and no error is raised.
    m_d->connessione()->Esegui(QStringLiteral("DELETE FROM Postel"));
    QCOMPARE(archivio().ContoCorrente(), QString());
    QCOMPARE(archivio().CartellaIncasso(), QString());
}

PROVA_MAIN(TestArchivioIncassoPostel)
} // namespace tst_archivioincassopostel

#include "tst_archivioincassopostel.moc"
