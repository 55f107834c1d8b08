// The element readers, on the corners their callers count on (prefix and
// end-tag matches, the date cut, partial entity decoding, CDATA, xmlns=""),
// and on real invoices written by the test builder.
#include "einvoice/LetturaXml.h"

#include "common/Codifiche.h"
#include "support/FattureDiProva.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_letturaxml {

using namespace LetturaXml;

// Checks the LetturaXml readers on small XML snippets, then on one complete invoice. Each table
// slot fills named columns with input and expected result, and the slot of the same name without
// _data fetches one row at a time and compares it with what the reader returns. The snippets fix
// the differences between the readers: how loosely a tag is matched, and whether dates are cut or
// entities decoded. The last test uses the readers together, cutting a block out of the document
// first and then reading single values inside it.
class tst_LetturaXml : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds its tests among the private slots and pairs a slot with its table by the _data
    // suffix, so a renamed test needs both names changed or it runs without its rows.
    void leggiTagXml_data();
    void leggiTagXml();
    void leggiElementoXml_data();
    void leggiElementoXml();
    void leggiImportoXml_data();
    void leggiImportoXml();
    void bloccoXml_data();
    void bloccoXml();
    void rimuoviCDataXml_data();
    void rimuoviCDataXml();
    void filtraCaratteri_data();
    void filtraCaratteri();
    void tipoDiDocumento_data();
    void tipoDiDocumento();
    // No table goes with this one, so it runs once.
    void fatturaVera();
};

void tst_LetturaXml::leggiTagXml_data()
{
    // Column names and types must agree with the QFETCH lines of the test, and each row must
    // stream its values in this same order; a mismatch shows up only at run time.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("semplice") << "<Numero>12</Numero>"
                              << "Numero"
                              << "12";
    QTest::newRow("con prefisso") << "<p:Numero>12</p:Numero>"
                                  << "Numero"
                                  << "12";
    // The attribute keeps the opening tag from matching, so the match falls on "</Numero>".
    // Between it and the next "<", here the one of <Data>, there is no text, hence the empty
    // result.
    QTest::newRow("attributi: trovato il tag di chiusura") << "<Numero tipo=\"A\">12</Numero><Data>"
                                                           << "Numero"
                                                           << "";
    // Only the end of the name has to match, which is also what lets a prefix through.
    // "AltroNumero>" ends in "Numero>" and comes first, so 5 wins over 12; a caller that needs the
    // exact element has to narrow the text beforehand.
    QTest::newRow("nome che finisce col tag, primo") << "<AltroNumero>5</AltroNumero><Numero>12</Numero>"
                                                     << "Numero"
                                                     << "5";
    QTest::newRow("maiuscole distinte") << "<numero>12</numero>"
                                        << "Numero"
                                        << "";
    QTest::newRow("mancante") << "<Numero>12</Numero>"
                              << "Data"
                              << "";
    // A value runs up to the next "<". With none, the result is empty, not the rest of the text.
    QTest::newRow("nessun < dopo") << "<Numero>12"
                                   << "Numero"
                                   << "";
    QTest::newRow("spazi e a capo restano") << "<Numero> 12\n</Numero>"
                                            << "Numero"
                                            << " 12\n";
    QTest::newRow("data") << "<Data>2019-03-31</Data>"
                          << "Data"
                          << "2019-03-31";
    // The cut needs both a tag containing "Data" and a value starting with a date; the first ten
    // characters then remain, so time and zone are dropped.
    QTest::newRow("data e ora tagliate") << "<DataOraRicezione>2019-03-31T10:15:00.000+02:00</DataOraRicezione>"
                                         << "DataOraRicezione"
                                         << "2019-03-31";
    QTest::newRow("data italiana tagliata") << "<DataScadenza>31/03/2019 ore 10</DataScadenza>"
                                            << "DataScadenza"
                                            << "31/03/2019";
    // Month 13 is no date, so the value comes back whole even though the tag contains "Data" and
    // the digits have the right shape.
    QTest::newRow("non una data, intera") << "<DataRif>2019-13-45 circa</DataRif>"
                                          << "DataRif"
                                          << "2019-13-45 circa";
    // The value does start with a valid date, but the tag has no "Data" in it, so free text keeps
    // its tail.
    QTest::newRow("senza Data nel tag, intera") << "<Descrizione>2019-03-31 canone di marzo</Descrizione>"
                                                << "Descrizione"
                                                << "2019-03-31 canone di marzo";
    // The search for "Data" in the tag name is case-sensitive.
    QTest::newRow("data minuscola non tagliata") << "<data>2019-03-31T10:15</data>"
                                                 << "data"
                                                 << "2019-03-31T10:15";
    QTest::newRow("&amp; decodificato") << "<Denominazione>ROSSI &amp; C.</Denominazione>"
                                        << "Denominazione"
                                        << "ROSSI & C.";
    // An &lt; with no other entity beside it does not set off decoding, so the text stays escaped.
    QTest::newRow("solo &lt; resta") << "<Descrizione>a &lt; b</Descrizione>"
                                     << "Descrizione"
                                     << "a &lt; b";
    QTest::newRow("&gt; decodificato con &apos;") << "<Descrizione>l&apos;a &gt; b</Descrizione>"
                                                  << "Descrizione"
                                                  << "l'a > b";
    // 233 is the decimal code of é. The expected text is a plain literal that Qt reads as UTF-8,
    // so this source must stay saved in that encoding.
    QTest::newRow("&# decodificato") << "<Nome>Jos&#233;</Nome>"
                                     << "Nome"
                                     << "José";
    // Besides turning &amp; into &, decoding is expected to turn a vowel followed by a plain
    // apostrophe into its accented letter: citta' becomes città.
    QTest::newRow("decodifica ridà gli accenti") << "<Descrizione>citta' &amp; co</Descrizione>"
                                                 << "Descrizione"
                                                 << "città & co";
    QTest::newRow("decodifica tiene le maiuscole accentate") << "<Descrizione>PERCHÈ &quot;no&quot;</Descrizione>"
                                                             << "Descrizione"
                                                             << "PERCHÈ \"no\"";
    QTest::newRow("decodifica tiene ogni lettera") << "<Denominazione>Società LIBERTÀ &amp; MªF.</Denominazione>"
                                                   << "Denominazione"
                                                   << "Società LIBERTÀ & MªF.";
    // An empty xmlns is the one attribute these rows expect to be tolerated; compare tipo="A"
    // above, which hides the value.
    QTest::newRow("xmlns vuoto") << "<Numero xmlns=\"\">7</Numero>"
                                 << "Numero"
                                 << "7";
    QTest::newRow("CDATA") << "<Causale><![CDATA[Saldo]]></Causale>"
                           << "Causale"
                           << "Saldo";
    // The escaped markers are removed too, although a lone &lt; in ordinary text is left as it is.
    QTest::newRow("CDATA scritto con entità") << "<Causale>&lt;![CDATA[Saldo]]&gt;</Causale>"
                                              << "Causale"
                                              << "Saldo";
    // The markers have to go before the value is cut, otherwise the "<" of the opening marker
    // would end it at once. What remains is "a<b", and the "<" inside it ends the value after "a".
    QTest::newRow("< nel CDATA chiude") << "<Causale><![CDATA[a<b]]></Causale>"
                                        << "Causale"
                                        << "a";
}

void tst_LetturaXml::leggiTagXml()
{
    QFETCH(QString, xml);
    QFETCH(QString, tag);
    QFETCH(QString, atteso);
    QCOMPARE(LeggiTagXml(xml, tag), atteso);
}

// The stricter reader: the opening tag must be exactly the given name, and the value comes back
// raw. Several rows repeat inputs of the LeggiTagXml table in order to show the different result.
void tst_LetturaXml::leggiElementoXml_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("con prefisso non trovato") << "<p:Esito>EC01</p:Esito>"
                                              << "Esito"
                                              << "";
    QTest::newRow("senza prefisso") << "<Esito>EC01</Esito>"
                                    << "Esito"
                                    << "EC01";
    QTest::newRow("con attributi non trovato") << "<Esito id=\"1\">EC01</Esito>"
                                               << "Esito"
                                               << "";
    QTest::newRow("xmlns vuoto") << "<Esito xmlns=\"\">EC01</Esito>"
                                 << "Esito"
                                 << "EC01";
    // Same kind of tag and value that LeggiTagXml shortens to the day; here the time must survive.
    QTest::newRow("nessuna data tagliata") << "<DataRicezione>2019-03-31T10:15:00</DataRicezione>"
                                           << "DataRicezione"
                                           << "2019-03-31T10:15:00";
    QTest::newRow("nessuna entità decodificata") << "<Nome>A &amp; B</Nome>"
                                                 << "Nome"
                                                 << "A &amp; B";
    // CDATA markers are still removed, the one change made to the value itself.
    QTest::newRow("CDATA") << "<Nome><![CDATA[A & B]]></Nome>"
                           << "Nome"
                           << "A & B";
    QTest::newRow("nessun < dopo") << "<Esito>EC01"
                                   << "Esito"
                                   << "";
}

void tst_LetturaXml::leggiElementoXml()
{
    QFETCH(QString, xml);
    QFETCH(QString, tag);
    QFETCH(QString, atteso);
    QCOMPARE(LeggiElementoXml(xml, tag), atteso);
}

void tst_LetturaXml::leggiImportoXml_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("atteso");
    // A missing element gives "0", while the next row expects an empty string for an element that
    // is present but empty. Callers can tell the two cases apart.
    QTest::newRow("mancante") << "<Imposta>1.00</Imposta>"
                              << "ImportoBollo"
                              << "0";
    QTest::newRow("vuoto") << "<ImportoBollo></ImportoBollo>"
                           << "ImportoBollo"
                           << "";
    QTest::newRow("negativo") << "<Imposta>-1.50</Imposta>"
                              << "Imposta"
                              << "-1,50";
    QTest::newRow("due decimali") << "<Importo>2.00</Importo>"
                                  << "Importo"
                                  << "2,00";
    // Spaces and letters are dropped and the point becomes a comma: "1 234.5 EUR" gives "1234.5",
    // then "1234,5".
    QTest::newRow("spazi e lettere") << "<Importo>1 234.5 EUR</Importo>"
                                     << "Importo"
                                     << "1234,5";
    QTest::newRow("migliaia col punto") << "<Importo>1.234,50</Importo>"
                                        << "Importo"
                                        << "1,234,50";
    QTest::newRow("con prefisso") << "<p:ImponibileImporto>100.00</p:ImponibileImporto>"
                                  << "ImponibileImporto"
                                  << "100,00";
    // Tags are matched by the end of the name, as in LeggiTagXml, so TotaleImporto answers for
    // Importo because it comes first.
    QTest::newRow("nome che finisce col tag") << "<TotaleImporto>2.00</TotaleImporto><Importo>9</Importo>"
                                              << "Importo"
                                              << "2,00";
    QTest::newRow("data nel tag non tagliata") << "<DataImporto>2019-03-31</DataImporto>"
                                               << "DataImporto"
                                               << "2019-03-31";
}

void tst_LetturaXml::leggiImportoXml()
{
    QFETCH(QString, xml);
    QFETCH(QString, tag);
    QFETCH(QString, atteso);
    QCOMPARE(LeggiImportoXml(xml, tag), atteso);
}

void tst_LetturaXml::bloccoXml_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("occorrenza");
    QTest::addColumn<QString>("atteso");
    // Two blocks with a line break between them, which must belong to neither result.
    const QString due =
        QStringLiteral("<DatiRiepilogo><A>1</A></DatiRiepilogo>\n<DatiRiepilogo><A>2</A></DatiRiepilogo>");
    // Occurrences count from 1 and the block includes its own tags. The number is streamed as an
    // int because the column was declared with that type.
    QTest::newRow("primo") << due << "DatiRiepilogo" << 1 << "<DatiRiepilogo><A>1</A></DatiRiepilogo>";
    QTest::newRow("secondo") << due << "DatiRiepilogo" << 2 << "<DatiRiepilogo><A>2</A></DatiRiepilogo>";
    QTest::newRow("oltre l'ultimo") << due << "DatiRiepilogo" << 3 << "";
    // Zero and negative occurrences give an empty result, just like one past the last block.
    QTest::newRow("zero") << due << "DatiRiepilogo" << 0 << "";
    QTest::newRow("negativo") << due << "DatiRiepilogo" << -1 << "";
    // The opening is matched by the start of the name, the closing in full. "<DatiGenerali"
    // already matches <DatiGeneraliDocumento>, while "</DatiGeneraliDocumento>" does not close it,
    // so the block spans both elements.
    QTest::newRow("inizio per prefisso")
        << "<DatiGeneraliDocumento>x</DatiGeneraliDocumento><DatiGenerali>y</DatiGenerali>"
        << "DatiGenerali" << 1 << "<DatiGeneraliDocumento>x</DatiGeneraliDocumento><DatiGenerali>y</DatiGenerali>";
    // Matching only the start of the opening tag is what lets attributes through here.
    QTest::newRow("con attributi") << "<Allegati id=\"1\"><N>a</N></Allegati>"
                                   << "Allegati" << 1 << "<Allegati id=\"1\"><N>a</N></Allegati>";
    QTest::newRow("prefisso non dato") << "<p:DatiGenerali>x</p:DatiGenerali>"
                                       << "DatiGenerali" << 1 << "";
    QTest::newRow("prefisso dato") << "<p:DatiGenerali>x</p:DatiGenerali>"
                                   << "p:DatiGenerali" << 1 << "<p:DatiGenerali>x</p:DatiGenerali>";
    // Nesting is not counted: the block ends at the first closing tag and leaves the outer one
    // behind.
    QTest::newRow("annidati: il primo tag di chiusura") << "<A><A>x</A></A>"
                                                        << "A" << 1 << "<A><A>x</A>";
    // The first block has already taken in the inner <A>, so only "</A>" is left and there is no
    // second one.
    QTest::newRow("annidati: nessun secondo") << "<A><A>x</A></A>"
                                              << "A" << 2 << "";
    // A closing tag ahead of the opening one gives an empty result, even though a complete block
    // follows.
    QTest::newRow("chiusura prima dell'apertura") << "</X><X>a</X>"
                                                  << "X" << 1 << "";
    QTest::newRow("senza chiusura") << "<X>a"
                                    << "X" << 1 << "";
}

void tst_LetturaXml::bloccoXml()
{
    QFETCH(QString, xml);
    QFETCH(QString, tag);
    QFETCH(int, occorrenza);
    QFETCH(QString, atteso);
    QCOMPARE(BloccoXml(xml, tag, occorrenza), atteso);
}

// Only the markers disappear; the text between them stays, and opening and closing markers need
// not come in pairs.
void tst_LetturaXml::rimuoviCDataXml_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("marcatori") << "<a><![CDATA[x]]></a>"
                               << "<a>x</a>";
    QTest::newRow("marcatori con entità") << "<a>&lt;![CDATA[x]]&gt;</a>"
                                          << "<a>x</a>";
    QTest::newRow("chiusure senza apertura") << "a]]>b]]&gt;c"
                                             << "abc";
}

void tst_LetturaXml::rimuoviCDataXml()
{
    QFETCH(QString, xml);
    QFETCH(QString, atteso);
    QCOMPARE(RimuoviCDataXml(xml), atteso);
}

// With soloCifre false, digits, minus, comma and point are kept; with true, digits alone.
void tst_LetturaXml::filtraCaratteri_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("soloCifre");
    QTest::addColumn<QString>("atteso");
    // I, T and the final a are dropped. The point stays even with nothing after it, since
    // characters are judged singly and not as a number.
    QTest::newRow("importo") << "IT-01,5.a" << false << "-01,5.";
    QTest::newRow("cifre") << "IT-01,5.a" << true << "015";
    QTest::newRow("vuoto") << "" << true << "";
}

void tst_LetturaXml::filtraCaratteri()
{
    QFETCH(QString, testo);
    QFETCH(bool, soloCifre);
    QFETCH(QString, atteso);
    QCOMPARE(FiltraCaratteri(testo, soloCifre), atteso);
}

// One table serves three checks, so each row also shows which of them must say no.
void tst_LetturaXml::tipoDiDocumento_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("corrispettivi");
    QTest::addColumn<bool>("datiDC");
    QTest::addColumn<bool>("fattura");
    QTest::newRow("COR10 usuale") << "<Formato>COR10</Formato><Riepilogo/>" << true << false << false;
    // COR10 stands outside <Formato> here, yet together with DatiDC it is enough for both receipts
    // checks.
    QTest::newRow("forma DatiDC") << "<x>COR10</x><DatiDC><DettaglioDocCom/></DatiDC>" << true << true << false;
    // DatiDC alone satisfies neither check; COR10 is needed as well.
    QTest::newRow("DatiDC senza COR10") << "<DatiDC></DatiDC>" << false << false << false;
    QTest::newRow("fattura") << FattureDiProva::Testo(FattureDiProva::Fattura{}) << false << false << true;
    QTest::newRow("formato minuscolo") << "<formato>COR10</formato>" << false << false << false;
}

void tst_LetturaXml::tipoDiDocumento()
{
    QFETCH(QString, xml);
    QFETCH(bool, corrispettivi);
    QFETCH(bool, datiDC);
    QFETCH(bool, fattura);
    // QCOMPARE leaves the function on failure, so the checks below it do not run for that row.
    QCOMPARE(DocumentoCorrispettivi(xml), corrispettivi);
    QCOMPARE(DatiCorrispettivi(xml), datiDC);
    QCOMPARE(IntestazioneFatturaXml(xml), fattura);
}

// A schema-valid invoice file, read one byte a character as the readers get it.
void tst_LetturaXml::fatturaVera()
{
    // Fields not set here keep the builder's defaults, and the checks further down rely on them:
    // type TD01, date 2026-03-31 and a first line with tax of 22,00.
    FattureDiProva::Fattura f;
    f.numero = QStringLiteral("FT/25");
    // The & and the apostrophe must be escaped in the file, so this name exercises decoding on the
    // way back.
    f.cessionario = QStringLiteral("Rossi & C. d'Italia");
    // Amounts are given in cents: 200 is read back as 2,00, and the 5000 below as 50,00.
    f.bolloCentesimi = 200;
    // A line at rate 0 with its own natura gets a separate DatiRiepilogo, which makes the second
    // occurrence worth asking for.
    FattureDiProva::Linea esente;
    esente.aliquota = 0;
    esente.natura = QStringLiteral("N2.2");
    esente.prezzoCentesimi = 5000;
    f.linee.append(esente);
    f.allegati = {FattureDiProva::Allegato{}, FattureDiProva::Allegato{}};
    // Renaming only the second attachment proves that occurrence 2 does not return the first.
    f.allegati[1].nome = QStringLiteral("secondo.pdf");
    // The directory is deleted when this object goes out of scope. The QFile declared after it is
    // destroyed first, so the file is closed before its removal.
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("IT01234567897_00001.xml"));
    QVERIFY(FattureDiProva::Scrivi(f, file));
    VERIFICA_SCHEMA(file);
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QString xml = Codifiche::daWindows1252(in.readAll());

    QVERIFY(IntestazioneFatturaXml(xml));
    QCOMPARE(LeggiTagXml(xml, QStringLiteral("Numero")), QStringLiteral("FT/25"));
    QCOMPARE(LeggiTagXml(xml, QStringLiteral("TipoDocumento")), QStringLiteral("TD01"));
    // The first match wins, so this also holds the document's date ahead of any other element
    // whose name ends in Data.
    QCOMPARE(LeggiTagXml(xml, QStringLiteral("Data")), QStringLiteral("2026-03-31"));
    // The apostrophe was written as &apos;: decoded, without restoring an accent.
    QCOMPARE(LeggiTagXml(BloccoXml(xml, QStringLiteral("CessionarioCommittente"), 1), QStringLiteral("Denominazione")),
             QStringLiteral("Rossi & C. d'Italia"));
    QCOMPARE(LeggiImportoXml(xml, QStringLiteral("ImportoBollo")), QStringLiteral("2,00"));
    // Natura and ImponibileImporto are read inside the cut block, because on the whole document
    // the readers would stop at the first match.
    const QString secondo = BloccoXml(xml, QStringLiteral("DatiRiepilogo"), 2);
    QCOMPARE(LeggiImportoXml(secondo, QStringLiteral("ImponibileImporto")), QStringLiteral("50,00"));
    QCOMPARE(LeggiTagXml(secondo, QStringLiteral("Natura")), QStringLiteral("N2.2"));
    QCOMPARE(LeggiImportoXml(BloccoXml(xml, QStringLiteral("DatiRiepilogo"), 1), QStringLiteral("Imposta")),
             QStringLiteral("22,00"));
    // QString compares null and empty as equal, so this does not tell which of the two comes back.
    QCOMPARE(BloccoXml(xml, QStringLiteral("DatiRiepilogo"), 3), QString());
    QCOMPARE(LeggiTagXml(BloccoXml(xml, QStringLiteral("Allegati"), 2), QStringLiteral("NomeAttachment")),
             QStringLiteral("secondo.pdf"));
    // The root carries the prefix: found only with it.
    QVERIFY(BloccoXml(xml, QStringLiteral("FatturaElettronica"), 1).isEmpty());
    // The space after the name shows that the root's attributes follow it, and that they do not
    // stop the match.
    QVERIFY(
        BloccoXml(xml, QStringLiteral("p:FatturaElettronica"), 1).startsWith(QLatin1String("<p:FatturaElettronica ")));
}

PROVA_GUILESS_MAIN(tst_LetturaXml)
} // namespace tst_letturaxml

#include "tst_letturaxml.moc"
