// The database builders on real files: folders, tables in builder order and
// relations of every database; upgrades that add only what is missing; the
// import of support request files; the temporary export database.
#include "common/Codifiche.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mStruttureMDB.h"

#include "support/ArchiviGuasti.h"
#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdio>
#include <sys/stat.h>

namespace tst_costruttori {

using namespace mStruttureMDB;
namespace tg = tqGestioneTabelle;

namespace {

// Which builder a row of costruttori_data() runs. The value travels through the test table as a
// plain int, and costruttori() turns it back into a call with its switch, so a new enumerator
// needs both a row and a case.
enum Costruttore { CatalogoDitte, AziendaConRelazioni, CatalogoDocumenti, Supporto, GestioneSDI, GestioneFE };

// The tables of a company database in the order the builder makes them. They are compared as a
// list with TabelleDati(), so a table in another place fails just like a missing one. Bookkeeping
// tables such as TQStrutturaIndici exist in the same file but are not part of that list.
const QStringList tabelleAzienda = {"Programmi",
                                    "Abbonamenti",
                                    "Configurazione",
                                    "ImportiDaFatturare",
                                    "FattureEmesse",
                                    "FattureProForma",
                                    "Incassi",
                                    "Rubrica",
                                    "RubricaSedi",
                                    "RubricaPersone",
                                    "RubricaNote",
                                    "RubricaVarie",
                                    "ClientiSelezionati",
                                    "Pratiche",
                                    "Interventi",
                                    "CatalogoAllegati",
                                    "DatiStudio",
                                    "DatiFatturaElettronica",
                                    "Postel",
                                    "Raggruppamenti",
                                    "SigleIva",
                                    "PianoDeiConti",
                                    "FattureEmesseDettaglioIva",
                                    "FattureProFormaDettaglioIva",
                                    "Gruppi",
                                    "FattureElettroniche",
                                    "Notifiche",
                                    "DiarioFlussiSDI",
                                    "DiarioFlussiSDIDettagli",
                                    "AltriDatiGestionali",
                                    "DatiSupplementari",
                                    "PacchettiArchiviazione",
                                    "PacchettiResponsabili"};

// The relations of a company database, again in builder order. Their number also decides the
// trigger count checked in aziendaPrimaSenzaPoiConRelazioni(): 12 relations by 4 triggers.
const QStringList relazioniAzienda = {"relRubricaNote",
                                      "relRubricaPersone",
                                      "relRubricaSedi",
                                      "relRubricaVarie",
                                      "relIncassi",
                                      "relInterventi",
                                      "relFattureEmesseDettaglioIva",
                                      "relFattureProFormaDettaglioIva",
                                      "relDiarioFlussiSDIDettagli",
                                      "relAltriDatiGestionali",
                                      "relDatiSupplementari",
                                      "relPacchettiResponsabili"};

// Lists the objects of a database as "type name sql" strings, so that two runs of a builder can be
// compared as text. An empty filter takes them all, otherwise only one type such as "trigger".
// Sorting by name makes the result independent of the order of creation.
QStringList schema(SQLite::Database &db, const QString &filtroTipo = QString())
{
    QStringList s;
    // SQLite keeps a NULL sql for the indexes it makes by itself, and NULL joined with || would
    // turn the whole string into NULL; IFNULL keeps the type and name of those rows.
    SQLite::Statement q(db, "SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master "
                            "WHERE ? = '' OR type = ? ORDER BY name");
    // The two question marks are separate parameters, so the same filter is bound twice: once for
    // the "no filter" test, once for the comparison.
    q.bind(1, filtroTipo.toStdString());
    q.bind(2, filtroTipo.toStdString());
    while (q.executeStep())
        s << QString::fromStdString(q.getColumn(0).getString());
    return s;
}

// Returns the first column of the first row. No row and a NULL both give an invalid QVariant; an
// integer comes back as a 64-bit number, and any other type as its text.
QVariant valore(SQLite::Database &db, const QString &istruzione)
{
    SQLite::Statement q(db, istruzione.toStdString());
    if (!q.executeStep() || q.getColumn(0).isNull())
        return QVariant();
    if (q.getColumn(0).isInteger())
        return QVariant(qlonglong(q.getColumn(0).getInt64()));
    return QVariant(QString::fromStdString(q.getColumn(0).getString()));
}

// Writes the bytes as they are, with no line-end translation, and replaces a file that is already
// there. The folder must exist. A failed QVERIFY marks the test as failed but returns only from
// this helper, so the caller goes on to its next line.
void scriviFile(const QString &percorso, const QByteArray &contenuto)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

// True when the folder holds an entry of that name, a link counting as itself.
bool presente(const QString &percorso)
{
    // QFile::exists() follows links and would answer for the target; lstat looks at the entry
    // itself, so a renamed link or a pipe can be checked by its own name.
    struct stat st;
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0;
}

// Another program's start: the support database brought up to date and the
// request files imported, each message written on a line of its own.
const QByteArray InizioMessaggio("MESSAGGIO:");

// Runs inside the child process, reached through the "--avvio" entry at the end of the file. The
// child shares no memory with the test, so both folders arrive as arguments and the result leaves
// as an exit code (0 when the support database opened, 1 when not) plus the message lines on
// standard output.
int avvioFiglio(const QString &dati, const QString &supporto)
{
    tg::Percorso(tg::PercorsoArchivi, dati);
    tg::Percorso(tg::PercorsoSupporto, supporto);
    // Must exist before the builder runs, so that the messages raised during the import are
    // collected for printing.
    MessaggiScriptati messaggi;
    const bool aperto = StrutturaSupporto(QStringLiteral("Supporto"));
    // Messages contain line breaks, for example before "Il file è stato rinominato".
    // Percent-encoding turns each break into %0A, so one message stays on one line and
    // messaggiAvvio() can split the output at line ends.
    for (const QString &m : messaggi.testi())
        std::printf("%s%s\n", InizioMessaggio.constData(), m.toUtf8().toPercentEncoding().constData());
    std::fflush(stdout);
    return aperto ? 0 : 1;
}

// The reverse of the printing in avvioFiglio(): takes the lines with the prefix, cuts it off and
// decodes the rest, so %0A becomes a line break again. Lines without the prefix, such as other
// output of the process, are skipped.
QStringList messaggiAvvio(const QByteArray &uscita)
{
    QStringList messaggi;
    for (const QByteArray &riga : uscita.split('\n'))
        if (riga.startsWith(InizioMessaggio))
            messaggi << QString::fromUtf8(QByteArray::fromPercentEncoding(riga.mid(InizioMessaggio.size())));
    return messaggi;
}

// The outcome of a child start. The value -1 stands for a child that did not start, did not end in
// time or crashed; otherwise it is the exit code of avvioFiglio().
struct Avvio
{
    int esito = -1;
    QStringList messaggi;
};

// A start in a child process; a start that does not end counts as failed.
Avvio avvia(const QString &dati, const QString &supporto)
{
    Avvio a;
    QProcess p;
    // The child is this same test program, started with the option that Figli recognises, followed
    // by the two values it expects.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--avvio"), dati, supporto});
    // The limit is two minutes. The wait also fails when the process could not start; in either
    // case the result keeps its initial -1 and has no messages. The second wait lets the killed
    // child end before the QProcess object is destroyed.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return a;
    }
    // The exit code means something only after a normal end, so a crash is reported as -1 and
    // cannot be taken for a success.
    a.esito = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    a.messaggi = messaggiAvvio(p.readAllStandardOutput());
    return a;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each row of a
// _data function, so every case works in a temporary folder of its own. The tests share no files,
// but the paths set through tg::Percorso are global to the process and must be set again each
// time.
class TestCostruttori : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void costruttori_data();
    void costruttori();
    void aziendaPrimaSenzaPoiConRelazioni();
    void aziendaNuovaEPercorsoAzienda();
    void codiciUniciNelleAziendeEsistenti();
    void codiceAziendaNonValido_data();
    void codiceAziendaNonValido();
    void campiRichiestiElencoAziende();
    void gestioneSDI();
    void fileNonApribile();
    void richiesteAssistenza();
    void richiesteNonImportabili_data();
    void richiesteNonImportabili();
    void richiestaGiaRegistrata();
    void richiestaArchivioGuasto_data();
    void richiestaArchivioGuasto();
    void richiestaCollegamentoAFilePrivato();
    void richiestaNonFileOrdinario_data();
    void richiestaNonFileOrdinario();
    void richiestaErrataSegnalataUnaVolta();
    void archivioEsportazione();

private:
    // The root of the archives inside the temporary folder; the trailing slash lets callers append
    // names directly. It is only a name: init() does not create the folder, because costruttori()
    // checks that the builders do. Valid only between init() and cleanup(), while m_dir is set.
    QString radice() const { return m_dir->path() + QStringLiteral("/ARCHIVI.TQ/"); }
    QString dati() const { return radice() + QStringLiteral("Velmorasti/"); }
    // The import looks for request files directly in the data folder. That folder has to be
    // created before a file is written to this path.
    QString fileRichiesta(const QString &nome) const { return dati() + nome; }

    // Owns the folder of the current case; resetting it deletes the folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Collects the messages the builders raise, so that a test can compare their exact text or
    // check that there were none.
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

// Prepares an empty set of paths for one case. No database and no archive folder is made here,
// only the temporary folder and its tmp subfolder.
void TestCostruttori::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Qt reads TMPDIR for its temporary folder on Unix, so pointing it here keeps temporary files
    // within the folder of this case. The subfolder is made first, since the variable has to name
    // a folder that exists.
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/tmp")));
    qputenv("TMPDIR", (m_dir->path() + QStringLiteral("/tmp")).toLocal8Bit());
    // Supporto and FE lie beside the data folder, DOC and DIT inside it. The paths in
    // costruttori_data() and in the tests repeat this layout, so a change here has to be made
    // there too. PercorsoAzienda is left out because the company builders set it themselves.
    tg::Percorso(tg::PercorsoArchivi, dati());
    tg::Percorso(tg::PercorsoSupporto, radice() + QStringLiteral("Supporto/"));
    tg::Percorso(tg::PercorsoDocumenti, dati() + QStringLiteral("DOC/"));
    tg::Percorso(tg::PercorsoDitte, dati() + QStringLiteral("DIT/"));
    tg::Percorso(tg::PercorsoFE, radice() + QStringLiteral("FE/"));
    m_messaggi = std::make_unique<MessaggiScriptati>();
}

// Runs after a failed test as well. The order matters: connections are closed while their files
// still exist, and the folder goes last, after TMPDIR has stopped pointing into it.
void TestCostruttori::cleanup()
{
    // Some tests end with a connection open, such as dbTemp in archivioEsportazione(); left alone,
    // it would stay open into the next case.
    for (const QString &c : tg::NomiConnessioniAperte())
        tg::ChiudiDatabase(c);
    m_messaggi.reset();
    qunsetenv("TMPDIR");
    m_dir.reset();
}

// Each row gives a builder, the file it must create, relative to radice(), and the exact tables
// and relations in builder order. An empty list of relations is a requirement too: the database
// must have none.
void TestCostruttori::costruttori_data()
{
    QTest::addColumn<int>("costruttore");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("tabelle");
    QTest::addColumn<QStringList>("relazioni");
    QTest::newRow("catalogo ditte") << int(CatalogoDitte) << "Velmorasti/CatalogoDitte.db"
                                    << QStringList({"ElencoAziende", "DatiGenerali"}) << QStringList();
    QTest::newRow("azienda con relazioni")
        << int(AziendaConRelazioni) << "Velmorasti/DIT/0001/Velmorasti.db" << tabelleAzienda << relazioniAzienda;
    QTest::newRow("catalogo documenti") << int(CatalogoDocumenti) << "Velmorasti/DOC/Catalogo.db"
                                        << QStringList({"CatalogoDocumenti"}) << QStringList();
    QTest::newRow("supporto") << int(Supporto) << "Supporto/Supporto.db" << QStringList({"ServizioAssistenza"})
                              << QStringList();
    QTest::newRow("gestione SDI") << int(GestioneSDI) << "Velmorasti/DIT/0001/GestioneSDI.db"
                                  << QStringList({"DiarioFlussiWeb", "DiarioFlussiGestioneSDI",
                                                  "DiarioFlussiGestioneSDIDettagli", "Deleghe", "DelegheDettagli",
                                                  "CartelleScambioSdI"})
                                  << QStringList({"relDelegheDettagli", "relDiarioFlussiGestioneSDIDettagli"});
    QTest::newRow("gestione FE") << int(GestioneFE) << "FE/GestioneFE.db" << QStringList({"MultiDiarioFlussiSDI"})
                                 << QStringList();
}

// Runs one builder twice: first where nothing exists, then on its own result. The first run checks
// folders, tables and relations, the second that an up-to-date database keeps the same schema.
void TestCostruttori::costruttori()
{
    QFETCH(int, costruttore);
    QFETCH(QString, file);
    QFETCH(QStringList, tabelle);
    QFETCH(QStringList, relazioni);

    // Gives the builders one shape. Those that return nothing count as true here, so for them a
    // failure shows only in the later checks on the file, its contents and the messages. A number
    // outside the enumeration gives false and fails the row.
    auto esegui = [costruttore]() {
        switch (costruttore) {
        case CatalogoDitte:
            StrutturaCatalogoDitte();
            return true;
        case AziendaConRelazioni:
            return StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true);
        case CatalogoDocumenti:
            return StrutturaCatalogoDocumenti(QStringLiteral("Catalogo"));
        case Supporto:
            return StrutturaSupporto(QStringLiteral("Supporto"));
        case GestioneSDI:
            StrutturaGestioneSDI(QStringLiteral("0001"));
            return true;
        case GestioneFE:
            StrutturaGestioneFE();
            return true;
        }
        return false;
    };

    // The folders are missing: the builder makes them with the database.
    QVERIFY(!QDir(radice()).exists());
    QVERIFY(esegui());
    // Once a builder has returned, no structure may still be open. fileNonApribile() asks for the
    // same after a failed run.
    QVERIFY(!StrutturaAperta());
    const QString percorso = radice() + file;
    QVERIFY2(QFile::exists(percorso), qPrintable(percorso));
    QStringList prima;
    {
        // SQLiteCpp opens read-only unless told otherwise, so these checks cannot create or alter
        // the file. The block closes the connection before the second run of the builder.
        SQLite::Database db(percorso.toStdString());
        QCOMPARE(TabelleDati(db), tabelle);
        QCOMPARE(Relazioni(db), relazioni);
        for (const QString &r : relazioni)
            QVERIFY2(RelazioneEsistente(db, r), qPrintable(r));
        prima = schema(db);
    }

    // A second run on the up-to-date database changes nothing.
    QVERIFY(esegui());
    SQLite::Database db(percorso.toStdString());
    // The comparison includes the SQL text of each object, so a table or trigger made again with a
    // different definition would show up, not only a new or missing name.
    QCOMPARE(schema(db), prima);
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// A company can be built without relations and receive them later. The test takes the tables and
// indexes as text before the second run and expects the same text afterwards, with only relations
// and triggers added.
void TestCostruttori::aziendaPrimaSenzaPoiConRelazioni()
{
    QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), false));
    const std::string percorso = (dati() + QStringLiteral("DIT/0001/Velmorasti.db")).toStdString();
    QStringList tabelle;
    QStringList indici;
    {
        SQLite::Database db(percorso);
        // The size is checked on its own first, so a table added to the builder but not to
        // tabelleAzienda fails with two plain numbers instead of a difference between long lists.
        QCOMPARE(TabelleDati(db).size(), 33);
        QCOMPARE(TabelleDati(db), tabelleAzienda);
        QVERIFY(Relazioni(db).isEmpty());
        QVERIFY(schema(db, QStringLiteral("trigger")).isEmpty());
        // Tables and indexes are kept apart from the triggers, because these two groups must come
        // through the upgrade unchanged while the triggers go from none to 48.
        tabelle = schema(db, QStringLiteral("table"));
        indici = schema(db, QStringLiteral("index"));
    }
    QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    SQLite::Database db(percorso);
    QCOMPARE(Relazioni(db), relazioniAzienda);
    // The relations are held by triggers and not by clauses in the tables, so adding them must
    // leave every CREATE TABLE text as it was.
    QCOMPARE(schema(db, QStringLiteral("table")), tabelle);
    QCOMPARE(schema(db, QStringLiteral("index")), indici);
    // Four triggers for each relation: 12 by 4 gives 48. A new relation changes this number as
    // well as relazioniAzienda.
    QCOMPARE(schema(db, QStringLiteral("trigger")).size(), 12 * 4);
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// A company made by a version without the unique codes of groups, accounts,
// groupings and VAT codes gets them when it opens; a code stored twice keeps
// its index out and is reported, and every row stays.
void TestCostruttori::codiciUniciNelleAziendeEsistenti()
{
    // Starts from a complete company; the block below then takes away the unique indexes to get
    // the state of an older one.
    QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    const QString file = dati() + QStringLiteral("DIT/0001/Velmorasti.db");
    // Returns 1 if the index exists and 0 if not. It opens the file anew at each call, so it sees
    // what the last builder run left. COUNT gives one row even when nothing matches, so the step
    // needs no check.
    const auto indice = [&file](const char *nome) {
        SQLite::Database db(file.toStdString());
        SQLite::Statement q(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
        q.bind(1, nome);
        q.executeStep();
        return q.getColumn(0).getInt();
    };
    {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        // The order is needed: the indexes must be gone before the repeated codes can be stored.
        // The index names contain a dot, hence the quotes. Removing the rows in TQStrutturaIndici
        // clears what is recorded there for the four tables. Gruppi and SigleIva then get a
        // repeated code, PianoDeiConti gets distinct ones and Raggruppamenti stays empty.
        for (const char *sql : {"DROP INDEX \"Gruppi.idxSigla\"", "DROP INDEX \"PianoDeiConti.idxSigla\"",
                                "DROP INDEX \"Raggruppamenti.idxCodice\"", "DROP INDEX \"SigleIva.idxCodice\"",
                                "DELETE FROM TQStrutturaIndici WHERE Tabella IN ('Gruppi', 'PianoDeiConti', "
                                "'Raggruppamenti', 'SigleIva')",
                                "INSERT INTO Gruppi (Sigla, Descrizione) VALUES ('NORD', 'Nord'), ('SUD', 'Sud'), "
                                "('NORD', 'Nord di un altro PC')",
                                "INSERT INTO PianoDeiConti (Sigla, Descrizione) VALUES ('4010', 'Ricavi'), "
                                "('4020', 'Altri ricavi')",
                                "INSERT INTO SigleIva (Codice, Descrizione) VALUES ('   22', 'Iva 22%'), "
                                "('   10', 'Iva 10%'), ('   22', 'Iva 22% di un altro PC')"})
            db.exec(sql);
    }
    // Repeated codes do not stop the company from opening: the builder reports them and still
    // returns true.
    QVERIFY(StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    const QStringList testi = m_messaggi->testi();
    QCOMPARE(testi.size(), 2);
    // The middle part of the expected message: %1 is the column, %2 the repeated value in quotes.
    // The quotes make leading spaces visible, as in '   22', which is stored with three of them.
    const QString ripetuti = QStringLiteral("\n\nI seguenti valori (%1) sono presenti in più righe:\n%2 (2 volte)\n\n");
    // Looks for the text inside the messages and asks for exactly one match, so the order in which
    // the two tables are reported does not matter.
    QVERIFY2(testi.filter(QStringLiteral("Impossibile creare l'indice univoco idxSigla della tabella Gruppi:\n\n") +
                          file + ripetuti.arg(QStringLiteral("Sigla"), QStringLiteral("'NORD'")))
                     .size() == 1,
             qPrintable(testi.join(QLatin1Char('\n'))));
    QVERIFY2(testi.filter(QStringLiteral("Impossibile creare l'indice univoco idxCodice della tabella SigleIva:\n\n") +
                          file + ripetuti.arg(QStringLiteral("Codice"), QStringLiteral("'   22'")))
                     .size() == 1,
             qPrintable(testi.join(QLatin1Char('\n'))));
    // Only the tables with repeated codes stay without their index. Distinct codes (4010 and 4020)
    // and an empty table both get it.
    QCOMPARE(indice("Gruppi.idxSigla"), 0);
    QCOMPARE(indice("PianoDeiConti.idxSigla"), 1);
    QCOMPARE(indice("Raggruppamenti.idxCodice"), 1);
    QCOMPARE(indice("SigleIva.idxCodice"), 0);
    {
        SQLite::Database db(file.toStdString());
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM Gruppi").getInt(), 3);
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM SigleIva").getInt(), 3);
        // The rest of the company is up to date: its relations are there.
        QCOMPARE(Relazioni(db), relazioniAzienda);
    }
}

// Building a company also makes it the current one: PercorsoAzienda follows the code passed to the
// last builder called, first NUOVA, then ALTRA, and the missing folder is created each time.
void TestCostruttori::aziendaNuovaEPercorsoAzienda()
{
    QVERIFY(StrutturaAzienda(QStringLiteral("NUOVA"), QStringLiteral("Velmorasti"), true));
    QCOMPARE(tg::Percorso(tg::PercorsoAzienda), dati() + QStringLiteral("DIT/NUOVA/"));
    QVERIFY(QFile::exists(dati() + QStringLiteral("DIT/NUOVA/Velmorasti.db")));
    StrutturaGestioneSDI(QStringLiteral("ALTRA"));
    QCOMPARE(tg::Percorso(tg::PercorsoAzienda), dati() + QStringLiteral("DIT/ALTRA/"));
    QVERIFY(QFile::exists(dati() + QStringLiteral("DIT/ALTRA/GestioneSDI.db")));
}

// A code is the name of the company's folder under DIT, the same everywhere:
// one that would name another folder, or none, is refused before any folder is made.
void TestCostruttori::codiceAziendaNonValido_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("valido");
    // The accepted codes sit close to the refused ones below, to show where the limit runs:
    // spaces, hyphens, underscores and dots are fine inside a code but not at its edges as listed
    // further down, and CONTI is fine although it begins with the reserved CON.
    QTest::newRow("codice") << "AZI" << true;
    QTest::newRow("cifre") << "0001" << true;
    QTest::newRow("spazio interno") << "AZ I" << true;
    QTest::newRow("trattino interno") << "AZ-1" << true;
    QTest::newRow("sottolineatura interna") << "AZ__1" << true;
    QTest::newRow("punto interno") << "AZ.1" << true;
    QTest::newRow("nome riservato come parte") << "CONTI" << true;
    QTest::newRow("lettere accentate") << QStringLiteral("CITTÀ") << true;
    QTest::newRow("vuoto") << "" << false;
    QTest::newRow("spazio finale") << "AZI " << false;
    QTest::newRow("spazio iniziale") << " AZI" << false;
    QTest::newRow("tabulazione finale") << "AZI\t" << false;
    QTest::newRow("solo spazi") << "   " << false;
    QTest::newRow("punto") << "." << false;
    QTest::newRow("due punti") << ".." << false;
    QTest::newRow("cartella superiore") << "../FUORI" << false;
    QTest::newRow("barra") << "A/B" << false;
    QTest::newRow("barra rovesciata") << "A\\B" << false;
    // Built from pieces because a plain C string would end at the null character and the row would
    // test the code "A" alone.
    QTest::newRow("carattere nullo") << QStringLiteral("A") + QChar(0) + QStringLiteral("B") << false;
    // Names that would be read as patterns, options or other folders, or
    // that some system cannot hold.
    QTest::newRow("asterisco") << "AZ*" << false;
    QTest::newRow("punto interrogativo") << "AZ?" << false;
    QTest::newRow("percentuale") << "A%Z" << false;
    QTest::newRow("trattino iniziale") << "-AZI" << false;
    QTest::newRow("trattino iniziale, opzione") << "--help" << false;
    QTest::newRow("tabulazione interna") << "A\tZ" << false;
    QTest::newRow("a capo interno") << "A\nZ" << false;
    QTest::newRow("carattere di controllo") << QStringLiteral("A") + QChar(0x1B) + QStringLiteral("Z") << false;
    QTest::newRow("DEL") << QStringLiteral("A") + QChar(0x7F) + QStringLiteral("Z") << false;
    QTest::newRow("minore") << "A<Z" << false;
    QTest::newRow("maggiore") << "A>Z" << false;
    QTest::newRow("due punti (separatore)") << "A:Z" << false;
    QTest::newRow("virgolette") << "A\"Z" << false;
    QTest::newRow("barra verticale") << "A|Z" << false;
    QTest::newRow("punto finale") << "AZI." << false;
    QTest::newRow("punto iniziale (cartella nascosta)") << ".AZI" << false;
    QTest::newRow("copia dell'eliminazione") << "AZI.BAK" << false;
    QTest::newRow("cartella di un ripristino") << "__AZI" << false;
    // Windows reserves these device names in any letter case and also when an extension follows,
    // so "nul" and "AUX.TXT" are refused like "CON".
    QTest::newRow("CON") << "CON" << false;
    QTest::newRow("nul minuscolo") << "nul" << false;
    QTest::newRow("COM1") << "COM1" << false;
    QTest::newRow("LPT9") << "LPT9" << false;
    QTest::newRow("AUX con estensione") << "AUX.TXT" << false;
}

// The check function and both company builders must agree on a code. StrutturaAzienda() shows its
// verdict in the return value; StrutturaGestioneSDI() returns nothing, so its verdict is read from
// the messages and from the files on disk.
void TestCostruttori::codiceAziendaNonValido()
{
    QFETCH(QString, codice);
    QFETCH(bool, valido);
    QCOMPARE(CodiceAziendaValido(codice), valido);
    QCOMPARE(StrutturaAzienda(codice, QStringLiteral("Velmorasti"), true), valido);
    StrutturaGestioneSDI(codice);
    if (valido) {
        QCOMPARE(m_messaggi->conteggio(), 0);
        QVERIFY(QFile::exists(dati() + QStringLiteral("DIT/") + codice + QStringLiteral("/Velmorasti.db")));
        QVERIFY(QFile::exists(dati() + QStringLiteral("DIT/") + codice + QStringLiteral("/GestioneSDI.db")));
        return;
    }
    const QString messaggio = QStringLiteral("Sigla azienda non valida: '") + codice + QLatin1Char('\'');
    // The same text twice, once for each builder that refused the code. CodiceAziendaValido()
    // itself raises no message.
    QCOMPARE(m_messaggi->testi(), QStringList({messaggio, messaggio}));
    QCOMPARE(m_messaggi->ultima().stile, tqSistema::vbCritical);
    // Nothing made, neither the companies folder nor anything beside it.
    QVERIFY(!QDir(dati() + QStringLiteral("DIT")).exists());
    // Hidden and system entries are included, so a folder such as ".AZI" would be seen. A code
    // like "../FUORI" would land here too, since DIT/../FUORI is a folder beside DIT. A data
    // folder that was never made also gives an empty list.
    QCOMPARE(QDir(dati()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

// Checks which columns of ElencoAziende must be filled, first from the table definition and then
// by inserting rows.
void TestCostruttori::campiRichiestiElencoAziende()
{
    StrutturaCatalogoDitte();
    SQLite::Database db((dati() + QStringLiteral("CatalogoDitte.db")).toStdString(), SQLite::OPEN_READWRITE);
    // The column is quoted because NOTNULL is also an operator in SQLite and would not be read as
    // a name.
    SQLite::Statement q(db, "SELECT name FROM pragma_table_info('ElencoAziende') WHERE \"notnull\" = 1");
    QStringList richiesti;
    while (q.executeStep())
        richiesti << QString::fromStdString(q.getColumn(0).getString());
    QCOMPARE(richiesti, QStringList({"Codice", "Descrizione", "Chiave"})); // and ID, the counter
    // Supplies only the three required columns, so the row proves that the others can be left out;
    // Delega must then read as 0.
    db.exec("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) VALUES ('0001', 'Studio Rossi', 'STUDIOROSSI')");
    QCOMPARE(valore(db, QStringLiteral("SELECT Delega FROM ElencoAziende")).toInt(), 0);
    // Codice and Chiave are given, so the NULL in Descrizione is what makes the insert fail.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db.exec("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave) "
                                                        "VALUES ('0002', NULL, 'X')"));
}

// Fills the database between two runs of the builder, then checks that the rows survive and that
// the relations both cascade deletions and refuse orphans.
void TestCostruttori::gestioneSDI()
{
    StrutturaGestioneSDI(QStringLiteral("0001"));
    const std::string percorso = (dati() + QStringLiteral("DIT/0001/GestioneSDI.db")).toStdString();
    {
        SQLite::Database db(percorso, SQLite::OPEN_READWRITE);
        QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                           "('DiarioFlussiGestioneSDI.idxID', 'Deleghe.idxID')"))
                     .toInt(),
                 2);
        // Parents go in before their details, because a detail whose parent does not exist is
        // refused, as the last check of this test shows. Delega 1 gets two details and Delega 2
        // gets one.
        db.exec("INSERT INTO Deleghe (ID, NominativoCliente) VALUES (1, 'Rossi'), (2, 'Verdi')");
        db.exec("INSERT INTO DelegheDettagli (IDDelega, TipoFlussoMittente, TipoFlussoDestinatario) "
                "VALUES (1, 1, 2), (1, 2, 1), (2, 1, 2)");
        db.exec("INSERT INTO DiarioFlussiGestioneSDI (ID, NomeFileSDI) VALUES (7, 'IT01234567890_00001.zip')");
        db.exec("INSERT INTO DiarioFlussiGestioneSDIDettagli (IDDiarioFlussiGestioneSDI, NomeFileCliente) "
                "VALUES (7, 'a.zip'), (7, 'b.zip')");
    }
    // This run meets a database that already holds rows; the block above has closed its connection
    // first.
    StrutturaGestioneSDI(QStringLiteral("0001"));
    SQLite::Database db(percorso, SQLite::OPEN_READWRITE);
    // The flow kinds keep their values after the upgrade run.
    QCOMPARE(valore(db, QStringLiteral("SELECT GROUP_CONCAT(TipoFlussoMittente || TipoFlussoDestinatario) FROM "
                                       "DelegheDettagli"))
                 .toString(),
             QStringLiteral("12,21,12"));
    // Of the three details two belong to Delega 1 and go with it, so one is left. The test turns
    // on no foreign key setting on this connection; the relation has to work on a plain one.
    db.exec("DELETE FROM Deleghe WHERE ID = 1");
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM DelegheDettagli")).toInt(), 1);
    db.exec("DELETE FROM DiarioFlussiGestioneSDI");
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM DiarioFlussiGestioneSDIDettagli")).toInt(), 0);
    // No Delega has the ID 99, so the detail is refused instead of being stored without a parent.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db.exec("INSERT INTO DelegheDettagli (IDDelega) VALUES (99)"));
}

void TestCostruttori::fileNonApribile()
{
    QVERIFY(QDir().mkpath(dati() + QStringLiteral("DOC")));
    QVERIFY(QDir().mkpath(dati() + QStringLiteral("DIT/0001")));
    // The files need contents: SQLite takes an empty file for a new database, while these 1600
    // bytes of text have no valid header and cannot be opened as one.
    scriviFile(dati() + QStringLiteral("DOC/Catalogo.db"), QByteArray("non un archivio ").repeated(100));
    scriviFile(dati() + QStringLiteral("DIT/0001/Velmorasti.db"), QByteArray("non un archivio ").repeated(100));
    QVERIFY(!StrutturaCatalogoDocumenti(QStringLiteral("Catalogo")));
    QVERIFY(!StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true));
    // One message for each failed builder, in the order of the calls, with the full path of the
    // file. The builders return false and do not replace the damaged file by a new one without
    // notice.
    QCOMPARE(m_messaggi->testi(),
             QStringList({QStringLiteral("Impossibile aprire il file ") + dati() +
                              QStringLiteral("DOC/Catalogo.db\nl'archivio potrebbe essere danneggiato!"),
                          QStringLiteral("Impossibile aprire il file ") + dati() +
                              QStringLiteral("DIT/0001/Velmorasti.db\nl'archivio potrebbe essere danneggiato!")}));
    QVERIFY(!StrutturaAperta());
}

// Follows two good requests from file to row: protocol from the file name, date from the file
// time, subject and description from the text. It then starts again to check that nothing is
// imported twice.
void TestCostruttori::richiesteAssistenza()
{
    QVERIFY(QDir().mkpath(dati()));
    // Request files are in Windows-1252, where the "é" of "Perché" is a single byte. Reading the
    // description back with its accent proves that the import converts the text.
    const QByteArray richiesta = Codifiche::aWindows1252(QStringLiteral(
        "OGGETTO:\r\nStampa fatture non riuscita\r\nDESCRIZIONE:\r\n\r\nLa stampa si ferma. Perché?\r\n"));
    scriviFile(fileRichiesta(QStringLiteral("RICHIESTA-2024000123.TXT")), richiesta);
    // A lower-case extension counts as well. After the marker line this file has "XY" where the
    // other has an empty line: two characters are skipped whatever they are, so only "Testo"
    // remains.
    scriviFile(fileRichiesta(QStringLiteral("RICHIESTA-2024000124.txt")),
               "OGGETTO:\r\nAltro\r\nDESCRIZIONE:\r\nXYTesto");
    const QDateTime modifica(QDate(2024, 3, 5), QTime(9, 30, 15));
    {
        // The time is set after the contents are written, because writing would replace it with
        // the current time. It must come back as the DataOra of the row.
        QFile f(fileRichiesta(QStringLiteral("RICHIESTA-2024000123.TXT")));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(modifica, QFileDevice::FileModificationTime));
    }

    QVERIFY(StrutturaSupporto(QStringLiteral("Supporto")));
    QCOMPARE(m_messaggi->conteggio(), 0);
    // The pattern also matches names ending in .ERR, so an empty list means that both files were
    // removed and neither was set aside.
    QVERIFY(QDir(dati()).entryList({QStringLiteral("RICHIESTA-*")}, QDir::Files).isEmpty());

    const std::string percorso = (radice() + QStringLiteral("Supporto/Supporto.db")).toStdString();
    {
        SQLite::Database db(percorso);
        SQLite::Statement q(db, "SELECT Programma, DataOra, Protocollo, Oggetto, Descrizione, Tipo, Stato, Allegati "
                                "FROM ServizioAssistenza ORDER BY Protocollo");
        // The rows come sorted by protocol, so the first is the 2024000123 file and the second the
        // 2024000124 one.
        QVERIFY(q.executeStep());
        QCOMPARE(QString::fromStdString(q.getColumn(0).getString()), QStringLiteral("Velmorasti"));
        QCOMPARE(QString::fromStdString(q.getColumn(1).getString()), QStringLiteral("2024-03-05 09:30:15"));
        QCOMPARE(QString::fromStdString(q.getColumn(2).getString()), QStringLiteral("2024000123"));
        // The subject keeps its line break; the description starts two characters after the marker.
        QCOMPARE(QString::fromStdString(q.getColumn(3).getString()), QStringLiteral("Stampa fatture non riuscita\r\n"));
        QCOMPARE(QString::fromStdString(q.getColumn(4).getString()), QStringLiteral("La stampa si ferma. Perché?\r\n"));
        QCOMPARE(QString::fromStdString(q.getColumn(5).getString()), QStringLiteral("I"));
        QCOMPARE(QString::fromStdString(q.getColumn(6).getString()), QStringLiteral("A"));
        QCOMPARE(q.getColumn(7).getInt(), 0);
        QVERIFY(q.executeStep());
        QCOMPARE(QString::fromStdString(q.getColumn(2).getString()), QStringLiteral("2024000124"));
        QCOMPARE(QString::fromStdString(q.getColumn(4).getString()), QStringLiteral("Testo"));
        QVERIFY(!q.executeStep());
    }
    // The next start finds nothing to import.
    QVERIFY(StrutturaSupporto(QStringLiteral("Supporto")));
    SQLite::Database db(percorso);
    // Still the two rows of the first start.
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM ServizioAssistenza")).toInt(), 2);
}

// A request file that cannot be imported is reported and set aside; the others go on.
void TestCostruttori::richiesteNonImportabili_data()
{
    // Each row is one reason for refusing a request, with the words the user must read for it.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("senza descrizione") << "RICHIESTA-1.TXT" << QByteArray("OGGETTO:\r\nSoggetto\r\nTesto\r\n")
                                       << "manca la riga DESCRIZIONE:";
    // The opening line takes 10 bytes, the subject 250 and its line end 2, so the DESCRIZIONE:
    // marker begins at offset 262, beyond 255. This is reported as a wrong form and not as a
    // subject that is too long.
    QTest::newRow("marcatore oltre 255") << "RICHIESTA-2.TXT"
                                         << QByteArray("OGGETTO:\r\n") + QByteArray(250, 'x') +
                                                QByteArray("\r\nDESCRIZIONE:\r\n\r\nTesto")
                                         << "l'oggetto non è nella forma attesa";
    // The subject keeps its line end when stored, and that counts towards the limit: 49 letters
    // and 2 characters of line end make 51, one more than 50.
    QTest::newRow("oggetto lungo") << "RICHIESTA-3.TXT"
                                   << QByteArray("OGGETTO:\r\n") + QByteArray(49, 'x') +
                                          QByteArray("\r\nDESCRIZIONE:\r\n\r\nTesto")
                                   << "l'oggetto supera i 50 caratteri";
    // The contents are good here; only the 26 digits taken from the file name are refused.
    QTest::newRow("protocollo lungo") << "RICHIESTA-12345678901234567890123456.TXT"
                                      << QByteArray("OGGETTO:\r\nSoggetto\r\nDESCRIZIONE:\r\n\r\nTesto")
                                      << "il protocollo nel nome del file non è valido";
}

// Puts one bad request beside a good one. The bad one must give a single message and be renamed,
// and the good one must still be imported.
void TestCostruttori::richiesteNonImportabili()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, motivo);
    QVERIFY(QDir().mkpath(dati()));
    scriviFile(fileRichiesta(nome), contenuto);
    scriviFile(fileRichiesta(QStringLiteral("RICHIESTA-9.TXT")), "OGGETTO:\r\nBuona\r\nDESCRIZIONE:\r\n\r\nTesto");
    QVERIFY(StrutturaSupporto(QStringLiteral("Supporto")));
    QCOMPARE(m_messaggi->testi(), QStringList({QStringLiteral("La richiesta di assistenza ") + nome +
                                               QStringLiteral(" non può essere "
                                                              "importata: ") +
                                               motivo + QStringLiteral(".\nIl file è stato rinominato in ") + nome +
                                               QStringLiteral(".ERR.")}));
    QVERIFY(!QFile::exists(fileRichiesta(nome)));
    // The suffix goes after the whole name, as in RICHIESTA-1.TXT.ERR, and the contents stay byte
    // for byte the same, so the request can still be recovered.
    QFile accantonato(fileRichiesta(nome + QStringLiteral(".ERR")));
    QVERIFY(accantonato.open(QIODevice::ReadOnly));
    QCOMPARE(accantonato.readAll(), contenuto);
    QVERIFY(!QFile::exists(fileRichiesta(QStringLiteral("RICHIESTA-9.TXT"))));
    SQLite::Database db((radice() + QStringLiteral("Supporto/Supporto.db")).toStdString());
    QCOMPARE(valore(db, QStringLiteral("SELECT GROUP_CONCAT(Protocollo) FROM ServizioAssistenza")).toString(),
             QStringLiteral("9"));
}

// A request whose row was saved but whose file was left behind is not recorded twice.
void TestCostruttori::richiestaGiaRegistrata()
{
    QVERIFY(QDir().mkpath(dati()));
    const QByteArray contenuto("OGGETTO:\r\nSoggetto\r\nDESCRIZIONE:\r\n\r\nTesto");
    scriviFile(fileRichiesta(QStringLiteral("RICHIESTA-77.TXT")), contenuto);
    QVERIFY(StrutturaSupporto(QStringLiteral("Supporto")));
    // Writing the same file again gives the state left by a start that saved the row but did not
    // get to remove the file.
    scriviFile(fileRichiesta(QStringLiteral("RICHIESTA-77.TXT")), contenuto);
    QVERIFY(StrutturaSupporto(QStringLiteral("Supporto")));
    // The file is removed even though no row is added; otherwise each later start would find it
    // again.
    QVERIFY(!QFile::exists(fileRichiesta(QStringLiteral("RICHIESTA-77.TXT"))));
    SQLite::Database db((radice() + QStringLiteral("Supporto/Supporto.db")).toStdString());
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM ServizioAssistenza")).toInt(), 1);
}

// A request that the support database cannot take is reported with the
// cause in Italian, never SQLite's words, and its file stays for the next
// start: a trigger that a later version of the program left on the table
// needs what this version does not have.
void TestCostruttori::richiestaArchivioGuasto_data()
{
    // The trigger bodies name a table and a function that do not exist here. The expected cause
    // keeps the name SQLite reports, including the "main." in front of the table, and translates
    // only the words around it.
    QTest::addColumn<QString>("azione"); // of the trigger
    QTest::addColumn<QString>("causa");
    QTest::newRow("tabella di un'altra versione") << "INSERT INTO Registro (Protocollo) VALUES (NEW.Protocollo)"
                                                  << "tabella inesistente: main.Registro";
    QTest::newRow("funzione di un'altra versione") << "SELECT Annota(NEW.Protocollo)"
                                                   << "funzione inesistente: Annota";
}

void TestCostruttori::richiestaArchivioGuasto()
{
    QFETCH(QString, azione);
    QFETCH(QString, causa);
    QVERIFY(QDir().mkpath(dati()));
    // The first run creates the ServizioAssistenza table, which the trigger needs; the request
    // file is written only later, so this run has nothing to import.
    QVERIFY(StrutturaSupporto(QStringLiteral("Supporto")));
    {
        SQLite::Database db((radice() + QStringLiteral("Supporto/Supporto.db")).toStdString(), SQLite::OPEN_READWRITE);
        // SQLite accepts the trigger although its body names something missing. The error comes
        // only when a row is inserted, that is during the import.
        db.exec(QStringLiteral("CREATE TRIGGER Registra AFTER INSERT ON ServizioAssistenza BEGIN %1; END")
                    .arg(azione)
                    .toStdString());
    }
    scriviFile(fileRichiesta(QStringLiteral("RICHIESTA-9.TXT")), "OGGETTO:\r\nBuona\r\nDESCRIZIONE:\r\n\r\nTesto");

    // The database itself opens, so the builder returns true although the import failed.
    QVERIFY(StrutturaSupporto(QStringLiteral("Supporto")));
    QCOMPARE(m_messaggi->testi(), QStringList(QStringLiteral("La richiesta di assistenza RICHIESTA-9.TXT non può "
                                                             "essere importata:\n") +
                                              causa + QLatin1Char('.')));
    // "no such" is how SQLite's own text begins for both a missing table and a missing function.
    QVERIFY(!m_messaggi->testi().constFirst().contains(QLatin1String("no such")));
    // The fault lies in the database and not in the request, so the file keeps its name and is not
    // marked .ERR; a later start can import it.
    QVERIFY(QFile::exists(fileRichiesta(QStringLiteral("RICHIESTA-9.TXT"))));
}

// A request named like one but leading to a private file of the user is
// never read into the shared support database: the link itself is set aside.
void TestCostruttori::richiestaCollegamentoAFilePrivato()
{
    QVERIFY(QDir().mkpath(dati()));
    const QString privato = m_dir->path() + QStringLiteral("/privato.txt");
    // The text is a well-formed request, so nothing in its contents would stop the import; only
    // the check on the link can.
    const QByteArray segreto("OGGETTO:\r\nSegreto\r\nDESCRIZIONE:\r\n\r\nla password è tigre");
    scriviFile(privato, segreto);
    QVERIFY(QFile::setPermissions(privato, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::link(privato, fileRichiesta(QStringLiteral("RICHIESTA-5.TXT"))));

    QVERIFY(StrutturaSupporto(QStringLiteral("Supporto")));
    QCOMPARE(m_messaggi->conteggio(), 1);
    QVERIFY2(m_messaggi->ultima().testo.contains(QStringLiteral("collegamento")),
             qPrintable(m_messaggi->ultima().testo));
    SQLite::Database db((radice() + QStringLiteral("Supporto/Supporto.db")).toStdString());
    QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM ServizioAssistenza")).toInt(), 0);
    // The link is renamed, the private file stays as it was.
    const QFileInfo accantonato(fileRichiesta(QStringLiteral("RICHIESTA-5.TXT.ERR")));
    // The rename must act on the link and not on what it points to: the .ERR entry is still a link
    // with the same target, and the private file keeps its place and contents.
    QVERIFY(accantonato.isSymLink());
    QCOMPARE(accantonato.symLinkTarget(), privato);
    QFile f(privato);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), segreto);
}

// A pipe, or a link to one, is set aside at once: the start-up never waits on it.
void TestCostruttori::richiestaNonFileOrdinario_data()
{
    QTest::addColumn<bool>("collegamento");
    QTest::newRow("pipe") << false;
    QTest::newRow("collegamento a una pipe") << true;
}

// Covers a pipe that carries a request name and a link with such a name that leads to a pipe. A
// good request beside it shows that the import goes on.
void TestCostruttori::richiestaNonFileOrdinario()
{
    QFETCH(bool, collegamento);
    QVERIFY(QDir().mkpath(dati()));
    // In the link case the pipe lies outside the data folder, so the import meets only the link;
    // otherwise the pipe itself takes the request name.
    const QString pipe =
        collegamento ? m_dir->path() + QStringLiteral("/pipe") : fileRichiesta(QStringLiteral("RICHIESTA-6.TXT"));
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here ever does.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    if (collegamento)
        QVERIFY(QFile::link(pipe, fileRichiesta(QStringLiteral("RICHIESTA-6.TXT"))));
    scriviFile(fileRichiesta(QStringLiteral("RICHIESTA-9.TXT")), "OGGETTO:\r\nBuona\r\nDESCRIZIONE:\r\n\r\nTesto");

    // In a start of its own, so that a start that waited on the pipe fails here instead of hanging the test.
    const Avvio avvio = avvia(dati(), radice() + QStringLiteral("Supporto/"));
    QCOMPARE(avvio.esito, 0);
    QCOMPARE(avvio.messaggi.size(), 1);
    // The wording depends on the case: the pipe is described as not an ordinary file, the link as
    // a link.
    QVERIFY2(avvio.messaggi.constFirst().contains(QStringLiteral("non è un file ordinario")) ||
                 avvio.messaggi.constFirst().contains(QStringLiteral("collegamento")),
             qPrintable(avvio.messaggi.constFirst()));
    // presente() is used because QFile::exists() would follow the link and answer for the pipe
    // behind it.
    QVERIFY(!presente(fileRichiesta(QStringLiteral("RICHIESTA-6.TXT"))));
    QVERIFY(presente(fileRichiesta(QStringLiteral("RICHIESTA-6.TXT.ERR"))));
    SQLite::Database db((radice() + QStringLiteral("Supporto/Supporto.db")).toStdString());
    QCOMPARE(valore(db, QStringLiteral("SELECT GROUP_CONCAT(Protocollo) FROM ServizioAssistenza")).toString(),
             QStringLiteral("9"));
}

// Two PCs starting together, then one starting again: a request file that
// cannot be imported is reported once, by the program that set it aside.
void TestCostruttori::richiestaErrataSegnalataUnaVolta()
{
    QVERIFY(QDir().mkpath(dati()));
    const QByteArray errata("OGGETTO:\r\nSoggetto\r\nTesto senza descrizione\r\n");
    scriviFile(fileRichiesta(QStringLiteral("RICHIESTA-8.TXT")), errata);
    const QString supporto = radice() + QStringLiteral("Supporto/");
    // The support database made once, as the first start of the office did.
    {
        MessaggiScriptati nessuno;
        QVERIFY(QDir().mkpath(supporto));
        // Points the import at a folder without requests, so the support database is created while
        // RICHIESTA-8.TXT stays untouched for the child processes. The path is put back right
        // after.
        tg::Percorso(tg::PercorsoArchivi, radice() + QStringLiteral("vuota/"));
        QVERIFY(StrutturaSupporto(QStringLiteral("Supporto")));
        tg::Percorso(tg::PercorsoArchivi, dati());
    }

    QProcess primo, secondo;
    // Both processes are fully prepared before either starts, so the two starts follow each other
    // closely and overlap as much as possible.
    for (QProcess *p : {&primo, &secondo}) {
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments({QStringLiteral("--avvio"), dati(), supporto});
        // Keeps standard error apart, so only standard output is searched for message lines.
        p->setProcessChannelMode(QProcess::SeparateChannels);
    }
    primo.start();
    secondo.start();
    QStringList messaggi;
    // The messages of both children go into one list, because either of them may be the one that
    // sets the file aside; only the total matters.
    for (QProcess *p : {&primo, &secondo}) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
        messaggi << messaggiAvvio(p->readAllStandardOutput());
    }
    // The third start runs after the other two have ended and must find nothing left to report.
    messaggi << avvia(dati(), supporto).messaggi;

    // Exactly one message over three starts. Two would mean that both programs reported the file,
    // none that it was set aside in silence.
    QCOMPARE(messaggi, QStringList{QStringLiteral("La richiesta di assistenza RICHIESTA-8.TXT non può essere "
                                                  "importata: manca la riga DESCRIZIONE:.\nIl file è stato "
                                                  "rinominato in RICHIESTA-8.TXT.ERR.")});
    QVERIFY(!presente(fileRichiesta(QStringLiteral("RICHIESTA-8.TXT"))));
    QFile accantonato(fileRichiesta(QStringLiteral("RICHIESTA-8.TXT.ERR")));
    QVERIFY(accantonato.open(QIODevice::ReadOnly));
    QCOMPARE(accantonato.readAll(), errata);
}

// Builds the export database three times: from nothing, over a closed database holding a row, and
// while the export has it open. Only the last case must keep the row.
void TestCostruttori::archivioEsportazione()
{
    const QString cartella = tqVersioni::CartellaTemp();
    const QString file = cartella + QStringLiteral("Velmorasti.db");
    QVERIFY(StrutturaArchivioEsportazione());
    {
        // The block closes this connection before the next build, which has to replace the file.
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        QCOMPARE(TabelleDati(db), QStringList({"Esportazione"}));
        db.exec("INSERT INTO Esportazione (Data, PartitaID, Record) VALUES ('20240131', 1, 'riga')");
    }
    // Each export starts from a new, empty database.
    QVERIFY(StrutturaArchivioEsportazione());
    {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        QCOMPARE(valore(db, QStringLiteral("SELECT COUNT(*) FROM Esportazione")).toInt(), 0);
        db.exec("INSERT INTO Esportazione (Data, PartitaID, Record) VALUES ('20240131', 1, 'riga')");
    }
    // While the export has it open as dbTemp it is left as it is.
    QVERIFY(tg::ApriDatabase(tg::PercorsoTemporaneo, QStringLiteral("Velmorasti"), QStringLiteral("dbTemp"), cartella));
    QVERIFY(StrutturaArchivioEsportazione());
    // Reads through the same open connection. The one row is the one inserted after the second
    // build, so the third build emptied nothing. cleanup() closes dbTemp.
    QCOMPARE(tg::ConnessioniAperte(QStringLiteral("dbTemp"))
                 .Valore(QStringLiteral("SELECT COUNT(*) FROM Esportazione"))
                 .toInt(),
             1);
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// The options that turn this program into a child process: "--avvio" takes two values, the data
// folder and the support folder, and hands them to avvioFiglio(), whose result becomes the exit
// code that avvia() reads.
const RaccoltaProve::Figli Figli = {
    {.opzione = "--avvio", .valori = 2, .esegui = [](const QStringList &v) { return avvioFiglio(v[0], v[1]); }},
};
PROVA_MAIN_CON_FIGLI(TestCostruttori, QCoreApplication, Figli)
} // namespace tst_costruttori

#include "tst_costruttori.moc"
