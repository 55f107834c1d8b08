/*
 * Exercises the zip functions of tqSistema (compress one file, count the entries, extract) on real
 * archives in a temporary folder that is renewed for each test and each data row. Ordinary
 * archives come from ComprimiFile itself or from the zip program, and are read back with unzip or
 * by extraction. Crafted ones are written with libzip, and one is then altered byte by byte. The
 * refusal tests look at the disk as well as at the exception: nothing may be written outside the
 * target, and most refusals must leave no target folder or archive behind.
 */
#include "common/Errore.h"
#include "common/tqSistema.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace tst_zip {

class TestZip : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void comprimiUnFileAllaVolta();
    void comprimiSenzaSeguireCollegamenti_data();
    void comprimiSenzaSeguireCollegamenti();
    void comprimiNuovoArchivioDelGruppo();
    void estraiTutto();
    void estraiUnaVoce();
    void archivioDiAltroProgramma();
    void voceFuoriCartellaRifiutata_data();
    void voceFuoriCartellaRifiutata();
    void collegamentoNellaDestinazione();
    void limiti_data();
    void limiti();
    void dimensioneDichiarataFalsa_data();
    void dimensioneDichiarataFalsa();
    void archivioNonOrdinario_data();
    void archivioNonOrdinario();
    void errori();
    void causeInItaliano_data();
    void causeInItaliano();

private:
    // Holds the folder of the current test; replacing or destroying it deletes the folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString percorso(const QString &nome) const { return m_dir->filePath(nome); }
    void scrivi(const QString &nome, const QByteArray &contenuto);
    // Returns a marker text when the file cannot be opened, so a missing file is not mistaken for
    // an empty one.
    static QByteArray leggi(const QString &file);
    static QStringList vociConUnzip(const QString &zip);
    // An archive written by libzip with the entries given (name, content).
    static void creaZip(const QString &zip, const QList<QPair<QByteArray, QByteArray>> &voci);
};

void TestZip::creaZip(const QString &zip, const QList<QPair<QByteArray, QByteArray>> &voci)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    QVERIFY(z);
    // The last argument 0 of zip_source_buffer leaves the memory with the caller, and libzip reads
    // it only when the archive is closed. The list must therefore outlive zip_close, which it does
    // as a parameter held by reference.
    for (const auto &v : voci)
        QVERIFY(zip_file_add(z, v.first.constData(), zip_source_buffer(z, v.second.constData(), v.second.size(), 0),
                             0) >= 0);
    QCOMPARE(zip_close(z), 0);
}

void TestZip::init()
{
    // Runs before each test and each data row. Assigning a new folder removes the previous one, so
    // rows that reuse a name such as archivio.zip start with nothing there.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestZip::scrivi(const QString &nome, const QByteArray &contenuto)
{
    // Creates the parent folders first, so callers can pass nested names such as
    // "origine/Allegati/fattura.pdf". Other steps rely on this to get a folder made.
    QDir().mkpath(QFileInfo(percorso(nome)).path());
    QFile f(percorso(nome));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

QByteArray TestZip::leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
}

// The entries of an archive as Info-ZIP's unzip lists them.
QStringList TestZip::vociConUnzip(const QString &zip)
{
    QProcess unzip;
    // -Z1 makes unzip print bare entry names, one per line, with no header or totals to strip.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    // A missing unzip program also ends here, because waitForFinished returns false when the
    // process never started. The marker then shows up in the caller's comparison.
    if (!unzip.waitForFinished() || unzip.exitCode() != 0)
        return {QStringLiteral("<unzip fallito>")};
    QStringList voci = QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted so that callers compare the set of names and not the order in which entries were
    // added.
    voci.sort();
    return voci;
}

void TestZip::comprimiUnFileAllaVolta()
{
    // 70,000 bytes of a pattern that repeats every 251 bytes and includes zeros, so a copy that is
    // cut short or treated as text would not compare equal.
    QByteArray binario(70000, '\0');
    for (int i = 0; i < binario.size(); ++i)
        binario[i] = char(i * 31 % 251);
    scrivi(QStringLiteral("sorgenti/IT01234567890_00001.xml"), "<FatturaElettronica/>");
    scrivi(QStringLiteral("sorgenti/altra/IT01234567890_00002.xml.p7m"), binario);
    const QString zip = percorso(QStringLiteral("pacchetto.zip"));

    // The first call creates the archive and the second adds to it. The count after each call
    // shows that the earlier entry is kept.
    tqSistema::ComprimiFile(zip, percorso(QStringLiteral("sorgenti/IT01234567890_00001.xml")));
    QCOMPARE(tqSistema::ContaFileZip(zip), qint64(1));
    tqSistema::ComprimiFile(zip, percorso(QStringLiteral("sorgenti/altra/IT01234567890_00002.xml.p7m")));
    QCOMPARE(tqSistema::ContaFileZip(zip), qint64(2));
    // Entries go in under their own names, without folders: a real zip that unzip reads.
    QCOMPARE(vociConUnzip(zip),
             (QStringList{QStringLiteral("IT01234567890_00001.xml"), QStringLiteral("IT01234567890_00002.xml.p7m")}));

    // The same name again replaces the entry.
    scrivi(QStringLiteral("sorgenti/IT01234567890_00001.xml"), "<FatturaElettronica versione=\"FPR12\"/>");
    tqSistema::ComprimiFile(zip, percorso(QStringLiteral("sorgenti/IT01234567890_00001.xml")));
    // Still 2 and not 3: the entry was replaced, not added a second time under the same name.
    QCOMPARE(tqSistema::ContaFileZip(zip), qint64(2));

    QProcess unzip;
    // -p sends only the entry's bytes to standard output, with no messages mixed in, so they can
    // be compared directly. The binary entry must have survived the rewriting of the other one.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("IT01234567890_00002.xml.p7m")});
    QVERIFY(unzip.waitForFinished());
    QCOMPARE(unzip.readAllStandardOutput(), binario);
}

void TestZip::comprimiSenzaSeguireCollegamenti_data()
{
    QTest::addColumn<bool>("fileCollegato");     // the file to compress is a link
    QTest::addColumn<bool>("archivioCollegato"); // the archive is a link
    QTest::newRow("file da comprimere collegato") << true << false;
    QTest::newRow("archivio collegato") << false << true;
}

// Neither the file to compress nor the archive is ever reached through a
// link: the call fails and what a link leads to is neither read into an
// archive nor written.
void TestZip::comprimiSenzaSeguireCollegamenti()
{
    QFETCH(bool, fileCollegato);
    QFETCH(bool, archivioCollegato);
    scrivi(QStringLiteral("privato/segreto.txt"), "riservato");
    scrivi(QStringLiteral("fattura.xml"), "<FatturaElettronica/>");
    // creaZip does not make folders; "privato" exists because scrivi has just created it for
    // segreto.txt.
    creaZip(percorso(QStringLiteral("privato/altro.zip")), {{"dentro.txt", "di prima"}});
    // The bytes are kept to compare after the call, since a write through the link would change
    // this file and not the link.
    const QByteArray altroPrima = leggi(percorso(QStringLiteral("privato/altro.zip")));
    const QString file = percorso(fileCollegato ? QStringLiteral("collegamento.xml") : QStringLiteral("fattura.xml"));
    if (fileCollegato)
        QVERIFY(QFile::link(percorso(QStringLiteral("privato/segreto.txt")), file));
    const QString zip = percorso(QStringLiteral("pacchetto.zip"));
    if (archivioCollegato)
        QVERIFY(QFile::link(percorso(QStringLiteral("privato/altro.zip")), zip));

    QVERIFY_THROWS_EXCEPTION(Errore, tqSistema::ComprimiFile(zip, file));
    QCOMPARE(leggi(percorso(QStringLiteral("privato/altro.zip"))), altroPrima);
    // With a linked archive the link itself must remain and not be replaced by a regular file.
    // With a linked input, no archive may be left behind.
    if (archivioCollegato)
        QVERIFY(QFileInfo(zip).isSymLink());
    else
        QVERIFY(!QFileInfo::exists(zip));
}

// A new archive is the office's group's (0660) whatever the process's mask;
// an archive already there keeps its mode.
void TestZip::comprimiNuovoArchivioDelGruppo()
{
    // Under mask 022 a file created with 0660 would end up as 0640, so finding 660 shows that the
    // mask did not decide the mode. The mask belongs to the whole process, so it is put back
    // before any check can leave the function.
    const mode_t prima = ::umask(022);
    scrivi(QStringLiteral("a.xml"), "<a/>");
    const QString zip = percorso(QStringLiteral("nuovo.zip"));
    tqSistema::ComprimiFile(zip, percorso(QStringLiteral("a.xml")));
    ::umask(prima);
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(zip).constData(), &st), 0);
    // Compared as octal text, so a failure prints a readable mode and not a decimal number.
    QCOMPARE(QString::number(st.st_mode & 07777, 8), QStringLiteral("660"));
    // 0600 differs from the mode given to new archives, so the second call would be caught if it
    // applied that mode again.
    QVERIFY(::chmod(QFile::encodeName(zip).constData(), 0600) == 0);
    tqSistema::ComprimiFile(zip, percorso(QStringLiteral("a.xml")));
    QCOMPARE(::lstat(QFile::encodeName(zip).constData(), &st), 0);
    QCOMPARE(QString::number(st.st_mode & 07777, 8), QStringLiteral("600"));
}

void TestZip::estraiTutto()
{
    scrivi(QStringLiteral("a.xml"), "<a/>");
    // The length is given because the first byte is zero; without it the array would stop there
    // and be empty.
    scrivi(QStringLiteral("b.bin"), QByteArray("\x00\x01\xff", 3));
    const QString zip = percorso(QStringLiteral("p.zip"));
    tqSistema::ComprimiFile(zip, percorso(QStringLiteral("a.xml")));
    tqSistema::ComprimiFile(zip, percorso(QStringLiteral("b.bin")));

    // The target folder is created when missing.
    const QString destinazione = percorso(QStringLiteral("ricevuti/00001"));
    tqSistema::EstraiZip(destinazione, zip);
    QCOMPARE(leggi(destinazione + QStringLiteral("/a.xml")), QByteArray("<a/>"));
    QCOMPARE(leggi(destinazione + QStringLiteral("/b.bin")), QByteArray("\x00\x01\xff", 3));
    QCOMPARE(QDir(destinazione).entryList(QDir::Files).size(), 2);

    // A second extraction overwrites.
    scrivi(QStringLiteral("ricevuti/00001/a.xml"), "modificato");
    // This call also passes the folder with a final slash and spells out the third argument, and
    // has to give the same result as the shorter form above.
    tqSistema::EstraiZip(destinazione + QLatin1Char('/'), zip, QString());
    QCOMPARE(leggi(destinazione + QStringLiteral("/a.xml")), QByteArray("<a/>"));
}

void TestZip::estraiUnaVoce()
{
    scrivi(QStringLiteral("a.xml"), "<a/>");
    scrivi(QStringLiteral("b.xml"), "<b/>");
    const QString zip = percorso(QStringLiteral("p.zip"));
    tqSistema::ComprimiFile(zip, percorso(QStringLiteral("a.xml")));
    tqSistema::ComprimiFile(zip, percorso(QStringLiteral("b.xml")));
    const QString destinazione = percorso(QStringLiteral("una"));
    tqSistema::EstraiZip(destinazione, zip, QStringLiteral("b.xml"));
    // The whole listing is compared, so an a.xml extracted along with the requested entry would
    // fail the test.
    QCOMPARE(QDir(destinazione).entryList(QDir::Files), QStringList{QStringLiteral("b.xml")});
}

void TestZip::archivioDiAltroProgramma()
{
    // An archive written by Info-ZIP, with a sub-folder and its folder entry.
    scrivi(QStringLiteral("origine/LEGGIMI.txt"), "Ciao");
    scrivi(QStringLiteral("origine/Allegati/fattura.pdf"), "%PDF-1.4");
    QProcess zipProc;
    // zip stores names relative to its working directory, so running it inside "origine" keeps
    // that folder out of the entry names.
    zipProc.setWorkingDirectory(percorso(QStringLiteral("origine")));
    zipProc.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"),
                                          percorso(QStringLiteral("altro.zip")), QStringLiteral(".")});
    QVERIFY(zipProc.waitForFinished());
    QCOMPARE(zipProc.exitCode(), 0);

    const QString zip = percorso(QStringLiteral("altro.zip"));
    // The folder entry counts too: two files and one folder make 3.
    QCOMPARE(tqSistema::ContaFileZip(zip), qint64(3)); // Allegati/, Allegati/fattura.pdf, LEGGIMI.txt
    const QString destinazione = percorso(QStringLiteral("estratti"));
    tqSistema::EstraiZip(destinazione, zip);
    QCOMPARE(leggi(destinazione + QStringLiteral("/LEGGIMI.txt")), QByteArray("Ciao"));
    QCOMPARE(leggi(destinazione + QStringLiteral("/Allegati/fattura.pdf")), QByteArray("%PDF-1.4"));
}

void TestZip::voceFuoriCartellaRifiutata_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<bool>("collegamento");
    QTest::addColumn<QString>("fuori"); // relative to the temporary folder: must not appear

    // Extraction goes to destinazione/cartella, so one step up lands in destinazione/fuori.txt.
    // The next row goes down one level and up two, and ends in the same place.
    QTest::newRow("risale con ..") << "../fuori.txt" << false << "fuori.txt";
    QTest::newRow("risale dentro una cartella") << "sotto/../../fuori.txt" << false << "fuori.txt";
    // On Linux a backslash is an ordinary character in a file name, but the entry must be refused
    // all the same.
    QTest::newRow("barra rovescia") << "..\\fuori.txt" << false << "fuori.txt";
    // The temporary folder does not exist yet when the rows are built, so @ stands for its path
    // until the test runs. The absolute path thus stays inside that folder.
    QTest::newRow("percorso assoluto") << "@/assoluto.txt" << false << "assoluto.txt";
    QTest::newRow("collegamento simbolico") << "collegamento" << true << "";
}

void TestZip::voceFuoriCartellaRifiutata()
{
    QFETCH(QString, voce);
    QFETCH(bool, collegamento);
    QFETCH(QString, fuori);
    voce.replace(QStringLiteral("@"), m_dir->path());

    // A crafted archive: a harmless entry first, then the one that escapes.
    const QString zip = percorso(QStringLiteral("maligno.zip"));
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    QVERIFY(z);
    static const char innocuo[] = "innocuo";
    // Being first, this entry would already be on disk if names were checked one at a time during
    // extraction. Its absence later shows that the whole archive is examined before anything is
    // written.
    zip_file_add(z, "buono.txt", zip_source_buffer(z, innocuo, sizeof innocuo - 1, 0), 0);
    // In a zip a symbolic link is an entry whose content is the link's target, here the temporary
    // folder. This array and the name must stay alive until zip_close reads the content.
    const QByteArray contenuto = collegamento ? QFile::encodeName(m_dir->path()) : QByteArray("preso");
    const QByteArray nome = voce.toUtf8();
    const zip_int64_t i =
        zip_file_add(z, nome.constData(), zip_source_buffer(z, contenuto.constData(), contenuto.size(), 0), 0);
    QVERIFY(i >= 0);
    // For Unix archives the upper 16 bits of the external attributes hold the file mode, hence the
    // shift by 16. The S_IFLNK type there is what marks the entry as a link.
    if (collegamento)
        QCOMPARE(zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16), 0);
    QCOMPARE(zip_close(z), 0);

    const QString destinazione = percorso(QStringLiteral("destinazione/cartella"));
    try {
        tqSistema::EstraiZip(destinazione, zip);
        QFAIL("archivio maligno estratto");
    } catch (const Errore &e) {
        QVERIFY2(e.Descrizione().contains(QStringLiteral("fuori dalla cartella di destinazione")),
                 qPrintable(e.Descrizione()));
        // The message must quote the entry as it is named in the archive, with @ already replaced.
        QVERIFY(e.Descrizione().contains(voce));
    }
    // Nothing was written, not even the harmless entry.
    QVERIFY(!QFile::exists(destinazione + QStringLiteral("/buono.txt")));
    QVERIFY(!QFileInfo::exists(destinazione + QStringLiteral("/collegamento")));
    if (!fuori.isEmpty()) {
        QVERIFY(!QFile::exists(percorso(fuori)));
        // This is where the two rows with ".." would land, one level above the target; the check
        // before it covers the absolute path.
        QVERIFY(!QFile::exists(percorso(QStringLiteral("destinazione/")) + fuori));
    }
    // The same archive is still counted.
    QCOMPARE(tqSistema::ContaFileZip(zip), qint64(2));
}

void TestZip::collegamentoNellaDestinazione()
{
    // A folder of the target that is a link to elsewhere is not followed.
    QVERIFY(QDir().mkpath(percorso(QStringLiteral("altrove"))));
    QVERIFY(QDir().mkpath(percorso(QStringLiteral("destinazione"))));
    // The entry sotto/x.txt looks harmless by name, since it stays inside the target. Only the
    // link already on disk would lead the write to "altrove", so checking names alone would not
    // catch it.
    QVERIFY(QFile::link(percorso(QStringLiteral("altrove")), percorso(QStringLiteral("destinazione/sotto"))));
    scrivi(QStringLiteral("origine/sotto/x.txt"), "x");
    QProcess zipProc;
    zipProc.setWorkingDirectory(percorso(QStringLiteral("origine")));
    zipProc.start(QStringLiteral("zip"),
                  {QStringLiteral("-q"), percorso(QStringLiteral("s.zip")), QStringLiteral("sotto/x.txt")});
    QVERIFY(zipProc.waitForFinished());
    QCOMPARE(zipProc.exitCode(), 0);

    QVERIFY_THROWS_EXCEPTION(
        Errore, tqSistema::EstraiZip(percorso(QStringLiteral("destinazione")), percorso(QStringLiteral("s.zip"))));
    QVERIFY(!QFile::exists(percorso(QStringLiteral("altrove/x.txt"))));
}

void TestZip::limiti_data()
{
    // The most entries and the most unpacked bytes allowed, in the order in which the limits are
    // passed to EstraiZip.
    QTest::addColumn<qint64>("voci");
    QTest::addColumn<qint64>("byte");
    QTest::addColumn<QString>("errore"); // "" extracted

    // Three entries of 1000, 2000 and 3000 bytes.
    QTest::newRow("entro i limiti") << qint64(3) << qint64(6000) << "";
    QTest::newRow("troppi file")
        << qint64(2) << qint64(6000)
        << "L'archivio \"limiti.zip\" contiene troppi file (3, al massimo 2): non è stato estratto.";
    // The sizes add up to 6000, one byte over. The message shows 5999 / 1024 = 5.86 rounded to one
    // decimal, with a comma: 5,9 kB. The first row, at exactly 3 entries and 6000 bytes, shows
    // that both limits are inclusive.
    QTest::newRow("dimensione dichiarata oltre il limite")
        << qint64(3) << qint64(5999)
        << "L'archivio \"limiti.zip\" supera la dimensione massima consentita per l'estrazione (5,9 kB): non è stato "
           "estratto.";
}

void TestZip::limiti()
{
    QFETCH(qint64, voci);
    QFETCH(qint64, byte);
    QFETCH(QString, errore);
    const QString zip = percorso(QStringLiteral("limiti.zip"));
    creaZip(
        zip,
        {{"uno.txt", QByteArray(1000, 'a')}, {"due.txt", QByteArray(2000, 'b')}, {"tre.txt", QByteArray(3000, 'c')}});
    const QString destinazione = percorso(QStringLiteral("estratti"));
    try {
        // An unexpected success fails on the next line, because rows that should be refused carry
        // a message. An unexpected refusal fails in the handler, where the message is compared
        // with an empty one.
        tqSistema::EstraiZip(destinazione, zip, QString(), {voci, byte});
        QVERIFY2(errore.isEmpty(), "archivio estratto oltre i limiti");
        QCOMPARE(leggi(destinazione + QStringLiteral("/tre.txt")), QByteArray(3000, 'c'));
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), errore);
        // Refused before anything was written.
        QVERIFY(!QFileInfo::exists(destinazione));
    }
}

void TestZip::dimensioneDichiarataFalsa_data()
{
    QTest::addColumn<bool>("suDisco");
    QTest::newRow("file salvati su disco") << true;
    QTest::newRow("cartella temporanea") << false;
}

void TestZip::dimensioneDichiarataFalsa()
{
    QFETCH(bool, suDisco);
    // An entry that declares 10 bytes and unpacks to 300,000: the sizes in
    // both headers are changed after libzip wrote the archive.
    const QString zip = percorso(QStringLiteral("bomba.zip"));
    creaZip(zip, {{"piccolo.txt", "poco"}, {"bomba.bin", QByteArray(300000, '\0')}});
    QByteArray dati = leggi(zip);
    // The name follows the local header's 30 bytes and the central entry's 46.
    const auto dichiara = [&dati](qsizetype intestazione, const QByteArray &firma, int posizione) {
        QCOMPARE(dati.mid(intestazione, 4), firma);
        const char dieci[4] = {10, 0, 0, 0};
        dati.replace(intestazione + posizione, 4, dieci, 4);
    };
    // The name occurs first in the local header and last in the central directory at the end of
    // the file, so indexOf and lastIndexOf find one each. The unpacked size is at byte 22 of the
    // local header and byte 24 of the central entry.
    dichiara(dati.indexOf("bomba.bin") - 30, QByteArray("PK\x03\x04"), 22);
    dichiara(dati.lastIndexOf("bomba.bin") - 46, QByteArray("PK\x01\x02"), 24);
    {
        QFile f(zip);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }

    const QString destinazione = percorso(QStringLiteral("estratti"));
    try {
        // The declared total is 4 + 10 = 14 bytes, far below 100,000, so a check of the declared
        // sizes lets the archive through. Only counting the bytes as they are unpacked can stop
        // it, and the expected message says "interrotta" where the check made beforehand says "non
        // è stato estratto".
        tqSistema::EstraiZip(destinazione, zip, QString(), {10, 100000, suDisco});
        QFAIL("estrazione non interrotta");
    } catch (const Errore &e) {
        // The limit is shown in units of 1024 bytes: 100000 / 1024 = 97.66, hence 97,7 kB.
        QCOMPARE(e.Descrizione(), QStringLiteral("L'archivio \"bomba.zip\" supera la dimensione massima consentita per "
                                                 "l'estrazione (97,7 kB): l'estrazione è stata interrotta."));
    }
    // The entry being written is dropped whole, with its temporary file.
    QCOMPARE(QDir(destinazione).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("piccolo.txt")});
}

void TestZip::archivioNonOrdinario_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("pipe con nome") << "fifo"
                                   << "non è un file ordinario";
    QTest::newRow("collegamento a un archivio") << "link"
                                                << "è un collegamento";
}

void TestZip::archivioNonOrdinario()
{
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    creaZip(percorso(QStringLiteral("vero.zip")), {{"a.txt", "a"}});
    const QString zip = percorso(QStringLiteral("archivio.zip"));
    // Nobody writes to this pipe, so an ordinary blocking open for reading would wait forever. The
    // call has to recognise the file type without getting stuck there.
    if (tipo == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(zip).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(percorso(QStringLiteral("vero.zip")), zip));
    // The first pass extracts and the second counts; both must refuse with the same opening words
    // and the same reason.
    for (int i = 0; i < 2; ++i) {
        try {
            if (i == 0)
                tqSistema::EstraiZip(percorso(QStringLiteral("d")), zip);
            else
                tqSistema::ContaFileZip(zip);
            QFAIL("archivio aperto");
        } catch (const Errore &e) {
            QVERIFY2(e.Descrizione().startsWith(QStringLiteral("Impossibile aprire l'archivio")),
                     qPrintable(e.Descrizione()));
            QVERIFY2(e.Descrizione().contains(motivo), qPrintable(e.Descrizione()));
        }
    }
    QVERIFY(!QFileInfo::exists(percorso(QStringLiteral("d"))));
}

void TestZip::errori()
{
    const QString mancante = percorso(QStringLiteral("mancante.zip"));
    QVERIFY_THROWS_EXCEPTION(Errore, tqSistema::ContaFileZip(mancante));
    QVERIFY_THROWS_EXCEPTION(Errore, tqSistema::EstraiZip(percorso(QStringLiteral("d")), mancante));
    // The archive is opened before the target is created, so a missing archive leaves no empty
    // folder.
    QVERIFY(!QFileInfo::exists(percorso(QStringLiteral("d"))));

    scrivi(QStringLiteral("non-zip.zip"), "questo non è un archivio zip, ma un testo qualunque");
    QVERIFY_THROWS_EXCEPTION(Errore, tqSistema::ContaFileZip(percorso(QStringLiteral("non-zip.zip"))));
    // The same text file serves as archive and as input, so the input does exist when the call
    // fails.
    QVERIFY_THROWS_EXCEPTION(Errore, tqSistema::ComprimiFile(percorso(QStringLiteral("non-zip.zip")),
                                                             percorso(QStringLiteral("non-zip.zip"))));

    // A missing input must not leave an empty archive behind.
    QVERIFY_THROWS_EXCEPTION(Errore, tqSistema::ComprimiFile(percorso(QStringLiteral("nuovo.zip")),
                                                             percorso(QStringLiteral("nessun-file.xml"))));
    QVERIFY(!QFile::exists(percorso(QStringLiteral("nuovo.zip"))));
}

// The causes of a failure are said in Italian, never in libzip's or the C
// library's words.
void TestZip::causeInItaliano_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("causa");
    // The test has no branch for this value: it uses the starting path, whose folder "manca" is
    // never created.
    QTest::newRow("cartella mancante") << "mancante"
                                       << "impossibile creare il file temporaneo: file o cartella inesistente";
    QTest::newRow("cartella in sola lettura")
        << "solaLettura"
        << "impossibile creare il file temporaneo: permesso negato: verificare i permessi del file e della cartella";
    QTest::newRow("archivio che non è uno zip") << "nonZip"
                                                << "il file non è un archivio zip";
}

void TestZip::causeInItaliano()
{
    QFETCH(QString, caso);
    QFETCH(QString, causa);
    scrivi(QStringLiteral("fattura.xml"), "<FatturaElettronica/>");
    const QString file = percorso(QStringLiteral("fattura.xml"));
    QString zip = percorso(QStringLiteral("manca/pacchetto.zip"));
    if (caso == QLatin1String("solaLettura")) {
        // A folder nobody writes: the system's own for the administrator, who writes any other.
        QString cartella = QStringLiteral("/sys");
        // Permission bits do not stop the administrator, so a closed folder of our own would serve
        // only for other users.
        if (::geteuid() != 0) {
            cartella = percorso(QStringLiteral("chiusa"));
            QVERIFY(QDir().mkpath(cartella));
            // Read and enter but not write: the folder can be reached, and creating the temporary
            // file in it is what fails.
            QVERIFY(QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        zip = cartella + QStringLiteral("/pacchetto.zip");
    }
    // Stays empty if nothing is thrown, so a call that wrongly succeeds fails the comparison
    // below.
    QString descrizione;
    try {
        if (caso == QLatin1String("nonZip")) {
            zip = percorso(QStringLiteral("testo.zip"));
            scrivi(QStringLiteral("testo.zip"), "questo non è un archivio zip, ma un testo qualunque");
            tqSistema::ContaFileZip(zip);
        } else {
            tqSistema::ComprimiFile(zip, file);
        }
    } catch (const Errore &e) {
        descrizione = e.Descrizione();
    }
    // Gives the owner write access again before the remaining checks can end the test. Where
    // "chiusa" was not created the call merely returns false, which is ignored.
    QFile::setPermissions(percorso(QStringLiteral("chiusa")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString inizio = caso == QLatin1String("nonZip") ? QStringLiteral("Impossibile aprire l'archivio \"")
                                                           : QStringLiteral("Impossibile scrivere l'archivio \"");
    // The whole text is compared, so a cause left in the words of libzip or the C library would
    // fail. Here the message carries the full path, while the messages about limits give only the
    // file name.
    QCOMPARE(descrizione, inizio + zip + QStringLiteral("\": ") + causa);
    QVERIFY(!QFileInfo::exists(caso == QLatin1String("nonZip") ? percorso(QStringLiteral("manca")) : zip));
}

PROVA_MAIN(TestZip)
} // namespace tst_zip

#include "tst_zip.moc"
