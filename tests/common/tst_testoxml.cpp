// Making a text safe for XML element content, on the texts the writers pass:
// golden tables of what each procedure gives.
#include "common/TestoXml.h"

#include "common/Codifiche.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_testoxml {

using namespace tqGestioneStringheXML;

namespace {

// The 256 characters of the code page, in the order of their numbers.
QString TuttiICaratteri()
{
    // The bytes 0 to 255 are decoded as Windows-1252, so positions 128-159 become characters such
    // as the euro sign instead of control codes.
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b += char(i);
    return Codifiche::daWindows1252(b);
}

// Both ends are included. The numbers are Unicode values, which for the range 32-126 used here
// equal those of the code page.
QString Caratteri(int da, int a)
{
    QString r;
    for (int i = da; i <= a; ++i)
        r += QChar(i);
    return r;
}

} // namespace

class tst_TestoXml : public QObject
{
    Q_OBJECT

private slots:
    void normalizzaTestoXml_data();
    void normalizzaTestoXml();
    void pulisciCaratteriXml_data();
    void pulisciCaratteriXml();
    void riferimentoRiscritto();
};

void tst_TestoXml::normalizzaTestoXml_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    // An accented small vowel becomes the plain vowel plus an apostrophe, and that apostrophe is
    // then written as an entity: "à" gives "a'" and finally "a&apos;".
    QTest::newRow("città") << QStringLiteral("città") << QStringLiteral("citta&apos;");
    QTest::newRow("Caffè") << QStringLiteral("Caffè") << QStringLiteral("Caffe&apos;");
    QTest::newRow("Perché") << QStringLiteral("Perché") << QStringLiteral("Perche&apos;");
    QTest::newRow("accenti acuti e gravi")
        << QStringLiteral("àèìòù áéíóú")
        << QStringLiteral("a&apos;e&apos;i&apos;o&apos;u&apos; a&apos;e&apos;i&apos;o&apos;u&apos;");
    QTest::newRow("euro") << QStringLiteral("€ 100") << QStringLiteral("Euro 100");
    // Typographic quotes first become straight ones and then entities. The "&" of those entities
    // must not be escaped again, or "&quot;" would turn into "&amp;quot;".
    QTest::newRow("virgolette") << QStringLiteral("“Rossi & C.”") << QStringLiteral("&quot;Rossi &amp; C.&quot;");
    QTest::newRow("apostrofo tipografico") << QStringLiteral("l’anno") << QStringLiteral("l&apos;anno");
    QTest::newRow("e commerciale") << QStringLiteral("Rossi & C.") << QStringLiteral("Rossi &amp; C.");
    QTest::newRow("minore") << QStringLiteral("a<b") << QStringLiteral("a&lt;b");
    QTest::newRow("maggiore") << QStringLiteral("a>b") << QStringLiteral("a&gt;b");
    // Only small accented vowels are translated; capitals such as È and other letters such as ç
    // vanish without a replacement.
    QTest::newRow("maiuscole accentate e altre lettere tolte")
        << QStringLiteral("ÈÑçü-Ñandù") << QStringLiteral("-andu&apos;");
    QTest::newRow("tab, CR e LF") << QStringLiteral("a\tb\r\nc") << QStringLiteral("a b\r\nc");
    // The literal is split because a hex escape takes all the hex digits that follow it: "\x01a"
    // would be one character.
    QTest::newRow("controlli tolti") << QStringLiteral("\x01"
                                                       "a\x0b\x1f"
                                                       "b\x7f")
                                     << QStringLiteral("ab");
    // Existing entities are not recognised, so applying the function twice escapes twice.
    QTest::newRow("entità già presente") << QStringLiteral("&amp;") << QStringLiteral("&amp;amp;");
    QTest::newRow("fuori dalla code page") << QStringLiteral("a中b") << QStringLiteral("a中b");
    QTest::newRow("vuoto") << QString() << QString();
}

void tst_TestoXml::normalizzaTestoXml()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    // std::as_const() selects the form that leaves its argument alone; a plain variable would pick
    // the one that writes back.
    QCOMPARE(NormalizzaTestoXml(std::as_const(testo)), atteso);
}

void tst_TestoXml::pulisciCaratteriXml_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    // Every number once: what stays is LF, CR, 32-126 and the ten small
    // accented vowels; the tab became a blank.
    QTest::newRow("tutti i caratteri") << TuttiICaratteri()
                                       << QStringLiteral(" \n\r") + Caratteri(32, 126) + QStringLiteral("àáèéìíòóùú");
    // Cleaning alone drops these symbols, including the euro sign and the quotes that
    // NormalizzaTestoXml() translates.
    QTest::newRow("simboli 128-159") << QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ") << QString();
    // The kept vowels stand beside letters that must go, so a range one place too wide or too
    // narrow fails here.
    QTest::newRow("limiti dei gruppi") << QStringLiteral("ßàáâçèéêëìíîñòóô÷øùúûÿ") << QStringLiteral("àáèéìíòóùú");
    // The emoji takes two QChar units, and both must pass unchanged.
    QTest::newRow("fuori dalla code page") << QStringLiteral("Ā中😀") << QStringLiteral("Ā中😀");
}

void tst_TestoXml::pulisciCaratteriXml()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(PulisciCaratteriXml(std::as_const(testo)), atteso);
}

// The forms taking the text by reference write the result back into it.
void tst_TestoXml::riferimentoRiscritto()
{
    // The variable is not const, so this call uses the form that writes back.
    QString t = QStringLiteral("città & C.");
    QCOMPARE(NormalizzaTestoXml(t), QStringLiteral("citta&apos; &amp; C."));
    QCOMPARE(t, QStringLiteral("citta&apos; &amp; C."));
    t = QStringLiteral("a\tÈ");
    QCOMPARE(PulisciCaratteriXml(t), QStringLiteral("a "));
    QCOMPARE(t, QStringLiteral("a "));
}

PROVA_GUILESS_MAIN(tst_TestoXml)
} // namespace tst_testoxml

#include "tst_testoxml.moc"
