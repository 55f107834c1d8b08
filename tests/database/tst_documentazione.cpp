// The structure documentation: the pages "__" + table + ".HTM" and the rows
// of StrutturaTabelle written from the table definitions, without touching
// any database of the data folder.
#include "common/Percorsi.h"
#include "database/mStruttureMDB.h"
#include "database/tqNoteTecniche.h"

#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <map>

namespace tst_documentazione {

using namespace mStruttureMDB;
namespace tg = tqGestioneTabelle;

namespace {

// The rows of StrutturaTabelle hold this character itself, while the pages show it as the entity
// &#8230; (0x2026 is 8230 in decimal), so the two kinds of check spell the same placeholder
// differently.
const QString Ellissi = QStringLiteral("\u2026");

// Maps file names to raw contents, so two runs can be compared with a single ==. A file that
// cannot be opened is left out of the map and shows up as a wrong count or a failed lookup.
std::map<QString, QByteArray> pagine(const QString &cartella)
{
    std::map<QString, QByteArray> p;
    QDir d(cartella);
    for (const QString &nome : d.entryList(QDir::Files)) {
        QFile f(d.filePath(nome));
        // Without QIODevice::Text the "\r\n" endings arrive unchanged, which the byte comparison
        // of a whole page depends on.
        if (f.open(QIODevice::ReadOnly))
            p[nome] = f.readAll();
    }
    return p;
}

// Flattens each row to one string: 0 ID, 1 key, 2 MDB, 3 table, 4 field, 5 description, 6 format,
// 7 former name, 8 comment. The tests pick columns by these positions with section(), so a change
// to the SELECT moves their indexes. NULL becomes the text "<null>" to keep it apart from an empty
// string.
QStringList righe(const QString &progetto)
{
    // SQLiteCpp opens read-only by default, so a project file that does not exist throws here
    // instead of being created empty.
    SQLite::Database db(progetto.toStdString());
    SQLite::Statement q(db, "SELECT ID, ChiaveStruttura, MDB, IFNULL(Tabella, '<null>'), IFNULL(Campo, '<null>'), "
                            "IFNULL(Descrizione, '<null>'), IFNULL(Formato, '<null>'), IFNULL(ExCampo, '<null>'), "
                            "IFNULL(Commento, '<null>') FROM StrutturaTabelle ORDER BY ID");
    QStringList r;
    while (q.executeStep()) {
        QStringList campi;
        // The bound has to match the nine columns of the SELECT; SQLiteCpp throws on a column
        // index out of range.
        for (int i = 0; i < 9; ++i)
            campi << QString::fromStdString(q.getColumn(i).getString());
        r << campi.join(QLatin1Char('|'));
    }
    return r;
}

} // namespace

class TestDocumentazione : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, so the tests share no
    // folder and can run alone.
    void init();
    void cleanup();

    void paginaDiUnaTabella();
    void righeDellaStruttura();
    void secondaEsecuzioneIdentica();
    void nessunArchivioToccato();
    void testiProtetti();
    void progettoMancante();

private:
    // The trailing slash matters: note() and progetto() append their names directly to this path.
    QString programma() const { return m_dir->path() + QStringLiteral("/Programma/"); }
    QString note() const { return programma() + QStringLiteral("NoteTecniche"); }
    QString progetto() const { return programma() + QStringLiteral("ProgettoVelmorasti.db"); }
    QString dati() const { return m_dir->path() + QStringLiteral("/Dati/"); }

    // Destroying the QTemporaryDir deletes the folder with the project database and the pages in
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

void TestDocumentazione::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(programma()));
    QVERIFY(QDir().mkpath(dati()));
    {
        // The inner block closes this connection before the code under test opens the same file.
        SQLite::Database db(progetto().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // An unrelated table, there to prove that writing StrutturaTabelle leaves the rest of the
        // project database alone; righeDellaStruttura() looks for it again.
        db.exec("CREATE TABLE Altro (x INTEGER)");
    }
    tg::Percorso(tg::PercorsoProgramma, programma());
    // Six path slots lead to the one data folder, so a database created through one of them by
    // mistake is found by looking in a single place.
    for (int slot : {int(tg::PercorsoArchivi), int(tg::PercorsoSupporto), int(tg::PercorsoDocumenti),
                     int(tg::PercorsoDitte), int(tg::PercorsoAzienda), int(tg::PercorsoFE)})
        tg::Percorso(slot, dati());
    m_messaggi = std::make_unique<MessaggiScriptati>();
}

void TestDocumentazione::cleanup()
{
    // The documentation mode outlives a single call, so a test that left it on would change what
    // the builders do in the next one.
    QVERIFY(!ModalitaDocumentazione());
    m_messaggi.reset();
    m_dir.reset();
}

void TestDocumentazione::paginaDiUnaTabella()
{
    QVERIFY(CreaNoteTecniche(note()));
    QCOMPARE(m_messaggi->conteggio(), 0);
    const auto p = pagine(note());
    // 43 pages, one for each documented table. Adding or removing a table definition changes this
    // sum.
    QCOMPARE(int(p.size()), 2 + 33 + 1 + 6 + 1);
    QVERIFY(p.count(QStringLiteral("__ElencoAziende.HTM")));
    QVERIFY(p.count(QStringLiteral("__Rubrica.HTM")));
    QVERIFY(p.count(QStringLiteral("__DelegheDettagli.HTM")));
    QVERIFY(p.count(QStringLiteral("__CartelleScambioSdI.HTM")));

    // The page is compared byte for byte, layout included: a new row starts on the line where the
    // previous one ends ("</tr>  <tr>"). The format is type, blank, size, so "Text 10" has a size
    // while "Long " keeps its trailing blank. Former name and notes without a value show the
    // ellipsis.
    const QByteArray attesa =
        "<html>\r\n<head>\r\n<title>Struttura database Dolvenstra</title>\r\n</head>\r\n<body>\r\n"
        "<p align='center'><b>TABELLA: DatiGenerali</b></p><table border='1' width='100%' cellspacing='0'>\r\n"
        "  <tr>\r\n"
        "    <td width='5%' bgcolor='#C0C0C0' align='center'>Nome campo</td>\r\n"
        "    <td width='45%' bgcolor='#C0C0C0' align='center'>Descrizione</td>\r\n"
        "    <td width='5%' bgcolor='#C0C0C0' align='center'>Formato</td>\r\n"
        "    <td width='5%' bgcolor='#C0C0C0' align='center'>ExNome</td>\r\n"
        "    <td width='40%' bgcolor='#C0C0C0' align='center'>Note aggiuntive</td>\r\n"
        "  </tr>\r\n"
        "  <tr>\r\n"
        "    <td width='5%'>ID</td>\r\n"
        "    <td width='45%'>Numero interno progressivo</td>\r\n"
        "    <td width='5%' align='center'>Long </td>\r\n"
        "    <td width='5%' align='center'>&#8230;</td>\r\n"
        "    <td width='40%' align='center'>&#8230;</td>\r\n"
        "  </tr>  <tr>\r\n"
        "    <td width='5%'>IdentificativoInvio</td>\r\n"
        "    <td width='45%'>Identificativo Invio</td>\r\n"
        "    <td width='5%' align='center'>Text 10</td>\r\n"
        "    <td width='5%' align='center'>&#8230;</td>\r\n"
        "    <td width='40%' align='center'>&#8230;</td>\r\n"
        "  </tr></table>\r\n</body>\r\n</html>\r\n";
    QCOMPARE(p.at(QStringLiteral("__DatiGenerali.HTM")), attesa);

    // Notes keep their line separators and are not centred; a missing description shows the ellipsis.
    const QByteArray dettagli = p.at(QStringLiteral("__DelegheDettagli.HTM"));
    QVERIFY(dettagli.contains("    <td width='40%'>1 = Cliente<BR>2 = SDI</td>\r\n"));
    QVERIFY(dettagli.contains("    <td width='5%' align='center'>Date </td>\r\n"));
    QVERIFY(p.at(QStringLiteral("__ElencoAziende.HTM"))
                .contains("    <td width='5%'>ID</td>\r\n    <td width='45%'>&#8230;</td>\r\n"));
    // The company tables carry their former names.
    QVERIFY(p.at(QStringLiteral("__Rubrica.HTM"))
                .contains("    <td width='5%'>Codice</td>\r\n    <td width='45%'>Codice</td>\r\n"
                          "    <td width='5%' align='center'>Long </td>\r\n"
                          "    <td width='5%' align='center'>CODCLI</td>\r\n"));
}

void TestDocumentazione::righeDellaStruttura()
{
    QVERIFY(CreaNoteTecniche(note()));
    const QStringList r = righe(progetto());
    // A row for a database has just its name, both as key and as MDB. Table rows add "__" and the
    // table to the key, field rows add "__" and the field.
    QCOMPARE(r.first(), QStringLiteral("1|CatalogoDitte|CatalogoDitte|<null>|<null>|<null>|<null>|<null>|<null>"));
    QVERIFY(r.contains(QStringLiteral("2|CatalogoDitte__ElencoAziende|CatalogoDitte|ElencoAziende|<null>|<null>|"
                                      "<null>|<null>|<null>")));
    // Looks a row up by its key and returns it from column 2 on, so the ID stays out of the
    // comparison. Indexes into the result are therefore two lower than in righe(): 4 is the format
    // and 6 the comment. An unknown key gives an empty string.
    auto riga = [&](const QString &chiave) {
        for (const QString &x : r)
            if (x.section(QLatin1Char('|'), 1, 1) == chiave)
                return x.section(QLatin1Char('|'), 2);
        return QString();
    };
    QCOMPARE(riga(QStringLiteral("CatalogoDitte__ElencoAziende__ID")),
             QStringLiteral("CatalogoDitte|ElencoAziende|ID|") + Ellissi + QStringLiteral("|Long | |") + Ellissi);
    QCOMPARE(riga(QStringLiteral("Catalogo__CatalogoDocumenti__NumeroOrdine")),
             QStringLiteral("Catalogo|CatalogoDocumenti|NumeroOrdine|Numero d'ordine|Integer | |") + Ellissi);
    QCOMPARE(riga(QStringLiteral("Catalogo__CatalogoDocumenti__NomeFile")).section(QLatin1Char('|'), 4, 4),
             QStringLiteral("Text 255"));
    QCOMPARE(riga(QStringLiteral("GestioneSDI__DelegheDettagli__DataDelega")).section(QLatin1Char('|'), 4, 4),
             QStringLiteral("Date "));
    QCOMPARE(riga(QStringLiteral("GestioneSDI__DelegheDettagli__TipoFlussoMittente")).section(QLatin1Char('|'), 6),
             QStringLiteral("1 = Cliente<BR>2 = SDI"));
    QCOMPARE(riga(QStringLiteral("Velmorasti")),
             QStringLiteral("Velmorasti|<null>|<null>|<null>|<null>|<null>|<null>"));
    QVERIFY(!riga(QStringLiteral("Velmorasti__Rubrica__ID")).isEmpty());
    QVERIFY(riga(QStringLiteral("Velmorasti__Rubrica__ID")).startsWith(QStringLiteral("Velmorasti|Rubrica|ID|")));
    // Every field row has a blank former name; databases in the run's order.
    QStringList database;
    // The former name is a blank in the rows even where the page shows one, as with CODCLI for
    // Rubrica. A row without a table name stands for a database, and since righe() sorts by ID,
    // collecting these gives the order of writing.
    for (const QString &x : r) {
        if (x.section(QLatin1Char('|'), 4, 4) != QLatin1String("<null>"))
            QCOMPARE(x.section(QLatin1Char('|'), 7, 7), QStringLiteral(" "));
        if (x.section(QLatin1Char('|'), 3, 3) == QLatin1String("<null>"))
            database << x.section(QLatin1Char('|'), 2, 2);
    }
    QCOMPARE(database, QStringList({"CatalogoDitte", "Velmorasti", "Catalogo", "GestioneSDI", "GestioneFE"}));
    // The project database keeps its other tables.
    SQLite::Database db(progetto().toStdString());
    QVERIFY(db.tableExists("Altro"));
}

void TestDocumentazione::secondaEsecuzioneIdentica()
{
    QVERIFY(CreaNoteTecniche(note()));
    const auto primePagine = pagine(note());
    const QStringList primeRighe = righe(progetto());
    // Pages of tables that no longer exist disappear, whatever their letter case; other files stay.
    QFile(note() + QStringLiteral("/__Vecchia.htm")).open(QIODevice::WriteOnly);
    QFile(note() + QStringLiteral("/__VECCHIA2.HTM")).open(QIODevice::WriteOnly);
    // This name lacks the "__" prefix of the generated pages, so the clean-up has to spare it.
    QFile(note() + QStringLiteral("/indice.htm")).open(QIODevice::WriteOnly);

    // The same folder with a trailing slash must give the same result as without.
    QVERIFY(CreaNoteTecniche(note() + QLatin1Char('/')));
    auto seconde = pagine(note());
    // Erasing does two jobs: the count of 1 proves the file survived, and its removal lets the
    // remaining map equal that of the first run.
    QVERIFY(seconde.erase(QStringLiteral("indice.htm")) == 1);
    QVERIFY(seconde == primePagine);
    QCOMPARE(righe(progetto()), primeRighe); // the counter starts again
    QCOMPARE(m_messaggi->conteggio(), 0);
}

void TestDocumentazione::nessunArchivioToccato()
{
    // This subfolder does not exist. If the run created it, the listing of the data folder below
    // would show it, since that covers directories as well as files.
    const QString azienda = dati() + QStringLiteral("X/");
    tg::Percorso(tg::PercorsoAzienda, azienda);
    QVERIFY(CreaNoteTecniche(note()));
    QVERIFY(QDir(dati()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // The run has to leave the company path as it found it.
    QCOMPARE(tg::Percorso(tg::PercorsoAzienda), azienda);
    QVERIFY(!ModalitaDocumentazione());
    // Afterwards the builders build again.
    StrutturaGestioneFE();
    // The counter-check: the same builder does create its file in normal mode, so the empty folder
    // above is owed to the documentation mode.
    QVERIFY(QFile::exists(dati() + QStringLiteral("GestioneFE.db")));
}

// Drives the page writer directly, in the order a run needs: folder, open, database, page, table,
// fields, write, close. One text goes two ways: escaped into the HTML page, unchanged into the
// database row.
void TestDocumentazione::testiProtetti()
{
    tqNoteTecniche::ImpostaCartella(note());
    QVERIFY(tqNoteTecniche::ApriNoteTecniche());
    tqNoteTecniche::ScriviNotaDatabase(QStringLiteral("Prova"));
    tqNoteTecniche::IniziaPagina(QStringLiteral("Città"));
    tqNoteTecniche::ScriviNotaTabella(QStringLiteral("Città"));
    tqNoteTecniche::AggiungiCampo(QStringLiteral("Nome"), QStringLiteral("A < B & \"C\""), dbText, 20,
                                  QStringLiteral("NOMCIT"), QStringLiteral("1 = sì<br>2 = <no>"));
    tqNoteTecniche::ScriviPagina();
    tqNoteTecniche::ChiudiNoteTecniche(true);

    const auto p = pagine(note());
    const QByteArray pagina = p.at(QStringLiteral("__Città.HTM"));
    QVERIFY(pagina.contains("<b>TABELLA: Citt&#224;</b>"));
    QVERIFY(pagina.contains("<td width='45%'>A &lt; B &amp; &quot;C&quot;</td>"));
    QVERIFY(pagina.contains("<td width='5%' align='center'>NOMCIT</td>"));
    // A "<br>" in the notes is kept as a line break and written as "<BR>", while other angle
    // brackets such as "<no>" are escaped. The letter ì becomes &#236;, its Unicode number.
    QVERIFY(pagina.contains("<td width='40%'>1 = s&#236;<BR>2 = &lt;no&gt;</td>"));
    // A pure ASCII page reads the same in whatever encoding a browser assumes. The cast is needed
    // because char may be signed: a byte such as 0xC3 would be negative and pass the comparison.
    for (char c : pagina)
        QVERIFY(uchar(c) < 0x80);
    const QStringList r = righe(progetto());
    // The ID is 3 because the database and the table took 1 and 2. NOMCIT reaches the page but not
    // the row, which holds a blank.
    QCOMPARE(r.last(),
             QStringLiteral("3|Prova__Città__Nome|Prova|Città|Nome|A < B & \"C\"|Text 20| |1 = sì<br>2 = <no>"));
}

// The failure path: one message, no project file created as a side effect, and the documentation
// mode switched off again, which the builder call at the end confirms by creating a real database.
void TestDocumentazione::progettoMancante()
{
    QVERIFY(QFile::remove(progetto()));
    QVERIFY(!CreaNoteTecniche(note()));
    QCOMPARE(m_messaggi->conteggio(), 1);
    QCOMPARE(m_messaggi->ultima().testo, QStringLiteral("Impossibile aprire il file ") + progetto() +
                                             QStringLiteral("\nLa documentazione delle strutture non è stata creata."));
    QVERIFY(!ModalitaDocumentazione());
    QVERIFY(!QFile::exists(progetto()));
    StrutturaCatalogoDitte();
    QVERIFY(QFile::exists(dati() + QStringLiteral("CatalogoDitte.db")));
}

PROVA_GUILESS_MAIN(TestDocumentazione)
} // namespace tst_documentazione

#include "tst_documentazione.moc"
