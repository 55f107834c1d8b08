/*
 * Checks how a tag and a value become one piece of e-invoice XML: the element's form, the
 * escaping, the cut to a maximum length and the characters allowed. Most tests go through
 * ScriviElementoXml, which returns the whole element or an empty string; the tests on length also
 * call ValoreElementoXml, which returns the content alone. The set of characters depends on the
 * tag through CaratteriElemento, and the last test compares that choice with the XSD, so a change
 * to either shows up here. The tests share no state and can run in any order.
 */
#include "common/Currency.h"
#include "sdi/ScritturaXml.h"
#include "sdi/TestoFatturaPA.h"
#include "support/RaccoltaProve.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace tst_scritturaxml {

using namespace mFatturaElettronica;

// QtTest runs the private slots, calling elemento_data() and caratteri_data() first to supply the
// rows of the slot with the same stem. The class is declared in a .cpp, so the .moc file has to be
// included at the end.
class TestScritturaXml : public QObject
{
    Q_OBJECT

private slots:
    void elemento_data();
    void elemento();
    void taglioSenzaMezzaEntita();
    void caratteri_data();
    void caratteri();
    void taglioInCaratteri();
    void elementiDelloSchema();
};

void TestScritturaXml::elemento_data()
{
    // modo and tipo travel as int because that is how the rows are written; elemento() narrows
    // them to quint8. massimo is 0 in these rows, which means no cut.
    QTest::addColumn<int>("modo");
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("massimo");
    QTest::addColumn<QString>("atteso");

    // The line ending belongs to the element: a row that expects no element expects no empty line
    // either.
    const QString fr = QStringLiteral("\r\n");
    // Mode 1 writes just the opening tag and ignores the value, 3 just the closing tag, 2 the
    // whole element; 0 and 4 give an empty string.
    QTest::newRow("apertura") << 1 << QVariant(QStringLiteral("ignorato")) << 5 << 0 << QStringLiteral("<Tag>") + fr;
    QTest::newRow("chiusura") << 3 << QVariant() << 0 << 0 << QStringLiteral("</Tag>") + fr;
    QTest::newRow("altro modo") << 4 << QVariant(QStringLiteral("x")) << 0 << 0 << QString();
    QTest::newRow("modo 0") << 0 << QVariant(QStringLiteral("x")) << 0 << 0 << QString();
    // Type 1 omits a zero, whether it comes as a number or as the text "0". Type 2, below, does
    // write a zero amount, as 0.00.
    QTest::newRow("numero 0 fuori") << 2 << QVariant(0) << 1 << 0 << QString();
    QTest::newRow("testo 0 fuori") << 2 << QVariant(QStringLiteral("0")) << 1 << 0 << QString();
    QTest::newRow("numero") << 2 << QVariant(12) << 1 << 0 << QStringLiteral("<Tag>12</Tag>") + fr;
    QTest::newRow("importo zero") << 2 << QVariant::fromValue(Currency()) << 2 << 0
                                  << QStringLiteral("<Tag>0.00</Tag>") + fr;
    // daGrezzo takes ten-thousandths, so -15000 is -1.5000. Type 2 drops the trailing zeros but
    // keeps at least two decimals: -1.50 here, 0.9999 in the next row.
    QTest::newRow("importo negativo") << 2 << QVariant::fromValue(Currency::daGrezzo(-15000)) << 2 << 0
                                      << QStringLiteral("<Tag>-1.50</Tag>") + fr;
    QTest::newRow("importo a 4 decimali")
        << 2 << QVariant::fromValue(Currency::daGrezzo(9999)) << 2 << 0 << QStringLiteral("<Tag>0.9999</Tag>") + fr;
    // Type 4 has two decimals: 12345 is 1.2345 and becomes 1.23. The tie in the next row, -1.2350,
    // goes away from zero to -1.24.
    QTest::newRow("importo a 2 decimali")
        << 2 << QVariant::fromValue(Currency::daGrezzo(12345)) << 4 << 0 << QStringLiteral("<Tag>1.23</Tag>") + fr;
    QTest::newRow("2 decimali per eccesso")
        << 2 << QVariant::fromValue(Currency::daGrezzo(-12350)) << 4 << 0 << QStringLiteral("<Tag>-1.24</Tag>") + fr;
    // Text dates are read as day/month/year: 05/03/2024 is 5 March, the same result as the QDate
    // row. An empty date gives no element.
    QTest::newRow("data testo") << 2 << QVariant(QStringLiteral("05/03/2024")) << 3 << 0
                                << QStringLiteral("<Tag>2024-03-05</Tag>") + fr;
    QTest::newRow("data QDate") << 2 << QVariant(QDate(2024, 3, 5)) << 3 << 0
                                << QStringLiteral("<Tag>2024-03-05</Tag>") + fr;
    QTest::newRow("data vuota") << 2 << QVariant(QString()) << 3 << 0 << QString();
    QTest::newRow("testo &") << 2 << QVariant(QStringLiteral("A & B")) << 5 << 0
                             << QStringLiteral("<Tag>A &amp; B</Tag>") + fr;
    // "Tag" counts as a Basic Latin element, so è first becomes e followed by an apostrophe, and
    // type 5 then escapes that apostrophe.
    QTest::newRow("testo è") << 2 << QVariant(QStringLiteral("Caffè")) << 5 << 0
                             << QStringLiteral("<Tag>Caffe&apos;</Tag>") + fr;
    QTest::newRow("solo spazi") << 2 << QVariant(QStringLiteral("   ")) << 5 << 0 << QString();
    QTest::newRow("spazi iniziali tenuti")
        << 2 << QVariant(QStringLiteral("  a")) << 0 << 0 << QStringLiteral("<Tag>  a</Tag>") + fr;
    QTest::newRow("tipo 0 con &<>") << 2 << QVariant(QStringLiteral("a&b<c>")) << 0 << 0
                                    << QStringLiteral("<Tag>a&amp;b&lt;c&gt;</Tag>") + fr;
    // Type 0 escapes &, < and > but leaves the apostrophe alone, unlike type 5.
    QTest::newRow("tipo 0 apostrofo") << 2 << QVariant(QStringLiteral("l'uno")) << 0 << 0
                                      << QStringLiteral("<Tag>l'uno</Tag>") + fr;
}

void TestScritturaXml::elemento()
{
    QFETCH(int, modo);
    QFETCH(QVariant, valore);
    QFETCH(int, tipo);
    QFETCH(int, massimo);
    QFETCH(QString, atteso);
    QCOMPARE(ScriviElementoXml(quint8(modo), QStringLiteral("Tag"), valore, quint8(tipo), massimo), atteso);
}

void TestScritturaXml::taglioSenzaMezzaEntita()
{
    // 194 letters and a closing double quote: escaped, "&quot;" fills the
    // last six of the 200 and goes whole.
    const QString causale = QString(194, QLatin1Char('a')) + QStringLiteral("\"bcd");
    QCOMPARE(ValoreElementoXml(causale, XmlNormale, 200), QString(194, QLatin1Char('a')));
    // Half an entity at the cut goes too.
    const QString meta = QString(197, QLatin1Char('a')) + QStringLiteral("&b");
    // Escaping comes before the cut: "&b" becomes "&amp;b", 203 characters in all, and the cut at
    // 200 would leave "&am".
    QCOMPARE(ValoreElementoXml(meta, XmlNormale, 200), QString(197, QLatin1Char('a')));
    // An "&" farther back than six stays with its whole entity.
    const QString lontano = QString(190, QLatin1Char('a')) + QStringLiteral("&") + QString(20, QLatin1Char('b'));
    // Escaped, the text has 190 + 5 + 20 = 215 characters. At the cut the "&" is ten from the end,
    // so its entity stays and five b's fit after it.
    QCOMPARE(ValoreElementoXml(lontano, XmlNormale, 200),
             QString(190, QLatin1Char('a')) + QStringLiteral("&amp;") + QString(5, QLatin1Char('b')));
    // No maximum: nothing is cut.
    QCOMPARE(ValoreElementoXml(QString(300, QLatin1Char('x')), XmlNormale, 0).size(), 300);
}

// Names, addresses and descriptions keep the Latin-1 letters that their
// schema type admits; codes and numbers hold Basic Latin; a character outside
// the element's set becomes its Latin form, never nothing.
void TestScritturaXml::caratteri_data()
{
    // The bare literals below reach the QString columns through QString::fromUtf8, so this source
    // has to stay saved as UTF-8.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("atteso"); // the element's content

    QTest::newRow("Comune con accento") << "Comune"
                                        << "Forlì"
                                        << "Forlì";
    QTest::newRow("Comune con dieresi") << "Comune"
                                        << "Zürich"
                                        << "Zürich";
    QTest::newRow("Indirizzo con ß") << "Indirizzo"
                                     << "Friedrichstraße 5"
                                     << "Friedrichstraße 5";
    QTest::newRow("Denominazione di lettere Latin-1") << "Denominazione"
                                                      << "ÀÉÎÕÜÇÑØÆÅ àéîõüçñøæåÿ ÐÞðþ"
                                                      << "ÀÉÎÕÜÇÑØÆÅ àéîõüçñøæåÿ ÐÞðþ";
    // The replacement works letter by letter: ó is in Latin-1 and stays, while Ł and ź are not and
    // fall back to L and z.
    QTest::newRow("Nome con la L barrata") << "Nome"
                                           << "Łódź"
                                           << "Lódz";
    QTest::newRow("Cognome dell'Est") << "Cognome"
                                      << "Dvořák Đurić Şahin Ğüneş İlkay"
                                      << "Dvorák Duric Sahin Günes Ilkay";
    QTest::newRow("legatura Œ") << "Denominazione"
                                << "Œuvre cœur"
                                << "OEuvre coeur";
    QTest::newRow("euro") << "Descrizione"
                          << "Canone 10 €"
                          << "Canone 10 Euro";
    // Typographic quotes become plain ones before the escaping, so they come out as entities; the
    // ellipsis turns into three dots.
    QTest::newRow("virgolette e trattini tipografici") << "Descrizione"
                                                       << "“Alfa” – ‘beta’ — l’uno…"
                                                       << "&quot;Alfa&quot; - &apos;beta&apos; - l&apos;uno...";
    // The u and the combining dieresis U+0308 are joined into ü first; taken alone, the mark lies
    // outside Latin-1.
    QTest::newRow("lettera scomposta ricomposta") << "Comune" << QStringLiteral("Zu\u0308rich") << "Zürich";
    QTest::newRow("cirillico") << "Cognome"
                               << "Иванов Щукин"
                               << "Ivanov Shchukin";
    QTest::newRow("greco") << "Comune"
                           << "Αθήνα"
                           << "Athina";
    // A character with no Latin form gives one question mark. The emoji is two QChars in UTF-16
    // but still counts as one.
    QTest::newRow("ideogrammi e simboli") << "Descrizione"
                                          << "東京 😀 x"
                                          << "?? ? x";
    QTest::newRow("spazi speciali e invisibili")
        << "Descrizione" << QStringLiteral("a\u00A0b\u2009c\u200Bd\u00ADe\uFEFFf\tg") << "a b cdef g";
    // Control characters are removed, U+007F and U+0080 included, but the CR LF pair stays.
    QTest::newRow("caratteri di controllo")
        << "Descrizione" << QStringLiteral("a\u0001b\u0080c\u007Fd\r\ne") << QStringLiteral("abcd\r\ne");
    // The no-break spaces become plain ones, and a value of spaces alone gives no element.
    QTest::newRow("solo spazi non separabili") << "Descrizione" << QStringLiteral("\u00A0\u00A0") << "";
    // Basic Latin elements: the Italian vowels with the apostrophe, the other
    // letters as their base letter (never dropped).
    QTest::newRow("Numero con vocale accentata") << "Numero"
                                                 << "12/è"
                                                 << "12/e&apos;";
    // ü is not an Italian vowel, so it loses its dieresis without gaining an apostrophe, and ß is
    // spelt ss.
    QTest::newRow("Titolo con dieresi") << "Titolo"
                                        << "Grüß"
                                        << "Gruss";
    QTest::newRow("NumeroCivico con grado") << "NumeroCivico"
                                            << "5 n°2"
                                            << "5 no2";
    QTest::newRow("RiferimentoAmministrazione maiuscole accentate") << "RiferimentoAmministrazione"
                                                                    << "CITTÀ ÆØ"
                                                                    << "CITTA&apos; AEO";
    QTest::newRow("CodiceCIG con L barrata") << "CodiceCIG"
                                             << "Ł€1"
                                             << "LEuro1";
}

void TestScritturaXml::caratteri()
{
    QFETCH(QString, tag);
    QFETCH(QString, valore);
    QFETCH(QString, atteso);
    const QString fr = QStringLiteral("\r\n");
    const QString elemento = ScriviElementoXml(2, tag, valore, XmlNormale);
    // An empty expected content stands for no element at all, not for an empty pair of tags.
    QCOMPARE(elemento, atteso.isEmpty() ? QString()
                                        : QLatin1Char('<') + tag + QLatin1Char('>') + atteso + QStringLiteral("</") +
                                              tag + QLatin1Char('>') + fr);
    // Whatever the element holds fits its schema type.
    const bool latino1 = CaratteriElemento(tag) == CaratteriFE::Latino1;
    // The loop can cover the tags and the line ending as well, since they are Basic Latin and pass
    // either limit.
    for (const QChar c : elemento)
        QVERIFY2(c.unicode() < (latino1 ? 0x100 : 0x80), qPrintable(elemento));
}

// The maximum length counts characters: a letter kept whole counts one (in
// the file it takes two bytes), and a letter spelt out counts what it becomes.
void TestScritturaXml::taglioInCaratteri()
{
    const QString dieresi(300, QChar(0xFC)); // ü
    const QString causale = ScriviElementoXml(2, QStringLiteral("Causale"), dieresi, XmlNormale, 200);
    QCOMPARE(causale, QStringLiteral("<Causale>") + QString(200, QChar(0xFC)) + QStringLiteral("</Causale>\r\n"));
    const QString legature = QString(120, QChar(0x152)); // Œ
    // 120 ligatures become 240 letters before the cut, so 200 letters are 100 whole pairs. There
    // is no tag here to choose the character set from, so it is passed explicitly.
    QCOMPARE(ValoreElementoXml(legature, XmlNormale, 200, CaratteriFE::Latino1), QStringLiteral("OE").repeated(100));
}

// The elements that keep Latin-1 letters are those whose schema type admits
// them, read from the shipped schema: no element more, none less.
void TestScritturaXml::elementiDelloSchema()
{
    QFile f(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/schemi/Schema_del_file_xml_FatturaPA_v1.2.2.xsd"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QSet<QString> tipiLatino1;
    // A set of types per name, because the schema may declare the same element name in several
    // places with different types.
    QHash<QString, QSet<QString>> tipiDiElemento;
    // Carries the name of the last simpleType opened down to the pattern nested in it, as the
    // reader delivers elements in document order.
    QString tipoCorrente;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("simpleType"))
            tipoCorrente = a.value(QLatin1String("name")).toString();
        else if (xml.name() == QLatin1String("pattern") &&
                 a.value(QLatin1String("value")).contains(QLatin1String("IsLatin-1Supplement")))
            tipiLatino1.insert(tipoCorrente);
        else if (xml.name() == QLatin1String("element") && a.hasAttribute(QLatin1String("type")))
            tipiDiElemento[a.value(QLatin1String("name")).toString()].insert(
                a.value(QLatin1String("type")).toString().section(QLatin1Char(':'), -1));
    }
    // atEnd() is also true after a parse error, so without this check a schema read halfway would
    // pass for a complete one.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Guards the search itself: if the pattern text stopped matching, no type would be found and
    // every element would be expected to be Ascii.
    QCOMPARE(tipiLatino1.size(), 5);
    int elementiLatino1 = 0;
    for (auto e = tipiDiElemento.cbegin(); e != tipiDiElemento.cend(); ++e) {
        // CaratteriElemento sees only the name, so a name with one Latin-1 type must have no type
        // outside that group.
        const bool latino1 = e.value().intersects(tipiLatino1);
        // One name, one set of characters, wherever the element stands.
        QVERIFY2(!latino1 || (e.value() - tipiLatino1).isEmpty(), qPrintable(e.key()));
        QVERIFY2(CaratteriElemento(e.key()) == (latino1 ? CaratteriFE::Latino1 : CaratteriFE::Ascii),
                 qPrintable(e.key()));
        // The bool adds 1 for each distinct name, however many times the schema declares it.
        elementiLatino1 += latino1;
    }
    QCOMPARE(elementiLatino1, 19);
}

PROVA_GUILESS_MAIN(TestScritturaXml)
} // namespace tst_scritturaxml

#include "tst_scritturaxml.moc"
