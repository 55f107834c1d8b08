/*
 * Checks the conversions between dates and their texts: Italian forms, ISO forms, and a
 * seven-digit form made of the year and the day of the year. Bad input is reported in two ways:
 * UltimoGiornoMese and the seven-digit conversions can throw Errore, while the DateItaliane
 * readers return an invalid date. The current moment comes from Orologio, which a test can
 * replace, so that state is shared between tests and is cleared after each one.
 */
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqGestioneDate.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_date {

using namespace tqGestioneDate;

class TestDate : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, even a failed one. A
    // comparison that fails and returns early therefore cannot leave a fixed clock behind for the
    // next test.
    void cleanup() { Orologio::Imposta({}); }

    void ultimoGiornoMese_data();
    void ultimoGiornoMese();
    void ultimoGiornoMeseNonValido();
    void dataGiuliana_data();
    void dataGiuliana();
    void dataGiulianaVuotaEOggi();
    void dataGiulianaNonData();
    void dataDaGiuliana_data();
    void dataDaGiuliana();
    void dataDaGiulianaNonNumero();
    void andataERitorno();

    void leggiData_data();
    void leggiData();
    void leggiDataOra_data();
    void leggiDataOra();
    void formati();
    void formeIso_data();
    void formeIso();
};

// The February rows cover the full leap year rule: 2100 is divisible by 100 but not by 400 and has
// 28 days, while 2000 has 29.
void TestDate::ultimoGiornoMese_data()
{
    QTest::addColumn<int>("mese");
    QTest::addColumn<int>("anno");
    QTest::addColumn<int>("atteso");
    QTest::newRow("febbraio 2024") << 2 << 2024 << 29;
    QTest::newRow("febbraio 2100") << 2 << 2100 << 28;
    QTest::newRow("febbraio 2000") << 2 << 2000 << 29;
    QTest::newRow("febbraio 2025") << 2 << 2025 << 28;
    QTest::newRow("dicembre") << 12 << 2025 << 31;
    QTest::newRow("aprile") << 4 << 2025 << 30;
}

void TestDate::ultimoGiornoMese()
{
    QFETCH(int, mese);
    QFETCH(int, anno);
    QFETCH(int, atteso);
    // QCOMPARE needs the same type on both sides, so the result is widened to int.
    QCOMPARE(int(UltimoGiornoMese(quint8(mese), qint16(anno))), atteso);
}

// Months just outside 1 to 12, on either side, must raise an error instead of giving some length.
void TestDate::ultimoGiornoMeseNonValido()
{
    QVERIFY_THROWS_EXCEPTION(Errore, UltimoGiornoMese(13, 2025));
    QVERIFY_THROWS_EXCEPTION(Errore, UltimoGiornoMese(0, 2025));
}

// The result is the four-digit year followed by the day of the year, padded to three digits: 1
// February is 31 + 1, hence 032.
void TestDate::dataGiuliana_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("1 febbraio 2026") << "01/02/2026"
                                     << "2026032";
    QTest::newRow("31 dicembre bisestile") << "31/12/2024"
                                           << "2024366";
    QTest::newRow("primo gennaio") << "1/1/2025"
                                   << "2025001";
    QTest::newRow("anno a due cifre") << "01/03/26"
                                      << "2026060";
    // The time is accepted and plays no part in the result.
    QTest::newRow("con ora") << "01/03/2026 10:20:30"
                             << "2026060";
    // 31 + 28 + 1 is 60, as 2100 has no 29 February. In a leap year 1 March would be day 061.
    QTest::newRow("1 marzo 2100 non bisestile") << "01/03/2100"
                                                << "2100060";
}

void TestDate::dataGiuliana()
{
    QFETCH(QString, data);
    QFETCH(QString, attesa);
    // DataGiuliana can write to its argument, as the empty case in dataGiulianaVuotaEOggi shows.
    // The copy proves that a text already filled in is left as it was.
    const QString prima = data;
    QCOMPARE(DataGiuliana(data), attesa);
    QCOMPARE(data, prima);
}

void TestDate::dataGiulianaVuotaEOggi()
{
    // An empty text stands for today, so the clock is fixed to make the answer independent of the
    // day the test runs.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 2, 1), QTime(23, 59)); });
    QString data;
    QCOMPARE(DataGiuliana(data), QStringLiteral("2026032"));
    // The date that was used is also written back into the argument, in Italian form.
    QCOMPARE(data, QStringLiteral("01/02/2026"));
}

void TestDate::dataGiulianaNonData()
{
    // A day that does not exist and a text that is no date both raise an error; neither falls back
    // to today as the empty text does.
    QString data = QStringLiteral("31/02/2026");
    QVERIFY_THROWS_EXCEPTION(Errore, DataGiuliana(data));
    data = QStringLiteral("domani");
    QVERIFY_THROWS_EXCEPTION(Errore, DataGiuliana(data));
}

// Expected values are compared as text, and day and month carry no leading zeros: 2026032 gives
// 1/2/2026, not 01/02/2026.
void TestDate::dataDaGiuliana_data()
{
    QTest::addColumn<QString>("giuliana");
    QTest::addColumn<QString>("attesa");
    QTest::newRow("1 febbraio") << "2026032"
                                << "1/2/2026";
    QTest::newRow("29 febbraio 2024") << "2024060"
                                      << "29/2/2024";
    QTest::newRow("2100 divisibile per 4") << "2100060"
                                           << "29/2/2100";
    // A normal year has no day 366, and the answer is an empty text, not an error. The same number
    // in 2024 is 31 December.
    QTest::newRow("366 di un anno normale") << "2025366"
                                            << "";
    QTest::newRow("366 di un anno bisestile") << "2024366"
                                              << "31/12/2024";
    QTest::newRow("giorno zero") << "2025000"
                                 << "0/1/2025";
    QTest::newRow("fine gennaio") << "2025031"
                                  << "31/1/2025";
    QTest::newRow("vuoto") << ""
                           << "";
}

void TestDate::dataDaGiuliana()
{
    QFETCH(QString, giuliana);
    QFETCH(QString, attesa);
    QCOMPARE(DataDaGiuliana(giuliana), attesa);
}

// Letters in the day part or in the year part raise an error, unlike a day number that is merely
// too high.
void TestDate::dataDaGiulianaNonNumero()
{
    QVERIFY_THROWS_EXCEPTION(Errore, DataDaGiuliana(QStringLiteral("2026X32")));
    QVERIFY_THROWS_EXCEPTION(Errore, DataDaGiuliana(QStringLiteral("AAAA032")));
}

void TestDate::andataERitorno()
{
    // Every day of an ordinary and of a leap year comes back.
    for (int anno : {2025, 2024}) {
        // The loop ends when the date passes into the next year, so it covers 365 days for 2025
        // and 366 for 2024.
        for (QDate d(anno, 1, 1); d.year() == anno; d = d.addDays(1)) {
            // A named variable is needed because DataGiuliana may write to its argument.
            QString testo = DateItaliane::FormatoData(d);
            const QString giuliana = DataGiuliana(testo);
            // The text that comes back has no leading zeros, so it is read into a QDate and
            // compared as a date, not with the text that went in.
            QCOMPARE(DateItaliane::LeggiData(DataDaGiuliana(giuliana)), d);
        }
    }
}

void TestDate::leggiData_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("attesa");
    QTest::newRow("dd/mm/yyyy") << "05/03/2024" << QDate(2024, 3, 5);
    QTest::newRow("d/m/yyyy") << "5/3/2024" << QDate(2024, 3, 5);
    QTest::newRow("dd/mm/yy 2000") << "05/03/24" << QDate(2024, 3, 5);
    // Two-digit years split between 49 and 50: 49 is read as 2049, 50 as 1950.
    QTest::newRow("dd/mm/yy 49") << "31/12/49" << QDate(2049, 12, 31);
    QTest::newRow("dd/mm/yy 1900") << "01/01/50" << QDate(1950, 1, 1);
    QTest::newRow("ddmmyyyy") << "05032024" << QDate(2024, 3, 5);
    // Without separators the length decides the form: eight digits carry a full year, six a
    // two-digit one.
    QTest::newRow("ddmmyy") << "050324" << QDate(2024, 3, 5);
    QTest::newRow("trattini") << "05-03-2024" << QDate(2024, 3, 5);
    QTest::newRow("punti") << "05.03.2024" << QDate(2024, 3, 5);
    QTest::newRow("iso") << "2024-03-05" << QDate(2024, 3, 5);
    QTest::newRow("blank intorno") << " 05/03/2024 " << QDate(2024, 3, 5);
    QTest::newRow("giorno prima del mese, non il contrario") << "13/01/2024" << QDate(2024, 1, 13);
    // Day and month are not swapped to rescue a text: 13 as a month is refused, although 13
    // January would be valid.
    QTest::newRow("mese 13") << "01/13/2024" << QDate();
    QTest::newRow("31 aprile") << "31/04/2024" << QDate();
    QTest::newRow("29 febbraio non bisestile") << "29/02/2023" << QDate();
    // Both separators must be the same character.
    QTest::newRow("separatori misti") << "05/03-2024" << QDate();
    QTest::newRow("anno di tre cifre") << "05/03/202" << QDate();
    QTest::newRow("testo") << "ieri" << QDate();
    QTest::newRow("vuoto") << "" << QDate();
}

void TestDate::leggiData()
{
    QFETCH(QString, testo);
    QFETCH(QDate, attesa);
    // Two null dates compare equal, so refused rows need no separate branch.
    QCOMPARE(DateItaliane::LeggiData(testo), attesa);
}

void TestDate::leggiDataOra_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDateTime>("attesa");
    QTest::newRow("completa") << "05/03/2024 09:15:02" << QDateTime(QDate(2024, 3, 5), QTime(9, 15, 2));
    // Missing seconds count as zero, and the hour may have a single digit.
    QTest::newRow("senza secondi") << "05/03/2024 9:15" << QDateTime(QDate(2024, 3, 5), QTime(9, 15));
    QTest::newRow("con punti") << "05/03/2024 09.15.02" << QDateTime(QDate(2024, 3, 5), QTime(9, 15, 2));
    // A date alone is read as midnight of that day.
    QTest::newRow("solo data") << "05/03/2024" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    QTest::newRow("iso con T") << "2024-03-05T09:15:02" << QDateTime(QDate(2024, 3, 5), QTime(9, 15, 2));
    QTest::newRow("iso con blank") << "2024-03-05 09:15:02" << QDateTime(QDate(2024, 3, 5), QTime(9, 15, 2));
    // Hour 24 is refused, not taken as midnight of the following day.
    QTest::newRow("ora 24") << "05/03/2024 24:00:00" << QDateTime();
    QTest::newRow("minuti 60") << "05/03/2024 10:60" << QDateTime();
}

void TestDate::leggiDataOra()
{
    QFETCH(QString, testo);
    QFETCH(QDateTime, attesa);
    QCOMPARE(DateItaliane::LeggiDataOra(testo), attesa);
}

void TestDate::formati()
{
    // Day, month, hour, minute and second all have one digit, so each expected text below also
    // proves the zero padding.
    const QDateTime dt(QDate(2024, 3, 5), QTime(9, 5, 2));
    QCOMPARE(DateItaliane::FormatoData(dt.date()), QStringLiteral("05/03/2024"));
    QCOMPARE(DateItaliane::FormatoDataOra(dt), QStringLiteral("05/03/2024 09:05:02"));
    QCOMPARE(DateItaliane::DataIso(dt.date()), QStringLiteral("2024-03-05"));
    QCOMPARE(DateItaliane::DataOraIso(dt), QStringLiteral("2024-03-05 09:05:02"));
    // An invalid date is written as an empty text in both forms.
    QCOMPARE(DateItaliane::FormatoData(QDate()), QString());
    QCOMPARE(DateItaliane::DataIso(QDate()), QString());
    // Years before 1000 keep four digits, so that ISO texts still sort.
    QCOMPARE(DateItaliane::DataIso(QDate(999, 1, 2)), QStringLiteral("0999-01-02"));
}

void TestDate::formeIso_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QDateTime>("dataOra");
    QTest::newRow("data") << "2024-03-05" << QDate(2024, 3, 5) << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    QTest::newRow("data e ora") << "2024-03-05 09:05:02" << QDate(2024, 3, 5)
                                << QDateTime(QDate(2024, 3, 5), QTime(9, 5, 2));
    // The milliseconds are dropped: 09:05:02.123 comes back as 09:05:02.
    QTest::newRow("con T e millisecondi")
        << "2024-03-05T09:05:02.123" << QDate(2024, 3, 5) << QDateTime(QDate(2024, 3, 5), QTime(9, 5, 2));
    // These readers take ISO text only, whereas LeggiData accepts both ISO and Italian forms.
    QTest::newRow("forma italiana rifiutata") << "05/03/2024" << QDate() << QDateTime();
    QTest::newRow("giorno fuori mese") << "2024-02-30" << QDate() << QDateTime();
    QTest::newRow("vuoto") << "" << QDate() << QDateTime();
}

void TestDate::formeIso()
{
    QFETCH(QString, testo);
    QFETCH(QDate, data);
    QFETCH(QDateTime, dataOra);
    // The same text goes through both readers: the first ignores a time that is present, the
    // second fills in midnight when there is none.
    QCOMPARE(DateItaliane::DaDataIso(testo), data);
    QCOMPARE(DateItaliane::DaDataOraIso(testo), dataOra);
}

PROVA_APPLESS_MAIN(TestDate)
} // namespace tst_date

#include "tst_date.moc"
