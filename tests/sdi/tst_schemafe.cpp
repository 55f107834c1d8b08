// The schema gate of the generated e-invoices: what libxml2 and the official
// FatturaPA schema say of a document's bytes, each fault with its line.
#include "einvoice/XmlSicuro.h"
#include "einvoice/support/SchemiDiProva.h"
#include "sdi/SchemaFE.h"
#include "support/RaccoltaProve.h"

#include <QFile>
#include <QtTest>

namespace tst_schemafe {

using namespace mFatturaElettronica;

namespace {

// A document as the writer lays it out (one element per line, CR LF, the root
// start tag of the prolog), valid against the official schema: checked with
// xmllint in initTestCase. Each case below changes one thing in it.
QString documento()
{
    const QStringList righe = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<p:FatturaElettronica xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                       "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" versione=\"FPR12\" "
                       "xsi:schemaLocation=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2 "
                       "fatturaordinaria_v1.2.xsd \">"),
        QStringLiteral("<FatturaElettronicaHeader>"),
        QStringLiteral("<DatiTrasmissione>"),
        QStringLiteral("<IdTrasmittente>"),
        QStringLiteral("<IdPaese>IT</IdPaese>"),
        QStringLiteral("<IdCodice>01234567890</IdCodice>"),
        QStringLiteral("</IdTrasmittente>"),
        QStringLiteral("<ProgressivoInvio>0000A</ProgressivoInvio>"),
        QStringLiteral("<FormatoTrasmissione>FPR12</FormatoTrasmissione>"),
        QStringLiteral("<CodiceDestinatario>ABC1234</CodiceDestinatario>"),
        QStringLiteral("</DatiTrasmissione>"),
        QStringLiteral("<CedentePrestatore>"),
        QStringLiteral("<DatiAnagrafici>"),
        QStringLiteral("<IdFiscaleIVA>"),
        QStringLiteral("<IdPaese>IT</IdPaese>"),
        QStringLiteral("<IdCodice>01234567890</IdCodice>"),
        QStringLiteral("</IdFiscaleIVA>"),
        QStringLiteral("<Anagrafica>"),
        QStringLiteral("<Denominazione>Studio Dolvenstra &amp; Soci</Denominazione>"),
        QStringLiteral("</Anagrafica>"),
        QStringLiteral("<RegimeFiscale>RF01</RegimeFiscale>"),
        QStringLiteral("</DatiAnagrafici>"),
        QStringLiteral("<Sede>"),
        QStringLiteral("<Indirizzo>Via Roma 1</Indirizzo>"),
        QStringLiteral("<CAP>00100</CAP>"),
        QStringLiteral("<Comune>Roma</Comune>"),
        QStringLiteral("<Provincia>RM</Provincia>"),
        QStringLiteral("<Nazione>IT</Nazione>"),
        QStringLiteral("</Sede>"),
        QStringLiteral("</CedentePrestatore>"),
        QStringLiteral("<CessionarioCommittente>"),
        QStringLiteral("<DatiAnagrafici>"),
        QStringLiteral("<CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>"),
        QStringLiteral("<Anagrafica>"),
        QStringLiteral("<Denominazione>Cliente Prova</Denominazione>"),
        QStringLiteral("</Anagrafica>"),
        QStringLiteral("</DatiAnagrafici>"),
        QStringLiteral("<Sede>"),
        QStringLiteral("<Indirizzo>Via Milano 2</Indirizzo>"),
        QStringLiteral("<CAP>20100</CAP>"),
        QStringLiteral("<Comune>Milano</Comune>"),
        QStringLiteral("<Provincia>MI</Provincia>"),
        QStringLiteral("<Nazione>IT</Nazione>"),
        QStringLiteral("</Sede>"),
        QStringLiteral("</CessionarioCommittente>"),
        QStringLiteral("</FatturaElettronicaHeader>"),
        QStringLiteral("<FatturaElettronicaBody>"),
        QStringLiteral("<DatiGenerali>"),
        QStringLiteral("<DatiGeneraliDocumento>"),
        QStringLiteral("<TipoDocumento>TD01</TipoDocumento>"),
        QStringLiteral("<Divisa>EUR</Divisa>"),
        QStringLiteral("<Data>2026-03-15</Data>"),
        QStringLiteral("<Numero>12</Numero>"),
        QStringLiteral("<DatiBollo>"),
        QStringLiteral("<BolloVirtuale>SI</BolloVirtuale>"),
        QStringLiteral("<ImportoBollo>2.00</ImportoBollo>"),
        QStringLiteral("</DatiBollo>"),
        QStringLiteral("<ImportoTotaleDocumento>122.00</ImportoTotaleDocumento>"),
        QStringLiteral("</DatiGeneraliDocumento>"),
        QStringLiteral("</DatiGenerali>"),
        QStringLiteral("<DatiBeniServizi>"),
        QStringLiteral("<DettaglioLinee>"),
        QStringLiteral("<NumeroLinea>1</NumeroLinea>"),
        QStringLiteral("<Descrizione>Consulenza</Descrizione>"),
        QStringLiteral("<Quantita>1.00</Quantita>"),
        QStringLiteral("<PrezzoUnitario>100.00</PrezzoUnitario>"),
        QStringLiteral("<PrezzoTotale>100.00</PrezzoTotale>"),
        QStringLiteral("<AliquotaIVA>22.00</AliquotaIVA>"),
        QStringLiteral("</DettaglioLinee>"),
        QStringLiteral("<DatiRiepilogo>"),
        QStringLiteral("<AliquotaIVA>22.00</AliquotaIVA>"),
        QStringLiteral("<ImponibileImporto>100.00</ImponibileImporto>"),
        QStringLiteral("<Imposta>22.00</Imposta>"),
        QStringLiteral("<EsigibilitaIVA>I</EsigibilitaIVA>"),
        QStringLiteral("</DatiRiepilogo>"),
        QStringLiteral("</DatiBeniServizi>"),
        QStringLiteral("<Allegati>"),
        QStringLiteral("<NomeAttachment>contratto.pdf</NomeAttachment>"),
        QStringLiteral("<Attachment>JVBERi0xLjQK</Attachment>"),
        QStringLiteral("</Allegati>"),
        QStringLiteral("</FatturaElettronicaBody>"),
        QStringLiteral("</p:FatturaElettronica>"),
    };
    // The CR LF between the lines is part of what the cases search for: cambia is given texts that
    // end in or contain \r\n, and rigaDi splits on the same pair. With another line end those
    // texts would no longer match.
    return righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n");
}

// The line (counted from 1) of the first line of the document that holds riga.
int rigaDi(const QString &riga)
{
    // Searches the unchanged document, not the changed one. The numbers still hold for the cases
    // below because each change leaves the lines before the expected fault as they were.
    const QStringList righe = documento().split(QStringLiteral("\r\n"));
    for (int i = 0; i < righe.size(); ++i)
        if (righe.at(i).contains(riga))
            return i + 1;
    // In difetti a 0 means that no line is checked, so riga has to be a text that does occur in
    // the document.
    return 0;
}

// Replaces every occurrence of prima, not just the first. FPR12 stands in both the versione
// attribute and <FormatoTrasmissione>, and both change together. Where only one of several equal
// elements is meant, prima must take in a neighbouring line to be unique. A text that is not found
// leaves the document valid, which difetti then reports as a failure because it expects at least
// one fault.
QByteArray cambia(const QString &prima, const QString &dopo)
{
    QString d = documento();
    d.replace(prima, dopo);
    return d.toUtf8();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase, and calls
// difetti once for each row of difetti_data. If initTestCase fails, none of the others run.
class TestSchemaFE : public QObject
{
    Q_OBJECT

private:
    // A member, so that the folder with the schemas lasts as long as the test object;
    // QTemporaryDir deletes it when destroyed.
    QTemporaryDir m_programma;

private slots:
    void initTestCase()
    {
        QVERIFY(m_programma.isValid());
        // Has to come before the first call of DifettiSchema, since the schema is read from this
        // folder at the first check and then kept.
        QVERIFY(SchemiDiProva::PreparaCartellaProgramma(m_programma.path()));
        const QString f = m_programma.filePath(QStringLiteral("valida.xml"));
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(documento().toUtf8()) > 0);
        // Closing writes out what QFile still buffers, so that xmllint reads the whole document.
        file.close();
        // An empty text means that xmllint found nothing to object to. This confirms the base
        // document by a separate program, so a fault in the cases below can only come from the
        // change made there.
        QCOMPARE(SchemiDiProva::VerificaConXmllint(
                     f, SchemiDiProva::Schema(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd"))),
                 QString());
    }

    void valido()
    {
        QCOMPARE(DifettiSchema(documento().toUtf8()), QStringList());
        // The same document as FPA12.
        QCOMPARE(DifettiSchema(cambia(QStringLiteral("FPR12"), QStringLiteral("FPA12"))), QStringList());
    }

    // One fault changed into the sound document: the text names the line
    // where libxml2 found it, and what is wrong.
    void difetti_data()
    {
        QTest::addColumn<QByteArray>("dati");
        // The line expected for the first fault, counted in the changed document; 0 leaves the
        // line unchecked.
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("testo");

        QTest::newRow("elemento obbligatorio mancante")
            << cambia(QStringLiteral("<Numero>12</Numero>\r\n"), QString()) << rigaDi(QStringLiteral("<Numero>"))
            << QStringLiteral("(atteso: «Numero»)");
        QTest::newRow("aliquota senza decimali")
            << cambia(QStringLiteral("<AliquotaIVA>22.00</AliquotaIVA>\r\n</DettaglioLinee>"),
                      QStringLiteral("<AliquotaIVA>22</AliquotaIVA>\r\n</DettaglioLinee>"))
            << rigaDi(QStringLiteral("<AliquotaIVA>22.00"))
            << QStringLiteral("il valore «22» dell'elemento «AliquotaIVA»");
        QTest::newRow("bollo senza BolloVirtuale")
            << cambia(QStringLiteral("<BolloVirtuale>SI</BolloVirtuale>\r\n"), QString())
            << rigaDi(QStringLiteral("<BolloVirtuale>")) << QStringLiteral("«ImportoBollo»");
        QTest::newRow("allegato senza Attachment")
            << cambia(QStringLiteral("<Attachment>JVBERi0xLjQK</Attachment>\r\n"), QString())
            << rigaDi(QStringLiteral("<Allegati>")) << QStringLiteral("Attachment»");
        QTest::newRow("natura sconosciuta")
            << cambia(QStringLiteral("<AliquotaIVA>22.00</AliquotaIVA>\r\n<ImponibileImporto>"),
                      QStringLiteral("<AliquotaIVA>0.00</AliquotaIVA>\r\n<Natura>N9</Natura>\r\n<ImponibileImporto>"))
            << rigaDi(QStringLiteral("<ImponibileImporto>")) << QStringLiteral("il valore «N9» dell'elemento «Natura»");
        // One character over the limit of 1000, to test the bound itself.
        QTest::newRow("testo oltre 1000 caratteri")
            << cambia(QStringLiteral("<Descrizione>Consulenza</Descrizione>"),
                      QStringLiteral("<Descrizione>%1</Descrizione>").arg(QString(1001, QLatin1Char('x'))))
            << rigaDi(QStringLiteral("<Descrizione>")) << QStringLiteral("dell'elemento «Descrizione»");
        QTest::newRow("& non sostituito")
            << cambia(QStringLiteral("Dolvenstra &amp; Soci"), QStringLiteral("Dolvenstra & Soci"))
            << rigaDi(QStringLiteral("Dolvenstra")) << QStringLiteral("XML ben formato");
        // Cuts just before the first </Sede>, leaving elements open. The position is counted in
        // QString characters but used on bytes; the two agree only while the document up to there
        // is plain ASCII.
        QTest::newRow("troncato") << documento().toUtf8().left(documento().indexOf(QStringLiteral("</Sede>"))) << 0
                                  << QStringLiteral("troncato");
        // The closing quote in the search text limits the change to the xmlns:p declaration; in
        // xsi:schemaLocation the same address is followed by a space and stays as it is.
        QTest::newRow("spazio dei nomi 1.1")
            << cambia(QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" "),
                      QStringLiteral("http://www.fatturapa.gov.it/sdi/fatturapa/v1.1\" "))
            << 2 << QStringLiteral("elemento radice «FatturaElettronica»");
        QTest::newRow("vuoto") << QByteArray() << 0 << QStringLiteral("vuoto");
    }
    void difetti()
    {
        QFETCH(QByteArray, dati);
        QFETCH(int, riga);
        QFETCH(QString, testo);
        const QStringList trovati = DifettiSchema(dati);
        QVERIFY(!trovati.isEmpty());
        // The same faults from the tree the generation parses once for
        // every check; the next document starts clean.
        QList<XmlSicuro::Difetto> lettura;
        // Has to run before the next check, which takes both the tree and the faults of reading
        // gathered in lettura. Rows that are not well formed pass here too, so both forms of
        // DifettiSchema must agree on them as well.
        const XmlSicuro::Documento doc = XmlSicuro::Analizza(dati, lettura);
        QCOMPARE(DifettiSchema(doc.get(), lettura), trovati);
        QCOMPARE(DifettiSchema(documento().toUtf8()), QStringList());
        const QString tutti = trovati.join(QLatin1Char('\n'));
        QVERIFY2(tutti.contains(testo), qPrintable(tutti));
        // Looks through the text of all the faults, so an English word in a second or later one
        // fails the row too.
        QVERIFY2(SchemiDiProva::ParolaInglese(tutti).isEmpty(), qPrintable(tutti));
        // Only the first fault has to carry the line: for the missing <Numero> the text must begin
        // with "Riga 54: ".
        if (riga > 0)
            QVERIFY2(trovati.first().startsWith(QStringLiteral("Riga %1: ").arg(riga)), qPrintable(tutti));
    }

    // A sound document of another kind (an SdI receipt, valid against its
    // own schema) is no invoice.
    void notificaRifiutata()
    {
        const QByteArray ricevuta(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<ns3:RicevutaConsegna xmlns:ns3=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\" versione=\"1.0\">\r\n"
            "<IdentificativoSdI>111</IdentificativoSdI>\r\n"
            "<NomeFile>IT01234567890_0000A.xml</NomeFile>\r\n"
            "<DataOraRicezione>2026-01-15T10:00:00.000+01:00</DataOraRicezione>\r\n"
            "<DataOraConsegna>2026-01-15T10:05:00.000+01:00</DataOraConsegna>\r\n"
            "<Destinatario><Codice>0000000</Codice><Descrizione>Cliente</Descrizione></Destinatario>\r\n"
            "<MessageId>123</MessageId>\r\n"
            "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo><ds:CanonicalizationMethod "
            "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><ds:SignatureMethod "
            "Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/><ds:Reference URI=\"\"><ds:DigestMethod "
            "Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><ds:DigestValue>AAAA</ds:DigestValue>"
            "</ds:Reference></ds:SignedInfo><ds:SignatureValue>AAAA</ds:SignatureValue></ds:Signature>\r\n"
            "</ns3:RicevutaConsegna>\r\n");
        const QStringList trovati = DifettiSchema(ricevuta);
        QVERIFY(!trovati.isEmpty());
        // The text must speak of the electronic invoice, so that the receipt is seen to be refused
        // for its kind and not just for some fault or other.
        QVERIFY2(trovati.join(QLatin1Char('\n')).contains(QStringLiteral("fattura elettronica")),
                 qPrintable(trovati.join(QLatin1Char('\n'))));
    }

    // The schema is compiled at the first check and kept: once compiled,
    // the files of the program folder are not read again in the run.
    void schemaCompilatoUnaVolta()
    {
        // Makes sure the schema is compiled before its file is moved, even when this test is run
        // alone.
        QVERIFY(DifettiSchema(documento().toUtf8()).isEmpty());
        const QString schema = m_programma.filePath(QStringLiteral("Schemi/Schema_del_file_xml_FatturaPA_v1.2.2.xsd"));
        const QString altrove = m_programma.filePath(QStringLiteral("schema.spostato"));
        QVERIFY(QFile::rename(schema, altrove));
        // Both results are only collected while the file is away. QVERIFY and QCOMPARE leave the
        // function on failure, so comparing here could leave the schema out of its folder.
        const QStringList senzaFile = DifettiSchema(documento().toUtf8());
        const QStringList conDifetto = DifettiSchema(cambia(QStringLiteral("<Numero>12</Numero>\r\n"), QString()));
        QVERIFY(QFile::rename(altrove, schema));
        QCOMPARE(senzaFile, QStringList());
        // Exactly one fault, the missing <Numero>, shows that the kept schema still checks the
        // document, which the empty result before it could not show alone.
        QCOMPARE(conDifetto.size(), 1);
    }
};

PROVA_GUILESS_MAIN(TestSchemaFE)
} // namespace tst_schemafe

#include "tst_schemafe.moc"
