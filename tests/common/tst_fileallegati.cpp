// The rules of attached files: their names, their copies that never replace
// a file, and their removal with the emptied folder.
#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tst_fileallegati {

// Exercises the FileAllegati functions, from plain name and path rules to copies and removals of
// real files. The table-driven cases rely on Qt Test running a _data slot first and then the slot
// of the same name once per row, with QFETCH reading the columns by name. The copy, removal and
// outside-path cases each build their own QTemporaryDir, so they share no files and can run in any
// order. They prepare the disk with scrivi, call the function under test, then look at what the
// folder still holds, because a refused call must leave the other files alone.
class TestFileAllegati : public QObject
{
    Q_OBJECT

private slots:
    void verificaNomeFile_data();
    void verificaNomeFile();
    void verificaNomeAllegato_data();
    void verificaNomeAllegato();
    void estensioneFile_data();
    void estensioneFile();
    void nomeSenzaEstensione_data();
    void nomeSenzaEstensione();
    void copia_data();
    void copia();
    void elimina();
    void percorsoFuoriCartella();

private:
    // Creates the missing parent folders first, so a case can name a file deep inside an empty
    // temporary folder. The QFile closes when it goes out of scope, so the content is written out
    // before the function under test runs.
    static void scrivi(const QString &percorso, const QByteArray &contenuto)
    {
        QDir().mkpath(QFileInfo(percorso).absolutePath());
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    // A file that cannot be opened reads as empty. The callers compare with non-empty text, so a
    // missing file still fails their check.
    static QByteArray leggi(const QString &percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

void TestFileAllegati::verificaNomeFile_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("valido");
    QTest::newRow("semplice") << "Contratto 2024" << true;
    QTest::newRow("con estensione") << "archivio.tar.gz" << true;
    QTest::newRow("vuoto") << "" << false;
    QTest::newRow("barra") << "../Rubrica/x" << false;
    QTest::newRow("barra sola") << "a/b" << false;
    QTest::newRow("punti") << ".." << false;
    // Two dots in a row are refused inside a longer name too, while the single dots of
    // "archivio.tar.gz" are accepted.
    QTest::newRow("punti in mezzo") << "a..pdf" << false;
    QTest::newRow("tabulazione") << "a\tb" << false;
    QTest::newRow("a capo") << "a\nb" << false;
    // Adds one row per forbidden character, for example "a*b". The character is part of the row's
    // label, so a failure tells which one was let through.
    for (const QChar c : QStringLiteral("\"*/:<>?\\|"))
        QTest::newRow(qPrintable(QStringLiteral("carattere %1").arg(c))) << QStringLiteral("a%1b").arg(c) << false;
}

void TestFileAllegati::verificaNomeFile()
{
    QFETCH(QString, nome);
    QFETCH(bool, valido);
    // The function returns the reason for a refusal, so an empty text means the name is accepted
    // and isEmpty() compares directly with valido.
    QCOMPARE(FileAllegati::VerificaNomeFile(nome).isEmpty(), valido);
}

void TestFileAllegati::verificaNomeAllegato_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("estensione");
    QTest::addColumn<QString>("motivo"); // "" accepted; else how the reason begins
    // This is a whole message, while vietati below is just the beginning of one; the test compares
    // with startsWith, so both forms fit the same column.
    const QString punto = QStringLiteral("Nome del file non valido: non può terminare con un punto.");
    const QString vietati = QStringLiteral("Nome del file non valido: non può contenere");
    QTest::newRow("con punti in mezzo") << "verbale.marzo"
                                        << ".pdf"
                                        << "";
    QTest::newRow("senza estensione") << "LEGGIMI"
                                      << ""
                                      << "";
    // Joined with its extension this name would be "nome..pdf", which also holds two dots in a
    // row. The row expects the reason about the final dot, so that rule must win over the one
    // about forbidden content.
    QTest::newRow("punto finale") << "nome."
                                  << ".pdf" << punto;
    QTest::newRow("punto finale senza estensione") << "nome."
                                                   << "" << punto;
    QTest::newRow("solo un punto") << "."
                                   << ".pdf" << punto;
    QTest::newRow("due punti") << "a..b"
                               << ".pdf" << vietati;
    // The name alone is valid here: the extension has to be checked as well.
    QTest::newRow("estensione con un carattere vietato") << "nome"
                                                         << ".p?f" << vietati;
    // The name is judged empty on its own, even though name and extension together would give
    // ".pdf".
    QTest::newRow("vuoto") << ""
                           << ".pdf"
                           << "Nome del file non valido: il nome è vuoto.";
}

void TestFileAllegati::verificaNomeAllegato()
{
    QFETCH(QString, nome);
    QFETCH(QString, estensione);
    QFETCH(QString, motivo);
    const QString detto = FileAllegati::VerificaNomeAllegato(nome, estensione);
    // Acceptance needs an exactly empty answer; startsWith would let any answer through, since
    // every text starts with an empty one.
    if (motivo.isEmpty())
        QCOMPARE(detto, QString());
    else
        QVERIFY2(detto.startsWith(motivo), qPrintable(detto));
}

void TestFileAllegati::estensioneFile_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QString>("estensione");
    // The extension keeps its dot and its capitals.
    QTest::newRow("pdf") << "/home/u/Contratto.PDF"
                         << ".PDF";
    QTest::newRow("tar.gz") << "/home/u/archivio.tar.gz"
                            << ".gz";
    QTest::newRow("senza punto") << "/home/u/LEGGIMI"
                                 << "";
    // The last dot of this path belongs to the folder. A search that ignored the separators would
    // answer ".v/LEGGIMI".
    QTest::newRow("punto nella cartella") << "/home/u.v/LEGGIMI"
                                          << "";
    // The backslash must count as a separator whatever system the test runs on, or the answer
    // would be ".b\LEGGIMI".
    QTest::newRow("punto nella cartella windows") << "C:\\a.b\\LEGGIMI"
                                                  << "";
    QTest::newRow("vuoto") << ""
                           << "";
}

void TestFileAllegati::estensioneFile()
{
    QFETCH(QString, percorso);
    QFETCH(QString, estensione);
    QCOMPARE(FileAllegati::EstensioneFile(percorso), estensione);
}

void TestFileAllegati::nomeSenzaEstensione_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QString>("nome");
    QTest::newRow("pdf") << "C:\\Doc\\Contratto firmato.pdf"
                         << "Contratto firmato";
    // Cuts at the same last dot as EstensioneFile: "archivio.tar" here and ".gz" there make up the
    // whole name again.
    QTest::newRow("unix") << "/home/u/archivio.tar.gz"
                          << "archivio.tar";
    QTest::newRow("senza punto") << "/home/u.v/LEGGIMI"
                                 << "LEGGIMI";
}

void TestFileAllegati::nomeSenzaEstensione()
{
    QFETCH(QString, percorso);
    QFETCH(QString, nome);
    QCOMPARE(FileAllegati::NomeSenzaEstensione(percorso), nome);
}

void TestFileAllegati::copia_data()
{
    QTest::addColumn<QString>("presente"); // a file already in the folder, "" none
    QTest::addColumn<bool>("origineMancante");
    QTest::addColumn<int>("errore"); // 0 copied
    QTest::newRow("copiato") << "" << false << 0;
    QTest::newRow("altro file nella cartella") << "Altro.pdf" << false << 0;
    QTest::newRow("stesso nome") << "Contratto.pdf" << false << 58;
    // On a case-sensitive file system this is a different file from Contratto.pdf, so a plain
    // check that the destination exists would miss it. The copy must compare names without regard
    // to case.
    QTest::newRow("stesso nome in altre maiuscole") << "CONTRATTO.PDF" << false << 58;
    QTest::newRow("origine mancante") << "" << true << 75;
}

void TestFileAllegati::copia()
{
    QFETCH(QString, presente);
    QFETCH(bool, origineMancante);
    QFETCH(int, errore);
    QTemporaryDir d;
    const QString cartella = d.filePath(QStringLiteral("Allegati/00007"));
    const QString origine = d.filePath(QStringLiteral("origine/Contratto.pdf"));
    if (!origineMancante)
        scrivi(origine, "nuovo");
    QDir().mkpath(cartella);
    if (!presente.isEmpty())
        scrivi(cartella + QLatin1Char('/') + presente, "vecchio");
    const QString destinazione = cartella + QStringLiteral("/Contratto.pdf");
    // Stays 0 when nothing is thrown, which is the value the rows use for a successful copy.
    int numero = 0;
    try {
        FileAllegati::CopiaSenzaSostituire(origine, destinazione, FileAllegati::LimiteDocumento);
    } catch (const Errore &e) {
        numero = e.Numero();
        QVERIFY(!e.Descrizione().isEmpty());
    }
    QCOMPARE(numero, errore);
    // Nothing but what was there and, when copied, the copy.
    QStringList attesi;
    if (!presente.isEmpty())
        attesi << presente;
    if (errore == 0)
        attesi << QStringLiteral("Contratto.pdf");
    attesi.sort();
    // Hidden files are listed too, so a leftover with a leading dot would also break the
    // comparison. With Altro.pdf present, a good copy must give exactly Altro.pdf and
    // Contratto.pdf.
    QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name), attesi);
    // After a copy the new content must be there; after a refusal the file already present must
    // still hold "vecchio".
    if (errore == 0)
        QCOMPARE(leggi(destinazione), QByteArray("nuovo"));
    else if (!presente.isEmpty())
        QCOMPARE(leggi(cartella + QLatin1Char('/') + presente), QByteArray("vecchio"));
}

void TestFileAllegati::elimina()
{
    QTemporaryDir d;
    // The folder ends with a slash, because the file names are appended to it directly.
    const QString cartella = d.filePath(QStringLiteral("Allegati/00007/"));
    scrivi(cartella + QStringLiteral("Uno.pdf"), "1");
    scrivi(cartella + QStringLiteral("Due.txt"), "2");
    // Another file left: the folder stays.
    FileAllegati::EliminaFileAllegato(cartella, QStringLiteral("Uno"), QStringLiteral(".pdf"));
    QCOMPARE(QDir(cartella).entryList(QDir::Files), QStringList{QStringLiteral("Due.txt")});
    // A file already gone removes nothing else.
    FileAllegati::EliminaFileAllegato(cartella, QStringLiteral("Uno"), QStringLiteral(".pdf"));
    QVERIFY(QFileInfo::exists(cartella + QStringLiteral("Due.txt")));
    // The last one: the folder goes with it.
    FileAllegati::EliminaFileAllegato(cartella, QStringLiteral("Due"), QStringLiteral(".txt"));
    QVERIFY(!QFileInfo::exists(cartella));
    // Only the attachment's own folder goes: its parent stays, although it is now empty as well.
    QVERIFY(QFileInfo::exists(d.filePath(QStringLiteral("Allegati"))));
}

void TestFileAllegati::percorsoFuoriCartella()
{
    QTemporaryDir d;
    const QString cartella = d.filePath(QStringLiteral("Allegati/00007/"));
    // The file sits one level above the attachment folder, where "../Rubrica" joined with ".db"
    // points.
    scrivi(d.filePath(QStringLiteral("Allegati/Rubrica.db")), "dati");
    QVERIFY_THROWS_EXCEPTION(
        Errore, FileAllegati::PercorsoAllegato(cartella, QStringLiteral("../Rubrica"), QStringLiteral(".db")));
    // Here the same name must not throw, unlike in PercorsoAllegato: an exception would fail the
    // test before the check that the file is still there.
    FileAllegati::EliminaFileAllegato(cartella, QStringLiteral("../Rubrica"), QStringLiteral(".db"));
    QVERIFY(QFileInfo::exists(d.filePath(QStringLiteral("Allegati/Rubrica.db"))));
}

PROVA_GUILESS_MAIN(TestFileAllegati)
} // namespace tst_fileallegati

#include "tst_fileallegati.moc"
