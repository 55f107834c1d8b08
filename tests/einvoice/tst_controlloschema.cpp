// The safe parse and the schema check of outside e-invoice documents.
#include "support/SchemiDiProva.h"

#include "common/Codifiche.h"
#include "einvoice/ControlloSchema.h"
#include "einvoice/XmlSicuro.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <QXmlStreamReader>

#include <algorithm>

#include <libxml/parserInternals.h>
#include <libxml/xmlregexp.h>

namespace tst_controlloschema {

namespace {

// A small invoice valid against the official schema (checked with xmllint in
// initTestCase); the description and the element after Data vary by case.
QString fattura(const QString &descrizione, bool conNumero = true)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<p:FatturaElettronica versione=\"FPR12\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
               "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">\n"
               "<FatturaElettronicaHeader>\n"
               "<DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice>"
               "</IdTrasmittente><ProgressivoInvio>00001</ProgressivoInvio><FormatoTrasmissione>FPR12"
               "</FormatoTrasmissione><CodiceDestinatario>0000000</CodiceDestinatario></DatiTrasmissione>\n"
               "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01234567890"
               "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Studio Prova</Denominazione></Anagrafica>"
               "<RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici><Sede><Indirizzo>Via Roma 1</Indirizzo>"
               "<CAP>00100</CAP><Comune>Roma</Comune><Nazione>IT</Nazione></Sede></CedentePrestatore>\n"
               "<CessionarioCommittente><DatiAnagrafici><CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>"
               "<Anagrafica><Denominazione>Cliente</Denominazione></Anagrafica></DatiAnagrafici><Sede>"
               "<Indirizzo>Via Milano 2</Indirizzo><CAP>20100</CAP><Comune>Milano</Comune><Nazione>IT</Nazione>"
               "</Sede></CessionarioCommittente>\n"
               "</FatturaElettronicaHeader>\n"
               "<FatturaElettronicaBody>\n"
               "<DatiGenerali>\n"
               "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa>"
               "<Data>2026-01-15</Data>%2</DatiGeneraliDocumento>\n"
               "</DatiGenerali>\n"
               "<DatiBeniServizi>\n"
               "<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>%1</Descrizione>"
               "<PrezzoUnitario>100.00</PrezzoUnitario><PrezzoTotale>100.00</PrezzoTotale>"
               "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>\n"
               "<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>100.00</ImponibileImporto>"
               "<Imposta>22.00</Imposta></DatiRiepilogo>\n"
               "</DatiBeniServizi>\n"
               "</FatturaElettronicaBody>\n"
               "</p:FatturaElettronica>\n")
        .arg(descrizione, conNumero ? QStringLiteral("<Numero>5</Numero>") : QString());
}

// A delivery receipt of SdI with its (schema-valid, not real) signature element.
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

// Every pattern facet of a shipped schema, as written.
QStringList patternDelloSchema(const QString &nome)
{
    QFile f(SchemiDiProva::Schema(nome));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList pattern;
    QXmlStreamReader x(&f);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("pattern"))
            pattern << x.attributes().value(QStringLiteral("value")).toString();
    return pattern;
}

// What a pattern accepts of each text (1 or 0; -1 when it cannot be compiled).
QList<int> Accettati(const QString &pattern, const QStringList &testi)
{
    xmlRegexpPtr re = xmlRegexpCompile(BAD_CAST pattern.toUtf8().constData());
    QList<int> esiti;
    for (const QString &t : testi)
        esiti << (re ? xmlRegexpExec(re, BAD_CAST t.toUtf8().constData()) : -1);
    if (re)
        xmlRegFreeRegexp(re);
    return esiti;
}

} // namespace

class TestControlloSchema : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_cartella;

    QString scrivi(const QString &nome, const QByteArray &dati)
    {
        const QString percorso = m_cartella.filePath(nome);
        QFile f(percorso);
        if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size())
            return QString();
        return percorso;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_cartella.isValid());
        QVERIFY(SchemiDiProva::PreparaCartellaProgramma(m_cartella.path()));
        // The fixtures are what the official schemas accept.
        const QString f = scrivi(QStringLiteral("valida.xml"), fattura(QStringLiteral("Consulenza")).toUtf8());
        QCOMPARE(SchemiDiProva::VerificaConXmllint(
                     f, SchemiDiProva::Schema(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd"))),
                 QString());
        const QString r = scrivi(QStringLiteral("ricevuta.xml"), ricevuta);
        QCOMPARE(SchemiDiProva::VerificaConXmllint(r, SchemiDiProva::Schema(QStringLiteral("MessaggiTypes_v1.1.xsd"))),
                 QString());
    }

    void documentoValido_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<int>("tipo");
        QTest::newRow("fattura") << fattura(QStringLiteral("Consulenza")).toUtf8()
                                 << int(ControlloSchema::TipoDocumento::Fattura);
        QTest::newRow("fattura UTF-8 con accenti")
            << fattura(QStringLiteral("Quantità: 2")).toUtf8() << int(ControlloSchema::TipoDocumento::Fattura);
        QTest::newRow("notifica") << QByteArray(ricevuta) << int(ControlloSchema::TipoDocumento::Notifica);
    }
    void documentoValido()
    {
        QFETCH(QByteArray, dati);
        QFETCH(int, tipo);
        ControlloSchema::TipoDocumento trovato{};
        QCOMPARE(XmlSicuro::Testi(ControlloSchema::ControllaDati(dati, &trovato)), QStringList());
        QCOMPARE(int(trovato), tipo);
    }

    // Each fault comes back once, as an Italian sentence with its line.
    void difetti_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("testo");

        QTest::newRow("entità esterna (XXE)")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n"
                          "<r>&x;</r>\n")
            << 2 << QStringLiteral("DOCTYPE");
        QTest::newRow("billion laughs")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n"
                          "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                          "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
                          "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
                          "]>\n<lolz>&lol3;</lolz>\n")
            << 2 << QStringLiteral("DOCTYPE");
        QTest::newRow("DTD esterna")
            << QByteArray("<?xml version=\"1.0\"?>\n\n<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/r.dtd\">\n<r/>\n") << 3
            << QStringLiteral("DOCTYPE");
        QTest::newRow("entità non dichiarata")
            << QByteArray("<?xml version=\"1.0\"?>\n<r>\n&amp;&x;</r>\n") << 3 << QStringLiteral("«x»");
        // "Quantità" written by a Windows program under a UTF-8 declaration: line 13 holds the description.
        QTest::newRow("UTF-8 dichiarato, byte Windows-1252")
            << Codifiche::aWindows1252(fattura(QStringLiteral("Quantità: 2"))) << 13
            << QStringLiteral("codifica dichiarata (UTF-8)");
        QTest::newRow("Numero mancante") << fattura(QStringLiteral("Consulenza"), false).toUtf8() << 10
                                         << QStringLiteral("manca «Numero»");
        QTest::newRow("troncato") << fattura(QStringLiteral("Consulenza")).toUtf8().left(900) << 0
                                  << QStringLiteral("troncato");
        QTest::newRow("radice estranea") << QByteArray("<?xml version=\"1.0\"?>\n<Ordine><Numero>1</Numero></Ordine>")
                                         << 2 << QStringLiteral("elemento radice «Ordine»");
        QTest::newRow("vuoto") << QByteArray() << 0 << QStringLiteral("vuoto");
    }
    void difetti()
    {
        QFETCH(QByteArray, dati);
        QFETCH(int, riga);
        QFETCH(QString, testo);
        const QList<XmlSicuro::Difetto> trovati = ControlloSchema::ControllaDati(dati);
        QVERIFY(!trovati.isEmpty());
        const QString tutti = XmlSicuro::Testi(trovati).join(QLatin1Char('\n'));
        QVERIFY2(tutti.contains(testo), qPrintable(tutti));
        if (riga > 0)
            QVERIFY2(tutti.contains(QStringLiteral("Riga %1: ").arg(riga)), qPrintable(tutti));
        // Nothing of an outside file made its way in.
        QVERIFY(!tutti.contains(QLatin1String("root:")));
    }

    // Every fault a user meets is told in Italian from what libxml2 reports
    // (its code, line, column, node, names and values), never in libxml2's
    // English: a sound invoice or receipt made wrong in one place each. The
    // first fault is told whole; no line of any fault holds English words.
    // A fault that no sentence tells gives its number, the English going to
    // the log only.
    void testiItaliani_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("registro"); // a log line expected (pattern), "" none

        const QString valida = fattura(QStringLiteral("Consulenza"));
        auto cambia = [&](const QString &prima, const QString &dopo) {
            QString d = valida;
            d.replace(prima, dopo);
            return d.toUtf8();
        };
        auto ricevutaCambiata = [](const char *prima, const char *dopo) {
            return QByteArray(ricevuta).replace(prima, dopo);
        };

        // Well-formedness.
        QTest::newRow("& non sostituito")
            << cambia(QStringLiteral("Consulenza"), QStringLiteral("Rossi & Bianchi"))
            << QStringLiteral(
                   "Riga 13: il documento non è XML ben formato (colonna 65: un «<» o un «&» non è seguito da "
                   "un nome valido (nel testo si scrivono «&lt;» e «&amp;»))")
            << QString();
        QTest::newRow("tag non chiuso")
            << cambia(QStringLiteral("Consulenza</Descrizione>"), QStringLiteral("Consulenza"))
            << QStringLiteral("Riga 13: il tag di chiusura non corrisponde all'elemento aperto («Descrizione», aperto "
                              "alla riga 13, è chiuso da «DettaglioLinee»)")
            << QString();
        QTest::newRow("tag di chiusura senza nome")
            << cambia(QStringLiteral("</Descrizione>"), QStringLiteral("</>"))
            << QStringLiteral("Riga 13: il tag di chiusura non corrisponde all'elemento aperto («Descrizione», aperto "
                              "alla riga 13, è chiuso da un tag senza nome)")
            << QString();
        QTest::newRow("troncato") << valida.toUtf8().left(valida.indexOf(QStringLiteral("<DatiRiepilogo>")))
                                  << QStringLiteral("Riga 14: un elemento non è chiuso: il documento è troncato o "
                                                    "danneggiato («DatiBeniServizi», aperto alla riga 12)")
                                  << QString();
        QTest::newRow("carattere di controllo")
            << cambia(QStringLiteral("Consulenza"), QStringLiteral("Consu\x01lenza"))
            << QStringLiteral("Riga 13: il documento contiene un carattere non ammesso in XML (U+0001)") << QString();
        QTest::newRow("Windows-1252 dichiarato, byte non definito")
            << cambia(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"windows-1252\""))
                   .replace("Consulenza", "Consulenza \x81")
            << QStringLiteral("Riga 13: il testo non è scritto nella codifica dichiarata (windows-1252): il file è "
                              "stato salvato con una codifica diversa")
            << QString();
        QTest::newRow("UTF-16 dichiarato, byte UTF-8")
            << cambia(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""))
            << QStringLiteral("Riga 1: il testo non è scritto nella codifica dichiarata (UTF-16): il file è stato "
                              "salvato con una codifica diversa")
            << QString();
        QTest::newRow("codifica sconosciuta")
            << cambia(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"X-Klingon\""))
            << QStringLiteral("Riga 1: la codifica «X-Klingon» dichiarata dal documento non è riconosciuta")
            << QString();
        QTest::newRow("entità HTML") << cambia(QStringLiteral("Consulenza"), QStringLiteral("Consulenza&nbsp;2026"))
                                     << QStringLiteral(
                                            "Riga 13: il documento usa l'entità «nbsp», che non viene espansa")
                                     << QString();
        QTest::newRow("attributo senza virgolette")
            << cambia(QStringLiteral("versione=\"FPR12\""), QStringLiteral("versione=FPR12"))
            << QStringLiteral("Riga 2: il documento non è XML ben formato (colonna 32: il valore di un attributo non è "
                              "racchiuso tra virgolette)")
            << QString();
        QTest::newRow("prefisso non dichiarato")
            << cambia(QStringLiteral("<Divisa>EUR</Divisa>"), QStringLiteral("<q:Divisa>EUR</q:Divisa>"))
            << QStringLiteral("Riga 10: il documento non è XML ben formato (colonna 68: il prefisso «q» di «q:Divisa» "
                              "non è dichiarato)")
            << QString();
        QTest::newRow("testo di un altro programma")
            << QByteArray("Fattura n. 5 del 15/01/2026") << QStringLiteral("Riga 1: il file non è un documento XML")
            << QString();
        QTest::newRow("solo spazi") << QByteArray("\xEF\xBB\xBF  \r\n") << QStringLiteral("il documento è vuoto")
                                    << QString();
        QTest::newRow("errore senza frase: il suo numero")
            << cambia(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                      QStringLiteral("<?xml version=\"1.0\" standalone=\"forse\"?>"))
            << QStringLiteral("Riga 1: il documento non è XML ben formato (colonna 33: errore XML n. 78)")
            << QStringLiteral("^libxml2, errore 78 \\(dominio 1\\) alla riga 1: standalone accepts only");

        // Schema.
        QTest::newRow("elemento non previsto")
            << cambia(QStringLiteral("<Divisa>EUR</Divisa>"),
                      QStringLiteral("<Divisa>EUR</Divisa><Valuta>EUR</Valuta>"))
            << QStringLiteral("Riga 10: l'elemento «Valuta» non è previsto in questa posizione (atteso: «Data»)")
            << QString();
        QTest::newRow("elemento mancante")
            << fattura(QStringLiteral("Consulenza"), false).toUtf8()
            << QStringLiteral("Riga 10: nell'elemento «DatiGeneraliDocumento» manca «Numero»") << QString();
        QTest::newRow("data impossibile")
            << cambia(QStringLiteral("<Data>2026-01-15</Data>"), QStringLiteral("<Data>2026-13-01</Data>"))
            << QStringLiteral("Riga 10: il valore «2026-13-01» dell'elemento «Data» non è ammesso (data AAAA-MM-GG)")
            << QString();
        QTest::newRow("data prima del 1970")
            << cambia(QStringLiteral("<Data>2026-01-15</Data>"), QStringLiteral("<Data>1969-12-31</Data>"))
            << QStringLiteral("Riga 10: il valore «1969-12-31» dell'elemento «Data» non è ammesso (valore minimo "
                              "1970-01-01)")
            << QString();
        QTest::newRow("importo senza decimali")
            << cambia(QStringLiteral("<PrezzoUnitario>100.00"), QStringLiteral("<PrezzoUnitario>100"))
            << QStringLiteral("Riga 13: il valore «100» dell'elemento «PrezzoUnitario» non è ammesso (numero con il "
                              "punto e da 2 a 8 decimali)")
            << QString();
        QTest::newRow("importo con la virgola")
            << cambia(QStringLiteral("<ImponibileImporto>100.00"), QStringLiteral("<ImponibileImporto>100,00"))
            << QStringLiteral("Riga 14: il valore «100,00» dell'elemento «ImponibileImporto» non è ammesso (numero "
                              "con il punto come separatore dei decimali)")
            << QString();
        QTest::newRow("simbolo dell'euro")
            << cambia(QStringLiteral("Consulenza"), QStringLiteral("Consulenza € 100"))
            << QStringLiteral("Riga 13: il valore «Consulenza € 100» dell'elemento «Descrizione» non è ammesso (il "
                              "carattere «€» non è ammesso)")
            << QString();
        QTest::newRow("paese di tre lettere")
            << cambia(QStringLiteral("<Nazione>IT</Nazione></Sede></CessionarioCommittente>"),
                      QStringLiteral("<Nazione>ITA</Nazione></Sede></CessionarioCommittente>"))
            << QStringLiteral("Riga 6: il valore «ITA» dell'elemento «Nazione» non è ammesso (lunghezza ammessa: 2 "
                              "caratteri)")
            << QString();
        QTest::newRow("tipo di documento sconosciuto")
            << cambia(QStringLiteral("TD01"), QStringLiteral("TD99"))
            << QStringLiteral("Riga 10: il valore «TD99» dell'elemento «TipoDocumento» non è ammesso (valori "
                              "ammessi: TD01, TD02, TD03, TD04, TD05, TD06, TD16, TD17, TD18, TD19, TD20, TD21, "
                              "TD22, TD23, TD24, TD25, TD26, TD27, TD28)")
            << QString();
        QTest::newRow("aliquota oltre 100")
            << cambia(QStringLiteral("<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>"),
                      QStringLiteral("<AliquotaIVA>122.00</AliquotaIVA></DettaglioLinee>"))
            << QStringLiteral("Riga 13: il valore «122.00» dell'elemento «AliquotaIVA» non è ammesso (valore massimo "
                              "100.00)")
            << QString();
        QTest::newRow("linea zero") << cambia(QStringLiteral("<NumeroLinea>1<"), QStringLiteral("<NumeroLinea>0<"))
                                    << QStringLiteral("Riga 13: il valore «0» dell'elemento «NumeroLinea» non è "
                                                      "ammesso (valore minimo 1)")
                                    << QString();
        QTest::newRow("versione sconosciuta")
            << cambia(QStringLiteral("versione=\"FPR12\""), QStringLiteral("versione=\"FPR13\""))
            << QStringLiteral("Riga 2: il valore «FPR13» dell'attributo «versione» dell'elemento «FatturaElettronica» "
                              "non è ammesso (valori ammessi: FPA12, FPR12)")
            << QString();
        QTest::newRow("versione mancante")
            << cambia(QStringLiteral(" versione=\"FPR12\""), QString())
            << QStringLiteral("Riga 2: attributo non conforme allo schema nell'elemento «FatturaElettronica» (manca "
                              "l'attributo obbligatorio «versione»)")
            << QString();
        QTest::newRow("attributo estraneo")
            << cambia(QStringLiteral("<Numero>"), QStringLiteral("<Numero tipo=\"A\">"))
            << QStringLiteral("Riga 10: attributo non conforme allo schema nell'elemento «Numero» (l'attributo «tipo» "
                              "non è previsto)")
            << QString();
        QTest::newRow("testo tra gli elementi")
            << cambia(QStringLiteral("<DatiRiepilogo>"), QStringLiteral("<DatiRiepilogo>22%"))
            << QStringLiteral("Riga 14: l'elemento «DatiRiepilogo» non può contenere testo, solo altri elementi")
            << QString();
        QTest::newRow("ricevuta: codice troppo lungo")
            << ricevutaCambiata("<Codice>0000000</Codice>", "<Codice>00000000</Codice>")
            << QStringLiteral("Riga 7: il valore «00000000» dell'elemento «Codice» non è ammesso (lunghezza ammessa: "
                              "da 6 a 7 caratteri)")
            << QString();
        QTest::newRow("ricevuta: identificativo non numerico")
            << ricevutaCambiata("<IdentificativoSdI>111<", "<IdentificativoSdI>A11<")
            << QStringLiteral("Riga 3: il valore «A11» dell'elemento «IdentificativoSdI» non è ammesso (numero intero)")
            << QString();
        QTest::newRow("ricevuta: MessageId troppo lungo")
            << ricevutaCambiata("<MessageId>123<", "<MessageId>123456789012345<")
            << QStringLiteral("Riga 8: il valore «123456789012345» dell'elemento «MessageId» non è ammesso (lunghezza "
                              "massima 14 caratteri)")
            << QString();
        QTest::newRow("ricevuta: versione lunga")
            << ricevutaCambiata("versione=\"1.0\"", "versione=\"1.0.0.0\"")
            << QStringLiteral("Riga 2: il valore «1.0.0.0» dell'attributo «versione» dell'elemento «RicevutaConsegna» "
                              "non è ammesso (lunghezza massima 5 caratteri)")
            << QString();
        QTest::newRow("ricevuta: versione diversa")
            << ricevutaCambiata("versione=\"1.0\"", "versione=\"1.1\"")
            << QStringLiteral("Riga 2: il valore «1.1» dell'attributo «versione» dell'elemento «RicevutaConsegna» non "
                              "è ammesso (il solo valore ammesso è 1.0)")
            << QString();
    }
    void testiItaliani()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QString, testo);
        QFETCH(QString, registro);
        if (!registro.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(registro));
        const QStringList trovati = XmlSicuro::Testi(ControlloSchema::ControllaDati(dati));
        QVERIFY(!trovati.isEmpty());
        QCOMPARE(trovati.first(), testo);
        for (const QString &t : trovati)
            QVERIFY2(SchemiDiProva::ParolaInglese(t).isEmpty(), qPrintable(t));
    }

    // The parse alone gives no document when it finds a fault.
    void analisiRifiutaDoctype()
    {
        QList<XmlSicuro::Difetto> trovati;
        const QByteArray xxe("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><r>&x;</r>");
        QVERIFY(!XmlSicuro::Analizza(xxe, trovati));
        QCOMPARE(trovati.size(), 1);
        QList<XmlSicuro::Difetto> nessuno;
        QVERIFY(XmlSicuro::Analizza("<r a=\"1\">&amp;</r>", nessuno));
        QVERIFY(nessuno.isEmpty());
    }

    // Without the white space between elements the tree holds the elements
    // and every text of its own, blank or not, on the same lines.
    void analisiSenzaSpazi_data()
    {
        QTest::addColumn<int>("spazi");
        QTest::addColumn<QStringList>("figli");
        QTest::newRow("tenuti") << int(XmlSicuro::Spazi::Tenuti)
                                << QStringList{QStringLiteral("#\n"),   QStringLiteral("b: "), QStringLiteral("#\n  "),
                                               QStringLiteral("c:x y"), QStringLiteral("#\n"), QStringLiteral("d:"),
                                               QStringLiteral("#\n")};
        QTest::newRow("tolti") << int(XmlSicuro::Spazi::Tolti)
                               << QStringList{QStringLiteral("b: "), QStringLiteral("c:x y"), QStringLiteral("d:")};
    }
    void analisiSenzaSpazi()
    {
        QFETCH(int, spazi);
        QFETCH(QStringList, figli);
        QList<XmlSicuro::Difetto> trovati;
        const XmlSicuro::Documento doc =
            XmlSicuro::Analizza("<a>\n<b> </b>\r\n  <c>x y</c>\n<d/>\n</a>", trovati, XmlSicuro::Spazi(spazi));
        QVERIFY(doc);
        QVERIFY(trovati.isEmpty());
        QStringList letti;
        for (xmlNodePtr n = xmlDocGetRootElement(doc.get())->children; n; n = n->next) {
            xmlChar *t = xmlNodeGetContent(n);
            letti << (n->type == XML_ELEMENT_NODE
                          ? QString::fromUtf8(reinterpret_cast<const char *>(n->name)) + QLatin1Char(':')
                          : QStringLiteral("#")) +
                         QString::fromUtf8(reinterpret_cast<const char *>(t));
            xmlFree(t);
            if (n->type == XML_ELEMENT_NODE)
                QCOMPARE(xmlGetLineNo(n), n->name[0] == 'b' ? 2L : (n->name[0] == 'c' ? 3L : 4L));
        }
        QCOMPARE(letti, figli);
    }

    // The patterns are compiled in forms that accept exactly the same texts:
    // every pattern of the shipped schemas, at each length around their
    // bounds and with the characters at the edges of the Latin blocks.
    void patternEquivalenti_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("riscritto");
        for (const QString &nome :
             {QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd"), QStringLiteral("MessaggiTypes_v1.1.xsd")})
            for (const QString &p : patternDelloSchema(nome))
                QTest::newRow(qPrintable(nome.left(6) + QLatin1Char(' ') + p))
                    << p << p.contains(QLatin1String("IsBasicLatin"));
        QTest::newRow("blocco dentro una classe") << QStringLiteral("[a\\p{IsBasicLatin}]{1,3}") << false;
        QTest::newRow("blocco fuori e dentro una classe")
            << QStringLiteral("\\p{IsBasicLatin}{2}[\\p{IsBasicLatin}x]") << true;
    }
    void patternEquivalenti()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, riscritto);
        QStringList testi;
        for (int n : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,  12,  13,  14,  15,   16,
                      17, 20, 21, 30, 31, 35, 36, 60, 61, 80, 81, 100, 101, 200, 201, 1000, 1001})
            for (QChar c : {QLatin1Char('A'), QLatin1Char('7'), QLatin1Char('a')})
                testi << QString(n, c);
        for (char16_t c :
             {u'\u0001', u'\t', u'\n', u' ', u'~', u'\u007F', u'\u0080', u'\u00E0', u'\u00FF', u'\u0100', u'\u20AC'})
            testi << QString(QChar(c)) << QStringLiteral("AB") + QChar(c) + QStringLiteral("12")
                  << QString(12, QChar(c));
        testi << QStringLiteral("22.00") << QStringLiteral("-1234.50") << QStringLiteral("0.12345678")
              << QStringLiteral("IT60X0542811101000000123456") << QStringLiteral("info@studio.it")
              << QStringLiteral("RSSMRA80A01H501U") << QStringLiteral("ABCDEF2AXXX");
        const QString equivalente = ControlloSchema::PatternEquivalente(pattern);
        QCOMPARE(equivalente != pattern, riscritto);
        const QList<int> prima = Accettati(pattern, testi), dopo = Accettati(equivalente, testi);
        QVERIFY(!prima.contains(-1));
        for (qsizetype i = 0; i < testi.size(); ++i)
            QVERIFY2(prima[i] == dopo[i],
                     qPrintable(
                         QStringLiteral("«%1»: %2 prima, %3 dopo").arg(testi[i].left(40)).arg(prima[i]).arg(dopo[i])));
    }

    // A document is sound exactly when the official schema, as xmllint reads
    // it, finds it sound, whatever its text: within the Basic Latin block,
    // within Latin-1, beyond it, the lengths of the counted patterns at their
    // bounds (a description of 1 to 1000 characters, a number of 1 to 20
    // Basic Latin ones); a document that is not says where.
    void comeLoSchemaUfficiale_data()
    {
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("numero");
        const QString a = QStringLiteral("a");
        const QString accento = QStringLiteral("\u00E0");
        QTest::newRow("Basic Latin") << QStringLiteral("Consulenza") << QStringLiteral("5");
        QTest::newRow("descrizione di 1000") << QString(1000, QLatin1Char('A')) << QStringLiteral("5");
        QTest::newRow("descrizione di 1001") << QString(1001, QLatin1Char('A')) << QStringLiteral("5");
        QTest::newRow("descrizione vuota") << QString() << QStringLiteral("5");
        QTest::newRow("descrizione di spazi e tabulazioni") << QStringLiteral(" \t ") << QStringLiteral("5");
        QTest::newRow("Latin-1 di 1000") << accento.repeated(1000) << QStringLiteral("5");
        QTest::newRow("Latin-1 di 1001") << accento.repeated(1001) << QStringLiteral("5");
        QTest::newRow("Latin-1 nel numero") << accento << accento;
        QTest::newRow("numero di 20") << a << QString(20, QLatin1Char('7'));
        QTest::newRow("numero di 21") << a << QString(21, QLatin1Char('7'));
        QTest::newRow("euro") << QStringLiteral("Consulenza \u20AC") << QStringLiteral("5");
        QTest::newRow("U+0100 di 1000") << QString(1000, QChar(0x0100)) << QStringLiteral("5");
        QTest::newRow("U+00FF e U+0100 nel numero") << accento << QStringLiteral("\u00FF\u0100");
    }
    void comeLoSchemaUfficiale()
    {
        QFETCH(QString, descrizione);
        QFETCH(QString, numero);
        const QByteArray dati =
            fattura(descrizione)
                .replace(QStringLiteral("<Numero>5</Numero>"), QStringLiteral("<Numero>%1</Numero>").arg(numero))
                .toUtf8();
        const QString file = scrivi(QStringLiteral("margini.xml"), dati);
        const bool ufficiale =
            SchemiDiProva::VerificaConXmllint(
                file, SchemiDiProva::Schema(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd")))
                .isEmpty();
        // Twice: the schemas kept for the run answer as the first time.
        for (int volta = 0; volta < 2; ++volta) {
            const QList<XmlSicuro::Difetto> trovati = ControlloSchema::ControllaDati(dati);
            const QString tutti = XmlSicuro::Testi(trovati).join(QLatin1Char('\n'));
            QVERIFY2(trovati.isEmpty() == ufficiale, qPrintable(tutti));
            if (!ufficiale)
                QVERIFY2(std::all_of(trovati.cbegin(), trovati.cend(), [](const auto &d) { return d.riga > 0; }),
                         qPrintable(tutti));
        }
    }

    // libxml2's entity loader is the program's own again after a check (the
    // renderer loads its stylesheets through it).
    void caricatoreRipristinato()
    {
        const xmlExternalEntityLoader prima = xmlGetExternalEntityLoader();
        QVERIFY(ControlloSchema::ControllaDati(fattura(QStringLiteral("x")).toUtf8()).isEmpty());
        QVERIFY(!ControlloSchema::ControllaDati("<!DOCTYPE r><r/>").isEmpty());
        QVERIFY(xmlGetExternalEntityLoader() == prima);
    }

    void file()
    {
        const QString f = scrivi(QStringLiteral("fattura.xml"), fattura(QStringLiteral("Consulenza"), false).toUtf8());
        const QList<XmlSicuro::Difetto> trovati = ControlloSchema::ControllaFile(f);
        QCOMPARE(trovati.size(), 1);
        QCOMPARE(XmlSicuro::MessaggioDifetti(trovati, QStringLiteral("fattura.xml")),
                 QStringLiteral("Il documento fattura.xml non può essere letto:\n") + trovati.first().Testo());
        QCOMPARE(ControlloSchema::ControllaFile(m_cartella.filePath(QStringLiteral("manca.xml"))).size(), 1);
        QVERIFY(ControlloSchema::ControllaFile(scrivi(QStringLiteral("n.xml"), ricevuta)).isEmpty());
    }
};

PROVA_GUILESS_MAIN(TestControlloSchema)
} // namespace tst_controlloschema

#include "tst_controlloschema.moc"
