// Bulk-download zips written by the test with libzip: invoices from the test
// builder (each checked against the official schema), hand-built metadata
// files, signed files that cannot be opened, entries that differ only in case,
// entries in sub-folders and entries that would land outside the folder.
#include "support/CertificatiDiProva.h"
#include "support/FattureDiProva.h"
#include "support/ZipDiProva.h"

#include "common/Codifiche.h"
#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/tqVersioni.h"
#include "einvoice/ZipMassivo.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_zipmassivo {

using FattureDiProva::Fattura;

namespace {

struct Metadato
{
    // The names are put into the XML as they are, so a caller must pass them already escaped.
    // dataRegistrazione is the day alone, as "2024-05-09".
    QString cedentePiva, cedente, cessionarioPiva, cessionario, dataRegistrazione;
};

QByteArray Metadati(const Metadato &m)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadati>\n");
    const auto campo = [&x](const char *nome, const QString &valore) {
        x += QStringLiteral("<campo><nome>") + QLatin1String(nome) + QStringLiteral("</nome><valore>") + valore +
             QStringLiteral("</valore></campo>\n");
    };
    campo("cedentepiva", m.cedentePiva);
    campo("cedentedenominazione", m.cedente);
    campo("cessionariopiva", m.cessionarioPiva);
    campo("cessionariodenominazione", m.cessionario);
    // The time and the offset are added to the day, so the list has to cut them off:
    // "2024-02-11T10:11:12.000+01:00" must appear as "11-02-24".
    campo("dataregistrazione", m.dataRegistrazione + QStringLiteral("T10:11:12.000+01:00"));
    x += QStringLiteral("</metadati>\n");
    // The bytes match the encoding declared in the first line. A test that wants another encoding
    // must change both, as lettereDeiNomi does.
    return x.toUtf8();
}

// The rows of the list, each as its cells' texts joined by "|".
QStringList Righe(const QString &html)
{
    QStringList righe;
    const QStringList parti = html.split(QStringLiteral("<TR>"));
    // Part 0 is what comes before the first row, so the count starts at 1. The same goes for the
    // cells below.
    for (qsizetype i = 1; i < parti.size(); ++i) {
        QStringList celle;
        // The tag is cut without its ">" because the cells carry attributes.
        const QStringList td = parti.at(i).split(QStringLiteral("<TD"));
        for (qsizetype j = 1; j < td.size(); ++j) {
            // Takes what follows the first ">", the end of the opening tag; later ones stay. From
            // ' align="right"><B>5,00</B>&nbsp;</TD></TR>' this leaves
            // '<B>5,00</B>&nbsp;</TD></TR>', the next step '<B>5,00</B>' and the last one '5,00'.
            QString c = td.at(j).section(QLatin1Char('>'), 1);
            // If the closing is not found the index is -1, and left(-1) gives back the whole text:
            // the cell is then compared with its tags removed and not lost.
            c = c.left(c.lastIndexOf(QStringLiteral("&nbsp;</TD>")));
            // Tags are removed except those starting with BR, which piePagina expects to see.
            // Entities are not decoded, so an escaped "&" is compared as "&amp;".
            c.remove(QRegularExpression(QStringLiteral("<(?!BR)[^>]*>")));
            celle << c;
        }
        righe << celle.join(QLatin1Char('|'));
    }
    return righe;
}

} // namespace

class TestZipMassivo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fattureEmesse();
    void fattureRicevute();
    void senzaMetadati();
    void lettereDeiNomi_data();
    void lettereDeiNomi();
    void fatturaFirmata_data();
    void fatturaFirmata();
    void firmaNonDecodificata();
    void nomiDiversiSoloPerMaiuscole();
    void sottocartelle();
    void estensione_data();
    void estensione();
    void nessunaFattura();
    void vociFuoriCartella_data();
    void vociFuoriCartella();
    void leggiMetadato_data();
    void leggiMetadato();
    void piePagina();

private:
    // Writes the invoice into the folder of the test, checks it against the schema and returns its bytes.
    QByteArray fattura(const Fattura &f);
    // The name may contain a folder, but the folder must already exist. The extension is free, and
    // the content is a zip whatever the name says.
    QString zip(const QString &nome, const QList<ZipDiProva::Voce> &voci);

    // Holds the invoices, the archives, the settings and the temporary folder of the tests, and is
    // removed together with the test object.
    QTemporaryDir m_dir;
    // Counts the invoices over all the slots, so that each one written to disk for the schema
    // check has a file name of its own.
    int m_fatture = 0;
};

void TestZipMassivo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Pointing TMPDIR to a folder does not create it, so it is made first.
    QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
    // Qt takes the temporary folder from this variable on Unix. It is set here, before any test
    // reads an archive, so that the extraction stays inside the folder of the test.
    qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))));
    // The settings are redirected as well, because piePagina writes and deletes one of them.
    Impostazioni::ReindirizzaInCartella(m_dir.filePath(QStringLiteral("impostazioni")));
}

QByteArray TestZipMassivo::fattura(const Fattura &f)
{
    const QString percorso = m_dir.filePath(QStringLiteral("fattura%1.xml").arg(++m_fatture));
    // qFatal ends the whole program. QVERIFY is no help here, since it leaves with a return that
    // has no value and this method must give back bytes.
    if (!FattureDiProva::Scrivi(f, percorso))
        qFatal("fattura non scritta");
    QString errori;
    if (!FattureDiProva::ValidaSchema(percorso, FattureDiProva::SchemaFattura(), &errori))
        qFatal("fattura non valida: %s", qPrintable(errori));
    // The file was needed for the schema check; what goes into the archive is built again from the
    // same invoice and not read back from disk.
    return FattureDiProva::Byte(f);
}

QString TestZipMassivo::zip(const QString &nome, const QList<ZipDiProva::Voce> &voci)
{
    const QString percorso = m_dir.filePath(nome);
    ZipDiProva::Scrivi(percorso, voci);
    return percorso;
}

void TestZipMassivo::fattureEmesse()
{
    // Five invoices of the firm to two customers; 9 and 10 of the same date.
    const struct
    {
        const char *numero, *data, *cliente, *piva, *sdi;
        // Both amounts are in cents: 10000 is 100,00.
        qint64 prezzo, bollo;
    } emesse[] = {{"9", "2024-02-10", "Beta S.p.A.", "11111111111", "2024-02-11", 10000, 0},
                  {"10", "2024-02-10", "Gamma S.r.l.", "22222222222", "2024-02-12", 20000, 200},
                  {"3", "2024-01-20", "Beta S.p.A.", "11111111111", "2024-01-21", 5000, 0},
                  {"12", "2024-03-05", "Gamma S.r.l.", "22222222222", "2024-03-05", 1000, 0},
                  {"1", "2024-01-02", "Beta S.p.A.", "11111111111", "2024-01-02", 30000, 0}};
    QList<ZipDiProva::Voce> voci;
    int n = 0;
    // The invoices go in with the numbers 9, 10, 3, 12 and 1, and their file names follow that
    // order. The list cannot come out right unless it is sorted.
    for (const auto &e : emesse) {
        Fattura f;
        f.numero = QString::fromLatin1(e.numero);
        f.data = QString::fromLatin1(e.data);
        f.cessionario = QString::fromLatin1(e.cliente);
        f.partitaIvaCessionario = QString::fromLatin1(e.piva);
        // The default invoice already has one line and only its price is changed. With the tax at
        // 22%, 10000 cents give 100,00 + 22,00 = 122,00.
        f.linee.first().prezzoCentesimi = e.prezzo;
        f.bolloCentesimi = e.bollo;
        const QString nome = QStringLiteral("IT01234567897_0000%1.xml").arg(++n);
        voci << ZipDiProva::File(nome, fattura(f))
             << ZipDiProva::File(nome + QStringLiteral("_metaDato.xml"),
                                 Metadati({f.partitaIvaCedente, f.cedente, f.partitaIvaCessionario, f.cessionario,
                                           QString::fromLatin1(e.sdi)}));
    }
    const QString html = ZipMassivo::LeggiZipMassivo(zip(QStringLiteral("emesse.zip"), voci));
    const QStringList righe = Righe(html);
    // The title, the order line and the column heads come first, so the invoices start at index 3.
    // One supplier with two customers makes this a list of issued invoices. Numbers 10 and 9 have
    // the same date and 10 comes first, because numbers are compared as text, where "1" is before
    // "9".
    QCOMPARE(
        righe.mid(0, 8),
        (QStringList{QStringLiteral("Studio Velmorasti S.r.l. - 01234567897 - FATTURE EMESSE (5)"),
                     QStringLiteral("Elenco ordinato per Data e Nr.Fattura  dal 02-01-2024 al 05-03-2024"),
                     QStringLiteral("N.Ord.|Data SDI|Nr.Fattura|Data Fattura|Cliente|Imponibile|Imposta|Totale|Bollo"),
                     QStringLiteral("1|02-01-24|1|02-01-24|Beta S.p.A.|300,00|66,00|366,00|"),
                     QStringLiteral("2|21-01-24|3|20-01-24|Beta S.p.A.|50,00|11,00|61,00|"),
                     QStringLiteral("3|12-02-24|10|10-02-24|Gamma S.r.l.|200,00|44,00|244,00|2,00"),
                     QStringLiteral("4|11-02-24|9|10-02-24|Beta S.p.A.|100,00|22,00|122,00|"),
                     QStringLiteral("5|05-03-24|12|05-03-24|Gamma S.r.l.|10,00|2,20|12,20|")}));
    // Taxable amounts: 300 + 50 + 200 + 100 + 10 = 660. Tax: 66 + 11 + 44 + 22 + 2,20 = 145,20,
    // and the two together make 805,20. The stamp duty of 2,00 has its own column and is not in
    // the total.
    QCOMPARE(righe.at(8), QStringLiteral("TOTALI|660,00|145,20|805,20|2,00"));
    QVERIFY(html.startsWith(QLatin1String("<table style=\"width: 100%;\" align=\"center\"  border = \"1\">"
                                          "<table align=\"center\"  border = \"1\"> <tbody>")));
    QVERIFY(html.endsWith(ZipMassivo::RigaPiePagina()));
}

void TestZipMassivo::fattureRicevute()
{
    // Three suppliers, one customer: sorted by the SdI registration date.
    const struct
    {
        // The order by registration date differs from the order by invoice date, which would put
        // Epsilon first and Delta last. The rows also go in out of order.
        const char *fornitore, *piva, *numero, *data, *sdi;
    } ricevute[] = {{"Alfa & Figli S.n.c.", "33333333333", "A/7", "2024-05-01", "2024-05-09"},
                    {"Delta S.r.l.", "44444444444", "15", "2024-05-03", "2024-05-04"},
                    {"Epsilon S.p.A.", "55555555555", "2024/1", "2024-04-30", "2024-05-06"}};
    QList<ZipDiProva::Voce> voci;
    for (const auto &r : ricevute) {
        Fattura f;
        f.cedente = QString::fromUtf8(r.fornitore);
        f.partitaIvaCedente = QString::fromLatin1(r.piva);
        f.cessionario = QStringLiteral("Studio Velmorasti S.r.l.");
        f.partitaIvaCessionario = QStringLiteral("01234567897");
        f.numero = QString::fromLatin1(r.numero);
        f.data = QString::fromLatin1(r.data);
        // Only the last character of the number goes into the file name, since numbers such as
        // "A/7" contain a slash that would create a sub-folder in the archive.
        const QString nome = QStringLiteral("IT%1_%2.xml").arg(f.partitaIvaCedente, f.numero.right(1));
        voci << ZipDiProva::File(nome, fattura(f))
             << ZipDiProva::File(nome + QStringLiteral("_metaDato.xml"),
                                 Metadati({f.partitaIvaCedente, f.cedente.toHtmlEscaped(), f.partitaIvaCessionario,
                                           f.cessionario, QString::fromLatin1(r.sdi)}));
    }
    // The extension in capitals is accepted too; the table of estensione tries other spellings.
    const QString html = ZipMassivo::LeggiZipMassivo(zip(QStringLiteral("ricevute.ZIP"), voci));
    const QStringList righe = Righe(html);
    // The period runs over the registration dates, 4 to 9 May, and not over the invoice dates,
    // which start on 30 April. No stamp duty is set, so that cell stays empty instead of showing
    // 0,00.
    QCOMPARE(righe.mid(0, 6),
             (QStringList{QStringLiteral("Studio Velmorasti S.r.l. - 01234567897 - FATTURE RICEVUTE (3)"),
                          QStringLiteral("Elenco ordinato per Data SDI (Data Registrazione)  dal 04-05-2024 al "
                                         "09-05-2024"),
                          QStringLiteral("N.Ord.|Data SDI|Nr.Fattura|Data Fattura|Fornitore|Imponibile|Imposta|"
                                         "Totale|Bollo"),
                          QStringLiteral("1|04-05-24|15|03-05-24|Delta S.r.l.|100,00|22,00|122,00|"),
                          QStringLiteral("2|06-05-24|2024/1|30-04-24|Epsilon S.p.A.|100,00|22,00|122,00|"),
                          QStringLiteral("3|09-05-24|A/7|01-05-24|Alfa &amp; Figli S.n.c.|100,00|22,00|122,00|")}));
    // The name decoded from the metadata is escaped once more in the page.
    QVERIFY(!html.contains(QLatin1String("Alfa & Figli")));
}

void TestZipMassivo::senzaMetadati()
{
    Fattura a;
    a.numero = QStringLiteral("4");
    a.data = QStringLiteral("2024-06-02");
    // b starts as a copy, so the two invoices have the same supplier and differ in number, date
    // and customer.
    Fattura b = a;
    b.numero = QStringLiteral("2");
    b.data = QStringLiteral("2024-06-01");
    b.cessionario = QStringLiteral("Beta S.p.A.");
    b.partitaIvaCessionario = QStringLiteral("11111111111");
    // The names are taken from the invoices, since there is no metadata file. The text file is
    // passed over and does not enter the count in the title.
    const QString html = ZipMassivo::LeggiZipMassivo(
        zip(QStringLiteral("senzametadati.zip"), {ZipDiProva::File(QStringLiteral("a.xml"), fattura(a)),
                                                  ZipDiProva::File(QStringLiteral("b.xml"), fattura(b)),
                                                  ZipDiProva::File(QStringLiteral("leggimi.txt"), "non una fattura")}));
    const QStringList righe = Righe(html);
    // Same supplier and customer counts (2 and 1): more issued than received.
    QCOMPARE(
        righe.mid(0, 5),
        (QStringList{QStringLiteral("Studio Velmorasti S.r.l. - 01234567897 - FATTURE EMESSE (2)"),
                     QStringLiteral("Elenco ordinato per Data e Nr.Fattura  dal 01-06-2024 al 02-06-2024"),
                     QStringLiteral("N.Ord.|Data SDI|Nr.Fattura|Data Fattura|Cliente|Imponibile|Imposta|Totale|Bollo"),
                     QStringLiteral("1||2|01-06-24|Beta S.p.A.|100,00|22,00|122,00|"),
                     QStringLiteral("2||4|02-06-24|Rossi &amp; C. S.n.c.|100,00|22,00|122,00|")}));

    // One invoice alone: as many issued as received, so it counts as received.
    const QStringList una = Righe(ZipMassivo::LeggiZipMassivo(
        zip(QStringLiteral("una.zip"), {ZipDiProva::File(QStringLiteral("a.xml"), fattura(a))})));
    // In a list of received invoices the title names the customer, the one party they have in
    // common, and the column shows the supplier.
    QCOMPARE(una.first(), QStringLiteral("Rossi &amp; C. S.n.c. - 09876543210 - FATTURE RICEVUTE (1)"));
    QVERIFY(una.at(2).contains(QLatin1String("|Fornitore|")));
}

// The names of the parties keep their letters in the list, read from the
// metadata files (in the encoding they give) or from the invoices themselves.
void TestZipMassivo::lettereDeiNomi_data()
{
    QTest::addColumn<QString>("codifica"); // of the metadata files; "" none
    QTest::addColumn<bool>("fatturaUtf8");
    QTest::newRow("metadati UTF-8") << "UTF-8" << true;
    QTest::newRow("metadati windows-1252") << "windows-1252" << true;
    QTest::newRow("senza metadati, fatture UTF-8") << "" << true;
    QTest::newRow("senza metadati, fatture Windows-1252") << "" << false;
}

void TestZipMassivo::lettereDeiNomi()
{
    QFETCH(QString, codifica);
    QFETCH(bool, fatturaUtf8);
    // Two suppliers with one customer make a received list, so the names under test appear in the
    // column of the supplier.
    const QStringList fornitori{QStringLiteral("Società LIBERTÀ S.r.l."), QStringLiteral("MªF. Services & C.")};
    QList<ZipDiProva::Voce> voci;
    for (int i = 0; i < fornitori.size(); ++i) {
        Fattura f;
        f.cedente = fornitori.at(i);
        // Ten digits and the index make the eleven that a VAT number needs for the schema, and
        // keep the two suppliers apart.
        f.partitaIvaCedente = QStringLiteral("3333333333%1").arg(i);
        f.cessionario = QStringLiteral("Studio Velmorasti S.r.l.");
        f.partitaIvaCessionario = QStringLiteral("01234567897");
        f.numero = QString::number(i + 1);
        f.codifica = fatturaUtf8 ? FattureDiProva::Codifica::Utf8 : FattureDiProva::Codifica::Windows1252;
        const QString nome = QStringLiteral("IT%1_0000%2.xml").arg(f.partitaIvaCedente).arg(i + 1);
        voci << ZipDiProva::File(nome, fattura(f));
        // Without a metadata file the name can only come from the invoice, in the encoding chosen
        // above.
        if (codifica.isEmpty())
            continue;
        QByteArray metadati = Metadati({f.partitaIvaCedente, f.cedente.toHtmlEscaped(), f.partitaIvaCessionario,
                                        f.cessionario, QStringLiteral("2024-05-0%1").arg(i + 1)});
        // The metadata are built in UTF-8. For another encoding they are decoded, the declared
        // name is replaced and the text is encoded again, so that declaration and bytes agree.
        if (codifica != QLatin1String("UTF-8"))
            metadati = Codifiche::aWindows1252(QString::fromUtf8(metadati).replace(QStringLiteral("UTF-8"), codifica));
        voci << ZipDiProva::File(nome + QStringLiteral("_metaDato.xml"), metadati);
    }
    const QStringList righe = Righe(ZipMassivo::LeggiZipMassivo(zip(QStringLiteral("lettere.zip"), voci)));
    // Rows 3 and 4 are read below; without this check a short list would end in an index out of
    // range and not in a failed test.
    QVERIFY(righe.size() > 4);
    const QString elenco = righe.join(QLatin1Char('\n'));
    // The bars on both sides make sure that the whole cell is compared and not a piece of a
    // longer, garbled name.
    QVERIFY2(righe.at(3).contains(QStringLiteral("|Società LIBERTÀ S.r.l.|")), qPrintable(elenco));
    QVERIFY2(righe.at(4).contains(QStringLiteral("|MªF. Services &amp; C.|")), qPrintable(elenco));
}

void TestZipMassivo::fatturaFirmata_data()
{
    // The same signature as binary DER or as Base64 text; the reader must accept both under the
    // same file name.
    QTest::addColumn<bool>("base64");
    QTest::newRow("DER") << false;
    QTest::newRow("Base64") << true;
}

// A signed invoice is read from inside its signature.
void TestZipMassivo::fatturaFirmata()
{
    QFETCH(bool, base64);
    CertificatiDiProva certificati(m_dir.filePath(QStringLiteral("certificati")));
    QVERIFY2(certificati.Crea(), qPrintable(certificati.Errore()));
    Fattura f;
    f.numero = QStringLiteral("55");
    const QString xml = m_dir.filePath(QStringLiteral("firmata.xml"));
    const QString p7m = xml + QStringLiteral(".p7m");
    QFile file(xml);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fattura(f));
    // The signing reads the file by its name, so the content must have been written out before.
    file.close();
    QVERIFY2(certificati.FirmaP7m(xml, p7m, base64), qPrintable(certificati.Errore()));
    QFile firmato(p7m);
    QVERIFY(firmato.open(QIODevice::ReadOnly));
    const QString nome = QStringLiteral("IT01234567897_00055.xml.p7m");
    const QString html = ZipMassivo::LeggiZipMassivo(
        zip(QStringLiteral("firmate.zip"),
            {ZipDiProva::File(nome, firmato.readAll()),
             ZipDiProva::File(nome + QStringLiteral("_metaDato.xml"),
                              Metadati({f.partitaIvaCedente, f.cedente, f.partitaIvaCessionario, f.cessionario,
                                        QStringLiteral("2024-07-01")}))}));
    // The metadata give the registration date but neither the number nor the amounts, so 55 and
    // 122,00 in the right cells prove that the signed content was opened.
    QCOMPARE(Righe(html).at(3), QStringLiteral("1|01-07-24|55|31-03-26|Studio Velmorasti S.r.l.|100,00|22,00|122,00|"));
}

void TestZipMassivo::firmaNonDecodificata()
{
    Fattura f;
    const QString nome = QStringLiteral("IT01234567897_00009.xml.p7m");
    const QString html = ZipMassivo::LeggiZipMassivo(
        zip(QStringLiteral("firmata.zip"),
            {ZipDiProva::File(nome, QByteArray::fromHex("3082010000") + " non una firma"),
             ZipDiProva::File(nome + QStringLiteral("_metaDato.xml"),
                              Metadati({f.partitaIvaCedente, f.cedente, f.partitaIvaCessionario, f.cessionario,
                                        QStringLiteral("2024-07-01")}))}));
    // The invoice is still listed: date and supplier come from the metadata, the message takes the
    // place of the number, with a blank in front, and the amounts are zero. The reading does not
    // stop with an error.
    QCOMPARE(Righe(html).at(3), QStringLiteral("1|01-07-24| Firma non decodificata||Studio Velmorasti S.r.l.|0,00|0,00|"
                                               "0,00|"));
}

void TestZipMassivo::nomiDiversiSoloPerMaiuscole()
{
    Fattura a;
    a.numero = QStringLiteral("1");
    Fattura b = a;
    b.numero = QStringLiteral("2");
    // On a file system that ignores case the second file would overwrite the first, and the list
    // would show one number twice.
    const QString html = ZipMassivo::LeggiZipMassivo(
        zip(QStringLiteral("maiuscole.zip"), {ZipDiProva::File(QStringLiteral("a.xml"), fattura(a)),
                                              ZipDiProva::File(QStringLiteral("A.XML"), fattura(b))}));
    const QStringList righe = Righe(html);
    // Field 2 is the invoice number, after the order number and the registration date.
    QCOMPARE(righe.at(3).section(QLatin1Char('|'), 2, 2), QStringLiteral("1"));
    QCOMPARE(righe.at(4).section(QLatin1Char('|'), 2, 2), QStringLiteral("2"));
    // The second file is extracted under a name with "(1)" in front, whatever the file system. The
    // files are still in the extraction folder after the call, which is what makes this check
    // possible.
    QVERIFY(QFileInfo::exists(ZipMassivo::CartellaEstrazione() + QStringLiteral("(1)A.XML")));
}

void TestZipMassivo::sottocartelle()
{
    Fattura f;
    f.numero = QStringLiteral("77");
    const QString nome = QStringLiteral("2024/giugno/IT01234567897_00077.xml");
    // The archive also has an entry for the folder itself, without content, which must not be
    // taken for an invoice. Invoice and metadata lie in the same sub-folder and are still matched.
    const QStringList righe = Righe(ZipMassivo::LeggiZipMassivo(
        zip(QStringLiteral("cartelle.zip"),
            {ZipDiProva::File(QStringLiteral("2024/"), QByteArray()), ZipDiProva::File(nome, fattura(f)),
             ZipDiProva::File(nome + QStringLiteral("_metaDato.xml"),
                              Metadati({f.partitaIvaCedente, f.cedente, f.partitaIvaCessionario, f.cessionario,
                                        QStringLiteral("2024-06-30")}))})));
    QCOMPARE(righe.at(3), QStringLiteral("1|30-06-24|77|31-03-26|Studio Velmorasti S.r.l.|100,00|22,00|122,00|"));
}

void TestZipMassivo::estensione_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("letto");
    QTest::newRow("minuscolo") << QStringLiteral("fatture.zip") << true;
    QTest::newRow("misto") << QStringLiteral("fatture.ZiP") << true;
    // The file is a real zip in spite of its name: it is the extension that is judged, and the
    // result is an empty text and no error.
    QTest::newRow("7z") << QStringLiteral("fatture.7z") << false;
}

void TestZipMassivo::estensione()
{
    QFETCH(QString, nome);
    QFETCH(bool, letto);
    const QString z = zip(nome, {ZipDiProva::File(QStringLiteral("a.xml"), fattura(Fattura{}))});
    QCOMPARE(ZipMassivo::LeggiZipMassivo(z).isEmpty(), !letto);
}

void TestZipMassivo::nessunaFattura()
{
    // The folder name holds the three characters that HTML must escape. It is created first
    // because zip does not create folders.
    QDir().mkpath(m_dir.filePath(QStringLiteral("R&S <2024>")));
    const QString z = zip(QStringLiteral("R&S <2024>/vuoto.zip"),
                          {ZipDiProva::File(QStringLiteral("leggimi.txt"), "niente fatture")});
    // An archive without invoices gives a message for the page, not an empty text, which is what a
    // wrong extension gives. The message shows the full path.
    QCOMPARE(ZipMassivo::LeggiZipMassivo(z),
             QStringLiteral("<H2>Il file ") + z.toHtmlEscaped() +
                 QStringLiteral("<P>non contiene files di tipo <I> Fatture e Corrispettivi</I>.</H2>"));
    // Makes sure that the path really contained something to escape, or the comparison above would
    // prove less than it seems to.
    QVERIFY(z.toHtmlEscaped().contains(QLatin1String("R&amp;S &lt;2024&gt;")));
}

void TestZipMassivo::vociFuoriCartella_data()
{
    QTest::addColumn<QList<ZipDiProva::Voce>>("voci");
    QTest::addColumn<QString>("voce");
    // A harmless entry comes first in each archive: it could be extracted before the bad one is
    // met, so the test can see whether it is left behind.
    const auto buona = ZipDiProva::File(QStringLiteral("a.xml"), "<FatturaElettronicaHeader/>");
    QTest::newRow("risalita") << QList<ZipDiProva::Voce>{buona, ZipDiProva::File(QStringLiteral("../fuori.xml"), "x")}
                              << QStringLiteral("../fuori.xml");
    // Goes down one folder and up two, so it ends one level above. A check limited to names that
    // start with ".." would let it through.
    QTest::newRow("in mezzo") << QList<ZipDiProva::Voce>{buona,
                                                         ZipDiProva::File(QStringLiteral("a/../../fuori.xml"), "x")}
                              << QStringLiteral("a/../../fuori.xml");
    QTest::newRow("assoluto") << QList<ZipDiProva::Voce>{buona, ZipDiProva::File(QStringLiteral("/tmp/fuori.xml"), "x")}
                              << QStringLiteral("/tmp/fuori.xml");
    // The name stays inside the folder, but the entry is a symbolic link that points elsewhere, so
    // the name alone is not enough to judge it.
    QTest::newRow("collegamento") << QList<ZipDiProva::Voce>{buona, ZipDiProva::Collegamento(QStringLiteral("link.xml"),
                                                                                             "/etc/passwd")}
                                  << QStringLiteral("link.xml");
}

// The whole archive is refused with a message naming the entry; nothing is
// listed, nothing is left in the folder, nothing lands outside.
void TestZipMassivo::vociFuoriCartella()
{
    QFETCH(QList<ZipDiProva::Voce>, voci);
    QFETCH(QString, voce);
    const QString z = zip(QStringLiteral("ostile.zip"), voci);
    // Stays empty if no error is thrown, and then the comparison with the message fails.
    QString messaggio;
    try {
        (void)ZipMassivo::LeggiZipMassivo(z);
    } catch (const Errore &e) {
        messaggio = e.Descrizione();
    }
    // The archive is given by its file name without the path, the entry by its name exactly as it
    // stands in the archive.
    QCOMPARE(messaggio, QStringLiteral("L'archivio \"ostile.zip\" contiene il file \"") + voce +
                            QStringLiteral("\", che verrebbe estratto fuori dalla cartella di destinazione. "
                                           "L'archivio non è stato estratto."));
    // QDir::System makes the listing include links whose target does not exist, which would
    // otherwise go unnoticed.
    QCOMPARE(QDir(ZipMassivo::CartellaEstrazione()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList());
    QVERIFY(!QFileInfo::exists(tqVersioni::CartellaTemp() + QStringLiteral("fuori.xml")));
}

void TestZipMassivo::leggiMetadato_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("valore");
    const QString m = QStringLiteral("<nome>cedentepiva</nome><valore>0123</valore>"
                                     "<nome>cedentedenominazione</nome><valore>Alfa</valore>");
    QTest::newRow("campo") << m << QStringLiteral("cedentedenominazione") << QStringLiteral("Alfa");
    // The first field whose name begins with the given text is taken: "cedente" finds
    // "cedentepiva" and gives 0123. Callers need the full name to be sure of the field they get.
    QTest::newRow("prefisso") << m << QStringLiteral("cedente") << QStringLiteral("0123");
    // Upper and lower case count, so a name written differently is a field not found.
    QTest::newRow("maiuscole") << m << QStringLiteral("CedentePiva") << QString();
    QTest::newRow("mancante") << m << QStringLiteral("cessionariopiva") << QString();
    // A missing value and one that is never closed give an empty text, the same as a missing
    // field.
    QTest::newRow("senza valore") << QStringLiteral("<nome>a</nome>") << QStringLiteral("a") << QString();
    QTest::newRow("senza chiusura") << QStringLiteral("<nome>a</nome><valore>1") << QStringLiteral("a") << QString();
}

void TestZipMassivo::leggiMetadato()
{
    QFETCH(QString, testo);
    QFETCH(QString, nome);
    QFETCH(QString, valore);
    QCOMPARE(ZipMassivo::LeggiMetadato(testo, nome), valore);
}

void TestZipMassivo::piePagina()
{
    const QStringList v = tqVersioni::VersioneProgramma().split(QLatin1Char('.'));
    // The third part of the version is filled with zeros to four digits: 1.2.34 is shown as
    // 1.2.0034. The version must have at least three parts.
    const QString versione = v.at(0) + QLatin1Char('.') + v.at(1) + QLatin1Char('.') +
                             QStringLiteral("%1").arg(v.at(2).toInt(), 4, 10, QLatin1Char('0'));
    // No address has been set in the redirected settings, so this is the default one.
    QCOMPARE(Righe(ZipMassivo::RigaPiePagina()),
             QStringList{QStringLiteral("<BR>Stampa eseguita con il software Velmorasti (ver.") + versione +
                         QStringLiteral(") - https://www.zivedirovudvarneto.it")});
    // The address contains an "&" to show that a value from the settings is escaped before it
    // enters the page.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("IndirizzoSitoProduttore"),
                              QStringLiteral("https://esempio.it/?a=1&b=2"));
    QVERIFY(ZipMassivo::RigaPiePagina().contains(QLatin1String(") - https://esempio.it/?a=1&amp;b=2&nbsp;</TD></TR>\r\n"
                                                               "</tbody></table>")));
    // Takes the setting away again, so that the default address is back for whatever runs
    // afterwards.
    Impostazioni::Elimina(Impostazioni::ChiaveProgramma, QStringLiteral("IndirizzoSitoProduttore"));
}

PROVA_GUILESS_MAIN(TestZipMassivo)
} // namespace tst_zipmassivo

#include "tst_zipmassivo.moc"
