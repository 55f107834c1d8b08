/*
 * Checks how the VAT summary, payment and attachment blocks of an electronic invoice are written
 * as XML, which anomalies they raise, and how their data is gathered from a company database. The
 * first tests fill a RecordFattura by hand and pass it to the writing or checking functions, so no
 * database is involved. The later ones build a company with AziendaFE, call completa() before
 * adding codes, VAT rows or attachments, and then gather the record, because the gathering reads
 * what is stored at that moment. Expected XML is mostly compared as whole text, so element order
 * and line endings count as much as values.
 */
#include "support/AziendaFE.h"

#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Percorsi.h"
#include "sdi/CodiciFE.h"
#include "sdi/ControlliFE.h"
#include "sdi/RaccoltaDatiFE.h"
#include "sdi/RecordFattura.h"
#include "sdi/RiepilogoFE.h"
#include "support/RaccoltaProve.h"

#include <QFile>
#include <QTest>

namespace tst_riepilogofe {

using namespace mFatturaElettronica;

namespace {

// The parsed result is dereferenced without a check, so pass only literals that parse, with a
// point as the decimal separator.
Currency Importo(const char *testo)
{
    return *Currency::daTestoPunto(QString::fromLatin1(testo));
}

// A summary group as the gathering leaves it.
RigaRiepilogo Gruppo(const QString &sigla, const char *aliquota, const char *imponibile, const char *imponibileEl,
                     const char *imposta, const QString &natura = QString(), const QString &riferimento = QString())
{
    RigaRiepilogo g;
    g.SiglaIva = sigla;
    g.AliquotaIva = Importo(aliquota);
    g.Imponibile = Importo(imponibile);
    // The taxable amount that the invoice lines carried. Its distance from Imponibile rounded to
    // cents is what comes out as Arrotondamento.
    g.ImponibileElettronica = Importo(imponibileEl);
    g.Imposta = Importo(imposta);
    g.Natura = natura;
    g.RiferimentoNormativo = riferimento;
    return g;
}

// Joins the expected XML lines, ending each with CRLF, the last one included, as the writers do.
// The text is decoded as UTF-8 because some expected values hold accented letters.
QString Righe(std::initializer_list<const char *> righe)
{
    QString r;
    for (const char *riga : righe)
        r += QString::fromUtf8(riga) + QStringLiteral("\r\n");
    return r;
}

// The code tables handed to the anomaly checks. N2, N3 and N6 are listed on purpose although the
// checks refuse them, which shows that being in the table is not enough. N9, MP99, TP09 and TP99
// must stay out, since rows below rely on their being unknown.
CodiciFE Codici()
{
    CodiciFE c;
    c.Natura = {QStringLiteral("N1"),   QStringLiteral("N2"),   QStringLiteral("N2.1"), QStringLiteral("N2.2"),
                QStringLiteral("N3"),   QStringLiteral("N3.1"), QStringLiteral("N4"),   QStringLiteral("N6"),
                QStringLiteral("N6.1"), QStringLiteral("N7")};
    c.ModalitaPagamento = {QStringLiteral("MP01"), QStringLiteral("MP05")};
    c.CondizioniPagamento = {QStringLiteral("TP01"), QStringLiteral("TP02")};
    return c;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs a slot with its _data partner
// once per row, so the two names must keep matching. Since the Q_OBJECT class is declared in a
// .cpp, the generated .moc has to be included at the end.
class TestRiepilogoFE : public QObject
{
    Q_OBJECT

private slots:
    void riepilogo_data();
    void riepilogo();
    void totaleNettoDelloSconto();
    void esigibilita_data();
    void esigibilita();
    void pagamento_data();
    void pagamento();
    void allegati();
    void sigleIva_data();
    void sigleIva();
    void pagamentoAllegatiAnomalie_data();
    void pagamentoAllegatiAnomalie();

    // Gathered from a company database.
    void gruppiIva_data();
    void gruppiIva();
    void soloImpostaN020100();
    void nessunaRigaIva();
    void cartellaAllegati_data();
    void cartellaAllegati();
    void allegatoNonLeggibile_data();
    void allegatoNonLeggibile();
    void allegatoFuoriCartella_data();
    void allegatoFuoriCartella();
    void dopoLeRighe();
};

// Rows for CreaRiepilogo(): the groups, the whole expected XML and the document total. The written
// taxable amount is Imponibile rounded to cents, and the rounding is that figure minus the carried
// amount.
void TestRiepilogoFE::riepilogo_data()
{
    QTest::addColumn<QList<RigaRiepilogo>>("gruppi");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("totale");

    // With no group there is no block at all, not an empty one, and the total is zero.
    QTest::newRow("nessuna riga Iva") << QList<RigaRiepilogo>() << QString() << QStringLiteral("0.00");
    // 100.004 is written as 100.00, equal to the carried 100.00, so the rounding is 0.00 yet its
    // element still appears. The total adds the rounded figure: 100.00 + 22.00 = 122.00.
    QTest::newRow("arrotondamento 0.00")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("22"), "22", "100.004", "100.00", "22.00")}
        << Righe({"<DatiRiepilogo>", "<AliquotaIVA>22.00</AliquotaIVA>", "<Arrotondamento>0.00</Arrotondamento>",
                  "<ImponibileImporto>100.00</ImponibileImporto>", "<Imposta>22.00</Imposta>",
                  "<EsigibilitaIVA>I</EsigibilitaIVA>", "</DatiRiepilogo>"})
        << QStringLiteral("122.00");
    // Same taxable amount, but the lines carried 99.99: 100.00 - 99.99 gives a rounding of 0.01.
    // The carried amount changes neither the written taxable amount nor the total.
    QTest::newRow("arrotondamento 0.01")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("22"), "22", "100.004", "99.99", "22.00")}
        << Righe({"<DatiRiepilogo>", "<AliquotaIVA>22.00</AliquotaIVA>", "<Arrotondamento>0.01</Arrotondamento>",
                  "<ImponibileImporto>100.00</ImponibileImporto>", "<Imposta>22.00</Imposta>",
                  "<EsigibilitaIVA>I</EsigibilitaIVA>", "</DatiRiepilogo>"})
        << QStringLiteral("122.00");
    // Lines of 10.005 and 20 carry 30.005: the rounding states the half cent,
    // so that the taxable amount is the lines' total plus the rounding.
    QTest::newRow("arrotondamento di mezzo centesimo")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("22"), "22", "30.005", "30.005", "6.60")}
        << Righe({"<DatiRiepilogo>", "<AliquotaIVA>22.00</AliquotaIVA>", "<Arrotondamento>0.005</Arrotondamento>",
                  "<ImponibileImporto>30.01</ImponibileImporto>", "<Imposta>6.60</Imposta>",
                  "<EsigibilitaIVA>I</EsigibilitaIVA>", "</DatiRiepilogo>"})
        << QStringLiteral("36.61");
    // The rate keeps its decimals and the tax is the invoice's own (not 6 % of 100).
    QTest::newRow("aliquota 6.4") << QList<RigaRiepilogo>{Gruppo(QStringLiteral("6,4"), "6.4", "100", "100", "6.40")}
                                  << Righe({"<DatiRiepilogo>", "<AliquotaIVA>6.40</AliquotaIVA>",
                                            "<Arrotondamento>0.00</Arrotondamento>",
                                            "<ImponibileImporto>100.00</ImponibileImporto>", "<Imposta>6.40</Imposta>",
                                            "<EsigibilitaIVA>I</EsigibilitaIVA>", "</DatiRiepilogo>"})
                                  << QStringLiteral("106.40");
    // 22 % of 100.01 is 22.0022, which would be written as 22.00. The stored 22.01 has to survive
    // in the block and in the total: 100.01 + 22.01 = 122.02.
    QTest::newRow("imposta della fattura, non ricalcolata")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("22"), "22", "100.01", "100.01", "22.01")}
        << Righe({"<DatiRiepilogo>", "<AliquotaIVA>22.00</AliquotaIVA>", "<Arrotondamento>0.00</Arrotondamento>",
                  "<ImponibileImporto>100.01</ImponibileImporto>", "<Imposta>22.01</Imposta>",
                  "<EsigibilitaIVA>I</EsigibilitaIVA>", "</DatiRiepilogo>"})
        << QStringLiteral("122.02");
    // Fixes the places of the two optional elements: the nature directly after the rate, the
    // reference last in the block.
    QTest::newRow("natura con riferimento")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("N2201"), "0", "50", "50", "0", QStringLiteral("N2.2"),
                                       QStringLiteral("Non soggetto art. 2 DPR 633/72 #N-2-201#"))}
        << Righe({"<DatiRiepilogo>", "<AliquotaIVA>0.00</AliquotaIVA>", "<Natura>N2.2</Natura>",
                  "<Arrotondamento>0.00</Arrotondamento>", "<ImponibileImporto>50.00</ImponibileImporto>",
                  "<Imposta>0.00</Imposta>", "<EsigibilitaIVA>I</EsigibilitaIVA>",
                  "<RiferimentoNormativo>Non soggetto art. 2 DPR 633/72 #N-2-201#</RiferimentoNormativo>",
                  "</DatiRiepilogo>"})
        << QStringLiteral("50.00");
    // An empty reference leaves its element out instead of writing an empty one.
    QTest::newRow("natura senza riferimento")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("N4"), "0", "50", "50", "0", QStringLiteral("N4"))}
        << Righe({"<DatiRiepilogo>", "<AliquotaIVA>0.00</AliquotaIVA>", "<Natura>N4</Natura>",
                  "<Arrotondamento>0.00</Arrotondamento>", "<ImponibileImporto>50.00</ImponibileImporto>",
                  "<Imposta>0.00</Imposta>", "<EsigibilitaIVA>I</EsigibilitaIVA>", "</DatiRiepilogo>"})
        << QStringLiteral("50.00");
    // The reference depends on the nature: with a rate and no nature it is dropped, even though
    // the group holds a text.
    QTest::newRow("riferimento senza natura non scritto")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("22"), "22", "10", "10", "2.20", QString(),
                                       QStringLiteral("Qualcosa #N-2-201#"))}
        << Righe({"<DatiRiepilogo>", "<AliquotaIVA>22.00</AliquotaIVA>", "<Arrotondamento>0.00</Arrotondamento>",
                  "<ImponibileImporto>10.00</ImponibileImporto>", "<Imposta>2.20</Imposta>",
                  "<EsigibilitaIVA>I</EsigibilitaIVA>", "</DatiRiepilogo>"})
        << QStringLiteral("12.20");
    // The ampersand must become an entity while the accented letter passes through unchanged.
    QTest::newRow("riferimento escapato")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("N4"), "0", "1", "1", "0", QStringLiteral("N4"),
                                       QStringLiteral("Esente art. 10 & città #N-4-001#"))}
        << Righe({"<DatiRiepilogo>", "<AliquotaIVA>0.00</AliquotaIVA>", "<Natura>N4</Natura>",
                  "<Arrotondamento>0.00</Arrotondamento>", "<ImponibileImporto>1.00</ImponibileImporto>",
                  "<Imposta>0.00</Imposta>", "<EsigibilitaIVA>I</EsigibilitaIVA>",
                  "<RiferimentoNormativo>Esente art. 10 &amp; città #N-4-001#</RiferimentoNormativo>",
                  "</DatiRiepilogo>"})
        << QStringLiteral("1.00");
    // "#N020100#" adds only its tax; the same code in lower case is no mark.
    const QList<RigaRiepilogo> n020100{Gruppo(QStringLiteral("22"), "22", "100", "100", "22"),
                                       Gruppo(QStringLiteral("X"), "10", "200", "200", "20", QStringLiteral("N2.1"),
                                              QStringLiteral("Art. #N020100#"))};
    // The marked block is still written in full, with its 200.00 taxable. Just the total treats it
    // differently: 100 + 22 from the first group plus 20 from the second makes 142.
    QTest::newRow("#N020100# solo imposta")
        << n020100
        << Righe({"<DatiRiepilogo>", "<AliquotaIVA>22.00</AliquotaIVA>", "<Arrotondamento>0.00</Arrotondamento>",
                  "<ImponibileImporto>100.00</ImponibileImporto>", "<Imposta>22.00</Imposta>",
                  "<EsigibilitaIVA>I</EsigibilitaIVA>", "</DatiRiepilogo>", "<DatiRiepilogo>",
                  "<AliquotaIVA>10.00</AliquotaIVA>", "<Natura>N2.1</Natura>", "<Arrotondamento>0.00</Arrotondamento>",
                  "<ImponibileImporto>200.00</ImponibileImporto>", "<Imposta>20.00</Imposta>",
                  "<EsigibilitaIVA>I</EsigibilitaIVA>", "<RiferimentoNormativo>Art. #N020100#</RiferimentoNormativo>",
                  "</DatiRiepilogo>"})
        << QStringLiteral("142.00");
    // Copied from the previous case so that the letter case of the mark is the one difference
    // between the two inputs.
    QList<RigaRiepilogo> minuscolo = n020100;
    minuscolo[1].RiferimentoNormativo = QStringLiteral("Art. #n020100#");
    const QString attesoMinuscolo =
        Righe({"<DatiRiepilogo>", "<AliquotaIVA>22.00</AliquotaIVA>", "<Arrotondamento>0.00</Arrotondamento>",
               "<ImponibileImporto>100.00</ImponibileImporto>", "<Imposta>22.00</Imposta>",
               "<EsigibilitaIVA>I</EsigibilitaIVA>", "</DatiRiepilogo>", "<DatiRiepilogo>",
               "<AliquotaIVA>10.00</AliquotaIVA>", "<Natura>N2.1</Natura>", "<Arrotondamento>0.00</Arrotondamento>",
               "<ImponibileImporto>200.00</ImponibileImporto>", "<Imposta>20.00</Imposta>",
               "<EsigibilitaIVA>I</EsigibilitaIVA>", "<RiferimentoNormativo>Art. #n020100#</RiferimentoNormativo>",
               "</DatiRiepilogo>"});
    // Without a recognised mark the second group counts whole: 122 + 200 + 20 = 342.
    QTest::newRow("#n020100# minuscolo conta tutto") << minuscolo << attesoMinuscolo << QStringLiteral("342.00");
}

// Writes the groups of one row and compares text and total.
void TestRiepilogoFE::riepilogo()
{
    QFETCH(QList<RigaRiepilogo>, gruppi);
    QFETCH(QString, atteso);
    QFETCH(QString, totale);

    // EsigibilitaIva is left at its default, which must come out as I, the value that the expected
    // blocks hold.
    RecordFattura r;
    r.Riepilogo.Righe.assign(gruppi.cbegin(), gruppi.cend());
    Currency tot;
    // This call also fills tot, so it has to come before the check of the total.
    QCOMPARE(CreaRiepilogo(r, tot), atteso);
    // testoXml(2) writes at least two decimals and keeps further ones, as 50.004 in
    // gruppiIva_data() shows. An unrounded total of 122.004 would therefore fail here instead of
    // passing as 122.00.
    QCOMPARE(tot.testoXml(2), totale);
}

// The document total is net of the cash discount (written in the general
// data), tax included; the summary rows do not change.
void TestRiepilogoFE::totaleNettoDelloSconto()
{
    RecordFattura r;
    r.Riepilogo.Righe = {Gruppo(QStringLiteral("22"), "22", "100", "100", "22"),
                         Gruppo(QStringLiteral("22"), "22", "50", "50", "11")};
    Currency senza;
    const QString xml = CreaRiepilogo(r, senza);
    // The record is otherwise unchanged, so a difference between the two calls can come just from
    // the discount.
    r.ImportoSconto = Importo("10.50");
    Currency tot;
    // The discount must not leak into the summary text, hence the comparison with the XML written
    // before it was set.
    QCOMPARE(CreaRiepilogo(r, tot), xml);
    // 100 + 22 + 50 + 11 = 183.00 before the discount, and 183.00 - 10.50 = 172.50 after it.
    QCOMPARE(senza.testoXml(2), QStringLiteral("183.00"));
    QCOMPARE(tot.testoXml(2), QStringLiteral("172.50"));
}

// Maps the stored number to the letter written: 0 to I, 1 to D, 2 to S.
void TestRiepilogoFE::esigibilita_data()
{
    QTest::addColumn<int>("esigibilita");
    QTest::addColumn<QString>("riga");

    QTest::newRow("0 immediata") << 0 << QStringLiteral("<EsigibilitaIVA>I</EsigibilitaIVA>\r\n");
    QTest::newRow("1 differita") << 1 << QStringLiteral("<EsigibilitaIVA>D</EsigibilitaIVA>\r\n");
    QTest::newRow("2 scissione") << 2 << QStringLiteral("<EsigibilitaIVA>S</EsigibilitaIVA>\r\n");
    // The empty text tells esigibilita() that the element must be missing altogether.
    QTest::newRow("3 nessuna") << 3 << QString();
}

void TestRiepilogoFE::esigibilita()
{
    QFETCH(int, esigibilita);
    QFETCH(QString, riga);

    RecordFattura r;
    // The column is an int for the test table, while the record holds a small unsigned number,
    // hence the cast.
    r.EsigibilitaIva = quint8(esigibilita);
    // Two groups, so that a letter written in one block alone would be noticed by the count below.
    r.Riepilogo.Righe = {Gruppo(QStringLiteral("22"), "22", "10", "10", "2.20"),
                         Gruppo(QStringLiteral("10"), "10", "10", "10", "1")};
    Currency tot;
    const QString xml = CreaRiepilogo(r, tot);
    // Every summary row carries it, or none does.
    QCOMPARE(xml.count(QStringLiteral("<EsigibilitaIVA>")), riga.isEmpty() ? 0 : 2);
    // The count says nothing about position, so this looks for the line right between the tax and
    // the end of the first block.
    if (!riga.isEmpty())
        QVERIFY(
            xml.contains(QStringLiteral("<Imposta>2.20</Imposta>\r\n") + riga + QStringLiteral("</DatiRiepilogo>")));
    // 10 + 2.20 + 10 + 1 = 23.20 in each of the four cases: the tax stays in the total whatever
    // letter is written, S included.
    QCOMPARE(tot.testoXml(2), QStringLiteral("23.20"));
}

// Rows for CreaDatiPagamento(). The payment mode decides whether there is a block, and the other
// texts are optional inside it.
void TestRiepilogoFE::pagamento_data()
{
    QTest::addColumn<QString>("modalita");
    QTest::addColumn<QString>("condizioni");
    QTest::addColumn<QString>("scadenza");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("istituto");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("atteso");

    // Conditions, date, amount and bank details are all filled, yet without a mode nothing is
    // written.
    QTest::newRow("senza modalità nulla")
        << QString() << QStringLiteral("TP02") << QStringLiteral("31/03/2024") << QStringLiteral("122")
        << QStringLiteral("Banca") << QStringLiteral("IT60X0542811101000000123456") << QString();
    // Empty texts leave their elements out, but a zero amount is still written as 0.00.
    QTest::newRow("solo modalità")
        << QStringLiteral("MP05") << QString() << QString() << QStringLiteral("0") << QString() << QString()
        << Righe({"<DatiPagamento>", "<DettaglioPagamento>", "<ModalitaPagamento>MP05</ModalitaPagamento>",
                  "<ImportoPagamento>0.00</ImportoPagamento>", "</DettaglioPagamento>", "</DatiPagamento>"});
    // Covers the conversions in one go: 31/03/2024 becomes 2024-03-31, 1086.175 is rounded to
    // 1086.18, and both the apostrophe and the ampersand are escaped.
    QTest::newRow("completo") << QStringLiteral("MP05") << QStringLiteral("TP02") << QStringLiteral("31/03/2024")
                              << QStringLiteral("1086.175") << QStringLiteral("Banca d'Italia & C.")
                              << QStringLiteral("IT60X0542811101000000123456")
                              << Righe({"<DatiPagamento>", "<CondizioniPagamento>TP02</CondizioniPagamento>",
                                        "<DettaglioPagamento>", "<ModalitaPagamento>MP05</ModalitaPagamento>",
                                        "<DataScadenzaPagamento>2024-03-31</DataScadenzaPagamento>",
                                        "<ImportoPagamento>1086.18</ImportoPagamento>",
                                        "<CodUfficioPostale>Uff. 1</CodUfficioPostale>",
                                        "<IstitutoFinanziario>Banca d&apos;Italia &amp; C.</IstitutoFinanziario>",
                                        "<IBAN>IT60X0542811101000000123456</IBAN>", "<BIC>BPPIITRRXXX</BIC>",
                                        "</DettaglioPagamento>", "</DatiPagamento>"});
}

// Copies the row into a record and compares the whole payment block.
void TestRiepilogoFE::pagamento()
{
    QFETCH(QString, modalita);
    QFETCH(QString, condizioni);
    QFETCH(QString, scadenza);
    QFETCH(QString, importo);
    QFETCH(QString, istituto);
    QFETCH(QString, iban);
    QFETCH(QString, atteso);

    RecordFattura r;
    r.PagamentoModalita = modalita;
    r.PagamentoCondizioni = condizioni;
    r.PagamentoDataScadenza = scadenza;
    r.ImportoPagamento = *Currency::daTestoPunto(importo);
    r.PagamentoIstituto = istituto;
    r.PagamentoIBAN = iban;
    // Post office and BIC have no column of their own and go with the bank name. The row without a
    // mode therefore has them filled too, while the row with just a mode has neither.
    if (!istituto.isEmpty()) {
        r.PagamentoUfficioPostale = QStringLiteral("Uff. 1");
        r.PagamentoBIC = QStringLiteral("BPPIITRRXXX");
    }
    QCOMPARE(CreaDatiPagamento(r), atteso);
}

void TestRiepilogoFE::allegati()
{
    RecordFattura r;
    // An invoice without attachments gets no text at all.
    QCOMPARE(CreaAllegati(r), QString());

    // Has the optional fields filled, so that their order in the block is checked as well.
    AllegatoFE letto;
    letto.NomeAttachment = QStringLiteral("Contratto è.pdf");
    letto.Compressione = QStringLiteral("ZIP");
    letto.Formato = QStringLiteral("PDF");
    letto.Descrizione = QStringLiteral("Contratto & allegati");
    letto.lLeggibile = true;
    // The record holds the content already encoded, and the writer puts this text into Attachment
    // as it is.
    letto.Base64 = QByteArray("%PDF-1.4 prova").toBase64();
    // Just a name and a reason. The name is what the document shows; the reason must not appear in
    // it.
    AllegatoFE mancante;
    mancante.NomeAttachment = QStringLiteral("manca.txt");
    mancante.Motivo = QStringLiteral("il file non esiste");
    r.Riepilogo.Allegati = {letto, mancante};

    // Not readable (a display only gets this far): written without Attachment.
    QCOMPARE(CreaAllegati(r),
             Righe({"<Allegati>", "<NomeAttachment>Contratto è.pdf</NomeAttachment>",
                    "<AlgoritmoCompressione>ZIP</AlgoritmoCompressione>", "<FormatoAttachment>PDF</FormatoAttachment>",
                    "<DescrizioneAttachment>Contratto &amp; allegati</DescrizioneAttachment>",
                    "<Attachment>JVBERi0xLjQgcHJvdmE=</Attachment>", "</Allegati>", "<Allegati>",
                    "<NomeAttachment>manca.txt</NomeAttachment>", "</Allegati>"}));
}

// Rows for the check of VAT codes: a rate of 0 needs a nature, and a nature must be in the table,
// specific enough and paired with a rate of 0.
void TestRiepilogoFE::sigleIva_data()
{
    QTest::addColumn<QList<RigaRiepilogo>>("gruppi");
    QTest::addColumn<QStringList>("attese");

    QTest::newRow("aliquota 22 senza natura")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("22"), "22", "1", "1", "0.22")} << QStringList();
    QTest::newRow("0% con N2.2") << QList<RigaRiepilogo>{Gruppo(QStringLiteral("N22"), "0", "1", "1", "0",
                                                                QStringLiteral("N2.2"))}
                                 << QStringList();
    // The code is stored with blanks around it to show that the message trims it: " E15 " is
    // reported as E15.
    QTest::newRow("0% senza natura") << QList<RigaRiepilogo>{Gruppo(QStringLiteral(" E15 "), "0", "1", "1", "0")}
                                     << QStringList{QStringLiteral("Sigla Iva E15: inserire la Natura (aliquota 0%)")};
    // 0.004 is not zero, but with two decimals it is written as 0.00. The check has to judge the
    // rate as the document will show it, so a nature is required.
    QTest::newRow("aliquota scritta 0.00 senza natura")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("Q"), "0.004", "1", "1", "0")}
        << QStringList{QStringLiteral("Sigla Iva Q: inserire la Natura (aliquota 0%)")};
    // These three are in Codici(), so the refusal comes from their being generic and not from a
    // failed lookup.
    for (const char *n : {"N2", "N3", "N6"})
        QTest::newRow(qPrintable(QStringLiteral("%1 generica").arg(QLatin1String(n))))
            << QList<RigaRiepilogo>{Gruppo(QStringLiteral("ES"), "0", "1", "1", "0", QLatin1String(n))}
            << QStringList{QStringLiteral("Sigla Iva ES: Natura %1 non valida").arg(QLatin1String(n))};
    // N9 is absent from Codici(). The message is the same as for a generic nature.
    QTest::newRow("natura fuori tabella")
        << QList<RigaRiepilogo>{Gruppo(QStringLiteral("ES"), "0", "1", "1", "0", QStringLiteral("N9"))}
        << QStringList{QStringLiteral("Sigla Iva ES: Natura N9 non valida")};
    // N4 is a valid nature and passes with a rate of 0. Here it is the rate of 10 that makes it
    // wrong.
    QTest::newRow("natura con aliquota") << QList<RigaRiepilogo>{Gruppo(QStringLiteral("ES"), "10", "1", "1", "0.10",
                                                                        QStringLiteral("N4"))}
                                         << QStringList{QStringLiteral("Sigla Iva ES: Natura N4 non valida")};
    // One item per code, whatever the number of its rates.
    QTest::newRow("una voce per sigla") << QList<RigaRiepilogo>{Gruppo(QStringLiteral("E0"), "0", "1", "1", "0"),
                                                                Gruppo(QStringLiteral("E0"), "0", "2", "2", "0"),
                                                                Gruppo(QStringLiteral("N6X"), "0", "2", "2", "0",
                                                                       QStringLiteral("N6"))}
                                        << QStringList{QStringLiteral("Sigla Iva E0: inserire la Natura (aliquota 0%)"),
                                                       QStringLiteral("Sigla Iva N6X: Natura N6 non valida")};
}

void TestRiepilogoFE::sigleIva()
{
    QFETCH(QList<RigaRiepilogo>, gruppi);
    QFETCH(QStringList, attese);

    RecordFattura r;
    r.Riepilogo.Righe.assign(gruppi.cbegin(), gruppi.cend());
    // The list is compared in order: the messages follow the order of the groups.
    QCOMPARE(AnomalieSigleIvaRiepilogo(r, Codici()), attese);
}

// Rows for the checks of payment and attachments, with one thing wrong at a time so that a message
// can be traced to its cause.
void TestRiepilogoFE::pagamentoAllegatiAnomalie_data()
{
    QTest::addColumn<QString>("modalita");
    QTest::addColumn<QString>("condizioni");
    QTest::addColumn<bool>("allegatoLeggibile");
    QTest::addColumn<QStringList>("attese");

    QTest::newRow("tutto in ordine") << QStringLiteral("MP05") << QStringLiteral("TP02") << true << QStringList();
    // TP99 is not in the table, but with no payment mode the payment block is not written, so its
    // conditions are not checked either.
    QTest::newRow("senza pagamento, condizioni ignorate")
        << QString() << QStringLiteral("TP99") << true << QStringList();
    QTest::newRow("modalità fuori tabella") << QStringLiteral("MP99") << QStringLiteral("TP02") << true
                                            << QStringList{QStringLiteral("Modalità Pagamento MP99 non valida")};
    QTest::newRow("condizioni fuori tabella") << QStringLiteral("MP05") << QStringLiteral("TP09") << true
                                              << QStringList{QStringLiteral("Condizioni Pagamento TP09 non valide")};
    // Missing conditions are accepted by the writer, as the row with just a mode in
    // pagamento_data() shows, but they are an anomaly here, with a text different from that of an
    // unknown code.
    QTest::newRow("condizioni mancanti") << QStringLiteral("MP05") << QString() << true
                                         << QStringList{QStringLiteral("Inserire Condizioni Pagamento")};
    QTest::newRow("allegato non leggibile")
        << QString() << QString() << false << QStringList{QStringLiteral("Allegato non leggibile: manca.pdf")};
}

void TestRiepilogoFE::pagamentoAllegatiAnomalie()
{
    QFETCH(QString, modalita);
    QFETCH(QString, condizioni);
    QFETCH(bool, allegatoLeggibile);
    QFETCH(QStringList, attese);

    RecordFattura r;
    r.PagamentoModalita = modalita;
    r.PagamentoCondizioni = condizioni;
    // The attachment is there in all rows and Base64 stays empty. The check must therefore go by
    // lLeggibile and not by the content.
    AllegatoFE a;
    a.NomeAttachment = QStringLiteral("manca.pdf");
    a.lLeggibile = allegatoLeggibile;
    r.Riepilogo.Allegati = {a};
    QCOMPARE(AnomaliePagamentoAllegati(r, Codici()), attese);
}

namespace {

// The summary groups of a gathering, one text each: code|rate|taxable|carried|tax|nature|reference.
QStringList Descrivi(const RecordFattura &r)
{
    // The amounts go through testoXml(2), which keeps decimals beyond the second, so 50.004 and
    // 50.00 stay distinguishable in the expected texts. The code is trimmed, so padding around a
    // stored code does not matter.
    QStringList d;
    for (const RigaRiepilogo &g : r.Riepilogo.Righe)
        d << QStringList{g.SiglaIva.trimmed(),     g.AliquotaIva.testoXml(2),
                         g.Imponibile.testoXml(2), g.ImponibileElettronica.testoXml(2),
                         g.Imposta.testoXml(2),    g.Natura,
                         g.RiferimentoNormativo}
                 .join(QLatin1Char('|'));
    return d;
}

// Gathers the summary alone, without the invoice lines, so the carried amounts are those stored in
// the VAT rows. The company must have been through completa(), because the two identifiers taken
// here select what is read.
RecordFattura Raccogli(AziendaFE &a)
{
    RecordFattura r;
    r.IDFatturaEmessa = a.idFattura;
    r.IDFatturaElettronica = a.idRegistro;
    RaccogliRiepilogo(a.db(), r);
    return r;
}

// Builds a stored VAT row from literals. The amounts go through Importo(), so the same rule on the
// format applies.
AziendaFE::RigaIva RigaIvaDi(const char *codice, const char *aliquota, const char *imponibile, const char *iva,
                             const char *imponibileEl)
{
    AziendaFE::RigaIva r;
    r.CodSiglaIva = QLatin1String(codice);
    r.AliquotaIva = Importo(aliquota);
    r.Imponibile = Importo(imponibile);
    r.Iva = Importo(iva);
    r.ImponibileElettronica = Importo(imponibileEl);
    return r;
}

} // namespace

// Rows for the gathering: the VAT rows to store and the groups expected from them, in the format
// of Descrivi().
void TestRiepilogoFE::gruppiIva_data()
{
    QTest::addColumn<QStringList>("righe"); // code;rate;taxable;VAT;carried
    QTest::addColumn<QStringList>("attesi");

    // One block per VAT row: the invoice computes each row's VAT on its own.
    QTest::newRow("stesso codice e aliquota: un blocco per riga")
        << QStringList{"22;22;100;22;100", "22;22;50.004;11;50"}
        << QStringList{"22|22.00|100.00|100.00|22.00||", "22|22.00|50.004|50.00|11.00||"};
    // Stored with 22 first, expected with 10 first: for one code the groups come by rising rate
    // and not in the order of insertion.
    QTest::newRow("stesso codice, due aliquote")
        << QStringList{"22;22;100;22;100", "22;10;50;5;50"}
        << QStringList{"22|10.00|50.00|50.00|5.00||", "22|22.00|100.00|100.00|22.00||"};
    // Equal rate and nature do not merge different codes. The second has no reference because its
    // exemption code is not found, and that must not cost it its nature.
    QTest::newRow("due codici, stessa aliquota e natura")
        << QStringList{"N22;0;10;0;10", "N22B;0;20;0;20"}
        << QStringList{"N22|0.00|10.00|10.00|0.00|N2.2|Non soggetto art. 2 DPR 633/72 #N-2-201#",
                       "N22B|0.00|20.00|20.00|0.00|N2.2|"};
    QTest::newRow("aliquota 6.4 e imposta della fattura")
        << QStringList{"64;6.4;100;6.4;100"} << QStringList{"64|6.40|100.00|100.00|6.40||"};
    // The exemption code alone gives neither nature nor reference, so both last fields are empty.
    QTest::newRow("esenzione senza nuova natura")
        << QStringList{"VEC;0;10;0;10"} << QStringList{"VEC|0.00|10.00|10.00|0.00||"};
    // ZZ is not among the codes that the test adds. Its row must still be kept, with its amounts
    // and no nature, instead of vanishing from the summary.
    QTest::newRow("sigla sconosciuta") << QStringList{"ZZ;0;10;0;10"} << QStringList{"ZZ|0.00|10.00|10.00|0.00||"};
}

void TestRiepilogoFE::gruppiIva()
{
    QFETCH(QStringList, righe);
    QFETCH(QStringList, attesi);

    AziendaFE a;
    a.completa();
    // completa() leaves a VAT row of its own, which would otherwise appear among the groups.
    a.db()->Esegui(QStringLiteral("DELETE FROM FattureEmesseDettaglioIva"));
    // The codes must exist before the gathering, which takes nature and exemption code from them.
    // They are added for all rows, whether a row uses them or not.
    a.sigla({.Codice = QStringLiteral("64"), .Aliquota = Importo("6.4")});
    a.sigla({.Codice = QStringLiteral("N22"),
             .Aliquota = {},
             .NuovaNatura = QStringLiteral("N2.2"),
             .AswTipoEsenzione = QStringLiteral("N-2-201")});
    // An exemption code that the shared tables do not hold: nature, no reference.
    a.sigla({.Codice = QStringLiteral("N22B"),
             .Aliquota = {},
             .NuovaNatura = QStringLiteral("N2.2"),
             .AswTipoEsenzione = QStringLiteral("N-2-999")});
    // An older code with an exemption code but no nature of the 2021 coding.
    a.sigla({.Codice = QStringLiteral("VEC"), .Aliquota = {}, .AswTipoEsenzione = QStringLiteral("N-4-001")});
    for (const QString &riga : righe) {
        const QStringList v = riga.split(QLatin1Char(';'));
        // RigaIvaDi() takes plain pointers, so the byte arrays need names that keep them alive
        // until the call is over.
        const QByteArray c = v[0].toLatin1(), al = v[1].toLatin1(), im = v[2].toLatin1(), iva = v[3].toLatin1(),
                         el = v[4].toLatin1();
        a.rigaIva(a.idFattura,
                  RigaIvaDi(c.constData(), al.constData(), im.constData(), iva.constData(), el.constData()));
    }
    QCOMPARE(Descrivi(Raccogli(a)), attesi);
}

void TestRiepilogoFE::soloImpostaN020100()
{
    AziendaFE a;
    a.completa();
    // The shipped references never carry that mark: one is added to this copy.
    a.tabelle()->Esegui(QStringLiteral("INSERT INTO ASWSigleIva (AswCod, AswNatura, AswDescrizione) VALUES (?, ?, ?)"),
                        {QStringLiteral("N020100"), QStringLiteral("N2.1"), QStringLiteral("Prova")});
    // The nature comes from the code itself and the reference from the entry just added: its
    // description followed by the exemption code between # signs, here "Prova #N020100#".
    a.sigla({.Codice = QStringLiteral("X"),
             .Aliquota = {},
             .NuovaNatura = QStringLiteral("N2.1"),
             .AswTipoEsenzione = QStringLiteral("N020100")});
    a.rigaIva(a.idFattura, RigaIvaDi("X", "0", "200", "0", "200"));

    const RecordFattura r = Raccogli(a);
    // The row of completa() is kept in this test. Its carried amount is 0.00 because the lines
    // have not been gathered; dopoLeRighe() shows it filled.
    QCOMPARE(Descrivi(r),
             (QStringList{"22|22.00|150.00|0.00|33.00||", "X|0.00|200.00|200.00|0.00|N2.1|Prova #N020100#"}));
    Currency tot;
    const QString xml = CreaRiepilogo(r, tot);
    QVERIFY(xml.contains(QStringLiteral("<RiferimentoNormativo>Prova #N020100#</RiferimentoNormativo>")));
    // 150 + 33 = 183, and the marked group adds just its tax, which is 0. Counting its taxable
    // amount as well would give 383.
    QCOMPARE(tot.testoXml(2), QStringLiteral("183.00"));
}

void TestRiepilogoFE::nessunaRigaIva()
{
    AziendaFE a;
    a.completa();
    // Removes the row of completa(), which is the one VAT row this invoice has.
    a.db()->Esegui(QStringLiteral("DELETE FROM FattureEmesseDettaglioIva"));
    const RecordFattura r = Raccogli(a);
    // Having no VAT rows is not an error for the gathering: the record comes back with no groups,
    // and writer and total treat it as nothing to summarise.
    QVERIFY(r.Riepilogo.Righe.empty());
    Currency tot;
    QCOMPARE(CreaRiepilogo(r, tot), QString());
    QCOMPARE(tot.testoXml(2), QStringLiteral("0.00"));
}

// The customer's folder is named after its code, filled with zeros to five digits. 42 becomes
// 00042, while 1234567 is already longer and must not be cut.
void TestRiepilogoFE::cartellaAllegati_data()
{
    QTest::addColumn<qint64>("codice");
    QTest::addColumn<QString>("cartella");

    QTest::newRow("42") << qint64(42) << QStringLiteral("Allegati/00042/");
    QTest::newRow("1234567") << qint64(1234567) << QStringLiteral("Allegati/1234567/");
}

void TestRiepilogoFE::cartellaAllegati()
{
    QFETCH(qint64, codice);
    QFETCH(QString, cartella);

    AziendaFE a;
    a.completa();
    // The first attachment relies on the defaults of the helper. The second sets its own values,
    // with an empty description that must leave out its element.
    a.allegato({.codRubrica = codice});
    a.allegato({.codRubrica = codice,
                .NomeFile = QStringLiteral("Preventivo"),
                .EstensioneFile = QStringLiteral(".txt"),
                .Descrizione = QString(),
                .Formato = QStringLiteral("TXT"),
                .contenuto = QByteArray("riga 1\r\n")});
    // Another e-invoice's attachment stays out.
    a.allegato({.codRubrica = codice, .IDFatturaElettronica = a.idRegistro + 1, .NomeFile = QStringLiteral("Altro")});

    const RecordFattura r = Raccogli(a);
    QCOMPARE(r.Riepilogo.CartellaAllegati, a.cartellaAzienda() + cartella);
    // The program-wide path of the attachments must agree with the folder in the record once the
    // gathering is done.
    QCOMPARE(tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAllegatiFE), a.cartellaAzienda() + cartella);
    QCOMPARE(r.Riepilogo.Allegati.size(), size_t(2));
    QVERIFY(r.Riepilogo.Allegati[0].lLeggibile && r.Riepilogo.Allegati[1].lLeggibile);
    QVERIFY(AnomaliePagamentoAllegati(r, Codici()).isEmpty());
    // The file names are joined from the stored name and extension, whose dot is part of the
    // extension. The second content ends with CRLF, and its encoded text proves that the bytes are
    // read unchanged.
    QCOMPARE(CreaAllegati(r),
             Righe({"<Allegati>", "<NomeAttachment>Contratto.pdf</NomeAttachment>",
                    "<FormatoAttachment>PDF</FormatoAttachment>",
                    "<DescrizioneAttachment>Contratto di servizio</DescrizioneAttachment>",
                    "<Attachment>JVBERi0xLjQgYWxsZWdhdG8gZGkgcHJvdmEK</Attachment>", "</Allegati>", "<Allegati>",
                    "<NomeAttachment>Preventivo.txt</NomeAttachment>", "<FormatoAttachment>TXT</FormatoAttachment>",
                    "<Attachment>cmlnYSAxDQo=</Attachment>", "</Allegati>"}));
}

void TestRiepilogoFE::allegatoNonLeggibile_data()
{
    QTest::addColumn<QString>("caso");

    QTest::newRow("mancante") << QStringLiteral("mancante");
    QTest::newRow("vuoto") << QStringLiteral("vuoto");
    QTest::newRow("collegamento") << QStringLiteral("collegamento");
    QTest::newRow("cartella") << QStringLiteral("cartella");
}

// Puts a readable attachment beside one that cannot be read, in four ways, and checks that the
// second is kept and reported without disturbing the first.
void TestRiepilogoFE::allegatoNonLeggibile()
{
    QFETCH(QString, caso);

    AziendaFE a;
    a.completa();
    a.allegato({.NomeFile = QStringLiteral("Letto")});
    // Where the attachment with the default name is looked up. The last two cases put something
    // other than a regular file at this very path.
    const QString percorso = a.cartellaAllegati(42) + QStringLiteral("Contratto.pdf");
    if (caso == QLatin1String("mancante")) {
        // No content means that the row is stored but no file is written. An empty array, in the
        // next case, writes a file of zero bytes.
        a.allegato({.contenuto = std::nullopt});
    } else if (caso == QLatin1String("vuoto")) {
        a.allegato({.contenuto = QByteArray()});
    } else if (caso == QLatin1String("collegamento")) {
        a.allegato({.contenuto = std::nullopt});
        // The target is a real, readable file outside the attachments folder, so a refusal can
        // come just from the link and not from a missing file.
        const QString fuori = a.cartellaAzienda() + QStringLiteral("segreto.pdf");
        QFile f(fuori);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("segreto") == 7);
        // Closing flushes the text, so the target has its content before the gathering looks at
        // it.
        f.close();
        QVERIFY(QFile::link(fuori, percorso));
    } else {
        a.allegato({.contenuto = std::nullopt});
        // A folder that bears the name of the file: the path exists, so checking for existence
        // would not be enough.
        QVERIFY(QDir().mkpath(percorso));
    }

    const RecordFattura r = Raccogli(a);
    // The unreadable attachment stays in the list. If it were dropped, the anomaly below could not
    // be raised and the invoice would go out without it.
    QCOMPARE(r.Riepilogo.Allegati.size(), size_t(2));
    QVERIFY(r.Riepilogo.Allegati[0].lLeggibile);
    QVERIFY(!r.Riepilogo.Allegati[1].lLeggibile);
    QVERIFY(!r.Riepilogo.Allegati[1].Motivo.isEmpty());
    QCOMPARE(AnomaliePagamentoAllegati(r, Codici()),
             QStringList{QStringLiteral("Allegato non leggibile: Contratto.pdf")});
    // Only a display writes it, without Attachment.
    QVERIFY(CreaAllegati(r).endsWith(Righe(
        {"<Allegati>", "<NomeAttachment>Contratto.pdf</NomeAttachment>", "<FormatoAttachment>PDF</FormatoAttachment>",
         "<DescrizioneAttachment>Contratto di servizio</DescrizioneAttachment>", "</Allegati>"})));
}

void TestRiepilogoFE::allegatoFuoriCartella_data()
{
    QTest::addColumn<QString>("nome");       // NomeFile; %1 the company folder
    QTest::addColumn<QString>("estensione"); // EstensioneFile
    QTest::addColumn<bool>("cartellaCollegata");
    QTest::addColumn<QString>("anomalia"); // %1 the company folder

    // arg() fills the lowest numbered marker, which is %2 here. A %1 inside the inserted name
    // therefore stays in the text, to be replaced later by the company folder, known just while
    // the test runs.
    const QString nonValido =
        QStringLiteral("Nome allegato non valido: %2 (solo il nome di un file della cartella degli allegati)");
    // From Allegati/00042/ this leads to Allegati/segreto.pdf, one of the files that the test
    // creates.
    QTest::newRow("cartella sopra") << "../segreto"
                                    << ".pdf" << false << nonValido.arg("../segreto.pdf");
    // Two steps up from Allegati/00042/ is the company folder, which holds a segreto.pdf as well.
    QTest::newRow("due cartelle sopra") << "../../segreto"
                                        << ".pdf" << false << nonValido.arg("../../segreto.pdf");
    QTest::newRow("percorso assoluto") << "%1segreto"
                                       << ".pdf" << false << nonValido.arg("%1segreto.pdf");
    // The name alone is a single dot and the way out is in the extension, so the check has to look
    // at the two joined: "./../../segreto.pdf".
    QTest::newRow("percorso nell'estensione") << "."
                                              << "/../../segreto.pdf" << false << nonValido.arg("./../../segreto.pdf");
    // The backslash must be refused as a separator too, whatever the platform uses.
    QTest::newRow("barra rovescia") << "..\\segreto"
                                    << ".pdf" << false << nonValido.arg("..\\segreto.pdf");
    // Here the name itself is fine and the folder is the link, so the attachment is reported as
    // unreadable and not as having an invalid name.
    QTest::newRow("cartella del cliente collegata altrove")
        << "Contratto"
        << ".pdf" << true << QStringLiteral("Allegato non leggibile: Contratto.pdf");
}

// A stored name is a name of the customer's attachments folder: one that
// reaches elsewhere (or a folder that is a link to elsewhere) never puts
// another file of the PC into the document; the document is refused.
void TestRiepilogoFE::allegatoFuoriCartella()
{
    QFETCH(QString, nome);
    QFETCH(QString, estensione);
    QFETCH(bool, cartellaCollegata);
    QFETCH(QString, anomalia);

    AziendaFE a;
    a.completa();
    // Uses replace() because most of the texts have no %1, and these must pass through unchanged.
    const auto inAzienda = [&](QString t) { return t.replace(QStringLiteral("%1"), a.cartellaAzienda()); };
    const QByteArray segreto("segreto di un altro file");
    // Creates a file at the places that the rows point to, so that an attachment cannot be refused
    // merely because nothing is there.
    for (const QString &p :
         {a.cartellaAzienda() + QStringLiteral("segreto.pdf"), a.cartellaAllegati() + QStringLiteral("segreto.pdf"),
          a.cartellaAzienda() + QStringLiteral("altrove/Contratto.pdf")}) {
        QVERIFY(QDir().mkpath(QFileInfo(p).absolutePath()));
        QFile f(p);
        // The file object goes out of scope at the end of each turn, which closes it and flushes
        // the content.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(segreto) == segreto.size());
    }
    // The link takes the place of the customer's folder and leads to altrove, which already holds
    // a Contratto.pdf. The attachment is then stored without content, so that this file is the one
    // a gathering through the link would reach.
    if (cartellaCollegata) {
        QVERIFY(QFile::link(a.cartellaAzienda() + QStringLiteral("altrove"),
                            a.cartellaAllegati() + QStringLiteral("00042")));
        a.allegato({.contenuto = std::nullopt});
    } else {
        // The customer's folder with an attachment of its own.
        a.allegato({.NomeFile = QStringLiteral("Letto")});
        a.allegato({.NomeFile = inAzienda(nome), .EstensioneFile = estensione, .contenuto = std::nullopt});
    }

    const RecordFattura r = Raccogli(a);
    // With the linked folder there is a single attachment, so front() and back() below are the
    // same element. Otherwise the readable one comes first and the refused one last.
    QCOMPARE(r.Riepilogo.Allegati.size(), size_t(cartellaCollegata ? 1 : 2));
    // Readable exactly when the folder is not a link: an invalid name beside it must not spoil the
    // customer's own attachment.
    QVERIFY(r.Riepilogo.Allegati.front().lLeggibile != cartellaCollegata);
    QVERIFY(!r.Riepilogo.Allegati.back().lLeggibile);
    // Beyond the flag, no content may be left in the record, since a display writes the document
    // even when there are anomalies.
    QVERIFY(r.Riepilogo.Allegati.back().Base64.isEmpty());
    QCOMPARE(AnomaliePagamentoAllegati(r, Codici()), QStringList{inAzienda(anomalia)});
    // Searches the whole text for the encoded content, so it would be found under whichever
    // attachment it had been written.
    QVERIFY(!CreaAllegati(r).contains(QString::fromLatin1(segreto.toBase64())));
}

// Through the whole gathering: the summary reads what the lines carried in
// the same transaction, and states the half cent of a line at 4 decimals as
// its rounding.
void TestRiepilogoFE::dopoLeRighe()
{
    AziendaFE a;
    a.completa();
    // Total and unit price of the second line are changed together, to keep the line consistent
    // with itself.
    a.aggiorna(QStringLiteral("ImportiDaFatturare"), QStringLiteral("Importo"), Importo("50.005").comeVariant(),
               QStringLiteral("ID = ?"), {a.idRighe[1]});
    a.aggiorna(QStringLiteral("ImportiDaFatturare"), QStringLiteral("ImportoUnitario"), Importo("50.005").comeVariant(),
               QStringLiteral("ID = ?"), {a.idRighe[1]});
    // The VAT row of the invoice must follow the changed line: the row of 150 becomes 150.005.
    a.aggiorna(QStringLiteral("FattureEmesseDettaglioIva"), QStringLiteral("Imponibile"),
               Importo("150.005").comeVariant(), QStringLiteral("ID = ?"), {a.idRigaIva});
    a.allegato({});

    // Unlike Raccogli(), this also gathers the lines and stores what they carried before the
    // summary reads it. The carried amount is thus 150.005, where soloImpostaN020100() finds 0.00.
    const RecordFattura r = RaccogliDatiFatturaEScriviImponibili(a.db(), a.idRegistro, false);
    QCOMPARE(Descrivi(r), QStringList{QStringLiteral("22|22.00|150.005|150.005|33.00||")});
    Currency tot;
    // 150.005 is rounded up to 150.01, and 150.01 - 150.005 leaves a rounding of 0.005, written
    // with its third decimal.
    QCOMPARE(CreaRiepilogo(r, tot),
             Righe({"<DatiRiepilogo>", "<AliquotaIVA>22.00</AliquotaIVA>", "<Arrotondamento>0.005</Arrotondamento>",
                    "<ImponibileImporto>150.01</ImponibileImporto>", "<Imposta>33.00</Imposta>",
                    "<EsigibilitaIVA>I</EsigibilitaIVA>", "</DatiRiepilogo>"}));
    // The total takes the rounded taxable amount: 150.01 + 33.00 = 183.01.
    QCOMPARE(tot.testoXml(2), QStringLiteral("183.01"));
    QCOMPARE(r.Riepilogo.Allegati.size(), size_t(1));
    QVERIFY(r.Riepilogo.Allegati[0].lLeggibile);
}

PROVA_GUILESS_MAIN(TestRiepilogoFE)
} // namespace tst_riepilogofe

#include "tst_riepilogofe.moc"
