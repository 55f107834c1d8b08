// The reader of dBASE III tables on files written by shapelib in the test
// (the memo file, which shapelib does not write, by the test itself): the
// columns, values by kind, texts in the MS-DOS code page, deleted rows, memos,
// and the files it refuses.
#include "support/TabellaDbfDiProva.h"

#include "common/Errore.h"
#include "exchange/TabellaDbf.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_tabelladbf {

namespace {

using Tipo = TabellaOrigine::Tipo;

// CLI0 with a text, a short and a long number, an amount, a date, a flag and a
// memo: row 0 with "Città Srl" in code page 850 (à is 0x85), row 1 deleted,
// row 2 with empty values.
void ScriviTabella(const QString &file, const char *codePage)
{
    TabellaDbfDiProva::Scrivi(
        file,
        {{"RAGSOC", 30},
         {"PREF", 4, 'N'},
         {"CODCLI", 6, 'N'},
         {"GEN", 10, 'N', 2},
         {"DATALI", 8, 'D'},
         {"ATTIVO", 1, 'L'},
         {"BNOTES", 10, 'M'}},
        {{QByteArray("Citt\x85 Srl"), 543, 123456, 1234.5, QDate(2024, 3, 17), true, "1"},
         {"Cancellato"},
         {"  Spazi a sinistra", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}},
        codePage, {1});
}

// The memo file: a header block, then the memo of block 1 ended by two 0x1A.
void ScriviMemo(const QString &file)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray blocco0(512, '\0');
    blocco0[0] = 3; // the next free block
    f.write(blocco0);
    QByteArray testo = QByteArray("Nota su pi\x97 righe\r\nseconda riga") + "\x1A\x1A";
    testo.resize(1024, '\0');
    f.write(testo);
}

} // namespace

class TestTabellaDbf : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void colonne();
    void valori_data();
    void valori();
    void codePage();
    void trovaFile();
    void nomeInLettereMiste_data();
    void nomeInLettereMiste();
    void molteRighe();
    void rifiuti_data();
    void rifiuti();
    void memoDanneggiato();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString cartella() const { return m_dir->path() + QLatin1Char('/'); }
};

void TestTabellaDbf::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ScriviTabella(cartella() + QStringLiteral("cli0.dbf"), "LDID/2");
    ScriviMemo(cartella() + QStringLiteral("CLI0.DBT"));
}

void TestTabellaDbf::colonne()
{
    QString motivo;
    const auto t = TabellaDbf::ApriInCartella(cartella(), QStringLiteral("CLI0"), &motivo);
    QVERIFY2(t, qPrintable(motivo));
    QStringList c;
    for (const TabellaOrigine::Colonna &k : t->Colonne())
        c << QStringLiteral("%1 %2 %3").arg(k.nome).arg(int(k.tipo)).arg(k.larghezza);
    QCOMPARE(c, (QStringList{QStringLiteral("RAGSOC %1 30").arg(int(Tipo::Testo)),
                             QStringLiteral("PREF %1 4").arg(int(Tipo::Intero16)),
                             QStringLiteral("CODCLI %1 6").arg(int(Tipo::Intero)),
                             QStringLiteral("GEN %1 10").arg(int(Tipo::Numero)),
                             QStringLiteral("DATALI %1 8").arg(int(Tipo::Data)),
                             QStringLiteral("ATTIVO %1 1").arg(int(Tipo::SiNo)),
                             QStringLiteral("BNOTES %1 10").arg(int(Tipo::Memo))}));
    QCOMPARE(t->NumeroRighe(), 2); // the deleted row is not listed
    QCOMPARE(t->IndiceColonna(QStringLiteral("codcli")), 2);
    QCOMPARE(t->IndiceColonna(QStringLiteral("manca")), -1);
}

void TestTabellaDbf::valori_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QVariant>("atteso");
    QTest::newRow("testo cp850") << 0 << "RAGSOC" << QVariant(QStringLiteral("Città Srl"));
    QTest::newRow("intero corto") << 0 << "Pref" << QVariant(qint32(543));
    QTest::newRow("intero") << 0 << "CODCLI" << QVariant(qint64(123456));
    QTest::newRow("decimali") << 0 << "GEN" << QVariant(1234.5);
    QTest::newRow("data") << 0 << "DATALI" << QVariant(QDate(2024, 3, 17));
    QTest::newRow("logico") << 0 << "ATTIVO" << QVariant(true);
    QTest::newRow("memo") << 0 << "BNOTES" << QVariant(QStringLiteral("Nota su più righe\r\nseconda riga"));
    QTest::newRow("spazi a sinistra restano") << 1 << "RAGSOC" << QVariant(QStringLiteral("  Spazi a sinistra"));
    QTest::newRow("numero vuoto") << 1 << "CODCLI" << QVariant();
    QTest::newRow("data vuota") << 1 << "DATALI" << QVariant();
    QTest::newRow("logico vuoto") << 1 << "ATTIVO" << QVariant();
    QTest::newRow("memo vuoto") << 1 << "BNOTES" << QVariant();
    QTest::newRow("colonna mancante") << 0 << "INDIR" << QVariant();
}

void TestTabellaDbf::valori()
{
    QFETCH(int, riga);
    QFETCH(QString, colonna);
    QFETCH(QVariant, atteso);
    const auto t = TabellaDbf::ApriInCartella(cartella(), QStringLiteral("CLI0"));
    QVERIFY(t);
    const QVariant v = t->Valore(riga, colonna);
    QCOMPARE(v.isNull(), atteso.isNull());
    if (!atteso.isNull())
        QCOMPARE(v, atteso);
}

void TestTabellaDbf::codePage()
{
    // A file whose language byte names Windows' code page.
    ScriviTabella(cartella() + QStringLiteral("ANSI.DBF"), "LDID/87");
    const auto t = TabellaDbf::ApriInCartella(cartella(), QStringLiteral("ANSI"));
    QVERIFY(t);
    QCOMPARE(t->CodePage(), QByteArray("CP1252"));
    // 0x85 is "…" in Windows-1252.
    QCOMPARE(t->Valore(0, 0).toString(), QStringLiteral("Citt… Srl"));
    const auto dos = TabellaDbf::Apri(cartella() + QStringLiteral("cli0.dbf"));
    QCOMPARE(dos->CodePage(), QByteArray("CP850"));
}

void TestTabellaDbf::trovaFile()
{
    QCOMPARE(TabellaDbf::TrovaFile(cartella(), QStringLiteral("CLI0.DBF")), cartella() + QStringLiteral("cli0.dbf"));
    QCOMPARE(TabellaDbf::TrovaFile(cartella(), QStringLiteral("PRO0.DBF")), QString());
}

void TestTabellaDbf::nomeInLettereMiste_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("minuscole") << "cli0.dbf";
    QTest::newRow("maiuscole") << "CLI0.DBF";
    QTest::newRow("estensione mista") << "CLI0.Dbf";
    QTest::newRow("tutto misto") << "Cli0.dBf";
}

void TestTabellaDbf::nomeInLettereMiste()
{
    // The file keeps the letter case an MS-DOS copy gave it; it opens all the same.
    QFETCH(QString, nome);
    if (nome != QLatin1String("cli0.dbf"))
        QVERIFY(QFile::rename(cartella() + QStringLiteral("cli0.dbf"), cartella() + nome));
    QString motivo;
    const auto t = TabellaDbf::ApriInCartella(cartella(), QStringLiteral("CLI0"), &motivo);
    QVERIFY2(t, qPrintable(motivo));
    QCOMPARE(t->NumeroRighe(), 2);
    QCOMPARE(t->Valore(0, QStringLiteral("RAGSOC")).toString(), QStringLiteral("Città Srl"));
    QCOMPARE(t->Valore(0, QStringLiteral("BNOTES")).toString(), QStringLiteral("Nota su più righe\r\nseconda riga"));
}

void TestTabellaDbf::molteRighe()
{
    // A table larger than what is read at once: every row comes back with its
    // values, the deleted ones left out, read forwards and backwards.
    const QString file = cartella() + QStringLiteral("lic0.dbf");
    constexpr int Righe = 6000;
    QList<QVariantList> righe;
    QList<int> cancellate;
    for (int n = 0; n < Righe; ++n) {
        righe.append({n, QByteArray("Licenza " + QByteArray::number(n) + " \x85"), QDate(2020, 1, 1).addDays(n)});
        if (n % 7 == 3)
            cancellate << n;
    }
    TabellaDbfDiProva::Scrivi(file, {{"CLIENT", 6, 'N'}, {"NOTEL1", 100}, {"DATALI", 8, 'D'}}, righe, "LDID/2",
                              cancellate);
    const auto t = TabellaDbf::Apri(file);
    QVERIFY(t);
    QList<int> attese;
    for (int n = 0; n < Righe; ++n)
        if (n % 7 != 3)
            attese << n;
    QCOMPARE(t->NumeroRighe(), attese.size());
    const auto verifica = [&](int r) {
        const int n = attese.at(r);
        QCOMPARE(t->Valore(r, 0).toLongLong(), qint64(n));
        QCOMPARE(t->Valore(r, 1).toString(), QStringLiteral("Licenza %1 à").arg(n));
        QCOMPARE(t->Valore(r, 2).toDate(), QDate(2020, 1, 1).addDays(n));
    };
    for (int r = 0; r < attese.size(); ++r)
        verifica(r);
    for (int r = attese.size() - 1; r >= 0; r -= 97)
        verifica(r);
}

void TestTabellaDbf::rifiuti_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("mancante") << "mancante";
    QTest::newRow("collegamento") << "link";
    QTest::newRow("cartella") << "cartella";
    QTest::newRow("non dbf") << "testo";
}

void TestTabellaDbf::rifiuti()
{
    QFETCH(QString, caso);
    const QString file = cartella() + QStringLiteral("X.DBF");
    if (caso == QLatin1String("link"))
        QVERIFY(QFile::link(cartella() + QStringLiteral("cli0.dbf"), file));
    if (caso == QLatin1String("cartella"))
        QVERIFY(QDir().mkpath(file));
    if (caso == QLatin1String("testo")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("non sono una tabella");
    }
    QString motivo;
    QVERIFY(!TabellaDbf::Apri(file, &motivo));
    QVERIFY(!motivo.isEmpty());
}

void TestTabellaDbf::memoDanneggiato()
{
    // The memo file cut short: the row cannot be read, and says so.
    QFile f(cartella() + QStringLiteral("CLI0.DBT"));
    QVERIFY(f.resize(100));
    const auto t = TabellaDbf::ApriInCartella(cartella(), QStringLiteral("CLI0"));
    QVERIFY(t);
    QVERIFY_THROWS_EXCEPTION(Errore, t->Valore(0, QStringLiteral("BNOTES")));
}

PROVA_APPLESS_MAIN(TestTabellaDbf)
} // namespace tst_tabelladbf

#include "tst_tabelladbf.moc"
