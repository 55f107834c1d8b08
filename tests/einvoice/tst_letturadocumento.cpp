// Document loading: plain and signed files, the cut and clean-up of invoices,
// the signature outcome, the service the company session calls.
#include "support/CertificatiDiProva.h"
#include "support/FattureDiProva.h"

#include "common/Impostazioni.h"
#include "common/tqVersioni.h"
#include "database/ServiziAzienda.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/RegistraFatturaElettronica.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_letturadocumento {

using LetturaDocumento::EsitoFirma;
using LetturaDocumento::LeggiDocumentoXml;

namespace {

// Writes documents to disk, reads them back through LeggiDocumentoXml and compares the text, the
// signature outcome and the files left behind. Signed files are made with certificates created for
// the run, and the damaged ones are altered or cut short after signing. UltimoEsitoFirma speaks of
// the latest reading, so it is asked right after the call it concerns. Settings, temporary folder,
// documents and certificates sit under one temporary root. The smaller cases call the helpers on
// paths, prefixes and signature removal directly, and the last one goes through the service
// registered for the company session.
QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when all the bytes were accepted. The truncation lets a case rewrite a file in place
// without keeping the tail of a longer one.
bool scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

// The files of the folder and its sub-folders whose names end in ".TMP".
QStringList fileTmp(const QString &cartella)
{
    QStringList trovati;
    // Hidden files are included, since a leftover with a leading dot would otherwise go unseen.
    // The order of the result is not fixed; the cases compare it only with an empty list.
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // Ignores case, so a ".tmp" counts as well.
        if (f.endsWith(QLatin1String(".TMP"), Qt::CaseInsensitive))
            trovati << f;
    }
    return trovati;
}

// A delivery receipt of SdI with its signature element (structure only).
const char *const ricevuta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<ns3:RicevutaConsegna xmlns:ns3=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\" versione=\"1.0\">\n"
    "<IdentificativoSdI>111</IdentificativoSdI>\n"
    "<NomeFile>IT01234567890_00001.xml</NomeFile>\n"
    "<DataOraRicezione>2026-01-15T10:00:00.000+01:00</DataOraRicezione>\n"
    "<DataOraConsegna>2026-01-15T10:05:00.000+01:00</DataOraConsegna>\n"
    "<Destinatario><Codice>0000000</Codice><Descrizione>Cliente</Descrizione></Destinatario>\n"
    "<MessageId>123</MessageId>\n"
    "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo><ds:CanonicalizationMethod "
    "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><ds:SignatureMethod "
    "Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/><ds:Reference URI=\"\"><ds:DigestMethod "
    "Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><ds:DigestValue>AAAA</ds:DigestValue></ds:Reference>"
    "</ds:SignedInfo><ds:SignatureValue>AAAA</ds:SignatureValue></ds:Signature>\n"
    "</ns3:RicevutaConsegna>\n";

} // namespace

// Each case that writes documents takes folders of its own from nuovaCartella, so the files of one
// row cannot be found by another. The temporary folder, by contrast, is shared by the whole run,
// and the cases that look into it ask for particular names or endings.
class TestLetturaDocumento : public QObject
{
    Q_OBJECT

private:
    // Removed with all it holds when the object is destroyed. It is declared before the
    // certificates, so it is destroyed after them.
    QTemporaryDir m_radice;
    std::unique_ptr<CertificatiDiProva> m_certificati;
    QString m_cartella; // the documents, ending in "/"
    // Increased before use, so the folders are "1/", "2/" and so on, and no number comes back
    // during a run.
    int m_contatore = 0;

    // A new folder for one case.
    QString nuovaCartella()
    {
        const QString c = m_cartella + QString::number(++m_contatore) + QLatin1Char('/');
        // mkpath also creates missing parents, which is why the documents folder itself is not
        // created anywhere else.
        return QDir().mkpath(c) ? c : QString();
    }

    // The invoice written to the file, after the schema check when it is meant valid.
    bool scriviFattura(const FattureDiProva::Fattura &f, const QString &percorso, bool valida = true)
    {
        if (!FattureDiProva::Scrivi(f, percorso))
            return false;
        QString errori;
        // The schema's complaints are printed before the false is returned, because the caller's
        // QVERIFY would only say that the invoice was not written.
        if (valida && !FattureDiProva::ValidaSchema(percorso, FattureDiProva::SchemaFattura(), &errori)) {
            qWarning().noquote() << errori;
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_radice.isValid());
        // Comes before any setting is touched, so the run neither reads nor changes those of the
        // user.
        Impostazioni::ReindirizzaInCartella(m_radice.filePath(QStringLiteral("impostazioni")));
        // On Unix Qt takes the temporary folder from this variable. It is set before the first
        // reading, so that what is extracted lands under the root and the searches for leftovers
        // see only this run.
        qputenv("TMPDIR", m_radice.filePath(QStringLiteral("tmp")).toLocal8Bit());
        QVERIFY(QDir().mkpath(m_radice.filePath(QStringLiteral("tmp"))));
        m_cartella = m_radice.filePath(QStringLiteral("documenti")) + QLatin1Char('/');
        m_certificati = std::make_unique<CertificatiDiProva>(m_radice.filePath(QStringLiteral("certificati")));
        QVERIFY2(m_certificati->Crea(), qPrintable(m_certificati->Errore()));
    }
    // QtTest calls this before each case and each data row, so a bundle written by one row of
    // esitoFirma does not reach the next. A case that writes no setting therefore runs without
    // authorities.
    void init() { Impostazioni::Elimina(Impostazioni::ChiaveProgramma, LetturaDocumento::ImpostazioneCertificatiCA); }
    // The folder the variable points to disappears with the root, so the variable must not outlive
    // the cases.
    void cleanupTestCase() { qunsetenv("TMPDIR"); }

    // A missing plain file, a missing signed file and an empty path all give an empty text.
    // QCOMPARE treats null and empty strings as equal, so the cases do not tell the two apart.
    void percorsoMancante()
    {
        QCOMPARE(LeggiDocumentoXml(m_cartella + QStringLiteral("nessuno.xml"), true), QString());
        QCOMPARE(LeggiDocumentoXml(m_cartella + QStringLiteral("nessuno.xml.p7m"), false), QString());
        QCOMPARE(LeggiDocumentoXml(QString()), QString());
    }

    // The .xml stored beside the .p7m is read, whatever the case of its name;
    // the .p7m (not even a signed file here) is left alone.
    void xmlAccantoAlP7m_data()
    {
        QTest::addColumn<QString>("nomeP7m");
        QTest::addColumn<QString>("nomeXml");
        QTest::newRow("stesso nome") << "fattura.xml.p7m"
                                     << "fattura.xml";
        QTest::newRow("maiuscole") << "fattura.xml.p7m"
                                   << "FATTURA.XML";
        QTest::newRow("P7M maiuscolo") << "IT01234567890_00001.XML.P7M"
                                       << "IT01234567890_00001.xml";
        // The folder bears the name of the file, so a search for the name in the whole path would
        // stop at the folder.
        QTest::newRow("cartella col nome del file") << "fattura.xml.p7m/fattura.xml.p7m"
                                                    << "fattura.xml.p7m/Fattura.xml";
    }
    void xmlAccantoAlP7m()
    {
        QFETCH(QString, nomeP7m);
        QFETCH(QString, nomeXml);
        const QString c = nuovaCartella();
        // Makes the folder of the signed file as well, which in the last row is one level below
        // the new one.
        QVERIFY(QDir().mkpath(QFileInfo(c + nomeP7m).absolutePath()));
        FattureDiProva::Fattura f;
        QVERIFY(scriviFattura(f, c + nomeXml));
        // The content is no signature and no invoice, so the expected text can only come from the
        // .xml beside it.
        QVERIFY(scrivi(c + nomeP7m, "non firmato"));
        const QString atteso = LeggiDocumentoXml(c + nomeXml);
        QVERIFY(atteso.startsWith(QLatin1String("<p:FatturaElettronica ")));
        QCOMPARE(LeggiDocumentoXml(c + nomeP7m), atteso);
        // No signature outcome is reported, because the signed file was not the one read.
        QCOMPARE(LetturaDocumento::UltimoEsitoFirma(), EsitoFirma::Nessuna);
    }

    // DER and Base64 give the text of the plain file; the XML lands in the
    // temporary folder under the name in capitals without ".P7M", and no ".TMP"
    // stays anywhere.
    void p7m_data()
    {
        QTest::addColumn<bool>("base64");
        QTest::addColumn<QString>("nome");
        QTest::newRow("DER") << false << "IT01234567890_00001.xml.p7m";
        QTest::newRow("Base64") << true << "IT01234567890_00002.xml.p7m";
        QTest::newRow("DER, nome minuscolo") << false << "it01234567890_abcde.xml.p7m";
        QTest::newRow("Base64, P7M maiuscolo") << true << "IT01234567890_00003.xml.P7M";
    }
    void p7m()
    {
        QFETCH(bool, base64);
        QFETCH(QString, nome);
        const QString c = nuovaCartella();
        // The original stays in a second folder. Beside the .p7m it could be read in its place, as
        // xmlAccantoAlP7m shows, and the extraction would go untested; the final listing also
        // expects the signed file alone.
        const QString lavoro = nuovaCartella();
        FattureDiProva::Fattura f;
        // The accented letter makes the comparison sensitive to the encoding, which plain ASCII
        // would not be.
        f.linee[0].descrizione = QStringLiteral("Quantità: 2");
        QVERIFY(scriviFattura(f, lavoro + QStringLiteral("originale.xml")));
        QVERIFY(m_certificati->FirmaP7m(lavoro + QStringLiteral("originale.xml"), c + nome, base64));
        const QString atteso = LeggiDocumentoXml(lavoro + QStringLiteral("originale.xml"));

        QCOMPARE(LeggiDocumentoXml(c + nome), atteso);
        // The signature holds, but init() has removed the authorities, so there is nothing to
        // verify the signer against.
        QCOMPARE(LetturaDocumento::UltimoEsitoFirma(), EsitoFirma::NonVerificata);
        // Dropping four characters takes off ".P7M": "it01234567890_abcde.xml.p7m" becomes
        // "IT01234567890_ABCDE.XML".
        const QString estratto = nome.toUpper().chopped(4);
        QCOMPARE(LetturaDocumento::EstraiP7m(c + nome), tqVersioni::CartellaTemp() + estratto);
        // Name filters ignore case by default, so the row's own spelling finds the name in
        // capitals and would also find a second copy in small letters. One entry is expected even
        // though the document was read first and then extracted again.
        QCOMPARE(QDir(tqVersioni::CartellaTemp()).entryList({nome.chopped(4)}, QDir::Files, QDir::Name),
                 QStringList{estratto});
        QCOMPARE(fileTmp(c) + fileTmp(tqVersioni::CartellaTemp()), QStringList());
        QCOMPARE(QDir(c).entryList(QDir::Files), QStringList{nome});
    }

    // The signer checked against the authorities of the setting.
    void esitoFirma_data()
    {
        QTest::addColumn<QString>("fileCA");
        QTest::addColumn<EsitoFirma>("esito");
        QTest::newRow("senza impostazione") << QString() << EsitoFirma::NonVerificata;
        QTest::newRow("CA del firmatario") << "CAEntrate.PEM" << EsitoFirma::Verificata;
        QTest::newRow("altra CA") << "altra/CAEntrate.PEM" << EsitoFirma::NonVerificata;
    }
    // The signed file is the same kind in each row; only the bundle changes. The document is
    // readable in all three, since an unconfirmed authority affects the outcome and not the text.
    void esitoFirma()
    {
        QFETCH(QString, fileCA);
        QFETCH(EsitoFirma, esito);
        // With an empty name nothing is written, and the setting stays absent as init() left it.
        if (!fileCA.isEmpty())
            Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, LetturaDocumento::ImpostazioneCertificatiCA,
                                      m_certificati->Cartella() + fileCA);
        const QString c = nuovaCartella();
        QVERIFY(scriviFattura(FattureDiProva::Fattura{}, c + QStringLiteral("f.xml")));
        // The signed file has another name than its source, so no "g.xml" lies beside it to be
        // read instead.
        QVERIFY(m_certificati->FirmaP7m(c + QStringLiteral("f.xml"), c + QStringLiteral("g.xml.p7m")));
        QVERIFY(LeggiDocumentoXml(c + QStringLiteral("g.xml.p7m")).startsWith(QLatin1String("<p:FatturaElettronica ")));
        QCOMPARE(LetturaDocumento::UltimoEsitoFirma(), esito);
    }

    // A .p7m whose content was changed after signing reads as nothing; before,
    // openssl's output (or the signed file read as text) gave the changed document.
    void p7mManomesso_data()
    {
        QTest::addColumn<bool>("base64");
        QTest::newRow("DER") << false;
        QTest::newRow("Base64") << true;
    }
    void p7mManomesso()
    {
        QFETCH(bool, base64);
        const QString c = nuovaCartella();
        FattureDiProva::Fattura f;
        f.linee[0].descrizione = QStringLiteral("Consulenza fiscale");
        QVERIFY(scriviFattura(f, c + QStringLiteral("f.xml")));
        // Signed without asking for Base64, because the text to alter must be found as it stands
        // in the bytes; the Base64 row is encoded after the change.
        QVERIFY(m_certificati->FirmaP7m(c + QStringLiteral("f.xml"), c + QStringLiteral("m.xml.p7m")));
        QByteArray der = leggi(c + QStringLiteral("m.xml.p7m"));
        // Without this check a replacement that found nothing would leave a good signature, and
        // the case would fail for the wrong reason.
        QVERIFY(der.contains("Consulenza fiscale"));
        // Both texts are 18 bytes long, so the lengths recorded in the DER structure stay right
        // and the file can still be parsed. Only the signed digest no longer matches.
        der.replace("Consulenza fiscale", "Consulenza fiscalf");
        if (base64)
            der = der.toBase64();
        QVERIFY(scrivi(c + QStringLiteral("m.xml.p7m"), der));

        QCOMPARE(LeggiDocumentoXml(c + QStringLiteral("m.xml.p7m")), QString());
        QCOMPARE(LetturaDocumento::UltimoEsitoFirma(), EsitoFirma::NonValida);
        // Getting back the path that was passed in is how EstraiP7m tells that nothing was
        // extracted.
        QCOMPARE(LetturaDocumento::EstraiP7m(c + QStringLiteral("m.xml.p7m")), c + QStringLiteral("m.xml.p7m"));
        // Both spellings are tried, as extraction uses capitals and the file system may
        // distinguish them.
        QVERIFY(!QFile::exists(tqVersioni::CartellaTemp() + QStringLiteral("M.XML")));
        QVERIFY(!QFile::exists(tqVersioni::CartellaTemp() + QStringLiteral("m.xml")));
        QCOMPARE(fileTmp(tqVersioni::CartellaTemp()), QStringList());
    }

    // A ".p7m" that holds no signature at all is read as it stands; its
    // outcome says that no signature vouches for what was read.
    void p7mNonFirmato()
    {
        const QString c = nuovaCartella();
        QVERIFY(scriviFattura(FattureDiProva::Fattura{}, c + QStringLiteral("n.p7m")));
        QVERIFY(LeggiDocumentoXml(c + QStringLiteral("n.p7m")).startsWith(QLatin1String("<p:FatturaElettronica ")));
        // NonVerificabile differs from Nessuna: the name promised a signature and none could be
        // checked, whereas a plain .xml promises nothing.
        QCOMPARE(LetturaDocumento::UltimoEsitoFirma(), EsitoFirma::NonVerificabile);
        // A plain file read next clears the outcome.
        QVERIFY(scriviFattura(FattureDiProva::Fattura{}, c + QStringLiteral("n.xml")));
        QVERIFY(!LeggiDocumentoXml(c + QStringLiteral("n.xml")).isEmpty());
        QCOMPARE(LetturaDocumento::UltimoEsitoFirma(), EsitoFirma::Nessuna);
    }

    // A signed file cut short inside its signature: openssl cannot take it
    // apart, the file is read as it stands (a DER file still shows the invoice
    // it holds, a Base64 one only its text), and the outcome tells it.
    void p7mTroncato_data()
    {
        QTest::addColumn<bool>("base64");
        QTest::addColumn<bool>("fattura");
        QTest::newRow("DER") << false << true;
        QTest::newRow("Base64") << true << false;
    }
    // Unlike an altered file, which reads as nothing, a truncated one still gives text, so the
    // outcome is what tells the caller not to rely on it.
    void p7mTroncato()
    {
        QFETCH(bool, base64);
        QFETCH(bool, fattura);
        const QString c = nuovaCartella();
        QVERIFY(scriviFattura(FattureDiProva::Fattura{}, c + QStringLiteral("f.xml")));
        QVERIFY2(m_certificati->P7mGuasto(c + QStringLiteral("f.xml"), c + QStringLiteral("t.xml.p7m"),
                                          CertificatiDiProva::Guasto::Troncato, base64),
                 qPrintable(m_certificati->Errore()));
        // Kept before the outcome is asked, since the outcome belongs to the latest reading.
        const QString letto = LeggiDocumentoXml(c + QStringLiteral("t.xml.p7m"));
        QCOMPARE(LetturaDocumento::UltimoEsitoFirma(), EsitoFirma::NonVerificabile);
        // DER carries the invoice as plain bytes, so its root element can be found even when the
        // signature after it is cut; in Base64 no tag is visible.
        QCOMPARE(letto.startsWith(QLatin1String("<p:FatturaElettronica ")), fattura);
        QVERIFY(!letto.isEmpty());
        QCOMPARE(fileTmp(tqVersioni::CartellaTemp()), QStringList());
    }

    // The cut and clean-up of an invoice, from files written by the test.
    void fattura_data()
    {
        // inizio is what the text must begin with, which shows where the cut fell; presenti and
        // assenti are fragments that must or must not occur anywhere in it.
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QStringList>("presenti");
        QTest::addColumn<QStringList>("assenti");

        FattureDiProva::Fattura f;
        f.foglioStile = QStringLiteral("fatturaordinaria_v1.2.2.xsl");
        QTest::newRow("dichiarazione e foglio di stile tagliati")
            << FattureDiProva::Byte(f) << "<p:FatturaElettronica xmlns:p=" << QStringList{"</p:FatturaElettronica>"}
            << QStringList{"<?xml"};

        FattureDiProva::Fattura w;
        w.codifica = FattureDiProva::Codifica::Windows1252;
        w.linee[0].descrizione = QStringLiteral("Quantità: 2");
        w.causali = {QStringLiteral("N° 5 del 2026")};
        // The accent must survive as a letter, not as "Quantita'", while the degree sign becomes a
        // caret: "N° 5" reads "N^ 5".
        QTest::newRow("Windows-1252") << FattureDiProva::Byte(w) << "<p:FatturaElettronica "
                                      << QStringList{"<Descrizione>Quantità: 2</Descrizione>", "N^ 5 del 2026"}
                                      << QStringList{"Quantita'"};
        // The same invoice with only the encoding changed must give the same text. The extra
        // absent fragments are the two usual failures: the letter lost, or its first byte 0xC3
        // read as "Ã".
        FattureDiProva::Fattura u = w;
        u.codifica = FattureDiProva::Codifica::Utf8;
        QTest::newRow("UTF-8") << FattureDiProva::Byte(u) << "<p:FatturaElettronica "
                               << QStringList{"<Descrizione>Quantità: 2</Descrizione>", "N^ 5 del 2026"}
                               << QStringList{"Quantita'", "Quantit: 2", "Ã"};

        // Written by hand: the builder escapes every "&", these pairs are the sender's own.
        const QByteArray sostituzioni =
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
            "<p:FatturaElettronica versione=\"FPR12\" xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/"
            "fatture/v1.2\">\n<FatturaElettronicaHeader/>\n<FatturaElettronicaBody><Descrizione>Citt\xe0 \xe8 l\xec, "
            "per\xf2 pi\xf9 5\xb0 5&deg; &lt;![CDATA[x]]]&gt; ]]&gt</Descrizione></FatturaElettronicaBody>\n"
            "</p:FatturaElettronica>\n";
        // The byte 0xB0 and the entity "&deg;" both become "^", and the escaped CDATA marks become
        // real ones. The last "]]&gt" has no semicolon, so it is not the closing mark and must
        // stay as it is.
        QTest::newRow("segni e CDATA in una passata")
            << sostituzioni << "<p:FatturaElettronica "
            << QStringList{"<Descrizione>Città è lì, però più 5^ 5^ <![CDATA[x]]]> ]]&gt</Descrizione>"}
            << QStringList{"&deg;", "&lt;"};

        FattureDiProva::Fattura s;
        s.firmaXml = true;
        // The signature lies inside the root element, so its removal must leave both closing tags
        // in place.
        QTest::newRow("firma XML tolta") << FattureDiProva::Byte(s) << "<p:FatturaElettronica "
                                         << QStringList{"</FatturaElettronicaBody>", "</p:FatturaElettronica>"}
                                         << QStringList{"Signature", "SignedInfo"};

        FattureDiProva::Fattura d;
        // Without a prefix the root sets a default namespace, and its children need xmlns="" to
        // step out of it. That attribute must come through the clean-up of the tags.
        d.prefisso.clear();
        QTest::newRow("senza prefisso") << FattureDiProva::Byte(d) << "<FatturaElettronica xmlns="
                                        << QStringList{"<FatturaElettronicaHeader xmlns=\"\">"} << QStringList{};

        // The root name begins with the ordinary invoice's name, so a cut that looked for the
        // shorter name alone would miss the closing tag.
        QByteArray semplificata =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<p:FatturaElettronicaSemplificata versione=\"FSM10\" "
            "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.0\">\n"
            "<FatturaElettronicaHeader><DatiTrasmissione><ProgressivoInvio>1</ProgressivoInvio></DatiTrasmissione>"
            "</FatturaElettronicaHeader>\n"
            "<FatturaElettronicaBody><DatiBeniServizi><Descrizione>Riparazione</Descrizione></DatiBeniServizi>"
            "</FatturaElettronicaBody>\n"
            "</p:FatturaElettronicaSemplificata>\n";
        QTest::newRow("semplificata") << semplificata << "<p:FatturaElettronicaSemplificata versione=\"FSM10\""
                                      << QStringList{"Riparazione</Descrizione>", "</p:FatturaElettronicaSemplificata>"}
                                      << QStringList{"<?xml"};
    }
    void fattura()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QString, inizio);
        QFETCH(QStringList, presenti);
        QFETCH(QStringList, assenti);
        const QString file = nuovaCartella() + QStringLiteral("IT01234567890_00001.xml");
        QVERIFY(scrivi(file, dati));
        const QString testo = LeggiDocumentoXml(file);
        // Only the first 120 characters are printed on failure, enough to see where the text
        // began.
        QVERIFY2(testo.startsWith(inizio), qPrintable(testo.left(120)));
        for (const QString &p : presenti)
            QVERIFY2(testo.contains(p), qPrintable(p));
        for (const QString &a : assenti)
            QVERIFY2(!testo.contains(a), qPrintable(a));
    }

    // Every letter of a party's name or a line survives the reading, whatever
    // the encoding the file gives; only what XML cannot hold goes.
    void lettere_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QStringList>("presenti");

        FattureDiProva::Fattura f;
        f.cedente = QStringLiteral("Società LIBERTÀ S.r.l.");
        f.cessionario = QStringLiteral("MªF. Services & C.");
        f.linee[0].descrizione = QStringLiteral("Perché è così: ÈÑçü ß");
        // The company name is given with a bare "&", and the expected text has "&amp;": the
        // builder escapes it, and the reading must not undo that. "Forlì" is not set here; it
        // comes from the builder's own values.
        const QStringList nomi{QStringLiteral("<Denominazione>Società LIBERTÀ S.r.l.</Denominazione>"),
                               QStringLiteral("<Denominazione>MªF. Services &amp; C.</Denominazione>"),
                               QStringLiteral("<Descrizione>Perché è così: ÈÑçü ß</Descrizione>"),
                               QStringLiteral("<Comune>Forlì</Comune>")};
        QTest::newRow("UTF-8") << FattureDiProva::Byte(f) << nomi;
        QTest::newRow("UTF-8 con BOM") << QByteArray("\xEF\xBB\xBF") + FattureDiProva::Byte(f) << nomi;
        FattureDiProva::Fattura w = f;
        w.codifica = FattureDiProva::Codifica::Windows1252;
        QTest::newRow("Windows-1252") << FattureDiProva::Byte(w) << nomi;
        FattureDiProva::Fattura i = w;
        // Only the declaration changes; the bytes are still those of Windows-1252. The two
        // encodings differ between 0x80 and 0x9F, and none of these letters falls there.
        i.dichiarazione = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
        QTest::newRow("ISO-8859-1") << FattureDiProva::Byte(i) << nomi;
        // A Windows program's bytes under a UTF-8 declaration: read as it wrote them.
        FattureDiProva::Fattura e = w;
        // In "Società LIBERTÀ" the "à" is the single byte 0xE0 followed by a blank, which is
        // malformed UTF-8, so a decoder that obeyed the declaration would lose the letter.
        e.dichiarazione = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        QTest::newRow("UTF-8 dichiarato, byte Windows-1252") << FattureDiProva::Byte(e) << nomi;
        FattureDiProva::Fattura s16 = f;
        s16.dichiarazione = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
        const QString testo = FattureDiProva::Testo(s16);
        // utf16() gives the units in the machine's own byte order, while the mark FF FE announces
        // little-endian, so the row relies on a little-endian machine. Each unit takes two bytes,
        // hence the doubled size.
        QTest::newRow("UTF-16 con BOM") << QByteArray("\xFF\xFE") +
                                               QByteArray(reinterpret_cast<const char *>(testo.utf16()),
                                                          testo.size() * 2)
                                        << nomi;
        FattureDiProva::Fattura o = f;
        // "Ł" and "ź" do not exist in Windows-1252, so a reading that passed through that code
        // page could not keep them.
        o.cedente = QStringLiteral("Łódź Sp. z o.o.");
        QTest::newRow("oltre la code page")
            << FattureDiProva::Byte(o) << QStringList{QStringLiteral("<Denominazione>Łódź Sp. z o.o.<")};
        // Control characters an XML document cannot hold go; the letters beside them stay.
        QByteArray controlli = FattureDiProva::Byte(f);
        // One control character goes before the "é" and one after it, placed around its two UTF-8
        // bytes and not between them, so the letter itself is intact and must remain.
        controlli.replace("Perch\xc3\xa9", "Perch\x01\xc3\xa9\x0b");
        QTest::newRow("controlli") << controlli << QStringList{QStringLiteral("<Descrizione>Perché è così")};
    }
    void lettere()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QStringList, presenti);
        const QString file = nuovaCartella() + QStringLiteral("IT01234567897_00001.xml");
        QVERIFY(scrivi(file, dati));
        const QString testo = LeggiDocumentoXml(file);
        QVERIFY2(testo.startsWith(QLatin1String("<p:FatturaElettronica ")), qPrintable(testo.left(120)));
        for (const QString &p : presenti)
            QVERIFY2(testo.contains(p), qPrintable(p + QStringLiteral(" in ") + testo));
        // U+FFFD is what a decoder puts where it could not read a byte, so its absence shows that
        // no letter was replaced, even outside the fragments compared above.
        QVERIFY(!testo.contains(QChar(1)) && !testo.contains(QChar(0x0b)) && !testo.contains(QChar(0xFFFD)));
    }

    // An invoice in a folder whose name carries a notification marker is an
    // invoice all the same: its signature goes, and the text is the one it has
    // in any other folder.
    void fatturaInCartellaDiNotifiche_data()
    {
        QTest::addColumn<QString>("cartella");
        // One row for each marker, in folders such as "ricevute_RC_2026", where the marker stands
        // between underscores as it does in the name of a notification.
        for (const char *sigla : {"RC", "NS", "MC", "NE", "MT", "EC", "SE", "DT", "AT"})
            QTest::newRow(sigla) << QStringLiteral("ricevute_%1_2026").arg(QLatin1String(sigla));
    }
    void fatturaInCartellaDiNotifiche()
    {
        QFETCH(QString, cartella);
        FattureDiProva::Fattura f;
        // The signature is what reveals a mistake: a document taken for a notification keeps it,
        // as notifiche() shows, while an invoice loses it.
        f.firmaXml = true;
        const QString altrove = nuovaCartella();
        QVERIFY(scriviFattura(f, altrove + QStringLiteral("IT01234567897_00001.xml")));
        const QString qui = nuovaCartella() + cartella + QLatin1Char('/');
        QVERIFY(QDir().mkpath(qui));
        QVERIFY(scriviFattura(f, qui + QStringLiteral("IT01234567897_00001.xml")));
        const QString testo = LeggiDocumentoXml(qui + QStringLiteral("IT01234567897_00001.xml"));
        QVERIFY2(!testo.contains(QLatin1String("Signature")), qPrintable(testo));
        // Same file name and same content, so the folder is the only thing that could make the two
        // texts differ.
        QCOMPARE(testo, LeggiDocumentoXml(altrove + QStringLiteral("IT01234567897_00001.xml")));
    }

    // The schema fixtures of the table are what the official schema accepts.
    void fatturaValida()
    {
        const QString c = nuovaCartella();
        FattureDiProva::Fattura w;
        w.codifica = FattureDiProva::Codifica::Windows1252;
        w.linee[0].descrizione = QStringLiteral("Quantità: 2");
        w.causali = {QStringLiteral("N° 5 del 2026")};
        w.foglioStile = QStringLiteral("fatturaordinaria_v1.2.2.xsl");
        w.firmaXml = true;
        QVERIFY(scriviFattura(w, c + QStringLiteral("w.xml")));
        // The second invoice keeps the lines, the stylesheet and the signature of the first and
        // changes only the encoding and the prefix, so the schema sees both forms of the root
        // element.
        w.codifica = FattureDiProva::Codifica::Utf8;
        w.prefisso.clear();
        QVERIFY(scriviFattura(w, c + QStringLiteral("u.xml")));
    }

    void troncata()
    {
        const QString file = nuovaCartella() + QStringLiteral("t.xml");
        const QByteArray intera = FattureDiProva::Byte(FattureDiProva::Fattura{});
        // The closing tag of the root is 23 characters long, so losing the last 12 bytes breaks
        // it. An invoice with no end must give no text, not the part that was read.
        QVERIFY(scrivi(file, intera.left(intera.size() - 12)));
        QCOMPARE(LeggiDocumentoXml(file), QString());
    }

    // A blank inside a start tag moves to the end of the text (the text keeps
    // its length); the blank before "xmlns" stays.
    void spaziNeiTag()
    {
        const QString c = nuovaCartella();
        FattureDiProva::Fattura f; // indented: line breaks, so characters outside the plain set
        QByteArray dati = FattureDiProva::Byte(f);
        // The untouched file is the reference: the expected text is derived from its reading, so
        // the case does not depend on the rest of the clean-up.
        QVERIFY(scrivi(c + QStringLiteral("a.xml"), dati));
        QVERIFY(dati.contains("<Numero>"));
        // "<Numero >" must read as "<Numero>", with the blank it loses added at the end. The
        // comparison expects one blank there, so the builder must write this tag once.
        dati.replace("<Numero>", "<Numero >");
        // The blank before an attribute separates it from the element's name; moving it would fuse
        // the two.
        dati.replace("<DatiTrasmissione>", "<DatiTrasmissione xmlns=\"\">");
        QVERIFY(scrivi(c + QStringLiteral("b.xml"), dati));
        QString atteso = LeggiDocumentoXml(c + QStringLiteral("a.xml"));
        atteso.replace(QStringLiteral("<DatiTrasmissione>"), QStringLiteral("<DatiTrasmissione xmlns=\"\">"));
        QCOMPARE(LeggiDocumentoXml(c + QStringLiteral("b.xml")), atteso + QLatin1Char(' '));
    }

    // A UTF-16 notification reads as its characters, its declaration naming
    // UTF-8; the signature of a notification (by its name) stays, that of any
    // other document goes.
    void notifiche_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("utf16");
        QTest::addColumn<bool>("conFirma");
        QTest::newRow("ricevuta") << "IT01234567890_abcde_RC_001.xml" << false << true;
        QTest::newRow("ricevuta UTF-16") << "IT01234567890_abcde_RC_001.xml" << true << true;
        // Same content as the first row under a name without a marker: only the name decides that
        // the signature goes.
        QTest::newRow("nome senza marcatore") << "ricevuta.xml" << false << false;
    }
    void notifiche()
    {
        QFETCH(QString, nome);
        QFETCH(bool, utf16);
        QFETCH(bool, conFirma);
        QString testo = QString::fromLatin1(ricevuta);
        QByteArray dati = testo.toLatin1();
        if (utf16) {
            // The declaration is changed along with the bytes, so the file is consistent; the
            // reading must turn it back to UTF-8, since the text returned is no longer UTF-16.
            testo.replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
            dati = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(testo.utf16()), testo.size() * 2);
        }
        const QString file = nuovaCartella() + nome;
        QVERIFY(scrivi(file, dati));
        const QString letto = LeggiDocumentoXml(file);
        QVERIFY(letto.contains(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
        QVERIFY(letto.contains(QLatin1String("<MessageId>123</MessageId>")));
        QCOMPARE(letto.contains(QLatin1String("<ds:Signature")), conFirma);
        // UTF-16 read one byte at a time would leave a null beside each plain letter.
        QVERIFY(!letto.contains(QChar(0)));
    }

    // The prefix includes its colon, so it can be joined directly to an element's name. It runs
    // from the "<" before the name or, where there is none, from the start of the text:
    // "ns2:Fattura" gives "ns2:".
    void prefissoElemento_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("prefisso");
        QTest::newRow("p:") << "<?xml?><p:FatturaElettronica>"
                            << "FatturaElettronica"
                            << "p:";
        QTest::newRow("ds:") << "<a><ds:Signature Id=\"1\">"
                             << "Signature"
                             << "ds:";
        QTest::newRow("nessun prefisso") << "<FatturaElettronica>"
                                         << "FatturaElettronica"
                                         << "";
        QTest::newRow("nessun <") << "ns2:Fattura"
                                  << "Fattura"
                                  << "ns2:";
    }
    void prefissoElemento()
    {
        QFETCH(QString, xml);
        QFETCH(QString, nome);
        QFETCH(QString, prefisso);
        QCOMPARE(LetturaDocumento::PrefissoElementoXml(xml, nome), prefisso);
    }

    // Only a complete signature after other content is removed. One that opens the text, or one
    // without its closing tag, leaves the text unchanged. The line break after a removed signature
    // stays.
    void togliFirma_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("risultato");
        QTest::newRow("con prefisso") << "<a><b/><ds:Signature x=\"1\"><ds:X/></ds:Signature></a>"
                                      << "<a><b/></a>";
        QTest::newRow("senza prefisso") << "<a><Signature><X/></Signature>\n</a>"
                                        << "<a>\n</a>";
        QTest::newRow("in testa") << "<Signature></Signature><a/>"
                                  << "<Signature></Signature><a/>";
        QTest::newRow("senza chiusura") << "<a><b>testo lungo</b><ds:Signature>"
                                        << "<a><b>testo lungo</b><ds:Signature>";
        QTest::newRow("nessuna") << "<a/>"
                                 << "<a/>";
    }
    void togliFirma()
    {
        QFETCH(QString, xml);
        QFETCH(QString, risultato);
        QCOMPARE(LetturaDocumento::TogliFirmaXml(xml), risultato);
    }

    void siglaNotifica_data()
    {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("sigla");
        QTest::newRow("RC") << "/in/IT01234567890_abcde_RC_001.xml"
                            << "RC";
        // The markers are tried in a fixed order, not by their place in the name: "_NS_" comes
        // first here, yet the answer is "RC".
        QTest::newRow("ordine dei marcatori") << "/in/X_NS_Y_RC_1.xml"
                                              << "RC";
        // The file's own name only: its folders do not count.
        QTest::newRow("nella cartella") << "/in/_AT_/fattura.xml"
                                        << "";
        QTest::newRow("cartella e nome") << "/in/ricevute_AT_/IT01234567890_abcde_NS_001.xml"
                                         << "NS";
        // The backslash counts as a separator too, whatever the platform, so "_RC_" is recognised
        // as part of a folder.
        QTest::newRow("cartella Windows") << "C:\\In\\_RC_\\IT01234567890_00001.xml"
                                          << "";
        // Markers count only in capitals; a name in small letters is no notification.
        QTest::newRow("minuscole") << "/in/it0123_abcde_rc_001.xml"
                                   << "";
        QTest::newRow("fattura") << "/in/IT01234567890_00001.xml"
                                 << "";
    }
    void siglaNotifica()
    {
        QFETCH(QString, percorso);
        QFETCH(QString, sigla);
        QCOMPARE(LetturaDocumento::SiglaNotificaFile(percorso), sigla);
    }

    // The folder is what precedes the last separator, even when the name
    // occurs in it (taking every occurrence of the name out gave a wrong folder).
    void percorsi_data()
    {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cartella");
        QTest::newRow("semplice") << "/in/fattura.xml.p7m"
                                  << "fattura.xml.p7m"
                                  << "/in/";
        QTest::newRow("nome nella cartella") << "/in/f.p7m/f.p7m"
                                             << "f.p7m"
                                             << "/in/f.p7m/";
        QTest::newRow("barra rovescia") << "C:\\In\\fattura.xml"
                                        << "fattura.xml"
                                        << "C:\\In\\";
        // With no separator the whole path is the name and the folder is empty, not ".".
        QTest::newRow("senza cartella") << "fattura.xml"
                                        << "fattura.xml"
                                        << "";
    }
    void percorsi()
    {
        QFETCH(QString, percorso);
        QFETCH(QString, nome);
        QFETCH(QString, cartella);
        // In each row the folder keeps its final separator, so folder and name joined give back
        // the path.
        QCOMPARE(LetturaDocumento::NomeFileDaPercorso(percorso), nome);
        QCOMPARE(LetturaDocumento::CartellaDaPercorso(percorso), cartella);
    }

    // The company session reads through this folder once it is registered.
    void servizioRegistrato()
    {
        const QString file = nuovaCartella() + QStringLiteral("elenco.xml");
        QVERIFY(scrivi(file, "<Deleghe><CF01234567890>S</CF01234567890></Deleghe>"));
        // Passing null removes the reader and returns the one in place, which is kept so that the
        // end of the case can register it again.
        ServiziAzienda::LetturaXml *prima = ServiziAzienda::RegistraLetturaXml(nullptr);
        // With no reader registered the service still answers, with an empty text, even though the
        // file exists. This is what makes the later answer proof of the registration.
        QCOMPARE(ServiziAzienda::Xml().LeggiDocumentoXml(file, true), QString());
        // The callback does nothing, since this case is concerned only with the reader that the
        // call registers.
        RegistraFatturaElettronica([](const QString &, std::function<QWidget *(QWidget *)>) {});
        const QString xml = ServiziAzienda::Xml().LeggiDocumentoXml(file, true);
        // A document that is not an invoice comes back whole, with no cut.
        QCOMPARE(xml, QStringLiteral("<Deleghe><CF01234567890>S</CF01234567890></Deleghe>"));
        QCOMPARE(ServiziAzienda::Xml().LeggiElementoXml(xml, QStringLiteral("CF01234567890")), QStringLiteral("S"));
        ServiziAzienda::RegistraLetturaXml(prima);
    }
};

PROVA_GUILESS_MAIN(TestLetturaDocumento)
} // namespace tst_letturadocumento

#include "tst_letturadocumento.moc"
