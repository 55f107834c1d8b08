#include "printing/CifraLettere.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_cifralettere {

// Amounts in words: the Italian entry the slips call, the words of a whole
// value in the four languages, and the amount in figures and words; amounts
// read in the Italian form while the machine's locale is another one.
class tst_cifralettere : public QObject
{
    Q_OBJECT

    enum Operazione { Lettere, Numero, CifreELettere };

    // ImportoInLettere: the amount text and its result.
    static void lettere(const char *importo, const QString &atteso)
    {
        QTest::addRow("lettere %s", importo)
            << int(Lettere) << QString::fromUtf8(importo) << 1 << (atteso == "ERRORE") << atteso << QString();
    }
    // NumeroInLettere: a whole value in one language.
    static void numero(qint64 valore, int lingua, int stato, const QString &atteso)
    {
        QTest::addRow("numero %lld lingua %d", valore, lingua)
            << int(Numero) << QString::number(valore) << lingua << (stato != 0) << atteso << QString();
    }
    // ImportoInCifreELettere: the amount text, its words and its figures.
    static void cifre(const char *importo, int lingua, const QString &lettereAttese, const QString &cifreAttese)
    {
        QTest::addRow("cifre %s lingua %d", importo, lingua)
            << int(CifreELettere) << QString::fromUtf8(importo) << lingua << (lettereAttese == "Error") << lettereAttese
            << cifreAttese;
    }

private slots:
    void initTestCase()
    {
        // A default locale whose separators are the other way round: nothing
        // may read or write amounts through it (the program also runs under LANG=C).
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void inLettere_data()
    {
        QTest::addColumn<int>("operazione");
        QTest::addColumn<QString>("importo");
        QTest::addColumn<int>("lingua");
        QTest::addColumn<bool>("fallisce");
        QTest::addColumn<QString>("lettere");
        QTest::addColumn<QString>("cifre");

        // The amount in Italian words, as the slips print it.
        lettere("0", "ZERO/00");
        lettere("0,5", "ZERO/50");
        lettere("1", "UNO/00");
        lettere("21", "VENTUNO/00");
        lettere("28", "VENTOTTO/00");
        lettere("33", "TRENTATRE/00");
        lettere("108", "CENTOOTTO/00");
        lettere("1000", "MILLE/00");
        lettere("1001", "MILLEUNO/00");
        lettere("2000", "DUEMILA/00");
        lettere("21000", "VENTUNOMILA/00");
        lettere("101000", "CENTOUNOMILA/00");
        lettere("1000000", "UNMILIONE/00");
        lettere("1001000", "UNMILIONEMILLE/00");
        lettere("2000000", "DUEMILIONI/00");
        lettere("1000000000", "UNMILIARDO/00");
        lettere("1234,5", "MILLEDUECENTOTRENTAQUATTRO/50");
        lettere("999999999999", "NOVECENTONOVANTANOVEMILIARDINOVECENTONOVANTANOVEMILIONINOVECENTONOVANTANOVEMILA"
                                "NOVECENTONOVANTANOVE/00");
        lettere("1000000000000", "ERRORE");
        lettere("", "ERRORE");
        lettere("abc", "ERRORE");

        // The words of a whole value in English, French and German.
        const struct
        {
            qint64 valore;
            const char *inglese, *francese, *tedesco;
        } parole[] = {
            {0, "Zero", "Zero", "Null"},
            {1, "One", "Un", "Eins"},
            {21, "TwentyOne", "VingtUn", "EinUndZwanzig"},
            {71, "SeventyOne", "SoixantedixUn", "EinUndSiebzig"},
            {101, "OnehundredOne", "CentUn", "HundertEins"},
            {1000, "Onethousand", "Mille", "Tausend"},
            {2000, "TwoThousand", "DeuxMille", "ZweiTausend"},
            {1000001, "OneMillionOne", "UnMillionUn", "EineMillionEins"},
            {2000000, "TwoMillions", "DeuxMillion", "ZweiMillionen"},
            {1000000000, "OneBillion", "UnMilliard", "EineMilliarde"},
        };
        for (const auto &p : parole) {
            numero(p.valore, 2, 0, QString::fromUtf8(p.inglese));
            numero(p.valore, 3, 0, QString::fromUtf8(p.francese));
            numero(p.valore, 4, 0, QString::fromUtf8(p.tedesco));
        }

        numero(2021, 1, 0, "DueMilaVentUno");
        cifre("2021,05", 1, "Duemilaventuno/05", "2.021,05");
        cifre("1234,5", 2, "Onethousandtwohundredthirtyfour/50", "1.234,50");
        numero(1000000000000, 2, 1, "** Value not calculable **");
        cifre("1000000000000", 2, "Error", "Error");

        // Amounts read in the Italian form: thousands points, blanks around.
        lettere("1.234,50", "MILLEDUECENTOTRENTAQUATTRO/50");
        lettere(" 33 ", "TRENTATRE/00");
        lettere("1234.5", "ERRORE");
        // German words with umlauts and ß, in proper case.
        cifre("35", 4, "Fünfunddreißig/00", "35,00");
        // A negative amount or a language outside 1-4 fails.
        lettere("-5", "ERRORE");
        lettere("-0,01", "ERRORE");
        cifre("-1234,5", 1, "Error", "Error");
        numero(-5, 1, 1, "** Valore non calcolabile **");
        cifre("12", 0, "Error", "Error");
        cifre("12", 5, "Error", "Error");
        numero(12, 0, 1, "Error");
        numero(12, 5, 1, "Error");
        // More than two decimals: rounded to cents half away from zero before
        // words and cents, so that the two agree; only the third decimal counts.
        lettere("0,999", "UNO/00");
        lettere("1,005", "UNO/01");
        lettere("1,004", "UNO/00");
        lettere("0,99499", "ZERO/99");
        lettere("999999999999,994", "NOVECENTONOVANTANOVEMILIARDINOVECENTONOVANTANOVEMILIONINOVECENTONOVANTANOVEMILA"
                                    "NOVECENTONOVANTANOVE/99");
        lettere("999999999999,995", "ERRORE");
    }

    void inLettere()
    {
        QFETCH(int, operazione);
        QFETCH(QString, importo);
        QFETCH(int, lingua);
        QFETCH(bool, fallisce);
        QFETCH(QString, lettere);
        QFETCH(QString, cifre);

        switch (operazione) {
        case Lettere:
            QCOMPARE(CifraLettere::ImportoInLettere(importo), lettere);
            break;
        case Numero: {
            QString ottenute = QStringLiteral("x");
            const int stato =
                CifraLettere::NumeroInLettere(Currency::daUnita(importo.toLongLong()), ottenute, qint32(lingua));
            QCOMPARE(stato, fallisce ? 1 : 0);
            QCOMPARE(ottenute, lettere);
            break;
        }
        case CifreELettere: {
            QString ottenuteCifre = QStringLiteral("x");
            QString ottenuteLettere = QStringLiteral("x");
            const int stato = CifraLettere::ImportoInCifreELettere(importo, ottenuteCifre, ottenuteLettere, lingua);
            QCOMPARE(stato, fallisce ? 1 : 0);
            QCOMPARE(ottenuteLettere, lettere);
            QCOMPARE(ottenuteCifre, cifre);
            break;
        }
        }
    }

    // A missing amount fails as an empty one.
    void importoMancante()
    {
        QString cifre, lettere;
        QCOMPARE(CifraLettere::ImportoInCifreELettere(QString(), cifre, lettere, 1), 1);
        QCOMPARE(cifre, QStringLiteral("Error"));
        QCOMPARE(lettere, QStringLiteral("Error"));
        QCOMPARE(CifraLettere::ImportoInLettere(QString()), QStringLiteral("ERRORE"));
    }
};

static int principale(int argc, char **argv)
{
    // The machine's locale is not Italian.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    QCoreApplication app(argc, argv);
    tst_cifralettere t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
PROVA_CON_MAIN(principale)

} // namespace tst_cifralettere

#include "tst_cifralettere.moc"
