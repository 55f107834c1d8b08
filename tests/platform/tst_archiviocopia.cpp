// The backup archive on real files: what it writes is a zip archive that the
// zip tools list, whole or not at all; the extraction asks for the archive and
// for the groups, marks what is already here and writes only plain names.
#include "common/tqSistema.h"
#include "platform/cArchivioCopia.h"
#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QProcess>
#include <QtTest>

#include <zip.h>

namespace tst_archiviocopia {

namespace {

// Creates the parent folders too and replaces a file already there. A failed QVERIFY leaves only
// this helper: the test is marked as failed but its next lines still run.
void scrivi(const QString &percorso, const QByteArray &contenuto)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

// The names that "unzip -l" lists, sorted.
QStringList elencoUnzip(const QString &archivio)
{
    // Needs the unzip program on the path. "-Z1" prints bare names, one to a line. A failure comes
    // back as a one-item list holding the error text, so the caller's comparison fails and shows
    // the reason.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archivio});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("unzip fallito: ") + QString::fromLocal8Bit(p.readAllStandardError())};
    QStringList nomi = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorting frees the callers from the order of the entries in the archive; their expected lists
    // must be in sorted order.
    nomi.sort();
    return nomi;
}

// An archive written by hand: entries of one group, whatever their names.
void archivioAMano(const QString &file, const QList<QPair<QByteArray, QByteArray>> &voci)
{
    int e = 0;
    // The flags create the file or empty an existing one.
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    QVERIFY(z);
    // The header is JSON kept in the archive's comment. Its single group has the pattern "*", so
    // no name is left out for want of a group.
    const QByteArray commento = R"({"titolo":"Velmorasti","gruppi":[{"descrizione":"Tutto","modello":"*"}]})";
    zip_set_archive_comment(z, commento.constData(), zip_uint16_t(commento.size()));
    for (const auto &v : voci) {
        // The final 0 tells libzip not to free the buffer. The data is read only when the archive
        // is closed, so the entries passed in must stay alive until then.
        zip_source_t *s = zip_source_buffer(z, v.second.constData(), zip_uint64_t(v.second.size()), 0);
        // The name is stored as given, which lets a test put in names that do not stay inside the
        // target folder.
        const zip_int64_t i = zip_file_add(z, v.first.constData(), s, ZIP_FL_ENC_UTF_8);
        QVERIFY(i >= 0);
        // Every entry gets the comment "0", one character long; the only group in the header has
        // index 0.
        zip_file_set_comment(z, zip_uint64_t(i), "0", 1, 0);
    }
    // This is the call that writes the file; until it succeeds there is no complete archive on
    // disk.
    QCOMPARE(zip_close(z), 0);
}

} // namespace

// Every test works in a temporary folder of its own, with a staging folder and a destination made
// by init. The archive and group questions are answered by functions set on cArchivioCopia, which
// cleanup removes.
class TestArchivioCopia : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void corrisponde_data();
    void corrisponde();
    void creaArchivio();
    void creaArchivioSostituisceSoloQuandoCompleto();
    void creaArchivioSenzaFile();
    void estraiGruppiScelti();
    void estraiNomiNonSemplici();
    void estraiFileNonValido();

private:
    // Owns everything the test writes on disk: resetting it deletes the whole folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_w;    // the staging folder
    QString m_dest; // the destination
    // Collects the messages shown during one test; a new one for each test keeps the counts
    // separate.
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

// Both paths end with a slash because the tests append file names to them directly.
void TestArchivioCopia::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_w = m_dir->path() + QStringLiteral("/w/");
    m_dest = m_dir->path() + QStringLiteral("/dest/");
    QDir().mkpath(m_w);
    QDir().mkpath(m_dest);
    m_messaggi = std::make_unique<MessaggiScriptati>();
}

// Qt Test calls this after each test, even one that a failed check ended early. The two functions
// may refer to local variables of that test, so they must not remain set for the next one.
void TestArchivioCopia::cleanup()
{
    cArchivioCopia::ImpostaSceltaArchivio({});
    cArchivioCopia::ImpostaSceltaGruppi({});
    m_messaggi.reset();
    m_dir.reset();
}

// "*.*" also accepts a name with no dot and with nothing after the prefix, as the first row shows.
// Braces count as ordinary characters, and the closing one marks the end of a code: "{A12}" does
// not accept "{A120}". A pattern without wildcards asks for the exact name.
void TestArchivioCopia::corrisponde_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("modello");
    QTest::addColumn<bool>("atteso");
    QTest::newRow("tutto senza punto") << "{STUDIO}{A12}"
                                       << "{STUDIO}{A12}*.*" << true;
    QTest::newRow("file della ditta") << "{STUDIO}{A12}Velmorasti.db"
                                      << "{STUDIO}{A12}*.*" << true;
    QTest::newRow("codice piu lungo") << "{STUDIO}{A120}Velmorasti.db"
                                      << "{STUDIO}{A12}*.*" << false;
    QTest::newRow("logo esatto") << "{LOGO}{A12}"
                                 << "{LOGO}{A12}" << true;
    QTest::newRow("logo di altro") << "{LOGO}{A1}"
                                   << "{LOGO}{A12}" << false;
    QTest::newRow("punto interrogativo") << "{DOCUMENTI}a.rtf"
                                         << "{DOCUMENTI}?.rtf" << true;
}

void TestArchivioCopia::corrisponde()
{
    QFETCH(QString, nome);
    QFETCH(QString, modello);
    QFETCH(bool, atteso);
    QCOMPARE(cArchivioCopia::Corrisponde(nome, modello), atteso);
}

// Goes through a whole backup: files in the staging folder, three groups that select them by
// pattern, then the archive read back with unzip.
void TestArchivioCopia::creaArchivio()
{
    scrivi(m_w + QStringLiteral("{STUDIO}{A12}Velmorasti.db"), "db");
    scrivi(m_w + QStringLiteral("{STUDIO}{A12}{ALLEGATI}{00012}x.pdf"), "pdf");
    scrivi(m_w + QStringLiteral("{STUDIO}{A12}{RAGIONESOCIALE}"), "Studio Rossi\r\n");
    // This code begins like A12 but no group selects it, so the file must be absent from the list
    // below.
    scrivi(m_w + QStringLiteral("{STUDIO}{A120}Velmorasti.db"), "non in un gruppo");
    scrivi(m_w + QStringLiteral("{LOGO}{A12}"), "logo");
    scrivi(m_w + QStringLiteral("{DOCUMENTI}x.rtf"), "rtf");
    cArchivioCopia a;
    // Title and destination make up the file name; the other texts only travel in the header.
    a.TitoloArchivio = QStringLiteral("Velmorasti");
    a.ContenutoArchivio = QStringLiteral("Backup azienda");
    a.VersioneArchivio = QStringLiteral("1.2.1");
    a.NoteArchivio = QStringLiteral("uno; due; ");
    a.CartellaArchivio = m_dest;
    // Each group is a folder path ending in a pattern, plus the description shown when extracting.
    // The entries keep the bare file name, without the staging folder.
    a.AggiungiFile(m_w + QStringLiteral("{DOCUMENTI}*.*"), QStringLiteral("Documenti standard"));
    a.AggiungiFile(m_w + QStringLiteral("{LOGO}{A12}"), QStringLiteral("Logo personalizzato stampa azienda a-12"));
    a.AggiungiFile(m_w + QStringLiteral("{STUDIO}{A12}*.*"), QStringLiteral("Azienda a-12 Studio Rossi"));
    QString errore;
    QVERIFY2(a.CreaArchivio(&errore), qPrintable(errore));

    const QString file = m_dest + QStringLiteral("Velmorasti.TQB");
    QCOMPARE(a.FileArchivio(), file);
    // In sorted order "V" comes before "{", so the database file precedes the attachments of the
    // same company.
    QCOMPARE(elencoUnzip(file), QStringList({QStringLiteral("{DOCUMENTI}x.rtf"), QStringLiteral("{LOGO}{A12}"),
                                             QStringLiteral("{STUDIO}{A12}Velmorasti.db"),
                                             QStringLiteral("{STUDIO}{A12}{ALLEGATI}{00012}x.pdf"),
                                             QStringLiteral("{STUDIO}{A12}{RAGIONESOCIALE}")}));
    // Nothing but the archive in the destination.
    QCOMPARE(QDir(m_dest).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("Velmorasti.TQB")));
    // The header travels in the archive's comment.
    QProcess z;
    // "-z" prints the comment of the archive, where the header is stored.
    z.start(QStringLiteral("unzip"), {QStringLiteral("-z"), file});
    QVERIFY(z.waitForFinished(60000));
    const QString commento = QString::fromUtf8(z.readAllStandardOutput());
    // The fragments have no space after the colon, so the header must stay compact JSON. The note
    // must also keep its final "; ".
    for (const char *atteso : {"\"versione\":\"1.2.1\"", "\"note\":\"uno; due; \"", "\"contenuto\":\"Backup azienda\"",
                               "\"descrizione\":\"Azienda a-12 Studio Rossi\""})
        QVERIFY2(commento.contains(QLatin1String(atteso)), atteso);
}

void TestArchivioCopia::creaArchivioSostituisceSoloQuandoCompleto()
{
    // The earlier archive is plain text, so a later listing by unzip can succeed only if the file
    // has really been replaced.
    scrivi(m_dest + QStringLiteral("Velmorasti.TQB"), "copia precedente");
    cArchivioCopia a;
    a.TitoloArchivio = QStringLiteral("Velmorasti");
    // A folder that is not there: nothing is written, the earlier archive stays.
    a.CartellaArchivio = m_dir->path() + QStringLiteral("/manca/");
    QString errore;
    QVERIFY(!a.CreaArchivio(&errore));
    QVERIFY(!errore.isEmpty());

    scrivi(m_w + QStringLiteral("{DOCUMENTI}x.rtf"), "rtf");
    // The same object is used again after the failure: a failed attempt must not prevent the next
    // one.
    a.CartellaArchivio = m_dest;
    a.AggiungiFile(m_w + QStringLiteral("{DOCUMENTI}*.*"), QStringLiteral("Documenti standard"));
    QVERIFY(a.CreaArchivio());
    QCOMPARE(elencoUnzip(m_dest + QStringLiteral("Velmorasti.TQB")), QStringList(QStringLiteral("{DOCUMENTI}x.rtf")));
    QCOMPARE(QDir(m_dest).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("Velmorasti.TQB")));
}

void TestArchivioCopia::creaArchivioSenzaFile()
{
    // Every file left out or ignored: the reason is told, the earlier archive stays.
    scrivi(m_dest + QStringLiteral("Velmorasti.TQB"), "copia precedente");
    cArchivioCopia a;
    a.TitoloArchivio = QStringLiteral("Velmorasti");
    a.CartellaArchivio = m_dest;
    // The staging folder is empty here, so the group exists but selects nothing.
    a.AggiungiFile(m_w + QStringLiteral("{DOCUMENTI}*.*"), QStringLiteral("Documenti standard"));
    QString errore;
    QVERIFY(!a.CreaArchivio(&errore));
    // The full message is compared: it names the target file and gives the reason in parentheses.
    QCOMPARE(errore, QStringLiteral("Impossibile creare il file '") + m_dest +
                         QStringLiteral("Velmorasti.TQB': nessun file da salvare (tutti i file sono stati esclusi o "
                                        "ignorati)"));
    QCOMPARE(QDir(m_dest).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("Velmorasti.TQB")));
}

// Builds an archive with three groups, then extracts it into another folder with one group turned
// off.
void TestArchivioCopia::estraiGruppiScelti()
{
    scrivi(m_w + QStringLiteral("{STUDIO}{A1}Velmorasti.db"), "a1");
    scrivi(m_w + QStringLiteral("{STUDIO}{B2}Velmorasti.db"), "b2");
    scrivi(m_w + QStringLiteral("{LOGO}{B2}"), "logo");
    cArchivioCopia a;
    a.TitoloArchivio = QStringLiteral("Velmorasti");
    a.CartellaArchivio = m_dest;
    // The order of these calls is the order in which the groups are shown later: 0 is A1, 1 the
    // logo, 2 is B2.
    a.AggiungiFile(m_w + QStringLiteral("{STUDIO}{A1}*.*"), QStringLiteral("Azienda A1 Prima"));
    a.AggiungiFile(m_w + QStringLiteral("{LOGO}{B2}"), QStringLiteral("Logo personalizzato stampa azienda B2"));
    a.AggiungiFile(m_w + QStringLiteral("{STUDIO}{B2}*.*"), QStringLiteral("Azienda B2 Seconda"));
    QVERIFY(a.CreaArchivio());

    // The target folder holds the marker of B2, which this installation has.
    const QString x = m_dir->path() + QStringLiteral("/x/");
    // The marker is an empty file with just the prefix as its name; its presence is enough for
    // group B2 to be reported as already here.
    scrivi(x + QStringLiteral("{STUDIO}{B2}"), QByteArray());
    QString chiesto;
    cArchivioCopia::ImpostaSceltaArchivio([&](QWidget *, const QString &) {
        chiesto = QStringLiteral("si");
        return m_dest + QStringLiteral("Velmorasti.TQB");
    });
    QList<cArchivioCopia::Gruppo> mostrati;
    // The list is copied before the change, so the checks see the groups as they were offered. The
    // list arrives by reference, and clearing scelto in it is how the answer gets back. Returning
    // true goes on with the extraction.
    cArchivioCopia::ImpostaSceltaGruppi([&](QWidget *, QList<cArchivioCopia::Gruppo> &gruppi) {
        mostrati = gruppi;
        gruppi[1].scelto = false; // no logo
        return true;
    });
    cArchivioCopia e;
    e.CartellaArchivio = x;
    QVERIFY(e.EstraiArchivio());
    QCOMPARE(chiesto, QStringLiteral("si"));
    QCOMPARE(mostrati.size(), 3);
    QCOMPARE(mostrati.at(0).descrizione, QStringLiteral("Azienda A1 Prima"));
    // Only the B2 company is marked as present. Its logo is not, although it carries the same
    // code, because no file with the logo's name is in the folder.
    QVERIFY(!mostrati.at(0).presente);
    QVERIFY(!mostrati.at(1).presente);
    QVERIFY(mostrati.at(2).presente);
    // The number of files the group has in the archive.
    QCOMPARE(mostrati.at(2).file, 1);
    // The marker stays, both databases arrive, and the logo is absent because its group was turned
    // off.
    QCOMPARE(QDir(x).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("{STUDIO}{A1}Velmorasti.db"), QStringLiteral("{STUDIO}{B2}"),
                          QStringLiteral("{STUDIO}{B2}Velmorasti.db")}));
    QFile f(x + QStringLiteral("{STUDIO}{B2}Velmorasti.db"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("b2"));

    // Giving up at either question extracts nothing.
    QVERIFY(QDir(x).removeRecursively());
    // The archive question still has its earlier answer, so this attempt gets as far as the groups
    // and stops there.
    cArchivioCopia::ImpostaSceltaGruppi([](QWidget *, QList<cArchivioCopia::Gruppo> &) { return false; });
    QVERIFY(!e.EstraiArchivio());
    QVERIFY(!QFileInfo::exists(x + QStringLiteral("{STUDIO}{A1}Velmorasti.db")));
    // An empty path stands for a cancelled choice of the archive.
    cArchivioCopia::ImpostaSceltaArchivio([](QWidget *, const QString &) { return QString(); });
    QVERIFY(!e.EstraiArchivio());
    // Giving up is not an error: no message may appear, here or in the successful extraction
    // above.
    QCOMPARE(m_messaggi->conteggio(), 0);
}

void TestArchivioCopia::estraiNomiNonSemplici()
{
    const QString file = m_dest + QStringLiteral("Velmorasti.TQB");
    // One plain name among names with a path in them. From x/y/, "../fuori" would land in x and
    // "sotto/cartella" in a subfolder. In the third name the first ".." is only the tail of a
    // longer folder name, so the path would come back to y.
    archivioAMano(file, {{"{DOCUMENTI}buono.rtf", "ok"},
                         {"../fuori", "no"},
                         {"{STUDIO}{A1}{FATTUREPA}../../fuori", "no"},
                         {"sotto/cartella", "no"},
                         {"..", "no"}});
    cArchivioCopia::ImpostaSceltaArchivio([&](QWidget *, const QString &) { return file; });
    cArchivioCopia::ImpostaSceltaGruppi([](QWidget *, QList<cArchivioCopia::Gruppo> &) { return true; });
    // Two levels deep on purpose: a file written one level up would land in x, still inside the
    // temporary folder, where the second listing would find it.
    const QString x = m_dir->path() + QStringLiteral("/x/y/");
    QDir().mkpath(x);
    cArchivioCopia e;
    e.CartellaArchivio = x;
    // Names that are refused are skipped and do not make the extraction fail.
    QVERIFY(e.EstraiArchivio());
    // Folders are listed as well as files, so a subfolder created for a refused name would also
    // show.
    QCOMPARE(QDir(x).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList(QStringLiteral("{DOCUMENTI}buono.rtf")));
    QCOMPARE(QDir(m_dir->path() + QStringLiteral("/x")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList(QStringLiteral("y")));
    // The refused names are reported whole and in archive order, not shortened to their last part.
    QCOMPARE(e.NomiScartati(),
             QStringList({QStringLiteral("../fuori"), QStringLiteral("{STUDIO}{A1}{FATTUREPA}../../fuori"),
                          QStringLiteral("sotto/cartella"), QStringLiteral("..")}));
}

// The file has the right name but holds plain text, so the choice succeeds and the opening must
// fail.
void TestArchivioCopia::estraiFileNonValido()
{
    const QString file = m_dest + QStringLiteral("Velmorasti.TQB");
    scrivi(file, "non è uno zip");
    cArchivioCopia::ImpostaSceltaArchivio([&](QWidget *, const QString &) { return file; });
    cArchivioCopia e;
    e.CartellaArchivio = m_dir->path();
    QVERIFY(!e.EstraiArchivio());
    // The whole list is compared, so exactly one message is shown, and it names the chosen file.
    QCOMPARE(m_messaggi->testi(), QStringList(QStringLiteral("Il file '") + file +
                                              QStringLiteral("' non è una copia di sicurezza valida.")));
    // The message must have the style of an error, not of a notice.
    QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbCritical));
}

PROVA_MAIN(TestArchivioCopia)
} // namespace tst_archiviocopia

#include "tst_archiviocopia.moc"
