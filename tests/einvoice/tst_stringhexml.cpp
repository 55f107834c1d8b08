// The XML text helpers, on the texts the invoice writer and the readers pass
// them: golden tables of what each gives, and real files in a temporary folder.
#include "einvoice/tqGestioneStringheXML.h"

#include "common/Codifiche.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_stringhexml {

using namespace tqGestioneStringheXML;

namespace {

// The 256 characters of the code page, in the order of their numbers.
QString TuttiICaratteri()
{
    QByteArray b;
    // The loop puts the zero byte in as well, which a C string literal would end at. Above 127 the
    // cast to char may give a negative number, but the eight bits are the same, so byte 233 still
    // decodes to "é".
    for (int i = 0; i < 256; ++i)
        b += char(i);
    return Codifiche::daWindows1252(b);
}

} // namespace

// QTest runs a slot once for each row that the slot of the same name with "_data" adds, so the two
// names must change together. Slots without a "_data" partner run once. The class is declared in a
// .cpp, so the moc output has to be included at the end of the file.
class tst_StringheXml : public QObject
{
    Q_OBJECT

private slots:
    void testoDaXml_data();
    void testoDaXml();
    void riferimentoRiscritto();
    void contieneCaratteriSpeciali_data();
    void contieneCaratteriSpeciali();
    void fileTestoAndataERitorno();
    void fileTestoAccodato();
    void fileTestoMancanti();
    void fileTestoCodifiche_data();
    void fileTestoCodifiche();
    void esaminaCodifica_data();
    void esaminaCodifica();
    void pulisciCaratteriNonXml_data();
    void pulisciCaratteriNonXml();
    void riferimentiCaratteri_data();
    void riferimentiCaratteri();
    void nomeFileValido_data();
    void nomeFileValido();
};

void tst_StringheXml::testoDaXml_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("&#233;") << QStringLiteral("&#233;") << QStringLiteral("é");
    // The number counts in Windows-1252 and not in Unicode: 128 is the euro sign in the code page,
    // while U+0080 is a control character that the cleaning would remove.
    QTest::newRow("&#128; è l'euro") << QStringLiteral("&#128;") << QStringLiteral("€");
    QTest::newRow("&#201; dopo la pulizia") << QStringLiteral("&#201;") << QStringLiteral("É");
    QTest::newRow("&#254; l'ultimo") << QStringLiteral("&#254;") << QStringLiteral("þ");
    // The upper bound of the decoded numbers: 254 becomes a letter and 255 stays as written,
    // although the code page has a character there too.
    QTest::newRow("&#255; resta") << QStringLiteral("&#255;") << QStringLiteral("&#255;");
    // The spelling matters and not just the value: 0233 is the number 233, which is decoded when
    // written without the zero.
    QTest::newRow("zero iniziale resta") << QStringLiteral("&#0233;") << QStringLiteral("&#0233;");
    QTest::newRow("esadecimale resta") << QStringLiteral("&#x27;") << QStringLiteral("&#x27;");
    QTest::newRow("oltre 254 resta") << QStringLiteral("&#8364;") << QStringLiteral("&#8364;");
    QTest::newRow("sotto 32 resta") << QStringLiteral("&#31;") << QStringLiteral("&#31;");
    // Decoding goes on over its own result: "&amp;lt;" becomes "&lt;" and that becomes "<". The
    // step for "&amp;" therefore has to run before the one for "&lt;".
    QTest::newRow("doppia decodifica") << QStringLiteral("&amp;lt;") << QStringLiteral("<");
    // 38 is the ampersand, so the first reference leaves "&#60;", which is then decoded to "<". It
    // works only while 38 is replaced before 60 is looked for.
    QTest::newRow("riferimento che ne completa un altro") << QStringLiteral("&#38;#60;") << QStringLiteral("<");
    // A straight apostrophe after the vowel is taken as a typed accent, so "a'" becomes "à".
    QTest::newRow("apostrofo semplice ridà l'accento") << QStringLiteral("citta'") << QStringLiteral("città");
    // The accent given back is the grave one, although Italian spelling wants the acute in this
    // word.
    QTest::newRow("e' è sempre grave") << QStringLiteral("perche'") << QStringLiteral("perchè");
    // The same word with the apostrophe as an entity keeps it. The accents must therefore be
    // restored before "&apos;" is decoded, otherwise this row would give "città".
    QTest::newRow("&apos; non ridà l'accento") << QStringLiteral("citta&apos;") << QStringLiteral("citta'");
    QTest::newRow("entità note") << QStringLiteral("&quot;Rossi &amp; C.&quot; &gt; x&nbsp;&egrave;&eacute;&agrave;")
                                 << QStringLiteral("\"Rossi & C.\" > x èéà");
    // Every letter stays: the names of the parties are read through here.
    QTest::newRow("maiuscola accentata resta") << QStringLiteral("PERCHÈ") << QStringLiteral("PERCHÈ");
    QTest::newRow("lettere di una ragione sociale") << QStringLiteral("Società LIBERTÀ &amp; MªF. Services Łódź ß")
                                                    << QStringLiteral("Società LIBERTÀ & MªF. Services Łódź ß");
    // The literal is cut in two after \x0b because a hexadecimal escape takes every hex digit that
    // follows, and the letter "b" is one. The characters 0x01, 0x0B, 0x7F and U+0085 go without
    // leaving a blank.
    QTest::newRow("controlli tolti") << QStringLiteral("a\x01\x0b"
                                                       "b\x7f\u0085c")
                                     << QStringLiteral("abc");
    // A tab is turned into a blank instead of being dropped, so the words on its two sides stay
    // apart.
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");
}

void tst_StringheXml::testoDaXml()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    // QFETCH declares a variable that is not const, which would select the form taking a
    // reference. std::as_const selects the form that leaves its argument alone; the other one is
    // tried in riferimentoRiscritto.
    QCOMPARE(TestoDaXml(std::as_const(testo)), atteso);
}

// The form taking the text by reference writes the result back into it.
void tst_StringheXml::riferimentoRiscritto()
{
    // The text must be a named variable that is not const to reach the form under test. It uses
    // "&apos;" because a plain apostrophe would come back as the accent of "città", as the table
    // above shows.
    QString t = QStringLiteral("citta&apos; &amp; C.");
    QCOMPARE(TestoDaXml(t), QStringLiteral("citta' & C."));
    QCOMPARE(t, QStringLiteral("citta' & C."));
}

void tst_StringheXml::contieneCaratteriSpeciali_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("atteso");
    QTest::newRow("vuoto") << QString() << false;
    QTest::newRow("partita iva") << QStringLiteral("IT01234567890") << false;
    // The marks that do not count as special. "<", the quote and the apostrophe are among them, so
    // an answer of false does not mean that the text can go into XML without escaping.
    QTest::newRow("segni ammessi") << QStringLiteral("Via Roma, 1 <>?\"/-\\#+*.:;='") << false;
    QTest::newRow("e commerciale") << QStringLiteral("Rossi & C.") << true;
    // Line ends and tabs count as special, although XML allows them in a text.
    QTest::newRow("a capo") << QStringLiteral("riga\r\nriga") << true;
    QTest::newRow("tab") << QStringLiteral("a\tb") << true;
    QTest::newRow("accento") << QStringLiteral("città") << true;
    // The percent sign and the underscore are plain ASCII and still special, so the check cannot
    // be reduced to "outside ASCII".
    QTest::newRow("percento") << QStringLiteral("50%") << true;
    QTest::newRow("sottolineato") << QStringLiteral("a_b") << true;
}

void tst_StringheXml::contieneCaratteriSpeciali()
{
    QFETCH(QString, testo);
    QFETCH(bool, atteso);
    QCOMPARE(ContieneCaratteriSpeciali(testo), atteso);
}

// All 256 bytes go out and come back, one byte a character, followed by CR LF.
void tst_StringheXml::fileTestoAndataERitorno()
{
    // The folder and what is in it are removed when this variable goes out of scope, also when a
    // check fails and returns early.
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("byte.txt"));
    const QString testo = TuttiICaratteri();
    // With false as the last argument the file is written anew; true appends, as fileTestoAccodato
    // shows.
    QVERIFY(ScriviFileTesto(file, testo, false));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    // 256 characters at one byte each, plus the two bytes of CR LF that the writer adds: 258. The
    // file is opened without QIODevice::Text, so the line end is counted as it lies on disk.
    QCOMPARE(dati.size(), 258);
    // Both sides are cast to uchar because char can be signed: byte 200 would otherwise compare as
    // -56.
    for (int i = 0; i < 256; ++i)
        QCOMPARE(uchar(dati.at(i)), uchar(i));
    QCOMPARE(dati.right(2), QByteArrayLiteral("\r\n"));
    // The line end is part of what is read back, so the text returns two characters longer than it
    // was written. Byte 0x80 right after 0x7F cannot occur in UTF-8, which is why these bytes are
    // read by the code page.
    QCOMPARE(LeggiFileTesto(file), testo + QStringLiteral("\r\n"));
    // Written anew, not appended; a character the code page has not becomes "?".
    QVERIFY(ScriviFileTesto(file, QStringLiteral("a中"), false));
    // The new content is 4 bytes against the 258 of before, so anything left over from the first
    // writing would show here.
    QCOMPARE(LeggiFileTesto(file), QStringLiteral("a?\r\n"));
}

void tst_StringheXml::fileTestoAccodato()
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("coda.txt"));
    // Appending to a file that does not exist yet creates it.
    QVERIFY(ScriviFileTesto(file, QStringLiteral("uno"), true));
    QVERIFY(ScriviFileTesto(file, QStringLiteral("due"), true));
    // The line end belongs to each call and closes its text, so the next text starts on a line of
    // its own without the caller adding anything.
    QCOMPARE(LeggiFileTesto(file), QStringLiteral("uno\r\ndue\r\n"));
}

void tst_StringheXml::fileTestoMancanti()
{
    QTemporaryDir cartella;
    // The parent folder does not exist. The writer has to report the failure and must not create
    // the folder, which the check on "manca" below makes sure of.
    const QString senzaCartella = cartella.filePath(QStringLiteral("manca/file.txt"));
    QVERIFY(!ScriviFileTesto(senzaCartella, QStringLiteral("x"), false));
    QVERIFY(!QFileInfo::exists(cartella.filePath(QStringLiteral("manca"))));
    // A failed read gives an empty text and no error. QString compares null and empty as equal, so
    // this result cannot be told from that of an empty file.
    QCOMPARE(LeggiFileTesto(senzaCartella), QString());
    QCOMPARE(LeggiFileTesto(cartella.filePath(QStringLiteral("nessuno.txt"))), QString());
    // A folder is no text file.
    QCOMPARE(LeggiFileTesto(cartella.path()), QString());
}

// A file is read by the encoding it gives: its byte-order mark, else its
// declaration; UTF-8 that is not sound UTF-8 (a Windows program's bytes under
// the wrong declaration) and unknown encodings read one byte a character.
void tst_StringheXml::fileTestoCodifiche_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QString>("atteso");
    const QString nomi = QStringLiteral("Società LIBERTÀ MªF. Services");
    // Gives text and not bytes: each row chooses the encoding itself with toUtf8, aWindows1252 or
    // utf16, so the declared name and the real bytes can be made to disagree. Both markers are
    // filled by one call of arg, so a "%" in the first value is not taken for a marker.
    const auto xml = [](const char *codifica, const QString &testo) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><v>%2</v>").arg(QLatin1String(codifica), testo);
    };
    // The bytes are split by shifting, so the result does not depend on the byte order of the
    // machine. For "à", U+00E0, it gives E0 00 with grande false and 00 E0 with true. No
    // byte-order mark is added; the rows that want one put it in front.
    const auto utf16 = [](const QString &testo, bool grande) {
        QByteArray b;
        for (const QChar c : testo) {
            const char alto = char(c.unicode() >> 8);
            const char basso = char(c.unicode() & 0xFF);
            b.append(grande ? alto : basso).append(grande ? basso : alto);
        }
        return b;
    };

    QTest::newRow("UTF-8 dichiarato") << xml("UTF-8", nomi).toUtf8() << xml("UTF-8", nomi);
    QTest::newRow("utf-8 in minuscole, apici")
        << QStringLiteral("<?xml version='1.0' encoding='utf-8'?><v>%1</v>").arg(nomi).toUtf8()
        << QStringLiteral("<?xml version='1.0' encoding='utf-8'?><v>%1</v>").arg(nomi);
    QTest::newRow("UTF-8 senza dichiarazione") << QStringLiteral("è").toUtf8() << QStringLiteral("è");
    // The mark decides the encoding and is then dropped: the expected text starts with "<?xml".
    QTest::newRow("UTF-8 con BOM") << QByteArray("\xEF\xBB\xBF") + xml("UTF-8", nomi).toUtf8() << xml("UTF-8", nomi);
    QTest::newRow("UTF-8 oltre la code page")
        << xml("UTF-8", QStringLiteral("Łódź €")).toUtf8() << xml("UTF-8", QStringLiteral("Łódź €"));
    QTest::newRow("windows-1252") << Codifiche::aWindows1252(xml("windows-1252", nomi + QStringLiteral(" €")))
                                  << xml("windows-1252", nomi + QStringLiteral(" €"));
    // The bytes come from the Windows-1252 encoder, which is right for ISO-8859-1 as long as the
    // letters are from 0xA0 up. This row has no euro sign because that encoding has none.
    QTest::newRow("ISO-8859-1") << Codifiche::aWindows1252(xml("ISO-8859-1", nomi)) << xml("ISO-8859-1", nomi);
    // "à" is the byte E0, followed here by a blank. In UTF-8 E0 must be followed by two
    // continuation bytes, so the declaration does not hold and the code page is used.
    QTest::newRow("UTF-8 dichiarato, byte Windows-1252")
        << Codifiche::aWindows1252(xml("UTF-8", nomi)) << xml("UTF-8", nomi);
    QTest::newRow("Windows-1252 senza dichiarazione")
        << Codifiche::aWindows1252(QStringLiteral("<v>%1</v>").arg(nomi)) << QStringLiteral("<v>%1</v>").arg(nomi);
    QTest::newRow("codifica sconosciuta") << Codifiche::aWindows1252(xml("x-ignota", nomi)) << xml("x-ignota", nomi);
    QTest::newRow("UTF-16LE con BOM") << QByteArray("\xFF\xFE") + utf16(xml("UTF-16", nomi), false)
                                      << xml("UTF-16", nomi);
    QTest::newRow("UTF-16BE con BOM") << QByteArray("\xFE\xFF") + utf16(xml("UTF-16", nomi), true)
                                      << xml("UTF-16", nomi);
    // Neither a mark nor a readable declaration helps here: the text starts with the bytes 3C 00
    // 3F 00, and the zeros beside the ASCII characters are what gives the encoding away.
    QTest::newRow("UTF-16LE senza BOM") << utf16(xml("UTF-16", nomi), false) << xml("UTF-16", nomi);
}

void tst_StringheXml::fileTestoCodifiche()
{
    QFETCH(QByteArray, dati);
    QFETCH(QString, atteso);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("documento.xml"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
    // Closing writes out what QFile still holds in its buffer; the reader below opens the file by
    // its name and would otherwise miss it.
    f.close();
    QCOMPARE(LeggiFileTesto(file), atteso);
    // The decoding of bytes in memory must agree with the reading from disk, so the two ways are
    // held to one table.
    QCOMPARE(DecodificaTestoXml(dati), atteso);
}

// Whether the bytes are read by the encoding they give: what the reading
// tolerates (UTF-8 over Windows-1252 bytes) stays readable; an unknown name,
// or bytes that a known encoding does not allow, are not.
void tst_StringheXml::esaminaCodifica_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<int>("stato");
    QTest::addColumn<QString>("codifica");
    // Here the content is given as bytes, so that a row can hold sequences no encoder would
    // produce.
    const auto xml = [](const char *codifica, const QByteArray &testo) {
        return "<?xml version=\"1.0\" encoding=\"" + QByteArray(codifica) + "\"?><v>" + testo + "</v>";
    };
    const int leggibile = int(StatoCodifica::Leggibile);
    const QByteArray lettere = Codifiche::aWindows1252(QStringLiteral("Società LIBERTÀ €"));
    // The name is handed back in lower case however the document writes it, so callers can compare
    // it with lower-case names.
    QTest::newRow("UTF-8") << xml("UTF-8", QStringLiteral("Società").toUtf8()) << leggibile << "utf-8";
    QTest::newRow("UTF-8 dichiarato, byte Windows-1252") << xml("UTF-8", lettere) << leggibile << "utf-8";
    // Without a declaration the name is empty and the bytes still count as readable, since they
    // contradict nothing.
    QTest::newRow("senza dichiarazione") << lettere << leggibile << "";
    QTest::newRow("windows-1252") << xml("Windows-1252", lettere) << leggibile << "windows-1252";
    QTest::newRow("ISO-8859-15") << xml("ISO-8859-15", "Societ\xE0 \xA4") << leggibile << "iso-8859-15";
    // The byte-order mark outranks the declaration: the unknown name is neither judged nor handed
    // back.
    QTest::newRow("BOM prima di una codifica ignota") << "\xEF\xBB\xBF" + xml("x-ignota", "a") << leggibile << "";
    // The length is given because the bytes contain zeros: without it QByteArray would stop at the
    // first one and hold just "<".
    QTest::newRow("UTF-16 senza BOM") << QByteArray("<\0?\0x\0", 6) << leggibile << "";
    QTest::newRow("codifica sconosciuta") << xml("X-Ignota", "a") << int(StatoCodifica::Sconosciuta) << "x-ignota";
    // The encoding is known, but these three bytes are not allowed in it; that is a different
    // answer from an unknown name.
    QTest::newRow("byte fuori dalla codifica")
        << xml("Shift_JIS", "\xFD\xFE\xFF") << int(StatoCodifica::NonConforme) << "shift_jis";
    // Letters above 127 under a declaration of ASCII are tolerated in the same way as Windows-1252
    // bytes under UTF-8.
    QTest::newRow("ASCII dichiarato, lettere Windows-1252") << xml("us-ascii", lettere) << leggibile << "us-ascii";
}

void tst_StringheXml::esaminaCodifica()
{
    QFETCH(QByteArray, dati);
    QFETCH(int, stato);
    QFETCH(QString, codifica);
    // The starting value proves that the function writes the name in every case: in the rows
    // expecting "" an untouched variable would fail.
    QString dichiarata = QStringLiteral("(non toccata)");
    QCOMPARE(int(EsaminaCodificaXml(dati, &dichiarata)), stato);
    QCOMPARE(dichiarata, codifica);
}

// Only what an XML document cannot hold goes: every letter stays.
void tst_StringheXml::pulisciCaratteriNonXml_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("lettere") << QStringLiteral("Società LIBERTÀ MªF. ÈÑçü ß € Łódź 中 😀")
                             << QStringLiteral("Società LIBERTÀ MªF. ÈÑçü ß € Łódź 中 😀");
    // The controls go, the tab becomes a blank and CR LF stays. The characters from 0x7F to 0x9F
    // tried here go too, although XML 1.0 merely discourages them.
    QTest::newRow("controlli tolti, tab in blank")
        << QStringLiteral("a\x01\x08\tb\x0b\x0c\x1f\r\nc\x7f\u0080\u0085\u009fd") << QStringLiteral("a b\r\ncd");
    QTest::newRow("non caratteri") << QStringLiteral("a\uFFFEb\uFFFFc") << QStringLiteral("abc");
    // The two halves would form an emoji if they stood side by side; the "b" between them leaves
    // each one alone. They are added as QChar because a literal cannot hold half a pair. A whole
    // pair stays, as the first row shows.
    QTest::newRow("metà di coppie sole") << QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") + QChar(0xDE00)
                                         << QStringLiteral("ab");
    QTest::newRow("vuoto") << QString() << QString();
}

void tst_StringheXml::pulisciCaratteriNonXml()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(PulisciCaratteriNonXml(testo), atteso);
}

void tst_StringheXml::riferimentiCaratteri_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("tutto nella code page") << QStringLiteral("Società € “x”") << QStringLiteral("Società € “x”");
    // "ó" is in the code page and stays. Ł is U+0141, 321 in decimal, and ź is U+017A, 378. The
    // emoji takes two QChar but gives one reference with its full number, 128512.
    QTest::newRow("fuori dalla code page") << QStringLiteral("Łódź 😀") << QStringLiteral("&#321;ód&#378; &#128512;");
    // Windows-1252 has no character at 0x81, so U+0081 is written as a reference too.
    QTest::newRow("controllo C1") << QStringLiteral("a\u0081b") << QStringLiteral("a&#129;b");
}

void tst_StringheXml::riferimentiCaratteri()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(RiferimentiCaratteri(testo), atteso);
}

void tst_StringheXml::nomeFileValido_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("atteso");
    // Excluded characters are removed and nothing takes their place: "5/A" becomes "5A". Two
    // different names can therefore end up the same.
    QTest::newRow("fattura") << QStringLiteral("Fatt. n° 5/A") << QStringLiteral("Fatt. n 5A");
    // One excluded character stands between each two letters from a to p, so a missing or doubled
    // letter in the result shows which one was handled wrongly.
    QTest::newRow("ogni carattere escluso")
        << QStringLiteral("a\"b\\c/d:e*f?g<h>i|j^k#l$m£n@o°p") << QStringLiteral("abcdefghijklmnop");
    // Nothing may remain of a name, so a caller has to be ready for an empty result.
    QTest::newRow("solo esclusi") << QStringLiteral("\\/:*?") << QString();
    QTest::newRow("accenti e spazi restano")
        << QStringLiteral("Città (copia) 2.pdf") << QStringLiteral("Città (copia) 2.pdf");
}

void tst_StringheXml::nomeFileValido()
{
    QFETCH(QString, nome);
    QFETCH(QString, atteso);
    QCOMPARE(NomeFileValido(nome), atteso);
}

PROVA_GUILESS_MAIN(tst_StringheXml)
} // namespace tst_stringhexml

#include "tst_stringhexml.moc"
