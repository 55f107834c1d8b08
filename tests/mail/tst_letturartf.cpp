// The plain text of RTF documents: one row per construct of the format
// (groups, skipped destinations, paragraphs and lines, tabs, "\'hh" in
// Windows-1252, "\uN" and its fallback, escaped symbols, malformed input),
// and small documents read as unrtf reads them.
#include "mail/LetturaRtf.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "common/Codifiche.h"

namespace tst_letturartf {

// Checks the reader in two ways: testo feeds it short literals, one rule at a time, and comeUnrtf
// gives it whole fixture files, whose expected lines are also compared with the real unrtf program
// when it is installed.
class TestLetturaRtf : public QObject
{
    Q_OBJECT

    static QString Fixture(const QString &nome) { return QStringLiteral(VELMORASTI_FIXTURES "/rtf/") + nome; }
    // A file that cannot be opened gives an empty array, which comeUnrtf rejects before reading
    // any text from it.
    static QByteArray Leggi(const QString &percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void testo_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("atteso");
        const QString A = QStringLiteral("\r\n");
        // Both \par and \line become CR LF, the last \par included, while the raw line break after
        // the first \par adds nothing.
        QTest::newRow("paragrafi e righe")
            << QByteArray("{\\rtf1\\ansi Uno\\par\r\nDue\\line Tre\\par}")
            << QStringLiteral("Uno") + A + QStringLiteral("Due") + A + QStringLiteral("Tre") + A;
        QTest::newRow("a capo del sorgente ignorati")
            << QByteArray("{\\rtf1 Una\r\nparola\nsola}") << QStringLiteral("Unaparolasola");
        QTest::newRow("tabulazione") << QByteArray("{\\rtf1 A\\tab B}") << QStringLiteral("A\tB");
        // One space ends a control word and belongs to it. Of the two after \b the second is text,
        // and the single one after \b0 disappears, joining the two words.
        QTest::newRow("spazio delimitatore consumato, il secondo resta")
            << QByteArray("{\\rtf1 \\b  grassetto\\b0 fine}") << QStringLiteral(" grassettofine");
        // The minus sign and the digits are part of the control word; otherwise "-360" would leak
        // into the text.
        QTest::newRow("parametro negativo") << QByteArray("{\\rtf1 \\fi-360 Rientro}") << QStringLiteral("Rientro");
        QTest::newRow("tabelle saltate") << QByteArray(
                                                "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                                                "{\\stylesheet{Normal;}}{\\info{\\title T}}Testo}")
                                         << QStringLiteral("Testo");
        QTest::newRow("intestazione e piede saltati")
            << QByteArray("{\\rtf1{\\header Testa\\par}{\\footerl Piede\\par}Corpo}") << QStringLiteral("Corpo");
        // Skipping has to follow nested braces: the inner group's end must not resume output, or "
        // testo" would appear between A and B.
        QTest::newRow("destinazione con asterisco")
            << QByteArray("{\\rtf1 A{\\*\\sconosciuta {annidato} testo}B}") << QStringLiteral("AB");
        QTest::newRow("gruppo normale letto") << QByteArray("{\\rtf1 A{\\i corsivo}B}") << QStringLiteral("AcorsivoB");
        // Bytes 80, 93 and 94 are the euro sign and curly quotes in Windows-1252 but control codes
        // in Latin-1, so the row tells the two apart. Hex digits may be in either case, and a
        // space after the escape is text.
        QTest::newRow("esadecimale Windows-1252")
            << QByteArray("{\\rtf1 Citt\\'e0 \\'80 \\'93x\\'94 \\'E8}") << QStringLiteral("Città € \u201Cx\u201D è");
        QTest::newRow("byte alto scritto com'e'") << QByteArray("{\\rtf1 Forl\xec}") << QStringLiteral("Forlì");
        // One fallback character is skipped by default. An escape such as \'e8 counts as one
        // character, so all of it goes and "!" stays.
        QTest::newRow("unicode con fallback")
            << QByteArray("{\\rtf1 \\u8364?uro \\u232\\'e8!}") << QStringLiteral("€uro è!");
        // The parameter is a signed 16-bit number: -3972 + 65536 = 61564.
        QTest::newRow("unicode negativo") << QByteArray("{\\rtf1 \\u-3972?}") << QString(QChar(char16_t(61564)));
        QTest::newRow("uc0 senza fallback") << QByteArray("{\\rtf1\\uc0 \\u232 a}") << QStringLiteral("èa");
        QTest::newRow("uc2 nel gruppo, poi 1 fuori")
            << QByteArray("{\\rtf1{\\uc2 \\u233 xy}z\\u224?w}") << QStringLiteral("ézàw");
        // The end of the group cancels what is left of the fallback: x is skipped, and the two
        // characters still owed are not taken from "yz".
        QTest::newRow("fallback interrotto dal gruppo")
            << QByteArray("{\\rtf1{\\uc3 \\u233 x}yz}") << QStringLiteral("éyz");
        // The optional hyphen \- yields nothing, \~ a no-break space and \_ an ordinary hyphen.
        QTest::newRow("simboli escape") << QByteArray("{\\rtf1 \\{a\\} \\\\ b\\~c\\-d\\_e}")
                                        << QStringLiteral("{a} \\ b\u00A0cd-e");
        QTest::newRow("virgolette e trattini")
            << QByteArray("{\\rtf1 \\ldblquote x\\rdblquote \\lquote y\\rquote \\endash \\emdash \\bullet}")
            << QStringLiteral("\u201Cx\u201D\u2018y\u2019\u2013\u2014\u2022");
        QTest::newRow("barra e a capo = paragrafo") << QByteArray("{\\rtf1 A\\\nB}") << QStringLiteral("A\r\nB");
        // The four bytes after the delimiter space are "}{\}". They must be passed over by count,
        // since reading them as RTF would upset the nesting; the next brace closes the picture
        // group.
        QTest::newRow("dati binari saltati") << QByteArray("{\\rtf1 A{\\pict\\bin4 }{\\}}B}") << QStringLiteral("AB");
        // The same count applies in normal text: "x}y" is data, so its brace does not close the
        // document.
        QTest::newRow("bin fuori da pict") << QByteArray("{\\rtf1 A\\bin3 x}yB}") << QStringLiteral("AB");
        QTest::newRow("gruppo non chiuso") << QByteArray("{\\rtf1 Testo{\\b tronco") << QStringLiteral("Testotronco");
        // A surplus closing brace is ignored, and the text after it is still read.
        QTest::newRow("graffa di troppo") << QByteArray("{\\rtf1 A}}B") << QStringLiteral("AB");
        // Input that ends halfway through an escape gives no character and must not be read past
        // its end.
        QTest::newRow("esadecimale troncato") << QByteArray("{\\rtf1 A\\'e") << QStringLiteral("A");
        QTest::newRow("barra finale") << QByteArray("{\\rtf1 A\\") << QStringLiteral("A");
        QTest::newRow("vuoto") << QByteArray() << QString();
    }
    void testo()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, atteso);
        QCOMPARE(LetturaRtf::TestoSemplice(rtf), atteso);
    }

    // Small documents as an editor writes them: the same lines as unrtf
    // gives with --text (its heading left out).
    void comeUnrtf_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("righe");
        QTest::newRow("lettera") << "lettera.rtf"
                                 << QStringList{QStringLiteral("Spett.le Rossi Mario"),
                                                QStringLiteral("Via Roma 1"),
                                                QStringLiteral("47121 Forlì (FC)"),
                                                QString(),
                                                QStringLiteral("Oggetto: comunicazione"),
                                                QStringLiteral("Gentile cliente, le comunichiamo che il saldo è di "
                                                               "Euro 1.220,00."),
                                                QStringLiteral("Cordiali saluti.")};
        QTest::newRow("intestazioni") << "intestazioni.rtf"
                                      << QStringList{QStringLiteral("[@INIZIODOCUMENTO]"),
                                                     QStringLiteral("Testo del corpo con corsivo e grassetto."),
                                                     QStringLiteral("[@FINEDOCUMENTO]")};
        QTest::newRow("simboli") << "simboli.rtf"
                                 << QStringList{QStringLiteral("Parentesi {graffe} e barra \\ rovescia"),
                                                QStringLiteral("Caffè « corto»"), QStringLiteral("Segnalibro saltato"),
                                                QStringLiteral("collegamento")};
    }
    // The reader is checked against the expected lines first and unrtf against the same lines
    // afterwards, so when both pass all three agree.
    void comeUnrtf()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, righe);
        const QByteArray rtf = Leggi(Fixture(file));
        QVERIFY(!rtf.isEmpty());
        QString testo = LetturaRtf::TestoSemplice(rtf);
        QVERIFY2(testo.endsWith(QStringLiteral("\r\n")), qPrintable(testo));
        // The final paragraph's CR LF is removed so that split does not add an empty last item;
        // blank lines inside the document stay.
        testo.chop(2);
        QCOMPARE(testo.split(QStringLiteral("\r\n")), righe);

        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        // By this point the expected lines have already been checked, so a machine without unrtf
        // loses only the second comparison.
        if (unrtf.isEmpty())
            QSKIP("unrtf non installato: confronto solo con le righe attese");
        QProcess p;
        p.start(unrtf, {QStringLiteral("--text"), Fixture(file)});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QStringList uscita = Codifiche::daWindows1252(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The text starts after the dashed line that closes unrtf's heading. If that line is
        // missing the test fails, instead of comparing the heading as text.
        const qsizetype inizio = uscita.indexOf(QStringLiteral("-----------------"));
        QVERIFY(inizio >= 0);
        uscita = uscita.mid(inizio + 1);
        // Trailing empty lines are dropped from unrtf's output because the expected lists end with
        // their last line of text.
        while (!uscita.isEmpty() && uscita.constLast().isEmpty())
            uscita.removeLast();
        QCOMPARE(righe, uscita);
    }
};

PROVA_GUILESS_MAIN(TestLetturaRtf)
} // namespace tst_letturartf

#include "tst_letturartf.moc"
