// The invoices the tests build are valid against the official schema in
// every form the builder offers, and the schema check fails on a broken one.
#include "support/FattureDiProva.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_fatturediprova {

using namespace FattureDiProva;

// Builds invoices and notifications with the FattureDiProva helpers, writes each to a temporary
// folder and validates the file against the matching schema. The data functions pass plain
// numbers, which the tests turn into builder settings. Two further tests guard the tools
// themselves: one damages a valid file and expects a refusal that names the missing element, the
// other looks at the raw bytes for the encoding.
class tst_FattureDiProva : public QObject
{
    Q_OBJECT

private slots:
    void valida_data();
    void valida();
    void notificaValida_data();
    void notificaValida();
    void invalidaRifiutata();
    void codificaDeiByte();
};

void tst_FattureDiProva::valida_data()
{
    QTest::addColumn<int>("caso");
    QTest::newRow("FPR12 TD01 UTF-8") << 0;
    QTest::newRow("FPA12 TD04 Windows-1252") << 1;
    QTest::newRow("bollo, natura, causali, allegati") << 2;
    QTest::newRow("radice senza prefisso, xmlns vuoto") << 3;
    QTest::newRow("foglio di stile e firma XML") << 4;
    QTest::newRow("2 KB") << 5;
    QTest::newRow("200 KB") << 6;
}

void tst_FattureDiProva::valida()
{
    QFETCH(int, caso);
    Fattura f;
    // Case 0 has no branch of its own: it falls to default and checks the builder's untouched
    // invoice.
    switch (caso) {
    case 1:
        f.formato = QStringLiteral("FPA12");
        f.tipoDocumento = QStringLiteral("TD04");
        f.codifica = Codifica::Windows1252;
        // Both "à" and "°" lie outside ASCII but exist in Windows-1252, so a file whose bytes
        // disagree with its declared encoding would show up here.
        f.linee[0].descrizione = QStringLiteral("Quantità: 2 - N° 5");
        break;
    case 2: {
        f.bolloCentesimi = 200;
        f.causali = {QStringLiteral("Saldo"), QStringLiteral("Rif. ordine 5")};
        Linea esente;
        esente.aliquota = 0;
        esente.natura = QStringLiteral("N2.2");
        // Appended after the default line, so the invoice has one taxed and one exempt line.
        f.linee.append(esente);
        Allegato a;
        a.descrizione = QStringLiteral("Dettaglio ore");
        a.compressione = QStringLiteral("ZIP");
        a.caratteriPerRiga = 64;
        // A fully described attachment next to a default one, so that one file covers both the
        // optional fields and their absence.
        f.allegati = {a, Allegato{}};
        break;
    }
    case 3:
        f.prefisso.clear();
        break;
    case 4:
        f.foglioStile = QStringLiteral("fatturapa_v1.2.2.xsl");
        f.firmaXml = true;
        break;
    case 5:
        f = DiDimensione(2 * 1024, 7);
        break;
    case 6:
        f = DiDimensione(200 * 1024, 8);
        break;
    default:
        break;
    }
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("IT01234567897_00001.xml"));
    QVERIFY(Scrivi(f, file));
    VERIFICA_SCHEMA(file);
    if (caso >= 5) {
        const qint64 atteso = caso == 5 ? 2 * 1024 : 200 * 1024;
        const qint64 dimensione = QFileInfo(file).size();
        // The size is only approximate: strictly between half and double the request, so 1025 to
        // 4095 bytes for 2 KB.
        QVERIFY2(dimensione > atteso / 2 && dimensione < atteso * 2, qPrintable(QString::number(dimensione)));
    }
}

void tst_FattureDiProva::notificaValida_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("utf16");
    QTest::addColumn<QString>("nome");
    // The type travels as an int and is cast back in the test, which spares registering the enum
    // as a column type.
    QTest::newRow("ricevuta di consegna")
        << int(TipoNotifica::RicevutaConsegna) << false << "IT01234567897_00001_RC_001.xml";
    QTest::newRow("notifica di scarto") << int(TipoNotifica::NotificaScarto) << false
                                        << "IT01234567897_00001_NS_001.xml";
    QTest::newRow("mancata consegna") << int(TipoNotifica::NotificaMancataConsegna) << false
                                      << "IT01234567897_00001_MC_001.xml";
    QTest::newRow("ricevuta in UTF-16") << int(TipoNotifica::RicevutaConsegna) << true
                                        << "IT01234567897_00001_RC_001.xml";
}

void tst_FattureDiProva::notificaValida()
{
    QFETCH(int, tipo);
    QFETCH(bool, utf16);
    QFETCH(QString, nome);
    Notifica n;
    n.tipo = TipoNotifica(tipo);
    n.utf16 = utf16;
    // The type alone decides the RC, NS or MC part of the name; the UTF-16 row expects the same
    // name as the plain receipt.
    QCOMPARE(NomeFileNotifica(n), nome);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(nome);
    QVERIFY(Scrivi(n, file));
    VERIFICA_SCHEMA_MESSAGGI(file);
    // Compared with the flag so that it works both ways: the little-endian mark FF FE must open
    // the UTF-16 file and must not open the other.
    QCOMPARE(Byte(n).startsWith("\xff\xfe<\0?\0x\0m\0l\0"), utf16);
}

// The helper fails on what is not valid: an invoice without its number.
void tst_FattureDiProva::invalidaRifiutata()
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("senza_numero.xml"));
    QVERIFY(Scrivi(Fattura{}, file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    // Relies on the builder's default number being 1. If the text were not found the file would
    // stay valid and the check below would fail, so the test cannot pass by accident.
    b.replace("<Numero>1</Numero>", "");
    // Reading left the position at the end; shrinking to zero brings it back to the start, and no
    // tail of the longer text survives.
    f.resize(0);
    f.write(b);
    // Flushes the new text to disk before the validator opens the same path.
    f.close();
    QString errori;
    QVERIFY(!ValidaSchema(file, SchemaFattura(), &errori));
    // The error must name the removed element, otherwise a refusal for some unrelated reason would
    // pass.
    QVERIFY2(errori.contains(QLatin1String("Numero")), qPrintable(errori));
}

// The bytes follow the encoding asked: "à" is one byte in Windows-1252, two in UTF-8.
void tst_FattureDiProva::codificaDeiByte()
{
    Fattura f;
    f.linee[0].descrizione = QStringLiteral("Quantità");
    QVERIFY(Byte(f).contains("Quantit\xc3\xa0"));
    f.codifica = Codifica::Windows1252;
    // The "<" right after the single byte E0 shows that the description ends there, with no second
    // byte for the letter.
    QVERIFY(Byte(f).contains("Quantit\xe0<"));
    QVERIFY(Byte(f).startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
}

PROVA_GUILESS_MAIN(tst_FattureDiProva)
} // namespace tst_fatturediprova

#include "tst_fatturediprova.moc"
