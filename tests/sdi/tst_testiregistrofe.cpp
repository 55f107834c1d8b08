/*
 * Checks the text functions of RegistroFE against exact expected strings: reading a tag from
 * invoice XML, choosing a document type, naming a client's attachment folder, wording the
 * warnings, comparing an invoice file with its register entry, and encoding the print copy. Nearly
 * all of it is pure input and output, so the tests share no fixture and can run in any order. The
 * last test is the exception: it redirects the process's TMPDIR for a while and has to restore it
 * before its assertions.
 */
#include "common/Errore.h"
#include "common/tqVersioni.h"
#include "sdi/TestiRegistroFE.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace tst_testiregistrofe {

using namespace RegistroFE;

// Qt Test pairs each slot with the slot of the same name ending in _data, when there is one: the
// _data slot fills a table once, then the test runs once per row and fetches its columns by name.
// A column name therefore has to match in addColumn and in QFETCH.
class TestTestiRegistroFE : public QObject
{
    Q_OBJECT

private slots:
    void valoreTag_data();
    void valoreTag();
    void anomalia();
    void tipiDocumento_data();
    void tipiDocumento();
    void cartellaAllegati();
    void avvisi();
    void confrontoFile_data();
    void confrontoFile();
    void copiaStampa_data();
    void copiaStampa();
    void copiaStampaNonScritta();
};

void TestTestiRegistroFE::valoreTag_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("padre");
    QTest::addColumn<QString>("blocco");
    QTest::addColumn<QString>("valore");

    // One sample serves the first five rows. It repeats names on purpose: IdPaese is "it" under
    // DatiTrasmissione but "IT" under the supplier, IdCodice has two different values and Numero
    // occurs twice. A lookup that picks the wrong occurrence therefore returns a visibly different
    // value. The progressive ends in the letter O, not in a zero.
    const QString fattura = QStringLiteral(
        "<p:FatturaElettronica><FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>it</IdPaese>"
        "<IdCodice>01234567890</IdCodice></IdTrasmittente><ProgressivoInvio>0001O</ProgressivoInvio>"
        "</DatiTrasmissione><CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese>"
        "<IdCodice>99999999999</IdCodice></IdFiscaleIVA></DatiAnagrafici></CedentePrestatore>"
        "</FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento>"
        "<Numero>12/A</Numero></DatiGeneraliDocumento><DatiOrdineAcquisto><Numero>x</Numero></DatiOrdineAcquisto>"
        "</DatiGenerali></FatturaElettronicaBody></p:FatturaElettronica>");
    // The parent given here is not the direct one: IdCodice sits inside IdTrasmittente, inside
    // DatiTrasmissione. The lookup has to search the whole content of the parent.
    QTest::newRow("nel blocco") << fattura << "IdCodice"
                                << "DatiTrasmissione"
                                << ""
                                << "01234567890";
    // Values come back with their case unchanged. The comparison of files further down depends on
    // this to tell "it" from "IT".
    QTest::newRow("caso del valore tenuto") << fattura << "IdPaese"
                                            << "DatiTrasmissione"
                                            << ""
                                            << "it";
    // Tag names match whatever their case, and an empty parent and block mean that the whole
    // document is searched.
    QTest::newRow("nomi in ogni caso") << fattura << "PROGRESSIVOINVIO"
                                       << ""
                                       << ""
                                       << "0001O";
    // Both Numero elements lie inside DatiGenerali; the first one in document order, 12/A, wins
    // over the x of the purchase order.
    QTest::newRow("primo nel blocco") << fattura << "Numero"
                                      << "DatiGenerali"
                                      << ""
                                      << "12/A";
    // With both limits given, the block narrows the search to CedentePrestatore before the parent
    // is looked for, so the supplier's code is returned and not the sender's 01234567890.
    QTest::newRow("padre nel blocco") << fattura << "IdCodice"
                                      << "IdFiscaleIVA"
                                      << "CedentePrestatore"
                                      << "99999999999";
    QTest::newRow("attributi dell'elemento") << "<a><b x=\"1\">v</b></a>"
                                             << "b"
                                             << "a"
                                             << ""
                                             << "v";
    // Attributes are accepted on the wanted element, as in the row above, but not on the parent.
    // Here the parent with y="2" is not recognised, the search falls back to the whole text and
    // the first c gives 1 instead of 2.
    QTest::newRow("padre con attributi non restringe") << "<c>1</c><a y=\"2\"><c>2</c></a>"
                                                       << "c"
                                                       << "a"
                                                       << ""
                                                       << "1";
    // A self-closed element gives an empty string, the same result as the next row, where the
    // closing tag is absent. A caller can't tell the two apart from the value.
    QTest::newRow("elemento vuoto") << "<a><b/></a>"
                                    << "b"
                                    << "a"
                                    << ""
                                    << "";
    QTest::newRow("senza chiusura") << "<a><b>v</a>"
                                    << "b"
                                    << ""
                                    << ""
                                    << "";
    // The raw text between the tags is returned, so &amp; stays as written and decoding is left to
    // the caller.
    QTest::newRow("entità non decodificate") << "<a>x &amp; y</a>"
                                             << "a"
                                             << ""
                                             << ""
                                             << "x &amp; y";
}

void TestTestiRegistroFE::valoreTag()
{
    QFETCH(QString, xml);
    QFETCH(QString, tag);
    QFETCH(QString, padre);
    QFETCH(QString, blocco);
    QFETCH(QString, valore);
    QCOMPARE(ValoreTagXml(xml, tag, padre, blocco), valore);
}

void TestTestiRegistroFE::anomalia()
{
    // An empty result means no anomaly, which lets callers join the results of several fields
    // without testing each one.
    QCOMPARE(TestoAnomalia(QStringLiteral("ID Paese"), QStringLiteral("IT"), QStringLiteral("IT")), QString());
    // The comparison is case sensitive. The line carries its own "- " prefix and CRLF, so that
    // lines can be put one after another in a message.
    QCOMPARE(TestoAnomalia(QStringLiteral("ID Paese"), QStringLiteral("IT"), QStringLiteral("it")),
             QStringLiteral("- ID Paese: it ( valore atteso: IT ); \r\n"));
}

void TestTestiRegistroFE::tipiDocumento_data()
{
    QTest::addColumn<int>("ritenuta");
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<int>("indice");
    // Without a series above 5, the type depends on the withholding and the sign alone: 0 and +1
    // give index 0, 200 and +1 give 5.
    QTest::newRow("fattura") << 0 << 1 << 0 << 0;
    QTest::newRow("parcella") << 200 << 1 << 0 << 5;
    // The negative sign outranks the withholding: 200 with -1 gives 3, the same as the note
    // without withholding, and not 5.
    QTest::newRow("nota con ritenuta") << 200 << -1 << 0 << 3;
    QTest::newRow("nota") << 0 << -1 << 0 << 3;
    QTest::newRow("serie 6") << 0 << 1 << 6 << 8;
    QTest::newRow("serie 7") << 0 << 1 << 7 << 9;
    QTest::newRow("serie 14") << 0 << 1 << 14 << 11;
    QTest::newRow("serie 15") << 0 << 1 << 15 << 6;
    QTest::newRow("serie 17") << 0 << 1 << 17 << 19;
    // Series 18 has no type of its own, so the starting type passed in comes back: 0 for a
    // positive amount without withholding.
    QTest::newRow("serie 18") << 0 << 1 << 18 << 0;
}

void TestTestiRegistroFE::tipiDocumento()
{
    QFETCH(int, ritenuta);
    QFETCH(int, segno);
    QFETCH(int, sezionale);
    QFETCH(int, indice);
    int tipo = TipoDocumentoIniziale(Currency::daUnita(ritenuta), segno);
    // The series refines the type already found, so it is applied second and receives that type as
    // its fallback.
    if (sezionale > 5)
        tipo = TipoDocumentoDaSezionale(sezionale, tipo);
    QCOMPARE(tipo, indice);
    const QStringList voci = VociTipoDocumento();
    // The indices used in this test are positions in this list, so adding or moving an entry
    // shifts them. Entry 9 must hold the typographic apostrophe U+2019, not the plain one.
    QCOMPARE(voci.size(), 20);
    QVERIFY(voci.at(9).contains(QChar(0x2019)));
    // The integration types are exactly 6, 8, 9, 11 and 19 among the indices tried. The rows
    // giving 0, 3 and 5 check the negative side.
    QCOMPARE(TipoIntegrazione(indice), indice == 6 || indice == 8 || indice == 9 || indice == 11 || indice == 19);
}

void TestTestiRegistroFE::cartellaAllegati()
{
    // Codes are padded with zeros to five characters; a longer one, like the seven digits below,
    // is kept whole and not cut.
    QCOMPARE(CartellaAllegatiCliente(QStringLiteral("12")), QStringLiteral("00012"));
    QCOMPARE(CartellaAllegatiCliente(QStringLiteral("42")), QStringLiteral("00042"));
    QCOMPARE(CartellaAllegatiCliente(QStringLiteral("1234567")), QStringLiteral("1234567"));
}

void TestTestiRegistroFE::avvisi()
{
    // The date appears with a two-digit year, 05/03/24, unlike the anomaly text for a missing
    // original invoice, which shows 15/03/2024 as given.
    QCOMPARE(TestoGiaGenerata(QDate(2024, 3, 5), QStringLiteral("0001O")),
             QStringLiteral(" Avvertenza!\r\nLa Fattura è già stata generata in data 05/03/24 con il Progressivo "
                            "Invio 0001O.\r\nSe si conferma, verrà rigenerato un altro file XML con un nuovo "
                            "Progressivo Invio."));
    QCOMPARE(TestoInvioScartato(), QStringLiteral("Attenzione!\r\nL'invio precedente è stato scartato.\r\nCONTINUARE "
                                                  "SOLO SE sono stati eliminati gli errori che hanno determinato lo "
                                                  "scarto!"));
}

void TestTestiRegistroFE::confrontoFile_data()
{
    // The number selects the change that confrontoFile() makes to an otherwise matching
    // comparison, so each row here goes with the switch case of the same number. Case 0 has no
    // branch and stays a full match.
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("pacchetto");

    const QString cartella = QStringLiteral("/dati/DIT/AZI/FatturePA/");
    const QString manca = QStringLiteral("Attenzione! \r\nIl file 'IT01234567897_0001O.xml' non esiste nella cartella "
                                         "\r\n") +
                          cartella;
    QTest::newRow("tutto combacia") << 0 << QString() << false;
    QTest::newRow("progressivo diverso")
        << 1
        << QStringLiteral("Attenzione! Il file XML NON risulta essere il file generato con questo invio!\r\n"
                          "- Progressivo Invio: 0001P ( valore atteso: 0001O ); \r\n")
        << false;
    QTest::newRow("paese in minuscolo")
        << 2
        << QStringLiteral("Attenzione! Il file XML NON risulta essere il file generato con questo invio!\r\n"
                          "- ID Paese: it ( valore atteso: IT ); \r\n")
        << false;
    QTest::newRow("file mancante") << 3 << manca << false;
    // An empty file name counts as a missing file even though lFileEsiste stays true in this case,
    // and the message shows the empty quotes.
    QTest::newRow("nome vuoto") << 4
                                << QStringLiteral("Attenzione! \r\nIl file '' non esiste nella cartella \r\n") +
                                       cartella
                                << false;
    QTest::newRow("fattura originaria mancante")
        << 5
        << QStringLiteral("Attenzione! \r\nE' stata riscontrata la seguente anomalia:\r\nLa fattura originaria nr. "
                          "12/A del 15/03/2024 non esiste!\r\nL'anomalia, comunque, non comporta perdita di dati "
                          "sulla Fattura Elettronica.\r\n")
        << false;
    QTest::newRow("PA da firmare") << 6
                                   << QStringLiteral("Attenzione! \r\nIl file 'IT01234567897_0001O.xml' deve essere "
                                                     "firmato e inserito nella cartella \r\n") +
                                          cartella
                                   << false;
    // A signed file that is not yet zipped is the one row where a message goes with a ready
    // package. Once it is zipped too, in the next row, both the message and the flag are gone.
    QTest::newRow("PA firmata") << 7 << QStringLiteral("File firmato pronto per essere inviato!") << true;
    QTest::newRow("PA firmata e in pacchetto") << 8 << QString() << false;
}

void TestTestiRegistroFE::confrontoFile()
{
    QFETCH(int, caso);
    QFETCH(QString, testo);
    QFETCH(bool, pacchetto);

    // The baseline describes a register entry whose fields agree with the XML built below, so a
    // row's result comes from its single change alone.
    ConfrontoFile c;
    c.cNumero = QStringLiteral("12/A");
    c.cDataFattura = QStringLiteral("15/03/2024");
    c.cNomeFile = QStringLiteral("IT01234567897_0001O.xml");
    c.cCartella = QStringLiteral("/dati/DIT/AZI/FatturePA/");
    c.cTxIdPaese = QStringLiteral("IT");
    c.cTxCodice = QStringLiteral("01234567897");
    c.cCodiceDestinatario = QStringLiteral("ABC1234");
    c.cProgressivoInvio = QStringLiteral("0001O");
    c.lFileEsiste = true;
    QString paese = QStringLiteral("IT");
    QString progressivo = c.cProgressivoInvio;
    switch (caso) {
    case 1:
        progressivo = QStringLiteral("0001P");
        break;
    case 2:
        paese = QStringLiteral("it");
        break;
    case 3:
        c.lFileEsiste = false;
        break;
    case 4:
        c.cNomeFile.clear();
        break;
    case 5:
        c.lFatturaOriginaria = false;
        break;
    case 6:
        c.lNuovaPA = true;
        break;
    case 7:
        c.lNuovaPA = c.lFirmatoEsiste = true;
        break;
    case 8:
        c.lNuovaPA = c.lFirmatoEsiste = c.lZippato = true;
        break;
    default:
        break;
    }
    // The XML is built after the switch because cases 1 and 2 alter the values put into it, not
    // the expected ones in c. The two-argument arg() fills %1 and %2 in one pass.
    c.cTestoXml = QStringLiteral("<p:FatturaElettronica><FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente>"
                                 "<IdPaese>%1</IdPaese><IdCodice>01234567897</IdCodice></IdTrasmittente>"
                                 "<ProgressivoInvio>%2</ProgressivoInvio><CodiceDestinatario>ABC1234"
                                 "</CodiceDestinatario></DatiTrasmissione></FatturaElettronicaHeader>"
                                 "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><Numero>12/A</Numero>"
                                 "</DatiGeneraliDocumento></DatiGenerali></FatturaElettronicaBody>"
                                 "</p:FatturaElettronica>")
                      .arg(paese, progressivo);
    const EsitoConfronto e = ConfrontaFile(c);
    QCOMPARE(e.cTesto, testo);
    QCOMPARE(e.lPacchettoPronto, pacchetto);
}

void TestTestiRegistroFE::copiaStampa_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QByteArray>("byte");
    QTest::newRow("utf-8") << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>è €</a>")
                           << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xc3\xa8 \xe2\x82\xac</a>");
    QTest::newRow("senza dichiarazione") << QStringLiteral("<a>è</a>") << QByteArray("<a>\xc3\xa8</a>");
    // The bytes follow the declared encoding, in single quotes as well. Windows-1252 has the euro
    // at 0x80 but no ł, which becomes its decimal reference: U+0142 is 322.
    QTest::newRow("windows-1252") << QStringLiteral("<?xml version='1.0' encoding='windows-1252'?><a>è € ł</a>")
                                  << QByteArray("<?xml version='1.0' encoding='windows-1252'?><a>\xe8 \x80 &#322;</a>");
    // ISO-8859-1 has no euro sign, so U+20AC is written as &#8364; while è still fits in one byte,
    // 0xE8.
    QTest::newRow("iso-8859-1") << QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>è €</a>")
                                << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe8 &#8364;</a>");
}

void TestTestiRegistroFE::copiaStampa()
{
    QFETCH(QString, xml);
    QFETCH(QByteArray, byte);
    QCOMPARE(CopiaStampa(xml), byte);
}

void TestTestiRegistroFE::copiaStampaNonScritta()
{
    // A folder bears the copy's name in a temporary folder of this test's own.
    QTemporaryDir temp;
    // Kept so that the variable can be put back: it belongs to the whole process, and later tests
    // would otherwise point at a folder that is deleted when temp goes out of scope.
    const QByteArray prima = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // Read after TMPDIR is changed, so that the path is the one ScriviCopiaStampa() will try to
    // write.
    const QString copia = tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml");
    // Creating a folder inside it makes the blocking folder non-empty, so a simple removal can't
    // clear the way for the file.
    QVERIFY(QDir().mkpath(copia + QStringLiteral("/dentro")));
    QString causa;
    try {
        (void)ScriviCopiaStampa(QStringLiteral("<a/>"));
    } catch (const Errore &e) {
        // Should nothing be thrown, causa stays empty and the comparison below fails, so no
        // separate check for the exception is needed.
        causa = e.Descrizione();
    }
    // Restored ahead of the comparisons because a failing QCOMPARE returns from the function at
    // once. A null value stands for a variable that was not set, which has to be removed rather
    // than set to empty.
    if (prima.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", prima);
    // The cause in Italian, never Qt's English.
    QCOMPARE(causa, QStringLiteral("il percorso indica una cartella, non un file"));
    // The failed write must also leave the folder in its place.
    QVERIFY(QFileInfo(copia).isDir());
}

PROVA_GUILESS_MAIN(TestTestiRegistroFE)
} // namespace tst_testiregistrofe

#include "tst_testiregistrofe.moc"
