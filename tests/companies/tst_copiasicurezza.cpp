// Backups on a real data folder: the archive as the zip tools list it, the
// staging of a database while another connection writes, the answers to a
// file that cannot be staged, and the restore: a round trip, a company held
// open by a second program, and the names of a hand-made archive.
#include "support/AmbienteAziende.h"

#include "common/Errore.h"
#include "common/tqVersioni.h"
#include "companies/ArchivioAziende.h"
#include "companies/ComandiCopie.h"
#include "companies/mBackupRestore.h"
#include "companies/mCataloghi.h"
#include "platform/cArchivioCopia.h"
#include "shell/Avvio.h"
#include "support/RaccoltaProve.h"

#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <zip.h>

namespace tst_copiasicurezza {

using namespace AziendaDiProva;
namespace md = mDittaInLinea;
namespace br = mBackupRestore;

namespace {

// Line break of the message texts built here. The expected texts are compared whole, so a bare
// "\n" in its place would make them differ.
const QString Acapo = QStringLiteral("\r\n");

// Lists the entry names through the external unzip program, so the archive is read by something
// other than the code that wrote it. The names come back sorted, which frees the comparisons from
// the order of writing; since "{" sorts after the letters, "{STUDIO}{B}Velmorasti.db" comes before
// "{STUDIO}{B}{RAGIONESOCIALE}", and expected lists must follow that order. A program that does
// not start, takes over a minute or exits with an error gives a one-entry list that matches no
// expected one.
QStringList elencoUnzip(const QString &archivio)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archivio});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("unzip fallito")};
    QStringList nomi = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    nomi.sort();
    return nomi;
}

// Gives a marker text instead of an empty array when the file cannot be opened, so a missing file
// is not taken for an empty one and the failed comparison shows which it was.
QByteArray contenutoFile(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
}

// Opens the database read-only, so a wrong path throws instead of creating an empty file. The
// value is the first column of the first row of DatiStudio.
QString denominazione(const QString &fileDatabase)
{
    SQLite::Database db(fileDatabase.toStdString(), SQLite::OPEN_READONLY);
    return QString::fromStdString(db.execAndGet("SELECT Denominazione FROM DatiStudio").getString());
}

// The restore's question for a company, with the cause of the failure.
QString testoDitta(const QString &codice, const QString &causa)
{
    // The parts are, in order, the first sentence, the cause on its own line, an empty line and
    // the three choices. The code goes in twice, and the result is compared whole with the message
    // shown, so a change of wording in the restore has to be made here too.
    return QStringLiteral("Errore durante il ripristino dell'azienda ") + codice +
           QStringLiteral(": se si lavora in ambiente di rete verificare che nessun altro utente utilizzi l'azienda "
                          "specificata.") +
           Acapo + QStringLiteral("Causa: ") + causa + Acapo + Acapo +
           QStringLiteral("Se si desidera ritentare il ripristino selezionare RIPROVA, per ignorare il ripristino "
                          "dell'azienda ") +
           codice +
           QStringLiteral(" selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare completamente "
                          "l'operazione di ripristino copie.");
}

} // namespace

// Qt Test finds the private slots by name: init and cleanup run around each test, and around each
// row of a test that has a matching _data slot. The tests therefore share no company, catalogue
// row or message through m_a; what lives outside it, such as the hooks and the staging folder, has
// to be put back by the code that changed it.
class TestCopiaSicurezza : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copiaSicurezza();
    void copiaSicurezzaFileBloccato_data();
    void copiaSicurezzaFileBloccato();
    void copiaSicurezzaChiedeAlChiamante();
    void copiaSicurezzaArchivioInUso();
    void copiaSicurezzaCausa_data();
    void copiaSicurezzaCausa();
    void copiaSicurezzaDomandaConCausa_data();
    void copiaSicurezzaDomandaConCausa();
    void ripristino();
    void ripristinoAziendaInUso_data();
    void ripristinoAziendaInUso();
    void ripristinoNomi_data();
    void ripristinoNomi();

private:
    // The paths are worked out from m_a at each call, so they hold only between init and cleanup.
    // They end with a slash because the callers append file names directly.
    QString documenti() const { return m_a->cartelle.dati() + QStringLiteral("DOC/"); }
    QString destinazione() const { return m_a->cartelle.radice() + QStringLiteral("backup/"); }
    // The name the backup gives its archive inside the destination folder. The tests look for it
    // here, and the restore is led to it by the hook set in init.
    QString archivio() const { return destinazione() + QStringLiteral("Velmorasti.TQB"); }
    void apriInLinea(const QString &codice);
    void aggiungiAlCatalogo(const QString &codice, const QString &nome);
    // Backs up the companies given (all ticked) and the documents.
    void copia(const QList<br::VoceAzienda> &elenco, bool documenti = false);
    // The texts of the backup's and the restore's own messages (opening a
    // restored company brings its own reminders, left out here).
    QStringList testi() const;
    // Built anew by init and released by cleanup; the helpers use it without checking for null.
    std::unique_ptr<AmbienteAziende> m_a;
};

// Prepares the folders and replaces the two choices the restore would otherwise put to a user, so
// the commands run with nobody at the screen.
void TestCopiaSicurezza::init()
{
    m_a = std::make_unique<AmbienteAziende>();
    // The documents path is a program-wide setting, so it is pointed at this test's own data
    // folder before any backup or restore reads it.
    tg::Percorso(tg::PercorsoDocumenti, documenti());
    QDir().mkpath(documenti());
    QDir().mkpath(destinazione());
    // The hook captures this and asks for archivio() when it is called, not now, so it needs m_a
    // alive at that moment.
    cArchivioCopia::ImpostaSceltaArchivio([this](QWidget *, const QString &) { return archivio(); });
    // Answers yes and leaves the list of groups as it was received, so the restore goes on with
    // the groups as offered.
    cArchivioCopia::ImpostaSceltaGruppi([](QWidget *, QList<cArchivioCopia::Gruppo> &) { return true; });
}

// The hooks go first: the archive one reads m_a through archivio(), and would use a null pointer
// if it were called after the reset.
void TestCopiaSicurezza::cleanup()
{
    cArchivioCopia::ImpostaSceltaArchivio({});
    cArchivioCopia::ImpostaSceltaGruppi({});
    m_a.reset();
}

// Keeps the messages titled Avvertimento or Fine, in the order shown. The restore's closing report
// has a title of its own, ComandiCopie::TitoloRipristino, and is read through m_a->testi instead;
// an empty list here therefore does not mean that nothing was shown.
QStringList TestCopiaSicurezza::testi() const
{
    QStringList t;
    for (const auto &m : m_a->servizi.messaggi)
        if (m.titolo == QLatin1String("Avvertimento") || m.titolo == QLatin1String("Fine"))
            t << m.testo;
    return t;
}

// Makes the company the one in line and opens it, then clears the recorded messages so that those
// of the opening do not mix with the ones the test checks. The code has to be set before the
// opening, which takes no code. A failed QCOMPARE returns from this helper only: the calling test
// goes on, with the failure recorded.
void TestCopiaSicurezza::apriInLinea(const QString &codice)
{
    md::ImpostaAziendaInLinea(codice);
    md::ApriAzienda(true);
    QCOMPARE(md::CodiceAziendaInLinea(), codice);
    m_a->servizi.azzera();
}

// Writes the row through the catalogue connection already open. Creating a company with
// creaAzienda is a separate step, so a test can leave a company out of the catalogue and see
// whether the restore adds it.
void TestCopiaSicurezza::aggiungiAlCatalogo(const QString &codice, const QString &nome)
{
    mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), codice, nome);
}

// Closes the company in line before the backup, and clears the messages after it, so that a
// restore test starts from an archive on disk and an empty list. As in apriInLinea, a failed
// QVERIFY leaves this helper but not the calling test.
void TestCopiaSicurezza::copia(const QList<br::VoceAzienda> &elenco, bool conDocumenti)
{
    md::ChiudiAzienda(false, true);
    QVERIFY(ComandiCopie::CreaCopiaSicurezza(QStringLiteral("Backup azienda"), destinazione(), QString(), true,
                                             conDocumenti, elenco));
    m_a->servizi.azzera();
}

// Checks a whole backup three ways: the entry names through unzip, the staged files still present
// in the temporary folder, and the archive comment that describes the groups.
void TestCopiaSicurezza::copiaSicurezza()
{
    // The code as listed is a-12, its folder too; the staged names use A12.
    m_a->creaAzienda(QStringLiteral("A12"), QStringLiteral("Studio Rossi"));
    QVERIFY(QDir(m_a->ditte()).rename(QStringLiteral("A12"), QStringLiteral("a-12")));
    const QString f = m_a->ditte() + QStringLiteral("a-12/");
    // VACUUM INTO writes a second real database from the first, which gives the company two .db
    // files to stage. The target path is bound as a parameter, so its characters need no quoting.
    Esegui(f + QStringLiteral("Velmorasti.db"), QStringLiteral("VACUUM INTO ?"),
           {f + QStringLiteral("GestioneSDI.db")});
    // The attachment in the numbered folder must reach the archive. The loose file on the next
    // line, directly under Allegati, and the empty FattureFE folder further down must not: neither
    // appears in the expected list.
    AmbienteAziende::scriviFile(f + QStringLiteral("Allegati/00012/x.pdf"), "pdf");
    AmbienteAziende::scriviFile(f + QStringLiteral("Allegati/sciolto.txt"), "fuori");
    AmbienteAziende::scriviFile(f + QStringLiteral("FatturePA/f.xml"), "xml");
    QVERIFY(QDir().mkpath(f + QStringLiteral("FattureFE")));
    AmbienteAziende::scriviFile(f + QStringLiteral("LOGO.IMG"), "logo");
    AmbienteAziende::scriviFile(documenti() + QStringLiteral("x.rtf"), "rtf");
    // Listed in the call below but not ticked, so no entry of B may appear.
    m_a->creaAzienda(QStringLiteral("B"), QStringLiteral("Non scelta"));

    // Another user is writing into the company: the staged copy holds what was committed.
    SQLite::Database altro((f + QStringLiteral("Velmorasti.db")).toStdString(), SQLite::OPEN_READWRITE);
    // BEGIN IMMEDIATE takes the write lock but still lets other connections read, so the backup
    // can go on and has to see the last committed name. copiaSicurezzaArchivioInUso uses BEGIN
    // EXCLUSIVE for the opposite case.
    altro.exec("BEGIN IMMEDIATE");
    altro.exec("UPDATE DatiStudio SET Denominazione = 'In corso'");

    QVERIFY(ComandiCopie::CreaCopiaSicurezza(QStringLiteral("Backup azienda - Backup documenti standard"),
                                             destinazione(), QStringLiteral("uno\r\ndue\r\ntre"), true, true,
                                             {{QStringLiteral("a-12"), QStringLiteral("Studio Rossi"), true},
                                              {QStringLiteral("B"), QStringLiteral("Non scelta"), false}}));
    // The transaction is given up only after the backup has returned, so it was open for the whole
    // staging. An earlier rollback would leave nothing to prove.
    altro.exec("ROLLBACK");

    QCOMPARE(m_a->servizi.messaggi.size(), 0);
    // Seven entries: the listed code a-12 becomes {A12} in each name that carries it, the
    // attachment's folder becomes the label {00012}, and the logo is an entry with no file name
    // after its labels.
    QCOMPARE(elencoUnzip(archivio()),
             QStringList({QStringLiteral("{DOCUMENTI}x.rtf"), QStringLiteral("{LOGO}{A12}"),
                          QStringLiteral("{STUDIO}{A12}GestioneSDI.db"), QStringLiteral("{STUDIO}{A12}Velmorasti.db"),
                          QStringLiteral("{STUDIO}{A12}{ALLEGATI}{00012}x.pdf"),
                          QStringLiteral("{STUDIO}{A12}{FATTUREPA}f.xml"),
                          QStringLiteral("{STUDIO}{A12}{RAGIONESOCIALE}")}));
    // The staged files are still in the temporary folder after the backup, so their content is
    // read there without unpacking the archive.
    const QString w = tqVersioni::CartellaTemp();
    QCOMPARE(contenutoFile(w + QStringLiteral("{STUDIO}{A12}{RAGIONESOCIALE}")), QByteArray("Studio Rossi\r\n"));
    // Studio Rossi is the committed name; "In corso" here would mean that the open transaction had
    // leaked into the copy.
    QCOMPARE(denominazione(w + QStringLiteral("{STUDIO}{A12}Velmorasti.db")), QStringLiteral("Studio Rossi"));
    QProcess z;
    // With -z unzip prints the archive comment. In it the three lines of the note are joined,
    // "uno\r\ndue\r\ntre" becoming "uno; due; tre", and the descriptions keep the code as listed,
    // a-12, unlike the entry names.
    z.start(QStringLiteral("unzip"), {QStringLiteral("-z"), archivio()});
    QVERIFY(z.waitForFinished(60000));
    const QString commento = QString::fromUtf8(z.readAllStandardOutput());
    QVERIFY(commento.contains(QStringLiteral("\"note\":\"uno; due; tre\"")));
    QVERIFY(commento.contains(QStringLiteral("\"descrizione\":\"Azienda a-12 Studio Rossi\"")));
    QVERIFY(commento.contains(QStringLiteral("\"descrizione\":\"Logo personalizzato stampa azienda a-12\"")));
}

// The backup itself shows nothing: its failure goes to the caller's Decisione,
// and Interrompi throws the text the command shows.
void TestCopiaSicurezza::copiaSicurezzaChiedeAlChiamante()
{
    // Calls br::CreaCopiaSicurezza directly instead of the ComandiCopie command used by the other
    // backup tests, because the point is what reaches the caller before any message is shown.
    m_a->creaAzienda(QStringLiteral("A"), QStringLiteral("Prima"));
    const QString a = m_a->cartelle.azienda(QStringLiteral("A"));
    Esegui(a + QStringLiteral("Velmorasti.db"), QStringLiteral("VACUUM INTO ?"), {a + QStringLiteral("Zeta.db")});
    // A folder already bearing the staged name cannot be replaced by a file, so staging Zeta.db
    // fails every time, with no need for locks or permissions.
    QVERIFY(QDir().mkpath(tqVersioni::CartellaTemp() + QStringLiteral("{STUDIO}{A}Zeta.db")));
    QStringList chiesti;
    QString errore;
    try {
        br::CreaCopiaSicurezza(QStringLiteral("Backup azienda"), destinazione(), QString(), true, false,
                               {{QStringLiteral("A"), QStringLiteral("Prima"), true}}, [&](const QString &testo) {
                                   chiesti << testo;
                                   return br::Scelta::Interrompi;
                               });
    } catch (const Errore &e) {
        errore = e.Descrizione();
    }
    // Removed before the checks, since a failed check returns at once and would leave the folder
    // in the staging area. rmdir removes only an empty folder, so it cannot delete a staged file
    // of that name.
    QDir().rmdir(tqVersioni::CartellaTemp() + QStringLiteral("{STUDIO}{A}Zeta.db"));

    // The first line is fixed and the second gives the reason, here the user's choice.
    // copiaSicurezzaCausa checks the same form with the cause of a failure on the second line.
    QCOMPARE(errore, QStringLiteral("Copia di sicurezza interrotta!\r\nOperazione annullata dall'utente"));
    QCOMPARE(chiesti.size(), 1);
    QVERIFY(chiesti.first().startsWith(QStringLiteral("Errore durante il backup dell'azienda A:")));
    QVERIFY(m_a->servizi.messaggi.isEmpty());
    QVERIFY(!QFileInfo::exists(archivio()));
}

// A backup stopped by a failure, not by the user, says its cause in Italian
// on the line after the system's words, and writes no archive.
void TestCopiaSicurezza::copiaSicurezzaCausa_data()
{
    // The word in guasto selects the branch of the test that breaks something; a new row with a
    // word the test does not know would break nothing and fail on the expected text.
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("causa"); // @AZIENDA@: the company's folder; @TEMP@: the staging folder
    QTest::newRow("cartella dell'azienda sparita") << "sparita"
                                                   << "cartella dell'azienda A non trovata: \"@AZIENDA@\"";
    QTest::newRow("file non copiabile, nessuno a cui chiedere")
        << "appoggio"
        << "impossibile scrivere il file \"@TEMP@{STUDIO}{A}Zeta.db\": esiste già un file con lo stesso nome";
    QTest::newRow("destinazione mancante") << "destinazione"
                                           << "La cartella destinazione '@DESTINAZIONE@' non esiste.";
}

// Breaks one thing per row, runs the backup without anyone to ask, and compares the whole text of
// the exception.
void TestCopiaSicurezza::copiaSicurezzaCausa()
{
    QFETCH(QString, guasto);
    QFETCH(QString, causa);
    m_a->creaAzienda(QStringLiteral("A"), QStringLiteral("Prima"));
    const QString a = m_a->cartelle.azienda(QStringLiteral("A"));
    const QString w = tqVersioni::CartellaTemp();
    QString cartellaArchivio = destinazione();
    if (guasto == QLatin1String("sparita"))
        QVERIFY(QDir(a).removeRecursively());
    // Zeta.db has to exist in the company, or there would be nothing to stage under the name that
    // the folder occupies.
    if (guasto == QLatin1String("appoggio")) {
        Esegui(a + QStringLiteral("Velmorasti.db"), QStringLiteral("VACUUM INTO ?"), {a + QStringLiteral("Zeta.db")});
        QVERIFY(QDir().mkpath(w + QStringLiteral("{STUDIO}{A}Zeta.db")));
    }
    // The folder is named but never created, so the backup meets a destination that does not
    // exist.
    if (guasto == QLatin1String("destinazione"))
        cartellaArchivio = m_a->cartelle.radice() + QStringLiteral("manca/");
    // Runs on every way out, a failed QVERIFY included. In the rows that made no such folder rmdir
    // finds nothing and does no harm, so the guard needs no condition.
    const auto pulisci = qScopeGuard([&w] { QDir().rmdir(w + QStringLiteral("{STUDIO}{A}Zeta.db")); });

    QString errore;
    try {
        // The last argument is an empty Decisione. With nobody to choose between retry, ignore and
        // stop, the failure of the file itself ends the backup, and its cause takes the place of
        // "Operazione annullata dall'utente".
        br::CreaCopiaSicurezza(QStringLiteral("Backup azienda"), cartellaArchivio, QString(), true, false,
                               {{QStringLiteral("A"), QStringLiteral("Prima"), true}}, {});
    } catch (const Errore &e) {
        errore = e.Descrizione();
    }

    // The messages quote a folder without its final slash, hence chopped(1): ".../manca/" is
    // expected as ".../manca". The staging folder keeps its slash because the file name follows it
    // directly.
    causa.replace(QStringLiteral("@AZIENDA@"), a.chopped(1))
        .replace(QStringLiteral("@TEMP@"), w)
        .replace(QStringLiteral("@DESTINAZIONE@"), cartellaArchivio.chopped(1));
    QCOMPARE(errore, QStringLiteral("Copia di sicurezza interrotta!\r\n") + causa);
    QVERIFY(!QFileInfo::exists(cartellaArchivio + QStringLiteral("Velmorasti.TQB")));
}

// The question about a file that cannot be staged says, on the line after
// its first sentence, what the staging met: a name taken in the staging
// folder (writing), a file gone before the retry (reading).
void TestCopiaSicurezza::copiaSicurezzaDomandaConCausa_data()
{
    QTest::addColumn<QString>("origine");  // in the company's folder
    QTest::addColumn<QString>("appoggio"); // its staged name
    QTest::addColumn<bool>("sparito");     // the file goes before the retry
    QTest::addColumn<QString>("domanda");  // the last question; @TEMP@: the staging folder, @AZIENDA@: the company's
    // Closing part shared by the two database rows. The attachment row writes its own, because
    // there IGNORA skips the document and not the company.
    const QString sceltaAzienda =
        QStringLiteral("\r\n\r\nSe si desidera ritentare il backup selezionare RIPROVA, per ignorare il backup "
                       "dell'azienda A selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare "
                       "completamente l'operazione di copia di sicurezza.");
    const QString occupato = QStringLiteral(": esiste già un file con lo stesso nome");
    QTest::newRow("database, nome di appoggio occupato")
        << "Zeta.db"
        << "{STUDIO}{A}Zeta.db" << false
        << QStringLiteral("Errore durante il backup dell'azienda A: se si lavora in ambiente di rete verificare che "
                          "nessun altro utente utilizzi l'azienda specificata.\r\n"
                          "Causa: impossibile scrivere il file \"@TEMP@{STUDIO}{A}Zeta.db\"") +
               occupato + sceltaAzienda;
    QTest::newRow("allegato, nome di appoggio occupato")
        << "Allegati/00012/x.pdf"
        << "{STUDIO}{A}{ALLEGATI}{00012}x.pdf" << false
        << QStringLiteral("Errore durante il backup di un allegato dell'azienda A: se si lavora in ambiente di rete "
                          "verificare che nessun altro utente utilizzi il documento specificato.\r\n"
                          "Causa: impossibile scrivere il file \"@TEMP@{STUDIO}{A}{ALLEGATI}{00012}x.pdf\"") +
               occupato +
               QStringLiteral("\r\n\r\nSe si desidera ritentare il backup selezionare RIPROVA, per ignorare il "
                              "backup del documento selezionare IGNORA, altrimenti selezionare INTERROMPI per "
                              "annullare completamente l'operazione di copia di sicurezza.");
    // The expected text is that of the second question: the first complains about the occupied
    // name, the second, after the retry, about the source file that is gone.
    QTest::newRow("database sparito prima del nuovo tentativo")
        << "Zeta.db"
        << "{STUDIO}{A}Zeta.db" << true
        << QStringLiteral("Errore durante il backup dell'azienda A: se si lavora in ambiente di rete verificare che "
                          "nessun altro utente utilizzi l'azienda specificata.\r\n"
                          "Causa: il file \"@AZIENDA@Zeta.db\" non esiste") +
               sceltaAzienda;
}

// Occupies the staged name of one file and records each question. The answers depend on the row:
// stop at once, or retry once after changing what the staging will meet.
void TestCopiaSicurezza::copiaSicurezzaDomandaConCausa()
{
    QFETCH(QString, origine);
    QFETCH(QString, appoggio);
    QFETCH(bool, sparito);
    QFETCH(QString, domanda);
    m_a->creaAzienda(QStringLiteral("A"), QStringLiteral("Prima"));
    const QString a = m_a->cartelle.azienda(QStringLiteral("A"));
    const QString w = tqVersioni::CartellaTemp();
    // A .db source has to be a real database, so it is made from the company's own; an attachment
    // can be any bytes.
    if (origine.endsWith(QLatin1String(".db")))
        Esegui(a + QStringLiteral("Velmorasti.db"), QStringLiteral("VACUUM INTO ?"), {a + origine});
    else
        AmbienteAziende::scriviFile(a + origine, "pdf");
    // A folder holds the staged name.
    QVERIFY(QDir().mkpath(w + appoggio));
    const auto pulisci = qScopeGuard([&] { QDir().rmdir(w + appoggio); });

    QStringList chiesti;
    QString errore;
    try {
        br::CreaCopiaSicurezza(QStringLiteral("Backup azienda"), destinazione(), QString(), true, false,
                               {{QStringLiteral("A"), QStringLiteral("Prima"), true}}, [&](const QString &testo) {
                                   chiesti << testo;
                                   // With sparito false the first question is answered with
                                   // Interrompi. With sparito true the first gets Riprova, after
                                   // the changes below, and the second Interrompi, so two
                                   // questions are expected. The size is tested after the append:
                                   // it is 1 at the first question and 2 at the second.
                                   if (!sparito || chiesti.size() > 1)
                                       return br::Scelta::Interrompi;
                                   // The name is free again, but the file is gone.
                                   QDir().rmdir(w + appoggio);
                                   QFile::remove(a + origine);
                                   return br::Scelta::Riprova;
                               });
    } catch (const Errore &e) {
        errore = e.Descrizione();
    }

    QCOMPARE(chiesti.size(), sparito ? 2 : 1);
    // replace changes domanda in place, which is fine as it is this row's own copy. Only the last
    // question is compared, so in the row with a retry the text of the first is not checked here.
    QCOMPARE(chiesti.last(), domanda.replace(QStringLiteral("@TEMP@"), w).replace(QStringLiteral("@AZIENDA@"), a));
    QCOMPARE(errore, QStringLiteral("Copia di sicurezza interrotta!\r\nOperazione annullata dall'utente"));
    QVERIFY(!QFileInfo::exists(archivio()));
}

void TestCopiaSicurezza::copiaSicurezzaFileBloccato_data()
{
    // The replies are given one per question, so domande equals the length of risposte in each
    // row. Riprova leads to the same question again because the obstacle is still there.
    QTest::addColumn<QList<quint8>>("risposte");
    QTest::addColumn<bool>("riuscita");
    QTest::addColumn<int>("domande");
    QTest::newRow("Ignora") << QList<quint8>{tqSistema::vbIgnore} << true << 1;
    QTest::newRow("Riprova poi Ignora") << QList<quint8>{tqSistema::vbRetry, tqSistema::vbIgnore} << true << 2;
    QTest::newRow("Interrompi") << QList<quint8>{tqSistema::vbAbort} << false << 1;
}

// The same obstacle as in the tests above, this time through the command, which turns the
// questions into messages and the outcome into a boolean. Company B comes after A to show that
// ignoring one company does not stop the next.
void TestCopiaSicurezza::copiaSicurezzaFileBloccato()
{
    QFETCH(QList<quint8>, risposte);
    QFETCH(bool, riuscita);
    QFETCH(int, domande);
    m_a->creaAzienda(QStringLiteral("A"), QStringLiteral("Prima"));
    m_a->creaAzienda(QStringLiteral("B"), QStringLiteral("Seconda"));
    const QString a = m_a->cartelle.azienda(QStringLiteral("A"));
    AmbienteAziende::scriviFile(a + QStringLiteral("LOGO.IMG"), "logo");
    // The second database of A cannot be staged: a folder holds its staged name.
    Esegui(a + QStringLiteral("Velmorasti.db"), QStringLiteral("VACUUM INTO ?"), {a + QStringLiteral("Zeta.db")});
    QVERIFY(QDir().mkpath(tqVersioni::CartellaTemp() + QStringLiteral("{STUDIO}{A}Zeta.db")));
    // The replies are queued before the call because the backup asks while it runs, and the test
    // has no chance to step in.
    for (quint8 r : risposte)
        m_a->servizi.risposte.enqueue(r);

    QCOMPARE(ComandiCopie::CreaCopiaSicurezza(QStringLiteral("Backup azienda"), destinazione(), QString(), true, false,
                                              {{QStringLiteral("A"), QStringLiteral("Prima"), true},
                                               {QStringLiteral("B"), QStringLiteral("Seconda"), true}}),
             riuscita);
    QDir().rmdir(tqVersioni::CartellaTemp() + QStringLiteral("{STUDIO}{A}Zeta.db"));

    const QString domanda =
        QStringLiteral("Errore durante il backup dell'azienda A: se si lavora in ambiente di rete verificare che "
                       "nessun altro utente utilizzi l'azienda specificata.") +
        Acapo + QStringLiteral("Causa: impossibile scrivere il file \"") + tqVersioni::CartellaTemp() +
        QStringLiteral("{STUDIO}{A}Zeta.db\": esiste già un file con lo stesso nome") + Acapo + Acapo +
        QStringLiteral("Se si desidera ritentare il backup selezionare RIPROVA, per ignorare il backup dell'azienda A "
                       "selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare completamente "
                       "l'operazione di copia di sicurezza.");
    // One copy of the question per expected failure: "Riprova poi Ignora" gives two equal texts,
    // "Interrompi" one text followed by the closing message.
    QStringList attesi;
    for (int i = 0; i < domande; ++i)
        attesi << domanda;
    if (!riuscita)
        attesi << QStringLiteral("Copia di sicurezza interrotta!\r\nOperazione annullata dall'utente");
    QCOMPARE(testi(), attesi);
    QCOMPARE(m_a->servizi.messaggi.first().stile, 50);
    QCOMPARE(m_a->servizi.messaggi.first().titolo, QStringLiteral("Avvertimento"));
    if (!riuscita) {
        QCOMPARE(m_a->servizi.messaggi.last().stile, 48);
        QCOMPARE(m_a->servizi.messaggi.last().titolo, QStringLiteral("Fine"));
        QVERIFY(!QFileInfo::exists(archivio()));
        // Hidden files are listed too, so a partial archive left under another name, even one
        // starting with a dot, would be noticed.
        QCOMPARE(QDir(destinazione()).entryList(QDir::Files | QDir::Hidden), QStringList());
        return;
    }
    // A is left out, its logo entry stays; B is whole.
    QCOMPARE(elencoUnzip(archivio()),
             QStringList({QStringLiteral("{LOGO}{A}"), QStringLiteral("{STUDIO}{B}Velmorasti.db"),
                          QStringLiteral("{STUDIO}{B}{RAGIONESOCIALE}")}));
}

void TestCopiaSicurezza::copiaSicurezzaArchivioInUso()
{
    m_a->creaAzienda(QStringLiteral("A"), QStringLiteral("Prima"));
    m_a->creaAzienda(QStringLiteral("B"), QStringLiteral("Seconda"));
    const QString db = m_a->cartelle.azienda(QStringLiteral("A")) + QStringLiteral("Velmorasti.db");
    // Another user holds the database for longer than the copy waits: the
    // backup asks, with the cause, and never copies the file byte for byte.
    const int prima = ArchivioAziende::ImpostaAttesaDatabaseInUso(200);
    const auto ripristina = qScopeGuard([prima] { ArchivioAziende::ImpostaAttesaDatabaseInUso(prima); });
    SQLite::Database altro(db.toStdString(), SQLite::OPEN_READWRITE);
    // BEGIN EXCLUSIVE also keeps out connections that only want to read, unlike the BEGIN
    // IMMEDIATE of copiaSicurezza, so the staging cannot get even the committed state.
    altro.exec("BEGIN EXCLUSIVE");
    altro.exec("UPDATE DatiStudio SET Denominazione = 'A metà'");
    // One reply for one question: A is ignored and the backup goes on with B.
    m_a->servizi.risposte.enqueue(tqSistema::vbIgnore);

    QVERIFY(ComandiCopie::CreaCopiaSicurezza(QStringLiteral("Backup azienda"), destinazione(), QString(), true, false,
                                             {{QStringLiteral("A"), QStringLiteral("Prima"), true},
                                              {QStringLiteral("B"), QStringLiteral("Seconda"), true}}));
    altro.exec("ROLLBACK");

    // A single question is expected, and its cause must name the database by its full path.
    // contains is used because the rest of the text is checked elsewhere.
    const QStringList t = testi();
    QCOMPARE(t.size(), 1);
    QVERIFY2(t.first().contains(QStringLiteral("Causa: database \"") + db +
                                QStringLiteral("\": archivio in uso da un altro utente")),
             qPrintable(t.first()));
    const QStringList voci = elencoUnzip(archivio());
    QVERIFY(!voci.contains(QStringLiteral("{STUDIO}{A}Velmorasti.db")));
    QVERIFY(voci.contains(QStringLiteral("{STUDIO}{B}Velmorasti.db")));
}

// Backs up three companies and the documents, then changes the installation in a different way for
// each, so that the result of the restore tells apart what is replaced, what is kept and what is
// added.
void TestCopiaSicurezza::ripristino()
{
    // A name with a quote and an SQL command: were it pasted into a statement, the catalogue would
    // lose its rows. The check on righeCatalogo below expects all three rows and the name
    // unchanged.
    m_a->creaAzienda(QStringLiteral("A"), QStringLiteral("x'); DELETE FROM ElencoAziende; --"));
    m_a->creaAzienda(QStringLiteral("B"), QStringLiteral("L'Aquila & C."));
    m_a->creaAzienda(QStringLiteral("C"), QStringLiteral("Terza"));
    const QString b = m_a->cartelle.azienda(QStringLiteral("B"));
    const QString c = m_a->cartelle.azienda(QStringLiteral("C"));
    AmbienteAziende::scriviFile(b + QStringLiteral("LOGO.IMG"), "logo dell'archivio");
    AmbienteAziende::scriviFile(b + QStringLiteral("Allegati/00003/a.pdf"), "allegato");
    AmbienteAziende::scriviFile(b + QStringLiteral("Allegati/00003/vuoto.txt"), QByteArray());
    AmbienteAziende::scriviFile(documenti() + QStringLiteral("x.rtf"), "documento dell'archivio");
    // Only B and C are entered in the catalogue. The row of A expected at the end can therefore
    // come only from the restore.
    aggiungiAlCatalogo(QStringLiteral("B"), QStringLiteral("L'Aquila & C."));
    aggiungiAlCatalogo(QStringLiteral("C"), QStringLiteral("Terza"));
    copia({{QStringLiteral("A"), QStringLiteral("x'); DELETE FROM ElencoAziende; --"), true},
           {QStringLiteral("B"), QStringLiteral("L'Aquila & C."), true},
           {QStringLiteral("C"), QStringLiteral("Terza"), true}},
          true);

    // This installation since: A gone, B changed and kept once before, C with a logo of its own.
    QVERIFY(QDir(m_a->cartelle.azienda(QStringLiteral("A"))).removeRecursively());
    Esegui(b + QStringLiteral("Velmorasti.db"), QStringLiteral("UPDATE DatiStudio SET Denominazione = 'Dopo'"));
    // Both the description and the key are altered, so the final check shows that the restore
    // writes the two of them again and not the name alone.
    tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo)
        .Esegui(QStringLiteral("UPDATE ElencoAziende SET Descrizione = 'Dopo', Chiave = 'DOPO' WHERE Codice = 'B'"));
    AmbienteAziende::scriviFile(b + QStringLiteral("LOGO.IMG"), "logo di qui");
    // B.BAK is taken before the restore starts, which forces the next name, B.2.BAK; C has no
    // earlier copy and gets C.BAK.
    AmbienteAziende::scriviFile(m_a->ditte() + QStringLiteral("B.BAK/vecchia"), "copia precedente");
    // C had no logo when it was backed up, so the archive has none for it. The logo made here has
    // to survive, while that of B is replaced by the archived one.
    AmbienteAziende::scriviFile(c + QStringLiteral("LOGO.IMG"), "logo di C");
    AmbienteAziende::scriviFile(documenti() + QStringLiteral("x.rtf"), "documento di qui");
    // y.rtf is not in the archive. It must leave the documents folder and be found in DOC.BAK,
    // which shows that the folder is replaced as a whole and not filled over.
    AmbienteAziende::scriviFile(documenti() + QStringLiteral("y.rtf"), "solo qui");
    // An e-invoice and a send package B made after the backup.
    AmbienteAziende::scriviFile(b + QStringLiteral("FatturePA/IT01234567890_00009.xml"), "fattura dopo la copia");
    AmbienteAziende::scriviFile(b + QStringLiteral("DatiVersoSDI/IT01234567890_00009.zip"), "pacchetto dopo la copia");
    // With B open in this program, the restore has to release its own connection before it can
    // replace the folder, and open it again at the end.
    apriInLinea(QStringLiteral("B"));

    ComandiCopie::RipristinaCopiaSicurezza();

    // No question and no failure. The closing report does not show up here because its title is
    // not among those testi() keeps.
    QCOMPARE(testi(), QStringList());
    // Done, and said so with what was put in place, and where the companies
    // replaced are kept, with what they made after the backup.
    QCOMPARE(m_a->testi(ComandiCopie::TitoloRipristino),
             QStringList(QStringLiteral("Ripristino copie completato. Sono stati ripristinati:\r\n"
                                        "Documenti standard\r\n"
                                        "Azienda A x'); DELETE FROM ElencoAziende; --\r\n"
                                        "Azienda B L'Aquila & C.\r\n"
                                        "Azienda C Terza\r\n\r\n"
                                        "Le aziende sostituite sono conservate nelle cartelle:\r\n"
                                        "Azienda B: %1B.2.BAK\r\n"
                                        "Azienda C: %1C.BAK\r\n"
                                        "Le fatture elettroniche e i pacchetti di invio fatti dopo la copia di "
                                        "sicurezza sono rimasti in quelle cartelle: gli archivi ripristinati non li "
                                        "conoscono.")
                             .arg(m_a->ditte())));
    QCOMPARE(contenutoFile(m_a->ditte() + QStringLiteral("B.2.BAK/FatturePA/IT01234567890_00009.xml")),
             QByteArray("fattura dopo la copia"));
    QCOMPARE(contenutoFile(m_a->ditte() + QStringLiteral("B.2.BAK/DatiVersoSDI/IT01234567890_00009.zip")),
             QByteArray("pacchetto dopo la copia"));
    // The invoice made after the backup exists only in the kept copy: the restored folder holds
    // what the archive had.
    QVERIFY(!QFileInfo::exists(b + QStringLiteral("FatturePA/IT01234567890_00009.xml")));
    for (const auto &m : m_a->servizi.messaggi)
        if (m.titolo == ComandiCopie::TitoloRipristino)
            QCOMPARE(m.stile, int(tqSistema::vbInformation));
    // B's copy kept before stays; this restore keeps B under the next free name.
    QCOMPARE(m_a->vociDitte(), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B.2.BAK"),
                                            QStringLiteral("B.BAK"), QStringLiteral("C"), QStringLiteral("C.BAK")}));
    // The third field is the key, the name in capitals with spaces and punctuation dropped:
    // "L'Aquila & C." gives LAQUILAC.
    QCOMPARE(m_a->righeCatalogo(),
             QStringList({QStringLiteral("A|x'); DELETE FROM ElencoAziende; --|XDELETEFROMELENCOAZIENDE|0|0"),
                          QStringLiteral("B|L'Aquila & C.|LAQUILAC|0|0"), QStringLiteral("C|Terza|TERZA|0|0")}));
    QCOMPARE(denominazione(b + QStringLiteral("Velmorasti.db")), QStringLiteral("L'Aquila & C."));
    QCOMPARE(denominazione(m_a->ditte() + QStringLiteral("B.2.BAK/Velmorasti.db")), QStringLiteral("Dopo"));
    QCOMPARE(contenutoFile(m_a->ditte() + QStringLiteral("B.BAK/vecchia")), QByteArray("copia precedente"));
    QCOMPARE(contenutoFile(b + QStringLiteral("Allegati/00003/a.pdf")), QByteArray("allegato"));
    // An empty file of the archive comes back as it was, empty.
    QVERIFY(QFileInfo(b + QStringLiteral("Allegati/00003/vuoto.txt")).isFile());
    QCOMPARE(QFileInfo(b + QStringLiteral("Allegati/00003/vuoto.txt")).size(), 0);
    QCOMPARE(contenutoFile(b + QStringLiteral("LOGO.IMG")), QByteArray("logo dell'archivio"));
    QCOMPARE(contenutoFile(c + QStringLiteral("LOGO.IMG")), QByteArray("logo di C"));
    QCOMPARE(contenutoFile(documenti() + QStringLiteral("x.rtf")), QByteArray("documento dell'archivio"));
    QVERIFY(!QFileInfo::exists(documenti() + QStringLiteral("y.rtf")));
    QCOMPARE(contenutoFile(m_a->cartelle.dati() + QStringLiteral("DOC.BAK/y.rtf")), QByteArray("solo qui"));
    // No __DOC folder may remain next to the documents once the restore is over.
    QVERIFY(!QFileInfo::exists(m_a->cartelle.dati() + QStringLiteral("__DOC")));
    // The company in line is open again, in its restored folder.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("B"));
    // The code in line alone would not prove it: the connection has to be open too, and the name
    // on the next line has to be the restored one, not "Dopo".
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    QCOMPARE(md::NomeAziendaInLinea(), QStringLiteral("L'Aquila & C."));
}

void TestCopiaSicurezza::ripristinoAziendaInUso_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::newRow("Interrompi") << quint8(tqSistema::vbAbort);
    QTest::newRow("Ignora") << quint8(tqSistema::vbIgnore);
}

// A is restored before B is met, C would come after it. The state of A and C therefore shows what
// each answer does to the work already done and to the work still to do.
void TestCopiaSicurezza::ripristinoAziendaInUso()
{
    QFETCH(quint8, risposta);
    const bool interrompi = risposta == tqSistema::vbAbort;
    for (const QString &codice : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        // The database says "Archivio A" and the catalogue "Qui A": after the restore the
        // catalogue row alone tells whether that company was put in place.
        m_a->creaAzienda(codice, QStringLiteral("Archivio ") + codice);
        aggiungiAlCatalogo(codice, QStringLiteral("Qui ") + codice);
    }
    copia({{QStringLiteral("A"), QStringLiteral("Archivio A"), true},
           {QStringLiteral("B"), QStringLiteral("Archivio B"), true},
           {QStringLiteral("C"), QStringLiteral("Archivio C"), true}});
    apriInLinea(QStringLiteral("C"));

    // Another program holds B open.
    QProcess altro;
    // The child's error output goes straight to that of the test, while its standard output stays
    // readable here for the APERTA line.
    altro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The second program is this same executable, started with the option that the Figli table at
    // the end of the file serves. A separate process is needed for B to be held by someone other
    // than this program.
    altro.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--tieni-aperta"), m_a->cartelle.radice(), QStringLiteral("B")});
    QVERIFY(altro.waitForStarted());
    QVERIFY(altro.waitForReadyRead(60000));
    // The restore must not start before B is really held, or it could replace B and never ask. The
    // line from the child marks that moment.
    QCOMPARE(altro.readLine().trimmed(), QByteArray("APERTA"));
    m_a->servizi.risposte.enqueue(risposta);

    ComandiCopie::RipristinaCopiaSicurezza();
    // The child is let go only after the restore has returned, so B was held throughout. Closing
    // its input is the signal to end, and the wait keeps it from outliving the test's folder.
    altro.closeWriteChannel();
    QVERIFY(altro.waitForFinished(60000));

    // One question only, about B: A and C give none with either answer.
    QStringList attesi{
        testoDitta(QStringLiteral("B"), QStringLiteral("l'azienda B è in uso da parte di un altro utente"))};
    // A, put in place before the stop, is kept as it was: said too.
    if (interrompi)
        attesi << QStringLiteral("Ripristino copie interrotto!\r\n\r\n"
                                 "Le aziende sostituite sono conservate nelle cartelle:\r\n"
                                 "Azienda A: %1A.BAK\r\n"
                                 "Le fatture elettroniche e i pacchetti di invio fatti dopo la copia di sicurezza "
                                 "sono rimasti in quelle cartelle: gli archivi ripristinati non li conoscono.")
                      .arg(m_a->ditte());
    QCOMPARE(testi(), attesi);
    // Ignored, B is not among what was restored.
    QCOMPARE(m_a->testi(ComandiCopie::TitoloRipristino),
             interrompi ? QStringList()
                        : QStringList(QStringLiteral("Ripristino copie completato. Sono stati ripristinati:\r\n"
                                                     "Azienda A Archivio A\r\nAzienda C Archivio C\r\n\r\n"
                                                     "Le aziende sostituite sono conservate nelle cartelle:\r\n"
                                                     "Azienda A: %1A.BAK\r\nAzienda C: %1C.BAK\r\n"
                                                     "Le fatture elettroniche e i pacchetti di invio fatti dopo la "
                                                     "copia di sicurezza sono rimasti in quelle cartelle: gli "
                                                     "archivi ripristinati non li conoscono.")
                                          .arg(m_a->ditte())));
    // Read from the full list of messages and not through testi(), so nothing may have been shown
    // before the question about B.
    QCOMPARE(m_a->servizi.messaggi.first().stile, 50);
    // B is never left only as its copy, and what was built for it goes.
    QVERIFY(QFileInfo::exists(m_a->cartelle.azienda(QStringLiteral("B")) + QStringLiteral("Velmorasti.db")));
    QVERIFY(!QFileInfo::exists(m_a->ditte() + QStringLiteral("B.BAK")));
    // After the stop A stays restored, with its former folder in A.BAK and its new catalogue row,
    // while C is untouched: no C.BAK, and the row still says "Qui C".
    if (interrompi) {
        QCOMPARE(m_a->vociDitte(),
                 QStringList({QStringLiteral("A"), QStringLiteral("A.BAK"), QStringLiteral("B"), QStringLiteral("C")}));
        QCOMPARE(m_a->righeCatalogo(),
                 QStringList({QStringLiteral("A|Archivio A|ARCHIVIOA|0|0"), QStringLiteral("B|Qui B|QUIB|0|0"),
                              QStringLiteral("C|Qui C|QUIC|0|0")}));
    } else {
        // With Ignora the restore goes on past B, so C is replaced as well; B keeps its folder and
        // its "Qui B" row.
        QCOMPARE(m_a->vociDitte(), QStringList({QStringLiteral("A"), QStringLiteral("A.BAK"), QStringLiteral("B"),
                                                QStringLiteral("C"), QStringLiteral("C.BAK")}));
        QCOMPARE(m_a->righeCatalogo(),
                 QStringList({QStringLiteral("A|Archivio A|ARCHIVIOA|0|0"), QStringLiteral("B|Qui B|QUIB|0|0"),
                              QStringLiteral("C|Archivio C|ARCHIVIOC|0|0")}));
    }
    // C is in line and open with both answers, whether its folder was replaced or never reached.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("C"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
}

void TestCopiaSicurezza::ripristinoNomi_data()
{
    // An empty ripristinato means that the entry must be refused and named in the message.
    // Otherwise it is the path under the companies' folder where its content must be found.
    QTest::addColumn<QByteArray>("voce");      // the odd entry beside a whole company A1
    QTest::addColumn<QString>("ripristinato"); // where it lands under DIT ("" when nowhere)
    // Backups name the attachment folders with five digits, as in 00012; six digits must be
    // accepted as well.
    QTest::newRow("allegato oltre 99999")
        << QByteArray("{STUDIO}{A1}{ALLEGATI}{123456}x.pdf") << "A1/Allegati/123456/x.pdf";
    QTest::newRow("fattura PA") << QByteArray("{STUDIO}{A1}{FATTUREPA}f.xml") << "A1/FatturePA/f.xml";
    // The refused rows each break one rule: a folder label with letters among the digits, a label
    // never closed, ".." as a file name.
    QTest::newRow("allegato non numerico") << QByteArray("{STUDIO}{A1}{ALLEGATI}{12a45}x.pdf") << "";
    QTest::newRow("allegato senza chiusura") << QByteArray("{STUDIO}{A1}{ALLEGATI}{00012x.pdf") << "";
    QTest::newRow("allegato di nome ..") << QByteArray("{STUDIO}{A1}{ALLEGATI}{00012}..") << "";
    // Codes in entry names are capitals and digits, as a-12 becoming A12 shows. Refused here are
    // small letters and a hyphen, a code of eleven characters, and one made of dots, which as a
    // folder name would lead out of the companies' folder.
    QTest::newRow("codice minuscolo") << QByteArray("{STUDIO}{a-1}Velmorasti.db") << "";
    QTest::newRow("codice troppo lungo") << QByteArray("{STUDIO}{ABCDEFGHIJK}Velmorasti.db") << "";
    QTest::newRow("codice con punti") << QByteArray("{STUDIO}{..}Velmorasti.db") << "";
    // A file name may not carry a path. With "../../x.xml" after FatturePA the file would land
    // outside the company; the next row tries the backslash, which is a separator on Windows only
    // but must be refused anywhere.
    QTest::newRow("separatore") << QByteArray("{STUDIO}{A1}{FATTUREPA}../../x.xml") << "";
    QTest::newRow("barra inversa") << QByteArray("{STUDIO}{A1}{FATTUREPA}..\\x.xml") << "";
    QTest::newRow("database con punti") << QByteArray("{STUDIO}{A1}..") << "";
    QTest::newRow("etichetta sconosciuta") << QByteArray("{STUDIO}{A1}{ALTRO}x") << "";
    QTest::newRow("logo di codice non valido") << QByteArray("{LOGO}{A-1}") << "";
    QTest::newRow("documento ..") << QByteArray("{DOCUMENTI}..") << "";
    QTest::newRow("senza etichetta") << QByteArray("Velmorasti.db") << "";
}

// Writes an archive with libzip that holds a valid company plus the odd entry of the row, restores
// it, and checks that the company is complete and that nothing landed where it should not.
void TestCopiaSicurezza::ripristinoNomi()
{
    QFETCH(QByteArray, voce);
    QFETCH(QString, ripristinato);
    m_a->creaAzienda(QStringLiteral("A1"), QStringLiteral("Prima"));
    // Read before the folder is removed below: the archive needs the bytes of a real database,
    // since the restored one is opened at the end.
    const QByteArray database =
        contenutoFile(m_a->cartelle.azienda(QStringLiteral("A1")) + QStringLiteral("Velmorasti.db"));
    QVERIFY(QDir(m_a->cartelle.azienda(QStringLiteral("A1"))).removeRecursively());
    AmbienteAziende::scriviFile(documenti() + QStringLiteral("x.rtf"), "di qui");

    // An archive made by hand, one group holding everything.
    int e = 0;
    // ZIP_TRUNCATE starts from an empty archive even if the file is there. It goes to archivio(),
    // the path that the hook of init hands to the restore.
    zip_t *z = zip_open(QFile::encodeName(archivio()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    QVERIFY(z);
    const QByteArray commento = R"({"titolo":"Velmorasti","gruppi":[{"descrizione":"Tutto","modello":"*"}]})";
    // The length is passed explicitly and without a terminator; a zip archive comment is limited
    // to 65535 bytes, hence the 16-bit type.
    zip_set_archive_comment(z, commento.constData(), zip_uint16_t(commento.size()));
    const QList<QPair<QByteArray, QByteArray>> voci{
        {"{STUDIO}{A1}Velmorasti.db", database}, {"{STUDIO}{A1}{RAGIONESOCIALE}", "Prima\r\n"}, {voce, "contenuto"}};
    for (const auto &v : voci) {
        // The last argument, 0, tells libzip not to free the buffer. It does not copy it either
        // and reads it only in zip_close, so voci must stay alive and unchanged until then.
        zip_source_t *s = zip_source_buffer(z, v.second.constData(), zip_uint64_t(v.second.size()), 0);
        // On success the archive takes over the source, so it is not freed here. The flag marks
        // the name as UTF-8, and the name is stored as given, odd characters included.
        const zip_int64_t i = zip_file_add(z, v.first.constData(), s, ZIP_FL_ENC_UTF_8);
        QVERIFY(i >= 0);
        zip_file_set_comment(z, zip_uint64_t(i), "0", 1, 0);
    }
    // Nothing is written to disk before this call, so its result is what tells whether the archive
    // exists.
    QCOMPARE(zip_close(z), 0);
    // Taken after the archive is written and before the restore, so that any file or folder an
    // entry manages to create in the root shows up as a difference.
    const QStringList prima = QDir(m_a->cartelle.radice()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    ComandiCopie::RipristinaCopiaSicurezza();

    // The whole company comes back whatever the odd entry.
    QCOMPARE(m_a->righeCatalogo(), QStringList(QStringLiteral("A1|Prima|PRIMA|0|0")));
    QCOMPARE(denominazione(m_a->cartelle.azienda(QStringLiteral("A1")) + QStringLiteral("Velmorasti.db")),
             QStringLiteral("Prima"));
    // Only A1, with no A1.BAK, as its folder had been removed before the restore. A folder made
    // from a refused code would appear here.
    QCOMPARE(m_a->vociDitte(), QStringList(QStringLiteral("A1")));
    QCOMPARE(QDir(m_a->cartelle.radice()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), prima);
    // The archive has no valid document, so the documents here stay as they are, even in the row
    // with "{DOCUMENTI}..".
    QCOMPARE(contenutoFile(documenti() + QStringLiteral("x.rtf")), QByteArray("di qui"));
    // An accepted entry gives its content and no message; a refused one gives a single message
    // that quotes its name exactly as it is in the archive.
    if (!ripristinato.isEmpty()) {
        QCOMPARE(contenutoFile(m_a->ditte() + ripristinato), QByteArray("contenuto"));
        QCOMPARE(testi(), QStringList());
    } else {
        QCOMPARE(testi(), QStringList(QStringLiteral("I seguenti elementi della copia di sicurezza non sono "
                                                     "validi e non sono stati ripristinati:") +
                                      Acapo + QString::fromUtf8(voce)));
    }
}

// The option takes two values, the root folder and the company code, in the order in which
// ripristinoAziendaInUso passes them. A change to either side has to be made on the other too.
const RaccoltaProve::Figli Figli = {
    {.opzione = "--tieni-aperta",
     .valori = 2,
     .esegui = [](const QStringList &v) { return AmbienteAziende::TieniAperta(v[0], v[1]); }},
};
// The main built here receives the Figli table, which is what lets this executable also be started
// as the second program that holds a company open.
PROVA_MAIN_CON_FIGLI(TestCopiaSicurezza, QApplication, Figli)

} // namespace tst_copiasicurezza

#include "tst_copiasicurezza.moc"
