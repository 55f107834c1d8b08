// Whole files to Base64 and back, and the guarded open: real files in a
// temporary folder, a real DER file made by openssl, a lock held by another
// process (the flock program), answers of the message box scripted.
#include "einvoice/mBase64SDI.h"

#include "common/tqSistema.h"
#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <cerrno>

namespace tst_base64sdi {

using namespace mBase64SDI;
using namespace tqSistema;

namespace {

// The file closes when f goes out of scope, so the bytes are written out before the code under
// test opens the file by itself. A short write counts as failure.
bool ScriviByte(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

// A file that cannot be opened reads as empty, just like an empty one. Where that difference
// matters, ask QFileInfo, as the DER test does.
QByteArray LeggiByte(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the bytes 3, 10, 17 and so on, cut to eight bits. As 7 is odd, each run of 256 bytes holds
// every value once, so NUL, CR and LF are among the data of the round trips.
QByteArray Sequenza(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(i * 7 + 3);
    return b;
}

} // namespace

// QtTest runs the private slots, and a slot whose name ends in _data supplies the rows for the one
// without it. A new test must be declared here to run. Each test makes its own temporary folder,
// so none relies on files left by another.
class tst_Base64Sdi : public QObject
{
    Q_OBJECT

private slots:
    void fileInBase64_data();
    void fileInBase64();
    void fileInBase64Righe();
    void fileDaBase64();
    void fileDaBase64DiUnDer();
    void fileDaBase64AccorciaIlVecchio();
    void erroriFile_data();
    void erroriFile();
    void erroreDaErrno_data();
    void erroreDaErrno();
    void fileBloccatoRiprova();
    void fileBloccatoAnnulla();
    void percorsoMancante_data();
    void percorsoMancante();
    void irrecuperabileNonTermina_data();
    void irrecuperabileNonTermina();
    void blocchiTraAperture();
};

void tst_Base64Sdi::fileInBase64_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QString>("atteso");
    // An empty file gives no line at all, not even a CR LF.
    QTest::newRow("vuoto") << QByteArray() << QString();
    // The single byte 0x41 is split into 010000 and 01 padded with zeros, both "Q", and two "="
    // fill the group of four.
    QTest::newRow("un byte") << QByteArray("A") << QStringLiteral("QQ==\r\n");
    // 48 bytes are 16 groups of three, so 64 characters: exactly one line, with a single CR LF and
    // no empty line after it.
    QTest::newRow("48 byte, una riga piena")
        << QByteArray(48, 'x')
        << QStringLiteral("eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4\r\n");
    // The 49th byte starts a second line: 0x78 gives 011110 and 00 padded with zeros, that is
    // "eA", then "==".
    QTest::newRow("49 byte, due righe")
        << QByteArray(49, 'x')
        << QStringLiteral("eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4\r\neA==\r\n");
}

void tst_Base64Sdi::fileInBase64()
{
    QFETCH(QByteArray, dati);
    QFETCH(QString, atteso);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("allegato.pdf"));
    QVERIFY(ScriviByte(file, dati));
    MessaggiScriptati messaggi;
    QCOMPARE(FileInBase64(file), atteso);
    // A file given up on also yields an empty text, so for the empty row it is the absence of
    // messages that shows the file was really read.
    QCOMPARE(messaggi.conteggio(), 0);
}

// Every line holds 64 characters (the last fewer) and ends in CR LF; the
// text decodes back to the bytes.
void tst_Base64Sdi::fileInBase64Righe()
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("grande.bin"));
    // 10000 bytes make 208 full lines of 48 bytes (9984), and the 16 left over make a last line of
    // 24 characters, padding included.
    const QByteArray dati = Sequenza(10000);
    QVERIFY(ScriviByte(file, dati));
    const QString testo = FileInBase64(file);
    QVERIFY(testo.endsWith(QLatin1String("\r\n")));
    // The closing CR LF is cut off first; otherwise split() would add an empty last entry, and the
    // last full check would fall on the short line.
    const QStringList righe = testo.chopped(2).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i + 1 < righe.size(); ++i)
        QCOMPARE(righe.at(i).size(), 64);
    QVERIFY(righe.constLast().size() <= 64);
    QCOMPARE(QByteArray::fromBase64(righe.join(QString()).toLatin1()), dati);
}

void tst_Base64Sdi::fileDaBase64()
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("fattura.xml.p7m"));
    const QByteArray dati = Sequenza(1000);
    // Here the Base64 text is one unbroken line of 1336 characters, 334 groups of four for 1000
    // bytes.
    QVERIFY(ScriviByte(file, dati.toBase64(QByteArray::Base64Encoding)));
    // Encoding the file must leave it unchanged, or the decoding that follows would not give back
    // the data.
    QVERIFY(FileInBase64(file).size() > 0);
    FileDaBase64(file);
    // The decoded bytes go to a file beside the source, named by adding ".TMP" to the whole name,
    // so "fattura.xml.p7m" gives "fattura.xml.p7m.TMP".
    QCOMPARE(LeggiByte(file + QStringLiteral(".TMP")), dati);
    // Lines broken by CR LF, as FileInBase64 writes them, read the same.
    const QString conRighe = cartella.filePath(QStringLiteral("righe.p7m"));
    QVERIFY(ScriviByte(file + QStringLiteral(".bin"), dati));
    QVERIFY(ScriviByte(conRighe, FileInBase64(file + QStringLiteral(".bin")).toLatin1()));
    FileDaBase64(conRighe);
    QCOMPARE(LeggiByte(conRighe + QStringLiteral(".TMP")), dati);
}

// A signed file in DER form is no Base64: the ".TMP" is there and empty, and
// nothing is said.
void tst_Base64Sdi::fileDaBase64DiUnDer()
{
    QTemporaryDir cartella;
    const QString der = cartella.filePath(QStringLiteral("certificato.der"));
    QProcess openssl;
    // With -nodes the key has no passphrase and with -subj the name is given, so openssl has
    // nothing to ask and cannot wait for input. The key is written to the temporary folder and
    // goes away with it.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ed25519"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), cartella.filePath(QStringLiteral("chiave.pem")),
                   QStringLiteral("-subj"), QStringLiteral("/CN=Prova"), QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"), der});
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);
    QVERIFY(QFileInfo(der).size() > 0);
    MessaggiScriptati messaggi;
    FileDaBase64(der);
    // Taken after the decoding, because QFileInfo may keep what it read about a file. exists() is
    // checked apart, since size() is 0 for a missing file too.
    const QFileInfo tmp(der + QStringLiteral(".TMP"));
    QVERIFY(tmp.exists());
    QCOMPARE(tmp.size(), 0);
    QCOMPARE(messaggi.conteggio(), 0);
}

void tst_Base64Sdi::fileDaBase64AccorciaIlVecchio()
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("breve.p7m"));
    QVERIFY(ScriviByte(file, QByteArrayLiteral("QUJD")));
    // The old result is longer than the new one: without truncation, the three decoded bytes would
    // be followed by 997 bytes of "z".
    QVERIFY(ScriviByte(file + QStringLiteral(".TMP"), QByteArray(1000, 'z')));
    FileDaBase64(file);
    QCOMPARE(LeggiByte(file + QStringLiteral(".TMP")), QByteArrayLiteral("ABC"));
    // A later text that is not Base64 leaves it empty, not holding the old bytes.
    QVERIFY(ScriviByte(file, QByteArrayLiteral("non è base64")));
    FileDaBase64(file);
    QCOMPARE(QFileInfo(file + QStringLiteral(".TMP")).size(), 0);
}

void tst_Base64Sdi::erroriFile_data()
{
    // The decision follows the answer: OK and Riprova give 0, Ignora 1, Annulla and Interrompi 2,
    // Yes and No 3. In risposta 0 means that no answer is prepared. The style is the icon plus the
    // buttons: 53 is 48 + 5 (exclamation, retry and cancel), 52 is 48 + 4 (yes and no), 50 is 48 +
    // 2 (abort, retry, ignore) and 35 is 32 + 3 (question, yes, no and cancel).
    QTest::addColumn<int>("errore");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("stile");
    QTest::addColumn<int>("decisione");
    QTest::newRow("52 OK") << 52 << int(vbOK) << "That Filename is Illegal!" << 48 << 0;
    QTest::newRow("64 OK") << 64 << int(vbOK) << "That Filename is Illegal!" << 48 << 0;
    QTest::newRow("53 Riprova") << 53 << int(vbRetry) << "Cannot Find File" << 53 << 0;
    QTest::newRow("53 Annulla") << 53 << int(vbCancel) << "Cannot Find File" << 53 << 2;
    QTest::newRow("54 OK") << 54 << int(vbOK) << "Bad File Mode!" << 48 << 0;
    QTest::newRow("55 OK") << 55 << int(vbOK) << "File is Already Open." << 48 << 0;
    QTest::newRow("57 Si") << 57 << int(vbYes) << "Internal Disk Error." << 52 << 3;
    QTest::newRow("57 No") << 57 << int(vbNo) << "Internal Disk Error." << 52 << 3;
    QTest::newRow("61 Si") << 61 << int(vbYes) << "Disk is Full.  Continue?" << 35 << 3;
    QTest::newRow("61 No") << 61 << int(vbNo) << "Disk is Full.  Continue?" << 35 << 3;
    QTest::newRow("61 Annulla") << 61 << int(vbCancel) << "Disk is Full.  Continue?" << 35 << 2;
    QTest::newRow("62 OK") << 62 << int(vbOK) << "Read Attempt Past End of File." << 48 << 0;
    QTest::newRow("68 No") << 68 << int(vbNo) << "That device appears Unavailable." << 52 << 3;
    QTest::newRow("70 Riprova") << 70 << int(vbRetry) << "File in use by another user!" << 53 << 0;
    QTest::newRow("70 Annulla") << 70 << int(vbCancel) << "File in use by another user!" << 53 << 2;
    QTest::newRow("71 OK") << 71 << int(vbOK) << "Insert a Disk in the Drive" << 48 << 0;
    QTest::newRow("76 Interrompi") << 76 << int(vbAbort) << "Path does not Exist!" << 50 << 2;
    QTest::newRow("76 Riprova") << 76 << int(vbRetry) << "Path does not Exist!" << 50 << 0;
    QTest::newRow("76 Ignora") << 76 << int(vbIgnore) << "Path does not Exist!" << 50 << 1;
    // Numbers outside the table show no box and give 3. The empty text marks such rows, and their
    // style column is not compared.
    QTest::newRow("75 fuori tabella") << 75 << 0 << "" << 0 << 3;
    QTest::newRow("999 fuori tabella") << 999 << 0 << "" << 0 << 3;
}

void tst_Base64Sdi::erroriFile()
{
    QFETCH(int, errore);
    QFETCH(int, risposta);
    QFETCH(QString, testo);
    QFETCH(int, stile);
    QFETCH(int, decisione);
    MessaggiScriptati messaggi;
    if (risposta)
        messaggi.rispondi({quint8(risposta)});
    QCOMPARE(ErroriFile(errore), decisione);
    // Returning here also keeps ultima() from being asked for a message when none was shown.
    if (testo.isEmpty()) {
        QCOMPARE(messaggi.conteggio(), 0);
        return;
    }
    QCOMPARE(messaggi.conteggio(), 1);
    QCOMPARE(messaggi.ultima().testo, testo);
    QCOMPARE(messaggi.ultima().stile, stile);
    QCOMPARE(messaggi.ultima().titolo, QStringLiteral("Disk Error"));
    QCOMPARE(messaggi.ultima().righe, quint8(0));
    QCOMPARE(messaggi.ultima().dimensioneCarattere, quint8(0));
}

// The system's errors on opening, mapped onto the table. The folder of a path
// is what precedes its last separator: "<tmp>/fattura/fattura" lies in a
// missing folder, whatever "<tmp>/" holds.
void tst_Base64Sdi::erroreDaErrno_data()
{
    QTest::addColumn<int>("numeroErrno");
    QTest::addColumn<QString>("relativo");
    QTest::addColumn<int>("errore");
    // ENOENT alone does not tell a missing file from a missing folder, so the path decides: 53
    // when the folder exists, 76 when it does not.
    QTest::newRow("file mancante in una cartella che c'è") << ENOENT << "c/manca.xml" << 53;
    QTest::newRow("cartella mancante") << ENOENT << "nessuna/manca.xml" << 76;
    QTest::newRow("cartella mancante col nome del file") << ENOENT << "fattura/fattura" << 76;
    QTest::newRow("parte del percorso non cartella") << ENOTDIR << "c/f.txt/x" << 76;
    // Denied, read-only and busy all become 70, the number whose box offers Riprova and Annulla.
    QTest::newRow("permesso negato") << EACCES << "c/f.txt" << 70;
    QTest::newRow("sola lettura") << EROFS << "c/f.txt" << 70;
    QTest::newRow("occupato") << EBUSY << "c/f.txt" << 70;
    QTest::newRow("nome troppo lungo") << ENAMETOOLONG << "c/f.txt" << 52;
    QTest::newRow("disco pieno") << ENOSPC << "c/f.txt" << 61;
    QTest::newRow("errore di ingresso/uscita") << EIO << "c/f.txt" << 57;
    QTest::newRow("dispositivo") << ENXIO << "c/f.txt" << 68;
    // Errors with no entry of their own become 75, for which ErroriFile() shows no box and returns
    // 3.
    QTest::newRow("cartella al posto del file") << EISDIR << "c" << 75;
    QTest::newRow("troppi file aperti") << EMFILE << "c/f.txt" << 75;
}

void tst_Base64Sdi::erroreDaErrno()
{
    QFETCH(int, numeroErrno);
    QFETCH(QString, relativo);
    QFETCH(int, errore);
    QTemporaryDir cartella;
    // Only the folder "c" is made. The files named in the rows never exist, so the result must
    // come from the errno value and the folder, not from the file itself.
    QVERIFY(QDir(cartella.path()).mkdir(QStringLiteral("c")));
    QCOMPARE(ErroreDaErrno(numeroErrno, cartella.filePath(relativo)), errore);
}

namespace {

// Another process holds the file locked (flock, exclusive) until its input closes.
class Blocco
{
public:
    explicit Blocco(const QString &file)
    {
        // flock starts the shell only once it holds the lock, so "pronto" on its output proves
        // that the file is locked. The shell then stays in cat, and the lock with it, until its
        // input ends.
        m_processo.start(QStringLiteral("flock"),
                         {QStringLiteral("-x"), file, QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("echo pronto; cat >/dev/null")});
    }
    ~Blocco() { rilascia(); }
    // Must be called and be true before the file is opened; without this wait the open could come
    // before the lock.
    bool pronto()
    {
        return m_processo.waitForStarted() && m_processo.waitForReadyRead(30000) &&
               m_processo.readAll().startsWith("pronto");
    }
    void rilascia()
    {
        // Makes a second call harmless: the retry test releases the lock itself, and the
        // destructor calls this again.
        if (m_processo.state() == QProcess::NotRunning)
            return;
        m_processo.closeWriteChannel();
        // Closing the input ends cat, then the shell, then flock. Waiting for that end matters,
        // because the lock lasts until then and a retry made sooner could find the file still
        // held.
        m_processo.waitForFinished(30000);
    }

private:
    QProcess m_processo;
};

} // namespace

// Riprova, once the other process has let the file go, opens it.
void tst_Base64Sdi::fileBloccatoRiprova()
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("bloccato.pdf"));
    QVERIFY(ScriviByte(file, QByteArrayLiteral("ABC")));
    Blocco blocco(file);
    QVERIFY(blocco.pronto());
    QStringList testi;
    QList<int> stili;
    // The lambda holds references to locals of this test, so the earlier responder is put back
    // before any comparison: a failing QCOMPARE returns at once and would leave the program with a
    // responder whose locals are gone.
    const auto precedente = ImpostaRisponditoreMessaggi([&](const RichiestaMessaggio &r) -> quint8 {
        testi.append(r.testo);
        stili.append(r.stile);
        // The lock is released while the box is being answered, so the first retry succeeds and
        // exactly one message is collected.
        blocco.rilascia();
        return vbRetry;
    });
    const QString testo = FileInBase64(file);
    ImpostaRisponditoreMessaggi(precedente);
    QCOMPARE(testi, QStringList{QStringLiteral("File in use by another user!")});
    QCOMPARE(stili, QList<int>{53});
    QCOMPARE(testo, QStringLiteral("QUJD\r\n"));
}

void tst_Base64Sdi::fileBloccatoAnnulla()
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("bloccato.p7m"));
    QVERIFY(ScriviByte(file, QByteArrayLiteral("QUJD")));
    Blocco blocco(file);
    QVERIFY(blocco.pronto());
    MessaggiScriptati messaggi;
    // One answer for each open: the first is used by FileInBase64(), the second by FileDaBase64().
    messaggi.rispondi({vbCancel, vbCancel});
    QCOMPARE(FileInBase64(file), QString());
    FileDaBase64(file);
    QCOMPARE(messaggi.testi(), QStringList({QStringLiteral("File in use by another user!"),
                                            QStringLiteral("File in use by another user!")}));
    // Given up: nothing written.
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".TMP")));
}

// A missing folder: Interrompi gives up, Ignora goes on with no file; neither
// ends the program, neither hands back a number for nothing opened.
void tst_Base64Sdi::percorsoMancante_data()
{
    QTest::addColumn<int>("risposta");
    QTest::newRow("Interrompi") << int(vbAbort);
    QTest::newRow("Ignora") << int(vbIgnore);
}

void tst_Base64Sdi::percorsoMancante()
{
    QFETCH(int, risposta);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("manca/fattura.xml.p7m"));
    MessaggiScriptati messaggi;
    messaggi.rispondi({quint8(risposta)});
    // 0 stands for no file; the numbers of opened files are above 0, as blocchiTraAperture()
    // checks.
    QCOMPARE(ApriFile(file, ModoBinario, BloccoNessuno, 80), 0);
    QCOMPARE(messaggi.testi(), QStringList{QStringLiteral("Path does not Exist!")});
    QCOMPARE(messaggi.ultima().stile, 50);
    // The open must not make the missing folder on its own.
    QVERIFY(!QFileInfo::exists(cartella.filePath(QStringLiteral("manca"))));
}

// An error no retry can mend (a folder given as the file) is told with its
// cause in Italian, and the open gives up: the program goes on.
void tst_Base64Sdi::irrecuperabileNonTermina_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("causa");
    QTest::newRow("lettura") << int(ModoLettura) << "Non è un file ordinario";
    QTest::newRow("scrittura") << int(ModoScrittura) << "il percorso indica una cartella, non un file";
}

void tst_Base64Sdi::irrecuperabileNonTermina()
{
    QFETCH(int, modo);
    QFETCH(QString, causa);
    QTemporaryDir cartella;
    MessaggiScriptati messaggi;
    QCOMPARE(ApriFile(cartella.path(), modo, BloccoNessuno, 80), 0);
    QCOMPARE(messaggi.conteggio(), 1);
    // Style 0 and the empty title set this message apart from the boxes of ErroriFile(), which are
    // titled "Disk Error" and carry an icon and buttons.
    QCOMPARE(messaggi.ultima().stile, 0);
    QCOMPARE(messaggi.ultima().titolo, QString());
    QCOMPARE(messaggi.ultima().testo,
             QStringLiteral("%1\r\nImpossibile aprire il file \"%2\".").arg(causa, cartella.path()));
    // Through FileInBase64 as well: told, then nothing to convert.
    messaggi.azzera();
    QCOMPARE(FileInBase64(cartella.path()), QString());
    QCOMPARE(messaggi.conteggio(), 1);
}

// The locks bind the opens of this program too: one that wants the file to
// itself refuses, and is refused by, a shared open.
void tst_Base64Sdi::blocchiTraAperture()
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("dati.bin"));
    MessaggiScriptati messaggi;
    // The file does not exist yet, so opening it in binary mode has to create it. The last
    // argument is the record length, which LunghezzaRecord() gives back for this number.
    const int condiviso = ApriFile(file, ModoBinario, BloccoNessuno, 512);
    QVERIFY(condiviso > 0);
    QCOMPARE(LunghezzaRecord(condiviso), 512);
    const int altro = ApriFile(file, ModoLettura, BloccoNessuno, 80);
    // Two opens without a lock live side by side, each under its own number.
    QVERIFY(altro > 0 && altro != condiviso);
    messaggi.rispondi({vbCancel});
    // Refused with the same message as a lock held by another process; the prepared Annulla turns
    // it into 0.
    QCOMPARE(ApriFile(file, ModoScrittura, BloccoTotale, 0), 0);
    QCOMPARE(messaggi.testi(), QStringList{QStringLiteral("File in use by another user!")});
    // Both shared opens must be closed before the exclusive one can succeed; either one left open
    // would still refuse it.
    ChiudiFile(condiviso);
    ChiudiFile(altro);
    // A closed number no longer leads to a file.
    QVERIFY(!File(condiviso));
    const int esclusivo = ApriFile(file, ModoScrittura, BloccoTotale, 0);
    QVERIFY(esclusivo > 0);
    QVERIFY(File(esclusivo)->write("xyz") == 3);
    // Closed before the file is read back, so that the written bytes have left the buffer and the
    // lock is gone.
    ChiudiFile(esclusivo);
    // Still the one message of the refused open: the second exclusive open went through without
    // asking.
    QCOMPARE(messaggi.conteggio(), 1);
    QCOMPARE(LeggiByte(file), QByteArrayLiteral("xyz"));
}

PROVA_GUILESS_MAIN(tst_Base64Sdi)
} // namespace tst_base64sdi

#include "tst_base64sdi.moc"
