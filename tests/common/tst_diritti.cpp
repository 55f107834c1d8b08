/*
 * Checks menu rights held as one byte per option, and the helpers that turn bytes into binary text
 * and pad numbers. ImpostaDirittiUtente stores the bytes of the user, and OpzioneAbilitata looks
 * up the one for a menu code. Before a command runs, its byte is expanded into eight binary digits
 * and passed to ImpostaDirittiComando; DirittoUtente and DescrizioneDiritti then answer from those
 * digits. Both settings outlive a single test, so each test starts by emptying them.
 */
#include "common/ConversioniBinarie.h"
#include "common/Errore.h"
#include "common/tqGestioneAccessoMenu.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_diritti {

using namespace tqGestioneAccessoMenu;

class TestDiritti : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void prima_di_ogni_comando();
    void diritti_data();
    void diritti();
    void opzioneFuoriTesto_data();
    void opzioneFuoriTesto();
    void stessaPosizione();

    void allineaNumero_data();
    void allineaNumero();
    void byteInBinario_data();
    void byteInBinario();
    void binarioInByte_data();
    void binarioInByte();
    void binarioInByteNonValido();

private:
    // A rights text of 254 bytes: b at the position, 0 everywhere else.
    static QByteArray ConByte(int posizione, uchar b)
    {
        QByteArray d(254, '\0');
        // Positions count from 1 and indexes from 0, so position 12 is byte 11. The position must
        // lie between 1 and 254, the size of the array.
        d[posizione - 1] = char(b);
        return d;
    }
    // What the dispatcher does before running the command of the option.
    static void EseguiComandoDi(int posizione)
    {
        // ByteInBinario sets its argument to zero, so it is given a local copy and the stored
        // rights stay intact.
        quint8 b = quint8(DirittiUtente().at(posizione - 1));
        ImpostaDirittiComando(MainModulo::ByteInBinario(b));
    }
};

// Runs before every test function and every data row, so rights set by one row cannot influence
// the next.
void TestDiritti::init()
{
    ImpostaDirittiUtente(QByteArray());
    ImpostaDirittiComando(QString());
}

// The two empty states have opposite meanings: with no command rights everything is granted, with
// no user rights no option is enabled.
void TestDiritti::prima_di_ogni_comando()
{
    for (int n = 0; n <= 4; ++n)
        QVERIFY(DirittoUtente(n));
    QCOMPARE(DescrizioneDiritti(), QStringLiteral("Aggiungi, Modifica, Elimina, Avanzato"));
    // No rights text yet (no login): no option is enabled.
    QVERIFY(!OpzioneAbilitata(1012));
}

// From the left, the digits are rights 0 to 4, worth 128, 64, 32, 16 and 8. The first enables the
// option; the others are add, modify, delete and advanced. So 240 is 128 + 64 + 32 + 16,
// everything but advanced, and 136 is 128 + 8.
void TestDiritti::diritti_data()
{
    QTest::addColumn<int>("codiceByte");
    QTest::addColumn<bool>("abilitata");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QList<bool>>("dirittiDa0a4");
    QTest::newRow("240") << 240 << true << "Aggiungi, Modifica, Elimina" << QList<bool>{true, true, true, true, false};
    QTest::newRow("128") << 128 << true << "Visualizzazione" << QList<bool>{true, false, false, false, false};
    // The option is disabled, yet the other four rights are still described: the description does
    // not look at the first digit.
    QTest::newRow("127") << 127 << false << "Aggiungi, Modifica, Elimina, Avanzato"
                         << QList<bool>{false, true, true, true, true};
    QTest::newRow("136 solo avanzato") << 136 << true << "Avanzato" << QList<bool>{true, false, false, false, true};
    QTest::newRow("160 solo modifica") << 160 << true << "Modifica" << QList<bool>{true, false, true, false, false};
    QTest::newRow("255") << 255 << true << "Aggiungi, Modifica, Elimina, Avanzato"
                         << QList<bool>{true, true, true, true, true};
    // The description is the same as for 128, because it falls back to "Visualizzazione" when none
    // of the four rights is set, whether or not the option is enabled.
    QTest::newRow("0") << 0 << false << "Visualizzazione" << QList<bool>{false, false, false, false, false};
}

void TestDiritti::diritti()
{
    QFETCH(int, codiceByte);
    QFETCH(bool, abilitata);
    QFETCH(QString, descrizione);
    QFETCH(QList<bool>, dirittiDa0a4);

    ImpostaDirittiUtente(ConByte(12, uchar(codiceByte)));
    QCOMPARE(OpzioneAbilitata(1012), abilitata);
    // Only the last three digits of a code give the position, so 1012 and 11110012 share byte 12.
    // The code 1013 points to the next byte, which is 0.
    QCOMPARE(OpzioneAbilitata(11110012), abilitata);
    QVERIFY(!OpzioneAbilitata(1013));

    EseguiComandoDi(12);
    QCOMPARE(DirittiComando().size(), 8);
    QCOMPARE(DescrizioneDiritti(), descrizione);
    for (int n = 0; n <= 4; ++n)
        QCOMPARE(DirittoUtente(n), dirittiDa0a4.at(n));
    // Numbers beyond the five rights are always granted.
    QVERIFY(DirittoUtente(5));
    QVERIFY(DirittoUtente(7));
    QVERIFY(DirittoUtente(-1));
}

// Each code leads to a position outside the 19 bytes set by the test. 10100000 gives position 0,
// before the first, and 10100020 gives 20, just after the last.
void TestDiritti::opzioneFuoriTesto_data()
{
    QTest::addColumn<qint32>("codice");
    QTest::newRow("posizione 0") << qint32(10100000);
    QTest::newRow("posizione 255 dei menu principali") << qint32(10100255);
    QTest::newRow("oltre 255") << qint32(10100300);
    QTest::newRow("oltre il testo") << qint32(10100020);
    // In C++ the remainder of a negative number is not positive, so -1012 must be refused before
    // it can serve as an index.
    QTest::newRow("negativo") << qint32(-1012);
}

void TestDiritti::opzioneFuoriTesto()
{
    QFETCH(qint32, codice);
    // A short rights text of 19 bytes, all enabled.
    ImpostaDirittiUtente(QByteArray(19, char(0xFF)));
    // The last byte can still be read, which shows that the refusal below comes from the position
    // and not from the rights.
    QVERIFY(OpzioneAbilitata(1019));
    QVERIFY(!OpzioneAbilitata(codice));
}

void TestDiritti::stessaPosizione()
{
    ImpostaDirittiUtente(ConByte(12, 0x80));
    QVERIFY(OpzioneAbilitata(1012));
    QVERIFY(OpzioneAbilitata(2012));
    QVERIFY(OpzioneAbilitata(12));
    // 0x7F is the exact complement of 0x80: with all the other bits set the option is still
    // disabled, so the top bit alone decides.
    ImpostaDirittiUtente(ConByte(12, 0x7F));
    QVERIFY(!OpzioneAbilitata(1012));
    QVERIFY(!OpzioneAbilitata(2012));
}

void TestDiritti::allineaNumero_data()
{
    QTest::addColumn<qint64>("valore");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QString>("riempimento");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("id utente") << qint64(12) << 5 << "0"
                               << "00012";
    QTest::newRow("codice voce") << qint64(10100001) << 8 << "0"
                                 << "10100001";
    QTest::newRow("codice corto a 8") << qint64(1012) << 8 << "0"
                                      << "00001012";
    // Only the first character of the fill text is used, here the blank.
    QTest::newRow("solo il primo carattere") << qint64(7) << 3 << " x"
                                             << "  7";
    // At most 30 fill characters are added, so a width of 40 gives 31 characters.
    QTest::newRow("al piu 30 riempimenti") << qint64(1) << 40 << "0" << QString(30, QLatin1Char('0')) + "1";
    // A number that is too long loses its leading digits and keeps the last four.
    QTest::newRow("numero piu lungo") << qint64(123456) << 4 << "0"
                                      << "3456";
}

void TestDiritti::allineaNumero()
{
    QFETCH(qint64, valore);
    QFETCH(int, lunghezza);
    QFETCH(QString, riempimento);
    QFETCH(QString, atteso);
    QCOMPARE(MainModulo::AllineaNumero(valore, lunghezza, riempimento), atteso);
}

void TestDiritti::byteInBinario_data()
{
    QTest::addColumn<int>("valore");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("5") << 5 << "00000101";
    QTest::newRow("0") << 0 << "00000000";
    QTest::newRow("255") << 255 << "11111111";
    QTest::newRow("128") << 128 << "10000000";
    QTest::newRow("240") << 240 << "11110000";
}

void TestDiritti::byteInBinario()
{
    QFETCH(int, valore);
    QFETCH(QString, atteso);
    // The function writes to its argument, so the value is first copied into a variable that can
    // be checked afterwards.
    quint8 b = quint8(valore);
    QCOMPARE(MainModulo::ByteInBinario(b), atteso);
    QCOMPARE(int(b), 0); // consumed
    QCOMPARE(MainModulo::ByteInBinario(quint8(valore)), atteso);
    // Reading the digits back must return the starting value, which ties the two conversions
    // together.
    QCOMPARE(int(MainModulo::BinarioInByte(atteso)), valore);
}

void TestDiritti::binarioInByte_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("atteso");
    QTest::newRow("10000000") << "10000000" << 128;
    QTest::newRow("101") << "101" << 5;
    QTest::newRow("vuoto") << "" << 0;
    // Leading zeros do not count towards the limit of eight digits, so ten characters are accepted
    // here.
    QTest::newRow("zeri in testa oltre otto") << "0000000101" << 5;
    QTest::newRow("mezzo byte alto") << "0011" << 3;
}

void TestDiritti::binarioInByte()
{
    QFETCH(QString, testo);
    QFETCH(int, atteso);
    QCOMPARE(int(MainModulo::BinarioInByte(testo)), atteso);
}

// A digit other than 0 or 1 raises an error, and so does a value that does not fit in a byte: nine
// digits starting with 1 make 256.
void TestDiritti::binarioInByteNonValido()
{
    QVERIFY_THROWS_EXCEPTION(Errore, MainModulo::BinarioInByte(QStringLiteral("102")));
    QVERIFY_THROWS_EXCEPTION(Errore, MainModulo::BinarioInByte(QStringLiteral("100000000")));
}

PROVA_APPLESS_MAIN(TestDiritti)
} // namespace tst_diritti

#include "tst_diritti.moc"
