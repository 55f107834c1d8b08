/*
 * Checks reading, copying, writing and creating files through FileCondivisi, on real files, links,
 * pipes and folders. A new temporary folder made by init before each case or data row holds
 * everything a case creates, and percorso turns short names into paths inside it. The cases look
 * at the returned result, at the reason text where one is asked for, and then at the disk itself,
 * since a refusal must leave the destination as it was. It needs a POSIX system, because it uses
 * mkfifo, umask, lstat and chmod.
 */
#include "common/FileCondivisi.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <QTemporaryDir>

#include <sys/stat.h>

namespace tst_filecondivisi {

// Files of a shared folder: only regular files, never through a link, never
// blocking on a pipe, never past their cap.
class TestFileCondivisi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lettura_data();
    void lettura();
    void copiaRifiutataNonLasciaNulla();
    void copiaInteraPerBlocchi();
    void copiaEScritturaSenzaSeguireCollegamenti_data();
    void copiaEScritturaSenzaSeguireCollegamenti();
    void modiConMaschera022();

private:
    // Replaced by init; destroying the old QTemporaryDir also deletes its folder with all it
    // holds.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString percorso(const QString &nome) const { return m_dir->filePath(nome); }
    void scrivi(const QString &nome, const QByteArray &contenuto);
};

void TestFileCondivisi::init()
{
    // Qt Test calls init before each row of a table as well, so the "oggetto" of one row is gone
    // when the next row makes its own.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileCondivisi::scrivi(const QString &nome, const QByteArray &contenuto)
{
    QFile f(percorso(nome));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

void TestFileCondivisi::lettura_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<qint64>("limite");
    QTest::addColumn<bool>("letto");
    QTest::addColumn<QString>("parolaDelMotivo");

    QTest::newRow("file ordinario") << "file" << qint64(64) << true << "";
    // The content "hello world" is 11 bytes long: a limit of 11 still reads it and a limit of 10
    // refuses it, so the limit itself is allowed.
    QTest::newRow("al limite esatto") << "file" << qint64(11) << true << "";
    QTest::newRow("oltre il limite") << "file" << qint64(10) << false << "troppo grande";
    QTest::newRow("collegamento a un file") << "link" << qint64(64) << false << "collegamento";
    // The target is a device that has no end. The expected reason names the link, not the size or
    // the kind of file.
    QTest::newRow("collegamento a /dev/zero") << "zero" << qint64(64) << false << "collegamento";
    QTest::newRow("pipe con nome") << "fifo" << qint64(64) << false << "non è un file ordinario";
    QTest::newRow("cartella") << "cartella" << qint64(64) << false << "non è un file ordinario";
    QTest::newRow("mancante") << "mancante" << qint64(64) << false << "non esiste";
}

void TestFileCondivisi::lettura()
{
    QFETCH(QString, tipo);
    QFETCH(qint64, limite);
    QFETCH(bool, letto);
    QFETCH(QString, parolaDelMotivo);

    // Written for every row, so the link row has a readable target and its refusal cannot come
    // from a missing file.
    scrivi(QStringLiteral("vero.txt"), "hello world");
    const QString nome = percorso(QStringLiteral("oggetto"));
    // Each kind gets its own object under the same name. "mancante" matches no branch, so nothing
    // is created for it.
    if (tipo == QLatin1String("file"))
        scrivi(QStringLiteral("oggetto"), "hello world");
    else if (tipo == QLatin1String("link"))
        QVERIFY(QFile::link(percorso(QStringLiteral("vero.txt")), nome));
    else if (tipo == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), nome));
    else if (tipo == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(nome).constData(), 0600), 0);
    else if (tipo == QLatin1String("cartella"))
        QVERIFY(QDir().mkpath(nome));

    // A value set beforehand shows both outcomes: a successful read replaces it without appending,
    // and a refused one leaves it untouched.
    QByteArray contenuto = "prima";
    QString motivo;
    // A pipe with no writer would hang a plain open: this one returns at once.
    QCOMPARE(FileCondivisi::Leggi(nome, limite, contenuto, &motivo), letto);
    if (letto) {
        QCOMPARE(contenuto, QByteArray("hello world"));
        QVERIFY(motivo.isEmpty());
    } else {
        QCOMPARE(contenuto, QByteArray("prima"));
        QVERIFY2(motivo.contains(parolaDelMotivo), qPrintable(motivo));
    }
}

void TestFileCondivisi::copiaRifiutataNonLasciaNulla()
{
    // The 5000 bytes exceed the limit of 4096 passed to Copia below.
    scrivi(QStringLiteral("grande.bin"), QByteArray(5000, 'x'));
    scrivi(QStringLiteral("copia.bin"), "precedente");
    QString motivo;
    QVERIFY(!FileCondivisi::Copia(percorso(QStringLiteral("grande.bin")), percorso(QStringLiteral("copia.bin")), 4096,
                                  &motivo));
    QVERIFY(motivo.contains(QStringLiteral("troppo grande")));
    // The destination keeps what it had; no temporary file is left beside it.
    QFile f(percorso(QStringLiteral("copia.bin")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("precedente"));
    // The two files are grande.bin and copia.bin, both written above.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2);
}

void TestFileCondivisi::copiaInteraPerBlocchi()
{
    // That is 786449 bytes: three times 256 KiB and 17 bytes more, so the last piece is a short
    // one.
    QByteArray dati(3 * 256 * 1024 + 17, Qt::Uninitialized);
    // The pattern repeats every 253 bytes, which does not divide 256 KiB. The byte at 0 is 0 and
    // the one at 262144 is 252, so blocks lost, repeated or swapped would show in the comparison.
    for (int i = 0; i < dati.size(); ++i)
        dati[i] = char(i * 7 % 253);
    scrivi(QStringLiteral("pacchetto.bin"), dati);
    QString motivo;
    QVERIFY2(FileCondivisi::Copia(percorso(QStringLiteral("pacchetto.bin")), percorso(QStringLiteral("copia.bin")),
                                  FileCondivisi::LimitePacchetto, &motivo),
             qPrintable(motivo));
    QFile f(percorso(QStringLiteral("copia.bin")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), dati);

    // Counts the calls to the callback, which returns true each time so that the reading goes on
    // to the end.
    int blocchi = 0;
    QVERIFY(FileCondivisi::Scorri(percorso(QStringLiteral("pacchetto.bin")), -1, [&](const char *, qint64) {
        ++blocchi;
        return true;
    }));
    // Blocks of at most 256 KiB need four calls for this length; a file handed over in one piece
    // would give 1.
    QVERIFY(blocchi >= 4);
}

void TestFileCondivisi::copiaEScritturaSenzaSeguireCollegamenti_data()
{
    QTest::addColumn<bool>("copia"); // Copia, or else Scrivi
    QTest::newRow("copia") << true;
    QTest::newRow("scrittura") << false;
}

// A link bearing the destination's name is replaced by the new file: what
// it leads to is never written.
void TestFileCondivisi::copiaEScritturaSenzaSeguireCollegamenti()
{
    QFETCH(bool, copia);
    scrivi(QStringLiteral("origine.txt"), "nuovo");
    scrivi(QStringLiteral("privato.txt"), "privato");
    const QString destinazione = percorso(QStringLiteral("destinazione.txt"));
    QVERIFY(QFile::link(percorso(QStringLiteral("privato.txt")), destinazione));
    if (copia)
        QVERIFY(FileCondivisi::Copia(percorso(QStringLiteral("origine.txt")), destinazione, 1024));
    else
        QVERIFY(FileCondivisi::Scrivi(destinazione, "nuovo"));
    // Must be checked by itself: opening the destination follows a link, so the content "nuovo"
    // alone would not tell a new file from a target written through the link.
    QVERIFY(!QFileInfo(destinazione).isSymLink());
    QFile f(destinazione);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("nuovo"));
    QFile p(percorso(QStringLiteral("privato.txt")));
    QVERIFY(p.open(QIODevice::ReadOnly));
    QCOMPARE(p.readAll(), QByteArray("privato"));
}

// Whatever the process's mask: a new file is 0660 (one written in place of
// another keeps its mode), a new folder 2770 with every missing level.
void TestFileCondivisi::modiConMaschera022()
{
    // The mask belongs to the whole process. Ripristino puts the old one back in its destructor,
    // so even a check that fails and returns early does not change the modes seen by later tests.
    // With 022 a plain creation with 0660 would end as 0640, and a folder asked for with 2770
    // would lose its group write.
    const mode_t prima = ::umask(022);
    struct Ripristino
    {
        mode_t m;
        ~Ripristino() { ::umask(m); }
    } ripristino{prima};
    // Gives the mode as octal text, so a failure reads like "640" against "660". lstat looks at
    // the entry itself and not at a link's target, and 07777 drops the file type but keeps the
    // setgid bit expected on folders.
    const auto modo = [](const QString &p) {
        struct stat st;
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8)
                                                                   : QStringLiteral("mancante");
    };
    scrivi(QStringLiteral("origine.txt"), "dati");
    QVERIFY(FileCondivisi::Copia(percorso(QStringLiteral("origine.txt")), percorso(QStringLiteral("copia.txt")), 1024));
    QCOMPARE(modo(percorso(QStringLiteral("copia.txt"))), QStringLiteral("660"));
    QVERIFY(FileCondivisi::Scrivi(percorso(QStringLiteral("scritto.txt")), "dati"));
    QCOMPARE(modo(percorso(QStringLiteral("scritto.txt"))), QStringLiteral("660"));
    // Sets a mode different from the 0660 of a new file, so the next copy shows whether the
    // replaced file's mode is kept.
    QVERIFY(::chmod(QFile::encodeName(percorso(QStringLiteral("copia.txt"))).constData(), 0600) == 0);
    QVERIFY(FileCondivisi::Copia(percorso(QStringLiteral("origine.txt")), percorso(QStringLiteral("copia.txt")), 1024));
    QCOMPARE(modo(percorso(QStringLiteral("copia.txt"))), QStringLiteral("600"));
    QCOMPARE(FileCondivisi::CreaFileNuovo(percorso(QStringLiteral("nuovo.lock"))), 0);
    QCOMPARE(modo(percorso(QStringLiteral("nuovo.lock"))), QStringLiteral("660"));
    // The second call finds the file and must report the errno value, so the creation cannot
    // silently take over an existing file.
    QCOMPARE(FileCondivisi::CreaFileNuovo(percorso(QStringLiteral("nuovo.lock"))), EEXIST);

    // None of the three levels exists yet, and each one is checked, not just the last.
    QVERIFY(FileCondivisi::CreaCartellaCondivisa(percorso(QStringLiteral("a/b/c"))));
    for (const char *c : {"a", "a/b", "a/b/c"})
        QCOMPARE(modo(percorso(QString::fromLatin1(c))), QStringLiteral("2770"));
}

PROVA_GUILESS_MAIN(TestFileCondivisi)
} // namespace tst_filecondivisi

#include "tst_filecondivisi.moc"
