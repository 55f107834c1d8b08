// The files of a support request: the request text and the request archive
// (a real zip, read back), and the in-use check of the company.
#include "cases/RichiestaAssistenza.h"

#include "common/tqSistema.h"
#include "database/BloccoAzienda.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_richiestaassistenza {

namespace ra = RichiestaAssistenza;

class TestRichiestaAssistenza : public QObject
{
    Q_OBJECT

private slots:
    void archivio_data();
    void archivio();
    void aziendaLibera();
};

void TestRichiestaAssistenza::archivio_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QStringList>("voci");
    QTest::newRow("solo richiesta") << false << QStringList{"RICHIESTA.TMP"};
    QTest::newRow("con gli archivi") << true << QStringList{"RICHIESTA.TMP", "Velmorasti.TQB"};
}

void TestRichiestaAssistenza::archivio()
{
    QFETCH(bool, backup);
    QFETCH(QStringList, voci);
    QTemporaryDir azienda, temp, lavoro;
    const QString cAzienda = azienda.path() + QLatin1Char('/');
    QVERIFY(ra::ScriviRichiesta(cAzienda, QStringLiteral("Stampa"), QStringLiteral("Non va più"), false));
    QFile backupFile(lavoro.filePath(QStringLiteral("Velmorasti.TQB")));
    QVERIFY(backupFile.open(QIODevice::WriteOnly));
    backupFile.write("copia");
    backupFile.close();

    ra::Archivio a;
    a.cCartella = temp.path() + QLatin1Char('/');
    a.cFileRichiesta = cAzienda + QStringLiteral("RICHIESTA.TMP");
    a.cFileBackup = backup ? backupFile.fileName() : QString();
    a.cMittente = QStringLiteral("Studio Rossi");
    a.cUtente = QStringLiteral("mario");
    a.cOggetto = QStringLiteral("Stampa");
    QString errore;
    const QString file = ra::CreaArchivioRichiesta(a, &errore);
    QVERIFY2(!file.isEmpty(), qPrintable(errore));
    QCOMPARE(file, a.cCartella + QStringLiteral("Velmorasti.TQB"));
    QCOMPARE(tqSistema::VociZip(file), voci);
    // The text read back as the service reads it.
    QTemporaryDir estratti;
    tqSistema::EstraiZip(estratti.path(), file, QStringLiteral("RICHIESTA.TMP"));
    QFile t(estratti.filePath(QStringLiteral("RICHIESTA.TMP")));
    QVERIFY(t.open(QIODevice::ReadOnly));
    QCOMPARE(t.readAll(), QByteArray("OGGETTO:\r\nStampa\r\nDESCRIZIONE:\r\nNon va pi\xF9"));
    // A missing text writes no archive.
    a.cFileRichiesta = cAzienda + QStringLiteral("manca.TMP");
    QFile::remove(file);
    QVERIFY(ra::CreaArchivioRichiesta(a).isEmpty());
    QVERIFY(!QFile::exists(file));
}

void TestRichiestaAssistenza::aziendaLibera()
{
    QTemporaryDir azienda;
    const QString cartella = azienda.path() + QLatin1Char('/');
    QVERIFY(ra::AziendaLibera(cartella));
    {
        BloccoAzienda::Esclusivo altro(cartella); // another program at work on the company
        QVERIFY(altro.Preso());
        QVERIFY(!ra::AziendaLibera(cartella));
    }
    QVERIFY(ra::AziendaLibera(cartella));
    // A missing folder counts as free; it is no reason to refuse.
    QVERIFY(!ra::ScriviRichiesta(cartella + QStringLiteral("manca/"), QStringLiteral("x"), QStringLiteral("y"), false));
}

PROVA_GUILESS_MAIN(TestRichiestaAssistenza)
} // namespace tst_richiestaassistenza

#include "tst_richiestaassistenza.moc"
