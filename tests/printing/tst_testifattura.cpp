// The texts the document layouts compose and the choices they make.
#include "printing/TestiFattura.h"
#include "printing/TestiStampa.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_testifattura {

using namespace StampaDocumenti;
using StampaDocumenti::AziendaStampa;

// Each slot with a _data partner runs once per row of that table, with QFETCH picking the columns
// up by name, so the names and types in both must agree. The other slots run once. Each slot
// builds its own input structs, and the functions under test are called without an object, so the
// slots do not depend on each other's order.
class TestTestiFattura : public QObject
{
    Q_OBJECT

private slots:
    void dividiNome_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("resto");
        // Thirty letters put the first blank at position 31, counted from 1. The cut falls just
        // after it: the blank stays with the first part, and the later blank inside "Due Parole"
        // causes no second cut.
        const QString trenta(30, QLatin1Char('A'));
        QTest::newRow("blank at 31") << trenta + QStringLiteral(" Due Parole") << trenta + QStringLiteral(" ")
                                     << QStringLiteral("Due Parole");
        // The blanks stand at positions 6 and 12 and the text is 52 characters long. A blank that
        // early is no place to cut, so the whole name stays in the first part and the rest is
        // empty.
        QTest::newRow("blanks only before 31")
            << QStringLiteral("Rossi Mario ") + QString(40, QLatin1Char('B'))
            << QStringLiteral("Rossi Mario ") + QString(40, QLatin1Char('B')) << QString();
        QString nome = QString(34, QLatin1Char('C')) + QLatin1Char(' ') + QStringLiteral("DDDD") + QLatin1Char(' ') +
                       QStringLiteral("EEE");
        // The first blank from position 31 on decides: left(35) ends with that blank and mid(35)
        // is "DDDD EEE", where the blank at 40 survives.
        QTest::newRow("blanks at 35 and 40") << nome << nome.left(35) << nome.mid(35);
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void dividiNome()
    {
        QFETCH(QString, nome);
        QFETCH(QString, prima);
        QFETCH(QString, resto);
        const auto d = TestiFattura::DividiNome(nome);
        QCOMPARE(d.cPrimaParte, prima);
        QCOMPARE(d.cResto, resto);
    }

    void conSegno()
    {
        // Zero and positive numbers get a blank where a negative one has its minus, so 3 and -3
        // take the same width.
        QCOMPARE(TestiStampa::ConSegno(12), QStringLiteral(" 12"));
        QCOMPARE(TestiStampa::ConSegno(0), QStringLiteral(" 0"));
        QCOMPARE(TestiStampa::ConSegno(-3), QStringLiteral("-3"));
    }

    void piede()
    {
        AziendaStampa a;
        a.cPiede1 = QStringLiteral("P1");
        a.cPiede3 = QString(QLatin1String(""));
        a.cPiede4 = QStringLiteral("P4");
        // A single empty line separates P1 and P4, not one for each number between them. The
        // separator is CR LF, and none follows the last line.
        QCOMPARE(TestiFattura::PiedeAzienda(a), QStringLiteral("P1\r\n\r\nP4"));
        QCOMPARE(TestiFattura::PiedeAzienda(AziendaStampa{}), QString());
    }

    void numero_data()
    {
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("escludi");
        QTest::addColumn<QString>("atteso");
        // The series picks the suffix: 0 takes cCoda and 1 takes cCoda2, each after a blank. A
        // tipo of -1 takes cCoda3 instead, and series 7 joins cCoda without a blank and adds
        // "/TD17".
        QTest::newRow("first series") << 0 << 1 << false << QStringLiteral("12 A");
        QTest::newRow("second series") << 1 << 1 << false << QStringLiteral("12 B");
        QTest::newRow("credit note") << 0 << -1 << false << QStringLiteral("12 NC");
        QTest::newRow("TD17") << 7 << 1 << false << QStringLiteral("12A/TD17");
        // Excluding the number gives four blanks rather than an empty text, although the document
        // still carries number 12.
        QTest::newRow("no numbers") << 0 << 1 << true << QStringLiteral("    ");
    }
    void numero()
    {
        QFETCH(int, sezionale);
        QFETCH(int, tipo);
        QFETCH(bool, escludi);
        QFETCH(QString, atteso);
        AziendaStampa a;
        a.cCoda = QStringLiteral("A");
        a.cCoda2 = QStringLiteral("B");
        a.cCoda3 = QStringLiteral("NC");
        a.lEscludiStampaNumeroFattura = escludi;
        DocumentoStampa d;
        d.nNumeroDocumento = 12;
        d.nSezionale = sezionale;
        QCOMPARE(TestiFattura::TestoNumero(d, a, qint16(tipo)), atteso);
    }

    // A company without suffixes prints the bare number, no blank after it.
    void numeroSenzaCoda_data()
    {
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("first series") << 0 << 1 << QStringLiteral("12");
        QTest::newRow("second series") << 1 << 1 << QStringLiteral("12");
        QTest::newRow("credit note") << 0 << -1 << QStringLiteral("12");
        // The "/TD17" part does not depend on the suffix: it follows the bare number when the
        // company has none.
        QTest::newRow("TD17") << 7 << 1 << QStringLiteral("12/TD17");
    }
    void numeroSenzaCoda()
    {
        QFETCH(int, sezionale);
        QFETCH(int, tipo);
        QFETCH(QString, atteso);
        DocumentoStampa d;
        d.nNumeroDocumento = 12;
        d.nSezionale = sezionale;
        QCOMPARE(TestiFattura::TestoNumero(d, AziendaStampa{}, qint16(tipo)), atteso);
    }

    void codiciCliente()
    {
        // A missing VAT number keeps its label and leaves 21 blanks in its place. A number that is
        // present follows the label without padding.
        QCOMPARE(TestiFattura::TestoCodiceCliente(345, QString()),
                 QStringLiteral("Cod. cliente: 345 - P. Iva: ") + QString(21, QLatin1Char(' ')));
        QCOMPARE(TestiFattura::TestoCodiceCliente(345, QStringLiteral("01234567890")),
                 QStringLiteral("Cod. cliente: 345 - P. Iva: 01234567890"));
        QCOMPARE(TestiFattura::TestoCodiceFiscale(QString()), QStringLiteral("C.F.: ") + QString(26, QLatin1Char(' ')));
        SedeStampa s;
        s.cCap = QStringLiteral("00100");
        s.cComune = QStringLiteral("Roma");
        // Without the province the whole line is empty, even though postcode and town are set.
        // Adding "RM" brings all three out.
        QCOMPARE(TestiFattura::RigaComune(s), QString());
        s.cProvincia = QStringLiteral("RM");
        QCOMPARE(TestiFattura::RigaComune(s), QStringLiteral("00100 Roma RM"));
    }

    void righe()
    {
        // daGrezzo takes ten-thousandths, so 15000 is 1.5 and 12345678 is 1234.5678. The text
        // drops trailing zeros, uses a decimal comma and puts no separator between thousands.
        QCOMPARE(TestiFattura::TestoSemplice(Currency::daUnita(3)), QStringLiteral("3"));
        QCOMPARE(TestiFattura::TestoSemplice(Currency::daGrezzo(15000)), QStringLiteral("1,5"));
        QCOMPARE(TestiFattura::TestoSemplice(Currency::daGrezzo(12345678)), QStringLiteral("1234,5678"));
        QCOMPARE(TestiFattura::TestoSemplice(Currency::daGrezzo(-5000)), QStringLiteral("-0,5"));
        RigaStampa r;
        r.cRigaInFattura = QStringLiteral("Assistenza");
        r.lRichiestaQuantita = true;
        r.nQuantita = Currency::daUnita(3);
        // 125000 ten-thousandths are 12.5, printed as "12,50": the unit price shows at least two
        // decimals, unlike TestoSemplice. The 12345 below shows that further decimals are kept, as
        // "1,2345".
        r.nImportoUnitario = Currency::daGrezzo(125000);
        QCOMPARE(TestiFattura::TestoRiga(r), QStringLiteral("Assistenza\r\n(3 x Euro 12,50)"));
        r.nImportoUnitario = Currency::daGrezzo(12345);
        QCOMPARE(TestiFattura::TestoRiga(r), QStringLiteral("Assistenza\r\n(3 x Euro 1,2345)"));
        // Quantity and unit price stay set, so this shows that the flag alone removes the second
        // line.
        r.lRichiestaQuantita = false;
        QCOMPARE(TestiFattura::TestoRiga(r), QStringLiteral("Assistenza"));
    }

    void sceltaLayout()
    {
        DocumentoStampa d;
        QVERIFY(!TestiFattura::UsaLayoutRitenute(d));
        // The pointer to member sets one amount at a time on a fresh document, so each of the four
        // has to select the layout by itself. A shared document would let the first amount hide a
        // failure of the others.
        for (Currency DocumentoStampa::*campo :
             {&DocumentoStampa::nCassa1, &DocumentoStampa::nCassa2, &DocumentoStampa::nRitenutaAcconto,
              &DocumentoStampa::nAltraRitenuta}) {
            DocumentoStampa e;
            e.*campo = Currency::daUnita(1);
            QVERIFY(TestiFattura::UsaLayoutRitenute(e));
        }
        const Currency zero, uno = Currency::daUnita(4);
        // Four zero amounts with the flag off are the one negative case. After it the fourth
        // amount, the first amount and the flag are each tried alone.
        QVERIFY(!TestiFattura::LottoProfessionale(zero, zero, zero, zero, false));
        QVERIFY(TestiFattura::LottoProfessionale(zero, zero, zero, uno, false));
        QVERIFY(TestiFattura::LottoProfessionale(uno, zero, zero, zero, false));
        QVERIFY(TestiFattura::LottoProfessionale(zero, zero, zero, zero, true));
    }

    void titoli_data()
    {
        QTest::addColumn<bool>("emessa");
        QTest::addColumn<bool>("nc");
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("invoice") << true << false << 0 << QStringLiteral("Fattura");
        QTest::newRow("second series") << true << false << 1 << QStringLiteral("Fattura");
        // Series 6 has a title of its own, while series 1 shares the one of series 0. The last row
        // leaves emessa false, which gives the pro-forma title.
        QTest::newRow("integration") << true << false << 6 << QStringLiteral("Fattura di Integrazione");
        QTest::newRow("credit note") << true << true << 0 << QStringLiteral("Nota di credito");
        QTest::newRow("pro-forma") << false << false << 0 << QStringLiteral("Fattura pro-forma");
    }
    void titoli()
    {
        QFETCH(bool, emessa);
        QFETCH(bool, nc);
        QFETCH(int, sezionale);
        QFETCH(QString, titolo);
        const TestiFattura::TitoliAzienda t{QStringLiteral("Fattura"), QStringLiteral("Nota di credito"),
                                            QStringLiteral("Fattura pro-forma"),
                                            QStringLiteral("Fattura di Integrazione")};
        QCOMPARE(TestiFattura::TitoloDocumentoLotto(t, emessa, nc, sezionale), titolo);
        // TitoloLavoroLotto receives no series, so it can only be held against the rows of series
        // 0. The row of series 6 expects a title that it has no means to choose.
        if (sezionale == 0)
            QCOMPARE(TestiFattura::TitoloLavoroLotto(t, emessa, nc), titolo);
    }

    void logo()
    {
        QTemporaryDir azienda, programma;
        // Both folders are new and empty, so no logo is found and the path is empty.
        QCOMPARE(TestiFattura::FileLogo(azienda.path(), programma.path()), QString());
        // An empty file is enough for this test, which compares paths and not pictures.
        QFile f(programma.filePath(QStringLiteral("logo.img")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(TestiFattura::FileLogo(azienda.path(), programma.path()), f.fileName());
        QVERIFY(QFile::link(f.fileName(), azienda.filePath(QStringLiteral("Logo.Img"))));
        QCOMPARE(TestiFattura::FileLogo(azienda.path(), programma.path()), f.fileName()); // a link does not count
        // The real file wins over the one in the program folder, and its capitals show that the
        // name is matched without regard to case. The link Logo.Img is still there, so the test
        // needs a file system that tells the two spellings apart.
        QFile g(azienda.filePath(QStringLiteral("LOGO.IMG")));
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.close();
        QCOMPARE(TestiFattura::FileLogo(azienda.path(), programma.path()), g.fileName());
    }

    void proprietario_data()
    {
        QTest::addColumn<bool>("emessa");
        QTest::addColumn<bool>("dig");
        QTest::addColumn<bool>("email");
        QTest::addColumn<bool>("cartella");
        QTest::addColumn<QString>("nome");
        // The rows peel off one condition at a time: e-mail wins with all flags set, then the
        // archive wins over the folder, then the folder stands alone. With the three flags off,
        // emessa chooses between the two editors.
        QTest::newRow("e-mail first") << true << true << true << true << QStringLiteral("frmEmailInvioFatture");
        QTest::newRow("archive") << true << true << false << true << QStringLiteral("frmDigitalizzazioneFatture");
        QTest::newRow("folder") << true << false << false << true << QStringLiteral("frmCartellaConsultazione");
        QTest::newRow("invoice editor") << true << false << false << false << QStringLiteral("frmFatturaImmediata");
        QTest::newRow("pro-forma editor") << false << false << false << false << QStringLiteral("frmFatturaProForma");
    }
    void proprietario()
    {
        QFETCH(bool, emessa);
        QFETCH(bool, dig);
        QFETCH(bool, email);
        QFETCH(bool, cartella);
        QFETCH(QString, nome);
        QCOMPARE(TestiFattura::NomeFinestraProprietaria(emessa, dig, email, cartella), nome);
    }
};

PROVA_GUILESS_MAIN(TestTestiFattura)
} // namespace tst_testifattura

#include "tst_testifattura.moc"
