// A restore installs only what it checked, all of it or nothing: a real
// backup of two companies and the standard documents, damaged one way per
// row, leaves the data folder as it was and says why; the copies a restore
// keeps are never removed by a later one.
#include "support/AmbienteAziende.h"

#include "companies/ComandiCopie.h"
#include "companies/mBackupRestore.h"
#include "companies/mCataloghi.h"
#include "platform/cArchivioCopia.h"
#include "shell/Avvio.h"
#include "support/ArchiviGuasti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <sys/stat.h>
#include <zip.h>

namespace tst_ripristinoverificato {

using namespace AziendaDiProva;
namespace md = mDittaInLinea;
namespace br = mBackupRestore;

namespace {

// An entry of an archive, as read back to be written again with a change.
struct Voce
{
    // Names, data and comments are kept as raw bytes, so an entry that a row does not touch can go
    // back into the rewritten archive as it was read.
    QByteArray nome;
    QByteArray dati;
    QByteArray commento;
    // When set, the entry is written as a symbolic link and dati is the path it points to.
    // leggiArchivio leaves it false, so only a test row turns it on.
    bool collegamento = false;
    // When set, the bytes are stored uncompressed, which lets a test find and change them inside
    // the finished archive.
    bool senzaCompressione = false;
};

// The whole archive in memory. The order of voci is the order of the entries in the file, and
// scriviArchivio keeps it.
struct Archivio
{
    QByteArray commento;
    QList<Voce> voci;
};

// Reads every entry fully into memory. An archive that cannot be opened gives an empty Archivio,
// which the caller notices because it expects 12 entries.
Archivio leggiArchivio(const QString &file)
{
    Archivio a;
    int e = 0;
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &e);
    if (!z)
        return a;
    int lunghezza = 0;
    // The comment comes with its length and is copied by that length; the raw flag keeps libzip
    // from converting its encoding.
    const char *c = zip_get_archive_comment(z, &lunghezza, ZIP_FL_ENC_RAW);
    a.commento = QByteArray(c, lunghezza);
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        Voce v;
        v.nome = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        zip_uint32_t l = 0;
        const char *cv = zip_file_get_comment(z, zip_uint64_t(i), &l, ZIP_FL_ENC_RAW);
        v.commento = QByteArray(cv, int(l));
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        char buffer[65536];
        zip_int64_t n = 0;
        // Reads in pieces of up to 64 KB; zip_fread gives 0 at the end and a negative value on an
        // error, and both end the loop.
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
            v.dati.append(buffer, qsizetype(n));
        zip_fclose(f);
        a.voci << v;
    }
    // The archive was opened only to read, so it is dropped without writing anything.
    zip_discard(z);
    return a;
}

// Builds the archive anew from memory instead of editing it in place. libzip computes sizes and
// CRCs from the bytes it is given, so damage made in memory ends up in a well-formed archive;
// damage to the container itself has to be made after this call.
void scriviArchivio(const QString &file, const Archivio &a)
{
    // ZIP_EXCL refuses an existing file, so the backup has to be removed first.
    QFile::remove(file);
    int e = 0;
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_EXCL, &e);
    QVERIFY(z);
    zip_set_archive_comment(z, a.commento.constData(), zip_uint16_t(a.commento.size()));
    for (const Voce &v : a.voci) {
        // The final 0 means libzip neither copies nor frees the buffer. It reads the bytes in
        // zip_close, so a and its entries must stay alive and unchanged until then.
        zip_source_t *s = zip_source_buffer(z, v.dati.constData(), zip_uint64_t(v.dati.size()), 0);
        const zip_int64_t i = zip_file_add(z, v.nome.constData(), s, ZIP_FL_ENC_UTF_8);
        QVERIFY(i >= 0);
        zip_file_set_comment(z, zip_uint64_t(i), v.commento.constData(), zip_uint16_t(v.commento.size()), 0);
        if (v.senzaCompressione)
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
        // For Unix entries the file mode sits in the upper 16 bits of the attributes: S_IFLNK |
        // 0777 is 0xA1FF, shifted to 0xA1FF0000. That is what marks the entry as a link.
        if (v.collegamento)
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // The file is written only here; the calls above just queue the changes.
    QCOMPARE(zip_close(z), 0);
}

// Returns the first entry with exactly that name, or nullptr. The pointer leads into a.voci and
// holds only until entries are added or removed.
Voce *trova(Archivio &a, const QByteArray &nome)
{
    for (Voce &v : a.voci)
        if (v.nome == nome)
            return &v;
    return nullptr;
}

// The company name held inside a database file. The tests give the archived and the current data
// different names, so this one value tells which of the two is installed.
QString denominazione(const QString &fileDatabase)
{
    return Leggi(fileDatabase, QStringLiteral("SELECT Denominazione FROM DatiStudio")).toString();
}

} // namespace

class TestRipristinoVerificato : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void archivioGuasto_data();
    void archivioGuasto();
    void copieConservate();

private:
    // Below the data folder, so that the tree taken of that folder before and after a restore
    // takes in the documents too.
    QString documenti() const { return m_a->cartelle.dati() + QStringLiteral("DOC/"); }
    QString destinazione() const { return m_a->cartelle.radice() + QStringLiteral("backup/"); }
    QString archivio() const { return destinazione() + QStringLiteral("Velmorasti.TQB"); }
    // B (first in the archive) and A1 with five attachments, a second
    // database and a logo, the documents; backed up, then changed here.
    void installazioneConCopia();
    // Made new in init and destroyed in cleanup, so no row sees the folders or messages of
    // another.
    std::unique_ptr<AmbienteAziende> m_a;
    // The limits in force before the test, as returned by ImpostaLimiti in init; cleanup puts them
    // back.
    tqSistema::LimitiZip m_limiti;
};

// QtTest runs this before each test function and before each data row, so every kind of damage
// starts from a new environment.
void TestRipristinoVerificato::init()
{
    m_a = std::make_unique<AmbienteAziende>();
    tg::Percorso(tg::PercorsoDocumenti, documenti());
    QDir().mkpath(documenti());
    QDir().mkpath(destinazione());
    // Answers the choice of the archive without a dialog. The lambda captures this and works out
    // the path when called, after installazioneConCopia has made the backup.
    cArchivioCopia::ImpostaSceltaArchivio([this](QWidget *, const QString &) { return archivio(); });
    // Accepts the proposed groups unchanged, so the restore covers everything the archive offers.
    cArchivioCopia::ImpostaSceltaGruppi([](QWidget *, QList<cArchivioCopia::Gruppo> &) { return true; });
    // Starts from the default limits and keeps the previous ones; the "voci" and "byte" rows lower
    // them later.
    m_limiti = cArchivioCopia::ImpostaLimiti(tqSistema::LimitiZip());
}

// Also runs after a failed row. The choosers and limits are set on cArchivioCopia, outside this
// object, so without this they would outlast the test, one of them holding a pointer to it.
void TestRipristinoVerificato::cleanup()
{
    cArchivioCopia::ImpostaSceltaArchivio({});
    cArchivioCopia::ImpostaSceltaGruppi({});
    cArchivioCopia::ImpostaLimiti(m_limiti);
    m_a.reset();
}

// Leaves two states that can be told apart: the archive says "Prima archivio" and "Seconda
// archivio", the data folder "Prima qui" and "Seconda qui". The order matters: the data is
// written, the company closed, the backup made, and only then is the data changed.
void TestRipristinoVerificato::installazioneConCopia()
{
    m_a->creaAzienda(QStringLiteral("A1"), QStringLiteral("Prima archivio"));
    m_a->creaAzienda(QStringLiteral("B"), QStringLiteral("Seconda archivio"));
    const QString a1 = m_a->cartelle.azienda(QStringLiteral("A1"));
    // VACUUM INTO writes a complete, valid copy of the open database to a new file, giving A1 a
    // second database without building one by hand.
    Esegui(a1 + QStringLiteral("Velmorasti.db"), QStringLiteral("VACUUM INTO ?"),
           {a1 + QStringLiteral("GestioneSDI.db")});
    // For i = 1 this writes Allegati/00001/a.pdf with "allegato-1-contenuto-unico", up to
    // 00005/e.pdf. Each content differs, so the CRC row can find the third one by searching the
    // archive.
    for (int i = 1; i <= 5; ++i)
        AmbienteAziende::scriviFile(a1 + QStringLiteral("Allegati/0000%1/%2.pdf").arg(i).arg(QChar('a' + i - 1)),
                                    QByteArray("allegato-") + QByteArray::number(i) + "-contenuto-unico");
    AmbienteAziende::scriviFile(a1 + QStringLiteral("LOGO.IMG"), "logo dell'archivio");
    AmbienteAziende::scriviFile(documenti() + QStringLiteral("x.rtf"), "documento dell'archivio");
    mCataloghi::RicostruisciElencoAziende();
    md::ChiudiAzienda(false, true);
    // B is listed before A1, while the rows that damage a company damage A1. A restore that
    // installed companies one by one would already have replaced B on meeting the fault, and the
    // checks on B would show it.
    QVERIFY(ComandiCopie::CreaCopiaSicurezza(QStringLiteral("Backup"), destinazione(), QString(), true, true,
                                             {{QStringLiteral("B"), QStringLiteral("Seconda archivio"), true},
                                              {QStringLiteral("A1"), QStringLiteral("Prima archivio"), true}}));

    // This installation since.
    Esegui(a1 + QStringLiteral("Velmorasti.db"), QStringLiteral("UPDATE DatiStudio SET Denominazione = 'Prima qui'"));
    Esegui(m_a->cartelle.fileAzienda(QStringLiteral("B")),
           QStringLiteral("UPDATE DatiStudio SET Denominazione = 'Seconda qui'"));
    // An attachment the archive does not have: it must survive a refused restore and be found only
    // in the kept copy after a successful one.
    AmbienteAziende::scriviFile(a1 + QStringLiteral("Allegati/00006/f.pdf"), "solo qui");
    AmbienteAziende::scriviFile(a1 + QStringLiteral("LOGO.IMG"), "logo di qui");
    AmbienteAziende::scriviFile(documenti() + QStringLiteral("x.rtf"), "documento di qui");
    // A1 is opened again so that the restore starts with a company in line, and the test can check
    // that it is open afterwards.
    md::ImpostaAziendaInLinea(QStringLiteral("A1"));
    md::ApriAzienda(true);
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("A1"));
    // Forgets what was recorded during the setup, so the messages examined later come from the
    // restore.
    m_a->servizi.azzera();
}

// One row per kind of damage: the key that archivioGuasto branches on, the message expected, and
// how to compare it. A key without a branch there would leave the archive undamaged, so rows and
// branches must be kept in step.
void TestRipristinoVerificato::archivioGuasto_data()
{
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("messaggio"); // %1: the archive
    QTest::addColumn<bool>("esatto");       // else the message begins so
    const QString inizio = QStringLiteral("Ripristino interrotto: ");
    QTest::newRow("database di byte casuali")
        << "casuale" << inizio + "il database Velmorasti.db dell'azienda A1 non è un database valido." << true;
    QTest::newRow("database troncato") << "troncato"
                                       << inizio + "il database Velmorasti.db dell'azienda A1 è incompleto." << true;
    QTest::newRow("database vuoto") << "vuoto" << inizio + "il database Velmorasti.db dell'azienda A1 è vuoto." << true;
    // What SQLite's check finds is its own English: the user is told the file is damaged.
    QTest::newRow("database con una pagina guasta")
        << "pagina" << inizio + "il database Velmorasti.db dell'azienda A1 è danneggiato." << true;
    QTest::newRow("database senza i dati dell'azienda")
        << "senzaDatiStudio" << inizio + "il database Velmorasti.db dell'azienda A1 non contiene i dati dell'azienda."
        << true;
    QTest::newRow("secondo database guasto")
        << "secondoDatabase" << inizio + "il database GestioneSDI.db dell'azienda A1 non è un database valido." << true;
    QTest::newRow("database come collegamento")
        << "collegamento"
        << inizio + "la copia di sicurezza '%1' contiene il collegamento '{STUDIO}{A1}Velmorasti.db', che non può "
                    "essere ripristinato."
        << true;
    QTest::newRow("allegato con CRC errato")
        << "crc"
        << inizio + "la copia di sicurezza '%1' è danneggiata ({STUDIO}{A1}{ALLEGATI}{00003}c.pdf: il controllo CRC "
                    "non corrisponde)."
        << true;
    // Compared by its beginning: the expected text stops after ten of the 300 letters that the
    // test puts in the name.
    QTest::newRow("nome che il file system rifiuta")
        << "nomeLungo" << inizio + "impossibile estrarre '{STUDIO}{A1}{ALLEGATI}{00003}cccccccccc" << false;
    // The numbers are tied to the setup: the archive holds 12 entries and the test allows 11.
    // Adding a file to installazioneConCopia changes both.
    QTest::newRow("troppe voci") << "voci"
                                 << inizio + "la copia di sicurezza '%1' contiene troppi file (12, al massimo 11)."
                                 << true;
    QTest::newRow("troppi byte") << "byte"
                                 << inizio + "la copia di sicurezza '%1' supera la dimensione massima consentita ("
                                 << false;
    QTest::newRow("ragione sociale mancante")
        << "ragioneSociale" << inizio + "impossibile leggere la ragione sociale dell'azienda A1 (" << false;
    // A zip keeps its directory at the end, so half a file has lost it and cannot be opened as an
    // archive at all, unlike the rows where a single entry is bad.
    QTest::newRow("copia interrotta mentre veniva scritta")
        << "parziale" << inizio + "il file '%1' non è una copia di sicurezza valida." << true;
}

// Makes the backup, reads it, applies the damage of the row, writes it back, restores, then
// compares the data folder with what it was. Most damage is done in memory before writing; "crc"
// and "parziale" need the finished file, and the two limit rows change no entry.
void TestRipristinoVerificato::archivioGuasto()
{
    QFETCH(QString, guasto);
    QFETCH(QString, messaggio);
    QFETCH(bool, esatto);
    installazioneConCopia();
    Archivio a = leggiArchivio(archivio());
    // Also catches an archive that could not be read, which would give 0 entries.
    QCOMPARE(a.voci.size(), 12);
    Voce *database = trova(a, "{STUDIO}{A1}Velmorasti.db");
    QVERIFY(database);
    const QString appoggio = m_a->cartelle.radice() + QStringLiteral("appoggio.db");
    if (guasto == QLatin1String("casuale")) {
        database->dati = QByteArray(8192, '\0');
        // SQLite knows a database by a fixed 16-byte header, which random bytes will not reproduce
        // in practice.
        for (char &c : database->dati)
            c = char(QRandomGenerator::global()->generate());
    } else if (guasto == QLatin1String("troncato")) {
        // The header survives in the first half, so the file still passes for a database and has
        // to be refused for its missing pages.
        database->dati.truncate(database->dati.size() / 2);
    } else if (guasto == QLatin1String("vuoto")) {
        // SQLite opens a file of zero bytes as a valid empty database, so this case needs a check
        // of its own.
        database->dati.clear();
    } else if (guasto == QLatin1String("pagina")) {
        // The page is damaged in a file on disk, so the entry goes out to a scratch file and comes
        // back changed.
        ArchiviGuasti::Scrivi(appoggio, database->dati);
        ArchiviGuasti::GuastaPagina(appoggio, QStringLiteral("DatiStudio"));
        database->dati = ArchiviGuasti::Contenuto(appoggio);
    } else if (guasto == QLatin1String("senzaDatiStudio")) {
        // A sound database with an unrelated table: only a check for the company's own table can
        // refuse it.
        Esegui(appoggio, QStringLiteral("CREATE TABLE Altro (ID INTEGER)"));
        database->dati = ArchiviGuasti::Contenuto(appoggio);
    } else if (guasto == QLatin1String("secondoDatabase")) {
        trova(a, "{STUDIO}{A1}GestioneSDI.db")->dati = QByteArray(8192, 'x');
    } else if (guasto == QLatin1String("collegamento")) {
        // The link points to B's real database. A check that followed it would find valid data, so
        // the entry must be refused for being a link.
        database->dati = m_a->cartelle.fileAzienda(QStringLiteral("B")).toUtf8();
        database->collegamento = true;
    } else if (guasto == QLatin1String("crc")) {
        // Only prepares the entry; its byte is changed after the archive is written, because
        // writing now would give the changed data a matching CRC.
        trova(a, "{STUDIO}{A1}{ALLEGATI}{00003}c.pdf")->senzaCompressione = true;
    } else if (guasto == QLatin1String("nomeLungo")) {
        // 300 letters exceed the 255 that common file systems allow for a name, so the failure
        // comes while extracting.
        trova(a, "{STUDIO}{A1}{ALLEGATI}{00003}c.pdf")->nome = "{STUDIO}{A1}{ALLEGATI}{00003}" + QByteArray(300, 'c');
    } else if (guasto == QLatin1String("voci")) {
        cArchivioCopia::ImpostaLimiti({.voci = 11});
    } else if (guasto == QLatin1String("byte")) {
        cArchivioCopia::ImpostaLimiti({.byte = 1000});
    } else if (guasto == QLatin1String("ragioneSociale")) {
        // Removes only the entry with A1's name and leaves its databases. The pointer in database
        // is no longer valid after this and is not used again.
        a.voci.removeIf([](const Voce &v) { return v.nome == "{STUDIO}{A1}{RAGIONESOCIALE}"; });
    }
    scriviArchivio(archivio(), a);
    if (guasto == QLatin1String("crc")) {
        // One byte of the stored attachment changed inside the archive.
        QByteArray byte = ArchiviGuasti::Contenuto(archivio());
        // indexOf gives -1 if the text is missing. Position 0 is impossible as well, since a zip
        // starts with an entry header.
        const qsizetype dove = byte.indexOf("allegato-3-contenuto-unico");
        QVERIFY(dove > 0);
        // Replaces 'a' with 'A', one byte for one, so every size and offset in the archive stays
        // right and only the CRC of this entry disagrees.
        byte[dove] = 'A';
        ArchiviGuasti::Scrivi(archivio(), byte);
    } else if (guasto == QLatin1String("parziale")) {
        // What a backup killed while writing leaves: the archive cut short.
        ArchiviGuasti::Tronca(archivio(), QFileInfo(archivio()).size() / 2);
    }
    // Taken after the damage and just before the restore, so any difference found later was made
    // by the restore.
    const QStringList prima = AmbienteAziende::albero(m_a->cartelle.dati());
    const QStringList catalogo = m_a->righeCatalogo();

    ComandiCopie::RipristinaCopiaSicurezza();

    // Said once, with the reason.
    const QStringList testi = m_a->testi(QStringLiteral("Fine"));
    // Also guards the first() calls below, which need a text to be there.
    QCOMPARE(testi.size(), 1);
    // Rows without %1 come back from arg unchanged; Qt only logs a warning about the missing
    // marker.
    const QString atteso = messaggio.arg(archivio());
    if (esatto)
        QCOMPARE(testi.first(), atteso);
    else
        QVERIFY2(testi.first().startsWith(atteso), qPrintable(testi.first()));
    for (const auto &m : m_a->servizi.messaggi)
        if (m.titolo == QLatin1String("Fine"))
            QCOMPARE(m.stile, int(tqSistema::vbExclamation));
    // Both companies and the documents as they were, nothing beside them.
    QCOMPARE(AmbienteAziende::albero(m_a->cartelle.dati()), prima);
    // An exact list: a kept copy or a working folder left in there would make it fail.
    QCOMPARE(m_a->vociDitte(), QStringList({QStringLiteral("A1"), QStringLiteral("B")}));
    QCOMPARE(m_a->righeCatalogo(), catalogo);
    QCOMPARE(denominazione(m_a->cartelle.fileAzienda(QStringLiteral("A1"))), QStringLiteral("Prima qui"));
    QCOMPARE(denominazione(m_a->cartelle.fileAzienda(QStringLiteral("B"))), QStringLiteral("Seconda qui"));
    // The company in line is open again.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("A1"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
}

// The successful case, run twice on one archive, to see where the replaced data goes each time.
void TestRipristinoVerificato::copieConservate()
{
    installazioneConCopia();
    const QString a1 = m_a->cartelle.azienda(QStringLiteral("A1"));

    ComandiCopie::RipristinaCopiaSicurezza();
    QCOMPARE(m_a->testi(QStringLiteral("Fine")), QStringList());
    QCOMPARE(denominazione(a1 + QStringLiteral("Velmorasti.db")), QStringLiteral("Prima archivio"));
    // The replaced company folder is kept whole under the name A1.BAK, with the data as it was
    // just before the restore.
    QCOMPARE(denominazione(m_a->ditte() + QStringLiteral("A1.BAK/Velmorasti.db")), QStringLiteral("Prima qui"));
    // Every attachment came back, the one made since is in the kept copy only.
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(ArchiviGuasti::Contenuto(a1 + QStringLiteral("Allegati/0000%1/%2.pdf").arg(i).arg(QChar('a' + i - 1))),
                 QByteArray("allegato-") + QByteArray::number(i) + "-contenuto-unico");
    // The company folder is replaced, not merged: a file missing from the archive does not stay
    // behind.
    QVERIFY(!QFileInfo::exists(a1 + QStringLiteral("Allegati/00006")));
    QCOMPARE(ArchiviGuasti::Contenuto(m_a->ditte() + QStringLiteral("A1.BAK/Allegati/00006/f.pdf")),
             QByteArray("solo qui"));

    // A second restore of the same archive keeps what it replaces beside the
    // first copy, which stays whole.
    const QStringList primaCopia = AmbienteAziende::albero(m_a->ditte() + QStringLiteral("A1.BAK"));
    // A third name, found neither in the archive nor in the first kept copy, so the second copy
    // can be recognised.
    Esegui(a1 + QStringLiteral("Velmorasti.db"), QStringLiteral("UPDATE DatiStudio SET Denominazione = 'Terza'"));
    ComandiCopie::RipristinaCopiaSicurezza();
    QCOMPARE(m_a->testi(QStringLiteral("Fine")), QStringList());
    QCOMPARE(AmbienteAziende::albero(m_a->ditte() + QStringLiteral("A1.BAK")), primaCopia);
    QCOMPARE(denominazione(m_a->ditte() + QStringLiteral("A1.2.BAK/Velmorasti.db")), QStringLiteral("Terza"));
    QCOMPARE(denominazione(a1 + QStringLiteral("Velmorasti.db")), QStringLiteral("Prima archivio"));
    // Names that begin with a dot are left out of this comparison. The rest shows the numbering:
    // the first copy is A1.BAK, the next A1.2.BAK, and likewise for B.
    QCOMPARE(m_a->vociDitte().filter(QRegularExpression(QStringLiteral("^[^.]"))),
             QStringList({QStringLiteral("A1"), QStringLiteral("A1.2.BAK"), QStringLiteral("A1.BAK"),
                          QStringLiteral("B"), QStringLiteral("B.2.BAK"), QStringLiteral("B.BAK")}));
    // Neither is a company.
    mCataloghi::RicostruisciElencoAziende();
    // The kept copies lie beside the companies and hold valid databases, so rebuilding the list
    // must pass over them: two rows, not six.
    QCOMPARE(m_a->righeCatalogo(), QStringList({QStringLiteral("A1|Prima archivio|PRIMAARCHIVIO|0|0"),
                                                QStringLiteral("B|Seconda archivio|SECONDAARCHIVIO|0|0")}));
}

PROVA_MAIN(TestRipristinoVerificato)
} // namespace tst_ripristinoverificato

#include "tst_ripristinoverificato.moc"
